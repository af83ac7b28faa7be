// Displays and full screen. SDL3 names displays by ids that start at 1; SDL2
// by their index: an id is the index plus one. SDL3 keeps a window's full
// screen mode apart from whether it is full screen (no mode: the desktop's
// size); SDL2 has two kinds of full screen instead, so the layer keeps each
// window's chosen mode and picks the SDL2 kind from it.
#include <algorithm>
#include <map>
#include <optional>

#include "platform/sdl3/sdl2.h"

namespace vesk::sdl3 {
namespace {

::SDL_Window* w2(SDL_Window* w) { return reinterpret_cast<::SDL_Window*>(w); }

// Only meaningful for a real id: id 1 gives index 0, while id 0 (no display) gives -1, so callers
// rule out 0 first.
int indexOf(SDL_DisplayID id) { return static_cast<int>(id) - 1; }

// Gate for the calls below that take a display id. It counts the displays afresh each time, so an
// id can stop being valid when a display goes away. Zero needs its own test, because its index of
// -1 would slip under the count. With two displays, ids 1 and 2 pass, and id 3 (index 2) fails.
bool validDisplay(SDL_DisplayID id) {
  const int n = sdl2::SDL_GetNumVideoDisplays();
  if (id == 0 || indexOf(id) >= n) return SDL_SetError("Invalid display");
  return true;
}

SDL_DisplayMode fromSdl2(SDL_DisplayID id, const ::SDL_DisplayMode& m) {
  SDL_DisplayMode out{};
  out.displayID = id;
  out.format = m.format;
  out.w = m.w;
  out.h = m.h;
  // An SDL2 mode carries no density, so 1 is filled in. Its refresh rate is a whole number, hence
  // the exact fraction: 60 becomes 60/1.
  out.pixel_density = 1.0f;
  out.refresh_rate = static_cast<float>(m.refresh_rate);
  out.refresh_rate_numerator = m.refresh_rate;
  out.refresh_rate_denominator = 1;
  return out;
}

::SDL_DisplayMode toSdl2(const SDL_DisplayMode& m) {
  ::SDL_DisplayMode out{};
  out.format = m.format;
  out.w = m.w;
  out.h = m.h;
  // Adding a half before the cut rounds to the nearest whole rate: 59.94 becomes 60, where a bare
  // cast would give 59.
  out.refresh_rate = static_cast<int>(m.refresh_rate + 0.5f);
  return out;
}

// Modes handed out by pointer, one a display; a pointer stays valid.
std::map<SDL_DisplayID, SDL_DisplayMode>& desktopModes() {
  // A std::map does not move its entries, so adding display 2 leaves a pointer to display 1's mode
  // good. Asking again for display 1 overwrites that same entry, and holders of the earlier
  // pointer see the new values.
  static std::map<SDL_DisplayID, SDL_DisplayMode> modes;
  return modes;
}
// Kept apart from desktopModes so that asking for a display's current mode does not overwrite the
// desktop mode already handed out for it.
std::map<SDL_DisplayID, SDL_DisplayMode>& currentModes() {
  static std::map<SDL_DisplayID, SDL_DisplayMode> modes;
  return modes;
}

// Each window's chosen full screen mode; none is the desktop's size.
std::map<SDL_Window*, std::optional<SDL_DisplayMode>>& windowModes() {
  // A missing entry and an empty optional mean the same. The key is the bare window pointer, so an
  // entry must go when its window does, or a later window at the same address would inherit the
  // mode.
  static std::map<SDL_Window*, std::optional<SDL_DisplayMode>> modes;
  return modes;
}

// Turns SDL3 window positions that name a display id into SDL2's index form.
int positionToSdl2(int v) {
  const unsigned u = static_cast<unsigned>(v);
  const unsigned kind = u & 0xFFFF0000u;
  // The high half marks the kind of position and the low half holds the id: 0x2FFF0002 becomes
  // 0x2FFF0001. A low half of zero names no display and stays as it is, since its index of -1
  // would set every bit. Plain coordinates, such as 100 or -5, match neither kind.
  if ((kind == 0x1FFF0000u || kind == 0x2FFF0000u) && (u & 0xFFFFu) != 0)
    return static_cast<int>(kind | static_cast<unsigned>(indexOf(u & 0xFFFFu)));
  return v;
}

}  // namespace

// Harmless for a window without an entry. It ends the life of any pointer that
// SDL_GetWindowFullscreenMode gave out for this window.
void forgetWindowMode(SDL_Window* window) { windowModes().erase(window); }

// Returns a zero-ended list that the caller releases with SDL_free; two displays give {1, 2, 0}.
// With no displays, or an error from SDL2, the list is just the ending zero, not null. The count
// is written only on success.
SDL_DisplayID* SDL_GetDisplays(int* count) {
  const int n = std::max(sdl2::SDL_GetNumVideoDisplays(), 0);
  auto* ids = static_cast<SDL_DisplayID*>(
      SDL_calloc(static_cast<std::size_t>(n) + 1, sizeof(SDL_DisplayID)));
  if (!ids) return nullptr;
  for (int i = 0; i < n; ++i) ids[i] = static_cast<SDL_DisplayID>(i + 1);
  if (count) *count = n;
  return ids;
}

SDL_DisplayID SDL_GetPrimaryDisplay(void) {
  // A negative count, SDL2's sign of an error, lands here too. Zero can stand for failure because
  // no display has it as an id.
  if (sdl2::SDL_GetNumVideoDisplays() < 1) {
    SDL_SetError("No displays");
    return 0;
  }
  return 1;
}

const char* SDL_GetDisplayName(SDL_DisplayID id) {
  if (!validDisplay(id)) return nullptr;
  return sdl2::SDL_GetDisplayName(indexOf(id));
}

// SDL2 fills a local rectangle first, so the caller's is left untouched on failure.
bool SDL_GetDisplayBounds(SDL_DisplayID id, SDL_Rect* rect) {
  if (!validDisplay(id)) return false;
  if (!rect) return SDL_SetError("Parameter 'rect' is invalid");
  ::SDL_Rect r{};
  if (sdl2::SDL_GetDisplayBounds(indexOf(id), &r) != 0) return false;
  *rect = {r.x, r.y, r.w, r.h};
  return true;
}

// Differs from SDL_GetDisplayBounds in leaving out areas the system keeps, such as a taskbar or
// dock.
bool SDL_GetDisplayUsableBounds(SDL_DisplayID id, SDL_Rect* rect) {
  if (!validDisplay(id)) return false;
  if (!rect) return SDL_SetError("Parameter 'rect' is invalid");
  ::SDL_Rect r{};
  if (sdl2::SDL_GetDisplayUsableBounds(indexOf(id), &r) != 0) return false;
  *rect = {r.x, r.y, r.w, r.h};
  return true;
}

const SDL_DisplayMode* SDL_GetDesktopDisplayMode(SDL_DisplayID id) {
  ::SDL_DisplayMode m{};
  if (!validDisplay(id) || sdl2::SDL_GetDesktopDisplayMode(indexOf(id), &m) != 0) return nullptr;
  // The assignment yields the map's own entry, so the address is that of stored data and not of
  // the temporary. The entry is made only after SDL2 has answered.
  return &(desktopModes()[id] = fromSdl2(id, m));
}

const SDL_DisplayMode* SDL_GetCurrentDisplayMode(SDL_DisplayID id) {
  ::SDL_DisplayMode m{};
  if (!validDisplay(id) || sdl2::SDL_GetCurrentDisplayMode(indexOf(id), &m) != 0) return nullptr;
  return &(currentModes()[id] = fromSdl2(id, m));
}

// The caller frees the returned list with a single SDL_free, which releases the modes with it; a
// mode must not be freed or kept on its own.
SDL_DisplayMode** SDL_GetFullscreenDisplayModes(SDL_DisplayID id, int* count) {
  if (!validDisplay(id)) return nullptr;
  const int n = std::max(sdl2::SDL_GetNumDisplayModes(indexOf(id)), 0);
  // One block: the null-ended pointer list, then the modes it points at.
  const std::size_t pointers = (static_cast<std::size_t>(n) + 1) * sizeof(SDL_DisplayMode*);
  auto* block = static_cast<unsigned char*>(
      SDL_calloc(1, pointers + static_cast<std::size_t>(n) * sizeof(SDL_DisplayMode)));
  if (!block) return nullptr;
  auto** list = reinterpret_cast<SDL_DisplayMode**>(block);
  auto* modes = reinterpret_cast<SDL_DisplayMode*>(block + pointers);
  int kept = 0;
  for (int i = 0; i < n; ++i) {
    ::SDL_DisplayMode m{};
    // A mode SDL2 can't read is skipped, so kept, not i, indexes the output. If the second of
    // three fails, the list holds two pointers and a null, and the count is 2.
    if (sdl2::SDL_GetDisplayMode(indexOf(id), i, &m) != 0) continue;
    modes[kept] = fromSdl2(id, m);
    list[kept] = &modes[kept];
    ++kept;
  }
  list[kept] = nullptr;
  if (count) *count = kept;
  return list;
}

// The unnamed flag has no effect on the search. The wanted rate is rounded as in toSdl2, and
// closest is written only when a match is found.
bool SDL_GetClosestFullscreenDisplayMode(SDL_DisplayID id, int w, int h, float refresh_rate, bool,
                                         SDL_DisplayMode* closest) {
  if (!validDisplay(id)) return false;
  if (!closest) return SDL_SetError("Parameter 'closest' is invalid");
  ::SDL_DisplayMode want{};
  want.w = w;
  want.h = h;
  want.refresh_rate = static_cast<int>(refresh_rate + 0.5f);
  ::SDL_DisplayMode got{};
  if (!sdl2::SDL_GetClosestDisplayMode(indexOf(id), &want, &got)) {
    return SDL_SetError("Couldn't find any matching video modes");
  }
  *closest = fromSdl2(id, got);
  return true;
}

SDL_DisplayID SDL_GetDisplayForWindow(SDL_Window* window) {
  if (!window) {
    SDL_SetError("Invalid window");
    return 0;
  }
  const int index = sdl2::SDL_GetWindowDisplayIndex(w2(window));
  // SDL2 reports failure as a negative index, which becomes 0, the id of no display.
  return index < 0 ? 0 : static_cast<SDL_DisplayID>(index + 1);
}

bool SDL_SetWindowFullscreenMode(SDL_Window* window, const SDL_DisplayMode* mode) {
  if (!window) return SDL_SetError("Invalid window");
  auto& chosen = windowModes()[window];
  if (mode) {
    const ::SDL_DisplayMode m = toSdl2(*mode);
    // SDL2 has to accept the mode before it is recorded, so a refused mode leaves the earlier
    // choice standing.
    if (sdl2::SDL_SetWindowDisplayMode(w2(window), &m) != 0) return false;
    // The caller's mode is kept, not the rounded SDL2 one, so SDL_GetWindowFullscreenMode gives
    // back a rate of 59.94 unchanged.
    chosen = *mode;
  } else {
    chosen.reset();
  }
  // A window already in full screen changes its kind at once.
  const Uint32 flags = sdl2::SDL_GetWindowFlags(w2(window));
  // SDL2's desktop kind contains the plain full screen bit, so this one test catches both kinds.
  if (flags & ::SDL_WINDOW_FULLSCREEN)
    return sdl2::SDL_SetWindowFullscreen(
               w2(window), mode ? ::SDL_WINDOW_FULLSCREEN : ::SDL_WINDOW_FULLSCREEN_DESKTOP) == 0;
  return true;
}

// Looks up without inserting, so an unknown window gives null, just like one set to the desktop's
// size. The pointer leads into the map: a later choice changes what it shows, and clearing or
// forgetting the mode ends it.
const SDL_DisplayMode* SDL_GetWindowFullscreenMode(SDL_Window* window) {
  auto& modes = windowModes();
  const auto it = modes.find(window);
  return it != modes.end() && it->second ? &*it->second : nullptr;
}

bool SDL_SetWindowFullscreen(SDL_Window* window, bool fullscreen) {
  if (!window) return SDL_SetError("Invalid window");
  // A kind of 0 takes the window out of full screen. The chosen mode stays recorded, so the next
  // entry uses it again.
  Uint32 kind = 0;
  if (fullscreen)
    kind = SDL_GetWindowFullscreenMode(window) ? ::SDL_WINDOW_FULLSCREEN
                                               : ::SDL_WINDOW_FULLSCREEN_DESKTOP;
  return sdl2::SDL_SetWindowFullscreen(w2(window), kind) == 0;
}

bool SDL_SetWindowBordered(SDL_Window* window, bool bordered) {
  if (!window) return SDL_SetError("Invalid window");
  sdl2::SDL_SetWindowBordered(w2(window), bordered ? ::SDL_TRUE : ::SDL_FALSE);
  // SDL2's call returns nothing, so true means only that the request was passed on. The same holds
  // for the position, restore, maximize and raise calls below.
  return true;
}

bool SDL_SetWindowPosition(SDL_Window* window, int x, int y) {
  if (!window) return SDL_SetError("Invalid window");
  sdl2::SDL_SetWindowPosition(w2(window), positionToSdl2(x), positionToSdl2(y));
  return true;
}

bool SDL_GetWindowPosition(SDL_Window* window, int* x, int* y) {
  if (!window) return SDL_SetError("Invalid window");
  sdl2::SDL_GetWindowPosition(w2(window), x, y);
  return true;
}

bool SDL_RestoreWindow(SDL_Window* window) {
  if (!window) return SDL_SetError("Invalid window");
  sdl2::SDL_RestoreWindow(w2(window));
  return true;
}

bool SDL_MaximizeWindow(SDL_Window* window) {
  if (!window) return SDL_SetError("Invalid window");
  sdl2::SDL_MaximizeWindow(w2(window));
  return true;
}

bool SDL_RaiseWindow(SDL_Window* window) {
  if (!window) return SDL_SetError("Invalid window");
  sdl2::SDL_RaiseWindow(w2(window));
  return true;
}

// Does not wait: a valid window gets true at once, without a call to SDL2.
bool SDL_SyncWindow(SDL_Window* window) {
  if (!window) return SDL_SetError("Invalid window");
  return true;
}

float SDL_GetWindowPixelDensity(SDL_Window* window) {
  if (!window) return 0.0f;
  int w = 0, h = 0, pw = 0, ph = 0;
  sdl2::SDL_GetWindowSize(w2(window), &w, &h);
  sdl2::SDL_GetWindowSizeInPixels(w2(window), &pw, &ph);
  // Only the widths count: a window 800 wide backed by 1600 pixels gives 2. A width of zero gives
  // 1 and avoids the division.
  return w > 0 ? static_cast<float>(pw) / static_cast<float>(w) : 1.0f;
}

float SDL_GetWindowDisplayScale(SDL_Window* window) {
  if (!window) return 0.0f;
  // SDL2 knows no content scale: the pixel density stands for it.
  return SDL_GetWindowPixelDensity(window);
}

}  // namespace vesk::sdl3
