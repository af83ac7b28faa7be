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
#include "lang/language.h"

namespace vesk::game {

namespace {

constexpr int kPageHeight = 480;
constexpr float kSplatterBand = 144;  // the splatter's band across the top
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

// Panel styles (the root's `row`): the main menu's, a plain panel, the quit
// page's without blood, and any other value a panel with blood.
enum PanelStyle : int { kPanelMain = 0, kPanelPlain = 1, kPanelQuit = 2 };
constexpr int kDripArt = 5;

// The PC Mode select picture: two arched panels whose surroundings are
// keyed out near the panels' edges.
constexpr int kArchedArt = 164;
constexpr float kArtWidth = 640;
constexpr float kArtBottomFade = 44;
constexpr float kArtEdgeFade = 24;

float clamp01(float v) { return std::clamp(v, 0.0f, 1.0f); }

// A cached layer's key: a prefix and numbers in decimal, comma-separated.
std::string layerKey(const char* prefix, const int* numbers, int count) {
  std::string key(prefix);
  for (int i = 0; i < count; ++i) {
    if (i) key.push_back(',');
    key.append(std::to_string(numbers[i]));
  }
  return key;
}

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

// The page splatter on the CPU: the left and right 36 % of the page and a
// band across the top between them, each a cached layer. Layered frames
// get the splatter from the GPU instead.
void sideSplatters(Frontend& f) {
  if (f.layered) return;
  const int W = f.logicalWidth;
  const float s = f.scale;
  const int L = static_cast<int>(W * 0.36), R = W - L;
  const int bottom = static_cast<int>(std::lroundf(kPageHeight * s));
  const float fl = static_cast<float>(L), fr = static_cast<float>(R), fw = static_cast<float>(W);
  f.rCached(layerKey("SL", &W, 1), 0, 0, fl, kPageHeight, 0,
            [&] { f.rSplatter(0, 0, static_cast<int>(fl * s), bottom); });
  f.rCached(layerKey("SR", &W, 1), fr, 0, fw - fr, kPageHeight, 0,
            [&] { f.rSplatter(static_cast<int>(fr * s), 0, static_cast<int>(std::lroundf(fw * s)), bottom); });
  f.rCached(layerKey("SM", &W, 1), fl, 0, fr - fl, kSplatterBand, 0,
            [&] { f.rSplatter(static_cast<int>(fl * s), 0, static_cast<int>(fr * s), static_cast<int>(kSplatterBand * s)); });
}

}  // namespace

void Frontend::remakeBegin(int id, const std::string& name) {
  pageId = id;
  freeTree();
  settingsRows.clear();
  rowsWithPreview.clear();
  previewOwners.clear();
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
  root->draw = &Frontend::drawRPanel;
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

void Frontend::drawRPanel(Widget& root) {
  sideSplatters(*this);
  const int style = root.row;
  const float px = static_cast<float>(panelRect[0]), py = static_cast<float>(panelRect[1]);
  const float pw = static_cast<float>(panelRect[2]), ph = static_cast<float>(panelRect[3]);
  // Blood running from the panel's bottom edge: two drips of the sixth
  // picture, each 30 units wide.
  if (style != kPanelQuit) {
    const float cx = px + pw * 0.5f, by = py + ph - 2;
    const std::string key = layerKey("B", panelRect, 4);
    rCached(key, px, by - 30, pw, 60, 0, [&] {
      loadBloodArt();
      const BloodArt& drip = bloodArt[kDripArt];
      if (drip.width <= 0 || drip.height <= 0) return;
      const float k = 30 / (drip.width * 0.5f * pw / drip.height);
      rBlood(kDripArt, cx - 0.2f * pw, by, 0.5f * pw, 1.5708f, 0.85f, false, k, 1);
      rBlood(kDripArt, cx + 0.22f * pw, by + 1, 0.45f * pw, -1.5708f, 0.75f, true, k, 1);
    });
  }
  const int kind = style == kPanelMain ? 3 : style == kPanelPlain ? 9 : 5;
  rTorn(px, py, pw, ph, kind, true, 0.94f);
  if (style != kPanelMain || logoW <= 0) return;
  // The title logo over the panel, at most 340 units wide, and the wordmark
  // at a third of its size in logo pixels, centred on the logo's (286, 282).
  const float W = static_cast<float>(logicalWidth);
  const float lw = static_cast<float>(logoW), lh = static_cast<float>(logoH);
  const float iw = std::min(W * 0.5f, 340.0f), ih = lh * iw / lw;
  const float lx = (W - iw) * 0.5f, ly = std::max(py - ih + 22, 4.0f);
  rImage(logoPixels, logoW, logoH, lx, ly, iw, ih, 1);
  if (wordmarkW <= 0) return;
  const float k = iw / lw;
  const float dw = static_cast<float>(wordmarkW) / 3 * k, dh = static_cast<float>(wordmarkH) / 3 * k;
  rImageSoft(wordmarkPixels, wordmarkW, wordmarkH, lx + 286 * k - dw * 0.5f, ly + 282 * k - dh * 0.5f, dw, dh);
}

void Frontend::drawRPage(Widget&) {
  sideSplatters(*this);
  const int W = logicalWidth;
  if (pageArt >= 0) {
    const int n = pageArt;
    const int aw = menuSprites.width(n), ah = menuSprites.height(n);
    const std::vector<std::uint8_t>& pixels = glyphImage(n);
    if (aw > 0 && ah > 0 && pixels.size() >= static_cast<std::size_t>(aw) * ah * 4) {
      const int parts[2] = {n, W};
      const std::string key = layerKey("ART", parts, 2);
      rCached(key, (W - kArtWidth) * 0.5f, 0, kArtWidth, kPageHeight, 0,
              [&] { drawPageArt(*this, n, aw, ah, pixels); });
    }
  }
  if (pageFrame[2] > 0)
    rTorn(static_cast<float>(pageFrame[0]), static_cast<float>(pageFrame[1]), static_cast<float>(pageFrame[2]),
          static_cast<float>(pageFrame[3]), pageFrame[4], true, 0.94f);
}

void Frontend::drawRStrip(Widget& w) {
  int x, y, bw, bh;
  absRect(&w, x, y, bw, bh);
  const int style = w.row;
  const int seed = w.drawKey;
  if (style == kStripHeading) {
    rText(w.text, static_cast<float>(x + bw / 2), static_cast<float>(y + 2), 19, tint(0xE0261C), 1,
          0.12f, seed, 3);
    return;
  }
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
  // Strips lean a little, by their seed: left, straight or right.
  const float tilt = static_cast<float>(seed % 3 - 1) * 0.006f;
  const int paper = hot || style == kStripTileOn ? 0 : style == kStripPlain ? 2 : 1;
  rPaper(left, top, right - left, bottom - top, seed, tilt, paper);

  // The label, shrunk to the strip's room, and the second line under it.
  float size, size2 = 0;
  if (!full) {
    size = std::min(bh * 0.62f, 26.0f);
  } else {
    const float room = static_cast<float>(bw - 30);
    size = std::min(bh * 0.6f, 15.0f);
    if (!w.value.empty()) {
      size = std::min(bh * 0.5f, size);
      size2 = std::min(bh * 0.34f, size * 0.7f);
      if (const float width2 = rTextWidth(w.value, size2); width2 > room)
        size2 = std::max(size2 * room / width2, 6.0f);
    }
    if (const float width = rTextWidth(w.text, size); width > room)
      size = std::max(size * room / width, 8.0f);
    if (shotCheck) {
      if (const float width = rTextWidth(w.text, size); width > room + 2) {
        const std::string shown = !noTranslate && lang::on() ? lang::tr(w.text) : w.text;
        langOverflow(shown, 0, static_cast<int>(width), static_cast<int>(room));
      }
    }
  }
  const float tx = static_cast<float>(x + bw / 2 + shift);
  const float ty = (bh - size - (size2 > 0 ? 1 : 0) - size2) * 0.5f + y + 1;
  unsigned colour = paperInk(0xA81410);
  int flags = 3;
  if (hot || style == kStripTileOn) {
    colour = paperInk(0xE0261C);
    flags = style == kStripPlain ? 2 : 3;
  } else if (style == kStripPlain) {
    colour = kPlainInk;
    flags = 2;
  }
  rText(w.text, tx, ty, size, colour, 1, 0.12f, seed, flags);
  if (size2 > 0)
    rText(w.value, tx, ty + size + 1, size2, style == kStripPlain ? kPlainInk : paperInk(0xA01810), 1, 0,
          seed + 1, 0);
  // A smear of blood at the focused strip's left end.
  if (hot)
    rBlood(2, static_cast<float>(x + shift - (full ? 12 : 6)), static_cast<float>(y + bh / 2),
           bh * (full ? 1.5f : 1.1f), 0, 0.9f, false, 1, 1);
}

void Frontend::drawRLabel(Widget& w) {
  int x, y, bw, bh;
  absRect(&w, x, y, bw, bh);
  float size = bh * 0.66f, dy = 0;
  // A label wider than its limit shrinks, to no less than 0.55 of its size,
  // and keeps its middle where it was.
  if (w.maxTextWidth > 0) {
    if (const float tw = rTextWidth(w.text, size); tw > w.maxTextWidth) {
      const float shrunk = std::max(w.maxTextWidth * size / tw, 0.55f * size);
      dy = (size - shrunk) * 0.5f;
      size = shrunk;
    }
  }
  rText(w.text, static_cast<float>(x + bw / 2), y + 4 + dy, size, w.row, 1, 0.1f, w.drawKey, 3);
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
