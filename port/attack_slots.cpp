// Attack places and attack slots: the takes, moves and frees of the attack
// place table, the attackers listed each frame with their distance to the
// camera, and the renumbering at the end of the frame that gives the
// waiting places 2, 3, ... to the listed attackers nearest first, while the
// attack places 0 and 1 and the places of unlisted holders stay.
#include <array>

#include "port/game.h"
#include "util/fconv.h"

namespace vesk::port {

namespace {

using U = std::uint32_t;
using I = std::int32_t;

constexpr U kPlaceBytes = 20;
constexpr I kEntries = 16;        // the table's entries, overflow included
constexpr I kRenumbered = 14;     // places 0 to 13 take part in the renumbering
constexpr I kNoWaitingPlace = 14;
constexpr I kMostAttackers = 13;
constexpr U kFlags = 88, kMoreFlags = 804, kPlace = 743, kSide = 824;
constexpr U kMovedFlag = 1u << 30;
constexpr U kResearcher = 0x40000, kNotNearest = 0x2;

U placeAt(I k) { return A::kAttackPlaces + kPlaceBytes * static_cast<U>(k); }
bool used(Mem& mem, I k) { return mem.u8(placeAt(k)) != 0; }

void take(Mem& mem, U obj, I k) {
  mem.set8(placeAt(k), 1);
  mem.set32(placeAt(k) + 4, obj);
  mem.set8(obj + kPlace, static_cast<std::uint8_t>(k));
}

// Moves obj from its place to k; a place number outside the table (255 for
// none) leaves the table alone.
void move(Mem& mem, U obj, I k) {
  if (const I from = mem.s8(obj + kPlace); from >= 0 && from < kEntries) {
    mem.set8(placeAt(from), 0);
    mem.set32(placeAt(from) + 4, 0);
  }
  take(mem, obj, k);
}

void moveUp(Mem& mem, U obj, I k) {
  move(mem, obj, k);
  mem.set32(obj + kFlags, mem.u32(obj + kFlags) & ~kMovedFlag);
}

// The first free place of first..last, or -1.
I firstFree(Mem& mem, I first, I last) {
  for (I k = first; k <= last; ++k)
    if (!used(mem, k)) return k;
  return -1;
}

// The scratch copy of the table that the renumbering works from: one a
// thread, so that games on different threads never share it.
thread_local std::array<std::array<U, 5>, kRenumbered> tableCopy;

}  // namespace

template <class L>
typename Game<L>::I Game<L>::enemy_slot_take(U obj) {
  if (const I k = firstFree(mem, 2, 12); k >= 0) take(mem, obj, k);
  return 0;
}

template <class L>
typename Game<L>::I Game<L>::attack_slot_take_waiting(U obj) {
  const I k = firstFree(mem, 2, 13);
  if (k < 0) return mem.set8(obj + kPlace, kNoWaitingPlace), kNoWaitingPlace;
  take(mem, obj, k);
  return k;
}

template <class L>
typename Game<L>::I Game<L>::attack_slot_take_wide(U obj) {
  // Places 2 and 3 are given only while a queue place behind them is free.
  I k;
  if (!used(mem, 4))
    k = !used(mem, 2) ? 2 : !used(mem, 3) ? 3 : 4;
  else if (!used(mem, 5))
    k = !used(mem, 2) ? 2 : 5;
  else if (!used(mem, 6))
    k = !used(mem, 3) ? 3 : 6;
  else
    k = firstFree(mem, 7, 12);
  if (k < 0) return kNoWaitingPlace;
  take(mem, obj, k);
  return k;
}

template <class L>
typename Game<L>::I Game<L>::attack_slot_front_take(U obj) {
  const I g = mem.s8(obj + kPlace);
  const bool command = mem.u8(L::kBothPlacesAttack) != 0;
  I to = -1;
  switch (mem.s16(L::kPlayersPresent)) {
    case 2:
      if (g == 2 && !used(mem, 0)) to = 0;
      if (g == 3 && !used(mem, 1)) to = 1;
      break;
    case 1:
      if (g == 2) to = !used(mem, 0) ? 0 : command && !used(mem, 1) ? 1 : -1;
      if (g == 3) to = command && !used(mem, 1) ? 1 : !used(mem, 0) ? 0 : -1;
      break;
    default: break;
  }
  if (to >= 0) moveUp(mem, obj, to);
  return 0;
}

template <class L>
typename Game<L>::I Game<L>::attack_queue_role(U obj) {
  I to = -1;
  switch (mem.s8(obj + kPlace)) {
    case 4:
      if (used(mem, 2))
        to = used(mem, 3) ? -1 : 3;
      else
        to = used(mem, 3) ? 2 : (rand() & 1) != 0 ? 2 : 3;
      break;
    case 5: to = used(mem, 2) ? -1 : 2; break;
    case 6: to = used(mem, 3) ? -1 : 3; break;
    default: break;
  }
  if (to >= 0) moveUp(mem, obj, to);
  return 0;
}

template <class L>
typename Game<L>::I Game<L>::attack_front_busy(U obj) {
  switch (mem.s8(obj + kPlace)) {
    case 0: return used(mem, 1) ? 1 : 0;
    case 1: return used(mem, 0) ? 1 : 0;
    default: return used(mem, 0) || used(mem, 1) ? 1 : 0;
  }
}

template <class L>
typename Game<L>::I Game<L>::enemy_attack_slot_take(U obj) {
  const I side = sword(obj + kSide);
  I to = -1;
  switch (mem.s16(L::kPlayersInPlay)) {
    case 2:
      if ((side == 0 || side == 1) && !used(mem, side)) to = side;
      break;
    case 1:
      if (mem.u8(L::kBothPlacesAttack) == 0) {
        to = used(mem, 0) ? -1 : 0;
      } else if (side == 0 || side == 1) {
        // With three or more enemies on the stage an enemy keeps to its side.
        const I other = side == 0 ? 1 : 0;
        if (!used(mem, side))
          to = side;
        else if (mem.s16(L::kEnemyCount) < 3 && !used(mem, other))
          to = other;
      }
      break;
    default: break;
  }
  if (to < 0) return 0;
  move(mem, obj, to);
  setword(obj + kSide, to);
  return 1;
}

template <class L>
typename Game<L>::I Game<L>::enemy_attack_slot_free(U obj) {
  // The holder word stays: only the used byte tells a free place.
  if (const I k = mem.s8(obj + kPlace); k >= 0 && k < kEntries) mem.set8(placeAt(k), 0);
  mem.set8(obj + kPlace, 0xFF);
  return 0;
}

template <class L>
typename Game<L>::NearestObject Game<L>::attack_slot_nearest_object(U obj) {
  const I before = sword(L::kAttackersBefore);
  if (before < 1) return {0, 0.0f};
  NearestObject best{0, 10000.0f};
  const I own = mem.s8(obj + kPlace);
  for (I k = 2; k < 2 + std::min(before, 11); ++k) {
    const U holder = mem.u32(placeAt(k) + 4);
    if (k == own || holder == 0 || !used(mem, k)) continue;
    if ((mem.u32(holder + kMoreFlags) & (kResearcher | kNotNearest)) != kResearcher) continue;
    const F d = enemy_distance(mem.f32(holder + 32), mem.f32(holder + 40), mem.f32(obj + 32), mem.f32(obj + 40));
    if (d < best.distance) best = {holder, d};
  }
  return best;
}

template <class L>
typename Game<L>::I Game<L>::attacker_list_add(U obj) {
  const I n = sword(L::kAttackerCount);
  if ((mem.u32(obj + kFlags) & 1) == 0 || mem.s8(obj + kPlace) < 2 || n >= kMostAttackers) return 0;
  const F x = mem.f32(obj + 32), y = mem.f32(obj + 36), z = mem.f32(obj + 40);
  const F cx = mem.f32(L::kCameraPosition), cy = mem.f32(L::kCameraPosition + 4), cz = mem.f32(L::kCameraPosition + 8);
  F d;
  if (pc_path())
    d = pm::fast_sqrt(((x - cx) * (x - cx) + (y - cy) * (y - cy)) + (z - cz) * (z - cz));
  else
    d = gx(31, {fbits(x), fbits(y), fbits(z), fbits(cx), fbits(cy), fbits(cz)}).f(0);
  const U entry = L::kAttackerList + 8 * static_cast<U>(n);
  mem.set32(entry, static_cast<U>(util::truncToInt32(d * 10.0f)));
  mem.set32(entry + 4, obj);
  setword(L::kAttackerCount, n + 1);
  return 0;
}

template <class L>
void Game<L>::attack_slots_sort() {
  // A stable radix sort on the keys' low 16 bits, one byte a pass.
  const U n = static_cast<U>(std::clamp(sword(L::kAttackerCount), 0, kMostAttackers));
  for (U shift = 0; shift < 16; shift += 8) {
    std::array<U, 256> sums{};
    for (U i = 0; i < n; ++i) ++sums[(mem.u32(L::kAttackerList + 8 * i) >> shift) & 0xFF];
    for (U b = 1; b < 256; ++b) sums[b] += sums[b - 1];
    for (U i = n; i-- > 0;) {
      const U from = L::kAttackerList + 8 * i;
      const U to = L::kAttackerSort + 8 * --sums[(mem.u32(from) >> shift) & 0xFF];
      mem.set32(to, mem.u32(from));
      mem.set32(to + 4, mem.u32(from + 4));
    }
    for (U i = 0; i < 2 * n; ++i) mem.set32(L::kAttackerList + 4 * i, mem.u32(L::kAttackerSort + 4 * i));
  }
}

template <class L>
void Game<L>::attack_slots_update() {
  attack_slots_sort();
  const I n = std::clamp(sword(L::kAttackerCount), 0, kMostAttackers);
  std::array<bool, kRenumbered> listed{}, unlisted{};
  for (I k = 0; k < kRenumbered; ++k)
    for (U w = 0; w < 5; ++w) tableCopy[static_cast<U>(k)][w] = mem.u32(placeAt(k) + 4 * w);
  // The used byte is the low byte of an entry's first word.
  const auto copyUsed = [](I k) { return (tableCopy[static_cast<U>(k)][0] & 0xFF) != 0; };
  const auto attacker = [&](I i) { return mem.u32(L::kAttackerList + 8 * static_cast<U>(i) + 4); };
  for (I i = 0; i < n; ++i)
    if (const I f = mem.s8(attacker(i) + kPlace); f >= 0 && f < kRenumbered) listed[static_cast<U>(f)] = true;
  for (I k = 0; k < kRenumbered; ++k) {
    unlisted[static_cast<U>(k)] = copyUsed(k) && !listed[static_cast<U>(k)];
    mem.set8(placeAt(k), 0);
    mem.set32(placeAt(k) + 4, 0);
  }
  // Place j takes the position words of copied entry f, zeros for an entry
  // the copy does not hold.
  const auto seat = [&](U obj, I j, I f) {
    take(mem, obj, j);
    for (U w = 2; w < 5; ++w)
      mem.set32(placeAt(j) + 4 * w, f >= 0 && f < kRenumbered ? tableCopy[static_cast<U>(f)][w] : 0);
  };
  for (I i = 0; i < n; ++i) {
    const U obj = attacker(i);
    seat(obj, 2 + i, mem.s8(obj + kPlace));
    mem.set32(obj + kFlags, mem.u32(obj + kFlags) & ~kMovedFlag);
  }
  for (I k = 0; k < 2; ++k)
    if (copyUsed(k))
      for (U w = 0; w < 5; ++w) mem.set32(placeAt(k) + 4 * w, tableCopy[static_cast<U>(k)][w]);
  // Unlisted holders move up behind the attackers or keep a place further
  // back; two below the first free index share it, the later one named.
  I j = 2 + n;
  for (I k = 2; k < kRenumbered; ++k) {
    if (!unlisted[static_cast<U>(k)]) continue;
    j = std::max(j, k);
    seat(tableCopy[static_cast<U>(k)][1], j, k);
  }
  setword(L::kAttackersBefore, n);
  setword(L::kAttackerCount, 0);
}

template Game<A>::I Game<A>::enemy_slot_take(U);
template Game<A>::I Game<A>::attack_slot_take_waiting(U);
template Game<A>::I Game<A>::attack_slot_take_wide(U);
template Game<A>::I Game<A>::attack_slot_front_take(U);
template Game<A>::I Game<A>::attack_queue_role(U);
template Game<A>::I Game<A>::attack_front_busy(U);
template Game<A>::I Game<A>::enemy_attack_slot_take(U);
template Game<A>::I Game<A>::enemy_attack_slot_free(U);
template Game<A>::NearestObject Game<A>::attack_slot_nearest_object(U);
template Game<A>::I Game<A>::attacker_list_add(U);
template void Game<A>::attack_slots_sort();
template void Game<A>::attack_slots_update();

}  // namespace vesk::port
