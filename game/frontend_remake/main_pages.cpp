// The first pages of the remake look: the main menu of each entry group, the
// quit question and the players question. The entries, their actions and
// the players' choices are the front end's own, shared with the classic
// look; these builders lay them out as menu strips on a torn panel and put
// the focus where a keyboard player expects it.
#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "game/frontend/frontend.h"
#include "game/frontend/main_menu.h"
#include "game/frontend_remake/main_pages.h"

namespace vesk::game {

namespace {

// The root's panel styles.
constexpr int kPanelTitle = 0;   // with the title logo (main menu)
constexpr int kPanelPlain = 2;   // without banner blood (quit page)
constexpr int kPanelBanner = 3;  // with banner blood (players page)

// Menu strip styles.
constexpr int kStripNormal = 0;
constexpr int kStripHeading = 2;
constexpr int kStripTile = 3;
constexpr int kStripTileOn = 4;

constexpr int kBackKind = 1, kConfirmKind = 2;
constexpr int kLeaveGame = 5;  // the session action that quits

constexpr int kPanelWidth = 290;
constexpr int kMenuTop = 180;
constexpr int kMaxMenuHeight = 252;
constexpr int kMinColumn = 212, kMaxColumn = 266;

constexpr unsigned kTitleInk = 0xFFF2E6, kCountInk = 0xC4BDB5, kWarningRed = 0xD03022;

// A centred line of text drawn by the shell's label member; its colour is
// the widget's `row`.
Widget* textLabel(Frontend& f, int x, int y, int w, int h, const std::string& text, unsigned colour,
              int seed) {
  Widget* l = f.rWidget(x, y, w, h, &Frontend::drawRLabel, text);
  l->row = static_cast<int>(colour);
  l->drawKey = seed;
  return l;
}

// A strip whose action rebuilds the page itself: the action runs straight
// from the click.
Widget* choiceStrip(Frontend& f, int x, int y, int w, int h, const std::string& text,
                    const std::string& help, int style, int seed, std::function<void()> action) {
  Widget* s = f.rStripButton(x, y, w, h, text, help, nullptr, seed);
  s->row = style;
  f.setHandlers(
      s, [act = std::move(action)](Widget&) { act(); }, &Frontend::hitRect);
  s->focusable = true;
  return s;
}

void focusOn(Frontend& f, const Widget& w) {
  f.pointerX = w.x + w.w / 2;
  f.pointerY = w.y + w.h / 2;
}

}  // namespace

MainMenuLayout mainMenuLayout(int entries) {
  const int rows = std::max(entries, 1);
  MainMenuLayout l;
  l.total = std::min(rows * 32, kMaxMenuHeight);
  l.step = std::min(l.total / rows, 32);
  l.rowH = std::min(l.total / rows, 30) - 4;
  return l;
}

void Frontend::remakeMainMenu() {
  std::string name = "main";
  name.append(std::to_string(mainGroup));
  if (mainGroup == 0 && cheatShown) name.append("d");
  remakeBegin(kMainMenu, name);
  idleReset = true;
  remakeRebuild = [this] { remakeMainMenu(); };
  root->row = kPanelTitle;

  const std::vector<MainItem> items = mainMenuItems();
  const int n = static_cast<int>(items.size());
  const int lower = static_cast<int>(
      std::find_if(items.begin(), items.end(), [](const MainItem& i) { return i.codeEntry; }) -
      items.begin());

  const int W = logicalWidth;
  const MainMenuLayout layout = mainMenuLayout(n);
  const int step = layout.step, rowH = layout.rowH;
  panelRect[0] = (W - kPanelWidth) / 2;
  panelRect[1] = 150;
  panelRect[2] = kPanelWidth;
  panelRect[3] = layout.total + 52;

  const float size = std::min(rowH * 0.6f, 15.0f);
  int colW = kMinColumn;
  for (const MainItem& item : items)
    if (!item.heading)
      colW = std::max(colW, static_cast<int>(std::ceil(rTextWidth(item.name(), size))) + 34);
  colW = std::min(colW, kMaxColumn);

  // Leaving a submenu puts the focus back on the entry that opened it, which
  // carries the submenu's heading.
  const std::string heading = n > 0 && items.front().heading ? items.front().name() : std::string();
  for (int i = 0; i < n; ++i) {
    const MainItem& item = items[static_cast<std::size_t>(i)];
    std::function<void()> action;
    if (item.action)
      action = [this, act = item.action, heading] {
        restoreFocus = true;
        focusName = heading;
        act();
        restoreFocus = false;
        focusName.clear();
      };
    Widget* s = rStripButton(W / 2 - colW / 2, kMenuTop + i * step, colW, rowH, item.name(),
                             item.help, std::move(action), 53 * mainGroup + 101 + 7 * i);
    s->value = item.tag;
    if (item.heading) s->row = kStripHeading;
    if (i == lower - 1) s->kind = kBackKind;
  }

  remakePrompts(root, false, [this] { escapeKey(); });
  addVersionTag();

  if (!pageChanged || pointerMode) return;
  if (restoreFocus && !focusName.empty()) {
    const Widget* opener = nullptr;
    for (const Widget* w = root->firstChild; w && !opener; w = w->next)
      if (w->focusable && w->text == focusName) opener = w;
    if (opener) {
      focusOn(*this, *opener);
      return;
    }
  }
  remakeFocus(0);
}

void Frontend::remakeQuit() {
  remakeBegin(kQuit, "quit");
  remakeRebuild = [this] { remakeQuit(); };
  root->row = kPanelPlain;

  const int W = logicalWidth;
  const int px = (W - kPanelWidth) / 2;
  panelRect[0] = px;
  panelRect[1] = 170;
  panelRect[2] = kPanelWidth;
  panelRect[3] = 170;

  textLabel(*this, px, 196, kPanelWidth, 30, label(8), kTitleInk, 17);
  Widget* yes = rStripButton(
      W / 2 - 80, 242, 160, 26, label(9), "Leave the game",
      [this] {
        if (const std::function<void(int)> leave = sessionAction) leave(kLeaveGame);
      },
      300);
  yes->kind = kConfirmKind;
  Widget* no = rStripButton(W / 2 - 80, 276, 160, 26, label(10), "Back to the main menu (Escape)",
                            [this] { screenMainMenu(); }, 311);
  no->kind = kBackKind;
  hintY = 354;
  remakePrompts(root, false, [this] { screenMainMenu(); });

  // The question opens on No, the hand put on its centre, with the move
  // sound unless the hand lay on No already; the mouse's hand stays.
  if (pageChanged && !pointerMode) {
    const bool onNo = pointerX >= no->x && pointerX < no->x + no->w && pointerY >= no->y && pointerY < no->y + no->h;
    if (!onNo) navCue();
    pointerX = no->x + no->w / 2;
    pointerY = no->y + no->h / 2;
  }
}

void Frontend::remakePlayers() {
  remakeBegin(kPlayers, "players");
  remakeRebuild = [this] { remakePlayers(); };
  root->row = kPanelBanner;
  quietBackdrop = true;
  gridNav = true;

  const int W = logicalWidth;
  const int x0 = (W - 400) / 2;
  textLabel(*this, x0, 120, 400, 32, playersTitle, kTitleInk, 17);
  textLabel(*this, x0 + 12, 170, 126, 34, "Players", kCountInk, 19);

  for (int j = 1; j <= 4; ++j) {
    std::string help;
    if (j == 1)
      help = "1 player";
    else if (j == 2)
      help = "2 players (player 2: a person or the computer)";
    else
      help = std::to_string(j).append(" players: the 4 players mode (Experimental)");
    choiceStrip(*this, x0 + 146 + 62 * (j - 1), 164, 52, 42, std::to_string(j), help,
                j == players ? kStripTileOn : kStripTile, 707 + 7 * (j - 1),
                [this, j] { pickPlayers(j, false); });
  }
  if (players > 2)
    textLabel(*this, x0, 216, 400, 16, "Experimental: the 4 players mode", tint(kWarningRed), 23);

  int y = 238;
  for (int seat = 1; seat < players; ++seat, y += 34) {
    std::string help = "Player ";
    help.append(std::to_string(seat + 1)).append(": you or the computer (CPU level: Options > Co-op)");
    choiceStrip(*this, W / 2 - 130, y, 260, 28, pickSeatText(seat), help, kStripNormal,
                771 + 11 * (seat - 1), [this, seat] { pickSeat(seat); });
  }

  std::string startHelp = "Start ";
  startHelp.append(playersTitle).append(" with ").append(std::to_string(players));
  startHelp.append(players == 1 ? " player" : " players");
  Widget* start = choiceStrip(*this, W / 2 - 158, y + 10, 150, 32, "Start", startHelp, kStripNormal,
                              801, [this] { pickStart(); });
  start->kind = kConfirmKind;
  const auto goBack = [this] {
    if (const std::function<void()> no = playersNo)
      no();
    else
      screenMainMenu();
  };
  Widget* back = rStripButton(W / 2 + 8, y + 10, 150, 32, "Back", "Back (Escape)", goBack, 811);
  back->kind = kBackKind;

  panelRect[0] = x0;
  panelRect[1] = 104;
  panelRect[2] = 400;
  panelRect[3] = y - 38;
  hintY = y + 80;
  defaultWidget = start;
  remakePrompts(root, false, [this, goBack] {
    walking = false;
    goBack();
  });

  if (placeHand) {
    placeHand = false;
    focusOn(*this, *start);
    return;
  }
  if (pointerMode) return;
  for (const Widget* w = root->firstChild; w; w = w->next)
    if (w->focusable && pointerX >= w->x && pointerX < w->x + w->w && pointerY >= w->y &&
        pointerY < w->y + w->h)
      return;
  focusOn(*this, *start);
}

}  // namespace vesk::game
