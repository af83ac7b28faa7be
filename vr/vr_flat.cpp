// The pieces of a VR frame that stand apart from the game: the frame-gap
// watch, the full-screen fades and the eye's matrix in seat space.
#include <SDL3/SDL.h>

#include <cmath>

#include "vr/vr_panel.h"
#include "vr/vr_scene.h"
#include "vr/vr_vec.h"

namespace vesk::vr {
namespace {

// Four corners of five floats each, position then texture coordinates. Drawn with kIdentity, the
// positions from -1 to 1 are already clip coordinates and fill the target.
constexpr float kFull[20] = {-1, -1, 0, 0, 0, 1, -1, 0, 1, 0, -1, 1, 0, 0, 1, 1, 1, 0, 1, 1};
constexpr float kIdentity[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
constexpr double kGapMs = 50;

}  // namespace

void Scene::noteFrame() { noteFrameAt(SDL_GetTicksNS()); }

void Scene::noteFrameAt(std::uint64_t now) {
  // The first call has no earlier time to compare with, and a clock that stands still or goes back
  // must not reach the unsigned subtraction, which would wrap to a huge gap.
  if (lastFrameNs && now > lastFrameNs) {
    const double gap = double(now - lastFrameNs) / 1e6;
    if (gap > kGapMs) {
      ++gapCount;
      if (gap > worstGap) {
        worstGap = gap;
        worstPhase = phase;
      }
      if (gapCount <= 50 || gapCount % 100 == 0) SDL_Log("vr: frame gap %.0f ms in %s", gap, phase.c_str());
    }
  }
  lastFrameNs = now;
}

void Scene::drawFades(bool white) {
  if (white) {
    if (whiteFade > 0) {
      const float tint[4] = {1, 1, 1, whiteFade};
      drawSprite(kFull, 4, 0, 0, tint, kIdentity);
    }
    if (cover != 0) {
      const float c = cover == 2 ? 1.0f : 0.0f;
      const float tint[4] = {c, c, c, 1};
      drawSprite(kFull, 4, 0, 0, tint, kIdentity);
    }
    return;
  }
  // Between 0.998 and 1.002 nothing is drawn. Below, black covers the picture in steps of 1/255:
  // 0.25 gives an alpha of 191/255. Above, the excess becomes a grey level, full at 2, and the
  // usual alpha blending is set again after that sprite.
  if (pcFade < 0.998f) {
    const float tint[4] = {0, 0, 0, std::round((1 - std::fmax(pcFade, 0.0f)) * 255) / 255};
    drawSprite(kFull, 4, 0, 0, tint, kIdentity);
  } else if (pcFade > 1.002f) {
    const float b = std::round(std::fmin(pcFade - 1, 1.0f) * 255) / 255;
    const float tint[4] = {b, b, b, 1};
    drawSprite(kFull, 4, 0, 5, tint, kIdentity);
    gl::BlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  }
}

void Scene::seatViewProj(int eye, Rigid& rigid, float* m) const {
  const Eye& e = state.eyes[eye ? 1 : 0];
  // Mirroring in z turns the tracking space's rotation into seat space's.
  float r[9];
  quatToMatrix(e.pose.orientation, r);
  // Only entries with exactly one index equal to 2 change sign. The position's z is negated to
  // match, or the eye would move against its own turning.
  const float sign[3] = {1, 1, -1};
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j) rigid.rotation[3 * i + j] = r[3 * i + j] * sign[i] * sign[j];
  rigid.position[0] = e.pose.position[0];
  rigid.position[1] = e.pose.position[1];
  rigid.position[2] = -e.pose.position[2];

  float view[16];
  eyeViewMatrix(rigid, rigid.position, view);
  // An off-axis projection of a +z-forward view, near 0.05, far 100.
  const float l = e.fov[0], rr = e.fov[1], u = e.fov[2], d = e.fov[3];
  // Written row by row, with the fov values as tangents. Depth spans -1 to 1: z 0.05 gives -0.05
  // over w 0.05, and z 100 gives 100 over w 100. Tangents of -1 and 1 give a scale of 1 and no
  // offset.
  const float proj[16] = {2 / (rr - l), 0, -(rr + l) / (rr - l), 0,   //
                          0, 2 / (u - d), -(u + d) / (u - d), 0,      //
                          0, 0, 1.0010005f, -0.100050025f,            //
                          0, 0, 1, 0};
  for (int row = 0; row < 4; ++row)
    for (int col = 0; col < 4; ++col) {
      // The projection is stored by rows but the view by columns, hence the different indexing;
      // the product is stored by columns.
      float v = 0;
      for (int k = 0; k < 4; ++k) v += proj[4 * row + k] * view[4 * col + k];
      m[4 * col + row] = v;
    }
}

GLuint Scene::flatEye(int eye, Rigid& pose, float* viewProj) {
  const Eye& e = state.eyes[eye ? 1 : 0];
  const GLuint fbo = backend ? backend->eyeFramebuffer(eye) : 0;
  gl::BindFramebuffer(GL_FRAMEBUFFER, fbo);
  gl::Viewport(0, 0, e.width, e.height);
  gl::ClearColor(0.02f, 0.02f, 0.03f, 1);
  gl::Clear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  seatViewProj(eye, pose, viewProj);
  gl::Disable(GL_DEPTH_TEST);
  gl::Disable(GL_CULL_FACE);
  return fbo;
}

void Scene::drawEyeHands(Renderer& renderer, const RenderOptions& options, const std::vector<DrawItem>& items,
                         Camera camera, int eye, const Rigid& pose) {
  const Eye& e = state.eyes[eye ? 1 : 0];
  for (int i = 0; i < 3; ++i) camera.pos[i] = pose.position[i] * settings.unitsPerMetre;
  camera.freeCam = true;  // the key band on: the camera's width, else the switch's default
  VrEye view;
  eyeViewMatrix(pose, camera.pos, view.worldToEye);
  view.tanLeft = e.fov[0];
  view.tanRight = e.fov[1];
  view.tanUp = e.fov[2];
  view.tanDown = e.fov[3];
  view.nearPlane = camera.nearPlane;
  RenderOptions o = options;
  // The eye's target already holds a picture, which clearing here would wipe.
  o.clearColorBuffer = 0;
  const VrEye* was = renderer.vrEye;
  // The renderer now points at a local, so the old pointer has to be put back before this returns.
  renderer.vrEye = &view;
  renderer.draw(items, camera, e.width, e.height, o);
  renderer.vrEye = was;
}

}  // namespace vesk::vr
