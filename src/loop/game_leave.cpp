#include "src/loop/game_leave.h"

#include <SDL3/SDL.h>

#include <algorithm>

#include "game/audio/audio.h"
#include "game/session/whizzo_clock.h"
#include "game/settings/setting_codecs.h"
#include "game/view/game_view.h"
#include "src/loop/game_start.h"
#include "src/start/host_settings.h"
#include "src/loop/main_loop.h"
#include "util/restore.h"

namespace vesk {
namespace {

constexpr int kNoChoice = -1;
constexpr int kLeaveWaitMs = 300;

// Music and sounds stopped, the pause cleared and the board reset.
void silence(game::Audio* audio) {
  if (!audio) return;
  audio->stopMusic();
  audio->stopAll();
  audio->pause(false);
  audio->resetBoard();
}

// The left game's own start put back: the next game starts from the menus'
// choice.
void forgetStart(GameStart& start) {
  start.request = kNoBootRequest;
  start.forgetGame();
}

}  // namespace

void leaveGame(MainLoop& l) {
  const LeaveHooks& h = l.hooks.leave;
  if (h.photoLeave) h.photoLeave();
  silence(l.s.audio.get());
  LoopGame& game = l.game;
  if (l.w.vr && game.view) {
    // The VR panel goes on drawing the left game's view until the next.
    if (game.keptView) game.keptView->renderer.shutdown();
    game.keptView = std::move(game.view);
  } else if (game.view) {
    game.view->renderer.shutdown();
  }
  game.view.reset();
  if ((l.twoMouse || l.relativeMouse) && !l.inputTest() && l.w.window)
    SDL_SetWindowRelativeMouseMode(l.w.window, false);
  l.relativeMouse = l.twoMouse = false;
  l.lightGuns.calibrating = -1;
  if (l.w.cursors[1]) SDL_SetCursor(l.w.cursors[1]);
  SDL_ShowCursor();
  // An online game the menus or the setup window's online lines started
  // ends with the game; a command-line one lasts the run.
  if (l.s.online && l.onlineFromMenus) {
    l.s.online->leave(kLeaveWaitMs);
    l.s.online.reset();
    l.onlineFromMenus = false;
    restoreLocalState(l.s);
  }
}

int backToMenu(MainLoop& l) {
  if (!l.frontendBuilt) return 0;
  Startup& s = l.s;
  const LeaveHooks& h = l.hooks.leave;
  if (h.frontendStart) h.frontendStart(game::menuSongOf(s.settings.menumusic).music);
  GameStart& start = s.run.start;
  if (start.typing) {
    if (l.w.window && SDL_TextInputActive(l.w.window)) SDL_StopTextInput(l.w.window);
    if (const int table = h.qwelRankTable ? h.qwelRankTable() : kNoChoice; table >= 0 && h.rankingTable)
      h.rankingTable(table + std::clamp(game::gWhizzo.level, 0, 3));
    if (h.qwelStatsSync) h.qwelStatsSync();
  }
  if (start.hordeSize > 0) {
    if (const int table = h.hordeRankTable ? h.hordeRankTable() : kNoChoice; table >= 0 && h.rankingTable)
      h.rankingTable(table);
  }
  forgetStart(start);
  SDL_HideCursor();
  return 1;
}

bool toAttract(MainLoop& l, bool force) {
  if (!l.frontendBuilt) return false;
  // The boot's splash asks for its attract: the run's opening one, or the
  // boot that the front end replays.
  const bool asked = l.w.openingSplash || l.replayBoot ||
                     (l.hooks.leave.attractRequested && l.hooks.leave.attractRequested());
  // The menus' title setting: the idle attract is a thing of the menus.
  if (!force && !(startSettings(l).title && asked)) return false;
  if (l.hooks.start.stopMenuSong) l.hooks.start.stopMenuSong();
  silence(l.s.audio.get());
  // The attract plays the title whatever mode the command line asked for.
  forgetStart(l.s.run.start);
  bool started = false;
  {
    int& request = l.s.run.start.request;
    request = kBootTheAttract;
    const util::AtExit back([&request] { request = kNoBootRequest; });
    started = startGameFromMenu(l);
  }
  if (!started) return false;
  l.attractDemo = true;
  l.screen.attractPasses = 0;
  SDL_Log("front end: the attract (a key or a click: the main menu)");
  return true;
}

void restoreLocalState(Startup& s) {
  restoreSavedChoices(s.run, s.saved);
  s.hostGame = net::Settings{};
}

}  // namespace vesk
