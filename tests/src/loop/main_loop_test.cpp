// The main loop's passes on a virtual clock: the screen states' routing, the
// key script, the pads' start, focus and quitting, the game's ticks and
// drawing, the screenshot writer and the run's end.
#include "src/loop/main_loop.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "game/audio/audio.h"
#include "game/bot/bot.h"
#include "game/view/frame_snapshot.h"
#include "port/layout.h"
#include "render/gamma.h"
#include "render/gl.h"
#include "render/png.h"
#include "game/session/autofire.h"
#include "game/session/gun_area.h"
#include "src/game_screen/cpu_player_wiring.h"
#include "src/start/boot_choices.h"
#include "src/vr/vr_frames.h"
#include "tests/src/game_screen_fixture.h"
#include "tests/src/loop_fixture.h"
#include "tests/support/bot_board.h"
#include "tests/support/fresh_process.h"
#include "tests/support/light_gun_weapons.h"
#include "tests/support/log_capture.h"
#include "tests/support/scoped_env.h"
#include "tests/support/temp_dir.h"

namespace {

using vesk::kGameScreen;
using vesk::kMenuScreen;
using vesk::test::LoopFixture;

constexpr std::uint64_t kRefresh = 16'666'667;

struct MainLoopTest : LoopFixture {
  ~MainLoopTest() override { unsetenv("VESK_KEYS"); }
};

// A scripted key goes down at its pass and up at the next, whatever the
// passes' length, so that the menus see it held for one pass; a key pressed
// again at the pass it goes up is pressed anew. Quit ends its pass.
TEST_F(MainLoopTest, AScriptedKeyIsHeldForOnePassAndQuitEndsThatPass) {
  using Events = std::vector<std::string>;  // "pass+Key" a press, "pass-Key" a release
  const struct {
    const char* script;
    Events events;
  } cases[] = {
      {"2:Return;5:quit", {"2+Return", "3-Return"}},
      {"2:Down;3:Down;5:quit", {"2+Down", "3-Down", "3+Down", "4-Down"}},
      {"1:Down Right;2:Return;5:quit", {"1+Down", "1+Right", "2-Down", "2-Right", "2+Return", "3-Return"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.script);
    setenv("VESK_KEYS", c.script, 1);
    Events seen;
    hooks.menuPass = [&](vesk::MainLoop& l) {
      for (SDL_Event e; SDL_PollEvent(&e);) {
        l.commonEvent(e);
        if (e.type == SDL_EVENT_KEY_DOWN || e.type == SDL_EVENT_KEY_UP)
          seen.push_back(std::to_string(l.passes) + (e.key.down ? "+" : "-") + SDL_GetKeyName(e.key.key));
      }
      clock.t += 500'000'000;  // a pass of half a second
    };
    start({"--no-launcher"}, kMenuScreen);
    EXPECT_EQ(loop->run(), 0);
    EXPECT_EQ(seen, c.events);
    EXPECT_EQ(loop->passes, 6u) << "pass 5 finishes, then the loop ends";
    EXPECT_EQ(text(out), "") << "a menus-only run prints no timing report";
  }
}

TEST_F(MainLoopTest, ThePadsStartAfterTheFirstPassUnlessAScriptedTestRuns) {
  const struct {
    const char* variable;  // a scripted test's, or none
    std::vector<std::string> args;
    long startedAt;  // the pass counter when they started; -1 before the first pass
  } kCases[] = {{nullptr, {}, 1},
                {"VESK_GALLERY_SHOT", {}, -1},
                {"VESK_CURSOR_TEST", {}, -1},
                {nullptr, {"--input-test", "/dev/null"}, -1}};
  for (const auto& c : kCases) {
    if (c.variable) setenv(c.variable, "1", 1);
    long startedAt = -2;
    hooks.menuPass = [](vesk::MainLoop&) {};
    start(c.args, kMenuScreen);
    bool beforeFirst = true;
    hooks.padsStart = [&](vesk::MainLoop&) { startedAt = beforeFirst ? -1 : static_cast<long>(loop->passes); };
    ASSERT_EQ(loop->prepare(), -1);
    beforeFirst = false;
    for (int i = 0; i < 3; ++i) loop->pass();
    EXPECT_EQ(startedAt, c.startedAt) << (c.variable ? c.variable : c.args.empty() ? "none" : "input test");
    if (c.variable) unsetenv(c.variable);
  }
}

SDL_Event windowEvent(Uint32 type) {
  SDL_Event e{};
  e.type = type;
  return e;
}

TEST_F(MainLoopTest, FocusLossPausesOnlyWhenAPlayerWatches) {
  for (const bool automated : {false, true}) {
    start({"--no-launcher"}, kMenuScreen);
    w->automated = automated;
    loop->commonEvent(windowEvent(SDL_EVENT_WINDOW_FOCUS_LOST));
    EXPECT_EQ(loop->frontendAudioPaused, !automated) << "menus, automated " << automated;
    loop->commonEvent(windowEvent(SDL_EVENT_WINDOW_FOCUS_GAINED));
    EXPECT_FALSE(loop->frontendAudioPaused);

    w->screenState = kGameScreen;
    loop->game.runtime = &board.rt;
    board.mem.set16(vesk::port::A::kMode, 4);  // in play
    loop->aimKeys[0][2] = true;
    SDL_Event lost = windowEvent(SDL_EVENT_WINDOW_FOCUS_LOST);
    loop->screen.route(*loop, lost);
    EXPECT_EQ(loop->pause.open, !automated) << "game, automated " << automated;
    EXPECT_FALSE(loop->aimKeys[0][2]) << "held aim keys are let go";
    SDL_Event gained = windowEvent(SDL_EVENT_WINDOW_FOCUS_GAINED);
    loop->screen.route(*loop, gained);
    EXPECT_EQ(loop->pause.open, !automated) << "regaining focus does not unpause";
  }
}

TEST_F(MainLoopTest, ARemoteButtonHeldIntoTheGameDeliversItsReleaseThere) {
  vesk::RemoteMenuState remotes;
  remotes.remotes[0] = {true, true, 0x0008, 0x0008, 0};  // A held
  hooks.remotes = [&](vesk::MainLoop&) { return remotes; };
  std::vector<std::pair<int, bool>> returns;  // screen state, down
  const auto route = [&](vesk::MainLoop& l, const SDL_Event& e) {
    if ((e.type == SDL_EVENT_KEY_DOWN || e.type == SDL_EVENT_KEY_UP) && e.key.key == SDLK_RETURN)
      returns.emplace_back(l.w.screenState, e.key.down);
  };
  hooks.menuPass = [&](vesk::MainLoop& l) {
    for (SDL_Event e; SDL_PollEvent(&e);) route(l, e);
  };
  hooks.game.padEvent = [&](const SDL_Event& e) {
    route(*loop, e);
    return false;
  };
  start({"--no-launcher"}, kMenuScreen);
  loop->pass();
  w->screenState = kGameScreen;
  loop->game.runtime = &board.rt;
  loop->pass();
  remotes.remotes[0].held = remotes.remotes[0].pressed = 0;
  loop->pass();
  EXPECT_EQ(returns, (std::vector<std::pair<int, bool>>{{kMenuScreen, true}, {kGameScreen, false}}));
}

// An online game that records what the loop and the shutdown ask of it.
struct RecordingOnline : vesk::OnlineGame {
  std::vector<std::string>& calls;
  explicit RecordingOnline(std::vector<std::string>& calls) : calls(calls) {}
  bool connect(const vesk::net::NetArgs&, vesk::net::Settings&, std::string&, int) override {
    return true;
  }
  Session session() const override { return {}; }
  bool ready(vesk::game::Runtime&, std::string&, int) override { return true; }
  std::string finish(vesk::game::Runtime&, int timeoutMs) override {
    calls.push_back("finish " + std::to_string(timeoutMs));
    return "NET: result=match";
  }
  void leave(int timeoutMs) override { calls.push_back("leave " + std::to_string(timeoutMs)); }
};

TEST_F(MainLoopTest, AQuitInAnOnlineGameLeavesTheFinishingToTheShutdown) {
  const struct {
    std::vector<std::string> args;
    std::uint64_t frame;
    const char* call;
    const char* printed;
  } kCases[] = {{{"--no-launcher"}, 50, "leave 300", ""},
                {{"--no-launcher", "--stop-at", "100"}, 50, "leave 300", ""},
                {{"--no-launcher", "--stop-at", "100"}, 100, "finish 1500", "NET: result=match\n"}};
  for (const auto& c : kCases) {
    std::vector<std::string> calls;
    start(c.args);
    clearStreams();
    s->online = std::make_unique<RecordingOnline>(calls);
    board.rt.frameNumber = c.frame;
    SDL_Event quit{};
    quit.type = SDL_EVENT_QUIT;
    SDL_PushEvent(&quit);
    loop->pass();
    EXPECT_FALSE(loop->running);
    EXPECT_TRUE(calls.empty()) << "nothing online happens at the quit";
    loop->shutDown();
    EXPECT_EQ(calls, std::vector<std::string>{c.call}) << c.frame;
    const std::string printed = text(out);
    EXPECT_EQ(printed.substr(printed.find("NET:") == std::string::npos ? printed.size() : printed.find("NET:")),
              c.printed);
  }
}

TEST_F(MainLoopTest, AGameTheCommandLineAskedForThatCannotStartEndsWith1AndNoReport) {
  int tries = 0;
  hooks.startGameFromMenu = [&](vesk::MainLoop&) { return ++tries, false; };
  start({"--no-launcher"});
  EXPECT_EQ(loop->run(), 1);
  EXPECT_EQ(tries, 1);
  EXPECT_EQ(loop->passes, 0u);
  EXPECT_EQ(text(out), "");
}

TEST_F(MainLoopTest, StatesWithoutAPassSayWhatIsMissing) {
  vesk::test::LogCapture log;
  start({}, vesk::kSetupScreen);
  loop->pass();
  EXPECT_FALSE(loop->running);
  EXPECT_EQ(loop->exitCode, 1);
  EXPECT_TRUE(log.has("no game data: the arcade ROMs (--arcade PATH) and the PC files (--pc PATH) not "
                      "chosen, and no setup window asks for them"));
  log.clear();
  start({}, kMenuScreen);
  loop->pass();
  EXPECT_TRUE(log.has("the menus: no pass is bound"));
}

// Game passes at a steady 60 Hz display whose swap waits for the refresh.
struct GamePasses : MainLoopTest {
  void sixtyHertz(bool smooth) {
    start({"--no-launcher"});
    s->settings.smooth = smooth;
    w->pacing.vsyncPeriod = kRefresh;
    clock.refresh = kRefresh;
  }
};

TEST_F(GamePasses, ASixtyHertzDisplayRunsTheArcadeRateAndPassesWithoutATickSleep) {
  for (const bool smooth : {true, false}) {
    sixtyHertz(smooth);
    passes(60);
    const std::uint64_t from = clock.t, renders = loop->renders, notOne = loop->notOneTick;
    std::uint64_t frames = 0;
    int idle = 0, drawnWithoutAFrame = 0;
    for (int i = 0; i < 2400; ++i) {
      const int swaps = clock.swaps;
      const std::uint64_t ran = passes(1);
      frames += ran;
      idle += ran == 0;
      drawnWithoutAFrame += ran == 0 && clock.swaps != swaps;
    }
    const double seconds = static_cast<double>(clock.t - from) / 1e9;
    EXPECT_NEAR(static_cast<double>(frames) / seconds, 57.524, 0.06) << "smooth " << smooth;
    if (smooth) {
      // 60 / (60 - 57.524): one pass in 24 runs no tick, and every pass draws.
      EXPECT_EQ(loop->renders - renders, 2400u);
      EXPECT_NEAR(idle, 2400 / 24.2, 4);
      EXPECT_EQ(loop->notOneTick - notOne, static_cast<std::uint64_t>(idle));
    } else {
      EXPECT_GT(idle, 0);
      EXPECT_EQ(drawnWithoutAFrame, 0) << "a pass without a new frame sleeps instead of drawing";
    }
    EXPECT_EQ(clock.swaps, static_cast<int>(loop->renders));
    clock.swaps = 0;
  }
}

// An online game's pass without a new frame sleeps as an offline one does,
// unless the online game's status text shows: that pass draws it.
TEST_F(GamePasses, AnOnlinePassWithoutANewFrameIsDrawnOnlyWhileTheStatusTextShows) {
  struct StatusOnline final : RecordingOnline {
    using RecordingOnline::RecordingOnline;
    std::string status;
    std::string message() const override { return status; }
  };
  for (const char* status : {"", "waiting for the other computer"}) {
    SCOPED_TRACE(status);
    sixtyHertz(false);
    std::vector<std::string> calls;
    auto net = std::make_unique<StatusOnline>(calls);
    net->status = status;
    s->online = std::move(net);
    passes(60);
    int idle = 0, drawnWithoutAFrame = 0;
    for (int i = 0; i < 600; ++i) {
      const int swaps = clock.swaps;
      const std::uint64_t ran = passes(1);
      idle += ran == 0;
      drawnWithoutAFrame += ran == 0 && clock.swaps != swaps;
    }
    EXPECT_GT(idle, 0);
    EXPECT_EQ(drawnWithoutAFrame, *status ? idle : 0);
    s->online.reset();
  }
}

// CPU seats that record the ticks they were stepped in and aim seat 1.
struct RecordingBot final : vesk::CpuPlayer {
  std::vector<std::uint64_t> frames;
  Skills skills() const override { return {}; }
  void frame(vesk::game::Runtime& rt, std::uint64_t f) override {
    frames.push_back(f);
    rt.gunInput[0] = {1, 1, 30, -20, 0};
  }
};
struct RecordingTeam final : vesk::CpuTeam {
  std::vector<std::uint64_t> frames;
  bool seatInput(vesk::game::Runtime&, int, std::uint64_t, vesk::game::Runtime::GunInput&) override { return false; }
  void frame(vesk::game::Runtime&, std::uint64_t f) override { frames.push_back(f); }
};

// The CPU player counts the ticks of the whole run, also when the game's
// frames start anew; the teammates take the game's frame. With --autofire
// given too the CPU player alone plays: the automatic fire, which clears the
// seats it does not shoot with, leaves the second seat's held trigger alone.
TEST_F(GamePasses, TheCpuPlayersAreSteppedOnceEveryTickOverTheDevicesInput) {
  sixtyHertz(false);
  s->run.autofire = true;
  auto bot = std::make_unique<RecordingBot>();
  auto team = std::make_unique<RecordingTeam>();
  RecordingBot& b = *bot;
  RecordingTeam& t = *team;
  w->bot = std::move(bot);
  s->boot.team = std::move(team);
  loop->guns[1] = {.x = 32, .y = 24, .held = true};
  board.rt.frameNumber = 500;
  const std::uint64_t ran = passes(40);
  ASSERT_GT(ran, 10u);
  board.rt.frameNumber = 7;  // the next game's frames
  const std::uint64_t more = passes(40);
  ASSERT_GT(more, 10u);
  ASSERT_EQ(b.frames.size(), ran + more);
  ASSERT_EQ(t.frames.size(), ran + more);
  for (std::uint64_t i = 0; i < ran + more; ++i) {
    EXPECT_EQ(b.frames[i], i) << "the CPU player at the run's tick " << i;
    EXPECT_EQ(t.frames[i], i < ran ? 500 + i : 7 + i - ran) << "the teammates at the run's tick " << i;
  }
  EXPECT_EQ(board.rt.gunInput[0].x, 30);
  EXPECT_EQ(board.rt.gunInput[0].fire, 1);
  EXPECT_EQ(board.rt.gunInput[1].extra, 1) << "no automatic fire beside the CPU player";
  s->boot.team.reset();
  s->run.autofire = false;
}

// The developer's hand test (VESK_HAND_TEST, read once a process) clicks
// in an --autofire run too: with the first seat's gun empty, its tick
// pushes a reload click.
TEST_F(GamePasses, TheHandTestClicksBesideTheAutomaticFire) {
  sixtyHertz(false);
  s->run.autofire = true;
  vesk::test::inFreshProcess([this] {
    const vesk::test::ScopedEnvValue hand("VESK_HAND_TEST", "6");
    SDL_FlushEvents(SDL_EVENT_FIRST, SDL_EVENT_LAST);
    board.mem.set16(vesk::port::A::kMode, 4);
    board.rt.weaponsOn = 1;
    board.rt.frameNumber = 10;
    board.mem.set8(board.rt.seat_record(0), 5);
    board.mem.set8(board.rt.seat_record(0) + 61, 0);
    ASSERT_TRUE(loop->tick());
    int reloadClicks = 0;
    for (SDL_Event e; SDL_PollEvent(&e);)
      reloadClicks += e.type == SDL_EVENT_MOUSE_BUTTON_DOWN && e.button.button == SDL_BUTTON_RIGHT;
    EXPECT_EQ(reloadClicks, 1);
  });
  s->run.autofire = false;
}

// The audio's sound lines of a tick carry the game frame that the tick runs.
TEST_F(GamePasses, TheSoundLinesOfATickCarryItsGameFrame) {
  sixtyHertz(false);
  vesk::game::Audio audio;  // never started
  board.rt.audio = &audio;
  board.rt.frameNumber = 300;
  std::vector<std::uint64_t> stamps, frames;
  std::string line;
  hooks.game.sceneViewerTicked = [&](vesk::game::Runtime& rt) {
    stamps.push_back(audio.traceFrame);
    frames.push_back(rt.frameNumber - 1);
    if (frames.size() != 3) return;
    audio.traceSound = true;
    testing::internal::CaptureStdout();
    audio.cue(0x000123);
    line = testing::internal::GetCapturedStdout();
    audio.traceSound = false;
  };
  ASSERT_GT(passes(20), 5u);
  EXPECT_EQ(stamps, frames);
  EXPECT_EQ(line, "[sound 302] 0x000123 -> no PC cue\n");
  board.rt.audio = nullptr;
}

// The game reads the kernel's guns and mice only where they serve: for its
// light guns (the attract too), or outside the attract for players 1 and 2
// both on the mouse while SDL's two-mouse play is off. A device node that
// cannot be opened tells whether they were read.
TEST_F(GamePasses, TheKernelsDevicesAreReadForTheLightGunsOrTheTwoMiceOnly) {
  const struct {
    const char* name;
    int p1input, p2input;
    bool lightGun, attract, twoMouse, read;
  } cases[] = {
      {"the keyboard and a pad", 1, 2, false, false, false, false},
      {"both on the mouse", 0, 0, false, false, false, true},
      {"both on the mouse in the attract", 0, 0, false, true, false, false},
      {"both on the mouse, SDL's two mice", 0, 0, false, false, true, false},
      {"a light gun", 1, 2, true, false, false, true},
      {"a light gun in the attract", 1, 2, true, true, false, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    sixtyHertz(false);
    const vesk::test::TempDir devices;
    std::filesystem::create_symlink(devices.file("gone"), devices.file("event0"));
    loop->lightGuns.evdevFolder = devices.path().string();
    s->settings.p1input = c.p1input;
    s->settings.p2input = c.p2input;
    loop->lightGuns.useGun[1] = c.lightGun;
    loop->attractDemo = c.attract;
    loop->twoMouse = c.twoMouse;
    passes(2);
    EXPECT_EQ(!loop->lightGuns.readError().empty(), c.read) << loop->lightGuns.readError();
  }
}

// A seat's shot in a horde game: with a light gun and auto_best_light_gun
// set it takes the best weapon the seat owns; otherwise the weapon in hand
// fires.
TEST_F(GamePasses, ALightGunSeatsShotTakesItsBestWeaponOnlyWhenTheWeaponsAskForIt) {
  const struct {
    bool option, lightGun;
    int weapon;
  } cases[] = {{true, true, vesk::test::LightGunWeapons::kSmg}, {false, true, 0}, {true, false, 0}};
  for (const auto& c : cases) {
    start({"--no-launcher"});
    vesk::test::LightGunWeapons arms(board.rt, vesk::game::Weapons::Mode::Drops, c.option);
    loop->lightGuns.useGun[0] = c.lightGun;
    loop->guns[0] = {.x = kWidth / 2.0f, .y = kHeight / 2.0f, .trigger = true};
    loop->tick();
    // The board runs no tasks: its input task is called as the frame's.
    board.rt.input_task_stand_in(0);
    EXPECT_EQ(arms.current(), c.weapon) << "option " << c.option << ", light gun " << c.lightGun;
  }
}

// The program's CPU teammate of seat 2 learns the window's picture every
// tick: in a 4:3 window it never shoots a target beyond the picture's edge
// (256 units), though its boot's aspect setting would allow 341; a 2560 x
// 1080 window shows 455 units each side, and it takes a target at 400.
TEST_F(GamePasses, ACpuTeammateShootsWithinTheWindowsPictureOnly) {
  const struct {
    const char* name;
    int width, height;
    float targetX;  // the projectile's screen x, game screen units
    bool taken;
  } cases[] = {{"a 4:3 window, a target off its picture", 64, 48, 300, false},
               {"2560 x 1080, a target in the outer part", 2560, 1080, 400, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    sixtyHertz(false);
    vesk::test::BotBoard scene;
    scene.name(0x41000, "fireball_fly");
    scene.state(1, 5);  // the teammate's seat in play
    scene.rounds(1, 50);
    scene.rt.fullRoundsOverride[1] = 50;
    constexpr float kScreenPerUnit = 9.92f;  // at depth 50
    const std::uint32_t target = scene.object(0, 0x41000, c.targetX / kScreenPerUnit, 0, 50);
    scene.mem.setf32(target + 144, 2);
    loop->game.runtime = &scene.rt;
    loop->windowWidth = c.width;
    loop->windowHeight = c.height;
    vesk::CpuPlayerWiring wiring;
    vesk::GameParts programParts;
    vesk::installCpuPlayer(wiring, programParts);
    s->boot.team = programParts.start.boot.team(0b10, {0, 4, 0, 0}, vesk::cpuHalfWidth(s->settings.aspect));
    int shotsAtIt = 0, offPicture = 0;
    const float edge = vesk::game::gameHalfW(0, c.width, c.height);
    for (int pass = 0; pass < 240; ++pass) {
      // The script holds the teammate in play with a full gun; the board has
      // no game to keep it there.
      scene.state(1, 5);
      scene.rounds(1, 50);
      loop->pass();
      const vesk::game::Runtime::GunInput& g = scene.rt.gunInput[1];
      if (!g.fire || !g.onScreen) continue;
      shotsAtIt += std::fabs(g.x - c.targetX) < 30;
      offPicture += std::fabs(g.x) > edge;
    }
    EXPECT_EQ(offPicture, 0) << "no shot beyond the picture";
    if (c.taken) {
      EXPECT_GT(shotsAtIt, 3);
    } else {
      EXPECT_EQ(shotsAtIt, 0);
    }
    s->boot.team.reset();
    loop.reset();
  }
}

// The typing mode's step in a tick: after the CPU player's, before the CPU
// teammates aim, so that a teammate's team play sees the first seat's typed
// shot of that tick.
TEST_F(GamePasses, TheTypingStepComesBetweenTheCpuPlayerAndTheTeammates) {
  sixtyHertz(false);
  std::vector<std::string> order;
  struct Player final : vesk::CpuPlayer {
    std::vector<std::string>& order;
    explicit Player(std::vector<std::string>& o) : order(o) {}
    Skills skills() const override { return {}; }
    void frame(vesk::game::Runtime&, std::uint64_t) override { order.push_back("player"); }
  };
  // The second seat's CPU teammate, a real one.
  struct Team final : vesk::CpuTeam {
    std::vector<std::string>& order;
    vesk::game::Bot bot{7, 2};
    explicit Team(std::vector<std::string>& o) : order(o) { bot.teammates(0b10, {0, 2, 0, 0}); }
    bool seatInput(vesk::game::Runtime&, int, std::uint64_t, vesk::game::Runtime::GunInput&) override { return false; }
    void frame(vesk::game::Runtime& rt, std::uint64_t f) override {
      order.push_back("team");
      bot.frame(rt, f);
    }
  };
  board.mem.set32(board.rt.seat_record(1), 5);  // the teammate's seat in play
  w->bot = std::make_unique<Player>(order);
  auto team = std::make_unique<Team>(order);
  const vesk::game::Bot& mate = team->bot;
  s->boot.team = std::move(team);
  hooks.game.qwelBefore = [&order](vesk::game::Runtime& rt, double) {
    order.push_back("typing");
    rt.gunInput[0].fire = rt.gunInput[0].onScreen = 1;  // a word typed: the first seat shoots
  };
  for (const bool typing : {true, false}) {
    SCOPED_TRACE(typing ? "the typing mode" : "a plain game");
    s->run.start.typing = typing;
    order.clear();
    const std::uint64_t tick = board.rt.frameNumber;
    while (passes(1) == 0) {
    }
    ASSERT_GE(order.size(), 2u);
    order.resize(typing ? 3 : 2);
    const std::vector<std::string> want =
        typing ? std::vector<std::string>{"player", "typing", "team"} : std::vector<std::string>{"player", "team"};
    EXPECT_EQ(order, want);
    EXPECT_EQ(mate.humanFireFrame[0] == tick, typing) << "the teammate saw the typed shot in its tick";
  }
  s->run.start.typing = false;
  s->boot.team.reset();
}

// A VR scene that records the ticks' gun input calls and lets go of the
// trigger.
struct RecordingVrScene final : vesk::VrScene {
  struct Call {
    bool reload, held, fire, onScreen;
  };
  std::vector<Call> calls;
  void gunTick(vesk::game::Runtime& rt, bool reload) override {
    vesk::game::Runtime::GunInput& in = rt.gunInput[0];
    calls.push_back({reload, in.extra != 0, in.fire != 0, in.onScreen != 0});
    in.extra = 0;
  }
  bool pacesFrames() const override { return false; }
  bool arcadeSort() const override { return true; }
  bool menuPanel() const override { return false; }
};

TEST_F(GamePasses, TheVrGunInputFollowsTheSeatsOnceEveryTick) {
  sixtyHertz(false);
  auto scene = std::make_unique<RecordingVrScene>();
  RecordingVrScene& vr = *scene;
  w->vr = std::move(scene);
  loop->guns[0].reload = true;
  loop->guns[0].held = true;
  const std::uint64_t ran = passes(3);
  ASSERT_GT(ran, 1u);
  ASSERT_EQ(vr.calls.size(), ran);
  // The first tick: the devices' reload, already the game's input.
  EXPECT_TRUE(vr.calls[0].reload);
  EXPECT_TRUE(vr.calls[0].fire);
  EXPECT_FALSE(vr.calls[0].onScreen);
  EXPECT_FALSE(vr.calls[0].held) << "a reload holds no fire";
  EXPECT_FALSE(vr.calls[1].reload) << "the reload is one tick's";
  EXPECT_TRUE(vr.calls[1].held);
  EXPECT_EQ(board.rt.gunInput[0].extra, 0) << "the scene's fire level stands";
  w->vr.reset();
}

// Autofire in survival with an automatic weapon in the first seat's hand,
// through the loop's ticks: it holds the trigger from tick to tick,
// pressing it once, and the game gets the fire held.
TEST_F(GamePasses, AutofireHoldsAnAutomaticWeaponsTriggerFromTickToTick) {
  sixtyHertz(false);
  s->run.autofire = true;
  vesk::game::AutofireServices& af = vesk::game::autofireServices();
  const vesk::game::AutofireServices kept = af;
  af.survival = [](vesk::game::Runtime&) { return true; };
  af.automatic = [](vesk::game::Runtime&, int seat) { return seat == 0; };
  af.aimPoint = [](vesk::game::Runtime&, std::uint32_t, int, float& x, float& y, float) {
    x = 10;
    y = 20;
    return true;
  };
  const bool quiet = std::exchange(vesk::game::gAutofireQuiet, true);
  // The seat in play with rounds, and a target on the screen that each
  // tick's frame lists again.
  const auto inPlay = [this] {
    board.mem.set32(board.rt.seat_record(0), 5);
    board.mem.set8(board.rt.seat_record(0) + 61, 6);
    board.mem.setf32(0x520000 + 56, 2);
    board.mem.setf32(0x520000 + 60, 1);
    board.mem.setf32(0x520000 + 64, 20);
    board.rt.depthObjects = {0x520000};
  };
  inPlay();
  std::vector<int> fired, held;
  hooks.game.sceneViewerTicked = [&](vesk::game::Runtime& rt) {
    fired.push_back(rt.gunInput[0].fire);
    held.push_back(rt.gunInput[0].extra);
    inPlay();
  };
  passes(20);
  af = kept;
  vesk::game::gAutofireQuiet = quiet;
  hooks.game.sceneViewerTicked = nullptr;
  ASSERT_GT(fired.size(), 3u);
  EXPECT_EQ(std::count(fired.begin(), fired.end(), 1), 1) << "one press, then held";
  EXPECT_EQ(std::count(held.begin(), held.end(), 1), static_cast<long>(held.size()));
}

// A headset that paces the frames itself, and whose session ends when the
// test says.
struct PacingVrScene final : vesk::VrScene {
  bool ended = false;
  bool pacesFrames() const override { return true; }
  bool arcadeSort() const override { return true; }
  bool menuPanel() const override { return false; }
  bool lost() const override { return ended; }
};

TEST_F(GamePasses, AHeadsetSessionThatEndsMidGameGivesTheFlatGameItsOwnPacing) {
  sixtyHertz(false);
  loop->paceGame();
  const vesk::Pacing flat = w->pacing;
  ASSERT_NE(flat.limiterPeriod, 0u);
  auto scene = std::make_unique<PacingVrScene>();
  PacingVrScene& vr = *scene;
  w->vr = std::move(scene);
  loop->paceGame();
  ASSERT_EQ(w->pacing.limiterPeriod, 0u);
  ASSERT_EQ(w->pacing.swapInterval, 0);
  // The session's headset frame, which lets the scene go once it is lost.
  hooks.game.vrFrame = [](vesk::MainLoop& l, float, const vesk::game::FrameSnapshot*) { vesk::vrSessionEnded(l.w.vr); };
  passes(3);
  EXPECT_EQ(w->pacing.limiterPeriod, 0u) << "the headset paces";
  vr.ended = true;
  passes(2);
  ASSERT_EQ(w->vr, nullptr);
  EXPECT_EQ(w->pacing.limiterPeriod, flat.limiterPeriod);
  EXPECT_EQ(w->pacing.swapInterval, flat.swapInterval);
  EXPECT_EQ(w->pacing.framePeriod, flat.framePeriod);
  EXPECT_EQ(w->pacing.renderRate, flat.renderRate);
}

TEST_F(GamePasses, AVrRunEndsWithItsFrameGaps) {
  sixtyHertz(false);
  const struct {
    bool vr;
    vesk::VrFrameGaps gaps;
    const char* printed;
    const char* logged;
  } cases[] = {
      {true, {2, 73.4, "game"}, "vr frame gaps: 2 over 50 ms (the worst 73 ms in game)\n",
       "vr: frame gaps over 50 ms: 2 (the worst 73 ms in game)"},
      {true, {}, "vr frame gaps: 0 over 50 ms (the worst 0 ms in -)\n",
       "vr: frame gaps over 50 ms: 0 (the worst 0 ms in -)"},
      {false, {}, nullptr, nullptr},
  };
  for (const auto& c : cases) {
    if (c.vr) {
      auto scene = std::make_unique<vesk::test::TestVr>();
      scene->gaps = c.gaps;
      w->vr = std::move(scene);
    }
    clearStreams();
    vesk::test::LogCapture log;
    loop->shutDown();
    const std::string printed = text(out);
    if (c.printed) {
      EXPECT_NE(printed.find(c.printed), std::string::npos) << printed;
      EXPECT_TRUE(log.has(c.logged));
    } else {
      EXPECT_EQ(printed.find("vr frame gaps"), std::string::npos) << printed;
      EXPECT_EQ(log.count("vr: frame gaps"), 0);
    }
    w->vr.reset();
  }
}

TEST_F(GamePasses, LatePassesCatchUpOrDropTheTimeAndAPauseResumesWithOneTick) {
  sixtyHertz(true);
  passes(10);
  clock.t += 100'000'000;
  EXPECT_EQ(passes(1), 4u) << "100 ms late: the most a pass runs";
  std::uint64_t caught = 0;
  for (int i = 0; i < 4; ++i) caught += passes(1);
  EXPECT_GE(caught, 5u) << "the rest is caught up in the passes that follow";
  EXPECT_LE(loop->ticks.next, loop->now + loop->ticks.period);

  clock.t += 200'000'000;
  EXPECT_EQ(passes(1), 4u);
  EXPECT_EQ(loop->ticks.next, loop->now) << "more than four periods behind: the rest is dropped";

  loop->pause.enter();
  EXPECT_EQ(passes(30), 0u);
  loop->pause.leave();
  EXPECT_LE(passes(1), 2u) << "no burst after the pause";
}

TEST_F(GamePasses, TheDetectorKeepsAWaitingSwapAndHandsAnInstantOneToTheLimiter) {
  for (const bool waits : {true, false}) {
    vesk::test::LogCapture log;
    sixtyHertz(true);
    w->pacing.plainLimiterPeriod = 8'000'000;
    w->pacing.limiterPeriod = 8'000'000;
    if (!waits) clock.refresh = 0;
    passes(600);
    EXPECT_EQ(w->pacing.swapNoWait, !waits);
    EXPECT_EQ(log.count("frame pacing: the swap does not wait"), waits ? 0 : 1);
    if (!waits) {
      EXPECT_EQ(w->pacing.vsyncPeriod, 0u);
      EXPECT_EQ(loop->vsync, 0u) << "the phase lock ends too";
    }
  }
}

TEST_F(GamePasses, TheBlendFromTheLastFrameNeedsSmoothAndAValidSnapshot) {
  sixtyHertz(false);
  passes(5);
  EXPECT_EQ(loop->frameBlend().second, nullptr) << "smooth off";
  EXPECT_EQ(loop->frameBlend().first, 1.0f);

  sixtyHertz(true);
  passes(5);
  const auto [alpha, from] = loop->frameBlend();
  EXPECT_NE(from, nullptr);
  EXPECT_GE(alpha, 0.0f);
  EXPECT_LE(alpha, 1.0f);

  // A chapter the view does not show: a new view, and the snapshot is stale.
  loop->game.view = std::make_unique<vesk::game::GameView>();
  hooks.chapterView = [](vesk::MainLoop&, int, bool& prepared, std::string&) {
    prepared = true;
    return std::make_unique<vesk::game::GameView>();
  };
  loop->viewChapter = 0;
  board.mem.set16(vesk::port::A::kMode, 4);
  board.mem.set8(vesk::port::A::kChapter, 1);
  vesk::test::LogCapture log;
  loop->changeChapter(board.rt);
  EXPECT_EQ(loop->viewChapter, 1);
  EXPECT_FALSE(loop->snapshot->valid);
  EXPECT_EQ(loop->frameBlend().second, nullptr);
  EXPECT_EQ(loop->frameBlend().first, 1.0f);
  EXPECT_EQ(log.count("chapter 2: the view loaded its world (prepared ahead, "), 1);
}

TEST_F(GamePasses, TheTimingReportCountsTheGameScreen) {
  sixtyHertz(true);
  passes(120);
  clearStreams();
  loop->shutDown();
  const std::string report = text(out);
  EXPECT_EQ(report.rfind("timing: ", 0), 0u) << report;
  EXPECT_NE(report.find(" game ticks, 120 renders in "), std::string::npos) << report;
  EXPECT_NE(report.find("game speed arcade 57.5242 Hz, smooth on)\n"), std::string::npos) << report;
}

// The report names the rate the ticks ran at: Auto under the boss clock, or
// the typing mode's speed, as the game's boot set them.
TEST_F(GamePasses, TheTimingReportTakesTheBootsTickClock) {
  sixtyHertz(true);
  s->settings.gamespeed = -1;
  s->boot.bossTick = true;
  passes(2);
  clearStreams();
  loop->shutDown();
  const std::string report = text(out);
  EXPECT_NE(report.find("game speed 60 60.0000 Hz, smooth on)\n"), std::string::npos) << report;
}

// With GL debugging on, the windowed run's end logs the debug messages'
// counts, as a render run's does.
TEST_F(GamePasses, TheEndOfARunWithGlDebuggingLogsItsSummary) {
  sixtyHertz(true);
  passes(2);
  gl::setDebug(true);
  vesk::test::LogCapture log;
  loop->shutDown();
  gl::setDebug(false);
  const std::vector<std::string> lines = log.lines();
  const auto head = std::find_if(lines.begin(), lines.end(),
                                 [](const std::string& l) { return l.rfind("GL debug: ", 0) == 0; });
  ASSERT_NE(head, lines.end()) << "no summary";
  EXPECT_NE(head->find(" kinds of messages"), std::string::npos) << *head;
}

TEST_F(GamePasses, TheInputTestSeesEachGamePassBeforeAndAfterItsTicksAndChecksAtTheEnd) {
  sixtyHertz(false);
  std::vector<std::string> seen;
  hooks.inputTestStep = [&](int phase, vesk::game::Runtime& rt, int width, int height) {
    EXPECT_EQ(&rt, &board.rt);
    seen.push_back(std::to_string(phase) + " " + std::to_string(width) + "x" + std::to_string(height) + " at " +
                   std::to_string(rt.frameNumber));
  };
  board.rt.frameNumber = 100;
  const std::uint64_t ran = passes(1);
  ASSERT_GE(ran, 1u);
  const std::string after = std::to_string(100 + ran);
  EXPECT_EQ(seen, (std::vector<std::string>{"0 64x48 at 100", "1 64x48 at " + after})) << "once, after the ticks";
  seen.clear();
  loop->shutDown();
  EXPECT_EQ(seen, std::vector<std::string>{"5 0x0 at " + after}) << "the final check";
}

TEST_F(GamePasses, TheViewAndEffectSettingsReachTheGameLogicEveryPass) {
  const struct {
    int size;
    bool typing;
    float scale;
  } kCases[] = {{0, false, 0.5f}, {1, false, 1.0f}, {2, false, 1.5f}, {2, true, 0.25f}};
  for (const auto& c : kCases) {
    start({"--no-launcher"});
    s->run.start.typing = c.typing;
    s->settings.shotflashsize = c.size;
    s->settings.hitsparks = 0;
    s->settings.pcrenderer = 1;
    loop->drawGame();
    EXPECT_EQ(board.rt.shotFlashScale, c.scale) << c.size << (c.typing ? " typing" : "");
    EXPECT_EQ(board.rt.muzzleFlashOff, c.typing);
    EXPECT_TRUE(board.rt.hitSparksOff);
    EXPECT_FALSE(board.rt.bloodParticlesOff);
    EXPECT_TRUE(board.rt.pcRenderer);
  }
  // The teammates' shot flashes as the in-game settings leave them.
  for (const int flashes : {3, 0}) {
    s->settings.teamflash = flashes;
    loop->drawGame();
    EXPECT_EQ(board.rt.teamFlash, flashes);
  }
  // The trailer setting: on from the first pass, F7 in between, the
  // setting's change over it.
  s->settings.trailer = 1;
  loop->drawGame();
  EXPECT_TRUE(board.rt.trailerMode);
  loop->trailer = false;
  loop->drawGame();
  EXPECT_FALSE(board.rt.trailerMode) << "F7 holds while the setting does not change";
  s->settings.trailer = 0;
  loop->drawGame();
  s->settings.trailer = 1;
  loop->drawGame();
  EXPECT_TRUE(board.rt.trailerMode);
}

TEST_F(GamePasses, TheSystemCursorHidesWhileSomethingElseShowsTheAim) {
  const struct {
    const char* what;
    bool hudSight, photo, trailer, paused, typing, hidden;
  } kCases[] = {
      {"nothing draws the aim", false, false, false, false, false, false},
      {"the HUD draws the mouse's sight", true, false, false, false, false, true},
      {"photo mode", false, true, false, true, false, true},
      {"trailer mode", false, false, true, false, false, true},
      {"trailer mode while paused", false, false, true, true, false, false},
      {"the typing mode's play", false, false, false, false, true, true},
  };
  start({"--no-launcher"});
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.what);
    hooks.hudMouseSight = [&c] { return c.hudSight; };
    hooks.game.photoMode = [&c] { return c.photo; };
    loop->trailer = c.trailer;
    loop->paused = c.paused;
    loop->screen.typingInPlay = c.typing;
    loop->cursorVisibility();
    EXPECT_EQ(SDL_CursorVisible(), !c.hidden);
  }
}

TEST_F(GamePasses, TheStartupTimeIsTheFirstFramesAndEndsTheRun) {
  setenv("VESK_STARTUP_TIME", "1", 1);
  start({"--no-launcher"});
  clearStreams();
  loop->startedAt = clock.t - 1'500'000'000;
  passes(3);
  unsetenv("VESK_STARTUP_TIME");
  EXPECT_FALSE(loop->running);
  EXPECT_EQ(loop->renders, 1u);
  EXPECT_EQ(text(out), "startup: the game's first frame at 1500 ms\n");
}

// Screenshots of a game pass: the HUD paints its square and the notices a
// bar over the plain clear colour.
struct Shots : MainLoopTest {
  vesk::test::TempDir shots;
  static void fill(int x, int y, int w, int h, float r, float g, float b) {
    gl::Enable(GL_SCISSOR_TEST);
    gl::Scissor(x, y, w, h);
    gl::ClearColor(r, g, b, 1);
    gl::Clear(GL_COLOR_BUFFER_BIT);
    gl::Disable(GL_SCISSOR_TEST);
  }
  void SetUp() override {
    MainLoopTest::SetUp();
    hooks.hudDraw = [](vesk::MainLoop&, int, int) { fill(8, 8, 16, 16, 0.8f, 0.2f, 0.4f); };
    hooks.overlayNotices = [](vesk::MainLoop&, int w, int) { fill(0, 40, w, 8, 0.2f, 0.6f, 0.2f); };
    setenv("TZ", "UTC", 1);
    tzset();
  }
  ~Shots() override {
    unsetenv("TZ");
    tzset();
    vesk::setGamma100(100);
  }
  std::vector<std::uint8_t> read(const std::string& name) {
    int w = 0, h = 0;
    std::vector<std::uint8_t> rgba;
    std::string error;
    EXPECT_TRUE(vesk::readPngRgba(shots.file(name), w, h, rgba, error)) << error;
    EXPECT_EQ(w, kWidth);
    EXPECT_EQ(h, kHeight);
    return rgba;
  }
  static std::array<int, 3> at(const std::vector<std::uint8_t>& rgba, int x, int y) {
    const std::size_t i = (static_cast<std::size_t>(y) * kWidth + static_cast<std::size_t>(x)) * 4;
    if (i + 3 > rgba.size()) return {-1, -1, -1};
    return {rgba[i], rgba[i + 1], rgba[i + 2]};
  }
};

TEST_F(Shots, AnUnnamedShotIsNamedByTheTimeAndTheFrameAndHasTheGamma) {
  start({"--no-launcher", "--shot-dir", shots.path().string(), "--gamma", "1.5"});
  clock.when = 1767268800;  // 2026-01-01 12:00:00
  board.rt.frameNumber = 1234;
  loop->shot.due = true;
  loop->drawGame();
  EXPECT_FALSE(loop->shot.due);
  const auto rgba = read("vesk_20260101_120000_f1234.png");
  // The HUD's 0.8, 0.2, 0.4 under a gamma of 1.5, rows top first.
  const auto curve = [](double v) { return static_cast<int>(std::lround(255 * std::pow(v, 1 / 1.5))); };
  const std::array<int, 3> hud = {curve(204 / 255.0), curve(51 / 255.0), curve(102 / 255.0)};
  EXPECT_EQ(at(rgba, 12, kHeight - 12), hud);
  EXPECT_EQ(at(rgba, 40, 4), (std::array<int, 3>{curve(51 / 255.0), curve(153 / 255.0), curve(51 / 255.0)}))
      << "the notices";
}

TEST_F(Shots, InVrTheShotIsTheHeadsetFramesWindowPictureAsItWasDrawn) {
  struct Headset final : vesk::VrScene {
    bool pacesFrames() const override { return false; }
    bool arcadeSort() const override { return true; }
    bool menuPanel() const override { return true; }
  };
  // With the CRT filter on, a shot that asks for the filter too: the
  // headset frame's picture does not go through it.
  for (const bool filtered : {false, true}) {
    SCOPED_TRACE(filtered ? "the filter on, shots through it" : "no filter");
    start({"--no-launcher", "--shot-dir", shots.path().string(), "--gamma", "1.5"});
    s->settings.crt.preset = filtered ? 1 : 0;
    s->settings.crt.shotFiltered = filtered;
    w->vr = std::make_unique<Headset>();
    std::vector<unsigned> framebuffers;
    hooks.game.vrShotFrame = [&framebuffers](vesk::MainLoop&, unsigned framebuffer) {
      framebuffers.push_back(framebuffer);
      gl::BindFramebuffer(GL_FRAMEBUFFER, 0);  // the scene leaves others bound
      gl::BindFramebuffer(GL_FRAMEBUFFER, framebuffer);
      fill(0, 0, kWidth, kHeight, 0.2f, 0.4f, 0.6f);
      gl::BindFramebuffer(GL_FRAMEBUFFER, 0);
    };
    loop->shot.due = true;
    loop->shot.name = "vr";
    loop->drawGame();
    ASSERT_EQ(framebuffers.size(), 1u);
    EXPECT_NE(framebuffers[0], 0u) << "a picture of its own, not the window";
    const auto rgba = read("vr.png");
    for (const auto& [x, y] : {std::pair{12, kHeight - 12}, std::pair{40, 4}, std::pair{1, 1}})
      EXPECT_EQ(at(rgba, x, y), (std::array<int, 3>{51, 102, 153}))
          << "no HUD, notices, filter or gamma at " << x << "," << y;
    w->vr.reset();
  }
}

TEST_F(Shots, CrispSightsAreLeftOutOfTheFilteredPictureAndDrawnSharpOverIt) {
  for (const bool crisp : {false, true}) {
    SCOPED_TRACE(crisp ? "crisp sights" : "sights through the filter");
    start({"--no-launcher", "--shot-dir", shots.path().string()});
    s->settings.crt.preset = 1;
    s->settings.crt.crispSights = crisp;
    std::vector<std::string> calls;
    hooks.hudDraw = [&](vesk::MainLoop& l, int, int) {
      calls.push_back(l.crispSights ? "hud without sights" : "hud with sights");
      fill(8, 8, 16, 16, 0.8f, 0.2f, 0.4f);
    };
    hooks.hudSights = [&](vesk::MainLoop&, int, int) {
      calls.push_back("sights");
      fill(40, 20, 8, 8, 0.8f, 0.2f, 0.4f);
    };
    loop->shot.due = true;
    loop->shot.name = "filtered";
    loop->drawGame();
    ASSERT_TRUE(loop->crt.active());
    EXPECT_FALSE(loop->crispSights) << "only while the frame is drawn";
    const auto rgba = read("filtered.png");
    std::array<std::uint8_t, 4> window{};
    gl::BindFramebuffer(GL_FRAMEBUFFER, 0);
    gl::ReadPixels(44, 24, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, window.data());
    const std::array<int, 3> sharp = {204, 51, 102};
    EXPECT_NE(at(rgba, 12, kHeight - 12), sharp) << "the HUD through the filter";
    if (crisp) {
      EXPECT_EQ(calls, (std::vector<std::string>{"hud without sights", "sights", "sights"}))
          << "over the shot's picture and over the window's";
      EXPECT_EQ(at(rgba, 44, kHeight - 24), sharp);
      EXPECT_EQ(window, (std::array<std::uint8_t, 4>{204, 51, 102, 255}));
    } else {
      EXPECT_EQ(calls, std::vector<std::string>{"hud with sights"});
    }
  }
}

TEST_F(Shots, WithTheFilterOnAShotIsUnfilteredUnlessItAsksForTheFilter) {
  for (const bool filtered : {false, true}) {
    start({"--no-launcher", "--shot-dir", shots.path().string()});
    s->settings.crt.preset = 1;
    s->settings.crt.shotFiltered = filtered;
    loop->shot.due = true;
    loop->shot.name = filtered ? "filtered" : "plain";
    loop->drawGame();
    ASSERT_TRUE(loop->crt.active());
    const auto rgba = read(filtered ? "filtered.png" : "plain.png");
    const std::array<int, 3> hud = at(rgba, 12, kHeight - 12), notice = at(rgba, 40, 4);
    if (!filtered) {
      EXPECT_EQ(hud, (std::array<int, 3>{204, 51, 102})) << "the HUD, without the filter";
      EXPECT_EQ(notice, (std::array<int, 3>{51, 153, 51})) << "the notices";
    } else {
      EXPECT_NE(hud, (std::array<int, 3>{204, 51, 102})) << "through the filter";
    }
  }
}

// The filter's scanlines in the filtered picture of a white game frame, 3
// pixels a line of the PC models' 480 and 3.75 of the arcade's 384: each
// line is one brightest row, counted down the middle column.
TEST_F(Shots, TheFilterDrawsAsManyScanlinesAsTheModelsPictureHasLines) {
  constexpr int kTall = 1440, kNarrow = 16;
  const struct {
    std::vector<std::string> models;
    int lines;
  } cases[] = {{{"--models", "pc"}, 480}, {{}, 384}, {{"--models", "mixed", "--mixed-pc", "world"}, 480},
               {{"--models", "mixed", "--mixed-pc", "humans,creatures,bosses"}, 384}};
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.models));
    std::vector<std::string> args = {"--no-launcher", "--shot-dir", shots.path().string(), "--crt", "sharp"};
    args.insert(args.end(), c.models.begin(), c.models.end());
    start(args);
    s->settings.crt.shotFiltered = true;
    loop->width = kNarrow;
    loop->height = kTall;
    hooks.hudDraw = [](vesk::MainLoop&, int w, int h) { fill(0, 0, w, h, 1, 1, 1); };
    loop->shot.due = true;
    loop->shot.name = "lines";
    loop->drawGame();
    ASSERT_TRUE(loop->crt.active());
    int w = 0, h = 0;
    std::vector<std::uint8_t> rgba;
    std::string error;
    ASSERT_TRUE(vesk::readPngRgba(shots.file("lines.png"), w, h, rgba, error)) << error;
    ASSERT_EQ(h, kTall);
    const auto lum = [&](int y) { return rgba[(static_cast<std::size_t>(y) * kNarrow + kNarrow / 2) * 4 + 1]; };
    int peaks = 0;
    for (int y = 0; y < kTall; ++y) {
      const int above = y > 0 ? lum(y - 1) : -1, below = y + 1 < kTall ? lum(y + 1) : -1;
      peaks += lum(y) > above && lum(y) >= below;
    }
    EXPECT_EQ(peaks, c.lines);
  }
}

TEST_F(Shots, AShotThatCannotBeWrittenIsLoggedAndDropped) {
  const std::string blocked = shots.write("file", "x");  // a file where the folder would be
  start({"--no-launcher", "--shot-dir", blocked});
  vesk::test::LogCapture log;
  loop->shot.due = true;
  loop->shot.name = "a";
  loop->drawGame();
  EXPECT_FALSE(loop->shot.due);
  EXPECT_TRUE(log.has("screenshot: could not write " + blocked + "/a.png"));
}

}  // namespace
