#pragma once

// What the boss-fight benchmarks share: one frame of a fight's task group as
// the game pass runs it, and the measurement of such frames after 600 frames
// of warm-up (the draw lists grown) as a share of the 16.7 ms frame, with the
// allocations a frame.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>

#include "bench/alloc_count.h"
#include "tests/support/runtime_board.h"

namespace vesk::bench {

inline void bossFightFrame(test::RuntimeBoard& b, std::uint32_t head) {
  using port::A;
  b.mem.set32(A::kSpriteFrame, b.mem.u32(A::kSpriteFrame) + 1);
  b.mem.set32(A::kDepthCount, 0);
  b.rt.drawModels.clear();
  b.rt.task_group_run(head);
}

// fight: anything with frame().
template <class Fight>
void measureFightFrames(benchmark::State& state, Fight& fight) {
  constexpr double kFrameNs = 1e9 / 60.0;
  for (int k = 0; k < 600; ++k) fight.frame();
  const std::uint64_t before = allocations();
  const auto start = std::chrono::steady_clock::now();
  for (auto _ : state) fight.frame();
  const double ns = std::chrono::duration<double, std::nano>(std::chrono::steady_clock::now() - start).count();
  state.counters["share_of_frame"] = ns / static_cast<double>(state.iterations()) / kFrameNs;
  state.counters["allocations_per_frame"] =
      static_cast<double>(allocations() - before) / static_cast<double>(state.iterations());
}

}  // namespace vesk::bench
