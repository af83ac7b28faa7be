// The rules between a seat's GunState and the game logic's gun input: the
// point a gun really aims at, whether it points at the edge of what the
// player can see, the edge reload (pointing at the screen's edge reloads, as
// pointing away from the cabinet's screen does) and whether a seat wants an
// automatic reload.
#pragma once

#include <array>
#include <concepts>

#include "game/input/gun_state.h"
#include "port/layout.h"

namespace vesk::game {

class Runtime;

// The seat's point; a touch point is kept half a pixel inside the window.
void gunPoint(const GunState& gun, int w, int h, float& x, float& y);
// The point lies on the edge of gGunArea (or of the whole window); a touch
// point never does.
bool gunAtEdge(const GunState& gun, int w, int h);
// Called once a tick for each seat: an edge reload fires on the first tick
// at the edge, with the setting on, while the seat's player is in play with
// rounds to reload.
bool edgeReloadNow(Runtime& rt, int seat, bool atEdge, bool enabled);
// Forgets which seats were at the edge (a new game).
void edgeReloadReset();
// The key aim of a tick: while any of the seat's aim keys (up, down, left,
// right) is held, the point moves by width / 90 along each held key, stays
// in the window and is no touch point.
void keyAim(GunState& gun, const std::array<bool, 4>& keys, int w, int h);

namespace gun {

// Player record fields.
inline constexpr std::uint32_t kState = 0, kRounds = 61, kReloadPrompt = 62;
inline constexpr std::uint8_t kInPlay = 5;

// The game runs its play and offers reloads.
template <class H>
bool reloadsOffered(const H& h) {
  return h.mem.s16(port::A::kMode) == 4 && h.mem.u32(port::A::kShotsLive) != 0 &&
         h.mem.u32(port::A::kAmmoInUse) != 0;
}

// What the weapons feature tells of a seat: its special-weapon rounds, its
// reserve rounds of the current weapon, and the reserve field of that
// weapon's definition (negative: unlimited).
template <class H>
concept HasWeaponSeats = requires(const H& h, int seat) {
  { h.weapons.specialAmmo(seat) } -> std::convertible_to<int>;
  { h.weapons.reserveRounds(seat) } -> std::convertible_to<int>;
  { h.weapons.reserveField(seat) } -> std::convertible_to<int>;
};

// The seat holds special-weapon rounds (only with the weapons feature).
template <class H>
bool specialHeld(const H& h, int seat) {
  if constexpr (HasWeaponSeats<H>)
    return h.weaponsOn != 0 && h.weapons.specialAmmo(seat) > 0;
  else
    return false;
}

}  // namespace gun

// The seat's player is in play with an empty gun that should reload now:
// without characters, with reloads offered, and then on the reload prompt,
// or with the weapons feature when the current weapon has rounds in reserve
// (and no special weapon is held).
template <class H>
bool autoReloadWanted(const H& h, int seat) {
  if (h.chars_on() || !gun::reloadsOffered(h)) return false;
  const std::uint32_t record = h.seat_record(seat);
  if (h.mem.u8(record + gun::kState) != gun::kInPlay || h.mem.u8(record + gun::kRounds) != 0) return false;
  if constexpr (gun::HasWeaponSeats<H>) {
    if (h.weaponsOn != 0 && seat <= 3) {
      if (gun::specialHeld(h, seat)) return false;
      return h.weapons.reserveField(seat) < 0 || h.weapons.reserveRounds(seat) > 0;
    }
  }
  return h.mem.u8(record + gun::kReloadPrompt) != 0;
}

}  // namespace vesk::game
