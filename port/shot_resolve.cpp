// Shot resolution: once a frame, after every task has run, each seat that
// fired has its ray tested against the objects of the depth list (or the
// parts of their bodies) and, outside PC Mode and boss mode, the stage's two
// scenery lists. The hits are sorted by view depth and the nearest is
// applied: an object or part gets the seat's shot bits, a scenery hit an
// impact; the seat's shot result record keeps the point.
#include <array>
#include <bit>

#include "port/game.h"
#include "port/records.h"
#include "util/fconv.h"

namespace vesk::port {

namespace {

// Finds what a seat's shot struck and marks the target. shot_resolve drives the frame: for a seat
// that fired, the test methods add candidates through shot_hit_add to one shared hit list,
// shot_targets_sort orders the list's key pairs, and shot_hit_nearest acts on the first. The seats
// take turns with that list, so its count goes back to zero before the next seat's tests. A struck
// object learns of the shot from bits in its flag word, which its own routine reads on a later
// run. With coop4 on, a second list gathers the struck targets of the whole frame, with a seat
// mask for each.
constexpr std::uint32_t kLastHits = 0x542078;     // hits of the last seat whose shot hit
constexpr std::uint32_t kResolveEnd = 0x54207C;   // cleared when the resolution ends
constexpr std::uint32_t kScenerySeat = 0x542080;  // the seat whose ray the scenery tests use
constexpr std::uint32_t kSortScratch = 0x542090;
constexpr std::uint32_t kHitBytes = 36;
constexpr std::uint32_t kMaxHits = 256;
constexpr std::uint32_t kCoop4Hits = 0x50C500, kCoop4HitCount = 0x50C008;
constexpr std::uint32_t kSceneryBit = 0x10, kPartBit = 0x200, kShotThisFrame = 0x100;

}  // namespace

// Writes one 36-byte record (point, normal, target, flags, attribute) and its sort pair. The count
// goes up last and also serves as the index of the next free record, which shot_test_list relies
// on.
template <class L>
void Game<L>::shot_hit_add(const std::array<F, 3>& at, const std::array<F, 3>& normal, U target, U flags,
                           U attribute) {
  const U k = mem.u32(L::kHitCount);
  // The list holds 256; a shot's further hits are dropped.
  if (k >= kMaxHits) return;
  const U h = L::kHitRecords + kHitBytes * k;
  for (U i = 0; i < 3; ++i) mem.setf32(h + 4 * i, at[i]);
  for (U i = 0; i < 3; ++i) mem.setf32(h + 12 + 4 * i, normal[i]);
  mem.set32(h + 24, target);
  mem.set32(h + 28, flags);
  mem.set32(h + 32, attribute);
  // The key is the view depth in tenths, cut to an integer: 12.34 gives 123. Hits at 12.31 and
  // 12.38 share key 123, so the one added first counts as nearer.
  mem.set32(L::kSortPairs + 8 * k, static_cast<U>(util::truncToInt32(at[2] * 10.0f)));
  mem.set32(L::kSortPairs + 8 * k + 4, k);
  mem.set32(L::kHitCount, k + 1);
}

template <class L>
void Game<L>::shot_resolve() {
  mem.set32(kLastHits, 0);
  mem.set32(L::kHitCount, 0);
  // Cleared once a frame and not once a seat, because the seat masks build up over the whole loop.
  if (coop4_on()) mem.set32(kCoop4HitCount, 0);
  if (weaponsOn != 0) weapon_bolts_update();
  for (I seat = 0; seat < seat_count(); ++seat) {
    if (seat > 0) mem.set32(L::kHitCount, 0);
    const U p = player_rec(seat);
    if ((mem.u8(p + 4) & 2) == 0) continue;
    // Objects go in before scenery, so at equal keys the stable sort lets an object win over the
    // scenery.
    for (U k = 0; k < mem.u32(L::kDepthCount); ++k) shot_test_object(static_cast<I>(k), seat);
    if (!pc_path()) {
      shot_test_pairs(seat);
      shot_test_list_a(seat);
      shot_test_list_b(seat);
    }
    // The fired mark is used up here, so one shot is resolved once.
    mem.set8(p + 4, mem.u8(p + 4) & ~2u);
    const bool hits = mem.u32(L::kHitCount) != 0;
    const U s = static_cast<U>(seat) & 3;
    weaponAims[s].computed = 0;
    bool hitMade = false;
    // With a bolt in use the hits serve the aim alone: no target is marked, kLastHits keeps its
    // value and hitMade stays false.
    if (weaponsOn != 0 && weaponSeats[s].bolt != 0) {
      // A bolt flies to where the shot aims and strikes there when it lands.
      weapon_aim_target(seat, hits);
    } else if (hits) {
      shot_hit_nearest(seat);
      mem.set32(kLastHits, mem.u32(L::kHitCount));
      hitMade = true;
    }
    if (weaponsOn != 0 || weaponPending[s].pending != 0) weapon_extra_shots(seat, hitMade);
  }
  // The depth list is emptied after the loop because each seat that fired tests the same list.
  // Objects have to add themselves again for the next frame.
  mem.set32(L::kDepthCount, 0);
  mem.set32(kResolveEnd, 0);
}

template <class L>
void Game<L>::shot_test_object(I index, I seat) {
  const U object = mem.u32(L::kDepthList + 12 * static_cast<U>(index) + 4);
  const F x = mem.f32(object + 56), y = mem.f32(object + 60), z = mem.f32(object + 64);
  if (ray_sign_test(seat, x, y, z, mem.f32(object + 144)) <= 0) return;
  const U body = mem.u32(object + 200);
  // The object's own sphere is a gate for its parts: a ray that misses it never reaches them. Once
  // the parts are tested, the object itself gives no hit, so a ray that passes between them counts
  // as a miss.
  if (body != 0 && mem.s32(body + 52) > 0 && (mem.u8(object + 108) & 1) != 0) return shot_test_body(object, seat);
  shot_hit_add({x, y, z}, {0, 0, 0}, object, mem.u32(object + 88), 0);
}

template <class L>
void Game<L>::shot_test_part(U part, I seat) {
  shot_test_one_part(part, seat);
  part_tree_walk(part, [this, seat](U node) { shot_test_one_part(node, seat); });
}

// A part whose first word or radius is zero can't be hit. Parts keep their flags in +60, where
// objects use +88.
template <class L>
void Game<L>::shot_test_one_part(U part, I seat) {
  const F radius = mem.f32(part + 116);
  const F x = mem.f32(part + 92), y = mem.f32(part + 96), z = mem.f32(part + 100);
  if (mem.u32(part) != 0 && radius != 0 && ray_sign_test(seat, x, y, z, radius) > 0)
    shot_hit_add({x, y, z}, {0, 0, 0}, part, mem.u32(part + 60), 0);
}

template <class L>
void Game<L>::shot_test_body(U object, I seat) {
  const U body = mem.u32(object + 200);
  for (I j = 0; j < mem.s32(body + 52); ++j) shot_test_part(node_child(body, static_cast<U>(j)), seat);
}

// Tests nothing and adds no hit; it just stores the seat ahead of the two scenery lists.
template <class L>
void Game<L>::shot_test_pairs(I seat) {
  mem.set32(kScenerySeat, static_cast<U>(seat));
}

template <class L>
void Game<L>::shot_test_list_a(I seat) {
  shot_test_list(seat, L::kSceneryListA, 96);
}

template <class L>
void Game<L>::shot_test_list_b(I seat) {
  shot_test_list(seat, L::kSceneryListB, 97);
}

// The count is a byte of the room task's record, at +96 for list A and +97 for list B.
template <class L>
void Game<L>::shot_test_list(I seat, U list, U countIndex) {
  const U ray = shot_ray_rec(seat);
  const U n = mem.u8(mem.u32(L::kRoomTask) + countIndex);
  for (U j = 0; j < n; ++j) {
    const U words[] = {mem.u32(list + 4 * j), mem.u32(ray + 24), mem.u32(ray + 28), mem.u32(ray + 32),
                       mem.u32(ray + 36),     mem.u32(ray + 40), mem.u32(ray + 44)};
    Gxu::Out r;
    copro(98, words, 7, r);
    const auto f = [&](int k) { return std::bit_cast<F>(r.words[static_cast<std::size_t>(k)]); };
    // Written as a negation so that a NaN result is also skipped as a miss.
    if (!(f(0) > 0)) continue;
    // The hit point into view space by stored matrix 0.
    Gxu::Out v;
    const U zero = 0;
    copro(116, &zero, 1, v);
    const U point[] = {r.words[1], r.words[2], r.words[3]};
    copro(26, point, 3, v);
    const std::array<F, 3> at{std::bit_cast<F>(v.words[0]), std::bit_cast<F>(v.words[1]),
                              std::bit_cast<F>(v.words[2])};
    copro(6, nullptr, 0, v);
    // The flag word keeps what the record held, with the scenery bit.
    const U k = mem.u32(L::kHitCount);
    // Old bits of the reused record can survive here, kPartBit among them. With a full list the
    // index would lie past the last record, so nothing is read; shot_hit_add then drops the hit.
    const U flags = k < kMaxHits ? mem.u32(L::kHitRecords + kHitBytes * k + 28) | kSceneryBit : 0;
    shot_hit_add(at, {f(5), f(6), f(7)}, 0, flags, r.words[8]);
  }
}

template <class L>
void Game<L>::shot_targets_sort() {
  const U n = mem.u32(L::kHitCount) < kMaxHits ? mem.u32(L::kHitCount) : kMaxHits;
  std::array<std::array<U, 2>, kMaxHits> pairs{}, scratch{};
  for (U k = 0; k < n; ++k) pairs[k] = {mem.u32(L::kSortPairs + 8 * k), mem.u32(L::kSortPairs + 8 * k + 4)};
  // Stable least-significant-digit radix sort on the key's low 16 bits, a
  // byte a pass; equal keys keep their order of insertion.
  for (U shift : {0u, 8u}) {
    std::array<U, 256> total{};
    for (U k = 0; k < n; ++k) ++total[(pairs[k][0] >> shift) & 0xFF];
    for (U b = 1; b < 256; ++b) total[b] += total[b - 1];
    // Filling from the back keeps equal digits in order, which the second pass needs. Keys 300,
    // 45, 270 become 270, 300, 45 by low byte, then 45, 270, 300 by high byte.
    for (U k = n; k-- > 0;) scratch[--total[(pairs[k][0] >> shift) & 0xFF]] = pairs[k];
    pairs = scratch;
  }
  for (U k = 0; k < n; ++k) {
    for (U w = 0; w < 2; ++w) {
      mem.set32(kSortScratch + 8 * k + 4 * w, pairs[k][w]);
      mem.set32(L::kSortPairs + 8 * k + 4 * w, pairs[k][w]);
    }
  }
}

// Needs at least one hit in the list, which shot_resolve checks before the call.
template <class L>
void Game<L>::shot_hit_nearest(I seat) {
  shot_targets_sort();
  const U h = L::kHitRecords + kHitBytes * mem.u32(L::kSortPairs + 4);
  const U result = shot_result_rec(seat);
  // Seats 0 and 2 give bit 2, seats 1 and 3 give bit 4. The flag word can't tell four seats apart,
  // so coop4 keeps its own masks.
  const U bit = 2u << (static_cast<U>(seat) & 1);
  const U target = mem.u32(h + 24), flags = mem.u32(h + 28);
  const auto fillResult = [&] {
    for (U k = 0; k < 3; ++k) mem.set32(result + 4 * k, mem.u32(h + 4 * k));
    for (U k = 0; k < 3; ++k) mem.set32(result + 24 + 4 * k, mem.u32(h + 12 + 4 * k));
  };
  // Scenery has to be ruled out before kPartBit is looked at: its target is 0 and its flags may
  // hold a stale part bit.
  const bool scenery = (flags & kSceneryBit) != 0;
  if (coop4_on() && !scenery) {
    coop4_hit_add(target, seat);
    // A struck part is listed together with its owner, so either can be looked up.
    if ((flags & kPartBit) != 0) coop4_hit_add(mem.u32(target + 64), seat);
  } else if (scenery) {
    const U attribute = mem.u32(h + 32);
    mem.set32(result + 36, attribute);
    fillResult();
    if (attribute != 0 && attribute != 4)
      shot_flash_spawn(mem.f32(h), mem.f32(h + 4), mem.f32(h + 8), seat, static_cast<I>(attribute));
    return;
  }
  ++seatHits[static_cast<U>(seat) & 3];
  U object = target;
  // For a part, both its own flags and those of the owner at +64 get the shot bits, and the owner
  // becomes the last hit object.
  if ((flags & kPartBit) != 0) {
    object = mem.u32(target + 64);
    mem.set32(target + 60, mem.u32(target + 60) | bit | kShotThisFrame);
  }
  lastHitObject[static_cast<U>(seat) & 3] = object;
  mem.set32(object + 88, mem.u32(object + 88) | bit | kShotThisFrame);
  mem.set32(result + 36, 0);
  fillResult();
}

// Keeps one entry per target: seats 0 and 2 on the same target give mask 1 | 4 = 5. With 256
// targets listed, a new one is dropped, but known ones still gain seats.
template <class L>
void Game<L>::coop4_hit_add(U target, I seat) {
  const U n = mem.u32(kCoop4HitCount);
  for (U k = 0; k < n && k < kMaxHits; ++k) {
    if (mem.u32(kCoop4Hits + 8 * k) == target)
      return mem.set32(kCoop4Hits + 8 * k + 4, mem.u32(kCoop4Hits + 8 * k + 4) | (1u << seat));
  }
  if (n > 255) return;
  mem.set32(kCoop4Hits + 8 * n, target);
  mem.set32(kCoop4Hits + 8 * n + 4, 1u << seat);
  mem.set32(kCoop4HitCount, n + 1);
}

// Returns the mask of seats that struck the target this frame, or 0 when it isn't listed.
template <class L>
typename Game<L>::U Game<L>::coop4_hit_seats(U target) {
  const U n = mem.u32(kCoop4HitCount);
  for (U k = 0; k < n && k < kMaxHits; ++k)
    if (mem.u32(kCoop4Hits + 8 * k) == target) return mem.u32(kCoop4Hits + 8 * k + 4);
  return 0;
}

template void Game<A>::shot_hit_add(const std::array<F, 3>&, const std::array<F, 3>&, U, U, U);
template void Game<A>::shot_resolve();
template void Game<A>::shot_test_object(I, I);
template void Game<A>::shot_test_part(U, I);
template void Game<A>::shot_test_one_part(U, I);
template void Game<A>::shot_test_body(U, I);
template void Game<A>::shot_test_pairs(I);
template void Game<A>::shot_test_list_a(I);
template void Game<A>::shot_test_list_b(I);
template void Game<A>::shot_test_list(I, U, U);
template void Game<A>::shot_targets_sort();
template void Game<A>::shot_hit_nearest(I);
template void Game<A>::coop4_hit_add(U, I);
template Game<A>::U Game<A>::coop4_hit_seats(U);

}  // namespace vesk::port
