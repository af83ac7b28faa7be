// The light-gun rows: a seat's calibration reset row, and the Light Guns
// page with its waits for a trigger, its devices and its clear rows, all
// read live through the session's hooks.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <string>
#include <vector>

#include "game/frontend/settings_row.h"
#include "game/menu_pages/menu_pages.h"
#include "game/settings/launch_config.h"

namespace vesk::game {
namespace {

// The four values that stand for "not calibrated": a row compares against them to choose its text,
// and a reset writes them back.
constexpr std::array<float, 4> kUncalibrated = {0.1f, 0.1f, 0.9f, 0.9f};

// The comparison has no tolerance: 0.8999f and 0.9000001f both differ from 0.9f and count as
// calibrated, however close they are.
TEST(LightGunRow, ShowsAndResetsTheCalibration) {
  const struct {
    std::array<float, 4> cal;
    bool calibrated;
  } cases[] = {{kUncalibrated, false},
               {{0.1f, 0.1f, 0.9f, 0.8999f}, true},
               {{0.1f, 0.1f, 0.9f, 0.9000001f}, true},
               {{0.12f, 0.08f, 0.93f, 0.91f}, true}};
  for (const auto& c : cases) {
    // A copy, because the row writes through the pointer it is given; the array has to outlive the
    // row.
    std::array<float, 4> cal = c.cal;
    int resets = 0;
    // Starts with one row in the list, so a size of 2 shows that the new row is appended and
    // nothing is replaced.
    Rows rows(1);
    lightGunRow(rows, "Light Gun: Player 3 (4P)", cal.data(), [&] { ++resets; });
    ASSERT_EQ(rows.size(), 2u);
    const Frontend::Extra& r = rows.back();
    EXPECT_EQ(r.label, "Light Gun: Player 3 (4P)");
    EXPECT_EQ(r.value(), c.calibrated ? "Reset" : "Not Calibrated") << c.cal[3];
    const RowState s = rowState(r);
    EXPECT_TRUE(s.experimental);
    EXPECT_EQ(s.usable, c.calibrated) << c.cal[3];
    EXPECT_EQ(s.note, c.calibrated ? ""
                                   : "Experimental: not calibrated yet: press F9 in the game to "
                                     "calibrate the light gun");
    EXPECT_EQ(r.help, "Reset the light gun's calibration (F9 in the game calibrates it again)");
    // Also run for the uncalibrated case, whose row is not usable: activate itself does not check
    // that, so the reset happens and the callback is called there too.
    r.activate();
    EXPECT_EQ(cal, kUncalibrated);
    EXPECT_EQ(resets, 1);
    EXPECT_EQ(r.value(), "Not Calibrated");
  }
  std::array<float, 4> cal = {0.2f, 0.2f, 0.7f, 0.7f};
  Rows rows;
  // lightGunRow returns the list, so back() is the row just added. Without a callback the values
  // are still reset.
  lightGunRow(rows, "Gun", cal.data(), nullptr).back().activate();
  EXPECT_EQ(cal, kUncalibrated);
}

// Four seats whose devices and names live in config, with hooks that answer from the members
// below. A test can therefore change a member and read the same rows again, but must call build()
// after replacing a hook.
struct GunPage : ::testing::Test {
  LaunchConfig config;
  MenuHooks hooks;
  Rows rows;
  int commits = 0;
  std::vector<int> awaited;
  // The seat being waited for, counted from 0, or -1 while no seat waits.
  int waiting = -1, seconds = 7;
  // Empty means the mice can be read and the page has no warning row.
  std::string unreadable;
  std::vector<std::string> unplugged;

  GunPage() {
    hooks.commit = [this] { ++commits; };
    hooks.awaitGun = [this](int seat) { awaited.push_back(seat); };
    hooks.gunAwaited = [this] { return waiting; };
    hooks.gunWaitSeconds = [this] { return seconds; };
    // A device counts as connected unless its path is listed in unplugged.
    hooks.gunConnected = [this](const std::string& d) {
      return std::find(unplugged.begin(), unplugged.end(), d) == unplugged.end();
    };
    hooks.miceUnreadable = [this] { return unreadable; };
    // With the names below this covers each kind of seat: 0 and 3 have a device and a name, 1 has
    // neither, and 2 has a device without a name, which shows as "Device".
    config.gunDev = {"/dev/input/event7", "", "/dev/input/event9", "/dev/input/event4"};
    config.gunName = {"Sinden Lightgun", "", "", "GUN4IR Pro"};
  }

  void build() { rows = menuGunAssignRows(config, hooks); }
  std::vector<std::string> labels() const {
    std::vector<std::string> l;
    for (const Frontend::Extra& r : rows) l.push_back(r.label);
    return l;
  }
  // The caller keeps first + count within the rows; the index is not checked.
  std::vector<std::string> values(int first, int count) const {
    std::vector<std::string> v;
    for (int i = first; i < first + count; ++i) v.push_back(rows[i].value());
    return v;
  }
};

// The tests index rows by this order: players at 0 to 3, their clear rows at 4 to 7 and Clear All
// at 8. The warning row, when present, goes in front and moves them all by one.
const std::vector<std::string> kPageLabels = {"Player 1",       "Player 2",       "Player 3 (4P)",
                                              "Player 4 (4P)",  "Clear Player 1", "Clear Player 2",
                                              "Clear Player 3", "Clear Player 4", "Clear All"};

TEST_F(GunPage, RowsAndTheMiceWarning) {
  build();
  EXPECT_EQ(labels(), kPageLabels);
  EXPECT_EQ(
      rows[2].help,
      "Click, then pull the trigger of the gun (or click the mouse) for Player 3. Esc: cancel");
  EXPECT_EQ(rows[5].help, "Player 2 takes the first light gun / mouse used again");
  EXPECT_EQ(rows[8].help,
            "Every player takes the light guns / mice in the order first used (as before)");
  for (const Frontend::Extra& r : rows) EXPECT_FALSE(rowState(r).experimental) << r.label;

  // A missing hook gives the same page as an empty answer: no warning row.
  hooks.miceUnreadable = nullptr;
  build();
  EXPECT_EQ(labels(), kPageLabels);

  int reopened = 0;
  hooks.miceUnreadable = [this] { return unreadable; };
  hooks.openLightGunPage = [&] { ++reopened; };
  // Set before build(), because whether the warning row exists is decided when the rows are made.
  unreadable = "Add yourself to the input group to read the mice";
  build();
  ASSERT_EQ(rows.size(), kPageLabels.size() + 1);
  EXPECT_EQ(rows[0].label, "Mice Not Readable");
  EXPECT_EQ(rows[0].value(), "Check Again");
  EXPECT_EQ(rows[0].help, unreadable);
  // Check Again reopens the page, so the rows are made anew and the warning can go once the mice
  // can be read.
  rows[0].activate();
  EXPECT_EQ(reopened, 1);
  EXPECT_EQ(rows[1].label, "Player 1");
}

TEST_F(GunPage, PlayersShowTheirDevicesAndTheWait) {
  build();
  EXPECT_EQ(values(0, 4),
            (std::vector<std::string>{"Sinden Lightgun", "First Used", "Device", "GUN4IR Pro"}));
  // No rebuild here: the connection is asked for on each read of the value.
  unplugged = {"/dev/input/event9"};
  EXPECT_EQ(rows[2].value(), "Device (Not Connected)");
  // The count is read on every frame while the session waits.
  waiting = 1;
  EXPECT_EQ(values(0, 4), (std::vector<std::string>{"Sinden Lightgun", "Pull the Trigger... 7",
                                                    "Device (Not Connected)", "GUN4IR Pro"}));
  seconds = 6;
  EXPECT_EQ(rows[1].value(), "Pull the Trigger... 6");
  waiting = 0;
  EXPECT_EQ(rows[0].value(), "Pull the Trigger... 6");
  EXPECT_EQ(rows[1].value(), "First Used");

  // Event9 is still listed as unplugged and seat 0 still waits, so the changes below come from the
  // missing hooks alone: no countdown hook reads as 0 seconds, and no connection hook reads as
  // connected.
  hooks.gunWaitSeconds = nullptr;
  hooks.gunConnected = nullptr;
  build();
  EXPECT_EQ(rows[0].value(), "Pull the Trigger... 0");
  EXPECT_EQ(rows[2].value(), "Device");
  // Without this hook no seat counts as waiting, although waiting is still 0.
  hooks.gunAwaited = nullptr;
  build();
  EXPECT_EQ(rows[0].value(), "Sinden Lightgun");
}

TEST_F(GunPage, PlayerRowsAskTheSessionToWait) {
  build();
  // The row passes its seat counted from 0, so Player 4 asks for 3. It only starts the wait: the
  // stored device stays and nothing is committed.
  rows[3].activate();
  rows[0].activate();
  EXPECT_EQ(awaited, (std::vector<int>{3, 0}));
  EXPECT_EQ(commits, 0);
  EXPECT_EQ(config.gunDev[3], "/dev/input/event4");
  hooks.awaitGun = nullptr;
  build();
  rows[1].activate();
  // Still the two requests from before: without the hook the row does nothing.
  EXPECT_EQ(awaited.size(), 2u);
}

TEST_F(GunPage, ClearRows) {
  build();
  // Reads the notes of the four clear rows on each call, so the same rows can be compared before
  // and after clearing.
  const auto notes = [&] {
    std::vector<std::string> n;
    for (int i = 4; i < 8; ++i) n.push_back(rows[i].note());
    return n;
  };
  EXPECT_EQ(notes(), (std::vector<std::string>{"", "No device assigned", "", ""}));
  EXPECT_FALSE(rowState(rows[5]).usable);
  // Clear Player 4 empties both the device and the name of seat 3, leaves the other seats and
  // commits once.
  rows[7].activate();
  EXPECT_EQ(config.gunDev[3], "");
  EXPECT_EQ(config.gunName[3], "");
  EXPECT_EQ(config.gunDev[0], "/dev/input/event7");
  EXPECT_EQ(rows[3].value(), "First Used");
  EXPECT_EQ(commits, 1);
  rows[8].activate();
  EXPECT_EQ(config.gunDev, (LaunchConfig::Texts4{}));
  EXPECT_EQ(config.gunName, (LaunchConfig::Texts4{}));
  EXPECT_EQ(notes(), std::vector<std::string>(4, "No device assigned"));
  // Clear All empties the four seats with a single commit, not one for each seat.
  EXPECT_EQ(commits, 2);
}

}  // namespace
}  // namespace vesk::game
