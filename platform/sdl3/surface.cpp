/*
 * Shows SDL2 surfaces to the program as SDL3 surfaces. wrap() pairs an SDL2 surface with a zeroed
 * SDL3 record, and locking, unlocking and destroying reach the SDL2 one through the record. Pixel
 * formats pass through unconverted, which the static assertions check for three of them.
 */
#include "platform/sdl3/sdl2.h"

namespace vesk::sdl3 {

static_assert(SDL_PIXELFORMAT_RGBA32 == ::SDL_PIXELFORMAT_RGBA32);
static_assert(SDL_PIXELFORMAT_ABGR8888 == ::SDL_PIXELFORMAT_ABGR8888);
static_assert(SDL_PIXELFORMAT_RGBA8888 == ::SDL_PIXELFORMAT_RGBA8888);

namespace {

// The SDL3-shaped record owns the SDL2 surface behind it (in `reserved`) and
// shows its pixels and pitch.
SDL_Surface* wrap(::SDL_Surface* s, SDL_PixelFormat format) {
  if (!s) {
    SDL_SetError("%s", sdl2::SDL_GetError());
    return nullptr;
  }
  auto* out = static_cast<SDL_Surface*>(SDL_calloc(1, sizeof(SDL_Surface)));
  if (!out) {
    // No record will own the SDL2 surface now, so it has to be freed here or it would leak.
    sdl2::SDL_FreeSurface(s);
    SDL_SetError("Out of memory");
    return nullptr;
  }
  out->format = format;
  out->w = s->w;
  out->h = s->h;
  out->pitch = s->pitch;
  out->pixels = s->pixels;
  out->refcount = 1;
  out->reserved = s;
  return out;
}

bool validSize(int width, int height) {
  if (width >= 0 && height >= 0) return true;
  SDL_SetError("Parameter 'width' or 'height' is invalid");
  return false;
}

}  // namespace

// SDL3 keeps SDL2's encoding of pixel formats.
SDL_Surface* SDL_CreateSurface(int width, int height, SDL_PixelFormat format) {
  if (!validSize(width, height)) return nullptr;
  return wrap(sdl2::SDL_CreateRGBSurfaceWithFormat(0, width, height, 0, format), format);
}

SDL_Surface* SDL_CreateSurfaceFrom(int width, int height, SDL_PixelFormat format, void* pixels, int pitch) {
  if (!validSize(width, height)) return nullptr;
  // SDL2 neither copies nor frees the caller's pixels, so they must outlive the surface.
  return wrap(sdl2::SDL_CreateRGBSurfaceWithFormatFrom(pixels, width, height, 0, pitch, format), format);
}

bool SDL_LockSurface(SDL_Surface* surface) {
  if (!surface) return SDL_SetError("Parameter 'surface' is invalid");
  auto* s2 = static_cast<::SDL_Surface*>(surface->reserved);
  if (sdl2::SDL_LockSurface(s2) != 0) return SDL_SetError("%s", sdl2::SDL_GetError());
  // Locking can move the pixels, as it does for SDL2's RLE surfaces, so the pointer copied in
  // wrap() is refreshed.
  surface->pixels = s2->pixels;
  return true;
}

void SDL_UnlockSurface(SDL_Surface* surface) {
  if (surface) sdl2::SDL_UnlockSurface(static_cast<::SDL_Surface*>(surface->reserved));
}

void SDL_DestroySurface(SDL_Surface* surface) {
  if (!surface) return;
  sdl2::SDL_FreeSurface(static_cast<::SDL_Surface*>(surface->reserved));
  SDL_free(surface);
}

}  // namespace vesk::sdl3
