// The two painters of the remake look's Scenes page: the scene list in its
// scrolling column and the chosen scene's detail panel. They draw into the
// front end's canvas in layout units (the front end's scale turns them into
// canvas pixels).
#pragma once

#include <string>
#include <vector>

namespace vesk::game {
class Frontend;

// One line of the scene list: its scene row (negative for a heading), its
// text (the row's label, or the heading) and its top.
struct ScenesListLine {
  int row = -1;
  std::string text;
  int y = 0;
};

// The open actor list's rectangle; a width of 0 or less is no list.
struct ScenesCover {
  float x = 0, y = 0, w = 0, h = 0;
};

// Paints the list lines of a column at x, `width` units wide; the chosen
// row is highlighted and lines under the open actor list are left out.
void paintScenesList(Frontend& f, const std::vector<ScenesListLine>& lines, int chosen, float x, float width,
                     const ScenesCover& cover);

// The size the detail panel draws a title at in a panel w units wide.
float scenesTitleSize(const Frontend& f, const std::string& title, float w);

// The description broken into lines that fit w at the description's size.
std::vector<std::string> scenesDetailLines(const Frontend& f, const std::string& text, float w);

// Paints the detail panel at x, w units wide: the title, its rule, the
// scene's place among the rows and its description.
void paintScenesDetail(Frontend& f, const std::string& title, const std::string& line, int chosen, int rows, float x,
                       float w);

}  // namespace vesk::game
