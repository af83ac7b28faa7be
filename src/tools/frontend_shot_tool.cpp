#include "src/tools/frontend_shot_tool.h"

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "assets/pc_files.h"
#include "game/checks/pc_check.h"
#include "game/menu_pages/frontend_shot.h"
#include "game/menu_pages/menu_pages.h"
#include "game/netplay/online_menu.h"
#include "game/typing/typing_pack.h"
#include "src/start/dev_switches.h"
#include "src/start/dev_tools.h"
#include "src/start/folders.h"
#include "src/online/online_callbacks.h"
#include "src/typing/typing_session.h"

namespace vesk {
namespace {

constexpr int kStatsPage = 2, kLivePage = 3, kPacksPage = 4, kMutatorsPage = 5;

// The typing mode's page of VESK_FE_QWEL over settings of the tool's own
// (never saved): its options with the live line on for 3, the statistics
// (2), the word packs (4) or the variants (5). The rows do nothing when
// changed, and the page's back leads nowhere.
void typingPage(game::Frontend& f, int v) {
  static game::LaunchConfig settings;
  static const game::TypingPages noPages;  // the options' links: nothing opens
  static std::vector<game::TypingPack> packs;
  settings.qwel_live = v == kLivePage;
  switch (v) {
    case kStatsPage:
      f.rows = game::qwelStatsRows(gQwelSession, gQwelLife, qwelStatsRead, qwelStatsSave);
      f.rowsTitle = "Typing Statistics";
      break;
    case kPacksPage:
      f.rows = game::qwelPackRows(settings, {}, packs);
      f.rowsTitle = "Word Packs";
      break;
    case kMutatorsPage:
      f.rows = game::qwelMutatorRows(settings, {});
      f.rowsTitle = "Mutators";
      break;
    default:
      f.rows = game::qwelMenuRows(settings, {}, noPages);
      f.rowsTitle = "Keyfright 0";
      break;
  }
  f.rowsCategory = -1;
  f.rowsBack = [] {};
  f.screenExtras();
}

// Screen 120's page: a typing-mode page (VESK_FE_QWEL), else one of the
// online pages' sample screens (VESK_FE_ONLINE) on a menu of the tool's own
// that lives for the process, its rows printed as the text form shows them.
bool customPage(game::Frontend& f, std::FILE* out) {
  if (const char* qwel = devSwitch("VESK_FE_QWEL")) {
    typingPage(f, std::atoi(qwel));
    return true;
  }
  const char* online = devSwitch("VESK_FE_ONLINE");
  if (!online) return false;
  static net::OnlineMenu menu;
  if (!menu.preview(f, online)) return false;
  for (const net::OnlineMenu::TextRow& r : menu.textRows())
    std::fputs(onlineTextLine({r.label, r.value, 0, r.active}).c_str(), out);
  return true;
}

}  // namespace

int frontendShotTool(const RunOptions& run, const game::LaunchConfig& settings) {
  const std::string settingsDir = cacheDir();
  // PC files that pass their check are read through their file map, as the
  // menus read them after the setup window's check.
  std::map<std::string, std::string> files;
  if (game::checkPc(settings.pc, settingsDir + "pc_files.tsv", files, {}).ok) setPcFileMap(std::move(files));
  // The harness takes the look from the environment, as its other callers
  // set it: a look given on the command line goes there, else the caller's
  // own stays.
  if (run.settings.menustyle)
    setenv("VESK_FE_STYLE", *run.settings.menustyle == 1 ? "remake" : "classic", 1);
  // The arcade regions (the run's, else those a game start left in the
  // settings folder or the root's export) give the remake look its blood
  // pictures; a folder the caller names stays.
  if (const std::string regions = menuRegionsGuess(run.regions, settingsDir, run.root); !regions.empty())
    setenv("VESK_FE_REGIONS", regions.c_str(), 0);
  const int width = run.sizeGiven ? run.width : 1280, height = run.sizeGiven ? run.height : 720;
  return game::frontendShot(settings.pc, run.frontendShot, run.frontendCursor[0], run.frontendCursor[1], width,
                            height, run.frontendScreen, [](game::Frontend& f) { return customPage(f, stdout); });
}

}  // namespace vesk
