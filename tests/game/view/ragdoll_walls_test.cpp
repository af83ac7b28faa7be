// The rag dolls' walls, ground and moving props built from a small stage.
#include "game/view/ragdoll_walls.h"

#include <gtest/gtest.h>

#include <array>
#include <vector>

#include "tests/game/view/stage_builder.h"

namespace {

using vesk::Placement;
using vesk::StageData;
using vesk::game::RagdollWalls;
using vesk::test::modelOf;
using vesk::test::Tri;

// n triangles inside a box of the given height and width, none degenerate.
std::vector<Tri> boxTriangles(std::size_t n, float height, float width) {
  std::vector<Tri> tris;
  for (std::size_t i = 0; i < n; ++i) tris.push_back({{{0, 0, 0}, {width, 0, 0}, {0, height, 0}}});
  return tris;
}

Placement placed(std::uint32_t model, float x) { return vesk::test::placementOf(model, -1, x); }

TEST(RagdollWalls, SlopeDecidesGroundOrWall) {
  // The normal (4, 3, 0) has |n.y| / |n| = 0.6 exactly; (4.01, 3, 0) is steeper.
  struct Case {
    const char* what;
    float cy;
    bool ground;
  };
  const Case cases[] = {{"0.6 is ground", -4.0f, true}, {"slightly steeper is a wall", -4.01f, false}};
  for (const Case& c : cases) {
    StageData stage;
    stage.models[1] = modelOf(1, {{{{0, 0, 0}, {0, 0, 1}, {3, c.cy, 0}}}});
    stage.placements = {placed(1, 0)};
    RagdollWalls walls;
    walls.build(stage);
    ASSERT_EQ(walls.objs.size(), 1u) << c.what;
    const RagdollWalls::Obj& o = walls.objs[0];
    EXPECT_EQ(o.ground.size(), c.ground ? 12u : 0u) << c.what;
    EXPECT_EQ(o.walls.size(), c.ground ? 0u : 12u) << c.what;
    const std::vector<float>& t = c.ground ? o.ground : o.walls;
    EXPECT_NEAR(t[9] * t[9] + t[10] * t[10] + t[11] * t[11], 1.0f, 1e-6f) << "a unit normal";
  }
}

TEST(RagdollWalls, PlacementsGoToWorldSpaceRowByRowAndEachMakesItsOwnObject) {
  StageData stage;
  stage.models[7] = modelOf(7, {{{{1, 0, 0}, {1, 0, 1}, {1, 1, 0}}}});
  Placement a = placed(7, 100);
  // A quarter turn about z written row by row: x' = -y, y' = x.
  const float turn[9] = {0, -1, 0, 1, 0, 0, 0, 0, 1};
  std::copy(turn, turn + 9, a.rot);
  a.pos[1] = 5;
  stage.placements = {a, placed(7, -50), placed(8, 0)};  // model 8 is not in the stage
  RagdollWalls walls;
  walls.build(stage);
  ASSERT_EQ(walls.objs.size(), 2u) << "one object a placement; the missing key makes none";
  EXPECT_EQ(walls.staticCount, 2u);
  EXPECT_EQ(walls.objectCount, 2u);
  EXPECT_EQ(walls.byPlacement.size(), 2u);
  EXPECT_EQ(walls.byPlacement.count(&stage.placements[2]), 0u);
  const int first = walls.byPlacement.at(&stage.placements[0]);
  const RagdollWalls::Obj& o = walls.objs[static_cast<std::size_t>(first)];
  // (1, 0, 0) turned to (0, 1, 0), then moved by (100, 5, 0).
  const std::vector<float>& t = o.walls.empty() ? o.ground : o.walls;
  EXPECT_FLOAT_EQ(t[0], 100.0f);
  EXPECT_FLOAT_EQ(t[1], 6.0f);
  EXPECT_EQ(o.min, (std::array<float, 3>{99, 6, 0}));
  EXPECT_EQ(o.max, (std::array<float, 3>{100, 6, 1}));
  const RagdollWalls::Obj& other = walls.objs[static_cast<std::size_t>(walls.byPlacement.at(&stage.placements[1]))];
  EXPECT_FLOAT_EQ(other.min[0], -49.0f);
  EXPECT_TRUE(walls.props.empty()) << "a placed model is no prop";
}

TEST(RagdollWalls, PropsNeedSizeAndAtMost3000Triangles) {
  struct Case {
    const char* what;
    std::size_t triangles;
    float height, width;
    bool prop;
  };
  const Case cases[] = {
      {"3000 triangles", 3000, 10, 6, true},  {"3001 triangles", 3001, 10, 6, false},
      {"9.99 high", 10, 9.99f, 6, false},     {"5.9 wide", 10, 20, 5.9f, false},
  };
  for (const Case& c : cases) {
    StageData stage;
    stage.models[3] = modelOf(3, boxTriangles(c.triangles, c.height, c.width));
    RagdollWalls walls;
    walls.build(stage);
    EXPECT_TRUE(walls.objs.empty()) << "nothing is placed";
    EXPECT_EQ(walls.props.count(3), c.prop ? 1u : 0u) << c.what;
    if (c.prop) {
      EXPECT_EQ(walls.props.at(3).size(), 9 * c.triangles);
    }
  }
}

TEST(RagdollWalls, DegenerateTrianglesAndOtherVariantsAreLeftOut) {
  StageData stage;
  // Every triangle of model 1 is a line; model 2's only mesh belongs to
  // another texture variant; model 3 has two vertices over a whole triangle.
  stage.models[1] = modelOf(1, {{{{0, 0, 0}, {1, 1, 1}, {2, 2, 2}}}});
  stage.models[2] = modelOf(2, boxTriangles(4, 20, 20), 5);
  stage.models[3] = modelOf(3, boxTriangles(1, 20, 20));
  stage.models[3].meshes[0].vertices.resize(5);
  stage.placements = {placed(1, 0), placed(2, 0), placed(3, 0)};
  RagdollWalls walls;
  walls.build(stage);
  ASSERT_EQ(walls.objs.size(), 1u);
  EXPECT_EQ(walls.byPlacement.at(&stage.placements[2]), 0);
  EXPECT_EQ(walls.objs[0].walls.size(), 12u) << "the short last group is ignored";
  // A rebuild starts from nothing.
  walls.live = {0};
  walls.build(StageData{});
  EXPECT_TRUE(walls.objs.empty());
  EXPECT_TRUE(walls.live.empty());
  EXPECT_TRUE(walls.byPlacement.empty());
}

}  // namespace
