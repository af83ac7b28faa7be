// The weapon set's side of each seat's gun input and of each frame: weapon
// switching, the automatic choice for light guns, timed reloads from the
// reserve, automatic fire and bursts, the shot pattern that the game's
// weapons feature fires, and the ray to the stage that stops flying bolts.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <utility>

#include "game/modes/weapons.h"
#include "game/modes/weapons_game.h"
#include "game/view/ragdoll_walls.h"

namespace vesk::game {

using namespace weapon_game;

namespace {

// Keeps a seat index within 0..3 whatever is passed, so 5 would land on seat 1 instead of past the
// end of the array.
std::size_t at(int i) { return static_cast<std::size_t>(i & 3); }

// Test switches: a weapon every seat is switched to (-1 none), and whether
// it is given to seats that do not own it.
int forcedWeapon() {
  // The environment is read once, at the first call, so a later change has no effect. Text that is
  // no number gives 0 from atoi, which forces the handgun.
  static const int w = [] {
    const char* v = std::getenv("VESK_WEAPONS_FORCE");
    return v ? std::atoi(v) : -1;
  }();
  return w;
}
bool forceKeep() {
  // Only the variable's presence counts: set to "0" it is still on.
  static const bool on = std::getenv("VESK_WEAPONS_FORCE_KEEP") != nullptr;
  return on;
}

using V3 = std::array<float, 3>;
V3 minus(const V3& a, const V3& b) { return {a[0] - b[0], a[1] - b[1], a[2] - b[2]}; }
float dot(const V3& a, const V3& b) { return a[0] * b[0] + a[1] * b[1] + a[2] * b[2]; }
V3 cross(const V3& a, const V3& b) {
  return {a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0]};
}
V3 corner(const float* t, int i) { return {t[3 * i], t[3 * i + 1], t[3 * i + 2]}; }

// Whether the ray meets the box grown by 1 within [0, far].
bool boxHit(const V3& o, const V3& d, const std::array<float, 3>& lo, const std::array<float, 3>& hi, float far) {
  float enter = 0, leave = far;
  for (int i = 0; i < 3; ++i) {
    const float a = lo[static_cast<std::size_t>(i)] - 1, b = hi[static_cast<std::size_t>(i)] + 1;
    const float oi = o[static_cast<std::size_t>(i)], di = d[static_cast<std::size_t>(i)];
    // A ray parallel to these two faces never crosses them, so it passes or fails by its origin
    // alone, and the division by nearly zero below is avoided.
    if (std::fabs(di) < 1e-9f) {
      if (oi < a || oi > b) return false;
      continue;
    }
    float t0 = (a - oi) / di, t1 = (b - oi) / di;
    // With a negative direction the far face is met first by this order, so the two are swapped to
    // keep t0 the entry.
    if (t0 > t1) std::swap(t0, t1);
    enter = std::max(enter, t0);
    leave = std::min(leave, t1);
    if (enter > leave) return false;
  }
  return true;
}

// Möller–Trumbore: the distance to the triangle, or a miss.
bool triangleHit(const V3& o, const V3& d, const float* tri, float& t) {
  const V3 v0 = corner(tri, 0), e1 = minus(corner(tri, 1), v0), e2 = minus(corner(tri, 2), v0);
  const V3 p = cross(d, e2);
  const float det = dot(e1, p);
  // Near zero the ray runs along the triangle's plane, or the triangle has no area. The sign is
  // not tested, so triangles are hit from both sides.
  if (std::fabs(det) < 1e-8f) return false;
  const float inv = 1.0f / det;
  const V3 s = minus(o, v0);
  const float u = dot(s, p) * inv;
  if (u < 0 || u > 1) return false;
  const V3 q = cross(s, e1);
  const float v = dot(d, q) * inv;
  if (v < 0 || u + v > 1) return false;
  t = dot(e2, q) * inv;
  return true;
}

}  // namespace

// Runs one seat's frame in a fixed order: switches, then taking a pickup, a running reload, a new
// reload, automatic fire and last the shot pattern. Each stage may end the call. `fire` goes both
// ways: it is cleared to swallow a pull and set to 1 to add an automatic shot.
void Weapons::gunInput(Runtime& rt, int seat, std::uint8_t& fire, std::uint8_t onScreen, std::uint8_t held, float x,
                       float y) {
  if (seat < 0 || seat > 3 || !active) return;
  Seat& s = seats[at(seat)];
  if (!playing(rt, seat)) {
    switchRequest[at(seat)] = 0;
    return;
  }
  // The gun's count is stored under the current weapon before any switch below can change which
  // weapon that is.
  s.loaded[static_cast<std::size_t>(s.current)] = bullets(rt, seat);

  // The exchange takes the request out, so it is served once. From 100 up it names a weapon, 103
  // being weapon 3; other positive values step forward and negative ones step back.
  const std::int32_t request = std::exchange(switchRequest[at(seat)], 0);
  if (request >= 100)
    select(rt, seat, request - 100);
  else if (request > 0)
    cycle(rt, seat, +1);
  else if (request < 0)
    cycle(rt, seat, -1);

  if (autoBest[at(seat)] && onScreen && fire && s.reloadLeft == 0) select(rt, seat, best(seat));

  const int forced = forcedWeapon();
  if (forced >= 0 && forced < kWeaponCount && forced != s.current &&
      (s.owned[static_cast<std::size_t>(forced)] || forceKeep())) {
    // Given afresh when not owned or out of bullets, the handgun too.
    const auto f = static_cast<std::size_t>(forced);
    if (!s.owned[f] || (s.loaded[f] <= 0 && s.reserve[f] <= 0)) give(rt, seat, forced);
    select(rt, seat, forced);
  }

  // Looked up only here, because the switches above may have changed the current weapon.
  const WeaponDef& w = def(s.current);
  const auto cur = static_cast<std::size_t>(s.current);
  setMagazine(rt, seat, magazine(seat, s.current));
  const bool allowed = shootingAllowed(rt);

  // Comes before the reload stages, so a pickup can be shot even during a reload. The pull is used
  // up by it and costs no bullet here.
  if (mode == Mode::Drops && fire && onScreen && allowed) {
    const int index = pickupAt(rt, x, y);
    if (index >= 0) {
      fire = 0;
      takePickup(rt, seat, index);
      return;
    }
  }

  if (s.reloadLeft > 0) {
    fire = 0;
    s.autoCount = s.burstLeft = 0;
    // The refill happens only when the countdown reaches 0, and the gun still does not fire in
    // that frame.
    if (--s.reloadLeft == 0) {
      const int m = magazine(seat, s.current);
      int count = bullets(rt, seat);
      if (w.reserveMagazines >= 0) {
        // Takes no more than the reserve holds or the magazine lacks. With a magazine of 6, 2
        // bullets left and 3 in reserve, 3 move over: the gun has 5 and the reserve 0. The lower
        // bound of 0 covers a gun that holds more than its magazine.
        const int take = std::max(0, std::min(s.reserve[cur], m - count));
        s.reserve[cur] -= take;
        count += take;
      } else {
        count = m;
      }
      setGun(rt, seat, count);
      s.loaded[cur] = count;
    }
    clearPattern(rt, seat, w.damage);
    return;
  }

  // A pull off the screen asks for a reload. With a full magazine it is swallowed and nothing is
  // counted.
  if (fire && !onScreen && allowed) {
    if (bullets(rt, seat) >= magazine(seat, s.current)) {
      fire = 0;
      clearPattern(rt, seat, w.damage);
      return;
    }
    const int frames = reloadFrames(seat);
    const bool limited = w.reserveMagazines >= 0;
    ++s.reloads[cur];
    lastReloader = seat;
    if (frames != 0 || limited) {
      fire = 0;
      if (!limited || s.reserve[cur] != 0) {
        // At least one frame, because a limited weapon is refilled only by the countdown above; a
        // value of 0 would never start it.
        s.reloadLeft = std::max(frames, 1);
        rt.sound_cue(kReloadCue);
      }
    }
    // Otherwise (the handgun in Drops) the game's own instant reload fills
    // the gun to the magazine set above.
    setShot(rt, seat, false);
    return;
  }

  if (w.firePeriod > 0) {
    // The press itself is the first shot, and the rest of the burst is left to later frames. With
    // burst 3 and firePeriod 4, a short press fires at frames 0, 4 and 8.
    if (onScreen && fire) {
      s.autoCount = 0;
      s.burstLeft = w.burst - 1;
    } else if (!onScreen) {
      s.burstLeft = 0;
      setShot(rt, seat, false);
      return;
    } else if (held) {
      // While the trigger is held the shots go on at the period without using up the burst count.
      if (++s.autoCount >= w.firePeriod) {
        fire = 1;
        s.autoCount = 0;
      }
    } else if (s.burstLeft > 0) {
      if (++s.autoCount >= w.firePeriod) {
        fire = 1;
        s.autoCount = 0;
        --s.burstLeft;
      }
    }
  }

  // Shots from a press, a held trigger and a burst all meet here, so each needs permission and a
  // bullet before it is counted and given its pattern.
  if (fire && onScreen && allowed && bullets(rt, seat) >= 1) {
    s.lastShotFrame = rt.frameNumber;
    ++s.shots[cur];
    setShot(rt, seat, true);
  } else {
    setShot(rt, seat, false);
  }
}

// Fills the seat's record for this frame's shot from its current weapon. The old pattern is
// cleared first, so a frame without a shot leaves none of it behind.
void Weapons::setShot(Runtime& rt, int seat, bool fire) {
  const WeaponDef& w = def(seats[at(seat)].current);
  clearPattern(rt, seat, w.damage);
  if (!fire) return;
  auto& p = rt.weaponSeats[at(seat)];
  int n = 0;
  // A second gun of its own, unless the seat already holds two in VR (the
  // headset shows them whenever two are wanted, also while this weapon
  // keeps the two magazines off).
  const bool vrPair = seat == 0 && (rt.vrDual || rt.vrDualWanted);
  // The second gun's shot takes slot 0, so the pellets start at slot 1 and `n` counts both against
  // the limit of 16.
  if (w.dual > 0 && !vrPair) {
    p.offsets[0] = {w.dual, w.dual * 0.35f};
    p.pelletEffects = 1;
    n = 1;
  }
  for (int j = 0; j < w.pellets && n < 16; ++j) {
    const float a = static_cast<float>(next() % 100), b = static_cast<float>(next() % 100);
    // Each pellet gets its own slice of the circle and a random angle within it, so they cannot
    // all bunch on one side. For pellet 2 of 8 with a = 50 the angle is 2.5 / 8 of a turn, 112.5
    // degrees.
    const float angle = (a / 100.0f + static_cast<float>(j)) * 6.2831855f / static_cast<float>(w.pellets);
    // From 0.45 to just under 1 of the spread, which keeps the pellets off the aim point itself.
    const float radius = (b * 0.55f / 100.0f + 0.45f) * w.spread;
    p.offsets[static_cast<std::size_t>(n)] = {radius * std::cos(angle), radius * std::sin(angle)};
    ++n;
  }
  p.pellets = n;
  p.range = w.range;
  p.blastRadius = w.area;
  // A bolt needs a blast: `projectile` has no effect on a weapon whose area is 0.
  p.bolt = w.area > 0 && w.projectile ? 1 : 0;
}

// Settles what the frame changed: pickups age, returning players get their weapon back, bullet
// counts are stored and an empty weapon is replaced.
void Weapons::afterFrame(Runtime& rt) {
  if (mode == Mode::Off) return;
  static_cast<port::Game<port::A>&>(rt).frameNumber = rt.frameNumber;
  pickupsAge(rt);
  const bool allowed = shootingAllowed(rt);
  const int seatCount = rt.coop4_on() ? 4 : 2;
  for (int seat = 0; seat < seatCount; ++seat) {
    Seat& s = seats[at(seat)];
    if (!playing(rt, seat)) {
      // Marks a seat without lives in Drops, so that its weapons are handed back once it plays
      // again.
      if (mode == Mode::Drops && lives(rt, seat) < 1) s.comeBack = true;
      continue;
    }
    if (s.comeBack) {
      s.comeBack = false;
      const int m = magazine(seat, s.current);
      // The handgun comes back full, another weapon with the bullets it had, at most a magazine.
      setGun(rt, seat, s.current == 0 ? m : std::min(m, s.loaded[static_cast<std::size_t>(s.current)]));
      s.reloadLeft = s.autoCount = s.burstLeft = 0;
      setMagazine(rt, seat, m);
      if (rt.logLine) {
        const auto kept = std::count(s.owned.begin(), s.owned.end(), true);
        rt.logLine("weapons: " + std::to_string(seat + 1) + "P plays again with the " + def(s.current).id + " (" +
                   std::to_string(kept) + " weapons kept) at frame " + std::to_string(rt.frameNumber));
      }
    }
    if (!active) continue;
    const auto cur = static_cast<std::size_t>(s.current);
    s.loaded[cur] = bullets(rt, seat);
    setMagazine(rt, seat, magazine(seat, s.current));
    if (allowed) {
      ++heldFrames[cur];
      if (s.reloadLeft > 0) ++reloadingFrames[cur];
    }
    // The handgun is left out, so a seat can always fall back to it.
    if (s.current != 0 && bullets(rt, seat) == 0 && s.reserve[cur] == 0 && s.reloadLeft == 0) {
      // Empty: dropped unless it is kept empty, and the best weapon left
      // comes to hand (not a switch the player made).
      const WeaponDef& old = def(s.current);
      // Ownership and count are updated before best() chooses the next weapon.
      s.owned[cur] = old.keepEmpty;
      s.loaded[cur] = 0;
      s.current = best(seat);
      const int m = magazine(seat, s.current);
      setGun(rt, seat, std::min({m, s.loaded[static_cast<std::size_t>(s.current)], 99}));
      setMagazine(rt, seat, m);
      notice[at(seat)] = old.name + " EMPTY";
      noticeUntil[at(seat)] = rt.frameNumber + 90;
    }
  }
}

// Returns 1 with `dist` set, or 0 with `dist` untouched. `direction` must have length 1, or `dist`
// is no distance and the floor search below measures wrongly.
std::int32_t Weapons::worldRay(Runtime& rt, const float* origin, const float* direction, float maxDist,
                               float& dist) {
  const V3 o = {origin[0], origin[1], origin[2]}, d = {direction[0], direction[1], direction[2]};
  const RagdollWalls* world = rt.ragdollWalls ? rt.ragdollWalls() : nullptr;
  if (world && !world->live.empty()) {
    float best = maxDist;
    bool hit = false;
    for (const std::int32_t index : world->live) {
      if (index < 0 || static_cast<std::size_t>(index) >= world->objs.size()) continue;
      // In an online game only the first staticCount objects can stop a bolt.
      if (rt.onlineGame && static_cast<std::uint64_t>(index) >= world->staticCount) continue;
      const RagdollWalls::Obj& cell = world->objs[static_cast<std::size_t>(index)];
      // The limit is the nearest hit so far, so boxes that begin beyond it are skipped without
      // testing their triangles.
      if (!boxHit(o, d, cell.min, cell.max, best)) continue;
      for (const std::vector<float>* list : {&cell.walls, &cell.ground})
        for (std::size_t i = 0; i + 12 <= list->size(); i += 12) {
          float t = 0;
          // Surfaces within 2 of the origin are ignored, so the ray is not stopped where it
          // starts.
          if (triangleHit(o, d, list->data() + i, t) && t > 2 && t < best) {
            best = t;
            hit = true;
          }
        }
    }
    if (hit) dist = best;
    // With stage geometry present a miss is final; the floor below is not tried.
    return hit ? 1 : 0;
  }

  // No stage geometry: the floor at the height of the targetable creature
  // nearest to the ray.
  bool found = false;
  float nearest = std::numeric_limits<float>::infinity(), floorY = 0;
  for (const std::uint32_t task : rt.depthObjects) {
    if (rt.mem.u32(task + 200) == 0) continue;
    const V3 p = {rt.mem.f32(task + 32), rt.mem.f32(task + 36), rt.mem.f32(task + 40)};
    const V3 to = minus(p, o);
    const float along = dot(to, d);
    if (!(along > 0)) continue;
    // Squared distance from the ray by Pythagoras: for an offset of (3, 0, 4) and a ray along z it
    // is 25 - 16 = 9.
    const float q = dot(to, to) - along * along;
    if (!found || q < nearest) {
      found = true;
      nearest = q;
      floorY = p[1];
    }
  }
  // A nearly level ray would meet the floor very far away or never, so it counts as a miss.
  if (!found || !(std::fabs(d[1]) > 0.0001f)) return 0;
  // From height 10 down to a floor at 0 with a slope of -0.5, t is (0 - 10) / -0.5 = 20.
  const float t = (floorY - o[1]) / d[1];
  if (!(t > 2 && t < maxDist)) return 0;
  dist = t;
  return 1;
}

}  // namespace vesk::game
