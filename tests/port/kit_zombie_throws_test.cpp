// The kit-carrying zombie's throws: the throw rows, the release of a flying
// axe from its hand (placed and aimed against Eigen), and the drum of act 3
// from taking it up to the throw, the knock out of the hands and the
// recovery.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "tests/support/copro_eigen.h"
#include "tests/support/kit_stage.h"

namespace {

using vesk::port::A;
using vesk::test::KitStage;
using U = std::uint32_t;
using I = std::int32_t;

constexpr U kObj = KitStage::kObj, kSpawn = KitStage::kSpawn;
constexpr U kFlyingAxe = 0x83230, kHeldObject = 0x80F30;
constexpr U kCarrying = 0x7FC90, kThrowingDrum = 0x7FD40, kAfterThrow = 0x7FDE0, kKnocked = 0x80120;

bool has(const std::vector<std::string>& log, const std::string& line) {
  return std::find(log.begin(), log.end(), line) != log.end();
}

std::vector<U> made(const vesk::test::KitHost& host, U routine) {
  std::vector<U> out;
  for (const auto& [r, t] : host.made)
    if (r == routine) out.push_back(t);
  return out;
}

TEST(KitThrows, TheRowOfEachThrowMotion) {
  struct Case {
    std::uint16_t motion;
    U row;
  };
  for (const Case& c : {Case{507, 0}, Case{611, 1}, Case{610, 2}, Case{508, 3}, Case{607, 4}, Case{606, 5}}) {
    KitStage s;
    s.m.set16(kObj + 208, c.motion);
    s.m.set32(kObj + 808, 99);
    s.host.kind32_axe_throw_row(kObj, kObj + 808);
    EXPECT_EQ(s.m.u32(kObj + 808), c.row) << c.motion;
    EXPECT_TRUE(s.host.reports.empty());
  }
  // Any other motion prints the data error at row 40 and halts the game logic.
  KitStage s;
  s.m.set16(kObj + 208, 609);
  EXPECT_THROW(s.host.kind32_axe_throw_row(kObj, kObj + 808), vesk::test::TestHost::Halt);
  EXPECT_EQ(s.host.cursors, (std::vector<std::pair<I, I>>{{0, 40}}));
  EXPECT_EQ(s.host.printed, (std::vector<std::pair<U, I>>{{0x7FAC0, 0}}));
}

struct Release : ::testing::Test, KitStage {
  void SetUp() override {
    act(2);
    m.set8(0xC9B44 + 24 + 1, 3);               // row 1's flight flags
    m.set32(0xC9948, 0x566000);                 // kit kind 0's flight record
    m.set16(0x566000 + 2, 40);                  // its life
    m.setf32(0xC97A0, 2.5f);                    // kit kind 0's radius
    vesk::test::loadMatrix(host, {1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0}, 1);  // the camera
  }
  // A throw frame of row `row` at motion frame f, the motion not yet ended.
  void throwFrame(U row, I f) {
    m.set32(kObj + 808, row);
    motionFrame(f);
    enter(0x7F5D0);
  }
};

// The axe leaves the hand on exactly the row's release frame, with the
// words it is handed, and the hand shows its empty model.
TEST_F(Release, OnTheRowsFrameOnly) {
  for (I f : {5, 6, 8}) throwFrame(1, f);
  EXPECT_TRUE(made(host, kFlyingAxe).empty()) << "a motion that skips frame 7 throws nothing";
  throwFrame(1, 7);
  const auto axes = made(host, kFlyingAxe);
  ASSERT_EQ(axes.size(), 1u);
  const U t = axes[0];
  EXPECT_EQ(m.u32(t + 24), kObj) << "made by the zombie";
  EXPECT_EQ(m.u32(t + 84), 1468u);
  EXPECT_EQ(m.u32(t + 820), 1u | 2 * 3) << "node 8's hand and the doubled flight flags";
  EXPECT_EQ(m.s16(t + 112), 40);
  EXPECT_EQ(m.u8(t + 743), 0xFF);
  EXPECT_EQ(m.s16(t + 204), -1);
  EXPECT_EQ(m.u32(t + 88), 1u);
  EXPECT_EQ(m.f32(t + 144), 2.5f);
  EXPECT_EQ(m.s16(t + 106), 1);
  EXPECT_EQ(m.s16(t + 104), 2);
  EXPECT_EQ(m.u32(t + 872), kSpawn);
  EXPECT_EQ(m.s16(t + 100), 2);
  EXPECT_TRUE(has(host.log, "hand 8 1124"));
  EXPECT_EQ(host.nodeModels[8], 1124u);
  // Row 0: node 5's hand, no flight flags.
  throwFrame(0, 5);
  const U second = made(host, kFlyingAxe).back();
  EXPECT_EQ(m.u32(second + 820), 0u);
  EXPECT_EQ(host.nodeModels[5], 1125u);
  // Both hands empty at the motion's end: the zombie ends (here as an
  // ordinary zombie).
  motionEnded(true);
  throwFrame(0, 9);
  EXPECT_EQ(routine(), 0x77350u);
}

// The axe's place and flight direction: the hand's world matrix moved by the
// grip and turned by its three angles and half a turn, against Eigen.
TEST_F(Release, PlaceAndDirectionAgainstEigen) {
  const Eigen::Affine3d hand = Eigen::Translation3d(10, -4, 30) * vesk::test::turn(0x1200, 0x3400, 0xF100);
  const auto words = vesk::test::toWords(hand);
  for (bool pc : {false, true}) {
    for (U row : {0u, 1u}) {
      host.pcMode = pc ? 1 : 0;
      for (U k = 0; k < 12; ++k) m.setf32(kObj + (row == 1 ? 532 : 580) + 4 * k, words[k]);
      host.coproCalls.clear();
      throwFrame(row, row == 1 ? 7 : 5);
      const U t = made(host, kFlyingAxe).back();
      const Eigen::Vector3d offset = row == 1 ? Eigen::Vector3d(1.5322, 1.3037, -2.452) : Eigen::Vector3d(1.5037, 1.2829, 2.636);
      const Eigen::Affine3d f = hand * Eigen::Translation3d(offset) *
                                (row == 1 ? vesk::test::turn(0x49E1, 0xE4E6, 0x38B0) : vesk::test::turn(0xC7CB, 0xE5A2, 0xB713)) *
                                vesk::test::turn(0, 0x8000, 0);
      const Eigen::Vector3d dir = f.linear().col(0).normalized();
      for (int k = 0; k < 3; ++k) {
        EXPECT_NEAR(m.f32(t + 32 + 4 * static_cast<U>(k)), f.translation()(k), 2e-3) << pc << row << k;
        EXPECT_NEAR(m.f32(t + 916 + 4 * static_cast<U>(k)), dir(k), 2e-2) << pc << row << k;
      }
      // The host math stands in for the coprocessor in PC Mode alone.
      const bool copro = std::any_of(host.coproCalls.begin(), host.coproCalls.end(),
                                     [](const auto& c) { return c.fn == 113; });
      EXPECT_EQ(copro, !pc) << row;
      host.nodeModels = {{5, 1502}, {8, 1501}};
    }
  }
  // Boss mode alone keeps the coprocessor.
  host.pcMode = 0;
  host.bossMode = 1;
  host.coproCalls.clear();
  throwFrame(1, 7);
  EXPECT_TRUE(std::any_of(host.coproCalls.begin(), host.coproCalls.end(), [](const auto& c) { return c.fn == 113; }));
}

struct Drum : ::testing::Test, KitStage {
  // Kit kind 2: carry 540, throw 541 released at frame 12, knocked away 542.
  void SetUp() override {
    act(3);
    m.set8(kSpawn + 2, 2);
    m.set16(kSpawn + 6, 3);   // carry time
    m.set16(kSpawn + 8, 4);   // carry time after a recovery
    m.set16(kSpawn + 10, 2);  // wait after the throw
    const U row = 0xC993C + 88 * 2;
    m.set16(row, 540);
    m.set16(row + 4, 541);
    m.set16(row + 6, 12);
    m.set16(row + 8, 542);
  }
};

TEST_F(Drum, CarriedThrownAndEnded) {
  m.set8(kSpawn + 12, 64);  // then stand down
  enter(0x7FBA0);
  EXPECT_TRUE(has(host.log, "set 540"));
  EXPECT_EQ(m.s32(kObj + 812), 2);
  const auto drums = made(host, kHeldObject);
  ASSERT_EQ(drums.size(), 1u);
  EXPECT_EQ(m.s32(drums[0] + 812), 2);
  EXPECT_EQ(m.u32(drums[0] + 24), kObj);
  EXPECT_EQ(routine(), kCarrying);
  frame();
  // The carry time is spent; a busy front keeps it carrying, trying each frame.
  host.frontBusy = true;
  for (int f = 0; f < 3; ++f) {
    frame();
    EXPECT_EQ(routine(), kCarrying);
    EXPECT_EQ(m.s32(kObj + 748), 1);
  }
  host.frontBusy = false;
  frame();
  EXPECT_EQ(routine(), kThrowingDrum);
  EXPECT_TRUE(has(host.log, "set 541"));
  // The release bit from the first frame at or past frame 12, kept; the
  // tail copies it into bit 0, which throws the drum.
  for (I f : {11, 13, 14}) {
    motionFrame(f);
    frame();
    EXPECT_EQ((m.u32(kObj + 800) & 0x10) != 0, f >= 12) << f;
  }
  EXPECT_EQ(m.u32(kObj + 800) & 1, 1u);
  motionEnded(true);
  frame();
  EXPECT_EQ(routine(), kAfterThrow);
  EXPECT_TRUE(has(host.log, "blend 498 0 8"));
  frame();
  EXPECT_EQ(routine(), 0x7FEB0u) << "spawn+12 of 64 or more: it stands down";
}

// Carry style 2 throws with motion 538; styles 1 to 3 carry on the second layer.
TEST_F(Drum, CarryStyles) {
  for (std::uint8_t style : {1, 2, 3}) {
    KitStage s;
    s.act(3);
    s.m.set8(kSpawn + 2, 2);
    s.m.set16(0xC993C + 88 * 2, 540);
    s.m.set16(0xC993C + 88 * 2 + 4, 541);
    s.m.set8(kSpawn + 12, style);
    s.m.set16(kSpawn + 6, 1);
    s.enter(0x7FBA0);
    EXPECT_TRUE(has(s.host.log, "set 487"));
    EXPECT_TRUE(has(s.host.log, "second 540"));
    EXPECT_TRUE(has(s.host.log, style == 2 ? "set 538" : "set 541")) << int{style};
  }
}

// A shot on the carried drum knocks it away: the kit's reaction, then the
// ending by spawn+12.
TEST_F(Drum, KnockedOutOfTheHands) {
  enter(0x7FBA0);
  m.set32(kObj + 804, 1);
  motionLength(542, 30);
  frame();
  EXPECT_EQ(routine(), kKnocked);
  EXPECT_EQ(m.u32(kObj + 800) & 0xC, 0xCu);
  EXPECT_TRUE(has(host.log, "set 542"));
  motionFrame(20);
  frame();
  EXPECT_EQ(routine(), kKnocked);
  motionFrame(28);
  frame();
  EXPECT_EQ(routine(), 0x77350u) << "spawn+12 below 64: an ordinary zombie";
}

// After a hit: an arm that lost its intact model takes no drum up again; else
// the stance with the carry motion on the second layer, whatever the style.
TEST_F(Drum, AfterAHit) {
  const U type = 0x567000, intact = 0x567100;
  for (bool damaged : {false, true}) {
    KitStage s;
    s.act(3);
    s.m.set8(kSpawn + 2, 2);
    s.m.set16(0xC993C + 88 * 2, 540);
    s.m.set16(kSpawn + 8, 4);
    s.m.set32(kObj + 812, 2);  // carrying kit kind 2
    s.m.set32(0xC7240 + 4 * 3, type);
    s.m.set32(type + 28, intact);
    s.m.set32(intact + 32, 1502);
    s.m.set32(intact + 36, 1501);
    if (damaged) s.host.nodeModels[8] = 77;
    s.m.set32(kObj + 88, 0x10000001);
    s.enter(0x7FF40);
    EXPECT_EQ(s.routine(), 0x7FFC0u);
    EXPECT_EQ(s.m.u32(kObj + 800) & 2, damaged ? 2u : 0u);
    s.m.set8(kObj + 965, 0x10);
    s.frame();
    if (damaged) {
      EXPECT_EQ(s.routine(), 0x77350u);
    } else {
      EXPECT_EQ(s.routine(), kCarrying);
      EXPECT_TRUE(has(s.host.log, "blend 487 8 8"));
      EXPECT_TRUE(has(s.host.log, "second 540 8 8"));
      EXPECT_EQ(s.m.s32(kObj + 748), 3) << "spawn+8, counted once";
    }
  }
}

}  // namespace
