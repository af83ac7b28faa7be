#include "src/loop/chapter_worlds.h"

#include "game/runtime/runtime.h"
#include "game/session/view_prefetch.h"
#include "port/layout.h"
#include "src/loop/main_loop.h"

namespace vesk {

std::unique_ptr<game::GameView> chapterView(MainLoop& l, int chapter, bool& prepared,
                                            std::string& error) {
  Startup& s = l.s;
  const WorldChoices w = worldChoices(s);
  auto view = std::make_unique<game::GameView>();
  std::unique_ptr<game::GameView::Prepared> ahead =
      game::viewPrefetch().take(chapter, w.pcDir, w.blood, w.mix);
  prepared = ahead != nullptr;
  const bool ok = prepared ? view->finish(std::move(ahead), error)
                           : view->init(s.run.regions, s.run.texsets, s.run.dumps, chapter, error,
                                        w.pcDir, w.blood, w.mix);
  if (!ok) return nullptr;
  return view;
}

void prefetchNextChapter(MainLoop& l) {
  if (l.game.runtime) prefetchNextChapter(l.s, *l.game.runtime, l.game.view != nullptr);
}

void prefetchNextChapter(const Startup& s, const game::Runtime& rt, bool hasView) {
  if (!hasView || !rt.clearState.active) return;
  const int chapter = rt.mem.u8(port::A::kChapter);
  if (chapter > 2) return;
  const WorldChoices w = worldChoices(s);
  game::viewPrefetch().start(s.run.regions, s.run.texsets, s.run.dumps, chapter + 1, w.pcDir,
                             w.blood, w.mix);
}

}  // namespace vesk
