// A synthetic frame for the drawing benchmarks: 300 PC models of a strip of
// lit triangles across the view, each at its own depth, so they overlap.
#pragma once

#include <cstdint>
#include <vector>

#include "render/renderer.h"

namespace vesk::bench {

constexpr int kSceneItems = 300;

struct SyntheticScene {
  StageData stage;
  std::vector<Placement> placements;
  std::vector<DrawItem> items;
};

// Each item a strip of `triangles` small triangles (two a quad).
inline SyntheticScene syntheticScene(int triangles) {
  SyntheticScene s;
  TextureSet t;
  t.width = t.height = 2;
  t.pages.push_back(std::vector<std::uint8_t>(16, 200));
  s.stage.textureSets.push_back(t);
  Model m;
  m.id = 1;
  m.textureSet = 0;
  Mesh mesh;
  mesh.textureSet = 0;
  const float step = 20.0f / static_cast<float>(triangles / 2);
  for (int q = 0; q < triangles / 2; ++q) {
    const float x0 = -10 + step * static_cast<float>(q), x1 = x0 + step;
    const float corners[6][2] = {{x0, -5}, {x1, -5}, {x1, 5}, {x0, -5}, {x1, 5}, {x0, 5}};
    for (const auto& c : corners) {
      Vertex v{};
      v.pos[0] = c[0], v.pos[1] = c[1];
      v.uv[0] = (c[0] - x0) / step * 2, v.uv[1] = c[1] + 5;
      v.nrm[2] = -1;
      v.flags = 1;
      v.color[3] = 255;
      v.pal = 1024;
      mesh.vertices.push_back(v);
    }
  }
  m.meshes.push_back(std::move(mesh));
  s.stage.models[1] = std::move(m);
  s.placements.resize(kSceneItems);
  for (int i = 0; i < kSceneItems; ++i) {
    s.placements[static_cast<std::size_t>(i)].id = static_cast<std::uint32_t>(i);
    s.placements[static_cast<std::size_t>(i)].pos[2] =
        10 + 0.05f * static_cast<float>((i * 37) % kSceneItems);
  }
  for (int i = 0; i < kSceneItems; ++i) {
    DrawItem d;
    d.stage = &s.stage;
    d.model = &s.stage.models.at(1);
    d.placement = &s.placements[static_cast<std::size_t>(i)];
    s.items.push_back(d);
  }
  return s;
}

}  // namespace vesk::bench
