#include "src/menus/live_backdrop.h"

#include "game/frontend/frontend.h"

namespace vesk {

void liveBackdropInputs(const BackgroundRecord& record, game::Frontend& front) {
  front.liveTexture = record.texture;
  front.liveW = record.width;
  front.liveH = record.height;
  // Another picture in memory is drawn anew even where it lies at the
  // address of the one before.
  if (front.livePixels != record.pixels) front.backdropKey = ~std::uint64_t{0};
  front.livePixels = record.pixels;
  front.liveFromTexture = record.previous;
  front.liveFromW = record.previousWidth;
  front.liveFromH = record.previousHeight;
  front.liveFade = record.blend;
  front.liveWaiting = record.hold;
}

}  // namespace vesk
