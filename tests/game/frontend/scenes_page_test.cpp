// The classic Scenes page over records of the test's own: the two scene
// columns and the places under them for 9, 1 and no scenes, the codes the
// controls send, the cast and its actor list (centred, scrolled, small, and
// toggled by its role), and the page without hooks.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "game/frontend/frontend.h"
#include "tests/game/frontend/gallery_fixture.h"

namespace vesk::game {
namespace {

constexpr std::uint32_t kDimmed = 0x80000, kSelected = 0x4000000;

class ScenesPage : public test::GalleryPageTest {
 protected:
  ScenesPage() { gallery.layout = 2; }
  static ScenesText record(int n, int scene) {
    ScenesText t;
    for (int i = 0; i < n; ++i) t.rows.push_back("1 Scene " + std::to_string(i));
    t.scene = scene;
    t.line = "What happens";
    return t;
  }
  // Nine scenes, two roles and a list of three actors.
  static ScenesText threeActors() {
    ScenesText t = record(9, 0);
    t.roles = {"Agent 1", "Agent 2"};
    t.cast = {"A", "B"};
    t.actors = {"A", "B", "C"};
    t.castIndex = {0, 1};
    return t;
  }
  void show(const ScenesText& t) {
    scenes = t;
    f.screenScenes();
  }
  // The rows of the open actor list, top first.
  std::vector<Widget*> actorRows() const {
    std::vector<Widget*> out;
    for (Widget* w : made())
      if (w->hit == &Frontend::hitRect && w->onActivate && w->h == 22 && w->help.rfind("Who plays ", 0) == 0)
        out.push_back(w);
    std::sort(out.begin(), out.end(), [](const Widget* a, const Widget* b) { return a->y < b->y; });
    return out;
  }
};

TEST_F(ScenesPage, NineScenesFillTwoColumnsAndPlaceTheRowsUnder) {
  ScenesText t = record(9, 2);
  t.roles = {"Agent 1", "Agent 2", "Agent 3", "Agent 4"};
  t.cast = {"A", "B", "C", "D"};
  show(t);
  EXPECT_EQ(f.pageId, Frontend::kScenes);
  for (int r = 0; r < 9; ++r) {
    Widget* w = withText((r == 2 ? "> " : "  ") + t.rows[std::size_t(r)]);
    ASSERT_NE(w, nullptr) << r;
    EXPECT_EQ(w->y, 70 + 23 * (r % 5)) << r;
    EXPECT_EQ(w->x, r < 5 ? 158 : 158 + 197) << r;
    EXPECT_EQ(w->w, r < 5 ? 197 : 474 - 197) << r;
    EXPECT_EQ(w->maxTextWidth, w->w - 8);
    EXPECT_EQ((w->flags & kSelected) != 0, r == 2);
  }
  EXPECT_EQ(withText("What happens")->y, 191);
  EXPECT_EQ(withText("Players: 4")->y, 209);
  EXPECT_EQ(withText("Models: Arcade")->x, 316);
  EXPECT_EQ(withText("Play")->x, 474);
  EXPECT_EQ(withText("Clean View: On")->y, 235);
  EXPECT_EQ(withText("Attract Demo")->y, 235);
  EXPECT_EQ(withText("Players: 4")->maxTextWidth, 152);
  for (int r = 0; r < 4; ++r) {
    Widget* role = withText(t.roles[std::size_t(r)]);
    Widget* actor = withText(t.cast[std::size_t(r)]);
    ASSERT_TRUE(role && actor);
    EXPECT_EQ(role->y, 260);
    EXPECT_EQ(actor->y, 271);
    EXPECT_EQ(role->x, 158 + r * 474 / 4);
    EXPECT_EQ(role->w, 118);
    EXPECT_NE(actor->flags & kSelected, 0u);
  }
  EXPECT_EQ(withText("Space pause, R replay, M slow, F free cam, C clean, T subs, A actors, Esc back")->y, 23 * 5 + 186);
  Widget* own = nullptr;
  for (Widget* w : made())
    if (w->text == "Cut-scenes" && w->x == 10) own = w;
  ASSERT_NE(own, nullptr);
  EXPECT_NE(own->flags & kSelected, 0u) << "the column's last row is this page";
}

TEST_F(ScenesPage, OneSceneAndNone) {
  show(record(1, 0));
  EXPECT_EQ(withText("> 1 Scene 0")->y, 70);
  EXPECT_EQ(withText("What happens")->y, 23 + 76);
  show(record(0, 0));
  EXPECT_EQ(withText("What happens")->y, 76);
  EXPECT_EQ(withText("Players: 4")->y, 94);
  EXPECT_EQ(withText("Subtitles: On")->y, 120);
  EXPECT_EQ(withText("Space pause, R replay, M slow, F free cam, C clean, T subs, A actors, Esc back")->y, 162);
}

TEST_F(ScenesPage, ControlsSendTheirCodes) {
  ScenesText t = record(4, 0);
  t.roles = {"Agent 1"};
  t.cast = {"A"};
  const struct {
    std::string text;
    int code;
  } cases[] = {{"Players: 4", 0}, {"Models: Arcade", 1}, {"Play", 2}, {"Clean View: On", 4}, {"Subtitles: On", 5},
               {"  1 Scene 3", 103}, {"Agent 1", 10}, {"A", 10}};
  for (const auto& c : cases) {
    show(t);
    sceneCodes.clear();
    click(c.text);
    EXPECT_EQ(sceneCodes, (std::vector<int>{c.code})) << c.text;
    EXPECT_EQ(f.pageId, Frontend::kScenes) << c.text;
  }
  show(t);
  sceneCodes.clear();
  click("Attract Demo");
  EXPECT_TRUE(f.attractWanted);
  EXPECT_TRUE(sceneCodes.empty());
  show(t);
  f.escapeKey();
  EXPECT_EQ(sceneCodes, (std::vector<int>{3}));
  EXPECT_EQ(f.pageId, Frontend::kMainMenu);
}

TEST_F(ScenesPage, WithoutThePcFilesTheModelsButtonIsOff) {
  ScenesText t = record(2, 0);
  t.pcReady = false;
  show(t);
  Widget* models = withText("Models: Arcade");
  EXPECT_NE(models->flags & kDimmed, 0u);
  EXPECT_FALSE(models->onActivate);
  EXPECT_EQ(models->help, "Only the arcade models are there");
}

TEST_F(ScenesPage, ThirtyActorsOpenCentredOnTheRolesActor) {
  ScenesText t = record(9, 0);
  t.roles = {"Agent 1", "Agent 2"};
  t.cast = {"A", "Actor 20"};
  for (int i = 0; i < 30; ++i) t.actors.push_back("Actor " + std::to_string(i));
  t.castIndex = {0, 20};
  show(t);
  click("Actor 20");  // the role's actor opens its list
  EXPECT_EQ(f.scenesRole, 1);
  std::vector<Widget*> rows = actorRows();
  ASSERT_FALSE(rows.empty());
  const int v = static_cast<int>(rows.size());
  // 9 rows of 30 fit above the cast of a page with 9 scenes: 22 * 9 + 32 is
  // at most 23 * 5 + 136.
  EXPECT_EQ(v, 9);
  EXPECT_EQ(rows.front()->text, "Actor 16");
  EXPECT_NE(withText("more above"), nullptr);
  EXPECT_NE(withText("more below"), nullptr);
  EXPECT_FALSE(f.scrollBars.empty());
  // The box sits above the cast, under which its rows and the closer follow.
  EXPECT_EQ(made().front()->draw, nullptr) << "the closer is the last child";
  EXPECT_EQ(rows[4]->text, "Actor 20");
  EXPECT_EQ(rows[4]->draw, &Frontend::drawTextLit);
  EXPECT_EQ(rows[3]->draw, &Frontend::drawText);

  sceneCodes.clear();
  click(rows[3]);
  EXPECT_EQ(sceneCodes, (std::vector<int>{-1000 - 100 - 19}));
  EXPECT_EQ(f.scenesRole, -1) << "choosing closes the list";
}

TEST_F(ScenesPage, MoreBelowPagesAndTheCloserCloses) {
  ScenesText t = record(9, 0);
  t.roles = {"Agent 1"};
  t.cast = {"Actor 0"};
  for (int i = 0; i < 30; ++i) t.actors.push_back("Actor " + std::to_string(i));
  t.castIndex = {0};
  show(t);
  click("Agent 1");
  ASSERT_EQ(actorRows().front()->text, "Actor 0");
  EXPECT_EQ(withText("more above"), nullptr);
  click("more below");
  EXPECT_EQ(actorRows().front()->text, "Actor 8") << "down by v - 1 of 9";
  clickAt(630, 470);
  EXPECT_EQ(f.scenesRole, -1);
  EXPECT_TRUE(actorRows().empty());
}

TEST_F(ScenesPage, ThreeActorsNeedNoScrolling) {
  ScenesText t = threeActors();
  show(t);
  click("Agent 1");
  EXPECT_EQ(actorRows().size(), 3u);
  EXPECT_EQ(withText("more above"), nullptr);
  EXPECT_EQ(withText("more below"), nullptr);
  EXPECT_TRUE(f.scrollBars.empty());
  // The same role again closes; another role switches.
  click("Agent 2");
  EXPECT_EQ(f.scenesRole, 1);
  click("Agent 2");
  EXPECT_EQ(f.scenesRole, -1);
}

// Back with a role's actor list open closes the list and keeps the page, in
// the classic style and as the remake style's classic form; the next Back
// is the page's Exit. Without a list to show, the first Back leaves.
TEST_F(ScenesPage, BackClosesTheOpenActorListThenLeaves) {
  ScenesText t = threeActors();
  const auto back = [this] {
    FrontendInput in;
    in.back = true;
    f.update(in, 0);
  };
  for (const int style : {0, 1}) {
    SCOPED_TRACE(style == 0 ? "classic style" : "remake style, classic form");
    f.style = style;
    show(t);
    click("Agent 2");
    ASSERT_EQ(actorRows().size(), 3u);
    sceneCodes.clear();
    back();
    EXPECT_EQ(f.pageId, Frontend::kScenes);
    EXPECT_EQ(f.scenesRole, -1);
    EXPECT_TRUE(actorRows().empty()) << "the page built again without the list";
    EXPECT_NE(withText("Agent 2"), nullptr);
    EXPECT_TRUE(sceneCodes.empty()) << "no Exit";
    back();
    EXPECT_EQ(sceneCodes, (std::vector<int>{3}));
    EXPECT_EQ(f.pageId, Frontend::kMainMenu);
  }
  // A role chosen while the scenes name no actors opens nothing to close.
  f.style = 0;
  t.actors.clear();
  show(t);
  f.scenesRole = 1;
  show(t);
  sceneCodes.clear();
  back();
  EXPECT_EQ(sceneCodes, (std::vector<int>{3}));
}

TEST_F(ScenesPage, AnOpenListTakesTheClicksOverThePage) {
  ScenesText t = record(9, 0);
  t.roles = {"Agent 1"};
  t.cast = {"Actor 0"};
  for (int i = 0; i < 12; ++i) t.actors.push_back("Actor " + std::to_string(i));
  t.castIndex = {0};
  show(t);
  click("Agent 1");
  std::vector<std::pair<int, int>> centres;
  for (Widget* row : actorRows()) centres.emplace_back(row->x + row->w / 2, row->y + row->h / 2);
  ASSERT_EQ(centres.size(), 9u);
  // Every row of the list, also where it lies over a scene row or a
  // button, picks its actor.
  for (std::size_t i = 0; i < centres.size(); ++i) {
    f.scenesRole = 0;
    f.scenesActorTop = -1;
    f.screenScenes();
    sceneCodes.clear();
    clickAt(centres[i].first, centres[i].second);
    EXPECT_EQ(sceneCodes, (std::vector<int>{-1000 - static_cast<int>(i)})) << i;
  }
}

TEST_F(ScenesPage, TheListSwitchOpensARoleOnTheFirstBuildOnly) {
  ScenesText t = record(2, 0);
  t.roles = {"Agent 1", "Agent 2", "Agent 3", "Agent 4"};
  t.cast = {"A", "B", "C", "D"};
  t.actors = {"A", "B", "C", "D"};
  t.castIndex = {0, 1, 2, 3};
  ::setenv("VESK_SCENES_LIST", "7", 1);
  show(t);
  ::unsetenv("VESK_SCENES_LIST");
  EXPECT_EQ(f.scenesRole, 3) << "held to 0..3";
  EXPECT_EQ(f.ddRow, -1) << "the remake look's list stays shut";
  EXPECT_EQ(actorRows().size(), 4u);
  f.scenesRole = -1;
  ::setenv("VESK_SCENES_LIST", "1", 1);
  show(t);
  ::unsetenv("VESK_SCENES_LIST");
  EXPECT_EQ(f.scenesRole, -1) << "read once a run";
}

TEST_F(ScenesPage, WithoutHooksTheDefaultsShow) {
  f.scenesText = nullptr;
  f.galleryText = nullptr;
  f.screenScenes();
  EXPECT_NE(withText("Players: 4"), nullptr);
  EXPECT_NE(withText("Models: Arcade"), nullptr);
  EXPECT_TRUE(withText("Models: Arcade")->onActivate);
  EXPECT_NE(withText("Clean View: On"), nullptr);
  EXPECT_NE(withText("Subtitles: On"), nullptr);
  EXPECT_NE(withText("Cut Content"), nullptr);
}

}  // namespace
}  // namespace vesk::game
