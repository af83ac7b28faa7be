/*
 * Passes game frames and flat screens to the VR scene and sends the panel's pointer and buttons
 * into the SDL event queue as mouse and key input. Both kinds of frame end their scene work by
 * asking vrSessionEnded whether the headset session is over; it then clears the loop's own
 * pointer, and later frames run flat.
 */
#include "src/vr_frames.h"

#include <SDL3/SDL.h>

#include <cmath>
#include <cstdlib>

#include "src/dev_switches.h"
#include "src/main_loop.h"

namespace vesk {
namespace {

void pushKey(SDL_Keycode key) {
  for (const Uint32 type : {SDL_EVENT_KEY_DOWN, SDL_EVENT_KEY_UP}) {
    SDL_Event e{};
    e.type = type;
    e.key.key = key;
    // The scancode is looked up from the key, so code that reads either field sees the same key.
    e.key.scancode = SDL_GetScancodeFromKey(key, nullptr);
    e.key.down = type == SDL_EVENT_KEY_DOWN;
    SDL_PushEvent(&e);
  }
}

// The pointer moved to a point of the window, as the mouse would.
void pushMotion(SDL_Window* window, float x, float y) {
  SDL_Event e{};
  e.type = SDL_EVENT_MOUSE_MOTION;
  // Without a window the event carries the ID 0.
  e.motion.windowID = window ? SDL_GetWindowID(window) : 0;
  e.motion.x = x;
  e.motion.y = y;
  SDL_PushEvent(&e);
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
  // Rejects trailing characters, even a space as in "0.5 ", and values that are not finite.
  if (end != text.c_str() + text.size() || !std::isfinite(v)) return std::nullopt;
  return v;
}

}  // namespace

std::optional<std::array<float, 2>> panelPointOf(const char* text) {
  if (!text) return std::nullopt;
  const std::string s = text;
  const std::size_t comma = s.find(',');
  if (comma == std::string::npos) return std::nullopt;
  // Split at the first comma, so a second one spoils the y part and the whole text is refused.
  const std::optional<float> x = number(s.substr(0, comma)), y = number(s.substr(comma + 1));
  if (!x || !y) return std::nullopt;
  return std::array<float, 2>{*x, *y};
}

void vrGameFrame(MainLoop& l, float alpha, const game::FrameSnapshot* from, game::Hud* hud) {
  if (!l.w.vr || !l.game.runtime || !l.game.view) return;
  VrGameFrame g;
  g.runtime = l.game.runtime;
  g.view = l.game.view.get();
  g.hud = hud;
  g.settings = &l.s.settings;
  g.framebuffer = 0;
  g.width = l.width;
  g.height = l.height;
  g.snapshot = from;
  g.alpha = alpha;
  // The hook refers to the loop, which outlives the gameFrame call below.
  g.hudHook = [&l](int w, int h, const VrSights&) {
    if (l.hooks.hudDraw) l.hooks.hudDraw(l, w, h);
  };
  l.w.vr->gameFrame(g);
  vrSessionEnded(l.w.vr);
}

bool vrSessionEnded(std::unique_ptr<VrScene>& scene) {
  if (!scene || !scene->lost()) return false;
  const bool quit = scene->exitAsked();
  SDL_Log("vr: the headset session ended%s", quit ? "" : ": back to the flat game");
  // The caller's pointer becomes null here, so `quit` had to be read earlier.
  scene.reset();
  if (quit) {
    SDL_Log("vr: the runtime asked the game to quit (its Quit / the session's end): closing");
    SDL_Event e{};
    e.type = SDL_EVENT_QUIT;
    SDL_PushEvent(&e);
  }
  return true;
}

void vrFlatFrame(MainLoop& l, const char* screen) {
  // Remembers a pushed press between frames, so a release without one is dropped.
  static bool buttonHeld = false;
  if (std::unique_ptr<VrScene>& vr = l.w.vr) {
    SDL_Window* window = l.w.window;
    const int pw = l.width, ph = l.height, ww = l.windowWidth, wh = l.windowHeight;
    const VrPointer p = vr->flatFrame(0, pw, ph, ww, wh, l.s.settings, screen);
    bool pointer = p.onPanel;
    float x = p.x, y = p.y;
    if (const auto fixed = panelPointOf(devSwitch("VESK_VR_PANEL_POINT"))) {
      pointer = true;
      // The fraction is scaled by the window's size, as mouse events are: 0.25 of 800 is 200.
      x = (*fixed)[0] * static_cast<float>(ww);
      y = (*fixed)[1] * static_cast<float>(wh);
    }
    if (pointer) {
      pushMotion(window, x, y);
      if (p.press) {
        pushButton(window, true, x, y);
        buttonHeld = true;
      }
    }
    // Not tied to `pointer`: a button pressed on the panel is let go even when the pointer has
    // left it.
    if (p.release && buttonHeld) {
      pushButton(window, false, x, y);
      buttonHeld = false;
    }
    if (p.back) pushKey(SDLK_ESCAPE);
    if (p.ok) pushKey(SDLK_RETURN);
    vrSessionEnded(vr);
  }
  // Runs with or without a scene, since the window needs its swap either way.
  l.clock.swap();
}

}  // namespace vesk
