// Subtitles on screen: drawing a changed list (wrapping, the 1280 x 960
// coverage and the outline's separable 5 x 5 maximum) against the plain
// 5 x 5 maximum over the same buffer, and the frame's plan against the
// 16.7 ms frame.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "bench/bench_gl.h"
#include "game/hud/hud.h"
#include "lang/language.h"
#include "lang/subtitle_file.h"
#include "port/layout.h"
#include "tests/support/gl_target.h"
#include "tests/support/hud_board.h"

namespace {

using vesk::game::Hud;
using vesk::game::SubDraw;
using vesk::port::A;

constexpr double kFrameMs = 1000.0 / 60.0;
constexpr const char* kDejaVu = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

// A language whose own font is DejaVu Sans, in a temporary data root.
struct FontRoot {
  std::filesystem::path dir = std::filesystem::temp_directory_path() / "vesk-subtitles-bench";
  bool ok = false;
  // The directory is rebuilt from nothing, because a run that was cut short can leave an old one
  // behind. Each call that takes ec overwrites it, so ok depends on the font's copy and not on the
  // removal.
  FontRoot() {
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
    std::filesystem::create_directories(dir / "data/fonts");
    std::filesystem::create_directories(dir / "data/lang");
    std::filesystem::copy_file(kDejaVu, dir / "data/fonts/DejaVuSans.ttf", ec);
    // The unnamed stream closes at the end of this statement, so the file is fully written before
    // the language is selected below.
    std::ofstream(dir / "data/lang/xx.txt") << "lang.font = DejaVuSans.ttf\n";
    vesk::lang::setDataDirs({dir.string()});
    ok = !ec && vesk::lang::set("xx") && vesk::lang::anyFont();
  }
  // Language and data directories are process-wide, so they are set back here for the benchmarks
  // that follow, and before the directory itself goes.
  ~FontRoot() {
    vesk::lang::set("en");
    vesk::lang::setDataDirs({});
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
  }
};

void BM_SubtitlesOnAChange(benchmark::State& state) {
  if (!vesk::bench::glReady(state)) return;
  // Declared before hud and so destroyed after it: the font file stays in place as long as hud
  // lives.
  FontRoot root;
  Hud hud;
  std::string error;
  if (!root.ok || !hud.init(error)) {
    state.SkipWithError("no font or no HUD");
    return;
  }
  vesk::test::GlTarget target(1280, 720);
  // The two lists differ in text and in length, and k alternates 0, 1, 0, so no call gets the list
  // of the call before it.
  const std::vector<SubDraw> lines[2] = {{{"I never thought I would see the mansion again.", 100, 0, 0},
                                          {"Stay close and keep your gun up.", 100, 0, 0}},
                                         {{"The doors are locked from the inside!", 100, 0, 0}}};
  int k = 0;
  for (auto _ : state) {
    hud.drawSubtitles(lines[k], 1280, 720);
    k ^= 1;
  }
}
BENCHMARK(BM_SubtitlesOnAChange)->Unit(benchmark::kMillisecond);

// The reference: a plain 5 x 5 maximum over a 1280 x 960 buffer of text.
void BM_PlainFiveByFiveMaximum(benchmark::State& state) {
  std::vector<float> cover(std::size_t(1280) * 960, 0.0f), out(cover.size(), 0.0f);
  // Every seventh pixel gets a value from 0 to 254/255: pixel 7 holds 7/255, and pixel 1785 (7 x
  // 255) is back at 0.
  for (std::size_t i = 0; i < cover.size(); i += 7) cover[i] = float(i % 255) / 255.0f;
  for (auto _ : state) {
    // The two-pixel margin keeps the window inside the buffer without a bounds test: y - 2 is at
    // least 0 and y + 2 at most 959. That leaves 1276 x 956 pixels of 25 reads each, about 30.5
    // million reads a pass.
    for (int y = 2; y < 958; ++y)
      for (int x = 2; x < 1278; ++x) {
        float m = 0;
        for (int dy = -2; dy <= 2; ++dy)
          for (int dx = -2; dx <= 2; ++dx) m = std::max(m, cover[std::size_t(y + dy) * 1280 + std::size_t(x + dx)]);
        out[std::size_t(y) * 1280 + std::size_t(x)] = m;
      }
    benchmark::DoNotOptimize(out.data());
  }
}
BENCHMARK(BM_PlainFiveByFiveMaximum)->Unit(benchmark::kMillisecond);

// The plan of a frame with two lines on screen in the Custom mode.
void BM_SubPlanPerFrame(benchmark::State& state) {
  vesk::test::HudBoard b;
  Hud hud;
  vesk::subs::configure(2, 100);
  // Four records of twenty letters; the text starts at byte 1 of a record. The two cell texts
  // below hold the same twenty letters.
  for (int e = 0; e < 4; ++e) {
    const std::uint32_t rec = A::kMessages + A::kMessageBytes * std::uint32_t(e);
    for (std::uint32_t i = 0; i < 20; ++i) b.mem.set8(rec + 1 + i, 'A');
    b.mem.set16(rec + 46, 100);
    b.mem.set16(A::kEventFrames + 12 * std::uint32_t(e), 300);
  }
  b.rt.subtitleLines[{5, 40}] = {2, 10};
  b.rt.subtitleLines[{5, 42}] = {3, 10};
  b.rt.cellTexts[{5, 40}] = std::string(20, 'A');
  b.rt.cellTexts[{5, 42}] = std::string(20, 'A');
  const auto start = std::chrono::steady_clock::now();
  for (auto _ : state) {
    // A new number for every call, so no plan is asked for twice in the same frame.
    b.rt.frameNumber += 1;
    benchmark::DoNotOptimize(hud.subPlan(b.rt));
  }
  const double ms =
      std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
  // Mean time of one plan as a fraction of the frame: 0.0167 ms a plan gives about 0.001.
  state.counters["frame_share"] = ms / static_cast<double>(state.iterations()) / kFrameMs;
  // The mode outlives this function, so it is changed back from 2 for whatever runs next.
  vesk::subs::configure(1, 100);
}
BENCHMARK(BM_SubPlanPerFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
