// The menu pass's own steps after the events: the Firing Range page's guns
// (moved by the pads and the keys, handed to the page, a rumble on a hit)
// and the jukebox page's music clock.
#pragma once

#include <array>
#include <cstdint>
#include <functional>

#include "game/input/gun_state.h"
#include "src/menus/menu_events.h"
#include "util/slots.h"

namespace vesk {

// A seat's gun as the Firing Range page reads it, in the front end's canvas
// units.
struct RangeInput {
  bool active = false;
  float x = 0, y = 0;
  bool fire = false;
};

struct RangeHooks {
  // The pads: their aim and buttons on the range guns, a seat's pad, a rumble.
  std::function<void(std::array<game::GunState, 4>& guns, int width, int height, double dt)> aim;
  std::function<void(std::array<game::GunState, 4>& guns, int width, int height)> apply;
  std::function<bool(int seat)> hasPad;
  std::function<void(int seat, float low, float high, int ms)> rumble;
  // The page: whether the keyboard drives the range, a seat's aim keys are
  // bound, its hit count, and a window point in canvas units.
  std::function<bool()> keyboardDrives;
  std::function<bool(int seat)> aimBound;
  std::function<int(int seat)> hits;
  std::function<void(float& x, float& y)> toCanvas;
};
VESK_SLOTS(RangeHooks, aim, apply, hasPad, rumble, keyboardDrives, aimBound, hits, toCanvas)

struct FiringRange {
  std::array<game::GunState, 4> guns{};
  std::array<int, 4> hitsWas{};
  std::uint64_t tick = 0;  // the clock at the previous pass, ns
  bool active = false;     // the page ran on the previous pass

  // One pass of a shown, running range page at clock `now`.
  void pass(const RangeHooks& hooks, RangeKeys& keys, int width, int height, std::uint64_t now,
            std::array<RangeInput, 4>& out);
  // A pass on another page: the page's input and keyboard aim cleared.
  void leave(RangeKeys& keys, std::array<RangeInput, 4>& out);
};

// The jukebox page's clock: the seconds a pass moves the music by.
struct JukeboxClock {
  std::uint64_t last = 0;  // ns; 0 before the first reading
  // At most a quarter second; exactly 1/60 s while a jukebox stream plays.
  double step(std::uint64_t now, bool streamPlays);
};

}  // namespace vesk
