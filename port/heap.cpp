// The game heap: the arcade program's boundary-tag allocator in work memory.
//
// A block is a run of words: header (size in words; negative when free, bit 30
// set on an allocated block that was added to another's ring), two link words,
// the payload, and a footer repeating the size. Free blocks form one circular
// list of word indexes through the permanent head block at the heap's base
// (its word 1 the tail, word 2 the front); allocated blocks form rings of
// payload addresses through the same two words.
#include "port/game.h"

namespace vesk::port {

namespace {

constexpr std::uint32_t kOutOfMemoryText = 0x146F0;

}  // namespace

// Words of a block b: header b, previous b + 4, next b + 8, footer b + 4S - 4.
// A list index of 0 names the head, whose link words are the tail and front.

template <class L>
void Game<L>::heap_reset() {
  const U head = L::kHeapBase;
  for (U k = 0; k < 4; ++k) mem.set32(head + 4 * k, 4);
  mem.set32(L::kHeapEnd - 4, 1);
  const U first = head + 16;
  const I size = static_cast<I>((L::kHeapEnd - 4 - first) / 4);
  setword(first, -size);
  mem.set32(first + 4, 0);
  mem.set32(first + 8, 0);
  setword(first + 4 * static_cast<U>(size) - 4, -size);
  mem.set32(L::kTaskSerial, 0x10000);
  skin_buffers_alloc();
}

template <class L>
void Game<L>::skin_buffers_alloc() {
  const U bytes = static_cast<U>(16 + extraBodySlots) * L::kSkinRecordBytes;
  for (U k = 0; k < 3; ++k) mem.set32(L::kSkinBuffers + 4 * k, mem_alloc(bytes));
}

template <class L>
typename Game<L>::U Game<L>::mem_alloc(U n) {
  // In 64 bits, so that a byte count near 2^32 cannot wrap into a small need.
  const std::uint64_t need64 = ((std::uint64_t{n} + 3) >> 2) + 4;
  constexpr U kMaxBlocks = (L::kHeapEnd - L::kHeapBase) / 16;
  U chosen = 0;
  if (need64 < (L::kHeapEnd - L::kHeapBase) / 4) {
    // The list is walked at most once per possible block, so a damaged list
    // cannot hold the game in a loop.
    U at = mem.u32(L::kHeapBase + 8);
    for (U steps = 0; at != 0 && steps < kMaxBlocks; ++steps) {
      const U b = block(at);
      if (-static_cast<std::int64_t>(sword(b)) >= static_cast<std::int64_t>(need64)) {
        chosen = b;
        break;
      }
      at = mem.u32(b + 8);
    }
  }
  if (chosen == 0) {
    text_cursor(16, 23);
    text_printf(kOutOfMemoryText, 0);
    debug_halt();
    return 0;
  }
  const I need = static_cast<I>(need64);
  const I size = -sword(chosen);
  const U prev = mem.u32(chosen + 4), next = mem.u32(chosen + 8);
  I taken = size;
  if (size - need > 4) {
    const U rest = chosen + 4 * static_cast<U>(need);
    const I restSize = size - need;
    setword(rest, -restSize);
    setword(rest + 4 * static_cast<U>(restSize) - 4, -restSize);
    mem.set32(rest + 4, prev);
    mem.set32(rest + 8, next);
    mem.set32(block(prev) + 8, mem.u32(block(prev) + 8) + static_cast<U>(need));
    mem.set32(block(next) + 4, mem.u32(block(next) + 4) + static_cast<U>(need));
    taken = need;
  } else {
    mem.set32(block(prev) + 8, next);
    mem.set32(block(next) + 4, prev);
  }
  setword(chosen, taken);
  setword(chosen + 4 * static_cast<U>(taken) - 4, taken);
  const U payload = chosen + 12;
  mem.set32(chosen + 4, payload);
  mem.set32(chosen + 8, payload);
  return payload;
}

// Takes a free block out of the list, joining its neighbours.
template <class L>
void Game<L>::unlinkFree(U b) {
  const U prev = mem.u32(b + 4), next = mem.u32(b + 8);
  mem.set32(block(prev) + 8, next);
  mem.set32(block(next) + 4, prev);
}

template <class L>
void Game<L>::heap_block_free(U p) {
  const U head = L::kHeapBase;
  const U b = p - 12;
  const I S = static_cast<I>(mem.u32(b) & ~kRingFlag);
  const I below = sword(b - 4);
  const U upper = b + 4 * static_cast<U>(S);
  const I above = sword(upper);
  U r;
  if (below >= 0 && above >= 0) {
    setword(b, -S);
    setword(upper - 4, -S);
    mem.set32(b + 8, 0);
    const U tail = mem.u32(head + 4);
    mem.set32(b + 4, tail);
    mem.set32(block(tail) + 8, index(b));
    mem.set32(head + 4, index(b));
    r = b;
  } else if (below < 0 && above >= 0) {
    r = b - 4 * static_cast<U>(-below);
    setword(r, below - S);
    setword(upper - 4, below - S);
  } else if (below >= 0) {
    const I size = above - S;
    setword(b, size);
    setword(b + 4 * static_cast<U>(-size) - 4, size);
    const U prev = mem.u32(upper + 4), next = mem.u32(upper + 8);
    mem.set32(b + 4, prev);
    mem.set32(b + 8, next);
    mem.set32(block(prev) + 8, index(b));
    mem.set32(block(next) + 4, index(b));
    r = b;
  } else {
    unlinkFree(upper);
    r = b - 4 * static_cast<U>(-below);
    const I size = below - S + above;
    setword(r, size);
    setword(r + 4 * static_cast<U>(-size) - 4, size);
  }
  // A block larger than the front one moves to the front of the list.
  const U front = mem.u32(head + 8);
  if (sword(r) < sword(block(front))) {
    unlinkFree(r);
    const U oldFront = mem.u32(head + 8);
    mem.set32(r + 4, 0);
    mem.set32(r + 8, oldFront);
    mem.set32(block(oldFront) + 4, index(r));
    mem.set32(head + 8, index(r));
  }
}

template <class L>
void Game<L>::heap_block_insert(U a, U b) {
  const U pb = mem.u32(b - 8), an = mem.u32(a - 4);
  mem.set32(pb - 4, an);
  mem.set32(an - 8, pb);
  mem.set32(a - 4, b);
  mem.set32(b - 8, a);
  mem.set32(b - 12, mem.u32(b - 12) | kRingFlag);
}

template <class L>
void Game<L>::mem_free(U p) {
  const U header = mem.u32(p - 12);
  if (header & kRingFlag) {
    mem.set32(p - 12, header & ~kRingFlag);
    const U prev = mem.u32(p - 8), next = mem.u32(p - 4);
    mem.set32(prev - 4, next);
    mem.set32(next - 8, prev);
    heap_block_free(p);
    return;
  }
  // A ring holds at most as many blocks as the heap: a damaged ring that
  // never comes back to its first block stops there.
  constexpr U kMaxBlocks = (L::kHeapEnd - L::kHeapBase) / 16;
  const U first = p;
  for (U steps = 0; steps < kMaxBlocks; ++steps) {
    const U next = mem.u32(p - 4);
    heap_block_free(p);
    if (next == first) return;
    mem.set32(next - 12, mem.u32(next - 12) & ~kRingFlag);
    p = next;
  }
}

template void Game<A>::heap_reset();
template void Game<A>::skin_buffers_alloc();
template Game<A>::U Game<A>::mem_alloc(U);
template void Game<A>::unlinkFree(U);
template void Game<A>::heap_block_free(U);
template void Game<A>::heap_block_insert(U, U);
template void Game<A>::mem_free(U);

}  // namespace vesk::port
