#pragma once

#include <Eigen/Geometry>
#include <array>
#include <cstdint>
#include <numbers>

#include "port/pm.h"

namespace vesk::test {

using CoproWords = std::array<float, 12>;

// The coprocessor's 12 words (images of the local axes, then the
// translation) as an Eigen transform, and back.
inline Eigen::Affine3d fromWords(const CoproWords& w) {
  Eigen::Affine3d a = Eigen::Affine3d::Identity();
  for (int i = 0; i < 3; ++i) {
    for (int j = 0; j < 3; ++j) a.linear()(j, i) = w[static_cast<std::size_t>(3 * i + j)];
    a.translation()(i) = w[static_cast<std::size_t>(9 + i)];
  }
  return a;
}
inline CoproWords toWords(const Eigen::Affine3d& a) {
  CoproWords w;
  for (int i = 0; i < 3; ++i) {
    for (int j = 0; j < 3; ++j) w[static_cast<std::size_t>(3 * i + j)] = static_cast<float>(a.linear()(j, i));
    w[static_cast<std::size_t>(9 + i)] = static_cast<float>(a.translation()(i));
  }
  return w;
}
// The host mirror's matrix (rotation rows the other way round) in the
// coprocessor's words.
inline CoproWords hostWords(const port::pm::Matrix& m) {
  CoproWords w;
  for (int r = 0; r < 3; ++r)
    for (int c = 0; c < 3; ++c) w[static_cast<std::size_t>(3 * c + r)] = m.m[static_cast<std::size_t>(3 * r + c)];
  for (int k = 9; k < 12; ++k) w[static_cast<std::size_t>(k)] = m.m[static_cast<std::size_t>(k)];
  return w;
}

// A 16-bit angle in radians. The coprocessor turns a local frame by the
// negative right-handed angle about each axis, z first, then y, then x.
inline double rad(std::uint32_t a) { return static_cast<std::int16_t>(a & 0xFFFF) * (2 * std::numbers::pi / 65536); }
inline Eigen::Affine3d turn(std::uint32_t z, std::uint32_t y, std::uint32_t x) {
  return Eigen::Affine3d(Eigen::AngleAxisd(-rad(z), Eigen::Vector3d::UnitZ()) *
                         Eigen::AngleAxisd(-rad(y), Eigen::Vector3d::UnitY()) *
                         Eigen::AngleAxisd(-rad(x), Eigen::Vector3d::UnitX()));
}

}  // namespace vesk::test
