// Held objects in the carrier's hands: the damage bookkeeping of shots, the
// reaction routines and sounds, the dispatch of the rows' routines, the
// start with its counts and box, the carried frame's order of the
// carrier's signals, the grip placement, the spin and bounce, the drawing
// of a blinking object and the release.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "tests/support/held_stage.h"

namespace {

using vesk::test::HeldStage;
using vesk::test::TestHost;
using U = std::uint32_t;
using I = std::int32_t;
using F = float;

constexpr U kCarrier = HeldStage::kCarrier, kSpawn = HeldStage::kSpawn;
constexpr U kEven = 0x102, kOdd = 0x104, kBoth = 0x106;

// One shot check: a life and step before, the shot bits of +88, and the
// result with the life, step and model after. The steps are (100, 2),
// (101, 3) and the destroyed (102, -1).
TEST(HeldShotCheck, LivesStepsAndResults) {
  struct Case {
    const char* what;
    std::int16_t life;
    I step;
    U bits;
    I result;
    std::int16_t lifeAfter;
    I stepAfter;
    I model;
  };
  const Case cases[] = {
      {"no shot", 2, 0, 0, 0, 2, 0, 100},
      {"parity bits without the struck bit", 2, 0, 0x006, 0, 2, 0, 100},
      {"one shot", 2, 0, kEven, 1, 1, 0, 100},
      {"one shot of an odd seat", 2, 0, kOdd, 1, 1, 0, 100},
      {"two seats: the second runs the life out", 2, 0, kBoth, 1, 3, 1, 101},
      {"two seats: the second from the next step's life", 1, 0, kBoth, 1, 2, 1, 101},
      {"into the destroyed step", 1, 1, kEven, -1, -1, 2, 102},
      {"the second shot is not taken once destroyed", 1, 1, kBoth, -1, -1, 2, 102},
      {"a life of 0 is destroyed at once", 0, 0, 0, -1, 0, 0, 100},
      {"a negative life is destroyed at once", -1, 1, kBoth, -1, -1, 1, 100},
  };
  for (const Case& c : cases) {
    HeldStage s;
    const U obj = s.make(0x80F30);
    s.m.set16(obj + 112, static_cast<std::uint16_t>(c.life));
    s.m.set32(obj + 808, static_cast<U>(c.step));
    s.m.set32(obj + 84, 100);
    s.m.set32(obj + 88, 1 | c.bits);
    EXPECT_EQ(s.host.held_object_shot_check(obj), c.result) << c.what;
    EXPECT_EQ(s.m.s16(obj + 112), c.lifeAfter) << c.what;
    EXPECT_EQ(s.m.s32(obj + 808), c.stepAfter) << c.what;
    EXPECT_EQ(s.m.s32(obj + 84), c.model) << c.what;
    EXPECT_EQ(s.m.u32(obj + 88), 1u) << c.what << ": the shot bits are cleared, the object stays hittable";
  }
}

TEST(HeldShotCheck, KindZeroKeepsItsModel) {
  HeldStage s;
  const U obj = s.make(0x83230, 0);
  s.m.set16(obj + 112, 1);
  s.m.set32(obj + 84, 0x5C0);
  s.shoot(obj, kEven);
  EXPECT_EQ(s.host.held_object_shot_check(obj), 1);
  EXPECT_EQ(s.m.u32(obj + 808), 1u);
  EXPECT_EQ(s.m.u32(obj + 84), 0x5C0u);
}

// The reaction of a struck and of a destroyed object, with its value from
// the shape row and its sound; the fixed routines of the value dispatch.
TEST(HeldHit, ReactionsSoundsAndTheValueDispatch) {
  struct Case {
    U bits;
    std::int16_t life;
    U reaction;
    I result;
    std::vector<std::string> log;
    int sparks;
  };
  const Case cases[] = {
      {0, 2, HeldStage::kHitReaction, 0, {}, 0},
      {kEven, 2, HeldStage::kHitReaction, 1, {"hit reaction", "cue 176"}, 0},
      {kEven, 2, 0x83220, 1, {"cue 176"}, 0},
      {kEven, 2, 0x82FE0, 1, {"cue 176"}, 1},
      {kEven, 0, HeldStage::kHitReaction, -1, {"destroy", "cue 192"}, 0},
  };
  for (const Case& c : cases) {
    HeldStage s;
    const U obj = s.make(0x80F30);
    s.m.set32(HeldStage::kBehaviour + 0x4C, c.reaction);
    s.m.set16(obj + 112, static_cast<std::uint16_t>(c.life));
    s.shoot(obj, c.bits);
    EXPECT_EQ(s.host.held_hit(obj, HeldStage::kBehaviour, HeldStage::kShape), c.result);
    EXPECT_EQ(s.host.log, c.log);
    EXPECT_EQ(std::count(s.host.made.begin(), s.host.made.end(), 0x83030u), c.sparks);
    if (c.reaction == HeldStage::kHitReaction && c.result != 0) {
      ASSERT_EQ(s.host.floatCalls.size(), 1u);
      EXPECT_EQ(s.host.floatCalls[0].second, 2.5f) << "the shape row's value";
    }
  }
  HeldStage s;
  const U obj = s.make(0x80F30);
  s.m.set32(obj + 32, 0x12345);
  s.host.held_call_f(0x82FE0, obj, std::bit_cast<U>(7.5f));
  ASSERT_EQ(s.host.made.back(), 0x83030u);
  EXPECT_TRUE(s.host.floatCalls.empty()) << "the spark is made directly";
}

// The 13 routines run their members without the dispatch; any other
// address goes to call_routine.
TEST(HeldCall, ItsOwnRoutinesDirectlyAndOthersThroughTheDispatch) {
  const U direct[] = {0x805A0, 0x80840, 0x80C80, 0x813D0, 0x814E0, 0x815E0, 0x81890,
                      0x81F30, 0x820B0, 0x82400, 0x82670, 0x82C30, 0x82E30};
  for (U routine : direct) {
    HeldStage s;
    const U obj = s.held();
    s.m.set8(kSpawn + 1, 0);
    s.m.setf32(0xC9C24, 0.5f);  // the arc's and the random launch's speeds
    s.m.setf32(0xC9CB4, 0.5f);
    s.host.routinesCalled.clear();
    s.m.set32(vesk::port::A::kCurrentTask, obj);
    try {
      s.host.held_call(routine, obj);
    } catch (const TestHost::Unwind&) {
    }
    EXPECT_EQ(std::count(s.host.routinesCalled.begin(), s.host.routinesCalled.end(), routine), 0) << std::hex << routine;
    EXPECT_TRUE(s.host.notPorted.empty()) << std::hex << routine;
  }
  for (U routine : {0x81030u, 0x81DB0u, HeldStage::kEachFrame, 0x83220u}) {
    HeldStage s;
    const U obj = s.held();
    s.host.routinesCalled.clear();
    s.host.held_call(routine, obj);
    ASSERT_FALSE(s.host.routinesCalled.empty()) << std::hex << routine;
    EXPECT_EQ(s.host.routinesCalled.front(), routine) << std::hex << routine;
  }
}

TEST(HeldStart, SetsUpCountsAndRunsTheCarriedFrame) {
  HeldStage s;
  const U before = s.counts();
  const U obj = s.make(0x80F30);
  s.m.set8(obj + 964, 0xFF);
  s.m.set32(obj + 896, 0x1234);
  ASSERT_TRUE(s.frame(obj));
  EXPECT_EQ(s.counts(), before + 0x10001) << "both counts + 1";
  EXPECT_EQ(s.m.u32(obj), 0x81030u);
  EXPECT_EQ(s.m.u8(obj + 743), 0xFF);
  EXPECT_EQ(s.m.u16(obj + 104), 2);
  EXPECT_EQ(s.m.u16(obj + 106), 1);
  EXPECT_EQ(s.m.u32(obj + 88), 1u);
  EXPECT_EQ(s.m.s16(obj + 204), -1);
  EXPECT_EQ(s.f(obj + 148), 1.0f);
  EXPECT_EQ(s.f(obj + 144), 1.5f);
  EXPECT_EQ(s.m.u32(obj + 84), 100u);
  EXPECT_EQ(s.m.s16(obj + 112), 2);
  EXPECT_EQ(s.m.u8(obj + 964), 0xFB) << "only the blink bit is cleared";
  EXPECT_EQ(s.m.u32(obj + 896), 0u) << "the other extra records are cleared";
  const U box = s.m.u32(obj + 892);
  ASSERT_EQ(s.host.blocks.count(box), 1u);
  EXPECT_EQ(s.host.blocks[box], 72u);
  for (U k = 0; k < 6; ++k) EXPECT_EQ(s.f(box + 4 * k), s.f(HeldStage::kShape + 0x14 + 4 * k));
  EXPECT_EQ(s.m.u32(box + 52), 0u);
  EXPECT_EQ(s.host.log, std::vector<std::string>{"frame"}) << "the carried frame ran at once";
}

// A heap that cannot give the box halts the start before the object counts.
TEST(HeldStart, AFailedAllocationLeavesTheCountsAlone) {
  HeldStage s;
  const U before = s.counts();
  const U obj = s.make(0x80F30);
  s.host.allocFails = true;
  s.m.set32(vesk::port::A::kCurrentTask, obj);
  EXPECT_THROW(s.host.run(0x80F30, obj), TestHost::Halt);
  EXPECT_EQ(s.counts(), before);
}

// The carrier's signals in their order: death and the lost grip before the
// reaction, the reaction before the release; a negative life is neither
// shot nor thrown.
TEST(HeldFrame, TheCarriersSignalsInOrder) {
  struct Case {
    const char* what;
    std::int16_t carrierLife;
    std::uint8_t signals;
    std::int16_t life;
    U flags;
    U routineAfter;
    std::string ran;
  };
  const Case cases[] = {
      {"dead in its release frame", 0, 1, 2, 4, 0x81030, "carrier gone"},
      {"grip lost while it reacts", 10, 2 | 8, 2, 4, 0x81030, "carrier gone"},
      {"reacts while it releases", 10, 8 | 1, 2, 4, 0x81030, "react"},
      {"shot while carried", 10, 0, 2, 4, 0x81030, "cue 177"},
      {"released at the camera", 10, 1, 2, 4, 0x81A10, "throw frame"},
      {"released towards the screen", 10, 1, 2, 0, 0x81670, "throw frame"},
      {"a negative life ignores the release", 10, 1, -1, 4, 0x81030, "frame"},
  };
  for (const Case& c : cases) {
    HeldStage s;
    const U obj = s.held();
    s.m.set32(obj + 100, 0);
    s.m.set32(0xC9D20, HeldStage::kLaunchList);
    s.m.set32(HeldStage::kLaunchList, 0x815E0);  // the straight launch
    s.m.set16(kCarrier + 112, static_cast<std::uint16_t>(c.carrierLife));
    s.m.set8(kCarrier + 800, c.signals);
    s.m.set16(kSpawn + 12, static_cast<std::uint16_t>(c.flags));
    s.m.set16(obj + 112, static_cast<std::uint16_t>(c.life));
    s.grip({1.0f, 2.0f, 50.0f}, {1.0f, 2.0f, 52.0f});  // far from the camera
    s.m.setf32(obj + 40, 50.0f);
    s.m.setf32(obj + 64, 50.0f);
    s.shoot(obj, kEven);
    s.host.log.clear();
    s.frame(obj);
    EXPECT_EQ(s.m.u32(obj), c.routineAfter) << c.what;
    EXPECT_EQ(s.host.count(c.ran), 1) << c.what;
    if (c.life < 0) {
      EXPECT_EQ(s.m.s16(obj + 112), -1) << "not shot";
      EXPECT_EQ(s.host.count("cue 177") + s.host.count("cue 193"), 0);
    }
  }
}

TEST(HeldFrame, DestroyedInTheHandsTellsTheCarrier) {
  HeldStage s;
  const U obj = s.held();
  s.m.set16(obj + 112, 1);
  s.m.set32(obj + 808, 1);
  s.shoot(obj, kEven);
  s.host.log.clear();
  s.frame(obj);
  EXPECT_EQ(s.m.u32(kCarrier + 804) & 1, 1u);
  EXPECT_EQ(s.host.log, (std::vector<std::string>{"destroy", "cue 193", "frame"}));
}

// The object sits at the middle of the hands' world points plus the row's
// offsets, turned by the angles of the line between the hands.
TEST(HeldFrame, PlacedBetweenTheHands) {
  for (bool host : {false, true}) {
    HeldStage s;
    s.host.pcMode = host ? 1 : 0;
    // The camera 10 along x: a hand's view point moves by that to the world.
    vesk::test::loadMatrix(s.host, {1, 0, 0, 0, 1, 0, 0, 0, 1, 10, 0, 0}, 1);
    s.host.pmStored[0].m[9] = 10;
    s.grip({1.0f, 2.0f, 3.0f}, {1.0f, 2.0f, 5.0f});  // along +z: no turn
    const U obj = s.held();
    EXPECT_FLOAT_EQ(s.f(obj + 32), 11.0f + 0.5f) << host;
    EXPECT_FLOAT_EQ(s.f(obj + 36), 2.0f + 1.0f) << host;
    EXPECT_FLOAT_EQ(s.f(obj + 40), 4.0f - 0.25f) << host;
    EXPECT_EQ(s.m.u32(obj + 44) & 0xFFFF, 0x100u) << host;
    EXPECT_EQ(s.m.u32(obj + 48) & 0xFFFF, 0x200u) << host;
    EXPECT_EQ(s.m.u32(obj + 52), 0x300u) << host;
    EXPECT_EQ(s.host.listed, std::vector<U>{obj}) << host;
  }
}

// Hands whose line points up and back give a pitch past a quarter turn,
// which is folded back with the heading turned by half: the coprocessor's
// angles and the host's agree after the fold.
TEST(HeldFrame, ThePitchFold) {
  U angles[2][2];
  for (bool host : {false, true}) {
    HeldStage s;
    s.host.pcMode = host ? 1 : 0;
    s.grip({0.0f, 0.0f, 0.0f}, {0.3f, 2.0f, -1.0f});
    const U obj = s.held();
    angles[host][0] = (s.m.u32(obj + 44) - 0x100) & 0xFFFF;
    angles[host][1] = (s.m.u32(obj + 48) - 0x200) & 0xFFFF;
    const U pitch = angles[host][0];
    EXPECT_EQ((pitch >> 15) & 1, (pitch >> 14) & 1) << "folded: " << std::hex << pitch;
  }
  for (int k = 0; k < 2; ++k) {
    const int d = static_cast<std::int16_t>(angles[0][k] - angles[1][k]);
    EXPECT_LE(std::abs(d), 16) << k << std::hex << " " << angles[0][k] << " " << angles[1][k];
  }
}

// Kinds 1 to 5 spin about their y axis, the others about x; an object
// thrown at the camera moves by its velocity and bounces off the floor.
TEST(HeldCarried, SpinAxisByKindAndTheThrowsBounce) {
  for (I kind : {0, 1, 5, 6}) {
    HeldStage s;
    const U obj = s.make(0x81F30, kind);
    for (U k = 0; k < 3; ++k) s.m.set32(obj + 44 + 4 * k, 0);
    s.host.held_object_carried(obj);
    const bool aboutY = kind >= 1 && kind <= 5;
    EXPECT_NEAR(static_cast<std::int16_t>(s.m.u32(aboutY ? obj + 48 : obj + 44)), 0x400, 2) << kind;
    EXPECT_NEAR(static_cast<std::int16_t>(s.m.u32(aboutY ? obj + 44 : obj + 48)), 0, 2) << kind;
    EXPECT_EQ(s.host.listed, std::vector<U>{obj});
  }
  HeldStage s;
  const U obj = s.make(0x81F30);
  s.m.set16(kSpawn + 12, 4);
  s.m.setf32(0xC9C14, -0.5f);
  s.m.setf32(vesk::port::A::kDefaultFloor, 0.0f);
  const F start[] = {1.0f, 1.0f, 2.0f, 0.25f, -0.5f, -0.5f, 0.0f, -0.25f, 0.0f};
  for (U k = 0; k < 3; ++k) {
    s.m.setf32(obj + 32 + 4 * k, start[k]);
    s.m.setf32(obj + 120 + 4 * k, start[3 + k]);
    s.m.setf32(obj + 132 + 4 * k, start[6 + k]);
  }
  // Falling to 1.0 - 0.75 = 0.25 would be below the clearance 0.75.
  s.host.held_object_carried(obj);
  EXPECT_EQ(s.f(obj + 32), 1.25f);
  EXPECT_EQ(s.f(obj + 40), 1.5f);
  EXPECT_EQ(s.f(obj + 124), 0.375f);
  EXPECT_EQ(s.f(obj + 36), 1.375f);
  EXPECT_EQ(s.m.u32(obj + 748), 1u);
  // High above the floor it falls freely.
  s.m.setf32(obj + 36, 5.0f);
  s.m.setf32(obj + 124, -0.5f);
  s.host.held_object_carried(obj);
  EXPECT_EQ(s.f(obj + 124), -0.75f);
  EXPECT_EQ(s.f(obj + 36), 4.25f);
  EXPECT_EQ(s.m.u32(obj + 748), 1u);
}

// Blinking hides the model on even frames only; the view point, the point
// in stored matrix 5's frame and the reference point are written either way.
TEST(HeldDraw, ABlinkingObjectStillKeepsItsPoints) {
  for (U frameCounter : {0u, 1u}) {
    HeldStage s;
    const U obj = s.make(0x82C30);
    vesk::test::loadMatrix(s.host, {1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 20}, 5);
    for (U k = 0; k < 3; ++k) s.m.setf32(obj + 32 + 4 * k, 1.0f + static_cast<F>(k));
    s.m.set32(obj + 84, 100);
    s.m.set8(obj + 964, 4);
    s.m.set32(vesk::port::A::kSpriteFrame, frameCounter);
    vesk::test::loadMatrix(s.host, {1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0});  // the current matrix: the view
    s.host.held_object_draw(obj);
    EXPECT_EQ(s.host.models, frameCounter ? std::vector<U>{100} : std::vector<U>{}) << frameCounter;
    EXPECT_EQ(s.f(obj + 64), 3.0f);
    EXPECT_EQ(s.f(obj + 160), 23.0f);
    EXPECT_EQ(s.f(obj + 728), 2.0f);
  }
  HeldStage s;
  const U obj = s.make(0x82C30);
  s.m.set16(HeldStage::kBehaviour + 88 + 0x56, 0xFFF0);
  s.m.set32(obj + 84, 100);
  s.host.held_object_draw(obj);
  EXPECT_EQ(s.host.log, (std::vector<std::string>{"fade -16", "send 0 31 1952"}));
  EXPECT_EQ(s.host.models, std::vector<U>{100});
}

// The release drops the object backwards along the carrier's heading with
// a fall of -0.08166666 a frame, out of both counts, into the free fall.
TEST(HeldRelease, TurnedByTheCarriersHeading) {
  for (bool host : {false, true}) {
    HeldStage s;
    s.host.pcMode = host ? 1 : 0;
    const U obj = s.held();
    const U before = s.counts();
    s.m.set32(kCarrier + 48, 0x4000);  // facing -x
    s.m.set32(obj + 800, 5);
    s.m.set32(obj + 804, 5);
    s.m.set32(s.m.u32(obj + 892) + 52, 2);
    s.host.held_object_release(obj);
    EXPECT_NEAR(s.f(obj + 120), 1.0f, 1e-6) << host;
    EXPECT_NEAR(s.f(obj + 128), 0.0f, 1e-6) << host;
    EXPECT_NEAR(s.f(obj + 136), -0.08166666f, 1e-9) << host;
    EXPECT_EQ(s.counts(), before - 0x10001) << host;
    EXPECT_EQ(s.m.u32(obj), 0x82790u);
    EXPECT_EQ(s.m.u32(obj + 88) & 1, 1u);
  }
}

TEST(HeldNear, BelowTenInBothModes) {
  for (bool host : {false, true})
    for (F v : {-20.0f, -0.0f, 0.0f, 9.999f, 10.0f, 11.0f, 1e30f}) {
      HeldStage s;
      s.host.pcMode = host ? 1 : 0;
      s.m.setf32(0x560100, v);
      EXPECT_EQ(s.host.held_near(0x560000, 0x100), v < 10.0f) << v << " " << host;
    }
}

}  // namespace
