// Flying axes and the launches: the turn at the launch and its one random
// number, the arc presets and the random launch's draws, the clip to depth
// 10 on reaching the camera, the model cycle and the blinking end after a
// shot.
#include <gtest/gtest.h>

#include <bit>
#include <string>
#include <vector>

#include "tests/support/held_stage.h"
#include "tests/support/rand_peek.h"

namespace {

using vesk::port::A;
using vesk::test::HeldStage;
using U = std::uint32_t;
using I = std::int32_t;
using F = float;

constexpr U kSpawn = HeldStage::kSpawn, kList = HeldStage::kLaunchList;
constexpr U kDrop = 0x815E0, kArc = 0x813D0, kRandom = 0x814E0;

// An axe of kind k whose act's launch list names `launch` for pattern 0,
// far out on the screen.
U axe(HeldStage& s, I kind, U launch) {
  s.m.set32(0xC9D20 + 4 * 2, kList);
  s.m.set32(kList, launch);
  s.m.set8(kSpawn + 1, 0);
  const U t = s.make(0x83230, kind);
  s.m.set16(t + 100, 2);
  s.m.setf32(t + 40, 50.0f);
  return t;
}

U draws(HeldStage& s, auto&& run) {
  const U before = s.m.u32(A::kRandState);
  run();
  U n = 0;
  for (U x = before; x != s.m.u32(A::kRandState) && n < 8; ++n) x = x * 1103515245u + 12345u;
  return n;
}

// Kinds 1 to 4 turn about y, 5 about x, by the low 13 bits of one random
// number less 0x1000; every kind draws it.
TEST(AxeLaunch, TheTurnByKind) {
  for (I kind = 0; kind <= 6; ++kind) {
    HeldStage s;
    const U t = axe(s, kind, kDrop);
    s.m.set32(t + 44, 0x100);
    s.m.set32(t + 48, 0x200);
    const U r = vesk::test::peekRand(s.host);
    const I turn = static_cast<I>(r & 0x1FFF) - 0x1000;
    EXPECT_EQ(draws(s, [&] { s.frame(t); }), 1u) << kind;
    EXPECT_EQ(s.m.s32(t + 48), 0x200 + (kind >= 1 && kind <= 4 ? turn : 0)) << kind;
    EXPECT_EQ(s.m.s32(t + 44), 0x100 + (kind == 5 ? turn : 0)) << kind;
    EXPECT_EQ(s.m.u32(t), 0x81670u);
    EXPECT_EQ(s.host.count(std::string("cue ") + std::to_string(0xA0 + (kind == 1))), kind <= 1 ? 1 : 0);
  }
}

// Presets 0 to 6 come from the ROM's pairs, preset 7 from the spawn record.
TEST(AxeLaunch, ArcPresets) {
  for (U preset : {2u, 7u}) {
    HeldStage s;
    const U t = axe(s, 0, kArc);
    s.m.set16(kSpawn + 12, static_cast<std::uint16_t>(preset << 3));
    s.m.setf32(0xC9C20 + 8 * 2, 0.02f);
    s.m.setf32(0xC9C24 + 8 * 2, 0.5f);
    s.m.setf32(kSpawn + 48, 0.04f);
    s.m.setf32(kSpawn + 52, 0.25f);
    EXPECT_EQ(draws(s, [&] { s.frame(t); }), 3u) << "two for the target, one for the turn";
    EXPECT_EQ(s.f(t + 136), preset == 7 ? -0.04f : -0.02f) << preset;
  }
}

TEST(AxeLaunch, TheRandomLaunchDrawsUnlessPatternFive) {
  for (I pattern : {0, 5}) {
    HeldStage s;
    const U t = axe(s, 0, kRandom);
    s.m.set32(kList + 4 * static_cast<U>(pattern), kRandom);
    s.m.set8(kSpawn + 1, static_cast<std::uint8_t>(pattern));
    s.m.setf32(0xC9CB4 + 8 * static_cast<U>(pattern), 0.5f);
    s.m.setf32(0xC9C50 + 16 * static_cast<U>(pattern) + 4, 1.5f);
    EXPECT_EQ(draws(s, [&] { s.frame(t); }), pattern == 5 ? 1u : 2u) << pattern;
  }
}

// An axe within depth 10 in its first frame is clipped along the line
// from the launch's depth 65535.0 and strikes at depth 10.
TEST(AxeFlight, WithinDepthTenOnItsFirstFrame) {
  HeldStage s;
  const U t = axe(s, 0, kDrop);
  for (U k = 0; k < 3; ++k) s.m.setf32(t + 32 + 4 * k, 0.0f);
  s.m.setf32(t + 40, 4.0f);
  s.frame(t);
  EXPECT_EQ(s.host.log, (std::vector<std::string>{"cue 160", "strike 7 at 10.000000", "struck player"}));
  EXPECT_EQ(s.f(t + 160), 10.0f);
  EXPECT_EQ(s.f(t + 40), 10.0f) << "placed at the clipped point";
}

TEST(AxeFlight, PastDepthTenBetweenFrames) {
  HeldStage s;
  const U t = axe(s, 0, kDrop);
  s.m.setf32(0xC9CE0, -4.0f);  // 4 nearer a frame
  s.m.setf32(t + 32, 3.0f);
  s.m.setf32(t + 40, 16.0f);
  s.frame(t);
  EXPECT_EQ(s.host.count("throw frame"), 1);
  EXPECT_EQ(s.f(t + 160), 12.0f);
  s.m.setf32(t + 120, -1.0f);  // and 1 to the left
  s.frame(t);
  // From (3, 0, 12) to (2, 0, 8): depth 10 is half way.
  EXPECT_FLOAT_EQ(s.f(t + 152), 2.5f);
  EXPECT_EQ(s.f(t + 160), 10.0f);
  EXPECT_EQ(s.host.count("struck player"), 1);
}

TEST(AxeSpin, ModelsWrapAfterThirty) {
  HeldStage s;
  const U t = s.make(0x80840, 0);
  s.m.set32(t + 820, 2);  // a fixed axis
  s.m.setf32(t + 916, 1.0f);
  std::vector<U> seen;
  s.m.set32(t + 748, 27);
  for (int n = 0; n < 3; ++n) {
    s.host.flying_axe_spin(t);
    seen.push_back(s.m.u32(t + 84));
  }
  EXPECT_EQ(seen, (std::vector<U>{0x5D8, 0x5D9, 0x5BC}));
  EXPECT_EQ(s.m.u32(t + 800), 3u * 0x800);
  EXPECT_EQ(s.host.listed.size(), 3u);
}

// The axis follows the flight; a negative old y keeps the axis on that side.
TEST(AxeSpin, TheAxisKeepsItsSide) {
  for (F old : {0.5f, -0.5f}) {
    HeldStage s;
    const U t = s.make(0x80840, 0);
    s.m.setf32(t + 920, old);
    s.m.setf32(t + 120, 1.0f);
    s.m.setf32(t + 124, -1.0f);
    s.host.flying_axe_spin(t);
    EXPECT_GT(s.f(t + 920) * old, 0.0f) << old;
  }
}

// After a shot B+0x44 runs in 59 frames and the axe goes in the 60th, out
// of the counts.
TEST(AxeShot, BlinksAndEnds) {
  HeldStage s;
  const U t = s.make(0x81890, 0);
  s.m.set8(t + 743, 5);
  s.m.set32(A::kCameraYaw, 0x1200);
  s.m.set32(t + 920, std::bit_cast<U>(-1.0f));
  s.host.enemy_counts_add(1);
  const U before = s.counts();
  EXPECT_EQ(s.framesUntilEnd(t, 100), 60);
  EXPECT_EQ(s.host.count("frame"), 59);
  EXPECT_EQ(s.host.count("free place"), 1);
  EXPECT_EQ(s.m.u8(t + 964) & 4, 4);
  EXPECT_EQ(s.m.u32(t + 800), 0u - 0x1200u) << "the camera heading, negated for an axis pointing down";
  EXPECT_EQ(s.counts(), before - 0x10001);
}

TEST(AxeShot, SpinAngleBySpawnFlags) {
  struct Case {
    I kind;
    std::uint8_t flags;
    F axisY;
    U spin;
  };
  for (const Case& c : {Case{0, 0x08, -1.0f, 0x300}, Case{0, 0x10, 1.0f, 0x300}, Case{0, 0, 1.0f, 0x1200},
                        Case{1, 0x18, 1.0f, 77}}) {
    HeldStage s;
    const U t = s.make(0x81890, c.kind);
    s.m.set8(kSpawn + 13, c.flags);
    s.m.set32(0x51EABC, 0x300);
    s.m.set32(A::kCameraYaw, 0x1200);
    s.m.setf32(t + 920, c.axisY);
    s.m.set32(t + 800, 77);
    s.frame(t);
    EXPECT_EQ(s.m.u32(t + 800), c.spin) << c.kind << " " << int{c.flags};
  }
}

// From the start to the end both counts are as before and the axe leaves
// nothing on the heap.
TEST(AxeLife, CountsAndHeapOverWholeLives) {
  for (bool shot : {false, true}) {
    HeldStage s;
    const U before = s.counts();
    const U t = axe(s, 0, kDrop);
    s.m.set32(HeldStage::kBehaviour + 0x50, 0x81890);  // destroyed: the shot fall
    s.m.set32(HeldStage::kBehaviour + 0x48, 0x80840);  // the spin in flight
    s.m.set32(HeldStage::kBehaviour + 0x44, 0x80C80);  // the spinning draw after the shot
    s.m.set16(t + 112, 1);
    s.m.setf32(0xC9CE0, -4.0f);
    s.host.strike = 0;
    ASSERT_TRUE(s.frame(t));
    EXPECT_EQ(s.counts(), before + 0x10001);
    if (shot) {
      s.m.set32(t + 808, 1);  // the shot reaches the destroyed step
      s.shoot(t, 0x102);
    }
    EXPECT_GT(s.framesUntilEnd(t, 200), 0) << shot;
    EXPECT_EQ(s.counts(), before) << shot;
    EXPECT_EQ(s.host.boxes(), 0) << shot;
  }
}

}  // namespace
