/*
 * Finds where on screen an object can be aimed at, what a hit on each body part is worth, and
 * marks a part as hit. The data comes from the game's memory: a task record points to a root node,
 * and child arrays lead on from there. partAim() and partHit() list the tree with listParts() and
 * drop parts whose partDamage() is not positive; aimPoint() looks for weak parts or takes the
 * object's own position. Only partHit() writes to game memory.
 */
#include "game/mods/aim_points.h"

#include <cmath>
#include <cstdlib>

#include "game/runtime/runtime.h"
#include "port/body_layout.h"

namespace vesk::game {
namespace {

using U = std::uint32_t;

constexpr float kFocal = 496.0f;
constexpr float kHalfHeight = 192.0f;

// The Magician's fight routine and the part numbers of its weak parts.
constexpr U kMagicianFight = 0x71010;
// aimPoint() passes the length of this list as a literal 4, so the two have to change together.
constexpr U kWeakIds[] = {4, 6, 11, 13};

// Program ROM: the part-class table (8-byte rows by body type x 31 + part;
// byte +1 a fixed damage value, byte +3 the class), the damage table
// (16-bit by body type x 128 + class x 8 + damage step), and the unarmoured
// ror Azavedu's own class bytes and 16-bit values.
constexpr U kPartClasses = port::BodyLayout::kPartTable;
constexpr U kDamageTable = 0x12F9F0;
constexpr U kBareBossClasses = 0x11A6CB;
constexpr U kBareBossValues = 0xCAC40;
constexpr int kBareBossType = 36;

// Task record: routine, camera position, flag word, root node, body type.
constexpr U kRoutine = 0, kCamX = 56, kCamY = 60, kCamZ = 64, kFlags = 88, kRoot = 200, kBodyType = 204;
// Body node: model, child array and count, part number, hit bits, camera
// position, hit radius and damage step.
constexpr U kModel = 0, kChildren = 36, kChildCount = 52, kPartNumber = 56, kHitBits = 60, kNodeX = 92,
            kNodeY = 96, kNodeZ = 100, kHitRadius = 116, kDamageStep = 120;

constexpr U kMaxChildren = 64;
constexpr int kMaxDepth = 16;
// Real part trees have a few dozen nodes; damaged memory that links a node
// back into its own subtree is walked no further than this many nodes.
constexpr std::size_t kMaxVisits = 1024;

bool mapped(Runtime& rt, U address) { return rt.mem.host(address) != nullptr; }

// A count read from damaged memory is cut to 64, which bounds the loop over the children.
U childCount(Runtime& rt, U node) {
  const U n = rt.mem.u32(node + kChildCount);
  return n < kMaxChildren ? n : kMaxChildren;
}

// The margin is the half width to accept, edges included; the height is fixed. A NaN coordinate
// fails its comparison and counts as off screen.
bool onScreen(float sx, float sy, float margin) { return std::fabs(sx) <= margin && std::fabs(sy) <= kHalfHeight; }

bool isWeakId(U part) {
  for (U id : kWeakIds)
    if (part == id) return true;
  return false;
}

// Goes on below a wanted node, so weak parts nested in one another are all found. The visit count
// is shared by the whole walk, because a depth limit alone would still let 64 children per node
// multiply at every level.
void weakWalk(Runtime& rt, U node, const U* ids, unsigned long count, std::vector<std::pair<float, float>>& points,
              float margin, int depth, std::size_t& visits) {
  if (depth > 2 * kMaxDepth || visits >= kMaxVisits || !mapped(rt, node)) return;
  ++visits;
  const U part = rt.mem.u32(node + kPartNumber);
  bool wanted = false;
  for (unsigned long i = 0; i < count; ++i) wanted = wanted || ids[i] == part;
  const float z = rt.mem.f32(node + kNodeZ);
  // Keeps the division away from zero and leaves out nodes behind the camera, which would project
  // mirrored.
  if (wanted && z > 1.0f) {
    const float sx = kFocal * rt.mem.f32(node + kNodeX) / z;
    const float sy = kFocal * rt.mem.f32(node + kNodeY) / z;
    if (onScreen(sx, sy, margin)) points.emplace_back(sx, sy);
  }
  const U children = rt.mem.u32(node + kChildren);
  const U n = childCount(rt, node);
  for (U i = 0; i < n; ++i) weakWalk(rt, rt.mem.u32(children + 4 * i), ids, count, points, margin, depth + 1, visits);
}

// Lists a parent before its children, so nodes[0] is the start node; partAim() and partHit() begin
// at index 1 to pass over the root.
void listWalk(Runtime& rt, U node, std::vector<U>& nodes, int depth, std::size_t& visits) {
  if (depth > kMaxDepth || visits >= kMaxVisits || !mapped(rt, node)) return;
  ++visits;
  nodes.push_back(node);
  const U children = rt.mem.u32(node + kChildren);
  const U n = childCount(rt, node);
  for (U i = 0; i < n; ++i) listWalk(rt, rt.mem.u32(children + 4 * i), nodes, depth + 1, visits);
}

}  // namespace

// Appends to points without clearing it, which lets aimPoint() gather finds from several subtrees.
// Each call starts a new visit budget.
void weakParts(Runtime& runtime, U node, const U* ids, unsigned long count, std::vector<std::pair<float, float>>& points,
               float margin) {
  std::size_t visits = 0;
  weakWalk(runtime, node, ids, count, points, margin, 0, visits);
}

void listParts(Runtime& runtime, U node, std::vector<U>& nodes, int depth) {
  std::size_t visits = 0;
  listWalk(runtime, node, nodes, depth, visits);
}

// The radius shrinks with distance as the position does: 0.5 at depth 10 gives 24.8. Only the
// centre is tested against the screen edge, and the outputs are already written when that last
// test fails.
bool partScreen(Runtime& runtime, U node, float& sx, float& sy, float& sr, float margin) {
  port::Mem& m = runtime.mem;
  if (!mapped(runtime, node) || m.u32(node + kModel) == 0 || m.s32(node + kHitBits) < 0) return false;
  const float r = m.f32(node + kHitRadius);
  const float z = m.f32(node + kNodeZ);
  // Written as negated comparisons so that NaN is turned away as well.
  if (!(r > 0.0f) || !(z > 1.0f)) return false;
  sx = kFocal * m.f32(node + kNodeX) / z;
  sy = kFocal * m.f32(node + kNodeY) / z;
  sr = kFocal * r / z;
  return onScreen(sx, sy, margin);
}

int partDamage(Runtime& runtime, U object, U node) {
  port::Mem& m = runtime.mem;
  const U part = m.u32(node + kPartNumber);
  if (m.u32(object + kRoutine) == kMagicianFight) return isWeakId(part) ? 10 : 0;
  const std::uint16_t type = m.u16(object + kBodyType);
  if (static_cast<std::int16_t>(type) == kBareBossType) {
    if (part > 63) return 0;
    const U cls = m.u8(kBareBossClasses + 8 * part);
    return cls > 15 ? 0 : m.s16(kBareBossValues + 16 * cls);
  }
  // Numbers beyond the part table give 1 instead of a lookup, so such a part still counts as worth
  // hitting.
  if (type > 127 || part > 30) return 1;
  // Each type has 31 rows: type 2, part 5 is row 67, 536 bytes into the table.
  const U row = kPartClasses + 8 * (U{type} * 31 + part);
  const U cls = m.u8(row + 3);
  if (cls == 16 || cls == 17) return 0;
  // The fixed value is signed and can be negative, which is why callers test for 0 or less.
  if (cls == 0) return m.s8(row + 1);
  if (cls > 15) return 1;
  int step = m.s8(node + kDamageStep);
  // Keeps the step within the class's eight entries: type 2, class 3, step 9 reads entry 256 + 24
  // + 7 = 287.
  step = step < 0 ? 0 : step > 7 ? 7 : step;
  return m.u16(kDamageTable + 2 * (U{type} * 128 + cls * 8 + static_cast<U>(step)));
}

// pick wraps over the weak points found, so 7 with three points takes index 1. With none on screen
// the object's camera position serves instead; x and y may then be written even though the result
// is false.
bool aimPoint(Runtime& runtime, U object, U pick, float& x, float& y, float margin) {
  port::Mem& m = runtime.mem;
  const U root = m.u32(object + kRoot);
  if (m.u32(object + kRoutine) == kMagicianFight && mapped(runtime, root)) {
    std::vector<std::pair<float, float>> points;
    const U children = m.u32(root + kChildren);
    const U n = childCount(runtime, root);
    for (U i = 0; i < n; ++i) weakParts(runtime, m.u32(children + 4 * i), kWeakIds, 4, points, margin);
    if (!points.empty()) {
      const auto& p = points[pick % points.size()];
      x = p.first;
      y = p.second;
      return true;
    }
  }
  const float z = m.f32(object + kCamZ);
  if (!(z > 1.0f)) return false;
  x = kFocal * m.f32(object + kCamX) / z;
  y = kFocal * m.f32(object + kCamY) / z;
  return onScreen(x, y, margin);
}

bool partAim(Runtime& runtime, U object, U pick, float& x, float& y) {
  const U root = runtime.mem.u32(object + kRoot);
  if (!mapped(runtime, root)) return false;
  std::vector<U> nodes;
  listParts(runtime, root, nodes, 0);
  std::vector<float> radii;
  std::vector<std::pair<float, float>> points;
  for (std::size_t i = 1; i < nodes.size(); ++i) {
    float sx = 0, sy = 0, sr = 0;
    if (!partScreen(runtime, nodes[i], sx, sy, sr, kArcadeHalfWidth) || partDamage(runtime, object, nodes[i]) <= 0)
      continue;
    // Finds the place that keeps both lists ordered by screen radius, largest first: 25 goes
    // between 30 and 20, and an equal radius goes behind the earlier one. So pick 0 aims at the
    // largest part.
    std::size_t at = 0;
    while (at < radii.size() && radii[at] >= sr) ++at;
    radii.insert(radii.begin() + static_cast<std::ptrdiff_t>(at), sr);
    points.insert(points.begin() + static_cast<std::ptrdiff_t>(at), {sx, sy});
  }
  if (points.empty()) return false;
  const auto& p = points[pick % points.size()];
  x = p.first;
  y = p.second;
  return true;
}

// Compares radii in world units, not on screen, and a part need not be visible to be chosen. Of
// equal radii the first in tree order wins.
bool partHit(Runtime& runtime, U object, int seat) {
  port::Mem& m = runtime.mem;
  const U root = m.u32(object + kRoot);
  if (!mapped(runtime, root)) return false;
  std::vector<U> nodes;
  listParts(runtime, root, nodes, 0);
  U best = 0;
  bool found = false;
  // Starts below zero so that a part of radius 0 can still be chosen.
  float bestRadius = -1.0f;
  for (std::size_t i = 1; i < nodes.size(); ++i) {
    const U node = nodes[i];
    if (m.u32(node + kModel) == 0 || m.s32(node + kHitBits) < 0 || partDamage(runtime, object, node) <= 0) continue;
    const float r = m.f32(node + kHitRadius);
    if (r > bestRadius) {
      bestRadius = r;
      best = node;
      found = true;
    }
  }
  if (!found) return false;
  // Seat 0 gives 0x102 and seat 1 gives 0x104; seats 2 and 3 repeat these. The mark is or-ed into
  // node and object, so bits already set there stay.
  const U mark = 0x100u | (2u << (seat & 1));
  m.set32(best + kHitBits, m.u32(best + kHitBits) | mark);
  m.set32(object + kFlags, m.u32(object + kFlags) | mark);
  return true;
}

}  // namespace vesk::game
