#pragma once
#include <SDL3/SDL_blendmode.h>
#include <SDL3/SDL_rect.h>
#include <SDL3/SDL_stdinc.h>
#include <SDL3/SDL_surface.h>

namespace vesk::sdl3 {

struct SDL_Renderer;

// Width and height of one character of SDL_RenderDebugText, in pixels.
inline constexpr int SDL_DEBUG_TEXT_FONT_CHARACTER_SIZE = 8;

// A renderer that draws into a surface on the CPU.
SDL_Renderer* SDL_CreateSoftwareRenderer(SDL_Surface* surface);
void SDL_DestroyRenderer(SDL_Renderer* renderer);
bool SDL_SetRenderDrawColor(SDL_Renderer* renderer, Uint8 r, Uint8 g, Uint8 b, Uint8 a);
bool SDL_RenderClear(SDL_Renderer* renderer);
// How the draw colour meets the pixels under it (SDL_BLENDMODE_NONE, the
// start: it replaces them, alpha included).
bool SDL_SetRenderDrawBlendMode(SDL_Renderer* renderer, SDL_BlendMode blendMode);
// Fills the rectangle (the whole target when null) in the draw colour.
bool SDL_RenderFillRect(SDL_Renderer* renderer, const SDL_FRect* rect);
// Draws a text with the built-in 8 x 8 font in the draw colour, one cell a
// byte, its top-left corner at (x, y). Printable ASCII has its own glyphs;
// any other byte is shown as '?'.
bool SDL_RenderDebugText(SDL_Renderer* renderer, float x, float y, const char* str);
bool SDL_RenderPresent(SDL_Renderer* renderer);

}  // namespace vesk::sdl3
