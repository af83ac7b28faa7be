// Survival's seats, points and shop: scoring hits and kills, the signs and
// their prices, the purchase rules and purchases, the shot that buys, the
// per-seat upkeep and the automatic test buyer.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "game/modes/survival.h"
#include "game/modes/weapons.h"
#include "tests/support/weapons_board.h"

namespace {

using U = std::uint32_t;
using vesk::game::SurvivalMode;

// Points, purchases and upkeep are tested on a weapons board whose seats can be given weapons,
// reserves and upgrades directly. A shot passes through gunInput, which finds the sign under it
// and either buys or refuses; hits earns the points that purchases spend, and seats carries
// scores, lives and comebacks over to the seats' records each time it runs. Results are therefore
// checked in three places: perSeat for points, the board's seats for weapons, and game memory for
// lives and score.
constexpr U kPickupTaken = 0xA01351;

// A survival game in its break after round 1, seats 0 and 1 playing with
// three lives and the handgun.
struct SurvivalShop : ::testing::Test {
  vesk::test::WeaponsBoard b;
  vesk::port::Mem& mem = b.mem;
  vesk::game::Runtime& rt = b.rt;
  SurvivalMode& s = b.rt.survival;
  // canBuy needs all three of these besides a playing seat: the break state, a started arena and
  // at least one finished round. Without any one of them it refuses.
  void SetUp() override {
    s.begin(1);
    s.state = 2;
    s.arenaStarted = true;
    s.round = 1;
  }
  // Address of the seat's record in game memory. The tests use its first word for whether the seat
  // plays, +8 for the score and +0x0C for the lives.
  U record(int seat) const { return rt.seat_record(seat); }
  SurvivalMode::Seat& seat(int k) { return s.perSeat[static_cast<std::size_t>(k)]; }
};

TEST_F(SurvivalShop, SignsCoverTheirBoxesOnly) {
  // A box reaches 55 to each side of its sign's centre and from 36 below it to 33 above, edges
  // included. Item 8 at (0, 18) covers y from -18 to 51 and item 5 at (0, 90) starts at 54, so 52
  // and 53 hit neither.
  const struct {
    float x, y;
    int item;
  } cases[] = {{135, 18, 0},   {-135, 90, 1}, {-135, -54, 2}, {0, -54, 3},   {135, -54, 4}, {0, 90, 5},
               {135, 90, 6},   {-135, 18, 7}, {0, 18, 8},     {55, 51, 8},   {56, 18, -1},  {0, 52, -1},
               {0, 53, -1},    {0, 54, 5},    {0, 123, 5},    {0, 124, -1},  {0, -19, -1},  {0, -21, 3},
               {-190, -90, 2}, {191, 18, -1}, {80, -18, 0},   {-80, -20, -1}};
  for (const auto& c : cases) EXPECT_EQ(SurvivalMode::signAt(c.x, c.y), c.item) << c.x << ", " << c.y;
}

TEST_F(SurvivalShop, PricesComeFromTheSignsOrTheWeapons) {
  const int prices[] = {500, 1000, 1500, 2000, 2500, 2500, 1500, 3000, 8000};
  for (int item = 0; item < 9; ++item) EXPECT_EQ(SurvivalMode::price(item), prices[item]) << item;
  // An item outside 0 to 8 costs 0, so a price alone doesn't show that something is for sale;
  // canBuy refuses item 9 separately.
  EXPECT_EQ(SurvivalMode::price(9), 0);
  EXPECT_EQ(SurvivalMode::price(-1), 0);
}

TEST_F(SurvivalShop, RulesOfBuying) {
  // Enough for any sign, so the refusals for this seat come from the other rules.
  seat(0).points = 100000;
  EXPECT_TRUE(s.canBuy(rt, 0, 1));
  EXPECT_FALSE(s.canBuy(rt, 0, 0)) << "ammunition with the handgun alone";
  EXPECT_TRUE(s.canBuy(rt, 0, 2));
  mem.set32(record(0) + 0x0C, 5);
  EXPECT_FALSE(s.canBuy(rt, 0, 2)) << "no life beyond five";
  EXPECT_FALSE(s.canBuy(rt, 1, 1)) << "no points";
  EXPECT_FALSE(s.canBuy(rt, 0, 9));
  b.hold(0, 1);
  EXPECT_FALSE(s.canBuy(rt, 0, 1)) << "owned";
  EXPECT_FALSE(s.canBuy(rt, 0, 0)) << "its reserve is full";
  b.seat(0).reserve[1] = 0;
  EXPECT_TRUE(s.canBuy(rt, 0, 0));
  // Only in the break of a started arena after the first round, for a
  // seat in play.
  for (auto change : {+[](SurvivalMode& m) { m.state = 3; }, +[](SurvivalMode& m) { m.arenaStarted = false; },
                      +[](SurvivalMode& m) { m.round = 0; }}) {
    // Each condition is broken alone on a saved copy and then put back. The plus before the
    // lambdas turns them into plain function pointers, which gives the list a single element type.
    SurvivalMode kept = s;
    change(s);
    EXPECT_FALSE(s.canBuy(rt, 0, 3));
    s = kept;
  }
  // Any seat whose first word says it is not playing is refused, even with the points and the
  // break in its favour.
  mem.set32(record(0), 9);
  EXPECT_FALSE(s.canBuy(rt, 0, 3));
}

TEST_F(SurvivalShop, AWeaponPricedZeroCannotBeBought) {
  // Item 5 sells weapon 2. A price of 0 means not for sale, not free.
  vesk::game::weaponDefs()[2].price = 0;
  seat(0).points = 100000;
  EXPECT_FALSE(s.canBuy(rt, 0, 5));
  // The weapon table is shared by the whole program, so the price has to be put back here or later
  // tests would find the rifle unavailable.
  vesk::game::loadWeapons("", nullptr);
  EXPECT_TRUE(s.canBuy(rt, 0, 5));
}

TEST_F(SurvivalShop, BuyingAWeaponPutsItInHand) {
  seat(1).points = 1200;
  ASSERT_TRUE(s.buy(rt, 1, 1));
  EXPECT_EQ(seat(1).points, 200);
  EXPECT_EQ(seat(1).spent, 1000);
  EXPECT_EQ(seat(1).buys[1], 1);
  EXPECT_TRUE(b.seat(1).owned[1]);
  EXPECT_EQ(b.seat(1).current, 1);
  EXPECT_EQ(s.message, "2P BOUGHT SMG");
  EXPECT_EQ(s.messageFrames, 90);
  EXPECT_EQ(s.messageTone, SurvivalMode::Tone{4});
  EXPECT_TRUE(b.said("survival: 2P bought SMG (200 left) at frame 0"));
  EXPECT_EQ(b.cues.back(), kPickupTaken);
  // Refused because the weapon is owned, and 200 points would not cover 1000 either. A refusal
  // must not charge anything.
  EXPECT_FALSE(s.buy(rt, 1, 1));
  EXPECT_EQ(seat(1).points, 200);
}

TEST_F(SurvivalShop, LifeQuickReloadAndBigMagazine) {
  // Exactly the three prices, 6000 in all, so the final 0 shows that each purchase was charged
  // once and in full.
  seat(0).points = 1500 + 2000 + 2500;
  b.hold(0, 1);
  b.seat(0).reserve[1] = 0;
  ASSERT_TRUE(s.buy(rt, 0, 2));
  EXPECT_EQ(mem.u32(record(0) + 0x0C), 4u);
  ASSERT_TRUE(s.buy(rt, 0, 3));
  EXPECT_TRUE(b.seat(0).quickReload);
  EXPECT_FALSE(s.canBuy(rt, 0, 3));
  // Marks the gun as empty, so that the check below shows the larger magazine arriving loaded.
  mem.set8(record(0) + 0x3E, 1);
  ASSERT_TRUE(s.buy(rt, 0, 4));
  EXPECT_TRUE(b.seat(0).bigMagazine);
  // Read after the purchase, because the size depends on the upgrade just bought. The override,
  // the bullets in the gun and the reserve all have to follow the new size.
  const int full = b.w.magazine(0, 1);
  EXPECT_EQ(rt.fullRoundsOverride[0], full);
  EXPECT_EQ(b.bullets(0), full);
  EXPECT_EQ(b.emptyFlag(0), 0);
  EXPECT_EQ(b.seat(0).reserve[1], b.w.reserveFull(0, 1));
  EXPECT_EQ(seat(0).points, 0);
}

TEST_F(SurvivalShop, AShotAtASignBuysInsteadOfFiring) {
  seat(0).points = 1000;
  std::uint8_t shot = 1;
  // The shot is passed by reference and cleared when a sign takes it, so the gun doesn't fire as
  // well. This purchase uses up all 1000 points, which sets up the next refusal.
  s.gunInput(rt, 0, shot, 1, 0, -135, 90);
  EXPECT_EQ(shot, 0);
  EXPECT_TRUE(b.seat(0).owned[1]);
  // Refused: the shot is used up all the same, and the message says why.
  shot = 1;
  s.gunInput(rt, 0, shot, 1, 0, 0, 90);
  EXPECT_EQ(shot, 0);
  EXPECT_EQ(s.message, "1P ASSAULT RIFLE NOT ENOUGH POINTS");
  EXPECT_EQ(s.messageFrames, 60);
  EXPECT_EQ(s.messageTone, SurvivalMode::Tone::Alert);
  seat(0).points = 5000;
  shot = 1;
  // The weapon is owned by now and 5000 points would be enough, so the message names no shortage.
  s.gunInput(rt, 0, shot, 1, 0, -135, 90);
  EXPECT_EQ(s.message, "1P SMG NOT NOW");
  // Between the signs, off the screen, or outside the break the shot fires.
  for (auto [x, y, on, state] : {std::tuple{0.0f, 52.0f, 1, 2}, {0.0f, 90.0f, 0, 2}, {0.0f, 90.0f, 1, 3}}) {
    s.state = state;
    shot = 1;
    // Each row breaks one condition: y = 52 lies in the gap between two signs, the second shot is
    // off the screen, and the third comes while a round is running.
    s.gunInput(rt, 0, shot, static_cast<std::uint8_t>(on), 0, x, y);
    EXPECT_EQ(shot, 1) << x << " " << y << " " << on << " " << state;
  }
  EXPECT_EQ(seat(0).points, 5000);
}

TEST_F(SurvivalShop, HitsAndKillsScoreForTheSeats) {
  rt.frameNumber = 100;
  // The arguments after the task are a mask of the seats that hit, the seat that killed or -1, and
  // a mask of head hits. Both seats hit here and nobody kills.
  s.hits(rt, 0x1000, 0b11, -1, 0);
  rt.frameNumber = 130;
  s.hits(rt, 0x1000, 0b01, 0, 0b01);
  // Two hits at 10 each and a head kill at 100.
  EXPECT_EQ(seat(0).points, 10 + 10 + 100);
  EXPECT_EQ(seat(0).score, 120);
  EXPECT_EQ(seat(0).hits, 2);
  EXPECT_EQ(seat(0).kills, 1);
  EXPECT_EQ(seat(0).headKills, 1);
  EXPECT_EQ(seat(1).points, 10);
  EXPECT_EQ(mem.u32(record(0) + 8), 120u);
  EXPECT_EQ(mem.u32(record(1) + 8), 10u);
  // Counted from the first hit on this task to its death: 130 - 100. The kill also removes the
  // task's entry from firstHits.
  EXPECT_EQ(s.killFrames[0], 30u);
  EXPECT_EQ(s.weaponKills[0], 1);
  EXPECT_TRUE(s.firstHits.empty());
  // A kill never hit before counts no frames; a body kill is worth 50.
  b.hold(1, 1);
  s.hits(rt, 0x2000, 0, 1, 0);
  EXPECT_EQ(s.killFrames[1], 0u);
  EXPECT_EQ(s.weaponKills[1], 1);
  EXPECT_EQ(seat(1).points, 60);
  // Only in play.
  s.state = 4;
  s.hits(rt, 0x3000, 1, 0, 0);
  EXPECT_EQ(seat(0).hits, 2);
}

TEST_F(SurvivalShop, OldFirstHitsAreDropped) {
  for (U t = 1; t <= 257; ++t) s.hits(rt, t, 0, -1, 0);
  // The list is cut when it passes 256 entries: the oldest 128 go, and tasks 129 to 257 stay.
  ASSERT_EQ(s.firstHits.size(), 129u);
  EXPECT_EQ(s.firstHits.front().task, 129u);
}

TEST_F(SurvivalShop, SeatsEnterPlayWithThreeLivesAtMost) {
  mem.set32(record(0) + 0x0C, 5);
  seat(0).score = 70;
  s.seats(rt);
  EXPECT_EQ(mem.u32(record(0) + 0x0C), 3u);
  EXPECT_EQ(mem.u32(record(0) + 0x10), 3u);
  EXPECT_EQ(mem.u32(record(0) + 8), 70u);
  EXPECT_TRUE(seat(0).livesSet);
  // Lives gained after the first call must survive, otherwise a bought life would be cut back to
  // three on the next call.
  mem.set32(record(0) + 0x0C, 5);
  s.seats(rt);
  EXPECT_EQ(mem.u32(record(0) + 0x0C), 5u) << "once";
  // The shop's models while the break is open.
  ASSERT_EQ(b.w.shopItems.size(), 9u);
  EXPECT_EQ(b.w.shopItems[5].model, 0xF1000719u);
  // Placed from the sign's centre at y = 90, raised by 19 and lowered by 6.3.
  EXPECT_FLOAT_EQ(b.w.shopItems[5].y, 90 + 19 - 6.3f);
  EXPECT_FLOAT_EQ(b.w.shopItems[5].scale, 1.15f);
  s.state = 3;
  s.seats(rt);
  EXPECT_TRUE(b.w.shopItems.empty());
}

TEST_F(SurvivalShop, LivesLostCountInTheRound) {
  s.state = 3;
  // Lost lives are added to the newest round's record, so one has to exist. The first seats call
  // sets three lives; the drop to 1 then counts as two lost.
  s.waves.push_back({});
  s.seats(rt);
  mem.set32(record(1) + 0x0C, 1);
  s.seats(rt);
  EXPECT_EQ(s.waves.back().livesLost, 2);
  EXPECT_FALSE(s.weaponsHeld);
  b.hold(1, 4);
  s.seats(rt);
  EXPECT_TRUE(s.weaponsHeld);
}

TEST_F(SurvivalShop, AComebackRestoresTheMagazineAndChecksTheRestore) {
  mem.set8(0x51F5B1, 3);
  b.hold(0, 1);
  // Marks the seat as already entered, so that the comeback is handled without the first-entry
  // reset of its lives.
  seat(0).livesSet = true;
  seat(0).back = true;
  seat(0).savedRounds = 0;
  seat(0).pointsAtOut = 1000;
  // Half of the 1000 points held when the seat went out, which is what the check expects.
  seat(0).points = 500;
  seat(0).weaponsAtOut = 0b11;
  s.seats(rt);
  EXPECT_EQ(b.bullets(0), 0);
  EXPECT_EQ(b.emptyFlag(0), 1);
  EXPECT_EQ(b.seat(0).loaded[1], 0);
  EXPECT_TRUE(s.reviveOk);
  EXPECT_TRUE(b.said("survival: 1P is back at frame 0: lives 3, points 500 (half of 1000), weapons 3 (had 3), "
                     "players in game 0 / 0, ok"));
  seat(0).back = true;
  // More rounds than the magazine holds, so the count is cut to a full one. The 400 points are not
  // half of 1000, which turns reviveOk off.
  seat(0).savedRounds = 99;
  seat(0).points = 400;
  s.seats(rt);
  EXPECT_EQ(b.bullets(0), b.w.magazine(0, 1));
  EXPECT_FALSE(s.reviveOk);
}

TEST_F(SurvivalShop, TheTestBuyerTakesTheSmgFirstThenWhatItNeeds) {
  // Points for everything, so the answers depend on what the seat lacks. The test applies each
  // answer by hand before asking again.
  seat(0).points = 100000;
  EXPECT_EQ(s.testBuy(rt, 0), 1);
  b.hold(0, 1);
  b.seat(0).reserve[1] = 0;
  EXPECT_EQ(s.testBuy(rt, 0), 0);
  b.seat(0).reserve[1] = b.w.reserveFull(0, 1);
  // Below three lives a life comes before the upgrades; at three the buyer moves on to the quick
  // reload.
  mem.set32(record(0) + 0x0C, 2);
  EXPECT_EQ(s.testBuy(rt, 0), 2);
  mem.set32(record(0) + 0x0C, 3);
  EXPECT_EQ(s.testBuy(rt, 0), 3);
  b.seat(0).quickReload = true;
  EXPECT_EQ(s.testBuy(rt, 0), 4);
  b.seat(0).bigMagazine = true;
  EXPECT_EQ(s.testBuy(rt, 0), 5);
  seat(0).points = 0;
  EXPECT_EQ(s.testBuy(rt, 0), -1);
}

}  // namespace
