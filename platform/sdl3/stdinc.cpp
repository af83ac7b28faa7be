/*
 * Forwards SDL3's memory and string calls to SDL2, so blocks from either side share one allocator;
 * SDL_getenv asks the C library instead and so does not load SDL2.
 */
#include "platform/sdl3/sdl2.h"

#include <cstdlib>

namespace vesk::sdl3 {

void* SDL_malloc(std::size_t size) { return sdl2::SDL_malloc(size); }
void* SDL_calloc(std::size_t count, std::size_t size) { return sdl2::SDL_calloc(count, size); }
void SDL_free(void* mem) { sdl2::SDL_free(mem); }
char* SDL_strdup(const char* text) { return sdl2::SDL_strdup(text); }
int SDL_strcasecmp(const char* a, const char* b) { return sdl2::SDL_strcasecmp(a, b); }
char* SDL_strcasestr(const char* haystack, const char* needle) {
  return sdl2::SDL_strcasestr(haystack, needle);
}
const char* SDL_getenv(const char* name) { return std::getenv(name); }

}  // namespace vesk::sdl3
