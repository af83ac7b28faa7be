#pragma once
#include <SDL3/SDL_video.h>

namespace vesk::sdl3 {

using SDL_MessageBoxFlags = Uint32;
inline constexpr SDL_MessageBoxFlags SDL_MESSAGEBOX_ERROR = 0x00000010u;
inline constexpr SDL_MessageBoxFlags SDL_MESSAGEBOX_WARNING = 0x00000020u;
inline constexpr SDL_MessageBoxFlags SDL_MESSAGEBOX_INFORMATION = 0x00000040u;

using SDL_MessageBoxButtonFlags = Uint32;
inline constexpr SDL_MessageBoxButtonFlags SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT = 0x00000001u;
inline constexpr SDL_MessageBoxButtonFlags SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT = 0x00000002u;

struct SDL_MessageBoxButtonData {
  SDL_MessageBoxButtonFlags flags;
  int buttonID;
  const char* text;
};

struct SDL_MessageBoxColorScheme;

struct SDL_MessageBoxData {
  SDL_MessageBoxFlags flags;
  SDL_Window* window;
  const char* title;
  const char* message;
  int numbuttons;
  const SDL_MessageBoxButtonData* buttons;
  const SDL_MessageBoxColorScheme* colorScheme;  // null: the system's colours
};

// Shows the box and waits; false when it could not be shown, else the
// pressed button's id in buttonid (-1 when the box was closed).
bool SDL_ShowMessageBox(const SDL_MessageBoxData* messageboxdata, int* buttonid);

bool SDL_ShowSimpleMessageBox(SDL_MessageBoxFlags flags, const char* title, const char* message,
                              SDL_Window* window);

}  // namespace vesk::sdl3
