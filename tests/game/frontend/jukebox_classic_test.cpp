// The Jukebox page in the classic look over records of the test's own: what
// it shows without a jukebox, its paging and lit rows, the codes its
// controls send, the bar drawn on the canvas, the Info switch, a
// right-to-left language, and the refresh that builds it again only when
// what it shows has changed.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "game/frontend/frontend.h"
#include "tests/game/frontend/jukebox_fixture.h"
#include "tests/support/menu_art.h"

namespace vesk::game {
namespace {

// Opens the Jukebox page in its classic look and reads back its widgets, the codes it sent and, in
// one test, the drawn pixels. The base fixture's show() stores a record, sets the callbacks that
// hand it over and collect the codes, and opens the page. A click can build the page again, so
// widgets are looked up anew afterwards or only their positions are kept. A mark on the root's
// help text tells whether a build took place, since a new root lacks it.
constexpr std::uint32_t kListFont = 0x20000, kDimmed = 0x80000;

class JukeboxClassic : public test::JukeboxPageTest {
 protected:
  JukeboxClassic() {
    // The canvas test later finds this backdrop's grey of 0x30 darkened to 0x10 by the panel. The
    // arrow and volume buttons are clicked 12 in from their corners, the middle of a 24 by 24
    // picture.
    test::addSolid(f.menuSprites, 209, 640, 480, 0x303030);
    for (int n = 216; n <= 219; ++n) test::addSolid(f.menuSprites, n, 24, 24, 0x606060);
  }

  Widget* at(int x, int y) const {
    for (Widget* w : made())
      if (w->x == x && w->y == y) return w;
    return nullptr;
  }
  // The list rows, top first.
  std::vector<Widget*> listRows() const {
    // Only geometry tells a list row: ten rows of 22 starting at 90 end at 310, and the width of
    // 430 keeps out the Info labels, which are as high but 130 wide.
    std::vector<Widget*> out;
    for (Widget* w : made())
      if (w->y >= 90 && w->y < 310 && w->h == 22 && w->w == 430) out.push_back(w);
    return out;
  }
  void click(const std::string& text) {
    int x = 0, y = 0;
    ASSERT_TRUE(f.widgetCentre(text, x, y)) << text;
    clickAt(x, y);
  }
};

TEST_F(JukeboxClassic, WithoutAJukeboxThePageIsEmptyButWhole) {
  f.screenJukebox();
  EXPECT_EQ(f.pageId, Frontend::kJukebox);
  ASSERT_NE(f.root, nullptr);
  EXPECT_EQ(f.root->id, 209);
  EXPECT_NE(withText("Jukebox"), nullptr);
  EXPECT_NE(withText("Nothing in this list"), nullptr);
  EXPECT_NE(withText("1 / 1"), nullptr);
  Widget* sound = withText("Sound: ");
  ASSERT_NE(sound, nullptr);
  EXPECT_EQ(sound->flags & (kListFont | kDimmed), kListFont | kDimmed);
  EXPECT_EQ(sound->help, "Only one sound source is there");
  EXPECT_FALSE(sound->onActivate);
  EXPECT_EQ(withText("Length not known yet"), nullptr) << "no time text";
  Widget* bar = at(40, 354);
  ASSERT_NE(bar, nullptr);
  EXPECT_EQ(bar->draw, nullptr) << "no length: no bar";
  EXPECT_FALSE(bar->onActivate);
  Widget* mode = at(424, 386);
  ASSERT_NE(mode, nullptr);
  EXPECT_EQ(mode->text, "");
  EXPECT_NE(withText("Music 100%"), nullptr);
  EXPECT_NE(withText("Effects 100%"), nullptr);
  // Without a record the page signs the values of a default one: no texts, no rows, -1 for the
  // playing row and both volumes at 100.
  EXPECT_EQ(f.jukeboxSigs.sig, "|||||0|0|-1|0|0|100|100");
  click("Play");
  EXPECT_EQ(f.pageId, Frontend::kJukebox) << "a click only builds the page again";
}

TEST_F(JukeboxClassic, TenRowsAPageWithTheChosenRowLit) {
  // The page is the cursor over ten, held within the pages there are; a row is lit only if the
  // cursor is one of the rows. Cursor 13 of 25 shows rows 10 to 19 with place 3 lit, while cursor
  // 99 shows rows 20 to 24 with none lit.
  const struct {
    int rows, cursor;
    std::string counter;
    int first;  // the first row shown
    int lit;    // the lit row's place on the page, -1 none
    bool arrows;
  } cases[] = {
      {10, 9, "1 / 1", 0, 9, false},   {11, 0, "1 / 2", 0, 0, true},
      {11, 10, "2 / 2", 10, 0, true},  {25, 99, "3 / 3", 20, -1, true},
      {25, -20, "1 / 3", 0, -1, true}, {25, 13, "2 / 3", 10, 3, true},
  };
  for (const auto& c : cases) {
    JukeboxText t = record(c.rows);
    t.cursor = c.cursor;
    show(t);
    const std::string what = std::to_string(c.rows) + " rows, cursor " + std::to_string(c.cursor);
    EXPECT_NE(withText(c.counter), nullptr) << what;
    const std::vector<Widget*> rows = listRows();
    ASSERT_EQ(rows.size(), static_cast<std::size_t>(std::min(10, c.rows - c.first))) << what;
    for (std::size_t k = 0; k < rows.size(); ++k) {
      EXPECT_EQ(rows[k]->y, 90 + 22 * static_cast<int>(k)) << what;
      EXPECT_EQ(rows[k]->text, "  Row " + std::to_string(c.first + static_cast<int>(k))) << what;
      EXPECT_EQ(rows[k]->draw == &Frontend::drawTextLit, static_cast<int>(k) == c.lit)
          << what << ", " << k;
    }
    EXPECT_EQ(at(6, 178) != nullptr, c.arrows) << what;
  }
}

TEST_F(JukeboxClassic, EveryControlSendsItsCode) {
  JukeboxText t = record(25);
  t.cursor = 12;
  t.playing = 13;
  // Progress 0 still gives a bar that takes clicks; -1 would remove it.
  t.progress = 0;
  t.time = "0:00 / 1:00";
  show(t);
  const std::vector<Widget*> rows = listRows();
  ASSERT_EQ(rows.size(), 10u);
  EXPECT_EQ(rows[3]->text, "> Row 13") << "the playing row marked";
  EXPECT_EQ(rows[3]->help, "Playing: click to start it again");
  EXPECT_EQ(rows[4]->help, "Play this one (Enter plays the chosen row; Up / Down choose)");

  const int rowX = rows[5]->x + 5, rowY = rows[5]->y + 5;  // each click builds the page again
  for (const char* button : {"<<", "Play", "Stop", ">>", "Loop all", "Sound: Arcade", "Effects"})
    click(button);
  clickAt(rowX, rowY);
  clickAt(16 + 12, 418 + 12);        // Music -
  clickAt(16 + 174 + 12, 418 + 12);  // Music +
  clickAt(226 + 12, 418 + 12);       // Effects -
  clickAt(226 + 174 + 12, 418 + 12);
  clickAt(6 + 12, 178 + 12);  // the page before
  clickAt(634 - 12, 178 + 12);
  clickAt(40, 360);        // the bar's leftmost column
  clickAt(40 + 439, 360);  // its rightmost
  clickAt(40 + 220, 353);  // above it
  // The "Effects" tab, index 1, sends 21, and place 5 on the second page is row 15 and sends 115.
  // The bar sends 10000 plus thousandths of its width: column 439 of 440 gives 439000 / 440 = 997.
  // The last click, one line above the bar, adds nothing.
  EXPECT_EQ(codes,
            (std::vector<int>{0, 1, 2, 3, 4, 5, 21, 115, 7, 8, 9, 10, 11, 12, 10000, 10997}));
  EXPECT_EQ(f.pageId, Frontend::kJukebox);

  f.escapeKey();
  EXPECT_EQ(codes.back(), 6) << "Escape is the Exit button";
  EXPECT_EQ(f.pageId, Frontend::kMainMenu);
}

TEST_F(JukeboxClassic, TheBarAndThePanelOnTheCanvas) {
  const auto pixel = [](const std::vector<std::uint8_t>& p, int x, int y) {
    const std::size_t i = (static_cast<std::size_t>(y) * 640 + static_cast<std::size_t>(x)) * 4;
    return std::vector<int>{p[i], p[i + 1], p[i + 2]};
  };
  const std::vector<int> frame{150, 24, 24}, fill{205, 22, 22}, empty{30, 6, 6};
  std::vector<std::uint8_t> picture;
  // At 500, 440 * 500 / 1000 = 220 columns are filled, so column 258 is fill and 260 empty. At
  // 1000 the fill runs up to the frame in column 479 and column 480 is off the bar, so there is no
  // empty part to check.
  for (const auto& [progress, filled] : {std::pair{500, 220}, std::pair{1000, 440}}) {
    JukeboxText t = record(1);
    t.progress = progress;
    t.time = "0:30 / 1:00";
    show(t);
    f.handHidden = true;
    f.frame(picture);
    ASSERT_EQ(picture.size(), 640u * 480 * 4);
    EXPECT_EQ(pixel(picture, 40, 360), frame) << progress;
    EXPECT_EQ(pixel(picture, 45, 354), frame) << progress;
    EXPECT_EQ(pixel(picture, 40 + filled - 2, 360), fill) << progress;
    if (filled < 439) {
      EXPECT_EQ(pixel(picture, 40 + filled, 360), empty) << progress;
    }
    // The panel darkens the backdrop behind the lines and frames it.
    EXPECT_EQ(pixel(picture, 32, 330), (std::vector<int>{110, 30, 30})) << progress;
    EXPECT_EQ(pixel(picture, 35, 380), (std::vector<int>{0x10, 0x10, 0x10})) << progress;
  }
}

TEST_F(JukeboxClassic, AnUnknownLengthShowsNoBar) {
  JukeboxText t = record(1);
  // -1 stands for an unknown length while a time is still shown. With an empty time the note about
  // the length is left out too, as on the page without a jukebox.
  t.progress = -1;
  t.time = "0:05";
  show(t);
  EXPECT_NE(withText("Length not known yet"), nullptr);
  EXPECT_EQ(at(40, 354)->draw, nullptr);
  clickAt(100, 360);
  EXPECT_TRUE(codes.empty());
}

TEST_F(JukeboxClassic, InfoShowsTheLabelsAndTheDetailsForTheRun) {
  JukeboxText t = record(3);
  t.detail = "Sound command 0xA01003";
  show(t);
  EXPECT_EQ(withText("0xA01"), nullptr);
  click("Info");
  EXPECT_TRUE(codes.empty()) << "the switch is the page's own";
  Widget* label = withText("0xA01");
  ASSERT_NE(label, nullptr);
  EXPECT_EQ(std::vector<int>({label->x, label->y, label->w}), std::vector<int>({470, 112, 130}));
  EXPECT_NE(withText("Sound command 0xA01003"), nullptr);
  EXPECT_NE(withText("Info: On"), nullptr);
  EXPECT_NE(f.jukeboxSigs.sig, "") << "the build stored what it shows";

  // The Info switch is kept by the front end and not by the record: the same record comes back
  // after a visit to the menu with its details still shown.
  f.screenMainMenu();
  show(t);
  EXPECT_NE(withText("Info: On"), nullptr) << "kept when the page is opened again";
  click("Info: On");
  EXPECT_EQ(withText("0xA01"), nullptr);
  EXPECT_NE(withText("Info"), nullptr);
}

TEST_F(JukeboxClassic, LongNamesAreCutAtACharacter) {
  JukeboxText t = record(0);
  std::string name;
  // A turn adds three bytes, so a cut by bytes could fall inside the two-byte letter, and a cut by
  // characters just after a space.
  for (int i = 0; i < 80; ++i) name += "\xC3\xA9 ";  // "é é é ..."
  t.rows = {{name, "x"}};
  show(t);
  const std::vector<Widget*> rows = listRows();
  ASSERT_EQ(rows.size(), 1u);
  const std::string& text = rows[0]->text;
  // Six bytes are the two leading spaces of an unmarked row, one two-byte letter and the two dots.
  // The check also keeps the start of the substr below from going under zero.
  ASSERT_GE(text.size(), 6u);
  EXPECT_EQ(text.substr(text.size() - 4), "\xC3\xA9..")
      << "a whole character and no space before the mark";
  int w = 0, h = 0;
  f.measureRaw(text, kListFont, w, h);
  EXPECT_LE(w, 420);
}

TEST_F(JukeboxClassic, RightToLeftTheListRunsFromTheRight) {
  use("xr", "lang.rtl = 1\n");
  JukeboxText t = record(2);
  t.playing = 1;
  show(t);
  click("Info");
  const std::vector<Widget*> rows = listRows();
  ASSERT_EQ(rows.size(), 2u);
  // The rows move from 40 to 170 and leave the 130 on the left to the labels, which otherwise
  // stand at 470.
  EXPECT_EQ(rows[0]->x, 170);
  EXPECT_EQ(rows[1]->text, "Row 1 <");
  EXPECT_NE(rows[0]->flags & AlignRight, 0u);
  Widget* label = withText("0xA00");
  ASSERT_NE(label, nullptr);
  EXPECT_EQ(label->x, 40);
  Widget* music = withText("Music");
  Widget* voices = withText("Voices");
  ASSERT_TRUE(music && voices);
  EXPECT_GT(music->x, voices->x) << "the tabs in reverse order";
}

TEST_F(JukeboxClassic, TheRefreshBuildsOnlyWhenWhatItShowsChanges) {
  JukeboxText t = record(3);
  t.progress = 250;
  t.time = "0:10 / 1:00";
  show(t);
  // Called for its effect: it marks the fresh root, so later calls report only builds made since.
  rebuilt();

  f.refreshJukebox();
  EXPECT_FALSE(rebuilt()) << "the same record";
  shown.progress = 251;
  f.refreshJukebox();
  EXPECT_FALSE(rebuilt()) << "250 / 4 and 251 / 4 are alike";
  // 252 / 4 is 63 against the 62 of the last build, and the classic page answers a change with a
  // full build.
  shown.progress = 252;
  f.refreshJukebox();
  EXPECT_TRUE(rebuilt());
  shown.time = "0:11 / 1:00";
  EXPECT_FALSE(f.jukeboxInPlace(shown)) << "the classic page has no live widgets";
  f.refreshJukebox();
  EXPECT_TRUE(rebuilt());
  EXPECT_NE(withText("0:11 / 1:00"), nullptr);

  const int before = asked;
  f.screenMainMenu();
  f.refreshJukebox();
  EXPECT_EQ(asked, before) << "on another page nothing is asked";
  EXPECT_EQ(f.pageId, Frontend::kMainMenu);
  f.screenJukebox();
  f.jukeboxText = nullptr;
  rebuilt();
  f.refreshJukebox();
  EXPECT_FALSE(rebuilt()) << "without a record";
}

TEST_F(JukeboxClassic, ALookSwitchBuildsThePageAgain) {
  show(record(2));
  // The mark lies on the old root, so its absence afterwards shows that a new page was made.
  f.root->help = "mark";
  f.setStyle(1);
  EXPECT_EQ(f.pageId, Frontend::kJukebox);
  EXPECT_NE(f.root->help, "mark");
}

}  // namespace
}  // namespace vesk::game
