// The tab strip: one widget per category name with the current one lit,
// the gap between tabs, right-to-left placement and the tabs' action.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "game/frontend/frontend.h"
#include "tests/game/frontend/menu_font.h"
#include "tests/lang/language_fixture.h"

namespace vesk::game {
namespace {

// Builds strips with Frontend::tabStrip under a fresh parent and reads the result back from that
// parent's child list. Expected positions are worked out from widths measured in the test font
// rather than fixed numbers, so they follow the font. The tabs' handlers are called directly,
// without a pointer or a walk.
class TabStrip : public test::LanguageTest {
 protected:
  // addChild prepends, so the list is reversed here to make got[i] the tab of tabNames[i].
  std::vector<Widget*> tabs(Widget* parent) {
    std::vector<Widget*> out;
    for (Widget* w = parent->firstChild; w; w = w->next)
      out.insert(out.begin(), w);  // last added first
    return out;
  }
  int width(const std::string& name) {
    int w = 0, h = 0;
    fe.measure(name, 0x20000, w, h);
    return w;
  }

  Frontend fe;
  // The font takes a reference to fe, so fe must stay declared before it: members are built in
  // declaration order.
  test::MenuFont font{fe};
};

TEST_F(TabStrip, OneTabPerNameWithTheCurrentOneLit) {
  fe.tabNames = {"Video", "Audio", "Controls"};
  Widget* parent = fe.widgetNew();
  fe.tabStrip(parent, 12, 1);
  const std::vector<Widget*> got = tabs(parent);
  ASSERT_EQ(got.size(), 3u);
  const int total = width("Video") + width("Audio") + width("Controls");
  // Three tabs have two gaps of 36; half of what the page's 640 leaves over is the left margin.
  int x = (640 - 2 * 36 - total) / 2;
  for (int i = 0; i < 3; ++i) {
    const Widget& t = *got[std::size_t(i)];
    const std::string& name = fe.tabNames[std::size_t(i)];
    EXPECT_EQ(std::vector<int>({t.x, t.y, t.w, t.h}), std::vector<int>({x, 12, width(name), 24}))
        << name;
    EXPECT_EQ(t.text, name);
    EXPECT_EQ(t.id, -1);
    // Active is masked out, so this check holds whether or not the tab has it.
    EXPECT_EQ(t.flags & ~std::uint32_t(Active), 0x20000u | OwnText | TextMark | 0x0002u);
    EXPECT_TRUE(t.hit == &Frontend::hitText);
    EXPECT_TRUE(t.draw == (i == 1 ? &Frontend::drawTextLit : &Frontend::drawText)) << name;
    EXPECT_EQ(t.help, i == 1 ? "Audio settings (this page)" : "Open the " + name + " settings");
    x += width(name) + 36;
  }
  // A tab opens its category and stops the walk.
  std::vector<int> opened;
  fe.openCategory = [&](int c) { opened.push_back(c); };
  fe.walking = true;
  got[2]->onActivate(*got[2]);
  EXPECT_FALSE(fe.walking);
  EXPECT_EQ(opened, std::vector<int>({2}));
  // With no openCategory set, the action must still be callable and the log stays as it was.
  fe.openCategory = nullptr;
  got[0]->onActivate(*got[0]);
  EXPECT_EQ(opened, std::vector<int>({2}));
}

TEST_F(TabStrip, TheGapBetweenTabs) {
  const struct {
    std::vector<std::string> names;
    int gap;
  } cases[] = {
      {std::vector<std::string>(12, "Controls"), 8},  // too wide for the page
      {{"A", "B"}, 36},
      {{"Video"}, 0},
  };
  for (const auto& c : cases) {
    fe.tabNames = c.names;
    Widget* parent = fe.widgetNew();
    // Index -1 matches no tab, so all of them must use the plain drawText.
    fe.tabStrip(parent, 0, -1);
    const std::vector<Widget*> got = tabs(parent);
    ASSERT_EQ(got.size(), c.names.size());
    int total = 0;
    for (const std::string& n : c.names) total += width(n);
    EXPECT_EQ(got[0]->x, (640 - int(c.names.size() - 1) * c.gap - total) / 2);
    // A single tab has no neighbour to measure a gap to, and its gap of 0 is multiplied by zero
    // above.
    if (got.size() > 1) {
      EXPECT_EQ(got[1]->x - got[0]->x - got[0]->w, c.gap);
    }
    for (const Widget* t : got) EXPECT_TRUE(t->draw == &Frontend::drawText);
  }
  fe.tabNames.clear();
  Widget* parent = fe.widgetNew();
  fe.tabStrip(parent, 0, 0);
  EXPECT_EQ(parent->firstChild, nullptr);
}

TEST_F(TabStrip, RightToLeftPlacesTheTabsFromTheRight) {
  use("xr", "lang.rtl = 1\n");
  fe.tabNames = {"Video", "Audio"};
  Widget* parent = fe.widgetNew();
  fe.tabStrip(parent, 0, 0);
  const std::vector<Widget*> got = tabs(parent);
  const int first = (640 - 36 - width("Video") - width("Audio")) / 2;
  // Mirroring turns a left-to-right x into 640 - width - x, so the first name ends up rightmost.
  EXPECT_EQ(got[0]->x, 640 - width("Video") - first);
  EXPECT_EQ(got[1]->x, 640 - width("Audio") - (first + width("Video") + 36));
}

}  // namespace
}  // namespace vesk::game
