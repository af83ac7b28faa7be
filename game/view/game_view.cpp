// Making a chapter's view ready: prepare reads and builds everything that
// needs no GL context (on any thread), finish moves it into the view on the
// GL thread, uploads the stages and builds the tables of the drawing.
#include "game/view/game_view.h"

#include <SDL3/SDL.h>

#include <cmath>
#include <cstdlib>
#include <new>
#include <system_error>
#include <thread>

#include "game/mods/builtin_mods.h"
#include "game/view/view_clock.h"
#include "render/coplanar_layers.h"

namespace vesk::game {
namespace {

using Clock = ViewClock;

// Inclusive: modelRequests asks for ids 1 to 8191.
constexpr std::uint32_t kLastModelId = 8191;
// Skin numbers 0 to 99 are tried.
constexpr int kSkinNumbers = 100;
// Given to the PC source in place of the blood value when rainbow blood is on.
constexpr std::uint32_t kRainbowBlood = 0x3FFFFFF;
// Flag bit above a 24-bit value: blood 0x1804020 gives customBlood 0x804020, while 0x804020
// without the flag gives -1.
constexpr int kPackBlood = 0x1000000;
// The arcade projection's field of view: 2 atan(192 / 496).
constexpr float kArcadeFovY = 0.7386673f;

// Marks a stage's coplanar layers unless switched off; adds the time.
void markLayers(StageData& stage, bool background, std::uint64_t& layersNs) {
  // Only the variable's presence counts; an empty value switches the layers off as well.
  if (std::getenv("VESK_NO_LAYERS")) return;
  const auto start = Clock::now();
  const int count = markCoplanarLayersAll(stage.models, background);
  // Added, not assigned: in a mixed scene prepare marks two stages and finish logs the sum.
  layersNs += nsSince(start);
  SDL_Log("%s models: %d triangles on a coplanar layer below them", sourceName(stage.source), count);
}

// Colour ramps of the renderer, five stops each, in channel values.
constexpr std::uint8_t kRamps[2][5][3] = {
    {{4, 24, 8}, {14, 88, 30}, {40, 176, 56}, {140, 242, 112}, {236, 255, 226}},
    {{44, 26, 0}, {146, 92, 0}, {236, 180, 16}, {255, 230, 84}, {255, 252, 216}}};

}  // namespace

// Lists each skeleton node's model with the four ids after it, so node model 9000 gives 9000 to
// 9004, then every id up to kLastModelId. Ids above that limit come only from the skeletons; lower
// ones may appear twice. Model 0 means a node without a model.
std::vector<std::uint32_t> modelRequests(const CreatureAnimations& animations) {
  std::vector<std::uint32_t> list;
  for (const Skeleton& skeleton : animations.skeletons)
    for (const SkeletonNode& node : skeleton.nodes)
      if (node.model != 0)
        for (std::uint32_t k = 0; k < 5; ++k) list.push_back(node.model + k);
  for (std::uint32_t id = 1; id <= kLastModelId; ++id) list.push_back(id);
  return list;
}

// Fills skins and returns the matching model requests; numbers that info turns down get neither.
// Model ids lie 16 apart per key, so skin 2 starts at kSkinModels + 32, and kSkinModelsEach must
// not exceed 16 or neighbouring skins would share ids.
std::vector<ArcadeSource::SkinRequest> collectSkins(const SkinInfo& info, std::map<int, ArcadeSource::Skin>& skins) {
  std::vector<ArcadeSource::SkinRequest> requests;
  for (int i = 0; i < kSkinNumbers; ++i) {
    ArcadeSource::Skin skin;
    if (!info(i, skin, 0)) continue;
    skins[i] = std::move(skin);
    for (int j = 0; j < kSkinModelsEach; ++j)
      requests.push_back({kSkinModels + 16 * static_cast<std::uint32_t>(i) + static_cast<std::uint32_t>(j), i, 0});
  }
  ArcadeSource::Skin skin;
  if (info(kVariantSkin, skin, 1)) {
    // Stored under a key of its own, so the variant does not replace the plain skin kVariantSkin;
    // extraSkins relies on that key to recognise it.
    skins[kVariantSkinKey] = std::move(skin);
    for (int j = 0; j < kSkinModelsEach; ++j)
      requests.push_back({kSkinModels + 16 * kVariantSkinKey + static_cast<std::uint32_t>(j), kVariantSkin, 1});
  }
  return requests;
}

// Frees the vertices of models with ids under below, and the pictures of all texture sets whatever
// below is. Models, meshes and placements stay where they are, so draw items pointing to them
// remain valid. A stage that is to be drawn must be uploaded first.
void releaseStageCpu(StageData& stage, std::uint32_t below) {
  auto vertices = std::make_unique<std::vector<std::vector<Vertex>>>();
  auto pictures = std::make_unique<std::vector<std::vector<std::uint8_t>>>();
  for (auto& [id, model] : stage.models) {
    if (id >= below) continue;
    for (Mesh& mesh : model.meshes) {
      // A mesh released before is skipped, otherwise its kept count and positions would be
      // overwritten with nothing.
      if (mesh.vertices.empty()) continue;
      // Count and positions are taken before the move empties the mesh. Positions are three values
      // per vertex: 100 vertices give 300.
      mesh.keptVertexCount = mesh.vertices.size();
      if (Mesh::keepMeshPositions) {
        mesh.keptPositions.clear();
        mesh.keptPositions.reserve(3 * mesh.vertices.size());
        for (const Vertex& v : mesh.vertices) mesh.keptPositions.insert(mesh.keptPositions.end(), v.pos, v.pos + 3);
      }
      vertices->push_back(std::move(mesh.vertices));
      // A moved-from vector has no guaranteed content; this makes it surely empty, which the test
      // above depends on.
      mesh.vertices = {};
    }
  }
  for (TextureSet& set : stage.textureSets)
    for (auto* list : {&set.pages, &set.altPages}) {
      for (auto& page : *list) pictures->push_back(std::move(page));
      list->clear();
    }
  // The freeing happens off this thread; when no thread can be started it
  // happens here.
  try {
    // The body is empty because the work is the destruction of the two captures when the thread
    // ends. Nothing waits for it, hence detach.
    std::thread([v = std::move(vertices), p = std::move(pictures)] {}).detach();
  } catch (const std::system_error&) {
  }
}

// The makers are passed on to the view by finish, so that prefetchExtra's workers create sources
// of the same kind.
GameView::SourceMakers GameView::realSources() {
  return {[](const ArcadeConfig& c) { return std::make_unique<ArcadeSource>(c); },
          [](const PcConfig& c) { return std::make_unique<PcSource>(c); }};
}

// Collects everything in the returned Prepared, which is never null: on failure ok stays false and
// error tells why. A failing PC stage is no failure here; it leaves pcStage null with pcError set,
// and the arcade models are drawn.
std::unique_ptr<GameView::Prepared> GameView::prepare(const std::string& regionDir, const std::string& textureDir,
                                                      const std::string& dumpDir, int stage, const std::string& pcDir,
                                                      int blood, bool background, ModelMix mix, bool rainbowBlood,
                                                      const SourceMakers& makers) {
  auto p = std::make_unique<Prepared>();
  try {
    const auto start = Clock::now();
    p->stage = stage;
    p->blood = blood;
    p->mix = mix;
    // Mixing needs a PC directory; finish withdraws it as well when the PC stage did not load.
    p->mix.mixed = mix.mixed && !pcDir.empty();
    p->arcadeConfig.regionDir = regionDir;
    p->arcadeConfig.texSetsFile = textureDir;
    p->arcadeConfig.dumpDir = dumpDir;
    p->arcadeConfig.romColors = true;
    p->makers = makers;
    std::unique_ptr<ArcadeSource> arcade = makers.arcade(p->arcadeConfig);
    if (!arcade->available()) {
      p->error = arcade->status();
      p->arcadeSource = std::move(arcade);
      return p;
    }
    if (!pcDir.empty()) {
      p->pcConfig = std::make_unique<PcConfig>(
          PcConfig{pcDir, rainbowBlood ? kRainbowBlood : static_cast<std::uint32_t>(blood)});
      p->pcSource = makers.pc(*p->pcConfig);
    }
    std::string error;
    // When the animations do not load, no models are requested here and the preparation goes on.
    if (p->animations.load(regionDir, error)) {
      const std::vector<std::uint32_t> list = modelRequests(p->animations);
      arcade->requestModels(stage, list);
      if (p->pcSource) p->pcSource->requestModels(stage, list);
    }
    // Runs before loadStage, so the stage is loaded with its skin requests in place; the skins
    // themselves go to p->skins for the view.
    arcade->skinRequests[stage] = collectSkins(
        [&](int i, ArcadeSource::Skin& skin, int variant) { return arcade->skinInfo(i, skin, variant); }, p->skins);
    p->setupMs = msSince(start);
    const auto arcadeStart = Clock::now();
    p->arcadeStage = arcade->loadStage(stage, error);
    if (!p->arcadeStage) {
      p->error = error;
      p->arcadeSource = std::move(arcade);
      return p;
    }
    p->arcadeMs = msSince(arcadeStart);
    if (p->pcSource && p->pcSource->available()) {
      // The PC source is also asked for each id the arcade source has a texture set for in this
      // stage, which is why this block follows the arcade load. The modulo keeps the index below
      // kStages.
      std::vector<std::uint32_t> ids;
      for (const auto& [id, set] : arcade->modelTexSet[static_cast<std::size_t>(stage) % ArcadeSource::kStages])
        ids.push_back(id);
      p->pcSource->requestModels(stage, ids);
      const auto pcStart = Clock::now();
      p->pcStage = p->pcSource->loadStage(stage, p->pcError);
      p->pcNs = nsSince(pcStart);
      if (p->pcStage) markLayers(*p->pcStage, background, p->layersNs);
    }
    // The arcade stage's layers matter only if its models are drawn: without a PC stage, or mixed.
    if (!p->pcStage || p->mix.mixed) markLayers(*p->arcadeStage, background, p->layersNs);
    p->arcadeSource = std::move(arcade);
    // Set last, so an exception on the way cannot leave a half-built result marked as ready.
    p->ok = true;
  } catch (const std::bad_alloc&) {
    p->ok = false;
    p->error = "out of memory while preparing the view";
  }
  return p;
}

// A null or failed preparation returns before the view is changed; a renderer that does not start
// returns after the view has taken the data over. The stages move by pointer, so their addresses
// hold for the items built later.
bool GameView::finish(std::unique_ptr<Prepared> prepared, std::string& error) {
  if (!prepared) {
    error = "no view prepared";
    return false;
  }
  if (!prepared->ok) {
    error = prepared->error;
    return false;
  }
  Prepared& p = *prepared;
  const auto start = Clock::now();
  stage = p.stage;
  customBlood = (p.blood & kPackBlood) != 0 ? (p.blood & 0xFFFFFF) : -1;
  arcadeConfig = p.arcadeConfig;
  makers = p.makers;
  pcConfig = std::move(p.pcConfig);
  arcadeSource = std::move(p.arcadeSource);
  pcSource = std::move(p.pcSource);
  animations = std::move(p.animations);
  skins = std::move(p.skins);
  arcadeStage = std::move(p.arcadeStage);
  pcStage = std::move(p.pcStage);

  // Model-source flags.
  pcCategories = p.mix.pcCategories;
  mixExtras = p.mix.mixExtras;
  // The order matters, as each flag uses the one before. If mixing was asked for but the PC stage
  // is missing, mixed and worldPc become false and arcadeModels true. With a PC stage and no
  // mixing, worldPc is true and arcadeModels false.
  mixed = p.mix.mixed && pcStage != nullptr;
  worldPc = pcStage != nullptr && (!mixed || (pcCategories & (1u << kWorld)) != 0);
  arcadeModels = pcStage == nullptr || mixed;
  if (mixed) {
    categories = std::make_unique<CreatureCategories>();
    categories->build(animations);
    auto from = [&](int bit) { return (pcCategories & (1u << bit)) != 0 ? "PC" : "arcade"; };
    SDL_Log("view: Mixed models: players and humans %s, creatures %s, bosses %s, world %s, effects %s", from(kHumans),
            from(kCreatures), from(kBosses), worldPc ? "PC" : "arcade", from(kEffects));
  }
  if (const char* path = std::getenv("VESK_DUMP_MODEL_NAMES"); path && *path) dumpModelNames(path);

  for (int ramp = 0; ramp < 2; ++ramp)
    for (int stop = 0; stop < 5; ++stop)
      for (int c = 0; c < 3; ++c) renderer.rampStops[ramp][stop][c] = kRamps[ramp][stop][c] / 255.0f;
  // Over the arcade world the PC models' triangles take keys of their own.
  renderer.pcSortKeys = mixed;
  const auto shaderStart = Clock::now();
  if (!renderer.init(error)) return false;
  const std::uint64_t shaderNs = nsSince(shaderStart);
  const bool keepCpu = std::getenv("VESK_LIST_DRAWN_AT") != nullptr;

  // Done while the stage still has its vertices; the releases below take them away.
  walls.build(worldPc ? *pcStage : *arcadeStage);

  std::uint64_t uploadNs = 0;
  auto upload = [&](const StageData& s) {
    const auto t = Clock::now();
    renderer.upload(s);
    uploadNs += nsSince(t);
  };
  // The arcade stage keeps the vertices of its skin models, whose ids start at kSkinModels; other
  // stages are released up to kEveryModel.
  auto release = [](StageData& s) { releaseStageCpu(s, s.source == Source::Arcade ? kSkinModels : kEveryModel); };
  if (pcStage) {
    if (!pcStage->textureSets.empty()) SDL_Log("PC textures: %s", pcStage->textureSets[0].name.c_str());
    upload(*pcStage);
    if (!keepCpu) release(*pcStage);
    if (mixed) {
      upload(*arcadeStage);
      if (!keepCpu) release(*arcadeStage);
    } else {
      // Never uploaded, as the PC models are drawn alone, but the stage itself is kept: its
      // placements still go into resolveScene.
      releaseStageCpu(*arcadeStage, kEveryModel);
    }
  } else {
    if (pcSource)
      SDL_Log("PC models: %s (the arcade models are drawn)",
              (pcSource->available() ? p.pcError : pcSource->status()).c_str());
    upload(*arcadeStage);
    if (!keepCpu) release(*arcadeStage);
  }
  const std::uint64_t glMs = msSince(start);
  SDL_Log("view: set-up %llu ms (sources, animations, skins), arcade stage loaded in %llu ms, the rest %llu ms "
          "(shaders %.0f, PC stage %.0f, layers %.0f, upload %.0f; the GL part here %llu ms)",
          static_cast<unsigned long long>(p.setupMs), static_cast<unsigned long long>(p.arcadeMs),
          static_cast<unsigned long long>(glMs + (p.pcNs + p.layersNs) / 1000000), shaderNs / 1e6, p.pcNs / 1e6,
          p.layersNs / 1e6, uploadNs / 1e6, static_cast<unsigned long long>(msSince(start)));

  // World items.
  SourceSelection selection;
  selection.setAll(worldPc ? Source::Pc : Source::Arcade);
  // The first entry is null without a PC stage.
  const StageData* stages[2] = {pcStage.get(), arcadeStage.get()};
  std::vector<DrawItem> items = resolveScene(stages, selection);
  worldItems.clear();
  if (mixed) {
    std::set<std::uint32_t> fromArcade;
    for (const DrawItem& item : items) {
      // When the world is the arcade's, items from the PC stage are left out.
      if (!worldPc && item.stage != arcadeStage.get()) continue;
      if (item.stage == arcadeStage.get()) fromArcade.insert(item.placement->id);
      worldItems.push_back(item);
    }
    if (worldPc && !fromArcade.empty())
      SDL_Log("view: Mixed models: %zu world pieces the PC world lacks drawn from the arcade's", fromArcade.size());
  } else if (pcStage) {
    std::set<std::uint32_t> dropped;
    for (const DrawItem& item : items) {
      if (item.stage == pcStage.get())
        worldItems.push_back(item);
      else
        dropped.insert(item.placement->id);
    }
    for (std::uint32_t id : dropped) logPcGap(id, "world placement");
    if (std::getenv("VESK_CHECK_PC_IDS")) checkPcIds();
  } else {
    worldItems = std::move(items);
  }
  // The vertices may be released by now. The positions that outlast them are stored only with
  // keepMeshPositions on, so otherwise the pieces stay empty.
  worldPieces = Mesh::keepMeshPositions ? worldPiecesOf(worldItems) : WorldPieces{};
  buildPlacementTables();
  camera.fovY = kArcadeFovY;
  return true;
}

// Does both halves in a row on the calling thread, which must therefore be the GL thread. An error
// from prepare reaches the caller through finish.
bool GameView::init(const std::string& regionDir, const std::string& textureDir, const std::string& dumpDir,
                    int stageNumber, std::string& error, const std::string& pcDir, int blood, ModelMix mix) {
  return finish(prepare(regionDir, textureDir, dumpDir, stageNumber, pcDir, blood, false, mix,
                        rainbowBloodSettings().enabled != 0),
                error);
}

}  // namespace vesk::game
