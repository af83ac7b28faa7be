/*
 * Flies a photo camera through a stretch of frozen frames with scripted input. The calls must come
 * in order, k from 0 to n - 1 on the same object, since photo_ carries the camera and the HUD
 * state from one call to the next. Each call moves the camera, draws through the view's override
 * and, on chosen frames, reads the picture back into a file. The last call resets the camera and
 * prints whether it matches the view's again.
 */
#include "src/headless/photo_test_frames.h"

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <string>

#include "game/runtime/runtime.h"
#include "game/view/game_view.h"
#include "render/gl.h"
#include "render/png.h"
#include "render/renderer.h"
#include "src/headless/render_run.h"

namespace vesk {
namespace {

constexpr float kStep = 1.0f / 60.0f;
constexpr float kFovSame = 0.000001f;

// The camera's flight on every frozen frame after the first: a slow drift
// right, up and forward while it turns left and tilts up; at half-way it
// zooms in.
game::FreeCam::Input flight(int k, int n) {
  game::FreeCam::Input in;
  if (k == 0) return in;
  in.moveRight = 0.5f;
  in.moveUp = 0.3f;
  in.moveForward = 0.6f;
  in.yaw = -0.006f;
  in.pitch = 0.0015f;
  // The zoom is given on one frame only; with n = 1 there is none, as frame 0 has already
  // returned.
  in.zoom = k == n / 2 ? 4.0f : 0.0f;
  return in;
}

// With n = 8 these are frames 0, 2, 4 and 7; in shorter stretches some coincide, and n = 1 gives a
// single picture.
bool pictured(int k, int n) { return k == 0 || k == n / 4 || k == n / 2 || k == n - 1; }

bool samePose(const Camera& a, const Camera& b) {
  return a.pos[0] == b.pos[0] && a.pos[1] == b.pos[1] && a.pos[2] == b.pos[2] && a.yaw == b.yaw &&
         a.pitch == b.pitch;
}

}  // namespace

void PhotoTestFrames::operator()(RenderRun& rr, game::Runtime& rt, int k, int n) {
  if (!rr.view) return;
  game::GameView& view = *rr.view;
  if (k == 0) photo_.enter(view.camera, false);
  photo_.freeCam.step(flight(k, n), kStep);
  if (k == n / 4) photo_.hudHidden = true;

  // Points into photo_, so it is set for this drawing alone and cleared right after it.
  view.cameraOverride = photo_.active ? &photo_.freeCam.camera : nullptr;
  const auto world = [&] {
    if (rr.draw) rr.draw(rt, rr.width, rr.height);
  };
  drawGamePicture(rr, rt, world, rt.trailerMode || photo_.hudHidden, false);
  view.cameraOverride = nullptr;

  if (pictured(k, n)) {
    std::error_code ec;
    // A failure is not reported here; it shows below as a picture that could not be written.
    std::filesystem::create_directories(rr.shotFolder, ec);
    const std::string path =
        rr.shotFolder + "/photo_f" + std::to_string(rt.frameNumber) + "_" + std::to_string(k) + ".png";
    const Camera& c = photo_.freeCam.camera;
    if (writePng(path, rr.width, rr.height, Renderer::readBack(rr.width, rr.height)))
      std::fprintf(rr.out, "photo test: %s: camera %.1f %.1f %.1f yaw %.3f pitch %.3f, FOV %d, HUD %s\n",
                   path.c_str(), c.pos[0], c.pos[1], c.pos[2], c.yaw, c.pitch, photo_.fovDegrees(),
                   photo_.hudHidden ? "hidden" : "shown");
    else
      std::fprintf(rr.out, "photo test: %s could not be written\n", path.c_str());
  }

  if (k == n - 1) {
    photo_.freeCam.camera.fovY = photo_.saved.fovY;
    photo_.freeCam.start(photo_.saved);
    const Camera& c = photo_.freeCam.camera;
    // Both checks compare with the view's own camera: the field of view within a small tolerance,
    // position and angles exactly.
    std::fprintf(rr.out, "photo test: reset: field of view %s, camera %s\n",
                 std::fabs(c.fovY - view.camera.fovY) < kFovSame ? "back" : "NOT BACK",
                 samePose(c, view.camera) ? "back at the game's" : "NOT BACK");
    photo_.leave();
  }
  gl::BindFramebuffer(GL_FRAMEBUFFER, 0);
}

}  // namespace vesk
