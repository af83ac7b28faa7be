// The remake look's settings list page: one page for every list of settings
// rows (the Options page and each settings category), its tabs, its rows
// with their sliders and swatches, the arrows and the scroll bar, and the
// draw members of a tab, a row and an arrow.
//
// The page is never patched: every change runs the row's own callback and
// then builds the page again with the same arguments. What must survive a
// build (the first row shown, the open drop-down list, the focus point)
// lives in the front end.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "game/frontend/frontend.h"
#include "game/frontend_remake/canvas.h"
#include "game/frontend_remake/noise.h"
#include "game/frontend_remake/settings_page.h"
#include "lang/language.h"

namespace vesk::game {

namespace {

// Vertical layout of the rows: row k starts at 86 + 26k and is 24 high, so 2 units stay free
// between rows. The twelfth row runs from 372 to 396.
constexpr int kRowTop = 86;
constexpr int kRowPitch = 26;
constexpr int kRowHeight = 24;
constexpr int kSheetTop = 74;

// After a row's own callback: the walk over the old tree stops, and the
// page is built again unless the callback opened another page.
void refresh(Frontend& f, int id, const std::string& key) {
  f.walking = false;
  // The id alone is not enough, because all the category pages share kSettingsList. The name tells
  // them apart.
  if (f.pageId == id && f.pageName == key) rebuildRemakePage(f);
}

bool hot(const Widget& w) { return (w.flags & Hovered) != 0; }

// The largest multiple of `step` below v (d < 0) or the smallest above it
// (d > 0), held within 0 to max.
int sliderTarget(int v, int step, int max, int d) {
  // With step 16, a value of 20 goes down to 16 and up to 32, while 16 itself goes down to 0. From
  // 250 with a maximum of 255 the next stop, 256, is held to 255, and going down from there lands
  // on 240. The step must be at least 1, since it divides.
  int t = d < 0 ? v - ((v + step - 1) % step) - 1 : step * (v / step + 1);
  if (t < 0) t = 0;
  return std::min(t, max);
}

// The last UTF-8 character of `v` removed, then every trailing space.
void dropLastChar(std::string& v) {
  while (!v.empty() && (static_cast<unsigned char>(v.back()) & 0xC0) == 0x80) v.pop_back();
  // The loop above has taken off the continuation bytes, so this removes the lead byte (or a plain
  // ASCII character) and never leaves half a character behind.
  if (!v.empty()) v.pop_back();
  while (!v.empty() && v.back() == ' ') v.pop_back();
}

// Coverage of a canvas pixel by a vertical capsule of radius r around the
// segment (cx, y0)-(cx, y1), the pixel's centre (u, v) in units.
float capsuleCover(float u, float v, float cx, float y0, float y1, float r, float s) {
  // The distance past the nearer end of the segment, zero between the ends. This is what rounds
  // the two caps.
  const float dy = v < y0 ? y0 - v : (v > y1 ? v - y1 : 0.0f);
  const float d = std::sqrt((u - cx) * (u - cx) + dy * dy);
  // Softens the edge over one canvas pixel: exactly on the radius the cover is 0.5, and half a
  // pixel further in or out it is 1 or 0.
  return std::clamp((r - d) * s + 0.5f, 0.0f, 1.0f);
}

}  // namespace

void rebuildRemakePage(Frontend& f) {
  // The page's build assigns remakeRebuild again while this call is running, so a copy is called
  // to keep the running function alive. An empty one does nothing.
  const std::function<void()> rebuild = f.remakeRebuild;
  if (rebuild) rebuild();
}

// The arrow does not scroll by itself. It hands `by` rows, negative for up, to whichever hook is
// set at the time of the click, so it follows the same limits as the wheel.
Widget* scrollArrow(Frontend& f, int x, int y, int h, int down, const std::string& help, int by) {
  Widget* a = f.rWidget(x, y, 40, h, &Frontend::drawRArrow, std::string());
  a->row = down;
  a->help = help;
  f.setHandlers(
      a,
      [&f, by](Widget&) {
        f.walking = false;
        // Copied for the same reason as in rebuildRemakePage: the hook builds the page, and that
        // build replaces remakeRowHook.
        const std::function<bool(int)> hook = f.remakeRowHook;
        if (hook) hook(by);
      },
      &Frontend::hitRect);
  return a;
}

// Works out the sheet's width and how many rows it holds from the logical width and the measured
// button words alone, so equal input gives equal geometry in every build.
SettingsSheet settingsSheet(const Frontend& f) {
  SettingsSheet g;
  const int W = f.logicalWidth;
  // Takes 78 percent of the width or the width less 216, whichever is smaller, held to 520 to 900.
  // A width of 854 gives 638 (666 would be too wide), 640 is raised to 520, and 1200 is cut from
  // 936 to 900.
  g.pw = std::clamp(std::min(static_cast<int>(static_cast<float>(W) * 0.78f), W - 216), 520, 900);
  g.px = (W - g.pw) / 2;
  float pr = 0;
  for (const char* t : {"Right", "Left", "Back", "Accept"}) pr = std::max(pr, std::ceil(f.rTextWidth(t, 12)));
  const int legendX = W - static_cast<int>(pr) - 59;
  // The sheet is roomy when the widest legend word, as measured in the current language, still
  // fits to its right with 6 to spare. Otherwise the sheet is shorter and holds one row less.
  g.roomy = legendX >= g.px + g.pw + 6;
  g.rowsBase = g.roomy ? 12 : 11;
  return g;
}

// Rows that pass open a drop-down list on a click. With fewer than two items there is nothing to
// pick, and the click runs the row's own action.
bool isChoiceRow(const Frontend::Extra& e) { return e.items.size() >= 2 && e.value; }

// Cuts whole characters off the end until the rest and three dots fit the room. Each round removes
// at least one byte, so it ends, at worst with the dots alone, even if those are too wide. A value
// of one byte or none is returned as it is.
std::string fitValue(const Frontend& f, std::string v, float room) {
  if (v.size() <= 1 || f.rTextWidthRaw(v, 15) <= room) return v;
  for (;;) {
    dropLastChar(v);
    if (v.empty()) return "...";
    if (f.rTextWidthRaw(v + "...", 15) <= room) return v + "...";
  }
}

// Category 0 is the Options page, a higher one a settings tab, and a negative one a page with only
// its title as a tab. The handlers keep the `rows` pointer and an index and look the row up when
// they run, so the vector must outlive the page and keep its order while the page is up.
void Frontend::remakeSettings(const std::string& title, std::vector<Extra>* rows, int category,
                              std::function<void()> back) {
  const int id = category == 0 ? kOptions : kSettingsList;
  // Must come first: the code below reads pageChanged and pageName as they stand for the page
  // being built.
  remakeBegin(id, "set|" + title);
  settingsRows.clear();
  rowsWithPreview.clear();
  previewOwners.clear();
  // A newly entered page starts at its top, without previews, and with no
  // list open (a list belongs to the page that opened it).
  if (pageChanged) {
    settingsTop = 0;
    previewsShown = false;
    ddRow = -1;
  }
  // Keeps this call's arguments, so that a rebuild needs nothing from its caller. `rows` is kept
  // as a pointer, and changed settings therefore show in the next build.
  remakeRebuild = [this, title, rows, category, back] { remakeSettings(title, rows, category, back); };
  root->row = 1;
  const int W = logicalWidth;
  const SettingsSheet g = settingsSheet(*this);
  const int px = g.px, pw = g.pw;
  panelRect[0] = px;
  panelRect[1] = kSheetTop;
  panelRect[2] = pw;
  panelRect[3] = g.roomy ? 396 : 362;
  const std::string key = pageName;

  // Tabs: the Options page and the categories, or the page's title alone.
  std::vector<std::string> names;
  if (category < 0) {
    names.push_back(title);
  } else {
    names.push_back("Game");
    names.insert(names.end(), tabNames.begin(), tabNames.end());
  }
  const int n = static_cast<int>(names.size());
  const int tw = category < 0 ? 280 : pw / n;
  const int x0 = category < 0 ? (W - 280) / 2 : px;
  tabCount = category < 0 ? 0 : n;
  tabIndex = category < 0 ? -1 : category;
  // For right-to-left languages the tabs are laid out mirrored: of five tabs, number 0 takes the
  // slot at the far right. The index i itself stays unchanged, so remakeTab gets the same number
  // either way.
  tabsReversed = category >= 0 && lang::rtl();
  for (int i = 0; i < n; ++i) {
    const bool current = category < 0 || i == category;
    const int x = (tabsReversed ? n - 1 - i : i) * tw + x0;
    // The current tab begins 6 higher but ends at y = 76 like the others, 2 below the sheet's top
    // edge, so no gap shows between tab and sheet.
    Widget* tab = rWidget(x, current ? 32 : 38, tw, current ? 44 : 38, &Frontend::drawRTab, names[std::size_t(i)]);
    tab->row = current ? 1 : 0;
    tab->drawKey = 500 + 13 * i;
    if (category < 0) continue;
    if (current) {
      tab->help = names[std::size_t(i)] + " settings (this page)";
    } else {
      tab->help = "Open the " + names[std::size_t(i)] + " settings";
      setHandlers(tab, [this, i](Widget&) { remakeTab(i); }, &Frontend::hitRect);
    }
  }

  // The rows that fit; a hot row's preview takes four of them.
  const int N = static_cast<int>(rows->size());
  const bool hasPreviews = std::any_of(rows->begin(), rows->end(), [](const Extra& e) {
    return e.preview && e.items.size() >= 2;
  });
  // While previews are shown, four rows give way to the preview, so 12 become 8. The choice
  // depends on the whole list and not on the rows in view, so scrolling does not change the number
  // of rows.
  const int rpp = hasPreviews && previewsShown ? g.rowsBase - 4 : g.rowsBase;
  // Held again in every build, because the list or the room may have shrunk. With 20 rows and 12
  // visible the top is at most 8, and a list that fits entirely has its top at 0.
  settingsTop = settingsTop < 0 ? 0 : std::min(settingsTop, std::max(0, N - rpp));
  const int first = settingsTop;
  const int shown = std::min(rpp, N - first);

  bool ddOpen = false;
  // An open list cannot stay without its row on screen, so scrolling the row out of view closes
  // it. The list opens only if ddKey also names this page.
  if (ddRow >= 0) {
    if (ddRow < first || ddRow >= first + shown)
      ddRow = -1;
    else
      ddOpen = pageName == ddKey;
  }

  for (int k = 0; k < shown; ++k) {
    const int r = first + k;
    const Extra& e = (*rows)[std::size_t(r)];
    const int y = kRowTop + kRowPitch * k;
    Widget* w = rWidget(px + 22, y, pw - 44, kRowHeight, &Frontend::drawRRow, e.label);
    w->value = e.value ? e.value() : std::string();
    w->preTranslated = e.rawLabel;
    // A note is the reason why the row cannot be used now. Any text in it disables the row and
    // takes the place of the help.
    const std::string reason = e.note ? e.note() : std::string();
    const bool enabled = e.activate && reason.empty();
    w->row = enabled ? 0 : 1;
    const bool experimental = e.experimental && e.experimental();
    // drawRRow reads this as the row's kind: 1 adds the Experimental mark, 2 leaves out the
    // chevron. When a row is both, the experimental mark wins.
    w->drawKey = experimental ? 1 : (e.noArrows ? 2 : 0);
    // The reason comes before all other help. The rfind test checks whether the help already
    // begins with the word, so that it is not put in front twice.
    if (!reason.empty())
      w->help = reason;
    else if (experimental)
      w->help = e.help.rfind("Experimental", 0) == 0 ? e.help : "Experimental: " + e.help;
    else
      w->help = e.help;
    settingsRows.insert(w);
    const bool withPreview = e.preview && e.items.size() >= 2;
    // Only rows that stay on screen once the preview takes its four places count: with 12 rows,
    // the first eight.
    if (hasPreviews && withPreview && enabled && k < g.rowsBase - 4) rowsWithPreview.insert(w);
    // The row's preview under the rows, drawn while the row is hot.
    if (previewsShown && enabled && !ddOpen && withPreview) {
      // Every such row gets its own preview widget at the same spot, and previewOwners ties it to
      // the row that decides about it. With 8 rows it spans y = 308 to 396, the same bottom edge
      // as a full set of 12 rows.
      Widget* preview = rWidget(px + 22, kRowPitch * rpp + 100, pw - 54, 88, &Frontend::drawRPreview, std::string());
      preview->row = r;
      preview->hiddenToo = true;
      previewOwners[preview] = w;
      previewRows = rows;
      recorded.insert(recorded.end(), e.previewCaptions.begin(), e.previewCaptions.end());
    }

    if (e.colour && enabled) {
      const int vw = static_cast<int>(std::ceil(rTextWidth(w->value, 15)));
      // The swatch ends 12 units before the value's text, so it moves with the width of that text.
      // The right-to-left position is the mirror image within the sheet.
      const int sx = lang::rtl() ? px + 58 + vw : px + pw - 88 - vw;
      Widget* swatch = rWidget(sx, y + 3, 30, 18, &Frontend::drawSwatch, std::string());
      swatch->tint = e.colour();
      swatch->value = std::to_string(swatch->tint);
      swatch->hiddenToo = !ddOpen;
    }
    if (e.number && enabled && !ddOpen) {
      // Room is kept for at least the width of 100%, so the bar does not shift as the value grows
      // from one digit to three while it is dragged.
      const int c = static_cast<int>(std::ceil(std::max(rTextWidth(w->value, 15), rTextWidth("100%", 15))));
      const int sw = std::min(pw / 4, 170);
      const int sx = lang::rtl() ? px + 62 + c : px + pw - 62 - c - sw;
      sliderBar(root, sx, y + 3, sw, 18, e.number(), e.numberMax, e.numberStep, [this, rows, r](int v) {
        const Extra& row = (*rows)[std::size_t(r)];
        if (row.setNumber) row.setNumber(v);
        walking = false;
        rebuildRemakePage(*this);
      });
    }
    // Past this point rows receive handlers and focus. Disabled rows get neither, and while a list
    // is open no row does, which leaves the input to the list.
    if (!enabled || ddOpen) continue;

    if (isChoiceRow(e)) {
      setHandlers(
          w,
          [this, r](Widget&) {
            ddRow = r;
            ddKey = pageName;
            ddOpened = true;
            ddTop = -1;
            refresh(*this, pageId, pageName);
          },
          &Frontend::hitRect);
      // Stepping forward works on a choice row without opening its list: this runs the same
      // activate that a click runs on other rows.
      w->remakeActionB = [this, rows, r, id, key](Widget&) {
        const Extra& row = (*rows)[std::size_t(r)];
        if (row.activate) row.activate();
        refresh(*this, id, key);
      };
    } else {
      setHandlers(
          w,
          [this, rows, r, id, key](Widget&) {
            const Extra& row = (*rows)[std::size_t(r)];
            if (row.activate) row.activate();
            refresh(*this, id, key);
          },
          &Frontend::hitRect);
    }
    // Steps back where the row knows how to. Otherwise it steps forward, which on a row with two
    // values comes to the same.
    w->remakeActionA = [this, rows, r, id, key](Widget&) {
      const Extra& row = (*rows)[std::size_t(r)];
      if (row.previous)
        row.previous();
      else if (row.activate)
        row.activate();
      refresh(*this, id, key);
    };
    if (e.number && e.setNumber) {
      // Wide ranges move in steps of 16, so a maximum of 255 takes 16 presses from end to end.
      // Smaller ones use the row's own step, raised to 1 because sliderTarget divides by it.
      const int step = e.numberMax > 199 ? 16 : std::max(e.numberStep, 1);
      const auto stepBy = [this, rows, r, id, key, step](int d) {
        return [this, rows, r, id, key, step, d](Widget&) {
          const Extra& row = (*rows)[std::size_t(r)];
          const int v = row.number();
          const int t = sliderTarget(v, step, row.numberMax, d);
          if (t != v) row.setNumber(t);
          refresh(*this, id, key);
        };
      };
      // Replaces the two actions set above, so number rows step by value instead of running
      // previous or activate.
      w->remakeActionA = stepBy(-1);
      w->remakeActionB = stepBy(+1);
    }
    w->focusable = true;
  }

  // Scrolling: the hook that the wheel and the focus use, the arrows and
  // the bar. An open list scrolls itself.
  if (ddOpen) {
    remakeRowHook = nullptr;
  } else {
    // Returns whether the page moved, so a caller can tell when an end is reached. With 20 rows,
    // 12 visible and a top of 6, a step of 11 stops at 8. The captured top stays right because
    // each move builds the page and sets a new hook.
    remakeRowHook = [this, first, N, rpp](int delta) {
      const int t = std::clamp(first + delta, 0, std::max(0, N - rpp));
      if (t == settingsTop) return false;
      settingsTop = t;
      rebuildRemakePage(*this);
      return true;
    };
    const int ax = px + pw / 2 - 20;
    // Both arrows move by one row less than a page, so one row stays in view across the jump. Each
    // is made only while rows are hidden on its side.
    if (settingsTop != 0) scrollArrow(*this, ax, kSheetTop, 13, 0, "More settings above", -(rpp - 1));
    if (first + shown < N) scrollArrow(*this, ax, kRowPitch * rpp + kRowTop, 13, 1, "More settings below", rpp - 1);
    if (rpp < N)
      scrollBar(
          root, px + pw - 19, kRowTop, 7, kRowPitch * rpp - 2, settingsTop, rpp, N,
          [this](int v) {
            settingsTop = v;
            ddRow = -1;
            rebuildRemakePage(*this);
          },
          false);
  }

  // The key of the choice pictures: every value they depend on.
  artRows = rows;
  artKey.clear();
  // The bar after each value keeps neighbours apart: without it, 1 and 23 would give the same key
  // as 12 and 3.
  for (const Extra& e : *rows)
    if (e.itemArt) artKey.append(e.value ? e.value() : std::string()).append("|");
  if (rowsTitle == "Firing Range" && rangeText) artKey.append("#").append(rangeText());

  // The Firing Range's practice range under its rows, when they leave room.
  if (rowsTitle == "Firing Range" && rpp >= N) {
    // Three free rows leave 3 * 26 - 8 = 70, which is enough for the range. Two leave 44, and it
    // is left out.
    const int room = (rpp - N) * kRowPitch - 8;
    if (room > 63) rangeWidgets(root, px + 22, kRowPitch * N + 90, pw - 44, room);
  }

  hintX = px + (pw - 110) / 2;
  // Based on rowsBase and not on the rows now shown, so the hint keeps its place when a preview
  // takes over the lower rows.
  hintY = kRowPitch * g.rowsBase + 103;
  hintWidth = pw - 150;

  // The button legend; while a list is open its Back closes the list.
  remakePrompts(root, category >= 0, ddOpen ? std::function<void()>([this] { ddClose(); }) : back);

  // The list is built last, when the rows it belongs to exist. Focus goes to the first row only on
  // entering the page and without a mouse, so a rebuild after a change leaves the focus alone.
  if (ddOpen)
    ddBuild(rows, px, pw, g.rowsBase);
  else if (pageChanged && !pointerMode)
    remakeFocus(0);
}

void Frontend::drawRTab(Widget& w) {
  int x, y, bw, bh;
  absRect(&w, x, y, bw, bh);
  const bool current = w.row == 1;
  rPaper(static_cast<float>(x + 2), static_cast<float>(y), static_cast<float>(bw - 4), static_cast<float>(bh),
         w.drawKey, 0, current ? 0 : 1);
  float z = current ? 17.0f : 14.0f;
  const float tw = rTextWidth(w.text, z);
  unsigned colour = 0x3A2620;
  int flags = 0;
  if (current) {
    colour = paperInk(0xE0261C);
    flags = 3;
  } else if (hot(w)) {
    colour = paperInk(0xB01810);
    flags = 3;
  }
  // A title too wide for its tab is made smaller and not cut: one measuring 150 in a tab of 120 is
  // scaled by 96 / 150, so size 17 becomes 10.88.
  if (tw > static_cast<float>(bw - 24)) z = z * static_cast<float>(bw - 24) / tw;
  rText(w.text, static_cast<float>(x + bw / 2), static_cast<float>(y) + (static_cast<float>(bh) - z) * 0.5f, z,
        colour, 1, 0.08f, w.drawKey, flags);
}

// Positions are worked out for left-to-right, and `at` mirrors them within the row, so a new
// element needs only one set of coordinates. The text's alignment has to be swapped along with it.
void Frontend::drawRRow(Widget& w) {
  int x, y, bw, bh;
  absRect(&w, x, y, bw, bh);
  const float s = scale;
  const bool rtl = lang::rtl();
  const bool disabled = w.row == 1;
  const int kind = w.drawKey;
  const bool lit = hot(w);
  // A position p of the left-to-right layout, mirrored for right-to-left.
  const auto at = [&](float p) { return rtl ? static_cast<float>(2 * x + bw) - p : p; };
  const float fx = static_cast<float>(x), fy = static_cast<float>(y), fw = static_cast<float>(bw);
  const float fh = static_cast<float>(bh);

  if (lit) {
    const int row0 = truncPx(fy * s), row1 = truncPx((fy + fh) * s);
    const int col0 = truncPx((rtl ? fx : fx - 8) * s), col1 = truncPx((rtl ? fx + fw + 8 : fx + fw) * s);
    const unsigned band = tint(0x7A0A08);
    for (int py = row0; py < row1; ++py)
      for (int pxl = col0; pxl < col1; ++pxl) {
        const float u = static_cast<float>(pxl) / s;
        // The distance from the edge where reading begins, counted from 8 units outside the row.
        // The band fades along it to 15 percent of its strength at the far end.
        const float e = rtl ? fx + fw + 8 - u : u - (fx - 8);
        const float noise = valueNoise(static_cast<float>(pxl) * 0.05f, static_cast<float>(py) * 0.2f, 3);
        const float a = (noise * 0.2f + 0.8f) * (1 - 0.85f * e / (fw + 8)) * 0.42f;
        if (a > 0) rBlend(pxl, py, band, a);
      }
    const int bar0 = truncPx((rtl ? fx + fw + 5 : fx - 8) * s), bar1 = truncPx((rtl ? fx + fw + 8 : fx - 5) * s);
    const unsigned barColour = tint(0xD0180E);
    for (int py = truncPx((fy + 2) * s); py < truncPx((fy + fh - 2) * s); ++py)
      for (int pxl = bar0; pxl < bar1; ++pxl) rBlend(pxl, py, barColour, 0.95f);
  }

  const unsigned colour = disabled ? 0x6A625C : (lit ? 0xFFF2E6 : 0xC4BDB5);
  const int flags = disabled ? 2 : 3;
  const float textY = fy + (fh - 15) * 0.5f;
  rText(w.text, at(fx + 6), textY, 15, colour, rtl ? 2 : 0, 0.06f, kind + 1, flags);
  const float lw = rTextWidth(w.text, 15);
  if (kind == 1)
    rText("Experimental", at(fx + 6 + lw + 10), textY + 4, 9, tint(0xD02F22), rtl ? 2 : 0, 0, 3, 1);

  if (w.value.empty()) return;
  std::string v = w.value;
  const float Z = fx + fw - 6;
  // Compared before the value is translated below, since the translated words would no longer
  // match and the hand would not be drawn.
  if (v == "On" || v == "Off") {
    rHand(at(fx + fw - 15), fy + static_cast<float>(bh / 2), 18, v == "On");
    return;
  }
  bool marker = false;
  // A trailing > in the value marks a row that leads on. It is taken off the text and drawn as its
  // own sign at the edge, turned round for right-to-left.
  if (v.back() == '>') {
    v.pop_back();
    while (!v.empty() && v.back() == ' ') v.pop_back();
    marker = true;
  }
  if (!disabled && kind != 2) {
    const unsigned c = lit ? 0xFFF2E6 : 0xC4BDB5;
    if (marker) {
      rText(rtl ? "<" : ">", at(Z - 6), textY, 15, c, 1, 0, 0, 3);
    } else {
      const float cy = fy + static_cast<float>(bh / 2);
      // A black copy one unit lower and slightly to the side goes first, so that the chevron lies
      // over its own shadow.
      rChevron(at(Z - 5.4f), cy + 1, 6, 0x000000, 0.6f);
      rChevron(at(Z - 6), cy, 6, c, 1);
    }
  }
  if (!noTranslate && lang::on()) v = lang::tr(v);
  const float R = fx + fw - 24;
  // The room runs from 24 units after the label to the value's right edge. It is measured on the
  // translated text, which can be longer than the original.
  v = fitValue(*this, v, R - (fx + 6 + lw + 24));
  const bool before = noTranslate;
  // The value is already translated and perhaps shortened, so rText must not look it up again. The
  // earlier setting is put back afterwards.
  noTranslate = true;
  rText(v, rtl ? static_cast<float>(2 * x + bw) - R : R, textY, 15, colour, rtl ? 0 : 2, 0.06f, kind + 2, flags);
  noTranslate = before;
}

void Frontend::drawRScroll(Widget& w) {
  // The widget carries only an index into scrollBars. An index outside it draws nothing.
  if (w.row < 0 || w.row >= static_cast<int>(scrollBars.size())) return;
  const ScrollBar& b = scrollBars[std::size_t(w.row)];
  int top, length;
  sbThumb(b, top, length);
  const float s = scale;
  const float cx = static_cast<float>(b.x) + static_cast<float>(b.w) / 2;
  const float half = static_cast<float>(b.w) / 2;
  // One capsule from centre height y0 to y1, visited one unit around it.
  const auto capsule = [&](float y0, float y1, float r, unsigned colour, float alpha) {
    for (int j = truncPx((y0 - r - 1) * s); j < truncPx((y1 + r + 1) * s); ++j)
      for (int i = truncPx((cx - r - 1) * s); i < truncPx((cx + r + 1) * s); ++i) {
        const float a = capsuleCover((static_cast<float>(i) + 0.5f) / s, (static_cast<float>(j) + 0.5f) / s, cx, y0, y1, r, s);
        if (a > 0) rBlend(i, j, colour, alpha * a);
      }
  };
  const float y = static_cast<float>(b.y), h = static_cast<float>(b.h);
  const float t = static_cast<float>(top), L = static_cast<float>(length);
  const float track = 0.55f * half;
  // Painted from back to front: the narrow track, a dark capsule over the thumb's full length,
  // then the coloured thumb. The last is 1.2 thinner in radius, so the dark one remains as a rim.
  // For a bar 7 wide the radii are 1.925, 3.5 and 2.3.
  capsule(y + track, y + h - track, track, 0x050303, 0.7f);
  capsule(t + half, t + L - half, half, 0x1A0E0C, 0.9f);
  const float thumb = half - 1.2f;
  capsule(t + 1 + thumb, t + L - 1 - thumb, thumb, tint(scrollDrag == w.row ? 0xD0180E : 0xA00C08), 0.95f);
}

void Frontend::drawRSlider(Widget& w) {
  if (w.row < 0 || w.row >= static_cast<int>(sliderBars.size())) return;
  const SliderBar& b = sliderBars[std::size_t(w.row)];
  const float s = scale;
  const float x0 = static_cast<float>(b.x + 4), x1 = static_cast<float>(b.x + b.w - 4);
  const float cy = static_cast<float>(b.y) + static_cast<float>(b.h) / 2;
  // The knob's centre lies on the track in proportion to the value, with 4 units kept free at both
  // ends. On a bar 159 wide, 50 of 100 puts it 75.5 units after the track's start.
  const float kx = x0 + (x1 - x0) * static_cast<float>(b.value) / static_cast<float>(b.max);
  const unsigned filled = tint(0xC0140C);
  for (int j = truncPx((cy - 6) * s); j < truncPx((cy + 6) * s); ++j)
    for (int i = truncPx((x0 - 5) * s); i < truncPx((x1 + 5) * s); ++i) {
      const float u = (static_cast<float>(i) + 0.5f) / s, v = (static_cast<float>(j) + 0.5f) / s;
      // The nearest point of the track to this pixel. Measuring the distance from there gives the
      // track its rounded ends.
      const float along = std::clamp(u, x0, x1);
      const float track = std::sqrt((u - along) * (u - along) + (v - cy) * (v - cy));
      const float a = std::clamp((2.6f - track) * s, 0.0f, 1.0f);
      if (a > 0) rBlend(i, j, u <= kx ? filled : 0x0A0606, 0.95f * a);
      const float knob = std::sqrt((u - kx) * (u - kx) + (v - cy) * (v - cy));
      const float k = std::clamp((5 - knob) * s, 0.0f, 1.0f);
      // Drawn after the track so that it covers it: a light disc out to 3.6 units and a dark ring
      // from there to 5.
      if (k > 0) rBlend(i, j, knob <= 3.6f ? 0xEDE4DA : 0x140A08, k);
    }
}

void Frontend::drawRArrow(Widget& w) {
  int x, y, bw, bh;
  absRect(&w, x, y, bw, bh);
  const unsigned colour = hot(w) ? tint(0xE0261C) : 0xC4BDB5;
  // The sign of the size sets the direction: negative for row 0, the arrow that scrolls up, and
  // positive for the one that scrolls down.
  rChevron(static_cast<float>(x + bw / 2), static_cast<float>(y + bh / 2), w.row == 0 ? -6.0f : 6.0f, colour, 1);
}

}  // namespace vesk::game
