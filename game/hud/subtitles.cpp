// Cut-scene subtitles on screen: which lines a frame draws (the arcade's
// own, the active language's or the player's subtitle file's, with their
// timing shifts, sizes and places) and whether the arcade's own lines leave
// the 2D layer; and the lines drawn as white text with a dark outline into
// a 1280 x 960 picture, made again only when the lines change.
#include <algorithm>
#include <cmath>
#include <set>
#include <tuple>

#include "game/hud/glyph_cover.h"
#include "game/hud/hud.h"
#include "game/runtime/runtime.h"
#include "lang/language.h"
#include "lang/subtitle_file.h"
#include "port/layout.h"
#include "render/text/bidi.h"

namespace vesk::game {

namespace {

using port::A;

constexpr int kPicW = 1280, kPicH = 960;
constexpr std::size_t kPicBytes = std::size_t(kPicW) * kPicH * 4;
// A table line holds at most 48 characters.
constexpr std::uint32_t kLineChars = 48;
constexpr std::uint32_t kLine1 = 1, kLine2 = 49;
// Ended events are forgotten 1800 frames (about 31 seconds) after their end.
constexpr std::uint64_t kForgetFrames = 1800;
// The index of table texts reads up to 256 events and stops after 8 events
// in a row without a first line.
constexpr int kIndexEvents = 256, kEmptyRun = 8;
// The wrap width leaves 60 pixels free at each side of the picture. The other two are multiples of
// the text size: 40 pixel text steps 50 pixels per row and has its baseline 32 below the row's
// top.
constexpr float kWrapWidth = 1160, kLineStep = 1.25f, kAscent = 0.8f;
// Block tops: the default place, the bottom's baseline band, the top.
constexpr float kDefaultTop = 720, kBottomEdge = 912, kTopTop = 76.8f;
// Both the outline's reach in pixels and the border outlineText leaves undrawn, so its reads stay
// inside the picture.
constexpr int kOutline = 2;
constexpr float kOutlineAlpha = 0.9f;

std::uint32_t recordOf(int event) { return A::kMessages + A::kMessageBytes * std::uint32_t(event); }
std::int64_t eventFrames(port::Mem& mem, int event) {
  return mem.u16(A::kEventFrames + 12 * std::uint32_t(event));
}
std::int64_t line2Left(port::Mem& mem, int event) { return mem.u16(recordOf(event) + A::kLine2Left); }

// A line of the table: up to a NUL, an unmapped page or 48 characters; with
// printableOnly, a character outside ' ' to '~' makes it empty.
std::string tableLine(port::Mem& mem, int event, int line, bool printableOnly) {
  const std::uint32_t at = recordOf(event) + (line == 1 ? kLine1 : kLine2);
  std::string text;
  for (std::uint32_t i = 0; i < kLineChars && mem.host(at + i); ++i) {
    const char c = static_cast<char>(mem.u8(at + i));
    if (c == '\0') break;
    if (printableOnly && (c < ' ' || c > '~')) return {};
    text += c;
  }
  return text;
}

// An empty string is blank too, so a missing line and one of spaces count alike.
bool blank(const std::string& s) { return s.find_first_not_of(' ') == std::string::npos; }

// Texts by their row, then by text.
std::vector<std::string> byRow(std::vector<std::pair<int, std::string>> rows) {
  std::sort(rows.begin(), rows.end());
  std::vector<std::string> out;
  for (auto& [y, text] : rows) out.push_back(std::move(text));
  return out;
}

// Every pixel near text: white by its own coverage inside a 90 % dark
// outline from the largest coverage of its 5 x 5 square.
void outlineText(const std::vector<float>& cover, std::vector<std::uint8_t>& pic) {
  // The 5 x 5 maximum as a row pass then a column pass.
  std::vector<float> rowMax(cover.size(), 0.0f);
  // Taking the maximum by rows first and columns second costs ten reads a pixel instead of 25.
  // This pass covers every row, because the column pass reads two rows above and below its own.
  for (int y = 0; y < kPicH; ++y)
    for (int x = kOutline; x < kPicW - kOutline; ++x) {
      const float* c = cover.data() + std::size_t(y) * kPicW + std::size_t(x);
      rowMax[std::size_t(y) * kPicW + std::size_t(x)] = std::max({c[-2], c[-1], c[0], c[1], c[2]});
    }
  for (int y = kOutline; y < kPicH - kOutline; ++y)
    for (int x = kOutline; x < kPicW - kOutline; ++x) {
      const std::size_t at = std::size_t(y) * kPicW + std::size_t(x);
      float m = 0;
      for (int dy = -kOutline; dy <= kOutline; ++dy)
        m = std::max(m, rowMax[std::size_t(std::ptrdiff_t(at) + std::ptrdiff_t(dy) * kPicW)]);
      // m includes the pixel's own coverage, so 0 means no text within reach and the pixel stays
      // transparent.
      if (m <= 0) continue;
      const float c = cover[at];
      // White of coverage c laid over a dark outline of coverage m. A glyph edge with c = 0.5 and
      // m = 1 gets a = 1, grey 127 and alpha 229; outline alone (c = 0) is black at alpha 229, and
      // full text is white at 255.
      const float a = (1 - c) * m + c;
      const auto grey = static_cast<std::uint8_t>(c * 255 / std::max(a, 0.001f));
      std::uint8_t* p = pic.data() + at * 4;
      p[0] = p[1] = p[2] = grey;
      p[3] = static_cast<std::uint8_t>(std::max(kOutlineAlpha * m, c) * 255);
    }
}

}  // namespace

// Keeps a start and an end frame for each event, worked out from the lines on screen. subPlan
// needs them to show a line earlier or later than the arcade does, even after the event has left
// the screen.
void Hud::subTrack(const Runtime& rt) {
  const std::uint64_t now = rt.frameNumber;
  // A frame number that went backwards makes the stored starts meaningless, so tracking begins
  // anew.
  if (now < subFrame) subEvents.clear();
  subFrame = now;
  std::set<int> seen;
  for (const auto& [place, tile] : rt.subtitleLines) {
    const int event = tile.first / 2;
    const bool second = tile.first % 2 != 0;
    seen.insert(event);
    std::int64_t start = static_cast<std::int64_t>(tile.second);
    if (second) start = std::max<std::int64_t>(0, start - (eventFrames(rt.mem, event) - line2Left(rt.mem, event)));
    const auto it = subEvents.find(event);
    if (it == subEvents.end() || it->second.ended)
      subEvents[event] = {static_cast<std::uint64_t>(start), 0, false};
    else if (!second && tile.second != it->second.start)
      it->second.start = tile.second;
  }
  for (auto& [event, e] : subEvents)
    if (!e.ended && !seen.count(event)) {
      e.ended = true;
      // The event was last on screen one frame ago; the test for 0 keeps the unsigned subtraction
      // from wrapping.
      e.end = now ? now - 1 : 0;
    }
  std::erase_if(subEvents, [now](const auto& e) { return e.second.ended && e.second.end + kForgetFrames < now; });
}

// Translations of the arcade lines now on screen, top row first. The screen gives only texts, so
// they are looked up in an index from text to line key; texts without a translation are left out.
std::vector<std::string> Hud::subLines(const Runtime& rt) {
  if (!lang::active() || rt.cellTexts.empty()) return {};
  // Built once, and not before the message table is mapped, or an empty index would be kept for
  // good.
  if (!subIndexBuilt && rt.mem.host(A::kMessages)) {
    int run = 0;
    for (int event = 0; event < kIndexEvents && run < kEmptyRun; ++event) {
      for (int line = 1; line <= 2; ++line) {
        const std::string text = tableLine(rt.mem, event, line, true);
        if (!blank(text)) subTextIndex[text].push_back(event * 2 + line - 1);
        // Only first lines count towards the run of empty events; a blank second line is normal.
        if (line == 1) run = blank(text) ? run + 1 : 0;
      }
    }
    subIndexBuilt = true;
  }
  std::vector<std::pair<int, std::string>> rows;
  for (const auto& [place, text] : rt.cellTexts) {
    const auto it = subTextIndex.find(text);
    if (it == subTextIndex.end()) continue;
    // Several events may share one text. The first key with a translation wins, so each text on
    // screen gives at most one row.
    for (const int key : it->second)
      if (const std::string* tr = lang::subtitle(key / 2, key % 2 + 1)) {
        rows.emplace_back(place.second, *tr);
        break;
      }
  }
  return byRow(std::move(rows));
}

// The plan that follows the arcade's own timing. With no translation and size 100 it stays empty,
// which leaves the arcade's lines in place.
SubPlan Hud::originalPlan(const Runtime& rt) {
  const int size = subs::sizePercent();
  std::vector<std::string> lines = subLines(rt);
  // The arcade's own lines are redrawn here only to change their size.
  if (lines.empty() && size != 100 && !rt.subtitleLines.empty() && !rt.cellTexts.empty()) {
    std::vector<std::pair<int, std::string>> rows;
    for (const auto& [place, tile] : rt.subtitleLines)
      if (const auto it = rt.cellTexts.find(place); it != rt.cellTexts.end()) rows.emplace_back(place.second, it->second);
    lines = byRow(std::move(rows));
  }
  SubPlan plan;
  for (std::string& line : lines) plan.draws.push_back({std::move(line), size, 0, 0});
  plan.hideArcadeLines = !plan.draws.empty();
  return plan;
}

SubPlan Hud::subPlan(const Runtime& rt) {
  if (hideGameText) return {};
  // Runs before the mode is looked at, so that a switch of mode in mid-scene finds the event
  // starts already known.
  subTrack(rt);
  const bool shown = !rt.subtitleLines.empty();
  const int mode = subs::mode(), size = subs::sizePercent();
  // Mode 0 shows no subtitles: the arcade's lines are hidden and nothing replaces them.
  if (mode == 0) return {shown, {}};
  if (mode == 1) return originalPlan(rt);

  const auto onScreen = [&](int key) {
    return std::any_of(rt.subtitleLines.begin(), rt.subtitleLines.end(),
                       [key](const auto& t) { return t.second.first == key; });
  };
  const std::int64_t now = static_cast<std::int64_t>(rt.frameNumber);
  bool changed = false;
  std::vector<std::tuple<std::int64_t, int, SubDraw>> drawn;
  for (const auto& [event, e] : subEvents)
    for (int line = 1; line <= 2; ++line) {
      const bool lineOnScreen = onScreen(event * 2 + line - 1);
      const subs::Entry* entry = subs::find(event, line);
      if (!lineOnScreen && !entry) continue;
      const std::int64_t s = static_cast<std::int64_t>(e.start);
      bool visible = lineOnScreen;
      std::int64_t frame = s;
      // An entry with both shifts 0 keeps the arcade's timing and is visible just while its line
      // is on screen.
      if (entry && (entry->start != 0 || entry->end != 0)) {
        const std::int64_t len = eventFrames(rt.mem, event), left = line2Left(rt.mem, event);
        if (line == 2 && left == 0) continue;
        const std::int64_t lineStart = s + entry->start + (line == 2 ? len - left : 0);
        std::int64_t lineEnd = s + entry->end + (line == 1 ? len - left : len);
        const std::int64_t end = static_cast<std::int64_t>(e.end);
        // Two frames of slack tell a cut from a normal end. For start 1000 and length 300, a last
        // frame of 1298 is normal, while 1200 is a cut and also ends the line there.
        if (e.ended && end + 2 < s + len && end < lineEnd) lineEnd = end;  // the event was cut short
        visible = lineStart < now && now <= lineEnd;
        frame = lineStart;
      }
      const std::string* tr = lang::subtitle(event, line);
      const std::string base = tr ? *tr : tableLine(rt.mem, event, line, false);
      std::string text = base;
      if (entry) {
        // Notes whether the file alters anything at all; a shifted line counts even in frames
        // where it is not drawn.
        changed = changed || entry->hide || !entry->neutral(base);
        if (!visible) {
          changed = changed || lineOnScreen;
          continue;
        }
        if (entry->hide) continue;
        if (entry->hasText) text = entry->text;
      } else if (!visible) {
        continue;
      }
      // The entry's size is a percentage of the player's: 80 at a setting of 150 gives 120.
      drawn.emplace_back(frame, line,
                         SubDraw{std::move(text), entry ? size * entry->sizePercent / 100 : size,
                                 entry ? entry->place : 0, entry ? entry->placeY : 0});
    }
  // With no change from the file and normal size, the arcade's lines or their translations serve
  // as they are.
  if (!changed && size == 100) return originalPlan(rt);
  std::stable_sort(drawn.begin(), drawn.end(), [](const auto& a, const auto& b) {
    return std::tie(std::get<0>(a), std::get<1>(a)) < std::tie(std::get<0>(b), std::get<1>(b));
  });
  SubPlan plan;
  for (auto& d : drawn) plan.draws.push_back(std::move(std::get<2>(d)));
  // `shown` matters when the file hides or moves every line: nothing is drawn, yet the arcade's
  // lines must still go.
  plan.hideArcadeLines = !plan.draws.empty() || shown;
  return plan;
}

void Hud::drawSubtitles(const std::vector<SubDraw>& lines, int w, int h) {
  std::string joined;
  for (const SubDraw& d : lines) joined += d.text + '\n';
  // One font serves all lines, so it is chosen for their joined text.
  const render::TtfText* font = lang::fontFor(joined);
  if (!font) font = lang::anyFont();
  if (!font || font->fonts.empty()) return;
  // The size test makes the picture on the first call, before any lines have been stored to
  // compare with.
  if (lines != subDrawn || subPic.size() != kPicBytes) {
    subDrawn = lines;
    subPic.assign(kPicBytes, 0);
    std::vector<float> cover(std::size_t(kPicW) * kPicH, 0.0f);

    struct Row {
      std::string text;
      float px;
    };
    const auto rowsOf = [&](const SubDraw& d, std::vector<Row>& rows) {
      // 100 percent is 40 pixels; sizes under 10 percent are raised to 10.
      const float px = static_cast<float>(std::max(d.sizePercent, 10)) * 40 / 100;
      for (std::size_t from = 0;;) {
        const std::size_t cut = d.text.find('\n', from);
        // Line breaks in the text are kept and each piece is wrapped by itself. For the last piece
        // the cut is npos, so substr runs to the end.
        for (std::string& l : font->wrap(d.text.substr(from, cut - from), px, kWrapWidth))
          rows.push_back({std::move(l), px});
        if (cut == std::string::npos) break;
        from = cut + 1;
      }
    };
    const auto heightOf = [](const std::vector<Row>& rows) {
      float hgt = 0;
      for (const Row& r : rows) hgt += r.px * kLineStep;
      return hgt;
    };
    const auto drawBlock = [&](const std::vector<Row>& rows, float y) {
      for (const Row& r : rows) {
        const float x = (kPicW - font->width(r.text, r.px)) * 0.5f;
        // Wrapping and measuring use the text in reading order; right-to-left text is put in
        // display order only for drawing.
        const std::string shown = render::hasRtl(r.text) ? render::visual(r.text) : r.text;
        addTextCoverage(cover, kPicW, kPicH, *font, shown, x, static_cast<int>(std::lround(y + r.px * kAscent)), r.px);
        y += r.px * kLineStep;
      }
    };
    // Lines of the same place from 0 to 2 stack as one block, so they cannot overlap each other.
    for (int place = 0; place < 3; ++place) {
      std::vector<Row> rows;
      for (const SubDraw& d : lines)
        if (d.place == place) rowsOf(d, rows);
      if (rows.empty()) continue;
      const float hgt = heightOf(rows);
      // The default and top blocks grow downwards and move up only when they would leave the
      // picture: five rows of 50 start at 710, not 720. The bottom block grows upwards from 912,
      // so two such rows start at 812.
      const float top = place == 0 ? std::min(kPicH - hgt, kDefaultTop)
                        : place == 1 ? kBottomEdge - hgt
                                     : std::min(kPicH - hgt, kTopTop);
      drawBlock(rows, std::max(0.0f, top));
    }
    for (const SubDraw& d : lines) {
      if (d.place != 3) continue;
      std::vector<Row> rows;
      rowsOf(d, rows);
      const float hgt = heightOf(rows);
      // Place 3 gives each line its own block, centred on placeY percent of the height: 50 percent
      // with one 50 pixel row starts at 455. It is then kept inside the picture.
      drawBlock(rows, std::max(0.0f, std::min(kPicH - hgt, d.placeY / 100 * kPicH - hgt / 2)));
    }
    outlineText(cover, subPic);
  }
  // Runs on every call, also when the picture is unchanged.
  upload(subPic, kPicW, kPicH, w, h, 0.0f, false, 0, 0);
}

}  // namespace vesk::game
