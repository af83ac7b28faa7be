#include "src/menus/menu_requests.h"

#include <SDL3/SDL.h>

#include <algorithm>
#include <array>

#include "src/loop/game_start.h"
#include "src/loop/main_loop.h"

namespace vesk {
namespace {

void call(const std::function<void()>& f) {
  if (f) f();
}
bool ask(const std::function<bool()>& f) { return f && f(); }

}  // namespace

bool MenuRequests::startGame(MainLoop& loop) {
  call(hooks.showCursor);
  start.request = kBootTheGame;
  const bool ok = ask(hooks.startGame);
  start.request = kNoBootRequest;
  if (!ok) start.forgetGame();  // nothing of a failed start reaches the next
  loop.w.screenState = ok ? kGameScreen : kSetupScreen;
  return ok;
}

void MenuRequests::chooseMode(int request, MenuAsks& asks) {
  const bool horde = asks.horde;
  asks.horde = false;
  const bool story = request == kStartStory || request == kStartChapter || request == kStartPcMode ||
                     request == kStartTyping;
  if (asks.arena <= 0 && asks.bossMode == 0 && !story) return;
  // A Chapter Select's or the Cheat screen's start keeps the place it asked
  // for, and PC Mode's the characters of the seats its page does not show;
  // nothing else of an earlier game's choices stays.
  const int chapter = start.chapter, event = start.event;
  const std::array<int, 4> pcChars = start.pcChars;
  start.forgetGame();
  if (request == kStartChapter) {
    start.chapter = chapter;
    start.event = event;
  }
  if (asks.arena > 0) {
    start.survivalArena = asks.arena - 1;
  } else if (asks.bossMode != 0) {
    start.bossMode = asks.bossMode;
  } else if (request == kStartStory) {
    if (horde) start.hordeSize = start.hordeMenuSize;
  } else if (request == kStartPcMode) {
    start.pcMode = true;
    start.pcChars = pcChars;
    if (hooks.pcModeTakePicks) hooks.pcModeTakePicks(start.pcChars, start.pcCpuSeats);
    SDL_Log("PC Mode: characters %d, %d, %d, %d, CPU seats %x", start.pcChars[0], start.pcChars[1],
            start.pcChars[2], start.pcChars[3], static_cast<unsigned>(start.pcCpuSeats));
  } else if (request == kStartTyping) {
    if (ask(hooks.vr)) {
      SDL_Log("Keyfright 0 is not available in VR");
    } else {
      start.typing = true;
      SDL_Log("Keyfright 0");
    }
  }
}

void MenuRequests::handle(MainLoop& loop, MenuAsks& asks) {
  int request = asks.request;
  asks.request = kNoRequest;
  if (ask(hooks.inGameMenu)) request = kNoRequest;

  const bool attractAsked = asks.idleAttract || asks.attractItem || asks.bootAttract;
  const bool item = asks.attractItem, boot = asks.bootAttract;
  asks.idleAttract = asks.attractItem = asks.bootAttract = false;
  // The attract would leave a game set up on the online pages unanswered:
  // the ask is dropped, in the front end too, and the frame's request goes
  // on. The splash silenced the menus' song; the main menu has it back when
  // no attract follows (an attract's end plays it as a game's does).
  if (attractAsked && ask(hooks.onlineSetUp)) {
    call(hooks.dropAttract);
    if (boot) call(hooks.menuSong);
  } else if (attractAsked) {
    call(hooks.restartIdle);
    // The Attract Demo item runs the attract whatever the title setting,
    // the boot's and the idle attract only with the title on. The item's
    // and the idle's line says what asked before the start is tried (a
    // started attract says so itself); the splash's end says where it went.
    if (!boot) SDL_Log("front end: %s -> the attract", item ? "Attract Demo" : "idle on the main menu");
    const bool attract = hooks.toAttract && hooks.toAttract(item);
    if (boot) SDL_Log("front end: the boot's splash is over -> %s", attract ? "the attract" : "the main menu");
    if (attract) {
      loop.attractOrigin = boot ? 1 : item ? 2 : 0;
      call(hooks.showCursor);
      loop.w.screenState = kGameScreen;
    } else if (boot) {
      call(hooks.menuSong);
    }
    return;
  }
  chooseMode(request, asks);
  if (asks.arena > 0 || asks.bossMode != 0) {
    asks.arena = asks.bossMode = 0;
    start.chapter = 0;
    start.event = -1;
    startGame(loop);
    return;
  }

  switch (request) {
    case kStartPcMode:
    case kStartTyping:
      request = kStartStory;
      break;
    case kSceneViewer:
      call(hooks.showCursor);
      if (ask(hooks.startSceneViewer)) loop.w.screenState = kGameScreen;
      else call(hooks.screenScenes);
      return;
    default:
      break;
  }

  if (request == kCharSelectDone) {
    if (csAction == kNoRequest) return;
    request = csAction;
    csAction = kNoRequest;
    if (hooks.setPicks) hooks.setPicks(csKeepPc);
  } else if ((request == kStartStory || request == kStartChapter) && charSelect && startSettings(loop).charselect != 0 &&
             !inputTest && !start.typing && !ask(hooks.onlineGame) && !start.pcMode) {
    csAction = request;
    if (hooks.picks) csKeepPc = hooks.picks();
    std::array<int, 4> preset = start.charPick;
    for (int seat = 0; seat < 4; ++seat)
      if (preset[seat] == 0) preset[seat] = seat + 1;
    if (hooks.setPicks) hooks.setPicks(preset);
    // The count the players page left (the menus' settings, not what a
    // cut-scene viewer or an online game left running), read as the select
    // opens.
    players = startSettings(loop).players;
    if (hooks.charSelectOpen) hooks.charSelectOpen(players);
    if (asks.timedStart && !charSelHold) charSelectDone(asks, true, {});
    return;
  }

  switch (request) {
    case kStartStory:
      start.chapter = 0;
      start.event = -1;
      [[fallthrough]];
    case kStartChapter:
      asks.timedStart = false;
      startGame(loop);
      break;
    case kOpenSetup:
    case kWhatsNew:
      call(hooks.silence);
      if (request == kWhatsNew) call(hooks.whatsNew);
      if (hooks.openSetup) hooks.openSetup(request == kOpenSetup ? 1 : 2);
      loop.w.screenState = kSetupScreen;
      break;
    case kQuitRequest:
      loop.running = false;
      break;
    default:
      break;
  }
}

bool TimedStart::due(bool automaticStart, std::uint64_t now) {
  if (done) return false;
  if (!seen) {
    seen = true;
    firstPass = now;
    armed = automaticStart;
  }
  if (!armed || static_cast<double>(now - firstPass) / 1e6 < waitMs) return false;
  done = true;
  return true;
}

void TimedStart::raise(MenuAsks& asks, GameStart& start, int hordeSize) const {
  asks.request = kStartStory;
  asks.timedStart = true;
  if (hordeSize >= 1) {
    start.hordeMenuSize = hordeSize;
    asks.horde = true;
  }
}

void MenuRequests::charSelectDone(MenuAsks& asks, bool skip, const std::array<int, 4>& picks) {
  start.charPick = {};
  std::string characters;
  const int seats = skip ? 0 : std::clamp(players, 0, 4);
  for (int seat = 0; seat < seats; ++seat) {
    start.charPick[static_cast<std::size_t>(seat)] = picks[static_cast<std::size_t>(seat)];
    if (!characters.empty()) characters += ',';
    characters.append(std::to_string(seat + 1)).append("=").append(std::to_string(picks[static_cast<std::size_t>(seat)]));
  }
  if (hooks.saveCharPick) hooks.saveCharPick(characters);
  SDL_Log("Character Select: %s", characters.empty() ? "default characters" : characters.c_str());
  asks.request = kCharSelectDone;
}

}  // namespace vesk
