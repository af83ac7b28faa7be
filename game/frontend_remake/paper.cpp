// The remake look's torn material: light paper sheets with a drop shadow,
// wobbly torn edges, mottling, stains and specks, and dark torn panels with a
// grained surface, a glow from the top, dark edges and blood soaking up from
// the bottom. Both are shaped by value noise alone, so the same arguments
// always draw the same pixels.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

#include "game/frontend/frontend.h"
#include "game/frontend_remake/canvas.h"
#include "game/frontend_remake/noise.h"
#include "game/frontend_remake/row_pool.h"

namespace vesk::game {

namespace {

constexpr unsigned kCream = 0xF2E9D6, kBeige = 0xD8CCB2, kGreyPaper = 0x8E877E;
constexpr unsigned kPaperStain = 0x8A5A30, kPaperEdge = 0x3A2010, kPaperBlood = 0xC8382A;
constexpr unsigned kPanelGlow = 0x3A3532, kPanelEdge = 0x060404;
constexpr unsigned kPanelPool = 0x9A0A06, kPanelRim = 0xD8200E;

unsigned paperColour(int kind) { return kind == 0 ? kCream : kind == 1 ? kBeige : kGreyPaper; }

// Each channel of c times k plus `add`, at most 255, truncated.
unsigned scaleRgb(unsigned c, float k, float add) {
  unsigned out = 0;
  for (const int shift : {16, 8, 0})
    out |= static_cast<unsigned>(std::min(255.0f, static_cast<float>((c >> shift) & 0xFF) * k + add)) << shift;
  return out;
}

// A dark brown speck over a paper colour.
unsigned speck(unsigned c) {
  // Needs no clamp: the highest sum, 0.6 * 255 + 25.6 + 0.5, is about 179, so a channel cannot run
  // into its neighbour.
  const auto ch = [c](int shift, float add) {
    return static_cast<unsigned>(0.6f * static_cast<float>((c >> shift) & 0xFF) + add + 0.5f) << shift;
  };
  return ch(16, 25.6f) | ch(8, 16.0f) | ch(0, 10.4f);
}

// A rectangle the drawing can use: finite, of a positive size.
bool drawable(float x, float y, float w, float h) {
  // The sizes are divisors further on and the edges are cast to pixel numbers, which a zero or
  // infinite value would break.
  return w > 0 && h > 0 && std::isfinite(x) && std::isfinite(y) && std::isfinite(w) && std::isfinite(h);
}

}  // namespace

void Frontend::rPaper(float x, float y, float w, float h, int seed, float tilt, int kind) {
  if (!drawable(x, y, w, h) || !std::isfinite(tilt)) return;
  // Drawn once into a cached layer; the layer's own drawing (or any drawing
  // inside another layer) lands directly.
  if (layerDepth == 0) {
    char key[192];
    // The key names every argument, since a layer is found again by its key; %g keeps six
    // significant digits, so values closer than that share a layer.
    std::snprintf(key, sizeof key, "P%g,%g,%g,%g,%d,%g,%d", x, y, w, h, seed, tilt, kind);
    rCached(key, x, y, w, h, 14, [&] { rPaper(x, y, w, h, seed, tilt, kind); });
    return;
  }
  const float s = scale, cx = x + w / 2;
  const int canvasW = remakeCanvasW(*this), canvasH = remakeCanvasH(*this);
  const unsigned paper = paperColour(kind);
  std::vector<float> top, bottom, curl;
  // Pass 0 lays the shadow, offset right and down; pass 1 the paper.
  for (int pass = 0; pass < 2; ++pass) {
    const float ox = pass == 0 ? 1.5f : 0.0f, oy = pass == 0 ? 3.0f : 0.0f;
    const int c0 = std::max(0, truncPx((x - 12 + ox) * s));
    // The lower bound `c0` keeps `cols` from wrapping to a huge unsigned count when the sheet lies
    // off the canvas.
    const int c1 = std::max(c0, std::min(canvasW, truncPx((x + w + 12 + ox) * s)));
    const auto cols = static_cast<std::size_t>(c1 - c0);
    top.assign(cols, 0);
    bottom.assign(cols, 0);
    curl.assign(cols, 0);
    for (int col = c0; col < c1; ++col) {
      // Taking `ox` off again makes both passes read the same noise, so the shadow has the sheet's
      // own torn outline.
      const float u = static_cast<float>(col) / s - ox - x;
      const auto i = static_cast<std::size_t>(col - c0);
      top[i] = 3 * (valueNoise(0.12f * u, 2, seed) - 0.5f) + 0.8f * (valueNoise(0.6f * u, 3, seed) - 0.5f);
      bottom[i] = 3 * (valueNoise(0.12f * u, 9, seed) - 0.5f) + 0.8f * (valueNoise(0.6f * u, 4, seed) - 0.5f);
      if (kind == 0) curl[i] = fbm(0.1f * u, 3, seed);
    }
    const int r0 = truncPx((y - 12 + oy) * s), r1 = truncPx((y + h + 12 + oy) * s);
    const unsigned long pixels =
        static_cast<unsigned long>(std::max(0, r1 - r0)) * static_cast<unsigned long>(cols);
    // Rows are independent: the callback reads the shared per-column arrays and keeps the side
    // insets in locals of its own, so the rows may run in any order.
    forRows(std::max(0, r0), std::min(canvasH, r1), pixels, [&](int row) {
      // The side insets depend on v alone: one reckoning serves an untilted row.
      float sideV = 0, left = 0, right = 0;
      bool sides = false;
      for (int col = c0; col < c1; ++col) {
        const float u = static_cast<float>(col) / s - ox - x;
        // The tilt is a shear about the centre column: at 0.05, a point 100 units right of the
        // centre gets a v smaller by 5, so the sheet hangs 5 units further down there.
        const float v = static_cast<float>(row) / s - oy - y - (static_cast<float>(col) / s - ox - cx) * tilt;
        if (u < -6.5f || u > w + 6.5f || v < -5.2f || v > h + 5.2f) continue;
        const auto i = static_cast<std::size_t>(col - c0);
        float inside = 3;
        // Deep inside, the side noise is skipped and `inside` stays 3. With noise from 0 to 1 a
        // side inset is at most 10 * 0.7 + 1.2 = 8.2, so 11.5 units in, the distance is over 3,
        // where shadow, edge stain and opacity no longer change. Larger tears need larger limits
        // here and in the skip above.
        if (!(u > 11.5f && u < w - 11.5f && v > 5.2f && v < h - 5.2f)) {
          if (!sides || v != sideV) {
            left = 10 * (fbm(0.22f * v, 1, seed) - 0.3f) + 1.2f * valueNoise(0.9f * v, 3, seed);
            right = 10 * (fbm(0.22f * v, 6, seed) - 0.3f) + 1.2f * valueNoise(0.9f * v, 4, seed);
            sideV = v;
            sides = true;
          }
          inside = std::min({w - u - right, u - left, v - top[i], h - v - bottom[i]});
        }
        if (pass == 0) {
          if (inside > -3) {
            // The shadow fades across 3 units on either side of the edge: 0 at -3, 0.31 on the
            // edge, 0.62 from 3 inwards.
            const float k = std::clamp((inside + 3) / 6, 0.0f, 1.0f);
            rBlend(col, row, 0x000000, k * k * (3 - 2 * k) * 0.62f);
          }
          continue;
        }
        if (!(inside > 0)) continue;
        const float m = fbm(0.07f * u, 0.16f * v, seed + 40);
        const float shade = 1.04f - 0.24f * m;
        unsigned c = 0;
        for (const int shift : {16, 8, 0})
          c |= static_cast<unsigned>(std::clamp(static_cast<float>((paper >> shift) & 0xFF) * shade, 0.0f, 255.0f))
               << shift;
        // The weight is the share of the first colour. Stains start where `m` passes 0.64 and
        // reach 0.288 at m = 1.
        c = mixRgb(kPaperStain, c, std::clamp(2 * (m - 0.64f), 0.0f, 1.0f) * 0.4f);
        c = mixRgb(kPaperEdge, c, std::clamp(1 - inside / 3, 0.0f, 1.0f) * 0.7f);
        // Hashing the truncated position gives one answer for a whole cell two thirds of a unit
        // wide, so a speck is a small block whatever the scale.
        if (noiseHash(truncPx(1.5f * u), truncPx(1.5f * v), seed + 3) < 0.0025f) c = speck(c);
        if (kind == 0) {
          // The blood starts at 65% of the height, and `rise` reaches 0.7 at the untorn bottom
          // edge.
          const float rise = std::clamp((v - 0.65f * h) / (0.5f * h), 0.0f, 1.0f);
          c = mixRgb(kPaperBlood, c, std::clamp(rise * 0.35f * curl[i], 0.0f, 1.0f));
        }
        rBlend(col, row, c, std::clamp(inside / 0.8f, 0.0f, 1.0f));
      }
    });
  }
}

void Frontend::rTorn(float x, float y, float w, float h, int seed, bool bloody, float alpha) {
  if (!drawable(x, y, w, h) || !(alpha > 0)) return;
  if (layerDepth == 0) {
    char key[192];
    std::snprintf(key, sizeof key, "T%g,%g,%g,%g,%d,%d,%g", x, y, w, h, seed, bloody ? 1 : 0, alpha);
    rCached(key, x, y, w, h, 16, [&] { rTorn(x, y, w, h, seed, bloody, alpha); });
    return;
  }
  const float s = scale, cx = x + w / 2;
  const int canvasW = remakeCanvasW(*this), canvasH = remakeCanvasH(*this);
  // The blood takes the accent's hue; the default red keeps its own pool
  // and rim colours.
  const bool red = accentColour == kAccentRed;
  // A channel of 192 gives 183 in the pool and 255 in the rim, where the sum of 256.4 is capped.
  const unsigned pool = red ? kPanelPool : scaleRgb(accentColour, 0.925f, 6);
  const unsigned rim = red ? kPanelRim : scaleRgb(accentColour, 1.2625f, 14);
  const float wobble = bloody ? 26.0f : 14.0f;
  const int c0 = std::max(0, truncPx((x - 16) * s)), c1 = std::min(canvasW, truncPx((x + w + 16) * s));
  const auto cols = static_cast<std::size_t>(std::max(0, c1 - c0));
  std::vector<float> top(cols), bottom(cols);
  for (int col = c0; col < c1; ++col) {
    // Unlike `rPaper`, the noise is read at page positions, so the same seed tears a moved panel
    // differently.
    const float X = static_cast<float>(col) / s;
    const auto i = static_cast<std::size_t>(col - c0);
    top[i] = 10 * (fbm(0.06f * X, 7.7f, seed) - 0.5f) + 2.5f * (valueNoise(0.7f * X, 8, seed + 5) - 0.5f);
    bottom[i] = wobble * (fbm(0.03f * X, 9.1f, seed) - 0.5f) + 1.6f * (valueNoise(0.35f * X, 3, seed + 9) - 0.5f);
  }
  const int r0 = truncPx((y - 16) * s), r1 = truncPx((y + h + 16) * s);
  const unsigned long pixels = static_cast<unsigned long>(std::max(0, r1 - r0)) * static_cast<unsigned long>(cols);
  forRows(std::max(0, r0), std::min(canvasH, r1), pixels, [&](int row) {
    const float Y = static_cast<float>(row) / s;
    const float leftOut = 14 * (fbm(0.07f * Y, 1.3f, seed) - 0.5f) + 3 * (valueNoise(0.6f * Y, 2, seed + 3) - 0.5f);
    const float rightOut = 14 * (fbm(0.07f * Y, 4.1f, seed) - 0.5f) + 3 * (valueNoise(0.6f * Y, 5, seed + 3) - 0.5f);
    // 0 down to 62% of the height, 0.5 at 81% and 1 at the bottom.
    const float depth = std::clamp((Y - (y + 0.62f * h)) / (0.38f * h), 0.0f, 1.0f);
    for (int col = c0; col < c1; ++col) {
      const float X = static_cast<float>(col) / s;
      const auto i = static_cast<std::size_t>(col - c0);
      // Kept apart from `inside` because the blood's rim follows the bottom tear, not the sides.
      const float below = (y + h - Y) + bottom[i];
      const float inside = std::min({x + w + rightOut - X, X - x + leftOut, (Y - y) + top[i], below});
      if (!(inside > 0)) continue;
      const float t = std::clamp(fbm(0.09f * X, 0.09f * Y, seed + 11), 0.0f, 1.0f);
      unsigned c = packRgb(static_cast<unsigned>(42 * t + 14 * (1 - t) + 0.5f),
                           static_cast<unsigned>(34 * t + 10 * (1 - t) + 0.5f),
                           static_cast<unsigned>(32 * t + 9 * (1 - t) + 0.5f));
      // The glow is an ellipse centred on the middle of the top edge, reaching 0.6 of the width
      // sideways and 0.7 of the height down.
      const float gx = (X - cx) / (0.6f * w), gy = (Y - y) / (0.7f * h);
      c = mixRgb(kPanelGlow, c, std::clamp(1 - std::sqrt(gx * gx + gy * gy), 0.0f, 1.0f) * 0.45f);
      c = mixRgb(kPanelEdge, c, std::clamp(1 - inside / 7, 0.0f, 1.0f) * 0.85f);
      if (bloody) {
        const float f = fbm(0.05f * X, 0.05f * Y, seed + 21);
        // Where `depth` is 0 the weight is 0 too, so the upper part keeps its grain colour.
        c = mixRgb(pool, c, std::clamp(std::pow(depth, 1.5f) * (0.45f * f + 0.55f), 0.0f, 1.0f));
        // The rim takes the last 10 units above the bottom tear and is mixed after the pool, so it
        // shows on top of it.
        c = mixRgb(rim, c, std::clamp(std::clamp(1 - below / 10, 0.0f, 1.0f) * depth * 0.8f, 0.0f, 1.0f));
      }
      rBlend(col, row, c, std::min(1.0f, inside / 1.2f) * alpha);
    }
  });
}

}  // namespace vesk::game
