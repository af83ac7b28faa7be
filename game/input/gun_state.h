// One seat's gun as the input devices leave it for the game's tick: the
// pointer in window points and this pass's buttons.
#pragma once

#include <cstdint>

namespace vesk::game {

struct GunState {
  float x = 0, y = 0;
  std::uint8_t fire = 0;     // a shot this pass
  std::uint8_t reload = 0;   // an off-screen reload this pass
  std::uint8_t pointer = 0;  // the position comes from an absolute pointer
  std::uint8_t held = 0;     // the trigger is held down
};

}  // namespace vesk::game
