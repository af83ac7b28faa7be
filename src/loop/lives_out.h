// A test aid of --lives-out: at the listed game frames the seats in play
// lose their lives, once the arcade is in play, so that a test reaches a
// game over when it wants one.
#pragma once

#include <cstdint>
#include <vector>

#include "game/runtime/runtime.h"

namespace vesk {

class LivesOut {
 public:
  // seats: a mask of the seats to empty (VESK_LIVES_OUT_SEATS, read with
  // base 0; all four when unset).
  explicit LivesOut(unsigned seats = seatsFromEnvironment()) : seats_(seats) {}
  static unsigned seatsFromEnvironment();

  // Once a tick: a listed frame arms it (a frame counter that went back
  // disarms it); armed, with the arcade in play, the chosen seats that play
  // lose their lives.
  void tick(game::Runtime& rt, const std::vector<std::uint64_t>& frames) {
    if (pending_ || !frames.empty())
      armedTick(rt, frames);
    else
      last_ = rt.frameNumber;  // nothing listed, nothing armed: nothing to do
  }

 private:
  void armedTick(game::Runtime& rt, const std::vector<std::uint64_t>& frames);
  unsigned seats_;
  bool pending_ = false;
  std::uint64_t last_ = 0;
};

}  // namespace vesk
