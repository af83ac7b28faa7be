// The aim's depth on the processor: a ray against the world pieces in play
// and the draw list's creature parts and skinned bodies, triangles tested
// only inside the boxes the ray already crosses.
#include <cstdlib>
#include <limits>

#include "vr/vr_math.h"
#include "vr/vr_scene.h"

namespace vesk::vr {
namespace {

constexpr std::uint8_t kCreaturePart = 1, kSkinnedBody = 4;
constexpr float kTolerance = 0.5f;  // a ray grazing this close counts
constexpr float kMinFade = 0.05f;   // fainter parts are not aimed at

// How a creature part's box crossed between its triangles counts: 0 not at
// all, 1 the middle of the stretch inside it, any other its entry.
int gapMode() {
  static const int mode = [] {
    const char* v = std::getenv("VESK_AIM_GAP");
    return v ? std::atoi(v) : 0;
  }();
  return mode;
}

bool boxesOnly() {
  static const bool on = std::getenv("VESK_AIM_BOXES") != nullptr;
  return on;
}

bool drawnWith(const Mesh& mesh, const DrawItem& item) {
  return mesh.variant < 0 || item.variant < 0 || mesh.variant == item.variant;
}

// The mesh's triangles against the placed ray, lowering best; false when it
// has no vertices to test.
bool testMesh(const float* o, const float* d, const DrawItem& item, const Mesh& mesh, bool fullOnly,
              float& best, bool& hit) {
  const Placement& p = *item.placement;
  if (!mesh.vertices.empty()) {
    hit |= rayPlacedTriangles(o, d, p.rot, p.pos, mesh.vertices.data(), sizeof(Vertex),
                              unsigned(mesh.vertices.size()), kTolerance, best);
    return true;
  }
  if (fullOnly || mesh.keptPositions.size() < 9) return false;
  hit |= rayPlacedTriangles(o, d, p.rot, p.pos, mesh.keptPositions.data(), 3 * sizeof(float),
                            unsigned(mesh.keptPositions.size() / 3), kTolerance, best);
  return true;
}

}  // namespace

float Scene::cpuRay(const WorldPieces* pieces, const std::vector<DrawItem>& items, const float* o,
                    const float* d, float maxDistance) const {
  float best = maxDistance;
  float gap = 1e30f;
  bool hit = false;

  if (pieces)
    for (std::int32_t index : pieces->inPlay) {
      if (index < 0 || std::size_t(index) >= pieces->pieces.size()) continue;
      const WorldPiece& piece = pieces->pieces[std::size_t(index)];
      float lo[3], hi[3];
      for (int k = 0; k < 3; ++k) {
        lo[k] = piece.boxMin[k] - kTolerance;
        hi[k] = piece.boxMax[k] + kTolerance;
      }
      float tNear = 0, tFar = best;
      if (!rayBox(o, d, lo, hi, tNear, tFar)) continue;
      for (const std::vector<float>& list : piece.triangles)
        hit |= rayTriangles(o, d, list.data(), unsigned(list.size() / 12), kTolerance, best);
    }

  const int gapAt = gapMode();
  for (const DrawItem& item : items) {
    if (!item.model || !item.placement) continue;
    const Placement& p = *item.placement;
    if (item.originKind == kCreaturePart) {
      if (item.fade < kMinFade) continue;
      float nearT = 0, farT = 0;
      if (!rayPlacedBox(o, d, p.rot, p.pos, item.model->boundsMin, item.model->boundsMax, kTolerance,
                        best, nearT, &farT))
        continue;
      const float before = best;
      bool tested = false;
      if (!boxesOnly())
        for (const Mesh& mesh : item.model->meshes)
          if (drawnWith(mesh, item)) tested |= testMesh(o, d, item, mesh, false, best, hit);
      if (tested) {
        if (!(best < before) && gapAt != 0) gap = std::min(gap, gapAt == 1 ? (nearT + farT) / 2 : nearT);
        continue;
      }
      best = nearT;
      hit = true;
    } else if (item.originKind == kSkinnedBody && !boxesOnly()) {
      for (const Mesh& mesh : item.model->meshes)
        if (drawnWith(mesh, item)) testMesh(o, d, item, mesh, true, best, hit);
    }
  }
  if (gap < best) return gap;
  return hit ? best : -1.0f;
}

}  // namespace vesk::vr
