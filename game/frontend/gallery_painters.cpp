// The canvas painters of the gallery's portraits layout: a translucent
// panel, an entry's thumbnail tile, the card picture in a frame and a row of
// page dots. They write the classic canvas's pixels directly, one by one,
// skipping those outside it, and take every parameter from the widget.
#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "game/frontend/frontend.h"

namespace vesk::game {
namespace {

// Paints four kinds of gallery widget straight into the RGBA canvas. Each painter gets its
// rectangle from absRect and writes through a short-lived Pixels, which does the clipping, so a
// painter may compute positions off the canvas. The widget's kind and id serve as parameters whose
// meaning differs from painter to painter. Within a painter the order of writes is the layering:
// ground first, then picture, then a tile's border.
constexpr int kCanvasW = 640, kCanvasH = 480;
constexpr int kThumbW = 50, kThumbH = 70;
// 50 x 70 pixels of 4 bytes, 14000 in all; a shorter thumbnail is not read.
constexpr std::size_t kThumbBytes = std::size_t(kThumbW) * kThumbH * 4;

struct Rgb {
  std::uint8_t r, g, b;
};

// The classic canvas as the painters write it: 640 x 480 inside a buffer
// `stride` pixels wide.
class Pixels {
 public:
  explicit Pixels(Frontend& f) : buffer_(f.canvas), stride_(std::max(f.logicalWidth, 1)) {
    // A missing canvas gives 0 rows, and an incomplete last row is not counted.
    rows_ = buffer_ ? static_cast<int>(buffer_->size() / (std::size_t(stride_) * 4)) : 0;
  }
  bool inside(int x, int y) const {
    // Bounded by both the 640 x 480 page and the real buffer, whichever is smaller.
    return buffer_ && x >= 0 && y >= 0 && x < std::min(kCanvasW, stride_) && y < std::min(kCanvasH, rows_);
  }
  void opaque(int x, int y, Rgb c) {
    if (!inside(x, y)) return;
    std::uint8_t* p = at(x, y);
    p[0] = c.r;
    p[1] = c.g;
    p[2] = c.b;
    p[3] = 255;
  }
  // Source over with coverage a (0 to 255): exact integer blending.
  void over(int x, int y, Rgb c, unsigned a) {
    if (!inside(x, y)) return;
    std::uint8_t* p = at(x, y);
    const unsigned src[3] = {c.r, c.g, c.b};
    // With a at 128, 200 over 100 gives (200 * 128 + 100 * 127) / 255 = 150; a at 255 gives the
    // source exactly. Above 255 the unsigned subtraction would wrap.
    for (int i = 0; i < 3; ++i) p[i] = static_cast<std::uint8_t>((src[i] * a + p[i] * (255 - a)) / 255);
    // Alpha takes the larger value, so blending never makes a pixel more transparent.
    p[3] = static_cast<std::uint8_t>(std::max<unsigned>(p[3], a));
  }

 private:
  // Does no check of its own; callers test inside() first.
  std::uint8_t* at(int x, int y) {
    return buffer_->data() + (std::size_t(y) * std::size_t(stride_) + std::size_t(x)) * 4;
  }
  std::vector<std::uint8_t>* buffer_;
  int stride_;
  int rows_ = 0;
};

}  // namespace

// Fills a panel with the colour packed in kind as 0xAARRGGBB: 0x80102030 is coverage 128 of (16,
// 32, 48). The id picks the edge: 1 ragged, 2 an opaque outline, others plain.
void Frontend::drawFill(Widget& w) {
  int x = 0, y = 0, width = 0, height = 0;
  absRect(&w, x, y, width, height);
  Pixels px(*this);
  const std::uint32_t colour = static_cast<std::uint32_t>(w.kind);
  const unsigned alpha = colour >> 24;
  const Rgb rgb{std::uint8_t(colour >> 16), std::uint8_t(colour >> 8), std::uint8_t(colour)};
  const int style = w.id;
  for (int r = std::max(y, 0); r < std::min(y + height, kCanvasH); ++r) {
    for (int c = std::max(x, 0); c < std::min(x + width, kCanvasW); ++c) {
      if (style == 1) {
        // Ragged top and bottom edges, fixed for a canvas column.
        const std::uint32_t column = static_cast<std::uint32_t>(c);
        // The product wraps at 32 bits and its top three bits give 0 to 7 rows to leave out.
        // Column 0 loses none at the top and 6 at the bottom, column 1 loses 4 and 1.
        const int top = static_cast<int>((column * 0x9E3779B1u) >> 29);
        const int bottom = static_cast<int>((column * 0x538453D7u + 0xDAA66D13u) >> 29);
        if (r - y < top || y + height - 1 - r < bottom) continue;
      }
      // Compared with the unclipped rectangle, so a side that lies off the canvas is not redrawn
      // at the canvas edge.
      if (style == 2 && (c == x || c == x + width - 1 || r == y || r == y + height - 1)) {
        px.opaque(c, r, Rgb{200, 80, 80});
        continue;
      }
      px.over(c, r, rgb, alpha);
    }
  }
}

// Here kind is the number passed to galleryThumb, and bit 0 of id marks the selected tile.
void Frontend::drawTile(Widget& w) {
  int x = 0, y = 0, width = 0, height = 0;
  absRect(&w, x, y, width, height);
  Pixels px(*this);
  if (width > 0 && height > 0) {
    for (int j = 0; j < height; ++j) {
      // Runs from 1 at the top towards 0, fading the ground from (24, 40, 72) to nearly (14, 18,
      // 26).
      const float t = 1.0f - static_cast<float>(j) / static_cast<float>(height);
      const Rgb ground{std::uint8_t(t * 10 + 14), std::uint8_t(t * 22 + 18), std::uint8_t(t * 46 + 26)};
      for (int i = 0; i < width; ++i) px.opaque(x + i, y + j, ground);
    }
  }
  if (galleryThumb) {
    const std::vector<std::uint8_t>* thumb = galleryThumb(w.kind);
    // With no thumbnail, or one too short, the tile keeps its ground and border.
    if (thumb && thumb->size() >= kThumbBytes) {
      // Centred without scaling: a 60 x 80 tile leaves 5 pixels on each side, and a smaller tile
      // is overhung.
      const int x0 = x + (width - kThumbW) / 2, y0 = y + (height - kThumbH) / 2;
      for (int row = 0; row < kThumbH; ++row)
        for (int col = 0; col < kThumbW; ++col) {
          const std::uint8_t* s = thumb->data() + (std::size_t(row) * kThumbW + std::size_t(col)) * 4;
          if (s[3] != 0) px.over(x0 + col, y0 + row, Rgb{s[0], s[1], s[2]}, s[3]);
        }
    }
  }
  // Drawn after the thumbnail so that the border covers its edges; selection takes precedence over
  // hovering.
  if (width > 0 && height > 0) {
    const bool selected = (w.id & 1) != 0;
    const int thick = selected ? 2 : 1;
    const Rgb border = selected ? Rgb{240, 138, 40} : (w.flags & Hovered) ? Rgb{176, 48, 48} : Rgb{90, 20, 20};
    for (int j = 0; j < height; ++j)
      for (int i = 0; i < width; ++i)
        if (j < thick || j >= height - thick || i < thick || i >= width - thick) px.opaque(x + i, y + j, border);
  }
}

void Frontend::drawCard(Widget& w) {
  if (!galleryCard) return;
  const std::vector<std::uint8_t>* card = galleryCard();
  if (!card || card->size() < 4) return;
  // The card starts with width and height, two bytes each, low byte first: 0x2C 0x01 is 300.
  const int pw = (*card)[0] | (*card)[1] << 8, ph = (*card)[2] | (*card)[3] << 8;
  // Checked before any drawing, so a bad card leaves not even an empty frame.
  if (pw == 0 || ph == 0 || card->size() < std::size_t(pw) * std::size_t(ph) * 4 + 4) return;
  int x = 0, y = 0, width = 0, height = 0;
  absRect(&w, x, y, width, height);
  Pixels px(*this);
  if (width > 0 && height > 0) {
    constexpr Rgb frame{138, 106, 80}, ground{28, 20, 18};
    for (int j = 0; j < height; ++j)
      for (int i = 0; i < width; ++i) {
        const bool edge = i == 0 || j == 0 || i == width - 1 || j == height - 1;
        px.opaque(x + i, y + j, edge ? frame : ground);
      }
  }
  // The largest scale that keeps the proportions and 3 pixels free on each side; it may enlarge. A
  // 100 x 200 picture in a 206 x 206 widget gets min(2, 1) = 1.
  const float k = std::min(static_cast<float>(width - 6) / static_cast<float>(pw),
                           static_cast<float>(height - 6) / static_cast<float>(ph));
  const int dw = static_cast<int>(static_cast<float>(pw) * k), dh = static_cast<int>(static_cast<float>(ph) * k);
  // Also catches widgets 6 pixels wide or less, whose scale is not positive, before the loops
  // divide by k.
  if (dw <= 0 || dh <= 0) return;
  const int x0 = x + (width - dw) / 2, y0 = y + (height - dh) / 2;
  const std::uint8_t* pixels = card->data() + 4;
  for (int i = 0; i < dh; ++i) {
    // Takes the nearest source row at or above; the limit guards against float rounding past the
    // last one.
    const int sy = std::min(ph - 1, static_cast<int>(static_cast<float>(i) / k));
    for (int j = 0; j < dw; ++j) {
      const int sx = std::min(pw - 1, static_cast<int>(static_cast<float>(j) / k));
      const std::uint8_t* s = pixels + (std::size_t(sy) * std::size_t(pw) + std::size_t(sx)) * 4;
      if (s[3] != 0) px.over(x0 + j, y0 + i, Rgb{s[0], s[1], s[2]}, s[3]);
    }
  }
}

// Here kind is the number of dots, at least 1, and id the current one; an id out of range
// highlights none.
void Frontend::drawDots(Widget& w) {
  int x = 0, y = 0, width = 0, height = 0;
  absRect(&w, x, y, width, height);
  Pixels px(*this);
  const int n = std::max(w.kind, 1);
  // Centres are 12 apart and the row is centred: three dots lie at -12, 0 and +12 from the middle.
  const int cy = y + height / 2, cx0 = x + width / 2 - (12 * n - 12) / 2;
  for (int i = 0; i < n; ++i) {
    const bool current = i == w.id;
    // The squared radii round the corners: 10 admits offset (3, 1) but not (3, 2), and 5 admits
    // (2, 1) but not (2, 2).
    const int reach = current ? 3 : 2, radius2 = current ? 10 : 5;
    const Rgb colour = current ? Rgb{240, 232, 224} : Rgb{128, 106, 106};
    for (int dy = -reach; dy <= reach; ++dy)
      for (int dx = -reach; dx <= reach; ++dx)
        if (dx * dx + dy * dy <= radius2) px.opaque(cx0 + 12 * i + dx, cy + dy, colour);
  }
}

}  // namespace vesk::game
