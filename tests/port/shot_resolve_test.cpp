// Shot resolution: the hit tests of objects, bodies' parts and scenery, the
// radix sort of the hits by depth, and the nearest hit applied.
#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <random>

#include "port/records.h"
#include "tests/support/game_host.h"

namespace {

using vesk::port::Gxu;
using vesk::port::a::ShotRay;
using vesk::test::Board;
using vesk::test::TestHost;
using U = std::uint32_t;
using I = std::int32_t;

constexpr U kDepthList = 0x541470, kDepthCount = 0x542070, kHitCount = 0x542074, kLastHits = 0x542078;
constexpr U kHits = 0x53F070, kPairs = 0x53E870, kRoomTask = 0x520650;
constexpr U kSeat[] = {0x51F284, 0x51F350, 0x50C104, 0x50C1D0};
constexpr U kResult[] = {0x520950, 0x520978, 0x50C3A0, 0x50C3C8};
constexpr U kRay[] = {0x53E2B0, 0x53E318, 0x50C400, 0x50C468};
constexpr U kCoop4Count = 0x50C008, kCoop4Table = 0x50C500;

// Scenery answers of the ray against a polygon set: the set's address picks
// a hit (depth, attribute) or none.
struct ResolveHost : TestHost {
  using TestHost::TestHost;
  std::map<U, std::pair<float, U>> scenery;
  std::vector<std::vector<float>> flashes;
  bool copro(I fn, const U* args, I n, Gxu::Out& out) override {
    if (fn != 98) return TestHost::copro(fn, args, n, out);
    coproCalls.push_back({fn, std::vector<U>(args, args + n)});
    out = {};
    const auto it = scenery.find(args[0]);
    const float hit = it == scenery.end() ? -1.0f : 1.0f, z = it == scenery.end() ? 0 : it->second.first;
    const float words[] = {hit, 1.0f, 2.0f, z, 0, 0.25f, 0.5f, 0.75f};
    for (int k = 0; k < 8; ++k) out.putf(words[k]);
    out.puti(it == scenery.end() ? 0 : static_cast<I>(it->second.second));
    return true;
  }
  I shot_flash_spawn(F x, F y, F z, I seat, I attribute) override {
    flashes.push_back({x, y, z, static_cast<float>(seat), static_cast<float>(attribute)});
    return 0;
  }
};

// A board with the records a test lays out.
struct Stage {
  Board board;
  ResolveHost host{board};
  U next = 0x560000;  // records are laid out from here
  Stage() {
    // Stored matrix 0 (world to view) is the identity for the scenery points.
    for (int k = 0; k < 3; ++k) board.gxu.bank[Gxu::kSlotBase + 4 * k] = 1.0f;
    board.mem.set32(kRoomTask, 0x5F0000);
    // Every seat's ray looks straight down the view's z axis.
    ShotRay ray{};
    ray.cosViewPitch = ray.cosViewHeading = 1.0f;
    ray.viewDir = {0, 0, 1};
    for (U r : kRay) vesk::port::a::recordStore(board.mem, r, ray);
  }
  U alloc(U bytes) {
    const U at = next;
    next += (bytes + 15) & ~15u;
    return at;
  }
  void fire(I seat) { board.mem.set8(kSeat[seat] + 4, board.mem.u8(kSeat[seat] + 4) | 2); }
  // An object of the depth list at view (x, y, z) with radius r.
  U object(float x, float y, float z, float r, U body = 0) {
    const U o = alloc(968);
    board.mem.setf32(o + 56, x);
    board.mem.setf32(o + 60, y);
    board.mem.setf32(o + 64, z);
    board.mem.set32(o + 88, 1);
    board.mem.setf32(o + 144, r);
    board.mem.set32(o + 200, body);
    if (body) board.mem.set8(o + 108, 1);
    const U n = board.mem.u32(kDepthCount);
    board.mem.set32(kDepthList + 12 * n + 4, o);
    board.mem.set32(kDepthCount, n + 1);
    return o;
  }
  U part(U owner, float x, float y, float z, float r, U model = 1) {
    const U p = alloc(216);
    board.mem.set32(p, model);
    board.mem.set32(p + 60, 0x200);
    board.mem.set32(p + 64, owner);
    board.mem.setf32(p + 92, x);
    board.mem.setf32(p + 96, y);
    board.mem.setf32(p + 100, z);
    board.mem.setf32(p + 116, r);
    board.mem.set32(p + 36, alloc(64));
    return p;
  }
  void child(U parent, U c) {
    const I n = board.mem.s32(parent + 52);
    board.mem.set32(board.mem.u32(parent + 36) + 4 * static_cast<U>(n), c);
    board.mem.set32(parent + 52, static_cast<U>(n + 1));
  }
  U body() {
    const U b = alloc(64);
    board.mem.set32(b + 36, alloc(64));
    return b;
  }
  U flags(U object) { return board.mem.u32(object + 88); }
  U partFlags(U p) { return board.mem.u32(p + 60); }
};

struct Resolve : ::testing::Test, Stage {};

TEST(ShotSort, EqualsAStableSortOnTheLowSixteenBits) {
  Board board;
  TestHost host{board};
  std::mt19937 rng(1);
  for (int round = 0; round < 10000; ++round) {
    const U n = std::uniform_int_distribution<U>(0, 256)(rng);
    // Few distinct low halves, so that ties are many; high halves vary.
    const U distinct = std::uniform_int_distribution<U>(1, 12)(rng);
    std::vector<std::pair<U, U>> pairs;
    for (U k = 0; k < n; ++k) {
      const U low = std::uniform_int_distribution<U>(0, distinct)(rng) * 0x1111;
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
      ASSERT_EQ(board.mem.u32(kPairs + 8 * k + 4), pairs[k].second) << round << " " << k;
    }
  }
}

TEST_F(Resolve, FarHitsWrapTheKey) {
  // Depth 6553.6 gives the key 65536, whose low half is 0: it ranks first.
  const U near = object(0, 0, 1.0f, 5);
  const U far = object(0, 0, 6553.6f, 5);
  fire(0);
  host.bossMode = 1;
  host.shot_resolve();
  EXPECT_EQ(flags(far), 0x103u);
  EXPECT_EQ(flags(near), 1u);
  EXPECT_EQ(board.mem.u32(kPairs), 65536u);
}

TEST_F(Resolve, Scenarios) {
  // Each scenario lays out its own depth list and fires.
  struct Case {
    const char* name;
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
         t.board.mem.set8(0x5F0000 + 96, 1);
         t.board.mem.set8(0x5F0000 + 97, 2);
         t.board.mem.set32(0x51FE50, 0x77000);
         t.board.mem.set32(0x520250, 0x78000);
         t.board.mem.set32(0x520254, 0x79000);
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
         EXPECT_EQ(t.host.flashes[0], (std::vector<float>{1.0f, 2.0f, 30.0f, 1.0f, 2.0f}));
         EXPECT_EQ(t.board.mem.u32(kResult[1] + 36), 2u);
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
           if (k < 16)
             t.child(b, p);
           else
             t.child(t.board.mem.u32(t.board.mem.u32(b + 36) + 4 * (k % 16)), p);
         }
         t.fire(0);
         t.host.shot_resolve();
         EXPECT_EQ(t.board.mem.u32(kLastHits), 256u);
         EXPECT_EQ(t.board.mem.u32(kHits + 24), first);  // hit record 0 intact
         EXPECT_EQ(t.board.mem.u32(kDepthList + 4), o);  // the depth list intact
         EXPECT_EQ(t.partFlags(first), 0x302u);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Stage t;
    c.check(t);
    EXPECT_EQ(t.board.mem.u32(kDepthCount), 0u);  // the list is spent
  }
}

}  // namespace
