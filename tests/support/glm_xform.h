// The cut-scene bodies' transforms (12 floats: a rotation row by row, then a
// translation) checked against GLM, test-only.
#pragma once

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <glm/glm.hpp>
#include <glm/gtc/matrix_transform.hpp>

#include "game/runtime/actor_xform.h"

namespace vesk::test {

// A transform as GLM's column form: p R + t is G (p, 1).
inline glm::mat4 toGlm(const game::PartXform& x) {
  glm::mat4 g(1.0f);
  for (int c = 0; c < 3; ++c) g[c] = glm::vec4(x[3 * c], x[3 * c + 1], x[3 * c + 2], 0);
  g[3] = glm::vec4(x[9], x[10], x[11], 1);
  return g;
}

inline game::PartXform fromGlm(const glm::mat4& g) {
  return {g[0][0], g[0][1], g[0][2], g[1][0], g[1][1], g[1][2], g[2][0], g[2][1], g[2][2], g[3][0], g[3][1], g[3][2]};
}

inline void expectNear(const game::PartXform& got, const glm::mat4& want, float tolerance = 2e-6f) {
  const game::PartXform w = fromGlm(want);
  for (int k = 0; k < 12; ++k) EXPECT_NEAR(got[k], w[k], tolerance) << "element " << k;
}

// A joint by GLM's turns of the 16-bit angles: z, then y, then x applied
// first, x and y the other way round.
inline glm::mat4 glmJoint(const std::array<float, 3>& pos, const std::array<std::uint16_t, 3>& angles) {
  const auto turn = [&](int k) {
    return static_cast<float>(static_cast<std::int16_t>(angles[k])) * 2 * glm::pi<float>() / 65536;
  };
  glm::mat4 g = glm::translate(glm::mat4(1.0f), glm::vec3(pos[0], pos[1], pos[2]));
  g = glm::rotate(g, turn(2), glm::vec3(0, 0, 1));
  g = glm::rotate(g, -turn(1), glm::vec3(0, 1, 0));
  return glm::rotate(g, -turn(0), glm::vec3(1, 0, 0));
}

}  // namespace vesk::test
