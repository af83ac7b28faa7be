#pragma once
#include <SDL3/SDL_stdinc.h>

namespace vesk::sdl3 {

// A group of named values, as SDL3 hands options to its calls; 0 is none.
using SDL_PropertiesID = Uint32;

SDL_PropertiesID SDL_CreateProperties(void);
void SDL_DestroyProperties(SDL_PropertiesID props);
// Each setter replaces the name's value, whatever its type was; false for
// a group that does not exist.
bool SDL_SetPointerProperty(SDL_PropertiesID props, const char* name, void* value);
bool SDL_SetBooleanProperty(SDL_PropertiesID props, const char* name, bool value);
bool SDL_SetNumberProperty(SDL_PropertiesID props, const char* name, Sint64 value);
// Each getter gives the default for a missing name or one of another type.
void* SDL_GetPointerProperty(SDL_PropertiesID props, const char* name, void* default_value);
bool SDL_GetBooleanProperty(SDL_PropertiesID props, const char* name, bool default_value);
Sint64 SDL_GetNumberProperty(SDL_PropertiesID props, const char* name, Sint64 default_value);

}  // namespace vesk::sdl3
