// A front end with the synthetic menu font that shows the Jukebox page over
// records of the test's own, keeping the action codes its controls send and
// how often the page asked for a record.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/frontend/frontend.h"
#include "tests/game/frontend/clicks.h"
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

  std::vector<Widget*> made() const { return rootWidgets(f); }
  Widget* withText(const std::string& text) const { return widgetWithText(f, text); }
  void clickAt(int x, int y) { vesk::test::clickAt(f, x, y); }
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
