// The CPU player's tick: which seats it plays, each seat's reaction to its
// player state (join, continue, give up) and the classic play of a seat in
// the game: rests, reloads, target choice, reaction time and shots.
#include <algorithm>
#include <cmath>

#include "game/bot/bot.h"
#include "game/bot/bot_layout.h"
#include "game/mods/aim_points.h"

namespace vesk::game {
namespace {

using U = std::uint32_t;

void clearGun(Runtime::GunInput& g) { g = Runtime::GunInput{}; }

bool screenPoint(Runtime& rt, U object, float& sx, float& sy, float& z) {
  z = rt.mem.f32(object + bot::kCamZ);
  // Written as a negation so that a NaN depth fails too. On this return the screen position is
  // left unset.
  if (!(z > 1.0f)) return false;
  sx = 496.0f * rt.mem.f32(object + bot::kCamX) / z;
  sy = 496.0f * rt.mem.f32(object + bot::kCamY) / z;
  return std::fabs(sx) <= 248.0f && std::fabs(sy) <= 192.0f;
}

}  // namespace

void Bot::pressStart(Runtime& rt, int s) {
  // While seatInput is collecting a seat's step, the press is only noted for its return value and
  // the game itself is not joined.
  if (capture)
    startWanted = 1;
  else
    rt.player_join(s);
}

void Bot::frame(Runtime& rt, std::uint64_t f) {
  const int seats = rt.coop4_on() ? 4 : 2;
  if (teamMask != 0) {
    for (int n = 0; n < 4; ++n) {
      if (((teamMask >> n) & 1) == 0) continue;
      if (rt.inAttract) {
        // A game that starts afterwards is a fresh state change.
        if (n < seats) clearGun(rt.gunInput[static_cast<std::size_t>(n)]);
        seat[static_cast<std::size_t>(n)].lastState = -1;
        seat[static_cast<std::size_t>(n)].joinPending = 0;
      } else if (n < seats) {
        clearGun(rt.gunInput[static_cast<std::size_t>(n)]);
        playerFrame(rt, n, f);
      }
    }
    return;
  }
  clearGun(rt.gunInput[0]);
  clearGun(rt.gunInput[1]);
  // All seats draw from one random engine, so their order here is part of what makes a seed repeat
  // the same run.
  playerFrame(rt, 0, f);
  if (players == 2 || rt.coop4_on()) playerFrame(rt, 1, f);
  if (rt.coop4_on()) {
    clearGun(rt.gunInput[2]);
    clearGun(rt.gunInput[3]);
    playerFrame(rt, 2, f);
    playerFrame(rt, 3, f);
  }
}

bool Bot::seatInput(Runtime& rt, int s, std::uint64_t f, Runtime::GunInput& out) {
  SeatState& S = seat[static_cast<std::size_t>(s & 3)];
  if (rt.inAttract) {
    clearGun(out);
    S.joinPending = 0;
    S.lastState = -1;
    return false;
  }
  Runtime::GunInput& g = rt.gunInput[static_cast<std::size_t>(s & 3)];
  // playerFrame writes to the runtime's own gun slot, so the slot is borrowed: saved, cleared,
  // played, copied out and put back. The seat's state and the random engine do move on, so each
  // call counts as a real step.
  const Runtime::GunInput kept = g;
  clearGun(g);
  capture = 1;
  startWanted = 0;
  playerFrame(rt, s, f);
  capture = 0;
  out = g;
  g = kept;
  return startWanted != 0;
}

void Bot::playerFrame(Runtime& rt, int s, std::uint64_t f) {
  s &= 3;
  SeatState& S = seat[static_cast<std::size_t>(s)];
  const Persona& P = persona[static_cast<std::size_t>(s)];
  const bool team = teamMask != 0;
  const U u = rt.mem.u32(rt.seat_record(s) + bot::kPlayerState);
  // Decisions are drawn once per change of state, not per frame. The start value -1 matches no
  // state, so the first one seen counts as a change.
  if (static_cast<std::int64_t>(u) != S.lastState) {
    if (u == 9) {
      if (team) {
        S.joinPending = 1;
        S.joinAt = f + static_cast<std::uint64_t>(botRange(rng, 20, 60));
      } else if (s == 1) {
        // Outside team play only the second seat joins from here, after 60 to 6000 frames, and an
        // earlier retirement is forgotten.
        S.joinPending = 1;
        S.joinAt = f + static_cast<std::uint64_t>(botRange(rng, 60, 6000));
        S.retired = 0;
      }
    } else if (u == 5) {
      // A seat first seen already in play (last state -1) is neither a join nor a continue.
      if (S.lastState >= 0 && S.lastState != 5) {
        if (S.lastState == 4 || S.lastState == 1)
          ++continues;
        else
          ++joins;
        S.joinPending = 0;
      }
    } else if (u == 4) {
      if (team) {
        S.joinPending = 1;
        S.joinAt = f + static_cast<std::uint64_t>(botRange(rng, 30, 150));
      } else {
        // A retired seat skips the chance draw through the short circuit, while the delay below is
        // drawn in both cases.
        S.joinPending = !S.retired && rnd() < P.continueChance;
        S.joinAt = f + static_cast<std::uint64_t>(botRange(rng, 20, 1100));
      }
    }
    S.lastState = static_cast<std::int32_t>(u);
  }
  if (!team && s == 1 && u != 5) {
    // The set join frame is used once and cleared. The random drop-in below has a chance of 0.004
    // per frame, about one in 250 while the letterbox shows.
    if (p2JoinFrame != 0 && f >= p2JoinFrame) {
      S.joinPending = 1;
      S.joinAt = f;
      p2JoinFrame = 0;
    }
    if (!S.retired && rt.letterbox > 0 && rnd() < 0.004f) {
      pressStart(rt, 1);
      ++dropIns;
    }
  }
  // Start is pressed on every frame from joinAt until the flag clears: with joinAt 100, frames 100
  // to 131, unless the change to state 5 clears it sooner.
  if (S.joinPending && f >= S.joinAt) {
    pressStart(rt, s);
    if (f > S.joinAt + 30) S.joinPending = 0;
  }
  if (u != 5) return;
  if (team) return teamPlay(rt, s, f);
  classicPlay(rt, s, f, u);
}

// Each early return also skips the random draws after it, so moving a check changes the run a seed
// gives.
void Bot::classicPlay(Runtime& rt, int s, std::uint64_t f, std::uint32_t) {
  SeatState& S = seat[static_cast<std::size_t>(s)];
  const Persona& P = persona[static_cast<std::size_t>(s)];
  Runtime::GunInput& g = rt.gunInput[static_cast<std::size_t>(s)];
  if (S.retired) return;
  if (s == 1 && rnd() < 0.00005f) {
    S.retired = 1;
    ++retirements;
    return;
  }
  if (f < S.restUntil) return;
  if (rnd() < 1.0f / 1500.0f) pressStart(rt, s);
  if (rt.letterbox > 0 && rnd() < 1.0f / 90.0f) {
    // Letterbox shots are fired blindly and return before the rounds, target and shot gap are
    // looked at.
    g.onScreen = 1;
    g.fire = 1;
    g.x = static_cast<float>(botRange(rng, -200, 200));
    g.y = static_cast<float>(botRange(rng, -150, 150));
    ++shots;
    return;
  }
  if (rnd() < P.rest) {
    S.restUntil = f + static_cast<std::uint64_t>(botRange(rng, 60, 300));
    return;
  }
  const int rounds = rt.mem.u8(rt.seat_record(s) + bot::kRounds);
  const bool reload = rounds == 0 || ((rounds == 1 || rounds == 2) && f >= S.nextShot && rnd() < P.earlyReload / 30.0f);
  if (reload) {
    if (S.reloadAt == 0) {
      // With no rounds left the delay is drawn once and held in reloadAt, where 0 means none is
      // set: 30 to 150 frames when slow, else 4 to 20.
      const bool slow = rounds == 0 && rnd() < P.slowReload;
      S.reloadAt = f + static_cast<std::uint64_t>(slow ? botRange(rng, 30, 150) : botRange(rng, 4, 20));
    }
    if (f < S.reloadAt) return;
    // Pulling the trigger while aiming off the screen is the reload.
    g.onScreen = 0;
    g.fire = 1;
    S.reloadAt = 0;
    S.nextShot = f + static_cast<std::uint64_t>(botRange(rng, 4, 12));
    ++reloads;
    return;
  }
  S.reloadAt = 0;
  const std::vector<U>& objects = rt.depthObjects;
  float px = 0, py = 0;
  bool point = false;
  const U pick = static_cast<U>(shots);
  // A target is kept while it is listed and still has an aim point. Otherwise a new one is
  // searched at once, with a new aim error and reaction time.
  if (S.target != 0 && bot::inList(objects, S.target) && aimPoint(rt, S.target, pick, px, py, kArcadeHalfWidth)) {
    point = true;
  } else {
    S.target = 0;
    std::vector<U> candidates;
    std::size_t nearest = 0;
    float nearestZ = 0;
    for (U o : objects) {
      float sx = 0, sy = 0, z = 0;
      if (!screenPoint(rt, o, sx, sy, z) || isDecoy(rt, o)) continue;
      if (isHostage(rt, o) && !(rnd() < P.hostageRisk)) continue;
      if (candidates.empty() || z < nearestZ) {
        // Taken before the push, so the index is that of this object.
        nearest = candidates.size();
        nearestZ = z;
      }
      candidates.push_back(o);
    }
    if (!candidates.empty()) {
      const std::size_t at = rnd() < P.nearest
                                 ? nearest
                                 : static_cast<std::size_t>(botRange(rng, 0, static_cast<std::int64_t>(candidates.size()) - 1));
      S.target = candidates[at];
      S.targetSince = f;
      // Skill sets the spread of the first aim: 1 gives 4, 0.5 gives 24 and 0 gives 44 screen
      // units.
      const float sd = 4.0f + 40.0f * (1.0f - P.skill);
      S.aimError.x = botNormal(rng, 0, sd);
      S.aimError.y = botNormal(rng, 0, sd);
      point = aimPoint(rt, S.target, pick, px, py, kArcadeHalfWidth);
    }
  }
  // Tested after the target choice, so the reaction time to a new target already runs during the
  // gap between shots.
  if (f < S.nextShot) return;
  float x = 0, y = 0;
  // A wild shot needs neither a target nor a finished reaction.
  if (rnd() < P.wildShot) {
    x = static_cast<float>(botRange(rng, -248, 248));
    y = static_cast<float>(botRange(rng, -192, 192));
  } else {
    // The reaction is held at 0 or more because a negative value would wrap to a huge frame number
    // in the unsigned cast.
    if (!point || f < S.targetSince + static_cast<std::uint64_t>(std::max(P.reaction, 0))) return;
    x = std::clamp(px + S.aimError.x + botNormal(rng, 0, 4), -248.0f, 248.0f);
    y = std::clamp(py + S.aimError.y + botNormal(rng, 0, 4), -192.0f, 192.0f);
    // Each aimed shot keeps 70 percent of the error, so an error of 20 becomes 14, then 9.8, and
    // the seat homes in on a target it stays on.
    S.aimError.x *= 0.7f;
    S.aimError.y *= 0.7f;
  }
  g.onScreen = 1;
  g.fire = 1;
  g.x = x;
  g.y = y;
  ++shots;
  const std::int64_t gap = P.gap + botRange(rng, -3, 6);
  // With a base gap of 10 the next shot comes 7 to 16 frames later. Results under 3, negative ones
  // included, become 2 before the unsigned cast.
  S.nextShot = f + static_cast<std::uint64_t>(gap < 3 ? 2 : gap);
}

}  // namespace vesk::game
