/*
 * Carries a game's choices between the host and the computers that join it. makeHostSettings()
 * packs the host's settings and run options into net::Settings, clamping many of them to fit small
 * fields, and applyHostSettings() unpacks them over the local ones. The first unpacking saves the
 * run's own choices in SavedChoices, and restoreSavedChoices() puts them back and empties the
 * record. The remaining functions word the received game for the log. Packing and unpacking must
 * agree on bit flags and on 0-based or 1-based numbers.
 */
#include "src/start/host_settings.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "game/modes/boss_mode.h"

namespace vesk {
namespace {

// Indexed by the Whizzo level, 0 to 3.
constexpr const char* kWhizzoKeys[] = {"off", "frenzy", "overkill", "nightmare"};

// The models byte has two forms: plain 0 or 1, or with 0x80 set a mix, whose choice sits in the
// low six bits and where 0x40 turns the extras off. Mix 5 without extras is 0x80 | 0x05 | 0x40 =
// 0xC5.
constexpr std::uint8_t kMixedModels = 0x80, kMixNoExtras = 0x40;

// Clamps before narrowing: 300 in the range 0 to 255 gives 255, where a bare cast would wrap to
// 44.
std::uint8_t byte(int v, int low, int high) {
  return static_cast<std::uint8_t>(std::clamp(v, low, high));
}

// A step given as a fraction on the command line, else the setting's percent.
std::uint8_t stepPercent(double step, int setting) {
  // A step of 1.25 gives 125, and 2.5 is held at 200; a negative step means not given and takes
  // the setting.
  const long percent = step >= 0 ? std::lround(step * 100) : setting;
  return static_cast<std::uint8_t>(std::clamp<long>(percent, 0, 200));
}

template <typename... Args>
std::string format(const char* f, Args... args) {
  // Longer lines are cut at 255 characters. The arguments go straight to snprintf, so strings must
  // be passed as C strings.
  char line[256];
  std::snprintf(line, sizeof line, f, args...);
  return line;
}

// Must list the same fields as restoreSavedChoices(): one saved but not restored would keep the
// host's value after the online game.
void save(const RunOptions& run, SavedChoices& s) {
  s.saved = true;
  s.chapter = run.chapter;
  s.event = run.event;
  s.livesKept = run.livesKept;
  s.defaultRoute = run.defaultRoute;
  s.continueChapters = run.continueChapters;
  s.chapterStart = run.chapterStart;
  s.route = run.route;
  s.routeRefused = run.routeRefused;
  s.pcMode = run.start.pcMode;
  s.pcChars = run.start.pcChars;
  s.bossMode = run.start.bossMode;
  s.survivalArena = run.start.survivalArena;
  s.survivalSeed = run.survivalSeed;
  s.survivalCap = run.survivalCap;
  s.survivalCut = run.survivalCut;
  s.survivalSmgWave = run.survivalSmgWave;
  s.survivalWeaponsWave = run.survivalWeaponsWave;
  s.survivalBuyer = run.survivalBuyer;
  s.survivalCycle = run.survivalCycle;
}

}  // namespace

void restoreSavedChoices(RunOptions& run, SavedChoices& s) {
  // Without a saved record the run is left alone, so a second call changes nothing.
  if (!s.saved) return;
  run.chapter = s.chapter;
  run.event = s.event;
  run.livesKept = s.livesKept;
  run.defaultRoute = s.defaultRoute;
  run.continueChapters = s.continueChapters;
  run.chapterStart = s.chapterStart;
  run.route = s.route;
  run.routeRefused = s.routeRefused;
  run.start.pcMode = s.pcMode;
  run.start.pcChars = s.pcChars;
  run.start.bossMode = s.bossMode;
  run.start.survivalArena = s.survivalArena;
  run.survivalSeed = s.survivalSeed;
  run.survivalCap = s.survivalCap;
  run.survivalCut = s.survivalCut;
  run.survivalSmgWave = s.survivalSmgWave;
  run.survivalWeaponsWave = s.survivalWeaponsWave;
  run.survivalBuyer = s.survivalBuyer;
  run.survivalCycle = s.survivalCycle;
  // Emptying the record also clears its saved flag, so the next online game saves the choices
  // afresh.
  s = SavedChoices{};
}

const char* bossModeName(int mode) {
  // Modes 2 to 6 map to names 0 to 4, so mode 4 reads the third name; other modes give an empty
  // string.
  return mode >= 2 && mode <= 6 ? game::kBossNames[static_cast<std::size_t>(mode - 2)] : "";
}

bool onlineSixty(const net::NetArgs& args) { return args.pcMode || args.bossMode != 0; }

// Survival arena, Boss Mode, PC Mode and the PC characters are not filled here and keep the
// defaults of net::Settings.
net::Settings makeHostSettings(const game::LaunchConfig& settings, const RunOptions& run,
                               const net::NetArgs& args, bool sixty, bool questMenus) {
  net::Settings h;
  // The command line's chapter wins when not negative, then a setting of 1 to 3, else 0. The
  // number is 0-based: 2 is logged as chapter 3.
  h.chapter = static_cast<std::uint8_t>(run.chapter >= 0                             ? run.chapter
                                        : settings.chapter >= 1 && settings.chapter <= 3 ? settings.chapter
                                                                                         : 0);
  h.event = byte(run.event, 0, 255);
  h.seats = settings.players < 3 ? 2 : 4;
  // Needs h.seats from the line above as its upper limit. Three players give four seats and a
  // count of 3; a count of 0 becomes 1.
  h.players = byte(settings.players, 1, h.seats);
  // With quest menus a mixed setting is not packed as a mix and falls to 0, the arcade models.
  if (settings.models == 2 && !questMenus)
    h.models = static_cast<std::uint8_t>(kMixedModels | (settings.mixedmodels & 0x3F) |
                                         (settings.mixextras ? 0 : kMixNoExtras));
  else
    h.models = settings.models == 1 ? 1 : 0;
  h.difficulty = byte(settings.difficulty, 0, 4);
  // An invalid number of lives is sent as 9 and not clamped.
  h.lives = static_cast<std::uint8_t>(game::livesValid(settings.lives) ? settings.lives : 9);
  h.blood = byte(settings.blood, 0, 5);
  h.sound = byte(settings.sound, 0, 2);
  h.livesKept = run.livesKept;
  h.cuts = settings.cuts;
  h.defaultRoute = run.defaultRoute;
  h.continueChapters = run.continueChapters;
  h.chapterStart = run.chapterStart;
  h.inputDelay = static_cast<std::uint8_t>(args.delay);
  h.hashEvery = static_cast<std::uint16_t>(args.hashEvery);
  // Entries out of range are skipped and do not use up the limit; once kMaxRoutes are taken, the
  // rest are left out.
  for (const auto& [key, choice] : run.route) {
    if (h.routes.size() == net::kMaxRoutes) break;
    if (key >= 0 && key <= 999 && choice >= 0 && choice <= 2)
      h.routes.push_back({static_cast<std::uint16_t>(key), static_cast<std::uint8_t>(choice)});
  }
  h.whizzoMode = byte(settings.whizzomode, 0, 3);
  // Setting 1 asks for 60 Hz and 0 for the arcade speed; a negative one leaves it to `sixty`.
  h.speed60 = settings.gamespeed == 1 || (settings.gamespeed < 0 && sixty);
  h.autoReload = settings.autoreload;
  h.gameText = settings.gametext == 1;
  h.boss4p = stepPercent(run.bossStep, settings.boss4p);
  h.enemy4p = stepPercent(run.enemyStep, settings.enemy4p);
  h.continues = byte(settings.continues, 0, 9);
  h.freePlay = run.pcFreePlay || settings.freeplay;
  h.survivalSeed = run.survivalSeed;
  h.survivalCap = byte(run.survivalCap, 1, 64);
  h.survivalCut = run.survivalCut;
  h.survivalSmgWave = byte(run.survivalSmgWave, 0, 255);
  h.survivalWeaponsWave = byte(run.survivalWeaponsWave, 0, 255);
  // Bit 0 is the test buyer and bit 1 the cycle check, so both together are 3; applyHostSettings()
  // reads the same bits.
  h.survivalFlags = static_cast<std::uint8_t>((run.survivalBuyer ? 1 : 0) | (run.survivalCycle ? 2 : 0));
  return h;
}

void applyHostSettings(const net::Settings& host, game::LaunchConfig& settings, RunOptions& run,
                       SavedChoices& saved, const std::vector<std::string>& arenas) {
  // Saved only once: when the host's settings are applied again, the run already holds the host's
  // values, and saving those would lose the player's own.
  if (!saved.saved) save(run, saved);
  // The host's game alone: nothing of a local game's start is left in it.
  run.start.forgetGame();
  // The host's arena number is 1-based with 0 for none. With three arenas, 0 gives -1, 2 gives
  // index 1, and 4, unknown here, gives -1 as well.
  run.start.survivalArena = static_cast<std::size_t>(host.survivalArena) > arenas.size() ? -1 : host.survivalArena - 1;
  run.survivalSeed = host.survivalSeed;
  run.survivalCap = host.survivalCap;
  run.survivalCut = host.survivalCut;
  run.survivalSmgWave = host.survivalSmgWave;
  run.survivalWeaponsWave = host.survivalWeaponsWave;
  run.survivalBuyer = (host.survivalFlags & 1) != 0;
  run.survivalCycle = (host.survivalFlags & 2) != 0;
  run.start.pcMode = host.pcMode;
  // Outside PC Mode this computer keeps its own continues and free play settings.
  if (host.pcMode) {
    std::copy(std::begin(host.pcChars), std::end(host.pcChars), run.start.pcChars.begin());
    settings.continues = host.continues;
    settings.freeplay = host.freePlay;
  }
  run.start.bossMode = host.bossMode;
  run.chapter = host.chapter;
  run.event = host.event;
  settings.players = host.players;
  settings.difficulty = host.difficulty;
  settings.lives = host.lives;
  // The mix flag is tested first, since the byte is a plain model number only without it: 0xC5
  // gives models 2, mix 5, extras off.
  if (host.models & kMixedModels) {
    settings.models = 2;
    settings.mixedmodels = host.models & 0x3F;
    settings.mixextras = (host.models & kMixNoExtras) == 0;
  } else {
    settings.models = host.models;
  }
  settings.blood = host.blood;
  settings.sound = host.sound;
  settings.cuts = host.cuts;
  // Written as a firm 1 or 0, so a local negative setting cannot pick another speed than the
  // host's.
  settings.gamespeed = host.speed60 ? 1 : 0;
  settings.whizzomode = host.whizzoMode;
  settings.autoreload = host.autoReload;
  settings.gametext = host.gameText ? 1 : 0;
  settings.boss4p = host.boss4p;
  settings.enemy4p = host.enemy4p;
  run.bossStep = run.enemyStep = -1.0;  // the host's percentages count
  run.livesKept = host.livesKept;
  run.defaultRoute = host.defaultRoute;
  run.continueChapters = host.continueChapters;
  run.chapterStart = host.chapterStart;
  // The host's entries replace the route map, and with it the items of
  // this computer's own that were refused.
  run.route.clear();
  run.routeRefused.clear();
  // If a key comes twice, the later entry wins.
  for (const net::Route& r : host.routes) run.route[r.key] = r.choice;
}

std::vector<std::string> hostGameLines(const net::Settings& host) {
  // The flag is tested before the value, as a mixed byte is not a plain model number.
  const char* models = host.models & kMixedModels ? "Mixed" : host.models == 1 ? "PC" : "arcade";
  std::vector<std::string> lines = {format(
      "[net] the host's game: chapter %d event %d, %d player(s), %s models, difficulty %d, Whizzo "
      "Mode %s, game speed %s, 4P boss +%d %% / enemy +%d %%",
      host.chapter + 1, host.event, host.players, models, host.difficulty,
      kWhizzoKeys[std::min<int>(host.whizzoMode, 3)], host.speed60 ? "60 Hz" : "arcade",
      host.boss4p, host.enemy4p)};
  // Added only for a boss game; a mode that bossModeName() does not know leaves the name blank.
  if (host.bossMode) lines.push_back(format("[net] Boss Mode: %s", bossModeName(host.bossMode)));
  return lines;
}

std::vector<std::string> onlineModeLines(const net::Settings& host, const std::vector<std::string>& arenas) {
  std::vector<std::string> lines;
  // Uses the same limits as applyHostSettings(), so an arena that is dropped there is not
  // announced here.
  if (host.survivalArena >= 1 && static_cast<std::size_t>(host.survivalArena) <= arenas.size())
    lines.push_back(format("[net] Survival Mode: %s, seed 0x%X, cap %d%s",
                           arenas[host.survivalArena - 1].c_str(), host.survivalSeed,
                           host.survivalCap, host.survivalCut ? "" : ", no cut creatures"));
  // Stands apart from the survival line: a game that is neither gives an empty list.
  if (host.pcMode)
    lines.push_back(format("[net] PC Mode: characters %d, %d, %d, %d, continues %d%s",
                           host.pcChars[0], host.pcChars[1], host.pcChars[2], host.pcChars[3],
                           host.continues, host.freePlay ? ", free play" : ""));
  return lines;
}

}  // namespace vesk
