// One game frame against plain references in the same run: a Boss Mode
// lead-in of 40,000 arcade frames on an idle game against as many walks of an
// empty task group, and a steady frame of 500 model draws (with the heap
// allocations it makes) against appending 500 draws to a vector.
#include <benchmark/benchmark.h>

#include <vector>

#include "bench/alloc_count.h"
#include "game/runtime/runtime.h"

namespace {

using vesk::game::Runtime;
using U = std::uint32_t;

struct Board {
  vesk::port::Mem mem;
  std::vector<U> copro = std::vector<U>(256);
  vesk::port::Gxu gxu{copro.data(), copro.size()};
  Runtime rt{mem, gxu};

  Board() {
    mem.map(0, 0x200000);
    mem.map(0x500000, 0x100000);
    mem.map(0x700000, 0x10000);
    rt.localScratch = 0x700000;
    rt.heap_reset();
    rt.palette_ram_map();
  }
};

void BM_BossLeadIn40000Frames(benchmark::State& state) {
  Board board;
  board.mem.set16(0x51F494, 4);
  board.rt.bossMode = 1;
  for (auto _ : state) {
    board.rt.bossNextOn = 1;  // stuck: the tick runs its 40,000 extra frames
    board.rt.frame();
  }
  state.counters["frames"] = benchmark::Counter(40001.0 * static_cast<double>(state.iterations()));
}
BENCHMARK(BM_BossLeadIn40000Frames)->Unit(benchmark::kMillisecond);

void BM_BossLeadIn40000EmptyWalksReference(benchmark::State& state) {
  Board board;
  const U head = board.rt.mem_alloc(36);
  board.mem.set32(head, 0x14E70);
  board.mem.set32(head + 16, head);
  board.mem.set32(head + 20, head);
  for (auto _ : state)
    for (int i = 0; i < 40001; ++i) board.rt.task_group_run(head);
}
BENCHMARK(BM_BossLeadIn40000EmptyWalksReference)->Unit(benchmark::kMillisecond);

void BM_SteadyFrame500Draws(benchmark::State& state) {
  Board board;
  board.gxu.m = {1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 100};
  const auto frame = [&] {
    board.rt.drawModels.clear();
    for (U i = 0; i < 500; ++i) board.rt.geo_draw_model(i);
  };
  frame();  // the list grows once
  const std::uint64_t before = vesk::bench::allocations();
  for (auto _ : state) frame();
  state.counters["allocs/frame"] = static_cast<double>(vesk::bench::allocations() - before) /
                                   static_cast<double>(state.iterations());
}
BENCHMARK(BM_SteadyFrame500Draws);

void BM_SteadyFrame500DrawsVectorReference(benchmark::State& state) {
  std::vector<vesk::game::DrawModel> list;
  list.reserve(500);
  for (auto _ : state) {
    list.clear();
    for (U i = 0; i < 500; ++i) {
      vesk::game::DrawModel d;
      d.model = i;
      list.push_back(d);
    }
    benchmark::DoNotOptimize(list.data());
  }
}
BENCHMARK(BM_SteadyFrame500DrawsVectorReference);

}  // namespace
