// The thrown barrel: the tumbling barrel's two bounces, tumble, settling and
// rest until out of view; the breaking barrel's flight, break pictures, cue
// and stage flag (and its forced height in PC Mode); inert sorts; a flight
// time of none.
#include <gtest/gtest.h>

#include <cmath>

#include "tests/support/prop_stage.h"

namespace {

using vesk::test::PropStage;
using U = std::uint32_t;
using I = std::int32_t;
using F = float;

constexpr U kSetUp = 0x4360, kRise = 0x44F0, kTumble = 0x4560, kSettle = 0x4650, kRest = 0x4700;
constexpr U kRows = 0xC97A4, kRecord = 0x510000, kFloor = 0x51EA40, kFlags = 0x51E940;
constexpr U kMover = 0xC681C, kHeaders = 0x2EEC390, kHeader = 0x2EEE000, kSceneFrame = 0x51F420;
constexpr U kBreakCue = 0xA0122B;
constexpr I kType = 2, kModel = 700;
constexpr F kFloorY = -10.0f, kHeight = 1.5f, kGround = kFloorY + kHeight, kGravity = 0.05f;

struct Barrel : ::testing::Test, PropStage {
  U barrel = 0;
  void SetUp() override {
    board.mem.setf32(kFloor, kFloorY);
    // Type 2: its landing height, pivot offset, box (x, y, z ranges) and model.
    const U row = kRows + 52 * kType;
    rom.floats(row, {kHeight, 0.25f, 0.5f, 0.75f, -0.5f, 0.5f, -1, 1, -0.75f, 0.75f});
    board.mem.set32(row + 44, kModel);
    board.mem.set32(kMover, 0x6A830);
    // The model's header, whose +24 is its bounding radius.
    board.mem.map(kHeaders & ~0xFFFu, 0x4000);
    board.mem.set32(kHeaders + 4 * kModel, kHeader);
    board.mem.setf32(kHeader + 24, 5.0f);
  }
  struct Record {
    U sort = 0;
    I flight = 30;
    F factor = 0.5f;
    std::array<I, 3> spin{0, 0, 0};
    I flag = 37;
  };
  // A barrel thrown from (0, 20, 50) toward the ground at (10, ·, 50).
  U make(const Record& r) {
    vesk::port::Mem& m = board.mem;
    m.set16(kRecord, kType);
    for (U k = 0; k < 3; ++k) m.setf32(kRecord + 4 + 4 * k, std::array<F, 3>{10, kGround, 50}[k]);
    m.setf32(kRecord + 16, kGravity);
    m.setf32(kRecord + 20, r.factor);
    for (U k = 0; k < 3; ++k) m.set32(kRecord + 24 + 4 * k, static_cast<U>(r.spin[k]));
    m.set16(kRecord + 36, static_cast<std::uint16_t>(r.flight));
    m.set16(kRecord + 38, static_cast<std::uint16_t>(0xFFFC | r.sort));
    m.set16(kRecord + 40, static_cast<std::uint16_t>(r.flag));
    barrel = spawn({.routine = kSetUp, .at = {0, 20, 50}, .record = kRecord});
    return barrel;
  }
  U routine() { return board.mem.u32(barrel); }
  F y() { return board.mem.f32(barrel + 36); }
  F vy() { return board.mem.f32(barrel + 124); }
  I landings() { return board.mem.s32(barrel + 796); }
  U box() { return board.mem.u32(barrel + 892); }
  std::array<F, 3> drawnAt(std::size_t n) {
    const auto& m = game.models.at(n).matrix;
    return {m[9], m[10], m[11]};
  }
};

TEST_F(Barrel, TumblingBarrelBouncesTwiceThenTumbles) {
  for (F factor : {0.5f, 0.0f}) {
    SCOPED_TRACE(factor);
    group = game.freshTaskGroup();
    make({.factor = factor});
    frame();
    ASSERT_NE(box(), 0u);
    // The box words come from the barrel's row; the phase starts at 0.
    EXPECT_EQ(board.mem.f32(box() + 8), -1.0f);
    EXPECT_EQ(board.mem.f32(box() + 20), 0.75f);
    EXPECT_EQ(board.mem.u32(box() + 52), 0u);
    int frames = 0;
    while (landings() == 0 && frames++ < 200) {
      const F before = vy(), a = board.mem.f32(barrel + 136);
      frame();
      if (landings() == 1) {
        // The first landing: vy reversed and scaled, the barrel put on the
        // ground, then moved once.
        const F after = -factor * before + a;
        EXPECT_EQ(vy(), after);
        EXPECT_EQ(y(), kGround + after);
      }
    }
    ASSERT_EQ(landings(), 1);
    int between = 0;
    while (landings() == 1 && between++ < 200) frame();
    EXPECT_EQ(landings(), 2);
    if (factor == 0.0f) {
      // Nothing to rise with: the next frame lands again and tumbles at once.
      EXPECT_EQ(between, 1);
      EXPECT_EQ(routine(), kTumble);
      continue;
    }
    EXPECT_GT(between, 1);
    EXPECT_EQ(routine(), kRise);
    EXPECT_GT(vy(), 0.0f);
    while (routine() == kRise) {
      frame();
      EXPECT_EQ(landings(), 2);
    }
    EXPECT_EQ(routine(), kTumble);
  }
}

TEST_F(Barrel, SpinsEachFrameAndDrawsAboutItsPivot) {
  make({.spin = {16, 32, -48}});
  frame();
  EXPECT_EQ(board.mem.s32(barrel + 44), 16);
  EXPECT_EQ(board.mem.s32(barrel + 48), 32);
  EXPECT_EQ(board.mem.s32(barrel + 52), -48);
  frame();
  EXPECT_EQ(board.mem.s32(barrel + 48), 64);
  // Without spin the drawn place is the moved position less the pivot.
  group = game.freshTaskGroup();
  game.models.clear();
  make({});
  frame();
  ASSERT_EQ(game.models.size(), 1u);
  EXPECT_EQ(game.models[0].model, static_cast<U>(kModel));
  const auto at = drawnAt(0);
  EXPECT_NEAR(at[0], board.mem.f32(barrel + 32) - 0.25f, 1e-5);
  EXPECT_NEAR(at[1], y() - 0.5f, 1e-5);
  EXPECT_NEAR(at[2], board.mem.f32(barrel + 40) - 0.75f, 1e-5);
  // It moved in its first frame along the arc toward x = 10 in 30 frames.
  EXPECT_FLOAT_EQ(board.mem.f32(barrel + 32), 10.0f / 30.0f);
  EXPECT_TRUE(game.listed.empty());
}

TEST_F(Barrel, PcBarrelTumblesSettlesRestsAndGoesOutOfView) {
  game.pcMode = 1;
  make({.factor = 0.0f, .spin = {300, 200, 100}});
  int frames = 0;
  while (routine() != kTumble && frames++ < 200) frame();
  ASSERT_EQ(routine(), kTumble);
  while (routine() == kTumble && frames++ < 400) frame();
  // A corner touched the floor: the barrel's own motion stops.
  ASSERT_EQ(routine(), kSettle);
  for (U k = 0; k < 6; ++k) EXPECT_EQ(board.mem.f32(barrel + 120 + 4 * k), 0.0f) << k;
  while (routine() == kSettle && frames++ < 5000) frame();
  ASSERT_EQ(routine(), kRest);
  EXPECT_EQ(board.mem.u32(box() + 52), 3u);
  const U record = box();
  game.models.clear();
  frame();
  EXPECT_TRUE(alive(barrel));
  EXPECT_EQ(game.models.size(), 1u);
  // Behind the eye: gone, with its box record freed.
  board.mem.setf32(barrel + 40, -100.0f);
  frame();
  EXPECT_FALSE(alive(barrel));
  EXPECT_EQ(game.freed, std::vector<U>{record});
  game.pcMode = 0;
}

// The host's view test with the identity view: a sphere of radius 5 at depth
// 100 spans 32 units across and 31 up on the 640 x 480 screen.
TEST_F(Barrel, RestingBarrelStaysWhileItsSphereTouchesTheScreen) {
  struct Case {
    F x, y, z;
    bool seen;
  };
  const Case cases[] = {
      {0, 0, 100, true},    {52, 0, 100, true},   {56, 0, 100, false}, {-52, 0, 100, true},
      {-56, 0, 100, false}, {0, 40, 100, true},   {0, 45, 100, false}, {0, -40, 100, true},
      {0, -45, 100, false}, {0, 0, -10, false},
  };
  for (int mode = 0; mode < 2; ++mode) {
    game.pcMode = mode == 0;
    game.bossMode = mode == 1;
    for (const Case& c : cases) {
      SCOPED_TRACE(testing::Message() << mode << ": " << c.x << ", " << c.y << ", " << c.z);
      group = game.freshTaskGroup();
      game.models.clear();
      make({});
      frame();
      board.mem.set32(barrel, kRest);
      for (U k = 0; k < 6; ++k) board.mem.setf32(barrel + 120 + 4 * k, 0.0f);
      for (U k = 0; k < 3; ++k) board.mem.setf32(barrel + 32 + 4 * k, std::array<F, 3>{c.x, c.y, c.z}[k]);
      frame();
      EXPECT_EQ(alive(barrel), c.seen);
      EXPECT_EQ(game.models.size(), c.seen ? 2u : 1u);
    }
  }
  game.pcMode = game.bossMode = 0;
}

TEST_F(Barrel, ArcadeRestAsksTheCoprocessorWithTheModelsRadius) {
  make({});
  frame();
  board.mem.set32(barrel, kRest);
  for (U k = 0; k < 6; ++k) board.mem.setf32(barrel + 120 + 4 * k, 0.0f);
  board.mem.setf32(barrel + 40, -1000.0f);
  game.coproCalls.clear();
  frame();
  ASSERT_FALSE(game.coproCalls.empty());
  EXPECT_EQ(game.coproCalls[0].fn, 123);
  EXPECT_EQ(game.coproCalls[0].args,
            (std::vector<U>{std::bit_cast<U>(board.mem.f32(barrel + 32)), std::bit_cast<U>(y()),
                            std::bit_cast<U>(-1000.0f), std::bit_cast<U>(5.0f)}));
  EXPECT_FALSE(alive(barrel));
}

TEST_F(Barrel, BreakingBarrelFliesThenBreaksWithItsCueAndFlag) {
  for (I flight : {1, 5}) {
    SCOPED_TRACE(flight);
    group = game.freshTaskGroup();
    game.models.clear();
    game.cues.clear();
    board.mem.set8(kFlags + 37, 0);
    make({.sort = 1, .flight = flight});
    for (I f = 1; f < flight; ++f) frame();
    EXPECT_TRUE(game.cues.empty());
    frame();
    // The last flight frame starts the break: cue, then the first picture.
    EXPECT_EQ(game.cues, std::vector<U>{kBreakCue});
    ASSERT_EQ(game.models.size(), static_cast<std::size_t>(flight));
    EXPECT_EQ(game.models.back().model, 1744u);
    for (std::size_t n = 0; n + 1 < game.models.size(); ++n) EXPECT_EQ(game.models[n].model, static_cast<U>(kModel));
    // Drawn in place: no pivot offset.
    EXPECT_NEAR(drawnAt(game.models.size() - 1)[0], board.mem.f32(barrel + 32), 1e-5);
    game.models.clear();
    while (alive(barrel) && game.models.size() < 200) {
      EXPECT_EQ(board.mem.u8(kFlags + 37), 0);
      frame();
    }
    ASSERT_EQ(game.models.size(), 1812u - 1745u + 1u);
    EXPECT_EQ(game.models.front().model, 1745u);
    EXPECT_EQ(game.models.back().model, 1812u);
    EXPECT_EQ(board.mem.u8(kFlags + 37), 1);
    EXPECT_EQ(game.cues.size(), 1u);
  }
}

TEST_F(Barrel, PcBreakingBarrelIsHeldAboveTheFloorByItsFramesLeft) {
  for (int mode = 0; mode < 2; ++mode) {
    game.pcMode = mode == 0;
    game.bossMode = mode == 1;
    group = game.freshTaskGroup();
    game.cues.clear();
    make({.sort = 1, .flight = 4});
    for (F left : {4.0f, 3.0f, 2.0f}) {
      frame();
      EXPECT_EQ(y(), kFloorY + left);
    }
    frame();
    EXPECT_EQ(game.cues, std::vector<U>{kBreakCue});
    EXPECT_EQ(y(), kFloorY + 1.0f);
  }
  game.pcMode = game.bossMode = 0;
}

TEST_F(Barrel, BlinkingBreakingBarrelDrawsOnOddSceneFramesOnly) {
  make({.sort = 1, .flight = 40});
  board.mem.set8(barrel + 964, 4);
  std::vector<U> drawnOn;
  for (U f = 0; f < 6; ++f) {
    board.mem.set32(kSceneFrame, f);
    game.models.clear();
    frame();
    if (!game.models.empty()) drawnOn.push_back(f);
  }
  EXPECT_EQ(drawnOn, (std::vector<U>{1, 3, 5}));
}

TEST_F(Barrel, OtherMoverIsCalledByItsAddress) {
  constexpr U kOther = 0x6B000;
  std::vector<U> moved;
  game.define(kOther, "mover", [&](U t) { moved.push_back(t); });
  board.mem.set32(kMover, kOther);
  make({.sort = 1, .flight = 3});
  frame();
  frame();
  EXPECT_EQ(moved, (std::vector<U>{barrel, barrel}));
  EXPECT_EQ(board.mem.f32(barrel + 32), 0.0f);
}

// Without a flight time the barrel never breaks but keeps moving: with none
// it falls from where it was thrown, with a negative one it flies its arc
// backwards.
TEST_F(Barrel, FlightTimeOfZeroOrLessNeverBreaksAndKeepsMoving) {
  struct Case {
    I flight;
    F x, y;  // where it is after 100 frames
  };
  // y: 20 + 100 vy - g (1 + ... + 100), vy of the arc toward the ground at
  // x = 10 in the flight time (none without one).
  const F fall = kGravity * 5050;
  const F vyBack = (2 * (kGround - 20) + kGravity * 9) / -6;
  for (const Case c :
       {Case{0, 0, 20 - fall}, Case{-3, 100 * 10.0f / -3, 20 + 100 * vyBack - fall}}) {
    SCOPED_TRACE(c.flight);
    group = game.freshTaskGroup();
    game.models.clear();
    game.cues.clear();
    make({.sort = 1, .flight = c.flight});
    for (int f = 0; f < 100; ++f) frame();
    EXPECT_TRUE(alive(barrel));
    EXPECT_TRUE(game.cues.empty());
    EXPECT_EQ(game.models.size(), 100u);
    EXPECT_EQ(board.mem.s32(barrel + 748), c.flight - 100);
    EXPECT_NEAR(board.mem.f32(barrel + 32), c.x, 0.01f);
    EXPECT_NEAR(y(), c.y, 0.05f);
    EXPECT_EQ(board.mem.f32(barrel + 40), 50.0f);
  }
}

TEST_F(Barrel, InertSortsRepeatTheirSetUpUndrawn) {
  for (U sort : {2u, 3u}) {
    SCOPED_TRACE(sort);
    group = game.freshTaskGroup();
    game.models.clear();
    make({.sort = sort, .flight = 10});
    frame();
    frame();
    EXPECT_EQ(routine(), kSetUp);
    EXPECT_EQ(box(), 0u);
    EXPECT_TRUE(game.models.empty());
    EXPECT_FLOAT_EQ(board.mem.f32(barrel + 120), 1.0f);
    // The arc is worked out again from where it now is.
    board.mem.setf32(barrel + 32, 20.0f);
    frame();
    EXPECT_FLOAT_EQ(board.mem.f32(barrel + 120), -1.0f);
    EXPECT_TRUE(alive(barrel));
  }
}

}  // namespace
