#pragma once

// The reference of the game-logic benchmarks: one frame of play whose
// chapter group holds no task.
#include <benchmark/benchmark.h>

#include "bench/unrecorded_host.h"

namespace vesk::bench {

// Runs the empty frame for every iteration of state on host; the start list
// is placed at list.
inline void emptyGameFrames(benchmark::State& state, test::TestHost& host, port::Mem& mem, std::uint32_t list) {
  host.heap_reset();
  mem.set32(list, 0);
  mem.set32(port::A::kChapterGroup, host.task_group_create(list));
  for (auto _ : state) host.game_frame(port::A::kChapterGroup);
}

}  // namespace vesk::bench
