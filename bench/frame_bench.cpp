// One game frame against plain references in the same run: a Boss Mode
// lead-in of 40,000 arcade frames on an idle game against as many walks of an
// empty task group; a stuck survival lead-in against 40,000 plain arcade
// frames; a steady frame of 500 model draws (with the heap allocations it
// makes) against appending 500 draws to a vector; a frame of 200 tasks with
// the comparison replay attached against the same frame without it; the 2D
// layer's frame step with a 40-sprite HUD against an idle frame, a frame with
// the ranking screen drawing its page against the same idle frame, and the
// allocations of 600 frames of a synthetic chapter.
#include <benchmark/benchmark.h>

#include <fstream>
#include <string>
#include <vector>

#include "bench/alloc_count.h"
#include "game/runtime/diff_replay.h"
#include "game/runtime/mode_steps.h"
#include "game/runtime/runtime.h"
#include "tests/support/board2d.h"
#include "tests/support/temp_dir.h"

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
  static_cast<vesk::port::Game<vesk::port::A>&>(board.rt).bossMode = 1;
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

// The lead-in loop itself must add nothing measurable to the frames it runs.
void BM_SurvivalLeadInStuck(benchmark::State& state) {
  Board board;
  board.mem.set16(0x51F494, 4);
  volatile int survivalState = 1;
  for (auto _ : state) vesk::game::modes::leadIn(board.rt, [&] { return survivalState == 1; });
}
BENCHMARK(BM_SurvivalLeadInStuck)->Unit(benchmark::kMillisecond);

void BM_SurvivalLeadIn40000FramesReference(benchmark::State& state) {
  Board board;
  board.mem.set16(0x51F494, 4);
  for (auto _ : state)
    for (int i = 0; i < vesk::game::modes::kMostLeadInFrames; ++i) board.rt.frame_one();
}
BENCHMARK(BM_SurvivalLeadIn40000FramesReference)->Unit(benchmark::kMillisecond);

// A game in play whose chapter group holds 200 tasks of 64 bytes.
struct PlayBoard : Board {
  PlayBoard() {
    mem.set16(0x51F494, 4);
    mem.set16(0x51F4C8, 2);
    mem.set32(0x51F284, 5);  // a seat in play keeps the game in play
    const U head = rt.mem_alloc(36);
    mem.set32(head, 0x14E70);
    mem.set32(head + 16, head);
    mem.set32(head + 20, head);
    mem.set32(0x53E080, head);
    mem.set32(0x512330, head);
    for (int i = 0; i < 200; ++i) rt.task_create(0x14E90, 64);
  }
};

// Each frame writes a record of its 200 tasks and, every 600 frames, a 1 MB
// dump; the record file grows by about 14 KB a frame.
void BM_Frame200TasksReplayAttached(benchmark::State& state) {
  PlayBoard board;
  vesk::test::TempDir dir;
  std::string inputs = "VESKINP1INPT";
  for (U v : {1u, 0u, 0u}) inputs.append(reinterpret_cast<const char*>(&v), 4);
  dir.write("inputs.bin", inputs);
  const std::string map = dir.write("state_map.tsv", "players\t51F284\t198\nmode\t51F494\t4\n");
  vesk::game::DiffReplay replay;
  std::string error;
  if (!replay.load(dir.path().string(), map, error)) {
    state.SkipWithError(error.c_str());
    return;
  }
  board.rt.diffReplay = &replay;
  for (auto _ : state) board.rt.frame();
  board.rt.diffReplay = nullptr;
  state.counters["tasks"] = static_cast<double>(replay.taskOrder.size());
}
BENCHMARK(BM_Frame200TasksReplayAttached)->Iterations(3000);

void BM_Frame200TasksReference(benchmark::State& state) {
  PlayBoard board;
  for (auto _ : state) board.rt.frame();
  if (board.mem.u16(0x51F4C8) != 2) state.SkipWithError("the game left play");
}
BENCHMARK(BM_Frame200TasksReference)->Iterations(3000);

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

// The 2D layer: the frame's 2D step with a HUD of 40 sprites placed, against
// an idle board's whole frame; and a synthetic chapter of 600 frames, each
// with its HUD, counting the heap allocations (none are expected but the
// card latch's growth).
struct HudBoard : Board {
  static constexpr U kSheet = 0x180000;
  HudBoard() {
    // Sprites 300 to 339, each a 3 x 2 sheet of one shared layout, in bank 60.
    mem.set16(kSheet, 3);
    mem.set16(kSheet + 2, 2);
    for (U k = 0; k < 6; ++k) mem.set16(kSheet + 4 + 2 * k, static_cast<std::uint16_t>(k + 1));
    for (U s = 300; s < 340; ++s) {
      mem.set32(0xA6598 + 12 * s, kSheet);
      mem.set16(0xA9B60 + 2 * s, 60);
    }
    rt.sprites_ensure();
    mem.set32(0x5123F0 + 16 * 60, 3);
  }
  void hud() {
    for (U s = 300; s < 340; ++s) {
      const auto i = static_cast<int>(s - 300);
      rt.sprite_draw_anim(0x1000000, 1, 0, 3 * (i % 20), 40 + 3 * (i / 20), s);
    }
  }
};

void BM_SpritesFrameWith40SpriteHud(benchmark::State& state) {
  HudBoard board;
  board.rt.sprites_frame();
  board.hud();
  const std::uint64_t before = vesk::bench::allocations();
  for (auto _ : state) {
    board.rt.sprites_frame();
    board.hud();
  }
  state.counters["allocs/frame"] = static_cast<double>(vesk::bench::allocations() - before) /
                                   static_cast<double>(state.iterations());
}
BENCHMARK(BM_SpritesFrameWith40SpriteHud);

void BM_EmptyFrameReference(benchmark::State& state) {
  Board board;
  board.rt.frame();
  for (auto _ : state) board.rt.frame();
}
BENCHMARK(BM_EmptyFrameReference);

// The ranking screen's worst frame: its page task draws five rows of
// places, grades, names and scores every frame (the arcade draws a page once
// in 240 frames), with the game's frame around it.
void BM_FrameWithRankingScreen(benchmark::State& state) {
  vesk::test::Board2d board;
  auto& mem = board.mem;
  board.rt.ranking_backup_ensure();
  for (U c = 33; c <= 90; ++c) {
    mem.set32(0x22330 + 4 * c, 600 + c);  // the font's glyph sprites
    board.sprite(600 + c, 1, 1);
  }
  for (U g = 0; g < 8; ++g) board.sprite(561 + g, 2, 2);  // the grade icons
  mem.set8(vesk::port::A::kRankingPage, 0);
  const U task = board.rt.task_create(0x22040, 88);
  board.rt.frame();
  for (auto _ : state) {
    mem.set32(vesk::port::A::kRankingPageTimer, 236);  // the drawing frame
    board.rt.run(0x22040, task);
    board.rt.frame();
  }
  if (board.rt.cellSprite[vesk::test::Board2d::index(vesk::test::kLayer2, 57, 12)] == 0)
    state.SkipWithError("the page drew no score");
}
BENCHMARK(BM_FrameWithRankingScreen);

void BM_SyntheticChapter600Frames(benchmark::State& state) {
  HudBoard board;
  board.rt.chapter_start(0, 0, 1, 4);
  board.rt.frame();
  board.hud();
  std::uint64_t allocations = 0;
  for (auto _ : state) {
    const std::uint64_t before = vesk::bench::allocations();
    for (int f = 0; f < 600; ++f) {
      board.rt.frame();
      board.hud();
    }
    allocations += vesk::bench::allocations() - before;
  }
  state.counters["allocs/600 frames"] =
      static_cast<double>(allocations) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_SyntheticChapter600Frames)->Unit(benchmark::kMillisecond);

}  // namespace
