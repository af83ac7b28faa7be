/*
 * Takes a run from its parsed options to the point where the game can boot, by passing one Startup
 * record through a fixed order of steps. A step that can end the run returns -1 to go on, or an
 * exit code of zero or more that startUp hands back at once. The settings are built in layers:
 * launcher.ini, the package's data, the command line, then values forced by the way the run is
 * shown. Online play comes after that, and a joiner takes the host's settings over its own. Later
 * steps read folders, paths and flags that earlier ones stored in the record, so the order cannot
 * be changed freely.
 */
#include "src/start/startup.h"

#include <SDL3/SDL.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "assets/scene.h"
#include "game/checks/arcade_roms.h"
#include "game/audio/audio.h"
#include "game/frontend/frontend.h"
#include "game/menu_pages/menu_pages.h"
#include "game/menu_pages/quest_menus.h"
#include "game/runtime/diff_replay.h"
#include "lang/language.h"
#include "net/address.h"
#include "lang/subtitle_file.h"
#include "render/gamma.h"
#include "render/gl.h"
#include "render/renderer.h"
#include "src/start/world_choices.h"
#include "src/start/dev_switches.h"
#include "src/start/folders.h"
#include "src/start/options.h"
#include "util/black_level.h"
#include "util/crash_report.h"
#include "util/display.h"
#include "util/log.h"

namespace vesk {
namespace {

// The error code form does not throw, so a path that cannot be examined counts as absent.
bool exists(const std::string& path) {
  std::error_code ec;
  return std::filesystem::exists(path, ec);
}

// The score files of the settings folder; a headless run keeps one only when
// its test names a player for it.
void scoreFiles(Startup& s) {
  // Each row ties a Startup field, through a pointer to member, to its file name and to the switch
  // that names a test's player. A field whose row does not apply is left as it was.
  const struct {
    std::string Startup::*file;
    const char* name;
    const char* player;
  } kFiles[] = {
      {&Startup::bossTimesFile, "bosstimes.cfg", "VESK_BOSS_NAME"},
      {&Startup::pmScoresFile, "pcmode_scores.txt", "VESK_PM_NAME"},
      {&Startup::survivalScoresFile, "survival_scores.txt", "VESK_SURVIVAL_NAME"},
  };
  for (const auto& f : kFiles)
    if (s.run.frames == -1 || devSwitch(f.player)) s.*f.file = s.settingsFolder + f.name;
}

void readSettings(Startup& s) {
  RunOptions& run = s.run;
  s.settings = game::LaunchConfig{};
  s.settings.baseFolder = packageFolder();
  scoreFiles(s);
  // A test run without a settings folder of its own leaves the player's
  // launcher.ini as it is.
  game::LaunchConfig::readOnlyWhy = nullptr;
  // readOnly belongs to the class and not to one config, so it holds for every LaunchConfig of the
  // process. Any one of these test options is enough to set it, but a settings folder given by
  // VESK_PREF_DIR lifts this rule.
  if (!devSwitch("VESK_PREF_DIR") && (run.frames != -1 || !run.inputTest.empty() ||
                                       !run.frontendShot.empty() || !run.shotAt.empty() ||
                                       run.autoStart))
    game::LaunchConfig::readOnly = true;
  s.settingsRead = s.settings.load(s.settingsFolder + "launcher.ini");
  game::applyAttractGore(s.settings);
  // The test starts from default settings, so its result does not depend on the player's; only the
  // data paths and the base folder are carried over. Unlike the rule above, this one makes the
  // settings read-only even with VESK_PREF_DIR set.
  if (!run.inputTest.empty()) {
    game::LaunchConfig kept;
    kept.arcade = s.settings.arcade;
    kept.pc = s.settings.pc;
    kept.baseFolder = s.settings.baseFolder;
    kept.menustyle = 0;
    kept.livebg = 1;
    s.settings = kept;
    game::LaunchConfig::readOnly = true;
    game::LaunchConfig::readOnlyWhy =
        "the input test changes the settings as it goes: the player's settings stay as they are";
  }
}

void pickLanguage(Startup& s) {
  lang::setDataDirs(s.roots);
  // A language is picked only for an interactive run whose settings name none, so a headless run
  // does not change with the computer's language.
  if (s.settings.lang.empty() && s.interactive) {
    if (std::string code = lang::autoPick(); !code.empty()) {
      s.settings.lang = code;
      SDL_Log("language: %s (Windows' UI language; Options > System > Language changes it)",
              code.c_str());
    }
  }
  // The command line's language wins over the language check's, and both win over the setting.
  // Neither is copied into the settings.
  const std::string& code = !s.run.lang.empty()        ? s.run.lang
                            : !s.run.langCheck.empty() ? s.run.langCheck
                                                       : s.settings.lang;
  if (code.empty() || code == "en") return;
  std::string note;
  // A note can come with success as well as with failure, so both cases log it; after a failure
  // the texts stay English.
  if (!lang::set(code, &note))
    SDL_Log("language %s: %s (English)", code.c_str(), note.c_str());
  else if (!note.empty())
    SDL_Log("language %s: %s", code.c_str(), note.c_str());
}

void chooseData(Startup& s) {
  const SettingOverrides& o = s.run.settings;
  // A path from the package replaces the one from launcher.ini, but not one given on the command
  // line. The override is tested here too, so the log does not name a path that is dropped again
  // below.
  if (!s.package.empty()) {
    const PackageData data = packageData(s.package);
    if (!o.arcade && !data.arcade.empty()) {
      s.settings.arcade = data.arcade;
      SDL_Log("[files] arcade ROMs from the package's data: %s", data.arcade.c_str());
    }
    if (!o.pc && !data.pc.empty()) {
      s.settings.pc = data.pc;
      SDL_Log("[files] PC files from the package's data: %s", data.pc.c_str());
    }
  }
  if (o.arcade) s.settings.arcade = *o.arcade;
  if (o.pc) s.settings.pc = *o.pc;
}

// The command line over the settings, then what follows from them.
void overlayCommandLine(Startup& s) {
  // The overrides go in first, because the scene, the character picks and the subtitles below read
  // the merged settings.
  RunOptions& run = s.run;
  game::LaunchConfig& c = s.settings;
  applyOverrides(run.settings, c);
  // The typing test plays by its scripted typist alone, its lives kept.
  if (run.qwelTest) {
    if (run.frames == -1) run.frames = 40000;
    run.livesKept = true;
    run.autofire = false;
  }
  // The scene's player count comes from the command line alone and is 4 without it; the players
  // setting is not used.
  if (run.start.sceneEntry >= 0) {
    s.scene.entry = run.start.sceneEntry;
    s.scene.players = run.settings.players ? *run.settings.players : 4;
    s.scene.models = c.models;
  }
  GameStart& start = run.start;
  // A list that does not parse is dropped whole, leaving 0 for all four seats, so no half-read
  // choice reaches the game.
  if (!charPicksParse(c.characters, start.charPick, s.entry.extraCharacterKeys)) start.charPick = {};
  // The scene test plays the command line's cast, else the one kept from
  // the Scenes page (every role its own character when it does not read).
  if (run.castGiven) s.scene.cast = run.cast;
  else if (!s.entry.castFrom || !s.entry.castFrom(c.scenecast, s.scene.cast)) s.scene.cast.clear();
  subs::configure(c.subtitles, c.subtitlesize);
  subs::setPrefDir(s.settingsFolder);
}

void presentation(Startup& s) {
  RunOptions& run = s.run;
  game::LaunchConfig& c = s.settings;
  // The switch counts as off when it is unset, empty or starts with 0.
  const char* questEnv = devSwitch("VESK_QUEST_SIM");
  if (run.questSim || (questEnv && *questEnv && *questEnv != '0')) {
    s.questSim = true;
    // Put in front of the entries already in vrSet, which therefore stay later in the list.
    run.vrSet.insert(run.vrSet.begin(), {"quest_sim=on", "arcade_sort=off"});
    // ANGLE is chosen only where it is available and the command line names no renderer; otherwise
    // the renderer stays as it was, and the line printed below tells which one is in use.
    if (!run.settings.renderer && gl::angleAvailable()) c.renderer = 2;
    if (run.vrBackend.empty()) run.vrBackend = "preview";
    game::menuQuest = true;  // the menus as the headset's: no desktop rows
    std::fprintf(s.out, "quest-sim: the preview as the Meta Quest 3 (renderer %s)\n",
                 c.renderer == 2 ? "OpenGL ES (ANGLE)" : "OpenGL");
  }
  // This has to follow the block above, which can fill an empty vrBackend with the preview.
  Mesh::keepMeshPositions = !run.vrBackend.empty();
  // A renderer named on the command line is respected even with the headset; only the one from the
  // settings is replaced.
  if (run.vrBackend == "openxr" && !run.settings.renderer && c.renderer != 1) {
    c.renderer = 1;
    SDL_Log("vr: the OpenGL renderer for the headset (Video > Renderer is not OpenGL)");
  }
  setDrawDepth(c.drawdepth);
  setGamma100(c.gamma);
  setBlackLevel(c.blacklevel);
  util::borderlessExact() = c.vrr != 0;
  // These values are written after the command line has been merged, so they win over it as well
  // as over launcher.ini. A full-screen request is held in both records and is cleared in both.
  if (run.safeMode) {
    c.fullscreen = 0;
    c.exclusive = 0;
    c.resolution_window = {1280, 720};
    c.livebg = 2;
    c.menufps = 60;
    c.vsync = 1;
    c.crt.preset = 0;
    c.vrr = 0;
    c.trailer = 0;
    run.fullscreen = false;
    SDL_Log(
        "Safe Mode: a 1280 x 720 window, Live Background Off, menus at 60 fps, vsync on, no CRT "
        "filter, no texture packs");
  }
  // s.strict is set in prepareFolders, by a diff replay or by the strict option, so that step must
  // have run before.
  if (s.strict) c.cuts = 0;
}

}  // namespace

Startup::Startup(RunOptions& r, const EntryHooks& e, const StartHooks& h, std::FILE* o,
                 std::FILE* er)
    : run(r), entry(e), hooks(h), out(o), err(er) {}
Startup::~Startup() = default;

// Returns 2 for a refusal and -1 to go on. The error stream gets the line that names the options
// to drop, the output stream a shorter one. The typing game is tested first, so a run with both
// conflicts reports that one only.
int refuseContradictions(Startup& s) {
  if (s.run.vrBackend.empty()) return -1;
  if (s.run.start.typing) {
    std::fputs("Keyfright 0 is not available in VR (drop --vr, or drop --qwel)\n", s.err);
    std::fputs("Keyfright 0 is not available in VR\n", s.out);
  } else if (!s.net.host.empty() || !s.net.join.empty()) {
    std::fputs(
        "Online Co-op is not available in VR: VR is single player only (drop --vr, or drop --host "
        "/ --join)\n",
        s.err);
    std::fputs("Online Co-op is not available in VR (single player only)\n", s.out);
  } else {
    return -1;
  }
  std::fflush(s.out);
  return 2;
}

int prepareFolders(Startup& s) {
  RunOptions& run = s.run;
  s.program = programFolder();
  s.package = packageFolder();
  // The root is worked out from the program folder, and the replay's state map and the data roots
  // below need it in turn.
  s.root = rootFolder(run.root, s.program);
  if (!run.diffReplay.empty()) {
    if (!s.diffReplay) s.diffReplay = std::make_unique<game::DiffReplay>();
    std::string reason;
    if (!s.diffReplay->load(run.diffReplay, s.root + "/tools/state_map.tsv", reason)) {
      std::fprintf(s.err, "--diff-replay: %s\n", reason.c_str());
      return 1;
    }
    const auto n = static_cast<std::uint32_t>(s.diffReplay->frames.size());
    // The replay continues from its recorded snapshot, so a chapter start is turned off, and so is
    // keeping lives.
    run.snapshot = run.diffReplay + "/snapshot.bin";
    run.chapterStart = false;
    run.livesKept = false;
    s.strict = true;
    // The run cannot go beyond the recording. With 500 recorded frames, no frame count or one of
    // 600 becomes 500, while 200 stays 200.
    if (run.frames == -1 || run.frames > n) run.frames = n;
    // The recorded frames follow the base frame: a base of 1000 with 500 frames prints 1001..1500.
    std::fprintf(s.out, "diff replay: arcade frames %u..%u\n", s.diffReplay->baseFrame + 1,
                 s.diffReplay->baseFrame + n);
  }
  // The replay may have set this already, so the option can only add strictness and not take it
  // away.
  s.strict = s.strict || run.strict;
  s.roots = dataRoots(s.package, s.root, s.program);
  s.wordmarkFile = wordmarkFile(s.roots);
  game::Frontend::wordmarkFile = s.wordmarkFile;
  game::Frontend::promptIconDir = promptIconFolder(s.roots);
  s.settingsFolder = cacheDir();
  return -1;
}

// Needs the settings folder from prepareFolders. The crash report is installed even for a run that
// keeps no log.
void openLog(Startup& s) {
  if (keepsLog(s.run)) util::logToFile(s.settingsFolder);
  util::installCrashReport(s.settingsFolder, s.interactive);
}

// A developer's digest table for the arcade data check in place of the
// built-in one, read once, before anything is checked. A table that cannot
// be used ends the start: no set is then checked against half a table, nor
// against the built-in one the developer asked to replace.
int chooseArcadeDigests() {
  const char* file = devSwitch("VESK_ARCADE_DIGESTS");
  // An unset switch goes on with the built-in table. A switch that is set but empty is an error
  // and keeps the message prepared below, since no file is read then.
  if (!file) return -1;
  game::ArcadeDigests digests;
  std::string error = "VESK_ARCADE_DIGESTS names no file";
  if (!*file || !game::readArcadeDigests(file, digests, error)) {
    SDL_Log("data check: %s", error.c_str());
    return 1;
  }
  game::useArcadeDigests(digests);
  SDL_Log("data check: digests from %s", file);
  return -1;
}

int settle(Startup& s) {
  RunOptions& run = s.run;
  // The check returns before any settings are read, and its result is the exit code of the run.
  if (run.vrCheck) {
    std::fprintf(s.out, "vr-check: these lines are also in %svesk.log\n", s.settingsFolder.c_str());
    return s.hooks.vrCheck();
  }
  if (run.launcher && s.interactive) util::dropOwnConsole();
  s.screenshots = !s.package.empty() ? s.package + "/screenshots" : s.root + "/private/screenshots";
  readSettings(s);
  pickLanguage(s);
  s.crosshairFolders = crosshairFolders(s.package, s.root, s.settingsFolder);
  s.modFolders = modFolders(run.modsDir, s.package, s.root, s.settingsFolder);
  // The hook may be empty; the list of mods then stays as it is.
  if (s.hooks.modParts.findMods) s.mods = s.hooks.modParts.findMods(s.modFolders);
  applyModOptions(s);
  chooseData(s);
  overlayCommandLine(s);
  presentation(s);
  // A last resort, placed after every other source of the two paths: it applies only when the path
  // is still empty and the file or folder is there.
  if (s.settings.arcade.empty() && exists(s.root + "/private/vesk.zip"))
    s.settings.arcade = s.root + "/private/vesk.zip";
  if (s.settings.pc.empty() && exists(s.root + "/private/pcharness/game/SOUND"))
    s.settings.pc = s.root + "/private/pcharness/game";
  return -1;
}

void prepareRun(Startup& s) {
  RunOptions& run = s.run;
  if (!run.texsets.empty() && run.dumps.empty()) {
    // The first dump folder is taken only when its index.txt exists; otherwise the second is used
    // without a check. Dumps named on the command line are kept.
    const std::string bufram = s.root + "/private/mame_dumps/fullgame_bufram";
    run.dumps = exists(bufram + "/index.txt") ? bufram : s.root + "/private/mame_dumps/fullgame_us";
  }
  if (!run.inputTest.empty()) {
    s.launcher = true;
    run.autoStart = true;
    run.mute = true;
  }
  // This follows the input test's block on purpose: with a frame count the launcher stays off even
  // for that test. Output is unbuffered, so each line gets out at once when it is sent to a file
  // or a pipe.
  if (run.frames != -1) {
    s.launcher = false;
    std::setvbuf(s.out, nullptr, _IONBF, 0);
  }
}

// Returns -1 both for a run that is not online and for one that has connected, 1 for options that
// cannot be used, and 3 when the connection fails or is refused.
int connectOnline(Startup& s) {
  RunOptions& run = s.run;
  net::NetArgs& net = s.net;
  // An error in the network options alone also gets past this test, so that it is reported and the
  // run does not quietly start offline.
  if (net.host.empty() && net.join.empty() && s.netError.empty()) return -1;
  if (!s.netError.empty()) {
    std::fprintf(s.err, "%s\n", s.netError.c_str());
    return 1;
  }
  if (!net.host.empty() && !net.join.empty()) {
    std::fputs("--host and --join: one of them\n", s.err);
    return 1;
  }
  std::setvbuf(s.out, nullptr, _IONBF, 0);
  s.netTimeout = net.timeout;
  s.online = s.hooks.onlineGame();
  std::FILE* out = s.out;
  // The callback holds a copy of the stream pointer, and every line passes through redactLog
  // before it is printed.
  s.online->log = [out](const std::string& line) {
    std::fprintf(out, "[net] %s\n", net::redactLog(line, 0).c_str());
  };
  // A terminal is where a console host's player sees the code; output sent
  // on to a file or a pipe is a log, and the code stays out of it.
  if (isatty(fileno(out)) != 0)
    s.online->console = [out](const std::string& line) {
      std::fprintf(out, "%s\n", line.c_str());
      std::fflush(out);
    };
  s.online->interactive = run.frames == -1;
  const bool hosting = !net.host.empty();
  if (hosting) {
    // Only one mode is announced: a boss mode wins over PC Mode, and both win over survival. The
    // arena counts from 0 here and from 1 in the session, so arena 2 is sent as 3 and 0 means no
    // survival.
    net.bossMode = run.start.bossMode;
    net.pcMode = run.start.pcMode && run.start.bossMode == 0;
    net.survival = run.start.survivalArena >= 0 && run.start.bossMode == 0 && !run.start.pcMode
                       ? run.start.survivalArena + 1
                       : 0;
  }
  // The Character Select's picks stand in only outside PC Mode and the boss modes, and only when
  // the network options name no character for either player.
  if (!run.start.pcMode && run.start.bossMode == 0 && net.pcChar1 == 0 && net.pcChar2 == 0) {
    net.pcChar1 = run.start.charPick[0];
    net.pcChar2 = run.start.charPick[1];
    net.charSelect = hosting && (net.pcChar1 != 0 || net.pcChar2 != 0);
  }
  // The digests the peers compare; a ROM set that cannot be chosen leaves
  // its digest 0, which is never taken for a difference.
  std::string reason;
  chooseArcadeRoms(s, reason);
  net.romDigest = s.digests.romDigest(run.regions);
  net.pcDigest = s.digests.pmData(s.settings.pc).digest;
  net::Settings game;
  if (hosting) game = makeHostSettings(s.settings, run, net, onlineSixty(net), questMenus(s));
  // Choosing the ROMs may have left text here. It is cleared because the reason is printed and
  // searched for words after a failed connection.
  reason.clear();
  const int timeout = hosting && s.online->interactive ? 0 : net.timeout;
  if (!s.online->connect(net, game, reason, timeout)) {
    std::fprintf(s.err, "netplay: %s\n", reason.c_str());
    // These words are the ones OnlineGame::connect promises for a peer that refused. They decide
    // between refused and failed in the result line, so the two sides must be changed together.
    const bool refused = reason.find("refused") != std::string::npos ||
                         reason.find("1998 PC files") != std::string::npos ||
                         reason.find("arcade ROMs") != std::string::npos;
    std::fprintf(s.out, "NET: result=%s (%s)\n", refused ? "refused" : "failed",
                 net::redactLog(reason, 0).c_str());
    return 3;
  }
  s.hostGame = game;
  const OnlineGame::Session session = s.online->session();
  // The game's mode as both sides play it: a joiner's from the record it
  // received, the host's from its options and the session it settled.
  net::Settings played = game;
  std::vector<std::string> lines;
  if (hosting) {
    played.pcMode = net.pcMode;
    played.survivalArena = static_cast<std::uint8_t>(session.survivalArena);
    for (std::size_t seat = 0; seat < session.pcChars.size(); ++seat)
      played.pcChars[seat] = static_cast<std::uint8_t>(session.pcChars[seat]);
  } else {
    // The joiner plays by the host's record: it is applied over the joiner's own settings and
    // options, and its lines are printed ahead of the mode's lines.
    applyHostSettings(game, s.settings, run, s.saved, s.entry.survivalArenas);
    lines = hostGameLines(game);
  }
  for (std::string& line : onlineModeLines(played, s.entry.survivalArenas)) lines.push_back(std::move(line));
  for (const std::string& line : lines) std::fprintf(s.out, "%s\n", line.c_str());
  // The host takes back what the session settled, which may differ from what it asked for. The
  // arena returns to counting from 0: 3 becomes 2, and 0 becomes -1, no survival.
  if (hosting) {
    s.settings.players = session.players;
    s.settings.boss4p = session.boss4p;
    s.settings.enemy4p = session.enemy4p;
    run.enemyStep = run.bossStep = -1.0;
    if (run.start.pcMode) run.start.pcChars = session.pcChars;
    s.settings.gamespeed = session.gamespeed;
    run.start.survivalArena = session.survivalArena - 1;
  }
  // For host and joiner alike the launcher, the title and the bot are switched off, whatever the
  // options said.
  s.launcher = false;
  run.title = 0;
  run.bot = -1;
  return -1;
}

void openAudio(Startup& s) { s.audio = std::make_unique<game::Audio>(); }

int startUp(Startup& s) {
  s.interactive = interactive(s.run);
  s.launcher = s.run.launcher;
  // Conflicting options are refused before anything else runs. The sound tools come next because
  // they need only the options and the hooks, no folders or settings.
  int code = refuseContradictions(s);
  if (code < 0) code = runSoundTools(s);
  if (code < 0) code = prepareFolders(s);
  if (code >= 0) return code;
  openLog(s);
  // The digest table is chosen before settle, so a table that cannot be used ends the run before
  // the settings are read.
  if (code = chooseArcadeDigests(); code < 0) code = settle(s);
  if (code < 0) code = runSettingsTools(s);
  if (code >= 0) return code;
  prepareRun(s);
  // The export tools come before the connection, so a run that only exports does not wait for
  // peers.
  if (code = runExportTools(s); code < 0) code = connectOnline(s);
  if (code >= 0) return code;
  // Reached only when no tool, refusal or failure has ended the run.
  openAudio(s);
  return -1;
}

}  // namespace vesk
