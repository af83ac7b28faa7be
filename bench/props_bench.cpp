// Props against the frame budget (17.384 ms, one frame at 57.52 Hz): a frame
// of 256 props (the depth list's room) and a break of 18 pieces with their
// 90 frames, each beside an empty frame of the same host in the same run.
#include <benchmark/benchmark.h>

#include "tests/support/prop_stage.h"

namespace {

using vesk::test::PropRow;
using vesk::test::PropStage;
using U = std::uint32_t;

constexpr double kBudgetNs = 17384000.0;
constexpr int kProps = 256;

void budget(benchmark::State& state) {
  state.counters["share_of_budget"] =
      benchmark::Counter(kBudgetNs / 1e9, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

// The host's walk of an empty group: what any frame costs before its props.
void BM_PropFrameEmpty(benchmark::State& state) {
  PropStage stage;
  for (auto _ : state) stage.frame();
  budget(state);
}
BENCHMARK(BM_PropFrameEmpty);

void BM_PropFrame256(benchmark::State& state) {
  PropStage stage;
  stage.rom.row(15, PropRow::of(15));
  stage.rom.routine(15, 0x3B160);
  for (int k = 0; k < kProps; ++k)
    stage.spawn({.prop = 15, .flags = 1u << 26, .at = {static_cast<float>(k), 0, 30.0f}, .angles = {0x100, 0x200, 0x300}});
  stage.frame();  // their set-up
  for (auto _ : state) {
    stage.game.models.clear();
    stage.frame();
  }
  budget(state);
  state.SetItemsProcessed(state.iterations() * kProps);
}
BENCHMARK(BM_PropFrame256);

// Three props thrown into six pieces each, then the pieces' 90 frames until
// the last has ended.
void BM_PropBreak18Pieces(benchmark::State& state) {
  PropStage stage;
  stage.rom.row(3, PropRow::of(3));
  constexpr U kProp = 0x510000;
  stage.board.mem.set16(kProp + 204, 3);
  stage.board.mem.setf32(kProp + 148, 1.0f);
  for (auto _ : state) {
    stage.group = stage.game.freshTaskGroup();
    stage.game.created.clear();
    for (int k = 0; k < 3; ++k) stage.game.prop_break_pieces(kProp);
    for (int f = 0; f < 91; ++f) {
      stage.game.models.clear();
      stage.frame();
    }
  }
  state.counters["frames_share_of_budget"] =
      benchmark::Counter(91 * kBudgetNs / 1e9, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_PropBreak18Pieces);

}  // namespace
