// Small synthetic stages for the view's tests.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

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

}  // namespace vesk::test
