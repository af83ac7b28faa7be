// Props against the frame budget (17.384 ms, one frame at 57.52 Hz): a frame
// of 256 props (the depth list's room), a break of 18 pieces with their 90
// frames, a frame of a room's moving scenery (32 leaves, the 20-drop list, 5
// balls, 4 drips) and a bookshelf's collapse (18 pieces, 234 draws), each
// beside an empty frame of the same host in the same run.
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

// The room's moving scenery, laid out by its groups in a first frame: one
// leaves prop moving 32 leaves, the drip list's 20 drops, a set of 5 balls
// and a group of 4 drips. The leaves' clock is held back so that they never end.
void BM_PropSceneFrame(benchmark::State& state) {
  PropStage stage;
  constexpr U kLeaves = 0x3C770;
  stage.game.define(kLeaves, "prop023_kokonoha_leaves", [&stage](U t) { stage.game.prop023_kokonoha_leaves(t); });
  stage.board.mem.setf32(0x51EA40, -100.0f);
  for (int n : {23, 30, 56}) stage.rom.row(n, PropRow::of(n));
  stage.spawn({.routine = 0x39F60, .prop = 23});
  const U list = stage.spawn({.routine = 0x35E0});
  stage.board.mem.set32(list + 88, 0);
  stage.spawn({.routine = 0x39D80, .prop = 56});
  stage.spawn({.routine = 0x3A0F0, .prop = 30});
  stage.frame();
  stage.frame();
  const U leaves = stage.game.made(kLeaves).at(0);
  for (auto _ : state) {
    stage.board.mem.set32(leaves + 80, 0);
    stage.game.models.clear();
    stage.frame();
  }
  budget(state);
  state.counters["models_drawn"] = static_cast<double>(stage.game.models.size());
}
BENCHMARK(BM_PropSceneFrame);

// The collapse alone: 12 books and 6 loose pieces made, 234 draws.
void BM_PropBookshelfCollapse(benchmark::State& state) {
  PropStage stage;
  constexpr U kShelf = 0x510000;
  stage.board.mem.set16(kShelf + 204, 8);
  stage.board.mem.setf32(kShelf + 148, 1.0f);
  int draws = 0;
  for (auto _ : state) {
    stage.game.created.clear();
    draws = stage.drawsOf([&] { stage.game.prop_bookshelf_collapse(kShelf); });
    // Untimed: the pieces, past their age, end in one frame and free their blocks.
    state.PauseTiming();
    for (const auto& [routine, piece] : stage.game.created) stage.board.mem.set32(piece + 80, 1000);
    stage.frame();
    state.ResumeTiming();
  }
  budget(state);
  state.SetItemsProcessed(state.iterations() * 18);
  state.counters["random_draws"] = draws;
}
BENCHMARK(BM_PropBookshelfCollapse);

}  // namespace
