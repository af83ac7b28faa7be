#pragma once
#include <SDL3/SDL_pixels.h>
#include <SDL3/SDL_stdinc.h>

namespace vesk::sdl3 {

using SDL_SurfaceFlags = Uint32;

// A picture in memory: h rows of `pitch` bytes at `pixels`, top row first.
struct SDL_Surface {
  SDL_SurfaceFlags flags;
  SDL_PixelFormat format;
  int w;
  int h;
  int pitch;
  void* pixels;
  int refcount;
  void* reserved;
};

// A new surface of the given size and format (its pixels zeroed), or null
// with the error set.
SDL_Surface* SDL_CreateSurface(int width, int height, SDL_PixelFormat format);
// A surface over the caller's pixels (not copied; they must outlive it), or
// null with the error set.
SDL_Surface* SDL_CreateSurfaceFrom(int width, int height, SDL_PixelFormat format, void* pixels, int pitch);
void SDL_DestroySurface(SDL_Surface* surface);
// Makes `pixels` safe to read and write directly until the unlock.
bool SDL_LockSurface(SDL_Surface* surface);
void SDL_UnlockSurface(SDL_Surface* surface);

}  // namespace vesk::sdl3
