// The game view: finishing a chapter's view on the GL thread with a stage of
// 500 models, against the renderer's upload of the same stage alone; and the
// world stage of a frame over 500 placed pieces, against a plain copy of
// their item list.
#include <benchmark/benchmark.h>

#include <memory>

#include "bench/bench_gl.h"
#include "bench/stage_of_500.h"
#include "game/view/game_view.h"
#include "port/layout.h"
#include "tests/support/runtime_board.h"

namespace {

using vesk::DrawItem;
using vesk::StageData;
using vesk::bench::kMakers;
using vesk::bench::kPieces;
using vesk::bench::stageOf500;
using vesk::game::GameView;

void BM_ViewFinish500(benchmark::State& state) {
  if (!vesk::bench::glReady(state)) return;
  for (auto _ : state) {
    state.PauseTiming();
    auto view = std::make_unique<GameView>();
    auto prepared = GameView::prepare("/nowhere", "", "", 1, "", 0, false, {}, false, kMakers);
    state.ResumeTiming();
    std::string error;
    if (!view->finish(std::move(prepared), error)) {
      state.SkipWithError(error.c_str());
      return;
    }
    gl::Finish();
    state.PauseTiming();
    view->renderer.shutdown();
    view.reset();
    state.ResumeTiming();
  }
}
BENCHMARK(BM_ViewFinish500)->Unit(benchmark::kMillisecond);

void BM_UploadOfTheSame500(benchmark::State& state) {
  if (!vesk::bench::glReady(state)) return;
  const std::unique_ptr<StageData> stage = stageOf500();
  vesk::Renderer renderer;
  for (auto _ : state) {
    renderer.upload(*stage);
    gl::Finish();
    state.PauseTiming();
    renderer.release(*stage);
    state.ResumeTiming();
  }
  renderer.shutdown();
}
BENCHMARK(BM_UploadOfTheSame500)->Unit(benchmark::kMillisecond);

// A view of the 500 pieces without GL: the camera in zone 1, the game's
// world table with a model list on every tenth switched index and a fade on
// the others.
struct WorldFrame : vesk::test::RuntimeBoard {
  GameView view;
  WorldFrame() {
    view.arcadeStage = stageOf500();
    view.stage = 1;
    view.buildPlacementTables();
    const vesk::StageData* const stages[2] = {nullptr, view.arcadeStage.get()};
    vesk::SourceSelection selection;
    selection.setAll(vesk::Source::Arcade);
    view.worldItems = vesk::resolveScene(stages, selection);
    using A = vesk::port::A;
    constexpr std::uint32_t kWorld = 0x560000, kList = 0x561000;
    mem.set16(A::kMode, 4);
    mem.set8(A::kCameraZone, 1);
    mem.set32(A::kWorldTable, kWorld);
    for (std::uint32_t i = 0; i < 80; ++i) {
      mem.set16(kWorld + 24 * i + 16, i % 10 == 0 ? 255 : 128);
      mem.set32(A::kPlacementFade + 4 * i, 200);
      if (i % 10 == 0) mem.set32(kWorld + 24 * i + 20, kList);
    }
    mem.set32(A::kWorldLight, 0x3F800000);
    mem.set32(kList, 7);
    rt.camera = {1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0};
  }
};

void BM_WorldStage500(benchmark::State& state) {
  WorldFrame frame;
  GameView& view = frame.view;
  view.draw(frame.rt, 1280, 720, nullptr, 1);
  const vesk::Placement* const switched = view.switchedPlacements.data();
  const vesk::Placement* const placed = view.framePlacements.data();
  for (auto _ : state) {
    view.drawWorld(frame.rt, 1280, 720);
    benchmark::DoNotOptimize(view.frameItems.data());
  }
  state.counters["items"] = static_cast<double>(view.frameItems.size());
  view.draw(frame.rt, 1280, 720, nullptr, 1);
  if (view.switchedPlacements.data() != switched || view.framePlacements.data() != placed)
    state.SkipWithError("the frame's placement records reallocated");
}
BENCHMARK(BM_WorldStage500)->Unit(benchmark::kMicrosecond);

void BM_CopyOfThe500Items(benchmark::State& state) {
  WorldFrame frame;
  std::vector<DrawItem> copy;
  copy.reserve(frame.view.worldItems.size());
  for (auto _ : state) {
    copy.assign(frame.view.worldItems.begin(), frame.view.worldItems.end());
    benchmark::DoNotOptimize(copy.data());
  }
}
BENCHMARK(BM_CopyOfThe500Items)->Unit(benchmark::kMicrosecond);

}  // namespace
