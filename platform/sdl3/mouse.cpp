/*
 * Maps SDL3's mouse and cursor calls onto SDL2, which knows one mouse, whole-pixel positions and a
 * single relative mode for the program. Relative mode per window is rebuilt here from a shared set
 * of the windows that asked for it.
 */
#include <set>

#include "platform/sdl3/sdl2.h"

namespace vesk::sdl3 {

// Lists the one system mouse, followed by a zero that ends the list. The array comes from SDL's
// allocator and belongs to the caller, who frees it with SDL_free. When memory runs out, count is
// left untouched.
SDL_MouseID* SDL_GetMice(int* count) {
  auto* mice = static_cast<SDL_MouseID*>(sdl2::SDL_malloc(2 * sizeof(SDL_MouseID)));
  if (!mice) return nullptr;
  mice[0] = kSystemMouseId;
  mice[1] = 0;
  if (count) *count = 1;
  return mice;
}

const char* SDL_GetMouseNameForID(SDL_MouseID instance_id) {
  if (instance_id == kSystemMouseId) return "System mouse";
  sdl2::SDL_SetError("Mouse %u is not connected", static_cast<unsigned>(instance_id));
  return nullptr;
}

SDL_MouseButtonFlags SDL_GetMouseState(float* x, float* y) {
  int ix = 0, iy = 0;
  const Uint32 buttons = sdl2::SDL_GetMouseState(&ix, &iy);
  if (x) *x = static_cast<float>(ix);
  if (y) *y = static_cast<float>(iy);
  return buttons;
}

namespace {

::SDL_SystemCursor cursorToSdl2(SDL_SystemCursor id) {
  switch (id) {
    case SDL_SYSTEM_CURSOR_DEFAULT:
      return ::SDL_SYSTEM_CURSOR_ARROW;
    case SDL_SYSTEM_CURSOR_TEXT:
      return ::SDL_SYSTEM_CURSOR_IBEAM;
    case SDL_SYSTEM_CURSOR_WAIT:
      return ::SDL_SYSTEM_CURSOR_WAIT;
    case SDL_SYSTEM_CURSOR_CROSSHAIR:
      return ::SDL_SYSTEM_CURSOR_CROSSHAIR;
    case SDL_SYSTEM_CURSOR_PROGRESS:
      return ::SDL_SYSTEM_CURSOR_WAITARROW;
    // SDL2 has only double-headed resize arrows, so a single corner or edge shares the arrow of
    // its axis.
    case SDL_SYSTEM_CURSOR_NWSE_RESIZE:
    case SDL_SYSTEM_CURSOR_NW_RESIZE:
    case SDL_SYSTEM_CURSOR_SE_RESIZE:
      return ::SDL_SYSTEM_CURSOR_SIZENWSE;
    case SDL_SYSTEM_CURSOR_NESW_RESIZE:
    case SDL_SYSTEM_CURSOR_NE_RESIZE:
    case SDL_SYSTEM_CURSOR_SW_RESIZE:
      return ::SDL_SYSTEM_CURSOR_SIZENESW;
    case SDL_SYSTEM_CURSOR_EW_RESIZE:
    case SDL_SYSTEM_CURSOR_E_RESIZE:
    case SDL_SYSTEM_CURSOR_W_RESIZE:
      return ::SDL_SYSTEM_CURSOR_SIZEWE;
    case SDL_SYSTEM_CURSOR_NS_RESIZE:
    case SDL_SYSTEM_CURSOR_N_RESIZE:
    case SDL_SYSTEM_CURSOR_S_RESIZE:
      return ::SDL_SYSTEM_CURSOR_SIZENS;
    case SDL_SYSTEM_CURSOR_MOVE:
      return ::SDL_SYSTEM_CURSOR_SIZEALL;
    case SDL_SYSTEM_CURSOR_NOT_ALLOWED:
      return ::SDL_SYSTEM_CURSOR_NO;
    case SDL_SYSTEM_CURSOR_POINTER:
      return ::SDL_SYSTEM_CURSOR_HAND;
    // Not a shape but the number of them; it falls through to the arrow below.
    case SDL_SYSTEM_CURSOR_COUNT:
      break;
  }
  return ::SDL_SYSTEM_CURSOR_ARROW;
}

std::set<SDL_Window*>& relativeWindows() {
  static std::set<SDL_Window*> windows;
  return windows;
}

}  // namespace

SDL_Cursor* SDL_CreateSystemCursor(SDL_SystemCursor id) {
  if (id < 0 || id >= SDL_SYSTEM_CURSOR_COUNT) {
    SDL_SetError("Parameter 'id' is invalid");
    return nullptr;
  }
  return reinterpret_cast<SDL_Cursor*>(sdl2::SDL_CreateSystemCursor(cursorToSdl2(id)));
}

bool SDL_SetCursor(SDL_Cursor* cursor) {
  sdl2::SDL_SetCursor(reinterpret_cast<::SDL_Cursor*>(cursor));
  return true;
}

void SDL_DestroyCursor(SDL_Cursor* cursor) {
  sdl2::SDL_FreeCursor(reinterpret_cast<::SDL_Cursor*>(cursor));
}

// SDL2 answers with the cursor's state, 0 or 1, or with a negative number on failure, so hiding
// succeeds with 0.
bool SDL_ShowCursor(void) { return sdl2::SDL_ShowCursor(SDL_ENABLE) >= 0; }
bool SDL_HideCursor(void) { return sdl2::SDL_ShowCursor(SDL_DISABLE) >= 0; }
bool SDL_CursorVisible(void) { return sdl2::SDL_ShowCursor(SDL_QUERY) == SDL_ENABLE; }

bool SDL_SetWindowRelativeMouseMode(SDL_Window* window, bool enabled) {
  if (!window) return SDL_SetError("Invalid window");
  auto& windows = relativeWindows();
  const bool before = !windows.empty();
  // The change is tried on a copy, so the set still matches SDL2's mode if the switch fails.
  std::set<SDL_Window*> after = windows;
  if (enabled) {
    after.insert(window);
  } else {
    after.erase(window);
  }
  // SDL2 is called only when the set turns from empty to filled or back. With windows A and B: A
  // on switches the mode on, B on and A off change nothing, and B off switches it off.
  if (!after.empty() != before &&
      sdl2::SDL_SetRelativeMouseMode(after.empty() ? ::SDL_FALSE : ::SDL_TRUE) != 0)
    return false;
  windows = std::move(after);
  return true;
}

bool SDL_GetWindowRelativeMouseMode(SDL_Window* window) {
  return relativeWindows().count(window) > 0;
}

}  // namespace vesk::sdl3
