// The team statistics of a headless run: each seat's shots and lost lives
// while it is in play, printed with its hits, hostages and score, and the
// CPU team's tallies, as one TEAM line at every chapter clear and at the
// run's end when CPU players play; VESK_BOT_AUDIT adds the CPU team's
// audit after the run's last line.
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
class CpuTeam;

struct TeamStats {
  struct Seat {
    std::int32_t shots = 0, livesLost = 0, livesSeen = -1, roundsSeen = -1;
  };
  std::array<Seat, 4> seats{};
  int audit = -1;  // VESK_BOT_AUDIT, read at the first end line: -1 not yet

  // After each tick: a frame in which a seat in play lost exactly one round
  // is a shot, and lives that went down are lost; a seat out of play
  // starts its comparison afresh when it comes back.
  void bookkeep(game::Runtime& rt);
  // The TEAM line ("clear" at a chapter clear, "end" at the run's end);
  // empty unless a CPU player plays the game (bot) or teammate seats (team).
  std::string line(game::Runtime& rt, const char* name, const CpuPlayer* bot, const CpuTeam* team) const;
};

// The run's statistics, kept over the restarts of a CPU player's run.
TeamStats& teamStats();
// The TEAM line on out, and after the "end" line with VESK_BOT_AUDIT the
// team's audit (on standard output, after out is flushed).
void teamStatsPrint(game::Runtime& rt, const char* name, const CpuPlayer* bot, const CpuTeam* team,
                    std::FILE* out);

}  // namespace vesk
