// The clock and the wall: the clock's stages with its hands and pendulum,
// the pendulum's swing, hits on any of its three parts, its pieces' draws,
// models and heights; the wall's cue, its twelve pieces, their fall and rest,
// and the camera frames that end them.
#include <gtest/gtest.h>

#include <algorithm>

#include "tests/support/prop_stage.h"

namespace {

using vesk::test::PropRow;
using vesk::test::PropStage;
using U = std::uint32_t;
using I = std::int32_t;
using F = float;

constexpr U kClock = 0x3C0F0, kClockPiece = 0x403F0, kWall = 0x3E880, kWallPiece = 0x3E8F0, kMark = 0x42F20;
constexpr U kHitFlag = 0x53E3B2, kStage = 0x53E3B3, kCameraFrame = 0x51EB9C, kFloor = 0x51EA40;
constexpr U kWallRows = 0xAF780;
constexpr F kFloorLevel = -3.5f;

struct Clock : ::testing::Test, PropStage {
  std::array<U, 3> parts{};
  void SetUp() override {
    board.mem.setf32(kFloor, kFloorLevel);
    PropRow row = PropRow::of(5);
    // One model word a stage: the fourth, 0, is what ends the clock at stage 3.
    row.models = {3347, 3348, 3349, 0, 0};
    rom.row(5, row);
    for (int n = 0; n < 3; ++n) {
      const U p = spawn({.routine = kClock, .prop = 5, .at = {4.0f, 9.0f * static_cast<F>(n), 30.0f}});
      board.mem.set8(p + 742, static_cast<std::uint8_t>(n));
      board.mem.set32(p + 752, 1);
      board.mem.set32(p + 84, 3347);
      board.mem.setf32(p + 148, 1.0f);
      parts[static_cast<std::size_t>(n)] = p;
    }
    // Part 0 alone is given the pendulum's state: angle 2048, speed -32, and the step of -2 that
    // changes the speed each frame.
    board.mem.set32(parts[0] + 796, 2048);
    board.mem.set32(parts[0] + 800, static_cast<U>(-32));
    board.mem.set32(parts[0] + 804, static_cast<U>(-2));
    board.mem.set32(parts[0] + 760, 0x1234);
    board.mem.set32(parts[0] + 808, 0x5678);
  }
  int stage() { return board.mem.u8(kStage); }
  // The pieces made so far end in their next frame without drawing.
  void quietPieces() {
    for (U p : game.made(kClockPiece)) board.mem.set32(p + 80, 1000);
  }
  // A shot on some parts, seen in the frame after.
  void shoot(std::vector<std::size_t> which) {
    std::vector<std::pair<U, int>> shots;
    for (std::size_t k : which) shots.emplace_back(parts[k], 0);
    // The hit is passed to the first frame and acted on in the second. The lists are emptied
    // between them, so they hold only what the reaction made and drew.
    frame(shots);
    game.created.clear();
    game.models.clear();
    frame();
  }
};

TEST_F(Clock, HandsGoAtStageOneAndThePendulumAtStageTwo) {
  frame();
  // 3351 and 3352 are gone after the first hit and are the hands; 3350 lasts one stage longer and
  // is the pendulum.
  EXPECT_EQ(game.drawnModels(), (std::vector<U>{3347, 3350, 3352, 3351}));
  EXPECT_EQ(game.listed.size(), 3u);
  const std::vector<std::vector<U>> drawn = {{3348, 3350}, {3349}};
  for (int hit = 1; hit <= 2; ++hit) {
    shoot({0});
    EXPECT_EQ(stage(), hit);
    EXPECT_EQ(game.made(kClockPiece).size(), 5u);
    quietPieces();
    game.models.clear();
    frame();
    // The clock draws first; the impact marks (models 117 to 161) after it.
    std::vector<U> models = game.drawnModels();
    std::erase_if(models, [](U m) { return m >= 117 && m <= 161; });
    EXPECT_EQ(models, drawn[static_cast<std::size_t>(hit - 1)]);
  }
  // Part 2 has gone with stage 2; stage 3's model word 0 ends the clock,
  // and part 1 with it.
  EXPECT_FALSE(alive(parts[2]));
  shoot({0});
  EXPECT_EQ(stage(), 3);
  EXPECT_EQ(game.made(kClockPiece).size(), 5u);
  EXPECT_FALSE(alive(parts[0]));
  EXPECT_FALSE(alive(parts[1]));
}

TEST_F(Clock, PendulumSwingsWithinNinetyEightInStepsOfTwo) {
  std::vector<I> speeds;
  U angle = 2048;
  for (int n = 0; n < 400; ++n) {
    // The speed is read before the frame because the angle moves by the old speed, and only then
    // does the speed change: 2048 - 32 = 2016, with -34 for the next frame.
    const I v = board.mem.s32(parts[0] + 800);
    frame();
    angle += static_cast<U>(v);
    EXPECT_EQ(board.mem.u32(parts[0] + 796), angle) << n;
    speeds.push_back(board.mem.s32(parts[0] + 800));
  }
  // A change from 98 to -98 takes 98 steps of 2, so 400 frames reach both ends more than once.
  EXPECT_EQ(*std::max_element(speeds.begin(), speeds.end()), 98);
  EXPECT_EQ(*std::min_element(speeds.begin(), speeds.end()), -98);
  I before = -32;
  for (I v : speeds) {
    // A difference of 2 everywhere also means that the speed never stays a second frame at 98 or
    // -98 before it turns back.
    EXPECT_EQ(std::abs(v - before), 2);
    before = v;
  }
}

// Parts 1 and 2 run after part 0: their hits of one frame raise the flag
// that part 0 handles, once, in the next.
TEST_F(Clock, HitsOnAnyPartCountAndOneFrameAdvancesOnce) {
  frame();
  shoot({1, 2});
  EXPECT_EQ(stage(), 0);
  EXPECT_EQ(board.mem.u8(kHitFlag), 1);
  EXPECT_EQ(game.made(kMark).size(), 2u);
  frame();
  EXPECT_EQ(stage(), 1);
  EXPECT_EQ(board.mem.u8(kHitFlag), 0);
  EXPECT_EQ(game.made(kClockPiece).size(), 5u);
  frame();
  EXPECT_EQ(stage(), 1);
  // Part 0's own hit is handled in its frame.
  shoot({0});
  EXPECT_EQ(stage(), 2);
}

TEST_F(Clock, ClockWhoseFirstStageBreaksFallsApartAtTheFirstHit) {
  PropRow row = PropRow::of(5);
  // With 0 as the second model word, the first hit leaves the clock no body to change to. The
  // pieces are still those of 3348, the body before the hit, as in the second row of the next
  // test's table.
  row.models = {3348, 0, 0, 0, 0};
  rom.row(5, row);
  board.mem.set32(parts[0] + 84, 3348);
  frame();
  shoot({0});
  EXPECT_FALSE(alive(parts[0]));
  std::vector<U> models;
  for (U p : game.made(kClockPiece)) models.push_back(board.mem.u32(p + 84));
  EXPECT_EQ(models, (std::vector<U>{3350, 2987, 2988, 2989, 2987}));
}

TEST_F(Clock, PiecesTakeFourteenDrawsEachWithModelsByBodyAndHeightByStage) {
  struct Case {
    // The body's model picks the five pieces; 4000 is none of the clock's three bodies and gets a
    // set of its own.
    U body;
    std::array<U, 5> models;
  } bodies[] = {{3347, {2988, 2989, 3351, 3352, 2986}},
                {3348, {3350, 2987, 2988, 2989, 2987}},
                {3349, {2988, 2989, 2988, 2989, 2988}},
                {4000, {2988, 3349, 2988, 2989, 2988}}};
  const U clock = parts[0];
  board.mem.setf32(clock + 36, 1.0f);
  board.mem.setf32(clock + 148, 1.5f);
  for (const Case& c : bodies) {
    SCOPED_TRACE(c.body);
    board.mem.set32(clock + 84, c.body);
    game.created.clear();
    EXPECT_EQ(drawsOf([&] { game.prop005_clock_pieces(clock); }), 5 * 14);
    const auto pieces = game.made(kClockPiece);
    ASSERT_EQ(pieces.size(), 5u);
    for (std::size_t k = 0; k < 5; ++k) {
      const U p = pieces[k];
      EXPECT_EQ(board.mem.u32(p + 84), c.models[k]) << k;
      // 2988 and 2989 are made at four times the clock's scale of 1.5, the other models at that
      // scale itself.
      const bool big = c.models[k] == 2988 || c.models[k] == 2989;
      EXPECT_EQ(board.mem.f32(p + 148), big ? 6.0f : 1.5f) << k;
      EXPECT_NE(board.mem.u32(p + 88) & (1u << 26), 0u);
      EXPECT_EQ(board.mem.f32(p + 852), 0.3f);
    }
  }
  // With the clock at y 1 the base is 1 + 8 + 4.5 = 13.5. Each stage takes off another 1.5, and
  // stages 1 and 2 gain 8, which gives 13.5, 20, 18.5 and 9.
  const F heights[] = {1.0f + 8.0f + 4.5f, 1.0f + 8.0f + 4.5f - 1.5f + 8.0f, 1.0f + 8.0f + 4.5f - 3.0f + 8.0f,
                       1.0f + 8.0f + 4.5f - 4.5f};
  for (int s = 0; s < 4; ++s) {
    // The pieces' height follows the stage byte, so writing it is enough to try each stage without
    // a hit.
    board.mem.set8(kStage, static_cast<std::uint8_t>(s));
    game.created.clear();
    game.prop005_clock_pieces(clock);
    for (U p : game.made(kClockPiece)) EXPECT_EQ(board.mem.f32(p + 36), heights[s]) << s;
  }
}

struct Wall : ::testing::Test, PropStage {
  U wall = 0;
  void SetUp() override {
    board.mem.setf32(kFloor, kFloorLevel);
    rom.row(77, PropRow::of(77));
    for (int n = 0; n < 12; ++n)
      rom.row28(kWallRows, n, 4700 + n, {static_cast<F>(n), 20.0f + static_cast<F>(n), -static_cast<F>(n)},
                {n, 2 * n, 3 * n});
  }
  U place() {
    const U w = spawn({.routine = kWall, .prop = 77, .life = 33});
    board.mem.set32(w + 84, 4662);
    board.mem.setf32(w + 148, 1.0f);
    return w;
  }
  void camera(F f) { board.mem.setf32(kCameraFrame, f); }
};

TEST_F(Wall, CrumblesAfterFrame458IntoTwelvePieces) {
  // A camera frame of exactly 458 is not enough; the wall crumbles only once it is past, so 458.25
  // is tried next.
  camera(458.0f);
  const U w = place();
  frame();
  EXPECT_EQ(board.mem.u32(w + 84), 4662u);
  EXPECT_TRUE(game.made(kWallPiece).empty());
  camera(458.25f);
  EXPECT_EQ(drawsOf([&] { frame(); }), 12 * 5);
  EXPECT_EQ(board.mem.u32(w + 84), 4663u);
  EXPECT_EQ(game.cues, std::vector<U>{0xA01235});
  const auto pieces = game.made(kWallPiece);
  ASSERT_EQ(pieces.size(), 12u);
  for (int n = 0; n < 12; ++n) {
    SCOPED_TRACE(n);
    const U p = pieces[static_cast<std::size_t>(n)];
    EXPECT_EQ(board.mem.u32(p + 84), 4700u + static_cast<U>(n));
    EXPECT_EQ(board.mem.u32(p + 88) & 0x1401u, 0x1401u);
    EXPECT_EQ(board.mem.s16(p + 204), 77);
    EXPECT_EQ(board.mem.s16(p + 112), 33);
    EXPECT_EQ(board.mem.u32(p + 48), 2u * static_cast<U>(n));
    const F spinX = static_cast<F>(board.mem.s32(p + 796));
    EXPECT_GE(spinX, -1024.0f);
    EXPECT_LT(spinX, 1024.0f);
    EXPECT_LE(board.mem.f32(p + 136), -0.007f);
    // The acceleration runs from -0.007 down to -0.026, and the small margin absorbs float
    // rounding at the lower end.
    EXPECT_GE(board.mem.f32(p + 136), -0.007f - 0.019f - 1e-6f);
  }
  // Placed at the room's fixed point, not the wall's (checked before its first fall).
  camera(458.5f);
  const U w2 = place();
  game.created.clear();
  // Called directly, with no frame after it, so the pieces are still where they were made. Piece 3
  // adds its row's 3, 23 and -3 to the fixed point.
  game.prop077_wall_pieces(w2);
  const U p = game.made(kWallPiece).at(3);
  EXPECT_EQ(board.mem.f32(p + 32), 3.0f + 405.706f);
  EXPECT_EQ(board.mem.f32(p + 36), 23.0f + -82.154f);
  EXPECT_EQ(board.mem.f32(p + 40), -3.0f + 33.678f);
  EXPECT_EQ(board.mem.u32(p + 44), 3u);
  EXPECT_EQ(board.mem.u32(p + 52), 9u);
}

TEST_F(Wall, PiecesFallThenLieUntil700AndTheWallEndsAt723) {
  camera(500.0f);
  const U w = place();
  frame();  // a wall made past the cue crumbles in its first frame
  const auto pieces = game.made(kWallPiece);
  ASSERT_EQ(pieces.size(), 12u);
  const U p = pieces[0];
  // The drawn speed and acceleration are replaced by known values, so that the next frames can be
  // worked out exactly.
  board.mem.setf32(p + 36, 2.0f);
  board.mem.setf32(p + 124, 0.0f);
  board.mem.setf32(p + 136, -0.25f);
  board.mem.setf32(p + 40, 5.0f);
  frame();
  EXPECT_EQ(board.mem.f32(p + 124), -0.25f);
  // The height already uses the new speed, 2 - 0.25 = 1.75, while z moves by the old speed of 0
  // and follows one frame later.
  EXPECT_EQ(board.mem.f32(p + 36), 1.75f);
  EXPECT_EQ(board.mem.f32(p + 40), 5.0f);  // slides by the speed before this frame's
  frame();
  EXPECT_EQ(board.mem.f32(p + 40), 5.0f - 0.25f);
  for (int n = 0; n < 60; ++n) frame();
  // A piece comes to rest 0.2 above the floor, at -3.3, with its x angle set to a quarter turn.
  EXPECT_EQ(board.mem.f32(p + 36), kFloorLevel + 0.2f);
  EXPECT_EQ(board.mem.u32(p + 44), 0x4000u);
  // Both limits are strict: the pieces outlast 700 itself and the wall 723, and the wall does not
  // draw in the frame that ends it.
  camera(700.0f);
  frame();
  EXPECT_TRUE(alive(p));
  camera(700.5f);
  frame();
  for (U q : pieces) EXPECT_FALSE(alive(q));
  camera(723.0f);
  frame();
  EXPECT_TRUE(alive(w));
  camera(723.5f);
  game.models.clear();
  frame();
  EXPECT_FALSE(alive(w));
  EXPECT_TRUE(game.models.empty());
}

}  // namespace
