/*
 * Simulates the frame loop on a made-up clock: a frame runs the ticks that are due, computes its
 * interpolation factor, finds the refresh that shows it, and moves the clock past the swap and the
 * frame limiter. The next tick, the next free refresh and the refresh estimate carry over to the
 * following frame, and the collected pairs are compared at the end.
 */
#include "src/loop/pace_model.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <utility>
#include <vector>

namespace vesk::game {
namespace {

// The model's own random source: a 32-bit linear congruential generator and
// its draw in [0, 1).
std::uint32_t next(std::uint32_t x) { return x * 1664525u + 1013904223u; }
double draw(std::uint32_t x) { return static_cast<double>(x >> 8) * 0x1p-24; }

constexpr int kFrames = 6000;
constexpr int kFirstMeasured = 201;
constexpr int kMaxTicks = 4;

}  // namespace

PaceResult paceModel(bool newPacing, double displayHz, double gameHz, int capFps, unsigned seed) {
  // Times in nanoseconds; the clock, the refresh prediction and the tick
  // period's whole part are whole nanoseconds as the loop keeps them.
  const double T = 1e9 / gameHz;
  const auto Ti = static_cast<std::int64_t>(T);
  const std::int64_t Tdiv = std::max<std::int64_t>(Ti, 1);
  const std::int64_t B = Ti + static_cast<std::int64_t>(0.25 * T);
  const double R = 1e9 / displayHz;
  // With a cap of 60, a 59.94 Hz display is 0.1 % off and locks; a 75 Hz one is 25 % off and does
  // not. Locked, the limiter's gap G is shorter than a refresh, so the swap sets the pace.
  const bool locked = newPacing && std::fabs(displayHz / capFps - 1) < 0.03;
  const std::int64_t D = locked ? static_cast<std::int64_t>(R) : 0;
  const std::int64_t F = D / 2;
  const double G = locked ? 1e9 / (displayHz * 1.08) : 1e9 / capFps;

  std::uint32_t u = seed;
  double M = 1e9, N = 1e9, J = 1e9 + 0.37 * R, K = 0;
  std::int64_t H = 0, I = 0;
  long long P = 0;
  int repeats = 0;
  std::vector<std::pair<double, double>> shown;  // (refresh time, game time shown)

  for (int j = 0; j < kFrames; ++j) {
    double Q = M;
    if (newPacing) {
      const auto Mi = static_cast<std::int64_t>(M);
      Q = static_cast<double>(D != 0 && I != 0 && Mi >= H && Mi - H <= F ? I + (Mi - H) : Mi);
    }
    double S = M;
    for (int t = 0; t < kMaxTicks && Q + 0.25 * T >= N; ++t) {
      u = next(u);
      S += draw(u) * 600000 + 1200000;
      N += T;
      ++P;
    }
    // A frame runs at most four ticks; if more than four periods are still owed after them, the
    // backlog is dropped.
    if (N + 4 * T < Q) N = Q;

    float a;
    if (newPacing) {
      const std::int64_t v =
          B + static_cast<std::int64_t>(Q) - static_cast<std::int64_t>(N);
      // This is 1 when Q lies a quarter period before the next tick N, just where the tick loop
      // would run that tick, and 0 one period earlier.
      a = static_cast<float>(std::clamp(static_cast<double>(v) / static_cast<double>(Tdiv), 0.0, 1.0));
    } else {
      a = static_cast<float>(std::clamp((S - (N - T)) / T, 0.0, 1.0));
    }

    // Presented at the first refresh not before the end of rendering.
    const double end = S + draw(next(u)) * 2000000 + 2000000;
    // The division can round across a refresh, so the two loops settle k on the first refresh at
    // or after the end.
    long long k = std::max(0LL, static_cast<long long>(std::ceil((end - J) / R)));
    while (J + k * R < end) ++k;
    while (k > 0 && J + (k - 1) * R >= end) --k;
    const double shownAt = J + k * R;

    u = next(next(u));
    double X = shownAt + draw(u) * 1000000;
    if (G > X - M) {
      u = next(u);
      X = M + G + draw(u) * 300000;
    }
    if (newPacing) {
      const auto Xi = static_cast<std::int64_t>(X);
      if (D != 0 && I != 0) {
        const std::int64_t Y = Xi - (I + D);
        // An error of 0.8 ms moves the estimate by 0.1 ms; beyond half a refresh it starts again
        // at the measured time.
        I = Y >= -F && Y <= F ? I + D + Y / 8 : Xi;
      } else {
        I = Xi;
      }
      H = Xi;
    }
    if (K > 0) repeats += static_cast<int>(std::lround((shownAt - K) / R)) - 1;
    if (j >= kFirstMeasured) shown.emplace_back(shownAt, (static_cast<double>(P) - 1 + a) * T);
    K = shownAt;
    J = shownAt + R;
    M = X;
  }

  PaceResult result;
  result.repeated = repeats;
  result.frames = static_cast<int>(shown.size());
  if (shown.size() < 2) return result;
  double sum = 0;
  for (std::size_t i = 1; i < shown.size(); ++i) {
    // A game step of 16.7 ms shown over two 60 Hz refreshes (33.3 ms) gives about -16.7, a jerk.
    const double d = ((shown[i].second - shown[i - 1].second) -
                      (shown[i].first - shown[i - 1].first)) / 1e6;
    if (std::fabs(d) > 4) ++result.jerks;
    result.maxMs = std::max(result.maxMs, std::fabs(d));
    sum += d * d;
  }
  result.rmsMs = std::sqrt(sum / static_cast<double>(shown.size() - 1));
  return result;
}

}  // namespace vesk::game
