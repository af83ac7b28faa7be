// Worlds for the menus' background work: the synthetic region files a worker
// boots the arcade program from, a chapter stage of two small models, and
// source makers whose arcade source throws while a world is prepared (what
// a background task meets when memory or a file gives out on its thread).
#pragma once

#include <functional>
#include <memory>
#include <new>
#include <stdexcept>
#include <string>
#include <vector>

#include "game/view/game_view.h"
#include "tests/game/view/stage_builder.h"
#include "tests/support/arcade_regions.h"
#include "tests/support/temp_dir.h"

namespace vesk::test {

// Writes the region files into dir; returns its path. With an attract, the
// attract's order of modes goes 0, 9, 3, 6, 8 and back to 9, so that it
// reaches the modes that are drawn.
inline std::string bootableRegions(const TempDir& dir, bool attract = false) {
  ArcadeRegions regions;
  if (attract) regions.attractOrder({{0, 9}, {9, 3}, {3, 6}, {6, 8}, {8, 9}});
  regions.write(dir.path().string());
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

// Makers whose arcade source serves every chapter as a stage of two boxes.
inline game::GameView::SourceMakers twoBoxArcade() {
  struct Source final : ArcadeSource {
    explicit Source(const ArcadeConfig& c) : ArcadeSource(c) { ready = true; }
    std::unique_ptr<StageData> loadStage(std::int32_t, std::string&) override { return arcadePairStage(1, {}); }
  };
  game::GameView::SourceMakers makers = game::GameView::realSources();
  makers.arcade = [](const ArcadeConfig& c) -> std::unique_ptr<ArcadeSource> { return std::make_unique<Source>(c); };
  makers.pc = [](const PcConfig&) { return std::unique_ptr<AssetSource>(); };
  return makers;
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
