// The iron ball's chain of 8 links on the hand, one frame of it (the move,
// both sweeps and the 8 link draws), against one empty frame of play.
#include <benchmark/benchmark.h>

#include "bench/empty_frame.h"

namespace {

using vesk::test::Board;
using U = std::uint32_t;

constexpr U kCarrier = 0x560000, kBall = 0x561000, kLinkModels = 0x562000, kEmptyList = 0x510000;

void BM_IronChainSimulateEightLinks(benchmark::State& state) {
  Board board;
  vesk::bench::Unrecorded<> host(board);
  host.heap_reset();
  for (U i = 0; i <= 10; ++i) {
    board.mem.set32(0xAFD40 + 8 * i, kLinkModels);
    board.mem.setf32(0xAFD44 + 8 * i, 1.0f);
  }
  const U chain = host.mem_alloc(696);
  board.mem.set32(chain + 684, kCarrier);
  board.mem.set32(chain + 688, kBall);
  host.iron_chain_init(chain, 0.0f, 8.0f, 5.0f, 0.0f, 2.0f, 0.0f, 11.0f, 1.375f);
  float swing = 0.0f;
  for (auto _ : state) {
    // The ball swings to and fro below the hand.
    swing = swing > 4.0f ? -4.0f : swing + 0.1f;
    board.mem.setf32(chain + 100 + 36 * 8, swing);
    host.iron_chain_simulate(chain);
  }
  if (board.mem.fault) state.SkipWithError("a fault in work memory");
}
BENCHMARK(BM_IronChainSimulateEightLinks);

void BM_IronChainReferenceEmptyGameFrame(benchmark::State& state) {
  Board board;
  vesk::bench::Unrecorded<> host(board);
  vesk::bench::emptyGameFrames(state, host, board.mem, kEmptyList);
}
BENCHMARK(BM_IronChainReferenceEmptyGameFrame);

}  // namespace
