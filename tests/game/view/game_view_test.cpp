// Making a view ready with stand-in data sources and the real renderer on
// Mesa: the choice of model sources, uploads and releases, the world items,
// the placement tables and the set-up's failures.
#include "game/view/game_view.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>

#include "render/gl.h"
#include "render/renderer.h"
#include "tests/render/renderer_fixture.h"
#include "tests/game/view/stage_builder.h"
#include "tests/support/gl_context.h"
#include "tests/support/log_capture.h"

namespace {

using vesk::ArcadeConfig;
using vesk::ArcadeSource;
using vesk::AssetSource;
using vesk::PcConfig;
using vesk::Source;
using vesk::StageData;
using vesk::game::GameView;
using vesk::game::ModelMix;

// Arcade: world pieces 10 (index 0, zone 0) and 11 (index 1, zone 1, placed
// twice: indices 1 and 2) and a skin model.
std::unique_ptr<StageData> arcadeStage() {
  auto s = std::make_unique<StageData>();
  s->source = Source::Arcade;
  s->models[10] = vesk::test::boxModel(10, {0, 0, 0}, {20, 20, 20}, "wall");
  s->models[11] = vesk::test::boxModel(11, {0, 0, 0}, {20, 20, 20}, "door_r");
  // Skin models have ids from 0xF0000000 up, which lets the release treat them apart from the
  // world pieces.
  s->models[0xF0000001] = vesk::test::boxModel(0xF0000001, {0, 0, 0}, {1, 1, 1});
  s->placements = {vesk::test::placementOf(10, 0), vesk::test::placementOf(11, 1, 50),
                   vesk::test::placementOf(11, 2, 80)};
  s->zoneRows = {{0}, {1, 2}};
  return s;
}

// Needs no files on disk: it sets the inherited ready flag itself, and loadStage either builds the
// small stage above or fails with a fixed text that the tests look for.
struct FakeArcade : ArcadeSource {
  explicit FakeArcade(const ArcadeConfig& c, bool loads) : ArcadeSource(c), loads(loads) { ready = true; }
  std::unique_ptr<StageData> loadStage(std::int32_t, std::string& error) override {
    if (loads) return arcadeStage();
    error = "the arcade stage is broken";
    return nullptr;
  }
  bool loads;
};

// Covers a stage that loads, one that fails while loading and a source that is not available. The
// last two give different texts, so a log line shows which path was taken.
struct FakePc : AssetSource {
  enum Kind { Loads, Fails, Missing } kind;
  explicit FakePc(Kind k) : kind(k) {}
  Source source() const override { return Source::Pc; }
  bool available() const override { return kind != Missing; }
  std::string status() const override { return "PC files not found"; }
  std::int32_t stageCount() const override { return 4; }
  std::unique_ptr<StageData> loadStage(std::int32_t, std::string& error) override {
    if (kind == Loads) return vesk::test::pcWorldOfOnePiece();
    error = "STAGE1.RBH is damaged";
    return nullptr;
  }
};

// Both makers capture by value because they are called after this function has returned.
GameView::SourceMakers fakes(FakePc::Kind pc, bool arcadeLoads = true) {
  return {[=](const ArcadeConfig& c) { return std::make_unique<FakeArcade>(c, arcadeLoads); },
          [=](const PcConfig&) { return std::make_unique<FakePc>(pc); }};
}

class GameViewFinish : public vesk::test::GlTest {
 protected:
  void SetUp() override {
    GlTest::SetUp();
    // gl::load needs the context of the base set-up, and its null result means success.
    ASSERT_EQ(gl::load(), nullptr);
  }
  // The renderer's GL objects have to go while the context still exists. Tests that build a
  // GameView of their own shut its renderer down themselves.
  void TearDown() override { view.renderer.shutdown(); }
  // Runs both halves of the set-up, prepare and then finish. With an empty pcDir the view stays
  // arcade even though the PC source would load. The result is returned as well as checked, so
  // that a test can stop before it reads an unfilled view.
  bool ready(const std::string& pcDir, ModelMix mix, FakePc::Kind pc = FakePc::Loads) {
    std::string error;
    const bool ok = view.finish(GameView::prepare("/nowhere", "", "", 1, pcDir, 2, false, mix, false, fakes(pc)), error);
    EXPECT_TRUE(ok) << error;
    return ok;
  }
  std::vector<std::pair<std::uint32_t, Source>> items() const {
    std::vector<std::pair<std::uint32_t, Source>> out;
    for (const vesk::DrawItem& i : view.worldItems) out.emplace_back(i.placement->id, i.stage->source);
    return out;
  }
  GameView view;
  vesk::test::LogCapture log;
};

using Items = std::vector<std::pair<std::uint32_t, Source>>;

TEST_F(GameViewFinish, NothingPreparedOrAFailedPrepareLeavesTheViewAlone) {
  std::string error;
  EXPECT_FALSE(view.finish(nullptr, error));
  EXPECT_EQ(error, "no view prepared");
  auto failed = GameView::prepare("/nowhere", "", "", 2, "", 0, false, {}, false, fakes(FakePc::Loads, false));
  EXPECT_FALSE(failed->ok);
  EXPECT_EQ(failed->error, "the arcade stage is broken");
  EXPECT_FALSE(view.finish(std::move(failed), error));
  EXPECT_EQ(error, "the arcade stage is broken");
  // No makers are passed here, so the real arcade source looks for its files and names the path it
  // misses.
  auto missing = GameView::prepare("/nowhere", "", "", 2, "", 0, false, {}, false);
  EXPECT_FALSE(missing->ok);
  EXPECT_EQ(missing->error, "arcade data not found (/nowhere/maincpu.bin)");
  // A successful finish sets arcadeStage and changes fovY to 0.7386673, as the next test shows, so
  // these values show that no failed attempt got that far.
  EXPECT_EQ(view.stage, 0);
  EXPECT_EQ(view.arcadeStage, nullptr);
  EXPECT_EQ(view.camera.fovY, 0.8f);
}

TEST_F(GameViewFinish, WithoutPcFilesTheArcadeIsDrawnAndItsSkinsKeepTheirVertices) {
  // Mixing is asked for with all five category bits set, yet without a PC folder it has no effect.
  ASSERT_TRUE(ready("", {true, 0x1F, true}));
  EXPECT_FALSE(view.mixed) << "no PC folder: never mixed";
  EXPECT_FALSE(view.worldPc);
  EXPECT_TRUE(view.arcadeModels);
  EXPECT_EQ(log.count("PC models: "), 0);
  EXPECT_NE(view.renderer.gpuStage(*view.arcadeStage), nullptr);
  const auto& models = view.arcadeStage->models;
  // The box has one triangle of 3 vertices. After the upload its CPU vertices are dropped and
  // keptVertexCount holds the 3, from which triangleCount still gives 1.
  EXPECT_TRUE(models.at(10).meshes[0].vertices.empty());
  EXPECT_EQ(models.at(10).meshes[0].keptVertexCount, 3u);
  EXPECT_EQ(models.at(10).triangleCount(), 1u) << "the count survives the release";
  // Skin models keep their vertices while arcadeModels is true; in the pure PC view below they are
  // released like the world pieces.
  EXPECT_EQ(models.at(0xF0000001).meshes[0].vertices.size(), 3u);
  EXPECT_EQ(items(), (Items{{10, Source::Arcade}, {11, Source::Arcade}, {11, Source::Arcade}}));
  EXPECT_FLOAT_EQ(view.camera.fovY, 0.7386673f);
  EXPECT_EQ(log.count("view: set-up "), 1);
}

TEST_F(GameViewFinish, APcStageThatFailsLeavesAnArcadeView) {
  for (const FakePc::Kind kind : {FakePc::Fails, FakePc::Missing}) {
    GameView fresh;
    std::string error;
    ASSERT_TRUE(fresh.finish(GameView::prepare("/nowhere", "", "", 1, "/pc", 2, false, {}, false, fakes(kind)), error));
    EXPECT_FALSE(fresh.worldPc);
    EXPECT_TRUE(fresh.arcadeModels);
    EXPECT_EQ(fresh.pcStage, nullptr);
    EXPECT_EQ(fresh.worldItems.size(), 3u);
    fresh.renderer.shutdown();
  }
  EXPECT_TRUE(log.has("PC models: STAGE1.RBH is damaged (the arcade models are drawn)"));
  EXPECT_TRUE(log.has("PC models: PC files not found (the arcade models are drawn)"));
}

TEST_F(GameViewFinish, ThePcWorldDropsAndReportsTheArcadeOnlyPieces) {
  ASSERT_TRUE(ready("/pc", {}));
  EXPECT_TRUE(view.worldPc);
  EXPECT_FALSE(view.arcadeModels);
  EXPECT_EQ(items(), (Items{{10, Source::Pc}}));
  EXPECT_EQ(log.count("PC model gap: "), 1) << "a piece placed twice is reported once";
  EXPECT_TRUE(log.has("PC model gap: 0xb (world placement, arcade name door_r) has no polygons in the PC files: "
                      "not drawn"));
  EXPECT_TRUE(view.arcadeStage->models.at(0xF0000001).meshes[0].vertices.empty()) << "released whole";
  EXPECT_TRUE(view.pcStage->models.at(10).meshes[0].vertices.empty());
}

TEST_F(GameViewFinish, MixedModelsTakeTheWorldFromItsCategoryBit) {
  ASSERT_TRUE(ready("/pc", {true, 0x01, true}));
  EXPECT_TRUE(view.mixed);
  EXPECT_FALSE(view.worldPc);
  EXPECT_NE(view.categories, nullptr);
  EXPECT_NE(view.renderer.gpuStage(*view.pcStage), nullptr) << "the PC stage is uploaded all the same";
  EXPECT_EQ(items(), (Items{{10, Source::Arcade}, {11, Source::Arcade}, {11, Source::Arcade}}));
  EXPECT_TRUE(log.has("view: Mixed models: players and humans PC, creatures arcade, bosses arcade, world arcade, "
                      "effects arcade"));
  GameView world;
  std::string error;
  // Only the world bit is set here. Piece 10 comes from the PC stage, and piece 11, which that
  // stage lacks, falls back to the arcade at both of its placements instead of being dropped.
  ASSERT_TRUE(world.finish(GameView::prepare("/nowhere", "", "", 1, "/pc", 2, false, {true, 0x08, true}, false,
                                             fakes(FakePc::Loads)),
                           error));
  EXPECT_TRUE(world.worldPc);
  EXPECT_TRUE(world.arcadeModels);
  Items got;
  for (const vesk::DrawItem& i : world.worldItems) got.emplace_back(i.placement->id, i.stage->source);
  EXPECT_EQ(got, (Items{{10, Source::Pc}, {11, Source::Arcade}, {11, Source::Arcade}}));
  // The count is of distinct models: piece 11 is placed twice and counted once.
  EXPECT_TRUE(log.has("view: Mixed models: 1 world pieces the PC world lacks drawn from the arcade's"));
  EXPECT_EQ(world.arcadeStage->models.at(0xF0000001).meshes[0].vertices.size(), 3u);
  world.renderer.shutdown();
}

// Mixed models under Arcade Sort: a PC model's triangle takes its own
// nearest corner as its key over the arcade world, whatever page number its
// layer word holds (page 6 read as a sort mode would push it behind all).
TEST_F(GameViewFinish, MixedModelsSortThePcModelsByTheirOwnTriangles) {
  using namespace vesk::test;
  ASSERT_TRUE(ready("/pc", {true, 0x01, true}));
  const auto modelOf = [](std::uint32_t id, vesk::Mesh mesh) {
    vesk::Model m;
    m.id = id;
    m.textureSet = 0;
    m.meshes.push_back(std::move(mesh));
    return m;
  };
  StageData arcade;
  arcade.source = Source::Arcade;
  arcade.textureSets.push_back(ArcadeTables::set());
  arcade.models[1] = modelOf(1, arcadeQuad(15000, 1, 2));  // far, everywhere
  StageData pc;
  pc.source = Source::Pc;
  pc.textureSets.push_back(onePcPage());
  vesk::Vertex red = pcFlat(200, 0, 0);
  red.layer = 6;
  pc.models[2] = modelOf(2, quad(5, -5 * kAspect, 0, -5, 5, 1, 1, red));  // near, the left half
  view.renderer.upload(arcade);
  view.renderer.upload(pc);
  const vesk::Placement identity;
  // A DrawItem points to its stage, model and placement, so all three must outlive the draw. The
  // at() call throws on an id the stage lacks.
  const auto itemOf = [&](const StageData& stage, std::uint32_t id) {
    vesk::DrawItem d;
    d.stage = &stage;
    d.model = &stage.models.at(id);
    d.placement = &identity;
    d.variant = -1;
    return d;
  };
  vesk::DrawItem human = itemOf(pc, 2);
  human.pcKeyed = true;  // as the view's frame marks a PC item over the arcade world
  // This setting lives outside the view, so it is put back to 0 right after the draw, before an
  // assertion can end the test early.
  vesk::setDrawDepth(1);
  const std::vector<std::uint8_t> image =
      view.renderer.drawToImage({itemOf(arcade, 1), human}, straightAhead(), kW, kH, vesk::RenderOptions{});
  vesk::setDrawDepth(0);
  view.renderer.release(pc);
  view.renderer.release(arcade);
  ASSERT_EQ(image.size(), std::size_t(kW * kH * 3));
  EXPECT_EQ(pixel(image, 3, 8), (Rgb{200, 0, 0})) << "the PC model in front";
  EXPECT_EQ(pixel(image, 28, 8), ArcadeTables::colour(63, 20, 21, 22)) << "the arcade world beside it";
}

TEST_F(GameViewFinish, PlacementAndZoneTablesFollowTheArcadeStage) {
  ASSERT_TRUE(ready("", {}));
  const auto& placements = view.arcadeStage->placements;
  EXPECT_EQ(view.placedIds, (std::set<std::uint32_t>{10, 11}));
  // Model 11 is placed at 1 and 2: firstIndex and firstPlacement keep the first, allIndices both.
  EXPECT_EQ(view.firstIndex, (std::map<std::uint32_t, int>{{10, 0}, {11, 1}}));
  EXPECT_EQ(view.allIndices, (std::multimap<std::uint32_t, int>{{10, 0}, {11, 1}, {11, 2}}));
  // The pointer leads into the stage's own vector, so it holds only as long as that vector is
  // neither reallocated nor replaced.
  EXPECT_EQ(view.firstPlacement.at(11), &placements[1]);
  EXPECT_EQ(view.zoneIndices, (std::vector<std::set<int>>{{0}, {1, 2}}));
  // Rows 1 and 2 of zone 1 are the same model, so its id set has the single entry 11.
  EXPECT_EQ(view.zoneIds, (std::vector<std::set<std::uint32_t>>{{10}, {11}}));
  EXPECT_EQ(view.romIndexOf(11, 1), 1);
}

TEST_F(GameViewFinish, ListingSwitchesKeepTheCpuDataAndTheLayers) {
  // VESK_NO_LAYERS has to be set during prepare, where the layer step would run, and
  // VESK_LIST_DRAWN_AT until finish is done, which would otherwise release the vertices.
  setenv("VESK_LIST_DRAWN_AT", "5", 1);
  setenv("VESK_NO_LAYERS", "1", 1);
  auto p = GameView::prepare("/nowhere", "", "", 1, "", 2, false, {}, false, fakes(FakePc::Loads));
  unsetenv("VESK_NO_LAYERS");
  EXPECT_EQ(p->layersNs, 0u);
  EXPECT_EQ(log.count("arcade models: "), 0);
  std::string error;
  ASSERT_TRUE(view.finish(std::move(p), error));
  unsetenv("VESK_LIST_DRAWN_AT");
  EXPECT_EQ(view.arcadeStage->models.at(10).meshes[0].vertices.size(), 3u);
  auto marked = GameView::prepare("/nowhere", "", "", 1, "", 2, true, {}, false, fakes(FakePc::Loads));
  EXPECT_EQ(log.count("arcade models: "), 1);
}

TEST(GameViewSetUp, RequestListsAndSkins) {
  vesk::CreatureAnimations animations;
  animations.skeletons.resize(2);
  animations.skeletons[0].nodes.resize(2);
  animations.skeletons[0].nodes[0].model = 100;
  animations.skeletons[1].nodes.resize(1);
  animations.skeletons[1].nodes[0].model = 3;
  // Each skeleton asks for five ids from its first node's model up, 100 to 104 and 3 to 7, and
  // then come the ids from 1 to 8191. Ids 3 to 7 are therefore in the list twice.
  const std::vector<std::uint32_t> list = vesk::game::modelRequests(animations);
  ASSERT_EQ(list.size(), 10u + 8191u);
  EXPECT_EQ(std::vector<std::uint32_t>(list.begin(), list.begin() + 11),
            (std::vector<std::uint32_t>{100, 101, 102, 103, 104, 3, 4, 5, 6, 7, 1}));
  EXPECT_EQ(list.back(), 8191u);

  std::map<int, ArcadeSource::Skin> skins;
  const auto requests = vesk::game::collectSkins(
      [](int i, ArcadeSource::Skin& skin, int variant) {
        skin.partA = i * 10 + variant;
        return (variant == 0 && (i == 2 || i == 34)) || (variant == 1 && i == 34);
      },
      skins);
  // Variant 0 has skins 2 and 34, variant 1 only 34. The key is 100 * variant + i, hence 134 with
  // partA 34 * 10 + 1 = 341.
  EXPECT_EQ(skins.size(), 3u);
  EXPECT_EQ(skins.at(134).partA, 341);
  // Three skins with eight requests each. A model id is 0xF0000000 + 16 * key + 0 to 7: key 2
  // starts at 0x20, key 34 at 0x220 and key 134 at 0x860, while skin and variant keep the separate
  // numbers 34 and 1.
  ASSERT_EQ(requests.size(), 24u);
  EXPECT_EQ(requests[0].model, 0xF0000020u);
  EXPECT_EQ(requests[7].model, 0xF0000027u);
  EXPECT_EQ(requests[8].model, 0xF0000220u);
  EXPECT_EQ(requests[16].model, 0xF0000860u);
  EXPECT_EQ(requests[16].skin, 34);
  EXPECT_EQ(requests[16].variant, 1);
}

TEST(GameViewSetUp, ReleaseKeepsCountsAndPositionsWhenAsked) {
  StageData stage;
  stage.models[5] = vesk::test::boxModel(5, {1, 2, 3}, {4, 5, 6});
  stage.models[0xF0000000] = vesk::test::boxModel(0xF0000000, {0, 0, 0}, {1, 1, 1});
  stage.textureSets.resize(1);
  stage.textureSets[0].pages = {{1, 2, 3}};
  // A static switch shared by all meshes, so it is on only for the release and off again before
  // the checks.
  vesk::Mesh::keepMeshPositions = true;
  // The second argument is the first id that keeps its vertices: 5 lies below it and is released,
  // 0xF0000000 itself is kept.
  vesk::game::releaseStageCpu(stage, 0xF0000000);
  vesk::Mesh::keepMeshPositions = false;
  const vesk::Mesh& mesh = stage.models[5].meshes[0];
  EXPECT_TRUE(mesh.vertices.empty());
  EXPECT_EQ(mesh.keptVertexCount, 3u);
  // Three floats for each of the 3 vertices: the low corner, the corner with only x high, and the
  // high corner.
  EXPECT_EQ(mesh.keptPositions, (std::vector<float>{1, 2, 3, 4, 2, 3, 4, 5, 6}));
  EXPECT_EQ(stage.models[0xF0000000].meshes[0].vertices.size(), 3u);
  EXPECT_TRUE(stage.textureSets[0].pages.empty());
}

}  // namespace
