// The input test's second game after its first stretch, by test frame: the
// start checks and the M key, the pad and binding case counts, the window
// edges with touch, pen and mouse, the shot flash and light-gun aids.
#include "src/input_test.h"
#include "src/input_test_later.h"

namespace vesk {

bool InputTest::laterGameWait(game::Runtime&, int, int) { return false; }

void InputTest::laterGameEvents(game::Runtime& rt, int width, int height) {
  later::startChecks(*this, rt, width, height);
  later::edgeEvents(*this, rt, width, height);
  later::flashEvents(*this, rt);
}

void InputTest::laterGameChecks(game::Runtime& rt, int width, int height) {
  later::flashChecks(*this, rt, width, height);
  later::edgeChecks(*this, rt, width, height);
}

bool InputTest::edgesSeriesRunning() const { return t.later.edgeSeries; }

}  // namespace vesk
