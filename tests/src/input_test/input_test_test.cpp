// The scripted input test's driver: its report lines and end, the time
// limit and progress lines on a test clock, the events its operations push,
// its count and aim checks, and its first game's script played through the
// main loop's own passes.
#include "src/input_test/input_test.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "port/layout.h"
#include "src/menus/menu_requests.h"
#include "src/loop/skip_rules.h"
#include "tests/src/loop_fixture.h"
#include "tests/support/scoped_env.h"
#include "tests/support/temp_dir.h"

namespace {

using vesk::InputTest;
using vesk::test::LoopFixture;
using L = vesk::port::A;

// Splits text at newlines. A final newline adds no empty last element and an empty text gives an
// empty list, so `report().empty()` means that nothing has been written yet.
std::vector<std::string> linesOf(const std::string& text) {
  std::vector<std::string> out;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) out.push_back(line);
  return out;
}

// Empties SDL's queue and returns what was in it, in order. Each call therefore sees only the
// events pushed since the previous call, which is what lets the tests count them exactly.
std::vector<SDL_Event> drainEvents() {
  std::vector<SDL_Event> out;
  for (SDL_Event e; SDL_PollEvent(&e);) out.push_back(e);
  return out;
}

// Runs the scripted test over the loop fixture with a report in a temporary directory. Tests call
// `open`, then `step` for each point of the loop they want to act out, then compare `report()`
// with the lines they expect.
struct InputTestDriver : LoopFixture {
  vesk::test::TempDir dir;
  std::unique_ptr<InputTest> test;
  // The lambda set in `open` reads this field on each call, so assigning to it moves the test's
  // time at once, without waiting. A second `open` leaves it as it was.
  std::uint64_t now = 0;  // the test's own clock, ns

  // May be called several times in one test, and each call starts a loop and replaces the driver.
  // The links hold raw pointers into that loop and its settings, so `start` has to come before
  // they are filled in.
  void open(int state = vesk::kGameScreen, bool scripted = false) {
    // Only the scripted form passes the input test's option to the session itself. The plain form
    // starts an ordinary session, and the test then drives `step` by hand.
    if (scripted) start({"--no-launcher", "--input-test", dir.file("report.txt")}, state);
    else start({"--no-launcher"}, state);
    test = std::make_unique<InputTest>();
    vesk::InputTestLinks links;
    links.loop = loop.get();
    // The stored and the live settings are the same object here, so a change made through either
    // link shows in `s->settings`.
    links.settings = links.live = &s->settings;
    links.reportName = dir.file("report.txt");
    ASSERT_TRUE(test->open(links));
    test->clock = [this] { return now; };
    // Events left over from the start are thrown away, so that later calls of `drainEvents` return
    // just what the test's own operations pushed.
    drainEvents();
  }
  // Reads the file again on every call, so it can be used midway through a run as well as at its
  // end.
  std::vector<std::string> report() const { return linesOf(vesk::test::readAll(dir.file("report.txt"))); }
  // In these tests point 0 is a game pass, 2 the front end, 4 the end screen and 5 the session's
  // shutdown. The size is the window's, and it matters only where a step turns canvas places into
  // window places.
  void step(int point, int width = 640, int height = 480) { test->step(point, board.rt, width, height); }
};

// Two recorded checks and the three that a quit adds make five, of which only the first passes.
// That gives the closing line "5 checks, 4 failed".
TEST_F(InputTestDriver, QuittingMidwayRecordsTheQuitTheTwoFinalChecksAndTheSummaryThenStops) {
  open();
  // The first game pass takes the frame from -1 to 0. This is what makes the later shutdown count
  // as quitting midway.
  step(0);
  test->recordCheck(true, "a passed check");
  test->recordCheck(false, "a failed check");
  // Set by hand so that the expectation below proves the step itself cleared it.
  loop->running = true;
  step(5, 0, 0);
  EXPECT_FALSE(loop->running) << "the session ends the ordinary way";
  // The lines below still say frame 0, so the frame must go back to -1 only after the last of them
  // is written.
  EXPECT_EQ(test->t.frame, -1);
  EXPECT_EQ(test->t.stage, vesk::kStageQuit);
  const std::vector<std::string> want = {
      "ok   frame 0: a passed check",
      "FAIL frame 0: a failed check",
      "FAIL frame 0: the game quit instead of going back to the launcher (stage 0)",
      "FAIL frame 0: the cut-scenes: pause, hold-to-skip all done (opening step 0, Hermit step 0)",
      "FAIL frame 0: Esc on the end screen: back in the main menu (stage -1)",
      "5 checks, 4 failed"};
  EXPECT_EQ(report(), want);
  // Every later call returns at once.
  step(0);
  // A second shutdown is the call most likely to repeat the final checks, so both the report and
  // the check count are compared again after it.
  step(5, 0, 0);
  EXPECT_EQ(report(), want);
  EXPECT_EQ(test->t.checks, 5);
}

// No step at point 0 comes first, so the frame is still -1. A shutdown then writes nothing, not
// even a summary, and the test doesn't count as ended.
TEST_F(InputTestDriver, AShutdownBeforeTheFirstGamePassIsNoFailure) {
  open();
  step(5, 0, 0);
  EXPECT_TRUE(report().empty());
  EXPECT_FALSE(test->ended());
}

// Walks one list of call times through each limit and builds the expected report beside it. An
// unset limit means 1800 s, zero or less means none, and a fraction such as 0.5 takes effect at
// the first call past it, here at 1 s.
TEST_F(InputTestDriver, TheLimitEndsTheTestOnTheTestsClockAndProgressLinesCome30sApart) {
  constexpr std::uint64_t kS = 1'000'000'000ull;
  const struct {
    const char* limit;  // VESK_INPUT_TEST_LIMIT, or unset
    std::uint64_t endsAt;  // seconds of the call that times out; 0 none
  } kCases[] = {{nullptr, 1800}, {"0", 0}, {"-5", 0}, {"0.5", 1}, {"45", 45}};
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.limit ? c.limit : "unset");
    // Set before `open`, so the limit is in place whenever the driver reads it.
    vesk::test::ScopedEnvValue limit("VESK_INPUT_TEST_LIMIT", c.limit);
    open(vesk::kMenuScreen);
    board.rt.frameNumber = 77;
    // Starting at 5 s rather than 0 shows that time is measured from the first call: the call at
    // clock time 35 s must report 30 s.
    now = 5 * kS;  // the first call is the start
    step(2);
    std::vector<std::string> want;
    for (const std::uint64_t at : {1ull, 29ull, 30ull, 31ull, 45ull, 59ull, 61ull, 1800ull}) {
      // Once the limit has struck, no further line is expected, so the remaining call times are
      // dropped.
      if (test->ended()) break;
      now = (5 + at) * kS;
      step(2);
      // After the line at 30 s, the calls at 31, 45 and 59 s are less than 30 s later and stay
      // silent, while 61 s is 31 s later and reports.
      if (at == 30 || at == 61 || at == 1800)
        want.push_back("progress " + std::to_string(at) +
                       " s: frame -1, stage 0, step wait 0, attract frames 0, game frame 77, 0 checks so far");
      // The order matters when both fall on one call: at 1800 s with no limit set, the progress
      // line comes first, then the timeout and the summary.
      if (c.endsAt != 0 && at >= c.endsAt) {
        want.push_back("FAIL frame -1: the input test timed out after " + std::to_string(at) +
                       " s (VESK_INPUT_TEST_LIMIT): stage 0, step wait 0, attract frames 0, game frame 77, 0 checks so far");
        want.push_back("1 checks, 1 failed");
      }
    }
    EXPECT_EQ(report(), want);
    EXPECT_EQ(test->ended(), c.endsAt != 0);
    EXPECT_EQ(loop->running, c.endsAt == 0);
  }
}

TEST_F(InputTestDriver, TheEndScreenCountsOnlyInTheSecondGameAndEscapeThereEndsTheRunPassed) {
  open();
  step(0);
  // At stage 0 the end screen must neither write a line nor push a key, or the script would leave
  // the first game early.
  step(4);
  EXPECT_TRUE(report().empty()) << "the first game's end screen is not the script's";
  EXPECT_TRUE(drainEvents().empty());
  test->t.stage = vesk::kStageSecondGame;
  // Steps 10 and 7 are the values at which the opening's and the Hermit's cut-scene scripts count
  // as done. With lower ones the closing cut-scene check would fail, as it does in the quitting
  // test above.
  test->t.openingStep = 10;
  test->t.hermitStep = 7;
  step(4);
  EXPECT_EQ(test->t.stage, vesk::kStageBackToMenu);
  const std::vector<SDL_Event> keys = drainEvents();
  ASSERT_EQ(keys.size(), 2u);
  EXPECT_EQ(keys[0].type, SDL_EVENT_KEY_DOWN);
  EXPECT_EQ(keys[1].type, SDL_EVENT_KEY_UP);
  for (const SDL_Event& e : keys) {
    // 27 and 41 are SDL's key code and scancode for Escape. Both are checked because a receiver
    // may look at either one.
    EXPECT_EQ(e.key.key, 27u);
    EXPECT_EQ(e.key.scancode, 41);
    EXPECT_FALSE(e.key.repeat);
  }
  step(2);  // the front end is back
  EXPECT_EQ(report(), (std::vector<std::string>{
                          "ok   frame 0: the end screen",
                          "ok   frame 0: the cut-scenes: pause, hold-to-skip all done (opening step 10, Hermit step 7)",
                          "ok   frame 0: Esc on the end screen: back in the main menu (stage 3)",
                          "3 checks, 0 failed"}));
}

// Frames 172 to 174 are accepted. 171 and 175 test the two edges, and 173 with two mice shows that
// the mouse check fails on its own while the frame check passes.
TEST_F(InputTestDriver, TheFrontEndAfterTheFirstGameMakesTheStageZeroChecks) {
  const struct {
    int frame;
    bool twoMice;
    bool ok;
  } kCases[] = {{172, false, true}, {174, false, true}, {171, false, false}, {175, false, false}, {173, true, false}};
  for (const auto& c : kCases) {
    open();
    loop->twoMouse = c.twoMice;
    test->t.frame = c.frame;
    step(2);
    const std::vector<std::string> lines = report();
    // Each round must begin with an empty report, otherwise the second case would find six lines
    // here.
    ASSERT_EQ(lines.size(), 3u);
    const std::string f = " frame " + std::to_string(c.frame) + ": ";
    EXPECT_EQ(lines[0], std::string(c.frame >= 172 && c.frame <= 174 ? "ok  " : "FAIL") + f +
                            "Esc, Down, a click on Exit in the game: back in the main menu");
    EXPECT_EQ(lines[1], std::string(c.twoMice ? "FAIL" : "ok  ") + f + "the main menu: relative mouse mode off");
    EXPECT_EQ(test->t.stage, vesk::kStageClassicWalk);
    // The third line isn't compared by text, but this count covers it: a bad case fails exactly
    // one check, so the third has to pass in all five.
    EXPECT_EQ(test->t.failed, c.ok ? 0 : 1);
  }
}

TEST_F(InputTestDriver, BossModesFrontEndChecksWantTheMainMenuAndNoBossLeftThenTheClassicMenus) {
  vesk::GameStart start;
  start.bossMode = 3;
  open(vesk::kMenuScreen);
  // The link is added after `open`, which works because the driver looks at its links when a step
  // needs them. The leftover boss mode 3 is what the second line must report.
  test->links.start = &start;
  test->t.frame = 180;
  test->t.stage = vesk::kStageBossMode;
  step(2, 1280, 720);
  EXPECT_EQ(report(), (std::vector<std::string>{
                          "FAIL frame 180: Boss Mode, the pause's Exit: the main menu (screen -1)",
                          "FAIL frame 180: Boss Mode left: no boss kept for the next game (boss mode 3)"}));
  EXPECT_EQ(test->t.stage, vesk::kStageClassicMenus);
  EXPECT_EQ(test->t.step, 0);
  const std::vector<SDL_Event> e = drainEvents();
  ASSERT_EQ(e.size(), 1u);
  // 1280 x 720 gives scale 720 / 480 = 1.5 and side bars of (1280 - 960) / 2 = 160 px, so the
  // canvas middle 320 lands at 160 + 480 = 640.
  EXPECT_EQ(e[0].motion.x, 640);
  EXPECT_EQ(e[0].motion.y, 330) << "canvas y 220 at scale 1.5";
  // PC Mode's seats need the front end: without one the stage fails once
  // and the pads in the menus follow.
  test->t.stage = vesk::kStagePcSeats;
  step(2);
  EXPECT_EQ(report().back(), "FAIL frame 180: PC Mode seats: no front end to drive");
  EXPECT_EQ(test->t.stage, vesk::kStagePadsInMenus);
}

// Checks the fields of each pushed event, since the loop's handlers read them as they would a real
// device's. The pointer moves share one running position, so the order of the cases matters.
TEST_F(InputTestDriver, KeysAndClicksArePairsOfCompleteEventsAndThePointerStaysInTheWindow) {
  open();
  test->pressKey(SDLK_SPACE, SDL_SCANCODE_SPACE);
  test->clickMouse(202, SDL_BUTTON_RIGHT);
  std::vector<SDL_Event> e = drainEvents();
  ASSERT_EQ(e.size(), 4u);
  EXPECT_EQ(e[0].type, SDL_EVENT_KEY_DOWN);
  EXPECT_EQ(e[0].key.key, SDLK_SPACE);
  EXPECT_EQ(e[0].key.scancode, SDL_SCANCODE_SPACE);
  EXPECT_TRUE(e[0].key.down);
  EXPECT_EQ(e[0].key.mod, SDL_KMOD_NONE);
  EXPECT_EQ(e[1].type, SDL_EVENT_KEY_UP);
  EXPECT_FALSE(e[1].key.down);
  for (int i : {2, 3}) {
    EXPECT_EQ(e[i].button.which, 202u);
    EXPECT_EQ(e[i].button.button, SDL_BUTTON_RIGHT);
    EXPECT_EQ(e[i].button.clicks, 1);
  }
  EXPECT_EQ(e[2].type, SDL_EVENT_MOUSE_BUTTON_DOWN);
  EXPECT_TRUE(e[2].button.down);
  EXPECT_EQ(e[3].type, SDL_EVENT_MOUSE_BUTTON_UP);
  EXPECT_FALSE(e[3].button.down);

  const struct {
    float dx, dy;
    // Starting from (50, 40), each result feeds the next move. The edges themselves are allowed,
    // so the fourth move stops at (100, 80). The last one reaches (99.5, 79.5), which proves that
    // the clamped place was stored and not the overshoot.
    float x, y;  // the pointer afterwards in a 100 x 80 window
  } kMoves[] = {{10, 5, 60, 45}, {-5000, 0, 0, 45}, {30, -100, 30, 0}, {5000, 5000, 100, 80}, {-0.5f, -0.5f, 99.5f, 79.5f}};
  test->t.pointerX = 50;
  test->t.pointerY = 40;
  for (const auto& m : kMoves) {
    test->moveMouse(101, m.dx, m.dy, 100, 80);
    e = drainEvents();
    ASSERT_EQ(e.size(), 1u);
    EXPECT_EQ(e[0].type, SDL_EVENT_MOUSE_MOTION);
    EXPECT_EQ(e[0].motion.which, 101u);
    EXPECT_EQ(e[0].motion.x, m.x);
    EXPECT_EQ(e[0].motion.y, m.y);
    EXPECT_EQ(e[0].motion.xrel, m.dx) << "the motion as asked, however far the pointer could go";
    EXPECT_EQ(e[0].motion.yrel, m.dy);
  }

  float x = 0, y = 0;
  // x is 160 + 202 * 1.5 = 463 and y is 111 * 1.5 = 166.5, as there is no bar above the picture.
  InputTest::canvasToWindow(202, 111, 1280, 720, 640, x, y);  // scale 1.5, 160 px bars
  EXPECT_FLOAT_EQ(x, 463);
  EXPECT_FLOAT_EQ(y, 166.5f);
  // The smaller of 600 / 640 and 900 / 480 sets the scale. The picture is then 450 px high with a
  // 225 px bar above it, so y is 225 + 220 * 0.9375 = 431.25.
  InputTest::canvasToWindow(320, 220, 600, 900, 640, x, y);  // scale 0.9375, bars above and below
  EXPECT_FLOAT_EQ(x, 300);
  EXPECT_FLOAT_EQ(y, 431.25f);
}

// The counters start at uneven, non-zero values, so a check that read totals instead of
// differences from the baselines would fail at once.
TEST_F(InputTestDriver, CountsAreTakenSinceTheBaselinesAndTheReloadSoundOnlyForPlayersInPlay) {
  vesk::test::CueAudio audio;
  open();
  test->links.audio = &audio;
  board.mem.set16(L::kMode, 4);
  board.mem.set32(L::kShotsLive, 1);
  // Player 2's seat is left at 0. That is why two reloads below want the reload sound just once.
  board.mem.set32(L::kSeats, 5);  // player 1 in play, player 2 not
  board.rt.shotsOnScreen = {3, 4, 0, 0};
  board.rt.shotsOffScreen = {1, 1, 0, 0};
  audio.codeCounts[0xA01200] = 9;
  test->t.frame = 40;
  // The baselines are taken within this step, so every count to be measured has to change after
  // it.
  step(0);  // frame 41: the baselines
  ++board.rt.shotsOffScreen[0];
  ++board.rt.shotsOffScreen[1];
  ++audio.codeCounts[0xA01200];
  test->checkCounts(board.rt, 0, 0, 1, 1, 0, 0, "both reload");
  // `checkCounts` doesn't move the baselines. The earlier reloads still count as 1/1 here, and
  // only the extra shot makes the line fail.
  ++board.rt.shotsOnScreen[1];
  test->checkCounts(board.rt, 0, 0, 1, 1, 0, 0, "a shot too many");
  board.mem.set32(L::kShotsLive, 0);  // a cut-scene: no sound is wanted
  // The counts now match what is wanted, but the sound heard earlier still counts as 1 against a
  // wanted 0. So one call can pass its first line and fail its second.
  test->checkCounts(board.rt, 0, 1, 1, 1, 0, 0, "no shooting");
  EXPECT_EQ(report(), (std::vector<std::string>{
                          "ok   frame 41: both reload: shots 0/0 reloads 1/1 starts 0/0 (wanted 0/0 1/1 0/0)",
                          "ok   frame 41: both reload: the reload sound 1 time(s), wanted 1",
                          "FAIL frame 41: a shot too many: shots 0/1 reloads 1/1 starts 0/0 (wanted 0/0 1/1 0/0)",
                          "ok   frame 41: a shot too many: the reload sound 1 time(s), wanted 1",
                          "ok   frame 41: no shooting: shots 0/1 reloads 1/1 starts 0/0 (wanted 0/1 1/1 0/0)",
                          "FAIL frame 41: no shooting: the reload sound 1 time(s), wanted 0"}));
}

TEST_F(InputTestDriver, TheGunAimCheckComparesTheGunWithThePlayerRecordAndTheSight) {
  open();
  test->t.frame = 12;
  const std::uint32_t p1 = L::kSeats;
  const struct {
    float x, y;
    int recordX, recordFlag;
    bool want;  // the first line passes
  } kCases[] = {{100.02f, 50, 100, 1, true}, {100.2f, 50, 100, 1, false}, {100, 50, 99, 1, false}, {100, 50, 100, 0, false}};
  for (const auto& c : kCases) {
    board.rt.gunInput[0] = {1, 0, c.x, c.y, 0};
    // The record keeps the aim as 16-bit values at offsets 52 and 54 and the on-screen flag as a
    // byte at 60. The second player's record follows `kSeatBytes` later.
    board.mem.set16(p1 + 52, static_cast<std::uint16_t>(c.recordX));
    board.mem.set16(p1 + 54, 50);
    board.mem.set8(p1 + 60, static_cast<std::uint8_t>(c.recordFlag));
    test->checkGunAim(board.rt, 0, 100, 50, true, 0.05f, 1280, 720);
  }
  // Off the screen: no sight line, the record's flag must agree.
  board.rt.gunInput[1] = {0, 0, -300, 10, 0};
  board.mem.set8(p1 + L::kSeatBytes + 60, 0);
  // The record's aim is still (0, 0) while the gun is at (-300, 10), and the line passes all the
  // same: off the screen only the flag is compared with the record.
  test->checkGunAim(board.rt, 1, -300, 10, false, 0.05f, 1280, 720);
  const std::vector<std::string> lines = report();
  ASSERT_EQ(lines.size(), 9u);
  EXPECT_EQ(lines[0], "ok   frame 12: P1 gun (100.02, 50.00) on, wanted (100.00, 50.00) on; player aim (100, 50) on_screen 1");
  EXPECT_EQ(lines[1], "ok   frame 12: P1 cross centre on the aim pixel, arcade (0, 0) at the window middle (worst 0.000 px)");
  EXPECT_EQ(lines[2].substr(0, 27), "FAIL frame 12: P1 gun (100.");
  EXPECT_EQ(lines[4], "FAIL frame 12: P1 gun (100.00, 50.00) on, wanted (100.00, 50.00) on; player aim (99, 50) on_screen 1");
  EXPECT_EQ(lines[6], "FAIL frame 12: P1 gun (100.00, 50.00) on, wanted (100.00, 50.00) on; player aim (100, 50) on_screen 0");
  EXPECT_EQ(lines[8], "ok   frame 12: P2 gun (-300.00, 10.00) off, wanted (-300.00, 10.00) off; player aim (0, 0) on_screen 0");
}

}  // namespace

namespace {

// The first game's script through the main loop's own passes: the game
// screen's event route, the seats' input and the pause, over a board whose
// players 1 and 2 are in play and whose input task runs once a game frame.
struct FirstGameScript : InputTestDriver {
  // A real but hidden window, because the script resizes it and reads its size back.
  SDL_Window* window = nullptr;
  // The loop's pointer is cleared before the window is destroyed and before the base class takes
  // the loop down, so nothing there can reach a dead window. `w` is tested because a test may end
  // before a session exists.
  ~FirstGameScript() override {
    if (w) w->window = nullptr;
    if (window) SDL_DestroyWindow(window);
  }
  // The report's lines after the passes up to test frame `last`.
  std::vector<std::string> play(int last, const std::function<void()>& before = {}) {
    open(vesk::kGameScreen, true);
    // One sixtieth of a second in nanoseconds. The clock's refresh and the pacing's period are
    // given the same value, so that passes and game frames keep step.
    clock.refresh = 16'666'667;
    w->pacing.vsyncPeriod = 16'666'667;
    window = SDL_CreateWindow("input test", 640, 480, SDL_WINDOW_HIDDEN);
    EXPECT_NE(window, nullptr);
    w->window = window;
    board.mem.set16(L::kMode, 4);
    board.mem.set32(L::kShotsLive, 1);
    board.mem.set32(L::kSeats, 5);
    board.mem.set32(L::kSeats + L::kSeatBytes, 5);
    // Stands in for the game's own input task, once per game tick. A paused pass ticks no game
    // frame, so it doesn't run there.
    hooks.game.sceneViewerTicked = [](vesk::game::Runtime& rt) { rt.input_task_stand_in(0); };
    hooks.inputTestStep = [this](int point, vesk::game::Runtime& rt, int width, int height) {
      test->step(point, rt, width, height);
    };
    // Runs after the defaults and before the first pass, so a test can replace the board's memory,
    // the hooks or the script's stage and none of it is overwritten.
    if (before) before();
    // Test frames count from 0, so reaching frame `last` takes one pass more: `play(171)` makes
    // 172 passes.
    passes(last + 1);
    return report();
  }
  // Compares whole lines, so a line with the right wording but another count is not found.
  static bool has(const std::vector<std::string>& lines, const std::string& line) {
    return std::find(lines.begin(), lines.end(), line) != lines.end();
  }
};

TEST_F(FirstGameScript, TheKeysButtonsPauseAndTwoMiceReachTheGameAsScripted) {
  const std::vector<std::string> lines = play(171);
  ASSERT_FALSE(lines.empty());
  // One input frame in every test frame from 10, none in the paused ones.
  for (int f = 10; f <= 171; ++f) {
    // The pause is open in frames 145 and 146 and again in 170 and 171. The game doesn't tick
    // there, so the line must be absent, not failed.
    const bool paused = f == 145 || f == 146 || f == 170 || f == 171;
    const std::string line = "ok   frame " + std::to_string(f) + ": the input task ran once this frame";
    EXPECT_EQ(has(lines, line), !paused) << f;
  }
  // A selection, looked up in any order. In the 496 x 384 window the aim (100, 50) counts from the
  // middle (248, 192) with y upwards, giving pixel (348, 142).
  const std::string want[] = {
      "ok   frame 37: window 496x384 (pixels 496x384), wanted 496x384",
      "ok   frame 37: P1 gun (100.00, 50.00) on, wanted (100.00, 50.00) on; player aim (100, 50) on_screen 1",
      "ok   frame 37: P1 crosshair at pixel (348.0, 142.0), the game's point at (348.0, 142.0)",
      "ok   frame 83: press + release in one frame: shots 1/0 reloads 0/0 starts 0/0 (wanted 1/0 0/0 0/0)",
      "ok   frame 85: trigger pressed (held): shots 1/0 reloads 0/0 starts 0/0 (wanted 1/0 0/0 0/0)",
      "ok   frame 88: trigger held / released: shots 0/0 reloads 0/0 starts 0/0 (wanted 0/0 0/0 0/0)",
      "ok   frame 91: two clicks in one frame (one shot: the arcade reads the trigger once a frame): shots 1/0 "
      "reloads 0/0 starts 0/0 (wanted 1/0 0/0 0/0)",
      "ok   frame 94: reload: 6 rounds (6)",
      "ok   frame 98: key 1 = P1 start: shots 0/0 reloads 0/0 starts 1/0 (wanted 0/0 0/0 1/0)",
      "ok   frame 100: a Space key repeat: shots 0/0 reloads 0/0 starts 0/0 (wanted 0/0 0/0 0/0)",
      "ok   frame 101: Space = P2 trigger: shots 0/1 reloads 0/0 starts 0/0 (wanted 0/1 0/0 0/0)",
      "ok   frame 105: Alt+Enter: the window stays hidden",
      "ok   frame 105: Alt+Enter is not P2's reload: shots 0/0 reloads 0/0 starts 0/0 (wanted 0/0 0/0 0/0)",
      "ok   frame 106: F11: shots 0/0 reloads 0/0 starts 0/0 (wanted 0/0 0/0 0/0)",
      "ok   frame 139: P2 gun (234.36, 12.23) on, wanted (234.36, 12.23) on; player aim (234, 12) on_screen 1",
      "ok   frame 145: paused: no game frame",
      "ok   frame 145: P and a click in one frame: the pause, no shot: shots 0/0 reloads 0/0 starts 0/0 (wanted "
      "0/0 0/0 0/0)",
      "ok   frame 146: Down: Exit selected",
      "ok   frame 147: the click before the pause does not fire after it: shots 0/0 reloads 0/0 starts 0/0 "
      "(wanted 0/0 0/0 0/0)",
      "ok   frame 148: one mouse used, the keyboard-mouse 303 silent: the desktop cursor (absolute)",
      "ok   frame 149: a second mouse used: relative mode, P1 = mouse 101, P2 = mouse 202",
      "ok   frame 152: two mice: P1 moved (15.0, 5.0) pixels, wanted (15.0, 5.0)",
      "ok   frame 152: two mice: P2 moved (-13.0, 27.0) pixels, wanted (-13.0, 27.0)",
      "ok   frame 153: mouse 202 left = P2 shot: shots 0/1 reloads 0/0 starts 0/0 (wanted 0/1 0/0 0/0)",
      "ok   frame 158: relative mode: the desktop cursor's click (ID 0) ignored: shots 0/0 reloads 0/0 starts "
      "0/0 (wanted 0/0 0/0 0/0)",
      "ok   frame 159: P2's mouse pushed out of the window: off the screen",
      "ok   frame 164: P1 back on the screen: a shot: shots 1/0 reloads 0/0 starts 0/0 (wanted 1/0 0/0 0/0)",
      "ok   frame 171: Down: Exit",
  };
  for (const std::string& line : want) EXPECT_TRUE(has(lines, line)) << line;
  for (const std::string& line : lines) {
    EXPECT_TRUE(line.rfind("ok   frame ", 0) == 0 || line.rfind("FAIL frame ", 0) == 0) << line;
    // The board plays no sound and has no game view (which carries the
    // keyboard player's aim through a resize); the display may be smaller
    // than the largest windows. Nothing else fails on this path.
    if (line.rfind("FAIL", 0) == 0 && line.find(": the reload sound ") == std::string::npos &&
        line.find(": P2 gun (") == std::string::npos) {
      // Both "ok   frame " and "FAIL frame " are 11 characters long, so the number starts at the
      // same place in either kind of line.
      const int f = std::atoi(line.c_str() + 11);
      EXPECT_TRUE((f >= 10 && f <= 33) || (f >= 58 && f <= 79) || f == 95 || f == 96) << line;
    }
  }
}

TEST_F(FirstGameScript, ADroppedBindingOrADoubledEventShowsAsFailedChecks) {
  // Player 2 without a fire key: Space no longer fires.
  std::vector<std::string> lines =
      play(101, [this] { s->settings.keyBinds[1].keys[4] = {0, static_cast<int>(SDL_SCANCODE_RCTRL)}; });
  EXPECT_TRUE(has(lines, "FAIL frame 101: Space = P2 trigger: shots 0/0 reloads 0/0 starts 0/0 (wanted 0/1 0/0 0/0)"));
  // Player 1's start key still passes, which shows that the changed binding spoils only the check
  // that depends on it.
  EXPECT_TRUE(has(lines, "ok   frame 98: key 1 = P1 start: shots 0/0 reloads 0/0 starts 1/0 (wanted 0/0 0/0 1/0)"));
  // The input task run twice a game frame: every frame's check fails, and
  // a click counts one shot too many.
  lines = play(83, [this] {
    hooks.game.sceneViewerTicked = [](vesk::game::Runtime& rt) {
      rt.input_task_stand_in(0);
      rt.input_task_stand_in(0);
    };
  });
  // The once-per-frame check begins at frame 10, and with two runs per tick each of these frames
  // must fail, not only those with a click.
  for (int f = 10; f <= 83; ++f)
    EXPECT_TRUE(has(lines, "FAIL frame " + std::to_string(f) + ": the input task ran once this frame")) << f;
  EXPECT_TRUE(has(lines, "FAIL frame 83: press + release in one frame: shots 2/0 reloads 0/0 starts 0/0 (wanted 1/0 0/0 0/0)"));
}

// Boss Mode's game passes: the Hermit's cut-scene held to skip with key 1
// through the loop's own hold-to-skip, the setting off and then on.
TEST_F(FirstGameScript, TheHermitsCutSceneIsHeldOffThenOnAndSkippedAndTheExitFollows) {
  int skipped = 0;
  bool exited = false;
  // The stage is set before any pass, so the first game's script never begins. The frame stays at
  // -1 and the lines are placed by their wait count instead.
  const std::vector<std::string> lines = play(400, [&] {
    test->t.stage = vesk::kStageBossMode;
    board.mem.set16(L::kMode, 4);
    board.mem.set32(L::kShotsLive, 0);  // a cut-scene
    board.mem.set8(L::kChapter, 2);
    board.rt.letterbox = 40;
    board.rt.bossMode.begin(4);  // the front end's Hermit choice
    // Replaced by a flag, so the test sees that Exit was chosen without a front end to return to.
    loop->pause.exit = [&] { exited = true; };
    // The loop's real skip rules are used here, so the board's state set above decides whether a
    // hold may count.
    hooks.game.canSkipCutscene = [](const vesk::MainLoop& l) { return vesk::canSkipCutscene(l); };
    hooks.game.canHoldSkip = [](const vesk::MainLoop& l) { return vesk::canHoldSkip(l); };
    // The cut-scene ends a few frames into the skip.
    hooks.game.sceneViewerTicked = [&](vesk::game::Runtime& rt) {
      // The counter rises only in ticks where the skip is running, because the left side is tested
      // first. The tenth such tick turns shooting back on, which ends the cut-scene.
      if (loop->screen.skipping && ++skipped == 10) rt.mem.set32(L::kShotsLive, 1);
      // Written again in every tick so that the fight check finds this chapter whatever ran
      // before. The value counts from 0: 2 is reported as chapter 3.
      rt.mem.set8(L::kChapter, 2);
    };
  });
  const std::string want[] = {
      "ok   frame -1: Hold to Skip Cut-scenes Off: held 0.7 s, no ring (wait 41, ",
      "ok   frame -1: On: start key pressed and held 1 s: the ring at 50 %, no skip yet (wait 105, ",
      "ok   frame -1: the ring in the bottom bar's middle (640, ",
      "ok   frame -1: Boss Mode (the Hermit): chapter 3, boss 2 (wait 120, ",
      "ok   frame -1: held 2 s: the skip starts (121 frames) (wait 166, ",
      "ok   frame -1: the skip: the cut-scene over within a second (wait 167, "};
  ASSERT_EQ(lines.size(), std::size(want));
  // Only the beginnings are compared, and in order. Holding for 1 s fills half the ring and 2 s
  // starts the skip, seen after 121 frames, one more than 2 * 60.
  for (std::size_t i = 0; i < lines.size(); ++i) EXPECT_EQ(lines[i].rfind(want[i], 0), 0u) << lines[i];
  EXPECT_EQ(test->t.hermitStep, 7);
  EXPECT_TRUE(exited) << "the pause's Exit ends the Boss Mode game";
  // The script turns this setting off and on for its own checks, so it must hand back the value
  // the player had.
  EXPECT_EQ(s->settings.holdskip, 1) << "the player's setting is back";
}

// The fight check tells the Boss Mode run (its mode) from the boss being
// fought: the Hermit alone or in an all-bosses run passes, another boss,
// another chapter or no run fails.
struct BossFightCase {
  const char* what;
  // Mode 0 starts no run at all, and the chapter counts from 0. A boss of 0 or more replaces the
  // one chosen by the mode, which lets a case stand partway through a longer run.
  int mode, chapter, boss;  // boss -1: the one the mode starts with
  const char* line;
};
// Shown by its name, so the case's listed name stays the same from build to
// build.
void PrintTo(const BossFightCase& c, std::ostream* out) { *out << c.what; }
struct BossFightCheck : FirstGameScript, ::testing::WithParamInterface<BossFightCase> {};

TEST_P(BossFightCheck, WantsTheHermitInChapterThree) {
  const BossFightCase& c = GetParam();
  // The fight check comes at wait 120, so 126 passes are enough to reach it, and it has to be the
  // only line written by then.
  const std::vector<std::string> lines = play(125, [&] {
    test->t.stage = vesk::kStageBossMode;
    if (c.mode != 0) board.rt.bossMode.begin(c.mode);
    // Must follow `begin`, which picks the run's first boss and would overwrite an index set
    // earlier.
    if (c.boss >= 0) board.rt.bossMode.index = c.boss;
    loop->pause.exit = [] {};
    hooks.game.sceneViewerTicked = [&c](vesk::game::Runtime& rt) {
      rt.mem.set8(L::kChapter, static_cast<std::uint8_t>(c.chapter));
    };
  });
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(lines[0].rfind(c.line, 0), 0u) << lines[0];
}

// Mode 4 starts at boss 2 and mode 2 at boss 0, while mode 6 is moved to boss 2 by hand and must
// pass as well. The fourth case has the right boss in chapter value 1, reported as chapter 2, so
// the chapter alone makes it fail.
INSTANTIATE_TEST_SUITE_P(
    Cases, BossFightCheck,
    ::testing::Values(
        BossFightCase{"HermitChosen", 4, 2, -1, "ok   frame -1: Boss Mode (the Hermit): chapter 3, boss 2 (wait 120, "},
        BossFightCase{"AllBossesAtTheHermit", 6, 2, 2,
                      "ok   frame -1: Boss Mode (the Hermit): chapter 3, boss 2 (wait 120, "},
        BossFightCase{"ChariotChosen", 2, 2, -1, "FAIL frame -1: Boss Mode (the Hermit): chapter 3, boss 0 (wait 120, "},
        BossFightCase{"HermitInAnotherChapter", 4, 1, -1,
                      "FAIL frame -1: Boss Mode (the Hermit): chapter 2, boss 2 (wait 120, "},
        BossFightCase{"NoBossMode", 0, 2, -1, "FAIL frame -1: Boss Mode (the Hermit): chapter 3, boss 0 (wait 120, "}),
    [](const ::testing::TestParamInfo<BossFightCase>& info) { return std::string(info.param.what); });

// The second game: the first game pass after the classic menus is frame
// 300; frame 302 waits until player 1 can shoot, then the triggers in play,
// player 2 joining and the auto-reload setting.
TEST_F(FirstGameScript, TheSecondGameWaitsForTheShootingThenPlaysAsScripted) {
  // The 61 passes leave room for the whole script: frames 300 to 326 take 27, and the wait at
  // frame 302 may add up to 29 more.
  const std::vector<std::string> lines = play(60, [&] {
    test->t.stage = vesk::kStageClassicMenus;
    test->t.step = 599;
    board.mem.set32(L::kShotsLive, 0);  // not ready to shoot
    board.mem.set32(L::kSeats + L::kSeatBytes, 0);  // player 2 joins with key 2
    s->settings.autoreload = 0;
    hooks.game.sceneViewerTicked = [](vesk::game::Runtime& rt) {
      rt.input_task_stand_in(0);
      // Holds the shooting back until game frame 20, so that frame 302 really has to wait and
      // isn't passed straight through.
      if (rt.frameNumber == 20) rt.mem.set32(L::kShotsLive, 1);
      // Player 2's START puts player 2 in play, as the game's own join does.
      if (rt.startPresses[1] > 0) rt.mem.set32(L::kSeats + L::kSeatBytes, 5);
    };
  });
  EXPECT_GT(test->t.wait, 0);
  // The exact wait depends on how many game frames ran before frame 302, so it is only bounded
  // here. The measured number then goes into the expected line below.
  EXPECT_LT(test->t.wait, 30);
  EXPECT_EQ(test->t.stage, vesk::kStageSecondGame);
  const std::string want[] = {
      "ok   frame 302: second game: the shooting started after " + std::to_string(test->t.wait) +
          " frames (P1 state 5, shot_enable 1)",
      "ok   frame 302: in play: a shot (no reload sound): shots 1/0 reloads 0/0 starts 0/0 (wanted 1/0 0/0 0/0)",
      "ok   frame 303: in play: right button = reload: shots 0/0 reloads 1/0 starts 0/0 (wanted 0/0 1/0 0/0)",
      "ok   frame 304: in play: trigger at the window's corner = reload: shots 0/0 reloads 1/0 starts 0/0 (wanted "
      "0/0 1/0 0/0)",
      "ok   frame 305: in play: Enter = P2 reload (P2 not in play: no sound): shots 0/0 reloads 0/1 starts 0/0 "
      "(wanted 0/0 0/1 0/0)",
      "ok   frame 309: P2 joined with key 2: state 5",
      "ok   frame 309: in play: Enter = P2's keyboard reload: shots 0/0 reloads 0/1 starts 0/0 (wanted 0/0 0/1 0/0)",
      "ok   frame 310: auto reload on: a shot: shots 1/0 reloads 0/0 starts 0/0 (wanted 1/0 0/0 0/0)",
      "ok   frame 323: auto reload off: a shot: shots 1/0 reloads 0/0 starts 0/0 (wanted 1/0 0/0 0/0)",
      "ok   frame 324: auto reload off: no reload: shots 0/0 reloads 0/0 starts 0/0 (wanted 0/0 0/0 0/0)",
  };
  for (const std::string& line : want) EXPECT_TRUE(has(lines, line)) << line;
  // No frame of the script ran early: nothing before the wait ended but
  // the frames up to 302.
  for (const std::string& line : lines) {
    const int f = std::atoi(line.c_str() + 11);
    // The stage starts after the first game, so a line with a lower frame would mean that a check
    // of the first game's script had run.
    EXPECT_TRUE(f >= 300) << line;
  }
  EXPECT_EQ(s->settings.autoreload, 0) << "the player's auto reload is back from frame 326";
}

}  // namespace
