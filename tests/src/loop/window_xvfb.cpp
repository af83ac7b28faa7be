// The game's window on a real X display (Xvfb, SDL's x11 driver): its title,
// size and least size, hidden in an automated run on one screen and shown
// centred on the second screen when there are two. CTest runs it once for
// each (VESK_TEST_SCREENS).
#include <gtest/gtest.h>

#include <cstdlib>

#include "src/start/session.h"
#include "tests/src/entry_fixture.h"
#include "tests/support/gl_context.h"

namespace {

struct GameWindowX11 : vesk::test::EntryFixture {
  vesk::SessionHooks parts;
  void SetUp() override { vesk::test::pinMesa(); }
};

TEST_F(GameWindowX11, AnAutomatedRunsWindow) {
  const char* screens = std::getenv("VESK_TEST_SCREENS");
  ASSERT_NE(screens, nullptr) << "set by CTest";
  const int expected = std::atoi(screens);
  ASSERT_EQ(parse({"--auto-start"}), -1);
  ASSERT_EQ(vesk::prepareFolders(*s), -1);
  ASSERT_EQ(vesk::settle(*s), -1);
  vesk::Session w(parts);
  ASSERT_EQ(vesk::openSession(*s, w), -1);
  ASSERT_STREQ(SDL_GetCurrentVideoDriver(), "x11");
  int count = 0;
  SDL_free(SDL_GetDisplays(&count));
  ASSERT_EQ(count, expected);

  EXPECT_STREQ(SDL_GetWindowTitle(w.window), "Dunmarrow: Ossuvane");
  int width = 0, height = 0;
  SDL_GetWindowSize(w.window, &width, &height);
  EXPECT_EQ(width, 992);
  EXPECT_EQ(height, 768);
  SDL_GetWindowMinimumSize(w.window, &width, &height);
  EXPECT_EQ(width, 320);
  EXPECT_EQ(height, 240);
  EXPECT_EQ(w.pacing.renderRate, 66) << "Xvfb's refresh of 0 counts as 60 Hz";
  const bool hidden = SDL_GetWindowFlags(w.window) & SDL_WINDOW_HIDDEN;
  if (expected == 1) {
    EXPECT_TRUE(hidden) << "one screen: the automated window stays hidden";
    return;
  }
  EXPECT_FALSE(hidden) << "shown on the second screen";
  SDL_DisplayID* ids = SDL_GetDisplays(&count);
  const SDL_DisplayID second = ids[1];
  SDL_free(ids);
  // Xvfb's screens are X screens of their own, each with its origin at 0, 0,
  // and an X window stays on the screen it was made on: the position is
  // that of the second screen's centre (1280 x 1024, not the first's
  // 1920 x 1080).
  SDL_Rect bounds;
  ASSERT_TRUE(SDL_GetDisplayBounds(second, &bounds));
  int x = 0, y = 0;
  SDL_GetWindowPosition(w.window, &x, &y);
  EXPECT_EQ(x, bounds.x + (bounds.w - 992) / 2);
  EXPECT_EQ(y, bounds.y + (bounds.h - 768) / 2);
}

}  // namespace
