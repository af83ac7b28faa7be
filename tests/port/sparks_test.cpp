// Sparks, splashes, dust and impacts: each effect's models frame by frame,
// the frame it ends in and its sound; where the sparks, impacts and dust are
// drawn; the spurt that ends with its object; the hit splash's random draw.
#include <gtest/gtest.h>

#include <bit>
#include <functional>
#include <string>
#include <vector>

#include "tests/support/effect_host.h"

namespace {

using vesk::port::A;
using vesk::test::Board;
using vesk::test::EffectHost;
using vesk::test::modelRun;
using U = std::uint32_t;
using F = float;

constexpr U kObj = 0x510000;
constexpr U kPart = 0x510800;

struct Sparks : ::testing::Test {
  Board board;
  EffectHost game{board};

  void SetUp() override {
    game.heap_reset();
    board.mem.set32(kObj + 8, 0x10007);
    // World and view coincide unless a test moves the camera.
    const std::array<F, 12> identity = {1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0};
    vesk::test::loadMatrix(game, identity, 0);
    vesk::test::loadMatrix(game, identity, 1);
    game.coproCalls.clear();
  }
  std::array<F, 3> at(U record, U offset) {
    return {board.mem.f32(record + offset), board.mem.f32(record + offset + 4), board.mem.f32(record + offset + 8)};
  }
};

using Routine = void (EffectHost::*)(U);

TEST_F(Sparks, EachEffectsModelsEndAndSound) {
  struct Case {
    std::string name;
    std::function<void(EffectHost&)> spawn;
    U routine;
    Routine run;
    std::vector<U> models;
    U cue;  // 0: none
  } cases[] = {
      {"part spark", [](EffectHost& g) { g.part_hit_spark(kPart); }, 0x44FC0, &EffectHost::part_spark_anim,
       modelRun(0x8D, 0x9F, 2), 0},
      {"class-17 spark", [](EffectHost& g) { g.part_hit_class17(kPart); }, 0x450B0, &EffectHost::part_class17_anim,
       modelRun(0x1B82, 0x1B94, 2), 0},
      {"hit splash", [](EffectHost& g) { g.hit_effect_at(1, 2, 3); }, 0x43D50, &EffectHost::hit_splash,
       modelRun(0x589, 0x5A6), 0},
      {"floor splat", [](EffectHost& g) { g.floor_splat_spawn(kObj); }, 0x43E50, &EffectHost::floor_splat,
       modelRun(0x320, 0x333), 0},
      {"floor dust", [](EffectHost& g) { g.floor_splat_spawn_b(kObj); }, 0x43F00, &EffectHost::floor_dust,
       modelRun(0x320, 0x333), 0},
      {"wall dust", [](EffectHost& g) { g.wall_dust_spawn(kObj, 0x1234); }, 0x43FB0, &EffectHost::wall_dust,
       modelRun(0x320, 0x333), 0},
      {"hop dust", [](EffectHost& g) { g.hop_dust_spawn(1, 2, 3); }, 0x45340, &EffectHost::hop_dust,
       modelRun(0x320, 0x333), 0},
      {"spurt", [](EffectHost& g) { g.prop_spurt_spawn(kObj); }, 0x451A0, &EffectHost::prop_spurt,
       modelRun(0x58A, 0x5A6), 0},
      {"hit spark", [](EffectHost& g) { g.hit_spark_spawn(kObj, 0); }, 0x83030, &EffectHost::hit_spark,
       modelRun(0x8B, 0xA0), 0},
      {"frog splash", [](EffectHost& g) { g.frog_splash_spawn(kObj); }, 0x30820, &EffectHost::frog_splash,
       modelRun(0x416, 0x432), 0xA0110C},
      {"impact 3", [](EffectHost& g) { g.impact_effect_spawn(1, 2, 30, 3); }, 0x30C00, &EffectHost::impact_effect,
       modelRun(0x8B, 0x9E), 0xA0120A},
      {"impact 10", [](EffectHost& g) { g.impact_effect_spawn(1, 2, 30, 10); }, 0x30C00, &EffectHost::impact_effect,
       modelRun(0x8B, 0x9E), 0xA0120A},
      {"impact 11", [](EffectHost& g) { g.impact_effect_spawn(1, 2, 30, 11); }, 0x30C00, &EffectHost::impact_effect,
       modelRun(0x415, 0x428), 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    game.made.clear();
    game.models.clear();
    game.cues.clear();
    c.spawn(game);
    ASSERT_EQ(game.made.size(), 1u);
    EXPECT_EQ(game.made[0].first, c.routine);
    EXPECT_EQ(game.runToEnd(game.made[0].second, c.run), static_cast<int>(c.models.size()) + 1);
    EXPECT_EQ(game.models, c.models);
    EXPECT_EQ(game.cues, c.cue != 0 ? std::vector<U>{c.cue} : std::vector<U>{});
    EXPECT_EQ(game.gxu.depth, 0);
  }
  // Impacts of other kinds have no models: no task.
  game.made.clear();
  for (int kind : {0, 4, 12}) game.impact_effect_spawn(1, 2, 30, kind);
  EXPECT_TRUE(game.made.empty());
}

// The spark 12 deep with offset -5 keeps its screen point at depth 10, not
// 7; with +3 it goes to 15.
TEST_F(Sparks, HitSparkMovesAlongTheLineOfSight) {
  struct Case {
    F offset, depth;
  } cases[] = {{-5, 10}, {3, 15}, {-1, 11}};
  for (const Case& c : cases) {
    game.coproCalls.clear();
    board.mem.setf32(kObj + 32, 3);
    board.mem.setf32(kObj + 36, -6);
    board.mem.setf32(kObj + 40, 12);
    game.hit_spark_spawn(kObj, c.offset);
    ASSERT_TRUE(game.frame(game.made.back().second, &EffectHost::hit_spark));
    const auto moved = game.callsOf(136);
    ASSERT_EQ(moved.size(), 1u);
    EXPECT_FLOAT_EQ(std::bit_cast<F>(moved[0][0]) / c.depth, 3.0f / 12) << c.offset;
    EXPECT_FLOAT_EQ(std::bit_cast<F>(moved[0][1]) / c.depth, -6.0f / 12) << c.offset;
    EXPECT_EQ(std::bit_cast<F>(moved[0][2]), c.depth) << c.offset;
  }
}

// With the camera 100 along z (view = world - (0, 0, 100)), the part spark is
// made 3 nearer than the part's hit centre and the impact 1 nearer than its
// point; both stay there in the world.
TEST_F(Sparks, SparksAndImpactsComeNearerTheViewer) {
  vesk::test::loadMatrix(game, {1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, -100}, 0);
  vesk::test::loadMatrix(game, {1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 100}, 1);
  board.mem.setf32(kPart + 92, 1);
  board.mem.setf32(kPart + 96, 2);
  board.mem.setf32(kPart + 100, 20);
  game.part_hit_spark(kPart);
  EXPECT_EQ(at(game.made.back().second, 32), (std::array<F, 3>{1, 2, 117}));
  game.impact_effect_spawn(4, 5, 130, 3);
  const U impact = game.made.back().second;
  EXPECT_EQ(at(impact, 56), (std::array<F, 3>{4, 5, 30}));
  EXPECT_EQ(at(impact, 32), (std::array<F, 3>{4, 5, 129}));
  game.coproCalls.clear();
  game.frame(impact, &EffectHost::impact_effect);
  EXPECT_EQ(game.callsOf(18), (std::vector<std::vector<U>>{{std::bit_cast<U>(4.0f), std::bit_cast<U>(5.0f),
                                                             std::bit_cast<U>(129.0f)}}));
}

// Floor dust lies 15 below camera slot 0's eye, whatever its record says; a
// floor splat on the default floor, whatever the object's height.
TEST_F(Sparks, FloorDustFollowsTheCameraAndSplatsLieOnTheFloor) {
  board.mem.setf32(kObj + 36, 50);
  board.mem.setf32(A::kDefaultFloor, -2);
  game.floor_splat_spawn_b(kObj);
  const U dust = game.made.back().second;
  board.mem.setf32(dust + 36, 99);
  for (F eye : {40.0f, 52.5f}) {
    game.coproCalls.clear();
    board.mem.setf32(A::kHighFloor, eye);
    game.frame(dust, &EffectHost::floor_dust);
    EXPECT_EQ(std::bit_cast<F>(game.callsOf(18).at(0)[1]), eye - 15);
  }
  game.floor_splat_spawn(kObj);
  EXPECT_EQ(board.mem.f32(game.made.back().second + 36), -2.0f);
  game.frog_splash_spawn(kObj);
  EXPECT_EQ(board.mem.f32(game.made.back().second + 36), -2.0f);
}

// The spurt follows its object's view point, nearer by the object's +144,
// and ends once the object's record serves another task.
TEST_F(Sparks, SpurtFollowsItsObjectAndEndsWithIt) {
  board.mem.setf32(kObj + 56, 1);
  board.mem.setf32(kObj + 60, 2);
  board.mem.setf32(kObj + 64, 30);
  board.mem.setf32(kObj + 144, 4);
  game.prop_spurt_spawn(kObj);
  const U spurt = game.made.back().second;
  ASSERT_TRUE(game.frame(spurt, &EffectHost::prop_spurt));
  EXPECT_EQ(game.callsOf(33).size(), 1u);
  EXPECT_EQ(game.callsOf(18).at(0), (std::vector<U>{std::bit_cast<U>(1.0f), std::bit_cast<U>(2.0f),
                                                    std::bit_cast<U>(26.0f)}));
  board.mem.set32(kObj + 8, 0x20007);
  game.models.clear();
  EXPECT_FALSE(game.frame(spurt, &EffectHost::prop_spurt));
  EXPECT_TRUE(game.models.empty());
}

// The hit splash draws one random number though nothing reads it.
TEST_F(Sparks, HitSplashDrawsOneRandomNumber) {
  board.mem.set32(A::kRandState, 0x1234567);
  const U next = 0x1234567u * 1103515245u + 12345u;
  game.hit_effect_at(1, 2, 3);
  EXPECT_EQ(board.mem.u32(A::kRandState), next);
  const U splash = game.made.back().second;
  EXPECT_EQ(board.mem.u32(splash + 72), next >> 16);
  EXPECT_EQ(at(splash, 56), (std::array<F, 3>{1, 2, 3}));
}

}  // namespace
