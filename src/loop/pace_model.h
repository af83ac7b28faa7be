// An offline model of the main loop's frame pacing: a V-Synced loop with a
// frame cap, the game's fixed ticks, interpolation between them, random CPU
// and GPU costs and swap jitter, measured by how evenly the game time shown
// on screen advances against the display's refreshes.
#pragma once

#include "src/start/entry_hooks.h"

namespace vesk::game {

// 6000 rendered frames, frames 201 on measured; the older pacing or the
// current one (locked to the display's refresh when the cap is within 3 % of
// it). Pure: the same arguments give the same result everywhere.
PaceResult paceModel(bool newPacing, double displayHz, double gameHz, int capFps, unsigned seed);

}  // namespace vesk::game
