// The game screen's pause step over synthetic SDL events: the keys and the
// pointer routed into the pause menu, what its items ask of the session,
// the cut-scene viewer, the online game and the VR menu button.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "game/runtime/runtime.h"
#include "game/view/game_view.h"
#include "port/layout.h"
#include "src/loop/game_screen.h"
#include "tests/src/game_screen_fixture.h"
#include "tests/support/log_capture.h"

namespace {

using vesk::kGameScreen;
using vesk::kMenuScreen;
using vesk::test::keyEvent;
using vesk::test::motionEvent;

const SDL_Event kEscape = keyEvent(SDL_SCANCODE_ESCAPE, SDLK_ESCAPE);
const SDL_Event kUp = keyEvent(SDL_SCANCODE_UP, SDLK_UP);
const SDL_Event kDown = keyEvent(SDL_SCANCODE_DOWN, SDLK_DOWN);
const SDL_Event kReturn = keyEvent(SDL_SCANCODE_RETURN, SDLK_RETURN);

// The session's actions as hooks that note each call.
struct PauseStep : vesk::test::GameScreenFixture {
  // Both the loop's hook and the game screen's hooks write to this one list, so a test can check
  // the order between them as well as the calls.
  std::vector<std::string> calls;
  // photo is set by enterPhotoMode and read back by photoMode; retryWorks is what retryChapter
  // answers; viewerBack is a single request, cleared as sceneViewerBack reports it.
  bool photo = false, viewer = false, retryWorks = true, viewerBack = false;

  // Starts a loop in play with the recording hooks. It resets none of the fields above, so a test
  // that calls it once per case has to clear calls and photo itself where they matter.
  void begin(std::vector<std::string> args = {"--no-launcher"}) {
    start(std::move(args));
    board.mem.set16(vesk::port::A::kMode, 4);  // in play
    vesk::GameHooks& h = hooks.game;
    hooks.leaveGame = [this](vesk::MainLoop&) { calls.push_back("leave"); };
    h.backToMenu = [this](vesk::MainLoop&) {
      calls.push_back("back");
      return kMenuScreen;
    };
    h.retryOffered = [](const vesk::game::Runtime&) { return true; };
    h.retryChapter = [this](vesk::MainLoop&) {
      calls.push_back("retry");
      return retryWorks;
    };
    h.enterPhotoMode = [this](vesk::MainLoop&) {
      calls.push_back("photo");
      photo = true;
    };
    // Answers with what enterPhotoMode has just set, so the mode counts as on within the same pass
    // that chose the item.
    h.photoMode = [this] { return photo; };
    h.sceneViewer = [this] { return viewer; };
    h.sceneViewerBack = [this] { return std::exchange(viewerBack, false); };
    h.sceneViewerClose = [this] { calls.push_back("viewer closed"); };
    h.screenScenes = [this] { calls.push_back("scenes"); };
  }
  // One game pass's events routed, then its pause step: whether ticks follow.
  bool pass(std::vector<SDL_Event> events = {}) {
    send(std::move(events));
    return loop->screen.pauseStep(*loop);
  }
};

// Each case opens the menu with Escape, then sends one key a pass. The selection starts at row 0
// of 5 and wraps: one Up reaches row 4, Exit, two reach row 3, Retry Chapter, and two Downs reach
// row 2, Photo Mode.
TEST_F(PauseStep, TheItemsChosenWithTheKeysReachTheSession) {
  struct Case {
    const char* name;
    std::vector<SDL_Event> keys;
    // setup decides where leaving leads: with the setup window the state becomes kMenuScreen,
    // without it there is nothing to go back to and running turns false while the state stays.
    bool setup, retryWorks;
    std::vector<std::string> calls;
    int state;
    // ticks is the last pass's answer and paused the loop's flag after it. They are separate:
    // Photo Mode lets ticks follow while the loop stays paused, and Exit ends with neither.
    bool running, ticks, paused;
  };
  // The items: Continue, Settings, Photo Mode, Retry Chapter, Exit.
  const std::vector<Case> cases = {
      {"Continue", {kReturn}, true, true, {}, kGameScreen, true, true, false},
      {"Exit", {kUp, kReturn}, true, true, {"leave", "back"}, kMenuScreen, true, false, false},
      {"Exit without a setup window", {kUp, kReturn}, false, true, {}, kGameScreen, false, false,
       false},
      {"Retry Chapter", {kUp, kUp, kReturn}, true, true, {"retry"}, kGameScreen, true, false, false},
      {"a failed retry", {kUp, kUp, kReturn}, true, false, {"retry", "leave", "back"}, kMenuScreen,
       true, false, false},
      {"a failed retry without a setup window", {kUp, kUp, kReturn}, false, false, {"retry"},
       kGameScreen, false, false, false},
      {"Photo Mode", {kDown, kDown, kReturn}, true, true, {"photo"}, kGameScreen, true, true, true},
  };
  for (const Case& c : cases) {
    calls.clear();
    // The Photo Mode case sets this through the hook, and a case placed after it would begin in
    // photo mode.
    photo = false;
    begin();
    s->settings.chapterretry = true;
    loop->setupEnabled = c.setup;
    retryWorks = c.retryWorks;
    ASSERT_TRUE(pass({kEscape})) << c.name;
    ASSERT_TRUE(loop->pause.open) << c.name;
    EXPECT_TRUE(loop->paused);
    EXPECT_EQ(loop->pause.itemCount(), 5);
    bool ticks = true;
    // Each key overwrites the answer, so what is compared is the pass in which Return took effect.
    for (const SDL_Event& key : c.keys) ticks = pass({key});
    EXPECT_EQ(calls, c.calls) << c.name;
    EXPECT_EQ(ticks, c.ticks) << c.name;
    EXPECT_EQ(w->screenState, c.state) << c.name;
    EXPECT_EQ(loop->running, c.running) << c.name;
    EXPECT_EQ(loop->paused, c.paused) << c.name;
    EXPECT_FALSE(loop->screen.requests.leave || loop->screen.requests.retry ||
                 loop->screen.requests.photo)
        << c.name << ": each request is taken once";
  }
}

// One Down from Continue shows which item comes next, and so which ones are hidden between:
// Settings for a player, Exit when neither Settings nor Photo Mode is shown, Photo Mode when the
// script asks for it.
TEST_F(PauseStep, UnderTheInputTestPhotoModeIsOfferedOnlyWhileItsScriptAsks) {
  using vesk::game::Pause;
  // The input test's pause offers no Settings; its first game counts on
  // Down going from Continue to Exit.
  struct Case {
    const char* name;
    bool inputTest, scriptAsks;
    bool photo;
    std::int32_t down;  // the item Down selects
  };
  const Case cases[] = {
      {"a player's pause", false, false, true, Pause::kSettings},
      {"the input test's pause", true, false, false, Pause::kExit},
      {"the input test's Photo Mode series", true, true, true, Pause::kPhoto},
  };
  for (const Case& c : cases) {
    begin();
    // A script name that is not empty is what makes this an input test's run.
    s->run.inputTest = c.inputTest ? "input.txt" : "";
    loop->inputTestPhoto = c.scriptAsks;
    ASSERT_TRUE(pass({kEscape})) << c.name;
    EXPECT_EQ(loop->pause.photoShown, c.photo) << c.name;
    pass({kDown});
    // selected is a row among the items shown, so the same row stands for a different item in each
    // case; itemAt turns it into the item.
    EXPECT_EQ(loop->pause.itemAt(loop->pause.selected), c.down) << c.name;
  }
  // The last case leaves the name set.
  s->run.inputTest.clear();
}

// The menu's 640 x 480 space is scaled by the window's height / 480 and centred across. At 1920 x
// 1080 the scale is 1080 / 480 = 2.25, so the pointer at (240, 1080) is at 320 + (240 - 960) /
// 2.25 = 0 and 1080 / 2.25 = 480.
TEST_F(PauseStep, ThePointerPicksTheItemAtItsPlaceInTheMenusSpace) {
  struct Case {
    int w, h;
    float x, y;  // the pointer in the window
    float menuX, menuY;
    // Whether pauseItemAt is asked at all. A height of 0 gives no scale to divide by, so the hook
    // must not be called.
    bool looked;
  };
  const Case cases[] = {
      {1280, 720, 640, 360, 320, 240, true},  // the centre is the menu's centre
      {640, 480, 10, 20, 10, 20, true},
      {1920, 1080, 240, 1080, 0, 480, true},  // scaled 2.25 about the middle
      {300, 0, 10, 10, 0, 0, false},          // no height: no item
  };
  for (const Case& c : cases) {
    begin();
    // No case maps to -1, so a value still at -1 means the hook was not asked.
    float seenX = -1, seenY = -1;
    hooks.game.pauseItemAt = [&](float x, float y) {
      seenX = x;
      seenY = y;
      return 2;
    };
    ASSERT_TRUE(pass({kEscape}));
    loop->windowWidth = c.w;
    loop->windowHeight = c.h;
    pass({motionEvent(1, c.x, c.y, 0, 1)});
    const std::string label = std::to_string(c.w) + "x" + std::to_string(c.h);
    EXPECT_FLOAT_EQ(loop->guns[0].x, c.x) << label << ": the pointer still aims";
    if (c.looked) {
      EXPECT_NEAR(seenX, c.menuX, 1e-3) << label;
      EXPECT_NEAR(seenY, c.menuY, 1e-3) << label;
      EXPECT_EQ(loop->pause.selected, 2) << label << ": the item under the moved pointer";
    } else {
      EXPECT_EQ(seenX, -1) << label;
      EXPECT_EQ(loop->pause.selected, 0) << label;
    }
    EXPECT_EQ(loop->pauseInput.pointerItem, -1) << "the pass's input is cleared";
  }
}

TEST_F(PauseStep, InTheCutSceneViewerThePauseMenuDoesNotStayOpen) {
  begin();
  viewer = true;
  // Opened directly instead of by a key, with the second row selected, so that the pass has both
  // an open menu and a selection to undo.
  loop->pause.enter();
  loop->pause.selected = 1;
  EXPECT_TRUE(pass());
  EXPECT_FALSE(loop->pause.open);
  EXPECT_EQ(loop->pause.selected, 0);
  EXPECT_FALSE(loop->paused);
  EXPECT_FALSE(loop->pause.photoShown || loop->pause.settingsShown)
      << "the viewer's pause offers neither photo mode nor the settings";
  // The pass with the toggle may still show the menu, so the check waits for the pass after it.
  pass({kEscape});
  pass();
  EXPECT_FALSE(loop->pause.open) << "a toggle opens it for one pass at most";
  EXPECT_FALSE(loop->paused);

  // The viewer's Esc: back to its page of the menus, or the run ends.
  for (const bool menus : {true, false}) {
    calls.clear();
    // viewer is still true here, since begin leaves it as it is.
    begin();
    loop->setupEnabled = loop->frontendBuilt = menus;
    viewerBack = true;
    EXPECT_FALSE(pass()) << "menus " << menus;
    // The viewer closes before the game is left, and its page is shown after the menus are back.
    // Unlike the pause menu's Exit, the game is left here even when the run ends.
    const std::vector<std::string> expected =
        menus ? std::vector<std::string>{"viewer closed", "leave", "back", "scenes"}
              : std::vector<std::string>{"viewer closed", "leave"};
    EXPECT_EQ(calls, expected) << "menus " << menus;
    EXPECT_EQ(loop->running, menus);
    EXPECT_EQ(w->screenState, menus ? kMenuScreen : kGameScreen);
  }
}

TEST_F(PauseStep, TheOnlineGameIsToldOfThePauseAndServedWhilePaused) {
  begin();
  vesk::test::CountingOnline& online = goOnline();
  board.mem.set32(vesk::port::A::kShotsLive, 1);  // online the menu opens while shots are live
  EXPECT_TRUE(pass({kEscape}));
  EXPECT_TRUE(pass());
  EXPECT_TRUE(pass({kEscape}));
  // The first two passes are paused and each gives "paused" and then "idle"; the third closes the
  // menu and gives "running". The state is thus told again in each paused pass, and the connection
  // is served in each.
  EXPECT_EQ(online.calls, (std::vector<std::string>{"paused", "idle", "paused", "idle", "running"}));
  EXPECT_FALSE(loop->pause.offline);
  EXPECT_TRUE(loop->pause.onlineGame);
}

TEST_F(PauseStep, TheVrMenuButtonTogglesThePause) {
  begin();
  w->vr = std::make_unique<vesk::test::TestVr>();
  bool pressed = true;
  // Reading the button clears it, so one press counts for one pass, and pressed staying true later
  // proves that nobody asked.
  hooks.game.vrMenuPressed = [&] { return std::exchange(pressed, false); };
  vesk::test::LogCapture log;
  pass();
  EXPECT_TRUE(loop->pause.open);
  EXPECT_TRUE(log.has("vr: the pause button (pause)"));
  EXPECT_FALSE(loop->pause.photoShown || loop->pause.settingsShown) << "not offered in VR";
  pressed = true;
  pass();
  EXPECT_FALSE(loop->pause.open);
  EXPECT_TRUE(log.has("vr: the pause button (Continue)"));
  pressed = true;
  loop->attractDemo = true;
  pass();
  EXPECT_TRUE(pressed) << "the attract leaves the button alone";
  w->vr.reset();
}

TEST_F(PauseStep, InVrTheAimPointsAtAnItemOnThePanelAndAPullChoosesIt) {
  begin();
  auto scene = std::make_unique<vesk::test::TestVr>();
  // The window takes ownership of the scene below; this reference stays good until w->vr is reset
  // at the end.
  vesk::test::TestVr& vr = *scene;
  w->vr = std::move(scene);
  loop->game.view = std::make_unique<vesk::game::GameView>();
  s->settings.aspect = 1;  // 4:3, 248 units of half width
  float seenX = -1, seenY = -1;
  // The hook reads this by reference, so the test moves the aim to another item by changing it.
  int item = 1;
  hooks.game.pauseItemAt = [&](float x, float y) {
    seenX = x;
    seenY = y;
    return item;
  };
  ASSERT_TRUE(pass({kEscape}));
  ASSERT_TRUE(loop->paused);
  // The aim is measured from the panel's centre with y upwards, over half sizes of 248 and 192:
  // 310 + 124 x 310 / 248 = 465 across and 240 - 96 x 240 / 192 = 120 down. The panel is 20
  // narrower than the menu, so half of that, 10, is added to x.
  vr.aim = vesk::VrScene::PauseAim{124, 96, false, 480};
  pass();
  // A panel of round(480 x 248 / 192) = 620 pixels: the aim at (465, 120) of
  // it, (475, 120) of the menu's 640 x 480.
  EXPECT_NEAR(seenX, 475, 1e-3);
  EXPECT_NEAR(seenY, 120, 1e-3);
  EXPECT_EQ(loop->pause.selected, 1) << "pointed at";
  EXPECT_TRUE(loop->pause.open);

  // Row 1 is still selected from the pass before. The aim moves to row 0 in the same pass as the
  // pull, so the pull has to take the row now pointed at.
  item = 0;
  vr.aim->pulled = true;
  pass();
  EXPECT_FALSE(loop->pause.open) << "the pull chose Continue";
  loop->game.view.reset();
  w->vr.reset();
}

}  // namespace
