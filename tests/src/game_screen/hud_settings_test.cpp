// The HUD's settings as the running settings give them.
#include "src/game_screen/hud_settings.h"

#include <gtest/gtest.h>

#include "game/hud/hud.h"
#include "game/settings/launch_config.h"

namespace {

// Puts one Hud and one LaunchConfig through applyHudSettings three times, changing a few settings
// between the calls. Because the Hud is reused, each call has to overwrite what the one before
// left: frameAspect goes from 1.6 at aspect 2 back to 0, wideView is off at aspect 1 and on again
// at aspect 0, and sightShown[0] follows the last argument.
TEST(HudSettings, TheRunningSettingsOfThePictureHitMarksCardsAndSights) {
  vesk::game::LaunchConfig c;
  c.aspect = 2;
  c.widen2d = 0;
  c.hitmarks = 1;
  c.bossnames = 1;
  c.showcrosshairs = 0;
  c.cutcross = 1;
  c.sights[2].style = 5;
  vesk::game::Hud hud;
  vesk::applyHudSettings(hud, c, {"/a", "/b"}, false);
  EXPECT_TRUE(hud.wideView && hud.wideSides);
  EXPECT_FLOAT_EQ(hud.frameAspect, 1.6f);
  EXPECT_TRUE(hud.widen2D && hud.smoothHitMarks && hud.codenamesOnly);
  EXPECT_FALSE(hud.showCrosshairs);
  EXPECT_EQ(hud.cutsceneCrosshairs, 1);
  EXPECT_EQ(hud.seatSights[2].style, 5);
  EXPECT_EQ(hud.crosshairDirs, (std::vector<std::string>{"/a", "/b"}));
  EXPECT_TRUE(hud.sightShown[0]);

  c.aspect = 1;  // 4:3
  c.widen2d = 1;
  vesk::applyHudSettings(hud, c, {}, true);
  EXPECT_FALSE(hud.wideView || hud.wideSides || hud.widen2D);
  EXPECT_EQ(hud.frameAspect, 0.0f);
  EXPECT_FALSE(hud.sightShown[0]) << "the typing mode offline";
  EXPECT_TRUE(hud.sightShown[1]);
  c.aspect = 0;
  vesk::applyHudSettings(hud, c, {}, false);
  EXPECT_TRUE(hud.wideView);
  EXPECT_EQ(hud.frameAspect, 0.0f) << "no cap but for 16:10";
  EXPECT_TRUE(hud.sightShown[0]);
}

}  // namespace
