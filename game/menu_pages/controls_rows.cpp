// The Controls page: what each player aims with, the key and button
// bindings, the button pictures of the menus and hints, the menu hand's
// touchpad and gyro control, mouse speeds, the controller, Wii Remote and
// light-gun pages, and the light-gun aids (shot flash, white border,
// calibration).
#include <algorithm>
#include <array>
#include <functional>
#include <span>
#include <string>
#include <vector>

#include "game/input/light_gun_settings.h"
#include "game/input/pad_style.h"
#include "game/input/prompt_icons.h"
#include "game/menu_pages/menu_pages.h"
#include "game/settings/launch_config.h"

namespace vesk::game {

namespace {

using Names = std::span<const char* const>;

// The position is the stored buttonstyle and also the pack number that packFor and packHasIcons
// take: 0 Plume, 1 Tolva, 2 Simple. Reordering the names would change what saved settings mean.
constexpr std::array<const char*, 3> kS = {"Plume", "Tolva", "Simple"};
constexpr std::array<const char*, 3> kG = {"Off", "While Holding ZL / L2 / LT", "Always"};
constexpr std::array<const char*, 3> kGunTypes = {"IR / Mouse Mode", "Sinden", "CRT Gun"};
// Auto must stay first here and in kBorder, since autoAidRow takes the value 0 for Auto.
constexpr std::array<const char*, 3> kFlash = {"Auto", "Off", "On"};
constexpr std::array<const char*, 5> kBorder = {"Auto", "Off", "Thin", "Medium", "Thick"};
// In the order of p2input's values 0 to 3, so the value can index the names and 3 marks the light
// gun.
constexpr std::array<const char*, 4> kP2Devices = {"Mouse 2", "Keyboard", "Gamepad", "Light Gun"};
constexpr std::array<const char*, 2> kOffOn = {"Off", "On"};

// Keeps a stored value usable as an index without changing the setting: of 3 choices, -1 gives 0
// and 7 gives 2. The count must be at least 1.
int clampTo(int v, int count) { return std::clamp(v, 0, count - 1); }

// The next (step 1) or previous (step count - 1) of `count` values; a value
// below 0 comes out in range too.
int wrap(int v, int step, int count) {
  // The remainder keeps the sign of its left side, so a negative value needs the correction:
  // wrap(-2, 1, 3) has -1 left over and gives 2. Going back is a step of count - 1: wrap(0, 2, 3)
  // also gives 2.
  const int r = (v + step) % count;
  return r < 0 ? r + count : r;
}

std::vector<std::string> listOf(Names names) { return {names.begin(), names.end()}; }

// For rows marked experimental whatever their setting is; the player rows use their own test where
// only one choice is.
std::function<bool()> always() {
  return [] { return true; };
}

// A row over a setting with one name a value: it shows the name of the
// setting kept to the list, steps round the list both ways and picks by
// position.
Frontend::Extra& cycleRow(Rows& rows, const MenuHooks& hooks, const char* label, int& v,
                          Names names, const char* help) {
  // The lambdas keep the span, which points at the names without owning them, and a reference to
  // v. Both the names array and the setting must therefore outlive the row.
  const int count = static_cast<int>(names.size());
  Frontend::Extra& r = addRow(
      rows, label, [&v, names, count] { return std::string(names[clampTo(v, count)]); },
      [&v, count, hooks] {
        // A value past the list is shown as the last name but steps by its own number: 5 of 3
        // choices goes to 6 % 3, which is 0.
        v = wrap(v, 1, count);
        applyEdit(hooks);
      },
      help);
  r.previous = [&v, count, hooks] {
    v = wrap(v, count - 1, count);
    applyEdit(hooks);
  };
  indexed(
      rows, listOf(names), [&v, count] { return clampTo(v, count); },
      [&v, hooks](int i) {
        // The position is stored as the value itself, so this row suits only settings numbered
        // from 0 without gaps. Player 1's input has a gap and builds its own row.
        v = i;
        applyEdit(hooks);
      });
  return rows.back();
}

// A switch: "On" for any value but 0; a step stores 1 for 0, else 0.
void toggleRow(Rows& rows, const MenuHooks& hooks, const char* label, int& v, const char* help) {
  addRow(
      rows, label, [&v] { return std::string(v ? "On" : "Off"); },
      [&v, hooks] {
        // Any other nonzero value also reads "On" and goes to 0, so after one step only 0 and 1
        // are left.
        v = v ? 0 : 1;
        applyEdit(hooks);
      },
      help)
      .items = listOf(kOffOn);
}

// A row that opens another page through a hook; inert when the hook is empty.
template <class Hook, class... Args>
Frontend::Extra& pageRow(Rows& rows, std::string label, const char* word, const Hook& hook,
                         const char* help, Args... args) {
  // The hook and its arguments are copied into the row, so the row doesn't depend on the caller's
  // hooks object. The text is made once, when the row is built.
  return addRow(
      rows, std::move(label), [text = page(word)] { return text; },
      [hook, args...] {
        if (hook) hook(args...);
      },
      help);
}

// The style whose buttons the menus show: the one Button Icons names, else
// the controller in use (0 when none is known, -1 the keyboard).
int promptStyleOf(const LaunchConfig& config, const std::function<int()>& inUse) {
  const int s = promptChoiceStyle(config.padprompts);
  // 0 means the setting names no style, and only then does the controller in use decide. The
  // keyboard's -1 is a real choice and is returned as it is.
  if (s != 0) return s;
  return inUse ? inUse() : 0;
}

int chosenPack(const LaunchConfig& config) { return clampTo(config.buttonstyle, 3); }

// The pack whose pictures are shown: the chosen one, or the one that stands
// in for it when it has none for the style.
int packInUse(const LaunchConfig& config, const std::function<int()>& inUse) {
  const int s = promptStyleOf(config, inUse);
  return s > 0 ? packFor(chosenPack(config), s) : chosenPack(config);
}

void playerRows(Rows& rows, LaunchConfig& config, const MenuHooks& hooks) {
  {
    // The stored values are 0 mouse, 2 gamepad and 3 light gun. A 1 is not offered here: it shows
    // as Mouse and steps to 0.
    int& v = config.p1input;
    Frontend::Extra& r = addRow(
        rows, "Player 1 Input",
        [&v] {
          return std::string(v == 2 ? "Gamepad" : v == 3 ? "Light Gun" : "Mouse");
        },
        [&v, hooks] {
          v = v == 0 ? 2 : v == 2 ? 3 : 0;
          applyEdit(hooks);
        },
        "Player 1 aims with the mouse, a gamepad or a light gun (Experimental)");
    r.items = {"Mouse", "Gamepad", "Light Gun"};
    // Evaluated on demand, so the mark comes and goes with the light gun choice.
    r.experimental = [&v] { return v == 3; };
  }
  {
    int& v = config.p2input;
    Frontend::Extra& r = addRow(
        rows, "Player 2 Input", [&v] { return std::string(kP2Devices[clampTo(v, 4)]); },
        [&v, hooks] {
          v = wrap(v, 1, 4);
          applyEdit(hooks);
        },
        "Player 2: a second mouse, the keyboard, a gamepad or a light gun (the keys always work)");
    r.items = listOf(kP2Devices);
    r.experimental = [&v] { return v == 3; };
  }
  static const char* const kHelp[2] = {
      "Player 3 (4 players mode): a gamepad, a light gun, a mouse or the keyboard (W A S D aim, F "
      "fire, R reload, 3 start; Keys & Buttons)",
      "Player 4 (4 players mode): a gamepad, a light gun, a mouse or the keyboard (I J K L aim, H "
      "fire, Y reload, 4 start; Keys & Buttons)"};
  for (int seat = 2; seat < 4; ++seat) {
    // The lambdas below capture v by reference, which binds them to the config field and not to
    // this loop's local name, so they stay valid after the pass ends.
    int& v = seat == 2 ? config.p3input : config.p4input;
    const std::vector<std::string> names = {std::string("Mouse ").append(std::to_string(seat + 1)),
                                            "Keyboard", "Gamepad", "Light Gun"};
    Frontend::Extra& r = addRow(
        rows, std::string("Player ").append(std::to_string(seat + 1)).append(" Input (4P)"),
        [&v, names] { return names[v < 0 ? 0 : std::min(v, 3)]; },
        [&v, hooks] {
          // Steps 0, 1, 2, 3 and back to 0. A value outside the list falls into the last case and
          // becomes 2, the gamepad.
          v = v == 0 ? 1 : v == 2 ? 3 : v == 3 ? 0 : 2;
          applyEdit(hooks);
        },
        kHelp[seat - 2]);
    r.items = names;
    r.experimental = always();
  }
}

void buttonRows(Rows& rows, LaunchConfig& config, const MenuHooks& hooks) {
  cycleRow(rows, hooks, "Button Icons", config.padprompts, kButtonIconNames,
           "The buttons the menus and hints show. Auto: your controller's own (the keys after you "
           "type)");

  const std::function<int()> inUse = hooks.promptStyle;
  // The style and pack are read here once, for the help text only. The row's value, steps and list
  // work them out again at each use, so the help can lag behind them until the rows are rebuilt.
  const int s = promptStyleOf(config, inUse);
  const int p = chosenPack(config);
  std::string help =
      "The button pictures: Plume's or Tolva's prompts (free CC0 packs), or Simple drawn keys";
  // Names the pack the player chose and what is shown in its place. With Plume chosen and a style
  // it lacks, packFor giving 1 means Tolva stands in, anything else the simple keys.
  if (s > 0 && !packHasIcons(p, s))
    help = std::string("No ")
               .append(kS[p])
               .append(" icons for ")
               .append(padStyleName(s))
               .append(": ")
               .append(packFor(p, s) == 1 ? "Tolva's are shown" : "simple drawn buttons are shown");
  // From the pack in use to the next one (d = 1) or the previous (d = -1)
  // that has pictures for the style.
  auto step = [&config, inUse, hooks](int d) {
    const int style = promptStyleOf(config, inUse);
    // Starts from the pack on screen, not the stored one. If Tolva is standing in for Plume, a
    // step from the stored 0 could land on Tolva again and seem to do nothing.
    int c = packInUse(config, inUse);
    // The + 3 keeps a backward step from 0 positive: (0 - 1 + 3) % 3 is 2.
    c = (c + d + 3) % 3;
    // At most two more moves after the first, so the search ends back at its start if no other
    // pack has the style. From Plume with a style Tolva lacks, it goes 0, 1, 2. Without a style
    // above 0 the first move stands.
    for (int tries = 1; style > 0 && tries < 3 && !packHasIcons(c, style); ++tries)
      c = (c + d + 3) % 3;
    config.buttonstyle = c;
    applyEdit(hooks);
  };
  Frontend::Extra& r = addRow(
      rows, "Button Style", [&config, inUse] { return std::string(kS[packInUse(config, inUse)]); },
      [step] { step(1); }, help);
  r.previous = [step] { step(-1); };
  // One test for both the greyed-out items and the pick below, so the two can't disagree.
  auto lacks = [&config, inUse](int i) {
    const int style = promptStyleOf(config, inUse);
    return style > 0 && !packHasIcons(i, style);
  };
  r.itemDisabled = lacks;
  indexed(
      rows, listOf(kS), [&config, inUse] { return packInUse(config, inUse); },
      [&config, lacks, hooks](int i) {
        // The pick is refused here too, whatever the list does with a disabled item; nothing is
        // stored or applied.
        if (lacks(i)) return;
        config.buttonstyle = i;
        applyEdit(hooks);
      });

  toggleRow(
      rows, hooks, "Icon Outline", config.iconoutline,
      "Plume's button icons with a thin light rim, brighter on the dark red menus. Off: as Plume "
      "drew them");
  rows.back().note = [&config, inUse] {
    return std::string(packInUse(config, inUse) != 0 ? "Only for the Plume button style" : "");
  };
}

// Players 1 and 2's mouse speed, kept in tenths: 5 to 20 for 50 % to 200 %.
void mouseSpeedRow(Rows& rows, const MenuHooks& hooks, int seat, int& v) {
  const std::string n = std::to_string(seat + 1);
  // Out-of-range values are shown at the nearest end: 3 reads 50%, 12 reads 120%, 30 reads 200%.
  auto percent = [&v] { return v < 5 ? 50 : 10 * std::min(v, 20); };
  Frontend::Extra& r = addRow(
      rows, std::string("Mouse Sensitivity: Player ").append(n),
      [percent] { return std::to_string(percent()).append("%"); },
      [&v, hooks] {
        // One tenth up, and from 20 or more back to 5. A value below the range comes in at 5.
        v = v < 5 ? 5 : v < 20 ? v + 1 : 5;
        applyEdit(hooks);
      },
      std::string("How fast player ")
          .append(n)
          .append("'s mouse moves the crosshair. 100%: the desktop cursor's speed"));
  r.previous = [&v, hooks] {
    // One tenth down. From 5, and from any value outside the range, it goes to 20.
    v = v >= 6 && v <= 20 ? v - 1 : 20;
    applyEdit(hooks);
  };
  r.number = percent;
  r.setNumber = [&v, hooks](int x) {
    // Rounds the bar's percent to the nearest ten: 94 gives 9 (90%), 95 gives 10 (100%). Anything
    // under 45, negatives included, becomes the lowest speed.
    v = x < 45 ? 5 : std::min((x + 5) / 10, 20);
    applyEdit(hooks);
  };
  r.numberMax = 200;
  // The list starts at 50%, so the position is the tenths less 5: 5 is 0, 10 is 5, 20 is 15. The
  // pick below adds the 5 again; the two and the 16 names must change together.
  auto position = [&v] { return v < 5 ? 0 : v < 20 ? v - 5 : 15; };
  indexed(rows, namesOf(16, [](int i) { return std::to_string(50 + 10 * i).append("%"); }),
          position, [&v, hooks](int i) {
            v = i + 5;
            applyEdit(hooks);
          });
}

void devicePageRows(Rows& rows, LaunchConfig& config, const MenuHooks& hooks) {
  for (int seat = 0; seat < 4; ++seat) {
    std::string help = std::string("Player ")
                           .append(std::to_string(seat + 1))
                           .append("'s gamepad: style, aiming, triggers, vibration");
    if (seat >= 2) help.append(" (4 players mode)");
    Frontend::Extra& r = pageRow(rows, seatLabel("Controller: Player ", seat), "Settings",
                                 hooks.openPadPage, "", seat);
    // pageRow takes its help as a plain pointer, so it is given an empty one and the text built
    // for this seat is put in afterwards.
    r.help = help;
    if (seat >= 2) r.experimental = always();
  }
  pageRow(rows, "Wii Remotes", "Configure", hooks.openWiimotePage,
          "Connect native Bluetooth Wii Remotes, check IR tracking and calibrate each player's aim")
      .experimental = always();
  pageRow(rows, "Light Guns", "Assign", hooks.openLightGunPage,
          "Give each player their own light gun or mouse: pull its trigger when the player's row "
          "waits")
      .experimental = always();
  // Each of these rows works on its seat's calibration inside config and takes the commit hook
  // directly, not the whole set of hooks.
  for (int seat = 0; seat < 4; ++seat)
    lightGunRow(rows, seatLabel("Light Gun: Player ", seat), config.gunCal[seat].data(),
                hooks.commit);
}

// A light-gun aid whose Auto also says what it comes to for the guns in
// play: " (On)" or " (Off)".
void autoAidRow(Rows& rows, const LaunchConfig& config, const MenuHooks& hooks, const char* label,
                int& v, Names names, bool (*on)(const LaunchConfig&), const char* help) {
  Frontend::Extra& r = cycleRow(rows, hooks, label, v, names, help);
  // Replaces only the text; the steps and the list stay cycleRow's. The list marks its current
  // choice by position, so the added " (On)" doesn't keep Auto from being found.
  r.value = [&config, &v, names, on] {
    std::string text = names[clampTo(v, static_cast<int>(names.size()))];
    // Asked each time the text is read, so "Auto (Off)" turns into "Auto (On)" when a change to
    // the gun settings alters the answer.
    if (v == 0) text.append(on(config) ? " (On)" : " (Off)");
    return text;
  };
  r.experimental = always();
}

void lightGunAidRows(Rows& rows, LaunchConfig& config, const MenuHooks& hooks) {
  cycleRow(
      rows, hooks, "Light Gun Type", config.guntype, kGunTypes,
      "IR / Mouse Mode: Gun4IR, AimTrak, a Wii Remote (no flash needed). Sinden: a white border. "
      "CRT Gun: the arcade's shot flash")
      .experimental = always();

  autoAidRow(rows, config, hooks, "Shot Flash", config.gunflash, kFlash, gunFlashOn,
             "WARNING: flashing may cause seizures. The whole screen white for 4 frames on every "
             "shot, as the arcade did for its CRT guns. Auto: on for a CRT gun");
  // The border's width is taken for a picture 1080 high, but only whether it is zero counts here.
  autoAidRow(
      rows, config, hooks, "Gun Border", config.gunborder, kBorder,
      [](const LaunchConfig& c) { return gunBorderPx(c, 1080) != 0; },
      "A white frame round the screen for a Sinden gun to find the screen by (menus and play). "
      "Auto: on for a Sinden");

  // A one-shot flag of the running program: never stored, so no commit.
  Frontend::Extra& r = addRow(
      rows, "Calibrate Light Guns",
      [&config] { return std::string(config.calibrateNext ? "At Next Start" : "Off"); },
      [&config] { config.calibrateNext = config.calibrateNext ? 0 : 1; },
      "The next game starts with the calibration: shoot the two targets with each gun (also F9 "
      "in the game)");
  // Read from config on demand, so the note goes away once a player's input is set to a light gun.
  // The row can be switched even while the note shows.
  r.note = [&config] {
    return std::string(
        lightGunInPlay(config) ? "" : "No player's input is a light gun (Player 1-4 Input above)");
  };
  r.experimental = always();
}

}  // namespace

// Adds to the given rows without clearing them. The players come first because the calibration
// note sends the reader to the inputs "above". The rows keep references into config, so it must
// outlive them.
void controlsRows(Rows& rows, LaunchConfig& config, const MenuHooks& hooks) {
  playerRows(rows, config, hooks);
  pageRow(
      rows, "Keys & Buttons", "Rebind", hooks.openBindPage,
      "Change any player's keyboard keys and gamepad buttons (fire, reload, start, pause, aim)");
  buttonRows(rows, config, hooks);
  toggleRow(rows, hooks, "Touchpad Cursor", config.touchcursor,
            "In the menus, a DualSense / DualShock 4 touchpad moves the hand like a laptop's; its "
            "click clicks");
  cycleRow(rows, hooks, "Gyro Cursor", config.gyrocursor, kG,
           "In the menus, tilt a pad with a gyro (Switch, Joy-Con, DualSense, DualShock 4, Steam "
           "Deck) to move the hand");
  percentRow(rows, hooks, "Touchpad Cursor Sensitivity", config.touchcursorsens,
             "How fast the touchpad moves the hand in the menus");
  percentRow(rows, hooks, "Gyro Cursor Sensitivity", config.gyrocursorsens,
             "How fast tilting a pad with a gyro moves the hand in the menus");
  // These two settings are kept in tenths, while the cursor speeds before them are whole percents.
  // The row kinds are not interchangeable: percentRow would read a stored 10 as 10%, not 100%.
  mouseSpeedRow(rows, hooks, 0, config.mousesens1);
  mouseSpeedRow(rows, hooks, 1, config.mousesens2);
  devicePageRows(rows, config, hooks);
  lightGunAidRows(rows, config, hooks);
}

}  // namespace vesk::game
