/*
 * Sorts a stage's triangles into walls and ground for the rag dolls. Each placed model becomes one
 * object in world space, with 12 floats per triangle: three corners, then the unit normal. Models
 * without a placement stay in their own space as props of 9 floats per triangle, which
 * GameView::moveRagdollWalls transforms and appends behind the placed objects. staticCount marks
 * that border, so build has to run before the moving props are added.
 */
#include "game/view/ragdoll_walls.h"

#include <SDL3/SDL.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <set>

namespace vesk::game {
namespace {

// A triangle this steep or flatter (|n.y| / |n| at least 0.6, 53 degrees
// from vertical) is ground.
constexpr float kGroundSlope = 0.6f;
// Compared with the length of the cross product, which is twice the triangle's area; it also keeps
// the later division away from zero.
constexpr float kDegenerate = 0.0001f;
constexpr float kPropMinHeight = 10.0f;
constexpr float kPropMinWidth = 6.0f;
constexpr std::size_t kPropMostTriangles = 3000;

using Vec = std::array<float, 3>;

Vec normalOf(const Vec& a, const Vec& b, const Vec& c) {
  const Vec u{b[0] - a[0], b[1] - a[1], b[2] - a[2]};
  const Vec v{c[0] - a[0], c[1] - a[1], c[2] - a[2]};
  return {u[1] * v[2] - u[2] * v[1], u[2] * v[0] - u[0] * v[2], u[0] * v[1] - u[1] * v[0]};
}

float lengthOf(const Vec& n) { return std::sqrt(n[0] * n[0] + n[1] * n[1] + n[2] * n[2]); }

// Calls f(a, b, c) for each triangle of the model's meshes drawn with its own
// variant, vertices taken three at a time; a last short group is ignored.
template <class F>
void eachTriangle(const Model& model, F&& f) {
  for (const Mesh& mesh : model.meshes) {
    // A negative variant is taken with any texture set.
    if (mesh.variant >= 0 && mesh.variant != model.textureSet) continue;
    const std::vector<Vertex>& v = mesh.vertices;
    // Adding 3 to i, rather than subtracting it from the size, keeps an empty mesh from wrapping
    // the unsigned count.
    for (std::size_t i = 0; i + 3 <= v.size(); i += 3) {
      auto p = [&](std::size_t k) { return Vec{v[k].pos[0], v[k].pos[1], v[k].pos[2]}; };
      f(p(i), p(i + 1), p(i + 2));
    }
  }
}

void widen(std::array<float, 3>& lo, std::array<float, 3>& hi, const Vec& p) {
  for (int k = 0; k < 3; ++k) {
    lo[k] = std::min(lo[k], p[k]);
    hi[k] = std::max(hi[k], p[k]);
  }
}

void append(std::vector<float>& out, const Vec& p) { out.insert(out.end(), p.begin(), p.end()); }

}  // namespace

// Starts from empty tables, so it can be called again for another stage. It reads the meshes'
// vertices, which must still be in memory: a mesh emptied after its upload gives no triangles.
void RagdollWalls::build(const StageData& world) {
  objs.clear();
  live.clear();
  byPlacement.clear();
  props.clear();
  staticCount = 0;
  const auto start = std::chrono::steady_clock::now();

  // Models that no placement uses may be moved around by the game.
  std::set<std::uint32_t> placed;
  for (const Placement& p : world.placements) placed.insert(p.model);
  std::size_t propTriangles = 0;
  for (const auto& [id, model] : world.models) {
    if (placed.count(id) != 0) continue;
    std::vector<float> tris;
    // The box starts inside out, so the first corner sets both ends.
    std::array<float, 3> lo{1e30f, 1e30f, 1e30f}, hi{-1e30f, -1e30f, -1e30f};
    eachTriangle(model, [&](const Vec& a, const Vec& b, const Vec& c) {
      if (lengthOf(normalOf(a, b, c)) < kDegenerate) return;
      for (const Vec* p : {&a, &b, &c}) {
        append(tris, *p);
        widen(lo, hi, *p);
      }
    });
    const std::size_t count = tris.size() / 9;
    if (count == 0 || count > kPropMostTriangles) continue;
    // A prop must be 10 high and 6 wide in x or z: 12 high and 2 by 7 is kept, 12 high and 5 by 5
    // is not.
    if (hi[1] - lo[1] < kPropMinHeight || std::max(hi[0] - lo[0], hi[2] - lo[2]) < kPropMinWidth) continue;
    propTriangles += count;
    props.emplace(id, std::move(tris));
  }
  SDL_Log("view: the ragdolls' moving props: %zu models, %zu triangles", props.size(), propTriangles);

  std::size_t wallTriangles = 0, groundTriangles = 0;
  for (const Placement& placement : world.placements) {
    const auto found = world.models.find(placement.model);
    if (found == world.models.end()) continue;
    const float* r = placement.rot;
    auto toWorld = [&](const Vec& v) {
      Vec w;
      for (int k = 0; k < 3; ++k) w[k] = r[3 * k] * v[0] + r[3 * k + 1] * v[1] + r[3 * k + 2] * v[2] + placement.pos[k];
      return w;
    };
    Obj obj;
    eachTriangle(found->second, [&](const Vec& va, const Vec& vb, const Vec& vc) {
      const Vec a = toWorld(va), b = toWorld(vb), c = toWorld(vc);
      const Vec n = normalOf(a, b, c);
      const float length = lengthOf(n);
      if (length < kDegenerate) return;
      // The absolute value puts undersides with the ground as well.
      std::vector<float>& out = std::fabs(n[1]) / length >= kGroundSlope ? obj.ground : obj.walls;
      for (const Vec* p : {&a, &b, &c}) {
        append(out, *p);
        widen(obj.min, obj.max, *p);
      }
      append(out, {n[0] / length, n[1] / length, n[2] / length});
    });
    if (obj.walls.empty() && obj.ground.empty()) continue;
    // The index is taken before the push. Objects are skipped when empty, so their indices do not
    // follow the placements'. The key is the placement's address, valid only while the stage's
    // placements stay where they are.
    byPlacement[&placement] = static_cast<int>(objs.size());
    wallTriangles += obj.walls.size() / 12;
    groundTriangles += obj.ground.size() / 12;
    objs.push_back(std::move(obj));
  }
  objectCount = staticCount = objs.size();
  const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
  SDL_Log("view: the ragdolls' walls: %zu triangles, ground %zu, in %zu world objects (%.1f ms)", wallTriangles,
          groundTriangles, objs.size(), ms);
}

}  // namespace vesk::game
