// The glyph rasteriser and cache: exact-area coverage accumulated per cell
// from the flattened outline, then one running sum over the buffer.
#include <algorithm>
#include <cmath>

#include "render/text/ttf_font.h"

namespace vesk::render {

namespace {

// A bitmap side beyond this many pixels is refused (the empty bitmap): no
// real glyph reaches it, and the accumulation buffer would grow without bound.
float sideLimit(float scale, int unitsPerEm) {
  return std::min(4096.0f, 8.0f * scale * float(unitsPerEm) + 64.0f);
}

void addEdge(std::vector<float>& acc, int w, int h, float x0, float y0, float x1, float y1) {
  if (y0 == y1) return;
  const float dir = y1 > y0 ? 1.0f : -1.0f;
  float xa = x0, ya = y0, xb = x1, yb = y1;
  if (ya > yb) {
    std::swap(xa, xb);
    std::swap(ya, yb);
  }
  const float dxdy = (xb - xa) / (yb - ya);
  float x = xa;
  if (ya < 0) x = xa - ya * dxdy;
  const int rowEnd = std::min(h, static_cast<int>(std::ceil(yb)));
  for (int r = ya <= 0 ? 0 : static_cast<int>(ya); r < rowEnd; ++r) {
    const float dy = std::min(float(r + 1), yb) - std::max(float(r), ya);
    const float xnext = x + dxdy * dy;
    const float d = dy * dir;
    const float lo = std::min(x, xnext), hi = std::max(x, xnext);
    const int i0 = std::max(0, static_cast<int>(std::floor(lo)));
    const int i1 = static_cast<int>(std::ceil(hi));
    float* row = acc.data() + size_t(r) * size_t(w);
    if (i1 <= i0 + 1) {
      const float m = (x + xnext) / 2 - std::floor(lo);
      row[i0] += d - d * m;
      row[i0 + 1] += d * m;
    } else {
      const float s = 1 / (hi - lo);
      const float f0 = lo - std::floor(lo);
      const float a0 = 0.5f * s * (1 - f0) * (1 - f0);
      const float f1 = hi - std::ceil(hi) + 1;
      const float am = 0.5f * s * f1 * f1;
      row[i0] += d * a0;
      if (i1 == i0 + 2) {
        row[i0 + 1] += d * (1 - a0 - am);
      } else {
        const float a1 = s * (1.5f - f0);
        row[i0 + 1] += d * (a1 - a0);
        for (int i = i0 + 2; i <= i1 - 2; ++i) row[i] += d * s;
        const float a2 = a1 + float(i1 - i0 - 3) * s;
        row[i1 - 1] += d * (1 - a2 - am);
      }
      row[i1] += d * am;
    }
    x = xnext;
  }
}

}  // namespace

const TtfFont::Bitmap& TtfFont::glyph(int g, float scale) const {
  const uint64_t key =
      static_cast<uint64_t>(std::lroundf(65536.0f * scale)) << 32 | static_cast<uint32_t>(g);
  std::lock_guard<std::mutex> lock(cacheLock);
  auto found = cache.find(key);
  if (found != cache.end()) return found->second;
  Bitmap& bm = cache[key];

  Contours contours;
  if (g >= 0 && g < numGlyphs) outline(g, contours, 0.2f / std::max(scale, 0.0001f));
  float minX = 1e9f, minY = 1e9f, maxX = -1e9f, maxY = -1e9f;
  for (Contour& c : contours) {
    for (Pt& p : c) {
      p = {p.x * scale, -p.y * scale};
      minX = std::min(minX, p.x);
      minY = std::min(minY, p.y);
      maxX = std::max(maxX, p.x);
      maxY = std::max(maxY, p.y);
    }
  }
  const float limit = sideLimit(scale, unitsPerEm);
  constexpr float kFar = 1 << 24;  // keeps the integer box exact
  if (!(minX < maxX && minY < maxY) || !(maxX - minX <= limit && maxY - minY <= limit) ||
      !(minX > -kFar && maxX < kFar && minY > -kFar && maxY < kFar))
    return bm;

  bm.left = static_cast<int32_t>(std::floor(minX)) - 1;
  bm.top = static_cast<int32_t>(std::floor(minY)) - 1;
  bm.w = static_cast<int32_t>(std::ceil(maxX)) - bm.left + 2;
  bm.h = static_cast<int32_t>(std::ceil(maxY)) - bm.top + 2;
  std::vector<float> acc(size_t(bm.h + 1) * size_t(bm.w) + 4, 0.0f);
  const float ox = float(bm.left), oy = float(bm.top);
  for (const Contour& c : contours) {
    for (size_t i = 0; i < c.size(); ++i) {
      const Pt& a = c[i];
      const Pt& b = c[(i + 1) % c.size()];
      addEdge(acc, bm.w, bm.h, a.x - ox, a.y - oy, b.x - ox, b.y - oy);
    }
  }
  bm.pixels.resize(size_t(bm.w) * size_t(bm.h));
  float sum = 0;
  for (size_t i = 0; i < bm.pixels.size(); ++i) {
    sum += acc[i];
    bm.pixels[i] = static_cast<uint8_t>(std::min(std::fabs(sum), 1.0f) * 255.0f + 0.5f);
  }
  return bm;
}

}  // namespace vesk::render
