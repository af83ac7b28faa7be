// Text for the overlay, translated into the active language: the debug font
// for pure ASCII, TrueType fonts of the language for everything else, both
// on one character grid (8 x 11 pixels a cell at scale 1, a margin of 6).
// The renderer's overlay knows no language; its text members live here.
#include <SDL3/SDL.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

#include "lang/language.h"
#include "lang/line_break.h"
#include "render/text/bidi.h"
#include "render/gl.h"
#include "render/overlay.h"
#include "render/text/ttf_text.h"
#include "render/text/utf8.h"

namespace vesk {
namespace {

std::string codePointText(uint32_t cp) {
  std::string s;
  render::utf8Append(s, cp);
  return s;
}

// Draws a run of code points from pen x on a baseline, blending coverage
// in `color` over the picture.
void drawRun(std::vector<std::uint8_t>& px, int W, int H, const std::string& run, float penX, int baseline,
             float size, const render::TtfText& font, const std::uint8_t (&color)[3]) {
  for (size_t pos = 0; pos < run.size();) {
    // Each code point may come from a different font of the chain, so the scale is worked out anew
    // from that font's units per em.
    const auto [f, glyph] = font.pick(render::utf8Next(run, pos));
    const float perUnit = size / static_cast<float>(f->unitsPerEm);
    const render::TtfFont::Bitmap& bm = f->glyph(glyph, perUnit);
    const int left = static_cast<int>(std::floor(penX)) + bm.left;
    for (int row = 0; row < bm.h; ++row)
      for (int col = 0; col < bm.w; ++col) {
        const std::uint8_t c = bm.pixels[static_cast<size_t>(row) * bm.w + col];
        const int x = left + col, y = baseline + bm.top + row;
        // Pixels outside the picture are skipped, so a glyph may overhang its edges.
        if (c == 0 || x < 0 || y < 0 || x >= W || y >= H) continue;
        std::uint8_t* p = &px[(static_cast<size_t>(y) * W + x) * 4];
        const float a = c / 255.0f;
        for (int k = 0; k < 3; ++k)
          p[k] = static_cast<std::uint8_t>(std::clamp(p[k] * (1 - a) + color[k] * a + 0.5f, 0.0f, 255.0f));
        // Alpha takes the larger of the existing value and the coverage, so strokes become opaque
        // without thinning the background.
        p[3] = std::max(p[3], static_cast<std::uint8_t>(a * 255));
      }
    // The pen keeps its fraction and is rounded down only for placing a bitmap, so rounding errors
    // do not add up along the run.
    penX += static_cast<float>(f->advance(glyph)) * perUnit;
  }
}

bool usable(const render::TtfText* font) { return font && !font->fonts.empty(); }

// A side of the text box, or 0 when it is not positive or passes the int
// range (the box then stays hidden).
int boxSide(double pixels) {
  // A NaN fails both comparisons and gives 0 too.
  return pixels > 0 && pixels <= static_cast<double>(std::numeric_limits<int>::max()) ? static_cast<int>(pixels) : 0;
}

}  // namespace

void Overlay::setText(const std::vector<std::string>& given, int wantScale) {
  const int s = std::max(1, wantScale);
  // The untranslated lines are compared, so the generation must match as well, or a language
  // change would leave the old picture. A width of 0 marks a failed or hidden box and forces
  // another attempt.
  if (given == lines && s == scale && width != 0 && langGen == lang::gen()) return;
  lines = given;
  langGen = lang::gen();
  scale = s;
  // The debug-font picture is made at scale 1; setTextTtf sets this to true because it draws at
  // full size.
  unscaled = false;

  std::vector<std::string> shown = given;
  if (translate && lang::on())
    for (std::string& line : shown) line = lang::tr(line);

  // A single non-ASCII line with a usable font moves the whole box to TrueType. fontFor may give
  // null for Latin-1 text, hence the second request to anyFont; when neither has a font, the debug
  // font draws everything.
  for (const std::string& line : shown) {
    if (lang::plain(line)) continue;
    const render::TtfText* font = lang::fontFor(line);
    if (!usable(font)) font = lang::anyFont();
    if (usable(font)) {
      setTextTtf(shown, *font);
      return;
    }
  }

  size_t longest = 0;
  // Bytes equal characters in ASCII; a non-ASCII line that found no font merely makes the box
  // wider.
  for (const std::string& line : shown) longest = std::max(longest, line.size());
  const int w = boxSide(boxWidth(static_cast<double>(longest)));
  const int h = boxSide(boxHeight(static_cast<double>(shown.size())));
  SDL_Surface* surface = w && h ? SDL_CreateSurface(w, h, SDL_PIXELFORMAT_RGBA32) : nullptr;
  SDL_Renderer* renderer = surface ? SDL_CreateSoftwareRenderer(surface) : nullptr;
  if (!renderer) {
    SDL_DestroySurface(surface);
    width = 0;
    return;
  }
  SDL_SetRenderDrawColor(renderer, 0, 0, 0, backAlpha);
  SDL_RenderClear(renderer);
  SDL_SetRenderDrawColor(renderer, color[0], color[1], color[2], 255);
  for (size_t i = 0; i < shown.size(); ++i)
    SDL_RenderDebugText(renderer, kMargin, static_cast<float>(kMargin + kLineH * i), shown[i].c_str());
  // Drawing commands are queued, and presenting carries them out on the surface before its pixels
  // are read below.
  SDL_RenderPresent(renderer);
  SDL_DestroyRenderer(renderer);

  std::vector<std::uint8_t> rgba(static_cast<size_t>(w) * h * 4);
  // Surface rows may be padded to the pitch, while the upload buffer is tightly packed, so rows
  // are copied one by one.
  for (int y = 0; y < h; ++y)
    std::memcpy(&rgba[static_cast<size_t>(y) * w * 4], static_cast<const std::uint8_t*>(surface->pixels) + y * surface->pitch,
                static_cast<size_t>(w) * 4);
  SDL_DestroySurface(surface);
  upload(rgba, w, h, GL_NEAREST);
}

void Overlay::setTextTtf(const std::vector<std::string>& given, const render::TtfText& font) {
  unscaled = true;
  const int s = scale;
  const float cell = 8.0f * s;
  const float size = lang::pxForCap(6.0f * s, &font);

  int cols = 0;
  for (const std::string& line : given) {
    cols = std::max(cols, lang::columns(line));
    // Right-to-left lines are drawn as a run, off the grid, so their measured width counts too,
    // rounded up: 50 pixels in cells of 16 take 4 columns.
    if (render::hasRtl(line))
      cols = std::max(cols, static_cast<int>(std::ceil(font.width(line, size) / cell)));
  }
  const int W = boxSide(boxWidth(cols) * s);
  const int H = boxSide(boxHeight(static_cast<double>(given.size())) * s);
  if (W == 0 || H == 0) {
    width = 0;
    return;
  }

  std::vector<std::uint8_t> rgba(static_cast<size_t>(W) * H * 4, 0);
  // Only alpha is filled in; the colour bytes stay 0, which makes the background black.
  for (size_t i = 3; i < rgba.size(); i += 4) rgba[i] = backAlpha;

  for (size_t i = 0; i < given.size(); ++i) {
    const std::string& line = given[i];
    // Margin, 11 pixels a line and 7 down to the baseline: at scale 2 the second line sits at 12 +
    // 22 + 14 = 48.
    const int baseline = static_cast<int>(std::lround(6.0 * s + 11.0 * s * static_cast<double>(i) + 7.0 * s));
    if (render::hasRtl(line)) {
      // Starting at the right margin less the line's width aligns the run to the right.
      drawRun(rgba, W, H, render::visual(line), static_cast<float>(W) - 6.0f * s - font.width(line, size), baseline,
              size, font, color);
      continue;
    }
    int column = 0;
    for (size_t pos = 0; pos < line.size();) {
      const uint32_t cp = render::utf8Next(line, pos);
      const bool wide = render::isCjk(cp);
      std::string glyph = codePointText(cp);
      if (render::isRtlChar(cp)) glyph = render::visual(glyph);
      const float cellW = wide ? 2 * cell : cell;
      // Centres the glyph in its cell: at scale 2, a glyph 10 wide in column 3 starts at (16 - 10)
      // / 2 + 48 + 12 = 63. One wider than its cell overhangs both sides equally.
      const float x = (cellW - font.width(glyph, size)) / 2 + static_cast<float>(column) * cell + 6.0f * s;
      drawRun(rgba, W, H, glyph, x, baseline, size, font, color);
      // Must advance as lang::columns counts, since that count sized the box.
      column += wide ? 2 : 1;
    }
  }
  upload(rgba, W, H, GL_LINEAR);
}

}  // namespace vesk
