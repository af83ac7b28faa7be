/*
 * Checks which members of a LaunchConfig each menu page puts back to their defaults. A record with
 * every member moved off its default goes through menuReset, and comparing it with the record
 * before and with a fresh one shows what was reset and to what. The member lists come from
 * launch_config_fields.h, expanded with different macros, while the expected sets are written out
 * by hand. Cheats and caption settings live outside the record, so the fixture saves and restores
 * them around each test.
 */
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <vector>

#include "game/menu_pages/menu_pages.h"
#include "game/settings/launch_config.h"
#include "lang/subtitle_file.h"
#include "tests/support/quest_layout.h"

namespace vesk::game {
namespace {

// Moves a value away from whatever it holds.
void change(int& v) { v += 7; }
// Flipping the lowest bit gives a different value for any start, 0 to 1 or 1 to 0, and cannot
// overflow.
void change(std::uint8_t& v) { v ^= 1; }
void change(bool& v) { v = !v; }
void change(float& v) { v += 0.25f; }
void change(std::string& v) { v.push_back('x'); }
void change(util::Size& v) { v.width += 1; }
void change(std::vector<std::string>& v) { v.push_back("x"); }
// emplace does nothing when the key exists, so this counts as a change only while the map has no
// "x" yet.
void change(std::map<std::string, std::string>& v) { v.emplace("x", "y"); }
// For the compound settings one changed part is enough, as long as their == compares that part.
// The overload called must be declared further up.
void change(SeatSight& v) { change(v.size); }
void change(CrtSettings& v) { change(v.preset); }
void change(PadSettings& v) { change(v.trigger); }
void change(KeyBinds& v) { change(v.keys[0][0]); }
void change(PadBinds& v) { change(v.custom); }
template <class T, std::size_t N>
void change(std::array<T, N>& v) {
  // Nested arrays recurse through this template. The overloads for built-in and std types have to
  // be declared above it, because a lookup at instantiation searches only the namespaces of the
  // argument's type and would not find them here.
  for (T& e : v) change(e);
}

// A record whose every member differs from the defaults.
LaunchConfig allChanged() {
  LaunchConfig c;
// The header expands to one change() call per listed member. The same three macros get other
// bodies further down with no #undef between, so the header itself has to undefine them. A member
// type without a change() overload fails to compile here.
#define VESK_SETTING(type, member, ...) change(c.member);
#define VESK_OLDKEY(type, member, ...) change(c.member);
#define VESK_MEMBER(type, member, ...) change(c.member);
#include "game/settings/launch_config_fields.h"
  return c;
}

// The names of the members in which two records differ.
std::set<std::string> differing(const LaunchConfig& a, const LaunchConfig& b) {
  std::set<std::string> names;
// #member turns the member's name into text, so the expected sets below must spell the names
// exactly as the record does. Writing !(a == b) asks nothing of a member type but ==.
#define VESK_SETTING(type, member, ...) \
  if (!(a.member == b.member)) names.insert(#member);
#define VESK_OLDKEY(type, member, ...) \
  if (!(a.member == b.member)) names.insert(#member);
#define VESK_MEMBER(type, member, ...) \
  if (!(a.member == b.member)) names.insert(#member);
#include "game/settings/launch_config_fields.h"
  return names;
}

// The expected result of resetting page 0. A member left out of a set is claimed to survive that
// page's reset, so a new setting has to be added to the set of the page that resets it.
const std::set<std::string> kVideo = {"models",
                                      "mixedmodels",
                                      "aspect",
                                      "menustyle",
                                      "livebg",
                                      "fullscreen",
                                      "exclusive",
                                      "resolution_fullscreen",
                                      "resolution_window",
                                      "framerate",
                                      "menufps",
                                      "vsync",
                                      "smooth",
                                      "vrr",
                                      "hitsparks",
                                      "muzzleflash",
                                      "shotflashsize",
                                      "bloodparticles",
                                      "hitmarks",
                                      "transparency",
                                      "pcrenderer",
                                      "crt",
                                      "gamma",
                                      "menugamma",
                                      "blacklevel",
                                      "showcrosshairs"};
const std::set<std::string> kAudio = {"sound",     "voice", "reloadvoice", "soundchip",
                                      "sfxvolume", "music", "musicvolume", "menumusic"};
// gunDev and gunName are listed but gunCal is not: the reset forgets which gun belongs to a player
// and keeps the calibration.
const std::set<std::string> kControls = {
    "p1input",         "p2input",        "p3input",     "p4input",     "guntype",     "gunflash",
    "gunborder",       "padprompts",     "buttonstyle", "iconoutline", "touchcursor", "gyrocursor",
    "touchcursorsens", "gyrocursorsens", "mousesens1",  "mousesens2",  "gunDev",      "gunName"};
// These ten also stand in kGameplay. Page 3 resets them in either layout, page 2 only in the Quest
// layout.
const std::set<std::string> kHeadset = {"vrdual",      "vrlaser",   "vrcrosshair",  "vrmenuhands",
                                        "vrgunhand",   "vrview",    "vrscreendist", "vrscreensize",
                                        "vrcutscenes", "vrvignette"};
const std::set<std::string> kGameplay = {
    "lives",      "chapterretry",  "blood",        "bloodrgb",    "autoreload",   "edgereload",
    "vrdual",     "vrlaser",       "vrcrosshair",  "vrmenuhands", "vrgunhand",    "cutcross",
    "vrview",     "vrscreendist",  "vrscreensize", "vrcutscenes", "vrvignette",   "scoredisplay",
    "bossnames",  "attractgore",   "holdskip",     "charselect",  "qwel_live",    "qwel_practice",
    "qwel_packs", "qwel_mutators", "qwel_tts",     "subtitles",   "subtitlesize", "whizzomode",
    "title",      "fbi",           "freeplay",     "pcsplash"};
const std::set<std::string> kAdvanced = {"gamespeed", "musicnumbering", "teamflash", "trailer",
                                         "boss4p",    "enemy4p",        "cuts"};
// Pages may overlap: teamflash is in kAdvanced too, and mixedmodels is in both kVideo and kMixed.
const std::set<std::string> kRange = {"sights", "teamflash"};
const std::set<std::string> kMixed = {"mixedmodels", "mixextras"};

// The first set is taken by value, so the insertion leaves the shared constants as they are.
std::set<std::string> joined(std::set<std::string> a, const std::set<std::string>& b) {
  a.insert(b.begin(), b.end());
  return a;
}

// Puts cheats and captions back as they were.
class PageDefaults : public ::testing::Test {
 protected:
  // Runs after a failed assertion as well, so one failing test does not pass its cheats or caption
  // mode on to the next.
  void TearDown() override {
    cheats() = cheatsWere_;
    subs::configure(subsModeWas_, subsSizeWas_);
  }

 private:
  // These initialisers run when the fixture is constructed, before the test body can change
  // anything.
  std::array<std::uint8_t, 4> cheatsWere_ = cheats();
  int subsModeWas_ = subs::mode();
  int subsSizeWas_ = subs::sizePercent();
};

// Guards the other tests: a member that change() left equal to its default would look untouched by
// every reset, and a missing one would go unnoticed.
TEST_F(PageDefaults, EveryMemberOfTheChangedRecordDiffers) {
  EXPECT_FALSE(differing(LaunchConfig{}, allChanged()).empty());
  const LaunchConfig changed = allChanged();
  std::set<std::string> all;
#define VESK_SETTING(type, member, ...) all.insert(#member);
#define VESK_OLDKEY(type, member, ...) all.insert(#member);
#define VESK_MEMBER(type, member, ...) all.insert(#member);
#include "game/settings/launch_config_fields.h"
  // Comparing whole sets names the culprit. A member whose == ignores the changed part is missing
  // from the left side.
  EXPECT_EQ(differing(LaunchConfig{}, changed), all);
}

TEST_F(PageDefaults, EachPagePutsBackExactlyItsOwnSettings) {
  const struct {
    int page;
    bool quest;
    std::set<std::string> reset;
  } cases[] = {
      {0, false, kVideo},      {1, false, kAudio},
      {2, false, kControls},   {2, true, joined(kControls, kHeadset)},
      {3, false, kGameplay},   {3, true, kGameplay},
      {100, false, kAdvanced}, {101, false, kRange},
      {102, false, kMixed},    {4, false, {}},
      {5, false, {}},          {7, false, {}},
      {-1, false, {}},         {103, false, {}},
  };
  const LaunchConfig defaults;
  const LaunchConfig changed = allChanged();
  for (const auto& c : cases) {
    // Lives to the end of the loop turn, so the layout is in force while menuReset runs.
    const test::QuestLayout layout(c.quest);
    // A fresh copy for each case; otherwise the resets of earlier pages would add up.
    LaunchConfig config = changed;
    menuReset(config, c.page);
    EXPECT_EQ(differing(changed, config), c.reset)
        << "page " << c.page << (c.quest ? " (Quest)" : "");
    // What changed went back to the defaults, not anywhere else.
    for (const std::string& name : differing(defaults, config)) {
      // An int with default 2 holds 9 in the changed record. If a reset set it to 5, the
      // comparison above would still pass, but the member would turn up here.
      EXPECT_EQ(c.reset.count(name), 0u) << name << " on page " << c.page;
    }
  }
}

TEST_F(PageDefaults, VideoKeepsWidenRendererAndDisplay) {
  LaunchConfig config;
  config.widen2d = 1;
  config.renderer = 2;
  config.display = "HDMI-1";
  config.mixedmodels = 5;
  config.crt.scan = 2;
  config.resolution_window = {1280, 720};
  menuReset(config, 0);
  EXPECT_EQ(config.widen2d, 1);
  EXPECT_EQ(config.renderer, 2);
  EXPECT_EQ(config.display, "HDMI-1");
  EXPECT_EQ(config.mixedmodels, LaunchConfig{}.mixedmodels);
  EXPECT_EQ(config.crt, LaunchConfig{}.crt);
  EXPECT_EQ(config.resolution_window, LaunchConfig{}.resolution_window);
}

TEST_F(PageDefaults, ControlsEmptyTheGunsButKeepTheirCalibrations) {
  LaunchConfig config;
  config.gunDev[1] = "/dev/input/event7";
  config.gunName[1] = "Sinden";
  config.gunCal[1] = {0.2f, 0.15f, 0.85f, 0.8f};
  config.vrdual = 1;
  // With the Quest layout page 2 would reset vrdual as well, so the check that it stays 1 needs
  // the other layout.
  const test::QuestLayout layout(false);
  menuReset(config, 2);
  EXPECT_EQ(config.gunDev[1], "");
  EXPECT_EQ(config.gunName[1], "");
  EXPECT_EQ(config.gunCal[1], (std::array<float, 4>{0.2f, 0.15f, 0.85f, 0.8f}));
  EXPECT_EQ(config.vrdual, 1);
}

TEST_F(PageDefaults, GameplaySwitchesTheCheatsOffAndTheCaptionsBack) {
  cheats()[kCheatInvincible] = 1;
  cheats()[kCheatInfiniteAmmo] = 1;
  cheats()[kCheatInGame] = 1;
  // The caption code gets the same values as the record below, so both start out away from what
  // the reset should give.
  subs::configure(0, 250);
  LaunchConfig config;
  config.subtitles = 0;
  config.subtitlesize = 250;
  config.vrgunhand = 1;
  config.cutcross = 2;

  menuReset(config, 1);  // another page leaves both alone
  EXPECT_EQ(cheats()[kCheatInvincible], 1);
  EXPECT_EQ(subs::mode(), 0);

  menuReset(config, 3);
  EXPECT_EQ(cheats()[kCheatInvincible], 0);
  EXPECT_EQ(cheats()[kCheatInfiniteAmmo], 0);
  // kCheatInGame is kept while the other two are cleared, so the reset must not simply zero the
  // whole array.
  EXPECT_EQ(cheats()[kCheatInGame], 1);
  EXPECT_EQ(config.subtitles, LaunchConfig{}.subtitles);
  // The record and the caption code hold separate copies. Resetting only the record would leave
  // mode 0 and size 250 in force.
  EXPECT_EQ(subs::mode(), LaunchConfig{}.subtitles);
  EXPECT_EQ(subs::sizePercent(), LaunchConfig{}.subtitlesize);
  EXPECT_EQ(config.vrgunhand, LaunchConfig{}.vrgunhand);
  EXPECT_EQ(config.cutcross, LaunchConfig{}.cutcross);
}

TEST_F(PageDefaults, AdvancedAndFiringRangeBothPutTeamFlashBack) {
  for (int page : {100, 101}) {
    LaunchConfig config;
    config.teamflash = 3;
    config.sights[3].colour = 7;
    menuReset(config, page);
    EXPECT_EQ(config.teamflash, 0) << page;
    // Player 4's sight is used, so a range reset that reached only the first seat would fail. Page
    // 101 takes colour 7 back to 0; page 100 leaves it at 7.
    EXPECT_EQ(config.sights[3].colour, page == 101 ? 0 : 7) << page;
  }
}

}  // namespace
}  // namespace vesk::game
