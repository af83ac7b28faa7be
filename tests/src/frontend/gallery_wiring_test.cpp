// The Gallery page's wiring: the action codes on a gallery opened over
// synthetic region files, the record the page is built from, the remake
// page's panels shading the view, the split page read back on Mesa, the
// menu's Gallery entry opening the gallery and its page over a loaded front
// end, and the gallery's picture check.
#include "src/frontend/gallery_wiring.h"

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "src/frontend/gallery_shot.h"

#include "game/frontend/gallery_text.h"
#include "src/loop/menu_hooks.h"
#include "tests/game/frontend/clicks.h"
#include "tests/game/gallery/gallery_fixture.h"
#include "tests/src/frontend_fixture.h"
#include "tests/support/gl_target.h"
#include "tests/support/log_capture.h"
#include "tests/support/png_files.h"

namespace vesk::test {
namespace {

class GalleryWiringTest : public GalleryTest {
 protected:
  void SetUp() override {
    GalleryTest::SetUp();
    damage(2, 1, {0x200, 0x201});
    routine(2, 0x68EC0);
    regions.write(dir.path().string());
    game::Gallery::Paths p;
    p.arcade = dir.path().string();
    std::string error;
    ASSERT_TRUE(wired.gallery.open(p, error)) << error;
  }
  GalleryOutcome act(int code) { return galleryAction(wired, code, layout); }
  GalleryWiring wired;
  int layout = 0;
};

TEST_F(GalleryWiringTest, CodesMoveThroughTheCatalogue) {
  game::Gallery& g = wired.gallery;
  struct Case {
    int code, current;
  };
  for (const Case& c : {Case{1, 1}, Case{1, 2}, Case{0, 1}, Case{8, 4}, Case{9, 0}, Case{104, 51}, Case{1020, 20},
                        Case{100, 0}, Case{102, 20}, Case{1069, 69}, Case{1070, 69}}) {
    act(c.code);
    EXPECT_EQ(g.current, c.current) << c.code;
  }
  wired.extraCount = 3;
  act(16);
  EXPECT_EQ(wired.extraCount, 4);
  act(1);
  EXPECT_EQ(wired.extraCount, 0);
}

TEST_F(GalleryWiringTest, CodesFlipTheViewAndPageState) {
  game::Gallery& g = wired.gallery;
  act(4);
  EXPECT_TRUE(g.playing);
  act(13);
  EXPECT_TRUE(g.spin);
  act(31);
  EXPECT_EQ(g.light, 8);
  act(14);
  EXPECT_EQ(g.light, 0);
  act(32);
  EXPECT_EQ(g.background, 8);
  act(11);
  act(12);
  EXPECT_TRUE(wired.uiHidden);
  EXPECT_TRUE(wired.fileShown);
  act(35);
  EXPECT_EQ(wired.panel, 2);
  act(37);
  EXPECT_EQ(wired.panel, 1);
  EXPECT_TRUE(act(33).layoutChanged);
  EXPECT_EQ(layout, 2);
  act(15);
  EXPECT_EQ(layout, 0);
  const GalleryOutcome scenes = act(17);
  EXPECT_TRUE(scenes.leave && scenes.keepOpen);
  EXPECT_TRUE(g.isOpen);
  const GalleryOutcome back = act(6);
  EXPECT_TRUE(back.leave && !back.keepOpen);
  EXPECT_FALSE(g.isOpen);
}

TEST_F(GalleryWiringTest, BloodAndDamageCodesShowTheirPanels) {
  game::Gallery& g = wired.gallery;
  act(41);
  EXPECT_EQ(g.blood.color, 5);
  EXPECT_EQ(wired.panel, 1);
  act(40);
  EXPECT_EQ(g.blood.color, 0);
  act(43);  // custom red down by 16
  EXPECT_EQ(g.blood.rgb, 0xEFFFFFu);
  EXPECT_EQ(g.blood.color, 5);
  act(44);
  EXPECT_EQ(g.blood.rgb, 0xEFFFFFu) << "clamped at 255";
  act(48);
  EXPECT_TRUE(g.blood.rainbow);
  act(51);
  EXPECT_FLOAT_EQ(g.blood.speed, 0.1f);
  act(53);
  EXPECT_EQ(g.blood.creature, 0);
  act(54);
  EXPECT_FALSE(g.blood.gore);

  act(60);  // the head: two steps
  EXPECT_EQ(wired.panel, 2);
  EXPECT_EQ(g.damageLabel(0), "Damage 1");
  act(70);
  EXPECT_EQ(g.damageLabel(0), "Whole");
  act(56);
  EXPECT_EQ(g.damagePart, 1);
  act(57);
  EXPECT_EQ(g.damageLabel(1), "Off") << "the arm has no steps but comes off";
  act(59);
  EXPECT_EQ(g.damageLabel(1), "Whole");
}

TEST_F(GalleryWiringTest, TextRecordMirrorsTheGallery) {
  act(1048);  // the Hangedman
  wired.fileShown = true;
  wired.panel = 2;
  const game::Frontend::GalleryText t = galleryText(wired, 1, true);
  EXPECT_EQ(t.name, "The Hangedman");
  EXPECT_EQ(t.key, "t50");
  EXPECT_EQ(t.group, "Bosses");
  EXPECT_EQ(t.category, 3);
  EXPECT_EQ(t.index, 2);
  EXPECT_EQ(t.count, 5);
  EXPECT_EQ(t.entries, (std::vector<int>{46, 47, 48, 49, 50}));
  EXPECT_EQ(t.entryNames.size(), 5u);
  EXPECT_EQ(t.categories.size(), 6u);
  EXPECT_EQ(t.layout, 1);
  EXPECT_TRUE(t.pad);
  EXPECT_TRUE(t.infoShown);
  EXPECT_EQ(t.panel, 2);
  EXPECT_EQ(t.source, "Arcade");
  EXPECT_FALSE(t.bothSources);
  EXPECT_EQ(t.background, "Dark");
  EXPECT_EQ(t.light, "Game");
  EXPECT_EQ(t.parts.size(), 5u);
  EXPECT_EQ(t.damage[0], "-");
  EXPECT_EQ(t.damageNote, "No damage models for this one");
  EXPECT_EQ(t.bloodLabel, "Red");
  EXPECT_EQ(t.rainbowSpeed, "Normal");
  act(1000);
  const game::Frontend::GalleryText body = galleryText(wired, 0, false);
  EXPECT_EQ(body.damageSteps, (std::vector<int>{2, 1, 0, 0, 0}));
  EXPECT_EQ(body.motion, "1 / 3:  Idle  (p_kamae)");
}

// The remake page's panels shade the view beside them: their edges in the
// page's units placed on a 64 x 48 window at a tenth of a pixel a unit.
class GalleryShade : public GalleryTest {
 protected:
  void SetUp() override {
    GalleryTest::SetUp();
    bodyModels();
    openGallery();
    gallery.select(0);
    gallery.remakeLook = true;
    gallery.fade = 1;
    gallery.background = 6;  // white: a shade shows
    page.pageLook = 2;
    page.pageId = game::Frontend::kGallery;
    view.scale = 0.1f;
  }
  // The red of a pixel of the view drawn with the page's edges.
  int redAt(int x, int y) {
    galleryPanelEdges(gallery, page, view, 1);
    gl::Disable(GL_SCISSOR_TEST);
    gl::ClearColor(0, 0, 0, 1);
    gl::Clear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    gallery.draw(kWidth, kHeight, 0, 0, kWidth, kHeight, -1, nullptr);
    std::uint8_t rgba[4] = {};
    gl::ReadPixels(x, kHeight - 1 - y, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
    return rgba[0];
  }
  game::Frontend page;
  MenuView view;
};

TEST_F(GalleryShade, TheEdgesInWindowPixelsDarkenTheViewBesideThePanels) {
  const int edges[3] = {148, 424, 428};
  std::copy(edges, edges + 3, page.galleryEdges);
  view.offsetX = 2;  // the page two points in, two pixels a point
  galleryPanelEdges(gallery, page, view, 2);
  EXPECT_FLOAT_EQ(gallery.panelLeft, 33.6f);
  EXPECT_FLOAT_EQ(gallery.panelRight, 88.8f);
  EXPECT_FLOAT_EQ(gallery.panelTop, 85.6f);
  view.offsetX = 0;

  // Ten units left of the column's edge.
  const int x = 13, y = kHeight / 2;
  const int shaded = redAt(x, y);
  std::fill(page.galleryEdges, page.galleryEdges + 3, 0);  // the controls hidden
  const int plain = redAt(x, y);
  EXPECT_EQ(gallery.panelLeft, 0.0f);
  EXPECT_LT(shaded, plain) << "the column's side is darker";
  EXPECT_EQ(redAt(x, y), plain) << "no edges, the same picture";

  std::copy(edges, edges + 3, page.galleryEdges);
  page.pageLook = 1;  // the classic look has no panels
  EXPECT_EQ(redAt(x, y), plain);
  EXPECT_EQ(gallery.panelLeft, 0.0f);
  EXPECT_EQ(gallery.panelTop, 0.0f);
}

// The split page on Mesa: a canvas of three coloured columns, full in its
// upper half and half as bright below, over a black window.
class GallerySplitPage : public GalleryTest {
 protected:
  void SetUp() override {
    GalleryTest::SetUp();
    openGallery();
    canvas.resize(std::size_t{640} * 480 * 4);
    for (int y = 0; y < 480; ++y)
      for (int x = 0; x < 640; ++x) {
        std::uint8_t* p = &canvas[(std::size_t(y) * 640 + std::size_t(x)) * 4];
        const std::uint8_t level = y < 240 ? 255 : 128;
        p[x < 200 ? 0 : x < 440 ? 1 : 2] = level;
        p[3] = 255;
      }
  }
  // The colour's channel at window pixel (x, y), top row first: 0 red, 1
  // green, 2 blue, -1 black.
  static int channel(const std::vector<std::uint8_t>& picture, int width, int x, int y, int& level) {
    const std::uint8_t* p = &picture[(std::size_t(y) * std::size_t(width) + std::size_t(x)) * 4];
    level = std::max({p[0], p[1], p[2]});
    if (level == 0) return -1;
    return p[0] == level ? 0 : p[1] == level ? 1 : 2;
  }
  std::vector<std::uint8_t> canvas;
};

TEST_F(GallerySplitPage, TheColumnsSpreadOverAWideWindowAndKeepTheirPlaceOnAFourByThreeOne) {
  struct Column {
    int from, to, colour;  // window pixels, inclusive
  };
  const struct {
    int width, height;
    std::vector<Column> columns;
  } windows[] = {
      {1920, 1080, {{0, 449, 0}, {450, 689, -1}, {690, 1229, 1}, {1230, 1469, -1}, {1470, 1919, 2}}},
      {800, 600, {{0, 249, 0}, {250, 549, 1}, {550, 799, 2}}},
  };
  for (const auto& w : windows) {
    SCOPED_TRACE(w.width);
    GlTarget target(w.width, w.height);
    ASSERT_TRUE(target.complete());
    target.clear(0, 0, 0);
    drawGallerySplit(gallery, canvas, w.width, w.height);
    const std::vector<std::uint8_t> picture = target.rgba();
    for (const Column& c : w.columns)
      for (const int x : {c.from + 2, (c.from + c.to) / 2, c.to - 2}) {
        // Black between the columns; the canvas's upper half at the top.
        int upper = 0, lower = 0;
        EXPECT_EQ(channel(picture, w.width, x, w.height / 4, upper), c.colour) << x;
        EXPECT_EQ(channel(picture, w.width, x, w.height * 3 / 4, lower), c.colour) << x;
        EXPECT_EQ(upper, c.colour < 0 ? 0 : 255) << x;
        EXPECT_NEAR(lower, c.colour < 0 ? 0 : 128, 1) << x;
      }
  }
}

TEST_F(GallerySplitPage, ACanvasOneByteShortDrawsNothing) {
  GlTarget target(800, 600);
  target.clear(0, 0, 0);
  canvas.pop_back();
  drawGallerySplit(gallery, canvas, 800, 600);
  const std::vector<std::uint8_t> picture = target.rgba();
  for (std::size_t i = 0; i < picture.size(); i += 4) ASSERT_EQ(picture[i] | picture[i + 1] | picture[i + 2], 0) << i;
}

// The menus of a run whose region folder is `regions` (written when
// `write`), the main menu's Extras shown.
struct GalleryEntryTest : FrontendFixture {
  TempDir folder;
  ArcadeRegions regions;
  LogCapture log;

  void enter(bool write) {
    if (write) regions.write(folder.path().string());
    begin({"--regions", write ? folder.path().string() : (folder.path() / "missing").string()});
    ASSERT_TRUE(wiring.build(*loop));
    f().mainGroup = 2;
    f().screenMainMenu();
  }
  void click(const std::string& shown) { test::click(f(), shown); }
};

TEST_F(GalleryEntryTest, TheMenuEntryOpensTheGalleryAndItsPage) {
  enter(true);
  ASSERT_TRUE(f().openGallery) << "the entry is live";
  click("Gallery");
  const game::Gallery& g = wiring.gallery.gallery;
  EXPECT_TRUE(g.isOpen) << ::testing::PrintToString(log.lines());
  EXPECT_EQ(f().pageId, game::Frontend::kGallery);
  EXPECT_FALSE(f().walking);
  EXPECT_EQ(g.key(), "t2") << "a fresh settings folder starts on its first entry";
  ASSERT_TRUE(f().galleryText);
  EXPECT_EQ(f().galleryText().name, g.name()) << "the page reads the open gallery";
  EXPECT_FALSE(f().galleryText().pad);
  f().promptMode = 1;
  EXPECT_TRUE(f().galleryText().pad) << "the prompts follow the legend's device";

  // Back closes it and shows the menu again; the entry opens it anew.
  f().galleryCommand(6);
  EXPECT_FALSE(g.isOpen);
  EXPECT_EQ(f().pageId, game::Frontend::kMainMenu);
  f().mainGroup = 2;
  f().screenMainMenu();
  click("Gallery");
  EXPECT_TRUE(g.isOpen);
  EXPECT_EQ(f().pageId, game::Frontend::kGallery);
}

TEST_F(GalleryEntryTest, ACategoryChosenOnTheScenesPageOpensTheGalleryFirst) {
  enter(true);
  f().screenScenes();
  ASSERT_EQ(f().pageId, game::Frontend::kScenes);
  ASSERT_FALSE(wiring.gallery.gallery.isOpen);
  f().galleryCategory(3);
  const game::Gallery& g = wiring.gallery.gallery;
  EXPECT_TRUE(g.isOpen);
  EXPECT_EQ(game::galleryEntries()[g.current].category, 3);
  EXPECT_EQ(f().pageId, game::Frontend::kGallery);
}

TEST_F(GalleryEntryTest, AGalleryThatCannotOpenLeavesTheMenu) {
  enter(false);
  click("Gallery");
  EXPECT_FALSE(wiring.gallery.gallery.isOpen);
  EXPECT_EQ(f().pageId, game::Frontend::kMainMenu);
  EXPECT_EQ(log.count("gallery: "), 1) << ::testing::PrintToString(log.lines());
}

TEST(GalleryShot, ItsFieldsAndTheirDefaults) {
  const std::string settings = "/home/a/.vesk";
  const std::string picture = settings + "/private/gallery/gallery.png";
  struct Case {
    const char* value;
    GalleryShot shot;
  } cases[] = {
      {"3,pc,2,30,/tmp/g.png", {"3", true, 2, 30, "/tmp/g.png"}},
      {"t7,arcade,1", {"t7", false, 1, 30, picture}},
      {"-,pc,0,5", {"-", true, 0, 5, picture}},
      {",,,", {"-", false, 0, 30, picture}},
  };
  for (const Case& c : cases) EXPECT_EQ(parseGalleryShot(c.value, settings), c.shot) << c.value;
}

// The shot on the menus over synthetic region files: the page opened on
// the entry and motion, and on the wanted frame the picture (read back by
// libpng) with its line; the Cut-scenes page's line; an unknown entry and a
// page left early end the run with code 1.
struct GalleryShotTest : GalleryEntryTest {
  void SetUp() override {
    GalleryEntryTest::SetUp();
    enter(true);
    loop->width = 64;
    loop->height = 48;
    loop->running = true;
  }
  void frame(GalleryShot& shot) { galleryShotFrame(shot, wiring, *loop, f().pageId); }
};

TEST_F(GalleryShotTest, TheGalleryPageOnItsFrame) {
  GalleryShot shot = parseGalleryShot("3,arcade,1,2," + folder.file("shots/g.png"), s->settingsFolder);
  frame(shot);
  const game::Gallery& g = wiring.gallery.gallery;
  ASSERT_TRUE(g.isOpen);
  EXPECT_EQ(f().pageId, game::Frontend::kGallery);
  EXPECT_EQ(g.current, 3);
  EXPECT_EQ(g.motion, g.motions.size() > 1 ? 1 : 0);
  frame(shot);
  EXPECT_TRUE(loop->running);
  frame(shot);
  EXPECT_FALSE(loop->running);
  EXPECT_EQ(loop->exitCode, 0);
  EXPECT_EQ(text(out), "GALLERY SHOT: " + shot.file + " (" + g.name() + ", " + g.group() + ", " + g.sourceLabel() +
                           ", " + g.motionLabel() + ", " + game::galleryBackdrop(g.background).name + ")" +
                           (g.message.empty() ? "" : ": " + g.message) + "\n");
  int w = 0, h = 0;
  std::vector<std::uint8_t> rgba;
  ASSERT_TRUE(readLibpngRgba(shot.file, w, h, rgba));
  EXPECT_EQ(w, 64);
  EXPECT_EQ(h, 48);
}

TEST_F(GalleryShotTest, TheCutScenesPageHasItsOwnLine) {
  GalleryShot shot = parseGalleryShot("-,arcade,0,1," + folder.file("s.png"), s->settingsFolder);
  frame(shot);
  f().screenScenes();
  frame(shot);
  EXPECT_EQ(text(out), "GALLERY SHOT: " + shot.file + " (Cut-scenes page)\n");
  EXPECT_EQ(loop->exitCode, 0);
}

TEST_F(GalleryShotTest, AnUnknownEntryOrALeftPageFailsTheCheck) {
  GalleryShot unknown = parseGalleryShot("zz,arcade,0", s->settingsFolder);
  frame(unknown);
  EXPECT_EQ(text(out), "GALLERY SHOT: no entry zz\n");
  EXPECT_FALSE(loop->running);
  EXPECT_EQ(loop->exitCode, 1);

  clearStreams();
  loop->running = true;
  loop->exitCode = 0;
  GalleryShot left = parseGalleryShot("-,arcade,0", s->settingsFolder);
  frame(left);
  f().screenMainMenu();
  frame(left);
  EXPECT_EQ(text(out), "GALLERY SHOT: left the page (screen 1), gallery=" + loop->w.setupSettings.gallery +
                           " gallerybg=" + std::to_string(loop->w.setupSettings.gallerybg) + "\n");
  EXPECT_EQ(loop->exitCode, 1);
}

}  // namespace
}  // namespace vesk::test
