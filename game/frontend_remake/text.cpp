// The remake look's text: translated, laid out in the PC bitmap menu font or
// in the language's TrueType fonts, rendered once per text and style into a
// small transparent tile with its grain, outline and drop shadow, and copied
// from that tile afterwards. Also the cache of pre-rendered layers that the
// paper, the panels and the splatters draw through.
#include "game/frontend_remake/text.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <utility>

#include "game/frontend/frontend.h"
#include "game/frontend_remake/noise.h"
#include "game/frontend_remake/row_pool.h"
#include "lang/language.h"
#include "lang/line_break.h"
#include "render/text/bidi.h"
#include "render/text/ttf_text.h"
#include "render/text/utf8.h"

namespace vesk::game {
namespace {

constexpr unsigned kRemakeFont = 0x10000;          // the bitmap font's glyph style
// The count covers pixel bytes only, not keys or map overhead. A tile of 200 by 50 pixels takes
// 40,000 bytes, so about 2,500 of that size fit before the cache is emptied as a whole.
constexpr std::uint64_t kTileBytesMax = 96u << 20;  // text tiles kept at most
constexpr std::size_t kLayersMax = 161;             // layers kept before the cache empties
constexpr unsigned kOutlineColour = 0x140807;

bool isLower(unsigned char c) { return c >= 'a' && c <= 'z'; }
bool isUpper(unsigned char c) { return c >= 'A' && c <= 'Z'; }
bool isDigit(unsigned char c) { return c >= '0' && c <= '9'; }

std::string asciiUpper(std::string text) {
  for (char& c : text)
    if (isLower(static_cast<unsigned char>(c))) c = static_cast<char>(c - 0x20);
  return text;
}

// Capitals of the bitmap font's code page: a-z and the Latin-1 lower-case
// letters (but the division sign).
void bitmapUpper(std::string& bytes) {
  // One byte stays one byte, so positions found before the change still match afterwards. 0xE9
  // becomes 0xC9; 0xF7 is left alone because subtracting 0x20 would give the multiplication sign,
  // and 0xFF because it would give the sharp s.
  for (char& ch : bytes) {
    const auto c = static_cast<unsigned char>(ch);
    if (isLower(c) || (c >= 0xE0 && c <= 0xFE && c != 0xF7)) ch = static_cast<char>(c - 0x20);
  }
}

// A bitmap letter that can be drawn: its sprite's size and pixels.
struct BitmapGlyph {
  // A null `pixels` is the sign of a letter that can't be drawn. The pointer does not own the
  // picture it refers to.
  int w = 0, h = 0;
  const std::vector<std::uint8_t>* pixels = nullptr;
};

// A missing sprite, an empty size and a pixel buffer shorter than w * h * 4 bytes all come back as
// the same empty glyph, so callers need to test only `pixels` before reading texels.
BitmapGlyph bitmapGlyph(const Frontend& fe, unsigned char b) {
  BitmapGlyph g;
  const int sprite = fe.glyph(b, kRemakeFont);
  if (!sprite) return g;
  const int w = fe.menuSprites.width(sprite), h = fe.menuSprites.height(sprite);
  if (w <= 0 || h <= 0) return g;
  const std::vector<std::uint8_t>& pixels = fe.glyphImage(sprite);
  if (pixels.size() < std::size_t(w) * std::size_t(h) * 4) return g;
  g.w = w, g.h = h, g.pixels = &pixels;
  return g;
}

// Lays out the bitmap letters of `bytes` (the font's code page) at `size`:
// calls at(glyph, k, n, pen) for each byte that has a drawable glyph, k being
// units per sprite pixel, n the count of non-space bytes so far and pen the
// letter's left edge in units from the text's; returns the whole advance.
template <class At>
float layBitmap(const Frontend& fe, std::string bytes, float size, const At& at) {
  // This must come before the capitals are made: afterwards the "b" of "Ab" would look like a
  // capital, and the whole word would count as capitals and be drawn tall.
  const std::vector<bool> tall = tallLetters(bytes);
  bitmapUpper(bytes);
  // The height of "A" is the yardstick for each letter's scale; the lower bound of 1 keeps the
  // division below from being by zero.
  const float capH = static_cast<float>(std::max(1, fe.menuSprites.height(fe.glyph('A', kRemakeFont))));
  float pen = 0;
  int n = 0;
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    const auto b = static_cast<unsigned char>(bytes[i]);
    if (b == ' ') {
      pen += 0.42f * size;
      continue;
    }
    const float height = tall[i] ? size : 0.78f * size;
    const BitmapGlyph g = bitmapGlyph(fe, b);
    // Counted before the drawable test, so a letter without a sprite still uses up a number and
    // leaves the numbering of the letters after it unchanged.
    ++n;
    if (!g.pixels) {
      pen += 0.5f * size;
      continue;
    }
    // With size 20 and an "A" of 10 pixels, a small letter is 15.6 units high and k is 1.56; a
    // sprite 7 pixels wide then advances the pen by 1.56 * 8 = 12.48 units, the extra pixel being
    // the gap to the next letter.
    const float k = height / capH;
    at(g, k, n, pen);
    pen += k * static_cast<float>(g.w + 1);
  }
  return pen;
}

// Coverage after the grain: pixels where the noise falls below the wear's
// thresholds keep 12 % or 55 % of it.
float grain(float a, float wear, float nx, float ny, int seed) {
  // With wear 1, noise of 0.3 keeps 12 % of the coverage, 0.45 keeps 55 % and 0.6 keeps it whole.
  // The lower threshold has to be tested first, since its values also pass the second test.
  if (!(wear > 0)) return a;
  const float n = valueNoise(0.28f * nx, 0.28f * ny, seed + 7);
  if (n < 0.42f * wear) return a * 0.12f;
  if (n < 0.5f * wear) return a * 0.55f;
  return a;
}

// Each channel is clamped by itself, so that a bright one can't spill into its neighbour: 0x804020
// times 2 gives 0xFF8040, the red stopping at 255.
unsigned scaled(unsigned colour, float f) {
  unsigned out = 0;
  for (const int shift : {16, 8, 0}) {
    const float c = std::clamp(static_cast<float>((colour >> shift) & 0xFF) * f, 0.0f, 255.0f);
    out |= static_cast<unsigned>(c) << shift;
  }
  return out;
}

// The letters of one text gathered front to back: premultiplied colour and
// coverage per pixel of the tile; a later letter only fills what earlier
// ones left uncovered.
struct Letters {
  int x0 = 0, y0 = 0, w = 0, h = 0;
  std::vector<float> px;  // R, G, B (times coverage), coverage

  Letters(int x, int y, int width, int height)
      : x0(x), y0(y), w(width), h(height), px(std::size_t(width) * std::size_t(height) * 4, 0.0f) {}

  // Front-to-back blending: over a first letter of coverage 0.6, a second of 0.5 adds only 0.5 *
  // 0.4 = 0.2, giving 0.8. The order of calls therefore decides which letter lies on top. Pixels
  // outside the tile are dropped without notice, so the tile has to be large enough beforehand.
  void add(int cx, int cy, unsigned colour, float c) {
    const int x = cx - x0, y = cy - y0;
    if (x < 0 || y < 0 || x >= w || y >= h) return;
    float* p = px.data() + (std::size_t(y) * std::size_t(w) + std::size_t(x)) * 4;
    const float a = c * (1 - p[3]);
    p[0] += static_cast<float>((colour >> 16) & 0xFF) * a;
    p[1] += static_cast<float>((colour >> 8) & 0xFF) * a;
    p[2] += static_cast<float>(colour & 0xFF) * a;
    p[3] += a;
  }
  // Takes tile coordinates, unlike add(), and does not check them; callers test the bounds first.
  float cover(int x, int y) const { return px[(std::size_t(y) * std::size_t(w) + std::size_t(x)) * 4 + 3]; }
};

// One tap set of a bilinear read at picture position (u, v), clamped to the
// picture; a texel of alpha 0 weighs nothing (alpha only masks).
struct Bilinear {
  float weight[4];
  const std::uint8_t* texel[4];
  float sum = 0;

  // Whole numbers of u and v are texel centres. For u = 2.25 the columns 2 and 3 weigh 0.75 and
  // 0.25; for u = -0.3 column 0 gets all the weight. w and h must be at least 1, or the clamps
  // have no valid range.
  Bilinear(const std::uint8_t* rgba, int w, int h, float u, float v) {
    const int x0 = std::clamp(static_cast<int>(std::floor(u)), 0, w - 1), x1 = std::min(x0 + 1, w - 1);
    const int y0 = std::clamp(static_cast<int>(std::floor(v)), 0, h - 1), y1 = std::min(y0 + 1, h - 1);
    const float fx = std::clamp(u - static_cast<float>(x0), 0.0f, 1.0f);
    const float fy = std::clamp(v - static_cast<float>(y0), 0.0f, 1.0f);
    const int xs[4] = {x0, x1, x0, x1}, ys[4] = {y0, y0, y1, y1};
    const float ws[4] = {(1 - fx) * (1 - fy), fx * (1 - fy), (1 - fx) * fy, fx * fy};
    for (int i = 0; i < 4; ++i) {
      texel[i] = rgba + (std::size_t(ys[i]) * std::size_t(w) + std::size_t(xs[i])) * 4;
      // Masked texels lose their weight without the others being raised, so `sum` falls below 1 at
      // a letter's rim. That makes it the coverage as well as the divisor for an average colour.
      weight[i] = texel[i][3] ? ws[i] : 0.0f;
      sum += weight[i];
    }
  }
};

// Points the draw target at a buffer for as long as it lives.
class TargetSwap {
 public:
  // The old target is saved in the member initialisers, before the body overwrites it. Swaps can
  // nest, as each one restores what it found, provided they end in reverse order.
  TargetSwap(Frontend& fe, std::vector<std::uint8_t>* buffer, int x, int y, int w, int h)
      : fe(fe), target(fe.target), origin{fe.targetOrigin[0], fe.targetOrigin[1]},
        size{fe.targetSize[0], fe.targetSize[1]} {
    fe.target = buffer;
    fe.targetOrigin[0] = x, fe.targetOrigin[1] = y;
    fe.targetSize[0] = w, fe.targetSize[1] = h;
  }
  ~TargetSwap() {
    fe.target = target;
    fe.targetOrigin[0] = origin[0], fe.targetOrigin[1] = origin[1];
    fe.targetSize[0] = size[0], fe.targetSize[1] = size[1];
  }
  // A copy would restore the old target a second time, possibly while another swap is in force.
  TargetSwap(const TargetSwap&) = delete;
  TargetSwap& operator=(const TargetSwap&) = delete;

 private:
  Frontend& fe;
  std::vector<std::uint8_t>* target;
  int origin[2], size[2];
};

// The outline's coverage: the letters' coverage spread by a round brush of
// radius r (weights falling off over its last unit), computed only near the
// letters and ended for a pixel as soon as it is fully covered.
std::vector<float> outlineOf(const Letters& l, float radius) {
  const int e = static_cast<int>(std::ceil(radius));
  struct Offset {
    int dx, dy;
    float weight;
  };
  std::vector<Offset> offsets;
  for (int dy = -e; dy <= e; ++dy)
    for (int dx = -e; dx <= e; ++dx) {
      // For radius 2.5, offsets up to 1.5 pixels away weigh 1, those 2 away weigh 0.5 and those
      // beyond 2.5 are left out.
      const float wt = std::clamp(radius - std::sqrt(static_cast<float>(dx * dx + dy * dy)), 0.0f, 1.0f);
      if (wt > 0) offsets.push_back({dx, dy, wt});
    }
  // The heaviest offsets come first so that the search below can reach full coverage early and
  // stop. The result is a maximum, so the order affects only the speed.
  std::stable_sort(offsets.begin(), offsets.end(),
                   [](const Offset& a, const Offset& b) { return a.weight > b.weight; });

  // Near: a covered pixel lies within e columns and e rows; running counts
  // of covered pixels along the rows, then along the columns.
  const int w = l.w, h = l.h;
  std::vector<int> across(std::size_t(w) * std::size_t(h), 0), near(across.size(), 0);
  for (int y = 0; y < h; ++y) {
    int count = 0;
    // The window at x spans columns x - e to x + e: one column enters and one leaves per step.
    // Starting at -e fills it before the first stored column; with e = 3, x = 10 counts columns 7
    // to 13.
    for (int x = -e; x < w + e; ++x) {
      if (x + e < w && l.cover(x + e, y) > 0) ++count;
      if (x - e - 1 >= 0 && l.cover(x - e - 1, y) > 0) --count;
      if (x >= 0 && x < w) across[std::size_t(y) * std::size_t(w) + std::size_t(x)] = count;
    }
  }
  for (int x = 0; x < w; ++x) {
    int count = 0;
    for (int y = -e; y < h + e; ++y) {
      // Summing the row counts gives the covered pixels in the whole square of side 2e + 1. The
      // brush lies inside that square, so a count of zero proves that it would find nothing.
      if (y + e < h) count += across[std::size_t(y + e) * std::size_t(w) + std::size_t(x)];
      if (y - e - 1 >= 0) count -= across[std::size_t(y - e - 1) * std::size_t(w) + std::size_t(x)];
      if (y >= 0 && y < h) near[std::size_t(y) * std::size_t(w) + std::size_t(x)] = count;
    }
  }

  std::vector<float> out(std::size_t(w) * std::size_t(h), 0.0f);
  // Each row writes only its own part of `out` and reads finished data, so the rows do not depend
  // on one another's order.
  forRows(0, h, static_cast<unsigned long>(w) * static_cast<unsigned long>(h), [&](int y) {
    for (int x = 0; x < w; ++x) {
      const std::size_t i = std::size_t(y) * std::size_t(w) + std::size_t(x);
      // Starting from the pixel's own coverage keeps the outline at least as strong as the letter
      // it surrounds.
      float o = l.cover(x, y);
      if (o < 1 && near[i] > 0)
        for (const Offset& off : offsets) {
          const int sx = x + off.dx, sy = y + off.dy;
          if (sx < 0 || sy < 0 || sx >= w || sy >= h) continue;
          o = std::max(o, l.cover(sx, sy) * off.weight);
          if (o >= 1) break;
        }
      out[i] = o;
    }
  });
  return out;
}

// The drop shadow: the outline's coverage moved by (dx, dy) and box-blurred
// with radius b, across and then down.
std::vector<float> shadowOf(const std::vector<float>& outline, int w, int h, float s) {
  // At scale 2 the shadow moves 1 pixel right and 2 down, and b = 2 gives a box of 5 pixels; a
  // single covered pixel ends up as 1/25 over a 5 by 5 square.
  const int dx = static_cast<int>(std::lround(0.6f * s)), dy = static_cast<int>(std::lround(s));
  const int b = std::max(1, static_cast<int>(std::lround(s)));
  const float box = static_cast<float>(2 * b + 1);
  const unsigned long pixels = static_cast<unsigned long>(w) * static_cast<unsigned long>(h);
  std::vector<float> across(std::size_t(w) * std::size_t(h), 0.0f), out(across.size(), 0.0f);
  // This pass applies the whole shift, in both directions, and the second pass only blurs
  // downwards. Sources outside the tile count as zero while the divisor stays the full box, so the
  // shadow fades at the tile's edges.
  forRows(0, h, pixels, [&](int y) {
    const int sy = y - dy;
    if (sy < 0 || sy >= h) return;
    for (int x = 0; x < w; ++x) {
      float sum = 0;
      for (int k = -b; k <= b; ++k) {
        const int sx = x - dx + k;
        if (sx >= 0 && sx < w) sum += outline[std::size_t(sy) * std::size_t(w) + std::size_t(sx)];
      }
      across[std::size_t(y) * std::size_t(w) + std::size_t(x)] = sum / box;
    }
  });
  // Reads rows of `across` above and below its own, so the first pass must be complete before this
  // one starts.
  forRows(0, h, pixels, [&](int y) {
    for (int x = 0; x < w; ++x) {
      float sum = 0;
      for (int k = -b; k <= b; ++k) {
        const int sy = y + k;
        if (sy >= 0 && sy < h) sum += across[std::size_t(sy) * std::size_t(w) + std::size_t(x)];
      }
      out[std::size_t(y) * std::size_t(w) + std::size_t(x)] = sum / box;
    }
  });
  return out;
}

}  // namespace

// Marks the letters drawn at full height, word by word. In "NEW Game", all of "NEW" is tall but
// only the "G" of "Game"; digits are tall anywhere. A word counts as capitals with at least two
// ASCII letters or digits and no a-z, so "A4" qualifies. Bytes above 0x7F count neither as letters
// nor as lower case.
std::vector<bool> tallLetters(const std::string& text) {
  std::vector<bool> tall(text.size(), false);
  for (std::size_t start = 0; start < text.size();) {
    if (text[start] == ' ') {
      ++start;
      continue;
    }
    std::size_t end = text.find(' ', start);
    if (end == std::string::npos) end = text.size();
    int letters = 0;
    bool lower = false;
    for (std::size_t i = start; i < end; ++i) {
      const auto c = static_cast<unsigned char>(text[i]);
      lower = lower || isLower(c);
      if (isLower(c) || isUpper(c) || isDigit(c)) ++letters;
    }
    const bool capitals = letters >= 2 && !lower;
    for (std::size_t i = start; i < end; ++i)
      tall[i] = capitals || i == start || isDigit(static_cast<unsigned char>(text[i]));
    start = end;
  }
  return tall;
}

// Expects text that is already translated and returns units. It must choose the font, the capitals
// and the size just as rText() does, because rText() aligns and sizes its tile by this width.
float Frontend::rTextWidthRaw(const std::string& text, float size) const {
  if (const render::TtfText* font = lang::fontFor(text))
    return font->width(lang::upperCase() ? asciiUpper(text) : text, lang::pxForCap(size, font));
  // The empty callback draws nothing; only the advance that layBitmap() adds up is wanted.
  return layBitmap(*this, lang::plain(text) ? text : pcBytes(text), size,
                   [](const BitmapGlyph&, float, int, float) {});
}

float Frontend::rTextWidth(const std::string& text, float size) const {
  return rTextWidthRaw(noTranslate || !lang::on() ? text : lang::tr(text), size);
}

// x is the left edge for `align` 0, the middle for 1 and the right edge for 2. In `flags`, bit 1
// asks for the outline and bit 2 for the shadow. A text whose tile is kept is only copied;
// otherwise letters, outline and shadow are built in turn, composed into a tile, copied and
// stored.
void Frontend::rText(const std::string& text, float x, float y, float size, unsigned colour, int align,
                     float wear, int seed, int flags) {
  const std::string t = noTranslate || !lang::on() ? text : lang::tr(text);
  const render::TtfText* font = lang::fontFor(t);
  const std::string drawn = font || lang::plain(t) ? t : pcBytes(t);

  const float width = rTextWidthRaw(t, size);
  if (align == 2) x -= width;
  if (align == 1) x -= width / 2;
  // Stands before the cache lookup, so texts drawn from a kept tile are checked too.
  if (shotCheck) langOverflow(t, static_cast<int>(x), static_cast<int>(width), 0);

  const float s = scale;
  // The anchor is snapped to a whole canvas pixel, which lets one tile serve every position. At
  // scale 1.5, x = 10.3 is 15.45 pixels, snaps to 15 and so becomes 10 units.
  const float xs = std::round(x * s) / s, ys = std::round(y * s) / s;
  const int X = static_cast<int>(std::lround(s * xs)), Y = static_cast<int>(std::lround(s * ys));

  char style[96];
  // Position and alignment stay out of the key because they only move the tile. A new parameter
  // that alters the pixels has to be added here, or texts would share the wrong tile.
  std::snprintf(style, sizeof style, "|%g|%06X|%g|%d|%d|%g", static_cast<double>(size), colour & 0xFFFFFFu,
                static_cast<double>(wear), seed, flags, static_cast<double>(s));
  std::string key = drawn;
  key.append(style);
  if (const auto hit = textTiles.find(key); hit != textTiles.end()) {
    rBlitTile(hit->second, X + hit->second.x, Y + hit->second.y);
    return;
  }

  // The tile leaves room round the letters for accents, descenders, outline and shadow. Size 20,
  // scale 2 and width 50 give a tile of 118 by 84 pixels that starts 8 left of and 22 above the
  // anchor.
  const int x0 = X - 8, y0 = static_cast<int>(std::floor(static_cast<float>(Y) - 0.35f * size * s)) - 8;
  const int tw = static_cast<int>(std::ceil(width * s)) + 18, th = static_cast<int>(std::ceil(1.7f * size * s)) + 16;
  if (tw < 1 || th < 1) return;
  Letters letters(x0, y0, tw, th);

  if (font) {
    // Right-to-left text is put into visual order last, after the capitals, because the loop below
    // moves the pen only from left to right.
    std::string shown = lang::upperCase() ? asciiUpper(t) : t;
    if (render::hasRtl(shown)) shown = render::visual(shown);
    const float px = lang::pxForCap(size, font) * s;
    const int baseline = static_cast<int>(std::lround((ys + size) * s));
    float pen = s * xs;
    for (std::size_t pos = 0; pos < shown.size();) {
      const auto [face, index] = font->pick(render::utf8Next(shown, pos));
      // Worked out per character, since pick() may return different faces and their units per em
      // can differ.
      const float k = px / static_cast<float>(face->unitsPerEm);
      const render::TtfFont::Bitmap& glyph = face->glyph(index, k);
      for (int r = 0; r < glyph.h; ++r) {
        const int row = baseline + glyph.top + r;
        // Brightest at the text's top, darkest from the baseline down.
        const float q = (static_cast<float>(row) - s * ys) / std::max(1.0f, size * s);
        const unsigned shade = scaled(colour, q < 0 ? 1.12f : 1.12f - 0.3f * std::min(q, 1.0f));
        for (int c = 0; c < glyph.w; ++c) {
          const std::uint8_t v = glyph.pixels[std::size_t(r) * std::size_t(glyph.w) + std::size_t(c)];
          if (!v) continue;
          // Only the placed column is rounded down; the pen keeps its fraction, so rounding errors
          // do not add up along the text.
          const int col = static_cast<int>(std::floor(pen)) + glyph.left + c;
          const float a = grain(static_cast<float>(v) / 255.0f, wear, static_cast<float>(col),
                                static_cast<float>(row), seed);
          letters.add(col, row, shade, a);
        }
      }
      pen += k * static_cast<float>(face->advance(index));
    }
  } else {
    layBitmap(*this, drawn, size, [&](const BitmapGlyph& g, float k, int n, float pen) {
      const int rows = static_cast<int>(std::ceil(s * static_cast<float>(g.h) * k));
      const int cols = static_cast<int>(std::ceil(static_cast<float>(g.w) * k * s));
      // Depends only on the letter's number, the seed and the size, so the uneven line of letters
      // comes out the same whenever the tile is rebuilt.
      const float jitter = (noiseHash(n, seed, 5) - 0.5f) * size * 0.03f;
      // The difference between size and letter height pushes shorter letters down to the common
      // baseline: at size 20, a letter 15.6 units high starts 4.4 units lower.
      const int ty = static_cast<int>(static_cast<float>(Y) + (size - static_cast<float>(g.h) * k) * s + jitter * s);
      const int tx = static_cast<int>(static_cast<float>(X) + pen * s);
      for (int r = 0; r < rows; ++r)
        for (int c = 0; c < cols; ++c) {
          // Maps the centre of a canvas pixel to texel coordinates. With s * k = 2, column 0 reads
          // at -0.25 and column 3 at 1.25.
          const Bilinear taps(g.pixels->data(), g.w, g.h, (static_cast<float>(c) + 0.5f) / (s * k) - 0.5f,
                              (static_cast<float>(r) + 0.5f) / (s * k) - 0.5f);
          // Besides skipping nearly empty pixels, this keeps the division by `taps.sum` below away
          // from zero.
          if (taps.sum <= 0.02f) continue;
          float light = 0;
          for (int i = 0; i < 4; ++i)
            light += taps.weight[i] * (0.3f * taps.texel[i][0] + 0.59f * taps.texel[i][1] + 0.11f * taps.texel[i][2]) /
                     255.0f;
          const float a = grain(taps.sum, wear, static_cast<float>(tx - X + c), static_cast<float>(ty + r - Y), seed);
          // The sprite gives only light and dark: its average brightness from 0 to 1 becomes a
          // factor from 0.35 to 1.2 on the text's colour, and scaled() caps what goes past 255.
          letters.add(tx + c, ty + r, scaled(colour, light / taps.sum * 0.85f + 0.35f), a);
        }
    });
  }

  std::vector<float> outline, shadow;
  if (flags & 3) {
    // Size 20 at scale 2 gives min(1.3, 0.75) * 2 + 0.5 = 2 pixels. For a shadow alone, radius 0.5
    // leaves just the centre offset at half weight, so the "outline" equals the letters' own
    // coverage and serves as the shadow's source.
    const float radius = (flags & 1) ? std::max(1.0f, std::min(0.065f * size, 0.75f) * s) + 0.5f : 0.5f;
    outline = outlineOf(letters, radius);
    if (flags & 2) shadow = shadowOf(outline, tw, th, s);
  }

  TextTile tile{x0 - X, y0 - Y, tw, th, std::vector<std::uint8_t>(std::size_t(tw) * std::size_t(th) * 4, 0)};
  {
    // rBlend() must write into the tile here, and the block ends the swap before rBlitTile()
    // below, which has to reach the caller's target again.
    const TargetSwap swap(*this, &tile.pixels, x0, y0, tw, th);
    forRows(0, th, static_cast<unsigned long>(tw) * static_cast<unsigned long>(th), [&](int y) {
      for (int x = 0; x < tw; ++x) {
        const std::size_t i = std::size_t(y) * std::size_t(tw) + std::size_t(x);
        // Painted from back to front: shadow, outline, letters. `outline` is empty when neither
        // flag is set, so the flag test must come before the read.
        if (!shadow.empty() && shadow[i] > 0.01f) rBlend(x0 + x, y0 + y, 0, 0.6f * shadow[i]);
        if ((flags & 1) && outline[i] > 0.01f) rBlend(x0 + x, y0 + y, kOutlineColour, 0.92f * outline[i]);
        const float* p = letters.px.data() + i * 4;
        if (p[3] > 0.01f) {
          // The gathered colour is multiplied by coverage; dividing it out gives rBlend() the
          // plain colour, which it blends with that coverage.
          const unsigned c = static_cast<unsigned>(p[0] / p[3]) << 16 | static_cast<unsigned>(p[1] / p[3]) << 8 |
                             static_cast<unsigned>(p[2] / p[3]);
          rBlend(x0 + x, y0 + y, c, p[3]);
        }
      }
    });
  }
  rBlitTile(tile, X + tile.x, Y + tile.y);

  const std::uint64_t bytes = tile.pixels.size();
  // Clearing comes before the insertion, so the new tile survives. One that is larger than the
  // limit by itself is still stored and goes at the next overflow.
  if (textTileBytes + bytes > kTileBytesMax) emptyTextTiles();
  textTileBytes += bytes;
  textTiles.insert_or_assign(std::move(key), std::move(tile));
}

void Frontend::emptyTextTiles() {
  // The tiles and their byte count must be reset together, or the limit would be measured against
  // tiles that are gone.
  textTiles.clear();
  textTileBytes = 0;
}

// x and y are canvas pixels, and the target's origin is taken off for each write. A missing
// target, an empty tile or a short pixel buffer draws nothing.
void Frontend::rBlitTile(const Tile& tile, int x, int y) {
  if (!target || tile.w <= 0 || tile.h <= 0 || tile.pixels.size() < std::size_t(tile.w) * std::size_t(tile.h) * 4)
    return;
  // Only the tile's rows and columns that land inside the target.
  const int c0 = std::max(0, targetOrigin[0] - x), c1 = std::min(tile.w, targetOrigin[0] + targetSize[0] - x);
  const int r0 = std::max(0, targetOrigin[1] - y), r1 = std::min(tile.h, targetOrigin[1] + targetSize[1] - y);
  if (c0 >= c1 || r0 >= r1) return;
  forRows(r0, r1, static_cast<unsigned long>(c1 - c0) * static_cast<unsigned long>(r1 - r0), [&](int r) {
    for (int c = c0; c < c1; ++c) {
      const std::uint8_t* src = tile.pixels.data() + (std::size_t(r) * std::size_t(tile.w) + std::size_t(c)) * 4;
      if (!src[3]) continue;
      const int tx = x + c - targetOrigin[0], ty = y + r - targetOrigin[1];
      std::uint8_t* dst = target->data() + (std::size_t(ty) * std::size_t(targetSize[0]) + std::size_t(tx)) * 4;
      // An opaque source needs no blending, and over an empty pixel a plain copy keeps the tile's
      // own alpha, which matters when the target is itself a transparent layer.
      if (src[3] == 255 || !dst[3]) {
        std::copy(src, src + 4, dst);
        continue;
      }
      rBlend(x + c, y + r, unsigned(src[0]) << 16 | unsigned(src[1]) << 8 | src[2], src[3] / 255.0f);
    }
  });
}

// The accent colour, the splatter seed and the canvas size are watched here and need not be in
// `key`. Everything else that `draw` depends on must be, the box included, since a kept layer is
// shown where it was first built.
void Frontend::rCached(const std::string& key, float x, float y, float w, float h, float pad,
                       const std::function<void()>& draw) {
  const float s = scale;
  const long canvasW = std::lround(static_cast<float>(logicalWidth) * s), canvasH = std::lround(480 * s);
  // Packs both sizes into one number, unambiguous while the height is below 4096: 1280 by 960
  // gives 5,243,840.
  const long canvasKey = canvasW * 4096 + canvasH;
  // Tested before the lookup, so once the cache is full, the next call empties it even if its
  // layer was there.
  if (canvasKey != layerCanvas || accentColour != layerAccent || splatterSeed != layerSeed ||
      layerTiles.size() >= kLayersMax) {
    layerTiles.clear();
    layerCanvas = canvasKey;
    layerAccent = accentColour;
    layerSeed = splatterSeed;
  }
  auto it = layerTiles.find(key);
  if (it == layerTiles.end()) {
    // The box grows by `pad` on each side and is cut to the canvas. The extra pixel at the right
    // and bottom takes in a partly covered last column and row.
    const int left = std::max(0, static_cast<int>((x - pad) * s)), top = std::max(0, static_cast<int>((y - pad) * s));
    const int right = static_cast<int>(std::min<long>(canvasW, static_cast<long>((x + w + pad) * s) + 1));
    const int bottom = static_cast<int>(std::min<long>(canvasH, static_cast<long>((y + h + pad) * s) + 1));
    Tile tile{left, top, std::max(0, right - left), std::max(0, bottom - top), {}};
    tile.pixels.assign(std::size_t(tile.w) * std::size_t(tile.h) * 4, 0);
    {
      // The tile stays a local until `draw` returns, so a nested rCached() call that empties or
      // extends the map can't pull the buffer away. `layerDepth` is raised for the same span.
      const TargetSwap swap(*this, &tile.pixels, tile.x, tile.y, tile.w, tile.h);
      ++layerDepth;
      draw();
      --layerDepth;
    }
    it = layerTiles.insert_or_assign(key, std::move(tile)).first;
  }
  rBlitTile(it->second, it->second.x, it->second.y);
}

void Frontend::emptyLayers() {
  layerTiles.clear();
  // No real canvas gives a negative key, so the next rCached() call is sure to record the canvas,
  // accent and seed afresh.
  layerCanvas = -1;
}

}  // namespace vesk::game
