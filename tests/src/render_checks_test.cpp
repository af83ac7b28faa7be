// The render run's developer camera and pause box: the camera of the
// switch's text, and the box's lines as the HUD gets them.
#include "src/render_checks.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <numbers>

#include "game/hud/hud.h"

namespace vesk {
namespace {

// Feeds camera text to devCamera and a bare Hud to pauseTestBox, then reads back the plain
// structs, so nothing is drawn. The text gives x, y, z, yaw, pitch and field of view in that
// order, with angles in degrees that come out in radians. What the text cannot set, such as shift
// and keyBand, is carried over from the camera passed in.
TEST(DevCamera, TheTextsNumbersInDegreesWithTheirDefaults) {
  Camera from;
  from.shift[0] = 0.25f;  // kept from the view's camera
  from.keyBand = 3;
  const float deg = std::numbers::pi_v<float> / 180;
  const Camera origin = devCamera("0,0,0", from);
  EXPECT_EQ(origin.pos[0], 0);
  EXPECT_EQ(origin.pos[2], 0);
  EXPECT_EQ(origin.yaw, 0);
  EXPECT_EQ(origin.pitch, 0);
  EXPECT_FLOAT_EQ(origin.fovY, 46 * deg);
  EXPECT_FLOAT_EQ(origin.nearPlane, 0.1f);
  EXPECT_TRUE(origin.freeCam);
  EXPECT_EQ(origin.shift[0], 0.25f);
  EXPECT_EQ(origin.keyBand, 3);

  const Camera placed = devCamera("1.5,-2,30,90,-10,60", from);
  EXPECT_EQ(placed.pos[0], 1.5f);
  EXPECT_EQ(placed.pos[1], -2);
  EXPECT_EQ(placed.pos[2], 30);
  EXPECT_FLOAT_EQ(placed.yaw, 90 * deg);
  EXPECT_FLOAT_EQ(placed.pitch, -10 * deg);
  EXPECT_FLOAT_EQ(placed.fovY, 60 * deg);

  // Reading stops at the first part that is no number: 4 is taken, x ends it, and the 9 after it
  // never reaches pos[2].
  const Camera junk = devCamera("4,x,9", from);
  EXPECT_EQ(junk.pos[0], 4);
  EXPECT_EQ(junk.pos[1], 0) << "the rest is not read";
  EXPECT_EQ(junk.pos[2], 0);
  EXPECT_FLOAT_EQ(junk.fovY, 46 * deg);
}

TEST(PauseTestBox, RetryOrSettingsAndTheGameOverMenu) {
  game::Hud hud;
  pauseTestBox(hud, 1, false, false);
  EXPECT_EQ(hud.pauseSel, 1);
  ASSERT_FALSE(hud.pauseLines.empty());
  // A copy, because the next pauseTestBox call rewrites hud.pauseLines.
  const std::vector<std::string> retry = hud.pauseLines;
  EXPECT_EQ(retry, (std::vector<std::string>{"PAUSED", "Continue", "Retry Chapter", "Exit"}));

  pauseTestBox(hud, -1, true, false);
  EXPECT_EQ(hud.pauseSel, -1) << "the lines are there, the box hidden";
  EXPECT_EQ(hud.pauseLines.front(), "PAUSED");
  EXPECT_NE(hud.pauseLines, retry) << "Settings in place of Retry Chapter";

  EXPECT_EQ(std::count(hud.pauseLines.begin(), hud.pauseLines.end(), "Retry Chapter"), 0);

  // The last flag wins over the one before it: that one is still true here, yet Retry Chapter is
  // back.
  pauseTestBox(hud, 0, true, true);
  EXPECT_EQ(hud.pauseLines, (std::vector<std::string>{"GAME OVER", "Retry Chapter", "Exit"}))
      << "the game-over menu's lines";
}

}  // namespace
}  // namespace vesk
