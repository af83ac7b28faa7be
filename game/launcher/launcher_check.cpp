// The start check on the main thread: both data sets checked once more, the
// verdicts put in their boxes, the reports logged and one line saying
// whether the game can start; and the text report of a box.
#include <SDL3/SDL.h>

#include "game/checks/arcade_check.h"
#include "game/checks/pc_check.h"
#include "game/install/music_files.h"
#include "game/launcher/launcher.h"
#include "game/launcher/verdicts.h"

namespace vesk::game {

// Runs the whole check on the calling thread and returns only when both sets are done. The PC set
// is checked even when the arcade set fails, so that both boxes get a verdict from the same pass.
bool Launcher::runCheck() {
  checkLines.clear();
  checkRan = true;
  const CheckProgress progress = [](const std::string& text) { SDL_Log("[files] %s", text.c_str()); };
  const CheckReport arcade = checkArcadeSet(roms(), cfg.arcade, prefDir + "arcade_regions", false, progress);
  const CheckReport pc = checkPc(cfg.pc, prefDir + "pc_files.tsv", pcFiles, progress, pcs());
  for (const std::string& line : arcade.lines) SDL_Log("[files] %s", line.c_str());
  for (const std::string& line : pc.lines) SDL_Log("[files] %s", line.c_str());
  pcOk = pc.ok;
  arcadeOk = arcade.ok;
  for (int zone = 0; zone < 2; ++zone) {
    // The join must come before the lock: the worker takes zoneMutex to publish, so waiting for it
    // with the mutex held would never end. It also keeps an older result for the same path from
    // landing over this verdict.
    if (workers[zone].joinable()) workers[zone].join();
    const std::string& path = zone == 0 ? cfg.arcade : cfg.pc;
    const Verdict v = zone == 0 ? arcadeVerdict(path, arcade) : pcVerdict(path, pc);
    std::lock_guard<std::mutex> lock(zoneMutex);
    Zone& z = zones[zone];
    z = Zone();
    z.path = z.source = path;
    z.state = path.empty() ? 0 : v.state;
    z.message = v.message;
    z.lines = v.lines;
    z.tracks = zone == 1 ? musicTracks(cfg.pc) : 0;
  }
  if (arcadeOk && pcOk)
    checkLines.push_back("OK: the arcade ROMs (Revision A) and the PC game are ready.");
  else if (arcadeOk)
    checkLines.push_back(
        "CANNOT START: the PC game did not pass (the game needs both the arcade ROMs and the 1998 PC game).");
  else
    checkLines.push_back("CANNOT START: the arcade ROMs did not pass.");
  // Only the setup mode turns the page: to 0 when neither path is set, to 1 when at least one is,
  // where the refused box can be seen.
  if (!(arcadeOk && pcOk) && mode == Setup) page = cfg.arcade.empty() && cfg.pc.empty() ? 0 : 1;
  return arcadeOk && pcOk;
}

std::string Launcher::zoneReport(int zone) {
  if (zone < 0 || zone > 2) return "";
  const Zone z = zoneCopy(zone);
  std::string text = std::to_string(z.state);
  text += " | ";
  text += z.message;
  for (const std::string& line : z.lines) {
    // Empty lines are left out: state 2, message "Ready", lines "a", "", "b" and no tracks give "2
    // | Ready | a | b | music 0".
    if (line.empty()) continue;
    text += " | ";
    text += line;
  }
  text += " | music ";
  text += std::to_string(z.tracks);
  return text;
}

}  // namespace vesk::game
