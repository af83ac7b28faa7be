/*
 * Defines the SDL2 function objects with null addresses and fills them all in one pass, set off
 * through load() by the first call of one of them.
 */
#include <dlfcn.h>

#include <cstdio>
#include <cstdlib>

#include "platform/sdl3/sdl2.h"

namespace vesk::sdl2 {

#define VESK_SDL2_DEFINE(name) Function<decltype(&::name)> name{nullptr};
VESK_SDL2_FUNCTIONS(VESK_SDL2_DEFINE)
#undef VESK_SDL2_DEFINE
Function<int (*)(const char*, ...)> SDL_SetError{nullptr};

namespace {

// SDL2's library name, the same for every 2.x release.
constexpr const char* kLibrary = "libSDL2-2.0.so.0";

[[noreturn]] void fail(const char* what) {
  std::fprintf(stderr, "SDL2 could not be loaded: %s\n", what);
  std::_Exit(1);
}

template <class F>
void resolve(void* library, const char* name, F& address) {
  void* symbol = dlsym(library, name);
  if (!symbol) fail(dlerror());
  address = reinterpret_cast<F>(symbol);
}

bool open() {
  // The handle is never closed, so the resolved addresses stay valid until the program ends.
  void* library = dlopen(kLibrary, RTLD_NOW | RTLD_LOCAL);
  if (!library) fail(dlerror());
#define VESK_SDL2_RESOLVE(name) resolve(library, #name, name.address);
  VESK_SDL2_FUNCTIONS(VESK_SDL2_RESOLVE)
#undef VESK_SDL2_RESOLVE
  resolve(library, "SDL_SetError", SDL_SetError.address);
  return true;
}

}  // namespace

void load() {
  // The static's initialiser runs open() once even when threads race; the others wait here until
  // the addresses are set.
  static const bool loaded = open();
  (void)loaded;
}

}  // namespace vesk::sdl2
