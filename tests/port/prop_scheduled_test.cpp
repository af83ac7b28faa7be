// The scheduled table and fruit: their guard windows (and prop 4's kept
// guard), the exact-float schedule of every number, hidden props, the break
// effects by number and the fruit's plate.
#include <gtest/gtest.h>

#include "tests/support/prop_stage.h"

namespace {

using vesk::test::PropRow;
using vesk::test::PropStage;
using U = std::uint32_t;
using I = std::int32_t;
using F = float;

constexpr U kTable = 0x3B910, kFruit = 0x3BC40;
constexpr U kBreakAnim = 0x3FD80, kBouncePiece = 0x40520, kFallPiece = 0x42D90, kMark = 0x42F20;
constexpr U kCameraFrame = 0x51EB9C, kArea = 0x51F9D0, kFloor = 0x51EA40;

struct Scheduled : ::testing::Test, PropStage {
  void SetUp() override {
    for (int n : {4, 16, 41, 53, 73, 76, 85}) rom.row(n, PropRow::of(n));
    rom.schedule(1, {});
    board.mem.setf32(kFloor, -50.0f);  // far below, so no piece meets it
  }
  // A prop of a routine, shown, with schedule 1 (ended at once) unless told.
  U prop(U routine, int n, I schedule = 1) {
    // A new task group and an empty creation record keep the props of earlier cases, some still
    // alive, out of this one's counts.
    group = game.freshTaskGroup();
    game.created.clear();
    const U p = spawn({.routine = routine, .prop = n, .setup = schedule, .at = {4.0f, 1.0f, 30.0f}});
    board.mem.set32(p + 84, static_cast<U>(PropRow::of(n).models[0]));
    board.mem.setf32(p + 148, 1.0f);
    board.mem.set32(p + 752, 1);
    return p;
  }
  void camera(F f) { board.mem.setf32(kCameraFrame, f); }
  // A frame in which the prop's shooter bits are set, whether listed or not.
  void shotFrame(U p) {
    board.mem.set32(p + 88, board.mem.u32(p + 88) | 2u);
    frame();
  }
};

TEST_F(Scheduled, HitsRefusedInsideEachRoutinesWindow) {
  struct Case {
    U routine;
    F frame;
    // Both ends of a window lie outside it: the table breaks at 158 and at 190 but not between
    // them, the fruit at 0 and at 40 but not between.
    bool breaks;
  } cases[] = {{kTable, 158.0f, true},  {kTable, 158.5f, false}, {kTable, 189.75f, false}, {kTable, 190.0f, true},
               {kFruit, 0.0f, true},    {kFruit, 0.25f, false},  {kFruit, 39.5f, false},   {kFruit, 40.0f, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.routine << " at " << c.frame);
    camera(c.frame);
    const U p = prop(c.routine, 41);
    frame();
    EXPECT_EQ(game.listed.size(), c.breaks ? 1u : 0u);
    // Inside the window the prop is not listed, so the bits are set by hand to show that the
    // routine itself refuses the hit.
    shotFrame(p);
    EXPECT_EQ(alive(p), !c.breaks);
    EXPECT_EQ(game.made(kBreakAnim).size(), c.breaks ? 1u : 0u);
    EXPECT_EQ(game.made(kMark).size(), c.breaks ? 1u : 0u);
  }
}

TEST_F(Scheduled, Prop4StaysGuardedOnceThroughTheWindow) {
  camera(170.0f);
  const U kept = prop(kTable, 4);
  // Spawned directly, since prop() would start another group and the two tables have to run in the
  // same frames.
  const U other = spawn({.routine = kTable, .prop = 41, .setup = 1, .at = {4.0f, 1.0f, 30.0f}});
  board.mem.set32(other + 752, 1);
  frame();
  EXPECT_TRUE(game.listed.empty());
  camera(200.0f);
  frame();
  // Past 190 the window is over for prop 41, which is listed again. Prop 4 was guarded inside it
  // and stays so, even against the shot below.
  EXPECT_EQ(game.listed, std::vector<U>{other});
  shotFrame(kept);
  EXPECT_TRUE(alive(kept));
}

// Every schedule number runs, 0 and 25 in area 7 too, and only an exact
// whole camera frame toggles.
TEST_F(Scheduled, ScheduleComparesTheCameraFrameExactly) {
  struct Case {
    I schedule;
    int area;
    F frame;
    bool ends;
  } cases[] = {{0, 0, 100.0f, true}, {25, 7, 100.0f, true}, {3, 0, 100.0f, true}, {3, 0, 100.5f, false}, {3, 0, 99.0f, false}};
  // A schedule with the single entry 100 ends the prop when the camera is at exactly 100. At 100.5
  // the entry has been passed without a match, and the prop stays and is drawn.
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.schedule << " at " << c.frame);
    rom.schedule(c.schedule, {100});
    board.mem.set8(kArea, static_cast<std::uint8_t>(c.area));
    camera(c.frame);
    for (U routine : {kTable, kFruit}) {
      const U p = prop(routine, 41, c.schedule);
      game.models.clear();
      frame();
      EXPECT_EQ(alive(p), !c.ends);
      EXPECT_EQ(game.models.empty(), c.ends);
    }
  }
}

TEST_F(Scheduled, HiddenPropIgnoresShooterBits) {
  // The first entry hides the prop and the second shows it again, so here a match at 100 does not
  // end it.
  rom.schedule(2, {100, 200});
  camera(100.0f);
  const U p = prop(kTable, 41, 2);
  frame();
  EXPECT_EQ(board.mem.s32(p + 752), 0);
  EXPECT_TRUE(game.models.empty());
  // 150 is outside the table's guard window of 158 to 190, so it is being hidden that makes the
  // prop ignore the shot.
  camera(150.0f);
  shotFrame(p);
  EXPECT_TRUE(alive(p));
  EXPECT_TRUE(game.models.empty());
  EXPECT_TRUE(game.cues.empty());
  // Shown again (the bits cleared, as a listed prop has them).
  board.mem.set32(p + 88, board.mem.u32(p + 88) & ~6u);
  camera(200.0f);
  frame();
  EXPECT_EQ(board.mem.s32(p + 752), 1);
  EXPECT_EQ(game.drawnModels(), std::vector<U>{static_cast<U>(PropRow::of(41).models[0])});
}

TEST_F(Scheduled, BreakEffectsByRoutineAndNumber) {
  struct Case {
    U routine;
    int prop;
    U bounce, fall, anim;  // pieces of each kind made
  } cases[] = {{kTable, 3, 0, 0, 0},  {kTable, 53, 0, 4, 0}, {kTable, 16, 0, 5, 0}, {kTable, 41, 0, 0, 1},
               {kFruit, 73, 1, 4, 0}, {kFruit, 76, 0, 4, 0}, {kFruit, 85, 0, 4, 0}, {kFruit, 41, 0, 0, 1},
               {kFruit, 53, 0, 0, 1}};
  // Past both guard windows, so every shot counts.
  camera(500.0f);
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.routine << " prop " << c.prop);
    // Prop 3 has no row from the set-up, so each case loads its own.
    rom.row(c.prop, PropRow::of(c.prop));
    const U p = prop(c.routine, c.prop);
    frame();
    game.cues.clear();
    shotFrame(p);
    EXPECT_FALSE(alive(p));
    EXPECT_EQ(game.cues, std::vector<U>{PropRow::of(c.prop).cue});
    EXPECT_EQ(game.made(kBouncePiece).size(), c.bounce);
    EXPECT_EQ(game.made(kFallPiece).size(), c.fall);
    EXPECT_EQ(game.made(kBreakAnim).size(), c.anim);
    if (c.prop == 3) {
      EXPECT_EQ(game.made(0x403F0).size(), 6u);
    }
  }
}

TEST_F(Scheduled, FruitWithAPlateDrawsItAtTwiceItsScale) {
  camera(500.0f);
  // The same prop runs under both routines: the plate, model 4673, comes with the fruit routine
  // and not with the number 73.
  for (U routine : {kFruit, kTable}) {
    SCOPED_TRACE(routine);
    prop(routine, 73);
    game.models.clear();
    frame();
    const auto drawn = game.drawnModels();
    if (routine == kFruit) {
      ASSERT_EQ(drawn, (std::vector<U>{static_cast<U>(PropRow::of(73).models[0]), 4673}));
      // The prop's own scale is 1, so the first matrix element of the plate is 2.
      EXPECT_FLOAT_EQ(game.models[1].matrix[0], 2.0f);
    } else {
      EXPECT_EQ(drawn, std::vector<U>{static_cast<U>(PropRow::of(73).models[0])});
    }
  }
}

}  // namespace
