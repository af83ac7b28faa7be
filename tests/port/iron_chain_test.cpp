// The iron ball's chain: the link count and length, the first layout against
// an independent computation, the move with its floor, the sweeps held and
// free, the link models, and the task's phases: on the hand, slack once the
// carrier dies (without reading the carrier again), the end with the ball.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <map>
#include <sstream>

#include "game/runtime/dispatch_table.h"
#include "tests/support/game_host.h"
#include "tests/support/run_tool.h"
#include "tests/support/temp_dir.h"

namespace {

using vesk::port::A;
using U = std::uint32_t;
using I = std::int32_t;
using F = float;
using P = std::array<F, 3>;

constexpr U kCarrier = 0x5C0000, kBall = 0x5C1000, kState = 0x5C2000, kModels = 0x5C3000;
constexpr U kChainTask = 0x48F20;

struct ChainHost : vesk::test::TestHost {
  using TestHost::TestHost;
  struct Link {
    U model;
    F scale;  // the length of the drawn x axis
  };
  std::vector<Link> links;
  void geo_draw_model(U model) override {
    const auto& m = gxu.m;
    links.push_back({model, std::sqrt(m[0] * m[0] + m[1] * m[1] + m[2] * m[2])});
  }
};

F dist(const P& a, const P& b) { return std::hypot(a[0] - b[0], a[1] - b[1], a[2] - b[2]); }

struct IronChain : ::testing::Test {
  vesk::test::Board board;
  ChainHost host{board};
  vesk::port::Mem& m = board.mem;
  U chain = 0;

  // Link model entries 0 to 10: model 100 + 10 i + area, length 0.5 (i + 1).
  void SetUp() override {
    host.freshTaskGroup();
    m.set32(A::kTextureArea, 2);
    for (U i = 0; i <= 10; ++i) {
      const U list = kModels + 0x40 * i;
      m.set32(0xAFD40 + 8 * i, list);
      m.setf32(0xAFD44 + 8 * i, 0.5f * static_cast<F>(i + 1));
      for (U a = 0; a < 4; ++a) m.set16(list + 2 * a, static_cast<std::uint16_t>(100 + 10 * i + a));
    }
    m.setf32(A::kDefaultFloor, -50.0f);
    vesk::test::loadMatrix(host, {1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0});
    m.set32(kBall + 892, kState);
    chain = host.mem_alloc(696);
    m.set32(chain + 684, kCarrier);
    m.set32(chain + 688, kBall);
  }
  U node(I k) { return chain + 100 + 36 * static_cast<U>(k); }
  P at(I k) { return {m.f32(node(k)), m.f32(node(k) + 4), m.f32(node(k) + 8)}; }
  P velocity(I k) { return {m.f32(node(k) + 24), m.f32(node(k) + 28), m.f32(node(k) + 32)}; }
  void put(I k, P p, P v = {0, 0, 0}) {
    for (U c = 0; c < 3; ++c) m.setf32(node(k) + 4 * c, p[c]), m.setf32(node(k) + 24 + 4 * c, v[c]);
  }
  void init(P hand, P ball, F total = 11.0f, F link = 1.375f) {
    host.iron_chain_init(chain, hand[0], hand[1], hand[2], ball[0], ball[1], ball[2], total, link);
  }
  I links() { return m.s32(chain + 92); }
  F length() { return m.f32(chain + 88); }
};

void expectNear(const P& got, const P& want, F tolerance = 1e-3f) {
  for (std::size_t c = 0; c < 3; ++c) EXPECT_NEAR(got[c], want[c], tolerance) << "component " << c;
}

TEST_F(IronChain, LinkCountAndLength) {
  struct Case {
    F total, link;
    I links;
    F length;
  };
  // More than 15 links would run past the record: 15 links of the length.
  const Case cases[] = {{11.0f, 1.375f, 8, 1.375f}, {11.0f, 1.5f, 7, 1.5714285f}, {33.0f, 1.0f, 15, 2.2f}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.link);
    init({0, 0, 5}, {0, 0, 0}, c.total, c.link);
    EXPECT_EQ(links(), c.links);
    EXPECT_FLOAT_EQ(length(), c.length);
    EXPECT_EQ(m.s16(chain + 676), 0);
    EXPECT_EQ(m.s16(chain + 682), 0);
    EXPECT_EQ(m.f32(chain + 692), -50.0f) << "the default floor";
  }
}

// The layout along +z from a ball at (2, 1, -3), as Python's math module
// works it out (tests/data/chain_layout.py): the straight part, the coil
// round the ball from 35.1 degrees, and the over-long row that stops short
// of the ball.
TEST_F(IronChain, LayoutMatchesAnIndependentComputation) {
  const P ball = {2, 1, -3};
  for (F d : {5.0f, 20.0f}) {
    SCOPED_TRACE(d);
    vesk::test::TempDir dir;
    const std::string out = dir.file("layout.txt");
    ASSERT_EQ(vesk::test::runTool({"/usr/bin/python3", vesk::test::dataPath("chain_layout.py"), std::to_string(d), "11",
                                   "1.375"},
                                  out),
              0);
    std::ifstream in(out);
    std::string line, theta;
    std::map<I, std::array<F, 2>> want;
    while (std::getline(in, line)) {
      std::istringstream words(line);
      std::string tag;
      words >> tag;
      if (tag == "theta") words >> theta;
      if (tag != "p") continue;
      I k;
      F y, z;
      words >> k >> y >> z;
      want[k] = {y, z};
    }
    EXPECT_EQ(theta, d == 5.0f ? "35.0968" : "none");
    put(3, {9, 9, 9}, {9, 9, 9});
    init({ball[0], ball[1], ball[2] + d}, ball);
    ASSERT_EQ(want.size(), 9u);
    for (const auto& [k, yz] : want) {
      SCOPED_TRACE(k);
      expectNear(at(k), {ball[0], ball[1] + yz[0], ball[2] + yz[1]});
      expectNear(velocity(k), {0, 0, 0}, 0.0f);
    }
  }
  // The figures as they are known: 35.1 degrees, (0.791, 1.125) and on.
  init({2, 1, 2}, ball);
  const std::array<std::array<F, 2>, 5> coil = {{{0.791f, 1.125f}, {1.370f, -0.122f}, {0.579f, -1.247f},
                                                 {-0.791f, -1.125f}, {-1.370f, 0.122f}}};
  for (I k = 3; k <= 7; ++k) expectNear(at(k), {2, 1 + coil[k - 3][0], -3 + coil[k - 3][1]}, 1.5e-3f);
  EXPECT_NEAR(std::atan2(at(3)[1] - 1, at(3)[2] + 3) * 180 / 3.14159265f, 35.1f, 0.05f);
}

// Any direction: node 0 on the hand, node n on the ball, links a link long.
TEST_F(IronChain, LayoutTowardAnyHand) {
  const P hand = {4, 7, -1}, ball = {1, 3, 1};
  init(hand, ball);
  expectNear(at(0), hand);
  expectNear(at(8), ball);
  for (I k = 0; k < 8; ++k) EXPECT_NEAR(dist(at(k), at(k + 1)), 1.375f, 2e-3f) << k;
  for (I k = 3; k < 8; ++k) EXPECT_NEAR(dist(at(k), ball), 1.375f, 2e-3f) << "coiled " << k;
}

// A node falls by 0.65 of its velocity and 0.025, but not below the floor;
// its stored velocity is the move it made.
TEST_F(IronChain, TheFloorHoldsNodesUp) {
  struct Case {
    F floor;
    bool held;
  };
  for (const Case c : {Case{0.3f, true}, Case{-10.0f, false}}) {
    SCOPED_TRACE(c.floor);
    m.set32(chain + 92, 2);
    m.setf32(chain + 88, 1.0f);
    m.set16(chain + 676, 0);
    m.setf32(chain + 692, c.floor);
    put(0, {0, 0.3f, 0});
    put(1, {1, 0.3f, 0}, {0, -1, 0});
    put(2, {2, 0.3f, 0});
    host.iron_chain_simulate(chain);
    if (c.held) {
      expectNear(at(1), {1, 0.3f, 0}, 1e-6f);
      expectNear(velocity(1), {0, 0, 0}, 1e-6f);
    } else {
      EXPECT_LT(at(1)[1], 0.0f);
      EXPECT_LT(velocity(1)[1], -0.3f);
    }
  }
}

// Held, the sweeps leave node 0 and node n where they are and bring links 1
// to n - 1 to length; free, the backward sweep alone brings every link to
// length and moves node 0.
TEST_F(IronChain, SweepsHeldAndFree) {
  for (I free : {0, 1}) {
    SCOPED_TRACE(free);
    m.set32(chain + 92, 4);
    m.setf32(chain + 88, 1.5f);
    m.set16(chain + 676, static_cast<std::uint16_t>(free));
    const std::array<P, 5> start = {{{0, 0, 0}, {0.4f, 1.9f, 0.2f}, {2.1f, 0.3f, -0.5f}, {2.5f, -1.0f, 1.0f}, {4, 0.5f, 2}}};
    for (I k = 0; k < 5; ++k) put(k, start[static_cast<std::size_t>(k)], {0.1f, 0.0f, -0.2f});
    host.iron_chain_simulate(chain);
    expectNear(at(4), start[4], 0.0f);
    if (free == 0)
      expectNear(at(0), start[0], 0.0f);
    else
      EXPECT_GT(dist(at(0), start[0]), 0.01f);
    for (I k = free == 0 ? 1 : 0; k < 4; ++k) EXPECT_NEAR(dist(at(k), at(k + 1)), 1.5f, 1e-4f) << k;
    for (I k = 0; k < 5; ++k) expectNear(velocity(k), {at(k)[0] - start[static_cast<std::size_t>(k)][0], at(k)[1] - start[static_cast<std::size_t>(k)][1], at(k)[2] - start[static_cast<std::size_t>(k)][2]}, 1e-6f);
  }
}

// Two nodes on one place: the pull leaves them there, every word finite.
TEST_F(IronChain, ANodeOnTheOneBeforeStays) {
  m.setf32(chain + 88, 1.5f);
  put(0, {1, 2, 3});
  put(1, {1, 2, 3});
  put(2, {1, 2, 3});
  host.iron_chain_constrain_fwd(chain, 0, 0);
  host.iron_chain_constrain_back(chain, 1, 1);
  expectNear(at(1), {1, 2, 3}, 0.0f);
}

// Each link is drawn with the model of its truncated length in the texture
// area, stretched to the link; lengths of 10 or more use entry 10.
TEST_F(IronChain, LinkModels) {
  struct Case {
    F length;
    U model;
    F modelLength;
  };
  const Case cases[] = {{0.7f, 102, 0.5f}, {1.375f, 112, 1.0f}, {12.5f, 202, 5.5f}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.length);
    host.links.clear();
    m.set32(chain + 92, 2);
    m.setf32(chain + 88, c.length);
    for (I k = 0; k < 3; ++k) put(k, {c.length * static_cast<F>(k), 0, 0});
    host.iron_chain_simulate(chain);
    ASSERT_EQ(host.links.size(), 2u);
    for (I k = 0; k < 2; ++k) {
      EXPECT_EQ(host.links[static_cast<std::size_t>(k)].model, c.model);
      EXPECT_NEAR(host.links[static_cast<std::size_t>(k)].scale, dist(at(k), at(k + 1)) / c.modelLength, 1e-3f);
    }
    EXPECT_EQ(m.u32(chain + 84), c.model);
  }
}

// The chain's life: made on the hand point through camera 0's matrix (6),
// on the hand through the active camera's (1) every frame; slack with links
// of 2.25 once the carrier dies, and still slack when the carrier's block
// says otherwise later (it may be another object's by then); gone when the
// ball asks.
TEST_F(IronChain, FromTheHandToTheEnd) {
  const U head = host.freshTaskGroup();
  m.set32(kBall + 892, kState);
  vesk::test::loadMatrix(host, {1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 100, 0}, 6);
  vesk::test::loadMatrix(host, {1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0}, 1);
  const auto hand = [&](F x) {
    const std::array<F, 12> words = {1, 0, 0, 0, 1, 0, 0, 0, 1, x, 0, 0};
    for (U k = 0; k < 12; ++k) m.setf32(kCarrier + 580 + 4 * k, words[k]);
  };
  hand(10.0f);
  const P ballAt = {12, -3, 1.83f};
  for (U c = 0; c < 3; ++c) m.setf32(kBall + 32 + 4 * c, ballAt[c]);
  host.iron_chain_start(kCarrier, kBall);
  chain = m.u32(kState + 16);
  ASSERT_EQ(m.u32(chain), kChainTask);
  EXPECT_EQ(m.u32(chain + 684), kCarrier);
  EXPECT_EQ(m.u32(chain + 688), kBall);
  EXPECT_EQ(links(), 8);
  // Laid out again from the ball by 16-bit angles over 103 units: within 0.02.
  expectNear(at(0), {11.44f, 100.45f, 1.83f}, 0.02f);

  host.links.clear();
  host.iron_chain_task(chain);
  expectNear(at(0), {11.44f, 0.45f, 1.83f}, 1e-5f);
  expectNear(at(8), ballAt, 0.0f);
  EXPECT_EQ(host.links.size(), 8u);
  EXPECT_FLOAT_EQ(length(), 1.375f);

  m.set32(kCarrier + 800, 1);
  host.links.clear();
  host.iron_chain_task(chain);
  EXPECT_EQ(m.s16(chain + 676), 1);
  EXPECT_EQ(m.s16(chain + 680), 1);
  EXPECT_EQ(length(), 2.25f);
  EXPECT_EQ(host.links.size(), 8u) << "drawn while slack";
  EXPECT_NEAR(dist(at(0), at(1)), 2.25f, 1e-4f) << "the free end pulled to the longer link";

  m.set32(kCarrier + 800, 0);
  hand(-40.0f);
  host.iron_chain_task(chain);
  EXPECT_EQ(m.s16(chain + 676), 1);
  EXPECT_GT(at(0)[0], 0.0f) << "not pulled to the other hand";
  expectNear(at(8), ballAt, 0.0f);

  m.set16(chain + 682, 1);
  host.define(kChainTask, "chain", [this](U t) { host.iron_chain_task(t); });
  host.task_group_run(head);
  host.task_group_run(head);
  EXPECT_EQ(m.u32(head + 20), head) << "the chain's task ended";
}

// The chain's routine addresses reach their members: the frame on the hand,
// the slack step, the move.
TEST_F(IronChain, TheRoutineAddressesReachTheirMembers) {
  m.set32(chain + 92, 2);
  m.setf32(chain + 88, 1.0f);
  for (I k = 0; k < 3; ++k) put(k, {static_cast<F>(k), 0, 0});
  const U words[1] = {chain};
  for (U routine : {0x48F20u, 0x495C0u, 0x49050u}) {
    SCOPED_TRACE(routine);
    const auto* row = vesk::game::findRoutine<vesk::test::TestHost>(routine);
    ASSERT_NE(row, nullptr);
    host.links.clear();
    EXPECT_TRUE(row->call(host, words));
    EXPECT_EQ(host.links.size(), 2u);
  }
  EXPECT_EQ(m.s16(chain + 676), 1) << "the slack step ran";
}

}  // namespace
