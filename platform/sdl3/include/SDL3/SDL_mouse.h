#pragma once
#include <SDL3/SDL_stdinc.h>
#include <SDL3/SDL_video.h>

namespace vesk::sdl3 {

using SDL_MouseID = Uint32;
using SDL_MouseButtonFlags = Uint32;

// The pseudo mice of touch screens and pens, and SDL2's one system mouse,
// which the layer gives an id of its own (SDL2 calls it 0).
inline constexpr SDL_MouseID SDL_TOUCH_MOUSEID = static_cast<SDL_MouseID>(-1);
inline constexpr SDL_MouseID SDL_PEN_MOUSEID = static_cast<SDL_MouseID>(-2);
inline constexpr SDL_MouseID kSystemMouseId = 1;

enum SDL_MouseWheelDirection { SDL_MOUSEWHEEL_NORMAL, SDL_MOUSEWHEEL_FLIPPED };

inline constexpr Uint8 SDL_BUTTON_LEFT = 1;
inline constexpr Uint8 SDL_BUTTON_MIDDLE = 2;
inline constexpr Uint8 SDL_BUTTON_RIGHT = 3;
inline constexpr Uint8 SDL_BUTTON_X1 = 4;
inline constexpr Uint8 SDL_BUTTON_X2 = 5;
inline constexpr SDL_MouseButtonFlags SDL_BUTTON_MASK(int button) { return 1u << (button - 1); }
inline constexpr SDL_MouseButtonFlags SDL_BUTTON_LMASK = SDL_BUTTON_MASK(SDL_BUTTON_LEFT);
inline constexpr SDL_MouseButtonFlags SDL_BUTTON_MMASK = SDL_BUTTON_MASK(SDL_BUTTON_MIDDLE);
inline constexpr SDL_MouseButtonFlags SDL_BUTTON_RMASK = SDL_BUTTON_MASK(SDL_BUTTON_RIGHT);

struct SDL_Cursor;

enum SDL_SystemCursor {
  SDL_SYSTEM_CURSOR_DEFAULT,
  SDL_SYSTEM_CURSOR_TEXT,
  SDL_SYSTEM_CURSOR_WAIT,
  SDL_SYSTEM_CURSOR_CROSSHAIR,
  SDL_SYSTEM_CURSOR_PROGRESS,
  SDL_SYSTEM_CURSOR_NWSE_RESIZE,
  SDL_SYSTEM_CURSOR_NESW_RESIZE,
  SDL_SYSTEM_CURSOR_EW_RESIZE,
  SDL_SYSTEM_CURSOR_NS_RESIZE,
  SDL_SYSTEM_CURSOR_MOVE,
  SDL_SYSTEM_CURSOR_NOT_ALLOWED,
  SDL_SYSTEM_CURSOR_POINTER,
  SDL_SYSTEM_CURSOR_NW_RESIZE,
  SDL_SYSTEM_CURSOR_N_RESIZE,
  SDL_SYSTEM_CURSOR_NE_RESIZE,
  SDL_SYSTEM_CURSOR_E_RESIZE,
  SDL_SYSTEM_CURSOR_SE_RESIZE,
  SDL_SYSTEM_CURSOR_S_RESIZE,
  SDL_SYSTEM_CURSOR_SW_RESIZE,
  SDL_SYSTEM_CURSOR_W_RESIZE,
  SDL_SYSTEM_CURSOR_COUNT
};

SDL_Cursor* SDL_CreateSystemCursor(SDL_SystemCursor id);
bool SDL_SetCursor(SDL_Cursor* cursor);
void SDL_DestroyCursor(SDL_Cursor* cursor);
bool SDL_ShowCursor(void);
bool SDL_HideCursor(void);
bool SDL_CursorVisible(void);

// Relative mouse mode is one switch for the whole program in SDL2: the layer
// keeps which windows asked for it and holds it on while any of them does.
bool SDL_SetWindowRelativeMouseMode(SDL_Window* window, bool enabled);
bool SDL_GetWindowRelativeMouseMode(SDL_Window* window);

// The mice: SDL2 knows one, the system mouse. The list is freed with
// SDL_free; count may be null.
SDL_MouseID* SDL_GetMice(int* count);
// "System mouse" for its id, else null with an error.
const char* SDL_GetMouseNameForID(SDL_MouseID instance_id);

// Position within the focused window, in window coordinates.
SDL_MouseButtonFlags SDL_GetMouseState(float* x, float* y);

}  // namespace vesk::sdl3
