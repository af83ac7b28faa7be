// The Advanced page, below the Gameplay page: the logic's rate, the music
// files' numbering, the teammates' shot flashes, the mode without overlays,
// the four-player scaling of bosses and creatures, and the guards against
// waits on unported parts.
#include <algorithm>
#include <array>
#include <string>

#include "game/menu_pages/menu_pages.h"
#include "game/settings/launch_config.h"

namespace vesk::game {
namespace {

// The extra percent a player past two, for bosses and creatures alike.
constexpr std::array<int, 10> k4pSteps = {0, 10, 15, 20, 25, 30, 40, 50, 75, 100};

std::string fourPlayerText(int percent) {
  return std::string("+").append(std::to_string(percent)).append("% a player");
}

// The step above the value, from 100 (and above) back to 0.
int next4p(int percent) {
  if (percent < 0) return 0;
  const auto above = std::upper_bound(k4pSteps.begin(), k4pSteps.end(), percent);
  return above == k4pSteps.end() ? 0 : *above;
}

void fourPlayerRow(Rows& rows, const char* label, int& percent, const char* help,
                   const MenuHooks& hooks) {
  addRow(
      rows, label, [&percent] { return fourPlayerText(percent); },
      [&percent, hooks] {
        percent = next4p(percent);
        applyEdit(hooks);
      },
      help);
  indexed(
      rows,
      namesOf(static_cast<int>(k4pSteps.size()), [](int i) { return fourPlayerText(k4pSteps[i]); }),
      [&percent] {
        const auto it = std::find(k4pSteps.begin(), k4pSteps.end(), percent);
        return it == k4pSteps.end() ? -1 : static_cast<int>(it - k4pSteps.begin());
      },
      [&percent, hooks](int i) {
        if (i < 0 || i >= static_cast<int>(k4pSteps.size())) return;
        percent = k4pSteps[i];
        applyEdit(hooks);
      });
}

// Full for 0 (the default) and 1, reduced for 2, off for 3 and above.
int flashChoice(int teamflash) { return teamflash <= 1 ? 0 : teamflash == 2 ? 1 : 2; }

}  // namespace

void teamFlashRow(Rows& rows, LaunchConfig& config, std::function<void()> onChange) {
  static constexpr std::array<const char*, 3> kNames = {"Full", "Reduced", "Off"};
  addRow(
      rows, "Teammate Crosshair Flashes",
      [&config] { return std::string(kNames[flashChoice(config.teamflash)]); },
      [&config, onChange] {
        config.teamflash = config.teamflash < 2 ? 2 : config.teamflash == 2 ? 3 : 1;
        onChange();
      },
      "The shot flashes of CPU teammates and of the other PCs' players online: full, reduced or "
      "off. Players on this PC always show in full");
  indexed(
      rows, {kNames.begin(), kNames.end()}, [&config] { return flashChoice(config.teamflash); },
      [&config, onChange](int i) {
        config.teamflash = i + 1;
        onChange();
      });
}

Rows menuAdvancedRows(LaunchConfig& config, const MenuHooks& hooks) {
  Rows rows;
  // Both lists are in the order of the forward step; the front end finds
  // the current choice by its name.
  addRow(
      rows, "Game Speed",
      [&config] {
        return std::string(config.gamespeed < 0    ? "Auto"
                           : config.gamespeed == 1 ? "60 Hz (PC)"
                                                   : "Arcade (57.52 Hz)");
      },
      [&config, hooks] {
        config.gamespeed = config.gamespeed < 0 ? 0 : config.gamespeed == 0 ? 1 : -1;
        applyEdit(hooks);
      },
      "The game logic's rate. Auto: the arcade's 57.52 Hz, PC Mode the PC port's 60 Hz; or always "
      "one of them")
      .items = {"Auto", "Arcade (57.52 Hz)", "60 Hz (PC)"};

  addRow(
      rows, "Music Numbering",
      [&config] {
        return std::string(config.musicnumbering <= 0   ? "Auto"
                           : config.musicnumbering == 1 ? "PC CD"
                                                        : "Vantor");
      },
      [&config, hooks] {
        config.musicnumbering = (config.musicnumbering + 1) % 3;
        applyEdit(hooks);
      },
      "How your music files are numbered: Auto, the PC CD's tracks or the Vantor disc's")
      .items = {"Auto", "PC CD", "Vantor"};

  teamFlashRow(rows, config, [hooks] { applyEdit(hooks); });

  switchRow(rows, "Trailer Mode", config.trailer,
            "On: no HUD, subtitles, crosshairs or cursor in play, only the picture (for "
            "recording). Key in play: F7",
            hooks);

  fourPlayerRow(rows, "4P Boss Hit Points", config.boss4p,
                "The bosses' extra hit points for each player past two (4 players mode)", hooks);
  fourPlayerRow(rows, "4P Enemy Toughness", config.enemy4p,
                "The creatures take this many more shots for each player past two (4 players mode; "
                "0: as with two)",
                hooks);
  rows.back().experimental = [] { return true; };

  switchRow(rows, "Guards (Teaser Cuts)", config.cuts,
            "On (best): the game never waits on a part not ported yet; Off: the original's waits "
            "(it may stop there)",
            hooks);

  resetRow(rows, hooks, 100);
  questRows(rows);
  return rows;
}

}  // namespace vesk::game
