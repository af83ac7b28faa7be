// Weapon pickups and drops of Drops mode over a runtime with synthetic work
// memory.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <map>
#include <string>

#include "game/modes/weapons.h"
#include "tests/support/weapons_board.h"

namespace {

using Mode = vesk::game::Weapons::Mode;
using vesk::game::weaponDefs;

// Weapon numbers, which index the definition table and each seat's arrays. 0 is the handgun.
constexpr int kSmg = 1, kRifle = 2, kHand = 5;
constexpr std::uint32_t kPickupCue = 0xA01351;
constexpr std::uint32_t kObject = 0x560000;

// The weapon set's own generator step, repeated here so that the tests can predict its draws. It
// relies on unsigned arithmetic wrapping at 32 bits.
std::uint32_t step(std::uint32_t x) { return x * 1103515245u + 12345u; }

struct WeaponPickups : ::testing::Test, vesk::test::WeaponsBoard {
  WeaponPickups() : WeaponsBoard(Mode::Drops) {
    // With an identity camera view and world positions are the same, so pickup positions can be
    // compared directly with the object's.
    rt.camera = {1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0};
  }
  // The tests change the weapon definitions, which are not part of the fixture, so they are loaded
  // again here; otherwise changed drop weights would carry over into the next test.
  void TearDown() override { vesk::game::loadWeapons("", nullptr); }
  // A killed object whose hit centre is seen at a view position.
  void objectAt(std::uint32_t object, float x, float y, float z) {
    // A kill reads the centre from the object's memory at these offsets, so this has to run before
    // the kill is reported.
    mem.setf32(object + 56, x);
    mem.setf32(object + 60, y);
    mem.setf32(object + 64, z);
  }
  // A generator state whose next draw makes a kill drop (or not).
  static std::uint32_t seedThatDrops(bool drops) {
    // Searches upward from 1 for a state whose next output, the stepped state shifted right by 8,
    // is or is not a multiple of 9. The state returned has not been stepped yet; the kill does
    // that.
    std::uint32_t x = 1;
    while (((step(x) >> 8) % 9 == 0) != drops) ++x;
    return x;
  }
  // Only the SMG drops.
  void smgOnly() {
    // With one weight left the weapon draw has a single outcome, so only the choice to drop at all
    // depends on the generator.
    for (auto& d : weaponDefs()) d.dropWeight = 0;
    weaponDefs()[kSmg].dropWeight = 1;
  }
};

TEST_F(WeaponPickups, AKillIsCountedOnceIn120Frames) {
  w.mode = Mode::Survival;
  hold(0, kSmg);
  rt.frameNumber = 1000;
  w.kill(rt, kObject, 0);
  // 119 frames after the first report is still a repeat, and 1120 is the first frame that counts
  // again. The repeat does not restart the window, or the report at 1120 would be refused too.
  rt.frameNumber = 1119;
  w.kill(rt, kObject, 0);
  EXPECT_EQ(seat(0).kills[kSmg], 1) << "a repeat report";
  w.kill(rt, kObject + 0x400, 1);
  EXPECT_EQ(seat(1).kills[0], 1) << "another object";
  rt.frameNumber = 1120;
  w.kill(rt, kObject, 0);
  EXPECT_EQ(seat(0).kills[kSmg], 2);
  // The entry of frame 1000 has expired; the other object's from 1119 and the new one from 1120
  // remain.
  EXPECT_EQ(w.recentKills.size(), 2u) << "old entries go";
  // Seats outside 0 to 3 still leave an entry in the list of recent kills, which is why it holds
  // four below.
  w.kill(rt, kObject + 0x800, 4);
  w.kill(rt, kObject + 0xC00, -1);
  EXPECT_TRUE(w.pickups.empty()) << "Survival drops nothing";
  w.active = false;
  w.kill(rt, kObject + 0x1000, 0);
  EXPECT_EQ(w.recentKills.size(), 4u) << "nothing while the set is not in play";
}

TEST_F(WeaponPickups, AKillDropsOneInNinePulledTowardTheCamera) {
  smgOnly();
  struct Case {
    std::array<float, 3> at;
    bool drops;
    std::array<float, 3> pickup;
  };
  // The pickup moves 10 along the line to the camera, but at most half way. From (30, 0, 40), at
  // distance 50, it keeps 40 / 50 of each value and lands at (24, 0, 32); from depth 12 it stops
  // at 6. Nearer than 5 nothing is dropped.
  const Case cases[] = {
      {{0, 0, 40}, true, {0, 0, 30}},
      {{0, 0, 12}, true, {0, 0, 6}},
      {{30, 0, 40}, true, {24, 0, 32}},
      {{0, 0, 4.9f}, false, {}},
  };
  int n = 0;
  for (const Case& c : cases) {
    w.pickups.clear();
    // Seeded anew for each case, so that the one-in-nine draw succeeds and a missing pickup can
    // come only from the position.
    w.rng = seedThatDrops(true);
    objectAt(kObject + 0x100u * static_cast<std::uint32_t>(n), c.at[0], c.at[1], c.at[2]);
    // The frame number stands still, so each case needs an object of its own; the same one would
    // be taken for a repeated report.
    w.kill(rt, kObject + 0x100u * static_cast<std::uint32_t>(n++), 0);
    ASSERT_EQ(w.pickups.size(), c.drops ? 1u : 0u) << c.at[2];
    if (!c.drops) continue;
    for (std::size_t i = 0; i < 3; ++i) EXPECT_NEAR(w.pickups[0].pos[i], c.pickup[i], 1e-4f) << c.at[2];
    EXPECT_EQ(w.pickups[0].weapon, kSmg);
    EXPECT_EQ(w.pickups[0].life, 420);
    EXPECT_FALSE(w.pickups[0].holdOutOfPlay);
  }
  EXPECT_EQ(logged.front(), "weapons: a smg pickup (a kill) at frame 0 (world 0 0 30, screen 0 0; camera y 0)");

  w.pickups.clear();
  w.rng = seedThatDrops(false);
  objectAt(kObject + 0x2000, 0, 0, 40);
  w.kill(rt, kObject + 0x2000, 0);
  EXPECT_TRUE(w.pickups.empty());
  // A kill that drops nothing steps the generator exactly once. An extra draw here would shift all
  // later drops of a run.
  EXPECT_EQ(w.rng, step(seedThatDrops(false))) << "one draw: no weight draw without a drop";

  // Over many kills about one in nine drops.
  int drops = 0;
  for (std::uint32_t k = 0; k < 9000; ++k) {
    w.pickups.clear();
    // Steps of 200 frames are longer than the 120 in which a repeat is ignored, so the same object
    // counts each time. It still lies at depth 40 from the first case, where a drop is possible.
    rt.frameNumber = 1000 + 200 * k;
    w.kill(rt, kObject, 0);
    drops += static_cast<int>(w.pickups.size());
  }
  // The generator starts from a known state, so the count is the same in each run; the tolerance
  // is for the expected 9000 / 9.
  EXPECT_NEAR(drops, 1000, 100);
}

TEST_F(WeaponPickups, KillsDropNothingOnceSixLieButHordeDropsUpToTen) {
  smgOnly();
  // Direct drops do not stop at six, so they can bring the list to the limit for kills and then on
  // to ten.
  for (int i = 0; i < 6; ++i) ASSERT_TRUE(w.dropAt(rt, {0, 0, 50}, kRifle, 100, true, "a crate", false));
  // The draw would succeed, so only the number of pickups lying there stops this kill's drop.
  w.rng = seedThatDrops(true);
  objectAt(kObject, 0, 0, 40);
  w.kill(rt, kObject, 0);
  EXPECT_EQ(w.pickups.size(), 6u);
  for (int i = 6; i < 10; ++i) EXPECT_TRUE(w.dropAt(rt, {0, 0, 50}, kRifle, 100, true, "a crate", false));
  EXPECT_FALSE(w.dropAt(rt, {0, 0, 50}, kRifle, 100, true, "a crate", false));
  // Six and four accepted drops; neither the kill's nor the refused eleventh is counted.
  EXPECT_EQ(w.dropped, 10u);
}

TEST_F(WeaponPickups, DropAtPlacesInTheWorldThroughTheCamera) {
  // Turned a quarter about the upright axis and moved.
  rt.camera = {0, 0, 1, 0, 1, 0, -1, 0, 0, 1, 2, 3};
  mem.setf32(0x51F254, -7.4f);
  rt.frameNumber = 77;
  // The position given is in view space and the stored one in world space. Less the translation
  // (1, 2, 3) it is (9, 3, 47), and the camera's three rows applied to that give (47, 3, -9).
  ASSERT_TRUE(w.dropAt(rt, {10, 5, 50}, 0, 60, false, "a gift", true));
  const auto& p = w.pickups.back();
  EXPECT_FLOAT_EQ(p.pos[0], 47);
  EXPECT_FLOAT_EQ(p.pos[1], 3);
  EXPECT_FLOAT_EQ(p.pos[2], -9);
  EXPECT_TRUE(p.upgrade);
  float x = 0, y = 0;
  // Going back through the camera gives (10, 5, 50) again, and the screen position is 10 * 496 /
  // 50 = 99.2 and 5 * 496 / 50 = 49.6. The log rounds these to 99 and 50.
  ASSERT_TRUE(w.pickupScreen(rt, 0, x, y));
  EXPECT_FLOAT_EQ(x, 99.2f);
  EXPECT_FLOAT_EQ(y, 49.6f);
  EXPECT_FALSE(w.pickupScreen(rt, 1, x, y));
  EXPECT_FALSE(w.pickupScreen(rt, -1, x, y));
  EXPECT_EQ(logged.back(),
            "weapons: an upgrade pickup (a gift) at frame 77 (world 47 3 -9, screen 99 50; camera y -7)");

  // Depth 2 is too near for a screen position, yet the drop itself is accepted and logged.
  ASSERT_TRUE(w.dropAt(rt, {0, 0, 2}, kHand, 60, false, "a gift", false));
  EXPECT_FALSE(w.pickupScreen(rt, 1, x, y)) << "behind the camera";
  EXPECT_EQ(logged.back(),
            "weapons: a hand pickup (a gift) at frame 77 (world -1 -2 1, screen behind 0 0; camera y -7)");

  // The weapon number is not checked for an upgrade: 9 is out of range and is replaced by 0.
  // Without the upgrade flag, 6 and -1 are refused below.
  EXPECT_TRUE(w.dropAt(rt, {0, 0, 50}, 9, 60, false, "x", true)) << "an upgrade is weapon 0";
  EXPECT_EQ(w.pickups.back().weapon, 0);
  EXPECT_FALSE(w.dropAt(rt, {0, 0, 50}, 6, 60, false, "x", false));
  EXPECT_FALSE(w.dropAt(rt, {0, 0, 50}, -1, 60, false, "x", false));
  w.mode = Mode::Survival;
  EXPECT_FALSE(w.dropAt(rt, {0, 0, 50}, kSmg, 60, false, "x", false));
  // Only the accepted drops count: the two gifts and the upgrade given as weapon 9.
  EXPECT_EQ(w.dropped, 3u);
}

TEST_F(WeaponPickups, PickupAtFindsTheOldestUnderTheAim) {
  w.dropAt(rt, {0, 0, 31}, kSmg, 100, false, "a", false);
  w.dropAt(rt, {0, 0, 30}, kRifle, 100, false, "b", false);
  // Shown at 100 * 496 / 400 = 124 across. Its radius would be 2976 / 400 = 7.44, so the least
  // radius of 18 applies: 17 away hits and 19 away misses.
  w.dropAt(rt, {100, 0, 400}, kHand, 100, false, "c", false);
  EXPECT_EQ(w.pickupAt(rt, 0, 0), 0) << "overlapping: the older";
  EXPECT_EQ(w.pickupAt(rt, 95, 0), 0) << "radius 2976 / 31 = 96";
  EXPECT_EQ(w.pickupAt(rt, 0, 97), 1) << "the older misses, radius 99.2 at depth 30 does not";
  EXPECT_EQ(w.pickupAt(rt, 0, 100), -1);
  EXPECT_EQ(w.pickupAt(rt, 124 + 17, 0), 2) << "never below 18";
  EXPECT_EQ(w.pickupAt(rt, 124 + 19, 0), -1);
  // Too near to be aimed at. The two older pickups still answer at the centre until they are
  // erased, which leaves this one alone at index 0.
  w.pickups[2].pos = {0, 0, 4};
  EXPECT_EQ(w.pickupAt(rt, 0, 0), 0);
  w.pickups.erase(w.pickups.begin(), w.pickups.begin() + 2);
  EXPECT_EQ(w.pickupAt(rt, 0, 0), -1) << "behind the camera";
}

TEST_F(WeaponPickups, ShootingAPickupTakesIt) {
  struct Case {
    const char* what;
    bool owned;
    int reserve;
    int reserveAfter;
    std::string notice;
  };
  // A weapon already owned gains half its full reserve, 60 rounds: 10 becomes 70, and 100 stops at
  // 120 instead of 160. A new weapon comes with the full 120.
  const Case cases[] = {
      {"owned, 10 of 120 in reserve", true, 10, 70, "SMG AMMO"},
      {"owned, 100 of 120", true, 100, 120, "SMG AMMO"},
      {"new", false, 0, 120, "SMG"},
  };
  for (const Case& c : cases) {
    w.begin(rt, Mode::Drops);
    // Beginning a run leaves the set inactive, so it has to be turned on again for each case.
    w.active = true;
    cues.clear();
    logged.clear();
    if (c.owned) {
      w.give(rt, 0, kSmg);
      seat(0).reserve[kSmg] = c.reserve;
    }
    rt.frameNumber = 300;
    w.dropAt(rt, {0, 0, 30}, kSmg, 100, false, "a kill", false);
    // At depth 60 the radius is 49.6, so the aim at (10, 10) is on both pickups. Only the older
    // may go with one shot.
    w.dropAt(rt, {0, 0, 60}, kRifle, 100, false, "a kill", false);
    logged.clear();
    EXPECT_FALSE(frame(0, true, true, true, 10, 10)) << c.what;
    EXPECT_EQ(lastFire, 0) << c.what << ": the shot is spent on the pickup";
    ASSERT_EQ(w.pickups.size(), 1u) << c.what;
    EXPECT_EQ(w.pickups[0].weapon, kRifle);
    EXPECT_EQ(w.taken, 1u);
    EXPECT_EQ(seat(0).reserve[kSmg], c.reserveAfter) << c.what;
    // Only a new weapon is put in the seat's hand; ammunition for an owned one leaves the handgun
    // there.
    EXPECT_EQ(seat(0).current, c.owned ? 0 : kSmg) << c.what;
    EXPECT_EQ(w.notice[0], c.notice);
    // The notice lasts 90 frames from the frame of the shot, 300.
    EXPECT_EQ(w.noticeUntil[0], 390u);
    EXPECT_EQ(cues, std::vector<std::uint32_t>{kPickupCue}) << c.what;
    EXPECT_EQ(logged, std::vector<std::string>{"weapons: 1P took the smg at frame 300"}) << c.what;
    EXPECT_EQ(rt.weaponSeats[0].pellets, 0);
  }

  // Off the screen, or with shooting not allowed, a pull does not take it.
  mem.set32(kShotsLive, 0);
  frame(0, true, true, true, 0, 0);
  EXPECT_EQ(w.pickups.size(), 1u);
  mem.set32(kShotsLive, 1);
  frame(0, true, true, false, 0, 0);
  EXPECT_EQ(w.pickups.size(), 1u);
  frame(0, true, true, true, 0, 0);
  EXPECT_TRUE(w.pickups.empty());
  EXPECT_EQ(w.notice[0], "ASSAULT RIFLE");
}

TEST_F(WeaponPickups, UpgradePickupsGiveTheUpgradesInOrder) {
  const char* names[] = {"QUICK RELOAD", "BIG MAG", "MAX AMMO", "MAX AMMO"};
  // Seat 1 keeps its upgrades from one round to the next, so the order advances; once the first
  // two are held, each further one refills ammunition.
  for (const char* name : names) {
    w.dropAt(rt, {0, 0, 30}, 0, 100, false, "a chain", true);
    logged.clear();
    frame(1, true, true, true, 0, 0);
    EXPECT_EQ(w.notice[1], name);
    // The frame number has moved on by one when the helper returns, while the message carries the
    // frame of the shot.
    EXPECT_EQ(logged, std::vector<std::string>{"weapons: 2P took an upgrade (" + std::string(name) + ") at frame " +
                                               std::to_string(rt.frameNumber - 1)});
  }
  EXPECT_EQ(w.upgrades, 4u);
  EXPECT_TRUE(w.pickups.empty());
}

TEST_F(WeaponPickups, PickupsAgeWhileShootingIsAllowedOrTheyAreNotHeld) {
  // Each pickup has a different weapon, so that the weapon number can identify it after others
  // have been erased and indices have shifted.
  w.dropAt(rt, {0, 0, 30}, kSmg, 420, false, "free", false);
  w.dropAt(rt, {0, 0, 30}, kRifle, 420, true, "held", false);
  w.dropAt(rt, {0, 0, 30}, kHand, 1, false, "last", false);
  std::map<int, int> goneAt;
  // The bound of 1000 only keeps the loop from running on if a pickup never expires.
  for (int f = 1; f <= 1000 && !w.pickups.empty(); ++f) {
    // A cut scene from frame 100 to 199.
    mem.set32(kShotsLive, f >= 100 && f < 200 ? 0 : 1);
    std::map<int, bool> before;
    for (const auto& p : w.pickups) before[p.weapon] = true;
    w.afterFrame(rt);
    for (const auto& [weapon, was] : before) {
      bool still = false;
      for (const auto& p : w.pickups) still = still || p.weapon == weapon;
      if (!still) goneAt[weapon] = f;
    }
  }
  EXPECT_EQ(goneAt[kHand], 1);
  EXPECT_EQ(goneAt[kSmg], 420);
  // The hold lasts for the 100 frames in which shooting is off, so 420 becomes 520. The unheld
  // pickup ages through them and goes at 420.
  EXPECT_EQ(goneAt[kRifle], 520) << "held through the cut scene";
}

// The expected counts are in the ratio 4 : 3 : 3 : 3 : 1, which makes 14 parts of 1000 in 14000
// draws.
TEST_F(WeaponPickups, DropsAreDrawnByWeight) {
  std::map<int, int> counts;
  for (int i = 0; i < 14000; ++i) ++counts[w.pickDrop()];
  EXPECT_EQ(counts.count(0), 0u) << "the handgun never drops";
  EXPECT_NEAR(counts[1], 4000, 300);
  for (int weapon : {2, 3, 4}) EXPECT_NEAR(counts[weapon], 3000, 300) << weapon;
  EXPECT_NEAR(counts[5], 1000, 200);

  for (auto& d : weaponDefs()) d.dropWeight = 0;
  const std::uint32_t rng = w.rng;
  EXPECT_EQ(w.pickDrop(), -1);
  EXPECT_EQ(w.rng, rng) << "no draw";
  // The kill's own draw succeeds, but with no weapon to choose it still leaves no pickup.
  w.rng = seedThatDrops(true);
  objectAt(kObject, 0, 0, 40);
  w.kill(rt, kObject, 0);
  EXPECT_TRUE(w.pickups.empty());
  // Each weight fits a signed 32-bit value but their sum, 4294967294, does not, and the answer is
  // the same -1 as for no weights at all.
  weaponDefs()[1].dropWeight = weaponDefs()[2].dropWeight = 0x7FFFFFFF;
  EXPECT_EQ(w.pickDrop(), -1) << "weights past the 32-bit range";
}

}  // namespace
