// One frame of the game turned into the view's items, stage by stage: the
// camera, the worlds likely shown next loaded ahead, the chapter's world,
// another chapter's world and the texture areas, the developer traces, the
// models the game drew, its skins, and the render call.
#include "game/view/game_view.h"

#include "port/layout.h"

namespace vesk::game {

void GameView::draw(const Runtime& runtime, int width, int height, const FrameSnapshot* snapshot, float fraction) {
  drawCamera(runtime, width, height, snapshot, fraction);
  prefetchLikelyWorlds(runtime);
  drawWorld(runtime, width, height);
  drawExtraWorld(runtime);
  traceFrame(runtime);
  drawModels(runtime, snapshot);
  drawSkins(runtime, snapshot);
  renderFrame(runtime, width, height);
}

void GameView::overlayWeapons(const Runtime& runtime) {
  overlayModels.clear();
  if (!runtime.trailerMode) runtime.weapons.overlay(runtime, overlayModels);
}

std::array<float, 3> GameView::clearColourFor(const Runtime& runtime) {
  constexpr std::uint16_t kGameOverMode = 5;
  if (runtime.mem.u16(port::A::kMode) == kGameOverMode) return {0.0f, 0.0f, 0.0f};
  return {0.02f, 0.02f, 0.04f};
}

}  // namespace vesk::game
