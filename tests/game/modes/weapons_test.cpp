// The weapon set's state, inventory and upgrades over a runtime with
// synthetic work memory.
#include <gtest/gtest.h>

#include <string>

#include "game/modes/weapons.h"
#include "lang/language.h"
#include "tests/support/temp_dir.h"
#include "tests/support/weapons_board.h"

namespace {

using Set = vesk::game::Weapons;
using Mode = vesk::game::Weapons::Mode;
using vesk::game::weaponDefs;

// Every seat owns weapon 0, the handgun. The tests use 6 and -1 as numbers just outside the table.
constexpr int kSmg = 1, kRifle = 2, kDual = 3, kShotgun = 4, kHand = 5;

struct Weapons : ::testing::Test, vesk::test::WeaponsBoard {
  // Weapon definitions and data folders are kept outside the fixture, so a changed magazine or
  // rank would otherwise reach the next test.
  void TearDown() override {
    vesk::game::loadWeapons("", nullptr);
    vesk::lang::setDataDirs({});
  }
};

TEST_F(Weapons, BeginStartsEverySeatWithTheHandgunAloneAndReadsWeaponsIni) {
  vesk::test::TempDir root;
  // Section names are matched with their case: [smg] is read, while [Smg] is reported as unknown
  // and adds no value.
  root.write("data/weapons.ini", "[smg]\nmagazine = 20\n[Smg]\n");
  vesk::lang::setDataDirs({root.path().string()});
  // Left over on purpose from an earlier run, so that the checks below show that begin clears
  // owned weapons, counters and the runtime's pellets.
  w.seats[1].owned[kSmg] = true;
  w.upgrades = 3;
  rt.weaponSeats[2].pellets = 4;
  w.begin(rt, Mode::Drops);
  EXPECT_EQ(logged, (std::vector<std::string>{
                        "weapons.ini: unknown weapon [Smg]\nweapons.ini: 1 values from " +
                            root.file("data/weapons.ini"),
                        "weapons: Drops (6 weapons)"}));
  EXPECT_EQ(weaponDefs()[kSmg].magazine, 20);
  EXPECT_EQ(w.mode, Mode::Drops);
  // A fixed start value makes the draws of each run the same.
  EXPECT_EQ(w.rng, 0x57504E53u);
  EXPECT_EQ(w.upgrades, 0u);
  // Begin only prepares the set; it comes into play when active is set afterwards.
  EXPECT_FALSE(w.active);
  EXPECT_EQ(rt.weaponsOn, 1);
  for (int s = 0; s < 4; ++s) {
    const Set::Seat& st = w.seats[static_cast<std::size_t>(s)];
    EXPECT_EQ(st.owned, (std::array<bool, 6>{true, false, false, false, false, false})) << s;
    EXPECT_EQ(st.loaded[0], 6) << s;
    EXPECT_EQ(rt.fullRoundsOverride[static_cast<std::size_t>(s)], 6) << s;
    EXPECT_EQ(rt.weaponSeats[static_cast<std::size_t>(s)].pellets, 0) << s;
    EXPECT_EQ(rt.weaponSeats[static_cast<std::size_t>(s)].damagePercent, 100) << s;
  }
  EXPECT_EQ(rt.actorAreas.at(0x1C6C), 12);
  EXPECT_EQ(rt.actorAreas.at(0x1CAB), 12);
  // The last of the bolt's mapped models; 0x1CBA is the first one past them and must stay out of
  // the map.
  EXPECT_EQ(rt.actorAreas.at(0x1CB9), 12);
  EXPECT_EQ(rt.actorAreas.count(0x1CBA), 0u);

  // Fills a blast, a shot and a neighbouring model's entry, so that end can be seen to free the
  // slots with seat -1, put the percentage back to 100 and remove only the set's own models.
  rt.weaponBlasts[3].seat = 1;
  rt.weaponShots[0].seat = 2;
  rt.weaponShots[0].percent = 550;
  rt.actorAreas[0x1C6D] = 4;
  w.end(rt);
  EXPECT_EQ(w.mode, Mode::Off);
  EXPECT_EQ(rt.weaponsOn, 0);
  EXPECT_EQ(rt.fullRoundsOverride, (std::array<std::int32_t, 4>{}));
  EXPECT_EQ(rt.actorAreas.count(0x1C6C) + rt.actorAreas.count(0x1CB0), 0u);
  EXPECT_EQ(rt.actorAreas.at(0x1C6D), 4) << "other models stay mapped";
  EXPECT_EQ(rt.weaponBlasts[3].seat, -1);
  EXPECT_EQ(rt.weaponShots[0].seat, -1);
  EXPECT_EQ(rt.weaponShots[0].percent, 100);

  logged.clear();
  vesk::lang::setDataDirs({});
  w.begin(rt, Mode::Off);
  EXPECT_TRUE(logged.empty()) << "no file, no messages; mode Off says nothing";
  EXPECT_EQ(rt.fullRoundsOverride[0], 0) << "the arcade's own magazine";
  EXPECT_EQ(rt.weaponsOn, 0);
  EXPECT_EQ(rt.actorAreas.count(0x1C6C), 0u);
}

TEST_F(Weapons, MagazinesReservesAndReloadTimesFollowTheUpgrades) {
  EXPECT_EQ(w.magazine(0, kSmg), 30);
  EXPECT_EQ(w.reserveFull(0, kSmg), 120);
  EXPECT_EQ(w.reserveFull(0, 0), 0) << "the handgun's reserve is unlimited";
  // The big magazine gives half as much again: 30 becomes 45, 6 becomes 9 and the reserve of 120
  // becomes 180. A magazine stops at 99, so 70 does not become 105.
  seat(0).bigMagazine = true;
  EXPECT_EQ(w.magazine(0, kSmg), 45);
  EXPECT_EQ(w.magazine(0, 0), 9);
  EXPECT_EQ(w.reserveFull(0, kSmg), 180);
  weaponDefs()[kRifle].magazine = 70;
  EXPECT_EQ(w.magazine(0, kRifle), 99) << "105 capped";
  EXPECT_EQ(w.magazine(1, kRifle), 70) << "upgrades are the seat's own";
  // Seat 4 is seat 0, which has the upgrade.
  EXPECT_EQ(w.magazine(4, kSmg), 45) << "seats are taken modulo 4";

  struct Case {
    Mode mode;
    int weapon;
    bool quick;
    int frames;
  };
  // The time depends on the mode only for the handgun: 36 frames in Survival and none in Drops.
  // The upgrade halves the others, so the SMG's 72 become 36, and it leaves the handgun's zero as
  // it is.
  const Case cases[] = {
      {Mode::Survival, 0, false, 36}, {Mode::Drops, 0, false, 0}, {Mode::Drops, 0, true, 0},
      {Mode::Drops, kSmg, true, 36},  {Mode::Survival, kSmg, false, 72}, {Mode::Survival, kShotgun, true, 45},
  };
  for (const Case& c : cases) {
    w.mode = c.mode;
    seat(2).current = c.weapon;
    seat(2).quickReload = c.quick;
    EXPECT_EQ(w.reloadFrames(2), c.frames) << "weapon " << c.weapon << " quick " << c.quick;
  }
}

TEST_F(Weapons, GiveFillsTheWeaponAndSaysWhetherItIsNew) {
  EXPECT_TRUE(w.give(rt, 1, kSmg));
  EXPECT_EQ(seat(1).loaded[kSmg], 30);
  EXPECT_EQ(seat(1).reserve[kSmg], 120);
  EXPECT_EQ(bullets(1), 6) << "not in hand: the gun is left alone";
  seat(1).loaded[kSmg] = 3;
  seat(1).reserve[kSmg] = 0;
  EXPECT_FALSE(w.give(rt, 1, kSmg)) << "already owned";
  EXPECT_EQ(seat(1).loaded[kSmg], 30);
  EXPECT_EQ(seat(1).reserve[kSmg], 120);

  // The rounds of the weapon in hand are those in the game's player record. Giving that weapon
  // therefore has to write the record and clear its empty flag too.
  setBullets(1, 0);
  mem.set8(record(1) + 0x3E, 1);
  EXPECT_FALSE(w.give(rt, 1, 0));
  EXPECT_EQ(bullets(1), 6) << "the weapon in hand is filled in the gun";
  EXPECT_EQ(emptyFlag(1), 0);
  // False does not prove that the weapon is owned: numbers outside the table return it as well.
  EXPECT_FALSE(w.give(rt, 1, 6));
  EXPECT_FALSE(w.give(rt, 1, -1));
}

TEST_F(Weapons, SelectPutsOnlyAUsableOtherWeaponInHand) {
  w.give(rt, 0, kSmg);
  w.give(rt, 0, kRifle);
  // The rifle stays owned but has neither loaded rounds nor a reserve, which makes it unusable.
  seat(0).loaded[kRifle] = 0;
  seat(0).reserve[kRifle] = 0;
  const Set before = w;
  // Each is refused for its own reason: already in hand, not owned, without ammunition, and two
  // numbers outside the table. The digest shows that a refusal leaves the state alone.
  for (int weapon : {0, kDual, kRifle, 6, -1}) {
    EXPECT_FALSE(w.select(rt, 0, weapon)) << weapon;
    EXPECT_EQ(w.digest(), before.digest()) << weapon;
    EXPECT_EQ(seat(0).switches, 0) << weapon;
  }

  rt.frameNumber = 500;
  setBullets(0, 4);
  seat(0).loaded[kSmg] = 12;
  // The gun's 4 rounds are saved to the handgun before the SMG's 12 go into the gun; in the other
  // order the 4 would be lost. The full count becomes the SMG's 30 and the notice ends at 500 +
  // 60.
  ASSERT_TRUE(w.select(rt, 0, kSmg));
  EXPECT_EQ(seat(0).current, kSmg);
  EXPECT_EQ(seat(0).loaded[0], 4) << "the handgun keeps what it had";
  EXPECT_EQ(bullets(0), 12);
  EXPECT_EQ(emptyFlag(0), 0);
  EXPECT_EQ(rt.fullRoundsOverride[0], 30);
  EXPECT_EQ(seat(0).switches, 1);
  EXPECT_EQ(w.notice[0], "SMG");
  EXPECT_EQ(w.noticeUntil[0], 560u);

  // Back to the handgun: loaded from its own count; an SMG with only a
  // reserve left is still usable, and shows an empty gun.
  seat(0).reloadLeft = 30;
  ASSERT_TRUE(w.select(rt, 0, 0));
  EXPECT_EQ(bullets(0), 4);
  EXPECT_EQ(seat(0).reloadLeft, 0) << "a switch cancels the reload";
  seat(0).loaded[kSmg] = 0;
  ASSERT_TRUE(w.select(rt, 0, kSmg));
  EXPECT_EQ(bullets(0), 0);
  EXPECT_EQ(emptyFlag(0), 1);
}

TEST_F(Weapons, CycleAndBestPickUsableWeapons) {
  w.cycle(rt, 0, +1);
  w.cycle(rt, 0, -1);
  EXPECT_EQ(seat(0).current, 0) << "only the handgun";
  EXPECT_EQ(seat(0).switches, 0);
  EXPECT_EQ(w.best(0), 0);

  // The seat now owns weapons 0 and 4 only. A step passes over all the others and wraps at both
  // ends, so either direction leads from one to the other.
  w.give(rt, 0, kShotgun);
  w.cycle(rt, 0, +1);
  EXPECT_EQ(seat(0).current, kShotgun) << "weapons 1 to 3 skipped";
  w.cycle(rt, 0, +1);
  EXPECT_EQ(seat(0).current, 0) << "round past the hand";
  w.cycle(rt, 0, -1);
  EXPECT_EQ(seat(0).current, kShotgun) << "backward round past the handgun";

  w.give(rt, 0, kSmg);
  w.give(rt, 0, kRifle);
  EXPECT_EQ(w.best(0), kRifle) << "rank 5 over 4 and 3";
  seat(0).loaded[kRifle] = 0;
  seat(0).reserve[kRifle] = 0;
  EXPECT_EQ(w.best(0), kSmg) << "the rifle is not usable";
  // Gives the shotgun the SMG's rank; the lower weapon number then decides.
  weaponDefs()[kShotgun].autoRank = 4;
  EXPECT_EQ(w.best(0), kSmg) << "ties keep the lower number";
}

TEST_F(Weapons, UpgradesComeInOrderThenRefillEverything) {
  w.give(rt, 2, kSmg);
  w.select(rt, 2, kSmg);
  // More than the plain reserve of 120, so the 180 expected after the second upgrade is the new
  // full reserve and not an addition to the old one.
  seat(2).reserve[kSmg] = 150;
  w.give(rt, 2, kHand);
  seat(2).reserve[kHand] = 3;
  // The first upgrade must leave these 7 rounds alone, and the second fills the gun to 45.
  setBullets(2, 7);
  EXPECT_EQ(w.givePerk(rt, 2), "QUICK RELOAD");
  EXPECT_TRUE(seat(2).quickReload);
  EXPECT_EQ(bullets(2), 7);
  EXPECT_EQ(w.givePerk(rt, 2), "BIG MAG");
  EXPECT_EQ(rt.fullRoundsOverride[2], 45);
  EXPECT_EQ(bullets(2), 45) << "the playing seat's gun is filled";
  EXPECT_EQ(seat(2).loaded[kSmg], 45);
  EXPECT_EQ(seat(2).reserve[kSmg], 180);
  EXPECT_EQ(seat(2).reserve[kHand], 45);
  EXPECT_EQ(seat(2).loaded[0], 6) << "weapons not in hand keep their load";

  setBullets(2, 1);
  seat(2).loaded[kHand] = 0;
  seat(2).reserve[kSmg] = 5;
  seat(2).reloadLeft = 9;
  // Once both lasting upgrades are held the refill repeats. The second round starts from full and
  // must change nothing but the count of upgrades.
  for (int n = 0; n < 2; ++n) {
    EXPECT_EQ(w.givePerk(rt, 2), "MAX AMMO");
    EXPECT_EQ(bullets(2), 45);
    EXPECT_EQ(seat(2).reserve[kSmg], 180);
    EXPECT_EQ(seat(2).loaded[kHand], 9);
    EXPECT_EQ(seat(2).loaded[0], 9);
    EXPECT_EQ(seat(2).reloadLeft, 0);
    EXPECT_FALSE(seat(2).owned[kRifle]) << "nothing is given";
  }
  EXPECT_EQ(w.upgrades, 4u);

  // A seat that is not playing gets the bigger magazine at its next reload.
  mem.set32(record(3), 2);
  w.givePerk(rt, 3);
  EXPECT_EQ(w.givePerk(rt, 3), "BIG MAG");
  EXPECT_EQ(bullets(3), 6);
  EXPECT_EQ(rt.fullRoundsOverride[3], 9);
}

TEST_F(Weapons, RefillOfOneWeaponTopsUpItsReserveOnly) {
  w.give(rt, 1, kDual);
  seat(1).loaded[kDual] = 2;
  seat(1).reserve[kDual] = 1;
  // Only the reserve goes up, to the dual weapon's full 80; the 2 loaded rounds stay. For a weapon
  // that is not owned, or a number outside the table, the call does nothing.
  w.refill(rt, 1, kDual);
  EXPECT_EQ(seat(1).reserve[kDual], 80);
  EXPECT_EQ(seat(1).loaded[kDual], 2);
  w.refill(rt, 1, kRifle);
  w.refill(rt, 1, 6);
  EXPECT_EQ(seat(1).reserve[kRifle], 0) << "not owned";
}

TEST_F(Weapons, ResetSeatKeepsUpgradesAndStatistics) {
  hold(3, kSmg);
  seat(3).bigMagazine = true;
  seat(3).shots[kSmg] = 40;
  seat(3).kills[0] = 2;
  seat(3).reloadLeft = 5;
  seat(3).comeBack = true;
  w.resetSeat(rt, 3);
  EXPECT_EQ(seat(3).owned, (std::array<bool, 6>{true, false, false, false, false, false}));
  EXPECT_EQ(seat(3).current, 0);
  // The handgun is loaded after the kept upgrade is taken into account, so it gets 9 rounds and
  // not 6.
  EXPECT_EQ(seat(3).loaded[0], 9);
  EXPECT_EQ(seat(3).loaded[kSmg], 0);
  EXPECT_EQ(seat(3).reloadLeft, 0);
  EXPECT_FALSE(seat(3).comeBack);
  EXPECT_TRUE(seat(3).bigMagazine);
  EXPECT_EQ(seat(3).shots[kSmg], 40);
  EXPECT_EQ(seat(3).kills[0], 2);
  EXPECT_EQ(seat(3).switches, 1);
  EXPECT_EQ(rt.fullRoundsOverride[3], 9);
}

TEST_F(Weapons, GeneratorAndDigest) {
  Set g;
  // A draw steps the state and returns it shifted right by 8, so the low bits are dropped and the
  // result has 24 bits.
  EXPECT_EQ(g.next(), ((0x57504E53u * 1103515245u + 12345u) >> 8));

  Set d;
  // Gives distinct values to many fields, some of them negative, so that a change in their order,
  // width or sign handling would show in the hash.
  d.mode = Mode::Drops;
  d.active = true;
  d.rng = 0x12345678;
  d.autoBest[3] = true;
  d.switchRequest[0] = -1;
  Set::Seat& s = d.seats[2];
  s.owned[kShotgun] = true;
  s.loaded[kShotgun] = -1;
  s.reserve[kShotgun] = 7;
  s.current = kShotgun;
  s.reloadLeft = 3;
  s.autoCount = 2;
  s.burstLeft = 1;
  s.quickReload = s.bigMagazine = true;
  s.lastShotFrame = 0xAB00000000000012ull;
  d.pickups.push_back({{1.5f, -2.0f, 3.0f}, kHand, 420, true, false, {}});
  d.dropped = 9;
  d.taken = 4;
  d.lastReloader = -2;
  // The same hash worked out apart from this code.
  EXPECT_EQ(d.digest(), 0xE767427AF07260FFull);

  // Changes only what the digest leaves out, including whether a pickup is held, so the hash has
  // to stay the same. A seat's reserve and a pickup's life are then changed to show that the
  // digest does cover them.
  Set e = d;
  e.seats[1].shots[kSmg] = 5;
  e.notice[0] = "SMG";
  e.upgrades = 7;
  e.seats[0].comeBack = true;
  e.pickups[0].holdOutOfPlay = false;
  e.recentKills.emplace_back(1, 2);
  e.seats[2].lastShotFrame ^= 0xFF00000000000000ull;  // the top byte is shifted out
  EXPECT_EQ(e.digest(), d.digest()) << "statistics and notices are not covered";
  e.seats[3].reserve[kRifle] = 1;
  EXPECT_NE(e.digest(), d.digest());
  e = d;
  e.pickups[0].life = 419;
  EXPECT_NE(e.digest(), d.digest());
}

TEST_F(Weapons, SummaryListsEveryWeaponsStatistics) {
  // Shots, reloads, kills and switches are summed over the seats: 3 + 4 = 7 handgun shots and 2 +
  // 1 = 3 switches. Pickups read as taken / dropped.
  seat(0).shots[0] = 3;
  seat(2).shots[0] = 4;
  seat(1).reloads[kSmg] = 2;
  seat(3).kills[kHand] = 1;
  seat(0).switches = 2;
  seat(1).switches = 1;
  w.taken = 1;
  w.dropped = 5;
  w.heldFrames[0] = 600;
  w.reloadingFrames[0] = 36;
  EXPECT_EQ(w.summary(),
            "weapons(shots/reloads/kills)=pistol=7/0/0,smg=0/2/0,rifle=0/0/0,dual=0/0/0,shotgun=0/0/0,hand=0/0/1"
            " switches=3 pickups=1/5 held(frames/reloading)=pistol=600/36,smg=0/0,rifle=0/0,dual=0/0,shotgun=0/0,"
            "hand=0/0");
  // The number of upgrades is added at the end in Drops mode; the full text above has no such
  // entry.
  w.mode = Mode::Drops;
  w.upgrades = 2;
  EXPECT_TRUE(w.summary().ends_with("hand=0/0 upgrades=2"));
}

}  // namespace
