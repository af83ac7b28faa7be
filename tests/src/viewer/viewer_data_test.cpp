// Where the viewer finds its game files: a package's data folder, the game's
// launcher.ini, and the places under a source root.
#include <gtest/gtest.h>

#include <filesystem>

#include "game/settings/launch_config.h"
#include "src/viewer/viewer_data.h"
#include "tests/support/log_capture.h"
#include "tests/support/temp_dir.h"

namespace {

namespace fs = std::filesystem;
using vesk::test::LogCapture;
using vesk::test::TempDir;
using vesk::viewer::DataPaths;
using vesk::viewer::findData;
using vesk::viewer::findPackageData;

// A package: the marker beside the program's folder bin/.
struct Package {
  TempDir dir;
  Package() {
    // The marker has no content: being beside bin/ is enough for the tests below to get root()
    // back as the package when they hand findData the bin folder.
    dir.write("vesk_package.txt", "");
    fs::create_directories(dir.path() / "bin");
  }
  std::string root() const { return dir.path().string(); }
  std::string bin() const { return (dir.path() / "bin").string(); }
  // Only builds the path a test expects; nothing is created until put() is called with the same
  // name.
  std::string data(const std::string& name) const { return (dir.path() / "data" / name).string(); }
  // Every file holds the single byte "x", so the choices tested below come from names and places,
  // not from real zip or program contents.
  void put(const std::string& name) const { dir.write("data/" + name, "x"); }
};

TEST(ViewerData, ArcadeSetChoicesInThePackage) {
  {
    Package p;
    // Both places hold a zip, and the one directly in data/ must win over the one in data/arcade.
    p.put("vesk.zip");
    p.put("arcade/a.zip");
    std::string arcade, pc;
    findPackageData(p.root(), arcade, pc);
    EXPECT_EQ(arcade, p.data("vesk.zip"));
  }
  {
    Package p;
    // b.zip is written first, so taking the first file created would fail. A.zip comes first by
    // name, and sub/0.zip would sort before it if subfolders were searched.
    p.put("arcade/b.zip");
    p.put("arcade/A.zip");
    p.put("arcade/sub/0.zip");  // the zip search does not go down
    std::string arcade, pc;
    findPackageData(p.root(), arcade, pc);
    EXPECT_EQ(arcade, p.data("arcade/A.zip"));
  }
  {
    Package p;
    // A text file alone does not make the folder a ROM set, so the answer stays empty. Once a file
    // lies in a subfolder, the second call gives the arcade folder itself rather than that file.
    p.put("arcade/README.TXT");
    std::string arcade, pc;
    findPackageData(p.root(), arcade, pc);
    EXPECT_EQ(arcade, "");
    p.put("arcade/roms/epr-1.ic1");
    findPackageData(p.root(), arcade, pc);
    EXPECT_EQ(arcade, p.data("arcade"));
  }
}

TEST(ViewerData, PcEditionChoicesInThePackage) {
  {
    Package p;
    // A program directly in pc/ wins over one in a subfolder.
    p.put("pc/QARNE.EXE");
    p.put("pc/1998/QARNE.EXE");
    std::string arcade, pc;
    findPackageData(p.root(), arcade, pc);
    EXPECT_EQ(pc, p.data("pc"));
  }
  {
    Package p;
    // The first folder by name wins, 1998 before 2003, although 2003 was written first. The
    // lower-case program name counts too, and a folder with the program goes before the zip.
    p.put("pc/2003/QARNE.EXE");
    p.put("pc/1998/qarne.exe");
    p.put("pc/game.zip");
    std::string arcade, pc;
    findPackageData(p.root(), arcade, pc);
    EXPECT_EQ(pc, p.data("pc/1998"));
  }
  {
    Package p;
    // A subfolder without the program is passed over, which leaves the zip; its extension matches
    // in upper case as well.
    p.put("pc/notes/readme.txt");
    p.put("pc/Game.ZIP");
    std::string arcade, pc;
    findPackageData(p.root(), arcade, pc);
    EXPECT_EQ(pc, p.data("pc/Game.ZIP"));
  }
}

TEST(ViewerData, APackageFillsThePathsAndTriesTheRomCheck) {
  Package p;
  p.put("pc/QARNE.EXE");
  p.put("vesk.zip");  // no real zip: the check fails and the regions fall back
  LogCapture log;
  DataPaths paths;
  findData(paths, p.bin(), "");
  EXPECT_EQ(paths.package, p.root());
  EXPECT_EQ(paths.root, p.root());
  EXPECT_EQ(paths.screenshots, p.root() + "/screenshots");
  EXPECT_EQ(paths.pc, p.data("pc"));
  EXPECT_EQ(paths.regions, p.root() + "/private/arcade_exports/regions");
  // This package has no fullgame_bufram dump, so the path is the fullgame_us one even though that
  // folder does not exist either.
  EXPECT_EQ(paths.dumps, p.root() + "/private/mame_dumps/fullgame_us");
  EXPECT_EQ(paths.texsets, "");
  EXPECT_TRUE(log.has("[files] PC files from the package's data: " + p.data("pc")));
  EXPECT_TRUE(log.has("[files] arcade ROMs from the package's data: " + p.data("vesk.zip")));
  // The two lines checked above make two; at least one more must be logged besides them.
  EXPECT_GE(log.count("[files] "), 3);
  EXPECT_EQ(log.count("no game files found"), 0);
}

TEST(ViewerData, AnEmptyPackageSaysWhereTheFilesGo) {
  Package p;
  LogCapture log;
  DataPaths paths;
  findData(paths, p.bin(), "");
  EXPECT_TRUE(log.has("no game files found: put your arcade ROM zip in data\\arcade and your PC game in data\\pc"));
}

TEST(ViewerData, RegionsOnTheCommandLineSkipTheRomCheck) {
  Package p;
  p.put("vesk.zip");
  LogCapture log;
  DataPaths paths;
  // Set before the call, as an option would be. findData must keep it and log nothing about files,
  // even with vesk.zip lying in the package.
  paths.regions = "/given/regions";
  findData(paths, p.bin(), "");
  EXPECT_EQ(paths.regions, "/given/regions");
  EXPECT_EQ(log.count("[files] "), 0);
  EXPECT_EQ(log.count("no game files found"), 0);
}

TEST(ViewerData, WithoutAPackageTheRootIsTwoFoldersUp) {
  TempDir dir;
  fs::create_directories(dir.path() / "y" / "bin");
  dir.write("private/mame_dumps/fullgame_bufram/index.txt", "");
  dir.write("private/arcade_texsets.txt", "");
  DataPaths paths;
  // The trailing slash must not count as a folder level: from y/bin/ the root is still the
  // temporary folder, not y.
  findData(paths, (dir.path() / "y" / "bin").string() + "/", "");
  const std::string root = dir.path().string();
  EXPECT_EQ(paths.package, "");
  EXPECT_EQ(paths.root, root);
  EXPECT_EQ(paths.screenshots, root + "/private/screenshots");
  EXPECT_EQ(paths.regions, root + "/private/arcade_exports/regions");
  EXPECT_EQ(paths.pc, root + "/private/pcharness/game");
  EXPECT_EQ(paths.dumps, root + "/private/mame_dumps/fullgame_bufram");
  EXPECT_EQ(paths.texsets, root + "/private/arcade_texsets.txt");
}

TEST(ViewerData, TheLastPcLineOfTheLauncherIniWins) {
  TempDir dir;
  TempDir pref;
  fs::create_directories(dir.path() / "y" / "bin");
  // The value is taken up to the line's end without trimming, so the space after "dir" belongs to
  // the folder's name.
  const std::string ini = pref.write("launcher.ini", "arcade=/a\npc=/first\n pc=/indented\npc=/second dir \nx=1\n");
  const auto before = fs::last_write_time(ini);
  DataPaths paths;
  findData(paths, (dir.path() / "y" / "bin").string(), pref.path().string());
  EXPECT_EQ(paths.pc, "/second dir ");
  EXPECT_EQ(fs::last_write_time(ini), before);  // read, never written

  // A PC folder already set beats the same launcher.ini that supplied /second dir above.
  DataPaths given;
  given.pc = "/mine";
  findData(given, (dir.path() / "y" / "bin").string(), pref.path().string());
  EXPECT_EQ(given.pc, "/mine");
}

// In a package the game keeps the chosen PC folder relative to the package;
// the viewer, started from another folder, finds it where the game does.
TEST(ViewerData, APackagesSetupChoiceOfPcFilesIsFoundFromTheGamesSettings) {
  Package p;
  // The program lies outside data/, so only the saved setting can lead to it.
  p.dir.write("games/pc/QARNE.EXE", "x");
  vesk::game::LaunchConfig chosen;
  // The base folder has to be set before save(): it is what turns root()/games/pc into the stored
  // games/pc.
  chosen.baseFolder = p.root();
  chosen.pc = p.root() + "/games/pc";
  fs::create_directories(p.dir.path() / "settings");
  const std::string ini = p.root() + "/settings/launcher.ini";
  chosen.save(ini);
  // Stops the test here if the full path was stored, since the last check could then pass without
  // any relative path being resolved.
  ASSERT_NE(vesk::test::readAll(ini).find("\npc=games/pc\n"), std::string::npos) << "stored against the package";
  DataPaths paths;
  findData(paths, p.bin(), "");
  EXPECT_EQ(paths.pc, p.root() + "/games/pc");
}

TEST(ViewerData, UnreadableFoldersCountAsEmpty) {
  // A directory iterator made without an error code throws on a missing folder, and an exception
  // would fail this test. The helpers must answer with an empty string or false instead.
  EXPECT_EQ(vesk::viewer::firstZipIn("/no/such/folder"), "");
  EXPECT_FALSE(vesk::viewer::hasPcProgram("/no/such/folder"));
  EXPECT_EQ(vesk::viewer::launcherPcFolder("/no/such/launcher.ini"), "");
}

}  // namespace
