// The window's setup form on a real X display (Xvfb, SDL's x11 driver): the
// title, size and size hints the X server holds for it as the X tools
// (xprop, xwininfo) read them, in the setup form and back in the game's.
#include <SDL3/SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <sstream>
#include <string>

#include "src/loop/window_form.h"
#include "util/display.h"
#include "tests/support/run_tool.h"
#include "tests/support/temp_dir.h"

namespace {

// What a tool prints about the window of a title.
std::string toolOutput(std::initializer_list<std::string> args) {
  vesk::test::TempDir dir;
  const std::string out = dir.file("out.txt");
  // A failed tool, for instance when no window has the title, gives an empty text. The searches of
  // the callers then find nothing and their checks fail.
  if (vesk::test::runTool(args, out) != 0) return "";
  std::ifstream in(out);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// The number after a field of xwininfo's output, or -1 when the field is not there. std::stoi
// stops at the first character that is no digit, so "Width: 1280" and the lines after it give
// 1280.
int xwininfoValue(const std::string& title, const std::string& field) {
  const std::string text = toolOutput({"xwininfo", "-name", title});
  const auto at = text.find(field);
  return at == std::string::npos ? -1 : std::stoi(text.substr(at + field.size()));
}

struct WindowFormOnX : ::testing::Test {
  SDL_Window* window = nullptr;
  vesk::test::TempDir dir;
  std::FILE* report = nullptr;
  void SetUp() override {
    ASSERT_TRUE(SDL_Init(SDL_INIT_VIDEO)) << SDL_GetError();
    // The size, the resizable flag and the least size set here are the game's form, to which the
    // first test expects the window to return.
    window = SDL_CreateWindow("Dunmarrow: Ossuvane", 1280, 720, SDL_WINDOW_RESIZABLE);
    ASSERT_NE(window, nullptr) << SDL_GetError();
    SDL_SetWindowMinimumSize(window, 320, 240);
    // The X server applies window changes asynchronously, so the tests wait with SDL_SyncWindow
    // before they ask the tools about the window.
    SDL_SyncWindow(window);
    report = std::fopen(dir.file("report.txt").c_str(), "w+");
  }
  // GoogleTest runs this even after a failed assertion in SetUp, when the report may not be open
  // yet. The window goes before SDL_Quit ends the video system it belongs to.
  void TearDown() override {
    if (report) std::fclose(report);
    SDL_DestroyWindow(window);
    SDL_Quit();
  }
  std::string reportText() {
    // The report stays open for later lines, so what is still buffered has to reach the file
    // before a second stream reads it.
    std::fflush(report);
    std::ifstream in(dir.file("report.txt"));
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
  }
};

TEST_F(WindowFormOnX, TheSetupFormHasItsPagesSizeFixedAndTheSetupTitle) {
  vesk::WindowForm form;
  form.testOut = report;
  vesk::setupWindowForm(window, form, true);
  SDL_SyncWindow(window);
  // The page is 960 x 600 at scale 1 and grows with the display's scale, which counts as at least
  // 1: a scale of 1.5 would make it 1440 x 900.
  const float scale = std::max(1.0f, SDL_GetWindowDisplayScale(window));
  const int width = static_cast<int>(std::lround(960 * scale)), height = static_cast<int>(std::lround(600 * scale));
  const std::string title = "Dunmarrow: Ossuvane Setup";
  EXPECT_NE(toolOutput({"xprop", "-name", title, "WM_NAME"}).find("\"Dunmarrow: Ossuvane Setup\""),
            std::string::npos);
  EXPECT_EQ(xwininfoValue(title, "Width: "), width);
  EXPECT_EQ(xwininfoValue(title, "Height: "), height);
  // X has no flag for a fixed size here: the window is fixed because its minimum and maximum size
  // hints are the same.
  const std::string hints = toolOutput({"xprop", "-name", title, "WM_NORMAL_HINTS"});
  const std::string size = std::to_string(width) + " by " + std::to_string(height);
  EXPECT_NE(hints.find(std::string("program specified minimum size: ") + size), std::string::npos) << hints;
  EXPECT_NE(hints.find(std::string("program specified maximum size: ") + size), std::string::npos) << hints;
  EXPECT_TRUE(form.setupForm);

  // The same form object goes into both calls, since it carries what the first one noted about the
  // window.
  vesk::setupWindowForm(window, form, false);
  SDL_SyncWindow(window);
  const std::string game = "Dunmarrow: Ossuvane";
  // The closing quote right after the name matters: without it the setup title, which begins with
  // the same words, would match too.
  EXPECT_NE(toolOutput({"xprop", "-name", game, "WM_NAME"}).find("\"Dunmarrow: Ossuvane\""), std::string::npos);
  EXPECT_EQ(xwininfoValue(game, "Width: "), 1280);
  EXPECT_EQ(xwininfoValue(game, "Height: "), 720);
  EXPECT_NE(toolOutput({"xprop", "-name", game, "WM_NORMAL_HINTS"}).find("program specified minimum size: 320 by 240"),
            std::string::npos);
  EXPECT_FALSE(form.setupForm);

  const std::string lines = reportText();
  std::fputs(lines.c_str(), stdout);  // the test run shows the SETUP TEST lines
  EXPECT_NE(lines.find(std::string("SETUP TEST: setup window on: ") + std::to_string(width) + " x " + std::to_string(height) +
                       ", display mode 0 (0 window, 1 borderless, 2 exclusive), resizable 0"),
            std::string::npos)
      << lines;
  EXPECT_NE(lines.find("SETUP TEST: setup window off: 1280 x 720, display mode 0"), std::string::npos) << lines;
}

TEST_F(WindowFormOnX, AFullScreenWindowIsFullScreenAgainAfterTheSetupForm) {
  ASSERT_TRUE(vesk::util::toggleFullscreen(window));
  SDL_SyncWindow(window);
  ASSERT_TRUE(vesk::util::windowFullscreen(window));
  // The mode is noted rather than written as a number, so the test holds for whichever kind of
  // full screen the toggle chose.
  const int mode = vesk::util::displayMode(window);
  vesk::WindowForm form;
  vesk::setupWindowForm(window, form, true);
  EXPECT_TRUE(form.wasFullscreen);
  // There is no sync before this check, so the window has to have left full screen by the time
  // setupWindowForm returns.
  EXPECT_FALSE(vesk::util::windowFullscreen(window)) << "the setup form is a window";
  vesk::setupWindowForm(window, form, false);
  SDL_SyncWindow(window);
  EXPECT_TRUE(vesk::util::windowFullscreen(window));
  EXPECT_EQ(vesk::util::displayMode(window), mode);
}

}  // namespace
