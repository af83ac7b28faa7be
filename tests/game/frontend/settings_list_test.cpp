// The settings list page: paging, rows built again from their callbacks after
// every action, shortened values, notes and experimental rows, Back and
// Escape, the drop-down list of choices, sliders, swatches and the choices'
// pictures, built with the synthetic MENU font and drawn on the classic
// canvas.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "game/frontend/frontend.h"
#include "game/frontend/menu_hooks.h"
#include "game/frontend/settings_row.h"
#include "game/hud/sight_art.h"
#include "game/menu_pages/menu_pages.h"
#include "game/settings/launch_config.h"
#include "tests/game/frontend/clicks.h"
#include "tests/game/frontend/menu_font.h"
#include "tests/support/menu_art.h"
#include "util/restore.h"

namespace vesk::game {
namespace {

namespace t = vesk::test;
using Extra = Frontend::Extra;

// The widget flag that the tests read to tell a dimmed text; the same bit goes into measureRaw
// when the width of a dimmed text is wanted.
constexpr std::uint32_t kDimmed = 0x80000;
// Variants of the synthetic font's glyphs. Each has its own colour, so a pixel read from the
// canvas tells whether a text was drawn plain, dimmed or lit.
constexpr int kMenuVariant = 2, kDimVariant = 0, kLitVariant = 3;

// A setting that the rows edit: a choice among `names`, stepped by
// `activate`; every change is logged as the commit hook would see it.
struct Setting {
  std::vector<std::string> names;
  int chosen = 0;
  // May stay null, in which case changes happen without being logged.
  std::vector<std::string>* log = nullptr;

  // The callbacks capture this Setting's address, so it must neither move nor go away while the
  // row is in use. The choices are copied into the row here, while the value is read afresh at
  // each call.
  Extra row(const std::string& label) {
    Extra r;
    r.label = label;
    r.help = label + " help";
    r.items = names;
    r.value = [this] { return names[std::size_t(chosen)]; };
    r.activate = [this] {
      // Wraps from the last name to the first: with three names, 2 goes to (2 + 1) % 3 = 0. The
      // names must not be empty, or the remainder divides by zero.
      chosen = (chosen + 1) % int(names.size());
      if (log) log->push_back("step " + names[std::size_t(chosen)]);
    };
    // Takes an index straight into the names, so it has to lie within them; the "set" entry lets a
    // test tell a direct pick from a "step".
    r.setIndex = [this](int i) {
      chosen = i;
      if (log) log->push_back("set " + names[std::size_t(i)]);
    };
    return r;
  }
};

// Counts from 0, so numbered(3) ends with "Choice 2" and numbered(0) is empty.
std::vector<std::string> numbered(int n, const std::string& stem = "Choice ") {
  std::vector<std::string> out;
  for (int i = 0; i < n; ++i) out.push_back(stem + std::to_string(i));
  return out;
}

class SettingsList : public ::testing::Test {
 protected:
  SettingsList() {
    // A full-canvas backdrop of one known colour. Tests expect 0x102030 wherever nothing else has
    // been drawn.
    t::addSolid(f.menuSprites, 209, 640, 480, 0x102030);
    for (int n = 216; n <= 219; ++n) t::addSolid(f.menuSprites, n, 32, 24, 0x404000 + n);
    f.menuSound = [this](int code) { sounds.push_back(code); };
    f.handHidden = true;
  }

  // `n` rows, each a setting of three choices.
  void show(int n, const std::string& title = "Video") {
    // The vector gets its full size before any row is made, because each row keeps a pointer to
    // its Setting; growing it afterwards could move the settings and leave the callbacks dangling.
    settings.assign(std::size_t(n), Setting{{"Low", "Medium", "High"}, 0, &log});
    f.rows.clear();
    for (int i = 0; i < n; ++i)
      f.rows.push_back(settings[std::size_t(i)].row("Row " + std::to_string(i)));
    f.rowsTitle = title;
    // The page number is left as it was, so a test can choose rowsPage before calling this, and
    // must reset it itself when it wants the first page again.
    f.screenExtras();
  }

  // All widgets showing a text, in the order they were made.
  std::vector<Widget*> showing(const std::string& text) {
    // The pointers belong to f.widgets, so look widgets up again after anything that builds the
    // page anew. Creation order matters to callers: front() gives the page's own widget and back()
    // the entry of an open list.
    std::vector<Widget*> found;
    for (auto& w : f.widgets)
      if ((w->flags & UsesId ? Frontend::label(w->id) : w->text) == text) found.push_back(w.get());
    return found;
  }
  std::vector<Widget*> withHelp(const std::string& help) {
    std::vector<Widget*> found;
    for (auto& w : f.widgets)
      if (w->help == help) found.push_back(w.get());
    return found;
  }
  // A wrong count is reported but does not stop the test; the result is the first match, or null
  // when there is none.
  Widget* one(const std::string& text) {
    const auto found = showing(text);
    EXPECT_EQ(found.size(), 1u) << text;
    return found.empty() ? nullptr : found.front();
  }
  std::vector<std::string> shownLabels() {
    std::vector<std::string> labels;
    // A RowRect's row is an index into all of f.rows, not a place on the page: on page 1 the first
    // rect carries 12.
    for (const Frontend::RowRect& r : f.rowRects)
      labels.push_back(f.rows[std::size_t(r.row)].label);
    return labels;
  }
  // The texts of the open list's entries, top first.
  std::vector<std::string> entries() {
    // A list must be open, since listRow is used as an index and is -1 otherwise. An entry is a
    // clickable rectangle whose text is one of the open row's choices; the width limit leaves out
    // anything close to the 640 of the canvas. Sorting on y gives the order seen on screen,
    // whatever order the widgets were made in.
    std::vector<std::pair<int, std::string>> found;
    for (auto& w : f.widgets)
      if (w->hit == &Frontend::hitRect && w->onActivate && w->x >= 0 && w->w < 600 &&
          std::find(f.rows[std::size_t(f.listRow)].items.begin(),
                    f.rows[std::size_t(f.listRow)].items.end(),
                    w->text) != f.rows[std::size_t(f.listRow)].items.end())
        found.emplace_back(w->y, w->text);
    std::sort(found.begin(), found.end());
    std::vector<std::string> texts;
    for (auto& e : found) texts.push_back(e.second);
    return texts;
  }

  void clickAt(int x, int y) { vesk::test::clickAt(f, x, y); }
  // The middle of row k of the page.
  void clickRow(int k) {
    // k counts from the top of the page shown, and at() throws if the page has no such row.
    const Frontend::RowRect& r = f.rowRects.at(std::size_t(k));
    clickAt(r.x + r.w / 2, r.y + r.h / 2);
  }
  // Clicks the first widget that shows the text and acts.
  void click(const std::string& text) {
    int x = 0, y = 0;
    // A failed ASSERT leaves only this helper, so the calling test carries on without the click
    // having happened.
    ASSERT_TRUE(f.widgetCentre(text, x, y)) << text;
    clickAt(x, y);
  }

  // One frame of menu input, 30 ms after the last.
  void frame(FrontendInput in = {}) {
    // The clock moves before the update, so each call hands the menu a later time than the one
    // before and timed effects can run out.
    now += 30;
    f.update(in, now);
  }
  void rightClickAt(int x, int y) {
    FrontendInput in;
    // The move and the click travel in one input, so the pointer is already on the target when the
    // click is handled.
    in.pointerMoved = true;
    in.pointerX = x;
    in.pointerY = y;
    in.rightClick = true;
    frame(in);
  }
  void escape() {
    FrontendInput in;
    in.back = true;
    frame(in);
  }

  t::Canvas draw() {
    t::Canvas picture;
    f.frame(picture);
    return picture;
  }
  static std::uint32_t rgbAt(const t::Canvas& c, int x, int y) {
    // The canvas is 640 pixels wide with four bytes to a pixel, red first; the fourth byte is left
    // out of the result. Nothing checks x and y, so they must lie on the canvas.
    const std::uint8_t* p = &c[(std::size_t(y) * 640 + std::size_t(x)) * 4];
    return std::uint32_t(p[0]) << 16 | std::uint32_t(p[1]) << 8 | p[2];
  }
  // The colour a glyph of the variant shows inside its first column.
  std::uint32_t glyphRgb(int variant) {
    // Reads column 1, row 4 of the glyph. That is why the drawing tests sample a text one pixel
    // right of its left edge and four below its top.
    const t::Canvas g = f.menuSprites.image(t::MenuFont::glyphOf(variant, 'R'));
    const int w = f.menuSprites.width(t::MenuFont::glyphOf(variant, 'R'));
    const std::uint8_t* p = &g[(std::size_t(4) * std::size_t(w) + 1) * 4];
    return std::uint32_t(p[0]) << 16 | std::uint32_t(p[1]) << 8 | p[2];
  }
  int width(const std::string& text, std::uint32_t dim = 0) {
    int w = 0, h = 0;
    // The dimmed bit is passed on so that a dimmed text is measured as it will be drawn.
    f.measureRaw(text, 0x20000 | dim, w, h);
    return w;
  }

  // Must stay ahead of font, which is built from it; members are constructed in the order of their
  // declaration.
  Frontend f;
  t::MenuFont font{f};
  std::vector<Setting> settings;
  std::vector<std::string> log;
  std::vector<int> sounds;
  unsigned now = 1000;
};

TEST_F(SettingsList, TwelveRowsToAPageWithArrowsCounterAndScrollBarBeyondThat) {
  // Pages are the rows divided by 12, rounded up: 25 rows give 12 + 12 + 1, so three pages with
  // one row on the last.
  const struct {
    int rows, pages;
    std::size_t onLast;
  } cases[] = {{1, 1, 1}, {12, 1, 12}, {13, 2, 1}, {25, 3, 1}, {36, 3, 12}};
  for (const auto& c : cases) {
    show(c.rows);
    EXPECT_EQ(f.pageId, Frontend::kSettingsList);
    EXPECT_EQ(f.rowRects.size(), std::size_t(std::min(c.rows, 12))) << c.rows;
    const bool paged = c.pages > 1;
    EXPECT_EQ(withHelp("The next page of these settings").size(), paged ? 1u : 0u) << c.rows;
    EXPECT_EQ(withHelp("The page before").size(), paged ? 1u : 0u) << c.rows;
    EXPECT_EQ(showing("1/" + std::to_string(c.pages)).size(), paged ? 1u : 0u) << c.rows;
    ASSERT_EQ(f.scrollBars.size(), paged ? 1u : 0u) << c.rows;
    if (paged) {
      const Frontend::ScrollBar& b = f.scrollBars[0];
      // The bar counts in rows and not in pages: position 0, 12 visible, out of the total.
      EXPECT_EQ(std::vector<int>({b.x, b.y, b.w, b.h, b.pos, b.visible, b.total}),
                std::vector<int>({554, 92, 6, 306, 0, 12, c.rows}));
    }
    // The previous arrow wraps round to the last page.
    if (paged) clickAt(96 + 16, 92 + 318 + 12);
    // With a single page nothing was clicked, and the same checks hold because pages - 1 is 0.
    EXPECT_EQ(f.rowsPage, c.pages - 1) << c.rows;
    EXPECT_EQ(f.rowRects.size(), c.onLast) << c.rows;
    EXPECT_EQ(f.rowRects.front().row, 12 * (c.pages - 1)) << c.rows;
    // The title stays "Video" for the next case, so the page would otherwise carry over into it.
    f.rowsPage = 0;
  }
  // The next arrow goes on from the first page and wraps back to it.
  show(13);
  // Paging arrows sit at both ends of the line under the rows; this one is 16 in from the right
  // edge of an area that starts at x 96 and is 448 wide.
  clickAt(96 + 448 - 16, 92 + 318 + 12);
  EXPECT_EQ(shownLabels(), std::vector<std::string>({"Row 12"}));
  EXPECT_EQ(one("2/2")->flags & kDimmed, kDimmed);
  EXPECT_EQ(f.rowRects.front().y, 92);
  clickAt(96 + 448 - 16, 92 + 318 + 12);
  EXPECT_EQ(f.rowsPage, 0);
  EXPECT_EQ(f.rowRects.size(), 12u);
  // Rows are 26 apart, which puts the twelfth at 92 + 286 = 378.
  EXPECT_EQ(f.rowRects[11].y, 92 + 26 * 11);
}

TEST_F(SettingsList, AnotherTitleOpensOnItsFirstPageButTheFirstShownKeepsTheCallersPage) {
  // Set before anything is shown. Twenty rows make two pages, so page 1 exists and can be kept.
  f.rowsPage = 1;
  show(20, "Controls");
  EXPECT_EQ(f.rowsPage, 1) << "nothing was shown before";
  EXPECT_EQ(f.shownTitle, "Controls");
  f.rowsTitle = "Gameplay";
  f.screenExtras();
  EXPECT_EQ(f.rowsPage, 0);
  // The title is unchanged, so this tests the limit and not the reset: page 5 is brought down to
  // 1, the last page of 20 rows.
  f.rowsPage = 5;  // from a longer list
  f.screenExtras();
  EXPECT_EQ(f.rowsPage, 1);
}

TEST_F(SettingsList, ARowsValueComesFromItsCallbackAfterEveryActivation) {
  show(3);
  EXPECT_EQ(showing("Low").size(), 3u);
  clickRow(1);
  EXPECT_EQ(log, std::vector<std::string>({"step Medium"}));
  EXPECT_EQ(showing("Low").size(), 2u) << "rows 0 and 2";
  ASSERT_EQ(showing("Medium").size(), 1u);
  EXPECT_EQ(showing("Medium")[0]->flags & AlignRight, AlignRight);

  // Enter under the hand activates once the click has played.
  f.pointerX = 300;
  // On row 1, whose top is 92 + 26 = 118. The pointer is placed directly, so Enter alone has to
  // find the row under it.
  f.pointerY = 92 + 26 * 1 + 5;
  FrontendInput enter;
  enter.select = true;
  frame(enter);
  // The activation comes some frames after the key. The limit of eight frames makes a missing
  // activation fail the next check and not hang the test.
  for (int i = 0; i < 8 && log.size() < 2; ++i) frame();
  EXPECT_EQ(log, std::vector<std::string>({"step Medium", "step High"}));
  EXPECT_EQ(showing("High").size(), 1u);
}

TEST_F(SettingsList, ACallbackThatShowsAnotherPageIsNotBuiltOver) {
  show(2);
  // Replaced without building the page again, so the click has to use the callback now in f.rows
  // and not one copied when the widget was made.
  f.rows[0].activate = [this] { f.screenMainMenu(); };
  // The usual rebuild after an action would put the settings list back over the main menu; it has
  // to notice that the callback changed the page.
  clickRow(0);
  EXPECT_EQ(f.pageId, Frontend::kMainMenu);
}

TEST_F(SettingsList, TheValueAndLabelAreDrawnAndLightUnderTheHand) {
  show(2);
  // Values are aligned to the right edge at 96 + 448 = 544, so the left edge of one is found by
  // taking off its width.
  const int top = 92 + 26, labelX = 96 + 1, valueX = 96 + 448 - width("Low") + 1;
  t::Canvas picture = draw();
  EXPECT_EQ(rgbAt(picture, labelX, top + 4), glyphRgb(kMenuVariant));
  EXPECT_EQ(rgbAt(picture, valueX, top + 4), glyphRgb(kMenuVariant));
  EXPECT_EQ(rgbAt(picture, 300, top + 4), 0x102030u) << "the backdrop between them";
  // Only the pointer changes and no input is run, so both the lit glyphs and the hover help must
  // come out of drawing.
  f.pointerX = 300;
  f.pointerY = top + 4;
  picture = draw();
  EXPECT_EQ(rgbAt(picture, labelX, top + 4), glyphRgb(kLitVariant));
  EXPECT_EQ(rgbAt(picture, valueX, top + 4), glyphRgb(kLitVariant));
  EXPECT_EQ(f.hoverHelp, "Row 1 help");
}

TEST_F(SettingsList, AValueTooWideIsCutOnACharacterBoundaryAndGetsDots) {
  const std::string label(30, 'W');
  // The longest prefix, on a character boundary and without its trailing
  // spaces, that fits with the dots beside the label.
  const auto expected = [&](const std::string& value) {
    const int labelW = width(label);
    // The row is 448 wide and label and value keep at least 16 between them; a value that fits so
    // is left whole.
    if (labelW + 16 + width(value) <= 448) return value;
    std::string best;
    for (std::size_t n = 1; n < value.size(); ++n) {
      // In UTF-8 a byte of the form 10xxxxxx continues a character, so a cut in front of it would
      // split one. For "Caf\xC3\xA9" n = 4 is skipped, as it falls between the two bytes of the
      // last letter.
      if ((static_cast<unsigned char>(value[n]) & 0xC0) == 0x80) continue;
      std::string p = value.substr(0, n);
      while (!p.empty() && p.back() == ' ') p.pop_back();
      // Later, longer prefixes overwrite earlier ones, so the longest that fits is what remains.
      if (labelW + 16 + width(p + "...") <= 448) best = p;
    }
    return best + "...";
  };
  const struct {
    std::string value;
    bool cut;
  } cases[] = {
      {"Short", false},
      {std::string(40, 'x'), true},
      {"A value      " + std::string(30, 'y'), true},
      {"Caf\xC3\xA9 \xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9 " +
           std::string(20, 'z'),
       true},
  };
  for (const auto& c : cases) {
    Extra r;
    r.label = label;
    r.value = [v = c.value] { return v; };
    f.rows = {r};
    f.screenExtras();
    const std::string want = expected(c.value);
    // Checks the table against the calculation, so a change of font widths cannot quietly turn a
    // case meant to be cut into one that fits.
    EXPECT_EQ(want != c.value, c.cut) << c.value;
    EXPECT_EQ(showing(want).size(), 1u) << c.value;
    EXPECT_LE(width(label) + 16 + width(want), 448) << c.value;
  }
  // Spaces before the cut go with it.
  Extra r;
  r.label = label;
  // The widest fitting prefix ends among the twenty spaces; dropping them leaves the 22 letters
  // with the dots directly behind.
  r.value = [] { return std::string(22, 'x') + std::string(20, ' ') + "y"; };
  f.rows = {r};
  f.screenExtras();
  EXPECT_EQ(showing(std::string(22, 'x') + "...").size(), 1u);
  // A one-byte value is never cut, nor anything beside an empty label.
  r.label = std::string(60, 'W');
  // The label alone is far too wide here, yet the single character stays as it is and is not
  // replaced by dots.
  r.value = [] { return std::string("x"); };
  f.rows = {r};
  f.screenExtras();
  EXPECT_EQ(showing("x").size(), 1u);
  r.label.clear();
  r.value = [] { return std::string(70, 'x'); };
  f.rows = {r};
  f.screenExtras();
  EXPECT_EQ(showing(std::string(70, 'x')).size(), 1u);
}

TEST_F(SettingsList, ANoteDimsTheRowReplacesItsHelpAndBlocksIt) {
  show(2);
  f.rows[1].note = [] { return std::string("Needs a gamepad"); };
  f.screenExtras();
  Widget* row = one("Row 1");
  ASSERT_NE(row, nullptr);
  EXPECT_EQ(row->flags & kDimmed, kDimmed);
  // The value is a child widget of its row, so it needs the dimmed flag in its own right.
  ASSERT_NE(row->firstChild, nullptr);
  EXPECT_EQ(row->firstChild->text, "Low");
  EXPECT_EQ(row->firstChild->flags & kDimmed, kDimmed) << "the value too";
  EXPECT_EQ(row->help, "Needs a gamepad");
  EXPECT_FALSE(row->onActivate);
  const int top = 92 + 26;
  // A blocked row must ignore both ways in: the click that would step it and the right click that
  // would open its list.
  clickAt(300, top + 5);
  rightClickAt(300, top + 5);
  EXPECT_TRUE(log.empty());
  EXPECT_EQ(f.listRow, -1);
  EXPECT_FALSE(f.cdOpen());
  const t::Canvas picture = draw();
  EXPECT_EQ(rgbAt(picture, 96 + 1, top + 4), glyphRgb(kDimVariant));
  EXPECT_EQ(rgbAt(picture, 96 + 448 - width("Low", kDimmed) + 1, top + 4), glyphRgb(kDimVariant));
  // The pointer still rests where the right click left it, on row 1, so drawing finds this row's
  // help.
  EXPECT_EQ(f.hoverHelp, "Needs a gamepad") << "shown while the hand is on it";
  // A row without activate is dimmed and inert too.
  f.rows[0].activate = nullptr;
  f.screenExtras();
  EXPECT_EQ(one("Row 0")->flags & kDimmed, kDimmed);
  // Without a note there is nothing to replace the help, so the row's own text stays.
  EXPECT_EQ(one("Row 0")->help, "Row 0 help");
}

TEST_F(SettingsList, ExperimentalRowsGetTheHelpPrefixAndTheTagWhereItFits) {
  // The prefix lowers the first letter of the help ("Makes" becomes "makes") but leaves a word in
  // capitals such as "VRR", and is not added twice. In the last case a value of 40 letters takes
  // the room the tag would need.
  const struct {
    std::string help, shown;
    std::string value;
    bool tag;
  } cases[] = {
      {"Makes the mirrors real", "Experimental: makes the mirrors real", "On", true},
      {"Experimental: two passes", "Experimental: two passes", "On", true},
      {"VRR for the menus", "Experimental: VRR for the menus", "", true},
      {"Off by default", "Experimental: off by default", std::string(40, 'x'), false},
  };
  for (const auto& c : cases) {
    Extra r;
    r.label = "Mirrors";
    r.help = c.help;
    r.value = [v = c.value] { return v; };
    r.activate = [] {};
    r.experimental = [] { return true; };
    f.rows = {r};
    f.screenExtras();
    EXPECT_EQ(one("Mirrors")->help, c.shown);
    const auto tags = showing("EXPERIMENTAL");
    ASSERT_EQ(tags.size(), c.tag ? 1u : 0u) << c.help;
    if (c.tag) {
      // The position lacks the page's left margin of 96, so it counts from the row: 8 beyond the
      // end of the label.
      EXPECT_EQ(tags[0]->x, width("Mirrors") + 8);
      EXPECT_EQ(tags[0]->y, 8);
    }
  }
  // The note wins over the prefix.
  f.rows[0].note = [] { return std::string("Not in VR"); };
  f.screenExtras();
  EXPECT_EQ(one("Mirrors")->help, "Not in VR");
}

TEST_F(SettingsList, BackRunsTheCallersActionElseOptionsOrTheMainMenuOverAGame) {
  show(2);
  int backs = 0;
  // Escape and the Exit button must both reach this one action, hence the count of 1 and then 2.
  f.rowsBack = [&] { ++backs; };
  f.screenExtras();
  Widget* back = one("Exit");
  ASSERT_NE(back, nullptr);
  EXPECT_EQ(back->kind, 1);
  EXPECT_EQ(back->help, "Back to the previous page (Escape)");
  escape();
  EXPECT_EQ(backs, 1);
  click("Exit");
  EXPECT_EQ(backs, 2);

  f.rowsBack = nullptr;
  f.screenExtras();
  EXPECT_EQ(one("Exit")->help, "Back to Options (Escape)");
  escape();
  EXPECT_EQ(f.pageId, Frontend::kOptions);

  // Having addRows set at all, even to a function that does nothing, is what sends Escape to the
  // main menu and not to Options.
  f.addRows = [](std::vector<Extra>&, const std::string&) {};
  f.screenExtras();
  escape();
  EXPECT_EQ(f.pageId, Frontend::kMainMenu);

  f.addRows = nullptr;
  f.screenExtras();
  click("Exit");
  EXPECT_EQ(f.pageId, Frontend::kOptions);
}

TEST_F(SettingsList, AddRowsAdaptsTheRowsOnceABuildWithTheTitle) {
  std::vector<std::string> titles;
  f.addRows = [&](std::vector<Extra>& rows, const std::string& title) {
    // One entry for each call, so the length of titles counts how often the page was built.
    titles.push_back(title);
    rows.erase(
        std::remove_if(rows.begin(), rows.end(), [](const Extra& r) { return r.label == "Row 1"; }),
        rows.end());
  };
  show(3, "Audio");
  EXPECT_EQ(titles, std::vector<std::string>({"Audio"}));
  EXPECT_EQ(shownLabels(), std::vector<std::string>({"Row 0", "Row 2"}));
  clickRow(0);
  EXPECT_EQ(titles.size(), 2u) << "the activation builds the page again";
  // A change of look builds the page again (the remake look shows the same
  // rows in this build).
  f.setStyle(1);
  EXPECT_EQ(titles.size(), 3u);
  EXPECT_EQ(f.pageId, Frontend::kSettingsList);
}

TEST_F(SettingsList, TheTitleAndTheTabStrip) {
  f.tabNames = {"Video", "Audio", "Controls"};
  f.rowsCategory = 1;
  show(2, "Audio");
  // The title and its tab have the same text; the title is made first, so front() is the title and
  // index 1 below is the tab.
  Widget* title = showing("Audio").front();
  EXPECT_EQ(title->y, 20);
  EXPECT_EQ(title->flags & (0x10000 | CentreX), 0x10000u | CentreX);
  const auto tabs = showing("Audio");
  ASSERT_EQ(tabs.size(), 2u);
  EXPECT_EQ(tabs[1]->y, 58);
  EXPECT_TRUE(tabs[1]->draw == &Frontend::drawTextLit);
  f.rowsCategory = -1;
  f.screenExtras();
  // "Video" appears nowhere but in the tab strip here, so finding none shows that a category of -1
  // removes the strip.
  EXPECT_EQ(showing("Video").size(), 0u);
}

// --- The drop-down list -----------------------------------------------------

TEST_F(SettingsList, ARightClickOpensARowsListAndAPickGoesThroughPickChoice) {
  show(3);
  // Differs from the other rows, so the entry marked as current can only come from this row's
  // value.
  settings[1].chosen = 1;
  f.rows[1].itemDisabled = [](int i) { return i == 2; };
  f.screenExtras();
  const int top = 92 + 26;
  rightClickAt(300, top + 5);
  EXPECT_TRUE(f.cdOpen());
  EXPECT_EQ(f.listRow, 1);
  EXPECT_EQ(f.listTitle, "Video");
  EXPECT_EQ(sounds, std::vector<int>({28}));
  EXPECT_EQ(entries(), std::vector<std::string>({"Low", "Medium", "High"}));
  // The row's value also reads "Medium"; back() picks the later widget, which is the list's entry.
  EXPECT_TRUE(showing("Medium").back()->draw == &Frontend::drawTextLit) << "the current choice";
  EXPECT_EQ(showing("High").back()->flags & kDimmed, kDimmed) << "a disabled choice";
  EXPECT_EQ(showing("High").back()->help, "Row 1 help");
  EXPECT_FALSE(one("Exit")->onActivate) << "only the list reacts";
  EXPECT_TRUE(f.rowRects.size() == 3 && !showing("Row 0")[0]->onActivate);

  // A disabled choice changes nothing but closes the list.
  click("High");
  EXPECT_TRUE(log.empty());
  EXPECT_EQ(f.listRow, -1);
  EXPECT_TRUE(one("Exit")->onActivate);

  rightClickAt(300, top + 5);
  ASSERT_TRUE(f.cdOpen());
  int x = 0, y = 0;
  ASSERT_TRUE(f.widgetCentre("Low", x, y));
  // Row 0 shows "Low" as well, but lies between y 92 and 118, so a centre beyond 142 cannot be its
  // value. The click below relies on the list's entry being found first.
  EXPECT_GT(y, top + 24) << "the entries of the list come first";
  click("Low");
  EXPECT_EQ(log, std::vector<std::string>({"set Low"}));
  EXPECT_FALSE(f.cdOpen());
  // Row 1 now counts too, beside rows 0 and 2; the list's own entry has gone with the list.
  EXPECT_EQ(showing("Low").size(), 3u) << "the page shows the picked value";
}

TEST_F(SettingsList, WithoutSetIndexAPickChoosesByNameOrSteps) {
  show(1);
  // Takes away the direct way to choose, leaving activate: "High" is two steps on from "Low",
  // hence two log entries.
  f.rows[0].setIndex = nullptr;
  f.openList(0);
  click("High");
  EXPECT_EQ(log, std::vector<std::string>({"step Medium", "step High"}));
  std::vector<std::string> named;
  // Once a row can choose by name, that is used in place of stepping, and the log gets no further
  // entries.
  f.rows[0].chooseName = [&](const std::string& n) { named.push_back(n); };
  f.openList(0);
  click("Low");
  EXPECT_EQ(named, std::vector<std::string>({"Low"}));
}

TEST_F(SettingsList, EscapeOrASecondRightClickOrAClickBesideClosesOnlyTheList) {
  int backs = 0;
  show(2);
  f.rowsBack = [&] { ++backs; };
  const auto open = [&] {
    rightClickAt(300, 92 + 5);
    ASSERT_TRUE(f.cdOpen());
  };
  open();
  // Escape is taken by the list first. Only the second one, with no list open, reaches the page's
  // Back action.
  escape();
  EXPECT_FALSE(f.cdOpen());
  EXPECT_EQ(backs, 0);
  EXPECT_EQ(f.pageId, Frontend::kSettingsList);
  escape();
  EXPECT_EQ(backs, 1);

  open();
  rightClickAt(20, 20);
  EXPECT_FALSE(f.cdOpen());
  open();
  clickAt(20, 450);  // the catcher
  EXPECT_FALSE(f.cdOpen());
  // None of the ways to close the list may count as a pick or as a click on the row beneath.
  EXPECT_TRUE(log.empty());

  // A row of one choice, or without a value, has no list.
  f.rows[0].items = {"Only"};
  f.rows[1].value = nullptr;
  f.screenExtras();
  rightClickAt(300, 92 + 5);
  rightClickAt(300, 92 + 26 + 5);
  EXPECT_EQ(f.listRow, -1);
}

TEST_F(SettingsList, TheListClosesWhenTheTitleChangesOrItsRowLeavesThePage) {
  show(20);
  // Opening turns to the page holding the row: 13 / 12 gives page 1.
  f.openList(13);
  EXPECT_EQ(f.rowsPage, 1);
  EXPECT_TRUE(f.cdOpen());
  EXPECT_TRUE(f.scrollBars.empty()) << "the page's bar has no handler while the list is open";
  // Page 0 holds rows 0 to 11, so row 13 is no longer shown and its list must not stay open.
  f.rowsPage = 0;
  f.screenExtras();
  EXPECT_EQ(f.listRow, -1);
  f.openList(3);
  f.rowsTitle = "Audio";
  f.screenExtras();
  EXPECT_FALSE(f.cdOpen());
  EXPECT_EQ(f.listRow, -1);
  // With 20 rows the last index is 19; one past it is refused and leaves no list open.
  f.openList(20);  // outside the rows
  EXPECT_EQ(f.listRow, -1);
}

TEST_F(SettingsList, AListOfTwentyShowsEightAroundTheCurrentChoiceAndPagesBySeven) {
  Setting sight{numbered(20), 15, &log};
  f.rows = {sight.row("Crosshair")};
  // Having this callback is enough to make the entries 30 high, as the bar's height below shows,
  // even though it answers that there is no picture.
  f.rows[0].itemArt = [](int, int, int, SightArt&) { return false; };
  f.rowsTitle = "Firing Range";
  f.screenExtras();
  f.openList(0);
  const std::vector<std::string> all = numbered(20);
  // The current choice 15 has four entries above it: 15 - 4 = 11 is the first shown and 18 the
  // last. The end iterator lies one beyond.
  std::vector<std::string> want(all.begin() + 11, all.begin() + 19);
  EXPECT_EQ(entries(), want);
  ASSERT_EQ(f.scrollBars.size(), 1u);
  EXPECT_EQ(f.scrollBars[0].pos, 11);
  EXPECT_EQ(f.scrollBars[0].visible, 8);
  EXPECT_EQ(f.scrollBars[0].h, 8 * 30);
  click("more above");
  // Moving by seven of the eight keeps one entry in view: 11 - 7 = 4. The next step would reach -3
  // and stops at 0.
  want.assign(all.begin() + 4, all.begin() + 12);
  EXPECT_EQ(entries(), want);
  click("more above");
  want.assign(all.begin(), all.begin() + 8);
  EXPECT_EQ(entries(), want);
  EXPECT_TRUE(showing("more above").empty());
  click("more below");
  EXPECT_EQ(entries().front(), "Choice 7");

  // The wheel moves the open list one entry a notch, not above the first.
  FrontendInput wheel;
  wheel.wheel = 1;
  frame(wheel);
  EXPECT_EQ(entries().front(), "Choice 6");
  // Nine notches from entry 6 would go past the top, so the list stops at entry 0.
  wheel.wheel = 9;
  frame(wheel);
  EXPECT_EQ(entries().front(), "Choice 0");
  // The lowest first entry is 20 - 8 = 12, which keeps the window full however far the wheel is
  // turned.
  wheel.wheel = -30;
  frame(wheel);
  EXPECT_EQ(entries().front(), "Choice 12") << "lowered to the last eight";
}

TEST_F(SettingsList, TheListsBoxBelowOrAboveItsRowAndShrunkToTheRoom) {
  const struct {
    int row, count;
    int shown;
    bool above;
  } cases[] = {
      {0, 3, 3, false},    // three fit under the first row
      {5, 12, 7, false},   // the middle row: seven and the scroll lines
      {11, 12, 12, true},  // the last row: above it
  };
  for (const auto& c : cases) {
    Setting s{numbered(c.count), 0, &log};
    // The rows share one Setting, which does no harm as none is activated; only the label and the
    // place of the row tell them apart.
    f.rows.assign(12, s.row("Other"));
    f.rows[std::size_t(c.row)] = s.row("Pick");
    f.screenExtras();
    f.openList(c.row);
    ASSERT_TRUE(f.cdOpen());
    EXPECT_EQ(entries().size(), std::size_t(c.shown)) << c.row;
    const Frontend::RowRect& r = f.rowRects[std::size_t(c.row)];
    const Widget* box = nullptr;
    for (auto& w : f.widgets)
      if (w->draw == &Frontend::drawCBox) box = w.get();
    ASSERT_NE(box, nullptr);
    const int entryH = 28, scroll = c.shown < c.count ? 24 : 0;
    // For row 5 the box is 7 * 28 + 24 + 8 = 228 high and starts at 222 + 24 + 2 = 248, ending at
    // 476. An eighth entry would take it beyond the canvas's 480.
    EXPECT_EQ(box->h, c.shown * entryH + scroll + 8);
    EXPECT_EQ(box->x + box->w, r.x + r.w) << "right edge on the row's";
    // Row 11 starts at 378 and its box is 12 * 28 + 8 = 344 high, so it begins at 378 - 344 - 2 =
    // 32 and holds every entry without scroll lines.
    if (c.above)
      EXPECT_EQ(box->y, std::max(6, r.y - (box->h - 8 + 8)) - 2) << c.row;
    else
      EXPECT_EQ(box->y, r.y + r.h + 2) << c.row;
  }
}

TEST_F(SettingsList, TheListIsDrawnOverThePage) {
  show(3);
  f.openList(0);
  const Widget* box = nullptr;
  for (auto& w : f.widgets)
    if (w->draw == &Frontend::drawCBox) box = w.get();
  ASSERT_NE(box, nullptr);
  const t::Canvas picture = draw();
  // The box's frame and inside cover row 1's label.
  EXPECT_EQ(rgbAt(picture, box->x, box->y + 5), 0x909090u);
  EXPECT_EQ(rgbAt(picture, box->x + box->w - 2, box->y + box->h - 2), 0x0C0C0Cu);
  // The current choice lit, the others plain.
  int x = 0, y = 0;
  ASSERT_TRUE(f.widgetCentre("Medium", x, y));
  const Widget* medium = showing("Medium").back();
  // Entry texts start 10 inside the box; the extra 1 reaches the column that glyphRgb samples.
  EXPECT_EQ(rgbAt(picture, box->x + 10 + 1, medium->y + 4), glyphRgb(kMenuVariant));
  const Widget* low = showing("Low").back();
  EXPECT_EQ(rgbAt(picture, box->x + 10 + 1, low->y + 4), glyphRgb(kLitVariant));
}

TEST_F(SettingsList, TheWheelTurnsThePagesOfALongList) {
  show(30);
  FrontendInput wheel;
  wheel.wheel = -1;
  frame(wheel);
  EXPECT_EQ(f.rowsPage, 1);
  // Thirty rows have pages 0 to 2, so five notches from page 1 end on the last page.
  wheel.wheel = -5;
  frame(wheel);
  EXPECT_EQ(f.rowsPage, 2);
  wheel.wheel = 1;
  frame(wheel);
  EXPECT_EQ(f.rowsPage, 1);
  // The title is the same and page 1 was showing, so the page first has to come down to 0; the
  // wheel then has nowhere to turn.
  show(12);
  wheel.wheel = -1;
  frame(wheel);
  EXPECT_EQ(f.rowsPage, 0);
}

TEST_F(SettingsList, DraggingThePagesScrollBarTurnsThePages) {
  show(30);
  FrontendInput press;
  press.select = press.click = press.buttonHeld = press.pointerMoved = true;
  press.pointerX = 557;
  // Near the foot of a bar that runs from y 92 to 398, which asks for the last of the three pages.
  press.pointerY = 92 + 300;
  frame(press);
  EXPECT_EQ(f.rowsPage, 2);
  EXPECT_EQ(f.scrollDrag, 0);
  FrontendInput drag;
  // The button is held but not pressed anew. The drag must go on although the press has already
  // turned the page beneath it.
  drag.buttonHeld = drag.pointerMoved = true;
  drag.pointerX = 557;
  drag.pointerY = 92;
  frame(drag);
  EXPECT_EQ(f.rowsPage, 0);
}

// --- Sliders, swatches and pictures ----------------------------------------

TEST_F(SettingsList, ASliderDragStoresThroughSetNumberAndThePageFollows) {
  int volume = 50;
  std::vector<int> stored;
  Extra r;
  r.label = "Music";
  r.value = [&] { return std::to_string(volume) + "%"; };
  // Does nothing but has to be there: a row without activate counts as blocked.
  r.activate = [] {};
  r.number = [&] { return volume; };
  r.setNumber = [&](int v) {
    stored.push_back(v);
    volume = v;
  };
  r.numberStep = 5;
  f.rows = {r};
  f.screenExtras();
  ASSERT_EQ(f.sliderBars.size(), 1u);
  const Frontend::SliderBar& s = f.sliderBars[0];
  // Room is kept for "100%" even while the value is shorter, so the bar does not shift under the
  // pointer as the number grows.
  const int room = std::max(width("50%"), width("100%"));
  EXPECT_EQ(std::vector<int>({s.x, s.y, s.w, s.h, s.value, s.max, s.step}),
            std::vector<int>({96 + 448 - room - 134, 92, 120, 24, 50, 100, 5}));

  // Copied because s refers into sliderBars, which is filled again when the page is built after a
  // change.
  const int left = s.x;
  FrontendInput press;
  press.select = press.click = press.buttonHeld = press.pointerMoved = true;
  // Four of 120 pixels is about 3 percent, less than one step of 5, so a press this near the left
  // end stores 0 and one as near the right end stores 100.
  press.pointerX = left + 4;
  press.pointerY = 100;
  frame(press);
  EXPECT_EQ(stored, std::vector<int>({0}));
  EXPECT_EQ(one("0%")->text, "0%");
  FrontendInput drag;
  drag.buttonHeld = drag.pointerMoved = true;
  drag.pointerX = left + 116;
  drag.pointerY = 100;
  frame(drag);
  EXPECT_EQ(stored, std::vector<int>({0, 100}));
  EXPECT_EQ(f.sliderBars.at(0).value, 100);
  EXPECT_EQ(showing("100%").size(), 1u);

  // Drawn: the knob at the right end, the track gold to its left.
  const t::Canvas picture = draw();
  // The knob is 6 wide, so at the maximum it starts 120 - 6 = 114 along the bar; 3 more is its
  // middle.
  const int cy = 92 + 12, knob = left + (120 - 6) + 3;
  EXPECT_EQ(rgbAt(picture, knob, cy), 0xF0F0F0u);
  EXPECT_EQ(rgbAt(picture, knob - 2, cy), 0x303030u);
  EXPECT_EQ(rgbAt(picture, left + 10, cy), 0xF0D030u);

  // No slider while the row is blocked.
  f.rows[0].note = [] { return std::string("Muted"); };
  f.screenExtras();
  EXPECT_TRUE(f.sliderBars.empty());
}

TEST_F(SettingsList, ASwatchShowsTheRowsColourLeftOfItsValue) {
  Extra r;
  r.label = "Blood";
  r.value = [] { return std::string("Green"); };
  r.activate = [] {};
  r.colour = [] { return 0x20C040u; };
  f.rows = {r};
  f.screenExtras();
  // The swatch is 26 wide and ends 12 before the value, and 2 below the row's top centres its 20
  // in the row's 24.
  const int x = 96 + 448 - width("Green") - 38, y = 92 + 2;
  const t::Canvas picture = draw();
  EXPECT_EQ(rgbAt(picture, x, y), 0x080404u);
  EXPECT_EQ(rgbAt(picture, x + 25, y + 19), 0x080404u);
  // Inside the dark outline of one pixel comes a light one, so the colour itself begins two pixels
  // in.
  EXPECT_EQ(rgbAt(picture, x + 1, y + 1), 0xD8D0C8u);
  EXPECT_EQ(rgbAt(picture, x + 24, y + 10), 0xD8D0C8u);
  EXPECT_EQ(rgbAt(picture, x + 2, y + 2), 0x20C040u);
  EXPECT_EQ(rgbAt(picture, x + 13, y + 10), 0x20C040u);
  EXPECT_EQ(rgbAt(picture, x + 26, y + 10), 0x102030u) << "26 wide";
  EXPECT_EQ(rgbAt(picture, x + 10, y + 20), 0x102030u) << "four less than the row";
  // Not without a value.
  f.rows[0].value = nullptr;
  f.screenExtras();
  const t::Canvas bare = draw();
  EXPECT_EQ(rgbAt(bare, x + 13, y + 10), 0x102030u);
}

// A picture of one colour: w x h texels drawn as dw x dh with its hotspot in
// the middle.
SightArt solidArt(int w, int h, int dw, int dh, std::uint32_t rgb, std::uint8_t alpha = 255) {
  SightArt a;
  a.width = w;
  a.height = h;
  a.drawWidth = dw;
  a.drawHeight = dh;
  a.hotX = dw / 2;
  a.hotY = dh / 2;
  // Four bytes to a texel in the order red, green, blue, alpha, with no padding between the rows.
  a.pixels.resize(std::size_t(w) * std::size_t(h) * 4);
  for (std::size_t i = 0; i < a.pixels.size(); i += 4) {
    a.pixels[i] = std::uint8_t(rgb >> 16);
    a.pixels[i + 1] = std::uint8_t(rgb >> 8);
    a.pixels[i + 2] = std::uint8_t(rgb);
    a.pixels[i + 3] = alpha;
  }
  return a;
}

TEST_F(SettingsList, ChoicePicturesComeFromItemArtCachedByTheRowsValues) {
  Setting sight{numbered(3, "Sight "), 0, &log};
  f.rows = {sight.row("Crosshair")};
  std::vector<std::vector<int>> made;
  f.rows[0].itemArt = [&](int choice, int seat, int height, SightArt& art) {
    // Noted before the refusal below, so a choice without a picture is counted as a request as
    // well.
    made.push_back({choice, seat, height});
    if (choice == 2) return false;
    art = solidArt(4, 4, 40, 40, choice == 0 ? 0xFF0000u : 0x0000FFu);
    return true;
  };
  f.rangeSeat = 2;
  f.rowsTitle = "Firing Range";
  f.rangeText = [] { return std::string("ring"); };
  f.screenExtras();
  // The key joins the row's value with the range's text, so a change in either makes it differ and
  // earlier pictures are not used for the new state.
  EXPECT_EQ(f.artKey, "Sight 0|#ring");
  f.openList(0);
  Widget* entry = showing("Sight 0").back();
  ASSERT_NE(entry->firstChild, nullptr);
  EXPECT_EQ(entry->h, 30);
  const Widget* icon = entry->firstChild;
  // The icon hangs to the left of its entry, hence the negative x; its row and id carry the row's
  // index and the choice to draw.
  EXPECT_EQ(std::vector<int>({icon->x, icon->y, icon->w, icon->h, icon->row, icon->id}),
            std::vector<int>({-36, 0, 34, 30, 0, 0}));

  t::Canvas picture = draw();
  EXPECT_EQ(made, (std::vector<std::vector<int>>{{0, 2, 480}, {1, 2, 480}, {2, 2, 480}}));
  // Shrunk to 28 x 28 around the icon's middle.
  int x = 0, y = 0, w = 0, h = 0;
  // absRect adds up the parents on the stack, so the root and the entry are pushed first to turn
  // the icon's offset into a place on the canvas.
  f.stackReset();
  f.push(f.root);
  f.push(entry);
  f.absRect(icon, x, y, w, h);
  // The icon's middle is (17, 15). A 40 x 40 picture shrunk to 28 covers -14 to +13 around it, so
  // -15 and +14 must miss.
  EXPECT_EQ(rgbAt(picture, x + 17, y + 15), 0xFF0000u);
  EXPECT_EQ(rgbAt(picture, x + 17 - 14, y + 15 - 14), 0xFF0000u);
  EXPECT_NE(rgbAt(picture, x + 17 - 15, y + 15), 0xFF0000u);
  EXPECT_NE(rgbAt(picture, x + 17 + 14, y + 15), 0xFF0000u);

  draw();
  // Choice 2 had answered no, and the count shows that this answer is kept too and not asked for
  // at each drawing.
  EXPECT_EQ(made.size(), 3u) << "drawn again from the cache";
  // A new value of the row makes new pictures.
  sight.chosen = 1;
  f.screenExtras();
  EXPECT_EQ(f.artKey, "Sight 1|#ring");
  draw();
  EXPECT_EQ(made.size(), 6u);
  EXPECT_EQ(f.rowArt(0, 2, 2, 480)->width, 0) << "an answer of no is an empty picture";
  EXPECT_EQ(f.rowArt(1, 0, 2, 480), nullptr) << "no such row";

  // The cache holds up to 256 pictures before a miss empties it.
  f.artCache.clear();
  for (int i = 0; i < 256; ++i) f.artCache["old" + std::to_string(i)] = std::make_shared<SightArt>();
  // Heights 1 and 2 give different keys, so both calls miss. The first finds exactly 256 entries
  // and adds one; the second finds 257, empties the cache and leaves only its own picture.
  f.rowArt(0, 0, 0, 1);
  EXPECT_EQ(f.artCache.size(), 257u);
  f.rowArt(0, 0, 0, 2);
  EXPECT_EQ(f.artCache.size(), 1u);
}

TEST_F(SettingsList, ASightPictureIsBlendedAndOnlyEverShrunk) {
  t::Canvas c = t::filled(640, 480, 100);
  // Points at a local canvas, so it is set back to null before the test ends.
  f.canvas = &c;
  // Half opaque: (200 * 128 + 100 * 127 + 127) / 255 = 150.
  f.cSightArt(solidArt(2, 2, 10, 10, 0xC8C8C8u, 128), 50, 50, 40);
  EXPECT_EQ(rgbAt(c, 50, 50), 0x969696u);
  // The hotspot is 5 into a picture 10 wide, so drawing at 50 covers 45 to 54; 44 and 55 are the
  // first pixels outside.
  EXPECT_EQ(rgbAt(c, 45, 45), 0x969696u);
  EXPECT_EQ(rgbAt(c, 44, 45), 0x646464u) << "10 wide, not grown to the box";
  EXPECT_EQ(rgbAt(c, 55, 50), 0x646464u);
  // A transparent texel leaves the canvas alone; a short buffer draws nothing.
  SightArt holes = solidArt(2, 1, 20, 10, 0xFFFFFFu);
  // The alpha of the first texel. Scaled to 20 wide around x 200, that texel covers 190 to 199 and
  // the second 200 to 209.
  holes.pixels[3] = 0;
  f.cSightArt(holes, 200, 200, 0);
  EXPECT_EQ(rgbAt(c, 195, 200), 0x646464u);
  EXPECT_EQ(rgbAt(c, 205, 200), 0xFFFFFFu);
  SightArt shortArt = solidArt(2, 2, 10, 10, 0xFFFFFFu);
  // Two by two texels need 16 bytes and only 8 remain, so drawing has to compare the buffer with
  // the stated size before reading it.
  shortArt.pixels.resize(8);
  f.cSightArt(shortArt, 300, 300, 0);
  EXPECT_EQ(rgbAt(c, 300, 300), 0x646464u);
  // Clipped at the canvas's edges.
  f.cSightArt(solidArt(1, 1, 30, 30, 0xFFFFFFu), 0, 479, 0);
  EXPECT_EQ(rgbAt(c, 0, 479), 0xFFFFFFu);
  f.canvas = nullptr;
}

// --- The settings pages' own rows -------------------------------------------

// Every row of the six category pages shown, stepped once and, where it has a
// list, opened, drawn and set to its last choice; the page stays the page.
TEST_F(SettingsList, TheCategoryPagesRowsAllShowStepAndPick) {
  // The cheat rows step the process-wide cheat block; later tests get it back.
  const util::Restore keepCheats(cheats());
  LaunchConfig config;
  MenuHooks hooks;
  int commits = 0, lists = 0, rowsShown = 0;
  hooks.commit = [&] { ++commits; };
  using Builder = void (*)(std::vector<Extra>&, LaunchConfig&, const MenuHooks&);
  const struct {
    const char* title;
    Builder build;
  } pages[] = {{"Video", videoRows},       {"Audio", audioRows}, {"Controls", controlsRows},
               {"Gameplay", gameplayRows}, {"Mods", modsRows},   {"System", systemRows}};
  for (const auto& p : pages) {
    SCOPED_TRACE(p.title);
    // The builder gets the same vector for each page, so the rows of the page before are removed
    // first.
    f.rows.clear();
    p.build(f.rows, config, hooks);
    f.rowsTitle = p.title;
    f.rowsPage = 0;
    f.screenExtras();
    const int n = static_cast<int>(f.rows.size());
    for (int page = 0; page * 12 < n; ++page) {
      for (int k = 0; k < std::min(12, n - 12 * page); ++k) {
        // Set and built again for each row, so a row is tried on its own page whatever the one
        // before it changed.
        f.rowsPage = page;
        f.screenExtras();
        // n was taken before any row was stepped, so this also checks that stepping neither adds
        // nor removes rows.
        ASSERT_EQ(f.rowRects.size(), std::size_t(std::min(12, n - 12 * page)));
        const int i = f.rowRects[std::size_t(k)].row;
        const RowState s = rowState(f.rows[std::size_t(i)]);
        ++rowsShown;
        if (s.list) {
          ++lists;
          f.openList(i);
          ASSERT_TRUE(f.cdOpen()) << f.rows[std::size_t(i)].label;
          draw();
          const int last = static_cast<int>(f.rows[std::size_t(i)].items.size()) - 1;
          // Calls the pick directly, without clicking an entry, so the list is still open; it must
          // be closed before clickRow, as rows do not react under an open list.
          Frontend::pickChoice(f.rows, i, last);
          f.cdClose();
        }
        if (s.usable) clickRow(k);
        ASSERT_EQ(f.pageId, Frontend::kSettingsList) << f.rows[std::size_t(i)].label;
      }
      draw();
    }
  }
  // Lower limits only, so rows can come and go; they keep the loops from passing with little or
  // nothing tried.
  EXPECT_GT(commits, 0);
  EXPECT_GT(rowsShown, 40);
  EXPECT_GT(lists, 10);
}

}  // namespace
}  // namespace vesk::game
