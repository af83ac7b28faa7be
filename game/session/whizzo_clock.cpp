#include "game/session/whizzo_clock.h"

namespace vesk::game {

WhizzoClock gWhizzo;

std::uint16_t WhizzoClock::unitsOf(int level, int phase) {
  // The rate number of each level in play, a boss fight and the final boss;
  // a tick is worth 840 / rate units (20: 42 units, normal speed).
  static constexpr int kRates[4][3] = {
      {20, 20, 20},  // off
      {24, 24, 26},  // frenzy
      {30, 30, 35},  // overkill
      {30, 35, 40},  // nightmare
  };
  if (level < 1 || level > 3) level = 0;
  const int rate = phase >= kWhizzoPlay && phase <= kWhizzoMagician ? kRates[level][phase - 1] : 20;
  return static_cast<std::uint16_t>(840 / rate);
}

std::uint16_t WhizzoClock::account(int phase) {
  const std::uint16_t u = unitsOf(level, phase);
  const auto p = static_cast<std::size_t>(phase >= 0 && phase <= 3 ? phase : 0);
  units += u;
  phaseUnits[p] += u;
  ++phaseTicks[p];
  lastPhase = static_cast<int>(p);
  return u;
}

}  // namespace vesk::game
