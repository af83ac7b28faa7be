// The front end object: loading the MENU and TITLE sprite sets from
// synthetic PC files with their checks, the look switch, the remake width,
// the gallery rectangle, the backdrop, the open drop-down and the canvas size.
#include "game/frontend/frontend.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cmath>
#include <memory>

#include "tests/support/menu_pc_files.h"
#include "tests/support/pc_writers.h"
#include "tests/support/temp_dir.h"

namespace vesk::game {
namespace {

namespace t = vesk::test;

// Sets up Frontend objects through their public fields and methods, runs one call and reads the
// same fields back, with callbacks replaced by lambdas that record or count. The load cases go
// through files on disk: PcFiles takes sprite changes, write() puts the set down, and load() gets
// the directory and a string for its error. The page cases mark the root widget and look for the
// mark after a change, which tells a kept tree from a new one. No Frontend is shared between
// tests. This constant opens both the font and the cursor error texts.
constexpr const char* kFilesNamed = "SPRITE/SPR.RBH and ART/STAGE1/CREATURE/BIGGER.VMC";
using PcFiles = t::MenuPcFiles;

TEST(FrontendLoad, TheMenuAndTitleSetsTakeTheirOwnPalettes) {
  PcFiles files;
  files.write();
  // The two tables come from different arguments while the colours are shared, so a set that took
  // the other one's table would show up in the comparison below.
  const std::string menuTable = t::paletteTable(1), titleTable = t::paletteTable(2);
  const std::string colours = t::paletteColours({{}, {200, 0, 0}, {0, 200, 0}});
  // The palette files go in beside the set that write() made and must be there before load() reads
  // the directory.
  files.pc.write("MENU.TBL", menuTable);
  files.pc.write("MENU.PAL", colours);
  files.pc.write("TITLE.TBL", titleTable);
  files.pc.write("TITLE.PAL", colours);
  Frontend f;
  std::string error;
  ASSERT_TRUE(f.load(files.dir, error)) << error;
  EXPECT_EQ(error, "");
  EXPECT_EQ(std::string(f.menuSprites.tbl.begin(), f.menuSprites.tbl.end()), menuTable);
  EXPECT_EQ(std::string(f.titleSprites.tbl.begin(), f.titleSprites.tbl.end()), titleTable);
  EXPECT_TRUE(f.menuSprites.drawable(211));
  EXPECT_EQ(f.pageId, 0);
  EXPECT_EQ(f.root, nullptr);
}

// Each case replaces one sprite of a set that otherwise loads, so the error text tells which check
// refused it.
TEST(FrontendLoad, EachCheckGivesItsOwnText) {
  const std::string font =
      std::string(kFilesNamed) +
      ": the menu font does not match the 1998 PC release's (another version, or damaged)";
  const std::string cursor =
      std::string(kFilesNamed) +
      ": the menu cursor does not match the 1998 PC release's (another version, or damaged)";
  struct Case {
    const char* what;
    int sprite;
    std::uint16_t w, h, page;
    // The whole text is compared, so a change of wording in the loader has to be made here too.
    std::string error;
  };
  // The accepted font height is 24, with 23 and 25 on either side of it. A width of 0 counts as
  // missing pictures even for 446, a font sprite. Sprite 249 appears under two checks: without a
  // width it gives the missing pictures text, and with a width but no texture page it gives the
  // cursor text.
  const Case cases[] = {
      {"a picture without a width", 249, 0, 24, 1, "SPRITE/SPR.RBH: the menu pictures are missing"},
      {"the big font sprite without a width", 446, 0, 24, 1,
       "SPRITE/SPR.RBH: the menu pictures are missing"},
      {"a font sprite 23 high", 605, 16, 23, 1, font},
      {"a font sprite 25 high", 35, 16, 25, 1, font},
      {"a font sprite on a page the texture file lacks", 447, 16, 24, 9, font},
      {"the cursor on a page the texture file lacks", 211, 16, 24, 9, cursor},
      {"the cursor's second sprite without pixels", 249, 16, 24, 9, cursor},
  };
  for (const Case& c : cases) {
    PcFiles files;
    // The replacement has to come before write(), which puts the sprite records on disk.
    files.sprite(c.sprite, c.w, c.h, c.page);
    files.write();
    Frontend f;
    std::string error;
    EXPECT_FALSE(f.load(files.dir, error)) << c.what;
    EXPECT_EQ(error, c.error) << c.what;
  }
}

TEST(FrontendLoad, TheSpriteLoadersErrorComesBackAsItIs) {
  t::TempDir empty;
  Frontend f;
  std::string error;
  EXPECT_FALSE(f.load(empty.path().string(), error));
  // This text comes without the kFilesNamed opening that the font and cursor checks use.
  EXPECT_EQ(error, "SPRITE/SPR.RBH missing or not an RBH file");
}

// The MENU set's palette files are FIFOs that nobody writes: the load takes
// regular files only, so it neither waits at them nor fails, and the sets
// draw with their own colours.
TEST(FrontendLoad, PaletteFilesThatAreFifosAreLeftOutWithoutWaiting) {
  PcFiles files;
  files.write();
  // mkfifo fails when the name exists, so the assertion also requires that write() made no MENU
  // palette files.
  ASSERT_EQ(::mkfifo(files.pc.file("MENU.TBL").c_str(), 0600), 0);
  ASSERT_EQ(::mkfifo(files.pc.file("MENU.PAL").c_str(), 0600), 0);
  Frontend f;
  std::string error;
  // Opening a FIFO for reading in the ordinary blocking way waits for a writer, so a load that did
  // so would hang here rather than fail an expectation.
  EXPECT_TRUE(f.load(files.dir, error)) << error;
  EXPECT_EQ(error, "");
  EXPECT_EQ(f.titleSprites.sprites.size(), 1640u);
  EXPECT_TRUE(f.titleSprites.drawable(605));
  EXPECT_EQ(f.titleSprites.pcDir, f.menuSprites.pcDir);
}

// Other tests lean on these defaults: they start from page look 1, listRow -1 or a remake width of
// 854 without setting them.
TEST(FrontendObject, ANewFrontEndHasNoPage) {
  Frontend f;
  EXPECT_EQ(f.pageId, 0);
  EXPECT_EQ(f.root, nullptr);
  EXPECT_TRUE(f.widgets.empty());
  EXPECT_EQ(f.style, 0);
  EXPECT_EQ(f.remakeWidth, 854);
  EXPECT_EQ(f.logicalWidth, 640);
  EXPECT_EQ(f.pageLook, 1);
  EXPECT_EQ(f.rowsTitle, "More Options");
  EXPECT_EQ(f.menuSong, 22);
  EXPECT_EQ(std::string(f.codeWindow), "00000000");
  EXPECT_EQ(f.listRow, -1);
  EXPECT_FALSE(f.cdOpen());
}

// Notes when the widget whose callback holds it is deleted.
struct Goodbye {
  // Not owned. The log must outlive every Frontend whose widgets hold a note, because the
  // destructor writes to it.
  std::vector<int>* log;
  int n;
  ~Goodbye() { log->push_back(n); }
};

TEST(FrontendObject, WidgetsAreDeletedFromTheLastMadeToTheFirst) {
  // Declared outside the inner block so that it is still alive when f and its widgets are
  // destroyed at the block's end.
  std::vector<int> gone;
  {
    Frontend f;
    for (int n = 0; n < 4; ++n) {
      // Once note leaves scope, the callback holds the last reference, so the destructor runs when
      // the widget's callback goes. Sharing matters because std::function may copy its callable,
      // and a Goodbye held by value would log each copy.
      auto note = std::make_shared<Goodbye>(&gone, n);
      f.widgetNew()->onActivate = [note](Widget&) {};
    }
  }
  EXPECT_EQ(gone, (std::vector<int>{3, 2, 1, 0}));
}

TEST(FrontendObject, StartResetsTheVisitAndOpensTheMainMenu) {
  Frontend f;
  std::vector<int> sounds;
  f.menuSound = [&](int code) { sounds.push_back(code); };
  // Any number but the default 22 will do: it shows that start() plays the song in the field.
  f.menuSong = 31;
  f.attractWanted = true;
  f.clickAnim = 2;
  f.clickFrame = 3;
  f.clickState = 4;
  f.pointerX = 300;
  f.pointerY = 200;
  f.mainGroup = 2;
  f.start();
  // Code 1 comes first and the song's own number second; the order is part of the check.
  EXPECT_EQ(sounds, (std::vector<int>{1, 31}));
  EXPECT_FALSE(f.attractWanted);
  EXPECT_EQ(f.clickAnim, -1);
  EXPECT_EQ(f.clickFrame, 0);
  EXPECT_EQ(f.clickState, 0);
  EXPECT_EQ(f.pointerX, 5);
  EXPECT_EQ(f.pointerY, 5);
  EXPECT_EQ(f.mainGroup, 0);
  EXPECT_EQ(f.pageId, Frontend::kMainMenu);
  EXPECT_NE(f.root, nullptr);
  // Without the sound callback the menu opens all the same.
  Frontend quiet;
  quiet.start();
  EXPECT_EQ(quiet.pageId, Frontend::kMainMenu);
}

TEST(FrontendStyle, TheSameLookAgainBuildsNothingButALanguageChangeBuildsThePage) {
  Frontend f;
  f.screenMainMenu();
  f.root->kind = 99;  // a mark that a page built afresh does not carry
  // The count shows later that the new page replaced the old widgets instead of being added to
  // them.
  const std::size_t count = f.widgets.size();
  // Style 0 is already the current one, so the marked root must survive.
  f.setStyle(0);
  EXPECT_EQ(f.root->kind, 99);
  EXPECT_EQ(f.widgets.size(), count);
  f.langChanged();
  EXPECT_EQ(f.style, 0);
  EXPECT_EQ(f.pageId, Frontend::kMainMenu);
  ASSERT_NE(f.root, nullptr);
  EXPECT_NE(f.root->kind, 99);
  EXPECT_EQ(f.widgets.size(), count);
}

TEST(FrontendStyle, ALanguageChangeBuildsThePcModeGalleryAndScenesPages) {
  const struct {
    const char* name;
    // A pointer to member lets one loop build all three pages and run the same steps on each.
    void (Frontend::*build)();
    int page;
  } pages[] = {{"PC Mode", &Frontend::screenPcMode, Frontend::kPcMode},
               {"Gallery", &Frontend::screenGallery, Frontend::kGallery},
               {"Scenes", &Frontend::screenScenes, Frontend::kScenes}};
  for (const auto& p : pages) {
    for (const int style : {0, 1}) {
      SCOPED_TRACE(::testing::Message() << p.name << ", look " << style);
      Frontend f;
      // Written before the build so that the page is made in this look from the start.
      f.style = style;
      (f.*p.build)();
      ASSERT_EQ(f.pageId, p.page);
      f.root->kind = 99;  // a mark that a page built afresh does not carry
      f.langChanged();
      EXPECT_EQ(f.style, style);
      EXPECT_EQ(f.pageId, p.page);
      ASSERT_NE(f.root, nullptr);
      EXPECT_NE(f.root->kind, 99);
    }
  }
}

TEST(FrontendStyle, APageThatIsNotRebuiltKeepsItsTree) {
  Frontend f;
  f.pageId = Frontend::kNameEntry;
  f.root = f.widgetNew();
  Widget* const root = f.root;
  // The style field takes the new value although this page has no rebuild; the root's address and
  // the single widget show that the tree was left alone.
  f.setStyle(1);
  EXPECT_EQ(f.style, 1);
  EXPECT_EQ(f.root, root);
  EXPECT_EQ(f.widgets.size(), 1u);
  f.langChanged();
  EXPECT_EQ(f.style, 1);
  EXPECT_EQ(f.root, root);
}

TEST(FrontendStyle, ALanguageChangeEmptiesTheColourCache) {
  Frontend f;
  f.colourCache[0x20000] = 0xFFFFFF;
  // No page is open here, so the cache has to be emptied even when there is nothing to rebuild.
  f.langChanged();
  EXPECT_TRUE(f.colourCache.empty());
  EXPECT_EQ(f.style, 0);
}

TEST(FrontendViewAspect, TheRemakeWidth) {
  struct Case {
    float aspect;
    int width;
  };
  // The width is 480 times the aspect, rounded down to an even number and held between 640 and
  // 1200. For example 16:9 gives 853.3 and so 852, 1.34 gives 643.2 and so 642, and 3.0 gives
  // 1440, cut to 1200.
  const Case cases[] = {
      {1.0f, 640},  {16.0f / 9.0f, 852},  {3.0f, 1200},       {641.0f / 480.0f, 640},
      {2.5f, 1200}, {21.0f / 9.0f, 1120}, {4.0f / 3.0f, 640}, {1.34f, 642},
  };
  for (const Case& c : cases) {
    Frontend f;
    f.setViewAspect(c.aspect);
    EXPECT_EQ(f.remakeWidth, c.width) << c.aspect;
  }
  Frontend f;
  EXPECT_EQ(f.remakeWidth, 854);
  // NaN compares false with everything, so a plain test for zero or less would let it through to
  // the width calculation.
  for (float none : {0.0f, -1.0f, std::nanf("")}) {
    f.setViewAspect(none);
    EXPECT_EQ(f.remakeWidth, 854) << none;
  }
}

TEST(FrontendViewAspect, ARemakePageIsRebuiltWithItsFocusScaled) {
  Frontend f;
  int rebuilt = 0;
  f.remakeRebuild = [&] { ++rebuilt; };
  f.pointerX = 427;
  f.setViewAspect(1.0f);  // a classic page: only the width changes
  EXPECT_EQ(f.remakeWidth, 640);
  EXPECT_EQ(rebuilt, 0);
  EXPECT_EQ(f.pointerX, 427);
  f.pageLook = 2;
  // 480 x 1.2 is 576, which the lower limit raises to 640, so nothing has changed and no rebuild
  // is due.
  f.setViewAspect(1.2f);  // the same width again
  EXPECT_EQ(rebuilt, 0);
  f.setViewAspect(16.0f / 9.0f);
  EXPECT_EQ(f.remakeWidth, 852);
  EXPECT_EQ(rebuilt, 1);
  EXPECT_EQ(f.pointerX, 568);  // 427 x 852 / 640 = 568.4
  // A rebuild that replaces the callback while it runs.
  f.remakeRebuild = [&] {
    ++rebuilt;
    // Clearing the member destroys the callable it holds. If that were the one running, its
    // captures would be gone for the rest of the call.
    f.remakeRebuild = nullptr;
  };
  f.setViewAspect(1.0f);
  EXPECT_EQ(rebuilt, 2);
  // 568 x 640 / 852 is 426.7, so the scaled focus is rounded to the nearest pixel, not cut down to
  // 426.
  EXPECT_EQ(f.pointerX, 427);
}

TEST(FrontendGallery, TheViewRectangle) {
  struct Case {
    bool shortView, mirrored;
    int rect[4];
  };
  // Mirroring changes x alone: 640 - 158 - 474 = 8. The short view changes the height alone.
  const Case cases[] = {
      {true, false, {158, 44, 474, 262}},
      {false, false, {158, 44, 474, 338}},
      {true, true, {8, 44, 474, 262}},
      {false, true, {8, 44, 474, 338}},
  };
  for (const Case& c : cases) {
    Frontend f;
    f.galleryShort = c.shortView;
    f.galleryMirrored = c.mirrored;
    const int* r = f.galleryRect();
    EXPECT_EQ(std::vector<int>(r, r + 4), std::vector<int>(c.rect, c.rect + 4))
        << c.shortView << c.mirrored;
  }
}

TEST(FrontendGallery, TheViewShowsThroughOnlyClassicScenesAndGalleryPagesOfTheRemakeLook) {
  struct Case {
    int style, pageLook, page;
    bool opaque, noMenu, through;
  };
  // The Scenes page shows through whatever the two gallery flags say, while the Gallery page needs
  // both of them off. The last three cases each break one of the other conditions: look, page look
  // and page.
  const Case cases[] = {
      {1, 1, Frontend::kScenes, false, false, true},
      {1, 1, Frontend::kScenes, true, true, true},
      {1, 1, Frontend::kGallery, false, false, true},
      {1, 1, Frontend::kGallery, true, false, false},
      {1, 1, Frontend::kGallery, false, true, false},
      {0, 1, Frontend::kScenes, false, false, false},
      {1, 2, Frontend::kScenes, false, false, false},
      {1, 1, Frontend::kMainMenu, false, false, false},
  };
  for (const Case& c : cases) {
    Frontend f;
    f.style = c.style;
    f.pageLook = c.pageLook;
    f.pageId = c.page;
    f.galleryOpaque = c.opaque;
    f.galleryNoMenu = c.noMenu;
    EXPECT_EQ(f.classicBackdrop(), c.through)
        << c.style << c.pageLook << c.page << c.opaque << c.noMenu;
  }
}

TEST(FrontendDropDown, OpenOnlyOnTheClassicListPageUnderItsTitle) {
  Frontend f;
  f.pageId = Frontend::kSettingsList;
  f.rowsTitle = "Video";
  f.listTitle = "Video";
  EXPECT_FALSE(f.cdOpen());
  // The row is the last condition to be met. Each later step breaks one condition and the next
  // puts it back, so every refusal has a single cause.
  f.listRow = 3;
  EXPECT_TRUE(f.cdOpen());
  f.rowsTitle = "Audio";
  EXPECT_FALSE(f.cdOpen());
  f.rowsTitle = "Video";
  f.pageLook = 2;
  EXPECT_FALSE(f.cdOpen());
  f.pageLook = 1;
  f.pageId = Frontend::kMainMenu;
  EXPECT_FALSE(f.cdOpen());
}

TEST(FrontendCanvas, ThePixelSizeOfEachPageLook) {
  Frontend f;
  EXPECT_EQ(f.canvasPixelsW(), 640);
  EXPECT_EQ(f.canvasPixelsH(), 480);
  f.scale = 1.5f;
  EXPECT_EQ(f.canvasPixelsW(), 640);  // classic pages are never scaled
  f.pageLook = 2;
  // It differs from the default remakeWidth of 854, which would give 1281, so this shows that
  // logicalWidth is the one used. Both scales are exact in binary, so the halves are true halves.
  f.logicalWidth = 853;
  EXPECT_EQ(f.canvasPixelsW(), 1280);  // 1279.5 rounds up
  EXPECT_EQ(f.canvasPixelsH(), 720);
  f.scale = 1.25f;
  f.logicalWidth = 854;
  EXPECT_EQ(f.canvasPixelsW(), 1068);  // 1067.5
  EXPECT_EQ(f.canvasPixelsH(), 600);
}

TEST(FrontendCanvas, ACustomSplashPictureTakesTheRemakeCanvas) {
  Frontend f;
  f.scale = 2.0f;
  f.remakeWidth = 1000;
  f.splashStage = 1;
  // Four bytes are enough because the canvas size comes from the remake width and the scale, not
  // from the picture.
  f.splashSlot[0].pixels = {1, 2, 3, 4};
  EXPECT_EQ(f.canvasPixelsW(), 640);  // stage 1 has no picture of its own
  f.splashStage = 0;
  // 1000 x 2, although the page look is still the classic one; the logical width of 640 would have
  // given 1280.
  EXPECT_EQ(f.canvasPixelsW(), 2000);
  EXPECT_EQ(f.canvasPixelsH(), 960);
  // A stage of -1 means no splash and must not be used as an index into the slots.
  f.splashStage = -1;
  EXPECT_EQ(f.canvasPixelsW(), 640);
  EXPECT_EQ(f.canvasPixelsH(), 480);
}

}  // namespace
}  // namespace vesk::game
