// The layer's display and full-screen calls under SDL's offscreen driver.
#include <SDL3/SDL.h>
#include <gtest/gtest.h>

namespace {

// SDL is started and shut down around each test, so no window or display setting carries over from
// one to the next.
class Sdl3Display : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(SDL_Init(SDL_INIT_VIDEO)) << SDL_GetError(); }
  void TearDown() override { SDL_Quit(); }
};

TEST_F(Sdl3Display, DisplaysHaveIdsFromOneWithBoundsAndModes) {
  int n = 0;
  SDL_DisplayID* ids = SDL_GetDisplays(&n);
  ASSERT_NE(ids, nullptr);
  ASSERT_GE(n, 1);
  EXPECT_EQ(ids[0], 1u);
  // The list is closed by a 0, which is never a valid id, so reading ids[n] is within the array.
  EXPECT_EQ(ids[n], 0u);
  SDL_free(ids);
  EXPECT_EQ(SDL_GetPrimaryDisplay(), 1u);
  ASSERT_NE(SDL_GetDisplayName(1), nullptr);

  SDL_Rect bounds{}, usable{};
  ASSERT_TRUE(SDL_GetDisplayBounds(1, &bounds));
  ASSERT_TRUE(SDL_GetDisplayUsableBounds(1, &usable));
  EXPECT_GT(bounds.w, 0);
  EXPECT_LE(usable.w, bounds.w);
  const SDL_DisplayMode* desktop = SDL_GetDesktopDisplayMode(1);
  ASSERT_NE(desktop, nullptr);
  EXPECT_EQ(desktop->displayID, 1u);
  EXPECT_EQ(desktop->w, bounds.w);
  EXPECT_EQ(desktop->h, bounds.h);
  // Comparing the pointers, not the contents, shows that a second call hands out the same storage.
  // The caller therefore must not free it.
  EXPECT_EQ(SDL_GetDesktopDisplayMode(1), desktop) << "the layer keeps one copy a display";

  int count = 0;
  SDL_DisplayMode** modes = SDL_GetFullscreenDisplayModes(1, &count);
  ASSERT_NE(modes, nullptr);
  ASSERT_GE(count, 1);
  // The mode list ends with a null pointer, and the one SDL_free below releases the list together
  // with the modes it points to.
  EXPECT_EQ(modes[count], nullptr);
  EXPECT_EQ(modes[0]->displayID, 1u);
  SDL_free(modes);
  SDL_DisplayMode closest{};
  // A refresh rate of 0 asks for the desktop's own rate. The desktop's size is requested, so a
  // mode of at least that width has to exist.
  ASSERT_TRUE(SDL_GetClosestFullscreenDisplayMode(1, bounds.w, bounds.h, 0.0f, true, &closest));
  EXPECT_EQ(closest.w, bounds.w);

  // Display 0 is no display, nor is one past the last.
  EXPECT_FALSE(SDL_GetDisplayBounds(0, &bounds));
  EXPECT_STREQ(SDL_GetError(), "Invalid display");
  // Ids run from 1 to n, so n + 1 is the first number past the end: with one display, 2 is asked
  // for.
  EXPECT_EQ(SDL_GetDesktopDisplayMode(static_cast<SDL_DisplayID>(n + 1)), nullptr);
}

TEST_F(Sdl3Display, WindowsKnowTheirDisplayBorderAndFullscreenMode) {
  SDL_Window* w = SDL_CreateWindow("t", 320, 240, SDL_WINDOW_HIDDEN);
  ASSERT_NE(w, nullptr) << SDL_GetError();
  EXPECT_EQ(SDL_GetDisplayForWindow(w), 1u);
  EXPECT_EQ(SDL_GetDisplayForWindow(nullptr), 0u);

  // Bits 0 and 3 of the SDL3 flags, full screen and hidden; SDL2's desktop
  // full screen shows as plain full screen (borderless and maximised, bits 4
  // and 7, need a real X display: display_xvfb.cpp).
  EXPECT_EQ(SDL_GetWindowFlags(w) & 0x99u, SDL_WINDOW_HIDDEN);
  EXPECT_TRUE(SDL_SetWindowFullscreen(w, true));
  // This comparison has no mask, so going full screen must add its own bit, keep the hidden one
  // and set nothing else.
  EXPECT_EQ(SDL_GetWindowFlags(w), SDL_WINDOW_HIDDEN | SDL_WINDOW_FULLSCREEN);
  EXPECT_TRUE(SDL_SetWindowFullscreen(w, false));
  EXPECT_EQ(SDL_GetWindowFlags(w) & SDL_WINDOW_FULLSCREEN, 0u);

  // A null mode stands for borderless full screen at the desktop's size, which is what a window
  // has until a mode is set.
  EXPECT_EQ(SDL_GetWindowFullscreenMode(w), nullptr);
  // The mode is copied out of SDL's storage, so the values compared below can't shift with later
  // calls.
  const SDL_DisplayMode desktop = *SDL_GetDesktopDisplayMode(1);
  ASSERT_TRUE(SDL_SetWindowFullscreenMode(w, &desktop)) << SDL_GetError();
  ASSERT_NE(SDL_GetWindowFullscreenMode(w), nullptr);
  EXPECT_EQ(SDL_GetWindowFullscreenMode(w)->w, desktop.w);
  ASSERT_TRUE(SDL_SetWindowFullscreenMode(w, nullptr));
  EXPECT_EQ(SDL_GetWindowFullscreenMode(w), nullptr);

  // The macro packs the display id into the coordinate, and SDL works out the real place from it.
  EXPECT_TRUE(SDL_SetWindowPosition(w, SDL_WINDOWPOS_CENTERED_DISPLAY(1),
                                    SDL_WINDOWPOS_CENTERED_DISPLAY(1)));
  // The start value of -1 makes a call that reports success without filling the values easier to
  // notice.
  int x = -1, y = -1;
  EXPECT_TRUE(SDL_GetWindowPosition(w, &x, &y));
  SDL_Rect bounds{};
  SDL_GetDisplayBounds(1, &bounds);
  // Half of the spare width lies on each side: on a display 1024 wide that starts at 0, x is (1024
  // - 320) / 2 = 352.
  EXPECT_EQ(x, bounds.x + (bounds.w - 320) / 2);
  EXPECT_TRUE(SDL_SyncWindow(w));
  EXPECT_FLOAT_EQ(SDL_GetWindowPixelDensity(w), 1.0f);
  SDL_DestroyWindow(w);

  // A new window never inherits the mode of one destroyed before it.
  SDL_Window* again = SDL_CreateWindow("t", 320, 240, SDL_WINDOW_HIDDEN);
  ASSERT_NE(again, nullptr);
  EXPECT_EQ(SDL_GetWindowFullscreenMode(again), nullptr);
  SDL_DestroyWindow(again);
}

TEST(Sdl3Clock, NanosecondTicksNeverGoBack) {
  Uint64 last = SDL_GetTicksNS();
  for (int i = 0; i < 10000; ++i) {
    const Uint64 now = SDL_GetTicksNS();
    // Equal readings are allowed, since two calls may fall within one step of the clock. The
    // assert ends the test at the first step backwards.
    ASSERT_GE(now, last);
    last = now;
  }
}

}  // namespace
