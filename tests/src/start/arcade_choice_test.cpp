// Where a run's arcade region files come from, over synthetic ROM sets: a
// given regions folder, the developer export of a run nobody watches or
// one without the setup window, or
// the ROM set checked (by the accepted set's own check, or by one of the
// synthetic set) and built into the settings folder.
#include "src/start/arcade_choice.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "game/checks/arcade_check.h"
#include "tests/src/entry_fixture.h"
#include "tests/support/log_capture.h"
#include "tests/support/rom_set.h"

namespace {

using vesk::test::TempDir;

const vesk::test::SyntheticRomSet& romSet() {
  static const vesk::test::SyntheticRomSet set;
  return set;
}

struct ArcadeChoiceTest : vesk::test::EntryFixture {
  TempDir root, roms;
  std::vector<std::string> checked;  // the sets the check was asked about

  void SetUp() override {
    prefs.write("launcher.ini", "arcade=" + roms.path().string() + "\n");
    romSet().write(roms.path().string());
  }
  // Settles the start-up of the arguments; the check is the synthetic set's.
  void start(std::vector<std::string> args) {
    args.insert(args.begin(), {"--root", root.path().string()});
    ASSERT_EQ(parse(args), -1);
    ASSERT_EQ(vesk::prepareFolders(*s), -1);
    ASSERT_EQ(vesk::settle(*s), -1);
    s->arcadeCheck = [this](const std::string& set, const std::string& regions, bool force) {
      checked.push_back(set);
      return vesk::game::checkArcadeSet(romSet().spec, set, regions, force, {});
    };
  }
  std::string built() const { return s->settingsFolder + "arcade_regions"; }
};

TEST_F(ArcadeChoiceTest, AGivenRegionsFolderIsTakenAsItIs) {
  start({"--regions", "/nowhere"});
  std::string error;
  EXPECT_TRUE(vesk::chooseArcadeRoms(*s, error));
  EXPECT_EQ(run.regions, "/nowhere");
  EXPECT_TRUE(checked.empty());
}

TEST_F(ArcadeChoiceTest, AGivenRomSetIsCheckedAndReplacesTheRegionsFolder) {
  start({"--regions", "/nowhere", "--arcade", roms.path().string(), "--frames", "1"});
  vesk::test::LogCapture log;
  std::string error;
  ASSERT_TRUE(vesk::chooseArcadeRoms(*s, error)) << error;
  EXPECT_EQ(run.regions, built());
  EXPECT_EQ(checked, std::vector<std::string>{roms.path().string()});
  EXPECT_TRUE(std::filesystem::exists(built() + "/maincpu.bin"));
  EXPECT_GT(log.count("[files] "), 0);
  EXPECT_EQ(log.count("[files] "), static_cast<int>(log.lines().size()));
  EXPECT_TRUE(vesk::chooseArcadeRoms(*s, error)) << "an earlier choice stands";
}

// A run nobody watches, and one without the setup window where the ROM set
// would be chosen, go by the developer's export or refuse without a set.
const std::vector<std::string> kWithoutTheSetup[] = {{"--frames", "1"}, {"--no-launcher"}};

TEST_F(ArcadeChoiceTest, ARunWithoutTheSetupTakesTheDevelopersExport) {
  const std::string exported = root.write("private/arcade_exports/regions/maincpu.bin", "x");
  for (const std::vector<std::string>& args : kWithoutTheSetup) {
    start(args);
    std::string error;
    ASSERT_TRUE(vesk::chooseArcadeRoms(*s, error)) << args[0] << ": " << error;
    EXPECT_EQ(run.regions, std::filesystem::path(exported).parent_path().string()) << args[0];
    EXPECT_TRUE(checked.empty()) << args[0];
  }
}

TEST_F(ArcadeChoiceTest, WithoutASetOrAnExportARunWithoutTheSetupIsRefused) {
  prefs.write("launcher.ini", "");
  for (const std::vector<std::string>& args : kWithoutTheSetup) {
    start(args);
    std::string error;
    EXPECT_FALSE(vesk::chooseArcadeRoms(*s, error)) << args[0];
    EXPECT_EQ(error,
              "no arcade ROMs chosen: start the setup (vesk --setup) once, or pass --arcade <ROM "
              "zip or folder>")
        << args[0];
    EXPECT_TRUE(checked.empty()) << args[0];
    EXPECT_TRUE(run.regions.empty()) << args[0];
  }
}

// The player of a run without the setup window still gets the start-up
// error boxes and the language picked for them.
TEST_F(ArcadeChoiceTest, ARunWithoutTheSetupIsStillWatched) {
  start({"--no-launcher"});
  EXPECT_TRUE(s->interactive);
}

TEST_F(ArcadeChoiceTest, AWatchedRunNeverTakesTheExportAndChecksTheChoice) {
  prefs.write("launcher.ini", "");
  root.write("private/arcade_exports/regions/maincpu.bin", "x");
  start({});
  ASSERT_TRUE(s->interactive);
  std::string error;
  EXPECT_FALSE(vesk::chooseArcadeRoms(*s, error));
  EXPECT_EQ(error, "the arcade ROMs did not pass the files check");
  EXPECT_EQ(checked, std::vector<std::string>{""});
}

TEST_F(ArcadeChoiceTest, TheAcceptedSetsCheckRefusesASyntheticSet) {
  vesk::test::LogCapture log;
  start({"--arcade", roms.path().string(), "--frames", "1"});
  s->arcadeCheck = vesk::checkAcceptedArcade;
  std::string error;
  EXPECT_FALSE(vesk::chooseArcadeRoms(*s, error));
  EXPECT_EQ(error, "the arcade ROMs did not pass the files check");
  EXPECT_TRUE(run.regions.empty());
  EXPECT_GT(log.count("[files] "), 0);
  EXPECT_FALSE(std::filesystem::exists(built() + "/maincpu.bin"));
}

}  // namespace
