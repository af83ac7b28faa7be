// --check-files: the player's arcade ROM set and 1998 PC edition checked
// from the command line as the setup window checks them, every line of both
// reports, advice for a path that failed and a verdict line.
#include <map>

#include "game/checks/arcade_check.h"
#include "game/checks/pc_check.h"
#include "game/checks/placement_hint.h"
#include "game/settings/launch_config.h"
#include "src/start/dev_tools.h"
#include "src/start/folders.h"
#include "src/start/run_options.h"

namespace vesk {

int checkFiles(std::FILE* out, const std::string& settingsDir, const std::string& arcadePath,
               const std::string& pcPath, bool force) {
  const game::CheckProgress progress = [out](const std::string& message) {
    std::fprintf(out, "  %s\n", message.c_str());
    std::fflush(out);
  };
  const game::CheckReport arcade =
      game::checkArcade(arcadePath, settingsDir + "arcade_regions", force, progress);
  for (const std::string& line : arcade.lines) std::fprintf(out, "%s\n", line.c_str());

  std::map<std::string, std::string> resolved;  // the PC files' map, not needed here
  const game::CheckReport pc = game::checkPc(pcPath, settingsDir + "pc_files.tsv", resolved, progress);
  for (const std::string& line : pc.lines) std::fprintf(out, "%s\n", line.c_str());
  for (const std::string& note : pc.notes) std::fprintf(out, "note: %s\n", note.c_str());

  if (!arcade.ok)
    if (const std::string hint = game::placementHint(arcadePath, true); !hint.empty())
      std::fprintf(out, "arcade hint: %s\n", hint.c_str());
  if (!pc.ok)
    if (const std::string hint = game::placementHint(pcPath, false); !hint.empty())
      std::fprintf(out, "PC hint: %s\n", hint.c_str());
  std::fprintf(out, "arcade: %s, PC: %s\n", arcade.ok ? "OK" : "FAILED", pc.ok ? "OK" : "FAILED");
  std::fflush(out);
  return arcade.ok && pc.ok ? 0 : 1;
}

int checkFilesTool(const RunOptions& run, const game::LaunchConfig& settings) {
  return checkFiles(stdout, cacheDir(), settings.arcade, settings.pc, run.forceCheck);
}

}  // namespace vesk
