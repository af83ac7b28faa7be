// The renderer of the 3D world: the GPU copies of stages (vertices, sort
// keys, texture sets) and, per frame, the drawing of draw items. A stage's
// copy is keyed by the StageData's address: the caller keeps the StageData
// alive and unmoved while it is uploaded. Everything runs on the thread that
// owns the GL context.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "assets/draw_item.h"
#include "assets/scene.h"
#include "assets/stage_replacements.h"
#include "render/world_programs.h"

namespace vesk {

// Draw Depth: 1 "Arcade Sort", anything else "Depth Buffer".
void setDrawDepth(int mode);
bool drawDepth();
// The depth pre-pass; VESK_PREPASS (read once) overrides it when set.
void setDepthPrepass(bool on);
bool depthPrepass();

// The view a frame is drawn from.
struct Camera {
  float pos[3] = {};
  float yaw = 0;    // radians about y; 0 looks along +z
  float pitch = 0;  // radians, positive looks up
  float fovY = 1;   // full vertical field of view, radians
  float nearPlane = 0.1f;
  bool freeCam = false;  // not the game's own camera: no Arcade Sort, a narrower key band
  float keyBand = -1;    // negative: the default
  float shift[2] = {};   // picture offset in normalized device units (screen shake)

  void basis(float right[3], float up[3], float forward[3]) const;
};

// The settings of one frame.
struct RenderOptions {
  std::uint8_t lighting = 0;
  std::uint8_t filter = 0;
  std::uint8_t boardGamma = 0;
  std::uint8_t cull = 0;
  std::uint8_t mip = 0;
  std::uint8_t pcBilinear = 0;
  int transparency = 0;  // 0 Smooth, 1 Clean Edges, 2 Dithered
  std::uint8_t transparencyAuto = 0;
  float lightDir[3] = {0, 1, 0};
  float ambient = 0;
  float clearColor[3] = {};
  std::uint8_t clearColorBuffer = 1;
  std::uint8_t grey = 0;
  std::uint8_t sepia[64][3] = {};
  int rainbow = 0;  // 0 off, 1 per item, 2 one hue, 3 the custom colour
  float rainbowPhase = 0;
  float bloodRgb[3] = {};
  std::uint8_t rainbowGame = 0;
  int rainbowSync = -1;
  float rainbowTable[90][3] = {};
  int bloodRowMask = 0;
};

// One VR eye: its world-to-eye matrix (column by column), the tangents of
// its left, right, up and down field-of-view angles, and its near distance.
struct VrEye {
  float worldToEye[16] = {};
  float tanLeft = 0, tanRight = 0, tanUp = 0, tanDown = 0;
  float nearPlane = 0.1f;
};

class Renderer {
 public:
  // One draw call's worth of a model.
  struct Range {
    int first = 0, count = 0;
    int set = -1;      // texture set; -1: the item's
    int variant = -1;  // -1: every variant
    std::uint8_t late = 0;
    bool translucent = false;  // some polygon may be cut by its cover
  };
  // One texture set on the GPU.
  struct GpuSet {
    bool indexed = false;  // arcade shade sheets
    unsigned layers = 0, greyLayers = 0, luma = 0, xlat = 0, setPal = 0;
    bool boardKnown = false;
    float boardLight[3] = {};
    float boardDiffuse[32] = {}, boardAmbient[32] = {}, boardSpecScale[32] = {}, boardSpecCtl[32] = {};
    unsigned replMap = 0, replRef = 0;
    int filterState[2] = {-1, -1};
    bool cutouts = true;  // RGBA pages: some texel may be under half alpha
  };
  // A model's box in its own space (empty: lo above hi).
  struct Extent {
    float lo[3] = {1e30f, 1e30f, 1e30f}, hi[3] = {-1e30f, -1e30f, -1e30f};
    void add(const std::vector<Vertex>& vertices);
  };
  // The GPU copy of one stage.
  struct GpuStage {
    unsigned vao = 0, vbo = 0;
    std::map<std::uint32_t, std::vector<Range>> models;
    std::map<std::uint32_t, Extent> extents;  // each model's, for the PC far cut
    std::vector<GpuSet> sets;
    unsigned replAtlas = 0;
    std::map<std::uint64_t, std::uint32_t> colourKeys;
    std::set<std::uint32_t> replacedModels;
    std::map<std::uint32_t, int> keyModes;  // 0 never use the sort key, 1 always
    unsigned sortKeyBuffer = 0, sortKeyTex = 0;
    int vertexCount = 0;
  };

  Renderer() = default;
  Renderer(const Renderer&) = delete;
  Renderer& operator=(const Renderer&) = delete;
  // Frees host memory only; GL objects go with shutdown().
  ~Renderer() = default;

  // Where a pack picture lies in the stage's atlas; layer -1: not placed.
  struct Place {
    int x = 0, y = 0, layer = -1;
  };
  static constexpr int kAtlasSize = 2048;
  static constexpr int kMaxAtlasLayers = 31;

  // Builds the world programs and the renderer's own textures; false with
  // the driver's log in error when the main program cannot be built.
  bool init(std::string& error);
  // 1024 RGB555 words, bit 15 set where the entry overrides the set's
  // palette; null clears every entry.
  void setPaletteAnimation(const std::uint16_t* words);
  void makeSpareTextures();
  // Uploads a stage with the replacements the active texture packs build
  // for it (none while VESK_NO_MODS is set).
  void upload(const StageData& stage);
  void upload(const StageData& stage, const StageReplacements& replacements);
  void release(const StageData& stage);
  void updateModel(const StageData& stage, const Model& model);
  void updateXlat(const StageData& stage, int set, const std::vector<std::uint8_t>& table);
  void shutdown();
  // The GPU copy of a stage, or null when it is not uploaded.
  const GpuStage* gpuStage(const StageData& stage) const;

  // Appends 16 floats per whole triangle of the first n vertices: four
  // corners, the first with the sort mode as its fourth float.
  static void sortKeysOf(const Mesh& mesh, std::size_t n, std::vector<float>& out, bool nearest);
  // The bytes a stage's textures and vertices take on the GPU (estimates).
  static std::uint64_t textureBytesOf(const StageData& stage);
  static std::uint64_t vertexBytesOf(const StageData& stage);

  // Shelf packing of the pictures, tallest first, into 2048 x 2048 layers;
  // layers gets the number used (1 without pictures). Pictures larger than a
  // layer are logged and left unplaced.
  static std::vector<Place> packPictures(const std::vector<std::shared_ptr<const ReplImage>>& pictures,
                                         int& layers);
  // The atlas and the per-set lookup maps of a stage's pack pictures.
  void uploadReplacements(const StageReplacements& replacements, GpuStage& gpu) const;
  // The mesh's vertices with the stage's colour keys applied (a patched copy
  // in scratch, or the mesh's own when the stage has none).
  static const std::vector<Vertex>& replPatched(const GpuStage& gpu, const Mesh& mesh,
                                                std::vector<Vertex>& scratch);

  // Draws into the bound framebuffer; needs a successful init.
  void draw(const std::vector<DrawItem>& items, const Camera& camera, int width, int height,
            const RenderOptions& options);
  // The bound framebuffer's pixels from (0, 0): RGB, rows top first.
  static std::vector<std::uint8_t> readBack(int width, int height);
  // What draw draws into a framebuffer of its own (RGBA8 with a 24-bit depth
  // buffer of that size), read back; empty when it cannot be made complete.
  static std::vector<std::uint8_t> offscreenImage(int width, int height, const std::function<void()>& draw);
  // The same, draw told the framebuffer's name, which it leaves bound.
  static std::vector<std::uint8_t> offscreenImageIn(int width, int height,
                                                    const std::function<void(unsigned framebuffer)>& draw);
  // The items drawn so, and read back.
  std::vector<std::uint8_t> drawToImage(const std::vector<DrawItem>& items, const Camera& camera, int width,
                                        int height, const RenderOptions& options);

  float rampStops[2][5][3] = {};
  std::uint64_t drawCalls = 0, stateCalls = 0, triangles = 0;
  std::uint64_t textureBytes = 0, vertexBytes = 0;
  float eyeOffset[3] = {};
  int debugTie = 0;
  bool pcSortKeys = false;
  bool debugIds = false;
  std::vector<std::string> idNames;
  const VrEye* vrEye = nullptr;
  float viewProj[16] = {};
  std::map<std::uint32_t, std::pair<float, float>> uvScroll;
  // Every draw through the general world programs, no variant (a
  // developer's check that the variants draw the same).
  bool generalPrograms = false;
  // The world programs built so far, general and variants.
  std::size_t programCount() const { return programs_.programCount(); }

 private:
  struct Resolved {
    GpuStage* stage = nullptr;  // its sets' filter states change as they are drawn
    const std::vector<Range>* ranges = nullptr;
  };

  std::map<const StageData*, GpuStage> stages_;
  std::map<const StageData*, std::pair<std::uint64_t, std::uint64_t>> stageBytes_;
  std::vector<Resolved> resolved_;
  WorldPrograms programs_;
  unsigned palAnimTex_ = 0, spareUintTex_ = 0, spareRgbaTex_ = 0, spareArrayTex_ = 0;
  unsigned coverTex_ = 0;
  int coverW_ = 0, coverH_ = 0;
  bool sortFragDepth_ = false;
  std::vector<std::size_t> drawOrder_, scratchOrder_;
};

}  // namespace vesk
