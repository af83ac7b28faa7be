/*
 * Copies a frame's number, camera, focal length and draw lists out of the runtime.
 */
#include "game/view/frame_snapshot.h"

namespace vesk::game {

void FrameSnapshot::take(const Runtime& runtime) {
  valid = true;
  frame = runtime.frameNumber;
  camera = runtime.camera;
  focal = runtime.focal;
  models = runtime.drawModels;
  skins = runtime.skinDraws;
}

}  // namespace vesk::game
