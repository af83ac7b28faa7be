#include "util/display.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "util/leading_int.h"

namespace vesk::util {
namespace {

// SDL's own video calls.
class SdlBackend final : public DisplayBackend {
 public:
  bool gamescope() override { return underGamescope(); }
  const char* videoDriver() override { return SDL_GetCurrentVideoDriver(); }
  const char* error() override { return SDL_GetError(); }
  std::vector<SDL_DisplayID> displays() override {
    int n = 0;
    SDL_DisplayID* ids = SDL_GetDisplays(&n);
    // SDL_GetDisplays gives null on failure; both iterators are then null and the list is empty.
    // The ids are copied because the array has to be freed here.
    std::vector<SDL_DisplayID> out(ids, ids ? ids + n : ids);
    SDL_free(ids);
    return out;
  }
  SDL_DisplayID primaryDisplay() override { return SDL_GetPrimaryDisplay(); }
  SDL_DisplayID displayForWindow(SDL_Window* w) override { return SDL_GetDisplayForWindow(w); }
  const char* displayName(SDL_DisplayID id) override { return SDL_GetDisplayName(id); }
  bool displayBounds(SDL_DisplayID id, SDL_Rect& r) override {
    return SDL_GetDisplayBounds(id, &r);
  }
  bool usableBounds(SDL_DisplayID id, SDL_Rect& r) override {
    return SDL_GetDisplayUsableBounds(id, &r);
  }
  const SDL_DisplayMode* desktopMode(SDL_DisplayID id) override {
    return SDL_GetDesktopDisplayMode(id);
  }
  std::vector<SDL_DisplayMode> fullscreenModes(SDL_DisplayID id) override {
    int n = 0;
    SDL_DisplayMode** modes = SDL_GetFullscreenDisplayModes(id, &n);
    std::vector<SDL_DisplayMode> out;
    // SDL returns an array of pointers in one allocation, so the modes are copied by value before
    // SDL_free makes the pointers invalid.
    for (int i = 0; modes && i < n; ++i) out.push_back(*modes[i]);
    SDL_free(modes);
    return out;
  }
  bool closestMode(SDL_DisplayID id, int w, int h, SDL_DisplayMode& mode) override {
    // A refresh rate of 0 asks for the desktop's rate, and true lets high-density modes take part.
    // SDL picks a mode at least as large as the request and fails when all are smaller.
    return SDL_GetClosestFullscreenDisplayMode(id, w, h, 0.0f, true, &mode);
  }
  SDL_WindowFlags flags(SDL_Window* w) override { return SDL_GetWindowFlags(w); }
  bool setFullscreenMode(SDL_Window* w, const SDL_DisplayMode* mode) override {
    return SDL_SetWindowFullscreenMode(w, mode);
  }
  const SDL_DisplayMode* fullscreenMode(SDL_Window* w) override {
    return SDL_GetWindowFullscreenMode(w);
  }
  bool setFullscreen(SDL_Window* w, bool on) override { return SDL_SetWindowFullscreen(w, on); }
  void setBordered(SDL_Window* w, bool bordered) override { SDL_SetWindowBordered(w, bordered); }
  void setPosition(SDL_Window* w, int x, int y) override { SDL_SetWindowPosition(w, x, y); }
  void position(SDL_Window* w, int& x, int& y) override { SDL_GetWindowPosition(w, &x, &y); }
  void setSize(SDL_Window* w, int width, int height) override {
    SDL_SetWindowSize(w, width, height);
  }
  void size(SDL_Window* w, int& width, int& height) override {
    SDL_GetWindowSize(w, &width, &height);
  }
  void sizeInPixels(SDL_Window* w, int& width, int& height) override {
    SDL_GetWindowSizeInPixels(w, &width, &height);
  }
  float pixelDensity(SDL_Window* w) override { return SDL_GetWindowPixelDensity(w); }
  float displayScale(SDL_Window* w) override { return SDL_GetWindowDisplayScale(w); }
  void restore(SDL_Window* w) override { SDL_RestoreWindow(w); }
  void raise(SDL_Window* w) override { SDL_RaiseWindow(w); }
  void sync(SDL_Window* w) override { SDL_SyncWindow(w); }
};

// Null means SDL's own backend. The pointer is borrowed and never deleted here.
DisplayBackend* gBackend = nullptr;

// Fullscreen asked for a hidden window is only noted: the window is hidden
// in automated runs, whose display must stay as it is.
bool gHiddenExclusive = false;
// Says which kind of full screen was noted: true for the desktop's size, false for a display mode.
// It has a meaning only while gHiddenExclusive is set.
bool gHiddenDesktopFs = false;

// In ascending order, width first; windowSizes keeps this order and does not sort.
constexpr Size kCommon[] = {{640, 480},   {800, 600},   {1024, 768},  {1280, 720},
                            {1280, 960},  {1366, 768},  {1600, 900},  {1600, 1200},
                            {1920, 1080}, {2560, 1440}, {3200, 1800}, {3840, 2160}};

// Asks the backend for the flags on each call, so a test made after a mode change sees the new
// state.
bool has(SDL_Window* w, SDL_WindowFlags flag) { return (displayBackend().flags(w) & flag) != 0; }
bool hidden(SDL_Window* w) { return has(w, SDL_WINDOW_HIDDEN); }

// Falls back to the primary display when the backend cannot tell which one holds the window (id
// 0).
SDL_DisplayID displayOf(SDL_Window* w) {
  DisplayBackend& b = displayBackend();
  const SDL_DisplayID id = b.displayForWindow(w);
  return id ? id : b.primaryDisplay();
}

void restoreIfMaximized(SDL_Window* w) {
  if (!has(w, SDL_WINDOW_MAXIMIZED)) return;
  displayBackend().restore(w);
  // SDL may carry out a restore later. Without the wait, callers that read or set the place and
  // size next could still meet the maximized ones.
  displayBackend().sync(w);
}

void sizeWindow(SDL_Window* w, Size size) {
  // An auto size changes nothing, not even a maximized window.
  if (size.width <= 0 || size.height <= 0) return;
  DisplayBackend& b = displayBackend();
  restoreIfMaximized(w);
  b.setSize(w, size.width, size.height);
  // The macro packs the display's id into the coordinate, so the window is centred on the display
  // it is on and not on the primary one.
  const int centred = SDL_WINDOWPOS_CENTERED_DISPLAY(displayOf(w));
  b.setPosition(w, centred, centred);
  b.sync(w);
}

// The last resort of enterExclusive: full screen without a mode change. `why` only goes into the
// log. Returns false when this fails too; the window then has SDL's full screen switched off and
// keeps whatever border state it had before.
bool enterDesktopFullscreen(SDL_Window* w, const char* why) {
  DisplayBackend& b = displayBackend();
  if (hidden(w)) {
    gHiddenDesktopFs = gHiddenExclusive = true;
    SDL_Log(
        "resolution: fullscreen at the desktop's size, %s (a hidden window: noted, the display "
        "unchanged)",
        why);
    return true;
  }
  // A null mode tells SDL to cover the desktop at its current mode. It is set before full screen
  // goes on, so that a mode left from an earlier switch is not used.
  if (b.setFullscreenMode(w, nullptr) && b.setFullscreen(w, true)) {
    b.sync(w);
    SDL_Log("resolution: fullscreen at the desktop's size, %s", why);
    return true;
  }
  SDL_Log("resolution: the desktop's fullscreen not set either (%s): borderless", b.error());
  b.setFullscreen(w, false);
  return false;
}

bool enterExclusive(SDL_Window* w, Size size) {
  DisplayBackend& b = displayBackend();
  // Clears an earlier note of the desktop's kind; enterDesktopFullscreen sets it again if this
  // call ends there.
  gHiddenDesktopFs = false;
  if (b.gamescope())
    return enterDesktopFullscreen(
        w, "gamescope's (it scales the game to the screen: the same picture as Borderless)");
  const SDL_DisplayID display = displayOf(w);
  // Auto means the desktop's own size. It still goes through closestMode below, so the result is a
  // display mode and not the desktop's kind of full screen.
  if (size.width <= 0 || size.height <= 0) {
    const SDL_DisplayMode* desktop = b.desktopMode(display);
    if (!desktop) return false;
    size = {desktop->w, desktop->h};
  }
  SDL_DisplayMode mode{};
  if (!b.closestMode(display, size.width, size.height, mode)) {
    SDL_Log("resolution: no display mode near %d x %d (%s)", size.width, size.height, b.error());
    return enterDesktopFullscreen(w, "no display mode of that size");
  }
  // Tested after the mode search, so that the log names the mode a visible window would have been
  // given.
  if (hidden(w)) {
    gHiddenExclusive = true;
    SDL_Log("resolution: fullscreen %d x %d (a hidden window: noted, the display unchanged)",
            mode.w, mode.h);
    return true;
  }
  if (b.setFullscreenMode(w, &mode) && b.setFullscreen(w, true)) {
    b.sync(w);
    SDL_Log("resolution: fullscreen %d x %d at %.2f Hz", mode.w, mode.h,
            static_cast<double>(mode.refresh_rate));
    return true;
  }
  SDL_Log("resolution: %d x %d not set (%s)", mode.w, mode.h, b.error());
  b.setFullscreen(w, false);
  return enterDesktopFullscreen(w, "the display mode could not be set");
}

void leaveExclusive(SDL_Window* w) {
  // Worked out before the flags are cleared. A state that was only noted never reached the
  // display, so there is nothing to undo there.
  const bool noted = hidden(w) && gHiddenExclusive;
  gHiddenExclusive = false;
  gHiddenDesktopFs = false;
  if (noted) return;
  displayBackend().setFullscreen(w, false);
  displayBackend().sync(w);
}

// True when b lies within 2% of a. For a = 16:9 (1.778) the margin is 0.036: 1366 x 768 (1.779)
// passes, 16:10 (1.6) does not. An unknown shape, a = 0, matches nothing.
bool enclosedAspect(float a, float b) { return a > 0 && std::fabs(a - b) <= 0.02f * a; }

}  // namespace

std::string sizeKey(Size size) {
  if (size.width <= 0 || size.height <= 0) return "auto";
  return std::to_string(size.width) + "x" + std::to_string(size.height);
}

Size parseSize(std::string_view key) {
  // "%dx%d": a number, the letter x right after its digits, a number.
  std::size_t end = 0;
  const auto w = leadingInt(key, &end);
  // "1920x1080" passes, since the x follows the digits directly; the display form "1920 x 1080"
  // does not and gives 0x0, which is auto.
  if (!w || end >= key.size() || key[end] != 'x') return {};
  const auto h = leadingInt(key.substr(end + 1));
  if (!h || *w < 320 || *w > 16384 || *h < 240 || *h > 16384) return {};
  return {*w, *h};
}

std::string sizeName(Size size) {
  if (size.width <= 0 || size.height <= 0) return "Auto";
  return std::to_string(size.width) + " x " + std::to_string(size.height);
}

int& fullscreenLive() {
  static int state = -1;
  return state;
}

bool& borderlessExact() {
  static bool exact = false;
  return exact;
}

void setBorderlessExact(SDL_Window* w, bool exact) {
  // Called every menu frame: only a change moves the window.
  if (exact == borderlessExact()) return;
  // Stored before the window is looked at: with no window, or one that is not borderless, the
  // value still counts the next time toggleBorderlessFullscreen enters.
  borderlessExact() = exact;
  if (!w || !has(w, SDL_WINDOW_BORDERLESS) || has(w, SDL_WINDOW_FULLSCREEN)) return;
  DisplayBackend& b = displayBackend();
  SDL_Rect bounds{};
  if (!b.displayBounds(displayOf(w), bounds)) return;
  b.setPosition(w, bounds.x, bounds.y);
  // On a 1920 x 1080 display the window is 1080 high when exact and 1081 otherwise;
  // toggleBorderlessFullscreen uses the same rule.
  b.setSize(w, bounds.w, bounds.h + (exact ? 0 : 1));
  b.sync(w);
}

ResolutionLive& resolutionLive() {
  static ResolutionLive live;
  return live;
}

DisplayBackend& displayBackend() {
  static SdlBackend sdl;
  return gBackend ? *gBackend : sdl;
}

void setDisplayBackend(DisplayBackend* backend) { gBackend = backend; }

bool gamescopeFromEnvironment() {
  // A value that is set and not empty decides alone, by its first character: "0" means no,
  // anything else yes. An empty one falls through to the desktop variables.
  if (const char* v = SDL_getenv("VESK_GAMESCOPE"); v && *v) return v[0] != '0';
  if (const char* d = SDL_getenv("XDG_CURRENT_DESKTOP"); d && std::strstr(d, "gamescope"))
    return true;
  const char* g = SDL_getenv("GAMESCOPE_WAYLAND_DISPLAY");
  return g && *g;
}

bool underGamescope() {
  // The environment is read at the first call; later changes to it have no effect here, while
  // gamescopeFromEnvironment reads it each time.
  static const bool answer = gamescopeFromEnvironment();
  return answer;
}

bool windowExclusive(SDL_Window* w) {
  // Any SDL full screen counts, the desktop's kind included; windowFullscreenDesktop tells them
  // apart. A note stops counting once the window is shown.
  return has(w, SDL_WINDOW_FULLSCREEN) || (gHiddenExclusive && hidden(w));
}

bool windowFullscreen(SDL_Window* w) { return windowExclusive(w) || has(w, SDL_WINDOW_BORDERLESS); }

bool windowFullscreenDesktop(SDL_Window* w) {
  if (gHiddenExclusive && hidden(w)) return gHiddenDesktopFs;
  if (!has(w, SDL_WINDOW_FULLSCREEN)) return false;
  return displayBackend().fullscreenMode(w) == nullptr;
}

int displayMode(SDL_Window* w) {
  // Exclusive is tested first because a window that went through borderless on its way there can
  // carry both flags.
  if (windowExclusive(w)) return 2;
  return has(w, SDL_WINDOW_BORDERLESS) ? 1 : 0;
}

void logWindowState(SDL_Window* w, const char* label) {
  DisplayBackend& b = displayBackend();
  int ww = 0, wh = 0, x = 0, y = 0, pw = 0, ph = 0;
  b.size(w, ww, wh);
  b.position(w, x, y);
  b.sizeInPixels(w, pw, ph);
  const SDL_DisplayID display = displayOf(w);
  SDL_Rect bounds{};
  b.displayBounds(display, bounds);
  const SDL_DisplayMode* desktop = b.desktopMode(display);
  const bool fullscreen = has(w, SDL_WINDOW_FULLSCREEN), borderless = has(w, SDL_WINDOW_BORDERLESS);
  const char* first = "";
  if (fullscreen) {
    const bool desktopSize =
        gHiddenExclusive && hidden(w) ? gHiddenDesktopFs : b.fullscreenMode(w) == nullptr;
    first = desktopSize ? "fullscreen (the desktop's)" : "fullscreen (a display mode)";
  }
  const char* second =
      fullscreen ? (borderless ? ", borderless" : "") : (borderless ? "borderless" : "");
  const char* third = !fullscreen && !borderless ? "windowed" : "";
  const char* driver = b.videoDriver();
  SDL_Log(
      "window (%s): %s%s, %d x %d at %d, %d (%d x %d pixels, density %.2f, scale %.2f); display %d "
      "x %d at %d, %d, "
      "desktop %d x %d; %s%s%s",
      label, driver ? driver : "?", b.gamescope() ? ", gamescope" : "", ww, wh, x, y, pw, ph,
      static_cast<double>(b.pixelDensity(w)), static_cast<double>(b.displayScale(w)), bounds.w,
      bounds.h, bounds.x, bounds.y, desktop ? desktop->w : 0, desktop ? desktop->h : 0, first,
      second, third);
}

Area visibleArea(const SDL_Rect& rect, int x, int y, int w, int h, bool whole) {
  const Area all{0, 0, w, h};
  if (whole || rect.w <= 0 || rect.h <= 0) return all;
  // Example across: an area at x = 100, 800 wide, and a rectangle from 0 to 600 give left = 0 and
  // visibleW = 500. With the rectangle ending at 400 only 300 remain, less than half of 800, so
  // the whole area is returned.
  const int left = std::max(0, rect.x - x), top = std::max(0, rect.y - y);
  const int visibleW = std::min(rect.x + rect.w - x, w) - left;
  const int visibleH = std::min(rect.y + rect.h - y, h) - top;
  if (visibleW < w / 2 || visibleH < h / 2) return all;
  return {left, top, visibleW, visibleH};
}

std::vector<Size> fullscreenSizes(SDL_Window* w) {
  std::vector<Size> sizes;
  for (const SDL_DisplayMode& m : displayBackend().fullscreenModes(displayOf(w))) {
    if (m.w >= 640 && m.h >= 480) sizes.push_back({m.w, m.h});
  }
  // unique drops only neighbours that are equal, so the sort has to come first. Duplicates are
  // usual: one size is listed once for each refresh rate.
  std::sort(sizes.begin(), sizes.end(), [](Size a, Size b) {
    return a.width != b.width ? a.width < b.width : a.height < b.height;
  });
  sizes.erase(std::unique(sizes.begin(), sizes.end()), sizes.end());
  return sizes;
}

std::vector<Size> windowSizes(SDL_Window* w) {
  SDL_Rect usable{0, 0, 1280, 784};
  // Sets the default again in case the failed call wrote to the rectangle.
  if (!displayBackend().usableBounds(displayOf(w), usable)) usable = {0, 0, 1280, 784};
  std::vector<Size> sizes;
  for (Size s : kCommon) {
    // Keeps 32 rows free besides the window's height. With 1920 x 1040 usable, 1600 x 900 needs
    // 932 and stays, while 1920 x 1080 needs 1112 and is left out.
    if (s.width <= usable.w && s.height + 32 <= usable.h) sizes.push_back(s);
  }
  return sizes;
}

std::vector<Size> sizesOfShape(const std::vector<Size>& sizes, SDL_Window* w, float aspect,
                               Size current) {
  const SDL_DisplayMode* desktop = displayBackend().desktopMode(displayOf(w));
  const float desk = desktop && desktop->h > 0
                         ? static_cast<float>(desktop->w) / static_cast<float>(desktop->h)
                         : 0.0f;
  std::vector<Size> out;
  for (Size s : sizes) {
    const float shape =
        s.height > 0 ? static_cast<float>(s.width) / static_cast<float>(s.height) : 0.0f;
    // This only filters: auto and `current` are kept if `sizes` holds them, but not added. With
    // the desktop's shape unknown, `aspect` alone decides the rest.
    if (enclosedAspect(desk, shape) || enclosedAspect(aspect, shape) || s.width <= 0 ||
        s.height <= 0 || s == current)
      out.push_back(s);
  }
  return out;
}

bool toggleBorderlessFullscreen(SDL_Window* w) {
  // The windowed place and size, kept for the way back.
  static int savedX = 0, savedY = 0, savedW = 0, savedH = 0;
  DisplayBackend& b = displayBackend();
  const bool entering = !has(w, SDL_WINDOW_BORDERLESS);
  if (!entering) {
    b.setBordered(w, true);
    b.setSize(w, savedW, savedH);
    b.setPosition(w, savedX, savedY);
  } else {
    // Restored before the place and size are saved, so that the way back leads to the normal
    // window and not to the maximized one.
    restoreIfMaximized(w);
    b.position(w, savedX, savedY);
    b.size(w, savedW, savedH);
    SDL_Rect bounds{};
    const SDL_DisplayID display = b.displayForWindow(w);
    if (!display || !b.displayBounds(display, bounds)) return false;
    b.setBordered(w, false);
    b.setPosition(w, bounds.x, bounds.y);
    b.setSize(w, bounds.w, bounds.h + (borderlessExact() ? 0 : 1));
    b.raise(w);
  }
  b.sync(w);
  // Switching a hidden window does not count as the player's choice, so fullscreenLive() stays as
  // it was.
  if (hidden(w)) return true;
  fullscreenLive() = entering ? 1 : 0;
  return entering;
}

bool toggleFullscreen(SDL_Window* w) {
  if (!windowExclusive(w) && !has(w, SDL_WINDOW_BORDERLESS)) {
    // Borderless comes first even when exclusive is wanted, because this step saves the windowed
    // place and size for the return.
    const bool borderless = toggleBorderlessFullscreen(w);
    if (resolutionLive().exclusive) return enterExclusive(w, resolutionLive().fullscreen);
    return borderless;
  }
  if (windowExclusive(w)) leaveExclusive(w);
  // Read after leaveExclusive: a window that entered through borderless still has that flag, and
  // the toggle brings back its border and saved place.
  if (has(w, SDL_WINDOW_BORDERLESS)) {
    toggleBorderlessFullscreen(w);
  } else if (!hidden(w)) {
    fullscreenLive() = 0;
  }
  // Comes after the saved size is back: a chosen window size replaces it, and auto leaves it.
  sizeWindow(w, resolutionLive().window);
  return true;
}

bool applyResolution(SDL_Window* w) {
  // Callers change resolutionLive() first. A windowed window is only resized here; one in full
  // screen is moved to the kind and mode now wanted.
  const ResolutionLive& live = resolutionLive();
  if (!windowFullscreen(w)) {
    sizeWindow(w, live.window);
    return true;
  }
  if (live.exclusive) {
    if (!has(w, SDL_WINDOW_BORDERLESS) && !windowExclusive(w)) toggleBorderlessFullscreen(w);
    return enterExclusive(w, live.fullscreen);
  }
  if (windowExclusive(w)) leaveExclusive(w);
  if (!has(w, SDL_WINDOW_BORDERLESS)) toggleBorderlessFullscreen(w);
  return true;
}

bool setDisplayMode(SDL_Window* w, int mode) {
  if (mode == 1 || mode == 2) {
    // Stored only for modes 1 and 2. Going to a window leaves it alone, so the next
    // toggleFullscreen returns to the kind last chosen.
    resolutionLive().exclusive = mode == 2;
    if (windowFullscreen(w)) return applyResolution(w);
    toggleBorderlessFullscreen(w);
    return mode == 2 ? enterExclusive(w, resolutionLive().fullscreen) : true;
  }
  if (windowFullscreen(w)) {
    toggleFullscreen(w);
  } else {
    sizeWindow(w, resolutionLive().window);
  }
  return true;
}

std::vector<DisplayInfo> displays() {
  DisplayBackend& b = displayBackend();
  std::vector<DisplayInfo> out;
  const std::vector<SDL_DisplayID> ids = b.displays();
  for (std::size_t i = 0; i < ids.size(); ++i) {
    const char* sdlName = b.displayName(ids[i]);
    const std::string base = sdlName && *sdlName ? sdlName : "Display " + std::to_string(i + 1);
    int same = 0;
    // Counts earlier displays with this name, numbered ones included. Three displays named "A" get
    // the keys "A", "A #2" and "A #3", so the keys depend on the order in which the backend lists
    // them.
    for (const DisplayInfo& d : out) same += d.key == base || d.key.rfind(base + " #", 0) == 0;
    DisplayInfo info;
    info.id = ids[i];
    info.key = same > 0 ? base + " #" + std::to_string(same + 1) : base;
    SDL_Rect r{};
    if (b.displayBounds(ids[i], r)) {
      info.width = r.w;
      info.height = r.h;
    }
    info.name = info.width > 0 ? info.key + " (" + std::to_string(info.width) + " x " +
                                     std::to_string(info.height) + ")"
                               : info.key;
    out.push_back(std::move(info));
  }
  return out;
}

SDL_DisplayID displayByKey(const std::string& key) {
  if (!key.empty()) {
    for (const DisplayInfo& d : displays()) {
      if (d.key == key) return d.id;
    }
  }
  // An empty key and the key of a display no longer connected both end at the primary display.
  return displayBackend().primaryDisplay();
}

std::string displayKeyOf(SDL_DisplayID id) {
  for (const DisplayInfo& d : displays()) {
    if (d.id == id) return d.key;
  }
  // An unknown id gives an empty key, which displayByKey turns into the primary display.
  return "";
}

void moveToDisplay(SDL_Window* w, SDL_DisplayID id) {
  DisplayBackend& b = displayBackend();
  if (!w || id == 0 || b.displayForWindow(w) == id) return;
  // Both states are taken before anything is undone, since the steps below clear them and the end
  // has to restore them.
  const bool exclusive = windowExclusive(w);
  const bool borderless = has(w, SDL_WINDOW_BORDERLESS);
  leaveExclusive(w);
  if (borderless) toggleBorderlessFullscreen(w);
  restoreIfMaximized(w);
  const int centred = SDL_WINDOWPOS_CENTERED_DISPLAY(id);
  b.setPosition(w, centred, centred);
  b.sync(w);
  if (exclusive || borderless) {
    // Entered again only once the window is on the new display: the toggle covers the display the
    // window is on and saves a windowed place there.
    toggleBorderlessFullscreen(w);
    if (exclusive) enterExclusive(w, resolutionLive().fullscreen);
  }
  SDL_Log("display: the window on %s", displayKeyOf(id).c_str());
}

}  // namespace vesk::util
