/*
 * Table-driven checks of the scene page's state and of the texts made from it. The first test
 * sends one menu code at a time to scenesChoice, which edits the viewer in place and returns
 * whether to play and whether the cast changed. The second sets up a viewer by hand and reads back
 * what scenesText builds for the page. The two meet in SceneView: what a choice writes there is
 * what the texts show next.
 */
#include "game/sceneview/scenes_choice.h"

#include <gtest/gtest.h>

#include <vector>

#include "game/sceneview/scene_view.h"

namespace {

using vesk::game::SceneView;
using vesk::game::scenesChoice;

TEST(ScenesChoice, EachCodeChangesItsChoice) {
  struct Case {
    // Codes from 100 pick a row, 10 to 13 step a role's actor forward, 20 steps role 0 back, and
    // -1000 - 100 * role - actor casts directly: -1215 gives role 2 actor 15.
    int code;
    bool pc;
    std::vector<int> state;  // row, players, models, clean view, subtitles, cast 0 to 3
    bool play, castChanged;
  };
  // From row 5, 4 players, arcade models, both switches on, the default cast.
  const Case cases[] = {
      {0, true, {5, 1, 0, 1, 1, 0, 1, 2, 3}, false, false},
      {1, true, {5, 4, 1, 1, 1, 0, 1, 2, 3}, false, false},
      {1, false, {5, 4, 0, 1, 1, 0, 1, 2, 3}, false, false},  // no PC set: unchanged
      {2, true, {5, 4, 0, 1, 1, 0, 1, 2, 3}, true, false},
      {3, true, {5, 4, 0, 1, 1, 0, 1, 2, 3}, false, false},
      {4, true, {5, 4, 0, 0, 1, 0, 1, 2, 3}, false, false},
      {5, true, {5, 4, 0, 1, 0, 0, 1, 2, 3}, false, false},
      {10, true, {5, 4, 0, 1, 1, 1, 1, 2, 3}, false, true},
      {13, true, {5, 4, 0, 1, 1, 0, 1, 2, 4}, false, true},
      {20, true, {5, 4, 0, 1, 1, 17, 1, 2, 3}, false, true},
      {-1000 - 200 - 15, true, {5, 4, 0, 1, 1, 0, 1, 15, 3}, false, true},
      {-1000 - 300 - 17, true, {5, 4, 0, 1, 1, 0, 1, 2, 17}, false, true},
      {-1000 - 18, true, {5, 4, 0, 1, 1, 0, 1, 2, 3}, false, false},  // no actor 18
      {-1400, true, {5, 4, 0, 1, 1, 0, 1, 2, 3}, false, false},       // no role 4
      {100, true, {0, 4, 0, 1, 1, 0, 1, 2, 3}, false, false},
      {119, true, {19, 4, 0, 1, 1, 0, 1, 2, 3}, false, false},
      {150, true, {19, 4, 0, 1, 1, 0, 1, 2, 3}, false, false},  // clamped to the last row
      {7, true, {5, 4, 0, 1, 1, 0, 1, 2, 3}, false, false},
  };
  for (const Case& c : cases) {
    // A fresh viewer per case keeps one code's effect out of the next; fields not set here keep
    // their defaults, which the table's expected states rely on.
    SceneView v;
    v.row = 5;
    v.message = "Scene 08 was not reached";
    const auto out = scenesChoice(v, c.code, c.pc);
    // Comparing the whole state at once also catches a code that changes a field it should leave
    // alone.
    const std::vector<int> state = {v.row,       v.players,  v.models,  v.cleanView, v.subtitles,
                                    v.cast[0],   v.cast[1],  v.cast[2], v.cast[3]};
    EXPECT_EQ(state, c.state) << c.code;
    EXPECT_EQ(out.play, c.play) << c.code;
    EXPECT_EQ(out.castChanged, c.castChanged) << c.code;
    // Picking a row drops the old message, even when the row is clamped; the other codes keep it.
    EXPECT_EQ(v.message.empty(), c.code >= 100) << c.code;
  }
  // The player count wraps from 4 to 1, then goes on to 2.
  SceneView v;
  v.players = 4;
  scenesChoice(v, 0, true);
  scenesChoice(v, 0, true);
  EXPECT_EQ(v.players, 2);
}

TEST(ScenesChoice, ThePagesTextsFollowTheViewer) {
  SceneView v;
  v.row = 10;
  v.players = 3;
  v.models = 1;
  v.cleanView = false;
  // Casting actor 16 in role 1 changes the cast name and index below, while the role's own title
  // stays "G's part".
  v.cast[1] = 16;
  v.message = "Scene 10 was not reached: the play went another way, frame 9.";
  const auto t = vesk::game::scenesText(v, false);
  ASSERT_EQ(t.rows.size(), 20u);
  EXPECT_EQ(t.rows[10], "2-10 Jump down b");
  EXPECT_EQ(t.scene, 10);
  EXPECT_EQ(t.line, "Chapter 2, scene 10, route 2:5=0: four bodies with 3 or 4 players");
  EXPECT_EQ(t.message, v.message);
  EXPECT_EQ(t.players, 3);
  EXPECT_TRUE(t.pcModels);
  EXPECT_FALSE(t.pcReady);
  EXPECT_FALSE(t.cleanView);
  EXPECT_TRUE(t.subtitles);
  EXPECT_EQ(t.roles, (std::vector<std::string>{"Vardell's part", "G's part", "Player 3's part", "Player 4's part"}));
  EXPECT_EQ(t.cast, (std::vector<std::string>{"Vardell", "Dr. Morthane (Dead)", "Player 3", "Player 4"}));
  EXPECT_EQ(t.castIndex, (std::vector<int>{0, 16, 2, 3}));
  // With 18 actors the last index is 17, which is why stepping back from actor 0 gives 17 and
  // casting 18 is refused above.
  ASSERT_EQ(t.actors.size(), 18u);
  EXPECT_EQ(t.actors[11], "Researcher (woman)");
}

}  // namespace
