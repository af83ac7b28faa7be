/*
 * Turns each draw item into a world piece: place moves the corners of its model's triangles by the
 * item's rotation and position, and the box grows around them. inPlay is left empty for the
 * caller.
 */
#include "assets/world_meshes.h"

#include <algorithm>

namespace vesk {
namespace {

void place(const Placement& p, const float* local, float* out) {
  for (int r = 0; r < 3; ++r)
    out[r] = p.rot[3 * r] * local[0] + p.rot[3 * r + 1] * local[1] + p.rot[3 * r + 2] * local[2] + p.pos[r];
}

}  // namespace

WorldPieces worldPiecesOf(const std::vector<DrawItem>& items) {
  WorldPieces out;
  out.pieces.resize(items.size());
  for (std::size_t i = 0; i < items.size(); ++i) {
    const DrawItem& item = items[i];
    WorldPiece& piece = out.pieces[i];
    if (!item.placement) continue;
    std::copy(item.placement->pos, item.placement->pos + 3, piece.boxMin);
    std::copy(item.placement->pos, item.placement->pos + 3, piece.boxMax);
    if (!item.model) continue;
    bool first = true;
    for (const Mesh& mesh : item.model->meshes) {
      // Meshes are skipped only when both variants are set and differ; an item of negative variant
      // takes them all.
      if (mesh.variant >= 0 && item.variant >= 0 && mesh.variant != item.variant) continue;
      const std::size_t n = mesh.vertices.empty() ? mesh.keptPositions.size() / 3 : mesh.vertices.size();
      std::vector<float>& list = piece.triangles[mesh.pass == 1 ? 1 : 0];
      for (std::size_t v = 0; v + 2 < n; v += 3) {
        const std::size_t at = list.size();
        list.resize(at + 12, 0.0f);
        for (std::size_t c = 0; c < 3; ++c) {
          const float* local = mesh.vertices.empty() ? &mesh.keptPositions[3 * (v + c)] : mesh.vertices[v + c].pos;
          // Taken after the resize, which may move the list's storage. Corners fill floats 0 to 8;
          // 9 to 11 stay zero.
          float* world = &list[at + 3 * c];
          place(*item.placement, local, world);
          for (int k = 0; k < 3; ++k) {
            // The first corner replaces the placement's position, which would otherwise stretch
            // the box.
            piece.boxMin[k] = first ? world[k] : std::min(piece.boxMin[k], world[k]);
            piece.boxMax[k] = first ? world[k] : std::max(piece.boxMax[k], world[k]);
          }
          first = false;
        }
      }
    }
  }
  return out;
}

}  // namespace vesk
