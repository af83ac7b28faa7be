// The cut-scene viewer's choice turned into the boot's settings and routes,
// through the one reader of route text.
#include "src/loop/scene_config.h"

#include <gtest/gtest.h>

#include "game/settings/launch_config.h"
#include "src/start/run_options.h"
#include "src/start/startup.h"

namespace {

TEST(SceneConfig, TheViewersChoicesAndTheRoutesThatLeadToItsScene) {
  vesk::game::LaunchConfig settings;
  settings.players = 3;
  settings.whizzomode = 2;
  settings.bots = {0, 2, 3, 4};
  vesk::RunOptions run;
  // The route and the refused list start filled, so the test shows that the viewer's scene
  // replaces them instead of adding to them.
  run.route = {{5, 1}};
  run.routeRefused = {{0, 1, 1}};
  vesk::SceneRequest scene;
  scene.entry = 1;
  scene.players = 2;
  scene.models = 1;
  const std::vector<vesk::SceneEntry> entries = {{0, 1, "1:2=0"}, {1, 4, "2:5=2, 3:7 ,4,0:3=1,2:150=1"}};
  vesk::sceneConfig(settings, run, scene, entries);
  EXPECT_EQ(settings.players, 2);
  EXPECT_EQ(settings.models, 1);
  EXPECT_EQ(settings.whizzomode, 0);
  EXPECT_EQ(settings.bots, (std::array<int, 4>{}));
  // A key is (chapter - 1) x 100 + item: 2:5=2 gives 105 with choice 2, and 3:7 gives 207 with
  // choice 1. By the same sum 2:150 would be 250, the key of 3:50, and 0:3 would be negative, so
  // both go to the refused list.
  EXPECT_EQ(run.route, (std::map<int, int>{{105, 2}, {207, 1}})) << "a missing choice is 1; one number is skipped";
  EXPECT_EQ(run.routeRefused, (std::vector<std::array<int, 3>>{{0, 3, 1}, {2, 150, 1}}))
      << "items that would alias another chapter's event are kept out of the map";

  scene.entry = 7;  // not in the list: no routes
  vesk::sceneConfig(settings, run, scene, entries);
  EXPECT_TRUE(run.route.empty());
  EXPECT_TRUE(run.routeRefused.empty());
}

}  // namespace
