// The menu pages that a game's end opens: the name entry of a result that
// waits for a name, the survival and PC Mode tables, the best times of the
// boss last played, and the tables of a typing or horde game.
#pragma once

namespace vesk {
struct FrontendWiring;
struct GameHooks;
struct LeaveHooks;
class ModeFinishes;

// The game screen's page hooks over the front end of the wiring (read at
// each call: it is made on the first choice to play) and the leave hooks'
// tables; the best times read the finishes' boss and rank.
void bindResultPages(GameHooks& game, LeaveHooks& leave, const ModeFinishes& finishes, FrontendWiring& wiring);

}  // namespace vesk
