// The audio object as the game runtime sees it: where sound commands go.
#pragma once

#include <cstdint>

namespace vesk::game {

class Audio {
 public:
  virtual ~Audio() = default;
  // Plays one 24-bit sound command: on the emulated sound board when it runs,
  // else through the PC edition's cue table.
  virtual void cue(std::uint32_t code) = 0;
  // True while the emulated sound board runs; the runtime then feeds it
  // through the arcade program's command ring, one command a frame.
  bool board = false;
};

}  // namespace vesk::game
