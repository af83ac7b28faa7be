// A front end with the synthetic menu font that shows the Gallery and Scenes
// pages over records of the test's own, keeping the action codes that the
// pages' controls send to the gallery and the scene viewer.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/frontend/frontend.h"
#include "game/frontend/gallery_text.h"
#include "tests/game/frontend/clicks.h"
#include "tests/game/frontend/menu_font.h"
#include "tests/lang/language_fixture.h"

namespace vesk::test {

class GalleryPageTest : public LanguageTest {
 protected:
  using Widget = game::Widget;
  using GalleryText = game::Frontend::GalleryText;
  using ScenesText = game::Frontend::ScenesText;

  GalleryPageTest() {
    f.galleryText = [this] { return gallery; };
    f.scenesText = [this] { return scenes; };
    f.galleryCommand = [this](int code) { codes.push_back(code); };
    f.scenesCommand = [this](int code) { sceneCodes.push_back(code); };
  }

  // A category of `n` entries (gallery entries 100 + i, "Entry <i>") with
  // entry `index` current, shown in the given layout.
  static GalleryText record(int n, int index, int layout) {
    GalleryText t;
    t.name = "Entry " + std::to_string(index);
    t.group = "Creatures";
    t.index = index;
    t.count = n;
    t.category = 2;
    t.layout = layout;
    t.key = "e" + std::to_string(index);
    for (int i = 0; i < n; ++i) {
      t.entries.push_back(100 + i);
      t.entryNames.push_back("Entry " + std::to_string(i));
    }
    t.source = "Arcade";
    t.bloodLabel = "Red";
    return t;
  }

  std::vector<Widget*> made() const { return rootWidgets(f); }
  Widget* withText(const std::string& text) const { return widgetWithText(f, text); }
  std::vector<Widget*> drawnBy(void (game::Frontend::*painter)(Widget&)) const {
    std::vector<Widget*> out;
    for (Widget* w : made())
      if (w->draw == painter) out.push_back(w);
    return out;
  }
  void clickAt(int x, int y) { vesk::test::clickAt(f, x, y); }
  // A click on the text of the first widget with an action that shows it:
  // at its start, its centre or its end, as the text is aligned.
  void click(const std::string& text) {
    for (Widget* w : made()) {
      if (w->text != text || !w->onActivate) continue;
      const int y = w->y + (w->h > 0 ? w->h / 2 : 6);
      const int x = w->flags & game::CentreX ? w->x + w->w / 2 : w->flags & game::AlignRight ? w->x + w->w - 3 : w->x + 3;
      clickAt(x, y);
      return;
    }
    ADD_FAILURE() << "no widget with an action shows " << text;
  }
  void click(const Widget* w) {
    ASSERT_NE(w, nullptr);
    clickAt(w->x + w->w / 2, w->y + w->h / 2);
  }

  game::Frontend f;
  MenuFont font{f};
  GalleryText gallery;
  ScenesText scenes;
  std::vector<int> codes, sceneCodes;
};

}  // namespace vesk::test
