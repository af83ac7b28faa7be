// The autofire of unattended test runs: it plays the game by aiming at the
// nearest target every few frames and reloading an empty gun, in place of
// the players' gun input.
#pragma once

#include <array>
#include <cstdint>
#include <functional>

#include "util/slots.h"

namespace vesk::game {

class Runtime;

// Frames between two of autofire's shots (--autofire-every), and its log's
// silence while the cut-scene viewer seeks.
extern int gAutofireEvery;
extern bool gAutofireQuiet;

// What autofire asks of parts built apart: the CPU player's aim at an
// object (the point that hits it, in game screen units, within a half
// width) and at a rag doll, and the extra modes' survival shop, weapon
// pick-ups and automatic weapons. Each is filled by the part that owns it;
// an empty one answers no.
struct AutofireServices {
  std::function<bool(Runtime&, std::uint32_t object, int shot, float& x, float& y, float halfW)> aimPoint;
  std::function<bool(Runtime&, int shot, float& x, float& y)> ragdollAim;
  // Survival runs (its state and the runtime's flag), its shop phase with
  // its counter above 0, and the sign of the weapon its test buyer picks.
  std::function<bool(Runtime&)> survival;
  std::function<bool(Runtime&)> survivalShop;
  std::function<bool(Runtime&, int seat, float& x, float& y)> buySign;
  // The seat's current weapon fires while the trigger is held.
  std::function<bool(Runtime&, int seat)> automatic;
  // The pick-ups lying about while the weapons feature drops them (0 in
  // any other mode), and the screen point of pick-up i (false when it has
  // none: behind the camera, or past the last).
  std::function<int(Runtime&)> pickups;
  std::function<bool(Runtime&, int index, float& x, float& y)> pickupScreen;
};
VESK_SLOTS(AutofireServices, aimPoint, ragdollAim, survival, survivalShop, buySign, automatic,
           pickups, pickupScreen)
AutofireServices& autofireServices();

// Autofire reloads an empty gun (VESK_NO_RELOAD unset).
bool autofireReloads();
// Autofire's aim point for the frame: only on multiples of gAutofireEvery,
// at a target on the screen that is not skipped (VESK_AIM_SKIP).
bool autofireTarget(Runtime& rt, std::uint64_t frame, float& x, float& y);
// This tick's gun input of the seats, overriding the players'; `held` is
// autofire's own: whether it held each seat's trigger at its last call.
void autofire(Runtime& rt, std::uint64_t frame, std::array<bool, 4>& held);

}  // namespace vesk::game
