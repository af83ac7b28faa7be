// The cut-scene viewer in the interactive session: the Scenes page's codes
// kept in the settings and the start request, the game screen's frame step
// and the end of the viewing when the game is left.
#include "src/frontend/scene_view_session.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <utility>

#include "game/sceneview/scene_table.h"
#include "game/settings/launch_config.h"
#include "src/loop/key_script.h"
#include "tests/src/game_screen_fixture.h"
#include "tests/src/loop_fixture.h"
#include "tests/src/scene_view_fixture.h"
#include "tests/support/sdl_events.h"

namespace {

using vesk::game::SceneView;

struct SceneViewSessionTest : vesk::test::LoopFixture, vesk::test::SceneViewWiring {
  int left = 0;

  void begin() {
    hooks.leaveGame = [this](vesk::MainLoop&) { ++left; };
    vesk::installSceneViewSession(session, wiring, menus, hooks);
    start({"--no-launcher"});
    wiring.loop = loop.get();
  }
  std::string savedSettings() const { return settingsText(s->settingsFolder); }
};

TEST_F(SceneViewSessionTest, TheCastIsKeptInTheSettingsAndPlayAsksForTheViewerWithTheChoices) {
  begin();
  menus.menu.scenesAction(10);   // Vardell's part: the next actor
  menus.menu.scenesAction(-1315);  // Player 4's part: actor 15
  EXPECT_EQ(w->setupSettings.scenecast, "g,g,p3,morthane");
  EXPECT_NE(savedSettings().find("g,g,p3,morthane"), std::string::npos) << savedSettings();
  menus.menu.scenesAction(0);    // 1 player
  menus.menu.scenesAction(112);  // the Hangedman's defeat
  EXPECT_NE(asks.request, vesk::kSceneViewer);
  menus.menu.scenesAction(2);
  EXPECT_EQ(asks.request, vesk::kSceneViewer);
  EXPECT_EQ(s->scene.entry, 12);
  EXPECT_EQ(s->run.start.sceneEntry, -1) << "the viewer's start takes the entry for its own boot only";
  EXPECT_EQ(s->scene.players, 1);
  EXPECT_EQ(s->scene.cast, "g,g,p3,morthane");
}

// The menu script's viewer step chooses the scene that the viewer's start
// plays; an entry past either end is the nearest scene.
TEST_F(SceneViewSessionTest, TheMenuScriptChoosesTheViewersScene) {
  begin();
  ASSERT_TRUE(menus.scripts.sceneEntry);
  const int n = static_cast<int>(vesk::game::sceneEntries().size());
  for (const auto& [entry, row] : {std::pair{12, 12}, {-3, 0}, {n + 5, n - 1}}) {
    menus.scripts.sceneEntry(entry);
    EXPECT_EQ(session.view.row, row) << entry;
  }
}

TEST_F(SceneViewSessionTest, EachDrawnFrameSeeksPutsTheCastOnAndLeavingEndsTheViewing) {
  begin();
  board.mem.set8(0x51F9D1, 1);
  session.view.row = 7;
  session.view.cast[2] = 4;
  session.view.begin(board.rt);
  ASSERT_TRUE(hooks.game.sceneViewer());
  const std::uint64_t before = board.rt.frameNumber;
  hooks.game.sceneViewerFrame(*loop);
  EXPECT_GT(board.rt.frameNumber, before) << "the seek ran";
  EXPECT_EQ(board.rt.castFlag, 1);
  EXPECT_EQ(board.rt.castTypes[2], 34);
  const auto lines = hooks.game.sceneViewerLines(*loop);
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0], "CUT-SCENE 2-09 Stance shoot  4P arcade");

  session.view.state = SceneView::kPlaying;
  session.view.watchFrame = board.rt.frameNumber;
  for (int i = 0; i < 700; ++i) hooks.game.sceneViewerTicked(board.rt);
  board.rt.frameNumber += 691;
  hooks.game.sceneViewerTicked(board.rt);
  EXPECT_EQ(session.view.state, SceneView::kOver) << "no start seen within 690 frames";

  hooks.leaveGame(*loop);
  EXPECT_EQ(left, 1);
  EXPECT_FALSE(hooks.game.sceneViewer());
  EXPECT_TRUE(hooks.game.sceneViewerLines(*loop).empty());
  EXPECT_EQ(board.rt.castFlag, 0);
  EXPECT_EQ(board.rt.castTypes[2], -1);
}

}  // namespace

namespace {

SDL_Event press(SDL_Keycode key) { return vesk::test::keyEvent(SDL_SCANCODE_UNKNOWN, key); }

TEST_F(SceneViewSessionTest, TheViewersKeysGoBackReplayAndCastWhileItWatches) {
  begin();
  board.mem.set8(0x51F9D1, 1);
  session.view.row = 7;
  session.view.begin(board.rt);
  EXPECT_FALSE(hooks.game.sceneViewerBack());
  EXPECT_FALSE(hooks.game.sceneViewerEvent(press(SDLK_Q)));
  EXPECT_FALSE(hooks.game.sceneViewerEvent(press(SDLK_RIGHT))) << "arrows belong to the actor panel";

  EXPECT_TRUE(hooks.game.sceneViewerEvent(press(SDLK_A)));
  EXPECT_TRUE(session.view.castOpen);
  EXPECT_TRUE(hooks.game.sceneViewerEvent(press(SDLK_DOWN)));
  EXPECT_TRUE(hooks.game.sceneViewerEvent(press(SDLK_RIGHT)));
  EXPECT_EQ(session.view.castRole, 1);
  EXPECT_EQ(session.view.cast[1], 2);
  EXPECT_EQ(w->setupSettings.scenecast, "vardell,p3,p3,p4");
  EXPECT_TRUE(hooks.game.sceneViewerEvent(press(SDLK_A)));  // the panel's own key closes it
  EXPECT_FALSE(session.view.castOpen);
  EXPECT_FALSE(hooks.game.sceneViewerBack());

  EXPECT_TRUE(hooks.game.sceneViewerEvent(press(SDLK_R)));  // nothing kept yet: no replay
  EXPECT_EQ(session.view.state, SceneView::kSeeking);
  EXPECT_TRUE(hooks.game.sceneViewerEvent(press(SDLK_H)));
  EXPECT_TRUE(session.view.hintsHidden);

  EXPECT_TRUE(hooks.game.sceneViewerEvent(press(SDLK_ESCAPE)));
  EXPECT_TRUE(hooks.game.sceneViewerBack());
  EXPECT_FALSE(hooks.game.sceneViewerBack()) << "taken once";
}

// The actor panel takes the arrows only: the keys and buttons that leave
// the viewer leave it with the panel open too.
TEST_F(SceneViewSessionTest, WithTheActorPanelOpenTheLeavingKeysAndButtonsStillLeave) {
  const struct {
    const char* what;
    SDL_Event event;
  } cases[] = {
      {"Escape", press(SDLK_ESCAPE)},
      {"Backspace", press(SDLK_BACKSPACE)},
      {"the pad's East", vesk::test::padButton(SDL_GAMEPAD_BUTTON_EAST)},
      {"the pad's Back", vesk::test::padButton(SDL_GAMEPAD_BUTTON_BACK)},
  };
  begin();
  board.mem.set8(0x51F9D1, 1);
  session.view.row = 7;
  session.view.begin(board.rt);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    if (!session.view.castOpen) {
      ASSERT_TRUE(hooks.game.sceneViewerEvent(press(SDLK_A)));
    }
    ASSERT_TRUE(session.view.castOpen);
    EXPECT_TRUE(hooks.game.sceneViewerEvent(c.event));
    EXPECT_TRUE(hooks.game.sceneViewerBack()) << "the viewer is left";
  }
}

}  // namespace

namespace {

// A scripted run counts its time by passes: each pass of the seek runs the
// same frames, however long they take, so that a script's later keys find
// the seek where they found it on any machine.
TEST_F(SceneViewSessionTest, AScriptedRunsSeekRunsTheSameFramesEachPass) {
  begin();
  loop->keys = vesk::KeyScript("100000:quit");
  board.mem.set8(0x51F9D1, 1);
  session.view.row = 7;  // a scene the board's play never reaches
  session.view.begin(board.rt);
  for (int pass = 0; pass < 3; ++pass) {
    const std::uint64_t before = board.rt.frameNumber;
    hooks.game.sceneViewerFrame(*loop);
    ASSERT_EQ(session.view.state, SceneView::kSeeking);
    EXPECT_EQ(board.rt.frameNumber - before, 120u) << "pass " << pass;
  }
}

TEST_F(SceneViewSessionTest, TheSceneStartsWithItsKeysShown) {
  begin();
  board.mem.set8(0x51F9D1, 1);
  session.view.row = 12;  // the Hangedman's defeat: a boss's death starts it
  session.view.begin(board.rt);
  hooks.game.sceneViewerFrame(*loop);
  ASSERT_EQ(session.view.state, SceneView::kSeeking);
  EXPECT_EQ(session.view.keysShownAt, 0u) << "nothing shows while the seek runs";
  ++board.rt.bossEvent4Count;
  clock.t += 5'000'000;
  hooks.game.sceneViewerFrame(*loop);
  ASSERT_EQ(session.view.state, SceneView::kPlaying);
  EXPECT_EQ(session.view.keysShownAt, clock.t / 1'000'000);
}

}  // namespace
