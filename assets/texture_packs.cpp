/*
 * Keeps one process-wide TexturePacks object in a function-local static that is never null;
 * setTexturePacks destroys the old object, so references from texturePacks() end there.
 */
#include "assets/texture_packs.h"

namespace vesk {
namespace {

std::unique_ptr<TexturePacks>& installed() {
  static std::unique_ptr<TexturePacks> packs = std::make_unique<TexturePacks>();
  return packs;
}

}  // namespace

StageReplacements TexturePacks::build(const StageData&) const { return {}; }

TexturePacks& texturePacks() { return *installed(); }

void setTexturePacks(std::unique_ptr<TexturePacks> packs) {
  installed() = packs ? std::move(packs) : std::make_unique<TexturePacks>();
}

}  // namespace vesk
