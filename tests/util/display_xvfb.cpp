// The window sizes and flags on a real X display of 1920 x 1080 (run under Xvfb).
#include <SDL3/SDL.h>
#include <gtest/gtest.h>

#include "util/display.h"

namespace {

TEST(DisplayOnX, WindowSizesOfAFullHdScreen) {
  ASSERT_TRUE(SDL_Init(SDL_INIT_VIDEO)) << SDL_GetError();
  // The size list below follows from the X screen, so the test first checks that SDL did not pick
  // another video driver.
  EXPECT_STREQ(SDL_GetCurrentVideoDriver(), "x11");
  SDL_Window* w = SDL_CreateWindow("sizes", 640, 480, SDL_WINDOW_HIDDEN);
  ASSERT_NE(w, nullptr) << SDL_GetError();
  using vesk::util::Size;
  // The list is exact and in order: by width, then height, so 1280x720 stands before 1280x960. The
  // screen's own 1920x1080 is not among the sizes.
  EXPECT_EQ(vesk::util::windowSizes(w), (std::vector<Size>{{640, 480},
                                                           {800, 600},
                                                           {1024, 768},
                                                           {1280, 720},
                                                           {1280, 960},
                                                           {1366, 768},
                                                           {1600, 900}}));
  const auto d = vesk::util::displays();
  ASSERT_EQ(d.size(), 1u);
  EXPECT_EQ(d[0].width, 1920);
  EXPECT_EQ(d[0].height, 1080);

  // Bits 4 and 7 of the SDL3 window flags: borderless and maximised.
  ASSERT_TRUE(SDL_SetWindowBordered(w, false));
  // 0x99 is 0x80 + 0x10 + 0x08 + 0x01: maximised, borderless, hidden and fullscreen. Flags outside
  // the mask, such as focus, can't upset the comparison, while an unwanted fullscreen bit would.
  // Expected here is 0x18, and 0x88 for the second window.
  EXPECT_EQ(SDL_GetWindowFlags(w) & 0x99u, SDL_WINDOW_HIDDEN | SDL_WINDOW_BORDERLESS);
  SDL_Window* big = SDL_CreateWindow("big", 640, 480, SDL_WINDOW_HIDDEN | SDL_WINDOW_MAXIMIZED);
  ASSERT_NE(big, nullptr);
  EXPECT_EQ(SDL_GetWindowFlags(big) & 0x99u, SDL_WINDOW_HIDDEN | SDL_WINDOW_MAXIMIZED);
  SDL_DestroyWindow(big);
  SDL_DestroyWindow(w);
  SDL_Quit();
}

}  // namespace
