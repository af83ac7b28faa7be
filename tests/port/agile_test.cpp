// The agile creatures: the entry and the spawn's fields, the frame's order
// and its integration, hits by part, height and damage, the killing hit, the
// reactions and the route check of chapter 1; the distance, the side heading
// and the aim point on both geometry paths; the ground, the fall and its
// landings, and the arcs out of the room.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "tests/support/creature_host.h"

namespace {

using vesk::test::CreatureHost;
using vesk::test::TestHost;
using U = std::uint32_t;
using I = std::int32_t;
using F = float;

constexpr U kSetups = 0xCA5C0, kStates = 0xCA540, kHitMotions = 0x14B900, kStatus = 0x5207A8, kKnives = 0x5207B4;
constexpr U kCount = 0x51FB30, kLive = 0x520792, kFloor = 0x51EA40, kPlaces = 0x51F9F0, kTargets = 0x5209A0;
constexpr U kPlayers = 0x51F4A0, kCamera = 0x51F250, kChapter = 0x51F9D1, kArea = 0x51F9D0, kRoute = 0x51F270;
constexpr U kEntry = 0x8BEC0, kFrame = 0x8C090;
constexpr U kBody = 0x566000, kPartList = 0x566100, kPart = 0x566200, kSpawn = 0x566400, kMotions = 0x566500;
constexpr U kState = 0x123450;  // the state routine the tests define

std::string cue(U code) { return CreatureHost::cue(code); }

struct AgileHost : CreatureHost {
  using CreatureHost::CreatureHost;
  I life = 10;     // the hit points creature_type_setup gives
  F ground = 0.0f;  // what ground_height answers
  I touched = 0;    // what the room's bounces answer
  void body_init(U obj, I type, U motion) override {
    calls.push_back("body " + std::to_string(type) + " " + std::to_string(motion));
    mem.set16(obj + 204, static_cast<std::uint16_t>(type));
    mem.set16(obj + 208, static_cast<std::uint16_t>(motion));
  }
  void creature_type_setup(U obj) override { mem.set16(obj + 112, static_cast<std::uint16_t>(life)); }
  void set_motion(U obj, U motion) override {
    calls.push_back("motion " + std::to_string(motion));
    mem.set16(obj + 208, static_cast<std::uint16_t>(motion));
  }
  void object_draw(U) override { calls.push_back("draw"); }
  I depth_list_add(U) override { return calls.push_back("depth"), 0; }
  I attacker_list_add(U) override { return calls.push_back("attackers"), 0; }
  I enemy_slot_take(U) override { return calls.push_back("slot"), 0; }
  I camera_side_set(U) override { return calls.push_back("side"), 0; }
  F ground_height(U) override { return ground; }
  I room_bounds_bounce(U) override { return calls.push_back("walls"), touched; }
  I room_ceiling_bounce(U) override { return calls.push_back("ceiling"), touched; }
  void floor_splat_spawn(U) override { calls.push_back("splat"); }
  I agile_hand_model_restore(U) override { return calls.push_back("hand"), 0; }
  void body_free_parts(U) override { calls.push_back("free"); }
};

struct Agile : vesk::test::CreatureTest<AgileHost> {
  void SetUp() override {
    m.set32(0x51F628, 2);  // the in-game camera: shots count
    m.set16(kPlayers, 2);
    for (U s = 0; s < 30; ++s) m.set32(kStates + 4 * s, kState);
    host.define(kState, "state", [this](U) { host.calls.push_back("state"); });
  }
  // A hittable creature of a body type standing on the floor, thinking.
  U agile(I type, std::int16_t state = 3) {
    const U t = host.task_create(kFrame, 968);
    host.task_clear_work(t);
    m.set32(t + 88, 1);
    m.set16(t + 204, static_cast<std::uint16_t>(type));
    m.set16(t + 92, static_cast<std::uint16_t>(state));
    m.set16(t + 112, 10);
    m.set8(t + 744, 0xFF);
    m.set32(t + 200, kBody);
    return t;
  }
  // A shot of seat 0 on the creature's one part in this frame: the part
  // context it leaves and the damage it does.
  void shoot(U t, std::int8_t part, std::int8_t damage) {
    const U type = m.u16(t + 204);
    m.set8(0x1184E0 + 248 * type + 1, static_cast<std::uint8_t>(damage));  // class 0's row: kind 0
    m.set32(0x11DFF0 + 512 * type, 50);                                    // kind 0 steps to a model
    m.set8(0x1357F0, static_cast<std::uint8_t>(part));                     // kind 0's part context
    m.set32(kBody + 36, kPartList);
    m.set32(kBody + 52, 1);
    m.set32(kPartList, kPart);
    m.set32(kPart, 50);
    m.set32(kPart + 60, 0x202);
    m.set32(t + 88, m.u32(t + 88) | 0x100);
  }
  // One frame of the creature; the shot of the frame is spent.
  bool frame(U t) {
    const bool alive = run([&] { host.kind70_frame(t); });
    m.set32(kPart + 60, 0x200);
    return alive;
  }
  // The hit motions of a body type: row r, column c is 1000 + 10 r + c.
  void hitMotions(I type) {
    m.set32(kHitMotions + 4 * static_cast<U>(type), kMotions);
    for (U r = 0; r < 9; ++r)
      for (U c = 0; c < 2; ++c) m.set32(kMotions + 8 * r + 4 * c, 1000 + 10 * r + c);
  }
};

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
    EXPECT_EQ(m.u32(t), kFrame);
    EXPECT_EQ(m.s16(t + 92), 23);
    EXPECT_EQ(m.s16(t + 96), 0);
    EXPECT_EQ(m.u32(kKnives), c.resetsKnives ? 0u : 5u);
    const std::vector<std::string> want = {"body " + std::to_string(c.type) + " 404", "slot", "side"};
    EXPECT_EQ(host.calls, want);
  }
}

TEST_F(Agile, AnAddressOutsideTheFamilyGoesToTheRoutineRunner) {
  const U t = agile(1);
  host.kind70_call(0x8C080, t);  // an empty state
  host.kind70_call(kState, t);
  EXPECT_EQ(count("state"), 1);
}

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
    m.setf32(kFloor, 2.0f);
    m.set32(t + 248, 10);
    m.set32(t + 268, 20);
    shoot(t, 3, 1);
    frame(t);
    EXPECT_EQ(host.calls, c.calls);
    EXPECT_EQ(m.u16(t + 736), 225);
    if (c.type == 59) {
      EXPECT_EQ(m.f32(t + 32), 1.5f);
      EXPECT_EQ(m.f32(t + 124), 4.25f);
      EXPECT_EQ(m.f32(t + 36), 6.25f) << "the new vertical speed";
      EXPECT_EQ(m.f32(t + 40), 2.0f);
    }
    EXPECT_EQ(m.s32(t + 248), 11);
    EXPECT_EQ(m.s32(t + 268), 21);
  }
}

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
    m.set8(t + 744, 1);
    m.set8(kTargets + 1, 1);
    m.set32(t + 816, 1);
    shoot(t, c.part, 3);
    frame(t);
    EXPECT_EQ(m.s16(t + 112), 7);
    EXPECT_EQ(m.s32(t + 820), c.falls ? 0 : c.part) << "a fall starts its own count there";
    EXPECT_EQ((m.u32(t + 804) & 0x20) != 0, c.falls);
    EXPECT_EQ(m.u32(t + 88) & 0x18000100, 0x18000000u) << "paused, reacting, the hit taken";
    EXPECT_EQ(count("motion " + std::to_string(c.motion)), 1);
    EXPECT_EQ(count(cue(0xA01212)), 1);
    EXPECT_EQ(m.s32(t + 816), 0) << "the decision is forgotten";
    EXPECT_EQ(m.u8(t + 744), 0xFF);
    EXPECT_EQ(m.u8(kTargets + 1), 0) << "the seat let go";
    EXPECT_EQ(count("hand"), c.falls ? 1 : 0);
  }
}

TEST_F(Agile, AHitWithoutDamageChangesNothing) {
  const U t = agile(18);
  shoot(t, 3, 0);
  frame(t);
  EXPECT_EQ(m.u32(t + 88), 0x101u) << "the hit bit stays";
  EXPECT_EQ(m.s16(t + 112), 10);
  EXPECT_EQ(count(cue(0xA01212)), 0);
  EXPECT_EQ(count("state"), 1);
}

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
  m.set16(t + 96, 5);
  frame(t);
  EXPECT_EQ(m.u32(t + 88) & 0x18000000, 0u);
  EXPECT_EQ(m.s16(t + 92), 2);
  EXPECT_EQ(m.s16(t + 96), 0);
  EXPECT_EQ(count("state"), 1) << "the state runs again in the same frame";
}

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
  const Case cases[] = {
      {1, 2, 3, 1, true, 9, 1}, {1, 2, 8, 0, true, 9, 0}, {1, 2, 10, 1, true, 10, 0x55},
      {1, 3, 3, 1, true, 3, 0x55}, {2, 2, 3, 1, false, 3, 0x55},
  };
  m.set8(kChapter, 0);
  m.set8(kArea, 4);
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.live << " " << c.state << " " << c.step);
    m.set16(kLive, static_cast<std::uint16_t>(c.live));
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
  m.setf32(t + 36, 3.0f);
  m.setf32(t + 64, 10.0f);
  m.set32(t + 796, 1);
  host.ground = -1.0f;
  shoot(t, 3, 1);
  frame(t);
  int frames = 1;
  while ((m.u32(t + 88) & 0x10000000) != 0 && frames < 600) frame(t), ++frames;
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
    host.pcMode = GetParam() ? 1 : 0;
    const std::array<float, 12> camera = {0, 0, -1, 0, 1, 0, 1, 0, 0, 10, 2, -5};
    vesk::test::loadMatrix(host, camera, 1);
    host.pmStored[0] = vesk::port::pm::from_copro(camera);
  }
  static std::array<F, 3> world(F x, F y, F z) { return {z + 10.0f, y + 2.0f, -x - 5.0f}; }
};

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
  const F sx = 124.0f * 8 / 496, sy = -350.0f * 8 / 496;
  const Case cases[] = {{0xFF, 2, 0, 0}, {0, 2, -sx, sy}, {1, 2, sx, sy}, {0xFF, 1, 0, sy}, {1, 1, 0, sy}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << int{c.seat} << " " << c.players);
    m.set16(kPlayers, static_cast<std::uint16_t>(c.players));
    const U t = agile(1);
    m.set8(t + 744, c.seat);
    const I index = host.pcmIndex;
    host.kind70_call(0x92C40, t);
    EXPECT_EQ(host.pcmIndex, index);
    const auto want = world(c.x, c.y, 8.0f);
    for (U k = 0; k < 3; ++k) EXPECT_NEAR(m.f32(t + 928 + 4 * k), want[k], 1e-4f) << k;
  }
}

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
    EXPECT_EQ(m.u32(t + 48), host.vec_heading(-3.0f, flat ? 0.0f : 10.0f, -4.0f));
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
  const I results[] = {1, 1, 1, 2};
  for (int n = 0; n < 4; ++n) {
    SCOPED_TRACE(n);
    m.setf32(t + 36, 1.0f);
    m.setf32(t + 828, 1.0f);
    m.setf32(t + 124, -0.5f);
    F h = 0.0f;
    EXPECT_EQ(host.kind70_fall_floor(t, h), results[n]);
    EXPECT_EQ(h, 1.0f);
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
  m.setf32(t + 828, 2.0f);
  m.setf32(t + 36, 2.0f);
  EXPECT_EQ(host.kind70_fall_floor(t, h), 1);
  EXPECT_EQ(m.f32(t + 828), 2.0f);
}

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
  m.setf32(t + 936, 4.5f);
  host.kind70_call(0x8F780, t);
  EXPECT_EQ(m.s16(t + 96), 11);
  EXPECT_EQ(m.u32(t + 48), 0u);
  EXPECT_EQ(count("motion 414"), 1);
  EXPECT_EQ(m.f32(t + 928), -52.0f);
  EXPECT_EQ(m.f32(t + 932), 5.0f);
  EXPECT_EQ(m.f32(t + 936), -16.0f);
  EXPECT_EQ(m.s32(t + 748), 1) << "the arc advanced in the same frame";
  int frames = 1;
  while (run([&] { host.kind70_call(0x8F780, t); }) && frames < 200) ++frames;
  EXPECT_EQ(frames, 3 * 39) << "the task ends in the next frame";
  EXPECT_EQ(count("free"), 1);
  EXPECT_EQ(m.f32(t + 928), -52.0f);
  EXPECT_EQ(m.f32(t + 932), 30.0f);
  EXPECT_EQ(m.f32(t + 936), 30.0f);
}

}  // namespace
