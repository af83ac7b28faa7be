// The slug spitters: the swarm's spawn, a group's burst from one shot, the
// pressure that rises with play time, the wind-up and the spit, the spit's
// flight and its hit, the fall of the dead; the random draws each makes.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "tests/support/creature_host.h"

namespace {

using U = std::uint32_t;
using I = std::int32_t;
using F = float;
using vesk::test::Draws;

constexpr U kSpawn = 0x62090, kFrame = 0x62A20, kFall = 0x63120, kSpit = 0x63200, kPlaces = 0xC5620;
constexpr U kCount = 0x51FB30, kLive = 0x520792, kFloor = 0x51EA40, kEye = 0x51EAB0, kCameraFrame = 0x51EB9C;
constexpr U kPresent = 0x51F4A4, kLoneSeat = 0x51F700, kPlayFrames = 0x51F9D4, kSubMode = 0x51F4C8;
constexpr U kEventIndex = 0x520704, kRand = 0x53E380;
constexpr U kBursts = 0x543440, kUnderWay = 0x543448, kLimit = 0x543449, kLastWindUp = 0x54344C;
constexpr U kGap = 0x543450, kEvent = 0x543451, kPick = 0x543452, kLatch = 0x543453;
constexpr U kShotCue = 0xA01341, kSpitCue = 0xA01213;
constexpr U kShotBy0 = 2, kShotBy1 = 4;

struct Spitters : vesk::test::CreatureTest<vesk::test::PropCreatureHost> {
  std::vector<U> order;  // the members in the order they ran their frames
  void SetUp() override {
    m.setf32(kFloor, 0.0f);
    m.set16(kPresent, 2);
    m.set8(kLoneSeat, 3);
    m.setf32(kEye, 0.0f);
    m.setf32(kEye + 4, 20.0f);
    m.setf32(kEye + 8, 0.0f);  // the members lie beyond it in z
    vesk::test::loadMatrix(host, {1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0});
    host.define(kFrame, "member", [this](U t) {
      order.push_back(t);
      host.kind142_slug_spitter_frame(t);
    });
    host.define(kSpawn, "swarm", [this](U t) { host.kind142_slug_spitter(t); });
    host.define(kFall, "fall", [this](U t) { host.kind142_slug_fall(t); });
    host.define(kSpit, "spit", [this](U t) { host.kind142_spit(t); });
    // Member j sits at (-300 + j, 50 + j, 120 + j); member 3 against the
    // wall x = -355, which does not drift.
    for (U j = 0; j < 27; ++j) {
      m.setf32(kPlaces + 12 * j, j == 3 ? -355.0f : -300.0f + static_cast<F>(j));
      m.setf32(kPlaces + 12 * j + 4, 50.0f + static_cast<F>(j));
      m.setf32(kPlaces + 12 * j + 8, 120.0f + static_cast<F>(j));
    }
  }
  // The swarm spawned from a seed, its members in spawn order.
  std::vector<U> swarm(U seed = 1) {
    m.set32(kRand, seed);
    const std::size_t before = host.made(kFrame).size();
    const U spawner = host.task_create(kSpawn, 968);
    EXPECT_FALSE(frame(spawner)) << "the spawning task ends";
    const std::vector<U> made = host.made(kFrame);
    return {made.begin() + static_cast<std::ptrdiff_t>(before), made.end()};
  }
  // One frame of every task, in the runner's order.
  void swarmFrame() {
    order.clear();
    host.task_group_run(head);
  }
  // No member may start a wind-up: the last one was now.
  void noWindUps() { m.set32(kLastWindUp, m.u32(kPlayFrames)); }
  U score(I seat) { return m.u32(host.seat_record(seat) + 8); }
};

TEST_F(Spitters, TheSpawnSetsTwentySevenInSixGroupsAndSixOfThemCount) {
  m.set16(kCount, 1);
  m.set16(kLive, 1);
  m.set32(kPlayFrames, 1000);
  m.set8(kEventIndex, 7);
  Draws d{1};
  const std::vector<U> members = swarm(1);
  ASSERT_EQ(members.size(), 27u);
  const std::vector<U> counted = {0, 6, 11, 16, 21, 26};
  for (U j = 0; j < 27; ++j) {
    SCOPED_TRACE(j);
    const U t = members[j];
    const U r = d.next();
    EXPECT_EQ(m.u32(t + 88), 0x401u);
    EXPECT_EQ(m.u32(t + 84), r % 44 + 2417);
    for (U k = 0; k < 3; ++k) EXPECT_EQ(m.u32(t + 32 + 4 * k), m.u32(kPlaces + 12 * j + 4 * k));
    const U roll = j == 25 ? 0x7800 : j == 26 ? 0x8800 : 0xC000;
    const std::vector<U> angles = j < 15 ? std::vector<U>{0x8000, 0, 0xC000} : std::vector<U>{0, 0x8000, roll};
    EXPECT_EQ((std::vector<U>{m.u32(t + 44), m.u32(t + 48), m.u32(t + 52)}), angles);
    const bool isCounted = std::count(counted.begin(), counted.end(), j) != 0;
    EXPECT_EQ(m.u8(t + 743), isCounted ? 0 : 0xFF);
    EXPECT_EQ(m.u8(t + 742), j / 5);
    EXPECT_EQ(m.f32(t + 144), 5.0f);
    EXPECT_EQ(m.f32(t + 148), 0.5f);
    EXPECT_EQ(m.s16(t + 106), 1);
    EXPECT_EQ(m.u32(t + 748), 0u) << "the work area is cleared";
    EXPECT_EQ(m.u32(t + 80), 0u);
  }
  EXPECT_EQ(m.s16(kCount), 7);
  EXPECT_EQ(m.s16(kLive), 7);
  EXPECT_EQ(m.u8(kPick), d.next() % 6);
  EXPECT_EQ(m.u32(kRand), d.seed) << "28 draws";
  EXPECT_EQ(Draws{1}.to(m.u32(kRand)), 28);
  EXPECT_EQ(m.u8(kLimit), 3);
  EXPECT_EQ(m.u8(kGap), 90);
  EXPECT_EQ(m.u8(kLatch), 0);
  EXPECT_EQ(m.u8(kUnderWay), 0);
  EXPECT_EQ(m.s32(kLastWindUp), 940);
  EXPECT_EQ(m.u8(kEvent), 7);
  for (U g = 0; g < 6; ++g) EXPECT_EQ(m.u8(kBursts + g), 0);
}

TEST_F(Spitters, OneShotBurstsTheWholeGroupAndOnlyTheShotOneScores) {
  struct Case {
    U shot;          // the member shot
    U by;            // its shot bits
    int counted;     // counted members in its group
    int bothSeats;   // one more draw when both seats shot it
  };
  const Case cases[] = {{7, kShotBy0, 1, 0}, {8, kShotBy1, 1, 0}, {27 - 2, kShotBy0 | kShotBy1, 1, 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.shot);
    head = host.freshTaskGroup();
    host.calls.clear();
    host.cues.clear();
    m.set16(kCount, 0);
    m.set16(kLive, 0);
    const std::vector<U> members = swarm();
    noWindUps();
    for (I seat : {0, 1}) m.set32(host.seat_record(seat) + 8, 100);
    const U t = members[c.shot];
    const U group = c.shot / 5;
    m.set32(t + 88, m.u32(t + 88) | c.by);
    U seed = m.u32(kRand);
    swarmFrame();
    ASSERT_EQ(order.size(), 27u);
    const auto ranBefore = [&](U member) {
      return std::find(order.begin(), order.end(), members[member]) <
             std::find(order.begin(), order.end(), t);
    };
    int dying = 0;
    for (U j = 0; j < 27; ++j) {
      const bool inGroup = j / 5 == group;
      const bool dead = inGroup && (j == c.shot || !ranBefore(j));
      dying += dead;
      EXPECT_EQ(m.u32(members[j]), dead ? kFall : kFrame) << j;
    }
    EXPECT_EQ(Draws{seed}.to(m.u32(kRand)), 27 + 2 * dying + c.bothSeats)
        << "one a member, two for each fall's speed, one for the shooter of both seats";
    EXPECT_EQ(m.u8(kBursts + group), 1);
    // The rest of the group follows in its next frame.
    seed = m.u32(kRand);
    swarmFrame();
    const int rest = (group == 5 ? 2 : 5) - dying;
    EXPECT_EQ(Draws{seed}.to(m.u32(kRand)), 27 - dying + 2 * rest) << "the falling draw nothing";
    for (U j = 0; j < 27; ++j) EXPECT_EQ(m.u32(members[j]), j / 5 == group ? kFall : kFrame) << j;
    EXPECT_EQ(std::count(host.cues.begin(), host.cues.end(), kShotCue), 1);
    EXPECT_EQ(host.callsOf("prop_spurt_spawn"), 1);
    EXPECT_EQ(score(0) + score(1), 280u) << "only the shot one scores";
    EXPECT_EQ(m.s16(kCount), 6 - c.counted);
    EXPECT_EQ(m.s16(kLive), 6 - c.counted);
    const U dead = members[c.shot];
    EXPECT_EQ(m.u32(dead + 84), 2463u);
    EXPECT_EQ(m.u32(dead + 88) & 0x10000001u, 0x10000000u);
  }
}

TEST_F(Spitters, OnlyTheCountedMemberOfAGroupLeavesTheCounts) {
  m.set16(kCount, 0);
  m.set16(kLive, 0);
  const std::vector<U> members = swarm();
  noWindUps();
  // Group 2: members 10 to 14, of which 11 counts.
  m.set32(members[12] + 88, m.u32(members[12] + 88) | kShotBy0);
  swarmFrame();
  const bool elevenFell = m.u32(members[11]) == kFall;
  EXPECT_EQ(m.s16(kCount), elevenFell ? 5 : 6) << "the uncounted ones change no counter";
  swarmFrame();
  EXPECT_EQ(m.s16(kCount), 5);
  EXPECT_EQ(m.s16(kLive), 5);
  EXPECT_EQ(m.u32(members[11] + 88) & (1u << 20), 1u << 20) << "others fight on";
  EXPECT_EQ(m.u32(members[12] + 88) & (1u << 20), 0u);
}

TEST_F(Spitters, ThePressureRisesEveryThreeHundredPlayFramesUntilTheContinue) {
  const std::vector<U> members = swarm();
  noWindUps();
  std::vector<int> limits, gaps;
  for (I k = 1; k <= 12; ++k) {
    m.set32(kPlayFrames, static_cast<U>(300 * k));
    noWindUps();
    swarmFrame();  // the first member steps, the other 26 find the latch set
    limits.push_back(m.u8(kLimit));
    gaps.push_back(m.u8(kGap));
    m.set32(kPlayFrames, static_cast<U>(300 * k + 1));
    noWindUps();
    swarmFrame();
    EXPECT_EQ(m.u8(kLatch), 0);
  }
  EXPECT_EQ(limits, (std::vector<int>{4, 5, 6, 7, 8, 9, 10, 11, 11, 11, 11, 11}));
  EXPECT_EQ(gaps, (std::vector<int>{80, 70, 60, 50, 40, 30, 20, 10, 0, 0, 0, 0}));
  // The continue count-down eases it.
  m.set16(kSubMode, 4);
  swarmFrame();
  EXPECT_EQ(m.u8(kLimit), 3);
  EXPECT_EQ(m.u8(kGap), 90);
}

// A seed whose draws give group g the pick and then start a member's
// wind-up (or fail to).
U windUpSeed(U group, bool starts = true) {
  for (U seed = 1;; ++seed) {
    Draws d{seed};
    if (d.next() % 6 == group && (d.next() % 6 == 1) == starts) return seed;
  }
}

TEST_F(Spitters, AWindUpOfThirtyFramesEndsInASpitAndTheMemberRetracts) {
  const std::vector<U> members = swarm();
  m.setf32(kCameraFrame, 600.0f);  // well along the camera's path
  m.set32(kPlayFrames, 5000);
  m.set32(kLastWindUp, 5000 - 91);  // past the gap of 90
  const U t = members[16];          // group 3
  m.set32(kRand, windUpSeed(3));
  host.kind142_slug_spitter_frame(t);
  EXPECT_NE(m.u32(t + 88) & 0x80000000u, 0u);
  EXPECT_EQ(m.u32(t + 84), 2465u) << "2464, and on one in the same frame";
  EXPECT_EQ(m.u8(kUnderWay), 1);
  EXPECT_EQ(m.s32(kLastWindUp), 5000);
  int frames = 1;
  while (host.made(kSpit).empty() && frames < 100) {
    host.kind142_slug_spitter_frame(t);
    ++frames;
  }
  EXPECT_EQ(frames, 30);
  EXPECT_EQ(std::count(host.cues.begin(), host.cues.end(), kSpitCue), 1);
  EXPECT_NE(m.u32(t + 88) & 0x40000000u, 0u) << "retracting";
  for (int f = 0; f < 40 && (m.u32(t + 88) & 0x40000000u) != 0; ++f) host.kind142_slug_spitter_frame(t);
  EXPECT_EQ(m.u32(t + 88) & 0xC0000000u, 0u);
  EXPECT_GE(m.u32(t + 84), 2417u);
  EXPECT_LE(m.u32(t + 84), 2462u);
  EXPECT_EQ(host.made(kSpit).size(), 1u);
  EXPECT_EQ(m.u8(kUnderWay), 1) << "until the spit ends";
  // Within the gap no member tries: one draw a frame.
  const auto draws = [&](U member, U seed) {
    m.set32(kRand, seed);
    host.kind142_slug_spitter_frame(member);
    return Draws{seed}.to(m.u32(kRand));
  };
  EXPECT_EQ(draws(t, windUpSeed(3)), 1);
  EXPECT_EQ(m.u32(t + 88) & 0x80000000u, 0u);
  // Past it, a try of the picked group draws once more, and may fail; the
  // others do not try.
  m.set32(kPlayFrames, 5000 + 91);
  EXPECT_EQ(draws(t, windUpSeed(3, false)), 2);
  EXPECT_EQ(draws(t, windUpSeed(2)), 1);
  EXPECT_EQ(m.u32(t + 88) & 0x80000000u, 0u);
  EXPECT_EQ(m.u8(kUnderWay), 1);
  // With the gap at 0 a wind-up may follow in the very next frame, up to
  // the limit of three spits under way.
  m.set8(kGap, 0);
  for (U k = 0; k < 3; ++k) {
    m.set32(kPlayFrames, 6001 + k);  // not a step frame
    m.set32(kLastWindUp, k == 0 ? 6000 : m.u32(kLastWindUp));
    const U member = members[17 + k];
    draws(member, windUpSeed(3));
    EXPECT_EQ(m.u32(member + 88) & 0x80000000u, k < 2 ? 0x80000000u : 0u) << k;
  }
  EXPECT_EQ(m.u8(kUnderWay), 3);
  // The first spit flies on to the camera, hurts a seat and ends.
  const U s = host.made(kSpit).front();
  int flown = 0;
  while (frame(s) && flown < 500) ++flown;
  EXPECT_GT(flown, 100);
  EXPECT_EQ(host.hits.size(), 1u);
  EXPECT_EQ(m.u8(kUnderWay), 2);
}

// ---- The spit.

struct Spit : Spitters {
  std::vector<U> members;
  void SetUp() override {
    Spitters::SetUp();
    members = swarm();
    m.set8(kUnderWay, 1);
    // The camera well along its path: a float whose bits are far above 940.
    m.setf32(kCameraFrame, 500.0f);
  }
  // A spit of a member with the side of the seed's draw.
  U spit(U member, U seed) {
    m.set32(kRand, seed);
    host.kind142_spit_spawn(members[member]);
    return host.made(kSpit).back();
  }
  // Frames of the spit until it ends (at most limit).
  int flight(U s, int limit = 1000) {
    int n = 1;
    while (frame(s) && n < limit) ++n;
    return n;
  }
};

TEST_F(Spit, ItIsAimedAtTheCameraByItsGroup) {
  struct Case {
    U member;
    F dx;  // to the member's x
    F dy;
    bool flat;  // group 5: no lift, its own gravity
  };
  const Case cases[] = {{1, -2, 0, false}, {16, 2, 0, false}, {21, 2, 0, false}, {25, -1, -2.6f, true}};
  for (const Case& c : cases)
    for (U seed : {1u, 2u}) {
      SCOPED_TRACE(testing::Message() << c.member << " " << seed);
      Draws d{seed};
      const U side = d.next() % 2;
      const U s = spit(c.member, seed);
      EXPECT_EQ(Draws{seed}.to(m.u32(kRand)), 1) << "one draw: the side";
      const double x = -300.0 + c.member, y = 50.0 + c.member, z = 120.0 + c.member;
      const double vx = (0 - x) / 120 - 0.015 + side * 0.03, vy = (20 - y) / 120, vz = (0 - z) / 120;
      const double q = std::abs(vx + vy + vz);
      EXPECT_EQ(m.u8(s + 744), side);
      EXPECT_FLOAT_EQ(m.f32(s + 32), static_cast<F>(x + c.dx));
      EXPECT_FLOAT_EQ(m.f32(s + 36), static_cast<F>(y + c.dy));
      EXPECT_FLOAT_EQ(m.f32(s + 40), static_cast<F>(z));
      EXPECT_FLOAT_EQ(m.f32(s + 120), static_cast<F>(vx));
      EXPECT_FLOAT_EQ(m.f32(s + 124), c.flat ? 0.0f : static_cast<F>(vy + q / 6));
      EXPECT_FLOAT_EQ(m.f32(s + 128), static_cast<F>(vz));
      EXPECT_FLOAT_EQ(m.f32(s + 136), static_cast<F>(q / (c.flat ? -300 : -315)));
      EXPECT_EQ(m.u32(s + 88), 0x401u);
      EXPECT_EQ(m.u32(s + 84), 2494u);
      EXPECT_EQ(m.f32(s + 144), 2.2f);
      EXPECT_EQ(m.f32(s + 148), 2.5f);
      EXPECT_EQ(m.u32(s + 780), 0u);
      for (U k = 0; k < 3; ++k) EXPECT_EQ(m.u32(s + 44 + 4 * k), m.u32(members[c.member] + 44 + 4 * k));
    }
}

TEST_F(Spit, ItHurtsItsSideOrTheLoneSeatWhenItPassesTheCamera) {
  struct Case {
    I players;
    bool sameEvent;
    const char* hit;
  };
  const Case cases[] = {{2, true, "side"}, {1, true, "3 4"}, {2, false, ""}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.players << " " << c.sameEvent);
    host.hits.clear();
    host.models.clear();
    m.set16(kPresent, static_cast<std::uint16_t>(c.players));
    m.set8(kEventIndex, c.sameEvent ? m.u8(kEvent) : static_cast<std::uint8_t>(m.u8(kEvent) + 1));
    m.set8(kUnderWay, 1);
    const U s = spit(16, 1);
    const std::string side = std::to_string(m.u8(s + 744)) + " 4";
    const int frames = flight(s);
    EXPECT_EQ(m.u8(kUnderWay), 0) << "its end lowers the spits under way";
    EXPECT_EQ(m.u32(s + 88) & 0x10000001u, 0u);
    if (*c.hit == 0) {
      EXPECT_TRUE(host.hits.empty()) << "a spit of an earlier event hurts nobody";
      EXPECT_GT(frames, 130) << "it flies on to the floor";
      continue;
    }
    EXPECT_EQ(host.hits, std::vector<std::string>{std::string(c.hit) == "side" ? side : c.hit});
    // From z = 136 at -136 / 120 a frame it is past z = -2 in its 123rd
    // frame, where it hurts and ends undrawn.
    EXPECT_EQ(frames, 123);
    ASSERT_EQ(host.models.size(), 122u);
    for (U k = 0; k < 122; ++k) EXPECT_EQ(host.models[k].model, 2494 + (k + 1) / 4 % 30) << k;
  }
}

TEST_F(Spit, AShotSpitTumblesBackBlinkingAndStillHurtsInItsReachFrame) {
  const U s = spit(16, 1);
  m.set32(s + 88, m.u32(s + 88) | kShotBy1);
  host.models.clear();
  ASSERT_TRUE(frame(s));
  EXPECT_NE(m.u32(s + 88) & (1u << 28), 0u);
  EXPECT_EQ(m.u32(s + 88) & 6u, 0u) << "the frame's shot bits are spent";
  EXPECT_EQ(m.f32(s + 136), -0.05f);
  EXPECT_EQ(m.f32(s + 128), 1.0f);
  EXPECT_EQ(m.s32(s + 44), -1024);
  EXPECT_TRUE(host.models.empty()) << "not drawn on an even count";
  ASSERT_TRUE(frame(s));
  EXPECT_EQ(host.models.size(), 1u);
  EXPECT_EQ(m.s32(s + 44), -2048);
  // Shot again in the frame it reaches the camera, it still hurts.
  m.setf32(s + 40, -2.5f);
  m.set32(s + 88, m.u32(s + 88) | kShotBy0);
  EXPECT_FALSE(frame(s));
  EXPECT_EQ(host.hits.size(), 1u);
  EXPECT_EQ(m.u8(kUnderWay), 0);
}

TEST_F(Spit, ItFliesUpToTheCamerasFrame940AndPastItEndsStillCountedUnderWay) {
  struct Case {
    F pathTime;
    bool flies;
  };
  const Case cases[] = {{0.0f, true}, {500.0f, true}, {940.0f, true}, {940.25f, false}, {1200.0f, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.pathTime);
    host.hits.clear();
    m.set8(kUnderWay, 1);
    m.setf32(kCameraFrame, c.pathTime);
    const U s = spit(16, 1);
    const F z = m.f32(s + 40);
    const int frames = flight(s);
    EXPECT_EQ(m.u32(s + 88) & 0x10000001u, 0u);
    if (c.flies) {
      EXPECT_EQ(frames, 123) << "it flies on to the camera";
      EXPECT_EQ(host.hits.size(), 1u);
      EXPECT_EQ(m.u8(kUnderWay), 0);
      continue;
    }
    EXPECT_EQ(frames, 1) << "it ends in its first frame";
    EXPECT_EQ(m.f32(s + 40), z) << "unmoved";
    EXPECT_TRUE(host.hits.empty());
    EXPECT_EQ(m.u8(kUnderWay), 1) << "still counted under way";
  }
  // The next swarm starts its count afresh.
  swarm();
  EXPECT_EQ(m.u8(kUnderWay), 0);
}

// ---- The fall.

TEST_F(Spitters, TheDeadFallTumblingByTheirSideBlinkFromEightyAndEndAt120) {
  for (U member : {2u, 17u}) {
    SCOPED_TRACE(member);
    host.models.clear();
    const std::vector<U> members = swarm();
    noWindUps();
    const U t = members[member];
    m.set32(t + 88, m.u32(t + 88) | kShotBy0);
    m.set32(kRand, 1);
    host.kind142_slug_spitter_frame(t);
    ASSERT_EQ(m.u32(t), kFall);
    Draws d{1};
    d.next();
    const U rx = d.next() % 11;
    EXPECT_FLOAT_EQ(m.f32(t + 120), (-340.0f - (-300.0f + static_cast<F>(member))) / static_cast<F>(rx + 20));
    host.models.clear();
    const F x0 = m.f32(t + 32), vx = m.f32(t + 120);
    const F y = m.f32(t + 36), vy = m.f32(t + 124);
    ASSERT_TRUE(frame(t));
    EXPECT_EQ(m.f32(t + 36), y + vy) << "the old speed moves it";
    EXPECT_EQ(m.f32(t + 124), vy - 0.06f);
    EXPECT_EQ(m.f32(t + 32), x0 + vx);
    EXPECT_EQ(m.u32(t + 52), 0xC000u + (member < 15 ? 1024u : 0u - 1024u));
    int frames = 1;
    while (frame(t) && frames < 200) ++frames;
    EXPECT_EQ(frames + 1, 121) << "120 frames, the 121st ends it";
    EXPECT_EQ(host.models.size(), 79u + 20u) << "every frame to 79, then odd counts";
    EXPECT_EQ(m.u32(t + 52), 0u) << "still on the floor";
    EXPECT_LE(m.f32(t + 36), 2.0f);
  }
}

// The drop-off's speed in y: (r mod 11) * 0.01 - 0.3 in PC and boss mode,
// (r mod 11) / 100 - 0.3 on the arcade. For r mod 11 = 5 the product and
// the quotient differ in their last bit (0x3D4CCCCC, 0x3D4CCCCD), yet both
// round to the same single after the subtraction: the stored speeds agree
// for every remainder (values from IEEE single arithmetic in Python).
TEST_F(Spitters, TheDropSpeedIsTheSameThroughTheProductAndTheQuotient) {
  const U want[11] = {0xbe99999a, 0xbe947ae2, 0xbe8f5c29, 0xbe8a3d71, 0xbe851eb9, 0xbe800000,
                      0xbe75c290, 0xbe6b8520, 0xbe6147af, 0xbe570a3e, 0xbe4cccce};
  for (U r = 0; r < 11; ++r)
    for (int mode = 0; mode < 3; ++mode) {
      SCOPED_TRACE(testing::Message() << r << " " << mode);
      host.pcMode = mode == 1;
      host.bossMode = mode == 2;
      head = host.freshTaskGroup();
      const std::vector<U> members = swarm();
      noWindUps();
      const U t = members[0];
      U seed = 1;
      while (true) {
        Draws d{seed};
        d.next();
        d.next();
        if (d.next() % 11 == r) break;
        ++seed;
      }
      m.set32(kRand, seed);
      m.set32(t + 88, m.u32(t + 88) | kShotBy0);
      host.kind142_slug_spitter_frame(t);
      EXPECT_EQ(m.u32(t + 124), want[r]);
    }
}

}  // namespace
