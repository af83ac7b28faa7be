/*
 * Checks the placement of the hand models: tuneOf turns an offset and three angles in degrees into
 * a Rigid, and gunLocal and emptyLocal put that tuning in front of a model's own fixed placement.
 * Expected rotations are built with Eigen or read off as columns, a column being where that local
 * axis ends up.
 */
#include "vr/vr_rigid.h"

#include <gtest/gtest.h>

#include <Eigen/Geometry>

namespace vesk::vr {
namespace {

// Rigid keeps its rotation row by row, while Eigen stores columns first, so it is copied by index;
// mapping the array directly would give the transpose.
Eigen::Matrix3f matrix(const Rigid& r) {
  Eigen::Matrix3f m;
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j) m(i, j) = r.rotation[3 * i + j];
  return m;
}

TEST(VrRigid, TuneOfScalesAndTurns) {
  const float offset[3] = {1, 2, 3}, none[3] = {0, 0, 0};
  // The offset is scaled and its third part counts forwards, which is -z: 3 * 10 becomes -30.
  const Rigid plain = tuneOf(offset, none, 10);
  EXPECT_TRUE(matrix(plain).isIdentity(1e-6f));
  EXPECT_FLOAT_EQ(plain.position[0], 10);
  EXPECT_FLOAT_EQ(plain.position[1], 20);
  EXPECT_FLOAT_EQ(plain.position[2], -30);

  // 90 degrees about x: local y to -z, local z to +y.
  const float pitch[3] = {90, 0, 0};
  const Eigen::Matrix3f m = matrix(tuneOf(none, pitch, 1));
  EXPECT_TRUE(m.col(1).isApprox(Eigen::Vector3f(0, 0, -1), 1e-5f));
  EXPECT_TRUE(m.col(2).isApprox(Eigen::Vector3f(0, 1, 0), 1e-5f));

  // All three angles, against Eigen: Ry(-b) Rx(-a) Rz(-c).
  const float angles[3] = {20, -35, 50};
  // The rightmost factor acts first: the turn about z, then x, then y. The test uses three
  // different angles, since with a single one a wrong order would go unnoticed.
  const Eigen::Matrix3f ref =
      (Eigen::AngleAxisf(-angles[1] * EIGEN_PI / 180, Eigen::Vector3f::UnitY()) *
       Eigen::AngleAxisf(-angles[0] * EIGEN_PI / 180, Eigen::Vector3f::UnitX()) *
       Eigen::AngleAxisf(-angles[2] * EIGEN_PI / 180, Eigen::Vector3f::UnitZ()))
          .toRotationMatrix();
  EXPECT_TRUE(matrix(tuneOf(none, angles, 1)).isApprox(ref, 1e-5f));
}

TEST(VrRigid, HandModelsInTheHand) {
  Settings s;
  // The scale touches only the tuning offset, so an untuned model sits at the same place at 1 and
  // at 10.
  for (const float scale : {1.0f, 10.0f}) {
    const Rigid gun = gunLocal(s, scale, false);
    EXPECT_FLOAT_EQ(gun.position[0], 0.375f);
    EXPECT_FLOAT_EQ(gun.position[1], -0.65f);
    EXPECT_FLOAT_EQ(gun.position[2], -0.408f);
    EXPECT_TRUE(matrix(gun).col(1).isApprox(Eigen::Vector3f(0, 0, -1)));
    const Rigid left = gunLocal(s, scale, true);
    EXPECT_FLOAT_EQ(left.position[0], -0.375f);
    EXPECT_FLOAT_EQ(left.position[2], -0.408f);
    EXPECT_FLOAT_EQ(left.rotation[0], -1);  // a mirror image
    // A negative determinant means a reflection, which no rotation can give; it also reverses the
    // winding of the model's triangles.
    EXPECT_LT(matrix(left).determinant(), 0);
  }
  const Rigid empty = emptyLocal(s, 10, false);
  EXPECT_TRUE(matrix(empty).col(0).isApprox(Eigen::Vector3f(0, 0, 1)));
  EXPECT_TRUE(matrix(empty).col(2).isApprox(Eigen::Vector3f(-1, 0, 0)));
  EXPECT_FLOAT_EQ(empty.position[2], -0.45f);

  // The tuning goes first: an offset moves the model in seat space, a turn
  // turns the model's own placement with it.
  s.gunOffset[2] = 0.1f;
  s.gunRotate[1] = 90;
  const Rigid tuned = gunLocal(s, 10, false);
  const Eigen::Matrix3f t = Eigen::AngleAxisf(-EIGEN_PI / 2, Eigen::Vector3f::UnitY()).toRotationMatrix();
  // The offset becomes 0.1 * 10 = 1 forwards and is not turned itself. The -90 degree turn takes
  // (0.375, -0.65, -0.408) to (0.408, -0.65, 0.375), so the sum is (0.408, -0.65, -0.625).
  const Eigen::Vector3f want = Eigen::Vector3f(0, 0, -1) + t * Eigen::Vector3f(0.375f, -0.65f, -0.408f);
  for (int i = 0; i < 3; ++i) EXPECT_NEAR(tuned.position[i], want[i], 1e-5f);
}

}  // namespace
}  // namespace vesk::vr
