/*
 * Checks the pure geometry and small decision rules behind aiming in VR: building the game camera,
 * turning a hand ray into a screen point and that point into a pull action, casting rays at boxes
 * and triangles, and choosing distances, refresh rates and poses. Ray results are compared with
 * independent answers worked out by Eigen in two helpers, over random rays from fixed seeds so
 * that a failure repeats; edge rules get hand-made cases with known numbers. The tests share only
 * constants and those helpers, so they can run in any order. Matrices are row-major and
 * quaternions are stored x, y, z, w, which matters wherever values pass to or from Eigen.
 */
#include "vr/vr_math.h"

#include <gtest/gtest.h>

#include <Eigen/Geometry>
#include <cmath>
#include <limits>
#include <random>
#include <vector>

#include "vr/vr_vec.h"

namespace vesk::vr {
namespace {

constexpr float kOrigin[3] = {0, 0, 0};
constexpr float kUp[3] = {0, 1, 0};

TEST(VrMath, GameCameraAxes) {
  const float pos[3] = {1, 2, 3};
  const GameCamera straight = gameCameraFrom(pos, 0, 0, 300);
  const float identity[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
  for (int i = 0; i < 9; ++i) EXPECT_NEAR(straight.rotation[i], identity[i], 1e-7f);
  EXPECT_EQ(straight.halfWidth, 248);
  EXPECT_EQ(straight.halfHeight, 192);
  EXPECT_EQ(straight.focal, 300);
  EXPECT_EQ(straight.position[2], 3);

  // Against Eigen: yaw about +y, then pitch about the camera's right axis
  // (a positive pitch looks up, toward +y).
  const float yaw = 0.7f, pitch = -0.3f;
  const GameCamera c = gameCameraFrom(pos, yaw, pitch, 300);
  // A positive turn about +x carries +z toward -y, which is down, so the pitch is negated to match
  // the camera's rule that positive looks up.
  const Eigen::Matrix3f ref =
      (Eigen::AngleAxisf(yaw, Eigen::Vector3f::UnitY()) *
       Eigen::AngleAxisf(-pitch, Eigen::Vector3f::UnitX()))
          .toRotationMatrix();
  for (int r = 0; r < 3; ++r)
    for (int k = 0; k < 3; ++k) EXPECT_NEAR(c.rotation[3 * r + k], ref(r, k), 1e-6f);
}

TEST(VrMath, AimFromRayCases) {
  const GameCamera cam = gameCameraFrom(kOrigin, 0, 0, 496);
  const float ahead[3] = {0, 0, 1};
  AimResult a = aimFromRay(cam, kOrigin, ahead, 8, kUp, 55);
  EXPECT_EQ(a.x, 0);
  EXPECT_EQ(a.y, 0);
  EXPECT_TRUE(a.onScreen);
  // The hit point lies the given distance along the ray: 8 ahead of the origin.
  EXPECT_NEAR(a.point[2], 8, 1e-6f);
  EXPECT_EQ(pullAction(a, 248, 192, 0), kPullShoot);

  // Behind the camera there is no projection to use, so x becomes 4000 with the sign of the ray's
  // sideways part and y becomes 0. The last argument of pullAction then decides: 0 does nothing, 1
  // reloads.
  const float back[3] = {0.1f, 0, -1};
  a = aimFromRay(cam, kOrigin, back, 8, kUp, 55);
  EXPECT_TRUE(a.behind);
  EXPECT_EQ(a.x, 4000);
  EXPECT_EQ(a.y, 0);
  EXPECT_FALSE(a.onScreen);
  EXPECT_EQ(pullAction(a, 248, 192, 0), kPullNothing);
  EXPECT_EQ(pullAction(a, 248, 192, 1), kPullReload);
  const float backLeft[3] = {-0.1f, 0, -1};
  EXPECT_EQ(aimFromRay(cam, kOrigin, backLeft, 8, kUp, 55).x, -4000);

  // The ray dips atan(1 / 0.3), about 73 degrees, below level. Pointing down reloads even with the
  // off-screen setting at 0, unlike the ray behind the camera above.
  const float down[3] = {0, -1, 0.3f};
  a = aimFromRay(cam, kOrigin, down, 8, kUp, 55);
  EXPECT_TRUE(a.pointingDown);
  EXPECT_FALSE(a.onScreen);
  EXPECT_EQ(pullAction(a, 248, 192, 0), kPullReload);

  // x = 300: off a 4:3 screen, on a 16:9 one. The direction is not unit.
  const float side[3] = {300, 0, 496};
  GameCamera wide = cam;
  a = aimFromRay(cam, kOrigin, side, 8, kUp, 55);
  EXPECT_NEAR(a.x, 300, 1e-3f);
  EXPECT_FALSE(a.onScreen);
  // 192 * 16 / 9 = 341.33. With a focal length of 496 the ray lands at x = 496 * 300 / 496 = 300,
  // past 248 but inside 341.33, so only the half width decides.
  wide.halfWidth = 341.33f;
  EXPECT_TRUE(aimFromRay(wide, kOrigin, side, 8, kUp, 55).onScreen);
}

// The zone below the screen widens with depth. At y = -242 the point is e = 242 - 192 = 50 under
// the bottom edge, so the zone reaches 1.25 * 248 + 50 = 360 to either side: 350 reloads and 361
// does not.
TEST(VrMath, PullActionReloadZoneUnderTheScreen) {
  const struct {
    float x, y;
    bool behind, down;
    int offscreen;
    std::int32_t action;
  } cases[] = {
      {350, -242, false, false, 0, kPullReload},   // 1.25 * 248 + 50 = 360 >= 350
      {361, -242, false, false, 0, kPullNothing},  // just outside the widening zone
      {-350, -242, false, false, 0, kPullReload},
      {100, 250, false, false, 0, kPullNothing},   // above the screen
      {300, 0, false, false, 0, kPullNothing},     // beside the screen
      {300, 0, false, false, 1, kPullReload},
      {0, 0, false, true, 0, kPullReload},
      {4000, 0, true, false, 0, kPullNothing},
      {0, -192, false, false, 0, kPullReload},     // on the bottom edge: e = 0
  };
  for (const auto& c : cases) {
    // Only the position and the two flags are set per case; onScreen keeps its default.
    AimResult a;
    a.x = c.x;
    a.y = c.y;
    a.behind = c.behind;
    a.pointingDown = c.down;
    EXPECT_EQ(pullAction(a, 248, 192, c.offscreen), c.action) << c.x << ", " << c.y;
  }
}

// A round trip: a screen point goes out to a world point 6 from the camera, and the ray to that
// point must project back to where it began. The camera is moved, turned and pitched so that a
// dropped translation or a transposed rotation would show.
TEST(VrMath, ArcadeToWorldInvertsTheProjection) {
  const float pos[3] = {5, -2, 7};
  const GameCamera cam = gameCameraFrom(pos, 0.4f, 0.2f, 410);
  const float up[3] = {0, 1, 0};
  for (const auto& p : {std::pair{0.0f, 0.0f}, {120.0f, -80.0f}, {-240.0f, 150.0f}}) {
    float w[3], dir[3];
    arcadeToWorld(cam, p.first, p.second, 6, w);
    sub(w, cam.position, dir);
    EXPECT_NEAR(length(dir), 6, 1e-4f);
    const AimResult a = aimFromRay(cam, cam.position, dir, 6, up, 90);
    EXPECT_NEAR(a.x, p.first, 2e-3f);
    EXPECT_NEAR(a.y, p.second, 2e-3f);
  }
}

// Eigen's answer: where a ray crosses an axis-aligned box, from the six
// face planes.
bool eigenBox(const Eigen::Vector3f& o, const Eigen::Vector3f& d, const Eigen::AlignedBox3f& box,
              float& tIn, float& tOut) {
  // The direction is not normalised, so t counts in lengths of d, the same unit the code under
  // test returns.
  const Eigen::ParametrizedLine<float, 3> line(o, d);
  tIn = std::numeric_limits<float>::infinity();
  tOut = -tIn;
  for (int axis = 0; axis < 3; ++axis) {
    for (float at : {box.min()[axis], box.max()[axis]}) {
      Eigen::Vector3f n = Eigen::Vector3f::Zero();
      n[axis] = 1;
      // Eigen's plane is n . p + offset = 0, so the face at coordinate at needs the offset -at.
      const Eigen::Hyperplane<float, 3> plane(n, -at);
      const float t = line.intersectionParameter(plane);
      // A ray parallel to the face gives an infinite or undefined t, which must not reach the min
      // and max below.
      if (!std::isfinite(t)) continue;
      Eigen::Vector3f p = line.pointAt(t);
      // Putting the point exactly on its face removes rounding along this axis, so the distance
      // test judges only the other two. Its small tolerance keeps crossings at a box edge.
      p[axis] = at;
      if (box.exteriorDistance(p) > 1e-4f) continue;
      tIn = std::min(tIn, t);
      tOut = std::max(tOut, t);
    }
  }
  // With no face crossed, tIn is still +infinity and tOut -infinity, so the answer is a miss.
  return tIn <= tOut;
}

TEST(VrMath, RayBoxAgreesWithEigen) {
  std::mt19937 rng(1234);
  std::uniform_real_distribution<float> u(-1, 1);
  const float bmin[3] = {-1, -0.5f, 2}, bmax[3] = {1.5f, 0.5f, 4};
  const Eigen::AlignedBox3f box(Eigen::Vector3f(bmin[0], bmin[1], bmin[2]),
                                Eigen::Vector3f(bmax[0], bmax[1], bmax[2]));
  int hits = 0;
  for (int i = 0; i < 500; ++i) {
    // Origins have z from -4 to -2 and targets z from 2 to 4, so a hit enters after t = 0 and
    // leaves by t = 1.5. The starting interval of 0 to 100 therefore never clips it, and the
    // helper, which has no interval, can be compared directly.
    const float o[3] = {5 * u(rng), 5 * u(rng), -3 + u(rng)};
    const float target[3] = {2 * u(rng), u(rng), 3 + u(rng)};
    float d[3];
    sub(target, o, d);
    float tNear = 0, tFar = 100;
    const bool hit = rayBox(o, d, bmin, bmax, tNear, tFar);
    float eIn, eOut;
    const bool ref = eigenBox({o[0], o[1], o[2]}, {d[0], d[1], d[2]}, box, eIn, eOut);
    ASSERT_EQ(hit, ref) << i;
    if (hit) {
      ++hits;
      EXPECT_NEAR(tNear, eIn, 1e-4f);
      EXPECT_NEAR(tFar, eOut, 1e-4f);
    }
  }
  // Guards the random set itself: targets spread wider than the box in x and y, so both hits and
  // misses must turn up for the comparison to mean anything.
  EXPECT_GT(hits, 100);
  EXPECT_LT(hits, 500);

  // Parallel to an axis and outside that slab: false, tNear unchanged.
  const float o[3] = {0, 2, 0}, along[3] = {0, 0, 1};
  float tNear = 0.25f, tFar = 100;
  EXPECT_FALSE(rayBox(o, along, bmin, bmax, tNear, tFar));
  EXPECT_EQ(tNear, 0.25f);
  // Inside that slab the axis is skipped.
  const float inside[3] = {0, 0, 0};
  // The interval goes in as 0.25 to 100 and comes out narrowed to the z slab, 2 to 4.
  EXPECT_TRUE(rayBox(inside, along, bmin, bmax, tNear, tFar));
  EXPECT_FLOAT_EQ(tNear, 2);
  EXPECT_FLOAT_EQ(tFar, 4);
  // An empty interval on entry.
  tNear = 5;
  tFar = 1;
  EXPECT_FALSE(rayBox(inside, along, bmin, bmax, tNear, tFar));
}

TEST(VrMath, RayPlacedBoxWithAScaledShearedPlacement) {
  // The placement scales x by 2, shears y into x, and moves the box.
  const float m[9] = {2, 0.5f, 0, 0, 1, 0, 0, 0, 3};
  const float pos[3] = {1, 0, 10};
  const float bmin[3] = {-1, -1, -1}, bmax[3] = {1, 1, 1};
  Eigen::Matrix3f em;
  em << 2, 0.5f, 0, 0, 1, 0, 0, 0, 3;
  const float o[3] = {1.2f, 0.1f, 0}, d[3] = {0, 0, 1};
  float tHit = -1, tExit = -1;
  ASSERT_TRUE(rayPlacedBox(o, d, m, pos, bmin, bmax, 0, 100, tHit, &tExit));
  // The reference moves the ray into the box's own space. The origin becomes (0.075, 0.1, -3.333)
  // and the direction (0, 0, 0.333), left unnormalised so that t keeps its world meaning: reaching
  // z = -1 takes 2.333 / 0.333 = 7.
  const Eigen::Vector3f lo = em.inverse() * (Eigen::Vector3f(o[0], o[1], o[2]) -
                                             Eigen::Vector3f(pos[0], pos[1], pos[2]));
  const Eigen::Vector3f ld = em.inverse() * Eigen::Vector3f(d[0], d[1], d[2]);
  float eIn, eOut;
  ASSERT_TRUE(eigenBox(lo, ld, Eigen::AlignedBox3f(Eigen::Vector3f(-1, -1, -1), Eigen::Vector3f(1, 1, 1)),
                       eIn, eOut));
  EXPECT_NEAR(tHit, eIn, 1e-5f);  // 7: the scaled box reaches from z 7 to 13
  EXPECT_NEAR(tExit, eOut, 1e-5f);
  EXPECT_NEAR(tHit, 7, 1e-5f);

  // A miss and a flat placement leave both untouched.
  const float away[3] = {20, 0, 0};
  tHit = tExit = -1;
  EXPECT_FALSE(rayPlacedBox(away, d, m, pos, bmin, bmax, 0, 100, tHit, &tExit));
  // The zero middle row squashes y flat, so the matrix has no inverse and the ray cannot be taken
  // into local space. The exit pointer may be null.
  const float flat[9] = {1, 0, 0, 0, 0, 0, 0, 0, 1};
  EXPECT_FALSE(rayPlacedBox(o, d, flat, pos, bmin, bmax, 0, 100, tHit, nullptr));
  EXPECT_EQ(tHit, -1);
  EXPECT_EQ(tExit, -1);
  // The nines are markers: a failed rayToLocal must not write its outputs.
  float lo3[3] = {9, 9, 9}, ld3[3] = {9, 9, 9};
  EXPECT_FALSE(rayToLocal(o, d, flat, pos, lo3, ld3));
  EXPECT_EQ(lo3[0], 9);
}

// Eigen's answer for one triangle: the plane's crossing and its
// barycentric coordinates; -1 for none.
float eigenTriangle(const Eigen::Vector3f& o, const Eigen::Vector3f& d, const Eigen::Vector3f& a,
                    const Eigen::Vector3f& b, const Eigen::Vector3f& c, float& margin) {
  const auto plane = Eigen::Hyperplane<float, 3>::Through(a, b, c);
  const float t = Eigen::ParametrizedLine<float, 3>(o, d).intersectionParameter(plane);
  const Eigen::Vector3f p = o + t * d;
  Eigen::Matrix<float, 3, 2> e;
  // Solves p - a = u * (b - a) + v * (c - a). Three equations for two unknowns call for a
  // least-squares solve, which is exact up to rounding because p lies in the plane.
  e << b - a, c - a;
  const Eigen::Vector2f uv = e.colPivHouseholderQr().solve(p - a);
  // The smallest barycentric coordinate: negative outside the triangle, near zero close to an
  // edge. The caller uses it to drop cases where rounding could tip either answer.
  margin = std::min({uv[0], uv[1], 1 - uv[0] - uv[1]});
  return margin >= 0 ? t : -1;
}

TEST(VrMath, RayTrianglesAgreeWithEigen) {
  std::mt19937 rng(99);
  std::uniform_real_distribution<float> u(-1, 1);
  int hits = 0, checked = 0;
  for (int i = 0; i < 400; ++i) {
    float tri[12];
    // Every third float is a z and is lifted by 5, so the triangles lie between z 4 and 6, ahead
    // of origins at z 0.
    for (int k = 0; k < 9; ++k) tri[k] = u(rng) + (k % 3 == 2 ? 5.0f : 0.0f);
    // A triangle takes twelve floats, of which the last three are padding; the huge values would
    // spoil the result if they were used.
    tri[9] = tri[10] = tri[11] = 1e30f;  // not read
    const float o[3] = {0.3f * u(rng), 0.3f * u(rng), 0};
    const float d[3] = {0.2f * u(rng), 0.2f * u(rng), 1};
    const Eigen::Vector3f a(tri[0], tri[1], tri[2]), b(tri[3], tri[4], tri[5]), c(tri[6], tri[7], tri[8]);
    float margin;
    const float ref = eigenTriangle({o[0], o[1], o[2]}, {d[0], d[1], d[2]}, a, b, c, margin);
    if (std::fabs(margin) < 1e-3f) continue;  // too near an edge to judge
    ++checked;
    float best = 1e9f;
    const bool hit = rayTriangles(o, d, tri, 1, 0, best);
    // The helper gives -1 for a miss, and a hit here has t between 4 and 6, so the sign alone
    // tells them apart.
    ASSERT_EQ(hit, ref > 0) << i;
    if (hit) {
      ++hits;
      EXPECT_NEAR(best, ref, 1e-3f);
    }
  }
  EXPECT_GT(checked, 350);
  EXPECT_GT(hits, 20);
}

TEST(VrMath, RayTrianglesEdgeRules) {
  // A triangle across the z = 5 plane, in both windings.
  float tris[24] = {-1, -1, 5, 1, -1, 5, 0, 1, 5, 0, 0, 0,
                    -1, -1, 3, 0, 1, 3, 1, -1, 3, 0, 0, 0};
  const float o[3] = {0, 0, 0}, d[3] = {0, 0, 1};
  float best = 100;
  // The nearer triangle stands second in the array, so stopping at the first hit would give 5.
  EXPECT_TRUE(rayTriangles(o, d, tris, 2, 0, best));
  EXPECT_FLOAT_EQ(best, 3);  // the nearer, seen from its back
  best = 100;
  EXPECT_TRUE(rayTriangles(o, d, tris, 1, 0, best));
  EXPECT_FLOAT_EQ(best, 5);
  // A hit at exactly tMin is rejected, and one at or past tBest too.
  best = 100;
  // The accepted range is open at both ends: the hit at t = 5 fails with tMin = 5, and again below
  // with best already 5, which stays unchanged.
  EXPECT_FALSE(rayTriangles(o, d, tris, 1, 5, best));
  best = 5;
  EXPECT_FALSE(rayTriangles(o, d, tris, 1, 0, best));
  EXPECT_EQ(best, 5);
}

TEST(VrMath, RayPlacedTrianglesTakesVertexRecords) {
  // Records of 20 bytes: a position, then two floats that are not read.
  struct Vertex {
    float p[3];
    float extra[2];
  };
  std::vector<Vertex> v = {
      {{-1, -1, 0}, {7, 7}}, {{1, -1, 0}, {7, 7}}, {{0, 1, 0}, {7, 7}},     // at local z 0
      {{-1, -1, -1}, {7, 7}}, {{1, -1, -1}, {7, 7}}, {{0, 1, -1}, {7, 7}},  // at local z -1
      {{0, 0, -5}, {7, 7}},                                                // a remainder
  };
  // Placed 10 ahead and scaled by 2 along z: the triangles stand at z 10 and 8.
  const float m[9] = {1, 0, 0, 0, 1, 0, 0, 0, 2};
  const float pos[3] = {0, 0, 10};
  const float o[3] = {0, 0, 0}, d[3] = {0, 0, 1};
  float best = 100;
  // Seven vertices make two triangles and the seventh is ignored. The second triangle's local z of
  // -1 lands at 10 + 2 * -1 = 8, nearer than the first at 10.
  EXPECT_TRUE(rayPlacedTriangles(o, d, m, pos, v.data(), sizeof(Vertex), 7, 0, best));
  EXPECT_NEAR(best, 8, 1e-5f);
  best = 100;
  EXPECT_TRUE(rayPlacedTriangles(o, d, m, pos, v.data(), sizeof(Vertex), 3, 0, best));
  EXPECT_NEAR(best, 10, 1e-5f);
  best = 100;
  // Two vertices make no whole triangle, so nothing is hit and best keeps its value.
  EXPECT_FALSE(rayPlacedTriangles(o, d, m, pos, v.data(), sizeof(Vertex), 2, 0, best));
  EXPECT_EQ(best, 100);
}

TEST(VrMath, HudDistanceComesInWaitsAndRecedes) {
  HudDistance h;
  // The first update takes the distance as it is. Coming nearer is quick: one 0.02 s frame covers
  // half of the way from 3 to 1 and sets the hold to 0.5 s.
  EXPECT_EQ(h.update(3, 0.02f), 3);
  EXPECT_FLOAT_EQ(h.update(1, 0.02f), 2.0f);
  EXPECT_FLOAT_EQ(h.hold, 0.5f);
  // Back to 3 m: unchanged for half a second of frames.
  int frames = 0;
  while (h.hold > 0) {
    EXPECT_FLOAT_EQ(h.update(3, 0.02f), 2.0f);
    ++frames;
  }
  // 0.5 s of hold at 0.02 s a frame is 25 frames, and the frame that uses up the hold still does
  // not move.
  EXPECT_EQ(frames, 25);
  const float before = h.current;
  // Receding is slow: a frame covers 0.08 of the gap, so 2 becomes 2.08.
  EXPECT_FLOAT_EQ(h.update(3, 0.02f), before + 0.08f * (3 - before));
  // A long frame counts as 0.1 s.
  HudDistance g;
  g.update(3, 0);
  // Even a frame of 5 s stops at the target of 1 and does not overshoot it.
  EXPECT_FLOAT_EQ(g.update(1, 5), 1.0f);
}

TEST(VrMath, ChooseRefreshRate) {
  const float quest[4] = {72, 80, 90, 120};
  // With no wish (0), the flag decides: true picks the rate nearest 90, false picks none and
  // returns 0. A wish of 100 takes 90, which is 10 away, over 120, which is 20 away.
  EXPECT_EQ(chooseRefreshRate(quest, 4, 0, true), 90);
  EXPECT_EQ(chooseRefreshRate(quest, 4, 100, false), 90);
  EXPECT_EQ(chooseRefreshRate(quest, 4, 0, false), 0);
  EXPECT_EQ(chooseRefreshRate(quest, 0, 90, true), 0);
  const float two[2] = {72, 120};
  // 96 is 24 from both rates; the tie goes to the lower.
  EXPECT_EQ(chooseRefreshRate(two, 2, 96, false), 72);
  const float fast[2] = {120, 144};
  EXPECT_EQ(chooseRefreshRate(fast, 2, 0, true), 120);
  EXPECT_EQ(chooseRefreshRate(fast, 2, 140, true), 144);
}

TEST(VrMath, RecentrePoseKeepsOnlyTheHeading) {
  Pose head;
  head.position[0] = 0.3f;
  head.position[1] = 1.7f;
  // Yaw 0.8 about +y, then a pitch of 0.4 about +x.
  const Eigen::Quaternionf q = Eigen::Quaternionf(Eigen::AngleAxisf(0.8f, Eigen::Vector3f::UnitY())) *
                               Eigen::Quaternionf(Eigen::AngleAxisf(0.4f, Eigen::Vector3f::UnitX()));
  head.orientation[0] = q.x();
  head.orientation[1] = q.y();
  head.orientation[2] = q.z();
  head.orientation[3] = q.w();
  Pose out;
  out.position[0] = 9;
  EXPECT_FALSE(recentrePose(head, false, true, nullptr, out));
  EXPECT_EQ(out.position[0], 9);
  ASSERT_TRUE(recentrePose(head, true, true, nullptr, out));
  EXPECT_TRUE(out.valid);
  // A quaternion holds half the angle, so a heading of 0.8 gives y = sin(0.4) and w = cos(0.4).
  // The x part must be exactly 0, since the pitch is dropped, while the head's height of 1.7
  // stays.
  EXPECT_NEAR(out.orientation[1], std::sin(0.4f), 1e-6f);
  EXPECT_NEAR(out.orientation[3], std::cos(0.4f), 1e-6f);
  EXPECT_EQ(out.orientation[0], 0);
  EXPECT_EQ(out.position[1], 1.7f);
  const float at[3] = {1, 2, 3};
  // A position passed in replaces the head's own.
  ASSERT_TRUE(recentrePose(head, true, false, at, out));
  EXPECT_EQ(out.position[2], 3);
}

TEST(VrMath, AwayClockTellsALongAbsenceOnce) {
  AwayClock c;
  EXPECT_FALSE(c.update(true, 0, 3));
  // Away from 10 to 12 is 2, short of the limit of 3, so the return reports nothing.
  EXPECT_FALSE(c.update(false, 10, 3));
  EXPECT_FALSE(c.update(true, 12, 3));
  EXPECT_FALSE(c.update(false, 20, 3));
  EXPECT_FALSE(c.update(false, 22, 3));  // still away: the start stays
  // Away since 20, so 4 have passed. Had the repeated call at 22 restarted the count, only 2 would
  // have and this would fail. The next update, still present, does not report again.
  EXPECT_TRUE(c.update(true, 24, 3));
  EXPECT_FALSE(c.update(true, 25, 3));
  AwayClock never;
  never.update(false, 0, 0);
  // With a limit of 0, even an absence of 100 is not reported.
  EXPECT_FALSE(never.update(true, 100, 0));
}

TEST(VrMath, TurnBetweenOrientations) {
  float axis[3] = {9, 9, 9};
  const float q[4] = {0.1f, 0.7f, 0.1f, 0.7f};
  float n[4] = {q[0], q[1], q[2], q[3]};
  const float l = std::sqrt(n[0] * n[0] + n[1] * n[1] + n[2] * n[2] + n[3] * n[3]);
  for (float& c : n) c /= l;
  EXPECT_NEAR(turnBetween(n, n, axis), 0, 1e-3f);
  // With no turn there is no axis to give, so the old 9 is overwritten with 0.
  EXPECT_EQ(axis[0], 0);
  // q and -q are the same orientation, so the angle must come out as 0 and not as a full turn.
  const float neg[4] = {-n[0], -n[1], -n[2], -n[3]};
  EXPECT_NEAR(turnBetween(n, neg, axis), 0, 1e-3f);

  // A 50 degree turn about world x applied after n.
  const Eigen::Quaternionf from(n[3], n[0], n[1], n[2]);
  // Multiplying on the left applies the turn about the world's x axis, not the turned object's
  // own. Eigen's constructor takes w first, unlike the arrays here.
  const Eigen::Quaternionf to = Eigen::Quaternionf(Eigen::AngleAxisf(50 * kPi / 180, Eigen::Vector3f::UnitX())) * from;
  const float t[4] = {to.x(), to.y(), to.z(), to.w()};
  EXPECT_NEAR(turnBetween(n, t, axis), 50 * kPi / 180, 1e-5f);
  EXPECT_NEAR(axis[0], 1, 1e-5f);
  // Turning back is the same angle about the opposite axis.
  EXPECT_NEAR(turnBetween(t, n, axis), 50 * kPi / 180, 1e-5f);
  EXPECT_NEAR(axis[0], -1, 1e-5f);
}

}  // namespace
}  // namespace vesk::vr
