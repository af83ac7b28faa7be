// The chopping zombie, kind 65: its five scenes with their stage flags, the
// free attack's pick, chop and step back, its hit reactions and its death.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <deque>
#include <string>
#include <vector>

#include "game/runtime/dispatch_table.h"
#include "tests/support/creature_host.h"

namespace {

using vesk::port::A;
using U = std::uint32_t;
using I = std::int32_t;
using F = float;

constexpr U kFrame = 0x8A4F0, kEnemyMain = 0x77410, kSpot = 0x567000, kSeatBody = 0x568000;
constexpr U kHeld = 0x08000000, kHitNow = 0x10000000, kPending = 0x01000000, kChopping = 0x80000000;
constexpr U kChopCue = 0xA0124E, kHitCue = 0xA01111, kLightCue = 0xA04444;

struct ChopHost : vesk::test::CreatureHost {
  using CreatureHost::CreatureHost;
  std::int8_t target = 0;      // the seat pick_target_player chooses
  std::deque<U> victims;       // what attack_slot_nearest_object gives, in turn (then 0)
  void body_init(U, I, U motion) override { calls.push_back("body " + std::to_string(motion)); }
  void creature_type_setup(U) override {}
  void set_motion(U obj, U motion) override {
    calls.push_back("set " + std::to_string(motion));
    moved(obj, motion);
  }
  void set_motion_blend(U obj, U motion, I, I n) override {
    calls.push_back("blend " + std::to_string(motion) + " " + std::to_string(n));
    moved(obj, motion);
  }
  void set_motion_blend_hold(U, U motion, I, I, I) override { calls.push_back("hold " + std::to_string(motion)); }
  // A new motion has not ended nor run through.
  void moved(U obj, U motion) {
    mem.set16(obj + 208, static_cast<std::uint16_t>(motion));
    mem.set8(obj + 965, mem.u8(obj + 965) & ~0x10u);
    mem.set16(obj + 246, 0);
  }
  void player_hit(I seat, I a, I b) override {
    calls.push_back("hit " + std::to_string(seat) + " " + std::to_string(a) + " " + std::to_string(b));
  }
  I enemy_kill_score(U, I points) override { return calls.push_back("score " + std::to_string(points)), 0; }
  I pick_target_player(U obj) override { return mem.set8(obj + 744, static_cast<std::uint8_t>(target)), 0; }
  NearestObject attack_slot_nearest_object(U) override {
    NearestObject n;
    if (!victims.empty()) n.object = victims.front(), victims.pop_front();
    return n;
  }
  I enemy_slot_take(U) override { return calls.push_back("take slot"), 0; }
  I camera_side_set(U) override { return 0; }
  I enemy_target_distance(U) override { return calls.push_back("target distance"), 0; }
  I depth_list_add(U) override { return 0; }
  I attacker_list_add(U) override { return 0; }
  void object_draw(U) override { calls.push_back("draw"); }
  void body_free_parts(U) override { calls.push_back("free parts"); }
};

struct Chop : vesk::test::CreatureTest<ChopHost> {
  U t = 0;
  void SetUp() override {
    for (const auto& row : vesk::game::kDispatchTable<ChopHost>)
      host.define(row.address, "", [this, call = row.call, address = row.address](U arg) {
        const std::array<U, 4> words{arg, 0, 0, 0};
        if (!call(host, words.data())) host.notPorted.push_back(address);
      });
    m.set32(0x51F628, 2);  // the in-game camera: shots count
    const U states[13] = {0x8A3F0, 0x8A560, 0x8A680, 0x8A830, 0x8AA00, 0x8AB60, 0x8AD90,
                          0x8AE20, 0x8B040, 0x8B2E0, 0x8B470, 0x8B8F0, 0x8BCC0};
    for (U k = 0; k < 13; ++k) m.set32(0xCA470 + 4 * k, states[k]);
    for (U s = 0; s < 5; ++s) m.set32(0xCA4B0 + 4 * s, states[8 + s]);
    m.set32(0xCA4D4, 12);  // the free attack hits at frame 12
    // Type 5's reaction rows: class c, side s gives 1000 + 10 c + s.
    m.set32(0x14B900 + 4 * 5, 0x566800);
    for (U c = 0; c < 9; ++c)
      for (U s = 0; s < 2; ++s) m.set32(0x566800 + 8 * c + 4 * s, 1000 + 10 * c + s);
    m.set32(0xC6894, kHitCue);
    m.set32(0xC68C4, kLightCue);
    m.setf32(A::kCameraPosition + 8, 100.0f);  // the camera far off
    m.set32(host.player_rec(0) + 188, kSeatBody);
    t = host.task_create(0x8A400, 968);
    host.task_clear_work(t);
    m.set16(t + 204, 5);
    m.set16(t + 112, 10);
    m.set8(t + 743, 0xFF);
    m.set8(t + 744, 0xFF);
    m.set32(t + 200, kShotBody);
  }
  bool has(const std::string& call) const { return count(call) > 0; }
  bool step() {
    host.calls.clear();
    return frame(t);
  }
  void scene(I setup) {
    m.set16(t + 100, static_cast<std::uint16_t>(setup));
    m.set32(t, 0x8A400);
  }
  void ended() { m.set8(t + 965, m.u8(t + 965) | 0x10); }
  void at(U obj, F x, F z) {
    m.setf32(obj + 32, x);
    m.setf32(obj + 40, z);
  }
  U flags() const { return m.u32(t + 88); }
  I counts() const { return m.s16(A::kEnemyCount) * 100 + m.s16(A::kLiveEnemies); }
  bool flag(U n) const { return m.u8(A::kItemFlags + n) != 0; }
  void chopFrame30() { m.set16(t + 244, 30); }
};

// A fresh stage for each case of a table.
struct Fresh : Chop {
  Fresh() { SetUp(); }
  void TestBody() override {}
};

TEST_F(Chop, TheEntryRunsTheSetUpsRoutine) {
  U ran = 0;
  m.set32(0xCA4B0 + 4 * 7, 0x123450);
  host.define(0x123450, "other", [&](U obj) { ran = obj; });
  m.set16(t + 96, 5);
  scene(7);
  step();
  EXPECT_EQ(ran, t);
  EXPECT_EQ(m.s16(t + 96), 0);
  host.kind65_call(0x8A3F0, t);  // states 0 and 1 do nothing
  host.kind65_call(0x8A560, t);
  EXPECT_TRUE(host.notPorted.empty());
}

// Scene 0 walks to its point, chops (raising flag 10 at the chop's frame 30)
// and hands over to the common enemy frame to attack at once.
TEST_F(Chop, SceneZeroWalksChopsAndHandsOver) {
  m.setf32(0xCA530 + 8, 30.0f);
  scene(0);
  step();
  EXPECT_EQ(m.u32(t), kFrame);
  EXPECT_EQ(m.s16(t + 92), 8);
  EXPECT_TRUE(has("body 336"));
  EXPECT_TRUE(has("take slot"));
  EXPECT_EQ(counts(), 101);
  EXPECT_TRUE(has("blend 519 8"));
  at(t, 0, 19.5f);  // 10.5 from the point
  step();
  EXPECT_FALSE(has("blend 477 8"));
  at(t, 0, 20.0f);
  step();
  EXPECT_TRUE(has("blend 477 8"));
  EXPECT_FALSE(flag(10));
  chopFrame30();
  step();
  EXPECT_TRUE(has(vesk::test::CreatureHost::cue(kChopCue)));
  EXPECT_TRUE(flag(10));
  ended();
  step();
  EXPECT_TRUE(has("blend 483 8"));
  EXPECT_EQ(m.u32(t), kEnemyMain);
  EXPECT_EQ(m.u32(t + 772), 1u);
  EXPECT_EQ(m.u32(t + 816), 1u);
  EXPECT_EQ(m.s16(t + 100), 0);
  EXPECT_EQ(m.s16(t + 92), 1);
  EXPECT_EQ(m.s16(t + 96), 2);
  EXPECT_TRUE(has("target distance"));
}

// Scene 1 stands unhittable until flag 13, chops in the 180th frame from
// the one that saw it, raises flag 12 and keeps its pose.
TEST_F(Chop, SceneOneChopsOnTheHundredAndEightiethFrame) {
  scene(1);
  step();
  EXPECT_TRUE(has("blend 497 8"));
  EXPECT_EQ(flags() & 1, 0u);
  for (int f = 0; f < 3; ++f) step();
  m.set8(A::kItemFlags + 13, 1);
  int chopAt = 0;
  for (int f = 1; f <= 200 && chopAt == 0; ++f) {
    step();
    if (has("blend 477 8")) chopAt = f;
  }
  EXPECT_EQ(chopAt, 180);
  EXPECT_EQ(flags() & 1, 1u);
  chopFrame30();
  step();
  EXPECT_TRUE(flag(12));
  ended();
  step();
  EXPECT_EQ(m.s16(t + 96), 4);
  m.set16(t + 244, 0);
  for (int f = 0; f < 5; ++f) step();
  EXPECT_EQ(m.s16(t + 96), 4) << "it keeps its last pose";
  EXPECT_EQ(m.u32(t), kFrame);
}

// Scene 2 pulls its blade out (flag 19), chops at the people it is given,
// marking each, and with none left stands (flag 22) and leaves after 180
// frames, ending at flag 20; flag 21 makes it hittable and sends it on.
TEST_F(Chop, SceneTwoChopsAtPeopleThenStandsAndLeaves) {
  const U victim = 0x569000;
  at(victim, 0, 10.0f);
  host.victims = {victim};
  scene(2);
  step();
  EXPECT_TRUE(has("set 495"));
  EXPECT_EQ(flags() & 1, 0u);
  ended();
  step();
  EXPECT_TRUE(flag(19));
  EXPECT_TRUE(has("blend 477 8")) << "the victim is within 15: the chop starts in the same frame";
  chopFrame30();
  step();
  EXPECT_EQ(m.u32(victim + 804) & 2, 2u) << "chosen no more";
  m.set16(t + 244, 0);
  ended();
  step();
  EXPECT_TRUE(flag(22)) << "no one left: it stands";
  EXPECT_TRUE(has("blend 497 8"));
  int leftAt = 0;
  for (int f = 1; f <= 200 && leftAt == 0; ++f) {
    step();
    if (m.s16(t + 96) == 9) leftAt = f;
  }
  EXPECT_EQ(leftAt, 180) << "the 181st frame of the stance, counting the first";
  EXPECT_EQ(counts(), 0);
  EXPECT_TRUE(step());
  m.set8(A::kItemFlags + 20, 1);
  EXPECT_FALSE(step());
  EXPECT_TRUE(has("free parts"));
}

TEST_F(Chop, SceneTwoWithFlag21HandsOver) {
  scene(2);
  step();
  ended();
  m.set8(A::kItemFlags + 21, 1);
  step();
  EXPECT_EQ(flags() & 1, 1u);
  EXPECT_EQ(m.u32(t), kEnemyMain);
  EXPECT_EQ(m.s16(t + 100), 1);
  EXPECT_FALSE(flag(22));
}

// Scene 3 dashes in unhittable, becomes hittable at x -133, chops at no one
// here and hands over once past x -140.
TEST_F(Chop, SceneThreeHittableFromMinus133HandedOverAtMinus140) {
  at(t, -100.0f, 0);
  scene(3);
  step();
  EXPECT_TRUE(has("set 483"));
  EXPECT_FALSE(has("take slot")) << "not counted into a slot yet";
  EXPECT_EQ(counts(), 101);
  EXPECT_EQ(m.u8(t + 743), 0xFF);
  at(t, -132.9f, 0);
  step();
  EXPECT_EQ(flags() & 1, 0u);
  at(t, -133.0f, 0);
  step();
  EXPECT_EQ(flags() & 1, 1u);
  EXPECT_EQ(count("take slot"), 1);
  step();
  EXPECT_EQ(m.s16(t + 96), 7);
  EXPECT_EQ(count("take slot"), 0) << "already hittable";
  at(t, -139.9f, 0);
  step();
  EXPECT_EQ(m.u32(t), kFrame);
  at(t, -140.0f, 0);
  step();
  EXPECT_EQ(m.u32(t), kEnemyMain);
}

// Scene 4 holds its pull-out pose; in scene number 14 it waits for flag 57
// and counts itself in then; it goes on as scene 2.
TEST_F(Chop, SceneFourCountsItselfInLateInSceneFourteen) {
  for (bool fourteen : {false, true}) {
    SCOPED_TRACE(fourteen);
    Fresh s;
    s.m.set8(A::kArea, fourteen ? 14 : 0);
    s.scene(4);
    s.step();
    EXPECT_EQ(s.counts(), fourteen ? 0 : 101);
    EXPECT_EQ(s.has("take slot"), !fourteen);
    EXPECT_EQ(s.m.s16(s.t + 92), fourteen ? 12 : 10);
    EXPECT_TRUE(s.has("set 495"));
    if (!fourteen) continue;
    const I pose = s.m.s32(s.t + 248);
    for (int f = 0; f < 3; ++f) s.step();
    EXPECT_EQ(s.m.s32(s.t + 248), pose) << "the pose is held";
    EXPECT_EQ(s.counts(), 0);
    s.m.set8(A::kItemFlags + 57, 1);
    s.step();
    EXPECT_EQ(s.counts(), 101);
    EXPECT_TRUE(s.has("take slot"));
    EXPECT_EQ(s.m.s16(s.t + 92), 10);
    EXPECT_EQ(s.m.s16(s.t + 96), 1);
  }
}

// The free attack: pick a seat from a front place, chop with a hit in each
// frame at the word's frame, step back to where it began, wait 60 frames
// and pick again.
TEST_F(Chop, TheFreeAttack) {
  m.set32(t, kFrame);
  m.set16(t + 92, 6);
  m.set8(t + 743, 0);
  at(t, 5.0f, 5.0f);
  at(kSeatBody, 5.0f, -20.0f);
  step();
  EXPECT_TRUE(has("blend 487 8"));
  EXPECT_EQ(m.s16(t + 92), 7);
  EXPECT_EQ(m.u8(A::kSeatTargets), 1);
  EXPECT_NE(flags() & kChopping, 0u);
  step();
  EXPECT_TRUE(has("blend 479 8"));
  for (I f : {11, 12, 12, 13}) {
    m.set16(t + 244, static_cast<std::uint16_t>(f));
    step();
    EXPECT_EQ(count("hit 0 1 0"), f == 12 ? 1 : 0) << f;
  }
  at(t, 6.5f, 5.0f);  // the chop moved it 1.5 away
  ended();
  step();
  EXPECT_EQ(flags() & kChopping, 0u);
  EXPECT_TRUE(has("blend 476 8"));
  EXPECT_TRUE(has("blend 487 8")) << "within 2 of the start: back at once";
  EXPECT_EQ(m.f32(t + 32), 5.0f);
  EXPECT_EQ(m.u8(A::kSeatTargets), 0);
  int waited = 1;
  while (m.s16(t + 92) == 7 && waited < 100) step(), ++waited;
  EXPECT_EQ(waited, 60);
  EXPECT_EQ(m.s16(t + 96), 0);
  // A waiting place (2 or more) keeps it picking.
  m.set8(t + 743, 3);
  step();
  step();
  EXPECT_EQ(m.s16(t + 92), 6);
  EXPECT_EQ(m.s8(t + 744), -1);
}

// Hits: the first reacting hit plays its reaction by class, later hits only
// cost life; class 0 and negative codes voice the hit without a reaction.
TEST_F(Chop, HitReactionsByClass) {
  struct Case {
    std::int8_t code;
    I mode;  // 1 PC Mode, 2 boss mode
    const char* motion;  // "" none
    bool held;           // bit 27: the state routine waits
    I reaction;          // +824 after
  };
  const Case cases[] = {
      {0, 0, "", false, 0},          {-3, 0, "", false, 0},         {9, 0, "", false, 0},
      {1, 0, "hold 1010", false, 1}, {13, 0, "hold 1041", false, 1}, {3, 1, "set 1030", true, 1},
      {4, 2, "set 1040", true, 1},   {6, 0, "set 1060", true, 1},   {17, 0, "set 1081", true, 1},
      {2, 0, "set 482", true, 1},    {14, 0, "set 482", true, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(int{c.code});
    Fresh s;
    s.host.pcMode = c.mode == 1 ? 1 : 0;
    s.host.bossMode = c.mode == 2 ? 1 : 0;
    s.m.set32(s.t, kFrame);
    s.m.set16(s.t + 92, 1);
    s.m.set32(s.t + 88, 1);
    s.m.set16(s.t + 208, 519);
    s.shoot(s.t, c.code, 3);
    s.step();
    EXPECT_EQ(s.m.s16(s.t + 112), 7);
    EXPECT_TRUE(s.has(vesk::test::CreatureHost::cue(kHitCue)));
    if (*c.motion != 0) {
      EXPECT_TRUE(s.has(c.motion));
    }
    EXPECT_EQ((s.flags() & kHeld) != 0, c.held);
    EXPECT_EQ(s.m.s32(s.t + 824), c.reaction);
    EXPECT_EQ(s.has(vesk::test::CreatureHost::cue(kLightCue)), c.code % 9 == 2 || c.code % 9 == 5);
    if (c.held) {
      EXPECT_EQ(s.m.s16(s.t + 210), 519) << "the motion to go back to";
      s.step();
      EXPECT_NE(s.flags() & kHeld, 0u);
      s.m.set16(s.t + 246, 1);
      s.step();
      EXPECT_EQ(s.flags() & (kHeld | kHitNow | kPending), 0u);
      EXPECT_TRUE(s.has("blend 519 2"));
    }
  }
  // Only the first reacting hit plays.
  m.set32(t, kFrame);
  m.set16(t + 92, 1);
  m.set32(t + 88, 1);
  shoot(t, 6, 2);
  step();
  m.set16(t + 246, 1);
  step();
  shoot(t, 7, 2);
  step();
  EXPECT_FALSE(has("set 1070"));
  EXPECT_EQ(m.s16(t + 112), 6);
  EXPECT_EQ(m.s32(t + 824), 1);
}

// A hit during the chop waits: bit 31 keeps the hit pending (bit 28) and the
// reaction untaken until the chop is over.
TEST_F(Chop, AHitDuringTheChopWaitsForItsEnd) {
  m.set32(t, kFrame);
  m.set16(t + 92, 1);
  m.set32(t + 88, 1 | kChopping);
  shoot(t, 6, 2);
  step();
  EXPECT_FALSE(has("set 1060"));
  EXPECT_NE(flags() & kHitNow, 0u);
  step();
  EXPECT_NE(flags() & kHitNow, 0u) << "still pending";
  EXPECT_EQ(m.s32(t + 824), 0);
  m.set32(t + 88, flags() & ~kChopping);
  shoot(t, 6, 2);
  step();
  EXPECT_TRUE(has("set 1060"));
  EXPECT_NE(flags() & kHeld, 0u);
}

// A fatal hit: the death motion by the killing class, 80 frames of blinking
// (hidden on even counts), then the record is removed and uncounted.
TEST_F(Chop, DeathBlinksEightyFrames) {
  m.set32(A::kAttackPlaces + 20 * 2, 1);
  m.set8(t + 743, 2);
  m.set32(t, kFrame);
  m.set16(t + 92, 1);
  m.set32(t + 88, 1);
  m.set16(t + 112, 2);
  m.set16(A::kEnemyCount, 1);
  m.set16(A::kLiveEnemies, 1);
  shoot(t, 1, 5);
  step();
  EXPECT_EQ(m.s16(t + 92), 3);
  EXPECT_EQ(m.s32(t + 820), 1);
  EXPECT_EQ(counts(), 100);
  EXPECT_TRUE(has("score 80"));
  EXPECT_TRUE(has("set 489") || has("set 513"));
  step();
  ended();
  int frames = 0, hidden = 0;
  for (bool alive = true; alive && frames < 200; ++frames) {
    const I left = frames == 0 ? 80 : m.s32(t + 80);
    alive = step();
    if (alive) {
      EXPECT_EQ(has("draw"), left % 2 != 0) << left;
      hidden += !has("draw");
    }
  }
  EXPECT_EQ(frames, 80);
  EXPECT_EQ(hidden, 40);
  EXPECT_EQ(counts(), 0);
  EXPECT_EQ(m.u8(A::kAttackPlaces + 40), 0);
}

}  // namespace
