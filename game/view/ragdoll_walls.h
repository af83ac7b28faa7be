// The chapter's world as collision geometry for the rag dolls: the triangles
// of every placed world object split into walls and ground, and the shapes of
// the models the game moves around as props.
#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <vector>

#include "assets/scene.h"

namespace vesk::game {

struct RagdollWalls {
  struct Obj {
    std::array<float, 3> min{1e30f, 1e30f, 1e30f};
    std::array<float, 3> max{-1e30f, -1e30f, -1e30f};
    // World-space triangles, 12 floats each: three vertices, then the unit
    // normal.
    std::vector<float> walls;
    std::vector<float> ground;
  };

  // The placed world objects first (staticCount of them); the drawing appends
  // the frame's moving props and cuts back to staticCount before each frame.
  std::vector<Obj> objs;
  // The objects the rag dolls consider this frame.
  std::vector<std::int32_t> live;
  std::uint64_t objectCount = 0;
  std::map<const Placement*, int> byPlacement;
  // Model-space triangles of the models that are not placed, 9 floats each.
  std::map<std::uint32_t, std::vector<float>> props;
  std::uint64_t staticCount = 0;

  // Rebuilds everything from the stage whose world is drawn; the placement
  // keys point into it.
  void build(const StageData& world);
};

}  // namespace vesk::game
