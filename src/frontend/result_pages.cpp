/*
 * Connects a game's end to the front end's pages by filling callbacks in the game and leave hooks.
 * They hold the wiring and the finishes by reference, so both must outlive the hooks.
 */
#include "src/frontend/result_pages.h"

#include <string>
#include <utility>

#include "src/frontend/frontend_wiring.h"
#include "src/loop/game_hooks.h"
#include "src/loop/game_leave.h"
#include "src/game_screen/mode_finishes.h"
#include "src/frontend/ranking_rows.h"

namespace vesk {

void bindResultPages(GameHooks& h, LeaveHooks& leave, const ModeFinishes& finishes, FrontendWiring& wiring) {
  h.screenNameEntry = [&wiring](const std::string& text, bool seat, std::function<void(const std::string&)> done) {
    if (!wiring.frontend) {
      // No page to ask on: the result takes its mode's name for no name.
      if (done) done("");
      return;
    }
    // Stored before the page opens, so the page has its callback from the start.
    wiring.frontend->nameEntered = std::move(done);
    wiring.frontend->screenNameEntry(text, seat ? 1 : 0);
  };
  // Makes the opener of one table; the inner lambda copies table, since the parameter is gone once
  // this call returns.
  const auto ranking = [&wiring](int table) {
    return [&wiring, table] {
      if (!wiring.frontend) return;
      wiring.frontend->rankingTable = table;
      wiring.frontend->screenRanking();
    };
  };
  h.screenSurvivalRanking = ranking(kSurvivalRankTable);
  h.screenPcModeRanking = ranking(kPcModeRankTable);
  h.screenBossTimes = [&wiring, &finishes] {
    if (wiring.frontend) wiring.frontend->screenBossTimes(finishes.bossShowMode(), finishes.bossShowRank());
  };
  leave.qwelRankTable = [] { return kQwelRankTable; };
  leave.hordeRankTable = [] { return kHordeRankTable; };
}

}  // namespace vesk
