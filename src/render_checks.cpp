/*
 * Puts a developer camera on the view or a pause box on the HUD when its switch is set. Each of
 * the two main switches is looked up once, at the first call, and then kept.
 */
#include "src/render_checks.h"

#include <cstdio>
#include <cstdlib>
#include <numbers>

#include "game/hud/hud.h"
#include "game/input/pause.h"
#include "game/view/game_view.h"
#include "src/dev_switches.h"
#include "src/overlay_texts.h"

namespace vesk {
namespace {

constexpr float kDegrees = std::numbers::pi_v<float> / 180;
constexpr float kDefaultFov = 46;

}  // namespace

Camera devCamera(const char* value, const Camera& from) {
  float x = 0, y = 0, z = 0, yaw = 0, pitch = 0, fov = kDefaultFov;
  // Reading stops at the first value that does not parse, and the rest keep their defaults:
  // "1,2,3,90" gives a yaw of 90 degrees (about 1.57 radians), pitch 0 and field of view 46.
  std::sscanf(value, "%f,%f,%f,%f,%f,%f", &x, &y, &z, &yaw, &pitch, &fov);
  Camera c = from;
  c.pos[0] = x;
  c.pos[1] = y;
  c.pos[2] = z;
  c.yaw = yaw * kDegrees;
  c.pitch = pitch * kDegrees;
  c.fovY = fov * kDegrees;
  c.nearPlane = 0.1f;
  c.freeCam = true;  // the depth buffer, not the arcade-style sort
  return c;
}

void pauseTestBox(game::Hud& hud, int row, bool settings, bool gameOver) {
  game::Pause pause;
  pause.settingsShown = settings;
  pause.retryShown = !settings;
  if (gameOver) pause.openGameOver();
  hud.pauseSel = row;
  hud.pauseLines = pauseLinesOf(pause);
}

void renderCameraChecks(game::GameView* view) {
  static const char* const value = devSwitch("VESK_DEV_CAM");
  // Static because the view keeps a pointer to it after this function returns.
  static Camera devCam;
  if (!value || !view) return;
  devCam = devCamera(value, view->camera);
  view->cameraOverride = &devCam;
}

void renderOverlayChecks(game::Hud& hud) {
  static const char* const row = devSwitch("VESK_PAUSE_TEST");
  if (!row) return;
  pauseTestBox(hud, std::atoi(row), devSwitchOn("VESK_PAUSE_TEST_SETTINGS"),
               devSwitchOn("VESK_PAUSE_TEST_OVER"));
}

}  // namespace vesk
