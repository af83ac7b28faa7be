// The renderer of the 3D world: the GPU copies of stages (vertices, sort
// keys, texture sets) and, per frame, the drawing of draw items. A stage's
// copy is keyed by the StageData's address: the caller keeps the StageData
// alive and unmoved while it is uploaded. Everything runs on the thread that
// owns the GL context.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "assets/scene.h"
#include "assets/stage_replacements.h"

namespace vesk {

// Draw Depth: 1 "Arcade Sort", anything else "Depth Buffer".
void setDrawDepth(int mode);
bool drawDepth();
// The depth pre-pass; VESK_PREPASS (read once) overrides it when set.
void setDepthPrepass(bool on);
bool depthPrepass();

class Renderer {
 public:
  // One draw call's worth of a model.
  struct Range {
    int first = 0, count = 0;
    int set = -1;      // texture set; -1: the item's
    int variant = -1;  // -1: every variant
    std::uint8_t late = 0;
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
  };
  // The GPU copy of one stage.
  struct GpuStage {
    unsigned vao = 0, vbo = 0;
    std::map<std::uint32_t, std::vector<Range>> models;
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

  void makeSpareTextures();
  // Without texture packs yet, a stage is uploaded with no replacements.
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

  float rampStops[2][5][3] = {};
  std::uint64_t drawCalls = 0, stateCalls = 0, triangles = 0;
  std::uint64_t textureBytes = 0, vertexBytes = 0;
  float eyeOffset[3] = {};
  int debugTie = 0;
  bool pcSortKeys = false;
  bool debugIds = false;
  std::vector<std::string> idNames;
  float viewProj[16] = {};
  std::map<std::uint32_t, std::pair<float, float>> uvScroll;

 private:
  std::map<const StageData*, GpuStage> stages_;
  std::map<const StageData*, std::pair<std::uint64_t, std::uint64_t>> stageBytes_;
  unsigned palAnimTex_ = 0, spareUintTex_ = 0, spareRgbaTex_ = 0, spareArrayTex_ = 0;
};

}  // namespace vesk
