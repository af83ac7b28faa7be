// The cut-scene viewer as a player reaches it in the program as main wires
// it, with Smooth Motion on and off: the Scenes page's Play, the seek's black
// frames up to the scene's start, the held scene's free camera and toggles,
// the viewer's input rule over the devices, and the passes of a held scene
// against the tick rate. Keys, clicks and pad events go into the window's
// event queue; the game runs on synthetic region files.
#include <gtest/gtest.h>

#include <SDL3/SDL.h>

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "game/frontend/frontend.h"
#include "game/frontend/gallery_text.h"
#include "game/runtime/runtime.h"
#include "game/sceneview/scene_view.h"
#include "port/layout.h"
#include "render/gl.h"
#include "render/renderer.h"
#include "src/start/game_boot.h"
#include "src/start/ticks.h"
#include "game/input/light_guns.h"
#include "game/input/virtual_pad.h"
#include "tests/src/game_screen_fixture.h"
#include "tests/src/pad_menus_fixture.h"
#include "tests/src/program_game_fixture.h"
#include "tests/src/silent_audio.h"
#include "tests/support/arcade_regions.h"
#include "tests/support/files.h"
#include "tests/support/fresh_process.h"
#include "tests/support/run_tool.h"
#include "tests/support/scoped_env.h"
#include "tests/support/temp_dir.h"

namespace vesk {
namespace {

using game::SceneView;
using test::keyEvent;

struct ProgramSceneViewer : test::ProgramGame, ::testing::WithParamInterface<bool> {
  game::SceneView& view() { return p.scenes.view; }
  game::Frontend& f() { return *p.frontend.frontend; }

  // The menus on the Scenes page, with Smooth Motion in the settings as the
  // test's parameter says. The synthetic files' chapter 1 starts the page's
  // first row, its scene 00, as the arcade's script does; or, without the
  // opening scene, no scene ever starts.
  void toScenesPage(bool openingScene = true) {
    if (openingScene) {
      test::ArcadeRegions files;
      files.openingScene();
      files.write(regions.path().string());
    }
    ASSERT_NO_FATAL_FAILURE(boot());
    ASSERT_NO_FATAL_FAILURE(buildMenus());
    session->setupSettings.smooth = GetParam() ? 1 : 0;
    p.start.audio = std::make_unique<test::SilentAudio>();
    session->screenState = kMenuScreen;
    f().screenScenes();
  }
  // The events into SDL's queue, then one pass of 20 ms.
  void send(std::vector<SDL_Event> events) {
    for (SDL_Event& e : events) ASSERT_TRUE(SDL_PushEvent(&e)) << SDL_GetError();
    pass();
  }
  void pass() {
    clock.t += 20'000'000;
    game->pass();
  }
  // Passes until the viewer leaves its state `from`; how many (at most n).
  int passesWhile(int from, int n) {
    int k = 0;
    while (k < n && view().state == from && game->running) {
      pass();
      ++k;
    }
    return k;
  }
  std::vector<std::uint8_t> picture() {
    gl::BindFramebuffer(GL_FRAMEBUFFER, 0);
    return Renderer::readBack(kWidth, kHeight);
  }
  // The devices as the loop's set-up and first pass start them: only the
  // test's own pads.
  void startPads() {
    p.pads.pads.virtualOnly = true;
    p.parts.loop.remotesStart(*game);
    p.parts.loop.padsStart(*game);
  }
  // The Scenes page's Play of its chosen row (the first, chapter 1's scene
  // 0).
  void play() { send({keyEvent(SDL_SCANCODE_F5, SDLK_F5)}); }
  // Play, the seek's passes up to the scene's start, which the game reaches
  // in its first frames: the viewer watches.
  void watch() {
    play();
    ASSERT_EQ(view().state, SceneView::kSeeking) << view().message;
    passesWhile(SceneView::kSeeking, kSeekPasses);
    ASSERT_EQ(view().state, SceneView::kPlaying) << view().message;
  }
  // At least a frame a pass: the scene's start is a few passes in.
  static constexpr int kSeekPasses = 10;
  // The opening scene waits for a car that the synthetic files do not have:
  // it plays to the viewer's most frames for a scene, passes of 20 ms at the
  // tick rate.
  static constexpr int kScenePasses = 3000;
};

TEST_P(ProgramSceneViewer, PlayOnTheScenesPageSeeksOverBlackFramesQuietly) {
  test::inFreshProcess([&] {
    ASSERT_NO_FATAL_FAILURE(toScenesPage(false));
    testing::internal::CaptureStdout();
    play();
    ASSERT_EQ(session->screenState, kGameScreen) << ::testing::PrintToString(log.lines());
    ASSERT_EQ(p.start.settings.smooth, GetParam() ? 1 : 0);
    EXPECT_EQ(view().state, SceneView::kSeeking);
    for (int i = 0; i < 3; ++i) {
      SCOPED_TRACE(i);
      const std::uint64_t from = rt().frameNumber;
      const int drawn = clock.swaps;
      pass();
      EXPECT_GT(rt().frameNumber, from) << "the seek runs in a pass without a tick";
      EXPECT_EQ(clock.swaps, drawn + 1) << "and the pass is drawn";
      // Black but for the viewer's lines, at the top left.
      const std::vector<std::uint8_t> seeking = picture();
      const std::size_t corner = (static_cast<std::size_t>(kHeight) * kWidth - 1) * 3;
      EXPECT_EQ(seeking[corner] + seeking[corner + 1] + seeking[corner + 2], 0) << "the bottom right is black";
      int lit = 0;
      for (const std::uint8_t v : seeking) lit += v > 60;
      EXPECT_GT(lit, 20) << "the lines show";
    }
    EXPECT_EQ(view().state, SceneView::kSeeking);
    const std::string printed = testing::internal::GetCapturedStdout();
    EXPECT_EQ(printed.find("fire at"), std::string::npos) << printed.substr(0, 400);
  });
}

TEST_P(ProgramSceneViewer, PlayReachesTheScenesStartByPlayAndTheScenePlays) {
  test::inFreshProcess([&] {
    ASSERT_NO_FATAL_FAILURE(toScenesPage());
    play();
    ASSERT_EQ(view().state, SceneView::kSeeking) << view().message;
    const int passes = passesWhile(SceneView::kSeeking, kSeekPasses);
    ASSERT_EQ(view().state, SceneView::kPlaying) << view().message << " after " << passes << " passes";
    EXPECT_EQ(log.count("cut-scene viewer: watching from frame "), 1) << ::testing::PrintToString(log.lines());
    // The rewound game starts the scene again, which the viewer sees.
    for (int i = 0; i < kSeekPasses && !view().running; ++i) pass();
    ASSERT_TRUE(view().running);
    EXPECT_EQ(rt().playerScenes[1], 0) << "the game's own scene number";
    const std::uint64_t from = rt().frameNumber;
    for (int i = 0; i < 100; ++i) pass();
    EXPECT_EQ(view().state, SceneView::kPlaying) << "the scene plays on";
    EXPECT_GT(rt().frameNumber, from + 50);
  });
}

TEST_P(ProgramSceneViewer, ASeekThatNeverReachesItsSceneGoesBackToTheScenesPageWithWhy) {
  test::inFreshProcess([&] {
    ASSERT_NO_FATAL_FAILURE(toScenesPage(false));
    play();
    // The seek runs a frame a pass at the least, up to its most frames.
    const int most = static_cast<int>(SceneView::kSeekMost) + 1;
    EXPECT_LT(passesWhile(SceneView::kSeeking, most + 1), most + 1);
    EXPECT_EQ(view().state, SceneView::kIdle);
    pass();
    EXPECT_EQ(session->screenState, kMenuScreen);
    EXPECT_EQ(f().pageId, game::Frontend::kScenes);
    ASSERT_TRUE(f().scenesText);
    EXPECT_EQ(f().scenesText().message.rfind("Scene 00 was not reached: the play went another way, frame ", 0), 0u)
        << f().scenesText().message;
  });
}

TEST_P(ProgramSceneViewer, OverAHeldSceneTheFreeCameraAndTheTogglesAreDrawnAtTheNextPass) {
  test::inFreshProcess([&] {
    ASSERT_NO_FATAL_FAILURE(toScenesPage());
    const test::VirtualPads sdl;
    ASSERT_TRUE(sdl.ok) << SDL_GetError();
    startPads();
    ASSERT_NO_FATAL_FAILURE(watch());
    // What one pass after the events does: drawn or not, the camera's turn.
    const auto after = [&](std::vector<SDL_Event> events) {
      const int swaps = clock.swaps;
      const float yaw = view().freeCam.camera.yaw;
      send(std::move(events));
      return std::pair{clock.swaps - swaps, view().freeCam.camera.yaw - yaw};
    };
    const auto held = [&](const char* how) {
      SCOPED_TRACE(how);
      ASSERT_TRUE(p.parts.loop.game.sceneViewerHold());
      after({});
      after({});
      if (!GetParam()) {
        EXPECT_EQ(after({}).first, 0) << "nothing changes: nothing drawn";
      }
      EXPECT_EQ(after({keyEvent(SDL_SCANCODE_F, SDLK_F)}).first, 1) << "the free camera starts";
      ASSERT_TRUE(view().freeCam.active);
      after({});
      const auto [drawn, turned] =
          after({test::buttonEvent(SDL_BUTTON_RIGHT, true), test::motionEvent(1, 30, 20, 40, 0)});
      EXPECT_EQ(drawn, 1);
      EXPECT_NE(turned, 0) << "the first drag turns it";
      send({test::buttonEvent(SDL_BUTTON_RIGHT, false)});
      for (int i = 0; i < 60; ++i) pass();  // the turn settles
      game::VPad pad;
      ASSERT_TRUE(pad.attach(game::VPad::kXbox)) << SDL_GetError();
      pad.axis(SDL_GAMEPAD_AXIS_RIGHTX, 32767);
      after({});
      const auto [stickDrawn, stickTurn] = after({});
      EXPECT_EQ(stickDrawn, 1);
      EXPECT_GT(stickTurn, 0) << "the stick turns it";
      pad.axis(SDL_GAMEPAD_AXIS_RIGHTX, 0);
      pad.detach();
      for (int i = 0; i < 60; ++i) pass();
      EXPECT_EQ(after({keyEvent(SDL_SCANCODE_F, SDLK_F)}).first, 1) << "the free camera stops";
      const bool hints = view().hintsHidden;
      EXPECT_EQ(after({keyEvent(SDL_SCANCODE_H, SDLK_H)}).first, 1);
      EXPECT_NE(view().hintsHidden, hints);
      const int sparks = p.start.settings.hitsparks;
      EXPECT_EQ(after({keyEvent(SDL_SCANCODE_1, SDLK_1)}).first, 1);
      EXPECT_NE(p.start.settings.hitsparks, sparks);
      EXPECT_EQ(view().fx[0], p.start.settings.hitsparks != 0);
    };
    send({keyEvent(SDL_SCANCODE_SPACE, SDLK_SPACE)});
    ASSERT_TRUE(view().paused);
    held("paused");
    send({keyEvent(SDL_SCANCODE_SPACE, SDLK_SPACE)});
    ASSERT_FALSE(view().paused);
    passesWhile(SceneView::kPlaying, kScenePasses);
    ASSERT_EQ(view().state, SceneView::kOver);
    held("over");
  });
}

TEST_P(ProgramSceneViewer, ThePlaybacksGunsFollowTheViewerNotTheMouseTheFireKeyAPadOrALightGun) {
  test::inFreshProcess([&] {
    ASSERT_NO_FATAL_FAILURE(toScenesPage());
    const test::VirtualPads sdl;
    ASSERT_TRUE(sdl.ok) << SDL_GetError();
    // Player 1 plays with a pad and has G as a fire key; player 2 holds a
    // light gun, whose reports come as the devices' reader gives them (the
    // machine's own devices are not read).
    session->setupSettings.p1input = 2;
    const int fire = SDL_SCANCODE_G;
    session->setupSettings.keyBinds[0].keys[4][0] = fire;
    session->setupSettings.p2input = 3;
    const test::TempDir devices;
    game->lightGuns.evdevFolder = devices.path().string();
    constexpr std::uint64_t kGun = 41;
    startPads();
    ASSERT_NO_FATAL_FAILURE(watch());
    ASSERT_TRUE(game->lightGuns.active()) << "player 2's light gun";
    game::VPad pad;
    ASSERT_TRUE(pad.attach(game::VPad::kXbox)) << SDL_GetError();
    pass();
    pass();
    // The mouse in a corner with the fire key and the pad's trigger held.
    send({test::motionEvent(1, 2, 2, 0, 0), keyEvent(static_cast<SDL_Scancode>(fire), SDLK_UNKNOWN)});
    pad.trigger(SDL_GAMEPAD_AXIS_RIGHT_TRIGGER, 1);
    for (int i = 0; i < 30 && view().state == SceneView::kPlaying; ++i) {
      // The light gun shoots near the top left corner every pass.
      game->lightGuns.absolute(kGun, 0.05f, 0.05f);
      game->lightGuns.buttons(kGun, game::LightGuns::kTriggerDown);
      pass();
      for (const auto& gun : rt().gunInput) {
        EXPECT_EQ(gun.x, 0) << "pass " << i;
        EXPECT_EQ(gun.y, 0);
        EXPECT_FALSE(gun.onScreen);
      }
    }
    EXPECT_EQ(game->lightGuns.deviceOf(1), kGun) << "the gun is player 2's";
  });
}

TEST_P(ProgramSceneViewer, AHeldSceneRunsNoFasterThanTheTickRate) {
  test::inFreshProcess([&] {
    ASSERT_NO_FATAL_FAILURE(toScenesPage());
    ASSERT_NO_FATAL_FAILURE(watch());
    send({keyEvent(SDL_SCANCODE_SPACE, SDLK_SPACE)});
    ASSERT_TRUE(view().paused);
    for (int i = 0; i < 100; ++i) pass();  // the hints fade out
    if (GetParam()) {
      // Smooth Motion draws every pass, paced as the game's passes are.
      const int swaps = clock.swaps;
      for (int i = 0; i < 5; ++i) pass();
      EXPECT_EQ(clock.swaps, swaps + 5);
      return;
    }
    // A second on the loop's own clock: only its sleeps move it on.
    const std::uint64_t from = clock.t;
    int passes = 0;
    while (clock.t - from < 1'000'000'000 && passes < 10000) {
      game->pass();
      ++passes;
    }
    const double hz = gameTickHz(p.start.settings.gamespeed, bootTickClock(p.start));
    EXPECT_LE(passes, static_cast<int>(hz) + 1) << "an idle pass waits a tick period";
    EXPECT_GE(passes, static_cast<int>(hz) - 1);
  });
}

struct ProgramSceneViewOption : test::ProgramGame {};

TEST_F(ProgramSceneViewOption, InAWindowItOpensItsRowWithItsChapterPlayersModelsAndCast) {
  test::inFreshProcess([&] {
    ASSERT_NO_FATAL_FAILURE(boot({"--scene-view", "2:21", "--players", "2", "--cast", "tamsel"}));
    ASSERT_NO_FATAL_FAILURE(buildMenus());
    p.start.audio = std::make_unique<test::SilentAudio>();
    session->screenState = kMenuScreen;
    clock.t += 20'000'000;
    game->pass();
    ASSERT_EQ(session->screenState, kGameScreen) << ::testing::PrintToString(log.lines());
    const SceneView& view = p.scenes.view;
    EXPECT_EQ(view.row, 12) << "chapter 2's scene 21, not the first row";
    EXPECT_EQ(view.players, 2);
    EXPECT_EQ(view.castString().rfind("tamsel", 0), 0u) << view.castString();
    EXPECT_EQ(rt().mem.u8(port::A::kChapter), 1) << "the scene's chapter";
    EXPECT_TRUE(log.has("cut-scene viewer: Chapter 2 scene 21, 2 players, arcade models"))
        << ::testing::PrintToString(log.lines());
  });
}

// The boss-defeat rows of the scene table (rows 12, 14 and 17: the
// Hangedman's, the Hermit's and the Magician's): the window's playback ends
// as the headless check of the built program says, on the same frame of the
// same play.
TEST_F(ProgramSceneViewOption, TheWindowsPlaybackOfABossDefeatEndsAsTheHeadlessCheckSays) {
  for (const char* scene : {"2:21", "3:21", "4:21"}) {
    SCOPED_TRACE(scene);
    const std::string said = root.file(std::string("headless ") + scene);
    {
      const test::ScopedEnvValue prefs("VESK_PREF_DIR", root.file("prefs").c_str());
      test::runTool({VESK_GAME_PROGRAM, "--mute", "--root", root.path().string(), "--regions",
                     regions.path().string(), "--no-title", "--frames", "1", "--scene-view", scene},
                    said);
    }
    std::string headless;
    for (const std::string& line : test::linesOf(test::readAll(said)))
      if (line.rfind("scene view: ", 0) == 0) headless = line;
    ASSERT_FALSE(headless.empty()) << test::readAll(said);
    test::inFreshProcess([&] {
      ASSERT_NO_FATAL_FAILURE(boot({"--scene-view", scene}));
      ASSERT_NO_FATAL_FAILURE(buildMenus());
      p.start.audio = std::make_unique<test::SilentAudio>();
      session->screenState = kMenuScreen;
      const SceneView& view = p.scenes.view;
      bool began = false;
      // The seek runs a frame a pass at the least, up to its most frames.
      for (std::uint64_t i = 0; i <= SceneView::kSeekMost + 1 && !(began && view.state != SceneView::kSeeking); ++i) {
        clock.t += 20'000'000;
        game->pass();
        began = began || view.state == SceneView::kSeeking;
      }
      std::string window = "scene view: " + view.message;
      if (view.state != SceneView::kIdle) window = "still watching";
      EXPECT_EQ(window, headless);
    });
  }
}

INSTANTIATE_TEST_SUITE_P(Smooth, ProgramSceneViewer, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "SmoothOn" : "SmoothOff"; });

}  // namespace
}  // namespace vesk
