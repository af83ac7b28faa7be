// The tables of the arcade stage's placements by ID and by zone that the
// frame drawing reads.
#include "game/view/game_view.h"

namespace vesk::game {

void GameView::buildPlacementTables() {
  if (!arcadeStage) return;
  for (const Placement& p : arcadeStage->placements) {
    placedIds.insert(p.id);
    firstIndex.emplace(p.id, p.row);
    allIndices.emplace(p.id, p.row);
    firstPlacement.emplace(p.id, &p);
  }
  for (const std::vector<std::int32_t>& rows : arcadeStage->zoneRows) {
    const std::set<int> indices(rows.begin(), rows.end());
    std::set<std::uint32_t> ids;
    for (const Placement& p : arcadeStage->placements)
      if (indices.count(p.row) != 0) ids.insert(p.id);
    zoneIndices.push_back(indices);
    zoneIds.push_back(std::move(ids));
  }
}

}  // namespace vesk::game
