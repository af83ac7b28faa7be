// Where a player clicks what a menu page shows: the widget that shows a
// text, found in the page's layout as the front end lays it out, and that
// point of the menus' picture on the screen, through the curve of the CRT
// filter the menus are shown with.
#pragma once

#include <algorithm>
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "game/frontend/frontend.h"
#include "render/crt.h"

namespace vesk::test {

// Where a click reaches the n-th widget (in reading order) that shows
// `text` or has it as its help, one that acts when clicked if there is
// one: the middle of its picture or text where it takes only those, else
// of its box (of its first line for a text whose box is its parent's), in
// menu units. False when the page has none.
inline bool menuTextPoint(game::Frontend& f, const std::string& text, int nth, int& x, int& y,
                          std::array<int, 4>* box = nullptr) {
  constexpr int kMenuHeight = 480, kTextLine = 24;  // the menus' canvas, the menu font's height
  struct Found {
    int y, x;
    game::Widget* w;
    int bx, by, bw, bh;
  };
  std::vector<Found> found;
  bool acting = false;
  // Each widget's box, as the front end lays them out: relative to its
  // parent's, a size of 0 the parent's.
  const auto walk = [&](const auto& self, game::Widget* w, int fx, int fy, int fw, int fh) -> void {
    for (; w; w = w->next) {
      const int bx = fx + w->x, by = fy + w->y, bw = w->w ? w->w : fw, bh = w->h ? w->h : fh;
      const std::string shown = w->flags & game::UsesId ? game::Frontend::label(w->id) : w->text;
      if ((shown == text || w->help == text) && (w->onActivate || !acting)) {
        if (w->onActivate && !acting) found.clear();
        acting = acting || w->onActivate;
        found.push_back({by, bx, w, bx, by, bw, bh});
      }
      self(self, w->firstChild, bx, by, bw, bh);
    }
  };
  walk(walk, f.root, 0, 0, f.logicalWidth, kMenuHeight);
  std::sort(found.begin(), found.end(), [](const Found& a, const Found& b) {
    return a.y != b.y ? a.y < b.y : a.x < b.x;
  });
  if (nth >= static_cast<int>(found.size())) return false;
  const Found& at = found[static_cast<std::size_t>(nth)];
  if (box) *box = {at.bx, at.by, at.bw, at.bh};
  x = at.bx + at.bw / 2;
  // A line of text whose box is its parent's: the middle of the line.
  y = at.w->h == 0 && !at.w->text.empty() ? at.by + kTextLine / 2 : at.by + at.bh / 2;
  // A picture or a text that takes only its own clicks lies where its
  // flags place it in the box.
  int sw = 0, sh = 0;
  if (at.w->hit == &game::Frontend::hitImage) {
    sw = f.menuSprites.width(at.w->id);
    sh = f.menuSprites.height(at.w->id);
  } else if (at.w->hit == &game::Frontend::hitText) {
    f.measure(at.w->flags & game::UsesId ? game::Frontend::label(at.w->id) : at.w->text, at.w->flags, sw, sh);
  } else {
    return true;
  }
  const std::uint32_t flags = at.w->flags;
  x = at.bx + (flags & game::CentreX ? (at.bw - sw) / 2 : flags & game::AlignRight ? at.bw - sw : 0) + sw / 2;
  y = at.by + (flags & game::CentreY ? (at.bh - sh) / 2 : flags & game::AlignBottom ? at.bh - sh : 0) + sh / 2;
  return true;
}

// Where a point of the menus' picture shows in a window of width x height
// whose menus the CRT filter of `crt` shows.
inline void menuShownAt(const CrtSettings& crt, float& x, float& y, int width, int height) {
  Crt screen;
  screen.configure(crt, 480, width);
  screen.toScreen(x, y, width, height);
}

}  // namespace vesk::test
