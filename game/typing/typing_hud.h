// The typing mode's words over the game: the word boxes on their targets,
// the grade popups of finished words, the status and live lines, the
// chapter results panel and the practice drill screen. Pictures are made on
// the CPU (RGBA, rows top first) with the arcade program's own 8 x 8 text
// glyphs, the layer's debug font standing in for characters the game font
// lacks, and shown through overlays; a picture is made again only when what
// it shows changes. Main thread only, GL context current for the overlays.
#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "game/typing/typing.h"
#include "render/overlay.h"

namespace vesk::game {

class Runtime;

// The game's text font, read once per process from the emulated memory.
struct TypingFont {
  bool loaded = false;
  std::uint8_t pixels[128][8][8] = {};  // colour index 0-15 by character, row, column; 0 empty
  std::uint8_t levels[16] = {};         // brightness 0-255 of each colour index
  bool has[128] = {};                   // the glyph has a pixel; never for the space
};
extern TypingFont gFont;

class TypingHud {
 public:
  // One overlay that shows the i-th thing a drawing pass shows.
  struct Slot {
    Overlay overlay;
    std::string key;  // what the picture in the overlay shows; empty at first
    bool ready = false;
    int w = 0, h = 0;
  };
  // A shown box in window pixels: its centre and its picture's size.
  struct Place {
    float x = 0, y = 0, w = 0, h = 0;
  };
  // An arcade-screen point (x right, y up, origin at the picture's centre,
  // 384 units high) to a window pixel (y down).
  using Projection = std::function<Typing::Point(float, float)>;

  TypingHud() = default;
  // Frees memory only: GL objects go with shutdown.
  ~TypingHud() = default;
  TypingHud(const TypingHud&) = delete;
  TypingHud& operator=(const TypingHud&) = delete;

  // The font: the game's glyphs and palette, read from the emulated memory
  // once per process (a later call with the pages unmapped tries again).
  static void loadFont(const Runtime& runtime);
  static bool hasGlyph(char c);
  // The picture of a word box (or, for kind 4, a grade box) at an integer
  // scale; 0 by 0 and empty when no surface could be made.
  static std::vector<std::uint8_t> labelImage(const Typing::Label& label, int scale, int& w, int& h);
  // One line of text in a colour with a dark outline: (8 x bytes + 2) by 10
  // pixels at scale 1.
  static std::vector<std::uint8_t> textImage(const std::string& text, const std::uint8_t (&rgb)[3], int scale, int& w,
                                             int& h);

  // The slot of that index, the queue grown up to it; null when its overlay
  // cannot be made (tried again on the next call).
  Slot* slot(std::size_t index);
  // Frees every overlay's GL objects and forgets every picture.
  void shutdown();

  // The word boxes, popups, status lines and results panel of one rendered
  // frame in a W x H window; frac is the interpolation between the last two
  // game frames (1 when the caller does not interpolate).
  void draw(Runtime& runtime, const Typing& typing, int W, int H, const Projection& project, float frac);
  // The practice drill's words and header in a W x H window.
  void drawDrill(const Typing& typing, int W, int H);

  // The integer pixel scale of every picture for a window H pixels high.
  static int scaleFor(int H);
  // The window columns that show the arcade picture: [L, R].
  static void gameArea(const Projection& project, int W, float& L, float& R);
  // Where a label's box of w x h pixels goes, kept in the window and the
  // game area and off the earlier boxes. `pastBefore` tells whether it
  // reached past the game area or the window before the final pull-in.
  static Place placeLabel(const Typing::Label& label, float w, float h, int W, int H, const Projection& project,
                          float frac, float L, float R, const std::vector<Place>& earlier, bool& pastBefore);
  // Where a grade popup's box goes: under its point (anchored) or rising
  // above it with its age in frames, moved to the nearest free spot.
  static Place placePopup(const Typing::Popup& popup, float w, float h, int W, int H, int scale, std::int64_t age,
                          const Projection& project, const std::vector<Place>& placed);
  // Words per minute and accuracy in percent of a game's statistics.
  static double wordsPerMinute(const TypingStats& stats);
  static double accuracyOf(const TypingStats& stats);
  // The chapter results panel's four lines of a chapter's tally, and the
  // largest scale at which they fit the top of a W x H window.
  static std::vector<std::string> resultsLines(const Typing& typing, const TypingStats& tally);
  static int resultsScale(const std::vector<std::string>& lines, int W, int H);
  // The practice drill's header: progress, speed and accuracy.
  static std::string drillHeader(const Typing& typing);

  std::deque<Slot> slots;
  Overlay results, status, live, header;
  bool resultsReady = false, statusReady = false, liveReady = false, headerReady = false;
  std::string resultsKey, statusKey, liveKey, headerKey;

  // Shared by every instance.
  static bool shadow;    // word boxes get a drop shadow
  static bool liveLine;  // the live words-per-minute and accuracy line is shown
  // Boxes placed; boxes that reached past the game area or the window
  // before the final pull-in; boxes still past after it.
  static std::uint64_t boxStats[3];
  // By distance band (near, mid, far): boxes measured, sum of the body
  // fractions they hide, boxes with a head measured, sum of the head
  // fractions hidden, boxes that hid more than half the head.
  static double cover[3][5];

 private:
  // The status line, the live line and the chapter results panel: the last
  // steps of draw.
  void statusLines(Runtime& runtime, const Typing& typing, int W, int H, int scale);
};

}  // namespace vesk::game
