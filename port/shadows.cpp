// Shadows: a shadowed object's models are drawn a second time through stored
// matrix 3, which takes view space back to the world, flattens it onto a
// plane along the light direction and applies the camera again. The matrix
// is rebuilt before the object is drawn unless the light angles and the plane
// are those of the last rebuild.
#include <cmath>

#include "port/game.h"

namespace vesk::port {

namespace {

// Below this |n·L| the light runs along the plane and the projection has no
// finite form: the last matrix stays.
constexpr float kParallel = 1e-6f;

}  // namespace

// The unit vector (0, 0, 1) turned about x, then about y, by the light angles.
template <class L>
auto Game<L>::shadow_light() -> std::array<F, 3> {
  gx(33);
  gx(21, {mem.u32(L::kShadowLight + 4)});
  gx(20, {mem.u32(L::kShadowLight)});
  const Gxu::Out l = gx(26, {0, 0, fbits(1.0f)});
  gx(6);
  return {l.f(0), l.f(1), l.f(2)};
}

template <class L>
bool Game<L>::shadow_cached(const std::array<F, 4>& plane) {
  if (mem.u32(L::kShadowLight) != mem.u32(L::kShadowCache)) return false;
  if (mem.u32(L::kShadowLight + 4) != mem.u32(L::kShadowCache + 4)) return false;
  for (U k = 0; k < 4; ++k)
    if (plane[k] != mem.f32(L::kShadowPlane + 4 * k)) return false;
  return true;
}

// Stored matrix 3 := view to world (stored matrix 1), then p, then the
// camera's current matrix; the cache takes the light and the plane.
template <class L>
void Game<L>::shadow_store(const std::array<F, 12>& p, const std::array<F, 4>& plane) {
  for (U k = 0; k < 12; ++k) mem.setf32(L::kShadowMatrix + 4 * k, p[k]);
  gx(5);
  gx(9, {fbits(p[0]), fbits(p[1]), fbits(p[2]), fbits(p[3]), fbits(p[4]), fbits(p[5]), fbits(p[6]), fbits(p[7]),
         fbits(p[8]), fbits(p[9]), fbits(p[10]), fbits(p[11])});
  gx(118, {1});
  gx(117, {3});
  mem.set32(L::kShadowCache, mem.u32(L::kShadowLight));
  mem.set32(L::kShadowCache + 4, mem.u32(L::kShadowLight + 4));
  for (U k = 0; k < 4; ++k) mem.setf32(L::kShadowPlane + 4 * k, plane[k]);
  gx(6);
}

// p goes to p - L (n·p + d) / (n·L); the rows are the images of the axes.
template <class L>
void Game<L>::shadow_projection(U plane) {
  const std::array<F, 4> q = {mem.f32(plane), mem.f32(plane + 4), mem.f32(plane + 8), mem.f32(plane + 12)};
  if (shadow_cached(q)) return;
  const auto l = shadow_light();
  const F nl = l[0] * q[0] + l[1] * q[1] + l[2] * q[2];
  if (!(std::fabs(nl) >= kParallel)) return;
  const F r = -1 / nl;
  std::array<F, 12> p{};
  for (U i = 0; i < 4; ++i)
    for (U j = 0; j < 3; ++j) p[3 * i + j] = r * l[j] * q[i] + (i == j ? 1.0f : 0.0f);
  shadow_store(p, q);
}

// The horizontal plane y = h, the same projection written out for it.
template <class L>
void Game<L>::shadow_setup(F h) {
  const std::array<F, 4> q = {0.0f, 1.0f, 0.0f, -h};
  if (shadow_cached(q)) return;
  const auto l = shadow_light();
  if (!(std::fabs(l[1]) >= kParallel)) return;
  const F u = -1 / l[1];
  const F sx = l[0] * u, sz = l[2] * u, tx = l[0] * -h * u, tz = l[2] * -h * u;
  shadow_store({1, 0, 0, sx, 0, sz, 0, 0, 1, tx, h, tz}, q);
}

// The floor straight below the object, found from high above it.
template <class L>
void Game<L>::shadow_update(U obj) {
  LocalScope scope(*this);
  const U s = local_alloc(80);
  mem.set32(s + 16, mem.u32(obj + 32));
  mem.setf32(s + 20, 32768.0f);
  mem.set32(s + 24, mem.u32(obj + 40));
  floor_probe(s + 16, s, s + 32, s + 48);
  F d = 0;
  for (U k = 0; k < 3; ++k) {
    mem.set32(s + 64 + 4 * k, mem.u32(s + 32 + 4 * k));
    d += mem.f32(s + 4 * k) * mem.f32(s + 32 + 4 * k);
  }
  mem.setf32(s + 76, -d);
  shadow_projection(s + 64);
}

template auto Game<A>::shadow_light() -> std::array<F, 3>;
template bool Game<A>::shadow_cached(const std::array<F, 4>&);
template void Game<A>::shadow_store(const std::array<F, 12>&, const std::array<F, 4>&);
template void Game<A>::shadow_projection(U);
template void Game<A>::shadow_setup(F);
template void Game<A>::shadow_update(U);

}  // namespace vesk::port
