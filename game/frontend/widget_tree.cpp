// The page's widget tree: making and linking widgets, their contents and
// handlers, the stack of layout frames that gives each widget its box while
// the tree is walked, the hover, draw and activation walks, the standard hit
// tests and the image drawing of MENU sprites.
//
// A handler may rebuild the page while a walk runs. Every walk therefore
// looks at `walking` before it touches the widget it came from again: a
// rebuild clears it, and the widgets it deleted are never read.
#include <algorithm>
#include <cmath>

#include "game/frontend/frontend.h"
#include "game/frontend/page_canvas.h"
#include "lang/language.h"

namespace vesk::game {

namespace {

constexpr int kHeight = 480;
constexpr std::uint32_t kContentBits = 0x01FE | UsesId | OwnText;

// The frame the next widget is placed in: the top of the stack, or the
// root frame while nothing is on it.
Frontend::LayoutFrame topFrame(const Frontend& f) {
  if (!f.layoutStack.empty()) return f.layoutStack.back();
  return {nullptr, 0, 0, f.logicalWidth, kHeight};
}

void popFrame(Frontend& f) {
  if (f.layoutStack.size() > 1) f.layoutStack.pop_back();
}

bool inside(int px, int py, int x, int y, int w, int h) {
  return px >= x && py >= y && px < x + w && py < y + h;
}

// Where content of the given size sits in a box by the alignment flags.
void place(std::uint32_t flags, int boxW, int boxH, int w, int h, int& dx, int& dy) {
  dx = flags & CentreX ? (boxW - w) / 2 : flags & AlignRight ? boxW - w : 0;
  dy = flags & CentreY ? (boxH - h) / 2 : flags & AlignBottom ? boxH - h : 0;
}

bool pointerOver(Frontend& f, const Widget& w) {
  int x, y, bw, bh;
  f.absRect(&w, x, y, bw, bh);
  return inside(f.pointerX, f.pointerY, x, y, bw, bh);
}

bool activatable(Frontend& f, Widget& w) {
  return w.onActivate && w.hit && (f.*w.hit)(w, f.pointerX, f.pointerY);
}

}  // namespace

Widget* Frontend::widgetNew() {
  widgets.push_back(std::make_unique<Widget>());
  return widgets.back().get();
}

void Frontend::addChild(Widget* parent, Widget* child) {
  child->next = parent->firstChild;
  parent->firstChild = child;
}

void Frontend::freeTree() {
  while (!widgets.empty()) widgets.pop_back();
  root = nullptr;
  walking = false;
  logicalWidth = 640;
  pageLook = 1;
  rangeOn = rangeHoldsPointer = false;
  std::fill(std::begin(rangeParts), std::end(rangeParts), nullptr);
  remakeRebuild = nullptr;
  remakeRowHook = nullptr;
  tabIndex = -1;
  jukeboxTime = jukeboxBar = nullptr;
  jukeboxRows.clear();
  freeBars();
}

void Frontend::setRect(Widget* w, int x, int y, int width, int height) {
  w->x = x;
  w->y = y;
  w->w = width;
  w->h = height;
}

void Frontend::setLabel(Widget* w, int label, std::uint32_t style) {
  w->id = std::int16_t(label);
  w->text.clear();
  w->flags = (w->flags & ~kContentBits) | style | TextMark | UsesId;
  w->draw = &Frontend::drawText;
}

void Frontend::setText(Widget* w, const std::string& text, std::uint32_t style) {
  w->text = text;
  w->id = -1;
  w->flags = (w->flags & ~kContentBits) | style | TextMark | OwnText;
  w->draw = &Frontend::drawText;
}

void Frontend::setImage(Widget* w, int sprite, int hoverSprite, std::uint32_t style) {
  w->id = std::int16_t(sprite);
  w->hoverId = std::int16_t(hoverSprite);
  w->flags = (w->flags & ~kContentBits) | style | ImageMark | UsesId;
  w->draw = &Frontend::drawImage;
}

void Frontend::setHandlers(Widget* w, std::function<void(Widget&)> callback,
                           bool (Frontend::*hitTest)(Widget&, int, int)) {
  w->onActivate = std::move(callback);
  w->hit = hitTest;
  w->flags |= Active;
}

void Frontend::stackReset() {
  layoutStack.assign(1, LayoutFrame{nullptr, 0, 0, logicalWidth, kHeight});
}

// A child of size 0 fills what is left of its parent beyond its offset.
void Frontend::push(Widget* w) {
  const LayoutFrame t = topFrame(*this);
  layoutStack.push_back(
      {w, t.x + w->x, t.y + w->y, w->w ? w->w : t.w - w->x, w->h ? w->h : t.h - w->y});
}

// A widget's own box of size 0 is the whole size of its parent.
void Frontend::absRect(const Widget* w, int& x, int& y, int& width, int& height) const {
  const LayoutFrame t = topFrame(*this);
  x = t.x + w->x;
  y = t.y + w->y;
  width = w->w ? w->w : t.w;
  height = w->h ? w->h : t.h;
}

void Frontend::hoverWalk(Widget* first) {
  for (Widget* w = first; w && walking; w = w->next) {
    if (!pointerOver(*this, *w)) continue;
    if (activatable(*this, *w)) w->flags |= Hovered;
    if (!w->help.empty()) hoverHelp = w->help;
    if (w->firstChild) {
      push(w);
      hoverWalk(w->firstChild);
      if (!walking) break;
    }
  }
  popFrame(*this);
}

void Frontend::drawWalk(Widget* first) {
  for (Widget* w = first; w && walking; w = w->next) {
    if (w->draw && !w->hidden && !w->hiddenToo && (!(w->flags & Blink) || blinkPhase)) {
      drawW(*w);
      if (!walking) break;
    }
    if (w->flags & Hovered && w->spreadHover)
      for (Widget* c = w->firstChild; c; c = c->next) c->flags |= Hovered;
    w->flags &= ~std::uint32_t(Hovered);
    if (w->firstChild) {
      push(w);
      drawWalk(w->firstChild);
      if (!walking) break;
    }
  }
  popFrame(*this);
}

void Frontend::activateWalk(Widget* first) {
  for (Widget* w = first; w && walking; w = w->next) {
    if (!pointerOver(*this, *w)) continue;
    if (activatable(*this, *w)) {
      walking = false;
      // The callback may delete the widget and the callback with it.
      const std::function<void(Widget&)> action = w->onActivate;
      action(*w);
      break;
    }
    if (w->firstChild) {
      push(w);
      activateWalk(w->firstChild);
      if (!walking) break;
    }
  }
  popFrame(*this);
}

void Frontend::drawW(Widget& w) {
  if (!w.draw) return;
  if (!w.preTranslated) {
    (this->*w.draw)(w);
    return;
  }
  const bool was = noTranslate;
  noTranslate = true;
  (this->*w.draw)(w);
  noTranslate = was;
}

void Frontend::activate() {
  walking = true;
  stackReset();
  activateWalk(root);
  walking = false;
}

bool Frontend::hitText(Widget& w, int x, int y) {
  int bx, by, bw, bh, dx, dy, tw, th;
  absRect(&w, bx, by, bw, bh);
  const std::string text = w.flags & UsesId ? label(w.id) : w.text;
  measure(text, w.flags, tw, th);
  // A TrueType text is narrowed and capped as it is drawn.
  if (!noTranslate && lang::on() && lang::fontFor(lang::tr(text))) {
    tw = int(std::ceil(std::min(1.0f, w.textScale) * float(tw)));
    if (w.maxTextWidth > 0) tw = std::min(tw, w.maxTextWidth);
  }
  const std::uint32_t flags = w.rtlMirror && lang::rtl() ? w.flags ^ AlignRight : w.flags;
  place(flags, bw, bh, tw, th, dx, dy);
  return inside(x, y, bx + dx, by + dy, tw, th);
}

bool Frontend::hitRect(Widget& w, int x, int y) {
  int bx, by, bw, bh;
  absRect(&w, bx, by, bw, bh);
  return inside(x, y, bx, by, bw, bh);
}

bool Frontend::hitImage(Widget& w, int x, int y) {
  int bx, by, bw, bh, dx, dy;
  absRect(&w, bx, by, bw, bh);
  const int sw = menuSprites.width(w.id), sh = menuSprites.height(w.id);
  place(w.flags, bw, bh, sw, sh, dx, dy);
  return inside(x, y, bx + dx, by + dy, sw, sh);
}

void Frontend::drawImage(Widget& w) {
  // Every classic page's root is its backdrop picture, which gives way to
  // the live picture whose pixels are here (the paused game's).
  if (&w == root && pageLook == 1 && livePixels && liveW > 0 && liveH > 0) {
    drawLiveBackdrop();
    return;
  }
  const int sprite = w.flags & Hovered && w.hoverId != -1 ? w.hoverId : w.id;
  int bx, by, bw, bh, dx, dy;
  absRect(&w, bx, by, bw, bh);
  place(w.flags, bw, bh, menuSprites.width(sprite), menuSprites.height(sprite), dx, dy);
  blit(sprite, bx + dx, by + dy);
}

void Frontend::blit(int sprite, int x, int y) {
  if (!canvas) return;
  if (pageLook == 1) {
    menuSprites.draw(*canvas, sprite, x, y, 0, 0, logicalWidth, kHeight, logicalWidth);
    return;
  }
  // Remake pages: scaled by nearest neighbour, the pixels copied unblended.
  const int w = menuSprites.width(sprite), h = menuSprites.height(sprite);
  const std::vector<std::uint8_t> image = menuSprites.image(sprite);
  if (w <= 0 || h <= 0 || image.size() < std::size_t(w) * std::size_t(h) * 4) return;
  const long cw = pageCanvasW(*this), ch = pageCanvasH(*this);
  if (canvas->size() < std::size_t(cw) * std::size_t(ch) * 4) return;
  const long ox = std::lround(double(x) * scale), oy = std::lround(double(y) * scale);
  const int rows = int(scale * float(h)), cols = int(scale * float(w));
  for (int j = 0; j < rows; ++j) {
    const long ty = oy + j;
    if (ty < 0 || ty >= ch) continue;
    const int sy = std::min(h - 1, int(float(j) / scale));
    for (int o = 0; o < cols; ++o) {
      const long tx = ox + o;
      if (tx < 0 || tx >= cw) continue;
      const int sx = std::min(w - 1, int(float(o) / scale));
      const std::uint8_t* s =
          image.data() + 4 * (std::size_t(sy) * std::size_t(w) + std::size_t(sx));
      if (!s[3]) continue;
      std::copy(s, s + 4,
                canvas->data() + 4 * (std::size_t(ty) * std::size_t(cw) + std::size_t(tx)));
    }
  }
}

void Frontend::drawMirrored(int sprite, int x, int y) {
  if (!canvas) return;
  const int w = menuSprites.width(sprite), h = menuSprites.height(sprite);
  const std::vector<std::uint8_t> image = menuSprites.image(sprite);
  if (w <= 0 || h <= 0 || image.size() < std::size_t(w) * std::size_t(h) * 4) return;
  const long rowsHere = long(canvas->size() / (std::size_t(std::max(logicalWidth, 1)) * 4));
  const long bottom = std::min<long>(kHeight, rowsHere);
  for (int r = 0; r < h; ++r) {
    const long ty = long(y) + r;
    if (ty < 0 || ty >= bottom) continue;
    for (int c = 0; c < w; ++c) {
      const std::uint8_t* s = image.data() + 4 * (std::size_t(r) * std::size_t(w) + std::size_t(c));
      const long tx = long(x) + (w - 1 - c);
      if (!s[3] || tx < 0 || tx >= logicalWidth) continue;
      std::copy(
          s, s + 3,
          canvas->data() + 4 * (std::size_t(ty) * std::size_t(logicalWidth) + std::size_t(tx)));
    }
  }
}

// The first activatable widget showing the text, depth first; each
// widget's box is taken in its parent's box.
bool Frontend::widgetCentre(const std::string& text, int& x, int& y) {
  const auto search = [&](const auto& self, Widget* first, const LayoutFrame& frame) -> bool {
    for (Widget* w = first; w; w = w->next) {
      const LayoutFrame box{w, frame.x + w->x, frame.y + w->y, w->w ? w->w : frame.w,
                            w->h ? w->h : frame.h};
      if (w->onActivate && (w->flags & UsesId ? label(w->id) : w->text) == text) {
        x = box.x + box.w / 2;
        y = box.y + box.h / 2;
        return true;
      }
      if (self(self, w->firstChild, box)) return true;
    }
    return false;
  };
  return search(search, root, LayoutFrame{nullptr, 0, 0, logicalWidth, kHeight});
}

std::string Frontend::focusText() {
  if (pageLook != 2 || !root) return {};
  for (const Widget* w = root->firstChild; w; w = w->next)
    if (w->focusable && inside(pointerX, pointerY, w->x, w->y, w->w, w->h)) return w->text;
  return {};
}

}  // namespace vesk::game
