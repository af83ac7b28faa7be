// A stand-in for the video calls of the display helpers: displays and one
// window, played without a screen.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "util/display.h"

namespace vesk::test {

// Queries answer from the public fields a test fills in, and the setters write to the same fields,
// so a change shows in the next query. Only setFullscreenMode and setFullscreen add to calls. A
// display's id is its position in list plus one, and 0 stands for no display.
class FakeDisplays final : public util::DisplayBackend {
 public:
  struct Display {
    std::string name;
    SDL_Rect bounds;
    std::vector<SDL_DisplayMode> modes;
  };
  std::vector<Display> list;
  bool underGamescope = false;
  // Affects only requests for a real mode; going back to the desktop mode still succeeds.
  bool modeFails = false;
  float desktopHz = 60;  // every display's desktop refresh
  SDL_WindowFlags windowFlags = 0;
  SDL_DisplayID windowDisplay = 1;
  int x = 10, y = 20, w = 992, h = 768;
  // Empty stands for the desktop mode, which fullscreenMode reports as null.
  std::optional<SDL_DisplayMode> mode;
  std::vector<std::string> calls;

  // The object's own address serves as a non-null handle. It points at no real SDL window, so it
  // must go only to this backend, whose overrides ignore it.
  SDL_Window* window() { return reinterpret_cast<SDL_Window*>(this); }
  static SDL_DisplayMode modeOf(int w, int h, float hz) {
    SDL_DisplayMode m{};
    m.w = w;
    m.h = h;
    m.refresh_rate = hz;
    return m;
  }

  bool gamescope() override { return underGamescope; }
  const char* videoDriver() override { return "fake"; }
  const char* error() override { return "fake error"; }
  std::vector<SDL_DisplayID> displays() override {
    std::vector<SDL_DisplayID> ids;
    for (std::size_t i = 0; i < list.size(); ++i) ids.push_back(static_cast<SDL_DisplayID>(i + 1));
    return ids;
  }
  SDL_DisplayID primaryDisplay() override { return list.empty() ? 0 : 1; }
  SDL_DisplayID displayForWindow(SDL_Window*) override { return windowDisplay; }
  // With two displays, ids 1 and 2 give list[0] and list[1], while 0 and 3 give null. The pointer
  // goes stale once list grows or shrinks.
  const Display* at(SDL_DisplayID id) const {
    return id >= 1 && id <= list.size() ? &list[id - 1] : nullptr;
  }
  const char* displayName(SDL_DisplayID id) override {
    return at(id) ? at(id)->name.c_str() : nullptr;
  }
  bool displayBounds(SDL_DisplayID id, SDL_Rect& r) override {
    if (!at(id)) return false;
    r = at(id)->bounds;
    return true;
  }
  bool usableBounds(SDL_DisplayID id, SDL_Rect& r) override { return displayBounds(id, r); }
  const SDL_DisplayMode* desktopMode(SDL_DisplayID id) override {
    if (!at(id)) return nullptr;
    // The returned pointer refers to one member shared by all displays, so the next call
    // overwrites what an earlier result shows.
    desktop = modeOf(at(id)->bounds.w, at(id)->bounds.h, desktopHz);
    return &desktop;
  }
  std::vector<SDL_DisplayMode> fullscreenModes(SDL_DisplayID id) override {
    return at(id) ? at(id)->modes : std::vector<SDL_DisplayMode>{};
  }
  bool closestMode(SDL_DisplayID id, int mw, int mh, SDL_DisplayMode& m) override {
    if (!at(id)) return false;
    // The first mode large enough in both directions wins, so the order of modes decides: with
    // 1920x1080 listed before 1280x720, a request for 1000x700 gets 1920x1080.
    for (const SDL_DisplayMode& c : at(id)->modes) {
      if (c.w >= mw && c.h >= mh) {
        m = c;
        return true;
      }
    }
    return false;
  }
  SDL_WindowFlags flags(SDL_Window*) override { return windowFlags; }
  bool setFullscreenMode(SDL_Window*, const SDL_DisplayMode* m) override {
    calls.push_back(m ? "mode " + std::to_string(m->w) + "x" + std::to_string(m->h)
                      : "mode desktop");
    // The mode is stored even when modeFails makes the call return false.
    if (m)
      mode = *m;
    else
      mode.reset();
    return !(m && modeFails);
  }
  const SDL_DisplayMode* fullscreenMode(SDL_Window*) override { return mode ? &*mode : nullptr; }
  bool setFullscreen(SDL_Window*, bool on) override {
    calls.push_back(on ? "fullscreen on" : "fullscreen off");
    windowFlags = on ? windowFlags | SDL_WINDOW_FULLSCREEN : windowFlags & ~SDL_WINDOW_FULLSCREEN;
    return true;
  }
  void setBordered(SDL_Window*, bool bordered) override {
    windowFlags =
        bordered ? windowFlags & ~SDL_WINDOW_BORDERLESS : windowFlags | SDL_WINDOW_BORDERLESS;
  }
  // A window centred on a display moves to that display.
  void setPosition(SDL_Window*, int px, int py) override {
    // SDL packs a display id into the low 16 bits of a centred position: 0x2FFF0002 moves the
    // window to display 2, and 0x2FFF0000 leaves it on its display. x and y keep the packed value,
    // not a resolved coordinate.
    if ((px & 0xFFFF0000) == SDL_WINDOWPOS_CENTERED && (px & 0xFFFF) != 0)
      windowDisplay = static_cast<SDL_DisplayID>(px & 0xFFFF);
    x = px;
    y = py;
  }
  void position(SDL_Window*, int& px, int& py) override {
    px = x;
    py = y;
  }
  void setSize(SDL_Window*, int sw, int sh) override {
    w = sw;
    h = sh;
  }
  void size(SDL_Window*, int& sw, int& sh) override {
    sw = w;
    sh = h;
  }
  // Matches pixelDensity, which is fixed at 1.
  void sizeInPixels(SDL_Window*, int& sw, int& sh) override { size(nullptr, sw, sh); }
  float pixelDensity(SDL_Window*) override { return 1; }
  float displayScale(SDL_Window*) override { return 1; }
  void restore(SDL_Window*) override { windowFlags &= ~SDL_WINDOW_MAXIMIZED; }
  void raise(SDL_Window*) override {}
  void sync(SDL_Window*) override {}

 private:
  SDL_DisplayMode desktop{};
};

}  // namespace vesk::test
