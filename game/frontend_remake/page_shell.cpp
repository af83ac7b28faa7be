// The shell that every remake page shares: starting a page (its state, its
// root), the two widget constructors of the page builders, the draw members
// of the root, of menu strips and of labels, and the switch between a
// page's tabs.
//
// A page lives from its start to the next page's start, which frees the
// tree; every action installed here stops the running walk first, since it
// may build another page under it.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "game/frontend/frontend.h"
#include "game/frontend_remake/row_pool.h"

namespace vesk::game {

namespace {

constexpr int kPageHeight = 480;
constexpr int kHintTop = 458;
constexpr int kHintMargin = 300;  // the hint line leaves 150 units at each side

// Menu strip styles (a strip's `row`).
enum StripStyle : int {
  kStripNormal = 0,
  kStripPlain = 1,    // no action
  kStripHeading = 2,  // lettering only
  kStripTile = 3,     // compact tile
  kStripTileOn = 4,   // compact tile, selected
};

// The PC Mode select picture: two arched panels whose surroundings are
// keyed out near the panels' edges.
constexpr int kArchedArt = 164;
constexpr float kArtWidth = 640;
constexpr float kArtBottomFade = 44;
constexpr float kArtEdgeFade = 24;

float clamp01(float v) { return std::clamp(v, 0.0f, 1.0f); }

// The page art: the sprite scaled over the 640 x 480 area centred across
// the page, faded out at its edges and its bottom. Each row writes only its
// own pixels, so rows may run on the row pool.
void drawPageArt(Frontend& f, int sprite, int aw, int ah, const std::vector<std::uint8_t>& pixels) {
  const float s = f.scale;
  const float ox = (f.logicalWidth - kArtWidth) * 0.5f;
  const int rows = static_cast<int>(std::lroundf(kPageHeight * s));
  const int col0 = std::max(0, static_cast<int>(ox * s));
  const int col1 = std::min(static_cast<int>(std::lroundf(f.logicalWidth * s)),
                            static_cast<int>((ox + kArtWidth) * s) + 1);
  if (col1 <= col0 || rows <= 0) return;
  const bool arched = sprite == kArchedArt;
  const auto texel = [&](int x, int y, int c) {
    return static_cast<float>(pixels[(static_cast<std::size_t>(y) * aw + x) * 4 + c]);
  };
  forRows(0, rows, static_cast<unsigned long>(rows) * static_cast<unsigned long>(col1 - col0),
          [&](int py) {
            const float v = py / s;
            const float fb = std::max(0.0f, std::min((kPageHeight - v) / kArtBottomFade, 1.0f));
            const float sy = std::clamp(v * ah / kPageHeight - 0.5f, 0.0f, ah - 1.0f);
            const int y0 = static_cast<int>(sy), y1 = std::min(y0 + 1, ah - 1);
            const float fy = sy - y0;
            for (int px = col0; px < col1; ++px) {
              const float u = px / s - ox;
              float e;
              bool keyed = false;
              if (arched) {
                float a = std::min(u - 4, 311 - u), b = std::min(u - 322, 638 - u);
                if (v < 111) {
                  const float t = ((v - 111) / 104) * ((v - 111) / 104);
                  const float ka = (u - 157.5f) / 153.5f, kb = (u - 480) / 158;
                  a = std::min(a, (1 - std::sqrt(ka * ka + t)) * 104);
                  b = std::min(b, (1 - std::sqrt(kb * kb + t)) * 104);
                }
                const float m = std::max(a, b);
                e = clamp01((m + 1) * 0.25f);
                keyed = m < 30;
              } else {
                e = clamp01(std::min(u, kArtWidth - u) / kArtEdgeFade);
              }
              float alpha = e * fb;
              if (alpha <= 0) continue;
              const float sx = std::clamp(u * aw / kArtWidth - 0.5f, 0.0f, aw - 1.0f);
              const int x0 = static_cast<int>(sx), x1 = std::min(x0 + 1, aw - 1);
              const float fx = sx - x0;
              float rgb[3];
              for (int c = 0; c < 3; ++c) {
                const float top = texel(x0, y0, c) + (texel(x1, y0, c) - texel(x0, y0, c)) * fx;
                const float bottom = texel(x0, y1, c) + (texel(x1, y1, c) - texel(x0, y1, c)) * fx;
                rgb[c] = top + (bottom - top) * fy;
              }
              // Near the panels' edges, what is redder or yellower than it is
              // blue belongs to the surroundings: it fades, and is gone at a
              // difference of 14.
              if (keyed) {
                const float d = std::max(rgb[0], rgb[1]) - rgb[2] - 6;
                if (d >= 0) alpha *= 1 - std::min(d * 0.125f, 1.0f);
              }
              const unsigned colour = static_cast<unsigned>(rgb[0]) << 16 |
                                      static_cast<unsigned>(rgb[1]) << 8 |
                                      static_cast<unsigned>(rgb[2]);
              f.rBlend(px, py, colour, alpha);
            }
          });
}

// A soft glow around a rectangle (logical units), blended straight into the
// target: strength `a` at the rectangle's edge, falling to nothing at
// `radius` units out.
void glow(Frontend& f, float left, float top, float right, float bottom, float radius, float a,
          unsigned colour) {
  const float s = f.scale;
  const int row0 = std::max(0, static_cast<int>((top - radius) * s));
  const int row1 = static_cast<int>((bottom + radius) * s);
  const int col0 = std::max(0, static_cast<int>((left - radius) * s));
  const int col1 = static_cast<int>((right + radius) * s);
  for (int py = row0; py < row1; ++py)
    for (int px = col0; px < col1; ++px) {
      const float u = px / s, v = py / s;
      const float dx = std::max({left - u, 0.0f, u - right});
      const float dy = std::max({top - v, 0.0f, v - bottom});
      const float d = std::sqrt(dx * dx + dy * dy);
      if (d >= radius) continue;
      const float k = 1 - d / radius;
      f.rBlend(px, py, colour, a * k * k);
    }
}

}  // namespace

void Frontend::remakeBegin(int id, const std::string& name) {
  pageId = id;
  freeTree();
  recorded.clear();
  logicalWidth = remakeWidth;
  pageLook = 2;
  fadeHold = true;
  ++pageBuild;
  pageChanged = name != pageName;
  pageName = name;
  // A page opened by a main-menu entry chooses its focus afresh, unless the
  // mouse holds the hand.
  if (pageChanged && restoreFocus && !pointerMode) pointerX = pointerY = 0;
  gridNav = false;
  quietBackdrop = false;
  remakeTabChanged = nullptr;
  pageFrame[2] = 0;
  pageArt = -1;
  tabsReversed = false;
  // The old default entry went with the old tree.
  defaultWidget = nullptr;
  root = widgetNew();
  setRect(root, 0, 0, 0, 0);  // a size of 0 is the whole page
  root->flags |= TextMark;
  hintX = logicalWidth / 2;
  hintY = kHintTop;
  hintWidth = logicalWidth - kHintMargin;
}

void Frontend::remakePage(int id, const std::string& name, bool quiet) {
  remakeBegin(id, name);
  quietBackdrop = quiet;
  root->draw = &Frontend::drawRPage;
  std::fill(std::begin(panelRect), std::end(panelRect), 0);
}

Widget* Frontend::rWidget(int x, int y, int w, int h, void (Frontend::*drawMember)(Widget&),
                          const std::string& text) {
  Widget* widget = widgetNew();
  addChild(root, widget);
  setRect(widget, x, y, w, h);
  widget->draw = drawMember;
  widget->flags |= TextMark;
  widget->text = text;
  return widget;
}

Widget* Frontend::rStripButton(int x, int y, int w, int h, const std::string& label,
                               const std::string& help, std::function<void()> action, int seed) {
  Widget* strip = rWidget(x, y, w, h, &Frontend::drawRStrip, label);
  strip->help = help;
  strip->drawKey = seed;
  strip->row = action ? kStripNormal : kStripPlain;
  if (action) {
    setHandlers(
        strip,
        [this, act = std::move(action)](Widget&) {
          walking = false;
          act();
        },
        &Frontend::hitRect);
    strip->focusable = true;
  }
  return strip;
}

void Frontend::drawRPage(Widget&) {
  if (pageArt >= 0) {
    const int n = pageArt;
    const int aw = menuSprites.width(n), ah = menuSprites.height(n);
    const std::vector<std::uint8_t>& pixels = glyphImage(n);
    if (aw > 0 && ah > 0 && pixels.size() >= static_cast<std::size_t>(aw) * ah * 4)
      drawPageArt(*this, n, aw, ah, pixels);
  }
}

void Frontend::drawRStrip(Widget& w) {
  int x, y, bw, bh;
  absRect(&w, x, y, bw, bh);
  const int style = w.row;
  if (style == kStripHeading) return;
  const bool hot = (w.flags & Hovered) != 0;
  const bool full = style != kStripTile && style != kStripTileOn;
  const bool lit = full ? hot : style == kStripTileOn;
  const int shift = hot && full ? 5 : 0;
  const int grow = hot ? (full ? 5 : 4) : 0;
  const int growY = hot ? (full ? 2 : 3) : 0;
  const float left = static_cast<float>(x + shift - grow), top = static_cast<float>(y - growY);
  const float right = left + static_cast<float>(bw + 2 * grow);
  const float bottom = top + static_cast<float>(bh + 2 * growY);
  if (lit)
    glow(*this, left, top, right, bottom, full ? 9.0f : 11.0f, full ? 0.55f : 0.8f, tint(0xB01008));
}

void Frontend::remakeTab(int tab) {
  walking = false;
  if (remakeTabChanged) {
    const std::function<void(int)> hook = remakeTabChanged;
    hook(tab);
    return;
  }
  if (tab == 0) {
    screenOptions();
  } else if (openCategory) {
    const std::function<void(int)> open = openCategory;
    open(tab - 1);
  }
}

}  // namespace vesk::game
