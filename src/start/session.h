// From a configured process to a running session: SDL's video, the
// checkpoints of automated runs, the game window and its OpenGL context,
// frame pacing, the session objects in their order and the first screen.
#pragma once

#include <SDL3/SDL.h>

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "render/overlay.h"
#include "src/start/checkpoints.h"
#include "src/start/pacing.h"
#include "src/start/session_hooks.h"
#include "src/start/startup.h"

namespace vesk {

struct Session {
  explicit Session(const SessionHooks& hooks) : hooks(hooks) {}
  ~Session();
  Session(const Session&) = delete;
  Session& operator=(const Session&) = delete;

  const SessionHooks& hooks;
  // The run's edited settings: the one record that the setup window, the
  // menus, the pause menu's settings and the online Host page change in
  // place, and the one that every save of launcher.ini writes. A game runs
  // on Startup::settings, a copy taken at its start. The first member, so
  // that it outlives every part that holds it.
  game::LaunchConfig setupSettings;
  bool automated = false;    // driven by a script, a test or a tool: the window starts hidden
  bool setupTest = false;    // VESK_SETUP_TEST
  bool startFullscreen = false;
  bool readyToPlay = false;  // the setup window checks silently and starts the game
  bool openingSplash = false;
  int attractExit = -1;      // VESK_ATTRACT_EXIT: passes until the attract exit test
  int screenState = 0;       // 0 the setup window, 2 the game
  std::vector<Checkpoint> checkpoints;
  Pacing pacing;

  // The objects in the order they are made; destroyed in reverse.
  SDL_Window* window = nullptr;
  SDL_GLContext context = nullptr;
  std::array<SDL_Cursor*, 2> cursors{};  // crosshair, arrow
  std::unique_ptr<SetupWindow> setupWindow;
  std::unique_ptr<SessionPart> hud;
  std::unique_ptr<VrScene> vr;
  std::unique_ptr<Overlay> endLines, statusLines;
  // The remake menus' live background and the settings pictures' run, made
  // on the menus' first frame.
  std::unique_ptr<SessionPart> liveBackground, previewRun;
  std::unique_ptr<SessionPart> onlineMenu;
  std::unique_ptr<CpuPlayer> bot;
  std::unique_ptr<RunWatchdog> watchdog;  // of the CPU player's run, when this build has one
};

// What the pacing of the session's window depends on besides the settings.
PacingRun pacingRun(const Startup& s, const Session& w);
// Whether the run is driven by a script, a test or a tool.
bool automatedRun(const RunOptions& run, bool checkpoints);
// Whether the window goes full screen before the first frame.
bool startsFullscreen(const RunOptions& run, const game::LaunchConfig& settings, bool launcher,
                      bool automated, bool setupTest);
// The online menu's room title and player name, its STUN list and mode
// choices, from the command line (its netplay options and its mode in the
// start record), the settings and the user name.
OnlineDefaults onlineDefaults(const net::NetArgs& args, const GameStart& start,
                              const game::LaunchConfig& settings, const char* userName);

// The resolution test of VESK_RES_LOG: the size lists and what applying
// sizes does, printed.
void resolutionTest(SDL_Window* window, std::FILE* out);

// The zone test of VESK_ZONE_TEST: each line of the file a path for a file
// box ("A:" the arcade box, "S:" the Spanish box, else the PC box), checked
// and its report printed.
void zoneTest(SetupWindow& setup, const std::string& file, std::FILE* out);

// Steps of the session in their order; each returns an exit code or -1.
int startVideo(Startup& s, Session& w);      // SDL's video, the audio's log, the CPU player, checkpoints
int openWindow(Startup& s, Session& w);      // hints, flags, the window and its context, pacing
int makeObjects(Startup& s, Session& w);     // the setup window to the pause hooks
void chooseFirstScreen(Startup& s, Session& w);
int openSession(Startup& s, Session& w);

}  // namespace vesk
