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
#include "src/options.h"
#include "src/run_options.h"
#include "src/session.h"
#include "src/session_hooks.h"
#include "src/start_hooks.h"
#include "src/startup.h"

int main(int argc, char** argv) {
  vesk::startSwitches();  // read at start, before anything can change the environment
  vesk::EntryHooks hooks;
  hooks.backendFromKey = gl::backendFromKey;
  const vesk::StartHooks parts;  // the parts built apart that this build carries
  vesk::RunOptions run;
  vesk::Startup start(run, hooks, parts, stdout, stderr);
  hooks.netArgs = [&start](const std::string& arg, const std::function<std::string()>& next,
                           std::string& error) { return start.net.parse(arg, next, error); };
  if (const int code = vesk::parseCommandLine(argc, argv, run, hooks, start.netError, stdout, stderr);
      code >= 0)
    return code;
  if (const int code = vesk::startUp(start); code >= 0) return code;
  const vesk::SessionHooks objects;  // the session objects of parts built apart
  int code = -1;
  {
    vesk::Session session(objects);
    code = vesk::openSession(start, session);
    if (code < 0) {
      std::fprintf(stderr, "%s is not in this build\n",
                   run.frames != -1 ? "the headless run" : "the main loop");
      code = 1;
    }
  }
  SDL_Quit();
  return code;
}
