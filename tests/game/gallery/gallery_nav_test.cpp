/*
 * Drives one gallery object through its selection, motion, view and backdrop calls and checks the
 * state each leaves behind. The checks inside a test depend on their order: a limit reached by one
 * call is the starting point of the next. View targets such as pitchTo and panTo are held apart
 * from the current values such as pitch and panNow, and the tests look at both.
 */
#include <cmath>

#include "tests/game/gallery/gallery_fixture.h"

namespace vesk::test {
namespace {

using game::galleryEntries;

TEST_F(GalleryTest, SelectWrapsAndStepsWithinTheCategory) {
  openGallery();
  struct Case {
    int index, expected;
  };
  // The list holds 70 entries, 0 to 69, and an index wraps by a full modulo: 140 and -71 lie too
  // far out for a single subtraction or addition of 70, which would leave 70 and -1.
  for (const Case& c : {Case{-1, 69}, Case{70, 0}, Case{140, 0}, Case{-71, 69}, Case{44, 44}}) {
    gallery.select(c.index);
    EXPECT_EQ(gallery.current, c.expected) << c.index;
  }
  gallery.select(69);
  // A step wraps inside the category, not the whole list: from 69 a plain wrap would give 0, but
  // this category begins at 61.
  gallery.step(1);
  EXPECT_EQ(gallery.current, 61) << "the last cut entry wraps to MrG";
  gallery.step(-1);
  EXPECT_EQ(gallery.current, 69);
  gallery.select(15);
  gallery.step(-1);
  EXPECT_EQ(gallery.current, 45) << "back from the first creature wraps to the category's last";
  // Category 2 runs from 15 to 45 and positions count from 0, so the last is 45 - 15 = 30 and the
  // count 31.
  EXPECT_EQ(gallery.indexInCategory(), 30);
  EXPECT_EQ(gallery.countInCategory(2), 31);
  EXPECT_EQ(gallery.countInCategory(6), 0);
  gallery.select(0);
  EXPECT_EQ(gallery.indexInCategory(), 0);
}

TEST_F(GalleryTest, CategoriesReturnToTheirLastEntryButPlayersStartOver) {
  openGallery();
  gallery.select(1);
  gallery.selectCategory(0);
  EXPECT_EQ(gallery.current, 0);
  gallery.select(20);
  // Category 4 has not been visited yet, so it opens on its first entry; category 2 then comes
  // back to the entry it was left on.
  gallery.selectCategory(4);
  EXPECT_EQ(gallery.current, 51) << "first item";
  gallery.selectCategory(2);
  EXPECT_EQ(gallery.current, 20);
  // Numbers with no category behind them leave the selection alone.
  gallery.selectCategory(6);
  gallery.selectCategory(-1);
  EXPECT_EQ(gallery.current, 20);
}

TEST_F(GalleryTest, SelectKeyMatchesExactly) {
  EXPECT_TRUE(gallery.selectKey("t35")) << "a closed gallery keeps the key for open";
  EXPECT_EQ(gallery.current, 46);
  openGallery();
  EXPECT_EQ(gallery.current, 46);
  EXPECT_TRUE(gallery.selectKey("t2"));
  EXPECT_EQ(gallery.current, 0);
  // Near misses of t2: another case, a trailing space, a bare prefix and nothing. Each is refused
  // and the selection stays where it was.
  for (const char* key : {"T2", "t2 ", "t", ""}) EXPECT_FALSE(gallery.selectKey(key)) << key;
  EXPECT_EQ(gallery.current, 0);
}

TEST_F(GalleryTest, MotionsFollowPrefixesThenKindOrder) {
  openGallery();
  gallery.select(0);
  // The three "MO_p_" motions, idle, walk, death; the unprefixed one is
  // not offered.
  EXPECT_EQ(gallery.motions, (std::vector<std::int32_t>{5, 20, 9}));
  // motion is a position in motions, not a motion number: 0 to 2 here, wrapping at both ends. The
  // frame and the bounds are set by hand so that the second step has something to reset.
  gallery.nextMotion(1);
  gallery.frame = 2;
  gallery.boundsKnown = true;
  gallery.nextMotion(1);
  EXPECT_EQ(gallery.motion, 2);
  EXPECT_EQ(gallery.frame, 1);
  EXPECT_FALSE(gallery.boundsKnown);
  gallery.nextMotion(1);
  EXPECT_EQ(gallery.motion, 0);
  gallery.nextMotion(-1);
  EXPECT_EQ(gallery.motion, 2);

  // A body without prefix matches or seen motions shows all that fit,
  // ordered Idle, Walk, other, Attack, Hit, Death.
  gallery.custom = galleryEntries()[0];
  gallery.custom.motions = "MO_none";
  gallery.useCustom = true;
  // pick rebuilds the list from the custom entry. Motion 30 now appears and, being neither idle,
  // walk nor death, falls between 20 and 9.
  gallery.pick();
  EXPECT_EQ(gallery.motions, (std::vector<std::int32_t>{5, 20, 30, 9}));
  gallery.useCustom = false;

  gallery.select(57);  // the clock: four still models, its damage steps
  EXPECT_EQ(gallery.motions, (std::vector<std::int32_t>{0xD12, 0xD13, 0xD14, 0xD15}));
  gallery.motion = 3;
  gallery.boundsKnown = true;
  gallery.nextMotion(1);
  EXPECT_EQ(gallery.motion, 0);
  EXPECT_TRUE(gallery.boundsKnown) << "a still model's steps keep the bounds";
  gallery.select(22);  // no skeleton for Ebitan C here
  EXPECT_TRUE(gallery.motions.empty());
  // An empty list gives no length to wrap by, so the step must leave motion at 0 rather than take
  // a remainder by zero.
  gallery.nextMotion(1);
  EXPECT_EQ(gallery.motion, 0);
}

TEST_F(GalleryTest, ViewControlsKeepTheirLimits) {
  openGallery();
  gallery.select(0);
  const float pi = 3.1415927f;
  // From yaw 0 the half turn ties; it rounds away from zero, to -pi.
  EXPECT_FLOAT_EQ(gallery.yawTo, -pi);
  EXPECT_FLOAT_EQ(gallery.pitchTo, -0.12f);
  // The factor works inversely: a small one runs up to the upper limit 4, a large one down to
  // 0.25.
  gallery.zoom(0.1f);
  EXPECT_FLOAT_EQ(gallery.zoomTo, 4);
  gallery.zoom(100);
  EXPECT_FLOAT_EQ(gallery.zoomTo, 0.25f);
  // -0.12 + 5 would be 4.88; the pitch stops at 1.3.
  gallery.turn(0, 5);
  EXPECT_FLOAT_EQ(gallery.pitchTo, 1.3f);
  gallery.spin = true;
  gallery.turn(0, -0.1f);
  EXPECT_TRUE(gallery.spin) << "a pitch turn alone keeps the spin";
  gallery.turnNow(0.5f, 0);
  EXPECT_FALSE(gallery.spin);
  EXPECT_FLOAT_EQ(gallery.yaw, -pi + 0.5f);
  gallery.pan(9, -9);
  EXPECT_FLOAT_EQ(gallery.panTo[0], 1.5f);
  EXPECT_FLOAT_EQ(gallery.panTo[1], -1);
  gallery.viewHeight = 0;
  // Pixels count as fractions of the view height: -1 / 1 takes the x pan from 1.5 to 0.5, and 1.5
  // / 1 takes y from -1 to 0.5. At height 100, ten pixels add 0.1.
  gallery.panPixels(-1, 1.5f);
  EXPECT_FLOAT_EQ(gallery.panTo[0], 0.5f) << "a view under 2 pixels high divides by 1";
  EXPECT_FLOAT_EQ(gallery.panNow[1], 0.5f);
  gallery.viewHeight = 100;
  gallery.panPixels(10, 0);
  EXPECT_FLOAT_EQ(gallery.panTo[0], 0.6f);

  // The reset turns back the short way, keeping whole turns.
  gallery.yaw = 7 * pi;
  // The rest yaw is -pi, and 7 pi is that plus four whole turns, so the target is where the view
  // already stands.
  gallery.resetView();
  EXPECT_NEAR(gallery.yawTo, 7 * pi, 1e-4);
  EXPECT_FLOAT_EQ(gallery.zoomTo, 1);
  EXPECT_FLOAT_EQ(gallery.panTo[0], 0);
  gallery.select(53);  // the coin: its own pitch
  EXPECT_FLOAT_EQ(gallery.pitchTo, -60 * pi / 180);
  EXPECT_FLOAT_EQ(gallery.pitch, gallery.pitchTo) << "select snaps the view";

  // With remakeLook set, select starts the entry at fade 0 and 0.06 to the side.
  gallery.remakeLook = true;
  gallery.select(0);
  EXPECT_EQ(gallery.fade, 0);
  EXPECT_FLOAT_EQ(gallery.panNow[0], 0.06f);
}

TEST_F(GalleryTest, BackdropsLightsAndSources) {
  openGallery();
  gallery.cycleBackground(-1);
  EXPECT_EQ(gallery.background, 8);
  // There are nine backdrops, 0 to 8: 8 + 2 = 10 wraps to 1.
  gallery.cycleBackground(2);
  EXPECT_EQ(gallery.background, 1);
  const char* labels[] = {"Game", "Front", "Front right", "Right", "Back right", "Back", "Back left", "Left", "Front left"};
  for (int light = 0; light < 9; ++light) {
    gallery.light = light;
    EXPECT_EQ(gallery.lightLabel(), labels[light]);
  }
  // A negative light falls back to the first label instead of indexing before the list.
  gallery.light = -2;
  EXPECT_EQ(gallery.lightLabel(), "Game");
  gallery.boundsKnown = true;
  // Asking for a source that is not there keeps the old one, yet the bounds still have to be
  // measured again.
  gallery.setSource(Source::Pc);
  EXPECT_EQ(gallery.source, Source::Arcade) << "there is no PC source";
  EXPECT_FALSE(gallery.boundsKnown);
}

}  // namespace
}  // namespace vesk::test
