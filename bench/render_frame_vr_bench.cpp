// One offscreen frame of --render with the preview headset's frame against
// one flat frame, the two taking turns on the same booted game (synthetic
// regions) in the program as main wires and starts it: the counters give
// both times in ms and their ratio (goal: the headset's frame within 1.1 x
// the flat one, for it draws the world in place of the flat picture).
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <string>
#include <vector>

#include "game/runtime/runtime.h"
#include "src/headless/headless_run.h"
#include "src/headless/render_run.h"
#include "src/program.h"
#include "src/start/options.h"
#include "src/start/session.h"
#include "src/start/startup.h"
#include "tests/support/arcade_regions.h"
#include "tests/support/temp_dir.h"

namespace {

using Clock = std::chrono::steady_clock;

void BM_VrRenderFrameAgainstFlat(benchmark::State& state) {
  vesk::test::TempDir regions, prefs;
  vesk::test::ArcadeRegions().write(regions.path().string());
  regions.write("copro_data.bin", std::string(0x400, '\0'));
  setenv("SDL_VIDEODRIVER", "offscreen", 0);
  setenv("VESK_PREF_DIR", prefs.path().c_str(), 1);
  std::vector<std::string> args = {"vesk",      "--frames", "1",  "--render", "--vr", "preview", "--mute",
                                   "--regions", regions.path().string()};
  std::vector<char*> argv;
  for (std::string& a : args) argv.push_back(a.data());

  vesk::Program p;
  vesk::wireProgram(p);
  vesk::RenderRun* run = nullptr;
  p.parts.headless.prepareView = [&run, inner = p.parts.headless.prepareView](
                                     vesk::RenderRun& rr, vesk::Startup& s, int chapter, std::string& error) {
    run = &rr;
    return inner(rr, s, chapter, error);
  };
  double headset = 0, flat = 0;
  bool ran = false;
  p.parts.headless.runHeadless = [&](const vesk::HeadlessRun& r) {
    ran = true;
    if (!run || !run->vr || !vesk::gRenderFrame) {
      state.SkipWithError("the preview headset did not start");
      return 1;
    }
    vesk::game::Runtime& rt = *r.host.runtime;
    for (auto _ : state) {
      for (const bool vr : {true, false}) {
        run->vr = vr;
        const auto t0 = Clock::now();
        vesk::gRenderFrame(rt);
        (vr ? headset : flat) += std::chrono::duration<double>(Clock::now() - t0).count();
      }
    }
    run->vr = true;
    return 0;
  };

  vesk::Startup& start = p.start;
  if (vesk::parseCommandLine(static_cast<int>(argv.size()), argv.data(), p.run, p.parts.entry, start.netError,
                             stdout, stderr) >= 0 ||
      vesk::startUp(start) >= 0)
    return state.SkipWithError("the start-up ended the run");
  {
    vesk::Session session(p.parts.session);
    if (vesk::openSession(start, session) >= 0) return state.SkipWithError("the session ended the run");
    vesk::headlessRun(start, session, p.parts.loop, p.parts.headless, {args.begin() + 1, args.end()});
  }
  unsetenv("VESK_PREF_DIR");
  if (!ran) return state.SkipWithError("the render run did not start");
  const double frames = static_cast<double>(state.iterations());
  if (frames == 0) return;
  state.counters["vr_ms"] = 1e3 * headset / frames;
  state.counters["flat_ms"] = 1e3 * flat / frames;
  state.counters["ratio"] = headset / flat;
}
BENCHMARK(BM_VrRenderFrameAgainstFlat)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(200);

}  // namespace
