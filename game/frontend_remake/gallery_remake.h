// What the remake Gallery and Scenes pages share: the page's column metrics
// and the painters of their sliding layers, which paint later, from copies
// of what they show, when the remake renderer asks.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "game/frontend/frontend.h"
#include "game/frontend/gallery_text.h"

namespace vesk::game {

// The page's margin m, category column width c, file width f and the file's
// left edge F, for a page W units wide.
struct GalleryMetrics {
  int m = 20, c = 128, f = 196, F = 424;
};
GalleryMetrics galleryMetrics(int W);

// A copy of the card picture: RGBA pixels without the size head.
struct GalleryCardCopy {
  std::vector<std::uint8_t> pixels;
  int width = 0, height = 0;
};

// One line of the remake Scenes page's list: its scene (-1 a chapter
// heading), its text and its top on the page.
struct SceneLine {
  int scene = -1;
  std::string text;
  int y = 0;
};

// The Gallery page's list layer: up to nine names from `top`, the current
// one lit; and its file layer: the entry's paper file with its name, texts
// and card picture, in the column F..F + f above the tabs.
void paintGalleryList(Frontend& f, const std::vector<std::string>& names, int index, int top, int n, int m, int c);
void paintGalleryFile(Frontend& f, const Frontend::GalleryText& t, const GalleryCardCopy& card, int F, int width,
                      int tabsTop);
// The Scenes page's list layer (the shown lines, the chosen scene lit, none
// under the open actor list) and its file layer (the scene's title, its
// number and its line).
void paintScenesList(Frontend& f, const std::vector<SceneLine>& lines, int scene, int x, int width);
void paintScenesFile(Frontend& f, const std::string& title, const std::string& line, int scene, int scenes, int F,
                     int width);

}  // namespace vesk::game
