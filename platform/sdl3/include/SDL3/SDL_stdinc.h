// SDL3-shaped layer over SDL2: basic types and memory.
//
// Every declaration of the layer lives in namespace vesk::sdl3 under SDL3's
// own names. Code of the program sees them in the global namespace, as with
// real SDL3. The layer's own sources (built with VESK_SDL3_LAYER) see SDL2's
// global names beside them and reach SDL2 with a leading "::".
#pragma once

#include <cstdarg>
#include <cstddef>
#include <cstdint>

namespace vesk::sdl3 {

using Uint8 = std::uint8_t;
using Sint8 = std::int8_t;
using Uint16 = std::uint16_t;
using Sint16 = std::int16_t;
using Uint32 = std::uint32_t;
using Sint32 = std::int32_t;
using Uint64 = std::uint64_t;
using Sint64 = std::int64_t;

using SDL_FunctionPointer = void (*)(void);

void* SDL_malloc(std::size_t size);
void* SDL_calloc(std::size_t count, std::size_t size);
void SDL_free(void* mem);
char* SDL_strdup(const char* text);

// Compares two texts without regard to ASCII case, as strcmp orders them.
int SDL_strcasecmp(const char* a, const char* b);

// The first place of needle in haystack, ignoring ASCII case, or null.
char* SDL_strcasestr(const char* haystack, const char* needle);

// Reads an environment variable of the process.
const char* SDL_getenv(const char* name);

}  // namespace vesk::sdl3

#ifndef VESK_SDL3_LAYER
using namespace vesk::sdl3;
#define SDLCALL
#define SDL_PRINTF_FORMAT_STRING
#define SDL_NS_PER_SECOND 1000000000ull
#define SDL_NS_PER_MS 1000000ull
#define SDL_NS_PER_US 1000ull
#define SDL_MS_TO_NS(ms) (((Uint64)(ms)) * SDL_NS_PER_MS)
#define SDL_NS_TO_MS(ns) ((ns) / SDL_NS_PER_MS)
#endif
