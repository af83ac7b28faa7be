/*
 * Pins the exact wording of the viewer's three hint lines, spacing included. The keys line is
 * checked over a table of switch combinations, while the over line and the effects line have plain
 * tests of their own. The input style picks the button names, and the free camera changes which
 * actions are listed.
 */
#include "game/sceneview/viewer_hints.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>

namespace {

using vesk::game::fxLine;
using vesk::game::keysLine;
using vesk::game::overLine;

// Style 0 is the standard pad: A, B, X, Y, LB, RB, LS, RS, View.
constexpr int kPad = 0, kKeyboard = -1;

// The fields stand in the order of keysLine's parameters, so a case reads like a call with its
// expected line at the end.
struct Keys {
  bool paused, slow, freeCam;
  int style;
  bool fast, slowCam;
  const char* line;
};

// A case's name in the test list: its switches, never the padding's bytes.
void PrintTo(const Keys& c, std::ostream* os) {
  *os << (c.paused ? "paused_" : "") << (c.slow ? "slow_" : "") << (c.freeCam ? "freeCam_" : "")
      << (c.fast ? "fast_" : "") << (c.slowCam ? "slowCam_" : "") << (c.style == kPad ? "pad" : "keyboard");
}

// Empty, as the cases need no shared setup; TEST_P still needs a fixture class that carries the
// parameter type.
class ViewerKeysLine : public testing::TestWithParam<Keys> {};

TEST_P(ViewerKeysLine, Text) {
  const Keys& c = GetParam();
  EXPECT_EQ(keysLine(c.paused, c.slow, c.freeCam, c.style, c.fast, c.slowCam), c.line);
}

// State words come first, in the order PAUSED, SLOW, SLOW CAM, FREE CAM. With the free camera on,
// S moves the camera and C sets the slow cam, so slow motion moves to M and the clean view is not
// listed. The fast switch adds FAST to the pad's line; on the keyboard the line stays the same.
INSTANTIATE_TEST_SUITE_P(
    Cases, ViewerKeysLine,
    testing::Values(
        Keys{false, false, false, kKeyboard, false, false,
             "Space pause  R replay  S slow  F free cam  C clean view  T subtitles  A actors  Esc back"},
        // The slow cam shows only with the free camera on.
        Keys{false, false, false, kKeyboard, false, true,
             "Space pause  R replay  S slow  F free cam  C clean view  T subtitles  A actors  Esc back"},
        Keys{true, true, false, kKeyboard, false, false,
             "PAUSED  SLOW  Space pause  R replay  S slow  F free cam  C clean view  T subtitles  A actors  Esc back"},
        Keys{true, true, true, kKeyboard, true, true,
             "PAUSED  SLOW  SLOW CAM  FREE CAM  WASD QE move  right-drag look  wheel zoom  Shift / Ctrl speed  "
             "C slow cam  F off  Space pause  M slow  R replay  Esc back"},
        Keys{false, false, false, kPad, false, false,
             "A pause  X replay  Y slow  LS free cam  RB clean view  D-Down subtitles  LB actors  B back"},
        Keys{false, false, true, kPad, false, false,
             "FREE CAM  Sticks move / look  LB / RB down / up  LS speed  View slow cam  RS off  A pause  X replay  "
             "B back"},
        Keys{false, true, true, kPad, true, true,
             "SLOW  SLOW CAM  FREE CAM FAST  Sticks move / look  LB / RB down / up  LS speed  View slow cam  RS off  "
             "A pause  X replay  B back"}));

// The free camera adds one entry, its off key, between replay and back; the rest of the line does
// not change.
TEST(ViewerOverLine, KeyboardAndPadWithAndWithoutTheFreeCamera) {
  EXPECT_EQ(overLine(false, kKeyboard), "Over.  R replay  Esc back");
  EXPECT_EQ(overLine(true, kKeyboard), "Over.  R replay  F free cam off  Esc back");
  EXPECT_EQ(overLine(false, kPad), "Over.  X replay  B back");
  EXPECT_EQ(overLine(true, kPad), "Over.  X replay  RS free cam off  B back");
}

// The second call mixes On and Off, so a switch passed to the wrong label would show.
TEST(ViewerFxLine, EachEffectAfterItsLabel) {
  EXPECT_EQ(fxLine(false, false, false), "1 Hit Sparks Off  2 Muzzle Flash Off  3 Blood Off  H Hide hints");
  EXPECT_EQ(fxLine(true, false, true), "1 Hit Sparks On  2 Muzzle Flash Off  3 Blood On  H Hide hints");
}

}  // namespace
