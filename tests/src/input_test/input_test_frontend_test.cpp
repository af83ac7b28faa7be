// The input test's classic menu script against the real front end in the
// loop: its clicks and motions go through SDL's queue and the menu pass like
// a player's, and the second game starts from the players' choice.
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "src/frontend/frontend_session.h"
#include "src/input_test/input_test.h"
#include "tests/src/frontend_fixture.h"

namespace vesk {
namespace {

struct InputTestFrontend : test::FrontendSessionFixture {
  InputTest input;

  void SetUp() override {
    FrontendSessionFixture::SetUp();
    edited().menustyle = 0;
    edited().charselect = 0;
  }
  void openTest(int stage) {
    InputTestLinks links;
    links.loop = loop.get();
    links.settings = &edited();
    links.live = &s->settings;
    links.frontend = [this] { return wiring.frontend.get(); };
    links.reportName = prefs.path().string() + "/report.txt";
    links.menuPoint = [this](float cx, float cy, float& x, float& y) {
      return menuPointInWindow(menuView(*loop, wiring, picture), cx, cy, x, y);
    };
    ASSERT_TRUE(input.open(links));
    input.clock = [] { return std::uint64_t{1}; };
    input.t.stage = stage;
    input.t.frame = 0;
    input.t.step = 0;
    hooks.inputTestStep = [this](int point, game::Runtime& rt, int width, int height) {
      input.step(point, rt, width, height);
    };
  }
  std::vector<std::string> report() const {
    std::ifstream in(prefs.path().string() + "/report.txt");
    std::vector<std::string> out;
    for (std::string line; std::getline(in, line);) out.push_back(line);
    return out;
  }
};

TEST_F(InputTestFrontend, TheClassicMenusScriptStartsTheSecondGameThroughTheRealMenus) {
  // A wide window: the classic picture keeps a whole scale (1), centred.
  loop->windowWidth = loop->width = 1280;
  loop->windowHeight = loop->height = 720;
  passes(2);
  ASSERT_EQ(w->screenState, kMenuScreen);
  ASSERT_EQ(f().pageId, game::Frontend::kMainMenu);
  loop->game.runtime = &board.rt;  // the game of the stages before stays
  openTest(kStageClassicMenus);
  // The pointer rests on Story Mode when the stage begins.
  float x = 0, y = 0;
  // The classic picture keeps a whole scale: Quit's row (canvas 348) lies
  // at 120 + 348, where a picture fitted at 1.5 would put it 54 points lower.
  input.menuToWindow(0, 348, loop->windowWidth, loop->windowHeight, 640, x, y);
  EXPECT_EQ(y, 468);
  InputTest::canvasToWindow(0, 348, loop->windowWidth, loop->windowHeight, 640, x, y);
  EXPECT_EQ(y, 522);
  input.menuToWindow(0, 220, loop->windowWidth, loop->windowHeight, 640, x, y);
  input.motionTo(0, float(loop->windowWidth) / 2, y);
  // The front end's click animation runs on SDL's clock: a few
  // milliseconds go by each pass, as between a session's frames.
  for (int i = 0; i < 200 && starts == 0; ++i) {
    SDL_Delay(4);
    passes(1);
  }
  EXPECT_EQ(starts, 1) << "the click on the players' choice started the game";
  std::vector<std::string> got = report();
  const std::vector<std::string> wanted = {
      "ok   frame 0: Classic: Story Mode: its list (screen 1)",
      "ok   frame 0: Classic: Arcade: the players' choice (screen 22, players 1)",
      "ok   frame 0: Classic: Escape on the players' choice: Story Mode (screen 1)",
      "ok   frame 0: Classic: Arcade again: the players' choice (screen 22)",
  };
  EXPECT_EQ(got, wanted);
}

}  // namespace
}  // namespace vesk
