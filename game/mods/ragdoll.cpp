// Rag-doll bodies: which game bodies may become rag dolls, the building of a
// rag doll from a pose captured from the game, and the recovery of each
// part's matrix from the simulated points.
#include "game/mods/ragdoll.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <string>

namespace vesk::game {

namespace ragdoll {

// A Mat holds a 3 x 3 part row by row in elements 0 to 8 and the translation in 9 to 11. Its
// columns are the part's axes.
Mat identity() { return {1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0}; }

// The product applies b first and then a, so the order of the arguments matters.
Mat mul(const Mat& a, const Mat& b) {
  Mat r{};
  for (int i = 0; i < 3; ++i) {
    for (int j = 0; j < 3; ++j)
      r[3 * i + j] = a[3 * i] * b[j] + a[3 * i + 1] * b[3 + j] + a[3 * i + 2] * b[6 + j];
    r[9 + i] = a[3 * i] * b[9] + a[3 * i + 1] * b[10] + a[3 * i + 2] * b[11] + a[9 + i];
  }
  return r;
}

// Divides the cofactors by the determinant, then turns the translation back through the inverted 3
// x 3 part. A scale of 2 with translation (4, 0, 0) becomes a scale of 0.5 with translation (-2,
// 0, 0).
Mat inverse(const Mat& m) {
  const float det = m[0] * (m[4] * m[8] - m[5] * m[7]) - m[1] * (m[3] * m[8] - m[5] * m[6]) +
                    m[2] * (m[3] * m[7] - m[4] * m[6]);
  // Written as a negated comparison so that a NaN determinant is caught together with one near
  // zero; both give the identity.
  if (!(std::fabs(det) >= 1e-12f)) return identity();
  Mat r{};
  r[0] = (m[4] * m[8] - m[5] * m[7]) / det;
  r[1] = (m[2] * m[7] - m[1] * m[8]) / det;
  r[2] = (m[1] * m[5] - m[2] * m[4]) / det;
  r[3] = (m[5] * m[6] - m[3] * m[8]) / det;
  r[4] = (m[0] * m[8] - m[2] * m[6]) / det;
  r[5] = (m[2] * m[3] - m[0] * m[5]) / det;
  r[6] = (m[3] * m[7] - m[4] * m[6]) / det;
  r[7] = (m[1] * m[6] - m[0] * m[7]) / det;
  r[8] = (m[0] * m[4] - m[1] * m[3]) / det;
  for (int i = 0; i < 3; ++i) r[9 + i] = -(r[3 * i] * m[9] + r[3 * i + 1] * m[10] + r[3 * i + 2] * m[11]);
  return r;
}

Vec apply(const Mat& m, const Vec& p) {
  Vec r{};
  for (int i = 0; i < 3; ++i) r[i] = m[3 * i] * p[0] + m[3 * i + 1] * p[1] + m[3 * i + 2] * p[2] + m[9 + i];
  return r;
}

// The runtime keeps the axes in rows, so the 3 x 3 part is transposed while the translation stays
// in place.
Mat fromRuntime(const std::array<float, 12>& m) {
  Mat r = m;
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j) r[3 * i + j] = m[3 * j + i];
  return r;
}

// Transposing twice gives the original, so the same step serves both directions.
std::array<float, 12> toRuntime(const Mat& m) { return fromRuntime(m); }

float length(const Vec& a) { return std::sqrt(dot(a, a)); }

bool finite(const Mat& m) {
  return std::all_of(m.begin(), m.end(), [](float v) { return std::isfinite(v); });
}

}  // namespace ragdoll

namespace {

using ragdoll::Mat;
using ragdoll::Vec;

using ragdoll::dot;
using ragdoll::length;
using ragdoll::sub;

// Creature types that never become rag dolls through their skeleton.
constexpr std::array<int, 12> kNotHuman = {2, 13, 14, 15, 34, 35, 36, 50, 55, 64, 69, 76};

// Address of a table with one 32-bit skeleton entry per creature type.
constexpr std::uint32_t kSkeletons = 0xC73C0;
// The type whose skeleton entry the others are compared with in humanSkeleton.
constexpr int kHumanType = 11;

// Loose creatures and pieces: no skeleton of body-part records.
constexpr std::array<std::uint32_t, 12> kLoose = {
    0x83390,  // bat_frame
    0x84940,  // bat_swarm_frame
    0x65A70,  // kind35_molb_fall
    0x65AD0,  // kind35_molb_dead_wait
    0x65B60,  // kind35_molb_remove
    0x664A0,  // kind39_molb_dying
    0x4BF0,   // kind175_rat_shot
    0x63120,  // kind142_slug_fall
    0x3EEE0,  // prop083_kyochuu_fall
    0x3E4E0,  // prop063_frog_fall
    0x3FA20,  // prop119_creature_fall
    0x69730,  // severed_part_fall
};

// Dying and dead routines; the last ten loose routines follow.
constexpr std::array<std::uint32_t, 13> kDead = {
    0x76B80,  // enemy_dying
    0x76CB0,  // enemy_corpse
    0x76D60,  // enemy_corpse_sink
    0x934B0,  // enemy_fall_death_land
    0x1C670,  // enemy_scripted_dead
    0x1C780,  // enemy_scripted_dead_fall
    0x78FC0,  // Zombie_Dead
    0x76E50,  // Zombie_Dead_frame
    0x60330,  // kind132_ebitb_dead
    0x60E40,  // kind135_ebitb_dead_fall
    0x610E0,  // kind135_ebitb_dead_glide
    0x61C10,  // kind150_ebitan_slide_dying
    0x64650,  // kind153_taran_fall_off
};

// The creature kinds driven by a state table (48 routine words by the state
// at +92), and the states in which they die.
struct StateTable {
  // The routine a task of this kind runs in every state, alive or dying.
  std::uint32_t routine;
  // Address of the routine words, one for each state.
  std::uint32_t table;
};
constexpr std::array<StateTable, 5> kStateTables = {{
    {0x83390, 0xC9D80},  // bat_frame
    {0x84940, 0xC9D80},  // bat_swarm_frame
    {0x88280, 0xCA150},  // kind69_frog_frame
    {0x8A4F0, 0xCA470},  // kind65_frame
    {0x8C090, 0xCA540},  // kind70_frame
}};
// Compared with the routine word found in the table, not with the state number, because the
// numbering differs between kinds.
constexpr std::array<std::uint32_t, 5> kDyingStates = {
    0x84180,  // bat_st5_shot
    0x843B0,  // bat_st6_fall
    0x883D0,  // kind69_frog_st2_die
    0x8A830,  // kind65_st3_die
    0x8CA40,  // kind70_st01_death
};

template <class T, std::size_t N>
bool among(const std::array<T, N>& table, T value) {
  return std::find(table.begin(), table.end(), value) != table.end();
}

}  // namespace

// The environment is read once, at the first call. Any value switches the trace on, and later
// changes have no effect.
bool Ragdolls::trace() {
  static const bool on = std::getenv("VESK_RAGDOLL_TRACE") != nullptr;
  return on;
}

// Accepts types 0 to 99 that are not on the exclusion list. The answer depends on the type alone,
// so it can be cached for good, and the cache also limits the trace to one line per type.
bool Ragdolls::human(const Runtime& runtime, int type) {
  if (const auto it = humanTypes.find(type); it != humanTypes.end()) return it->second;
  const bool answer = type >= 0 && type <= 99 && !among(kNotHuman, type);
  humanTypes[type] = answer;
  if (trace() && runtime.logLine)
    runtime.logLine("ragdoll: type " + std::to_string(type) + (answer ? " can be a ragdoll" : " is not a ragdoll"));
  return answer;
}

bool Ragdolls::humanSkeleton(const Runtime& runtime, int type) const {
  const std::uint32_t entry = runtime.mem.u32(kSkeletons + 4 * static_cast<std::uint32_t>(type));
  const std::uint32_t human = runtime.mem.u32(kSkeletons + 4 * kHumanType);
  // An empty entry never matches, even if the human entry itself were empty.
  return entry != 0 && entry == human;
}

// The first word of a task is the address of its current routine; 0 means it has none.
bool Ragdolls::looseCreature(const Runtime& runtime, U task) const {
  const std::uint32_t routine = runtime.mem.u32(task);
  return routine != 0 && among(kLoose, routine);
}

// Looks for death in two ways: by the routine itself, or, for kinds that keep one routine
// throughout, by the state they are in.
bool Ragdolls::dying(const Runtime& runtime, U task) const {
  const std::uint32_t routine = runtime.mem.u32(task);
  if (routine == 0) return false;
  // The first two loose routines are left out because bats run them while alive as well; their
  // state decides further down.
  if (among(kDead, routine) || std::find(kLoose.begin() + 2, kLoose.end(), routine) != kLoose.end()) return true;
  const auto kind = std::find_if(kStateTables.begin(), kStateTables.end(),
                                 [&](const StateTable& t) { return t.routine == routine; });
  if (kind == kStateTables.end()) return false;
  // The table has 48 words, so a state above 47 would read past its end. State 5 reads the word at
  // table + 20.
  const std::uint32_t state = runtime.mem.u16(task + 92);
  if (state > 47) return false;
  return among(kDyingStates, runtime.mem.u32(kind->table + 4 * state));
}

// Builds the body from the previous pose where there is one and uses the movement since then as
// its starting velocity, so it carries on without a jump. Points must exist before parents are
// found, and parents before the constraints are made. A pose without matrices creates nothing.
void Ragdolls::create(const Runtime& runtime, U task, const Pose& pose) {
  if (pose.mats.empty()) return;
  port::Mem& mem = runtime.mem;
  Rag rag;
  rag.task = task;
  rag.identity = mem.u32(task + 8);
  rag.loose = pose.loose;
  // Loose bodies have no creature type and get -1.
  rag.type = pose.loose ? -1 : mem.s16(task + 204);
  rag.number = nextNumber++;
  rag.gameDying = true;

  // Size, thickness and lever length from the box of the part positions.
  Vec lo{1e30f, 1e30f, 1e30f}, hi{-1e30f, -1e30f, -1e30f};
  for (const auto& [id, m] : pose.mats)
    for (int c = 0; c < 3; ++c) {
      lo[c] = std::min(lo[c], m[9 + c]);
      hi[c] = std::max(hi[c], m[9 + c]);
    }
  // The diagonal of the box, kept within 6 to 80 so that a single part or a stretched pose still
  // gives usable proportions. A size of 40 leads to a radius of 2.4 and a lever of 4.8.
  rag.size = std::clamp(length(sub(hi, lo)), 6.0f, 80.0f);
  rag.radius = std::clamp(0.06f * rag.size, 0.5f, 3.0f);
  const float lever = std::clamp(0.12f * rag.size, 0.5f, 6.0f);
  const float lowest = lo[1];

  // The floor: one radius below the lowest part, or the body's own height
  // for the human skeleton when that is lower still.
  const float f0 = lowest - rag.radius;
  const float posY = mem.f32(task + 36);
  float candidate = f0;
  // Everything except the human skeleton is marked to follow the floor, since only there is the
  // body's own height considered.
  rag.followFloor = pose.loose || !humanSkeleton(runtime, rag.type);
  if (!rag.followFloor) candidate = posY;
  // With the lowest part at 10 and a radius of 2, f0 is 8. A body height of 7 gives floor 7, while
  // 9 or 12 gives 8. A height that is not finite also falls back to f0.
  if (lowest < candidate || !std::isfinite(candidate)) candidate = f0;
  rag.floor = std::min(f0, candidate);

  std::vector<U> order = pose.order;
  // Fewer than four loose pieces are treated as one rigid piece.
  if (pose.loose && order.size() < 4) order.resize(1);  // an empty list becomes the single id 0

  const auto last = lastPoses.find(task);
  Vec motion{0, 0, 0};
  std::size_t motions = 0;
  for (const U id : order) {
    const auto own = pose.mats.find(id);
    // An id without a matrix in the pose is placed at the origin.
    const Mat now = own != pose.mats.end() ? own->second : ragdoll::identity();
    Mat m = now;
    // The part starts at its previous matrix if one was recorded, otherwise at the current one, in
    // which case it adds practically no motion.
    if (last != lastPoses.end())
      if (const auto before = last->second.find(id); before != last->second.end()) m = before->second;
    Part part;
    part.id = id;
    // Each part owns four consecutive points: its origin and one at the end of each axis. This
    // index finds them again.
    part.first = static_cast<std::int32_t>(rag.points.size());
    // The scale is the length of each matrix column. The lower limit keeps the division below from
    // dividing by zero.
    for (int c = 0; c < 3; ++c) part.scale[c] = std::max(1e-6f, length({m[c], m[3 + c], m[6 + c]}));
    const float det = m[0] * (m[4] * m[8] - m[5] * m[7]) - m[1] * (m[3] * m[8] - m[5] * m[6]) +
                      m[2] * (m[3] * m[7] - m[4] * m[6]);
    // Remembered because rebuild makes the third axis with a cross product, which cannot tell a
    // mirrored part from a normal one.
    part.mirrored = det < 0;
    part.mat = m;
    const Vec t = ragdoll::translation(m);
    std::array<Vec, 4> points{t, t, t, t};
    // Dividing by the scale makes each arm exactly one lever long, whatever the size of the part.
    for (int c = 0; c < 3; ++c)
      for (int r = 0; r < 3; ++r) points[c + 1][r] += lever * m[3 * r + c] / part.scale[c];
    // The matrix that carries the previous pose to the current one; applied to a point it shows
    // how far that point moved.
    const Mat d = ragdoll::mul(now, ragdoll::inverse(m));
    for (const Vec& p : points) {
      const Vec q = ragdoll::apply(d, p);
      for (int r = 0; r < 3; ++r) motion[r] += q[r] - p[r];
      ++motions;
      rag.points.push_back(p);
    }
    rag.parts.push_back(part);
  }

  // One starting velocity for every point, never upward, at most 0.5.
  Vec v{0, 0, 0};
  if (motions > 0)
    for (int r = 0; r < 3; ++r) v[r] = motion[r] / static_cast<float>(motions);
  v[1] = std::min(0.0f, v[1]);
  // The task's own velocity is used when no earlier pose exists to measure from. It replaces the
  // vector after the clamp on the vertical, so only the speed limit below applies to it.
  if (pose.loose && last == lastPoses.end()) {
    const Vec own{mem.f32(task + 120), mem.f32(task + 124), mem.f32(task + 128)};
    if (std::isfinite(own[0]) && std::isfinite(own[1]) && std::isfinite(own[2])) v = own;
  }
  // Shortens the vector without changing its direction: (0, -2, 0) becomes (0, -0.5, 0).
  if (const float speed = length(v); speed > 0.5f)
    for (float& c : v) c *= 0.5f / speed;
  rag.prevPoints.reserve(rag.points.size());
  // Velocity is stored as the difference between a point and its previous position.
  for (const Vec& p : rag.points) rag.prevPoints.push_back(sub(p, v));

  // Parents: the nearest earlier part of a loose pose, the game's parent
  // record for a skeleton; orphans hang from the first orphan.
  for (std::size_t i = 0; i < rag.parts.size(); ++i) {
    Part& part = rag.parts[i];
    if (pose.loose) {
      float best = 1e30f;
      // Only earlier parts are considered, so the links cannot form a loop and the first part has
      // no parent. At equal distance the earlier part stays.
      for (std::size_t j = 0; j < i; ++j) {
        const float dist =
            length(sub(ragdoll::translation(rag.parts[j].mat), ragdoll::translation(part.mat)));
        if (dist < best) {
          best = dist;
          part.parent = static_cast<std::int32_t>(j);
        }
      }
    } else {
      // For a skeleton the part ids are addresses of records, and the word at +32 is the address
      // of the parent's record. A parent that is not in the pose leaves the part an orphan.
      const U parentRecord = mem.u32(part.id + 32);
      for (std::size_t j = 0; j < rag.parts.size(); ++j)
        if (rag.parts[j].id == parentRecord) {
          part.parent = static_cast<std::int32_t>(j);
          break;
        }
    }
  }
  // The first part without a parent becomes the root and the other orphans are tied to it;
  // otherwise they would drift apart as separate bodies.
  std::int32_t root = -1;
  for (std::size_t i = 0; i < rag.parts.size(); ++i) {
    if (rag.parts[i].parent >= 0) continue;
    if (root < 0)
      root = static_cast<std::int32_t>(i);
    else
      rag.parts[i].parent = root;
  }

  // Each part's tetrahedron held rigid, its origin held in its parent's
  // frame (a ball joint).
  const auto hold = [&](std::int32_t a, std::int32_t b, std::uint8_t kind) {
    rag.cons.push_back({a, b, length(sub(rag.points[b], rag.points[a])), kind});
  };
  for (const Part& part : rag.parts) {
    const std::int32_t b = part.first;
    static constexpr std::array<std::array<int, 2>, 6> kEdges = {{{0, 1}, {0, 2}, {0, 3}, {1, 2}, {1, 3}, {2, 3}}};
    // Six edges between four points fix the part's shape.
    for (const auto& e : kEdges) hold(b + e[0], b + e[1], 0);
    if (part.parent >= 0) {
      const std::int32_t c = rag.parts[static_cast<std::size_t>(part.parent)].first;
      // Four distances to the parent's points pin this part's origin in the parent's frame but
      // leave its rotation free. A root thus has 6 constraints and every other part 10.
      for (int k = 0; k < 4; ++k) hold(b, c + k, 0);
    }
  }
  // Bend limits: a joint with a parent and a child bends to 50 degrees at most.
  for (std::size_t j = 0; j < rag.parts.size(); ++j) {
    const Part& joint = rag.parts[j];
    if (joint.parent < 0) continue;
    // Only the first child in the list gets a limit; further children of the same joint bend
    // freely.
    const auto child = std::find_if(rag.parts.begin(), rag.parts.end(),
                                    [&](const Part& p) { return p.parent == static_cast<std::int32_t>(j); });
    if (child == rag.parts.end()) continue;
    const Vec& jp = rag.points[static_cast<std::size_t>(joint.first)];
    const std::int32_t pi = rag.parts[static_cast<std::size_t>(joint.parent)].first;
    const std::int32_t ki = child->first;
    const Vec& pp = rag.points[static_cast<std::size_t>(pi)];
    const Vec& kp = rag.points[static_cast<std::size_t>(ki)];
    const float a = length(sub(pp, jp)), b = length(sub(kp, jp));
    // Bones this short give no reliable angle.
    if (a < 0.3f || b < 0.3f) continue;
    // The law of cosines with the cosine of 50 degrees: the distance between parent and child when
    // the bones enclose that angle at the joint. Two bones of length 4 give about 3.38.
    const float bent = std::sqrt(std::max(0.0f, a * a + b * b - 2 * a * b * 0.64278764f));
    // A pose already folded tighter gets 98 percent of its present distance instead, so the limit
    // does not push it apart at the start: at distance 3 it is 2.94. Kind 1 distinguishes these
    // limits from the fixed distances of kind 0.
    rag.cons.push_back({pi, ki, std::min(0.98f * length(sub(pp, kp)), bent), 1});
  }

  if (trace() && runtime.logLine) {
    char line[200];
    std::snprintf(line, sizeof line,
                  "ragdoll %d: body %08X type %d, %zu parts, size %.1f, floor %.2f (pos y %.2f, lowest %.2f), frame %llu",
                  rag.number, task, rag.type, rag.parts.size(), static_cast<double>(rag.size),
                  static_cast<double>(rag.floor), static_cast<double>(posY), static_cast<double>(lowest),
                  static_cast<unsigned long long>(runtime.frameNumber));
    // The routine name is appended as a string because the fixed buffer would cut off a long one.
    std::string text(line);
    text.append(", ").append(runtime.routineName(mem.u32(task)));
    runtime.logLine(text);
  }

  if (rags.size() >= kMaxRags) {
    // At the limit the first body no longer marked as dying makes room, or the first in the list
    // if all are still dying.
    auto gone = std::find_if(rags.begin(), rags.end(), [](const Rag& r) { return !r.gameDying; });
    if (gone == rags.end()) gone = rags.begin();
    rags.erase(gone);
  }
  rags.push_back(std::move(rag));
}

// Recovers each part's matrix from its simulated points. The first arm gives one axis, the second
// is made perpendicular to it, and the third follows from the cross product, so the fourth point
// is not read. The axes always come out at right angles, which means a shear in the captured
// matrix is not kept.
void Ragdolls::rebuild(Rag& rag) const {
  for (Part& part : rag.parts) {
    const std::size_t b = static_cast<std::size_t>(part.first);
    if (b + 2 >= rag.points.size()) continue;
    Vec u = sub(rag.points[b + 1], rag.points[b]);
    const float lu = length(u);
    if (lu > 1e-9f)
      for (float& c : u) c /= lu;
    else
      u = {0, 0, 0};
    Vec v = sub(rag.points[b + 2], rag.points[b]);
    const float along = dot(v, u);
    // Takes away the share of v that lies along u, leaving the perpendicular rest.
    for (int r = 0; r < 3; ++r) v[r] -= along * u[r];
    const float lv = length(v);
    if (lv > 1e-9f)
      for (float& c : v) c /= lv;
    else
      v = {0, 0, 0};
    Vec w{u[1] * v[2] - u[2] * v[1], u[2] * v[0] - u[0] * v[2], u[0] * v[1] - u[1] * v[0]};
    if (part.mirrored)
      for (float& c : w) c = -c;
    // After normalising, a length is either about 1 or 0. Zero means the points have collapsed
    // onto each other or onto a line, and the part then keeps its last matrix.
    if (length(u) < 0.5f || length(v) < 0.5f) continue;
    const std::array<const Vec*, 3> axes{&u, &v, &w};
    // Writes the axes back as columns with the scale measured in create, since the simulated
    // points carry only the lever length.
    for (int c = 0; c < 3; ++c)
      for (int r = 0; r < 3; ++r) part.mat[3 * r + c] = (*axes[c])[r] * part.scale[c];
    for (int r = 0; r < 3; ++r) part.mat[9 + r] = rag.points[b][r];
  }
}

}  // namespace vesk::game
