// The view's matrix maths against GLM.
#include "game/view/m34.h"

#include <gtest/gtest.h>

#include <cmath>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>
#include <glm/gtx/quaternion.hpp>

namespace {

using vesk::game::M34;
using vesk::game::Quat;

// Row-major 3x3 part of m from a GLM rotation (column-major).
M34 fromGlm(const glm::mat3& r, glm::vec3 t = {}) {
  M34 m;
  for (int row = 0; row < 3; ++row)
    for (int col = 0; col < 3; ++col) m.m[3 * row + col] = r[col][row];
  m.m[9] = t.x;
  m.m[10] = t.y;
  m.m[11] = t.z;
  return m;
}

glm::mat3 rotation(float degrees, glm::vec3 axis) {
  return glm::mat3(glm::rotate(glm::mat4(1), glm::radians(degrees), glm::normalize(axis)));
}

void expectSameUpToSign(const Quat& q, const glm::quat& g) {
  const float d = q[0] * g.w + q[1] * g.x + q[2] * g.y + q[3] * g.z;
  const float sign = d < 0 ? -1.0f : 1.0f;
  EXPECT_NEAR(q[0], sign * g.w, 1e-5f);
  EXPECT_NEAR(q[1], sign * g.x, 1e-5f);
  EXPECT_NEAR(q[2], sign * g.y, 1e-5f);
  EXPECT_NEAR(q[3], sign * g.z, 1e-5f);
}

TEST(M34Maths, QuatOfMatchesGlmOnEveryBranchAndTie) {
  struct Case {
    float degrees;
    glm::vec3 axis;
  };
  // The trace positive, each largest diagonal term, and the ties: a trace of
  // exactly 0 (120 degrees about the diagonal, every diagonal term 0) and two
  // equal largest terms (180 degrees about x + y).
  const Case cases[] = {
      {0, {0, 1, 0}},     {30, {0, 1, 0}},   {100, {1, 2, 3}},  {180, {1, 0, 0}},   {170, {1, 0.1f, 0.2f}},
      {180, {0, 1, 0}},   {175, {0.1f, 1, 0}}, {180, {0, 0, 1}}, {179, {0.2f, 0.1f, 1}}, {120, {1, 1, 1}},
      {180, {1, 1, 0}},   {180, {0, 1, 1}},  {180, {1, 0, 1}},  {-120, {1, 1, 1}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.degrees << " degrees about " << c.axis.x << "," << c.axis.y << ","
                                    << c.axis.z);
    const glm::mat3 r = rotation(c.degrees, c.axis);
    const M34 m = fromGlm(r);
    expectSameUpToSign(vesk::game::quatOf(m.m.data()), glm::quat_cast(r));
  }
}

TEST(M34Maths, QuatOfDegenerateIsIdentityAndRotationOfInvertsIt) {
  const float n = std::nanf("");
  const float broken[9] = {n, 0, 0, 0, n, 0, 0, 0, n};
  EXPECT_EQ(vesk::game::quatOf(broken), (Quat{1, 0, 0, 0}));
  const M34 m = fromGlm(rotation(73, {0.3f, -1, 0.5f}));
  float back[9];
  vesk::game::rotationOf(vesk::game::quatOf(m.m.data()), back);
  for (int i = 0; i < 9; ++i) EXPECT_NEAR(back[i], m.m[i], 1e-5f) << i;
}

TEST(M34Maths, SlerpMatchesGlmIncludingOppositeHemispheresAndNearlyEqual) {
  struct Case {
    float a, b;  // degrees about one axis each
    glm::vec3 axisA, axisB;
    float t;
  };
  const Case cases[] = {
      {0, 90, {0, 1, 0}, {0, 1, 0}, 0.25f},
      {10, 200, {1, 0, 0}, {0, 0, 1}, 0.5f},
      {170, -170, {0, 1, 0}, {0, 1, 0}, 0.5f},  // the short way crosses 180 degrees
      {40, 40.5f, {0, 1, 0}, {0, 1, 0}, 0.7f},  // nearly equal: the linear branch
      {30, 120, {1, 1, 0}, {0, 1, 1}, 1.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.a << " -> " << c.b << " at " << c.t);
    const glm::quat ga = glm::quat_cast(rotation(c.a, c.axisA));
    glm::quat gb = glm::quat_cast(rotation(c.b, c.axisB));
    // Hand one of them over from the other hemisphere: the blend must not care.
    gb = -gb;
    const Quat qa{ga.w, ga.x, ga.y, ga.z}, qb{gb.w, gb.x, gb.y, gb.z};
    expectSameUpToSign(vesk::game::slerp(qa, qb, c.t), glm::normalize(glm::slerp(ga, gb, c.t)));
  }
  // Opposite hemispheres blend the short way: half way between 170 and -170
  // degrees about y is 180 degrees, not 0.
  const glm::quat ga = glm::quat_cast(rotation(170, {0, 1, 0}));
  const glm::quat gb = glm::quat_cast(rotation(-170, {0, 1, 0}));
  const Quat q = vesk::game::slerp({ga.w, ga.x, ga.y, ga.z}, {gb.w, gb.x, gb.y, gb.z}, 0.5f);
  EXPECT_NEAR(std::fabs(q[2]), 1.0f, 1e-5f);
}

TEST(M34Maths, MulAppliesTheRightHandFirst) {
  const glm::mat3 ra = rotation(35, {1, 2, 0}), rb = rotation(-80, {0, 1, 3});
  const glm::vec3 ta{1, -2, 3}, tb{4, 5, -6};
  const M34 r = vesk::game::mul(fromGlm(ra, ta), fromGlm(rb, tb));
  const M34 want = fromGlm(ra * rb, ra * tb + ta);
  for (int i = 0; i < 12; ++i) EXPECT_NEAR(r.m[i], want.m[i], 1e-5f) << i;
}

TEST(M34Maths, BlendKeepsTheInterpolatedColumnLengths) {
  // From the identity to a 90-degree turn scaled by 3: half way the plain blend
  // would shrink the columns to 0.707 of their length; they must be 2.
  const M34 a = fromGlm(glm::mat3(1), {0, 0, 0});
  const M34 b = fromGlm(rotation(90, {0, 1, 0}) * 3.0f, {10, 0, 0});
  const M34 r = vesk::game::blendM34(a, b, 0.5f);
  for (int k = 0; k < 3; ++k) {
    const float len = std::sqrt(r.m[k] * r.m[k] + r.m[k + 3] * r.m[k + 3] + r.m[k + 6] * r.m[k + 6]);
    EXPECT_NEAR(len, 2.0f, 1e-5f) << "column " << k;
  }
  EXPECT_FLOAT_EQ(r.m[9], 5.0f);
  // A column that blends to nothing stays as it is.
  M34 flatA = a, flatB = a;
  flatB.m[0] = -1;
  EXPECT_FLOAT_EQ(vesk::game::blendM34(flatA, flatB, 0.5f).m[0], 0.0f);
}

TEST(M34Maths, JumpedAtTheDistanceAndTurnLimits) {
  const M34 origin;
  auto moved = [](float dx) {
    M34 m;
    m.m[9] = dx;
    return m;
  };
  auto turned = [](float cosine) {
    const float s = std::sqrt(1 - cosine * cosine);
    return M34{{cosine, 0, s, 0, 1, 0, -s, 0, cosine, 0, 0, 0}};
  };
  struct Case {
    const char* what;
    M34 b;
    float minCos;
    bool jump;
  };
  const Case cases[] = {
      {"40 units", moved(40), 0.866f, false},
      {"40.01 units", moved(40.01f), 0.866f, true},
      {"cosine 0.9", turned(0.9f), 0.866f, false},
      {"cosine 0.8", turned(0.8f), 0.866f, true},
      {"59 degrees at 0.5", turned(std::cos(59 * 3.14159265f / 180)), 0.5f, false},
      {"61 degrees at 0.5", turned(std::cos(61 * 3.14159265f / 180)), 0.5f, true},
      {"a zero column passes", M34{{0, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0}}, 0.866f, false},
      {"NaN translation", moved(std::nanf("")), 0.866f, true},
      {"NaN column", M34{{std::nanf(""), 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0}}, 0.866f, true},
  };
  for (const Case& c : cases) EXPECT_EQ(vesk::game::jumped(origin, c.b, c.minCos), c.jump) << c.what;
}

}  // namespace
