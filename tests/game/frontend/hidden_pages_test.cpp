// The pages behind the main menu's code entries: the typed codes that show
// the entries, the cheat page's rows (stage, scene, free play), its start
// and the creature test page's stepping, turning and Gallery link.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <tuple>
#include <vector>

#include "game/frontend/frontend.h"
#include "tests/game/frontend/clicks.h"
#include "tests/support/menu_art.h"

namespace vesk::game {
namespace {

// Drives a front end through typed letters and clicks at canvas positions, then reads back the
// widgets under the page's root. One front end keeps its state for a whole test, so a test that
// sets fields such as cheatStage or testBody calls the page's screen function again, because those
// fields are read when the page is built. Two helpers find widgets by shown text or by height.
// Some tests set callbacks midway to compare the page with and without them.
constexpr std::uint32_t kDisabled = 0x80000;

class HiddenPages : public ::testing::Test {
 protected:
  void SetUp() override {
    test::addMenuFonts(f.menuSprites);
    test::addSolid(f.menuSprites, 209, 640, 480, 0x202040);
  }

  void clickAt(int x, int y) { vesk::test::clickAt(f, x, y); }
  // The root's child that shows `shown` (a PC label's text or its own).
  Widget* widget(const std::string& shown) {
    // A widget with UsesId set shows the label of its number, so comparing its own text would miss
    // it. A text that is not on the page gives null.
    for (Widget* w = f.root->firstChild; w; w = w->next)
      if ((w->flags & UsesId ? f.label(w->id) : w->text) == shown) return w;
    return nullptr;
  }
  // The texts of the page's widgets at height y, left to right as made.
  std::vector<std::string> at(int y) {
    // Matches go in at the front, which reverses the sibling list into the order of making. That
    // need not follow x: height 352 gives "last BO" first, though it is clicked at x 352 and
    // "Left" at x 98.
    std::vector<std::string> out;
    for (Widget* w = f.root->firstChild; w; w = w->next)
      if (w->y == y) out.insert(out.begin(), w->flags & UsesId ? f.label(w->id) : w->text);
    return out;
  }
  void type(const char* letters) {
    FrontendInput in;
    in.ctrlHeld = true;
    in.letters = letters;
    f.update(in, now += 20);
  }
  // Clicks the centre of a main-menu entry.
  void clickEntry(const std::string& entry) {
    int x = 0, y = 0;
    // A missing entry ends only this helper, without a click; the calling test goes on.
    ASSERT_TRUE(f.widgetCentre(entry, x, y)) << entry;
    clickAt(x, y);
  }

  Frontend f;
  unsigned now = 1000;
};

TEST_F(HiddenPages, TheCodesShowTheEntriesThatOpenThePages) {
  f.screenOptions();
  type("QUILTPAN");  // alone it shows nothing yet
  EXPECT_TRUE(f.creatureTestShown);
  EXPECT_EQ(f.pageId, Frontend::kMainMenu);
  int x = 0, y = 0;
  EXPECT_FALSE(f.widgetCentre("Creature Test", x, y));

  f.screenOptions();
  type("PLONKVET");
  EXPECT_EQ(f.pageId, Frontend::kMainMenu) << "from any page";
  clickEntry("Cheat");
  EXPECT_EQ(f.pageId, Frontend::kCheat);
  f.screenMainMenu();
  clickEntry("Creature Test");
  EXPECT_EQ(f.pageId, Frontend::kCreatureTest);

  // PLONKVET is a toggle, and the creature entry depends on it too, so typing it once more hides
  // both.
  type("PLONKVET");  // again: hidden again
  EXPECT_FALSE(f.cheatShown);
  EXPECT_FALSE(f.widgetCentre("Cheat", x, y));
  EXPECT_FALSE(f.widgetCentre("Creature Test", x, y));
}

TEST_F(HiddenPages, TheCheatPageShowsItsRowsStartAndExit) {
  f.screenCheat();
  EXPECT_EQ(f.pageId, Frontend::kCheat);
  EXPECT_EQ(f.root->id, 209);
  EXPECT_EQ(at(64), (std::vector<std::string>{"Cheat"}));
  EXPECT_EQ(at(96), (std::vector<std::string>{"Stage:", "Stage 01  : 0"}));
  EXPECT_EQ(at(128), (std::vector<std::string>{"Scene:", "Scene 000 : 0"}));
  EXPECT_EQ(at(160), (std::vector<std::string>{"Free-Play", "Off"}));
  EXPECT_EQ(at(224), (std::vector<std::string>{"Start"}));
  EXPECT_EQ(at(288), (std::vector<std::string>{"Exit"}));
  EXPECT_EQ(widget("Exit")->kind, 1);
  for (const char* value : {"Stage 01  : 0", "Off"}) {
    const Widget* v = widget(value);
    EXPECT_EQ(std::tie(v->x, v->w, v->h), std::make_tuple(128, 384, 32)) << value;
    EXPECT_TRUE(v->flags & AlignRight) << value;
  }
  EXPECT_EQ(f.recorded, (std::vector<std::string>{"Stage:", "Stage 01  : 0",
                                                  "Scene:", "Scene 000 : 0", "Free-Play"}));
  for (const auto& w : f.widgets) EXPECT_TRUE(w->help.empty()) << "the page has no help lines";

  // Rows sit at rowPitch + 64 + n * rowPitch. The heights above fit a pitch of 32 (32 + 64 + 2 *
  // 32 = 160 for Free-Play); 40 moves that row to 184, once the page is built again.
  f.rowPitch = 40;
  f.screenCheat();
  EXPECT_EQ(widget("Free-Play")->y, 40 + 64 + 2 * 40);
  EXPECT_EQ(widget("Start")->y, 40 + 64 + 4 * 40);
  EXPECT_EQ(widget("Exit")->y, 40 + 64 + 6 * 40);
}

TEST_F(HiddenPages, TheStageAndSceneRowsStepAndWrap) {
  struct Case {
    int stage, scene;
    int row;  // 96 Stage, 128 Scene
    int stageAfter, sceneAfter;
    std::string shown;
  };
  // A stage step puts the scene back to 0, and stage 3 steps to stage 0. A scene step keeps the
  // stage and wraps at that stage's own count: 19 is the last scene of stage 0, but 15 is already
  // the last of stage 1.
  const Case cases[] = {
      {0, 7, 96, 1, 0, "Stage 02  : 1"},  {3, 2, 96, 0, 0, "Stage 01  : 0"},
      {0, 4, 128, 0, 5, "Scene 02  : 5"}, {0, 19, 128, 0, 0, "Scene 000 : 0"},
      {1, 3, 128, 1, 4, "Scene 021 : 4"}, {1, 15, 128, 1, 0, "Scene 000 : 0"},
      {2, 7, 128, 2, 0, "Scene 00  : 0"}, {3, 2, 128, 3, 3, "Scene 02A : 3"},
      {3, 4, 128, 3, 0, "Scene 00  : 0"},
  };
  for (const Case& c : cases) {
    f.cheatStage = c.stage;
    f.cheatScene = c.scene;
    f.screenCheat();
    clickAt(140, c.row + 10);  // on the row's label: the whole row acts
    EXPECT_EQ(f.cheatStage, c.stageAfter) << c.shown;
    EXPECT_EQ(f.cheatScene, c.sceneAfter) << c.shown;
    EXPECT_EQ(at(c.row).back(), c.shown);
  }
  // Each stage's scenes, counted by clicks round to the first again.
  for (const auto& [stage, scenes] :
       {std::pair{0, 20}, std::pair{1, 16}, std::pair{2, 8}, std::pair{3, 5}}) {
    f.cheatStage = stage;
    f.cheatScene = 0;
    f.screenCheat();
    int clicks = 0;
    // The scene starts at 0, so a click has to come before the condition. The cap of 50 ends the
    // loop if the scene does not come round, and the count below then fails.
    do {
      clickAt(500, 138);
      ++clicks;
    } while (f.cheatScene != 0 && clicks < 50);
    EXPECT_EQ(clicks, scenes) << "stage " << stage;
  }
}

TEST_F(HiddenPages, StoredCheatStateOutOfRangeIsRepaired) {
  // A stage out of range goes to the nearest end, a scene out of range to 0. Stage 7 becomes 3,
  // whose five scenes do not include 30; {2, 8} is one past stage 2's last scene; {-2, 3} keeps
  // its scene because stage 0 has it.
  const struct {
    int stage, scene, stageShown, sceneShown;
  } cases[] = {{7, 30, 3, 0}, {-2, 3, 0, 3}, {2, 8, 2, 0}, {1, -4, 1, 0}};
  for (const auto& c : cases) {
    f.cheatStage = c.stage;
    f.cheatScene = c.scene;
    f.screenCheat();
    EXPECT_EQ(f.cheatStage, c.stageShown);
    EXPECT_EQ(f.cheatScene, c.sceneShown);
  }
}

TEST_F(HiddenPages, FreePlayAndStart) {
  std::vector<std::string> calls;
  f.screenCheat();
  clickAt(500, 170);
  EXPECT_TRUE(f.freeplay) << "switched without the program's callback";
  EXPECT_EQ(at(160).back(), "On");
  // The callback gets the value after the switch: this second click turns free play off and passes
  // false.
  f.setFlagSetting = [&calls](bool on) { calls.push_back(on ? "flag on" : "flag off"); };
  clickAt(500, 170);
  EXPECT_FALSE(f.freeplay);
  EXPECT_EQ(calls, (std::vector<std::string>{"flag off"}));
  EXPECT_EQ(at(160).back(), "Off");

  clickAt(320, 230);  // Start without the program's start: nothing
  EXPECT_EQ(f.pageId, Frontend::kCheat);
  f.startWith = [&calls](int stage, int scene, bool free) {
    calls.push_back("start " + std::to_string(stage) + " " + std::to_string(scene) +
                    (free ? " free" : ""));
  };
  f.cheatStage = 2;
  f.cheatScene = 6;
  f.freeplay = true;
  f.screenCheat();
  const Widget* before = f.root;
  // Unlike the stage and scene rows, Start acts only on its text. This click must add nothing, so
  // the list below holds one start, not two.
  clickAt(200, 230);  // beside the text
  clickAt(320, 230);
  EXPECT_EQ(calls, (std::vector<std::string>{"flag off", "start 2 6 free"}));
  EXPECT_EQ(f.root, before) << "the page stays until the program changes it";
  EXPECT_FALSE(f.walking);

  clickAt(320, 295);
  EXPECT_EQ(f.pageId, Frontend::kMainMenu);
  f.screenCheat();
  f.escapeKey();
  EXPECT_EQ(f.pageId, Frontend::kMainMenu);
}

TEST_F(HiddenPages, TheCreatureTestPageStepsTheBodyAndTurnsIt) {
  f.screenCreatureTest();
  EXPECT_EQ(f.pageId, Frontend::kCreatureTest);
  EXPECT_EQ(f.root->id, 209);
  EXPECT_EQ(at(32), (std::vector<std::string>{"Creature Test"}));
  EXPECT_EQ(at(128), (std::vector<std::string>{"0  BO_dkiller_kihon"}));
  EXPECT_EQ(at(160), (std::vector<std::string>{"MO_b1_atk_a"}));
  EXPECT_EQ(at(192), (std::vector<std::string>{"yaw 0"}));
  EXPECT_EQ(at(352), (std::vector<std::string>{"last BO", "next BO", "Left", "Right"}));
  EXPECT_EQ(at(384), (std::vector<std::string>{"last MO", "next MO"}));
  EXPECT_EQ(widget("Exit")->y, 416);
  EXPECT_EQ(widget("Exit")->kind, 1);

  const int lastBo[2] = {352, 360}, nextBo[2] = {540, 360}, left[2] = {98, 360},
            right[2] = {290, 360};
  clickAt(lastBo[0], lastBo[1]);
  EXPECT_EQ(f.testBody, 93);
  EXPECT_EQ(at(128), (std::vector<std::string>{"93  BO_moodycc"}));
  clickAt(nextBo[0], nextBo[1]);
  EXPECT_EQ(at(128), (std::vector<std::string>{"0  BO_dkiller_kihon"}));
  for (int i = 0; i < 11; ++i) clickAt(nextBo[0], nextBo[1]);
  EXPECT_EQ(at(128), (std::vector<std::string>{"11  BO_zom"}));
  clickAt(nextBo[0], nextBo[1]);
  EXPECT_EQ(at(128), (std::vector<std::string>{"12"})) << "a body whose name is not known";

  // One click turns by 180 and the sum is not folded into a circle: three to the left give 540,
  // four to the right then 540 - 720 = -180.
  for (int i = 0; i < 3; ++i) clickAt(left[0], left[1]);
  EXPECT_EQ(at(192), (std::vector<std::string>{"yaw 540"}));
  for (int i = 0; i < 4; ++i) clickAt(right[0], right[1]);
  EXPECT_EQ(f.testYaw, -180);

  const Widget* before = f.root;
  clickAt(352, 392);  // last MO
  clickAt(540, 392);  // next MO
  EXPECT_EQ(f.root, before) << "the motions do not step";

  // The buttons wrap from one end to the other, but a stored number past the end stops at 93 and
  // is written back by the build.
  f.testBody = 140;  // out of range: shown as the last body
  f.screenCreatureTest();
  EXPECT_EQ(f.testBody, 93);
  clickAt(320, 424);
  EXPECT_EQ(f.pageId, Frontend::kMainMenu);
}

TEST_F(HiddenPages, ViewInGalleryNeedsTheGalleryAndTheBody) {
  std::vector<int> shown;
  f.testBody = 11;
  f.screenCreatureTest();
  // The button needs showCreature. hasCreature is optional, but once set, its false answer
  // disables the button as well. The page is built again after each change of these callbacks so
  // that the button follows them.
  EXPECT_TRUE(widget("View in Gallery")->flags & kDisabled) << "no Gallery";
  EXPECT_FALSE(widget("View in Gallery")->onActivate);

  f.showCreature = [&shown](int body) { shown.push_back(body); };
  f.hasCreature = [](int body) { return body != 12; };
  f.screenCreatureTest();
  Widget* view = widget("View in Gallery");
  EXPECT_EQ(view->y, 136 + 3 * 32);
  EXPECT_FALSE(view->flags & kDisabled);
  EXPECT_EQ(view->help, "Open this creature in the Gallery (3D, its motions)");
  clickAt(320, 240);
  EXPECT_EQ(shown, (std::vector<int>{11}));

  f.testBody = 12;
  f.screenCreatureTest();
  EXPECT_TRUE(widget("View in Gallery")->flags & kDisabled) << "the Gallery lacks that body";
  // The button is disabled, so this click must leave nothing; the single 12 in the final list
  // comes from the click after hasCreature is removed.
  clickAt(320, 240);
  f.hasCreature = nullptr;
  f.screenCreatureTest();
  clickAt(320, 240);
  EXPECT_EQ(shown, (std::vector<int>{11, 12})) << "without the question every body is offered";
}

}  // namespace
}  // namespace vesk::game
