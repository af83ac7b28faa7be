/*
 * Applies development switches to rendered frames, some through the camera and some as overlays.
 * The cameras work by pointing the view's override at a camera that outlives the call, either the
 * scene's own or a static one. The pause box only fills fields of the HUD, while the skip ring is
 * drawn directly, once the game's state shows a scene that may be skipped. Switch values held in
 * statics are read once, so changing them during the run has no effect.
 */
#include "src/headless/render_checks.h"

#include <cstdio>
#include <cstdlib>
#include <numbers>

#include "game/hud/hud.h"
#include "game/input/pause.h"
#include "game/runtime/runtime.h"
#include "game/sceneview/free_cam.h"
#include "game/session/skip_ring_spot.h"
#include "game/view/game_view.h"
#include "src/start/dev_switches.h"
#include "src/loop/headless_hooks.h"
#include "port/layout.h"
#include "src/game_screen/overlay_texts.h"
#include "src/headless/render_run.h"

namespace vesk {
namespace {

constexpr float kDegrees = std::numbers::pi_v<float> / 180;
constexpr float kDefaultFov = 46;
constexpr float kRingFill = 0.6f;
constexpr std::uint8_t kModeChanging = 0x20;
// The scripted free-camera move: seven values, the moves given per second
// of a 60 Hz frame, ten steps of the longest step.
constexpr int kFreeCamValues = 7, kFreeCamSteps = 10;
constexpr float kFreeCamRate = 60, kFreeCamDt = 0.1f;
// Converting a float of 2^64 or more to a 64-bit integer is undefined, so larger offsets are
// turned away before the cast; a NaN fails the comparisons as well.
constexpr float kFrameLimit = 1.8e19f;  // below 2^64

// A cut scene plays that a player may skip now.
bool skippableScene(const game::Runtime& rt) {
  port::Mem& mem = rt.mem;
  return mem.u16(port::A::kMode) == 4 && mem.u32(port::A::kShotsLive) == 0 && rt.letterbox > 0 &&
         mem.u32(port::A::kSkippable) == 0 && (mem.u8(port::A::kModeFlags) & kModeChanging) == 0;
}

}  // namespace

Camera devCamera(const char* value, const Camera& from) {
  float x = 0, y = 0, z = 0, yaw = 0, pitch = 0, fov = kDefaultFov;
  // sscanf stops at the first field it cannot read and leaves the rest at their defaults:
  // "10,2,-5,90" gives a yaw of about 1.571 radians, no pitch and the default field of view.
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
  // A local Pause is enough, as only its lines are wanted; no pause state of the running game is
  // touched.
  game::Pause pause;
  pause.settingsShown = settings;
  pause.retryShown = !settings;
  if (gameOver) pause.openGameOver();
  hud.pauseSel = row;
  hud.pauseLines = pauseLinesOf(pause);
}

void sceneFreeCam(SceneViewer* scene, game::GameView& view, std::uint64_t frame, const char* value) {
  const SceneViewer::State state = scene ? scene->state() : SceneViewer::kOff;
  game::FreeCam* cam = state != SceneViewer::kOff ? scene->freeCam() : nullptr;
  if (value && cam && !cam->active) {
    float v[kFreeCamValues] = {};
    // The frame has to match exactly: an offset of 90 with watchFrom at 1000 starts the camera on
    // frame 1090 and on no other.
    std::sscanf(value, "%f,%f,%f,%f,%f,%f,%f", &v[0], &v[1], &v[2], &v[3], &v[4], &v[5], &v[6]);
    // A negative or unreadable offset names a frame that never comes.
    if (v[0] >= 0 && v[0] < kFrameLimit && frame == static_cast<std::uint64_t>(v[0]) + scene->scene().watchFrom) {
      cam->start(view.camera);
      game::FreeCam::Input in;
      in.moveRight = v[1] / kFreeCamRate;
      in.moveUp = v[2] / kFreeCamRate;
      in.moveForward = v[3] / kFreeCamRate;
      in.yaw = v[4] * kDegrees;
      in.pitch = v[5] * kDegrees;
      in.zoom = v[6];
      // The turn and the zoom are one step's; the move goes on.
      for (int k = 0; k < kFreeCamSteps; ++k) {
        cam->step(in, kFreeCamDt);
        in.yaw = in.pitch = in.zoom = 0;
      }
    }
  }
  // Worked out anew on every call, so the override returns to null once the scene leaves these two
  // states or the camera is no longer active.
  const bool flies = cam && cam->active && (state == SceneViewer::kPlaying || state == SceneViewer::kOver);
  view.cameraOverride = flies ? &cam->camera : nullptr;
}

void renderCameraChecks(RenderRun& rr, const game::Runtime& rt) {
  static const char* const value = devSwitch("VESK_DEV_CAM");
  // Static because the view holds a pointer to it after this function has returned.
  static Camera devCam;
  game::GameView* view = rr.view.get();
  if (!view) return;
  // Called without a text too, since it also resets the override; the developer camera below then
  // replaces whatever it set.
  sceneFreeCam(rr.scene, *view, rt.frameNumber, devSwitch("VESK_SCENE_FREECAM"));
  if (!value) return;
  devCam = devCamera(value, view->camera);
  view->cameraOverride = &devCam;
}

void renderOverlayChecks(game::Hud& hud) {
  static const char* const row = devSwitch("VESK_PAUSE_TEST");
  if (!row) return;
  pauseTestBox(hud, std::atoi(row), devSwitchOn("VESK_PAUSE_TEST_SETTINGS"),
               devSwitchOn("VESK_PAUSE_TEST_OVER"));
}

void renderSkipRing(RenderRun& rr, const game::Runtime& rt) {
  static const bool skipShot = devSwitchOn("VESK_SKIP_SHOT");
  if (!skipShot || !skippableScene(rt)) return;
  // The value 0 means not tried yet, 1 ready and -1 failed; building waits until the first
  // skippable scene.
  if (rr.skipRingInit == 0) {
    std::string ignored;
    rr.skipRingInit = rr.skipRing.init(ignored) ? 1 : -1;  // a failed build is not tried again
  }
  if (rr.skipRingInit != 1) return;
  float left = 0, right = 0, y = 0;
  // The two points give the left edge and, by their difference, the width that skipRingSpot gets,
  // both in pixels of this run's picture size.
  game::GameView::fromArcade(-248, 0, rr.width, rr.height, left, y);
  game::GameView::fromArcade(248, 0, rr.width, rr.height, right, y);
  float x = 0, size = 0;
  if (game::skipRingSpot(rt, rr.width, rr.height, left, right - left, x, y, size))
    rr.skipRing.draw(rr.width, rr.height, x, y, size, kRingFill);
}

}  // namespace vesk
