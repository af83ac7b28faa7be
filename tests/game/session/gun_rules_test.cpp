// The gun rules between a seat's point and the game: the touch point kept
// inside, the edge of the visible area, the edge reload once per visit, and
// the automatic reload on the reload prompt and from the reserve of a
// Survival game's weapon in hand.
#include "game/session/gun_rules.h"

#include <gtest/gtest.h>

#include "game/session/gun_area.h"
#include "tests/support/runtime_board.h"
#include "tests/support/weapons_board.h"

namespace {

using vesk::game::GunState;
using vesk::port::A;

// Checks the gun helpers by setting up a seat's record and a few game words in emulated memory,
// then asking each helper for its answer. The visible area and the memory of edge visits live
// outside the fixture and outlast a test, so the constructor resets both and the destructor clears
// the area again. In the seat record, byte 0 is the player's state, byte 61 the rounds left and
// byte 62 the reload prompt. The weapon set test builds its own board instead, one for each case.
struct GunRules : ::testing::Test, vesk::test::RuntimeBoard {
  GunRules() {
    vesk::game::gGunArea = {};
    vesk::game::edgeReloadReset();
    inPlay(0, 3);
  }
  ~GunRules() override { vesk::game::gGunArea = {}; }
  // The game in play with reloads offered and the seat's player holding
  // `rounds` of a magazine of 6.
  void inPlay(int seat, int rounds) {
    // Writes every value that the refusal cases of the edge reload change, so one call restores
    // them all. The prompt byte at 62 is not touched.
    mem.set16(A::kMode, 4);
    mem.set32(A::kShotsLive, 1);
    mem.set32(A::kAmmoInUse, 1);
    mem.set8(rt.seat_record(seat), 5);
    mem.set8(rt.seat_record(seat) + 61, static_cast<std::uint8_t>(rounds));
  }
};

// A touch is clamped to 0.5 from each side, so x = 640 in a 640 wide window becomes 639.5 and -3
// becomes 0.5. A point without the touch flag passes through even when it lies outside, as y = -5
// does.
TEST_F(GunRules, TheTouchPointStaysHalfAPixelInside) {
  const struct {
    GunState gun;
    float x, y;
  } kCases[] = {
      {{.x = 640, .y = 480, .touch = true}, 639.5f, 479.5f},
      {{.x = -3, .y = 0.2f, .touch = true}, 0.5f, 0.5f},
      {{.x = 100, .y = 200, .touch = true}, 100, 200},
      {{.x = 640, .y = -5}, 640, -5},  // a mouse's point is its own
  };
  for (const auto& c : kCases) {
    float x = 0, y = 0;
    vesk::game::gunPoint(c.gun, 640, 480, x, y);
    EXPECT_EQ(x, c.x);
    EXPECT_EQ(y, c.y);
  }
}

// The edge is one pixel deep and tested on fractions: 0.5 is on it and 1 is not, while on the
// right of a 640 wide window 638 is still inside and 638.5 is not. With an area starting at 300
// the same rule moves along, so 300.5 is edge and 301 is inside.
TEST_F(GunRules, TheEdgeOfTheVisibleArea) {
  const struct {
    const char* what;
    vesk::util::Area area;
    float x, y;
    bool touch, edge;
  } kCases[] = {
      {"inside", {}, 320, 240, false, false},
      {"the first column", {}, 0.5f, 240, false, true},
      {"column 1", {}, 1, 240, false, false},
      {"the last but one column", {}, 638, 240, false, false},
      {"beyond it", {}, 638.5f, 240, false, true},
      {"the bottom line", {}, 320, 478.5f, false, true},
      {"a touch at the corner", {}, 0, 0, true, false},
      {"the visible area's left edge", {300, 0, 340, 480}, 300.5f, 240, false, true},
      {"left of the visible area", {300, 0, 340, 480}, 100, 240, false, true},
      {"inside the visible area", {300, 0, 340, 480}, 301, 240, false, false},
  };
  for (const auto& c : kCases) {
    // An empty area stands for the whole window, which is why the first cases measure from 0 and
    // 640.
    vesk::game::gGunArea = c.area;
    EXPECT_EQ(vesk::game::gunAtEdge({.x = c.x, .y = c.y, .touch = c.touch}, 640, 480), c.edge) << c.what;
  }
}

// Tick 1 arrives at the edge and fires, ticks 2 and 3 stay there and do not, tick 4 leaves, and
// tick 5 is a new visit that fires again.
TEST_F(GunRules, AnEdgeReloadFiresOncePerVisitToTheEdge) {
  const bool kAtEdge[] = {false, true, true, true, false, true, true};
  const bool kFires[] = {false, true, false, false, false, true, false};
  for (std::size_t i = 0; i < std::size(kAtEdge); ++i)
    EXPECT_EQ(vesk::game::edgeReloadNow(rt, 0, kAtEdge[i], true), kFires[i]) << "tick " << i;
  // The loop ended at the edge, so this call leaves it first. The next one arrives with the
  // setting off and still counts as the visit, so switching the setting on in the last call finds
  // nothing new to fire on.
  EXPECT_FALSE(vesk::game::edgeReloadNow(rt, 0, false, true));
  EXPECT_FALSE(vesk::game::edgeReloadNow(rt, 0, true, false)) << "the setting off";
  EXPECT_FALSE(vesk::game::edgeReloadNow(rt, 0, true, true)) << "switched on while at the edge: not a new visit";
}

TEST_F(GunRules, AnEdgeReloadNeedsTheGameToOfferOne) {
  const struct {
    const char* what;
    // 0 and 1 are markers here, not addresses: 0 puts the value in the seat's rounds and 1 in its
    // state byte. The other cases name the game word to change.
    std::uint32_t address;
    int value;
  } kCases[] = {
      {"a full magazine", 0, 6}, {"not in play", A::kMode, 3}, {"no shots live", A::kShotsLive, 0},
      {"ammunition not in use", A::kAmmoInUse, 0}, {"the player is out", 1, 4},
  };
  for (const auto& c : kCases) {
    inPlay(0, 3);
    if (c.address == 0) mem.set8(rt.seat_record(0) + 61, static_cast<std::uint8_t>(c.value));
    else if (c.address == 1) mem.set8(rt.seat_record(0), static_cast<std::uint8_t>(c.value));
    else if (c.address == A::kMode) mem.set16(c.address, static_cast<std::uint16_t>(c.value));
    else mem.set32(c.address, static_cast<std::uint32_t>(c.value));
    // Stepping off the edge ends the visit left by the case before. Without it the refusal below
    // could come from the old visit and not from the changed value.
    vesk::game::edgeReloadNow(rt, 0, false, true);
    EXPECT_FALSE(vesk::game::edgeReloadNow(rt, 0, true, true)) << c.what;
  }
  // Seat 0 was at the edge a moment ago, yet seat 2 fires on its first call, so visits are kept
  // per seat. An empty magazine is offered a reload as well as a partly used one.
  inPlay(2, 0);
  rt.coop4 = 1;
  EXPECT_TRUE(vesk::game::edgeReloadNow(rt, 2, true, true)) << "seat 3's record";
}

// Each step changes one condition from a state that would reload, and puts the previous one back
// first, so every refusal has a single cause.
TEST_F(GunRules, AutomaticReloadOnTheReloadPrompt) {
  inPlay(0, 0);
  EXPECT_FALSE(vesk::game::autoReloadWanted(rt, 0)) << "empty, no reload prompt yet";
  mem.set8(rt.seat_record(0) + 62, 1);
  EXPECT_TRUE(vesk::game::autoReloadWanted(rt, 0));
  mem.set8(rt.seat_record(0) + 61, 1);
  EXPECT_FALSE(vesk::game::autoReloadWanted(rt, 0)) << "a round left";
  mem.set8(rt.seat_record(0) + 61, 0);
  mem.set32(A::kAmmoInUse, 0);
  EXPECT_FALSE(vesk::game::autoReloadWanted(rt, 0));
  mem.set32(A::kAmmoInUse, 1);
  rt.charsOn = 1;
  EXPECT_FALSE(vesk::game::autoReloadWanted(rt, 0)) << "with characters";
}

// A Survival game's weapon set: the empty weapon in hand, on the reload
// prompt as the game sets it, reloads by itself from its reserve or from a
// reserve without end; with nothing in reserve the automatic reload pulls
// nothing, and the weapon set counts no reload of it.
TEST(GunRulesWeapons, AnEmptyWeaponReloadsByItselfOnlyFromItsReserve) {
  // These numbers also index the seat's reserve and reload counts.
  constexpr int kHandgun = 0, kSmg = 1, kHand = 5;
  const struct {
    const char* what;
    int weapon, reserve;
    bool wanted;
  } kCases[] = {
      {"the handgun, its reserve without end", kHandgun, 0, true},
      {"the SMG with a magazine in reserve", kSmg, 30, true},
      {"the SMG with 1 bullet in reserve", kSmg, 1, true},
      {"the Magician's Hand with nothing in reserve", kHand, 0, false},
  };
  for (const auto& c : kCases) {
    vesk::test::WeaponsBoard b;
    // Without ammunition in use no automatic reload is wanted, whatever the reserve holds.
    b.mem.set32(A::kAmmoInUse, 1);
    ASSERT_EQ(b.w.mode, vesk::game::Weapons::Mode::Survival);
    // The board starts with the handgun in hand, so the others have to be put there; the check
    // after it confirms the weapon before the reserve is set.
    if (c.weapon != kHandgun) b.hold(0, c.weapon);
    ASSERT_EQ(b.seat(0).current, c.weapon) << c.what;
    b.seat(0).reserve[static_cast<std::size_t>(c.weapon)] = c.reserve;
    b.setBullets(0, 0);
    b.mem.set8(b.record(0) + 62, 1);  // the game's reload prompt
    EXPECT_EQ(vesk::game::autoReloadWanted(b.rt, 0), c.wanted) << c.what;
    if (c.wanted) continue;
    // Runs a frame with the refused answer as its input, to show that the weapon set does not
    // count a reload either.
    b.frame(0, vesk::game::autoReloadWanted(b.rt, 0), false, false);
    EXPECT_EQ(b.seat(0).reloads[static_cast<std::size_t>(c.weapon)], 0) << c.what << ": no reload tried";
  }

  vesk::test::WeaponsBoard b;
  b.mem.set32(A::kAmmoInUse, 1);
  // Ending the set takes the reserve out of the decision: the empty magazine and the prompt byte
  // are enough.
  b.w.end(b.rt);
  b.setBullets(0, 0);
  b.mem.set8(b.record(0) + 62, 1);
  EXPECT_TRUE(vesk::game::autoReloadWanted(b.rt, 0)) << "without the weapon set the prompt decides";
}

// The step comes from the width for both axes: at 720 x 400 up takes y from 100 to 92, also 8. The
// result is clamped to the window with its far border included, so 716 + 8 gives 720 and 2 - 8
// gives 0.
TEST_F(GunRules, KeyAimMovesAStepATickAndStaysInTheWindow) {
  using Keys = std::array<bool, 4>;  // up, down, left, right
  const struct {
    const char* what;
    GunState gun;
    Keys keys;
    float x, y;
  } kCases[] = {
      {"nothing held: a touch point stays one", {.x = 100, .y = 100, .touch = true}, {}, 100, 100},
      {"right", {.x = 100, .y = 100}, {false, false, false, true}, 108, 100},
      {"up and left", {.x = 100, .y = 100}, {true, false, true, false}, 92, 92},
      {"left and right together leave x", {.x = 100, .y = 100}, {false, true, true, true}, 100, 108},
      {"kept in the window", {.x = 716, .y = 2}, {true, false, false, true}, 720, 0},
  };
  for (const auto& c : kCases) {
    // keyAim changes the gun in place, and the case's own touch flag is still needed for the last
    // check.
    GunState gun = c.gun;
    vesk::game::keyAim(gun, c.keys, 720, 400);  // a step of 720 / 90 = 8
    EXPECT_EQ(gun.x, c.x) << c.what;
    EXPECT_EQ(gun.y, c.y) << c.what;
    EXPECT_EQ(gun.touch, c.keys == Keys{} && c.gun.touch) << c.what;
  }
}

}  // namespace
