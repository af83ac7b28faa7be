// A front end's page as a test looks at it: its widgets, and clicks as the
// pointer makes them (the hand at a point, then the activation walk).
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/frontend/frontend.h"

namespace vesk::test {

// The root's children in the order they were made.
inline std::vector<game::Widget*> rootWidgets(const game::Frontend& f) {
  std::vector<game::Widget*> out;
  for (game::Widget* w = f.root ? f.root->firstChild : nullptr; w; w = w->next) out.insert(out.begin(), w);
  return out;
}

// The first of them that shows `text`, or null.
inline game::Widget* widgetWithText(const game::Frontend& f, const std::string& text) {
  for (game::Widget* w : rootWidgets(f))
    if (w->text == text) return w;
  return nullptr;
}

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
