// Sizes, displays and the window's display state. A stand-in back end plays
// a machine's displays where the offscreen driver has only one.
#include "util/display.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <map>

#include "tests/support/fake_displays.h"
#include "tests/support/log_capture.h"

namespace {

using vesk::test::FakeDisplays;
using vesk::util::Size;

// An empty Size stands for "auto" and is also the answer to a key that cannot be used. The pairs
// of cases mark the limits: 320 x 240 passes and one pixel less on either side fails, 16384 passes
// and 16385 fails. Text after a complete size, as in "@60", is ignored, but a space inside is not,
// and a number too large for 32 bits is refused.
TEST(DisplaySizes, KeysNamesAndParsing) {
  const struct {
    const char* key;
    Size size;
  } cases[] = {
      {"320x240", {320, 240}},
      {"319x240", {}},
      {"320x239", {}},
      {"16385x1000", {}},
      {"12x5", {}},
      {"auto", {}},
      {"1920x", {}},
      {"16384x16384", {16384, 16384}},
      {"1920x1080@60", {1920, 1080}},
      {"1920 x1080", {}},
      {"99999999999x1080", {}},
  };
  for (const auto& c : cases) EXPECT_EQ(vesk::util::parseSize(c.key), c.size) << c.key;
  EXPECT_EQ(vesk::util::sizeKey({}), "auto");
  // One side of zero is enough to make a size "auto".
  EXPECT_EQ(vesk::util::sizeKey({1920, 0}), "auto");
  EXPECT_EQ(vesk::util::sizeKey({1920, 1080}), "1920x1080");
  EXPECT_EQ(vesk::util::sizeName({}), "Auto");
  EXPECT_EQ(vesk::util::sizeName({1920, 1080}), "1920 x 1080");
  // -1 means that no full screen state has been noted; the fixture below puts this value back
  // after each of its tests.
  EXPECT_EQ(vesk::util::fullscreenLive(), -1);
}

// The rectangle comes in screen coordinates and the result is relative to the 800 x 600 area at
// 100, 50: 150, 80 becomes 50, 30. In the third case the overlap runs from 600 to 900, 300 of 800
// pixels, under half, so the whole area is taken. An empty rectangle and the `whole` flag give the
// whole area too.
TEST(DisplaySizes, VisibleArea) {
  const struct {
    SDL_Rect rect;
    bool whole;
    vesk::util::Area want;
  } cases[] = {
      {{100, 50, 800, 600}, false, {0, 0, 800, 600}},    // covers it all
      {{150, 80, 700, 500}, false, {50, 30, 700, 500}},  // a part of it
      {{600, 50, 800, 600}, false, {0, 0, 800, 600}},    // less than half across: the whole area
      {{150, 80, 700, 500}, true, {0, 0, 800, 600}},      {{0, 0, 0, 600}, false, {0, 0, 800, 600}},
      {{-100, -100, 1200, 900}, false, {0, 0, 800, 600}},
  };
  for (const auto& c : cases)
    EXPECT_EQ(vesk::util::visibleArea(c.rect, 100, 50, 800, 600, c.whole), c.want);
}

// VESK_GAMESCOPE decides first: "0" wins over both other variables, while an empty value counts as
// not set. The desktop's name may be one entry of a colon-separated list, and an empty Wayland
// display does not count.
TEST(DisplaySizes, GamescopeFromTheEnvironment) {
  const struct {
    const char* gamescope;
    const char* desktop;
    const char* wayland;
    bool want;
  } cases[] = {
      {"0", "gamescope", "gamescope-0", false}, {"1", nullptr, nullptr, true},
      {"", "KDE:gamescope", nullptr, true},     {nullptr, "GNOME", nullptr, false},
      {nullptr, nullptr, "gs-0", true},         {nullptr, nullptr, "", false},
  };
  // A null removes the variable, which is not the same case as an empty value. Each case sets all
  // three, so nothing carries over from the case before or from the session running the tests.
  auto set = [](const char* name, const char* v) { v ? setenv(name, v, 1) : unsetenv(name); };
  for (const auto& c : cases) {
    set("VESK_GAMESCOPE", c.gamescope);
    set("XDG_CURRENT_DESKTOP", c.desktop);
    set("GAMESCOPE_WAYLAND_DISPLAY", c.wayland);
    EXPECT_EQ(vesk::util::gamescopeFromEnvironment(), c.want) << (c.gamescope ? c.gamescope : "-");
  }
  set("VESK_GAMESCOPE", nullptr);
  set("XDG_CURRENT_DESKTOP", nullptr);
  set("GAMESCOPE_WAYLAND_DISPLAY", nullptr);
}

// Puts a fake back end with one 1920 x 1080 display under the display functions. Their state is
// shared by the whole process, so TearDown has to bring it back to its start.
class DisplayState : public ::testing::Test {
 protected:
  void SetUp() override {
    // 1920 x 1080 is there at two refresh rates, to show that the size lists name a size once.
    fake.list = {{"Monitor",
                  {0, 0, 1920, 1080},
                  {FakeDisplays::modeOf(1280, 720, 60), FakeDisplays::modeOf(1920, 1080, 60),
                   FakeDisplays::modeOf(1920, 1080, 144), FakeDisplays::modeOf(640, 400, 60)}}};
    vesk::util::setDisplayBackend(&fake);
  }
  void TearDown() override {
    // Back to a window, and nothing noted for the next test.
    fake.windowFlags &= ~SDL_WINDOW_HIDDEN;
    // Runs while the fake is still installed, and after the hidden flag is cleared, because on a
    // hidden window a change of mode would only be noted.
    if (vesk::util::windowFullscreen(fake.window())) vesk::util::setDisplayMode(fake.window(), 0);
    // The back end points into this fixture and must be taken out before the fixture is destroyed.
    vesk::util::setDisplayBackend(nullptr);
    vesk::util::fullscreenLive() = -1;
    vesk::util::borderlessExact() = false;
    vesk::util::resolutionLive() = {};
  }
  FakeDisplays fake;
};

// The number in a key counts displays of the same name, not positions: the fourth display is
// "Monitor #3". A display without a name is called by its position, and without a size its name
// shows none.
TEST_F(DisplayState, DisplaysNamedAlikeGetNumberedKeys) {
  fake.list.push_back({"Monitor", {1920, 0, 2560, 1440}, {}});
  fake.list.push_back({"", {0, 0, 0, 0}, {}});
  fake.list.push_back({"Monitor", {0, 0, 800, 600}, {}});
  const auto d = vesk::util::displays();
  ASSERT_EQ(d.size(), 4u);
  EXPECT_EQ(d[0].key, "Monitor");
  EXPECT_EQ(d[0].name, "Monitor (1920 x 1080)");
  EXPECT_EQ(d[1].key, "Monitor #2");
  EXPECT_EQ(d[2].key, "Display 3");
  EXPECT_EQ(d[2].name, "Display 3");
  EXPECT_EQ(d[3].key, "Monitor #3");
  // Numbers of displays start at 1 here, unlike the indexes of the list; an unknown or empty key
  // falls back to the first display, and a number out of range has an empty key.
  EXPECT_EQ(vesk::util::displayByKey("Monitor #3"), 4u);
  EXPECT_EQ(vesk::util::displayByKey("Nothing"), 1u);
  EXPECT_EQ(vesk::util::displayByKey(""), 1u);
  EXPECT_EQ(vesk::util::displayKeyOf(2), "Monitor #2");
  EXPECT_EQ(vesk::util::displayKeyOf(9), "");
}

TEST_F(DisplayState, SizeListsOfTheDisplay) {
  // The two 1920 x 1080 modes give one entry, and the 640 x 400 mode is not offered.
  EXPECT_EQ(vesk::util::fullscreenSizes(fake.window()),
            (std::vector<Size>{{1280, 720}, {1920, 1080}}));
  EXPECT_EQ(vesk::util::windowSizes(fake.window()), (std::vector<Size>{{640, 480},
                                                                       {800, 600},
                                                                       {1024, 768},
                                                                       {1280, 720},
                                                                       {1280, 960},
                                                                       {1366, 768},
                                                                       {1600, 900}}));
  const std::vector<Size> mixed{{1280, 800}, {1920, 1200}, {1280, 720},
                                {},          {1440, 900},  {1920, 1080}};
  // A shape of 0 means the display's, 16:9 here: 1280 x 800 and 1920 x 1200 drop out. 1440 x 900
  // is 16:10 too but stays, being the size passed as the last argument, and so does the "auto"
  // entry. The order is kept.
  EXPECT_EQ(vesk::util::sizesOfShape(mixed, fake.window(), 0, {1440, 900}),
            (std::vector<Size>{{1280, 720}, {}, {1440, 900}, {1920, 1080}}));
  // With 1.6 the 16:10 sizes come in beside those of the display's shape, so all six remain.
  EXPECT_EQ(vesk::util::sizesOfShape(mixed, fake.window(), 1.6f, {}).size(), 6u);
}

TEST_F(DisplayState, BorderlessIsOnePixelTallerUnlessExact) {
  SDL_Window* w = fake.window();
  // The toggle returns the new state: true for borderless, false for back in a window. Leaving
  // must restore the place and size the window had before, here 992 x 768 with its left edge at
  // 10.
  EXPECT_TRUE(vesk::util::toggleBorderlessFullscreen(w));
  EXPECT_EQ(fake.h, 1081);
  EXPECT_EQ(fake.w, 1920);
  EXPECT_EQ(vesk::util::displayMode(w), 1);
  EXPECT_EQ(vesk::util::fullscreenLive(), 1);
  EXPECT_FALSE(vesk::util::toggleBorderlessFullscreen(w));
  EXPECT_EQ(fake.w, 992);
  EXPECT_EQ(fake.x, 10);
  EXPECT_EQ(vesk::util::fullscreenLive(), 0);
  vesk::util::borderlessExact() = true;
  vesk::util::toggleBorderlessFullscreen(w);
  EXPECT_EQ(fake.h, 1080);
  // On a borderless window a change of the setting resizes at once, without another toggle.
  vesk::util::setBorderlessExact(w, false);
  EXPECT_EQ(fake.h, 1081);
  vesk::util::setBorderlessExact(w, true);
  EXPECT_EQ(fake.h, 1080);
  vesk::util::toggleBorderlessFullscreen(w);
  vesk::util::setBorderlessExact(w, false);  // a window is not resized
  EXPECT_EQ(fake.h, 768);
}

TEST_F(DisplayState, TheExactBorderlessSizeFollowsOnlyAChangeOnABorderlessWindow) {
  SDL_Window* w = fake.window();
  vesk::util::toggleBorderlessFullscreen(w);
  ASSERT_EQ(fake.h, 1081);
  // This is a real change, from the default false, so the height goes from 1081 to 1080.
  vesk::util::setBorderlessExact(w, true);
  EXPECT_EQ(fake.h, 1080);
  // Moved and sized by the player since: the same value again (every menu
  // frame asks) leaves the window where it is.
  fake.x = 40;
  fake.h = 900;
  vesk::util::setBorderlessExact(w, true);
  EXPECT_EQ(fake.x, 40);
  EXPECT_EQ(fake.h, 900);
  // A change puts it on the display's corner at the display's size.
  vesk::util::setBorderlessExact(w, false);
  EXPECT_EQ(fake.x, 0);
  EXPECT_EQ(fake.y, 0);
  EXPECT_EQ(fake.w, 1920);
  EXPECT_EQ(fake.h, 1081);
  // SDL's own full screen keeps its mode's size; the value is still noted.
  fake.windowFlags |= SDL_WINDOW_FULLSCREEN;
  vesk::util::setBorderlessExact(w, true);
  EXPECT_TRUE(vesk::util::borderlessExact());
  EXPECT_EQ(fake.h, 1081);
  // The flag was set by hand above, so it is removed by hand, leaving TearDown the borderless
  // window to undo.
  fake.windowFlags &= ~SDL_WINDOW_FULLSCREEN;
}

// The queries answer with the noted state, mode 2 for exclusive, while the back end gets no call
// and fullscreenLive stays at -1. A second toggle takes the note back.
TEST_F(DisplayState, FullscreenOnAHiddenWindowIsOnlyNoted) {
  SDL_Window* w = fake.window();
  fake.windowFlags = SDL_WINDOW_HIDDEN;
  vesk::util::resolutionLive().exclusive = true;
  vesk::util::resolutionLive().fullscreen = {1280, 720};
  vesk::test::LogCapture log;
  EXPECT_TRUE(vesk::util::toggleFullscreen(w));
  EXPECT_TRUE(
      log.has("resolution: fullscreen 1280 x 720 (a hidden window: noted, the display unchanged)"));
  EXPECT_TRUE(fake.calls.empty());
  EXPECT_TRUE(vesk::util::windowFullscreen(w));
  EXPECT_TRUE(vesk::util::windowExclusive(w));
  EXPECT_FALSE(vesk::util::windowFullscreenDesktop(w));
  EXPECT_EQ(vesk::util::displayMode(w), 2);
  EXPECT_EQ(vesk::util::fullscreenLive(), -1);
  EXPECT_TRUE(vesk::util::toggleFullscreen(w));
  EXPECT_EQ(vesk::util::displayMode(w), 0);
  EXPECT_TRUE(fake.calls.empty());
}

TEST_F(DisplayState, ExclusiveFullscreen) {
  SDL_Window* w = fake.window();
  vesk::util::resolutionLive().exclusive = true;
  vesk::util::resolutionLive().fullscreen = {1920, 1080};
  vesk::test::LogCapture log;
  EXPECT_TRUE(vesk::util::toggleFullscreen(w));
  // The order matters: the display mode has to be chosen before full screen is entered, or SDL
  // would go in with the desktop's mode.
  EXPECT_EQ(fake.calls, (std::vector<std::string>{"mode 1920x1080", "fullscreen on"}));
  // Of the two modes of this size, the 60 Hz one is taken and not the 144 Hz one.
  EXPECT_TRUE(log.has("resolution: fullscreen 1920 x 1080 at 60.00 Hz"));
  EXPECT_EQ(vesk::util::displayMode(w), 2);
  EXPECT_FALSE(vesk::util::windowFullscreenDesktop(w));
  vesk::util::logWindowState(w, "test");
  EXPECT_TRUE(log.has(
      "window (test): fake, 1920 x 1081 at 0, 0 (1920 x 1081 pixels, density 1.00, scale 1.00); "
      "display 1920 x 1080 at 0, 0, desktop 1920 x 1080; fullscreen (a display mode), borderless"));
  EXPECT_TRUE(vesk::util::setDisplayMode(w, 0));
  EXPECT_EQ(vesk::util::displayMode(w), 0);
  EXPECT_EQ(fake.w, 992);
  EXPECT_EQ(vesk::util::fullscreenLive(), 0);
}

// Each case blocks the display mode in another way: gamescope, a size no mode has, and a mode that
// fails to be set. All must end in full screen at the desktop's size, each with its own reason in
// the log.
TEST_F(DisplayState, ExclusiveUnderGamescopeOrWithoutAModeEndsAtTheDesktopSize) {
  SDL_Window* w = fake.window();
  const struct {
    bool gamescope, modeFails;
    Size size;
    const char* line;
  } cases[] = {
      {true,
       false,
       {1280, 720},
       "resolution: fullscreen at the desktop's size, gamescope's (it scales the game to the "
       "screen: the same "
       "picture as Borderless)"},
      {false,
       false,
       {4000, 3000},
       "resolution: fullscreen at the desktop's size, no display mode of that size"},
      {false,
       true,
       {1280, 720},
       "resolution: fullscreen at the desktop's size, the display mode could not be set"},
  };
  for (const auto& c : cases) {
    fake.underGamescope = c.gamescope;
    fake.modeFails = c.modeFails;
    vesk::test::LogCapture log;
    EXPECT_TRUE(vesk::util::setDisplayMode(w, 2));
    // The size changes while the window is already full screen, so applyResolution has to act on a
    // live window.
    vesk::util::resolutionLive().fullscreen = c.size;
    EXPECT_TRUE(vesk::util::applyResolution(w));
    EXPECT_TRUE(log.has(c.line)) << c.line;
    EXPECT_TRUE(vesk::util::windowFullscreenDesktop(w));
    // The mode still reads 2, what was asked for, though the window is in desktop full screen.
    EXPECT_EQ(vesk::util::displayMode(w), 2);
    // Back to a window, so that the next case enters full screen anew.
    EXPECT_TRUE(vesk::util::setDisplayMode(w, 0));
    EXPECT_EQ(vesk::util::displayMode(w), 0);
  }
}

TEST_F(DisplayState, MovingToAnotherDisplayKeepsTheState) {
  SDL_Window* w = fake.window();
  fake.list.push_back({"Side", {1920, 0, 1280, 1024}, {}});
  ASSERT_TRUE(vesk::util::setDisplayMode(w, 1));
  // Capturing starts after the change of mode, so the count below covers the moves alone.
  vesk::test::LogCapture log;
  vesk::util::moveToDisplay(w, 2);
  EXPECT_TRUE(log.has("display: the window on Side"));
  EXPECT_EQ(vesk::util::displayMode(w), 1);
  // 0 names no display, as they are numbered from 1: nothing moves and no second line is logged.
  vesk::util::moveToDisplay(w, 0);
  EXPECT_EQ(log.count("display: "), 1);
}

}  // namespace
