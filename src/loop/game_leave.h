// Leaving a game and going between the game and the menus: the running
// game's presentation ended, the main menu opened again with the per-game
// mode state cleared, the attract demo started behind the menu, and the
// local choices put back after an online game replaced them.
#pragma once

#include <functional>
#include "util/slots.h"

namespace vesk {
struct MainLoop;
struct Startup;

// What these steps call of parts built apart, bound by the program's wiring
// (wireProgram).
struct LeaveHooks {
  std::function<void()> photoLeave;            // photo mode is left
  std::function<void(int song)> frontendStart; // the main menu opens with its song
  // The ranking tables the typing mode and a horde game leave for the
  // menus (negative: none), the ranking page's table, the typing
  // statistics written.
  std::function<int()> qwelRankTable, hordeRankTable;
  std::function<void(int table)> rankingTable;
  std::function<void()> qwelStatsSync;
  std::function<bool()> attractRequested;  // the front end asked for the attract
};
VESK_SLOTS(LeaveHooks, photoLeave, frontendStart, qwelRankTable, hordeRankTable, rankingTable,
           qwelStatsSync, attractRequested)

// Ends the game's audio, view and mouse modes; an online game started from
// the menus is left and the local choices come back.
void leaveGame(MainLoop& l);
// The main menu again: the screen state to show (1, or 0 without menus).
int backToMenu(MainLoop& l);
// The attract demo as a game behind the menus; false when it does not run.
bool toAttract(MainLoop& l, bool force);
// The choices an online host's game replaced, put back.
void restoreLocalState(Startup& s);

}  // namespace vesk
