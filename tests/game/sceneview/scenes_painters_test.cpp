#include "game/sceneview/scenes_painters.h"

#include <gtest/gtest.h>

#include <cmath>
#include <sstream>
#include <string>
#include <vector>

#include "tests/game/frontend_remake/remake_canvas.h"

namespace {

using vesk::game::paintScenesDetail;
using vesk::game::paintScenesList;
using vesk::game::ScenesCover;
using vesk::game::ScenesListLine;

class ScenesPainters : public vesk::test::RemakeCanvas {
 protected:
  ScenesPainters() : RemakeCanvas(1280, 480) {}
  int alpha(int x, int y) const { return px(x, y)[3]; }
  // Whether any pixel of canvas rows [top, bottom) is drawn.
  bool rowsDrawn(int top, int bottom) const {
    for (int y = top; y < bottom; ++y)
      for (int x = 0; x < width; ++x)
        if (alpha(x, y) != 0) return true;
    return false;
  }
};

TEST_F(ScenesPainters, AHeadingsRuleFadesFromATenthAtItsLeftEnd) {
  // Column at x 40, 200 units wide; the heading's top at 20: its rule is
  // units 36 to 37, canvas rows 72 and 73, from unit 46 (pixel 92).
  paintScenesList(fe, {{-1, "Chapter 1", 20}}, 0, 40, 200, {});
  EXPECT_NEAR(alpha(92, 72), 0.1 * 255, 1.0);
  EXPECT_NEAR(alpha(92, 73), 0.1 * 255, 1.0);
  EXPECT_EQ(alpha(92, 74), 0);
  EXPECT_EQ(alpha(91, 72), 0);
  EXPECT_EQ(alpha(480, 72), 0);  // ends at the column's right edge
  for (int x = 93; x < 480; ++x) EXPECT_LE(alpha(x, 72), alpha(x - 1, 72)) << x;
  EXPECT_EQ(px(92, 72)[0], 255);  // white, not tinted
  EXPECT_TRUE(rowsDrawn(48, 70)) << "the heading's text";
}

TEST_F(ScenesPainters, TheChosenRowIsHighlightedWithABrightEdge) {
  paintScenesList(fe, {{3, "1-04 Fall backside", 100}, {4, "1-06 Reload shoot", 117}}, 3, 40, 200, {});
  // The edge: units 36 to 38.5 from the column's x - 4.
  const std::uint32_t edge = fe.tint(0xD0180E);
  const std::uint8_t* p = px(72, 210);
  EXPECT_GE(p[3], 240);
  EXPECT_NEAR(p[0], (edge >> 16) & 0xFF, 12);
  EXPECT_NEAR(p[1], (edge >> 8) & 0xFF, 12);
  // The highlight fades out towards the right edge and stops with the row.
  EXPECT_GT(alpha(90, 201), alpha(400, 201));
  EXPECT_LT(alpha(478, 201), 3);
  EXPECT_EQ(alpha(72, 234 + 2), 0) << "the next row is not highlighted";
  EXPECT_TRUE(rowsDrawn(234, 268)) << "the next row's texts";
}

TEST_F(ScenesPainters, LinesUnderTheOpenActorListAreLeftOut) {
  const std::vector<ScenesListLine> lines = {{0, "1-00 The opening run", 100}, {1, "1-02 Walk and shoot", 150}};
  paintScenesList(fe, lines, 5, 40, 200, ScenesCover{300, 110, 100, 30});  // covers 110 to 140
  EXPECT_FALSE(rowsDrawn(200, 234));
  EXPECT_TRUE(rowsDrawn(300, 334));
  clear();
  paintScenesList(fe, lines, 5, 40, 200, ScenesCover{300, 117, 0, 30});  // no width: no list
  EXPECT_TRUE(rowsDrawn(200, 234));
  clear();
  paintScenesList(fe, lines, 5, 40, 200, ScenesCover{300, 116, 100, 34});  // one unit over the first, up to the second
  EXPECT_FALSE(rowsDrawn(200, 234));
  EXPECT_TRUE(rowsDrawn(300, 334));
}

TEST_F(ScenesPainters, ATitleTooWideShrinksButNotBelowSixteen) {
  const std::string title = "The Hangedman's defeat";
  const float wide = fe.rTextWidth(title, 26);
  ASSERT_GT(wide, 0);
  EXPECT_EQ(vesk::game::scenesTitleSize(fe, title, wide), 26);
  EXPECT_NEAR(vesk::game::scenesTitleSize(fe, title, wide * 0.8f), 26 * 0.8f, 1e-3);
  EXPECT_EQ(vesk::game::scenesTitleSize(fe, title, wide / 2), 16);  // not 13
}

TEST_F(ScenesPainters, TheDescriptionBreaksAtSpacesWithinThePanel) {
  const std::string text = "Chapter 1, scene 04, route 1:0=1,1:5=1: two bodies, as in a 2-player game";
  const float w = fe.rTextWidth("Chapter 1, scene 04,", 11) + 1;
  const auto lines = vesk::game::scenesDetailLines(fe, text, w);
  ASSERT_GE(lines.size(), 3u);
  EXPECT_EQ(lines[0], "Chapter 1, scene 04,");
  std::string joined;
  for (const std::string& l : lines) {
    if (l.find(' ') != std::string::npos) {
      EXPECT_LE(fe.rTextWidth(l, 11), w) << l;
    }
    joined.append(joined.empty() ? "" : " ").append(l);
  }
  EXPECT_EQ(joined, text);
  // A word wider than the panel stands alone.
  EXPECT_EQ(vesk::game::scenesDetailLines(fe, "a 1:0=1,1:5=1 b", 5),
            (std::vector<std::string>{"a", "1:0=1,1:5=1", "b"}));
}

TEST_F(ScenesPainters, TheDetailPanelDrawsItsPartsAndKeepsTheTranslationSwitch) {
  fe.noTranslate = false;
  paintScenesDetail(fe, "Ladder", "Chapter 1, scene 03, route 1:3=1: two bodies, as in a 2-player game", 2, 20, 300,
                    260);
  EXPECT_FALSE(fe.noTranslate);
  // The title from 34 at size 26, the rule at 68 (canvas rows 136 to 138),
  // strongest at its left end.
  EXPECT_TRUE(rowsDrawn(60, 130));
  EXPECT_NEAR(alpha(600, 136), (0.9 + 0.08) * 255, 2.0);
  EXPECT_LT(alpha(1118, 136), 0.1 * 255);
  EXPECT_TRUE(rowsDrawn(150, 170)) << "the Cut-scene line";
  EXPECT_TRUE(rowsDrawn(196, 230)) << "the description";
}

}  // namespace
