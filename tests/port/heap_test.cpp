// The game heap in work memory.
#include <gtest/gtest.h>

#include <map>
#include <random>
#include <set>

#include "tests/support/game_host.h"

namespace {

using vesk::port::A;
using vesk::test::Board;
using vesk::test::TestHost;
using U = std::uint32_t;

constexpr U kHead = A::kHeapBase;
constexpr U kFlag = 0x40000000;

std::int32_t word(Board& b, U a) { return static_cast<std::int32_t>(b.mem.u32(a)); }
U blockAt(U index) { return kHead + 4 * index; }

// Checks every rule of the heap's layout and returns the free blocks in list
// order (block addresses).
std::vector<U> checkHeap(Board& b) {
  std::vector<U> list;
  EXPECT_EQ(word(b, kHead), 4);
  EXPECT_EQ(word(b, kHead + 12), 4);
  EXPECT_EQ(b.mem.u32(A::kHeapEnd - 4), 1u);
  // Blocks abut from the first one to the end mark.
  std::set<U> freeBlocks;
  bool lastFree = false;
  U at = kHead + 16;
  while (at < A::kHeapEnd - 4) {
    const std::int32_t h = word(b, at);
    const std::int32_t size = h < 0 ? -h : h & ~static_cast<std::int32_t>(kFlag);
    EXPECT_GE(size, 4) << std::hex << at;
    if (size < 4) return list;
    const std::int32_t foot = word(b, at + 4 * size - 4);
    EXPECT_EQ(foot, h < 0 ? h : size) << std::hex << at;
    if (h < 0) {
      EXPECT_FALSE(lastFree) << "two free neighbours at " << std::hex << at;
      freeBlocks.insert(at);
    }
    lastFree = h < 0;
    at += 4 * size;
  }
  EXPECT_EQ(at, A::kHeapEnd - 4);
  // The free list runs through the head both ways and holds every free block.
  U prev = 0;
  for (U i = b.mem.u32(kHead + 8); i != 0 && list.size() <= freeBlocks.size(); i = b.mem.u32(blockAt(i) + 8)) {
    EXPECT_EQ(b.mem.u32(blockAt(i) + 4), prev);
    list.push_back(blockAt(i));
    prev = i;
  }
  EXPECT_EQ(b.mem.u32(kHead + 4), prev);
  EXPECT_EQ(std::set<U>(list.begin(), list.end()), freeBlocks);
  EXPECT_EQ(list.size(), freeBlocks.size());
  return list;
}

// The payload addresses of the allocated blocks, in address order.
std::vector<U> allocated(Board& b) {
  std::vector<U> out;
  for (U at = kHead + 16; at < A::kHeapEnd - 4;) {
    const std::int32_t h = word(b, at);
    if (h > 0) out.push_back(at + 12);
    const std::int32_t size = h < 0 ? -h : h & ~static_cast<std::int32_t>(kFlag);
    if (size < 4) break;
    at += 4 * size;
  }
  return out;
}

struct Heap : ::testing::Test {
  Board board;
  TestHost host{board};
  void SetUp() override { host.heap_reset(); }
  U alloc(U n) { return host.mem_alloc(n); }
  // Takes the whole front free block, so that only blocks freed later are free.
  void takeFront() {
    const U front = blockAt(board.mem.u32(kHead + 8));
    alloc(4 * static_cast<U>(-word(board, front) - 4));
    ASSERT_EQ(board.mem.u32(kHead + 8), 0u);
  }
  std::vector<U> skins() {
    return {board.mem.u32(0x51FDC8), board.mem.u32(0x51FDCC), board.mem.u32(0x51FDD0)};
  }
  std::int32_t header(U payload) { return word(board, payload - 12); }
};

TEST_F(Heap, ResetLeavesTheSkinBuffersAndOneFreeBlock) {
  EXPECT_EQ(board.mem.u32(0x51FDC8), 0x543B1Cu);
  EXPECT_EQ(board.mem.u32(0x51FDCC), 0x546FACu);
  EXPECT_EQ(board.mem.u32(0x51FDD0), 0x54A43Cu);
  EXPECT_EQ(header(0x543B1C), 3364);
  EXPECT_EQ(board.mem.u32(A::kTaskSerial), 0x10000u);
  const auto list = checkHeap(board);
  ASSERT_EQ(list, std::vector<U>{0x54D8C0});

  // The free block of a bare reset, before the skin buffers.
  Board fresh;
  TestHost bare(fresh);
  bare.extraBodySlots = 0;
  bare.heap_reset();
  bare.mem_free(fresh.mem.u32(0x51FDD0));
  bare.mem_free(fresh.mem.u32(0x51FDCC));
  bare.mem_free(fresh.mem.u32(0x51FDC8));
  EXPECT_EQ(word(fresh, 0x543B10), -192827);
  EXPECT_EQ(word(fresh, 0x5FFFF8), -192827);
  EXPECT_EQ(checkHeap(fresh), std::vector<U>{0x543B10});

  // Extra body slots grow the skin buffers.
  Board more;
  TestHost survival(more);
  survival.extraBodySlots = 4;
  survival.heap_reset();
  EXPECT_EQ(more.mem.u32(0x51FDCC) - more.mem.u32(0x51FDC8), 4u * ((20 * 840 / 4) + 4));
}

TEST_F(Heap, AllocatedBlocksAreRingsOfOne) {
  const U p = alloc(0);
  EXPECT_EQ(header(p), 4);  // no payload
  EXPECT_EQ(board.mem.u32(p - 8), p);
  EXPECT_EQ(board.mem.u32(p - 4), p);
  const U q = alloc(5);
  EXPECT_EQ(q, p + 16);
  EXPECT_EQ(header(q), 6);
  checkHeap(board);
}

TEST_F(Heap, SplitsOnlyWhenFiveWordsRemain) {
  // A free block of known size between two allocated ones, alone in the list.
  const U a = alloc(4 * 20);  // 24 words
  const U guard = alloc(4);
  takeFront();
  host.mem_free(a);
  ASSERT_EQ(header(a), -24);
  ASSERT_EQ(checkHeap(board), std::vector<U>{a - 12});

  // need = 16 words + 4: 24 is need + 4, taken whole.
  const U whole = alloc(4 * 16);
  EXPECT_EQ(whole, a);
  EXPECT_EQ(header(whole), 24);
  EXPECT_EQ(word(board, whole - 12 + 4 * 23), 24);
  host.mem_free(whole);

  // need = 15 + 4 = 19: 24 is need + 5, split with a 5-word free block left.
  const U split = alloc(4 * 15);
  EXPECT_EQ(split, a);
  EXPECT_EQ(header(split), 19);
  EXPECT_EQ(word(board, a - 12 + 4 * 19), -5);
  const auto list = checkHeap(board);
  EXPECT_NE(std::find(list.begin(), list.end(), a - 12 + 4 * 19), list.end());
  (void)guard;
}

TEST_F(Heap, FreeMergesWithItsNeighbours) {
  const U x = alloc(4 * 100), g1 = alloc(4);
  const U a = alloc(4 * 20), b = alloc(4 * 20), c = alloc(4 * 20), g2 = alloc(4);
  takeFront();
  host.mem_free(x);
  host.mem_free(c);
  host.mem_free(a);
  ASSERT_EQ(checkHeap(board), (std::vector<U>{x - 12, c - 12, a - 12}));
  // b between two free blocks: one block of all three, in the lower one's place.
  host.mem_free(b);
  EXPECT_EQ(header(a), -72);
  EXPECT_EQ(checkHeap(board), (std::vector<U>{x - 12, a - 12}));
  // Only the upper neighbour free: the freed block takes its place.
  const U y = alloc(4 * 20);  // the front block x is split: y at its start
  ASSERT_EQ(y, x);
  EXPECT_EQ(checkHeap(board), (std::vector<U>{x - 12 + 4 * 24, a - 12}));
  host.mem_free(y);
  EXPECT_EQ(checkHeap(board), (std::vector<U>{x - 12, a - 12}));
  EXPECT_EQ(header(x), -104);
  (void)g1;
  (void)g2;
}

TEST_F(Heap, LargeFreedBlockMovesToTheFront) {
  // Use up the big block so the front is small, then free a larger one.
  std::vector<U> blocks;
  const U small = alloc(4 * 2);
  const U guard1 = alloc(4);
  const U large = alloc(4 * 100);
  const U guard2 = alloc(4);
  host.mem_free(small);
  while (true) {  // take what remains of the large free block
    const auto list = checkHeap(board);
    const U front = list.front();
    if (front == small - 12) break;
    blocks.push_back(alloc(4 * static_cast<U>(-word(board, front) - 4)));
  }
  host.mem_free(large);
  const auto list = checkHeap(board);
  EXPECT_EQ(list.front(), large - 12);
  (void)guard1;
  (void)guard2;
}

TEST_F(Heap, RingsAreFreedTogether) {
  const U a = alloc(16), b = alloc(16), c = alloc(16), guard = alloc(4);
  host.heap_block_insert(a, c);
  host.heap_block_insert(a, b);  // ring a, b, c
  EXPECT_EQ(board.mem.u32(a - 4), b);
  EXPECT_EQ(board.mem.u32(b - 4), c);
  EXPECT_EQ(board.mem.u32(c - 4), a);
  EXPECT_EQ(board.mem.u32(a - 8), c);
  EXPECT_TRUE(board.mem.u32(b - 12) & kFlag);
  EXPECT_TRUE(board.mem.u32(c - 12) & kFlag);
  EXPECT_FALSE(board.mem.u32(a - 12) & kFlag);

  // b alone: a and c stay linked.
  host.mem_free(b);
  EXPECT_LT(header(b), 0);
  EXPECT_EQ(board.mem.u32(a - 4), c);
  EXPECT_EQ(board.mem.u32(c - 8), a);
  checkHeap(board);

  // The whole ring from its first block.
  const U d = alloc(16);
  host.heap_block_insert(a, d);
  host.mem_free(a);
  auto expected = skins();
  expected.push_back(guard);
  EXPECT_EQ(allocated(board), expected);
  checkHeap(board);
}

TEST_F(Heap, ExhaustionHaltsAndLeavesTheHeapAsItWas) {
  const U before = board.mem.u32(kHead + 8);
  const std::vector<std::uint8_t> image(board.mem.host(kHead), board.mem.host(kHead) + 0x1000);
  EXPECT_THROW(alloc(0x200000), TestHost::Halt);
  EXPECT_EQ(host.cursors, (std::vector<std::pair<std::int32_t, std::int32_t>>{{16, 23}}));
  EXPECT_EQ(host.printed, (std::vector<std::pair<U, std::int32_t>>{{0x146F0, 0}}));
  EXPECT_EQ(board.mem.u32(kHead + 8), before);
  EXPECT_TRUE(std::equal(image.begin(), image.end(), board.mem.host(kHead)));
  // Byte counts near 2^32 do not wrap into a small request.
  EXPECT_THROW(alloc(0xFFFFFFF0u), TestHost::Halt);
  checkHeap(board);
}

TEST_F(Heap, RandomRunKeepsEveryRule) {
  std::mt19937 rng(1234);
  std::map<U, U> live;  // payload -> byte count
  for (int step = 0; step < 3000; ++step) {
    if (live.empty() || rng() % 3 != 0) {
      const U n = rng() % 4 == 0 ? rng() % 4000 : rng() % 64;
      const U p = alloc(n);
      ASSERT_GE(p, kHead + 16 + 12);
      ASSERT_LE(p + n, A::kHeapEnd - 4);
      for (const auto& [q, m] : live) ASSERT_TRUE(p + n <= q || q + m <= p) << "overlap";
      live[p] = n;
    } else {
      auto it = live.begin();
      std::advance(it, rng() % live.size());
      host.mem_free(it->first);
      live.erase(it);
    }
    if (step % 100 == 0) checkHeap(board);
  }
  for (const auto& [p, n] : live) host.mem_free(p);
  const auto list = checkHeap(board);
  EXPECT_EQ(list.size(), 1u);  // all merged back into one block after the skin buffers
}

}  // namespace
