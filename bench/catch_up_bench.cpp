// The late joiner's catch-up: the host's frames replayed back to back on
// the freshly booted game, against as many plain game frames in the same
// run, with the frames a second and the time that ten minutes of the host's
// play (34,500 frames) take to replay.
#include <benchmark/benchmark.h>

#include <chrono>

#include "bench/synthetic_startup.h"
#include "game/runtime/runtime.h"
#include "src/online/catch_up.h"
#include "src/start/game_boot.h"
#include "src/start/start_hooks.h"

namespace {

using Clock = std::chrono::steady_clock;

double seconds(Clock::time_point from, Clock::time_point to) {
  return std::chrono::duration<double>(to - from).count();
}

constexpr std::size_t kReplayed = 3450;  // a tenth of ten minutes of play
constexpr double kTenMinutes = 34500;

// A joining computer whose host played kReplayed frames with its first
// seat's gun on the screen.
struct LateJoin : vesk::OnlineGame {
  bool connect(const vesk::net::NetArgs&, vesk::net::Settings&, std::string&, int) override {
    return true;
  }
  Session session() const override { return {}; }
  bool ready(vesk::game::Runtime&, std::string&, int) override { return true; }
  std::string finish(vesk::game::Runtime&, int) override { return ""; }
  void leave(int) override {}
  bool joiner() const override { return true; }
  std::uint64_t lateJoinFrames() const override { return kReplayed; }
  bool joinLog(std::vector<vesk::net::Frame>& frames, std::vector<std::uint64_t>&,
               std::string&) override {
    frames.assign(kReplayed, {});
    for (vesk::net::Frame& f : frames) f[0].seat[0] = {1, 10, 20};
    return true;
  }
  void applyInputs(vesk::game::Runtime& rt, const vesk::net::Frame& frame) override {
    rt.gunInput[0].onScreen = frame[0].seat[0].buttons & 1;
    rt.gunInput[0].x = frame[0].seat[0].x;
    rt.gunInput[0].y = frame[0].seat[0].y;
  }
};

void BM_CatchUpAgainstPlainFrames(benchmark::State& state) {
  vesk::bench::SyntheticStartup start;
  if (!start.boot(state)) return;
  vesk::Startup& s = *start.s;
  s.online = std::make_unique<LateJoin>();
  double catchUpSeconds = 0, plainSeconds = 0;
  for (auto _ : state) {
    std::string error;
    const auto t0 = Clock::now();
    if (!vesk::joinerCatchUp(s, error)) state.SkipWithError(error.c_str());
    const auto t1 = Clock::now();
    vesk::game::Runtime& rt = *s.boot.host.runtime;
    for (std::size_t f = 0; f < kReplayed; ++f) rt.frame();
    const auto t2 = Clock::now();
    catchUpSeconds += seconds(t0, t1);
    plainSeconds += seconds(t1, t2);
  }
  const double frames = static_cast<double>(kReplayed) * static_cast<double>(state.iterations());
  state.counters["frames_per_s"] = frames / catchUpSeconds;
  state.counters["ten_minutes_s"] = kTenMinutes * catchUpSeconds / frames;
  state.counters["ratio"] = catchUpSeconds / plainSeconds;
}
BENCHMARK(BM_CatchUpAgainstPlainFrames)->Unit(benchmark::kMillisecond);

}  // namespace
