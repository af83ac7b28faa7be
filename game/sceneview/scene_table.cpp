/*
 * Holds the fixed list of cut scenes and turns its rows into menu texts. The labels, the
 * descriptive line and the lookup all read it through sceneEntries, so a row number means the same
 * scene in each. The list is built on the first call and stays until the program ends, so
 * references into it remain valid.
 */
#include "game/sceneview/scene_table.h"

#include <cstddef>
#include <cstdio>
#include <iterator>

namespace vesk::game {
namespace {

// Chapters count from 0 here but from 1 inside the route text: scene 10 has chapter 1 and the
// route "2:5=0". Rows are known by position, so inserting one shifts the numbers of those after
// it.
constexpr SceneEntry kScenes[] = {
    {0, 0, "The opening run", "", 1},
    {0, 2, "Walk and shoot", "1:0=1", 1},
    {0, 3, "Ladder", "1:3=1", 0},
    {0, 4, "Fall backside", "1:0=1,1:5=1", 0},
    {0, 6, "Reload shoot", "1:3=1", 1},
    {0, 7, "Jump down a", "1:3=1", 1},
    {0, 8, "Finish pose", "", 0},
    {1, 9, "Stance shoot", "", 1},
    {1, 11, "Jump down c", "", 1},
    {1, 12, "Reload kick", "", 1},
    {1, 10, "Jump down b", "2:5=0", 1},
    {1, 14, "Rattle door", "", 0},
    {1, 21, "The Hangedman's defeat", "", 0},
    {2, 15, "Jump down", "", 0},
    {2, 21, "The Hermit's defeat", "", 0},
    {3, 17, "Dash", "", 0},
    {3, 18, "Second scene", "", 0},
    {3, 21, "The Magician's defeat", "", 0},
    {3, 19, "Goodbye Morthane", "", 0},
    {3, 20, "Staff roll", "", 0},
};

}  // namespace

const std::vector<SceneEntry>& sceneEntries() {
  static const std::vector<SceneEntry> table(std::begin(kScenes), std::end(kScenes));
  return table;
}

std::vector<std::string> sceneRowLabels() {
  std::vector<std::string> labels;
  for (const SceneEntry& e : sceneEntries()) {
    char text[80];
    std::snprintf(text, sizeof text, "%d-%02d %s", e.chapter + 1, e.scene, e.title);
    labels.emplace_back(text);
  }
  return labels;
}

std::string sceneLine(int row) {
  const std::vector<SceneEntry>& table = sceneEntries();
  if (row < 0 || static_cast<std::size_t>(row) >= table.size()) return {};
  const SceneEntry& e = table[static_cast<std::size_t>(row)];
  // The special scenes return fixed lines first; row 1 falls through to "Chapter 1, scene 02,
  // route 1:0=1: four bodies with 3 or 4 players".
  if (e.scene == kSceneBossDefeat) return "The boss's defeat: from the killing shot (Free Cam: F / L3)";
  if (e.scene == kSceneStaffRoll) return "The ending's staff roll (the credits), after the farewell, up to the END card";
  if (e.scene == kSceneEnding) return "The ending, after the Magician: players 3 and 4 follow player 2 a beat later";
  const bool routed = e.route[0] != '\0';
  char text[200];
  std::snprintf(text, sizeof text, "Chapter %d, scene %02d%s%s: %s", e.chapter + 1, e.scene, routed ? ", route " : "",
                routed ? e.route : "", e.fourBodies ? "four bodies with 3 or 4 players" : "two bodies, as in a 2-player game");
  return text;
}

// The scene number alone is not enough, as 21 occurs in three chapters: chapter 2 gives row 12,
// chapter 3 row 14.
int sceneEntryOf(int chapter, int scene) {
  const std::vector<SceneEntry>& table = sceneEntries();
  for (std::size_t i = 0; i < table.size(); ++i)
    if (table[i].chapter + 1 == chapter && table[i].scene == scene) return static_cast<int>(i);
  return -1;
}

}  // namespace vesk::game
