// The live menu background's record as the remake backdrop's input: what
// the GPU is told to show follows the record from frame to frame, and a
// picture in memory is drawn on the CPU.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <vector>

#include "game/frontend/frontend.h"
#include "game/frontend/remake_layers.h"
#include "src/menus/live_backdrop.h"

namespace vesk {
namespace {

TEST(LiveBackdrop, TheRecordDecidesWhatTheLayeredBackdropShows) {
  game::Frontend fe;
  fe.layered = true;
  fe.menuSprites.addImage(209, 4, 4, std::vector<std::uint8_t>(64, 100));
  const game::Frontend::RemakeLayers& l = *fe.layers;

  // Coming: the record holds the front end's picture back.
  BackgroundRecord r;
  r.hold = true;
  liveBackdropInputs(r, fe);
  fe.rBackground();
  EXPECT_EQ(l.backdropPixels, nullptr);
  EXPECT_EQ(l.fromPicture, 1);

  // The first live picture fades in from the still.
  r = BackgroundRecord{};
  r.texture = 11;
  r.width = 1280;
  r.height = 720;
  r.previous = 12;
  r.previousWidth = 640;
  r.previousHeight = 480;
  r.blend = 0.25f;
  liveBackdropInputs(r, fe);
  fe.rBackground();
  EXPECT_EQ(l.backdropTexture, 11u);
  EXPECT_EQ(l.backdropW, 1280);
  EXPECT_EQ(l.backdropH, 720);
  EXPECT_EQ(l.fromTexture, 12u);
  EXPECT_FLOAT_EQ(l.backdropAlpha, 0.25f);
  EXPECT_FLOAT_EQ(l.fromUv[0], 0);  // the 4:3 still fits the 4:3 menu whole
  EXPECT_FLOAT_EQ(l.fromUv[2], 1);

  // The background stopped: its empty record brings the sprite back.
  liveBackdropInputs(BackgroundRecord{}, fe);
  fe.rBackground();
  EXPECT_EQ(l.backdropTexture, 0u);
  EXPECT_EQ(l.backdropPixels, fe.backdropArt.data());
  EXPECT_EQ(l.fromTexture, 0u);
  EXPECT_FLOAT_EQ(l.backdropAlpha, 1);
}

// The paused game's picture in memory is drawn on the CPU; when the settings
// close and open again over a new pause whose pixels lie where the last
// one's lay, the new picture is drawn, not the one kept.
TEST(LiveBackdrop, ANewPictureInMemoryIsDrawnAnewWhereverItLies) {
  game::Frontend fe;
  fe.pageId = game::Frontend::kOptions;
  std::vector<std::uint8_t> pixels(4 * 4 * 4, 200);
  BackgroundRecord r;
  r.texture = 5;
  r.width = r.height = 4;
  r.pixels = pixels.data();
  liveBackdropInputs(r, fe);
  EXPECT_EQ(fe.livePixels, pixels.data());
  ASSERT_TRUE(fe.rBackground());
  const std::uint8_t first = fe.backdropRgb[(240 * 640 + 320) * 3];
  liveBackdropInputs(r, fe);
  EXPECT_FALSE(fe.rBackground()) << "the same picture, kept";

  liveBackdropInputs(BackgroundRecord{}, fe);  // closed
  EXPECT_EQ(fe.livePixels, nullptr);
  std::fill(pixels.begin(), pixels.end(), std::uint8_t{20});
  liveBackdropInputs(r, fe);  // the next pause's picture at the same address
  ASSERT_TRUE(fe.rBackground());
  EXPECT_LT(fe.backdropRgb[(240 * 640 + 320) * 3], first);
}

}  // namespace
}  // namespace vesk
