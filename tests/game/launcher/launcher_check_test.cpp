#include <gtest/gtest.h>
#include <unistd.h>

#include <string>

#include "game/launcher/launcher.h"
#include "tests/support/temp_dir.h"

namespace vesk::game {
namespace {

TEST(LauncherCheck, NothingChosenCannotStart) {
  test::TempDir dir;
  Launcher l;
  l.prefDir = dir.path().string() + "/";
  l.page = 3;
  EXPECT_FALSE(l.runCheck());
  EXPECT_TRUE(l.checkRan);
  EXPECT_EQ(l.checkLines, std::vector<std::string>{"CANNOT START: the arcade ROMs did not pass."});
  EXPECT_EQ(l.zoneState(0), 0);
  EXPECT_EQ(l.zoneState(1), 0);
  EXPECT_EQ(l.page, 0);
}

TEST(LauncherCheck, RefusedSetsAreShownInTheirBoxes) {
  test::TempDir dir;
  dir.write("pc/Music/Track02.ogg", "two");
  dir.write("pc/Music/Track03.ogg", "three");
  dir.write("roms/readme.txt", "no roms");
  Launcher l;
  l.prefDir = dir.path().string() + "/";
  l.cfg.arcade = dir.file("roms");
  l.cfg.pc = dir.file("pc");
  l.page = 3;
  EXPECT_FALSE(l.runCheck());
  EXPECT_EQ(l.page, 1);
  EXPECT_EQ(l.zoneState(0), 4);
  EXPECT_EQ(l.zoneState(1), 4);
  EXPECT_EQ(l.zoneCopy(1).tracks, 2);
  EXPECT_EQ(l.zoneCopy(0).path, dir.file("roms"));
  const std::string arcade = l.zoneReport(0);
  EXPECT_TRUE(arcade.starts_with("4 | No arcade ROM files found here")) << arcade;
  EXPECT_TRUE(arcade.ends_with(" | music 0")) << arcade;
  EXPECT_TRUE(l.zoneReport(1).ends_with(" | music 2")) << l.zoneReport(1);
  // Outside the setup mode the page stays.
  l.mode = Launcher::Update;
  l.page = 3;
  l.runCheck();
  EXPECT_EQ(l.page, 3);
}

TEST(LauncherCheck, ZoneReportSkipsEmptyLines) {
  Launcher l;
  l.testZone(1, "/pc", 4, "QARNE.EXE is missing", {"", "second"});
  EXPECT_EQ(l.zoneReport(1), "4 | QARNE.EXE is missing | second | music 11");
}

// Waits for the install thread to report its end; no deadline is asserted.
int installEnd(Launcher& l) {
  for (int i = 0; i < 3000 && l.installState.load() == 1; ++i) ::usleep(5000);
  return l.installState.load();
}

TEST(LauncherInstall, ReportsTheInstallsResult) {
  test::TempDir dir;
  Launcher l;
  l.prefDir = dir.path().string() + "/";
  l.installDir = dir.file("dest");
  l.version = "v1.4.1";
  l.startInstall();
  EXPECT_EQ(installEnd(l), 3);
  {
    std::lock_guard<std::mutex> lock(l.zoneMutex);
    EXPECT_EQ(l.installError,
              "This copy is not a package (no vesk_package.txt): build it with tools\\make_portable_vesk.ps1.");
  }
  // Again after the failure: a new thread after the old one is joined. In
  // an installed copy's game files mode the import goes into the copy.
  dir.write("copy/vesk_package.txt", "package");
  l.packageDir = dir.file("copy");
  l.mode = Launcher::GameFiles;
  l.installedCopy = true;
  l.startInstall();
  EXPECT_EQ(installEnd(l), 3);
  std::lock_guard<std::mutex> lock(l.zoneMutex);
  EXPECT_EQ(l.installError, "Only 0 of the 29 arcade ROM files were found to import.");
  EXPECT_EQ(l.installExe, "");
}

}  // namespace
}  // namespace vesk::game
