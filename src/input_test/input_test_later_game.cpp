// The input test's second game after its first stretch: the opening's
// cut-scene script during the start's wait, then by test frame the
// start checks and the M key, the pad and binding case counts, the window
// edges with touch, pen and mouse, the shot flash and light-gun aids,
// Photo Mode and the end of the game.
#include "src/input_test/input_test.h"
#include "src/input_test/input_test_later.h"

namespace vesk {

// The opening's script rides on the start's wait: its steps up to the
// rescue's scene run in the passes the wait holds, its last step in every
// game pass. It never holds the frame itself.
bool InputTest::laterGameWait(game::Runtime& rt, int, int) {
  if (t.skipThisPass) later::openingWaitPass(*this, rt);
  later::openingAfterWait(*this, rt);
  return false;
}

void InputTest::laterGameEvents(game::Runtime& rt, int width, int height) {
  later::startChecks(*this, rt, width, height);
  later::edgeEvents(*this, rt, width, height);
  later::flashEvents(*this, rt);
  later::photoEvents(*this, rt, width, height);
}

void InputTest::laterGameChecks(game::Runtime& rt, int width, int height) {
  later::flashChecks(*this, rt, width, height);
  later::edgeChecks(*this, rt, width, height);
  later::photoChecks(*this, rt);
}

bool InputTest::edgesSeriesRunning() const { return t.later.edgeSeries; }

}  // namespace vesk
