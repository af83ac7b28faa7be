// The setup window as the session makes it and the setup screen's hooks
// reach it: what it is given, nothing reached before it can be drawn, its
// events, frames and modes, the boxes' checks and the game start's view of
// its PC check. A real GL context for its overlay.
#include "src/menus/setup_window.h"

#include <gtest/gtest.h>

#include <cstdio>

#include "game/launcher/launcher.h"
#include "render/gl.h"
#include "render/png.h"
#include "src/start/run_options.h"
#include "src/loop/loop_hooks.h"
#include "src/loop/screen_passes.h"
#include "src/start/session.h"
#include "src/start/session_hooks.h"
#include "tests/support/gl_context.h"
#include "tests/support/gl_target.h"
#include "tests/support/scoped_env.h"
#include "tests/support/temp_dir.h"

namespace vesk {
namespace {

// Makes the setup window through the session's hook and then drives it through the hooks that the
// loop and the screens hold, as the running game would. The fixture's SetUp installs those hooks,
// make() fills in the start record, and init() is what lets events and frames reach the window.
// From then until the window is destroyed, setup.launcher points at its state, which the tests
// read to see what a hook did. Two tests go round the hooks and give a tool a file to write its
// report to, which is closed and compared as text.
class SetupWindowSession : public test::GlTest {
 protected:
  void SetUp() override {
    // The base class sets up the GL context first, since GL functions can be loaded only with a
    // context there; a null result means they all loaded.
    test::GlTest::SetUp();
    ASSERT_EQ(gl::load(), nullptr);
    installSetupWindow(setup, session, loop, screens);
  }
  std::unique_ptr<SetupWindow> make(std::FILE* testOut = nullptr) {
    SetupWindowStart start;
    start.testOut = testOut;
    edited.arcade = "/data/roms.zip";
    // The window gets a pointer to the fixture's record, which outlives it because the tests hold
    // the window in a local variable.
    start.settings = &edited;
    start.settingsFolder = prefs.path().string();  // no trailing '/'
    start.packageFolder = "/opt/vesk";
    start.installed = true;
    start.version = "v1.4.1";
    start.restartArgs = "--setup";
    start.developerLine = "Developer: work RAM from ram.bin";
    return session.setupWindow(std::move(start));
  }

  test::TempDir prefs;
  game::LaunchConfig edited;  // the run's edited settings
  WindowSetup setup;
  SessionHooks session;
  LoopHooks loop;
  ScreenHooks screens;
};

TEST_F(SetupWindowSession, TheWindowIsReachedOnceItCanBeDrawnAndUntilItGoes) {
  std::unique_ptr<SetupWindow> part = make();
  SDL_Event key{};
  key.type = SDL_EVENT_KEY_DOWN;
  key.key.key = SDLK_ESCAPE;
  key.key.down = true;
  // Before init() the hooks are installed but have nothing to draw or steer: the event is not
  // taken, the frame answers 0 and the PC check has not passed.
  EXPECT_FALSE(screens.launcherHandle(key, nullptr));
  EXPECT_EQ(screens.launcherFrame(64, 48), 0);
  EXPECT_FALSE(loop.start.setupPcPassed());
  std::string error;
  ASSERT_TRUE(part->init(error)) << error;
  ASSERT_NE(setup.launcher, nullptr);
  // setup.launcher becomes null when the window goes, so this reference is for use before the
  // reset further down.
  const game::Launcher& l = *setup.launcher;
  // The folder was given without a slash and is stored with one, so file names can be appended to
  // it directly.
  EXPECT_EQ(l.prefDir, prefs.path().string() + "/");
  EXPECT_EQ(&l.cfg, &edited) << "the window edits the run's record, not a copy";
  EXPECT_EQ(l.cfg.arcade, "/data/roms.zip");
  EXPECT_EQ(l.packageDir, "/opt/vesk");
  EXPECT_TRUE(l.installedCopy);
  EXPECT_EQ(l.version, "v1.4.1");
  EXPECT_EQ(l.restartArgs, "--setup");
  EXPECT_EQ(l.notices, std::vector<std::string>{"Developer: work RAM from ram.bin"});
  // Escape on the first page ends the program, once.
  EXPECT_TRUE(screens.launcherHandle(key, gl()->window()));
  // Result 2 ends the program. It is handed out once and the next frame answers 0 again, so one
  // key press is not acted on twice.
  EXPECT_EQ(screens.launcherFrame(64, 48), 2);
  EXPECT_EQ(screens.launcherFrame(64, 48), 0);
  screens.launcherOpen(2);
  EXPECT_EQ(setup.launcher->mode, game::Launcher::WhatsNew);
  part->setChangelog("## New\n- more");
  EXPECT_EQ(setup.launcher->whatsNew, "## New\n- more");
  part.reset();
  EXPECT_EQ(setup.launcher, nullptr);
  // The hooks outlive the window, so they must answer harmlessly when it is gone.
  EXPECT_EQ(screens.launcherFrame(64, 48), 0);
}

// The setup-window test run's output is where the window's form reports
// each switch; without it the form reports nothing.
TEST_F(SetupWindowSession, TheFormReportsToTheTestRunsOutput) {
  std::FILE* report = std::tmpfile();
  ASSERT_NE(report, nullptr);
  std::unique_ptr<SetupWindow> part = make(report);
  EXPECT_EQ(setup.form.testOut, report);
  // Destroyed before the next one is made: a plain assignment would build the new window first and
  // tear the old one down after it.
  part.reset();
  part = make();
  EXPECT_EQ(setup.form.testOut, nullptr);
  std::fclose(report);
}

TEST_F(SetupWindowSession, ASilentCheckThatFailsShowsTheWindow) {
  std::unique_ptr<SetupWindow> part = make();
  std::string error;
  ASSERT_TRUE(part->init(error)) << error;
  // The check takes two frames. The first shows it as waiting and leaves checkRan false, the
  // second runs it, and as it fails the hidden window is shown.
  part->checkSilently();
  game::Launcher& l = *setup.launcher;
  EXPECT_TRUE(l.hidden);
  EXPECT_EQ(screens.launcherFrame(64, 48), 0);
  EXPECT_FALSE(l.checkRan) << "the frame that shows the check as waiting";
  EXPECT_TRUE(l.hidden);
  EXPECT_EQ(screens.launcherFrame(64, 48), 0);
  EXPECT_TRUE(l.checkRan);
  EXPECT_FALSE(l.hidden) << "the verdict is shown";
  EXPECT_FALSE(loop.start.setupPcPassed());
  EXPECT_TRUE(loop.start.setupPcFiles().empty());
}

TEST_F(SetupWindowSession, TheZoneTestChecksEachLinesBox) {
  std::unique_ptr<SetupWindow> part = make();
  // An ISO 9660 volume descriptor starts at byte 32768, so a file of 4096 bytes cannot hold one
  // and is refused as an image.
  const std::string roms = prefs.write("in/roms.iso", std::string(4096, 'x'));
  const std::string spanish = prefs.write("es/readme.txt", "x");
  // The list mixes a CRLF ending, an empty line and a plain LF. The letter before the colon picks
  // the box, and the carriage return must not end up in the path.
  std::string list = "A:";
  list += roms;
  list += "\r\n\nS:";
  list += prefs.file("es");
  list += "\n";
  // From here on the variable holds the path of the list file instead of its text.
  list = prefs.write("zones.txt", list);
  const std::string outPath = prefs.file("out.txt");
  std::FILE* out = std::fopen(outPath.c_str(), "w");
  ASSERT_NE(out, nullptr);
  zoneTest(*part, list, out);
  // Closed before it is read back, so that buffered text reaches the file.
  std::fclose(out);
  const std::string text = test::readAll(outPath);
  const auto line = [](const std::string& path, const char* report) {
    std::string text = "ZONE: ";
    text += path;
    text += " => ";
    text += report;
    return text;
  };
  EXPECT_NE(text.find(line(roms, "4 | Not a readable CD image (ISO 9660) | ")), std::string::npos) << text;
  EXPECT_NE(text.find(line(prefs.file("es"), "4 | Not a usable Spanish copy: it will not be used")), std::string::npos)
      << text;
  // The box keeps its verdict after the report: box 0 is the one the A line filled, and 4 is the
  // state of a refused file.
  EXPECT_EQ(part->zoneState(0), 4);
}

TEST_F(SetupWindowSession, TheScreenshotRunDrivesTheWindow) {
  std::unique_ptr<SetupWindow> part = make();
  std::string error;
  ASSERT_TRUE(part->init(error)) << error;
  game::Launcher& l = *setup.launcher;
  const SetupShotHooks& shots = screens.shots;
  shots.page(3);
  EXPECT_EQ(l.page, 3);
  shots.choose("/a", "/p");
  EXPECT_EQ(edited.arcade, "/a");
  EXPECT_EQ(edited.pc, "/p");
  shots.installProgress(0.5f, "Importing");
  EXPECT_EQ(l.installState.load(), 1);
  shots.installDone("/games/vesk");
  EXPECT_EQ(l.page, 5);
  EXPECT_EQ(l.installDir, "/games/vesk");
  EXPECT_FALSE(shots.defaultInstallDir().empty());
  shots.checkZone(1, prefs.file("nothing"));
  // The check runs on the box's own thread. Joining it here means the verdict is there before the
  // next two lines read it, with no waiting loop.
  l.workers[1].join();
  EXPECT_FALSE(shots.checking(1));
  EXPECT_EQ(l.zoneState(1), 4);
}

// Back in the window after a failed start, the next frame shows the reason
// the start added, with no mouse move to repaint it.
TEST_F(SetupWindowSession, AStartFailuresReasonShowsInTheNextFrame) {
  std::unique_ptr<SetupWindow> part = make();
  std::string error;
  ASSERT_TRUE(part->init(error)) << error;
  test::GlTarget target(960, 600);
  ASSERT_TRUE(target.complete());
  // Clears the target to black before drawing, so two equal pictures mean that the window drew
  // itself in full both times and did not rely on what was there.
  const auto frame = [&] {
    target.clear(0, 0, 0);
    EXPECT_EQ(screens.launcherFrame(960, 600), 0);
    return target.rgba();
  };
  const std::vector<std::uint8_t> before = frame();
  ASSERT_EQ(frame(), before) << "an unchanged window keeps its picture";
  loop.start.setupMessage("Cannot start: no maincpu.bin");
  const std::vector<std::uint8_t> after = frame();
  // Emptying the key forces a repaint, which gives the picture to compare with. If the message
  // alone had not caused a repaint, the frame before this would still show the old picture and
  // differ from it.
  setup.launcher->pictureKey.clear();  // a pass that paints whatever it holds
  const std::vector<std::uint8_t> painted = frame();
  EXPECT_NE(painted, before) << "the reason is drawn";
  EXPECT_EQ(after, painted) << "the frame after the reason came shows it";
}

TEST(SetupShotTool, ThePageIsWrittenWithTheChecksVerdict) {
  test::TempDir dir;
  // Points the preferences at the temporary folder for the length of the test, so the tool does
  // not work on the user's own.
  test::ScopedEnvValue prefs("VESK_PREF_DIR", dir.path().c_str());
  RunOptions run;
  run.setupShot = dir.file("setup.png");
  game::LaunchConfig settings;
  // Names a file that is not made, so the check fails. The tool then returns 1 but still writes
  // the picture, which is read back below.
  settings.arcade = dir.file("missing.zip");
  const std::string outPath = dir.file("out.txt");
  std::FILE* out = std::fopen(outPath.c_str(), "w");
  ASSERT_NE(out, nullptr);
  EXPECT_EQ(setupShotTool(run, settings, out), 1);
  std::fclose(out);
  std::string expected = "setup shot: ";
  expected += run.setupShot;
  expected += " (CANNOT START)\n  CANNOT START: the arcade ROMs did not pass.\n";
  EXPECT_EQ(test::readAll(outPath), expected);
  int width = 0, height = 0;
  std::vector<std::uint8_t> rgba;
  std::string error;
  ASSERT_TRUE(readPngRgba(run.setupShot, width, height, rgba, error)) << error;
  EXPECT_EQ(width, 960);
  EXPECT_EQ(height, 600);
}

}  // namespace
}  // namespace vesk
