/*
 * Turns the game-speed choice into a tick length and paces the main loop by it, in integer
 * nanoseconds. TickSchedule::start takes the length; runTicks then calls the game's tick while one
 * is due, and each counted tick moves the due time on by its units. The division's remainder stays
 * in the clock's carry, so rounding does not build up. idleSleep reads the same due time.
 */
#include "src/start/ticks.h"

#include <algorithm>

#include "game/session/whizzo_clock.h"

namespace vesk {
namespace {

constexpr std::uint64_t kArcadeNs = 17384000, kSecondNs = 1000000000;

bool sixtyHertz(int mode, const TickClock& c) {
  if (mode < 0) mode = c.bossTick || c.pcMode ? 1 : 0;
  return mode == 1;
}

}  // namespace

TickPeriod gameTickPeriod(int mode, const TickClock& c) {
  TickPeriod p = sixtyHertz(mode, c) ? TickPeriod{kSecondNs, 60} : TickPeriod{kArcadeNs, 1};
  // Speeds outside the range leave the period alone, which also keeps a zero out of the division;
  // 1.25 at 60 Hz gives 800000000 / 60 ns, or 75 Hz.
  if (c.qwel && c.qwelSpeed != 1 && c.qwelSpeed > 0.2 && c.qwelSpeed < 3)
    p.numerator = static_cast<std::uint64_t>(static_cast<double>(p.numerator) / c.qwelSpeed);
  return p;
}

double gameTickHz(int mode, const TickClock& c) {
  const TickPeriod p = gameTickPeriod(mode, c);
  return (sixtyHertz(mode, c) ? 6e10 : 1e9) / static_cast<double>(p.numerator);
}

void TickSchedule::start(TickPeriod p, std::uint64_t now) {
  numerator = p.numerator;
  divisor = p.divisor;
  period = lastAdvance = numerator / divisor;
  next = now;
}

void TickSchedule::advance(std::uint16_t units, game::WhizzoClock& clock, bool slowMotion) {
  // At 60 Hz and 42 units, from an empty carry, three ticks take 16666666, 16666667 and 16666667
  // ns: exactly 50 ms.
  const std::uint64_t sum = numerator * units + clock.carry;
  const std::uint64_t step = divisor * 42;
  const std::uint64_t by = sum / step;
  clock.carry = sum % step;
  next += slowMotion ? 2 * by : by;
  lastAdvance = by;
}

std::uint32_t runTicks(TickSchedule& s, const TickPass& pass, game::WhizzoClock& clock,
                       const std::function<std::optional<std::uint16_t>()>& tick,
                       const std::function<bool()>& stop) {
  s.passTicks = 0;
  const bool held = pass.paused && !pass.step;
  if (pass.inputTest && !pass.paused) s.next = pass.now;
  if (!held && !pass.viewerHold && !pass.calibrating) {
    for (;;) {
      std::uint32_t limit = 30;
      if (!pass.fastForward) {
        // A tick may run up to a quarter period early.
        if (pass.now + s.period / 4 < s.next) break;
        limit = pass.inputTest ? 1 : pass.whizzo ? 8 : 4;
      }
      if (s.passTicks >= limit) break;
      const std::optional<std::uint16_t> units = tick();
      if (!units) break;
      s.advance(*units, clock, pass.slowMotion);
      ++s.totalTicks;
      ++s.reportTicks;
      ++s.passTicks;
      // A step asked for during a pause gets this far, so it runs one tick and no more.
      if (stop() || pass.paused) break;
    }
  }
  // Time the game cannot catch up is dropped: it slows down instead of
  // jumping.
  if (pass.paused || pass.viewerHold || pass.calibrating || pass.fastForward ||
      s.next + 4 * s.period < pass.now)
    s.next = pass.now;
  return s.passTicks;
}

std::uint64_t idleSleep(const TickSchedule& s, std::uint64_t clock) {
  // This test also keeps the unsigned subtraction below from wrapping.
  if (s.next <= clock + 500000) return 0;
  return std::min(s.next - clock - 250000, s.period);
}

}  // namespace vesk
