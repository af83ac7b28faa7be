// The sliding layers' painters of the remake Gallery and Scenes pages: the
// entry list, the scene list and the scene's file.
// Each paints from the copies it was given, into whatever draw target the
// remake renderer points it at.
#include <algorithm>
#include <cstdint>
#include <sstream>
#include <string>
#include <vector>

#include "game/frontend/frontend.h"
#include "game/frontend_remake/gallery_remake.h"
#include "lang/language.h"

namespace vesk::game {
namespace {

constexpr int kOutlineShadow = 3;

void fillRect(Frontend& f, float x, float y, float w, float h, unsigned colour, float alpha) {
  const float s = f.scale;
  for (int py = static_cast<int>(y * s); py < static_cast<int>((y + h) * s); ++py)
    for (int px = static_cast<int>(x * s); px < static_cast<int>((x + w) * s); ++px) f.rBlend(px, py, colour, alpha);
}

// A list line's name at size 11, shrunk down to 9 or cut to fit `room`.
void fittedName(Frontend& f, const std::string& name, float x, float y, float room, unsigned colour, int seed) {
  const float wide = f.rTextWidth(name, 11);
  const float size = wide > room ? std::max(9.0f, 11 * room / wide) : 11.0f;
  f.rText(f.reFit(name, size, room), x, y + (16 - size) * 0.5f, size, colour, 0, 0, seed, kOutlineShadow);
}

// `text` (translated when drawn) broken into lines no wider than `room` at
// `size`.
std::vector<std::string> measuredLines(Frontend& f, const std::string& text, float size, float room) {
  std::vector<std::string> lines;
  std::istringstream words(f.noTranslate || !lang::on() ? text : lang::tr(text));
  std::string word, line;
  while (words >> word) {
    const std::string longer = line.empty() ? word : line + " " + word;
    if (!line.empty() && f.rTextWidthRaw(longer, size) > room) {
      lines.push_back(line);
      line = word;
    } else {
      line = longer;
    }
  }
  if (!line.empty()) lines.push_back(line);
  return lines;
}

// Paints `lines` from y down in steps of `step` while they stay above
// `bottom`, untranslated; returns the y after the last.
float paintLines(Frontend& f, const std::vector<std::string>& lines, float x, float y, float size, float step,
                 float bottom, unsigned colour) {
  const bool was = f.noTranslate;
  f.noTranslate = true;
  for (const std::string& l : lines) {
    if (y + size > bottom) break;
    f.rText(l, x, y, size, colour, 0, 0, 0, 0);
    y += step;
  }
  f.noTranslate = was;
  return y;
}

}  // namespace

void paintGalleryList(Frontend& f, const std::vector<std::string>& names, int index, int top, int n, int m, int c) {
  const float s = f.scale, left = float(m - 4), right = float(m + c), span = float(c + 4);
  constexpr unsigned kDim = 0x8E867E;
  for (int j = 0; j < 9 && top + j < n; ++j) {
    const float y = static_cast<float>(250 + 17 * j);
    const bool current = top + j == index;
    if (current) {
      // The current row: a shade fading out to the right, a bright bar at
      // its left edge.
      const unsigned shade = f.tint(0x7A0A08), bar = f.tint(0xD0180E);
      for (int py = static_cast<int>(s * y); py < static_cast<int>(s * (y + 16)); ++py)
        for (int px = static_cast<int>(s * left); px < static_cast<int>(s * right); ++px) {
          const float X = float(px) / s, t = 1 - (X - left) / span;
          f.rBlend(px, py, shade, 0.5f * t * t);
          if (X < left + 2.5f) f.rBlend(px, py, bar, 0.95f);
        }
    }
    const std::size_t e = static_cast<std::size_t>(top + j);
    fittedName(f, e < names.size() ? names[e] : std::string(), float(m + 6), y, float(c - 14),
               current ? 0xFFF2E6 : kDim, 300 + j);
  }
  // Chevrons where rows lie above or below the shown nine.
  const float middle = float(m) + float(c) / 2;
  if (top > 0) f.rChevron(middle, 247, -4, kDim, 0.9f);
  if (top + 9 < n) f.rChevron(middle, 406, 4, kDim, 0.9f);
}

void paintScenesList(Frontend& f, const std::vector<SceneLine>& lines, int scene, int x, int width) {
  const int* open = f.sceneListRect;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    const SceneLine& l = lines[i];
    if (open[2] > 0 && l.y < open[1] + open[3] && open[1] < l.y + 17) continue;
    const float y = static_cast<float>(l.y);
    if (l.scene < 0) {
      f.rText(l.text, float(x), y + 3, 10, f.tint(0xC8241A), 0, 0, 500 + static_cast<int>(i), kOutlineShadow);
      continue;
    }
    const bool chosen = l.scene == scene;
    if (chosen) {
      fillRect(f, float(x - 8), y, float(width + 12), 17, f.tint(0x7A0A08), 0.55f);
      fillRect(f, float(x - 8), y, 2.5f, 17, f.tint(0xD0180E), 0.95f);
    }
    const std::size_t space = l.text.find(' ');
    fittedName(f, space == std::string::npos ? l.text : l.text.substr(space + 1), float(x), y, float(width),
               chosen ? 0xFFF2E6 : 0xC4BDB5, 400 + l.scene);
  }
}

void paintScenesFile(Frontend& f, const std::string& title, const std::string& line, int scene, int scenes, int F,
                     int width) {
  const float x = static_cast<float>(F), w = static_cast<float>(width);
  f.rPaper(x, 24, w, 180, 81, 0, 1);
  const unsigned ink = f.paperInk(0x2A1E18), red = f.paperInk(0xA01810);
  f.rText(std::to_string(scene + 1) + " / " + std::to_string(scenes), x + w - 12, 36, 9, ink, 2, 0, 82, 0);
  const std::vector<std::string> heading = measuredLines(f, title, 15, w - 70);
  float y = paintLines(f, heading, x + 12, 34, 15, 18, 100, red);
  paintLines(f, measuredLines(f, line, 9, w - 24), x + 12, y + 6, 9, 12, 196, ink);
}

}  // namespace vesk::game
