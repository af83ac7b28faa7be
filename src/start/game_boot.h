// The game boot: a fresh runtime over the arcade region files, every choice
// of the session and every setting copied into it, the typing mode, the CPU
// players and the online game's host seats prepared, and the chosen mode
// started (the title and attract, a chapter, survival, a horde, a boss time
// attack, PC Mode, the ending).
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "game/runtime/host.h"
#include "src/start/boot_hooks.h"
#include "src/start/ticks.h"

namespace vesk {
namespace game {
class GameView;
}  // namespace game

class CpuPlayer;
struct Startup;

// The boot's part of the session's state.
struct GameBoot {
  game::Host host;    // the running game
  std::string error;  // why the last boot failed
  bool pcUsable = true;     // the PC files may be used
  bool bossTick = false;    // the boss clock's 60 Hz tick
  double typingSpeed = 1.0;
  std::unique_ptr<CpuTeam> team;
  std::uint32_t teamMask = 0;  // the seats the team plays
  // Boots the game again with the session's choices: bound for the
  // headless runner's next game when a CPU player plays a headless run.
  std::function<bool()> restart;
};

// What decides the booted game's tick rate besides the game-speed setting:
// the boss clock, PC Mode and the typing mode's speed.
TickClock bootTickClock(const Startup& s);

// The boot hook of Boss Mode: the runtime's run begun for the mode with the
// player count and, when not 0, the milliseconds of a game tick, and play
// started just before its first boss.
BossStart startBossMode(game::Runtime& rt, int mode, int players, double msPerTick);

// The boot hook of the horde: the mode begun at the size with the weapons in
// their drops mode; the size's name.
std::string startHorde(game::Runtime& rt, int size);

// The boot hook of survival: the run's choices (arena, seed, the SMG's and
// the weapons' rounds, the cycle check, the cap, the borrowed creatures, the
// test buyer) copied into the runtime's survival record and its game
// started in the arena's chapter.
void startSurvival(game::Runtime& rt, const RunOptions& run, int players);

// Boots the game of the session's choices. False when it cannot, with the
// reason in the boot's error; the runtime may then be partly set.
bool bootGame(Startup& s);

// A game over's restart, windowed or headless: the game booted again in
// place of the running one. An online game first records the restart
// point, so that a late joiner's replay of the host's log boots again at
// the same frame. False as bootGame.
bool restartBoot(Startup& s);

// The runtime's questions about its models and rag-doll walls, answered by
// `view`, the caller's view of the moment (none: no model is drawable and
// there are no walls); unbound, nothing is asked.
void bindViewQueries(game::Runtime& rt, const std::unique_ptr<game::GameView>& view);
void unbindViewQueries(game::Runtime& rt);

// A runtime that a boot made in place of another (a start, a restart, a
// Chapter Retry), set up before its first tick the same way on every path,
// windowed or headless: it asks `view` its questions (null: a run without a
// view, whose runtime asks none), and the CPU player, when one plays, plays
// it as a new game.
void setUpBootedRuntime(game::Runtime& rt, const std::unique_ptr<game::GameView>* view, CpuPlayer* bot);

}  // namespace vesk
