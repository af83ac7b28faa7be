#include "src/live_wiring.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>

#include "game/frontend/frontend.h"
#include "src/live_background.h"
#include "tests/src/background_worlds.h"
#include "tests/src/frontend_fixture.h"
#include "tests/support/temp_dir.h"

namespace vesk {
namespace {

// The remake menus of a run over synthetic arcade regions, with the front
// end's pass installed as the program installs it: each drawn menu frame
// steps the live background first.
struct LiveWiringTest : test::FrontendFixture {
  MenuPicture picture;
  test::TempDir folder;

  void SetUp() override {
    FrontendFixture::SetUp();
    installFrontend(menus, menuHooks, wiring, picture, hooks, false);
    begin({"--regions", test::bootableRegions(folder)});
    for (game::LaunchConfig* c : {&s->settings, &edited()}) {
      c->menustyle = 1;
      c->livebg = 1;  // on, whatever the GPU class
    }
    game::LaunchConfig::readOnly = true;  // no stills written into the settings folder
    ASSERT_TRUE(wiring.build(*loop));
    loop->frontendBuilt = true;
    f().splashStage = -1;
  }
  void draw() { menuHooks.front.draw(*loop); }
  bool ask(const std::function<bool()>& hook) { return hook && hook(); }
  // Frames until the background's attract runs; false after 20 s.
  bool untilRunning() {
    for (int i = 0; i < 20000; ++i) {
      draw();
      if (ask(menuHooks.front.liveRunning)) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return false;
  }
};

TEST_F(LiveWiringTest, TheMenuFramesBootTheAttractBehindTheRemakePagesAndAGameReleasesIt) {
  draw();
  EXPECT_TRUE(ask(menuHooks.front.liveLoading)) << "the first frame starts the attract's preparation";
  ASSERT_TRUE(untilRunning());
  EXPECT_FALSE(ask(menuHooks.front.liveLoading));
  EXPECT_TRUE(ask(menuHooks.front.liveCounts)) << "a running attract's frames count for its budget";

  // A game from the menus takes the view slot: the world and its targets go.
  ASSERT_TRUE(hooks.start.releaseLiveWorld);
  hooks.start.releaseLiveWorld();
  EXPECT_FALSE(ask(menuHooks.front.liveRunning));
  EXPECT_FALSE(ask(menuHooks.front.backgroundShown));
  EXPECT_EQ(f().liveTexture, 0u);
  draw();
  EXPECT_TRUE(ask(menuHooks.front.liveLoading)) << "back in the menus it starts again";
}

TEST_F(LiveWiringTest, TheClassicLookAndThePausedGameRunNoBackground) {
  s->settings.menustyle = 0;
  draw();
  EXPECT_FALSE(ask(menuHooks.front.liveLoading));
  EXPECT_FALSE(f().liveWaiting);
  s->settings.menustyle = 1;
  loop->overGame = true;
  draw();
  EXPECT_FALSE(ask(menuHooks.front.liveLoading)) << "the menus over a paused game leave the background alone";
}

}  // namespace
}  // namespace vesk
