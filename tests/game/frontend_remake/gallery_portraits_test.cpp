// The gallery's portraits layout over records of the test's own: the name's
// two sizes, the motion label, the info lines a page at a time with the
// dots and the key table's rows, the portrait grid's window and its scroll
// bar, the key caps' widths, and the codes its controls send.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "game/frontend/frontend.h"
#include "tests/game/frontend/gallery_fixture.h"

namespace vesk::game {
namespace {

// Masks for Widget::flags, tested with & so that the name's other flags don't matter.
constexpr std::uint32_t kTitleFont = 0x10000, kSmallFont = 0x800000;

class GalleryPortraits : public test::GalleryPageTest {
 protected:
  // The ASSERT ends only this helper, so a test goes on after a failed build. Widgets found before
  // a call must be looked up again after it, because the page is built anew.
  void show(const GalleryText& t) {
    gallery = t;
    f.screenGallery();
    ASSERT_TRUE(f.galleryPortraits);
  }
  // The shown info lines, top first.
  std::vector<std::string> infoLines() const {
    std::vector<std::string> out;
    // Info lines are told from the other widgets only by their column, x 454, and their height,
    // 11; moving or resizing them in the layout leaves this list empty.
    for (Widget* w : made())
      if (w->x == 454 && w->h == 11) out.push_back(w->text);
    return out;
  }
  std::vector<Widget*> tiles() const { return drawnBy(&Frontend::drawTile); }
};

TEST_F(GalleryPortraits, AWideNameTakesTheSmallRedFont) {
  GalleryText t = record(3, 0, 1);
  t.name = std::string(40, 'W');
  show(t);
  Widget* name = withText(t.name);
  ASSERT_NE(name, nullptr);
  EXPECT_EQ(name->y, 46);
  EXPECT_NE(name->flags & kSmallFont, 0u);
  EXPECT_EQ(name->tint, 0xE03030u);
  t.name = "Imp";
  show(t);
  name = withText("Imp");
  EXPECT_EQ(name->y, 42);
  EXPECT_NE(name->flags & kTitleFont, 0u);
  EXPECT_EQ(name->tint, 0xD82020u);
}

TEST_F(GalleryPortraits, MotionLabelLosesItsFrameCount) {
  // Only a count set off by two spaces is cut: "Walk  (24 frames)" becomes "Walk", while the same
  // text with one space stays whole. The playing flag only picks the word in front, Motion or
  // Pose.
  const struct {
    std::string motion;
    bool playing;
    std::string shown;
  } cases[] = {
      {"Walk  (24 frames)", true, "Motion Walk"},
      {"Walk  (24 frames)", false, "Pose Walk"},
      {"Walk (24 frames)", true, "Motion Walk (24 frames)"},
  };
  for (const auto& c : cases) {
    GalleryText t = record(3, 0, 1);
    t.motion = c.motion;
    t.playing = c.playing;
    show(t);
    Widget* w = withText(c.shown);
    ASSERT_NE(w, nullptr) << c.shown;
    EXPECT_EQ(w->y, 66);
  }
}

TEST_F(GalleryPortraits, InfoLinesComeAPageAtATime) {
  GalleryText t = record(3, 0, 1);
  // 17 one-word lines of text, and the empty line and the blood line: 19.
  for (int i = 0; i < 17; ++i) t.text += "abcdefghijklmnopqrst" + std::to_string(i % 10) + " ";
  t.parts = {"Head"};
  t.damage = {"Whole"};
  show(t);  // 20 lines with the part's
  std::vector<std::string> lines = infoLines();
  ASSERT_EQ(lines.size(), 12u);
  EXPECT_EQ(lines[0], "abcdefghijklmnopqrst0");
  Widget* dots = drawnBy(&Frontend::drawDots).at(0);
  EXPECT_EQ(dots->y, 214);
  EXPECT_EQ(dots->kind, 2);
  EXPECT_EQ(dots->id, 0);
  EXPECT_NE(withText("More text"), nullptr);
  EXPECT_NE(withText("Tab"), nullptr);

  // Page numbers outside the range wrap. With two pages, 3 and -1 both land on the second, which
  // holds the remaining 20 - 12 = 8 lines; clamping would send -1 to the first.
  for (const int page : {3, -1}) {
    t.textPage = page;
    show(t);
    lines = infoLines();
    ASSERT_EQ(lines.size(), 8u) << page;
    EXPECT_EQ(lines.back(), "Head: Whole") << page;
    EXPECT_EQ(lines[lines.size() - 2], "Blood: Red") << page;
    EXPECT_EQ(drawnBy(&Frontend::drawDots).at(0)->id, 1);
  }
}

TEST_F(GalleryPortraits, ACardMakesEightLinesAPageAndMovesTheKeys) {
  std::vector<std::uint8_t> card = {1, 0, 1, 0, 1, 2, 3, 255};
  // The callback hands out the address of the local vector, so the resize further down changes
  // what the next build sees.
  f.galleryCard = [&]() -> const std::vector<std::uint8_t>* { return &card; };
  GalleryText t = record(3, 0, 1);
  for (int i = 0; i < 10; ++i) t.text += "abcdefghijklmnopqrst ";
  show(t);
  EXPECT_EQ(infoLines().size(), 8u);
  Widget* shown = drawnBy(&Frontend::drawCard).at(0);
  EXPECT_EQ((std::vector<int>{shown->x, shown->y, shown->w, shown->h}), (std::vector<int>{454, 182, 172, 96}));
  // y0 = 196 + 88 = 284; 12 rows with "More text": a step of 152 / 12 = 12.
  Widget* drag = withText("Drag");
  Widget* zx = withText("Z/X");
  ASSERT_TRUE(drag && zx);
  EXPECT_EQ(drag->y, 286);
  EXPECT_EQ(withText("Wheel")->y, 298);
  EXPECT_EQ(withText("Rotation")->y, 286);

  card.resize(7);  // shorter than it says: no card
  show(t);
  EXPECT_TRUE(drawnBy(&Frontend::drawCard).empty());
  EXPECT_EQ(infoLines().size(), 12u);
}

TEST_F(GalleryPortraits, TheGridFollowsTheCurrentEntry) {
  GalleryText t = record(20, 13, 1);
  show(t);
  const std::vector<Widget*> shown = tiles();
  // Three columns make seven rows of 20 entries, and the view holds five. Entry 13 is in row 13 /
  // 3 = 4, which goes third in the view, so the top row is 2 and the first tile is entry 6. A
  // tile's kind is 100 plus its entry.
  ASSERT_EQ(shown.size(), 14u) << "entries 6 to 19";
  EXPECT_EQ(shown.front()->kind, 106);
  EXPECT_EQ(shown.front()->x, 14);
  EXPECT_EQ(shown.front()->y, 46);
  EXPECT_EQ(shown.back()->kind, 119);
  EXPECT_EQ(shown.back()->y, 46 + 78 * 4);
  for (Widget* w : shown) EXPECT_EQ(w->id, w->kind == 113 ? 1 : 0);
  EXPECT_NE(withText("^"), nullptr);
  EXPECT_EQ(withText("v"), nullptr);
  ASSERT_EQ(f.scrollBars.size(), 1u);
  codes.clear();
  // A copy of the handler stays valid even if the call replaces the entries of scrollBars.
  const std::function<void(int)> scroll = f.scrollBars[0].onScroll;
  scroll(0);
  // Scrolling to row 0 keeps the current column, 13 % 3 = 1, and takes the view's third row: entry
  // 2 * 3 + 1 = 7, sent as 1000 + 100 + 7.
  EXPECT_EQ(codes, (std::vector<int>{1000 + 107})) << "column 1, third row of the view";

  codes.clear();
  click(tiles()[2]);
  EXPECT_EQ(codes, (std::vector<int>{1108}));

  // Twelve entries make four rows, which fit in the view's five, so there is nothing to scroll.
  show(record(12, 11, 1));
  EXPECT_EQ(tiles().size(), 12u);
  EXPECT_EQ(withText("^"), nullptr);
  EXPECT_EQ(withText("v"), nullptr);
  EXPECT_TRUE(f.scrollBars.empty());

  show(record(0, 0, 1));
  EXPECT_TRUE(tiles().empty());
}

TEST_F(GalleryPortraits, KeyCapsAndTheirCodes) {
  GalleryText t = record(3, 0, 1);
  show(t);
  Widget* e = withText("E");
  ASSERT_NE(e, nullptr);
  EXPECT_EQ(e->x, 414);
  EXPECT_EQ(e->w, 13);
  codes.clear();
  click("Q");
  click("E");
  EXPECT_EQ(codes, (std::vector<int>{8, 9}));
  t.pad = true;
  show(t);
  Widget* rb = withText("RB");
  ASSERT_NE(rb, nullptr);
  // The wider cap grows to the left and keeps its right edge: 408 + 19 = 427, as 414 + 13 was for
  // E.
  EXPECT_EQ(rb->x, 408);
  EXPECT_EQ(rb->w, 19);
  EXPECT_NE(withText("LB"), nullptr);
  // The caps' frames lie under the texts: added after them.
  const std::vector<Widget*> fills = drawnBy(&Frontend::drawFill);
  ASSERT_GE(fills.size(), 4u);
  EXPECT_EQ(made().back()->draw, &Frontend::drawHole) << "the hole is painted first";
  codes.clear();
  f.escapeKey();
  EXPECT_EQ(codes, (std::vector<int>{6}));
  EXPECT_EQ(f.pageId, Frontend::kMainMenu);
}

}  // namespace
}  // namespace vesk::game
