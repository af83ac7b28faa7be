// The agile creatures: the entry and the spawn's fields, the frame's order
// and its integration, hits by part, height and damage, the killing hit, the
// reactions and the route check of chapter 1; the distance, the side heading
// and the aim point on both geometry paths; the ground, the fall and its
// landings, and the arcs out of the room.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "tests/support/creature_host.h"

namespace {

using vesk::test::CreatureHost;
using vesk::test::TestHost;
using U = std::uint32_t;
using I = std::int32_t;
using F = float;

// Drives the creature routines one call or one frame at a time on emulated memory and checks the
// words they write and the host calls they make. AgileHost answers those calls with values set by
// the test and logs many of them as strings; Agile builds a creature task by hand, and later
// fixtures add a camera, walls, missiles, spawn records and an event script. A test either uses
// frame(), the whole per-frame routine, or calls a state routine directly; then it must raise the
// motion frame (+244) and set the motion's end (+965, 0x10) itself. State is at +92, its step at
// +96.
constexpr U kSetups = 0xCA5C0, kStates = 0xCA540, kHitMotions = 0x14B900, kStatus = 0x5207A8, kKnives = 0x5207B4;
constexpr U kCount = 0x51FB30, kLive = 0x520792, kFloor = 0x51EA40, kPlaces = 0x51F9F0, kTargets = 0x5209A0;
constexpr U kPlayers = 0x51F4A0, kCamera = 0x51F250, kChapter = 0x51F9D1, kArea = 0x51F9D0, kRoute = 0x51F270;
constexpr U kEntry = 0x8BEC0, kFrame = 0x8C090, kPresent = 0x51F4A4;
// Both addresses hold data the tests write themselves: a spawn record, of which bytes 0 to 19 are
// used, and the table of hit motions that hitMotions() fills.
constexpr U kSpawn = 0x566400, kMotions = 0x566500;
constexpr U kState = 0x123450;  // the state routine the tests define

// Gives the text the host logs for a cue code, so a test can count cues or compare them within a
// whole call list.
std::string cue(U code) { return CreatureHost::cue(code); }

// The log keeps the order of the calls, and several tests compare it whole. An override that does
// not log, such as creature_type_setup, body_node_model or pick_target_player, stays out of those
// lists; adding a log line to one of them would break the comparisons.
struct AgileHost : CreatureHost {
  using CreatureHost::CreatureHost;
  I life = 10;     // the hit points creature_type_setup gives
  F ground = 0.0f;  // what ground_height answers
  I touched = 0;    // what the room's bounces answer
  std::uint8_t seat = 0;     // the seat the target picks give
  std::map<I, U> nodeModels;  // the models body nodes show
  U nearest = 0;             // what attack_slot_nearest_object finds
  // Stores the type at +204, where the tests also put it by hand, and the motion at +208, so a
  // creature made by the entry looks like one made by agile().
  void body_init(U obj, I type, U motion) override {
    calls.push_back("body " + std::to_string(type) + " " + std::to_string(motion));
    mem.set16(obj + 204, static_cast<std::uint16_t>(type));
    mem.set16(obj + 208, static_cast<std::uint16_t>(motion));
  }
  void creature_type_setup(U obj) override { mem.set16(obj + 112, static_cast<std::uint16_t>(life)); }
  // Logs the motion's number alone, but also stores the start frame at +244. Nothing here advances
  // that frame afterwards. set_motion comes through here with start 0, so both calls look the same
  // in the log.
  void set_motion_blend(U obj, U motion, I start, I) override {
    calls.push_back("motion " + std::to_string(motion));
    mem.set16(obj + 208, static_cast<std::uint16_t>(motion));
    mem.set16(obj + 244, static_cast<std::uint16_t>(start));
  }
  void set_motion(U obj, U motion) override { set_motion_blend(obj, motion, 0, 0); }
  // Writes the seat into the creature and returns 0 through the comma operator. It leaves no log
  // entry, while pick_target_player_any below does, which lets a test show that no pick was made.
  I pick_target_player(U obj) override { return mem.set8(obj + 744, seat), 0; }
  I pick_target_player_any(U obj) override { return calls.push_back("pick any"), mem.set8(obj + 744, seat), 0; }
  void player_hit(I s, I, I kind) override { calls.push_back("hit " + std::to_string(s) + " " + std::to_string(kind)); }
  // A node without an entry in nodeModels shows model 0, which the hand checks take as an empty
  // hand.
  U body_node_model(U, I node) override {
    const auto it = nodeModels.find(node);
    return it == nodeModels.end() ? 0 : it->second;
  }
  // Logs but does not change nodeModels. A test in which a hand loses or gains its model has to
  // edit nodeModels itself before the next call.
  void body_role_model_set(U, I role, U model) override {
    calls.push_back("role " + std::to_string(role) + " " + std::to_string(model));
  }
  void impact_effect_spawn(F, F, F, I kind) override { calls.push_back("impact " + std::to_string(kind)); }
  I enemy_kill_score(U, I points) override { return calls.push_back("score " + std::to_string(points)), 0; }
  NearestObject attack_slot_nearest_object(U) override { return {nearest, 0}; }
  void frog_splash_spawn(U) override { calls.push_back("splash"); }
  void object_draw(U) override { calls.push_back("draw"); }
  I depth_list_add(U) override { return calls.push_back("depth"), 0; }
  I attacker_list_add(U) override { return calls.push_back("attackers"), 0; }
  I enemy_slot_take(U) override { return calls.push_back("slot"), 0; }
  I camera_side_set(U) override { return calls.push_back("side"), 0; }
  // The same height is given at any position, so a fall's ground does not depend on where its arc
  // leads.
  F ground_height(U) override { return ground; }
  I room_bounds_bounce(U) override { return calls.push_back("walls"), touched; }
  I room_ceiling_bounce(U) override { return calls.push_back("ceiling"), touched; }
  void floor_splat_spawn(U) override { calls.push_back("splat"); }
  void body_free_parts(U) override { calls.push_back("free"); }
};

struct Agile : vesk::test::CreatureTest<AgileHost> {
  void SetUp() override {
    m.set32(0x51F628, 2);  // the in-game camera: shots count
    m.set16(kPlayers, 2);
    // States 0 to 29 get the logging routine, so "state" appears in the log when the frame let the
    // state run. A test that needs a real state routine writes its address over the entry or calls
    // the routine directly.
    for (U s = 0; s < 30; ++s) m.set32(kStates + 4 * s, kState);
    host.define(kState, "state", [this](U) { host.calls.push_back("state"); });
  }
  // A hittable creature of a body type standing on the floor, thinking.
  U agile(I type, std::int16_t state = 3) {
    // The task starts at the frame routine and skips the entry, so no counter rises and no set-up
    // runs. The work area is cleared before the fields are written; the other order would wipe
    // them.
    const U t = host.task_create(kFrame, 968);
    host.task_clear_work(t);
    m.set32(t + 88, 1);
    m.set16(t + 204, static_cast<std::uint16_t>(type));
    m.set16(t + 92, static_cast<std::uint16_t>(state));
    m.set16(t + 112, 10);
    // 0xFF means that no seat is held. A 0 would be seat 0, which a hit would then let go.
    m.set8(t + 744, 0xFF);
    m.set32(t + 200, kShotBody);
    return t;
  }
  // One frame of the creature; the shot of the frame is spent.
  bool frame(U t) {
    // The result is false once the task has ended; it must not be run again after that.
    const bool alive = run([&] { host.kind70_frame(t); });
    shotSpent();
    return alive;
  }
  // The hit motions of a body type: row r, column c is 1000 + 10 r + c.
  void hitMotions(I type) {
    // The type's entry points at nine rows of two words, so row 4, column 1 lies 36 bytes in and
    // holds 1041. As the values differ, a logged motion tells which row and column were read.
    m.set32(kHitMotions + 4 * static_cast<U>(type), kMotions);
    for (U r = 0; r < 9; ++r)
      for (U c = 0; c < 2; ++c) m.set32(kMotions + 8 * r + 4 * c, 1000 + 10 * r + c);
  }
};

// The counters start at values the entry has to change: kCount goes from 3 to 4, kLive from 2 to 3
// and the word at kStatus + 8 from 7 to -1. kKnives starts at 5 and is zeroed for body types 37,
// 68 and 87, while types 1 and 18 leave it alone.
TEST_F(Agile, TheEntryCopiesTheSpawnRecordAndCountsTheCreature) {
  m.set32(kSetups + 4 * 12, 0x8BFC0);  // set-up 12: the knife throw at once
  struct Case {
    std::uint8_t type;
    bool resetsKnives;
  };
  for (const Case& c : {Case{1, false}, Case{18, false}, Case{37, true}, Case{68, true}, Case{87, true}}) {
    SCOPED_TRACE(int{c.type});
    host.calls.clear();
    m.set32(kKnives, 5);
    m.set16(kCount, 3);
    m.set16(kLive, 2);
    m.set32(kStatus + 8, 7);
    const U t = host.task_create(kEntry, 968);
    host.task_clear_work(t);
    m.set32(t + 860, kSpawn);
    // As signed 16-bit numbers 0xFFF6 is -10 and 0x8000 is -32768. Both have the top bit set, so a
    // copy without sign extension into the 32-bit fields would give large positive numbers.
    m.set16(kSpawn + 12, 0xFFF6);
    m.set16(kSpawn + 14, 0x8000);
    m.set8(kSpawn + 16, c.type);
    m.set8(kSpawn + 17, 12);
    m.set8(kSpawn + 18, 0x48);
    m.set8(kSpawn + 19, 2);
    host.kind70_call(kEntry, t);
    EXPECT_EQ(m.u32(t + 872), kSpawn);
    EXPECT_EQ(m.s32(t + 756), -10) << "sign-extended";
    EXPECT_EQ(m.s32(t + 760), -32768);
    EXPECT_EQ(m.u16(t + 204), c.type);
    EXPECT_EQ(m.u16(t + 100), 12);
    EXPECT_EQ(m.u32(t + 796), 2u);
    EXPECT_EQ(m.u8(t + 741), 0x48);
    EXPECT_EQ(m.u32(0x51FDB4), c.type);
    EXPECT_EQ(m.s32(kStatus + 8), -1);
    EXPECT_EQ(m.s16(kCount), 4);
    EXPECT_EQ(m.s16(kLive), 3);
    EXPECT_EQ(m.u8(t + 744), 0xFF);
    // The entry replaces the task's routine with the frame routine, so it runs once. Set-up 12 has
    // already run inside it, hence state 23 at step 0 before any frame.
    EXPECT_EQ(m.u32(t), kFrame);
    EXPECT_EQ(m.s16(t + 92), 23);
    EXPECT_EQ(m.s16(t + 96), 0);
    EXPECT_EQ(m.u32(kKnives), c.resetsKnives ? 0u : 5u);
    const std::vector<std::string> want = {"body " + std::to_string(c.type) + " 404", "slot", "side"};
    EXPECT_EQ(host.calls, want);
  }
}

// The first address is one the family knows and does nothing for; the single "state" in the log
// therefore comes from the second, which falls through to the routine defined by the test.
TEST_F(Agile, AnAddressOutsideTheFamilyGoesToTheRoutineRunner) {
  const U t = agile(1);
  host.kind70_call(0x8C080, t);  // an empty state
  host.kind70_call(kState, t);
  EXPECT_EQ(count("state"), 1);
}

// The vertical speed is raised first and then used: 0.25 + 4 = 4.25, and the height goes from 2 to
// 6.25. x and z move by their old speeds, 1 + 0.5 = 1.5 and 3 - 1 = 2, whatever their own
// accelerations say.
TEST_F(Agile, TheFrameRunsItsStepsInOrderAndIntegratesOnlyTheHeight) {
  struct Case {
    I type;
    std::vector<std::string> calls;
  };
  // Moody standing on the floor takes the hit without a reaction, so its
  // state runs; a monkey's reaction pauses it.
  const Case cases[] = {
      {59, {cue(0xA01212), "state", "draw", "depth", "attackers"}},
      {1, {cue(0xA01212), "motion 1030", "draw", "depth", "attackers"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.type);
    host.calls.clear();
    hitMotions(c.type);
    const U t = agile(c.type);
    const F start[3] = {1.0f, 2.0f, 3.0f}, v[3] = {0.5f, 0.25f, -1.0f};
    for (U k = 0; k < 3; ++k) {
      m.setf32(t + 32 + 4 * k, start[k]);
      m.setf32(t + 120 + 4 * k, v[k]);
      m.setf32(t + 132 + 4 * k, 4.0f);  // only the vertical part is applied
    }
    // The floor is put at the creature's own height of 2, so it counts as standing. A lower floor
    // would turn the hit into a fall.
    m.setf32(kFloor, 2.0f);
    m.set32(t + 248, 10);
    m.set32(t + 268, 20);
    shoot(t, 3, 1);
    frame(t);
    EXPECT_EQ(host.calls, c.calls);
    EXPECT_EQ(m.u16(t + 736), 225);
    // Positions are compared for type 59 alone; type 1 is in its hit reaction in this frame.
    if (c.type == 59) {
      EXPECT_EQ(m.f32(t + 32), 1.5f);
      EXPECT_EQ(m.f32(t + 124), 4.25f);
      EXPECT_EQ(m.f32(t + 36), 6.25f) << "the new vertical speed";
      EXPECT_EQ(m.f32(t + 40), 2.0f);
    }
    // The two clocks start at different values, so a mix-up between them would show. Both advance
    // even while a reaction pauses the state.
    EXPECT_EQ(m.s32(t + 248), 11);
    EXPECT_EQ(m.s32(t + 268), 21);
  }
}

// Bit 25 of +88 leaves out the drawing, bit 26 stops the clock at +248 and bit 27 skips the state.
// The other steps go on in each case: the creature still enters the depth list and the attacker
// list.
TEST_F(Agile, FlagsHoldTheDrawingTheClocksAndTheState) {
  struct Case {
    U flag;
    std::vector<std::string> calls;
    I clock;
  };
  const Case cases[] = {
      {1u << 25, {"state", "depth", "attackers"}, 1},
      {1u << 26, {"state", "draw", "depth", "attackers"}, 0},
      {1u << 27, {"draw", "depth", "attackers"}, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.flag);
    host.calls.clear();
    const U t = agile(18);
    m.set32(t + 88, 1 | c.flag);
    frame(t);
    EXPECT_EQ(host.calls, c.calls);
    EXPECT_EQ(m.s32(t + 248), c.clock);
  }
}

// The row of the motion table is the part modulo 9 and the column the part divided by 9, so part
// 13 gives 1041. Rows 1, 2 and 5 knock the creature over with motion 440 instead, and so does a
// hit on another part while it is off the floor.
TEST_F(Agile, AHitReactsByItsPartAndHeight) {
  struct Case {
    std::int8_t part;
    F y;
    bool falls;
    U motion;
  };
  const Case cases[] = {
      {3, 0.0f, false, 1030},  // row 3, column 0
      {13, 0.0f, false, 1041},  // 13 = 9 + 4: row 4, column 1
      {10, 0.0f, true, 440},   // 10 mod 9 = 1 falls even on the floor
      {2, 0.0f, true, 440},  {5, 0.0f, true, 440},
      {3, 0.5f, true, 440},  // off the floor
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << int{c.part} << " " << c.y);
    host.calls.clear();
    hitMotions(18);
    const U t = agile(18);
    m.setf32(t + 36, c.y);
    // The creature holds seat 1 and has a decision stored at +816. The reaction must drop both, or
    // the seat would stay taken while the creature cannot attack.
    m.set8(t + 744, 1);
    m.set8(kTargets + 1, 1);
    m.set32(t + 816, 1);
    shoot(t, c.part, 3);
    frame(t);
    EXPECT_EQ(m.s16(t + 112), 7);
    // +820 keeps the part that was hit; in a fall the same word counts landings and so starts at
    // 0.
    EXPECT_EQ(m.s32(t + 820), c.falls ? 0 : c.part) << "a fall starts its own count there";
    EXPECT_EQ((m.u32(t + 804) & 0x20) != 0, c.falls);
    // The mask covers bits 27 and 28, which the reaction sets, and bit 8, the hit mark, which has
    // to be cleared so the same shot is not counted again.
    EXPECT_EQ(m.u32(t + 88) & 0x18000100, 0x18000000u) << "paused, reacting, the hit taken";
    EXPECT_EQ(count("motion " + std::to_string(c.motion)), 1);
    EXPECT_EQ(count(cue(0xA01212)), 1);
    EXPECT_EQ(m.s32(t + 816), 0) << "the decision is forgotten";
    EXPECT_EQ(m.u8(t + 744), 0xFF);
    EXPECT_EQ(m.u8(kTargets + 1), 0) << "the seat let go";
  }
}

// A shot worth 0 sets the hit mark 0x100, but the frame does not act on it: no cue, no loss of hit
// points, and the state runs as if nothing had struck.
TEST_F(Agile, AHitWithoutDamageChangesNothing) {
  const U t = agile(18);
  shoot(t, 3, 0);
  frame(t);
  EXPECT_EQ(m.u32(t + 88), 0x101u) << "the hit bit stays";
  EXPECT_EQ(m.s16(t + 112), 10);
  EXPECT_EQ(count(cue(0xA01212)), 0);
  EXPECT_EQ(count("state"), 1);
}

// Two shots of 2 take the hit points from 10 to 6 and sound two cues, but the second starts no
// motion 1040. Reacting anew each time would let steady fire hold the creature in the first frames
// of its reaction.
TEST_F(Agile, ASecondHitDuringAReactionRestartsNothing) {
  hitMotions(1);
  const U t = agile(1);
  m.set8(t + 741, 0x08);  // back to the approach after it
  shoot(t, 3, 2);
  frame(t);
  ASSERT_EQ(m.s32(t + 824), 1);
  shoot(t, 4, 2);
  frame(t);
  EXPECT_EQ(m.s32(t + 824), 1) << "the reaction goes on";
  EXPECT_EQ(m.s16(t + 112), 6);
  EXPECT_EQ(count("motion 1030"), 1);
  EXPECT_EQ(count("motion 1040"), 0);
  EXPECT_EQ(count(cue(0xA01212)), 2);
  EXPECT_EQ(count("state"), 0);
  m.set8(t + 965, 0x10);  // the motion ends
  // The step is set to 5 so that its return to 0 can be seen. The 0x08 in +741 is what sends the
  // creature to state 2 when the reaction ends.
  m.set16(t + 96, 5);
  frame(t);
  EXPECT_EQ(m.u32(t + 88) & 0x18000000, 0u);
  EXPECT_EQ(m.s16(t + 92), 2);
  EXPECT_EQ(m.s16(t + 96), 0);
  EXPECT_EQ(count("state"), 1) << "the state runs again in the same frame";
}

// A hit of 10 uses up all 10 hit points. The creature leaves kLive at once and goes to state 1
// with bits 0, 27 and 28 of +88 clear, so it can be neither hit again nor held in a reaction. The
// killing cue replaces the ordinary hit cue: 0xA0120E for types 1 and 9, 0xA0131F for 38, 18 and
// 59.
TEST_F(Agile, TheKillingHitCuesByBodyTypeAndFreesThePlaceByItsBit) {
  struct Case {
    I type;
    std::uint8_t bits;
    U cue;
    bool freed;
  };
  const Case cases[] = {{1, 0, 0xA0120E, false},    {9, 0x40, 0xA0120E, true}, {38, 0, 0xA0131F, false},
                        {18, 0x40, 0xA0131F, true}, {59, 0, 0xA0131F, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.type);
    host.calls.clear();
    m.set16(kLive, 3);
    const U t = agile(c.type, 5);
    m.set8(t + 741, c.bits);
    m.set8(t + 743, 2);
    // A place takes 20 bytes, so place 2, stored at +743, has its mark at kPlaces + 40. Bit 0x40
    // of +741 frees it at the kill; without the bit it is left for the landing.
    m.set8(kPlaces + 40, 1);
    m.set8(t + 744, 0);
    m.set8(kTargets, 1);
    m.set16(t + 96, 4);
    shoot(t, 3, 10);
    frame(t);
    EXPECT_EQ(m.s16(kLive), 2);
    EXPECT_EQ(m.u8(kPlaces + 40), c.freed ? 0 : 1);
    EXPECT_EQ(m.u32(t + 88) & 0x18000001, 0u) << "unhittable, no reaction";
    EXPECT_EQ(count(cue(c.cue)), 1);
    EXPECT_EQ(count(cue(0xA01212)), 0);
    EXPECT_EQ(m.s16(t + 92), 1);
    EXPECT_EQ(m.s16(t + 96), 0);
    EXPECT_EQ(m.u8(kTargets), 0);
  }
}

// Both hits cost a point and sound the cue. On the floor that is all; at height 4 the creature
// also falls with motion 440 and gets model 6349 into its hand, because the host shows that hand
// as empty.
TEST_F(Agile, MoodyFlinchesOnlyInTheAir) {
  for (F y : {0.0f, 4.0f}) {
    SCOPED_TRACE(y);
    host.calls.clear();
    const U t = agile(92);
    m.setf32(t + 36, y);
    shoot(t, 3, 1);
    frame(t);
    EXPECT_EQ(m.s16(t + 112), 9);
    EXPECT_EQ(count(cue(0xA01212)), 1);
    EXPECT_EQ((m.u32(t + 88) & 0x10000000) != 0, y > 0.0f);
    EXPECT_EQ(count("motion 440"), y > 0.0f ? 1 : 0);
    EXPECT_EQ(count("role 6 6349"), y > 0.0f ? 1 : 0) << "a new projectile in the hand as it falls";
  }
}

TEST_F(Agile, TheLastCreatureOfChapterOnesFourthListLeavesBySide) {
  struct Case {
    std::int16_t live, state, step;
    I status;
    bool acts;
    std::int16_t newStep;
    std::uint8_t route;
  };
  // Being the last one alive clears the flags in +88, also in state 3. From state 2 it goes on to
  // state 12, and below step 9 the step is lifted to 9 and the route written from +796. At step 10
  // the step and the route stay as they are. With two alive nothing changes.
  const Case cases[] = {
      {1, 2, 3, 1, true, 9, 1}, {1, 2, 8, 0, true, 9, 0}, {1, 2, 10, 1, true, 10, 0x55},
      {1, 3, 3, 1, true, 3, 0x55}, {2, 2, 3, 1, false, 3, 0x55},
  };
  m.set8(kChapter, 0);
  m.set8(kArea, 4);
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.live << " " << c.state << " " << c.step);
    m.set16(kLive, static_cast<std::uint16_t>(c.live));
    // 0x55 is neither of the two route values, so it shows where the check left the route alone.
    m.set8(kRoute, 0x55);
    const U t = agile(1, c.state);
    m.set32(t + 88, 0x10000001);
    m.set16(t + 96, static_cast<std::uint16_t>(c.step));
    m.set32(t + 796, static_cast<U>(c.status));
    host.kind70_ch1_route_check(t);
    EXPECT_EQ(m.u32(t + 88), c.acts ? 0u : 0x10000001u);
    EXPECT_EQ(m.s16(t + 92), c.acts && c.state == 2 ? 12 : c.state);
    EXPECT_EQ(m.s16(t + 96), c.newStep);
    EXPECT_EQ(m.u8(kRoute), c.route);
  }
  // Still entering (+800 not 0), or another chapter: nothing.
  const U t = agile(1, 2);
  m.set16(kLive, 1);
  m.set32(t + 800, static_cast<U>(-1));
  host.kind70_ch1_route_check(t);
  m.set32(t + 800, 0);
  m.set8(kChapter, 1);
  host.kind70_ch1_route_check(t);
  EXPECT_EQ(m.s16(t + 92), 2);
  EXPECT_EQ(m.u32(t + 88), 1u);
}

// A shot in the air: the fall away from the camera, four landings, then the
// creature stands again and thinks.
TEST_F(Agile, AFallingReactionLandsFourTimesAndStandsAgain) {
  const U t = agile(18);
  // Off the floor, even a hit on part 3 starts a fall. +64 is the depth in camera space, from
  // which the fall's end point is set farther away.
  m.setf32(t + 36, 3.0f);
  m.setf32(t + 64, 10.0f);
  m.set32(t + 796, 1);
  // The fall has to end on the height the host answers, which the check on +36 below confirms.
  host.ground = -1.0f;
  shoot(t, 3, 1);
  frame(t);
  int frames = 1;
  while ((m.u32(t + 88) & 0x10000000) != 0 && frames < 600) frame(t), ++frames;
  // The limit of 600 frames keeps a fall that does not end from hanging the test.
  ASSERT_LT(frames, 600);
  EXPECT_GT(frames, 30) << "the arc takes 30 frames";
  EXPECT_EQ(count("splat"), 1) << "the first landing only";
  EXPECT_EQ(count(cue(0xA01224)), 4);
  EXPECT_EQ(count("motion 416"), 4);
  EXPECT_EQ(m.f32(t + 36), -1.0f) << "on the ground";
  EXPECT_EQ(m.s32(t + 80), 40);
  EXPECT_EQ(m.s32(kStatus + 4), -1);
  EXPECT_EQ(m.u32(t + 804) & 0x28, 0u);
  EXPECT_EQ(m.u32(t + 88) & 0x1C000000, 0u);
  EXPECT_EQ(m.s16(t + 96), 0);
  EXPECT_EQ(count("state"), 1) << "paused through the fall, thinking in the frame it ends";
}

// ---- Geometry, on the coprocessor and with host math.

struct AgileGeometry : Agile, ::testing::WithParamInterface<bool> {
  // The camera turned a quarter about y and standing at (10, 2, -5): a point
  // (x, y, z) of its space lies at (z + 10, y + 2, -x - 5).
  void SetUp() override {
    Agile::SetUp();
    // The parameter chooses the path: true for host math, false for the coprocessor. The same
    // camera is loaded into both places below, so one set of expected positions serves both.
    host.pcMode = GetParam() ? 1 : 0;
    // Three rows of rotation and then the position. x multiplies the first row, y the second and z
    // the third: (1, 2, 3) turns into (3, 2, -1), and adding (10, 2, -5) gives (13, 4, -6).
    const std::array<float, 12> camera = {0, 0, -1, 0, 1, 0, 1, 0, 0, 10, 2, -5};
    vesk::test::loadMatrix(host, camera, 1);
    host.pmStored[0] = vesk::port::pm::from_copro(camera);
  }
  // Works out the camera-to-world step by hand, apart from the code under test. It must be changed
  // together with the matrix in SetUp.
  static std::array<F, 3> world(F x, F y, F z) { return {z + 10.0f, y + 2.0f, -x - 5.0f}; }
};

// Height is left out. Forty-nine units straight above the camera gives 0; offsets of 3 in x and 4
// in z give 5, with y still at 50. The host path is held to 0.05, the coprocessor path to 1e-4.
TEST_P(AgileGeometry, TheDistanceToTheCameraLiesInTheGround) {
  m.setf32(kCamera, 3.0f);
  m.setf32(kCamera + 4, 1.0f);
  m.setf32(kCamera + 8, -4.0f);
  const U t = agile(1);
  m.setf32(t + 32, 3.0f);
  m.setf32(t + 36, 50.0f);
  m.setf32(t + 40, -4.0f);
  EXPECT_NEAR(host.kind70_camera_distance(t), 0.0f, 1e-3f) << "straight above the camera";
  m.setf32(t + 32, 6.0f);
  m.setf32(t + 40, 0.0f);
  EXPECT_NEAR(host.kind70_camera_distance(t), 5.0f, GetParam() ? 0.05f : 1e-4f);
}

// Sides 0 to 3 give a quarter turn, three quarters, a half and none. Sides 4 and 5 are not handled
// and must leave the heading of 0x1234 as it was.
TEST_P(AgileGeometry, TheSideSetsTheHeading) {
  const U headings[] = {0x4000, 0xC000, 0x8000, 0, 0x1234, 0x1234};
  for (U side = 0; side < 6; ++side) {
    const U t = agile(1);
    m.set32(t + 48, 0x1234);
    m.set8(t + 745, static_cast<std::uint8_t>(side));
    host.kind70_call(0x2F730, t);
    EXPECT_EQ(m.u32(t + 48), headings[side]) << side;
  }
}

TEST_P(AgileGeometry, TheAimPointLiesOnTheTargetsHalfOfTheView) {
  struct Case {
    std::uint8_t seat;
    std::int16_t players;
    F x, y;  // the offsets at depth 8
  };
  // The offsets are 124 and -350 units scaled from a distance of 496 to the depth of 8, which
  // gives 2 and about -5.65. Seat 0 aims to the left, seat 1 to the right. With one player x is 0
  // whatever the seat, and with two players but no seat held the point lies straight ahead.
  const F sx = 124.0f * 8 / 496, sy = -350.0f * 8 / 496;
  const Case cases[] = {{0xFF, 2, 0, 0}, {0, 2, -sx, sy}, {1, 2, sx, sy}, {0xFF, 1, 0, sy}, {1, 1, 0, sy}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << int{c.seat} << " " << c.players);
    m.set16(kPlayers, static_cast<std::uint16_t>(c.players));
    const U t = agile(1);
    m.set8(t + 744, c.seat);
    // The routine works in the camera's space for a while; the index must be back where it was
    // when it returns.
    const I index = host.pcmIndex;
    host.kind70_call(0x92C40, t);
    EXPECT_EQ(host.pcmIndex, index);
    const auto want = world(c.x, c.y, 8.0f);
    for (U k = 0; k < 3; ++k) EXPECT_NEAR(m.f32(t + 928 + 4 * k), want[k], 1e-4f) << k;
  }
}

// The creature's camera-space position (1, 2, 3) is pushed 8 deeper to (1, 2, 11), which is (21,
// 4, -6) in the world; the end point is 3 higher, at y 7. The arc gets 30 frames, and the ground's
// height 0.5 is both returned and kept at +828.
TEST_P(AgileGeometry, TheFallStartsTowardItsPointBeyondTheCreature) {
  m.setf32(kCamera, 0.0f);
  m.setf32(kCamera + 4, 10.0f);
  m.setf32(kCamera + 8, 0.0f);
  for (bool flat : {false, true}) {
    SCOPED_TRACE(flat);
    host.coproCalls.clear();
    const U t = agile(1);
    m.setf32(t + 32, 3.0f);
    m.setf32(t + 40, 4.0f);
    for (U k = 0; k < 3; ++k) m.setf32(t + 56 + 4 * k, 1.0f + static_cast<F>(k));
    const I index = host.pcmIndex;
    const U scratch = host.localScratch;
    host.ground = 0.5f;
    EXPECT_EQ(host.kind70_fall_start(t, 8.0f, flat), 0.5f);
    EXPECT_EQ(host.pcmIndex, index);
    EXPECT_EQ(host.localScratch, scratch);
    const auto end = world(1.0f, 2.0f, 3.0f + 8.0f);
    EXPECT_NEAR(m.f32(t + 928), end[0], 1e-4f);
    EXPECT_NEAR(m.f32(t + 932), end[1] + 3.0f, 1e-4f) << "three above the point";
    EXPECT_NEAR(m.f32(t + 936), end[2], 1e-4f);
    EXPECT_EQ(m.s32(t + 752), 30);
    EXPECT_EQ(m.f32(t + 828), 0.5f);
    // The heading is taken along the line from the creature at (3, 0, 4) to the camera at (0, 10,
    // 0). A flat fall passes 0 for the height difference.
    EXPECT_EQ(m.u32(t + 48), host.vec_heading(-3.0f, flat ? 0.0f : 10.0f, -4.0f));
    // On the coprocessor path the call log gives a second view: the second argument of function 15
    // must be 0 exactly when the fall is flat.
    if (!GetParam()) {
      bool flatCall = false;
      for (const auto& call : host.coproCalls)
        if (call.fn == 15) flatCall = call.args.at(1) == 0;
      EXPECT_EQ(flatCall, flat) << "no vertical part when flat";
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Paths, AgileGeometry, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "HostMath" : "Coprocessor"; });

// ---- Landings and leaving.

TEST_F(Agile, LandingsBounceAtAFifthAndTheFourthEndsTheFall) {
  const U t = agile(1);
  host.ground = 1.0f;
  // 1 stands for a landing after which the fall goes on, 2 for the fourth, which ends it. The loop
  // puts the creature back on its mark with a downward speed each time, so every call is a
  // landing.
  const I results[] = {1, 1, 1, 2};
  for (int n = 0; n < 4; ++n) {
    SCOPED_TRACE(n);
    m.setf32(t + 36, 1.0f);
    m.setf32(t + 828, 1.0f);
    m.setf32(t + 124, -0.5f);
    F h = 0.0f;
    EXPECT_EQ(host.kind70_fall_floor(t, h), results[n]);
    EXPECT_EQ(h, 1.0f);
    // The product is formed in double and narrowed once, and the comparison is exact. A speed of
    // -0.5 becomes 0.1 upwards and is applied in the same call, so the creature is at 1.1
    // afterwards.
    EXPECT_EQ(m.f32(t + 124), static_cast<F>(-0.5 * -0.2));
    EXPECT_EQ(m.f32(t + 36), 1.0f + static_cast<F>(-0.5 * -0.2));
  }
  EXPECT_EQ(count("splat"), 1);
  EXPECT_EQ(count(cue(0xA01224)), 4);
  EXPECT_EQ(count("motion 416"), 4);
}

TEST_F(Agile, AFallAtItsGroundLandsInTheSameFrameAndKeepsItsMark) {
  const U t = agile(1);
  host.ground = 1.0f;
  m.setf32(t + 828, 2.0f);
  F h = 0.0f;
  m.setf32(t + 36, 2.5f);
  EXPECT_EQ(host.kind70_fall_floor(t, h), 0) << "above its mark: in the air";
  EXPECT_EQ(m.f32(t + 828), 1.0f) << "the mark follows the ground";
  // +828 holds the height at which the fall counts as landed. At 2.5 the creature is above the
  // mark 2, so the call returns 0 and lowers the mark to the ground's 1. Set back to 2 with the
  // creature exactly there, the call lands and the mark stays at 2.
  m.setf32(t + 828, 2.0f);
  m.setf32(t + 36, 2.0f);
  EXPECT_EQ(host.kind70_fall_floor(t, h), 1);
  EXPECT_EQ(m.f32(t + 828), 2.0f);
}

// Bit 0x10 of +741 chooses the ceiling check in place of the walls. Either touch starts the tumble
// motion 440 over again and clears bit 26, which had stopped the clock.
TEST_F(Agile, ATouchOfTheRoomTumblesItAgain) {
  const U t = agile(1);
  for (std::uint8_t bits : {0, 0x10}) {
    host.calls.clear();
    m.set8(t + 741, bits);
    host.touched = 1;
    m.set32(t + 88, 1u << 26);
    host.kind70_fall_wall(t);
    const std::vector<std::string> want = {bits != 0 ? "ceiling" : "walls", "motion 440"};
    EXPECT_EQ(host.calls, want);
    EXPECT_EQ(m.u32(t + 88), 0u);
  }
}

TEST_F(Agile, LeavingRunsOnlyFromStepTenAndEndsAfterThreeArcs) {
  const U t = agile(1, 14);
  m.setf32(t + 32, 2.0f);
  m.setf32(t + 40, 3.0f);
  m.setf32(t + 928, 2.0f);
  m.setf32(t + 936, 4.6f);
  // Steps below 10 and a step past the end are tried, and all 968 bytes of the creature are
  // compared, so a stray write anywhere in it is caught.
  for (std::int16_t step : {0, 9, 14}) {
    m.set16(t + 96, static_cast<std::uint16_t>(step));
    std::vector<std::uint8_t> before, after;
    for (U k = 0; k < 968; ++k) before.push_back(m.u8(t + k));
    host.kind70_leave(t, -52.0f);
    for (U k = 0; k < 968; ++k) after.push_back(m.u8(t + k));
    EXPECT_EQ(before, after) << step;
  }
  m.set16(t + 96, 10);
  host.kind70_call(0x8F780, t);
  EXPECT_EQ(m.s16(t + 96), 10) << "1.6 away: walks on";
  // The creature is at z 3. At 4.6 it was 1.6 short of its point; at 4.5 it is 1.5 away, which
  // counts as arrived. It then turns to heading 0 and its next point, x -52, is set in the same
  // call.
  m.setf32(t + 936, 4.5f);
  host.kind70_call(0x8F780, t);
  EXPECT_EQ(m.s16(t + 96), 11);
  EXPECT_EQ(m.u32(t + 48), 0u);
  EXPECT_EQ(count("motion 414"), 1);
  EXPECT_EQ(m.f32(t + 928), -52.0f);
  EXPECT_EQ(m.f32(t + 932), 5.0f);
  EXPECT_EQ(m.f32(t + 936), -16.0f);
  EXPECT_EQ(m.s32(t + 748), 1) << "the arc advanced in the same frame";
  // Counting starts at 1 because the call that set the first arc also flew its first frame. Three
  // arcs of 39 frames make 117, and the call after that ends the task.
  int frames = 1;
  while (run([&] { host.kind70_call(0x8F780, t); }) && frames < 200) ++frames;
  EXPECT_EQ(frames, 3 * 39) << "the task ends in the next frame";
  EXPECT_EQ(count("free"), 1);
  EXPECT_EQ(m.f32(t + 928), -52.0f);
  EXPECT_EQ(m.f32(t + 932), 30.0f);
  EXPECT_EQ(m.f32(t + 936), 30.0f);
}


// ---- Approach, thinking, turn and stance.

// Sets the random state so that the next rand() % mod gives value.
void nextRand(vesk::port::Mem& m, U mod, U value) {
  // Tries seeds from 0 upwards until one gives the wanted draw. The multiplier, the addend and the
  // shift must be those of the creature code's rand(), or the tests pick the wrong branch. value
  // has to be below mod, otherwise the loop finds nothing.
  for (U s = 0;; ++s)
    if (((s * 1103515245u + 12345u) >> 16) % mod == value) return m.set32(0x53E380, s);
}

struct AgileThink : Agile {
  // A creature d units from the camera along z, thinking.
  U thinker(I type, F d) {
    // The camera is left at the origin, so d is the distance the routines measure. Step 1 skips
    // the start of the thinking motion, which happens in step 0.
    const U t = agile(type);
    m.setf32(t + 40, d);
    m.set16(t + 96, 1);
    return t;
  }
};

TEST_F(AgileThink, AMonkeyFarOffNeverChoosesAndAttacksWithinTwentyFive) {
  const U t = thinker(1, 60.5f);
  m.set8(t + 741, 0x06);
  for (int n = 0; n < 50; ++n) {
    // The random state is compared, not just the outcome: a draw that happened to choose waiting
    // would look the same in +92 but would shift each later draw.
    const U before = m.u32(0x53E380);
    host.kind70_st03_think(t);
    ASSERT_EQ(m.u32(0x53E380), before) << "no draw beyond 60";
    ASSERT_EQ(m.s16(t + 92), 3);
  }
  m.setf32(t + 40, 24.9f);
  // A decision to wait is set on purpose. Coming closer than 25 must override it and clear it.
  m.set32(t + 816, 1);
  host.kind70_st03_think(t);
  EXPECT_EQ(m.s16(t + 92), 4);
  EXPECT_EQ(m.s16(t + 96), 0);
  EXPECT_EQ(m.s32(t + 816), 0);
  EXPECT_EQ(m.s32(kStatus), 4);
}

// Draw 0 turns (9), draw 2 goes to a wall in state 6 if bit 0x04 is set, and draw 3 in state 7 if
// bit 0x02 is set. The remaining draws shown here wait in state 3 and set the decision at +816,
// which keeps the monkey from drawing again.
TEST_F(AgileThink, AMonkeysChoiceByTheDrawAndItsWallBits) {
  struct Case {
    U r;
    std::uint8_t bits;
    std::int16_t state;
    I decided;
  };
  const Case cases[] = {
      {0, 0x06, 9, 0}, {1, 0x06, 3, 1}, {2, 0x04, 6, 0}, {4, 0x02, 3, 1},
      {3, 0x02, 7, 0}, {7, 0x04, 3, 1}, {6, 0x00, 3, 1}, {5, 0x00, 3, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.r << " " << int{c.bits});
    const U t = thinker(38, 40.0f);
    m.set8(t + 741, c.bits);
    // A speed left over from before shows whether the choice stops the creature: it stays at 1
    // while the monkey waits and becomes 0 when it moves to another state.
    m.setf32(t + 120, 1.0f);
    nextRand(m, 8, c.r);
    host.kind70_think_monkey(t);
    EXPECT_EQ(m.s16(t + 92), c.state);
    EXPECT_EQ(m.s32(t + 816), c.decided);
    EXPECT_EQ(m.s32(kStatus), c.state);
    EXPECT_EQ(m.s16(t + 96), 0) << "a waiting monkey starts its state over";
    EXPECT_EQ(m.f32(t + 120), c.state == 3 ? 1.0f : 0.0f) << "stopped when it leaves the state";
  }
}

// Type 37 throws with no knife out and turns (9) with one out; type 68 throws with one out and
// turns with two. A knife shown at node 8 is hand 0, at node 5 hand 1, and node 8 wins when both
// show one. With empty hands the creature records -1 and waits.
TEST_F(AgileThink, KnifeThrowersThrowWithinTheirLimitAndAKnifeInHand) {
  struct Case {
    I type;
    I inFlight;
    U hand8, hand5;
    std::int16_t state;
    I hand;
  };
  const Case cases[] = {
      {37, 0, 384, 0, 23, 0},   {37, 1, 384, 0, 9, 0},     {37, 0, 0, 386, 23, 1}, {37, 0, 0, 0, 3, -1},
      {68, 1, 6229, 0, 23, 0},  {68, 2, 6229, 0, 9, 0},    {87, 1, 0, 6655, 23, 1}, {87, 0, 6654, 6655, 23, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.type << " " << c.inFlight << " " << c.hand8 << " " << c.hand5);
    host.nodeModels = {{8, c.hand8}, {5, c.hand5}};
    m.set32(kKnives, static_cast<U>(c.inFlight));
    const U t = thinker(c.type, 40.0f);
    m.set16(t + 96, 1);
    // 7 is not a hand number, so the checks see that the routine wrote +800 and did not find it
    // right by chance. The draw is the same in each case, so the outcomes differ by limit and hand
    // alone.
    m.set32(t + 800, 7);
    nextRand(m, 8, 5);
    host.kind70_think_knife(t, false);
    EXPECT_EQ(m.s16(t + 92), c.state);
    EXPECT_EQ(m.s32(kStatus), c.state);
    if (c.state != 9) {
      EXPECT_EQ(m.s32(t + 800), c.hand);
    }
    EXPECT_EQ(m.s32(t + 816), c.state == 3 ? 1 : 0) << "no knife shown: it waits";
    EXPECT_EQ(m.s16(t + 96), c.state == 3 ? 1 : 0) << "a waiting thrower keeps its step";
  }
}

// With the second argument true, draws 1 and 2 mean waiting. Draw 4 with no player in the game
// gives the turn, state 9, instead of a throw at nobody.
TEST_F(AgileThink, AQuietThrowerWaitsOnTheLowDrawsAndNoPlayerMeansATurn) {
  host.nodeModels = {{8, 6229}};
  for (U r : {1u, 2u}) {
    const U t = thinker(68, 40.0f);
    nextRand(m, 8, r);
    host.kind70_think_knife(t, true);
    EXPECT_EQ(m.s16(t + 92), 3) << r;
    EXPECT_EQ(m.s32(t + 816), 1);
  }
  m.set16(kPlayers, 0);
  const U t = thinker(68, 40.0f);
  nextRand(m, 8, 4);
  host.kind70_think_knife(t, true);
  EXPECT_EQ(m.s16(t + 92), 9);
  // Close in, the thrower attacks; its status word keeps what it chose.
  m.set16(kPlayers, 2);
  // Draw 1 chose to wait and wrote 3 to the status word; the distance of 24 then put state 4 over
  // it without writing the status again.
  const U u = thinker(37, 24.0f);
  m.set32(kStatus, 7);
  nextRand(m, 8, 1);
  host.kind70_think_knife(u, false);
  EXPECT_EQ(m.s16(u + 92), 4);
  EXPECT_EQ(m.s32(kStatus), 3);
}

TEST_F(AgileThink, ThinkingStartsTheMotionOfItsBodyTypeAndAsksItsRoutine) {
  // The draw 2 tells the routines apart: a monkey without wall bits waits,
  // rubin rolls, moody rises to the ceiling, drake finds no knife in hand
  // and waits, kageta waits at once (its knife hand untouched).
  struct Case {
    I type;
    U motion;
    std::int16_t state;
    I hand;
  };
  const Case cases[] = {{1, 448, 3, 7}, {18, 137, 24, 7}, {92, 448, 29, 7}, {37, 137, 3, -1}, {87, 123, 3, 7}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.type);
    host.calls.clear();
    const U t = thinker(c.type, 40.0f);
    // Step 0 does both things in one call: it starts the body type's motion and then goes on to
    // the choice. The 7 at +800 shows which routine touched the knife hand; only type 37 does
    // here, with -1.
    m.set16(t + 96, 0);
    m.set32(t + 800, 7);
    nextRand(m, 8, 2);
    host.kind70_st03_think(t);
    EXPECT_EQ(count("side"), 1);
    EXPECT_EQ(count("motion " + std::to_string(c.motion)), 1);
    EXPECT_EQ(m.s16(t + 92), c.state);
    EXPECT_EQ(m.s32(t + 800), c.hand);
  }
}

// Unlike the monkey's, this choice has no waiting result in the draws tried: without a usable wall
// the creature rolls (24), draw 0 turns it (9), and a set wall bit can send it to state 6 or 7.
// Beyond 60 it keeps its state.
TEST_F(AgileThink, RubinChoosesEveryFrameBelowSixty) {
  struct Case {
    U r;
    std::uint8_t bits;
    std::int16_t state;
  };
  const Case cases[] = {{0, 0x06, 9}, {4, 0x06, 24}, {7, 0, 24}, {1, 0, 24}, {2, 0x04, 6}, {3, 0x02, 7}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.r << " " << int{c.bits});
    const U t = thinker(18, 59.9f);
    m.set8(t + 741, c.bits);
    nextRand(m, 8, c.r);
    host.kind70_think_rubin(t);
    EXPECT_EQ(m.s16(t + 92), c.state);
    EXPECT_EQ(m.s32(kStatus), c.state);
    EXPECT_EQ(m.s16(t + 96), 0);
  }
  const U t = thinker(18, 60.5f);
  host.kind70_think_rubin(t);
  EXPECT_EQ(m.s16(t + 92), 3) << "beyond 60 it makes no choice";
  // With both wall bits the second draw picks the wall: even z, odd x.
  for (U r2 : {0u, 1u}) {
    const U u = thinker(18, 30.0f);
    m.set8(u + 741, 0x06);
    for (U s = 0;; ++s) {
      // a is the generator's whole state after the first draw and b after the second, so b is
      // computed from a before the shift. The search needs a first draw of 1 modulo 8 and a second
      // of the wanted parity: even goes to state 7, odd to state 6.
      const U a = s * 1103515245u + 12345u, b = a * 1103515245u + 12345u;
      if ((a >> 16) % 8 == 1 && (b >> 16) % 2 == r2) {
        m.set32(0x53E380, s);
        break;
      }
    }
    host.kind70_think_rubin(u);
    EXPECT_EQ(m.s16(u + 92), r2 == 0 ? 7 : 6);
  }
}

// Draw 0 turns (9) and 2 goes up to the ceiling throw (29). Draw 4 with bit 0x04 gives state 6 and
// draw 5 with bit 0x02 state 7; the other cases listed end in 29 despite their wall bits.
TEST_F(AgileThink, MoodyKeepsItsDecisionUntilTheCameraComesClose) {
  struct Case {
    U s;
    std::uint8_t bits;
    std::int16_t state;
  };
  const Case cases[] = {{0, 0, 9}, {2, 0, 29}, {3, 0x06, 29}, {4, 0x04, 6}, {6, 0x02, 29}, {5, 0x02, 7}, {7, 0x04, 29}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.s);
    const U t = thinker(59, 40.0f);
    m.set8(t + 741, c.bits);
    m.setf32(t + 120, 1.0f);
    nextRand(m, 8, c.s);
    host.kind70_think_moody(t);
    EXPECT_EQ(m.s16(t + 92), c.state);
    EXPECT_EQ(m.s32(t + 816), 0);
    EXPECT_EQ(m.f32(t + 120), 0.0f);
  }
  const U t = thinker(93, 40.0f);
  // Draw 1 is the one that waits. It sets +816, and twenty more calls must leave the state alone;
  // without that mark one of the later draws would soon choose something else.
  nextRand(m, 8, 1);
  host.kind70_think_moody(t);
  EXPECT_EQ(m.s32(t + 816), 1);
  for (int n = 0; n < 20; ++n) host.kind70_think_moody(t);
  EXPECT_EQ(m.s16(t + 92), 3) << "decided: no new draw";
  m.setf32(t + 40, 24.0f);
  nextRand(m, 8, 2);
  // The decision is cleared so that a draw is really made: 2 picks state 29, and the distance of
  // 24 then turns it into state 4. The status follows to 4 here, unlike a knife thrower's.
  m.set32(t + 816, 0);
  host.kind70_think_moody(t);
  EXPECT_EQ(m.s16(t + 92), 4) << "close in: the bite, whatever the draw chose";
  EXPECT_EQ(m.s32(kStatus), 4);
}

TEST_F(AgileThink, TheTurnEndsWithItsMotion) {
  const U t = thinker(1, 100.0f);
  // Bit 0x08 makes the turn end in the approach, state 2, instead of state 3.
  m.set8(t + 741, 0x08);
  m.set16(t + 92, 9);
  m.set16(t + 96, 0);
  host.kind70_st09_turn(t);
  EXPECT_EQ(count("motion 445"), 1);
  EXPECT_EQ(m.u8(t + 965) & 0x04, 0x04);
  EXPECT_EQ(m.s16(t + 92), 9);
  // 0x14 is the bit the turn holds set while it runs (0x04) together with the motion's end (0x10).
  // The turn must take its own bit back when it finishes.
  m.set8(t + 965, 0x14);
  host.kind70_st09_turn(t);
  EXPECT_EQ(count(cue(0xA01225)), 1);
  EXPECT_EQ(m.s16(t + 92), 2);
  EXPECT_EQ(m.u8(t + 965) & 0x04, 0);
}

TEST_F(AgileThink, StancesEndByTheirCountdownOrTheirMotion) {
  struct Case {
    I type;
    int frames;  // frames until the stance ends, its motion never ending
  };
  // The motion's end is not signalled in this loop, so the countdown alone ends the stance: 45
  // frames for types 37 and 18, which also cue once, 999 for types 1 and 59, and one frame for
  // type 68.
  for (const Case& c : {Case{37, 45}, Case{18, 45}, Case{1, 999}, Case{59, 999}, Case{68, 1}}) {
    SCOPED_TRACE(c.type);
    host.calls.clear();
    const U t = thinker(c.type, 100.0f);
    m.set16(t + 92, 10);
    m.set16(t + 96, 0);
    int n = 0;
    while (m.s16(t + 92) == 10 && n < 2000) host.kind70_st10_stance(t), ++n;
    EXPECT_EQ(n, c.frames);
    EXPECT_EQ(m.s16(t + 92), 3);
    EXPECT_EQ(count(cue(0xA01263)), c.type == 37 || c.type == 18 ? 1 : 0);
  }
  // A monkey's stance ends with its motion.
  const U t = thinker(9, 100.0f);
  m.set16(t + 92, 10);
  m.set16(t + 96, 0);
  host.kind70_st10_stance(t);
  m.set8(t + 965, 0x10);
  host.kind70_st10_stance(t);
  EXPECT_EQ(m.s16(t + 92), 3);
}

TEST_F(AgileThink, TheApproachFacesTheCameraAndAttacksWithinTwentyFive) {
  const U t = thinker(1, 30.0f);
  m.set16(t + 92, 2);
  m.set16(t + 96, 0);
  host.kind70_st02_approach(t);
  m.set16(t + 244, 24);
  host.kind70_st02_approach(t);
  EXPECT_EQ(m.s16(t + 96), 1);
  EXPECT_EQ(count("motion 448"), 1);
  EXPECT_EQ(count(cue(0xA01225)), 1);
  // The creature stands at z 30 and the camera at the origin, so it must face along (0, 0, -30).
  EXPECT_EQ(m.u32(t + 48), host.vec_heading(0.0f, 0.0f, -30.0f));
  m.setf32(t + 40, 24.0f);
  // At frame 25 the cue count stays at 1, and the distance of 24 starts the attack with its step
  // back at 0.
  m.set16(t + 244, 25);
  host.kind70_st02_approach(t);
  EXPECT_EQ(m.s16(t + 92), 4);
  EXPECT_EQ(m.s16(t + 96), 0);
  EXPECT_EQ(count(cue(0xA01225)), 1);
}

// ---- Bites.

struct AgileBite : Agile {
  void SetUp() override {
    Agile::SetUp();
    // With the floor at 0 and the biters placed at height 0, the leaps start and land on the
    // floor.
    m.setf32(kFloor, 0.0f);
  }
  // A creature in state 4 at (3, 0, 20) with its home there.
  U biter(I type, I status, std::int16_t setup = 0) {
    // The status word says how the creature came to bite: 3 from the ground, 6 or 7 from a wall.
    // The home position at +940 is copied as raw words, so it equals the position bit for bit.
    const U t = agile(type, 4);
    m.set16(t + 100, static_cast<std::uint16_t>(setup));
    m.set32(kStatus, static_cast<U>(status));
    m.setf32(t + 32, 3.0f);
    m.setf32(t + 40, 20.0f);
    for (U k = 0; k < 12; k += 4) m.set32(t + 940 + k, m.u32(t + 32 + k));
    return t;
  }
  // Frames of the creature's state routine (its motion frame rising), up to
  // a limit; how many ran until the state changed from state.
  int until(U t, std::int16_t state, int limit) {
    int n = 0;
    while (m.s16(t + 92) == state && n < limit) {
      // The routine is looked up again each frame in the state table, so a test has to put the
      // real address there first or it just runs the logging routine.
      host.kind70_call(m.u32(0xCA540 + 4 * static_cast<U>(state)), t);
      m.set16(t + 244, static_cast<std::uint16_t>(m.s16(t + 244) + 1));
      ++n;
    }
    return n;
  }
};

// A pick that yields 0xFF leaves the creature at step 1 of state 4, where it asks again in each
// frame. In the call that gets seat 1 it also marks the seat as taken, cues, starts motion 443 and
// goes to state 5.
TEST_F(AgileBite, WithNoSeatFreeTheCreatureWaits) {
  host.seat = 0xFF;
  const U t = biter(1, 3);
  for (int n = 0; n < 5; ++n) host.kind70_st04_wall(t);
  EXPECT_EQ(m.s16(t + 92), 4);
  EXPECT_EQ(m.s16(t + 96), 1);
  host.seat = 1;
  host.kind70_st04_wall(t);
  EXPECT_EQ(m.u8(kTargets + 1), 1);
  EXPECT_EQ(m.s16(t + 92), 5);
  EXPECT_EQ(count(cue(0xA0125B)), 1);
  EXPECT_EQ(count("motion 443"), 1);
}

TEST_F(AgileBite, TheBiteLandsAtTheLeapsEndOrFromAWallAtFrameTwentySeven) {
  struct Case {
    I status;
    std::uint8_t seat;
    std::string hit;
  };
  const Case cases[] = {{3, 0, "hit 0 1"}, {6, 1, "hit 1 0"}, {7, 0, "hit 0 0"}, {3, 0xFF, ""}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.status << " " << int{c.seat});
    host.calls.clear();
    // Byte offsets 16 and 20 are the table's entries for states 4 and 5.
    m.set32(kStates + 16, 0x8E790);
    m.set32(kStates + 20, 0x8E9C0);
    const U t = biter(1, c.status);
    host.seat = c.seat == 0xFF ? 0 : c.seat;
    until(t, 4, 5);
    ASSERT_EQ(m.s16(t + 92), 5);
    if (c.seat == 0xFF) m.set8(t + 744, 0xFF);  // let go meanwhile
    // The motion frame starts at 0 and rises by one a call, so n is also the motion frame and the
    // recorded number can be compared with it.
    m.set16(t + 244, 0);
    std::vector<int> hitFrames;  // the frames of the bite since the motion began
    for (int n = 0; n < 40 && m.s16(t + 96) < 3; ++n) {
      const auto before = host.calls.size();
      host.kind70_st05_bite(t);
      for (auto k = before; k < host.calls.size(); ++k)
        if (host.calls[k].rfind("hit", 0) == 0) hitFrames.push_back(n);
      m.set16(t + 244, static_cast<std::uint16_t>(m.s16(t + 244) + 1));
    }
    if (c.hit.empty()) {
      EXPECT_TRUE(hitFrames.empty());
      continue;
    }
    EXPECT_EQ(count(c.hit), 1);
    ASSERT_EQ(hitFrames.size(), 1u);
    // The leap starts at motion frame 8 and ends 23 frames later; from a
    // wall the bite lands at motion frame 27, during the leap.
    EXPECT_EQ(hitFrames[0], c.status == 3 ? 8 + 23 : 27);
  }
}

// The frame routine is not run, so nothing adds the speed to the position and the test places the
// creature itself. 13 from home it walks at -4 along x once the motion reaches frame 8. At exactly
// 4 away it is put on its home spot and stopped, since another step could carry it past.
TEST_F(AgileBite, WalkersGoHomeAtFourUnitsAFrameAndSnapWithinFour) {
  const U t = biter(37, 3);
  m.set16(t + 92, 5);
  m.set16(t + 96, 7);
  m.setf32(t + 32, 3.0f + 13.0f);
  m.setf32(t + 40, 20.0f);
  m.set16(t + 244, 5);
  host.kind70_st05_bite(t);
  EXPECT_EQ(count("motion 118"), 1);
  EXPECT_EQ(m.s16(t + 96), 8);
  EXPECT_EQ(m.f32(t + 120), 0.0f) << "frame 5: it stands";
  m.set16(t + 244, 8);
  host.kind70_st05_bite(t);
  EXPECT_NEAR(m.f32(t + 120), -4.0f, 1e-3f);
  EXPECT_NEAR(m.f32(t + 128), 0.0f, 1e-3f);
  EXPECT_EQ(m.f32(t + 124), 0.0f);
  m.setf32(t + 32, 3.0f + 4.0f);
  host.kind70_st05_bite(t);
  EXPECT_EQ(m.f32(t + 32), 3.0f) << "snapped home";
  EXPECT_EQ(m.f32(t + 120), 0.0f);
  EXPECT_EQ(m.s16(t + 96), 9);
  m.set8(t + 965, 0x10);
  host.kind70_st05_bite(t);
  EXPECT_EQ(m.s16(t + 92), 10);
}

// Set-up 7 alternates between the bite (4) and state 17, whose routines sit at byte offsets 16 and
// 68 of the table.
TEST_F(AgileBite, SetUpSevenBitesEveryCycle) {
  m.set32(kStates + 16, 0x8E790);
  m.set32(kStates + 68, 0x8EEE0);
  const U t = biter(1, 3, 7);
  std::vector<std::int16_t> states;
  for (int n = 0; n < 400 && count("hit 0 1") < 2; ++n) {
    host.kind70_call(m.u32(kStates + 4 * static_cast<U>(m.s16(t + 92))), t);
    m.set16(t + 244, static_cast<std::uint16_t>(m.s16(t + 244) + 1));
    // A state is noted after the call and only when it differs from the last one. The creature
    // begins in state 4, so the first entry is already 17.
    if (states.empty() || states.back() != m.s16(t + 92)) states.push_back(m.s16(t + 92));
  }
  EXPECT_EQ(count("hit 0 1"), 2);
  const std::vector<std::int16_t> want = {17, 4, 17};
  EXPECT_EQ(states, want);
  EXPECT_EQ(m.u32(t + 88) & 0x80000000u, 0x80000000u) << "in its second leap";
}

// ---- Knives and moody's projectile.

struct AgileMissiles : Agile {
  void SetUp() override {
    Agile::SetUp();
    // The camera at the origin looking along z: camera space is the world.
    vesk::test::loadMatrix(host, {1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0}, 1);
    // Seats 0 and 1 are both in play, so a missile's hit on either one can count.
    m.set16(kPresent, 2);
    m.setf32(kFloor, -5.0f);
  }
  // The thrower's hand points (camera space) 40 away from the camera.
  U thrower(I type) {
    const U t = agile(type, 23);
    // Hand 0 has its point at +568 and hand 1 at +616. Their x values of 1 and -1 tell which hand
    // a missile left, and z 40 tells it from one that starts at the origin.
    for (U at : {568u, 616u}) m.setf32(t + at + 8, 40.0f);
    m.setf32(t + 568, 1.0f);
    m.setf32(t + 616, -1.0f);
    return t;
  }
  // The task a throw made.
  U made(U routine, const std::function<void()>& make) {
    // The tasks that already ran the routine are remembered, and the one not among them is
    // returned, so missiles left from earlier cases do not confuse the search. 0 means that none
    // was made.
    const std::vector<U> before = tasks(routine);
    make();
    for (U t : tasks(routine))
      if (std::find(before.begin(), before.end(), t) == before.end()) return t;
    return 0;
  }
  U knife(U from) {
    return made(0x90FF0, [&] { host.kind70_knife_spawn(from); });
  }
  U projectile(U from) {
    return made(0x92380, [&] { host.moody_throw(from); });
  }
  // Frames of a missile's routine until its task ends (at most limit).
  int frames(U task, void (AgileHost::*routine)(U), int limit = 400) {
    // The call that ends the task is not counted. A result equal to limit means that the missile
    // was still flying.
    int n = 0;
    while (n < limit && run([&] { (host.*routine)(task); })) ++n;
    return n;
  }
};

// Taking the knife changes the hand's model to the next number, 384 to 385 or 386 to 387. With
// neither hand showing a knife the missile starts at the origin and no hand is changed.
TEST_F(AgileMissiles, AKnifeFromEitherHandOrNone) {
  struct Case {
    U hand8, hand5;
    I hand;
    F x;
    std::vector<std::string> roles;
  };
  const Case cases[] = {{384, 0, 0, 1.0f, {"role 7 385"}}, {0, 386, 1, -1.0f, {"role 6 387"}}, {0, 0, -1, 0.0f, {}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.hand);
    host.calls.clear();
    host.nodeModels = {{8, c.hand8}, {5, c.hand5}};
    const U k = knife(thrower(37));
    EXPECT_EQ(m.s32(k + 800), c.hand);
    EXPECT_EQ(m.f32(k + 32), c.x);
    EXPECT_EQ(m.f32(k + 40), c.hand == -1 ? 0.0f : 40.0f);
    EXPECT_EQ(m.u32(k + 84), 373u);
    EXPECT_EQ(host.calls, c.roles);
    host.kind70_knife_fly(k);
    // The knife spins by 6144 a frame from 0x8000, downwards from hand 0 and upwards otherwise.
    EXPECT_EQ(m.u32(k + 48), c.hand == 0 ? 0x8000u - 6144 : 0x8000u + 6144);
    host.kind70_knife_fly(k);
    EXPECT_EQ(m.u32(k + 48), c.hand == 0 ? 0x8000u - 2 * 6144 : 0x8000u + 2 * 6144);
  }
}

// A knife without a seat flies and lands the same way but strikes nobody. Step 3 is its stay: bit
// 25 of +88 hides it on odd values of the countdown, so it starts hidden at 45 and ends hidden at
// 1.
TEST_F(AgileMissiles, AKnifeStrikesItsSeatThenStaysAndBlinks) {
  for (std::uint8_t seat : {0, 1, 0xFF}) {
    SCOPED_TRACE(int{seat});
    host.calls.clear();
    host.seat = seat;
    host.nodeModels = {{8, 6654}};
    m.set32(kKnives, 0);
    const U k = knife(thrower(87));
    std::vector<int> hidden;
    int n = 0;
    while (run([&] { host.kind70_knife_fly(k); }) && n < 200) {
      if (m.s16(k + 96) == 3) hidden.push_back((m.u32(k + 88) >> 25) & 1);
      ++n;
    }
    EXPECT_EQ(count("hit " + std::to_string(seat) + " 3"), seat <= 1 ? 1 : 0);
    EXPECT_EQ(count(cue(0xA01255)), 1);
    ASSERT_EQ(hidden.size(), 45u) << "from 45 down to 1";
    for (std::size_t f = 0; f < hidden.size(); ++f) EXPECT_EQ(hidden[f], f % 2 == 0 ? 1 : 0) << f;
    EXPECT_EQ(m.s32(kKnives), -1) << "lowered at its end, below 0 too";
  }
}

// Both knives leave the same hand point, so their headings on arrival would be equal but for the
// extra 0x4000, a quarter turn, that the type 87 knife gets.
TEST_F(AgileMissiles, KagetasSecondKnifeTurnsAQuarterMoreOnArrival) {
  U headings[2];
  int k = 0;
  for (U hand8 : {6229u, 6654u}) {
    host.nodeModels = {{8, hand8}};
    const U knifeTask = knife(thrower(hand8 == 6229 ? 68 : 87));
    while (m.s16(knifeTask + 96) < 3) host.kind70_knife_fly(knifeTask);
    headings[k++] = m.u32(knifeTask + 48);
  }
  EXPECT_EQ(headings[0], headings[1] - 0x4000);
}

// The knife can lose its flight in two ways: its own hit mark 0x100, or its thrower no longer
// being hittable. Both lead to step 4, where x and z stay fixed, and the task ends once it has
// dropped below the floor at -5. The knife also becomes unhittable and gives back its place in
// kKnives, from 1 to 0.
TEST_F(AgileMissiles, AKnifeShotOrLeftByItsThrowerFallsStraightDown) {
  for (bool shot : {true, false}) {
    SCOPED_TRACE(shot);
    host.calls.clear();
    host.nodeModels = {{8, 384}};
    m.set32(kKnives, 1);
    const U from = thrower(37);
    const U k = knife(from);
    // Three frames of ordinary flight come first, so the fall starts from a knife that is already
    // moving.
    for (int n = 0; n < 3; ++n) host.kind70_knife_fly(k);
    if (shot)
      m.set32(k + 88, m.u32(k + 88) | 0x100);
    else
      m.set32(from + 88, 0);
    host.kind70_knife_fly(k);
    EXPECT_EQ(m.s16(k + 96), 4);
    const F x = m.f32(k + 32), z = m.f32(k + 40);
    const int left = frames(k, &AgileHost::kind70_knife_fly);
    EXPECT_GT(left, 1);
    EXPECT_LT(left, 400);
    EXPECT_EQ(m.f32(k + 32), x);
    EXPECT_EQ(m.f32(k + 40), z);
    EXPECT_LT(m.f32(k + 36), -5.0f);
    EXPECT_EQ(count(cue(0xA0120A)), 1);
    EXPECT_EQ(m.u32(k + 88) & 0x101, 0u);
    EXPECT_EQ(m.s32(kKnives), 0);
  }
}

TEST_F(AgileMissiles, TheProjectileWrapsItsAnimation) {
  host.nodeModels = {{5, 5712}};
  const U from = thrower(59);
  const U p = projectile(from);
  EXPECT_EQ(count("role 6 0"), 1) << "the hand is empty";
  // The thrower keeps its projectile's address at +864. The throws from the wall and the ceiling
  // read it to know when the projectile is gone.
  EXPECT_EQ(m.u32(from + 864), p);
  EXPECT_EQ(m.f32(p + 40), 40.0f);
  std::vector<U> models;
  for (int n = 0; n < 11; ++n) host.moody_projectile(p), models.push_back(m.u32(p + 84));
  // The model goes up by 2 a frame from 5712; after 5730 comes 5712 again, so the eleventh frame
  // shows the same model as the first.
  const std::vector<U> want = {5714, 5716, 5718, 5720, 5722, 5724, 5726, 5728, 5730, 5712, 5714};
  EXPECT_EQ(models, want);
  EXPECT_EQ(count(cue(0xA0134A)), 1);
}

// Step 3 is the stay after arrival. By then it has struck its seat once, whereas one shot in
// flight strikes nobody. Either way the shot ends the task in the same frame.
TEST_F(AgileMissiles, AShotProjectileBreaksInFlightOrDuringItsStay) {
  for (bool staying : {false, true}) {
    SCOPED_TRACE(staying);
    host.calls.clear();
    host.nodeModels = {{5, 6349}};
    const U p = projectile(thrower(92));
    host.moody_projectile(p);
    while (staying && m.s16(p + 96) != 3) host.moody_projectile(p);
    m.set32(p + 88, m.u32(p + 88) | 0x100);
    EXPECT_FALSE(run([&] { host.moody_projectile(p); }));
    EXPECT_EQ(count("impact 3"), 1);
    EXPECT_EQ(count(cue(0xA0124A)), 1);
    EXPECT_EQ(count("hit 0 2"), staying ? 1 : 0);
  }
}

TEST_F(AgileMissiles, AProjectileFromAnEmptyHandAndOneLeftByItsThrower) {
  // Model 1 is not a projectile of this body type, so the hand counts as empty: the missile starts
  // at the origin with type 93's model 6798, and the hand is left alone.
  host.nodeModels = {{5, 1}};
  m.set32(kKnives, 3);
  const U from = thrower(93);
  const U p = projectile(from);
  EXPECT_EQ(host.calls, std::vector<std::string>{}) << "the hand keeps its model";
  EXPECT_EQ(m.f32(p + 40), 0.0f);
  EXPECT_EQ(m.u32(p + 84), 6798u);
  // Clearing the thrower's +88 drops the projectile into its fall at step 5, where it can no
  // longer be hit.
  m.set32(from + 88, 0);
  host.moody_projectile(p);
  host.moody_projectile(p);
  EXPECT_EQ(m.s16(p + 96), 5);
  EXPECT_EQ(m.u32(p + 88) & 1, 0u);
  EXPECT_LT(frames(p, &AgileHost::moody_projectile), 400);
  EXPECT_EQ(m.s32(kKnives), 3) << "not a knife";
}

// Types 59, 93 and 92 have a projectile model each. Nothing happens when the hand already shows
// it, or for type 37, which throws knives.
TEST_F(AgileMissiles, MoodysHandGetsANewProjectileOnlyWhenEmpty) {
  struct Case {
    I type;
    U shown;
    std::vector<std::string> calls;
  };
  const Case cases[] = {{59, 0, {"role 6 5712", cue(0xA01250)}}, {93, 0, {"role 6 6798", cue(0xA01250)}},
                        {92, 0, {"role 6 6349", cue(0xA01250)}}, {59, 5712, {}}, {37, 0, {}}};
  for (const Case& c : cases) {
    host.calls.clear();
    host.nodeModels = {{5, c.shown}};
    host.agile_hand_model_restore(agile(c.type));
    EXPECT_EQ(host.calls, c.calls) << c.type;
  }
}

// ---- Wall leaps and moody's throws.

struct AgileWalls : Agile {
  void SetUp() override {
    Agile::SetUp();
    // The room: x walls -30 and 30, heights 0 and 40, z walls 50 and -10.
    const F bounds[] = {-30.0f, 30.0f, 0.0f, 40.0f, 50.0f, -10.0f};
    for (U k = 0; k < 6; ++k) m.setf32(0x51FE38 + 4 * k, bounds[k]);
    // The floor differs from the lower bound of 0 on purpose: the leap test can then tell that
    // heights are added to the floor.
    m.setf32(kFloor, -2.0f);
    m.setf32(kCamera, 9.0f);
    m.setf32(kCamera + 8, 12.0f);
  }
};

TEST_F(AgileWalls, TheWallPointBySideAndMove) {
  struct Case {
    std::uint8_t side;
    std::int16_t state;
    F x, z;
  };
  // From (3, 0, 6): a third of the way to the camera at (9, 12) is x 5 or z 8.
  const Case cases[] = {{0, 6, 5.0f, -10.0f}, {0, 7, 5.0f, 50.0f},  {1, 6, 5.0f, 50.0f},  {1, 7, 5.0f, -10.0f},
                        {2, 6, -30.0f, 8.0f}, {2, 7, 30.0f, 8.0f}, {3, 6, 30.0f, 8.0f}, {3, 7, -30.0f, 8.0f}};
  for (bool hostMath : {false, true}) {
    host.pcMode = hostMath ? 1 : 0;
    for (const Case& c : cases) {
      SCOPED_TRACE(testing::Message() << hostMath << " " << int{c.side} << " " << c.state);
      host.calls.clear();
      const U t = agile(1, c.state);
      m.setf32(t + 32, 3.0f);
      m.setf32(t + 40, 6.0f);
      m.set8(t + 745, c.side);
      // Bit 0x20 of +741, set here together with side 3, leads from the wall move to state 27
      // instead of state 8.
      m.set8(t + 741, c.side == 3 ? 0x20 : 0);
      // The two addresses are the routines of states 6 and 7. They share sides and bounds but go
      // to opposite walls: on side 2, state 6 leads to x -30 and state 7 to x 30.
      host.kind70_call(c.state == 6 ? 0x8E260 : 0x8E340, t);
      EXPECT_NEAR(m.f32(t + 928), c.x, 1e-5f);
      EXPECT_NEAR(m.f32(t + 936), c.z, 1e-5f);
      EXPECT_EQ(count(c.state == 6 ? "motion 418" : "motion 419"), 1);
      EXPECT_EQ(m.s16(t + 92), c.side == 3 ? 27 : 8);
    }
  }
}

// The room is 40 high: an odd draw gives a quarter, -2 + 10 = 8, and an even one half, -2 + 20 =
// 18.
TEST_F(AgileWalls, TheLeapReachesAQuarterOrHalfTheRoomsHeight) {
  for (bool odd : {true, false}) {
    SCOPED_TRACE(odd);
    host.calls.clear();
    const U t = agile(1, 27);
    m.setf32(t + 928, 20.0f);
    m.setf32(t + 936, 0.0f);
    m.set16(t + 244, 5);
    host.kind70_call(0x91DE0, t);
    EXPECT_EQ(m.s16(t + 96), 0) << "waits for motion frame 6";
    // The draw is made in the call that sets the leap, at motion frame 6, so the seed has to be
    // set just before that call.
    m.set16(t + 244, 6);
    nextRand(m, 2, odd ? 1 : 0);
    int n = 0;
    while (m.s16(t + 92) == 27 && n < 40) {
      host.kind70_call(0x91DE0, t);
      if (n == 0) {
        EXPECT_EQ(m.f32(t + 932), odd ? -2.0f + 10.0f : -2.0f + 20.0f);
        EXPECT_EQ(m.f32(t + 124), 0.0f) << "the leap starts in the next frame";
      }
      ++n;
    }
    EXPECT_EQ(n, 19) << "the frame that sets the leap, 17 frames of flight, on in the landing frame";
    EXPECT_EQ(m.s16(t + 92), 28);
    EXPECT_EQ(count(cue(0xA01225)), 1);
  }
}

TEST_F(AgileWalls, MoodyWaitsOnTheWallWhileItsProjectileCanBeHit) {
  m.set32(kStates + 4 * 28, 0x91F00);
  host.nodeModels = {{5, 5712}};
  const U t = agile(59, 28);
  // Status 7 selects the motions 325, 327 and 329. The first call runs through the hold into step
  // 2, so both opening motions are logged at once.
  m.set32(kStatus, 7);
  host.kind70_call(0x91F00, t);
  EXPECT_EQ(count("motion 325"), 1);
  EXPECT_EQ(count("motion 327"), 1);
  EXPECT_EQ(m.s16(t + 96), 2);
  m.set16(t + 244, 29);
  host.kind70_call(0x91F00, t);
  const U p = m.u32(t + 864);
  ASSERT_NE(p, 0u);
  EXPECT_EQ(m.u32(p), 0x92380u);
  // The projectile's own routine is not run here, so it neither lands nor ends, and the creature
  // must go on waiting at step 3 for as long as the projectile stays hittable.
  for (int n = 0; n < 500; ++n) host.kind70_call(0x91F00, t);
  EXPECT_EQ(m.s16(t + 96), 3) << "the projectile still flies";
  EXPECT_EQ(count("motion 329"), 0);
  // Clearing the projectile's flags makes it count as gone. Node 5 is emptied in the next line
  // because the host does not update the hand's model when the throw takes it.
  m.set32(p + 88, 0);
  host.nodeModels = {{5, 0}};
  host.kind70_call(0x91F00, t);
  EXPECT_EQ(count("role 6 5712"), 1) << "a new projectile in the hand";
  EXPECT_EQ(count("motion 329"), 1);
  m.set8(t + 965, 0x10);
  host.kind70_call(0x91F00, t);
  EXPECT_EQ(count("motion 410"), 1);
  EXPECT_EQ(m.s16(t + 96), 5);
  // The climb down flies its 49 frames from the frame after the one that
  // sets it.
  int n = 0;
  while (m.s16(t + 96) == 5 && n < 100) host.kind70_call(0x91F00, t), ++n;
  EXPECT_EQ(n, 50);
  EXPECT_EQ(m.f32(t + 36), m.f32(kFloor));
  EXPECT_EQ(m.s16(t + 92), 28) << "the landing frame only lands";
  EXPECT_EQ(count(cue(0xA01225)), 0);
  host.kind70_call(0x91F00, t);
  EXPECT_EQ(m.s16(t + 92), 10) << "standing from the next frame";
  EXPECT_EQ(count(cue(0xA01225)), 1);
}

// Below the ceiling moody rises for 29 frames from the frame after the one
// that starts the rise, throws on arrival, waits while the projectile can be
// hit and drops for 24 frames from the frame after its motion ends.
TEST_F(AgileWalls, MoodysCeilingThrowRisesAndDropsFromTheNextFrame) {
  m.set32(kStates + 4 * 29, 0x92210);
  host.nodeModels = {{5, 5712}};
  const U t = agile(59, 29);
  host.kind70_call(0x92210, t);
  EXPECT_EQ(count("motion 323"), 1);
  EXPECT_EQ(m.f32(t + 124), 0.0f) << "the rise starts in the next frame";
  int n = 0;
  while (m.s16(t + 96) == 1 && n < 100) host.kind70_call(0x92210, t), ++n;
  // 29 frames of rise and the frame that finds it over. The throw is made in that same frame, so
  // +864 is already set below.
  EXPECT_EQ(n, 30);
  EXPECT_EQ(count("motion 322"), 1) << "the throw's motion in the arrival frame";
  // The rise leaves this small upward speed behind. Finding the same value after the drop has been
  // set up shows that the drop does not move the creature until the next call.
  EXPECT_EQ(m.f32(t + 124), 0.01875f);
  const U p = m.u32(t + 864);
  ASSERT_NE(p, 0u);
  host.kind70_call(0x92210, t);
  EXPECT_EQ(m.s16(t + 96), 3) << "the projectile still flies";
  m.set32(p + 88, 0);
  host.kind70_call(0x92210, t);
  EXPECT_EQ(count("motion 324"), 1);
  m.set8(t + 965, 0x10);
  host.kind70_call(0x92210, t);
  EXPECT_EQ(count("motion 128"), 1);
  EXPECT_EQ(m.f32(t + 124), 0.01875f) << "the drop starts in the next frame";
  n = 0;
  while (m.s16(t + 92) == 29 && n < 100) host.kind70_call(0x92210, t), ++n;
  // 24 frames of drop and the landing frame. This throw returns to thinking, state 3, while the
  // throw from the wall goes through the stance, state 10.
  EXPECT_EQ(n, 25);
  EXPECT_EQ(m.s16(t + 92), 3);
}

// Moody's wall motions come from the wall move that brought it: 7 along z,
// 6 along x; with any other status it holds, throws and waits in the motion
// it has.
TEST_F(AgileWalls, MoodysWallMotionsByItsWallMove) {
  struct Case {
    I status;
    std::vector<std::string> motions;  // from the hold to the climb down
  };
  const Case cases[] = {{7, {"motion 325", "motion 327", "motion 329"}},
                        {6, {"motion 326", "motion 328", "motion 330"}},
                        {-1, {}},
                        {4, {}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.status);
    host.calls.clear();
    m.set32(kStates + 4 * 28, 0x91F00);
    host.nodeModels = {{5, 5712}};
    const U t = agile(59, 28);
    // 999 is not a motion of the creature, so finding it at the end shows that no motion was set
    // on the way.
    m.set16(t + 208, 999);
    m.set32(kStatus, static_cast<U>(c.status));
    host.kind70_call(0x91F00, t);
    m.set16(t + 244, 29);
    host.kind70_call(0x91F00, t);
    ASSERT_EQ(m.s16(t + 96), 3) << "thrown";
    // Takes the projectile's address from +864 and clears its flags, which lets the creature move
    // on from step 3 to step 4. The hand still shows 5712, so no role call follows.
    m.set32(m.u32(t + 864) + 88, 0);
    host.kind70_call(0x91F00, t);
    EXPECT_EQ(m.s16(t + 96), 4);
    std::vector<std::string> motions;
    for (const std::string& call : host.calls)
      if (call.rfind("motion ", 0) == 0) motions.push_back(call);
    EXPECT_EQ(motions, c.motions);
    if (c.motions.empty()) {
      EXPECT_EQ(m.s16(t + 208), 999) << "the motion it had";
    }
  }
}

// ---- The knife throw, the roll, state 11 and death.

TEST_F(Agile, TheKnifeLeavesTheHandAtItsThrowsFrame) {
  struct Case {
    I hand;
    U motion;
    std::int16_t frame;
  };
  // Hand 0 throws in motion 133 at frame 18, hand 1 in motion 129 at frame 22. The motion after
  // the throw has the number just below, 132 or 128.
  for (const Case& c : {Case{0, 133, 18}, Case{1, 129, 22}}) {
    SCOPED_TRACE(c.hand);
    host.calls.clear();
    m.set32(kKnives, 0);
    const U t = agile(37, 23);
    m.set32(t + 800, static_cast<U>(c.hand));
    host.kind70_st23_knife_throw(t);
    EXPECT_EQ(count("motion 131"), 1);
    EXPECT_EQ(m.f32(t + 124), 0.0f) << "the hop starts in the next frame";
    int n = 0;
    while (m.s16(t + 96) == 1 && n < 20) host.kind70_st23_knife_throw(t), ++n;
    EXPECT_EQ(n, 13) << "the hop: 12 frames of rise, then the frame that finds it over";
    EXPECT_EQ(count("motion " + std::to_string(c.motion)), 1);
    EXPECT_EQ(m.f32(t + 124), 0.075f);
    // Knives from an earlier case still exist as tasks, so the count is compared with its value
    // before the throw and not with 0.
    const std::size_t knives = tasks(0x90FF0).size();
    // Each frame before the throw's frame is tried. None may release the knife, and the step must
    // still be 2 after the last of them.
    for (std::int16_t f = 0; f < c.frame; ++f) {
      m.set16(t + 244, static_cast<std::uint16_t>(f));
      host.kind70_st23_knife_throw(t);
    }
    EXPECT_EQ(tasks(0x90FF0).size(), knives);
    EXPECT_EQ(m.s16(t + 96), 2);
    m.set16(t + 244, static_cast<std::uint16_t>(c.frame));
    host.kind70_st23_knife_throw(t);
    EXPECT_EQ(tasks(0x90FF0).size(), knives + 1);
    EXPECT_EQ(m.s32(kKnives), 1);
    EXPECT_EQ(m.s16(t + 96), 3);
    m.set8(t + 965, 0x10);
    n = 0;
    while (m.s16(t + 92) == 23 && n < 40) host.kind70_st23_knife_throw(t), ++n;
    EXPECT_EQ(m.s16(t + 92), 3);
    EXPECT_EQ(count("motion " + std::to_string(c.motion - 1)), 1);
    EXPECT_EQ(m.f32(t + 120), 0.0f);
  }
}

// At 26 the roll goes on; at 24.9 it turns into the attack, state 4. No motion end is needed.
TEST_F(Agile, TheRollLastsUntilWithinTwentyFive) {
  const U t = agile(18, 24);
  m.setf32(t + 40, 26.0f);
  host.kind70_call(0x90F20, t);
  EXPECT_EQ(count("motion 122"), 1);
  EXPECT_EQ(m.s16(t + 92), 24);
  m.setf32(t + 40, 24.9f);
  host.kind70_call(0x90F20, t);
  EXPECT_EQ(m.s16(t + 92), 4);
}

// The state sets bit 27 of +88, which makes the frame skip the state. The frame() call therefore
// changes nothing in +824, and the leap goes on when the test calls the routine directly: 25 calls
// bring the creature down to the floor at -1 and clear the flags it had set.
TEST_F(Agile, StateElevenLeapsHomeOnceItRunsAgain) {
  m.setf32(kFloor, -1.0f);
  const U t = agile(1, 11);
  m.setf32(t + 940, 5.0f);
  m.setf32(t + 948, 5.0f);
  host.kind70_call(0x8C4C0, t);
  EXPECT_EQ(m.s32(t + 824), 4);
  EXPECT_EQ(m.u32(t + 88) & 0x08000000, 0x08000000u);
  EXPECT_EQ(m.u32(t + 804) & 0x08, 0x08u);
  frame(t);
  EXPECT_EQ(m.s32(t + 824), 4) << "paused: the frame does not run it";
  int n = 0;
  while (m.s16(t + 92) == 11 && n < 40) host.kind70_call(0x8C4C0, t), ++n;
  EXPECT_EQ(n, 25);
  EXPECT_EQ(m.f32(t + 36), -1.0f);
  EXPECT_EQ(m.u32(t + 88) & 0x1C000000, 0u);
  EXPECT_EQ(m.u32(t + 804) & 0x28, 0u);
  EXPECT_EQ(count(cue(0xA01225)), 1);
}

TEST_F(Agile, TheDeadFallPaysAndBlinksAfterLandingAndEnds) {
  for (std::uint8_t bits : {0, 0x40}) {
    SCOPED_TRACE(int{bits});
    host.calls.clear();
    m.set16(kCount, 5);
    m.set32(kStates + 4, 0x8CA40);
    const U t = agile(1, 1);
    // A creature that was killed is already unhittable when state 1 begins, so bit 0 is cleared by
    // hand here.
    m.set32(t + 88, 0);
    m.set8(t + 741, bits);
    m.set8(t + 743, 3);
    // Place 3 is marked at 3 * 20 = 60 bytes. With bit 0x40 the kill has freed the place earlier,
    // and another creature may hold it by now, so the landing must not touch it.
    m.set8(kPlaces + 60, 1);
    m.setf32(t + 36, 4.0f);
    host.ground = -1.0f;
    std::vector<int> drawn;  // +88 bit 25 from the landing frame on
    std::vector<int> counts;  // the enemy count after each of those frames
    int n = 0;
    while (frame(t) && n < 600) {
      if (m.s16(t + 96) == 3) {
        drawn.push_back((m.u32(t + 88) >> 25) & 1);
        counts.push_back(m.s16(kCount));
      }
      ++n;
    }
    ASSERT_LT(n, 600);
    EXPECT_EQ(count("score 80"), 1);
    EXPECT_EQ(m.u8(kPlaces + 60), bits != 0 ? 1 : 0) << "freed on landing unless at the kill";
    // The landing frame sets the count-down to 40; the 40 frames after it
    // blink from 40 down to 1, and the 41st, which finds 0, ends the task.
    ASSERT_EQ(drawn.size(), 41u) << "the task ends 41 frames after landing";
    EXPECT_EQ(drawn[0], 0) << "drawn in its landing frame";
    // The count-down at index f is 41 - f. Even values draw (0) and odd values hide (1), so f 1 at
    // 40 is drawn and f 2 at 39 hidden.
    for (std::size_t f = 1; f < drawn.size(); ++f) EXPECT_EQ(drawn[f], f % 2 == 1 ? 0 : 1) << f;
    EXPECT_EQ(counts, std::vector<int>(41, 5)) << "still counted until the task ends";
    EXPECT_EQ(m.s16(kCount), 4);
    EXPECT_EQ(count("free"), 1);
    EXPECT_EQ(m.f32(t + 36), -1.0f);
  }
}

// A creature that found no free place (+743 255) frees none, at the
// killing hit or at the landing: the byte 255 places past the table's start
// belongs to other work memory.
TEST_F(Agile, ACreatureWithoutAPlaceFreesNoneAtTheKillOrTheLanding) {
  constexpr U kPastTable = kPlaces + 20 * 255;
  // Bit 0x40 frees a place at the kill, and without it the landing does. Both paths therefore meet
  // the place number 255.
  for (std::uint8_t bits : {0, 0x40}) {
    SCOPED_TRACE(int{bits});
    m.set16(kLive, 3);
    m.set32(kStates + 4, 0x8CA40);
    for (U k = 0; k < 16; ++k) m.set8(kPlaces + 20 * k, 1);
    m.set8(kPastTable, 0x5A);
    const U t = agile(1, 5);
    // The shot of 10 kills the creature in the first frame, and the real routine of state 1 then
    // carries it through its fall to the end of the task.
    m.set8(t + 741, bits);
    m.set8(t + 743, 0xFF);
    m.set16(t + 96, 4);
    shoot(t, 3, 10);
    host.ground = -1.0f;
    for (int n = 0; frame(t) && n < 600; ++n) {
    }
    EXPECT_EQ(m.s16(kLive), 2);
    EXPECT_EQ(m.u8(kPastTable), 0x5A);
    for (U k = 0; k < 16; ++k) EXPECT_EQ(m.u8(kPlaces + 20 * k), 1) << k;
  }
}

// ---- Entrances.

struct AgileSetups : Agile {
  // A creature spawned with a set-up at (0, 5, 40); the spawn record's
  // point is (10, 5, 20).
  U spawn(std::uint8_t setup, I type = 1, std::int16_t delay = 0, std::int16_t frames = 30, std::uint8_t status = 0) {
    // The tables must be filled before the entry is called, because the entry runs the set-up's
    // routine in the same call. What follows in a test starts after that creation frame.
    setupTables();
    m.setf32(kSpawn, 10.0f);
    m.setf32(kSpawn + 4, 5.0f);
    m.setf32(kSpawn + 8, 20.0f);
    m.set16(kSpawn + 12, static_cast<std::uint16_t>(delay));
    m.set16(kSpawn + 14, static_cast<std::uint16_t>(frames));
    m.set8(kSpawn + 16, static_cast<std::uint8_t>(type));
    m.set8(kSpawn + 17, setup);
    m.set8(kSpawn + 19, status);
    const U t = host.task_create(kEntry, 968);
    host.task_clear_work(t);
    m.set32(t + 860, kSpawn);
    m.setf32(t + 36, 5.0f);
    m.setf32(t + 40, 40.0f);
    host.kind70_saru_saruzou(t);
    return t;
  }
  // The set-up routines, and the states the set-ups hand over to.
  void setupTables() {
    // The index is the set-up's number; 3 and 4 share a routine. Several of these routines also
    // serve as a state, so the same address is put into the state table: set-ups 3 and 4 go on as
    // state 19, 5 as 15, 2 as 13, 11 as 25, 8 as 18 and 10 as 21.
    static constexpr U kRoutines[] = {0x8F090, 0x8F780, 0x8F990, 0x902F0, 0x902F0, 0x8FC30, 0x8CEB0,
                                      0x8FD90, 0x8FF00, 0x906C0, 0x909F0, 0x91960, 0x8BFC0};
    for (U k = 0; k < std::size(kRoutines); ++k) m.set32(kSetups + 4 * k, kRoutines[k]);
    m.set32(kStates + 4 * 19, 0x902F0);
    m.set32(kStates + 4 * 15, 0x8FC30);
    m.set32(kStates + 4 * 13, 0x8F990);
    m.set32(kStates + 4 * 25, 0x91960);
    m.set32(kStates + 4 * 18, 0x8FF00);
    m.set32(kStates + 4 * 21, 0x909F0);
  }
  // The state routine of the creature, as its frame runs it (the motion frame
  // rising by one after it).
  void step(U t) {
    // Calls the state's routine without the frame around it: no hits, no clocks, no drawing, and
    // no position moved by its speed. The arcs still work because the routines themselves advance
    // them.
    host.kind70_call(m.u32(kStates + 4 * static_cast<U>(m.s16(t + 92))), t);
    m.set16(t + 244, static_cast<std::uint16_t>(m.s16(t + 244) + 1));
  }
  int stepWhile(U t, std::int16_t s, int limit = 500) {
    // The call that changes the step is included in the count. A result equal to limit means that
    // the step did not end.
    int n = 0;
    while (m.s16(t + 96) == s && n < limit) step(t), ++n;
    return n;
  }
};

// Bit 0x4000 of +88 is set from the creation until the creature gets ready to jump down. The jump
// waits for motion frame 13 and the rise after it for frame 57, which the test sets by hand to
// keep the counts of the other steps apart.
TEST_F(AgileSetups, SetUpThreeLeapsOntoItsPointThenJumpsDownBesideIt) {
  m.setf32(kFloor, -3.0f);
  const U t = spawn(3, 1, 0, 30);
  EXPECT_EQ(m.s16(t + 92), 19);
  EXPECT_EQ(count("motion 414"), 1);
  EXPECT_EQ(count(cue(0xA01323)), 1);
  EXPECT_EQ(m.u32(t + 88) & 0x4000, 0x4000u);
  EXPECT_EQ(stepWhile(t, 2), 31) << "the creation frame sets the leap; its 30 frames and the landing follow";
  EXPECT_NEAR(m.f32(t + 32), 10.0f, 1e-4f);
  EXPECT_NEAR(m.f32(t + 40), 20.0f, 1e-4f);
  EXPECT_EQ(count("motion 445"), 1) << "waits there with no delay";
  EXPECT_EQ(stepWhile(t, 3), 1);
  EXPECT_EQ(m.s16(t + 96), 4);
  EXPECT_EQ(m.u32(t + 88) & 0x4000, 0u);
  m.set16(t + 244, 13);
  step(t);  // the jump down starts
  ASSERT_EQ(m.s16(t + 96), 5);
  // The spawn point's x of 10 plus 20 towards side 0 gives 30, and the height is the floor's -3.
  EXPECT_EQ(m.f32(t + 928), 30.0f) << "20 toward side 0";
  EXPECT_EQ(m.f32(t + 932), -3.0f);
  EXPECT_EQ(stepWhile(t, 5), 37) << "the 36 frames from the next frame, and the landing";
  m.set16(t + 244, 57);
  step(t);
  EXPECT_EQ(m.s16(t + 96), 7);
  EXPECT_EQ(stepWhile(t, 7), 80);
  EXPECT_EQ(m.s16(t + 92), 3);
  // Only body type 1 cues at the start.
  host.calls.clear();
  spawn(3, 9, 0, 30);
  EXPECT_EQ(count(cue(0xA01323)), 0);
}

// The leap is given two frames because its length does not matter here. This set-up runs the same
// routine as set-up 3, but waits 60 frames of its own with motion 434, where set-up 3 with no
// delay leaves after one.
TEST_F(AgileSetups, SetUpNumberFourWaitsSixtyFramesWithItsOwnMotions) {
  const U t = spawn(4, 1, 0, 2);
  stepWhile(t, 2);
  EXPECT_EQ(count("motion 434"), 1);
  EXPECT_EQ(stepWhile(t, 3), 60) << "60 frames from the frame after the landing";
  EXPECT_EQ(count("motion 446"), 1);
}

// The set-up goes straight to the bite, state 4, and takes the present position as home, so the
// creature returns to that spot. It acts in its first step alone.
TEST_F(AgileSetups, SetUpSevenBitesFromWhereItStands) {
  const U t = spawn(7);
  EXPECT_EQ(m.s16(t + 92), 4);
  EXPECT_EQ(m.f32(t + 944), 5.0f) << "home is where it was placed";
  m.set16(t + 96, 3);
  host.kind70_spawn7(t);
  EXPECT_EQ(m.s16(t + 96), 3) << "a later step does nothing";
}

TEST_F(AgileSetups, SetUpFiveWakesByItsEventList) {
  struct Case {
    std::uint8_t list;
    U flag;
  };
  // The wake-up flag depends on the event list in kArea, and lists 15 and 16 share one. Until the
  // flag is set the creature stays in state 15 and cannot be hit. A list without a flag, such as
  // 3, lets it go in the creation frame.
  for (const Case& c : {Case{6, 0x51E957}, Case{7, 0x51E970}, Case{15, 0x51E97C}, Case{16, 0x51E97C}, Case{3, 0}}) {
    SCOPED_TRACE(int{c.list});
    m.set8(kArea, c.list);
    const U t = spawn(5);
    if (c.flag == 0) {
      EXPECT_EQ(m.s16(t + 92), 3) << "hands over in its creation frame";
      EXPECT_EQ(m.u32(t + 88) & 1, 1u);
      continue;
    }
    EXPECT_EQ(m.s16(t + 92), 15);
    EXPECT_EQ(m.u32(t + 88) & 1, 0u);
    step(t);
    EXPECT_EQ(m.s16(t + 92), 15);
    m.set8(c.flag, 1);
    step(t);
    EXPECT_EQ(m.s16(t + 92), 3);
    EXPECT_EQ(m.u32(t + 88) & 1, 1u);
    // The flag is cleared for the next case. Left at 1, the one from list 15 would wake the
    // creature of list 16 before its check.
    m.set8(c.flag, 0);
  }
}

TEST_F(AgileSetups, SetUpTwoEatsShortOrLongThenJumpsDownToMinusTen) {
  m.setf32(kFloor, -2.0f);
  const U t = spawn(2, 1, 0, 0, 1);  // short
  EXPECT_EQ(count(cue(0xA01324)), 1);
  // Counting starts at 1 because the creation frame was the first frame of eating.
  int n = 1;
  while (m.s16(t + 96) == 1 && n < 100) step(t), ++n;
  EXPECT_EQ(n, 30) << "jumps in its 30th frame";
  EXPECT_EQ(stepWhile(t, 3), 78);
  EXPECT_NEAR(m.f32(t + 40), -10.0f, 1e-4f);
  // The landing point becomes the new home, with the floor's height of -2 instead of the spawn's
  // 5, and side 2 goes with it. The byte at 0x51E95A reports the jump.
  EXPECT_EQ(m.f32(t + 948), m.f32(t + 40));
  EXPECT_EQ(m.f32(t + 944), -2.0f);
  EXPECT_EQ(m.u8(t + 745), 2);
  EXPECT_EQ(m.u8(0x51E95A), 1);
  EXPECT_EQ(m.s16(t + 92), 2);
  // Status 0 takes the longer way: 119 frames in step 11, which sets 0x51E948, and 59 in step 12.
  // It then joins the short way at step 2.
  const U u = spawn(2, 1, 0, 0, 0);  // long
  EXPECT_EQ(m.s16(u + 96), 10) << "at once";
  step(u);
  EXPECT_EQ(stepWhile(u, 11), 119);
  EXPECT_EQ(m.u8(0x51E948), 1);
  EXPECT_EQ(stepWhile(u, 12), 59);
  EXPECT_EQ(m.s16(u + 96), 2);
}

// The cue sounds when 49 frames of hanging are left. With 50 that is the creation frame, with 80
// it comes later, and a delay of 49 starts past that point, so there is no cue.
TEST_F(AgileSetups, SetUpElevenCuesFortyNineFramesBeforeLettingGo) {
  for (std::int16_t hang : {50, 80, 49}) {
    SCOPED_TRACE(hang);
    host.calls.clear();
    const U t = spawn(11, 1, hang);
    EXPECT_EQ(m.u32(t + 804) & 0x10, 0x10u);
    // Frames from the cue's frame to the one that lets go.
    int sinceCue = count(cue(0xA01263)) > 0 ? 0 : -1, n = 0;
    while (m.s16(t + 96) == 1 && n < 200) {
      const long before = count(cue(0xA01263));
      step(t), ++n;
      if (sinceCue >= 0)
        ++sinceCue;
      else if (count(cue(0xA01263)) > before)
        sinceCue = 0;
    }
    EXPECT_EQ(count(cue(0xA01263)), hang >= 50 ? 1 : 0);
    EXPECT_EQ(sinceCue, hang >= 50 ? 49 : -1);
  }
}

TEST_F(AgileSetups, ALandingFarFromHomeKeepsFacingIt) {
  const U t = spawn(11, 1, 1);
  m.set16(t + 96, 5);
  // The home point is x 10, z 20, from the spawn record. 1.6 off keeps the creature in state 25,
  // turned towards home. 1.5 off along both axes is accepted although the straight distance is
  // about 2.1, so the axes are tested one by one.
  m.setf32(t + 32, 10.0f + 1.6f);
  m.setf32(t + 40, 20.0f);
  step(t);
  EXPECT_EQ(m.s16(t + 92), 25);
  EXPECT_EQ(m.u32(t + 48), host.vec_heading(-1.6f, 0.0f, 0.0f));
  m.setf32(t + 32, 10.0f + 1.5f);
  m.setf32(t + 40, 20.0f - 1.5f);
  step(t);
  EXPECT_EQ(m.s16(t + 92), 3);
}

struct AgileSpring : AgileSetups {
  // A hook that reports a hold for whatever it is asked about.
  static bool held(std::uint32_t) { return true; }
};

TEST_F(AgileSpring, SetUpEightWaitsForAHoldAndASeat) {
  // The hook is global, so it is taken out again before the checks. Left in, it would hold back
  // the attacks of later tests.
  vesk::port::gAttackHold.store(&held);
  const U t = spawn(8, 18, 0, 40);
  for (int n = 0; n < 3; ++n) host.kind70_call(0x8FF00, t);
  vesk::port::gAttackHold.store(nullptr);
  EXPECT_EQ(m.s16(t + 96), 2);
  EXPECT_EQ(count("pick any"), 0) << "held: no seat taken";
  // Until it has a seat its state is still 0: the routine runs only as the
  // set-up, here by hand.
  host.seat = 0xFF;
  host.kind70_call(0x8FF00, t);
  EXPECT_EQ(m.s16(t + 96), 2) << "no player";
  host.seat = 1;
  host.kind70_call(0x8FF00, t);
  EXPECT_EQ(m.s16(t + 96), 3);
  EXPECT_EQ(m.u8(kTargets + 1), 1);
  EXPECT_EQ(m.s16(t + 92), 18);
}

TEST_F(AgileSpring, AShortSpringBitesTwiceOnlyForSeatsInPlay) {
  // Seat 2 is out of play. The first bite, kind 2, is still sent for it, but the second, kind 1,
  // goes to seats 0 and 1 alone.
  for (std::uint8_t seat : {1, 2}) {
    SCOPED_TRACE(int{seat});
    host.calls.clear();
    host.seat = seat;
    const U t = spawn(8, 1, 0, 30);
    step(t);
    EXPECT_EQ(m.s16(t + 96), 4) << "30 frames or fewer: step 4 in the first flight frame";
    m.set16(t + 244, 22);
    step(t);
    EXPECT_EQ(count("hit " + std::to_string(seat) + " 2"), 1);
    EXPECT_EQ(count("hit " + std::to_string(seat) + " 1"), seat <= 1 ? 1 : 0);
  }
}

TEST_F(AgileSpring, SetUpTenBitesAHostageUnlessTheCameraIsClose) {
  const U hostage = 0x567000;
  m.setf32(hostage + 32, 0.0f);
  m.setf32(hostage + 40, 60.0f);
  m.set16(0x520794, 1);
  for (bool close : {false, true}) {
    SCOPED_TRACE(close);
    host.calls.clear();
    m.set32(hostage + 804, 0);
    host.nearest = hostage;
    const U t = spawn(10);
    // At z 10 the camera at the origin is within 15 and the hostage is passed over. At z 55 the
    // creature is 5 from the hostage at z 60, close enough to bite.
    m.setf32(t + 40, close ? 10.0f : 55.0f);
    EXPECT_EQ(m.s16(t + 92), 21);
    step(t);
    if (close) {
      EXPECT_EQ(m.s16(t + 96), 4) << "the camera within 15: no hostage";
      step(t);
    } else {
      EXPECT_EQ(m.s16(t + 96), 3) << "within 10 of the hostage";
      // Motion frame 30 is where the bite takes effect and the hostage's word at +804 becomes 2.
      // After either way the creature goes on to state 18, step 1, to spring at a player.
      m.set16(t + 244, 30);
      step(t);
      EXPECT_EQ(m.u32(hostage + 804), 2u);
      m.set8(t + 965, 0x10);
      step(t);
    }
    EXPECT_EQ(m.s16(t + 92), 18);
    EXPECT_EQ(m.s16(t + 96), 1);
    EXPECT_EQ(m.u32(hostage + 804), close ? 0u : 2u);
  }
}

TEST_F(AgileSetups, SetUpZeroJumpsOntoTheRoomObjectByItsSideAndLeavesTheSameWay) {
  struct Case {
    std::uint8_t side;
    F x, z;
    std::int16_t leaveState;
    F leaveX;
  };
  // The side from the spawn record decides the spot on the object and also the way out: side 1
  // lands at x -8.5 and leaves in state 14 towards -52, side 0 lands at 9.5 and leaves in state 12
  // towards 52.
  for (const Case& c : {Case{1, -8.5f, -8.0f, 14, -52.0f}, Case{0, 9.5f, 8.0f, 12, 52.0f}}) {
    SCOPED_TRACE(int{c.side});
    m.set32(kStates + 4 * 12, 0x8F090);
    m.set32(kStates + 4 * 14, 0x8F780);
    const U t = spawn(0, 1, 0, 0, c.side);
    EXPECT_EQ(m.s16(t + 92), 12);
    // -1 at +800 marks a creature that is still entering, which the route check leaves alone. It
    // cannot be hit during that time either.
    EXPECT_EQ(m.s32(t + 800), -1);
    EXPECT_EQ(m.u32(t + 88) & 1, 0u);
    m.setf32(t + 40, 33.0f);
    step(t);
    EXPECT_EQ(m.s16(t + 96), 1) << "beyond z 32";
    m.setf32(t + 40, 32.0f);
    step(t);
    EXPECT_EQ(m.f32(t + 928), c.x);
    EXPECT_EQ(m.f32(t + 932), 39.5f);
    EXPECT_EQ(m.f32(t + 936), c.z);
    EXPECT_EQ(stepWhile(t, 2), 39);
    EXPECT_EQ(m.u8(0x51E943), 1);
    // Riding: the object moves by (1, 2, 3) a frame until it signals.
    m.setf32(0x51E920, 1.0f);
    m.setf32(0x51E924, 2.0f);
    m.setf32(0x51E928, 3.0f);
    const F x = m.f32(t + 32);
    for (int n = 0; n < 5; ++n) step(t);
    EXPECT_EQ(m.s16(t + 96), 3);
    EXPECT_NEAR(m.f32(t + 32), x + 5.0f, 1e-4f);
    m.set8(0x51E944, 1);
    step(t);
    EXPECT_EQ(m.s16(t + 96), 4);
    // The signal is cleared, otherwise the next case would jump off without riding.
    m.set8(0x51E944, 0);
    // Sent away by the route check.
    m.set16(t + 92, 12);
    m.set16(t + 96, 9);
    m.set8(t + 743, 0xFF);
    m.set16(kLive, 1);
    m.set16(kCount, 1);
    step(t);
    EXPECT_EQ(m.s16(kLive), 0);
    EXPECT_EQ(m.s16(kCount), 0);
    EXPECT_EQ(m.s16(t + 92), c.leaveState);
    EXPECT_EQ(m.s16(t + 96), 10);
    EXPECT_EQ(m.f32(t + 928), c.leaveX);
  }
}

TEST_F(AgileSetups, SetUpSixJumpsAfterItsDelayWithOneSplash) {
  m.set32(kStates + 4 * 22, 0x8CEB0);
  m.set8(kChapter, 1);
  m.set8(kArea, 9);
  m.setf32(kFloor, 0.0f);
  // Delays of 0 and 1 both start the jump in the creation frame. A delay of 3 lets step 2 wait
  // first.
  for (std::int16_t delay : {1, 0, 3}) {
    SCOPED_TRACE(delay);
    host.calls.clear();
    const U t = spawn(6, 1, delay, 20);
    EXPECT_EQ(m.u32(t + 804) & 0x10, 0x10u);
    EXPECT_EQ(count("motion 436"), delay <= 1 ? 1 : 0) << "in the creation frame, step 2's first";
    int n = 1;
    while (m.s16(t + 96) == 2 && n < 20) step(t), ++n;
    while (m.s16(t + 96) == 3 && n < 200) step(t), ++n;
    // The arc has 20 frames. When it reaches the middle, frame 10, the motion changes to 437 and
    // the arc moves once more in that call, so the counter shows 11.
    EXPECT_EQ(m.s32(t + 748), 11) << "the half-way frame advanced the arc twice";
    EXPECT_EQ(count("motion 437"), 1);
    stepWhile(t, 4);
    EXPECT_EQ(count("splash"), 1);
    m.set8(t + 965, 0x10);
    step(t);
    EXPECT_EQ(m.s16(t + 92), 3);
    EXPECT_EQ(m.u32(t + 804) & 0x10, 0u);
  }
}

// This creature keeps the set-up's routine as its task routine and is not counted while hidden.
// The flag 0x51E949 ends it without touching the count. With status 1 the signal 0x51E944 runs
// down the delay of 2, and on the second call the frame routine takes over and the count rises to
// 1.
TEST_F(AgileSetups, SetUpNineVanishesUncountedOrEmergesOnTheSignal) {
  m.set32(kStates + 4 * 20, 0x906C0);
  m.set16(kCount, 0);
  const U t = spawn(9, 1, 2);
  EXPECT_EQ(m.u32(t), 0x906C0u);
  EXPECT_EQ(m.u32(t + 84), 5240u);
  EXPECT_EQ(m.s16(kCount), 0);
  m.set8(0x51E949, 1);
  EXPECT_FALSE(run([&] { host.kind70_call(0x906C0, t); }));
  EXPECT_EQ(m.s16(kCount), 0) << "never counted";
  m.set8(0x51E949, 0);
  const U u = spawn(9, 1, 2, 0, 1);
  m.set8(0x51E944, 1);
  host.kind70_call(0x906C0, u);
  EXPECT_EQ(m.s16(u + 96), 1) << "the delay";
  host.kind70_call(0x906C0, u);
  EXPECT_EQ(m.u32(u), 0x8C090u);
  EXPECT_EQ(m.u8(0x51E946), 1);
  EXPECT_EQ(m.s16(kCount), 1);
  EXPECT_EQ(count(cue(0xA01231)), 1);
  m.set8(0x51E944, 0);
}

// ---- With the event script.

// Chapter 1's fourth event list as a script that spawns a set-up 0 creature
// onto the room object, waits for it to land there, signals it to jump off
// and waits until no creature is left; its route row then picks sub-list 5
// or 6 by the route flag. Each frame walks the task group, the event task
// first; the creature's motion clock stands for its body's.
struct AgileScript : AgileSetups, ::testing::WithParamInterface<std::uint8_t> {
  // These addresses hold tables the test builds itself, apart from kOps, the script's table of
  // operation routines.
  static constexpr U kOps = 0xC6510, kLists = 0x101000, kRows = 0x102000, kScripts = 0x103000, kRecord = 0x104000;
  // The operation numbers belong to this script alone; SetUp points the matching entries of the
  // operation table at the routines.
  static constexpr U kEntbe = 1, kWaitItem = 2, kItemOn = 3, kWaitCount = 4, kNext = 5;
  U creature = 0;

  void SetUp() override {
    AgileSetups::SetUp();
    setupTables();
    m.set32(kStates + 4 * 2, 0x8D190);
    m.set32(kStates + 4 * 12, 0x8F090);
    m.set32(kStates + 4 * 14, 0x8F780);
    // The script makes its creature by kind. Kind 70, the first word written by record(), has to
    // lead to the creature's entry.
    m.set32(0xAFDE0 + 4 * 70, kEntry);
    const std::pair<U, U> ops[] = {{kEntbe, 0x319C0}, {kWaitItem, 0x66DF0}, {kItemOn, 0x67830},
                                   {kWaitCount, 0x66D00}, {kNext, 0x67A90}};
    for (auto [op, routine] : ops) m.set32(kOps + 4 * op, routine);
    // The task walk runs routines by address, so both the entry and the frame must be defined, or
    // a spawned creature would have nothing to run.
    for (U routine : {kEntry, kFrame})
      host.define(routine, "agile", [this, routine](U t) { host.kind70_call(routine, t); });
    host.define(0x66AD0, "event", [this](U t) { host.evt_run(t); });
    // Sub-list 4 holds the script, 5 and 6 a wait that never ends.
    m.set32(0xE0000, kLists);
    for (U s = 4; s < 7; ++s) {
      const U list = kLists + 0x100 + 0x10 * s;
      m.set32(kLists + 4 * s, list);
      m.set32(list + 4, kScripts + 0x100 * s);
      m.set32(list + 8, 0xFFFFFFFF);
    }
    m.set32(kLists + 4 * 7, 0xFFFFFFFF);
    m.set32(0xAAF80, kRows);
    // A row is 16 bytes, so this is the row of sub-list 4. Bytes 4 and 8 hold the sub-lists for
    // route flags 0 and 1.
    m.set8(kRows + 16 * 4, 1);
    m.set8(kRows + 16 * 4 + 4, 5);
    m.set8(kRows + 16 * 4 + 8, 6);
    // Offsets into these words are checked later: 12 bytes in is the wait for item 3, and 28 bytes
    // in the wait for the count. Item 3 is the byte 0x51E943, set by the creature's landing, and
    // item 4 the byte 0x51E944, which lets it jump off.
    const std::vector<U> script = {kEntbe, kRecord, 0xFFFFFFFF, kWaitItem, 3, kItemOn, 4, kWaitCount, 0, kNext};
    for (U k = 0; k < script.size(); ++k) m.set32(kScripts + 0x400 + 4 * k, script[k]);
    for (U s : {5u, 6u}) {
      m.set32(kScripts + 0x100 * s, kWaitItem);
      m.set32(kScripts + 0x100 * s + 4, 200);
    }
    m.set8(kChapter, 0);
    m.set8(kArea, 4);
    m.set8(0x520704, 1);
    m.set32(0x52092C, kScripts + 0x400);
    m.set8(0x51F64D, 1);  // the enemies of the event are all out
    m.set16(kCount, 0);
    m.set16(kLive, 0);
    m.setf32(kFloor, 0.0f);
    const U seat = host.player_rec(0);
    m.set32(seat, 5);
    m.set32(seat + 12, 3);
    // The event task is made before any creature, so it comes first in the walk. A signal it gives
    // therefore reaches the creature within the same frame.
    host.task_create(0x66AD0, 32);
  }
  // The creature's spawn record: at z 32 on the floor, jumping in from its side.
  void record(std::uint8_t side) {
    m.set32(kRecord, 70);
    m.set32(kRecord + 32, 10);
    // At z 32 the creature is already at the limit from which it jumps, so it does not have to
    // walk first.
    m.setf32(kRecord + 40, 32.0f);
    m.set8(kRecord + 36 + 16, 1);
    m.set8(kRecord + 36 + 17, 0);
    m.set8(kRecord + 36 + 19, side);
  }
  // Frames until done() holds (at most limit); -1 if it never did.
  int framesUntil(const std::function<bool()>& done, int limit = 600) {
    for (int n = 1; n <= limit; ++n) {
      // The walk runs the event task and then the creature. The creature is looked up again
      // afterwards, because the script may just have made it or it may have ended; 0 means that
      // there is none. Its motion frame is raised after the walk, as step() does.
      host.task_group_run(head);
      const std::vector<U> agile = tasks(kFrame);
      creature = agile.empty() ? 0 : agile.front();
      if (creature != 0) m.set16(creature + 244, static_cast<std::uint16_t>(m.s16(creature + 244) + 1));
      if (done()) return n;
    }
    return -1;
  }
};

TEST_P(AgileScript, TheRoomObjectsSignalAndTheRouteFlagJoinCreatureAndScript) {
  // The side written into the spawn record comes back at the end as the next sub-list: side 0 sets
  // route 0 and gives 5, side 1 sets route 1 and gives 6.
  const std::uint8_t side = GetParam(), area = side != 0 ? 6 : 5;  // the sub-list the route row picks
  record(side);
  ASSERT_EQ(framesUntil([&] { return creature != 0; }), 1) << "spawned in the script's first frame";
  EXPECT_EQ(m.s16(kCount), 1);
  EXPECT_EQ(framesUntil([&] { return m.u8(0x51E943) == 1; }), 39) << "the jump onto the object";
  EXPECT_EQ(m.u32(0x52092C), kScripts + 0x400 + 12) << "the script still waits for the landing";
  // The next frame the script signals the object's stop, and the creature,
  // running after it, jumps off in the same frame.
  EXPECT_EQ(framesUntil([&] { return m.u8(0x51E944) == 1; }), 1);
  EXPECT_EQ(m.s16(creature + 96), 4);
  EXPECT_EQ(m.u32(0x52092C), kScripts + 0x400 + 28) << "on to the wait for no creature left";
  // It lands, leaps toward the camera, and as chapter 1's last creature of
  // the list is sent out by its side, which sets the route.
  EXPECT_GT(framesUntil([&] { return m.s16(creature + 96) >= 10; }), 0);
  EXPECT_EQ(m.s16(creature + 92), side != 0 ? 14 : 12);
  EXPECT_EQ(m.f32(creature + 928), side != 0 ? -52.0f : 52.0f);
  // The creature's task still exists and flies its way out, but it has already left the count, so
  // the script need not wait for it to end.
  EXPECT_EQ(m.s16(kCount), 0);
  EXPECT_EQ(m.u8(kRoute), side != 0 ? 1 : 0);
  // The script's wait ends on the count, and the route row picks the
  // sub-list of the creature's side.
  EXPECT_EQ(framesUntil([&] { return m.u8(kArea) != 4; }), 1);
  EXPECT_EQ(m.u8(kArea), area);
  EXPECT_EQ(m.u32(0x52092C), kScripts + 0x100 * area);
  EXPECT_EQ(m.u8(kRoute), 0) << "spent by the next script";
}

INSTANTIATE_TEST_SUITE_P(Sides, AgileScript, ::testing::Values(std::uint8_t{0}, std::uint8_t{1}),
                         [](const auto& info) { return info.param != 0 ? "Left" : "Right"; });

}  // namespace
