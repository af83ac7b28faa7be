// What follows a model's world matrix: the PC edition's car and the models it
// leaves out, moving props as walls for the rag dolls, and the floor pull of
// lying bodies and what lies on them.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "game/mods/builtin_mods.h"
#include "game/view/game_view.h"
#include "port/layout.h"
#include "tests/game/view/model_fixture.h"
#include "tests/game/view/stage_builder.h"

namespace {

using vesk::DrawItem;
using vesk::game::DrawModel;
using vesk::game::GameView;
using vesk::game::M34;
using vesk::test::boxModel;
using A = vesk::port::A;

class ModelDispatch : public ::testing::Test, public vesk::test::ModelFixture {
 protected:
  void drawFrame(const std::vector<DrawModel>& models) {
    rt.drawModels = models;
    view.frameItems.clear();
    view.framePlacements.clear();
    view.drawModels(rt, nullptr);
  }
};

TEST_F(ModelDispatch, ThePcCarIsDrawnInItsTwoPieces) {
  for (std::uint32_t id : {2383u, 2384u, 2385u, 2550u, 2386u, 2640u})
    view.arcadeStage->models[id] = boxModel(id, {0, 0, 0}, {1, 1, 1});
  auto pc = std::make_unique<vesk::StageData>();
  pc->source = vesk::Source::Pc;
  for (std::uint32_t id : {7478u, 7479u, 2550u}) pc->models[id] = boxModel(id, {0, 0, 0}, {1, 1, 1});
  // The car turned a quarter about y and placed at (100, 0, 50).
  DrawModel car = drawn(2383);
  car.matrix = turned(90, 100, 0, 50);
  const M34 w = vesk::game::fromDrawMatrix(car.matrix);

  drawFrame({car});
  ASSERT_EQ(view.frameItems.size(), 1u) << "the arcade's car";
  EXPECT_EQ(view.frameItems[0].model->id, 2383u);

  view.pcStage = std::move(pc);
  drawFrame({car});
  ASSERT_EQ(view.frameItems.size(), 2u);
  EXPECT_EQ(view.frameItems[0].model->id, 7478u);
  EXPECT_EQ(view.frameItems[1].model->id, 7479u);
  const float* back = view.frameItems[0].placement->pos;
  const float* front = view.frameItems[1].placement->pos;
  EXPECT_EQ(back[0], 100);
  EXPECT_EQ(back[2], 50);
  for (int r = 0; r < 3; ++r)
    EXPECT_FLOAT_EQ(front[r], w.m[9 + r] - 9.1349f * w.m[3 * r] - 9.7636f * w.m[3 * r + 2]) << "row " << r;

  const struct {
    std::uint32_t id, drawn;
  } pieces[] = {{2384, 7479}, {2385, 7478}, {2550, 0}, {2386, 0}, {2640, 0}};
  for (const auto& p : pieces) {
    drawFrame({drawn(p.id)});
    ASSERT_EQ(view.frameItems.size(), p.drawn ? 1u : 0u) << p.id;
    if (p.drawn) {
      EXPECT_EQ(view.frameItems[0].model->id, p.drawn) << p.id;
    }
  }
  // A mixed scene whose world comes from the arcade keeps the arcade's car.
  view.mixed = true;
  view.pcCategories = 0;
  drawFrame({car});
  ASSERT_EQ(view.frameItems.size(), 1u);
  EXPECT_EQ(view.frameItems[0].model->id, 2383u);
}

TEST_F(ModelDispatch, MovingPropsAreWallsOfTheDrawThatDrewThem) {
  constexpr std::uint32_t kProp = 700;
  view.arcadeStage->models[kProp] = boxModel(kProp, {0, 0, 0}, {1, 1, 1});
  view.walls.objs.resize(1);
  view.walls.staticCount = 1;
  // A triangle whose normal is exactly 0.6 in y, one a little less steep,
  // and one without an area.
  view.walls.props[kProp] = {0, 0, 0, 0, 0, 1, 3, -4, 0,     //
                             0, 0, 0, 0, 0, 1, 3, -4.01f, 0,  //
                             0, 0, 0, 1, 1, 1, 2, 2, 2};
  vesk::game::ragdollSettings()->enabled = true;
  DrawModel prop = drawn(kProp, 10, 0, 0);
  DrawModel bodyProp = prop;
  bodyProp.body = 0x541000;
  for (int n = 0; n < 2; ++n) {
    view.walls.live.clear();
    drawFrame({prop, bodyProp});
    ASSERT_EQ(view.walls.objs.size(), 2u) << "draw " << n << ": rebuilt, never added twice";
    EXPECT_EQ(view.walls.live, std::vector<std::int32_t>{1});
    const auto& obj = view.walls.objs[1];
    ASSERT_EQ(obj.ground.size(), 12u);
    ASSERT_EQ(obj.walls.size(), 12u);
    EXPECT_EQ(obj.ground[10], 0.6f);
    EXPECT_EQ(obj.ground[6], 13.0f) << "in world units";
    EXPECT_EQ(obj.min[0], 10.0f);
    EXPECT_EQ(obj.max[1], 0.0f);
  }
  // A draw without the prop leaves the static objects only.
  drawFrame({});
  EXPECT_EQ(view.walls.objs.size(), 1u);
  vesk::game::ragdollSettings()->enabled = false;
  drawFrame({prop});
  EXPECT_EQ(view.walls.objs.size(), 1u) << "the mod off";
}

TEST_F(ModelDispatch, LyingBodiesArePulledToTheFloorPartByPart) {
  constexpr std::uint32_t kPart = 61, kTall = 62;
  view.arcadeStage->models[kPart] = boxModel(kPart, {0, 0, 0}, {2, 1, 2});
  view.arcadeStage->models[kTall] = boxModel(kTall, {0, 0, 0}, {1, 8, 1});
  view.arcadeStage->models[60] = vesk::test::modelOf(60, {{{{0, 0, 0}, {1, 0, 0}, {1, 0, 1}}}});
  auto part = [](std::uint32_t body, std::uint32_t model, float x, float y) {
    DrawModel d = drawn(model, x, y, 0);
    d.body = body;
    return d;
  };
  constexpr std::uint32_t kLying = 0x541000, kStanding = 0x542000;
  // Body parts no more than 4.9 units above the floor: a lying body. A part that
  // reaches 8 units up: a standing one. A body-less model whose top is 5
  // units above its floor.
  drawFrame({part(kLying, kPart, 0, 0), part(kLying, kPart, 4, 3.9f), part(kStanding, kPart, 20, 0),
             part(kStanding, kTall, 22, 0), drawn(kPart, 40, 4, 0)});
  ASSERT_EQ(view.frameItems.size(), 5u);
  const std::uint8_t modes[] = {3, 3, 1, 1, 3};
  for (std::size_t i = 0; i < 5; ++i) EXPECT_EQ(view.frameItems[i].floorPull, modes[i]) << "item " << i;
  EXPECT_EQ(view.bodyFloors, (std::map<std::uint32_t, float>{{kLying, 0.0f}})) << "a floor for the lying body only";

  // Flat models held by the lying body: its box spans x 0..6, y 0..4.9.
  const struct {
    float x;
    std::uint8_t mode;
  } held[] = {{-0.4f - 0.5f, 3}, {-0.6f - 0.5f, 2}, {6.4f - 0.5f, 3}, {6.6f - 0.5f, 2}};
  for (const auto& h : held) {
    drawFrame({part(kLying, kPart, 0, 0), part(kLying, kPart, 4, 3.9f), drawn(60, h.x, 0, 0)});
    ASSERT_EQ(view.frameItems.size(), 3u);
    EXPECT_EQ(view.frameItems[2].floorPull, h.mode) << "a decal centred at x " << h.x + 0.5f;
  }
  // A body-less model catches no decal.
  drawFrame({drawn(kPart, 0, 0, 0), drawn(60, 0, 0, 0)});
  EXPECT_EQ(view.frameItems[0].floorPull, 3);
  EXPECT_EQ(view.frameItems[1].floorPull, 2);
  EXPECT_TRUE(view.bodyFloors.empty());
}

}  // namespace
