// The ink of one pixel of a blood splatter: what the generator's planes
// (coverage, depth, tone, gloss and the depth's slope) make of it.
#pragma once

namespace vesk::game {

struct SplatInk {
  unsigned colour = 0;  // 0xRRGGBB
  float alpha = 0;      // 0 to 0.97
};

// Thin blood is a translucent bright red that darkens as it thickens, thick
// blood the dark of its tone; a wet highlight where the depth slopes toward
// the light (gx, gy: the depth's slope per canvas pixel at `scale`); the red
// moved to the hue of `colour` (0xA00C08 keeps it). Coverage of 0.004 or
// less is no ink (alpha 0).
SplatInk splatInk(float coverage, float depth, float tone, float gloss, float gx, float gy, float scale,
                  unsigned colour);

}  // namespace vesk::game
