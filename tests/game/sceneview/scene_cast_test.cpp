/*
 * Checks how the scene viewer's cast is chosen, shown, written as text and handed to the running
 * game. The cast holds an index into the actor table for each of four roles, and 0, 1, 2, 3 is the
 * default. Stepping and reading a text change those indices; the panel lines and the written text
 * are made from them. applyCast turns them into body types for the runtime while the viewer is not
 * idle, and takes them back once it is.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/sceneview/scene_view.h"
#include "tests/support/runtime_board.h"

namespace {

using vesk::game::SceneView;

std::vector<int> castOf(const SceneView& v) { return {v.cast[0], v.cast[1], v.cast[2], v.cast[3]}; }

TEST(SceneCast, TheActorsAndRoles) {
  const auto& actors = SceneView::actors();
  ASSERT_EQ(actors.size(), 18u);
  EXPECT_STREQ(actors[4].label, "Tamsel");
  EXPECT_EQ(actors[4].body, 34);
  EXPECT_STREQ(actors[17].key, "ztamsel");
  // A role outside 0 to 3 takes the name of the nearest one, whereas castStep ignores such a role.
  EXPECT_STREQ(SceneView::roleName(-5), "Vardell's part");
  EXPECT_STREQ(SceneView::roleName(2), "Player 3's part");
  EXPECT_STREQ(SceneView::roleName(9), "Player 4's part");
}

TEST(SceneCast, StepsWrapAroundAndRolesOutsideTheFourAreIgnored) {
  SceneView v;
  EXPECT_TRUE(v.castDefault());
  v.castStep(0, -1);
  EXPECT_EQ(v.cast[0], 17);
  EXPECT_STREQ(v.castLabel(0), "Tamsel (zombie)");
  EXPECT_FALSE(v.castDefault());
  v.castStep(3, 1);
  EXPECT_EQ(v.cast[3], 4);
  v.cast[3] = 17;
  v.castStep(3, 1);
  EXPECT_EQ(v.cast[3], 0);
  v.castStep(-1, 1);
  v.castStep(4, 1);
  EXPECT_EQ(castOf(v), (std::vector<int>{17, 1, 2, 0}));
}

TEST(SceneCast, TheCastPanelLines) {
  SceneView v;
  v.castRole = 0;
  EXPECT_EQ(v.castLines(), (std::vector<std::string>{
                               "ACTORS  Up / Down role  Left / Right actor  A close",
                               "> Vardell's part: < Vardell >",
                               "G's part: < G >",
                               "Player 3's part: < Player 3 >",
                               "Player 4's part: < Player 4 >",
                           }));
  v.castRole = 3;
  v.cast[3] = 16;
  EXPECT_EQ(v.castLines()[4], "> Player 4's part: < Dr. Morthane (Dead) >");
}

TEST(SceneCast, TheCastTextReadAndWritten) {
  struct Case {
    const char* text;
    bool ok;
    std::vector<int> cast;
  };
  // An empty entry or a lone hyphen keeps the role's default, and entries after the fourth are not
  // read. Keys match in either case, and a number is an index up to 17. On failure the roles read
  // before the bad entry keep their new actors.
  const Case cases[] = {
      {"", true, {0, 1, 2, 3}},
      {"Tamsel,-, 12", true, {4, 1, 12, 3}},
      {",,,w4", true, {0, 1, 2, 14}},
      {"RESEARCHER", true, {13, 1, 2, 3}},
      {"p3,p4,g,vardell,extra", true, {2, 3, 1, 0}},
      {"17,16,15,4", true, {17, 16, 15, 4}},
      {"ztamsel\t ,  r6  ", true, {17, 10, 2, 3}},
      {"x", false, {0, 1, 2, 3}},
      {" -", false, {0, 1, 2, 3}},    // the hyphen check comes before the stripping
      {"g,  ", false, {1, 1, 2, 3}},  // white space only names no actor; the roles read stay
      {"018", false, {0, 1, 2, 3}},   // no leading zeros
      {"18", false, {0, 1, 2, 3}},
      {"+4", false, {0, 1, 2, 3}},
  };
  for (const Case& c : cases) {
    SceneView v;
    // Without the reset this 9 would show up in the rows that leave the third role alone.
    v.cast[2] = 9;  // reset first
    EXPECT_EQ(v.castFrom(c.text), c.ok) << c.text;
    EXPECT_EQ(castOf(v), c.cast) << c.text;
  }
  SceneView v;
  EXPECT_EQ(v.castString(), "vardell,g,p3,p4");
  ASSERT_TRUE(v.castFrom("17,16,15,4"));
  EXPECT_EQ(v.castString(), "ztamsel,morthane2,morthane,tamsel");
  SceneView back;
  ASSERT_TRUE(back.castFrom(v.castString()));
  EXPECT_EQ(castOf(back), castOf(v));
}

TEST(SceneCast, TheRunningGameTakesTheCastWhileTheViewerIsOnAndDropsIt) {
  vesk::test::RuntimeBoard b;
  SceneView v;
  // The fives are a marker: they survive only if applyCast writes nothing.
  b.rt.castTypes = {5, 5, 5, 5};
  v.applyCast(b.rt);  // idle with the override already off: nothing
  EXPECT_EQ(b.rt.castFlag, 0);
  EXPECT_EQ(b.rt.castTypes[0], 5);

  v.state = SceneView::kSeeking;
  v.applyCast(b.rt);
  EXPECT_EQ(b.rt.castFlag, 1);
  EXPECT_EQ(b.rt.castTypes, (std::array<int, 4>{-1, -1, -1, -1}));
  v.cast[1] = 4;  // Tamsel plays G's part
  v.cast[3] = 3;
  v.state = SceneView::kOver;
  v.applyCast(b.rt);
  // Actor 4 has body 34. A role that still has its default actor is passed as -1, and a scene that
  // is over still counts as viewing.
  EXPECT_EQ(b.rt.castTypes, (std::array<int, 4>{-1, 34, -1, -1}));

  v.state = SceneView::kIdle;
  v.applyCast(b.rt);
  EXPECT_EQ(b.rt.castFlag, 0);
  // The types go back to -1, not to what they held before the viewer took over.
  EXPECT_EQ(b.rt.castTypes, (std::array<int, 4>{-1, -1, -1, -1}));
}

}  // namespace
