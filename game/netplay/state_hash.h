#pragma once

#include <cstddef>
#include <cstdint>

#include "port/mem.h"

namespace vesk::game {
class Runtime;
}

// Checksums of the game state that two computers playing one game compare
// every frame: a difference means their games have drifted apart. They are a
// desync check only; nothing secret depends on them.
namespace vesk::net {

// Four independent 64-bit lanes over 32-byte blocks, so the multiplications
// of one block run side by side.
class Hasher {
 public:
  // Whole 32-byte blocks in order, then the rest zero-padded to one block.
  void bytes(const void* p, size_t n);
  // One block holding v and three zero words.
  void add(uint64_t v) { bytes(&v, sizeof v); }
  uint64_t fold() const;

 private:
  void block(const uint8_t* b32);
  uint64_t lane[4] = {0x9e3779b97f4a7c15ull, 0xc2b2ae3d27d4eb4full, 0x165667b19e3779f9ull,
                      0x27d4eb2f165667c5ull};
};

// The mapped pages of the 1 MB of work memory in address order, with the
// sound-command queue read as zeros: the runtime fills it only while a board
// audio output is attached, never when a frame is run again.
void hashRam(const port::Mem& mem, Hasher& hasher);
// The fold of a fresh Hasher after hashRam.
uint64_t stateHash(const port::Mem& mem);
// The hash compared after every frame: the work memory, and in 4-seat
// co-op, PC Mode, Boss Mode and Survival the state of those modes that lives
// outside it.
uint64_t gameHash(game::Runtime& runtime);
// The hash of a freshly started game that two computers compare before they
// play (never 0): the work memory, the other memory regions, the boot-time
// switches and the mode states.
uint64_t bootHash(game::Runtime& runtime);

}  // namespace vesk::net
