// The bats: wings and bob, the counts of the set-ups, the chapter-1 end, the
// dive limit, the hanging bats woken by a shot, the dive with its return or
// flight away; the swarm's set-up, dive limits, hits and end; the flight
// geometry on both paths.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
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

// Puts bat tasks into a chosen state and step in emulated memory, runs them frame by frame through
// a host that logs its calls, and checks memory and log afterwards. A state word selects the
// routine for hanging, taking off, circling, diving or falling, and swarm bats circle and dive in
// states of their own. The bats share an attacker count, flags for targeted seats and enemy
// counts, so what a dive takes must be given back when it ends. The swarm also shares a boss
// record with the wave and the number of bats left. The last tests check the flight arithmetic on
// both maths paths.
constexpr U kEnemies = 0x51FB30, kLive = 0x520792, kAttackers = 0x5207A0, kSeatTargets = 0x5209A0;
constexpr U kPlayers = 0x51F4A0, kEvent = 0x51F9D0, kChapter = 0x51F9D1, kFlags = 0x51E940;
constexpr U kFloor = 0x51EA40, kRandState = 0x53E380, kSwarmBoss = 0x5433A0, kBatList = 0x5435E0;
constexpr U kStates = 0xC9D80, kSetups = 0xC9DB0, kLimits = 0xC1120, kOffsets = 0xC9E60;
constexpr U kFrame = 0x83390, kSwarmFrame = 0x84940;
// Indexed by state and copied into the state table by SetUp. The tests use 1 for hanging, 2 for
// taking off, 3 for circling, 4 for diving, 6 for falling, and 9 and 10 for the swarm's circling
// and diving.
constexpr U kStateRoutines[] = {0x832C0, 0x83590, 0x83660, 0x837C0, 0x83A30, 0x84180,
                                0x843B0, 0x832C0, 0x832C0, 0x84A80, 0x84CD0};
constexpr U kFallCue = 0xA0134E, kSwarmHitCue = 0xA01263;

// Logs calls as text so that tests can count them, and gives a fixed answer to the target picks. A
// pick writes the seat into byte +744 of the bat, where 0xFF means that none was free.
struct BatHost : CreatureHost {
  using CreatureHost::CreatureHost;
  std::uint8_t seat = 0;  // what the target picks give
  I kill_score_shooter(U, I points) override { return calls.push_back("score " + std::to_string(points)), 0; }
  void player_hit(I s, I, I) override { calls.push_back("hit " + std::to_string(s)); }
  I pick_target_player(U obj) override { return calls.push_back("pick"), mem.set8(obj + 744, seat), 0; }
  I pick_target_player_any(U obj) override { return calls.push_back("pick any"), mem.set8(obj + 744, seat), 0; }
  // Logged and nothing more, so starting a dive does not move the bat to a front place here.
  I attack_slot_front_take(U) override { return calls.push_back("front"), 0; }
};

// The first arcade rand() after a seed found for it is odd or even.
U seedDrawing(bool odd) {
  // Repeats the generator's step in 32-bit arithmetic and tests the lowest bit of the result. Seed
  // 1 gives 1103527590 >> 16 = 16838, which is even; seed 3 is the first odd one, with 50515.
  for (U s = 1;; ++s)
    if ((((s * 1103515245u + 12345u) >> 16) & 1) == (odd ? 1u : 0u)) return s;
}

struct Bats : CreatureTest<BatHost> {
  void SetUp() override {
    for (U s = 0; s < std::size(kStateRoutines); ++s) m.set32(kStates + 4 * s, kStateRoutines[s]);
    m.set16(kPlayers, 2);
    m.setf32(kFloor, -10.0f);
    // The stored camera matrix: the identity on both paths.
    for (U k = 0; k < 12; ++k) board.gxu.bank[vesk::port::Gxu::kSlotBase + 12 + k] = k % 4 == 0 && k < 9 ? 1.0f : 0.0f;
  }
  // A hittable bat in a state and step, circling about where it is.
  U bat(std::uint16_t state, std::uint16_t step, U routine = kFrame) {
    const U t = host.task_create(routine, 968);
    host.task_clear_work(t);
    m.set32(t + 88, 1);
    m.set16(t + 92, state);
    m.set16(t + 96, step);
    // 0xFF stands for no place in +743 and for no seat in +744.
    m.set8(t + 743, 0xFF);
    m.set8(t + 744, 0xFF);
    m.set32(t + 84, 84);
    // The circle's radii along x and z. The 896 below is the angle added in a frame, out of 65536
    // for a full turn.
    m.setf32(t + 780, 7.0f);
    m.setf32(t + 784, 6.0f);
    m.set32(t + 760, 896);
    return t;
  }
  // One frame of a bat by its routine; false once its task has ended.
  bool frame(U t) {
    // The host ends a task by throwing, which becomes false here. The routine word is read again
    // for each frame because a set-up replaces it with the frame routine.
    try {
      switch (m.u32(t)) {
        case kFrame: host.bat_frame(t); break;
        case kSwarmFrame: host.bat_swarm_frame(t); break;
        case 0x83330: host.kind66_bat(t); break;
        case 0x83350: host.kind67_bat_swarm(t); break;
        default: host.kind68_bat(t); break;
      }
    } catch (const TestHost::Unwind&) {
      return false;
    }
    return true;
  }
  // Frames until the bat's task ends or `most` ran; the frames that ran.
  int frames(U t, int most) {
    // The frame that ends the task is not counted, so a result below `most` means that the task
    // ended.
    int n = 0;
    while (n < most && frame(t)) ++n;
    return n;
  }
  std::vector<U> tasks() {
    std::vector<U> out;
    // The tasks form a ring through word +16 that comes back to the head, which is not collected.
    // Tests identify bats by their number in +796, not by ring order.
    for (U t = m.u32(head + 16); t != head; t = m.u32(t + 16)) out.push_back(t);
    return out;
  }
  long count(const std::string& call) const { return std::count(host.calls.begin(), host.calls.end(), call); }
  void setPosition(U t, F x, F y, F z) {
    m.setf32(t + 32, x);
    m.setf32(t + 36, y);
    m.setf32(t + 40, z);
  }
};

TEST_F(Bats, WingsCycleInTwentyFramesAndTheBobFlipsAtTheirEnds) {
  const U t = bat(3, 1);
  m.set32(t + 88, 0x1001);  // uncounted: it never dives
  // Not zero, because a reversed 0 compares equal to 0 and the flip would go unseen.
  m.setf32(t + 136, 0.3f);
  std::vector<I> models, flips;
  for (int n = 0; n < 40; ++n) {
    const F before = m.f32(t + 136);
    frame(t);
    models.push_back(m.s32(t + 84));
    if (m.f32(t + 136) != before) flips.push_back(m.s32(t + 84));
  }
  for (int n = 0; n < 40; ++n) EXPECT_EQ(models[n], 84 + (n + 1) % 20) << n;
  // The models run from 84 to 103, so the bob turns halfway through the cycle and again at the
  // wrap, twice in twenty frames.
  EXPECT_EQ(flips, (std::vector<I>{94, 84, 94, 84}));
  // In PC Mode a bat keeps its height.
  host.pcMode = 1;
  const F y = m.f32(t + 36);
  frame(t);
  EXPECT_EQ(m.f32(t + 36), y);
}

TEST_F(Bats, TheFirstCountedBatResetsTheAttackers) {
  const U spawn = 0x560000;
  m.set16(spawn, 0xFFFB);  // -5 frames before the first attack
  m.set16(spawn + 2, 4);
  // A leftover count that the first bat has to clear, since no creature is live yet.
  m.set32(kAttackers, 3);
  const U first = host.task_create(0x83370, 968);
  m.set32(first + 860, spawn);
  frame(first);
  EXPECT_EQ(m.u32(kAttackers), 0u);
  EXPECT_EQ(m.s32(first + 796), 0);
  EXPECT_EQ(m.s32(first + 748), -5);
  EXPECT_EQ(m.s16(first + 100), 4);
  EXPECT_EQ(m.u32(first), kFrame);
  EXPECT_EQ(m.s16(first + 92), 3);
  const U speed = m.u32(first + 760);
  // The possible speeds are 896, 928, 960 and 992.
  EXPECT_TRUE(speed >= 896 && speed <= 992 && speed % 32 == 0) << speed;
  m.set32(kAttackers, 2);
  const U second = host.task_create(0x83370, 968);
  m.set32(second + 860, spawn);
  frame(second);
  EXPECT_EQ(m.u32(kAttackers), 2u) << "a live creature: the count stays";
  EXPECT_EQ(m.s32(second + 796), 1);
  EXPECT_EQ(m.s16(kEnemies), 2);
  EXPECT_EQ(m.s16(kLive), 2);
}

TEST_F(Bats, AGroupOfFiveIsUncountedAndChangesNoCounts) {
  constexpr F kLowered[] = {0.0f, 1.0f, 2.0f, 3.0f};  // the row's height less 0.2 times a draw of 0 to 3
  // The rows hold x, y and z. Using the row number as x lets a bat be matched to its row.
  for (U i = 0; i < 5; ++i) {
    m.setf32(0xC9DD0 + 12 * i, static_cast<F>(i));
    m.setf32(0xC9DD0 + 12 * i + 4, 5.0f);
    m.setf32(0xC9DD0 + 12 * i + 8, 20.0f);
  }
  m.set32(kSetups + 4 * 2, 0x84590);
  const U spawn = host.task_create(0x83350, 968);
  m.set16(spawn + 112, 2);
  EXPECT_FALSE(frame(spawn)) << "the kind 67 task ends";
  std::vector<U> group = tasks();
  // The ended task may still be linked in the ring, so it is removed before the five are counted.
  group.erase(std::remove(group.begin(), group.end(), spawn), group.end());
  ASSERT_EQ(group.size(), 5u);
  std::sort(group.begin(), group.end(), [&](U a, U b) { return m.u32(a + 796) < m.u32(b + 796); });
  for (U i = 0; i < 5; ++i) {
    SCOPED_TRACE(i);
    const U t = group[i];
    EXPECT_EQ(m.u32(t + 88), 0x1001u);
    EXPECT_EQ(m.f32(t + 32), static_cast<F>(i));
    // Words +916 to +924 hold the centre of the circle, which starts at the bat's own position,
    // lowered height included.
    EXPECT_EQ(m.f32(t + 916), static_cast<F>(i));
    const F y = m.f32(t + 36);
    EXPECT_TRUE(std::any_of(std::begin(kLowered), std::end(kLowered), [&](F k) { return y == 5.0f - k * 0.2f; })) << y;
    EXPECT_EQ(m.f32(t + 920), y);
    EXPECT_EQ(m.s16(t + 92), 3);
  }
  // Seven is a marker value that neither circling nor dying may change, as bit 0x1000 keeps the
  // bat uncounted.
  m.set16(kEnemies, 7);
  m.set16(kLive, 7);
  const U t = group[0];
  for (int n = 0; n < 50; ++n) frame(t);
  EXPECT_EQ(m.s16(t + 92), 3) << "circles and never dives";
  EXPECT_EQ(count("pick"), 0);
  // Bit 0x100 marks the bat as shot. The cap of 500 frames keeps a bat that does not land from
  // hanging the test.
  m.set32(t + 88, m.u32(t + 88) | 0x100);
  frames(t, 500);
  EXPECT_EQ(count("score 80"), 1);
  EXPECT_EQ(count("cue " + std::to_string(kFallCue)), 1);
  EXPECT_EQ(m.s16(kEnemies), 7);
  EXPECT_EQ(m.s16(kLive), 7);
  EXPECT_LE(m.f32(t + 36), -10.0f) << "fell to the floor";
}

TEST_F(Bats, TheEndOfChapterOneEventNineEndsBatsUncounted) {
  m.set8(kChapter, 0);
  m.set8(kEvent, 9);
  m.set16(kEnemies, 1);
  m.set16(kLive, 1);
  const U t = bat(3, 1);
  // With 100 frames to wait the bat does not dive in the first frame, so the empty log shows that
  // it left without a score or a cue.
  m.set32(t + 748, 100);
  EXPECT_TRUE(frame(t)) << "the stage flag is still clear";
  m.set8(kFlags + 49, 1);
  EXPECT_FALSE(frame(t));
  EXPECT_EQ(m.s16(kEnemies), 1);
  EXPECT_EQ(m.s16(kLive), 1);
  EXPECT_TRUE(host.calls.empty());
}

TEST_F(Bats, AFourthCirclingBatWaitsWhileThreeDive) {
  const U t = bat(3, 1);
  host.seat = 1;
  // The countdown starts at 0, so the bat is due at once and the three attackers are what holds it
  // back.
  m.set32(kAttackers, 3);
  frame(t);
  frame(t);
  EXPECT_EQ(m.s16(t + 92), 3);
  EXPECT_EQ(m.s32(t + 748), -2) << "the countdown runs on below 0";
  EXPECT_EQ(count("pick"), 0);
  // Below three the overdue bat dives in its next frame: it picks a seat, flags it, raises the
  // shared count and asks for a front place.
  m.set32(kAttackers, 2);
  frame(t);
  EXPECT_EQ(m.s16(t + 92), 4);
  EXPECT_EQ(m.u32(kAttackers), 3u);
  EXPECT_EQ(m.u8(kSeatTargets + 1), 1);
  EXPECT_EQ(count("front"), 1);
  // With no free seat it tries again in the next frame.
  const U other = bat(3, 1);
  host.seat = 0xFF;
  m.set32(kAttackers, 0);
  frame(other);
  EXPECT_EQ(m.s16(other + 92), 3);
  // A failed pick leaves the countdown at 0, unlike the wait for the attacker limit, which let it
  // run to -2.
  EXPECT_EQ(m.s32(other + 748), 0);
}

TEST_F(Bats, ASetupThreeBatIgnoresTheLimitAndFlagsNoSeat) {
  const U t = bat(3, 1);
  m.set16(t + 100, 3);
  host.seat = 1;
  m.set32(kAttackers, 3);
  frame(t);
  EXPECT_EQ(m.s16(t + 92), 4);
  EXPECT_EQ(m.u32(kAttackers), 4u);
  EXPECT_EQ(m.u8(kSeatTargets + 1), 0);
  EXPECT_EQ(count("pick any"), 1);
}

TEST_F(Bats, AHangingBatShotWakesListedBatsByTheDraw) {
  for (bool odd : {false, true}) {
    SCOPED_TRACE(odd);
    head = host.freshTaskGroup();
    host.calls.clear();
    const U shot = bat(1, 1);
    m.set32(shot + 88, 0x101);
    const U awake = bat(3, 1);
    const U hanging[] = {bat(1, 0), bat(1, 3), bat(1, 1)};
    // The empty entry and the circling bat use up no wake: an even draw wakes the first hanging
    // bat, an odd one the first two.
    const U list[] = {0, awake, hanging[0], hanging[1], hanging[2]};
    for (U k = 0; k < 20; ++k) m.set32(kBatList + 4 * k, k < std::size(list) ? list[k] : 0);
    // Seeded just before the frame, so that the wake is decided by the draw whose parity was
    // looked up.
    m.set32(kRandState, seedDrawing(odd));
    frame(shot);
    EXPECT_EQ(m.s16(shot + 92), 2) << "it takes off and does not fall";
    EXPECT_EQ(m.f32(shot + 144), 2.5f);
    EXPECT_EQ(count("score 80"), 1);
    // The shot mark and the hittable bit both go, so the same shot is not counted again while the
    // bat takes off.
    EXPECT_EQ(m.u32(shot + 88) & 0x101, 0u);
    EXPECT_EQ(m.s16(awake + 92), 3);
    const std::vector<I> woken{m.s16(hanging[0] + 92), m.s16(hanging[1] + 92), m.s16(hanging[2] + 92)};
    EXPECT_EQ(woken, odd ? (std::vector<I>{2, 2, 1}) : (std::vector<I>{2, 1, 1}));
  }
}

TEST_F(Bats, ADiveHitsItsSeatAndReturnsOrFliesAway) {
  // Set-up 0 returns to circle; set-up 2 leaves for good once 10 units from
  // the seat's object.
  const U seatObject = 0x561000;
  // Seat 1 uses the second 204-byte record, whose word +188 points to the seat's object.
  m.set32(0x51F284 + 204 + 188, seatObject);
  for (I setup : {0, 2}) {
    SCOPED_TRACE(setup);
    host.calls.clear();
    // These words and the place set below are what a dive in progress has already taken, so the
    // test can see it give them back.
    m.set32(kAttackers, 1);
    m.set16(kEnemies, 1);
    m.set16(kLive, 1);
    m.set8(kSeatTargets + 1, 1);
    const U t = bat(4, 0);
    m.set16(t + 100, static_cast<std::uint16_t>(setup));
    m.set8(t + 744, 1);
    m.set8(t + 743, 4);
    m.set8(0x51F9F0 + 20 * 4, 1);
    // For seat 1 of two players the dive point is (0.75, -600/496, 3), as the geometry test shows,
    // so the bat starts 10 units straight in front of it.
    setPosition(t, 0.75f, -600.0f / 496.0f, 13.0f);
    // Ends when the bat circles again or enters step 4, the flight away; the cap covers a bat that
    // does neither.
    for (int n = 0; n < 40 && m.s16(t + 92) == 4 && m.s16(t + 96) != 4; ++n) frame(t);
    EXPECT_EQ(count("hit 1"), 1);
    EXPECT_EQ(count("cue " + std::to_string(0xA0134F)), 1);
    EXPECT_EQ(count("cue " + std::to_string(0xA0134D)), 1);
    EXPECT_EQ(m.u8(0x51F9F0 + 20 * 4), 0) << "the place is free again";
    if (setup == 0) {
      EXPECT_EQ(m.s16(t + 92), 3);
      EXPECT_EQ(m.u32(kAttackers), 0u);
      EXPECT_EQ(m.u8(kSeatTargets + 1), 0);
      EXPECT_NEAR(m.f32(t + 40), 13.0f, 2.0f) << "back at its dive start";
      continue;
    }
    EXPECT_EQ(m.s16(t + 96), 4);
    EXPECT_EQ(m.u32(t + 88) & 1, 0u) << "it can no longer be shot";
    // A bat flying off still counts as an attacker until its task ends.
    EXPECT_EQ(m.u32(kAttackers), 1u);
    // Brings the object to the bat's depth, so the flight begins well inside the 10 units at which
    // the bat leaves.
    m.setf32(seatObject + 40, m.f32(t + 40));
    const int away = frames(t, 100);
    EXPECT_LT(away, 100);
    const F dx = m.f32(t + 32) - m.f32(seatObject + 32), dy = m.f32(t + 36) - m.f32(seatObject + 36);
    const F dz = m.f32(t + 40) - m.f32(seatObject + 40);
    EXPECT_NEAR(std::sqrt(dx * dx + dy * dy + dz * dz), 10.0f, 1.0f);
    EXPECT_EQ(m.u32(kAttackers), 0u);
    EXPECT_EQ(m.s16(kEnemies), 0);
    EXPECT_EQ(m.s16(kLive), 0);
  }
}

// ---- The swarm.

struct BatSwarm : Bats {
  static constexpr U kBoss = 0x562000, kBossSpawn = 0x563000;
  void SetUp() override {
    Bats::SetUp();
    m.set32(kSwarmBoss, kBoss);
    m.set32(kBoss + 860, kBossSpawn);
    m.setf32(kBossSpawn + 16, 0.8f);   // in, boss +102 not 0
    m.setf32(kBossSpawn + 20, 0.5f);   // in, boss +102 = 0
    m.setf32(kBossSpawn + 24, 0.6f);   // back, +102 not 0
    m.setf32(kBossSpawn + 28, 0.25f);  // back, +102 = 0
    m.set8(kBoss + 741, 1);
    // Row 0 of the limits becomes 2, 2, 2, -1, -1. A -1 ends the row, and the wave then starts
    // again at column 0.
    for (U w = 0; w < 5; ++w) m.set32(kLimits + 4 * w, w < 3 ? 2 : 0xFFFFFFFF);
  }
  U swarmBat(std::uint16_t state, std::uint16_t step) {
    const U t = bat(state, step, kSwarmFrame);
    m.set32(t + 88, 0x1001);
    return t;
  }
};

TEST_F(BatSwarm, ThirtyBatsInEventFifteenElseTwenty) {
  struct Case {
    std::uint8_t event;
    U bats;
    std::uint16_t fade;
  };
  for (const Case& c : {Case{15, 30, 150}, Case{1, 20, 200}}) {
    SCOPED_TRACE(int{c.event});
    head = host.freshTaskGroup();
    m.set8(kEvent, c.event);
    setPosition(kBoss, 1.0f, 2.0f, 3.0f);
    m.set32(kBoss + 48, 0x1234);
    // Offset row 7 belongs to the bat numbered 7. From the boss at (1, 2, 3) it gives x = 1 + 0.5,
    // y = 2 + 1 + 16.1497 and z = 3 - 2.
    m.setf32(kOffsets + 12 * 7, 0.5f);
    m.setf32(kOffsets + 12 * 7 + 4, 1.0f);
    m.setf32(kOffsets + 12 * 7 + 8, 2.0f);
    host.bat_setup_hangedman_swarm();
    std::vector<U> swarm = tasks();
    ASSERT_EQ(swarm.size(), c.bats);
    // The boss keeps the number of bats left, which a shot later lowers.
    EXPECT_EQ(m.u32(kBoss + 812), c.bats);
    const U t = *std::find_if(swarm.begin(), swarm.end(), [&](U b) { return m.u32(b + 796) == 7; });
    EXPECT_EQ(m.u32(t), kSwarmFrame);
    EXPECT_EQ(m.u32(t + 88), 0x1001u);
    EXPECT_EQ(m.u16(t + 736), c.fade);
    EXPECT_EQ(m.s16(t + 92), 9);
    EXPECT_EQ(m.f32(t + 32), 1.5f);
    // The offset and the constant are added in double and rounded once before the boss's height is
    // added; the exact comparison depends on that order.
    EXPECT_EQ(m.f32(t + 36), 2.0f + static_cast<F>(1.0 + 16.1497));
    EXPECT_EQ(m.f32(t + 40), 1.0f) << "the offset's z turned round";
    EXPECT_EQ(m.f32(t + 924), 1.0f);
    EXPECT_EQ(m.u32(t + 48), 0x1234u);
  }
}

TEST_F(BatSwarm, DivesOnlyWhileTheBossAllowsAndBelowTheWaveLimit) {
  struct Case {
    std::uint8_t allowed;
    U limit;
    I attackers;
    bool dives;
  };
  // The attackers must be fewer than the limit, so 1 of 2 dives and 2 of 2 does not, and a limit
  // of 0 stops a bat even when none is diving.
  const Case cases[] = {{0, 5, 0, false}, {1, 0, 0, false}, {1, 2, 1, true}, {1, 2, 2, false}};
  host.seat = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << int{c.allowed} << " " << c.limit << " " << c.attackers);
    m.set8(kBoss + 741, c.allowed);
    // Word +816 chooses the row and +800 the column, so the limit used lies 20 * 1 + 4 * 2 bytes
    // into the table.
    m.set32(kBoss + 816, 1);
    m.set32(kBoss + 800, 2);
    m.set32(kLimits + 20 + 8, c.limit);
    m.set32(kAttackers, static_cast<U>(c.attackers));
    const U t = swarmBat(9, 0);
    frame(t);
    EXPECT_EQ(m.s16(t + 92), c.dives ? 10 : 9);
    EXPECT_EQ(m.u32(t + 88) & 1, c.dives ? 1u : 0u) << "circling swarm bats cannot be shot";
    EXPECT_EQ(m.s32(kAttackers), c.attackers + (c.dives ? 1 : 0));
  }
}

TEST_F(BatSwarm, ADiveHitsOnlyTheFirstTwoSeatsWhenNotInvulnerable) {
  struct Case {
    std::uint8_t seat;
    U invulnerable;
    bool hits;
  };
  const Case cases[] = {{0, 0, true}, {1, 0, true}, {2, 0, false}, {3, 0, false}, {0, 30, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << int{c.seat} << " " << c.invulnerable);
    host.calls.clear();
    m.set32(0x51F5E0, c.invulnerable);
    m.set32(kBoss + 800, 2);
    m.set32(kAttackers, 1);
    m.set8(kSeatTargets + c.seat, 1);
    const U t = swarmBat(10, 0);
    m.set8(t + 744, c.seat);
    setPosition(t, 0.0f, -600.0f / 496.0f, 8.0f);
    for (int n = 0; n < 200 && m.s16(t + 92) == 10; ++n) frame(t);
    EXPECT_EQ(m.s16(t + 92), 9) << "back to circling";
    EXPECT_EQ(count("hit " + std::to_string(c.seat)), c.hits ? 1 : 0);
    // A hit sets the wave back from 2 to 1 and a miss leaves it. The attacker count and the seat
    // are released either way, or they would go on blocking later dives.
    EXPECT_EQ(m.s32(kBoss + 800), c.hits ? 1 : 2) << "the wave";
    EXPECT_EQ(count("cue " + std::to_string(kSwarmHitCue)), c.hits ? 1 : 0);
    EXPECT_EQ(m.u32(kAttackers), 0u);
    EXPECT_EQ(m.u8(kSeatTargets + c.seat), 0);
    EXPECT_EQ(m.u8(t + 744), 0xFF);
  }
}

TEST_F(BatSwarm, TheEndFlagDropsAllButTheFalling) {
  m.set8(kEvent, 15);
  m.set8(kFlags + 197, 1);
  // One bat for each side of the rule: the flag starts a fall for the circling bat but must not
  // restart the other's.
  const U circling = swarmBat(9, 1), falling = swarmBat(6, 1);
  m.setf32(falling + 124, -0.5f);
  frame(circling);
  EXPECT_EQ(m.s16(circling + 92), 6);
  // Model 104 lies just past the wing cycle of 84 to 103.
  EXPECT_EQ(m.s32(circling + 84), 104);
  EXPECT_EQ(m.u32(circling + 88), 0u);
  EXPECT_EQ(count("cue " + std::to_string(kFallCue)), 1);
  frame(falling);
  EXPECT_EQ(count("cue " + std::to_string(kFallCue)), 1) << "a falling bat is left alone";
  EXPECT_LT(m.f32(falling + 124), -0.5f);
}

TEST_F(BatSwarm, TheLastDiverShotMovesTheWaveOn) {
  struct Case {
    I attackers;
    U wave;
    U nextWave;
  };
  // Row 0 of the limits holds 2, 2, 2, -1, -1: after column 1 comes 2, after
  // column 2 (whose next word is -1) comes 0; a diver that was not the last
  // leaves the wave.
  const Case cases[] = {{1, 1, 2}, {1, 2, 0}, {2, 1, 1}};
  m.set8(kEvent, 15);
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.attackers << " " << c.wave);
    m.set32(kAttackers, static_cast<U>(c.attackers));
    m.set32(kBoss + 800, c.wave);
    m.set32(kBoss + 812, 20);
    const U t = swarmBat(10, 2);
    // Hittable, shot and uncounted. Although the bat is left out of the enemy counts, the boss's
    // own number still drops from 20 to 19.
    m.set32(t + 88, 0x1101);
    frame(t);
    EXPECT_EQ(m.u32(kBoss + 800), c.nextWave);
    EXPECT_EQ(m.u32(kBoss + 812), 19u);
    EXPECT_EQ(m.s32(kAttackers), c.attackers - 1);
    EXPECT_EQ(m.s16(t + 92), 6);
  }
  // Without a flying boss nothing is written where its record would be.
  m.set32(kSwarmBoss, 0);
  m.set32(kAttackers, 1);
  // With a boss address of 0, its word +812 would be the word at address 812 itself.
  const U before = m.u32(812);
  const U t = swarmBat(10, 2);
  m.set32(t + 88, 0x1101);
  frame(t);
  EXPECT_EQ(m.u32(812), before);
  EXPECT_EQ(m.s16(t + 92), 6);
}

// ---- Flight geometry, on the coprocessor and with host math.

struct BatGeometry : Bats, ::testing::WithParamInterface<bool> {
  void SetUp() override {
    Bats::SetUp();
    // The parameter picks the path, so the tests of this suite run once on the coprocessor and
    // once with host maths.
    host.pcMode = GetParam() ? 1 : 0;
  }
};

TEST_P(BatGeometry, TheDivePointLiesBelowTheCentreOrToOneSide) {
  struct Case {
    std::int16_t players;
    std::uint8_t seat;
    F x;
  };
  // With one player x is 0 whatever the seat. With two, seat 0 gives -0.75 and the other values
  // give 0.75, including 0xFF for no seat.
  const Case cases[] = {{1, 0, 0.0f}, {1, 1, 0.0f}, {2, 0, -0.75f}, {2, 1, 0.75f},
                        {2, 2, 0.75f}, {2, 3, 0.75f}, {2, 0xFF, 0.75f}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.players << " " << int{c.seat});
    m.set16(kPlayers, static_cast<std::uint16_t>(c.players));
    const U t = bat(4, 1);
    m.set8(t + 744, c.seat);
    host.bat_dive_point(t);
    EXPECT_FLOAT_EQ(m.f32(t + 952), c.x);
    EXPECT_FLOAT_EQ(m.f32(t + 956), -600.0f / 496.0f);
    EXPECT_FLOAT_EQ(m.f32(t + 960), 3.0f);
  }
}

TEST_P(BatGeometry, ASpeedOf896CirclesInAboutSeventyThreeFrames) {
  const U t = bat(3, 1);
  setPosition(t, 0.0f, 0.0f, 0.0f);
  for (U k = 0; k < 12; k += 4) m.set32(t + 916 + k, 0);
  // A quarter of the full turn of 0x10000. The bat lies at the centre plus 7 times the sine in x
  // and 6 times the cosine in z, so x becomes 7 and z becomes 0.
  m.set32(t + 760, 0x4000);
  host.bat_circle_step(t);
  EXPECT_NEAR(m.f32(t + 32), 7.0f, 1e-3f) << "a quarter turn: out along x by the x radius";
  EXPECT_NEAR(m.f32(t + 40), 0.0f, 1e-3f);
  m.set32(t + 68, 0);
  m.set32(t + 760, 896);
  int n = 0;
  while ((m.u32(t + 68) & 0xFFFF0000) == 0) host.bat_circle_step(t), ++n;
  // The angle word is not cut to 16 bits, so the loop ends once a higher bit appears: 73 * 896 =
  // 65408 falls short of 65536, and 74 * 896 = 66304 passes it.
  EXPECT_EQ(n, 74) << "73 steps fall 128 units short of the full turn";
  m.set32(t + 68, 0);
  for (int k = 0; k < 73; ++k) host.bat_circle_step(t);
  // The missing 128 units are about 0.7 degrees, which puts x near -0.09, just inside the
  // tolerance.
  EXPECT_NEAR(m.f32(t + 32), 0.0f, 0.1f);
  EXPECT_NEAR(m.f32(t + 40), 6.0f, 0.1f);
}

TEST_P(BatGeometry, FlyingAtHalfSpeedMovesHalfAUnit) {
  const U t = bat(4, 1);
  setPosition(t, 1.0f, 2.0f, 3.0f);
  // The host's table square root is near, the coprocessor's all but exact.
  const F tol = GetParam() ? 1e-2f : 1e-4f;
  constexpr U kSpeed = 0x564000;
  m.setf32(kSpeed, 0.5f);
  // The speed is passed by address. The target is 5 units away, so half a unit toward it is (0.3,
  // 0.4, 0), and the offset returned is the one from before the move.
  const auto offset = host.bat_fly_at(t, 4.0f, 6.0f, 3.0f, kSpeed);
  EXPECT_EQ(offset, (std::array<F, 3>{3.0f, 4.0f, 0.0f}));
  EXPECT_NEAR(m.f32(t + 120), 0.3f, tol);
  EXPECT_NEAR(m.f32(t + 124), 0.4f, tol);
  EXPECT_NEAR(m.f32(t + 32), 1.3f, tol);
  EXPECT_NEAR(m.f32(t + 36), 2.4f, tol);
  EXPECT_EQ(m.f32(t + 40), 3.0f);
  EXPECT_NEAR(host.bat_distance(t, 4.0f, 6.0f, 3.0f), 4.5f, tol * 2);
  // Without a speed a bat moves one unit.
  host.bat_fly_at(t, 4.0f, 6.0f, 3.0f, 0);
  // The full unit adds 0.8 to the height of 2.4 reached before.
  EXPECT_NEAR(m.f32(t + 36), 3.2f, tol * 2);
}

INSTANTIATE_TEST_SUITE_P(Paths, BatGeometry, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "HostMath" : "Coprocessor"; });

}  // namespace
