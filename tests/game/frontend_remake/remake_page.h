// A small remake page for the compositor's tests: widgets whose draw member
// logs the widget (its text and whether it was drawn hot) and fills its box
// with its own colour, so that a test sees what was drawn, when, and where.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "game/frontend/frontend.h"

namespace vesk::test {

struct PaintedPage : game::Frontend {
  struct Draw {
    std::string text;
    bool hot = false;
  };
  std::vector<Draw> drawn;
  unsigned hotColour = 0x00FF00;

  // Fills the widget's box (logical units) with its `tint`, or `hotColour`
  // while hot, at opacity `drawKey` / 255 (0: opaque).
  void paint(game::Widget& w) {
    const bool hot = (w.flags & game::Hovered) != 0;
    drawn.push_back({w.text, hot});
    int x = 0, y = 0, bw = 0, bh = 0;
    absRect(&w, x, y, bw, bh);
    const float alpha = w.drawKey ? float(w.drawKey) / 255.0f : 1.0f;
    const int x0 = int(float(x) * scale), x1 = int(float(x + bw) * scale);
    const int y0 = int(float(y) * scale), y1 = int(float(y + bh) * scale);
    for (int py = y0; py < y1; ++py)
      for (int px = x0; px < x1; ++px) rBlend(px, py, hot ? hotColour : w.tint, alpha);
  }

  std::vector<std::string> texts() const {
    std::vector<std::string> out;
    for (const Draw& d : drawn) out.push_back(d.text);
    return out;
  }

  // A fresh remake page of the given name and width at scale 2.
  void begin(const std::string& name, int width = 200) {
    freeTree();
    root = widgetNew();
    pageLook = 2;
    logicalWidth = width;
    scale = 2.0f;
    pageName = name;
    ++pageBuild;
  }

  // A child of `parent` (the root when null) that paints itself; children
  // are listed in the order they were added.
  game::Widget* add(int x, int y, int w, int h, const std::string& text, unsigned colour,
                    game::Widget* parent = nullptr) {
    game::Widget* c = widgetNew();
    setRect(c, x, y, w, h);
    c->text = text;
    c->tint = colour;
    c->draw = static_cast<void (game::Frontend::*)(game::Widget&)>(&PaintedPage::paint);
    parent = parent ? parent : root;
    if (!parent->firstChild) {
      parent->firstChild = c;
    } else {
      game::Widget* last = parent->firstChild;
      while (last->next) last = last->next;
      last->next = c;
    }
    return c;
  }

  // Canvas pixel (x, y) of an RGBA picture `width` pixels wide.
  static std::vector<int> at(const std::vector<std::uint8_t>& pixels, int width, int x, int y) {
    const std::uint8_t* p = pixels.data() + (std::size_t(y) * std::size_t(width) + std::size_t(x)) * 4;
    return {p[0], p[1], p[2], p[3]};
  }
};

}  // namespace vesk::test
