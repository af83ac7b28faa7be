/*
 * Checks that worldPiecesOf turns draw items into triangles and bounding boxes in world
 * coordinates. One item with a turned and shifted placement has three small meshes, so its numbers
 * can be worked by hand. Two items without a model check that such an item still gets a piece at
 * its own index.
 */
#include "assets/world_meshes.h"

#include <gtest/gtest.h>

#include <vector>

namespace vesk {
namespace {

Mesh triangle(float x, std::int32_t variant, std::uint8_t pass, bool kept) {
  Mesh m;
  m.variant = variant;
  m.pass = pass;
  const float corners[3][3] = {{x, 0, 0}, {x, 1, 0}, {x, 0, 2}};
  for (const auto& c : corners) {
    // A kept mesh holds bare xyz floats instead of vertices, so the test covers both sources of
    // positions.
    if (kept) {
      m.keptPositions.insert(m.keptPositions.end(), c, c + 3);
      continue;
    }
    Vertex v{};
    v.pos[0] = c[0], v.pos[1] = c[1], v.pos[2] = c[2];
    m.vertices.push_back(v);
  }
  return m;
}

TEST(WorldPieces, OnePieceAnItemInWorldUnits) {
  Model model;
  model.meshes = {triangle(1, -1, 0, false), triangle(2, 5, 1, true), triangle(3, 6, 0, false)};
  // A quarter turn about z (x to y), then 10 along x.
  Placement p;
  const float rot[9] = {0, -1, 0, 1, 0, 0, 0, 0, 1};
  std::copy(rot, rot + 9, p.rot);
  p.pos[0] = 10;
  DrawItem item;
  item.model = &model;
  item.placement = &p;
  item.variant = 5;  // the variant-6 mesh is not drawn
  DrawItem noModel;
  noModel.placement = &p;

  const WorldPieces w = worldPiecesOf({item, DrawItem{}, noModel});
  ASSERT_EQ(w.pieces.size(), 3u);
  EXPECT_TRUE(w.inPlay.empty());
  const WorldPiece& piece = w.pieces[0];
  // Local (x, y, z) lies at (10 - y, x, z).
  EXPECT_EQ(piece.triangles[0], (std::vector<float>{10, 1, 0, 9, 1, 0, 10, 1, 2, 0, 0, 0}));
  // The index is the mesh's pass: corner (2, 1, 0) becomes (10 - 1, 2, 0).
  EXPECT_EQ(piece.triangles[1], (std::vector<float>{10, 2, 0, 9, 2, 0, 10, 2, 2, 0, 0, 0}));
  EXPECT_EQ(std::vector<float>(piece.boxMin, piece.boxMin + 3), (std::vector<float>{9, 1, 0}));
  // One box spans both passes; the variant-6 mesh at x = 3 would raise the y maximum to 3.
  EXPECT_EQ(std::vector<float>(piece.boxMax, piece.boxMax + 3), (std::vector<float>{10, 2, 2}));
  for (int k : {1, 2}) {
    EXPECT_TRUE(w.pieces[k].triangles[0].empty());
    EXPECT_TRUE(w.pieces[k].triangles[1].empty());
  }
  EXPECT_EQ(w.pieces[2].boxMin[0], 10);  // the placement's point
}

}  // namespace
}  // namespace vesk
