// 3,000 game frames of a typing test on synthetic region files, each with
// the typing mode's steps around it (qwelBefore: the scripted typist and
// the typing frame; qwelAfter: the after-frame step), against 3,000 frames
// of a plain boot of the same files in the same run: the counters give both
// times a frame and the typing step's cost a tick.
#include <benchmark/benchmark.h>

#include <chrono>

#include "bench/synthetic_startup.h"
#include "game/runtime/runtime.h"
#include "lang/language.h"
#include "src/start/game_boot.h"
#include "src/loop/game_parts.h"
#include "src/typing/typing_loop.h"
#include "src/typing/typing_session.h"

namespace {

constexpr int kFrames = 3000;

void TypingStepAgainstPlainFrames(benchmark::State& state) {
  using Clock = std::chrono::steady_clock;
  vesk::bench::SyntheticStartup plain, typing;
  typing.root.write("data/typing/default/words.txt", "amber\nbasil\ncedar\ndaisy\nelder\nfennel\n");
  vesk::lang::setDataDirs({typing.root.path().string()});
  typing.s->settingsFolder = typing.root.path().string() + "/";
  typing.run.start.typing = typing.run.qwelTest = true;
  vesk::GameParts parts;
  vesk::installTyping(parts);
  typing.hooks.boot.typing = parts.start.boot.typing;
  double plainSeconds = 0, typingSeconds = 0;
  for (auto _ : state) {
    if (!vesk::bootGame(*plain.s) || !vesk::bootGame(*typing.s)) state.SkipWithError("the boot failed");
    vesk::game::Runtime& a = *plain.s->boot.host.runtime;
    vesk::game::Runtime& b = *typing.s->boot.host.runtime;
    const auto t0 = Clock::now();
    for (int i = 0; i < kFrames; ++i) a.frame();
    const auto t1 = Clock::now();
    for (int i = 0; i < kFrames; ++i) {
      vesk::qwelBefore(b, 60);
      b.frame();
      vesk::qwelAfter(b);
    }
    const auto t2 = Clock::now();
    plainSeconds += std::chrono::duration<double>(t1 - t0).count();
    typingSeconds += std::chrono::duration<double>(t2 - t1).count();
  }
  const double frames = double(state.iterations()) * kFrames;
  state.counters["plain_us_a_frame"] = 1e6 * plainSeconds / frames;
  state.counters["typing_us_a_frame"] = 1e6 * typingSeconds / frames;
  state.counters["typing_step_us_a_tick"] = 1e6 * (typingSeconds - plainSeconds) / frames;
  state.counters["ratio"] = typingSeconds / plainSeconds;
  vesk::gTyping.reset();
  vesk::gTypist.reset();
  vesk::lang::setDataDirs({});
}
BENCHMARK(TypingStepAgainstPlainFrames)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
