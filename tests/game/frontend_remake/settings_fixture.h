// A front end in the remake look over the synthetic menu font, with a few
// settings behind hand-made rows: what the settings page and its drop-down
// list tests share.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "game/frontend/frontend.h"
#include "tests/game/frontend/menu_font.h"
#include "tests/lang/language_fixture.h"

namespace vesk::game::test {

class SettingsPageTest : public vesk::test::LanguageTest {
 protected:
  using Extra = Frontend::Extra;

  SettingsPageTest() {
    f.style = 1;
    f.remakeWidth = 640;
    f.scale = 2.0f;
  }

  // The page of `rows` under a title and category; Back counts.
  void show(int category = -1, const std::string& title = "Video") {
    f.remakeSettings(title, &rows, category, [this] { ++backs; });
  }

  // A row that steps a number 0 .. count - 1 through its choices.
  Extra choiceRow(const std::string& label, int count, int* value) {
    Extra e;
    e.label = label;
    for (int i = 0; i < count; ++i) e.items.push_back("Choice " + std::to_string(i));
    e.value = [value] { return "Choice " + std::to_string(*value); };
    e.activate = [value, count] { *value = (*value + 1) % count; };
    e.previous = [value, count] { *value = (*value + count - 1) % count; };
    e.index = [value] { return *value; };
    e.setIndex = [value](int i) { *value = i; };
    e.help = label + " help";
    return e;
  }
  // A row whose action only counts.
  Extra commandRow(const std::string& label, int* runs) {
    Extra e;
    e.label = label;
    e.value = [] { return std::string("Open >"); };
    e.activate = [runs] { ++*runs; };
    return e;
  }
  void plainRows(int n) {
    rows.clear();
    for (int i = 0; i < n; ++i) rows.push_back(commandRow("Row " + std::to_string(i), &runs));
  }

  // The root's children drawn by `member`, in child order.
  std::vector<Widget*> drawnBy(void (Frontend::*member)(Widget&)) const {
    std::vector<Widget*> out;
    for (Widget* w = f.root ? f.root->firstChild : nullptr; w; w = w->next)
      if (w->draw == member) out.push_back(w);
    return out;
  }
  // The row widget showing `label`.
  Widget* row(const std::string& label) const {
    for (Widget* w : drawnBy(&Frontend::drawRRow))
      if (w->text == label) return w;
    return nullptr;
  }
  void focus(const Widget* w) {
    f.pointerX = w->x + w->w / 2;
    f.pointerY = w->y + w->h / 2;
  }

  // A canvas over the whole page.
  void canvas() {
    const int w = static_cast<int>(std::lround(f.logicalWidth * f.scale));
    const int h = static_cast<int>(std::lround(480 * f.scale));
    pixels.assign(static_cast<std::size_t>(w) * h * 4, 0);
    f.target = &pixels;
    f.targetOrigin[0] = f.targetOrigin[1] = 0;
    f.targetSize[0] = w;
    f.targetSize[1] = h;
  }
  unsigned rgb(int x, int y) const {
    const std::uint8_t* p = pixels.data() + (static_cast<std::size_t>(y) * f.targetSize[0] + x) * 4;
    return unsigned(p[0]) << 16 | unsigned(p[1]) << 8 | p[2];
  }
  int alpha(int x, int y) const { return pixels[(static_cast<std::size_t>(y) * f.targetSize[0] + x) * 4 + 3]; }
  int inkedIn(int x0, int y0, int x1, int y1) const {
    int n = 0;
    for (int y = y0; y < y1; ++y)
      for (int x = x0; x < x1; ++x) n += alpha(x, y) != 0;
    return n;
  }

  Frontend f;
  vesk::test::MenuFont font{f};
  std::vector<Extra> rows;
  std::vector<std::uint8_t> pixels;
  int backs = 0, runs = 0;
};

}  // namespace vesk::game::test
