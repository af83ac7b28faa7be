// The classic Gallery page over records of the test's own: the column and
// the buttons' places, the codes the controls send, the info panel shown
// and hidden, the Full view, the info lines and the blood line, the page
// without hooks, a right-to-left language, the see-through hole and the
// choice of layout.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "game/frontend/frontend.h"
#include "tests/game/frontend/gallery_fixture.h"

namespace vesk::game {
namespace {

// Builds the classic Gallery page from a record, then looks its widgets up by text or place and
// reads their boxes, flags and actions. A record reaches the page through show(), which stores it
// where the galleryText callback finds it and calls screenGallery(). Clicks come back as numbers
// in codes through galleryCommand, and most buttons also build the page again, so widget pointers
// must be looked up anew after a click or a show(). The hole painter is tested apart, on one
// widget and a small canvas. The masks here are tested against flags one bit at a time.
constexpr std::uint32_t kListFont = 0x20000, kDimmed = 0x80000, kSmallFont = 0x800000, kSelected = 0x4000000;

class GalleryPage : public test::GalleryPageTest {
 protected:
  // The record is copied, so a later edit to the test's own record has no effect until show() is
  // called again. The copy has to come first, because screenGallery() reads it through the
  // callback.
  void show(const GalleryText& t) {
    gallery = t;
    f.screenGallery();
  }
  // Matches the exact top left corner and returns the first hit, or null. It serves the blood
  // line, whose text is the thing under test.
  Widget* at(int x, int y) const {
    for (Widget* w : made())
      if (w->x == x && w->y == y) return w;
    return nullptr;
  }
};

TEST_F(GalleryPage, SixCategoriesPlaceTheColumnAndTheButtons) {
  GalleryText t = record(12, 0, 2);
  t.bothSources = true;
  show(t);
  EXPECT_EQ(f.pageId, Frontend::kGallery);
  EXPECT_EQ(f.root->id, 209) << "the PC menu picture";
  // The column's rows are 25 apart from y = 50: six categories down to 175, then Cut-scenes at
  // 200. The short view ends at 44 + 262 = 306, and the entry's name follows 3 below it.
  const struct {
    std::string text;
    int x, y, w, h;
  } cases[] = {
      {"Gallery", 158, 6, 474, 0},     {"Players", 10, 50, 146, 24},    {"Cut Content", 10, 175, 146, 24},
      {"Cut-scenes", 10, 200, 146, 24}, {"Model: Arcade", 10, 239, 146, 24}, {"Background", 10, 264, 146, 24},
      {"Reset view", 10, 305, 146, 24}, {"Full view", 10, 330, 146, 24},   {"Info: On", 10, 355, 146, 24},
      {"Layout: Classic (K)", 12, 382, 146, 12}, {"Exit", 10, 400, 146, 24},
      {"Creatures  1 / 12", 432, 31, 200, 12},  {"Entry 0", 158, 309, 474, 24},
      {"< Prev", 158, 402, 118, 24},  {"Motion", 276, 402, 118, 24}, {"Hold", 395, 402, 118, 24},
      {"Next >", 513, 402, 118, 24},
  };
  for (const auto& c : cases) {
    Widget* w = withText(c.text);
    ASSERT_NE(w, nullptr) << c.text;
    EXPECT_EQ((std::vector<int>{w->x, w->y, w->w, w->h}), (std::vector<int>{c.x, c.y, c.w, c.h})) << c.text;
  }
  // The record's category is 2, counted from zero: Players, Humans, Creatures.
  EXPECT_NE(withText("Creatures")->flags & kSelected, 0u) << "the entry's category";
  EXPECT_EQ(withText("Humans")->flags & kSelected, 0u);
  EXPECT_EQ(withText("Exit")->kind, 1) << "the back widget";
  EXPECT_NE(withText("Creatures  1 / 12")->flags & AlignRight, 0u);
  // The tests find the hole as the last root widget, so a widget added after it would break them.
  Widget* hole = made().back();
  EXPECT_EQ(hole->draw, &Frontend::drawHole);
  EXPECT_EQ((std::vector<int>{hole->x, hole->y, hole->w, hole->h}), (std::vector<int>{158, 44, 474, 262}));
  EXPECT_EQ(f.recorded, (std::vector<std::string>{"Players", "Humans", "Creatures", "Bosses", "Items",
                                                  "Cut Content", "Cut-scenes"}));
}

TEST_F(GalleryPage, EveryButtonSendsItsCodeAndBuildsThePageAgain) {
  GalleryText t = record(12, 3, 2);
  t.bothSources = true;
  t.motion = "Walk";
  const struct {
    std::string text;
    int code;
  } cases[] = {
      {"< Prev", 0}, {"Next >", 1}, {"Model: Arcade", 2}, {"Motion", 3}, {"Hold", 4}, {"Reset view", 5},
      {"Background", 7}, {"Full view", 11}, {"Info: On", 12}, {"Layout: Classic (K)", 15},
      {"Players", 100}, {"Cut Content", 105},
  };
  for (const auto& c : cases) {
    show(t);
    // Emptied after show() so that the list holds just what the click sends; a code sent twice
    // would fail too.
    codes.clear();
    click(c.text);
    EXPECT_EQ(codes, (std::vector<int>{c.code})) << c.text;
    EXPECT_EQ(f.pageId, Frontend::kGallery) << c.text;
    EXPECT_NE(withText("Gallery"), nullptr) << "built again: " << c.text;
  }
  show(t);
  codes.clear();
  // Unlike the buttons above, this one leaves the gallery, so the page is the main menu
  // afterwards.
  f.escapeKey();
  EXPECT_EQ(codes, (std::vector<int>{6})) << "Escape is Exit";
  EXPECT_EQ(f.pageId, Frontend::kMainMenu);

  show(t);
  codes.clear();
  click("Cut-scenes");
  EXPECT_EQ(f.pageId, Frontend::kScenes);
  // The row opens the Scenes page by itself and sends the gallery no code.
  EXPECT_TRUE(codes.empty());
}

TEST_F(GalleryPage, InfoHiddenMovesTheNameAboveATallerView) {
  GalleryText t = record(12, 0, 2);
  t.infoShown = false;
  // Both texts are filled in so that their absence below comes from infoShown and not from empty
  // strings.
  t.where = "Chapter 1";
  t.text = "A long description.";
  show(t);
  const int* r = f.galleryRect();
  // The view now ends at 44 + 338 = 382, still 20 above the row of buttons at 402, which stays
  // where it was.
  EXPECT_EQ((std::vector<int>{r[0], r[1], r[2], r[3]}), (std::vector<int>{158, 44, 474, 338}));
  Widget* name = withText("Entry 0");
  ASSERT_NE(name, nullptr);
  // The name is 12 high from y = 31, so it ends at 43, just above the view's top at 44.
  EXPECT_EQ((std::vector<int>{name->x, name->y, name->w, name->h}), (std::vector<int>{158, 31, 260, 12}));
  EXPECT_NE(name->flags & kSmallFont, 0u);
  EXPECT_EQ(withText("Appears: Chapter 1"), nullptr) << "no info lines";
  EXPECT_EQ(withText("A long description."), nullptr);
  EXPECT_EQ(withText("< Prev")->y, 402);
  EXPECT_EQ(withText("Info: Off")->y, 355);
}

TEST_F(GalleryPage, InfoLinesFollowTheViewTwelveApart) {
  GalleryText t = record(12, 0, 2);
  // A word of 70 letters has no place to break and does not fit beside its neighbours, so the text
  // wraps into three lines with the word alone on the second.
  const std::string word(70, 'w');
  t.where = "Chapter 1";
  t.facts = "Fast and mean";
  t.text = "Seen " + word + " twice";
  show(t);
  // From R.y + R.h + 30 = 336 down.
  const struct {
    std::string text;
    int y;
  } lines[] = {{"Appears: Chapter 1", 336}, {"Fast and mean", 348}, {"Seen", 360}, {word, 372}, {"twice", 384}};
  for (const auto& l : lines) {
    Widget* w = withText(l.text);
    ASSERT_NE(w, nullptr) << l.text;
    EXPECT_EQ(w->y, l.y) << l.text;
    EXPECT_TRUE(w->preTranslated);
    EXPECT_NE(w->flags & CentreX, 0u);
  }
  // A text of spaces alone must count as empty and add no blank line.
  t.text = "   ";
  t.facts.clear();
  t.where.clear();
  show(t);
  // The range takes in the starts of all five lines above, 336 to 384, and leaves out the name at
  // 309 and the buttons at 402.
  for (Widget* w : made()) EXPECT_FALSE(w->x == 158 && w->y >= 336 && w->y < 386 && w->h == 12) << w->text;
}

TEST_F(GalleryPage, BloodLineNamesTheColourTheParticlesAndThePart) {
  GalleryText t = record(12, 0, 2);
  t.bloodColor = 5;
  t.bloodRgb = 0x12AB3C;
  t.bloodLabel = "Custom";
  t.particles = false;
  t.parts = {"Head", "Body"};
  t.damage = {"Whole", "Damage 2"};
  // The index picks from both lists: part 1 gives "Body" from the parts and "Damage 2" from the
  // damage names.
  t.part = 1;
  show(t);
  Widget* blood = at(162, 47);
  ASSERT_NE(blood, nullptr);
  // The colour is written as six hexadecimal digits in the order red, green, blue.
  EXPECT_EQ(blood->text, "Blood: Custom #12AB3C (no particles)   Body: Damage 2");
  EXPECT_TRUE(blood->preTranslated);
  // The rainbow drops the colour number although bloodRgb is still set, and the damage note takes
  // the place of the part although part 1 is still valid.
  t.rainbow = true;
  t.bloodLabel = "Rainbow";
  t.particles = true;
  t.damageNote = "No damage models for this one";
  show(t);
  EXPECT_EQ(at(162, 47)->text, "Blood: Rainbow   No damage models for this one");
  t.damageNote.clear();
  // One past the end of the two parts. The part's text is left out, but the three spaces before it
  // stay.
  t.part = 2;  // no such part
  show(t);
  EXPECT_EQ(at(162, 47)->text, "Blood: Rainbow   ");
}

TEST_F(GalleryPage, FullViewShowsOnlyTheNameCounterAndKeys) {
  GalleryText t = record(12, 0, 2);
  t.uiHidden = true;
  t.motion = "Walk";
  t.problem = "No skeleton for this one";
  show(t);
  EXPECT_NE(withText("Creatures   1 / 12   Motion Walk"), nullptr);
  EXPECT_EQ(withText("No skeleton for this one")->y, 234);
  EXPECT_EQ(withText("Entry 0")->y, 416);
  EXPECT_NE(withText("Space: motion off   M: next motion   L: light   O: slow turn   B: background   T / Esc: back"),
            nullptr);
  // With no actions on the page, a click on any widget does nothing and the keys named in the last
  // line do the work.
  for (Widget* w : made()) EXPECT_FALSE(w->onActivate) << w->text;
  EXPECT_EQ(made().back()->draw, &Frontend::drawHole);
  EXPECT_EQ(made().back()->w, 640);
  // Building the page sets this flag, which makes classicBackdrop() answer false for a Gallery
  // page.
  EXPECT_TRUE(f.galleryNoMenu);

  // The pad swaps the key names for button names, and a motion that is not playing turns "motion
  // off" into "motion on".
  t.pad = true;
  t.playing = false;
  show(t);
  EXPECT_NE(withText("Creatures   1 / 12"), nullptr) << "a held motion is not named";
  EXPECT_NE(withText("X: motion on   Y: next motion   View: background   Start / B: back"), nullptr);
}

TEST_F(GalleryPage, WithoutHooksTheBuiltInCategoriesAndDisabledChoices) {
  // The fixture's constructor has set all the hooks, so they are cleared before the page is built.
  // Calling an empty std::function throws, so the page has to test each one first.
  f.galleryText = nullptr;
  f.scenesCommand = nullptr;
  f.galleryCommand = nullptr;
  f.screenGallery();
  EXPECT_NE(withText("Cut Content"), nullptr);
  // The text ends after the space because without a record there is no source to name.
  Widget* model = withText("Model: ");
  ASSERT_NE(model, nullptr);
  EXPECT_NE(model->flags & kDimmed, 0u);
  EXPECT_FALSE(model->onActivate);
  EXPECT_EQ(model->help, "Only one model source is there");
  Widget* scenesRow = withText("Cut-scenes");
  EXPECT_NE(scenesRow->flags & kDimmed, 0u);
  EXPECT_FALSE(scenesRow->onActivate);
  click("Reset view");
  EXPECT_EQ(f.pageId, Frontend::kGallery) << "the buttons still build the page";
}

TEST_F(GalleryPage, RightToLeftMirrorsTheColumnAndTheView) {
  // The language must be set before show(), since the places are worked out while the page is
  // built. Each x becomes 640 - x - w: 640 - 10 - 146 = 484 for the column and 640 - 158 - 474 = 8
  // for the view.
  use("xr", "lang.rtl = 1\n");
  show(record(12, 0, 2));
  EXPECT_EQ(withText("Players")->x, 484);
  EXPECT_FLOAT_EQ(withText("Players")->textScale, 0.85f);
  EXPECT_EQ(withText("Layout: Classic (K)")->x, 482);
  EXPECT_EQ(made().back()->x, 8) << "the view hole";
  EXPECT_EQ(f.galleryRect()[0], 8);
  Widget* counter = withText("Creatures  1 / 12");
  EXPECT_EQ(counter->flags & AlignRight, 0u);
  EXPECT_NE(counter->flags & 0x2u, 0u) << "right-aligned becomes left-aligned";
  EXPECT_EQ(withText("Gallery")->x, 8);
}

TEST_F(GalleryPage, HoleClearsOnlyTheAlphaOfItsBox) {
  std::vector<std::uint8_t> canvas(640 * 480 * 4, 200);
  // The front end keeps a pointer to this local vector but outlives it, so nothing may draw after
  // the test body ends.
  f.canvas = &canvas;
  f.logicalWidth = 640;
  f.stackReset();
  Widget w;
  // The box hangs over the top and right edges, so what remains is columns 630 to 639 and rows 0
  // to 4. The checks at (635, 5) and (629, 2) are the first pixels outside it.
  w.x = 630, w.y = -5, w.w = 20, w.h = 10;
  f.drawHole(w);
  const auto at = [&](int x, int y) { return canvas.data() + (std::size_t(y) * 640 + std::size_t(x)) * 4; };
  EXPECT_EQ(at(635, 2)[3], 0);
  EXPECT_EQ(at(635, 2)[0], 200) << "the colour stays";
  EXPECT_EQ(at(635, 5)[3], 200);
  EXPECT_EQ(at(629, 2)[3], 200);
}

TEST_F(GalleryPage, TheLayoutChoosesThePage) {
  const struct {
    int style, layout;
    bool hidden;
    int look;  // 1 the classic page or the portraits, 2 the remake page
    // Layout 1 is the portraits and 2 the classic page in either style, while 0 follows the style.
    // Portraits keep page look 1, so this flag is what tells them from the classic page, and a
    // hidden interface turns them off.
    bool portraits;
  } cases[] = {
      {0, 0, false, 1, false}, {0, 2, false, 1, false}, {0, 1, false, 1, true}, {1, 1, false, 1, true},
      {0, 1, true, 1, false},  {1, 2, false, 1, false}, {1, 0, false, 2, false},
  };
  for (const auto& c : cases) {
    f.style = c.style;
    // The front end is shared by the cases, so a page look of 2 left by one must not carry into
    // the next.
    f.pageLook = 1;
    GalleryText t = record(4, 0, c.layout);
    t.uiHidden = c.hidden;
    show(t);
    EXPECT_EQ(f.pageId, Frontend::kGallery);
    EXPECT_EQ(f.pageLook, c.look) << c.style << " " << c.layout;
    EXPECT_EQ(f.galleryPortraits, c.portraits) << c.style << " " << c.layout << " " << c.hidden;
  }
}

}  // namespace
}  // namespace vesk::game
