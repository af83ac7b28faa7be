// The HUD of the windowed game: one game::Hud for the whole run, a session
// object made after the game window's GL context (a HUD that cannot be
// built ends the run), and the hooks through which the game's start gives
// it the PC art, the pause menu asks it for the item under a pointer, and
// each drawn game frame writes its settings and frame flags and draws it:
// its layers under the world, the HUD over it with the seats' sights, and
// with crisp sights the sights alone over the CRT filter's picture; the
// loop asks it whether it drew the mouse's sight, which hides the cursor.
#pragma once

#include <cstdint>

#include "game/hud/hud.h"

namespace vesk {
namespace game {
class Runtime;
}
struct LoopHooks;
struct MainLoop;
struct SessionHooks;

struct WindowHud {
  // The session's HUD once it was built, until the session lets it go.
  game::Hud* hud = nullptr;
  // The loop's clock at the first drawn pass in play of the typing mode or
  // a horde game, from which their start note shows; 0 none.
  std::uint64_t noteFrom = 0;
  // The survival game over whose place in the table the HUD shows was
  // ranked; it is ranked once a game.
  bool survivalRanked = false;
};

// Fills the session's HUD factory and the hooks that reach the HUD.
void installHud(WindowHud& hud, SessionHooks& session, LoopHooks& loop);

// The seats' sights of a drawn frame in the drawable's pixels: where each
// lies in the flat picture (source) and on the CRT filter's curved screen.
// A seat this computer aims for follows its local pointer (seats 1 and 2
// exchanged for a lone player on the second seat); online, the other
// computers' seats follow the game's gun input.
struct SeatSights {
  game::Hud::Aims source{}, screen{};
};
SeatSights seatSights(const MainLoop& l, const game::Runtime& rt, int width, int height);

// The seats whose CPU team sight this computer shows, as the HUD's "CPU"
// labels and the runtime's team-sight mask; once a drawn frame, allocating
// nothing.
void teamSights(game::Hud& hud, const MainLoop& l, game::Runtime& rt);

// The place a survival game over takes in the survival table, for the
// results screen's high-score line: read from the table once a game, -1
// while no survival game is over, in the survival test and for a game with
// cheats, which never enters the table.
void survivalRank(WindowHud& h, const MainLoop& l, const game::Runtime& rt);

// The frame flags and the settings members of the frame about to be drawn
// into the session's HUD.
void hudFrameFlags(WindowHud& h, const MainLoop& l);

}  // namespace vesk
