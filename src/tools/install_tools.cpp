/*
 * Runs the installer and the uninstaller straight from the command-line options and hands their
 * outcome back as the exit code.
 */
#include "src/tools/install_tools.h"

#include <cstdio>

#include "game/install/installer.h"
#include "game/settings/launch_config.h"
#include "src/online/online_callbacks.h"
#include "src/start/dev_switches.h"
#include "src/start/folders.h"
#include "util/version.h"

namespace vesk {

int setupTestTool(const RunOptions& run, const game::LaunchConfig& settings, std::FILE* out) {
  game::InstallOptions o;
  o.dir = run.setupTest;
  o.packageDir = packageFolder();
  o.arcade = settings.arcade;
  o.pc = settings.pc;
  o.spanishPc = settings.spanishpc;
  // The optional parts are switched on here, not read from the settings; only VR depends on a
  // switch.
  o.desktop = o.startMenu = o.music = true;
  o.vr = devSwitchOn("VESK_SETUP_TEST_VR");
  o.version = kVersion;
  SetupTestProgress progress;
  const game::InstallResult r = game::installGame(
      o, [&](float fraction, const std::string& text) { progress.print(fraction, text, out); });
  for (const std::string& note : r.notes) std::fprintf(out, "SETUP TEST: %s\n", note.c_str());
  // The error text follows the verdict directly, so "FAILED: " brings its own separator.
  std::fprintf(out, "SETUP TEST: %s%s (game exe: %s)\n", r.ok ? "installed" : "FAILED: ", r.error.c_str(),
               r.exe.c_str());
  std::fflush(out);
  return r.ok ? 0 : 1;
}

int uninstallTool(const RunOptions& run, const game::LaunchConfig&) {
  std::string package = packageFolder();
  // Outside a package the program's own folder's parent is asked, so that
  // the refusal names the folder the player ran it from.
  if (package.empty()) package = programFolder() + "..";
  // The confirmation and the choice to remove settings are passed on as given; nothing is asked or
  // checked here.
  return game::uninstallGame(package, run.confirmUninstall, run.removeSettings);
}

}  // namespace vesk
