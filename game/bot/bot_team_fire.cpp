// Team play's second half: a CPU teammate moves its sight like a hand,
// settles on the spot, reloads by shooting off the screen, and fires in
// bursts with a scatter around the sight, holding its fire while a person
// is near the sight or something nearer stands in the way.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

#include "game/bot/bot.h"
#include "game/bot/bot_gaps.h"
#include "game/bot/bot_layout.h"
#include "game/bot/bot_team_level.h"
#include "game/bot/bot_trace.h"
#include "game/mods/aim_points.h"
#include "port/layout.h"

namespace vesk::game {
namespace {

using U = std::uint32_t;
using Point = Bot::Point;

// Where each seat's sight rests without a target.
constexpr Point kRest[4] = {{-60, -30}, {60, -30}, {-120, -60}, {120, -60}};

// Limits the length and keeps the direction: (30, 40) limited to 25 becomes (15, 20).
Point shortened(Point v, float most) {
  const float len = std::sqrt(v.x * v.x + v.y * v.y);
  if (len > most && len > 0) return {v.x * most / len, v.y * most / len};
  return v;
}

float dist2(Point a, Point b) { return (a.x - b.x) * (a.x - b.x) + (a.y - b.y) * (a.y - b.y); }

// The rounds a full gun of the seat holds.
int magazineOf(Runtime& rt, int s) {
  // A nonzero override for the seat comes first, then the character's table when pm_on, then 6.
  const int m = rt.fullRoundsOverride[static_cast<std::size_t>(s)];
  if (m != 0) return m;
  if (rt.pm_on()) return Runtime::pm_table(rt.pm_seat_char(s)).magazine & 0xFF;
  return 6;
}

std::uint64_t later(std::uint64_t f, std::int64_t frames) { return f + static_cast<std::uint64_t>(frames); }

}  // namespace

// Moves the sight first, then handles the reload, then decides on a shot. Each early return leaves
// no shot in the gun input, except the reload, which is itself a shot off the screen. The seat
// must be 0 to 3, since it indexes kRest.
void Bot::teamFire(Runtime& rt, int s, std::uint64_t f, const Candidate* c, const std::vector<U>& people) {
  port::Mem& m = rt.mem;
  SeatState& S = seat[static_cast<std::size_t>(s)];
  const TeamLevel& row = teamLevelRow(teamLevel[static_cast<std::size_t>(s)]);
  Runtime::GunInput& g = rt.gunInput[static_cast<std::size_t>(s)];

  // Aim point.
  Point to = kRest[s];
  Point spot;
  float r = 0;
  bool spotUsed = false;
  if (c) {
    const Kind k = kindOf(rt, c->object);
    float sx = 0, sy = 0;
    bool ok = spotPoint(rt, s, c->object, sx, sy, r);
    // On a boss without a weak spot the choice is made anew every 15 frames, so a part damaged
    // since then can take over; comparing with the seat number spreads the seats over different
    // frames.
    if (ok && k == Kind::Boss && f % 15 == static_cast<std::uint64_t>(s) && S.weakSpot == 0) ok = false;
    // Reached after a discarded, hidden or lost spot as well; one new choice is tried in the same
    // frame.
    if (!ok) ok = pickSpot(rt, s, c->object, k == Kind::Boss, people) && spotPoint(rt, s, c->object, sx, sy, r);
    if (ok) {
      spot = {sx, sy};
      to = {S.aimError.x + spot.x, S.aimError.y + spot.y};
      spotUsed = true;
      // The sight is carried along only while object and part are the same; otherwise the jump
      // from one spot to another would be taken for movement. This comes on top of the normal step
      // below.
      if (S.spotObject == c->object && S.lastSpotPart == S.spotPart) {
        const Point v = shortened({(spot.x - S.lastSpot.x) * row.follow, (spot.y - S.lastSpot.y) * row.follow}, row.maxStep);
        S.sight.x += v.x;
        S.sight.y += v.y;
      }
      S.spotObject = c->object;
    } else {
      // No usable spot, as with an object off the edge: aim at the candidate's point with a small
      // radius, and clear spotObject so that the next frame doesn't follow from here.
      r = 6;
      spot = {c->x, c->y};
      to = {S.aimError.x + spot.x, S.aimError.y + spot.y};
      S.spotObject = 0;
    }
    S.lastSpotPart = S.spotPart;
    // Stored after the comparison above, which needs the previous frame's values.
    S.lastSpot = spot;
  } else {
    S.spotObject = 0;
  }
  to.x = std::clamp(to.x, -(halfWidth - 2), halfWidth - 2);
  to.y = std::clamp(to.y, -190.0f, 190.0f);

  // Sight.
  const Point d{to.x - S.sight.x, to.y - S.sight.y};
  const float d2 = d.x * d.x + d.y * d.y;
  if (c) {
    // Under a distance of 1 the sight lands exactly. Otherwise it covers a share: with gain 0.12
    // and maxStep 7, a distance of 20 gives 2.4, and 100 gives 12, cut to 7.
    const Point step = d2 < 1 ? d : shortened({d.x * row.gain, d.y * row.gain}, row.maxStep);
    S.sight.x += step.x;
    S.sight.y += step.y;
    // Within 1.5 of the aim point the sight rests for a while; 0 means no rest has begun.
    if (d2 < 2.25f && S.settleUntil == 0) S.settleUntil = later(f, botRange(rng, row.holdMin, row.holdMax));
    if (S.settleUntil != 0 && f >= S.settleUntil) {
      const float u = rnd();
      const float gx = botNormal(rng, 0, row.jitter);
      const float gy = botNormal(rng, 0, row.jitter);
      // Between 0.1 and 0.4 of the old error is kept, so the large swing error shrinks over
      // several rests: an error of 20 with a draw of 0.5 leaves 5, plus fresh jitter.
      const float keep = 0.1f + 0.3f * u;
      const float most = 2.5f * row.jitter;
      S.aimError = {std::clamp(gx, -most, most) + keep * S.aimError.x, std::clamp(gy, -most, most) + keep * S.aimError.y};
      S.settleUntil = 0;
    }
  } else {
    const Point step = shortened({d.x * 0.03f, d.y * 0.03f}, 1.5f);
    S.sight.x += step.x;
    S.sight.y += step.y;
  }

  // Reload.
  const int rounds = m.u8(rt.seat_record(s) + bot::kRounds);
  const bool allowed = m.u32(port::A::kShotsLive) != 0;
  const int magazine = magazineOf(rt, s);
  if (!allowed) {
    S.reloadAt = 0;
  } else {
    // reloadAt 0 means none is planned. The delay is drawn once and then waited out, not redrawn
    // each frame.
    if (S.reloadAt == 0) {
      if (rounds == 0) {
        S.reloadAt = later(f, botRange(rng, row.emptyMin, row.emptyMax));
        if (rnd() < row.emptySlow) S.reloadAt = later(S.reloadAt, botRange(rng, 30, 90));
      } else if (rounds < magazine && f - S.threatFrame >= static_cast<std::uint64_t>(row.calm)) {
        S.reloadAt = later(f, botRange(rng, 2, 8));
      }
    }
    if (S.reloadAt != 0) {
      // The gun was filled in the meantime, so the plan is dropped.
      if (rounds >= magazine) {
        S.reloadAt = 0;
      } else if (f >= S.reloadAt) {
        // The shot goes out on the side where the sight already is. The return keeps the code
        // below from replacing it with a normal shot in the same frame.
        g.onScreen = 0;
        g.fire = 1;
        g.x = S.sight.x > 0 ? 400.0f : -400.0f;
        g.y = S.sight.y;
        S.reloadAt = 0;
        S.nextShot = std::max(S.nextShot, f + 6);
        ++reloads;
        return;
      }
    }
  }

  if (c && botTraceOn() && f % 30 == 0)
    std::printf("BOT f %llu P%d hold? dmg %d vis %d held %d can %d rounds %d wait %lld sight %.0f %.0f spot %.0f %.0f r %.1f to %.0f %.0f\n",
                static_cast<unsigned long long>(f), s + 1, c->threat ? 1 : 0, c->aimed ? 1 : 0, c->covered ? 1 : 0,
                allowed ? 1 : 0, rounds, static_cast<long long>(S.nextShot - f), static_cast<double>(S.sight.x),
                static_cast<double>(S.sight.y), static_cast<double>(spot.x), static_cast<double>(spot.y),
                static_cast<double>(r), static_cast<double>(to.x), static_cast<double>(to.y));

  // Fire only at a threat with the sight on the spot.
  if (!c || !c->threat || !allowed || rounds <= 0 || f < S.nextShot) return;
  // For radius 10 the tolerance is 9. Three ways to fire: sight within 9 of the spot; within 3 of
  // the aim point while the error is under twice the jitter; or within 22.5 by the sloppy chance.
  const float tol = std::max(0.9f * r, 3.0f);
  const float onSpot = dist2(spot, S.sight);
  const float onTo = dist2(to, S.sight);
  const bool on = onSpot <= tol * tol ||
                  (onTo < 9 && S.aimError.x * S.aimError.x + S.aimError.y * S.aimError.y < 4 * row.jitter * row.jitter) ||
                  (onSpot < 6.25f * tol * tol && rnd() < row.sloppy);
  if (!on) return;

  // Hold checks.
  if (std::fabs(spot.x) > halfWidth - 10 || std::fabs(spot.y) > 182 || blocked(rt, c->object, S.sight.x, S.sight.y)) {
    ++held_hidden;
    // Discards the spot now and then, by about every 20th held frame, so the seat doesn't wait
    // forever on a blocked place.
    if (rnd() < 0.05f) S.spotOffset.x = 1e9f;
    return;
  }
  // The margin contains the largest scatter along one axis: scatter 5 gives 24.5, of which 12.5
  // may be used by the shot.
  const float safe = 12 + 2.5f * row.scatter;
  for (U p : people) {
    if (hostageGap(rt, p, S.sight.x, S.sight.y) < safe) {
      ++held_for_hostage;
      if (rnd() < 0.1f) S.spotOffset.x = 1e9f;
      return;
    }
  }
  // A covered target asks for more: a real spot, the sight within 0.6 of its radius, a part that
  // already shows damage, and 16 more distance to each person.
  if (c->covered) {
    bool clear = spotUsed && onSpot <= 0.36f * r * r && (S.spotPart == 0 || partDamage(rt, c->object, S.spotPart) > 0);
    for (std::size_t i = 0; clear && i < people.size(); ++i)
      clear = hostageGap(rt, people[i], S.sight.x, S.sight.y) >= safe + 16;
    if (!clear) {
      ++held_captor;
      return;
    }
  }

  // Shot.
  const float most = 2.5f * row.scatter;
  // Limited to 2.5 deviations, the same figure the hold margin is built on; without the limit a
  // rare draw could pass it.
  const float nx = std::clamp(botNormal(rng, 0, row.scatter), -most, most);
  const float ny = std::clamp(botNormal(rng, 0, row.scatter), -most, most);
  g.onScreen = 1;
  g.fire = 1;
  g.x = std::clamp(S.sight.x + nx, -(halfWidth - 1), halfWidth - 1);
  g.y = std::clamp(S.sight.y + ny, -191.0f, 191.0f);
  ++shots;
  const U routine = m.u32(c->object + bot::kRoutine);
  ++audit[routine].cpu_shots;

  // Only counted, after the scatter: a negative gap is a point inside a person, and near includes
  // those.
  bool inside = false, near = false;
  for (U p : people) {
    const float gap = sphereGap(rt, p, g.x, g.y);
    inside = inside || gap < 0;
    near = near || gap < 20;
  }
  cpu_shots_on_hostage += inside ? 1 : 0;
  cpu_near_hostage += near ? 1 : 0;
  if (kindOf(rt, c->object) == Kind::Boss) {
    ++cpu_boss_shots;
    // Counts shots aimed at a weak spot; the next line counts those whose scattered point still
    // falls inside its radius.
    weak_aimed += S.weakSpot;
    if (S.weakSpot && dist2({g.x, g.y}, spot) <= r * r) ++weak;
  }
  if (botTraceOn()) {
    char head[256];
    std::snprintf(head, sizeof head, "BOT f %llu P%d shot %.0f %.0f at %s spot %.0f %.0f r %.0f%s (hostage gaps",
                  static_cast<unsigned long long>(f), s + 1, static_cast<double>(g.x), static_cast<double>(g.y),
                  rt.routineName(routine).c_str(), static_cast<double>(spot.x), static_cast<double>(spot.y),
                  static_cast<double>(r), S.weakSpot ? " weak" : "");
    std::string line = head;
    for (U p : people) {
      char item[32];
      std::snprintf(item, sizeof item, " %.0f", static_cast<double>(sphereGap(rt, p, g.x, g.y)));
      line.append(item);
    }
    line.append(")\n");
    std::fputs(line.c_str(), stdout);
  }

  // Burst.
  const std::int32_t before = S.burstLeft;
  S.burstLeft = before - 1;
  // burstLeft is the count before this shot: with 3, the short gap follows the first two shots and
  // the long pause the third, where the next burst is drawn.
  if (before >= 2) {
    S.nextShot = later(f, botRange(rng, row.burstGapMin, row.burstGapMax));
  } else {
    S.burstLeft = static_cast<std::int32_t>(botRange(rng, row.burstMin, row.burstMax));
    S.nextShot = later(f, botRange(rng, row.pauseMin, row.pauseMax));
    if (rnd() < row.longPause) S.nextShot = later(S.nextShot, botRange(rng, 30, 90));
    // A weak spot is kept between bursts; another spot is sometimes given up for a new one.
    if (S.weakSpot == 0 && rnd() < 0.4f) S.spotOffset.x = 1e9f;
  }
}

}  // namespace vesk::game
