// The PC Mode character select's seats and the page in the remake look.
// The seats' state lives in the front end and both looks build the page
// from it after every change, so they always show the same: a seat with no
// player (pick 0), a person not ready, a person ready (the character is
// fixed until the seat is made not ready) or a computer teammate (always
// ready, its character can still be stepped).
#include "game/frontend_remake/pc_mode_select.h"

#include <algorithm>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "game/frontend/frontend.h"
#include "game/frontend_remake/pc_characters.h"

namespace vesk::game {

namespace {

constexpr int kNoPlayer = 0, kFirstCharacter = 1, kBuiltInCharacters = 6;

// Seat actions.
enum SeatAction : int { kPrevious = 0, kNext = 1, kToggleReady = 2, kNotReady = 3, kToggleCpu = 4 };

// PC labels.
constexpr int kLabelPcMode = 2, kLabelExit = 36, kLabelStart = 79, kLabelNoPlayer = 80, kLabelHitPoints = 81,
              kLabelLow = 88, kLabelMedium = 89, kLabelHigh = 90;
constexpr int kPageArt = 164;

constexpr unsigned kTitleInk = 0xFFF2E6, kNoteInk = 0xE0C020, kMoreNoteInk = 0xB0A898, kCpuInk = 0x8A827A,
                   kExtraInk = 0xE0C020;
constexpr int kBackKind = 1, kConfirmKind = 2;

constexpr const char* kStartHelp = "Start the game with these characters";
constexpr const char* kBackHelp = "Back to the main menu (Escape)";

// The panels' top-left corners in a 640-unit page.
constexpr int kPanel4[4][2] = {{16, 48}, {336, 48}, {16, 230}, {336, 230}};
constexpr int kPanel2[2][2] = {{32, 64}, {360, 64}};

// Low, Medium or High for a value against two bounds.
int band(bool low, bool medium) { return low ? kLabelLow : medium ? kLabelMedium : kLabelHigh; }

std::string seatHelp(const char* what, int seat) {
  std::string help(what);
  help.append(" for player ").append(std::to_string(seat + 1));
  return help;
}

std::string heading(int seat, int ch) {
  std::string text = "Player ";
  text.append(std::to_string(seat + 1));
  if (ch >= kFirstExtraCharacter && ch <= kLastCharacter) text.append(" - Extra");
  return text;
}

// The character after one step, by the rule of both looks: seat 1 and the
// Character Select skip No Player and wrap from the last character to the
// first; the other PC Mode seats pass through No Player.
int steppedPick(int old, int direction, bool closed) {
  if (direction < 0) {
    const int next = old - 1;
    return old <= kNoPlayer || (next == kNoPlayer && closed) ? kLastCharacter : next;
  }
  if (old >= kLastCharacter) return closed ? kFirstCharacter : kNoPlayer;
  return old + 1;
}

// The name of a seat's character (No Player for none) as a label.
void nameLabel(Frontend& f, int ch, int x, int y, int w, int h, int seed, int maxWidth) {
  Widget* name = f.rWidget(x, y, w, h, &Frontend::drawRLabel,
                           ch != kNoPlayer ? pcCharacter(ch).name : Frontend::label(kLabelNoPlayer));
  name->row = static_cast<int>(kTitleInk);
  name->drawKey = seed;
  name->maxTextWidth = maxWidth;
}

// The two chevrons that step a seat's character, at leftX and rightX;
// `dim` draws them grey. `step` gets -1 or 1.
void sideArrows(Frontend& f, int seat, int leftX, int rightX, int y, int w, int h, int dim,
                const std::function<void(int)>& step) {
  for (int side = 0; side < 2; ++side) {
    Widget* arrow = f.rWidget(side ? rightX : leftX, y, w, h, &Frontend::drawRSide, "");
    arrow->row = side;
    arrow->drawKey = dim;
    arrow->help = seatHelp(side ? "The next character" : "The character before", seat);
    arrow->focusable = true;
    f.setHandlers(
        arrow, [step, side](Widget&) { step(side ? 1 : -1); }, &Frontend::hitRect);
  }
}

// The statistics rows of character `ch` at top + first, then `pitch`
// units apart, each seeded by its offset from `top` plus `seed`.
void statRows(Frontend& f, int ch, int x, int top, int first, int pitch, int w, int h, int textSize, int seed) {
  const std::array<PcStatRow, 5> stats = pcStatRows(ch);
  for (int r = 0; r < 5; ++r) {
    const int d = first + pitch * r;
    Widget* row = f.rWidget(x, top + d, w, h, &Frontend::drawRStat, Frontend::label(stats[r].label));
    row->value = stats[r].value;
    row->row = textSize;
    row->drawKey = d + seed;
  }
}

}  // namespace

std::array<PcStatRow, 5> pcStatRows(int ch) {
  PcCharacter c = pcCharacter(ch);
  if (c.base >= 0) c = pcCharacter(c.base);
  // The bounds are floats, as the table holds its values: 1.2 read as a
  // double would put a hit size of 1.2 in the High band.
  const auto fraction = [](float v) { return band(v <= 0.8f, v <= 1.2f); };
  return {{{kLabelHitPoints, std::to_string(c.hitPoints)},
           {kLabelHitPoints + 1, std::to_string(c.chamber)},
           {kLabelHitPoints + 2, Frontend::label(fraction(c.bulletDamage))},
           {kLabelHitPoints + 3, Frontend::label(band(c.reloadTime <= 200, c.reloadTime <= 300))},
           {kLabelHitPoints + 4, Frontend::label(fraction(c.hitSize))}}};
}

std::string pcModeWaiting(const Frontend& f) {
  std::string text;
  for (int seat = 0; seat < 4; ++seat) {
    if (f.pcPick[seat] == kNoPlayer || f.pcReady[seat]) continue;
    text.append(text.empty() ? "Waiting for P" : ", P").append(std::to_string(seat + 1));
  }
  return text.empty() ? "Starting" : text;
}

void Frontend::pcModeOpen(int players, const bool cpu[4], unsigned seed) {
  charSelectMode = 0;
  pcPanels = players >= 3 ? 4 : 2;
  if (players >= 3) {
    pcReady[0] = pcCpu[0] = 0;
    // A computer seat's character comes from the seed by the C library's
    // classic generator, so that a given seed always gives the same team.
    std::uint32_t x = seed | 1u;
    for (int i = 1; i < 4; ++i) {
      pcReady[i] = 0;
      pcCpu[i] = cpu && cpu[i] ? 1 : 0;
      if (pcCpu[i]) {
        x = x * 1103515245u + 12345u;
        pcPick[i] = static_cast<int>((x >> 16) % kBuiltInCharacters) + 1;
        pcReady[i] = 1;
      } else if (pcPick[i] == kNoPlayer && !(i == 3 && players == 3)) {
        // Seat 2 G, seat 3 Vardell 2, seat 4 G 2.
        pcPick[i] = i + 1;
      }
    }
  }
  if (pcPick[0] == kNoPlayer) pcPick[0] = kFirstCharacter;
  screenPcMode();
}

void Frontend::charSelectOpen(int players) {
  walking = false;
  charSelectMode = 1;
  charSelectPlayers = std::clamp(players, 1, 4);
  pcPanels = charSelectPlayers >= 3 ? 4 : 2;
  std::fill(std::begin(pcReady), std::end(pcReady), 0);
  std::fill(std::begin(pcCpu), std::end(pcCpu), 0);
  for (int i = 0; i < charSelectPlayers; ++i)
    if (pcPick[i] <= kNoPlayer) pcPick[i] = i + 1;
  screenPcMode();
}

void Frontend::pcModeStep(int seat, int direction) {
  if (seat < 0 || seat > 3) return;
  const int pick = steppedPick(pcPick[seat], direction, seat == 0 || charSelectMode != 0);
  pcPick[seat] = pick;
  if (pcPanels == 4) {
    if (pick == kNoPlayer)
      pcReady[seat] = 0;
    else if (pcCpu[seat])
      pcReady[seat] = 1;
  }
  walking = false;
  screenPcMode();
}

void Frontend::pcModeSeat(int seat, int action) {
  if (seat < 0 || seat > 3 || action < 0 || pcPanels != 4 || pageId != kPcMode) return;
  const bool step = action == kPrevious || action == kNext;
  if (charSelectMode) {
    if (!step || seat >= charSelectPlayers) return;
  } else if (action == kToggleCpu) {
    if (seat == 0 || pcPick[seat] == kNoPlayer) return;
    pcCpu[seat] = pcCpu[seat] ? 0 : 1;
    pcReady[seat] = pcCpu[seat];
  } else if (!step) {
    if (pcCpu[seat] || pcPick[seat] == kNoPlayer) return;
    pcReady[seat] = action == kToggleReady && !pcReady[seat] ? 1 : 0;
  } else if (pcReady[seat] && !pcCpu[seat]) {
    return;
  }
  if (step) {
    pcModeStep(seat, action == kPrevious ? -1 : 1);
  } else {
    walking = false;
    screenPcMode();
  }
  // The four-panel PC Mode page has no Start entry: the last seat to get
  // ready starts the game.
  if (pcModeAllReady() && onPcModeStart) {
    walking = false;
    const std::function<void()> start = onPcModeStart;
    start();
  }
}

bool Frontend::pcModeAllReady() const {
  if (pcPanels != 4 || charSelectMode || pcPick[0] == kNoPlayer || !pcReady[0]) return false;
  for (int seat = 1; seat < 4; ++seat)
    if (pcPick[seat] != kNoPlayer && !pcReady[seat]) return false;
  return true;
}

void Frontend::remakePcMode() {
  remakePage(kPcMode, "pcmode" + std::to_string(pcPanels), true);
  remakeRebuild = [this] { remakePcMode(); };
  gridNav = true;
  pageArt = kPageArt;
  const int W = logicalWidth;
  const int ox = (W - 640) / 2;

  const int panels = charSelectMode ? charSelectPlayers : pcPanels;
  for (int seat = 0; seat < std::min(panels, pcPanels); ++seat) {
    if (pcPanels == 4)
      remakePcPanel4(seat, ox + kPanel4[seat][0], kPanel4[seat][1]);
    else
      remakePcPanel(seat, ox + kPanel2[seat][0], kPanel2[seat][1]);
  }

  Widget* title = rWidget(0, 4, W, 44, &Frontend::drawRLabel, charSelectMode ? "Character Select" : label(kLabelPcMode));
  title->row = static_cast<int>(kTitleInk);
  title->drawKey = 37;

  const auto mainMenu = [this] { screenMainMenu(); };
  const auto charSelectEnd = [this](bool defaults) {
    return [this, defaults] {
      if (const std::function<void(bool)> end = onCharSelectStart) end(defaults);
    };
  };
  Widget* start = nullptr;
  Widget* back = nullptr;
  if (charSelectMode) {
    start = rStripButton(W / 2 - 60, 404, 120, 26, label(kLabelStart), kStartHelp, charSelectEnd(false), 310);
    rStripButton(W / 2 - 155, 436, 180, 26, "Default Characters", "Start with the arcade's characters (Vardell / G)",
                 charSelectEnd(true), 311);
    back = rStripButton(W / 2 + 35, 436, 120, 26, label(kLabelExit), kBackHelp, mainMenu, 300);
  } else {
    if (pcPanels == 4) {
      Widget* status = rWidget(0, 402, W, 30, &Frontend::drawRLabel, pcModeWaiting(*this));
      status->row = static_cast<int>(kTitleInk);
      status->drawKey = 41;
    } else {
      start = rStripButton(W / 2 - 60, 404, 120, 26, label(kLabelStart), kStartHelp,
                           [this] {
                             if (const std::function<void()> go = onPcModeStart) go();
                           },
                           310);
    }
    back = rStripButton(W / 2 - 60, 436, 120, 26, label(kLabelExit), kBackHelp, mainMenu, 300);
  }
  back->kind = kBackKind;
  if (start) {
    start->kind = kConfirmKind;
    defaultWidget = start;
  }

  hintY = 466;
  remakePrompts(root, false, mainMenu);

  if (pageChanged && !pointerMode) {
    if (start) {
      pointerX = start->x + start->w / 2;
      pointerY = start->y + start->h / 2;
    } else {
      remakeFocus(0);
    }
  }
}

void Frontend::remakePcPanel(int seat, int x, int y) {
  const int ch = pcPick[seat];
  if (ch != kNoPlayer) {
    Widget* portrait = rWidget(x, charSelectMode ? y + 60 : y, 248, 100, &Frontend::drawRSprite, "");
    portrait->id = static_cast<std::int16_t>(pcPortraitId(ch, false));
    const std::vector<std::string> notes = pcExtraNotes(ch);
    for (std::size_t j = 0; j < notes.size() && (j == 0 || !charSelectMode); ++j) {
      const int ny = j == 0 ? y + 102 : y + 126 + 24 * static_cast<int>(j - 1);
      Widget* note = rWidget(x + 4, ny, 240, 22, &Frontend::drawRLabel, notes[j]);
      note->row = static_cast<int>(j == 0 ? kNoteInk : kMoreNoteInk);
      note->drawKey = 70 + static_cast<int>(j);
    }
    if (!charSelectMode) statRows(*this, ch, x + 4, y, 184, 24, 240, 22, 16, 600);
  }
  nameLabel(*this, ch, x + 28, y + 302, 192, 30, seat + 43, 168);
  sideArrows(*this, seat, x, x + 218, y + 302, 30, 28, 0, [this, seat](int d) { pcModeStep(seat, d); });
}

void Frontend::remakePcPanel4(int seat, int x, int y) {
  const int ch = pcPick[seat];
  const int y0 = charSelectMode ? y + 46 : y;
  const bool person = !pcCpu[seat];
  const int dim = pcReady[seat] && person ? 1 : 0;
  const bool extra = ch >= kFirstExtraCharacter && ch <= kLastCharacter;

  Widget* head = rWidget(x + 88, y0 + 3, 196, 24, &Frontend::drawRLabel, heading(seat, ch));
  head->row = static_cast<int>(extra ? kExtraInk : kTitleInk);
  head->drawKey = seat + 51;
  nameLabel(*this, ch, x + 114, y0 + 28, 144, 24, seat + 55, 120);
  sideArrows(*this, seat, x + 88, x + 258, y0 + 28, 26, 24, dim,
             [this, seat](int d) { pcModeSeat(seat, d < 0 ? kPrevious : kNext); });

  if (ch != kNoPlayer) {
    if (!charSelectMode) {
      const int sx = seat == 0 ? x + 142 : x + 94;
      if (!person) {
        Widget* cpu = rWidget(sx, y + 54, 88, 22, &Frontend::drawRLabel, "CPU");
        cpu->row = static_cast<int>(kCpuInk);
        cpu->drawKey = 59;
      } else {
        const bool ready = pcReady[seat] != 0;
        rStripButton(sx, y + 54, 88, 20, ready ? "Ready!" : "Ready",
                     ready ? "Ready: wait for the others (click: not ready)" : "Ready to start",
                     [this, seat] { pcModeSeat(seat, kToggleReady); }, seat + 320);
      }
      if (seat > 0)
        rStripButton(x + 190, y + 54, 88, 20, person ? "CPU" : "Player",
                     person ? "A computer teammate plays this seat" : "A person plays this seat",
                     [this, seat] { pcModeSeat(seat, kToggleCpu); }, seat + 330);
      statRows(*this, ch, x + 10, y, 78, 18, 268, 18, 12, 640);
    }
    Widget* portrait = rWidget(x + 4, y0 + 4, 82, 80, &Frontend::drawRSprite, "");
    portrait->id = static_cast<std::int16_t>(pcPortraitId(ch, false));
    portrait->row = 1;
  }

  Widget* frame = rWidget(x, y, 288, 176, &Frontend::drawRFrame, "");
  frame->row = static_cast<int>(kColour[seat]);
}

}  // namespace vesk::game
