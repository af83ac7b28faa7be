// The skip ring's spot with the full bars on a 2D layer whose every tile is
// drawn (no spot is clear: every candidate row of both bars is tried, each
// stopping at its first drawn tile; a frame reads at most 204 rows of 20
// tile words and 160 mask words, 32,640 mask words in all), against an
// empty frame (the first candidate is clear); the allocations a call makes,
// which must be none.
#include <benchmark/benchmark.h>

#include "bench/alloc_count.h"
#include "game/session/skip_ring_spot.h"
#include "port/mem.h"

namespace {

constexpr std::uint32_t kLayers = 0x1000000, kLayerBytes = 4 * 0x2000;

void spots(benchmark::State& state, bool covered) {
  vesk::port::Mem mem;
  mem.map(kLayers, 0x10000);
  if (covered)
    for (std::uint32_t a = kLayers; a < kLayers + kLayerBytes; a += 2) mem.set16(a, 7);
  float x = 0, y = 0, size = 0;
  const std::uint64_t before = vesk::bench::allocations();
  for (auto _ : state) {
    benchmark::DoNotOptimize(vesk::game::skipRingSpot(mem, 40, 0, 1280, 768, 0, 1280, x, y, size));
    benchmark::DoNotOptimize(y);
  }
  state.counters["allocs_per_call"] =
      static_cast<double>(vesk::bench::allocations() - before) / static_cast<double>(state.iterations());
}

void BM_SkipRingSpotCoveredFrame(benchmark::State& state) { spots(state, true); }
BENCHMARK(BM_SkipRingSpotCoveredFrame);

// The reference: the same call on an empty frame.
void BM_SkipRingSpotEmptyFrame(benchmark::State& state) { spots(state, false); }
BENCHMARK(BM_SkipRingSpotEmptyFrame);

}  // namespace
