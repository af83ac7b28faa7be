// The rules between a seat's GunState and the game logic's gun input: the
// point a gun really aims at, whether it points at the edge of what the
// player can see, the edge reload (pointing at the screen's edge reloads, as
// pointing away from the cabinet's screen does) and whether a seat wants an
// automatic reload.
#pragma once

#include <array>
#include <cstddef>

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

}  // namespace gun

// The seat's player is in play with an empty gun that should reload now:
// without characters, with reloads offered, and then on the reload prompt;
// while the weapon set runs, when the weapon in hand has an unlimited
// reserve or bullets left in its reserve (an empty weapon with nothing in
// reserve has nothing to reload from).
template <class H>
bool autoReloadWanted(const H& h, int seat) {
  if (h.chars_on() || !gun::reloadsOffered(h)) return false;
  const std::uint32_t record = h.seat_record(seat);
  if (h.mem.u8(record + gun::kState) != gun::kInPlay || h.mem.u8(record + gun::kRounds) != 0) return false;
  if (h.weaponsOn != 0 && seat >= 0 && seat <= 3) {
    const auto& held = h.weapons.seats[static_cast<std::size_t>(seat)];
    return h.weapons.def(held.current).reserveMagazines < 0 ||
           held.reserve[static_cast<std::size_t>(held.current)] > 0;
  }
  return h.mem.u8(record + gun::kReloadPrompt) != 0;
}

}  // namespace vesk::game
