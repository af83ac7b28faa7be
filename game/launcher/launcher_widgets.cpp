/*
 * Draws the launcher's controls through the painter p and, in the same call, records the pixel
 * rectangles that can be clicked, so look and click area share one set of coordinates. Layout runs
 * downward through a y that paragraph and checkRow take by reference and leave ready for what
 * follows. zoneBox builds a whole file box from the smaller pieces, and the order of its calls
 * decides which part of it gets a click.
 */
#include "game/launcher/launcher_widgets.h"

#include <algorithm>
#include <cmath>

#include "lang/language.h"
#include "lang/line_break.h"
#include "util/utf8.h"

namespace vesk::game {
namespace {

// Colours are 0xRRGGBB. kWhite, kLight, kMid and kDark also make up the bevels, so changing one
// alters boxes and buttons alike.
constexpr std::uint32_t kFace = 0xE1E1E1, kFaceHover = 0xE8F0F8, kWhite = 0xFFFFFF, kLight = 0xF4F4F4,
                        kMid = 0xA0A0A0, kDark = 0x404040, kGreyText = 0x808080, kNavy = 0x000080,
                        kGreen = 0x107010, kAmber = 0x8A5A00, kRed = 0xB00000, kDisabledBox = 0xF0F0F0;

// States 2, 3 and 4 have fixed colours; for the rest the caller's choice stands, which lets
// zoneBox use kMid for a frame and kDark for text.
std::uint32_t stateColour(int state, std::uint32_t otherwise) {
  switch (state) {
    case 2: return kGreen;
    case 3: return kAmber;
    case 4: return kRed;
    default: return otherwise;
  }
}

}  // namespace

void Widgets::paragraph(const std::string& text, float x, float& y, float width, float size,
                        std::uint32_t colour) {
  const auto lines = lang::wrapBy(text, width, [&](const std::string& s) { return p.textW(s, size); });
  for (const std::string& line : lines) {
    p.text(line, x, y + size, size, colour);
    y += 1.9f * size;
  }
}

void Widgets::sunkenEdges(float x, float y, float w, float h) {
  const int x0 = p.px(x), y0 = p.px(y), x1 = p.px(x + w), y1 = p.px(y + h), t = p.thickness();
  p.edge(x0, y0, x1, y1, kMid, kWhite);
  p.edge(x0 + t, y0 + t, x1 - t, y1 - t, kDark, kLight);
}

void Widgets::raisedEdges(int x0, int y0, int x1, int y1) {
  const int t = p.thickness();
  p.edge(x0, y0, x1, y1, kWhite, kDark);
  p.edge(x0 + t, y0 + t, x1 - t, y1 - t, kLight, kMid);
}

void Widgets::sunkenBox(float x, float y, float w, float h) {
  p.fill(x, y, w, h, kWhite);
  sunkenEdges(x, y, w, h);
}

void Widgets::progressBar(float x, float y, float w, float fraction) {
  sunkenBox(x, y, w, 18);
  const float filled = std::clamp(fraction, 0.0f, 1.0f) * (w - 8);
  // Blocks are 8 wide with a gap of 2, the last one cut to what remains; a remainder of 1 or less
  // is not drawn. With w 340 and fraction 0.5, filled is 166: 16 full blocks and one of 6.
  for (float u = 0; filled > u + 1; u += 10) p.fill(x + 4 + u, y + 4, std::min(8.0f, filled - u), 10, kNavy);
}

std::string Widgets::elide(const std::string& text, float maxW, float size, bool keepEnd) const {
  if (p.textW(text, size) <= maxW) return text;
  // Tries shorter and shorter cuts until one fits. A text under 5 bytes that is too wide becomes
  // plain dots, which are returned even when they are wider than maxW.
  for (std::size_t j = text.size(); j >= 5; --j) {
    std::string candidate;
    if (keepEnd) {
      candidate = "...";
      candidate += util::utf8Tail(text, j);
    } else {
      // Steps back over UTF-8 continuation bytes so the cut does not split a character: "Español"
      // cut at byte 5 lands inside the ñ and moves to 4, giving "Espa...".
      std::size_t k = j;
      while (k > 0 && k < text.size() && (static_cast<unsigned char>(text[k]) & 0xC0) == 0x80) --k;
      candidate = text.substr(0, std::min(k, text.size()));
      candidate += "...";
    }
    // The size test rejects the whole text with dots added, which would claim a cut where nothing
    // was dropped.
    if (candidate.size() < text.size() + 3 && p.textW(candidate, size) <= maxW) return candidate;
  }
  return "...";
}

void Widgets::button(const std::string& caption, float x, float y, float w, float h, int id, bool enabled,
                     bool isDefault) {
  // A disabled button ignores a hover or press id that still names it.
  const bool hovered = enabled && id == l.hoverId, pressed = enabled && id == l.pressedId;
  p.fill(x, y, w, h, hovered ? kFaceHover : kFace);
  float inset = 0;
  if (isDefault && enabled) {
    p.frame(x, y, w, h, 0x000000);
    inset = 1;
  }
  const int x0 = p.px(x + inset), y0 = p.px(y + inset), x1 = p.px(x + w - inset), y1 = p.px(y + h - inset);
  if (pressed) {
    const int t = p.thickness();
    p.edge(x0, y0, x1, y1, kDark, kWhite);
    p.edge(x0 + t, y0 + t, x1 - t, y1 - t, kMid, kLight);
  } else {
    raisedEdges(x0, y0, x1, y1);
  }
  const std::string shown = elide(lang::tr(caption), w - 16, 9, false);
  const float cw = p.textW(shown, 9), shift = pressed ? 1.0f : 0.0f;
  p.text(shown, x + (w - cw) / 2 + shift, y + h / 2 + 4.5f + shift, 9, enabled ? 0x000000 : kMid);
  // A disabled button adds no rectangle, so a click on it goes to whatever was recorded beneath
  // it.
  if (enabled) hotRect(x, y, w, h, id);
}

// The label is translated here, but the note is drawn as given, so the caller passes it already
// translated.
void Widgets::checkRow(bool checked, const std::string& label, const std::string& note, int id, bool enabled,
                       float& y) {
  p.fill(48, y, 16, 16, enabled ? kWhite : kDisabledBox);
  sunkenEdges(48, y, 16, 16);
  // A disabled row shows an empty box even when checked is true.
  if (checked && enabled) {
    p.line(51, y + 8.5f, 54.5f, y + 12, 0x000000);
    p.line(54.5f, y + 12, 60, y + 4, 0x000000);
  }
  const std::string shownLabel = lang::tr(label);
  const float labelW = p.textW(shownLabel, 10);
  p.text(shownLabel, 78, y + 13, 10, enabled ? 0x000000 : kGreyText);
  if (!note.empty()) p.text(note, 78 + labelW + 14, y + 13, 8.5f, kGreyText);
  // The area is 28 high in a row step of 40, so neighbouring rows do not overlap.
  if (enabled) hotRect(44, y - 6, std::max(300.0f, labelW + 40), 28, id);
  y += 40;
}

void Widgets::hotRect(float x, float y, float w, float h, int id) {
  hots.push_back({p.px(x), p.px(y), p.px(x + w), p.px(y + h), id});
}

void Widgets::zoneBox(const Launcher::Zone& zone, int column, int zoneIndex, const std::string& title,
                      const std::string& subtitle, int boxId, int folderId, bool musicHints) {
  const float X = 48.0f + 444.0f * static_cast<float>(column);
  sunkenBox(X, 162, 420, 290);
  const bool highlighted = zoneIndex == l.dropZone || boxId == l.hoverId;
  p.frame(X + 6, 168, 408, 278, highlighted ? kNavy : stateColour(zone.state, kMid));
  // Must come before the folder button below, whose rectangle lies inside this one and has to be
  // added later to win.
  hotRect(X, 162, 420, 290, boxId);
  p.text(lang::tr(title), X + 20, 196, 13, 0x000000);
  p.text(lang::tr(subtitle), X + 20, 218, 8.5f, kDark);
  if (!zone.path.empty()) {
    // The name keeps its start and the path its end, the parts that tell files apart.
    p.text(elide(fileName(zone.path), 380, 10, false), X + 20, 258, 10, 0x000000);
    p.text(elide(zone.path, 380, 7.5f, true), X + 20, 276, 7.5f, kGreyText);
    const std::uint32_t colour = stateColour(zone.state, kDark);
    p.mark(zone.state, X + 20, 296, 11, colour);
    float y = 295;
    paragraph(zone.message, X + 40, y, 360, 9.5f, colour);
    y += 4;
    if (zone.state == 1) {
      progressBar(X + 40, y, 340, zone.progress);
      y += 28;
    }
    // A verdict may carry an empty line, as pcVerdict does for a single problem; drawing it could
    // leave a gap.
    for (const std::string& line : zone.lines)
      if (!line.empty()) paragraph(line, X + 40, y, 360, 8.5f, kDark);
    if (musicHints && (zone.state == 2 || zone.state == 3)) {
      const std::string hint = zone.tracks > 0
                                   ? lang::fmt("{n} CD music tracks found", {{"n", std::to_string(zone.tracks)}})
                                   : lang::tr("No CD music (the arcade's music plays)");
      p.text(hint, X + 40, y + 9, 8.5f, kGreyText);
    }
  } else {
    const std::string drop = lang::tr("Drop it here");
    p.text(drop, X + (420 - p.textW(drop, 11)) / 2, 317, 11, kDark);
    const std::string click = lang::tr("or click to choose a zip or CD image");
    p.text(click, X + (420 - p.textW(click, 8.5f)) / 2, 341, 8.5f, kGreyText);
    if (musicHints) {
      const auto lines = lang::wrapBy(lang::tr("A CD image: choose its .cue file (its .bin files hold the CD music)"),
                                      380, [&](const std::string& s) { return p.textW(s, 8.5f); });
      for (std::size_t k = 0; k < lines.size(); ++k)
        p.text(lines[k], X + (420 - p.textW(lines[k], 8.5f)) / 2, 367.5f + 16.0f * static_cast<float>(k), 8.5f,
               kGreyText);
    }
  }
  button("Folder...", X + 290, 406, 110, 28, folderId, true, false);
}

}  // namespace vesk::game
