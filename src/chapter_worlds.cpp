/*
 * Gathers the running game's settings and gets a chapter's view with them, finishing the
 * prefetched one if there is one and loading it in full otherwise.
 */
#include "src/chapter_worlds.h"

#include "assets/texture_packs.h"
#include "game/session/session_helpers.h"
#include "game/session/view_prefetch.h"
#include "game/view/game_view.h"
#include "src/main_loop.h"

namespace vesk {

std::unique_ptr<game::GameView> chapterView(MainLoop& l, int chapter, bool& prepared, std::string& error) {
  Startup& s = l.s;
  const game::LaunchConfig& c = s.settings;
  const std::string pcDir = game::viewPcDirOf(c, s.boot.pcUsable, s.questSim);
  const int blood = game::bloodColour(c, texturePacks());
  const game::ModelMix mix = game::modelMixOf(c, s.questSim);
  auto view = std::make_unique<game::GameView>();
  // The prefetch is asked with the same chapter, folder, blood and mix that init would load with.
  std::unique_ptr<game::GameView::Prepared> ahead = game::viewPrefetch().take(chapter, pcDir, blood, mix);
  prepared = ahead != nullptr;
  const bool ok = prepared ? view->finish(std::move(ahead), error)
                           : view->init(s.run.regions, s.run.texsets, s.run.dumps, chapter, error, pcDir, blood, mix);
  // The view is dropped here, and error holds what finish or init put there.
  if (!ok) return nullptr;
  return view;
}

}  // namespace vesk
