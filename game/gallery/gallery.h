// The creature gallery's viewer: it owns the arcade and PC data sources, the
// chapters it has loaded for its entries, the creatures' skeletons and
// motions, its own renderer and backdrop shader, and the whole viewing state
// (entry, motion, view, light, backdrop, blood and damage). Main thread only;
// everything that touches GL needs the window's context current.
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
#include "assets/draw_item.h"
#include "assets/creature_animations.h"
#include "assets/pc_source.h"
#include "assets/scene.h"
#include "game/gallery/gallery_catalogue.h"
#include "render/renderer.h"

namespace vesk::game {

struct GalleryBlood {
  std::int32_t color = 0;  // 0 Red .. 4 Yellow, 5 Custom
  std::uint32_t rgb = 0xFFFFFF;
  bool rainbow = false;
  bool together = false;
  float speed = 0.2f;
  std::int32_t creature = 1;  // 0 own colour each, 1 rainbow cycle, 2 off
  // Taken over from the rainbow mod's settings and kept as they are.
  std::int32_t modValue = 0;
  bool modFlag = false;
  bool gore = true;
};

// The 2 x 2 reduction of a bottom-up RGBA picture (srcW x srcH, read from
// the framebuffer) into a top-down outW x outH one: the key colour (1, 0, 1)
// counts as transparency and the alpha tells how many of the four pixels
// were kept.
std::vector<std::uint8_t> reduceKeyed(const std::vector<std::uint8_t>& pixels, int srcW, int srcH, int outW,
                                      int outH);

// Grows the box lo..hi by the eight corners of a model's box as placed.
void growPlacedBox(const Model& model, const Placement& placement, float lo[3], float hi[3]);

class Gallery {
 public:
  struct Paths {
    std::string arcade, textures, dumps, pc;
    std::int32_t pcBlood = 0;
  };
  // A gore effect: its kind, start time on the gallery clock, position and
  // skeleton node.
  struct Fx {
    std::int32_t kind = 0;
    float start = 0;
    float pos[3] = {0, 0, 0};
    std::int32_t node = 0;
  };
  // The gore effects' models: one a frame of an effect's life, from its
  // first model on (a hit splash lives 30 frames, a stump spurt 58).
  static constexpr std::uint32_t kSplashModel = 7, kSpurtModel = 1131;
  static constexpr std::uint32_t kSplashFrames = 30, kSpurtFrames = 58;
  static constexpr int kRegions = 5;
  static constexpr int kClasses = 16;
  static constexpr int kSteps = 8;

  Gallery();
  ~Gallery();
  Gallery(const Gallery&) = delete;
  Gallery& operator=(const Gallery&) = delete;

  // --- State and loading ---------------------------------------------------
  bool open(const Paths& paths, std::string& error);
  void close();
  StageData* stage(Source source, int chapter);
  bool backdropInit(std::string& error);
  std::int32_t pcBloodWanted() const;

  // --- Navigation and view -------------------------------------------------
  void select(int index);
  bool selectKey(const std::string& key);
  void step(int direction);
  std::int32_t indexInCategory() const;
  std::int32_t countInCategory(int category) const;
  void selectCategory(int category);
  const GalleryEntry& entryNow() const;
  void pick();
  void nextMotion(int direction);
  void cycleBackground(int direction);
  void setSource(Source source);
  void resetView();
  void turn(float yawStep, float pitchStep);
  void turnNow(float yawStep, float pitchStep);
  void zoom(float factor);
  void pan(float dx, float dy);
  void panPixels(float dx, float dy);
  std::string lightLabel() const;
  // The motion numbers the game itself plays for a body type.
  static const std::vector<int>& seenMotions(int type);

  // --- Blood and damage ----------------------------------------------------
  void setBlood(const GalleryBlood& settings);
  std::string bloodLabel() const;
  void damageInit();
  std::int32_t damageSteps(int region) const;
  bool partCanGo(int region) const;
  void stepDamage(int region, int delta);
  void resetDamage();
  std::string damageLabel(int region) const;
  std::string damageNote() const;
  void damageModels(const Skeleton& skeleton, std::vector<std::uint32_t>& models,
                    std::vector<bool>& removed) const;
  // The body region (0..4) of a drawing part class, -1 for none.
  static int regionOfClass(int partClass);

  // --- Card and labels (always of the catalogue entry `current`) ----------
  std::string key() const;
  std::string name() const;
  std::string text() const;
  std::string where() const;
  std::string group() const;
  std::string facts() const;
  std::string sourceLabel() const;
  std::string motionLabel() const;
  // A boss's title card: a 4-byte head (u16 width, u16 height) and RGBA
  // pixels; null for other entries or when it cannot be made.
  const std::uint8_t* card(int& w, int& h);

  // --- Thumbnails and the split page -----------------------------------------
  static constexpr int kThumbW = 50, kThumbH = 70;
  // Draws up to budget missing thumbnails of the category (window at least
  // 100 x 140), at the bottom left of the current framebuffer.
  void makeThumbs(int width, int height, int category, int budget);
  // The entry's 50 x 70 RGBA thumbnail for the current source, or null.
  const std::vector<std::uint8_t>* thumb(int entry) const;
  // A 640 x 480 page spread over a window in three columns of 200, 240 and
  // 200 page pixels: its scale, the columns' left edges and its top.
  static void splitRect(float width, float height, float& scale, float* columns, float& top);
  void drawSplit(const std::vector<std::uint8_t>& picture, int width, int height);

  // --- Portraits ----------------------------------------------------------------
  // A creature of `type` drawn off screen over transparency at w x h, lent
  // the catalogue entry's texts and chapter; motionPrefixes (null: the
  // entry's) choose its motions. The visible state is put back.
  bool makePortrait(int type, int entry, const char* motionPrefixes, int w, int h, float yawDeg, float pitchDeg,
                    float zoomBy, float panX, float panY, std::vector<std::uint8_t>& rgba);

  // --- Rail test (VESK_GALLERY_RAIL) -------------------------------------------
  // Whether the model stands in a chapter's room at a camera-path point
  // (decided once a run on the first call with the variable set).
  bool roomDebug();
  // The room of the rail test, filled by roomDebug.
  static Backdrop& railRoom();

  // --- Drawing ---------------------------------------------------------------
  void update(float dt);
  // One frame of the view into the rectangle (y from the top) of the current
  // framebuffer; cover is the fraction of the view's height the page covers
  // at its bottom (negative: none); frameRect, when given, is the rectangle
  // the model is framed in. A frame that cannot be drawn leaves its sentence
  // in `message` and draws nothing.
  void draw(int fbW, int fbH, int x, int y, int w, int h, float cover, const int* frameRect);
  // The current entry's frame made ready to draw (its stage, look and pose),
  // as `draw` begins; false when it cannot be shown (or the gallery is
  // closed), with the sentence why in `message`. A page built before the
  // view is drawn asks it for the sentence of the entry it shows.
  bool frameReady();
  void backdropDraw(int mode, int fbW, int fbH, int x, int y, int w, int h, const float* base, const float* shadow);
  // The look rows with their blood rows in the chosen blood variant; slots
  // gets the look slots that hold blood rows.
  std::string lookRows(const char* rows, std::set<int>& slots) const;

  bool playing = false;
  bool spin = false;
  std::int32_t light = 0;
  std::int32_t background = 0;
  bool untextured = false;
  bool remakeLook = false;
  float panelLeft = 0, panelRight = 0, panelTop = 0;
  bool portraitFrame = false;
  float fov = 30;
  float portraitHeadTurn[3] = {0, 0, 0};
  std::int32_t portraitPoseFrame = 1;
  float lightYaw = -1;
  float lightRise = 0.574f;
  float portraitArmTurn[2] = {0, 0};
  std::int32_t damagePart = 0;
  bool isOpen = false;
  Paths paths;
  std::unique_ptr<ArcadeSource> arcade;
  std::unique_ptr<PcSource> pc;
  std::map<std::pair<Source, int>, std::unique_ptr<StageData>> stages;
  std::set<std::pair<Source, int>> failedStages;
  CreatureAnimations animations;
  Renderer renderer;
  RenderOptions options;
  Source source = Source::Arcade;
  std::int32_t current = 0;
  std::int32_t lastInCategory[kGalleryCategoryCount] = {-1, -1, -1, -1, -1, -1};
  std::vector<std::int32_t> motions;
  std::int32_t motion = 0;
  float frame = 1;
  float yaw = 0, pitch = 0, zoomNow = 1;
  float yawTo = 0, pitchTo = 0, zoomTo = 1;
  float panNow[2] = {0, 0};
  float panTo[2] = {0, 0};
  std::int32_t viewHeight = 1;
  unsigned backdropProgram = 0;
  unsigned backdropVao = 0;
  std::int32_t uArea = -1, uBase = -1, uShadow = -1, uMode = -1, uStage = -1, uPanels = -1;
  float stageRect[4] = {0, 0, 0, 0};
  float fade = 1;
  std::vector<Placement> reflectionPlacements;
  float boundsCentre[3] = {0, 0, 0};
  float boundsHalf[2] = {10, 10};
  float clock = 0;
  std::map<std::pair<int, int>, std::string> colourKeys;
  bool boundsKnown = false;
  std::vector<Xform> poseXforms;
  std::vector<Placement> bodyPlacements, roomPlacements, skyPlacements;
  bool thumbPass = false;
  GalleryEntry custom{nullptr, nullptr, 0, -1, 0, nullptr, nullptr, nullptr, nullptr, "", 0, "", false, 0, 0};
  bool useCustom = false;
  std::map<std::pair<Source, int>, std::vector<std::uint8_t>> thumbs;
  std::map<std::string, std::vector<std::uint8_t>> cards;
  unsigned splitTexture = 0;
  std::int32_t uPos = -1, uUv = -1;
  std::string message;
  GalleryBlood blood;
  bool bloodSet = false;
  std::int32_t pcBlood = 0;
  // Colour-row value -> its four blood variants; built on first use.
  mutable std::map<std::int32_t, std::array<std::int32_t, 4>> bloodVariants;
  std::uint16_t lastPaletteColour = 0;
  std::uint32_t bloodRows = 0;
  // Damage state, reset by damageInit.
  bool hasDamage = false;
  std::uint32_t damageModel[kClasses][kSteps] = {};
  std::int32_t classSteps[kClasses] = {};
  std::uint32_t damageRoutine = 0;
  std::int32_t blowOff = 0;
  std::int32_t partSteps[kRegions] = {};
  bool partOff[kRegions] = {};
  std::int32_t partState[kRegions] = {};
  bool boundsPass = false;
  std::vector<Fx> fx;
  float fxTime = 0;
  std::vector<Placement> fxPlacements;

  // Per frame: the entry's stage and chapter, the look's texture set (-1
  // none), the skeleton node of each body placement, the draw items.
  StageData* frameStage = nullptr;
  int frameChapter = 0;
  int lookSet = -1;
  std::vector<int> placementNodes;
  std::vector<DrawItem> items;
  float nextSpurt = 0;

 private:
  // What a thumbnail or portrait borrows of the visible state.
  struct SavedView {
    int current = 0, motion = 0, light = 0, background = 0;
    std::vector<std::int32_t> motions;
    float centre[3] = {}, half[2] = {};
    float frame = 1;
    float view[6] = {};
    float pans[4] = {};
    bool boundsKnown = false;
    std::string message;
  };
  SavedView saveView() const;
  void restoreView(const SavedView& saved);
  void writeDump(const char* path);
  void dropPcStages();
  void poseAt(int motionNumber, float atFrame);
  void place(std::uint32_t model, const Xform& transform, int node);
  void sampleBounds();
  void bodyItems();
  void effects(const float right[3], const float up[3], const float forward[3]);
  int textureVariant(const Model& model, const StageData& data, int preferred) const;
  void colourStep(const GalleryLook& look);
  void bloodOptions(bool arcadeStage);
  void skyAndRoomItems(const Backdrop& row, const float cameraPos[3], float feetY);
};

}  // namespace vesk::game
