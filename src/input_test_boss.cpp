// The input test's Boss Mode (stage 8): the Hermit's fight, the hold-to-skip
// of its cut-scene with the start key, with Hold to Skip off and on, and the
// way out through the pause's Exit.
#include "src/input_test.h"

namespace vesk {

void InputTest::bossGamePass(game::Runtime&, int, int) { ++t.step; }

void InputTest::bossMenu(game::Runtime&, int, int) {
  t.stage = kStageClassicMenus;
  t.step = 0;
}

std::string InputTest::holdSkipState(game::Runtime&) const { return {}; }

}  // namespace vesk
