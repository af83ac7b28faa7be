// The input test's classic menus up to the second game: after Boss Mode the
// mouse alone opens the Story Mode list, picks Arcade, backs out of the
// players' choice with Escape, picks Arcade again and starts the game with a
// click. One step a front-end pass.
#include <string>

#include "game/frontend/frontend.h"
#include "game/settings/launch_config.h"
#include "src/input_test/input_test.h"
#include "src/input_test/input_test_walk.h"

namespace vesk {
namespace {

// The main menu's list that its Story Mode entry opens.
constexpr int kStoryList = 4;
// The canvas row of Arcade in the Story Mode list (and of Start on the
// players' choice).
constexpr float kArcadeRow = 252;

}  // namespace

void InputTest::classicMenusMenu(game::Runtime&, int width, int height) {
  const int step = ++t.step;
  // The script waits while the hand plays a click: it activates only then.
  if (clickUnderWay(*this)) {
    --t.step;
    return;
  }
  game::Frontend* f = links.frontend ? links.frontend() : nullptr;
  const int page = f ? f->pageId : 0;
  const int list = f ? f->mainGroup : 0;
  const auto moveTo = [&](float canvasY) {
    float x = 0, y = 0;
    menuToWindow(0, canvasY, width, height, 640, x, y);
    motionTo(0, float(width) / 2, y);
  };
  const auto storyList = [&](const std::string& text) {
    recordCheck(page == game::Frontend::kMainMenu && list == kStoryList, text + " (screen " + std::to_string(page) + ")");
  };
  switch (step) {
    case 5:
    case 45:
    case 110:
      clickMouse(0, 1);
      break;
    case 40:
      storyList("Classic: Story Mode: its list");
      moveTo(kArcadeRow);
      break;
    case 80: {
      const int wanted = links.settings && links.settings->players >= 2 ? links.settings->players : 1;
      const int shown = f ? f->players : 0;
      recordCheck(page == game::Frontend::kPlayers && shown == wanted,
                  "Classic: Arcade: the players' choice (screen " + std::to_string(page) + ", players " +
                      std::to_string(shown) + ")");
      pressKey(SDLK_ESCAPE, SDL_SCANCODE_ESCAPE);
      break;
    }
    case 100:
      storyList("Classic: Escape on the players' choice: Story Mode");
      moveTo(kArcadeRow);
      break;
    case 140:
      recordCheck(page == game::Frontend::kPlayers,
                  "Classic: Arcade again: the players' choice (screen " + std::to_string(page) + ")");
      clickMouse(0, 1);
      break;
    default:
      break;
  }
}

}  // namespace vesk
