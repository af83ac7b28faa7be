// The classic page's pointer and help: the hand, smoothly resampled from the
// PC edition's hand pictures with a soft shadow, and the help lines at the
// bottom with the page's key hints.
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "game/frontend/frontend.h"
#include "game/frontend/page_canvas.h"
#include "game/input/pad_style.h"
#include "lang/language.h"
#include "render/text/ttf_text.h"

namespace vesk::game {

namespace {

constexpr int kHandSprite = 249;  // the first of the four click frames
constexpr std::uint32_t kSmallFont = 0x800000;

// The key hints of the pages that have their own; the main menu's depend on
// its state, every other page has the default.
struct Hint {
  int page;
  const char* text;
};
constexpr Hint kHints[] = {
    {Frontend::kNameEntry, "Type a name    Backspace/B Delete    Enter Done"},
    {Frontend::kPcMode, ""},
    {Frontend::kGallery, ""},
    {Frontend::kScenes, ""},
    {Frontend::kJukebox, "Up/Down Pick    Enter/A Play    Esc/B Back"},
    {Frontend::kQuit, "Enter/A Choose    Esc/B No"},
    {Frontend::kSettingsList, "Enter/A Change    Right-click List    Esc/B Back"},
};
constexpr const char* kDefaultHint = "Enter/A Choose    Esc/B Back";

// A bilinear sample of an RGBA sprite: colour (0 to 1, times coverage) and
// coverage, texels outside the sprite or with alpha 0 counting as empty.
struct Sample {
  double rgb[3] = {0, 0, 0};
  double cover = 0;
};
Sample sampleAt(const std::vector<std::uint8_t>& image, int w, int h, double u, double v) {
  Sample out;
  const double fx = u - 0.5, fy = v - 0.5;
  const int x0 = static_cast<int>(std::floor(fx)), y0 = static_cast<int>(std::floor(fy));
  const double tx = fx - x0, ty = fy - y0;
  for (int j = 0; j < 2; ++j)
    for (int i = 0; i < 2; ++i) {
      const int x = x0 + i, y = y0 + j;
      if (x < 0 || y < 0 || x >= w || y >= h) continue;
      const std::uint8_t* t = image.data() + (std::size_t(y) * std::size_t(w) + std::size_t(x)) * 4;
      if (!t[3]) continue;
      const double weight = (i ? tx : 1 - tx) * (j ? ty : 1 - ty);
      for (int c = 0; c < 3; ++c) out.rgb[c] += weight * t[c] / 255.0;
      out.cover += weight;
    }
  return out;
}

std::uint8_t clampByte(double v) {
  return static_cast<std::uint8_t>(std::clamp(v + 0.5, 0.0, 255.0));
}

// Lays colour (0 to 255 a channel, already times the weight) over a canvas
// pixel at weight a, keeping the pixel's own opacity in the result.
void over(std::uint8_t* p, double a, const double add[3]) {
  const double alpha = p[3] / 255.0, after = (1 - a) * alpha + a;
  for (int c = 0; c < 3; ++c) p[c] = clampByte((p[c] * alpha * (1 - a) + add[c]) / after);
  p[3] = clampByte(after * 255);
}

}  // namespace

void Frontend::drawCursor() { drawHand(pointerX, pointerY); }

void Frontend::drawHand(int x, int y) {
  if (!canvas) return;
  const int sprite = kHandSprite + clickFrame;
  const int w = menuSprites.width(sprite), h = menuSprites.height(sprite);
  const std::vector<std::uint8_t> image = menuSprites.image(sprite);
  if (w <= 0 || h <= 0 || image.size() < std::size_t(w) * std::size_t(h) * 4) return;

  const bool remake = pageLook == 2;
  const double k = remake ? scale : 1.0;
  const int cw = pageCanvasW(*this), ch = pageCanvasH(*this);
  if (canvas->size() < std::size_t(cw) * std::size_t(ch) * 4) return;

  const double s = 0.9 * k, d = 1.6 * k, xk = x * k, yk = y * k;
  const int row0 = std::max(0, static_cast<int>(std::floor(yk)));
  const int row1 = std::min(ch, static_cast<int>(std::ceil(h * s + yk + d + k)));
  const int col0 = std::max(0, static_cast<int>(std::floor(xk)));
  const int col1 = std::min(cw, static_cast<int>(std::ceil(w * s + xk + d + k)));
  const double spread[3] = {-0.6 * k, 0, 0.6 * k};
  const double black[3] = {0, 0, 0};
  for (int row = row0; row < row1; ++row)
    for (int col = col0; col < col1; ++col) {
      std::uint8_t* p =
          canvas->data() + (std::size_t(row) * std::size_t(cw) + std::size_t(col)) * 4;
      const double px = col + 0.5 - xk, py = row + 0.5 - yk;
      double shadow = 0;
      for (const double e2 : spread)
        for (const double e1 : spread)
          shadow += sampleAt(image, w, h, (px - d + e1) / s, (py - d + e2) / s).cover;
      const double a = shadow / 9 * handAlpha * 0.45;
      if (a > 0.002) over(p, a, black);

      const Sample hand = sampleAt(image, w, h, px / s, py / s);
      const double b = hand.cover * handAlpha;
      if (b > 0.002) {
        const double add[3] = {hand.rgb[0] * handAlpha * 255, hand.rgb[1] * handAlpha * 255,
                               hand.rgb[2] * handAlpha * 255};
        over(p, b, add);
      }
    }
}

std::string Frontend::hintFor() {
  if (pageId == kMainMenu) {
    if (mainGroup != 0) return kDefaultHint;
    return vrHeadsetHint
               ? "VR: put the headset on when the game starts    Enter/A Choose    Esc/B Quit"
               : "Enter/A Choose    Esc/B Quit";
  }
  for (const Hint& hint : kHints)
    if (hint.page == pageId) return hint.text;
  return kDefaultHint;
}

void Frontend::drawHint() {
  const std::string hint = hintFor();
  if (hint.empty()) return;
  if (promptMode != 1 || !isVrStyle(promptStyle)) {
    drawSmall(hint, 469, true);
    return;
  }
  drawSmallRaw(vrPromptLine(!noTranslate && lang::on() ? lang::tr(hint) : hint, promptStyle), 469, true);
}

void Frontend::drawHelp() {
  if (hoverHelp.empty() || !canvas) return;
  const std::string text = !noTranslate && lang::on() ? lang::tr(hoverHelp) : hoverHelp;
  int tw = 0, th = 0;
  measureRaw(text, kSmallFont, tw, th);

  std::vector<std::string> lines;
  if (const render::TtfText* font = lang::fontFor(text)) {
    const float px = std::max(12.0f, lang::pxForCap(static_cast<float>(std::max(th, 1)), font));
    lines = font->wrap(text, px, static_cast<float>(logicalWidth - 16));
    if (shotCheck && lines.size() > 2) langOverflow(text, 0, 2 * logicalWidth, logicalWidth);
  } else {
    // The small line draws spaces 4 wide though they measure 8.
    const int spaces = static_cast<int>(std::count(text.begin(), text.end(), ' '));
    std::size_t best = std::string::npos;
    if (tw - 4 * spaces > logicalWidth - 16) {
      // The space nearest the middle, avoiding one that would part a number
      // or a slash from its neighbour; the earlier on a tie.
      long bestCost = 0;
      const long n = static_cast<long>(text.size());
      for (long i = 0; i < n; ++i) {
        if (text[std::size_t(i)] != ' ') continue;
        const char after = i + 1 < n ? text[std::size_t(i + 1)] : '\0',
                   before = i > 0 ? text[std::size_t(i - 1)] : '\0';
        const bool parts = after == '/' || (after >= '0' && after <= '9') || before == '/';
        const long cost =
            std::labs(2 * i - n) + (parts ? 2000 : 0);  // twice the distance from the middle
        if (best == std::string::npos || cost < bestCost) {
          best = std::size_t(i);
          bestCost = cost;
        }
      }
    }
    if (best == std::string::npos) {
      lines = {text};
    } else {
      lines = {text.substr(0, best), text.substr(best + 1)};
    }
  }

  const bool hint = !hintFor().empty();
  int y = lines.size() > 1 ? (hint ? 440 : 452) : (hint ? 450 : 458);
  int step = th + 4;
  if (pageId == kGallery && style == 0) {
    y = 453;
    step = th + 2;
  }
  for (const std::string& line : lines) {
    drawSmallRaw(line, y, false);
    y += step;
  }
}

}  // namespace vesk::game
