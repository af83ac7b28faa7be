// Software surfaces and the built-in debug text of the SDL3 layer.
#include <SDL3/SDL.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <set>
#include <string>

#include "platform/sdl3/debug_font.h"

namespace {

// Draws with the software renderer onto small surfaces in memory and compares the pixels one at a
// time, read by at() as four bytes in memory order. Drawing may be held back until it is presented
// or the renderer is destroyed, so the tests do one of these before they read. The surface has to
// outlive the renderer that draws on it. The font tests check the glyph table by itself first and
// then use it to work out which pixels a drawn text must light.
struct Rgba {
  std::uint8_t r, g, b, a;
  bool operator==(const Rgba&) const = default;
};

// Rows are stepped by pitch, not by w * 4, because a row may be padded. There is no bounds check,
// and the format must have four bytes a pixel.
Rgba at(const SDL_Surface* s, int x, int y) {
  const auto* p = static_cast<const std::uint8_t*>(s->pixels) + y * s->pitch + x * 4;
  return {p[0], p[1], p[2], p[3]};
}

TEST(Sdl3Surface, MadeZeroedInRgbaByteOrderAndRefusesNegativeSizes) {
  SDL_Surface* s = SDL_CreateSurface(5, 3, SDL_PIXELFORMAT_RGBA32);
  ASSERT_NE(s, nullptr) << SDL_GetError();
  EXPECT_EQ(s->w, 5);
  EXPECT_EQ(s->h, 3);
  // Five pixels of four bytes need 20 bytes; a larger pitch is allowed.
  EXPECT_GE(s->pitch, 20);
  EXPECT_EQ(s->format, SDL_PIXELFORMAT_RGBA32);
  EXPECT_EQ(at(s, 4, 2), (Rgba{0, 0, 0, 0}));
  SDL_Renderer* r = SDL_CreateSoftwareRenderer(s);
  ASSERT_NE(r, nullptr) << SDL_GetError();
  ASSERT_TRUE(SDL_SetRenderDrawColor(r, 1, 2, 3, 4));
  ASSERT_TRUE(SDL_RenderClear(r));
  ASSERT_TRUE(SDL_RenderPresent(r));
  for (int y = 0; y < 3; ++y)
    for (int x = 0; x < 5; ++x) EXPECT_EQ(at(s, x, y), (Rgba{1, 2, 3, 4})) << x << "," << y;
  SDL_DestroyRenderer(r);
  SDL_DestroySurface(s);

  EXPECT_EQ(SDL_CreateSurface(-1, 3, SDL_PIXELFORMAT_RGBA32), nullptr);
  EXPECT_STRNE(SDL_GetError(), "");
  EXPECT_EQ(SDL_CreateSoftwareRenderer(nullptr), nullptr);
  SDL_DestroySurface(nullptr);
}

TEST(Sdl3Surface, MadeFromPixelsDrawsIntoThemAndAWindowTakesItAsItsIcon) {
  std::uint8_t pixels[2 * 2 * 4] = {};
  // The pitch of 8 is two pixels of four bytes. ABGR8888 names the channels from the top byte of a
  // 32-bit value down, which on a little-endian machine puts R first in memory.
  SDL_Surface* s = SDL_CreateSurfaceFrom(2, 2, SDL_PIXELFORMAT_ABGR8888, pixels, 8);
  ASSERT_NE(s, nullptr) << SDL_GetError();
  EXPECT_EQ(s->pixels, pixels) << "not copied";
  EXPECT_EQ(s->pitch, 8);
  SDL_Renderer* r = SDL_CreateSoftwareRenderer(s);
  ASSERT_NE(r, nullptr) << SDL_GetError();
  ASSERT_TRUE(SDL_SetRenderDrawColor(r, 9, 8, 7, 255));
  ASSERT_TRUE(SDL_RenderClear(r));
  // Nothing is presented here, so the clear must have reached the pixels by the time the renderer
  // is gone.
  SDL_DestroyRenderer(r);
  // Bytes 12 to 15 are the pixel at (1, 1): one row of 8 bytes plus one pixel of 4.
  EXPECT_EQ((Rgba{pixels[12], pixels[13], pixels[14], pixels[15]}), (Rgba{9, 8, 7, 255})) << "R, G, B, A in memory";

  ASSERT_TRUE(SDL_Init(SDL_INIT_VIDEO)) << SDL_GetError();
  SDL_Window* window = SDL_CreateWindow("icon", 32, 32, SDL_WINDOW_HIDDEN);
  ASSERT_NE(window, nullptr) << SDL_GetError();
  EXPECT_TRUE(SDL_SetWindowIcon(window, s));
  EXPECT_FALSE(SDL_SetWindowIcon(window, nullptr));
  EXPECT_FALSE(SDL_SetWindowIcon(nullptr, s));
  SDL_DestroyWindow(window);
  SDL_Quit();
  // The array stays the test's own: destroying a surface made from given pixels does not free
  // them, which is why it can be passed again below.
  SDL_DestroySurface(s);
  EXPECT_EQ(SDL_CreateSurfaceFrom(2, -1, SDL_PIXELFORMAT_ABGR8888, pixels, 8), nullptr);
}

// Each printable character has a glyph of its own that stays inside its
// cell's columns 1 to 5; only the space is blank.
TEST(Sdl3DebugFont, EveryPrintableGlyphIsItsOwnAndStaysInItsColumns) {
  std::set<std::array<std::uint8_t, 8>> seen;
  for (int c = vesk::sdl3::kDebugFontFirst; c <= vesk::sdl3::kDebugFontLast; ++c) {
    const auto& g = vesk::sdl3::kDebugFont[c - vesk::sdl3::kDebugFontFirst];
    int lit = 0;
    for (std::uint8_t row : g) {
      // Bit 7 is column 0, so 0x7C (0111 1100) covers columns 1 to 5 and any other bit would leave
      // the glyph's margin.
      EXPECT_EQ(row & ~0x7C, 0) << "character " << char(c);
      lit += __builtin_popcount(row);
    }
    EXPECT_EQ(lit == 0, c == ' ') << "character " << char(c);
    // insert() reports false for a glyph already in the set, which catches a row block copied to
    // two characters.
    EXPECT_TRUE(seen.insert(g).second) << "character " << char(c) << " repeats another glyph";
  }
}

// Text lands glyph by glyph, 8 pixels a character, in the draw colour over
// what was there; bytes without a glyph show '?'; what passes the surface's
// edge is cut off.
TEST(Sdl3DebugFont, TextIsDrawnCellByCellInTheDrawColour) {
  struct Case {
    std::string text;
    std::string shown;  // the characters whose glyphs must appear
  };
  // A control byte and a lone UTF-8 lead byte become one '?' apiece, so text and shown have the
  // same length and cell positions can be worked out from either.
  const Case cases[] = {{"Hi!", "Hi!"}, {"a\x01\xC3", "a??"}, {"gjy_", "gjy_"}};
  for (const Case& c : cases) {
    // The text starts at (3, 2), which leaves 2 columns on the right and 2 rows below: "Hi!" gives
    // a surface 29 wide. This margin shows any pixel drawn outside the cells.
    const int w = 8 * int(c.text.size()) + 5, h = 12;
    SDL_Surface* s = SDL_CreateSurface(w, h, SDL_PIXELFORMAT_RGBA32);
    ASSERT_NE(s, nullptr);
    SDL_Renderer* r = SDL_CreateSoftwareRenderer(s);
    ASSERT_NE(r, nullptr);
    // The background's alpha of 170 differs from the text's 255, so a cell filled behind its glyph
    // would be noticed.
    SDL_SetRenderDrawColor(r, 0, 0, 0, 170);
    SDL_RenderClear(r);
    SDL_SetRenderDrawColor(r, 235, 235, 220, 255);
    ASSERT_TRUE(SDL_RenderDebugText(r, 3, 2, c.text.c_str()));
    SDL_RenderPresent(r);
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) {
        bool lit = false;
        const int cx = x - 3, cy = y - 2;
        if (cx >= 0 && cy >= 0 && cy < 8 && cx < 8 * int(c.shown.size())) {
          // cx / 8 picks the character and cx % 8 the column, with 0x80 as the leftmost. At x 12
          // and y 2, cx is 9: character 1, column 1, mask 0x40 in row 0. Subtracting ' ' relies on
          // the table starting at the space.
          const auto& g = vesk::sdl3::kDebugFont[c.shown[cx / 8] - ' '];
          lit = g[cy] & (0x80 >> (cx % 8));
        }
        EXPECT_EQ(at(s, x, y), (lit ? Rgba{235, 235, 220, 255} : Rgba{0, 0, 0, 170}))
            << c.text << " at " << x << "," << y;
      }
    // Past the right and bottom edges: clipped, no fault.
    EXPECT_TRUE(SDL_RenderDebugText(r, float(w - 4), float(h - 3), "WW"));
    EXPECT_TRUE(SDL_RenderDebugText(r, -20, -20, "WW"));
    SDL_RenderPresent(r);
    SDL_DestroyRenderer(r);
    SDL_DestroySurface(s);
  }
}

// Fills replace what is under them, alpha included, while blending is off;
// with blending on they mix; an empty rectangle draws nothing (SDL2 would
// fill one pixel); a locked surface shows its pixels.
TEST(Sdl3Surface, FillsReplaceOrBlendAndEmptyRectanglesDrawNothing) {
  SDL_Surface* s = SDL_CreateSurface(6, 4, SDL_PIXELFORMAT_RGBA32);
  ASSERT_NE(s, nullptr);
  SDL_Renderer* r = SDL_CreateSoftwareRenderer(s);
  ASSERT_NE(r, nullptr);
  ASSERT_TRUE(SDL_SetRenderDrawBlendMode(r, SDL_BLENDMODE_NONE));
  SDL_SetRenderDrawColor(r, 200, 100, 50, 255);
  SDL_RenderClear(r);
  const SDL_FRect inner{1, 1, 3, 2};
  SDL_SetRenderDrawColor(r, 6, 6, 8, 40);
  ASSERT_TRUE(SDL_RenderFillRect(r, &inner));
  // One rectangle has no width, the other no height. Either of them drawing even one pixel would
  // leave {1, 1, 1, 1} where the loop below expects the background.
  const SDL_FRect empty{5, 0, 0, 4}, flat{0, 3, 6, 0};
  SDL_SetRenderDrawColor(r, 1, 1, 1, 1);
  ASSERT_TRUE(SDL_RenderFillRect(r, &empty));
  ASSERT_TRUE(SDL_RenderFillRect(r, &flat));
  SDL_RenderPresent(r);
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 6; ++x) {
      // The rectangle {1, 1, 3, 2} covers x 1 to 3 and y 1 to 2; its far edges are not part of it.
      const bool in = x >= 1 && x < 4 && y >= 1 && y < 3;
      EXPECT_EQ(at(s, x, y), (in ? Rgba{6, 6, 8, 40} : Rgba{200, 100, 50, 255})) << x << "," << y;
    }
  ASSERT_TRUE(SDL_SetRenderDrawBlendMode(r, SDL_BLENDMODE_BLEND));
  SDL_SetRenderDrawColor(r, 0, 0, 0, 128);
  const SDL_FRect corner{0, 0, 1, 1};
  ASSERT_TRUE(SDL_RenderFillRect(r, &corner));
  SDL_RenderPresent(r);
  // Black at alpha 128 over 200 gives about 100. The loose bounds leave the exact rounding to the
  // renderer.
  EXPECT_LT(at(s, 0, 0).r, 200) << "blended towards black";
  EXPECT_GT(at(s, 0, 0).r, 0);
  EXPECT_FALSE(SDL_RenderFillRect(nullptr, &corner));
  SDL_DestroyRenderer(r);

  ASSERT_TRUE(SDL_LockSurface(s));
  // Byte 20 is the red of pixel (5, 0), which neither the inner nor the corner fill touched.
  EXPECT_EQ(static_cast<const std::uint8_t*>(s->pixels)[4 * 5], 200);
  SDL_UnlockSurface(s);
  EXPECT_FALSE(SDL_LockSurface(nullptr));
  SDL_DestroySurface(s);
}

}  // namespace
