// A synthetic chapter stage for the game view's benchmarks: 500 models of
// 100 triangles each, every one placed once, in ten zones, and the source
// makers that hand it to GameView::prepare in place of the region files.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "game/view/game_view.h"
#include "tests/game/view/stage_builder.h"

namespace vesk::bench {

inline constexpr int kPieces = 500;

inline std::unique_ptr<StageData> stageOf500() {
  auto s = std::make_unique<StageData>();
  s->source = Source::Arcade;
  for (std::uint32_t id = 1; id <= kPieces; ++id) {
    std::vector<test::Tri> tris;
    for (int t = 0; t < 100; ++t) {
      const float x = static_cast<float>(t);
      tris.push_back({{{x, 0, 0}, {x + 1, 0, 0}, {x, 1, static_cast<float>(id)}}});
    }
    s->models[id] = test::modelOf(id, tris);
    Placement p = test::placementOf(id, static_cast<int>(id - 1), 10.0f * static_cast<float>(id));
    p.pos[2] = 300;
    s->placements.push_back(p);
  }
  s->zoneRows.resize(10);
  for (int i = 0; i < kPieces; ++i) s->zoneRows[static_cast<std::size_t>(i / 50)].push_back(i);
  return s;
}

struct StageSource : ArcadeSource {
  explicit StageSource(const ArcadeConfig& c) : ArcadeSource(c) { ready = true; }
  std::unique_ptr<StageData> loadStage(std::int32_t, std::string&) override { return stageOf500(); }
};

inline const game::GameView::SourceMakers kMakers{
    [](const ArcadeConfig& c) { return std::make_unique<StageSource>(c); },
    [](const PcConfig&) { return std::unique_ptr<AssetSource>(); }};

// The preparation of the next chapter's prefetch over the stage.
inline std::unique_ptr<game::GameView::Prepared> prepareStage(const std::string& regions, const std::string& texsets,
                                                              const std::string& dumps, int chapter,
                                                              const std::string& pcDir, int blood, game::ModelMix mix,
                                                              bool rainbow) {
  return game::GameView::prepare(regions, texsets, dumps, chapter, pcDir, blood, false, mix, rainbow, kMakers);
}

}  // namespace vesk::bench
