// Score text: a line in the look of the game's score digits for the extra
// modes' HUDs. ASCII is drawn from a bitmap font made once from the game's
// data (the arcade program's 8 x 8 text tiles, or with a switch the PC
// edition's font sprites), anything else with the language's TrueType
// fonts; both under a dark drop shadow and, while gGlyphOutline is set,
// inside a dark outline.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>

#include "game/hud/glyph_cover.h"
#include "game/hud/hud.h"
#include "game/runtime/runtime.h"
#include "lang/language.h"
#include "render/text/bidi.h"
#include "render/text/ttf_text.h"
#include "render/text/utf8.h"

namespace vesk::game {

// Draws one line of text into an RGBA picture in memory, or only measures it. Hud::scoreText sends
// a line with any non-ASCII byte to trueTypeText and the rest to bitmapText, whose glyphs come
// from gScoreFont, filled on first use by buildArcadeSet or buildPcSet. Both paths take align 0 as
// left, 1 as centre and 2 as right of x, and return the width in pixels. A pixel's alpha doubles
// as the mark that it is taken: outline and shadow fill only clear pixels, while the letters are
// drawn over what is there.
bool gGlyphOutline = false;

namespace {

// The text tiles: in the data ROM when it is there, else in the 2D tile
// memory; 32 bytes a character. Their 16 grey levels from colour words.
constexpr std::uint32_t kRomTiles = 0x2EF3870, kBoardTiles = 0x1080000;
// Eight rows of four bytes, with four bits for each pixel.
constexpr std::uint32_t kTileBytes = 32;
constexpr std::uint32_t kTileColours = 0x168A0;
// The PC font: the sprite of '!' and on.
constexpr int kPcFontFirst = 414;
// The space and other codes outside this range have no glyph and only advance the line.
constexpr int kFirstChar = 33, kLastChar = 126;

constexpr std::uint8_t kOutlineAlpha = 230, kShadowAlpha = 200;
constexpr int kGlyphCell = 8;
// The TrueType path: pixels of font size a scale step, the baseline's depth.
constexpr float kTtfSize = 10, kBaseline = 0.85f;

// Index 0 is the arcade set and 1 the PC set, each looked up by character code. An empty picture
// means that the character has no glyph.
struct ScoreFont {
  std::array<bool, 2> built = {};
  std::array<std::array<SeatImg, 128>, 2> glyphs;
};
ScoreFont gScoreFont;

// A 5-bit channel of the tiles' colours stretched from 64 of 255 up.
int stretched(int v) { return v < 8 ? 0 : ((v * 255 / 31) * 255 - 16320) / 191; }

// Without tile data or colours the set stays empty, and lines drawn from it are blank but keep
// their width.
void buildArcadeSet(port::Mem& mem, std::array<SeatImg, 128>& set) {
  const std::uint32_t base = mem.host(kRomTiles)     ? kRomTiles
                             : mem.host(kBoardTiles) ? kBoardTiles
                                                     : 0;
  if (!base || !mem.host(kTileColours)) return;
  std::array<std::uint8_t, 16> level{};
  for (std::uint32_t i = 0; i < 16; ++i) {
    const std::uint16_t c = mem.u16(kTileColours + 2 * i);
    // The brightest channel becomes the grey level, stretched for contrast: 8 gives 1, 20 gives
    // 133 and 31 gives 255.
    level[i] = static_cast<std::uint8_t>(
        std::max({stretched(c & 31), stretched((c >> 5) & 31), stretched((c >> 10) & 31)}));
  }
  for (int c = kFirstChar; c <= kLastChar; ++c) {
    std::vector<std::uint8_t> rgba(kGlyphCell * kGlyphCell * 4, 0);
    bool any = false;
    for (std::uint32_t row = 0; row < 8; ++row)
      for (std::uint32_t half = 0; half < 2; ++half) {
        // A row is two 16-bit words of four pixels, the highest four bits leftmost: 0x1200 holds
        // the pixels 1, 2, 0, 0.
        const std::uint16_t word =
            mem.u16(base + kTileBytes * std::uint32_t(c) + 4 * row + 2 * half);
        for (std::uint32_t k = 0; k < 4; ++k) {
          const unsigned n = (word >> (12 - 4 * k)) & 15;
          // Value 0 is the transparent background, whatever its colour word says.
          if (!n) continue;
          std::uint8_t* p = rgba.data() + (row * 8 + half * 4 + k) * 4;
          p[0] = p[1] = p[2] = level[n];
          p[3] = 255;
          any = true;
        }
      }
    if (any) set[std::size_t(c)] = {std::move(rgba), kGlyphCell, kGlyphCell};
  }
}

void buildPcSet(const assets::PcSprites& sprites, std::array<SeatImg, 128>& set) {
  for (int c = kFirstChar; c <= kLastChar; ++c) {
    // '!' is sprite 414, so 'A' (65) is 414 + 65 - 33 = 446.
    const int sprite = kPcFontFirst + c - kFirstChar;
    const int w = sprites.width(sprite);
    if (w != 0) set[std::size_t(c)] = {sprites.image(sprite), w, sprites.height(sprite)};
  }
}

bool pcFontSwitch() {
  // The environment is read once, at the first call; the variable counts as set even when its
  // value is empty.
  static const bool on = std::getenv("VESK_SURVIVAL_PC_FONT") != nullptr;
  return on;
}

// Sets the pixels of a block that are still transparent.
void fillClear(std::vector<std::uint8_t>& pic, int w, int h, int x0, int y0, int side,
               std::uint8_t alpha) {
  for (int y = std::max(y0, 0); y < std::min(y0 + side, h); ++y)
    for (int x = std::max(x0, 0); x < std::min(x0 + side, w); ++x) {
      std::uint8_t* p = pic.data() + (std::size_t(y) * std::size_t(w) + std::size_t(x)) * 4;
      if (p[3]) continue;
      p[0] = p[1] = p[2] = 0;
      p[3] = alpha;
    }
}

float bitmapText(std::vector<std::uint8_t>& pic, int w, int h, const std::string& text, float x,
                 float y, int scale, int align, const std::uint8_t* rgb, bool measureOnly,
                 bool pc) {
  const std::array<SeatImg, 128>& set = gScoreFont.glyphs[pc ? 1 : 0];
  // Arcade characters all take 8 pixels times the scale. PC glyphs take their own width plus one,
  // and characters without a glyph a full cell. Two PC glyphs 6 and 5 wide at scale 2 take 14 +
  // 12, less the trailing gap of 2, so 24.
  std::vector<int> offsets;
  offsets.reserve(text.size());
  int width = 0;
  for (char ch : text) {
    const SeatImg& g = set[static_cast<unsigned char>(ch)];
    offsets.push_back(width);
    width += pc && !g.rgba.empty() ? scale * (g.w + 1) : kGlyphCell * scale;
  }
  if (pc && width > 0) width -= scale;
  if (measureOnly) return static_cast<float>(width);

  const float left = align == 2   ? x - static_cast<float>(width)
                     : align == 1 ? x - static_cast<float>(width) / 2
                                  : x;
  const int x0 = static_cast<int>(std::lround(left)), y0 = static_cast<int>(std::lround(y));
  for (std::size_t k = 0; k < text.size(); ++k) {
    const SeatImg& g = set[static_cast<unsigned char>(text[k])];
    if (g.rgba.empty()) continue;
    // Soft edges of the sprites become on or off at half alpha.
    const auto counted = [&](int gx, int gy) {
      return g.rgba[(std::size_t(gy) * std::size_t(g.w) + std::size_t(gx)) * 4 + 3] >= 128;
    };
    const int gx0 = x0 + offsets[k];
    // The outline goes first, so it wins over the shadow where both fall on a clear pixel. Each
    // font pixel marks a block one picture pixel larger on every side, whatever the scale; at
    // scale 3 that is 5 x 5.
    for (int gy = 0; gy < g.h; ++gy)
      for (int gx = 0; gx < g.w; ++gx)
        if (gGlyphOutline && counted(gx, gy))
          fillClear(pic, w, h, gx0 + gx * scale - 1, y0 + gy * scale - 1, scale + 2, kOutlineAlpha);
    // The shadow lies one font pixel to the right and below.
    for (int gy = 0; gy < g.h; ++gy)
      for (int gx = 0; gx < g.w; ++gx)
        if (counted(gx, gy))
          fillClear(pic, w, h, gx0 + gx * scale + scale, y0 + gy * scale + scale, scale,
                    kShadowAlpha);
    for (int gy = 0; gy < g.h; ++gy)
      for (int gx = 0; gx < g.w; ++gx) {
        if (!counted(gx, gy)) continue;
        const std::uint8_t* t =
            g.rgba.data() + (std::size_t(gy) * std::size_t(g.w) + std::size_t(gx)) * 4;
        for (int yy = std::max(y0 + gy * scale, 0); yy < std::min(y0 + gy * scale + scale, h); ++yy)
          for (int xx = std::max(gx0 + gx * scale, 0); xx < std::min(gx0 + gx * scale + scale, w);
               ++xx) {
            std::uint8_t* p = pic.data() + (std::size_t(yy) * std::size_t(w) + std::size_t(xx)) * 4;
            // The glyph's grey shades the chosen colour: 200 at level 133 gives 104.
            for (int c = 0; c < 3; ++c) p[c] = static_cast<std::uint8_t>(rgb[c] * t[c] / 255);
            p[3] = 255;
          }
      }
  }
  textFitNote(text, static_cast<float>(x0), y, static_cast<float>(width),
              static_cast<float>(kGlyphCell * scale), w, h);
  return static_cast<float>(width);
}

float trueTypeText(std::vector<std::uint8_t>& pic, int w, int h, const std::string& given, float x,
                   float y, int scale, int align, const std::uint8_t* rgb, bool measureOnly) {
  // The font is chosen for the text as given, with any loaded font as a fallback. With no usable
  // font the width is 0 and nothing is drawn.
  const render::TtfText* font = lang::fontFor(given);
  if (!font) font = lang::anyFont();
  if (!font || font->fonts.empty() || !font->fonts[0] || font->fonts[0]->data.empty()) return 0;
  const float size = kTtfSize * static_cast<float>(scale);
  const float width = font->width(given, size);
  if (measureOnly) return width;
  if (align == 1) x -= width / 2;
  if (align == 2) x -= width;
  // Right-to-left text is put into visual order for drawing only; the width was measured on the
  // text as given.
  const std::string text = render::hasRtl(given) ? render::visual(given) : given;

  // The whole line's coverage is gathered first, because shadow and outline look at neighbouring
  // pixels before those are drawn.
  std::vector<float> cover(std::size_t(w) * std::size_t(h), 0.0f);
  // At scale 2 and y 40 the size is 20 and the baseline falls on row 57.
  const int baseline = static_cast<int>(std::lround(kBaseline * size + y));
  const CoverBox box = addTextCoverage(cover, w, h, *font, text, x, baseline, size);
  const int minX = box.x0, minY = box.y0, maxX = box.x1, maxY = box.y1;

  if (maxX >= 0) {
    const int o = gGlyphOutline ? 1 : 0;
    const auto at = [&](int px, int py) {
      return px < 0 || py < 0 || px >= w || py >= h
                 ? 0.0f
                 : cover[std::size_t(py) * std::size_t(w) + std::size_t(px)];
    };
    // The box is widened by the outline on all sides and by the shadow's offset to the right and
    // below, then cut to the picture.
    for (int py = std::max(0, minY - o); py <= std::min(h - 1, maxY + scale); ++py)
      for (int px = std::max(0, minX - o); px <= std::min(w - 1, maxX + scale); ++px) {
        std::uint8_t* p = pic.data() + (std::size_t(py) * std::size_t(w) + std::size_t(px)) * 4;
        const float a = at(px, py);
        if (a > 0) {
          // Over a drawn pixel the colour is mixed by coverage. On a clear one it is stored in
          // full and the coverage goes into alpha, so a half-covered edge gets alpha 127 and no
          // dark fringe.
          for (int k = 0; k < 3; ++k)
            p[k] = p[3] ? static_cast<std::uint8_t>(p[k] * (1 - a) + rgb[k] * a) : rgb[k];
          p[3] = static_cast<std::uint8_t>(std::max(255 * a, static_cast<float>(p[3])));
        } else if (!p[3]) {
          const float shadow = kShadowAlpha * at(px - scale, py - scale);
          float ring = 0;
          if (gGlyphOutline)
            for (int dy = -1; dy <= 1; ++dy)
              for (int dx = -1; dx <= 1; ++dx)
                if (dx || dy) ring = std::max(ring, at(px + dx, py + dy));
          // The stronger of shadow and outline is taken and not their sum, so alpha stays at 230
          // or below.
          const float m = std::max(shadow, kOutlineAlpha * ring);
          if (m >= 1) {
            p[0] = p[1] = p[2] = 0;
            p[3] = static_cast<std::uint8_t>(m);
          }
        }
      }
  }
  textFitNote(given, x, y, width, size, w, h);
  return width;
}

}  // namespace

float Hud::scoreText(const Runtime& rt, std::vector<std::uint8_t>& pic, int w, int h,
                     const std::string& text, float x, float y, int scale, int align,
                     const std::uint8_t* rgb, bool measureOnly) {
  // One non-ASCII byte moves the whole line to the TrueType path, so the two looks are never mixed
  // within a line.
  if (!std::all_of(text.begin(), text.end(),
                   [](char c) { return static_cast<unsigned char>(c) < 0x80; }))
    return trueTypeText(pic, w, h, text, x, y, scale, align, rgb, measureOnly);
  const bool pc = pcFontSwitch() && pcHudArt(rt) && !pcSprites.sprites.empty();
  // Each set is built once and shared by all Hud objects. Measuring triggers the build too, as
  // widths can depend on the glyphs.
  if (!gScoreFont.built[pc ? 1 : 0]) {
    gScoreFont.built[pc ? 1 : 0] = true;
    if (pc)
      buildPcSet(pcSprites, gScoreFont.glyphs[1]);
    else
      buildArcadeSet(rt.mem, gScoreFont.glyphs[0]);
  }
  return bitmapText(pic, w, h, text, x, y, scale, align, rgb, measureOnly, pc);
}

}  // namespace vesk::game
