/*
 * Answers questions about loaded stages and decides what is drawn from them. Triangle counts,
 * bounds and zone lookups read the models and zones, and the Xform functions combine and undo
 * placements. resolveScene ties the parts together: it gathers the object ids each source can
 * draw, asks the SourceSelection which source is preferred, and lists that source's placements, or
 * the other's when the preferred one has nothing drawable.
 */
#include "assets/scene.h"

#include <algorithm>
#include <cmath>
#include <set>

#include "assets/asset_source.h"
#include "assets/draw_item.h"

namespace vesk {

const char* sourceName(Source source) { return source == Source::Pc ? "PC" : "arcade"; }

const char* categoryName(Category category) {
  static constexpr const char* kNames[kCategoryCount] = {"world", "zombies", "bosses",
                                                         "weapons/effects", "humans"};
  const auto i = static_cast<unsigned>(category);
  return i < kCategoryCount ? kNames[i] : "?";
}

std::size_t Model::triangleCount() const {
  // A model without a set of its own counts as set 0: with textureSet -1, a mesh of variant 0 is
  // counted and one of variant 1 is skipped.
  const std::int32_t own = std::max<std::int32_t>(textureSet, 0);
  std::size_t count = 0;
  for (const Mesh& mesh : meshes) {
    if (mesh.variant >= 0 && mesh.variant != own) continue;
    // Once the vertices are released, keptVertexCount stands in for them, so a model still counts
    // as drawable after its upload.
    count += (mesh.vertices.empty() ? mesh.keptVertexCount : mesh.vertices.size()) / 3;
  }
  return count;
}

void Model::computeBounds() {
  // The box starts at a real vertex instead of zero; otherwise a model far from the origin would
  // get bounds that reach back to it.
  const Vertex* first = nullptr;
  for (const Mesh& mesh : meshes)
    if (!mesh.vertices.empty()) {
      first = &mesh.vertices.front();
      break;
    }
  if (!first) return;
  std::copy(first->pos, first->pos + 3, boundsMin);
  std::copy(first->pos, first->pos + 3, boundsMax);
  for (const Mesh& mesh : meshes)
    for (const Vertex& v : mesh.vertices)
      for (int a = 0; a < 3; ++a) {
        boundsMin[a] = std::min(boundsMin[a], v.pos[a]);
        boundsMax[a] = std::max(boundsMax[a], v.pos[a]);
      }
}

Category StageData::categoryOf(std::uint32_t id) const {
  const auto it = categories.find(id);
  return it == categories.end() ? Category::World : it->second;
}

std::int32_t StageData::zoneVariant(const float* p) const {
  const Zone* best = nullptr;
  float bestDist = 0;
  for (const Zone& z : zones) {
    const float dx = z.pos[0] - p[0], dy = z.pos[1] - p[1], dz = z.pos[2] - p[2];
    const float d = dx * dx + dy * dy + dz * dz;
    // Squared distances are enough for comparing. A best zone without a set gives way to the next
    // zone even if that is farther: set -1 at squared distance 1, then set 2 at 9, gives 2.
    if (!best || d < bestDist || best->textureSet < 0) {
      best = &z;
      bestDist = d;
    }
  }
  return best ? best->textureSet : -1;
}

Source SourceSelection::preferred(std::uint32_t id, Category category) const {
  // An override for the single object beats the choice for its category.
  if (const auto it = overrides.find(id); it != overrides.end()) return it->second;
  return byCategory[static_cast<unsigned>(category) % kCategoryCount];
}

void SourceSelection::setAll(Source source) {
  std::fill(std::begin(byCategory), std::end(byCategory), source);
  // Overrides left in place would keep their objects on the old source.
  overrides.clear();
}

Xform operator*(const Xform& a, const Xform& b) {
  Xform r;
  for (int i = 0; i < 3; ++i) {
    for (int j = 0; j < 3; ++j)
      r.m[3 * i + j] = a.m[3 * i] * b.m[j] + a.m[3 * i + 1] * b.m[3 + j] + a.m[3 * i + 2] * b.m[6 + j];
    // b's translation is turned by a before a's own is added, since b acts first.
    r.t[i] = a.m[3 * i] * b.t[0] + a.m[3 * i + 1] * b.t[1] + a.m[3 * i + 2] * b.t[2] + a.t[i];
  }
  return r;
}

Xform inverse(const Xform& x) {
  // The cofactors of the first row give the determinant and, divided by it, the first column of
  // the inverse.
  const float* m = x.m;
  const float c00 = m[4] * m[8] - m[5] * m[7];
  const float c01 = m[5] * m[6] - m[3] * m[8];
  const float c02 = m[3] * m[7] - m[4] * m[6];
  const float det = m[0] * c00 + m[1] * c01 + m[2] * c02;
  Xform r;
  if (std::fabs(det) < 1e-12f) return r;
  const float inv = 1.0f / det;
  r.m[0] = c00 * inv;
  r.m[1] = (m[2] * m[7] - m[1] * m[8]) * inv;
  r.m[2] = (m[1] * m[5] - m[2] * m[4]) * inv;
  r.m[3] = c01 * inv;
  r.m[4] = (m[0] * m[8] - m[2] * m[6]) * inv;
  r.m[5] = (m[2] * m[3] - m[0] * m[5]) * inv;
  r.m[6] = c02 * inv;
  r.m[7] = (m[1] * m[6] - m[0] * m[7]) * inv;
  r.m[8] = (m[0] * m[4] - m[1] * m[3]) * inv;
  // Needs the finished inverse matrix: from q = m p + t follows p = inverse(m) q - inverse(m) t.
  for (int i = 0; i < 3; ++i)
    r.t[i] = -(r.m[3 * i] * x.t[0] + r.m[3 * i + 1] * x.t[1] + r.m[3 * i + 2] * x.t[2]);
  return r;
}

void toPlacement(const Xform& x, Placement& out) {
  std::copy(x.t, x.t + 3, out.pos);
  std::copy(x.m, x.m + 9, out.rot);
}

Xform fromPlacement(const Placement& p) {
  Xform x;
  std::copy(p.rot, p.rot + 9, x.m);
  std::copy(p.pos, p.pos + 3, x.t);
  return x;
}

void AssetSource::requestModels(std::int32_t stage, const std::vector<std::uint32_t>& keys) {
  auto& list = requested[stage];
  list.insert(list.end(), keys.begin(), keys.end());
}

namespace {

bool drawable(const StageData& stage, std::uint32_t key) {
  const auto it = stage.models.find(key);
  return it != stage.models.end() && it->second.triangleCount() > 0;
}

}  // namespace

std::vector<DrawItem> resolveScene(const StageData* const stages[2],
                                   const SourceSelection& selection) {
  // Ids with at least one drawable placement, per source and together. The ordered set makes the
  // items come out by ascending id.
  std::set<std::uint32_t> held[2], all;
  for (int s = 0; s < 2; ++s) {
    const StageData* st = stages[s];
    if (!st || st->placements.empty() || st->models.empty()) continue;
    for (const Placement& p : st->placements)
      if (drawable(*st, p.model)) {
        held[s].insert(p.id);
        all.insert(p.id);
      }
  }
  std::vector<DrawItem> items;
  for (const std::uint32_t id : all) {
    Category category = Category::World;
    // When both sources hold the object, the PC stage decides its category.
    if (stages[0] && held[0].count(id))
      category = stages[0]->categoryOf(id);
    else if (stages[1] && held[1].count(id))
      category = stages[1]->categoryOf(id);
    const auto wanted = static_cast<unsigned>(selection.preferred(id, category));
    int use = -1;
    if (wanted <= 1 && held[wanted].count(id))
      use = static_cast<int>(wanted);
    else if (wanted <= 1 && held[1 - wanted].count(id))
      use = static_cast<int>(1 - wanted);
    if (use < 0) continue;
    // Not null: an id enters held[use] only from an existing stage.
    const StageData& st = *stages[use];
    for (const Placement& p : st.placements) {
      if (p.id != id || !drawable(st, p.model)) continue;
      DrawItem item;
      // The item points into the stage, so the stage must outlive it and its placements must not
      // be reallocated meanwhile.
      item.stage = &st;
      item.model = &st.models.at(p.model);
      item.placement = &p;
      item.variant = item.model->textureSet;
      items.push_back(item);
    }
  }
  return items;
}

}  // namespace vesk
