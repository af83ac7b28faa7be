// The remake walk's rows that this build does not script yet: the live
// menu background, the window churn, the remake boot and the autostart, the
// Quit question's tint and the Gallery's own state. Each such row fails its
// check with a line that says so, so that a run never passes them unseen.
#include "src/input_test.h"
#include "src/input_test_walk.h"

namespace vesk {

void remakeRowStart(InputTest&, game::Runtime&) {}
void remakeRowPass(InputTest&, game::Runtime&, int, int, int, int) {}

bool remakeRowCondition(InputTest& test, game::Runtime&, int kind, int, int) {
  if (kind == 0) return true;
  test.reportLine("      row kind %d: not checked in this build", kind);
  return false;
}

void bootAttractPass(InputTest&, int, game::Runtime&, int, int) {}

}  // namespace vesk
