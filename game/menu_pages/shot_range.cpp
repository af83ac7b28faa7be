// The screenshot harness's shots on the Firing Range page: three players aim
// at the first two targets, two of them fire, and the menu pointer clicks
// beside the second target; the counts of hits and shots are printed.
#include <cstdio>

#include "game/menu_pages/frontend_shot.h"

namespace vesk::game {

void shotRangeShots(Frontend& f, unsigned ms) {
  float x0 = 0, y0 = 0, x1 = 0, y1 = 0;
  f.rangeTargetAt(0, x0, y0);
  f.rangeTargetAt(1, x1, y1);
  f.rangeIn[0] = {true, x0, y0, false};
  f.rangeIn[1] = {true, x1 + 9, y1 + 4, true};
  f.rangeIn[2] = {true, (x0 + x1) / 2, y0 + 30, true};
  f.rangeIn[3] = {};
  FrontendInput in;
  in.pointerMoved = true;
  in.pointerX = static_cast<int>(x1) - 40;
  in.pointerY = static_cast<int>(y1) + 20;
  in.click = in.select = true;
  f.update(in, ms + 1000);
  for (Frontend::RangePointer& p : f.rangeIn) p.fire = false;
  FrontendInput released;
  released.pointerMoved = true;
  released.pointerX = in.pointerX;
  released.pointerY = in.pointerY;
  f.update(released, ms + 1060);
  std::printf("range: hits %d %d %d %d, shots %d %d %d %d\n", f.rangeHits[0], f.rangeHits[1],
              f.rangeHits[2], f.rangeHits[3], f.rangeShots[0], f.rangeShots[1], f.rangeShots[2],
              f.rangeShots[3]);
}

}  // namespace vesk::game
