// The prologue's and the lesson's routines on a synthetic board: the chain
// of routine families, a scene object leaving with its scene, the white
// fade, the lesson's stages to the end of the how-to-play screen and its
// prompts by text region.
#include <gtest/gtest.h>

#include <vector>

#include "port/layout.h"
#include "tests/support/board2d.h"

namespace {

using vesk::port::A;
using vesk::test::kLayer0;
using vesk::test::kLayer2;
using Unwind = vesk::game::Runtime::Unwind;

constexpr std::uint32_t kFrame = 0x58AC0;  // scene_person_frame

struct PrologueTest : ::testing::Test, vesk::test::Board2d {
  // A task record of the game's size, current for task_exit.
  std::uint32_t task(std::uint32_t routine) {
    const std::uint32_t t = rt.task_create(routine, 0x400);
    for (std::uint32_t k = 32; k < 0x400; k += 4) mem.set32(t + k, 0);
    rt.set_task_current(t);
    return t;
  }
  // One run of the task's routine; true when it ended itself.
  bool runs(std::uint32_t t) {
    rt.set_task_current(t);
    try {
      rt.run(mem.u32(t), t);
    } catch (const Unwind&) {
      return true;
    }
    return false;
  }
};

TEST_F(PrologueTest, EachFamilyPassesTheAddressesNotItsOwnOn) {
  EXPECT_FALSE(rt.prologue_routine(0x123450, 0));
  EXPECT_FALSE(rt.lesson_routine(0x123450, 0));
  // The lesson does not take the prologue's fade; the prologue hands the
  // ranking screen's bank loads on down the chain.
  const std::uint32_t t = task(0x18E30);
  mem.set32(t + 32, 99);
  EXPECT_FALSE(rt.lesson_routine(0x18E30, t));
  EXPECT_TRUE(rt.prologue_routine(0x222F0, 0));
  EXPECT_NE(mem.s32(A::kSpriteBanks + 16 * 51), -1);
  const auto before = rt.unportedTotal();
  rt.run(0x123450, 0);
  EXPECT_EQ(rt.unportedTotal(), before + 1);
}

TEST_F(PrologueTest, ASceneObjectOfAnotherSceneRemovesItselfAfterDrawing) {
  for (const bool sceneChanged : {false, true}) {
    SCOPED_TRACE(sceneChanged);
    const std::uint32_t t = task(kFrame);
    mem.set32(t + 0x2EC, 3);
    mem.set16(A::kEventIndex, sceneChanged ? 4 : 3);
    const auto clock = mem.u32(t + 248);
    EXPECT_EQ(runs(t), sceneChanged);
    EXPECT_EQ(mem.u32(t + 248), clock + 1) << "its frame step ran first: the motion clock went on";
  }
}

TEST_F(PrologueTest, TheWhiteFadeShowsItsLevelsAndANewerFadeEndsIt) {
  const std::uint32_t owner = task(0x1E560);
  runs(owner);
  EXPECT_EQ(rt.whiteFade, 0);
  EXPECT_EQ(mem.u32(owner), 0x1EAE0u) << "then the wait";
  EXPECT_TRUE(said("prologue: the white fade (kind 104)"));
  std::uint32_t fade = 0;
  for (std::uint32_t t = mem.u32(mem.u32(A::kCurrentGroup) + 20), n = 0; n < 100;
       t = mem.u32(t + 20), ++n)
    if (mem.u32(t) == 0x18E30) fade = t;
  ASSERT_NE(fade, 0u);
  std::vector<int> levels;
  bool ended = false;
  for (int run = 0; run < 40 && !ended; ++run) {
    ended = runs(fade);
    levels.push_back(rt.whiteFade);
  }
  EXPECT_TRUE(ended);
  ASSERT_EQ(levels.size(), 33u);
  for (int k = 0; k < 31; ++k) EXPECT_EQ(levels[static_cast<std::size_t>(k)], k + 1);
  EXPECT_EQ(levels[31], -1);
  EXPECT_EQ(levels[32], -1);

  // A second fade started while the first runs: the first ends on its next
  // run without writing its level.
  const std::uint32_t first = task(0x18E30);
  mem.set32(first + 32, mem.u32(A::kFadeGeneration));
  mem.set32(A::kFadeLevel, 5);
  EXPECT_FALSE(runs(first));
  EXPECT_EQ(rt.whiteFade, 5);
  runs(task(0x1E560));
  EXPECT_EQ(rt.whiteFade, 0);
  EXPECT_TRUE(runs(first));
  EXPECT_EQ(rt.whiteFade, 0) << "the old fade wrote nothing";
  EXPECT_EQ(mem.u32(A::kFadeLevel), 1u);
}

TEST_F(PrologueTest, TheWaitAfterTheWhiteFadeWipesTheLayerOnItsThirdRun) {
  const std::uint32_t t = task(0x1E560);
  runs(t);
  mem.set16(kLayer2 + 128 * 47 + 2 * 63, 0x55);
  EXPECT_FALSE(runs(t));
  EXPECT_FALSE(runs(t));
  EXPECT_EQ(cellAt(kLayer2, 63, 47), 0x55);
  EXPECT_TRUE(runs(t));
  EXPECT_EQ(cellAt(kLayer2, 63, 47), 0);
}

struct LessonTest : PrologueTest {
  std::uint32_t zombie = 0;
  LessonTest() {
    sprite(16, 2, 1, {}, 4);  // the shot icon
    for (std::uint32_t i = 0; i < 12; ++i) {
      mem.set16(0xAB290 + 2 * i, static_cast<std::uint16_t>(700 + i));  // prompts by text region
      sprite(700 + i, 3, 1);
    }
    mem.set16(A::kMode, 8);
    mem.set8(A::kLessonShots, 6);
    mem.set32(A::kLessonRun, 3600);
    rt.mode8_ammo_draw();
    zombie = task(0x26830);
  }
  void frames(int n) {
    for (int i = 0; i < n; ++i) runs(zombie);
  }
  // One trigger edge of player 1 in the next frame.
  void pull() {
    mem.set16(rt.seat_record(0) + 0x48, 1);
    frames(1);
    mem.set16(rt.seat_record(0) + 0x48, 0);
  }
  int stage() { return mem.u8(A::kLessonStage); }
  int shots() { return mem.u8(A::kLessonShots); }
};

TEST_F(LessonTest, TheStagesRunToTheEndOfTheHowToPlayScreen) {
  // The lesson player walks in and starts the lesson.
  const std::uint32_t player = task(0x27240);
  mem.setf32(player + 32, 95.0f);
  runs(player);
  EXPECT_EQ(stage(), 0);
  mem.setf32(player + 32, 90.0f);
  runs(player);
  EXPECT_EQ(stage(), 1);

  frames(179);
  EXPECT_EQ(stage(), 1);
  frames(1);
  EXPECT_EQ(stage(), 3);
  frames(450);
  EXPECT_EQ(stage(), 4);
  EXPECT_EQ(mem.u32(A::kStreamAdvance), 1u) << "the recorded shots start";

  // Stage 4 waits for all six shots.
  for (int k = 0; k < 5; ++k) pull();
  frames(100);
  EXPECT_EQ(stage(), 4);
  EXPECT_EQ(shots(), 1);
  pull();
  EXPECT_EQ(shots(), 0);
  EXPECT_EQ(mem.u32(A::kStreamAdvance), 0u);
  frames(29);
  EXPECT_EQ(stage(), 4);
  frames(1);
  EXPECT_EQ(stage(), 5);

  frames(479);
  EXPECT_EQ(stage(), 5);
  EXPECT_EQ(shots(), 6) << "reloaded at frame 241";
  frames(1);
  EXPECT_EQ(stage(), 6);

  pull();
  pull();
  EXPECT_EQ(mem.s16(A::kLessonSteps), 3) << "the zombie's fall asked for";
  mem.set16(zombie + 0xD0, 563);
  mem.set16(zombie + 0xF4, 160);
  frames(59);
  EXPECT_EQ(mem.u32(A::kLessonRun), 3600u);
  EXPECT_TRUE(runs(zombie)) << "the zombie ends";
  EXPECT_EQ(mem.u32(A::kLessonRun), 0u) << "the how-to-play screen ends";
}

TEST_F(LessonTest, ShotsOnScreenTakeTheirIconsBeforeTheRecordedInputStarts) {
  mem.set8(A::kLessonStage, 4);
  mem.set32(A::kStreamAdvance, 0);
  EXPECT_NE(cellAt(kLayer0, 12, 38), 0) << "the sixth icon";
  pull();
  EXPECT_EQ(shots(), 5);
  EXPECT_EQ(cellAt(kLayer0, 12, 38), 0);
  EXPECT_NE(cellAt(kLayer0, 10, 38), 0);
  // With no icon left a pull takes none.
  mem.set8(A::kLessonStage, 6);
  mem.set8(A::kLessonShots, 0);
  pull();
  EXPECT_EQ(shots(), 0);
}

TEST_F(LessonTest, ThePromptsAreTheTextRegionsEntries) {
  for (const std::uint8_t region : {0, 1}) {
    SCOPED_TRACE(int{region});
    mem.set8(A::kRegion, region);
    mem.set8(A::kLessonStage, 1);
    mem.set16(A::kLessonFrames, 0);
    frames(1);
    // The first prompt at (1, 6), its second line at (23, 39).
    EXPECT_EQ(rt.cellSprite[index(kLayer2, 1, 6)], (700u + region) | 0x10000);
    EXPECT_EQ(rt.cellSprite[index(kLayer2, 23, 39)], (700u + 5 + region) | 0x10000);
  }
}

}  // namespace
