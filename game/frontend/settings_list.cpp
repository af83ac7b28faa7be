// The settings list page: the front end's current settings rows as a column
// of labels and values, twelve to a page, with paging arrows, a page counter
// and a scroll bar, Back, a help line for each row, sliders, colour swatches,
// the "EXPERIMENTAL" tag and a drop-down list of a row's choices. The page
// never changes a setting itself: it calls the row's callbacks and builds
// itself again from the rows.
#include <algorithm>
#include <string>
#include <vector>

#include "game/frontend/frontend.h"
#include "game/frontend/settings_row.h"
#include "lang/language.h"

namespace vesk::game {

namespace {

constexpr std::uint32_t kTitleFont = 0x10000, kMenuFont = 0x20000, kDimmed = 0x80000,
                        kSmallFont = 0x800000;
constexpr int kHeight = 480;
constexpr int kPerPage = 12;
// The column of rows, in canvas units, and the pitch of its rows.
constexpr int kLeft = 96, kTop = 92, kWidth = 448, kPitch = 26;
constexpr int kFooterY = 318;  // the arrows, the page counter and Back
constexpr int kBackdrop = 209;
constexpr int kArrowLeft = 216, kArrowRight = 217, kArrowLeftLit = 218, kArrowRightLit = 219;
constexpr int kLabelExit = 36;
constexpr int kClickSound = 28;

Widget* child(Frontend& f, Widget* parent, int x, int y, int w, int h) {
  Widget* c = f.widgetNew();
  f.setRect(c, x, y, w, h);
  f.addChild(parent, c);
  return c;
}

// A widget after all of the parent's children: drawn over them, hit after
// them.
Widget* lastChild(Frontend& f, Widget* parent, int x, int y, int w, int h) {
  Widget* c = f.widgetNew();
  f.setRect(c, x, y, w, h);
  Widget** end = &parent->firstChild;
  while (*end) end = &(*end)->next;
  *end = c;
  return c;
}

// The width of a text as drawn, 0 for one that has no height in the font.
int widthOf(Frontend& f, const std::string& text, std::uint32_t style, bool raw) {
  int w = 0, h = 0;
  if (raw)
    f.measureRaw(text, style, w, h);
  else
    f.measure(text, style, w, h);
  return h > 0 ? w : 0;
}

// A value too wide for the room beside its label loses characters from its
// end (whole UTF-8 characters, then any trailing spaces) and gets "...".
std::string shortened(Frontend& f, std::string value, int labelWidth) {
  const auto fits = [&](const std::string& text) {
    return labelWidth + 16 + widthOf(f, text, kMenuFont, true) <= kWidth;
  };
  if (labelWidth <= 0 || value.size() < 2 || fits(value)) return value;
  while (!value.empty()) {
    std::size_t end = value.size() - 1;
    while (end > 0 && (static_cast<unsigned char>(value[end]) & 0xC0) == 0x80) --end;
    value.erase(end);
    while (!value.empty() && value.back() == ' ') value.pop_back();
    if (fits(value + "...")) break;
  }
  return value + "...";
}

bool onShownPage(int row, int page, int n) {
  return row >= page * kPerPage && row < std::min(page * kPerPage + kPerPage, n);
}

// The page again, when the callback that just ran left it shown.
void rebuildShown(Frontend& f) {
  if (f.pageId == Frontend::kSettingsList && f.pageLook == 1) f.screenExtras();
}

// One row: its label, value, help, tag, swatch, slider and activation.
void addRow(Frontend& f, Widget* column, int k, int i, int rowHeight, bool listOpen) {
  const Frontend::Extra& row = f.rows[std::size_t(i)];
  const RowState s = rowState(row);
  const int y = kPitch * k;
  Widget* w = child(f, column, 0, y, kWidth, rowHeight);
  f.rowRects.push_back({kLeft, kTop + y, kWidth, rowHeight, i});

  const std::uint32_t dim = s.usable ? 0 : kDimmed;
  f.setText(w, row.label, kMenuFont | dim);
  w->rtlMirror = true;
  w->preTranslated = row.rawLabel;
  w->help = s.help;
  const int labelWidth = widthOf(f, row.label, kMenuFont, row.rawLabel);

  std::string value = s.value;
  const bool translate = !row.rawLabel && !f.noTranslate && !value.empty();
  if (translate && lang::on()) value = lang::tr(value);
  value = shortened(f, value, labelWidth);
  const int valueWidth = widthOf(f, value, kMenuFont, true);

  if (labelWidth > 0 && s.experimental)
    f.experimentalTag(column, labelWidth + 8, y + 8,
                      kWidth - (value.empty() ? 0 : valueWidth + 16));

  if (s.usable && !listOpen) {
    f.setHandlers(
        w,
        [&f, i](Widget&) {
          f.walking = false;
          if (i >= static_cast<int>(f.rows.size()) || !f.rows[std::size_t(i)].activate) return;
          const auto act = f.rows[std::size_t(i)].activate;
          act();
          if (f.pageId == Frontend::kSettingsList) f.screenExtras();
        },
        &Frontend::hitRect);
    w->spreadHover = true;
  }

  if (s.swatch) {
    Widget* swatch =
        child(f, f.root, kLeft + kWidth - valueWidth - 38, kTop + y + 2, 26, rowHeight - 4);
    swatch->tint = row.colour();
    swatch->draw = &Frontend::drawSwatch;
  }

  if (s.slider && !listOpen) {
    const int room = std::max(valueWidth, widthOf(f, "100%", kMenuFont, true));
    const auto set = row.setNumber;
    f.sliderBar(f.root, kLeft + kWidth - room - 134, kTop + y, 120, rowHeight, row.number(),
                row.numberMax, row.numberStep, [&f, set](int v) {
                  if (set) set(v);
                  f.walking = false;
                  if (f.pageId == Frontend::kSettingsList) f.screenExtras();
                });
  }

  if (!value.empty()) {
    Widget* shown = child(f, w, 0, 0, kWidth, rowHeight);
    f.setText(shown, value, kMenuFont | AlignRight | dim);
    shown->rtlMirror = true;
    shown->preTranslated = row.rawLabel || translate;
  }
}

// The arrows that turn the pages (wrapping round), the page counter and the
// page scroll bar.
void addPaging(Frontend& f, Widget* column, int n, int pages, bool listOpen) {
  const auto arrow = [&](int x, int picture, int lit, const char* help, int step) {
    Widget* w = child(f, column, x, kFooterY, 32, 24);
    f.setImage(w, picture, lit, 0);
    w->help = help;
    if (!listOpen)
      f.setHandlers(
          w,
          [&f, pages, step](Widget&) {
            f.rowsPage = (f.rowsPage + step) % pages;
            f.walking = false;
            f.screenExtras();
          },
          &Frontend::hitRect);
  };
  arrow(0, kArrowLeft, kArrowLeftLit, "The page before", pages - 1);
  arrow(kWidth - 32, kArrowRight, kArrowRightLit, "The next page of these settings", 1);
  f.setText(child(f, column, 40, kFooterY, 80, 24),
            std::to_string(f.rowsPage + 1) + "/" + std::to_string(pages), kMenuFont | kDimmed);
  if (listOpen) return;
  f.scrollBar(
      f.root, kLeft + kWidth + 10, kTop, 6, 306, f.rowsPage * kPerPage, kPerPage, n,
      [&f, pages](int v) {
        f.rowsPage = v < -17 ? 0 : std::min(pages - 1, (v + 6) / kPerPage);
        f.screenExtras();
      },
      false);
}

// Back: the caller's action, else the main menu over a running game, else
// the Options page.
void leaveRows(Frontend& f) {
  if (f.rowsBack) {
    const auto leave = f.rowsBack;
    leave();
  } else if (f.addRows) {
    f.screenMainMenu();
  } else {
    f.screenOptions();
  }
}

void addBack(Frontend& f, Widget* column, bool listOpen) {
  Widget* back = child(f, column, 0, kFooterY, kWidth, 24);
  f.setLabel(back, kLabelExit, kMenuFont | CentreX);
  back->help = f.rowsBack ? "Back to the previous page (Escape)" : "Back to Options (Escape)";
  back->kind = 1;
  if (listOpen) return;
  f.setHandlers(
      back,
      [&f](Widget&) {
        f.walking = false;
        leaveRows(f);
      },
      &Frontend::hitText);
}

// The key of the choice pictures: the values of the rows that have them,
// and the Firing Range's sight settings on that page.
void keyArt(Frontend& f) {
  f.artRows = &f.rows;
  f.artKey.clear();
  for (const Frontend::Extra& row : f.rows)
    if (row.itemArt) f.artKey.append(row.value ? row.value() : std::string()).append("|");
  if (f.rowsTitle == "Firing Range" && f.rangeText) f.artKey.append("#").append(f.rangeText());
}

// The drop-down list of the open row's choices, over everything else, with
// a catcher over the whole canvas that closes it.
void addList(Frontend& f, int rowHeight) {
  const auto at = std::find_if(f.rowRects.begin(), f.rowRects.end(),
                               [&](const Frontend::RowRect& r) { return r.row == f.listRow; });
  if (at == f.rowRects.end()) return;
  const Frontend::RowRect r = *at;
  const Frontend::Extra& row = f.rows[std::size_t(f.listRow)];
  const std::vector<std::string> choices = row.items;
  const int count = static_cast<int>(choices.size());
  const int current = rowChoice(row, row.value ? row.value() : std::string());

  const bool art = static_cast<bool>(row.itemArt);
  const int entryHeight = art ? 30 : rowHeight + 4, icon = art ? 36 : 0;
  int widest = 0;
  for (const std::string& c : choices) widest = std::max(widest, widthOf(f, c, kMenuFont, false));

  int v = std::min(count, art ? 8 : 12);
  if (count >= 4) {
    const int room = std::max(474 - (r.y + r.h), r.y - 6);
    while (v > 3 && v * entryHeight + 8 + (v < count ? 24 : 0) > room) --v;
  }
  const bool scrolling = v < count;
  const int listHeight = v * entryHeight + (scrolling ? 24 : 0);
  const int s = scrolling ? 12 : 0;
  const int boxW = std::min(632, s + widest + icon + 24);
  const int boxX = std::max(4, r.x + r.w - boxW);
  const int boxY =
      r.y + r.h + listHeight + 10 < 477 ? r.y + r.h + 2 : std::max(6, r.y - (listHeight + 8)) - 2;
  const int boxH = listHeight + 8;

  if (f.listTop == -1)
    f.listTop = current >= 0 ? std::clamp(current - v / 2, 0, count - v) : 0;
  else
    f.listTop = std::clamp(f.listTop, 0, count - v);

  lastChild(f, f.root, boxX, boxY, boxW, boxH)->draw = &Frontend::drawCBox;
  const int listed = f.listRow;
  for (int e = 0; e < v; ++e) {
    const int j = f.listTop + e;
    Widget* entry = lastChild(f, f.root, boxX + 10 + icon, boxY + 4 + s + e * entryHeight,
                              boxW - 14 - s - icon, entryHeight);
    const bool off = j != current && row.itemDisabled && row.itemDisabled(j);
    f.setText(entry, choices[std::size_t(j)], kMenuFont | (off ? kDimmed : 0));
    if (j == current) entry->draw = &Frontend::drawTextLit;
    entry->help = row.help;
    if (art) {
      Widget* picture = child(f, entry, -36, 0, 34, 30);
      picture->row = listed;
      picture->id = static_cast<std::int16_t>(j);
      picture->draw = &Frontend::drawCItemIcon;
    }
    f.setHandlers(
        entry,
        [&f, listed, j](Widget&) {
          f.walking = false;
          Frontend::pickChoice(f.rows, listed, j);
          if (f.listRow < 0) return;
          f.listRow = -1;
          f.walking = false;
          rebuildShown(f);
        },
        &Frontend::hitRect);
  }

  if (scrolling) {
    const auto more = [&](int y, const char* text, int by) {
      Widget* w = lastChild(f, f.root, boxX, y, boxW - 12, 12);
      f.setText(w, text, kSmallFont | CentreX);
      w->help = row.help;
      f.setHandlers(
          w,
          [&f, by](Widget&) {
            f.walking = false;
            f.listTop = std::max(0, f.listTop + by);
            f.screenExtras();
          },
          &Frontend::hitRect);
    };
    if (f.listTop > 0) more(boxY + 4, "more above", -(v - 1));
    if (f.listTop + v < count) more(boxY + boxH - 16, "more below", v - 1);
    f.scrollBar(
        f.root, boxX + boxW - 12, boxY + 16, 6, v * entryHeight, f.listTop, v, count,
        [&f](int t) {
          f.listTop = t;
          f.screenExtras();
        },
        true);
  }

  f.setHandlers(
      lastChild(f, f.root, 0, 0, f.logicalWidth, kHeight),
      [&f](Widget&) {
        f.walking = false;
        if (f.listRow < 0) return;
        f.listRow = -1;
        rebuildShown(f);
      },
      &Frontend::hitRect);
}

}  // namespace

void Frontend::screenExtras() {
  if (addRows) addRows(rows, rowsTitle);
  if (style == 1) {
    remakeSettings(rowsTitle, &rows, rowsCategory < 0 ? -1 : rowsCategory + 1, [this] { leaveRows(*this); });
    return;
  }
  pageId = kSettingsList;
  freeTree();
  root = widgetNew();
  setRect(root, 0, 0, 0, 0);
  setImage(root, kBackdrop, -1, 0);
  setText(child(*this, root, 0, 20, 0, 0), rowsTitle, kTitleFont | CentreX);
  if (rowsCategory >= 0) tabStrip(root, 58, rowsCategory);
  Widget* column = child(*this, root, kLeft, kTop, kWidth, kHeight);

  int unused = 0, rowHeight = 0;
  measure("A", kMenuFont, unused, rowHeight);

  // A page of other settings opens on its first page; the first page shown
  // keeps the page its caller chose.
  if (rowsTitle != shownTitle) {
    if (!shownTitle.empty()) rowsPage = 0;
    shownTitle = rowsTitle;
  }
  const int n = static_cast<int>(rows.size());
  const int pages = n <= kPerPage ? 1 : (n + kPerPage - 1) / kPerPage;
  rowsPage = std::clamp(rowsPage, 0, pages - 1);

  const bool listOpen = listRow >= 0 && listTitle == rowsTitle && onShownPage(listRow, rowsPage, n);
  if (!listOpen) listRow = -1;

  rowRects.clear();
  for (int k = 0, i = rowsPage * kPerPage; k < kPerPage && i < n; ++k, ++i)
    addRow(*this, column, k, i, rowHeight, listOpen);
  if (n > kPerPage) addPaging(*this, column, n, pages, listOpen);
  addBack(*this, column, listOpen);
  keyArt(*this);
  // The Firing Range's practice range under its rows, when they leave room.
  const int room = 306 - kPitch * n;
  if (rowsTitle == "Firing Range" && pages == 1 && room >= 70) rangeWidgets(root, 80, kTop + kPitch * n + 4, 480, room);
  if (listOpen) addList(*this, rowHeight);
}

void Frontend::openList(int row) {
  if (pageLook == 2) {
    if (!artRows || row < 0 || row >= static_cast<int>(artRows->size())) return;
    settingsTop = std::max(0, row - 8);
    ddRow = row;
    ddKey = pageName;
    ddTop = -1;
    ddOpened = true;
    const std::function<void()> rebuild = remakeRebuild;
    if (rebuild) rebuild();
    return;
  }
  if (row < 0 || row >= static_cast<int>(rows.size())) return;
  rowsPage = row / kPerPage;
  listRow = row;
  listTitle = rowsTitle;
  listTop = -1;
  screenExtras();
}

void Frontend::cdClose() {
  if (listRow < 0) return;
  listRow = -1;
  walking = false;
  rebuildShown(*this);
}

void Frontend::settingsListInput(const FrontendInput& in) {
  if (in.pointerMoved) {
    pointerX = std::clamp(in.pointerX, 0, logicalWidth - 3);
    pointerY = std::clamp(in.pointerY, 0, kHeight - 3);
  }
  if (in.rightClick) {
    if (cdOpen()) {
      cdClose();
    } else {
      const auto hit = std::find_if(rowRects.begin(), rowRects.end(), [&](const RowRect& r) {
        return pointerX >= r.x && pointerX < r.x + r.w && pointerY >= r.y && pointerY < r.y + r.h &&
               r.row < static_cast<int>(rows.size()) && rowState(rows[std::size_t(r.row)]).list;
      });
      if (hit != rowRects.end()) {
        listRow = hit->row;
        listTitle = rowsTitle;
        listTop = -1;
        if (menuSound) menuSound(kClickSound);
        screenExtras();
      }
    }
  }
  if (in.wheel) {
    const int n = static_cast<int>(rows.size());
    if (cdOpen())
      listTop = std::max(0, listTop - in.wheel);
    else if (n > kPerPage)
      rowsPage = std::clamp(rowsPage - in.wheel, 0, (n + kPerPage - 1) / kPerPage - 1);
    screenExtras();
  }
}

}  // namespace vesk::game
