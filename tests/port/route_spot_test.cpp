// The moving object's frames and removal; the route spot's window, hits,
// route and cues, its sparks' pictures and the aim they are thrown at.
#include <gtest/gtest.h>

#include "tests/support/prop_stage.h"

namespace {

using vesk::test::PropStage;
using U = std::uint32_t;
using I = std::int32_t;
using F = float;

// Runs scene tasks one frame() at a time and reads the results back from task memory, the drawn
// models and the sound cues. The fixtures spawn a task by its routine address and steer it through
// flag bytes in board memory. A hit takes two frames to show: hit() delivers it, and the frame()
// after it counts it, plays its cue and throws a spark. Tests that loop over cases spawn a new
// object for each case and lower the flags they raised, so that no case starts in the state the
// last one left.
constexpr U kMoving = 0x3D80, kSpot = 0x3E90, kSpark = 0x4E30, kSparkLoop = 0x4D90;
// The window's bytes lie in the same flag area: 0x51E9B0 - 0x51E940 = 112, so kOpen is flag 112
// and kClose is flag 113.
constexpr U kFlags = 0x51E940, kRoute = 0x51F270, kOpen = 0x51E9B0, kClose = 0x51E9B1, kFrameCounter = 0x51F428;

struct MovingObject : ::testing::Test, PropStage {
  // Row 3: from (10, 20, 30) by 0.5 a frame for the given frames, model 777,
  // removed by stage flag 70.
  U make(F frames) {
    group = game.freshTaskGroup();
    game.models.clear();
    // A row is 24 bytes: five floats fill bytes 0 to 19, then the model and the flag number follow
    // as 16-bit words. The life given to spawn picks the row, so both places must say 3.
    const U row = 0xA85B0 + 24 * 3;
    rom.floats(row, {10, 20, 30, 0.5f, frames});
    board.mem.set16(row + 20, 777);
    board.mem.set16(row + 22, 70);
    return spawn({.routine = kMoving, .life = 3});
  }
};

TEST_F(MovingObject, MovesItsFramesAfterItsFirstDraw) {
  struct Case {
    F frames;
    int moves;  // of the 8 frames run
  };
  // The frame count loses its fraction, so 3.9 gives 3 moves: y is drawn at 20, 20.5, 21, 21.5 and
  // then stays at 21.5. A count of 0 or below sets no limit within the frames run.
  for (const Case& c : {Case{3.9f, 3}, {1, 1}, {0, 8}, {-2, 8}}) {
    SCOPED_TRACE(c.frames);
    const U obj = make(c.frames);
    for (int f = 0; f < 8; ++f) frame();
    ASSERT_EQ(game.models.size(), 8u);
    for (std::size_t k = 0; k < 8; ++k) {
      EXPECT_EQ(game.models[k].model, 777u);
      // Drawn where the previous frames left it.
      const F y = 20.0f + 0.5f * static_cast<F>(std::min<int>(static_cast<int>(k), c.moves));
      EXPECT_NEAR(game.models[k].matrix[10], y, 1e-4) << k;
    }
    EXPECT_EQ(board.mem.f32(obj + 40), 30.0f);
    board.mem.set8(kFlags + 70, 1);
    // The flag is seen before the draw, so the frame that removes the object leaves the model
    // count at 8.
    frame();
    EXPECT_FALSE(alive(obj));
    EXPECT_EQ(game.models.size(), 8u);
    // The next case spawns on the same board, where a raised flag 70 would remove its object
    // before the first draw.
    board.mem.set8(kFlags + 70, 0);
  }
}

TEST_F(MovingObject, FlagSetAtSpawnIsNeverDrawn) {
  board.mem.set8(kFlags + 70, 1);
  const U obj = make(5);
  frame();
  EXPECT_FALSE(alive(obj));
  EXPECT_TRUE(game.models.empty());
  board.mem.set8(kFlags + 70, 0);
}

struct RouteSpot : ::testing::Test, PropStage {
  U spot = 0;
  void SetUp() override {
    // 7 is neither of the routes the spot writes, 0 and 1, so an untouched byte can be told from a
    // written one.
    board.mem.set8(kRoute, 7);
    // The view: the spot 100 ahead of the eye.
    board.gxu.m = {1, 0, 0, 0, 1, 0, 0, 0, 1, -548.134f, 93.022f, -1334.92f};
    spot = spawn({.routine = kSpot});
  }
  bool listedNow() { return std::find(game.listed.begin(), game.listed.end(), spot) != game.listed.end(); }
  void hit(int seat = 0) {
    frame({{spot, seat}});
  }
};

TEST_F(RouteSpot, WindowNeverOpenedNeverListsItOrWritesTheRoute) {
  for (int f = 0; f < 50; ++f) {
    hit();
    EXPECT_FALSE(listedNow());
  }
  EXPECT_TRUE(alive(spot));
  EXPECT_EQ(board.mem.u8(kRoute), 7);
  EXPECT_TRUE(game.cues.empty());
}

TEST_F(RouteSpot, ThirdHitChoosesRouteOneWithItsCuesInOneFrame) {
  board.mem.set8(kOpen, 1);
  frame();
  EXPECT_TRUE(listedNow());
  for (int h = 0; h < 2; ++h) {
    hit();
    frame();
  }
  EXPECT_EQ(game.cues, (std::vector<U>{0xA0120B, 0xA0120B}));
  EXPECT_EQ(board.mem.u8(kRoute), 7);
  hit();
  // Cleared after hit(), so the three cues below must all come from the one frame that counts the
  // third hit.
  game.cues.clear();
  frame();
  EXPECT_EQ(game.cues, (std::vector<U>{0xA0120B, 0xA01249, 0xA01102}));
  EXPECT_EQ(board.mem.u8(kRoute), 1);
  EXPECT_FALSE(alive(spot));
  EXPECT_EQ(game.made(kSpark).size(), 3u);
  board.mem.set8(kOpen, 0);
}

TEST_F(RouteSpot, CloseBeforeTheThirdHitCountsChoosesRouteZero) {
  // For 2, the loop delivers one hit, already counted when the close comes. For 3, two hits are
  // counted and a third is still waiting, so the last frame sees both it and the close; route 0
  // shows that the close wins.
  for (int hits : {2, 3}) {
    SCOPED_TRACE(hits);
    group = game.freshTaskGroup();
    spot = spawn({.routine = kSpot});
    // The first pass leaves 0 here, the very value expected below, so 7 must be put back for the
    // second pass to prove a write.
    board.mem.set8(kRoute, 7);
    board.mem.set8(kOpen, 1);
    frame();
    for (int h = 0; h + 1 < hits; ++h) {
      hit();
      frame();
    }
    if (hits == 3) hit();
    board.mem.set8(kClose, 1);  // the close comes in the frame that sees the last hit
    frame();
    EXPECT_EQ(board.mem.u8(kRoute), 0);
    EXPECT_FALSE(alive(spot));
    board.mem.set8(kClose, 0);
  }
  board.mem.set8(kOpen, 0);
}

TEST_F(RouteSpot, SparksShowTheirOpeningThenLoopUntilTheSceneEndsThem) {
  board.mem.set8(kOpen, 1);
  frame();
  hit();
  frame();
  const U spark = game.made(kSpark).at(0);
  game.models.clear();
  std::vector<U> shown;
  if (board.mem.s32(spark + 84) != 139) shown.push_back(board.mem.u32(spark + 84));  // ran in the frame it was made
  // The task's first word is its routine. It turns to kSparkLoop in the same frame that shows 160,
  // so the loop stops with 21 pictures; the bound of 40 only stops a spark that never changes
  // over.
  while (board.mem.u32(spark) == kSpark && shown.size() < 40) {
    frame();
    shown.push_back(board.mem.u32(spark + 84));
  }
  std::vector<U> opening;
  for (U m = 140; m <= 160; ++m) opening.push_back(m);
  EXPECT_EQ(shown, opening);
  std::vector<U> loop;
  // The looping picture follows the frame counter: 107 + (f mod 30) / 3 in whole numbers. So 29
  // gives 107 + 9 = 116, and 30 wraps back to 107.
  for (U f : {0u, 2u, 3u, 29u, 30u, 31u}) {
    board.mem.set32(kFrameCounter, f);
    frame();
    loop.push_back(board.mem.u32(spark + 84));
  }
  EXPECT_EQ(loop, (std::vector<U>{107, 107, 108, 116, 107, 107}));
  EXPECT_EQ(board.mem.u32(spark), kSparkLoop);
  // These are stage flags 178 and 179; either one alone ends the looping spark.
  for (U end : {0x51E9F2u, 0x51E9F3u}) {
    group = game.freshTaskGroup();
    const U s = spawn({.routine = kSparkLoop});
    frame();
    EXPECT_TRUE(alive(s));
    board.mem.set8(end, 1);
    frame();
    EXPECT_FALSE(alive(s));
    board.mem.set8(end, 0);
  }
  board.mem.set8(kOpen, 0);
}

// The aim point of the seat at the spot's depth, through stored matrix 1
// (here the identity with a known translation).
TEST_F(RouteSpot, SparkIsThrownAtTheShootersAim) {
  storeMatrix(1, {1, 0, 0, 0, 1, 0, 0, 0, 1, 5, 6, 7});
  board.mem.set32(0xA8670 + 4 * 1, 0);  // shooter bits 1: seat 0
  board.mem.set32(0xA8670 + 4 * 2, 1);  // bits 2: seat 1
  struct Case {
    bool coop4;
    int seat;
    std::int16_t aimX, aimY;
  };
  // Seat records: 0 and 1 in the main block, 2 in the extra one.
  const U records[] = {0x51F284, 0x51F284 + 204, 0x50C104};
  // The aim is scaled by depth over 496, then moved by the matrix: 124 * 100 / 496 = 25, plus 5
  // gives x = 30, and -62 gives -12.5 + 6 = -6.5.
  for (const Case& c : {Case{false, 0, 124, -62}, {false, 1, -248, 31}, {true, 2, 62, 124}}) {
    SCOPED_TRACE(c.seat);
    group = game.freshTaskGroup();
    game.created.clear();
    game.coop4 = c.coop4 ? 1 : 0;
    spot = spawn({.routine = kSpot});
    board.mem.set16(records[c.seat] + 48, static_cast<std::uint16_t>(c.aimX));
    board.mem.set16(records[c.seat] + 50, static_cast<std::uint16_t>(c.aimY));
    board.mem.set8(kOpen, 1);
    frame();
    hit(c.seat);
    frame();
    const U spark = game.made(kSpark).at(0);
    EXPECT_NEAR(board.mem.f32(spark + 32), c.aimX * 100.0f / 496.0f + 5, 1e-3);
    EXPECT_NEAR(board.mem.f32(spark + 36), c.aimY * 100.0f / 496.0f + 6, 1e-3);
    // The matrix's z shift of 7 does not appear here: 1434.92 is the depth of 100 added to the
    // 1334.92 in the view.
    EXPECT_EQ(board.mem.f32(spark + 40), 1434.92f);
    game.coop4 = 0;
  }
  board.mem.set8(kOpen, 0);
}

}  // namespace
