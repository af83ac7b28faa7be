// The two developer pages behind the main menu's code entries, in the
// classic look only: the cheat page, which starts the PC edition's game at
// a chosen stage and scene (with a free-play switch), and the creature test
// page, which steps through the PC edition's body models by number and can
// show the chosen one in the Gallery.
#include <algorithm>
#include <functional>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "game/frontend/frontend.h"

namespace vesk::game {
namespace {

constexpr std::uint32_t kTitleFont = 0x10000, kItemFont = 0x20000, kDisabled = 0x80000;
// A text style bit that the left-aligned cells carry.
constexpr std::uint32_t kLeftMark = 0x2;
constexpr int kBackdrop = 209;
constexpr int kLabelExit = 36, kLabelOn = 37, kLabelOff = 38, kLabelLeft = 50, kLabelRight = 51;
constexpr int kRowX = 128, kRowW = 384;

// The PC edition's stages and the scenes of each, by their names in its
// data (nine characters, trailing spaces included).
constexpr const char* kPcStage[4] = {"Stage 01 ", "Stage 02 ", "Stage 03 ", "Stage 04 "};
const std::vector<std::vector<const char*>> kPcScenesOf = {
    {"Scene 000", "Scene 001", "Scene 002", "Scene 003", "Scene 01 ", "Scene 02 ", "Scene 03 ",
     "Scene 04 ", "Scene 05 ", "Scene 06 ", "Scene 07 ", "Scene 08 ", "Scene 09 ", "Scene 10 ",
     "Scene 11 ", "Scene 12 ", "Scene 13 ", "Scene 14 ", "Scene 15 ", "Scene 16 "},
    {"Scene 000", "Scene 001", "Scene 01 ", "Scene 020", "Scene 021", "Scene 03 ", "Scene 040",
     "Scene 041", "Scene 05 ", "Scene 06 ", "Scene 07 ", "Scene 08 ", "Scene 09 ", "Scene 10 ",
     "Scene 11 ", "Scene 15 "},
    {"Scene 00 ", "Scene 01 ", "Scene 02 ", "Scene 03 ", "Scene 04 ", "Scene 05 ", "Scene 06 ",
     "Scene 07 "},
    {"Scene 00 ", "Scene 01 ", "Scene 02 ", "Scene 02A", "Scene 03 "},
};

int pcScenes(int stage) { return static_cast<int>(kPcScenesOf[std::size_t(stage)].size()); }

// The PC edition's body models, 0 to 93. Only the names below are known
// without the player's files; the others show by their number alone.
constexpr int kPcBodies = 94;
constexpr std::pair<int, const char*> kPcBodyNames[] = {
    {0, "BO_dkiller_kihon"}, {1, "BO_mon_kihon"}, {11, "BO_zom"}, {93, "BO_moodycc"}};

std::string bodyText(int body) {
  std::string text = std::to_string(body);
  for (const auto& [number, name] : kPcBodyNames)
    if (number == body) text.append("  ").append(name);
  return text;
}

}  // namespace

void Frontend::screenCheat() {
  pageId = kCheat;
  freeTree();
  recorded.clear();
  root = widgetNew();
  setImage(root, kBackdrop, -1, 0);
  Widget* title = widgetNew();
  addChild(root, title);
  setRect(title, 0, 64, 0, 0);
  setText(title, "Cheat", kTitleFont | CentreX);

  cheatStage = std::clamp(cheatStage, 0, 3);
  if (cheatScene < 0 || cheatScene >= pcScenes(cheatStage)) cheatScene = 0;

  int y = rowPitch + 64;
  // A row: its label on the left, its value on the right; a click anywhere
  // on the row runs its action, which builds the page again.
  const auto row = [this, &y](const std::string& name, const std::string& text, int label,
                              std::function<void()> action) {
    Widget* l = widgetNew();
    addChild(root, l);
    setRect(l, kRowX, y, kRowW, rowPitch);
    setText(l, name, kItemFont | kLeftMark);
    recorded.push_back(name);
    Widget* v = widgetNew();
    addChild(root, v);
    setRect(v, kRowX, y, kRowW, rowPitch);
    if (label >= 0) {
      setLabel(v, label, kItemFont | AlignRight);
    } else {
      setText(v, text, kItemFont | AlignRight);
      recorded.push_back(text);
    }
    setAction(
        v,
        [this, action = std::move(action)] {
          action();
          screenCheat();
        },
        &Frontend::hitRect);
    y += rowPitch;
  };
  const std::string stage =
      std::string(kPcStage[cheatStage]).append(" : ").append(std::to_string(cheatStage));
  row("Stage:", stage, -1, [this] {
    cheatStage = (cheatStage + 1) % 4;
    cheatScene = 0;
  });
  const std::string scene =
      std::string(kPcScenesOf[std::size_t(cheatStage)][std::size_t(cheatScene)])
          .append(" : ")
          .append(std::to_string(cheatScene));
  row("Scene:", scene, -1, [this] { cheatScene = (cheatScene + 1) % pcScenes(cheatStage); });
  row("Free-Play", {}, freeplay ? kLabelOn : kLabelOff, [this] {
    freeplay = !freeplay;
    if (const auto set = setFlagSetting) set(freeplay);
  });

  y += rowPitch;
  Widget* start = widgetNew();
  addChild(root, start);
  setRect(start, 0, y, 0, 0);
  setText(start, "Start", kItemFont | CentreX);
  setAction(start, [this] {
    if (const auto begin = startWith) begin(cheatStage, cheatScene, freeplay);
  });

  y += 2 * rowPitch;
  Widget* back = widgetNew();
  addChild(root, back);
  setRect(back, 0, y, 0, 0);
  setLabel(back, kLabelExit, kItemFont | CentreX);
  back->kind = 1;
  setAction(back, [this] { screenMainMenu(); });
}

void Frontend::screenCreatureTest() {
  pageId = kCreatureTest;
  freeTree();
  recorded.clear();
  root = widgetNew();
  setImage(root, kBackdrop, -1, 0);
  testBody = std::clamp(testBody, 0, kPcBodies - 1);

  // A change of the page's values; the page shows them at once.
  const auto change = [this](std::function<void()> step) {
    return [this, step = std::move(step)] {
      step();
      screenCreatureTest();
    };
  };
  // A text across the page (width 0) or in a box of the row's height.
  const auto text = [this](int x, int y, int w, const std::string& shown, std::uint32_t style) {
    Widget* t = widgetNew();
    addChild(root, t);
    setRect(t, x, y, w, w ? rowPitch : 0);
    setText(t, shown, style);
    recorded.push_back(shown);
    return t;
  };
  text(0, 32, 0, "Creature Test", kTitleFont | CentreX);
  text(0, 128, 0, bodyText(testBody), kItemFont | CentreX);
  text(0, 128 + rowPitch, 0, "MO_b1_atk_a", kItemFont | CentreX);
  text(0, 128 + 2 * rowPitch, 0, "yaw " + std::to_string(testYaw), kItemFont | CentreX);

  const bool viewable = showCreature && (!hasCreature || hasCreature(testBody));
  Widget* view = text(0, 136 + 3 * rowPitch, 0, "View in Gallery",
                      kItemFont | CentreX | (viewable ? 0 : kDisabled));
  if (viewable) {
    setAction(view, [this] {
      if (const auto show = showCreature) show(testBody);
    });
    view->help = "Open this creature in the Gallery (3D, its motions)";
  }

  setAction(text(348, 352, 196, "last BO", kItemFont | kLeftMark),
            change([this] { testBody = (testBody + kPcBodies - 1) % kPcBodies; }));
  setAction(text(348, 352, 196, "next BO", kItemFont | AlignRight),
            change([this] { testBody = (testBody + 1) % kPcBodies; }));
  // The motions are shown but do not step.
  text(348, 352 + rowPitch, 196, "last MO", kItemFont | kLeftMark);
  text(348, 352 + rowPitch, 196, "next MO", kItemFont | AlignRight);

  for (const auto& [label, style, turn] : {std::tuple{kLabelLeft, kItemFont | kLeftMark, 180},
                                           std::tuple{kLabelRight, kItemFont | AlignRight, -180}}) {
    Widget* w = widgetNew();
    addChild(root, w);
    setRect(w, 96, 352, 196, rowPitch);
    setLabel(w, label, style);
    setAction(w, change([this, turn = turn] { testYaw += turn; }));
  }

  Widget* back = widgetNew();
  addChild(root, back);
  setRect(back, 0, 416, 0, 0);
  setLabel(back, kLabelExit, kItemFont | CentreX);
  back->kind = 1;
  setAction(back, [this] { screenMainMenu(); });
}

}  // namespace vesk::game
