#include "src/online/online_start.h"

#include <SDL3/SDL.h>

#include "net/address.h"
#include "net/wire.h"
#include "src/online/catch_up.h"
#include "src/loop/game_leave.h"
#include "src/loop/game_start.h"
#include "src/loop/main_loop.h"
#include "util/restore.h"

namespace vesk {

bool startOnlineGame(MainLoop& l, const OnlineMenuHooks& menu) {
  Startup& s = l.s;
  net::Settings settings;
  s.online = menu.take ? menu.take(settings) : nullptr;
  l.onlineFromMenus = s.online != nullptr;
  // However the attempt ends short of a running game, nothing of it stays:
  // no online game, no host settings, the local choices back.
  util::AtExit undo([&] {
    s.online.reset();
    l.onlineFromMenus = false;
    restoreLocalState(s);
  });
  s.netTimeout = s.net.timeout;
  s.hostGame = settings;
  SDL_ShowCursor();
  // Why the attempt failed: the local game's start, the catch-up or the
  // start handshake.
  std::string error;
  bool started = false;
  {
    s.run.start.request = kBootTheGame;
    const util::AtExit request([&s] { s.run.start.request = kNoBootRequest; });
    started = startGame(l, &s.hostGame, error);
  }

  if (started) {
    error.clear();
    if (!s.online)
      error = "the online menu prepared no online game";
    else if (caughtUp(l, joinerCatchUp(s, error)) &&
             s.online->ready(*l.game.runtime, error, s.netTimeout)) {
      undo.dismiss();
      return true;
    }
  }
  SDL_Log("[net] the online game could not start: %s", net::redactLog(error).c_str());
  if (started) leaveGame(l);
  undo.run();
  // A failed local start gives the pages the generic text: its reason is in
  // the log and in the setup window's list.
  if (menu.startFailed)
    menu.startFailed(started && !error.empty() ? error : "The game could not start on this PC (see vesk's log).");
  return false;
}

}  // namespace vesk
