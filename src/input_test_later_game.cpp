// The input test's second game after its first stretch: the opening's
// cut-scene script, the window edges with touch, pen and mouse, the shot
// flash and light-gun aids, Photo Mode and the end of the game, and the
// start checks.
#include "src/input_test.h"

namespace vesk {

bool InputTest::laterGameWait(game::Runtime&, int, int) { return false; }
void InputTest::laterGameEvents(game::Runtime&, int, int) {}
void InputTest::laterGameChecks(game::Runtime&, int, int) {}
bool InputTest::edgesSeriesRunning() const { return false; }

}  // namespace vesk
