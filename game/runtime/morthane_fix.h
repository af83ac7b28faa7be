// The parts of a body dressed as Dr. Morthane that need a fix of their own:
// his head, a quarter turn about x, and his cane hand, two turns as one
// rotation (12 floats, the layout of PartXform).
#pragma once

#include "game/runtime/actor_xform.h"

namespace vesk::game {

inline constexpr PartXform kMorthaneHead{1, 0, 0, 0, -4.37113883e-08f, -1, 0, 1, -4.37113883e-08f, 0, 0, 0};
inline constexpr PartXform kMorthaneHand{0.772960603f,  0.190350175f, 0.605226159f, 0.117090113f, 0.894747555f,
                                         -0.430948675f, -0.623555779f, 0.403972298f, 0.669316471f, 0, 0, 0};

}  // namespace vesk::game
