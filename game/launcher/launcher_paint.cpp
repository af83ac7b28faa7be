/*
 * Paints into an RGBA byte array in memory, with positions in page units that px() scales and
 * rounds to pixels. Shapes end up in fillPixels, which overwrites, while smooth text goes through
 * blend, which mixes with what is already there; both clip to the picture, so the other methods
 * need no bounds checks. Drawing order therefore matters: backgrounds come first. Text is drawn
 * and measured either with the TrueType fonts or with SDL's debug font, and textW has to make the
 * same choice as text for layouts to fit.
 */
#include "game/launcher/launcher_paint.h"

#include <SDL3/SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>

#include "lang/language.h"
#include "lang/line_break.h"
#include "render/text/bidi.h"
#include "render/text/ttf_text.h"
#include "render/text/utf8.h"

namespace vesk::game {

// Negative sizes become 0. The picture is then empty, and the drawing methods return before they
// touch a pixel.
Painter::Painter(float s, int w, int h, const render::TtfText* f)
    : scale(s), width(std::max(0, w)), height(std::max(0, h)), font(f) {
  pixels.assign(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4, 0);
}

int Painter::px(float v) const { return static_cast<int>(std::lround(v * scale)); }

int Painter::thickness() const { return std::max(1, static_cast<int>(std::lround(scale))); }

// The end bounds are exclusive. Clipping comes before the test, so a rectangle that is outside or
// reversed leaves before an address is taken.
void Painter::fillPixels(int x0, int y0, int x1, int y1, std::uint32_t colour) {
  x0 = std::max(0, x0);
  y0 = std::max(0, y0);
  x1 = std::min(width, x1);
  y1 = std::min(height, y1);
  if (x0 >= x1 || y0 >= y1) return;
  const std::uint8_t r = (colour >> 16) & 0xFF, g = (colour >> 8) & 0xFF, b = colour & 0xFF;
  for (int y = y0; y < y1; ++y) {
    std::uint8_t* p = &pixels[(static_cast<std::size_t>(y) * width + x0) * 4];
    for (int x = x0; x < x1; ++x, p += 4) {
      p[0] = r;
      p[1] = g;
      p[2] = b;
      p[3] = 255;
    }
  }
}

// The coverage runs from 0 to 1 here; callers with byte values divide by 255 first. The 0.5 rounds
// to the nearest value: half of 255 over 0 gives 128.
void Painter::blend(int x, int y, float coverage, std::uint32_t colour) {
  if (x < 0 || y < 0 || x >= width || y >= height || coverage <= 0) return;
  const float a = std::min(1.0f, coverage);
  std::uint8_t* p = &pixels[(static_cast<std::size_t>(y) * width + x) * 4];
  const std::uint32_t channel[3] = {(colour >> 16) & 0xFF, (colour >> 8) & 0xFF, colour & 0xFF};
  for (int c = 0; c < 3; ++c)
    p[c] = static_cast<std::uint8_t>(a * static_cast<float>(channel[c]) + (1 - a) * p[c] + 0.5f);
  // The pixel becomes opaque even at a low coverage, so on an untouched pixel the colour is mixed
  // with black rather than left translucent.
  p[3] = 255;
}

void Painter::fill(float x, float y, float w, float h, std::uint32_t colour) {
  // Both edges are rounded on their own instead of rounding the width, so rectangles that share an
  // edge meet. At scale 1.5, one from 0 to 1 ends at pixel 2, where one from 1 to 2 begins.
  fillPixels(px(x), px(y), px(x + w), px(y + h), colour);
}

void Painter::frame(float x, float y, float w, float h, std::uint32_t colour) {
  const int x0 = px(x), y0 = px(y), x1 = px(x + w), y1 = px(y + h), t = thickness();
  fillPixels(x0, y0, x1, y0 + t, colour);
  fillPixels(x0, y1 - t, x1, y1, colour);
  fillPixels(x0, y0, x0 + t, y1, colour);
  fillPixels(x1 - t, y0, x1, y1, colour);
}

// The dark sides are painted last and so take the two corners they share with the light ones, top
// right and bottom left.
void Painter::edge(int x0, int y0, int x1, int y1, std::uint32_t light, std::uint32_t dark) {
  const int t = thickness();
  fillPixels(x0, y0, x1, y0 + t, light);
  fillPixels(x0, y0, x0 + t, y1, light);
  fillPixels(x0, y1 - t, x1, y1, dark);
  fillPixels(x1 - t, y0, x1, y1, dark);
}

void Painter::line(float x0, float y0, float x1, float y1, std::uint32_t colour) {
  const float length = std::hypot(x1 - x0, y1 - y0);
  // Squares are stamped about every half pixel, which leaves no gaps: 10 units at scale 1 make 20
  // steps. Short strokes still get 2 steps, so a stroke of no length leaves a dot and n is never 0
  // as a divisor.
  int n = static_cast<int>(length * scale * 2);
  if (n < 3) n = 2;
  const int r = thickness();
  for (int j = 0; j <= n; ++j) {
    const float f = static_cast<float>(j) / static_cast<float>(n);
    const int cx = px(x0 + (x1 - x0) * f), cy = px(y0 + (y1 - y0) * f);
    fillPixels(cx - r, cy - r, cx + r, cy + r, colour);
  }
}

void Painter::mark(int kind, float x, float y, float s, std::uint32_t colour) {
  switch (kind) {
    case 2:
      line(x, y + 0.55f * s, x + 0.35f * s, y + 0.9f * s, colour);
      line(x + 0.35f * s, y + 0.9f * s, x + 0.9f * s, y + 0.1f * s, colour);
      break;
    case 3:
      fill(x + 0.38f * s, y, 0.22f * s, 0.62f * s, colour);
      fill(x + 0.38f * s, y + 0.78f * s, 0.22f * s, 0.22f * s, colour);
      break;
    case 4:
      line(x + 0.1f * s, y + 0.1f * s, x + 0.9f * s, y + 0.9f * s, colour);
      line(x + 0.9f * s, y + 0.1f * s, x + 0.1f * s, y + 0.9f * s, colour);
      break;
    default:
      break;
  }
}

void Painter::text(const std::string& s, float x, float y, float size, std::uint32_t colour) {
  if (s.empty() || pixels.empty()) return;
  if (font && !font->fonts.empty()) textTtf(s, x, y, size, colour);
  else textDebug(s, x, y, size, colour);
}

void Painter::textTtf(const std::string& s, float x, float y, float size, std::uint32_t colour) {
  const float pixelSize = lang::pxForCap(size * scale, font);
  // Right-to-left text is put into display order first, because the loop below only moves the pen
  // to the right.
  const std::string shown = render::hasRtl(s) ? render::visual(s) : s;
  // The pen stays fractional and is floored for each glyph, so rounding errors do not add up along
  // the line.
  float penX = x * scale;
  const int baseline = px(y);
  std::size_t pos = 0;
  while (pos < shown.size()) {
    const std::uint32_t cp = render::utf8Next(shown, pos);
    // The font is picked per character, so one string can mix faces; k is worked out again because
    // each face has its own units per em.
    const auto [face, index] = font->pick(cp);
    const float k = pixelSize / static_cast<float>(std::max(1, face->unitsPerEm));
    const render::TtfFont::Bitmap& g = face->glyph(index, k);
    const int left = static_cast<int>(std::floor(penX)) + g.left, top = baseline + g.top;
    for (int j = 0; j < g.h; ++j)
      for (int i = 0; i < g.w; ++i) {
        const std::uint8_t c = g.pixels[static_cast<std::size_t>(j) * g.w + i];
        if (c > 0) blend(left + i, top + j, c / 255.0f, colour);
      }
    penX += k * static_cast<float>(face->advance(index));
  }
}

void Painter::textDebug(const std::string& s, float x, float y, float size, std::uint32_t colour) {
  // Each dot of the 8 x 8 font becomes a square of whole pixels, with 7 rows for the cap height.
  // At scale 1, size 16 gives 16 / 7, rounded to 2, and small sizes do not go below 1.
  const int block = std::max(1, static_cast<int>(std::lround(size * scale / 7)));
  SDL_Surface* surface = SDL_CreateSurface(static_cast<int>(8 * s.size()), 8, SDL_PIXELFORMAT_ABGR8888);
  if (!surface) return;
  if (SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(surface)) {
    SDL_SetRenderDrawColor(renderer, 0, 0, 0, 0);
    SDL_RenderClear(renderer);
    SDL_SetRenderDrawColor(renderer, 255, 255, 255, 255);
    SDL_RenderDebugText(renderer, 0, 0, s.c_str());
    SDL_RenderPresent(renderer);
    SDL_DestroyRenderer(renderer);
  }  // without a renderer the new surface stays transparent: nothing is drawn
  // The glyph's first 7 rows stand above the baseline, and the eighth falls below it.
  const int x0 = px(x), top = px(y) - 7 * block;
  const auto* bytes = static_cast<const std::uint8_t*>(surface->pixels);
  for (int v = 0; v < surface->h; ++v)
    for (int u = 0; u < surface->w; ++u)
      if (bytes[static_cast<std::size_t>(v) * surface->pitch + static_cast<std::size_t>(u) * 4 + 3] >= 128)
        fillPixels(x0 + block * u, top + block * v, x0 + block * (u + 1), top + block * (v + 1), colour);
  SDL_DestroySurface(surface);
}

// The width is measured in pixels at the size that will be drawn and divided by the scale, since
// callers work in page units. The fallback repeats textDebug's block size and must change with it.
float Painter::textW(const std::string& s, float size) const {
  if (s.empty()) return 0;
  if (font && !font->fonts.empty()) return font->width(s, lang::pxForCap(size * scale, font)) / scale;
  const int block = std::max(1, static_cast<int>(std::lround(size * scale / 7)));
  return static_cast<float>(block * lang::columns(s) * 8) / scale;
}

// Units are powers of 1024, and only sizes from 1 up to 10 GB get a decimal. Zero gives "0 MB".
std::string mb(std::uint64_t bytes) {
  constexpr double kGb = 1024.0 * 1024.0 * 1024.0;
  const double b = static_cast<double>(bytes);
  char text[48];
  if (b >= 10 * kGb) std::snprintf(text, sizeof text, "%.0f GB", b / kGb);
  else if (b >= kGb) std::snprintf(text, sizeof text, "%.1f GB", b / kGb);
  else std::snprintf(text, sizeof text, "%.0f MB", b / (1024.0 * 1024.0));
  return text;
}

std::string fileName(const std::string& path) {
  const std::string name = std::filesystem::path(path).filename().string();
  // A path that ends in a slash has an empty last component and is returned whole.
  return name.empty() ? path : name;
}

}  // namespace vesk::game
