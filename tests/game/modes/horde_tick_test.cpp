// The horde's rewards: kill chains and bursts with their points and
// pop-ups, crate drops, weapons for rescued researchers and in the bonus
// room, and the perks of a chapter's clear.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "game/modes/horde.h"
#include "tests/support/horde_board.h"

namespace vesk::game {
namespace {

using test::HordeBoard;
using U = std::uint32_t;

// Order matters here: h refers into b, so b is declared first. The target's place in view space is
// written apart from its world place, because pop-ups are placed from the fields at +56 to +64.
struct HordeRewards : ::testing::Test {
  HordeBoard b{2};
  HordeMode& h = b.h;
  U target = 0;
  void SetUp() override {
    b.camera(0, 0, 0, 0, 1);  // view space is world space
    target = b.creature(0, 0, 100);
    at(0, 0, 100);
  }
  // The killed creature's place in view space.
  void at(float x, float y, float depth) {
    b.mem.setf32(target + 56, x);
    b.mem.setf32(target + 60, y);
    b.mem.setf32(target + 64, depth);
  }
  int score(int seat) { return b.mem.s32(b.record(seat) + 8); }
  void life(int seat, int n) { b.mem.set32(b.record(seat) + 12, static_cast<U>(n)); }
};

TEST_F(HordeRewards, AChainsPointsGrowEveryFiveKills) {
  // A kill is worth 100 times the multiplier, which is 1 + kills / 5 held to 5. Kill 4 gives 100,
  // kill 5 gives 200 and kill 20 gives 500; kill 25 would reach 6 and still gives 500.
  const int points[] = {100, 100, 100, 100, 200, 200, 200, 200, 200, 300, 300, 300, 300, 300,
                        400, 400, 400, 400, 400, 500, 500, 500, 500, 500, 500};
  int total = 0;
  for (const int p : points) {
    h.killed(b.rt, target, 0);
    total += p;
    ASSERT_EQ(score(0), total) << h.chains[0].kills;
    ASSERT_EQ(h.bonus, total);
    ASSERT_EQ(h.pops.back().points, p);
  }
  EXPECT_EQ(h.bestChain, 25);
  EXPECT_EQ(h.chains[0].multiplier, 5);
}

TEST_F(HordeRewards, AChainEndsAfter150QuietFramesAndALostLifeOnlyStopsItsShowing) {
  for (int k = 0; k < 6; ++k) h.killed(b.rt, target, 1);
  // This tick runs before the life changes, so that the loss falls between two ticks.
  h.feedbackTick(b.rt);
  life(1, 2);
  h.feedbackTick(b.rt);
  // The timer drops to 0 but the count stays at 6. The next kill therefore goes on to 7, with
  // multiplier 1 + 7 / 5 = 2, and starts the 150 frames again: 149 ticks keep the chain and the
  // 150th clears it.
  EXPECT_EQ(h.chains[1].chainTimer, 0);
  EXPECT_EQ(h.chains[1].kills, 6);
  h.killed(b.rt, target, 1);
  EXPECT_EQ(h.chains[1].kills, 7);
  EXPECT_EQ(h.chains[1].multiplier, 2);
  for (int f = 0; f < 149; ++f) h.feedbackTick(b.rt);
  EXPECT_EQ(h.chains[1].kills, 7);
  h.feedbackTick(b.rt);
  EXPECT_EQ(h.chains[1].kills, 0);
  EXPECT_EQ(h.chains[1].multiplier, 1);
}

TEST_F(HordeRewards, KillsLessThan24FramesApartMakeABurstShownFor75Frames) {
  for (const int gap : {23, 24}) {
    // Each gap starts from an empty chain, or the second round would carry on the burst of the
    // first. bestBurst lives outside the chain, so it keeps its 2 through these resets.
    h.chains[2] = {};
    h.killed(b.rt, target, 2);
    for (int f = 0; f < gap; ++f) h.feedbackTick(b.rt);
    h.killed(b.rt, target, 2);
    // With 23 ticks between them the second kill joins the burst and makes it 2; with 24 it starts
    // a new burst of 1. A single kill is no burst to show, so burstShown stays 0.
    EXPECT_EQ(h.chains[2].burst, gap == 23 ? 2 : 1) << gap;
    EXPECT_EQ(h.chains[2].burstShown, gap == 23 ? 2 : 0) << gap;
  }
  EXPECT_EQ(h.bestBurst, 2);
  h.chains[2] = {};
  h.killed(b.rt, target, 2);
  h.killed(b.rt, target, 2);
  for (int f = 0; f < 74; ++f) h.feedbackTick(b.rt);
  EXPECT_EQ(h.chains[2].burstShown, 2);
  h.feedbackTick(b.rt);
  EXPECT_EQ(h.chains[2].burstShown, 0);
}

TEST_F(HordeRewards, PopUpsLieOnTheScreenAndNeedDepth) {
  at(100, -80, 100);
  h.killed(b.rt, target, 7);  // a seat outside 0-3 counts as seat 0
  ASSERT_EQ(h.pops.size(), 1u);
  // At depth 100 the projected place lies far off the screen, so the pop-up is held at its limits,
  // 236 across and -150 up or down. At depth 496, below, x passes unscaled as 10, while y goes
  // from 20 to 32.
  EXPECT_EQ(h.pops[0].x, 236.0f);
  EXPECT_EQ(h.pops[0].y, -150.0f);
  EXPECT_EQ(h.pops[0].seat, 0);
  at(10, 20, 496);
  h.killed(b.rt, target, 0);
  EXPECT_EQ(h.pops[1].x, 10.0f);
  EXPECT_EQ(h.pops[1].y, 32.0f);
  // Depth 5 is too near for a pop-up, yet the kill is paid: three kills of seat 0 make 300.
  at(0, 0, 5);
  h.killed(b.rt, target, 0);
  EXPECT_EQ(h.pops.size(), 2u);
  EXPECT_EQ(h.bonus, 300) << "still scores";
  for (int k = 0; k < 30; ++k) h.killed(b.rt, target, 3);
  EXPECT_EQ(h.pops.size(), 2u);
  at(0, 0, 100);
  // Two pop-ups are there already, so 30 more kills run into the limit of 24. No tick has run so
  // far, so all of them are equally old and vanish together on the 48th tick.
  for (int k = 0; k < 30; ++k) h.killed(b.rt, target, 3);
  EXPECT_EQ(h.pops.size(), 24u);
  for (int f = 0; f < 47; ++f) h.feedbackTick(b.rt);
  EXPECT_EQ(h.pops.size(), 24u);
  h.feedbackTick(b.rt);
  EXPECT_TRUE(h.pops.empty());
}

// A generator state whose next draw gives an upgrade crate (value % 6 == 0).
U upgradeSeed() {
  // The probe is a separate object, and the seed returned is the state before its draw. Put into
  // h.rng, it makes the next draw there the same multiple of 6.
  for (U seed = 1;; ++seed) {
    HordeMode probe;
    probe.rng = seed;
    if (probe.next() % 6 == 0) return seed;
  }
}

TEST_F(HordeRewards, ACrateDropsAnUpgradeOnlyWellInFrontOfTheCamera) {
  const U prop = b.creature(0, 0, 0);
  b.mem.setf32(prop + 56, 0);
  b.mem.setf32(prop + 60, 0);
  b.mem.setf32(prop + 64, 11);
  h.rng = upgradeSeed();
  h.propBroken(b.rt, prop);
  EXPECT_EQ(h.upgradesCrate, 0);
  EXPECT_TRUE(b.w.pickups.empty());
  b.mem.setf32(prop + 64, 40);
  // The seed is set again, because the first call may already have moved the generator. The lucky
  // draw is thus given in both cases, and only the depth, 11 against 40, decides.
  h.rng = upgradeSeed();
  h.propBroken(b.rt, prop);
  EXPECT_EQ(h.upgradesCrate, 1);
  ASSERT_EQ(b.w.pickups.size(), 1u);
  EXPECT_TRUE(b.w.pickups[0].upgrade);
  EXPECT_NEAR(b.w.pickups[0].pos[1], 6.0f, 1e-4);
  EXPECT_NEAR(b.w.pickups[0].pos[2], 32.0f, 1e-4) << "8 units nearer";
  EXPECT_EQ(b.w.pickups[0].life, 420);
}

TEST_F(HordeRewards, RescuesBeforeAStopGiveWeaponsSideBySideAtTheStop) {
  // A first tick with the rescue counter untouched comes before it rises to 2, so that the rise
  // happens between ticks. The two weapons are then owed, not given, until the camera stops.
  h.giftsTick(b.rt);
  b.mem.set16(0x520796, 2);
  h.giftsTick(b.rt);
  EXPECT_EQ(h.savesOwed, 2);
  EXPECT_TRUE(b.w.pickups.empty());
  b.cameraStopped(true);
  h.giftsTick(b.rt);
  EXPECT_EQ(h.savesOwed, 0);
  EXPECT_EQ(h.giftsSaved, 2);
  ASSERT_EQ(b.w.pickups.size(), 2u);
  // The pair is centred on the camera's line, 7 units to each side, and lies 45 units ahead.
  EXPECT_NEAR(b.w.pickups[0].pos[0], -7.0f, 1e-4);
  EXPECT_NEAR(b.w.pickups[1].pos[0], 7.0f, 1e-4);
  EXPECT_NEAR(b.w.pickups[1].pos[2], 45.0f, 1e-4);
  EXPECT_TRUE(b.w.pickups[1].holdOutOfPlay);
  EXPECT_EQ(b.w.pickups[1].life, 600);
}

TEST_F(HordeRewards, TheBonusRoomGivesThreeDistinctWeaponsOnce) {
  b.mem.set8(HordeBoard::kChapter, 3);
  b.mem.set8(HordeBoard::kEvent, 3);
  // The weapons come on the 230th tick in the room, so 229 ticks must give nothing. The 500
  // further ticks below stay in the same room and event and must not give a second set.
  for (int f = 0; f < 229; ++f) h.giftsTick(b.rt);
  EXPECT_TRUE(b.w.pickups.empty());
  h.giftsTick(b.rt);
  ASSERT_EQ(b.w.pickups.size(), 3u);
  EXPECT_EQ(h.giftsBonusRoom, 3);
  EXPECT_NE(b.w.pickups[0].weapon, b.w.pickups[1].weapon);
  EXPECT_NE(b.w.pickups[1].weapon, b.w.pickups[2].weapon);
  EXPECT_NE(b.w.pickups[0].weapon, b.w.pickups[2].weapon);
  EXPECT_NEAR(b.w.pickups[0].pos[0], -16.0f, 1e-4);
  for (int f = 0; f < 500; ++f) h.giftsTick(b.rt);
  EXPECT_EQ(b.w.pickups.size(), 3u);
}

// Meeting no researchers does not count as saving all. Each seat gets one perk per award it
// earned, QUICK RELOAD first and BIG MAG second. With seat 1 hurt and all saved, 1P earns both
// awards and gets two perks, while 2P gets one.
TEST_F(HordeRewards, AChaptersClearGivesPerksForAllSavedAndNoDamage) {
  const struct {
    int met, saved;
    bool hurt1;
    std::string log, text, line;
  } cases[] = {
      {0, 0, false, "horde: chapter 1 clear: researchers 0 of 0, no damage: 1P QUICK RELOAD  2P QUICK RELOAD",
       "NO DAMAGE", "1P QUICK RELOAD  2P QUICK RELOAD"},
      {2, 2, true,
       "horde: chapter 1 clear: researchers 2 of 2 (all saved), no damage: 1P QUICK RELOAD + BIG MAG  2P QUICK RELOAD",
       "ALL SAVED + NO DAMAGE", "1P QUICK RELOAD + BIG MAG  2P QUICK RELOAD"},
  };
  for (const auto& c : cases) {
    HordeBoard r(2);
    HordeMode& hm = r.h;
    // The tick before the counters are set, and the one after the damage, let the mode see each
    // change before the clear is raised.
    hm.awardsTick(r.rt);
    r.mem.set16(0x51F426, static_cast<std::uint16_t>(c.met));
    r.mem.set16(0x520796, static_cast<std::uint16_t>(c.saved));
    hm.awardsTick(r.rt);
    if (c.hurt1) {
      r.mem.set32(r.record(1) + 12, 2);
      hm.awardsTick(r.rt);
    }
    r.rt.clearState.active = 1;
    hm.awardsTick(r.rt);
    EXPECT_TRUE(r.said(c.log)) << (r.logged.empty() ? "" : r.logged.back());
    EXPECT_EQ(hm.awardText, c.text);
    EXPECT_EQ(hm.awardLine, c.line);
    EXPECT_EQ(hm.bannerTimer, 0);
    // The clear is still active on this tick, so the unchanged log count shows that awards go by
    // its start and not by its state.
    hm.awardsTick(r.rt);
    EXPECT_EQ(r.logged.size(), 1u) << "once per clear";
  }
}

// The clear is still logged, with its 1 of 3 researchers, but with no award earned the banner
// timer and text stay untouched.
TEST_F(HordeRewards, NoBannerWithEverySeatHurtAndResearchersLost) {
  h.awardsTick(b.rt);
  b.mem.set16(0x51F426, 3);
  b.mem.set16(0x520796, 1);
  life(0, 2);
  life(1, 1);
  h.awardsTick(b.rt);
  b.rt.clearState.active = 1;
  h.awardsTick(b.rt);
  EXPECT_TRUE(b.said("horde: chapter 1 clear: researchers 1 of 3")) << (b.logged.empty() ? "" : b.logged.back());
  EXPECT_EQ(h.bannerTimer, -1);
  EXPECT_TRUE(h.awardText.empty());
}

TEST_F(HordeRewards, TheBannerRunsThroughOrdinaryPlayOnly) {
  h.bannerTimer = 0;
  // The banner advances while this byte is 2 and holds its frame while it is 3. From 1, another
  // 238 ticks reach 239, and the next one ends it at -1.
  b.mem.set8(0x51F4B4, 2);
  h.feedbackTick(b.rt);
  EXPECT_EQ(h.bannerTimer, 1);
  b.mem.set8(0x51F4B4, 3);
  h.feedbackTick(b.rt);
  EXPECT_EQ(h.bannerTimer, 1);
  b.mem.set8(0x51F4B4, 2);
  for (int f = 0; f < 238; ++f) h.feedbackTick(b.rt);
  EXPECT_EQ(h.bannerTimer, 239);
  h.feedbackTick(b.rt);
  EXPECT_EQ(h.bannerTimer, -1);
}

}  // namespace
}  // namespace vesk::game
