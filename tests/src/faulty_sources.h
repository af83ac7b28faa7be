// The synthetic region files a worker can boot the arcade program from, and
// source makers whose arcade source throws while a world is prepared: what a
// background task meets when memory or a file gives out on its thread.
#pragma once

#include <functional>
#include <memory>
#include <new>
#include <stdexcept>
#include <string>
#include <vector>

#include "game/view/game_view.h"
#include "tests/support/arcade_regions.h"
#include "tests/support/temp_dir.h"

namespace vesk::test {

// Writes the region files into dir; returns its path.
inline std::string bootableRegions(const TempDir& dir) {
  ArcadeRegions().write(dir.path().string());
  dir.write("copro_data.bin", std::string(0x400, '\0'));
  return dir.path().string();
}

// A fault on the worker and the error text the task hands back for it.
struct SourceFault {
  std::function<void()> raise;
  const char* error;
};
inline const std::vector<SourceFault>& sourceFaults() {
  static const std::vector<SourceFault> faults{
      {[] { throw std::runtime_error("the stage file went away"); }, "the stage file went away"},
      {[] { throw std::bad_alloc(); }, "out of memory while preparing the view"},
  };
  return faults;
}

inline game::GameView::SourceMakers faultyArcade(std::function<void()> raise) {
  game::GameView::SourceMakers makers = game::GameView::realSources();
  makers.arcade = [raise = std::move(raise)](const ArcadeConfig&) -> std::unique_ptr<ArcadeSource> {
    raise();
    return nullptr;
  };
  return makers;
}

}  // namespace vesk::test
