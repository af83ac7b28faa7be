// Rag-doll physics: position-based Verlet steps with damping and gravity,
// twelve relaxation passes over the constraints, the ground and the stage's
// walls, friction and sleep; contacts between rag dolls; a shot's push.
#include <algorithm>
#include <cmath>

#include "game/mods/builtin_mods.h"
#include "game/mods/ragdoll.h"
#include "game/view/ragdoll_walls.h"

namespace vesk::game {

namespace {

using ragdoll::Vec;

constexpr float kDamping = 0.995f;
constexpr float kTopSpeed = 6.0f;
// Added to each point's fall per step. With a gravity setting of 1, damping levels the fall off
// near 0.0272 / (1 - 0.995) = 5.44 per step, just under the top speed.
constexpr float kGravityStep = 0.0272f;
constexpr int kPasses = 12;
constexpr float kGroundSlack = 0.05f;
constexpr float kAirFriction = 0.35f;
// The square of 0.012, compared with a squared horizontal move so that no root is needed.
constexpr float kStopSpeedSq = 1.44e-4f;
constexpr float kQuietMove = 0.02f;
constexpr int kQuietBeforeSleep = 29;  // asleep on the next quiet step after this many
// Serves twice: how far below the body ground is gathered, and how far from a wall's plane a point
// may start a step and still be tested against it.
constexpr float kWallReach = 40.0f;

using ragdoll::dot;
using ragdoll::length;
using ragdoll::sub;
// A triangle is twelve floats: three corners, then the normal at 9 to 11.
Vec corner(const float* tri, int k) { return {tri[3 * k], tri[3 * k + 1], tri[3 * k + 2]}; }

// Half the contact distance between two equal bodies. Size 17 gives 1.53; the clamp takes over
// below about 6.7 and above about 44.
float bodyMargin(const Ragdolls::Rag& rag) { return std::clamp(0.09f * rag.size, 0.6f, 4.0f); }

// The closest points of segments p0-p1 and q0-q1, with their parameters.
void closestOnSegments(const Vec& p0, const Vec& p1, const Vec& q0, const Vec& q1, float& s, float& t) {
  const Vec d1 = sub(p1, p0), d2 = sub(q1, q0), r = sub(p0, q0);
  const float a = dot(d1, d1), e = dot(d2, d2), f = dot(d2, r);
  s = t = 0;
  // A part without a parent is a segment of zero length, so these degenerate cases do occur; they
  // also keep the divisions by a and e off zero.
  if (a <= 1e-9f && e <= 1e-9f) return;
  if (a <= 1e-9f) {
    t = std::clamp(f / e, 0.0f, 1.0f);
    return;
  }
  const float c = dot(d1, r);
  if (e <= 1e-9f) {
    s = std::clamp(-c / a, 0.0f, 1.0f);
    return;
  }
  const float b = dot(d1, d2);
  const float denom = a * e - b * b;
  // Parallel segments have no single closest pair, so s starts at 0 and t is solved from it.
  s = denom > 1e-9f ? std::clamp((b * f - c * e) / denom, 0.0f, 1.0f) : 0.0f;
  // When t falls outside the segment it is pinned to that end and s is solved again for it;
  // clamping t alone would leave s belonging to another point.
  t = (b * s + f) / e;
  if (t < 0) {
    t = 0;
    s = std::clamp(-c / a, 0.0f, 1.0f);
  } else if (t > 1) {
    t = 1;
    s = std::clamp((b - c) / a, 0.0f, 1.0f);
  }
}

// Moves the previous points along with the current ones, so a contact displaces the part without
// giving it speed.
void shiftPart(Ragdolls::Rag& rag, std::size_t part, const Vec& by) {
  const std::size_t first = static_cast<std::size_t>(rag.parts[part].first);
  for (std::size_t k = first; k < first + 4 && k < rag.points.size(); ++k)
    for (int r = 0; r < 3; ++r) {
      rag.points[k][r] += by[r];
      rag.prevPoints[k][r] += by[r];
    }
}

}  // namespace

// Speed is not stored: it is the difference between points and prevPoints. Whatever moves a point
// below therefore also changes its speed in the next step, unless prevPoints is moved to match.
void Ragdolls::step(Rag& rag) {
  // A sleeping body costs nothing here and stays put until push() or a lowered floor in frame()
  // clears the flag.
  if (rag.asleep) return;
  const RagdollSettings& settings = *ragdollSettings();
  const std::size_t n = rag.points.size();
  for (std::size_t i = 0; i < n; ++i) {
    Vec v = sub(rag.points[i], rag.prevPoints[i]);
    for (float& c : v) c *= kDamping;
    if (const float speed = length(v); speed > kTopSpeed)
      for (float& c : v) c *= kTopSpeed / speed;
    rag.prevPoints[i] = rag.points[i];
    for (int r = 0; r < 3; ++r) rag.points[i][r] += v[r];
    rag.points[i][1] -= kGravityStep * settings.gravity;
  }
  // Must follow the move above, because the search box has to cover both the start and the end of
  // this step.
  gatherWalls(rag);
  // A copy, since keepOffWalls edits prevPoints during the passes and still needs to know on which
  // side of a wall each point began.
  const std::vector<Vec> before = rag.prevPoints;

  // The lowest height each point may take: the rag's floor, or the stage's
  // ground under it, never lifting a point that started below the ground
  // above the rag's own floor.
  const float floor = rag.floor + rag.radius;
  std::vector<float> ground(n, floor);
  if (!groundTris.empty())
    for (std::size_t i = 0; i < n; ++i) {
      // Ground higher than this is ignored, so a ledge or storey overhead does not pull the point
      // up onto it.
      const float reach = std::max(rag.points[i][1], before[i][1]) + 0.5f * rag.radius;
      float h = 0;
      if (!groundUnder(rag.points[i][0], rag.points[i][2], reach, h)) continue;
      const float g = std::max(floor - 8, h + rag.radius);
      // Example with floor 10 and ground g = 12: a point that started at 13 gets 12, one at 11
      // keeps 11, and one at 7 gets 10.
      ground[i] = g > before[i][1] ? std::max(before[i][1], std::min(g, floor)) : g;
    }

  for (int pass = 0; pass < kPasses; ++pass) {
    for (const Con& con : rag.cons) {
      Vec& a = rag.points[static_cast<std::size_t>(con.a)];
      Vec& b = rag.points[static_cast<std::size_t>(con.b)];
      const Vec d = sub(b, a);
      const float len = length(d);
      // The length test avoids dividing by zero when two points coincide; a kind 1 pair that is
      // already far enough apart is left alone.
      if (len < 1e-6f || (con.kind == 1 && len >= con.rest)) continue;
      // Each end takes half the error. With rest 4 and length 6, k is 1/6 and both points move 1
      // inward; when too short, k is negative and they move apart.
      const float k = 0.5f * (len - con.rest) / len;
      for (int r = 0; r < 3; ++r) {
        a[r] += k * d[r];
        b[r] -= k * d[r];
      }
    }
    // Ground and walls come after the constraints in each pass, as a constraint can pull a point
    // back through either; the next pass then spreads the correction through the body.
    for (std::size_t i = 0; i < n; ++i) rag.points[i][1] = std::max(rag.points[i][1], ground[i]);
    if (!wallTris.empty()) keepOffWalls(rag, before);
  }

  // Friction: on the ground, or on every point while a third of them is.
  std::size_t grounded = 0;
  for (std::size_t i = 0; i < n; ++i)
    if (rag.points[i][1] <= ground[i] + kGroundSlack) ++grounded;
  const bool all = 3 * grounded >= n;
  for (std::size_t i = 0; i < n; ++i) {
    const bool onGround = rag.points[i][1] <= ground[i] + kGroundSlack;
    if (!onGround && !all) continue;
    // With friction 0.5 a grounded point keeps 0.5 of its horizontal speed and an airborne one 1 -
    // 0.35 * 0.5 = 0.825. Only prevPoints changes, so the pose of this step is untouched.
    const float keep = 1 - (onGround ? settings.friction : kAirFriction * settings.friction);
    Vec& p = rag.points[i];
    Vec& prev = rag.prevPoints[i];
    prev[0] = p[0] - (p[0] - prev[0]) * keep;
    prev[2] = p[2] - (p[2] - prev[2]) * keep;
    if (!onGround) continue;
    // Drops downward speed on the ground but keeps upward speed, so a kicked body can still lift
    // off.
    prev[1] = std::min(prev[1], p[1]);
    const float dx = p[0] - prev[0], dz = p[2] - prev[2];
    if (dx * dx + dz * dz < kStopSpeedSq) {
      prev[0] = p[0];
      prev[2] = p[2];
    }
  }

  float fastest = 0;
  for (std::size_t i = 0; i < n; ++i) fastest = std::max(fastest, length(sub(rag.points[i], rag.prevPoints[i])));
  if (fastest >= kQuietMove) {
    rag.quietSteps = 0;
    return;
  }
  // The count is compared before it is raised, so a body falls asleep on its 31st quiet step in a
  // row; a single faster step starts the count again.
  if (rag.quietSteps++ > kQuietBeforeSleep) {
    rag.asleep = true;
    // Clears the remaining speed, so a body woken later starts from rest apart from what woke it.
    rag.prevPoints = rag.points;
  }
}

// Looks straight down: finds the triangles that cover (x, z) and returns the highest surface not
// above limit. On false, height is unchanged.
bool Ragdolls::groundUnder(float x, float z, float limit, float& height) const {
  bool found = false;
  for (const float* tri : groundTris) {
    const float x0 = tri[0], z0 = tri[2];
    const float e1x = tri[3] - x0, e1z = tri[5] - z0, e2x = tri[6] - x0, e2z = tri[8] - z0;
    const float area = e1x * e2z - e1z * e2x;
    // A triangle seen edge-on from above has no area in x and z and no single height to give.
    if (std::fabs(area) < 1e-6f) continue;
    const float px = x - x0, pz = z - z0;
    const float u = (px * e2z - pz * e2x) / area;
    const float v = (e1x * pz - e1z * px) / area;
    // The one percent of slack closes the seams between neighbouring triangles, through which a
    // point could otherwise drop.
    if (u < -0.01f || v < -0.01f || u + v > 1.01f) continue;
    // With corner heights 0, 4 and 8, u = 0.25 and v = 0.5 give 0 + 1 + 4 = 5.
    const float h = tri[1] + u * (tri[4] - tri[1]) + v * (tri[7] - tri[1]);
    if (h > limit) continue;
    if (!found || h > height) height = h;
    found = true;
  }
  return found;
}

// Refills the two shared lists for one rag doll, so they hold only until the next call. They store
// pointers into the wall data, which must not change while a step runs. With no walls the lists
// stay empty and step() uses the flat floor.
void Ragdolls::gatherWalls(const Rag& rag) {
  wallTris.clear();
  groundTris.clear();
  if (!walls || rag.points.empty() || walls->live.empty()) return;
  Vec lo{1e30f, 1e30f, 1e30f}, hi{-1e30f, -1e30f, -1e30f};
  for (const auto* list : {&rag.points, &rag.prevPoints})
    for (const Vec& p : *list)
      for (int r = 0; r < 3; ++r) {
        lo[r] = std::min(lo[r], p[r]);
        hi[r] = std::max(hi[r], p[r]);
      }
  const float m = 2 * rag.radius + 6;
  for (int r = 0; r < 3; ++r) {
    lo[r] -= m;
    hi[r] += m;
  }
  const float low = lo[1] - kWallReach;
  const auto overlaps = [](float amin, float amax, float bmin, float bmax) { return amin <= bmax && amax >= bmin; };
  for (const std::int32_t index : walls->live) {
    if (index < 0 || static_cast<std::size_t>(index) >= walls->objs.size()) continue;
    const RagdollWalls::Obj& obj = walls->objs[static_cast<std::size_t>(index)];
    bool inside = true;
    for (int r = 0; r < 3; ++r) inside = inside && overlaps(obj.min[r], obj.max[r], lo[r], hi[r]);
    if (!inside) continue;
    const auto triBox = [](const float* t, int axis, float& a, float& b) {
      a = std::min({t[axis], t[3 + axis], t[6 + axis]});
      b = std::max({t[axis], t[3 + axis], t[6 + axis]});
    };
    // Steps by whole triangles; a tail shorter than twelve floats is skipped.
    for (std::size_t k = 0; k + 12 <= obj.walls.size(); k += 12) {
      const float* t = &obj.walls[k];
      bool near = true;
      for (int r = 0; r < 3 && near; ++r) {
        float a = 0, b = 0;
        triBox(t, r, a, b);
        near = overlaps(a, b, lo[r], hi[r]);
      }
      if (near) wallTris.push_back(t);
    }
    for (std::size_t k = 0; k + 12 <= obj.ground.size(); k += 12) {
      const float* t = &obj.ground[k];
      float ax = 0, bx = 0, ay = 0, by = 0, az = 0, bz = 0;
      triBox(t, 0, ax, bx);
      triBox(t, 1, ay, by);
      triBox(t, 2, az, bz);
      if (overlaps(ax, bx, lo[0], hi[0]) && overlaps(az, bz, lo[2], hi[2]) && overlaps(ay, by, low, hi[1]))
        groundTris.push_back(t);
    }
  }
}

void Ragdolls::keepOffWalls(Rag& rag, const std::vector<Vec>& before) {
  if (rag.points.empty() || wallTris.empty()) return;
  const float thickness = 1.5f * rag.radius;
  for (std::size_t j = 0; j < rag.points.size(); ++j)
    for (const float* tri : wallTris) {
      const Vec c0 = corner(tri, 0);
      const Vec normal{tri[9], tri[10], tri[11]};
      const float s0 = dot(sub(before[j], c0), normal);
      const float s1 = dot(sub(rag.points[j], c0), normal);
      // Skips a point that began and ended clear of the wall on the same side; a change of sign
      // means it went through, however far it got.
      if (s0 * s1 > 0 && std::fabs(s0) >= thickness && std::fabs(s1) >= thickness) continue;
      if (std::fabs(s0) > kWallReach) continue;
      // The side where the point began counts as outside, so a wall holds from both faces.
      const float side = s0 >= 0 ? 1.0f : -1.0f;
      // A point that began closer than the thickness is only held at its starting distance, which
      // avoids a sudden shove outward. With thickness 1.5, a start at 5 keeps 1.5 and a start at
      // 0.4 keeps 0.4.
      const float keep = std::min(side * s0, thickness);
      const float now = side * s1;
      if (now >= keep) continue;
      Vec x{};
      // The triangle test needs a point on the plane: where the path crossed it, or else the foot
      // of the perpendicular. From s0 = 5 to s1 = -1 the crossing lies at f = 5/6.
      if (now < 0 && std::fabs(s0 - s1) > 1e-6f) {
        const float f = s0 / (s0 - s1);
        for (int r = 0; r < 3; ++r) x[r] = before[j][r] + f * (rag.points[j][r] - before[j][r]);
      } else {
        for (int r = 0; r < 3; ++r) x[r] = rag.points[j][r] - s1 * normal[r];
      }
      const Vec e0 = sub(corner(tri, 1), c0), e1 = sub(corner(tri, 2), c0), w = sub(x, c0);
      const float d00 = dot(e0, e0), d01 = dot(e0, e1), d11 = dot(e1, e1);
      const float den = d00 * d11 - d01 * d01;
      if (std::fabs(den) < 1e-9f) continue;
      const float u = (d11 * dot(w, e0) - d01 * dot(w, e1)) / den;
      const float v = (d00 * dot(w, e1) - d01 * dot(w, e0)) / den;
      if (u < -0.02f || v < -0.02f || u + v > 1.02f) continue;
      const float move = side * keep - s1;
      for (int r = 0; r < 3; ++r) rag.points[j][r] += move * normal[r];
      const float k = dot(sub(rag.points[j], rag.prevPoints[j]), normal);
      // Takes the part of the speed along the normal away, so the point slides along the wall and
      // does not bounce off it. This relies on normals of unit length.
      for (int r = 0; r < 3; ++r) rag.prevPoints[j][r] += k * normal[r];
      ++rag.wallHits;
    }
}

void Ragdolls::collideBodies() {
  if (rags.size() < 2) return;
  struct Box {
    Vec lo, hi;
  };
  std::vector<Box> boxes;
  boxes.reserve(rags.size());
  for (const Rag& rag : rags) {
    // A body without points keeps this inside-out box, which overlaps nothing, so its pairs are
    // skipped.
    Box box{{1e30f, 1e30f, 1e30f}, {-1e30f, -1e30f, -1e30f}};
    if (!rag.points.empty()) {
      for (const Vec& p : rag.points)
        for (int r = 0; r < 3; ++r) {
          box.lo[r] = std::min(box.lo[r], p[r]);
          box.hi[r] = std::max(box.hi[r], p[r]);
        }
      for (int r = 0; r < 3; ++r) {
        box.lo[r] -= bodyMargin(rag);
        box.hi[r] += bodyMargin(rag);
      }
    }
    boxes.push_back(box);
  }
  // A part is treated as a line from its origin to its parent's origin, or as a single point when
  // it has no parent.
  const auto segment = [](const Rag& rag, std::size_t part, Vec& a, Vec& b) {
    a = rag.points[static_cast<std::size_t>(rag.parts[part].first)];
    const std::int32_t parent = rag.parts[part].parent;
    b = parent >= 0 ? rag.points[static_cast<std::size_t>(rag.parts[static_cast<std::size_t>(parent)].first)] : a;
  };
  for (std::size_t i = 0; i < rags.size(); ++i)
    for (std::size_t j = i + 1; j < rags.size(); ++j) {
      Rag& ri = rags[i];
      Rag& rj = rags[j];
      bool overlap = true;
      for (int r = 0; r < 3; ++r)
        overlap = overlap && boxes[i].lo[r] <= boxes[j].hi[r] && boxes[i].hi[r] >= boxes[j].lo[r];
      if (!overlap || (ri.asleep && rj.asleep) || ri.parts.empty()) continue;
      const float reach = bodyMargin(ri) + bodyMargin(rj);
      // Two awake bodies share the push equally. A sleeping one is not moved and the awake one
      // takes both shares, so contacts do not disturb a body at rest.
      const float wi = rj.asleep ? 2.0f : ri.asleep ? 0.0f : 1.0f;
      const float wj = ri.asleep ? 2.0f : rj.asleep ? 0.0f : 1.0f;
      float ai = 0, aj = 0;
      for (std::size_t a = 0; a < ri.parts.size(); ++a)
        for (std::size_t b = 0; b < rj.parts.size(); ++b) {
          Vec p0, p1, q0, q1;
          segment(ri, a, p0, p1);
          segment(rj, b, q0, q1);
          float s = 0, t = 0;
          closestOnSegments(p0, p1, q0, q1, s, t);
          Vec ci{}, cj{};
          for (int r = 0; r < 3; ++r) {
            ci[r] = p0[r] + s * (p1[r] - p0[r]);
            cj[r] = q0[r] + t * (q1[r] - q0[r]);
          }
          const Vec gap = sub(ci, cj);
          const float dist = length(gap);
          if (dist >= reach) continue;
          Vec normal{0, 1, 0};
          if (dist > 1e-5f)
            for (int r = 0; r < 3; ++r) normal[r] = gap[r] / dist;
          // The normal points from rj to ri. Its downward part is dropped, so ri is never pressed
          // toward the ground; if nothing sideways is left, the pair of parts is skipped.
          normal[1] = std::max(0.0f, normal[1]);
          const float nl = length(normal);
          if (nl <= 1e-9f) continue;
          for (float& c : normal) c /= nl;
          // Half the overlap, capped so that deep contacts open over several frames: with reach 3,
          // distance 2.6 gives 0.2 and distance 1 gives 0.4.
          const float k = std::min(0.4f, 0.5f * (reach - dist));
          const auto scaled = [&](float f) { return Vec{f * normal[0], f * normal[1], f * normal[2]}; };
          // The push is shared by where the contact lies on the segment: at s = 0.25 the part
          // takes three quarters and its parent one quarter.
          shiftPart(ri, a, scaled((1 - s) * wi * k));
          if (ri.parts[a].parent >= 0) shiftPart(ri, static_cast<std::size_t>(ri.parts[a].parent), scaled(s * wi * k));
          shiftPart(rj, b, scaled(-(1 - t) * wj * k));
          if (rj.parts[b].parent >= 0)
            shiftPart(rj, static_cast<std::size_t>(rj.parts[b].parent), scaled(-t * wj * k));
          ai += wi * k;
          aj += wj * k;
        }
      if (ai > 0) ++ri.bodyHits;
      if (aj > 0) ++rj.bodyHits;
    }
}

void Ragdolls::push(Rag& rag, int part, const Vec& d, float strength) {
  const float flat = std::sqrt(d[0] * d[0] + d[2] * d[2]);
  Vec h{0, 0, 0};
  if (flat > 1e-4f) h = {d[0] / flat, 0, d[2] / flat};
  // The horizontal part has full length however steep the shot is, and there is always some lift:
  // a level or downward shot gives 0.15, a rise of 0.5 gives 0.3. A zero direction only lifts.
  const Vec dir{h[0], std::max(0.0f, d[1]) * 0.3f + 0.15f, h[2]};
  const float j = strength * std::clamp(rag.size / 17.0f, 0.5f, 3.0f);
  const auto kick = [&](std::size_t point, float share) {
    // Moving the previous point backward adds speed for the next step without shifting the body
    // now; step() still caps the result.
    for (int r = 0; r < 3; ++r) rag.prevPoints[point][r] -= share * j * dir[r];
  };
  // The whole body gets 0.3, the hit part's points 0.65 in total and its parent's origin 0.45. A
  // part index out of range leaves just the push on the whole body.
  for (std::size_t i = 0; i < rag.prevPoints.size(); ++i) kick(i, 0.3f);
  if (part >= 0 && static_cast<std::size_t>(part) < rag.parts.size()) {
    const Part& hit = rag.parts[static_cast<std::size_t>(part)];
    const std::size_t first = static_cast<std::size_t>(hit.first);
    for (std::size_t k = first; k < first + 4 && k < rag.prevPoints.size(); ++k) kick(k, 0.35f);
    if (hit.parent >= 0) kick(static_cast<std::size_t>(rag.parts[static_cast<std::size_t>(hit.parent)].first), 0.15f);
  }
  // Without this, step() would return at once and the push would not show.
  rag.asleep = false;
  rag.quietSteps = 0;
}

}  // namespace vesk::game
