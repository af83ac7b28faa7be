// The gun rules between a seat's point and the game: the touch point kept
// inside, the edge of the visible area, the edge reload once per visit, and
// the automatic reload with and without the weapons feature.
#include "game/session/gun_rules.h"

#include <gtest/gtest.h>

#include "game/session/gun_area.h"
#include "tests/support/runtime_board.h"

namespace {

using vesk::game::GunState;
using vesk::port::A;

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
    mem.set16(A::kMode, 4);
    mem.set32(A::kShotsLive, 1);
    mem.set32(A::kAmmoInUse, 1);
    mem.set8(rt.seat_record(seat), 5);
    mem.set8(rt.seat_record(seat) + 61, static_cast<std::uint8_t>(rounds));
  }
};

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
    vesk::game::gGunArea = c.area;
    EXPECT_EQ(vesk::game::gunAtEdge({.x = c.x, .y = c.y, .touch = c.touch}, 640, 480), c.edge) << c.what;
  }
}

TEST_F(GunRules, AnEdgeReloadFiresOncePerVisitToTheEdge) {
  const bool kAtEdge[] = {false, true, true, true, false, true, true};
  const bool kFires[] = {false, true, false, false, false, true, false};
  for (std::size_t i = 0; i < std::size(kAtEdge); ++i)
    EXPECT_EQ(vesk::game::edgeReloadNow(rt, 0, kAtEdge[i], true), kFires[i]) << "tick " << i;
  EXPECT_FALSE(vesk::game::edgeReloadNow(rt, 0, false, true));
  EXPECT_FALSE(vesk::game::edgeReloadNow(rt, 0, true, false)) << "the setting off";
  EXPECT_FALSE(vesk::game::edgeReloadNow(rt, 0, true, true)) << "switched on while at the edge: not a new visit";
}

TEST_F(GunRules, AnEdgeReloadNeedsTheGameToOfferOne) {
  const struct {
    const char* what;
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
    vesk::game::edgeReloadNow(rt, 0, false, true);
    EXPECT_FALSE(vesk::game::edgeReloadNow(rt, 0, true, true)) << c.what;
  }
  inPlay(2, 0);
  rt.coop4 = 1;
  EXPECT_TRUE(vesk::game::edgeReloadNow(rt, 2, true, true)) << "seat 3's record";
}

// A host with the weapons feature: the runtime's memory and records, and the
// feature's answers about one seat.
struct WeaponsHost {
  vesk::game::Runtime& rt;
  vesk::port::Mem& mem;
  std::uint8_t weaponsOn = 1;
  struct Weapons {
    int special = 0, reserve = 0, field = 0;
    int specialAmmo(int) const { return special; }
    int reserveRounds(int) const { return reserve; }
    int reserveField(int) const { return field; }
  } weapons;
  bool chars_on() const { return rt.chars_on(); }
  std::uint32_t seat_record(int seat) const { return rt.seat_record(seat); }
};

TEST_F(GunRules, AutomaticReloadWithAndWithoutTheWeaponsFeature) {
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
  rt.charsOn = 0;

  mem.set8(rt.seat_record(0) + 62, 0);
  WeaponsHost host{rt, mem, 1, {}};
  const struct {
    const char* what;
    int special, reserve, field;
    bool wanted;
  } kCases[] = {
      {"no reserve rounds", 0, 0, 0, false},
      {"reserve rounds", 0, 12, 30, true},
      {"an unlimited weapon", 0, 0, -1, true},
      {"a special weapon held", 5, 12, -1, false},
  };
  for (const auto& c : kCases) {
    host.weapons = {c.special, c.reserve, c.field};
    EXPECT_EQ(vesk::game::autoReloadWanted(host, 0), c.wanted) << c.what;
  }
  host.weaponsOn = 0;
  EXPECT_FALSE(vesk::game::autoReloadWanted(host, 0)) << "the feature off: the prompt decides";
}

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
    GunState gun = c.gun;
    vesk::game::keyAim(gun, c.keys, 720, 400);  // a step of 720 / 90 = 8
    EXPECT_EQ(gun.x, c.x) << c.what;
    EXPECT_EQ(gun.y, c.y) << c.what;
    EXPECT_EQ(gun.touch, c.keys == Keys{} && c.gun.touch) << c.what;
  }
}

}  // namespace
