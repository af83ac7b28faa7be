// The cheats (invincibility and infinite ammunition, from the menus' hidden
// page or VESK_CHEATS) applied before every game tick: never online, and a
// game played with them keeps out of the high-score tables.
#pragma once

namespace vesk::game {

class Runtime;

// Before each game tick. Online the cheats are switched off for the rest of
// the run (said once); offline in play they reach the game logic, and the
// game they first reach is marked as cheated once.
void applyCheats(Runtime& rt, bool online);

}  // namespace vesk::game
