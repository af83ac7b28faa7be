// The remake Gallery page over records of the test's own: its metrics at
// the narrowest and the widest page, the entry list's window and the state
// that outlives builds, the settings panels' rows and tabs, the option
// rows' arrow clicks, the legend's rows and pad prompts, the Full view, the
// sliding layers' keys, and the category column's clicks.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "game/frontend/frontend.h"
#include "game/frontend_remake/gpu_layers.h"
#include "tests/game/frontend/gallery_fixture.h"

namespace vesk::game {
namespace {

// Each test stores a record in `gallery`, builds the page from it, then finds the widgets by their
// text or draw method and reads `codes`, the commands that clicks and keys send. The tests look
// widgets up again after a new build instead of keeping the old pointers.
class RemakeGallery : public test::GalleryPageTest {
 protected:
  RemakeGallery() {
    f.style = 1;
    f.remakeWidth = 640;
  }
  // The fatal check here leaves only this helper; the calling test goes on, as gtest does for an
  // ASSERT inside a void function. Page settings such as `remakeWidth` or `promptMode` must be set
  // before the call, since the build reads them.
  void show(const GalleryText& t) {
    gallery = t;
    f.screenGallery();
    ASSERT_EQ(f.pageLook, 2);
  }
  std::vector<int> view() {
    const int* r = f.galleryRect();
    return {r[0], r[1], r[2], r[3]};
  }
  // Returns a reference into the live layer state, so a key to be compared across two builds has
  // to be copied first. Slot 0 is the file's layer and slot 1 the list's.
  const Frontend::GpuLayers::AnimPanel& layer(int slot) { return f.layerState().animPanels[std::size_t(slot)]; }
  std::vector<Widget*> listRows() const { return drawnBy(&Frontend::drawReRow); }
  std::vector<Widget*> prompts() const { return drawnBy(&Frontend::drawRePrompt); }
};

TEST_F(RemakeGallery, MetricsAtTheNarrowestAndTheWidestPage) {
  GalleryText t = record(3, 0, 0);
  show(t);
  EXPECT_EQ(f.pageId, Frontend::kGallery);
  EXPECT_TRUE(f.galleryView);
  // The list column ends at 20 + 128 = 148 and the view starts 12 past it. The view ends at 160 +
  // 250 = 410, which leaves 14 before the file at 424.
  EXPECT_EQ(view(), (std::vector<int>{160, 26, 250, 400}));
  // The hint is centred on the view: 160 + 250 / 2 = 285.
  EXPECT_EQ(f.hintX, 285);
  EXPECT_EQ(f.hintWidth, 200);
  EXPECT_EQ(withText("Gallery")->x, 20);
  EXPECT_EQ(withText("Gallery")->w, 128);
  EXPECT_EQ(withText("Motion")->x, 424) << "the file's rows at F";

  // Without the file the view takes over its room and ends at 160 + 460 = 620, 20 short of the
  // page's right edge.
  t.infoShown = false;
  show(t);
  EXPECT_EQ(view(), (std::vector<int>{160, 26, 460, 400}));
  Widget* file = withText("Show the file");
  ASSERT_NE(file, nullptr);
  EXPECT_EQ(file->value, "I|-");
  EXPECT_EQ(file->x + file->w, 620);
  codes.clear();
  click(file);
  EXPECT_EQ(codes, (std::vector<int>{12}));

  // The gaps stay the same on a wide page: the view ends at 218 + 658 = 876, and the file starts
  // 14 further at 890.
  f.remakeWidth = 1200;
  t.infoShown = true;
  show(t);
  EXPECT_EQ(view(), (std::vector<int>{218, 26, 658, 400}));
  EXPECT_EQ(withText("Motion")->x, 890);
}

TEST_F(RemakeGallery, TheListFollowsTheEntryUntilScrolled) {
  GalleryText t = record(20, 15, 0);
  show(t);
  std::vector<Widget*> rows = listRows();
  ASSERT_EQ(rows.size(), 9u);
  EXPECT_EQ(rows.front()->text, "Entry 11") << "limited to 20 - 9";
  EXPECT_EQ(rows.front()->y, 250);
  EXPECT_EQ(rows[1]->y, 267);
  // Row 4 is the middle of the nine. The shown entry's row has no action, so it cannot ask for the
  // entry that is already open.
  Widget* current = rows[4];
  EXPECT_EQ(current->text, "Entry 15");
  EXPECT_EQ(current->help, "Shown now");
  EXPECT_FALSE(current->onActivate);
  codes.clear();
  click(rows[0]);
  EXPECT_EQ(codes, (std::vector<int>{1000 + 111}));
  EXPECT_EQ(f.scrollBars.at(0).x, 20 + 128 - 6);

  // Entry 2 is too near the start to stand in the middle row, so the window stops at the first
  // entry.
  t = record(20, 2, 0);
  show(t);
  EXPECT_EQ(listRows().front()->text, "Entry 0");

  // A first row kept by scrolling survives builds while the entry stays.
  const std::function<void(int)> scroll = f.scrollBars.at(0).onScroll;
  // This call shows its result without a `screenGallery()` in between, unlike the wheel below. The
  // handler was copied out of the bar first, so it stays alive even if the call replaces the bar
  // that holds it.
  scroll(5);
  EXPECT_EQ(listRows().front()->text, "Entry 5");
  show(t);
  EXPECT_EQ(listRows().front()->text, "Entry 5");
  // The kept first row belongs to the entry it was scrolled for: going from entry 2 to entry 3
  // drops the 5, and the window is worked out anew.
  t = record(20, 3, 0);
  show(t);
  EXPECT_EQ(listRows().front()->text, "Entry 0") << "another entry: the list follows it again";

  // The wheel over the list: two rows a notch, shown once the page is
  // built again.
  EXPECT_TRUE(f.galleryListWheel(-1, 40, 300));
  f.screenGallery();
  EXPECT_EQ(listRows().front()->text, "Entry 2");
  EXPECT_FALSE(f.galleryListWheel(-1, 400, 300)) << "not over the list";
}

TEST_F(RemakeGallery, ThePanelsRowsTabsAndTheirCodes) {
  GalleryText t = record(3, 0, 0);
  t.motion = "Walk  (24)";
  t.light = "Game";
  t.background = "Dark";
  show(t);
  std::vector<Widget*> rows = drawnBy(&Frontend::drawReOpt);
  ASSERT_EQ(rows.size(), 5u);
  const int ys[] = {321, 336, 351, 366, 381};
  for (int i = 0; i < 5; ++i) EXPECT_EQ(rows[std::size_t(i)]->y, ys[i]);
  // The row shows only the motion's name; the two spaces and the bracketed number after it are
  // left out.
  EXPECT_EQ(rows[0]->value, "Walk");
  EXPECT_EQ(rows[0]->row, 4);
  EXPECT_EQ(rows[1]->row, 1) << "one model source: disabled";
  EXPECT_FALSE(rows[1]->onActivate);
  EXPECT_EQ(withText("Viewer")->y, 303);
  EXPECT_EQ(layer(0).rect[3], 281);
  EXPECT_EQ(layer(0).wantedId, "ee0");

  // A click just right of the left arrow's centre steps back, elsewhere on.
  Widget* light = rows[2];
  const float a = f.reOptLeftArrow(*light);
  // The position is copied before the first click, so the second click needs nothing from `light`
  // if the page has been built again by then.
  const int y = light->y + 7, x = light->x;
  codes.clear();
  clickAt(static_cast<int>(a) + 1, y);
  clickAt(x + 10, y);
  EXPECT_EQ(codes, (std::vector<int>{31, 14}));
  codes.clear();
  // The actions are given a blank widget and still send the light row's codes, so those codes do
  // not depend on the widget passed in.
  const std::function<void(Widget&)> left = drawnBy(&Frontend::drawReOpt)[2]->remakeActionA;
  Widget spare;
  left(spare);
  const std::function<void(Widget&)> right = drawnBy(&Frontend::drawReOpt)[2]->remakeActionB;
  right(spare);
  EXPECT_EQ(codes, (std::vector<int>{31, 14})) << "Left and Right";

  // The tab's click area reaches 6 units left of its label.
  Widget* blood = withText("Blood");
  ASSERT_NE(blood, nullptr);
  codes.clear();
  clickAt(blood->x - 3, blood->y + 2);
  EXPECT_EQ(codes, (std::vector<int>{37}));

  t.panel = 1;
  t.bloodColor = 9;
  // The colour's bytes appear as decimal rows: 0x10 gives 16 in row 1 and 0x30 gives 48 in row 3.
  t.bloodRgb = 0x102030;
  show(t);
  rows = drawnBy(&Frontend::drawReOpt);
  ASSERT_EQ(rows.size(), 9u);
  EXPECT_EQ(rows[0]->value, "Custom") << "the colour held to 0..5";
  EXPECT_EQ(rows[1]->value, "16");
  EXPECT_EQ(rows[3]->value, "48");
  EXPECT_EQ(rows[5]->row, 1) << "rainbow rows are off without rainbow";

  t.panel = 2;
  // The three lists run in parallel by part. Head has 3 damage steps and can be changed, Arm has 0
  // and is disabled, and the All Parts row follows them, which makes three rows.
  t.parts = {"Head", "Arm"};
  t.damage = {"Whole", "-"};
  t.damageSteps = {3, 0};
  t.damageNote = "A still model";
  show(t);
  rows = drawnBy(&Frontend::drawReOpt);
  ASSERT_EQ(rows.size(), 3u);
  EXPECT_EQ(rows[0]->row, 4);
  EXPECT_EQ(rows[1]->row, 1);
  EXPECT_EQ(rows[2]->text, "All Parts");
  EXPECT_EQ(rows[2]->row, 4) << "one part has damage models";
  EXPECT_EQ(withText("A still model")->y, 398);
}

TEST_F(RemakeGallery, LegendRowsAndPadPrompts) {
  GalleryText t = record(3, 0, 0);
  show(t);
  std::vector<Widget*> shown = prompts();
  ASSERT_EQ(shown.size(), 12u);
  // Too long for 600 units: two rows, each right-aligned at 620.
  int upper = 0, right428 = 0, right450 = 0;
  for (Widget* w : shown) {
    EXPECT_TRUE(w->y == 428 || w->y == 450);
    upper += w->y == 428;
    if (w->y == 428) right428 = std::max(right428, w->x + w->w);
    if (w->y == 450) right450 = std::max(right450, w->x + w->w);
  }
  EXPECT_GT(upper, 0);
  EXPECT_EQ(right428, 620);
  EXPECT_EQ(right450, 620);
  // Finds a prompt by its value, the keyboard keys and the pad buttons with a bar between. It
  // gives null when none matches, hence the ASSERT before a result is used. It searches `shown`,
  // so it holds only for the build that list came from.
  const auto byKeys = [&](const std::string& keys) -> Widget* {
    for (Widget* w : shown)
      if (w->value == keys) return w;
    return nullptr;
  };
  ASSERT_NE(byKeys("Q/E|LB/RB"), nullptr);
  EXPECT_EQ(byKeys("Q/E|LB/RB")->y, 428) << "the first prompts go on the upper row";
  ASSERT_NE(byKeys("Esc|B"), nullptr);
  EXPECT_EQ(byKeys("Esc|B")->y, 450);
  EXPECT_EQ(byKeys("Esc|B")->kind, 1) << "Back is the page's back widget";
  EXPECT_EQ(byKeys("Esc|B")->x + byKeys("Esc|B")->w, 620);
  codes.clear();
  // Escape has the effect of the Back prompt: it sends code 6 and leaves for the main menu.
  f.escapeKey();
  EXPECT_EQ(codes, (std::vector<int>{6}));
  EXPECT_EQ(f.pageId, Frontend::kMainMenu);

  // With pad prompts, those whose pad half is "-" have no button to show and are left out: 12 less
  // L and H gives 10.
  f.promptMode = 1;
  show(t);
  for (Widget* w : prompts()) {
    EXPECT_NE(w->value, "L|-");
    EXPECT_NE(w->value, "H|-");
  }
  EXPECT_EQ(prompts().size(), 10u);
}

TEST_F(RemakeGallery, ThePanelsEdgesAroundTheViewFollowTheColumnTheFileAndTheLegend) {
  GalleryText t = record(3, 0, 0);
  // The three edges are the list column's right side, the file's left side and the legend's top; 0
  // stands for an edge that is not there.
  const auto edges = [this] { return std::vector<int>(f.galleryEdges, f.galleryEdges + 3); };
  const auto legendTop = [this] {  // the prompts along the bottom (not "Show the file")
    // The search starts from the page's height, so 480 comes back when no prompt lies along the
    // bottom.
    int top = 480;
    for (Widget* w : prompts())
      if (w->y > 400) top = std::min(top, w->y);
    return top;
  };
  show(t);
  EXPECT_EQ(edges(), (std::vector<int>{148, 424, 428})) << "m + c, F and the legend's upper row";
  t.infoShown = false;
  show(t);
  EXPECT_EQ(edges(), (std::vector<int>{148, 0, 428})) << "no file: no edge";
  f.remakeWidth = 1400;
  show(t);
  EXPECT_EQ(edges(), (std::vector<int>{206, 0, legendTop()}));
  EXPECT_EQ(legendTop(), 450) << "one row on a wide page";
  t.uiHidden = true;
  show(t);
  EXPECT_EQ(edges(), (std::vector<int>{0, 0, 0})) << "the controls hidden";
}

TEST_F(RemakeGallery, FullViewLeavesOnlyTheWayBack) {
  GalleryText t = record(3, 1, 0);
  show(t);
  // The layer must have content before the switch, or finding it empty afterwards would prove
  // nothing.
  EXPECT_FALSE(layer(0).contentKey.empty());
  t.uiHidden = true;
  t.problem = "No skeleton for this one";
  show(t);
  EXPECT_EQ(view(), (std::vector<int>{0, 0, 640, 480}));
  std::vector<std::string> labels;
  for (Widget* w : prompts()) labels.push_back(w->text);
  EXPECT_EQ(std::count(labels.begin(), labels.end(), "Show UI"), 1);
  EXPECT_EQ(std::count(labels.begin(), labels.end(), "Hide UI"), 0);
  EXPECT_EQ(std::count(labels.begin(), labels.end(), "Back"), 0);
  for (const int slot : {0, 1}) {
    EXPECT_TRUE(layer(slot).wantedId.empty());
    EXPECT_TRUE(layer(slot).contentKey.empty());
  }
  // The counter starts from one: index 1 of 3 entries reads 2 / 3.
  EXPECT_NE(withText("Creatures   2 / 3"), nullptr);
  EXPECT_EQ(withText("No skeleton for this one")->y, 234);
  EXPECT_TRUE(drawnBy(&Frontend::drawReCat).empty()) << "no column";
}

TEST_F(RemakeGallery, LayersChangeTheirKeysWithTheEntry) {
  GalleryText t = record(4, 0, 0);
  show(t);
  const std::string file = layer(0).contentKey, list = layer(1).contentKey;
  EXPECT_EQ(layer(1).wantedId, "c2");
  EXPECT_EQ(layer(1).slideDir, -1);
  EXPECT_EQ(layer(0).slideDir, 1);
  show(t);
  EXPECT_EQ(layer(0).contentKey, file) << "the same record paints nothing again";
  EXPECT_EQ(layer(1).contentKey, list);
  t = record(4, 1, 0);
  show(t);
  // The file's wanted id carries the entry, so it changes here. The list's id carries only the
  // category: its new key repaints the lit row while the panel stays in place.
  EXPECT_EQ(layer(0).wantedId, "ee1");
  EXPECT_NE(layer(1).contentKey, list);
  EXPECT_EQ(layer(1).wantedId, "c2") << "the same category: the list does not slide";
  // The accent colour is written into the key as a decimal number, so a new colour repaints the
  // panel though the record is the same.
  f.accentColour = 0x1E8A12;
  show(t);
  EXPECT_NE(layer(0).contentKey.find(std::to_string(0x1E8A12)), std::string::npos);
}

// A language change builds the page again and draws its sliding panels
// afresh in the new language, though their content is the same record.
TEST_F(RemakeGallery, ALanguageChangeDrawsTheSlidingPanelsAgain) {
  show(record(4, 0, 0));
  f.layered = true;
  f.remakeRender();
  // The version rises when panels are drawn. An equal number after a second render means they were
  // reused, and a higher one after the language change means they were drawn again.
  const std::uint64_t drawn = f.layerState().animVersion;
  EXPECT_GT(drawn, 0u);
  f.remakeRender();
  EXPECT_EQ(f.layerState().animVersion, drawn) << "the same panels are kept";
  use("de", "Entry 0 = Eintrag 0\n");
  f.langChanged();
  EXPECT_EQ(f.pageId, Frontend::kGallery);
  EXPECT_FALSE(layer(0).contentKey.empty()) << "the page built again";
  f.remakeRender();
  EXPECT_GT(f.layerState().animVersion, drawn);
  EXPECT_FALSE(layer(0).sliding) << "the same entry does not slide";
}

TEST_F(RemakeGallery, TheColumnOpensCategoriesAndTheScenes) {
  show(record(3, 0, 0));
  std::vector<Widget*> cats = drawnBy(&Frontend::drawReCat);
  ASSERT_EQ(cats.size(), 7u);
  // `row` has its own meaning for each draw method: here 1 marks the current category and 2 a
  // dimmed one, while on the option rows 1 means disabled.
  EXPECT_EQ(cats[2]->row, 1) << "the entry's category";
  EXPECT_EQ(cats[6]->text, "Cut-scenes");
  EXPECT_EQ(cats[6]->y, 60 + 22 * 6);
  codes.clear();
  click(cats[4]);
  // A category's code is 100 plus its place in the column, so the fifth one sends 104 and the
  // Gallery stays open.
  EXPECT_EQ(codes, (std::vector<int>{104}));
  EXPECT_EQ(f.pageId, Frontend::kGallery);
  codes.clear();
  click(drawnBy(&Frontend::drawReCat)[6]);
  EXPECT_EQ(codes, (std::vector<int>{17}));
  EXPECT_EQ(f.pageId, Frontend::kScenes);

  // The entry stays in the column without its command, so the count and the positions of the
  // others do not change.
  f.scenesCommand = nullptr;
  show(record(3, 0, 0));
  Widget* off = drawnBy(&Frontend::drawReCat)[6];
  EXPECT_EQ(off->row, 2) << "dimmed without the scene viewer";
  EXPECT_FALSE(off->onActivate);
}

TEST_F(RemakeGallery, TheWheelScrollsTwoRowsANotchOverTheListAndItsEdges) {
  // Twelve entries, the eleventh shown: the list starts at 12 - 9.
  show(record(12, 10, 0));
  EXPECT_EQ(listRows().front()->text, "Entry 3");
  // The list's rectangle: the column (20, 128 wide on a 640 page) widened
  // by 4 to the left and 4 to the right, from the rule under the group line
  // down past the ninth row.
  const int* r = f.galleryListRect;
  EXPECT_EQ(std::vector<int>(r, r + 4), (std::vector<int>{16, 244, 136, 169}));
  const int x = r[0] + 10, y = r[1] + 10;
  // True means the wheel was over a list that can scroll, not that the list moved: it is returned
  // here even though the window is already at its end.
  EXPECT_TRUE(f.galleryListWheel(-1, x, y));
  f.screenGallery();
  EXPECT_EQ(listRows().front()->text, "Entry 3") << "already at the end";
  EXPECT_TRUE(f.galleryListWheel(1, x, y));
  f.screenGallery();
  EXPECT_EQ(listRows().front()->text, "Entry 1");

  // The wheel's area: the list's rectangle and a margin of 4 to the left,
  // 6 to the right, 14 above and 4 below.
  const struct {
    int x, y;
    bool scrolls;
  } cases[] = {
      {r[0] - 4, y, true},         {r[0] - 5, y, false},        {r[0] + r[2] + 5, y, true},
      {r[0] + r[2] + 6, y, false}, {x, r[1] - 13, true},        {x, r[1] - 15, false},
      {x, r[1] + r[3] + 3, true},  {x, r[1] + r[3] + 4, false},
  };
  // The right and bottom limits are exclusive: the rectangle ends at 16 + 136 = 152, so x 157 is
  // taken and 158 is not; its bottom is 244 + 169 = 413, so y 416 is taken and 417 is not.
  for (const auto& c : cases) EXPECT_EQ(f.galleryListWheel(1, c.x, c.y), c.scrolls) << c.x << "," << c.y;

  // Nine rows or fewer do not scroll.
  show(record(9, 4, 0));
  // The same point was accepted with twelve entries, so the refusal comes from the count and not
  // from the position.
  EXPECT_FALSE(f.galleryListWheel(1, x, y));
}

}  // namespace
}  // namespace vesk::game
