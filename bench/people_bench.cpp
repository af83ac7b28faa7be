// Hostages against the frame budget (17.384 ms, one frame at 57.52 Hz): a
// frame of 14 people waiting on their captors (the people list's size),
// beside an empty frame of the same host in the same run.
#include <benchmark/benchmark.h>

#include "tests/support/hostage_stage.h"

namespace {

using vesk::test::HostageStage;

constexpr double kBudgetNs = 17384000.0;
constexpr int kPeople = 14;

void budget(benchmark::State& state) {
  state.counters["share_of_budget"] =
      benchmark::Counter(kBudgetNs / 1e9, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

// What the host keeps of a frame is dropped each frame, in both runs.
void frame(HostageStage& stage) {
  stage.game.calls.clear();
  stage.game.shadows.clear();
  stage.game.depthCalls.clear();
  stage.game.attackCalls.clear();
  stage.frame();
}

void BM_HostageFrameEmpty(benchmark::State& state) {
  HostageStage stage;
  for (auto _ : state) frame(stage);
  budget(state);
}
BENCHMARK(BM_HostageFrameEmpty);

// Held people of the waiting scenes, each testing its shot, its strike and
// its captor every frame.
void BM_HostageFrame14Waiting(benchmark::State& state) {
  HostageStage stage;
  constexpr int kScenes[] = {1, 2, 4, 6, 7, 9, 10};
  for (int k = 0; k < kPeople; ++k) {
    const auto t = stage.enter({.scene = kScenes[k % 7], .at = {static_cast<float>(k), 0, 50}});
    stage.captor(t);
  }
  frame(stage);
  for (auto _ : state) frame(stage);
  budget(state);
  state.SetItemsProcessed(state.iterations() * kPeople);
}
BENCHMARK(BM_HostageFrame14Waiting);

}  // namespace
