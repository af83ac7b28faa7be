// The front end's requests: the menus never start anything themselves; they
// leave one request that the loop takes once a menu frame and turns into a
// change of screen state (a game in one of its forms, the cut-scene viewer,
// the setup window, the attract) or the end of the run.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include "src/start/start_record.h"
#include "util/slots.h"

namespace vesk {
struct MainLoop;

enum MenuRequest : int {
  kNoRequest = -1,
  kStartStory = 0,
  kOpenSetup = 4,
  kQuitRequest = 5,
  kStartChapter = 6,
  kStartPcMode = 16,
  kSceneViewer = 40,
  kWhatsNew = 47,
  kStartTyping = 48,
  kCharSelectDone = 50,
};

// What the menus leave for the loop this frame.
struct MenuAsks {
  int request = kNoRequest;
  int arena = 0;        // survival arena index + 1; 0 none
  int bossMode = 0;     // the boss selection; 0 none
  bool horde = false;   // the Horde entry was chosen
  bool idleAttract = false, attractItem = false;
  bool bootAttract = false;  // the replayed boot's splash is over: its attract
  bool timedStart = false;  // --auto-start's timed start raised the request
};

struct RequestHooks {
  std::function<bool()> inGameMenu;       // the menus are open over a running game
  std::function<bool()> onlineConnected;  // the online menu is connected
  // A game set up on the online pages is open, a friend in or not: no
  // attract starts over it.
  std::function<bool()> onlineSetUp;
  std::function<bool()> onlineGame;
  std::function<bool(bool item)> toAttract;
  std::function<void()> dropAttract;  // the front end's ask for the attract is dropped
  std::function<void()> menuSong;  // the main menu's song plays again
  std::function<void()> restartIdle;
  std::function<bool()> startGame, startSceneViewer;
  std::function<void()> screenScenes, showCursor, silence;
  // The PC Mode page's picks: its characters and the CPU's seats.
  std::function<void(std::array<int, 4>& chars, std::uint32_t& cpuSeats)> pcModeTakePicks;
  std::function<void(int mode)> openSetup;  // 1 the game folders, 2 what's new
  std::function<void()> whatsNew;           // the setup window's what's-new text
  std::function<std::array<int, 4>()> picks;
  std::function<void(const std::array<int, 4>&)> setPicks;
  std::function<void(int players)> charSelectOpen;
  // The picks as characters= ("1=5,2=3", "" for the defaults) into both
  // settings records, the setup window's saved to launcher.ini.
  std::function<void(const std::string& characters)> saveCharPick;
  std::function<bool()> vr;
};
VESK_SLOTS(RequestHooks, inGameMenu, onlineConnected, onlineSetUp, onlineGame, toAttract, dropAttract, menuSong,
           restartIdle, startGame, startSceneViewer, screenScenes, showCursor, silence,
           pcModeTakePicks, openSetup, whatsNew, picks, setPicks, charSelectOpen, saveCharPick, vr)

// The timed start of --auto-start (or an input test): waitMs (VESK_MENU_WAIT,
// a fraction allowed; 0 unset) after the first menu pass, the start is asked
// for as if Start was chosen, once.
struct TimedStart {
  double waitMs = 0;
  bool seen = false, armed = false, done = false;
  std::uint64_t firstPass = 0;  // the clock at the first menu pass

  // One menu pass of a run that carried an automatic start or not: true
  // when the start is due now.
  bool due(bool automaticStart, std::uint64_t now);
  // The front end's request for it: a start of the story with the timed
  // mark, a horde size in force handed to the menus with the horde flag.
  void raise(MenuAsks& asks, GameStart& start, int hordeSize) const;
};

struct MenuRequests {
  MenuRequests(const RequestHooks& hooks, GameStart& start) : hooks(hooks), start(start) {}
  const RequestHooks& hooks;
  GameStart& start;  // the next game's choices, which every start writes
  int csAction = kNoRequest;   // the request behind an open character select
  std::array<int, 4> csKeepPc{};  // the picks in force when it opened
  // The build has the character select; the run is an input test; the
  // select waits for the player even before a timed start.
  bool charSelect = true, inputTest = false, charSelHold = false;
  int players = 1;  // the seats of the open select

  // The frame's request, taken once.
  void handle(MainLoop& loop, MenuAsks& asks);
  // The character select is done: the players' picks (seats past the
  // players take their default), or the defaults when skipped; they are
  // saved and the start it held back goes on.
  void charSelectDone(MenuAsks& asks, bool skip, const std::array<int, 4>& picks);

 private:
  // A start from the menus, with the boot request "the game": the game
  // screen, or the setup window when the game cannot start.
  bool startGame(MainLoop& loop);
  // The mode of the request taken: every start writes all of it, so no
  // earlier choice (the command line's included) is carried into it.
  void chooseMode(int request, MenuAsks& asks);
};

}  // namespace vesk
