// The remake Scenes page over records of the test's own: its metrics, the
// chapter headings and the list's window, the settings rows, buttons and
// key lines for four roles and none, the message, the actor list's place,
// scrolling and picks, and the legend with pad prompts.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "game/frontend/frontend.h"
#include "game/frontend/frontend_input.h"
#include "game/frontend_remake/gpu_layers.h"
#include "tests/game/frontend/gallery_fixture.h"

namespace vesk::game {
namespace {

// Builds the Scenes page in a real front end from a hand-made `ScenesText`, then checks the widget
// tree, the painted layers and the codes that reach `sceneCodes`. Each test fills a record, passes
// it to `show`, finds widgets by their draw member or text, and clicks them or feeds input through
// `f.update`. The record is copied on `show`, so a later edit to a test's own copy counts only
// after another `show`. Widgets are looked up afresh after a step that may rebuild the page,
// because older pointers need not outlive it.
class RemakeScenes : public test::GalleryPageTest {
 protected:
  // The coordinates expected below hold for a page 640 units wide; another width would move the
  // columns.
  RemakeScenes() {
    f.style = 1;
    f.remakeWidth = 640;
    gallery.layout = 0;
  }
  void show(const ScenesText& t) {
    scenes = t;
    f.screenScenes();
    // A failed ASSERT here leaves only `show`; the calling test carries on with whatever page was
    // built.
    ASSERT_EQ(f.pageLook, 2);
    ASSERT_EQ(f.pageId, Frontend::kScenes);
  }
  // Role 0 plays actor `current`, roles 1 to 3 the actors of their own number. With `actors` 0 the
  // names in `cast` remain but there is no list to open, so the role rows step instead.
  static ScenesText withRoles(int actors, int current) {
    ScenesText t;
    t.rows = {"1 First", "1 Second"};
    t.roles = {"Agent 1", "Agent 2", "Agent 3", "Agent 4"};
    t.cast = {"Actor 0", "Actor 1", "Actor 2", "Actor 3"};
    for (int i = 0; i < actors; ++i) t.actors.push_back("Actor " + std::to_string(i));
    t.castIndex = {current, 1, 2, 3};
    return t;
  }
  // Scenes only: chapter headings are not drawn by this member, so indexes here skip them.
  std::vector<Widget*> sceneRows() const { return drawnBy(&Frontend::drawReRow); }
  // The actor list's rows, top first.
  std::vector<Widget*> actorRows() const {
    std::vector<Widget*> out = drawnBy(&Frontend::drawRDropItem);
    // Sorting by y makes an index mean a place on screen, whatever order the widgets were created
    // in.
    std::sort(out.begin(), out.end(), [](const Widget* a, const Widget* b) { return a->y < b->y; });
    return out;
  }
  std::vector<int> rect(const Widget* w) const { return {w->x, w->y, w->w, w->h}; }
};

TEST_F(RemakeScenes, ChaptersHeadTheirScenes) {
  ScenesText t;
  t.rows = {"1 Arrival", "1 The Lab", "2 Descent"};
  t.scene = 1;
  show(t);
  EXPECT_EQ(f.hintX, 292);
  EXPECT_EQ(f.hintWidth, 204);
  const std::vector<Widget*> rows = sceneRows();
  ASSERT_EQ(rows.size(), 3u);
  const struct {
    std::string text;
    // Lines are 18 apart from the first heading at 40, so its scenes stand at 58 and 76. The next
    // chapter adds its own heading and 6 units of space: 76 + 18 + 6 + 18 = 118.
    int y;
  } want[] = {{"Arrival", 58}, {"The Lab", 76}, {"Descent", 118}};
  for (std::size_t i = 0; i < 3; ++i) {
    EXPECT_EQ(rows[i]->text, want[i].text);
    EXPECT_EQ(rect(rows[i]), (std::vector<int>{172, want[i].y, 222, 17})) << want[i].text;
  }
  EXPECT_FALSE(rows[1]->onActivate) << "the chosen scene";
  sceneCodes.clear();
  click(rows[2]);
  // A scene's code is 100 plus its index in `rows`, headings not counted: the third scene sends
  // 102.
  EXPECT_EQ(sceneCodes, (std::vector<int>{102}));
  EXPECT_TRUE(f.scrollBars.empty());
  EXPECT_NE(drawnBy(&Frontend::drawReCat).back()->row & 1, 0) << "the column's Cut-scenes row is selected";
}

TEST_F(RemakeScenes, TheLayersPaintTheListAndTheChosenScenesDetail) {
  ScenesText t;
  t.rows = {"1-01 Arrival", "1-02 The Lab"};
  t.scene = 1;
  t.line = "Two bodies, as in a 2-player game";
  show(t);
  // The layers paint in page units at scale 2 into a canvas of the page.
  std::vector<std::uint8_t> canvas(std::size_t{1280} * 960 * 4, 0);
  f.target = &canvas;
  f.targetOrigin[0] = f.targetOrigin[1] = 0;
  f.targetSize[0] = 1280, f.targetSize[1] = 960;
  // Both probes take canvas pixels, twice the page units: the rule's start at unit 176 + 6 = 182
  // is pixel 364, and unit 56 is row 112.
  const auto alpha = [&](int x, int y) { return canvas[(std::size_t(y) * 1280 + std::size_t(x)) * 4 + 3]; };
  const auto red = [&](int x, int y) { return canvas[(std::size_t(y) * 1280 + std::size_t(x)) * 4]; };

  // The list: the column at 176, 218 wide. The heading's rule under its
  // top at 40 (units 56 to 57) from x + 6, a tenth at its left end; the
  // chosen row (its top at 76) with its bright edge from x - 4 and its
  // shade fading to the right.
  const auto& panels = f.layerState().animPanels;
  ASSERT_TRUE(panels[1].draw);
  panels[1].draw();
  // A tenth of 255 is 25.5, so the tolerance accepts 24 to 27. Pixel 362 is one unit further left,
  // before the rule begins.
  EXPECT_NEAR(alpha(364, 112), 0.1 * 255, 1.5);
  EXPECT_EQ(alpha(362, 112), 0);
  EXPECT_GE(alpha(345, 160), 240) << "the bright edge";
  EXPECT_NEAR(red(345, 160), (f.tint(0xD0180E) >> 16) & 0xFF, 12);
  EXPECT_GT(alpha(360, 153), alpha(700, 153)) << "the shade fades out";
  EXPECT_EQ(alpha(343, 160), 0) << "nothing left of x - 4";

  // The detail at F = 424, 196 wide: the title at 34, size 26, its rule at
  // 68 (1.2 units, near-opaque at its left end); no paper behind it.
  std::fill(canvas.begin(), canvas.end(), 0);
  // The canvas is wiped first so that ink left by the list cannot satisfy the detail's probes.
  ASSERT_TRUE(panels[0].draw);
  panels[0].draw();
  EXPECT_GE(alpha(849, 136), 240);
  EXPECT_GE(alpha(849, 137), 240);
  // 1.2 units are 2.4 pixels from row 136: rows 136 and 137 are covered, 138 in part, and 139 must
  // stay empty.
  EXPECT_EQ(alpha(849, 139), 0);
  EXPECT_LT(alpha(1236, 136), alpha(849, 136)) << "the rule fades to the right";
  EXPECT_EQ(alpha(1000, 56), 0) << "above the title: the layer's own background";
}

TEST_F(RemakeScenes, OneChapterShowsTwentyOneLinesAndScrollsToTheChosenScene) {
  ScenesText t;
  for (int i = 0; i < 30; ++i) t.rows.push_back("1 Scene" + std::to_string(i));
  t.scene = 0;
  show(t);
  EXPECT_EQ(sceneRows().size(), 20u) << "the heading and 20 scenes, y 40 to 400";
  EXPECT_EQ(sceneRows().back()->y, 400);
  ASSERT_FALSE(f.scrollBars.empty());
  EXPECT_EQ(f.scrollBars.back().x, 404);
  // The heading and 30 scenes make 31 lines; with 21 showing, the last possible start is 31 - 21 =
  // 10.
  EXPECT_EQ(f.sceneLast, 10);

  t.scene = 5;  // visible: no scroll
  show(t);
  EXPECT_EQ(f.sceneTop, 0);
  t.scene = 24;  // below: it becomes the first line, limited to the last start
  show(t);
  EXPECT_EQ(f.sceneTop, 10);
  EXPECT_EQ(sceneRows().front()->text, "Scene9");

  f.sceneTop = 3;
  show(t);
  EXPECT_EQ(f.sceneTop, 3) << "a scrolled list stays while the scene does";
}

TEST_F(RemakeScenes, TheWheelScrollsTheSceneListTwoLinesANotch) {
  ScenesText t;
  for (int i = 0; i < 30; ++i) t.rows.push_back("1 Scene" + std::to_string(i));
  show(t);
  FrontendInput in;
  in.wheel = -2;
  // The wheel's frame ends with the list: the pointer's move waits.
  in.pointerMoved = true;
  // The offered position differs from the current one, so an unchanged pointer shows that the move
  // was really held back.
  in.pointerX = f.pointerX + 40;
  in.pointerY = f.pointerY + 30;
  const int x = f.pointerX, y = f.pointerY;
  unsigned now = 1000;
  f.update(in, now += 16);
  EXPECT_EQ(f.sceneTop, 4);
  EXPECT_EQ(sceneRows().front()->text, "Scene3") << "line 4 is the fourth scene";
  EXPECT_EQ(f.pointerX, x);
  EXPECT_EQ(f.pointerY, y);
  in.pointerMoved = false;
  // Nine notches ask for 4 + 18 = 22, past the last start of 10. A negative wheel goes down the
  // list, a positive one up.
  in.wheel = -9;
  f.update(in, now += 16);
  EXPECT_EQ(f.sceneTop, 10) << "held to the last start";
  in.wheel = 1;
  f.update(in, now += 16);
  EXPECT_EQ(f.sceneTop, 8);
}

TEST_F(RemakeScenes, NoScenesStillBuildTheSettings) {
  show(ScenesText{});
  EXPECT_TRUE(sceneRows().empty());
  EXPECT_TRUE(f.scrollBars.empty());
  const std::vector<Widget*> opts = drawnBy(&Frontend::drawReOpt);
  ASSERT_EQ(opts.size(), 4u);
  // Without roles four rows remain, 17 apart; they end at 214 + 68 = 282 and Play follows 10
  // below.
  for (int z = 0; z < 4; ++z) EXPECT_EQ(opts[std::size_t(z)]->y, 214 + 17 * z);
  EXPECT_EQ(withText("Play")->y, 292);
}

TEST_F(RemakeScenes, FourRolesPlaceTheRowsButtonsAndKeys) {
  ScenesText t = withRoles(0, 0);
  show(t);
  const std::vector<Widget*> opts = drawnBy(&Frontend::drawReOpt);
  ASSERT_EQ(opts.size(), 8u);
  // Eight rows close up to 15 apart and end at 334, again 10 above Play. Rows 0 to 3 are settings
  // and rows 4 to 7 the roles.
  for (int z = 0; z < 8; ++z) EXPECT_EQ(rect(opts[std::size_t(z)]), (std::vector<int>{424, 214 + 15 * z, 196, 14}));
  EXPECT_EQ(withText("Play")->y, 344);
  EXPECT_EQ(withText("Play")->row, 1);
  EXPECT_EQ(withText("Attract Demo")->y, 374);
  EXPECT_EQ(withText("While watching: Space pause, R replay, M slow,")->y, 404);
  EXPECT_EQ(withText("F free cam, C clean, T subtitles, A actors, Esc back")->y, 416);

  // Without actors a role row steps: Right and a click the next, Left the one before.
  sceneCodes.clear();
  click(opts[5]);
  // The action is copied out of its widget, so the callable stays alive even if running it
  // replaces the page.
  const std::function<void(Widget&)> left = drawnBy(&Frontend::drawReOpt)[5]->remakeActionA;
  Widget spare;
  left(spare);
  // Both codes carry role 1: 10 + role steps on, 20 + role steps back.
  EXPECT_EQ(sceneCodes, (std::vector<int>{11, 21}));

  sceneCodes.clear();
  click(drawnBy(&Frontend::drawReOpt)[0]);
  click(withText("Play"));
  EXPECT_EQ(sceneCodes, (std::vector<int>{0, 2}));
  click(withText("Attract Demo"));
  EXPECT_TRUE(f.attractWanted);

  t.message = "The play went another way and never came to the chosen scene this time round, sorry";
  show(t);
  int lines = 0;
  // Message lines are recognised by their colour, kept in `row`, together with the detail's left
  // edge. How many there are depends on the wrapping, so the keys' place is worked out from the
  // count: two lines put them at 404 + 26 + 3 = 433.
  for (Widget* w : made()) lines += w->row == static_cast<int>(f.tint(0xE0402C)) && w->x == 424;
  EXPECT_GE(lines, 2);
  EXPECT_EQ(withText("While watching: Space pause, R replay, M slow,")->y, 404 + 13 * lines + 3);
}

TEST_F(RemakeScenes, TheActorListDropsBesideItsRole) {
  ScenesText t = withRoles(12, 7);
  show(t);
  const std::vector<Widget*> opts = drawnBy(&Frontend::drawReOpt);
  ASSERT_EQ(rect(opts[4]), (std::vector<int>{424, 274, 196, 14}));
  EXPECT_TRUE(actorRows().empty());
  click(opts[4]);
  EXPECT_EQ(f.ddRow, 0);
  const std::vector<Widget*> rows = actorRows();
  // Ten of twelve actors fit. Centring actor 7 puts five rows above it, so the list starts at 2,
  // which is also its last start.
  ASSERT_EQ(rows.size(), 10u);
  EXPECT_EQ(rows.front()->text, "Actor 2");
  EXPECT_EQ(rows.back()->text, "Actor 11");
  for (int i = 0; i < 10; ++i) EXPECT_EQ(rect(rows[std::size_t(i)]), (std::vector<int>{256, 181 + 20 * i, 142, 20}));
  EXPECT_EQ(rows[5]->row, 1) << "the role's actor";
  Widget* frame = drawnBy(&Frontend::drawRDrop).at(0);
  // The frame adds 17 above and below the 200 units of rows. Its middle, 164 + 117 = 281, is the
  // middle of the role's row, 274 + 7, and its right edge at 416 leaves 8 units before that row.
  EXPECT_EQ(rect(frame), (std::vector<int>{252, 164, 164, 234}));
  EXPECT_EQ(f.scrollBars.back().x, 400);
  EXPECT_EQ(f.scrollBars.back().y, 181);
  EXPECT_EQ(f.scrollBars.back().h, 200);
  // While the list is open only its rows and arrows may take focus; everything else on the page
  // has to refuse it.
  for (Widget* w : made())
    if (w->draw != &Frontend::drawRDropItem && w->draw != &Frontend::drawRArrow) {
      EXPECT_FALSE(w->focusable) << w->text;
    }
  // The list's size is part of the layer's content key, so the key differs between an open and a
  // shut list.
  EXPECT_NE(f.layerState().animPanels[1].contentKey.find("|list164,234"), std::string::npos);

  // The wheel moves the list within 0 .. 12 - 10.
  const std::function<bool(int)> wheel = f.remakeRowHook;
  ASSERT_TRUE(wheel);
  // The hook returns whether the list moved; a positive step goes towards the end, the opposite
  // sign to `in.wheel`.
  EXPECT_FALSE(wheel(5)) << "already at the end";
  EXPECT_EQ(actorRows().front()->text, "Actor 2");
  const std::function<bool(int)> back = f.remakeRowHook;
  EXPECT_TRUE(back(-1));
  EXPECT_EQ(actorRows().front()->text, "Actor 1");

  // A pick sends its code, closes the list and, without the mouse, puts the
  // pointer back on the role's row.
  f.pointerMode = false;
  sceneCodes.clear();
  click(actorRows()[3]);
  // The list now starts at actor 1, so the row at index 3 is actor 4. The code follows the actor,
  // not the row clicked.
  EXPECT_EQ(sceneCodes, (std::vector<int>{-1000 - 4}));
  EXPECT_EQ(f.ddRow, -1);
  EXPECT_EQ(f.pointerX, 424 + 98);
  EXPECT_EQ(f.pointerY, 274 + 7);
  EXPECT_TRUE(actorRows().empty());
}

TEST_F(RemakeScenes, TheListSwitchOpensTheRoleAsItsRowDoes) {
  // Another list was scrolled before the page's first build.
  f.ddTop = 1;
  f.pointerMode = false;
  ::setenv("VESK_SCENES_LIST", "0", 1);
  // The variable is set for this one build and removed straight after, so later pages in the same
  // process do not open a list.
  show(withRoles(12, 7));
  ::unsetenv("VESK_SCENES_LIST");
  EXPECT_EQ(f.ddRow, 0);
  const std::vector<Widget*> rows = actorRows();
  ASSERT_EQ(rows.size(), 10u);
  EXPECT_EQ(rows.front()->text, "Actor 2") << "centred on the role's actor";
  ASSERT_EQ(rows[5]->row, 1);
  EXPECT_EQ(f.pointerX, rows[5]->x + rows[5]->w / 2) << "the pointer on the role's actor";
  EXPECT_EQ(f.pointerY, rows[5]->y + rows[5]->h / 2);
  EXPECT_EQ(f.scenesRole, -1) << "the classic page's list stays shut";
}

TEST_F(RemakeScenes, AfterTheListSwitchsPickTheWheelScrollsTheScenes) {
  ScenesText t = withRoles(12, 7);
  t.rows.clear();
  for (int i = 0; i < 30; ++i) t.rows.push_back("1 Scene" + std::to_string(i));
  ::setenv("VESK_SCENES_LIST", "0", 1);
  show(t);
  ::unsetenv("VESK_SCENES_LIST");
  ASSERT_FALSE(actorRows().empty());
  click(actorRows()[3]);
  ASSERT_EQ(f.ddRow, -1);
  FrontendInput in;
  in.wheel = -2;
  f.update(in, 1000);
  // Two notches move the scenes four lines, which shows that the shut list no longer takes the
  // wheel.
  EXPECT_EQ(f.sceneTop, 4);
}

TEST_F(RemakeScenes, ThreeActorsNeedNoScrolling) {
  ScenesText t = withRoles(3, 0);
  // The helper's default would give role 3 actor 3, which is out of range for three actors.
  t.castIndex = {0, 1, 2, 0};
  show(t);
  click(drawnBy(&Frontend::drawReOpt)[5]);
  EXPECT_EQ(f.ddRow, 1);
  EXPECT_EQ(actorRows().size(), 3u);
  EXPECT_TRUE(drawnBy(&Frontend::drawRArrow).empty());
  // Two scenes need no bar either, so an empty set speaks for both lists.
  EXPECT_TRUE(f.scrollBars.empty());
  const std::function<bool(int)> wheel = f.remakeRowHook;
  ASSERT_TRUE(wheel);
  // The hook is set even for a short list, but the start can only be 0, so neither direction moves
  // it.
  EXPECT_FALSE(wheel(1));
  EXPECT_FALSE(wheel(-1));
}

TEST_F(RemakeScenes, PadPromptsLeaveOutTheKeyOnlyOnes) {
  show(withRoles(0, 0));
  EXPECT_EQ(drawnBy(&Frontend::drawRePrompt).size(), 9u);
  f.promptMode = 1;
  // The prompts are chosen when the page is built, so the new mode is followed by another `show`.
  // Three of the nine have no pad half, which leaves six.
  show(withRoles(0, 0));
  for (Widget* w : drawnBy(&Frontend::drawRePrompt))
    for (const char* keys : {"C|-", "T|-", "1-4|-"}) EXPECT_NE(w->value, keys);
  EXPECT_EQ(drawnBy(&Frontend::drawRePrompt).size(), 6u);
  sceneCodes.clear();
  f.escapeKey();
  // Leaving with Escape reports code 3 as well as returning to the main menu.
  EXPECT_EQ(sceneCodes, (std::vector<int>{3}));
  EXPECT_EQ(f.pageId, Frontend::kMainMenu);
}

}  // namespace
}  // namespace vesk::game
