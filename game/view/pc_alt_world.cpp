// The PC edition's alternative world: while the chapter byte is 4 to 6 the
// PC files keep the world in WORLD5.RBH (bytes 4 and 5) and WORLD6.RBH.
#include <SDL3/SDL.h>

#include <cstdlib>

#include "game/view/game_view.h"
#include "game/view/view_clock.h"
#include "port/layout.h"

namespace vesk::game {

const StageData* GameView::pcAltFor(const Runtime& runtime) {
  if (!worldPc || !pcSource || std::getenv("VESK_PC_NO_ALT_WORLD")) return nullptr;
  const int b = runtime.mem.u8(port::A::kChapter);
  if (b < 4 || b > 6) return nullptr;
  if (pcAlt && (b == pcAltByte || (b <= 5 && pcAltByte <= 5))) return pcAlt.get();
  // Bytes 4 and 5 share one world, so a try of either counts for both.
  if (!pcAltTried.insert(b == 5 ? 4 : b).second) return nullptr;
  const auto start = ViewClock::now();
  std::string error;
  std::unique_ptr<StageData> loaded = pcSource->loadStage(b, error);
  if (!loaded) {
    SDL_Log("view: chapter byte %d's PC world: %s (the chapter's PC world is drawn)", b, error.c_str());
    return nullptr;
  }
  if (pcAlt) renderer.release(*pcAlt);
  pcAlt = std::move(loaded);
  pcAltByte = b;
  renderer.upload(*pcAlt);
  if (!std::getenv("VESK_LIST_DRAWN_AT")) {
    for (auto& [id, model] : pcAlt->models)
      for (Mesh& mesh : model.meshes) {
        mesh.keptVertexCount = mesh.vertices.size();
        mesh.vertices = {};
        mesh.sortKeys = {};
      }
    for (TextureSet& set : pcAlt->textureSets) {
      set.pages = {};
      set.altPages = {};
    }
  }
  SourceSelection all;
  all.setAll(Source::Pc);
  const StageData* stages[2] = {pcAlt.get(), nullptr};
  pcAltItems = resolveScene(stages, all);
  if (pcWorldIds.empty() && pcStage)
    for (const Placement& p : pcStage->placements) pcWorldIds.insert(p.id);
  SDL_Log("view: chapter byte %d draws the PC's WORLD%d.RBH (%zu objects) in %llu ms", b, b < 6 ? 5 : 6,
          pcAltItems.size(), static_cast<unsigned long long>(msSince(start)));
  return pcAlt.get();
}

}  // namespace vesk::game
