// Frames of a typing game on synthetic region files with the player's
// statistics kept, each with the typing mode's steps around it: without a
// save (BM_TypingFrame) and with a statistics save due before every frame
// (BM_TypingFrameWithSave), whose durable write goes to the save worker.
// The second measures both kinds in turns in the same run and prints their
// ratio: a save due should cost the frame no more than a tenth.
#include <benchmark/benchmark.h>

#include <chrono>

#include "bench/synthetic_startup.h"
#include "game/runtime/runtime.h"
#include "lang/language.h"
#include "src/loop/game_parts.h"
#include "src/start/game_boot.h"
#include "src/typing/typing_loop.h"
#include "src/typing/typing_session.h"

namespace {

using Clock = std::chrono::steady_clock;
constexpr int kBlock = 200;  // frames of one kind in a turn

// A booted typing game whose statistics are the player's (no typist, no
// test): each sync with a gain writes qwel_stats.txt.
struct TypingGame {
  vesk::bench::SyntheticStartup start;
  vesk::GameParts parts;
  vesk::game::Runtime* rt = nullptr;

  TypingGame() {
    start.root.write("data/typing/default/words.txt", "amber\nbasil\ncedar\ndaisy\nelder\nfennel\n");
    vesk::lang::setDataDirs({start.root.path().string()});
    start.s->settingsFolder = start.root.path().string() + "/";
    start.run.qwel = true;
    vesk::installTyping(parts);
    start.hooks.boot.typing = parts.start.boot.typing;
    if (vesk::bootGame(*start.s)) rt = start.s->boot.host.runtime.get();
  }
  ~TypingGame() {
    vesk::qwelStatsWait();
    vesk::gTyping.reset();
    vesk::gQwel = false;
    vesk::lang::setDataDirs({});
  }
  // kBlock frames, each after a statistics save due when `save`; seconds.
  double frames(bool save) {
    const auto t0 = Clock::now();
    for (int i = 0; i < kBlock; ++i) {
      if (save) {
        ++vesk::gTyping->stats.letters;
        vesk::qwelStatsSync();
      }
      vesk::qwelBefore(*rt, 60);
      rt->frame();
      vesk::qwelAfter(*rt);
    }
    return std::chrono::duration<double>(Clock::now() - t0).count();
  }
};

void BM_TypingFrame(benchmark::State& state) {
  TypingGame game;
  if (!game.rt) return state.SkipWithError("the boot failed");
  for (auto _ : state) game.frames(false);
  state.SetItemsProcessed(state.iterations() * kBlock);
}
BENCHMARK(BM_TypingFrame)->Unit(benchmark::kMillisecond);

void BM_TypingFrameWithSave(benchmark::State& state) {
  TypingGame game;
  if (!game.rt) return state.SkipWithError("the boot failed");
  double plain = 0, saving = 0;
  for (auto _ : state) {
    plain += game.frames(false);
    saving += game.frames(true);
  }
  const double frames = double(state.iterations()) * kBlock;
  state.counters["frame_us"] = 1e6 * plain / frames;
  state.counters["frame_with_save_us"] = 1e6 * saving / frames;
  state.counters["ratio"] = saving / plain;
}
BENCHMARK(BM_TypingFrameWithSave)->Unit(benchmark::kMillisecond);

}  // namespace
