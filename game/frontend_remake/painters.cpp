// The remake look's painters of the Gallery and Scenes pages: a fading rule,
// a category row, a list row's hover, a key prompt, a settings row with its
// value and arrows, a button and the Scenes page root's edge shading. They
// work in logical units, paint through `rBlend` and `rText`, and take every
// parameter from the widget, so one painter serves many widgets.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>

#include "game/frontend/frontend.h"

namespace vesk::game {
namespace {

constexpr int kOutlineShadow = 3;

bool hovered(const Widget& w) { return (w.flags & Hovered) != 0; }
bool hotWithAction(const Widget& w) { return hovered(w) && static_cast<bool>(w.onActivate); }

int cut(float v) { return static_cast<int>(v); }

// The canvas pixels of a logical rectangle.
struct PixelSpan {
  int x0, x1, y0, y1;
};
// Both ends are cut from their own product, so rectangles that share an edge share a pixel
// boundary. At scale 1.5, x 1 with width 1 gives pixels 1 to 3 and x 2 gives 3 to 4, the end
// excluded.
PixelSpan span(float x, float y, float w, float h, float s) {
  return {cut(x * s), cut((x + w) * s), cut(y * s), cut((y + h) * s)};
}

// S(t) = t^2 (3 - 2t) of t clamped to 0..1.
float smooth(float t) {
  t = std::clamp(t, 0.0f, 1.0f);
  return t * t * (3 - 2 * t);
}

// One arrow of a settings row: a filled triangle 4.48 units long and 6.4
// high centred at (xc, cy), pointing left or right, with soft edges.
void arrow(Frontend& f, float xc, float cy, bool left, unsigned colour) {
  const float s = f.scale;
  for (int py = cut((cy - 3.2f) * s); py <= cut((cy + 3.2f) * s); ++py)
    for (int px = cut((xc - 3.2f) * s); px <= cut((xc + 3.2f) * s); ++px) {
      const float X = (static_cast<float>(px) + 0.5f) / s, Y = (static_cast<float>(py) + 0.5f) / s;
      // u runs from 0 at the flat base to 1 at the tip, so `left` alone mirrors the shape.
      const float u = left ? (xc + 2.24f - X) / 4.48f : (X - xc + 2.24f) / 4.48f;
      const float half = 3.2f * (1 - u), off = std::fabs(Y - cy);
      if (u < 0 || u > 1 || off > half) continue;
      // `half - off` times the scale is the distance in pixels to the slanted edge, so a pixel
      // right on it gets half of 0.95 and one half a pixel inside gets it all.
      f.rBlend(px, py, colour, 0.95f * std::min(1.0f, (half - off) * s + 0.5f));
    }
}

}  // namespace

// Cuts whole characters off the end until the rest plus ".." fits `room`. The result can still be
// wider than `room`, because ".." is returned unmeasured once nothing else is left.
std::string Frontend::reFit(const std::string& text, float size, float room) const {
  if (rTextWidth(text, size) <= room) return text;
  std::string rest = text;
  for (;;) {
    // Drop the last character: bytes up to and with its first byte.
    while (!rest.empty()) {
      const unsigned char b = static_cast<unsigned char>(rest.back());
      rest.pop_back();
      // Bytes 0x80 to 0xBF continue a UTF-8 character, so the loop goes on past them: for C3 A9 it
      // removes A9, then C3, and stops.
      if (b < 0x80 || b > 0xBF) break;
    }
    while (!rest.empty() && rest.back() == ' ') rest.pop_back();
    if (rest.empty()) return "..";
    if (rTextWidth(rest + "..", size) <= room) return rest + "..";
  }
}

void Frontend::drawReRule(Widget& w) {
  int x, y, bw, bh;
  absRect(&w, x, y, bw, bh);
  const float s = scale;
  const unsigned colour = tint(0xB8140C);
  const float d = bw < 2 ? 1.0f : static_cast<float>(bw);
  const PixelSpan p = span(float(x), float(y), float(bw), 1.2f, s);
  for (int py = p.y0; py < p.y1; ++py)
    for (int px = p.x0; px < p.x1; ++px) {
      const float t = (static_cast<float>(px) / s - float(x)) / d;
      // The opacity falls from 0.98 at the left end through 0.305 in the middle to about 0.08 at
      // the right end, so the rule stays visible over its full length.
      rBlend(px, py, colour, 0.9f * (1 - t) * (1 - t) + 0.08f);
    }
}

void Frontend::drawReCat(Widget& w) {
  int x, y, bw, bh;
  absRect(&w, x, y, bw, bh);
  const float s = scale;
  // `row` holds flags here: bit 0 marks the selected category, bit 1 a dimmed one.
  const bool selected = (w.row & 1) != 0, dimmed = (w.row & 2) != 0, hot = hovered(w);
  if (hot || selected) {
    const float strength = selected ? 0.5f : 0.22f;
    const unsigned shade = tint(0x7A0A08), bar = tint(0xD0180E);
    const PixelSpan p = span(float(x), float(y), float(bw), float(bh), s);
    for (int py = p.y0; py < p.y1; ++py)
      for (int px = p.x0; px < p.x1; ++px) {
        const float X = static_cast<float>(px) / s;
        const float t = (X - float(x)) / float(bw);
        rBlend(px, py, shade, strength * (1 - t) * (1 - t));
        if (selected && X < float(x) + 2.5f) rBlend(px, py, bar, 0.95f);
      }
  }
  // Dimmed wins over hover and selection for the text, while the background shade still appears.
  const unsigned colour = dimmed ? 0x6A625C : (hot || selected) ? 0xFFF2E6 : 0x8E867E;
  rText(w.text, float(x + 10), float(y) + float(bh - 13) * 0.5f, 13, colour, 0, 0, w.drawKey, kOutlineShadow);
}

// At rest nothing is painted, the text included.
void Frontend::drawReRow(Widget& w) {
  if (!hovered(w)) return;
  int x, y, bw, bh;
  absRect(&w, x, y, bw, bh);
  const float s = scale;
  const unsigned shade = tint(0x7A0A08);
  const PixelSpan p = span(float(x), float(y), float(bw), float(bh), s);
  for (int py = p.y0; py < p.y1; ++py)
    for (int px = p.x0; px < p.x1; ++px) {
      const float t = (static_cast<float>(px) / s - float(x)) / float(bw);
      rBlend(px, py, shade, 0.3f * (1 - t));
    }
  float size = 11;
  const float room = float(bw - 18), wide = rTextWidth(w.text, 11);
  // Shrinks the text in proportion before cutting it. With room for 100, a text 110 wide gets size
  // 10; one 200 wide would need 5.5, stops at 9 and is left to `reFit`.
  if (wide > room) size = std::max(9.0f, 11 * room / wide);
  // Empty text skips `reFit`, which could turn it into ".." when the row is so narrow that `room`
  // is negative.
  const std::string shown = w.text.empty() ? w.text : reFit(w.text, size, room);
  rText(shown, float(x + 10), float(y) + (float(bh) - size) * 0.5f, size, 0xFFF2E6, 0, 0, w.drawKey,
        kOutlineShadow);
}

void Frontend::drawRePrompt(Widget& w) {
  int x, y, bw, bh;
  absRect(&w, x, y, bw, bh);
  // `value` may hold two key names, the second for a pad: "Enter|A" shows Enter, or with
  // `promptMode` set passes A to `padKey`. Without a bar the one name serves both.
  const std::size_t bar = w.value.find('|');
  std::string name;
  if (promptMode)
    name = padKey(bar == std::string::npos ? w.value : w.value.substr(bar + 1));
  else
    name = bar == std::string::npos ? w.value : w.value.substr(0, bar);
  const bool ring = ringKey(name);
  const std::size_t icons = padIconsOf(name).size();
  // Pad icons take 15 units apiece. A text name gets 5 units on both sides and at least 19 in all,
  // so a width of 6 gives 19 and one of 30 gives 40.
  const float g = icons > 0 ? 15.0f * float(icons) : ring ? 15.0f : std::max(rTextWidth(name, 7) + 10, 19.0f);
  const float gy = float(y) + float(bh - 15) * 0.5f;
  const float cx = float(x) + g / 2;
  if (!rPadGlyph(name, cx, gy + 7.5f, 7.5f)) {
    rKeyCap(float(x), gy, g, 15, ring);
    if (!rPadSymbol(name, cx, gy + 7.5f, 7.5f)) rText(name, cx, gy + 4, 7, 0xF4ECE4, 1, 0, 0, 0);
  }
  const unsigned colour = hotWithAction(w) ? tint(0xE0261C) : 0xD8D0C8;
  rText(w.text, float(x) + g + 6, gy + 2.5f, 10, colour, 0, 0, w.drawKey, kOutlineShadow);
}

void Frontend::drawReOpt(Widget& w) {
  int x, y, bw, bh;
  absRect(&w, x, y, bw, bh);
  const float s = scale;
  // Bit 0 of `row` dims the row; bit 2, read below, asks for the arrows.
  const bool hot = hotWithAction(w), dimmed = (w.row & 1) != 0;
  if (hot) {
    const unsigned shade = tint(0x7A0A08);
    const PixelSpan p = span(float(x - 6), float(y), float(bw + 6), float(bh), s);
    for (int py = p.y0; py < p.y1; ++py)
      for (int px = cut(float(x - 6) * s); px < cut(float(x + bw) * s); ++px) {
        const float t = (static_cast<float>(px) / s - float(x - 6)) / float(bw + 6);
        rBlend(px, py, shade, 0.32f * (1 - 0.8f * t));
      }
  }
  const int hairline = cut(float(y + bh) * s) - 1;
  for (int px = cut(float(x) * s); px < cut(float(x + bw) * s); ++px) rBlend(px, hairline, 0xFFFFFF, 0.08f);

  rText(w.text, float(x), float(y) + float(bh - 9) * 0.5f, 9, dimmed ? 0x6A625C : 0x8E867E, 0, 0, w.drawKey,
        kOutlineShadow);
  // Room for one arrow. A dimmed row shows none even with the flag set, and its value then moves
  // out to the right edge.
  const float reserve = (w.row & 4) && !dimmed ? 11.0f : 0.0f;
  std::string value = w.value;
  // The value gives way, not the label: with a width of 200, a label 60 wide and arrows, 200 - 60
  // - 16 - 22 leaves it 102 units.
  if (!value.empty()) value = reFit(value, 10.5f, float(bw) - rTextWidth(w.text, 9) - 16 - 2 * reserve);
  const unsigned colour = dimmed ? 0x6A625C : hot ? tint(0xE0261C) : 0xFFF2E6;
  rText(value, float(x + bw) - reserve, float(y) + (float(bh) - 10.5f) * 0.5f, 10.5f, colour, 2, 0, w.drawKey + 1,
        kOutlineShadow);
  if (reserve > 0) {
    const unsigned ink = hot ? tint(0xE0261C) : 0x8E867E;
    const float cy = float(y) + float(bh) * 0.5f, v = rTextWidth(value, 10.5f);
    arrow(*this, float(x + bw) - 11 - v - 5.5f, cy, true, ink);
    arrow(*this, float(x + bw) - 5.5f, cy, false, ink);
  }
}

// Gives the left arrow's centre, for a row that shows arrows, by the same sums as `drawReOpt`; the
// 38 is its 16 plus twice 11. Change both together, or the two positions drift apart.
float Frontend::reOptLeftArrow(Widget& w) {
  // The row is a child of the page root, which covers the page from (0, 0).
  const float room = float(w.w) - rTextWidth(w.text, 9) - 38;
  const float v = w.value.empty() ? 0.0f : rTextWidth(reFit(w.value, 10.5f, room), 10.5f);
  return float(w.x + w.w) - 11 - v - 5.5f;
}

void Frontend::drawReButton(Widget& w) {
  int x, y, bw, bh;
  absRect(&w, x, y, bw, bh);
  const float s = scale;
  const bool hot = hotWithAction(w), primary = w.row == 1, lit = hot || primary;
  const unsigned edge = lit ? tint(0xC8180E) : 0x8A827A;
  unsigned inside = 0x0C0909;
  float insideAlpha = 0.7f;
  if (primary) {
    inside = hot ? tint(0x8A0E08) : tint(0x5A0906);
    insideAlpha = 0.85f;
  } else if (hot) {
    inside = tint(0x4A0806);
  }
  const PixelSpan p = span(float(x), float(y), float(bw), float(bh), s);
  for (int py = p.y0; py < p.y1; ++py)
    for (int px = p.x0; px < p.x1; ++px) {
      const float X = static_cast<float>(px) / s, Y = static_cast<float>(py) / s;
      const float d = std::min({X - float(x), Y - float(y), float(x + bw) - X, float(y + bh) - Y});
      if (d < 1)
        rBlend(px, py, edge, 0.9f);
      else
        rBlend(px, py, inside, insideAlpha);
    }
  rText(w.text, float(x + bw / 2), float(y) + float(bh - 12) * 0.5f, 12, 0xFFF2E6, 1, 0, w.drawKey,
        kOutlineShadow);
}

void Frontend::drawReRoot(Widget&) {
  if (pageId != kScenes) return;
  const int W = logicalWidth;
  const int m = W >= 760 ? 30 : 20;
  // At W = 640 the products 121.6 and 192 are raised to the lower bounds 128 and 196; at 854 they
  // give 162 and 256.
  const int a = std::clamp(cut(0.19f * float(W)), 128, 176);
  const int b = std::clamp(cut(0.3f * float(W)), 196, 280);
  const float s = scale;
  rCached("RE19," + std::to_string(W), 0, 0, float(W), 480, 0, [this, W, m, a, b, s] {
    // Darkened edges behind the list and the right column, and a bottom band.
    const int rows = static_cast<int>(std::lround(480 * s)), cols = static_cast<int>(std::lround(float(W) * s));
    for (int py = 0; py < rows; ++py) {
      const float Y = static_cast<float>(py) / s;
      const float v = 0.45f * smooth((Y - 400) / 70);
      for (int px = 0; px < cols; ++px) {
        const float X = static_cast<float>(px) / s;
        // At W = 640 the left shade is full up to X 98 and gone at 208; the right one starts at
        // 364 and is full from 474.
        const float L = smooth((float(m + a + 60) - X) / 110), R = smooth((X - float(W - m - b - 60)) / 110);
        // The strongest shade wins instead of adding up, so the corners stay at 0.45 at most.
        const float shade = std::max(0.4f * std::max(L, R), v);
        if (shade > 0.004f) rBlend(px, py, 0x000000, shade);
      }
    }
  });
}

}  // namespace vesk::game
