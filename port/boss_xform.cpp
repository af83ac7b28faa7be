// The bosses' transforms of their parts (claws, wings, spit, sparks). Each
// exists in two forms: the arcade's asks the geometry coprocessor; in PC Mode
// and boss mode the host computes the same with its own geometry. Either way
// the caller reads three result words.
#include <bit>

#include "port/game.h"
#include "util/fconv.h"

namespace vesk::port {

namespace {

std::array<float, 3> floats(std::uint32_t x, std::uint32_t y, std::uint32_t z) {
  return {std::bit_cast<float>(x), std::bit_cast<float>(y), std::bit_cast<float>(z)};
}

// The point transformed by a, as three result words.
Gxu::Out transformed(const pm::Matrix& a, const std::array<float, 3>& p) {
  Gxu::Out out;
  for (float v : a.apply(p[0], p[1], p[2])) out.putf(v);
  return out;
}

}  // namespace

// A zero vector gives zeros on the host (the table root of 0 is tiny but not
// 0) and NaNs from the coprocessor.
template <class L>
Gxu::Out Game<L>::boss_unit(U x, U y, U z) {
  Gxu::Out out;
  const U v[3] = {x, y, z};
  if (!pc_path()) {
    copro(12, v, 3, out);
    return out;
  }
  const auto [fx, fy, fz] = floats(x, y, z);
  const F k = 1.0f / pm::fast_sqrt((fx * fx + fy * fy) + fz * fz);
  out.putf(fx * k);
  out.putf(fy * k);
  out.putf(fz * k);
  return out;
}

// The arcade form works on the coprocessor's current matrix and keeps the
// turn it already had; the host form starts from no turn at all.
template <class L>
Gxu::Out Game<L>::boss_xform(const U* position, U useZ, U angleZ, U angleY, U x, U y, U z) {
  Gxu::Out out;
  if (!pc_path()) {
    Gxu::Out scratch;
    copro(136, position, 3, scratch);
    if (useZ != 0) copro(22, &angleZ, 1, scratch);
    copro(21, &angleY, 1, scratch);
    const U v[3] = {x, y, z};
    copro(26, v, 3, out);
    return out;
  }
  pm::Matrix m;
  for (int k = 0; k < 3; ++k) m.m[9 + k] = std::bit_cast<F>(position[k]);
  if (useZ != 0) m.rotate_z(angleZ);
  m.rotate_y(angleY);
  return transformed(m, floats(x, y, z));
}

// The host keeps copies of slots 0, 1, 5 and 6; any other slot reads as the
// camera's, slot 1.
template <class L>
Gxu::Out Game<L>::boss_stored_xform(U slot, U x, U y, U z) {
  if (!pc_path()) {
    Gxu::Out out, scratch;
    copro(116, &slot, 1, scratch);
    const U v[3] = {x, y, z};
    copro(26, v, 3, out);
    copro(6, nullptr, 0, scratch);
    return out;
  }
  const pm::Matrix s = slot == 0 ? pm_m0() : slot == 5 ? pm_m5() : slot == 6 ? pm_m6() : pm_m1();
  return transformed(s, floats(x, y, z));
}

// The host evaluates paths at whole frames: the frame truncated toward zero,
// INT32_MIN as a float when it does not fit (or is a NaN).
template <class L>
typename Game<L>::U Game<L>::boss_path_frame(U frame) const {
  if (!pc_path()) return frame;
  return std::bit_cast<U>(static_cast<F>(util::truncToInt32(std::bit_cast<F>(frame))));
}

template Gxu::Out Game<A>::boss_unit(U, U, U);
template Gxu::Out Game<A>::boss_xform(const U*, U, U, U, U, U, U);
template Gxu::Out Game<A>::boss_stored_xform(U, U, U, U);
template Game<A>::U Game<A>::boss_path_frame(U) const;

}  // namespace vesk::port
