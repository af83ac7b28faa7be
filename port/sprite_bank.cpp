// Sprite banks: tile memory is handed out in 128 slots of 4 KB, each with a
// 16-colour palette block; a bank record says which run of slots holds the
// tiles of one sprite set of the arcade program. Drawing is the host's.
//
// Bank record: +0 first slot (-1 empty), +4 slots needed, +8 (16) entries
// loaded, +10 (16) keep count, +12 the set's tile list. A set's tile list is a
// run of entries {n, n tiles of 32 bytes}, ending where the word after an
// entry's tiles is 0; each entry starts in a slot of its own.
#include <algorithm>
#include <utility>

#include "port/game.h"

namespace vesk::port {

namespace {

constexpr std::uint32_t kBanks = A::kSpriteBanks;
constexpr std::uint32_t kLeadingTaken = 0x512BF0;
constexpr std::uint32_t kMarks = 0x512C00;
constexpr std::uint32_t kPaletteBlocks = A::kSpritePalettes;
constexpr std::uint32_t kTileMemory = 0x1080000;
constexpr std::uint32_t kSetTable = 0xA6590;  // 12 bytes a set: tile list, palette list
constexpr std::int32_t kSlots = 128;
constexpr std::uint32_t kTilesPerSlot = 128;
// More entries than a list of the arcade program has; a list that does not
// end by then is taken as ended.
constexpr int kMaxEntries = 1024;

std::uint32_t slotsOf(std::uint32_t n) { return (n + kTilesPerSlot - 1) / kTilesPerSlot; }

// Calls visit(address of the first tile, n) for each entry of a set's tile list.
template <class F>
void forEntries(Mem& mem, std::int32_t set, F visit) {
  constexpr std::uint64_t kEnd = std::uint64_t{1} << 32;
  std::uint64_t at = mem.u32(kSetTable + 12 * static_cast<std::uint32_t>(set));
  for (int k = 0; k < kMaxEntries && at < kEnd; ++k) {
    const std::uint32_t n = mem.u32(static_cast<std::uint32_t>(at));
    visit(static_cast<std::uint32_t>(at) + 4, n);
    at += 4 + 32 * std::uint64_t{n};
    if (at >= kEnd || mem.u32(static_cast<std::uint32_t>(at)) == 0) break;
  }
}

}  // namespace

template <class L>
typename Game<L>::I Game<L>::sprite_bank_size(I set) {
  U slots = 0;
  forEntries(mem, set, [&](U, U n) { slots += slotsOf(n); });
  return static_cast<I>(slots);
}

template <class L>
typename Game<L>::I Game<L>::sprite_slots_free(I first, I count) {
  for (I s = first; s < first + count; ++s)
    if (mem.u8(kMarks + static_cast<U>(s)) != 0) return 0;
  return 1;
}

template <class L>
void Game<L>::sprite_bank_alloc(U record, I set) {
  const I k = sprite_bank_size(set);
  mem.set32(record + 4, static_cast<U>(k));
  const I run = std::max(k, 1);
  I j = 0;
  while (j + run <= kSlots && !sprite_slots_free(j, run)) ++j;
  if (j + run > kSlots) return;
  for (I s = j; s < j + k; ++s) mem.set8(kMarks + static_cast<U>(s), 1);
  mem.set32(record, static_cast<U>(j));
}

template <class L>
void Game<L>::sprite_bank_tiles_load(U record, I set) {
  mem.set32(record + 12, mem.u32(kSetTable + 12 * static_cast<U>(set)));
  const I first = static_cast<I>(mem.u32(record));
  const bool copy = first >= 0 && mem.pages[kTileMemory >> Mem::kPageBits] != nullptr;
  U d = kTileMemory + 4096 * static_cast<U>(first);
  U entries = 0;
  forEntries(mem, set, [&](U tiles, U n) {
    ++entries;
    if (!copy) return;
    for (U w = 0; w < 8 * n; ++w) mem.set32(d + 4 * w, mem.u32(tiles + 4 * w));
    d += slotsOf(n) * 4096;
  });
  mem.set16(record + 8, static_cast<std::uint16_t>(entries));
}

template <class L>
void Game<L>::sprite_bank_palette_load(U record, I set) {
  const I first = static_cast<I>(mem.u32(record));
  if (first < 0) return;
  U p = mem.u32(kSetTable + 12 * static_cast<U>(set) + 4);
  const U d0 = kPaletteBlocks + 32 * static_cast<U>(first);
  U d = d0;
  forEntries(mem, set, [&](U, U n) {
    for (U k = 0; k < slotsOf(n); ++k, d += 32)
      for (U w = 0; w < 8; ++w) mem.set32(d + 4 * w, mem.u32(p + 4 * w));
    p += 32;
  });
  palette_queue_add(first, static_cast<I>((d - d0) / 16));
}

template <class L>
void Game<L>::sprite_bank_load(I bank, I set) {
  const U record = kBanks + 16 * static_cast<U>(bank);
  if (static_cast<I>(mem.u32(record)) >= 0) return;
  sprite_bank_alloc(record, set);
  sprite_bank_tiles_load(record, set);
  sprite_bank_palette_load(record, set);
}

template <class L>
void Game<L>::sprite_bank_free(I bank) {
  const U record = kBanks + 16 * static_cast<U>(bank);
  const I first = static_cast<I>(mem.u32(record));
  if (mem.u16(record + 10) != 0 || first == -1) return;
  const I count = static_cast<I>(mem.u32(record + 4));
  // Only marks of the table itself are cleared, whatever the record says.
  for (I s = std::max(first, 0); s < first + count && s < kSlots; ++s)
    mem.set8(kMarks + static_cast<U>(s), 0);
  mem.set32(record, 0xFFFFFFFF);
}

template <class L>
void Game<L>::sprite_slots_mark() {
  const U n = mem.u32(kLeadingTaken);
  for (U s = 0; s < kSlots; ++s) mem.set8(kMarks + s, s < n ? 1 : 0);
  for (U b = 0; b < kSlots; ++b)
    if (mem.u16(kBanks + 16 * b + 10) == 0) mem.set32(kBanks + 16 * b, 0xFFFFFFFF);
}

template <class L>
void Game<L>::sprite_banks_init() {
  for (U b = 0; b < kSlots; ++b) {
    mem.set16(kBanks + 16 * b + 10, 0);
    mem.set32(kBanks + 16 * b, 0xFFFFFFFF);
  }
  mem.set32(kLeadingTaken, 1);
  for (U s = 0; s < kSlots; ++s) mem.set8(kMarks + s, s < 1 ? 1 : 0);
  // The sets that stay loaded for the whole game.
  constexpr std::pair<I, I> kResident[] = {{33, 61}, {13, 94}, {45, 555}, {12, 142}};
  for (auto [bank, set] : kResident) {
    sprite_bank_load(bank, set);
    mem.set16(kBanks + 16 * static_cast<U>(bank) + 10, 1);
  }
  palette_text_white();
  U taken = 0;
  while (taken < kSlots && mem.u8(kMarks + taken) != 0) ++taken;
  mem.set32(kLeadingTaken, taken);
}

template Game<A>::I Game<A>::sprite_bank_size(I);
template Game<A>::I Game<A>::sprite_slots_free(I, I);
template void Game<A>::sprite_bank_alloc(U, I);
template void Game<A>::sprite_bank_tiles_load(U, I);
template void Game<A>::sprite_bank_palette_load(U, I);
template void Game<A>::sprite_bank_load(I, I);
template void Game<A>::sprite_bank_free(I);
template void Game<A>::sprite_slots_mark();
template void Game<A>::sprite_banks_init();

}  // namespace vesk::port
