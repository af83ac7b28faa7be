// Small synthetic stages for the view's tests.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "assets/draw_item.h"
#include "assets/scene.h"

namespace vesk::test {

using Tri = std::array<std::array<float, 3>, 3>;

// A model of the given triangles in one mesh of the given variant, its
// bounds computed.
inline Model modelOf(std::uint32_t id, const std::vector<Tri>& tris, int variant = -1, std::string name = {}) {
  Model m;
  m.id = id;
  m.name = std::move(name);
  m.textureSet = 0;
  Mesh mesh;
  mesh.variant = variant;
  for (const Tri& t : tris)
    for (const auto& p : t) {
      Vertex v{};
      for (int k = 0; k < 3; ++k) v.pos[k] = p[k];
      mesh.vertices.push_back(v);
    }
  m.meshes.push_back(std::move(mesh));
  m.computeBounds();
  return m;
}

// A model of one triangle spanning the box from lo to hi.
inline Model boxModel(std::uint32_t id, std::array<float, 3> lo, std::array<float, 3> hi, std::string name = {}) {
  return modelOf(id, {Tri{lo, {hi[0], lo[1], lo[2]}, hi}}, -1, std::move(name));
}

// A model without triangles.
inline Model emptyModel(std::uint32_t id, std::string name = {}) {
  Model m;
  m.id = id;
  m.name = std::move(name);
  return m;
}

inline Placement placementOf(std::uint32_t id, std::int32_t row, float x = 0) {
  Placement p;
  p.id = p.model = id;
  p.row = row;
  p.pos[0] = x;
  return p;
}

// A PC world of piece 10 alone, a 20-unit box placed without an index.
inline std::unique_ptr<StageData> pcWorldOfOnePiece() {
  auto s = std::make_unique<StageData>();
  s->source = Source::Pc;
  s->models[10] = boxModel(10, {0, 0, 0}, {20, 20, 20});
  s->placements = {placementOf(10, -1)};
  return s;
}

// An arcade texture set serving a texture area, small enough to upload
// quickly.
inline TextureSet arcadeSetOfArea(int area) {
  TextureSet t;
  t.arcade = true;
  t.tag = static_cast<std::uint32_t>(area);
  t.width = 8, t.height = 4;
  t.pages.assign(2, std::vector<std::uint8_t>(32, 5));
  t.luma.assign(16384, 1);
  t.xlat.assign(24576, 2);
  t.basePalette.assign(1024, 0);
  return t;
}

// An arcade stage of models first and first + 1 (the second drawn only with
// texture set 1) at placement indices 0 and 1 in one zone, with texture sets
// of the given areas.
inline std::unique_ptr<StageData> arcadePairStage(std::uint32_t first, const std::vector<int>& areas) {
  auto s = std::make_unique<StageData>();
  s->source = Source::Arcade;
  for (std::uint32_t k = 0; k < 2; ++k) {
    s->models[first + k] = boxModel(first + k, {0, 0, 0}, {1, 1, 1});
    s->placements.push_back(placementOf(first + k, static_cast<int>(k), 10.0f * static_cast<float>(k)));
  }
  s->models[first + 1].sets = {1};
  for (int area : areas) s->textureSets.push_back(arcadeSetOfArea(area));
  s->zoneRows = {{0, 1}};
  return s;
}

// The draw items of an arcade stage's placements.
inline std::vector<DrawItem> arcadeItemsOf(const StageData& stage) {
  const StageData* const stages[2] = {nullptr, &stage};
  SourceSelection selection;
  selection.setAll(Source::Arcade);
  return resolveScene(stages, selection);
}

}  // namespace vesk::test
