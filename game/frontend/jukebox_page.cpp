/*
 * Turns a jukebox record into signatures, page numbers, fitted texts, pixels and coordinates,
 * without reaching into the front end. Control passes through `JukeboxSigs`: `built` notes the
 * record a page was made from, and `refresh` compares later records with it and chooses between no
 * change, an update in place and a rebuild. That object's two strings are the state kept between
 * calls; the other functions work from their arguments. The layouts return plain rectangles, from
 * which the pages place their widgets.
 */
#include "game/frontend/jukebox_page.h"

#include <algorithm>
#include <cstddef>
#include <numeric>

namespace vesk::game {
namespace {

constexpr int kCanvasHeight = 480;
constexpr int kRowsAPage = 10;
constexpr std::uint8_t kBarFrame[] = {150, 24, 24}, kBarFill[] = {205, 22, 22}, kBarEmpty[] = {30, 6, 6};

}  // namespace

// A field that the page shows but that is missing here can change without the page being
// refreshed. The rows enter by their number, not by their texts.
std::string jukeboxSigOf(const JukeboxText& t) {
  std::string sig;
  sig.reserve(t.now.size() + t.time.size() + t.detail.size() + t.mode.size() + t.source.size() + 40);
  for (const std::string* part : {&t.now, &t.time, &t.detail, &t.mode, &t.source}) sig.append(*part).append("|");
  // Division by 4 lets several thousandths share one value: 250 and 251 both give 62, and 252
  // gives 63 and so a refresh.
  for (int n : {t.progress / 4, t.cursor, t.playing, t.category, static_cast<int>(t.rows.size()), t.musicVolume})
    sig.append(std::to_string(n)).append("|");
  return sig.append(std::to_string(t.effectsVolume));
}

// Holds the cursor's page instead of the cursor: going from row 12 to 17 leaves the text the same,
// going from 19 to 20 changes it. Of the time and the progress it notes just whether they are
// there, as their values can be updated in live widgets.
std::string jukeboxFixedSig(const JukeboxText& t, bool info) {
  std::string sig = t.now + "|" + t.detail + "|" + t.mode + "|" + t.source + "|";
  sig += t.progress >= 0 ? "bar" : "nobar";
  sig += t.time.empty() ? "|notime|" : "|time|";
  for (int n : {t.cursor / kRowsAPage, t.playing, t.category, static_cast<int>(t.rows.size()), t.musicVolume})
    sig.append(std::to_string(n)).append("|");
  sig += std::to_string(t.effectsVolume);
  if (info) sig += "|info";
  return sig;
}

void JukeboxSigs::built(const JukeboxText& t, bool info, bool remake) {
  sig = jukeboxSigOf(t);
  // A classic build leaves the old `fixed` in place; `refresh` reads it only for a live remake
  // page.
  if (remake) fixed = jukeboxFixedSig(t, info);
}

JukeboxRefresh JukeboxSigs::refresh(const JukeboxText& t, bool live, bool info) {
  std::string now = jukeboxSigOf(t);
  if (now == sig) {
    // The full signature holds the progress in quarters, in which -1 and 0
    // are one: on the remake page a bar coming or going (the fixed
    // signature differs whichever way Info stood) still builds it again.
    const bool nearStart = t.progress > -4 && t.progress < 4;
    const bool barChanged = live && nearStart && jukeboxFixedSig(t, false) != fixed && jukeboxFixedSig(t, true) != fixed;
    return barChanged ? JukeboxRefresh::kRebuild : JukeboxRefresh::kNothing;
  }
  // On a rebuild `sig` is left alone, as `built` sets it once the new page stands.
  if (!live || jukeboxFixedSig(t, info) != fixed) return JukeboxRefresh::kRebuild;
  sig = std::move(now);
  return JukeboxRefresh::kInPlace;
}

std::string JukeboxPaging::counter() const { return std::to_string(page + 1) + " / " + std::to_string(pages); }

JukeboxPaging jukeboxPaging(int rows, int cursor) {
  JukeboxPaging p;
  // Rounds up, with one page as the least: 45 rows give 54 / 10 = 5 pages, and an empty list gives
  // 1.
  p.pages = rows < kRowsAPage + 1 ? 1 : (rows + kRowsAPage - 1) / kRowsAPage;
  // Division drops the fraction towards zero, so cursors from -9 to -1 land on page 0 by
  // themselves and lower ones need the test. A cursor past the end is held to the last page.
  p.page = cursor < -(kRowsAPage - 1) ? 0 : std::min(p.pages - 1, cursor / kRowsAPage);
  p.first = p.page * kRowsAPage;
  // The end stops at the row count: page 4 of 45 rows covers 40 to 45, with `end` exclusive. No
  // rows give an empty range at 0.
  p.end = std::clamp(p.first + kRowsAPage, 0, std::max(rows, 0));
  p.first = std::min(p.first, p.end);
  return p;
}

// Text that fits comes back unchanged. After each cut the whole rest is measured together with its
// "..", so the dots count towards the width. If nothing is left the result is "..", even where
// that is wider than `width`.
std::string jukeboxFit(std::string_view text, int width, const std::function<int(std::string_view)>& measure) {
  if (text.empty() || measure(text) <= width) return std::string(text);
  std::string cut(text);
  while (true) {
    // One whole character goes: continuation bytes, then the byte that
    // leads them.
    while (!cut.empty()) {
      const auto last = static_cast<unsigned char>(cut.back());
      cut.pop_back();
      // In UTF-8 the bytes 0x80 to 0xBF continue a character. For one stored as C3 A9, A9 is
      // dropped and the loop goes on, then C3 is dropped and ends it, so no half character
      // remains.
      if (last < 0x80 || last > 0xBF) break;
    }
    while (!cut.empty() && cut.back() == ' ') cut.pop_back();
    if (cut.empty()) return "..";
    if (measure(cut + "..") <= width) return cut + "..";
  }
}

int jukeboxSeekCode(int pointerX, int barX, int barWidth) {
  // Keeps the divisor at 1 or more for a bar without width.
  const int d = barWidth < 2 ? 1 : barWidth;
  // Clamping holds the code between 10000 and 11000, even when the pointer lies beside the bar.
  return 10000 + std::clamp((pointerX - barX) * 1000 / d, 0, 1000);
}

// Clips to the canvas, but relies on the caller for a buffer of `width` * 480 * 4 bytes.
void drawJukeboxBar(std::span<std::uint8_t> canvas, int width, PageRect r, int value) {
  const int fill = value >= 0 ? std::min(value, 1000) * r.w / 1000 : 0;
  for (int y = std::max(r.y, 0); y < std::min(r.y + r.h, kCanvasHeight); ++y)
    for (int x = std::max(r.x, 0); x < std::min(r.x + r.w, width); ++x) {
      std::uint8_t* p = &canvas[(static_cast<std::size_t>(y) * width + x) * 4];
      // The frame is tested against the unclipped rectangle, so a side that lies off the canvas is
      // not redrawn at the canvas edge.
      const bool frame = y == r.y || y == r.y + r.h - 1 || x == r.x || x == r.x + r.w - 1;
      if (value >= 0) {
        std::copy_n(frame ? kBarFrame : x - r.x < fill ? kBarFill : kBarEmpty, 3, p);
      } else if (frame) {
        p[0] = 110, p[1] = 30, p[2] = 30;
      } else {
        // Darkens what the canvas already holds, so the outcome depends on what was drawn before,
        // and a second pass would darken it again.
        for (int i = 0; i < 3; ++i) p[i] = static_cast<std::uint8_t>(p[i] / 3);
      }
      p[3] = 255;
    }
}

std::vector<int> classicJukeboxTabs(const std::vector<int>& widths, int canvasWidth, bool rtl) {
  const int n = static_cast<int>(widths.size());
  std::vector<int> xs(widths.size());
  if (n == 0) return xs;
  // Widths 100, 60 and 80 on 640 units take 320 with their gaps and start at 160: left to right
  // the edges are 160, 300 and 400. Right to left the last tab goes first, giving 380, 280 and
  // 160, still indexed by category.
  int x = (canvasWidth - ((n - 1) * 40 + std::accumulate(widths.begin(), widths.end(), 0))) / 2;
  for (int k = 0; k < n; ++k) {
    const int tab = rtl ? n - 1 - k : k;
    xs[tab] = x;
    x += widths[tab] + 40;
  }
  return xs;
}

std::string jukeboxRowText(const std::string& name, bool playing, bool rtl, bool classic) {
  const std::string mark = playing ? (rtl ? " <" : "> ") : classic ? "  " : "";
  return rtl ? name + mark : mark + name;
}

// Row and label swap sides without overlapping: 40 to 470 and 470 to 600, or mirrored, 170 to 600
// and 40 to 170. The tenth row ends at y 310, just above the counter at 312.
PageRect classicJukeboxRow(int k, bool rtl) { return {rtl ? 170 : 40, 90 + 22 * k, 430, 22}; }

PageRect classicJukeboxLabel(int k, bool rtl) { return {rtl ? 40 : 470, 90 + 22 * k, 130, 22}; }

RemakeJukeboxLayout remakeJukeboxLayout(int canvasWidth, int categories, int current, bool rtl, bool info,
                                        float soundWidth) {
  RemakeJukeboxLayout l;
  // The page grows with the canvas up to 760 units and is then centred: a canvas of 1000 gives `I`
  // 720, `L` 140 and `R` 860.
  const int P = std::min(canvasWidth, 760), I = P - 40, L = (canvasWidth - I) / 2, R = L + I;
  l.pageWidth = P, l.innerWidth = I, l.left = L, l.right = R;
  const int b = std::max(static_cast<int>(soundWidth), 90) + 30;
  l.sound = {R - b, 8, b, 22};

  const int n = categories, t = std::min(I / (n >= 2 ? n : 1), 170), x0 = (canvasWidth - t * n) / 2;
  for (int j = 0; j < n; ++j) {
    const int x = x0 + t * (rtl ? n - 1 - j : j);
    // The current tab starts 6 units higher and is 6 taller, so both kinds end at y 78, 2 units
    // into the list panel.
    l.tabs.push_back(j == current ? PageRect{x, 36, t, 42} : PageRect{x, 42, t, 36});
  }
  l.pageKeys = n >= 2;

  l.listPanel = {L, 76, I, 234};
  l.rowFit = info ? P - 212 : P - 132;
  l.nothing = {L, 156, I, 30};
  l.arrowBefore = {L + 8, 166, 28, 28};
  l.arrowNext = {R - 36, 166, 28, 28};
  l.counter = {L, 288, I, 15};

  // Everything below the box is placed from `B`, so Info moves the buttons, volumes and footer
  // down together by 12.
  const int B = l.boxHeight = info ? 60 : 48;
  l.now = {L + 14, 323, P - 68, 14};
  l.bar = {L + 14, 345, P - 174, 10};
  l.noLength = {L + 14, 344, P - 174, 11};
  l.time = {R - 110, 343, 96, 14};
  l.detail = {L + 14, 361, P - 68, 10};
  l.box = {L, 316, I, B};

  // Six buttons with five gaps of 8 share the inner width: at 760 each is 680 / 6 = 113 wide, and
  // the row takes 718 of 720 units.
  const int w = (P - 80) / 6;
  for (int k = 0; k < 5; ++k) l.transport[k] = {L + k * (w + 8), 323 + B, w, 22};
  l.info = {L + 5 * w + 40, 323 + B, w, 22};

  const int V = B + 351;
  // The volume groups and Exit take 478 units together; 518 adds the 40 by which `P` exceeds the
  // inner width, which centres them in it.
  int x = L + (P - 518) / 2;
  for (PageRect* row : {l.music, l.effects}) {
    row[0] = {x, V, 26, 22};
    row[1] = {x + 26, V + 5, 118, 13};
    row[2] = {x + 144, V, 26, 22};
    x += 186;
  }
  l.exit = {x - 4, V, 110, 22};
  l.paper = {L, 0, I, V + 22};
  l.footer = V + 28;
  return l;
}

}  // namespace vesk::game
