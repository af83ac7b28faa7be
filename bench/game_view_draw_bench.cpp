// One frame of the game view with 300 models the game drew (blended from the
// frame before, half of them bodies) and 20 skins, its items handed to a
// sink, against the renderer drawing the same items prepared once.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "bench/bench_gl.h"
#include "game/view/frame_snapshot.h"
#include "game/view/game_view.h"
#include "port/layout.h"
#include "tests/game/view/stage_builder.h"
#include "tests/support/arcade_regions.h"
#include "tests/support/runtime_board.h"

namespace {

using vesk::DrawItem;
using vesk::game::GameView;
using vesk::test::ArcadeRegions;

constexpr int kModels = 300, kSkins = 20, kSkinTypes = 4, kSkinPolygons = 30;
constexpr std::uint32_t kBodies = 0x540000;

// 300 draws of 30 models of 20 triangles each, half of them parts of 30
// bodies, over a frame and the one before; 20 skins of four types, each
// rebuilt from its 30 triangles and uploaded again every frame.
struct DrawFrame : vesk::test::RuntimeBoard {
  GameView view;
  vesk::game::FrameSnapshot snapshot;
  std::vector<DrawItem> sunk;
  // Stays false when there is no GL context or the renderer fails to start, which leaves the rest
  // of the scene unbuilt; both benchmarks test it before they touch the view.
  bool ok = false;

  DrawFrame() {
    std::string error;
    if (!vesk::bench::glContext() || !view.renderer.init(error)) return;
    view.arcadeStage = std::make_unique<vesk::StageData>();
    view.arcadeStage->source = vesk::Source::Arcade;
    // Ids run from 1 to 30 because the draws below pick a model as 1 + i % 30.
    for (std::uint32_t id = 1; id <= 30; ++id) {
      std::vector<vesk::test::Tri> tris;
      for (int t = 0; t < 20; ++t) {
        const float x = static_cast<float>(t);
        tris.push_back({{{x, 0, 0}, {x + 1, 0, 0}, {x, 2, 1}}});
      }
      view.arcadeStage->models[id] = vesk::test::modelOf(id, tris);
    }
    vesk::ArcadeConfig config;
    config.regionDir = "/nowhere";
    view.arcadeSource = std::make_unique<vesk::ArcadeSource>(config);
    view.arcadeSource->colorWords[0] = {std::vector<std::uint16_t>(8192)};
    // Each skin a stream of 30 triangles whose first corners are its joints.
    const std::vector<ArcadeRegions::Polygon> polygons(kSkinPolygons, {2, {0, 1, 0}, {1, 2, 3}, {}});
    vesk::ArcadeSource::Skin skin;
    skin.polygonData = ArcadeRegions::stream({0, 0, 0}, {1, 0, 0}, polygons);
    skin.polygonCount = kSkinPolygons;
    for (int g = 1; g <= kSkinPolygons; ++g) {
      skin.jointSlots.push_back(g);
      skin.jointPoints.push_back({static_cast<float>(g), 1, 0});
    }
    // Every type gets eight model slots, with the types 16 ids apart: type 2, n 3 is kSkinModels +
    // 35. The 20 skins are five of each type, so eight slots are enough for one each.
    for (int type = 0; type < kSkinTypes; ++type) {
      view.skins[type] = skin;
      for (std::uint32_t n = 0; n < 8; ++n) {
        const std::uint32_t id = vesk::game::kSkinModels + 16 * static_cast<std::uint32_t>(type) + n;
        vesk::Model& slot = view.arcadeStage->models[id];
        slot.id = id;
        // The slots are filled here so that the upload below already finds geometry under every
        // skin id.
        view.arcadeSource->rebuildSkin(0, skin, skin.jointPoints, slot);
      }
    }
    view.renderer.upload(*view.arcadeStage);
    mem.set16(vesk::port::A::kMode, 4);
    rt.camera = {1, 0, 0, 0, 1, 0, 0, 0, 1, 0, -5, 100};
    rt.frameNumber = 2;
    // Step 0 builds the frame before and step 1 the current one. They differ only by 1 in x, so
    // every model and skin has a movement to blend between the two.
    for (int step = 0; step < 2; ++step) {
      rt.drawModels.clear();
      rt.skinDraws.clear();
      for (int i = 0; i < kModels; ++i) {
        vesk::game::DrawModel d;
        d.model = 1 + static_cast<std::uint32_t>(i % 30);
        // Nine rotation values, then the translation: 20 models to a row, 3 apart, with the row
        // number as y from the integer division. For i = 46 that is x = 18 + step and y = 2.
        d.matrix = {1, 0, 0, 0, 1, 0, 0, 0, 1, static_cast<float>(i % 20) * 3 + static_cast<float>(step),
                    static_cast<float>(i / 20), 0};
        // Ten draws in a row share a task, which makes 30 tasks 0x400 apart; i = 46 falls on
        // 0x541000. Only the even draws also name it as their body, which gives the half that are
        // body parts.
        d.task = kBodies + 0x400 * static_cast<std::uint32_t>(i / 10);
        if (i % 2 == 0) d.body = d.task;
        rt.drawModels.push_back(d);
      }
      for (int s = 0; s < kSkins; ++s) {
        vesk::game::Runtime::SkinDraw skin;
        skin.type = s % kSkinTypes;
        skin.matrixA = skin.matrixB = {1, 0, 0, 0, 1, 0, 0, 0, 1, static_cast<float>(s + step), 0, 0};
        skin.task = kBodies + 0x400 * static_cast<std::uint32_t>(s);
        rt.skinDraws.push_back(skin);
      }
      // Has to be taken before step 1 clears the lists, as it holds the positions the blend starts
      // from.
      if (step == 0) snapshot.take(rt);
    }
    // frameNumber was already 2 while step 0 was taken, so the snapshot is numbered 1 by hand to
    // make it the frame directly before the current one.
    snapshot.frame = rt.frameNumber - 1;
    // The sink keeps a pointer to this object, so a DrawFrame must stay where it was built. The
    // list is copied on each draw, and that copy is part of the measured frame.
    view.itemSink = [this](const std::vector<DrawItem>& items) { sunk = items; };
    ok = true;
  }
  // Runs before the members are destroyed, while the view and its renderer still exist; it also
  // runs after a constructor that returned early.
  ~DrawFrame() { view.renderer.shutdown(); }
};

void BM_GameViewDraw300Models20Skins(benchmark::State& state) {
  DrawFrame frame;
  if (!frame.ok) {
    state.SkipWithError("no OpenGL 3.3 context");
    return;
  }
  for (auto _ : state) {
    // 0.5 is halfway between the two steps: a model at x = 18 before and 19 now is blended at
    // 18.5.
    frame.view.draw(frame.rt, 1280, 720, &frame.snapshot, 0.5f);
    benchmark::DoNotOptimize(frame.sunk.data());
  }
  // Outside the loop, so the frames are timed without a wait for the GL to complete its work.
  gl::Finish();
  state.counters["items"] = static_cast<double>(frame.sunk.size());
  state.counters["blended"] = frame.view.interpBlended;
  const std::uint32_t firstSlot = vesk::game::kSkinModels;
  if (frame.view.arcadeStage->models.at(firstSlot).triangleCount() != kSkinPolygons)
    state.SkipWithError("the skins were not rebuilt");
  // 300 models and 20 skins must give 320 items; with fewer, the time would be that of a smaller
  // frame.
  if (frame.sunk.size() != kModels + kSkins) state.SkipWithError("not every model and skin was drawn");
}
BENCHMARK(BM_GameViewDraw300Models20Skins)->Unit(benchmark::kMicrosecond);

void BM_RendererDrawOfTheSameItems(benchmark::State& state) {
  DrawFrame frame;
  if (!frame.ok) {
    state.SkipWithError("no OpenGL 3.3 context");
    return;
  }
  // One full frame through the view fills the sink and sets the camera and options that the timed
  // draws reuse.
  frame.view.draw(frame.rt, 1280, 720, &frame.snapshot, 0.5f);
  const std::vector<DrawItem> items = frame.sunk;
  // The first draw compiles the programs.
  frame.view.renderer.draw(items, frame.view.camera, 1280, 720, frame.view.options);
  gl::Finish();
  for (auto _ : state) {
    frame.view.renderer.draw(items, frame.view.camera, 1280, 720, frame.view.options);
    // Waits inside the loop, so each iteration includes the completed drawing and not just its
    // submission.
    gl::Finish();
  }
  state.counters["items"] = static_cast<double>(items.size());
}
BENCHMARK(BM_RendererDrawOfTheSameItems)->Unit(benchmark::kMicrosecond);

}  // namespace
