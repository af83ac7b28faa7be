// The twenty cut scenes that the viewer offers: each one's chapter, the
// arcade program's player-scene number, title, the route choices that lead
// to it and whether it shows four bodies with 3 or 4 players; their labels
// and descriptive lines for the menus.
#pragma once

#include <string>
#include <vector>

namespace vesk::game {

struct SceneEntry {
  int chapter = 0;  // 0-based (shown as 1 to 4)
  // The player-scene number; 19 the ending after the Magician, 20 the
  // staff roll, 21 a boss's defeat.
  int scene = 0;
  const char* title = "";
  // "chapter:branch=choice" items joined by commas (chapter 1-based); or empty.
  const char* route = "";
  int fourBodies = 0;
};

// The scene numbers of the special rows.
inline constexpr int kSceneEnding = 19, kSceneStaffRoll = 20, kSceneBossDefeat = 21;

// The table, in the order the menus number its rows.
const std::vector<SceneEntry>& sceneEntries();
// "1-02 Walk and shoot": the 1-based chapter, the scene number, the title.
std::vector<std::string> sceneRowLabels();
// The descriptive line of a row (an index past the table gives an empty text).
std::string sceneLine(int row);
// The first row of a 1-based chapter and a scene number, or -1.
int sceneEntryOf(int chapter, int scene);

}  // namespace vesk::game
