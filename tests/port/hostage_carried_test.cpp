// The carried hostage: held between two points of its captor's body, thrown
// at the players, shot while carried, or dropped alive to thank the players
// and leave a gift.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "tests/support/hostage_stage.h"

namespace {

using vesk::test::HostageStage;
using U = std::uint32_t;
using I = std::int32_t;
using F = float;
using L = vesk::port::A;

// These are the values routine() is compared with while the person moves through the scene. One
// test also writes kRescue into the person's first word to start there directly.
constexpr U kHeld = 0x5AFE0, kThrown = 0x5AAB0, kDropped = 0x5C4B0, kDead = 0x5C460, kRescue = 0x5AC90;
constexpr U kLanded = L::kItemFlags + 0x90;
// Taken from the upward speed once a frame. The thrown test compares floats exactly, so a rounded
// value here would fail.
constexpr F kGravity = 0.054444443f;

// SetUp leaves person t already held by captor c, with the camera far off. Tests then change only
// the captor's fields, through throws() or felled(), and the next frame() makes the person react.
// SetUp may be called again inside a test to get a new pair on the same board.
struct Carried : ::testing::Test, HostageStage {
  vesk::port::Mem& mem = board.mem;
  U t = 0, c = 0;
  void SetUp() override {
    mem.setf32(L::kCameraPosition + 8, -500.0f);  // far from the person
    t = enter({.scene = 3, .body = 18});
    c = captor(t);
    mem.set32(c + 48, 0x2000);
    // The two points become (2, 4, 6) and (4, 7, 10), so their middle is (3, 5.5, 8).
    for (U k = 0; k < 3; ++k) {
      mem.setf32(c + 568 + 4 * k, 2.0f + 2.0f * static_cast<F>(k));
      mem.setf32(c + 616 + 4 * k, 4.0f + 3.0f * static_cast<F>(k));
    }
    frame();  // the start
  }
  // Puts the captor in motion 534 at the given frame. Frame 39 still holds the person and frame 40
  // lets go.
  void throws(U frameNumber) {
    mem.set16(c + 208, 534);
    mem.set16(c + 244, static_cast<std::uint16_t>(frameNumber));
  }
  // Clears the captor's word at +88 and names the seat that felled it. A seat of -1 is stored as
  // 0xFF and reads back as -1 through s8.
  void felled(int seat) {
    mem.set32(c + 88, 0);
    mem.set8(c + 747, static_cast<std::uint8_t>(seat));
  }
  int rescued() { return mem.u16(L::kRescueCounters); }
};

TEST_F(Carried, HeldHalfwayBetweenTheCaptorsTwoPoints) {
  EXPECT_EQ(routine(t), kHeld);
  // A marker: the zero expected below then proves that the held frame writes this field.
  mem.set32(t + 44, 77);
  frame();
  EXPECT_EQ(mem.f32(t + 32), 3.0f);
  // The middle height of 4 and 7 is 5.5, and the person is held 2.5 above it.
  EXPECT_EQ(mem.f32(t + 36), 5.5f + 2.5f);
  EXPECT_EQ(mem.f32(t + 40), 8.0f);
  // The captor's heading 0x2000 plus a quarter turn, 0x4000.
  EXPECT_EQ(mem.u32(t + 48), 0x6000u);
  EXPECT_EQ(mem.u32(t + 44), 0u);
  EXPECT_EQ(game.depthCalls.back(), t);
}

TEST_F(Carried, AThrowFliesSidewaysAndFallsUnderGravity) {
  frame();
  throws(39);
  frame();
  EXPECT_EQ(routine(t), kHeld);
  throws(40);
  // Read just before the release, so that only the draws of that one frame are counted.
  const U before = mem.u32(L::kRandState);
  frame();
  EXPECT_EQ(routine(t), kThrown);
  EXPECT_EQ(drawsSince(before), 1);  // the scream
  EXPECT_EQ(score(0), 900);
  EXPECT_EQ(mem.f32(0x5433D8), 60.0f);
  EXPECT_EQ(mem.u32(0x5433DC), 4096u);
  // 4096 of 65536 is a sixteenth of a turn, 22.5 degrees.
  const double turn = 4096.0 / 65536.0 * 2.0 * std::numbers::pi;
  EXPECT_NEAR(mem.f32(t + 120), 60.0 * 0.01667 * std::cos(turn), 2e-4);  // about 0.924
  EXPECT_NEAR(mem.f32(t + 124), 60.0 * 0.01667 * std::sin(turn), 2e-4);  // about 0.383
  F y = mem.f32(t + 36), vy = mem.f32(t + 124);
  frame();
  EXPECT_EQ(game.calls.back(), "move " + std::to_string(0x2000));  // along the captor's heading
  // The position moves by the old speed before gravity reduces it: from about 0.383 the person
  // rises 0.383 and the speed becomes about 0.328. The other order would miss the exact
  // comparison.
  y += vy;
  vy -= kGravity;
  EXPECT_EQ(mem.f32(t + 36), y);
  EXPECT_EQ(mem.f32(t + 124), vy);
  EXPECT_EQ(mem.u8(t + 743), 0xFF);
  // It lands on the floor and is gone, never rescued; in chapter 0 it sets
  // the landing flag.
  const int present = mem.u16(L::kPeoplePresent);
  // The limit ends the loop if the person never lands, and the next check then fails.
  for (int k = 0; k < 200 && alive(t); ++k) frame();
  EXPECT_FALSE(alive(t));
  EXPECT_EQ(mem.u16(L::kPeoplePresent), present - 1);
  EXPECT_EQ(mem.u8(kLanded), 1);
  EXPECT_EQ(rescued(), 0);
  EXPECT_TRUE(game.playerHits.empty());
}

TEST_F(Carried, AThrownPersonLandingOutsideChapter0SetsNoFlag) {
  mem.set8(L::kChapter, 1);
  throws(40);
  for (int k = 0; k < 200 && alive(t); ++k) frame();
  EXPECT_FALSE(alive(t));
  EXPECT_EQ(mem.u8(kLanded), 0);
}

TEST_F(Carried, AThrownPersonReachingTheCameraHitsASeatByOneDraw) {
  throws(40);
  frame();
  mem.setf32(L::kCameraPosition, 3.0f);
  mem.setf32(L::kCameraPosition + 8, 12.0f);  // 4 from the person
  // The seat is the draw modulo 2: draw 1 hits seat 1 and draw 2 hits seat 0.
  for (const U draw : {1u, 2u}) {
    SCOPED_TRACE(draw);
    if (draw == 2) {
      // The first person is gone after its hit, so the second draw needs a new person and captor.
      SetUp();
      throws(40);
      frame();
      mem.setf32(L::kCameraPosition + 8, 12.0f);
    }
    game.playerHits.clear();
    // Seeded after the release frame, because the scream there uses up a draw of its own.
    seedNext(draw);
    const U before = mem.u32(L::kRandState);
    frame();
    EXPECT_FALSE(alive(t));
    EXPECT_EQ(drawsSince(before), 1);
    EXPECT_EQ(game.playerHits, (std::vector<std::array<I, 3>>{{static_cast<I>(draw % 2), 1, 4}}));
  }
  // One player: the lone seat, no draw.
  SetUp();
  mem.set16(L::kPlayersInPlay, 1);
  mem.set8(L::kLoneSeat, 1);
  throws(40);
  frame();
  mem.setf32(L::kCameraPosition + 8, 12.0f);
  game.playerHits.clear();
  const U before = mem.u32(L::kRandState);
  frame();
  EXPECT_EQ(drawsSince(before), 0);
  EXPECT_EQ(game.playerHits, (std::vector<std::array<I, 3>>{{1, 1, 4}}));
}

TEST_F(Carried, ShotWhileCarriedItLandsDeadAndUncounted) {
  frame({{t, 1}});
  frame();
  EXPECT_EQ(game.lastMotion(), "blend 220 5 4");
  EXPECT_EQ(lives(1), 2);
  EXPECT_NE(mem.u8(t + 965) & 0x08, 0);
  EXPECT_EQ(mem.u32(t + 88) & 1, 0u);
  // Once its motion blends, it sinks by 0.1 a frame in double precision.
  mem.set8(t + 966, 0x02);
  F y = mem.f32(t + 36);
  frame();
  // Subtracted as a double and rounded once to float; subtracting 0.1f could differ in the last
  // bit.
  EXPECT_EQ(mem.f32(t + 36), static_cast<F>(static_cast<double>(y) - 0.1));
  // The ground is set before the captor falls, because the drop takes its floor from it.
  game.ground = 1.0f;
  felled(0);
  frame();
  EXPECT_EQ(routine(t), kDropped);
  EXPECT_EQ(mem.f32(L::kDefaultFloor), 1.0f);
  for (int k = 0; k < 200 && routine(t) == kDropped; ++k) frame();
  // A person shot while carried passes through the same drop as a living one, but ends in kDead
  // instead of kRescue.
  EXPECT_EQ(routine(t), kDead);
  EXPECT_EQ(mem.f32(t + 36), 1.0f);
  EXPECT_EQ(mem.u8(kLanded), 1);
  EXPECT_EQ(rescued(), 0);
  game.frames[220] = 30;
  runWhile(t, kDead);
  EXPECT_EQ(routine(t), 0x5A970u);
}

TEST_F(Carried, FelledBySeat0ItIsCountedOnLandingAndGivesSeat0AGift) {
  frame();
  felled(0);
  // Short motion lengths for the host, so that getting up, speaking and giving end within the
  // loops below.
  game.frames[222] = 40;
  game.frames[235] = 6;
  game.frames[236] = 6;
  frame();
  EXPECT_EQ(routine(t), kDropped);
  EXPECT_EQ(mem.s8(t + 747), 0);
  for (int k = 0; k < 200 && routine(t) == kDropped; ++k) frame();
  EXPECT_EQ(routine(t), kRescue);
  EXPECT_EQ(game.lastMotion(), "blend 222 30 16");
  EXPECT_EQ(rescued(), 1);
  EXPECT_EQ(mem.u16(L::kHostagesRescued), 1);
  EXPECT_EQ(mem.u8(L::kRouteFlag), 0);
  EXPECT_EQ(mem.u8(L::kLetterboxTarget), 5);
  // The count on landing adds no points; the 400 come later, with the gift.
  EXPECT_EQ(score(0), 1000);
  // Getting up sets the landing flag; near the camera it speaks, then gives.
  for (int k = 0; k < 20 && step(t) == 0; ++k) frame();
  EXPECT_EQ(step(t), 1);
  EXPECT_EQ(mem.u8(kLanded), 1);
  mem.setf32(L::kCameraPosition, mem.f32(t + 32));
  mem.setf32(L::kCameraPosition + 8, mem.f32(t + 40) + 14.0f);
  frame();
  EXPECT_EQ(step(t), 2);
  EXPECT_EQ(game.cues.back(), 0xA01418u);
  EXPECT_EQ(game.roleModels.back(), (std::pair<I, U>{6, 787}));
  for (int k = 0; k < 20 && step(t) == 2; ++k) frame();
  ASSERT_EQ(game.made(0x1E200).size(), 1u);
  EXPECT_EQ(mem.s8(game.made(0x1E200)[0] + 747), 0);
  EXPECT_EQ(score(0), 1400);
  EXPECT_EQ(score(1), 1000);
  EXPECT_EQ(mem.u8(L::kLetterboxTarget), 6);
  runWhile(t, kRescue);
  EXPECT_EQ(routine(t), 0x5A970u);
  EXPECT_EQ(rescued(), 1);
}

TEST_F(Carried, AGiftForNoSeatInPlayScoresNothingAndPicksItsOwnSeat) {
  frame();
  felled(-1);
  // Enters the giving step directly and calls the routine once, without a frame in between.
  mem.set16(t + 96, 2);
  mem.set32(t, kRescue);
  mem.set8(t + 965, 0x10);
  game.hostage_s03_rescue(t);
  ASSERT_EQ(game.made(0x1E200).size(), 1u);
  EXPECT_EQ(mem.u8(game.made(0x1E200)[0] + 747), 0xFF);
  EXPECT_EQ(score(0), 1000);
  EXPECT_EQ(score(1), 1000);
}

// Angles are 16-bit turns, so 0x0FFF and 0xF123 lie on either side of zero. Body 17 has separate
// motions for 0x0FFF and 0x2000, while body 18 uses 278 for both 0x2000 and 0x7FFF.
TEST_F(Carried, TheThankMotionByTheAngleToTheCamera) {
  struct Case {
    I body, angle;
    const char* motion;
  } cases[] = {{17, 0x0FFF, "blend 276 0 4"}, {17, 0xF123, "blend 274 0 4"}, {17, 0x9000, "blend 272 0 4"},
               {17, 0x2000, "blend 273 0 4"}, {18, 0x2000, "blend 278 0 4"}, {18, 0x7FFF, "blend 278 0 4"},
               {18, 0xF000, "blend 274 0 4"}};
  for (const Case& k : cases) {
    SCOPED_TRACE(testing::Message() << k.body << " " << std::hex << k.angle);
    mem.set16(t + 204, static_cast<std::uint16_t>(k.body));
    game.angle = k.angle;
    game.hostage_s03_thank_motion(t);
    EXPECT_EQ(game.lastMotion(), k.motion);
  }
}

// Both events are set before one frame runs. The zero speeds show that nothing of the throw is
// left in the drop.
TEST_F(Carried, FelledInTheFrameOfTheThrowTheDropWins) {
  throws(40);
  felled(1);
  frame();
  EXPECT_EQ(routine(t), kDropped);
  EXPECT_EQ(mem.f32(t + 120), 0.0f);
  EXPECT_EQ(mem.f32(t + 124), 0.0f);
  EXPECT_EQ(mem.s8(t + 747), 1);
}

}  // namespace
