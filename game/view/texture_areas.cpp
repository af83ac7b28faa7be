// The frame's other chapter worlds and texture areas: the worlds the attract
// and survival will likely show, loaded ahead; another chapter's world drawn
// in place of the chapter's own when the game points its world table there;
// the texture sets that follow the game's texture area, with the game's
// colour rows sent to the renderer when they change; the frame's placement
// records; and single models placed for the VR scene.
#include <SDL3/SDL.h>

#include <algorithm>
#include <cstdlib>

#include "game/mods/builtin_mods.h"
#include "game/view/game_view.h"
#include "port/layout.h"

namespace vesk::game {
namespace {

using A = port::A;

constexpr int kChapters = 4;
constexpr int kLastChapter = 3;
constexpr std::uint16_t kAttractMode = 9;

}  // namespace

int lastSetOfArea(const StageData& stage, int area) {
  if (area < 1) return -1;
  int found = -1;
  for (std::size_t i = 0; i < stage.textureSets.size(); ++i)
    if (static_cast<int>(stage.textureSets[i].tag) == area) found = static_cast<int>(i);
  return found;
}

bool takesSet(const Model& model, int set) {
  return model.sets.empty() || std::find(model.sets.begin(), model.sets.end(), set) != model.sets.end();
}

void GameView::prefetchLikelyWorlds(const Runtime& runtime) {
  port::Mem& mem = runtime.mem;
  const int chapter = mem.u8(A::kChapter);
  const bool idle = extraChapter < 0 && prefetchChapter < 0;
  if (mem.u16(A::kMode) == kAttractMode && stage != kLastChapter && chapter == 5) prefetchExtra(kLastChapter, runtime);
  if (chapter == 6 && stage == kLastChapter && idle) prefetchExtra(kLastChapter - 1, runtime);
  if (!runtime.areaLooks.empty() && stage != kLastChapter && idle) prefetchExtra(kLastChapter, runtime);
}

void GameView::sendColourRows(const Runtime& runtime, const StageData& target, int set) {
  ArcadeSource::RowPairs rows(runtime.rowEntries.begin(), runtime.rowEntries.end());
  std::vector<std::uint8_t> table;
  arcadeSource->buildColorXlat(static_cast<std::int32_t>(target.textureSets[static_cast<std::size_t>(set)].tag), rows,
                               table);
  tintBloodRows(table, runtime.bloodRows, bloodKey);
  renderer.updateXlat(target, set, table);
}

void GameView::drawExtraWorld(const Runtime& runtime) {
  port::Mem& mem = runtime.mem;
  static const bool rowsOff = std::getenv("VESK_NO_COLOR_ROWS") != nullptr;
  const bool noColourRows = rowsOff || !arcadeSource;  // the arcade source builds the tables
  const int version = static_cast<int>(runtime.rowGeneration);

  // The blood colour the colour rows are tinted with.
  const int key = rainbowBloodSettings().enabled == 0 && arcadeModels ? customBlood : -1;
  if (key != bloodKey) {
    bloodKey = key;
    rowsVersion = version - 1;
    extraRowsVersion = -1;
  }
  extraVariant = -1;

  // Another chapter's world, when the game's world table is that chapter's.
  const std::uint32_t table = mem.u32(A::kWorldTable);
  auto chapterTable = [&](int c) { return mem.u32(A::kChapterWorldTables + 4 * static_cast<std::uint32_t>(c)); };
  if (table != 0 && table != chapterTable(stage)) {
    frameItems.clear();
    int chapter = -1;
    for (int c = kChapters - 1; c >= 0 && chapter < 0; --c)
      if (chapterTable(c) == table) chapter = c;
    if (chapter >= 0 && !std::getenv("VESK_NO_EXTRA_STAGE") && ensureExtra(chapter, runtime)) {
      extraVariant = extraArcade ? lastSetOfArea(*extraArcade, runtime.area) : -1;
      if (!extraPc && extraVariant >= 0 && (version != extraRowsVersion || extraVariant != extraRowsSet) &&
          !noColourRows) {
        extraRowsVersion = version;
        extraRowsSet = extraVariant;
        sendColourRows(runtime, *extraArcade, extraVariant);
      }
      if (!extraWithdrawn)
        for (const DrawItem& extra : extraItems) {
          const bool own = extra.stage == extraArcade.get();
          int index = own ? extra.placement->row : -1;
          if (!own)
            if (const auto found = extraFirstIndex.find(extra.placement->id); found != extraFirstIndex.end())
              index = found->second;
          if (areaListOn && !areaList.empty() && index >= 0 && areaList.count(index) == 0) continue;
          DrawItem item = extra;
          if (own && extraVariant >= 0 && takesSet(*extra.model, extraVariant)) item.variant = extraVariant;
          if (lightKnown) {
            item.ownLight = true;
            std::copy(lightDir, lightDir + 3, item.light);
          }
          frameItems.push_back(item);
        }
    }
  }

  // The chapter's own texture set for the area, its colour rows, and the
  // frame's items drawn with it.
  currentVariant = -1;
  if (arcadeStage && !arcadeStage->textureSets.empty())
    currentVariant = std::max(lastSetOfArea(*arcadeStage, runtime.area), 0);
  if (version != rowsVersion && !noColourRows && currentVariant >= 0 &&
      arcadeStage->textureSets[static_cast<std::size_t>(currentVariant)].tag >= 1) {
    rowsVersion = version;
    sendColourRows(runtime, *arcadeStage, currentVariant);
  }
  if (currentVariant >= 0)
    for (DrawItem& item : frameItems)
      if (item.stage == arcadeStage.get() && takesSet(*item.model, currentVariant)) item.variant = currentVariant;

  // Room for the placement records of the model stages, which must not
  // reallocate while items point into them.
  std::size_t records = 0;
  if (arcadeSource)
    records = arcadeSource->modelTexSet[static_cast<std::size_t>(stage) % ArcadeSource::kStages].size();
  const std::size_t wanted =
      2 * (runtime.drawModels.size() + overlayModels.size()) + records + runtime.skinDraws.size() + 16;
  framePlacements.clear();
  if (framePlacements.capacity() < wanted) {
    framePlacements = {};
    framePlacements.reserve(wanted);
  }
}

bool GameView::placedItem(int slot, std::uint32_t id, const float* rotation, const float* position, DrawItem& item) {
  if (slot < 0 || slot >= static_cast<int>(placedSlots.size())) return false;
  const bool humansFromPc = !mixed || (pcCategories & (1u << kHumans)) != 0;
  const StageData* from = pcStage && humansFromPc ? pcStage.get() : arcadeStage.get();
  if (!from) return false;
  auto drawable = [&](const StageData& s) -> const Model* {
    const auto found = s.models.find(id);
    return found != s.models.end() && found->second.triangleCount() > 0 ? &found->second : nullptr;
  };
  const Model* model = drawable(*from);
  if (!model && mixed && from == pcStage.get() && arcadeStage) {
    from = arcadeStage.get();
    model = drawable(*from);
  }
  if (!model) return false;
  Placement& placed = placedSlots[static_cast<std::size_t>(slot)];
  placed = {};
  placed.id = placed.model = id;
  std::copy(position, position + 3, placed.pos);
  std::copy(rotation, rotation + 9, placed.rot);
  placed.row = -1;
  item = {};
  item.stage = from;
  item.model = model;
  item.placement = &placed;
  item.variant = model->textureSet;
  if (from == arcadeStage.get() && currentVariant >= 0 && takesSet(*model, currentVariant))
    item.variant = currentVariant;
  return true;
}

}  // namespace vesk::game
