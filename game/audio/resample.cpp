/*
 * Builds each output frame as a weighted average of the input samples around its place in the
 * input. The one function keeps no state between calls and takes a single channel.
 */
#include "game/audio/resample.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace vesk::game {

std::vector<float> resample(const std::vector<float>& in, double ratio) {
  const auto n = static_cast<long>(in.size());
  std::vector<float> out(static_cast<size_t>(static_cast<double>(n) / ratio));
  // Halving the rate, ratio 2, gives a cutoff of 0.225 cycles per input sample and 32 samples on
  // each side.
  const double fc = 0.45 * std::min(1.0, 1.0 / ratio);
  const long h = static_cast<long>(std::ceil(16 * std::max(ratio, 1.0)));
  constexpr double pi = std::numbers::pi;
  for (size_t i = 0; i < out.size(); ++i) {
    const double t = static_cast<double>(i) * ratio;
    const auto base = static_cast<long>(std::floor(t));
    double weights = 0, sum = 0;
    for (long k = std::max(base - h + 1, 0L); k <= std::min(base + h, n - 1); ++k) {
      const double x = static_cast<double>(k) - t;
      const double s = std::fabs(x) < 1e-9 ? 2 * fc : std::sin(2 * pi * fc * x) / (pi * x);
      const double w = 0.42 + 0.5 * std::cos(pi * x / static_cast<double>(h)) + 0.08 * std::cos(2 * pi * x / static_cast<double>(h));
      weights += w * s;
      sum += w * s * in[static_cast<size_t>(k)];
    }
    // Dividing by the weights keeps the level steady at the ends, where part of the window is cut
    // off.
    out[i] = weights != 0 ? static_cast<float>(sum / weights) : 0.0f;
  }
  return out;
}

}  // namespace vesk::game
