#pragma once
#include <SDL3/SDL_stdinc.h>
#include <SDL3/SDL_video.h>

namespace vesk::sdl3 {

// One choice of a file dialog's type list: its name and its extensions
// separated by ';' ("*" for every file).
struct SDL_DialogFileFilter {
  const char* name;
  const char* pattern;
};

// Called once, on any thread: with the chosen paths (a null-ended list, empty
// when the player cancelled), or with null and SDL_GetError's text when the
// dialog could not be shown; filter is the chosen type's index or -1.
using SDL_DialogFileCallback = void (*)(void* userdata, const char* const* filelist, int filter);

// Both return at once. The desktop's dialog program (zenity, else kdialog)
// runs on a thread of its own, which calls the callback when it ends.
void SDL_ShowOpenFileDialog(SDL_DialogFileCallback callback, void* userdata, SDL_Window* window,
                            const SDL_DialogFileFilter* filters, int nfilters, const char* default_location,
                            bool allow_many);
void SDL_ShowOpenFolderDialog(SDL_DialogFileCallback callback, void* userdata, SDL_Window* window,
                              const char* default_location, bool allow_many);

}  // namespace vesk::sdl3
