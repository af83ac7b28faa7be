// Locks, padlocks and route signs: the lock's hit, its waits and its bar;
// the padlock's time and who shot it; the locked door's route by the first
// lock shot or its timeout; the route sign's flips and its decision.
#include <gtest/gtest.h>

#include "tests/support/prop_stage.h"

namespace {

using vesk::test::PropStage;
using U = std::uint32_t;
using I = std::int32_t;
using F = float;

constexpr U kLock = 0x70490, kLockSpark = 0x70A30, kBar = 0x70630, kPadlock = 0x5C0C0, kPadlockSpark = 0x5C8B0;
constexpr U kLockedDoor = 0x4240, kDoorLock = 0x40B0, kSign = 0x3A40;
// Flags take one byte each, so flag n sits at kFlags + n; the sub-list number and the chosen route
// are single bytes too.
constexpr U kFlags = 0x51E940, kSubList = 0x51F9D0, kRoute = 0x51F270;
constexpr U kHitCue = 0xA0124A, kOpenCue = 0xA01249;

// Shots go to frame() as pairs of object and seat (0 or 1). An object acts on a shot in the frame
// after the one that carried it, so the tests run one more frame before they check the result.
struct Locks : ::testing::Test, PropStage {
  U flag(U n) { return board.mem.u8(kFlags + n); }
  void raise(U n) { board.mem.set8(kFlags + n, 1); }
  bool listedNow(U obj) { return std::find(game.listed.begin(), game.listed.end(), obj) != game.listed.end(); }
};

TEST_F(Locks, LockBreaksAtOneHitAndRaisesFlag18) {
  const U lock = spawn({.routine = kLock, .at = {0, 0, 30}});
  frame();
  EXPECT_TRUE(listedNow(lock));  // shootable in its first frame outside sub-list 14
  frame({{lock, 0}});
  EXPECT_EQ(flag(18), 0);
  frame();
  EXPECT_FALSE(alive(lock));
  EXPECT_EQ(flag(18), 1);
  EXPECT_EQ(game.cues, std::vector<U>{kHitCue});
  EXPECT_EQ(game.made(kLockSpark).size(), 1u);
}

TEST_F(Locks, LockMadeUnshootableFirstNeverBreaks) {
  const U lock = spawn({.routine = kLock, .at = {0, 0, 30}});
  frame();
  // Flag 22, raised before any hit lands, takes the lock off the shootable list; shots from either
  // seat then do nothing.
  raise(22);
  frame({{lock, 0}});
  frame({{lock, 1}});
  frame();
  EXPECT_TRUE(alive(lock));
  EXPECT_FALSE(listedNow(lock));
  EXPECT_EQ(flag(18), 0);
  EXPECT_TRUE(game.cues.empty());
  // Flag 20 removes the lock without counting as a break, so flag 18 must stay clear.
  raise(20);
  frame();
  EXPECT_FALSE(alive(lock));
  EXPECT_EQ(flag(18), 0);
}

TEST_F(Locks, LockInSubListFourteenWaitsForFlag57) {
  board.mem.set8(kSubList, 14);
  const U lock = spawn({.routine = kLock, .at = {0, 0, 30}});
  for (int f = 0; f < 5; ++f) frame({{lock, 0}});
  EXPECT_TRUE(alive(lock));
  EXPECT_TRUE(game.cues.empty());
  raise(57);
  frame();  // hittable now, the marks of the wait cleared
  EXPECT_TRUE(alive(lock));
  // Only the low bit is left: the five shots fired during the wait are dropped, and it takes a new
  // one to break the lock.
  EXPECT_EQ(board.mem.u32(lock + 88), 1u);
  frame({{lock, 0}});
  frame();
  EXPECT_EQ(flag(18), 1);
  board.mem.set8(kSubList, 0);
}

TEST_F(Locks, SparkShowsModels56To73AndEndsOnItsNineteenthFrame) {
  for (U routine : {kLock, kPadlock}) {
    SCOPED_TRACE(routine);
    group = game.freshTaskGroup();
    game.created.clear();
    game.models.clear();
    const U lock = spawn({.routine = routine, .at = {4, 5, 30}});
    frame();
    // The padlock can't be shot until flag 48 is up, so it needs one frame more than the plain
    // lock.
    if (routine == kPadlock) {
      raise(48);
      frame();
    }
    frame({{lock, 0}});
    frame();
    const U spark = game.made(routine == kLock ? kLockSpark : kPadlockSpark).at(0);
    EXPECT_EQ(board.mem.f32(spark + 32), 4.0f);
    // Model 55 means the spark hasn't run yet, since the first model it shows is 56. Starting at 0
    // or 1 accordingly makes the total 19 either way: 18 frames for models 56 to 73, then the one
    // that ends it.
    int frames = board.mem.s32(spark + 84) == 55 ? 0 : 1;  // whether it ran in the frame it was made
    while (alive(spark) && frames < 50) {
      frame();
      ++frames;
    }
    std::vector<U> sparks;
    // The range is wider than 56 to 73 so that a spark model shown too early or too late is
    // caught, while the other objects' models stay out.
    for (const auto& m : game.models)
      if (m.model >= 50 && m.model < 80) sparks.push_back(m.model);
    std::vector<U> expected;
    for (U m = 56; m <= 73; ++m) expected.push_back(m);
    EXPECT_EQ(sparks, expected);
    EXPECT_EQ(frames, 19);
    board.mem.set8(kFlags + 48, 0);
  }
}

TEST_F(Locks, BarSlidesOnceTheLockBreaksRaisingFlag21From90) {
  // The slide covers 20 units in 40 frames, 0.5 a frame on average. From 80 the bar is at 90 after
  // frame 20; from 80.25 it is at 89.75 after 19 and 90.25 after 20, so both starts first raise
  // the flag in frame 20.
  for (F start : {80.0f, 80.25f}) {
    SCOPED_TRACE(start);
    group = game.freshTaskGroup();
    game.cues.clear();
    board.mem.set8(kFlags + 18, 0);
    const U bar = spawn({.routine = kBar, .at = {start, 0, 30}});
    frame();
    raise(18);
    std::vector<int> raised;
    int n = 0;
    for (; n < 60 && board.mem.s16(bar + 96) != 3; ++n) {
      // Cleared before every frame, so a raised flag was written in that very frame; frames 20 to
      // 40 give the 21 entries expected below.
      board.mem.set8(kFlags + 21, 0);
      frame();
      if (flag(21) == 1) raised.push_back(n + 1);
    }
    EXPECT_EQ(n, 40);
    EXPECT_EQ(board.mem.f32(bar + 32), start + 20.0f);
    ASSERT_FALSE(raised.empty());
    EXPECT_EQ(raised.front(), 20);
    EXPECT_EQ(raised.size(), 21u);
    EXPECT_EQ(game.cues, (std::vector<U>{0xA01217, 0xA01217}));
    raise(20);
    frame();
    EXPECT_FALSE(alive(bar));
  }
}

TEST_F(Locks, PadlockBreaksUntilItsCounterReads359) {
  struct Case {
    int counter;
    // The object in each pair is a placeholder, replaced by the padlock's address once it has been
    // spawned.
    std::vector<std::pair<U, int>> seats;
    U flag;
  };
  // Flag 51 stands for seat 0, 52 for seat 1 and 49 for time run out. With both seats in one frame
  // seat 0 wins, even when seat 1 is listed first.
  const Case cases[] = {
      {359, {{0, 0}}, 51}, {359, {{0, 1}}, 52}, {359, {{0, 1}, {0, 0}}, 51}, {10, {{0, 1}}, 52}, {360, {{0, 0}}, 49},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.counter << " " << c.seats.size() << " " << c.seats[0].second);
    group = game.freshTaskGroup();
    for (U n : {48u, 49u, 51u, 52u, 152u}) board.mem.set8(kFlags + n, 0);
    const U lock = spawn({.routine = kPadlock, .at = {0, 0, 30}});
    frame();
    raise(48);
    frame();
    // For counter 359 this makes 358 idle frames; the shot's frame follows, and the next one sees
    // the hit with the counter at 359.
    for (int k = 0; k < c.counter - 1; ++k) frame();
    std::vector<std::pair<U, int>> shots = c.seats;
    for (auto& s : shots) s.first = lock;
    frame(shots);
    frame();  // the frame that sees the hit reads the case's counter
    const bool broke = c.flag != 49;
    EXPECT_EQ(alive(lock), !broke);
    EXPECT_EQ(flag(152), broke ? 1 : 0);
    EXPECT_EQ(flag(c.flag), 1);
    EXPECT_EQ(flag(c.flag == 51 ? 52 : 51), 0);
    if (!broke) {
      EXPECT_FALSE(listedNow(lock));
      raise(50);
      frame();
      EXPECT_FALSE(alive(lock));
    }
  }
}

struct LockedDoor : Locks {
  U door = 0;
  std::vector<U> locks;
  void SetUp() override {
    // Two records of 24 bytes, one per lock: the position as floats, then at +16 a word that ends
    // up at +48 of the lock.
    rom.floats(0xA8680, {-5, 1, 30, 0});
    rom.floats(0xA8680 + 24, {5, 1, 30, 0});
    board.mem.set32(0xA8680 + 16, 0x100);
    board.mem.set32(0xA8680 + 24 + 16, 0x200);
  }
  // Runs two frames, which count toward the door's timeout: the first creates the locks.
  void make(std::uint8_t route) {
    board.mem.set8(kRoute, route);
    door = spawn({.routine = kLockedDoor});
    frame();
    locks = game.made(kDoorLock);
    frame();
  }
  // Model 792 is a closed lock, 793 an opened one.
  U model(int k) { return board.mem.u32(locks.at(static_cast<std::size_t>(k)) + 84); }
};

TEST_F(LockedDoor, BothLocksShotInOneFrameChooseLockZerosRoute) {
  // Starting from route 1 shows that the 0 read later was written by the door.
  make(1);
  ASSERT_EQ(locks.size(), 2u);
  EXPECT_EQ(board.mem.u32(locks[1] + 48), 0x200u);
  EXPECT_EQ(board.mem.f32(locks[1] + 32), 5.0f);
  frame({{locks[0], 0}, {locks[1], 1}});
  frame();
  EXPECT_EQ(board.mem.u8(kRoute), 0);
  EXPECT_EQ(flag(110), 1);
  EXPECT_EQ(model(0), 793u);
  EXPECT_EQ(model(1), 792u);
  EXPECT_EQ(game.cues, std::vector<U>{kOpenCue});
  frame({{locks[1], 0}});
  frame();
  EXPECT_EQ(board.mem.u8(kRoute), 0);
  raise(111);
  frame();
  EXPECT_FALSE(alive(door));
  EXPECT_FALSE(alive(locks[0]));
  EXPECT_FALSE(alive(locks[1]));
}

TEST_F(LockedDoor, SecondLockShotAloneChoosesRouteOne) {
  make(0);
  frame({{locks[1], 0}});
  frame();
  EXPECT_EQ(board.mem.u8(kRoute), 1);
  EXPECT_EQ(model(0), 792u);
  EXPECT_EQ(model(1), 793u);
}

TEST_F(LockedDoor, TimeoutKeepsTheRouteAndOpensLockZeroOnlyOnRouteZero) {
  for (std::uint8_t route : {1, 0}) {
    SCOPED_TRACE(int{route});
    group = game.freshTaskGroup();
    game.cues.clear();
    board.mem.set8(kFlags + 110, 0);
    make(route);
    // With the two frames of make() this reaches frame 239, the last one before the timeout.
    for (int f = 0; f < 237; ++f) frame();
    EXPECT_EQ(flag(110), 0);
    frame();  // the door's 240th frame
    EXPECT_EQ(flag(110), 1);
    frame();
    EXPECT_EQ(board.mem.u8(kRoute), route);
    EXPECT_EQ(model(0), route == 0 ? 793u : 792u);
    EXPECT_EQ(model(1), 792u);
    EXPECT_EQ(game.cues, route == 0 ? std::vector<U>{kOpenCue} : std::vector<U>{});
  }
}

TEST_F(Locks, SignFlipsAtEachHitAndWritesTheRouteItShows) {
  constexpr U kParams = 0x510100;
  // In order: the flag that ends the sign, the flag that makes it decide, the route after an even
  // number of hits and the route after an odd number.
  rom.bytes(kParams, {60, 61, 2, 3});
  board.mem.set32(0xA85A8 + 4, 792);
  struct Case {
    int hits;
    std::uint8_t route;
  };
  for (const Case& c : {Case{0, 2}, {1, 3}, {2, 2}, {3, 3}}) {
    SCOPED_TRACE(c.hits);
    group = game.freshTaskGroup();
    game.cues.clear();
    board.mem.set8(kFlags + 61, 0);
    // 9 is neither of the sign's routes, so a sign that never wrote its choice would fail the
    // check.
    board.mem.set8(kRoute, 9);
    const U sign = spawn({.routine = kSign, .life = 1, .at = {0, 0, 30}, .record = kParams});
    frame();
    EXPECT_EQ(board.mem.u32(sign + 84), 792u);
    for (int h = 0; h < c.hits; ++h) {
      frame({{sign, h & 1}});
      frame();
    }
    EXPECT_EQ(game.cues.size(), static_cast<std::size_t>(c.hits));
    raise(61);
    frame();
    EXPECT_EQ(board.mem.u8(kRoute), c.route);
    // Decided: no longer listed, later hits change nothing.
    EXPECT_FALSE(listedNow(sign));
    const U shown = board.mem.u32(sign + 84);
    // Sets the hit marks straight in the sign's word.
    board.mem.set32(sign + 88, board.mem.u32(sign + 88) | 0x102);
    frame();
    EXPECT_EQ(board.mem.u32(sign + 84), shown);
    EXPECT_EQ(game.cues.size(), static_cast<std::size_t>(c.hits));
    raise(60);
    frame();
    EXPECT_FALSE(alive(sign));
    // Left raised, flag 60 would still be up when the next case spawns its sign.
    board.mem.set8(kFlags + 60, 0);
  }
}

}  // namespace
