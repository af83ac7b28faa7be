// The input test's classic menu scripts, one front-end pass a step, over a
// front end whose shown page each case sets: the pointer's canvas points in
// a window of another shape, the checks' texts and the hand-over to the
// next stage.
#include <gtest/gtest.h>

#include <SDL3/SDL.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "game/frontend/frontend.h"
#include "src/input_test/input_test_pads.h"
#include "src/input_test/input_test_walk.h"
#include "tests/src/input_test_fixture.h"

namespace {

using vesk::game::Frontend;

struct InputTestMenus : vesk::test::InputTestFixture {
  Frontend front;
  void begin(int stage) {
    vesk::InputTestLinks links;
    links.frontend = [this] { return &front; };
    InputTestFixture::begin(stage, 0, links);
    test.t.step = 0;
  }
  // Front-end passes up to a step; the events of the last one.
  std::vector<SDL_Event> passTo(int step, int width, int height) {
    std::vector<SDL_Event> sent;
    while (test.t.step < step) {
      test.step(vesk::kPointFrontend, board.rt, width, height);
      sent = events();
    }
    return sent;
  }
  // n front-end passes.
  void frontPasses(int n) {
    for (int i = 0; i < n; ++i) test.step(vesk::kPointFrontend, board.rt, 640, 480);
    events();
  }
};

std::string motion(const std::vector<SDL_Event>& sent) {
  for (const SDL_Event& e : sent)
    if (e.type == SDL_EVENT_MOUSE_MOTION)
      return std::to_string(int(e.motion.x)) + "," + std::to_string(int(e.motion.y));
  return "none";
}
int clicks(const std::vector<SDL_Event>& sent) {
  int n = 0;
  for (const SDL_Event& e : sent) n += e.type == SDL_EVENT_MOUSE_BUTTON_DOWN && e.button.button == 1;
  return n;
}
bool escape(const std::vector<SDL_Event>& sent) {
  for (const SDL_Event& e : sent)
    if (e.type == SDL_EVENT_KEY_DOWN && e.key.scancode == SDL_SCANCODE_ESCAPE) return true;
  return false;
}

TEST_F(InputTestMenus, TheClassicMenusPickArcadeTwiceByTheMouseInAWideWindow) {
  for (const int players : {1, 3}) {
    SCOPED_TRACE(players);
    begin(vesk::kStageClassicMenus);
    w->setupSettings.players = players;
    front.pageId = Frontend::kMainMenu;
    EXPECT_EQ(clicks(passTo(5, 1280, 720)), 1);
    front.mainGroup = 4;
    // 1280 x 720: s = 1.5, the canvas 160 px from the left, canvas y 252 at 378.
    EXPECT_EQ(motion(passTo(40, 1280, 720)), "640,378");
    EXPECT_EQ(clicks(passTo(45, 1280, 720)), 1);
    front.pageId = Frontend::kPlayers;
    front.players = players;
    EXPECT_TRUE(escape(passTo(80, 1280, 720)));
    front.pageId = Frontend::kMainMenu;
    front.mainGroup = 0;  // the top list, not Story Mode's
    EXPECT_EQ(motion(passTo(100, 1280, 720)), "640,378");
    EXPECT_EQ(clicks(passTo(110, 1280, 720)), 1);
    front.pageId = Frontend::kPlayers;
    EXPECT_EQ(clicks(passTo(140, 1280, 720)), 1);
    const std::vector<std::string> wanted = {
        "ok   frame 0: Classic: Story Mode: its list (screen 1)",
        "ok   frame 0: Classic: Arcade: the players' choice (screen 22, players " + std::to_string(players) + ")",
        "FAIL frame 0: Classic: Escape on the players' choice: Story Mode (screen 1)",
        "ok   frame 0: Classic: Arcade again: the players' choice (screen 22)",
    };
    EXPECT_EQ(lines(), wanted);
  }
}

TEST_F(InputTestMenus, ThePlayersChoiceMustShowOneForOneOrNoSecondPlayer) {
  begin(vesk::kStageClassicMenus);
  w->setupSettings.players = 1;
  front.pageId = Frontend::kPlayers;
  front.players = 2;
  passTo(80, 640, 480);
  EXPECT_EQ(lines().back(), "FAIL frame 0: Classic: Arcade: the players' choice (screen 22, players 2)");
}

TEST_F(InputTestMenus, TheClassicWalkMapsItsRowsClicksAndChecksTheScreenShowing) {
  begin(vesk::kStageClassicWalk);
  front.pageId = Frontend::kMainMenu;
  // Row 0: (320, 316) at 1280 x 720 is (640, 474); the click at sub 4.
  EXPECT_EQ(motion(passTo(1, 1280, 720)), "640,474");
  EXPECT_EQ(clicks(passTo(5, 1280, 720)), 1);
  passTo(30, 1280, 720);
  // The line names the screen that shows, not the one wanted.
  EXPECT_EQ(lines().back(), "FAIL frame 0: main menu > Options: the Options screen (screen 1)");
  // Row 1 wants the Video page of the settings list.
  front.pageId = Frontend::kSettingsList;
  front.rowsTitle = "Video";
  passTo(60, 1280, 720);
  EXPECT_EQ(lines().back(), "ok   frame 0: Options > the Video tab: the Video page (screen 100)");
  // Row 6 presses G, row 8 Escape; neither moves the pointer.
  passTo(6 * 30, 1280, 720);
  const std::vector<SDL_Event> g = passTo(6 * 30 + 5, 1280, 720);
  ASSERT_FALSE(g.empty());
  EXPECT_EQ(g[0].key.scancode, SDL_SCANCODE_G);
  EXPECT_EQ(g[0].key.key, SDLK_G);
  EXPECT_EQ(motion(passTo(8 * 30 + 1, 1280, 720)), "none");
  EXPECT_TRUE(escape(passTo(8 * 30 + 5, 1280, 720)));
}

TEST_F(InputTestMenus, TheClassicWalkHandsOverToTheNextStageWithoutAPassInBetween) {
  begin(vesk::kStageClassicWalk);
  passTo(930, 640, 480);
  EXPECT_EQ(test.t.stage, vesk::kStageClassicWalk);
  // A line a row, and the six extra checks: the capture's three, the
  // jukebox's two and the attract's.
  EXPECT_EQ(lines().size(), 31u + 6u);
  test.step(vesk::kPointFrontend, board.rt, 640, 480);
  EXPECT_NE(test.t.stage, vesk::kStageClassicWalk);
}

TEST_F(InputTestMenus, TheWalksHoldARowsCheckUntilTheHandsClickHasActivated) {
  for (const int stage : {vesk::kStageClassicWalk, vesk::kStageRemakeWalk}) {
    SCOPED_TRACE(stage);
    begin(stage);
    w->screenState = vesk::kMenuScreen;
    front.pageId = Frontend::kMainMenu;
    passTo(28, 640, 480);
    // The click of sub 4 still animating: however many passes go by, the
    // row waits before its check, and the check comes once it has ended.
    front.clickState = 4;
    frontPasses(200);
    EXPECT_EQ(test.t.step, 28);
    EXPECT_TRUE(lines().empty());
    front.clickState = 0;
    passTo(30, 640, 480);
    EXPECT_EQ(lines().size(), 1u);
    // Over the game or the attract the hand plays nothing: no hold.
    begin(stage);
    front.clickState = 5;
    passTo(30, 640, 480);
    EXPECT_EQ(lines().size(), 1u);
    begin(stage);
    w->screenState = vesk::kMenuScreen;
    loop->attractDemo = true;
    passTo(30, 640, 480);
    EXPECT_EQ(lines().size(), 1u);
  }
  // The scripts of single steps wait the same way while a click plays: the
  // classic menus' first check (step 40), the PC Mode seats' after the Ready
  // click (70).
  for (const auto& [stage, check] : {std::pair{vesk::kStageClassicMenus, 40}, std::pair{vesk::kStagePcSeats, 70}}) {
    SCOPED_TRACE(stage);
    begin(stage);
    w->screenState = vesk::kMenuScreen;
    test.t.step = check - 1;
    front.clickState = 5;
    frontPasses(50);
    const std::size_t before = lines().size();
    EXPECT_EQ(test.t.step, check - 1);
    front.clickState = 0;
    frontPasses(2);
    EXPECT_GT(lines().size(), before);
  }
  // And a row of the pads' walk (a Cross plays the hand's click too).
  begin(vesk::kStagePadsInMenus);
  w->screenState = vesk::kMenuScreen;
  frontPasses(1);
  front.clickState = 3;
  frontPasses(50);
  EXPECT_EQ(test.t.menus.padWalk->sub, 1);
  front.clickState = 0;
  frontPasses(19);
  EXPECT_EQ(lines().size(), 1u);
}

TEST(InputTestRemake, TheCanvasWidthFollowsTheWindowsAspectWithinItsBounds) {
  struct Case {
    int w, h, want;
  };
  for (const Case c : {Case{640, 480, 640}, Case{1366, 768, 854}, Case{3440, 1000, 1200}, Case{600, 900, 640},
                       Case{1280, 720, 852}, Case{0, 0, 640}}) {
    EXPECT_EQ(vesk::remakeWidthFor(c.w, c.h), c.want) << c.w << "x" << c.h;
  }
}

// A remake page of one focusable entry under the hand.
void remakePage(Frontend& f, const std::string& focused) {
  f.freeTree();
  f.pageLook = 2;
  f.style = 1;
  f.logicalWidth = 854;
  f.root = f.widgetNew();
  vesk::game::Widget* entry = f.widgetNew();
  f.addChild(f.root, entry);
  f.setRect(entry, 0, 0, 854, 480);
  entry->focusable = true;
  entry->text = focused;
}

TEST_F(InputTestMenus, TheRemakeWalkSwitchesTheLookHoldsArrowsAndChecksScreenFocusAndWidth) {
  begin(vesk::kStageRemakeWalk);
  w->setupSettings.menustyle = 0;
  front.pageId = Frontend::kMainMenu;
  // Row 0: the remake look asked for, the pointer to canvas (2, 2) on the
  // classic canvas still showing: 1366 x 768 maps it to (174.2, 3.2).
  EXPECT_EQ(motion(passTo(1, 1366, 768)), "174,3");
  EXPECT_EQ(w->setupSettings.menustyle, 1);
  remakePage(front, "");
  passTo(30, 1366, 768);
  EXPECT_EQ(lines().back(),
            "ok   frame 0: Remake menu: Menu Style Remake: the Remake main menu, as wide as the window (screen 1, "
            "focus \"\", width 854)");
  // Row 1: Down held from sub 4 to sub 8.
  std::vector<SDL_EventType> keys;
  while (test.t.step < 60) {
    if (test.t.step == 55) remakePage(front, "Story Mode");
    test.step(vesk::kPointFrontend, board.rt, 1366, 768);
    for (const SDL_Event& e : events())
      if (e.type == SDL_EVENT_KEY_DOWN || e.type == SDL_EVENT_KEY_UP) {
        EXPECT_EQ(e.key.scancode, SDL_SCANCODE_DOWN);
        keys.push_back(SDL_EventType(e.type));
        EXPECT_EQ(test.t.step - 31, e.type == SDL_EVENT_KEY_DOWN ? 4 : 8);
      }
  }
  EXPECT_EQ(keys, (std::vector<SDL_EventType>{SDL_EVENT_KEY_DOWN, SDL_EVENT_KEY_UP}));
  EXPECT_EQ(lines().back(),
            "ok   frame 0: Remake menu: Down: the focus on Story Mode (screen 1, focus \"Story Mode\", width 854)");
  // A 4:3 window makes the wide canvas wrong for row 0's check.
  begin(vesk::kStageRemakeWalk);
  remakePage(front, "");
  front.pageId = Frontend::kMainMenu;
  passTo(30, 640, 480);
  EXPECT_EQ(lines().back().substr(0, 4), "FAIL");
}

TEST_F(InputTestMenus, TheRemakeWalksRowsWakeTheMainMenuBeforeTheirKeys) {
  begin(vesk::kStageRemakeWalk);
  front.pageId = Frontend::kMainMenu;
  // Rows 5 to 9 wait for the live background with no key: the idle menu
  // fades, and row 10's Enter would only wake it.
  front.fadeHold = false;
  front.fade = 1;
  test.t.step = 10 * 30;
  passTo(10 * 30 + 1, 640, 480);
  EXPECT_TRUE(front.fadeHold);
}

TEST_F(InputTestMenus, ThePlayersChoiceRowsKeepThePlayersSettingsOnceAndPutThemBack) {
  begin(vesk::kStageRemakeWalk);
  w->setupSettings.players = 4;
  w->setupSettings.bots = {0, 2, 2, 1};
  test.t.step = 64 * 30;
  passTo(64 * 30 + 1, 640, 480);
  EXPECT_EQ(w->setupSettings.players, 2);
  EXPECT_EQ(w->setupSettings.bots[1], 0);
  EXPECT_EQ(test.t.menus.pickPlayers, 4);
  // Row 73 puts them back after its check.
  test.t.step = 73 * 30;
  passTo(74 * 30, 640, 480);
  EXPECT_EQ(w->setupSettings.players, 4);
  EXPECT_EQ(w->setupSettings.bots[2], 2);
  EXPECT_EQ(test.t.menus.pickPlayers, -1);
}

TEST_F(InputTestMenus, TheRemakeWalkHandsOverToThePcSeatsAfterItsLastRow) {
  begin(vesk::kStageRemakeWalk);
  test.t.step = 106 * 30;
  test.step(vesk::kPointFrontend, board.rt, 640, 480);
  EXPECT_NE(test.t.stage, vesk::kStageRemakeWalk);
}

TEST_F(InputTestMenus, ThePadWalkRowsLastTwentyPassesOrUntilTheFocusAndEndInTheirLines) {
  begin(vesk::kStagePadsInMenus);
  w->setupSettings.sfxvolume = 70;
  // Row 0 saves the settings and sets its own; its check is on pass 20.
  frontPasses(20);
  EXPECT_EQ(w->setupSettings.sfxvolume, 100);
  ASSERT_EQ(lines().size(), 1u);
  EXPECT_EQ(lines()[0].substr(0, 4), "FAIL") << "no pad, no remake canvas here";
  // Row 1 presses a button for its 20 passes; row 2 walks down to Options,
  // which already has the focus: its check comes at its sixth pass.
  frontPasses(20);
  remakePage(front, "Options");
  front.pageId = Frontend::kMainMenu;
  frontPasses(6);
  EXPECT_EQ(lines().back(), "ok   frame 0: pads in the menus: d-pad Down to Options (screen 1, \"\", focus \"Options\")");
  // Row 10's line carries the volume.
  auto& walk = *test.t.menus.padWalk;
  walk.step = 10;
  walk.sub = 0;
  front.pageId = Frontend::kSettingsList;
  front.rowsTitle = "Audio";
  remakePage(front, "Sound Effects Volume");
  w->setupSettings.sfxvolume = 95;
  frontPasses(20);
  EXPECT_EQ(lines().back(),
            "ok   frame 0: pads in the menus: d-pad Left on the volume bar: 100% -> 95% (5 % steps) (screen 100, "
            "\"Audio\", focus \"Sound Effects Volume\", 95%)");
  // The restore puts the settings back, then Boss Mode's stage follows.
  walk.step = 89;
  test.step(vesk::kPointFrontend, board.rt, 640, 480);
  EXPECT_EQ(w->setupSettings.sfxvolume, 70);
  EXPECT_EQ(test.t.stage, vesk::kStagePadsInMenus);
  // The hand-over starts the game of Boss Mode's stage: the Hermit's fight.
  std::vector<int> chosen;
  front.setChoice = [&chosen](int boss) { chosen.push_back(boss); };
  test.step(vesk::kPointFrontend, board.rt, 640, 480);
  EXPECT_EQ(test.t.stage, vesk::kStageBossMode);
  EXPECT_EQ(test.t.step, 0);
  EXPECT_EQ(chosen, std::vector<int>{4});
}

// The range's rows put a seat's gun on a target where the menus show it in
// the window, and the keys' aim is measured there, in window points.
TEST_F(InputTestMenus, TheFiringRangeRowsAimTheGunsAtTheTargetsInTheWindow) {
  begin(vesk::kStagePadsInMenus);
  std::array<vesk::game::GunState, 4> guns{};
  test.links.rangeGuns = &guns;
  // The menus' canvas at twice its size, 10 and 20 points in.
  test.links.menuPoint = [](float cx, float cy, float& x, float& y) {
    x = 10 + 2 * cx;
    y = 20 + 2 * cy;
    return true;
  };
  frontPasses(1);
  remakePage(front, "");
  front.pageId = Frontend::kSettingsList;
  front.rowsTitle = "Firing Range";
  const int range[4] = {100, 50, 300, 100};
  std::copy(std::begin(range), std::end(range), front.rangeRect);
  const float at[3][2] = {{0.25f, 0.5f}, {0.5f, 0.25f}, {0.75f, 0.75f}};
  for (int i = 0; i < 3; ++i) {
    front.rangeTargets[i].x = at[i][0];
    front.rangeTargets[i].y = at[i][1];
  }
  auto& walk = *test.t.menus.padWalk;
  const auto firstPass = [&](int row) {
    walk.step = row;
    walk.sub = 0;
    frontPasses(1);
  };
  const auto near = [](const vesk::game::GunState& g, float x, float y) {
    return std::abs(g.x - x) < 0.01f && std::abs(g.y - y) < 0.01f;
  };
  // R2's row: player 2's gun on target 0, (175, 100) on the canvas.
  firstPass(77);
  EXPECT_TRUE(near(guns[1], 360, 220)) << guns[1].x << "," << guns[1].y;
  // D's row: player 3's gun on target 1, and its motion measured in the
  // window while the page's own aim, in canvas units, stays put.
  firstPass(79);
  EXPECT_TRUE(near(guns[2], 510, 170)) << guns[2].x << "," << guns[2].y;
  frontPasses(2);
  guns[2].x += 30;  // past 640 / 90 * 3
  const std::size_t before = lines().size();
  while (lines().size() == before && walk.step == 79) frontPasses(1);
  ASSERT_FALSE(lines().empty());
  EXPECT_EQ(lines().back(),
            "ok   frame 0: pads in the menus: the Firing Range: D held: player 3's crosshair right (screen 100, "
            "\"Firing Range\", focus \"\", x 510.0 -> 540.0)");
  // F's row: player 3's gun on target 2.
  firstPass(80);
  EXPECT_TRUE(near(guns[2], 660, 270)) << guns[2].x << "," << guns[2].y;
}

TEST_F(InputTestMenus, ADpadRowThatNeverReachesItsFocusChecksAfterFortyPresses) {
  begin(vesk::kStagePadsInMenus);
  test.t.menus.padWalk = nullptr;
  test.step(vesk::kPointFrontend, board.rt, 640, 480);  // makes the walk, row 0's first pass
  auto& walk = *test.t.menus.padWalk;
  walk.step = 2;
  walk.sub = 0;
  const std::size_t before = lines().size();
  int passes = 0;
  while (lines().size() == before && passes < 1000) {
    test.step(vesk::kPointFrontend, board.rt, 640, 480);
    ++passes;
  }
  EXPECT_EQ(walk.step, 3);
  // Presses every eight passes; the fortieth at the 313th pass, then its
  // release and the check on the first pass past the middle of its eight.
  EXPECT_EQ(passes, 39 * 8 + 6);
  EXPECT_EQ(lines().back().substr(0, 4), "FAIL");
}

}  // namespace
