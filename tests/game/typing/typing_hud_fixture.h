// A board whose data ROM holds a small text font for the typing HUD: every
// letter, digit and most punctuation have the same glyph (a top row and a
// left column of colour 15, a dot of colour 8 at the bottom right), '~'
// has none. Colour 15 is full bright, colour 8 a level of 89.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "game/typing/typing_hud.h"
#include "render/gl.h"
#include "tests/support/gl_context.h"
#include "tests/support/runtime_board.h"

namespace vesk::test {

inline constexpr std::uint32_t kFontTiles = 0x2EF3870, kFontColours = 0x168A0;
inline constexpr char kNoGlyph = '~';

// Colour index of the test glyph at (row, col).
inline int testGlyph(int row, int col) { return row == 0 || col == 0 ? 15 : (row == 7 && col == 7) ? 8 : 0; }

// Writes one glyph: 8 words, pixels 0-3 in the low half, most significant
// nibble first.
inline void putGlyph(port::Mem& mem, std::uint32_t base, int c, int (*pixel)(int, int)) {
  for (int r = 0; r < 8; ++r) {
    std::uint32_t lo = 0, hi = 0;
    for (int k = 0; k < 4; ++k) {
      lo |= std::uint32_t(pixel(r, k)) << (12 - 4 * k);
      hi |= std::uint32_t(pixel(r, 4 + k)) << (12 - 4 * k);
    }
    mem.set32(base + 32 * std::uint32_t(c) + 4 * std::uint32_t(r), lo | hi << 16);
  }
}

inline void putTestFont(port::Mem& mem, std::uint32_t base = kFontTiles) {
  mem.map(base & ~0xFFFu, 0x2000);
  for (int c = 33; c < 127; ++c)
    if (c != kNoGlyph) putGlyph(mem, base, c, testGlyph);
  putGlyph(mem, base, ' ', testGlyph);  // the space never counts as a glyph
  mem.set16(kFontColours + 2 * 15, 31);        // red 31: level 255
  mem.set16(kFontColours + 2 * 8, 16u << 5);   // green 16: level 89
}

struct Pixel {
  int r, g, b, a;
  bool operator==(const Pixel&) const = default;
};
inline std::ostream& operator<<(std::ostream& o, const Pixel& p) {
  return o << "(" << p.r << "," << p.g << "," << p.b << "," << p.a << ")";
}
inline Pixel pixelAt(const std::vector<std::uint8_t>& pic, int w, int x, int y) {
  const std::uint8_t* p = &pic[(std::size_t(y) * std::size_t(w) + std::size_t(x)) * 4];
  return {p[0], p[1], p[2], p[3]};
}

// A locked-on word, "lantern", at the arcade point (100, 20): its box shows
// in the locked colour, with no typing or attack window.
inline game::Typing::Label lockedWord() {
  game::Typing::Label l;
  l.text = "lantern";
  l.x = 100;
  l.y = 20;
  l.locked = true;
  l.windowLeft = l.attackLeft = -1;
  return l;
}

// A board with the test font loaded into the HUD's process-wide store.
struct TypingHudBoard : RuntimeBoard {
  explicit TypingHudBoard(bool load = true) {
    game::gFont = game::TypingFont{};
    game::TypingHud::shadow = false;
    putTestFont(mem);
    if (load) game::TypingHud::loadFont(rt);
  }
  ~TypingHudBoard() {
    game::gFont = game::TypingFont{};
    game::TypingHud::shadow = false;
  }
};

// The GL context of the suite with the functions loaded.
class TypingHudGl : public GlTest {
 protected:
  static void SetUpTestSuite() {
    GlTest::SetUpTestSuite();
    if (gl()) {
      EXPECT_EQ(gl::load(), nullptr);
    }
  }
  void TearDown() override { EXPECT_EQ(gl::GetError(), static_cast<GLenum>(GL_NO_ERROR)); }
};

}  // namespace vesk::test
