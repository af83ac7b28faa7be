// The cut-scene viewer as the command line and the headless scene test use
// it: the scene and actor words of --scene-view and --cast, and a real
// viewer seeking a scene in a game booted on synthetic regions.
#include "src/menus/scene_view_wiring.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "game/runtime/runtime.h"
#include "src/start/startup.h"
#include "tests/src/headless_fixture.h"
#include "tests/support/runtime_board.h"

namespace {

struct SceneViewWiring : vesk::test::RunnerFixture {
  SceneViewWiring() { vesk::installSceneViewer(entry, headless); }
};

TEST_F(SceneViewWiring, TheCommandLineNamesScenesAndActorsByTheViewersTables) {
  ASSERT_EQ(entry.sceneEntries.size(), 20u);
  EXPECT_EQ(entry.sceneEntries[3].routes, "1:0=1,1:5=1");
  EXPECT_EQ(entry.sceneEntryOf(1, 21), 12);  // chapter 2, 0-based here
  EXPECT_EQ(entry.sceneEntryOf(0, 1), -1);
  ASSERT_EQ(entry.actors.size(), 18u);
  EXPECT_EQ(entry.actors[15], "morthane");

  EXPECT_EQ(parse({"--scene-view", "2:21", "--cast", "Tamsel,-, 12"}), -1) << text(err);
  EXPECT_EQ(EntryFixture::run.start.sceneEntry, 12);
  EXPECT_EQ(EntryFixture::run.cast, "tamsel,g,w2,p4");
  EXPECT_EQ(parse({"--cast", "nobody"}), 1);
  EXPECT_NE(text(err).find("--cast nobody: up to four of vardell, g, p3, p4, tamsel, "), std::string::npos)
      << text(err);
  EXPECT_EQ(parse({"--scene-view", "1:1"}), 1);
  EXPECT_NE(text(err).find("--scene-view 1:1: one of 1:0 1:2 1:3"), std::string::npos) << text(err);
}

TEST_F(SceneViewWiring, TheViewerTakesTheRequestsPlayersModelsAndCast) {
  vesk::SceneRequest request;
  request.players = 3;
  request.models = 1;
  request.cast = "ztamsel";
  auto viewer = headless.sceneViewer(request);
  ASSERT_NE(viewer, nullptr);
  EXPECT_EQ(viewer->state(), vesk::SceneViewer::kOff);
  vesk::test::RuntimeBoard b;
  b.mem.set8(0x51F9D1, 1);
  viewer->begin(b.rt, 7);
  EXPECT_EQ(viewer->state(), vesk::SceneViewer::kSeeking);
  EXPECT_EQ(b.rt.castTypes[0], 67);  // the cast is on the game from the start
  const vesk::SceneViewer::Scene scene = viewer->scene();
  EXPECT_EQ(scene.number, 9);
  EXPECT_EQ(scene.chapter, 1);
  EXPECT_EQ(scene.players, 3);
  EXPECT_TRUE(scene.pcModels);
  EXPECT_EQ(scene.name, "Stance shoot");
  EXPECT_FALSE(viewer->started(b.rt));
}

// The headless scene test plays the cast kept from the Scenes page, as the
// window's viewer does, unless the command line gives one.
TEST_F(SceneViewWiring, TheSceneTestPlaysTheKeptCastUnlessTheCommandLineGivesOne) {
  const struct {
    const char* name;
    const char* kept;
    std::vector<std::string> args;
    const char* cast;
  } cases[] = {
      {"the kept cast", "ztamsel", {}, "ztamsel,g,p3,p4"},
      {"a kept cast that does not read", "nobody", {}, ""},
      {"--cast", "ztamsel", {"--cast", "tamsel"}, "tamsel,g,p3,p4"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::ofstream(prefs.path() / "launcher.ini") << "scenecast=" << c.kept << "\n";
    std::vector<std::string> args = {"--frames", "1", "--scene-view", "2:9"};
    args.insert(args.end(), c.args.begin(), c.args.end());
    settleRun(args);
    EXPECT_EQ(s->scene.cast, c.cast);
  }
  // The kept cast is on the game from the scene's start.
  std::ofstream(prefs.path() / "launcher.ini") << "scenecast=ztamsel\n";
  settleRun({"--frames", "1", "--scene-view", "2:9"});
  auto viewer = headless.sceneViewer(s->scene);
  vesk::test::RuntimeBoard b;
  b.mem.set8(0x51F9D1, 1);
  viewer->begin(b.rt, 7);
  EXPECT_EQ(b.rt.castTypes[0], 67);
}

TEST_F(SceneViewWiring, ASceneThePlayDoesNotReachEndsTheSceneTestWithTheViewersMessage) {
  // The synthetic regions play no chapter 2: the seek gives up.
  const int code = run({"--frames", "1", "--scene-view", "2:9"});
  EXPECT_EQ(code, 2) << text(out) << text(err);
  const std::string said = text(out);
  EXPECT_NE(said.find("scene view: Scene 09 was not reached: the play went another way, frame "), std::string::npos)
      << said;
}

}  // namespace
