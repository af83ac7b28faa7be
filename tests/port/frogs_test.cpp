// The frogs: one hit kills once, the death flight, the hops and their
// targets, the leap at a seat with its target, cling and counts, and the
// set-ups' groups, run frame by frame on synthetic rows.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "tests/support/creature_host.h"

namespace {

using vesk::test::CreatureHost;
using vesk::test::CreatureTest;
using vesk::test::TestHost;
using U = std::uint32_t;
using I = std::int32_t;
using F = float;

constexpr U kAttackers = 0x5207A0, kFrogsOut = 0x52079C, kSeats = 0x51F4A0;
constexpr U kCameraX = 0x51F250, kCameraZ = 0x51F258;
constexpr U kStates = 0xCA150;
constexpr U kStateRoutines[] = {0x88200, 0x88370, 0x883D0, 0x885E0, 0x88A50, 0x88E30,
                                0x892B0, 0x89600, 0x89930, 0x89BC0, 0x89FE0};

struct FrogHost : CreatureHost {
  using CreatureHost::CreatureHost;
  I landed = 0;      // what the arc steps answer
  I floorFound = 1;  // what the floor probe answers
  std::uint8_t seat = 0;
  void hit_effect_at(F, F, F) override { calls.push_back("effect"); }
  I kill_score_shooter(U, I points) override { return calls.push_back("score " + std::to_string(points)), 0; }
  I jump_arc_step_b(U) override { return landed; }
  I jump_arc_step(U) override { return landed; }
  I pick_target_player(U obj) override { return mem.set8(obj + 744, seat), 0; }
  I floor_probe(U, U hit, U, U) override {
    mem.setf32(hit + 4, -3.0f);
    return floorFound;
  }
};

struct Frogs : CreatureTest<FrogHost> {
  void SetUp() override {
    for (U s = 0; s < std::size(kStateRoutines); ++s) m.set32(kStates + 4 * s, kStateRoutines[s]);
    m.set16(kSeats, 2);
  }
  // A frog in play in a state and step.
  U frog(std::uint16_t state, std::uint16_t step) {
    const U t = host.task_create(0x88280, 968);
    m.set32(t + 88, 1);
    m.set16(t + 92, state);
    m.set16(t + 96, step);
    m.set8(t + 744, 0xFF);
    return t;
  }
  // One frame of a frog by its routine; false once its task has ended.
  bool frame(U t) {
    try {
      if (m.u32(t) == 0x88210)
        host.kind69_frog_bouere(t);
      else if (m.u32(t) == 0x88280)
        host.kind69_frog_frame(t);
      else
        host.kind69_call(m.u32(t), t);
    } catch (const TestHost::Unwind&) {
      return false;
    }
    return true;
  }
  std::vector<U> tasks() {
    std::vector<U> out;
    for (U t = m.u32(head + 16); t != head; t = m.u32(t + 16)) out.push_back(t);
    return out;
  }
  // The frogs a spawn task made, by their index in the group.
  std::vector<U> frogsOf(U spawn) {
    std::vector<U> out = tasks();
    out.erase(std::remove(out.begin(), out.end(), spawn), out.end());
    std::sort(out.begin(), out.end(), [&](U a, U b) { return m.u32(a + 796) < m.u32(b + 796); });
    return out;
  }
  long count(const std::string& call) const { return std::count(host.calls.begin(), host.calls.end(), call); }
};

TEST_F(Frogs, OneHitKillsAndPaysOnceEvenWithASecondHit) {
  const U t = frog(3, 4);
  m.set32(t + 88, 0x101);
  frame(t);
  EXPECT_EQ(m.u16(t + 92), 2) << "dying from the next frame";
  EXPECT_EQ(m.u16(t + 94), 3);
  EXPECT_EQ(m.u16(t + 98), 4);
  EXPECT_TRUE(host.calls.empty());
  m.set32(t + 88, m.u32(t + 88) | 0x100);  // a second hit before the death began
  frame(t);
  frame(t);
  frame(t);
  EXPECT_EQ(count("cue " + std::to_string(0xA01345)), 1);
  EXPECT_EQ(count("effect"), 1);
  EXPECT_EQ(count("score 80"), 1);
  EXPECT_EQ(m.u32(t + 88) & 1, 0u);
}

TEST_F(Frogs, AFrogShotInItsLeapFreesItsSeat) {
  m.set32(kAttackers, 2);
  const U t = frog(5, 4);
  m.set8(t + 744, 1);
  m.set32(t + 88, 0x101);
  frame(t);
  EXPECT_EQ(m.u32(kAttackers), 1u);
  EXPECT_EQ(m.u8(t + 744), 0xFF);
  // A frog shot while hopping changes no attacker count.
  const U hopper = frog(3, 0);
  m.set8(hopper + 744, 0);
  m.set32(hopper + 88, 0x101);
  frame(hopper);
  EXPECT_EQ(m.u32(kAttackers), 1u);
}

TEST_F(Frogs, TheDeathFlightFromTheFloorTakesThirtyNineFrames) {
  // Python's float32 rounding of the same flight (1.6333333 up, 0.08166666 a
  // frame down) ends in the 39th frame.
  m.setf32(0x51EA40, 0.0f);
  m.set32(kFrogsOut, 1);
  m.set16(0x51FB30, 1);
  m.set16(0x520792, 1);
  const U t = frog(2, 0);
  m.set8(t + 745, 2);
  int n = 1;
  while (frame(t) && n < 200) ++n;
  EXPECT_EQ(n, 39);
  EXPECT_EQ(m.u32(t + 44), 0x4000u) << "the side's spin";
  EXPECT_EQ(m.s32(kFrogsOut), 0);
  EXPECT_EQ(m.s16(0x51FB30), 0);
  EXPECT_EQ(m.s16(0x520792), 0);
}

// The side the camera sees the frog from sets the speed of its own axis;
// the other axis keeps the speed the frog had (a swimmer's drift), and a side
// past 3 stops both.
TEST_F(Frogs, TheDeathFlightSetsOnlyTheSidesSpeed) {
  struct Case {
    std::uint8_t side;
    F x, z;  // the speeds through the flight
  };
  const Case cases[] = {{0, 0.2f, 0.5f}, {1, -0.2f, 0.5f}, {2, 0.3f, 0.2f}, {3, 0.3f, -0.2f}, {4, 0, 0}, {9, 0, 0}};
  m.setf32(0x51EA40, -100.0f);
  for (const Case& c : cases) {
    SCOPED_TRACE(int{c.side});
    const U t = frog(2, 0);
    m.set8(t + 745, c.side);
    m.setf32(t + 120, 0.3f);
    m.setf32(t + 128, 0.5f);
    ASSERT_TRUE(frame(t));
    ASSERT_TRUE(frame(t));
    EXPECT_EQ(m.f32(t + 120), c.x);
    EXPECT_EQ(m.f32(t + 128), c.z);
  }
}

TEST_F(Frogs, AHopOverAHoleKeepsTheFrogsHeight) {
  for (I found : {-1, 1}) {
    host.floorFound = found;
    const U t = frog(3, 1);
    m.setf32(t + 32, 20.0f);
    m.setf32(t + 36, 4.0f);
    m.setf32(t + 40, 0.0f);
    frame(t);
    EXPECT_FLOAT_EQ(m.f32(t + 928), 6.0f) << "14 units toward the camera";
    EXPECT_EQ(m.f32(t + 932), found == 1 ? -3.0f : 4.0f);
    EXPECT_EQ(m.u16(t + 96), 2);
  }
}

TEST_F(Frogs, NearerThanFortyFiveUnitsAFrogLeaps) {
  struct Case {
    F x;
    std::uint16_t state, step;
  };
  const Case cases[] = {{45.0f, 3, 1}, {44.9f, 5, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.x);
    m.set32(0x53E380, 1);  // rand() & 3 is 2: hop again
    const U t = frog(3, 4);
    m.setf32(t + 32, c.x);
    m.set16(t + 244, 60);
    frame(t);
    EXPECT_EQ(m.u16(t + 92), c.state);
    EXPECT_EQ(m.u16(t + 96) >= c.step && m.u16(t + 96) <= c.step + 1, true) << m.u16(t + 96);
    EXPECT_EQ(m.u32(t + 44), static_cast<U>(-0x2000));
  }
}

TEST_F(Frogs, TheLeapTargetLiesBeforeTheSeat) {
  struct Case {
    std::int16_t seats;
    std::uint8_t seat;
    F x;
  };
  const Case cases[] = {{1, 0, 0.0f}, {2, 0, -2.5f}, {2, 1, 2.5f}};
  for (bool host_math : {false, true}) {
    host.pcMode = host_math ? 1 : 0;
    // The stored camera matrix: the identity on both paths.
    for (U k = 0; k < 12; ++k) board.gxu.bank[vesk::port::Gxu::kSlotBase + 12 + k] = k % 4 == 0 && k < 9 ? 1.0f : 0.0f;
    for (const Case& c : cases) {
      SCOPED_TRACE(testing::Message() << host_math << " " << c.seats << " " << int{c.seat});
      m.set16(kSeats, static_cast<std::uint16_t>(c.seats));
      const U t = frog(5, 2);
      m.set8(t + 744, c.seat);
      frame(t);
      EXPECT_FLOAT_EQ(m.f32(t + 952), c.x);
      EXPECT_FLOAT_EQ(m.f32(t + 956), -800.0f / 496.0f);
      EXPECT_FLOAT_EQ(m.f32(t + 960), 10.0f);
      EXPECT_EQ(m.u16(t + 96), 3);
    }
  }
}

TEST_F(Frogs, TheClingLastsTwentyOneFrames) {
  m.set32(kAttackers, 1);
  const U t = frog(5, 5);
  m.set8(t + 744, 1);
  int n = 0;
  while (m.u16(t + 96) <= 6 && n < 100) frame(t), ++n;
  EXPECT_EQ(n, 21);
  host.landed = 1;
  m.set16(t + 244, 60);
  frame(t);
  EXPECT_EQ(m.u16(t + 96), 0) << "leaps back, lands and starts over";
  EXPECT_EQ(m.u32(kAttackers), 0u);
  EXPECT_EQ(m.u8(t + 744), 0xFF);
}

TEST_F(Frogs, ALandFrogFarDownTheQueueKeepsRetargeting) {
  host.seat = 1;
  const U t = frog(5, 1);
  m.set8(t + 743, 3);
  for (int f = 0; f < 4; ++f) frame(t);
  EXPECT_EQ(m.u16(t + 96), 1);
  EXPECT_EQ(m.u32(kAttackers), 0u);
  m.set8(t + 743, 2);
  frame(t);
  EXPECT_GE(m.u16(t + 96), 2);
  EXPECT_EQ(m.u32(kAttackers), 1u);
}

TEST_F(Frogs, LeapInFrogsComeThreeAtATime) {
  const U spawn = host.task_create(0x88210, 968);
  m.set16(spawn + 112, 2);
  m.set32(0xCA180 + 8, 0x89930);
  EXPECT_FALSE(frame(spawn)) << "the spawn task ends";
  const auto frogs = frogsOf(spawn);
  ASSERT_EQ(frogs.size(), 6u);
  EXPECT_EQ(m.u32(kFrogsOut), 3u);
  for (int f = 0; f < 5; ++f)
    for (U t : frogs) frame(t);
  for (std::size_t j = 3; j < 6; ++j) EXPECT_EQ(m.u16(frogs[j] + 96), 1) << "waits while three are out";
  m.set32(kFrogsOut, 2);  // one died
  for (U t : frogs) frame(t);
  EXPECT_EQ(m.u16(frogs[3] + 96), 3) << "the first waiting one goes";
  EXPECT_EQ(m.u16(frogs[4] + 96), 1);
  EXPECT_EQ(m.u32(kFrogsOut), 3u);
}

TEST_F(Frogs, FarSwimOutFrogsBySeats) {
  struct Case {
    std::int16_t seats;
    std::size_t frogs;
  };
  for (const Case& c : {Case{1, 2}, Case{-1, 0}, Case{2, 3}}) {
    SCOPED_TRACE(c.seats);
    head = host.freshTaskGroup();
    m.set16(kSeats, static_cast<std::uint16_t>(c.seats));
    const U spawn = host.task_create(0x88210, 968);
    m.set16(spawn + 112, 4);
    m.set32(0xCA180 + 16, 0x89FE0);
    frame(spawn);
    EXPECT_EQ(tasks().size(), c.frogs + 1);
    EXPECT_EQ(m.u32(kFrogsOut), c.frogs);
  }
}

TEST_F(Frogs, ThePosedPairAreFrogs) {
  const U spawn = host.task_create(0x88210, 968);
  m.set16(spawn + 112, 1);
  m.set32(0xCA180 + 4, 0x89600);
  frame(spawn);
  const auto frogs = frogsOf(spawn);
  ASSERT_EQ(frogs.size(), 2u);
  for (U t : frogs) EXPECT_EQ(m.s16(t + 204), 7) << "body type of frog " << m.u32(t + 796);
  EXPECT_EQ(m.s32(0x51FDB4), 7) << "the hit context's body type";
}

// A frog that never took an attack place (255) frees none when it dies or
// swims away: the byte before the place table is the chapter timer's.
TEST_F(Frogs, AFrogWithoutAPlaceLeavesTheChapterTimerAlone) {
  constexpr U kChapterTimer = 0x51F9DC, kPlaces = 0x51F9F0;
  m.setf32(0x51EA40, 100.0f);  // the death flight ends at once
  m.set8(0x51F9D1, 0);
  m.set8(0x51F9D0, 9);
  struct Case {
    const char* how;
    U routine;
    std::uint16_t state, step;
    U index;
    F x;
  };
  for (const Case& c : {Case{"dies", 0x88280, 2, 0, 0, 0.0f}, Case{"swims away", 0x89BC0, 9, 1, 6, 0.0f}}) {
    SCOPED_TRACE(c.how);
    head = host.freshTaskGroup();
    m.set32(kChapterTimer, 0x01020304);
    m.set8(kPlaces, 1);
    const U t = frog(c.state, c.step);
    m.set32(t, c.routine);
    m.set32(t + 796, c.index);
    m.setf32(t + 32, c.x);
    m.set8(t + 743, 0xFF);
    int frames = 0;
    while (frame(t) && frames < 10) ++frames;
    EXPECT_LT(frames, 10) << "the frog has gone";
    EXPECT_EQ(m.u32(kChapterTimer), 0x01020304u);
    EXPECT_EQ(m.u8(kPlaces), 1) << "place 0 is someone else's";
  }
}

TEST_F(Frogs, ASwimmerWhoseEndLiesBehindItSwimsOn) {
  // Frog 0 swims along x from 0 with its end at x -50.
  m.setf32(0xCA210, -50.0f);
  const U spawn = host.task_create(0x88210, 968);
  m.set32(0xCA180, 0x892B0);
  frame(spawn);
  const U first = frogsOf(spawn).at(0);
  for (int f = 0; f < 300; ++f) ASSERT_TRUE(frame(first)) << f;
  EXPECT_GT(m.f32(first + 32), 0.0f);
}

}  // namespace
