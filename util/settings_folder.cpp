#include "util/settings_folder.h"

#include <SDL3/SDL.h>

#include <filesystem>
#include <system_error>

namespace vesk::util {

std::string settingsFolder() {
  std::string folder;
  // An empty VESK_PREF_DIR would turn into "/", the root folder.
  if (const char* dir = SDL_getenv("VESK_PREF_DIR"); dir && *dir) {
    folder = std::string(dir) + "/";
  } else if (char* pref = SDL_GetPrefPath("vesk-rewrite", "vesk")) {
    folder = pref;
    SDL_free(pref);
  } else {
    folder = "./cache/";
  }
  std::error_code ec;
  std::filesystem::create_directories(folder, ec);
  return folder;
}

}  // namespace vesk::util
