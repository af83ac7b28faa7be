// The attack places' renumbering at the end of a frame with the most
// attackers a frame lists (13), against one empty frame of play; the loop
// makes no heap allocation (counter allocs; the renumbering's is an error
// when not 0).
#include <benchmark/benchmark.h>

#include "bench/alloc_count.h"
#include "bench/empty_frame.h"
#include "bench/unrecorded_host.h"

namespace {

using vesk::port::A;
using vesk::test::Board;
using U = std::uint32_t;

constexpr U kFirst = 0x560000, kStride = 0x400, kAttackers = 13, kEmptyList = 0x510000;

std::uint64_t allocationsCounter(benchmark::State& state, std::uint64_t before) {
  const std::uint64_t made = vesk::bench::allocations() - before;
  state.counters["allocs"] = static_cast<double>(made);
  return made;
}

void BM_AttackSlotsUpdateThirteen(benchmark::State& state) {
  Board board;
  vesk::bench::Unrecorded<> host(board);
  for (U k = 0; k < kAttackers; ++k) {
    const U obj = kFirst + kStride * k;
    board.mem.set32(obj + 88, 1);
    board.mem.set8(obj + 743, static_cast<std::uint8_t>(2 + k));
    board.mem.set8(A::kAttackPlaces + 20 * (2 + k), 1);
    board.mem.set32(A::kAttackPlaces + 20 * (2 + k) + 4, obj);
  }
  U key = 12345;
  const std::uint64_t before = vesk::bench::allocations();
  for (auto _ : state) {
    // The frame's attackers list themselves at new distances.
    for (U k = 0; k < kAttackers; ++k) {
      key = key * 1103515245u + 12345u;
      board.mem.set32(A::kAttackerList + 8 * k, key >> 20);
      board.mem.set32(A::kAttackerList + 8 * k + 4, kFirst + kStride * k);
    }
    board.mem.set32(A::kAttackerCount, kAttackers);
    host.attack_slots_update();
  }
  if (allocationsCounter(state, before) != 0) state.SkipWithError("the renumbering allocated");
  if (board.mem.fault) state.SkipWithError("a fault in work memory");
}
BENCHMARK(BM_AttackSlotsUpdateThirteen);

void BM_AttackSlotsReferenceEmptyGameFrame(benchmark::State& state) {
  Board board;
  vesk::bench::Unrecorded<> host(board);
  const std::uint64_t before = vesk::bench::allocations();
  vesk::bench::emptyGameFrames(state, host, board.mem, kEmptyList);
  allocationsCounter(state, before);
}
BENCHMARK(BM_AttackSlotsReferenceEmptyGameFrame);

}  // namespace
