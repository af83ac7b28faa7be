// A front end with the synthetic menu font that shows the Jukebox page over
// records of the test's own, keeping the action codes its controls send and
// how often the page asked for a record.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/frontend/frontend.h"
#include "tests/game/frontend/menu_font.h"
#include "tests/lang/language_fixture.h"

namespace vesk::test {

class JukeboxPageTest : public LanguageTest {
 protected:
  using JukeboxText = game::JukeboxText;
  using Widget = game::Widget;

  // A record of n rows named "Row <i>" with labels "0xA0<i>" in three lists.
  static JukeboxText record(int n) {
    JukeboxText t;
    t.categories = {"Music", "Effects", "Voices"};
    for (int i = 0; i < n; ++i) t.rows.emplace_back("Row " + std::to_string(i), "0xA0" + std::to_string(i));
    t.source = "Arcade";
    t.canSwitchSource = true;
    t.mode = "Loop all";
    return t;
  }
  // Shows `t` (kept in `shown`, which the page reads at every build).
  void show(const JukeboxText& t) {
    shown = t;
    f.jukeboxText = [this] {
      ++asked;
      return shown;
    };
    f.jukeboxCommand = [this](int code) { codes.push_back(code); };
    f.screenJukebox();
  }

  // The root's children in the order they were made.
  std::vector<Widget*> made() const {
    std::vector<Widget*> out;
    for (Widget* w = f.root ? f.root->firstChild : nullptr; w; w = w->next) out.insert(out.begin(), w);
    return out;
  }
  Widget* withText(const std::string& text) const {
    for (Widget* w : made())
      if (w->text == text) return w;
    return nullptr;
  }
  void clickAt(int x, int y) {
    f.pointerX = x;
    f.pointerY = y;
    f.activate();
  }
  // Whether the page was built again since the last call: a mark on the root.
  bool rebuilt() {
    const bool again = f.root->help != "mark";
    f.root->help = "mark";
    return again;
  }

  game::Frontend f;
  MenuFont font{f};
  JukeboxText shown;
  int asked = 0;
  std::vector<int> codes;
};

}  // namespace vesk::test
