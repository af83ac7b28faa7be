#include "game/checks/cabinets.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "game/checks/pc_check.h"
#include "tests/support/run_tool.h"
#include "tests/support/temp_dir.h"

namespace {

using vesk::test::TempDir;
namespace fs = std::filesystem;

// A real cabinet made by gcab from files under dir/folder (relative names).
std::string makeCab(const TempDir& dir, const std::string& folder, const std::string& cab,
                    const std::vector<std::string>& files) {
  const std::string out = dir.file(cab);
  fs::create_directories(fs::path(out).parent_path());
  const fs::path here = fs::current_path();
  fs::current_path(dir.file(folder));
  std::vector<std::string> argv = {"gcab", "-c", "-z", out};
  argv.insert(argv.end(), files.begin(), files.end());
  EXPECT_EQ(vesk::test::runTool(argv), 0) << "gcab " << cab;
  fs::current_path(here);
  return out;
}

TEST(DataChecksCabinets, FindsTheFirstCabinetOfAGameCd) {
  struct Case {
    std::vector<std::string> files;
    std::string found;  // relative; "" for none
  } cases[] = {
      {{"CAB/CAB1.CAB", "CAB/CAB2.CAB", "SETUP.EXE"}, "CAB/CAB1.CAB"},
      {{"Cab/Cab1.cab", "x/y/QARNE.EXE"}, ""},
      {{"Cab/Cab1.cab", "x/y/z/QARNE.EXE"}, "Cab/Cab1.cab"},
      {{"cab1.cab", "disk/cab1.cab"}, ""},
      {{"x/cab/cab1.cab"}, "x/cab/cab1.cab"},
      {{"x/y/cab/cab1.cab"}, ""},
      {{"cab/cab2.cab"}, ""},
  };
  for (const Case& c : cases) {
    TempDir dir;
    for (const std::string& f : c.files) dir.write("cd/" + f, "MSCF");
    EXPECT_EQ(vesk::cab::gameCabinet(dir.file("cd")), c.found.empty() ? "" : dir.file("cd/" + c.found))
        << c.files.front();
  }
  TempDir dir;
  EXPECT_EQ(vesk::cab::gameCabinet(""), "");
  EXPECT_EQ(vesk::cab::gameCabinet(dir.write("cab/cab1.cab", "MSCF")), "") << "a file is no folder";
}

TEST(DataChecksCabinets, AnUnpackedSetIsLaidOut) {
  TempDir dir;
  dir.write("src/GAMESNDS.RBH", "PIFF sounds");
  dir.write("src/STAGE1/CREATURE/BIGGER.VMC", "PIFF textures");
  dir.write("src/rovira.rbh", "PIFF camera");
  dir.write("src/QARNE.EXE", "MZ program");
  const std::string cab =
      makeCab(dir, "src", "cd/cab/cab1.cab", {"GAMESNDS.RBH", "STAGE1/CREATURE/BIGGER.VMC", "rovira.rbh", "QARNE.EXE"});
  dir.write("cd/ART/MENU/TITLE.VMC", "PIFF menu");
  EXPECT_EQ(vesk::cab::gameCabinet(dir.file("cd")), cab);

  ASSERT_EQ(vesk::test::runTool({"cabextract", "-q", "-d", dir.file("game_cabinets"), cab}), 0);
  EXPECT_EQ(vesk::test::readAll(dir.file("game_cabinets/STAGE1/CREATURE/BIGGER.VMC")), "PIFF textures");

  const int placed = vesk::cab::arrange(dir.file("game_cabinets"), dir.file("cd"), dir.file("game"),
                                        vesk::game::pcManifestPaths());
  EXPECT_EQ(placed, 5);
  EXPECT_EQ(vesk::test::readAll(dir.file("game/SOUND/GAMESNDS.RBH")), "PIFF sounds");
  EXPECT_EQ(vesk::test::readAll(dir.file("game/ART/STAGE1/CREATURE/BIGGER.VMC")), "PIFF textures");
  EXPECT_EQ(vesk::test::readAll(dir.file("game/CAM/ALLSTAGE/rovira.rbh")), "PIFF camera");
  EXPECT_EQ(vesk::test::readAll(dir.file("game/QARNE.EXE")), "MZ program");
  EXPECT_EQ(vesk::test::readAll(dir.file("game/ART/MENU/TITLE.VMC")), "PIFF menu");
  EXPECT_FALSE(fs::exists(dir.file("game_cabinets/GAMESNDS.RBH"))) << "unpacked files are moved";
  EXPECT_TRUE(fs::exists(dir.file("cd/ART/MENU/TITLE.VMC"))) << "the CD's files are copied";
}

TEST(DataChecksCabinets, PlacesByTheListAndByKind) {
  TempDir dir;
  struct Case {
    const char* unpacked;
    const char* placed;
  } cases[] = {
      {"GAMESNDS.RBH", "SOUND/GAMESNDS.RBH"},
      {"creature/bigger.vmc", "ART/STAGE1/CREATURE/BIGGER.VMC"},
      {"rovira.rbh", "CAM/ALLSTAGE/rovira.rbh"},
      {"EvtAll.rbh", "EVT/ALLSTAGE/EvtAll.rbh"},
      {"menu/SPR.RBH", "SPRITE/menu/SPR.RBH"},
      {"stage3/abc.vmc", "ART/stage3/abc.vmc"},
      {"Stage3X/d/e.vmc", "ART/Stage3X/d/e.vmc"},
      {"xyz.rbh", "SOUND/xyz.rbh"},
      {".rbh", ".rbh"},
      {"docs/readme.txt", "docs/readme.txt"},
      {"data/xyz.rbh", "data/xyz.rbh"},
  };
  for (const Case& c : cases) dir.write(std::string("unpacked/") + c.unpacked, c.unpacked);
  const std::vector<std::string> list = {"SOUND/GAMESNDS.RBH", "ART/STAGE1/CREATURE/BIGGER.VMC", "OTHER/BIGGER.VMC"};
  EXPECT_EQ(vesk::cab::arrange(dir.file("unpacked"), "", dir.file("game"), list), 11);
  for (const Case& c : cases)
    EXPECT_EQ(vesk::test::readAll(dir.file(std::string("game/") + c.placed)), c.unpacked) << c.unpacked;
}

TEST(DataChecksCabinets, FilesInPlaceAndAcrossFileSystems) {
  TempDir dir;
  // The CD folder is the game folder: its ART is already where it goes.
  dir.write("game/Art/MENU.VMC", "menu");
  struct stat before {};
  ASSERT_EQ(::stat(dir.file("game/Art/MENU.VMC").c_str(), &before), 0);
  fs::create_directories(dir.file("empty"));
  EXPECT_EQ(vesk::cab::arrange(dir.file("empty"), dir.file("game"), dir.file("game"), {}), 1);
  struct stat after {};
  ASSERT_EQ(::stat(dir.file("game/Art/MENU.VMC").c_str(), &after), 0);
  EXPECT_EQ(after.st_ino, before.st_ino) << "neither moved nor copied";
  EXPECT_EQ(vesk::test::readAll(dir.file("game/Art/MENU.VMC")), "menu");

  // Unpacked on another file system: the rename fails, the copy counts once.
  struct stat shm {}, tmp {};
  if (::stat("/dev/shm", &shm) != 0 || ::stat(dir.path().c_str(), &tmp) != 0 || shm.st_dev == tmp.st_dev)
    GTEST_SKIP() << "no second file system to unpack on";
  const fs::path other = fs::path("/dev/shm") / ("vesk_cab_" + std::to_string(::getpid()));
  fs::create_directories(other);
  std::string file = (other / "GAMESNDS.RBH").string();
  std::FILE* f = std::fopen(file.c_str(), "wb");
  ASSERT_NE(f, nullptr);
  std::fputs("sounds", f);
  std::fclose(f);
  EXPECT_EQ(vesk::cab::arrange(other.string(), "", dir.file("game2"), {"SOUND/GAMESNDS.RBH"}), 1);
  EXPECT_EQ(vesk::test::readAll(dir.file("game2/SOUND/GAMESNDS.RBH")), "sounds");
  fs::remove_all(other);
}

}  // namespace
