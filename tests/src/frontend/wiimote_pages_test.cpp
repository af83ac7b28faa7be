// The Wii Remote pages in the session: the overview's rows and what they
// switch and save, each player's page with the remote's state, its button
// capture, calibration and smoothing, the way back, and the refresh that
// keeps a shown page current.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "game/input/wiimotes.h"
#include "src/frontend/frontend_session.h"
#include "tests/game/menu_pages/row_named.h"
#include "tests/src/frontend_fixture.h"
#include "tests/src/pad_menus_fixture.h"
#include "tests/support/log_capture.h"

namespace vesk {
namespace {

using game::Frontend;
using game::test::rowNamed;
namespace wii = game::wii;

// A transport that records what it was asked.
struct Calls {
  // One word for each call, in the order of the calls: on, off or scan.
  std::vector<std::string> said;
};
// Stands in for the real transport. It reports nothing of its own, so the tests write the remotes'
// state straight into the Wiimotes object.
class RecordingBackend final : public wii::Backend {
 public:
  explicit RecordingBackend(std::shared_ptr<Calls> calls) : calls_(std::move(calls)) {}
  void Enable(bool enabled, bool) override { calls_->said.push_back(enabled ? "on" : "off"); }
  void Scan() override { calls_->said.push_back("scan"); }
  void SetRumble(int, bool) override {}
  wii::PollState Poll() override { return {}; }

 private:
  // Shared with the test, which can read the record whatever becomes of the backend that wrote it.
  std::shared_ptr<Calls> calls_;
};

// Builds the front end with its Wii Remote pages over a Wiimotes object of the test's own. The
// helpers reach one player's remote or profile by index from 0, while the pages number the players
// from 1, so remote(1) is Player 2.
struct WiiPages : test::FrontendFixture {
  MenuPicture picture;
  game::Wiimotes remotes;
  std::shared_ptr<Calls> calls = std::make_shared<Calls>();
  test::LogCapture log;
  // Counts the page rebuilds through the addRows callback, which adds no rows here.
  int rebuilds = 0;

  void SetUp() override {
    FrontendFixture::SetUp();
    // The factory keeps its own share of the record, so each backend it makes writes to the same
    // list.
    remotes.makeBackend = [c = calls] { return std::make_unique<RecordingBackend>(c); };
    installFrontend(menus, menuHooks, wiring, picture, hooks, true);
    // Set before the build, so that the pages are made over these remotes.
    wiring.wiimotes = &remotes;
    begin();
    edited().menublood = 1;
    ASSERT_TRUE(wiring.build(*loop));
    // Set after the build, so the first building of the page is not counted.
    f().addRows = [this](std::vector<Frontend::Extra>&, const std::string&) { ++rebuilds; };
  }
  wii::Remote& remote(int p) { return remotes.remotes[static_cast<std::size_t>(p)]; }
  wii::Profile& profile(int p) { return remotes.settings.profiles[static_cast<std::size_t>(p)]; }
  const Frontend::Extra& row(const std::string& label) { return rowNamed(f().rows, label); }
  std::string value(const std::string& label) { return row(label).value(); }
  std::string note(const std::string& label) {
    const Frontend::Extra& r = row(label);
    // A row need not have a note, and calling an empty std::function would throw.
    return r.note ? r.note() : std::string();
  }
  std::string file() const { return s->settingsFolder + "wiimotes.ini"; }
  // Reads the file anew, so a check on it tells what was really written and not what is held in
  // memory.
  wii::Settings saved() const {
    wii::Settings read;
    EXPECT_TRUE(read.Load(file()));
    return read;
  }
  void plugIn(int p) {
    // Support has to be on as well: with it off, a connected remote still shows as "Support Off".
    remotes.settings.enabled = true;
    // Replaces the whole remote, so the fields not named here go back to their defaults.
    remote(p) = {.connected = true, .known = true, .irValid = true, .battery = 80, .dots = 2};
  }
};

TEST_F(WiiPages, TheOverviewListsTheBackEndAndTheFourPlayersAndGoesBackToControls) {
  wiring.hooks.openWiimotePage();
  EXPECT_EQ(f().pageId, Frontend::kSettingsList);
  EXPECT_EQ(f().rowsTitle, "Wii Remotes");
  EXPECT_EQ(f().rowsCategory, -1);
  std::vector<std::string> labels;
  for (const Frontend::Extra& r : f().rows) labels.push_back(r.label);
  EXPECT_EQ(labels, (std::vector<std::string>{"Support", "Rumble", "Scan for Remotes", "Player 1",
                                              "Player 2", "Player 3 (4P)", "Player 4 (4P)"}));
  // The mark is an optional callback: Player 2 has none, Player 4 has one that answers true.
  EXPECT_FALSE(row("Player 2").experimental);
  ASSERT_TRUE(row("Player 4 (4P)").experimental);
  EXPECT_TRUE(row("Player 4 (4P)").experimental());
  f().rowsBack();
  EXPECT_EQ(f().rowsTitle, "Controls");
  EXPECT_EQ(f().rowsCategory, 2);
}

TEST_F(WiiPages, AConnectionTextForEachStateOfAPlayersSlot) {
  struct Case {
    bool enabled, connected, known, searching, refused;
    const char* text;
  };
  // The order of the tests behind the text matters, so several flags are set at once. Support off
  // hides all else, a connection hides a refusal, a reserved slot comes before both refusal and
  // search, and a refusal comes before the search: {true, false, false, true, true} reads "No
  // permission (udev rule)".
  for (const Case c : {Case{false, true, true, true, true, "Support Off"},
                       Case{true, true, true, false, true, "Connected"},
                       Case{true, true, false, false, false, "Connected / unassigned"},
                       Case{true, false, true, true, true, "Disconnected / reserved"},
                       Case{true, false, false, true, true, "No permission (udev rule)"},
                       Case{true, false, false, false, true, "No permission (udev rule)"},
                       Case{true, false, false, true, false, "Searching..."},
                       Case{true, false, false, false, false, "Not connected"}}) {
    SCOPED_TRACE(c.text);
    remotes.settings.enabled = c.enabled;
    remotes.searching = c.searching;
    remotes.noPermission = c.refused;
    // Both flags are written in each case, so nothing carries over from the case before.
    remote(1).connected = c.connected;
    remote(1).known = c.known;
    wiring.hooks.openWiimotePage();
    EXPECT_EQ(value("Player 2"), c.text);
    // The player's own page has to give the same text as the overview's row.
    row("Player 2").activate();
    EXPECT_EQ(f().rowsTitle, "Wii Remote: Player 2");
    EXPECT_EQ(value("Connection"), c.text);
  }
}

TEST_F(WiiPages, SupportRumbleAndScanSwitchTheBackEndAndAreSaved) {
  wiring.hooks.openWiimotePage();
  EXPECT_EQ(value("Support"), "Off");
  EXPECT_EQ(value("Scan for Remotes"), "Scan");
  row("Support").activate();
  EXPECT_EQ(value("Support"), "On");
  // The whole list is compared: switching support on makes one call and starts no scan.
  EXPECT_EQ(calls->said, std::vector<std::string>{"on"});
  EXPECT_TRUE(saved().enabled);
  row("Rumble").activate();
  EXPECT_EQ(value("Rumble"), "Off");
  EXPECT_FALSE(saved().rumble);
  // Support goes off first, so the scan below has to switch it on by itself.
  row("Support").activate();
  EXPECT_FALSE(saved().enabled);
  row("Scan for Remotes").activate();
  // The scan is the last call, so whatever else the click asks of the backend has to come before
  // it.
  EXPECT_EQ(calls->said.back(), "scan");
  EXPECT_TRUE(saved().enabled) << "a scan switches support on";
  // Set by hand, as the recording backend reports no search. The row's text follows without the
  // page being opened again.
  remotes.searching = true;
  EXPECT_EQ(value("Scan for Remotes"), "Searching...");
}

TEST_F(WiiPages, WithoutARemoteThePlayersPageShowsNoStateAndOffersNoCapture) {
  wiring.hooks.openWiimotePage();
  row("Player 3 (4P)").activate();
  EXPECT_EQ(f().rowsTitle, "Wii Remote: Player 3");
  std::vector<std::string> labels;
  for (const Frontend::Extra& r : f().rows) labels.push_back(r.label);
  EXPECT_EQ(labels, (std::vector<std::string>{"Connection", "IR Tracking", "Battery", "Fire Button",
                                              "Reload Button", "Confirm Button",
                                              "Start / Pause Button", "Aim Calibration",
                                              "Calibrate Aim", "Reset Calibration",
                                              "Aim Smoothing"}));
  // Rows that only inform have no action at all.
  for (const char* information : {"Connection", "IR Tracking", "Battery", "Aim Calibration"})
    EXPECT_FALSE(row(information).activate) << information << " is an information row";
  EXPECT_EQ(value("IR Tracking"), "No remote");
  EXPECT_EQ(value("Battery"), "Unknown");
  EXPECT_EQ(value("Fire Button"), "B");
  EXPECT_EQ(note("Start / Pause Button"), "Connect this player's Wii Remote first");
  EXPECT_EQ(note("Calibrate Aim"),
            "Connect this player's Wii Remote first (Wii Remotes > Scan for Remotes)");
  // The row keeps its action without a remote, but a click only logs the reason and starts no
  // capture.
  row("Reload Button").activate();
  EXPECT_TRUE(log.has("wiimotes: Player 3 is not connected; cannot remap Reload Button"));
  row("Calibrate Aim").activate();
  EXPECT_TRUE(log.has("wiimotes: Player 3 is not connected; calibration not started"));
  // -1 means that no player is being calibrated.
  EXPECT_EQ(remotes.calibrationSlot(), -1);
}

TEST_F(WiiPages, ARemotesStateAndACaptureThatLeavingThePageCancels) {
  plugIn(0);
  wiring.hooks.openWiimotePage();
  row("Player 1").activate();
  EXPECT_EQ(value("IR Tracking"), "2 dots / Tracking");
  // The two dots stay and only the lock is lost. The text is asked for again on each reading, so
  // the open page shows it at once.
  remote(0).irValid = false;
  EXPECT_EQ(value("IR Tracking"), "2 dots / No lock");
  EXPECT_EQ(value("Battery"), "80%");
  EXPECT_EQ(note("Fire Button"), "");
  row("Fire Button").activate();
  // The arguments are the player and the button row, both from 0: Player 1 and the Fire Button.
  EXPECT_TRUE(remotes.BindingActive(0, 0));
  EXPECT_EQ(value("Fire Button"), "Press a button...");
  f().rowsBack();
  EXPECT_FALSE(remotes.BindingActive(0, 0)) << "leaving the page cancels the capture";
  EXPECT_EQ(f().rowsTitle, "Wii Remotes");
  row("Player 1").activate();
  row("Calibrate Aim").activate();
  EXPECT_EQ(remotes.calibrationSlot(), 0);
}

TEST_F(WiiPages, ACaptureEndsOnceItsPlayersPageIsGoneHoweverItWasLeft) {
  // Stands for one frame of the menus. The refresh and the check for an abandoned capture both
  // hang on this call.
  const auto frame = [this] { menuHooks.front.liveRows(); };
  plugIn(0);
  // The ASSERT inside ends only this lambda and not the test.
  const auto capture = [this] {
    wiring.hooks.openWiimotePage();
    row("Player 1").activate();
    row("Fire Button").activate();
    ASSERT_TRUE(remotes.BindingActive(0, 0));
  };
  // Three ways off the page that do not go through its back action. A category and another
  // player's page are settings lists too, so the kind of page alone cannot tell that the capture's
  // page is gone.
  const std::function<void()> leaves[] = {
      [this] { wiring.openCategory(0); },
      [this] { f().screenMainMenu(); },
      [this] { wiring.wiimotePlayerPage(1); },
  };
  for (const auto& leave : leaves) {
    capture();
    leave();
    // The capture need only end by the next frame, which notices that its page is no longer shown.
    frame();
    EXPECT_FALSE(remotes.BindingActive(0, 0)) << f().rowsTitle;
    EXPECT_EQ(remotes.bindingSlot(), -1);
  }

  // Its own page, rebuilt four times a second, keeps it running.
  capture();
  // Taken after the capture has started, so only the rebuilds of the eight quarter seconds below
  // are counted.
  const int before = rebuilds;
  for (int i = 0; i < 8; ++i) {
    clock.t += 250'000'000;
    frame();
  }
  EXPECT_EQ(rebuilds, before + 8);
  EXPECT_TRUE(remotes.BindingActive(0, 0));
  EXPECT_EQ(value("Fire Button"), "Press a button...");
  // No frame follows here: the back action cancels the capture by itself.
  f().rowsBack();
  EXPECT_EQ(remotes.bindingSlot(), -1) << "Back cancels it too";
}

TEST_F(WiiPages, ASavedCalibrationIsShownAndResetToTheIdentity) {
  plugIn(1);
  // Differs from the identity, so the reset has to change the matrix as well as the flag.
  profile(1).calibration.m = {2, 0, 0, 0, 2, 0, 0, 0, 1};
  profile(1).calibration.valid = true;
  wiring.wiimotePlayerPage(1);
  EXPECT_EQ(value("Aim Calibration"), "Set");
  EXPECT_EQ(note("Reset Calibration"), "");
  row("Reset Calibration").activate();
  EXPECT_EQ(value("Aim Calibration"), "Default");
  EXPECT_EQ(note("Reset Calibration"), "This player has no saved aim calibration");
  // Ones at places 0, 4 and 8, the diagonal of a 3 by 3 matrix.
  EXPECT_EQ(profile(1).calibration.m, (std::array<double, 9>{1, 0, 0, 0, 1, 0, 0, 0, 1}));
  EXPECT_FALSE(saved().profiles[1].calibration.valid);
}

TEST_F(WiiPages, AimSmoothingCyclesAndShowsAStoredLevelOutOfRangeAsTheNearest) {
  wiring.wiimotePlayerPage(0);
  // The reference is used across the clicks below, which holds only as long as the row's action
  // does not rebuild the page.
  const Frontend::Extra& smoothing = row("Aim Smoothing");
  EXPECT_EQ(smoothing.items, (std::vector<std::string>{"Off", "Light", "Strong"}));
  profile(0).smoothing = 2;
  EXPECT_EQ(smoothing.value(), "Strong");
  // Strong is the last of the three levels, so the step goes from 2 round to 0.
  smoothing.activate();
  EXPECT_EQ(smoothing.value(), "Off");
  EXPECT_EQ(saved().profiles[0].smoothing, 0);
  // A stored 7 reads as level 2 and -3 as level 0. The text and the index have to agree, since a
  // list shows one and selects by the other.
  for (const auto& [stored, shown] :
       std::vector<std::pair<int, std::string>>{{7, "Strong"}, {-3, "Off"}}) {
    profile(0).smoothing = stored;
    EXPECT_EQ(smoothing.value(), shown);
    EXPECT_EQ(smoothing.index(), shown == "Off" ? 0 : 2);
  }
  // An index past the end is brought to 2 before it is stored, so the file never gets the 5.
  smoothing.setIndex(5);
  EXPECT_EQ(profile(0).smoothing, 2);
  EXPECT_EQ(saved().profiles[0].smoothing, 2);
}

TEST_F(WiiPages, AFileThatCannotBeWrittenKeepsTheChangeForTheRun) {
  std::filesystem::create_directories(file());  // a folder where the file goes
  wiring.hooks.openWiimotePage();
  // Rumble starts switched on, so one click turns it off. The failed save must not turn it back.
  row("Rumble").activate();
  EXPECT_TRUE(log.has("wiimotes: could not save wiimotes.ini"));
  EXPECT_FALSE(remotes.settings.rumble);
  EXPECT_EQ(value("Rumble"), "Off");
}

TEST_F(WiiPages, AShownPageIsRebuiltFourTimesASecondAndNoOtherPage) {
  const auto frame = [this] { menuHooks.front.liveRows(); };
  f().screenMainMenu();
  const int before = rebuilds;
  // The clock counts nanoseconds. This is a full second, four times the refresh interval, and the
  // main menu still must not be rebuilt.
  clock.t += 1'000'000'000;
  frame();
  EXPECT_EQ(rebuilds, before) << "not on another page";
  wiring.wiimotePlayerPage(3);
  frame();
  // Counted after the page's first frame, so a rebuild by the opening or by that frame does not
  // matter.
  const int shown = rebuilds;
  // 249 ms is just too early; the 1 ms below makes it 250, and the rebuild comes at exactly that
  // point.
  clock.t += 249'000'000;
  frame();
  EXPECT_EQ(rebuilds, shown);
  clock.t += 1'000'000;
  frame();
  EXPECT_EQ(rebuilds, shown + 1);
  EXPECT_EQ(f().rowsTitle, "Wii Remote: Player 4") << "the same player's page";
  wiring.wiimotePage();
  clock.t += 250'000'000;
  frame();
  // The refresh has to rebuild the overview as the overview, not as the player's page shown before
  // it.
  EXPECT_EQ(f().rowsTitle, "Wii Remotes");
}

// As the program wires it: the pages show the session's own remotes.
struct WiiPagesOfTheSession : test::PadMenusFixture {};

TEST_F(WiiPagesOfTheSession, ThePagesShowTheRemotesOfThePads) {
  session.wiimotes.inert = true;
  build();
  ASSERT_TRUE(wiring.hooks.openWiimotePage);
  session.wiimotes.settings.enabled = true;
  // Known but not connected, at index 2: the row of Player 3 shows the slot as reserved.
  session.wiimotes.remotes[2].known = true;
  wiring.hooks.openWiimotePage();
  EXPECT_EQ(row("Support").value(), "On");
  EXPECT_EQ(row("Player 3 (4P)").value(), "Disconnected / reserved");
}

TEST_F(WiiPagesOfTheSession, ACalibrationTakesTheMenusInputUntilTheEventRouteCancelsIt) {
  session.wiimotes.inert = true;
  build();
  session.wiimotes.settings.enabled = true;
  // The pages offer a calibration only to a connected remote; without one the click below would
  // just log a message.
  session.wiimotes.remotes[0] = {.connected = true, .known = true, .irValid = true, .battery = 80, .dots = 2};
  EXPECT_FALSE(menuHooks.menu.view().calibrating);
  wiring.hooks.openWiimotePage();
  row("Player 1").activate();
  row("Calibrate Aim").activate();
  ASSERT_EQ(session.wiimotes.calibrationSlot(), 0);
  EXPECT_TRUE(menuHooks.menu.view().calibrating) << "the event route holds the keys and clicks";
  // Checked first, because calling an empty callback would throw.
  ASSERT_TRUE(menuHooks.menu.cancelCalibration);
  menuHooks.menu.cancelCalibration();  // Escape or the pad's east button
  // The slot is free again, and the view has to follow it, or the menus would go on holding back
  // the player's keys.
  EXPECT_EQ(session.wiimotes.calibrationSlot(), -1);
  EXPECT_FALSE(menuHooks.menu.view().calibrating);
}

}  // namespace
}  // namespace vesk
