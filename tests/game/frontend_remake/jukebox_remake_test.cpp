// The Jukebox page in the remake look over records of the test's own: the
// title, sound button and tabs, the list with its lit and playing rows, the
// empty list, paging, the bar with its live time, the Info switch, the codes
// the controls send, right-to-left, and the refresh that updates the live
// widgets in place or builds the page again.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "game/frontend/frontend.h"
#include "game/frontend/jukebox_page.h"
#include "tests/game/frontend/jukebox_fixture.h"

namespace vesk::game {
namespace {

using Box = std::vector<int>;

// Both overloads give x, y, width and height in that order, so a widget can be compared directly
// with a rectangle of the layout.
Box boxOf(const Widget* w) { return {w->x, w->y, w->w, w->h}; }
Box boxOf(const PageRect& r) { return {r.x, r.y, r.w, r.h}; }

class RemakeJukebox : public test::JukeboxPageTest {
 protected:
  // The look and the canvas width are set before any page is built, because a build takes both
  // from these fields. At 640 units the expected places below are plain numbers.
  RemakeJukebox() {
    f.style = 1;
    f.remakeWidth = 640;
  }

  // Finds widgets by the function that paints them, in the order of made(); the tests index the
  // result as rows, tabs or arrows, so that order matters to them.
  std::vector<Widget*> drawnBy(void (Frontend::*draw)(Widget&)) const {
    std::vector<Widget*> out;
    for (Widget* w : made())
      if (w->draw == draw) out.push_back(w);
    return out;
  }
  // Sorted, so the comparisons don't depend on the order in which the page adds its prompts.
  std::vector<std::string> legend() const {
    std::vector<std::string> out;
    for (Widget* w : drawnBy(&Frontend::drawRPrompt)) out.push_back(w->text);
    std::sort(out.begin(), out.end());
    return out;
  }
  // Clicks at the widget's centre instead of calling its handler, so a widget without a handler
  // can be clicked too and is expected to send nothing. A null widget fails here, but the calling
  // test goes on.
  void click(const Widget* w) {
    ASSERT_NE(w, nullptr);
    clickAt(w->x + w->w / 2, w->y + w->h / 2);
  }
  void click(const std::string& text) { click(withText(text)); }
};

TEST_F(RemakeJukebox, TheTitleTheSoundButtonAndTheTabsFromTheCanvasWidth) {
  for (const int width : {640, 1200}) {
    f.remakeWidth = width;
    JukeboxText t = record(3);
    t.category = 1;
    show(t);
    // The expected boxes come from the layout function, so this checks that the widgets land on
    // them at both widths. It needs the measured width of the button's text at size 13.
    const RemakeJukeboxLayout l = remakeJukeboxLayout(width, 3, 1, false, false, f.rTextWidth("Sound: Arcade", 13));
    EXPECT_EQ(f.pageId, Frontend::kJukebox);
    EXPECT_EQ(f.pageLook, 2);
    EXPECT_EQ(f.logicalWidth, width);
    EXPECT_EQ(f.pageName, "jukebox");

    Widget* title = withText("Jukebox");
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(boxOf(title), (Box{0, 0, width, 40})) << "the title spans the whole canvas";
    EXPECT_EQ(title->draw, &Frontend::drawRLabel);
    // The meaning of row depends on the draw function: a colour for labels and texts, a state for
    // tabs and list rows, a direction for the arrows and the filled thousandths for the bar.
    EXPECT_EQ(title->row, 0xFFF2E6);
    EXPECT_EQ(title->drawKey, 47);

    Widget* sound = withText("Sound: Arcade");
    ASSERT_NE(sound, nullptr);
    EXPECT_EQ(boxOf(sound), boxOf(l.sound));
    EXPECT_EQ(sound->x + sound->w, l.right) << width;
    EXPECT_FALSE(sound->focusable);
    EXPECT_EQ(sound->drawKey, 71);
    EXPECT_EQ(sound->help, kJukeboxSoundHelp);

    const std::vector<Widget*> tabs = drawnBy(&Frontend::drawRTab);
    ASSERT_EQ(tabs.size(), 3u);
    for (int j = 0; j < 3; ++j) {
      EXPECT_EQ(boxOf(tabs[j]), boxOf(l.tabs[j])) << width << " " << j;
      EXPECT_EQ(tabs[j]->row, j == 1 ? 1 : 0);
      EXPECT_EQ(tabs[j]->drawKey, 500 + 13 * j);
      EXPECT_EQ(bool(tabs[j]->onActivate), j != 1) << "the current tab takes no click";
    }
    EXPECT_EQ(tabs[1]->help, "Effects (this list)");
    EXPECT_EQ(tabs[2]->help, "The Voices list. Keys: Left / Right, Q / E");
    EXPECT_EQ(f.tabCount, 3);
    EXPECT_EQ(f.tabIndex, 1);
    EXPECT_FALSE(f.tabsReversed);
    EXPECT_EQ((Box{f.pageFrame[0], f.pageFrame[1], f.pageFrame[2], f.pageFrame[3], f.pageFrame[4]}),
              (Box{l.left, 76, l.innerWidth, 234, 9}))
        << "the list panel";
    EXPECT_EQ((Box{f.panelRect[0], f.panelRect[1], f.panelRect[2], f.panelRect[3]}), boxOf(l.paper));
    EXPECT_EQ(f.hintY, l.footer);
    // Left and Right are offered only when there is another list to switch to; with a single
    // category the next test finds just Accept and Back.
    EXPECT_EQ(legend(), (std::vector<std::string>{"Accept", "Back", "Left", "Right"}));
  }
}

TEST_F(RemakeJukebox, OneSourceLeavesTheSoundButtonPlainAndOneListNoPageKeys) {
  JukeboxText t = record(2);
  t.categories = {"Music"};
  t.canSwitchSource = false;
  show(t);
  Widget* sound = withText("Sound: Arcade");
  ASSERT_NE(sound, nullptr);
  EXPECT_FALSE(sound->onActivate);
  EXPECT_EQ(sound->help, kJukeboxOneSourceHelp);
  // The button is still there with a help text, but it has no handler, so the click must leave the
  // codes empty.
  click(sound);
  EXPECT_TRUE(codes.empty());
  EXPECT_EQ(legend(), (std::vector<std::string>{"Accept", "Back"}));
}

TEST_F(RemakeJukebox, NothingInThisList) {
  f.screenJukebox();  // no record at all
  Widget* none = withText("Nothing in this list");
  ASSERT_NE(none, nullptr);
  EXPECT_EQ(boxOf(none), (Box{20, 156, 600, 30}));
  EXPECT_EQ(none->row, 0x6A625C);
  EXPECT_EQ(none->drawKey, 53);
  // An empty list still counts as one page, so the counter never reads "1 / 0".
  Widget* counter = withText("1 / 1");
  ASSERT_NE(counter, nullptr);
  EXPECT_EQ(boxOf(counter), (Box{20, 288, 600, 15}));
  EXPECT_EQ(counter->row, 0x8A827A);
  EXPECT_TRUE(drawnBy(&Frontend::drawRJRow).empty());
  EXPECT_TRUE(drawnBy(&Frontend::drawRTab).empty());
  EXPECT_TRUE(drawnBy(&Frontend::drawRSide).empty());
  EXPECT_TRUE(f.jukeboxRows.empty());
  // The signature is filled in even when there was no record.
  EXPECT_EQ(f.jukeboxSigs.sig, "|||||0|0|-1|0|0|100|100");

  show(record(4));
  EXPECT_EQ(withText("Nothing in this list"), nullptr);
}

TEST_F(RemakeJukebox, TenRowsAPageWithTheChosenAndThePlayingRowMarked) {
  // The page is the one that holds the cursor: 12 / 10 = 1 gives "2 / 3" and first row 10. Ten
  // rows fill exactly one page and need no arrows. A cursor of 99 among 25 rows shows the last
  // page, from row 20, with no row lit.
  const struct {
    int rows, cursor, playing;
    std::string counter;
    int first;
    bool arrows;
  } cases[] = {
      {10, 9, 3, "1 / 1", 0, false},
      {11, 10, 0, "2 / 2", 10, true},
      {25, 12, 13, "2 / 3", 10, true},
      {25, 99, -1, "3 / 3", 20, true},
  };
  for (const auto& c : cases) {
    JukeboxText t = record(c.rows);
    t.cursor = c.cursor;
    t.playing = c.playing;
    show(t);
    const std::string what = std::to_string(c.rows) + " rows, cursor " + std::to_string(c.cursor);
    EXPECT_NE(withText(c.counter), nullptr) << what;
    const std::vector<Widget*> rows = drawnBy(&Frontend::drawRJRow);
    // The last page may be short: 25 rows from row 20 leave five, and 11 from row 10 leave one.
    ASSERT_EQ(rows.size(), static_cast<std::size_t>(std::min(10, c.rows - c.first))) << what;
    ASSERT_EQ(f.jukeboxRows.size(), rows.size());
    for (int k = 0; k < static_cast<int>(rows.size()); ++k) {
      const int i = c.first + k;
      Widget* row = rows[k];
      EXPECT_EQ(boxOf(row), (Box{60, 86 + 20 * k, 520, 19})) << what;
      EXPECT_EQ(row->text, (i == c.playing ? "> Row " : "Row ") + std::to_string(i)) << what;
      // Two separate bits, 1 for the chosen row and 2 for the playing one, so a row that is both
      // would carry 3.
      EXPECT_EQ(row->row, (i == c.cursor ? 1 : 0) + (i == c.playing ? 2 : 0)) << what << ", " << k;
      EXPECT_EQ(row->drawKey, 800 + 7 * k);
      EXPECT_EQ(row->value, "") << "no labels without Info";
      // The hidden flag is set on the widgets that a refresh can change in place: the rows, the
      // bar and the time. The now-playing line is not hidden, and a new text there builds the page
      // again.
      EXPECT_TRUE(row->hidden) << "a live row";
      EXPECT_FALSE(row->rtlMirror);
      EXPECT_EQ(row->help, i == c.playing ? kJukeboxPlayingHelp : kJukeboxRowHelp);
      // Each row widget is paired with its index in the whole list, not on the page: the first
      // widget of the second page goes with row 10.
      EXPECT_EQ(f.jukeboxRows[static_cast<std::size_t>(k)], (std::pair<Widget*, int>{row, i}));
    }
    const std::vector<Widget*> arrows = drawnBy(&Frontend::drawRSide);
    ASSERT_EQ(arrows.size(), c.arrows ? 2u : 0u) << what;
    if (c.arrows) {
      // The arrows stand outside the rows' box, which runs from 60 to 580, and equally far from
      // both canvas edges: 28 on the left and 640 - (584 + 28) = 28 on the right.
      EXPECT_EQ(boxOf(arrows[0]), (Box{28, 166, 28, 28}));
      EXPECT_EQ(arrows[0]->row, 0);
      EXPECT_EQ(arrows[0]->help, kJukeboxBeforeHelp);
      EXPECT_EQ(boxOf(arrows[1]), (Box{584, 166, 28, 28}));
      EXPECT_EQ(arrows[1]->row, 1);
      EXPECT_EQ(arrows[1]->help, kJukeboxNextHelp);
    }
  }
}

TEST_F(RemakeJukebox, EveryControlSendsItsCode) {
  JukeboxText t = record(25);
  t.cursor = 12;
  t.progress = 0;
  t.time = "0:00 / 1:00";
  show(t);
  const std::vector<Widget*> rows = drawnBy(&Frontend::drawRJRow);
  ASSERT_EQ(rows.size(), 10u);
  // The places are copied as numbers before the first click, so the later clicks don't depend on
  // these widgets still existing.
  const Box row5 = boxOf(rows[5]);
  const std::vector<Widget*> arrows = drawnBy(&Frontend::drawRSide);
  ASSERT_EQ(arrows.size(), 2u);
  const Box before = boxOf(arrows[0]), next = boxOf(arrows[1]);
  const auto centre = [this](const Box& b) { clickAt(b[0] + b[2] / 2, b[1] + b[3] / 2); };

  for (const char* button : {"<<", "Play", "Stop", ">>", "Loop all", "Sound: Arcade", "Voices"}) click(button);
  centre(row5);
  const Box music = boxOf(withText("Music 100%")), effects = boxOf(withText("Effects 100%"));
  // The minus and plus buttons are reached by their distance from the volume's text, 13 units to
  // its left and 131 to the right of its start.
  clickAt(music[0] - 13, music[1] + 5);   // Music -
  clickAt(music[0] + 131, music[1] + 5);  // Music +
  clickAt(effects[0] - 13, effects[1] + 5);
  clickAt(effects[0] + 131, effects[1] + 5);
  centre(before);
  centre(next);
  clickAt(34, 350);        // the bar's leftmost column
  clickAt(34 + 465, 350);  // its rightmost
  clickAt(34 + 233, 350);  // the middle
  clickAt(34 + 233, 344);  // above it
  // Lists send 20 plus their index, so Voices is 22. Rows send 100 plus the list index: the sixth
  // row of the second page is 15, hence 115. The bar sends 10000 plus thousandths rounded down:
  // 465 * 1000 / 466 = 997 and 233 * 1000 / 466 = 500. The last click, one unit above the bar's
  // top at 345, adds nothing.
  EXPECT_EQ(codes, (std::vector<int>{0, 1, 2, 3, 4, 5, 22, 115, 7, 8, 9, 10, 11, 12, 10000, 10997, 10500}));

  // The tab keys switch lists through the page's tab hook.
  codes.clear();
  f.remakeTab(2);
  EXPECT_EQ(codes, (std::vector<int>{22}));
  // Clicking the current tab does nothing.
  codes.clear();
  click(drawnBy(&Frontend::drawRTab)[0]);
  EXPECT_TRUE(codes.empty());

  click("Exit");
  EXPECT_EQ(codes, (std::vector<int>{6}));
  EXPECT_EQ(f.pageId, Frontend::kMainMenu);
  // Exit has left for the main menu, so the page is built again before Escape is tried.
  show(t);
  codes.clear();
  f.escapeKey();
  EXPECT_EQ(codes, (std::vector<int>{6})) << "Escape leaves";
  EXPECT_EQ(f.pageId, Frontend::kMainMenu);
}

TEST_F(RemakeJukebox, TheBarAndItsLiveTime) {
  JukeboxText t = record(1);
  t.progress = 500;
  t.time = "0:30 / 1:00";
  t.now = "Now playing: Row 0";
  show(t);
  Widget* bar = f.jukeboxBar;
  ASSERT_NE(bar, nullptr);
  EXPECT_EQ(boxOf(bar), (Box{34, 345, 466, 10}));
  EXPECT_EQ(bar->draw, &Frontend::drawRJBar);
  EXPECT_EQ(bar->row, 500);
  EXPECT_TRUE(bar->hidden);
  EXPECT_EQ(bar->help, kJukeboxSeekHelp);
  Widget* time = f.jukeboxTime;
  ASSERT_NE(time, nullptr);
  EXPECT_EQ(time->text, "0:30 / 1:00");
  // The right-aligned time ends where the now-playing line's box ends: 510 + 96 = 34 + 572 = 606.
  EXPECT_EQ(boxOf(time), (Box{510, 343, 96, 14}));
  EXPECT_EQ(time->id, 2) << "right-aligned";
  EXPECT_EQ(time->row, 0xE2DAD2);
  EXPECT_TRUE(time->hidden);
  Widget* now = withText("Now playing: Row 0");
  ASSERT_NE(now, nullptr);
  EXPECT_EQ(boxOf(now), (Box{34, 323, 572, 14}));
  EXPECT_EQ(now->draw, &Frontend::drawRText);
  EXPECT_FALSE(now->hidden);
  EXPECT_EQ(withText(kJukeboxNoLength), nullptr);
  Widget* box = drawnBy(&Frontend::drawRBox).at(0);
  EXPECT_EQ(boxOf(box), (Box{20, 316, 600, 48}));
  EXPECT_EQ(box->drawKey, 67);

  // A length not known yet: no bar drawn, nothing to click, a note when
  // there is a time.
  for (const auto& [time, note] : {std::pair{"0:05", true}, std::pair{"", false}}) {
    // A progress of -1 stands for an unknown length. The bar's widget is still made, but with no
    // draw function, no handler and a row of 0, so jukeboxBar is not null and the click on its
    // place sends nothing.
    t.progress = -1;
    t.time = time;
    show(t);
    ASSERT_NE(f.jukeboxBar, nullptr);
    EXPECT_EQ(f.jukeboxBar->draw, nullptr);
    EXPECT_EQ(f.jukeboxBar->row, 0);
    EXPECT_FALSE(f.jukeboxBar->onActivate);
    Widget* unknown = withText(kJukeboxNoLength);
    EXPECT_EQ(unknown != nullptr, note) << time;
    if (unknown) {
      EXPECT_EQ(boxOf(unknown), (Box{34, 344, 466, 11}));
    }
    codes.clear();
    clickAt(100, 350);
    EXPECT_TRUE(codes.empty());
  }
}

TEST_F(RemakeJukebox, InfoShowsLabelsAndDetailsAndMovesTheButtons) {
  JukeboxText t = record(3);
  t.detail = "Sound command 0xA01003";
  show(t);
  EXPECT_EQ(withText(t.detail), nullptr);
  // These are the places without the detail line. With Info on, the box grows by 12, from 48 to
  // 60, and the button row moves down as much, from 371 to 383.
  EXPECT_EQ(withText("<<")->y, 371);
  EXPECT_EQ(withText("Music 100%")->y, 404);
  click("Info");
  EXPECT_TRUE(codes.empty()) << "the switch is the page's own";
  EXPECT_TRUE(f.jukeboxInfo);
  Widget* detail = withText(t.detail);
  ASSERT_NE(detail, nullptr);
  EXPECT_EQ(boxOf(detail), (Box{34, 361, 572, 10}));
  EXPECT_EQ(detail->row, 0x8A827A);
  EXPECT_EQ(drawnBy(&Frontend::drawRJRow)[1]->value, "0xA01");
  EXPECT_EQ(boxOf(drawnBy(&Frontend::drawRBox)[0]), (Box{20, 316, 600, 60}));
  EXPECT_EQ(boxOf(withText("<<")), (Box{20, 383, 93, 22}));
  EXPECT_EQ(boxOf(withText("Info: On")), (Box{525, 383, 93, 22}));
  EXPECT_EQ(boxOf(withText("Exit")), (Box{449, 411, 110, 22}));
  EXPECT_EQ(f.hintY, 439);
  // The button's text changes with its state, so the second click has to look for the new text.
  click("Info: On");
  EXPECT_FALSE(f.jukeboxInfo);
  EXPECT_NE(withText("Info"), nullptr);
}

TEST_F(RemakeJukebox, LongTextsAreCutToTheirRoom) {
  JukeboxText t = record(0);
  std::string name;
  for (int i = 0; i < 80; ++i) name += "Long ";
  t.rows = {{name, "x"}};
  t.now = name;
  show(t);
  const std::vector<Widget*> rows = drawnBy(&Frontend::drawRJRow);
  ASSERT_EQ(rows.size(), 1u);
  // The room for a row is 508, its box of 520 less 12; the now-playing line may use its whole 572.
  for (const auto& [text, room] : {std::pair{rows[0]->text, 640 - 132}, {drawnBy(&Frontend::drawRText).at(0)->text, 640 - 68}}) {
    // Guards the lines below: a shorter text would make size() - 2 wrap around or leave nothing
    // for back() to read.
    ASSERT_GT(text.size(), 3u);
    const std::string kept = text.substr(0, text.size() - 2);
    EXPECT_EQ(text.substr(kept.size()), "..");
    EXPECT_EQ(name.compare(0, kept.size(), kept), 0) << text;
    EXPECT_NE(kept.back(), ' ') << "no space before the mark";
    EXPECT_LE(f.rTextWidth(text, 14), room);
    // Two more characters, not one, because a space may have been dropped before the mark. After a
    // kept "Long" the next character is that space, which may well have fitted; the letter after
    // it must not.
    EXPECT_GT(f.rTextWidth(name.substr(0, kept.size() + 2) + "..", 14), room) << "cut no further than needed";
  }
}

TEST_F(RemakeJukebox, RightToLeftTheRowsAndTabsAreMirrored) {
  // The language is set before the build, since the mirroring is decided when the widgets are
  // made.
  use("xr", "lang.rtl = 1\n");
  JukeboxText t = record(2);
  t.playing = 1;
  show(t);
  const std::vector<Widget*> rows = drawnBy(&Frontend::drawRJRow);
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_TRUE(rows[0]->rtlMirror);
  // The playing mark moves to the end of the text and turns round, where left to right has "> Row
  // 1".
  EXPECT_EQ(rows[1]->text, "Row 1 <");
  EXPECT_EQ(rows[0]->x, 60) << "the row's box stays where it is";
  const std::vector<Widget*> tabs = drawnBy(&Frontend::drawRTab);
  ASSERT_EQ(tabs.size(), 3u);
  // The tabs are still made in list order; only their places are reversed, so tabs[0] remains the
  // first list.
  EXPECT_GT(tabs[0]->x, tabs[2]->x) << "the first list at the right";
  EXPECT_TRUE(f.tabsReversed);
}

TEST_F(RemakeJukebox, TheRefreshUpdatesTheLiveWidgetsInPlaceOrBuildsAgain) {
  JukeboxText t = record(25);
  t.cursor = 3;
  t.progress = 250;
  t.time = "0:10 / 1:00";
  show(t);
  // Called only to clear the build that show made, so that the next call reports just what the
  // refresh did.
  rebuilt();
  const int before = asked;
  f.refreshJukebox();
  EXPECT_EQ(asked, before + 1);
  EXPECT_FALSE(rebuilt()) << "the same record";

  // From here the record is changed where the page asks for it, without a build, so refreshJukebox
  // has to notice the difference itself.
  shown.time = "0:11 / 1:00";
  f.refreshJukebox();
  EXPECT_FALSE(rebuilt()) << "a new time";
  EXPECT_EQ(f.jukeboxTime->text, "0:11 / 1:00");
  // The stored signature must follow an update in place as well, or the next refresh would compare
  // with an outdated record.
  EXPECT_EQ(f.jukeboxSigs.sig, jukeboxSigOf(shown));

  shown.progress = 300;
  // Rows 3 and 4 are both on the first page, so only the marks move. The first change in the table
  // below, to row 10, crosses to the next page and needs other row widgets.
  shown.cursor = 4;
  f.refreshJukebox();
  EXPECT_FALSE(rebuilt()) << "the bar and the chosen row within the page";
  EXPECT_EQ(f.jukeboxBar->row, 300);
  const std::vector<Widget*> rows = drawnBy(&Frontend::drawRJRow);
  EXPECT_EQ(rows[3]->row, 0);
  EXPECT_EQ(rows[4]->row, 1);

  struct Change {
    const char* what;
    void (*apply)(JukeboxText&);
  } changes[] = {
      {"the next page", [](JukeboxText& r) { r.cursor = 10; }},
      {"another playing row", [](JukeboxText& r) { r.playing = 11; }},
      {"a status line", [](JukeboxText& r) { r.now = "Stopped"; }},
      {"another list", [](JukeboxText& r) { r.category = 2; }},
      {"a volume", [](JukeboxText& r) { r.musicVolume = 90; }},
      {"the bar goes", [](JukeboxText& r) { r.progress = -1; }},
      {"the bar comes on its own, in the same quarter", [](JukeboxText& r) { r.progress = 0; }},
      {"and goes again", [](JukeboxText& r) { r.progress = -1; }},
      {"the bar comes with its length", [](JukeboxText& r) {
         r.progress = 0;
         r.time = "0:00 / 1:00";
       }},
      {"the time goes", [](JukeboxText& r) { r.time.clear(); }},
  };
  // The changes add up in the shared record, so their order matters: row 11 can be marked as
  // playing because the step before turned to its page. Going from -1 to 0 must be told by the
  // bar's presence, since its row is 0 in both cases.
  for (const Change& c : changes) {
    c.apply(shown);
    f.refreshJukebox();
    EXPECT_TRUE(rebuilt()) << c.what;
    EXPECT_EQ(f.jukeboxSigs.sig, jukeboxSigOf(shown)) << c.what;
  }

  // Info switched since the build: the fixed signature differs.
  f.jukeboxInfo = true;
  shown.time = "0:12";
  f.refreshJukebox();
  EXPECT_TRUE(rebuilt());
  f.jukeboxInfo = false;

  // A wider canvas is no longer the one the page was built for.
  f.remakeWidth = 900;
  shown.time = "0:13";
  EXPECT_FALSE(f.jukeboxInPlace(shown));
  f.refreshJukebox();
  EXPECT_TRUE(rebuilt());
  EXPECT_EQ(f.logicalWidth, 900);

  // The classic look has no live widgets: every change builds.
  f.setStyle(0);
  // Clears any build that the change of style made by itself, so the check below counts only the
  // refresh.
  rebuilt();
  shown.time = "0:14";
  EXPECT_FALSE(f.jukeboxInPlace(shown));
  f.refreshJukebox();
  EXPECT_TRUE(rebuilt());
  EXPECT_EQ(f.pageLook, 1);
}

TEST_F(RemakeJukebox, ACanvasChangeBuildsThePageForTheNewWidth) {
  show(record(3));
  f.setViewAspect(16.0f / 9.0f);
  // If the aspect left the width at 640, the checks below would hold without any new build.
  ASSERT_NE(f.remakeWidth, 640);
  EXPECT_EQ(f.logicalWidth, f.remakeWidth);
  EXPECT_EQ(boxOf(withText("Jukebox")), (Box{0, 0, f.remakeWidth, 40}));
}

TEST_F(RemakeJukebox, AnUpdateInPlaceRedrawsOnlyTheLiveWidgets) {
  JukeboxText t = record(3);
  t.progress = 100;
  t.time = "0:10 / 1:40";
  show(t);
  // Without the hand in the picture, the only differences between the two frames can come from the
  // page.
  f.handHidden = true;
  std::vector<std::uint8_t> first, second;
  f.frame(first);
  const std::uint64_t base = f.baseVersion;
  // The canvas has two pixels a unit, 640 x 480 units, with four bytes a pixel.
  ASSERT_EQ(first.size(), std::size_t(1280) * 960 * 4);

  shown.time = "1:30 / 1:40";
  shown.progress = 900;
  f.refreshJukebox();
  f.frame(second);
  EXPECT_EQ(f.baseVersion, base) << "the page's picture is kept";
  ASSERT_EQ(second.size(), first.size());
  // Canvas pixels that changed lie in the time text's and the bar's areas.
  const Box timeBox = boxOf(f.jukeboxTime), barBox = boxOf(f.jukeboxBar);
  const auto inside = [](const Box& b, int x, int y) {
    // Widget units are doubled to canvas pixels, with a margin of 4 units for edges that spill
    // over. The bar's area then covers x 60 to 1007 and the time's begins at 1012, so no pixel
    // belongs to both.
    return x >= 2 * (b[0] - 4) && x < 2 * (b[0] + b[2] + 4) && y >= 2 * (b[1] - 4) && y < 2 * (b[1] + b[3] + 4);
  };
  int changedInBar = 0, changedInTime = 0, changedElsewhere = 0;
  for (int y = 0; y < 960; ++y)
    for (int x = 0; x < 1280; ++x) {
      const std::size_t i = (std::size_t(y) * 1280 + std::size_t(x)) * 4;
      if (std::equal(first.begin() + std::ptrdiff_t(i), first.begin() + std::ptrdiff_t(i + 4),
                     second.begin() + std::ptrdiff_t(i)))
        continue;
      if (inside(barBox, x, y))
        ++changedInBar;
      else if (inside(timeBox, x, y))
        ++changedInTime;
      else
        ++changedElsewhere;
    }
  // The bar is 932 x 20 canvas pixels, so eight tenths of it is about 14900; the limit of 1000
  // leaves plenty of room for its shading.
  EXPECT_GT(changedInBar, 1000) << "the bar filled from a tenth to nine tenths";
  EXPECT_GT(changedInTime, 0);
  // Zero also covers the list rows: they are live too, but nothing about them changed.
  EXPECT_EQ(changedElsewhere, 0);
}

}  // namespace
}  // namespace vesk::game
