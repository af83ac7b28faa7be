// The live settings: every member of the settings record made to differ in
// the edited copy, and exactly the listed ones reach the running record.
// The record's own table of rows drives the diff, so a member added to the
// record is checked without a change here.
#include "src/loop/live_settings.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>

#include "game/input/light_guns.h"
#include "game/settings/launch_config.h"
#include "src/start/vr_gun_input.h"
#include "tests/support/temp_dir.h"
#include "util/restore.h"
#include "src/start/vr_session_settings.h"

namespace {

using vesk::game::LaunchConfig;

// A value unlike the one given, for each type the record's members have.
void differ(int& v) { v += 1; }
// Flipping the lowest bit changes every value without overflow: 0 becomes 1, 1 becomes 0 and 255
// becomes 254.
void differ(std::uint8_t& v) { v ^= 1; }
void differ(std::string& v) { v.push_back('x'); }
void differ(vesk::util::Size& v) { v.width += 1; }
void differ(float& v) { v += 0.5f; }
void differ(std::vector<std::string>& v) { v.push_back("x"); }
// The index operator creates a missing entry, so an empty map is changed too.
void differ(std::map<std::string, std::string>& v) { v[std::string(1, 'x')].push_back('y'); }
void differ(vesk::game::SeatSight& v) { v.size += 1; }
void differ(vesk::game::PadSettings& v) { v.trigger += 1; }
// This differs only if the record's own default is not an empty KeyBinds; the differs check in
// copiedMembers reports it if that stops being so.
void differ(vesk::game::KeyBinds& v) { v = vesk::game::KeyBinds{}; }
void differ(vesk::game::PadBinds& v) { v.custom = !v.custom; }
void differ(vesk::CrtSettings& v) { v.scan += 1; }
// Changes the last element through the overload for its type, so a copy that stopped short of the
// array's end would not count as taken.
template <typename T, std::size_t N>
void differ(std::array<T, N>& v) {
  differ(v[N - 1]);
}

// The names of the members that edited passed on to running.
std::set<std::string> copiedMembers(bool online) {
  // Both records start from the same defaults, so after the edits below any difference between
  // them was put there on purpose.
  LaunchConfig running, edited;
// Each row of the included table becomes one differ call. The three macros get new bodies further
// down with no #undef here, so the table has to drop them itself.
#define VESK_SETTING(type, member, key, codec, ...) differ(edited.member);
#define VESK_OLDKEY(type, member, key, codec, ...) differ(edited.member);
#define VESK_MEMBER(type, member, ...) differ(edited.member);
#include "game/settings/launch_config_fields.h"
  // Kept from before the call, to tell a member left alone from one set to some third value.
  const LaunchConfig before = running;
  vesk::liveSettings(running, edited, online);
  std::set<std::string> copied;
  // With 0 running and 1 edited, a result of 1 puts the name in the set, 0 leaves it out, and 2
  // fails the test. The differs check comes first because an unedited member would look taken even
  // if nothing had been copied.
  const auto check = [&](const char* name, bool took, bool kept, bool differs) {
    EXPECT_TRUE(differs) << name << " is not made to differ";
    if (took) copied.insert(name);
    else EXPECT_TRUE(kept) << name << " changed to something else";
  };
#define VESK_SETTING(type, member, key, codec, ...) \
  check(#member, running.member == edited.member, running.member == before.member, before.member != edited.member);
#define VESK_OLDKEY(type, member, key, codec, ...) \
  check(#member, running.member == edited.member, running.member == before.member, before.member != edited.member);
#define VESK_MEMBER(type, member, ...) \
  check(#member, running.member == edited.member, running.member == before.member, before.member != edited.member);
#include "game/settings/launch_config_fields.h"
  return copied;
}

// The spellings must match the record's member names, which the macros turn into strings. Whole
// sets are compared, so both a listed setting that is not copied and a copied one that is not
// listed fail. A new setting needs an entry here only if it is to take effect during play.
const std::set<std::string> kLive = {
    "hitsparks", "muzzleflash", "bloodparticles", "hitmarks", "bossnames", "subtitles", "subtitlesize",
    "shotflashsize", "showcrosshairs", "transparency", "pcrenderer", "smooth", "framerate", "vsync", "menufps",
    "gamma", "blacklevel", "vrr", "crt", "teamflash", "holdskip", "scoredisplay", "sights", "music",
    "musicvolume", "sfxvolume", "musicnumbering", "menustyle", "livebg", "menumusic", "fullscreen", "exclusive",
    "display", "resolution_fullscreen", "resolution_window", "keyBinds", "padBinds", "pads", "gunCal", "gunflash",
    "gunborder", "padprompts", "buttonstyle", "iconoutline", "touchcursor", "gyrocursor", "touchcursorsens",
    "gyrocursorsens", "mousesens1", "mousesens2", "vrdual", "vrlaser", "vrcrosshair", "vrgunhand", "cutcross",
    "vrview", "vrscreendist", "vrscreensize", "vrcutscenes", "vrvignette", "vrmenuhands"};

TEST(LiveSettings, ExactlyTheListedSettingsTakeEffectDuringPlay) {
  std::set<std::string> offline = kLive;
  // These three are copied only when the online argument is false; the online test below expects
  // the bare list.
  offline.insert({"autoreload", "edgereload", "chapterretry"});
  EXPECT_EQ(copiedMembers(false), offline);
}

TEST(LiveSettings, TheReloadAndRetryRulesWaitDuringAnOnlineGame) { EXPECT_EQ(copiedMembers(true), kLive); }

TEST(LiveSettings, TheVrSceneTakesTheNewChoices) {
  LaunchConfig running, edited;
  running.vrmenuhands = 0;
  edited.vrmenuhands = 1;
  edited.vrlaser = 1;
  edited.vrcrosshair = 0;
  edited.vrgunhand = 1;
  edited.vrview = 1;
  edited.vrscreendist = 4;
  edited.vrscreensize = 2;
  edited.vrcutscenes = 0;
  edited.vrvignette = 1;
  edited.vrdual = 0;
  // Starts at a value other than the expected 0, so the check proves that liveSettings wrote it.
  vesk::gVrDualCfg = -1;
  vesk::liveSettings(running, edited, false);
  EXPECT_EQ(vesk::gVrDualCfg, 0) << "one gun from now on";
  EXPECT_EQ(vesk::gVrLaserCfg, 1);
  EXPECT_EQ(vesk::gVrCrossCfg, 0);
  EXPECT_EQ(vesk::gVrGunHandCfg, 1);
  // The order is view, screen distance, screen size, cutscenes, vignette; the 4 and the 2 occur
  // once each, so swapping distance and size would show.
  EXPECT_EQ(vesk::gVrComfort, (std::array<int, 5>{1, 4, 2, 0, 1}));
  EXPECT_EQ(vesk::gVrMenuHandsCfg, 1) << "the menus' panel shows the hands again";
}

TEST(GunCalibration, AFinishedCalibrationIsKeptWhereTheRunAllowsIt) {
  const std::array<float, 4> made = {0.15f, 0.2f, 0.85f, 0.8f};
  struct Case {
    // With changed false nothing may be copied or saved, even though both targets are offered. The
    // other cases offer no target, then the edited record alone, then the edited record and the
    // folder.
    bool changed, edited, saved;
  } cases[] = {{false, true, true}, {true, false, false}, {true, true, false}, {true, true, true}};
  // readOnly is static and shared with other tests, so its old value is put back when this test
  // ends.
  vesk::util::Restore<bool> keepReadOnly{LaunchConfig::readOnly};
  LaunchConfig::readOnly = false;
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.changed << c.edited << c.saved);
    // A new folder for each case keeps a file saved by one from being read by the next.
    vesk::test::TempDir folder;
    const std::string file = folder.file("launcher.ini");
    vesk::game::LightGuns guns;
    guns.cal[1] = made;
    guns.calChanged = c.changed;
    LaunchConfig running, edited;
    EXPECT_EQ(vesk::keepGunCalibration(guns, running, c.edited ? &edited : nullptr, c.saved ? folder.path().string() + "/" : ""),
              c.changed);
    EXPECT_FALSE(guns.calChanged) << "the mark is cleared";
    // An untouched record supplies the expected calibration wherever nothing should have been
    // copied.
    const LaunchConfig none;
    EXPECT_EQ(running.gunCal[1], c.changed ? made : none.gunCal[1]) << "the running game";
    EXPECT_EQ(edited.gunCal[1], c.changed && c.edited ? made : none.gunCal[1]) << "the next game";
    // Loading into a new record checks what reached the disk, not what is in memory. Where nothing
    // was saved there is no file, and load must leave the defaults standing.
    LaunchConfig read;
    read.load(file);
    EXPECT_EQ(read.gunCal[1], c.changed && c.saved ? made : none.gunCal[1]) << "the next start";
  }
}

}  // namespace
