// The window in the menus over a played machine: the display mode, the
// display choice, the resolution text, the resolution page with its shape
// filter, the timed confirmation of a new full-screen size on the loop's
// clock, and the Auto menu frame rate and live background texts.
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "game/settings/launch_config.h"
#include "src/frontend/frontend_session.h"
#include "src/menus/menu_governors.h"
#include "tests/src/frontend_fixture.h"
#include "tests/support/fake_displays.h"
#include "tests/support/log_capture.h"
#include "util/display.h"

namespace vesk {
namespace {

using game::Frontend;
using test::FakeDisplays;
using util::Size;

// Tests the display settings through the menu hooks and pages against a played set of displays, so
// no real screen changes mode. The tests edit settings, call a hook or run a row's action, then
// compare the played window, the edited settings and the saved ones. A new full-screen size takes
// effect first and is saved only when kept; its countdown reads the test clock and moves only when
// stepped, directly in the first fixture and by the menu pass in the second. The display backend
// and the live resolution outlast a test, so each TearDown puts them back.
constexpr SDL_WindowFlags kBorderlessFlag = SDL_WINDOW_BORDERLESS;

struct DisplayPages : test::FrontendFixture {
  FakeDisplays displays;
  void SetUp() override {
    FrontendFixture::SetUp();
    // A 16:9 desktop with modes of four shapes, and a 4:3 second display.
    displays.list = {{"Wide",
                      {0, 0, 1920, 1080},
                      {FakeDisplays::modeOf(1024, 768, 60), FakeDisplays::modeOf(1280, 1024, 60),
                       FakeDisplays::modeOf(1600, 900, 60), FakeDisplays::modeOf(1680, 1050, 60),
                       FakeDisplays::modeOf(1920, 1080, 60)}},
                     {"Square", {1920, 0, 1600, 1200}, {FakeDisplays::modeOf(1600, 1200, 60)}}};
    // The backend is a plain pointer to this fixture's member, so TearDown has to clear it before
    // the fixture is destroyed.
    util::setDisplayBackend(&displays);
    begin();
    edited().menublood = 1;
    ASSERT_TRUE(wiring.build(*loop));
    w->window = displays.window();
    // The hooks read the rate through this pointer. Tests assign to menus.rate in place, which
    // keeps the address valid.
    wiring.menuRate = &menus.rate;
  }
  void TearDown() override {
    // The base goes first, while the played displays are still installed for whatever it shuts
    // down.
    FrontendFixture::TearDown();
    util::setDisplayBackend(nullptr);
    util::resolutionLive() = {};
    // The environment belongs to the whole process, so a forced class would otherwise reach the
    // tests that run later.
    unsetenv("VESK_GPU_CLASS");
  }
  std::vector<std::string> labels() const {
    std::vector<std::string> out;
    for (const Frontend::Extra& row : wiring.frontend->rows) out.push_back(row.label);
    return out;
  }
  // The reference points into the current list and is dead once an action replaces the rows. A
  // missing label records a failure and gives the first row, so the list must not be empty.
  const Frontend::Extra& row(const std::string& label) {
    for (const Frontend::Extra& r : f().rows)
      if (r.label == label) return r;
    ADD_FAILURE() << "no row " << label;
    return f().rows.front();
  }
  // As the front end does: a copy runs, since the action may replace the
  // rows.
  void choose(const std::string& label) {
    const std::function<void()> act = row(label).activate;
    act();
  }
  std::string revertText() { return row("Revert").value(); }
  // The loop's clock moves on; the menu pass's countdown step follows.
  void after(int ms) {
    // The clock counts nanoseconds: after(999) adds 999,000,000.
    clock.t += static_cast<std::uint64_t>(ms) * 1'000'000;
    wiring.resolutionCountdown();
  }
  // Exclusive full screen at 1920 x 1080, kept.
  void exclusiveAt1920() {
    // The size is set before the mode, so that entering exclusive full screen already uses it. The
    // confirmation tests rely on 1920 x 1080 as the size to go back to.
    edited().resolution_fullscreen = {1920, 1080};
    wiring.hooks.setDisplayMode(2);
    // A failed ASSERT returns from this helper only; the calling test carries on.
    ASSERT_EQ(util::displayMode(w->window), 2);
  }
};

TEST_F(DisplayPages, TheDisplayModeIsSetOnTheWindowKeptInTheSettingsAndSaved) {
  // The order of the cases matters, as each starts from the state the last one left. Mode 0
  // expects exclusive to be still set because the case before it asked for 2; straight after mode
  // 1 it would be clear.
  struct Case {
    int asked, mode;
    bool fullscreen, exclusive;
  };
  // -1 is windowed and keeps the exclusive choice; 5 is exclusive.
  for (const Case c : {Case{1, 1, true, false}, Case{2, 2, true, true}, Case{0, 0, false, true},
                       Case{5, 2, true, true}, Case{-1, 0, false, true}}) {
    SCOPED_TRACE(c.asked);
    // 7 is a marker and no real state, so finding it gone afterwards proves that the value was
    // written again.
    util::fullscreenLive() = 7;
    wiring.hooks.setDisplayMode(c.asked);
    EXPECT_EQ(util::displayMode(w->window), c.mode);
    EXPECT_EQ(wiring.hooks.displayMode(), c.mode);
    EXPECT_EQ(edited().fullscreen != 0, c.fullscreen);
    EXPECT_EQ(edited().exclusive != 0, c.exclusive);
    EXPECT_EQ(saved().fullscreen != 0, c.fullscreen);
    EXPECT_EQ(saved().exclusive != 0, c.exclusive);
    EXPECT_NE(util::fullscreenLive(), 7);  // read again from the window
  }
}

TEST_F(DisplayPages, ResettingTheVideoPageTakesTheWindowToTheDefaultDisplayMode) {
  // The player's choice of a window, and of exclusive full screen.
  for (const int from : {0, 2}) {
    SCOPED_TRACE(from);
    // Both starting modes differ from the default of 1, so the check passes only if the reset
    // moves the window itself and not just the settings.
    wiring.hooks.setDisplayMode(from);
    ASSERT_EQ(util::displayMode(w->window), from);
    wiring.hooks.openResetPage(0);
    choose("Reset");
    EXPECT_EQ(util::displayMode(w->window), 1) << "borderless, as saved";
    EXPECT_EQ(saved().fullscreen, 1);
    EXPECT_EQ(saved().exclusive, 0);
    EXPECT_EQ(wiring.hooks.displayMode(), 1) << "the Display Mode row shows what the window is";
  }
}

TEST_F(DisplayPages, TheResolutionTextNamesTheSizeOfTheModeOrTheDesktop) {
  edited().resolution_window = {1280, 720};
  edited().resolution_fullscreen = {1680, 1050};
  EXPECT_EQ(wiring.hooks.resolutionText(), "1280 x 720");
  EXPECT_EQ(f().optionsText(), "1280 x 720");
  // An empty size stands for Auto.
  edited().resolution_window = {};
  EXPECT_EQ(wiring.hooks.resolutionText(), "Auto");
  // Borderless takes the desktop's size, so the 1680 x 1050 still stored for full screen must not
  // show.
  wiring.hooks.setDisplayMode(1);
  EXPECT_EQ(wiring.hooks.resolutionText(), "Desktop");
  wiring.hooks.setDisplayMode(2);
  EXPECT_EQ(wiring.hooks.resolutionText(), "1680 x 1050");
  edited().resolution_fullscreen = {};
  // Asked for again so that the emptied size is applied. The played window then has a display
  // mode, which gives Auto; the reset below takes it away.
  wiring.hooks.setDisplayMode(2);
  EXPECT_EQ(wiring.hooks.resolutionText(), "Auto");
  // Exclusive without a display mode of its own is at the desktop's size.
  displays.mode.reset();
  EXPECT_EQ(wiring.hooks.resolutionText(), "Desktop");
}

TEST_F(DisplayPages, TheDisplayRowMovesTheWindowInTurnAndByName) {
  EXPECT_EQ(wiring.hooks.displayNames(),
            (std::vector<std::string>{"Wide (1920 x 1080)", "Square (1600 x 1200)"}));
  EXPECT_EQ(wiring.hooks.displayName(), "Wide (1920 x 1080)");
  wiring.hooks.nextDisplay();
  // Display ids count from 1 here, so 2 is the second entry of the list.
  EXPECT_EQ(displays.windowDisplay, 2u);
  EXPECT_EQ(wiring.hooks.displayName(), "Square (1600 x 1200)");
  // The setting keeps the bare name, while chooseDisplay takes the whole label with the size in
  // it.
  EXPECT_EQ(saved().display, "Square");
  wiring.hooks.nextDisplay();  // wraps to the first
  EXPECT_EQ(displays.windowDisplay, 1u);
  EXPECT_EQ(saved().display, "Wide");
  wiring.hooks.chooseDisplay("Square (1600 x 1200)");
  EXPECT_EQ(displays.windowDisplay, 2u);
  EXPECT_EQ(edited().display, "Square");
  // A label that matches no display changes neither the window nor the setting.
  wiring.hooks.chooseDisplay("Nowhere");
  EXPECT_EQ(displays.windowDisplay, 2u);
  EXPECT_EQ(edited().display, "Square");
  // A window on no listed display: "Primary", and the next is the second.
  displays.windowDisplay = 9;
  EXPECT_EQ(wiring.hooks.displayName(), "Primary");
  wiring.hooks.nextDisplay();
  EXPECT_EQ(displays.windowDisplay, 2u);
}

TEST_F(DisplayPages, OneDisplayGivesNoNextDisplay) {
  displays.list.pop_back();
  // The name matches no listed display, so any write to the setting would show.
  edited().display = "Kept";
  wiring.hooks.nextDisplay();
  EXPECT_EQ(displays.windowDisplay, 1u);
  EXPECT_EQ(edited().display, "Kept");
}

TEST_F(DisplayPages, TheFullscreenListKeepsTheScreensShapeUntilShowAll) {
  edited().aspect = 2;  // 16:10 besides the desktop's 16:9
  // 1024 x 768 is 4:3 and fits neither shape, yet it stays listed because it is the current size.
  // 1280 x 1024 is 5:4 and not current, so only it waits for Show All.
  edited().resolution_fullscreen = {1024, 768};
  wiring.hooks.setDisplayMode(2);
  f().openResolution();
  EXPECT_EQ(f().rowsTitle, "Fullscreen Resolution");
  EXPECT_EQ(f().rowsCategory, -1);
  EXPECT_EQ(labels(), (std::vector<std::string>{"Auto (Desktop)", "1024 x 768", "1600 x 900",
                                                "1680 x 1050", "1920 x 1080", "Show All"}));
  EXPECT_EQ(row("1024 x 768").value(), "Current");
  EXPECT_EQ(row("1600 x 900").value(), "");
  EXPECT_EQ(row("Auto (Desktop)").help, "Exclusive fullscreen at the desktop's resolution");
  choose("Show All");
  EXPECT_EQ(labels(),
            (std::vector<std::string>{"Auto (Desktop)", "1024 x 768", "1280 x 1024", "1600 x 900",
                                      "1680 x 1050", "1920 x 1080", "Show Fewer"}));
  choose("Show Fewer");
  EXPECT_EQ(labels().back(), "Show All");
  // Nothing of another shape: no toggle.
  displays.list[0].modes = {FakeDisplays::modeOf(1600, 900, 60),
                            FakeDisplays::modeOf(1920, 1080, 60)};
  // With no size chosen, the mark for the current choice moves to the Auto row.
  edited().resolution_fullscreen = {};
  f().openResolution();
  EXPECT_EQ(labels(), (std::vector<std::string>{"Auto (Desktop)", "1600 x 900", "1920 x 1080"}));
  EXPECT_EQ(row("Auto (Desktop)").value(), "Current");
  f().rowsBack();
  EXPECT_EQ(f().rowsTitle, "Video");
}

TEST_F(DisplayPages, AWindowSizeIsSavedAtOnceAndBorderlessHasNoPage) {
  wiring.hooks.setDisplayMode(0);
  f().openResolution();
  EXPECT_EQ(f().rowsTitle, "Window Size");
  // An ASSERT, since front() on an empty list is undefined.
  ASSERT_FALSE(f().rows.empty());
  EXPECT_EQ(f().rows.front().label, "Auto (As Sized)");
  EXPECT_EQ(labels().back(), "1600 x 900");  // the biggest that fits 1080 lines with a title
  choose("1280 x 720");
  EXPECT_EQ(f().rowsTitle, "Video");
  EXPECT_EQ(saved().resolution_window, (Size{1280, 720}));
  EXPECT_EQ(displays.w, 1280);
  EXPECT_FALSE(wiring.resKeep.active);

  wiring.hooks.setDisplayMode(1);
  // Makes sure that the window really is borderless, so that the page staying shut below is due to
  // the mode.
  ASSERT_NE(displays.windowFlags & kBorderlessFlag, 0u);
  f().openResolution();
  // The title is still the one the window size choice went back to.
  EXPECT_EQ(f().rowsTitle, "Video");  // nothing shown
}

TEST_F(DisplayPages, TheSameFullscreenSizeIsSavedWithoutAsking) {
  exclusiveAt1920();
  f().openResolution();
  choose("1920 x 1080");
  EXPECT_EQ(f().rowsTitle, "Video");
  EXPECT_FALSE(wiring.resKeep.active);
  EXPECT_EQ(saved().resolution_fullscreen, (Size{1920, 1080}));
}

TEST_F(DisplayPages, ANewFullscreenSizeCountsDownAndGoesBackByItself) {
  exclusiveAt1920();
  f().openResolution();
  choose("1600 x 900");
  EXPECT_EQ(f().rowsTitle, "Keep this resolution?");
  EXPECT_EQ(labels(), (std::vector<std::string>{"Keep", "Revert"}));
  ASSERT_TRUE(displays.mode);
  EXPECT_EQ(displays.mode->w, 1600);                             // shown at once
  EXPECT_EQ(saved().resolution_fullscreen, (Size{1920, 1080}));  // not saved yet
  EXPECT_EQ(revertText(), "In 10 s");
  std::vector<std::string> shown;
  // Nine steps of a second go from 10 s to 1 s. The last second is split to pin the limit: at
  // 9,999 ms the question still stands, at 10,000 ms the old size returns.
  for (int i = 0; i < 9; ++i) {
    after(1000);
    shown.push_back(revertText());
  }
  EXPECT_EQ(shown, (std::vector<std::string>{"In 9 s", "In 8 s", "In 7 s", "In 6 s", "In 5 s",
                                             "In 4 s", "In 3 s", "In 2 s", "In 1 s"}));
  after(999);
  EXPECT_EQ(f().rowsTitle, "Keep this resolution?");
  after(1);
  EXPECT_FALSE(wiring.resKeep.active);
  EXPECT_EQ(f().rowsTitle, "Video");
  EXPECT_EQ(edited().resolution_fullscreen, (Size{1920, 1080}));
  EXPECT_EQ(saved().resolution_fullscreen, (Size{1920, 1080}));
  ASSERT_TRUE(displays.mode);
  EXPECT_EQ(displays.mode->w, 1920);
}

TEST_F(DisplayPages, KeepSavesTheNewSizeAndEscapeRevertsIt) {
  edited().aspect = 2;  // 16:10 listed
  exclusiveAt1920();
  f().openResolution();
  choose("1680 x 1050");
  // 7,500 ms are left and the text rounds up, so it reads 8 s and not 7.
  after(2500);
  EXPECT_EQ(revertText(), "In 8 s");
  choose("Keep");
  EXPECT_EQ(f().rowsTitle, "Video");
  EXPECT_EQ(saved().resolution_fullscreen, (Size{1680, 1050}));
  // Well past the ten seconds: Keep must have ended the countdown, or the size would go back now.
  after(20'000);
  EXPECT_EQ(edited().resolution_fullscreen, (Size{1680, 1050}));

  f().openResolution();
  choose("1600 x 900");
  // Back on the question counts as Revert, and returns to 1680 x 1050, the size last kept, not to
  // the 1920 x 1080 of the start.
  f().rowsBack();  // Escape
  EXPECT_EQ(f().rowsTitle, "Video");
  EXPECT_EQ(edited().resolution_fullscreen, (Size{1680, 1050}));
  EXPECT_EQ(displays.mode->w, 1680);
  EXPECT_FALSE(wiring.resKeep.active);
}

TEST_F(DisplayPages, LeavingTheConfirmationKeepsTheSizeUnsaved) {
  exclusiveAt1920();
  f().openResolution();
  choose("1600 x 900");
  // Another page replaces the question without an answer. The next countdown step, 1 ms later,
  // drops the countdown without reverting, so the later 20 s change nothing and leave the Gameplay
  // page alone.
  f().openCategory(3);
  after(1);
  EXPECT_FALSE(wiring.resKeep.active);
  after(20'000);
  EXPECT_EQ(f().rowsTitle, "Gameplay");
  EXPECT_EQ(edited().resolution_fullscreen, (Size{1600, 900}));
  EXPECT_EQ(saved().resolution_fullscreen, (Size{1920, 1080}));
}

TEST_F(DisplayPages, TheAutoMenuRateAndLiveBackgroundFollowTheGraphicsAndTheMenusPace) {
  // A cap can only lower the rate: 90 brings 120 down to 90, 200 leaves it at 120, and 0 sets no
  // limit. Class 1 or a background switched off for slowness gives 60 by itself.
  struct Case {
    int gpuClass;
    bool liveOff;
    int cap;
    const char* rate;
    const char* live;
  };
  for (const Case c :
       {Case{0, false, 0, "120 fps", "on"}, Case{1, false, 0, "60 fps", "off, integrated graphics"},
        Case{0, true, 0, "60 fps", "off, the menu ran slow"}, Case{0, false, 90, "90 fps", "on"},
        Case{0, false, 200, "120 fps", "on"}}) {
    SCOPED_TRACE(c.rate);
    // Starts each case from the defaults, so nothing a hook stored for the case before remains.
    menus.rate = {};
    menus.rate.gpuClass = c.gpuClass;
    menus.rate.liveOff = c.liveOff;
    menus.rate.cap = c.cap;
    EXPECT_EQ(wiring.hooks.autoFrameRateText(), c.rate);
    EXPECT_EQ(wiring.hooks.liveBackgroundStatus(), c.live);
  }
  // Not yet decided: the probe runs; a class forced to mid gives 60.
  menus.rate = {};
  // Must be set before the first hook call, because that call runs the probe.
  setenv("VESK_GPU_CLASS", "mid", 1);
  EXPECT_EQ(wiring.hooks.autoFrameRateText(), "60 fps");
  // Class 0 gave 120 fps in the first case above, so the 60 here comes from more than gpuClass
  // alone, and the live background stays on.
  EXPECT_EQ(menus.rate.gpuClass, 0);
  EXPECT_EQ(wiring.hooks.liveBackgroundStatus(), "on");
}

// The probe's line names the live background's choice in the settings the
// menus edit, not what a game left in the running ones.
TEST_F(DisplayPages, TheProbesLineNamesTheLiveBackgroundTheMenusEdit) {
  edited().livebg = 1;     // On
  s->settings.livebg = 2;  // Off
  // Back to undecided, so that the status call below probes and writes its line. The two settings
  // differ, which lets the ending tell which one was read.
  menus.rate = {};
  setenv("VESK_GPU_CLASS", "weak", 1);
  // Has to exist before the call whose line it is to catch.
  test::LogCapture log;
  wiring.hooks.liveBackgroundStatus();
  const std::vector<std::string> lines = log.lines();
  ASSERT_EQ(log.count("live background: "), 1) << ::testing::PrintToString(lines);
  for (const std::string& line : lines) {
    if (line.starts_with("live background: ")) {
      EXPECT_TRUE(line.ends_with("(integrated / software graphics): On")) << line;
    }
  }
}

// The menus in the loop, on the played displays without a window of SDL's.
struct DisplayPagesInTheLoop : test::FrontendFixture {
  FakeDisplays displays;
  MenuPicture picture;
  void SetUp() override {
    FrontendFixture::SetUp();
    displays.list = {{"Wide",
                      {0, 0, 1920, 1080},
                      {FakeDisplays::modeOf(1280, 720, 60), FakeDisplays::modeOf(1920, 1080, 60)}}};
    util::setDisplayBackend(&displays);
    // Here the loop builds the menus during its own passes, so there is no direct wiring.build as
    // in the fixture above.
    installFrontend(menus, menuHooks, wiring, picture, hooks, false);
    begin();
    edited().menublood = 1;
    w->readyToPlay = true;
  }
  void TearDown() override {
    FrontendFixture::TearDown();
    util::setDisplayBackend(nullptr);
    util::resolutionLive() = {};
  }
};

TEST_F(DisplayPagesInTheLoop, TheMenuPassTakesANewFullscreenSizeBackOnceItsTimeIsUp) {
  // The first pass builds the menus and the second runs them.
  passes(2);
  ASSERT_EQ(w->screenState, kMenuScreen);
  edited().resolution_fullscreen = {1920, 1080};
  wiring.hooks.setDisplayMode(2);
  f().openResolution();
  // The action is copied out and run after the loop, because it replaces the very rows being
  // walked.
  std::function<void()> pick;
  for (const Frontend::Extra& row : f().rows)
    if (row.label == "1280 x 720") pick = row.activate;
  ASSERT_TRUE(pick);
  pick();
  ASSERT_EQ(f().rowsTitle, "Keep this resolution?");
  passes(1);
  EXPECT_EQ(f().rowsTitle, "Keep this resolution?");
  // The whole ten seconds in nanoseconds. Nothing calls the countdown step by hand here, so the
  // size goes back only if the menu pass runs it.
  clock.t += 10'000'000'000ULL;
  passes(1);
  EXPECT_EQ(f().rowsTitle, "Video");
  EXPECT_EQ(edited().resolution_fullscreen, (Size{1920, 1080}));
  EXPECT_EQ(saved().resolution_fullscreen, (Size{1920, 1080}));
}

}  // namespace
}  // namespace vesk
