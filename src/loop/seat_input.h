// The local guns turned into the game logic's gun input at each tick.
#pragma once

#include <array>
#include <functional>

#include "game/input/gun_state.h"
#include "game/runtime/runtime.h"

namespace vesk {

// The local gun a seat reads: with a lone player on the second seat, seats
// 1 and 2 take each other's.
int sourceSeat(int seat, bool soloSecondSeat);

// A seat's record for the game logic from its local gun at arcade position
// (x, y): on screen only away from the picture's edge, without a reload,
// within halfW across and 192 up and down; a shot, a reload or an edge
// reload pulls the trigger; the fire is held while the gun holds it and
// does not reload (the extra modes' automatic weapons fire on while held).
void seatInput(const game::GunState& gun, float x, float y, float halfW, bool atEdge, bool edgeReload,
               game::Runtime::GunInput& in);

// Stores the automatic-reload setting in the game logic and, when it is on,
// reloads each seat that wants it (a pull off the screen), counting the
// reloads of each seat; with two VR pistols an empty left gun on its reload
// prompt is reloaded too.
void autoReloadSeats(game::Runtime& rt, bool on, const std::function<bool(int seat)>& wanted,
                     std::array<int, 4>& reloads);

}  // namespace vesk
