#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "game/runtime/runtime.h"
#include "port/gxu.h"
#include "port/mem.h"

namespace vesk::game {

// One loaded arcade game: its emulated memory, the coprocessor data and
// model, and the runtime. The fields are destroyed in reverse order, so the
// runtime goes first and nothing outlives what it refers to.
struct Host {
  std::unique_ptr<port::Mem> mem;
  std::vector<std::uint32_t> coproWords;
  std::unique_ptr<port::Gxu> gxu;
  std::unique_ptr<Runtime> runtime;

  // Fills an empty host from a folder of region files, booting a fresh game
  // or starting from a work-memory image (`snapshot`), and names the routines
  // from a routine list (empty: the built-in names). False with a sentence in
  // `error`, and the host left as it was, when the files are not usable.
  bool load(const std::string& dir, const std::string& snapshot, const std::string& routineList,
            std::string& error);
};

}  // namespace vesk::game
