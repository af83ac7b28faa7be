// Finding the game files of a package's data folder: zips made by zip (and
// a text file only named like one, which unzip refuses too) and the PC
// edition's program file in any case.
#include "game/session/package_files.h"

#include <gtest/gtest.h>

#include "tests/support/run_tool.h"
#include "tests/support/temp_dir.h"

namespace {

using vesk::test::TempDir;

TEST(PackageFiles, TheZipWhosePathSortsFirstWins) {
  TempDir dir, content;
  const std::string member = content.write("maincpu.bin", "rom");
  // Made in the reverse of their order; a text file named .zip sorts first.
  for (const char* name : {"c.zip", "b.zip"})
    ASSERT_EQ(vesk::test::runTool({"zip", "-q", "-j", dir.file(name), member}), 0);
  const std::string text = dir.write("a.zip", "not an archive\n");
  dir.write("0.txt", "");
  ASSERT_EQ(vesk::test::runTool({"unzip", "-tq", dir.file("b.zip")}), 0);
  ASSERT_NE(vesk::test::runTool({"unzip", "-tq", text}), 0);
  EXPECT_EQ(vesk::game::findPackageZip(dir.path().string()), dir.file("b.zip"));
  EXPECT_EQ(vesk::game::findPackageZip(dir.file("missing")), "");
  TempDir empty;
  empty.write("sub/x.zip", "");
  EXPECT_EQ(vesk::game::findPackageZip(empty.path().string()), "") << "sub-folders are not walked";
}

TEST(PackageFiles, TheProgramFileInAnyCase) {
  TempDir dir;
  EXPECT_FALSE(vesk::game::findPcProgram(dir.path().string()));
  dir.write("DATA/QARNE.EXE", "");
  EXPECT_FALSE(vesk::game::findPcProgram(dir.path().string())) << "only the folder itself";
  dir.write("qarne.exe", "MZ");
  EXPECT_TRUE(vesk::game::findPcProgram(dir.path().string()));
  EXPECT_FALSE(vesk::game::findPcProgram(dir.file("missing")));
}

}  // namespace
