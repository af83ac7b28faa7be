// The texture packs the player switched on, as the renderer sees them while
// it uploads a stage: whether any pack is active, and the stage's
// replacements built from the active packs. Until the mod loader puts its
// packs in place, no pack is active.
#pragma once

#include <memory>

#include "assets/scene.h"
#include "assets/stage_replacements.h"

namespace vesk {

class TexturePacks {
 public:
  virtual ~TexturePacks() = default;
  // Whether the list of active packs is empty.
  virtual bool empty() const { return true; }
  // The stage's pictures, per-set entries, colour keys, replacement models
  // and key modes from the active packs; on the GL thread.
  virtual StageReplacements build(const StageData& stage) const;
  // The blood colour (0xRRGGBB) of the first active pack that sets one, or
  // -1 when none does.
  virtual int bloodRgb() const { return -1; }
};

// The process-wide packs, made on first use.
TexturePacks& texturePacks();
// Puts packs in place of the process-wide ones; null puts back the set
// without packs. Main thread only, never while a stage uploads.
void setTexturePacks(std::unique_ptr<TexturePacks> packs);

}  // namespace vesk
