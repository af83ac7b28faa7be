/*
 * Answers questions about a parsed command line and carries its setting overrides into the launch
 * configuration. The checks on RunOptions only read it, while applyOverrides changes the
 * configuration, leaving alone whatever was not given. The developer switches are read from the
 * environment once and shared by all callers.
 */
#include "src/start/run_options.h"

#include "src/start/dev_switches.h"

#include <SDL3/SDL.h>

#include <algorithm>
#include <cstdlib>

namespace vesk {
namespace {

// Switches of the environment that scripted tests and captures set; any of
// them, whatever its value, makes the run unattended.
constexpr const char* kUnattendedSwitches[] = {
    "VESK_ONLINE_TEST",   "VESK_FS_LOG",         "VESK_MENU_SHOT", "VESK_GALLERY_SHOT",
    "VESK_JUKEBOX_SHOT",  "VESK_MENU_PERF_TOUR", "VESK_MENU_PERF", "VESK_SCENE_TEST",
    "VESK_STARTUP_TIME",  "VESK_MENU_TYPE",      "VESK_RES_LOG",   "VESK_NET_KEYAIM_TEST",
    "VESK_NET_EDGE_TEST", "VESK_MENU_SEQ",       "VESK_KEYS",
};

bool unattended(const RunOptions& run) {
  // The test is for -1 and not for a positive number, so a frame count of 0 also makes the run
  // unattended.
  if (run.frames != -1 || !run.inputTest.empty() || !run.frontendShot.empty() ||
      !run.checkpoints.empty() || !run.exportLang.empty() || !run.langCheck.empty())
    return true;
  if (run.checkFiles || run.steam != 0 || run.createShortcut || run.autoStart || run.render ||
      !run.shotAt.empty())
    return true;
  return std::any_of(std::begin(kUnattendedSwitches), std::end(kUnattendedSwitches),
                     [](const char* name) { return devSwitchOn(name); });
}

}  // namespace

bool interactive(const RunOptions& run) { return !unattended(run) && run.langShots.empty(); }

bool keepsLog(const RunOptions& run) {
  return run.frames == -1 && !run.checkFiles && run.frontendShot.empty() && run.steam == 0 &&
         !run.createShortcut;
}

// Text without a number reads as 0 in atoi and so gives 60 as well; only a null value gives 0.
int menuTourFrames(const char* value) {
  if (!value) return 0;
  const int n = std::atoi(value);
  return n <= 60 ? 60 : n;
}

const StartSwitches& startSwitches() {
  // The static is filled on the first call, so a switch changed after that has no effect.
  static const StartSwitches switches = [] {
    StartSwitches s;
    s.menuPerfTour = menuTourFrames(devSwitch("VESK_MENU_PERF_TOUR"));
    s.qwelSkip = devSwitch("VESK_QWEL_SKIP") != nullptr;
    if (const char* quit = devSwitch("VESK_NET_QUIT_AT"))
      s.netQuitAt = std::strtoull(quit, nullptr, 10);
    s.bugs4Before = devSwitch("VESK_BUGS4_BEFORE") != nullptr;
    return s;
  }();
  return switches;
}

void applyOverrides(const SettingOverrides& o, game::LaunchConfig& c) {
#define VESK_OVERRIDE(type, member) \
  if (o.member) c.member = *o.member;
  // Expands to one guarded assignment for each row of the list, so a new row needs a member of
  // that name in LaunchConfig but no edit here. Nested and per-seat settings follow by hand.
  VESK_SETTING_OVERRIDES(VESK_OVERRIDE)
#undef VESK_OVERRIDE
  if (o.crtPreset) c.crt.preset = *o.crtPreset;
  if (o.crtCrispSights) c.crt.crispSights = *o.crtCrispSights;
  for (game::SeatSight& s : c.sights) {
    if (o.sightStyle) s.style = *o.sightStyle;
    if (o.sightCustom) s.custom = *o.sightCustom;
    if (o.sightSize) s.size = *o.sightSize;
    if (o.sightThickness) s.thickness = *o.sightThickness;
  }
  for (int p = 0; p < 2; ++p) {
    if (o.padStyle[p]) c.pads[p].style = *o.padStyle[p];
  }
  // Starts at 1 because index 0 is the first seat, which takes no bot override.
  for (int seat = 1; seat < 4; ++seat) {
    if (o.bots[seat]) c.bots[seat] = *o.bots[seat];
  }
  // Start and most lives, after --lives: the most is at least the start.
  if (o.startLives >= 1 || o.maxLives >= 1) {
    const game::LivesPair now = game::livesOf(c.lives);
    const int start = o.startLives >= 1 ? o.startLives : now.start;
    const int most = o.maxLives >= 1 ? o.maxLives : now.most;
    // With startLives 5, no maxLives and a current most of 3, the larger value wins and livesCode
    // gets 5 and 5.
    c.lives = game::livesCode(start, std::max(o.startLives, most));
  }
}

}  // namespace vesk
