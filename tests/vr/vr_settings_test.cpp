/*
 * Pins what Settings holds by default, how set() turns a key and a text into a field, and how
 * load() applies the lines of an ini file. Tables of cases go through expectCases, which gives
 * each row a fresh object. The special-key and file tests reuse one object on purpose, to see
 * which values a refused or special text leaves alone.
 */
#include "vr/vr_settings.h"

#include <gtest/gtest.h>

#include <string>
#include <type_traits>

#include "tests/support/temp_dir.h"

namespace vesk::vr {
namespace {

TEST(VrSettings, DefaultsOfEveryField) {
  const Settings s;
  EXPECT_EQ(s.follow, 0);
  EXPECT_FALSE(s.vignette);
  EXPECT_FLOAT_EQ(s.vignetteStrength, 0.7f);
  EXPECT_FLOAT_EQ(s.vignetteTurn, 60);
  EXPECT_FLOAT_EQ(s.unitsPerMetre, 10);
  EXPECT_FLOAT_EQ(s.panelDistance, 3);
  EXPECT_FALSE(s.panelDepthTest);
  EXPECT_FLOAT_EQ(s.aimDistance, 8);
  EXPECT_TRUE(s.laser);
  EXPECT_TRUE(s.crosshair);
  EXPECT_FLOAT_EQ(s.crosshairDegrees, 2.5f);
  EXPECT_TRUE(s.reloadDown);
  EXPECT_FLOAT_EQ(s.reloadPitch, 55);
  EXPECT_EQ(s.offscreenReload, 0);
  EXPECT_EQ(s.hudDistance, 0);
  EXPECT_FLOAT_EQ(s.hudMinDistance, 0.7f);
  EXPECT_EQ(s.aimDepth, 0);
  EXPECT_TRUE(s.shotFlashAtHit);
  EXPECT_EQ(s.refreshRate, 0);
  EXPECT_TRUE(s.sustainedPerformance);
  EXPECT_FLOAT_EQ(s.autoRecentre, 3);
  EXPECT_TRUE(s.shakeReload);
  EXPECT_FLOAT_EQ(s.shakeSensitivity, 2);
  EXPECT_TRUE(s.flickReload);
  EXPECT_FLOAT_EQ(s.flickSensitivity, 300);
  EXPECT_TRUE(s.around);
  EXPECT_FLOAT_EQ(s.fadeIn, 0.25f);
  EXPECT_FALSE(s.fadeInAll);
  EXPECT_EQ(s.cutscenes, 0);
  EXPECT_FLOAT_EQ(s.cinemaDistance, 3);
  EXPECT_FLOAT_EQ(s.cinemaWidth, 4);
  EXPECT_EQ(s.view, 0);
  EXPECT_EQ(s.desktopView, 0);
  EXPECT_TRUE(s.leftHand);
  EXPECT_FALSE(s.leftHanded);
  EXPECT_FALSE(s.dualPistols);
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(s.gunOffset[i], 0);
    EXPECT_EQ(s.gunRotate[i], 0);
    EXPECT_EQ(s.leftHandOffset[i], 0);
    EXPECT_EQ(s.leftHandRotate[i], 0);
  }
  EXPECT_FLOAT_EQ(s.ipd, 0.064f);
  EXPECT_FALSE(s.menuPanel);
  // -1 stands for auto, the value that the word auto restores in a later test.
  EXPECT_EQ(s.menuPanelSetting, -1);
  EXPECT_FLOAT_EQ(s.menuDistance, 2.5f);
  EXPECT_FLOAT_EQ(s.menuWidth, 3.2f);
  EXPECT_FLOAT_EQ(s.resolutionScale, 1);
  EXPECT_EQ(s.hudLines, 960);
  EXPECT_TRUE(s.arcadeSort);
  EXPECT_TRUE(s.srgbSwapchain);
  EXPECT_EQ(s.foveation, 0);
  EXPECT_FALSE(s.perfLog);
  EXPECT_TRUE(s.foveationDynamic);
  EXPECT_FALSE(s.perfCycle);
  EXPECT_FALSE(s.dynamicResolution);
  EXPECT_FALSE(s.questSim);
}

// One key and value, and the field they must give.
template <typename T>
struct Case {
  const char* key;
  const char* value;
  // A pointer to member, so one table can cover many fields of one type, and s.*c.field reads the
  // one named by the row.
  T Settings::* field;
  T expected;
};

template <typename T, std::size_t N>
void expectCases(const Case<T> (&cases)[N]) {
  for (const Case<T>& c : cases) {
    // A new object per row keeps a value set by one row from reaching the next.
    Settings s;
    s.set(c.key, c.value);
    // Floats are compared within 4 units in the last place, while other types must match exactly.
    if constexpr (std::is_same_v<T, float>)
      EXPECT_FLOAT_EQ(s.*c.field, c.expected) << c.key << " = " << c.value;
    else
      EXPECT_EQ(s.*c.field, c.expected) << c.key << " = " << c.value;
  }
}

// Limits differ by key: foveation 7 ends at 3 and hud_lines 100 rises to 360, but follow takes 7
// unchanged. Words are matched by case, so Adaptive gives 0, and text after the digits is dropped,
// so 720x gives 720.
TEST(VrSettings, IntegerKeysWordsAndLimits) {
  const Case<int> cases[] = {
      {"follow", "level", &Settings::follow, 1},
      {"follow", "follow", &Settings::follow, 0},
      {"follow", "7", &Settings::follow, 7},
      {"offscreen_reload", "any", &Settings::offscreenReload, 1},
      {"offscreen_reload", "below", &Settings::offscreenReload, 0},
      {"offscreen_reload", "3", &Settings::offscreenReload, 1},
      {"offscreen_reload", "-2", &Settings::offscreenReload, 0},
      {"hud_distance", "adaptive", &Settings::hudDistance, 1},
      {"hud_distance", "fixed", &Settings::hudDistance, 0},
      {"hud_distance", "Adaptive", &Settings::hudDistance, 0},
      {"aim_depth", "cpu", &Settings::aimDepth, 2},
      {"aim_depth", "fixed", &Settings::aimDepth, 3},
      {"aim_depth", "9", &Settings::aimDepth, 3},
      {"aim_depth", "-1", &Settings::aimDepth, 0},
      {"refresh_rate", "500", &Settings::refreshRate, 240},
      {"refresh_rate", "-5", &Settings::refreshRate, 0},
      {"refresh_rate", "auto", &Settings::refreshRate, 0},
      {"refresh_rate", "90", &Settings::refreshRate, 90},
      {"cutscenes", "cinema", &Settings::cutscenes, 1},
      {"view", "screen", &Settings::view, 1},
      {"view", "=screen", &Settings::view, 0},
      {"desktop_view", "spectator", &Settings::desktopView, 2},
      {"desktop_view", "both", &Settings::desktopView, 1},
      {"desktop_view", "5", &Settings::desktopView, 2},
      {"hud_lines", "100", &Settings::hudLines, 360},
      {"hud_lines", "2000", &Settings::hudLines, 1440},
      {"hud_lines", "720x", &Settings::hudLines, 720},
      {"foveation", "medium", &Settings::foveation, 2},
      {"foveation", "high", &Settings::foveation, 3},
      {"foveation", "7", &Settings::foveation, 3},
  };
  expectCases(cases);
}

// What happens to a number out of range depends on the key. ipd 0.03 and panel_distance 0.2 give
// the default, while hud_min_distance 0.1 rises to 0.3 and 5 falls to 3. Even a clamped key can
// have a fallback: hud_min_distance 0 gives 0.7, not the lower limit 0.3. reload_pitch reads
// garbage as 0, not as its default 55. For fade_in, 1 is a number, not another way to write on,
// which gives 0.25.
TEST(VrSettings, NumberKeysBoundsAndFallbacks) {
  const Case<float> cases[] = {
      {"ipd", "0.1", &Settings::ipd, 0.064f},
      {"ipd", "0.07", &Settings::ipd, 0.07f},
      {"ipd", "0.03", &Settings::ipd, 0.064f},
      {"units_per_metre", "0", &Settings::unitsPerMetre, 10},
      {"units_per_metre", "12.5", &Settings::unitsPerMetre, 12.5f},
      {"panel_distance", "0.2", &Settings::panelDistance, 3},
      {"aim_distance", "0.4", &Settings::aimDistance, 8},
      {"aim_distance", "12", &Settings::aimDistance, 12},
      {"cinema_width", "0.3", &Settings::cinemaWidth, 4},
      {"menu_distance", "abc", &Settings::menuDistance, 2.5f},
      {"crosshair_degrees", "0", &Settings::crosshairDegrees, 2.5f},
      {"vignette_strength", "-3", &Settings::vignetteStrength, -3},
      {"reload_pitch", "garbage", &Settings::reloadPitch, 0},
      {"hud_min_distance", "0", &Settings::hudMinDistance, 0.7f},
      {"hud_min_distance", "0.1", &Settings::hudMinDistance, 0.3f},
      {"hud_min_distance", "5", &Settings::hudMinDistance, 3},
      {"shake_sensitivity", "0", &Settings::shakeSensitivity, 2},
      {"shake_sensitivity", "20", &Settings::shakeSensitivity, 12},
      {"flick_sensitivity", "50", &Settings::flickSensitivity, 150},
      {"flick_sensitivity", "-1", &Settings::flickSensitivity, 300},
      {"resolution_scale", "0", &Settings::resolutionScale, 1},
      {"resolution_scale", "2", &Settings::resolutionScale, 1.5f},
      {"auto_recentre", "off", &Settings::autoRecentre, 0},
      {"auto_recentre", "-4", &Settings::autoRecentre, 0},
      {"auto_recentre", "1000", &Settings::autoRecentre, 600},
      {"auto_recentre", "7.5", &Settings::autoRecentre, 7.5f},
      {"fade_in", "on", &Settings::fadeIn, 0.25f},
      {"fade_in", "yes", &Settings::fadeIn, 0.25f},
      {"fade_in", "1", &Settings::fadeIn, 1},
      {"fade_in", "off", &Settings::fadeIn, 0},
      {"fade_in", "5", &Settings::fadeIn, 2},
      {"fade_in", "0.5", &Settings::fadeIn, 0.5f},
  };
  expectCases(cases);
}

TEST(VrSettings, TruthyWordsAreExactLowerCase) {
  const struct {
    const char* value;
    bool on;
  } cases[] = {{"1", true},  {"on", true},   {"true", true}, {"yes", true}, {"True", false},
               {"ON", false}, {"off", false}, {"", false},    {"2", false},  {" on", false}};
  for (const auto& c : cases) {
    Settings s;
    s.set("laser", c.value);
    EXPECT_EQ(s.laser, c.on) << '"' << c.value << '"';
    // laser starts true and quest_sim false, so together they show that a word outside the list
    // writes false and does not just leave the default.
    s.set("quest_sim", c.value);
    EXPECT_EQ(s.questSim, c.on) << '"' << c.value << '"';
  }
}

TEST(VrSettings, ThreeNumbersAndSpecialKeys) {
  Settings s;
  s.set("gun_offset", "0.1 0.2");
  // Two numbers are not enough, and the first is not stored either: a triple is taken whole or not
  // at all.
  EXPECT_EQ(s.gunOffset[0], 0);
  EXPECT_EQ(s.gunOffset[1], 0);
  s.set("gun_offset", "0.1\t0.2  -0.3");
  EXPECT_FLOAT_EQ(s.gunOffset[0], 0.1f);
  EXPECT_FLOAT_EQ(s.gunOffset[1], 0.2f);
  EXPECT_FLOAT_EQ(s.gunOffset[2], -0.3f);
  // Reading stops at x, so the 10 before it is not stored.
  s.set("left_hand_rotate", "10 x 30");
  EXPECT_EQ(s.leftHandRotate[0], 0);

  s.set("menu_panel", "on");
  EXPECT_TRUE(s.menuPanel);
  EXPECT_EQ(s.menuPanelSetting, 1);
  // auto resets only the setting to -1; the flag keeps the true it got from on, which is why on is
  // set first.
  s.set("menu_panel", "auto");
  EXPECT_TRUE(s.menuPanel);
  EXPECT_EQ(s.menuPanelSetting, -1);
  s.set("menu_panel", "no");
  EXPECT_FALSE(s.menuPanel);
  EXPECT_EQ(s.menuPanelSetting, 0);

  s.set("arcade_sort", "off");
  EXPECT_FALSE(s.arcadeSort);
  // The default is true, so a result of false shows that auto keeps the current value and does not
  // restore the default.
  s.set("arcade_sort", "auto");
  EXPECT_FALSE(s.arcadeSort);
  s.set("arcade_sort", "yes");
  EXPECT_TRUE(s.arcadeSort);

  // Unknown keys and keys of another case change nothing.
  const Settings before = s;
  s.set("Laser", "off");
  s.set("nonsense", "1");
  s.set(" laser", "off");
  EXPECT_TRUE(s.laser);
  EXPECT_EQ(s.ipd, before.ipd);
}

TEST(VrSettings, FileSectionsCommentsAndOverrides) {
  test::TempDir dir;
  Settings s;
  // A missing file returns false and leaves the defaults in place.
  EXPECT_FALSE(s.load(dir.file("missing.ini")));
  EXPECT_FLOAT_EQ(s.aimDistance, 8);
  // A folder in the file's place is a failed read, not a crash.
  EXPECT_FALSE(s.load(dir.path().string()));

  // Key lines before any section change nothing, but the file was read.
  EXPECT_TRUE(s.load(dir.write("early.ini", "aim_distance = 20\nlaser = off\n")));
  EXPECT_FLOAT_EQ(s.aimDistance, 8);
  EXPECT_TRUE(s.laser);

  // The values differ from the defaults, so a line applied from the wrong section shows:
  // aim_distance is 30 under [other], 12 under [ vr ] and 8 if neither is read.
  const std::string text =
      "# a comment\r\n"
      "[other]\n"
      "aim_distance = 30\n"
      "[ vr ]\n"
      "; another comment\n"
      "  aim_distance =  12 \r\n"
      "no equals sign here\n"
      "view = a=b\n"
      "ipd = 0.07\n"
      "ipd = 0.1\n"
      "follow=level\n"
      "[VR]\n"
      "laser = off\n"
      "[vr\n"
      "crosshair = no\n"
      "[vr] trailing\n"
      "fade_in = 1";  // the last line has no line feed
  Settings t;
  ASSERT_TRUE(t.load(dir.write("vr.ini", text)));
  // Reached only if the blanks inside [ vr ] are ignored and the indent before the key is skipped.
  EXPECT_FLOAT_EQ(t.aimDistance, 12);
  EXPECT_EQ(t.view, 0);
  // The later 0.1 is out of range and leaves 0.07 standing, so a refused line neither overwrites
  // an earlier value nor brings back 0.064.
  EXPECT_FLOAT_EQ(t.ipd, 0.07f);
  EXPECT_EQ(t.follow, 1);
  EXPECT_TRUE(t.laser);       // [VR] is another section
  EXPECT_FALSE(t.crosshair);  // "[vr" without its bracket opens "vr"
  // Read although the file ends without a line feed; 1 differs from the default 0.25.
  EXPECT_FLOAT_EQ(t.fadeIn, 1);
}

}  // namespace
}  // namespace vesk::vr
