// The remake look's pixel writes through the draw target, its colour rules
// for art drawn in red and ink on paper, the cache of sprite pixels its text
// and art read, and its picture, chevron and hand-print drawing.
#include <algorithm>
#include <cmath>
#include <limits>

#include "game/frontend/frontend.h"
#include "game/frontend_remake/canvas.h"
#include "game/frontend_remake/noise.h"
#include "game/frontend_remake/row_pool.h"

namespace vesk::game {

namespace {

// Where a w x h picture drawn into the logical rectangle (x, y, dw, dh)
// lands: `cols` x `rows` canvas pixels from (left, top), of which the
// offsets [i0, i1) x [j0, j1) fall on the draw target.
struct Placement {
  int cols, rows, left, top, i0, i1, j0, j1;
  unsigned long pixels() const {
    return static_cast<unsigned long>(i1 - i0) * static_cast<unsigned long>(j1 - j0);
  }
};

// The part [lo, hi) of the offsets [0, count) that lands on the target's
// span [origin, origin + size) when offset 0 lies at canvas pixel `first`.
void clipSpan(int first, int count, int origin, int size, int& lo, int& hi) {
  const long long l = std::max<long long>(0, static_cast<long long>(origin) - first);
  const long long h = std::min<long long>(count, static_cast<long long>(origin) + size - first);
  lo = static_cast<int>(l);
  hi = static_cast<int>(std::max(l, h));
}

// False when nothing is to be drawn: a rectangle of no size or less than a
// pixel, a picture of no size or with fewer than w x h x 4 bytes, or nothing
// on the target.
bool place(const Frontend& f, const std::vector<std::uint8_t>& rgba, int w, int h, float x, float y, float dw,
           float dh, Placement& p) {
  if (!(dw > 0) || !(dh > 0) || w <= 0 || h <= 0) return false;
  if (rgba.size() / 4 / static_cast<std::size_t>(w) < static_cast<std::size_t>(h)) return false;
  p.cols = truncPx(dw * f.scale);
  p.rows = truncPx(dh * f.scale);
  if (p.cols < 1 || p.rows < 1) return false;
  p.left = truncPx(x * f.scale);
  p.top = truncPx(y * f.scale);
  clipSpan(p.left, p.cols, f.targetOrigin[0], f.targetSize[0], p.i0, p.i1);
  clipSpan(p.top, p.rows, f.targetOrigin[1], f.targetSize[1], p.j0, p.j1);
  return p.i0 < p.i1 && p.j0 < p.j1;
}

// One axis of a bilinear lookup: the two source taps and the weight of the
// second.
struct Taps {
  int a, b;
  float f;
};
Taps bilinearTaps(int out, int outCount, int srcCount) {
  const float u = (static_cast<float>(out) + 0.5f) * static_cast<float>(srcCount) /
                      static_cast<float>(outCount) -
                  0.5f;
  const int a = std::clamp(static_cast<int>(std::floor(u)), 0, srcCount - 1);
  return {a, std::min(a + 1, srcCount - 1), std::clamp(u - static_cast<float>(a), 0.0f, 1.0f)};
}

// The hand print: six capsules in units of its size around its centre.
struct Capsule {
  float ax, ay, bx, by, radius;
};
constexpr Capsule kHandPrint[] = {
    {-0.02f, 0.12f, 0.02f, 0.20f, 0.24f},    // palm
    {-0.17f, -0.05f, -0.26f, -0.38f, 0.065f},  // first finger
    {-0.06f, -0.08f, -0.08f, -0.47f, 0.07f},   // second finger
    {0.06f, -0.08f, 0.08f, -0.45f, 0.07f},     // third finger
    {0.17f, -0.03f, 0.24f, -0.32f, 0.06f},     // fourth finger
    {-0.20f, 0.14f, -0.42f, -0.02f, 0.07f},    // thumb
};
constexpr unsigned kHandOffGrey = 0xB8B0A8;

}  // namespace

void Frontend::rBlend(int x, int y, unsigned colour, float alpha) {
  x -= targetOrigin[0];
  y -= targetOrigin[1];
  if (!target || x < 0 || y < 0 || x >= targetSize[0] || y >= targetSize[1] || !(alpha > 0)) return;
  const float a = std::min(alpha, 1.0f);
  std::uint8_t* p = target->data() + (static_cast<std::size_t>(y) * targetSize[0] + x) * 4;
  const float d = p[3] / 255.0f;
  const float out = (1 - a) * d + a;
  if (out <= 0) return;
  const unsigned in[3] = {(colour >> 16) & 0xFF, (colour >> 8) & 0xFF, colour & 0xFF};
  for (int i = 0; i < 3; ++i) {
    const float c = (p[i] * d * (1 - a) + in[i] * a) / out + 0.5f;
    p[i] = static_cast<std::uint8_t>(std::clamp(c, 0.0f, 255.0f));
  }
  p[3] = static_cast<std::uint8_t>(out * 255 + 0.5f);
}

unsigned Frontend::tint(unsigned colour) const { return tintWith(colour, accentColour); }

unsigned Frontend::tintWith(unsigned colour, unsigned accent) {
  if (accent == kAccentRed) return colour;
  const unsigned r = (colour >> 16) & 0xFF, g = (colour >> 8) & 0xFF, b = colour & 0xFF;
  const unsigned m = std::min(g, b);
  const float k = static_cast<float>(r > m ? r - m : 0) / 160.0f;
  unsigned out = 0;
  for (const int shift : {16, 8, 0}) {
    const float c = static_cast<float>((accent >> shift) & 0xFF) * k + static_cast<float>(m);
    out |= static_cast<unsigned>(std::min(255.0f, c)) << shift;
  }
  return out;
}

unsigned Frontend::paperInk(unsigned colour) const {
  const unsigned c = tint(colour);
  const unsigned r = (c >> 16) & 0xFF, g = (c >> 8) & 0xFF, b = c & 0xFF;
  // Luminance in hundredths, so that the darkening is exact: white becomes
  // 105 in every channel, not 104.
  const unsigned lum = 30 * r + 59 * g + 11 * b;
  if (lum <= 10500) return c;
  auto dim = [lum](unsigned v) { return std::min(255u, v * 10500 / lum); };
  return packRgb(dim(r), dim(g), dim(b));
}

const std::vector<std::uint8_t>& Frontend::glyphImage(int sprite) const {
  auto it = glyphImages.find(sprite);
  if (it == glyphImages.end()) it = glyphImages.emplace(sprite, menuSprites.image(sprite)).first;
  return it->second;
}

void Frontend::rImage(const std::vector<std::uint8_t>& rgba, int w, int h, float x, float y, float dw,
                      float dh, float alpha) {
  Placement p;
  if (!place(*this, rgba, w, h, x, y, dw, dh, p)) return;
  std::vector<Taps> across(static_cast<std::size_t>(p.i1 - p.i0));
  for (int i = p.i0; i < p.i1; ++i) across[static_cast<std::size_t>(i - p.i0)] = bilinearTaps(i, p.cols, w);
  const std::uint8_t* src = rgba.data();
  auto at = [src, w](int sx, int sy) { return src + (static_cast<std::size_t>(sy) * w + sx) * 4; };
  forRows(p.j0, p.j1, p.pixels(), [&](int j) {
    const Taps down = bilinearTaps(j, p.rows, h);
    for (int i = p.i0; i < p.i1; ++i) {
      const Taps& t = across[static_cast<std::size_t>(i - p.i0)];
      const std::uint8_t* tap[4] = {at(t.a, down.a), at(t.b, down.a), at(t.a, down.b), at(t.b, down.b)};
      float wt[4] = {(1 - t.f) * (1 - down.f), t.f * (1 - down.f), (1 - t.f) * down.f, t.f * down.f};
      float sum = 0, ch[3] = {0, 0, 0};
      for (int k = 0; k < 4; ++k) {
        if (tap[k][3] == 0) wt[k] = 0;
        sum += wt[k];
        for (int c = 0; c < 3; ++c) ch[c] += wt[k] * tap[k][c];
      }
      if (sum <= 0.01f) continue;
      rBlend(p.left + i, p.top + j,
             packRgb(static_cast<unsigned>(ch[0] / sum), static_cast<unsigned>(ch[1] / sum),
                     static_cast<unsigned>(ch[2] / sum)),
             alpha * sum);
    }
  });
}

void Frontend::rImageSoft(const std::vector<std::uint8_t>& rgba, int w, int h, float x, float y, float dw,
                          float dh) {
  Placement p;
  if (!place(*this, rgba, w, h, x, y, dw, dh, p)) return;
  const float stepX = static_cast<float>(w) / static_cast<float>(p.cols);
  const float stepY = static_cast<float>(h) / static_cast<float>(p.rows);
  const int nx = std::max(1, static_cast<int>(std::ceil(stepX)));
  const int ny = std::max(1, static_cast<int>(std::ceil(stepY)));
  // The source index of sample q of output pixel i along an axis.
  auto source = [](float step, int q, int n, int i, int limit) {
    return std::clamp(
        truncPx(step * ((static_cast<float>(q) + 0.5f) / static_cast<float>(n) + static_cast<float>(i))), 0,
        limit - 1);
  };
  std::vector<int> sourceX(static_cast<std::size_t>(p.i1 - p.i0) * nx);
  for (int i = p.i0; i < p.i1; ++i)
    for (int q = 0; q < nx; ++q) sourceX[static_cast<std::size_t>(i - p.i0) * nx + q] = source(stepX, q, nx, i, w);
  const float samples = static_cast<float>(nx) * static_cast<float>(ny);
  forRows(p.j0, p.j1, p.pixels(), [&](int j) {
    for (int i = p.i0; i < p.i1; ++i) {
      float a = 0, ch[3] = {0, 0, 0};
      for (int m = 0; m < ny; ++m) {
        const int sy = source(stepY, m, ny, j, h);
        for (int q = 0; q < nx; ++q) {
          const int sx = sourceX[static_cast<std::size_t>(i - p.i0) * nx + q];
          const std::uint8_t* px = rgba.data() + (static_cast<std::size_t>(sy) * w + sx) * 4;
          const float pa = px[3] / 255.0f;
          a += pa;
          for (int c = 0; c < 3; ++c) ch[c] += px[c] * pa;
        }
      }
      if (a <= 0.001f) continue;
      rBlend(p.left + i, p.top + j,
             packRgb(static_cast<unsigned>(ch[0] / a), static_cast<unsigned>(ch[1] / a),
                     static_cast<unsigned>(ch[2] / a)),
             a / samples);
    }
  });
}

void Frontend::rChevron(float x, float y, float size, unsigned colour, float alpha) {
  const float s = scale, r = std::fabs(size);
  const int row0 = std::max(0, truncPx((y - r) * s)), row1 = truncPx((y + r) * s);
  const int col0 = std::max(0, truncPx((x - r) * s)), col1 = truncPx((x + r) * s);
  for (int row = row0; row < row1; ++row) {
    const float e = size > 0 ? static_cast<float>(row) / s - y : y - static_cast<float>(row) / s;
    for (int col = col0; col < col1; ++col) {
      const float dx = std::fabs(static_cast<float>(col) / s - x);
      if (dx > 0.62f * r) continue;
      const float d = std::fabs(0.75f * dx + e - 0.2f * r);
      if (!(d < 0.16f * r)) continue;
      const float cover = std::clamp((0.16f * r - d) * s, 0.0f, 1.0f) * alpha;
      if (cover == 0) continue;
      rBlend(col, row, colour, cover);
    }
  }
}

void Frontend::rHand(float x, float y, float size, bool on) {
  const float s = scale;
  const int canvasW = remakeCanvasW(*this), canvasH = remakeCanvasH(*this);
  const int row0 = std::max(0, truncPx((y - 0.6f * size) * s));
  const int row1 = std::min(canvasH, truncPx((y + 0.6f * size) * s));
  const int col0 = std::max(0, truncPx((x - 0.6f * size) * s));
  const int col1 = std::min(canvasW, truncPx((x + 0.6f * size) * s));
  for (int row = row0; row < row1; ++row) {
    const float py = static_cast<float>(row) / s;
    for (int col = col0; col < col1; ++col) {
      const float px = static_cast<float>(col) / s;
      float dist = std::numeric_limits<float>::max();
      for (const Capsule& c : kHandPrint) {
        const float ax = x + c.ax * size, ay = y + c.ay * size;
        const float bx = x + c.bx * size - ax, by = y + c.by * size - ay;
        const float len2 = bx * bx + by * by;
        const float t = len2 > 0 ? std::clamp(((px - ax) * bx + (py - ay) * by) / len2, 0.0f, 1.0f) : 0.0f;
        const float ex = px - (ax + t * bx), ey = py - (ay + t * by);
        dist = std::min(dist, std::sqrt(ex * ex + ey * ey) - c.radius * size);
      }
      if (dist > 0.4f) continue;
      const float n = valueNoise(0.9f * px, 0.9f * py, 61);
      if (n < (on ? 0.18f : 0.3f)) continue;
      const float cover = std::clamp((0.4f - dist) / 0.8f, 0.0f, 1.0f) * (on ? 0.95f : 0.28f);
      unsigned colour = kHandOffGrey;
      if (on) {
        const float t = std::clamp(n, 0.0f, 1.0f);
        colour = tint(packRgb(static_cast<unsigned>(200 * t + 124 * (1 - t) + 0.5f),
                              static_cast<unsigned>(26 * t + 6 * (1 - t) + 0.5f),
                              static_cast<unsigned>(16 * t + 4 * (1 - t) + 0.5f)));
      }
      rBlend(col, row, colour, cover);
    }
  }
}

}  // namespace vesk::game
