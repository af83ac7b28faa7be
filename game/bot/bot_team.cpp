// Team play's first half: how dangerous each object is, the candidates a
// CPU teammate could shoot, spreading over the targets the other seats
// already cover, and the switch to a new target with a reaction delay.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "game/bot/bot.h"
#include "game/bot/bot_layout.h"
#include "game/bot/bot_team_level.h"
#include "game/bot/bot_trace.h"
#include "game/mods/aim_points.h"
#include "port/layout.h"

namespace vesk::game {
namespace {

using U = std::uint32_t;

// Once the list is full, further objects are skipped in list order, not by score.
constexpr std::size_t kMaxCandidates = 64;

// Seat-frames with several threats, and of those on a teammate's target;
// for the spread trace, kept over every CPU player object.
std::uint64_t several = 0;
std::uint64_t shared = 0;

// The variable's presence counts, even with an empty value, and it is read once.
bool noSpread() {
  static const bool on = std::getenv("VESK_BOT_NO_SPREAD") != nullptr;
  return on;
}

void traceStates(Runtime& rt, int s, std::uint64_t f) {
  std::string line = "BOT f " + std::to_string(f) + " P" + std::to_string(s + 1) + " states";
  for (int n = 0; n < rt.seat_count(); ++n)
    line.append(" ").append(std::to_string(static_cast<int>(rt.mem.u32(rt.seat_record(n)))));
  char tail[64];
  std::snprintf(tail, sizeof tail, " in_game %d solo_p2 %d\n", rt.mem.s16(port::A::kPlayersInPlay), rt.mem.s8(port::A::kLoneSeat));
  line.append(tail);
  std::fputs(line.c_str(), stdout);
}

}  // namespace

// Scores an object, 0 meaning not a target, and gives its screen point. A caller that passes
// `aimed` also accepts objects without a visible aim point; these come back with aimed false and
// danger false, so they can be followed but not fired at.
float Bot::threat(Runtime& rt, U object, bool& danger, float& x, float& y, bool* aimed) {
  port::Mem& m = rt.mem;
  danger = false;
  if (aimed) *aimed = true;
  const Kind k = kindOf(rt, object);
  if (k == Kind::Hostage || k == Kind::Decoy || k == Kind::Dead || k == Kind::Scenery) return 0;
  const float z = m.f32(object + bot::kCamZ);
  if (!aimPoint(rt, object, 0, x, y, halfWidth)) {
    // Written as a negated test so that a NaN depth is refused too, before the division by z.
    if (!aimed || k == Kind::Projectile || !(z > 1.0f) || z > 130.0f) return 0;
    const float sx = 496.0f * m.f32(object + bot::kCamX) / z, sy = 496.0f * m.f32(object + bot::kCamY) / z;
    if (std::fabs(sx) > 2 * halfWidth || std::fabs(sy) > 384.0f || bot::knockedDown(m, object)) return 0;
    // The point is held 18 inside the side edges, so the sight waits where the object is likely to
    // show.
    x = std::clamp(sx, -(halfWidth - 18), halfWidth - 18);
    y = std::clamp(sy, -175.0f, 175.0f);
    *aimed = false;
    // Lower than the score of a visible object: depth 40 gives 460 here, against at least 860 for
    // a visible enemy.
    return std::max(600.0f - 3.5f * z, 60.0f);
  }
  const bool fight = m.u32(port::A::kCameraMode) == 2 || m.s8(port::A::kChapter) == 5;
  const auto track = tracks.find(object);
  const bool approaching = track != tracks.end() && track->second.approach > 0.4f;
  if (k == Kind::Projectile) {
    danger = true;
    // Under depth 40 a projectile gets 1250; farther away the score falls, 650 at depth 100, down
    // to a floor of 200.
    return z < 40.0f ? 1250.0f : std::max(950.0f - 3.0f * z, 200.0f);
  }
  const bool bare = teamMask != 0 && m.u32(object + bot::kBody) == 0;
  danger = fight || (k == Kind::Enemy && bare);
  if (k == Kind::Boss) return z < 40.0f ? 1000.0f : 700.0f;
  if (bot::knockedDown(m, object)) {
    // A knocked-down object counts again only after its track shows 150 frames down; without a
    // track or a downSince it stays at 0.
    if (track == tracks.end() || track->second.downSince == 0 || track->second.lastFrame - track->second.downSince < 150)
      return 0;
  }
  // Between depth 130 and 260 only an engaged object is scored. An engaged, approaching one at
  // depth 30 gets 895 + 150 + 100 + 300 = 1445.
  const bool engaged = m.s8(object + bot::kAttackPlace) >= 0 || (bare && z < 200.0f);
  if (z > 260.0f || (z > 130.0f && !engaged)) return 0;
  return std::max(1000.0f - 3.5f * z, 60.0f) + (engaged ? 150.0f : 0.0f) + (approaching ? 100.0f : 0.0f) +
         (z < 35.0f ? 300.0f : 0.0f);
}

// One seat's frame: gathers people and candidates, lowers the score of those other seats cover,
// picks one, and hands it to teamFire. On a change of target it also draws the aim error, the
// burst length and the reaction delay that teamFire then works from.
void Bot::teamPlay(Runtime& rt, int s, std::uint64_t f) {
  port::Mem& m = rt.mem;
  SeatState& S = seat[static_cast<std::size_t>(s)];
  const TeamLevel& row = teamLevelRow(teamLevel[static_cast<std::size_t>(s)]);
  const int seats = rt.seat_count();
  // Must come before the scoring, since threat reads the tracks for approach and time down.
  trackFrame(rt, f);
  for (int j = 0; j < seats; ++j) {
    // Remembers when each seat outside the team mask last fired on the screen; shots off the
    // screen don't count as covering a target.
    const Runtime::GunInput& g = rt.gunInput[static_cast<std::size_t>(j)];
    if (j != s && ((teamMask >> j) & 1) == 0 && g.fire == 1 && g.onScreen == 1)
      humanFireFrame[static_cast<std::size_t>(j)] = f;
  }
  const std::vector<U>& objects = rt.depthObjects;
  // People are gathered first because a candidate's covered flag needs the full list, wherever
  // they stand in the object order.
  std::vector<U> people, captors;
  for (U o : objects) {
    if (kindOf(rt, o) != Kind::Hostage) continue;
    people.push_back(o);
    if (isHostage(rt, o) && m.u32(o + bot::kCaptor) != 0) captors.push_back(m.u32(o + bot::kCaptor));
  }
  std::vector<Candidate> cands;
  int threats = 0;
  for (U o : objects) {
    if (kindOf(rt, o) == Kind::Hostage) continue;
    bool danger = false, aimed = false;
    float x = 0, y = 0;
    const float score = threat(rt, o, danger, x, y, &aimed);
    if (!(score > 0) || cands.size() >= kMaxCandidates) continue;
    // Covered means holding a hostage as captor, or having a person within 40 of the aim point.
    bool covered = std::find(captors.begin(), captors.end(), o) != captors.end();
    for (std::size_t i = 0; !covered && i < people.size(); ++i) covered = hostageGap(rt, people[i], x, y) < 40;
    // The 600 taken off may make the score negative; the object still stays a candidate and is
    // chosen if nothing better is there. A threat must be both dangerous and visible.
    Candidate c{o, x, y, covered ? score - 600 : score, danger && aimed, aimed, covered};
    threats += c.threat ? 1 : 0;
    cands.push_back(c);
    ++audit[m.u32(o + bot::kRoutine)].cand;
  }
  // teamFire measures its calm time from this frame before it reloads a part-empty gun.
  if (threats >= 1) S.threatFrame = f;
  const bool many = threats >= 2;
  if (botTraceOn() && f % 120 == 0) {
    traceStates(rt, s, f);
    for (U o : objects) {
      bool danger = false;
      float x = 0, y = 0;
      // Asked without `aimed`, so an object at the screen edge shows threat 0 here although it may
      // be a candidate.
      const float score = threat(rt, o, danger, x, y);
      std::printf("BOT f %llu P%d sees %s kind %d z %.1f scr %.0f %.0f hp %d/%d slot %d threat %.0f dmg %d camstop %u\n",
                  static_cast<unsigned long long>(f), s + 1, rt.routineName(m.u32(o + bot::kRoutine)).c_str(),
                  static_cast<int>(kindOf(rt, o)), static_cast<double>(m.f32(o + bot::kCamZ)), static_cast<double>(x),
                  static_cast<double>(y), m.s16(o + bot::kLife), m.s16(o + bot::kFullLife), m.s8(o + bot::kAttackPlace),
                  static_cast<double>(score), danger ? 1 : 0, m.u32(port::A::kCameraMode));
    }
  }
  // Spreading needs at least two threats; with one, all seats may shoot it.
  if (!noSpread() && many) {
    for (int j = 0; j < seats; ++j) {
      if (j == s || m.u32(rt.seat_record(j)) != 5) continue;
      const bool cpu = ((teamMask >> j) & 1) != 0;
      U t = 0;
      if (cpu) {
        t = seat[static_cast<std::size_t>(j)].target;
      } else {
        const Runtime::GunInput& g = rt.gunInput[static_cast<std::size_t>(j)];
        // A person's target is not known, so it is guessed: the candidate nearest to the gun,
        // within 50, if that seat fired in the last 45 frames.
        if (g.onScreen == 1 && humanFireFrame[static_cast<std::size_t>(j)] + 45 >= f && !cands.empty()) {
          float best = 0;
          const Candidate* near = nullptr;
          for (const Candidate& c : cands) {
            const float d2 = (c.x - g.x) * (c.x - g.x) + (c.y - g.y) * (c.y - g.y);
            if (!near || d2 < best) {
              best = d2;
              near = &c;
            }
          }
          if (best < 2500) t = near->object;
        }
      }
      if (t == 0) continue;
      // The cost adds up over seats. With threats of 700 and 400 and one teammate on the first,
      // the scores become 300 and 400 and the second wins, unless the first is already this seat's
      // target.
      for (Candidate& c : cands)
        if (c.object == t) c.score -= cpu ? 400.0f : 450.0f;
    }
  }
  const Candidate* chosen = nullptr;
  if (cands.empty()) {
    S.target = 0;
  } else {
    float best = 0;
    for (const Candidate& c : cands) {
      // The 2000 puts threats ahead in ordinary cases, and the 200 keeps the seat from flipping
      // between near-equal targets. On a tie the earlier candidate stays.
      const float v = c.score + (c.threat ? 2000.0f : 0.0f) + (c.object == S.target ? 200.0f : 0.0f);
      if (!chosen || v > best) {
        best = v;
        chosen = &c;
      }
    }
    if (chosen->object != S.target) {
      const U oldTarget = S.target;
      const std::uint64_t oldSince = S.targetSince;
      S.target = chosen->object;
      S.targetSince = f;
      // The candidate's own point serves for the swing if no spot can be had.
      float ax = chosen->x, ay = chosen->y;
      if (pickSpot(rt, s, chosen->object, kindOf(rt, chosen->object) == Kind::Boss, people)) {
        float sx = 0, sy = 0, r = 0;
        if (spotPoint(rt, s, chosen->object, sx, sy, r)) {
          ax = sx;
          ay = sy;
        }
      }
      // The error grows with the distance to travel: a runs along the path and b across it. For a
      // path of (100, 0), a = 0.2 and b = -0.1 give an error of (20, -10).
      const float a = std::clamp(botNormal(rng, 0, row.swingAlong), -0.5f, 0.5f);
      const float b = std::clamp(botNormal(rng, 0, row.swingAcross), -0.3f, 0.3f);
      const float dx = ax - S.sight.x, dy = ay - S.sight.y;
      S.aimError = {a * dx - b * dy, a * dy + b * dx};
      S.settleUntil = 0;
      S.burstLeft = static_cast<std::int32_t>(botRange(rng, row.burstMin, row.burstMax));
      // The spread is applied to the logarithm, so the reaction can't become negative; the limits
      // keep it between about 0.5 and 2.7 times the base.
      const float g = std::clamp(botNormal(rng, 0, row.reactionSpread), -0.7f, 1.0f);
      float t = static_cast<float>(row.reactionFrames) * std::exp(g);
      // A seat that took its last target under 120 frames ago is already alert and reacts in 0.4
      // of the time; only the others can be distracted.
      if (oldTarget != 0 && f - oldSince <= 119)
        t *= 0.4f;
      else if (rnd() < row.distraction)
        t += static_cast<float>(botRange(rng, 12, 40));
      const float dist = std::sqrt(dx * dx + dy * dy);
      // A short swing needs less time: with t = 32 and a distance of 60 the factor is 0.8, giving
      // 25 frames. From 120 on the full time applies.
      const auto wait = static_cast<std::uint64_t>(std::floor(t * (0.6f + 0.4f * std::min(dist / 120.0f, 1.0f))));
      // Taking the later frame keeps a pause or reload wait that is still running.
      S.nextShot = std::max(S.nextShot, f + wait);
      if (botTraceOn())
        std::printf("BOT f %llu P%d target %s z %.1f score %.0f dmg %d (%d candidates)\n",
                    static_cast<unsigned long long>(f), s + 1, rt.routineName(m.u32(S.target + bot::kRoutine)).c_str(),
                    static_cast<double>(m.f32(S.target + bot::kCamZ)), static_cast<double>(chosen->score),
                    chosen->threat ? 1 : 0, static_cast<int>(cands.size()));
    }
    ++audit[m.u32(S.target + bot::kRoutine)].target;
    // A target followed at the screen edge has just come into view, so a second, shorter reaction
    // applies: base 32 and a draw of 0.5 give 17 frames.
    if (chosen->aimed && S.lastVisible == 0)
      S.nextShot = std::max(S.nextShot, f + static_cast<std::uint64_t>(std::floor(
                                                 (0.4f + 0.3f * rnd()) * static_cast<float>(row.reactionFrames))));
    S.lastVisible = chosen->aimed ? 1 : 0;
    if (botTraceOn() && many) {
      ++several;
      for (int j = 0; j < seats; ++j)
        if (j != s && ((teamMask >> j) & 1) != 0 && seat[static_cast<std::size_t>(j)].target == S.target) {
          // Counted once per seat-frame, however many teammates share the target.
          ++shared;
          break;
        }
      if (several % 2000 == 0)
        std::printf("BOT spread: %llu seat-frames with several threats, %llu on a teammate's target\n",
                    static_cast<unsigned long long>(several), static_cast<unsigned long long>(shared));
    }
  }
  // Called without a candidate too, so the sight drifts back to rest and reloads go on. The
  // pointer aims into cands and is valid only during this call.
  teamFire(rt, s, f, chosen, people);
}

}  // namespace vesk::game
