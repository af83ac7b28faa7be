// Floors, jump arcs and room bounds: the floor list tried in order, the
// room's defaults, the crawling creature on the floor, the arcs against
// Python's exact and float arithmetic, launch velocities, the bounces off
// the walls and the depth limit, and the clip to a depth.
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <fstream>
#include <string>
#include <vector>

#include "tests/support/game_host.h"
#include "tests/support/run_tool.h"
#include "tests/support/temp_dir.h"

namespace {

using vesk::port::A;
using vesk::test::Board;
using vesk::test::TestHost;
using U = std::uint32_t;
using I = std::int32_t;
using F = float;

constexpr U kObj = 0x510000;
constexpr U kRoomRecord = 0x520700;
constexpr U kPoint = 0x511000, kOutPoint = 0x511010, kOutNormal = 0x511020, kOutAttr = 0x511030;

U bits(F f) { return std::bit_cast<U>(f); }

// A host that keeps the tasks it makes, the sounds and the launch velocities
// asked through the hook.
struct FloorHost : TestHost {
  using TestHost::TestHost;
  std::vector<std::pair<U, U>> made;  // routine, record
  std::vector<U> cues;
  U task_create(U routine, U size) override {
    const U t = mem_alloc(size);
    made.push_back({routine, t});
    return t;
  }
  void sound_cue(U cue) override { cues.push_back(cue); }
  int rays() const {
    int n = 0;
    for (const Copro& c : coproCalls) n += c.fn == 98;
    return n;
  }
};

struct Floors : ::testing::Test {
  Board board;
  FloorHost game{board};

  void SetUp() override {
    game.heap_reset();
    board.mem.set32(A::kRoomTask, kRoomRecord);
    board.mem.setf32(A::kDefaultFloor, 1.0f);
    for (U k = 0; k < 3; ++k) board.mem.set32(0x45FD0 + 4 * k, 0x100 + k);
  }
  // Polygon group g of the coprocessor's data ROM: one horizontal square
  // [x0, x1] x [z0, z1] at height y, with its attribute.
  void square(U g, U head, F y, F x0, F x1, F z0, F z1, U attribute) {
    auto& w = board.rom;
    w[256 + g] = head;
    w[head] = 1;
    const F words[] = {0, 1, 0, -y};
    U at = head + 7;
    for (F f : words) w[at++] = bits(f);
    w[at++] = 1;
    for (F f : {x0, y, z0, x1, y, z0, x1, y, z1, x0, y, z1}) w[at++] = bits(f);
    w[at] = attribute;
  }
  void floorList(std::initializer_list<U> groups) {
    U i = 0;
    for (U g : groups) board.mem.set32(A::kSceneryListB + 4 * i++, g);
    board.mem.set8(kRoomRecord + 97, static_cast<std::uint8_t>(i));
  }
  void point(F x, F y, F z) {
    board.mem.setf32(kPoint, x);
    board.mem.setf32(kPoint + 4, y);
    board.mem.setf32(kPoint + 8, z);
  }
  std::array<F, 3> f3(U at) { return {board.mem.f32(at), board.mem.f32(at + 4), board.mem.f32(at + 8)}; }
};

// A miss, then the lower floor, then a higher one: the lower one answers,
// and the higher one is never tried.
TEST_F(Floors, FirstHitInListOrderAnswers) {
  square(3, 300, 0.0f, 50, 60, 50, 60, 0x33);  // elsewhere
  square(1, 400, 0.0f, -1, 1, -1, 1, 0x11);
  square(2, 500, 5.0f, -2, 2, -2, 2, 0x22);
  floorList({3, 1, 2});
  point(0.25f, 10, 0.5f);
  EXPECT_EQ(game.floor_probe(kPoint, kOutPoint, kOutNormal, kOutAttr), 1);
  EXPECT_EQ(f3(kOutPoint), (std::array<F, 3>{0.25f, 0, 0.5f}));
  EXPECT_EQ(f3(kOutNormal), (std::array<F, 3>{0, 1, 0}));
  EXPECT_EQ(board.mem.u32(kOutAttr), 0x11u);
  EXPECT_EQ(game.rays(), 2);
  EXPECT_EQ(game.ground_height(kPoint), 0.0f);
  // Only floors below the point count: from 3 up, the lower floor is missed too.
  point(0.25f, -1, 0.5f);
  EXPECT_EQ(game.ground_height(kPoint), 1.0f);
}

TEST_F(Floors, DefaultsWithoutAFloor) {
  square(1, 400, 0.0f, -1, 1, -1, 1, 0x11);
  struct Case {
    const char* name;
    int entries;
    int pc, boss;
  };
  const Case cases[] = {
      {"empty list", 0, 0, 0}, {"no hit", -1, 0, 0}, {"PC Mode", 1, 1, 0}, {"boss mode", 1, 0, 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    if (c.entries == 0) floorList({});
    if (c.entries == -1) floorList({1});
    if (c.entries == 1) floorList({1});
    game.pcMode = c.pc;
    game.bossMode = c.boss;
    point(c.entries == -1 ? 7 : 0.25f, 10, 0.5f);
    board.mem.set32(kOutAttr, 0xDEAD);
    EXPECT_EQ(game.floor_probe(kPoint, kOutPoint, kOutNormal, kOutAttr), -1);
    EXPECT_EQ(f3(kOutPoint), (std::array<F, 3>{board.mem.f32(kPoint), 1.0f, 0.5f}));
    EXPECT_EQ((std::array<U, 3>{board.mem.u32(kOutNormal), board.mem.u32(kOutNormal + 4), board.mem.u32(kOutNormal + 8)}),
              (std::array<U, 3>{0x100, 0x101, 0x102}));
    EXPECT_EQ(board.mem.u32(kOutAttr), 0xDEADu);
    EXPECT_EQ(game.ground_height(kPoint), 1.0f);
  }
}

// The crawling creature over the default floor (1.0) with a ride height of
// 2.0; PC Mode and boss mode add the creature's height offset (0.5).
TEST_F(Floors, CrawlingCreatureRidesOnTheFloor) {
  board.mem.setf32(0x14B780 + 4 * 5, 2.0f);
  struct Case {
    const char* name;
    void (FloorHost::*step)(U);
    bool host;
    F y, wantY;
    bool landed;
  };
  const Case cases[] = {
      {"stick from above", &FloorHost::molb_floor_stick, false, 10, 3, false},
      {"stick, host", &FloorHost::molb_floor_stick, true, 10, 3.5f, false},
      {"above: higher stays", &FloorHost::molb_floor_above, false, 10, 10, false},
      {"above: lifted", &FloorHost::molb_floor_above, false, 0, 3, false},
      {"above: lifted, host", &FloorHost::molb_floor_above, true, 3.2f, 3.5f, false},
      {"bounce: in the air", &FloorHost::molb_floor_bounce, false, 3.5f, 3.5f, false},
      {"bounce: at the ride height", &FloorHost::molb_floor_bounce, false, 3, 3, true},
      {"bounce: below, host", &FloorHost::molb_floor_bounce, true, 3.2f, 3.5f, true},
  };
  board.mem.map(0x118000, 0x34000);
  board.mem.setf32(0x14B780 + 4 * 5, 2.0f);
  game.molb_height_offset_set(bits(0.5f));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    floorList({});
    game.pcMode = c.host ? 1 : 0;
    board.mem.set16(kObj + 204, 5);
    board.mem.setf32(kObj + 32, 4);
    board.mem.setf32(kObj + 36, c.y);
    board.mem.setf32(kObj + 40, -6);
    board.mem.setf32(kObj + 124, -0.75f);
    board.mem.set32(kObj + 800, 0);
    (game.*c.step)(kObj);
    EXPECT_EQ(f3(kObj + 32), (std::array<F, 3>{4, c.wantY, -6}));
    EXPECT_EQ(board.mem.u32(kObj + 800), c.landed ? 1u : 0u);
    EXPECT_EQ(board.mem.f32(kObj + 124), c.landed ? 0.75f : -0.75f);
  }
}

// The arc from S to E in 30 frames. The first arc's height is one double
// expression narrowed once: it is the float nearest the exact value (or its
// neighbour); the second arc is float step by step, as Python rounds each
// operation to single precision.
TEST_F(Floors, JumpArcsAgainstExactAndFloatArithmetic) {
  const F s[3] = {1.5f, 2.25f, -3}, e[3] = {10, 0.5f, 7.75f};
  constexpr int n = 30;
  vesk::test::TempDir dir;
  const std::string out = dir.file("arcs");
  ASSERT_EQ(vesk::test::runPython(
                "from fractions import Fraction as Q\n"
                "import struct\n"
                "def f(v): return struct.unpack('<f', struct.pack('<f', v))[0]\n"
                "def b(v): return struct.unpack('<I', struct.pack('<f', v))[0]\n"
                "x0, y0, z0, x1, y1, z1, n = 1.5, 2.25, -3.0, 10.0, 0.5, 7.75, 30\n"
                "g = Q(49, 900)\n"
                "gb, hb = f(49 / 1800), f(49 / 3600)\n"
                "for k in range(1, n + 1):\n"
                "    exact = Q(y0) + k * (2 * (Q(y1) - Q(y0)) + g * n * n) / (2 * n) - g / 2 * k * k\n"
                "    fk, fn = float(k), float(n)\n"
                "    yb = f(f(y0 + f(f(fk * f(f(2 * f(y1 - y0)) + f(f(gb * fn) * fn))) / f(2 * fn))) - f(f(hb * fk) * fk))\n"
                "    xb = f(x0 + f(f(f(x1 - x0) / fn) * fk))\n"
                "    zb = f(z0 + f(f(f(z1 - z0) / fn) * fk))\n"
                "    print(b(float(exact)), b(xb), b(yb), b(zb))\n",
                {}, out),
            0);
  std::ifstream in(out);
  game.jump_arc_set(kObj, bits(s[0]), bits(s[1]), bits(s[2]), bits(e[0]), bits(e[1]), bits(e[2]), n);
  EXPECT_EQ(board.mem.u8(kObj + 965) & 0x0C, 0x0C);
  EXPECT_EQ(board.mem.u8(kObj + 966) & 0x01, 0x01);
  FloorHost second{board};
  const U other = kObj + 0x1000;
  game.jump_arc_set(other, bits(s[0]), bits(s[1]), bits(s[2]), bits(e[0]), bits(e[1]), bits(e[2]), n);
  for (int k = 1; k <= n; ++k) {
    U exact, xb, yb, zb;
    ASSERT_TRUE(in >> exact >> xb >> yb >> zb);
    ASSERT_EQ(game.jump_arc_step(kObj), -1);
    const I ulps = static_cast<I>(board.mem.u32(kObj + 36) - exact);
    EXPECT_LE(std::abs(ulps), 1) << k;
    ASSERT_EQ(game.jump_arc_step_b(other), -1);
    EXPECT_EQ(board.mem.u32(other + 32), xb) << k;
    EXPECT_EQ(board.mem.u32(other + 36), yb) << k;
    EXPECT_EQ(board.mem.u32(other + 40), zb) << k;
  }
  // On E at k = n; the next call ends the arc and moves nothing.
  for (U obj : {kObj, other}) {
    EXPECT_NEAR(board.mem.f32(obj + 32), e[0], 1e-5);
    EXPECT_NEAR(board.mem.f32(obj + 36), e[1], 1e-5);
    EXPECT_NEAR(board.mem.f32(obj + 40), e[2], 1e-5);
  }
  const auto at = f3(kObj + 32);
  EXPECT_EQ(game.jump_arc_step(kObj), 1);
  EXPECT_EQ(f3(kObj + 32), at);
  EXPECT_EQ(board.mem.s32(kObj + 748), n + 1);
}

// With n = 0 the first step ends the arc; after the end one velocity step
// zeroes the velocity and the other keeps it.
TEST_F(Floors, ArcEndsAndVelocities) {
  for (I (FloorHost::*step)(U) : {&FloorHost::jump_arc_step, &FloorHost::jump_arc_step_b,
                                  &FloorHost::jump_arc_velocity, &FloorHost::jump_arc_velocity_b}) {
    game.jump_arc_set(kObj, 0, 0, 0, bits(1), bits(1), bits(1), 0);
    board.mem.setf32(kObj + 32, 7);
    EXPECT_EQ((game.*step)(kObj), 1);
    EXPECT_EQ(board.mem.s32(kObj + 748), 1);
    EXPECT_EQ(board.mem.f32(kObj + 32), 7.0f);
  }
  for (const bool zeroes : {true, false}) {
    const auto step = zeroes ? &FloorHost::jump_arc_velocity : &FloorHost::jump_arc_velocity_b;
    game.jump_arc_set(kObj, 0, bits(2), 0, bits(6), bits(2), bits(-3), 3);
    F y = 2;
    for (int k = 1; k <= 3; ++k) {
      EXPECT_EQ((game.*step)(kObj), -1);
      EXPECT_EQ(board.mem.f32(kObj + 120), 2.0f);
      EXPECT_EQ(board.mem.f32(kObj + 128), -1.0f);
      y += board.mem.f32(kObj + 124);
    }
    // The velocities follow the second arc's slope: the height comes back.
    EXPECT_NEAR(y, 2.0f + 3 * 49.0f / 3600 * 3 - 49.0f / 1800 * 6, 1e-5);
    EXPECT_EQ((game.*step)(kObj), 1);
    EXPECT_EQ(board.mem.f32(kObj + 120), zeroes ? 0.0f : 2.0f);
    EXPECT_EQ(board.mem.f32(kObj + 124) == 0.0f, zeroes);
  }
}

// The launch velocity under a gravity; for a speed, the frame count from the
// horizontal distance and the velocity through the hook; a frame count of
// 0 or a speed of 0 leaves the velocity.
TEST_F(Floors, LaunchVelocities) {
  const U from = 0x511100, to = 0x511110, frames = 0x511120;
  for (U k = 0; k < 3; ++k) board.mem.setf32(from + 4 * k, 0);
  board.mem.setf32(to, 32);
  board.mem.setf32(to + 4, 3);
  board.mem.setf32(to + 8, 0);
  for (const bool host : {false, true}) {
    SCOPED_TRACE(host ? "host" : "arcade");
    game.pcMode = host ? 1 : 0;
    game.velocity_for_arc(kObj, from, to, bits(0.5f), bits(8));
    EXPECT_EQ(f3(kObj + 132), (std::array<F, 3>{0, -0.5f, 0}));
    EXPECT_EQ(f3(kObj + 120), (std::array<F, 3>{4, (6 + 0.5f * 64) / 16, 0}));
    for (U k = 0; k < 3; ++k) board.mem.setf32(kObj + 120 + 4 * k, 9);
    game.velocity_for_arc_speed(kObj, from, to, bits(0.5f), bits(4), frames);
    EXPECT_EQ(board.mem.s32(frames), 8);
    EXPECT_NEAR(board.mem.f32(kObj + 120), 4, 1e-5);
    for (U k = 0; k < 3; ++k) board.mem.setf32(kObj + 120 + 4 * k, 9);
    game.velocity_for_arc(kObj, from, to, bits(0.5f), bits(0));
    game.velocity_for_arc_speed(kObj, from, to, bits(0.5f), bits(0), frames);
    EXPECT_EQ(f3(kObj + 120), (std::array<F, 3>{9, 9, 9}));
    EXPECT_EQ(board.mem.s32(frames), INT32_MIN);
  }
}

// Room bounds x and z in [-10, 10]: a bounce lands on the bound with -0.2 of
// the velocity; the wall sound and dust come once an object, not while +808
// is above 1.
TEST_F(Floors, RoomBoundsBounce) {
  const F bounds[6] = {-10, 10, 0, 0, -10, 10};
  for (U k = 0; k < 6; ++k) board.mem.setf32(A::kRoomBounds + 4 * k, bounds[k]);
  struct Case {
    const char* name;
    F x, z, vx, vz;
    U soundGiven;
    I at808;
    I result;
    F wantX, wantZ, wantVx, wantVz;
    U heading;
    bool dust;
  };
  const Case cases[] = {
      {"x minimum", -8, 0, -5, 0, 0, 1, 1, -10, 0, 1.0f, 0, 0x4000, true},
      {"x maximum and z minimum: the last heading", 9, -9, 2, -3, 0, 0, 1, 10, -10, -0.4f, 0.6f, 0, true},
      {"z maximum", 0, 9, 0, 2, 0, 0, 1, 0, 10, 0, -0.4f, 0x8000, true},
      {"sound given already", -8, 0, -5, 0, 1, 0, 1, -10, 0, 1.0f, 0, 0, false},
      {"808 above 1", -8, 0, -5, 0, 0, 2, 1, -10, 0, 1.0f, 0, 0, false},
      {"on the bound at rest", -10, 10, 0, 0, 0, 0, -1, -10, 10, 0, 0, 0, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    game.made.clear();
    game.cues.clear();
    board.mem.setf32(kObj + 32, c.x);
    board.mem.setf32(kObj + 40, c.z);
    board.mem.setf32(kObj + 120, c.vx);
    board.mem.setf32(kObj + 124, 3);
    board.mem.setf32(kObj + 128, c.vz);
    board.mem.set32(kObj + 804, 0x500);
    board.mem.set32(kObj + 820, c.soundGiven);
    board.mem.set32(kObj + 808, static_cast<U>(c.at808));
    for (U k = 0; k < 3; ++k) board.mem.setf32(kObj + 724 + 4 * k, 20 + static_cast<F>(k));
    EXPECT_EQ(game.room_bounds_bounce(kObj), c.result);
    EXPECT_EQ(board.mem.f32(kObj + 32), c.wantX);
    EXPECT_EQ(board.mem.f32(kObj + 40), c.wantZ);
    EXPECT_EQ(board.mem.f32(kObj + 120), c.wantVx);
    EXPECT_EQ(board.mem.f32(kObj + 124), 3.0f);
    EXPECT_EQ(board.mem.f32(kObj + 128), c.wantVz);
    EXPECT_EQ(board.mem.u32(kObj + 804), 0u);
    EXPECT_EQ(game.cues, c.dust ? std::vector<U>{0xA01224} : std::vector<U>{});
    ASSERT_EQ(game.made.size(), c.dust ? 1u : 0u);
    if (c.dust) {
      const U t = game.made[0].second;
      EXPECT_EQ(game.made[0].first, 0x43FB0u);
      EXPECT_EQ(board.mem.u32(t + 48), c.heading);
      EXPECT_EQ(board.mem.u32(t + 44), 0x4000u);
      EXPECT_EQ(f3(t + 32), (std::array<F, 3>{20, 21, 22}));
      EXPECT_EQ(board.mem.u32(kObj + 820), 1u);
    }
  }
  // Once an object: a second bounce is reported without sound.
  board.mem.set32(kObj + 820, 0);
  for (int k = 0; k < 2; ++k) {
    board.mem.setf32(kObj + 120, -50);
    EXPECT_EQ(game.room_bounds_bounce(kObj), 1);
  }
  EXPECT_EQ(game.cues.size(), 1u);
}

// The depth limit in the camera's view (z maximum, 10): stored matrix 0
// takes the world to view space (view x = world z, view z = 5 - world x),
// stored matrix 1 back.
TEST_F(Floors, DepthLimitInTheCamerasView) {
  board.mem.setf32(A::kRoomBounds + 20, 10);
  vesk::test::loadMatrix(game, {0, 0, -1, 0, 1, 0, 1, 0, 0, 0, 0, 5}, 0);
  vesk::test::loadMatrix(game, {0, 0, 1, 0, 1, 0, -1, 0, 0, 5, 0, 0}, 1);
  for (const bool host : {false, true}) {
    SCOPED_TRACE(host ? "host" : "arcade");
    game.pcMode = host ? 1 : 0;
    game.cues.clear();
    board.mem.set32(kObj + 820, 0);
    board.mem.set32(kObj + 808, 0);
    board.mem.set32(kObj + 48, 0x1234);
    board.mem.setf32(kObj + 32, -6.5f);
    board.mem.setf32(kObj + 36, 2);
    board.mem.setf32(kObj + 40, 3);
    board.mem.setf32(kObj + 120, 0.5f);
    board.mem.setf32(kObj + 124, 1);
    board.mem.setf32(kObj + 128, 4);
    game.made.clear();
    EXPECT_EQ(game.room_ceiling_bounce(kObj), 1);
    EXPECT_EQ(f3(kObj + 32), (std::array<F, 3>{-5, 2, 7}));
    EXPECT_EQ(f3(kObj + 120), (std::array<F, 3>{static_cast<F>(-0.2 * 0.5), 1, static_cast<F>(-0.2 * 4)}));
    ASSERT_EQ(game.made.size(), 1u);
    EXPECT_EQ(board.mem.u32(game.made[0].second + 48), 0xFFFFEDCCu);
    // In front of the limit nothing moves.
    board.mem.setf32(kObj + 32, 0);
    board.mem.setf32(kObj + 120, 0.5f);
    EXPECT_EQ(game.room_ceiling_bounce(kObj), -1);
    EXPECT_EQ(board.mem.f32(kObj + 32), 0.0f);
  }
}

// p moves along the line from q onto z = d; a line along the plane only
// takes the depth.
TEST_F(Floors, ClipToDepth) {
  const U p = 0x511200, q = 0x511210;
  const auto put = [&](U at, F x, F y, F z) {
    board.mem.setf32(at, x);
    board.mem.setf32(at + 4, y);
    board.mem.setf32(at + 8, z);
  };
  put(p, 4, 6, 2);
  put(q, 0, 2, 20);
  game.point_clip_to_depth(p, q, 10);
  const auto c = f3(p);
  EXPECT_EQ(c[2], 10.0f);
  EXPECT_NEAR(c[0], 4 * 10.0 / 18, 1e-6);
  EXPECT_NEAR(c[1], 2 + 4 * 10.0 / 18, 1e-6);
  put(p, 4, 6, 20);
  game.point_clip_to_depth(p, q, 10);
  EXPECT_EQ(f3(p), (std::array<F, 3>{4, 6, 10}));
}

}  // namespace
