// The two-gun test of a headless VR run over a synthetic runtime, its VR
// scene a double of the test's own: the scripted pulses in their order and
// their release, the aim held at the automatic fire's point, the pulls
// credited to their hands, and the magazine rules.
#include "src/vr/vr_dual_test.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "src/start/vr_gun_input.h"
#include "src/start/vr_self_test.h"
#include "tests/support/runtime_board.h"

namespace vesk {
namespace {

// The scene: always two pistols; it records the triggers and aims, and
// its gun input is the next one of a script (nothing when it is out).
struct Hands final : VrDualHands {
  std::vector<std::string> calls;
  struct Shot {
    int hand;  // gVrShotHand
  };
  std::vector<Shot> shots;
  bool dual(game::Runtime&) override { return true; }
  void trigger(int hand, float value) override {
    calls.push_back("trigger " + std::to_string(hand) + " " + std::to_string(static_cast<int>(value)));
  }
  void aim(float x, float y) override {
    calls.push_back("aim " + std::to_string(static_cast<int>(x)) + " " + std::to_string(static_cast<int>(y)));
  }
  void gunInput(game::Runtime& rt) override {
    calls.push_back("gun");
    gVrShotHand = -1;
    if (shots.empty()) return;
    gVrShotHand = shots.front().hand;
    rt.gunInput[0].fire = 1;
    rt.gunInput[0].onScreen = 1;
    shots.erase(shots.begin());
  }
};

struct VrDualTestRun : testing::Test, test::RuntimeBoard {
  VrDualTest t;
  Hands hands;
  std::uint32_t record = rt.seat_record(0);
  void SetUp() override {
    gVrTestLeftReload = false;
    gVrShotHand = -1;
    mem.set32(record, 5);
    mem.set8(record + 61, 6);
    rt.vrDual = true;
    rt.vrLeftRounds = 6;
  }
  // One tick; `autofire`: the automatic player shot on the screen at (x, y).
  std::vector<std::string> tick(bool autofire = false, float x = 0, float y = 0) {
    hands.calls.clear();
    rt.gunInput[0] = {static_cast<std::uint8_t>(autofire), static_cast<std::uint8_t>(autofire), x, y, 0};
    t.step(rt, hands);
    return hands.calls;
  }
  // The left and right guns' rounds and seat 0's state for the next tick.
  void guns(int left, int right, std::uint32_t state = 5) {
    rt.vrLeftRounds = static_cast<std::uint8_t>(left);
    mem.set8(record + 61, static_cast<std::uint8_t>(right));
    mem.set32(record, state);
  }
};

TEST_F(VrDualTestRun, PulsesPullTheRightTheLeftThenBothAndTheNextTickLetsGo) {
  using V = std::vector<std::string>;
  // The automatic player's shot holds the aim at its point for three ticks,
  // the pulse in the second.
  EXPECT_EQ(tick(true, 10, 20), (V{"aim 10 20", "gun"}));
  EXPECT_EQ(tick(), (V{"aim 10 20", "trigger 1 1", "gun"}));
  EXPECT_EQ(tick(), (V{"trigger 0 0", "trigger 1 0", "aim 10 20", "gun"}));
  EXPECT_EQ(tick(), (V{"aim 0 0", "gun"})) << "the aim is the gun's again";
  EXPECT_EQ(tick(true, -5, 7), (V{"aim -5 7", "gun"}));
  EXPECT_EQ(tick(), (V{"aim -5 7", "trigger 0 1", "gun"}));
  EXPECT_EQ(tick(), (V{"trigger 0 0", "trigger 1 0", "aim -5 7", "gun"}));
  EXPECT_EQ(tick(true, 1, 2), (V{"aim 1 2", "gun"}));
  EXPECT_EQ(tick(), (V{"aim 1 2", "trigger 1 1", "trigger 0 1", "gun"}));
  EXPECT_EQ(t.pulses, 3);
  // A pull off the screen (a reload) stays the automatic player's.
  hands.calls.clear();
  rt.gunInput[0] = {0, 1, 500, 0, 0};
  t.step(rt, hands);
  EXPECT_EQ(hands.calls, (V{"trigger 0 0", "trigger 1 0", "aim 1 2"})) << "no gun input from the hands";
  EXPECT_EQ(rt.gunInput[0].fire, 1);
}

TEST_F(VrDualTestRun, EachPullIsCreditedToItsHandWithTheSecondGunsHitsApart) {
  // A left pull with 6 rounds; the next tick the left gun has 5, seat 0
  // hit 3 more, of them 1 by the second gun's shots.
  hands.shots = {{VrDualTest::kLeft}};
  rt.seatHits[0] = 2;
  rt.weaponPending[0].hit = 1;
  tick();
  EXPECT_EQ(t.pulls[VrDualTest::kLeft], 1);
  EXPECT_EQ(t.pendingHand, VrDualTest::kLeft);
  EXPECT_EQ(t.pendingRounds, 6);
  guns(5, 6);
  rt.seatHits[0] = 5;
  rt.weaponPending[0].hit = 2;
  hands.shots = {{VrDualTest::kBoth}};
  tick();
  EXPECT_EQ(t.spent[VrDualTest::kLeft], 1);
  EXPECT_EQ(t.hits[VrDualTest::kLeft], 2);
  EXPECT_EQ(t.leftHitsInPulls, 1);
  EXPECT_EQ(t.pulls[VrDualTest::kBoth], 1);
  EXPECT_EQ(t.pendingRounds, 6) << "both: seat 0's gun";
  tick();
  EXPECT_EQ(t.spent[VrDualTest::kBoth], 0) << "no round went";
  EXPECT_EQ(t.pendingHand, -1);

  VrTestCounts c;
  t.fill(c);
  EXPECT_EQ(c.leftAlone.pulls, 1);
  EXPECT_EQ(c.leftAlone.shots, 1);
  EXPECT_EQ(c.leftAlone.hits, 2);
  EXPECT_EQ(c.both.pulls, 1);
  EXPECT_EQ(c.bothLeftHits, 1);
  EXPECT_TRUE(c.dualMagazines);
}

TEST_F(VrDualTestRun, TheMagazinesCountReloadsOfOneGunAndTicksWithTheLeftEmpty) {
  tick();  // the rounds of each gun first seen
  guns(2, 6);
  tick();
  guns(6, 6);
  tick();
  EXPECT_EQ(t.leftReloads, 1) << "the left rose while the right stayed";
  EXPECT_EQ(t.rightReloads, 0);
  guns(6, 3);
  tick();
  guns(6, 6);
  tick();
  EXPECT_EQ(t.rightReloads, 1);
  guns(0, 4);
  tick();
  EXPECT_EQ(t.emptyTicks, 1);
  EXPECT_EQ(t.emptyRun, 1);
  guns(0, 4, 9);
  tick();
  EXPECT_EQ(t.emptyRun, 0) << "out of play";
  EXPECT_EQ(t.emptyTicks, 1);
  guns(0, 4);
  for (int n = 1; n <= 60; ++n) tick();
  EXPECT_EQ(t.emptyRun, 60);
  EXPECT_FALSE(gVrTestLeftReload);
  tick();
  EXPECT_TRUE(gVrTestLeftReload) << "the 61st empty tick asks for the left gun's reload";
  EXPECT_EQ(t.emptyRun, 0);
  rt.vrLeftShots = 7;
  rt.vrLeftReloads = 2;
  tick();
  EXPECT_EQ(t.leftSpent, 7);
  EXPECT_EQ(t.leftOwnReloads, 2);
}

}  // namespace
}  // namespace vesk
