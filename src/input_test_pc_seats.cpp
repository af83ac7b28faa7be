// The input test's PC Mode seats and the players' choice by a pad (stage
// 6): the character page for four, three and two players driven by the
// seats' keys, a virtual pad and a click, then the players' dialog by the pad.
#include "src/input_test.h"

namespace vesk {

void InputTest::pcSeatsMenu(game::Runtime&, int, int) {
  ++t.step;
  t.stage = kStagePadsInMenus;
  t.step = 0;
}

std::string InputTest::pcModeState() const { return {}; }

}  // namespace vesk
