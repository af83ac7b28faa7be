// The team statistics of a headless run: each seat's shots and lost lives
// while it is in play, printed with its score as one TEAM line at every
// chapter clear and at the run's end when CPU players play.
#pragma once

#include <array>
#include <cstdint>
#include <cstdio>
#include <string>

namespace vesk {

namespace game {
class Runtime;
}  // namespace game
class CpuPlayer;

struct TeamStats {
  struct Seat {
    std::int32_t shots = 0, livesLost = 0, livesSeen = -1, roundsSeen = -1;
  };
  std::array<Seat, 4> seats{};

  // After each tick: a frame in which a seat in play lost exactly one round
  // is a shot, and lives that went down are lost; a seat out of play
  // starts its comparison afresh when it comes back.
  void bookkeep(game::Runtime& rt);
  // The TEAM line ("clear" at a chapter clear, "end" at the run's end);
  // empty unless a CPU player plays the game (bot) or teammate seats (team).
  std::string line(game::Runtime& rt, const char* name, const CpuPlayer* bot, const CpuPlayer* team) const;
};

// The run's statistics, kept over the restarts of a CPU player's run.
TeamStats& teamStats();
void teamStatsPrint(game::Runtime& rt, const char* name, const CpuPlayer* bot, const CpuPlayer* team,
                    std::FILE* out);

}  // namespace vesk
