// The setup window's modes, page steps, per-frame answer and test hooks.
#include "game/launcher/launcher.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <filesystem>

#include "game/install/install_folders.h"
#include "tests/support/temp_dir.h"

namespace vesk::test {
namespace {

using game::installDirFor;
using game::installDirProblem;
using game::LaunchConfig;
using W = game::Launcher;

// A window whose settings go to a fresh folder, drawn never (hidden).
class Launcher : public ::testing::Test {
 protected:
  void SetUp() override {
    // readOnly is static and shared by every test in the program, so its value is kept here and
    // put back in TearDown. While it is false the settings can be written, which the tests of
    // launcher.ini rely on.
    readOnly = LaunchConfig::readOnly;
    LaunchConfig::readOnly = false;
    l.prefDir = dir.path().string() + "/";
    l.hidden = true;
  }
  void TearDown() override { LaunchConfig::readOnly = readOnly; }
  // Empty as long as nothing has been saved, which the tests use to show that a step wrote no
  // settings.
  std::string saved() const { return readAll(dir.path() / "launcher.ini"); }
  bool readOnly = false;
  TempDir dir;
  LaunchConfig settings;
  W l{settings};
};

TEST_F(Launcher, OpenSwitchesModeAndClearsTheViewState) {
  l.page = 3;
  l.scroll = 120;
  l.updateMessage = "old";
  l.open(W::WhatsNew);
  EXPECT_EQ(l.mode, W::WhatsNew);
  EXPECT_EQ(l.page, 3);  // the setup pages keep their place
  EXPECT_EQ(l.scroll, 0);
  EXPECT_FALSE(l.hidden);
  EXPECT_TRUE(l.updateMessage.empty());
  // Game Files has no welcome page: open puts it on page 1, which is also where back() stops in
  // this mode.
  l.open(W::GameFiles);
  EXPECT_EQ(l.page, 1);
}

TEST_F(Launcher, WelcomeNextFollowsTheInstallFolderProblem) {
  // The running folder itself is refused as an install folder.
  l.installDir = dir.path().string();
  l.packageDir = dir.path().string();
  ASSERT_FALSE(installDirProblem(l.installDir, l.packageDir).empty());
  l.next(nullptr);
  EXPECT_EQ(l.page, 0);
  // The install folder is still the refused one; only the missing package lets next() go on.
  l.packageDir.clear();  // a developer build has no package to check against
  l.next(nullptr);
  EXPECT_EQ(l.page, 1);
  l.page = 0;
  l.packageDir = dir.path().string();
  TempDir elsewhere;
  // A folder that does not exist yet is a valid choice.
  l.installDir = (elsewhere.path() / "new copy").string();
  l.next(nullptr);
  EXPECT_EQ(l.page, 1);
}

TEST_F(Launcher, GameFilesNextSavesTheSourcesOfPassedBoxes) {
  l.page = 1;
  l.testZone(0, "/in/arcade.zip", 3, "passed with a note", {});
  l.testZone(1, "/in/pc", 1, "checking", {});
  l.next(nullptr);
  EXPECT_EQ(l.page, 1) << "the PC box is still being checked";
  EXPECT_TRUE(saved().empty());
  l.testZone(1, "/in/pc", 2, "passed", {});
  {
    // Zones are shared with the worker threads and are changed under this mutex. The block ends
    // before next() reads them, as a std::mutex must not be locked twice by one thread.
    std::lock_guard<std::mutex> lock(l.zoneMutex);
    l.zones[0].source = "/prefs/arcade_inner";
  }
  l.next(nullptr);
  EXPECT_EQ(l.page, 2);
  // The zone's source is what gets saved, and it can differ from the path that was dropped in, as
  // it does here for the arcade box.
  EXPECT_EQ(l.cfg.arcade, "/prefs/arcade_inner");
  EXPECT_EQ(l.cfg.pc, "/in/pc");
  EXPECT_NE(saved().find("arcade=/prefs/arcade_inner"), std::string::npos);
}

TEST_F(Launcher, ExtrasNextByModeAndSpanishBox) {
  struct Case {
    W::Mode mode;
    bool installed;
    int spanishState;
    int page;            // afterwards
    bool check;          // the start check is asked for
    const char* spanish;  // cfg.spanishpc afterwards
  };
  // A passed box (2 or 3) stores its path, and an empty or refused one clears the stored path.
  // Setup goes on to page 3, installed or not. Game Files skips the options: with an installed
  // copy it goes to page 4, otherwise it stays on 2 and asks for a check that starts the game
  // afterwards.
  const Case cases[] = {
      {W::Setup, false, 1, 2, false, "before"},  // still checking: nothing happens
      {W::Setup, false, 4, 3, false, ""},
      {W::Setup, false, 0, 3, false, ""},
      {W::Setup, true, 2, 3, false, "/es"},
      {W::GameFiles, true, 3, 4, false, "/es"},
      {W::GameFiles, false, 2, 2, true, "/es"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "mode " << c.mode << " state " << c.spanishState);
    LaunchConfig other;
    W w{other};
    w.prefDir = l.prefDir;
    w.open(c.mode);
    // Set after open, which would put Game Files back on page 1.
    w.page = 2;
    w.installedCopy = c.installed;
    w.cfg.spanishpc = "before";
    w.testZone(2, "/es", c.spanishState, "", {});
    // All cases share one folder, so the file of the case before must go, or the last check would
    // find it.
    std::filesystem::remove(dir.path() / "launcher.ini");
    w.next(nullptr);
    EXPECT_EQ(w.page, c.page);
    EXPECT_EQ(w.checkWanted, c.check);
    EXPECT_EQ(w.startAfterCheck, c.check);
    if (c.check) {
      EXPECT_EQ(w.checkLines, std::vector<std::string>{"Checking the files ..."});
    }
    EXPECT_EQ(w.cfg.spanishpc, c.spanish);
    EXPECT_EQ(saved().empty(), c.spanishState == 1);
  }
}

TEST_F(Launcher, BackByModeAndPage) {
  struct Case {
    W::Mode mode;
    int from, to;
  };
  // Game Files goes from 4 straight to 2, mirroring the way next() skips page 3. The done page, 5,
  // has no way back in either mode.
  const Case cases[] = {{W::Setup, 0, 0}, {W::Setup, 1, 0}, {W::Setup, 3, 2},
                        {W::Setup, 4, 3}, {W::Setup, 5, 5}, {W::GameFiles, 1, 1},
                        {W::GameFiles, 2, 1}, {W::GameFiles, 4, 2}, {W::GameFiles, 5, 5}};
  for (const Case& c : cases) {
    l.mode = c.mode;
    l.page = c.from;
    l.back();
    EXPECT_EQ(l.page, c.to) << "mode " << c.mode << " page " << c.from;
  }
}

TEST_F(Launcher, BackWaitsForAnInstallAndClearsAFailedOne) {
  l.page = 4;
  l.testInstallProgress(0.5f, "copying");
  l.back();
  EXPECT_EQ(l.page, 4);
  // State 3 is a failed install. Going back resets it to 0, so the failure does not linger when
  // the page is reached again.
  l.installState = 3;
  l.back();
  EXPECT_EQ(l.installState.load(), 0);
  EXPECT_EQ(l.page, 3);
}

TEST_F(Launcher, FrameHandsItsAnswerOutOnce) {
  l.result = 2;
  EXPECT_EQ(l.frame(960, 600), 2);
  EXPECT_EQ(l.frame(960, 600), 0);
}

TEST_F(Launcher, FrameTakesADialogsInstallFolder) {
  const std::string chosen = (dir.path() / "games").string();
  {
    std::lock_guard<std::mutex> lock(l.dialogMutex);
    // 3 marks the answer as meant for the install folder. The chosen folder passes through
    // installDirFor before it is used, and the pending path is emptied so that a later frame does
    // not take it again.
    l.pendingFor = 3;
    l.pendingPath = chosen;
  }
  l.frame(960, 600);
  EXPECT_EQ(l.installDir, installDirFor(chosen));
  EXPECT_TRUE(l.pendingPath.empty());
}

TEST_F(Launcher, QueriesReadTheZones) {
  // With all boxes empty the game files are not ready but the extras are, because only a running
  // check holds the extras back.
  EXPECT_FALSE(l.zonesReady());
  EXPECT_TRUE(l.extrasReady());
  l.testZone(0, "/a", 2, "", {});
  l.testZone(1, "/p", 3, "", {"note"});
  l.testZone(2, "/s", 1, "", {});
  EXPECT_TRUE(l.zonesReady());
  EXPECT_FALSE(l.extrasReady());
  EXPECT_EQ(l.zoneState(1), 3);
  // An index beyond the boxes reads as state 0, like an empty box.
  EXPECT_EQ(l.zoneState(7), 0);
  const W::Zone pc = l.zoneCopy(1);
  EXPECT_EQ(pc.tracks, 11);
  EXPECT_EQ(pc.lines, std::vector<std::string>{"note"});
  EXPECT_EQ(l.zoneCopy(0).tracks, 0);
}

TEST_F(Launcher, TestDoneShowsTheDonePage) {
  l.testDone("/games/vesk");
  EXPECT_EQ(l.page, 5);
  EXPECT_EQ(l.installDir, "/games/vesk");
  EXPECT_EQ(l.installState.load(), 2);
}

TEST_F(Launcher, DestructionWaitsForItsWorkers) {
  std::atomic<bool> finished{false};
  {
    LaunchConfig other;
    W l{other};
    // Destroying a std::thread that is still joinable ends the program, so the destructor has to
    // join its workers. The 20 ms sleep makes it very likely that the window goes first, and
    // finished is declared outside the block to outlive it.
    l.workers[2] = std::thread([&finished] {
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
      finished = true;
    });
  }
  EXPECT_TRUE(finished.load());
}

}  // namespace
}  // namespace vesk::test
