// The sliding layers' painters of the remake Gallery and Scenes pages: the
// entry list, the entry's paper file, the scene list and the scene's file.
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
  for (int j = 0; j < 9 && top + j < n; ++j) {
    const float y = static_cast<float>(250 + 17 * j);
    const bool current = top + j == index;
    if (current) {
      fillRect(f, float(m - 4), y, float(c + 4), 16, f.tint(0x7A0A08), 0.55f);
      fillRect(f, float(m - 4), y, 2.5f, 16, f.tint(0xD0180E), 0.95f);
    }
    const std::size_t e = static_cast<std::size_t>(top + j);
    if (e < names.size())
      fittedName(f, names[e], float(m + 6), y, float(c - 14), current ? 0xFFF2E6 : 0xC4BDB5, 300 + j);
  }
}

void paintGalleryFile(Frontend& f, const Frontend::GalleryText& t, const GalleryCardCopy& card, int F, int width,
                      int tabsTop) {
  const float x = static_cast<float>(F), w = static_cast<float>(width), bottom = static_cast<float>(tabsTop - 8);
  f.rPaper(x, 24, w, bottom - 24, 71, 0, 1);
  const unsigned ink = f.paperInk(0x2A1E18), red = f.paperInk(0xA01810);
  f.rText(t.name, x + 12, 34, 16, red, 0, 0, 72, 0);
  f.rText(std::to_string(t.index + 1) + " / " + std::to_string(t.count), x + w - 12, 38, 9, ink, 2, 0, 73, 0);
  f.rText(t.group, x + 12, 54, 8, ink, 0, 0, 74, 0);
  float y = 68;
  float room = w - 24;
  if (card.width > 0 && card.height > 0) {
    // The card at the right, at most 64 units wide and 90 high.
    const float k = std::min(64.0f / float(card.width), 90.0f / float(card.height));
    const float cw = float(card.width) * k, ch = float(card.height) * k;
    f.rImage(card.pixels, card.width, card.height, x + w - 12 - cw, y, cw, ch, 1);
    room -= cw + 8;
  }
  if (!t.where.empty()) {
    std::string appears = f.noTranslate || !lang::on() ? "Appears:" : lang::tr("Appears:");
    y = paintLines(f, measuredLines(f, appears.append(" ").append(t.where), 8.5f, room), x + 12, y, 8.5f, 11, bottom,
                   red);
    y += 4;
  }
  y = paintLines(f, measuredLines(f, t.facts, 8.5f, room), x + 12, y, 8.5f, 11, bottom, ink);
  y += 4;
  paintLines(f, measuredLines(f, t.text, 8.5f, w - 24), x + 12, y, 8.5f, 11, bottom, ink);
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
