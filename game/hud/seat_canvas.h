// The canvas of a seat's HUD picture in either look, and the shift that
// moves the seats' pictures to the frame's edges while the side panels are
// on.
#pragma once

#include "game/hud/hud.h"

namespace vesk::game {

// The PC picture in 10-pixel cells, the arcade's in 8.
struct SeatCanvas {
  bool pc;
  int w, h, cell;
};
inline SeatCanvas seatCanvas(bool pc) {
  return pc ? SeatCanvas{true, 640, 480, 10} : SeatCanvas{false, 496, 384, 8};
}

// The canvas's shift to the edges of the frame (the window capped by the
// aspect setting); 0 without the side panels.
inline float seatSideShift(const Hud& hud, const SeatCanvas& c, int winW, int winH) {
  if (!hud.wideSides) return 0;
  return panelShift(frameWidths(winW, winH, hud.frameAspect).fw, winH, c.w, c.h);
}

}  // namespace vesk::game
