// The task walk, the end of a task and the game heap, each against the plain
// host operation it stands for.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <functional>
#include <vector>

#include "tests/support/game_host.h"

namespace {

using vesk::test::Board;
using vesk::test::TestHost;
using U = std::uint32_t;

constexpr U kList = 0x510000;
constexpr U kMake = 0x30000, kWork = 0x31000, kExiting = 0x32000, kRespawn = 0x33000;
constexpr int kTasks = 500;

// A group of kTasks tasks whose routine adds to a counter.
struct Group {
  Board board;
  TestHost host{board};
  U head = 0;
  long counter = 0;

  explicit Group(U routine = kWork) {
    host.heap_reset();
    host.define(kWork, "work", [this](U) { ++counter; });
    host.define(kMake, "make", [this, routine](U) {
      for (int k = 0; k < kTasks; ++k) host.task_create(routine, 64);
    });
    board.mem.set32(kList, kMake);
    board.mem.set32(kList + 4, 0);
    head = host.task_group_create(kList);
  }
};

void BM_TaskWalk500(benchmark::State& state) {
  Group g;
  for (auto _ : state) g.host.task_group_run(g.head);
  benchmark::DoNotOptimize(g.counter);
  state.SetItemsProcessed(state.iterations() * kTasks);
}
BENCHMARK(BM_TaskWalk500);

// The reference: the same 500 calls through std::function from a host list.
void BM_TaskWalkReferenceHostList(benchmark::State& state) {
  long counter = 0;
  std::vector<std::function<void(U)>> list(kTasks, [&](U) { ++counter; });
  for (auto _ : state)
    for (U k = 0; k < kTasks; ++k) list[k](k);
  benchmark::DoNotOptimize(counter);
  state.SetItemsProcessed(state.iterations() * kTasks);
}
BENCHMARK(BM_TaskWalkReferenceHostList);

// Ending tasks: a spawner makes kExits tasks a walk, each of which ends in
// the same walk; the next walk unlinks them. A frame may end a few dozen tasks
// (effects, shots and kills that end). Measured with task_exit's unwind and,
// as the reference, with the same bookkeeping done by a plain return.
constexpr int kExits = 32;

void endingTasks(benchmark::State& state, bool unwind) {
  Board board;
  TestHost host(board);
  host.heap_reset();
  host.define(kExiting, "exiting", [&](U task) {
    if (unwind) host.task_exit();
    board.mem.set32(task + 8, 0);
    board.mem.set32(task + 12, 0);
    board.mem.set32(task, vesk::port::A::kTaskUnlink);
  });
  host.define(kWork, "spawner", [&](U) {
    for (int k = 0; k < kExits; ++k) host.task_create(kExiting, 64);
  });
  host.define(kRespawn, "start", [&](U) { host.task_create(kWork, 64); });
  board.mem.set32(kList, kRespawn);
  board.mem.set32(kList + 4, 0);
  const U head = host.task_group_create(kList);
  for (auto _ : state) host.task_group_run(head);
  state.SetItemsProcessed(state.iterations() * kExits);
  // How many such walks fit in one frame of 16.7 ms.
  state.counters["walks_per_frame"] =
      benchmark::Counter(static_cast<double>(state.iterations()) * 0.0167,
                         benchmark::Counter::kIsRate);
}

void BM_TaskExitUnwind32(benchmark::State& state) { endingTasks(state, true); }
BENCHMARK(BM_TaskExitUnwind32);

void BM_TaskExitReferenceReturn32(benchmark::State& state) { endingTasks(state, false); }
BENCHMARK(BM_TaskExitReferenceReturn32);

constexpr int kBlocks = 1000;

U sizeOf(int k) { return static_cast<U>(16 + (k * 37) % 400); }

void BM_Heap1000AllocFree(benchmark::State& state) {
  Board board;
  TestHost host(board);
  host.heap_reset();
  std::vector<U> blocks(kBlocks);
  for (auto _ : state) {
    for (int k = 0; k < kBlocks; ++k) blocks[k] = host.mem_alloc(sizeOf(k));
    for (int k = 0; k < kBlocks; k += 2) host.mem_free(blocks[k]);
    for (int k = 1; k < kBlocks; k += 2) host.mem_free(blocks[k]);
  }
  state.SetItemsProcessed(state.iterations() * kBlocks);
}
BENCHMARK(BM_Heap1000AllocFree);

// The reference: the host's malloc and free in the same pattern.
void BM_Heap1000ReferenceMalloc(benchmark::State& state) {
  std::vector<void*> blocks(kBlocks);
  for (auto _ : state) {
    for (int k = 0; k < kBlocks; ++k) blocks[k] = std::malloc(sizeOf(k));
    benchmark::DoNotOptimize(blocks.data());
    for (int k = 0; k < kBlocks; k += 2) std::free(blocks[k]);
    for (int k = 1; k < kBlocks; k += 2) std::free(blocks[k]);
  }
  state.SetItemsProcessed(state.iterations() * kBlocks);
}
BENCHMARK(BM_Heap1000ReferenceMalloc);

}  // namespace
