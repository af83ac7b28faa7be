/*
 * Hands the loop's frames to the VR scene and turns what comes back from the headset into SDL
 * events. A game frame is packed into a VrGameFrame with a hook that draws over the panel's HUD; a
 * flat frame returns a pointer, which is pushed as mouse and key events. Pushed motions are also
 * kept in gPanelMotions, so that vrPanelMotion can tell them from the real mouse's. The frame
 * functions finish their scene work with vrSessionEnded, which may destroy the scene, so nothing
 * after it may use one.
 */
#include "src/vr/vr_frames.h"

#include <SDL3/SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "game/input/pad_style.h"
#include "render/gl.h"
#include "render/overlay.h"
#include "render/png.h"
#include "render/renderer.h"
#include "src/start/dev_switches.h"
#include "src/loop/main_loop.h"
#include "src/start/vr_session_settings.h"
#include "src/vr/vr_wiring.h"

namespace vesk {

bool gVrPauseHintDone = false;
std::uint64_t gVrPauseHintUntil = 0;
VrPanelShots gVrPanelShot;

namespace {

void pushKey(SDL_Keycode key) {
  // Down and up are queued together, so one headset button makes a whole key stroke and leaves no
  // key held.
  for (const Uint32 type : {SDL_EVENT_KEY_DOWN, SDL_EVENT_KEY_UP}) {
    SDL_Event e{};
    e.type = type;
    e.key.key = key;
    e.key.scancode = SDL_GetScancodeFromKey(key, nullptr);
    e.key.down = type == SDL_EVENT_KEY_DOWN;
    SDL_PushEvent(&e);
  }
}

// The panel's pointer motions pushed and not yet routed, oldest first: the
// desktop preview's own cursor follows the real mouse, never these.
struct PanelMotion {
  SDL_WindowID window;
  float x, y;
};
// The cap bounds the list when motions never reach vrPanelMotion: a ninth one pushes out the
// oldest.
constexpr std::size_t kPanelMotionsKept = 8;
std::vector<PanelMotion> gPanelMotions;

// The pointer moved to a point of the window, as the mouse would.
void pushMotion(SDL_Window* window, float x, float y) {
  SDL_Event e{};
  e.type = SDL_EVENT_MOUSE_MOTION;
  e.motion.windowID = window ? SDL_GetWindowID(window) : 0;
  e.motion.x = x;
  e.motion.y = y;
  // A motion that SDL refused must not be kept, or a later real motion to the same point would be
  // taken for the panel's.
  if (!SDL_PushEvent(&e)) return;
  // Motions that were flushed unrouted are forgotten in time.
  if (gPanelMotions.size() >= kPanelMotionsKept) gPanelMotions.erase(gPanelMotions.begin());
  gPanelMotions.push_back({e.motion.windowID, x, y});
}

void pushButton(SDL_Window* window, bool down, float x, float y) {
  SDL_Event e{};
  e.type = down ? SDL_EVENT_MOUSE_BUTTON_DOWN : SDL_EVENT_MOUSE_BUTTON_UP;
  e.button.windowID = window ? SDL_GetWindowID(window) : 0;
  e.button.button = SDL_BUTTON_LEFT;
  e.button.down = down;
  e.button.clicks = 1;
  e.button.x = x;
  e.button.y = y;
  SDL_PushEvent(&e);
}

// A whole text as a number.
std::optional<float> number(const std::string& text) {
  if (text.empty()) return std::nullopt;
  char* end = nullptr;
  const float v = std::strtof(text.c_str(), &end);
  // The whole text must be used up: "0.5x" stops at the x and gives none. "inf" and "nan" do
  // parse, so isfinite refuses them.
  if (end != text.c_str() + text.size() || !std::isfinite(v)) return std::nullopt;
  return v;
}

// The screen of a game frame by its name in the scene; in the attract and
// the cut-scene viewer the pause hint waits for the next game.
const char* gameScreen(MainLoop& l) {
  const bool viewer = l.hooks.game.sceneViewer && l.hooks.game.sceneViewer();
  if (l.attractDemo || viewer) vrPauseHintArm();
  // The attract wins over an open pause menu, and that over the viewer. The names are literals, so
  // the scene may keep the pointer.
  return l.attractDemo ? "attract" : l.pause.open ? "pause" : viewer ? "cut-scene viewer" : "game";
}

// Whether the pause hint shows this frame: the first frame the player is in
// control starts its time, paused or not; the open pause menu hides it.
bool pauseHintShown(MainLoop& l, const VrScene& scene) {
  const std::uint64_t now = l.clock.now() / 1'000'000;
  // The flag lets the time start once per arming. Control at 10000 ms sets the end to 16000: the
  // hint shows at 15999 and is gone at 16000. Pausing hides it without stopping that time.
  if (!l.attractDemo && !gVrPauseHintDone &&
      !(l.hooks.game.sceneViewer && l.hooks.game.sceneViewer()) &&
      vrPlayerInControl(*l.game.runtime)) {
    gVrPauseHintDone = true;
    gVrPauseHintUntil = now + kVrPauseHintMs;
    SDL_Log("vr: the pause hint (%s)", game::padStyleName(vrPromptStyle(&scene)));
  }
  return gVrPauseHintDone && now < gVrPauseHintUntil && !l.pause.open;
}

// The hint over the HUD of a w x h panel, in white on a dimmed box near the
// bottom.
void drawPauseHint(int w, int h, const char* button) {
  static Overlay overlay;
  static int state = 0;  // 0 not made, 1 ready, -1 failed
  // Made on the first draw, when the GL context is current. A failure stays at -1, so it is logged
  // once and not tried again.
  if (state == 0) {
    std::string error;
    state = overlay.init(error) ? 1 : -1;
    if (state < 0) SDL_Log("vr: the pause hint: %s", error.c_str());
    overlay.backAlpha = 150;
    for (std::uint8_t& c : overlay.color) c = 255;
  }
  if (state != 1) return;
  // Whole steps of 240 rows, at least 2: a height of 480 gives 2, 720 gives 3 and 1080 gives 4.
  const int scale = h / 240 < 3 ? 2 : h / 240;
  overlay.setText({std::string(button).append(": Pause")}, scale);
  overlay.drawAnchored(w, h, static_cast<float>(w) / 2, static_cast<float>(h) * 0.8f, 0.5f, 1.0f);
}

// With VESK_VR_PANEL_SHOT, the window's picture of the asked flat frame.
void panelShot(MainLoop& l, int pw, int ph, bool pointer, float x, float y) {
  VrPanelShots& shots = gVrPanelShot;
  if (!shots.read) {
    shots.read = true;
    shots.shot = panelShotOf(devSwitch("VESK_VR_PANEL_SHOT"));
  }
  // Calls are counted only when a shot was asked for, and the test for equality takes it once:
  // with `at` 3, on the third call.
  if (!shots.shot || ++shots.calls != shots.shot->at) return;
  gl::BindFramebuffer(GL_FRAMEBUFFER, 0);
  if (!writePng(shots.shot->path, pw, ph, Renderer::readBack(pw, ph))) {
    SDL_Log("vr: the panel shot could not be written to %s", shots.shot->path.c_str());
    return;
  }
  std::fprintf(l.s.out, "VR PANEL SHOT: %s (%d x %d), pointer %s %.0f %.0f\n",
               shots.shot->path.c_str(), pw, ph, pointer ? "on" : "off", static_cast<double>(x),
               static_cast<double>(y));
  std::fflush(l.s.out);
}

}  // namespace

void vrPauseHintArm() {
  gVrPauseHintDone = false;
  gVrPauseHintUntil = 0;
}

const char* vrPauseButton(int style, bool leftHanded) {
  // The style 47 name follows the hand without the gun. The last line also serves style 0, which
  // vrPromptStyle gives without a scene.
  if (style == 47) return leftHanded ? "Right B" : "Left B";
  if (style == 48 || style == 49 || style == 51) return "Menu";
  return leftHanded ? "B / Menu" : "Y / Menu";
}

int vrPromptStyle(const VrScene* scene) {
  if (!scene) return 0;
  // Read once, on the first call that has a scene; an empty value counts as not set.
  static const std::string forced = envText("VESK_VR_PROFILE");
  return game::vrStyleOfProfile(!forced.empty() ? forced : scene->interactionProfile());
}

std::optional<VrPanelShot> panelShotOf(const char* text) {
  if (!text) return std::nullopt;
  const std::string s = text;
  // The last comma splits, so a path may hold commas: "a,b.png,3" is the third frame into
  // "a,b.png". A comma at the start would leave no path and is refused.
  const std::size_t comma = s.rfind(',');
  if (comma == std::string::npos || comma == 0) return std::nullopt;
  const std::string count = s.substr(comma + 1);
  char* end = nullptr;
  const long at = std::strtol(count.c_str(), &end, 10);
  // The upper bound keeps the cast to int in range and also refuses the limit value that strtol
  // returns on overflow.
  if (count.empty() || *end != '\0' || at < 1 || at > 1'000'000'000) return std::nullopt;
  return VrPanelShot{s.substr(0, comma), static_cast<int>(at)};
}

std::optional<std::array<float, 2>> panelPointOf(const char* text) {
  if (!text) return std::nullopt;
  const std::string s = text;
  const std::size_t comma = s.find(',');
  if (comma == std::string::npos) return std::nullopt;
  // "0.5,0.25" gives both fractions; "1,2,3" fails, because "2,3" is not one whole number.
  const std::optional<float> x = number(s.substr(0, comma)), y = number(s.substr(comma + 1));
  if (!x || !y) return std::nullopt;
  return std::array<float, 2>{*x, *y};
}

namespace {

// The part both kinds of game frame share; snapshot, alpha and hudHook are left to the caller. The
// pointers are borrowed from the loop for the one call.
VrGameFrame frameOf(MainLoop& l, game::Hud* hud, unsigned framebuffer) {
  VrGameFrame g;
  g.runtime = l.game.runtime;
  g.view = l.game.view.get();
  g.hud = hud;
  g.settings = &l.s.settings;
  g.framebuffer = framebuffer;
  g.width = l.width;
  g.height = l.height;
  return g;
}

}  // namespace

void vrGameFrame(MainLoop& l, float alpha, const game::FrameSnapshot* from, game::Hud* hud) {
  if (!l.w.vr || !l.game.runtime || !l.game.view) return;
  VrGameFrame g = frameOf(l, hud, 0);
  g.snapshot = from;
  g.alpha = alpha;
  VrScene& scene = *l.w.vr;
  // This comes before pauseHintShown, since gameScreen may arm the hint: the other way round, a
  // hint still running would show for one frame of the attract.
  scene.setScreen(gameScreen(l));
  const char* hint =
      pauseHintShown(l, scene) ? vrPauseButton(vrPromptStyle(&scene), scene.leftHanded()) : nullptr;
  // Photo mode's lines (the note of a refused F8 among them) go over the
  // panel's HUD, as over the flat picture.
  g.hudHook = [&l, hint](int w, int h, const VrSights&) {
    if (l.hooks.hudDraw) l.hooks.hudDraw(l, w, h);
    if (hint) drawPauseHint(w, h, hint);
    if (l.hooks.game.photoDraw) l.hooks.game.photoDraw(l, w, h);
  };
  scene.gameFrame(g);
  vrSessionEnded(l.w.vr);
}

void vrShotFrame(MainLoop& l, unsigned framebuffer, game::Hud* hud) {
  if (!l.w.vr || !l.game.runtime || !l.game.view) return;
  // No screen name is set and the hint's state is not touched, so a screenshot cannot start the
  // hint's time.
  VrGameFrame g = frameOf(l, hud, framebuffer);
  g.hudHook = [&l](int w, int h, const VrSights&) {
    if (l.hooks.hudDraw) l.hooks.hudDraw(l, w, h);
  };
  l.w.vr->gameFrame(g);
  vrSessionEnded(l.w.vr);
}

bool vrSessionEnded(std::unique_ptr<VrScene>& scene) {
  if (!scene || !scene->lost()) return false;
  // Asked before the reset, which destroys the object that knows the answer.
  const bool quit = scene->exitAsked();
  SDL_Log("vr: the headset session ended%s", quit ? "" : ": back to the flat game");
  scene.reset();
  if (quit) {
    SDL_Log("vr: the runtime asked the game to quit (its Quit / the session's end): closing");
    SDL_Event e{};
    e.type = SDL_EVENT_QUIT;
    SDL_PushEvent(&e);
  }
  return true;
}

void vrFlatFrame(MainLoop& l, const char* screen, game::GameView* panelView) {
  // Kept across frames: a release is pushed only after a pushed press, but then even when the
  // pointer has left the panel.
  static bool buttonHeld = false;
  if (std::unique_ptr<VrScene>& vr = l.w.vr) {
    SDL_Window* window = l.w.window;
    const int pw = l.width, ph = l.height, ww = l.windowWidth, wh = l.windowHeight;
    game::GameView* gameView = l.game.view ? l.game.view.get() : l.game.keptView.get();
    // Only 0 turns the hands off; a negative setting leaves them on.
    game::GameView* hands = gVrMenuHandsCfg != 0 ? (panelView ? panelView : gameView) : nullptr;
    const VrPointer p = vr->flatFrame(0, pw, ph, ww, wh, hands, screen);
    bool pointer = p.onPanel;
    float x = p.x, y = p.y;
    if (const auto fixed = panelPointOf(devSwitch("VESK_VR_PANEL_POINT"))) {
      pointer = true;
      // Mouse events use window coordinates, not pixels: 0.5 of a window 1280 wide is 640,
      // whatever pw is.
      x = (*fixed)[0] * static_cast<float>(ww);
      y = (*fixed)[1] * static_cast<float>(wh);
    }
    if (pointer) {
      // The motion goes first, so that the screen has the pointer in place when the press arrives.
      pushMotion(window, x, y);
      if (p.press) {
        pushButton(window, true, x, y);
        buttonHeld = true;
      }
    }
    if (p.release && buttonHeld) {
      pushButton(window, false, x, y);
      buttonHeld = false;
    }
    if (p.back) pushKey(SDLK_ESCAPE);
    if (p.ok) pushKey(SDLK_RETURN);
    // Taken before the swap, after which GL leaves the back buffer's content undefined.
    panelShot(l, pw, ph, pointer, x, y);
    vrSessionEnded(vr);
  }
  // Outside the scene's block, so the window is presented without a headset too.
  l.clock.swap();
}

bool vrPanelMotion(const SDL_Event& e) {
  if (e.type != SDL_EVENT_MOUSE_MOTION) return false;
  const auto at = std::find_if(gPanelMotions.begin(), gPanelMotions.end(), [&e](const PanelMotion& m) {
    return m.window == e.motion.windowID && m.x == e.motion.x && m.y == e.motion.y;
  });
  if (at == gPanelMotions.end()) return false;
  // Events keep their order, so older entries can no longer be matched and go too: with A, B and C
  // kept, a match on B leaves C.
  gPanelMotions.erase(gPanelMotions.begin(), at + 1);
  return true;
}

}  // namespace vesk
