/*
 * Draws the scene list and the detail panel through Frontend's text and pixel calls. Positions
 * stay in layout units; fillUnits alone multiplies by the scale, for the bars and rules. The
 * detail panel first fits the title, then places everything else below it from the size that came
 * out, and breaks the description with the same width and size that it is drawn at.
 */
#include "game/sceneview/scenes_painters.h"

#include <algorithm>
#include <functional>
#include <sstream>

#include "game/frontend/frontend.h"
#include "lang/language.h"
#include "lang/line_break.h"

namespace vesk::game {
namespace {

constexpr float kLineHeight = 17;
constexpr float kTitleSize = 26, kTitleSmallest = 16, kTitleTop = 34;
constexpr float kDetailSize = 11, kDetailStep = 16.5f;

// Blends every canvas pixel of the unit rectangle [left, right) x [top,
// bottom) with the colour and the alpha that `alpha` gives for the pixel's
// x in units.
void fillUnits(Frontend& f, float left, float top, float right, float bottom, unsigned colour,
               const std::function<float(float)>& alpha) {
  // Both edges are cut to whole pixels in the same way, so rectangles that share an edge neither
  // overlap nor leave a gap. One that is thinner than a pixel may draw nothing.
  const float s = f.scale;
  const int y0 = static_cast<int>(top * s), y1 = static_cast<int>(bottom * s);
  const int x0 = static_cast<int>(left * s), x1 = static_cast<int>(right * s);
  for (int py = y0; py < y1; ++py)
    for (int px = x0; px < x1; ++px) f.rBlend(px, py, colour, alpha(static_cast<float>(px) / s));
}

}  // namespace

void paintScenesList(Frontend& f, const std::vector<ScenesListLine>& lines, int chosen, float x, float width,
                     const ScenesCover& cover) {
  for (const ScenesListLine& line : lines) {
    const float y = static_cast<float>(line.y);
    // Only the vertical overlap is tested, so a line that is partly covered is left out whole.
    if (cover.w > 0 && cover.y < y + kLineHeight && y < cover.y + cover.h) continue;
    if (line.row < 0) {
      f.rText(line.text, x + 6, y + 4, 9, f.tint(0xD0281C), 0, 0, 90, 0);
      fillUnits(f, x + 6, y + 16, x + width, y + 17, 0xFFFFFF,
                [&](float p) { return 0.1f * (1 - (p - (x + 6)) / width); });
      continue;
    }
    const bool picked = line.row == chosen;
    if (picked) {
      const float left = x - 4, span = width + 4;
      fillUnits(f, left, y, x + width, y + kLineHeight, f.tint(0x7A0A08), [&](float p) {
        // t runs from 0 at the left edge to 1 at the right, so the highlight fades from 0.5
        // through 0.125 halfway to nothing.
        const float t = (p - left) / span;
        return 0.5f * (1 - t) * (1 - t);
      });
      fillUnits(f, left, y, left + 2.5f, y + kLineHeight, f.tint(0xD0180E), [](float) { return 0.95f; });
    }
    // The label is split at its first space into number and title. Without a space the whole label
    // is the number and the title is empty.
    const std::size_t space = line.text.find(' ');
    const std::string number = line.text.substr(0, space);
    const std::string title = space == std::string::npos ? std::string() : line.text.substr(space + 1);
    f.rText(number, x + 6, y + 3, 11, picked ? 0xFFF2E6 : 0x8E867E, 0, 0, line.row + 400, 0);
    f.rText(title, x + width - 4, y + 4, 9, picked ? 0xC4BDB5 : 0x6A625C, 2, 0, line.row + 500, 0);
  }
}

// The size shrinks in proportion to the excess width: a title 400 units wide at size 26 gets 26 *
// 300 / 400 = 19.5 in a panel of 300. The floor of 16 wins over the fit, so a very long title can
// still be wider than w.
float scenesTitleSize(const Frontend& f, const std::string& title, float w) {
  const float wide = f.rTextWidth(title, kTitleSize);
  if (wide <= w) return kTitleSize;
  return std::max(kTitleSmallest, kTitleSize * w / wide);
}

std::vector<std::string> scenesDetailLines(const Frontend& f, const std::string& text, float w) {
  std::vector<std::string> lines;
  if (lang::active()) {
    lines = lang::wrapBy(text, w, [&f](const std::string& s) { return f.rTextWidthRaw(s, kDetailSize); });
  } else {
    std::istringstream words(text);
    std::string word, current;
    while (words >> word) {
      if (current.empty()) {
        current = word;
        continue;
      }
      std::string longer = current;
      longer.append(" ").append(word);
      if (f.rTextWidth(longer, kDetailSize) <= w) {
        current = std::move(longer);
      } else {
        // The line is closed without the word that did not fit, and that word opens the next one.
        // A single word wider than w is not broken and gets a line of its own.
        lines.push_back(current);
        current = word;
      }
    }
    if (!current.empty()) lines.push_back(current);
  }
  return lang::noteLines(lines);
}

void paintScenesDetail(Frontend& f, const std::string& title, const std::string& line, int chosen, int rows, float x,
                       float w) {
  const float size = scenesTitleSize(f, title, w);
  f.rText(title, x, kTitleTop, size, 0xFFF2E6, 0, 0, 81, 0);
  // The rule follows the title's size: at 26 it lies at 34 + 26 + 8 = 68, and the description then
  // starts at 99.
  const float y = kTitleTop + size + 8;
  fillUnits(f, x, y, x + w, y + 1.2f, f.tint(0xB8140C), [&](float p) {
    const float r = 1 - (p - x) / w;
    return r * 0.9f * r + 0.08f;
  });
  f.rText("Cut-scene", x, y + 9, 10, f.tint(0xD0281C), 0, 0, 82, 0);
  std::string place = std::to_string(chosen + 1);
  place.append(" / ").append(std::to_string(rows));
  f.rText(place, x + w, y + 9, 10, 0x8E867E, 2, 0, 83, 0);

  // The description is translated once here; the measures and the drawing
  // below take it as it stands.
  const bool wasRaw = f.noTranslate;
  const std::string text = lang::on() && !wasRaw ? lang::tr(line) : line;
  // Set before the lines are measured, so that the measuring and the drawing see the same text.
  // The value found on entry is put back at the end, because the front end is shared.
  f.noTranslate = true;
  float top = y + 9 + 22;
  for (const std::string& l : scenesDetailLines(f, text, w)) {
    f.rText(l, x, top, kDetailSize, 0xCDC5BD, 0, 0, 84, 0);
    top += kDetailStep;
  }
  f.noTranslate = wasRaw;
}

}  // namespace vesk::game
