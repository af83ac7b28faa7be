#pragma once
#include <SDL3/SDL_stdinc.h>

// The version of the SDL headers the program is built with. Under the layer
// those are SDL2's, whose numbers the build passes in. The layer's own
// sources see SDL2's macros of the same names instead.
#ifndef VESK_SDL3_LAYER
#define SDL_MAJOR_VERSION VESK_SDL2_MAJOR
#define SDL_MINOR_VERSION VESK_SDL2_MINOR
#define SDL_MICRO_VERSION VESK_SDL2_MICRO

#define SDL_VERSIONNUM(major, minor, patch) ((major) * 1000000 + (minor) * 1000 + (patch))
#define SDL_VERSIONNUM_MAJOR(version) ((version) / 1000000)
#define SDL_VERSIONNUM_MINOR(version) (((version) / 1000) % 1000)
#define SDL_VERSIONNUM_MICRO(version) ((version) % 1000)
#define SDL_VERSION SDL_VERSIONNUM(SDL_MAJOR_VERSION, SDL_MINOR_VERSION, SDL_MICRO_VERSION)
#endif

namespace vesk::sdl3 {

// The version of the SDL library linked at run time, as SDL_VERSIONNUM.
int SDL_GetVersion(void);

}  // namespace vesk::sdl3
