// vesk: the game.
//
// Usage: vesk [options]
//
// Every option is one whole argument; its value, when it takes one, is the
// next argument ("--players 2", never "--players=2"). The options, one row
// each with what it records, are the table in src/options.cpp, in families:
//   settings for this run   --players --difficulty --lives --blood --gamma --crt --renderer --size
//   ... game data               --arcade PATH --pc PATH --spanish-pc PATH --models --sound --voice
//   ... modes                   --qwel --horde-mode --survival --boss-mode --pc-mode --chapter ...
//   VR                      --vr NAME --vr-set KEY=VALUE --vr-preview-test ...
//   setup and installation  --setup --no-launcher --uninstall --create-shortcut --add-to-steam ...
//   tools and tests         --frames N --render --check-files --gl-check --pace-check ...
// plus the online-play options. --version prints the title and version.
// An option that the program does not know ends the run with exit code 1.
#include <SDL3/SDL.h>

#include <cstdio>

#include "render/gl.h"
#include "src/entry_hooks.h"
#include "src/folders.h"
#include "src/options.h"
#include "src/run_options.h"
#include "util/crash_report.h"
#include "util/log.h"

int main(int argc, char** argv) {
  vesk::startSwitches();  // read at start, before anything can change the environment
  vesk::EntryHooks hooks;
  hooks.backendFromKey = gl::backendFromKey;
  vesk::RunOptions run;
  std::string netError;
  if (const int code = vesk::parseCommandLine(argc, argv, run, hooks, netError, stdout, stderr);
      code >= 0)
    return code;
  if (!netError.empty()) {
    std::fprintf(stderr, "%s\n", netError.c_str());
    return 1;
  }
  // The file check is a developer tool that this build does not carry yet:
  // it must not end with 0 as if every file had passed.
  if (run.checkFiles) {
    std::fputs("--check-files is not in this build\n", stderr);
    return 1;
  }
  // The log and the crash report stand in the settings folder from here on.
  const std::string settingsFolder = vesk::cacheDir();
  if (vesk::keepsLog(run)) vesk::util::logToFile(settingsFolder);
  vesk::util::installCrashReport(settingsFolder, vesk::interactive(run));
  SDL_Log("Dunmarrow: no game data is set up yet.");
  return 0;
}
