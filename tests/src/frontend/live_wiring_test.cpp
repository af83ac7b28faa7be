#include "src/frontend/live_wiring.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "game/frontend/frontend.h"
#include "src/menus/live_background.h"
#include "src/menus/menu_perf.h"
#include "src/menus/preview_run.h"
#include "src/frontend/preview_wiring.h"
#include "src/menus/settings_pictures.h"
#include "src/start/vr_session_settings.h"
#include "src/vr/vr_frames.h"
#include "src/vr/vr_wiring.h"
#include "tests/src/background_worlds.h"
#include "tests/src/frontend_fixture.h"
#include "tests/src/game_screen_fixture.h"
#include "tests/support/quest_layout.h"
#include "tests/support/scoped_env.h"
#include "tests/support/temp_dir.h"

namespace vesk {
namespace {

// The remake menus of a run over synthetic arcade regions, with the front
// end's pass installed as the program installs it: each drawn menu frame
// steps the live background first.
struct LiveWiringTest : test::FrontendFixture {
  MenuPicture picture;
  test::TempDir folder;
  bool attract = false;  // regions whose attract reaches the modes that are drawn
  std::vector<std::string> args;  // the run's command line beside its regions
  int livebg = 1;                 // on, whatever the GPU class

  void SetUp() override {
    FrontendFixture::SetUp();
    installFrontend(menus, menuHooks, wiring, picture, hooks, false);
    args.insert(args.begin(), {"--regions", test::bootableRegions(folder, attract)});
    begin(args);
    for (game::LaunchConfig* c : {&s->settings, &edited()}) {
      c->menustyle = 1;
      c->livebg = livebg;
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
  // Frames until the attract shows its pictures as the background; false
  // after 20 s.
  bool untilShown() {
    for (int i = 0; i < 20000; ++i) {
      draw();
      const LiveBackground* bg = liveBackgroundOf(*w);
      if (bg && bg->liveShown()) return true;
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
  EXPECT_FALSE(ask(menuHooks.front.liveCounts)) << "the synthetic attract's pictures are held: no frame counts";

  // A game from the menus takes the view slot: the world and its targets go.
  ASSERT_TRUE(hooks.start.releaseLiveWorld);
  hooks.start.releaseLiveWorld();
  EXPECT_FALSE(ask(menuHooks.front.liveRunning));
  EXPECT_FALSE(ask(menuHooks.front.backgroundShown));
  EXPECT_EQ(f().liveTexture, 0u);
  draw();
  EXPECT_TRUE(ask(menuHooks.front.liveLoading)) << "back in the menus it starts again";
}

// The live attract's pictures shown behind the pages: the synthetic attract
// reaches its drawn modes, and its pictures, which show no models of their
// own, are not held.
struct LiveShownTest : LiveWiringTest {
  test::ScopedEnvValue noHold{"VESK_LIVE_NO_HOLD", "1"};
  LiveShownTest() { attract = true; }
};

// The live background's budget counts the menu frames that show its
// pictures: on the Gallery page with its own 3D view open, none.
TEST_F(LiveShownTest, TheGallerysOwnViewCountsNoFrameForTheBackgroundsBudget) {
  w->screenState = kMenuScreen;
  const auto pass = [this](int n) {
    for (int i = 0; i < n; ++i) {
      clock.t += 16'000'000;
      loop->pass();
    }
  };
  ASSERT_TRUE(untilShown());
  const int before = menus.live.frames;
  pass(3);
  ASSERT_EQ(menus.live.frames, before + 3) << "the main menu's frames count";
  wiring.pcPassed = true;
  ASSERT_TRUE(f().openGallery);
  f().openGallery();
  ASSERT_EQ(f().pageId, game::Frontend::kGallery);
  ASSERT_TRUE(wiring.gallery.gallery.isOpen);
  const int open = menus.live.frames;
  pass(5);
  EXPECT_EQ(menus.live.frames, open) << "the gallery's frames are its own";
}

// The live attract's budget counts the menu frames that show its picture:
// none while it runs without one, each once one is shown.
TEST_F(LiveWiringTest, TheAttractsBudgetCountsTheFramesThatShowItsPicture) {
  // An attract that plays its title; it draws no models of its own.
  test::TempDir attract;
  s->run.regions = test::bootableRegions(attract, true);
  const test::ScopedEnvValue noHold{"VESK_LIVE_NO_HOLD", "1"};
  ASSERT_TRUE(untilRunning());
  const LiveBackground* bg = liveBackgroundOf(*w);
  ASSERT_NE(bg, nullptr);
  for (int i = 0; i < 20000 && !bg->liveShown(); ++i) {
    EXPECT_EQ(ask(menuHooks.front.liveCounts), false) << "frame " << i;
    EXPECT_EQ(ask(menuHooks.front.liveShown), false) << "frame " << i;
    draw();
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  ASSERT_TRUE(bg->liveShown());
  EXPECT_TRUE(ask(menuHooks.front.liveRunning));
  EXPECT_TRUE(ask(menuHooks.front.liveShown));
  EXPECT_TRUE(ask(menuHooks.front.liveCounts));
}

// A headset whose menu panel records the view it was handed for the hands.
struct PanelViewVr final : VrScene {
  std::vector<game::GameView*> views;
  bool pacesFrames() const override { return false; }
  bool arcadeSort() const override { return false; }
  bool menuPanel() const override { return true; }
  VrPointer flatFrame(unsigned, int, int, int, int, game::GameView* view, const char*) override {
    views.push_back(view);
    return {};
  }
};

// Before any game the VR menus' panel draws the hands with the live
// background's view; without its world, with the view VR kept of the last
// game; with the menu hands off, with none.
TEST_F(LiveWiringTest, TheVrMenuPanelDrawsTheHandsWithTheLiveBackgroundsView) {
  installVrScreens(menuHooks.screens);
  auto made = std::make_unique<PanelViewVr>();
  PanelViewVr& vr = *made;
  w->vr = std::move(made);
  w->screenState = kMenuScreen;
  const auto pass = [this, &vr] {
    clock.t += 16'000'000;
    loop->pass();
    return vr.views.empty() ? nullptr : vr.views.back();
  };
  ASSERT_TRUE(untilRunning());
  game::GameView* live = liveBackgroundOf(*w)->world()->view();
  ASSERT_NE(live, nullptr);
  EXPECT_EQ(pass(), live);

  loop->game.keptView = std::make_unique<game::GameView>();
  EXPECT_EQ(pass(), live) << "the live background's view comes first";
  gVrMenuHandsCfg = 0;
  EXPECT_EQ(pass(), nullptr) << "hands in the menus off";
  gVrMenuHandsCfg = -1;
  edited().menustyle = 0;  // the classic look runs no background
  EXPECT_EQ(pass(), loop->game.keptView.get());
  EXPECT_FALSE(ask(menuHooks.front.liveRunning));
}

// The menu performance line names the look of the menus it measured.
TEST_F(LiveWiringTest, ThePerfLineNamesHowTheMenusAreDrawn) {
  ASSERT_TRUE(menuHooks.front.perfHead);
  f().layered = true;
  MenuPerfLook look = menuHooks.front.perfHead();
  EXPECT_FALSE(look.cpuComposing);
  EXPECT_FALSE(look.liveAttract);
  EXPECT_FALSE(look.pcModels);
  f().layered = false;
  EXPECT_TRUE(menuHooks.front.perfHead().cpuComposing);
  ASSERT_TRUE(untilRunning());
  look = menuHooks.front.perfHead();
  EXPECT_TRUE(look.liveAttract);
  // PC models once the chosen PC files passed their check.
  edited().pc = folder.path().string();
  edited().models = 1;
  wiring.pcPassed = false;
  EXPECT_FALSE(menuHooks.front.perfHead().pcModels) << "the PC files' check has not passed";
  wiring.pcPassed = true;
  EXPECT_TRUE(menuHooks.front.perfHead().pcModels);
}

TEST_F(LiveWiringTest, TheClassicLookAndThePausedGameRunNoBackground) {
  edited().menustyle = 0;
  draw();
  EXPECT_FALSE(ask(menuHooks.front.liveLoading));
  EXPECT_FALSE(f().liveWaiting);
  edited().menustyle = 1;
  loop->overGame = true;
  draw();
  EXPECT_FALSE(ask(menuHooks.front.liveLoading)) << "the menus over a paused game leave the background alone";
}

// The Quest simulation whose VR back end did not start (no headset view):
// the live background runs, under Auto on a graphics card as under On; over
// the simulation's headset it does not.
struct QuestSimMenus : LiveWiringTest, ::testing::WithParamInterface<int> {
  test::ScopedEnvValue card{"VESK_GPU_CLASS", "card"};
  const test::QuestLayout questLayout{game::menuQuest};  // the simulation turns the Quest menus on
  QuestSimMenus() {
    args = {"--quest-sim"};
    livebg = GetParam();
  }
};

TEST_P(QuestSimMenus, WithoutItsHeadsetTheLiveBackgroundRuns) {
  ASSERT_TRUE(s->questSim);
  ASSERT_EQ(w->vr, nullptr);
  draw();
  EXPECT_TRUE(ask(menuHooks.front.liveLoading)) << "the attract's preparation, not the stills";
  ASSERT_TRUE(hooks.start.releaseLiveWorld);
  hooks.start.releaseLiveWorld();
  w->vr = std::make_unique<test::TestVr>();
  draw();
  EXPECT_FALSE(ask(menuHooks.front.liveLoading)) << "the headset's menus show the stills";
  EXPECT_FALSE(ask(menuHooks.front.liveRunning));
}

INSTANTIATE_TEST_SUITE_P(LiveSetting, QuestSimMenus, ::testing::Values(0, 1),
                         [](const auto& info) { return info.param == 0 ? "Auto" : "On"; });

// The same menus make the settings pages' pictures a share of each frame;
// each picture made raises the front end's picture generation.
struct PreviewWiringTest : LiveWiringTest {};

TEST_F(PreviewWiringTest, TheMenuFramesMakeTheSettingsPicturesAndRaiseTheirGeneration) {
  game::LaunchConfig::readOnly = false;
  ASSERT_TRUE(menuHooks.front.settingsPictures);
  EXPECT_TRUE(menuHooks.front.settingsPictures()) << "the first frame starts the arcade models' run";
  bool busy = true;
  // The boot and the world load run on a worker: frames while they do, up
  // to 60 s.
  for (int i = 0; i < 60000 && busy; ++i) {
    busy = menuHooks.front.settingsPictures();
    if (previewRunOf(*w)->loading()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  EXPECT_FALSE(busy);
  const std::string folder = previewsFolder(s->settingsFolder);
  EXPECT_TRUE(previewFilesReady(folder, 0, 0)) << "the arcade base picture";
  EXPECT_GT(wiring.pictures.generation, 0);
  EXPECT_EQ(wiring.pictures.generation, previewRunOf(*w)->made());
  ASSERT_TRUE(menuHooks.front.settingsPicturesReport);
  EXPECT_EQ(menuHooks.front.settingsPicturesReport().rfind("settings pictures: ", 0), 0u);
  ASSERT_TRUE(hooks.start.releasePreviewWorld);
  hooks.start.releasePreviewWorld();
  EXPECT_FALSE(previewRunOf(*w)->loading());
}

// Game files that boot no world: the maker gives up, and the preview panel's
// pictures are told that none can be made ("No picture" in place of
// "Making the picture...").
TEST_F(PreviewWiringTest, AMakerThatGivesUpTellsThePanelThatNoPictureComes) {
  game::LaunchConfig::readOnly = false;
  test::TempDir empty;
  s->run.regions = empty.path().string();
  ASSERT_TRUE(wiring.hooks.previewSource);
  EXPECT_EQ(wiring.hooks.previewSource(""), "x") << "pictures may come";
  bool busy = true;
  for (int i = 0; i < 60000 && busy; ++i) {
    busy = menuHooks.front.settingsPictures();
    if (previewRunOf(*w)->loading()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  EXPECT_FALSE(busy);
  EXPECT_TRUE(previewRunOf(*w)->cannotRender());
  EXPECT_TRUE(wiring.pictures.cannotRender);
  EXPECT_EQ(wiring.hooks.previewSource(""), "") << "no picture comes";
}

}  // namespace
}  // namespace vesk
