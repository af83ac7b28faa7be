// Display and window helpers: sizes with their settings keys, the displays
// and their keys, and the window's display state (windowed, borderless full
// screen, exclusive full screen). Main thread only.
#pragma once

#include <SDL3/SDL.h>

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace vesk::util {

// A size in pixels, width first. A width or height of 0 or below is "auto".
struct Size {
  std::int32_t width = 0;
  std::int32_t height = 0;
  bool operator==(const Size&) const = default;
};

// "1920x1080", or "auto" when either side is not positive.
std::string sizeKey(Size size);
// Reads "%dx%d"; a width outside 320..16384 or a height outside 240..16384
// (or a key that is no size) gives 0x0.
Size parseSize(std::string_view key);
// "1920 x 1080", or "Auto".
std::string sizeName(Size size);

// The full-screen state the player chose while the program runs: -1 not yet
// switched, 1 full screen, 0 a window.
int& fullscreenLive();
// While false a borderless window is one pixel taller than its display.
bool& borderlessExact();
// A change of borderlessExact(): a borderless window (not SDL's full screen)
// is put on its display's corner at the new size at once. The same value
// again does nothing.
void setBorderlessExact(SDL_Window* window, bool exact);

// The display state wanted: exclusive full screen's mode, the window's size,
// and whether full screen is exclusive rather than borderless.
struct ResolutionLive {
  Size fullscreen;
  Size window;
  bool exclusive = false;
};
ResolutionLive& resolutionLive();

// One connected display: its SDL id, the stable key the settings keep, the
// name the menu shows, and its bounds (0 when unknown).
struct DisplayInfo {
  SDL_DisplayID id = 0;
  std::string key;
  std::string name;
  int width = 0, height = 0;
};

// The video calls the helpers make: SDL's, or a stand-in that plays a
// machine's displays in tests.
class DisplayBackend {
 public:
  virtual ~DisplayBackend() = default;
  virtual bool gamescope() = 0;
  virtual const char* videoDriver() = 0;
  virtual const char* error() = 0;
  virtual std::vector<SDL_DisplayID> displays() = 0;
  virtual SDL_DisplayID primaryDisplay() = 0;
  virtual SDL_DisplayID displayForWindow(SDL_Window* w) = 0;
  virtual const char* displayName(SDL_DisplayID id) = 0;
  virtual bool displayBounds(SDL_DisplayID id, SDL_Rect& r) = 0;
  virtual bool usableBounds(SDL_DisplayID id, SDL_Rect& r) = 0;
  virtual const SDL_DisplayMode* desktopMode(SDL_DisplayID id) = 0;
  virtual std::vector<SDL_DisplayMode> fullscreenModes(SDL_DisplayID id) = 0;
  virtual bool closestMode(SDL_DisplayID id, int w, int h, SDL_DisplayMode& mode) = 0;
  virtual SDL_WindowFlags flags(SDL_Window* w) = 0;
  virtual bool setFullscreenMode(SDL_Window* w, const SDL_DisplayMode* mode) = 0;
  virtual const SDL_DisplayMode* fullscreenMode(SDL_Window* w) = 0;
  virtual bool setFullscreen(SDL_Window* w, bool on) = 0;
  virtual void setBordered(SDL_Window* w, bool bordered) = 0;
  virtual void setPosition(SDL_Window* w, int x, int y) = 0;
  virtual void position(SDL_Window* w, int& x, int& y) = 0;
  virtual void setSize(SDL_Window* w, int width, int height) = 0;
  virtual void size(SDL_Window* w, int& width, int& height) = 0;
  virtual void sizeInPixels(SDL_Window* w, int& width, int& height) = 0;
  virtual float pixelDensity(SDL_Window* w) = 0;
  virtual float displayScale(SDL_Window* w) = 0;
  virtual void restore(SDL_Window* w) = 0;
  virtual void raise(SDL_Window* w) = 0;
  virtual void sync(SDL_Window* w) = 0;
};
// SDL's, unless a stand-in was set; null puts SDL's back.
DisplayBackend& displayBackend();
void setDisplayBackend(DisplayBackend* backend);

// Whether the game runs under the gamescope compositor: VESK_GAMESCOPE (0
// means no), else the desktop variables. Read once.
bool underGamescope();
bool gamescopeFromEnvironment();

bool windowExclusive(SDL_Window* window);
bool windowFullscreen(SDL_Window* window);
bool windowFullscreenDesktop(SDL_Window* window);
// 0 windowed, 1 borderless, 2 exclusive.
int displayMode(SDL_Window* window);
void logWindowState(SDL_Window* window, const char* label);

struct Area {
  int x = 0, y = 0, w = 0, h = 0;
  bool operator==(const Area&) const = default;
};
// The part of an area that a rectangle covers, in area coordinates; the whole
// area when `whole` is set, the rectangle is empty, or it covers less than
// half of the area either way.
Area visibleArea(const SDL_Rect& rect, int x, int y, int w, int h, bool whole);

// The display modes of at least 640 x 480, sorted, one a size.
std::vector<Size> fullscreenSizes(SDL_Window* window);
// The common window sizes that fit the display's usable area.
std::vector<Size> windowSizes(SDL_Window* window);
// The sizes of the desktop's shape or of `aspect`, with auto and `current`.
std::vector<Size> sizesOfShape(const std::vector<Size>& sizes, SDL_Window* window, float aspect,
                               Size current);

bool toggleFullscreen(SDL_Window* window);
// True when the window is now borderless.
bool toggleBorderlessFullscreen(SDL_Window* window);
bool applyResolution(SDL_Window* window);
bool setDisplayMode(SDL_Window* window, int mode);

std::vector<DisplayInfo> displays();
SDL_DisplayID displayByKey(const std::string& key);
std::string displayKeyOf(SDL_DisplayID id);
void moveToDisplay(SDL_Window* window, SDL_DisplayID id);

}  // namespace vesk::util
