// Reports of the PC edition's models: gaps where the PC files lack a model,
// a comparison of the bounds of the IDs both stages hold, and a dump of the
// arcade models' names.
#include <SDL3/SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>

#include "game/view/game_view.h"

namespace vesk::game {
namespace {

// Skin models and above are left out of the arcade-only count.
constexpr std::uint32_t kLastSharedId = 0xEFFFFFFFu;

}  // namespace

void GameView::logPcGap(std::uint32_t id, const char* what) {
  // One message per ID, whatever the reason given later in what.
  if (!pcGapsLogged.insert(id).second) return;
  // The dash stays when there is no arcade stage, no such model in it, or a model without a name.
  const char* name = "-";
  if (arcadeStage) {
    const auto found = arcadeStage->models.find(id);
    if (found != arcadeStage->models.end() && !found->second.name.empty()) name = found->second.name.c_str();
  }
  SDL_Log("PC model gap: %#x (%s, arcade name %s) has no polygons in the PC files: not drawn", id, what, name);
}

// Walks the PC models against their arcade twins, then the arcade models for those the PC stage
// lacks. It only counts and logs, and needs both stages loaded.
void GameView::checkPcIds() const {
  if (!pcStage || !arcadeStage) return;
  int same = 0, differ = 0, pcOnly = 0, arcadeOnly = 0;
  for (const auto& [id, pc] : pcStage->models) {
    const auto twin = arcadeStage->models.find(id);
    // An arcade model without triangles has no bounds worth comparing, so its ID counts as PC
    // only.
    if (twin != arcadeStage->models.end() && twin->second.triangleCount() > 0) {
      const Model& a = twin->second;
      float extent = 1;
      for (int k = 0; k < 3; ++k) extent = std::max(extent, a.boundsMax[k] - a.boundsMin[k]);
      // The tolerance is 5 percent of the arcade model's longest side, but at least 1 unit: a side
      // of 200 allows 10, a side of 8 would allow 0.4 and gets 1.
      const float tolerance = std::max(0.05f * extent, 1.0f);
      float d = 0;
      // The largest shift of any of the six box faces decides, so two boxes of equal size at
      // different places still differ.
      for (int k = 0; k < 3; ++k)
        d = std::max({d, std::fabs(pc.boundsMin[k] - a.boundsMin[k]), std::fabs(pc.boundsMax[k] - a.boundsMax[k])});
      if (d <= tolerance) {
        ++same;
        continue;
      }
      ++differ;
      SDL_Log("PC ID check: %#x (%s) differs by %.1f (extent %.1f): PC %.0f..%.0f %.0f..%.0f %.0f..%.0f "
              "arcade %.0f..%.0f %.0f..%.0f %.0f..%.0f",
              id, a.name.c_str(), d, extent, pc.boundsMin[0], pc.boundsMax[0], pc.boundsMin[1], pc.boundsMax[1],
              pc.boundsMin[2], pc.boundsMax[2], a.boundsMin[0], a.boundsMax[0], a.boundsMin[1], a.boundsMax[1],
              a.boundsMin[2], a.boundsMax[2]);
    } else {
      ++pcOnly;
      SDL_Log("PC ID check: %#x only in the PC files (%zu triangles, %.0f..%.0f %.0f..%.0f %.0f..%.0f)", id,
              pc.triangleCount(), pc.boundsMin[0], pc.boundsMax[0], pc.boundsMin[1], pc.boundsMax[1],
              pc.boundsMin[2], pc.boundsMax[2]);
    }
  }
  // Here the ID alone is looked up: a PC model with no triangles still keeps its arcade twin out
  // of this count.
  for (const auto& [id, a] : arcadeStage->models)
    if (id <= kLastSharedId && a.triangleCount() > 0 && pcStage->models.count(id) == 0) ++arcadeOnly;
  SDL_Log("PC ID check: %d IDs same bounds, %d differ, %d PC only, %d arcade only (loaded IDs)", same, differ, pcOnly,
          arcadeOnly);
}

void GameView::dumpModelNames(const std::string& path) const {
  // The pointer closes the file on every way out; its deleter is not called for a null file, so a
  // failed open simply returns.
  const std::unique_ptr<std::FILE, int (*)(std::FILE*)> file(std::fopen(path.c_str(), "w"), std::fclose);
  if (!file) return;
  if (arcadeStage)
    for (const auto& [id, m] : arcadeStage->models)
      std::fprintf(file.get(), "%#x %s tris %zu bounds %.2f..%.2f %.2f..%.2f %.2f..%.2f\n", id, m.name.c_str(),
                   m.triangleCount(), m.boundsMin[0], m.boundsMax[0], m.boundsMin[1], m.boundsMax[1], m.boundsMin[2],
                   m.boundsMax[2]);
  // The index of a skeleton is the type number that is written. This part is written without an
  // arcade stage too, and nodes with model 0 are skipped.
  for (std::size_t t = 0; t < animations.skeletons.size(); ++t)
    for (const SkeletonNode& node : animations.skeletons[t].nodes)
      if (node.model != 0) std::fprintf(file.get(), "type %d node model %#x\n", static_cast<int>(t), node.model);
}

}  // namespace vesk::game
