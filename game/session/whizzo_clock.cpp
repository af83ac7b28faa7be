#include "game/session/whizzo_clock.h"

#include "game/runtime/runtime.h"
#include "port/layout.h"

namespace vesk::game {

WhizzoClock gWhizzo;

int whizzoRate(int level, int phase) {
  // The rate number of each level in play, a boss fight and the final boss.
  static constexpr int kRates[4][3] = {
      {20, 20, 20},  // off
      {24, 24, 26},  // frenzy
      {30, 30, 35},  // overkill
      {30, 35, 40},  // nightmare
  };
  if (level < 1 || level > 3) level = 0;
  return phase >= kWhizzoPlay && phase <= kWhizzoMagician ? kRates[level][phase - 1] : 20;
}

std::uint16_t WhizzoClock::unitsOf(int level, int phase) {
  // A tick is worth 840 / rate units (20: 42 units, normal speed).
  return static_cast<std::uint16_t>(840 / whizzoRate(level, phase));
}

int whizzoPhase(Runtime& rt) {
  using port::A;
  port::Mem& m = rt.mem;
  constexpr std::uint32_t kWorkMemory = 0x51F000;
  if (!m.host(kWorkMemory)) {
    m.u8(kWorkMemory);  // the missed read is recorded
    return kWhizzoNormal;
  }
  const bool voiceLately = rt.voiceFrame != 0 && rt.voiceFrame + 2 >= rt.frameNumber;
  const bool inPlay = m.s16(A::kMode) == 4 && (m.u32(A::kSubMode) & 0xFFFF) == 2 &&
                      m.u8(A::kLetterboxTarget) == 2 && rt.letterbox == 0 &&
                      m.s32(A::kShotsLive) != 0 && !rt.clearState.active &&
                      (m.u8(A::kModeFlags) & 0x20) == 0 && !voiceLately &&
                      (m.s32(A::kSeats) == 5 || m.s32(A::kSeats + A::kSeatBytes) == 5);
  if (!inPlay) return kWhizzoNormal;
  if (m.u8(A::kLifeBarUp) == 0) return kWhizzoPlay;
  constexpr int kLastChapter = 3;
  if (m.s8(A::kChapter) != kLastChapter) return kWhizzoBoss;
  // The last event played in the last chapter tells the final boss.
  const std::uint32_t history = A::kSceneHistory + A::kSceneHistoryLength * kLastChapter;
  int last = -1;
  for (std::uint32_t i = 0; i < A::kSceneHistoryLength && m.s8(history + i) >= 0; ++i)
    last = m.s8(history + i);
  constexpr int kFinalBossEvent = 4;
  return last == kFinalBossEvent ? kWhizzoMagician : kWhizzoBoss;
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
