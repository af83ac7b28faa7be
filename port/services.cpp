// Small services of the game logic: the arcade random numbers, scores, the
// difficulty, per-seat addresses and the routines' scratch memory.
#include <cstdio>
#include <cstdlib>

#include "port/game.h"

namespace vesk::port {

namespace {

// The environment is read on the first call only; setting the variable later has no effect.
bool traceRand() {
  static const bool on = std::getenv("VESK_TRACE_RAND") != nullptr;
  return on;
}

}  // namespace

// A linear congruential step modulo 2^32 that returns the upper 16 bits, 0 to 65535. State 0
// stores 12345 and returns 0; the next call returns 54236.
template <class L>
typename Game<L>::U Game<L>::rand() {
  const U x = mem.u32(L::kRandState) * 1103515245u + 12345u;
  mem.set32(L::kRandState, x);
  if (traceRand()) {
    const U task = mem.u32(L::kCurrentTask);
    std::printf("rand -> %08X task 0x%X routine 0x%X\n", x, task, mem.u32(task));
  }
  return x >> 16;
}

template <class L>
void Game<L>::add_score(I seat, I points) {
  if (noScoring) return;
  const U at = seat_record(seat) + 8;
  // Added unsigned to avoid signed overflow; 100 points less 150 leaves 0.
  const I sum = static_cast<I>(mem.u32(at) + static_cast<U>(points));
  mem.set32(at, sum > 0 ? static_cast<U>(sum) : 0);
}

template <class L>
typename Game<L>::I Game<L>::difficulty_get() {
  return mem.s16(L::kDifficultyValue);
}

template <class L>
typename Game<L>::U Game<L>::body_slot_addr(I i) const {
  // Index 16 is byte 64, so taking 64 off lands on the extra table's first entry.
  if (i >= 16 && extraBodySlots != 0) return extraBodySlotTable + 4 * static_cast<U>(i) - 64;
  return L::kBodySlots + 4 * static_cast<U>(i);
}

template <class L>
typename Game<L>::U Game<L>::local_alloc(U n) {
  const U p = localScratch;
  // Rounded up to 16 bytes: 20 takes 32, 80 takes 80.
  localScratch = p + ((n + 15) & ~U{15});
  return p;
}

template Game<A>::U Game<A>::rand();
template void Game<A>::add_score(I, I);
template Game<A>::I Game<A>::difficulty_get();
template Game<A>::U Game<A>::body_slot_addr(I) const;
template Game<A>::U Game<A>::local_alloc(U);

}  // namespace vesk::port
