// Shot resolution: the hit tests of objects, bodies' parts and scenery, the
// radix sort of the hits by depth, and the nearest hit applied.
#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <random>

#include "tests/support/shot_stage.h"

namespace {

using vesk::port::Gxu;
using vesk::port::a::ShotRay;
using vesk::test::Board;
using vesk::test::TestHost;
using U = std::uint32_t;
using I = std::int32_t;

using namespace vesk::test::shot;
using Stage = vesk::test::ShotStage<>;

// Joins the gtest fixture to the stage, so a test body can call object, fire and flags and reach
// host and board directly.
struct Resolve : ::testing::Test, Stage {};

// Checks shot_targets_sort against std::stable_sort on random lists laid out in board memory as
// 8-byte pairs, key first and payload second, with their number at kHitCount.
TEST(ShotSort, EqualsAStableSortOnTheLowSixteenBits) {
  Board board;
  TestHost host{board};
  std::mt19937 rng(1);
  for (int round = 0; round < 10000; ++round) {
    // Both ends are included, so rounds can draw the empty list and the full 256 pairs.
    const U n = std::uniform_int_distribution<U>(0, 256)(rng);
    // Few distinct low halves, so that ties are many; high halves vary.
    const U distinct = std::uniform_int_distribution<U>(1, 12)(rng);
    // The expected order is built beside the board's copy from the same keys. The payload k is the
    // place of insertion, which tells pairs with equal keys apart.
    std::vector<std::pair<U, U>> pairs;
    for (U k = 0; k < n; ++k) {
      // At most 12 * 0x1111 = 0xCCCC, so the low half never overflows into the high one.
      const U low = std::uniform_int_distribution<U>(0, distinct)(rng) * 0x1111;
      // The high half must not affect the order: 0x31111 sorts before 0x02222, and 0x31111 and
      // 0x01111 are a tie that keeps its insertion order.
      const U key = (std::uniform_int_distribution<U>(0, 3)(rng) << 16) | (low & 0xFFFF);
      pairs.push_back({key, k});
      board.mem.set32(kPairs + 8 * k, key);
      board.mem.set32(kPairs + 8 * k + 4, k);
    }
    board.mem.set32(kHitCount, n);
    host.shot_targets_sort();
    std::stable_sort(pairs.begin(), pairs.end(),
                     [](const auto& a, const auto& b) { return (a.first & 0xFFFF) < (b.first & 0xFFFF); });
    for (U k = 0; k < n; ++k) {
      ASSERT_EQ(board.mem.u32(kPairs + 8 * k), pairs[k].first) << round << " " << k;
      // The key alone would not show two pairs with the same full key changing places; the payload
      // does.
      ASSERT_EQ(board.mem.u32(kPairs + 8 * k + 4), pairs[k].second) << round << " " << k;
    }
  }
}

TEST_F(Resolve, FarHitsWrapTheKey) {
  // Depth 6553.6 gives the key 65536, whose low half is 0: it ranks first.
  const U near = object(0, 0, 1.0f, 5);
  // The near object's key is 1.0 * 10 = 10, so the far one's low half of 0 sorts ahead of it
  // although it lies thousands of units behind.
  const U far = object(0, 0, 6553.6f, 5);
  fire(0);
  host.bossMode = 1;
  host.shot_resolve();
  // An object starts with flags 1; a hit adds 0x100 and the seat's bit, 2 for seat 0, which makes
  // 0x103. The passed-over object keeps its 1.
  EXPECT_EQ(flags(far), 0x103u);
  EXPECT_EQ(flags(near), 1u);
  // The sort compares only the low half but moves the whole key, so 65536 is still stored in full.
  EXPECT_EQ(board.mem.u32(kPairs), 65536u);
}

TEST_F(Resolve, Scenarios) {
  // Each scenario lays out its own depth list and fires.
  struct Case {
    const char* name;
    // Each check gets the stage it works on as an argument and leaves the fixture's own stage
    // alone.
    std::function<void(Stage&)> check;
  };
  const Case cases[] = {
      {"a seat that did not fire adds nothing",
       [](Stage& t) {
         const U o = t.object(1, 0, 50, 5);
         t.fire(1);
         t.host.shot_resolve();
         EXPECT_EQ(t.flags(o), 0x105u);  // seat 1's bit only
         EXPECT_EQ(t.host.seatHits[0], 0);
         EXPECT_EQ(t.host.seatHits[1], 1);
         EXPECT_EQ(t.host.lastHitObject[1], o);
         EXPECT_EQ(t.board.mem.u32(kLastHits), 1u);
       }},
      {"a part-tested body is never recorded itself",
       [](Stage& t) {
         const U b = t.body();
         // The ray passes through this sphere's centre, so the object would be hit if its own
         // sphere counted.
         const U o = t.object(0, 0, 50, 20, b);
         t.child(b, t.part(o, 15, 0, 50, 2));  // inside the object's sphere, off the ray
         t.fire(0);
         t.host.shot_resolve();
         EXPECT_EQ(t.flags(o), 1u);
         EXPECT_EQ(t.host.seatHits[0], 0);
       }},
      {"a gone or radius-0 part is skipped, its children tested",
       [](Stage& t) {
         const U b = t.body();
         const U o = t.object(0, 0, 50, 20, b);
         // Both lie on the ray at 40 and 41, in front of the children at 60 and 55, so either
         // would win if it were recorded.
         const U gone = t.part(o, 0, 0, 40, 5, 0), flat = t.part(o, 0, 0, 41, 0);
         const U c1 = t.part(o, 0, 0, 60, 3), c2 = t.part(o, 0, 0, 55, 3);
         t.child(b, gone);
         t.child(b, flat);
         t.child(gone, c1);
         t.child(flat, c2);
         t.fire(0);
         t.host.shot_resolve();
         EXPECT_EQ(t.partFlags(gone), 0x200u);
         EXPECT_EQ(t.partFlags(flat), 0x200u);
         EXPECT_EQ(t.partFlags(c1), 0x200u);
         EXPECT_EQ(t.partFlags(c2), 0x302u);  // the nearer child
         EXPECT_EQ(t.flags(o), 0x103u);       // and its owner
         EXPECT_EQ(t.board.mem.f32(kResult[0] + 8), 55.0f);
         EXPECT_EQ(t.board.mem.u32(kResult[0] + 36), 0u);
       }},
      {"equal keys: the first added wins",
       [](Stage& t) {
         // The keys count tenths of a unit: 500.1 and 500.4 both become 500, and the stable sort
         // then keeps the order of adding.
         const U a = t.object(0, 1, 50.01f, 5), b = t.object(0, -1, 50.04f, 5);  // both key 500
         t.fire(0);
         t.host.shot_resolve();
         EXPECT_EQ(t.flags(a), 0x103u);
         EXPECT_EQ(t.flags(b), 1u);
       }},
      {"PC Mode tests no scenery",
       [](Stage& t) {
         t.board.mem.set8(0x5F0000 + 96, 2);
         t.host.scenery[0x77000] = {10.0f, 2};
         t.board.mem.set32(0x51FE50, 0x77000);
         t.host.pcMode = 1;
         t.fire(0);
         t.host.shot_resolve();
         for (const auto& c : t.host.coproCalls) EXPECT_NE(c.fn, 98);
         EXPECT_TRUE(t.host.flashes.empty());
       }},
      {"scenery: attribute 0 or 4 makes no flash but fills the result",
       [](Stage& t) {
         // Bytes 96 and 97 match the two lists set below: one entry at 0x51FE50 and two at
         // 0x520250, 0x400 bytes further on.
         t.board.mem.set8(0x5F0000 + 96, 1);
         t.board.mem.set8(0x5F0000 + 97, 2);
         t.board.mem.set32(0x51FE50, 0x77000);
         t.board.mem.set32(0x520250, 0x78000);
         t.board.mem.set32(0x520254, 0x79000);
         // Only the nearest hit is applied: the attribute 0 wall at 20 beats the object at 25, so
         // the attribute 2 surface at 40 makes no flash either.
         t.host.scenery = {{0x77000, {30.0f, 4}}, {0x78000, {20.0f, 0}}, {0x79000, {40.0f, 2}}};
         const U o = t.object(0, 0, 25, 5);
         t.fire(0);
         t.host.shot_resolve();
         EXPECT_EQ(t.flags(o), 1u);  // the wall at 20 is nearer
         EXPECT_TRUE(t.host.flashes.empty());
         EXPECT_EQ(t.board.mem.f32(kResult[0] + 8), 20.0f);
         EXPECT_EQ(t.board.mem.f32(kResult[0] + 24), 0.25f);
         EXPECT_EQ(t.board.mem.f32(kResult[0] + 32), 0.75f);
         EXPECT_EQ(t.board.mem.u32(kResult[0] + 36), 0u);
         EXPECT_EQ(t.board.mem.u32(kHits + 36 * 1 + 28) & 0x10, 0x10u);
       }},
      {"scenery: another attribute makes the impact",
       [](Stage& t) {
         t.board.mem.set8(0x5F0000 + 96, 1);
         t.board.mem.set32(0x51FE50, 0x77000);
         t.host.scenery = {{0x77000, {30.0f, 2}}};
         t.fire(1);
         t.host.shot_resolve();
         ASSERT_EQ(t.host.flashes.size(), 1u);
         // The position comes first, with the depth 30 third, then seat 1 and attribute 2.
         EXPECT_EQ(t.host.flashes[0], (std::vector<float>{1.0f, 2.0f, 30.0f, 1.0f, 2.0f}));
         EXPECT_EQ(t.board.mem.u32(kResult[1] + 36), 2u);
         // A scenery impact is not counted among the seat's hits.
         EXPECT_EQ(t.host.seatHits[1], 0);
       }},
      {"seats 0 and 2 share a bit; the four-seat table keeps them apart",
       [](Stage& t) {
         t.host.coop4 = 1;
         const U a = t.object(0, 0, 50, 5);
         t.fire(0);
         t.fire(2);
         t.host.shot_resolve();
         EXPECT_EQ(t.flags(a), 0x103u);
         // One bit per seat here: 1 for seat 0 and 4 for seat 2 make 5, while the object's flags
         // show the same 0x103 as for seat 0 alone.
         EXPECT_EQ(t.host.coop4_hit_seats(a), 0x5u);
         EXPECT_EQ(t.board.mem.u32(kCoop4Count), 1u);
         EXPECT_EQ(t.host.seatHits[0], 1);
         EXPECT_EQ(t.host.seatHits[2], 1);
       }},
      {"four seats: a part hit names the part and its owner",
       [](Stage& t) {
         t.host.coop4 = 1;
         const U b = t.body();
         const U o = t.object(0, 0, 80, 20, b);
         const U p = t.part(o, 0, 0, 80, 5);
         t.child(b, p);
         t.fire(1);
         t.fire(3);
         t.host.shot_resolve();
         // Seats 1 and 3 give 2 + 8 = 0xA. The lookup answers for the owner as well as the part,
         // and gives 0 for an address that was not hit.
         EXPECT_EQ(t.host.coop4_hit_seats(p), 0xAu);
         EXPECT_EQ(t.host.coop4_hit_seats(o), 0xAu);
         EXPECT_EQ(t.host.coop4_hit_seats(0x123456), 0u);
         EXPECT_EQ(t.board.mem.u32(kCoop4Table), p);
         EXPECT_EQ(t.partFlags(p), 0x304u);
         EXPECT_EQ(t.flags(o), 0x105u);
       }},
      {"300 parts on one ray: the records after 256 are dropped",
       [](Stage& t) {
         const U b = t.body();
         const U o = t.object(0, 0, 10, 50, b);
         U first = 0;
         for (U k = 0; k < 300; ++k) {
           const U p = t.part(o, 0, 0, 100.0f + static_cast<float>(k), 5);
           if (k == 0) first = p;
           // The first 16 parts hang from the body and the rest from those in turn: part 16 goes
           // under part 0, part 17 under part 1. No list grows past 18 children.
           if (k < 16)
             t.child(b, p);
           else
             t.child(t.board.mem.u32(t.board.mem.u32(b + 36) + 4 * (k % 16)), p);
         }
         t.fire(0);
         t.host.shot_resolve();
         // The count stops at 256 of the 300 hits. The next checks show that the surplus overwrote
         // neither the first record nor the depth list.
         EXPECT_EQ(t.board.mem.u32(kLastHits), 256u);
         EXPECT_EQ(t.board.mem.u32(kHits + 24), first);  // hit record 0 intact
         EXPECT_EQ(t.board.mem.u32(kDepthList + 4), o);  // the depth list intact
         EXPECT_EQ(t.partFlags(first), 0x302u);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A fresh stage for each case, so no flags, hits or scenery carry over.
    Stage t;
    // A failed ASSERT inside a check returns only from that lambda, so the depth list is still
    // tested and the remaining cases still run.
    c.check(t);
    EXPECT_EQ(t.board.mem.u32(kDepthCount), 0u);  // the list is spent
  }
}

}  // namespace
