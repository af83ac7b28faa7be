// The game screen's checks at the start of a pass: the extra modes'
// finishes with and without menus, online results, the game over and its
// choice, the completed game, the booted attract, and the window's mouse
// modes and crosshairs.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/runtime/runtime.h"
#include "game/view/game_view.h"
#include "port/layout.h"
#include "src/loop/game_screen.h"
#include "tests/src/game_screen_fixture.h"
#include "tests/support/log_capture.h"

namespace {

using vesk::kEndScreen;
using vesk::kGameScreen;
using vesk::kMenuScreen;

// The session, front end and extra modes as hooks that note each call.
struct GameEnd : vesk::test::GameScreenFixture {
  std::vector<std::string> calls;
  bool survivalWaits = false, bossWaits = false, retry = false, bot = false;
  bool bootWorks = true;
  int survival = 4, boss = 0, bossStep = 4;  // boss: Boss Mode's boss, 2 to 6 while it runs

  void begin(std::vector<std::string> args = {"--no-launcher"}) {
    start(std::move(args));
    vesk::GameHooks& h = hooks.game;
    hooks.leaveGame = [this](vesk::MainLoop&) { calls.push_back("leave"); };
    h.backToMenu = [this](vesk::MainLoop&) {
      calls.push_back("back");
      return kMenuScreen;
    };
    h.survivalState = [this] { return survival; };
    h.bossNumber = [this] { return boss; };
    h.bossStep = [this] { return bossStep; };
    h.survivalFinish = [this](vesk::game::Runtime&) { calls.push_back("survival finish"); };
    h.bossModeFinish = [this](vesk::game::Runtime&) { calls.push_back("boss finish"); };
    h.pcModeFinish = [this](vesk::game::Runtime&, int seats) {
      calls.push_back("pc finish " + std::to_string(seats));
    };
    h.survivalWaiting = [this](int& round, int& points) {
      round = 3;
      points = 1200;
      return survivalWaits;
    };
    h.bossWaiting = [this](int& ms) {
      ms = 83'000;
      return bossWaits;
    };
    h.bossTimeText = [](int ms) { return std::to_string(ms / 1000) + " s"; };
    h.survivalNameEntered = [this](const std::string& n) { calls.push_back("survival name " + n); };
    h.bossNameEntered = [this](const std::string& n) { calls.push_back("boss name " + n); };
    int pmWaiting = 2;
    h.pmNameEntered = [this, pmWaiting](const std::string& n) mutable {
      if (pmWaiting == 0) return false;
      --pmWaiting;
      calls.push_back("pc name " + n);
      return true;
    };
    h.pmOwnSeats = [] { return 2; };
    h.clearSurvivalArena = [this] { calls.push_back("no arena"); };
    h.pcModeRankingOrNameEntry = [this] { calls.push_back("pc ranking"); };
    h.screenNameEntry = [this](const std::string& text, bool seat, auto) {
      calls.push_back("name entry " + text + (seat ? " seat" : ""));
    };
    h.screenSurvivalRanking = [this] { calls.push_back("survival ranking"); };
    h.screenBossTimes = [this] { calls.push_back("boss times"); };
    h.retryOffered = [this](const vesk::game::Runtime&) { return retry; };
    h.botRunning = [this] { return bot; };
    h.bootGame = [this](vesk::MainLoop&) {
      calls.push_back("boot");
      return bootWorks;
    };
    h.toAttract = [this](vesk::MainLoop&, bool force) {
      calls.push_back(force ? "attract forced" : "attract");
      return true;
    };
  }
  void withMenus(bool on) { loop->setupEnabled = loop->frontendBuilt = on; }
};

TEST_F(GameEnd, ModeFinishesWithAndWithoutMenus) {
  enum Mode { kSurvival, kBoss, kPcMode };
  struct Case {
    Mode mode;
    bool menus, waiting;
    std::vector<std::string> calls;
    bool running;
  };
  const std::vector<Case> cases = {
      {kSurvival, true, true, {"no arena", "leave", "back", "name entry ROUND 3  1200 PTS"}, true},
      {kSurvival, true, false, {"no arena", "leave", "back", "survival ranking"}, true},
      {kSurvival, false, true, {"no arena", "survival name PLAYER"}, false},
      {kSurvival, false, false, {"no arena"}, false},
      {kBoss, true, true, {"leave", "back", "name entry 83 s"}, true},
      {kBoss, true, false, {"leave", "back", "boss times"}, true},
      {kBoss, false, true, {"boss name ANONYMOUS"}, false},
      {kPcMode, true, false, {"pc finish 15", "leave", "back", "pc ranking"}, true},
  };
  int n = 0;
  for (const Case& c : cases) {
    calls.clear();
    begin();
    withMenus(c.menus);
    survivalWaits = bossWaits = c.waiting;
    loop->screen.survivalDue = c.mode == kSurvival;
    loop->screen.bossDue = c.mode == kBoss;
    board.rt.pcMode = c.mode == kPcMode;
    board.rt.menuReturn = c.mode == kPcMode;
    const bool goesOn = loop->screen.endChecks(*loop);
    EXPECT_EQ(calls, c.calls) << "case " << n;
    EXPECT_EQ(loop->running, c.running) << "case " << n;
    EXPECT_FALSE(goesOn) << "a finish ends the pass, case " << n;
    EXPECT_EQ(w->screenState, c.menus ? kMenuScreen : kGameScreen) << "case " << n;
    EXPECT_FALSE(loop->screen.survivalDue || loop->screen.bossDue) << "case " << n;
    ++n;
  }
}

// Offline without menus a PC Mode game's end is ranked but asks for no
// name (no ANONYMOUS rows): the game ends as any game without menus, a game
// over starts it again, a completed one goes to the end screen, and the run
// goes on, game after game.
TEST_F(GameEnd, AnOfflinePcModeEndWithoutMenusIsRankedAndEndsAsEveryGame) {
  for (const bool completed : {false, true}) {
    SCOPED_TRACE(completed ? "completed" : "game over");
    calls.clear();
    begin();
    board.rt.pcMode = 1;
    board.rt.menuReturn = !completed;
    board.rt.gameEnded = completed ? 1 : 0;
    for (int game = 0; game < 2; ++game) {
      calls.clear();
      w->screenState = kGameScreen;
      loop->screen.endChecks(*loop);
      std::vector<std::string> want = {"pc finish 15"};
      if (!completed) want.push_back("boot");
      EXPECT_EQ(calls, want) << game;
      EXPECT_TRUE(loop->running);
      EXPECT_EQ(w->screenState, completed ? kEndScreen : kGameScreen);
    }
  }
}

TEST_F(GameEnd, AnOnlineSurvivalEndPrintsTheResultOnBothSidesAndGoesToTheMenus) {
  for (const char* side : {"host", "joiner"}) {
    calls.clear();
    begin();
    withMenus(true);
    vesk::test::CountingOnline& online = goOnline();
    const std::string result = std::string("NET: result=ok frame=100 hash=1f (") + side + ")";
    online.result = result;
    loop->screen.survivalDue = true;
    survival = 2;  // not at its end yet on this side
    EXPECT_FALSE(loop->screen.endChecks(*loop));
    EXPECT_EQ(online.calls, std::vector<std::string>{"settle 3000"}) << side;
    ASSERT_NE(s->online, nullptr) << "still online while the peer's inputs are missing";
    EXPECT_EQ(w->screenState, kGameScreen);

    survival = 4;
    online.isSettled = true;
    online.calls.clear();
    loop->screen.survivalDue = true;
    s->hostGame.players = 2;
    vesk::test::LogCapture log;
    EXPECT_FALSE(loop->screen.endChecks(*loop));
    EXPECT_EQ(s->hostGame.players, 1) << "the host's settings are gone, " << side;
    EXPECT_TRUE(log.has("[net] Survival: the game is over: " + result)) << side;
    EXPECT_NE(text(out).find(result + "\n"), std::string::npos) << side;
    EXPECT_EQ(s->online, nullptr) << "the online game is over";
    EXPECT_EQ(calls, (std::vector<std::string>{"survival finish", "no arena", "leave", "back", "survival ranking"}))
        << side;
    EXPECT_EQ(w->screenState, kMenuScreen) << side;
  }
}

TEST_F(GameEnd, AnOnlinePcModeEndWithoutMenusNamesEveryWaitingSeatAnonymous) {
  begin();
  std::vector<std::string> netCalls;
  vesk::test::CountingOnline& online = goOnline();
  board.rt.pcMode = 1;
  board.rt.gameEnded = 1;
  hooks.game.pcModeFinish = [&](vesk::game::Runtime&, int seats) {
    calls.push_back("pc finish " + std::to_string(seats));
    netCalls = online.calls;  // the online game is gone after the finish
  };
  s->hostGame.players = 2;
  vesk::test::LogCapture log;
  EXPECT_FALSE(loop->screen.endChecks(*loop));
  EXPECT_EQ(netCalls, (std::vector<std::string>{"settle 3000", "finish 1500"}));
  EXPECT_EQ(calls, (std::vector<std::string>{"pc finish 2", "pc name ANONYMOUS", "pc name ANONYMOUS"}));
  EXPECT_EQ(s->hostGame.players, 1) << "the host's settings are gone";
  EXPECT_TRUE(log.has("[net] PC Mode: the game is over: NET: result=ok"));
  EXPECT_FALSE(loop->running);
}

TEST_F(GameEnd, GameOverGoesToTheMenusRestartsOrOffersTheRetry) {
  // given: the words "retry" (the setting), "offered", "bot", "menus",
  // "online", "choice" (the choice already shows), "fails" (the new boot).
  struct Case {
    std::string given;
    std::vector<std::string> calls, netCalls;
    int state;
    bool paused, goesOn;
  };
  const std::vector<Case> cases = {
      {"menus", {"leave", "back"}, {}, kMenuScreen, false, false},
      {"", {"boot"}, {}, kGameScreen, false, true},
      {"retry offered menus", {}, {}, kGameScreen, true, true},
      {"retry offered bot menus", {"boot"}, {}, kGameScreen, false, true},
      {"retry menus", {"leave", "back"}, {}, kMenuScreen, false, false},
      {"retry offered menus choice", {}, {}, kGameScreen, false, true},
      {"menus online", {"boot"}, {"settle 3000"}, kGameScreen, false, true},
      {"fails", {"boot"}, {}, kGameScreen, false, false},
  };
  for (const Case& c : cases) {
    const auto given = [&](const char* word) { return c.given.find(word) != std::string::npos; };
    calls.clear();
    begin();
    withMenus(given("menus"));
    s->settings.chapterretry = given("retry");
    s->settings.title = false;
    retry = given("offered");
    bot = given("bot");
    if (given("choice")) loop->pause.openGameOver();
    bootWorks = !given("fails");
    vesk::test::CountingOnline* online = given("online") ? &goOnline() : nullptr;
    board.rt.menuReturn = true;
    EXPECT_EQ(loop->screen.endChecks(*loop), c.goesOn) << c.given;
    EXPECT_EQ(calls, c.calls) << c.given;
    EXPECT_EQ(w->screenState, c.state) << c.given;
    EXPECT_EQ(loop->paused, c.paused) << c.given;
    EXPECT_EQ(loop->pause.open && loop->pause.gameOver, c.paused || given("choice"))
        << c.given << ": the game-over choice shows";
    EXPECT_EQ(loop->running, bootWorks) << c.given;
    EXPECT_EQ(loop->exitCode, bootWorks ? 0 : 1) << c.given;
    if (online) {
      EXPECT_EQ(online->calls, c.netCalls) << c.given;
    }
  }
}

TEST_F(GameEnd, GameOverWithTheTitleOnGoesToTheAttract) {
  begin();
  withMenus(true);
  s->settings.title = true;
  loop->attractOrigin = 2;
  board.rt.menuReturn = true;
  vesk::test::LogCapture log;
  EXPECT_FALSE(loop->screen.endChecks(*loop));
  EXPECT_TRUE(log.has("front end: game over -> the attract"));
  EXPECT_EQ(calls, (std::vector<std::string>{"leave", "back", "attract forced"}));
  EXPECT_EQ(w->screenState, kGameScreen);
  EXPECT_EQ(loop->attractOrigin, 0);
}

TEST_F(GameEnd, ACompletedGameGoesToTheEndScreenWithAShotWhenShotsWereAsked) {
  for (const bool shots : {false, true}) {
    begin(shots ? std::vector<std::string>{"--no-launcher", "--shot-at", "50"}
                : std::vector<std::string>{"--no-launcher"});
    board.rt.gameEnded = 1;
    EXPECT_FALSE(loop->screen.endChecks(*loop));
    EXPECT_EQ(w->screenState, kEndScreen);
    EXPECT_EQ(loop->shot.due, shots);
  }
}

TEST_F(GameEnd, ABootedAttractLeavesOnlyAfterItRanItsAttractModes) {
  begin();
  loop->attractDemo = true;
  loop->attractOrigin = 1;
  vesk::test::LogCapture log;
  for (const std::uint16_t mode : {4, 2, 6, 7, 6}) {
    board.mem.set16(vesk::port::A::kMode, mode);
    EXPECT_TRUE(loop->screen.endChecks(*loop)) << "mode " << mode;
    EXPECT_TRUE(loop->attractDemo) << "mode " << mode;
  }
  board.mem.set16(vesk::port::A::kMode, 4);
  EXPECT_FALSE(loop->screen.endChecks(*loop));
  EXPECT_FALSE(loop->attractDemo);
  EXPECT_EQ(loop->attractOrigin, 0);
  EXPECT_EQ(w->screenState, kMenuScreen);
  EXPECT_EQ(calls, (std::vector<std::string>{"leave", "back"}));
  EXPECT_TRUE(log.has("front end: the boot's attract went round once: the main menu"));
}

TEST(RelativeMouse, WhenItIsWanted) {
  struct Case {
    vesk::RelativeMouseCase c;
    bool wanted;
  };
  // grab, two mice, P1 mouse, absolute sensitivity, light guns, test, input test, photo
  const Case cases[] = {
      {{true, false, true, false, false, false, false, false}, true},
      {{false, false, true, false, false, false, false, false}, false},
      {{true, true, true, false, false, false, false, false}, false},
      {{true, false, false, false, false, false, false, false}, false},
      {{true, false, true, true, false, false, false, false}, false},
      {{true, false, true, false, true, false, false, false}, false},
      {{false, false, true, false, false, true, false, false}, true},
      {{false, false, true, false, false, true, true, false}, false},
      {{true, false, false, false, false, false, false, true}, true},
      {{false, false, false, false, false, false, false, true}, false},
      {{true, true, false, false, false, false, false, true}, false},
      {{true, false, true, true, false, false, false, true}, true},
  };
  int n = 0;
  for (const Case& c : cases) EXPECT_EQ(vesk::relativeMouseWanted(c.c), c.wanted) << "case " << n++;
}

TEST_F(GameEnd, TwoMiceSwitchTwoMousePlayOnOnceAndARefusalGivesPlayerTwoTheKeyboard) {
  begin();
  s->settings.p2input = 0;
  send({vesk::test::motionEvent(5, 1, 1, 1, 1)});
  EXPECT_TRUE(loop->screen.endChecks(*loop));
  EXPECT_FALSE(loop->twoMouse) << "one mouse";
  send({vesk::test::motionEvent(6, 1, 1, 1, 1)});
  vesk::test::LogCapture log;
  // No window here: SDL refuses relative mode.
  EXPECT_TRUE(loop->screen.endChecks(*loop));
  EXPECT_FALSE(loop->twoMouse);
  EXPECT_EQ(s->settings.p2input, 1) << "player 2 falls back to the keyboard";
  EXPECT_EQ(loop->screen.mice.used, std::vector<SDL_MouseID>{5});
  EXPECT_EQ(log.count("relative mouse mode: "), 1);

  // Under the input test SDL's relative mode is left alone.
  s->settings.p2input = 0;
  s->run.inputTest = "input.txt";
  send({vesk::test::motionEvent(7, 1, 1, 1, 1)});
  for (int i = 0; i < 3; ++i) EXPECT_TRUE(loop->screen.endChecks(*loop));
  EXPECT_TRUE(loop->twoMouse);
  EXPECT_EQ(log.count("input: a second mouse (7, P1 5)"), 1) << "switched on once";
  s->run.inputTest.clear();
}

// Mice that the kernel reports apart, while SDL sees one: a relative
// motion and its report, as the evdev reader hands them over.
void rawMouseMoves(vesk::game::LightGuns& guns, std::uint64_t id) {
  guns.evdevEvent(id, 2, 0, 3);  // EV_REL REL_X
  guns.evdevEvent(id, 0, 0, 0);  // EV_SYN SYN_REPORT
}

TEST_F(GameEnd, TwoRawMiceSwitchTheKernelsMiceOnOnceWhenBothPlayersUseTheMouse) {
  struct Case {
    const char* name;
    int mice, p2input;
    bool attract, twoMouse, on;
  };
  const Case cases[] = {
      {"two mice", 2, 0, false, false, true},
      {"one mouse", 1, 0, false, false, false},
      {"player 2 on the keyboard", 2, 1, false, false, false},
      {"the attract", 2, 0, true, false, false},
      {"SDL's two-mouse play", 2, 0, false, true, false},
  };
  for (const Case& c : cases) {
    begin();
    s->settings.p1input = 0;
    s->settings.p2input = c.p2input;
    loop->attractDemo = c.attract;
    loop->twoMouse = c.twoMouse;
    for (int i = 0; i < c.mice; ++i) rawMouseMoves(loop->lightGuns, 100 + i);
    ASSERT_EQ(loop->lightGuns.rawMice.size(), static_cast<std::size_t>(c.mice)) << c.name;
    vesk::test::LogCapture log;
    loop->screen.endChecks(*loop);
    loop->screen.endChecks(*loop);
    EXPECT_EQ(loop->lightGuns.rawMiceOn, c.on) << c.name;
    EXPECT_EQ(log.count("input: a second mouse (evdev): one crosshair per mouse"), c.on ? 1 : 0)
        << c.name;
    EXPECT_EQ(loop->lightGuns.active(), c.on) << c.name << ": the system mouse stops aiming";
  }
}

TEST_F(GameEnd, AResizeKeepsEverySeatsCrosshairOnItsGameSpot) {
  begin();
  loop->game.view = std::make_unique<vesk::game::GameView>();
  loop->windowWidth = 1280;
  loop->windowHeight = 720;
  const std::array<std::pair<float, float>, 4> at = {{{640, 360}, {100, 50}, {1200, 700}, {0, 0}}};
  for (std::size_t i = 0; i < 4; ++i) loop->guns[i].x = at[i].first, loop->guns[i].y = at[i].second;
  EXPECT_TRUE(loop->screen.endChecks(*loop));
  for (std::size_t i = 0; i < 4; ++i)
    EXPECT_FLOAT_EQ(loop->guns[i].x, at[i].first) << "no change yet";

  std::array<std::pair<float, float>, 4> arcade{};
  for (std::size_t i = 0; i < 4; ++i)
    loop->game.view->toArcade(at[i].first, at[i].second, 1280, 720, arcade[i].first,
                              arcade[i].second);
  loop->windowWidth = 800;
  loop->windowHeight = 600;
  vesk::game::gGunArea = {1, 2, 3, 4};
  EXPECT_TRUE(loop->screen.endChecks(*loop));
  EXPECT_EQ(vesk::game::gGunArea, (vesk::util::Area{0, 0, 800, 600})) << "the guns' area follows the window";
  vesk::game::gGunArea = {};
  for (std::size_t i = 0; i < 4; ++i) {
    float ax = 0, ay = 0;
    loop->game.view->toArcade(loop->guns[i].x, loop->guns[i].y, 800, 600, ax, ay);
    EXPECT_NEAR(ax, arcade[i].first, 1e-3) << "seat " << i;
    EXPECT_NEAR(ay, arcade[i].second, 1e-3) << "seat " << i;
  }
  EXPECT_FLOAT_EQ(loop->guns[0].x, 400) << "the centre stays the centre";
  EXPECT_FLOAT_EQ(loop->guns[0].y, 300);
  loop->game.view.reset();
}

TEST_F(GameEnd, TheInputTestSeesEveryPassThatTheChecksLetThrough) {
  begin();
  std::vector<std::string> seen;
  hooks.inputTestStep = [&](int phase, vesk::game::Runtime& rt, int width, int height) {
    EXPECT_EQ(&rt, &board.rt);
    seen.push_back(std::to_string(phase) + " " + std::to_string(width) + "x" + std::to_string(height));
  };
  EXPECT_TRUE(loop->screen.endChecks(*loop));
  EXPECT_EQ(seen, std::vector<std::string>{"0 64x48"});
  loop->screen.survivalDue = true;  // a finish ends the pass before it
  EXPECT_FALSE(loop->screen.endChecks(*loop));
  EXPECT_EQ(seen.size(), 1u);
}

TEST_F(GameEnd, AGameTheMenusScriptStartedGoesBackAtItsFrame) {
  struct Case {
    const char* name;
    bool scripted, pcMode, viewer, attract;
    std::uint64_t frame;
    bool back;
  };
  const Case cases[] = {
      {"PC Mode before its frame", true, true, false, false, 599, false},
      {"PC Mode at its frame", true, true, false, false, 600, true},
      {"the viewer at PC Mode's frame", true, false, true, false, 600, false},
      {"the viewer at its frame", true, false, true, false, 32300, true},
      {"a story game", true, false, false, false, 40000, false},
      {"the attract", true, true, false, true, 600, false},
      {"no script", false, true, false, false, 600, false},
  };
  for (const Case& c : cases) {
    calls.clear();
    begin();
    hooks.game.sceneViewer = [&c] { return c.viewer; };
    loop->scriptedMenuGame = c.scripted;
    loop->attractDemo = c.attract;
    board.rt.pcMode = c.pcMode;
    board.rt.frameNumber = c.frame;
    vesk::test::LogCapture log;
    EXPECT_EQ(loop->screen.endChecks(*loop), !c.back) << c.name;
    EXPECT_EQ(log.has("VESK_MENU_PCMODE: back to the menu at frame " + std::to_string(c.frame)), c.back) << c.name;
    const std::vector<std::string> want = c.back ? std::vector<std::string>{"leave", "back"} : std::vector<std::string>{};
    EXPECT_EQ(calls, want) << c.name;
    EXPECT_EQ(w->screenState, c.back ? kMenuScreen : kGameScreen) << c.name;
    EXPECT_EQ(loop->scriptedMenuGame, c.scripted && !c.back) << c.name;
  }
}

}  // namespace
