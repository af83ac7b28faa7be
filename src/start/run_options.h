// What the command line asks of one run. Every slot starts unset; the later
// stages keep what launcher.ini or the default says for an unset slot.
#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "game/settings/launch_config.h"
#include "src/start/start_record.h"

namespace vesk {

// Settings the command line replaces for this run, after launcher.ini was read.
//   VESK_OVERRIDE(type, member)  the record's member of the same name
// clang-format off
#define VESK_SETTING_OVERRIDES(X) \
  X(int, players) \
  X(int, difficulty) \
  X(int, lives) \
  X(Flag, chapterretry) \
  X(int, soloseat) \
  X(int, blood) \
  X(int, bloodrgb) \
  X(int, gamespeed) \
  X(int, whizzomode) \
  X(Flag, autoreload) \
  X(Flag, scoredisplay) \
  X(int, teamflash) \
  X(int, gunflash) \
  X(int, p1input) \
  X(int, p2input) \
  X(std::string, characters) \
  X(std::string, arcade) \
  X(std::string, pc) \
  X(std::string, spanishpc) \
  X(int, models) \
  X(int, mixedmodels) \
  X(Flag, mixextras) \
  X(int, sound) \
  X(int, voice) \
  X(Flag, reloadvoice) \
  X(int, gametext) \
  X(int, pcrenderer) \
  X(int, subtitles) \
  X(int, subtitlesize) \
  X(int, renderer) \
  X(int, framerate) \
  X(Flag, vsync) \
  X(Flag, smooth) \
  X(int, drawdepth) \
  X(int, aspect) \
  X(int, widen2d) \
  X(int, gamma) \
  X(int, menugamma) \
  X(int, blacklevel) \
  X(Flag, vrr) \
  X(int, transparency) \
  X(Flag, hitmarks) \
  X(Flag, bossnames) \
  X(int, shotflashsize) \
  X(Flag, showcrosshairs) \
  X(int, cutcross) \
  X(int, menustyle) \
  X(int, livebg) \
  X(int, menumusic) \
  X(int, musicnumbering) \
  X(Flag, music) \
  X(int, musicvolume) \
  X(int, sfxvolume) \
  X(std::string, scene4p)
// clang-format on

struct SettingOverrides {
  using Flag = game::LaunchConfig::Flag;
#define VESK_OVERRIDE(type, member) std::optional<type> member;
  VESK_SETTING_OVERRIDES(VESK_OVERRIDE)
#undef VESK_OVERRIDE
  std::optional<int> crtPreset;
  std::optional<bool> crtCrispSights;
  std::optional<int> sightStyle, sightSize, sightThickness;  // every seat's
  std::optional<std::string> sightCustom;
  std::array<std::optional<int>, 2> padStyle;  // pads of players 1 and 2
  std::array<std::optional<int>, 4> bots;      // seats 2..4 (index 1..3)
  int startLives = -1, maxLives = -1;
};

// Frames a page of the menu tour from VESK_MENU_PERF_TOUR: unset 0, at most
// 60 gives 60.
int menuTourFrames(const char* value);

// Developer switches read once, when the program starts.
struct StartSwitches {
  int menuPerfTour =
      0;  // VESK_MENU_PERF_TOUR: frames a page of the menu tour (at least 60), 0 none
  bool qwelSkip = false;        // VESK_QWEL_SKIP set
  std::uint64_t netQuitAt = 0;  // VESK_NET_QUIT_AT: the game frame an online run closes at, 0 never
  bool bugs4Before = false;     // VESK_BUGS4_BEFORE set
};
const StartSwitches& startSwitches();

// Writes every override that was given into the record.
void applyOverrides(const SettingOverrides& o, game::LaunchConfig& c);

struct RunOptions {
  SettingOverrides settings;
  // The next game's choices: the command line's first, then every start's.
  GameStart start;

  // Game rules and players.
  double bossStep = -1.0, enemyStep = -1.0;
  std::string lang;

  // Window and presentation.
  bool fullscreen = false, windowed = false, safeMode = false;
  int width = 992, height = 768;
  bool sizeGiven = false;

  // VR.
  std::string vrBackend;
  bool vrDualForce = false, questSim = false, vrCheck = false, vrTest = false;
  std::vector<std::string> vrSet;
  int vrEye = 2;
  bool vrEyeSet = false;
  std::array<float, 3> vrHead{};
  bool vrHeadSet = false;

  // Typing mode.
  bool qwelTest = false, qwelPlay = false, qwelVerbose = false;
  double qwelWpm = 70, qwelAcc = 0.95;
  std::uint64_t qwelSeed = 1;
  std::string qwelDict, qwelPracticeTest;

  // Extra modes.
  int survivalTest = 0, survivalSmgWave = 0, survivalWeaponsWave = 0;
  std::uint32_t survivalSeed = 0x484F5244;
  int survivalCap = 24;
  bool survivalCycle = false, survivalCut = true, survivalBuyer = false, autofireQuiet = false;
  bool pcFreePlay = false;

  // Starting point, scenes and game flow.
  int chapter = -1, event = 0, title = -1;
  std::vector<std::uint64_t> startAt;  // seat index x 2^32 + game frame
  bool continueChapters = false, chapterStart = true, nameEntry = false, rankingLow = false;
  bool fbiScreen = false, defaultRoute = false, ending = false, autoStart = false, trailer = false;
  std::string rankingFile, nameKeys;
  std::map<int, int> route;  // (chapter - 1) x 100 + event -> choice
  // Route items whose chapter is below 1 or whose event lies outside 0..99,
  // which would stand for another chapter's event: {chapter, event,
  // choice}, for the boot to report.
  std::vector<std::array<int, 3>> routeRefused;
  std::string cast;
  bool castGiven = false, sceneNoSubtitles = false;
  std::uint64_t photoTestAt = 0;
  int photoTestFor = 0;

  // Setup window, checks, installation and integration.
  bool forceSetup = false, launcher = true, checkFiles = false, forceCheck = false, strict = false;
  bool uninstall = false, confirmUninstall = false, replaceShortcut = false, noMods = false;
  int removeSettings = -1;
  bool createShortcut = false;
  std::string shortcutDir;
  int steam = 0;  // 1 add, 2 remove
  std::string setupTest, setupShot, frontendShot, steamTestVdf, steamGridOut, modsDir;
  int frontendScreen = 1;
  std::array<int, 2> frontendCursor{321, 222};
  std::vector<std::string> mods, modSet;

  // Developer data, exports and language tools.
  std::string root, regions, snapshot, dumps, texsets, diffReplay, boundaryReport;
  std::string exportModels, exportTextures;
  std::vector<std::uint32_t> modelIds;
  std::array<std::string, 2> exportSounds;    // output folder, ROM set
  std::array<std::string, 4> boardWav;        // WAV, ROM set, codes, seconds
  std::array<std::string, 4> jukeboxLengths;  // cache, regions, ROM set, part
  std::string jukeboxTest, exportLang, langOut, langCheck, langShots;

  // Automated runs and tests.
  long long frames = -1;
  bool autofire = false, livesKept = false, mute = false, render = false, crtShotsAll = false;
  bool devLines = false, devKeys = false;
  int autofireEvery = 15, renderFps = -1, botPlayers = 1, botGameOvers = 2;
  std::vector<std::uint64_t> livesOut, shotAt;
  std::string shotDir, checkpoints, inputTest, audioWav;
  std::uint64_t stopAt = 0;
  std::string interpDumpDir;
  std::uint64_t interpDumpAt = 0;
  long long bot = -1;
  std::vector<double> botSkill;
};

// Whether a player watches the run: no tool, check, capture or scripted test
// was asked for (by an option or a test switch of the environment) and no
// language screenshots are taken. Only then may a crash show its box.
bool interactive(const RunOptions& run);

// Whether the run keeps a log file: not with --frames or --check-files, a
// front-end shot, a Steam tool or --create-shortcut.
bool keepsLog(const RunOptions& run);

}  // namespace vesk
