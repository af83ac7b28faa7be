// The corners of an imported model's triangles as flat lists, for comparing
// a read model with the numbers expected.
#pragma once

#include <vector>

#include "assets/imported_model.h"

namespace vesk::test {

// x, y, z of every corner, triangle after triangle.
inline std::vector<float> cornerPositions(const ImportModel& model) {
  std::vector<float> out;
  for (const ImportModel::Tri& t : model.tris) out.insert(out.end(), t.pos, t.pos + 9);
  return out;
}

// u, v of every corner, triangle after triangle.
inline std::vector<float> cornerUvs(const ImportModel& model) {
  std::vector<float> out;
  for (const ImportModel::Tri& t : model.tris) out.insert(out.end(), t.uv, t.uv + 6);
  return out;
}

}  // namespace vesk::test
