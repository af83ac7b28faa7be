// Frames of a typing game on synthetic region files with the player's
// statistics kept, each with the typing mode's steps around it, in blocks
// of one second of play (60 frames): without a save (BM_TypingFrame) and
// with a statistics save due at the first frame of every block
// (BM_TypingFrameWithSave: thirty times as often as the game saves), whose
// durable write goes to the save worker. The second measures both kinds in
// turns in the same run and prints their ratio, which stays within 1.1, and
// what the save costs the frame it is due in (save_us) against the same
// durable write on the frame (save_on_the_frame_us).
#include <benchmark/benchmark.h>

#include <chrono>
#include <string>

#include "bench/synthetic_startup.h"
#include "game/runtime/runtime.h"
#include "lang/language.h"
#include "src/loop/game_parts.h"
#include "src/start/game_boot.h"
#include "src/typing/typing_loop.h"
#include "src/typing/typing_session.h"

namespace {

using Clock = std::chrono::steady_clock;
constexpr int kBlock = 60;  // frames of one kind in a turn: a second of play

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
    start.run.start.typing = true;
    vesk::installTyping(parts);
    start.hooks.boot.typing = parts.start.boot.typing;
    if (vesk::bootGame(*start.s)) rt = start.s->boot.host.runtime.get();
  }
  ~TypingGame() {
    vesk::qwelStatsWait();
    vesk::gTyping.reset();
    vesk::lang::setDataDirs({});
  }
  // kBlock frames, the first after a statistics save due when `save`;
  // seconds. saveSeconds gets the time of the save's own step.
  double frames(bool save, double& saveSeconds) {
    const auto t0 = Clock::now();
    for (int i = 0; i < kBlock; ++i) {
      if (save && i == 0) {
        const auto s0 = Clock::now();
        ++vesk::gTyping->stats.letters;
        vesk::qwelStatsSync();
        saveSeconds += std::chrono::duration<double>(Clock::now() - s0).count();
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
  double none = 0;
  for (auto _ : state) game.frames(false, none);
  state.SetItemsProcessed(state.iterations() * kBlock);
}
BENCHMARK(BM_TypingFrame)->Unit(benchmark::kMillisecond);

void BM_TypingFrameWithSave(benchmark::State& state) {
  TypingGame game;
  if (!game.rt) return state.SkipWithError("the boot failed");
  double plain = 0, saving = 0, saves = 0, inPlace = 0;
  const std::string beside = game.start.root.file("in_place.txt");
  for (auto _ : state) {
    plain += game.frames(false, saves);
    saving += game.frames(true, saves);
    // The same durable write on the frame itself, for comparison.
    const auto t0 = Clock::now();
    vesk::gQwelLife.save(beside);
    inPlace += std::chrono::duration<double>(Clock::now() - t0).count();
  }
  const double frames = double(state.iterations()) * kBlock;
  state.counters["frame_us"] = 1e6 * plain / frames;
  state.counters["frame_with_save_us"] = 1e6 * saving / frames;
  state.counters["save_us"] = 1e6 * saves / double(state.iterations());
  state.counters["save_on_the_frame_us"] = 1e6 * inPlace / double(state.iterations());
  state.counters["ratio"] = saving / plain;
}
BENCHMARK(BM_TypingFrameWithSave)->Unit(benchmark::kMillisecond);

}  // namespace
