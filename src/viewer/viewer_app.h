// The state of vesk-viewer: the two data sources and the stages loaded from
// them, the renderer, the per-category choice of source, the camera and
// chapter, the recorded creatures and their animation, the event objects, the
// alternate-state groups, the Chapter 1 ride and the display switches, and
// the operations that turn them into one frame's draw list. One App lives
// for the whole run, on the main thread that owns the GL context.
#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "assets/arcade_source.h"
#include "assets/asset_source.h"
#include "assets/camera_paths.h"
#include "assets/creature_animations.h"
#include "assets/creature_categories.h"
#include "assets/draw_item.h"
#include "assets/scene.h"
#include "render/renderer.h"
#include "src/viewer/event_file.h"
#include "src/viewer/event_runner.h"
#include "src/viewer/palette_fx.h"

namespace vesk {

class App {
 public:
  static constexpr int kChapters = 4;
  template <typename T>
  using PerChapter = std::array<T, kChapters>;

  // One recorded creature part, effect or shadow.
  struct Pose {
    std::int32_t textureSet = 0;
    std::uint8_t category = 1;
    bool shadow = false;
    Placement placement;  // id: the recorded model; model: the model drawn now
    std::int32_t creature = -1;
    bool animated = false;
    bool hidden = false;
  };
  // A named camera view of the recording; angles in degrees.
  struct View {
    std::string name;
    float x = 0, y = 0, z = 0, yaw = 0, pitch = 0;
  };
  // Models that are alternative states of one object, with where each was seen.
  struct StateGroup {
    std::vector<std::uint32_t> models;
    std::map<std::uint32_t, std::vector<std::array<float, 3>>> seen;
  };
  // Models drawn in turn from consecutive ids.
  struct ModelCycle {
    std::uint32_t first, count, rest, ticks;
  };
  static constexpr ModelCycle kModelCycles[] = {
      {0x1C2A, 25, 8, 2}, {0x1C75, 25, 8, 2}, {0x1C47, 25, 8, 2}, {0x1C07, 25, 8, 2}};
  struct Cycled {
    std::int32_t pose = 0;
    const ModelCycle* cycle = nullptr;
  };
  // One animated creature.
  struct Animated {
    // A part that follows a node of the creature.
    struct Attached {
      std::int32_t pose = 0;
      std::int32_t node = 0;
      Xform offset;
    };
    // A flattened copy of a part on the floor.
    struct Shadow {
      std::int32_t pose = 0;    // the shadow
      std::int32_t source = 0;  // the part it copies
      float height = 0;         // the shadow's recorded y
    };
    // A generated skin between two nodes (its role fields hold the nodes).
    struct SkinPart {
      std::int32_t pose = -1;
      ArcadeSource::Skin skin;
    };
    std::int32_t skeleton = 0;
    std::int32_t motion = 0;
    std::int32_t creature = -1;
    float frame = 1;
    std::int32_t recordedFrame = 1;
    std::int32_t recordedMotion = 0;
    std::int32_t secondMotion = -1;
    std::int32_t recordedSecondFrame = 1;
    float secondFrame = 1;
    Xform base;
    std::vector<std::int32_t> nodePoses;
    std::vector<Attached> attached;
    std::vector<Shadow> shadows;
    std::vector<SkinPart> skins;
  };
  // One recorded transform of an event object and where it was seen from.
  struct Prop {
    std::int32_t textureSet = 0;
    Placement placement;
    std::vector<std::array<float, 3>> sightings;
  };
  // One creature spawned by the ride.
  struct Spawn {
    std::uint64_t animatedIndex = 0;
    std::vector<std::int32_t> parts;
    float age = 0;
    bool expired = false;
  };
  // One point of an event script's camera move with its zone and area.
  struct ZoneSample {
    float x = 0, y = 0, z = 0;
    float dx = 0, zero = 0, dz = 0;
    std::int32_t zone = 0;
    std::int32_t area = 0;
  };

  static constexpr std::int32_t kChapter1Events[] = {0, 1, 3, 4, 5, 6};
  static constexpr std::int32_t kChapter1Rail[] = {0, 2, 4, 5, 6};
  // Creature numbers of the ride's own creatures start here.
  static constexpr std::int32_t kSpawnedCreatures = 100000;

  App();
  ~App();
  // The drawing options every run and every batch shot starts with.
  static RenderOptions startOptions();
  App(const App&) = delete;
  App& operator=(const App&) = delete;

  // Chapter stages, loaded once per source and chapter and uploaded.
  StageData* stage(Source source, int chapter);
  // The frame's draw items; valid until the next call.
  std::vector<DrawItem> scene();
  // The item the camera's forward ray hits first, or null.
  const DrawItem* pick(const std::vector<DrawItem>& items) const;
  // The arcade draw zone for the camera, or -1; sets textureArea.
  int currentZone();
  std::string describe();
  void setChapterStart();
  bool isDebris(std::uint32_t model) const;

  // Developer files of the recording.
  void loadPoses(const std::string& path);
  void loadStates(const std::string& path);
  void loadProps(const std::string& path);

  // Matches the recorded creatures to skeletons, motions and frames, and
  // ties their leftover parts, shadows and generated skins to them.
  void setupAnimation();
  // One animation step of dt seconds; the palette effects go to the
  // renderer when usePalette is set.
  void updateAnimation(float dt, bool usePalette);
  // The next (+1) or previous (-1) motion of the creature at the centre.
  void switchMotion(int step);

  // The Chapter 1 ride: a dry run that asks for the spawned creatures'
  // models, one ride step, and one spawned creature.
  void prepareScripts();
  void stepScripts();
  void spawn(const SpawnRecord& record);

  ArcadeSource* arcadeSource() const;
  // Both sources, PC first, asked to load models with a stage.
  void requestModels(int chapter, const std::vector<std::uint32_t>& ids);
  // Whether the ride's zone is the one in force.
  bool rideZoneCounts() const;

  std::array<std::unique_ptr<AssetSource>, 2> sources;
  std::map<std::pair<Source, int>, std::unique_ptr<StageData>> stages;
  std::map<std::pair<Source, int>, std::string> stageErrors;
  Renderer renderer;
  SourceSelection selection;
  RenderOptions options;
  Camera camera;
  std::int32_t chapter = 0;
  bool texsetsByPosition = true;
  bool showSky = true;
  std::vector<Placement> skyPlacements;
  std::uint8_t lastSkySource = 0xFF;
  PerChapter<std::vector<Pose>> poses;
  PerChapter<std::vector<View>> views;
  std::uint64_t nextView = 0;
  bool showCreatures = true;
  bool creatureLight = true;
  bool gameColorRows = true;
  std::map<std::pair<int, int>, std::string> appliedRows;
  CreatureAnimations animations;
  CreatureCategories categories;
  PerChapter<std::vector<Animated>> animated;
  PerChapter<std::set<std::int32_t>> settledCreatures;
  PerChapter<std::vector<Cycled>> cycled;
  bool animate = true;
  CameraPaths rails;
  bool ride = false;
  std::uint64_t railIndex = 0;
  float ridePhase = 0;
  EventScripts scripts;
  EventRunner runner;
  bool scriptRide = false;
  std::vector<Spawn> spawns;
  ArcadePaletteFx paletteFx;
  double clock = 0;
  std::array<std::uint16_t, 1024> palette{};
  std::vector<Xform> nodeScratch;
  std::vector<std::uint32_t> partModels;
  PerChapter<std::vector<StateGroup>> states;
  PerChapter<std::map<std::uint32_t, std::vector<Prop>>> props;
  std::vector<Placement> propPlacements;
  bool drawZones = false;
  PerChapter<std::vector<ZoneSample>> zoneSamples;
  std::int32_t textureArea = -1;
  bool showHelp = true;

 private:
  void setupAttachments(int chapter);
  // nodeScratch = the node transforms of a body at a motion frame; the
  // identities where the motion or a frame is out of its range.
  void poseCreature(int type, int motion, int frame, int motion2, int frame2);
  // The stage of a source or else of the other that has the model with
  // triangles; null when neither has it.
  std::pair<const StageData*, const Model*> findModel(Source preferred, std::uint32_t model);
};

// The start camera of each chapter: x, y, z, yaw and pitch in degrees.
struct ChapterStart {
  float x, y, z, yaw, pitch;
};
inline constexpr ChapterStart kChapterStart[App::kChapters] = {
    {-39.69f, 4.59f, -426.06f, 6.46f, -0.09f},
    {-8.37f, -3.34f, 0.15f, -89.68f, 8.93f},
    {64.22f, 8.25f, -2.81f, -90.01f, 0.0f},
    {8.48f, 15.0f, -52.7f, -4.13f, 0.0f},
};

// Whether a motion is one of a body type's: it turns as many channels as
// the body has parts.
bool motionBelongs(const CreatureAnimations& animations, int type, int motion);

// Renders the shots of a shots file into PNG files; the number of failures.
int runShots(App& app, const std::string& shotsFile, const std::string& outFolder, int width, int height);

}  // namespace vesk
