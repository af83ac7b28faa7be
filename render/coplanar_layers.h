// Decal layers: triangles lying on an earlier triangle of the same mesh get
// a layer 1-3 in bits 13-14 of their flags, which the vertex stage pulls
// toward the camera, so coplanar polygons show in the arcade's order on a
// depth buffer. Untextured triangles just under a translucent texture are
// first flattened onto its plane and moved to the front of the mesh.
#pragma once

#include <cstdint>
#include <map>

#include "assets/scene.h"

namespace vesk {

// Flattens and marks every mesh of the model; the number of triangles put
// on a layer above 0.
int markCoplanarLayers(Model& model);

// The same over every model of a stage, on up to 8 threads (half as many
// with `half`), the calling thread only for 64 models or fewer. Nobody else
// may touch the models until it returns.
int markCoplanarLayersAll(std::map<std::uint32_t, Model>& models, bool half);

}  // namespace vesk
