// Where on a target a CPU teammate aims: one visible part of its body, or
// the whole object. On a boss the most damaged part goes first, so the
// teammates work on one weak point together; parts that a person stands in
// front of are never chosen.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

#include "game/bot/bot.h"
#include "game/bot/bot_layout.h"
#include "game/bot/bot_team_level.h"
#include "game/bot/bot_trace.h"
#include "game/mods/aim_points.h"

namespace vesk::game {
namespace {

using U = std::uint32_t;

// A part that passed the visibility and person checks: its screen centre and radius, and what
// partDamage gave for it.
struct SpotCandidate {
  U part;
  float x, y, r;
  int damage;
};

// Stops at the first person whose gap to the point is under the margin; with no people it answers
// false.
bool nearPerson(Bot& b, Runtime& rt, const std::vector<U>& people, float x, float y, float margin) {
  for (U p : people)
    if (b.hostageGap(rt, p, x, y) < margin) return true;
  return false;
}

}  // namespace

// Chooses the spot and stores it in the seat as a part plus an offset in radii; spotPoint turns
// that into screen coordinates on later frames, so the aim stays on the same place of a moving
// body. Returning false still leaves a new offset and spotPart 0 behind. A boss gets 0.6 of the
// level's spread.
bool Bot::pickSpot(Runtime& rt, int s, U object, bool boss, const std::vector<U>& people) {
  SeatState& S = seat[static_cast<std::size_t>(s & 3)];
  port::Mem& m = rt.mem;
  const float spread = teamLevelRow(teamLevel[static_cast<std::size_t>(s & 3)]).spotSpread * (boss ? 0.6f : 1.0f);
  S.spotOffset.x = std::clamp(botNormal(rng, 0, spread), -1.1f, 1.1f);
  S.spotOffset.y = std::clamp(botNormal(rng, 0, spread), -1.1f, 1.1f);
  S.spotPart = 0;
  S.weakSpot = 0;
  const U root = m.u32(object + bot::kBody);
  if ((m.u8(object + bot::kPartHits) & 1) != 0 && m.host(root) != nullptr) {
    std::vector<U> parts;
    const U children = m.u32(root + bot::kPartChildren);
    // At most 64 direct children are walked, whatever count the body holds.
    const U n = std::min(m.u32(root + bot::kPartCount), 64u);
    for (U i = 0; i < n; ++i) listParts(rt, m.u32(children + 4 * i), parts, 0);
    std::vector<SpotCandidate> cs;
    int maxDamage = 0;
    for (U part : parts) {
      float sx = 0, sy = 0, sr = 0;
      if (!partScreen(rt, part, sx, sy, sr, halfWidth)) continue;
      if (nearPerson(*this, rt, people, sx, sy, sr + 18)) continue;
      const int damage = partDamage(rt, object, part);
      cs.push_back({part, sx, sy, sr, damage});
      maxDamage = std::max(maxDamage, damage);
    }
    if (!cs.empty()) {
      const SpotCandidate* chosen = &cs.back();
      if (boss && maxDamage > 0) {
        // Among the parts with the highest damage, the one with the smallest distance from the
        // sight minus three radii wins: a part 50 away with radius 10 scores 20 and beats one 40
        // away with radius 5, which scores 25.
        float best = 0;
        bool any = false;
        for (const SpotCandidate& c : cs) {
          if (c.damage != maxDamage) continue;
          const float dx = c.x - S.sight.x, dy = c.y - S.sight.y;
          const float v = std::sqrt(dx * dx + dy * dy) - 3 * c.r;
          if (!any || v < best) {
            best = v;
            chosen = &c;
            any = true;
          }
        }
        S.weakSpot = 1;
      } else {
        const float M = maxDamage < 2 ? 1.0f : static_cast<float>(maxDamage);
        // With M = 4 and radius 10, a part with damage 4 weighs 15, one with damage 2 weighs 10
        // and an undamaged one 1, so fresh parts stay possible but rare.
        auto weight = [M](const SpotCandidate& c) {
          return c.damage > 0 ? (static_cast<float>(c.damage) / M + 0.5f) * c.r : 0.1f * c.r;
        };
        const float u = rnd();
        if (cs.size() >= 2) {
          float total = 0;
          for (const SpotCandidate& c : cs) total += weight(c);
          float t = u * total;
          // Walks the weights until the draw is used up; the last candidate takes what remains, so
          // rounding can't run past the end.
          std::size_t i = 0;
          while (i + 1 < cs.size() && t > weight(cs[i])) t -= weight(cs[i++]);
          chosen = &cs[i];
        }
      }
      S.spotPart = chosen->part;
      if (boss && botTraceOn()) {
        std::string line;
        char head[256];
        std::snprintf(head, sizeof head, "BOT P%d boss spot %s type %d role %u dmg %d (max %d, %zu parts:", s + 1,
                      rt.routineName(m.u32(object + bot::kRoutine)).c_str(), m.s16(object + bot::kBodyType),
                      m.u32(chosen->part + bot::kPartRole), chosen->damage, maxDamage, cs.size());
        line.append(head);
        for (const SpotCandidate& c : cs) {
          char item[32];
          std::snprintf(item, sizeof item, " %u:%d", m.u32(c.part + bot::kPartRole), c.damage);
          line.append(item);
        }
        line.append(")\n");
        std::fputs(line.c_str(), stdout);
      }
      return true;
    }
  }
  // No part qualified, so the whole object is the spot, with spotPart left at 0.
  float sx = 0, sy = 0;
  if (!aimPoint(rt, object, 0, sx, sy, halfWidth)) return false;
  if (nearPerson(*this, rt, people, sx, sy, 18)) return false;
  S.weakSpot = m.u32(object + bot::kRoutine) == bot::kBossHitBox ? 1 : 0;
  return true;
}

bool Bot::spotPoint(Runtime& rt, int s, U object, float& x, float& y, float& r) {
  const SeatState& S = seat[static_cast<std::size_t>(s & 3)];
  port::Mem& m = rt.mem;
  // teamFire writes 1e9 into the offset to discard a spot; failing here makes it call pickSpot
  // again.
  if (S.spotOffset.x > 1e8f) return false;
  float u = 0;
  if (S.spotPart != 0) {
    // The stored part must still belong to this object and be on the screen.
    if (m.u32(S.spotPart + bot::kPartOwner) != object || !partScreen(rt, S.spotPart, x, y, r, halfWidth)) return false;
    u = r;
  } else {
    if (!aimPoint(rt, object, 0, x, y, halfWidth)) return false;
    // Radius projected to the screen, then 0.6 of it: radius 5 at depth 62 gives 40, so 24. The
    // depth floor of 1 avoids dividing by zero or a negative depth.
    u = std::clamp(m.f32(object + bot::kRadius) * 496.0f / std::max(m.f32(object + bot::kCamZ), 1.0f) * 0.6f, 3.0f, 40.0f);
    r = u;
  }
  x = std::clamp(x + u * S.spotOffset.x, -(halfWidth - 1), halfWidth - 1);
  y = std::clamp(y + r * S.spotOffset.y, -191.0f, 191.0f);
  return true;
}

}  // namespace vesk::game
