// The input test's pad and binding case runners: the built-in pad and
// binding self-tests' case bodies, run with the test's context.
#include "src/input_test.h"

namespace vesk {

void InputTest::caseRunnersBefore(game::Runtime&, int, int) {}
void InputTest::caseRunnersAfter(game::Runtime&, int, int) {}

}  // namespace vesk
