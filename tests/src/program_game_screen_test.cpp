// The game screen's ends in the program as main wires it, over a game booted
// from synthetic region files: the game over's Chapter Retry choice and the
// retry it runs, the cases that offer no retry, the restart of a game over
// without menus, online, in Boss Mode or with a CPU player, the online and
// cheat keys, and the ways back to the Cut-scenes page. Only the online
// game is the test's own; each test runs in a fresh copy of the program.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "game/audio/audio.h"
#include "game/bot/bot.h"
#include "game/frontend/frontend.h"
#include "game/input/virtual_pad.h"
#include "game/input/wii_calibration.h"
#include "game/modes/weapons.h"
#include "game/launcher/launcher.h"
#include "game/netplay/online_menu.h"
#include "game/runtime/runtime.h"
#include "game/sceneview/scene_view.h"
#include "port/layout.h"
#include "render/gl.h"
#include "render/renderer.h"
#include "src/start/game_boot.h"
#include "src/loop/game_start.h"
#include "src/start/vr_session_settings.h"
#include "src/online/online_menu_wiring.h"
#include "src/start/options.h"
#include "src/game_screen/overlay_texts.h"
#include "src/program.h"
#include "tests/src/game_screen_fixture.h"
#include "tests/src/program_game_fixture.h"
#include "tests/src/program_start.h"
#include "tests/src/settings_list_clicks.h"
#include "tests/src/pad_menus_fixture.h"
#include "tests/support/allocation_count.h"
#include "tests/support/arcade_regions.h"
#include "tests/support/fresh_process.h"
#include "tests/support/log_capture.h"
#include "tests/support/menu_pc_files.h"
#include "tests/support/png_files.h"
#include "tests/support/scoped_env.h"
#include "tests/support/wii_transport.h"
#include "util/display.h"
#include "vr/vr_scene.h"

namespace vesk {
namespace {

using test::keyEvent;

// An online game that says whether the host waits for players, counts its
// going on without them, and notes whether a restart was marked before the
// boot replaced the runtime.
struct WaitingOnline : test::CountingOnline {
  const Startup* start = nullptr;
  const game::Runtime* before = nullptr;  // the runtime of the game that ended
  bool waiting = false;
  bool isJoiner = false;
  int continued = 0;
  bool dropWaiting() const override { return waiting; }
  void dropContinue() override { ++continued; }
  bool joiner() const override { return isJoiner; }
  void markRestart() override {
    calls.push_back(start->boot.host.runtime.get() == before ? "restart, then the boot" : "restart after the boot");
  }
};

struct ProgramGameScreen : test::ProgramGame {
  // A game over in chapter index 1 with player 1 in at its retry point.
  void gameOverInChapter2() {
    p.start.settings.chapterretry = 1;
    rt().retryChapter = 1;
    rt().retryInPlay = {1, 0};
    rt().retryScore = {4200, 0};
    rt().retryLives = {3, 0};
    rt().menuReturn = true;
  }
  std::vector<std::string> pauseLines() const { return pauseLinesOf(game->pause); }
  bool pauseOffersRetry() const {
    for (int i = 0; i < game->pause.itemCount(); ++i)
      if (game->pause.itemAt(i) == game::Pause::kRetry) return true;
    return false;
  }
  // The events pushed through SDL's queue and routed as one game pass's;
  // what the system queued before (the cursor's and the window's own) goes.
  void send(std::vector<SDL_Event> events) {
    SDL_FlushEvents(SDL_EVENT_FIRST, SDL_EVENT_LAST);
    for (SDL_Event& e : events) ASSERT_TRUE(SDL_PushEvent(&e)) << SDL_GetError();
  
    game->screen.events(*game);
    ++game->passes;
  }
  // Wii Remote support on over the test's own transport, the pads and the
  // remotes started as the loop starts them, remote 1 connected with its
  // IR dots seen; the remote as the transport reports it.
  std::shared_ptr<test::WiiTransport> transport = std::make_shared<test::WiiTransport>();
  game::wii::Remote& startRemote() {
    p.pads.wiimotes.makeBackend = [t = transport] { return std::make_unique<test::WiiBackend>(t); };
    p.pads.wiimotes.settings.enabled = true;
    p.pads.pads.virtualOnly = true;  // no pad of the machine's
    p.parts.loop.remotesStart(*game);
    p.parts.loop.padsStart(*game);
    game::wii::Remote& remote = transport->state.remotes[0];
    remote.connected = remote.known = remote.irValid = true;
    remote.dots = 2;
    return remote;
  }
  WaitingOnline& goOnline() {
    auto online = std::make_unique<WaitingOnline>();
    WaitingOnline& ref = *online;
    ref.start = &p.start;
    p.start.online = std::move(online);
    return ref;
  }
  static std::string read(const std::string& path) {
    std::ifstream in(path);
    return {std::istreambuf_iterator<char>(in), {}};
  }
  // A pass of 20 ms with one event pushed through SDL's queue.
  void passWith(const SDL_Event& e) {
    SDL_FlushEvents(SDL_EVENT_FIRST, SDL_EVENT_LAST);
    SDL_Event copy = e;
    ASSERT_TRUE(SDL_PushEvent(&copy)) << SDL_GetError();
    clock.t += 20'000'000;
    game->pass();
  }
  void press(SDL_Scancode code, SDL_Keycode key) { passWith(keyEvent(code, key)); }
  // The menus built in a window of their canvas size, for the rows' clicks.
  void menusOverGame() {
    buildMenus();
    game->width = game->windowWidth = 640;
    game->height = game->windowHeight = 480;
    ranFrames(1);
  }
  // Escape, down to the pause's Settings, Return; then a settings category.
  void openPauseSettings(int category, const std::string& title) {
    if (!game->pause.open) press(SDL_SCANCODE_ESCAPE, SDLK_ESCAPE);
    ASSERT_TRUE(game->pause.open);
    for (int i = 0; i < 6 && game->pause.itemAt(game->pause.selected) != game::Pause::kSettings; ++i)
      press(SDL_SCANCODE_DOWN, SDLK_DOWN);
    ASSERT_EQ(game->pause.itemAt(game->pause.selected), game::Pause::kSettings);
    press(SDL_SCANCODE_RETURN, SDLK_RETURN);
    ASSERT_EQ(session->screenState, kMenuScreen);
    p.frontend.frontend->openCategory(category);
    game->pass();
    ASSERT_EQ(p.frontend.frontend->rowsTitle, title);
  }
  // Escape to the main menu, which leaves for the pause.
  void closePauseSettings() {
    for (int i = 0; i < 3 && session->screenState != kGameScreen; ++i) press(SDL_SCANCODE_ESCAPE, SDLK_ESCAPE);
    ASSERT_EQ(session->screenState, kGameScreen);
    EXPECT_FALSE(game->overGame);
    EXPECT_TRUE(game->pause.open);
  }
  void clickRow(const std::string& label) {
    test::clickSettingsRow(*p.frontend.frontend, label, [this](const SDL_Event& e) { passWith(e); });
  }
};

TEST_F(ProgramGameScreen, AGameOverInAChapterOffersItsRetryAndTheRetryPlaysItAgain) {
  test::inFreshProcess([&] {
    boot();
    gameOverInChapter2();
    const game::Runtime* ended = &rt();
    game->screen.endChecks(*game);
    EXPECT_TRUE(log.has("game over: Retry Chapter / Exit"));
    EXPECT_TRUE(game->pause.open && game->pause.gameOver);
    EXPECT_TRUE(game->paused);
    EXPECT_EQ(pauseLines(), (std::vector<std::string>{"GAME OVER", "Retry Chapter", "Exit"}));

    game->screen.endChecks(*game);
    EXPECT_EQ(log.count("game over: Retry Chapter / Exit"), 1) << "the choice shows already";

    game->pause.selected = 0;
    game->pauseInput.select = true;
    EXPECT_FALSE(game->screen.pauseStep(*game)) << "no tick in the pass of the retry";
    EXPECT_TRUE(log.has("[runtime] Chapter Retry: chapter 2 again (P1 4200 points, 3 lives; P2 out)"));
    ASSERT_NE(game->game.runtime, ended) << "the retry's boot made a new game";
    EXPECT_EQ(game->game.runtime, p.start.boot.host.runtime.get());
    EXPECT_FALSE(game->paused);
    EXPECT_FALSE(game->pause.open);
    ASSERT_TRUE(rt().ragdollWalls) << "the new game asks the view";
    EXPECT_EQ(rt().ragdollWalls(), &game->game.view->walls);
    const std::uint64_t frame = rt().frameNumber;
    EXPECT_GT(ranFrames(3), 0u) << "the retried chapter runs";
    EXPECT_GT(rt().frameNumber, frame);
    EXPECT_TRUE(game->running);
  });
}

TEST_F(ProgramGameScreen, NoRetryIsOfferedWhereTheChapterCannotBePlayedAgain) {
  test::inFreshProcess([&] {
    boot();
    const struct Case {
      const char* name;
      std::function<void(ProgramGameScreen&)> make;
    } cases[] = {
        {"online", [](ProgramGameScreen& t) { t.goOnline(); }},
        {"PC Mode", [](ProgramGameScreen& t) { static_cast<port::Game<port::A>&>(t.rt()).pcMode = true; }},
        {"Boss Mode 2", [](ProgramGameScreen& t) { t.p.run.start.bossMode = 2; }},
        {"Boss Mode 6", [](ProgramGameScreen& t) { t.p.run.start.bossMode = 6; }},
        {"survival", [](ProgramGameScreen& t) { t.p.run.start.survivalArena = 0; }},
        {"the typing mode", [](ProgramGameScreen& t) { t.p.run.start.typing = true; }},
        {"a horde", [](ProgramGameScreen& t) { t.p.run.start.hordeSize = 20; }},
        {"the cut-scene viewer", [](ProgramGameScreen& t) { t.p.scenes.view.state = game::SceneView::kPlaying; }},
        {"four players", [](ProgramGameScreen& t) { static_cast<port::Game<port::A>&>(t.rt()).coop4 = 1; }},
        {"no retry point", [](ProgramGameScreen& t) { t.rt().retryChapter = -1; }},
        {"nobody in at the retry point", [](ProgramGameScreen& t) { t.rt().retryInPlay = {0, 0}; }},
        {"chapterretry=0", [](ProgramGameScreen& t) { t.p.start.settings.chapterretry = 0; }},
    };
    const RunOptions run = p.run;
    for (const Case& c : cases) {
      SCOPED_TRACE(c.name);
      gameOverInChapter2();
      c.make(*this);
      EXPECT_FALSE(GameScreen::retryAvailable(*game));
      game->pause.open = true;  // the ordinary pause
      game->screen.pauseStep(*game);
      EXPECT_FALSE(pauseOffersRetry()) << "the pause menu lists it exactly when the game over offers it";
      // Back to an offline story game in chapter 2.
      p.run = run;
      p.start.online.reset();
      p.scenes.view.state = game::SceneView::kIdle;
      static_cast<port::Game<port::A>&>(rt()).pcMode = false;
      static_cast<port::Game<port::A>&>(rt()).coop4 = 0;
      gameOverInChapter2();
      EXPECT_TRUE(GameScreen::retryAvailable(*game));
      game->screen.pauseStep(*game);
      EXPECT_TRUE(pauseOffersRetry()) << "an offline chapter's pause lists Retry Chapter";
      game->pause.leave();
    }
    EXPECT_EQ(log.count("game over: Retry Chapter / Exit"), 0);

    // The game over and the pause ask once a pass; the answer allocates nothing.
    test::gAllocations = 0;
    test::gCounting = true;
    const bool offered = GameScreen::retryAvailable(*game);
    test::gCounting = false;
    EXPECT_TRUE(offered);
    EXPECT_EQ(test::gAllocations, 0);
  });
}

TEST_F(ProgramGameScreen, AGameOverWithoutMenusOnlineInBossModeOrWithACpuPlayerStartsTheGameAgain) {
  test::inFreshProcess([&] {
    boot({"--no-launcher"});
    const struct Case {
      const char* name;
      std::function<void()> make;
    } cases[] = {
        {"without menus", [] {}},
        {"online, the host", [&] { goOnline(); }},
        {"online, a joiner", [&] { goOnline().isJoiner = true; }},
        {"Boss Mode", [&] { p.run.start.bossMode = 3; }},
        // The session's CPU player, as start-up makes it.
        {"a CPU player", [&] { game->w.bot = p.parts.session.bot(7, 1, {}); }},
    };
    for (const Case& c : cases) {
      SCOPED_TRACE(c.name);
      c.make();
      if (p.cpuPlayer.current) p.cpuPlayer.current->seat[0].lastState = 99;
      auto* online = dynamic_cast<WaitingOnline*>(p.start.online.get());
      if (online) online->before = &rt();
      const game::Runtime* ended = &rt();
      rt().menuReturn = true;
      game->screen.endChecks(*game);
      EXPECT_TRUE(game->running);
      EXPECT_EQ(game->exitCode, 0);
      ASSERT_NE(game->game.runtime, ended) << "a new game";
      EXPECT_EQ(game->game.runtime, p.start.boot.host.runtime.get());
      EXPECT_FALSE(rt().menuReturn);
      ASSERT_TRUE(rt().ragdollWalls && rt().pcModelDrawable) << "the new game asks the view";
      EXPECT_EQ(rt().ragdollWalls(), &game->game.view->walls);
      if (online) {
        EXPECT_EQ(online->calls, (std::vector<std::string>{"settle 3000", "restart, then the boot"}))
            << "settled as every online game over is, marked for the restart before the boot";
      }
      if (p.cpuPlayer.current) {
        EXPECT_EQ(p.cpuPlayer.current->seat[0].lastState, -1) << "the CPU player was told";
      }
      EXPECT_GT(ranFrames(2), 0u) << "the run goes on";
      p.start.online.reset();
      p.run.start.bossMode = 0;
      game->w.bot.reset();
    }
    EXPECT_EQ(log.count("game over: restarting the game is not in this build"), 0);
  });
}

// A slow PC's pass runs many frames: the one that ends an online game is
// its last, and the next pass's end checks start the game again there, as
// the other PC, one frame a pass, does.
TEST_F(ProgramGameScreen, TheFrameThatEndsAnOnlineGameIsTheLastItsPassRuns) {
  test::inFreshProcess([&] {
    boot({"--no-launcher", "--smooth", "off"});
    struct EndingOnline : WaitingOnline {
      int steps = 0, endAt = 0;
      std::uint64_t restartAt = 0;
      const game::Runtime* ended = nullptr;
      int step(game::Runtime& r, const std::function<net::Input()>&, int) override {
        if (++steps == endAt) r.menuReturn = true;
        return 0;
      }
      void markRestart() override { restartAt = ended ? ended->frameNumber : 0; }
    };
    auto made = std::make_unique<EndingOnline>();
    EndingOnline& online = *made;
    online.start = &p.start;
    p.start.online = std::move(made);
    online.ended = &rt();
    ranFrames(1);
    const std::uint64_t before = rt().frameNumber;
    online.endAt = online.steps + 3;
    clock.t += 200'000'000;  // a pass of 200 ms: ten frames and more are due
    game->pass();
    EXPECT_EQ(rt().frameNumber - before, 3u) << "no frame after the one that ended the game";
    game->pass();
    EXPECT_EQ(online.restartAt, before + 3) << "the restart at the frame that ended it";
    EXPECT_NE(game->game.runtime, online.ended) << "a new game";
  });
}

TEST_F(ProgramGameScreen, ARestartThatCannotBootEndsTheRunWithExitCode1) {
  test::inFreshProcess([&] {
    boot({"--no-launcher"});
    std::filesystem::remove_all(regions.path());
    rt().menuReturn = true;
    game->screen.endChecks(*game);
    EXPECT_FALSE(game->running);
    EXPECT_EQ(game->exitCode, 1);
    EXPECT_EQ(log.count("game over: the game cannot start again: "), 1);
  });
}

TEST_F(ProgramGameScreen, TheOnlineKeysGoOnWithoutTheAwaitedPlayersAndCycleTheNetworkLine) {
  test::inFreshProcess([&] {
    boot();
    buildMenus();
    WaitingOnline& online = goOnline();
    online.waiting = true;
    send({keyEvent(SDL_SCANCODE_RETURN, SDLK_RETURN, true, 0, true)});
    EXPECT_EQ(online.continued, 0) << "a repeat";
    send({keyEvent(SDL_SCANCODE_RETURN, SDLK_RETURN)});
    EXPECT_EQ(online.continued, 1);
    online.waiting = false;
    send({keyEvent(SDL_SCANCODE_RETURN, SDLK_RETURN)});
    EXPECT_EQ(online.continued, 1) << "nobody awaited: Return goes on down the route";

    p.start.settings.netinfo = 1;
    onlineMenuOf(*session)->infoMode = 1;
    const std::string ini = p.start.settingsFolder + "launcher.ini";
    for (const int want : {2, 0, 1}) {
      send({keyEvent(SDL_SCANCODE_F3, SDLK_F3)});
      EXPECT_EQ(p.start.settings.netinfo, want);
      EXPECT_EQ(onlineMenuOf(*session)->infoMode, want);
      EXPECT_NE(read(ini).find("netinfo=" + std::to_string(want) + "\n"), std::string::npos)
          << "the online options stored it";
    }
    game->setupEnabled = false;
    send({keyEvent(SDL_SCANCODE_F3, SDLK_F3)});
    EXPECT_EQ(p.start.settings.netinfo, 2);
    EXPECT_NE(read(ini).find("netinfo=1\n"), std::string::npos) << "without the setup window nothing is stored";

    p.start.online.reset();
    send({keyEvent(SDL_SCANCODE_F3, SDLK_F3)});
    EXPECT_EQ(p.start.settings.netinfo, 2) << "offline F3 does nothing";
  });
}

// Online, the weapon changes of the wheel, a number key and a pad's
// shoulder button reach the input this computer sends to the others, each
// once: the next weapon, weapon 5, the previous weapon.
TEST_F(ProgramGameScreen, OnlineTheWheelANumberKeyAndAPadsShoulderChangeTheWeaponInTheInputSent) {
  struct SendingOnline final : WaitingOnline {
    std::vector<net::Input> sent;
    int step(game::Runtime&, const std::function<net::Input()>& local, int) override {
      sent.push_back(local());
      return 0;
    }
  };
  test::inFreshProcess([&] {
    test::VirtualPads sdl;
    ASSERT_TRUE(sdl.ok) << SDL_GetError();
    boot({"--p1-input", "pad", "--p2-input", "keyboard"});
    rt().weapons.begin(rt(), game::Weapons::Mode::Survival);
    auto made = std::make_unique<SendingOnline>();
    SendingOnline& online = *made;
    online.start = &p.start;
    p.start.online = std::move(made);
    p.pads.pads.virtualOnly = true;
    p.parts.loop.padsStart(*game);
    game::VPad pad;
    ASSERT_TRUE(pad.attach(game::VPad::kXbox)) << SDL_GetError();
    for (int i = 0; i < 3; ++i) ranFrames(1);
    ASSERT_EQ(p.pads.pads.padOf(0), pad.id) << "player 1's pad";
    // The weapon codes of the records sent since `from`, in order.
    const auto codesFrom = [&online](std::size_t from) {
      std::vector<int> codes;
      for (std::size_t k = from; k < online.sent.size(); ++k)
        if (const int code = online.sent[k].seat[0].buttons >> netbits::kWeaponShift; code != 0)
          codes.push_back(code);
      return codes;
    };
    const struct {
      const char* what;
      std::function<void()> act;
      int code;
    } kCases[] = {
        {"the wheel down", [&] { passWith(test::wheelEvent(-1)); }, netbits::kNextWeapon},
        {"the number key 5", [&] { press(SDL_SCANCODE_5, SDLK_5); }, 5 + 2},
        {"the left shoulder",
         [&] {
           pad.button(SDL_GAMEPAD_BUTTON_LEFT_SHOULDER, true);
           ranFrames(1);
           pad.button(SDL_GAMEPAD_BUTTON_LEFT_SHOULDER, false);
         },
         netbits::kPreviousWeapon},
    };
    for (const auto& c : kCases) {
      const std::size_t from = online.sent.size();
      c.act();
      ranFrames(3);
      ASSERT_GT(online.sent.size(), from + 1) << c.what << ": the online game stepped";
      EXPECT_EQ(codesFrom(from), std::vector<int>{c.code}) << c.what;
    }
  });
}

TEST_F(ProgramGameScreen, CtrlWithAPlayersNumberTogglesTheCheatWhileTheFrontEndShowsIt) {
  test::inFreshProcess([&] {
    boot();
    buildMenus();
    const SDL_Event ctrl1 = keyEvent(SDL_SCANCODE_1, SDLK_1, true, SDL_KMOD_LCTRL);
    send({ctrl1});
    EXPECT_EQ(rt().infiniteSeats, 0u) << "the cheat flag is clear";

    p.frontend.frontend->cheatShown = true;
    rt().seatMostRounds[0] = rt().seatMostLives[0] = 5;
    send({ctrl1});
    EXPECT_EQ(rt().infiniteSeats, 1u);
    EXPECT_EQ(rt().seatMostRounds[0], 0);
    EXPECT_EQ(rt().seatMostLives[0], 0);
    EXPECT_TRUE(log.has("cheat: player 1 infinite rounds / lives on"));
    send({ctrl1});
    EXPECT_EQ(rt().infiniteSeats, 0u);
    EXPECT_TRUE(log.has("cheat: player 1 infinite rounds / lives off"));

    goOnline();
    send({ctrl1});
    EXPECT_EQ(rt().infiniteSeats, 0u) << "online: nothing";
  });
}

TEST_F(ProgramGameScreen, TheScenesPagesAttractAndTheViewersEscGoBackToTheCutScenesPage) {
  test::inFreshProcess([&] {
    boot();
    buildMenus();
    game::Frontend& f = *p.frontend.frontend;
    // The page's Exit, as Escape takes it: the Extras list that holds the
    // Gallery and its Cut-scenes, not the top list of the menus' new start.
    const auto exitsToExtras = [&f] {
      f.escapeKey();
      EXPECT_EQ(f.pageId, game::Frontend::kMainMenu);
      EXPECT_EQ(f.mainGroup, game::Frontend::kExtrasGroup);
    };
    f.mainGroup = game::Frontend::kExtrasGroup;
    game->attractDemo = true;
    game->attractOrigin = 2;
    send({keyEvent(SDL_SCANCODE_A, SDLK_A)});
    EXPECT_FALSE(game->attractDemo);
    EXPECT_EQ(session->screenState, kMenuScreen);
    EXPECT_EQ(f.pageId, game::Frontend::kScenes);
    exitsToExtras();

    session->screenState = kGameScreen;
    p.scenes.view.state = game::SceneView::kPlaying;
    send({keyEvent(SDL_SCANCODE_ESCAPE, SDLK_ESCAPE)});
    EXPECT_FALSE(game->screen.pauseStep(*game));
    EXPECT_EQ(p.scenes.view.state, game::SceneView::kIdle);
    EXPECT_EQ(session->screenState, kMenuScreen);
    EXPECT_EQ(f.pageId, game::Frontend::kScenes) << "not the main menu";
    exitsToExtras();
  });
}

TEST_F(ProgramGameScreen, APictureTakenInPhotoModeIsNotedForOneAndAHalfSeconds) {
  test::inFreshProcess([&] {
    boot();
    const auto photoLines = [&] { return p.parts.loop.game.photoLines(*game); };
    const auto noted = [&] {
      const std::vector<std::string> lines = photoLines();
      return std::find(lines.begin(), lines.end(), "Screenshot saved") != lines.end();
    };
    p.run.shotDir = (root.path() / "shots").string();
    send({keyEvent(SDL_SCANCODE_F12, SDLK_F12)});
    ASSERT_TRUE(game->shot.due);
    game->writeScreenshot();
    EXPECT_EQ(log.count("screenshot: "), 1);
    EXPECT_FALSE(noted()) << "no note outside photo mode";

    send({keyEvent(SDL_SCANCODE_F8, SDLK_F8)});
    ASSERT_TRUE(p.photoMode.on());
    game->shot.name = "not/plain";
    send({keyEvent(SDL_SCANCODE_F12, SDLK_F12)});
    ASSERT_TRUE(game->shot.due);
    game->writeScreenshot();
    EXPECT_TRUE(log.has("screenshot: not/plain: a screenshot takes a plain file name"));
    EXPECT_FALSE(noted()) << "a failed write notes nothing";

    send({keyEvent(SDL_SCANCODE_F12, SDLK_F12)});
    game->writeScreenshot();
    EXPECT_EQ(log.count("screenshot: " + p.run.shotDir), 2);
    const std::uint64_t at = clock.t;
    EXPECT_TRUE(noted());
    clock.t = at + 1'499'000'000;
    EXPECT_TRUE(noted()) << "still at 1499 ms";
    clock.t = at + 1'500'000'000;
    EXPECT_FALSE(noted()) << "gone at 1500 ms";
  });
}

TEST_F(ProgramGameScreen, APhotoHoldsNoneOfPhotoModesTextWhichShowsOnScreenWithItsNote) {
  test::inFreshProcess([&] {
    boot();
    p.run.shotDir = (root.path() / "shots").string();
    const auto pass = [&] {
      clock.t += 20'000'000;
      game->pass();
    };
    // The newest picture of the shots folder, read by libpng.
    const auto newest = [&] {
      std::filesystem::path last;
      for (const auto& e : std::filesystem::directory_iterator(p.run.shotDir))
        if (last.empty() || e.path().filename() > last.filename()) last = e.path();
      int w = 0, h = 0;
      std::vector<std::uint8_t> rgb;
      EXPECT_TRUE(test::readLibpngRgb(last.string(), w, h, rgb)) << last;
      return rgb;
    };
    const auto screen = [&] {
      gl::BindFramebuffer(GL_FRAMEBUFFER, 0);
      return Renderer::readBack(kWidth, kHeight);
    };
    pass();
    SDL_Event f8 = keyEvent(SDL_SCANCODE_F8, SDLK_F8);
    ASSERT_TRUE(SDL_PushEvent(&f8));
    pass();
    ASSERT_TRUE(p.photoMode.on());
    const std::vector<std::uint8_t> helpShown = screen();
    SDL_Event f12 = keyEvent(SDL_SCANCODE_F12, SDLK_F12);
    ASSERT_TRUE(SDL_PushEvent(&f12));
    pass();
    ASSERT_EQ(log.count("screenshot: " + p.run.shotDir), 1);
    const std::vector<std::uint8_t> withHelp = newest();
    EXPECT_NE(screen(), withHelp) << "the screen shows the help";
    pass();
    EXPECT_NE(screen(), helpShown) << "\"Screenshot saved\" is drawn from the next pass";

    // The clean view: no help, and once the note is gone nothing over the
    // picture.
    SDL_Event h = keyEvent(SDL_SCANCODE_H, SDLK_H);
    ASSERT_TRUE(SDL_PushEvent(&h));
    pass();
    clock.t += 2'000'000'000;
    pass();
    const std::vector<std::uint8_t> clean = screen();
    ASSERT_TRUE(SDL_PushEvent(&f12));
    pass();
    ASSERT_EQ(log.count("screenshot: " + p.run.shotDir), 2);
    EXPECT_EQ(newest(), withHelp) << "both photos are the clean picture";
    EXPECT_EQ(withHelp.size(), clean.size());
    EXPECT_TRUE(std::equal(clean.begin(), clean.end(), withHelp.begin())) << "the clean view's pixels";
  });
}

// A headset that leaves the pacing to the window and shows no menus' panel.
struct WindowPacedHeadset : VrScene {
  bool pacesFrames() const override { return false; }
  bool arcadeSort() const override { return false; }
  bool menuPanel() const override { return false; }
};

// A headset whose frame is its HUD panel alone: the frame's HUD drawn over
// black into the window, at the window's size.
struct PanelHeadset final : WindowPacedHeadset {
  void gameFrame(const VrGameFrame& g) override {
    gl::BindFramebuffer(GL_FRAMEBUFFER, 0);
    gl::Viewport(0, 0, g.width, g.height);
    gl::ClearColor(0, 0, 0, 1);
    gl::Clear(GL_COLOR_BUFFER_BIT);
    if (g.hudHook) g.hudHook(g.width, g.height, VrSights{});
  }
};

// A game booted with that headset.
struct HeadsetGameScreen : ProgramGameScreen {
  void bootWithHeadset() {
    boot();
    session->vr = std::make_unique<PanelHeadset>();
  }
  // A pass ms after the last with the events, and the window's picture it
  // left.
  std::vector<std::uint8_t> panelAfter(std::uint64_t ms, std::vector<SDL_Event> events) {
    SDL_FlushEvents(SDL_EVENT_FIRST, SDL_EVENT_LAST);
    for (SDL_Event& e : events) EXPECT_TRUE(SDL_PushEvent(&e)) << SDL_GetError();
    clock.t += ms * 1'000'000;
    game->pass();
    gl::BindFramebuffer(GL_FRAMEBUFFER, 0);
    return Renderer::readBack(kWidth, kHeight);
  }
};

// F8 in a headset session: photo mode is not for VR, and the note that says
// so shows on the headset's HUD panel, as over the flat picture, for its two
// seconds.
TEST_F(HeadsetGameScreen, F8WithAHeadsetShowsItsNoteOnTheHudPanel) {
  test::inFreshProcess([&] {
    bootWithHeadset();
    const std::vector<std::uint8_t> plain = panelAfter(20, {});
    const SDL_Event f8 = keyEvent(SDL_SCANCODE_F8, SDLK_F8);
    const SDL_Event f8Up = keyEvent(SDL_SCANCODE_F8, SDLK_F8, false);
    const std::vector<std::uint8_t> noted = panelAfter(20, {f8, f8Up});
    EXPECT_FALSE(p.photoMode.on());
    EXPECT_TRUE(log.has("photo mode: not here (Not available in VR)"));
    EXPECT_NE(noted, plain) << "the note over the panel's HUD";
    EXPECT_EQ(panelAfter(1960, {}), noted) << "still at 1960 ms";
    EXPECT_EQ(panelAfter(40, {}), plain) << "gone after two seconds";
    session->vr.reset();
  });
}

// With a headset the window's picture still gets the texts over the game
// and the gun aids: the light guns' white border, and F7's trailer tag for
// its second.
TEST_F(HeadsetGameScreen, TheWindowsPictureGetsTheOverlayTextsAndTheGunAidsOverIt) {
  test::inFreshProcess([&] {
    bootWithHeadset();
    const auto white = [](const std::vector<std::uint8_t>& picture, int x, int y) {
      const std::size_t i = (static_cast<std::size_t>(y) * kWidth + static_cast<std::size_t>(x)) * 3;
      return picture[i] == 255 && picture[i + 1] == 255 && picture[i + 2] == 255;
    };
    game->s.settings.gunborder = 3;
    const std::vector<std::uint8_t> bordered = panelAfter(20, {});
    EXPECT_TRUE(white(bordered, 0, 0) && white(bordered, kWidth - 1, kHeight / 2)) << "the white border";
    EXPECT_FALSE(white(bordered, kWidth / 2, kHeight / 2)) << "the picture inside it";
    game->s.settings.gunborder = 0;
    EXPECT_FALSE(white(panelAfter(20, {}), 0, 0));

    const SDL_Event f7 = keyEvent(SDL_SCANCODE_F7, SDLK_F7);
    const SDL_Event f7Up = keyEvent(SDL_SCANCODE_F7, SDLK_F7, false);
    const std::vector<std::uint8_t> tagged = panelAfter(20, {f7, f7Up});
    ASSERT_TRUE(game->trailer);
    const std::vector<std::uint8_t> untagged = panelAfter(1100, {});
    ASSERT_TRUE(game->trailer) << "still in trailer mode";
    ASSERT_NE(tagged, untagged) << "the tag over the window's picture";
    // The tag sits at the bottom: the upper half keeps the picture.
    const std::size_t above = static_cast<std::size_t>(kWidth) * 3 * (kHeight / 2);
    EXPECT_TRUE(std::equal(tagged.begin(), tagged.begin() + static_cast<std::ptrdiff_t>(above), untagged.begin()));
    session->vr.reset();
  });
}

// A headset whose frame is the flat picture as the headset draws it: the
// world, here none, under the view's own options, clearing the colour too.
struct FlatPictureHeadset final : WindowPacedHeadset {
  void gameFrame(const VrGameFrame& g) override {
    gl::BindFramebuffer(GL_FRAMEBUFFER, 0);
    RenderOptions options = g.view->options;
    options.clearColorBuffer = 1;
    g.view->renderer.draw({}, Camera{}, g.width, g.height, options);
  }
};

// With a headset the view's background is the game's, as in the flat
// picture: dark blue, black in game over, whatever the pass before had.
TEST_F(ProgramGameScreen, WithAHeadsetTheViewClearsToTheGamesBackground) {
  test::inFreshProcess([&] {
    boot();
    session->vr = std::make_unique<FlatPictureHeadset>();
    using Pixel = std::array<std::uint8_t, 3>;
    const struct {
      std::uint16_t mode;
      Pixel background;
    } kCases[] = {{4, {5, 5, 10}}, {5, {0, 0, 0}}, {4, {5, 5, 10}}};
    for (const auto& c : kCases) {
      rt().mem.set16(port::A::kMode, c.mode);
      game->drawGame();
      gl::BindFramebuffer(GL_FRAMEBUFFER, 0);
      const std::vector<std::uint8_t> picture = Renderer::readBack(kWidth, kHeight);
      const std::size_t i = (static_cast<std::size_t>(kHeight / 2) * kWidth + kWidth / 2) * 3;
      EXPECT_EQ((Pixel{picture[i], picture[i + 1], picture[i + 2]}), c.background) << "mode " << c.mode;
    }
    session->vr.reset();
  });
}

// A VR back end named whose headset is not running: the pause offers the
// settings, and the menus' panel takes Hands in Menus from the pause on.
TEST_F(ProgramGameScreen, HandsInMenusChangedOverThePauseReachTheMenusPanelAtOnce) {
  test::inFreshProcess([&] {
    boot({"--vr", "preview"});
    menusOverGame();
    ASSERT_NE(gVrMenuHandsCfg, 0) << "the hands shown by default";
    ASSERT_NO_FATAL_FAILURE(openPauseSettings(3, "Gameplay"));
    const auto& rows = p.frontend.frontend->rows;
    const auto hands = std::find_if(rows.begin(), rows.end(),
                                    [](const game::Frontend::Extra& r) { return r.label == "Hands in Menus (VR)"; });
    ASSERT_NE(hands, rows.end());
    EXPECT_EQ(hands->help.find("from the next game"), std::string::npos) << "a row that acts at once";
    ASSERT_NO_FATAL_FAILURE(clickRow("Hands in Menus (VR)"));
    EXPECT_EQ(session->setupSettings.vrmenuhands, 0);
    ASSERT_NO_FATAL_FAILURE(closePauseSettings());
    EXPECT_EQ(p.start.settings.vrmenuhands, 0);
    EXPECT_EQ(gVrMenuHandsCfg, 0) << "the panel draws no hands from now on";
  });
}

// With Smooth Motion off a pass without a tick is drawn only when something
// else shows: the calibration's picture is.
TEST_F(ProgramGameScreen, NoTickRunsWhileALightGunIsCalibratedAndTheScheduleRestartsAfter) {
  test::inFreshProcess([&] {
    boot({"--p1-input", "gun", "--smooth", "off"});
    game->lightGuns.configure(p.start.settings);
    ASSERT_GT(ranFrames(5), 0u) << "the game ticks";
    SDL_Event f9 = keyEvent(SDL_SCANCODE_F9, SDLK_F9);
    ASSERT_TRUE(SDL_PushEvent(&f9));
    EXPECT_EQ(ranFrames(1), 0u);
    ASSERT_EQ(game->lightGuns.calibrating, 0) << "player 1's calibration";
    const std::uint64_t drawn = game->renders;
    EXPECT_EQ(ranFrames(50), 0u) << "a second of calibration, no tick";
    EXPECT_EQ(game->renders - drawn, 50u) << "every pass draws the calibration";
    SDL_Event esc = keyEvent(SDL_SCANCODE_ESCAPE, SDLK_ESCAPE);
    ASSERT_TRUE(SDL_PushEvent(&esc));
    EXPECT_LE(ranFrames(1), 2u) << "no burst of the second that passed";
    EXPECT_LT(game->lightGuns.calibrating, 0);
    EXPECT_GT(ranFrames(5), 0u) << "the game goes on";
  });
}

// A Wii Remote's calibration over the game, as the Wii Remote page's
// Calibrate Aim starts it: the remote's A at each of the four targets ends
// it, through the remotes' own transport.
TEST_F(ProgramGameScreen, NoTickRunsWhileAWiiRemoteIsCalibratedAndTheScheduleRestartsAfter) {
  test::inFreshProcess([&] {
    const test::ScopedEnvValue prefs("VESK_PREF_DIR", root.file("prefs").c_str());  // where wiimotes.ini goes
    boot();
    game::wii::Remote& remote = startRemote();
    ASSERT_GT(ranFrames(5), 0u) << "the game ticks";
    ASSERT_TRUE(p.pads.wiimotes.StartCalibration(0)) << "player 1's remote";
    EXPECT_EQ(ranFrames(50), 0u) << "a second of calibration, no tick";
    // The remote aimed at each target with A pressed; the fourth ends the
    // calibration before that pass's ticks.
    std::vector<std::uint64_t> frames;
    for (const game::wii::AimPoint& target : game::wii::kCalibrationTargets) {
      remote.x = target.x;
      remote.y = target.y;
      remote.buttons = remote.pressed = game::wii::kA;
      frames.push_back(ranFrames(1));
      remote.buttons = 0;
    }
    EXPECT_EQ(p.pads.wiimotes.calibrationSlot(), -1) << "the four points ended it";
    EXPECT_EQ(log.count("wiimotes: calibration saved"), 1);
    EXPECT_EQ(std::vector<std::uint64_t>(frames.begin(), frames.begin() + 3), (std::vector<std::uint64_t>{0, 0, 0}));
    EXPECT_LE(frames.back(), 2u) << "no burst of the second that passed";
    EXPECT_GT(ranFrames(5), 0u) << "the game goes on";
  });
}

// The remotes drive no gun in the attract or the cut-scene viewer, and what
// they do there is gone when those end: remote 1, pointing at the screen,
// presses A (a click in the menus) during the attract, and the menus that a
// key then shows see no click; its trigger, held in the game as the viewer
// starts, is let go while the viewer plays.
TEST_F(ProgramGameScreen, AWiiRemotesPressInTheAttractReachesNoMenuAndTheViewerLetsItsTriggerGo) {
  test::inFreshProcess([&] {
    const test::ScopedEnvValue prefs("VESK_PREF_DIR", root.file("prefs").c_str());  // where wiimotes.ini goes
    boot();
    buildMenus();
    game::wii::Remote& remote = startRemote();
    remote.x = remote.y = 0.5;

    game->attractDemo = true;
    remote.buttons = remote.pressed = game::wii::kA;
    ranFrames(2);
    remote.buttons = 0;
    ranFrames(2);
    SDL_Event space = keyEvent(SDL_SCANCODE_SPACE, SDLK_SPACE);
    ASSERT_TRUE(SDL_PushEvent(&space)) << SDL_GetError();
    game->pass();
    ASSERT_EQ(session->screenState, kMenuScreen) << "the key left the attract";
    game->pass();
    EXPECT_FALSE(p.menus.events.in.click) << "the attract's press";
    ASSERT_FALSE(game->attractDemo);

    // Back in a game: the trigger held, then the viewer.
    session->screenState = kGameScreen;
    remote.buttons = game::wii::kB;
    ranFrames(1);
    ASSERT_TRUE(game->guns[0].held) << "the game's held trigger";
    p.scenes.view.state = game::SceneView::kOver;
    remote.buttons = 0;
    ranFrames(1);
    EXPECT_FALSE(game->guns[0].held) << "let go in the viewer";
    p.scenes.view.state = game::SceneView::kIdle;
  });
}

// An audio object that keeps the commands it is given, each with whether a
// sound still played when it came.
struct SoundingAudio : game::Audio {
  std::vector<std::pair<std::uint32_t, bool>> cues;
  SoundingAudio() {
    bank.assign(4000, 128);
    game::Audio::SampleInfo one{};
    one.kind = 1;
    one.volume = 200;
    one.length = 4000;
    one.present = 1;
    samples.push_back(one);
  }
  void cue(std::uint32_t code) override {
    const auto voices = voicesNow();
    cues.emplace_back(code, std::any_of(voices.begin(), voices.end(), [](const Voice& v) { return v.data; }));
  }
};

TEST_F(ProgramGameScreen, TheViewersFirstWatchStartsCleanAndTheScenesEndIsLoggedOnce) {
  test::inFreshProcess([&] {
    boot();
    SoundingAudio audio;
    rt().audio = &audio;
    ASSERT_TRUE(audio.play(0, nullptr, 0)) << "a sound of the seek rings";
    game::SceneView& view = p.scenes.view;
    view.row = 0;  // chapter 1's opening run
    rt().frameNumber = 1234;
    view.begin(rt());
    view.ring.front().music = 0xA01003;
    rt().sceneCount += 1;  // the scene starts in the seek's first frame
    rt().playerScenes[1] = 0;
    p.parts.loop.game.sceneViewerFrame(*game);
    ASSERT_EQ(view.state, game::SceneView::kPlaying);
    EXPECT_EQ(audio.cues, (std::vector<std::pair<std::uint32_t, bool>>{{0xBE5000, false}, {0xA01003, false}}))
        << "silenced, then the start of play, then the music";
    EXPECT_TRUE(log.has("cut-scene viewer: watching from frame 1234, music 0xA01003"));

    audio.cues.clear();
    p.parts.loop.game.sceneViewerFrame(*game);
    EXPECT_TRUE(audio.cues.empty()) << "once";
    ASSERT_TRUE(view.replay(rt()));
    p.parts.loop.game.sceneViewerFrame(*game);
    EXPECT_EQ(audio.cues, (std::vector<std::pair<std::uint32_t, bool>>{{0xA01003, false}}))
        << "a replay restarts its own music only";
    EXPECT_EQ(log.count("cut-scene viewer: watching from frame "), 1);

    p.parts.loop.game.sceneViewerTicked(rt());
    EXPECT_EQ(view.state, game::SceneView::kPlaying);
    // The scene was not seen to start within its wait after the kept moment.
    rt().frameNumber = view.watchFrame + 1000;
    p.parts.loop.game.sceneViewerTicked(rt());
    ASSERT_EQ(view.state, game::SceneView::kOver);
    EXPECT_TRUE(log.has("cut-scene viewer: the scene is over (frame " + std::to_string(rt().frameNumber) + ")"));
    p.parts.loop.game.sceneViewerTicked(rt());
    EXPECT_EQ(log.count("cut-scene viewer: the scene is over"), 1);
    rt().audio = nullptr;
  });
}

TEST_F(ProgramGameScreen, WithTheVrPreviewATriggerLeavesTheAttractAndTheRunEndsWithItsFrameGaps) {
  test::inFreshProcess([&] {
    boot();
    VrStart start;
    start.backend = "preview";
    start.dataFolder = (root.path() / "vr").string();
    start.test = true;
    session->vr = p.parts.session.vr(start);
    ASSERT_NE(session->vr, nullptr);
    std::string error;
    ASSERT_TRUE(session->vr->init(error)) << error;
    vr::Scene& scene = *p.vr.current;

    game->attractDemo = true;
    ASSERT_TRUE(game->tick());
    EXPECT_EQ(log.count("vr: the attract"), 0) << "no button";
    scene.aimInput.select = true;  // a trigger
    ASSERT_TRUE(game->tick());
    EXPECT_TRUE(log.has("vr: the attract: a controller button, the main menu"));
    SDL_Event e{};
    ASSERT_TRUE(SDL_PollEvent(&e));
    EXPECT_EQ(e.type, SDL_EVENT_KEY_DOWN);
    EXPECT_EQ(e.key.key, SDLK_RETURN);
    game->attractDemo = false;

    scene.phase = "game";
    for (const std::uint64_t ms : {1000, 1073, 1133, 1160}) scene.noteFrameAt(ms * 1'000'000);
    clearStreams();
    p.start.out = out;
    game->shutDown();
    EXPECT_NE(text(out).find("vr frame gaps: 2 over 50 ms (the worst 73 ms in game)\n"), std::string::npos)
        << text(out);
    EXPECT_TRUE(log.has("vr: frame gaps over 50 ms: 2 (the worst 73 ms in game)"));
    session->vr.reset();
  });
}

TEST_F(ProgramGameScreen, FrameRateVsyncAndVrrChosenInThePauseSettingsPaceTheGameOnceTheyClose) {
  test::inFreshProcess([&] {
    boot();
    menusOverGame();
    const Pacing& pacing = game->w.pacing;
    const auto windowInterval = [] {
      int interval = -1;
      EXPECT_TRUE(SDL_GL_GetSwapInterval(&interval)) << SDL_GetError();
      return interval;
    };

    ASSERT_NO_FATAL_FAILURE(openPauseSettings(0, "Video"));
    // The display's rate, then 24, then 30 frames a second; V-Sync off.
    ASSERT_NO_FATAL_FAILURE(clickRow("Frame Rate"));
    ASSERT_NO_FATAL_FAILURE(clickRow("Frame Rate"));
    ASSERT_NO_FATAL_FAILURE(clickRow("Vsync"));
    EXPECT_EQ(p.start.settings.framerate, 30);
    EXPECT_EQ(p.start.settings.vsync, 0);
    ASSERT_NO_FATAL_FAILURE(closePauseSettings());
    EXPECT_EQ(pacing.renderRate, 30);
    EXPECT_EQ(pacing.framePeriod, 33'333'333u);
    EXPECT_EQ(pacing.limiterPeriod, 33'333'333u) << "the limiter alone, without V-Sync's allowance";
    EXPECT_EQ(pacing.swapInterval, 0);
    EXPECT_EQ(windowInterval(), 0);

    // V-Sync on again and variable refresh: the frames follow the game's
    // ticks and the swap waits for nothing, where the menus' swap waited for
    // each refresh.
    ASSERT_NO_FATAL_FAILURE(openPauseSettings(0, "Video"));
    ASSERT_NO_FATAL_FAILURE(clickRow("Vsync"));
    ASSERT_NO_FATAL_FAILURE(clickRow("VRR (G-Sync / FreeSync)"));
    EXPECT_EQ(p.start.settings.vrr, 1);
    EXPECT_EQ(pacing.swapInterval, 1) << "the menus' own";
    EXPECT_EQ(windowInterval(), 1);
    EXPECT_TRUE(util::borderlessExact()) << "the exact borderless size, within a menu frame";
    ASSERT_NO_FATAL_FAILURE(closePauseSettings());
    EXPECT_TRUE(pacing.paceByTick);
    EXPECT_EQ(pacing.framePeriod, 17'384'000u) << "the arcade's tick";
    EXPECT_EQ(pacing.swapInterval, 0);
    EXPECT_EQ(windowInterval(), 0) << "the game's own interval is back on the window";
    EXPECT_EQ(log.count("in-game settings: closed (back to the pause)"), 2);
  });
}

}  // namespace
}  // namespace vesk
