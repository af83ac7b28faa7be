// The pictures of the offscreen run's photo test (--photo-test F:N): a
// photo-mode camera of its own flown through the N frozen frames, four of
// them written as pictures with the camera they show, and the camera and
// field of view put back at the end.
#pragma once

#include "game/sceneview/photo_mode.h"

namespace vesk {
namespace game {
class Runtime;
}
struct RenderRun;

class PhotoTestFrames {
 public:
  // Frozen frame k (from 0) of n, drawn into the run's framebuffer with the
  // photo camera: entered at the view's camera on frame 0, then moving,
  // turning and (at n / 2) zooming; the HUD hidden from n / 4 on. Frames 0,
  // n / 4, n / 2 and n - 1 are written to the run's shot folder as
  // "photo_f<game frame>_<k>.png"; after the last the camera is reset and
  // photo mode left. Nothing without a view.
  void operator()(RenderRun& rr, game::Runtime& rt, int k, int n);

 private:
  game::PhotoMode photo_;
};

}  // namespace vesk
