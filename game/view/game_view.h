// The view of one chapter: its stage data from both sources, the renderer
// holding their GPU copies, and the tables that the per-frame drawing reads.
#pragma once

#include <chrono>
#include <cstdint>
#include <array>
#include <cstdio>
#include <functional>
#include <future>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "assets/arcade_source.h"
#include "assets/asset_source.h"
#include "assets/creature_animations.h"
#include "assets/creature_categories.h"
#include "assets/draw_item.h"
#include "assets/pc_source.h"
#include "assets/world_meshes.h"
#include "game/runtime/runtime.h"
#include "game/view/m34.h"
#include "game/view/ragdoll_walls.h"
#include "render/renderer.h"

namespace vesk::game {

struct FrameSnapshot;

// The player's choice of model sources.
struct ModelMix {
  bool mixed = false;              // the PC models are drawn category by category
  std::uint8_t pcCategories = 0;   // bit n: category n from the PC stage
  bool mixExtras = true;
};

// Model IDs from kSkinModels up are the skins' models, sixteen a skin; the
// arcade's CPU copies of them stay for rebuilding. Skin 34 has a second
// variant, kept under key 134.
constexpr std::uint32_t kSkinModels = 0xF0000000u;
constexpr std::uint32_t kEveryModel = 0xFFFFFFFFu;
constexpr int kSkinModelsEach = 8;
constexpr int kVariantSkin = 34, kVariantSkinKey = 134;
// The arcade program's routine of the shot flash, which moves with the
// camera that is drawn.
constexpr std::uint32_t kShotFlashRoutine = 0x95140;

// Steps of a view's set-up. The model IDs a chapter asks its sources for:
// five from each skeleton node's model, then 1 to 8191.
std::vector<std::uint32_t> modelRequests(const CreatureAnimations& animations);
// The skins that info knows, by number (skin 34's second variant under 134),
// and the requests of their eight models each.
using SkinInfo = std::function<bool(int skin, ArcadeSource::Skin& out, int variant)>;
std::vector<ArcadeSource::SkinRequest> collectSkins(const SkinInfo& info, std::map<int, ArcadeSource::Skin>& skins);
// Frees the CPU copies of the vertices and pictures of the models below
// `below`, on a short thread of its own; the stage is changed on return.
void releaseStageCpu(StageData& stage, std::uint32_t below);
// Recolours the rows of a colour translation table (three planes of 32 rows
// of 256 entries) with a 0xRRGGBB colour; a negative colour changes nothing.
void tintBloodRows(std::vector<std::uint8_t>& table, const std::set<int>& rows, int colour);
// The last texture set of a stage serving a texture area, or -1; areas below
// 1 are served by none.
int lastSetOfArea(const StageData& stage, int area);
// Whether a model may be drawn with texture set `set`.
bool takesSet(const Model& model, int set);
// A body's type word; false when its page is not mapped.
bool bodyTypeOf(port::Mem& mem, std::uint32_t body, int& type);
// The mix category of a body type (the heroine's 134 among the humans).
int bodyMixCat(int type);
// For each model the game drew, the index of its predecessor in the frame
// before, or all bits set: the n-th model of a (task, model, body, shadow)
// pairs with the n-th before; what is left of a task's models pairs in order
// without the model ID when both frames left as many.
std::vector<std::size_t> matchModels(const std::vector<DrawModel>& current, const std::vector<DrawModel>& previous);

class GameView {
 public:
  // Records of the model stages for the floor pull: a drawn part with its
  // group (its body's address, or for a model without a body the complement
  // of the records before it, a group of its own), its top and world box
  // (minimum x, y, z, then maximum); and a flat model, held by the lying body
  // it lies on.
  struct PullTop {
    std::uint64_t item = 0;
    std::int32_t key = 0;
    float top = 0;
    float box[6] = {};
  };
  struct HeldDecal {
    std::uint64_t item = 0;
    float pos[3] = {};
    std::uint32_t model = 0;
  };
  // Mix categories, in the bit order of pcCategories.
  enum MixCategory : int { kHumans = 0, kCreatures = 1, kBosses = 2, kWorld = 3, kEffects = 4 };

  // How prepare makes its sources; tests give their own.
  struct SourceMakers {
    std::function<std::unique_ptr<ArcadeSource>(const ArcadeConfig&)> arcade;
    std::function<std::unique_ptr<AssetSource>(const PcConfig&)> pc;
  };
  static SourceMakers realSources();

  // What prepare hands to finish.
  struct Prepared {
    int stage = 0;
    int blood = 0;  // 0-4, or an RGB with bit 0x1000000 from a texture pack
    ModelMix mix;
    bool ok = false;
    std::string error;
    ArcadeConfig arcadeConfig;
    std::unique_ptr<PcConfig> pcConfig;
    std::unique_ptr<ArcadeSource> arcadeSource;
    std::unique_ptr<AssetSource> pcSource;
    CreatureAnimations animations;
    std::map<int, ArcadeSource::Skin> skins;
    std::unique_ptr<StageData> arcadeStage;
    std::unique_ptr<StageData> pcStage;
    std::string pcError;
    std::uint64_t setupMs = 0;
    std::uint64_t arcadeMs = 0;
    std::uint64_t pcNs = 0;
    std::uint64_t layersNs = 0;
    // How the sources were made; the view makes other chapters' the same way.
    SourceMakers makers;
  };
  // Another chapter's world as a worker loaded it: the arcade stage (null
  // when it failed), the PC one (null when not loaded) and why, and the
  // colour words of the stage's texture sets that the worker's source read,
  // which rebuilding a skin of that world needs.
  struct ExtraLoad {
    std::unique_ptr<StageData> arcade;
    std::unique_ptr<StageData> pc;
    std::string error;
    std::vector<std::vector<std::uint16_t>> colourWords;
  };

  GameView() = default;
  GameView(const GameView&) = delete;
  GameView& operator=(const GameView&) = delete;

  // Everything of a chapter's set-up that needs no GL context, on any
  // thread. rainbowBlood is the rainbow blood mod's switch as the caller read
  // it. Never null; a failure has ok false and the error.
  static std::unique_ptr<Prepared> prepare(const std::string& regionDir, const std::string& textureDir,
                                           const std::string& dumpDir, int stage, const std::string& pcDir,
                                           int blood, bool background, ModelMix mix, bool rainbowBlood,
                                           const SourceMakers& makers = realSources());
  // The rest, on the GL thread: false with error when the view is not ready.
  bool finish(std::unique_ptr<Prepared> prepared, std::string& error);
  // Both steps on this thread.
  bool init(const std::string& regionDir, const std::string& textureDir, const std::string& dumpDir, int stage,
            std::string& error, const std::string& pcDir, int blood, ModelMix mix);

  // Model categories for the model mix.
  int mixCat(const Runtime& runtime, const DrawModel& model) const;
  bool hasModel(std::uint32_t id) const;
  // The arcade placement index of a model's placement in a zone; its first
  // placement's outside the zones; -1 when it is not placed.
  int romIndexOf(std::uint32_t id, int zone) const;

  // Reports, once per model, a model the PC files lack.
  void logPcGap(std::uint32_t id, const char* what);
  // Compares the bounds of every model ID both stages hold.
  void checkPcIds() const;
  // Writes the arcade models' names and the skeletons' model IDs to path;
  // nothing when it cannot be opened.
  void dumpModelNames(const std::string& path) const;

  // The camera of a game frame.
  static bool cameraCut(const float* a, const float* b);
  static void cameraToWorld(const float* camera, float* rotation, float* position);
  static M34 cameraToWorld(const float* camera);
  void updateCamera(const Runtime& runtime);
  // The camera stage of a frame: the renderer's camera from the runtime's,
  // blended from the snapshot by fraction when it holds the frame before.
  void drawCamera(const Runtime& runtime, int width, int height, const FrameSnapshot* snapshot, float fraction);
  // One game frame into the view's items, blended from the snapshot by
  // fraction (0 the previous frame, 1 the current one).
  void draw(const Runtime& runtime, int width, int height, const FrameSnapshot* snapshot, float fraction);
  // The frame's weapon models (survival's shop items, the pickups, the
  // bolts and blasts) into overlayModels, for every picture of the game,
  // flat or in the headset; the trailer mode shows none.
  void overlayWeapons(const Runtime& runtime);
  // The colour a picture of the game clears to where nothing is drawn, for
  // the under-layer and the view's own clear: a dark blue, black in game
  // over.
  static std::array<float, 3> clearColourFor(const Runtime& runtime);
  // The stages of draw, in their order. The camera stage above; then the
  // worlds the attract and survival are likely to show next, loaded ahead.
  void prefetchLikelyWorlds(const Runtime& runtime);
  // The world stage: the chapter's world pieces the game shows, adjusted,
  // into frameItems.
  void drawWorld(const Runtime& runtime, int width, int height);
  // Another chapter's world in place of the chapter's when the game shows
  // it, the texture sets of the game's texture area with its colour rows,
  // and room for the frame's placement records.
  void drawExtraWorld(const Runtime& runtime);
  // The developer traces of the frame.
  void traceFrame(const Runtime& runtime);
  // The models the game drew, blended from the snapshot, into frameItems;
  // then the moving props as ragdoll walls and the floor pull.
  void drawModels(const Runtime& runtime, const FrameSnapshot* snapshot);
  // A drawn model's world matrix with the camera-to-world matrix given.
  M34 modelWorld(const Runtime& runtime, const DrawModel& model, const M34& toWorld) const;
  // The model or models drawn for a game model of mix category `category`.
  void dispatchModel(const Runtime& runtime, const M34& world, const DrawModel& model);
  // One model id at a world matrix for a game model: its stage, texture set,
  // placement record, item and floor-pull records.
  void drawGameModel(const Runtime& runtime, std::uint32_t id, const M34& world, const DrawModel& model,
                     int category);
  // The frame's moving props, as walls for the rag dolls.
  void moveRagdollWalls(const Runtime& runtime);
  // The parts of lying bodies and what lies on them pulled to the floor.
  void pullToFloor();
  // The frame's skins, rebuilt in their slot models and drawn.
  void drawSkins(const Runtime& runtime, const FrameSnapshot* snapshot);
  // The end of the frame: the items' sort-key flags, the frame's options,
  // the palette animation, and the items handed to itemSink or drawn.
  void renderFrame(const Runtime& runtime, int width, int height);
  // The listing of the frame VESK_LIST_DRAWN_AT names, with its dumps.
  void listDrawn(const Runtime& runtime);
  // The trace file the model stages list their models in; null when off.
  static std::FILE* drawnTrace();
  // Fills item for one model of the view's stage at a position (3 floats)
  // with a rotation (9, row by row), in slot 0 to 3, whose record it keeps
  // until the slot is used again; false when it cannot.
  bool placedItem(int slot, std::uint32_t id, const float* rotation, const float* position, DrawItem& item);
  // Another chapter's world for the attract: whether it is loaded and
  // drawable, loading it here unless a worker has it ready.
  bool ensureExtra(int chapter, const Runtime& runtime);
  // Starts loading a chapter's world on a worker; returns at once.
  void prefetchExtra(int chapter, const Runtime& runtime);
  // The PC edition's alternative world for the chapter byte, or null.
  const StageData* pcAltFor(const Runtime& runtime);
  // Fills the placement and zone tables from the arcade stage.
  void buildPlacementTables();
  // Window pixels (y down) to arcade screen units (y up, 192 a half height)
  // and back.
  static void toArcade(float x, float y, int width, int height, float& ax, float& ay);
  static void fromArcade(float ax, float ay, int width, int height, float& x, float& y);

  Renderer renderer;
  // Drawing state: the frame's options (lighting, culling and mip-mapping
  // on in a new view), a camera to draw with in place of the view's, and the
  // VR scene's taker of the frame's items in place of the renderer.
  RenderOptions options = [] {
    RenderOptions o;
    o.lighting = o.cull = o.mip = 1;
    return o;
  }();
  const Camera* cameraOverride = nullptr;
  std::function<void(const std::vector<DrawItem>&)> itemSink;
  // Models the extra modes attach to the camera (weapons), refilled before
  // each draw by overlayWeapons.
  std::vector<DrawModel> overlayModels;
  Camera camera = [] {
    Camera c;
    c.fovY = 0.8f;
    return c;
  }();
  // Per frame: the model counters of the interpolation, whether the camera
  // was blended or cut, the focal length drawn and the three camera-to-world
  // matrices (current, previous, drawn).
  std::uint32_t interpBlended = 0, interpUnmatched = 0, interpJumped = 0;
  bool cameraBlended = false;
  bool cameraWasCut = false;
  bool interpolating = false;
  float frameFocal = 496.0f;
  float blendFraction = 1.0f;
  M34 currentToWorld, previousToWorld, drawnToWorld;
  // Set by the VR scene while it draws the surroundings of the arcade's
  // picture.
  bool vrAround = false;
  // The records of placedItem's four slots, and the arcade stage's texture
  // set for the game's texture area (-1 none).
  std::array<Placement, 4> placedSlots;
  int currentVariant = -1;
  // Per frame, of the world stage: the camera's zone (-1 none), the game's
  // light in world space, the area lists in force, whether the world and the
  // extra world were withdrawn, and the frame's items.
  int zone = -1;
  bool lightKnown = false;
  float lightDir[3] = {};
  bool areaListOn = false;
  std::set<int> areaList;
  bool pcAreaListOn = false;
  std::set<std::uint32_t> pcAreaList;
  bool worldWithdrawn = false;
  bool extraWithdrawn = false;
  std::vector<DrawItem> frameItems;
  // The PC edition's alternative world drawn this frame, or null.
  const StageData* frameAlt = nullptr;
  // Per frame, of the model stages: the floor-pull records and the floors of
  // the lying bodies by body address.
  std::vector<PullTop> pullTops;
  std::vector<HeldDecal> heldDecals;
  std::map<std::uint32_t, float> bodyFloors;
  // Whether sky models are drawn.
  bool skyOn = true;
  // Models reported once: not loaded in an arcade stage, dressed actors
  // without a texture set, PC world objects the game draws; and the extra
  // stage whose actor sets got their colour rows, with those sets.
  std::set<std::uint32_t> notLoadedLogged;
  std::set<std::uint32_t> actorNoSetLogged;
  std::set<std::uint32_t> pcObjectsLogged;
  const StageData* actorRowsStage = nullptr;
  std::set<int> actorRowsSets;

  RagdollWalls walls;
  std::unique_ptr<ArcadeSource> arcadeSource;
  std::unique_ptr<StageData> arcadeStage;
  std::unique_ptr<AssetSource> pcSource;
  std::unique_ptr<StageData> pcStage;
  // Model-source flags.
  bool mixed = false;
  std::uint8_t pcCategories = 0;
  bool mixExtras = true;
  bool worldPc = false;
  bool arcadeModels = true;
  std::unique_ptr<CreatureCategories> categories;
  mutable std::set<std::uint32_t> mixLogged;
  CreatureAnimations animations;
  std::vector<DrawItem> worldItems;
  // The world items as ray-test geometry, one piece each, made when the
  // mesh positions are kept (VR); with the pieces each frame draws.
  WorldPieces worldPieces;
  // Drawing state: the placement records the model stages make in a frame;
  // reserved before them, so the items pointing in stay valid.
  std::vector<Placement> framePlacements;
  std::set<std::uint32_t> pcGapsLogged;
  // Per zone of the arcade stage: its placement indices, and the IDs placed
  // at them.
  std::vector<std::set<int>> zoneIndices;
  int stage = 0;
  // Another chapter's world for the attract: the chapter (-1 none), the
  // chapters that failed for good, its stages and items, and each placement
  // ID's first placement index in its arcade stage.
  int extraChapter = -1;
  std::set<int> extraFailed;
  std::unique_ptr<StageData> extraArcade;
  std::unique_ptr<StageData> extraPc;
  std::vector<DrawItem> extraItems;
  std::map<std::uint32_t, int> extraFirstIndex;
  // A copy of the arcade configuration and the PC one, for other chapters.
  ArcadeConfig arcadeConfig;
  std::unique_ptr<PcConfig> pcConfig;
  SourceMakers makers = realSources();
  // The chapter a worker is loading ahead (-1 none) and its load; destroying
  // the future waits for the worker.
  int prefetchChapter = -1;
  std::future<ExtraLoad> prefetch;
  // Drawing state: the extra world's texture set this frame, and the colour
  // rows' version and texture set last sent for it (-1 none).
  int extraVariant = -1;
  int extraRowsVersion = -1;
  int extraRowsSet = -1;
  // The PC edition's alternative world, the chapter byte it was loaded for,
  // the bytes tried, its items and the IDs of the chapter's own PC world.
  std::unique_ptr<StageData> pcAlt;
  int pcAltByte = -1;
  std::set<int> pcAltTried;
  std::vector<DrawItem> pcAltItems;
  std::set<std::uint32_t> pcWorldIds;
  std::vector<std::set<std::uint32_t>> zoneIds;
  // Arcade placements by ID: the index and record of the first, every index
  // in placement order, and all IDs.
  std::map<std::uint32_t, int> firstIndex;
  std::map<std::uint32_t, const Placement*> firstPlacement;
  std::multimap<std::uint32_t, int> allIndices;
  // Drawing state: the placement records the world stage makes in a frame;
  // items point into it, so it never reallocates while they exist.
  std::vector<Placement> switchedPlacements;
  std::set<std::uint32_t> placedIds;
  std::map<int, ArcadeSource::Skin> skins;
  // Drawing state: the colour-row version last sent for the arcade stage.
  int rowsVersion = 0;
  // The palette-animation generation and blood entry last sent.
  int paletteAnimSent = -1;
  std::uint16_t bloodEntrySent = 0;
  // The texture pack's blood RGB, -1 none.
  int customBlood = -1;
  // Drawing state: the blood colour the colour rows were last tinted with.
  int bloodKey = -1;

 private:
  // Dressed actors of another texture area: the set they take (-1 none),
  // moving from to the stage that has it.
  int actorSet(const Runtime& runtime, std::uint32_t id, const StageData*& from);
  // In a mixed scene, whether a skin type's arcade skin is drawn.
  bool arcadeSkinDrawn(int type) const;
  // The blood entry and the animated colours, sent when either changed.
  void sendPaletteAnimation(const Runtime& runtime);
  // Builds the colour table of a texture set from the game's colour rows,
  // tinted, and hands it to the renderer.
  void sendColourRows(const Runtime& runtime, const StageData& target, int set);
  // The steps of loading another chapter's world.
  std::vector<std::uint32_t> extraIds(const Runtime& runtime) const;
  std::vector<ArcadeSource::SkinRequest> extraSkins() const;
  std::unique_ptr<StageData> loadExtraArcade(int chapter, const Runtime& runtime, std::string& error);
  ExtraLoad extraWork(int chapter, std::unique_ptr<StageData> arcade);
  bool finishExtra(int chapter, std::unique_ptr<StageData> arcade, std::unique_ptr<StageData> pc,
                   const Runtime& runtime, std::chrono::steady_clock::time_point start);
};

}  // namespace vesk::game
