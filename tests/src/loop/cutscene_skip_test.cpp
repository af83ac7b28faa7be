// The hold-to-skip of a cut-scene on the virtual clock: fire held through
// the route over passes of given lengths, the pause opened and closed on
// the way, and the fast-forward's ticks.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "game/audio/audio.h"
#include "game/runtime/runtime.h"
#include "port/layout.h"
#include "src/loop/game_screen.h"
#include "tests/src/game_screen_fixture.h"
#include "tests/support/log_capture.h"

namespace {

using vesk::test::buttonEvent;
using vesk::test::keyEvent;

struct CutSceneSkip : vesk::test::GameScreenFixture {
  bool cutScene = false, holdSkip = true;

  void begin(std::vector<std::string> args = {"--no-launcher"}) {
    start(std::move(args));
    board.mem.set16(vesk::port::A::kMode, 4);
    hooks.game.canSkipCutscene = [this](const vesk::MainLoop&) { return cutScene; };
    hooks.game.canHoldSkip = [this](const vesk::MainLoop&) { return holdSkip; };
  }
  // A pass that began ms after the previous one: its events routed, then
  // the pause step.
  void pass(double ms, std::vector<SDL_Event> events = {}) {
    clock.t += static_cast<std::uint64_t>(ms * 1e6);
    send(std::move(events));
    loop->screen.pauseStep(*loop);
  }
};

TEST_F(CutSceneSkip, TwoSecondsOfHeldFireSkipCountedAQuarterSecondAPassAtMost) {
  const SDL_Event press = buttonEvent(SDL_BUTTON_LEFT, true), release = buttonEvent(SDL_BUTTON_LEFT, false);
  const SDL_Event escape = keyEvent(SDL_SCANCODE_ESCAPE, SDLK_ESCAPE);
  struct Step {
    const char* what;
    double ms;
    std::vector<SDL_Event> events;
    bool cutScene;
    double held;
    bool skipping;
  };
  const std::vector<Step> steps = {
      {"the first pass", 100, {}, false, 0, false},
      {"fire held in play", 100, {press}, false, 0, false},
      {"the cut-scene begins under the hold", 100, {}, true, 0, false},
      {"still the old hold", 500, {}, true, 0, false},
      {"released", 100, {release}, true, 0, false},
      {"held again", 100, {press}, true, 0.1, false},
      {"a stalled pass counts a quarter second", 1000, {}, true, 0.35, false},
      {"a pass", 250, {}, true, 0.6, false},
      {"the pause opens: the count stands", 250, {escape}, true, 0.6, false},
      {"paused", 500, {}, true, 0.6, false},
      {"the pause closes and the hold goes on", 250, {escape}, true, 0.85, false},
      {"a pass", 250, {}, true, 1.1, false},
      {"a pass", 250, {}, true, 1.35, false},
      {"a pass", 250, {}, true, 1.6, false},
      {"a pass", 250, {}, true, 1.85, false},
      {"two seconds", 150, {}, true, 2.0, true},
      {"skipping", 100, {}, true, 2.0, true},
      {"the cut-scene is over", 100, {}, false, 0, false},
  };
  begin();
  loop->s.audio = std::make_unique<vesk::game::Audio>();
  vesk::test::LogCapture log;
  for (const Step& step : steps) {
    cutScene = step.cutScene;
    pass(step.ms, step.events);
    EXPECT_NEAR(loop->screen.heldSeconds, step.held, 1e-9) << step.what;
    EXPECT_EQ(loop->screen.skipping, step.skipping) << step.what;
    EXPECT_EQ(loop->s.audio->fastForward.load(), step.skipping) << step.what << ": the audio's flag";
  }
  EXPECT_EQ(log.count("cut-scene skip: held 2.0 s, from frame "), 1);
  EXPECT_EQ(log.count("cut-scene skip: done at frame "), 1);
}

// A fire key held over two passes of 100 ms: it counts while the keyboard
// shows it down; the scripted runs' keys, which the keyboard never shows,
// count by their mark.
TEST_F(CutSceneSkip, AFireKeyCountsWhileTheKeyboardShowsItDownOrInAScriptedRun) {
  const struct {
    const char* what;
    std::vector<std::string> args;
    bool inputTest;
    double held;
  } kCases[] = {
      {"a pushed key the keyboard does not show down", {"--no-launcher"}, false, 0},
      {"the input test: passes of 1/60 s", {"--no-launcher"}, true, 2.0 / 60},
      {"the typing mode's test play", {"--no-launcher", "--qwel-play"}, false, 0.2},
  };
  for (const auto& c : kCases) {
    begin(c.args);
    if (c.inputTest) s->run.inputTest = "input.txt";
    cutScene = true;
    const auto fire = static_cast<SDL_Scancode>(s->settings.keyBinds[1].keys[4][0]);  // player 2's Fire
    pass(100);
    pass(100, {keyEvent(fire, SDLK_SPACE)});
    EXPECT_TRUE(loop->screen.heldKeys[fire]) << c.what;
    pass(100);
    EXPECT_NEAR(loop->screen.heldSeconds, c.held, 1e-9) << c.what;
    s->run.inputTest.clear();
  }
}

TEST_F(CutSceneSkip, TheSkipTraceShowsEveryThirtiethFrameOfASkippableCutSceneOnce) {
  setenv("VESK_SKIP_TRACE", "", 1);  // set, though empty
  begin();
  unsetenv("VESK_SKIP_TRACE");
  board.mem.set8(vesk::port::A::kLetterboxTarget, 3);
  board.mem.set32(vesk::port::A::kSkippable, 1);
  board.mem.set8(vesk::port::A::kModeFlags, 0x21);
  cutScene = true;
  board.rt.frameNumber = 59;
  pass(100);
  board.rt.frameNumber = 60;
  pass(100, {buttonEvent(SDL_BUTTON_LEFT, true)});
  pass(100);  // the same frame again
  cutScene = false;
  board.rt.frameNumber = 90;
  pass(100);
  EXPECT_EQ(text(out),
            "frame 60: skip trace: held 1 stale 0 fast 0 heldS 0.00 holdSkip 1 reward 0/3 skip_on 1 card 32\n");
}

TEST_F(CutSceneSkip, AFastForwardRunsThirtyTicksAPassUntilTheCutSceneEnds) {
  begin();
  loop->startSchedule();
  const std::uint64_t from = board.rt.frameNumber;
  hooks.game.canSkipCutscene = [&](const vesk::MainLoop& l) { return l.game.runtime->frameNumber < from + 40; };
  loop->screen.skipping = true;
  vesk::test::LogCapture log;
  EXPECT_EQ(passes(1), 30u) << "without waiting for the clock";
  EXPECT_EQ(passes(1), 10u) << "the ticks stop with the cut-scene";
  EXPECT_TRUE(loop->screen.skipping);
  passes(1);
  EXPECT_FALSE(loop->screen.skipping) << "the next pass ends the fast-forward";
  EXPECT_EQ(log.count("cut-scene skip: done at frame "), 1);
}

}  // namespace
