// Safe shots: whether a person stands near a screen point now or a few
// frames ahead, and whether a nearer decoy or piece of scenery covers it.
#include <algorithm>
#include <cmath>

#include "game/bot/bot.h"
#include "game/bot/bot_gaps.h"
#include "game/bot/bot_layout.h"

namespace vesk::game {
namespace {

using U = std::uint32_t;

// Far above any gap the callers test for, so an object with nothing to hit neither blocks nor
// covers a point.
constexpr float kNone = 1e9f;
constexpr U kMaxChildren = 64;
constexpr int kMaxDepth = 16;

// Distance to the centre less the radius: a centre at (30, 40) with radius 10 is 40 away from (0,
// 0).
float circleGap(float cx, float cy, float r, float x, float y) {
  const float dx = cx - x, dy = cy - y;
  return std::sqrt(dx * dx + dy * dy) - r;
}

}  // namespace

void partGap(Runtime& rt, U part, float x, float y, float& gap, int depth) {
  port::Mem& m = rt.mem;
  // The tree is read from game memory, so depth and child count are capped and an unmapped node
  // ends its branch. This bounds the recursion whatever the records hold.
  if (depth > kMaxDepth || m.host(part) == nullptr) return;
  const float r = m.f32(part + bot::kPartRadius);
  const float z = m.f32(part + bot::kPartZ);
  // A node without a model, without a radius or too near adds no sphere, yet its children are
  // still visited. The radius shrinks with depth like the position: 10 at depth 248 covers 496 *
  // 10 / 248 = 20 screen units.
  if (m.u32(part + bot::kPartModel) != 0 && r != 0.0f && z > 1.0f)
    gap = std::min(gap, circleGap(496.0f * m.f32(part + bot::kPartX) / z, 496.0f * m.f32(part + bot::kPartY) / z,
                                  496.0f * r / z, x, y));
  const U children = m.u32(part + bot::kPartChildren);
  const U n = std::min(m.u32(part + bot::kPartCount), kMaxChildren);
  for (U i = 0; i < n; ++i) partGap(rt, m.u32(children + 4 * i), x, y, gap, depth + 1);
}

float sphereGap(Runtime& rt, U object, float x, float y) {
  port::Mem& m = rt.mem;
  const U root = m.u32(object + bot::kBody);
  if ((m.u8(object + bot::kPartHits) & 1) != 0 && m.host(root) != nullptr) {
    const U n = std::min(m.u32(root + bot::kPartCount), kMaxChildren);
    if (n == 0) return kNone;
    float gap = kNone;
    const U children = m.u32(root + bot::kPartChildren);
    // Starts at the root's children, so the root's own sphere does not count, and neither does the
    // object's.
    for (U i = 0; i < n; ++i) partGap(rt, m.u32(children + 4 * i), x, y, gap, 0);
    return gap;
  }
  const float z = m.f32(object + bot::kCamZ);
  if (!(z > 1.0f)) return kNone;
  return circleGap(496.0f * m.f32(object + bot::kCamX) / z, 496.0f * m.f32(object + bot::kCamY) / z,
                   496.0f * m.f32(object + bot::kRadius) / z, x, y);
}

float Bot::hostageGap(Runtime& rt, U person, float x, float y) {
  float g = sphereGap(rt, person, x, y);
  if (auto it = hostTracks.find(person); it != hostTracks.end() && (it->second.vx != 0 || it->second.vy != 0)) {
    const HostTrack& h = it->second;
    // Moving the point back by the person's motion equals moving the person ahead, here by 5 and
    // 10 frames. With vx 4, a point at x 100 is also tested at 80 and 60, so someone at 60 now,
    // who reaches 100 in 10 frames, is found. The smallest gap wins.
    g = std::min({g, sphereGap(rt, person, x - 5 * h.vx, y - 5 * h.vy), sphereGap(rt, person, x - 10 * h.vx, y - 10 * h.vy)});
  }
  return g;
}

bool Bot::blocked(Runtime& rt, U target, float x, float y) {
  const float z = rt.mem.f32(target + bot::kCamZ);
  for (U o : rt.depthObjects) {
    if (o == target) continue;
    const Kind k = kindOf(rt, o);
    // Only something more than 2 units nearer than the target covers it: at depth 300, anything
    // below 298. People are left to hostageCovers.
    if ((k == Kind::Decoy || k == Kind::Scenery) && rt.mem.f32(o + bot::kCamZ) < z - 2 && sphereGap(rt, o, x, y) < 0)
      return true;
  }
  return false;
}

bool Bot::hostageCovers(Runtime& rt, U target, float x, float y) {
  const float z = rt.mem.f32(target + bot::kCamZ);
  for (U o : rt.depthObjects) {
    if (o == target || kindOf(rt, o) != Kind::Hostage) continue;
    // More cautious than blocked: a person slightly behind the target, by less than 4 units, still
    // counts, and so does a point passing less than 6 screen units outside the body, now or along
    // the predicted path.
    if (rt.mem.f32(o + bot::kCamZ) < z + 4 && hostageGap(rt, o, x, y) < 6) return true;
  }
  return false;
}

}  // namespace vesk::game
