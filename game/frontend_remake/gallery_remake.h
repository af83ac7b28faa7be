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

// The Gallery page's list layer: up to nine names from `top`, the current
// one lit, chevrons where more rows lie above or below.
void paintGalleryList(Frontend& f, const std::vector<std::string>& names, int index, int top, int n, int m, int c);

// The entry's file as it is laid out in its column: every text with its
// place (`raw`: drawn as it is, already translated), the rule under the
// title, the rows' separators and the card's box. `stacked`: each row's
// label above its value.
struct GalleryFile {
  struct Stat {
    std::string label, value;
  };
  struct Text {
    std::string text;
    float x, y, size;
    unsigned colour;
    int align, seed;
    bool raw;
  };
  struct Separator {
    float y, width;
  };
  struct Box {
    float x = 0, y = 0, w = 0, h = 0;
  };
  std::vector<Stat> rows;
  std::vector<Text> texts;
  std::vector<Separator> separators;
  float ruleY = 0;
  Box card;
  bool stacked = false;
};
// `text` (translated unless the front end says not) broken at spaces into
// lines no wider than `width` at `size`, or by the language's own breaker
// when a language file is in use; a word too wide stands alone.
std::vector<std::string> wrapLines(Frontend& f, const std::string& text, float size, float width);
// The file of `t` in the column X..X + W down to `bottom`, with a card of
// cardW x cardH pixels (0: none).
GalleryFile layoutGalleryFile(Frontend& f, const Frontend::GalleryText& t, int cardW, int cardH, int X, int W,
                              int bottom);
// Paints that file; the front end's no-translation flag is as it was after.
void paintGalleryFile(Frontend& f, const Frontend::GalleryText& t, const GalleryCardCopy& card, int X, int W,
                      int bottom);

}  // namespace vesk::game
