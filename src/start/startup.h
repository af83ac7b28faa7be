// The start-up of the game after the command line: refusals, the tool modes,
// the log, the settings with the command line over them, the language, the
// mods, the game data and a command-line online game, in one fixed order.
// Each step that ends the run returns its exit code; -1 goes on.
#pragma once

#include <array>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "game/session/data_digest.h"
#include "game/settings/launch_config.h"
#include "net/net_args.h"
#include "src/start/arcade_choice.h"
#include "src/start/audio_start.h"
#include "src/start/entry_hooks.h"
#include "src/start/game_boot.h"
#include "src/start/host_settings.h"
#include "src/start/run_options.h"
#include "src/start/start_hooks.h"

namespace vesk {
namespace game {
class Audio;
class DiffReplay;
}  // namespace game

// The cut-scene viewer's request of --scene-view.
struct SceneRequest {
  int entry = -1, players = 4, models = 0;
  std::string cast;  // empty: every role plays its own character
};

// main's state from the command line to the window.
struct Startup {
  Startup(RunOptions& run, const EntryHooks& entry, const StartHooks& hooks, std::FILE* out,
          std::FILE* err);
  ~Startup();

  RunOptions& run;
  const EntryHooks& entry;
  const StartHooks& hooks;
  std::FILE* out;
  std::FILE* err;
  std::FILE* in = stdin;  // the answers of a tool that asks
  net::NetArgs net;
  std::string netError;  // a netplay option's refusal

  // Folders.
  std::string program, package, root, settingsFolder, screenshots;
  std::vector<std::string> roots, crosshairFolders, modFolders;
  std::string wordmarkFile;

  game::LaunchConfig settings;
  bool settingsRead = false;  // launcher.ini was read
  bool interactive = true;    // a player watches the run
  bool launcher = true;       // the first screen may be the setup window
  bool strict = false;
  bool questSim = false;
  std::string bossTimesFile, pmScoresFile, survivalScoresFile;
  SceneRequest scene;
  std::unique_ptr<game::DiffReplay> diffReplay;
  std::unique_ptr<OnlineGame> online;
  net::Settings hostGame;  // the online game's settings: sent as the host, received as a joiner
  int netTimeout = 0;
  std::uint64_t netReplayed = 0;  // game frames a joiner's catch-up ran before the headless run's
  ArcadeCheck arcadeCheck = checkAcceptedArcade;
  std::vector<ModPack> mods;  // every pack found
  std::string splashModDir;   // the active splash pack's folder
  SavedChoices saved;  // the joiner's own choices before the host's game
  game::DataDigests digests;
  std::unique_ptr<game::Audio> audio;
  bool audioRunning = false;  // an output is open
  SoundImages soundImages;
  GameBoot boot;
};

// The steps in their order; startUp runs them all, stopping at an exit.
int refuseContradictions(Startup& s);        // VR with typing or online play
int runSoundTools(Startup& s);               // --export-sounds, --board-wav, --jukebox-lengths
int prepareFolders(Startup& s);              // root, comparison replay, data roots, settings folder
void openLog(Startup& s);                    // the log file and the crash report
int settle(Startup& s);                      // settings, language, mods, data, overrides
int runSettingsTools(Startup& s);            // Steam, shortcut, checks, installer, languages, shots
void prepareRun(Startup& s);                 // dump folder, input test, headless output
int runExportTools(Startup& s);              // texture and model exports, jukebox test
int connectOnline(Startup& s);               // --host or --join
void openAudio(Startup& s);                  // the audio object, started with the menus or the game
int startUp(Startup& s);

}  // namespace vesk
