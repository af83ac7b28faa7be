// The two small pages between the main menu and leaving it: the Quit page,
// which asks before the program is asked to quit, and the players question
// before every game start (how many players, and for players 2 to 4 a person
// or the computer at a CPU level). The question's state lives in the front
// end, so the remake look builds its own form of the page on the same
// choice operations.
#include <algorithm>
#include <string>
#include <utility>

#include "game/frontend/frontend.h"

namespace vesk::game {
namespace {

constexpr std::uint32_t kTitleFont = 0x10000, kMenuFont = 0x20000, kSmallFont = 0x800000;
constexpr int kQuitAction = 5;
constexpr std::uint32_t kCurrentCount = 0xF8D040;

}  // namespace

void Frontend::setAction(Widget* w, std::function<void()> action,
                         bool (Frontend::*hitTest)(Widget&, int, int)) {
  setHandlers(
      w,
      [this, action = std::move(action)](Widget&) {
        walking = false;
        action();
      },
      hitTest);
}

void Frontend::screenQuit() {
  if (style == 1) {
    remakeQuit();
    return;
  }
  pageId = kQuit;
  freeTree();
  recorded.clear();
  root = widgetNew();
  setImage(root, 211, -1, 0x20000A);

  // A PC label centred at height y; a button when it has an action.
  const auto line = [this](int label, int y, int h, std::uint32_t font, int kind, const char* help,
                           std::function<void()> action) {
    Widget* w = widgetNew();
    addChild(root, w);
    setRect(w, 0, y, 0, h);
    setLabel(w, label, font | CentreX);
    w->kind = kind;
    w->help = help;
    if (action) setAction(w, std::move(action));
  };
  line(8, 224, 32, kTitleFont, 0, "", nullptr);
  line(9, 288, 24, kMenuFont, 2, "Leave the game", [this] {
    if (const auto action = sessionAction) action(kQuitAction);
  });
  line(10, 320, 24, kMenuFont, 1, "Back to the main menu (Escape)", [this] { screenMainMenu(); });
}

void Frontend::askPlayers(const std::string& title, std::function<void()> start,
                          std::function<void()> back) {
  if (!canAskPlayers || !canAskPlayers() || !getSeats || !setSeats) {
    if (start) start();
    return;
  }
  playersTitle = title;
  playersYes = std::move(start);
  playersNo = [this, x = pointerX, y = pointerY, back = std::move(back)] {
    pointerX = x;
    pointerY = y;
    if (back)
      back();
    else
      screenMainMenu();
  };
  int given = 1;
  int seats[4] = {0, 0, 0, 0};
  getSeats(given, seats);
  players = std::clamp(given, 1, 4);
  for (int seat = 1; seat < 4; ++seat) {
    const int kind = std::clamp(seats[seat], 0, 4);
    seatKind[seat] = kind;
    if (kind > 0) seatLevel[seat] = kind;
  }
  seatKind[0] = 0;
  // A remembered computer player 2 with a count of one asks for two.
  if (given <= 1 && seatKind[1] != 0) players = 2;
  placeHand = true;
  screenPlayers();
}

std::string Frontend::pickSeatText(int seat) const {
  static const char* const kLevel[] = {"Human", "CPU Easy", "CPU Normal", "CPU Hard", "CPU Expert"};
  const int kind = seat >= 0 && seat < 4 ? std::clamp(seatKind[seat], 0, 4) : 0;
  return std::string("Player ").append(std::to_string(seat + 1)).append(": ").append(kLevel[kind]);
}

void Frontend::pickPlayers(int n, bool placeHandAgain) {
  players = std::clamp(n, 1, 4);
  if (placeHandAgain) placeHand = true;
  walking = false;
  screenPlayers();
}

void Frontend::pickSeat(int seat) {
  if (seat < 1 || seat > 3) return;
  // A seat switches between Human and the CPU level it had last.
  seatKind[seat] = seatKind[seat] > 0 ? 0 : seatLevel[seat];
  walking = false;
  screenPlayers();
}

void Frontend::pickStart() {
  walking = false;
  int seats[4] = {0, seatKind[1], seatKind[2], seatKind[3]};
  if (players <= 1) seats[1] = 0;
  if (setSeats) setSeats(players, seats);
  if (const auto start = playersYes) start();
}

void Frontend::screenPlayers() {
  if (style == 1) {
    remakePlayers();
    return;
  }
  pageId = kPlayers;
  freeTree();
  recorded.clear();
  root = widgetNew();
  setImage(root, 209, -1, 0x20000A);

  const auto text = [this](int x, int y, int w, int h, const std::string& shown,
                           std::uint32_t style) {
    Widget* widget = widgetNew();
    addChild(root, widget);
    setRect(widget, x, y, w, h);
    setText(widget, shown, style);
    recorded.push_back(shown);
    return widget;
  };

  text(0, 64, 0, 32, playersTitle, kTitleFont | CentreX);
  text(112, 144, 112, 32, "Players", kTitleFont | AlignRight);
  for (int j = 1; j <= 4; ++j) {
    Widget* count = text(256 + 48 * (j - 1), 144, 48, 32, std::to_string(j), kTitleFont | CentreX);
    if (j == players) count->tint = kCurrentCount;
    if (j == 1)
      count->help = "1 player";
    else if (j == 2)
      count->help = "2 players (player 2: a person or the computer)";
    else
      count->help = std::to_string(j) + " players: the 4 players mode (Experimental)";
    setAction(
        count, [this, j] { pickPlayers(j, false); }, &Frontend::hitRect);
  }
  if (players > 2) text(0, 196, 0, 10, "Experimental: the 4 players mode", kSmallFont | CentreX);

  int y = 220;
  for (int seat = 1; seat < players; ++seat, y += 28) {
    Widget* row = text(0, y, 0, 24, pickSeatText(seat), kMenuFont | CentreX);
    row->help = std::string("Player ")
                    .append(std::to_string(seat + 1))
                    .append(": you or the computer (click to switch; CPU level: Options > Co-op)");
    setAction(row, [this, seat] { pickSeat(seat); });
  }

  Widget* start = text(0, y + 16, 0, 24, "Start", kMenuFont | CentreX);
  start->kind = 2;
  start->help =
      std::string("Start ").append(playersTitle).append(" with ").append(std::to_string(players));
  start->help.append(players == 1 ? " player" : " players");
  setAction(start, [this] { pickStart(); });

  Widget* back = text(0, y + 48, 0, 24, "Back", kMenuFont | CentreX);
  back->kind = 1;
  back->help = "Back (Escape)";
  setAction(back, [this] {
    if (const auto no = playersNo)
      no();
    else
      screenMainMenu();
  });

  if (placeHand) {
    placeHand = false;
    pointerX = logicalWidth / 2;
    pointerY = y + 28;
  }
}

}  // namespace vesk::game
