// The dropping creature: its spawn by set-up and chapter, the fall, the
// attack heights and seats, the kill and its score, reaching the floor
// alive, the dead fall and the dead glide, the decoy's splash-down and stay;
// the drips and vomit stream drawn over body parts.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "tests/support/creature_host.h"

namespace {

using U = std::uint32_t;
using I = std::int32_t;
using F = float;

// The first word of a task holds the address of its current routine, so the tests tell a
// creature's stage by comparing that word with these addresses.
constexpr U kSpawn = 0x606D0, kFrame = 0x60820, kDeadFall = 0x60E40, kDeadGlide = 0x610E0, kDecoyLanded = 0x61000;
constexpr U kSplash = 0x64B10;
constexpr U kCount = 0x51FB30, kLive = 0x520792, kFloor = 0x51EA40, kChapter = 0x51F9D1, kArea = 0x51F9D0;
constexpr U kPresent = 0x51F4A4, kLoneSeat = 0x51F700, kRand = 0x53E380;
constexpr U kDrips = 0x543430, kVomitState = 0x543438, kVomitFrame = 0x543439;

struct Dropping : vesk::test::CreatureTest<vesk::test::PropCreatureHost> {
  void SetUp() override {
    m.set32(0x51F628, 2);  // the in-game camera: shots count
    m.set16(kPresent, 2);
    m.setf32(kFloor, 5.0f);
    // An identity rotation without translation leaves positions unchanged, so elements 9 and 10 of
    // a drawn model's matrix can be read as its plain x and y.
    vesk::test::loadMatrix(host, {1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0});
    host.define(kFrame, "alive", [this](U t) { host.kind135_ebitb_frame(t); });
    host.define(kDeadFall, "dead fall", [this](U t) { host.kind135_ebitb_dead_fall(t); });
    host.define(kDeadGlide, "dead glide", [this](U t) { host.kind135_ebitb_dead_glide(t); });
    host.define(kDecoyLanded, "decoy landed", [this](U t) { host.kind135_ebitb_decoy_land(t); });
    host.define(kSplash, "splash", [this](U t) { host.kind135_splash(t); });
  }
  // A creature of a set-up spawned at height y, as the event script spawns one.
  U creature(I setup, F y = 100.0f, I life = 5) {
    // The work area is cleared before the fields are written, or they would be lost, and the spawn
    // routine runs last, once they are in place. The task returned is already past its spawn.
    const U t = host.task_create(kSpawn, 968);
    host.task_clear_work(t);
    m.set32(t + 88, 1);
    m.set16(t + 100, static_cast<std::uint16_t>(setup));
    m.set16(t + 112, static_cast<std::uint16_t>(life));
    m.set16(t + 204, 7);
    m.setf32(t + 36, y);
    m.set32(t + 200, kShotBody);
    host.kind135_ebitb_drop(t);
    return t;
  }
  // Frames until the task ends (at most limit).
  int framesToEnd(U t, int limit = 400) {
    // The count starts at 1 because the frame that returns false skips the increment but is a
    // frame too. A result equal to the limit can also mean that the task still runs.
    int n = 1;
    while (frame(t) && n < limit) ++n;
    return n;
  }
  long drawn() const { return host.callsOf("object_draw"); }
  U score(I seat) { return m.u32(host.seat_record(seat) + 8); }
};

TEST_F(Dropping, TheSpawnByItsSetUpAndChapter) {
  struct Case {
    I setup;
    std::int8_t chapter, area;
    bool glider;
    U motion;
    I hang;
    F vy;
  };
  // The glider flag needs chapter 1 with area 13 or 14; area 13 of chapter 2 is not enough. It
  // changes motion 158 to 149, but set-up 2 keeps motion 167, a hang of 20 and a speed of -1.0
  // with or without it. Set-up 1 hangs 40 frames instead of 100 in chapter 1, area 2.
  const Case cases[] = {
      {1, 0, 0, false, 158, 100, -0.7f}, {1, 1, 2, false, 158, 40, -0.7f}, {3, 0, 0, false, 158, 160, -0.7f},
      {3, 1, 13, true, 149, 160, -0.7f}, {1, 1, 14, true, 149, 100, -0.7f}, {1, 2, 13, false, 158, 100, -0.7f},
      {2, 1, 14, true, 167, 20, -1.0f},  {2, 0, 0, false, 167, 20, -1.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.setup << " " << int{c.chapter} << " " << int{c.area});
    host.calls.clear();
    m.set8(kChapter, static_cast<std::uint8_t>(c.chapter));
    m.set8(kArea, static_cast<std::uint8_t>(c.area));
    m.set16(kCount, 0);
    m.set16(kLive, 0);
    const U t = creature(c.setup);
    EXPECT_EQ(m.u32(t), kFrame);
    EXPECT_EQ(m.u32(t + 748), c.glider ? 1u : 0u);
    EXPECT_EQ(m.s32(t + 80), c.hang);
    EXPECT_EQ(m.f32(t + 124), c.vy);
    EXPECT_EQ(m.u32(t + 752), c.motion);
    EXPECT_EQ(m.u8(t + 744), 0xFF);
    EXPECT_EQ(m.u8(t + 743), 0xFF);
    EXPECT_EQ(m.u8(t + 966) & 1, 1);
    const bool counted = c.setup != 2;
    EXPECT_EQ(m.s16(kCount), counted ? 1 : 0);
    EXPECT_EQ(m.s16(kLive), counted ? 1 : 0);
    std::vector<std::string> want = {"body_init 7 " + std::to_string(c.motion), "creature_type_setup"};
    if (counted) want.push_back("take place");
    EXPECT_EQ(host.calls, want);
  }
}

TEST_F(Dropping, ItHangsThenFallsAlongItsHeadingSpinning) {
  const U t = creature(1);
  // A hang of 2 gives one frame at rest; the second frame already falls.
  m.set32(t + 80, 2);
  m.set32(t + 48, 0x4000);  // a quarter turn: along x
  ASSERT_TRUE(frame(t));
  EXPECT_EQ(m.f32(t + 36), 100.0f) << "still hanging";
  ASSERT_TRUE(frame(t));
  // Gravity takes its 0.001 before the move: -0.7 becomes -0.701, and the height changes by the
  // new speed, not the old one.
  EXPECT_FLOAT_EQ(m.f32(t + 124), -0.701f);
  EXPECT_FLOAT_EQ(m.f32(t + 36), 100.0f - 0.701f);
  EXPECT_NEAR(m.f32(t + 32), 1.0f / 15, 1e-4f);
  EXPECT_NEAR(m.f32(t + 40), 0.0f, 1e-4f);
  EXPECT_EQ(m.s32(t + 44), -256);
  EXPECT_EQ(m.s32(t + 248), 2);
  EXPECT_EQ(drawn(), 2);
  EXPECT_EQ(host.listed.size(), 2u);
  // A glider homes in on the camera, an eightieth of the way a frame, unspun.
  m.set8(kChapter, 1);
  m.set8(kArea, 13);
  const U g = creature(1);
  m.set32(g + 80, 0);
  // The glider starts at x and z of 0, so an eightieth of the way to 80 and -160 is 1 and -2.
  m.setf32(0x51EAB0, 80.0f);
  m.setf32(0x51EAB8, -160.0f);
  ASSERT_TRUE(frame(g));
  EXPECT_FLOAT_EQ(m.f32(g + 32), 1.0f);
  EXPECT_FLOAT_EQ(m.f32(g + 40), -2.0f);
  EXPECT_EQ(m.s32(g + 44), 0);
}

TEST_F(Dropping, ItStrikesOnceAtItsAttackHeight) {
  struct Case {
    I setup;
    std::int8_t chapter, area;
    std::int16_t players;
    F height;  // above the floor
    I seat;
  };
  // Chapter 0 strikes at 11 above the floor. In chapter 1 the height is 17, except that set-up 1
  // in area 2 strikes at 26. With two players set-up 1 hits seat 1 and set-up 3 seat 0; a lone
  // player is hit at the seat in kLoneSeat.
  const Case cases[] = {{1, 0, 0, 2, 11, 1}, {3, 0, 0, 2, 11, 0}, {1, 1, 5, 2, 17, 1},
                        {3, 1, 2, 2, 17, 0}, {1, 1, 2, 2, 26, 1}, {1, 0, 0, 1, 11, 3}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.setup << " " << int{c.chapter} << " " << int{c.area} << " " << c.players);
    host.hits.clear();
    host.cues.clear();
    host.calls.clear();
    m.set8(kChapter, static_cast<std::uint8_t>(c.chapter));
    m.set8(kArea, static_cast<std::uint8_t>(c.area));
    m.set16(kPresent, static_cast<std::uint16_t>(c.players));
    m.set8(kLoneSeat, 3);
    const U t = creature(c.setup);
    m.set32(t + 80, 0);
    m.setf32(t + 124, 0.0f);
    // From speed 0 the first frame falls 0.001 and leaves it 0.0005 above the attack height; the
    // second falls 0.002 and ends 0.0015 below, where it strikes.
    m.setf32(t + 36, 5.0f + c.height + 0.0015f);
    ASSERT_TRUE(frame(t));
    EXPECT_TRUE(host.hits.empty()) << "still above";
    // The place is given by hand so that the strike has one to free. The third frame would add a
    // second hit if the strike could repeat.
    m.set8(t + 743, 4);
    ASSERT_TRUE(frame(t));
    ASSERT_TRUE(frame(t));
    EXPECT_EQ(host.hits, std::vector<std::string>{std::to_string(c.seat) + " 8"});
    EXPECT_EQ(std::count(host.cues.begin(), host.cues.end(), 0xA01254u), 1);
    EXPECT_EQ(m.u8(t + 744), 0xFF);
    EXPECT_EQ(host.callsOf("free place"), 1);
    EXPECT_NE(m.u32(t + 88) & 0x80000000u, 0u);
  }
}

TEST_F(Dropping, AKillScoresOnceAndEndsTheFrameBeforeTheStrike) {
  // The start is 0.0005 above the attack height, so the first fall of 0.001 would strike in the
  // same frame as the kill. An empty hit list therefore shows that death is handled first.
  const U t = creature(1, 5.0f + 11.0f + 0.0005f);
  m.set32(t + 80, 0);
  m.setf32(t + 124, 0.0f);
  m.set32(host.seat_record(0) + 8, static_cast<U>(-100));
  m.set16(kLive, 3);
  host.calls.clear();
  shoot(t, 3, 8);  // 5 hit points, 8 of damage
  ASSERT_TRUE(frame(t));
  EXPECT_EQ(score(0), 0u) << "-100 + 80 is kept at 0";
  EXPECT_EQ(m.s16(t + 112), 0);
  EXPECT_EQ(m.u32(t), kDeadFall);
  EXPECT_TRUE(host.hits.empty()) << "dead before its strike";
  EXPECT_EQ(drawn(), 0) << "nothing drawn in the frame of death";
  EXPECT_EQ(m.s16(kLive), 2);
  EXPECT_NE(m.u32(t + 88) & (1u << 20), 0u) << "others remain";
  EXPECT_NE(m.u32(t + 88) & (1u << 28), 0u);
  EXPECT_EQ(m.f32(t + 124), 0.5f);
  EXPECT_EQ(m.s32(t + 796), 512);
  // The body is shot again while dead; a second payment would show as 280.
  m.set32(host.seat_record(0) + 8, 200);
  shoot(t, 3, 8);
  frame(t);
  EXPECT_EQ(score(0), 200u) << "scored once";
  // A dead glider of set-up 1 drifts at 0xFF * 0.3 - 0.15 along z; set-up 3 along x.
  m.set8(kChapter, 1);
  m.set8(kArea, 14);
  // The byte 0xFF counts as the signed value -1, so -0.3 - 0.15 gives -0.45. Both creatures are
  // shot while still hanging and pass to the glide in that same frame.
  for (I setup : {1, 3}) {
    const U g = creature(setup);
    shoot(g, 3, 8);
    ASSERT_TRUE(frame(g));
    EXPECT_EQ(m.u32(g), kDeadGlide);
    EXPECT_FLOAT_EQ(m.f32(g + 128), setup == 1 ? -0.45f : 0.0f);
    EXPECT_FLOAT_EQ(m.f32(g + 120), setup == 3 ? -0.15f : 0.0f);
  }
}

TEST_F(Dropping, ReachingTheFloorAliveItVanishesUndrawn) {
  for (bool glider : {false, true}) {
    SCOPED_TRACE(glider);
    m.set8(kChapter, glider ? 1 : 0);
    m.set8(kArea, glider ? 13 : 0);
    m.set16(kLive, 1);
    m.set16(kCount, 1);
    // One unit above the floor already counts as reaching it: the small first fall from 6.0005
    // passes below 5 + 1.
    const U t = creature(1, 6.0f + 0.0005f);
    m.set32(t + 80, 0);
    m.setf32(t + 124, 0.0f);
    ASSERT_TRUE(frame(t));
    EXPECT_EQ(m.u32(t), glider ? kDeadGlide : kDeadFall);
    EXPECT_EQ(m.f32(t + 36), -5.0f) << "ten below the floor";
    EXPECT_EQ(m.s16(kLive), 1) << "counted out once (spawn +1, floor -1)";
    // Both totals are taken after the frame that reached the floor, so the differences below cover
    // the dead routine alone.
    const long draws = drawn();
    const std::size_t listed = host.listed.size();
    const int frames = framesToEnd(t);
    EXPECT_EQ(frames, glider ? 160 : 40);
    EXPECT_EQ(drawn(), draws) << "never drawn again";
    EXPECT_EQ(m.f32(t + 36), glider ? 5.0f : 0.0f) << "the dead fall takes 0.0, not the floor";
    EXPECT_EQ(host.listed.size() - listed, glider ? 159u : 0u);
  }
}

TEST_F(Dropping, TheDeadFallBlinksFortyFramesAndTheGlideOneHundredSixty) {
  const U t = creature(1);
  shoot(t, 3, 8);
  ASSERT_TRUE(frame(t));
  const long before = drawn();
  EXPECT_EQ(framesToEnd(t), 40);
  EXPECT_EQ(drawn() - before, 20) << "drawn on even counts";
  // The glide: shootable to the end, kicked up by hits, blinking after 80.
  m.set8(kChapter, 1);
  m.set8(kArea, 13);
  const U g = creature(3);
  shoot(g, 3, 8);
  ASSERT_TRUE(frame(g));
  const long glideBefore = drawn();
  const std::size_t listed = host.listed.size();
  const F vy = m.f32(g + 124);
  // The hit on the dead glider adds 0.5 to its vertical speed, and the same frame takes 0.05 off
  // again.
  shoot(g, 3, 1);
  ASSERT_TRUE(frame(g));
  EXPECT_FLOAT_EQ(m.f32(g + 124), vy + 0.5f - 0.05f);
  // One of the 160 frames was run by hand above, so 159 remain. The list also grows by 159, but
  // over all 160 frames, because the last one adds no entry.
  EXPECT_EQ(framesToEnd(g), 159);
  EXPECT_EQ(host.listed.size() - listed, 159u);
  EXPECT_EQ(drawn() - glideBefore, 80 + 40) << "every frame to 80, then odd counts";
  EXPECT_EQ(m.u32(g + 88) & 1, 0u);
}

TEST_F(Dropping, TheDecoyDropsSplashesAndLiesUncounted) {
  m.set16(kCount, 0);
  m.set16(kLive, 0);
  const U t = creature(2, 5.0f + 30.0f);
  int alive = 0;
  // Each shot does more damage than the 5 hit points, so a set-up that can be killed would leave
  // this loop at once. The bound stops the loop if the decoy never lands.
  while (m.u32(t) == kFrame && alive < 500) {
    shoot(t, 3, 8);
    ASSERT_TRUE(frame(t));
    ++alive;
  }
  EXPECT_EQ(m.u32(t), kDecoyLanded);
  EXPECT_TRUE(host.hits.empty()) << "never attacks";
  EXPECT_EQ(m.s16(t + 112), 5) << "never loses hit points";
  EXPECT_EQ(m.s16(kCount), 0);
  EXPECT_EQ(m.s16(kLive), 0);
  EXPECT_EQ(std::count(host.cues.begin(), host.cues.end(), 0xA01223u), 1);
  EXPECT_EQ(host.callsOf("set_motion_blend 147 45 8"), 1);
  EXPECT_EQ(m.f32(t + 36), 5.0f);
  // The splash: models 800 to 819 at the floor, one a frame, then it ends.
  const std::vector<U> splash = host.made(kSplash);
  ASSERT_EQ(splash.size(), 1u);
  host.models.clear();
  EXPECT_EQ(framesToEnd(splash[0]), 21);
  ASSERT_EQ(host.models.size(), 20u);
  for (U k = 0; k < 20; ++k) EXPECT_EQ(host.models[k].model, 800 + k);
  EXPECT_FLOAT_EQ(host.models[0].matrix[10], 3.0f) << "two below the floor";
  EXPECT_EQ(framesToEnd(t), 70 + alive) << "it lies 70 frames plus those it fell";
  EXPECT_EQ(m.s16(kCount), 0);
}

// ---- Drips and the vomit stream.

struct BodyDrips : Dropping {
  static constexpr U kNodes = 0x567000;
  // A body node of a role at (x, 0, 0) with its children.
  U node(U k, std::uint8_t role, std::vector<U> children = {}) {
    // Node k owns 0x100 bytes with its child list at 0xC0, which leaves room for 16 children
    // before the list runs into the next node.
    const U n = kNodes + 0x100 * k, list = n + 0xC0;
    m.set8(n + 56, role);
    m.setf32(n + 92, static_cast<F>(k));
    m.set32(n + 36, list);
    m.set32(n + 52, static_cast<U>(children.size()));
    for (U j = 0; j < children.size(); ++j) m.set32(list + 4 * j, children[j]);
    return n;
  }
  // The x of each drip or stream model drawn, by model.
  std::vector<std::pair<U, F>> drawnAt() {
    std::vector<std::pair<U, F>> out;
    for (const auto& d : host.models) out.push_back({d.model, d.matrix[9]});
    return out;
  }
};

TEST_F(BodyDrips, IdleNodesOfTheDrippingRolesDrawInTreeOrder) {
  for (U role : {2u, 3u, 7u}) m.set8(kDrips + role, 0xFF);
  // Roles 2 (node 1) with a child of role 3 (node 2); role 1 (node 3) with a
  // child of role 7 (node 4); the drawing walks each node before its children.
  const U root = node(0, 0, {node(1, 2, {node(2, 3)}), node(3, 1, {node(4, 7)})});
  const std::vector<U> order = {1, 2, 4};
  const std::vector<U> roles = {2, 3, 7};
  int frames = 0, started = 0;
  for (U seed = 1; started < 3 && frames < 200; seed = seed * 7 + 3, ++frames) {
    // A drip started in the round before would run on without taking a random number, so the bytes
    // go back to idle first.
    for (U role : roles) m.set8(kDrips + role, 0xFF);
    m.set32(kRand, seed);
    // What the generator gives, in the walk's order.
    std::vector<std::pair<U, F>> want;
    U s = seed;
    for (std::size_t k = 0; k < order.size(); ++k) {
      // The test repeats the generator's step and starts a drip when bits 16 to 30 leave 1 after
      // division by 8. Seed 1 gives 1103527590, whose upper half is 16838; 16838 % 8 is 6, so node
      // 1 stays idle in the first round.
      s = s * 1103515245u + 12345u;
      if (((s >> 16) & 0x7FFF) % 8 == 1) want.push_back({1514, static_cast<F>(order[k])});
    }
    started += static_cast<int>(want.size());
    host.models.clear();
    for (U k = 0; k < host.node_count(root); ++k) host.body_drips_draw(host.node_child(root, k));
    EXPECT_EQ(m.u32(kRand), s) << "one draw for each idle node";
    EXPECT_EQ(drawnAt(), want) << seed;
  }
  EXPECT_GE(started, 3);
}

TEST_F(BodyDrips, ADripRunsThirtyModelsWithoutDrawing) {
  const U head = node(1, 3);
  // The byte is the place in the run: 0 draws model 1514, 29 draws 1543, and 0xFF means idle.
  m.set8(kDrips + 3, 0);
  std::vector<U> models;
  const U seed = m.u32(kRand);
  for (int n = 0; n < 30; ++n) {
    host.models.clear();
    host.body_drips_draw(head);
    ASSERT_EQ(host.models.size(), 1u);
    models.push_back(host.models[0].model);
  }
  EXPECT_EQ(m.u32(kRand), seed);
  for (U k = 0; k < 30; ++k) EXPECT_EQ(models[k], 1514 + k);
  EXPECT_EQ(m.u8(kDrips + 3), 0xFF) << "idle after 1543";
}

TEST_F(BodyDrips, TheVomitStreamRunsNinetyFramesAndSetsItsStateAtForty) {
  const U head = node(1, 2);
  m.set8(kVomitState, 5);
  m.set8(kVomitFrame, 0);
  for (I c = 0; c < 90; ++c) {
    // Resetting the byte makes one drip model come first in each frame, so the stream's model is
    // at index 1.
    m.set8(kDrips + 2, 0);  // the head keeps dripping
    host.models.clear();
    host.body_drips_draw(head);
    ASSERT_EQ(host.models.size(), 2u) << c;
    EXPECT_EQ(host.models[1].model, 522u + static_cast<U>(c));
    // The count is raised before it is compared: c = 39 makes it 40, so state 6 shows right after
    // that call, while the stream runs on.
    EXPECT_EQ(m.u8(kVomitState), c >= 39 ? 6 : 5) << c;
  }
  EXPECT_EQ(m.s8(kVomitFrame), 0) << "ended at 90";
  m.set8(kDrips + 2, 0);
  host.models.clear();
  host.body_drips_draw(head);
  EXPECT_EQ(host.models.size(), 1u) << "state 6 with the count at 0 draws no stream";
}

TEST_F(BodyDrips, ANewCreatureKeepsTheDripBytes) {
  m.set8(kDrips + 7, 10);
  m.set32(kShotBody + 36, kShotParts);
  m.set32(kShotBody + 52, 1);
  m.set32(kShotParts, node(1, 7));
  const U t = creature(1);
  EXPECT_EQ(m.u8(kDrips + 7), 10);
  ASSERT_TRUE(frame(t));
  ASSERT_FALSE(host.models.empty());
  // Byte 10 gives 1514 + 10, so the drip goes on from where it stood before the spawn.
  EXPECT_EQ(host.models.back().model, 1524u);
}

}  // namespace
