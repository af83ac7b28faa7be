/*
 * Checks the plane geometry behind a flat panel in VR: where a ray lands on it, how a beam and a
 * quad are laid out as vertices, how an eye pose becomes a view matrix and how a picture fits a
 * window. The functions take plain values, so nothing here needs a GL context. Vertices come as
 * four groups of five floats, x y z u v, so vertex k starts at v[5 * k]. Eigen serves as the
 * reference for the vector work.
 */
#include "vr/vr_panel.h"

#include <gtest/gtest.h>

#include <Eigen/Dense>
#include <cmath>

namespace vesk::vr {
namespace {

TEST(VrPanel, WhereARayMeetsThePanel) {
  // A panel 2.5 ahead, 3.2 x 2.4.
  struct Case {
    const char* what;
    float origin[3], dir[3];
    bool crosses, onPanel;
    float u, v;
  } cases[] = {
      {"the centre", {0, 0, 0}, {0, 0, 1}, true, true, 0.5f, 0.5f},
      {"the top edge", {0, 1.2f, 0}, {0, 0, 1}, true, true, 0.5f, 0.0f},
      {"the left edge from aside", {-1.6f, 0, 1}, {0, 0, 2}, true, true, 0.0f, 0.5f},
      {"above it", {0, 0, 0}, {0, 1, 1}, true, false, 0.5f, -0.54166667f},
      {"sideways", {0, 0, 0}, {1, 0, 0.001f}, false, false, 0, 0},
      {"backwards", {0, 0, 0}, {0, 0, -1}, false, false, 0, 0},
      {"beyond the plane", {0, 0, 3}, {0, 0, 1}, false, false, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The last two arguments are half sizes. v runs down from the top edge: the ray rising at 45
    // degrees meets the plane at y = 2.5, so v = (1.2 - 2.5) / 2.4 = -0.5417.
    const PanelHit hit = panelHit(c.origin, c.dir, 2.5f, 1.6f, 1.2f);
    EXPECT_EQ(hit.crosses, c.crosses);
    EXPECT_EQ(hit.onPanel, c.onPanel);
    // The sideways ray does lean towards the plane, but would need 2500 times its direction to get
    // there; so near to parallel counts as no crossing.
    if (!c.crosses) continue;
    EXPECT_NEAR(hit.u, c.u, 1e-5f);
    EXPECT_NEAR(hit.v, c.v, 1e-5f);
    EXPECT_NEAR(hit.point[2], 2.5f, 1e-5f);
  }
  // Pointing above: the beam ends in the panel's plane beyond the top edge.
  const float o[3] = {0, 0, 0}, d[3] = {0, 1, 1};
  EXPECT_NEAR(panelHit(o, d, 2.5f, 1.6f, 1.2f).point[1], 2.5f, 1e-5f);
}

TEST(VrPanel, TheBeamRibbonFacesTheEye) {
  const float start[3] = {0.2f, -0.3f, 0.4f}, end[3] = {0.5f, 0.1f, 2.5f}, eye[3] = {0.03f, 0, 0};
  float v[20];
  facingRibbon(start, end, 0.004f, eye, v);
  const Eigen::Vector3f s(start), e(end), viewer(eye);
  // Half the difference of the first two vertices gives back the side vector, so 0.004 is half the
  // ribbon's width.
  const Eigen::Vector3f side = (Eigen::Vector3f(v + 5) - Eigen::Vector3f(v)) / 2;
  EXPECT_NEAR(side.norm(), 0.004f, 1e-6f);
  EXPECT_NEAR(side.dot(e - s), 0, 1e-6f);
  EXPECT_NEAR(side.dot(s - viewer), 0, 1e-6f);
  // Corners: start - side, start + side, end - side, end + side.
  EXPECT_TRUE((Eigen::Vector3f(v) - (s - side)).norm() < 1e-6f);
  EXPECT_TRUE((Eigen::Vector3f(v + 10) - (e - side)).norm() < 1e-6f);
  EXPECT_TRUE((Eigen::Vector3f(v + 15) - (e + side)).norm() < 1e-6f);
  const float uv[8] = {0, 0, 1, 0, 0, 1, 1, 1};
  for (int k = 0; k < 4; ++k) {
    EXPECT_EQ(v[5 * k + 3], uv[2 * k]);
    EXPECT_EQ(v[5 * k + 4], uv[2 * k + 1]);
  }
  // Seen end-on the side is the unnormalised cross product: near nothing.
  const float along[3] = {0.03f, 0, 1};
  // The start is the eye itself, so the cross product is zero. Dividing by its length would fill
  // the vertices with NaN, which EXPECT_NEAR rejects.
  facingRibbon(eye, along, 0.004f, eye, v);
  EXPECT_NEAR(v[0], eye[0], 1e-6f);
}

TEST(VrPanel, QuadsAndTheEyeMatrix) {
  float v[20];
  // Centre (0.5, -0.25), depth 3, half sizes 2 and 1: x runs from 0.5 - 2 = -1.5 to 2.5, y from
  // -1.25 to 0.75.
  flatQuad(0.5f, -0.25f, 3, 2, 1, v);
  const float corners[4][2] = {{-1.5f, -1.25f}, {2.5f, -1.25f}, {-1.5f, 0.75f}, {2.5f, 0.75f}};
  for (int k = 0; k < 4; ++k) {
    EXPECT_FLOAT_EQ(v[5 * k], corners[k][0]);
    EXPECT_FLOAT_EQ(v[5 * k + 1], corners[k][1]);
    EXPECT_FLOAT_EQ(v[5 * k + 2], 3);
  }

  // A rotation of 30 degrees about y at (1, 2, 3): the eye's own position
  // goes to the origin and its forward axis (the third column) to +z.
  Rigid pose;
  const Eigen::Matrix3f r = Eigen::AngleAxisf(0.5235988f, Eigen::Vector3f::UnitY()).toRotationMatrix();
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j) pose.rotation[3 * i + j] = r(i, j);
  const float at[3] = {1, 2, 3};
  float m[16];
  eyeViewMatrix(pose, at, m);
  const Eigen::Map<const Eigen::Matrix4f> view(m);  // column-major
  const Eigen::Vector4f here = view * Eigen::Vector4f(1, 2, 3, 1);
  EXPECT_TRUE(here.head<3>().norm() < 1e-5f);
  // One unit along the third column, (0.5, 0, 0.866), from the eye.
  const Eigen::Vector3f ahead = Eigen::Vector3f(1, 2, 3) + r.col(2);
  const Eigen::Vector4f seen = view * Eigen::Vector4f(ahead.x(), ahead.y(), ahead.z(), 1);
  EXPECT_TRUE((seen - Eigen::Vector4f(0, 0, 1, 1)).norm() < 1e-5f);
}

TEST(VrPanel, LetterboxFitsAndCentres) {
  struct Case {
    int ww, wh, pw, ph;
    Letterbox want;
  } cases[] = {
      {1920, 1080, 1280, 960, {240, 0, 1440, 1080}},
      {800, 1000, 1600, 960, {0, 260, 800, 480}},
      {1280, 960, 1280, 960, {0, 0, 1280, 960}},
      {0, 1080, 1280, 960, {0, 0, 0, 0}},
  };
  // The tighter side sets the scale and the rest is split into two equal bars: 1080 rows of a 4:3
  // picture need 1440 columns, leaving (1920 - 1440) / 2 = 240 on the left. A window without width
  // gives an empty box instead of a division by zero.
  for (const Case& c : cases) {
    const Letterbox b = letterbox(c.ww, c.wh, c.pw, c.ph);
    EXPECT_EQ(b.x, c.want.x);
    EXPECT_EQ(b.y, c.want.y);
    EXPECT_EQ(b.width, c.want.width);
    EXPECT_EQ(b.height, c.want.height);
  }
}

}  // namespace
}  // namespace vesk::vr
