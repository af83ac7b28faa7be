#include "src/frontend_shot_tool.h"

#include <cstdlib>
#include <functional>
#include <string>

#include "game/menu_pages/frontend_shot.h"
#include "game/netplay/online_menu.h"
#include "src/dev_switches.h"

namespace vesk {

int frontendShotTool(const RunOptions& run, const game::LaunchConfig& settings) {
  // The harness takes the look from the environment, as its other callers set it.
  setenv("VESK_FE_STYLE", settings.menustyle == 1 ? "remake" : "classic", 1);
  // The run's arcade regions give the remake look its blood pictures; a
  // folder the caller names stays.
  if (!run.regions.empty()) setenv("VESK_FE_REGIONS", run.regions.c_str(), 0);
  const int width = run.sizeGiven ? run.width : 1280, height = run.sizeGiven ? run.height : 720;
  // Screen 120 with VESK_FE_ONLINE: one of the online pages' sample
  // screens, on a menu of the tool's own that lives for the process.
  std::function<bool(game::Frontend&)> page;
  if (const char* online = devSwitch("VESK_FE_ONLINE"))
    page = [name = std::string(online)](game::Frontend& f) {
      static net::OnlineMenu menu;
      return menu.preview(f, name);
    };
  return game::frontendShot(settings.pc, run.frontendShot, run.frontendCursor[0],
                            run.frontendCursor[1], width, height, run.frontendScreen, page);
}

}  // namespace vesk
