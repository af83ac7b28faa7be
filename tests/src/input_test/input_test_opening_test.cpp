// The input test's opening cut-scene script over a modelled opening: a
// chapter card, a scene the arcade lets the player skip by its own means,
// scenes only the hold-to-skip may skip, a rescue's gift scene and play
// again. The model keeps the session's rules: a ring grows only for a press
// made where the hold-to-skip applies, Escape opens and closes the pause,
// and play clears the rescue's lock.
#include <gtest/gtest.h>

#include <SDL3/SDL.h>

#include <string>
#include <vector>

#include "port/layout.h"
#include "tests/src/input_test_fixture.h"

namespace {

using L = vesk::port::A;

struct InputTestOpening : vesk::test::InputTestFixture {
  bool canSkip = false, canHold = false;
  bool fresh = false;  // the start key went down where the hold-to-skip applied
  double hold = 0;

  void begin() {
    hooks.game.canSkipCutscene = [this](const vesk::MainLoop&) { return canSkip; };
    hooks.game.canHoldSkip = [this](const vesk::MainLoop&) { return canHold; };
    InputTestFixture::begin(vesk::kStageSecondGame, 301);
  }
  // What the session makes of the pass's events.
  void react(const std::vector<SDL_Event>& sent) {
    for (const SDL_Event& e : sent) {
      if (e.type == SDL_EVENT_KEY_DOWN && e.key.scancode == SDL_SCANCODE_ESCAPE) loop->paused = !loop->paused;
      if (e.key.scancode != SDL_SCANCODE_1) continue;
      if (e.type == SDL_EVENT_KEY_DOWN) fresh = canHold;
      if (e.type == SDL_EVENT_KEY_UP) fresh = false;
    }
    hold = fresh && canHold ? hold + 1.0 / 60 : 0;
    loop->screen.heldSeconds = hold;
  }
};

TEST_F(InputTestOpening, TheScriptRunsToItsEndWithTheRingOnlyWhereItMayShow) {
  begin();
  int giftPasses = 0;
  for (int pass = 0; pass < 2000 && test.t.openingStep != 10; ++pass) {
    const int step = test.t.openingStep;
    const bool card = pass < 10, arcade = step == 3 || step == 4;
    if (step >= 8) ++giftPasses;
    const bool over = giftPasses > 40;
    if (over) {
      board.mem.set8(L::kLetterboxTarget, 2);
      loop->screen.rewardScene = false;  // play is back
    }
    canSkip = !card && !over;
    canHold = canSkip && !arcade && !loop->screen.rewardScene;
    board.mem.set8(L::kModeFlags, card ? 0x20 : 0);
    board.mem.set32(L::kSkippable, arcade ? 1 : 0);
    test.step(vesk::kPointGameInput, board.rt, 640, 480);
    EXPECT_EQ(test.t.frame, 301) << "the start's wait holds the frame";
    // The session's own handling follows the step, which may have set the
    // rescue's lock.
    canHold = canHold && !loop->screen.rewardScene;
    react(events());
    test.step(vesk::kPointGameChecks, board.rt, 640, 480);
  }
  EXPECT_EQ(test.t.openingStep, 10);
  std::vector<std::string> got;
  for (const std::string& line : lines()) got.push_back(line.substr(0, line.find(" (wait")));
  const std::vector<std::string> wanted = {
      "ok   frame 301: the opening: the key held from the chapter card on",
      "ok   frame 301: start key held on the chapter card: no ring there (0 frames with one)",
      "ok   frame 301: start key held from the card into the cut-scene: no ring without a new press",
      "ok   frame 301: Escape in a cut-scene: the pause",
      "ok   frame 301: Escape again: the cut-scene goes on",
      "ok   frame 301: start key pressed and held 3.2 s where the arcade has its own skip: no ring, no skip",
      "ok   frame 301: after the SKIP section: a new press held 1 s: the ring at 50 %",
      "ok   frame 301: let go early: the ring gone, the cut-scene goes on",
      "ok   frame 301: a rescue's gift scene: key held 41 frames to the scene's end, no ring, no skip (0 frames "
      "with one)",
      "ok   frame 301: the rescue's lock gone once the play is back (frame 0)",
  };
  EXPECT_EQ(got, wanted);
}

TEST_F(InputTestOpening, ARingOnTheChapterCardIsCountedAndAStuckCardGivesUp) {
  begin();
  loop->screen.heldSeconds = 0.5;  // a ring while the card shows
  board.mem.set8(L::kModeFlags, 0x20);
  for (int pass = 0; pass < 5; ++pass) {
    test.step(vesk::kPointGameInput, board.rt, 640, 480);
    events();
  }
  EXPECT_EQ(test.t.openingStep, 1);
  EXPECT_EQ(test.t.later.ringFrames, 4) << "the passes after the key went down";
  // The card goes, the hold-to-skip never applies: the mark follows the
  // wait, so the 30 passes count from the first skippable pass.
  board.mem.set8(L::kModeFlags, 0);
  for (int pass = 0; pass < 50; ++pass) {
    test.step(vesk::kPointGameInput, board.rt, 640, 480);
    events();
  }
  EXPECT_EQ(test.t.openingStep, 1);
  EXPECT_EQ(test.t.wait - test.t.later.openingMark, 0);
}

}  // namespace
