// The game's fixed ticks within the main loop's passes: the tick period, the
// schedule in integer nanoseconds with an exact carry, and how many ticks a
// pass runs. Main thread only.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>

namespace vesk {
namespace game {
struct WhizzoClock;
}

// The tick period as a fraction of nanoseconds.
struct TickPeriod {
  std::uint64_t numerator = 17384000;
  std::uint64_t divisor = 1;
};

// What decides the tick clock besides the game-speed setting.
struct TickClock {
  bool bossTick = false, pcMode = false;  // Auto runs at 60 Hz under either
  bool qwel = false;
  double qwelSpeed = 1.0;  // the typing mode's speed factor
};

// Game speed 1: 60 Hz; -1 (Auto): 60 Hz under the boss clock or in PC Mode;
// otherwise the arcade's 57.524 Hz. The typing mode's speed between 0.2 and
// 3 (both exclusive) divides the numerator.
TickPeriod gameTickPeriod(int mode, const TickClock& clock);
double gameTickHz(int mode, const TickClock& clock);

// The main loop's schedule of ticks.
struct TickSchedule {
  std::uint64_t numerator = 17384000, divisor = 1;
  std::uint64_t period = 17384000;  // numerator / divisor
  std::uint64_t next = 0;           // when the next tick is due
  std::uint64_t lastAdvance = 17384000;
  std::uint32_t passTicks = 0;
  std::uint64_t totalTicks = 0, reportTicks = 0;

  void start(TickPeriod p, std::uint64_t now);
  // Moves next on by one tick of `units` (42 at normal speed), the remainder
  // carried in the clock; twice over in slow motion.
  void advance(std::uint16_t units, game::WhizzoClock& clock, bool slowMotion = false);
};

// A pass's state as the tick loop sees it.
struct TickPass {
  std::uint64_t now = 0;
  bool paused = false, step = false;  // the pause menu or photo mode; a single step asked for
  bool viewerHold = false, calibrating = false;
  bool fastForward = false;  // a held skip runs a cut-scene fast
  bool inputTest = false;
  bool whizzo = false;  // the fast-play level is not off
  bool slowMotion = false;
};

// Runs the pass's ticks: tick() runs one (its result: the tick's units;
// none when no game frame could run, which ends the pass's ticks uncounted),
// then stop() says whether the pass takes no more. Returns the ticks run.
std::uint32_t runTicks(TickSchedule& s, const TickPass& pass, game::WhizzoClock& clock,
                       const std::function<std::optional<std::uint16_t>()>& tick,
                       const std::function<bool()>& stop);

// How long a pass that ran no tick and has nothing new to draw sleeps: until
// a quarter millisecond before the next tick, at most a period; 0 when the
// tick is due within half a millisecond.
std::uint64_t idleSleep(const TickSchedule& s, std::uint64_t clock);

}  // namespace vesk
