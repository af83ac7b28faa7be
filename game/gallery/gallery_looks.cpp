/*
 * Answers null for every look number, whatever the caller passes.
 */
#include "game/gallery/gallery_looks.h"

namespace vesk::game {

const GalleryLook* galleryLook(int) { return nullptr; }

}  // namespace vesk::game
