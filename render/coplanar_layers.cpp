/*
 * Moves untextured triangles onto the plane of a translucent textured triangle they nearly touch,
 * then writes a layer number into the vertex flags of triangles that lie over earlier ones. Both
 * steps read a mesh as a flat vertex list, three to a triangle, and "earlier" means nearer its
 * start. So flatten has to run before markLayers, because it reorders the list from which the
 * layers are worked out. markCoplanarLayersAll hands whole models to threads, which share the
 * environment switches and a running total of flattened triangles.
 */
#include "render/coplanar_layers.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <thread>
#include <unordered_map>
#include <vector>

namespace vesk {

namespace {

struct V3 {
  float x = 0, y = 0, z = 0;
};
V3 operator-(V3 a, V3 b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
V3 operator+(V3 a, V3 b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
V3 operator*(float s, V3 a) { return {s * a.x, s * a.y, s * a.z}; }
float dot(V3 a, V3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
V3 cross(V3 a, V3 b) { return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x}; }
float length(V3 a) { return std::sqrt(dot(a, a)); }
V3 pos(const Vertex& v) { return {v.pos[0], v.pos[1], v.pos[2]}; }

constexpr float kTiny = 0.000001f;
// These bits are cleared before a new layer is put in; without that, an old layer 1 under a new
// layer 2 would read as 3.
constexpr std::uint16_t kLayerMask = 0x6000;

struct Tri {
  V3 p[3];
  V3 n;
  float d = 0;
  int layer = 0;
};

// The normal's direction follows the winding of the corners. When the cross product is no longer
// than kTiny, n and d stay 0, so callers test length(n) > 0 before they use the plane dot(n, p) =
// d.
Tri triOf(const Vertex* v) {
  Tri t;
  for (int i = 0; i < 3; ++i) t.p[i] = pos(v[i]);
  const V3 raw = cross(t.p[1] - t.p[0], t.p[2] - t.p[0]);
  const float len = length(raw);
  if (len > kTiny) t.n = (1.0f / len) * raw;
  t.d = dot(t.n, t.p[0]);
  return t;
}

V3 centroid(const Tri& t) { return (1.0f / 3.0f) * (t.p[0] + t.p[1] + t.p[2]); }

// p strictly inside b: every edge test above the margin.
bool inside(const Tri& b, V3 p, float margin) {
  for (int i = 0; i < 3; ++i) {
    const V3 bi = b.p[i], bj = b.p[(i + 1) % 3];
    // The value is the edge's length times the distance of p from the edge, positive on the inner
    // side. With margin 0 a point exactly on an edge still fails, and a zero normal makes the test
    // fail for any point.
    if (!(dot(cross(bj - bi, p - bi), b.n) > margin)) return false;
  }
  return true;
}

// Whether any of seven sample points of a lies strictly inside b: the
// centroid, and the corners and edge midpoints pulled 20 % toward it.
bool overlap(const Tri& a, const Tri& b) {
  const V3 c = centroid(a);
  if (inside(b, c, 0.0001f)) return true;
  for (int k = 0; k < 3; ++k) {
    if (inside(b, c + 0.8f * (a.p[k] - c), 0.0001f)) return true;
    const V3 mid = 0.5f * (a.p[k] + a.p[(k + 1) % 3]);
    if (inside(b, c + 0.8f * (mid - c), 0.0001f)) return true;
  }
  return false;
}

// Packs three rounded normal components into five bits each. They run from -8 to 8, or -9 to 9 for
// a neighbouring cell, so adding 16 keeps them positive and below 32. The normal (0, 0, 1) rounds
// to (0, 0, 8) and gives the key 16920.
int normalKey(int qx, int qy, int qz) { return ((qx + 16) << 10) | ((qy + 16) << 5) | (qz + 16); }

struct Switches {
  bool noFlatten = std::getenv("VESK_NO_FLATTEN") != nullptr;
  bool logFlatten = std::getenv("VESK_LOG_FLATTEN") != nullptr;
  bool explain = false;
  std::uint32_t explainId = 0;
  Switches() {
    if (const char* k = std::getenv("VESK_COPLANAR_KEY")) {
      explain = true;
      // Base 16 accepts the id with or without 0x; text that is no hex number gives 0.
      explainId = static_cast<std::uint32_t>(std::strtoul(k, nullptr, 16));
    }
  }
};
const Switches& switches() {
  // Read once, on first use; the language makes this initialisation safe when several workers
  // arrive together.
  static const Switches s;
  return s;
}

std::atomic<int> gFlattened{0};

// Untextured triangles just under a translucent textured one move onto its
// plane and to the front of the mesh.
int flatten(Mesh& mesh) {
  const std::size_t tris = mesh.vertices.size() / 3;
  std::vector<Tri> bases;
  for (std::size_t t = 0; t < tris; ++t) {
    const std::uint16_t f = mesh.vertices[3 * t].flags;
    if ((f & vflag::TEXTURED) && (f & vflag::TRANSLUCENT)) bases.push_back(triOf(&mesh.vertices[3 * t]));
  }
  if (bases.empty()) return 0;
  std::vector<Vertex> flat, kept;
  for (std::size_t t = 0; t < tris; ++t) {
    Vertex* v = &mesh.vertices[3 * t];
    const Tri tri = triOf(v);
    const Tri* taker = nullptr;
    if (!(v[0].flags & vflag::TEXTURED) && length(tri.n) > 0) {
      const V3 c = centroid(tri);
      for (const Tri& b : bases) {
        // The normals may differ by about 25 degrees, and the centroid may lie up to 0.05 on
        // either side of the base's plane. The first base that fits is taken.
        if (length(b.n) > 0 && dot(tri.n, b.n) >= 0.9f && std::fabs(dot(b.n, c) - b.d) <= 0.05f &&
            inside(b, c, 0)) {
          taker = &b;
          break;
        }
      }
    }
    if (!taker) {
      kept.insert(kept.end(), v, v + 3);
      continue;
    }
    for (int i = 0; i < 3; ++i) {
      Vertex moved = v[i];
      const V3 p = pos(moved);
      // Drops the corner along the base's normal onto its plane: with n = (0, 0, 1) and d = 1, a
      // corner at z = 0.97 moves to z = 1.
      const V3 q = p - (dot(taker->n, p) - taker->d) * taker->n;
      moved.pos[0] = q.x, moved.pos[1] = q.y, moved.pos[2] = q.z;
      flat.push_back(moved);
    }
  }
  const int count = static_cast<int>(flat.size() / 3);
  if (count == 0) return 0;
  // A partial last triangle (never made by the sources) stays at the end.
  kept.insert(kept.end(), mesh.vertices.begin() + static_cast<std::ptrdiff_t>(3 * tris), mesh.vertices.end());
  // Flattened triangles go first, so that markLayers meets them before the translucent triangle
  // and can raise that one above them.
  flat.insert(flat.end(), kept.begin(), kept.end());
  mesh.vertices = std::move(flat);
  return count;
}

int markLayers(Mesh& mesh, const Model& model) {
  const std::size_t tris = mesh.vertices.size() / 3;
  const bool explain = switches().explain && switches().explainId == model.id;
  std::vector<Tri> list;
  list.reserve(tris);
  std::unordered_map<int, std::vector<std::size_t>> byNormal;
  int count = 0;
  for (std::size_t t = 0; t < tris; ++t) {
    Vertex* v = &mesh.vertices[3 * t];
    Tri tri = triOf(v);
    if (!(length(tri.n) > 0)) {
      // Triangles without area still take a place in the list, which keeps list indices equal to
      // triangle indices, but they never enter byNormal.
      list.push_back(tri);
      continue;
    }
    const V3 c = centroid(tri);
    const int qx = static_cast<int>(std::lround(tri.n.x * 8));
    const int qy = static_cast<int>(std::lround(tri.n.y * 8));
    const int qz = static_cast<int>(std::lround(tri.n.z * 8));
    int layer = 0;
    for (int dx = -1; dx <= 1; ++dx)
      for (int dy = -1; dy <= 1; ++dy)
        for (int dz = -1; dz <= 1; ++dz) {
          // One cell either way is enough: normals with a dot product of at least 0.995 differ by
          // at most 0.1 per component, which is 0.8 of a cell.
          const auto it = byNormal.find(normalKey(qx + dx, qy + dy, qz + dz));
          if (it == byNormal.end()) continue;
          for (std::size_t ui : it->second) {
            const Tri& u = list[ui];
            const float dist = dot(u.n, c) - u.d;
            // The overlap is tried both ways, as a small triangle's samples can fall inside a
            // large one while the large one's samples all miss the small one.
            if (dot(u.n, tri.n) >= 0.995f && dist >= -0.05f && dist <= 0.1f &&
                (overlap(tri, u) || overlap(u, tri)))
              layer = std::max(layer, std::min(u.layer, 2) + 1);
          }
        }
    tri.layer = layer;
    if (explain && layer > 0)
      for (std::size_t ui = 0; ui < list.size(); ++ui) {
        const Tri& u = list[ui];
        const float dp = dot(u.n, tri.n), dist = dot(u.n, c) - u.d;
        // Looser limits than the search above, and opposite facings too, so the log also shows
        // near misses.
        if (std::fabs(dp) >= 0.98f && std::fabs(dist) <= 2 && (overlap(tri, u) || overlap(u, tri)))
          std::fprintf(stderr,
                       "coplanar %#x: tri %d over %d: dot %.4f dist %.4f layers %d/%d flags %x/%x n "
                       "%.3f %.3f %.3f / %.3f %.3f %.3f d %.3f / %.3f\n",
                       model.id, static_cast<int>(t), static_cast<int>(ui), dp, dist, layer, u.layer,
                       v[0].flags, mesh.vertices[3 * ui].flags, tri.n.x, tri.n.y, tri.n.z, u.n.x,
                       u.n.y, u.n.z, tri.d, u.d);
      }
    // Entered after the search, so a triangle is compared with earlier ones and not with itself.
    byNormal[normalKey(qx, qy, qz)].push_back(list.size());
    list.push_back(tri);
    if (layer > 0) {
      for (int i = 0; i < 3; ++i)
        v[i].flags = static_cast<std::uint16_t>((v[i].flags & ~kLayerMask) | layer << vflag::kDecalShift);
      ++count;
    }
  }
  return count;
}

}  // namespace

int markCoplanarLayers(Model& model) {
  if (!switches().noFlatten)
    for (Mesh& mesh : model.meshes) {
      if (mesh.vertices.size() < 3) continue;
      if (const int n = flatten(mesh); n > 0) {
        const int total = gFlattened.fetch_add(n) + n;
        if (switches().logFlatten)
          std::fprintf(stderr, "flatten: %s (%#x): %d triangles under a translucent texture (total %d)\n",
                       model.name.c_str(), model.id, n, total);
      }
    }
  int count = 0;
  for (Mesh& mesh : model.meshes) count += markLayers(mesh, model);
  return count;
}

int markCoplanarLayersAll(std::map<std::uint32_t, Model>& models, bool half) {
  std::vector<Model*> list;
  list.reserve(models.size());
  for (auto& [id, m] : models) list.push_back(&m);
  unsigned n = std::thread::hardware_concurrency();
  n = n == 0 ? 1 : std::min(n, 8u);
  if (half) n = std::max(n / 2, 1u);
  // Shared counter: each fetch_add claims a different index, so no two threads work on the same
  // model.
  std::atomic<std::size_t> next{0};
  std::atomic<int> sum{0};
  auto work = [&] {
    for (std::size_t i; (i = next.fetch_add(1)) < list.size();) sum += markCoplanarLayers(*list[i]);
  };
  std::vector<std::thread> threads;
  // The calling thread works as well, hence n - 1 extra threads.
  if (list.size() > 64)
    for (unsigned i = 1; i < n; ++i) threads.emplace_back(work);
  work();
  for (std::thread& t : threads) t.join();
  return sum.load();
}

}  // namespace vesk
