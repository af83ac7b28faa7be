// The game screen's checks at the start of a pass: the extra modes'
// finishes, the game over and its Chapter Retry choice, the completed game,
// the attract the run booted into, a game of the menus' scripted run sent
// back to them, and the window's mouse: grab, relative mode, the guns' area
// and crosshairs kept on their spot through a resize, two mice.
#include <SDL3/SDL.h>

#include <cstdio>
#include <cstdlib>

#include "game/runtime/runtime.h"
#include "game/view/game_view.h"
#include "port/layout.h"
#include "src/start/dev_switches.h"
#include "src/loop/game_leave.h"
#include "src/loop/game_screen.h"
#include "src/loop/main_loop.h"

namespace vesk {
namespace {

constexpr int kKeyboardInput = 1;  // p2input's keyboard

bool menus(const MainLoop& l) { return l.setupEnabled && l.frontendBuilt; }

int menuState(MainLoop& l) {
  return l.hooks.game.backToMenu ? l.hooks.game.backToMenu(l) : kMenuScreen;
}

bool call(const std::function<bool()>& f) { return f && f(); }

// A finished online game: settled, its result line printed and logged, the
// mode's finish, the online game dropped and the offline settings back.
void finishOnline(MainLoop& l, const char* mode, const std::function<void()>& finish) {
  game::Runtime& rt = *l.game.runtime;
  const std::string line = l.s.online->finish(rt, 1500);
  std::fprintf(l.s.out, "%s\n", line.c_str());
  std::fflush(l.s.out);
  SDL_Log("[net] %s: the game is over: %s", mode, line.c_str());
  if (finish) finish();
  l.s.online.reset();
  restoreLocalState(l.s);
}

// No page to ask on: the seats waiting for a name are kept as "ANONYMOUS".
void pmAnonymous(const GameHooks& h) {
  for (int seat = 0; seat < 4 && h.pmNameEntered && h.pmNameEntered("ANONYMOUS"); ++seat) {
  }
}

void settleOnline(MainLoop& l) {
  if (!l.s.online->settled()) l.s.online->settle(*l.game.runtime, 3000);
}

long long envNumber(const char* name) {
  const char* v = devSwitch(name);
  return v ? std::atoll(v) : 0;
}

}  // namespace

bool relativeMouseWanted(const RelativeMouseCase& c) {
  if (!c.twoMouse && c.p1Mouse && !c.absoluteSens && !c.lightGuns &&
      (c.grab || (c.test && !c.inputTest)))
    return true;
  return c.photoMode && c.grab && !c.twoMouse;
}

void GameScreen::backToMenus(MainLoop& l) {
  if (l.hooks.leaveGame) l.hooks.leaveGame(l);
  l.w.screenState = menuState(l);
}

void GameScreen::toResult(MainLoop& l, bool waiting, const std::string& entry, const std::function<void()>& table,
                          const std::function<void(const std::string&)>& done,
                          const std::function<void(const std::string&)>& store, const char* name) {
  const GameHooks& h = l.hooks.game;
  if (!menus(l)) {
    if (waiting && store) store(name);
    l.running = false;
    return;
  }
  backToMenus(l);
  if (waiting && h.screenNameEntry) {
    h.screenNameEntry(entry, false, done);
  } else {
    // No page to ask on: the result is kept under the mode's own name.
    if (waiting && store) store(name);
    if (table) table();
  }
}

bool GameScreen::modeFinishes(MainLoop& l) {
  const GameHooks& h = l.hooks.game;
  game::Runtime& rt = *l.game.runtime;
  if (survivalDue) {
    if (l.online()) {
      settleOnline(l);
      if (!h.survivalState || h.survivalState() != 4) return true;
      finishOnline(l, "Survival", [&] {
        if (h.survivalFinish) h.survivalFinish(rt);
      });
    }
    if (h.clearSurvivalArena) h.clearSurvivalArena();
    int round = 0, points = 0;
    const bool waiting = h.survivalWaiting && h.survivalWaiting(round, points);
    toResult(l, waiting, "ROUND " + std::to_string(round) + "  " + std::to_string(points) + " PTS",
             h.screenSurvivalRanking, h.survivalNameDone, h.survivalNameEntered, "PLAYER");
    return true;
  }
  if (bossDue) {
    if (l.online()) {
      settleOnline(l);
      const int boss = h.bossNumber ? h.bossNumber() : 0;
      if (boss < 2 || boss > 6 || !h.bossStep || h.bossStep() != 4) return true;
      finishOnline(l, "Boss Mode", [&] {
        if (h.bossModeFinish) h.bossModeFinish(rt);
      });
    }
    int ms = 0;
    const bool waiting = h.bossWaiting && h.bossWaiting(ms);
    toResult(l, waiting, waiting && h.bossTimeText ? h.bossTimeText(ms) : "", h.screenBossTimes,
             h.bossNameDone, h.bossNameEntered, "ANONYMOUS");
    return true;
  }
  if (!rt.menuReturn && rt.gameEnded == 0) return false;
  // Online every game's end is settled first; PC Mode's then finishes on
  // this computer's seats.
  if (l.online()) settleOnline(l);
  if (!rt.pm_on()) return false;
  const bool online = l.online();
  if (online) {
    const int seats = h.pmOwnSeats ? h.pmOwnSeats() : 15;
    finishOnline(l, "PC Mode", [&] {
      if (h.pcModeFinish) h.pcModeFinish(rt, seats);
    });
  } else if (h.pcModeFinish) {
    h.pcModeFinish(rt, 15);
  }
  if (menus(l)) {
    backToMenus(l);
    if (h.pcModeRankingOrNameEntry) h.pcModeRankingOrNameEntry();
    return true;
  }
  // Offline without menus the seats are ranked (under VESK_PM_NAME when it
  // is set), no name is asked and no row is kept as "ANONYMOUS"; the game
  // ends as every game without menus does: a game over starts it again, a
  // completed game goes to the end screen.
  if (!online) return false;
  pmAnonymous(h);
  l.running = false;  // the online game without menus ends the run
  return true;
}

bool GameScreen::retryAvailable(const MainLoop& l) {
  const GameHooks& h = l.hooks.game;
  return l.s.settings.chapterretry && h.retryOffered && h.retryOffered(*l.game.runtime);
}

bool GameScreen::gameOver(MainLoop& l) {
  const GameHooks& h = l.hooks.game;
  game::Runtime& rt = *l.game.runtime;
  if (!rt.menuReturn) return false;
  const bool choiceShows = l.pause.open && l.pause.gameOver;
  const bool bot = call(h.botRunning);
  const bool automated = bot || l.inputTest() || !l.w.checkpoints.empty();
  if (!choiceShows && !automated && retryAvailable(l)) {
    SDL_Log("game over: Retry Chapter / Exit");
    l.pause.openGameOver();
    l.paused = true;
    return false;
  }
  if (choiceShows) return false;
  const int boss = h.bossNumber ? h.bossNumber() : 0;
  if (menus(l) && !l.online() && !automated && !call(h.sceneViewer) && !(boss >= 2 && boss <= 6)) {
    const bool title = l.s.settings.title;
    SDL_Log("front end: game over -> %s", title ? "the attract" : "the main menu");
    backToMenus(l);
    if (title && h.toAttract && h.toAttract(l, true)) {
      l.attractOrigin = 0;
      SDL_ShowCursor();
      l.w.screenState = kGameScreen;
    }
    return true;
  }
  if (!h.bootGame || !h.bootGame(l)) {
    l.exitCode = 1;
    l.running = false;
    return true;
  }
  return false;
}

void GameScreen::mouseModes(MainLoop& l) {
  const GameHooks& h = l.hooks.game;
  game::LaunchConfig& settings = l.s.settings;
  SDL_Window* window = l.w.window;
  const bool lightGuns = l.lightGuns.active();
  if (window) {
    const bool focus = (SDL_GetWindowFlags(window) & SDL_WINDOW_INPUT_FOCUS) != 0;
    const bool grab = focus && !l.inputTest();
    if (grab != SDL_GetWindowMouseGrab(window)) SDL_SetWindowMouseGrab(window, grab);
  }
  RelativeMouseCase c;
  c.grab = window && SDL_GetWindowMouseGrab(window);
  c.twoMouse = l.twoMouse;
  c.p1Mouse = settings.p1input == 0;
  c.absoluteSens = settings.mousesens1 == 10;
  c.lightGuns = lightGuns;
  c.test = devSwitch("VESK_RELMOUSE_TEST") != nullptr;
  c.inputTest = l.inputTest();
  c.photoMode = call(h.photoMode);
  if (const bool want = relativeMouseWanted(c); want != l.relativeMouse) {
    if (SDL_SetWindowRelativeMouseMode(window, want ? true : l.twoMouse)) l.relativeMouse = want;
  }

  // The seats' aim follows the game picture through a change of the window.
  const int width = l.windowWidth, height = l.windowHeight;
  game::gunVisibleArea(window, width, height);
  if ((width != rememberedW || height != rememberedH) && width > 0 && height > 0) {
    if (rememberedW > 0 && rememberedH > 0 && l.game.view) {
      for (game::GunState& gun : l.guns) {
        float ax = 0, ay = 0;
        l.game.view->toArcade(gun.x, gun.y, rememberedW, rememberedH, ax, ay);
        l.game.view->fromArcade(ax, ay, width, height, gun.x, gun.y);
      }
    }
    rememberedW = width;
    rememberedH = height;
  }
}

void GameScreen::twoMice(MainLoop& l) {
  game::LaunchConfig& settings = l.s.settings;
  const bool lightGuns = l.lightGuns.active();
  if (!l.twoMouse && settings.p1input == 0 && settings.p2input == 0 && !lightGuns &&
      mice.used.size() >= 2) {
    l.twoMouse = true;
    mice.haveFirst = mice.haveSecond = true;
    mice.first = mice.used[0];
    mice.second = mice.used[1];
    if (!l.inputTest() && !SDL_SetWindowRelativeMouseMode(l.w.window, true)) {
      SDL_Log("relative mouse mode: %s (player 2: the keyboard)", SDL_GetError());
      l.twoMouse = false;
      mice.cutToFirst();
      settings.p2input = kKeyboardInput;
    }
    if (l.twoMouse)
      SDL_Log("input: a second mouse (%u, P1 %u): relative mode, one crosshair per mouse",
              static_cast<unsigned>(mice.second), static_cast<unsigned>(mice.first));
  }

  // SDL sees one system mouse: with both players on the mouse, the kernel's
  // mice are read one by one once two of them have moved.
  if (!l.attractDemo && !l.twoMouse && settings.p1input == 0 && settings.p2input == 0 &&
      !l.lightGuns.rawMiceOn && l.lightGuns.rawMice.size() >= 2) {
    l.lightGuns.evdevMiceOn();
    SDL_Log("input: a second mouse (evdev): one crosshair per mouse");
  }
}

bool GameScreen::endChecks(MainLoop& l) {
  if (modeFinishes(l)) {
    survivalDue = bossDue = false;
    return false;
  }
  if (const long long at = envNumber("VESK_RELMOUSE_TEST");
      at > 0 && !relMouseTestDone && l.game.runtime->frameNumber == static_cast<std::uint64_t>(at)) {
    relMouseTestDone = true;
    SDL_Log(
        "relative mouse test: the game entered again at frame %lld (player 1's relative mode %s)",
        at, l.relativeMouse ? "on" : "off");
    if (!l.hooks.startGameFromMenu || !l.hooks.startGameFromMenu(l)) {
      l.exitCode = 1;
      l.running = false;
    }
    survivalDue = bossDue = false;
    return false;
  }
  if (gameOver(l)) {
    survivalDue = bossDue = false;
    return false;
  }
  game::Runtime& rt = *l.game.runtime;  // after a restart, the new game's
  if (rt.gameEnded != 0) {
    l.w.screenState = kEndScreen;
    if (!l.s.run.shotAt.empty()) l.shot.due = true;
    survivalDue = bossDue = false;
    return false;
  }
  mouseModes(l);
  if (l.hooks.inputTestStep) l.hooks.inputTestStep(0, rt, l.windowWidth, l.windowHeight);
  twoMice(l);

  // A game that the menus' scripted run started goes back to them at its
  // frame: PC Mode's 600th, the cut-scene viewer's 32300th.
  if (l.scriptedMenuGame && !l.attractDemo) {
    const std::uint64_t at = rt.pm_on() ? 600 : call(l.hooks.game.sceneViewer) ? 32300 : 0;
    if (at != 0 && rt.frameNumber >= at) {
      SDL_Log("VESK_MENU_PCMODE: back to the menu at frame %llu", static_cast<unsigned long long>(rt.frameNumber));
      l.scriptedMenuGame = false;
      backToMenus(l);
      return false;
    }
  }

  if (l.attractDemo && l.attractOrigin == 1) {
    const std::uint16_t mode = rt.mem.u16(port::A::kMode);
    if (mode == 6 || mode == 7) {
      attractSeen = true;
    } else if (attractSeen) {
      SDL_Log("front end: the boot's attract went round once: the main menu");
      l.attractDemo = false;
      l.attractOrigin = 0;
      attractSeen = false;
      backToMenus(l);
      return false;
    }
  }
  if (l.attractDemo && l.w.attractExit > 0 && ++attractPasses == l.w.attractExit && l.w.window)
    pushKey("Return", true, SDL_GetWindowID(l.w.window));
  return true;
}

}  // namespace vesk
