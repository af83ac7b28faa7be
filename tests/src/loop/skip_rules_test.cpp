// When a cut-scene may be skipped, on synthetic work memory: each condition
// of the pull's skip and of the hold-to-skip turned against a state that
// allows both, and the reward scene's flag through its bars.
#include "src/loop/skip_rules.h"

#include <gtest/gtest.h>

#include <functional>

#include "port/layout.h"
#include "port/mem.h"

namespace {

using vesk::port::A;

// Work memory of a game in a cut-scene that both tests allow.
struct CutScene {
  vesk::port::Mem mem;
  int letterbox = 40;
  vesk::SkipFacts facts;
  CutScene() {
    // The range is mapped before anything is written, because the mode below and the memory
    // changes of the cases go into it.
    mem.map(0x500000, 0x100000);
    mem.set16(A::kMode, 4);
    facts.holdSkip = true;
  }
};

TEST(SkipRules, EachConditionOfThePullAndTheHoldAgainstACutSceneThatAllowsBoth) {
  struct Case {
    const char* what;
    std::function<void(CutScene&)> change;
    bool skip, hold;
  };
  // A row expects the hold only where it expects the skip as well. The last two rows split the
  // mode flags' byte: 0x20 alone stops the hold, and 0xDF, which is 0xFF without 0x20, stops
  // neither.
  const Case cases[] = {
      {"a cut-scene of the game", [](CutScene&) {}, true, true},
      {"online", [](CutScene& c) { c.facts.online = true; }, false, false},
      {"the attract", [](CutScene& c) { c.facts.attract = true; }, false, false},
      {"the viewer", [](CutScene& c) { c.facts.viewer = true; }, false, false},
      {"game over's mode", [](CutScene& c) { c.mem.set16(A::kMode, 5); }, false, false},
      {"shots live", [](CutScene& c) { c.mem.set32(A::kShotsLive, 1); }, false, false},
      {"no letterbox", [](CutScene& c) { c.letterbox = 0; }, false, false},
      {"hold-to-skip off", [](CutScene& c) { c.facts.holdSkip = false; }, true, false},
      {"a reward scene's bars", [](CutScene& c) { c.mem.set8(A::kLetterboxTarget, 5); }, true, false},
      {"the reward flag", [](CutScene& c) { c.facts.reward = true; }, true, false},
      {"the game's skip word", [](CutScene& c) { c.mem.set32(A::kSkippable, 1); }, true, false},
      {"the skip word in the typing mode",
       [](CutScene& c) {
         // The word alone turns the hold off in the row before, so the true expected here has to
         // come from the typing mode.
         c.mem.set32(A::kSkippable, 1);
         c.facts.typing = true;
       },
       true, true},
      {"mode flag 0x20", [](CutScene& c) { c.mem.set8(A::kModeFlags, 0x20); }, true, false},
      {"other mode flags", [](CutScene& c) { c.mem.set8(A::kModeFlags, 0xDF); }, true, true},
  };
  for (const Case& k : cases) {
    // A fresh state for each row, so that one row's change cannot carry over into the next.
    CutScene c;
    k.change(c);
    EXPECT_EQ(vesk::canSkipCutscene(c.mem, c.letterbox, c.facts), k.skip) << k.what;
    EXPECT_EQ(vesk::canHoldSkip(c.mem, c.letterbox, c.facts), k.hold) << k.what;
  }
}

TEST(SkipRules, TheRewardFlagHoldsFromTheBarsFiveUntilTheyAreTwoOrTheGameLeavesItsMode) {
  CutScene c;
  struct Step {
    const char* what;
    int bars, mode;
    bool reward;
  };
  // The steps build on one another: bars 3 give false in the first step and true in the sixth,
  // because the bars 5 between them set the flag. The last step keeps bars 3, so that the mode
  // alone ends it.
  const Step steps[] = {
      {"no reward yet", 3, 4, false}, {"the reward's bars", 5, 4, true}, {"bars 4 keep it", 4, 4, true},
      {"bars 2 end it", 2, 4, false}, {"again", 5, 4, true},             {"bars 3 keep it", 3, 4, true},
      {"mode 5 ends it", 3, 5, false},
  };
  bool reward = false;
  for (const Step& s : steps) {
    c.mem.set8(A::kLetterboxTarget, static_cast<std::uint8_t>(s.bars));
    c.mem.set16(A::kMode, static_cast<std::uint16_t>(s.mode));
    // The last result goes back in, since memory alone cannot tell bars 3 before a reward from
    // bars 3 during one.
    reward = vesk::rewardSceneAfter(reward, c.mem);
    EXPECT_EQ(reward, s.reward) << s.what;
  }
}

}  // namespace
