// The view's timings for its log lines: whole milliseconds and nanoseconds
// on the monotonic clock.
#pragma once

#include <chrono>
#include <cstdint>

namespace vesk::game {

using ViewClock = std::chrono::steady_clock;

inline std::uint64_t msSince(ViewClock::time_point start) {
  return static_cast<std::uint64_t>(
      std::chrono::duration_cast<std::chrono::milliseconds>(ViewClock::now() - start).count());
}

inline std::uint64_t nsSince(ViewClock::time_point start) {
  return static_cast<std::uint64_t>(
      std::chrono::duration_cast<std::chrono::nanoseconds>(ViewClock::now() - start).count());
}

}  // namespace vesk::game
