/*
 * Bundles one frame's state for the VR eye pass: view members go in as pointers and follow later
 * changes, while runtime values are copied and need a fresh call each frame.
 */
#include "game/view/vr_eye_game.h"

#include "port/layout.h"

namespace vesk::game {

vr::EyeGame vrEyeGame(GameView& view, const Runtime& runtime) {
  vr::EyeGame out;
  out.renderer = &view.renderer;
  out.options = &view.options;
  out.camera = &view.camera;
  out.cameraOverride = view.cameraOverride;
  out.pieces = &view.worldPieces;
  // Captures the view by reference, so the callback must not outlive it.
  out.placedItem = [&view](int slot, std::uint32_t model, const float* rotation, const float* position,
                           DrawItem& item) { return view.placedItem(slot, model, rotation, position, item); };
  out.frameNumber = runtime.frameNumber;
  out.mode = runtime.mem.u16(port::A::kMode);
  out.subMode = runtime.mem.u32(port::A::kSubMode);
  out.seatAim[0] = runtime.gunInput[0].x;
  out.seatAim[1] = runtime.gunInput[0].y;
  return out;
}

}  // namespace vesk::game
