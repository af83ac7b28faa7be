// A rigid placement (a rotation, row by row with the local axes as columns,
// then a position) and the local placements of the game's gun and empty hand
// models in a controller's hand, in seat space (+z ahead).
#pragma once

#include "vr/vr_settings.h"

namespace vesk::vr {

struct Rigid {
  float rotation[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
  float position[3] = {0, 0, 0};
};

// The player's tuning: angles in degrees about x, y and z, the offset in
// metres scaled to game units (z reversed into seat space).
Rigid tuneOf(const float* offset, const float* angles, float scale);
// The gun model in the gun hand, and the empty hand model; mirrored in x for
// the left hand.
Rigid gunLocal(const Settings& settings, float scale, bool mirrored);
Rigid emptyLocal(const Settings& settings, float scale, bool mirrored);

}  // namespace vesk::vr
