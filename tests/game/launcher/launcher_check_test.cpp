#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "game/launcher/launcher.h"
#include "tests/support/rom_set.h"
#include "tests/support/sdl_events.h"
#include "tests/support/temp_dir.h"

namespace vesk::game {
namespace {

TEST(LauncherCheck, NothingChosenCannotStart) {
  test::TempDir dir;
  LaunchConfig settings;
  Launcher l{settings};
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
  LaunchConfig settings;
  Launcher l{settings};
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
  LaunchConfig settings;
  Launcher l{settings};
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
  LaunchConfig settings;
  Launcher l{settings};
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

// A left click on the drawn button of the id, through the window's own
// event handling; false when the page shows no such button.
bool clickButton(Launcher& l, int id) {
  for (const Launcher::Hot& hot : l.hots) {
    if (hot.id != id) continue;
    for (const SDL_Event& e : test::leftClick(static_cast<float>(hot.left + hot.right) / 2,
                                              static_cast<float>(hot.top + hot.bottom) / 2))
      l.handle(e, nullptr);
    return true;
  }
  return false;
}

// A package, a synthetic ROM set and PC folder checked against their own
// tables, and a window on its install page, drawn as screenshots.
struct InstallPage : ::testing::Test {
  test::TempDir dir;
  test::SyntheticRomSet roms{4096};
  std::vector<PcFile> pcRows = {{"SPRITE/SPR.RBH", 0, ""}};
  PcTables pcTable{pcRows, pcRows};
  LaunchConfig settings;
  Launcher l{settings};

  void SetUp() override {
    roms.write(dir.file("roms"));
    dir.write("pc/SPRITE/SPR.RBH", "sprites");
    dir.write("package/vesk_package.txt", "package");
    // The copy's program leaves a mark beside itself when it is started.
    const std::string program = dir.write("package/bin/vesk", "#!/bin/sh\ntouch \"$0.started\"\n");
    std::filesystem::permissions(program, std::filesystem::perms::owner_all);
    settings.arcade = dir.file("roms");
    settings.pc = dir.file("pc");
    l.prefDir = dir.path().string() + "/";
    l.packageDir = dir.file("package");
    l.installDir = dir.file("copy");
    l.version = "v1.4.1";
    l.romTable = &roms.spec;
    l.pcTable = &pcTable;
    l.shotFile = dir.file("shot.png");
    l.page = 4;
  }
  // Frames until the install has ended; no deadline is asserted.
  void drawUntilDone() {
    for (int i = 0; i < 3000 && (i == 0 || l.installState.load() == 1); ++i) {
      l.frame(960, 600);
      ::usleep(2000);
    }
    l.frame(960, 600);
  }
};

TEST_F(InstallPage, TheInstallButtonMakesTheCopyAndTheDonePagesPlayStartsIt) {
  l.frame(960, 600);
  ASSERT_TRUE(clickButton(l, 13)) << "Install on the install page";
  EXPECT_NE(l.installState.load(), 0) << "the button started the install";
  drawUntilDone();
  ASSERT_EQ(l.installState.load(), 2) << l.installError;
  EXPECT_EQ(l.page, 5) << "the done page";
  EXPECT_FLOAT_EQ(l.installProgress.load(), 1.0f);
  EXPECT_TRUE(std::filesystem::exists(dir.file("copy/data/pc/SPRITE/SPR.RBH")));
  EXPECT_TRUE(std::filesystem::exists(dir.file("copy/settings/launcher.ini"))) << "the settings carried over";
  ASSERT_TRUE(clickButton(l, 15)) << "Play on the done page";
  EXPECT_EQ(l.frame(960, 600), 2) << "this run ends for the copy";
  const std::string mark = dir.file("copy/bin/vesk.started");
  for (int i = 0; i < 3000 && !std::filesystem::exists(mark); ++i) ::usleep(2000);
  EXPECT_TRUE(std::filesystem::exists(mark)) << "the installed copy's program was started";
}

TEST_F(InstallPage, TheImportButtonOfAnInstalledCopyImportsIntoIt) {
  l.mode = Launcher::GameFiles;
  l.installedCopy = true;
  l.frame(960, 600);
  ASSERT_TRUE(clickButton(l, 13)) << "Import on the install page";
  drawUntilDone();
  ASSERT_EQ(l.installState.load(), 2) << l.installError;
  EXPECT_EQ(l.page, 5);
  EXPECT_TRUE(std::filesystem::exists(dir.file("package/data/pc/SPRITE/SPR.RBH"))) << "into the running copy";
  EXPECT_FALSE(std::filesystem::exists(dir.file("copy"))) << "not into a new folder";
}

}  // namespace
}  // namespace vesk::game
