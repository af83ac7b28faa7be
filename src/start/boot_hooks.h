// What the game boot asks of the modes that are built apart: the typing
// mode, the CPU players' team and the extra modes. Each hook is filled by
// the part that owns it, all of them by the program's wiring (wireProgram).
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "game/runtime/runtime.h"
#include "util/slots.h"

namespace vesk {

struct RunOptions;
struct Startup;

// The CPU players of the seats a boot gives them.
class CpuTeam {
 public:
  virtual ~CpuTeam() = default;
  // One seat's input for a frame (seat 1 to 3): writes the gun and returns
  // the start flag.
  virtual bool seatInput(game::Runtime& runtime, int seat, std::uint64_t frame,
                         game::Runtime::GunInput& gun) = 0;
  // How far to each side of the picture's centre the players see, in
  // arcade units, when the window changes it.
  virtual void setHalfWidth(float) {}
  // One game tick of its seats when no online game runs, before the game
  // frame runs.
  virtual void frame(game::Runtime&, std::uint64_t) {}
  // The seats it plays: bit s for seat s.
  virtual std::uint32_t seatMask() const { return 0; }
  // Where it aims for one of its seats, in arcade units; false for a seat
  // it does not play.
  virtual bool aimPoint(int /*seat*/, float& /*x*/, float& /*y*/) const { return false; }
  // What its shots did so far, for a headless run's TEAM line: the kills
  // and appearances by category (bats, small, projectiles, enemies).
  struct Tallies {
    std::uint32_t bossShots = 0, weakAimed = 0, weak = 0, heldForHostage = 0, shotsOnHostage = 0,
                  nearHostage = 0, heldCaptor = 0, heldHidden = 0;
    std::array<std::int32_t, 4> kills{}, appeared{};
    std::int32_t bossHits = 0, bossDamage = 0;
  };
  virtual Tallies tallies() const { return {}; }
  // Prints what it saw and shot, by routine ("AUDIT ..." lines).
  virtual void printAudit(game::Runtime&) const {}
};

// The typing mode as its preparation leaves it for a game.
struct TypingStart {
  bool variants = false;  // a variant is on: the game keeps no high score
  bool oneLife = false;   // the one-life variant
  double speed = 1.0;     // the speed factor of the started difficulty, doubled by its variant
};

// Where a boss time attack starts: its current boss's chapter index and event.
struct BossStart {
  int chapter = 0, event = 0;
};

struct BootHooks {
  // The typing mode loaded and started at the settings' difficulty, its
  // text position, practice words and variants taken, its lines printed.
  std::function<TypingStart(Startup& s)> typing;
  // The team for the seats of the mask (bit s: seat s) at their levels,
  // seeing halfWidth arcade units to each side of the picture's centre.
  std::function<std::unique_ptr<CpuTeam>(std::uint32_t mask, const std::array<int, 4>& levels,
                                         float halfWidth)>
      team;
  // The horde and its weapons prepared in the runtime; the size's name.
  std::function<std::string(game::Runtime& runtime, int size)> horde;
  // Survival set up with the run's choices (arena, seed, waves, cycle,
  // cap, cut creatures, buyer) and its game started.
  std::function<void(game::Runtime& runtime, const RunOptions& run, int players)> survival;
  // Boss time attack begun for the mode with the player count and, when
  // not 0, the milliseconds of a game tick; its first boss's chapter
  // started.
  std::function<BossStart(game::Runtime& runtime, int mode, int players, double msPerTick)> boss;
};
VESK_SLOTS(BootHooks, typing, team, horde, survival, boss)

}  // namespace vesk
