// The menus' arcade region folder for the remake look's splashes: the run's
// own when it has one, else the one the arcade check built in the settings
// folder, and the folder a later game start settles, taken on the next menu
// frame.
#include "src/frontend/remake_blood.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "src/frontend/frontend_session.h"
#include "tests/src/frontend_fixture.h"
#include "tests/support/temp_dir.h"

namespace vesk {
namespace {

struct RemakeBlood : test::FrontendFixture {
  test::TempDir regions;
  void SetUp() override {
    FrontendFixture::SetUp();
    regions.write("maincpu.bin", "program");
  }
};

TEST_F(RemakeBlood, TheRunsFolderElseTheBuiltOneElseNone) {
  begin({"--regions", regions.path().string()});
  edited().menublood = 1;
  EXPECT_EQ(menuRegionsGuess(*s), regions.path().string());
  ASSERT_TRUE(wiring.build(*loop));
  EXPECT_EQ(f().arcadeRegions, regions.path().string());

  begin();
  EXPECT_EQ(menuRegionsGuess(*s), "") << "nothing known yet";
  const std::string built = s->settingsFolder + "arcade_regions";
  std::filesystem::create_directories(built);
  EXPECT_EQ(menuRegionsGuess(*s), "") << "a folder without the program file";
  std::ofstream(built + "/maincpu.bin") << "program";
  EXPECT_EQ(menuRegionsGuess(*s), built);
}

TEST_F(RemakeBlood, AFolderAGameStartSettlesReachesTheMenusOnTheirNextFrame) {
  MenuPicture picture;
  installFrontend(menus, menuHooks, wiring, picture, hooks, false);
  begin();
  edited().menublood = 1;
  w->readyToPlay = true;
  passes(2);
  ASSERT_TRUE(wiring.frontend);
  EXPECT_EQ(f().arcadeRegions, "");
  s->run.regions = regions.path().string();
  passes(1);
  EXPECT_EQ(f().arcadeRegions, regions.path().string());
}

}  // namespace
}  // namespace vesk
