#pragma once

#include <cstdint>

#include "port/game.h"

namespace vesk::test {

// The number the game's next rand() gives, without drawing it.
inline std::uint32_t peekRand(port::Game<port::A>& game) {
  const std::uint32_t state = game.mem.u32(port::A::kRandState);
  const std::uint32_t r = game.rand();
  game.mem.set32(port::A::kRandState, state);
  return r;
}

}  // namespace vesk::test
