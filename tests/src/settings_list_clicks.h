// A player's mouse on the classic look's settings list, in a 640 x 480
// window that the menus' canvas fills: the page's arrow turns to the page
// that shows a row, and a click on the row steps its value once the hand's
// click has played.
#pragma once

#include <gtest/gtest.h>

#include <SDL3/SDL.h>

#include <algorithm>
#include <functional>
#include <string>

#include "game/frontend/frontend.h"
#include "tests/support/sdl_events.h"

namespace vesk::test {

inline SDL_Event leftButton(bool down) {
  SDL_Event e{};
  e.type = down ? SDL_EVENT_MOUSE_BUTTON_DOWN : SDL_EVENT_MOUSE_BUTTON_UP;
  e.button.button = SDL_BUTTON_LEFT;
  e.button.down = down;
  return e;
}

// `pass` pushes one event and runs one pass of the loop.
using PassWith = std::function<void(const SDL_Event&)>;

inline void clickAt(const game::Frontend& f, const PassWith& pass, int x, int y) {
  const SDL_Event at = mouseMotion(static_cast<float>(x), static_cast<float>(y));
  pass(at);
  pass(leftButton(true));
  pass(leftButton(false));
  for (int i = 0; i < 100 && f.clickState != 0; ++i) pass(at);
}

// Call under ASSERT_NO_FATAL_FAILURE.
inline void clickSettingsRow(const game::Frontend& f, const std::string& label, const PassWith& pass) {
  const auto at = std::find_if(f.rows.begin(), f.rows.end(),
                               [&](const game::Frontend::Extra& r) { return r.label == label; });
  ASSERT_NE(at, f.rows.end()) << label;
  const int index = static_cast<int>(at - f.rows.begin());
  for (int turns = 0; turns < 4; ++turns) {
    const auto shown = std::find_if(f.rowRects.begin(), f.rowRects.end(),
                                    [&](const game::Frontend::RowRect& r) { return r.row == index; });
    if (shown != f.rowRects.end()) return clickAt(f, pass, shown->x + 40, shown->y + shown->h / 2);
    clickAt(f, pass, 96 + 448 - 16, 92 + 318 + 12);  // the next-page arrow under the rows
  }
  FAIL() << label << " never shows";
}

}  // namespace vesk::test
