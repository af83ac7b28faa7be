// Chapter retry: the chapter in which the players lost booted afresh, with
// the points and lives they had when it began.
#pragma once

#include <string>

namespace vesk {
namespace game {
class Runtime;
}
struct Startup;

// The retry's report: "Chapter Retry: chapter N again (P1 ...; P2 ...)",
// each player's part their points and lives, or "out".
std::string retryReport(const game::Runtime& rt);

// Boots the game into the runtime's retry point and writes the players'
// recorded values back. The players, the solo seat and the boot request are
// the session's again afterwards, whatever the result; a failed boot writes
// nothing. False when the boot failed.
bool retryChapter(Startup& s);

// Whether the runtime's chapter can be played again in this session: its
// retry point holds a chapter with a player in it, and neither the online
// game nor the session's mode (Boss Mode, survival, the typing mode, a
// horde, the cut-scene viewer, which also runs while `viewer` is set)
// keeps it from a retry (chapterRetryAllowed).
bool retryOffered(const Startup& s, const game::Runtime& rt, bool viewer);

// The retry of the headless runs: false when the run's mode or its retry
// point does not allow one (retryOffered), else retryChapter's result.
bool retryIfAllowed(Startup& s);

}  // namespace vesk
