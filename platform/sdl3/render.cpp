/*
 * Draws through SDL2's renderer behind SDL3's interface, from making a software renderer to
 * presenting. The handles are SDL2's own pointers under another type, and SDL2's results become
 * bools. Debug text is drawn from a built-in bitmap font.
 */
#include "platform/sdl3/sdl2.h"

#include <vector>

#include "platform/sdl3/debug_font.h"

namespace vesk::sdl3 {
namespace {

::SDL_Renderer* r2(SDL_Renderer* r) { return reinterpret_cast<::SDL_Renderer*>(r); }

// The text passes through "%s" so that a percent sign in it isn't read as a format.
bool fromSdl2(int result) { return result == 0 ? true : SDL_SetError("%s", sdl2::SDL_GetError()); }

// Characters outside the font are shown as a question mark, which must itself lie within the
// font's range.
const std::array<std::uint8_t, 8>& glyphOf(unsigned char c) {
  if (c < kDebugFontFirst || c > kDebugFontLast) c = '?';
  return kDebugFont[c - kDebugFontFirst];
}

}  // namespace

SDL_Renderer* SDL_CreateSoftwareRenderer(SDL_Surface* surface) {
  if (!surface) {
    SDL_SetError("Parameter 'surface' is invalid");
    return nullptr;
  }
  ::SDL_Renderer* r = sdl2::SDL_CreateSoftwareRenderer(static_cast<::SDL_Surface*>(surface->reserved));
  if (!r) SDL_SetError("%s", sdl2::SDL_GetError());
  return reinterpret_cast<SDL_Renderer*>(r);
}

void SDL_DestroyRenderer(SDL_Renderer* renderer) {
  if (renderer) sdl2::SDL_DestroyRenderer(r2(renderer));
}

bool SDL_SetRenderDrawColor(SDL_Renderer* renderer, Uint8 r, Uint8 g, Uint8 b, Uint8 a) {
  return fromSdl2(sdl2::SDL_SetRenderDrawColor(r2(renderer), r, g, b, a));
}

bool SDL_RenderClear(SDL_Renderer* renderer) { return fromSdl2(sdl2::SDL_RenderClear(r2(renderer))); }

// The blend mode is passed on by a plain cast, which is right only while these values agree.
static_assert(SDL_BLENDMODE_NONE == ::SDL_BLENDMODE_NONE && SDL_BLENDMODE_BLEND == ::SDL_BLENDMODE_BLEND);

bool SDL_SetRenderDrawBlendMode(SDL_Renderer* renderer, SDL_BlendMode blendMode) {
  return fromSdl2(sdl2::SDL_SetRenderDrawBlendMode(r2(renderer), static_cast<::SDL_BlendMode>(blendMode)));
}

// A rectangle without width or height draws nothing (SDL2's renderer would
// fill one pixel); the position and size are taken in whole pixels.
bool SDL_RenderFillRect(SDL_Renderer* renderer, const SDL_FRect* rect) {
  if (!renderer) return SDL_SetError("Parameter 'renderer' is invalid");
  // No rectangle means the whole target.
  if (!rect) return fromSdl2(sdl2::SDL_RenderFillRectF(r2(renderer), nullptr));
  // Written as a negation so that NaN counts as empty too.
  if (!(rect->w > 0) || !(rect->h > 0)) return true;
  const ::SDL_FRect r{rect->x, rect->y, rect->w, rect->h};
  return fromSdl2(sdl2::SDL_RenderFillRectF(r2(renderer), &r));
}

// SDL2 has no text of its own: the glyphs' set pixels go out as points.
bool SDL_RenderDebugText(SDL_Renderer* renderer, float x, float y, const char* str) {
  if (!renderer || !str) return SDL_SetError("Parameter 'renderer' or 'str' is invalid");
  std::vector<::SDL_FPoint> points;
  constexpr int kCell = SDL_DEBUG_TEXT_FONT_CHARACTER_SIZE;
  for (int i = 0; str[i] != '\0'; ++i) {
    // Goes byte by byte, so a UTF-8 character of two bytes takes two cells. The cast keeps bytes
    // above 127 from turning negative where char is signed.
    const auto& glyph = glyphOf(static_cast<unsigned char>(str[i]));
    // The highest bit of a row is its leftmost pixel. With cells of 8, column 3 of the third
    // character lands at x + 2 * 8 + 3 = x + 19.
    for (int row = 0; row < kCell; ++row)
      for (int col = 0; col < kCell; ++col)
        if (glyph[row] & (0x80 >> col))
          points.push_back({x + static_cast<float>(i * kCell + col), y + static_cast<float>(row)});
  }
  // An empty string, or one without set pixels, counts as drawn.
  if (points.empty()) return true;
  return fromSdl2(sdl2::SDL_RenderDrawPointsF(r2(renderer), points.data(), static_cast<int>(points.size())));
}

bool SDL_RenderPresent(SDL_Renderer* renderer) {
  if (!renderer) return SDL_SetError("Parameter 'renderer' is invalid");
  // SDL2 returns nothing here, so only a null renderer can be reported.
  sdl2::SDL_RenderPresent(r2(renderer));
  return true;
}

}  // namespace vesk::sdl3
