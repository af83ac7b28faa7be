// The setup window's drawing pass: the picture's scale and place in the
// window, each page's clickable rectangles, the done page after an install,
// the setup screenshot, and that an unchanged window is not painted again.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>

#include "game/launcher/launcher.h"
#include "tests/game/launcher/hot_ids.h"
#include "render/gl.h"
#include "render/png.h"
#include "tests/support/gl_context.h"
#include "tests/support/gl_target.h"
#include "tests/support/temp_dir.h"

namespace vesk::game {
namespace {

// Every pass written as a setup screenshot, so that no GL is needed.
class LauncherPages : public ::testing::Test {
 protected:
  void SetUp() override {
    l.shotFile = dir.file("shot.png");
    // The install folder lies under a second temporary folder, so that tests which make dir the
    // package do not make the two coincide.
    l.installDir = (other.path() / "VESK Ossuvane").string();
  }
  // The screenshot read back.
  std::vector<std::uint8_t> shot(int& w, int& h) const {
    std::vector<std::uint8_t> rgba;
    std::string error;
    // An EXPECT, because ASSERT macros return without a value and cannot stand in a function that
    // returns one. After a failed read the result may be empty, so callers check that before
    // indexing it.
    EXPECT_TRUE(readPngRgba(l.shotFile, w, h, rgba, error)) << error;
    return rgba;
  }
  test::TempDir dir, other;
  // Declared ahead of l, which is built from it: members are constructed in this order and
  // destroyed in reverse.
  LaunchConfig settings;
  Launcher l{settings};
};

TEST_F(LauncherPages, ScaleAndPlaceInTheWindow) {
  struct Case {
    int w, h;
    float scale;
    int pictureW, pictureH;
    float x, y;
  };
  // The scale is the smaller of w / 960 and h / 600, held between 0.5 and 4. For 1920 x 1080 that
  // is min(2, 1.8) = 1.8, a picture 1728 wide, and a left edge at (1920 - 1728) / 2 = 96. A
  // picture too wide is still centred and gets a negative x, as 400 - 480 gives -40. One too high
  // starts at 0, so the header stays visible: 300 x 100 gives y 0 and not -100.
  const Case cases[] = {{1920, 1080, 1.8f, 1728, 1080, 96, 0},   {400, 300, 0.5f, 480, 300, -40, 0},
                        {5000, 4000, 4, 3840, 2400, 580, 800},   {960, 600, 1, 960, 600, 0, 0},
                        {300, 100, 0.5f, 480, 300, -90, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.w << " x " << c.h);
    l.render(c.w, c.h);
    EXPECT_NEAR(l.scale, c.scale, 1e-5);
    EXPECT_EQ(l.offsetX, c.x);
    EXPECT_EQ(l.offsetY, c.y);
    int w = 0, h = 0;
    const std::vector<std::uint8_t> rgba = shot(w, h);
    EXPECT_EQ(w, c.pictureW);
    EXPECT_EQ(h, c.pictureH);
    ASSERT_FALSE(rgba.empty());
    EXPECT_EQ(rgba[3], 255);  // the black header, opaque
    EXPECT_EQ(rgba[0], 0);
    // The Next button's rectangle, in window pixels.
    ASSERT_FALSE(l.hots.empty());
    // Next is the last rectangle added on this page.
    const Launcher::Hot& next = l.hots.back();
    EXPECT_EQ(next.id, 1);
    // The offset and the scaled position are turned into whole pixels separately. At 1.8 the left
    // edge is 96 + lround(1407.6) = 1504, and the top is lround(1000.8) = 1001.
    EXPECT_EQ(next.left, static_cast<int>(c.x) + static_cast<int>(std::lround(782 * l.scale)));
    EXPECT_EQ(next.top, static_cast<int>(c.y) + static_cast<int>(std::lround(556 * l.scale)));
  }
}

TEST_F(LauncherPages, ThePictureEdgeBeyondTheCanvasStaysTransparent) {
  l.render(2000, 602);  // 960 x 602 / 600 = 963.2 pixels
  int w = 0, h = 0;
  const std::vector<std::uint8_t> rgba = shot(w, h);
  // The picture's width is rounded up to 964, but the painted area ends at the nearest pixel, 963.
  // Column 962 is thus the last opaque one, and column 963 holds no paint.
  ASSERT_EQ(w, 964);
  const auto alphaAt = [&](int x, int y) { return rgba[(static_cast<std::size_t>(y) * w + x) * 4 + 3]; };
  EXPECT_EQ(alphaAt(962, 300), 255);
  EXPECT_EQ(alphaAt(963, 300), 0);
}

TEST_F(LauncherPages, WelcomePageByBuildAndFolder) {
  // A developer build: no Browse..., Next allowed.
  l.render(960, 600);
  EXPECT_EQ(hotIds(l), (std::vector<int>{3, 1}));
  // A package whose install folder is the package itself: no Next.
  l.packageDir = dir.path().string();
  l.installDir = dir.path().string();
  l.render(960, 600);
  EXPECT_EQ(hotIds(l), (std::vector<int>{4, 3}));
  l.installDir = (other.path() / "VESK Ossuvane").string();
  l.render(960, 600);
  EXPECT_EQ(hotIds(l), (std::vector<int>{4, 3, 1}));
}

TEST_F(LauncherPages, GameFilesAndExtrasPages) {
  l.page = 1;
  l.render(960, 600);
  EXPECT_EQ(hotIds(l), (std::vector<int>{5, 7, 6, 8, 2}));
  // Both boxes have to pass before Next, id 1, appears. States 2 and 3 both count as passed, 3
  // being a pass with a note.
  l.testZone(0, "/in/roms.zip", 2, "Arcade ROMs passed", {});
  l.testZone(1, "/in/pc", 3, "PC game passed", {"note: one file moved"});
  l.render(960, 600);
  EXPECT_EQ(hotIds(l), (std::vector<int>{5, 7, 6, 8, 2, 1}));
  // In this mode the place of id 2 is taken by 3, or by 18 once a check of the files has run.
  l.open(Launcher::GameFiles);
  l.checkRan = true;
  l.render(960, 600);
  EXPECT_EQ(hotIds(l), (std::vector<int>{5, 7, 6, 8, 18, 1}));
  l.checkRan = false;
  l.render(960, 600);
  EXPECT_EQ(hotIds(l), (std::vector<int>{5, 7, 6, 8, 3, 1}));

  l.page = 2;
  l.render(960, 600);
  EXPECT_EQ(hotIds(l), (std::vector<int>{22, 23, 2, 1}));
  // The Spanish copy is optional, so an empty box does not hold Next back. A check in progress
  // (state 1) does, while a refused copy (state 4) lets the player go on and adds id 24, Clear.
  l.testZone(2, "/in/es", 1, "Checking", {});
  l.render(960, 600);
  EXPECT_EQ(hotIds(l), (std::vector<int>{22, 23, 2})) << "no Clear and no Play while checking";
  l.testZone(2, "/in/es", 4, "Not the Spanish copy", {});
  l.render(960, 600);
  EXPECT_EQ(hotIds(l), (std::vector<int>{22, 23, 24, 2, 1}));
}

TEST_F(LauncherPages, OptionsPageOffersTheMusicOnlyWithTracks) {
  l.page = 3;
  l.render(960, 600);
  EXPECT_EQ(hotIds(l), (std::vector<int>{11, 2, 1}));
  l.testZone(1, "/in/pc", 2, "", {});  // eleven tracks
  l.render(960, 600);
  EXPECT_EQ(hotIds(l), (std::vector<int>{11, 12, 2, 1}));
}

TEST_F(LauncherPages, InstallPageAndTheDonePage) {
  l.page = 4;
  l.render(960, 600);
  EXPECT_EQ(hotIds(l), (std::vector<int>{2, 14})) << "a developer build cannot install";
  l.packageDir = dir.path().string();
  l.render(960, 600);
  EXPECT_EQ(hotIds(l), (std::vector<int>{2, 14, 13}));
  // Back is gone too, in line with back(), which refuses to leave the page while an install runs.
  l.testInstallProgress(0.4f, "Copying the PC game ...");
  l.render(960, 600);
  EXPECT_TRUE(hotIds(l).empty()) << "nothing to press while installing";
  // Only the state is set here; the next render sees it and moves from page 4 to page 5 by itself.
  l.installState = 2;
  l.render(960, 600);
  EXPECT_EQ(l.page, 5);
  EXPECT_EQ(hotIds(l), (std::vector<int>{15, 16, 3}));
  // The mode is assigned directly because open(GameFiles) would also put the page back to 1.
  l.mode = Launcher::GameFiles;
  l.render(960, 600);
  EXPECT_EQ(hotIds(l), (std::vector<int>{15, 3})) << "no install folder to open after an import";
}

TEST_F(LauncherPages, EveryPassWritesTheScreenshotAgain) {
  l.render(960, 600);
  ASSERT_TRUE(std::filesystem::exists(l.shotFile));
  // With the first picture deleted, finding the file again proves that the second, identical pass
  // wrote it. The empty pictureKey shows why: a screenshot pass records nothing that a later pass
  // could match and skip.
  std::filesystem::remove(l.shotFile);
  l.render(960, 600);
  EXPECT_TRUE(std::filesystem::exists(l.shotFile));
  EXPECT_TRUE(l.pictureKey.empty());
}

TEST_F(LauncherPages, AnUnwritableScreenshotIsOnlyReported) {
  // The parent folder does not exist, so the write fails. The pass must still finish and fill the
  // click list.
  l.shotFile = dir.file("no such folder/shot.png");
  testing::internal::CaptureStderr();
  l.render(960, 600);
  EXPECT_NE(testing::internal::GetCapturedStderr().find("setup shot: cannot write"), std::string::npos);
  EXPECT_FALSE(l.hots.empty());
}

// Shown through the overlay on a real GL context.
class LauncherPagesGl : public test::GlTest {
 protected:
  void SetUp() override {
    // The order matters: the base class provides the GL context, gl::load needs it to find the GL
    // functions and returns null on success, and init comes last. A failed ASSERT here keeps the
    // test body from running.
    test::GlTest::SetUp();
    ASSERT_EQ(gl::load(), nullptr);
    std::string error;
    ASSERT_TRUE(l.init(error)) << error;
  }
  void TearDown() override { l.overlay.shutdown(); }
  LaunchConfig settings;
  Launcher l{settings};
};

TEST_F(LauncherPagesGl, AnUnchangedWindowIsNotPaintedAgain) {
  l.page = 1;
  l.hoverId = 1;  // the mouse resting on Next
  l.render(kWidth, kHeight);
  ASSERT_FALSE(l.hots.empty());
  EXPECT_GT(l.overlay.width, 0);
  l.hots.clear();  // a pass that paints fills the list again
  for (int i = 0; i < 3; ++i) l.render(kWidth, kHeight);
  EXPECT_TRUE(l.hots.empty());
  // A box's check finishing is a change.
  l.testZone(0, "/in/roms.zip", 2, "passed", {});
  l.render(kWidth, kHeight);
  EXPECT_FALSE(l.hots.empty());
  l.hots.clear();
  l.testInstallProgress(0.3f, "copying");
  // Page 1 is still the one shown, yet an install's progress counts as a change there as well.
  l.render(kWidth, kHeight);
  EXPECT_FALSE(l.hots.empty());
}

TEST_F(LauncherPagesGl, TheExtrasPageShowsTheOnlineGroupWhileItIsWanted) {
  test::TempDir prefs;
  l.prefDir = prefs.path().string() + "/";
  l.page = 2;
  bool wanted = false;
  std::vector<int> clicked;
  l.onlineTitle = "Online Co-op (two PCs)";
  // Captured by reference, so the test can switch the group on later without installing a new
  // callback.
  l.onlineShown = [&wanted] { return wanted; };
  // The last field tells whether a line can be clicked. The waiting line has false and so gets no
  // rectangle.
  l.onlineRows = [] {
    return std::vector<Launcher::ExtraLine>{{"Host a Game", "", true}, {"Your Name", "BP", true},
                                            {"Waiting for the host", "", false}};
  };
  l.onlineAction = [&clicked](int i) { clicked.push_back(i); };
  test::GlTarget target(960, 600);
  ASSERT_TRUE(target.complete());
  // The pixels of the right box whose blue stands out: the group's links.
  const auto links = [&] {
    // Cleared before every count, so that pixels left by an earlier pass are not counted again.
    target.clear(0, 0, 0);
    l.render(960, 600);
    const std::vector<std::uint8_t> rgba = target.rgba();
    int n = 0;
    for (int y = 216; y < 446; ++y)
      for (int x = 508; x < 904; ++x) {
        const std::uint8_t* px = &rgba[(static_cast<std::size_t>(y) * 960 + x) * 4];
        // Blue must lead both other channels by more than 60. White and grey text has equal
        // channels and never counts.
        n += px[2] > px[0] + 60 && px[2] > px[1] + 60;
      }
    return n;
  };
  EXPECT_EQ(links(), 0) << "More extras, coming later";
  EXPECT_EQ(hotIds(l), (std::vector<int>{22, 23, 2, 1}));
  wanted = true;
  EXPECT_GT(links(), 20) << "the two links drawn";
  EXPECT_EQ(hotIds(l), (std::vector<int>{22, 23, 100, 101, 2, 1})) << "the waiting line is no link";
  // A line's id is kOnlineLineId plus its index, so 101 reaches onlineAction as 1.
  l.click(101, nullptr);
  EXPECT_EQ(clicked, std::vector<int>{1});
  // A line that changes paints the window again.
  l.hots.clear();
  l.onlineRows = [] { return std::vector<Launcher::ExtraLine>{{"Join a Game", "", true}}; };
  l.render(960, 600);
  EXPECT_EQ(hotIds(l), (std::vector<int>{22, 23, 100, 2, 1}));
  l.page = 1;
  l.render(960, 600);
  EXPECT_EQ(hotIds(l), (std::vector<int>{5, 7, 6, 8, 2})) << "only on the Extras page";
}

// The group's box holds 17 lines. With more, the last line (the pages'
// Back) keeps the last place; with as many as fit, every line is drawn in
// order.
TEST_F(LauncherPagesGl, TheOnlineGroupsLastLineKeepsItsPlaceWhenTheLinesDoNotFit) {
  l.page = 2;
  l.onlineTitle = "Online Co-op (two PCs)";
  l.onlineShown = [] { return true; };
  test::GlTarget target(960, 600);
  ASSERT_TRUE(target.complete());
  // Draws a group of count lines, the last of them Back, and returns the indexes of those that got
  // a rectangle, in drawing order.
  const auto lineIds = [&](int count) {
    l.onlineRows = [count] {
      std::vector<Launcher::ExtraLine> lines;
      for (int i = 0; i + 1 < count; ++i) lines.push_back({"Line " + std::to_string(i), "", true});
      lines.push_back({"Back", "", true});
      return lines;
    };
    l.render(960, 600);
    std::vector<int> ids;
    for (const Launcher::Hot& hot : l.hots)
      if (hot.id >= Launcher::kOnlineLineId) ids.push_back(hot.id - Launcher::kOnlineLineId);
    return ids;
  };
  std::vector<int> all(17);
  for (int i = 0; i < 17; ++i) all[static_cast<std::size_t>(i)] = i;
  const auto topOf = [&](int line) {
    for (const Launcher::Hot& hot : l.hots)
      if (hot.id == Launcher::kOnlineLineId + line) return hot.top;
    return -1;
  };
  EXPECT_EQ(lineIds(17), all) << "17 lines fit";
  // Read between the two renders, because the next one replaces the rectangles.
  const int lastPlace = topOf(16);
  std::vector<int> cut(all.begin(), all.end() - 1);
  // Back keeps its own index, 21 of 0 to 21, although it stands in the seventeenth place. A click
  // thus reports the row itself and not its position on the page.
  cut.push_back(21);
  EXPECT_EQ(lineIds(22), cut) << "of 22, the first 16 and Back";
  EXPECT_EQ(topOf(21), lastPlace)
      << "Back in the box's last place, where a click chooses the last line";
}

}  // namespace
}  // namespace vesk::game
