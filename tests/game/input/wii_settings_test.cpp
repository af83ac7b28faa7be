/*
 * Checks the text file that holds the switches and the four player profiles. Load parses key=value
 * lines over a fresh set of defaults, so a line it cannot accept leaves the default of that field,
 * and Save writes what text() returns. The tests take the switches, the profile lines and the
 * calibration lines in turn, then a full round trip, and last the failures that must leave the
 * record alone.
 */
#include "game/input/wii_settings.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>

#include "tests/support/temp_dir.h"

namespace vesk::game::wii {
namespace {

using Buttons = std::array<std::uint16_t, 4>;
// Button bits in the order Fire, Reload, Confirm, Start / Pause: B, A, One and Plus.
const Buttons kDefaultButtons = {4, 8, 2, 4096};

class WiiSettingsFile : public ::testing::Test {
 protected:
  // The record read from a file of the given text.
  Settings load(const std::string& text) {
    // Starts from a new record each time, so nothing carries over between two loads in one test.
    // EXPECT is used because ASSERT cannot stand in a function that returns a value.
    Settings s;
    EXPECT_TRUE(s.Load(dir.write("wiimotes.ini", text)));
    return s;
  }
  test::TempDir dir;
};

TEST_F(WiiSettingsFile, SwitchesReadOnlyTheValuesTheyKnow) {
  // An unknown value gives the default, which differs by key: enabled needs a 1 to go on, rumble
  // needs a 0 to go off.
  Settings s = load("enabled=2\nrumble=2\ncontinuous=1\n");
  EXPECT_FALSE(s.enabled);
  EXPECT_TRUE(s.rumble);
  EXPECT_TRUE(s.continuous);
  s = load("enabled=1\nrumble=0\n");
  EXPECT_TRUE(s.enabled);
  EXPECT_FALSE(s.rumble);
  s = load("enabled=x\nrumble=\n");
  EXPECT_FALSE(s.enabled);
  EXPECT_TRUE(s.rumble);
  // The key is compared whole and exactly.
  s = load("enabled =1\nEnabled=1\n enabled=1\nenabled\n");
  EXPECT_FALSE(s.enabled);
}

TEST_F(WiiSettingsFile, ProfileLines) {
  struct Case {
    const char* line;
    std::int32_t smoothing;
    Buttons buttons;
  };
  // A smoothing number is clamped to 0..2, so 7 becomes 2 and -3 becomes 0, while one too large to
  // parse leaves the default 1. A button line counts as a whole: a missing value, a repeated one
  // or a bit that cannot be assigned, such as 256, rejects all four. The old default is replaced
  // only when all four values match, so the line starting with 8 4 is kept.
  const Case cases[] = {
      {"p1.smoothing=7", 2, kDefaultButtons},
      {"p1.smoothing=-3", 0, kDefaultButtons},
      {"p1.smoothing=0", 0, kDefaultButtons},
      {"P1.smoothing=2", 1, kDefaultButtons},
      {"p1.smoothing=99999999999999999999", 1, kDefaultButtons},
      {"p1.buttons=4 8 2", 1, kDefaultButtons},
      {"p1.buttons=4 8 2 256", 1, kDefaultButtons},
      {"p1.buttons=4 8 4 4096", 1, kDefaultButtons},
      {"p1.buttons=16 128 1 8", 1, {16, 128, 1, 8}},
      {"p1.buttons=4 8 4096 128", 1, kDefaultButtons},  // the old default moves on
      {"p1.buttons=8 4 4096 128", 1, {8, 4, 4096, 128}},
  };
  for (const Case& c : cases) {
    const Settings s = load(std::string(c.line) + "\n");
    EXPECT_EQ(s.profiles[0].smoothing, c.smoothing) << c.line;
    EXPECT_EQ(s.profiles[0].buttons, c.buttons) << c.line;
    for (std::size_t k = 1; k < 4; ++k) EXPECT_EQ(s.profiles[k].buttons, kDefaultButtons) << c.line;
  }
  // Each slot has its own lines; a fifth slot is no slot.
  const Settings s = load("p3.smoothing=2\np5.smoothing=2\np4.buttons=1 2 4 8 \n");
  EXPECT_EQ(s.profiles[2].smoothing, 2);
  EXPECT_EQ(s.profiles[3].buttons, (Buttons{1, 2, 4, 8}));
  for (std::size_t k : {0u, 1u, 3u}) EXPECT_EQ(s.profiles[k].smoothing, 1);
}

TEST_F(WiiSettingsFile, CalibrationLines) {
  struct Case {
    const char* line;
    bool valid;
  };
  // Nine finite numbers are needed, none beyond 1000 in size. The limit itself is allowed: -1000
  // passes and 1001 does not. Nine zeros are refused too, as they map no point.
  const Case cases[] = {
      {"p2.calibration=1 0 0 0 1 0 0 0 1 ", true},
      {"p2.calibration=0 0 0 0 0 0 0 0 0 ", false},
      {"p2.calibration=1001 0 0 0 1 0 0 0 1 ", false},
      {"p2.calibration=1 0 0 0 1 0 0 0", false},
      {"p2.calibration=1 0 0 0 1 0 0 0 inf", false},
      {"p2.calibration=1 0 0 0 1 0 0 0 nan", false},
      {"p2.calibration=-1000 0 0 0 1 0 0 0 1", true},
  };
  for (const Case& c : cases) {
    const Settings s = load(std::string(c.line) + "\n");
    EXPECT_EQ(s.profiles[1].calibration.valid, c.valid) << c.line;
    // A refused line must not leave some of its numbers behind in the matrix.
    if (!c.valid) {
      EXPECT_EQ(s.profiles[1].calibration.m, AimCalibration().m) << c.line;
    }
  }
}

TEST_F(WiiSettingsFile, AFreshRecordsTextAndTheRoundTrip) {
  Settings s;
  // Profiles without a valid calibration get no calibration line at all.
  EXPECT_EQ(s.text(),
            "enabled=0\ncontinuous=0\nrumble=1\n"
            "p1.smoothing=1\np1.buttons=4 8 2 4096 \n"
            "p2.smoothing=1\np2.buttons=4 8 2 4096 \n"
            "p3.smoothing=1\np3.buttons=4 8 2 4096 \n"
            "p4.smoothing=1\np4.buttons=4 8 2 4096 \n");

  s.enabled = true;
  s.rumble = false;
  s.profiles[0].smoothing = 2;
  s.profiles[2].buttons = {16, 1, 128, 8};
  ASSERT_TRUE(s.profiles[1].calibration.Fit(
      {{{0.31, 0.22}, {0.74, 0.18}, {0.81, 0.71}, {0.27, 0.79}}}));
  // Set by hand because these short decimals have an exact text, which the search in the file
  // below relies on.
  s.profiles[3].calibration.m = {2, 0, -0.5, 0, 2, -0.5, 0, 0, 1};
  s.profiles[3].calibration.valid = true;
  const std::string path = dir.file("wiimotes.ini");
  ASSERT_TRUE(s.Save(path));
  // No file with the .new suffix may stay behind after a successful save.
  EXPECT_FALSE(std::filesystem::exists(path + ".new"));
  EXPECT_NE(test::readAll(path).find("p4.calibration=2 0 -0.5 0 2 -0.5 0 0 1 \n"), std::string::npos);

  Settings back;
  ASSERT_TRUE(back.Load(path));
  EXPECT_EQ(back.text(), s.text());
  EXPECT_TRUE(back.profiles[1].calibration.valid);
  // The numbers are rounded when written, so the tolerance is 1e-11 relative to the entry, and
  // absolute for entries below 1.
  for (std::size_t i = 0; i < 9; ++i)
    EXPECT_NEAR(back.profiles[1].calibration.m[i], s.profiles[1].calibration.m[i],
                1e-11 * std::max(1.0, std::fabs(s.profiles[1].calibration.m[i])));
  EXPECT_FALSE(back.profiles[0].calibration.valid);

  // The same file with CRLF line ends reads the same.
  std::string crlf;
  for (char ch : test::readAll(path)) crlf += ch == '\n' ? std::string("\r\n") : std::string(1, ch);
  EXPECT_EQ(load(crlf).text(), back.text());
}

TEST_F(WiiSettingsFile, AFileThatCannotBeReadOrWrittenChangesNothing) {
  Settings s;
  s.enabled = true;
  s.profiles[0].smoothing = 0;
  EXPECT_FALSE(s.Load(dir.file("missing.ini")));
  // A directory exists under that name but has no text to read, so it must fail like a missing
  // file.
  std::filesystem::create_directory(dir.file("folder.ini"));
  EXPECT_FALSE(s.Load(dir.file("folder.ini")));
  EXPECT_TRUE(s.enabled);
  EXPECT_EQ(s.profiles[0].smoothing, 0);
  // A read file replaces the whole record, defaults included.
  s = load("p2.smoothing=2\n");
  EXPECT_FALSE(s.enabled);
  // The 0 set above is gone: a profile the file does not mention goes back to 1.
  EXPECT_EQ(s.profiles[0].smoothing, 1);

  // Save does not create missing folders, and it cannot put a file in the place of a directory.
  EXPECT_FALSE(s.Save(dir.file("no/such/folder/wiimotes.ini")));
  EXPECT_FALSE(s.Save(dir.file("folder.ini")));
}

}  // namespace
}  // namespace vesk::game::wii
