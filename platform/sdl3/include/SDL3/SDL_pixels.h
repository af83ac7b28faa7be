#pragma once
#include <SDL3/SDL_stdinc.h>

namespace vesk::sdl3 {

using SDL_PixelFormat = Uint32;

inline constexpr SDL_PixelFormat SDL_PIXELFORMAT_UNKNOWN = 0;
inline constexpr SDL_PixelFormat SDL_PIXELFORMAT_RGBA8888 = 0x16462004u;
inline constexpr SDL_PixelFormat SDL_PIXELFORMAT_ABGR8888 = 0x16762004u;
// Bytes R, G, B, A in memory order, whatever the machine's byte order.
#if __BYTE_ORDER__ == __ORDER_BIG_ENDIAN__
inline constexpr SDL_PixelFormat SDL_PIXELFORMAT_RGBA32 = SDL_PIXELFORMAT_RGBA8888;
#else
inline constexpr SDL_PixelFormat SDL_PIXELFORMAT_RGBA32 = SDL_PIXELFORMAT_ABGR8888;
#endif

}  // namespace vesk::sdl3
