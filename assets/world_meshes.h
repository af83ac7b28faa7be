// The stage's static world as ray-test geometry: one piece per world
// placement, its box and its triangles in world units, and the pieces that
// a frame shows. Built once per stage by the game view; the VR aim's CPU ray
// reads it.
#pragma once

#include <cstdint>
#include <vector>

#include "assets/draw_item.h"

namespace vesk {

struct WorldPiece {
  float boxMin[3] = {};
  float boxMax[3] = {};
  // Triangles of 12 floats (three corners, then three floats not read):
  // [0] the ordinary meshes, [1] the half-transparent ones.
  std::vector<float> triangles[2];
};

struct WorldPieces {
  std::vector<WorldPiece> pieces;
  // Indices into pieces of the ones in play this frame; negative or out of
  // range entries name none.
  std::vector<std::int32_t> inPlay;
};

// One piece per item, in the items' order: the meshes of the item's model
// that its texture variant draws (a mesh of variant -1 with every one),
// from their vertices or, once those are released, their kept positions,
// placed in the world by the item's placement; the box holds the piece's
// triangles. An item without a model or placement, or without triangles,
// gives an empty piece (its box from the placement's position alone).
WorldPieces worldPiecesOf(const std::vector<DrawItem>& items);

}  // namespace vesk
