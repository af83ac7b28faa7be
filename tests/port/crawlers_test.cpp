// The crawling creatures: the group's waves, the members' wake, the leap
// spots and the regroup, the turn times, the kill with its counts, and the
// single and attacking crawlers, run frame by frame on synthetic rows.
#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "tests/support/game_host.h"

namespace {

using vesk::test::Board;
using vesk::test::TestHost;
using U = std::uint32_t;
using I = std::int32_t;
using F = float;
using G = vesk::port::Game<vesk::port::A>;

// The group's block: the stage flag's number at +0, the wave sizes as bytes from +20, then member
// rows of 52 bytes from +24.
constexpr U kParams = 0x580000;
// kArea is four floats in the order x max, x min, z max, z min. kSpots has one bit for each of the
// eight leap spots, and kLunger holds the task address of the crawler that owns the lunge.
constexpr U kArea = 0x543470, kReleased = 0x543480, kSpots = 0x543484, kLunger = 0x543488;
// Two counts that part at a kill: kLive falls when the body starts to blink, kEnemies only when it
// is removed.
constexpr U kEnemies = 0x51FB30, kLive = 0x520792, kFlags = 0x51E940, kCameraMode = 0x51F628;
constexpr U kFrameParity = 0x51F420;

// The routines a crawler stores in +0, by address.
const std::map<U, void (G::*)(U)> kRoutines = {
    {0x64BB0, &G::kind34_molb_group},        {0x64C30, &G::kind34_molb_group_idle},
    {0x64C40, &G::kind033_murrer_reset},     {0x64E10, &G::kind34_molb_member},
    {0x64F00, &G::kind34_molb_member_wait},  {0x64FC0, &G::kind34_molb_member_wake},
    {0x65010, &G::kind34_molb_member_delay}, {0x65230, &G::kind35_molb_follow_path},
    {0x65330, &G::kind35_molb_lunge_wait},   {0x65410, &G::kind35_molb_leap},
    {0x65490, &G::kind35_molb_leap_hold},    {0x656A0, &G::kind35_molb_drop},
    {0x65740, &G::kind35_molb_menace},       {0x657D0, &G::kind35_molb_regroup_turn},
    {0x65860, &G::kind35_molb_regroup_crawl_wait}, {0x658E0, &G::kind35_molb_face_turn},
    {0x65A70, &G::kind35_molb_fall},         {0x65AD0, &G::kind35_molb_dead_wait},
    {0x65B60, &G::kind35_molb_remove},       {0x65D10, &G::kind35_molb_murrer},
    {0x65E10, &G::kind35_molb_wait_stop},    {0x65F10, &G::kind35_molb_delay},
    {0x66000, &G::kind36_molb_murrer_attack}, {0x66150, &G::kind39_molb_murrer_jump},
    {0x66240, &G::kind39_jump_wait},         {0x66290, &G::kind39_crawl_floor},
    {0x66310, &G::kind39_jump},              {0x664A0, &G::kind39_molb_dying},
};

// The calls go into one list in the order they come, so a test can check the order of score, sound
// and drawing as well as their number.
struct CrawlerHost : TestHost {
  using TestHost::TestHost;
  std::vector<std::string> calls;
  std::vector<std::pair<F, F>> probes;  // x and z of each floor probe
  I combat = 1;
  // The ground is at 2.0 and the probed floor at 1.0, so a crawler's height tells which of the two
  // it was placed by.
  F ground_height(U) override { return 2.0f; }
  // Every probe finds a floor. Its height goes to the y of the hit point, and the point asked for
  // is kept for the drop test.
  I floor_probe(U point, U hit, U, U) override {
    probes.emplace_back(mem.f32(point), mem.f32(point + 8));
    mem.setf32(hit + 4, 1.0f);
    return 1;
  }
  I combat_active() override { return combat; }
  I kill_score_shooter(U, I points) override { return calls.push_back("score " + std::to_string(points)), 0; }
  void sound_cue(U cue) override { calls.push_back("cue " + std::to_string(cue)); }
  I projectile_hit_player(U, I, I) override { return calls.push_back("hit player"), 0; }
  void object_draw(U) override { calls.push_back("draw"); }
  I depth_list_add(U) override { return calls.push_back("depth"), 0; }
};

struct Crawlers : ::testing::Test {
  Board board;
  CrawlerHost host{board};
  vesk::port::Mem& m = board.mem;
  U head = 0;

  void SetUp() override {
    head = host.freshTaskGroup();
    // The body's origin, 0.5. Crawlers stand this far above the floor: 2.5 on the ground height
    // and 1.5 on a probed floor.
    m.setf32(0x14B780 + 4 * 6, 0.5f);
    // Mode 2 is a camera at rest. A test that wants the crawler to wait sets mode 1.
    m.set32(kCameraMode, 2);
  }
  // A member row at row i of the group's parameters: a wake delay, the path.
  void memberRow(U i, std::int16_t delay) {
    // Rows follow the 24-byte header, so row 1 starts at +76. A row that is never written has a
    // delay of 0 and so ends the list.
    const U row = kParams + 24 + 52 * i;
    m.setf32(row, static_cast<F>(i));
    m.set16(row + 26, static_cast<std::uint16_t>(delay));
    m.setf32(row + 28, 1.0f);
    m.setf32(row + 40, 2.0f);
  }
  void area(F xMax, F xMin, F zMax, F zMin) {
    m.setf32(kArea, xMax);
    m.setf32(kArea + 4, xMin);
    m.setf32(kArea + 8, zMax);
    m.setf32(kArea + 12, zMin);
  }
  // A task of the group running the routine, as the spawn operation leaves it.
  U spawn(U routine, U params = kParams) {
    // This word names the running task. It must point at the group's head here, so that the new
    // task joins the list that members() walks.
    m.set32(0x5122A8, head);
    const U t = host.task_create(routine, 968);
    m.set32(t + 860, params);
    return t;
  }
  // One frame of a task, by the routine in its +0; false once it has ended.
  bool frame(U t) {
    // The routine is read again each frame, because a crawler changes its state by storing another
    // address in +0.
    const U r = m.u32(t);
    const auto it = kRoutines.find(r);
    if (it == kRoutines.end()) {
      // A state missing from the table fails the test and returns false, which also ends the loops
      // that run a task to its end.
      ADD_FAILURE() << std::hex << "no routine 0x" << r;
      return false;
    }
    m.set32(0x5122A8, t);
    try {
      (host.*it->second)(t);
    } catch (const TestHost::Unwind&) {
      return false;
    }
    return true;
  }
  // The member tasks that a group made, in task order.
  std::vector<U> members(U group) {
    // The list is a ring through +16 that comes back to the head. Word +24 names the task that
    // made each one, so other groups' members are passed over.
    std::vector<U> out;
    for (U t = m.u32(head + 16); t != head; t = m.u32(t + 16))
      if (t != group && m.u32(t + 24) == group) out.push_back(t);
    return out;
  }
  // Gives the number of the frame, from 1, after which the condition holds, -n if the task ended
  // in frame n, and 0 if the limit ran out. The condition is not tested before the first frame.
  int frames(U t, int most, const std::function<bool()>& until) {
    for (int n = 1; n <= most; ++n) {
      if (!frame(t)) return -n;
      if (until()) return n;
    }
    return 0;
  }
};

TEST_F(Crawlers, TheFirstRowWhoseDelayIsZeroEndsTheMembers) {
  for (U rows : {1u, 3u}) {
    SCOPED_TRACE(rows);
    // A new head for each round keeps the last round's tasks out of the ring.
    head = host.freshTaskGroup();
    // With three rows the delays are 5, 5, 5, 0: the fourth row makes no member.
    for (U i = 0; i < 4; ++i) memberRow(i, i < rows ? 5 : 0);
    const U g = spawn(0x64BB0);
    frame(g);
    EXPECT_EQ(members(g).size(), rows);
    EXPECT_EQ(m.u32(g), 0x64C30u);
  }
  // The first row makes a member even with a delay of 0.
  head = host.freshTaskGroup();
  for (U i = 0; i < 2; ++i) memberRow(i, 0);
  const U g = spawn(0x64BB0);
  frame(g);
  EXPECT_EQ(members(g).size(), 1u);
}

TEST_F(Crawlers, MembersAreReleasedInWavesByTheLiveCount) {
  for (U i = 0; i < 4; ++i) memberRow(i, 100);
  m.set32(kParams, 7);  // stage flag 7
  // The first byte lets two members out; 0xFF sets no limit.
  for (U i = 0; i < 4; ++i) m.set8(kParams + 20 + i, 0xFF);
  m.set8(kParams + 20, 2);
  const U g = spawn(0x64BB0);
  frame(g);
  const auto ms = members(g);
  ASSERT_EQ(ms.size(), 4u);
  // Word +808 is 1 in a member that its group has let go.
  const auto released = [&] {
    int n = 0;
    for (U t : ms) n += m.u32(t + 808) == 1;
    return n;
  };
  for (U t : ms) frame(t);
  EXPECT_EQ(released(), 0) << "the stage flag is still 0";
  m.set8(kFlags + 7, 1);
  // More frames than the release needs, to show that the other two members are held back after the
  // first wave too.
  for (int f = 0; f < 3; ++f)
    for (U t : ms) frame(t);
  EXPECT_EQ(released(), 2);
  EXPECT_EQ(m.s32(kReleased), 2);
  EXPECT_EQ(m.s16(kLive), 2);
  EXPECT_EQ(m.s16(kEnemies), 2);
  EXPECT_EQ(m.u32(g + 796), 1u) << "waiting for the field to clear";
  // Clearing the live count alone opens the next wave. kEnemies is still 2 here, so bodies not yet
  // removed do not hold it up.
  m.set16(kLive, 0);
  for (int f = 0; f < 2; ++f)
    for (U t : ms) frame(t);
  EXPECT_EQ(released(), 4) << "phase 2 has no limit";
  EXPECT_EQ(m.u32(g + 796), 2u);
}

TEST_F(Crawlers, AMemberWhoseFlagStaysClearIsDrawnButNeverCounted) {
  memberRow(0, 1);
  m.set32(kParams, 9);
  const U g = spawn(0x64BB0);
  frame(g);
  const U t = members(g).at(0);
  for (int f = 0; f < 5; ++f) frame(t);
  EXPECT_EQ(m.u32(t), 0x64F00u);
  EXPECT_EQ(m.s16(t + 92), 6);
  EXPECT_EQ(m.u32(t + 88) & 1, 0u);
  EXPECT_EQ(m.s16(kEnemies), 0);
  EXPECT_EQ(std::count(host.calls.begin(), host.calls.end(), "draw"), 5);
}

TEST_F(Crawlers, AMemberOfAnEndedGroupStaysWaiting) {
  memberRow(0, 1);
  // The parameters name flag 0, which is set, so only the missing group can be what holds the
  // member back.
  m.set8(kFlags, 1);
  const U g = spawn(0x64BB0);
  frame(g);
  const U t = members(g).at(0);
  m.set32(g, 0);  // the group's block is gone
  for (int f = 0; f < 3; ++f) frame(t);
  EXPECT_EQ(m.u32(t), 0x64F00u);
  EXPECT_EQ(m.s32(kReleased), 0);
}

TEST_F(Crawlers, KindThirtyThreeChangesOnlyTheAreaTheSpotsAndTheLunger) {
  m.set32(kReleased, 3);
  m.set32(kSpots, 0x12);
  m.set32(kLunger, 0x560000);
  m.set16(kLive, 3);
  constexpr U kAreaParams = 0x581000;
  // The four values differ, so a swapped pair of bounds would be seen.
  for (U k = 0; k < 4; ++k) m.setf32(kAreaParams + 4 * k, 10.0f + static_cast<F>(k));
  // The routine does its work in one frame and ends its own task, hence the false.
  EXPECT_FALSE(frame(spawn(0x64C40, kAreaParams)));
  EXPECT_EQ(m.s32(kReleased), 3);
  EXPECT_EQ(m.u32(kSpots), 0u);
  EXPECT_EQ(m.u32(kLunger), 0u);
  EXPECT_EQ(m.s16(kLive), 3);
  for (U k = 0; k < 4; ++k) EXPECT_EQ(m.f32(kArea + 4 * k), 10.0f + static_cast<F>(k));
}

TEST_F(Crawlers, LeapSpotsKeepToTheOtherSideOfTheView) {
  for (F x : {0.25f, 0.0f, -3.0f}) {
    // To the right of the view spots 0 and 4 are barred (0x11), otherwise 3 and 7 (0x88). An x of
    // exactly 0 counts as the other side.
    const U forbidden = x > 0 ? 0x11 : 0x88;
    for (U seed = 0; seed < 64; ++seed) {
      // The picks add to the mask, so it is emptied each time; otherwise the single-bit check
      // below would fail.
      m.set32(kSpots, 0);
      // The word is the random generator's state, and the multiplier spreads the 64 small seeds
      // over all 32 bits.
      m.set32(0x53E380, seed * 0x9E3779B9u);
      const U t = 0x560000;
      m.setf32(t + 56, x);
      host.molb_leap_target_pick(t, 0x561000);
      const U spot = m.u32(t + 812);
      // This must stop the test on a bad index, since a shift by 32 or more is undefined.
      ASSERT_LT(spot, 8u);
      EXPECT_EQ((1u << spot) & forbidden, 0u) << "x " << x << " spot " << spot;
      EXPECT_EQ(m.u32(kSpots), 1u << spot);
    }
  }
}

TEST_F(Crawlers, ASecondLeaperRegroupsWhileASpotIsHeld) {
  const U t = spawn(0x66000);
  // Spot 2 is held by another crawler, while this one holds none (-1) but owns the lunge.
  m.set32(kSpots, 0x4);
  m.set32(t + 812, 0xFFFFFFFF);
  m.set32(kLunger, t);
  const auto regroups = [&] {
    host.kind35_molb_leap_decide(t);
    // Regrouping can begin with a turn or with a crawl wait, and either one counts.
    EXPECT_TRUE(m.u32(t) == 0x657D0 || m.u32(t) == 0x65860) << std::hex << m.u32(t);
    EXPECT_EQ(m.u32(t + 812), 0xFFFFFFFFu);
    EXPECT_EQ(m.u32(kLunger), 0u);
  };
  regroups();
  // Giving up the lunge must not free the other crawler's spot.
  EXPECT_EQ(m.u32(kSpots), 0x4u);
  // Without a fight there is no leap either, even with every spot free.
  m.set32(kSpots, 0);
  host.combat = 0;
  regroups();
  EXPECT_EQ(m.u32(kSpots), 0u);
}

TEST_F(Crawlers, TurnsTakeFramesByTheirAngle) {
  struct Case {
    U from, to;
    U frames, motion;
  };
  // The frames are the size of the signed 16-bit difference times 60, shifted right by 15, plus
  // one. 0x8000 reads as a negative half turn, which gives 60 + 1 frames and motion 308 instead of
  // 307.
  const Case cases[] = {
      {0x8000, 0x0000, 61, 308},  // a half turn the negative way
      {0x1234, 0x1234, 1, 307},   // none
      {0x0000, 0x4000, 31, 307},  // a quarter turn: 0x4000 * 60 >> 15 = 30
      {0xFFFF0000, 0x10000, 1, 307},  // the low 16 bits only
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.frames);
    const U t = 0x560000;
    m.set32(t + 48, c.from);
    m.set32(t + 192, c.to);
    host.kind35_molb_turn_start(t);
    EXPECT_EQ(m.u32(t + 796), c.frames);
    EXPECT_EQ(m.u16(t + 208), c.motion);
    EXPECT_EQ(m.s16(t + 92), 5);
  }
}

TEST_F(Crawlers, TheDropPointStaysInsideTheArea) {
  struct Case {
    F xMax, xMin, zMax, zMin;
    F x, z;  // expected bounds of the drop point
  };
  const Case cases[] = {
      {100.0f, -100.0f, 100.0f, -100.0f, 0.0f, 30.0f},  // 30 ahead, within 5
      {0.5f, -0.5f, 0.2f, 0.0f, 0.5f, 1.0f},           // narrower than 2: min + 1
  };
  for (const Case& c : cases) {
    area(c.xMax, c.xMin, c.zMax, c.zMin);
    for (U seed = 0; seed < 16; ++seed) {
      // Only the first probe of each run is the drop point, so the older ones have to go.
      host.probes.clear();
      m.set32(0x53E380, seed * 77777u);
      const U t = 0x560000;
      host.kind35_molb_drop_start(t);
      ASSERT_GE(host.probes.size(), 1u) << "the drop point's probe comes first";
      const auto [x, z] = host.probes[0];
      // When the area is narrower than 2, min + 1 wins over max - 1: x is -0.5 + 1 = 0.5 and z is
      // 0 + 1 = 1.
      if (c.xMax - c.xMin < 2.0f) {
        EXPECT_EQ(x, c.xMin + 1.0f);
        EXPECT_EQ(z, c.zMin + 1.0f);
      } else {
        EXPECT_LE(x, c.xMax - 1.0f);
        EXPECT_GE(x, c.xMin + 1.0f);
        EXPECT_LE(std::abs(x - c.x), 5.0f);
        EXPECT_LE(std::abs(z - c.z), 5.0f);
      }
      EXPECT_EQ(m.u32(t), 0x656A0u);
      EXPECT_EQ(m.s16(t + 92), 3);
    }
  }
}

TEST_F(Crawlers, AKillPaysAndCountsOutInItsTime) {
  for (bool member : {true, false}) {
    SCOPED_TRACE(member);
    host.calls.clear();
    // Each count starts at 1, so a missed or doubled decrement shows.
    m.set32(kReleased, 1);
    m.set16(kLive, 1);
    m.set16(kEnemies, 1);
    // 0x21 is spots 0 and 5. The kill may free only the dead crawler's own, which leaves 0x1.
    m.set32(kSpots, 0x21);
    m.set32(kLunger, 0x1234);
    m.set32(kFrameParity, 1);
    const U t = spawn(0x65A70);
    m.set32(t + 808, member ? 1 : 0);
    m.set32(t + 812, 5);  // killed in the air, holding spot 5
    // Bit 0x100 is the hit. The kill clears the whole word, so the same hit is not paid twice.
    m.set32(t + 88, 0x107);
    m.set32(0xC5840 + 16, std::bit_cast<U>(-0.25f));  // the y velocity
    host.kind35_molb_frame(t);
    EXPECT_EQ(host.calls, (std::vector<std::string>{"score 80", "cue " + std::to_string(0xA01213), "draw", "depth"}));
    EXPECT_EQ(m.u32(t + 88), 0u);
    EXPECT_EQ(m.u32(kSpots), 0x1u) << "spot 5 freed";
    // The word is cleared although it named some other task.
    EXPECT_EQ(m.u32(kLunger), 0u);
    EXPECT_EQ(m.f32(t + 124), -0.25f);
    EXPECT_EQ(m.s16(t + 92), 1);
    for (int f = 0; f < 4; ++f) frame(t);
    EXPECT_EQ(m.u32(t), 0x65A70u) << "falls until it lands";
    // Word +800 is the floor contact. The test sets it by hand, since the fall ends on nothing
    // else.
    m.set32(t + 800, 1);
    int n = 0;
    while (m.s16(kLive) == 1 && n < 100) frame(t), ++n;
    EXPECT_EQ(n, 30) << "30 frames on the floor, the landing's the first";
    // Only a member let go by a group (+808 is 1) is taken off the group's count; a single crawler
    // leaves it alone.
    EXPECT_EQ(m.s32(kReleased), member ? 0 : 1);
    n = 0;
    while (frame(t) && n < 100) ++n;
    EXPECT_EQ(n, 28) << "30 frames blinking: the one of the count, 28, and the removal's";
    // The enemy count falls at the removal, 30 frames after the live count.
    EXPECT_EQ(m.s16(kEnemies), 0);
  }
}

TEST_F(Crawlers, AKillBeforeAnyLeapLeavesTheMask) {
  const U t = spawn(0x65A70);
  // 0x80 is spot 7, the bit that an index of -1 would reach if it were cut to three bits. It must
  // not be taken for the crawler's own.
  m.set32(kSpots, 0x80);
  m.set32(t + 812, 0xFFFFFFFF);
  m.set32(t + 88, 0x101);
  host.kind35_molb_frame(t);
  EXPECT_EQ(m.u32(kSpots), 0x80u);
  EXPECT_EQ(m.u32(t), 0x65A70u);
}

TEST_F(Crawlers, ABlinkingCrawlerIsDrawnInOddFramesOnly) {
  const U t = 0x560000;
  // A blink count that is still running. The depth entry is added in hidden frames too; only the
  // drawing is left out.
  m.set8(t + 964, 4);
  for (U parity : {0u, 1u}) {
    host.calls.clear();
    m.set32(kFrameParity, parity);
    host.kind35_molb_frame(t);
    const std::vector<std::string> drawn{"draw", "depth"}, hidden{"depth"};
    EXPECT_EQ(host.calls, parity ? drawn : hidden);
  }
}

TEST_F(Crawlers, ASingleCrawlerWakesByItsDelayOnceTheCameraStops) {
  constexpr U kSingle = 0x582000;
  for (std::int16_t delay : {1, 3, 0}) {
    SCOPED_TRACE(delay);
    m.set16(kSingle + 26, static_cast<std::uint16_t>(delay));
    m.setf32(kSingle + 36, 10.0f);  // a path away from the spawn point
    m.setf32(kSingle + 48, 20.0f);
    m.set32(kCameraMode, 1);
    m.set16(kEnemies, 0);
    m.set16(kLive, 0);
    const U t = spawn(0x65D10, kSingle);
    // The first frame sets the crawler up and the second waits for the camera. It is counted from
    // the start, unlike a member, which is counted on release.
    frame(t);
    frame(t);
    EXPECT_EQ(m.u32(t), 0x65E10u);
    EXPECT_EQ(m.u32(t + 88) & 1, 0u);
    EXPECT_EQ(m.s16(kEnemies), 1);
    EXPECT_EQ(m.s16(kLive), 1);
    EXPECT_EQ(m.f32(t + 36), 2.5f) << "the floor plus the body's origin";
    m.set32(kCameraMode, 2);
    // A delay of 3 gives 3 frames. With 0 the crawl is not reached within the ten frames, so the
    // helper returns 0, yet bit 0 of +88 is set all the same.
    const int n = frames(t, 10, [&] { return m.u32(t) == 0x65230; });
    EXPECT_EQ(n, delay > 0 ? delay : 0) << "frames until the crawl starts";
    EXPECT_EQ(m.u32(t + 88) & 1, 1u);
  }
}

TEST_F(Crawlers, AnAttackingCrawlerLungesAtOnce) {
  const U t = spawn(0x66000, 0x582000);
  m.set32(0x51EAC0, 0x9000);
  frame(t);
  EXPECT_EQ(m.u32(t), 0x65330u);
  EXPECT_EQ(m.s16(t + 92), 2);
  EXPECT_EQ(m.u32(t + 88), 1u);
  // The crawler faces against the camera's angle: 0x9000 plus a half turn, 0x8000, is 0x11000, of
  // which the low 16 bits stay.
  EXPECT_EQ(m.u32(t + 48), 0x1000u);
  EXPECT_EQ(m.u32(kLunger), t) << "the first lunger owns the lunge";
  EXPECT_EQ(m.u32(t + 892), 0u) << "no path record";
  const U second = spawn(0x66000, 0x582000);
  frame(second);
  // The second crawler finds the lunge taken. It gets 255 in byte +744 and leaves the owner as it
  // is.
  EXPECT_EQ(m.u8(second + 744), 255);
  EXPECT_EQ(m.u32(kLunger), t);
}

TEST_F(Crawlers, ALeapHitsTheCameraAndClingsThirtyFrames) {
  area(50.0f, -50.0f, 50.0f, -50.0f);
  const U t = spawn(0x66000, 0x582000);
  frame(t);
  m.set32(0x53E380, 1);  // rand() & 7 != 0 for the decision
  // The decision is made when the motion reaches this frame, so the test sets it instead of
  // playing the motion through.
  m.set16(t + 244, 31);
  frame(t);
  ASSERT_EQ(m.u32(t), 0x65410u) << "leaps";
  EXPECT_EQ(m.s16(t + 92), 3);
  EXPECT_NE(m.u32(kSpots), 0u);
  const int flight = frames(t, 40, [&] { return m.u32(t) == 0x65490; });
  EXPECT_EQ(flight, 25) << "26 frames of flight, the first in the decision's frame";
  EXPECT_EQ(std::count(host.calls.begin(), host.calls.end(), "hit player"), 1);
  const int cling = frames(t, 40, [&] { return m.u32(t) == 0x656A0; });
  // The frame of the hit is the first of the thirty, so 29 more follow it.
  EXPECT_EQ(cling, 29);
  m.set32(t + 800, 1);
  frame(t);
  // The spot is held through the flight, the cling and the drop, and given back only at the floor.
  EXPECT_EQ(m.u32(kSpots), 0u) << "the landing frees the spot";
  EXPECT_EQ(m.u32(kLunger), 0u);
  EXPECT_EQ(m.s16(t + 92), 4);
}

// The jumping crawler: set-up 0 waits for its motion frame, then jumps.
struct Jumper : Crawlers {
  // The block is all zero, which is set-up 0. Byte +1 chooses the set-up.
  static constexpr U kSetup = 0x583000;
  U t = 0;
  void SetUp() override {
    // The base has to run first: it makes the task group that spawn() hangs the jumper on.
    Crawlers::SetUp();
    // The first byte is the motion frame of the jump, the second the number of frames it clings to
    // the camera.
    m.set8(0xC586C, 20);
    m.set8(0xC586D, 3);
    // Starting from 4 shows the jumper's own count as 5. The count rises in its first frame, not
    // when it is spawned.
    m.set16(kEnemies, 4);
    m.set16(kLive, 4);
    t = spawn(0x66150, kSetup);
  }
  // Frames until the jumper is gone (negative) or the routine is reached.
  int until(U routine) { return frames(t, 200, [&] { return m.u32(t) == routine; }); }
};

TEST_F(Jumper, JumpsWhenItsMotionFrameReachesTheRomByte) {
  frame(t);
  EXPECT_EQ(m.u32(t), 0x66240u);
  EXPECT_EQ(m.s16(kEnemies), 5);
  EXPECT_EQ(m.u16(t + 208), 305);
  // 19 is the last frame that still waits and 20 the first that jumps.
  for (std::int16_t f : {16, 19}) {
    m.set16(t + 244, static_cast<std::uint16_t>(f));
    frame(t);
    EXPECT_EQ(m.u32(t), 0x66240u) << f;
  }
  m.set16(t + 244, 20);
  frame(t);
  EXPECT_EQ(m.u32(t), 0x66310u);
  EXPECT_EQ(m.s16(t + 92), 3);
  EXPECT_EQ(m.u16(t + 208), 301);
  EXPECT_EQ(m.s16(t + 102), 1);
}

TEST_F(Jumper, JumpsAtOnceWhenItsStepIsSet) {
  frame(t);
  m.set16(t + 102, 1);
  frame(t);
  EXPECT_EQ(m.u32(t), 0x66310u);
  EXPECT_EQ(m.u16(t + 208), 301);
}

TEST_F(Jumper, OneThatReachesTheCameraClingsAndStaysCounted) {
  for (std::int8_t cling : {3, 1}) {
    SCOPED_TRACE(int{cling});
    m.set8(0xC586D, static_cast<std::uint8_t>(cling));
    host.calls.clear();
    t = spawn(0x66150, kSetup);
    frame(t);
    m.set16(t + 102, 1);
    frame(t);
    m.set16(t + 244, 31);
    // Word +160 is the distance to the camera. 30 is still too far, so the jumper stays in flight.
    m.setf32(t + 160, 30.0f);
    frame(t);
    EXPECT_EQ(m.s16(t + 102), 2) << "flies until within 10 units";
    // Each round adds one more jumper to the counts, so they are compared with their values just
    // before the hit.
    const I enemies = m.s16(kEnemies), live = m.s16(kLive);
    m.setf32(t + 160, 10.0f);
    int n = 0;
    while (frame(t)) ++n;
    // The frame in which the task ends is not counted. A cling of 3 gives two frames and then the
    // end; a cling of 1 ends in the first frame.
    EXPECT_EQ(n, cling - 1) << "frames after the hit's";
    EXPECT_EQ(std::count(host.calls.begin(), host.calls.end(), "hit player"), 1);
    EXPECT_EQ(m.s16(kEnemies), enemies);
    EXPECT_EQ(m.s16(kLive), live);
    EXPECT_EQ(m.u32(kSpots), 0u) << "its spot freed";
  }
}

TEST_F(Jumper, AShotJumperBlinksOutAndKeepsItsSpot) {
  frame(t);
  m.set16(t + 102, 1);
  frame(t);
  const U spots = m.u32(kSpots);
  ASSERT_NE(spots, 0u);
  // The hit bit is added to the flags, so that the rest of the jumper's state stays as it was.
  m.set32(t + 88, m.u32(t + 88) | 0x100);
  host.calls.clear();
  frame(t);
  EXPECT_EQ(m.u32(t), 0x664A0u);
  // The live count falls in the frame of the hit, where the other crawlers keep it until they
  // blink. No score is paid either.
  EXPECT_EQ(m.s16(kLive), 4) << "5 less the dying";
  EXPECT_EQ(std::count(host.calls.begin(), host.calls.end(), "score 80"), 0);
  int n = 1;
  while (frame(t)) ++n;
  EXPECT_EQ(n, 15) << "the hit's frame and 14 more; removed in the 16th";
  EXPECT_EQ(m.s16(kEnemies), 4);
  EXPECT_EQ(m.u32(kSpots), spots) << "the spot stays taken";
}

TEST_F(Jumper, AFloorCrawlerStaysOnTheFloor) {
  for (std::uint8_t setup : {1, 2}) {
    m.set8(kSetup + 1, setup);
    t = spawn(0x66150, kSetup);
    for (int f = 0; f < 3; ++f) frame(t);
    EXPECT_EQ(m.u32(t), 0x66290u);
    EXPECT_EQ(m.f32(t + 36), 1.5f) << "the probed floor plus the body's origin";
  }
  // 4 plus one for each of the two set-ups. The jumper from SetUp never ran a frame, so it is not
  // in the count.
  EXPECT_EQ(m.s16(kEnemies), 6) << "each set up once";
}

}  // namespace
