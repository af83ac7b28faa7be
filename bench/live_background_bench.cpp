// The live menu background's cost on the main thread, as the call reports
// it in its out-value: while a slow preparation of its world is pending,
// and while its attract runs and is drawn, each against an empty menu frame
// in the same run. And the peak of the resident memory while the live
// background, the next chapter's prefetch and the settings pictures all
// load their worlds at once, against the prefetch's world loaded alone.
// The worlds are the synthetic region files and the 500-model stage, drawn
// at 1280 x 720 on the same OpenGL context (llvmpipe here).
#include <benchmark/benchmark.h>
#include <malloc.h>

#include <chrono>
#include <cstdio>
#include <fstream>
#include <future>
#include <memory>
#include <string>
#include <thread>

#include "bench/bench_gl.h"
#include "bench/menu_loop.h"
#include "bench/stage_of_500.h"
#include "bench/synthetic_startup.h"
#include "game/session/view_prefetch.h"
#include "game/settings/launch_config.h"
#include "render/renderer.h"
#include "src/menus/live_background.h"
#include "src/menus/menu_governors.h"
#include "src/menus/preview_run.h"
#include "tests/support/temp_dir.h"

namespace {

using Clock = std::chrono::steady_clock;
using vesk::LiveBackground;

constexpr int kWidth = 1280, kHeight = 720;
constexpr std::uint64_t kMenuFrameNs = 1'000'000'000ULL / 60;
constexpr std::uint64_t kTickNs = 17'384'000ULL;  // the arcade's rate
// Menu frames the live world may take to boot, prepare, finish and show.
constexpr int kMostFramesToShow = 20000;

double msSince(Clock::time_point from) {
  return std::chrono::duration<double, std::milli>(Clock::now() - from).count();
}

// The synthetic region files, written once for the whole run, with the
// attract's order of modes (the next mode after each) in the program.
const std::string& regions() {
  static const vesk::bench::SyntheticStartup files;
  static const bool ordered = [] {
    vesk::test::ArcadeRegions r;
    r.attractOrder({{0, 9}, {9, 3}, {3, 6}, {6, 8}, {8, 9}});
    r.write(files.run.regions);
    return true;
  }();
  (void)ordered;
  return files.run.regions;
}

// The live background in the remake look over a clock that moves a menu
// frame a call; its world's preparation is the bench's.
struct Live {
  vesk::test::TempDir folder;
  vesk::LiveStills stills{vesk::StillNames{folder.path().string() + "/", ""}};
  vesk::game::LaunchConfig settings;
  vesk::MenuRate rate;
  std::uint64_t now = 1'000'000'000ULL;
  std::unique_ptr<LiveBackground> bg;

  explicit Live(vesk::LivePrepare prepare) {
    settings.menustyle = 1;
    rate.gpuClass = 0;
    vesk::LiveHooks h;
    h.prepare = std::move(prepare);
    h.chooseArcadeRoms = [](std::string&, std::string&, std::string&, std::string&) { return false; };
    h.liveOn = [] { return true; };
    h.nowNs = [this] { return now; };
    h.nowMs = [this] { return now / 1'000'000ULL; };
    h.tickPeriod = [] { return kTickNs; };
    // The synthetic attract draws no models of its own: its pictures are
    // never held back for that.
    vesk::LiveSwitches sw;
    sw.noHold = true;
    bg = std::make_unique<LiveBackground>(stills, std::move(h), sw);
    bg->in.settings = &settings;
    bg->in.rate = &rate;
    bg->in.frontendBuilt = true;
    bg->in.regions = regions();
  }
  // One menu frame's call; its main-thread milliseconds.
  double frame() {
    now += kMenuFrameNs;
    bg->liveBackground(true, kWidth, kHeight);
    return bg->mainMs;
  }
  // Calls until the first live picture shows; false when none comes.
  bool untilShown() {
    for (int i = 0; i < kMostFramesToShow && !bg->liveShown(); ++i) {
      frame();
      if (bg->loading()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return bg->liveShown();
  }
};

// Each iteration an empty menu frame and a call of the live background;
// the two times a frame (the call's from its out-value) and their ratio.
void againstEmptyFrames(benchmark::State& state, Live& live) {
  vesk::bench::EmptyMenuFrame empty;
  double liveMs = 0, emptyMs = 0;
  const std::uint64_t pictures = live.bg->pictures();
  for (auto _ : state) {
    const auto t0 = Clock::now();
    empty.pass();
    emptyMs += msSince(t0);
    liveMs += live.frame();
  }
  gl::Finish();
  const auto n = static_cast<double>(state.iterations());
  // In microseconds: both are far below a millisecond.
  state.counters["live_us"] = 1e3 * liveMs / n;
  state.counters["empty_frame_us"] = 1e3 * emptyMs / n;
  state.counters["ratio"] = liveMs / emptyMs;
  state.counters["pictures_a_frame"] = static_cast<double>(live.bg->pictures() - pictures) / n;
}

void BM_LiveBackgroundWhileLoading(benchmark::State& state) {
  if (!vesk::bench::glReady(state)) return;
  // The preparation waits until the measurement is over.
  std::promise<void> gate;
  const std::shared_future<void> open = gate.get_future().share();
  const vesk::LivePrepare real = vesk::livePreparation(vesk::bench::kMakers);
  Live live([open, real](const std::string& r, const std::string& t, const std::string& d, const std::string& pc,
                         int blood, vesk::game::ModelMix mix, bool rainbow) {
    open.wait();
    return real(r, t, d, pc, blood, mix, rainbow);
  });
  live.frame();
  againstEmptyFrames(state, live);
  if (!live.bg->loading()) state.SkipWithError("the preparation was not pending");
  gate.set_value();
}
BENCHMARK(BM_LiveBackgroundWhileLoading);

void BM_LiveBackgroundRunning(benchmark::State& state) {
  if (!vesk::bench::glReady(state)) return;
  Live live(vesk::livePreparation(vesk::bench::kMakers));
  if (!live.untilShown()) {
    state.SkipWithError("the live attract showed no picture");
    return;
  }
  againstEmptyFrames(state, live);
}
BENCHMARK(BM_LiveBackgroundRunning);

// Linux's figures of this process in MB: the resident memory now (VmRSS)
// or its peak (VmHWM) since the last reset.
double memoryMb(const std::string& field) {
  std::ifstream status("/proc/self/status");
  for (std::string line; std::getline(status, line);)
    if (line.rfind(field + ":", 0) == 0) return std::stod(line.substr(field.size() + 1)) / 1024.0;
  return 0;
}

// Starts a new peak at the resident memory of now, the freed heap given
// back first; false when Linux does not let the peak be reset.
bool newPeak() {
  malloc_trim(0);
  std::ofstream clear("/proc/self/clear_refs");
  clear << "5";
  clear.close();
  return static_cast<bool>(clear);
}

// The prefetch's world of chapter 2, prepared and finished.
void prefetchedWorld(vesk::game::ViewPrefetch& prefetch) {
  prefetch.start(regions(), "", "", 1, "", 0, {});
  vesk::game::GameView view;
  std::string error;
  if (auto prepared = prefetch.take(1, "", 0, {})) view.finish(std::move(prepared), error);
  gl::Finish();
  view.renderer.shutdown();
}

void BM_PeakMemoryWhileAllLoad(benchmark::State& state) {
  if (!vesk::bench::glReady(state)) return;
  double oneMb = 0, allMb = 0, before = 0;
  for (auto _ : state) {
    if (!newPeak()) {
      state.SkipWithError("the peak of the resident memory cannot be reset");
      return;
    }
    before = memoryMb("VmRSS");
    {
      vesk::game::ViewPrefetch prefetch(vesk::bench::prepareStage);
      prefetchedWorld(prefetch);
    }
    oneMb += memoryMb("VmHWM") - before;

    newPeak();
    const double start = memoryMb("VmRSS");
    {
      Live live(vesk::livePreparation(vesk::bench::kMakers));
      vesk::test::TempDir previews;
      vesk::PreviewHooks h;
      h.prepare = vesk::previewPreparation(vesk::bench::kMakers);
      h.nowNs = [] { return SDL_GetTicksNS(); };
      h.readBack = [](int w, int hh) { return vesk::Renderer::readBack(w, hh); };
      vesk::PreviewRun pictures(std::move(h));
      pictures.in.settings = &live.settings;
      pictures.in.frontendBuilt = true;
      pictures.in.folder = previews.path().string() + "/previews";
      pictures.in.regions = regions();
      vesk::game::ViewPrefetch prefetch(vesk::bench::prepareStage);
      // All three start in the same menu frame; the prefetch is taken
      // once the others have their worlds.
      live.frame();
      pictures.settingsPictures();
      prefetch.start(regions(), "", "", 1, "", 0, {});
      for (int i = 0; i < kMostFramesToShow && (live.bg->loading() || pictures.loading()); ++i) {
        live.frame();
        pictures.settingsPictures();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
      }
      live.frame();
      pictures.settingsPictures();
      prefetchedWorld(prefetch);
      if (!live.bg->running() || pictures.source() < 0) state.SkipWithError("a world did not load");
    }
    allMb += memoryMb("VmHWM") - start;
  }
  const auto n = static_cast<double>(state.iterations());
  state.counters["rss_before_mb"] = before;
  state.counters["one_world_mb"] = oneMb / n;
  state.counters["all_three_mb"] = allMb / n;
  state.counters["ratio"] = allMb / oneMb;
}
BENCHMARK(BM_PeakMemoryWhileAllLoad)->Iterations(2)->Unit(benchmark::kMillisecond);

}  // namespace
