// Other chapters' worlds for the attract: loaded on demand on the GL thread,
// or ahead of time by one worker per view that works on copies and its own
// sources and hands the stages back through a future.
#include <SDL3/SDL.h>

#include <cstdlib>
#include <new>
#include <string>
#include <system_error>

#include "game/view/game_view.h"
#include "game/view/view_clock.h"
#include "port/layout.h"
#include "render/coplanar_layers.h"

namespace vesk::game {
namespace {

// Everything a worker needs to load a chapter's world, copied from the view.
struct AheadJob {
  // With both flags set a mixed scene is loaded; useArcade false still loads the arcade stage, but
  // without model or skin requests.
  int chapter = 0;
  bool wantPc = false;
  bool useArcade = true;
  std::vector<std::uint32_t> ids;
  std::vector<ArcadeSource::SkinRequest> skins;
  ArcadeConfig arcadeConfig;
  PcConfig pcConfig;
  GameView::SourceMakers makers;
};

// Runs on the worker and touches only the job and the sources it makes itself. A failed arcade
// load comes back with arcade null, a failed PC load with arcade set and pc null; ensureExtra
// tells the two apart that way.
GameView::ExtraLoad loadAhead(const AheadJob& job) {
  GameView::ExtraLoad out;
  try {
    const auto start = ViewClock::now();
    std::unique_ptr<ArcadeSource> arcade = job.makers.arcade(job.arcadeConfig);
    if (job.useArcade) {
      arcade->requestModels(job.chapter, job.ids);
      arcade->skinRequests[job.chapter] = job.skins;
    }
    out.arcade = arcade->loadStage(job.chapter, out.error);
    if (!out.arcade) return out;
    // Taken out before the temporary source dies with this function; ensureExtra moves them into
    // the view's own source.
    out.colourWords = std::move(arcade->colorWords[static_cast<std::size_t>(job.chapter)]);
    if (job.wantPc) out.pc = job.makers.pc(job.pcConfig)->loadStage(job.chapter, out.error);
    if (job.useArcade) markCoplanarLayersAll(out.arcade->models, true);
    SDL_Log("view: chapter %d's world loaded ahead on a worker in %llu ms", job.chapter + 1,
            static_cast<unsigned long long>(msSince(start)));
  } catch (const std::bad_alloc&) {
    // Drops a half-loaded result, so that ensureExtra sees a null arcade stage and records the
    // chapter as failed.
    out = {};
    out.error = "out of memory while loading the world";
  }
  return out;
}

}  // namespace

// The models drawn this frame come first, then the full request list. Duplicates stay in: a drawn
// model 1632 is listed again by modelRequests.
std::vector<std::uint32_t> GameView::extraIds(const Runtime& runtime) const {
  std::vector<std::uint32_t> ids;
  for (const DrawModel& model : runtime.drawModels) ids.push_back(model.model);
  const std::vector<std::uint32_t> rest = modelRequests(animations);
  ids.insert(ids.end(), rest.begin(), rest.end());
  return ids;
}

// Rebuilds the requests collectSkins made, from the stored skins. The key kVariantSkinKey is no
// skin number, so it is turned back into kVariantSkin with variant 1, while the model ids still
// follow the key.
std::vector<ArcadeSource::SkinRequest> GameView::extraSkins() const {
  std::vector<ArcadeSource::SkinRequest> requests;
  for (const auto& [key, skin] : skins) {
    const bool second = key == kVariantSkinKey;
    for (int j = 0; j < kSkinModelsEach; ++j)
      requests.push_back({kSkinModels + 16 * static_cast<std::uint32_t>(key) + static_cast<std::uint32_t>(j),
                          second ? kVariantSkin : key, second ? 1 : 0});
  }
  return requests;
}

std::unique_ptr<StageData> GameView::loadExtraArcade(int chapter, const Runtime& runtime, std::string& error) {
  if (arcadeModels) {
    arcadeSource->requestModels(chapter, extraIds(runtime));
    arcadeSource->skinRequests[chapter] = extraSkins();
  }
  return arcadeSource->loadStage(chapter, error);
}

// Needs a non-null arcade stage, since the layers are marked through it. A failed PC load only
// leaves pc null and its error set.
GameView::ExtraLoad GameView::extraWork(int chapter, std::unique_ptr<StageData> arcade) {
  ExtraLoad load;
  load.arcade = std::move(arcade);
  if (worldPc && pcSource) load.pc = pcSource->loadStage(chapter, load.error);
  // A PC world drawn alone never shows the arcade stage's layers.
  if (!(worldPc && pcSource && !mixed)) markCoplanarLayersAll(load.arcade->models, false);
  return load;
}

// Makes the chapter the current extra world and returns whether it is. A matching load ahead is
// waited for if it still runs; otherwise the chapter is read here, on the calling thread.
bool GameView::ensureExtra(int chapter, const Runtime& runtime) {
  if (chapter == extraChapter) return true;
  // Reset even when the load then fails and the former world stays: with -1, drawGameModel no
  // longer swaps arcade models for that world's.
  extraVariant = -1;
  // A chapter that failed once is not tried again.
  if (extraFailed.count(chapter) != 0 || !arcadeSource) return false;
  const auto start = ViewClock::now();
  ExtraLoad load;
  if (chapter == prefetchChapter && prefetch.valid()) {
    prefetchChapter = -1;
    load = prefetch.get();
    // The view's source rebuilds the skins of every world it draws, as if
    // it had read this one itself.
    if (load.arcade) arcadeSource->colorWords[static_cast<std::size_t>(chapter)] = std::move(load.colourWords);
  } else {
    load.arcade = loadExtraArcade(chapter, runtime, load.error);
    if (load.arcade) load = extraWork(chapter, std::move(load.arcade));
  }
  // A wanted PC world that did not load fails the whole chapter, even with its arcade stage in
  // hand.
  const bool pcMissing = worldPc && !load.pc && pcSource;
  if (load.arcade && !pcMissing)
    return finishExtra(chapter, std::move(load.arcade), std::move(load.pc), runtime, start);
  extraFailed.insert(chapter);
  SDL_Log("view: chapter %d's %sworld for the attract: %s (drawn without it)", chapter + 1, load.arcade ? "PC " : "",
          load.error.c_str());
  return false;
}

bool GameView::finishExtra(int chapter, std::unique_ptr<StageData> arcade, std::unique_ptr<StageData> pc,
                           const Runtime& runtime, ViewClock::time_point start) {
  // The old stages are released from the renderer while they still exist; the assignments below
  // destroy them. The items go too, as they point into those stages.
  if (extraArcade) renderer.release(*extraArcade);
  if (extraPc) renderer.release(*extraPc);
  extraItems.clear();
  extraArcade = std::move(arcade);
  extraPc = std::move(pc);
  extraChapter = chapter;
  renderer.upload(extraPc ? *extraPc : *extraArcade);
  if (extraPc && mixed) renderer.upload(*extraArcade);

  SourceSelection selection;
  selection.setAll(extraPc ? Source::Pc : Source::Arcade);
  const StageData* stages[2] = {extraPc.get(), extraArcade.get()};
  std::set<std::uint32_t> dropped;
  for (const DrawItem& item : resolveScene(stages, selection)) {
    // With the PC world drawn alone the arcade stage is not uploaded, so pieces resolved from it
    // are left out. The set logs an id placed several times just once.
    if (extraPc && !mixed && item.stage != extraPc.get())
      dropped.insert(item.placement->id);
    else
      extraItems.push_back(item);
  }
  for (std::uint32_t id : dropped) logPcGap(id, "attract world placement");

  extraFirstIndex.clear();
  // emplace keeps the first row when an id is placed more than once.
  for (const Placement& p : extraArcade->placements) extraFirstIndex.emplace(p.id, p.row);

  std::string areas;
  for (const TextureSet& set : extraArcade->textureSets) {
    areas += ' ';
    areas += std::to_string(set.tag);
  }
  SDL_Log("view: chapter %d's world for the attract loaded (%zu items, texture areas%s; now %d) in %llu ms",
          chapter + 1, extraItems.size(), areas.c_str(), runtime.area, static_cast<unsigned long long>(msSince(start)));
  // Must follow the uploads and resolveScene. The items stay valid, because only vertices and
  // pictures are freed, not models or placements.
  if (!std::getenv("VESK_LIST_DRAWN_AT")) {
    releaseStageCpu(*extraArcade, kEveryModel);
    if (extraPc) releaseStageCpu(*extraPc, kEveryModel);
  }
  // The attract shows the chapters before the last one in turn.
  if (chapter > 0 && runtime.mem.u8(port::A::kChapter) == 6) prefetchExtra(chapter - 1, runtime);
  return true;
}

void GameView::prefetchExtra(int chapter, const Runtime& runtime) {
  if (chapter == extraChapter || chapter == prefetchChapter || extraFailed.count(chapter) != 0 || !arcadeSource ||
      std::getenv("VESK_NO_EXTRA_STAGE"))
    return;
  // Waits for an earlier worker and discards its result, so two never run at once. prefetchChapter
  // is cleared with it, or ensureExtra could match a chapter whose result is gone.
  if (prefetch.valid()) prefetch.get();
  prefetchChapter = -1;
  AheadJob job;
  job.chapter = chapter;
  job.wantPc = worldPc && pcSource && pcConfig;
  // Arcade models are needed in a mixed scene or when no PC world is loaded; a PC world alone does
  // without them.
  job.useArcade = job.wantPc ? mixed : true;
  job.ids = extraIds(runtime);
  job.skins = extraSkins();
  job.arcadeConfig = arcadeConfig;
  if (job.wantPc) job.pcConfig = *pcConfig;
  job.makers = makers;
  try {
    // The job moves into the lambda, so the worker holds no reference to the view or the runtime,
    // which change while it runs.
    prefetch = std::async(std::launch::async, [job = std::move(job)] { return loadAhead(job); });
  } catch (const std::system_error&) {
    return;  // no worker: ensureExtra loads the chapter on this thread
  }
  // Set only once the worker has started; after a failed start it stays -1.
  prefetchChapter = chapter;
  SDL_Log("view: chapter %d's world: loading ahead", chapter + 1);
}

}  // namespace vesk::game
