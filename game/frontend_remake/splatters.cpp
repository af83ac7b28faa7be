// The blood splatter that frames every remake page: made procedurally from
// one 32-bit seed, so that a seed always gives the same splatter at any
// size. The generator lays its marks into four float planes over a clip
// rectangle (coverage, depth, tone, gloss), where marks merge (the thickest
// decides depth and tone, the strongest coverage and gloss), and then
// colours each pixel from the planes. It draws into the draw target or makes
// a finished picture; the latter touches no front-end state.
#include "game/frontend_remake/splatters.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "game/frontend/frontend.h"
#include "game/frontend_remake/noise.h"

namespace vesk::game {
namespace {

// Everything a splatter depends on.
struct SplatJob {
  int width = 640;     // page width in logical units
  float scale = 2.0f;  // canvas pixels per unit
  std::uint32_t seed = 0;
  unsigned colour = Frontend::kAccentRed;
};

// The fifteen splashes: x as a fraction of the page width, y in units,
// radius, angle and spread of the streaks (radians from +x toward +y),
// drips.
struct Drop {
  float x, y, radius, angle, spread;
  int drips;
};
constexpr Drop kDrops[15] = {
    {0.035f, 28.8f, 17, 0.75f, 0.7f, 2}, {0.13f, 16.8f, 11, 1.1f, 0.6f, 3},  {0.21f, 52.8f, 6, 0.9f, 0.5f, 1},
    {0.06f, 129.6f, 9, 0.4f, 0.6f, 1},   {0.025f, 249.6f, 7, 0.1f, 0.5f, 1}, {0.09f, 316.8f, 4, 0.3f, 0.6f, 0},
    {0.96f, 24, 16, 2.4f, 0.7f, 2},      {0.86f, 14.4f, 10, 2.0f, 0.6f, 2},  {0.8f, 57.6f, 5, 2.3f, 0.5f, 1},
    {0.94f, 144, 10, 2.9f, 0.6f, 1},     {0.975f, 278.4f, 6, 3.0f, 0.5f, 1}, {0.9f, 384, 5, 3.6f, 0.8f, 0},
    {0.31f, 5.76f, 6, 1.5f, 0.6f, 2},    {0.69f, 4.8f, 5, 1.6f, 0.6f, 1},    {0.04f, 422.4f, 5, -0.5f, 0.7f, 0},
};

constexpr float kPageH = 480;

int truncated(float v) { return static_cast<int>(std::clamp(v, -1.0e9f, 1.0e9f)); }

// The four planes over the clip rectangle and the marks laid into them.
class Splat {
 public:
  Splat(float scale, int x0, int y0, int x1, int y1)
      : s(scale), x0(x0), y0(y0), x1(x1), y1(y1), w(x1 - x0),
        n(static_cast<std::size_t>(x1 - x0) * static_cast<std::size_t>(y1 - y0)),
        coverage(n, 0), depth(n, 0), gloss(n, 0), tone(n, 0) {}

  void stamp(int col, int row, float a, float d, float t, float g) {
    const std::size_t i = index(col, row);
    coverage[i] = std::max(coverage[i], a);
    if (d > depth[i]) depth[i] = d, tone[i] = t;
    gloss[i] = std::max(gloss[i], g);
  }

  // body(col, row, u, v) for every pixel of the box (xa, ya)-(xb, yb) in
  // units, inside the clip rectangle, (u, v) the pixel's centre in units.
  template <class F>
  void box(float xa, float ya, float xb, float yb, const F& body) {
    const int c0 = std::max(truncated(xa * s) - 1, x0), c1 = std::min(truncated(xb * s) + 2, x1);
    const int r0 = std::max(truncated(ya * s) - 1, y0), r1 = std::min(truncated(yb * s) + 2, y1);
    for (int row = r0; row < r1; ++row)
      for (int col = c0; col < c1; ++col)
        body(col, row, (static_cast<float>(col) + 0.5f) / s, (static_cast<float>(row) + 0.5f) / s);
  }

  // A round mark whose depth falls off toward its rim.
  void disc(float cx, float cy, float r, float glossK, float t) {
    const float edge = std::max(0.01f, 0.35f * r);
    box(cx - r, cy - r, cx + r, cy + r, [&](int col, int row, float u, float v) {
      const float inside = r - std::hypot(u - cx, v - cy);
      const float a = std::clamp(s * inside + 0.5f, 0.0f, 1.0f);
      if (a <= 0) return;
      const float e = falloff(inside / edge);
      stamp(col, row, a, (1 - e * e) * 0.8f, t, glossK * a);
    });
  }

  // A drop flying along (ux, uy), widest toward its head, half-width hw0
  // and half-length f times that.
  void teardrop(float cx, float cy, float ux, float uy, float hw0, float f, float t) {
    const float len = f * hw0, reach = len + hw0;
    const float peak = std::min(0.35f * hw0 + 0.3f, 0.85f);
    box(cx - reach, cy - reach, cx + reach, cy + reach, [&](int col, int row, float u, float v) {
      const float rx = u - cx, ry = v - cy;
      const float along = ux * rx + uy * ry, across = ux * ry - uy * rx;
      const float tau = std::clamp(along / len, -1.0f, 1.0f);
      const float half = std::sqrt(std::max(1 - tau * tau, 0.0f)) * hw0;
      const float hw = half * (0.45f + 0.275f * (1 + tau));
      const float dd = std::min((len - std::fabs(along)) * 0.6f, hw - std::fabs(across));
      const float a = std::clamp(s * dd + 0.5f, 0.0f, 1.0f);
      if (a <= 0) return;
      const float e = falloff(dd / std::max(0.3f, hw));
      stamp(col, row, a, (1 - e * e) * peak, t, 0);
    });
  }

  // A run of blood down from (x, y), wandering and thinning, with a bead
  // hanging at its end.
  void drip(float x, float y, float len, float width, std::int32_t ds, float t) {
    const float lean = static_cast<float>(((ds % 3) + 3) % 3 - 1);
    auto centre = [&](float dy) {
      return x + 3 * (valueNoise(0.04f * dy, static_cast<float>(ds), 711) - 0.5f) + lean * dy * 0.004f;
    };
    box(x - width - 4, y, x + width + 4, y + len, [&](int col, int row, float u, float v) {
      const float dy = v - y;
      if (dy < 0) return;
      const float along = dy / len, p = std::pow(along, 0.7f);
      const float hw = (1 - 0.68f * p) * width;
      const float dd = std::min(dy + 1, hw - std::fabs(u - centre(dy)));
      const float a = std::clamp(s * dd + 0.5f, 0.0f, 1.0f);
      if (a <= 0) return;
      const float e = falloff(dd / std::max(0.01f, hw));
      stamp(col, row, a, (1 - e * e) * (0.55f + 0.3f * (1 - along)), t, 0.6f * a);
    });
    const float r = 0.62f * width + 0.35f;
    disc(centre(len), y + len + 0.4f * r, r, 0.7f, t);
  }

  // The planes coloured, pixel by pixel in row order, into plot.
  template <class Plot>
  void colour(unsigned hue, const Plot& plot) const {
    for (int row = y0; row < y1; ++row) {
      for (int col = x0; col < x1; ++col) {
        const std::size_t i = index(col, row);
        if (coverage[i] <= 0.004f) continue;
        float gx = 0, gy = 0;
        if (gloss[i] > 0.01f) {
          gx = (depth[index(std::min(col + 1, x1 - 1), row)] - depth[index(std::max(col - 1, x0), row)]) / 2;
          gy = (depth[index(col, std::min(row + 1, y1 - 1))] - depth[index(col, std::max(row - 1, y0))]) / 2;
        }
        const SplatInk ink = splatInk(coverage[i], depth[i], tone[i], gloss[i], gx, gy, s, hue);
        plot(col, row, ink.colour, ink.alpha);
      }
    }
  }

  const float s;
  const int x0, y0, x1, y1;

 private:
  static float falloff(float q) { return q < 0 ? 1 : 1 - std::min(1.0f, q); }
  std::size_t index(int col, int row) const {
    return static_cast<std::size_t>(row - y0) * static_cast<std::size_t>(w) + static_cast<std::size_t>(col - x0);
  }
  const int w;
  const std::size_t n;
  std::vector<float> coverage, depth, gloss, tone;
};

// The soaked stain of the top corners and the side edges, in the upper 384
// units.
void stain(Splat& p, float wl, std::int32_t b) {
  const int rowEnd = std::min(p.y1, truncated(384 * p.s));
  for (int row = p.y0; row < rowEnd; ++row) {
    for (int col = p.x0; col < p.x1; ++col) {
      const float u = (static_cast<float>(col) + 0.5f) / p.s, v = (static_cast<float>(row) + 0.5f) / p.s;
      const float d1 = std::hypot(u / (0.26f * wl), v / 240);
      const float d2 = std::hypot((wl - u) / (0.24f * wl), v / 220.8f);
      const float m = std::min(u, wl - u);
      const float side = std::clamp(1 - v / 384, 0.0f, 1.0f) * std::max(1 - m / (0.045f * wl), 0.0f);
      const float f = std::max({0.8f * side, 1 - d1, 1 - d2});
      if (f <= -0.3f) continue;
      const float grain = fbm(0.025f * u, 0.025f * v, b + 731);
      const float mottle = valueNoise(0.16f * u, 0.16f * v, b + 732);
      const float g = f + 0.9f * (grain - 0.5f) + 0.22f * (mottle - 0.5f);
      const float a = std::clamp((g - 0.26f) / 0.14f, 0.0f, 1.0f) * 0.78f;
      if (a <= 0) continue;
      const float t = 2 * (g - 0.26f);
      const float d = t < 0 ? 0.38f : 0.38f + 0.5f * std::min(1.0f, t);
      p.stamp(col, row, a, d, std::clamp(g, 0.0f, 1.0f), 0);
    }
  }
}

// The fifteen splashes, each moved, scaled and turned by the seed (not for
// seed 0), with their spatter, streaks and drips.
void splashes(Splat& p, float wl, std::int32_t b, float jitter, bool extraDrips) {
  for (int k = 0; k < 15; ++k) {
    const Drop& drop = kDrops[k];
    const std::int32_t n = 16 * b + 1 + k;
    const float cx = drop.x * wl + (noiseHash(n, 1, 761) - 0.5f) * wl * 0.05f * jitter;
    const float cy = std::max(drop.y + (noiseHash(n, 2, 761) - 0.5f) * kPageH * 0.07f * jitter, 0.0f);
    const float r = drop.radius * ((noiseHash(n, 3, 761) - 0.5f) * 0.45f * jitter + 1);
    const float theta0 = drop.angle + (noiseHash(n, 4, 761) - 0.5f) * 0.7f * jitter;
    const int extra = extraDrips ? static_cast<int>(noiseHash(n, 5, 761) * 3) - 1 : 0;
    const float t = noiseHash(n, 1, 720);

    // The body: a disc with a noisy rim.
    const float glossK = r >= 5 ? 1.0f : 0.4f, edge = std::max(0.01f, 0.28f * r);
    const float fn = static_cast<float>(n);
    p.box(cx - 1.5f * r, cy - 1.5f * r, cx + 1.5f * r, cy + 1.5f * r, [&](int col, int row, float u, float v) {
      const float dx = u - cx, dy = v - cy;
      const float phi = std::atan2(dy, dx);
      const float rim = 0.62f * r * (1 + fbm(1.4f * std::cos(phi) + 7, 1.4f * std::sin(phi) + fn, 721));
      const float inside = rim - std::hypot(dx, dy);
      const float a = std::clamp(p.s * inside + 0.5f, 0.0f, 1.0f);
      if (a <= 0) return;
      const float q = inside / edge;
      const float e = q < 0 ? 1 : 1 - std::min(1.0f, q);
      p.stamp(col, row, a, 1 - e * e, t, glossK * a);
    });

    const int spatter = static_cast<int>(5 * noiseHash(n, 2, 720)) + 3;
    for (int i = 0; i < spatter; ++i) {
      const float beta = noiseHash(n, 10 + i, 722) * 6.2832f;
      const float dist = (noiseHash(n, 30 + i, 722) * 0.45f + 0.6f) * r;
      const float rr = (noiseHash(n, 50 + i, 722) * 0.25f + 0.18f) * r;
      p.disc(cx + dist * std::cos(beta), cy + dist * std::sin(beta), rr, 0.8f, t);
    }

    const int streaks = static_cast<int>(3 * r) + 6;
    for (int j = 0; j < streaks; ++j) {
      const float theta = theta0 + (noiseHash(n, 100 + j, 723) - 0.5f) * 2 * drop.spread;
      const float q = noiseHash(n, 300 + j, 723);
      const float len = (std::pow(q, 1.6f) * 4.5f + 1.05f) * r;
      const float h = noiseHash(n, 500 + j, 723);
      const float hw = (h * h * r * 0.26f + 0.35f) * (1.15f - 0.6f * q);
      const float ux = std::cos(theta), uy = std::sin(theta);
      p.teardrop(cx + len * ux, cy + len * uy, ux, uy, hw, 1 + 1.7f * q, t);
    }

    const int drips = drop.drips + extra;
    if (drips > 0) {
      const float top = cy + 0.3f * r, widest = std::min(0.15f * r, 2.4f);
      for (int j = 0; j < drips; ++j)
        p.drip(cx + (noiseHash(n, 700 + j, 724) - 0.5f) * r * 1.1f, top,
               std::pow(noiseHash(n, 720 + j, 724), 1.6f) * 110 + 15, noiseHash(n, 740 + j, 724) * widest + 1.3f,
               7 * n + j, t);
    }
  }
}

// 520 specks thrown from the top corners, the side edges and the bottom
// corners.
void spray(Splat& p, float wl, std::int32_t b) {
  constexpr float kPi = 3.1416f;
  for (int i = 0; i < 520; ++i) {
    float h[10];
    for (int y = 1; y <= 9; ++y) h[y] = noiseHash(i, y, b + 741);
    const float pick = h[1], r = std::pow(h[2], 1.7f);
    float x = 0, y = 0, theta = 0;
    if (pick < 0.6f) {
      const float e = h[3] * 1.45f + 0.05f;
      const bool left = pick < 0.31f;
      theta = left ? e : kPi - e;
      const float d = 0.62f * kPageH * r;
      x = (left ? 0 : wl) + 1.3f * d * std::cos(theta);
      y = d * std::sin(theta);
    } else if (pick < 0.9f) {
      const float j = (h[5] - 0.5f) * 1.3f;
      const bool left = pick < 0.76f;
      theta = left ? j : j + kPi;
      const float d = 0.16f * wl * r;
      x = (left ? 0 : wl) + d * std::cos(theta);
      y = 0.9f * kPageH * h[4] + d * std::sin(theta);
    } else {
      const float m = h[6] * 1.3f + 0.1f;
      const bool left = pick < 0.94f;
      theta = left ? -m : m - kPi;
      const float d = 0.4f * kPageH * r;
      x = (left ? 0 : wl) + 1.2f * d * std::cos(theta);
      y = kPageH + d * std::sin(theta);
    }
    const float size = std::pow(h[7], 3.0f) * 2.2f + 0.32f;
    p.teardrop(x, y, std::cos(theta), std::sin(theta), (1.2f - 0.7f * r) * size, 1 + 1.5f * r * h[8], h[9]);
  }
}

// Six long drips from the top edge, in its left and right quarters.
void topDrips(Splat& p, float wl, std::int32_t b) {
  for (int i = 0; i < 6; ++i) {
    float h[5];
    for (int y = 1; y <= 4; ++y) h[y] = noiseHash(i, y, b + 751);
    const float x = (i % 2 == 0 ? 0.01f + 0.24f * h[1] : 0.99f - 0.22f * h[1]) * wl;
    p.drip(x, 0, std::pow(h[2], 1.4f) * 130 + 30, h[3] * 1.8f + 1.2f, b + 900 + i, h[4]);
  }
}

// Every pixel of [x0, x1) x [y0, y1) (limited to the page) that has blood,
// handed to plot(col, row, colour, alpha).
template <class Plot>
void splatterDraw(const SplatJob& job, int x0, int x1, int y0, int y1, const Plot& plot) {
  const int pageW = static_cast<int>(std::lroundf(job.scale * static_cast<float>(job.width)));
  const int pageH = static_cast<int>(std::lroundf(kPageH * job.scale));
  x0 = std::max(x0, 0), y0 = std::max(y0, 0);
  x1 = std::min(x1, pageW), y1 = std::min(y1, pageH);
  if (x1 <= x0 || y1 <= y0 || !(job.scale > 0)) return;
  // Only the seed's low 16 bits choose the arrangement; seed 0 is the drop
  // table itself.
  const std::int32_t b = static_cast<std::int32_t>(job.seed & 0xFFFF) * 131;
  const float wl = static_cast<float>(job.width);
  Splat planes(job.scale, x0, y0, x1, y1);
  stain(planes, wl, b);
  splashes(planes, wl, b, job.seed != 0 ? 1.0f : 0.0f, job.seed != 0);
  spray(planes, wl, b);
  topDrips(planes, wl, b);
  planes.colour(job.colour, plot);
}

std::uint8_t mixed(float k, float a, float b) { return static_cast<std::uint8_t>(a * k + b * (1 - k) + 0.5f); }

}  // namespace

SplatInk splatInk(float coverage, float depth, float tone, float gloss, float gx, float gy, float scale,
                  unsigned colour) {
  if (coverage <= 0.004f) return {};
  const float k = std::clamp((depth - 0.35f) / 0.6f, 0.0f, 1.0f);
  const float e = std::clamp(depth / 0.4f, 0.0f, 1.0f);
  const float w = std::clamp(tone, 0.0f, 1.0f);
  const std::uint8_t dark[3] = {mixed(w, 20, 46), mixed(w, 1, 3), mixed(w, 1, 2)};
  const std::uint8_t fresh[3] = {mixed(e, 90, 160), mixed(e, 6, 24), mixed(e, 4, 14)};
  float c[3];
  for (int i = 0; i < 3; ++i) c[i] = mixed(k, dark[i], fresh[i]);
  if (gloss > 0.01f) {
    const float nx = 2.2f * scale * gx, ny = 2.2f * scale * gy;
    const float light = std::max(0.0f, (0.27f * nx + 0.42f * ny + 0.866f) / std::sqrt(nx * nx + ny * ny + 1));
    const float glint = std::clamp(gloss * std::pow(light, 48.0f) * 0.7f, 0.0f, 1.0f);
    const float shine[3] = {240, 176, 160};
    for (int i = 0; i < 3; ++i) c[i] = static_cast<float>(static_cast<int>(c[i] * (1 - glint) + shine[i] * glint + 0.5f));
  }
  const unsigned rgb = static_cast<unsigned>(c[0]) << 16 | static_cast<unsigned>(c[1]) << 8 | static_cast<unsigned>(c[2]);
  const float q = depth / 0.35f;
  const float m = q < 0 ? 0.42f : std::min(1.0f, q) * 0.55f + 0.42f;
  return {Frontend::tintWith(rgb, colour), coverage * m};
}

void Frontend::newSplatter() {
  const std::uint32_t old = splatterSeed;
  std::uint32_t v = 0;
  for (std::uint32_t k = 0;; ++k) {
    const std::uint32_t h = old * 374761393u + clockMs * 668265263u + (977u + k) * 2246822519u;
    const std::uint32_t u = (h ^ (h >> 13)) * 1274126177u;
    v = u ^ (u >> 16);
    if (h != 0 && v != old) break;
  }
  splatterSeed = v;
  if (menuSound) menuSound(32);
  if (seedChanged) seedChanged(v);
}

void Frontend::rSplatter(int x0, int y0, int x1, int y1) {
  const SplatJob job{logicalWidth, scale, splatterSeed, accentColour};
  splatterDraw(job, x0, x1, y0, y1, [this](int col, int row, unsigned colour, float alpha) {
    rBlend(col, row, colour, alpha);
  });
}

std::vector<std::uint8_t> Frontend::splatterLayer(int width, float scale, unsigned seed, unsigned colour) {
  const long w = std::lroundf(scale * static_cast<float>(width)), h = std::lroundf(kPageH * scale);
  if (w <= 0 || h <= 0) return {};
  std::vector<std::uint8_t> picture(static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 4, 0);
  const int pageW = static_cast<int>(w), pageH = static_cast<int>(h);
  // The left and right strips, and the band between them along the top.
  const int strip = static_cast<int>(static_cast<float>(width) * 0.36f);
  const int x1 = static_cast<int>(static_cast<float>(strip) * scale);
  const int x2 = static_cast<int>(static_cast<float>(width - strip) * scale);
  const int band = static_cast<int>(144 * scale);
  const SplatJob job{width, scale, seed, colour};
  auto store = [&](int col, int row, unsigned rgb, float alpha) {
    if (col < 0 || row < 0 || col >= pageW || row >= pageH || !(alpha > 0)) return;
    std::uint8_t* p = picture.data() + (static_cast<std::size_t>(row) * static_cast<std::size_t>(pageW) + col) * 4;
    p[0] = static_cast<std::uint8_t>(rgb >> 16), p[1] = static_cast<std::uint8_t>(rgb >> 8);
    p[2] = static_cast<std::uint8_t>(rgb), p[3] = static_cast<std::uint8_t>(std::min(1.0f, alpha) * 255 + 0.5f);
  };
  splatterDraw(job, 0, x1, 0, pageH, store);
  splatterDraw(job, x2, pageW, 0, pageH, store);
  splatterDraw(job, x1, x2, 0, band, store);
  return picture;
}

}  // namespace vesk::game
