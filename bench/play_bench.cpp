// One frame of play and one fade step, against the frame budget and a plain
// host loop.
#include <benchmark/benchmark.h>

#include <bit>
#include <vector>

#include "tests/support/game_host.h"

namespace {

using vesk::test::Board;
using vesk::test::TestHost;
using U = std::uint32_t;

constexpr U kList = 0x510000, kMake = 0x30000, kActor = 0x31000;
constexpr int kTasks = 200;
constexpr double kFrameSeconds = 1.0 / 60;  // a 60 Hz display frame: 16.7 ms

// game_frame over a chapter group of 200 tasks that each do a little of what
// actors do: a random number, a coprocessor transform and a word of state.
void BM_GameFrame200Tasks(benchmark::State& state) {
  Board board;
  TestHost host(board);
  host.heap_reset();
  host.define(kActor, "actor", [&](U task) {
    host.rand();
    vesk::port::Gxu::Out out;
    const U point[3] = {std::bit_cast<U>(1.0f), std::bit_cast<U>(2.0f), std::bit_cast<U>(3.0f)};
    host.copro(26, point, 3, out);
    board.mem.set32(task + 32, board.mem.u32(task + 32) + out.words[0]);
  });
  host.define(kMake, "make", [&](U) {
    for (int k = 0; k < kTasks; ++k) host.task_create(kActor, 48);
  });
  board.mem.set32(kList, kMake);
  board.mem.set32(kList + 4, 0);
  board.mem.set32(0x53E080, host.task_group_create(kList));
  for (auto _ : state) host.game_frame(0x53E080);
  // How many game ticks fit into one display frame: the game needs 4 (about
  // 57.5 ticks a second) and 30 while fast-forwarding.
  state.counters["ticks_per_frame"] =
      benchmark::Counter(static_cast<double>(state.iterations()) * kFrameSeconds,
                         benchmark::Counter::kIsRate);
}
BENCHMARK(BM_GameFrame200Tasks);

void BM_FadeStep(benchmark::State& state) {
  Board board;
  TestHost host(board);
  host.heap_reset();
  board.mem.set32(kList, 0);
  host.task_group_create(kList);
  host.palette_fade_out_start(std::bit_cast<U>(1e9f));  // a level that lasts
  const U t = board.mem.u32(board.mem.u32(0x512330) + 16);
  for (auto _ : state) host.palette_fade_out_task(t);
  state.SetBytesProcessed(state.iterations() * 3072 * 4);
}
BENCHMARK(BM_FadeStep);

// The reference: the same 3072 two-value blends over a host array.
void BM_FadeStepReferenceHostArray(benchmark::State& state) {
  std::vector<U> source(3072, 0x00400080), faded(3072);
  const U level = 20;
  for (auto _ : state) {
    for (std::size_t i = 0; i < source.size(); ++i)
      faded[i] = ~(level * (0x00FF00FFu - source[i])) >> 5 & 0x00FF00FFu;
    benchmark::DoNotOptimize(faded.data());
  }
  state.SetBytesProcessed(state.iterations() * 3072 * 4);
}
BENCHMARK(BM_FadeStepReferenceHostArray);

}  // namespace
