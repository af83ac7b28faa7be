#include "src/menus/live_backdrop.h"

#include "game/frontend/frontend.h"

namespace vesk {

void liveBackdropInputs(const BackgroundRecord& record, game::Frontend& front) {
  front.liveTexture = record.texture;
  front.liveW = record.width;
  front.liveH = record.height;
  front.liveFromTexture = record.previous;
  front.liveFromW = record.previousWidth;
  front.liveFromH = record.previousHeight;
  front.liveFade = record.blend;
  front.liveWaiting = record.hold;
}

}  // namespace vesk
