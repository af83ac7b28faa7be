// Starting a game from the menus: the session's current settings turned into
// a running game with its audio, its view and its input devices set up, in
// one fixed order; the main loop enters the game screen only on success.
#pragma once

#include <functional>
#include <map>
#include <string>
#include "util/slots.h"

namespace vesk {
namespace game {
class LaunchConfig;
class Runtime;
struct GunState;
}  // namespace game
namespace net {
struct Settings;
}
struct MainLoop;

// What a start calls of parts built apart, bound by the program's wiring
// (wireProgram).
struct GameStartHooks {
  // The VR scene's phase becomes "loading" and its pause hint is armed again.
  std::function<void()> vrLoading;
  // The worlds and the song of the menus, released before the game's world
  // takes the one view slot.
  std::function<void()> releasePreviewWorld, stopMenuSong, releaseLiveWorld;
  // An offline game that started closes a game set up on the online pages:
  // nothing steps it while the game runs.
  std::function<void()> closeOnlineSetUp;
  // The setup window: whether its last check passed the PC files, the PC
  // files that check found, and a text added to its message list.
  std::function<bool()> setupPcPassed;
  std::function<std::map<std::string, std::string>()> setupPcFiles;
  std::function<void(const std::string&)> setupMessage;
  // The HUD's PC art folder and blood code.
  std::function<void(const std::string& folder, int blood)> hudPcDir;
  // The gamepads: their settings, their seats' state, and a seat's pad as
  // "name (style X)", "none connected yet (style X)" without one.
  std::function<void(const game::LaunchConfig&)> padsConfigure;
  std::function<void(game::GunState* seats, int width, int height)> padsReset;
  std::function<std::string(int seat)> padOfSeat;
};
VESK_SLOTS(GameStartHooks, vrLoading, releasePreviewWorld, stopMenuSong, releaseLiveWorld,
           closeOnlineSetUp, setupPcPassed, setupPcFiles, setupMessage, hudPcDir, padsConfigure,
           padsReset, padOfSeat)

// The chapter whose world the booted game's view loads: the stage byte, 6
// standing for the last chapter and anything else outside 0-3 for the first.
int startChapter(const game::Runtime& rt);

// The frame-rate text of the start's log line.
std::string frameRateText(int framerate, bool renderFpsForced);

// Starts the game of the session's settings; host: the online host's
// settings applied over them (a joiner's game), or null. False after a
// failure with the failed step's error, whose message also went to the
// setup window's list.
bool startGame(MainLoop& l, const net::Settings* host, std::string& error);
// Whether the next game may use the PC files: always without the setup
// window, else when its last check passed them.
bool pcFilesUsable(const MainLoop& l);
// The settings the next game starts with (an online host's go over them):
// the edited ones under the setup window, else the running ones.
const game::LaunchConfig& startSettings(const MainLoop& l);
bool startGameFromMenu(MainLoop& l);

// The loop takes the game of the session's last boot, whatever its result:
// its runtime, which asks the loop's view of the moment about its models
// and rag-doll walls, and which the CPU player plays as a new game. Every
// start and restart of a game in the loop (a start from the menus, a game
// over's restart, Chapter Retry, a late joiner's catch-up) goes through it.
void takeBootedGame(MainLoop& l);
// After a late joiner's catch-up (whether it `caught` up): the loop takes
// the runtime the host's restarts in its log booted last, never the one
// they replaced. True when it caught up and a game runs.
bool caughtUp(MainLoop& l, bool caught);

// The game booted again in place of the running one (a game over without
// menus, online, in Boss Mode or with a CPU player) by restartBoot, which
// marks the online game's restart point: the world prepared ahead for the
// old game is dropped, and the loop takes the new game before its first
// tick. False when the boot failed, with its reason logged.
bool restartGame(MainLoop& l);

}  // namespace vesk
