#pragma once
#include <SDL3/SDL_stdinc.h>

namespace vesk::sdl3 {

// Set to "0" by the layer before SDL2 starts: Nintendo pads then report
// their buttons by place, as SDL3 always does.
inline constexpr const char* SDL_HINT_GAMECONTROLLER_USE_BUTTON_LABELS =
    "SDL_GAMECONTROLLER_USE_BUTTON_LABELS";
inline constexpr const char* SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS = "SDL_JOYSTICK_ALLOW_BACKGROUND_EVENTS";
inline constexpr const char* SDL_HINT_MOUSE_RELATIVE_SYSTEM_SCALE = "SDL_MOUSE_RELATIVE_SYSTEM_SCALE";
inline constexpr const char* SDL_HINT_OPENGL_ES_DRIVER = "SDL_OPENGL_ES_DRIVER";
// SDL2 spells this one the other way round (no activation when shown); the
// layer turns the value over.
inline constexpr const char* SDL_HINT_WINDOW_ACTIVATE_WHEN_SHOWN = "SDL_WINDOW_ACTIVATE_WHEN_SHOWN";

bool SDL_SetHint(const char* name, const char* value);
const char* SDL_GetHint(const char* name);
bool SDL_GetHintBoolean(const char* name, bool default_value);
bool SDL_ResetHint(const char* name);

}  // namespace vesk::sdl3
