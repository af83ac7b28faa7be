/*
 * Serves the SDL3 hint calls over SDL2, passing names and values straight through except for one
 * name. The activate-when-shown hint lives in SDL2's opposite hint, so its value is inverted on
 * the way in and again on the way out.
 */
#include <cstring>

#include "platform/sdl3/sdl2.h"

namespace vesk::sdl3 {

namespace {

bool activateWhenShown(const char* name) {
  return name && std::strcmp(name, SDL_HINT_WINDOW_ACTIVATE_WHEN_SHOWN) == 0;
}

// Null stays null, so an unset hint still reads as unset. A leading '0' or exactly "false" counts
// as off: "0" gives "1", while "1" and "False" give "0".
const char* turnedOver(const char* value) {
  if (!value) return nullptr;
  return value[0] == '0' || std::strcmp(value, "false") == 0 ? "1" : "0";
}

}  // namespace

bool SDL_SetHint(const char* name, const char* value) {
  if (activateWhenShown(name))
    return sdl2::SDL_SetHint(SDL_HINT_WINDOW_NO_ACTIVATION_WHEN_SHOWN, turnedOver(value)) == ::SDL_TRUE;
  return sdl2::SDL_SetHint(name, value) == ::SDL_TRUE;
}
const char* SDL_GetHint(const char* name) {
  if (activateWhenShown(name))
    return turnedOver(sdl2::SDL_GetHint(SDL_HINT_WINDOW_NO_ACTIVATION_WHEN_SHOWN));
  return sdl2::SDL_GetHint(name);
}
bool SDL_GetHintBoolean(const char* name, bool default_value) {
  // The default is inverted as well: true goes in as SDL_FALSE, and if it comes back unchanged the
  // comparison makes it true again.
  if (activateWhenShown(name))
    return sdl2::SDL_GetHintBoolean(SDL_HINT_WINDOW_NO_ACTIVATION_WHEN_SHOWN,
                                default_value ? ::SDL_FALSE : ::SDL_TRUE) == ::SDL_FALSE;
  return sdl2::SDL_GetHintBoolean(name, default_value ? ::SDL_TRUE : ::SDL_FALSE) == ::SDL_TRUE;
}
bool SDL_ResetHint(const char* name) {
  return sdl2::SDL_ResetHint(activateWhenShown(name) ? SDL_HINT_WINDOW_NO_ACTIVATION_WHEN_SHOWN
                                                 : name) == ::SDL_TRUE;
}

}  // namespace vesk::sdl3
