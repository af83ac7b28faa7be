/*
 * Scales, pastes and blurs RGBA pictures in memory. resize does all the resampling in two
 * one-dimensional passes that share one routine, and cover and fit choose a size, call resize and
 * place the result with paste. paste does the clipping, so cover can crop by giving it negative
 * positions. Sizes must be positive, because they are used as divisors and the pixel vector must
 * hold width * height * 4 bytes.
 */
#include "steam/pictures.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace vesk::steam {
namespace {

// The taps of one output position of a resampling pass.
struct Taps {
  // Index of the source pixel that weights[0] belongs to; the other weights follow on consecutive
  // pixels.
  int first = 0;
  std::vector<double> weights;
  // Sum of the weights. The result is divided by it, so pixels near an edge, which have fewer
  // taps, are not darkened.
  double sum = 0;
};

std::vector<Taps> tapsFor(int n, int m) {
  // The radius is at least one source pixel, which gives linear blending when enlarging, and grows
  // with the scale so that no source pixel is skipped when reducing.
  const double scale = double(n) / m, radius = std::max(scale, 1.0);
  std::vector<Taps> out(static_cast<std::size_t>(m));
  for (int j = 0; j < m; ++j) {
    // The centre of output pixel j in source coordinates, with pixel centres at whole numbers.
    // From 4 pixels to 2, j = 0 has its centre at 0.5 and radius 2: pixels 0, 1 and 2 weigh 0.75,
    // 0.75 and 0.25, and pixel 3 falls outside.
    const double c = (j + 0.5) * scale - 0.5;
    const int lo = std::max(0, int(std::floor(c - radius))), hi = std::min(n - 1, int(std::ceil(c + radius)));
    Taps& t = out[std::size_t(j)];
    t.first = -1;
    // The weights fall off from the centre: those above 0 are one run.
    for (int i = lo; i <= hi; ++i) {
      const double w = 1 - std::abs(i - c) / radius;
      if (w <= 0) continue;
      if (t.first < 0) t.first = i;
      t.weights.push_back(w);
      t.sum += w;
    }
    // If no pixel got a weight, the nearest one is taken alone, so the sum is not 0 when pass
    // divides by it.
    if (t.first < 0) {
      t.first = std::clamp(int(std::floor(c + 0.5)), 0, n - 1);
      t.weights = {1};
      t.sum = 1;
    }
  }
  return out;
}

// One pass over `lines` lines of n pixels, `step` bytes apart within a line
// and `stride` bytes apart between lines, into m pixels.
void pass(const std::uint8_t* in, std::uint8_t* out, int n, int m, int lines, std::size_t inStep,
          std::size_t inStride, std::size_t outStep, std::size_t outStride) {
  // The taps depend only on the two lengths, so they are worked out once and used for every line
  // and channel.
  const std::vector<Taps> taps = tapsFor(n, m);
  for (int line = 0; line < lines; ++line) {
    const std::uint8_t* src = in + std::size_t(line) * inStride;
    std::uint8_t* dst = out + std::size_t(line) * outStride;
    for (int j = 0; j < m; ++j) {
      const Taps& t = taps[std::size_t(j)];
      for (int ch = 0; ch < 4; ++ch) {
        double acc = 0;
        for (std::size_t k = 0; k < t.weights.size(); ++k)
          acc += t.weights[k] * src[(std::size_t(t.first) + k) * inStep + std::size_t(ch)];
        dst[std::size_t(j) * outStep + std::size_t(ch)] =
            static_cast<std::uint8_t>(std::clamp(acc / t.sum + 0.5, 0.0, 255.0));
      }
    }
  }
}

int roundedScale(int size, double scale) { return int(std::lround(size * scale)); }

}  // namespace

Img resize(const Img& in, int width, int height) {
  // First the width changes while the height stays, then the height. Two narrow passes need far
  // fewer taps per pixel than one over a square.
  Img rows{width, in.height, std::vector<std::uint8_t>(std::size_t(width) * std::size_t(in.height) * 4)};
  pass(in.pixels.data(), rows.pixels.data(), in.width, width, in.height, 4, std::size_t(in.width) * 4, 4,
       std::size_t(width) * 4);
  Img out{width, height, std::vector<std::uint8_t>(std::size_t(width) * std::size_t(height) * 4)};
  // Step and stride change places here, so a line of this pass is a column of the picture.
  pass(rows.pixels.data(), out.pixels.data(), in.height, height, width, std::size_t(width) * 4, 4,
       std::size_t(width) * 4, 4);
  return out;
}

Img cover(const Img& in, int width, int height) {
  // The larger ratio fills both sides. A 640 x 480 picture for 600 x 900 is scaled by 1.875 to
  // 1200 x 900, and 300 columns are cut from each side.
  const double scale = std::max(double(width) / in.width, double(height) / in.height);
  // Rounding could leave a side one pixel short and show an empty strip, so neither side may fall
  // below the target.
  const int sw = std::max(roundedScale(in.width, scale), width), sh = std::max(roundedScale(in.height, scale), height);
  const Img scaled = resize(in, sw, sh);
  Img out{width, height, std::vector<std::uint8_t>(std::size_t(width) * std::size_t(height) * 4)};
  paste(out, scaled, -((sw - width) / 2), -((sh - height) / 2));
  return out;
}

Img fit(const Img& in, int width, int height) {
  const double scale = std::min(double(width) / in.width, double(height) / in.height);
  // At least 1 pixel, so that a very thin picture does not round away to nothing.
  const int sw = std::max(roundedScale(in.width, scale), 1), sh = std::max(roundedScale(in.height, scale), 1);
  Img out{width, height, {}};
  out.pixels.reserve(std::size_t(width) * std::size_t(height) * 4);
  for (std::size_t i = 0; i < std::size_t(width) * std::size_t(height); ++i)
    out.pixels.insert(out.pixels.end(), {8, 8, 10, 255});
  paste(out, resize(in, sw, sh), (width - sw) / 2, (height - sh) / 2);
  return out;
}

void paste(Img& dst, const Img& src, int x, int y) {
  // These bounds are in the source's coordinates. A source 1200 wide at x = -300 on a target 600
  // wide is copied from column 300 up to 900.
  const int left = std::max(0, -x), top = std::max(0, -y);
  const int right = std::min(src.width, dst.width - x), bottom = std::min(src.height, dst.height - y);
  // A negative width would turn into a huge count in copy_n. The rows need no such test, as their
  // loop just does not run.
  if (left >= right) return;
  for (int j = top; j < bottom; ++j)
    std::copy_n(src.pixels.begin() + (std::ptrdiff_t(j) * src.width + left) * 4, std::size_t(right - left) * 4,
                dst.pixels.begin() + (std::ptrdiff_t(j + y) * dst.width + left + x) * 4);
}

Img blurDark(Img in, int radius, double factor) {
  const int w = in.width, h = in.height;
  std::vector<std::uint8_t> before;
  // One box pass along lines of n pixels `step` bytes apart, lines `stride`
  // apart: each colour the mean over the window cut at the line's ends.
  const auto box = [&](int n, int lines, std::size_t step, std::size_t stride) {
    // The sums are read from a copy, because the pass writes its results into the same picture.
    before = in.pixels;
    // prefix[i] is the sum of the first i values, so the sum of a window is one subtraction and
    // the cost does not grow with the radius.
    std::vector<int> prefix(std::size_t(n) + 1);
    for (int line = 0; line < lines; ++line)
      for (int ch = 0; ch < 3; ++ch) {
        const std::size_t base = std::size_t(line) * stride + std::size_t(ch);
        for (int i = 0; i < n; ++i) prefix[std::size_t(i) + 1] = prefix[std::size_t(i)] + before[base + std::size_t(i) * step];
        for (int i = 0; i < n; ++i) {
          // With radius 10 the first pixel averages the 11 pixels 0 to 10. Dividing by the real
          // count keeps the edges from darkening.
          const int lo = std::max(0, i - radius), hi = std::min(n - 1, i + radius);
          in.pixels[base + std::size_t(i) * step] =
              std::uint8_t((prefix[std::size_t(hi) + 1] - prefix[std::size_t(lo)]) / (hi - lo + 1));
        }
      }
  };
  // Repeated box blurs come close to a Gaussian blur, without the blocky look of a single one.
  for (int round = 0; round < 3; ++round) {
    box(w, h, 4, std::size_t(w) * 4);
    box(h, w, std::size_t(w) * 4, 4);
  }
  // Every fourth byte is alpha and is skipped. The product is cut, not rounded: 101 * 0.45 gives
  // 45.
  for (std::size_t i = 0; i < in.pixels.size(); ++i)
    if (i % 4 != 3) in.pixels[i] = std::uint8_t(in.pixels[i] * factor);
  return in;
}

}  // namespace vesk::steam
