/*
 * Renders the gallery through OpenGL and checks the pixels read back, together with the state that
 * draw and update leave behind. Most tests fill the synthetic regions, open the gallery, select an
 * entry, clear to a known colour and draw. Thumbnails and portraits borrow the same drawing path
 * with a key colour behind the body, so their tests also check that the viewing state is put back.
 * The column layout and the key-colour reduction are tested as plain functions without a gallery.
 * Models must be added before openGallery, which writes the files.
 */
#include <array>
#include <cmath>

#include "render/gl.h"
#include "tests/game/gallery/gallery_fixture.h"
#include "tests/support/gl_target.h"
#include "tests/support/log_capture.h"
#include "tests/support/pc_writers.h"

namespace vesk::test {
namespace {

using Pixel = std::array<int, 3>;

class GalleryFrame : public GalleryTest {
 protected:
  void clearTo(float r, float g, float b) {
    // glClear obeys the scissor box, so with the test left on part of the old picture could
    // survive.
    gl::Disable(GL_SCISSOR_TEST);
    gl::ClearColor(r, g, b, 1);
    gl::Clear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  }
  // The -1 means that no page covers the view.
  void drawWhole() { gallery.draw(kWidth, kHeight, 0, 0, kWidth, kHeight, -1, nullptr); }
  // Takes y from the top, while OpenGL counts rows from the bottom: y 0 reads row kHeight - 1.
  Pixel at(int x, int y) {
    std::uint8_t rgba[4] = {};
    gl::ReadPixels(x, kHeight - 1 - y, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
    return {rgba[0], rgba[1], rgba[2]};
  }
};

TEST_F(GalleryFrame, MissingDataLeavesASentenceAndDrawsNothing) {
  openGallery();  // the body's nodes have no models in the stage
  struct Case {
    int entry;
    const char* message;
  };
  for (const Case& c : {Case{22, "No skeleton for this one"}, Case{0, "Not in the arcade files"},
                        Case{1, "No skeleton for this one"}}) {
    SCOPED_TRACE(c.entry);
    gallery.select(c.entry);
    // Green is the marker: a pixel that is still pure green was not drawn on.
    clearTo(0, 1, 0);
    drawWhole();
    EXPECT_EQ(gallery.message, c.message);
    EXPECT_EQ(at(kWidth / 2, kHeight / 2), (Pixel{0, 255, 0})) << "not even the backdrop";
    EXPECT_EQ(at(0, 0), (Pixel{0, 255, 0}));
  }
  gallery.source = Source::Pc;  // as if a PC source had gone
  gallery.select(0);
  drawWhole();
  EXPECT_EQ(gallery.message, "The PC files could not be read for this one");
  gallery.source = Source::Arcade;
  // The previous draw left a message, so this shows that a view of no height clears it before
  // giving up.
  gallery.draw(kWidth, kHeight, 0, 0, kWidth, 0, -1, nullptr);
  EXPECT_EQ(gallery.message, "") << "an empty view only clears the message";
}

TEST_F(GalleryFrame, BodyIsFramedOverItsBackdrop) {
  bodyModels();
  openGallery();
  gallery.select(0);
  gallery.background = 6;  // White
  clearTo(0, 1, 0);
  drawWhole();
  ASSERT_EQ(gallery.message, "");
  EXPECT_TRUE(gallery.boundsKnown);
  EXPECT_EQ(gallery.bodyPlacements.size(), 4u);
  EXPECT_EQ(gallery.viewHeight, kHeight);
  // The bounds hold the 10-unit triangles of the posed body.
  EXPECT_GE(gallery.boundsHalf[1], 5.0f);
  // The spot backdrop lights the white room; the vignette darkens a corner.
  const Pixel corner = at(0, 0), edge = at(kWidth / 2, 2);
  // The corner is no longer green, so the backdrop reached the edge of the view.
  EXPECT_NE(corner, (Pixel{0, 255, 0}));
  EXPECT_LT(corner[0], edge[0]) << "vignette";

  // A thumbnail pass draws over the key colour, with no vignette.
  gallery.thumbPass = true;
  // Cleared to green again, so the magenta found in the corner must come from the thumbnail pass
  // itself.
  clearTo(0, 1, 0);
  drawWhole();
  gallery.thumbPass = false;
  EXPECT_EQ(at(0, 0), (Pixel{255, 0, 255}));
  std::vector<std::uint8_t> picture(kWidth * kHeight * 4);
  gl::ReadPixels(0, 0, kWidth, kHeight, GL_RGBA, GL_UNSIGNED_BYTE, picture.data());
  // Counts the pixels that differ from the key colour. An exact comparison works because no
  // vignette shades the background in this pass.
  int body = 0;
  for (std::size_t i = 0; i < picture.size(); i += 4)
    body += !(picture[i] == 255 && picture[i + 1] == 0 && picture[i + 2] == 255);
  EXPECT_GT(body, 20) << "the body's triangles cover part of the key colour";
  EXPECT_LT(body, kWidth * kHeight);
  EXPECT_EQ(gallery.viewHeight, kHeight) << "not written by the thumbnail pass";

  // The page covering the lower part frames the model in the part above.
  gallery.draw(kWidth, kHeight, 0, 0, kWidth, kHeight, 0.7f, nullptr);
  EXPECT_EQ(gallery.viewHeight, kHeight / 2);
}

// With the PC models a chapter's sky comes from that chapter's PC stage:
// the arcade stage of the chapter is loaded, and uploaded, only where the
// PC stage lacks a model of the sky.
TEST_F(GalleryFrame, APcSkyLoadsNoArcadeStage) {
  // Builds one PC object per id, each with a single flat polygon, which is enough for the model to
  // count as present.
  const auto objects = [](std::initializer_list<std::uint16_t> ids) {
    std::vector<RbhObject> out;
    for (const std::uint16_t id : ids) {
      RbhGroup flat;
      flat.kind = 0;
      flat.polys = {RbhPoly{0}};
      out.push_back({id, 0xFFFF, {RbhRecord{0, {flat}, {}}}});
    }
    return out;
  };
  const std::vector<std::array<float, 3>> corners = {{0, 0, 0}, {0, 10, 0}, {3, 0, 0}};
  // "Chapter 2 sky" of an entry of the first chapter.
  constexpr int kChapter2Sky = 2;
  // The sky is made of models 1544 and 4664. The second case leaves out 4664, and that one gap is
  // enough to call for the arcade stage.
  const struct {
    std::initializer_list<std::uint16_t> skyModels;
    bool arcadeLoaded;
  } cases[] = {{{1544, 4664}, false}, {{1544}, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.arcadeLoaded ? "one model of the sky" : "the whole sky");
    TempDir pc;
    // The body's own models are in the creature files of both stages, so the body gives no reason
    // to fall back to the arcade data.
    for (const char* creatures : {"STAGE1/CREATURE/CREAT1", "STAGE1/CREATURE/CREAT2", "STAGE2/CREATURE/CREAT1",
                                  "STAGE2/CREATURE/CREAT2"})
      pc.write(std::string("ART/") + creatures + ".RBH", rbhFile(objects({kTorso, kHead, kArm, kHand}), corners, false));
    pc.write("ART/STAGE1/WORLD/WORLD1.RBH", rbhFile(objects({1}), corners, true));
    pc.write("ART/STAGE2/WORLD/WORLD2.RBH", rbhFile(objects(c.skyModels), corners, true));
    game::Gallery::Paths p = paths();
    p.pc = pc.path().string();
    // A new gallery for each case starts with no stages loaded or failed, so the counts below
    // belong to this draw.
    game::Gallery g;
    std::string error;
    ASSERT_TRUE(g.open(p, error)) << error;
    g.select(0);
    g.setSource(Source::Pc);
    // The entry belongs to chapter index 0, so stage index 1 can be wanted for the sky alone.
    ASSERT_EQ(game::entryChapter(game::galleryEntries()[0]), 0);
    g.background = kChapter2Sky;
    LogCapture log;
    g.draw(kWidth, kHeight, 0, 0, kWidth, kHeight, -1, nullptr);
    ASSERT_EQ(g.message, "") << ::testing::PrintToString(log.lines());
    EXPECT_TRUE(g.stages.count({Source::Pc, 1}));
    const std::pair<Source, int> arcade2{Source::Arcade, 1};
    // Loaded and failed stages are added together because either one shows that the arcade stage
    // was tried; whether the load worked does not matter here.
    EXPECT_EQ(g.stages.count(arcade2) + g.failedStages.count(arcade2), c.arcadeLoaded ? 1u : 0u)
        << ::testing::PrintToString(log.lines());
    EXPECT_EQ(log.count("gallery: arcade Chapter 2"), c.arcadeLoaded ? 1 : 0);
  }
}

TEST_F(GalleryFrame, ViewOutsideTheRectangleIsLeftAlone) {
  bodyModels();
  openGallery();
  gallery.select(0);
  gallery.background = 6;
  clearTo(0, 1, 0);
  // The view is the right half of the window, so a pixel near the left edge must keep its green.
  gallery.draw(kWidth, kHeight, kWidth / 2, 0, kWidth / 2, kHeight, -1, nullptr);
  EXPECT_EQ(at(2, kHeight / 2), (Pixel{0, 255, 0}));
  EXPECT_NE(at(kWidth - 8, kHeight / 2), (Pixel{0, 255, 0}));
}

TEST_F(GalleryFrame, UpdateEasesTheViewAndPlaysTheMotion) {
  openGallery();
  gallery.select(0);
  gallery.yawTo = gallery.yaw + 1;
  gallery.fade = 0;
  gallery.update(0.1f);
  // The gap of 1 shrinks by exp(-10 * dt): after 0.1 s about 0.368 of it is left.
  EXPECT_NEAR(gallery.yawTo - gallery.yaw, std::exp(-1.0f), 1e-4);
  // The fade takes 0.28 s in full, so 0.1 s brings it to about 0.357.
  EXPECT_NEAR(gallery.fade, 0.1f / 0.28f, 1e-5);
  // The clock counts sixtieths of a second and runs even while the motion is paused.
  EXPECT_FLOAT_EQ(gallery.clock, 6);
  EXPECT_FLOAT_EQ(gallery.frame, 1) << "not playing";
  gallery.playing = true;
  gallery.update(1 / 60.0f);
  EXPECT_NEAR(gallery.frame, 2, 1e-4);
  gallery.update(2 / 60.0f);
  // Frames start at 1, so 2 + 2 = 4 is already past the end of three frames and wraps to 1.
  EXPECT_NEAR(gallery.frame, 1, 1e-4) << "three frames wrap within [1, 4)";
  gallery.spin = true;
  const float before = gallery.yawTo;
  gallery.update(1);
  // Spinning moves the target angle, not the angle itself, by 0.5 per second.
  EXPECT_FLOAT_EQ(gallery.yawTo, before + 0.5f);
  gallery.close();
  gallery.update(1);
  EXPECT_FLOAT_EQ(gallery.yawTo, before + 0.5f) << "a closed gallery stands still";
}

}  // namespace
}  // namespace vesk::test

namespace vesk::test {
namespace {

TEST_F(GalleryTest, LookRowsTakeTheChosenBloodVariant) {
  // One variant group: colour arrays for red, green, blue and purple whose
  // first values are 28, 40, 50 and 60.
  const std::uint32_t group = 0x180000, arrays = 0x180100;
  ArcadeRegions::put32(regions.program, 0xC5A40, group);
  const std::int16_t values[4] = {28, 40, 50, 60};
  for (int a = 0; a < 4; ++a) {
    // The group is four pointers, one per colour, to arrays 8 bytes apart. Each array holds four
    // 16-bit values, and the same position across the arrays gives the variants of one value.
    ArcadeRegions::put32(regions.program, group + 4 * a, arrays + 8 * a);
    ArcadeRegions::put16(regions.program, arrays + 8 * a, static_cast<std::uint16_t>(values[a]));
    for (int j = 1; j < 4; ++j) ArcadeRegions::put16(regions.program, arrays + 8 * a + 2 * j, 7);  // all alike
  }
  openGallery();
  game::GalleryBlood b;
  struct Case {
    int color;
    bool rainbow;
    const char* rows;
  };
  // In 9:28 the value 28 is the red variant, so green turns it into 40 and purple into 60. Colour
  // 4 has no array and rainbow uses none, so both keep 28. Slot 9 is reported in each case, even
  // when its value stays the same.
  for (const Case& c : {Case{1, false, "5:66 7:81 9:40 11:61 "}, Case{3, false, "5:66 7:81 9:60 11:61 "},
                        Case{4, false, "5:66 7:81 9:28 11:61 "}, Case{2, true, "5:66 7:81 9:28 11:61 "}}) {
    b.color = c.color;
    b.rainbow = c.rainbow;
    gallery.setBlood(b);
    std::set<int> slots;
    EXPECT_EQ(gallery.lookRows("5:66 7:81 9:28 11:61", slots), c.rows) << c.color;
    EXPECT_EQ(slots, (std::set<int>{9}));
  }
  // The set starts with a stray 3 to show that lookRows empties it, even for null rows.
  std::set<int> slots{3};
  EXPECT_EQ(gallery.lookRows(nullptr, slots), "");
  EXPECT_TRUE(slots.empty());
  EXPECT_EQ(gallery.lookRows("7:7", slots), "7:7 ") << "a value whose variants are all alike is no blood row";
  EXPECT_TRUE(slots.empty());
}

}  // namespace
}  // namespace vesk::test

namespace vesk::test {
namespace {

// The page is 640 by 480 with columns at 0, 200 and 440, scaled by the smaller of w / 640 and h /
// 480. At 1920 x 1080 the scale is 2.25 and 480 pixels of width are spare: the middle column moves
// by half of them, 450 + 240 = 690, and the right one by the full amount, 990 + 480 = 1470. At 640
// x 600 the spare height is split, so top is 60.
TEST(GallerySplit, ColumnsKeepThePageOrSpreadApart) {
  struct Case {
    float w, h, scale, top, x0, x1, x2;
  };
  for (const Case& c : {Case{800, 600, 1.25f, 0, 0, 250, 550}, Case{1920, 1080, 2.25f, 0, 0, 690, 1470},
                        Case{640, 600, 1, 60, 0, 200, 440}}) {
    float scale = 0, top = -1, x[3] = {};
    game::Gallery::splitRect(c.w, c.h, scale, x, top);
    EXPECT_FLOAT_EQ(scale, c.scale) << c.w;
    EXPECT_FLOAT_EQ(top, c.top);
    EXPECT_FLOAT_EQ(x[0], c.x0);
    EXPECT_FLOAT_EQ(x[1], c.x1);
    EXPECT_FLOAT_EQ(x[2], c.x2);
  }
}

class GalleryThumbs : public GalleryTest {
 protected:
  static constexpr int kW = 100, kH = 140;
};

TEST_F(GalleryThumbs, ThumbnailsAreMadeAFewAtATimeOverTheKeyColour) {
  bodyModels();
  openGallery();
  GlTarget target(kW, kH);
  ASSERT_TRUE(target.complete());
  // Entry 5 lies outside the players being drawn, so a selection that was not put back would show.
  gallery.select(5);
  const float yawBefore = gallery.yaw;
  gallery.makeThumbs(kW, 139, 0, 3);
  EXPECT_TRUE(gallery.thumbs.empty()) << "a window under 140 pixels high";
  // The last argument limits how many thumbnails one call makes.
  gallery.makeThumbs(kW, kH, 0, 1);
  ASSERT_EQ(gallery.thumbs.size(), 1u);
  const std::vector<std::uint8_t>* t = gallery.thumb(0);
  ASSERT_NE(t, nullptr);
  // A thumbnail is half the rendered size each way: 50 by 70 pixels of four bytes.
  ASSERT_EQ(t->size(), 50u * 70u * 4u);
  int opaque = 0, clear = 0;
  for (std::size_t i = 3; i < t->size(); i += 4) {
    opaque += (*t)[i] == 255;
    clear += (*t)[i] == 0;
  }
  EXPECT_GT(opaque, 0) << "the body";
  EXPECT_GT(clear, 0) << "the key colour is left out";
  EXPECT_EQ(gallery.current, 5) << "the viewing state is put back";
  EXPECT_FLOAT_EQ(gallery.yaw, yawBefore);

  gallery.makeThumbs(kW, kH, 0, 1);  // G: no skeleton, an empty thumbnail
  EXPECT_EQ(gallery.thumbs.size(), 2u);
  // The empty result stays in the cache, so the entry counts as done, but thumb answers null for
  // it.
  EXPECT_EQ(gallery.thumb(1), nullptr);
  gallery.makeThumbs(kW, kH, 0, 5);
  EXPECT_EQ(gallery.thumbs.size(), 4u) << "each player drawn once";
  // Everything in this group is cached by now, so a further call adds nothing.
  gallery.makeThumbs(kW, kH, 0, 5);
  EXPECT_EQ(gallery.thumbs.size(), 4u);
  EXPECT_EQ(gallery.message, "") << "the view's own message is kept";
}

}  // namespace
}  // namespace vesk::test

namespace vesk::test {
namespace {

TEST(GalleryReduce, KeyPixelsBecomeTransparency) {
  // A 2 x 2 picture, bottom row first: one key pixel and three greys.
  const std::vector<std::uint8_t> pixels = {255, 0, 255, 255, 30, 60, 90, 255,  // bottom row
                                            10, 20, 30, 255, 20, 40, 60, 255};  // top row
  const std::vector<std::uint8_t> out = game::reduceKeyed(pixels, 2, 2, 1, 1);
  // The key pixel is left out of the colour: red is (30 + 10 + 20) / 3 = 20. Alpha is the covered
  // share, 3 / 4 of 255, cut to 191.
  EXPECT_EQ(out, (std::vector<std::uint8_t>{20, 40, 60, 191}));
  // The colour 250, 10, 250 is close to the key but not equal to it, and it still counts as key.
  // With no pixel left to average, the result is zero throughout.
  std::vector<std::uint8_t> allKey(16, 250);
  for (std::size_t i = 0; i < allKey.size(); i += 4) {
    allKey[i + 1] = 10;
    allKey[i + 3] = 255;
  }
  EXPECT_EQ(game::reduceKeyed(allKey, 2, 2, 1, 1), (std::vector<std::uint8_t>{0, 0, 0, 0}));
  // The top output row comes from the last rendered rows.
  std::vector<std::uint8_t> tall(2 * 4 * 4, 0);
  for (int i = 0; i < 8; ++i) tall[i * 4 + 3] = 255;
  // Row 3 of a picture two pixels wide starts at byte 3 * 2 * 4. Its red of 200 is averaged over
  // four pixels, giving 50 in the first output row.
  tall[3 * 2 * 4] = 200;  // the top rendered row
  const std::vector<std::uint8_t> rows = game::reduceKeyed(tall, 2, 4, 1, 2);
  EXPECT_EQ(rows[0], 50);
  EXPECT_EQ(rows[4], 0);
}

// Each effect draws the model of its age up to the last frame of its life:
// a hit splash at age 29 its 30th model (36), a stump spurt at age 57 its
// 58th (1188); one frame later both are gone.
TEST_F(GalleryFrame, EffectsDrawTheirModelToTheLastFrameOfTheirLife) {
  bodyModels();
  std::uint32_t word = 0x800;
  // Just these two models exist in the stage, so an effect at another age adds no placement.
  for (const std::uint32_t model : {36u, 1188u}) {
    ArcadeRegions::Polygon tri;
    tri.header = 2;
    tri.normal = {0, 0, 1};
    tri.a = tri.b = {0, 1, 0};
    regions.model(model, word, ArcadeRegions::stream({-1, 0, 0}, {1, 0, 0}, {tri}), 0x8000, 0x10);
    word += 0x100;
  }
  openGallery();
  gallery.select(0);
  const auto effectModels = [this](float clock) {
    gallery.clock = clock;
    // Drawing drops effects that have ended, so the list is built anew for each clock value.
    gallery.fx.clear();
    game::Gallery::Fx splash, spurt;
    splash.kind = 0;
    splash.start = 1;
    spurt.kind = 1;
    spurt.start = 29;
    gallery.fx = {splash, spurt};
    drawWhole();
    std::vector<std::uint32_t> models;
    for (const Placement& p : gallery.fxPlacements) models.push_back(p.model);
    return models;
  };
  EXPECT_EQ(effectModels(30), (std::vector<std::uint32_t>{36})) << "the splash at 29, the spurt's model 1132 absent";
  // The spurt's model is 1131 plus its age: 1131 + 57 = 1188. The splash, at age 85, is long over.
  EXPECT_EQ(effectModels(86), (std::vector<std::uint32_t>{1188})) << "the spurt at 57";
  EXPECT_TRUE(effectModels(87).empty());
  EXPECT_TRUE(gallery.fx.empty()) << "both effects ended";
}

TEST_F(GalleryTest, PortraitsDrawALentEntryAndPutTheViewBack) {
  bodyModels();
  openGallery();
  gallery.select(20);
  gallery.nextMotion(0);
  gallery.yaw = 0.25f;
  const int current = gallery.current;
  // Filled beforehand to show that a refused portrait empties the caller's vector.
  std::vector<std::uint8_t> rgba{1, 2, 3};
  EXPECT_FALSE(gallery.makePortrait(2, 70, nullptr, 160, 160, 0, 0, 1, 0, 0, rgba));
  EXPECT_TRUE(rgba.empty());
  EXPECT_FALSE(gallery.makePortrait(2, 0, nullptr, 0, 160, 0, 0, 1, 0, 0, rgba));

  gallery.portraitFrame = true;
  ASSERT_TRUE(gallery.makePortrait(2, 4, "MO_p_", 160, 160, 0, 0, 1, 0, 0, rgba));
  // 160 * 160 pixels of four bytes.
  ASSERT_EQ(rgba.size(), 102400u);
  int opaque = 0, clear = 0;
  for (std::size_t i = 3; i < rgba.size(); i += 4) {
    opaque += rgba[i] == 255;
    clear += rgba[i] == 0;
  }
  EXPECT_GT(opaque, 0);
  EXPECT_GT(clear, 0);
  // The portrait drew type 2 through a lent entry; selection, angle and both flags must be as they
  // were before the call.
  EXPECT_EQ(gallery.current, current);
  EXPECT_FLOAT_EQ(gallery.yaw, 0.25f);
  EXPECT_FALSE(gallery.useCustom);
  EXPECT_FALSE(gallery.thumbPass);
  // A body with no skeleton fails with its message on standard error.
  EXPECT_FALSE(gallery.makePortrait(13, 1, nullptr, 16, 16, 0, 0, 1, 0, 0, rgba));
  EXPECT_TRUE(rgba.empty());
  EXPECT_EQ(gallery.message, "") << "the page's message is put back";
  EXPECT_FALSE(gallery.roomDebug()) << "no rail test without its variable";
}

}  // namespace
}  // namespace vesk::test
