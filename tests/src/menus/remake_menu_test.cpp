// Where the menu's remake frames are composed: the choice of GPU layers or
// the CPU picture for each kind of page, the scale set before the update,
// and no HUD drawing for a frame that was not layered.
#include "src/menus/remake_menu.h"

#include <gtest/gtest.h>

#include "game/frontend/frontend.h"
#include "game/hud/window_fit.h"

namespace vesk {
namespace {

using game::Frontend;

TEST(RemakeMenu, RemakePagesGoToTheGpuWhileAHudCanComposeThem) {
  const struct {
    int look, page;
    bool view, hud, cpu, layered;
  } cases[] = {
      {2, Frontend::kMainMenu, false, true, false, true},
      {2, Frontend::kMainMenu, false, false, false, false},  // no HUD
      {1, Frontend::kMainMenu, false, true, false, false},   // a classic page
      {2, Frontend::kMainMenu, false, true, true, false},    // the CPU switch
      {2, Frontend::kGallery, true, true, true, true},       // but the model view
      {2, Frontend::kScenes, true, true, true, true},
      {2, Frontend::kGallery, false, true, true, false},
  };
  for (const auto& c : cases) {
    Frontend f;
    f.pageLook = c.look;
    f.pageId = c.page;
    f.galleryView = c.view;
    EXPECT_EQ(remakeLayered(f, c.hud, c.cpu), c.layered) << c.look << c.page << c.view << c.hud << c.cpu;
  }
}

TEST(RemakeMenu, TheFrameModeFollowsTheWindowAndANonLayeredFrameDrawsNothing) {
  Frontend f;
  f.pageLook = 2;
  remakeFrameMode(f, 1080, false);
  EXPECT_EQ(f.scale, 2.25f);
  EXPECT_FALSE(f.layered);
  EXPECT_FALSE(drawRemakeLayers(f, nullptr, 1920, 1080, {}));
  remakeFrameMode(f, 1440, true);
  EXPECT_EQ(f.scale, 3.0f);
  EXPECT_TRUE(f.layered);
  EXPECT_FALSE(drawRemakeLayers(f, nullptr, 1920, 1080, {})) << "no HUD to draw with";
}

}  // namespace
}  // namespace vesk
