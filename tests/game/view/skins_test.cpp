// The skins of a frame: a slot model for each of up to eight skins of a
// type, the stages and texture sets they are drawn from, the blend with the
// frame before, and the floor of the lying body they belong to.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "game/view/frame_snapshot.h"
#include "game/view/game_view.h"
#include "tests/game/view/model_fixture.h"
#include "tests/game/view/stage_builder.h"

namespace {

using vesk::DrawItem;
using vesk::game::GameView;
using vesk::game::Runtime;

// Runs the view's skin step by itself and checks the draw items it leaves in the frame. The
// fixture gives three types a skin and puts empty models at their slot ids. One helper makes a
// skin draw, another hands a list of them to the runtime, runs the step and returns a copy of the
// items. The snapshot stands for the frame before and counts once a test turns interpolation on.
// The copied items still point into the view's placement list, so a test reads them before it
// draws again.
constexpr int kType = 5, kActorType = 60;
constexpr std::uint32_t kTask = 0x541000;

class Skins : public ::testing::Test, public vesk::test::ModelFixture {
 protected:
  void SetUp() override {
    vesk::ArcadeConfig config;
    config.regionDir = "/nowhere";
    view.arcadeSource = std::make_unique<vesk::ArcadeSource>(config);
    for (int type : {kType, kActorType, vesk::game::kVariantSkinKey}) {
      vesk::ArcadeSource::Skin skin;
      skin.jointPoints = {{1, 2, 3}};
      view.skins[type] = skin;
      for (std::uint32_t n = 0; n < 8; ++n) {
        const std::uint32_t id = slot(type, n);
        view.arcadeStage->models[id] = vesk::test::emptyModel(id);
      }
    }
    // Area 11 comes twice, at 0 and 2, so that a test can tell the last set of an area from the
    // first.
    for (int area : {11, 3, 11}) view.arcadeStage->textureSets.push_back(vesk::test::arcadeSetOfArea(area));
    snap.valid = true;
  }
  // Types lie 16 ids apart and n counts the skins within one: the third skin of type 5 has
  // kSkinModels + 80 + 2.
  static std::uint32_t slot(int type, std::uint32_t n) {
    return vesk::game::kSkinModels + 16 * static_cast<std::uint32_t>(type) + n;
  }
  // The task takes x too, cut to a whole number, so skins at different whole x belong to different
  // bodies: x = 1 gives kTask + 1. Only the second matrix gets the turn and the place.
  static Runtime::SkinDraw skinOf(int type, float x = 0, float degrees = 0) {
    Runtime::SkinDraw s;
    s.type = type;
    s.matrixA = turned(0);
    s.matrixB = turned(degrees, x);
    s.task = kTask + static_cast<std::uint32_t>(x);
    s.flashSet = 7;
    return s;
  }
  std::vector<DrawItem> drawSkins(const std::vector<Runtime::SkinDraw>& skins) {
    rt.skinDraws = skins;
    // Items and placements are emptied together because the items point into the placements; clear
    // keeps the list's capacity.
    view.frameItems.clear();
    view.framePlacements.clear();
    view.drawSkins(rt, &snap);
    return view.frameItems;
  }
  vesk::game::FrameSnapshot snap;
};

TEST_F(Skins, EightSkinsOfATypeAFrameInTheirSlots) {
  std::vector<Runtime::SkinDraw> nine;
  // The ninth skin of the type finds no slot left and is dropped, while another type counts from
  // its own first slot: eleven draws give 8 + 1 items.
  for (int i = 0; i < 9; ++i) nine.push_back(skinOf(kType, static_cast<float>(i)));
  nine.push_back(skinOf(vesk::game::kVariantSkinKey));
  nine.push_back(skinOf(99));  // a type without a skin
  const auto items = drawSkins(nine);
  ASSERT_EQ(items.size(), 9u);
  for (std::uint32_t n = 0; n < 8; ++n) {
    const DrawItem& item = items[n];
    EXPECT_EQ(item.model->id, slot(kType, n));
    EXPECT_EQ(item.placement->id, slot(kType, n));
    EXPECT_EQ(item.placement->pos[0], static_cast<float>(n)) << "at the second matrix";
    EXPECT_EQ(item.stage, view.arcadeStage.get());
    EXPECT_EQ(item.originKind, 4);
    EXPECT_EQ(item.originId, kTask + n);
    EXPECT_EQ(item.flat, 7);
    EXPECT_EQ(item.floorPull, 0);
  }
  EXPECT_EQ(items[8].model->id, 0xF0000860u) << "the heroine's body";
}

TEST_F(Skins, ThePcDataDrawBodiesWithoutSkinsUnlessMixed) {
  auto pc = std::make_unique<vesk::StageData>();
  pc->source = vesk::Source::Pc;
  pc->models[77] = vesk::test::boxModel(77, {0, 0, 0}, {1, 1, 1});
  view.pcStage = std::move(pc);
  EXPECT_TRUE(drawSkins({skinOf(kType)}).empty());

  // Mixed: the arcade skin unless the PC stage has the model of the type's
  // first node with a model.
  view.mixed = true;
  view.animations.skeletons.resize(kType + 1);
  // Node 0 gets no model here, so the search has to go on to node 1.
  view.animations.skeletons[kType].nodes.resize(2);
  view.animations.skeletons[kType].nodes[1].model = 78;
  view.pcCategories = 0x1F;
  EXPECT_EQ(drawSkins({skinOf(kType)}).size(), 1u) << "no PC model for the body";
  view.animations.skeletons[kType].nodes[1].model = 77;
  EXPECT_TRUE(drawSkins({skinOf(kType)}).empty()) << "the PC model draws the body";
  view.pcCategories = 0;
  EXPECT_EQ(drawSkins({skinOf(kType)}).size(), 1u) << "bodies of the category from the arcade";
}

TEST_F(Skins, ABlendUnlessTheSecondMatrixTurnedTooFar) {
  view.interpolating = true;
  view.blendFraction = 0.5f;
  const struct {
    float degrees;
    // Halfway from 0 to 10 is x = 5, shown at 59 degrees with half the turn; at 61 degrees the new
    // matrix is taken whole, x = 10.
    float x;
  } cases[] = {{59, 5}, {61, 10}};
  for (const auto& c : cases) {
    snap.skins = {skinOf(kType, 0, 0)};
    const auto items = drawSkins({skinOf(kType, 10, c.degrees)});
    ASSERT_EQ(items.size(), 1u);
    EXPECT_FLOAT_EQ(items[0].placement->pos[0], c.x) << c.degrees << " degrees";
    const float* r = items[0].placement->rot;
    // Entries 0 and 6 hold the cosine and sine of the fixture's turn, so their arctangent gives
    // back the angle drawn.
    const float shown = std::atan2(r[6], r[0]) * 180 / 3.14159265f;
    EXPECT_NEAR(shown, c.x == 5 ? c.degrees / 2 : c.degrees, 0.5f) << c.degrees << " degrees";
  }
  // Paired by type and order: the second skin of the type with the second.
  snap.skins = {skinOf(kType, 0), skinOf(kActorType, 50), skinOf(kType, 20)};
  // Pairing by place in the list would blend the second skin with the other type at 50 and give
  // 36; by type and order it is 20 with 22, which gives 21.
  const auto items = drawSkins({skinOf(kType, 2), skinOf(kType, 22)});
  ASSERT_EQ(items.size(), 2u);
  EXPECT_FLOAT_EQ(items[0].placement->pos[0], 1);
  EXPECT_FLOAT_EQ(items[1].placement->pos[0], 21);
}

TEST_F(Skins, DressedActorsAndOtherWorldsTakeTheirSets) {
  auto extra = std::make_unique<vesk::StageData>();
  extra->source = vesk::Source::Arcade;
  // Two sets of area 11 again, at 0 and 1: the actor is expected to take the last, set 1.
  for (int area : {11, 11, 5}) extra->textureSets.push_back(vesk::test::arcadeSetOfArea(area));
  extra->models[slot(kActorType, 0)] = vesk::test::emptyModel(slot(kActorType, 0));
  extra->models[slot(kType, 0)] = vesk::test::emptyModel(slot(kType, 0));
  view.extraArcade = std::move(extra);
  view.extraChapter = 3;
  view.currentVariant = 0;
  rt.actorAreas = {{1, 11}};
  const struct {
    const char* what;
    int type, area, extraVariant;
    bool fromExtra;
    int variant;
  } cases[] = {
      {"an actor in its own area", kActorType, 11, -1, false, 2},
      {"an actor of another area, from chapter 4", kActorType, 3, -1, true, 1},
      {"another world's set", kType, 3, 2, true, 2},
      {"the chapter's own", kType, 3, -1, false, 0},
  };
  // The actor looks for sets of area 11 whatever area is shown, and the other type follows the
  // view's current or extra set.
  for (const auto& c : cases) {
    rt.area = c.area;
    view.extraVariant = c.extraVariant;
    const auto items = drawSkins({skinOf(c.type)});
    ASSERT_EQ(items.size(), 1u) << c.what;
    EXPECT_EQ(items[0].stage, c.fromExtra ? view.extraArcade.get() : view.arcadeStage.get()) << c.what;
    EXPECT_EQ(items[0].variant, c.variant) << c.what;
  }
  // The extra world is still loaded but now counts as chapter 3, so the actor goes back to the
  // chapter's sets 0 and 2 of area 11.
  view.extraChapter = 2;
  rt.area = 3;
  view.extraVariant = -1;
  EXPECT_EQ(drawSkins({skinOf(kActorType)})[0].variant, 2) << "without chapter 4, the chapter's last set of the area";
}

TEST_F(Skins, ASkinOfALyingBodyLiesOnItsFloor) {
  view.bodyFloors[kTask] = 2.5f;
  // Floors are kept by task: the second skin, at x = 1, has task kTask + 1 and so no floor.
  const auto items = drawSkins({skinOf(kType), skinOf(kType, 1)});
  ASSERT_EQ(items.size(), 2u);
  EXPECT_EQ(items[0].floorPull, 3);
  EXPECT_EQ(items[0].floorY, 2.5f);
  EXPECT_EQ(items[1].floorPull, 0);
}

TEST_F(Skins, AFullPlacementListDrawsNoItem) {
  // Filled to its capacity, the list could take another placement only by moving its storage,
  // which would leave earlier items pointing at freed memory. The helper is not used here because
  // it would empty the list.
  view.framePlacements.assign(view.framePlacements.capacity(), {});
  rt.skinDraws = {skinOf(kType)};
  view.frameItems.clear();
  view.drawSkins(rt, &snap);
  EXPECT_TRUE(view.frameItems.empty());
}

}  // namespace
