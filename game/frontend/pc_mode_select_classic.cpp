// The PC Mode character select in the classic look: the 1998 page with its
// two arched panels, the sprite font and the arrows, or four framed seats
// with half-size portraits; and the Character Select drawn on the same
// page. The seats' rules are the look-independent part of the page
// (game/frontend_remake/pc_mode_select.cpp).
#include <algorithm>
#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "game/frontend/frontend.h"
#include "game/frontend_remake/pc_characters.h"
#include "game/frontend_remake/pc_mode_select.h"

namespace vesk::game {

namespace {

// The lowest row the two draw methods below may reach; each also stops earlier when the canvas
// holds fewer rows.
constexpr int kHeight = 480;

constexpr std::uint32_t kTitle = 0x10020, kItem = 0x20020, kGreyItem = 0xA0020, kStatLabel = 0x20002,
                        kStatValue = 0x20004, kPageImage = 0x20000A, kPortraitImage = 0x100020,
                        kLeftArrowImage = 0x100002, kRightArrowImage = 0x100004;

// PC labels and sprites.
constexpr int kLabelPcMode = 2, kLabelExit = 36, kLabelStart = 79, kLabelNoPlayer = 80;
constexpr int kPagePicture = 164, kArrowLeft = 216, kArrowRight = 217, kArrowLeftLit = 218, kArrowRightLit = 219;

constexpr int kExitGap = 32, kEntryHeight = 24;
// Top left corners of the four 288 x 176 panels, in seat order. The lower pair ends at 230 + 176 =
// 406, just above the text lines that start at 408 or 416.
constexpr int kPanel4[4][2] = {{16, 48}, {336, 48}, {16, 230}, {336, 230}};
constexpr int kPanel2[2][2] = {{32, 64}, {360, 64}};

constexpr const char* kBackHelp = "Back to the main menu (Escape)";

Widget* child(Frontend& f, Widget* parent, int x, int y, int w, int h) {
  Widget* c = f.widgetNew();
  f.setRect(c, x, y, w, h);
  f.addChild(parent, c);
  return c;
}

// The statistics rows of a panel: a label at the left and its value at
// the right of a `width`-wide line at each of the five heights.
void statRows(Frontend& f, Widget* panel, int ch, int x, int width, const int (&ys)[5]) {
  // `ys` refers to an array of exactly five: a braced list with more heights does not compile, and
  // a shorter one would put the remaining rows at height 0.
  const std::array<PcStatRow, 5> stats = pcStatRows(ch);
  for (int r = 0; r < 5; ++r) {
    f.setLabel(child(f, panel, x, ys[r], width, 0), stats[r].label, kStatLabel);
    f.setText(child(f, panel, x, ys[r], width, 0), stats[r].value, kStatValue);
  }
}

// The two arrows over the rectangle: the left one steps to the character
// before, the right one to the next; `lit` gives them their lit sprites.
void arrows(Frontend& f, Widget* panel, int x, int y, int w, bool lit, const std::function<void(int)>& step) {
  const struct {
    int sprite, litSprite;
    std::uint32_t style;
    int direction;
    const char* help;
  } sides[2] = {{kArrowLeft, kArrowLeftLit, kLeftArrowImage, -1, "The character before"},
                {kArrowRight, kArrowRightLit, kRightArrowImage, 1, "The next character"}};
  for (const auto& side : sides) {
    // Both arrows get the same rectangle, so the rectangle alone cannot tell which one was meant;
    // the action below is therefore set with hitImage.
    Widget* arrow = child(f, panel, x, y, w, 0);
    f.setImage(arrow, side.sprite, lit ? side.litSprite : -1, side.style);
    arrow->help = side.help;
    // The action outlives this call, so it holds its own copies of `step` and the direction, not
    // references to the argument and the local table.
    f.setAction(
        arrow, [step, d = side.direction] { step(d); }, &Frontend::hitImage);
  }
}

}  // namespace

// Builds the whole page anew from the seat state (pcPick, pcCpu, pcReady). In Character Select
// mode the same panels appear without statistics or ready controls, and other entries stand below
// them.
void Frontend::screenPcMode() {
  walking = false;
  if (style == 1) {
    remakePcMode();
    return;
  }
  pageId = kPcMode;
  freeTree();
  recorded.clear();
  root = widgetNew();
  setRect(root, 0, 0, 0, 0);
  setImage(root, kPagePicture, -1, kPageImage);

  // Character Select may fill fewer seats than the layout has: one player on the two-panel page
  // gets the left panel only. The smaller count also keeps the seat inside the corner tables,
  // which hold four seats for pcPanels 4 and two otherwise.
  const int panels = charSelectMode ? charSelectPlayers : pcPanels;
  for (int seat = 0; seat < std::min(panels, pcPanels); ++seat) {
    if (pcPanels == 4)
      pcModePanel4(child(*this, root, kPanel4[seat][0], kPanel4[seat][1], 288, 176), seat);
    else
      pcModePanel(child(*this, root, kPanel2[seat][0], kPanel2[seat][1], 248, 330), seat);
  }

  Widget* title = child(*this, root, 0, 16, 0, 0);
  if (charSelectMode) {
    setText(title, "Character Select", kTitle);
    title->maxTextWidth = 600;
  } else {
    setLabel(title, kLabelPcMode, kTitle);
  }

  // Adds a clickable line and returns it, so that the caller can give it a label or a text. On
  // this page kind 2 marks the start entry, 1 the way back and 0 the other one.
  const auto entry = [this](int y, int kind, const char* help, std::function<void()> action) {
    Widget* w = child(*this, root, 0, y, 0, kEntryHeight);
    w->kind = kind;
    w->help = help;
    setAction(w, std::move(action));
    return w;
  };
  const auto mainMenu = [this] { screenMainMenu(); };
  if (charSelectMode) {
    const auto end = [this](bool defaults) {
      return [this, defaults] {
        // The callback is read at the click, and an empty one makes the click do nothing. It runs
        // from a local copy, which stays valid even if the call replaces the member or this page.
        if (const std::function<void(bool)> done = onCharSelectStart) done(defaults);
      };
    };
    // The three entries stand at 408, 432 and 456, exactly kEntryHeight apart, so their rows touch
    // without overlapping.
    setLabel(entry(408, 2, "Start the game with these characters", end(false)), kLabelStart, kItem);
    setText(entry(432, 0, "Start with the arcade's characters (Vardell / G)", end(true)), "Default Characters",
            kItem);
    setLabel(entry(456, 1, kBackHelp, mainMenu), kLabelExit, kItem);
    return;
  }
  // With four seats there is no start entry: each person has a Ready control in the panel, and
  // this line only shows the waiting text.
  if (pcPanels == 4) {
    setText(child(*this, root, 0, 416, 0, 0), pcModeWaiting(*this), kItem);
  } else {
    setLabel(entry(416, 2, "Start the game with these characters",
                   [this] {
                     if (const std::function<void()> go = onPcModeStart) go();
                   }),
             kLabelStart, kItem);
  }
  setLabel(entry(416 + kExitGap, 1, kBackHelp, mainMenu), kLabelExit, kItem);
}

// Fills one of the two large panels. A seat with pick 0 gets no portrait, notes or statistics, but
// keeps the name line and the arrows, so a character can still be chosen for it.
void Frontend::pcModePanel(Widget* panel, int seat) {
  const int ch = pcPick[seat];
  if (ch != 0) {
    if (const int portrait = pcPortraitId(ch, false); portrait > 0)
      setImage(child(*this, panel, 0, charSelectMode ? 60 : 0, 0, 100), portrait, -1, kPortraitImage);
    const std::vector<std::string> notes = pcExtraNotes(ch);
    // The first note is shown in both modes, the later ones only outside Character Select. They
    // start at 330, the panel's height, and so stand below it.
    for (std::size_t j = 0; j < notes.size() && (j == 0 || !charSelectMode); ++j) {
      Widget* note = child(*this, panel, 0, 330 + 24 * static_cast<int>(j), 0, 0);
      setText(note, notes[j], j == 0 ? kItem : kGreyItem);
      if (j == 0) note->draw = &Frontend::drawTextLit;
      note->maxTextWidth = 208;
    }
    if (!charSelectMode) statRows(*this, panel, ch, 0, 0, {184, 208, 232, 256, 280});
  }
  Widget* name = child(*this, panel, 0, 304, 0, 0);
  if (ch != 0)
    pcNameText(name, ch, 192);
  else
    setLabel(name, kLabelNoPlayer, kItem);
  arrows(*this, panel, 0, 304, 0, true, [this, seat](int d) { pcModeStep(seat, d); });
}

void Frontend::pcModePanel4(Widget* panel, int seat) {
  const int ch = pcPick[seat];
  // Without the statistics the heading, portrait and name move down: the 80-high portrait then
  // spans 50 to 130 of the panel's 176, about the middle.
  const int d = charSelectMode ? 46 : 0;
  const bool extra = ch >= kFirstExtraCharacter && ch <= kLastCharacter;
  const bool person = !pcCpu[seat], ready = pcReady[seat] != 0;

  Widget* frame = child(*this, panel, 0, 0, 0, 0);
  frame->draw = &Frontend::drawFrame;
  // drawFrame reads the border colour from `row`, so this widget's `row` is not a row number.
  frame->row = static_cast<int>(kColour[seat]);

  std::string head = "Player ";
  head.append(std::to_string(seat + 1));
  if (extra) head.append(" - Extra");
  Widget* heading = child(*this, panel, 88, d + 4, 196, 0);
  setText(heading, head, kItem);
  if (extra) heading->draw = &Frontend::drawTextLit;

  if (ch != 0) {
    if (const int portrait = pcPortraitId(ch, false); portrait > 0) {
      Widget* picture = child(*this, panel, 4, d + 4, 82, 80);
      setImage(picture, portrait, -1, kPortraitImage);
      picture->draw = &Frontend::drawHalfImage;
    }
    if (!charSelectMode) {
      statRows(*this, panel, ch, 10, 268, {78, 96, 114, 132, 150});
      // Seat 0 has no CPU toggle and its state takes the full 196. For the other seats the state
      // covers 88 to 186 and the toggle 186 to 284, side by side.
      Widget* state = child(*this, panel, 88, 52, seat == 0 ? 196 : 98, kEntryHeight);
      if (!person) {
        setText(state, "CPU", kGreyItem);
      } else {
        setText(state, ready ? "Ready!" : "Ready", kItem);
        if (ready) state->draw = &Frontend::drawTextLit;
        state->help = ready ? "Ready: wait for the others (click: not ready)" : "Ready to start";
        // The second argument of pcModeSeat is the command: 0 and 1 step the character back and
        // on, 2 is the Ready control, 4 switches between person and CPU.
        setAction(state, [this, seat] { pcModeSeat(seat, 2); });
      }
      if (seat > 0) {
        Widget* toggle = child(*this, panel, 186, 52, 98, kEntryHeight);
        setText(toggle, person ? "CPU" : "Player", kItem);
        toggle->help = person ? "A computer teammate plays this seat" : "A person plays this seat";
        setAction(toggle, [this, seat] { pcModeSeat(seat, 4); });
      }
    }
  }

  Widget* name = child(*this, panel, 88, d + 28, 196, 0);
  if (ch != 0)
    pcNameText(name, ch, 144);
  else
    setLabel(name, kLabelNoPlayer, kItem);
  // A ready person's character is fixed: its arrows do not light.
  arrows(*this, panel, 88, d + 28, 196, !(ready && person),
         [this, seat](int step) { pcModeSeat(seat, step < 0 ? 0 : 1); });
}

void Frontend::drawFrame(Widget& w) {
  // The width is a divisor below, so zero must leave here.
  if (!canvas || logicalWidth <= 0) return;
  int x, y, bw, bh;
  absRect(&w, x, y, bw, bh);
  const int rows = std::min(kHeight, static_cast<int>(canvas->size() / (static_cast<std::size_t>(logicalWidth) * 4)));
  const unsigned colour = static_cast<unsigned>(w.row);
  for (int j = std::max(y, 0); j < std::min(y + bh, rows); ++j)
    for (int i = std::max(x, 0); i < std::min(x + bw, logicalWidth); ++i) {
      // Skips the inside, leaving a border two pixels thick: a frame 176 high at y 48 has full
      // rows at 48, 49, 222 and 223, and only its side columns between them.
      if (j >= y + 2 && j < y + bh - 2 && i >= x + 2 && i < x + bw - 2) continue;
      std::uint8_t* p = canvas->data() + (static_cast<std::size_t>(j) * logicalWidth + i) * 4;
      // The colour is 0xRRGGBB and the canvas stores R, G, B, A: 0xFF8000 becomes 255, 128, 0.
      p[0] = static_cast<std::uint8_t>(colour >> 16);
      p[1] = static_cast<std::uint8_t>(colour >> 8);
      p[2] = static_cast<std::uint8_t>(colour);
      p[3] = 255;
    }
}

// Draws the sprite at half size straight into the canvas, each target pixel made from a 2 x 2 box
// of source pixels.
void Frontend::drawHalfImage(Widget& w) {
  if (!canvas || logicalWidth <= 0) return;
  const int sw = menuSprites.width(w.id), sh = menuSprites.height(w.id);
  if (sw < 2 || sh < 2) return;
  const std::vector<std::uint8_t> image = menuSprites.image(w.id);
  if (image.size() < static_cast<std::size_t>(sw) * sh * 4) return;
  int x, y, bw, bh;
  absRect(&w, x, y, bw, bh);
  // An odd last column or row is dropped, so the box never reads past the sprite: a width of 81
  // gives 40 pixels from columns 0 to 79.
  const int hw = sw / 2, hh = sh / 2;
  // The offset is negative when the half picture is larger than its rectangle; it then overhangs
  // both sides, and the canvas tests in the loops cut what falls outside.
  if (w.flags & CentreX) x += (bw - hw) / 2;
  if (w.flags & CentreY) y += (bh - hh) / 2;
  const int rows = std::min(kHeight, static_cast<int>(canvas->size() / (static_cast<std::size_t>(logicalWidth) * 4)));
  for (int oy = 0; oy < hh; ++oy) {
    const int cy = y + oy;
    if (cy < 0 || cy >= rows) continue;
    for (int ox = 0; ox < hw; ++ox) {
      const int cx = x + ox;
      if (cx < 0 || cx >= logicalWidth) continue;
      // The 2 x 2 box's alpha-weighted colour, blended by its mean alpha.
      const std::uint8_t* q[4];
      // Bit 1 of k picks the row and bit 0 the column: for ox 3, oy 5 the box is columns 6 and 7
      // of rows 10 and 11.
      for (int k = 0; k < 4; ++k)
        q[k] = &image[(static_cast<std::size_t>(2 * oy + k / 2) * sw + 2 * ox + k % 2) * 4];
      const int m = q[0][3] + q[1][3] + q[2][3] + q[3][3];
      // A fully transparent box leaves the canvas as it is, and the division by m below needs m
      // above zero.
      if (m == 0) continue;
      const int weight = m / 4;
      std::uint8_t* p = canvas->data() + (static_cast<std::size_t>(cy) * logicalWidth + cx) * 4;
      for (int c = 0; c < 3; ++c) {
        // Weighting by alpha keeps clear pixels from darkening edges: two opaque pixels of 200
        // beside two clear ones give m 510, mean 200 and weight 127, so a canvas value of 100
        // becomes 149.
        const int mean = (q[0][c] * q[0][3] + q[1][c] * q[1][3] + q[2][c] * q[2][3] + q[3][c] * q[3][3]) / m;
        p[c] = static_cast<std::uint8_t>((p[c] * (255 - weight) + weight * mean) / 255);
      }
      p[3] = 255;
    }
  }
}

}  // namespace vesk::game
