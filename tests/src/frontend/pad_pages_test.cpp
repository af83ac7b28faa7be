// A player's controller page and the aim test in the session: the fields of
// the style the page edits (the player's own, or with Auto the connected
// pad's), a change of style building the page anew, the sliders' rounding,
// the feel presets' order, the way back, and the aim test's readings with
// and without a pad, rebuilt at most every 150 ms of the loop's clock.
#include <SDL3/SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "game/input/virtual_pad.h"
#include "tests/src/pad_menus_fixture.h"

namespace vesk {
namespace {

using game::Frontend;
using test::kMs;

// These index PadSettings::kinds. The style setting is one higher, because its 0 is Auto: style 1
// edits kinds[0] and style 3 edits kinds[2].
constexpr int kClassic = 0, kMotion = 1, kMix = 2;  // the styles' blocks

// `text` is a number with `decimals` places after its point, then `unit`.
bool reading(const std::string& text, int decimals, const std::string& unit) {
  // The text must be longer than the unit, so at least one character is left for the number.
  if (text.size() <= unit.size() || !text.ends_with(unit)) return false;
  const std::string number = text.substr(0, text.size() - unit.size());
  char* end = nullptr;
  std::strtod(number.c_str(), &end);
  const std::size_t point = number.find('.');
  // With one decimal, "0.0" has size 3 and its point at 3 - 1 - 1 = 1. With no decimals there must
  // be no point at all.
  const bool places = decimals == 0 ? point == std::string::npos
                                    : point == number.size() - static_cast<std::size_t>(decimals) - 1;
  // strtod stops at the first character that is not part of a number, so it has to have reached
  // the very end.
  return end == number.c_str() + number.size() && places;
}

struct PadPages : test::PadMenusFixture {
  // Players count from 0 here and from 1 in the titles. The count of rebuilds is cleared last, so
  // a test sees only those that follow the opening.
  void open(int player) {
    build();
    ASSERT_TRUE(wiring.hooks.openPadPage);
    wiring.hooks.openPadPage(player);
    rebuilds = 0;
  }
  // Refers to the live settings being edited: writing through it changes a field without the
  // saving that a row's press does.
  game::PadSettings& pads(int player) { return edited().pads[static_cast<std::size_t>(player)]; }
};

TEST_F(PadPages, AutoWithoutAPadEditsTheMotionAndStickStyle) {
  edited().p1input = 0;
  pads(0).style = 0;
  open(0);
  EXPECT_EQ(f().rowsTitle, "Controller: Player 1");
  EXPECT_EQ(f().rowsCategory, -1);
  EXPECT_EQ(labels(),
            (std::vector<std::string>{
                "Pad", "Style", "Fine Stick Sensitivity", "Gyro Sensitivity",
                "Trackpad Sensitivity", "Vertical", "Invert", "Sticks", "Stick Dead Zone",
                "Stick Curve", "Gyro Smoothing", "Gyro Tightening", "Gyro Acceleration",
                "Gyro Space", "Shake to Reload", "Shoot Button", "Touchpad", "Touchpad Click",
                "Trigger Point", "Adaptive Trigger", "Vibration: Hit", "Vibration: Enemy Hit",
                "Vibration: Reload", "Feel Preset", "Aim Test", "Light Gun Calibration"}));
  EXPECT_EQ(row("Pad").value(), "Input: not Gamepad");
  EXPECT_EQ(row("Style").value(), "Auto");
  EXPECT_EQ(row("Gyro Sensitivity").help,
            "How far the crosshair moves as you turn the pad, on its own (100%: the default)");

  // A copy, not a reference, so that it keeps the values from before the press.
  const game::PadSettings before = pads(0);
  row("Gyro Sensitivity").activate();
  EXPECT_EQ(pads(0).kinds[kMix].aimgyro, before.kinds[kMix].aimgyro + 10);
  EXPECT_EQ(pads(0).kinds[kMotion], before.kinds[kMotion]) << "only the style shown";
  EXPECT_EQ(saved().pads[0], pads(0)) << "applied and saved";
  EXPECT_EQ(session.pads.settings[0], pads(0)) << "the pads took it";
  EXPECT_EQ(rebuilds, 0) << "another field keeps the page";

  // The input setting decides which text the Pad row gives: with 0 the gamepad is not in use, with
  // 2 it is but none is there. The page is opened again to show it.
  edited().p1input = 2;
  wiring.hooks.openPadPage(0);
  EXPECT_EQ(row("Pad").value(), "None Connected");
}

TEST_F(PadPages, AChangeOfStyleBuildsThePageForTheNewStyle) {
  pads(1).style = 1;
  open(1);
  EXPECT_EQ(f().rowsTitle, "Controller: Player 2");
  const std::vector<std::string> classic = labels();
  for (const char* label : {"Stick Sensitivity", "Fine Stick Sensitivity", "Trackpad Sensitivity",
                            "Stick Edge Turbo"})
    EXPECT_NE(std::find(classic.begin(), classic.end(), label), classic.end()) << label;
  // rfind from position 0 finds "Gyro" only at the very start, so this is a test for a prefix.
  for (const std::string& label : classic) EXPECT_EQ(label.rfind("Gyro", 0), std::string::npos);

  // The rebuild replaces the rows, so the checks below call row("Style") again each time and hold
  // no reference across it.
  row("Style").activate();
  EXPECT_EQ(pads(1).style, 2);
  EXPECT_EQ(rebuilds, 1);
  EXPECT_EQ(row("Style").value(), "Motion Only");
  EXPECT_EQ(row("Gyro Sensitivity").value(), "100%");
  const std::vector<std::string> motion = labels();
  EXPECT_EQ(std::find(motion.begin(), motion.end(), "Stick Sensitivity"), motion.end());

  ASSERT_TRUE(row("Style").setIndex);
  EXPECT_EQ(row("Style").items.size(), 5u);
  // The list position is the style number itself, from 0 for Auto to 4.
  row("Style").setIndex(4);
  EXPECT_EQ(pads(1).style, 4);
  EXPECT_EQ(rebuilds, 2);
  EXPECT_EQ(row("Style").index(), 4);
  EXPECT_EQ(saved().pads[1].style, 4);
}

TEST_F(PadPages, SlidersStoreTheNearestStepInTheirRangeAndStepBothWays) {
  pads(0).style = 1;
  open(0);
  // This reference may be held through the test, because only a change of style rebuilds the page.
  const Frontend::Extra& stick = row("Stick Sensitivity");
  ASSERT_TRUE(stick.setNumber && stick.number && stick.previous);
  EXPECT_EQ(stick.numberMax, 500);
  EXPECT_EQ(stick.numberStep, 10);
  EXPECT_TRUE(stick.items.empty()) << "a slider, no list";
  struct Drag {
    int to, stored;
  };
  // Steps are 10 apart from 10 to 500. 104 goes down to 100 and the halfway 105 goes up to 110.
  // For 3 the nearest step would be 0, below the range, so 10 is stored; -40 and 777 stop at the
  // two ends.
  for (const Drag d : {Drag{104, 100}, {105, 110}, {3, 10}, {-40, 10}, {777, 500}}) {
    stick.setNumber(d.to);
    EXPECT_EQ(pads(0).kinds[kClassic].aimstick, d.stored) << d.to;
  }
  stick.previous();
  EXPECT_EQ(pads(0).kinds[kClassic].aimstick, 490);
  // Written past the row to put the value at its lowest step, from where the next step back wraps
  // to 500.
  pads(0).kinds[kClassic].aimstick = 10;
  stick.previous();
  EXPECT_EQ(pads(0).kinds[kClassic].aimstick, 500) << "round past the lowest";
  // Far outside the range, as a hand-edited settings file might have it; number() limits what it
  // shows.
  pads(0).kinds[kClassic].aimstick = 9000;
  EXPECT_EQ(stick.number(), 500) << "a stored value shown inside the range";

  const Frontend::Extra& vertical = row("Vertical");
  EXPECT_FALSE(vertical.setNumber);
  EXPECT_EQ(vertical.items.front(), "50%");
  EXPECT_EQ(vertical.items.back(), "150%");
  vertical.setIndex(0);
  // The field counts in tenths: the first item, 50%, is stored as 5.
  EXPECT_EQ(pads(0).kinds[kClassic].vert, 5);
  EXPECT_EQ(vertical.value(), "50%");
  // The trigger setting counts from 1 and the list from 0.
  EXPECT_EQ(row("Trigger Point").index(), pads(0).trigger - 1);
}

TEST_F(PadPages, TheFeelPresetGoesPreciseBalancedFastAndBackToPrecise) {
  pads(0).style = 3;
  open(0);
  const Frontend::Extra& feel = row("Feel Preset");
  // A reference into the live settings, so it follows each preset and can also change a field
  // behind the row's back.
  game::PadStyle& block = pads(0).kinds[kMix];
  EXPECT_EQ(feel.items, (std::vector<std::string>{"Precise", "Balanced", "Fast"}));
  feel.setIndex(2);
  EXPECT_EQ(feel.value(), "Fast");
  EXPECT_EQ(feel.index(), 2);
  // From the last preset the press wraps round to the first.
  feel.activate();
  EXPECT_EQ(feel.value(), "Precise");
  feel.activate();
  EXPECT_EQ(feel.value(), "Balanced");
  // One field off by one matches no preset. The row then has no list position, hence -1, and the
  // next press starts from Precise.
  block.aimfine += 1;
  EXPECT_EQ(feel.value(), "Custom");
  EXPECT_EQ(feel.index(), -1);
  feel.activate();
  EXPECT_EQ(feel.value(), "Precise");
  const game::PadStyle file = saved().pads[0].kinds[kMix];
  EXPECT_EQ(file.aimfine, block.aimfine);
  EXPECT_EQ(file.aimgyro, block.aimgyro);
  EXPECT_EQ(file.curve, block.curve);
}

TEST_F(PadPages, TheLightGunRowResetsThePlayersCalibration) {
  open(2);
  // Set after the page is opened: the row reads the calibration each time it is asked, so it needs
  // no rebuild.
  edited().gunCal[2] = {0.5f, 0.5f, 0.5f, 0.5f};
  const Frontend::Extra& gun = row("Light Gun Calibration");
  EXPECT_EQ(gun.value(), "Reset");
  gun.activate();
  EXPECT_EQ(gun.value(), "Not Calibrated");
  EXPECT_EQ(saved().gunCal[2], edited().gunCal[2]);
  ASSERT_TRUE(f().rowsBack);
  // The way back leads to the category the page belongs to, whose number is shown again in
  // rowsCategory.
  f().rowsBack();
  EXPECT_EQ(f().rowsTitle, "Controls");
  EXPECT_EQ(f().rowsCategory, 2);
}

TEST_F(PadPages, TheAimTestWithoutAPadAndItsWayBack) {
  open(1);
  row("Aim Test").activate();
  EXPECT_EQ(f().rowsTitle, "Aim Test: Player 2");
  struct Shown {
    const char* label;
    const char* value;
  };
  // No pad was started in this test, so the readings that need one show a dash, while the count of
  // reloads still starts at 0.
  for (const Shown s : {Shown{"Gyro", "No Pad"},
                        {"Gyro Width", "-"},
                        {"Stick", "-"},
                        {"Crosshair Speed", "-"},
                        {"Gyro Drift", "-"},
                        {"Shake Reloads", "0"},
                        {"Calibrate Gyro", "-"}})
    EXPECT_EQ(row(s.label).value(), s.value) << s.label;
  EXPECT_EQ(f().rows.size(), 7u);
  // One level up only: back to this player's controller page, not to Controls.
  f().rowsBack();
  EXPECT_EQ(f().rowsTitle, "Controller: Player 2");
}

TEST_F(PadPages, TheAimTestIsShownAfreshAtMostEvery150Ms) {
  open(0);
  // Called twice, a second apart, so that the interval has surely passed and only the page on
  // screen can be holding the rebuild back.
  wiring.aimTestRefresh();
  clock.t += 1000 * kMs;
  wiring.aimTestRefresh();
  EXPECT_EQ(rebuilds, 0) << "the controller page is never rebuilt by it";

  row("Aim Test").activate();
  // Opening the aim test counts as a rebuild of its own and must not enter the tally.
  rebuilds = 0;
  int shown = 0;
  for (int frame = 0; frame < 60; ++frame) {  // one second at 60 a second
    // Nine of these frames make just over 150 ms, so 60 frames hold six full intervals. A seventh
    // rebuild comes if the first frame already refreshes: frames 1, 10, 19, 28, 37, 46 and 55.
    clock.t += 16'666'667;
    wiring.aimTestRefresh();
    shown = rebuilds;
  }
  EXPECT_GE(shown, 6);
  EXPECT_LE(shown, 7);
}

// With a real (virtual) pad: an Xbox pad has no gyro, so Auto edits the
// Classic Pad style; a DualSense's gyro is read and calibrated.
TEST_F(PadPages, ThePadsReadingsOnTheAimTest) {
  const test::VirtualPads sdl;
  ASSERT_TRUE(sdl.ok) << SDL_GetError();
  // Player 1 must be set to the gamepad, or the Pad row would not name the pad.
  edited().p1input = 2;
  pads(0).style = 0;
  session.pads.virtualOnly = true;
  ASSERT_TRUE(session.pads.start());
  game::VPad pad;
  ASSERT_TRUE(pad.attach(game::VPad::kXbox)) << SDL_GetError();
  // The pads have to take in the new device before the page opens, because Auto picks the style to
  // edit from the pad it finds then.
  session.pads.refresh();
  open(0);
  ASSERT_EQ(session.pads.padOf(0), pad.id);
  EXPECT_EQ(row("Pad").value(), game::VPad::name(game::VPad::kXbox));
  EXPECT_EQ(row("Stick Sensitivity").label, "Stick Sensitivity") << "the pad's style, Classic Pad";
  row("Aim Test").activate();
  EXPECT_EQ(row("Gyro").value(), "Off (this style)");
  EXPECT_EQ(row("Gyro Width").value(), "-");
  // An untouched stick: both percentages are 0, and so is the speed below.
  EXPECT_EQ(row("Stick").value(), "0% -> 0%");
  EXPECT_EQ(row("Crosshair Speed").value(), "0.00 screens/s");
  EXPECT_EQ(row("Calibrate Gyro").value(), "-");

  ASSERT_TRUE(pad.attach(game::VPad::kDualSense)) << SDL_GetError();
  session.pads.refresh();
  // The page still shows the rows for the former pad; opening it again lets Auto choose by the new
  // one.
  wiring.hooks.openPadPage(0);
  EXPECT_EQ(row("Pad").value(), game::VPad::name(game::VPad::kDualSense));
  EXPECT_EQ(row("Gyro Sensitivity").label, "Gyro Sensitivity") << "Motion + Stick";
  row("Aim Test").activate();
  // The gyro's numbers are not fixed by the test, so only their form is checked: the count of
  // decimals and the unit.
  EXPECT_TRUE(reading(row("Gyro").value(), 1, " deg/s")) << row("Gyro").value();
  EXPECT_TRUE(reading(row("Gyro Width").value(), 0, " deg = screen")) << row("Gyro Width").value();
  EXPECT_TRUE(reading(row("Gyro Drift").value(), 2, " deg/s")) << row("Gyro Drift").value();
  EXPECT_EQ(row("Calibrate Gyro").value(), "Hold Still 2 s");
  row("Calibrate Gyro").activate();
  EXPECT_TRUE(session.pads.calibrating(0));
  // The text ends in a countdown that depends on the moment, so only its beginning is compared.
  EXPECT_EQ(row("Calibrate Gyro").value().rfind("Hold Still... ", 0), 0u)
      << row("Calibrate Gyro").value();
}

}  // namespace
}  // namespace vesk
