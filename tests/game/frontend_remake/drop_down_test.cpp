// The drop-down list of a choice row: its place and size, the first choice
// shown, the mark of the current choice, its widgets over the page, picking,
// the ways it closes, the screenshot tool's opening and its sheet's pixels.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/frontend/frontend.h"
#include "game/frontend_remake/settings_page.h"
#include "game/hud/sight_art.h"
#include "tests/game/frontend_remake/settings_fixture.h"

namespace vesk::game {
namespace {

class RemakeDropDown : public test::SettingsPageTest {
 protected:
  // Opens the list of row `r` as its Accept does.
  void open(int r) {
    Widget* w = nullptr;
    for (Widget* c : drawnBy(&Frontend::drawRRow))
      if (c->text == rows[std::size_t(r)].label) w = c;
    ASSERT_NE(w, nullptr);
    const auto act = w->onActivate;
    ASSERT_TRUE(act);
    act(*w);
  }
  std::vector<Widget*> items() const { return drawnBy(&Frontend::drawRDropItem); }
};

TEST_F(RemakeDropDown, PlaceAndSizeOfTheList) {
  struct Case {
    const char* what;
    int n;
    bool pics;
    int k, vis, lh, ly;
  };
  // rowsBase 11: the list may reach down to y 376.
  for (const Case c : {
           Case{"three fit under a top row", 3, false, 0, 3, 70, 112},
           Case{"three never shrink and open upwards", 3, false, 10, 3, 70, 346 - 70 - 2},
           Case{"ten of twelve without pictures", 12, false, 0, 10, 234, 112},
           Case{"seven of twelve with pictures", 12, true, 0, 7, 230, 112},
           Case{"a long list on a low row shrinks and opens upwards", 40, false, 6, 6, 154, 86},
           Case{"but never below three", 40, true, 5, 3, 118, 242},
       }) {
    SCOPED_TRACE(c.what);
    const DropPlace p = dropPlace(c.n, c.pics, c.k, 11);
    EXPECT_EQ(p.vis, c.vis);
    EXPECT_EQ(p.lh, c.lh);
    EXPECT_EQ(p.ly, c.ly);
    EXPECT_EQ(p.scrolling, c.vis < c.n);
    EXPECT_GE(p.ly, 77);
  }
}

TEST_F(RemakeDropDown, TheFirstChoiceShownCentresTheCurrentOne) {
  for (const auto& [current, top] : {std::pair{9, 2}, std::pair{1, 0}, std::pair{5, 0}}) {
    SCOPED_TRACE(current);
    int value = current;
    rows = {choiceRow("Big", 12, &value)};
    show(-1, "List " + std::to_string(current));
    open(0);
    EXPECT_EQ(f.ddTop, top);
    const std::vector<Widget*> shown = items();
    ASSERT_EQ(shown.size(), 10u);
    for (const Widget* w : shown) EXPECT_EQ(w->row & 1, w->id == current ? 1 : 0);
    EXPECT_EQ(static_cast<int>(f.scrollBars.size()), 1);
  }
}

TEST_F(RemakeDropDown, WithoutAnIndexTheLastChoiceOfTheValuesTextIsMarked) {
  int value = 0;
  Extra e = choiceRow("Twins", 3, &value);
  e.items = {"Same", "Other", "Same"};
  e.value = [] { return std::string("Same"); };
  e.index = nullptr;
  e.itemDisabled = [](int i) { return i == 1; };
  rows = {e};
  show();
  open(0);
  const std::vector<Widget*> shown = items();
  ASSERT_EQ(shown.size(), 3u);
  std::vector<int> params;
  for (const Widget* w : shown) params.push_back(w->row);
  EXPECT_EQ(params, std::vector<int>({0, 2, 1}));
  EXPECT_EQ(f.ddRect[2], 150) << "at least 150 units wide";
  EXPECT_EQ(f.ddRect[0] + f.ddRect[2], 60 + 520 - 22) << "the list ends where the rows end";
}

TEST_F(RemakeDropDown, WhileOpenTheListIsOverThePageAndTheRowsTakeNoInput) {
  int a = 2, b = 0;
  rows = {choiceRow("First", 5, &a), choiceRow("Second", 4, &b)};
  show();
  open(0);
  EXPECT_EQ(f.ddRow, 0);
  EXPECT_FALSE(f.ddOpened) << "the build that placed it has run";
  for (const Widget* w : drawnBy(&Frontend::drawRRow)) {
    EXPECT_FALSE(w->focusable);
    EXPECT_FALSE(w->onActivate);
  }
  // The sheet then its items close the child list.
  std::vector<Widget*> tail;
  for (Widget* w = f.root->firstChild; w; w = w->next) tail.push_back(w);
  ASSERT_GE(tail.size(), 6u);
  EXPECT_TRUE(tail[tail.size() - 6]->draw == &Frontend::drawRDrop);
  for (int i = 0; i < 5; ++i) {
    EXPECT_TRUE(tail[tail.size() - 5 + std::size_t(i)]->draw == &Frontend::drawRDropItem);
    EXPECT_EQ(tail[tail.size() - 5 + std::size_t(i)]->id, i);
  }
  // The focus is on the current choice.
  const Widget* current = items()[2];
  EXPECT_EQ(f.pointerX, current->x + current->w / 2);
  EXPECT_EQ(f.pointerY, current->y + current->h / 2);
  EXPECT_EQ(f.ddRect[1], 112);
}

TEST_F(RemakeDropDown, PickingAppliesTheChoiceClosesAndGivesTheFocusBack) {
  int a = 0, b = 0;
  rows = {choiceRow("First", 5, &a), choiceRow("Second", 4, &b)};
  show();
  open(1);
  Widget* pick = items()[3];
  const auto act = pick->onActivate;
  act(*pick);
  EXPECT_EQ(b, 3);
  EXPECT_EQ(f.ddRow, -1);
  EXPECT_TRUE(items().empty());
  const Widget* second = row("Second");
  EXPECT_EQ(second->value, "Choice 3");
  EXPECT_EQ(f.pointerY, second->y + second->h / 2);

  // A pick whose setting opens another page only forgets the list.
  rows[0].setIndex = [this](int) { f.remakeBegin(Frontend::kQuit, "quit"); };
  show();
  open(0);
  Widget* other = items()[1];
  const auto leave = other->onActivate;
  const std::uint32_t builds = f.pageBuild;
  leave(*other);
  EXPECT_EQ(f.pageName, "quit");
  EXPECT_EQ(f.pageBuild, builds + 1) << "the old page is not built again";
  EXPECT_EQ(f.ddRow, -1);
}

TEST_F(RemakeDropDown, ClosingPaths) {
  int a = 0;
  rows = {choiceRow("First", 5, &a)};
  show();

  // Nothing open: nothing changes, nothing is built.
  std::uint32_t builds = f.pageBuild;
  f.ddClose();
  EXPECT_EQ(f.pageBuild, builds);

  // Back closes the list only, with the focus sound.
  int cues = 0;
  f.menuSound = [&cues](int code) { cues += code == 28; };
  open(0);
  FrontendInput back;
  back.back = true;
  f.update(back, 100);
  EXPECT_EQ(f.ddRow, -1);
  EXPECT_EQ(f.pageName, "set|Video");
  EXPECT_EQ(cues, 1);
  EXPECT_EQ(backs, 0) << "the page's own Back did not run";

  // Escape on the page runs the page's Back; with the list open it closes
  // the list.
  open(0);
  f.escapeKey();
  EXPECT_EQ(f.ddRow, -1);
  EXPECT_EQ(backs, 0);
  f.escapeKey();
  EXPECT_EQ(backs, 1);

  // A row that scrolls out of sight or another page closes it.
  open(0);
  show(-1, "Another");
  EXPECT_EQ(f.ddRow, -1);

  // With the mouse in use closing does not move the focus point.
  show();
  open(0);
  f.pointerMode = true;
  f.pointerX = 7;
  f.pointerY = 9;
  builds = f.pageBuild;
  f.ddClose();
  EXPECT_EQ(f.pageBuild, builds + 1);
  EXPECT_EQ(f.pointerX, 7);
  EXPECT_EQ(f.pointerY, 9);
}

TEST_F(RemakeDropDown, ScrollingTheList) {
  int value = 0;
  rows = {choiceRow("Big", 14, &value)};
  show();
  open(0);
  EXPECT_EQ(f.ddTop, 0);
  EXPECT_EQ(drawnBy(&Frontend::drawRArrow).size(), 1u) << "only the lower arrow";
  EXPECT_TRUE(f.remakeRowHook(3));
  EXPECT_EQ(f.ddTop, 3);
  EXPECT_EQ(f.ddRow, 0) << "a rebuild keeps it open";
  EXPECT_EQ(items().front()->id, 3);
  EXPECT_TRUE(f.remakeRowHook(50));
  EXPECT_EQ(f.ddTop, 4);
  EXPECT_FALSE(f.remakeRowHook(1));
  EXPECT_EQ(drawnBy(&Frontend::drawRArrow).size(), 1u) << "only the upper arrow";
}

TEST_F(RemakeDropDown, TheScreenshotToolOpensARowsList) {
  std::vector<int> values(12, 0);
  rows.clear();
  for (int i = 0; i < 12; ++i) rows.push_back(choiceRow("Row " + std::to_string(i), 3, &values[std::size_t(i)]));
  show();
  f.pageLook = 2;
  f.openList(11);
  EXPECT_EQ(f.settingsTop, 1);
  EXPECT_EQ(f.ddRow, 11);
  EXPECT_EQ(items().size(), 3u);
  f.openList(40);
  EXPECT_EQ(f.ddRow, 11) << "a row that is not there is ignored";
}

TEST_F(RemakeDropDown, TheSheetAndAChoicesPixels) {
  int value = 1;
  rows = {choiceRow("First", 3, &value)};
  show();
  open(0);
  canvas();
  Widget* sheet = drawnBy(&Frontend::drawRDrop).front();
  f.drawRDrop(*sheet);
  const int cx = (sheet->x + sheet->w / 2) * 2, cy = (sheet->y + sheet->h / 2) * 2;
  EXPECT_EQ(alpha(cx, cy), 255);
  // The shadow falls beyond the right edge.
  EXPECT_GT(alpha((sheet->x + sheet->w + 2) * 2, cy), 0);
  EXPECT_EQ(alpha((sheet->x + sheet->w + 7) * 2, cy), 0);

  std::fill(pixels.begin(), pixels.end(), 0);
  Widget* item = items()[1];  // the current choice
  f.drawRDropItem(*item);
  const int mx = (item->x + 13) * 2, my = (item->y + item->h / 2) * 2;
  EXPECT_EQ(alpha(mx, my), 255) << "the current choice's diamond";
  EXPECT_EQ(rgb(mx, my), f.tint(0xD0180E));
  EXPECT_EQ(alpha(mx + 8, my + 8), 0) << "outside the diamond";
}

TEST_F(RemakeDropDown, AClickOutsideTheListClosesItAndIsUsedUp) {
  int a = 0;
  rows = {choiceRow("First", 5, &a)};
  show();
  int cues = 0;
  f.menuSound = [&cues](int code) { cues += code == 28; };
  open(0);
  const int* r = f.ddRect;
  struct Case {
    const char* what;
    int x, y;
    bool closes;
  };
  for (const Case c : {Case{"inside", r[0] + 2, r[1] + 2, false}, Case{"on its last column", r[0] + r[2] - 1, r[1] + 1, false},
                       Case{"left of it", r[0] - 1, r[1] + 2, true}, Case{"under it", r[0] + 2, r[1] + r[3], true}}) {
    SCOPED_TRACE(c.what);
    if (f.ddRow < 0) open(0);
    cues = 0;
    FrontendInput in;
    in.click = in.select = true;
    in.pointerMoved = true;
    in.pointerX = c.x;
    in.pointerY = c.y;
    f.remakeNav(in, 100);
    EXPECT_EQ(f.ddRow < 0, c.closes);
    EXPECT_EQ(in.click, !c.closes) << "a closing click is used up";
    EXPECT_EQ(in.select, !c.closes);
    EXPECT_EQ(cues, c.closes ? 1 : 0);
  }
  // Without a pointer move the hand's point counts.
  open(0);
  f.pointerX = r[0] - 5;
  f.pointerY = r[1];
  FrontendInput in;
  in.click = in.select = true;
  f.remakeNav(in, 200);
  EXPECT_EQ(f.ddRow, -1);
}

TEST_F(RemakeDropDown, ChoicesWithPicturesShowThemBeforeTheirNames) {
  int value = 0;
  rows = {choiceRow("Sight", 3, &value)};
  std::vector<int> made;
  // A 6 x 6 picture in the choice's own colour, hotspot at its centre;
  // choice 2 has none.
  rows[0].itemArt = [&made](int choice, int seat, int height, SightArt& art) {
    made.push_back(choice * 100 + seat * 10000 + height);
    if (choice == 2) return false;
    art.width = art.height = art.drawWidth = art.drawHeight = 6;
    art.hotX = art.hotY = 3;
    art.pixels.assign(6 * 6 * 4, 255);
    for (std::size_t i = 0; i < art.pixels.size(); i += 4) art.pixels[i + 1] = std::uint8_t(choice * 100);
    return true;
  };
  f.rangeSeat = 1;
  show();
  open(0);
  canvas();
  const std::vector<Widget*> list = items();
  ASSERT_EQ(list.size(), 3u);
  for (Widget* item : list) {
    SCOPED_TRACE(item->id);
    std::fill(pixels.begin(), pixels.end(), 0);
    f.drawRDropItem(*item);
    // Hotspot at (x + 38, y + h / 2) units: canvas (2x + 76, 2y + h).
    const int hx = item->x * 2 + 76, hy = item->y * 2 + item->h;
    if (item->id == 2) {
      EXPECT_EQ(inkedIn(hx - 3, hy - 3, hx + 3, hy + 3), 0);
    } else {
      EXPECT_EQ(rgb(hx - 3, hy - 3), 0xFF00FFu | unsigned(item->id * 100) << 8);
      EXPECT_EQ(rgb(hx + 2, hy + 2), 0xFF00FFu | unsigned(item->id * 100) << 8);
      EXPECT_EQ(alpha(hx + 3, hy), 0);
      EXPECT_EQ(alpha(hx - 4, hy), 0);
    }
    // The name starts after the picture's room, at x + 56.
    EXPECT_EQ(inkedIn(item->x * 2 + 82, item->y * 2, item->x * 2 + 106, (item->y + item->h) * 2), 0);
    EXPECT_GT(inkedIn(item->x * 2 + 106, item->y * 2, item->x * 2 + 160, (item->y + item->h) * 2), 0);
  }
  // One picture a choice, for the chosen seat at the canvas height.
  EXPECT_EQ(made, (std::vector<int>{10960, 11060, 11160}));
  for (Widget* item : list) f.drawRDropItem(*item);
  EXPECT_EQ(made.size(), 3u) << "kept";
}

}  // namespace
}  // namespace vesk::game
