// Clicks on a front end's page as the pointer makes them: the hand at a
// point, then the activation walk.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "game/frontend/frontend.h"

namespace vesk::test {

inline void clickAt(game::Frontend& f, int x, int y) {
  f.pointerX = x;
  f.pointerY = y;
  f.activate();
}

// A click at the centre of the clickable widget that shows `text`.
inline void click(game::Frontend& f, const std::string& text) {
  int x = 0, y = 0;
  ASSERT_TRUE(f.widgetCentre(text, x, y)) << text;
  clickAt(f, x, y);
}

}  // namespace vesk::test
