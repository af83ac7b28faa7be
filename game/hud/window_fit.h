// A picture fitted whole into a window: the one rule by which the menus'
// pages, the CPU canvas and the remake look's layers alike, are placed.
#pragma once

namespace vesk::game {

// A picture w x h units large fitted whole into a winW x winH window (the
// smaller of the two ratios) and centred: window pixels a unit and the
// window pixel of the picture's top-left corner.
struct WindowFit {
  float scale = 1, left = 0, top = 0;
};
WindowFit fitInWindow(float w, float h, int winW, int winH);

}  // namespace vesk::game
