// The glyph rasteriser and cache: exact-area coverage accumulated per cell
// from the flattened outline, then one running sum over the buffer.
#include <emmintrin.h>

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

// floor and ceil of a float within the int range, as std::floor and
// std::ceil give them without their library calls.
int floorToInt(float v) {
  const int i = static_cast<int>(v);
  return i - (v < float(i));
}
int ceilToInt(float v) {
  const int i = static_cast<int>(v);
  return i + (v > float(i));
}

// Sums within the register: lane k holds lanes 0 to k.
__m128 prefixSum(__m128 v) {
  v = _mm_add_ps(v, _mm_castsi128_ps(_mm_slli_si128(_mm_castps_si128(v), 4)));
  return _mm_add_ps(v, _mm_castsi128_ps(_mm_slli_si128(_mm_castps_si128(v), 8)));
}

__m128 lastLane(__m128 v) { return _mm_shuffle_ps(v, v, _MM_SHUFFLE(3, 3, 3, 3)); }

// min(|sum|, 1) * 255 + 0.5, truncated, as 32-bit lanes.
__m128i coverageOf(__m128 sum) {
  const __m128 absMask = _mm_castsi128_ps(_mm_set1_epi32(0x7FFFFFFF));
  const __m128 c = _mm_min_ps(_mm_and_ps(sum, absMask), _mm_set1_ps(1.0f));
  return _mm_cvttps_epi32(_mm_add_ps(_mm_mul_ps(c, _mm_set1_ps(255.0f)), _mm_set1_ps(0.5f)));
}

// The running sum of the accumulated cells as coverage, 0 to 255: eight
// cells at a time, each four summed within a register, the second four
// raised by the first's total and both by the sum carried from the cells
// before, so that the carry waits on one addition per eight cells.
void coverage(const float* acc, uint8_t* pixels, size_t n) {
  __m128 carry = _mm_setzero_ps();
  size_t i = 0;
  for (; i + 8 <= n; i += 8) {
    const __m128 low = prefixSum(_mm_loadu_ps(acc + i));
    const __m128 high = _mm_add_ps(prefixSum(_mm_loadu_ps(acc + i + 4)), lastLane(low));
    const __m128 sumLow = _mm_add_ps(low, carry), sumHigh = _mm_add_ps(high, carry);
    carry = lastLane(sumHigh);
    const __m128i words = _mm_packs_epi32(coverageOf(sumLow), coverageOf(sumHigh));
    _mm_storel_epi64(reinterpret_cast<__m128i*>(pixels + i), _mm_packus_epi16(words, words));
  }
  float sum = _mm_cvtss_f32(carry);
  for (; i < n; ++i) {
    sum += acc[i];
    pixels[i] = static_cast<uint8_t>(std::min(std::fabs(sum), 1.0f) * 255.0f + 0.5f);
  }
}

void addEdge(std::vector<float>& acc, int w, int h, float x0, float y0, float x1, float y1) {
  if (y0 == y1) return;
  // Walked from its upper end, chosen without a branch (edges go up and
  // down in turn); the slope is the same either way, negation being exact.
  const bool down = y1 > y0;
  const float dir = down ? 1.0f : -1.0f;
  const float xa = down ? x0 : x1, ya = std::min(y0, y1), yb = std::max(y0, y1);
  const float dxdy = (x1 - x0) / (y1 - y0);
  float x = xa;
  if (ya < 0) x = xa - ya * dxdy;
  const int rowEnd = std::min(h, ceilToInt(yb));
  for (int r = ya <= 0 ? 0 : static_cast<int>(ya); r < rowEnd; ++r) {
    const float dy = std::min(float(r + 1), yb) - std::max(float(r), ya);
    const float xnext = x + dxdy * dy;
    const float d = dy * dir;
    const float lo = std::min(x, xnext), hi = std::max(x, xnext);
    const int lo0 = floorToInt(lo);
    const int i0 = std::max(0, lo0);
    const int i1 = ceilToInt(hi);
    float* row = acc.data() + size_t(r) * size_t(w);
    if (i1 <= i0 + 1) {
      const float m = (x + xnext) / 2 - float(lo0);
      row[i0] += d - d * m;
      row[i0 + 1] += d * m;
    } else {
      const float s = 1 / (hi - lo);
      const float f0 = lo - float(lo0);
      const float a0 = 0.5f * s * (1 - f0) * (1 - f0);
      const float f1 = hi - float(i1) + 1;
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
    if (c.empty()) continue;
    // Each point to the next, then the last back to the first.
    for (size_t i = 1; i <= c.size(); ++i) {
      const Pt& a = c[i - 1];
      const Pt& b = c[i == c.size() ? 0 : i];
      addEdge(acc, bm.w, bm.h, a.x - ox, a.y - oy, b.x - ox, b.y - oy);
    }
  }
  bm.pixels.resize(size_t(bm.w) * size_t(bm.h));
  coverage(acc.data(), bm.pixels.data(), bm.pixels.size());
  return bm;
}

}  // namespace vesk::render
