// The cut-scene viewer's start over the main loop's fixture and synthetic
// region files: the chosen entry's chapter and routes for the boot, the
// session's choices back afterwards, and the reason of a failed start.
#include "src/menus/scene_viewer_start.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/audio/audio.h"
#include "game/runtime/runtime.h"
#include "port/layout.h"
#include "tests/src/loop_fixture.h"
#include "tests/src/silent_audio.h"
#include "tests/support/arcade_regions.h"
#include "tests/support/log_capture.h"

namespace {

using vesk::test::TempDir;


// Both hooks that report an outcome write to the one list, calls: "begin" for a start, the error
// text itself for a failure. Comparing the whole list therefore also shows that the other hook
// stayed silent.
struct SceneViewerStartTest : vesk::test::LoopFixture {
  TempDir root, regions;
  std::vector<std::string> calls;
  vesk::SceneViewerHooks viewer;
  vesk::test::LogCapture log;

  SceneViewerStartTest() {
    vesk::test::ArcadeRegions().write(regions.path().string());
    regions.write("copro_data.bin", std::string(0x400, '\0'));
    // Chapters count from 0 here: selected picks index 1, whose chapter 2 is logged as Chapter 3.
    entry.sceneEntries = {{0, 1, ""}, {2, 7, "3:5=1"}};
    viewer.selected = [] { return 1; };
    viewer.begin = [this](vesk::game::Runtime&) { calls.push_back("begin"); };
    viewer.fromSaveState = [] { return true; };
    viewer.failed = [this](const std::string& error) { calls.push_back(error); };
  }
  // The session's own route, 1:2=1, differs from the chosen entry's 3:5=1, so a route left over
  // from the entry would show in the comparisons.
  void open(const std::string& regionDir) {
    start({"--root", root.path().string(), "--regions", regionDir, "--no-launcher", "--route", "1:2=1"},
          vesk::kMenuScreen);
    s->audio = std::make_unique<vesk::test::SilentAudio>();
    s->scene.players = 2;
    s->scene.models = 1;
  }
};

TEST_F(SceneViewerStartTest, TheEntrysChapterAndRoutesForTheBootThenTheSessionsChoicesBack) {
  open(regions.path().string());
  s->run.livesKept = false;
  // A copy taken before the start, since the run's own value may change during it.
  const auto routes = s->run.route;
  // Asserted, because the checks below read the booted runtime's memory.
  ASSERT_TRUE(vesk::startSceneViewer(*loop, viewer));
  EXPECT_EQ(calls, std::vector<std::string>{"begin"});
  EXPECT_EQ(loop->game.runtime->mem.u8(vesk::port::A::kChapter), 2) << "the entry's chapter";
  EXPECT_TRUE(log.has("cut-scene viewer: Chapter 3 scene 07, 2 players, PC models (the kept save-state)"));
  EXPECT_EQ(s->run.route, routes) << "the routes are the session's again";
  EXPECT_FALSE(s->run.livesKept);
  EXPECT_EQ(s->run.start.sceneEntry, -1);
  EXPECT_EQ(s->run.start.request, -1);
}

TEST_F(SceneViewerStartTest, AFailedStartSaysWhyOnThePageAndRestoresTheChoices) {
  // A folder with no region files in it makes the boot fail.
  TempDir empty;
  open(empty.path().string());
  const auto routes = s->run.route;
  EXPECT_FALSE(vesk::startSceneViewer(*loop, viewer));
  // The size is asserted first, as calls[0] must exist for the next check.
  ASSERT_EQ(calls.size(), 1u);
  EXPECT_EQ(calls[0], std::string("The game could not start: ") + s->boot.error);
  EXPECT_EQ(s->run.route, routes);
  EXPECT_FALSE(s->run.livesKept);
  EXPECT_EQ(s->run.start.request, -1);
}

}  // namespace
