// The package, settings and root folders in temporary trees.
#include "src/start/folders.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "game/session/package_files.h"
#include "tests/support/temp_dir.h"
#include "tests/support/zip_builder.h"

namespace {

using vesk::test::TempDir;

TEST(Folders, TheMarkerInTheParentMakesAPackageButNotBesideTheProgram) {
  TempDir t;
  std::filesystem::create_directories(t.path() / "pkg/bin");
  // Program folders are handed over with their closing slash, and the folders found come back in
  // the same form.
  const std::string program = t.file("pkg/bin") + "/";
  EXPECT_EQ(vesk::packageFolderOf(program), "");
  t.write("pkg/bin/vesk_package.txt", "");  // beside the program: not a package
  EXPECT_EQ(vesk::packageFolderOf(program), "");
  // The earlier marker beside the program is still there, so the change in the result is due to
  // this one.
  t.write("pkg/vesk_package.txt", "");
  EXPECT_EQ(vesk::packageFolderOf(program), t.file("pkg") + "/");
}

TEST(Folders, TheSettingsFolder) {
  TempDir t;
  // The folder is made with its missing parents, and the slash is added.
  EXPECT_EQ(vesk::game::cacheDirOf(t.file("a/b").c_str(), ""), t.file("a/b") + "/");
  EXPECT_TRUE(std::filesystem::is_directory(t.file("a/b")));
  // A folder given by name wins over the package, and its slash is not doubled.
  EXPECT_EQ(vesk::game::cacheDirOf((t.file("c") + "/").c_str(), "/pkg/"), t.file("c") + "/");
  // A closing backslash counts as a separator too, so no slash follows it.
  EXPECT_EQ(vesk::game::cacheDirOf((t.file("d") + "\\").c_str(), ""), t.file("d") + "\\");
  const std::string package = t.file("pkg") + "/";
  // The package already ends in a slash, so the text holds two in a row. The strings are compared
  // exactly, while the file system takes both forms as the same folder.
  EXPECT_EQ(vesk::game::cacheDirOf("", package), package + "/settings/");
  EXPECT_TRUE(std::filesystem::is_directory(package + "settings"));

  setenv("XDG_DATA_HOME", t.file("home").c_str(), 1);
  // A null name with no package falls back to the user's data folder from the environment.
  EXPECT_EQ(vesk::game::cacheDirOf(nullptr, ""), t.file("home/vesk-rewrite/vesk") + "/");
  unsetenv("XDG_DATA_HOME");
}

TEST(Folders, RootAndDataRoots) {
  TempDir t;
  std::filesystem::create_directories(t.path() / "checkout/build/release");
  const std::string program = t.file("checkout/build/release") + "/";
  // Without a marker the root lies two levels above the program: from checkout/build/release to
  // checkout.
  EXPECT_EQ(vesk::rootFolder("", program), t.file("checkout") + "/");
  EXPECT_EQ(vesk::rootFolder("/my/root", program), "/my/root");
  // The order of these steps matters. The marker first moves the root to checkout/build; the
  // private folder made after it then moves the root back to checkout, although the marker is
  // still there.
  t.write("checkout/build/vesk_package.txt", "");
  EXPECT_EQ(vesk::rootFolder("", program), t.file("checkout/build") + "/");
  std::filesystem::create_directories(t.path() / "checkout/private");
  EXPECT_EQ(vesk::rootFolder("", program), t.file("checkout") + "/");

  // Given folders come first and unchanged; the last entry is the one derived from the program.
  // Empty ones are left out.
  EXPECT_EQ(vesk::dataRoots("/p/", "/r", program),
            (std::vector<std::string>{"/p/", "/r", t.file("checkout") + "/"}));
  EXPECT_EQ(vesk::dataRoots("", "", program), (std::vector<std::string>{t.file("checkout") + "/"}));
  EXPECT_EQ(vesk::crosshairFolders("", "/r", "/s/"),
            (std::vector<std::string>{"/r/data/crosshairs", "/s/crosshairs"}));
  EXPECT_EQ(vesk::modFolders("/m", "/p", "/r", "/s/"),
            (std::vector<std::string>{"/m", "/p/data/mods", "/r/data/mods", "/s/mods"}));
}

}  // namespace

namespace {

TEST(Folders, TheGameFilesOfAPackage) {
  using vesk::test::TempDir;
  const std::string zip = vesk::test::buildZip({{"maincpu.bin", "rom"}});
  // In the second case 0.zip sorts first but is no archive, and a.zip is taken before b.zip
  // although it is written later. Loose ROMs name data/arcade itself and not the subfolder they
  // lie in, whereas the PC files name the subfolder with the program, whose name may be in small
  // letters.
  const struct {
    const char* name;
    std::vector<std::pair<std::string, std::string>> files;
    std::string arcade, pc;  // relative to the package, empty for none
  } cases[] = {
      {"the preferred zip",
       {{"data/vesk.zip", zip}, {"data/arcade/a.zip", zip}, {"data/pc/QARNE.EXE", "MZ"}},
       "data/vesk.zip",
       "data/pc"},
      {"zips in the folders",
       {{"data/arcade/b.zip", zip}, {"data/arcade/a.zip", zip}, {"data/pc/pc.zip", zip},
        {"data/arcade/0.zip", "PK, but not an archive"}},
       "data/arcade/a.zip",
       "data/pc/pc.zip"},
      {"loose ROMs and a PC subfolder",
       {{"data/arcade/set/epr-19720.31", "x"},
        {"data/pc/b/qarne.exe", "MZ"},
        {"data/pc/a/readme", "x"}},
       "data/arcade",
       "data/pc/b"},
      {"read-me files only",
       {{"data/arcade/README.txt", "x"}, {"data/arcade/sub/NOTE.TXT", "x"}},
       "",
       ""},
      {"nothing", {}, "", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir t;
    std::filesystem::create_directories(t.path() / "pkg");
    for (const auto& [name, bytes] : c.files) t.write("pkg/" + name, bytes);
    const vesk::PackageData found = vesk::packageData(t.file("pkg"));
    // None found has to be an empty string and not the package folder with nothing added.
    EXPECT_EQ(found.arcade, c.arcade.empty() ? "" : t.file("pkg/" + c.arcade));
    EXPECT_EQ(found.pc, c.pc.empty() ? "" : t.file("pkg/" + c.pc));
  }
  EXPECT_EQ(vesk::packageData("").arcade, "");
}

}  // namespace
