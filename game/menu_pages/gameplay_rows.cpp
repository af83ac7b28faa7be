// The Gameplay page: the blood's colour, lives, retry and reload rules, the
// two cheats, cut-scene, attract and caption options, Whizzo Mode and the
// entries to the typing mode's page and the Advanced page.
#include <algorithm>
#include <array>
#include <cstdio>
#include <string>

#include "game/checks/spanish_release.h"
#include "game/menu_pages/menu_pages.h"
#include "game/settings/launch_config.h"
#include "game/settings/setting_codecs.h"
#include "lang/subtitle_file.h"
#include "port/game.h"

namespace vesk::game {
namespace {

// Builds the rows of the Gameplay page over the live settings. gameplayRows adds them in display
// order, and the helpers before it make the rows that need more than a plain switch: lives, cheats
// and captions. The closures written here hold the config by reference, so a row shows the setting
// as it is when asked, and the config must outlive the rows. A settings edit changes the config
// first and ends with applyEdit; the caption rows and Attract Gore also hand the new value to the
// running program before that. The cheats bypass the config altogether.
constexpr std::array<const char*, 6> kBloodNames = {"Red",    "Green",  "Blue",
                                                    "Purple", "Yellow", "Custom"};
constexpr std::array<const char*, 3> kCut = {"Hide", "Subtle", "Show"};
constexpr int kCustomBlood = 5;

// The lives rows edit one half of the lives code each; the other half
// follows so that the starting lives never exceed the most lives.
void storeLives(LaunchConfig& config, int start, int most) {
  config.lives = livesCode(start, most);
}

// The most lives rise with the start only where they must: from start 3 and most 5, a new start of
// 7 stores 7 and 7, while a new start of 4 leaves the most at 5.
void setStart(LaunchConfig& config, int start) {
  start = std::clamp(start, 1, 9);
  storeLives(config, start, std::max(livesMostOf(config.lives), start));
}

// The start is pulled down where it would exceed the new limit: from start 5 and most 7, a new
// most of 3 stores 3 and 3. Stepping Max Lives forward from 9 goes round to 1 and so takes the
// start to 1 as well; stepping back to 9 does not restore it.
void setMost(LaunchConfig& config, int most) {
  most = std::clamp(most, 1, 9);
  storeLives(config, std::min(livesStartOf(config.lives), most), most);
}

// A lives row: one half of the lives code, its value `of` the code and
// stored through `set`, 1 to 9 round in both directions and by list.
void livesRow(Rows& rows, LaunchConfig& config, const MenuHooks& hooks, const char* label,
              int (*of)(int), void (*set)(LaunchConfig&, int), const char* help) {
  // The remainder is taken before adding 1, which keeps the value in 1 to 9: 4 % 9 + 1 is 5, and 9
  // % 9 + 1 is 1.
  Frontend::Extra& row = addRow(
      rows, label, [&config, of] { return std::to_string(of(config.lives)); },
      [&config, hooks, of, set] {
        set(config, of(config.lives) % 9 + 1);
        applyEdit(hooks);
      },
      help);
  // Adding 7 before the remainder steps one back without going below zero: 5 gives 12 % 9 + 1 = 4,
  // and 1 gives 8 % 9 + 1 = 9.
  row.previous = [&config, hooks, of, set] {
    set(config, (of(config.lives) + 7) % 9 + 1);
    applyEdit(hooks);
  };
  // List positions count from 0 and lives from 1, so position 0 is one life; the two closures
  // convert in opposite directions.
  indexed(
      rows, namesOf(9, [](int i) { return std::to_string(i + 1); }),
      [&config, of] { return of(config.lives) - 1; },
      [&config, hooks, set](int i) {
        set(config, i + 1);
        applyEdit(hooks);
      });
}

// A cheat lives in the process-wide cheat block, never in the settings: it
// is refused online and while the menus are open over a running game.
void cheatRow(Rows& rows, const char* label, int flag, const char* help) {
  Frontend::Extra& cheat = addRow(
      rows, label, [flag] { return std::string(cheats()[flag] ? "On" : "Off"); },
      [flag] {
        // Tested at each press and not when the page is built, so a row made earlier still refuses
        // once either state begins. There is no applyEdit after the change because no setting was
        // touched.
        if (cheats()[kCheatOnline] || cheats()[kCheatInGame]) return;
        cheats()[flag] ^= 1;
      },
      help);
  // A note with text marks the row as disabled and gives the reason. It tests the same two states
  // as the press above, in the same order; keep the two together, or a row could look usable and
  // do nothing.
  cheat.note = [] {
    if (cheats()[kCheatOnline]) return std::string("Cheats are never used online");
    if (cheats()[kCheatInGame])
      return std::string("Change cheats from the main menu, before a game");
    return std::string();
  };
}

// The subtitle system takes a new caption mode or size at once.
void captionsChanged(const LaunchConfig& config, const MenuHooks& hooks) {
  subs::configure(config.subtitles, config.subtitlesize);
  applyEdit(hooks);
}

// The caption size's position among the size steps, -1 for none.
int sizeIndex(int size) {
  const std::vector<int>& steps = subs::sizeSteps();
  const auto it = std::find(steps.begin(), steps.end(), size);
  return it == steps.end() ? -1 : static_cast<int>(it - steps.begin());
}

void captionRows(Rows& rows, LaunchConfig& config, const MenuHooks& hooks) {
  Frontend::Extra& mode = addRow(
      rows, "Subtitles", [&config] { return std::string(subs::modeName(config.subtitles)); },
      [&config, hooks] {
        config.subtitles = (config.subtitles + 1) % 3;
        captionsChanged(config, hooks);
      },
      "The cut-scene captions. Custom: your subtitle file's text, timing, size and place "
      "(docs/subtitles.md)");
  // Adding 2 modulo 3 is one step back without a negative remainder: 0 goes to 2, and 2 to 1.
  mode.previous = [&config, hooks] {
    config.subtitles = (config.subtitles + 2) % 3;
    captionsChanged(config, hooks);
  };
  indexed(
      rows, {"Off", "Original", "Custom"}, [&config] { return config.subtitles; },
      [&config, hooks](int i) {
        config.subtitles = i;
        captionsChanged(config, hooks);
      });

  // A size that is none of the steps goes to the first step forward and to
  // the last one backward.
  const int steps = static_cast<int>(subs::sizeSteps().size());
  Frontend::Extra& size = addRow(
      rows, "Subtitle Size", [&config] { return std::to_string(config.subtitlesize) + "%"; },
      [&config, hooks, steps] {
        const int j = sizeIndex(config.subtitlesize);
        config.subtitlesize = subs::sizeSteps()[j < 0 ? 0 : (j + 1) % steps];
        captionsChanged(config, hooks);
      },
      "The captions' size. 100%: the game's own; another: the captions in a clear font at that "
      "size");
  size.previous = [&config, hooks, steps] {
    const int j = sizeIndex(config.subtitlesize);
    // The test for -1 matters here: without it a size outside the steps would give (-1 - 1 +
    // steps) % steps, the last step but one. From the first step, j = 0 goes round to steps - 1.
    config.subtitlesize = subs::sizeSteps()[j < 0 ? steps - 1 : (j - 1 + steps) % steps];
    captionsChanged(config, hooks);
  };
  // Read live, so the size row becomes usable as soon as the Subtitles row leaves Off.
  size.note = [&config] {
    return config.subtitles == 0 ? std::string("Subtitles are Off") : std::string();
  };
  indexed(
      rows, namesOf(steps, [](int i) { return std::to_string(subs::sizeSteps()[i]) + "%"; }),
      [&config] { return sizeIndex(config.subtitlesize); },
      [&config, hooks, steps](int i) {
        // Brings a position outside the list back into it, negative ones too: with 5 steps, 5
        // becomes 0 and -1 becomes (5 - 1) % 5 = 4.
        config.subtitlesize = subs::sizeSteps()[(steps + i % steps) % steps];
        captionsChanged(config, hooks);
      });
}

}  // namespace

// The attract code's flag is a copy of the setting, so this must run after each change of
// attractgore; otherwise the copy keeps the old value.
void applyAttractGore(const LaunchConfig& config) { port::gAttractGore = config.attractgore; }

// The labels are also keys: menuInGameRows compares them with its own lists to decide which rows
// take effect at once during a game. Renaming "Auto Reload" here alone, for example, would add the
// "from the next game" text to its help.
void gameplayRows(Rows& rows, LaunchConfig& config, const MenuHooks& hooks) {
  // The shown name is clamped so that a stored value outside 0 to 5 cannot read past the names. A
  // press goes round from Custom (5) to Red (0).
  Frontend::Extra& blood = addRow(
      rows, "Blood Color",
      [&config] { return std::string(kBloodNames[std::clamp(config.blood, 0, 5)]); },
      [&config, hooks] {
        config.blood = (config.blood + 1) % 6;
        applyEdit(hooks);
      },
      "The blood's color; Custom (Experimental): your own color, the bars below");
  blood.items = {kBloodNames.begin(), kBloodNames.end()};
  blood.experimental = [&config] { return config.blood == kCustomBlood; };
  previewed(rows, hooks, "blood");

  // Decided once, when the rows are built; a change of models or PC copy shows only after the page
  // is built again.
  if (config.models == 1 && isSpanishRelease(config.pc)) {
    constexpr const char* kSpanishBlood =
        "Your PC game is the Spanish CD: it has red and green blood only (Blue / Purple / Yellow "
        "show red); add your US / EU PC copy for every color.";
    // A text line with no value and no action, its note repeating the text. The closure needs no
    // capture because the pointer is a compile-time constant to a string literal.
    addRow(rows, kSpanishBlood, nullptr, nullptr, kSpanishBlood).note = [] {
      return std::string(kSpanishBlood);
    };
  }

  // The three bars edit one packed number, bloodrgb, with red from bit 16, green from bit 8 and
  // blue from bit 0: 0x80FF10 is red 0x80, green 0xFF, blue 0x10.
  colorBarRow(rows, config, hooks, "Custom Red", 16);
  colorBarRow(rows, config, hooks, "Custom Green", 8);
  colorBarRow(rows, config, hooks, "Custom Blue", 0);

  Frontend::Extra& custom = addRow(
      rows, "Custom Color",
      [&config] {
        // Exactly enough for "#", six digits and the closing null. The mask keeps it so: a
        // negative bloodrgb would otherwise print eight digits and be cut short.
        char text[8];
        std::snprintf(text, sizeof text, "#%06X",
                      static_cast<unsigned>(config.bloodrgb) & 0xFFFFFFu);
        return std::string(text);
      },
      [&config, hooks] {
        config.blood = kCustomBlood;
        applyEdit(hooks);
      },
      "Your blood color (Experimental), from the bars above; the arcade models' own textures keep "
      "theirs for now");
  custom.note = [&config] {
    return config.blood == kCustomBlood ? std::string()
                                        : std::string("Choose Blood Color: Custom first");
  };
  custom.colour = [&config] { return static_cast<std::uint32_t>(config.bloodrgb) & 0xFFFFFFu; };

  addRow(rows, "Arcade textures keep their color for now", nullptr, nullptr,
         "The custom blood color does not change the arcade models' own textures yet");

  // Both rows read the same lives code when shown, so an edit of one that moves the other appears
  // there without building the page again.
  livesRow(rows, config, hooks, "Starting Lives", livesStartOf, setStart,
           "The lives each player starts with (and gets again with a continue): every player, 3P / "
           "4P too");
  livesRow(rows, config, hooks, "Max Lives", livesMostOf, setMost,
           "The most lives a player can have: life-ups and a chapter's bonus stop there (the "
           "arcade's default: 5)");

  switchRow(rows, "Chapter Retry", config.chapterretry,
            "Pause and game over: Retry Chapter starts the chapter again, scores and lives as it "
            "began. Offline arcade games",
            hooks);
  // rows.back() is the row just added, so this must stay directly after its switchRow.
  rows.back().items = {"Off", "On"};
  switchRow(rows, "Auto Reload", config.autoreload,
            "An empty gun reloads by itself (not in the originals): every player, 3P / 4P too; "
            "online the host's",
            hooks);
  switchRow(
      rows, "Edge Reload", config.edgereload,
      "As Dunmarrow 2: moving the mouse crosshair onto the screen's edge reloads, no shot needed",
      hooks);
  // The Quest layout shows the VR rows on the Controls page instead.
  if (!menuQuest) vrRows(rows, config, hooks);
  switchRow(rows, "Free Play", config.freeplay,
            "On: PC Mode's continues never run out (as the 1998 PC's Cheat screen). Arcade games "
            "are always free play",
            hooks);

  cheatRow(rows, "Invincibility", kCheatInvincible,
           "Cheat: no hit takes a life. Off at every start, never online, no high scores while on");
  cheatRow(rows, "Infinite Ammo", kCheatInfiniteAmmo,
           "Cheat: the gun never runs out, every weapon. Off at every start, never online, no high "
           "scores while on");

  switchRow(rows, "Hold to Skip Cut-scenes", config.holdskip,
            "Hold the trigger 2 s to skip a cut-scene the arcade cannot skip (black bars up): a "
            "red ring fills. Offline",
            hooks);

  addRow(
      rows, "Cut-scene Crosshairs",
      [&config] { return std::string(kCut[std::clamp(config.cutcross, 0, 2)]); },
      [&config, hooks] {
        // The remainder of a negative number can be negative in C++, so max brings a bad stored
        // value back to Hide: -5 gives -4 % 3 = -1, then 0. Normal values go 0, 1, 2, 0.
        config.cutcross = std::max((config.cutcross + 1) % 3, 0);
        applyEdit(hooks);
      },
      "The crosshairs while a cut-scene plays. Hide: none. Subtle: small and faint. Show: as in "
      "play");
  indexed(
      rows, {kCut.begin(), kCut.end()}, [&config] { return std::clamp(config.cutcross, 0, 2); },
      [&config, hooks](int i) {
        config.cutcross = std::clamp(i, 0, 2);
        applyEdit(hooks);
      });

  addRow(
      rows, "Attract Gore", [&config] { return std::string(config.attractgore ? "On" : "Off"); },
      [&config, hooks] {
        config.attractgore ^= 1;
        applyAttractGore(config);
        applyEdit(hooks);
      },
      "The attract demo's shots blow off heads and limbs, as in the 1998 PC version. Off: as the "
      "arcade (Revision A)");

  switchRow(rows, "Score Display", config.scoredisplay,
            "The arcade's hidden SCORE line at the top (or at the title: left gun 3 times, right "
            "gun twice). Offline",
            hooks);

  switchRow(rows, "Boss Names", config.bossnames,
            "Codenames Only: the boss cards show only the codename (TYPE 27), not the name, as the "
            "Spanish PC release",
            hooks);
  // Replaces the row's value text, since this switch chooses between two forms and not On and Off.
  // The items below must keep the same order: 0 is Full, 1 is Codenames Only.
  rows.back().value = [&config] {
    return std::string(config.bossnames ? "Codenames Only" : "Full");
  };
  rows.back().items = {"Full", "Codenames Only"};

  captionRows(rows, config, hooks);

  switchRow(rows, "Character Select", config.charselect,
            "Before an Arcade or Chapter Select game each player picks a character (looks only: "
            "the arcade's rules)",
            hooks);

  addRow(
      rows, "Whizzo Mode", [&config] { return std::string(whizzoName(config.whizzomode)); },
      [&config, hooks] {
        config.whizzomode = (config.whizzomode + 1) % 4;
        applyEdit(hooks);
      },
      "Faster play, cut-scenes at the normal speed, its own high scores (also on the main menu)")
      .items = namesOf(4, [](int level) { return std::string(whizzoName(level)); });

  switchRow(
      rows, "Title / Attract", config.title,
      "The arcade's title screen and attract before Chapter 1 and after 30 s idle in the menu",
      hooks);
  switchRow(rows, "FBI Screen", config.fbi, "The attract's WINNERS DON'T USE DRUGS screen", hooks);
  // Follows the Title / Attract row live: switching that off disables this row with the reason,
  // and its own setting is kept.
  rows.back().note = [&config] {
    return config.title == 1 ? std::string()
                             : std::string("Part of the attract: Title / Attract is off");
  };
  switchRow(rows, "PC Start-up Screens", config.pcsplash,
            "The 1998 PC's ZEMA screen and zombie title art when the game starts (a key or click "
            "skips them)",
            hooks);

  // Without the hook this row is left out, whereas the Advanced row below is always added and
  // tests its hook when pressed.
  if (hooks.openTypingPage)
    addRow(
        rows, "Keyfright 0", [] { return page("Open"); }, [hooks] { hooks.openTypingPage(); },
        "Keyfright 0: the live WPM / accuracy line and your typing statistics");
  addRow(
      rows, "Advanced", [] { return page("Open"); },
      [hooks] {
        if (hooks.openAdvancedPage) hooks.openAdvancedPage();
      },
      "Rarely changed settings: Game Speed, Music Numbering, Teammate Flashes, 4P Boss Hit Points, "
      "Guards");
}

}  // namespace vesk::game
