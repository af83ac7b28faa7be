// vesk: the game.
//
// Usage: vesk [options]
//
// Every option is one whole argument; its value, when it takes one, is the
// next argument ("--players 2", never "--players=2"). The options, one row
// each with what it records, are the table in src/start/options.cpp, in families:
//   settings for this run   --players --difficulty --lives --blood --gamma --crt --renderer --size
//   ... game data               --arcade PATH --pc PATH --spanish-pc PATH --models --sound --voice
//   ... modes                   --qwel --horde-mode --survival --boss-mode --pc-mode --chapter ...
//   VR                      --vr NAME --vr-set KEY=VALUE --vr-preview-test ...
//   setup and installation  --setup --no-launcher --uninstall --create-shortcut --add-to-steam ...
//   tools and tests         --frames N --render --check-files --gl-check --pace-check ...
// plus the online-play options. --version prints the title and version.
// An option that the program does not know ends the run with exit code 1.
#include "src/start/dev_switches.h"
#include "src/game_main.h"
#include "src/program.h"
#include "src/start/run_options.h"

int main(int argc, char** argv) {
  vesk::startSwitches();  // read at start, before anything can change the environment
  vesk::Program program;
  vesk::wireProgram(program);
  if (vesk::devSwitchOn("VESK_WIRING_REPORT")) {
    vesk::wiringReport(program, stdout);
    return 0;
  }
  return vesk::gameMain(argc, argv, program.parts, program.start);
}
