// Small stages for the texture and model pack tests: an arcade texture set
// with simple colour tables, triangles drawn with a texture rectangle, and
// models added to a stage.
#pragma once

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "assets/scene.h"

namespace vesk::test {

// Two 64 x 64 sheets with their colour tables: luma row r gives the shade
// s the level min(63, s * 4 + r), and the colour translation gives channel
// c, base value b, level l the byte c * 50 + b + l.
inline TextureSet arcadeTextureSet() {
  TextureSet set;
  set.arcade = true;
  set.width = set.height = 64;
  set.pages.assign(2, std::vector<std::uint8_t>(64 * 64, 0));
  set.luma.assign(16384, 0);
  for (int r = 0; r < 128; ++r)
    for (int i = 0; i < 128; ++i)
      set.luma[static_cast<std::size_t>(r * 128 + i)] = static_cast<std::uint8_t>(std::min(63, i / 2 + r));
  set.xlat.assign(24576, 0);
  for (int c = 0; c < 3; ++c)
    for (int b = 0; b < 32; ++b)
      for (int l = 0; l < 256; ++l)
        set.xlat[static_cast<std::size_t>(c * 8192 + b * 256 + l)] = static_cast<std::uint8_t>(c * 50 + b + l);
  set.basePalette.assign(1024, 0);
  return set;
}

// A triangle drawn with a texture rectangle; corners (0,0,0), (1,0,0), (0,1,0).
inline void texturedTriangle(Mesh& mesh, std::uint16_t x, std::uint16_t y, std::uint16_t w, std::uint16_t h,
                             std::uint16_t pal, std::uint8_t luma = 0, std::uint16_t flags = vflag::TEXTURED,
                             std::uint16_t layer = 0) {
  Vertex v{};
  v.rect[0] = x, v.rect[1] = y, v.rect[2] = w, v.rect[3] = h;
  v.flags = flags;
  v.layer = layer;
  v.pal = pal;
  v.color[3] = luma;
  for (int i = 0; i < 3; ++i) {
    v.pos[0] = i == 1 ? 1.0f : 0.0f;
    v.pos[1] = i == 2 ? 1.0f : 0.0f;
    mesh.vertices.push_back(v);
  }
}

// A model of the stage with one empty mesh.
inline Model& addStageModel(StageData& stage, std::uint32_t id, const std::string& name, std::int32_t set = -1) {
  Model& m = stage.models[id];
  m.id = id;
  m.name = name;
  m.textureSet = set;
  m.meshes.emplace_back();
  return m;
}

}  // namespace vesk::test
