// The host's game choices of an online game: packed into the record every
// joiner receives, applied on the joiner's side (after its own choices were
// kept once, to be restored after the online game) and reported in the log.
#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "game/settings/launch_config.h"
#include "net/net_args.h"
#include "net/wire.h"
#include "src/start/run_options.h"

namespace vesk {

// The joiner's own choices before the first host's game was applied.
struct SavedChoices {
  bool saved = false;
  int chapter = -1, event = 0;
  bool livesKept = false, defaultRoute = false, continueChapters = false, chapterStart = true;
  std::map<int, int> route;
  std::vector<std::array<int, 3>> routeRefused;
  bool pcMode = false;
  std::array<int, 4> pcChars{};
  int bossMode = 0;
  int survivalArena = -1, survivalCap = 24, survivalSmgWave = 0, survivalWeaponsWave = 0;
  std::uint32_t survivalSeed = 0;
  bool survivalCut = true, survivalBuyer = false, survivalCycle = false;
};

// Whether an online game of these netplay options ticks at 60 Hz under the
// automatic game speed: PC Mode and Boss Mode do, as they do offline.
bool onlineSixty(const net::NetArgs& args);

// The host's record of the settings and the run's choices; sixty asks for
// 60 Hz ticks when the game speed is automatic.
net::Settings makeHostSettings(const game::LaunchConfig& settings, const RunOptions& run,
                               const net::NetArgs& args, bool sixty, bool questMenus);

// Writes a received host's game into the settings and the run's choices;
// arenas names the survival arenas there are.
void applyHostSettings(const net::Settings& host, game::LaunchConfig& settings, RunOptions& run,
                       SavedChoices& saved, const std::vector<std::string>& arenas);

// Puts back the choices saved when a host's game was first applied and
// forgets them; nothing when none were saved.
void restoreSavedChoices(RunOptions& run, SavedChoices& saved);

// The "[net] ..." lines that tell a joiner what the host's game is.
std::vector<std::string> hostGameLines(const net::Settings& host);
// The "[net] Survival Mode: ..." and "[net] PC Mode: ..." lines of the
// game's mode, which both sides print.
std::vector<std::string> onlineModeLines(const net::Settings& host, const std::vector<std::string>& arenas);

// The name of a boss mode (2 to 6), or empty.
const char* bossModeName(int mode);

}  // namespace vesk
