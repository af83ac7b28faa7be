// The weapons feature of the extra modes: before each shot the host writes
// the seat's weapon, and the shot resolution and the enemies' part hits do
// the rest here. Pellets are full shot rays of their own; a blast strikes the
// part of each enemy nearest to it, with a percent that falls from the centre
// to the edge; a bolt flies a few frames to its target and bursts where it
// lands; every seat's damage is scaled by its weapon or its blasts.
#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "port/game.h"
#include "util/fconv.h"

namespace vesk::port {

namespace {

// A hit record is nine 32-bit words, and the loops that copy one move exactly nine. Words 0 to 2
// hold the view-space position, word 6 the object, word 7 the flags and word 8 the code of a scene
// item.
constexpr std::uint32_t kHitBytes = 36;
constexpr std::uint32_t kSceneryBit = 0x10, kPartBit = 0x200, kShotThisFrame = 0x100;
constexpr std::uint32_t kBurstTask = 0x30E50;  // the shot flash
constexpr std::uint32_t kBlastCue = 0xA0120A, kBoltLandCue = 0xA01464;
constexpr float kScreenDepth = 496.0f, kAimReach = 300.0f, kNoHit = 1.0e30f;
// kBoltAfter is how many updates a landed bolt keeps its slot. kMaxPercent limits scaled damage
// values, not percents: 30000 still fits the signed 16-bit fields they are written to.
constexpr std::int32_t kBoltAfter = 14, kMaxPercent = 30000;
constexpr std::int32_t kSparkKind = 16, kOverlayKind = 17;
constexpr int kMostStruck = 32, kPartDepth = 12, kPartChildren = 32;
// The five burst effects of a blast: offsets in units of 0.45 radius.
constexpr float kBurstOffsets[5][2] = {{0, 0}, {1.0f, 0.4f}, {-1.0f, 0.3f}, {0.3f, 1.0f}, {-0.4f, -0.8f}};

// The switches are read once, on first use, by whichever game asks first.
bool env(const char* name) { return std::getenv(name) != nullptr; }
bool weaponsTrace() {
  static const bool on = env("VESK_WEAPONS_TRACE");
  return on;
}
bool blastTrace() {
  static const bool on = env("VESK_BLAST_TRACE");
  return on;
}
bool blastLog() {
  static const bool on = env("VESK_BLAST_LOG");
  return on;
}
bool blastDouble() {
  static const bool on = env("VESK_BLAST_DOUBLE");
  return on;
}

using V3 = std::array<float, 3>;
V3 scaled(const V3& v, float k) { return {v[0] * k, v[1] * k, v[2] * k}; }
V3 minus(const V3& a, const V3& b) { return {a[0] - b[0], a[1] - b[1], a[2] - b[2]}; }
float dot(const V3& a, const V3& b) { return a[0] * b[0] + a[1] * b[1] + a[2] * b[2]; }
float length(const V3& v) { return std::sqrt(dot(v, v)); }
// The view direction through a screen point.
V3 screenDirection(float x, float y) {
  // The result is a unit vector, so scaling it by r gives a point r units from the eye; the screen
  // centre gives {0, 0, 1}.
  const float u = std::sqrt(x * x + y * y + kScreenDepth * kScreenDepth);
  return {x / u, y / u, kScreenDepth / u};
}

}  // namespace

template <class L>
std::array<typename Game<L>::F, 3> Game<L>::fx_to_world(const std::array<F, 3>& at) {
  const auto w = view_to_world(at[0], at[1], at[2]);
  return {std::bit_cast<F>(w[0]), std::bit_cast<F>(w[1]), std::bit_cast<F>(w[2])};
}

// Compares the nearest recorded hit with the stage along the aim ray and leaves the nearer one in
// weaponAims, where weapon_extra_shots picks it up for a bolt. The kind is 2 for the stage, 1 for
// a hit and 0 for a point at full reach.
template <class L>
void Game<L>::weapon_aim_target(I seat, bool hasHits) {
  const U p = player_rec(seat);
  const V3 v = screenDirection(mem.s16(p + 48), mem.s16(p + 50));
  WeaponAim& aim = weaponAims[static_cast<U>(seat) & 3];
  F dist = kNoHit;
  U h = 0;
  if (hasHits) {
    shot_targets_sort();
    h = L::kHitRecords + kHitBytes * mem.u32(L::kSortPairs + 4);
    dist = length({mem.f32(h), mem.f32(h + 4), mem.f32(h + 8)});
  }
  // The world length of 100 view units gives the scale between the two spaces. With j at 50, a
  // reach of 300 view units is a ray of 150 world units, and a stage hit at 60 world units turns
  // back into 120.
  const V3 o = fx_to_world({0, 0, 0}), d = minus(fx_to_world(scaled(v, 100.0f)), o);
  const F j = length(d);
  aim.computed = 1;
  aim.item = 0;
  F stage = 0;
  if (j > 0.001f) {
    const V3 w = scaled(d, 1.0f / j);
    if (weapon_world_ray(o.data(), w.data(), std::min(kAimReach, dist) * j / 100.0f, stage) != 0) {
      const F r = stage * 100.0f / j;
      if (dist > r) {
        // The point is pulled 1 unit towards the eye, in front of the surface, but stays at least
        // 1 unit away from the eye: r of 0.5 gives 1, not -0.5.
        aim.point = scaled(v, std::max(r - 1.0f, 1.0f));
        aim.kind = 2;
        return;
      }
    }
  }
  if (dist < kNoHit) {
    aim.point = {mem.f32(h), mem.f32(h + 4), mem.f32(h + 8)};
    aim.kind = 1;
    const U flags = mem.u32(h + 28);
    // The order of the tests matters: for scenery, word 6 of the record is not followed as an
    // object pointer. Otherwise an item is an object whose word at 200, the root of its body
    // parts, is 0.
    if ((flags & kSceneryBit) != 0 || ((flags & kPartBit) == 0 && mem.u32(mem.u32(h + 24) + 200) == 0)) {
      aim.item = 1;
      // The whole record is copied, because later shots rebuild the hit list while the bolt is
      // still in flight.
      for (U k = 0; k < 9; ++k) aim.hit[k] = mem.u32(h + 4 * k);
    }
  } else {
    aim.point = scaled(v, kAimReach);
    aim.kind = 0;
  }
}

// Fires one ray and returns whether it struck something. It overwrites the ray set-up, the hit
// list and the shot result, so the caller has to put back what it still needs. A range of 0 means
// no limit.
template <class L>
bool Game<L>::weapon_pellet(I seat, F x, F y, bool effects, F range) {
  shot_ray_setup(seat, x, y, kScreenDepth);
  if (effects) {
    // The effect shows at the pellet's own point, then the aim is the seat's again.
    const U p = player_rec(seat);
    const U aim = mem.u32(p + 52);
    mem.set16(p + 52, static_cast<std::uint16_t>(util::truncToInt32(x)));
    mem.set16(p + 54, static_cast<std::uint16_t>(util::truncToInt32(y)));
    shot_effect(mem.u32(p + 164));
    mem.set32(p + 52, aim);
  }
  mem.set32(L::kHitCount, 0);
  for (U k = 0; k < mem.u32(L::kDepthCount); ++k) shot_test_object(static_cast<I>(k), seat);
  if (mem.u32(L::kHitCount) == 0) return false;
  shot_targets_sort();
  const U nearest = L::kHitRecords + kHitBytes * mem.u32(L::kSortPairs + 4);
  if (range > 0 && !(mem.f32(nearest + 8) <= range)) return false;
  shot_hit_nearest(seat);
  return true;
}

template <class L>
void Game<L>::weapon_extra_shots(I seat, bool hit) {
  const U s = static_cast<U>(seat) & 3;
  const WeaponSeat& weapon = weaponSeats[s];
  WeaponPending& extra = weaponPending[s];
  const bool pending = extra.pending != 0;
  // Cleared before the early return, so one request fires at most one extra ray.
  extra.pending = 0;
  if (weapon.pellets <= 0 && !(weapon.blastRadius > 0) && !pending) return;
  const U p = player_rec(seat);
  const F x = mem.s16(p + 48), y = mem.s16(p + 50);
  const U result = shot_result_rec(seat);
  // Read before the pellets rewrite the result record. A miss, or a result whose last word is set,
  // falls back to a point 300 units along the aim.
  const V3 target = hit && mem.u32(result + 36) == 0
                        ? V3{mem.f32(result), mem.f32(result + 4), mem.f32(result + 8)}
                        : scaled(screenDirection(x, y), kAimReach);
  // The pellets' own hits rewrite the shot result; the seat's shot keeps its own.
  std::array<U, 10> kept{};
  for (U k = 0; k < kept.size(); ++k) kept[k] = mem.u32(result + 4 * k);
  const I pellets = std::min(weapon.pellets, 16);
  for (I j = 0; j < pellets; ++j) {
    const auto& off = weapon.offsets[static_cast<U>(j)];
    weapon_pellet(seat, x + off[0], y + off[1], weapon.pelletEffects != 0, weapon.range);
  }
  if (pending) {
    ++extra.made;
    if (weapon_pellet(seat, extra.x, extra.y, true, 0)) ++extra.hit;
  }
  if (pellets > 0 || pending) {
    // weapon_pellet left its own ray and result behind, so the ray is set up for the seat's aim
    // again and all ten words go back.
    shot_ray_setup(seat, x, y, kScreenDepth);
    for (U k = 0; k < kept.size(); ++k) mem.set32(result + 4 * k, kept[k]);
  }
  if (!(weapon.blastRadius > 0)) return;
  if (weapon.bolt == 0) {
    weapon_blast_at(seat, target, weapon.blastRadius, 100);
    return sound_cue(kBlastCue);
  }
  const WeaponAim& aim = weaponAims[s];
  const V3 to = aim.computed != 0 ? aim.point : target;
  // k brings the screen point to 30 units from the eye, so a shot at the centre starts at (0, -3,
  // 30). Both ends are stored in world space because the camera can move during the flight.
  const F k = 30.0f / std::sqrt(x * x + y * y + kScreenDepth * kScreenDepth);
  const V3 start = fx_to_world({x * k, y * k - 3.0f, kScreenDepth * k}), end = fx_to_world(to);
  const auto free = std::find_if(weaponShots.begin(), weaponShots.end(), [](const auto& b) { return b.seat < 0; });
  if (free == weaponShots.end()) return;
  WeaponShot& bolt = *free;
  bolt = WeaponShot{};
  bolt.seat = seat;
  bolt.start = start;
  bolt.target = end;
  // The bolt covers about 24 world units a frame, held between 2 and 12 frames: 240 units take 10
  // frames, 59 units take 2, and 600 units, which would need 25, take 12.
  const I flight = util::truncToInt32(length(minus(end, start)) / 24.0f + 0.5f);
  bolt.flight = flight < 3 ? 2 : std::min(flight, 12);
  bolt.radius = weapon.blastRadius;
  bolt.percent = weapon.damagePercent;
  bolt.kind = aim.computed != 0 ? aim.kind : 0;
  const bool item = aim.computed != 0 && aim.item != 0;
  if (item) {
    bolt.item = 1;
    bolt.itemHit = aim.hit;
    // The object may be gone and its memory in use by another when the bolt lands, so its word at
    // 8 is kept and compared before the direct hit.
    if ((aim.hit[7] & kSceneryBit) == 0) bolt.itemIdentity = mem.u32(aim.hit[6] + 8);
  }
  if (weaponsTrace() || blastTrace()) {
    const char* what = bolt.kind == 2 ? "the stage" : item ? "an item" : bolt.kind == 1 ? "a creature" : "nothing (its range)";
    std::fprintf(stderr, "bolt frame %llu: seat %d, %d frames to (%.0f %.0f %.0f) camera, %s\n",
                 static_cast<unsigned long long>(frameNumber), seat, bolt.flight, to[0], to[1], to[2], what);
  }
}

// Each used slot passes through two phases: flown counts up to flight, where the bolt bursts, and
// then after counts down until the seat becomes -1 and the slot is free. A flight of 2 lands on
// the second update.
template <class L>
void Game<L>::weapon_bolts_update() {
  for (WeaponShot& bolt : weaponShots) {
    if (bolt.seat < 0) continue;
    if (bolt.after >= 1) {
      if (bolt.after-- == 1) bolt.seat = -1;
      continue;
    }
    if (++bolt.flown < bolt.flight) continue;
    // The landing point in the view of this frame: the camera may have moved.
    const V3 o = fx_to_world({0, 0, 0});
    // Projecting the offset from the eye onto the three view axes undoes the view transform. This
    // relies on the axes being perpendicular and of unit length.
    const V3 rel = minus(bolt.target, o);
    const V3 at{dot(rel, minus(fx_to_world({1, 0, 0}), o)), dot(rel, minus(fx_to_world({0, 1, 0}), o)),
                dot(rel, minus(fx_to_world({0, 0, 1}), o))};
    weapon_blast_at(bolt.seat, at, bolt.radius, bolt.percent);
    if (blastDouble()) weapon_blast_at(bolt.seat, at, bolt.radius, bolt.percent);
    if (bolt.kind == 2) ++weaponCounts.stageBolts;
    if (blastTrace()) {
      const char* what = bolt.kind == 2 ? "the stage" : bolt.item != 0 ? "an item" : bolt.kind == 1 ? "a creature" : "nothing";
      std::fprintf(stderr, "blast frame %llu at %.0f %.0f %.0f on %s (camera_stopped %u, %u shootable)\n",
                   static_cast<unsigned long long>(frameNumber), at[0], at[1], at[2], what, mem.u32(L::kCameraMode),
                   mem.u32(L::kDepthCount));
      for (U k = 0; k < mem.u32(L::kDepthCount); ++k) {
        const U obj = mem.u32(L::kDepthList + 12 * k + 4);
        const F d = length(minus({mem.f32(obj + 56), mem.f32(obj + 60), mem.f32(obj + 64)}, at));
        if (d <= 2.0f * bolt.radius)
          std::fprintf(stderr, "   near: obj %X (%s) d %.0f routine %X flags %X\n", obj,
                       mem.u32(obj + 200) != 0 ? "creature" : "item", d, mem.u32(obj), mem.u32(obj + 88));
      }
    }
    U itemObject = 0;
    if (bolt.item != 0) {
      std::array<U, 9> hit = bolt.itemHit;
      const bool scenery = (hit[7] & kSceneryBit) != 0;
      const U obj = hit[6];
      const bool usable =
          scenery || (mem.u32(obj + 8) == bolt.itemIdentity && (mem.u32(obj + 88) & 1) != 0);
      if (usable) {
        if (!scenery) {
          itemObject = obj;
          for (U c = 0; c < 3; ++c) hit[c] = mem.u32(obj + 56 + 4 * c);
        }
        // The saved hit is appended to the list for one call of shot_hit_nearest and the count is
        // put back afterwards. The sort key is depth times 10, cut to a whole number: 52.37 gives
        // 523.
        const U k = mem.u32(L::kHitCount);
        const U h = L::kHitRecords + kHitBytes * k;
        for (U c = 0; c < 9; ++c) mem.set32(h + 4 * c, hit[c]);
        mem.set32(L::kSortPairs + 8 * k, static_cast<U>(util::truncToInt32(std::bit_cast<F>(hit[2]) * 10.0f)));
        mem.set32(L::kSortPairs + 8 * k + 4, k);
        mem.set32(L::kHitCount, k + 1);
        shot_hit_nearest(bolt.seat);
        mem.set32(L::kHitCount, k);
        ++weaponCounts.items;
        if (blastTrace())
          std::fprintf(stderr, "   item hit: %s %X\n", scenery ? "scene item code" : "obj", scenery ? hit[8] : obj);
      }
    }
    weapon_blast_items(bolt.seat, at, itemObject, bolt.radius);
    sound_cue(kBoltLandCue);
    bolt.after = kBoltAfter;
  }
}

template <class L>
void Game<L>::weapon_blast_at(I seat, const std::array<F, 3>& point, F radius, I percent) {
  const std::uint64_t now = frameNumber;
  // Slots made this frame or the previous one may still strike: they are kept
  // while a free or an older one is there.
  auto slot = std::find_if(weaponBlasts.begin(), weaponBlasts.end(),
                           [now](const WeaponBlast& b) { return b.seat < 0 || b.made + 1 < now; });
  if (slot == weaponBlasts.end())
    slot = std::min_element(weaponBlasts.begin(), weaponBlasts.end(),
                            [](const WeaponBlast& a, const WeaponBlast& b) { return a.made < b.made; });
  WeaponBlast& blast = *slot;
  // The reset also empties the struck list; a reused slot would otherwise spare the objects of its
  // former blast.
  blast = WeaponBlast{};
  blast.point = point;
  blast.radius = radius;
  blast.seat = seat;
  blast.percent = percent;
  blast.made = now;
  ++weaponCounts.blasts;
  if (blastLog())
    std::fprintf(stderr, "blast slot %d: seat %d frame %llu at %.0f %.0f %.0f radius %.0f %d %%\n",
                 static_cast<int>(slot - weaponBlasts.begin()), seat, static_cast<unsigned long long>(now), point[0],
                 point[1], point[2], radius, percent);
  const F spread = 0.45f * radius;
  for (U j = 0; j < 5; ++j) {
    const U t = task_create(kBurstTask, 968);
    const auto w = view_to_world(point[0] + kBurstOffsets[j][0] * spread, point[1] + kBurstOffsets[j][1] * spread,
                                 point[2] - 2.0f);
    for (U c = 0; c < 3; ++c) mem.set32(t + 32 + 4 * c, w[c]);
    mem.set32(t + 44, 0);
    mem.set32(t + 48, 0x3000 * j);
    mem.set32(t + 84, 116 + 2 * j);
    mem.set32(t + 796, 136);
    mem.setf32(t + 828, j == 0 ? 4.5f : 3.0f);
  }
}

template <class L>
void Game<L>::weapon_blast_items(I seat, const std::array<F, 3>& point, U except, F radius) {
  // There are only two seat bits: seat 1 gives 0x104, and seats 2 and 3 share the bits of 0 and 1.
  // coop4_hit_add is given the full seat number.
  const U bit = (2u << (static_cast<U>(seat) & 1)) | kShotThisFrame;
  for (U k = 0; k < mem.u32(L::kDepthCount); ++k) {
    const U obj = mem.u32(L::kDepthList + 12 * k + 4);
    if (obj == except || mem.u32(obj + 200) != 0 || (mem.u32(obj + 88) & 1) == 0) continue;
    const F d = length(minus({mem.f32(obj + 56), mem.f32(obj + 60), mem.f32(obj + 64)}, point));
    // The distance runs to the object's edge, and a negative size counts as 0. An object 120 units
    // away with a size of 30 is 90 away and lies within a radius of 100.
    if (d - std::max(mem.f32(obj + 144), 0.0f) > radius) continue;
    mem.set32(obj + 88, mem.u32(obj + 88) | bit);
    if (coop4_on()) coop4_hit_add(obj, seat);
    ++weaponCounts.items;
  }
}

// Collects what all blasts do to this object. weapon_damage takes the percents gathered here only
// while blastTarget is still that object, so it has to come after this call and before the one for
// the next object.
template <class L>
void Game<L>::weapon_blast_hit(U object) {
  blastTarget = 0;
  blastPercents = {};
  I struck = 0;
  for (WeaponBlast& blast : weaponBlasts) struck += weapon_blast_hit_one(blast, object, nullptr, 0) ? 1 : 0;
  if (struck < 2) return;
  ++weaponCounts.doubles;
  if (blastLog())
    std::fprintf(stderr, "blast double: obj %X took %d explosions at once (%d %% / %d %% / %d %% / %d %% by seat)\n",
                 object, struck, blastPercents[0], blastPercents[1], blastPercents[2], blastPercents[3]);
}

// Finds the part whose surface is nearest to the blast and, if it lies within the radius, marks
// part and object as shot. With classes null, parts are filtered by kind; with a list, by class;
// with a list and a count of 0, any class passes.
template <class L>
bool Game<L>::weapon_blast_hit_one(WeaponBlast& blast, U object, const U* classes, I count) {
  if (blast.seat < 0 || !(blast.radius > 0) || blast.made + 1 < frameNumber || blast.struckCount >= kMostStruck)
    return false;
  const auto struckEnd = blast.struck.begin() + blast.struckCount;
  if (std::find(blast.struck.begin(), struckEnd, object) != struckEnd) return false;
  const U body = mem.u32(object + 200);
  if (body == 0) return false;
  const U type = mem.u32(L::kCreatureType);
  const V3 point = blast.point;
  const auto counts = [&](U part) {
    if (mem.u32(part) == 0 || !(mem.f32(part + 116) > 0)) return false;
    const U partClass = mem.u32(part + 56);
    if (classes != nullptr) return count == 0 || std::find(classes, classes + count, partClass) != classes + count;
    const I kind = mem.s8(part_row(type, partClass) + 3);
    return kind != kSparkKind && kind != kOverlayKind;
  };
  U best = 0;
  F bestValue = 0;
  // The lambda receives itself as an argument so that it can recurse. Children are visited even
  // when their parent does not count, and the depth limit ends the walk on a cyclic tree.
  const auto walk = [&](auto&& self, U node, int depth) -> void {
    const U n = std::min<U>(node_count(node), kPartChildren);
    for (U j = 0; j < n; ++j) {
      const U part = node_child(node, j);
      if (counts(part)) {
        const F d = length(minus({mem.f32(part + 92), mem.f32(part + 96), mem.f32(part + 100)}, point)) -
                    mem.f32(part + 116);
        if (best == 0 || d < bestValue) {
          best = part;
          bestValue = d;
        }
      }
      if (depth < kPartDepth) self(self, part, depth + 1);
    }
  };
  walk(walk, body, 1);
  if (best == 0 || !(bestValue < blast.radius)) return false;

  blastTarget = object;
  const F inner = 0.3f * blast.radius;
  // Full strength holds up to 30 percent of the radius, then falls evenly to 40 percent of
  // strength at the edge. With radius 100, a distance of 65 is halfway between 30 and 100 and
  // gives a share of 0.7.
  const F share = bestValue <= inner ? 1.0f
                                     : 1.0f - 0.6f * std::min((bestValue - inner) / (blast.radius - inner), 1.0f);
  // At least 1, because weapon_damage reads a percent of 0 as no blast.
  const I percent = std::max(util::truncToInt32(static_cast<F>(blast.percent) * share + 0.5f), 1);
  const U seat = static_cast<U>(blast.seat);
  blastPercents[seat & 3] += percent;
  if (blastTrace() || blastLog())
    std::fprintf(stderr, "   blast hit: seat %d obj %X, %.0f units from its part, %d %% (life %d)\n", blast.seat,
                 object, bestValue, percent, mem.s16(object + 112));
  blast.struck[static_cast<U>(blast.struckCount++)] = object;
  if (blast.struckCount == 1) ++weaponCounts.struckOne;
  if (blast.struckCount == 2) ++weaponCounts.struckTwo;
  ++weaponCounts.objectsStruck;
  const U bit = (2u << (seat & 1)) | kShotThisFrame;
  mem.set32(best + 60, mem.u32(best + 60) | bit);
  mem.set32(object + 88, mem.u32(object + 88) | bit);
  if (coop4_on()) {
    coop4_hit_add(best, blast.seat);
    coop4_hit_add(object, blast.seat);
  }
  return true;
}

template <class L>
void Game<L>::weapon_blast_boss(U object, const U* classes, I count) {
  // Without a list every class may be struck.
  static constexpr U kAnyClass[1] = {0};
  for (WeaponBlast& blast : weaponBlasts) {
    // A null list would switch weapon_blast_hit_one to its filter by part kind, so a non-null list
    // with a count of 0 is passed for any class.
    if (!weapon_blast_hit_one(blast, object, classes != nullptr ? classes : kAnyClass, classes != nullptr ? count : 0))
      continue;
    if (blastTrace() || blastLog())
      std::fprintf(stderr, "   blast hit: a boss, obj %X (hit points %d)\n", object, mem.s16(object + 112));
  }
  // The percents are dropped, so weapon_damage uses the weapon's own percent for a boss.
  blastTarget = 0;
  blastPercents = {};
}

template <class L>
void Game<L>::weapon_damage() {
  const bool target = blastTarget == mem.u32(L::kBodyOwner);
  I change = 0;
  for (I s = 0; s < seat_count(); ++s) {
    const U tally = part_tally_at(s);
    const std::int64_t v = mem.s16(tally);
    if (v <= 0) continue;
    const U k = static_cast<U>(s) & 3;
    // A blast percent replaces the weapon's percent; the two are not multiplied.
    const std::int64_t percent = target && blastPercents[k] > 0 ? blastPercents[k] : weaponSeats[k].damagePercent;
    if (percent == 100) continue;
    // 64 bits: a large percent would overflow the product.
    const std::int64_t product = v * percent;
    // Rounded to nearest but at least 1: 30 damage at 70 percent gives 21, and 1 damage at 40
    // percent stays 1.
    const std::int64_t scaled = product < 50 ? 1 : std::min<std::int64_t>((product + 50) / 100, kMaxPercent);
    mem.set16(tally, static_cast<std::uint16_t>(scaled));
    change += static_cast<I>(scaled - v);
  }
  if (change == 0) return;
  const I damage = mem.s16(L::kFrameDamage) + change;
  mem.set16(L::kFrameDamage, static_cast<std::uint16_t>(std::clamp(damage, 0, kMaxPercent)));
}

template <class L>
void Game<L>::weapon_kill_report(U object) {
  if (object == blastTarget) {
    ++weaponCounts.kills;
    if (blastTrace()) std::fprintf(stderr, "   blast kill: obj %X\n", object);
  }
  weapon_kill(object, mem.s8(object + 747));
}

// The member templates are defined in this source file, so each one called from another must be
// instantiated here or the link fails.
template std::array<Game<A>::F, 3> Game<A>::fx_to_world(const std::array<F, 3>&);
template void Game<A>::weapon_aim_target(I, bool);
template bool Game<A>::weapon_pellet(I, F, F, bool, F);
template void Game<A>::weapon_extra_shots(I, bool);
template void Game<A>::weapon_bolts_update();
template void Game<A>::weapon_blast_at(I, const std::array<F, 3>&, F, I);
template void Game<A>::weapon_blast_items(I, const std::array<F, 3>&, U, F);
template void Game<A>::weapon_blast_hit(U);
template bool Game<A>::weapon_blast_hit_one(WeaponBlast&, U, const U*, I);
template void Game<A>::weapon_blast_boss(U, const U*, I);
template void Game<A>::weapon_damage();
template void Game<A>::weapon_kill_report(U);

}  // namespace vesk::port
