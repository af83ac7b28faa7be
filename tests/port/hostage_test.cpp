// The hostage object: its entries and counters, the routine switch, the end
// routines, the captor test, the reactions to strikes and shots with the
// shot's penalty, the falls after them, and the child task that runs right
// after its parent.
#include <gtest/gtest.h>

#include <algorithm>

#include "tests/support/hostage_stage.h"

namespace {

using vesk::test::HostageStage;
using U = std::uint32_t;
using I = std::int32_t;
using F = float;
using L = vesk::port::A;

// This is the 16-bit word right after the count of rescues. From 0xFFFF the first entry wraps it
// to 0, so it runs one behind the number of people who entered.
constexpr U kAppeared = L::kRescueCounters + 2;
// kStruckWait is the routine a person stays in while its reaction to a strike plays, and kDown the
// one it falls into when shot.
constexpr U kSceneEnd = 0x5A970, kDown = 0x5A9F0, kStruckWait = 0x5C3A0;
constexpr U kPlaces = 0x51F9F0;

// The stage is new for each TEST_F but shared by the cases of a loop, which is why many loops
// below clear recorded calls or set the scores again.
struct Hostage : ::testing::Test, HostageStage {
  vesk::port::Mem& mem = board.mem;
  // A person holding attack place 3, which is marked used.
  U placed(const Person& p) {
    const U t = person(p);
    // A place is held on both sides, by its number at +743 and by a used byte in the table. Both
    // are set here, since the tests check that both are released; 0xFF at +743 means no place.
    mem.set8(t + 743, 3);
    mem.set8(kPlaces + 60, 1);
    return t;
  }
};

TEST_F(Hostage, EntriesCountTheirPeopleAndPickTheirEndRoutine) {
  mem.set16(kAppeared, 0xFFFF);  // as the start of play leaves it
  // The end value 0x4005 is bit 14 plus 5. The entry strips the bit, leaving 5 at +112, and lets
  // it choose the end routine. The 300 used further down lacks the bit and is kept whole as a
  // camera frame.
  const U a = enter({.scene = 1, .body = 17, .end = 0x4005});
  EXPECT_EQ(mem.u16(L::kPeoplePresent), 1);
  EXPECT_EQ(mem.u16(kAppeared), 0);
  EXPECT_EQ(mem.u32(L::kCreatureType), 17u);
  EXPECT_EQ(game.lastMotion(), "body 270");
  EXPECT_EQ(routine(a), 0x56660u);
  EXPECT_EQ(mem.s16(a + 92), 5);
  EXPECT_EQ(mem.u32(a + 876), 0x5B4A0u);  // bit 14: wait, then count down from 5
  EXPECT_EQ(mem.u16(a + 112), 5);
  EXPECT_NE(mem.u8(a + 964) & 0x20, 0);
  EXPECT_EQ(game.callsOf("creature_type_setup"), 1);
  EXPECT_EQ(game.callsOf("enemy_slot_take"), 1);
  EXPECT_EQ(mem.u32(L::kHumansCount), 1u);
  EXPECT_EQ(mem.u32(L::kHumansList), a);

  const U b = enter({.scene = 2, .body = 18, .end = 300});
  EXPECT_EQ(mem.u32(b + 876), 0x5B500u);
  EXPECT_EQ(mem.u16(b + 112), 300);
  EXPECT_EQ(mem.u32(L::kHumansCount), 1u);  // body type 18 is not human

  // hostage_b counts nothing, sets no end routine and takes no place.
  const U c = person({.scene = 3, .body = 17, .end = 0x4005});
  game.hostage_b(c);
  EXPECT_EQ(mem.u16(L::kPeoplePresent), 2);
  EXPECT_EQ(mem.u16(kAppeared), 1);
  EXPECT_EQ(mem.u32(c + 876), 0u);
  // With no end routine to choose, the end value is left as it was given, bit 14 included.
  EXPECT_EQ(mem.u16(c + 112), 0x4005);
  EXPECT_EQ(routine(c), 0x5AFD0u);
  // hostage_b still sets up the body type, which makes the third setup, but the number of slots
  // taken stays at 2.
  EXPECT_EQ(game.callsOf("creature_type_setup"), 3);
  EXPECT_EQ(game.callsOf("enemy_slot_take"), 2);
}

TEST_F(Hostage, CallRunsItsTenAddressesAndHandsTheRestToTheRuntime) {
  struct Case {
    U address;
    U routine;          // the person's routine afterwards
    const char* motion;  // the body built
  } cases[] = {
      {0x56540, 0x565B0, "body 212"}, {0x56630, 0x56660, "body 270"}, {0x56810, 0x56840, "body 271"},
      {0x568D0, 0x5AFD0, "body 217"}, {0x56900, 0x56960, "body 212"}, {0x56C90, 0x56D00, "body 232"},
      {0x56EF0, 0x56F30, "body 218"},
  };
  // These seven entries and the three end routines called after the loop make up the ten
  // addresses.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.address);
    const U t = person({});
    game.hostage_call(c.address, t);
    EXPECT_EQ(routine(t), c.routine);
    EXPECT_EQ(game.lastMotion(), c.motion);
  }
  const U t = person({.end = 2});
  mem.set32(t + 876, 0x5B4A0);
  // Mode 0 means the camera is not stopped for a fight, so the waiting end routine hands over to
  // the countdown at once.
  mem.set32(L::kCameraMode, 0);
  game.hostage_call(0x5B4A0, t);
  EXPECT_EQ(mem.u32(t + 876), 0x5B4C0u);
  game.hostage_call(0x5B4C0, t);
  EXPECT_EQ(mem.s16(t + 112), 1);
  // The count at +112 is down to 1 and is now read as a camera frame. As 5 is not below 1, the
  // person is removed.
  mem.setf32(L::kCameraFrame, 5.0f);
  mem.set32(L::kCurrentTask, t);  // the removal ends the running task
  // Ending the running task does not return to its caller. The stage imitates that with an
  // exception, which has to be expected here because no frame() is there to catch it.
  EXPECT_THROW(game.hostage_call(0x5B500, t), vesk::test::TestHost::Unwind);
  EXPECT_TRUE(game.routed.empty());
  EXPECT_TRUE(game.notPorted.empty());

  // Any other address goes to the runtime's dispatch.
  const U other = person({});
  game.hostage_call(0x57090, other);
  EXPECT_EQ(routine(other), 0x57110u);
  game.hostage_call(0x123450, other);
  // Both addresses reach the dispatch. The first has a routine behind it and changes the person,
  // while the second is also recorded as not ported.
  EXPECT_EQ(game.routed, (std::vector<U>{0x57090, 0x123450}));
  EXPECT_EQ(game.notPorted, (std::vector<U>{0x123450}));
}

TEST_F(Hostage, EndRoutinesWaitCountDownOrRemoveAtACameraFrame) {
  // 0x4005: waits while the camera is stopped for a fight, then six more
  // scene-end frames (5 to 0 before the decrement).
  const U a = enter({.scene = 2, .end = 0x4005});
  mem.set32(a, kSceneEnd);
  // Ten frames are more than the count of 5 would last, so a person still present shows that the
  // countdown has not begun.
  for (int k = 0; k < 10; ++k) frame();
  EXPECT_TRUE(alive(a));
  EXPECT_EQ(mem.u32(a + 876), 0x5B4A0u);
  mem.set32(L::kCameraMode, 0);
  // This frame just swaps the end routine and leaves the count alone. The next five take it from 5
  // to 0, and the sixth finds 0 and removes the person.
  frame();
  EXPECT_EQ(mem.u32(a + 876), 0x5B4C0u);
  for (int k = 0; k < 5; ++k) frame();
  EXPECT_TRUE(alive(a));
  frame();
  EXPECT_FALSE(alive(a));
  EXPECT_EQ(mem.u16(L::kPeoplePresent), 0);
  EXPECT_EQ(game.callsOf("body_free_parts"), 1);

  // 300: removed on the first frame with the camera frame at 300 or more.
  const U b = enter({.scene = 2, .end = 300});
  mem.set32(b, kSceneEnd);
  // The camera frame is a float, and half a frame short of 300 must not remove the person yet.
  mem.setf32(L::kCameraFrame, 299.5f);
  frame();
  EXPECT_TRUE(alive(b));
  mem.setf32(L::kCameraFrame, 300.0f);
  frame();
  EXPECT_FALSE(alive(b));
}

TEST_F(Hostage, SceneEndFrameLetsGoOfTheCaptorAndFreesThePlace) {
  const U a = placed({.scene = 2, .end = 300});
  const U c = captor(a);
  mem.set32(a, kSceneEnd);
  frame();
  // Person and captor each keep a link at +912. Clearing the captor's side matters because it
  // would otherwise still count as holding a person whose scene is over.
  EXPECT_EQ(mem.u32(c + 912), 0u);
  EXPECT_EQ(mem.u8(a + 743), 0xFF);
  EXPECT_EQ(mem.u8(kPlaces + 60), 0);
  EXPECT_EQ(step(a), 1);
  EXPECT_EQ(game.shadows.back(), 0.0f);  // the floor
}

TEST_F(Hostage, ASecondZombieHoldingThePersonTakesOverFromAFelledCaptor) {
  const U a = person({});
  // A person nobody holds counts as having its captor gone.
  EXPECT_TRUE(game.hostage_captor_gone(a));
  const U first = captor(a);
  const U second = captor(a);
  // The link is set explicitly, so that the test starts from the first captor whichever one
  // captor() left there.
  mem.set32(a + 912, first);
  EXPECT_FALSE(game.hostage_captor_gone(a));

  mem.set32(first + 88, 0);  // felled by seat 1's shot
  mem.set8(first + 747, 1);
  // The answer is still false because the second zombie takes over. The same call moves the
  // person's link to it, clears the link of the felled one and notes the seat that felled it.
  EXPECT_FALSE(game.hostage_captor_gone(a));
  EXPECT_EQ(mem.u32(a + 912), second);
  EXPECT_EQ(mem.s8(a + 747), 1);
  EXPECT_EQ(mem.u32(first + 912), 0u);

  // A captor whose task has ended is gone even while its flags say hittable.
  mem.set32(second + 12, 0);
  EXPECT_TRUE(game.hostage_captor_gone(a));
  EXPECT_EQ(mem.u32(a + 912), 0u);
  // The seat noted from the first captor is not kept: it goes from 1 back to -1, which stands for
  // no seat.
  EXPECT_EQ(mem.s8(a + 747), -1);
}

TEST_F(Hostage, StruckByAnEnemyReactsByPose) {
  // Poses 4 and 5 also depend on the stage. Pose 4 plays 281 with a splash in chapter 1 but 663
  // without one in chapter 0, and pose 5 plays 281 at chapter 2, area 2 and 211 at chapter 0, area
  // 0.
  struct Case {
    I pose, chapter, area;
    const char* motion;
    bool splash;
    U next;
  } cases[] = {
      {0, 1, 0, "blend 221 0 4", true, kStruckWait},   {4, 1, 0, "blend 281 0 4", true, kStruckWait},
      {4, 0, 0, "blend 663 16 8", false, kStruckWait}, {9, 1, 0, "set 189", true, kStruckWait},
      {19, 1, 0, "blend 262 0 4", true, kStruckWait},  {20, 1, 0, "blend 252 0 4", true, 0x5C870},
      {5, 2, 2, "blend 281 0 4", true, kStruckWait},   {5, 0, 0, "blend 211 16 8", true, kStruckWait},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.pose);
    mem.set8(L::kChapter, static_cast<std::uint8_t>(c.chapter));
    mem.set8(L::kArea, static_cast<std::uint8_t>(c.area));
    play(0, 5, 1000, 3);
    play(1, 5, 1000, 3);
    game.splashes.clear();
    const U t = placed({});
    mem.set16(t + 92, static_cast<std::uint16_t>(c.pose));
    mem.set32(t + 48, 0x1234);
    for (U k = 0; k < 3; ++k) mem.setf32(t + 424 + 4 * k, 1.0f + static_cast<F>(k));
    game.hostage_struck(t);
    EXPECT_EQ(routine(t), 0x56460u) << "not struck without byte +91 bit 4";
    mem.set8(t + 91, 0x10);
    mem.set8(t + 965, 0x09);
    // The random state is taken after the call that did nothing, so the single draw counted below
    // belongs to the real strike.
    const U before = mem.u32(L::kRandState);
    game.hostage_struck(t);
    EXPECT_EQ(game.lastMotion(), c.motion);
    EXPECT_EQ(routine(t), c.next);
    EXPECT_EQ(drawsSince(before), 1);  // the scream
    // Both seats in play lose 100 for a strike by an enemy. No seat is blamed and no life is
    // taken, unlike for a player's shot.
    EXPECT_EQ(score(0), 900);
    EXPECT_EQ(score(1), 900);
    // Bit 0 of +88 is what makes a person hittable, so it cannot be shot while it reacts.
    EXPECT_EQ(mem.u32(t + 88) & 1, 0u);
    EXPECT_EQ(mem.u8(t + 965) & 1, 0);
    ASSERT_EQ(game.splashes.size(), c.splash ? 1u : 0u);
    if (c.splash) {
      // The splash is taken from the point at +424, which is (1, 2, 3), and moved 4 along z,
      // giving 7.
      EXPECT_EQ(game.splashes[0], (std::array<F, 3>{1, 2, 7}));
    }
    if (c.pose == 9) {
      // Flipping bit 15 of the heading is half a turn: 0x1234 becomes 0x9234.
      EXPECT_EQ(mem.u32(t + 48), 0x1234u ^ 0x8000);
    }
    if (c.pose == 9 || c.pose == 20) {
      // Poses 9 and 20 give up the attack place as soon as they are struck. A pose 20 person that
      // is shot keeps its place for longer.
      EXPECT_EQ(mem.u8(t + 743), 0xFF);
      EXPECT_EQ(mem.u8(kPlaces + 60), 0);
    }
    if (c.pose == 4 && c.chapter == 0) {
      EXPECT_EQ(mem.s32(t + 248), 15);
    }
    if (c.pose == 4 || c.pose == 19 || c.pose == 20) {
      EXPECT_EQ(mem.u8(t + 965) & 0x08, 0);
    }
  }
}

TEST_F(Hostage, AHangingPersonStruckLeavesTheStrikeAtMotionFrame76) {
  const U t = enter({.scene = 6});
  captor(t);
  // At 200 frames the motion is far from its end when the wait is left at frame 76, so the frame
  // number must be what ends it.
  game.frames[189] = 200;
  mem.set8(t + 91, 0x10);
  frame();
  EXPECT_EQ(game.lastMotion(), "set 189");
  EXPECT_EQ(routine(t), kStruckWait);
  runWhile(t, kStruckWait);
  EXPECT_EQ(routine(t), kSceneEnd);
  EXPECT_EQ(mem.u16(t + 244), 76);  // long before the motion's end
  EXPECT_EQ(mem.u8(t + 965) & 0x10, 0);
}

TEST_F(Hostage, ShotByAPlayerFallsByAngleAndPose) {
  // For pose 5 the angles 0x9000 to 0xE7FF give motion 286, 0x1800 to 0x6FFF give 285 and the
  // others here 281. The scene 5 function has narrower ranges: 0xA000 to 0xDFFF and 0x2000 to
  // 0x5FFF. Its pose 2 goes by the motion frame instead, changing between 44 and 45.
  struct Case {
    bool scene5;
    I pose;
    I angle;
    U frame;
    const char* motion;
  } cases[] = {
      {false, 5, 0x9000, 0, "blend 286 26 8"}, {false, 5, 0xE7FF, 0, "blend 286 26 8"},
      {false, 5, 0xE800, 0, "blend 281 16 8"}, {false, 5, 0x1800, 0, "blend 285 16 8"},
      {false, 5, 0x6FFF, 0, "blend 285 16 8"}, {false, 5, 0x7000, 0, "blend 281 16 8"},
      {false, 5, 0x17FF, 0, "blend 281 16 8"}, {false, 0, 0x9000, 0, "blend 221 0 4"},
      {false, 9, 0x9000, 0, "set 189"},        {false, 19, 0x9000, 0, "blend 262 0 4"},
      {false, 20, 0x9000, 0, "blend 252 0 4"}, {true, 18, 0xA000, 0, "blend 286 26 8"},
      {true, 18, 0xDFFF, 0, "blend 286 26 8"}, {true, 18, 0x9000, 0, "blend 281 16 8"},
      {true, 18, 0x2000, 0, "blend 285 16 8"}, {true, 18, 0x5FFF, 0, "blend 285 16 8"},
      {true, 18, 0x1800, 0, "blend 281 16 8"}, {true, 2, 0x2000, 44, "blend 287 0 12"},
      {true, 2, 0x2000, 45, "blend 283 30 12"}, {true, 9, 0x2000, 0, "set 189"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.scene5 << " " << c.pose << " " << std::hex << c.angle);
    const U t = person({});
    mem.set16(t + 92, static_cast<std::uint16_t>(c.pose));
    mem.set16(t + 244, static_cast<std::uint16_t>(c.frame));
    mem.set16(L::kLiveEnemies, 3);
    mem.set16(L::kEnemyCount, 4);
    game.angle = c.angle;
    const auto shoot = [&] { c.scene5 ? game.researcher_shot_by_player(t) : game.hostage_shot(t); };
    mem.set32(t + 88, 1 | 0x100);  // a hit without a seat bit is not a shot
    shoot();
    EXPECT_EQ(routine(t), 0x56460u);
    mem.set32(t + 88, 1 | 0x100 | 2);
    shoot();
    EXPECT_EQ(game.lastMotion(), c.motion);
    EXPECT_EQ(routine(t), c.pose == 20 ? 0x5C870u : kDown);
    // The scene 5 person is counted as an enemy, so its fall lowers both counts by one. Other
    // people never entered them, and the counts stay at 3 and 4.
    EXPECT_EQ(mem.u16(L::kLiveEnemies), c.scene5 ? 2 : 3);
    EXPECT_EQ(mem.u16(L::kEnemyCount), c.scene5 ? 3 : 4);
  }
}

// A shot pose-20 person keeps its attack place through the fall and the
// slide; the scene's end frame lets it go.
TEST_F(Hostage, APose20PersonFallsThenSlides30BelowTheFloor) {
  const U t = enter({.scene = 1});
  captor(t);
  mem.set8(t + 743, 3);
  mem.set8(kPlaces + 60, 1);
  const auto held = [&] { return mem.u8(t + 743) == 3 && mem.u8(kPlaces + 60) == 1; };
  mem.set16(t + 92, 20);
  mem.set16(t + 108, 0x03);
  mem.setf32(L::kDefaultFloor, -2.0f);
  mem.setf32(t + 36, -2.0f);
  mem.setf32(t + 32, 7.0f);
  game.frames[252] = 12;
  frame();
  // The first frame plays the entry, this one carries a hit from seat 0, and the person reacts to
  // it on the next.
  frame({{t, 0}});
  frame();
  EXPECT_EQ(game.lastMotion(), "blend 252 0 4");
  EXPECT_EQ(mem.u16(t + 108), 0x01);
  EXPECT_EQ(routine(t), 0x5C870u);
  EXPECT_TRUE(held()) << "shot";
  runWhile(t, 0x5C870u);
  EXPECT_EQ(routine(t), 0x5C7C0u);
  EXPECT_TRUE(held()) << "fallen";
  // The slide in double precision, stored as floats each frame.
  F y = -2.0f, x = 7.0f;
  int frames = 0;
  while (!(y < -32.0f)) {
    // The slide covers 30 units at 0.4 a frame, about 75 frames. Rounding to float after each step
    // decides whether the limit is passed one frame earlier or later, so the loop must round
    // exactly as the slide does for the count and the final position to match.
    y = static_cast<F>(static_cast<double>(y) - 0.4);
    x = static_cast<F>(static_cast<double>(x) - 0.6);
    ++frames;
  }
  EXPECT_EQ(runWhile(t, 0x5C7C0u), frames);
  EXPECT_EQ(routine(t), kSceneEnd);
  EXPECT_EQ(mem.f32(t + 36), y);
  EXPECT_EQ(mem.f32(t + 32), x);
  EXPECT_TRUE(held()) << "slid out of sight";
  // Reaching the scene-end routine releases nothing by itself; its first frame does.
  frame();
  EXPECT_EQ(mem.u8(t + 743), 0xFF);
  EXPECT_EQ(mem.u8(kPlaces + 60), 0);
}

TEST_F(Hostage, ShotPenaltyBlamesOneSeatAndCostsItALife) {
  struct Case {
    U bits;     // seat bits of the shot
    U draw;     // the first draw
    bool pc;    // PC Mode
    bool pmDrop;
    int draws;
    // A shot carrying both seat bits (2 | 4 = 6) needs an extra draw to pick the seat: 1 blames
    // seat 1 and 2 blames seat 0. With one bit set that seat is blamed and the scream's draw is
    // the only one, except in PC Mode with pmDrop, which takes a second.
    int blamed;
  } cases[] = {
      {6, 1, false, false, 2, 1}, {6, 2, false, false, 2, 0}, {2, 2, false, false, 1, 0},
      {4, 2, false, false, 1, 1}, {2, 2, true, false, 1, 0},  {2, 2, true, true, 2, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.bits << " " << c.draw << " " << c.pc << c.pmDrop);
    play(0, 5, 1000, 3);
    play(1, 5, 1000, 3);
    game.pcMode = c.pc;
    const U t = person({});
    mem.set32(t + 88, 1 | 0x100 | c.bits);
    for (U k = 0; k < 3; ++k) mem.setf32(t + 724 + 4 * k, 4.0f + static_cast<F>(k));
    // The seed must be set just before the penalty runs, since a draw in between would use up the
    // chosen value.
    seedNext(c.draw);
    const U before = mem.u32(L::kRandState);
    game.created.clear();
    game.hostage_shot_penalty(t, c.pmDrop);
    EXPECT_EQ(drawsSince(before), c.draws);
    EXPECT_EQ(lives(c.blamed), 2);
    EXPECT_EQ(score(c.blamed), 800);  // the life's 100, then the scream's
    EXPECT_EQ(lives(1 - c.blamed), 3);
    EXPECT_EQ(score(1 - c.blamed), 1000);
    // Clearing both hit bits uses up the shot, so the same hit cannot be charged twice.
    EXPECT_EQ(mem.u32(t + 88) & 0x101, 0u);
    ASSERT_EQ(game.made(0x1DCD0).size(), 1u);
    const U mark = game.made(0x1DCD0)[0];
    EXPECT_EQ(mem.s8(mark + 747), c.blamed);
    // The mark is placed at the point stored at +724, which is (4, 5, 6), so its height is 5.
    EXPECT_EQ(mem.f32(mark + 36), 5.0f);
    EXPECT_EQ(mem.s32(mark + 80), 0);
  }
  game.pcMode = 0;
}

TEST_F(Hostage, AShotAt150PointsEndsAtZeroAndKeepsALifeOutsideAFight) {
  for (const bool fight : {false, true}) {
    SCOPED_TRACE(fight);
    mem.set32(L::kCameraMode, fight ? 2 : 0);
    play(0, 5, 150, 1);
    mem.set32(L::kInvuln, 30);  // taken even while invulnerable
    const U t = person({});
    mem.set32(t + 88, 1 | 0x100 | 2);
    game.hostage_shot_penalty(t, false);
    // The two deductions of 100 would take 150 down to -50, but the score stops at 0.
    EXPECT_EQ(score(0), 0);
    // The life is taken in camera mode 2, the fight, and spared in mode 0. The invulnerability
    // time of 30 neither prevents this nor is changed by it.
    EXPECT_EQ(lives(0), fight ? 0 : 1);
    EXPECT_EQ(mem.u32(L::kInvuln), 30u);
  }
}

TEST_F(Hostage, AStruckBystanderLiesGaspingWithItsMark) {
  mem.set8(L::kChapter, 1);
  const U t = enter({.scene = 0, .end = 0x4007});
  game.frames[281] = 10;
  game.frames[374] = 40;
  mem.set32(t + 48, 0x100);
  mem.set8(t + 91, 0x10);
  frame();
  runWhile(t, kStruckWait);
  EXPECT_EQ(game.lastMotion(), "set 374");
  EXPECT_EQ(routine(t), 0x5A860u);
  // The person is turned by half a turn as it lies down: 0x100 becomes 0x8100.
  EXPECT_EQ(mem.u32(t + 48), 0x8100u);
  for (int k = 0; k < 3; ++k) frame();
  EXPECT_NE(mem.u32(mem.u32(t + 20)), 0x5A770u) << "the mark waits for its stage flag";
  mem.set8(L::kItemFlags + 0x8F, 1);
  for (U k = 0; k < 3; ++k) mem.setf32(t + 568 + 4 * k, 10.0f * static_cast<F>(k + 1));
  // Models drawn before the mark appeared are dropped, so the list checked below holds what this
  // one frame drew.
  game.models.clear();
  frame();
  EXPECT_NE(mem.u16(t + 108) & 1, 0);
  const U mark = mem.u32(t + 20);  // linked right after the person
  EXPECT_EQ(mem.u32(mark), 0x5A770u);
  EXPECT_EQ(mem.s32(mark + 80), 7);
  // The mark ran in the same walk, at the person's point.
  EXPECT_EQ(game.drawnModels(), (std::vector<U>{2600}));
  EXPECT_EQ(game.models[0].matrix[9], 9.0f);
  EXPECT_EQ(mem.f32(mark + 36), 20.0f);
  // The gasping face until the motion ends, then the closed face.
  game.roleModels.clear();
  runWhile(t, 0x5A860u, 60);
  EXPECT_EQ(step(t), 2);
  // This has to be an ASSERT, because the lines after it index into the list.
  ASSERT_GE(game.roleModels.size(), 4u);
  EXPECT_EQ(game.roleModels[0], (std::pair<I, U>{1, 847}));
  EXPECT_EQ(game.roleModels[2], (std::pair<I, U>{1, 848}));
  EXPECT_EQ(game.roleModels.back(), (std::pair<I, U>{1, 830}));
  // The end routine removes the person; its mark ends with it.
  mem.set32(L::kCameraMode, 0);
  // The end value 0x4007 takes one frame to leave the wait, seven to count down and one to remove
  // the person, so twelve leave some room.
  for (int k = 0; k < 12 && alive(t); ++k) frame();
  EXPECT_FALSE(alive(t));
  // The mark gets one more walk in which to end after its person has gone.
  frame();
  EXPECT_FALSE(alive(mark));
}

TEST_F(Hostage, AChildTaskRunsRightAfterItsParentInTheSameWalk) {
  std::vector<std::string> order;
  U child = 0;
  game.define(0x1000, "parent", [&](U t) {
    order.push_back("parent");
    // The parent runs on every walk, so the check on child keeps it from making more than one.
    if (child == 0) child = game.task_create_child_alloc(0x1004, 88, t);
  });
  game.define(0x1004, "child", [&](U) { order.push_back("child"); });
  game.define(0x1008, "other", [&](U) { order.push_back("other"); });
  const U parent = game.task_create(0x1000, 88);
  game.task_create(0x1008, 88);
  // The serial is set after the first two tasks exist, so the child is the one that takes 0x20000
  // and moves the counter to 0x20001.
  mem.set32(L::kTaskSerial, 0x20000);
  frame();
  EXPECT_EQ(order, (std::vector<std::string>{"parent", "child", "other"}));
  EXPECT_EQ(mem.u32(child + 8), 0x20000u);
  EXPECT_EQ(mem.u32(L::kTaskSerial), 0x20001u);
  EXPECT_EQ(mem.u32(child + 0), 0x1004u);
  EXPECT_EQ(mem.u32(child + 4), L::kNoExit);
  EXPECT_EQ(mem.u32(child + 12), L::kTaskTag);
  EXPECT_EQ(mem.u32(child + 24), parent);
  // Besides the parent's address at +24, the child keeps a copy of the parent's serial number.
  EXPECT_EQ(mem.u32(child + 28), mem.u32(parent + 8));
  EXPECT_EQ(mem.u32(child + 16), parent);
  // Tasks form a doubly linked list, with the previous one at +16 and the next at +20. The child
  // must be linked from both sides: the parent comes before it, and the task after it points back
  // to it.
  EXPECT_EQ(mem.u32(mem.u32(child + 20) + 16), child);
}

}  // namespace
