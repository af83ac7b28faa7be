// The game screen's rates every 5 seconds of the present clock (VESK_TIMING,
// or a --render-fps other than 60): game ticks and renders a second, and
// the passes that did not run exactly one tick.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace vesk {

struct TimingLine {
  static constexpr std::uint64_t kEvery = 5'000'000'000;  // ns
  std::uint64_t notedAt = 0;  // 0: never noted
  bool noted = false;
  std::uint64_t ticks = 0, renders = 0, notOneTick = 0;  // the counts when noted

  // After a present, with the clock (ns) and the counts so far: the line
  // when 5 s passed since the clock was noted; the first time only notes.
  std::optional<std::string> consider(std::uint64_t now, std::uint64_t ticksNow, std::uint64_t rendersNow,
                                      std::uint64_t notOneNow);
};

}  // namespace vesk
