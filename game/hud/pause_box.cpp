// The pause box: the title and the items of the pause (or game-over) menu
// over the frozen frame, in the PC edition's menu fonts when its sprites are
// there and no translation is active, else as overlay text; and the hit
// rectangle of each item, in the 640 x 480 space, for the pointer.
#include <algorithm>
#include <array>
#include <cstdlib>
#include <string>
#include <vector>

#include "game/hud/hud.h"
#include "lang/language.h"

namespace vesk::game {

namespace {

using Pic = std::vector<std::uint8_t>;

constexpr int kPcW = 640, kPcH = 480;

const std::vector<std::string> kBuiltInLines = {"PAUSED", "Continue", "Exit"};
constexpr char kPausedTitle[] = "PAUSED";

// The built-in box's letter sprites: the title's, and the items' (the
// selected item's are 10 further on).
struct Letter {
  char c;
  int sprite;
};
constexpr Letter kTitleLetters[] = {{'A', 183}, {'D', 184}, {'E', 185},
                                    {'P', 186}, {'S', 187}, {'U', 188}};
constexpr Letter kItemLetters[] = {{'e', 189}, {'i', 190}, {'n', 191}, {'o', 192}, {'s', 193},
                                   {'t', 194}, {'u', 195}, {'x', 196}, {'C', 197}, {'E', 198}};
constexpr int kSelectedLetters = 10;
// The built-in box's lines: tops of the title and the two items, and the
// items' rectangles.
constexpr int kBuiltInTops[3] = {200, 248, 272};
constexpr std::array<float, 4> kBuiltInRects[2] = {{230, 244, 410, 270}, {230, 270, 410, 296}};

// The menu fonts by the sprite of their space: the title's, the items' and
// the selected item's; item i's top and its rectangle's rows and columns.
constexpr int kTitleFont = 254, kItemFont = 413, kSelectedFont = 572;
constexpr int kTitleTop = 196, kItemTop = 248, kItemPitch = 28;
constexpr int kRectTop = 244, kRectLeft = 210, kRectRight = 430;
// A dimmed item: its rows darkened to 45 %, from its rectangle's top for
// 30 rows, never past the picture.
constexpr int kDimPercent = 45, kDimRows = 30;

// The outline's alpha next to the text and two steps away.
constexpr std::uint8_t kOutlineNear = 255, kOutlineFar = 120;

template <std::size_t N>
int letterSprite(const Letter (&letters)[N], char c) {
  for (const Letter& l : letters)
    if (l.c == c) return l.sprite;
  return 0;
}

// Advance of a sprite glyph: its width and a pixel, 8 without a width.
int advance(const assets::PcSprites& s, int sprite) {
  const int w = sprite ? s.width(sprite) : 0;
  return w > 0 ? w + 1 : 8;
}

// A line of letter sprites (a space or a letter without a sprite is 8
// pixels), centred at the top y.
template <std::size_t N>
void drawLetters(const assets::PcSprites& s, Pic& pic, const std::string& text,
                 const Letter (&letters)[N], int extra, int y) {
  const auto spriteOf = [&](char c) {
    const int sprite = letterSprite(letters, c);
    return sprite ? sprite + extra : 0;
  };
  int width = 0;
  for (char c : text) width += advance(s, spriteOf(c));
  int x = (kPcW - width) / 2;
  for (char c : text) {
    const int sprite = spriteOf(c);
    if (sprite) s.draw(pic, sprite, x, y);
    x += advance(s, sprite);
  }
}

// A line in the menu font whose space is sprite `base`, centred at the top y.
void drawMenuText(const assets::PcSprites& s, Pic& pic, const std::string& text, int base, int y) {
  const auto spriteOf = [&](char c) { return c >= '!' && c <= '~' ? base + (c - ' ') : 0; };
  int width = 0;
  for (char c : text) width += advance(s, spriteOf(c));
  int x = text.empty() ? kPcW / 2 : (kPcW - width) / 2;
  for (char c : text) {
    const int sprite = spriteOf(c);
    if (sprite) s.draw(pic, sprite, x, y);
    x += advance(s, sprite);
  }
}

// Black around the drawn pixels: opaque next to them, faint two steps away
// (the 5 x 5 square without its inner 3 x 3 and its corners).
void outline(Pic& pic) {
  std::vector<std::uint8_t> mask(std::size_t(kPcW) * kPcH);
  for (std::size_t i = 0; i < mask.size(); ++i) mask[i] = pic[4 * i + 3] != 0;
  const auto set = [&](int x, int y) {
    return x >= 0 && y >= 0 && x < kPcW && y < kPcH && mask[std::size_t(y) * kPcW + std::size_t(x)];
  };
  for (int y = 0; y < kPcH; ++y)
    for (int x = 0; x < kPcW; ++x) {
      if (set(x, y)) continue;
      bool near = false, far = false;
      for (int dy = -2; dy <= 2; ++dy)
        for (int dx = -2; dx <= 2; ++dx) {
          const int ax = std::abs(dx), ay = std::abs(dy);
          if ((ax == 2 && ay == 2) || !set(x + dx, y + dy)) continue;
          (std::max(ax, ay) == 1 ? near : far) = true;
        }
      if (!near && !far) continue;
      std::uint8_t* p = pic.data() + (std::size_t(y) * kPcW + std::size_t(x)) * 4;
      p[0] = p[1] = p[2] = 0;
      p[3] = near ? kOutlineNear : kOutlineFar;
    }
}

}  // namespace

int Hud::pauseItemAt(float x, float y) const {
  for (std::size_t i = 0; i < pauseItemRects.size(); ++i) {
    const std::array<float, 4>& r = pauseItemRects[i];
    if (x >= r[0] && x < r[2] && y >= r[1] && y < r[3]) return static_cast<int>(i);
  }
  return -1;
}

void Hud::drawPause(int selected, int w, int h) {
  if (!pcSpritesTried) layers->loadPcSprites(*this);
  pauseItemRects.clear();
  const std::vector<std::string>& lines = pauseLines.size() >= 2 ? pauseLines : kBuiltInLines;
  const int items = static_cast<int>(lines.size()) - 1;

  if (pcSprites.sprites.empty() || lang::active()) {
    // The overlay translates its lines itself; the selected item's markers
    // stand around its translation.
    std::vector<std::string> text = {lines[0], ""};
    for (int i = 0; i < items; ++i) {
      const std::string& item = lines[std::size_t(i) + 1];
      text.push_back(i == selected ? "> " + lang::tr(item) + " <" : item);
    }
    const int scale = w >= 1280 && h >= 720 ? 3 : 2;
    pauseOverlay.setText(text, scale);
    pauseOverlay.drawAt(w, h, static_cast<float>(w) * 0.5f, static_cast<float>(h) * 0.5f);
    // Each item's text row in the overlay's layout (the items start at its
    // third line), an 11-pixel line about the 8-pixel glyphs, in 640 x 480
    // units.
    const float sc = static_cast<float>(scale), s = static_cast<float>(h) / kPcH;
    const int m = static_cast<int>(text.size());
    const float top =
        static_cast<float>(h) * 0.5f - static_cast<float>(Overlay::boxHeight(m)) * sc / 2;
    const float lead = static_cast<float>(Overlay::kLineH - Overlay::kGlyph) / 2;
    for (int i = 0; i < items; ++i) {
      const float line = static_cast<float>(Overlay::kMargin + Overlay::kLineH * (i + 2));
      const float y0 = (top + (line - lead) * sc) / s;
      pauseItemRects.push_back({kRectLeft, y0, kRectRight, y0 + Overlay::kLineH * sc / s});
    }
    return;
  }

  const assets::PcSprites& spr = pcSprites;
  pic2D.assign(std::size_t(kPcW) * kPcH * 4, 0);
  if (pauseLines.size() < 2) {
    pauseItemRects.assign(std::begin(kBuiltInRects), std::end(kBuiltInRects));
    drawLetters(spr, pic2D, lines[0], kTitleLetters, 0, kBuiltInTops[0]);
    for (int i = 0; i < items; ++i)
      drawLetters(spr, pic2D, lines[std::size_t(i) + 1], kItemLetters,
                  i == selected ? kSelectedLetters : 0, kBuiltInTops[i + 1]);
  } else {
    const bool paused = lines[0] == kPausedTitle;
    if (!paused) drawMenuText(spr, pic2D, lines[0], kTitleFont, kTitleTop);
    for (int i = 0; i < items; ++i) {
      drawMenuText(spr, pic2D, lines[std::size_t(i) + 1], i == selected ? kSelectedFont : kItemFont,
                   kItemTop + kItemPitch * i);
      const int rectTop = kRectTop + kItemPitch * i;
      pauseItemRects.push_back({kRectLeft, static_cast<float>(rectTop), kRectRight,
                                static_cast<float>(rectTop + kItemPitch)});
      if (i == pauseDimItem)
        for (int y = rectTop; y < std::min(rectTop + kDimRows, kPcH); ++y)
          for (int x = 0; x < kPcW; ++x) {
            std::uint8_t* p = pic2D.data() + (std::size_t(y) * kPcW + std::size_t(x)) * 4;
            for (int k = 0; k < 3; ++k) p[k] = static_cast<std::uint8_t>(p[k] * kDimPercent / 100);
          }
    }
    outline(pic2D);
    if (paused) {
      // Over the outline: the title letters, a pixel apart, centred.
      int width = 5;
      for (char c : std::string(kPausedTitle)) width += spr.width(letterSprite(kTitleLetters, c));
      int x = (kPcW - 1 - width) / 2;
      for (char c : std::string(kPausedTitle)) {
        const int sprite = letterSprite(kTitleLetters, c);
        if (sprite) spr.draw(pic2D, sprite, x, kBuiltInTops[0]);
        x += spr.width(sprite) + 1;
      }
    }
  }
  upload(pic2D, kPcW, kPcH, w, h, 0.0f, false, 0, 0);
}

}  // namespace vesk::game
