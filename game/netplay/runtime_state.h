// A complete value copy of the game state one frame reads or writes, kept
// before a frame that runs on a guess of another computer's input and put
// back when the guess was wrong; and the self-test that proves a restore
// gives the same frames again.
#pragma once

#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

namespace vesk::game {
class Runtime;
}

namespace vesk::net {

class RuntimeState {
 public:
  RuntimeState();
  RuntimeState(RuntimeState&& other) noexcept;
  RuntimeState& operator=(RuntimeState&& other) noexcept;
  RuntimeState(const RuntimeState&) = delete;
  RuntimeState& operator=(const RuntimeState&) = delete;
  ~RuntimeState();

  // Copies the runtime's state into this record, reusing its buffers. A
  // record last saved from the same memory, of the same regions, takes only
  // the pages written since.
  void save(game::Runtime& runtime);
  // Puts a saved state back; nothing unless saved. A memory region whose
  // size changed since the save is left as it is. Into the memory it was
  // saved from, of the same regions, only the pages written since the save
  // are copied back.
  void restore(game::Runtime& runtime) const;

  bool valid = false;
  // The memory regions based in 0x500000-0x1FFFFFF, in the memory's order.
  std::vector<std::pair<std::uint32_t, std::vector<std::uint8_t>>> regions;

 private:
  struct Values;
  std::unique_ptr<Values> values;
  // The memory the regions were copied from and its stamp at the copy.
  std::uint64_t memory = 0;
  std::uint64_t stamp = 0;
};

// Runs frames twice from one saved state, once with the log as it is and
// once silenced, and compares the work memory after each frame; prints the
// verdict and returns true when the runs differ.
bool rollbackProbe(game::Runtime& runtime, int frames);

}  // namespace vesk::net
