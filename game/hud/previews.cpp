/*
 * Makes small preview pictures from a still of three bytes a pixel. One of two crops cuts and
 * scales a piece of the still into an opaque four-byte picture, and the compose step then paints a
 * blood splash and a gun sight over a copy of it. The layout passed to the compose step should be
 * the one used for the crop, since it also picks the aim point. A still too small for its cut
 * gives an empty picture, which the compose step hands back as it is. Nothing is kept between
 * calls.
 */
#include "game/hud/previews.h"

#include <algorithm>
#include <cmath>

namespace vesk::game {

namespace {

// A cut in pixels of the still. The averaging crop takes its scale for both axes from w, and h
// serves only its size check, so a new cut should keep the 16:9 shape of these two.
struct Cut {
  int x, y, w, h;
  float aimX, aimY;  // fractions of the preview
};
constexpr Cut kFullCut = {0, 0, 960, 540, 0.56f, 0.58f};
constexpr Cut kCentreCut = {200, 120, 640, 360, 0.49f, 0.44f};
const Cut& cutOf(int layout) { return layout == 1 ? kFullCut : kCentreCut; }

constexpr std::uint32_t kHue[5] = {0xA00C08, 0x1E8A12, 0x1630B4, 0x7C129E, 0xB09A10};
constexpr int kCustomBlood = 5;
constexpr std::uint32_t kDarkCustom = 0x2A2626;

// The signs are tested first, because a negative size cast to size_t would become huge.
bool holds(const std::vector<std::uint8_t>& still, int w, int h) {
  return w > 0 && h > 0 && still.size() >= std::size_t(w) * std::size_t(h) * 3;
}

PreviewImg blank() {
  PreviewImg p;
  p.w = kPreviewW;
  p.h = kPreviewH;
  // 255 everywhere makes the picture opaque: the crops write only the three colour bytes and leave
  // alpha as set here.
  p.pixels.assign(std::size_t(kPreviewW) * kPreviewH * 4, 255);
  return p;
}

// A number in [0, 1) of droplet i under the constant k.
double hashed(std::uint32_t i, std::uint32_t k) {
  // Unsigned arithmetic wraps, so the same i and k give the same number on every run and the
  // splash keeps its shape.
  std::uint32_t x = (i * 0x9E3779B1u) ^ k;
  x ^= x >> 15;
  x *= 0x2C1B3C6Du;
  x ^= x >> 12;
  x *= 0x297A2D39u;
  return double((x & 0xFFFFFF) ^ (x >> 15)) / 16777216.0;
}

// The splash's coverage, (2G + 1)^2 cells centred on (G, G).
std::vector<double> splashMask(int h, int& G) {
  const double C = h / 270.0;
  // The mask scales with the picture: at a height of 270, C is 1 and G is 84, a mask of 169 x 169.
  G = static_cast<int>(std::floor(84 * C));
  const int n = 2 * G + 1;
  std::vector<double> m(std::size_t(n) * std::size_t(n), 0.0);
  // Keeps the larger value, so overlapping drops don't add up and their drawing order doesn't
  // matter.
  const auto keep = [&](int dx, int dy, double v) {
    if (dx < -G || dx > G || dy < -G || dy > G) return;
    double& cell = m[std::size_t(dy + G) * std::size_t(n) + std::size_t(dx + G)];
    cell = std::max(cell, v);
  };
  for (int dy = -G; dy <= G; ++dy)
    for (int dx = -G; dx <= G; ++dx) {
      const double a = std::atan2(dy, dx), r = std::sqrt(double(dx * dx + dy * dy));
      // The core's wavy radius, between 5.2 C and 20.8 C. The sines have whole-number frequencies,
      // so the outline closes without a seam where atan2 jumps from pi to -pi.
      const double edge = 13 * C *
                          (1 + 0.32 * std::sin(3 * a + 1.3) + 0.18 * std::sin(7 * a + 0.4) +
                           0.1 * std::sin(11 * a));
      const double v = 1.4 * std::min(1.0, (edge - r) / (2.5 * C));
      if (v > 0) keep(dx, dy, v);
    }
  for (std::uint32_t i = 0; i < 70; ++i) {
    const double a1 = hashed(i, 0x47BB0A3A), a2 = hashed(i, 0xCDA6D4B1), a3 = hashed(i, 0x53929F28);
    const double angle = a1 * 6.2832, t = std::pow(a2, 0.8);
    // Droplets further out are smaller and longer: t = 0 gives distance 13 C and stretch 1, t near
    // 1 gives about 77 C and 3.5.
    const double N = (64 * t + 13) * C;
    const double U = std::max((0.6 + 0.6 * a3) * (4.4 - 3.2 * t), 0.8) * C;
    const double S = 2.5 * t + 1;
    // The last term of cy makes far droplets sag, about 24 pixels at N = 77 and C = 1. Dividing by
    // C keeps the sag in proportion at other sizes.
    const double cx = std::cos(angle) * N, cy = std::sin(angle) * N * 0.85 + N * N * 0.004 / C;
    const double b = 1.2 - 0.4 * t;
    const int E = static_cast<int>(std::floor(S * U));
    const int fx = static_cast<int>(cx), fy = static_cast<int>(cy);
    for (int dy = fy - E - 2; dy <= fy + E + 2; ++dy)
      for (int dx = fx - E - 2; dx <= fx + E + 2; ++dx) {
        if (dx < -G || dx > G || dy < -G || dy > G) continue;
        // Dividing by S turns the stretched droplet into a circle of radius U, so one distance
        // test serves for its soft edge.
        const double along = ((dx - cx) * std::cos(angle) + (dy - cy) * std::sin(angle)) / S;
        const double across = (dy - cy) * std::cos(angle) - (dx - cx) * std::sin(angle);
        keep(dx, dy,
             b * std::clamp((U - std::sqrt(along * along + across * across)) / 0.9, 0.0, 1.0));
      }
    // Every third droplet trails back towards the centre over 45% of its distance, fading from
    // 0.55 to nothing.
    if (i % 3 != 0) continue;
    for (double d = 0; d < 0.45 * N; d += 0.5)
      keep(static_cast<int>(cx - std::cos(angle) * d), static_cast<int>(cy - std::sin(angle) * d),
           0.55 * (1 - d / (0.45 * N)));
  }
  return m;
}

std::uint8_t mixed(double v) { return static_cast<std::uint8_t>(std::clamp(v, 0.0, 255.0)); }

}  // namespace

PreviewImg previewCrop(const std::vector<std::uint8_t>& still, int w, int h, int layout) {
  const Cut& c = cutOf(layout);
  if (w < c.x + c.w || h < c.y + c.h || !holds(still, w, h)) return {};
  PreviewImg p = blank();
  const double s = double(c.w) / kPreviewW;
  // The source pixels under one preview pixel, hi exclusive. With s = 2.5 and origin 0, X = 1
  // spans 2.5 to 5 and takes pixels 2 to 4. At least one is taken, so the average never divides by
  // zero.
  const auto range = [&](int X, int origin, int limit, int& lo, int& hi) {
    lo = std::clamp(static_cast<int>(std::floor(X * s + origin)), 0, limit - 1);
    hi = std::clamp(static_cast<int>(std::ceil(X * s + origin + s)), lo + 1, limit);
  };
  for (int Y = 0; Y < kPreviewH; ++Y) {
    int y0, y1;
    range(Y, c.y, h, y0, y1);
    for (int X = 0; X < kPreviewW; ++X) {
      int x0, x1;
      range(X, c.x, w, x0, x1);
      unsigned sum[3] = {};
      for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x)
          for (int k = 0; k < 3; ++k)
            sum[k] +=
                still[(std::size_t(y) * std::size_t(w) + std::size_t(x)) * 3 + std::size_t(k)];
      const double n = double((x1 - x0) * (y1 - y0));
      std::uint8_t* o = p.pixels.data() + (std::size_t(Y) * kPreviewW + std::size_t(X)) * 4;
      for (int k = 0; k < 3; ++k) o[k] = static_cast<std::uint8_t>(std::lround(sum[k] / n));
    }
  }
  return p;
}

PreviewImg previewCropFx(const std::vector<std::uint8_t>& still, int w, int h, int layout) {
  // Layout 2 copies pixels one to one; the others repeat each source pixel in a 3 x 3 block, X = 0
  // to 2 all reading column ox.
  const int f = layout == 2 ? 1 : 3, ox = layout == 2 ? 250 : 350, oy = layout == 2 ? 40 : 262;
  if (w < kPreviewW / f + ox || h < kPreviewH / f + oy || !holds(still, w, h)) return {};
  PreviewImg p = blank();
  for (int Y = 0; Y < kPreviewH; ++Y)
    for (int X = 0; X < kPreviewW; ++X) {
      const std::uint8_t* s =
          still.data() + (std::size_t(Y / f + oy) * std::size_t(w) + std::size_t(X / f + ox)) * 3;
      std::copy(s, s + 3, p.pixels.data() + (std::size_t(Y) * kPreviewW + std::size_t(X)) * 4);
    }
  return p;
}

std::uint32_t previewBloodRgb(int blood, int customRgb) {
  if (blood != kCustomBlood) return kHue[std::clamp(blood, 0, 4)];
  const std::uint32_t rgb = static_cast<std::uint32_t>(customRgb);
  const std::uint32_t c[3] = {rgb >> 16 & 0xFF, rgb >> 8 & 0xFF, rgb & 0xFF};
  const std::uint32_t m = std::max({c[0], c[1], c[2]});
  // Near-black has no usable hue, and this also keeps the division below from zero.
  if (m < 8) return kDarkCustom;
  // Scales the brightest channel to 176 and keeps the ratios: 0x204010 becomes 0x58B02C.
  return (c[0] * 176 / m) << 16 | (c[1] * 176 / m) << 8 | (c[2] * 176 / m);
}

PreviewImg previewCompose(const PreviewImg& image, std::uint32_t bloodRgb, const SightArt& sight,
                          int layout) {
  PreviewImg p = image;
  if (p.w < 1 || p.h < 1 || p.pixels.size() < std::size_t(p.w) * std::size_t(p.h) * 4) return p;
  const Cut& c = cutOf(layout);
  const double aimX = p.w * double(c.aimX), aimY = p.h * double(c.aimY);
  const auto pixel = [&](int x, int y) {
    return p.pixels.data() + (std::size_t(y) * std::size_t(p.w) + std::size_t(x)) * 4;
  };
  // Zero means no splash. The splash goes first so that the sight lies on top.
  if (bloodRgb) {
    int G = 0;
    const std::vector<double> mask = splashMask(p.h, G);
    const int n = 2 * G + 1, ax = static_cast<int>(std::floor(aimX)),
              ay = static_cast<int>(std::floor(aimY));
    const double blood[3] = {double(bloodRgb >> 16 & 0xFF), double(bloodRgb >> 8 & 0xFF),
                             double(bloodRgb & 0xFF)};
    for (int j = 0; j < n; ++j)
      for (int i = 0; i < n; ++i) {
        const double J = mask[std::size_t(j) * std::size_t(n) + std::size_t(i)];
        const int x = ax + i - G, y = ay + j - G;
        if (J <= 0.02 || x < 0 || y < 0 || x >= p.w || y >= p.h) continue;
        // Coverage may exceed 1, but opacity stops at 0.94, so a little of the picture shows
        // through. Thin edges are brightened by 1.6 and the thick core falls to 0.85: at J = 1.4 a
        // blood channel of 160 over 100 gives 134.
        const double M = 0.94 * std::min(1.0, 1.3 * J);
        const double shade = J < 0.3 ? 1.6 : 1.6 - 0.75 * std::min(J - 0.3, 1.0);
        std::uint8_t* o = pixel(x, y);
        for (int k = 0; k < 3; ++k)
          o[k] = mixed(o[k] * (1 - M) + std::min(shade * blood[k], 255.0) * M + 0.5);
      }
  }
  if (sight.width > 0 && sight.height > 0 && sight.drawWidth > 0 && sight.drawHeight > 0 &&
      sight.pixels.size() >= std::size_t(sight.width) * std::size_t(sight.height) * 4) {
    const double sx = double(sight.width) / sight.drawWidth,
                 sy = double(sight.height) / sight.drawHeight;
    // The hot spot in drawn pixels, as the game places it.
    const int left = static_cast<int>(aimX - sight.hotX), top = static_cast<int>(aimY - sight.hotY);
    for (int j = 0; j < sight.drawHeight; ++j)
      for (int i = 0; i < sight.drawWidth; ++i) {
        const int x = left + i, y = top + j;
        if (x < 0 || y < 0 || x >= p.w || y >= p.h) continue;
        // Samples at the drawn pixel's centre: a 32-wide sight drawn 48 wide reads column 31 for i
        // = 47.
        const int u = std::min(static_cast<int>(std::floor((i + 0.5) * sx)), sight.width - 1);
        const int v = std::min(static_cast<int>(std::floor((j + 0.5) * sy)), sight.height - 1);
        const std::uint8_t* s =
            sight.pixels.data() + (std::size_t(v) * std::size_t(sight.width) + std::size_t(u)) * 4;
        const double a = s[3] / 255.0;
        if (a <= 0) continue;
        std::uint8_t* o = pixel(x, y);
        for (int k = 0; k < 3; ++k)
          o[k] = static_cast<std::uint8_t>(std::min(o[k] * (1 - a) + s[k] * a + 0.5, 255.0));
      }
  }
  return p;
}

}  // namespace vesk::game
