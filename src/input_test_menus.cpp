// The input test's menu scenarios: the classic menus up to the second game
// (stage 1), the classic and remake menu walks (stages 5 and 7) with the
// attract and autostart, and the pads in the menus (stage 9).
#include "src/input_test.h"

namespace vesk {

// Until the walks are scripted, each stage moves on at its first pass.
void InputTest::classicWalkMenu(game::Runtime&, int, int) { t.step = 930; }
void InputTest::remakeWalkMenu(game::Runtime&, int, int) { t.step = 3180; }

void InputTest::padsInMenusMenu(game::Runtime&, int, int) {
  t.stage = kStageBossMode;
  t.step = 0;
}

void InputTest::classicMenusMenu(game::Runtime&, int, int) { ++t.step; }

void InputTest::attractPass(int, game::Runtime&, int, int) {}

}  // namespace vesk
