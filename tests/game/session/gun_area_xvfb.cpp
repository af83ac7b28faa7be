// The guns' visible area of a real X window on a 1920 x 1080 Xvfb screen:
// a window hanging off the display's left edge, one mostly off it, and full
// screen; xwininfo, a program of the X tools, confirms where the window is.
#include <SDL3/SDL.h>
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

#include "game/session/gun_area.h"
#include "tests/support/run_tool.h"
#include "tests/support/temp_dir.h"

namespace {

// The window's left edge on the screen as xwininfo reports it.
int xwininfoLeft(const char* title) {
  vesk::test::TempDir dir;
  const std::string out = dir.file("xwininfo.txt");
  if (vesk::test::runTool({"xwininfo", "-name", title}, out) != 0) return 1 << 30;
  std::ifstream in(out);
  for (std::string line; std::getline(in, line);)
    if (const auto at = line.find("Absolute upper-left X:"); at != std::string::npos)
      return std::stoi(line.substr(at + 22));
  return 1 << 30;
}

struct GunAreaOnX : ::testing::Test {
  SDL_Window* window = nullptr;
  void SetUp() override {
    ASSERT_TRUE(SDL_Init(SDL_INIT_VIDEO)) << SDL_GetError();
    window = SDL_CreateWindow("vesk gun area", 1280, 720, SDL_WINDOW_BORDERLESS);
    ASSERT_NE(window, nullptr) << SDL_GetError();
  }
  void TearDown() override {
    SDL_DestroyWindow(window);
    SDL_Quit();
    vesk::game::gGunArea = {};
  }
  void placeAt(int x) {
    SDL_SetWindowPosition(window, x, 100);
    SDL_SyncWindow(window);
    for (int i = 0; i < 50; ++i) {
      SDL_PumpEvents();
      int wx = 0, wy = 0;
      SDL_GetWindowPosition(window, &wx, &wy);
      if (wx == x) break;
      SDL_Delay(10);
    }
  }
};

TEST_F(GunAreaOnX, AWindowOffTheDisplaysEdgeSeesOnlyItsPartOnTheDisplay) {
  const struct {
    int x;
    vesk::util::Area area;
  } kCases[] = {{-300, {300, 0, 980, 720}}, {-700, {0, 0, 1280, 720}}, {200, {0, 0, 1280, 720}}};
  for (const auto& c : kCases) {
    placeAt(c.x);
    EXPECT_EQ(xwininfoLeft("vesk gun area"), c.x) << "the X server has the window there";
    vesk::game::gunVisibleArea(window, 1280, 720);
    EXPECT_EQ(vesk::game::gGunArea, c.area) << c.x;
  }
  placeAt(-300);
  ASSERT_TRUE(SDL_SetWindowFullscreen(window, true));
  SDL_SyncWindow(window);
  vesk::game::gunVisibleArea(window, 1280, 720);
  EXPECT_EQ(vesk::game::gGunArea, (vesk::util::Area{0, 0, 1280, 720})) << "full screen: the whole window";
}

}  // namespace
