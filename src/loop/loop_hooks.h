// What the main loop calls of parts that are built apart: the session's
// actions, the input devices, the screen states' own passes, the HUD's
// drawing. Each is filled by the part that owns it, all of them by the
// program's wiring (wireProgram).
#pragma once

#include <SDL3/SDL.h>

#include <array>
#include <functional>
#include <memory>
#include <string>

#include "src/loop/game_hooks.h"
#include "src/loop/game_leave.h"
#include "src/loop/game_start.h"
#include "src/loop/wii_menu_keys.h"
#include "util/slots.h"

namespace vesk {
namespace game {
class Runtime;
class GameView;
}  // namespace game
struct MainLoop;

// The running game: its game logic and the view that draws its world (none:
// only the 2D layers and the HUD are drawn).
struct LoopGame {
  game::Runtime* runtime = nullptr;
  std::unique_ptr<game::GameView> view;
  // VR keeps the view of the game it left alive here until the next start.
  std::unique_ptr<game::GameView> keptView;
};

struct LoopHooks {
  // Session actions: the game of the settings booted into the loop's game
  // (false when it cannot start), the catch-up of a command-line online
  // game, the setup window's form and leaving the game.
  std::function<bool(MainLoop&)> startGameFromMenu;
  // What that start calls of the parts around it, and what leaving calls.
  GameStartHooks start;
  LeaveHooks leave;
  std::function<bool(std::string& error)> joinerCatchUp;
  std::function<void(SDL_Window* window, bool on)> setupWindowForm;
  std::function<void(SDL_Window* window)> fitSetupWindow;
  std::function<void(MainLoop&)> leaveGame;
  // The view of a chapter that begins: prepared ahead when it was (prepared
  // set), else loaded now; null with the error when it cannot be.
  std::function<std::unique_ptr<game::GameView>(MainLoop&, int chapter, bool& prepared,
                                                std::string& error)>
      chapterView;

  // Input devices: the remotes' start before the first pass, the pads'
  // start and refresh; in the game screen the pads' state written into the
  // loop's guns and pause input before the light guns', the remotes' after
  // them (in the attract and the cut-scene viewer the remotes' presses
  // dropped and their triggers let go instead), and after the pause menu's
  // frame the pads' aim.
  std::function<void(MainLoop&)> remotesStart, padsStart, padsRefresh;
  std::function<void(MainLoop&)> applyDevices, applyRemotes, idleRemotes, aimPads;

  // The Wii Remotes: their buttons this pass (in the menus with the remote
  // that points at the screen), a pointer click in the menus, and the
  // clearing of their button edges.
  std::function<RemoteMenuState(MainLoop&)> remotes;
  std::function<void()> remoteClick, clearRemoteEdges;

  // The scripted input test of --input-test, at each phase of a pass it
  // checks (0 a game pass before its input, 1 after a game pass's ticks, 2
  // the setup window's and the front end's passes, 4 the end screen's pass
  // before its events), with the runtime and the window's size; phase 5
  // with two zeros is its final check at shutdown.
  std::function<void(int phase, game::Runtime&, int width, int height)> inputTestStep;

  // The screen states' own work: the setup window, the menus and the end
  // screen each run their whole pass.
  std::function<void(MainLoop&)> setupPass, menuPass, endScreenPass;
  // What the game screen calls of the parts around it.
  GameHooks game;

  // The HUD: the 2D layers under the world (true when they cleared the
  // screen in the view's clear colour), the HUD over it, the sights alone
  // over the CRT filter's picture when they are drawn after it, and the
  // overlay notices.
  std::function<bool(MainLoop&, int width, int height, const std::array<float, 3>& clear)> hudDrawUnder;
  std::function<void(MainLoop&, int width, int height)> hudDraw, hudSights, overlayNotices;
  // The HUD drew the first seat's sight in the frame: the mouse's pointer
  // is its sight, and the system cursor hides.
  std::function<bool()> hudMouseSight;
};
VESK_SLOTS(LoopHooks, startGameFromMenu, start, leave, joinerCatchUp, setupWindowForm,
           fitSetupWindow, leaveGame, chapterView, remotesStart, padsStart, padsRefresh, applyDevices,
           applyRemotes, idleRemotes, aimPads, remotes, remoteClick, clearRemoteEdges, inputTestStep,
           setupPass, menuPass, endScreenPass, game, hudDrawUnder, hudDraw, hudSights, overlayNotices,
           hudMouseSight)

}  // namespace vesk
