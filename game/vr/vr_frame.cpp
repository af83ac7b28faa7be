// One VR frame of the game, on the game's side of the VR scene: the HUD
// panel, the screen fades, the decision between the cinema screen and the
// immersive world, whether the hands are shown, the game camera as the
// player's space, the eyes drawn from the game view's draw list, the back
// end's frame, the gun input and the spectator picture in the window.
#include <SDL3/SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "game/hud/hud.h"
#include "game/runtime/runtime.h"
#include "game/view/game_view.h"
#include "game/view/vr_eye_game.h"
#include "port/layout.h"
#include "render/gamma.h"
#include "render/gl.h"
#include "vr/vr_eye_pass.h"
#include "vr/vr_panel.h"
#include "vr/vr_scene.h"

namespace vesk::vr {
namespace {

using port::A;

constexpr float kIdentity[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
constexpr float kOpaque[4] = {1, 1, 1, 1};
constexpr float kBeamTint[4] = {1, 0.15f, 0.1f, 0.55f};
constexpr float kBeamHalf = 0.004f;
constexpr int kHandsRunNeeded = 15;

bool traceOn(const char* name) { return std::getenv(name) != nullptr; }
bool fadeTrace() {
  static const bool on = traceOn("VESK_VR_FADE_TRACE");
  return on;
}
bool handsTrace() {
  static const bool on = traceOn("VESK_VR_HANDS_TRACE");
  return on;
}

// The words of work memory the frame reads; 0 where the page is not mapped,
// so that a frame never marks the runtime's memory as faulted.
struct GameWords {
  std::uint32_t mode = 0, sub = 0, scene = 0, shots = 0, player = 0;
};
GameWords gameWords(game::Runtime& rt) {
  port::Mem& m = rt.mem;
  GameWords w;
  if (m.host(A::kMode)) w.mode = m.u16(A::kMode);
  if (m.host(A::kSubMode)) w.sub = m.u32(A::kSubMode);
  if (m.host(A::kLetterboxTarget)) w.scene = m.u8(A::kLetterboxTarget);
  if (m.host(A::kShotsLive)) w.shots = m.u32(A::kShotsLive);
  if (m.host(A::kSeats)) w.player = m.u32(A::kSeats);
  return w;
}

// The HUD's per-seat sight switches set to the first seat alone while a
// sight is drawn into a flat picture, then put back.
void firstSeatSight(game::Hud& hud, const game::Runtime& rt, const Scene::ScreenAim* aims, int count,
                    int width, int height) {
  const std::array<bool, 4> was = hud.sightShown;
  hud.sightShown = {true, false, false, false};
  for (int k = 0; k < count; ++k) {
    if (!aims[k].valid || !aims[k].hit) continue;
    game::Hud::Aims at{};
    game::GameView::fromArcade(aims[k].x, aims[k].y, width, height, at[0][0], at[0][1]);
    hud.drawSights(rt, width, height, at);
  }
  hud.sightShown = was;
}

void regenerateMipmaps(GLuint texture) {
  gl::BindTexture(GL_TEXTURE_2D, texture);
  gl::GenerateMipmap(GL_TEXTURE_2D);
}

// The state the flat drawings leave behind them.
void restoreDepthState() {
  gl::DepthMask(GL_TRUE);
  gl::Enable(GL_DEPTH_TEST);
  gl::Disable(GL_BLEND);
  gl::BindVertexArray(0);
}

}  // namespace

bool Scene::playerInControl(game::Runtime& rt) {
  port::Mem& m = rt.mem;
  for (const std::uint32_t a : {A::kMode, A::kShotsLive, A::kSubMode, A::kSeats})
    if (!m.host(a)) return false;
  if (m.u16(A::kMode) != 4 || rt.clearState.active || m.u32(A::kShotsLive) == 0) return false;
  const std::uint32_t sub = m.u32(A::kSubMode), player = m.u32(A::kSeats);
  return sub != 7 && sub != 8 && (player == 5 || player == 8);
}

void Scene::frame(const Frame& f) {
  if (!backend || !f.view || !f.runtime) return;
  game::GameView& view = *f.view;
  game::Runtime& rt = *f.runtime;
  game::Hud* hud = f.hud;

  // Begin: the back end's frame and the hands.
  backend->setOutputSize(f.outputWidth, f.outputHeight);
  backend->setDual(dual);
  noteFrame();
  takeHands();
  flatMade = false;
  // Controls still held from the menus fire nothing in the game.
  if (menuMode) {
    menuMode = false;
    reseedLatches();
  }
  current = &f;
  screenAims[0] = screenAims[1] = ScreenAim{};
  cinemaBeams = false;
  cinemaHands.clear();

  // The HUD panel, as wide as the game's 2D screen.
  const int h = settings.hudLines;
  const float W = std::max(f.screenHalfWidth, 192.0f);
  const int pw = int(std::lround(float(h) * W / 192));
  ensurePanel(pw, h);
  gl::BindFramebuffer(GL_FRAMEBUFFER, panelFbo);
  gl::Viewport(0, 0, pw, h);
  gl::ClearColor(0, 0, 0, 0);
  gl::Clear(GL_COLOR_BUFFER_BIT);

  const bool screenView = settings.view == 1;
  bool cinemaFrame = screenView || (hud && game::Hud::vrScreen2D(rt)) || (f.cutScene && settings.cutscenes == 1);

  // The fades: the scene draws them itself, over the world and the panel.
  whiteFade = 0;
  cover = 0;
  pcFade = 1.0f;
  if (hud) {
    hud->noBars = f.cutScene && !cinemaFrame;
    const game::ScreenFade fade = game::Hud::screenFade(rt);
    whiteFade = fade.white;
    cover = fade.coverSides;
    pcFade = fade.pcFade;
    hud->noFades = true;
  }
  if (whiteFade > 0 || cover != 0 || pcFade < 0.998f || pcFade > 1.002f) {
    ++fadeFrames;
    if (fadeTrace())
      SDL_Log("vr fade: frame %llu white %.3f cover %d pc %.3f", static_cast<unsigned long long>(rt.frameNumber),
              double(whiteFade), cover, double(pcFade));
  }

  // The game's 2D layer into the panel.
  if (f.drawPanel) f.drawPanel(pw, h);
  if (hud) {
    hud->noBars = hud->noFades = false;
    if (!cinemaFrame && hud->vrAttract2D(rt)) cinemaFrame = true;
  }
  regenerateMipmaps(panelTexture);

  GLuint sightTexture = 0;
  float sightAspect = 1.0f;
  const bool sightShown = hud && hud->vrSight(rt, 0, h, sightTexture, sightAspect);
  const bool paused = hud && hud->pauseSel >= 0;

  controlRun = playerInControl(rt) ? std::min(controlRun + 1, 2) : 0;

  // Whether the game draws its own hands in a first-person cut-scene.
  const GameWords g = gameWords(rt);
  const bool cleared = rt.clearState.active;
  const bool firstPersonCheck = f.cutScene && g.mode == 4 && g.sub <= 6 && !cleared &&
                                (!cinemaFrame || (screenView && !game::Hud::vrScreen2D(rt)));
  if (!firstPersonCheck) noGameHandsRun = 0;
  const bool firstPerson = firstPersonCheck && noGameHandsRun >= kHandsRunNeeded;

  // The hands: shown while the player aims, and through first-person
  // cut-scenes into the first frame of control.
  const bool aimActive = controlRun >= 2 || paused;
  const bool handsShown = aimActive || firstPerson || (firstPersonLast && controlRun > 0);
  firstPersonLast = firstPerson || (firstPersonLast && controlRun == 1);

  const bool outOfPlay = g.mode != 4 || g.sub == 7 || g.sub == 8 || cleared;
  const bool notControl = outOfPlay || (f.cutScene && g.shots == 0) || (g.player != 5 && g.player != 8);
  const bool wasInControl = g.player == 5 && g.scene == 2 && !outOfPlay;
  if (paused) {
    ++pausedFrames;
  } else if (firstPerson && notControl && handsShown) {
    ++firstPersonFrames;
  } else if (notControl && handsShown) {
    ++handsOutsideControl;
  } else if (wasInControl && !handsShown && (controlRun > 1 || handsLast)) {
    ++handsHiddenInControl;
    if (handsTrace())
      SDL_Log("vr hands: frame %llu hidden in control (controlRun %d, cut %d, firstPersonLast %d, chapter clear %d)",
              static_cast<unsigned long long>(rt.frameNumber), controlRun, int(f.cutScene), int(firstPersonLast),
              int(cleared));
  }
  if (handsShown) ++handsShownFrames;
  handsLast = handsShown;
  if (handsTrace()) {
    static int lastShown = -1;
    if (lastShown != int(handsShown))
      SDL_Log("vr hands: frame %llu %s (mode %d sub %u scene %d shots %u player %d)",
              static_cast<unsigned long long>(rt.frameNumber), handsShown ? "shown" : "hidden", int(g.mode), g.sub,
              int(g.scene), g.shots, int(g.player));
    lastShown = int(handsShown);
  }

  // The player's space: the runtime's camera as the aim's game camera.
  EyePass pass;
  float* R = pass.runtimeCamRot;
  game::GameView::cameraToWorld(rt.camera.data(), R, pass.runtimeCamPos);
  const float yaw = std::atan2(R[2], R[8]);
  pass.cameraPitch = std::atan2(R[5], std::sqrt(R[2] * R[2] + R[8] * R[8]));
  pass.aimCamera = gameCameraFrom(pass.runtimeCamPos, yaw, pass.cameraPitch, rt.focal);
  pass.aimCamera.halfWidth = W;

  // The eyes: the view builds the frame's draw list and hands it to the
  // eye pass instead of drawing it.
  const float u = settings.unitsPerMetre;
  for (HandRay& ray : rays) {
    ray = HandRay{};
    ray.distance = settings.aimDistance * u;
    ray.point[2] = ray.distance;
  }
  pass.game = game::vrEyeGame(view, rt);
  pass.game.drawCinema = [this, &view](const std::vector<DrawItem>& list, const Camera& camera, float halfWidth) {
    drawCinema(view, list, camera, halfWidth);
  };
  pass.game.flatPicture = [this, &view](const std::vector<DrawItem>& list, const Camera& camera, float halfWidth) {
    flatPicture(view, list, camera, halfWidth);
  };
  pass.scene = this;
  pass.unitsPerMetre = u;
  pass.handsShown = handsShown;
  std::copy(rays, rays + 2, pass.handRays);
  pass.dual = dual;
  pass.firstPersonCheck = firstPersonCheck;
  pass.cinemaFrame = cinemaFrame;
  pass.screenHalfWidth = W;
  pass.screenView = screenView;
  pass.aimActive = aimActive;
  pass.sightShown = sightShown;
  pass.sightAspect = sightAspect;
  pass.sightTexture = sightTexture;

  const std::uint8_t clearColour = view.options.clearColorBuffer;
  view.options.clearColorBuffer = 1;
  view.itemSink = [&pass](const std::vector<DrawItem>& list) { pass(list); };
  view.vrAround = settings.around && !backend->perfAroundOff();
  // The weapons' shop items, pickups and bolts join the frame's models, as
  // in the flat picture.
  view.overlayWeapons(rt);
  view.draw(rt, 1920, 960, f.snapshot, f.alpha);
  view.vrAround = false;
  view.itemSink = nullptr;
  view.options.clearColorBuffer = clearColour;
  std::copy(pass.handRays, pass.handRays + 2, rays);

  // The back end's frame; the spectator picture stands in for the eye
  // picture in the window when it was made.
  backend->endFrame(state);
  if (!(settings.desktopView == 2 && flatMade)) backend->present(f.outputFbo, f.outputWidth, f.outputHeight);
  gl::BindFramebuffer(GL_FRAMEBUFFER, f.outputFbo);
  gl::Viewport(0, 0, f.outputWidth, f.outputHeight);

  gunInput(pass.aimCamera, screenView, W, rt.frameNumber);
  presentSpectator(f);
  current = nullptr;
}

void Scene::flatPicture(game::GameView& view, const std::vector<DrawItem>& items, const Camera& camera,
                        float screenHalfWidth) {
  const int height = settings.hudLines;
  const int width = int(std::lround(screenHalfWidth * float(height) / 192));
  if (!cinemaFbo || cinemaWidth != width || cinemaHeight != height) {
    gl::BindFramebuffer(GL_FRAMEBUFFER, 0);
    if (cinemaTexture) gl::DeleteTextures(1, &cinemaTexture);
    if (cinemaDepth) gl::DeleteRenderbuffers(1, &cinemaDepth);
    if (cinemaFbo) gl::DeleteFramebuffers(1, &cinemaFbo);
    cinemaWidth = width;
    cinemaHeight = height;
    gl::GenFramebuffers(1, &cinemaFbo);
    gl::BindFramebuffer(GL_FRAMEBUFFER, cinemaFbo);
    gl::texTag("vr cinema");
    cinemaTexture = pictureTexture(width, height);
    gl::FramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, cinemaTexture, 0);
    gl::GenRenderbuffers(1, &cinemaDepth);
    gl::BindRenderbuffer(GL_RENDERBUFFER, cinemaDepth);
    gl::RenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, width, height);
    gl::FramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, cinemaDepth);
    gl::framebufferOk("vr cinema");
  }
  gl::BindFramebuffer(GL_FRAMEBUFFER, cinemaFbo);
  view.renderer.draw(items, camera, width, height, view.options);
  gl::Disable(GL_DEPTH_TEST);
  gl::Disable(GL_CULL_FACE);
  gl::DepthMask(GL_FALSE);
  drawFades(true);
  float quad[20];
  flatQuad(0, 0, 0, 1, 1, quad);
  drawSprite(quad, 4, panelTexture, 1, kOpaque, kIdentity);
  drawFades(false);
  restoreDepthState();
  flatMade = true;
}

void Scene::drawCinema(game::GameView& view, const std::vector<DrawItem>& items, const Camera& camera,
                       float screenHalfWidth) {
  if (!backend) return;
  flatPicture(view, items, camera, screenHalfWidth);

  // The sights on the picture, where the hands' rays meet the screen.
  game::Hud* hud = current ? current->hud : nullptr;
  if (hud && current->runtime && screenAims[0].valid && cinemaBeams && crosshair) {
    GLuint texture = 0;
    float ratio = 1;
    if (hud->vrSight(*current->runtime, 0, cinemaHeight, texture, ratio)) {
      gl::BindFramebuffer(GL_FRAMEBUFFER, cinemaFbo);
      gl::Viewport(0, 0, cinemaWidth, cinemaHeight);
      firstSeatSight(*hud, *current->runtime, screenAims, 2, cinemaWidth, cinemaHeight);
    }
  }
  regenerateMipmaps(cinemaTexture);

  const float d = settings.cinemaDistance;
  const float w = settings.cinemaWidth / 2;
  const float hh = w * float(cinemaHeight) / float(cinemaWidth);
  const Hand& gun = state.hands[1];
  for (int eye = 0; eye < 2; ++eye) {
    const Eye& e = state.eyes[eye];
    Rigid pose;
    float vp[16];
    const GLuint fbo = flatEye(eye, pose, vp);
    float v[20];
    flatQuad(0, 0, d, w, hh, v);
    drawSprite(v, 4, cinemaTexture, 4, kOpaque, vp);
    for (int k = 0; k < 2; ++k) {
      const ScreenAim& aim = screenAims[k];
      if (!aim.valid || !cinemaBeams || !laser || cinemaHands.empty()) continue;
      if (k == 0 && !(gun.active && gun.aim.valid)) continue;
      facingRibbon(aim.muzzle, aim.end, kBeamHalf, pose.position, v);
      drawSprite(v, 4, 0, 2, kBeamTint, vp);
    }
    if (!cinemaHands.empty()) {
      drawEyeHands(view.renderer, view.options, cinemaHands, camera, eye, pose);
      gl::BindFramebuffer(GL_FRAMEBUFFER, fbo);
      gl::Viewport(0, 0, e.width, e.height);
    }
    gammaApply(fbo, e.width, e.height);
  }
  restoreDepthState();
}

void Scene::presentSpectator(const Frame& f) {
  if (settings.desktopView != 2 || !flatMade || !cinemaFbo) return;
  if (f.hud && f.view && f.runtime && aimInput.valid && aimInput.onScreen) {
    GLuint texture = 0;
    float ratio = 1;
    if (f.hud->vrSight(*f.runtime, 0, cinemaHeight, texture, ratio)) {
      gl::BindFramebuffer(GL_FRAMEBUFFER, cinemaFbo);
      gl::Viewport(0, 0, cinemaWidth, cinemaHeight);
      ScreenAim aim;
      aim.valid = aim.hit = true;
      aim.x = aimInput.x;
      aim.y = aimInput.y;
      firstSeatSight(*f.hud, *f.runtime, &aim, 1, cinemaWidth, cinemaHeight);
    }
  }
  gammaApply(cinemaFbo, cinemaWidth, cinemaHeight);
  gl::BindFramebuffer(GL_FRAMEBUFFER, f.outputFbo);
  gl::Viewport(0, 0, f.outputWidth, f.outputHeight);
  gl::ClearColor(0, 0, 0, 1);
  gl::Clear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  if (f.outputWidth > 0 && f.outputHeight > 0) {
    const Letterbox box = letterbox(f.outputWidth, f.outputHeight, cinemaWidth, cinemaHeight);
    gl::BindFramebuffer(GL_READ_FRAMEBUFFER, cinemaFbo);
    gl::BindFramebuffer(GL_DRAW_FRAMEBUFFER, f.outputFbo);
    gl::BlitFramebuffer(0, 0, cinemaWidth, cinemaHeight, box.x, box.y, box.x + box.width, box.y + box.height,
                        GL_COLOR_BUFFER_BIT, GL_LINEAR);
  }
  gl::BindFramebuffer(GL_FRAMEBUFFER, f.outputFbo);
  gl::Viewport(0, 0, f.outputWidth, f.outputHeight);
}

}  // namespace vesk::vr
