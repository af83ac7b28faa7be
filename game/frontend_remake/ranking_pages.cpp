// The remake look's high-score page and the Boss Mode best-times pages, and
// the draw members of their rows and of the list rows, bars, boxes and
// texts that other remake pages use. The rows come from the program's row
// hooks at every build; these pages only lay them out.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "game/frontend/frontend.h"
#include "game/frontend_remake/canvas.h"
#include "game/frontend_remake/pc_characters.h"

namespace vesk::game {

namespace {

// PC labels.
constexpr int kLabelExit = 36, kLabelHighScores = 67, kLabelArcadeMode = 68, kLabelNoPlayer = 80;
constexpr int kFirstBoss = 2, kBosses = 5;
constexpr int kShownRows = 10;

constexpr unsigned kTitleColour = 0xFFF2E6, kDimColour = 0xC4BDB5, kValueColour = 0xE2DAD2,
                   kNoteColour = 0x6A625C, kRowRed = 0x7A0A08, kMarkRed = 0xD0180E, kHotRed = 0xE0261C;
constexpr int kShadow = 2, kOutlineShadow = 3;

// What a page of tables shares: its width, the torn sheet behind the rows
// and the left edge of the rows.
struct TablePage {
  // W is the page width, P that width capped at the page's widest, Q the sheet's width, R the left
  // edge that centres the sheet, and T the tab's width.
  int W, P, Q, R, T;
};

// With W = 854 and widest = 660 this gives P = 660, Q = 600, R = 127 and T = 300. At W = 640 the
// cap has no effect: P = 640, Q = 580 and R = 30.
TablePage tableLayout(int W, int widest) {
  TablePage t;
  t.W = W;
  t.P = std::min(W, widest);
  t.Q = t.P - 60;
  t.R = (W - t.Q) / 2;
  t.T = std::min(W, 440) - 140;
  return t;
}

bool hot(const Widget& w) { return (w.flags & Hovered) != 0; }

// The page frame, the title, the tab and the Back strip of both pages;
// returns the tab.
Widget* tablePage(Frontend& f, const TablePage& t, const std::string& tab, int tabSeed) {
  Widget* title = f.rWidget(0, 4, t.W, 44, &Frontend::drawRLabel, Frontend::label(kLabelHighScores));
  title->row = static_cast<int>(kTitleColour);
  title->drawKey = 29;
  const int frame[5] = {t.R, 94, t.Q, 284, 9};
  std::copy(std::begin(frame), std::end(frame), f.pageFrame);
  const int panel[4] = {t.R, 4, t.Q, 408};
  std::copy(std::begin(panel), std::end(panel), f.panelRect);
  Widget* w = f.rWidget((t.W - t.T) / 2, 50, t.T, 44, &Frontend::drawRTab, tab);
  w->row = 1;
  w->drawKey = tabSeed;
  Widget* back = f.rStripButton(t.W / 2 - 80, 386, 160, 26, Frontend::label(kLabelExit),
                                "Back to the main menu (Escape)", [&f] { f.screenMainMenu(); }, 300);
  back->kind = 1;
  f.hintY = 421;
  return w;
}

// The two side arrows beside the tab; each turns the page by calling `turn`
// with true for the right one.
void sideArrows(Frontend& f, const TablePage& t, const char* leftHelp, const char* rightHelp,
                const std::function<void(bool right)>& turn) {
  // Both arrows stand 6 units off the tab. For W = 640 and T = 300 the tab spans 170 to 470, the
  // left arrow 136 to 164 and the right one 476 to 504.
  for (const bool right : {false, true}) {
    Widget* w = f.rWidget(right ? (t.T + t.W) / 2 + 6 : (t.W - t.T) / 2 - 34, 58, 28, 28, &Frontend::drawRSide, "");
    w->row = right ? 1 : 0;
    w->help = right ? rightHelp : leftHelp;
    // The handler holds its own copy of `turn`, because both callers pass a lambda whose temporary
    // std::function is gone once sideArrows returns.
    f.setHandlers(
        w,
        [&f, turn, right](Widget&) {
          f.walking = false;
          turn(right);
        },
        &Frontend::hitRect);
  }
}

// Rows are 24 high at a pitch of 26, so the tenth ends at 366, clear of the Back strip at 386. The
// width P - 104 equals Q - 44, which leaves 22 units of sheet on either side.
Widget* scoreRow(Frontend& f, const TablePage& t, int j, const std::string& name) {
  return f.rWidget(t.R + 22, 108 + 26 * j, t.P - 104, 24, &Frontend::drawRScore, name);
}

// A text's parts between the "|" marks; an empty text is one empty part.
std::vector<std::string> columns(const std::string& text) {
  // The result has one part more than the text has marks, so "a||b" gives "a", "" and "b".
  // drawRScore picks its column positions by this count, which is why empty columns must be kept.
  std::vector<std::string> parts(1);
  for (const char c : text) {
    if (c == '|')
      parts.emplace_back();
    else
      parts.back() += c;
  }
  return parts;
}

// The bar's grain: a hash of the unit cell of (dx, dy), 0 to 1.
float barNoise(float dx, float dy) {
  // The factor 0.7 makes a grain cell about 1.4 units wide. The products are unsigned so that they
  // wrap, and with no state involved the same spot of a bar gets the same grain at every draw.
  std::uint32_t hv = static_cast<std::uint32_t>(static_cast<int>(0.7f * dx)) * 374761393u +
                     static_cast<std::uint32_t>(static_cast<int>(0.7f * dy)) * 668265263u + 2654435769u;
  hv ^= hv >> 13;
  hv *= 1274126177u;
  return static_cast<float>((hv & 0xFFFFu) ^ (hv >> 16)) / 65535.0f;
}

}  // namespace

void Frontend::remakeRanking() {
  remakePage(kHighScores, "ranking", false);
  remakeRebuild = [this] { remakeRanking(); };
  const TablePage t = tableLayout(logicalWidth, 660);

  const int n = static_cast<int>(rankingTables.size());
  // A stored index may no longer fit the tables supplied now: with three tables 7 becomes 2, and a
  // negative one becomes 0. Without tables max(n, 1) - 1 keeps it at 0.
  rankingTable = rankingTable < 0 ? 0 : std::min(rankingTable, std::max(n, 1) - 1);
  // Table 0 is labelled as the arcade mode whatever name its entry holds; testing n == 0 as well
  // keeps the lookup off an empty vector.
  const std::string tabText =
      rankingTable == 0 || n == 0 ? label(kLabelArcadeMode) : rankingTables[static_cast<std::size_t>(rankingTable)];
  Widget* tab = tablePage(*this, t, tabText, 500);
  tab->help = n >= 2 ? "This table (Left / Right or Q / E: the others)" : "The arcade's table";

  std::vector<RankRow> rows;
  // The per-table hook wins over the plain one. With neither set the rows stay empty and the page
  // shows its "No scores yet" line.
  if (rankRowsFor)
    rows = rankRowsFor(rankingTable);
  else if (rankRows)
    rows = rankRows();

  if (n >= 2) {
    tabCount = n;
    tabIndex = rankingTable;
    remakeTabChanged = [this](int table) {
      rankingTable = table;
      screenRanking();
    };
    sideArrows(*this, t, "The table before", "The next table", [this, n](bool right) {
      // Adding n - 1 steps back by one without a negative operand for %: with n = 3, table 0 goes
      // to (0 + 2) % 3 = 2.
      rankingTable = (rankingTable + (right ? 1 : n - 1)) % n;
      screenRanking();
    });
  }

  if (rows.empty()) {
    Widget* none = rWidget(t.R, 216, t.Q, 34, &Frontend::drawRLabel, "No scores yet");
    none->row = static_cast<int>(kNoteColour);
    none->drawKey = 31;
  } else {
    // The first row decides for the whole page whether the third, character column is in use.
    const bool characters = rows.front().character >= 0;
    // Without characters, details that are all empty or "-" are left out of the whole table; one
    // real detail brings the column back for every row.
    const bool showDetail = characters || std::any_of(rows.begin(), rows.end(), [](const RankRow& r) {
                              return !r.detail.empty() && r.detail != "-";
                            });
    const RankRow blank;
    for (int j = 0; j < kShownRows; ++j) {
      // All ten rows are built even when fewer are supplied, so the stripes fill the sheet. `row`
      // refers to either the supplied entry or `blank`, and both outlive the loop.
      const bool supplied = static_cast<std::size_t>(j) < rows.size();
      const RankRow& row = supplied ? rows[static_cast<std::size_t>(j)] : blank;
      Widget* w = scoreRow(*this, t, j, row.name);
      w->drawKey = 700 + 3 * j;
      if (row.twoColumns) {
        // The leading mark leaves the middle column empty and puts the detail at the right edge,
        // where the number would otherwise stand.
        w->value = "|" + row.detail;
      } else {
        w->value = showDetail ? row.detail : "";
        // The mark is added even when the detail is left out, so the number remains the second
        // part. A blank row gets no number, which would otherwise show as a score.
        w->value += '|';
        if (supplied) w->value += std::to_string(row.value);
      }
      if (characters && supplied) {
        // The third part makes drawRScore move the detail and the number left and set the name at
        // the right edge, beside the portrait given by `id`.
        w->value += '|';
        w->value += row.character == 0 ? label(kLabelNoPlayer) : pcCharacter(row.character).name;
        w->id = static_cast<std::int16_t>(pcPortraitId(row.character, true));
      }
      // Bit 1 of `row` asks drawRScore for a stripe and bit 0 for the highlight, which this page
      // leaves off.
      w->row = j % 2 ? 2 : 0;
    }
  }
  remakePrompts(root, n > 1, [this] { screenMainMenu(); });
  if (pageChanged && !pointerMode) remakeFocus(0);
}

// `boss` is an id from 2 to 6, from which the page id (32 to 36), the label (69 to 73) and the tab
// index (0 to 4) are derived. `highlight` is the row to light; -1 matches none.
void Frontend::remakeBossTimes(int boss, int highlight) {
  remakePage(boss + 30, "bosstimes", false);
  // The rebuild keeps the highlighted row, whereas turning to another boss passes -1, since the
  // row belongs to this boss's table.
  remakeRebuild = [this, boss, highlight] { remakeBossTimes(boss, highlight); };
  const TablePage t = tableLayout(logicalWidth, 620);

  Widget* tab = tablePage(*this, t, label(boss + 67), boss + 500);
  tab->help = "This boss's best times (Left / Right or Q / E: the others)";
  tabCount = kBosses;
  tabIndex = boss - kFirstBoss;
  remakeTabChanged = [this](int index) { screenBossTimes(index + kFirstBoss, -1); };
  // The boss ids run round 2 to 6 both ways.
  sideArrows(*this, t, "The previous boss's times", "The next boss's times", [this, boss](bool right) {
    // Right from boss 6 gives (6 - 1) % 5 + 2 = 2, and left from boss 2 gives (2 + 3 - 1) % 5 + 2
    // = 6.
    screenBossTimes((boss + (right ? 0 : 3) - 1) % kBosses + kFirstBoss, -1);
  });

  const std::vector<RankRow> rows = bossTimeRows ? bossTimeRows(boss) : std::vector<RankRow>{};
  const RankRow blank;
  for (int j = 0; j < kShownRows; ++j) {
    const RankRow& row = static_cast<std::size_t>(j) < rows.size() ? rows[static_cast<std::size_t>(j)] : blank;
    Widget* w = scoreRow(*this, t, j, row.name);
    w->value = row.detail;
    w->drawKey = 760 + 3 * j;
    // The stripe and the highlight are separate bits: a highlighted row 3 carries 2 + 1 = 3.
    w->row = (j % 2 ? 2 : 0) + (j == highlight ? 1 : 0);
  }
  remakePrompts(root, true, [this] { screenMainMenu(); });
  if (pageChanged && !pointerMode) remakeFocus(0);
}

// Draws the name at the left, then the parts of `value` as right-aligned columns. The last part
// goes to the right edge; with two parts the first ends at 62% of the width, with three the first
// two end at 42% and 64%.
void Frontend::drawRScore(Widget& w) {
  int x, y, bw, bh;
  absRect(&w, x, y, bw, bh);
  const float s = scale;
  const bool lit = (w.row & 1) != 0, striped = (w.row & 2) != 0;
  const float fx = static_cast<float>(x), fw = static_cast<float>(bw);
  if (lit || striped) {
    const unsigned red = tint(kRowRed);
    const int c0 = truncPx(fx * s), c1 = truncPx((fx + fw) * s);
    const int r0 = truncPx(static_cast<float>(y) * s), r1 = truncPx(static_cast<float>(y + bh) * s);
    for (int py = r0; py < r1; ++py)
      for (int px = c0; px < c1; ++px) {
        if (lit) {
          // The highlight fades from an opacity of 0.45 at the left to about 0.135 at the right,
          // and it replaces the stripe on a row that has both.
          const float t = (static_cast<float>(px) / s - fx) / fw;
          rBlend(px, py, red, 0.45f * (1 - 0.7f * t));
        } else {
          rBlend(px, py, 0, 0.22f);
        }
      }
  }

  float ty = static_cast<float>(y) + static_cast<float>(bh - 15) / 2;
  const unsigned first = lit ? kTitleColour : kDimColour;
  rText(w.text, fx + 10, ty, 15, first, 0, 0.05f, w.drawKey + 1, kOutlineShadow);

  const std::vector<std::string> parts = columns(w.value);
  const int n = static_cast<int>(parts.size());
  float re = fx + fw - 10;
  // An id of 0 or below, or a sprite without a size, means no portrait; the last column then keeps
  // the full width.
  const int spw = w.id > 0 ? menuSprites.width(w.id) : 0, sph = w.id > 0 ? menuSprites.height(w.id) : 0;
  if (spw > 0 && sph > 0) {
    // A portrait is shrunk to the row height less 2 but not enlarged: in a row of 24, a sprite 44
    // high gets k = 0.5, applied to its width too.
    const float k = std::min(static_cast<float>(bh - 2) / static_cast<float>(sph), 1.0f);
    const float dw = static_cast<float>(spw) * k, dh = static_cast<float>(sph) * k;
    rImage(glyphImage(w.id), spw, sph, re - dw, static_cast<float>(y) + (static_cast<float>(bh) - dh) / 2, dw, dh,
           1);
    re = fx + fw - 10 - (dw + 6);
  }

  for (int i = 0; i < n; ++i) {
    const std::string& part = parts[static_cast<std::size_t>(i)];
    const int seed = w.drawKey + 3 + i;
    if (i == n - 1) {
      float size = 15, top = ty;
      if (n == 3) {
        // A long name is shrunk to keep 24 units from the second column. With room 160 and a width
        // of 200 its size drops from 15 to 12, and it moves down 1.5 to stay centred. The size
        // stops at 9, even if the name is still too wide.
        const float room = re - (fx + 0.64f * fw) - 24;
        const float width = rTextWidth(part, 15);
        if (room > 0 && width > room) {
          size = std::max(9.0f, 15 * room / width);
          top += (15 - size) / 2;
        }
      }
      rText(part, re, top, size, lit ? kTitleColour : kValueColour, 2, 0.05f, seed, kOutlineShadow);
    } else {
      const float at = i == 0 ? (n == 2 ? 0.62f : 0.42f) : (n == 2 ? 0.62f : 0.64f);
      rText(part, fx + at * fw, ty, 15, first, 2, 0.05f, seed, kOutlineShadow);
    }
  }
}

void Frontend::drawRFrame(Widget& w) {
  int x, y, bw, bh;
  absRect(&w, x, y, bw, bh);
  const float s = scale;
  const float fx = static_cast<float>(x), fy = static_cast<float>(y);
  const float right = fx + static_cast<float>(bw), bottom = fy + static_cast<float>(bh);
  // The loops are cut to the canvas, which is logicalWidth by 480 units, so a frame partly outside
  // it costs no work there.
  const int c0 = std::max(0, truncPx(fx * s));
  const int c1 = std::min(truncPx(right * s), static_cast<int>(std::lround(static_cast<float>(logicalWidth) * s)));
  const int r0 = std::max(0, truncPx(fy * s));
  const int r1 = std::min(truncPx(bottom * s), static_cast<int>(std::lround(480 * s)));
  const unsigned border = static_cast<unsigned>(w.row) & 0xFFFFFFu;
  for (int py = r0; py < r1; ++py)
    for (int px = c0; px < c1; ++px) {
      const float u = static_cast<float>(px) / s, v = static_cast<float>(py) / s;
      // The distance to the nearest edge, in logical units, so the border stays 2 units thick at
      // any scale.
      const float e = std::min({u - fx, right - u, v - fy, bottom - v});
      if (e < 2)
        rBlend(px, py, border, 0.9f);
      else
        rBlend(px, py, 0x080506, 0.5f);
    }
}

void Frontend::drawRJRow(Widget& w) {
  int x, y, bw, bh;
  absRect(&w, x, y, bw, bh);
  const float s = scale;
  const bool sel = (w.row & 1) != 0, m = w.rtlMirror, lit = sel || hot(w);
  const float fx = static_cast<float>(x), fw = static_cast<float>(bw);
  if (lit) {
    const unsigned red = tint(kRowRed);
    const float base = sel ? 0.42f : 0.22f;
    const int r0 = truncPx(static_cast<float>(y) * s), r1 = truncPx(static_cast<float>(y + bh) * s);
    // The band reaches 8 units past the row on its starting side, which is the right one when
    // mirrored.
    const int c0 = truncPx((m ? fx : fx - 8) * s), c1 = truncPx((m ? fx + fw + 8 : fx + fw) * s);
    for (int py = r0; py < r1; ++py)
      for (int px = c0; px < c1; ++px) {
        const float u = static_cast<float>(px) / s;
        // t runs from 0 at the starting side to 1 at the far one in both directions, so the
        // mirrored row fades the opposite way. A selected row goes from 0.42 to about 0.06.
        const float t = m ? (fx + fw + 8 - u) / (fw + 8) : (u - (fx - 8)) / (fw + 8);
        rBlend(px, py, red, base * (1 - 0.85f * t));
      }
  }
  if (sel) {
    const unsigned mark = tint(kMarkRed);
    // The mark is 3 units wide and lies on the outer edge of the 8-unit overhang, clear of the
    // text.
    const float left = m ? fx + fw + 5 : fx - 8;
    const int r0 = truncPx(static_cast<float>(y + 2) * s), r1 = truncPx(static_cast<float>(y + bh - 2) * s);
    const int c0 = truncPx(left * s), c1 = truncPx((left + 3) * s);
    for (int py = r0; py < r1; ++py)
      for (int px = c0; px < c1; ++px) rBlend(px, py, mark, 0.95f);
  }
  const float ty = static_cast<float>(y) + static_cast<float>(bh - 14) / 2;
  rText(w.text, m ? fx + fw - 6 : fx + 6, ty, 14, lit ? kTitleColour : kDimColour, m ? 2 : 0, 0.05f,
        w.drawKey + 1, kOutlineShadow);
  if (!w.value.empty())
    rText(w.value, m ? fx + 6 : fx + fw - 6, ty + 1, 12, kNoteColour, m ? 0 : 2, 0, 0, kShadow);
}

void Frontend::drawRJBar(Widget& w) {
  int x, y, bw, bh;
  absRect(&w, x, y, bw, bh);
  const float s = scale;
  const float fx = static_cast<float>(x), fy = static_cast<float>(y);
  const float fw = static_cast<float>(bw), fh = static_cast<float>(bh);
  // `row` is the fill in thousandths, clamped so that a value out of range cannot pass the ends:
  // 250 on a bar 200 wide fills 50 units.
  const float fill = static_cast<float>(std::clamp(w.row, 0, 1000)) * fw / 1000;
  const unsigned red = tint(0xA00C08);
  const int c0 = truncPx(fx * s), c1 = truncPx((fx + fw) * s);
  const int r0 = truncPx(fy * s), r1 = truncPx((fy + fh) * s);
  for (int py = r0; py < r1; ++py)
    for (int px = c0; px < c1; ++px) {
      const float dx = static_cast<float>(px) / s - fx, dy = static_cast<float>(py) / s - fy;
      const float e = std::min({dx, fw - dx, dy, fh - dy});
      // The outline is tested first, so it stays visible around both the filled and the empty
      // part.
      if (e < 1) {
        rBlend(px, py, 0x6A2018, 0.9f);
      } else if (dx < fill) {
        // The opaque red must come first, as the next two blends shade it: one darkens it
        // downwards with grain, the other lights the last 6 units before the fill's end. Three
        // units before that end the light is at half strength, and it weakens towards the bottom.
        rBlend(px, py, red, 1);
        rBlend(px, py, 0x2A0302, 0.25f * std::clamp(dy / fh, 0.0f, 1.0f) + 0.25f * barNoise(dx, dy));
        rBlend(px, py, 0xF06050, 0.35f * (1 - dy / fh) * std::clamp(1 - (fill - dx) / 6, 0.0f, 1.0f));
      } else {
        rBlend(px, py, 0x0C0706, 0.85f);
      }
    }
}

void Frontend::drawRBox(Widget& w) {
  int x, y, bw, bh;
  absRect(&w, x, y, bw, bh);
  rTorn(static_cast<float>(x), static_cast<float>(y), static_cast<float>(bw), static_cast<float>(bh), w.drawKey,
        false, 0.92f);
}

void Frontend::drawRText(Widget& w) {
  int x, y, bw, bh;
  absRect(&w, x, y, bw, bh);
  // `id` serves as the alignment here: 1 centres the text, 2 sets it against the right edge, and
  // any other value starts it at the left.
  const int align = w.id == 1 || w.id == 2 ? w.id : 0;
  const float anchor = static_cast<float>(align == 2 ? x + bw : align == 1 ? x + bw / 2 : x);
  // Hovering changes the colour only of a text that can be activated; otherwise the low 24 bits of
  // `row` give it. The widget's height is the text size.
  const unsigned colour = hot(w) && w.onActivate ? tint(kHotRed) : static_cast<unsigned>(w.row) & 0xFFFFFFu;
  rText(w.text, anchor, static_cast<float>(y), static_cast<float>(bh), colour, align, 0.05f, w.drawKey,
        kOutlineShadow);
}

}  // namespace vesk::game
