/*
 * Checks how triangles lying on one another in a mesh are given layers, so that later ones count
 * as above earlier ones. The tests build small meshes with addTri, let the marker change the
 * models in place, and read the layer back from bits 13 and 14 of the vertex flags. The returned
 * number counts the triangles given a layer above 0. The last test compares the run over a whole
 * map of models with a plain loop over the same models.
 */
#include "render/coplanar_layers.h"

#include <gtest/gtest.h>

#include <random>

namespace {

using vesk::Mesh;
using vesk::Model;
using vesk::Vertex;
namespace vflag = vesk::vflag;

struct P {
  float x, y, z;
};

// Vertices are not shared or indexed: triangle t is the three from 3t on. The order of a, b and c
// decides which way it faces, which matters because triangles facing opposite ways are not
// layered.
void addTri(Mesh& m, P a, P b, P c, std::uint16_t flags = 0) {
  for (P p : {a, b, c}) {
    Vertex v{};
    v.pos[0] = p.x, v.pos[1] = p.y, v.pos[2] = p.z;
    v.flags = flags;
    m.vertices.push_back(v);
  }
}

int layerOf(const Mesh& m, std::size_t tri) { return m.vertices[3 * tri].flags >> 13 & 3; }

Model modelOf(Mesh mesh) {
  Model m;
  m.meshes.push_back(std::move(mesh));
  return m;
}

TEST(CoplanarLayers, StackedTrianglesTakeLayersUpToThree) {
  Mesh mesh;
  for (int i = 0; i < 5; ++i) addTri(mesh, {0, 0, 0}, {4, 0, 0}, {0, 4, 0}, 0x0105);
  Model m = modelOf(mesh);
  // Five triangles in one place take layers 0, 1, 2, 3 and 3, so four of them are marked; the
  // layer stops at 3 because it has two bits.
  EXPECT_EQ(vesk::markCoplanarLayers(m), 4);
  const Mesh& out = m.meshes[0];
  for (auto [tri, layer] : {std::pair{0, 0}, {1, 1}, {2, 2}, {3, 3}, {4, 3}}) EXPECT_EQ(layerOf(out, tri), layer) << tri;
  for (const Vertex& v : out.vertices) EXPECT_EQ(v.flags & 0x1FFF, 0x0105) << "other bits kept";
  // Vertices 12 to 14 are the fifth triangle. Without a mask the shift also shows that bit 15
  // stays clear.
  for (int i = 0; i < 3; ++i) EXPECT_EQ(out.vertices[12 + i].flags >> 13, 3) << "all three vertices";
}

// Each case puts a second triangle against a base at z = 0 facing +z. The limit is not the same on
// both sides: 0.08 in front still counts, while behind 0.04 counts and 0.08 does not. The tilted
// case has a normal of (-2, 0, 16), so its cosine is 16 / 16.12 = 0.992, just under 0.995.
TEST(CoplanarLayers, DistanceOverlapAndDegenerateCases) {
  struct Case {
    const char* what;
    P a, b, c;
    int layer;
  } cases[] = {
      {"0.08 in front", {0, 0, 0.08f}, {4, 0, 0.08f}, {0, 4, 0.08f}, 1},
      {"0.08 behind", {0, 0, -0.08f}, {4, 0, -0.08f}, {0, 4, -0.08f}, 0},
      {"0.04 behind", {0, 0, -0.04f}, {4, 0, -0.04f}, {0, 4, -0.04f}, 1},
      {"touching along the hypotenuse", {4, 0, 0}, {4, 4, 0}, {0, 4, 0}, 0},
      {"inside, small", {1, 1, 0}, {2, 1, 0}, {1, 2, 0}, 1},
      {"tilted beyond 0.995", {0, 0, 0}, {4, 0, 0.5f}, {0, 4, 0}, 0},
      {"facing away", {0, 0, 0}, {0, 4, 0}, {4, 0, 0}, 0},
      {"degenerate", {0, 0, 0}, {1, 1, 0}, {2, 2, 0}, 0},
  };
  for (const Case& c : cases) {
    Mesh mesh;
    addTri(mesh, {0, 0, 0}, {4, 0, 0}, {0, 4, 0});
    addTri(mesh, c.a, c.b, c.c);
    Model m = modelOf(mesh);
    // Together with the layer check below, the count shows that the base triangle itself stays at
    // layer 0.
    EXPECT_EQ(vesk::markCoplanarLayers(m), c.layer ? 1 : 0) << c.what;
    EXPECT_EQ(layerOf(m.meshes[0], 1), c.layer) << c.what;
  }
}

TEST(CoplanarLayers, UntexturedTriangleUnderATranslucentTextureIsFlattenedFirst) {
  Mesh mesh;
  const std::uint16_t decal = vflag::TEXTURED | vflag::TRANSLUCENT;
  addTri(mesh, {0, 0, 0}, {4, 0, 0}, {0, 4, 0}, decal);
  addTri(mesh, {5, 5, 1}, {6, 5, 1}, {5, 6, 1});  // elsewhere, kept in place
  // Comes last in the mesh but lies 0.03 beneath the translucent texture, so it has to move ahead
  // of it to be drawn under it.
  addTri(mesh, {1, 1, -0.03f}, {2, 1, -0.03f}, {1, 2, -0.03f});
  Model m = modelOf(mesh);
  EXPECT_EQ(vesk::markCoplanarLayers(m), 1);
  const Mesh& out = m.meshes[0];
  ASSERT_EQ(out.vertices.size(), 9u);
  EXPECT_EQ(out.vertices[0].pos[0], 1) << "the flattened triangle leads";
  for (int i = 0; i < 3; ++i) EXPECT_FLOAT_EQ(out.vertices[i].pos[2], 0) << "on the texture's plane";
  EXPECT_EQ(layerOf(out, 0), 0);
  EXPECT_EQ(out.vertices[3].flags & decal, decal);
  EXPECT_EQ(layerOf(out, 1), 1) << "the texture now comes later and lies above";
  EXPECT_EQ(out.vertices[6].pos[0], 5);
  EXPECT_EQ(layerOf(out, 2), 0);

  Mesh tiny;
  addTri(tiny, {0, 0, 0}, {1, 0, 0}, {0, 1, 0}, decal);
  // Two vertices make no whole triangle; the mesh must come back unmarked and with its size
  // unchanged.
  tiny.vertices.resize(2);
  Model t = modelOf(tiny);
  EXPECT_EQ(vesk::markCoplanarLayers(t), 0);
  EXPECT_EQ(t.meshes[0].vertices.size(), 2u);
}

// Models of random stacked decals, for comparing the threaded run with the
// plain one.
std::map<std::uint32_t, Model> randomModels(int count) {
  // The fixed seed makes every call with the same count return equal models. The test depends on
  // that, since marking changes its input and each run needs a new set.
  std::mt19937 rng(3);
  std::uniform_real_distribution<float> u(0, 3);
  std::map<std::uint32_t, Model> models;
  for (int i = 0; i < count; ++i) {
    Mesh mesh;
    for (int t = 0; t < 40; ++t) {
      // Rounding down puts the triangles on a few heights 0.05 apart, close enough for many of
      // them to be layered.
      const float x = u(rng), y = u(rng), z = std::floor(u(rng)) * 0.05f;
      addTri(mesh, {x, y, z}, {x + 1, y, z}, {x, y + 1, z}, t % 7 == 0 ? vflag::TEXTURED | vflag::TRANSLUCENT : 0);
    }
    models[static_cast<std::uint32_t>(i)] = modelOf(mesh);
  }
  return models;
}

TEST(CoplanarLayers, AllModelsGiveTheSameWithOrWithoutThreads) {
  for (int count : {10, 500}) {
    auto threaded = randomModels(count);
    auto plain = randomModels(count);
    int expected = 0;
    for (auto& [id, m] : plain) expected += vesk::markCoplanarLayers(m);
    // Guards against an empty comparison in which nothing was marked at all.
    EXPECT_GT(expected, 0);
    for (bool half : {false, true}) {
      auto copy = randomModels(count);
      EXPECT_EQ(vesk::markCoplanarLayersAll(copy, half), expected) << count;
      // Only the full run is kept for the vertex comparison; the run with half set is checked by
      // its count alone.
      if (!half) threaded = std::move(copy);
    }
    for (auto& [id, m] : plain) {
      const auto& a = m.meshes[0].vertices;
      const auto& b = threaded.at(id).meshes[0].vertices;
      ASSERT_EQ(a.size(), b.size());
      for (std::size_t i = 0; i < a.size(); ++i) {
        ASSERT_EQ(a[i].flags, b[i].flags) << id << " " << i;
        // The height is compared as well as the flags, because flattening moves vertices.
        ASSERT_EQ(a[i].pos[2], b[i].pos[2]) << id << " " << i;
      }
    }
  }
}

}  // namespace
