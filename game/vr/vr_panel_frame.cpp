// The menus in the headset: the window's finished picture copied onto a big
// flat panel in front of the player, a controller's beam and a ring where it
// meets the panel, the pointer and the buttons handed back as window units
// and edges, and optionally the game's own gun and hand at the controllers.
#include <SDL3/SDL.h>

#include <algorithm>

#include "game/view/game_view.h"
#include "render/gl.h"
#include "vr/vr_panel.h"
#include "vr/vr_scene.h"
#include "vr/vr_vec.h"

namespace vesk::vr {
namespace {

constexpr float kPressOn = 0.6f, kPressHold = 0.4f;
constexpr float kBeamLength = 3;  // seat units, when the ray misses the panel's plane
constexpr float kBeamHalf = 0.003f;
constexpr float kRingHalf = 0.012f;  // of the panel's distance
constexpr float kOpaque[4] = {1, 1, 1, 1};
constexpr float kBeamTint[4] = {1, 0.15f, 0.1f, 0.6f};
constexpr float kRingPressed[4] = {1, 0.3f, 0.2f, 0.9f};
constexpr float kRingIdle[4] = {1, 1, 1, 0.9f};

// A tracked pose in seat space (z reversed), its position scaled.
Rigid seatSpace(const Pose& pose, float scale) {
  Rigid r;
  float m[9];
  quatToMatrix(pose.orientation, m);
  const float sign[3] = {1, 1, -1};
  for (int i = 0; i < 3; ++i) {
    for (int j = 0; j < 3; ++j) r.rotation[3 * i + j] = m[3 * i + j] * sign[i] * sign[j];
    r.position[i] = pose.position[i] * sign[i] * scale;
  }
  return r;
}

// The placement b carried by a: rotation a.r b.r, position a.p + a.r b.p.
Rigid carried(const Rigid& a, const Rigid& b) {
  Rigid out;
  for (int i = 0; i < 3; ++i) {
    out.position[i] = a.position[i];
    for (int j = 0; j < 3; ++j) {
      float v = 0;
      for (int k = 0; k < 3; ++k) v += a.rotation[3 * i + k] * b.rotation[3 * k + j];
      out.rotation[3 * i + j] = v;
      out.position[i] += a.rotation[3 * i + j] * b.position[j];
    }
  }
  return out;
}

void makeMenuTarget(GLuint& fbo, GLuint& texture, int width, int height) {
  if (texture) gl::DeleteTextures(1, &texture);
  if (fbo) gl::DeleteFramebuffers(1, &fbo);
  gl::texTag("vr menu screen");
  texture = pictureTexture(width, height);
  gl::GenFramebuffers(1, &fbo);
  gl::BindFramebuffer(GL_FRAMEBUFFER, fbo);
  gl::FramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, texture, 0);
  gl::framebufferOk("vr screen");
  gl::Viewport(0, 0, width, height);
  gl::Disable(GL_SCISSOR_TEST);
  gl::ClearColor(0, 0, 0, 1);
  gl::Clear(GL_COLOR_BUFFER_BIT);
}

}  // namespace

Scene::MenuPointer Scene::panelFrame(GLuint source, int pw, int ph, int ww, int wh, game::GameView* view) {
  MenuPointer out;
  if (!backend || pw < 1 || ph < 1) return out;

  // The window's picture into the menu target.
  if (!menuFbo || menuWidth != pw || menuHeight != ph) {
    menuWidth = pw;
    menuHeight = ph;
    makeMenuTarget(menuFbo, menuTexture, pw, ph);
  }
  gl::BindFramebuffer(GL_READ_FRAMEBUFFER, source);
  gl::BindFramebuffer(GL_DRAW_FRAMEBUFFER, menuFbo);
  gl::BlitFramebuffer(0, 0, pw, ph, 0, 0, pw, ph, GL_COLOR_BUFFER_BIT, GL_NEAREST);
  gl::BindTexture(GL_TEXTURE_2D, menuTexture);
  gl::GenerateMipmap(GL_TEXTURE_2D);

  backend->setOutputSize(pw, ph);
  noteFrame();
  takeHands();

  // The pointing hand: the gun hand while it aims, else the off hand.
  const Hand& gun = state.hands[1];
  const Hand& off = state.hands[0];
  const bool gunPoints = gun.active && gun.aim.valid;
  const Hand* pointer = gunPoints ? &gun : (off.active ? &off : nullptr);
  const float trigger = pointer ? pointer->trigger : 0;
  const bool backDown = gun.buttonB || gun.menu || off.buttonB || off.menu;
  const bool okDown = gun.buttonA || off.buttonA;

  // A control held while the menus open does nothing.
  if (!menuMode) {
    menuMode = true;
    menuTriggerOn = trigger > kPressHold;
    menuBackLatched = backDown;
    menuOkLatched = okDown;
  }

  // The panel and where the pointer's ray meets it.
  const float D = settings.menuDistance;
  const float w = settings.menuWidth / 2;
  const float h = w * float(ph) / float(pw);
  bool beam = false;
  float origin[3] = {0, 0, 0}, end[3] = {0, 0, 0};
  PanelHit hit;
  if (pointer && pointer->aim.valid) {
    // Mirrored in z, the controller's forward (its -z axis) becomes the
    // third column.
    const Rigid aim = seatSpace(pointer->aim, 1);
    const float dir[3] = {aim.rotation[2], aim.rotation[5], aim.rotation[8]};
    std::copy(aim.position, aim.position + 3, origin);
    hit = panelHit(origin, dir, D, w, h);
    if (hit.onPanel) {
      out.onPanel = true;
      out.x = float(ww) * hit.u;
      out.y = float(wh) * hit.v;
    }
    for (int i = 0; i < 3; ++i) end[i] = hit.crosses ? hit.point[i] : origin[i] + kBeamLength * dir[i];
    beam = true;
  }

  // The trigger with its hysteresis, the buttons by their edges.
  if (menuTriggerOn) {
    if (trigger <= kPressHold) {
      menuTriggerOn = false;
      out.release = true;
    }
  } else if (trigger > kPressOn) {
    menuTriggerOn = out.press = true;
    const int controller = (gunPoints ? 1 : 0) ^ (leftHanded ? 1 : 0);
    backend->haptic(controller, 0.3f, 0.02f);
  }
  out.back = backDown && !menuBackLatched;
  out.ok = okDown && !menuOkLatched;
  menuBackLatched = backDown;
  menuOkLatched = okDown;

  // The game's gun and empty hand at the controllers.
  std::vector<DrawItem> hands;
  if (view) {
    const float u = settings.unitsPerMetre;
    const auto place = [&](int slot, unsigned model, const Pose& pose, const Rigid& local) {
      const Rigid at = carried(seatSpace(pose, u), local);
      DrawItem item;
      if (!view->placedItem(slot, model, at.rotation, at.position, item)) return;
      if (item.model) item.variant = item.model->textureSet;
      hands.push_back(item);
    };
    if (gunPoints) place(0, kGunHandModel, gun.aim, gunLocal(settings, u, leftHanded));
    if (settings.leftHand && off.active && off.grip.valid)
      place(1, kLeftHandModel, off.grip, emptyLocal(settings, u, leftHanded));
  }
  ++panelFrames;
  if (!hands.empty()) {
    ++panelHandFrames;
    static bool said = false;
    if (!said) SDL_Log("vr: the menus' hands drawn (Hands in Menus (VR))");
    said = true;
  }

  for (int eye = 0; eye < 2; ++eye) {
    Rigid pose;
    float vp[16];
    flatEye(eye, pose, vp);
    float v[20];
    flatQuad(0, 0, D, w, h, v);
    drawSprite(v, 4, menuTexture, 4, kOpaque, vp);
    if (beam) {
      facingRibbon(origin, end, kBeamHalf, pose.position, v);
      drawSprite(v, 4, 0, 2, kBeamTint, vp);
    }
    if (out.onPanel) {
      const float r = kRingHalf * D;
      flatQuad(hit.point[0], hit.point[1], D, r, r, v);
      drawSprite(v, 4, 0, 6, menuTriggerOn ? kRingPressed : kRingIdle, vp);
    }
    gl::Disable(GL_BLEND);
    gl::Enable(GL_DEPTH_TEST);
    gl::BindVertexArray(0);
    if (!hands.empty()) {
      Camera camera;
      camera.fovY = 0.8f;
      camera.nearPlane = std::min(0.05f * settings.unitsPerMetre, 1.0f);
      drawEyeHands(view->renderer, view->options, hands, camera, eye, pose);
    }
  }

  backend->endFrame(state);
  backend->present(source, pw, ph);
  gl::BindFramebuffer(GL_FRAMEBUFFER, source);
  gl::Viewport(0, 0, pw, ph);
  return out;
}

}  // namespace vesk::vr
