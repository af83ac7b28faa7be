// The drop-down list of a choice row on the remake settings page. The list
// is no page of its own: while it is open, every build of the settings page
// ends by adding the list's sheet, its choices, its arrows and its scroll
// bar over the rows, which then take no input. Picking a choice, Back and
// leaving the page close it.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "game/frontend/frontend.h"
#include "game/frontend_remake/canvas.h"
#include "game/frontend_remake/noise.h"
#include "game/frontend_remake/settings_page.h"
#include "game/hud/sight_art.h"

namespace vesk::game {

// Moves `moved` (children of `root`, in the order given) to the end of the
// root's child list, so that they are drawn over everything else.
void moveToEnd(Widget* root, const std::vector<Widget*>& moved) {
  // Unlinks in place: `link` is the pointer that leads to the current widget, so the first child
  // needs no special case. Afterwards it is the end of what stays, where the moved widgets are
  // hung on.
  Widget** link = &root->firstChild;
  while (*link) {
    if (std::find(moved.begin(), moved.end(), *link) != moved.end())
      *link = (*link)->next;
    else
      link = &(*link)->next;
  }
  // Each widget may be listed only once: a repeat would cut or loop the chain just built.
  for (Widget* w : moved) {
    w->next = nullptr;
    *link = w;
    link = &w->next;
  }
}

namespace {

constexpr int kRowTop = 86;
constexpr int kRowPitch = 26;
constexpr int kListTopLimit = 79;  // an upward list's top, before its 2-unit lift


}  // namespace

// Sizes and places a list of `n` choices for the row `k` places below the first one shown. With n
// 12, no pictures, k 3 and rowsBase 10, the row is at 164, the space below runs from 190 to 350,
// and ten choices shrink to six: 6 * 20 + 34 = 154 fits in 160, so the list opens downward at 190.
DropPlace dropPlace(int n, bool pics, int k, int rowsBase) {
  DropPlace p;
  p.ih = pics ? 28 : 20;
  const int rowY = kRowTop + kRowPitch * k;
  const int below = rowY + kRowPitch;
  const int bottom = std::min(kRowPitch * rowsBase, 384) + 90;
  p.vis = std::min(n, pics ? 7 : 10);
  if (n >= 4) {
    // The larger of the space below the row and the space above it, the latter being rowY -
    // kListTopLimit.
    const int room = std::max(bottom - below, kRowPitch * k + 7);
    // A list that shows only part of its choices needs 24 units more for its arrows. The loop
    // gives up at three choices, whether they fit or not.
    for (;;) {
      const int height = p.vis * p.ih + 10 + (p.vis < n ? 24 : 0);
      if (height <= room) break;
      const int old = p.vis--;
      if (old <= 4) break;
    }
  }
  p.scrolling = p.vis < n;
  p.lh = p.vis * p.ih + (p.scrolling ? 24 : 0) + 10;
  // An upward list ends 2 units above its row, unless the top limit holds it lower.
  p.ly = below + p.lh <= bottom ? below : std::max(rowY - p.lh, kListTopLimit) - 2;
  return p;
}

// `ddRow` must be a valid index into `rows`, and `rows` must outlive this build: the choices'
// handlers and `ddList` keep the pointer.
void Frontend::ddBuild(std::vector<Extra>* rows, int px, int pw, int rowsBase) {
  const int R = px + pw;
  const int listed = ddRow;
  const Extra& e = (*rows)[std::size_t(listed)];
  const std::vector<std::string> choices = e.items;
  const int n = static_cast<int>(choices.size());
  const std::string cur = e.value ? e.value() : std::string();
  const int ci = e.index ? e.index() : -1;
  const bool pics = static_cast<bool>(e.itemArt);

  float mw = 0;
  for (const std::string& c : choices) mw = std::max(mw, rTextWidth(c, 13));
  const int lw = std::max(150, static_cast<int>(std::ceil(mw)) + (pics ? 76 : 46));
  const DropPlace p = dropPlace(n, pics, listed - settingsTop, rowsBase);
  const int vis = p.vis, ih = p.ih;
  const int sheetW = p.scrolling ? lw + 14 : lw;
  const int a = p.scrolling ? 12 : 0;
  const int lx = R - sheetW - 22, ly = p.ly, lh = p.lh;

  int sel = -1;
  // A row that gives an index is matched by it, and one past the end selects nothing. Without an
  // index, or with a negative one, the value's text is compared and the last equal choice wins.
  if (ci >= 0) {
    sel = ci < n ? ci : -1;
  } else {
    for (int i = 0; i < n; ++i)
      if (choices[std::size_t(i)] == cur) sel = i;
  }
  // A negative `ddTop` asks for a fresh position with the current choice near the middle: n 12,
  // vis 6, sel 8 gives 5, while sel 11 is held at 6. Otherwise the scroll position is kept, cut to
  // what this build can show.
  if (ddTop < 0)
    ddTop = sel < 0 ? 0 : std::min(std::max(sel - vis / 2, 0), n - vis);
  else
    ddTop = std::min(ddTop, n - vis);

  ddList = rows;
  ddRect[0] = lx;
  ddRect[1] = ly;
  ddRect[2] = sheetW;
  ddRect[3] = lh;

  std::vector<Widget*> made;
  Widget* sheet = rWidget(lx, ly, sheetW, lh, &Frontend::drawRDrop, std::string());
  sheet->drawKey = 7 * listed + 700;
  made.push_back(sheet);
  const int page = pageId;
  Widget* focusItem = nullptr;
  for (int i = 0; i < vis; ++i) {
    const int m = ddTop + i;
    Widget* item = rWidget(lx + 4, ly + a + 5 + i * ih, lw - 8, ih, &Frontend::drawRDropItem,
                           choices[std::size_t(m)]);
    item->id = static_cast<std::int16_t>(m);
    item->value = pics ? artKey : std::string();
    // Bit 0 marks the current choice, bit 1 a disabled one; drawRDropItem reads both.
    item->row = (e.itemDisabled && e.itemDisabled(m) ? 2 : 0) + (m == sel ? 1 : 0);
    item->drawKey = m + 720;
    item->help = e.help;
    item->focusable = true;
    setHandlers(
        item,
        [this, rows, listed, m, page](Widget&) {
          // Closing the list builds the page again, so a walk over the present widgets must not go
          // on.
          walking = false;
          pickChoice(*rows, listed, m);
          // If the pick led to another page or look, only the list's state is dropped; ddClose
          // would also rebuild and could move the pointer.
          if (pageId == page && pageLook == 2)
            ddClose();
          else
            ddRow = -1;
        },
        &Frontend::hitRect);
    if (m == sel) focusItem = item;
    made.push_back(item);
  }

  // Returns false at either end, where nothing moves. `n` and `vis` are those of this build; each
  // rebuild with the list open sets a new hook.
  remakeRowHook = [this, n, vis](int delta) {
    int t = ddTop + delta;
    t = t < 0 ? 0 : std::min(t, n - vis);
    if (t == ddTop) return false;
    ddTop = t;
    rebuildRemakePage(*this);
    return true;
  };

  if (p.scrolling) {
    const int ax = lx + lw / 2 - 20;
    // An arrow moves by one less than the visible count, so one choice stays in view as a
    // landmark.
    if (ddTop != 0) made.push_back(scrollArrow(*this, ax, ly + 5, 12, 0, e.help, -(vis - 1)));
    if (ddTop + vis < n) made.push_back(scrollArrow(*this, ax, ly + lh - 17, 12, 1, e.help, vis - 1));
    // The bar is recognised as a new first child of the root. It has to join `made`, or the sheet
    // would be drawn over it.
    Widget* before = root->firstChild;
    scrollBar(
        root, R - 38, ly + 17, 7, vis * ih, ddTop, vis, n,
        [this](int v) {
          ddTop = v;
          rebuildRemakePage(*this);
        },
        false);
    if (root->firstChild != before) made.push_back(root->firstChild);
  }

  // The sheet was put in first, so it lies over the rows but under its own choices, arrows and
  // bar.
  moveToEnd(root, made);

  // Only the build that opens the list moves the pointer to the current choice; rebuilds from
  // scrolling leave it alone.
  if (ddOpened && !pointerMode && focusItem) {
    pointerX = focusItem->x + focusItem->w / 2;
    pointerY = focusItem->y + focusItem->h / 2;
  }
  ddOpened = false;
}

void Frontend::ddClose() {
  if (ddRow < 0) return;
  const int r = ddRow, t = settingsTop;
  // Cleared before the rebuild, so that the page is built without the list.
  ddRow = -1;
  walking = false;
  if (remakeRebuild && pageLook == 2) rebuildRemakePage(*this);
  if (pointerMode || !root) return;
  std::vector<const Widget*> shown;
  for (const Widget* w = root->firstChild; w; w = w->next)
    if (w->draw == &Frontend::drawRRow) shown.push_back(w);
  // Child order need not follow the screen, so the rows are sorted by height. With row 7 listed
  // and settingsTop 4, the pointer goes to shown[3].
  std::stable_sort(shown.begin(), shown.end(), [](const Widget* a, const Widget* b) { return a->y < b->y; });
  const int place = r - t;
  if (place < 0 || place >= static_cast<int>(shown.size())) return;
  int x, y, w, h;
  absRect(shown[std::size_t(place)], x, y, w, h);
  pointerX = x + w / 2;
  pointerY = y + h / 2;
}

void Frontend::drawRDrop(Widget& w) {
  int x, y, bw, bh;
  absRect(&w, x, y, bw, bh);
  const float s = scale;
  const float fx = static_cast<float>(x), fy = static_cast<float>(y);
  const float right = fx + static_cast<float>(bw), bottom = fy + static_cast<float>(bh);
  // The shadow falls to the right and below, fading over 6 units: 45% at the edge, 22.5% at 3
  // units out. The part under the sheet is painted over next.
  for (int py = truncPx((fy + 2) * s); py < truncPx((bottom + 6) * s); ++py)
    for (int pxl = truncPx((fx + 2) * s); pxl < truncPx((right + 6) * s); ++pxl) {
      const float dx = std::max(static_cast<float>(pxl) / s - right, 0.0f);
      const float dy = std::max(static_cast<float>(py) / s - bottom, 0.0f);
      const float d = std::sqrt(dx * dx + dy * dy) / 6;
      rBlend(pxl, py, 0x000000, (1 - std::min(d, 1.0f)) * 0.45f);
    }
  for (int py = truncPx((fy + 3) * s); py < truncPx((bottom - 3) * s); ++py)
    for (int pxl = truncPx((fx + 3) * s); pxl < truncPx((right - 3) * s); ++pxl) rBlend(pxl, py, 0x15100F, 1);
  rTorn(fx, fy, static_cast<float>(bw), static_cast<float>(bh), w.drawKey, false, 0.97f);
  const unsigned accent = tint(0xA00C08);
  for (int py = truncPx((fy + 1) * s); py < truncPx((fy + 2) * s); ++py)
    for (int pxl = truncPx((fx + 6) * s); pxl < truncPx((right - 6) * s); ++pxl) {
      // The noise varies only along x, and its seed comes from the row, so the line looks the same
      // at every redraw.
      const float n = valueNoise(static_cast<float>(pxl) * 0.1f, 0, w.drawKey);
      rBlend(pxl, py, accent, (n * 0.3f + 0.7f) * 0.8f);
    }
}

void Frontend::drawRDropItem(Widget& w) {
  int x, y, bw, bh;
  absRect(&w, x, y, bw, bh);
  const float s = scale;
  const float fx = static_cast<float>(x), fy = static_cast<float>(y);
  const float fw = static_cast<float>(bw), fh = static_cast<float>(bh);
  const bool lit = (w.flags & Hovered) != 0;
  const bool cur = (w.row & 1) != 0, off = (w.row & 2) != 0;
  if (lit) {
    const unsigned band = tint(0x7A0A08);
    for (int py = truncPx((fy + 1) * s); py < truncPx((fy + fh - 1) * s); ++py)
      for (int pxl = truncPx(fx * s); pxl < truncPx((fx + fw) * s); ++pxl) {
        const float n = valueNoise(static_cast<float>(pxl) * 0.05f, static_cast<float>(py) * 0.2f, 3);
        // Before the noise, the band fades from 0.5 at the left edge to 0.1 at the right.
        const float a = (1 - 0.8f * (static_cast<float>(pxl) / s - fx) / fw) * 0.5f * (n * 0.2f + 0.8f);
        rBlend(pxl, py, band, a);
      }
    const unsigned bar = tint(0xD0180E);
    for (int py = truncPx((fy + 3) * s); py < truncPx((fy + fh - 3) * s); ++py)
      for (int pxl = truncPx(fx * s); pxl < truncPx((fx + 3) * s); ++pxl) rBlend(pxl, py, bar, 0.95f);
  }
  if (cur) {
    const float cx = fx + 13, cy = fy + static_cast<float>(bh / 2);
    const unsigned mark = tint(0xD0180E);
    for (int py = truncPx((cy - 3.2f) * s); py <= truncPx((cy + 3.2f) * s); ++py)
      for (int pxl = truncPx((cx - 3.2f) * s); pxl <= truncPx((cx + 3.2f) * s); ++pxl) {
        // Adding the two distances makes the mark a diamond. Its edge softens over about 1.4
        // pixels at any scale.
        const float d = std::fabs(static_cast<float>(pxl) / s - cx) + std::fabs(static_cast<float>(py) / s - cy);
        const float a = std::clamp((3.2f - d) * s * 0.7f, 0.0f, 1.0f);
        if (a > 0) rBlend(pxl, py, mark, a);
      }
  }
  float textX = fx + 24;
  // Choices with pictures show them before their names, which leave room
  // for them even when a picture is missing.
  if (ddList && ddRow >= 0 && ddRow < static_cast<int>(ddList->size()) &&
      (*ddList)[std::size_t(ddRow)].itemArt) {
    const std::shared_ptr<const SightArt> art =
        rowArt(ddRow, w.id, rangeSeat, static_cast<int>(std::lroundf(s * 480)));
    if (art && art->width > 0) rSightArt(*art, fx + 38, fy + fh * 0.5f, fh - 4);
    textX = fx + 56;
  }
  // Disabled outranks current, and current outranks lit; a disabled current choice still keeps its
  // mark.
  const unsigned colour = off ? 0x6A625C : cur ? tint(0xE0261C) : lit ? 0xFFF2E6 : 0xC4BDB5;
  rText(w.text, textX, fy + (fh - 13) * 0.5f, 13, colour, 0, 0.04f, w.drawKey, 3);
}

}  // namespace vesk::game
