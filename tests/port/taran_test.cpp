// The taran creature: the start of each pattern by set-up, the block flag of
// set 5, the shared floor, the path to its end or to the leap and the hit,
// the heading, the shot with its score and the co-op shooter, and the fall
// off after a shot or a leave.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "tests/support/creature_host.h"

namespace {

using U = std::uint32_t;
using I = std::int32_t;
using F = float;

// Spawns creatures in simulated memory, steps them a frame at a time and checks their fields, the
// hits, the scores and the host's calls. taran() runs the spawn routine, which either ends the
// task or leaves it on kFrame; a shot or a leave later moves the task on to kFallOff, which runs
// until it is removed. Tests steer a creature between frames by writing its timer at +80 or its
// shot bits at +88. The counts, the block flag and the floor are shared by all creatures, so what
// one spawn does to them is seen by the next.
constexpr U kSpawn = 0x638D0, kFrame = 0x63AC0, kFallOff = 0x64650, kPaths = 0xC5770;
constexpr U kCount = 0x51FB30, kLive = 0x520792, kFloor = 0x51EA40, kArea = 0x51F9D0, kEye = 0x51EAB0;
constexpr U kPresent = 0x51F4A4, kBlock = 0x54345C, kTaranFloor = 0x543460;

struct Taran : vesk::test::CreatureTest<vesk::test::PropCreatureHost> {
  void SetUp() override {
    m.set16(kPresent, 2);
    m.setf32(kFloor, 5.0f);
    m.setf32(kEye, 500.0f);
    m.setf32(kEye + 4, 20.0f);
    m.setf32(kEye + 8, 0.0f);
    host.define(kFrame, "alive", [this](U t) { host.kind153_taran_frame(t); });
    host.define(kFallOff, "fall off", [this](U t) { host.kind153_taran_fall_off(t); });
  }
  // A taran of a set-up spawned at (x, y, z); 0 when the spawn ended it.
  U taran(I setup, F x = 600.0f, F y = 0.0f, F z = 0.0f) {
    const U t = host.task_create(kSpawn, 968);
    host.task_clear_work(t);
    m.set32(t + 88, 1);
    m.set16(t + 100, static_cast<std::uint16_t>(setup));
    m.set16(t + 204, 9);
    m.setf32(t + 32, x);
    m.setf32(t + 36, y);
    m.setf32(t + 40, z);
    m.set32(vesk::port::A::kCurrentTask, t);
    return run([&] { host.kind153_taran(t); }) ? t : 0;
  }
  // The count starts at 1 so that the frame that ends the task is included: a task removed in its
  // first frame gives 1.
  int framesToEnd(U t, int limit = 2000) {
    int n = 1;
    while (frame(t) && n < limit) ++n;
    return n;
  }
  // Path rows 0 and 1: control point i at (x0 + dx i, 0, 10 i).
  void path(F x0, F dx) {
    // A row takes 72 bytes, nine points of two floats (x, then z). Both rows get the same points:
    // path(560, -4) runs from (560, 0) to (528, 80) in each.
    for (U row = 0; row < 2; ++row)
      for (U i = 0; i < 9; ++i) {
        m.setf32(kPaths + 72 * row + 8 * i, x0 + dx * static_cast<F>(i));
        m.setf32(kPaths + 72 * row + 8 * i + 4, 10.0f * static_cast<F>(i));
      }
  }
  // Frames while the task runs routine (at most limit).
  int framesWhile(U t, U routine, int limit = 1000) {
    // The routine is checked before each frame, so the frame that changes it is counted and no
    // frame of the next routine runs. Unlike in framesToEnd, a frame that ends the task is not
    // counted.
    int n = 0;
    while (m.u32(t) == routine && n < limit && frame(t)) ++n;
    return n;
  }
};

TEST_F(Taran, EachSetUpStartsItsPattern) {
  struct Case {
    I setup;
    std::int16_t state;
    I timer;
    std::uint8_t side;
    F vy;
    std::int16_t drawFlags;
    bool place;
  };
  // Only sets 2 and 6 do not take a place. Set 0 starts in state 1 with no wait, and set 6 in
  // state 3 with a downward speed; the others start in state 0 with a timer to run down.
  const Case cases[] = {{0, 1, 0, 0, 0, 2, true},      {1, 0, 40, 1, 0, 2, true},     {2, 0, 30, 2, 0, 2, false},
                        {3, 0, 25, 0, 0, 2, true},     {4, 0, 50, 1, 0, 2, true},     {5, 0, 75, 0, 0, 2, true},
                        {6, 3, 100, 6, -0.9f, 0, false}, {7, 0, 40, 0, 0, 2, true},   {8, 0, 40, 1, 0, 2, true},
                        {9, 0, 40, 0, 0, 2, true},     {10, 0, 40, 1, 0, 2, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.setup);
    host.calls.clear();
    // Both counts go back to zero for each case, because the creatures of earlier cases are never
    // removed and would still be counted.
    m.set16(kCount, 0);
    m.set16(kLive, 0);
    const U t = taran(c.setup);
    ASSERT_NE(t, 0u);
    EXPECT_EQ(m.u32(t), kFrame);
    EXPECT_EQ(m.s16(t + 92), c.state);
    EXPECT_EQ(m.s32(t + 80), c.timer);
    EXPECT_EQ(m.u8(t + 744), c.side);
    EXPECT_EQ(m.f32(t + 124), c.vy);
    EXPECT_EQ(m.s16(t + 108), c.drawFlags);
    EXPECT_EQ(m.u8(t + 965) & 0x08, 0x08);
    EXPECT_EQ(m.s16(kCount), 1);
    EXPECT_EQ(m.s16(kLive), 1);
    EXPECT_EQ(host.callsOf("take place"), c.place ? 1 : 0);
    EXPECT_EQ(host.callsOf("body_init 9 454"), 1);
    // The floor of every taran is that of the last spawn, lower for sets 7 to 10.
    EXPECT_EQ(m.f32(kTaranFloor), c.setup >= 7 ? -154.1f : 5.0f);
  }
}

TEST_F(Taran, ABlockedSetFiveSpawnLeavesNoTrace) {
  m.set8(kBlock, 1);
  m.set16(kCount, 0);
  m.set16(kLive, 0);
  EXPECT_EQ(taran(5), 0u);
  // The count is still zero and no call was made, so the flag has to be looked at before the spawn
  // counts itself or builds a body.
  EXPECT_EQ(m.s16(kCount), 0);
  EXPECT_TRUE(host.calls.empty()) << "no body";
  EXPECT_NE(taran(4), 0u) << "only set 5 is held back";
  EXPECT_NE(taran(0), 0u);
  EXPECT_EQ(m.u8(kBlock), 0) << "a set-0 spawn clears the flag";
  // A set-2 taran shot sets it again.
  const U t = taran(2);
  // The bit is or-ed in so that the other bits of +88, such as bit 0 set at the spawn, stay as
  // they are.
  m.set32(t + 88, m.u32(t + 88) | 2);
  ASSERT_TRUE(frame(t));
  EXPECT_EQ(m.u8(kBlock), 1);
  EXPECT_EQ(taran(5), 0u);
}

TEST_F(Taran, APathThatEndsBeyondTheLineLeavesWithoutAHit) {
  // The points go from x 600 to 608 and so stay above 548, the x below which the next test finds
  // the leap.
  path(600.0f, 1.0f);
  const U t = taran(0);
  framesWhile(t, kFrame);
  EXPECT_EQ(m.s32(t + 748), 8);
  EXPECT_EQ(m.f32(t + 32), 400.0f) << "the removal mark";
  EXPECT_TRUE(host.hits.empty());
  EXPECT_NE(m.u32(t + 88) & (1u << 28), 0u);
  EXPECT_EQ(m.u32(t + 88) & 1, 0u);
  EXPECT_FALSE(frame(t)) << "removed in its first fall-off frame";
}

TEST_F(Taran, BelowTheLineItLeapsAndHitsItsSeat) {
  // Point 3 lies at x 548 (560 - 3 * 4) and the last at 528, so the path crosses the line before
  // it ends.
  path(560.0f, -4.0f);
  for (std::int16_t players : {2, 1}) {
    SCOPED_TRACE(players);
    host.hits.clear();
    m.set16(kPresent, static_cast<std::uint16_t>(players));
    // This seat counts only with one player present, where the hit goes to 3. With two present it
    // goes to 1, the side that set 1 starts with.
    m.set8(0x51F700, 3);
    const U t = taran(1);
    // Drops the 40-frame wait of set 1.
    m.set32(t + 80, 0);
    for (int n = 0; m.s16(t + 92) != 2 && n < 1000; ++n) ASSERT_TRUE(frame(t));
    ASSERT_EQ(m.s16(t + 92), 2);
    EXPECT_LT(m.f32(t + 32), 548.0f);
    framesWhile(t, kFrame);
    EXPECT_EQ(host.hits, std::vector<std::string>{players == 2 ? "1 1" : "3 1"});
    EXPECT_EQ(m.f32(t + 32), 400.0f);
  }
}

TEST_F(Taran, TheHeadingKeepsInASegmentsFirstFrame) {
  path(600.0f, 1.0f);
  const U t = taran(0);
  m.set32(t + 48, 0x1234);
  int kept = 0;
  for (int n = 0; n < 120; ++n) {
    // The heading is read before the frame, which may overwrite it; whether this was a segment's
    // first frame shows only afterwards, in +780.
    const U before = m.u32(t + 48);
    ASSERT_TRUE(frame(t));
    if (m.f32(t + 780) == 0.02f) {
      EXPECT_EQ(m.u32(t + 48), before) << n;
      ++kept;
    } else {
      EXPECT_EQ(m.u32(t + 48),
                host.vec_heading(m.f32(t + 32) - m.f32(t + 828), 0.0f, m.f32(t + 40) - m.f32(t + 832)))
          << n;
    }
  }
  EXPECT_EQ(kept, 3) << "the first frame of the first three segments";
}

TEST_F(Taran, AShotPaysItsShooterAndCoOpNamesTheThirdOrFourthSeat) {
  struct Case {
    U shot;       // +88 bits 1 and 2
    I coop;       // 4-seat co-op
    U coopBits;   // the object's entry in the co-op shooter table
    I seat;       // who is paid
  };
  // In co-op the entry's bits choose within a pair of seats, and the lower seat wins when both are
  // named: for shot 2, bits 4 pay seat 2 but 5 (4 + 1) pay seat 0; for shot 4, bits 8 pay seat 3
  // but 10 (8 + 2) pay seat 1.
  const Case cases[] = {{2, 0, 0, 0}, {4, 0, 0, 1}, {2, 1, 4, 2}, {2, 1, 5, 0}, {4, 1, 8, 3}, {4, 1, 10, 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.shot << " " << c.coop << " " << c.coopBits);
    host.coop4 = c.coop;
    for (I s = 0; s < 4; ++s) m.set32(host.seat_record(s) + 8, static_cast<U>(-50));
    const U t = taran(3);
    m.set32(0x50C008, 1);
    // The entry is matched by the creature's address, so it is written anew after each spawn.
    m.set32(0x50C500, t);
    m.set32(0x50C504, c.coopBits);
    m.set32(t + 88, m.u32(t + 88) | c.shot);
    ASSERT_TRUE(frame(t));
    for (I s = 0; s < 4; ++s) EXPECT_EQ(m.s32(host.seat_record(s) + 8), s == c.seat ? 30 : -50) << s;
    EXPECT_EQ(m.u32(t), kFallOff);
  }
  host.coop4 = 0;
  // A shot pays 80, as -50 became 30 above. From -100 that would leave -20, but the score comes
  // out as 0.
  m.set32(host.seat_record(0) + 8, static_cast<U>(-100));
  const U t = taran(3);
  m.set32(t + 88, m.u32(t + 88) | 2);
  ASSERT_TRUE(frame(t));
  EXPECT_EQ(m.s32(host.seat_record(0) + 8), 0);
  // Six cases and the shot just above make seven, one cue and one motion change for each.
  EXPECT_EQ(std::count(host.cues.begin(), host.cues.end(), 0xA01341u), 7);
  EXPECT_EQ(host.callsOf("set_motion_blend 455 0 8"), 7);
}

TEST_F(Taran, ALeaverGoesAtOnceUnlessItsFallMovesItOffTheMark) {
  struct Case {
    std::uint8_t area;
    int frames;
  };
  // Set 3 hops down onto its hit height and leaves; in sub-list 0 its fall
  // step moves x, so it falls its 200 frames.
  for (const Case& c : {Case{1, 1}, Case{0, 200}}) {
    SCOPED_TRACE(int{c.area});
    host.hits.clear();
    m.set8(kArea, c.area);
    // The start is 0.01 above 22 in sub-list 0 and above 46 in sub-list 1, so the hop comes down
    // onto the hit height almost at once.
    const U t = taran(3, 600.0f, 5.0f + 17.0f + 24.0f * c.area + 0.01f);
    m.set32(t + 80, 0);
    framesWhile(t, kFrame, 100);
    EXPECT_EQ(host.hits, std::vector<std::string>{"0 1"});
    EXPECT_EQ(m.f32(t + 32), 400.0f);
    // Removal needs x to be still at 400 in the fall-off: in sub-list 1 it is, and the first frame
    // ends the task.
    EXPECT_EQ(framesToEnd(t), c.frames);
  }
}

TEST_F(Taran, AShotOneFallsTwoHundredFramesBlinkingFrom159) {
  const U t = taran(1, 600.0f, 50.0f);
  m.set32(t + 88, m.u32(t + 88) | 4);
  ASSERT_TRUE(frame(t));
  const int before = host.callsOf("object_draw");
  std::vector<int> drawn;
  int n = 0;
  while (n < 300) {
    const int d = host.callsOf("object_draw");
    if (!frame(t)) {
      // The ending frame is recorded too; without it the list would hold 199 entries, not 200.
      drawn.push_back(host.callsOf("object_draw") - d);
      break;
    }
    drawn.push_back(host.callsOf("object_draw") - d);
    ++n;
  }
  ASSERT_EQ(drawn.size(), 200u);
  // Frames 159, 161 and so on to 199 are not drawn, 21 in all, so the very last frame is a blank
  // one.
  for (std::size_t k = 0; k < drawn.size(); ++k) EXPECT_EQ(drawn[k], k >= 159 && k % 2 == 1 ? 0 : 1) << k;
  EXPECT_GT(host.callsOf("object_draw"), before);
  EXPECT_LT(m.f32(t + 36), 5.0f - 0.01f) << "fallen below the floor, where it lies";
  EXPECT_EQ(m.u32(t + 44), 0u);
}

}  // namespace
