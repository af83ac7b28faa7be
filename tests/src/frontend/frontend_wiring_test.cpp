// The front end's set-up: made and bound on the first choice to play (the
// menus' blood asking the rainbow blood mod), refreshed (settings, blood
// colour, splatter seed, song, main menu) on every later one, the requests
// its callbacks leave, and the runs without menus.
#include "src/frontend/frontend_wiring.h"

#include <gtest/gtest.h>

#include <vector>

#include "game/mods/builtin_mods.h"
#include "game/menu_pages/menu_pages.h"
#include "game/settings/setting_codecs.h"
#include "src/start/vr_start.h"
#include "tests/src/frontend_fixture.h"
#include "tests/support/log_capture.h"
#include "vr/vr_settings.h"

namespace vesk {
namespace {

using game::Frontend;
using Wiring = test::FrontendFixture;

TEST_F(Wiring, TheFirstChoiceToPlayOpensTheMainMenuWithNoRequestLeft) {
  begin();
  // A request is left over on purpose, so that the check below shows build clearing it and not
  // merely finding none.
  asks.request = kQuitRequest;
  // Setting 9 is not the song's own number: the front end turns it into song 16.
  edited().menumusic = 9;
  // A seed other than 0 is kept as it stands; 0 would make build draw a new one.
  edited().menublood = 7;
  ASSERT_TRUE(wiring.build(*loop));
  EXPECT_EQ(f().pageId, Frontend::kMainMenu);
  EXPECT_EQ(asks.request, kNoRequest);
  EXPECT_EQ(s->settings, edited()) << "the edited settings are the running ones";
  EXPECT_EQ(f().menuSong, 16) << "Chapter 3's song, the PC's cue MUSIC_STG3_2";
  EXPECT_TRUE(wiring.loaded);
  // The arcade's eight tables, then the session's twelve.
  ASSERT_EQ(f().rankingTables.size(), 20u);
  // Index 7 is the last of the arcade's eight tables (0 to 7) and 8 the first of the session's
  // twelve (8 to 19), so these names pin the seam between the two groups and the end of the list.
  EXPECT_EQ(f().rankingTables[7], "4 Players: Nightmare");
  EXPECT_EQ(f().rankingTables[8], "PC Mode");
  EXPECT_EQ(f().rankingTables[14], "Keyfright 0");
  EXPECT_EQ(f().rankingTables[17], "Keyfright 0: Nightmare");
  EXPECT_EQ(f().rankingTables[19], "Horde");
  // The modes whose parts this build lacks stay empty: the menus grey them.
  EXPECT_FALSE(f().requestAction48);
  EXPECT_FALSE(f().setChoice);
  EXPECT_FALSE(f().startSurvival);
  EXPECT_FALSE(f().startHorde);
  EXPECT_TRUE(f().sessionAction);
  EXPECT_TRUE(wiring.hooks.commit);
}

// The input test holds its menu keys for a count of passes, as a key
// script does: the menus' repeats and idle times count passes too, so a
// slow machine's walk steps as a fast one's.
TEST_F(Wiring, AnInputTestsMenusCountPassesNotTheClock) {
  begin({"--input-test", prefs.file("report.txt")});
  ASSERT_TRUE(wiring.build(*loop));
  EXPECT_TRUE(f().timeByFrames);
}

TEST_F(Wiring, TheMenusBloodAsksTheRainbowBloodMod) {
  begin();
  ASSERT_TRUE(wiring.build(*loop));
  ASSERT_TRUE(f().menuRainbow);
  float shown[3] = {}, mod[3] = {};
  // With the mod off the callback answers false, which tells the menus that it gave no rainbow
  // colour.
  EXPECT_FALSE(f().menuRainbow(3.0, shown, false)) << "the mod off";
  game::rainbowBloodConfigure(true, {{"menu", "Rainbow"}});
  EXPECT_TRUE(f().menuRainbow(3.0, shown, false));
  // The same time and flag as in the callback's call, so the two colours must agree exactly, with
  // no tolerance.
  game::rainbowMenuColour(3.0, mod, false);
  // The mod is configured by a free function, outside the fixture, so it is switched off here lest
  // it stay on for later tests.
  game::rainbowBloodConfigure(false, {});
  EXPECT_EQ(std::vector<float>(shown, shown + 3), std::vector<float>(mod, mod + 3));
}

TEST_F(Wiring, PlayingAgainBindsNothingTwiceAndRefreshesTheFrontEnd) {
  begin();
  ASSERT_TRUE(wiring.build(*loop));
  // Kept to compare addresses: the second build must reuse this front end, not make another.
  const Frontend* first = wiring.frontend.get();
  // Leaves the main menu, so that finding it again after the second build means build showed it.
  f().screenQuit();
  // A marker entry: 20 tables and this one make 21. A list built afresh would have 20 again, and
  // one appended to would have 41.
  f().rankingTables.push_back("left by the test");
  edited().difficulty = 4;
  edited().blood = 5;
  edited().bloodrgb = 0xABCDEF;
  edited().players = 3;
  edited().whizzomode = 2;
  // The running record is made to differ from the edited one, so the comparison after build proves
  // a new copy was taken.
  s->settings.difficulty = 0;
  asks.request = kOpenSetup;
  ASSERT_TRUE(wiring.build(*loop));
  EXPECT_EQ(wiring.frontend.get(), first);
  EXPECT_EQ(f().rankingTables.size(), 21u) << "the list is built once";
  EXPECT_EQ(f().pageId, Frontend::kMainMenu);
  EXPECT_EQ(asks.request, kNoRequest);
  EXPECT_EQ(s->settings, edited());
  EXPECT_EQ(f().difficulty, 4);
  // Blood 5 is the custom colour, which has no place among the fixed choices, so the index stops
  // at 4 while the colour itself travels in customBlood.
  EXPECT_EQ(f().bloodColour, 4) << "the custom colour shows as the last fixed choice";
  EXPECT_EQ(f().customBlood, 0xABCDEFu);
  // Mode 3 reads "Nightmare" and table 7 is "4 Players: Nightmare", so mode 2 with three players
  // lands one lower, on table 6.
  EXPECT_EQ(f().rankingTable, 6) << "three or more players: the four-player tables";
}

TEST_F(Wiring, AMissingSplatterSeedIsDrawnAndSavedOnce) {
  begin();
  edited().menublood = 0;
  ASSERT_TRUE(wiring.build(*loop));
  // The seed is drawn by build, so the test can't name it beforehand; it reads the value and holds
  // the file, the front end and the second build to it.
  const int seed = edited().menublood;
  EXPECT_GT(seed, 0) << "a seed within the range launcher.ini keeps";
  EXPECT_EQ(saved().menublood, seed);
  EXPECT_EQ(f().splatterSeed, static_cast<unsigned>(seed));
  ASSERT_TRUE(wiring.build(*loop));
  EXPECT_EQ(edited().menublood, seed);
  EXPECT_EQ(saved().menublood, seed);
  ASSERT_TRUE(f().seedChanged);
  // A seed changed from within the menus goes straight to the saved settings, without another
  // build.
  f().seedChanged(1234);
  EXPECT_EQ(saved().menublood, 1234);
}

TEST_F(Wiring, AFailedLoadIsLoggedOnceAndTheMenusStayOffForTheRun) {
  begin({}, false);
  // The capture starts before the first build, since the failure is logged only there.
  test::LogCapture log;
  EXPECT_FALSE(wiring.build(*loop));
  EXPECT_TRUE(
      log.has("front end: SPRITE/SPR.RBH missing or not an RBH file (the text launcher instead)"));
  // The files are now good, so only the remembered failure can make the second build refuse; it
  // does so without logging again.
  pc.write();
  EXPECT_FALSE(wiring.build(*loop)) << "the files mended later do not bring the menus back";
  EXPECT_EQ(log.count("front end: "), 1);
  EXPECT_EQ(wiring.frontend, nullptr);
}

TEST_F(Wiring, NoMenusWithoutASetupWindowToReturnToOrWithoutThePcFiles) {
  begin({"--no-launcher"});
  EXPECT_FALSE(wiring.build(*loop));
  EXPECT_EQ(wiring.frontend, nullptr);
  // Starts over without the option, so that the missing PC folder is the only reason left to
  // refuse.
  begin();
  edited().pc.clear();
  edited().difficulty = 0;
  EXPECT_FALSE(wiring.build(*loop));
  // Build copies the edited settings before it looks for the PC folder, so a refused build still
  // changes the running record.
  EXPECT_EQ(s->settings.difficulty, 0) << "the running settings were replaced first";
  EXPECT_FALSE(wiring.loaded);
}

TEST_F(Wiring, TheCallbacksLeaveTheirRequestsForTheMenuPass) {
  begin();
  ASSERT_TRUE(wiring.build(*loop));
  f().sessionAction(kQuitRequest);
  EXPECT_EQ(asks.request, kQuitRequest);
  // A size left from an earlier horde game; starting a chapter must reset it to 0, or the chapter
  // would begin with it set.
  game.hordeSize = 2;
  f().startChapter(2);
  EXPECT_EQ(asks.request, kStartChapter);
  EXPECT_EQ(game.chapter, 2);
  // A plain chapter start names no event, which is stored as -1; startWith below stores the one it
  // is given.
  EXPECT_EQ(game.event, -1);
  EXPECT_EQ(game.hordeSize, 0);
  EXPECT_EQ(saved().chapter, 2) << "stored and saved before the request";
  f().startWith(1, 3, true);
  EXPECT_EQ(game.chapter, 1);
  EXPECT_EQ(game.event, 3);
  // The menu hooks write to the same request as the front end's callbacks, so the latest call
  // replaces what was there.
  wiring.hooks.openSetupFiles();
  EXPECT_EQ(asks.request, kOpenSetup);
  wiring.hooks.openWhatsNew();
  EXPECT_EQ(asks.request, kWhatsNew);
  wiring.hooks.startLocalCoop(3);
  EXPECT_EQ(asks.request, kStartStory);
  EXPECT_EQ(s->settings.players, 3);
  // The 9s are no valid answer here, so the seats read back must have been written by getSeats.
  int players = 0, seats[4] = {9, 9, 9, 9};
  // The first seat is given a 1 on purpose: setSeats must drop it to 0 and keep the other three.
  const int bots[4] = {1, 2, 0, 3};
  f().setSeats(4, bots);
  f().getSeats(players, seats);
  EXPECT_EQ(players, 4);
  EXPECT_EQ(seats[1], 2);
  EXPECT_EQ(seats[3], 3);
  EXPECT_EQ(saved().bots[3], 3);
  EXPECT_EQ(saved().bots[0], 0) << "the first seat is never a CPU";
  edited().whizzomode = 3;
  EXPECT_EQ(f().whizzoText(), "Nightmare");
  // Mode 3 is the last, so one step wraps round to "Off".
  f().whizzoStep();
  EXPECT_EQ(f().whizzoText(), "Off");
  f().setFlagSetting(true);
  EXPECT_EQ(saved().freeplay, 1);
}

TEST_F(Wiring, TheDesktopShortcutRowShowsTheLastResult) {
  std::vector<std::string> pcFolders;
  int result = 0;
  // The maker must be set before begin and build, as the row's hooks are bound only when there is
  // one. It holds result by reference, so each press below returns the code set just before it.
  EntryFixture::hooks.createShortcut = [&](const std::string& folder, bool desktop,
                                           const std::string& pcDir, bool replace,
                                           std::string& message) {
    EXPECT_EQ(folder, "");
    EXPECT_TRUE(desktop);
    EXPECT_FALSE(replace);
    pcFolders.push_back(pcDir);
    message = "the platform's message";
    return result;
  };
  begin();
  ASSERT_TRUE(wiring.build(*loop));
  test::LogCapture log;
  // Before any press there is no result to show, so the row offers the action itself.
  EXPECT_EQ(wiring.hooks.shortcutStatus(), "Create");
  for (const auto& [code, status] :
       {std::pair{0, "Created"}, std::pair{1, "Exists"}, std::pair{2, "Failed"}}) {
    result = code;
    wiring.hooks.createShortcut();
    EXPECT_EQ(wiring.hooks.shortcutStatus(), status);
  }
  // Each of the three presses passes the PC folder, whatever the press before it returned.
  EXPECT_EQ(pcFolders, std::vector<std::string>(3, pc.dir));
  EXPECT_EQ(log.count("shortcut: the platform's message"), 3);
}

TEST_F(Wiring, WithoutAShortcutMakerTheRowHasNoAction) {
  begin();
  ASSERT_TRUE(wiring.build(*loop));
  EXPECT_FALSE(wiring.hooks.createShortcut);
  EXPECT_FALSE(wiring.hooks.shortcutStatus);
}

// The VR rows' Default of a --vr run: vr.ini's choice of the scene alive
// now, the built-in one while none runs; a flat run has no VR rows.
struct FileVr final : VrScene {
  vr::Settings file;
  // The pointer leads into the scene itself, so it is good only while the scene lives, and edits
  // to file show through it at once.
  const vr::Settings* fileSettings() const override { return &file; }
  bool pacesFrames() const override { return false; }
  bool arcadeSort() const override { return false; }
  bool menuPanel() const override { return false; }
};

TEST_F(Wiring, TheVrRowsDefaultsAreTheScenesFileOrTheBuiltInOnes) {
  begin();
  // Names a back end without starting one: the run counts as VR, so the hooks are bound, while no
  // scene exists yet.
  s->run.vrBackend = "preview";
  ASSERT_TRUE(wiring.build(*loop));
  const game::MenuHooks& h = wiring.hooks;
  ASSERT_TRUE(h.vrDualDefault && h.vrLaserDefault && h.vrCrosshairDefault && h.vrGunHandDefault);
  // Asks the hooks anew at each call, so one binding is shown to follow the scene as it comes and
  // goes.
  const auto values = [&h] {
    return std::vector<bool>{h.vrDualDefault(), h.vrLaserDefault(), h.vrCrosshairDefault(), h.vrGunHandDefault()};
  };
  EXPECT_EQ(values(), (std::vector<bool>{false, true, true, false})) << "no scene";
  auto scene = std::make_unique<FileVr>();
  // All four choices are the reverse of the built-in ones, so a hook that fell back to its
  // built-in answer would fail.
  scene->file.dualPistols = true;
  scene->file.laser = false;
  scene->file.crosshair = false;
  scene->file.leftHanded = true;
  // The scene is handed over here, so its file had to be filled in first.
  w->vr = std::move(scene);
  EXPECT_EQ(values(), (std::vector<bool>{true, false, false, true})) << "vr.ini's choices";
  w->vr.reset();
}

TEST_F(Wiring, AFlatRunHasNoVrDefaults) {
  begin();
  ASSERT_TRUE(wiring.build(*loop));
  const game::MenuHooks& h = wiring.hooks;
  EXPECT_FALSE(h.vrDualDefault || h.vrLaserDefault || h.vrCrosshairDefault || h.vrGunHandDefault ||
               h.vrComfortDefault);
}

// --vr with a back end that does not start: the run goes on flat, and the
// menus show it as a flat run: no VR row on any settings page, no headset
// hint, the typing mode and local co-op offered.
TEST_F(Wiring, AFailedVrStartLeavesTheMenusWithoutVrRows) {
  begin({"--vr", "oculus"});
  test::LogCapture log;
  EXPECT_FALSE(vrStart(w->hooks, s->run, "data/vr", w->vr, out));
  // Build comes after the failed start because it decides from the run's state then whether to
  // bind the VR hooks.
  ASSERT_TRUE(wiring.build(*loop));
  const game::MenuHooks& h = wiring.hooks;
  EXPECT_FALSE(h.vrDualDefault || h.vrLaserDefault || h.vrCrosshairDefault || h.vrGunHandDefault ||
               h.vrComfortDefault);
  EXPECT_FALSE(f().vrHeadsetHint);
  EXPECT_FALSE(f().typingBlocked || f().coopBlocked);
  // Walks the rows of categories 0 to 5 with the hooks just built, so a VR row left on a single
  // page is enough to fail.
  for (int category = 0; category < 6; ++category)
    for (const Frontend::Extra& row : game::menuCategoryRows(category, edited(), h))
      EXPECT_EQ(row.label.find("(VR)"), std::string::npos) << row.label;
}

}  // namespace
}  // namespace vesk
