// The session's notices over the game picture, drawn once a game frame
// after the HUD: the trailer-mode tag, the cut-scene viewer's key hints,
// the gamepad notices or a calibration's instructions with its target, the
// hold-to-skip ring and the online notes (who may skip, the online game's
// message, the link statistics or the round trip).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "render/overlay.h"
#include "src/game_screen/overlay_texts.h"

namespace vesk {
namespace game {
class Runtime;
}  // namespace game
struct MainLoop;

// What one frame's notices show, gathered from the loop.
struct NoticeFrame {
  int pw = 0, ph = 0;  // the drawable's pixels
  int ww = 0, wh = 0;  // the window's units
  game::Runtime* runtime = nullptr;
  bool view = false;  // a game view exists
  bool paused = false;
  std::uint64_t now = 0;  // ms

  // The trailer mode and when F7 last switched it (ms; 0 none).
  bool trailer = false, trailerHides = false;
  std::uint64_t trailerSwitchedAt = 0;

  // The cut-scene viewer's hints: shown at all, the panel, its state, the
  // last hint time (ms; 0 none) and the lines.
  bool hints = false, panelOpen = false;
  int viewerState = 0;
  std::uint64_t hintTime = 0;
  std::vector<std::string> hintLines;

  // The pads' notice lines, and a calibration's target (fractions of the
  // picture) with its instructions.
  std::vector<std::string> padNotice;
  bool calibrating = false;
  float targetX = 0, targetY = 0;
  std::vector<std::string> calibrationLines;

  // The hold-to-skip.
  double heldSeconds = 0;
  bool skipping = false;

  // An online game: the skip note's deadline (ms), the game's message and
  // whether it ended, the information level (1 round trip, 2 statistics)
  // and what they show.
  bool online = false;
  std::uint64_t skipNoteUntil = 0;
  std::string message;
  bool onlineEnded = false;
  int netInfo = 0;
  std::string stats;
  int roundTripMs = 0, linkLevel = 0;
  bool lagging = false, measured = false;
};

class OverlayNotices {
 public:
  // Draws the frame's notices into the current framebuffer.
  void draw(const NoticeFrame& f);
  void shutdown();

  // An overlay made on first use; one whose init failed is never drawn.
  struct Layer {
    Overlay overlay;
    int state = 0;  // 0 not tried, 1 ready, -1 failed
  };
  Layer trailerTag, hintTag, target, notice, message, skipNote, stats, roundTrip;
  // The calibration target's and the notice box's colours, taken when they
  // are made.
  OverlayColours targetColours{170, {235, 235, 220}}, noticeColours{170, {235, 235, 220}};
  SkipRing ring;
  int ringState = 0;
  int hintLevel = -1, linkLevel = -1;  // the colours last given

 private:
  void online(const NoticeFrame& f);
};

// The frame of the game pass, gathered from the loop (a trailer note past
// its second is cleared there).
NoticeFrame noticeFrame(MainLoop& l, int pw, int ph);
// The game pass's notices, drawn by the run's one set of overlays.
void drawOverlayNotices(MainLoop& l, int pw, int ph);
// Over the menus: a calibration's target and instructions alone, placed as
// the game pass places them, in the colours of the menus' own two overlays.
void drawCalibrationNotice(MainLoop& l, int pw, int ph);

}  // namespace vesk
