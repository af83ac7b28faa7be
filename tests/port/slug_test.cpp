// The slug: the path spline's weights against GNU GSL's B-splines, the
// crawl along its control points and its heading, set-up 1's late start,
// the shot and its score, the leap and the hit, the burst.
#include <gsl/gsl_bspline.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cfloat>
#include <cmath>
#include <string>
#include <vector>

#include "tests/support/creature_host.h"

namespace {

using U = std::uint32_t;
using I = std::int32_t;
using F = float;

constexpr U kSpawn = 0x61FD0, kFrame = 0x62290, kBurst = 0x62EB0, kPaths = 0xC5590;
constexpr U kCount = 0x51FB30, kLive = 0x520792, kFloor = 0x51EA40, kEye = 0x51EAB0, kSlot = 0x51F620;
constexpr U kPresent = 0x51F4A4, kRand = 0x53E380, kWeights = 0x560000;

// ---- The spline's weights.

struct SplineHost : vesk::test::TestHost {
  using TestHost::TestHost;
  std::array<F, 4> weights(I s, F t) {
    bspline_basis(s, t, kWeights, kWeights + 4, kWeights + 8, kWeights + 12);
    return {mem.f32(kWeights), mem.f32(kWeights + 4), mem.f32(kWeights + 8), mem.f32(kWeights + 12)};
  }
};

struct Spline : vesk::test::CreatureTest<SplineHost> {};

// The clamped uniform cubic B-spline of 8 segments on [0, 8] (11 control
// points): segment k at t has the weights of basis functions k to k + 3 at k + t.
TEST_F(Spline, TheWeightsAreGslsClampedCubicBasis) {
  gsl_bspline_workspace* w = gsl_bspline_alloc(4, 9);
  gsl_bspline_knots_uniform(0.0, 8.0, w);
  gsl_vector* b = gsl_vector_alloc(11);
  // The weights are sums of terms up to 4.5, so the rounding of single
  // precision shows on the scale of 1: errors are counted in its ulps.
  double worst = 0;
  for (I k = 0; k < 8; ++k)
    for (int i = 0; i <= 100; ++i) {
      const F t = static_cast<F>(i) / 100.0f;
      gsl_bspline_eval(static_cast<double>(k) + static_cast<double>(t), b, w);
      const auto got = host.weights(2 * k, t);
      F sum = 0;
      for (U j = 0; j < 4; ++j) {
        const double want = gsl_vector_get(b, static_cast<std::size_t>(k) + j);
        worst = std::max(worst, std::abs(got[j] - want) / FLT_EPSILON);
        sum += got[j];
      }
      EXPECT_NEAR(sum, 1.0f, 4e-7f) << k << " " << t;
    }
  EXPECT_LE(worst, 4.0) << "a few ulps from the reference";
  gsl_vector_free(b);
  gsl_bspline_free(w);
  EXPECT_EQ(host.weights(0, 0.0f), (std::array<F, 4>{1, 0, 0, 0}));
  EXPECT_EQ(host.weights(14, 1.0f), (std::array<F, 4>{0, 0, 0, 1}));
}

TEST_F(Spline, OddOrLargeSegmentNumbersTakeTheInnerWeights) {
  for (F t : {0.0f, 0.25f, 0.5f, 1.0f}) {
    const auto inner = host.weights(4, t);
    for (I s : {1, 3, 7, 13, 16, 18, 255}) EXPECT_EQ(host.weights(s, t), inner) << s << " " << t;
  }
}

// ---- The slug.

struct Slug : vesk::test::CreatureTest<vesk::test::PropCreatureHost> {
  void SetUp() override {
    vesk::test::loadMatrix(host, {1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0});
    m.set16(kPresent, 2);
    m.setf32(kFloor, 0.0f);
    m.set32(kSlot, 0);
    m.setf32(kEye, 1000.0f);  // far off along x
    // Path 0: control point i at (10 i, 0, 5 i); path 1 at (10 i, 0, -5 i).
    for (U p = 0; p < 2; ++p)
      for (U i = 0; i < 9; ++i) {
        m.setf32(kPaths + 72 * p + 8 * i, 10.0f * static_cast<F>(i));
        m.setf32(kPaths + 72 * p + 8 * i + 4, (p == 0 ? 5.0f : -5.0f) * static_cast<F>(i));
      }
    host.define(kFrame, "slug", [this](U t) { host.kind141_slug_frame(t); });
    host.define(kBurst, "burst", [this](U t) { host.kind141_slug_burst(t); });
  }
  U slug(I setup) {
    const U t = host.task_create(kSpawn, 968);
    host.task_clear_work(t);
    m.set16(t + 100, static_cast<std::uint16_t>(setup));
    m.setf32(t + 36, 2.0f);
    host.kind141_slug(t);
    return t;
  }
  // A shot by the seats in bits (1: seat 0, 2: seat 1), as the shot test marks it.
  void shoot(U t, U seats) { m.set32(t + 88, m.u32(t + 88) | (seats << 1)); }
};

TEST_F(Slug, TheSpawnDrawsOnceAndCounts) {
  m.set16(kCount, 2);
  m.set16(kLive, 1);
  m.set32(kRand, 77);
  const U t = slug(0);
  EXPECT_EQ(m.u32(kRand), 77u * 1103515245u + 12345u) << "one draw";
  EXPECT_EQ(m.u32(t + 80), ((77u * 1103515245u + 12345u) >> 16) % 44);
  EXPECT_EQ(m.u32(t + 88), 0x401u);
  EXPECT_EQ(m.u32(t), kFrame);
  EXPECT_EQ(m.f32(t + 148), 0.5f);
  EXPECT_EQ(m.f32(t + 124), 1.1f);
  EXPECT_EQ(m.s16(kCount), 3);
  EXPECT_EQ(m.s16(kLive), 2);
  EXPECT_EQ(host.callsOf("take place"), 1);
}

TEST_F(Slug, ASegmentLastsOneHundredAndOneFramesAndItsFirstKeepsTheHeading) {
  const U t = slug(0);
  m.set32(t + 48, 0x1234);
  std::vector<int> frames;
  int n = 0, segment = 0;
  while ((m.u32(t + 88) & 0x80000000u) == 0 && n < 1000) {
    const U heading = m.u32(t + 48);
    ASSERT_TRUE(frame(t));
    ++n;
    if (m.f32(t + 780) == 0.01f) {
      EXPECT_EQ(m.u32(t + 48), heading) << "the segment's first frame";
    }
    if (m.s32(t + 748) != 2 * segment) {
      frames.push_back(n);
      segment = m.s32(t + 748) / 2;
      n = 0;
    }
  }
  EXPECT_EQ(frames, (std::vector<int>{101, 101, 101, 101})) << "then it leaps";
  EXPECT_EQ(m.s32(t + 748), 8);
  // On straight control points the path's point is the weighted sum, along
  // the line x = 2 z.
  EXPECT_NEAR(m.f32(t + 32), 2.0f * m.f32(t + 40), 1e-3f);
  EXPECT_NE(m.u32(t + 48), 0x1234u);
}

TEST_F(Slug, SetUpOneIsUnseenAndUnshootableForSixtyFrames) {
  const U t = slug(1);
  for (int n = 0; n < 60; ++n) {
    shoot(t, 1);
    ASSERT_TRUE(frame(t));
  }
  EXPECT_TRUE(host.models.empty());
  EXPECT_TRUE(host.listed.empty());
  EXPECT_EQ(m.u32(t), kFrame) << "not shot";
  m.set32(t + 88, 0x401);
  ASSERT_TRUE(frame(t));
  EXPECT_EQ(host.models.size(), 1u);
  EXPECT_EQ(host.listed.size(), 1u);
}

TEST_F(Slug, AShotScoresEightyAndBursts) {
  struct Case {
    U seats;
    int draws;
    I scorer;
  };
  for (const Case& c : {Case{1, 0, 0}, Case{2, 0, 1}, Case{3, 1, -1}}) {
    SCOPED_TRACE(c.seats);
    for (I s = 0; s < 2; ++s) m.set32(host.seat_record(s) + 8, static_cast<U>(-100));
    m.set16(kLive, 2);
    const U t = slug(0);
    const U scratch = host.localScratch;
    shoot(t, c.seats);
    const U before = m.u32(kRand);
    ASSERT_TRUE(frame(t));
    EXPECT_EQ(m.u32(kRand) != before, c.draws == 1);
    EXPECT_EQ(host.localScratch, scratch);
    const U s0 = m.u32(host.seat_record(0) + 8), s1 = m.u32(host.seat_record(1) + 8);
    if (c.scorer >= 0) {
      EXPECT_EQ(c.scorer == 0 ? s0 : s1, 0u) << "-100 + 80 is kept at 0";
      EXPECT_EQ(c.scorer == 0 ? s1 : s0, static_cast<U>(-100));
    } else {
      EXPECT_TRUE((s0 == 0) != (s1 == 0)) << "one of the two";
    }
    EXPECT_EQ(m.u32(t), kBurst);
    EXPECT_EQ(m.u32(t + 88) & 1, 0u);
    EXPECT_NE(m.u32(t + 88) & (1u << 28), 0u);
    EXPECT_NE(m.u32(t + 88) & (1u << 20), 0u) << "another lives";
    EXPECT_EQ(m.u32(t + 88) & 6, 0u) << "the shot bits are spent";
    EXPECT_EQ(m.s16(kLive), 2);
    EXPECT_EQ(std::count(host.cues.begin(), host.cues.end(), 0xA01341u), 1);
    host.cues.clear();
  }
  EXPECT_EQ(host.callsOf("prop_spurt_spawn"), 3);
}

TEST_F(Slug, TheLeapAlongXHitsTheSeatWithinThree) {
  for (I setup : {0, 1}) {
    SCOPED_TRACE(setup);
    host.hits.clear();
    const U t = slug(setup);
    m.set32(t + 752, 60);
    m.setf32(kEye, 40.0f);
    m.setf32(t + 32, 10.5f);
    ASSERT_TRUE(frame(t));
    ASSERT_NE(m.u32(t + 88) & 0x80000000u, 0u) << "within 30 it leaps";
    EXPECT_EQ(m.s32(t + 80), 1);
    // Each leap frame: x + 1.75, y + vy, vy - 0.0125 in double precision.
    F x = m.f32(t + 32), y = m.f32(t + 36), vy = m.f32(t + 124);
    int frames = 0;
    while (m.u32(t) == kFrame && frames < 100) {
      ASSERT_TRUE(frame(t));
      x += 1.75f;
      y += vy;
      vy = static_cast<F>(static_cast<double>(vy) - 0.0125);
      ASSERT_EQ(m.f32(t + 32), x);
      ASSERT_EQ(m.f32(t + 36), y);
      ASSERT_EQ(m.f32(t + 124), vy);
      ++frames;
    }
    EXPECT_LT(40.0f - x, 3.0f);
    EXPECT_GE(40.0f - (x - 1.75f), 3.0f);
    EXPECT_EQ(host.hits, std::vector<std::string>{std::to_string(1 - setup) + " 4"});
    EXPECT_EQ(m.u32(t), kBurst);
    EXPECT_EQ(m.u32(t + 88) & (1u << 28), 0u);
    const I count = m.s16(kCount);
    EXPECT_FALSE(frame(t)) << "a slug that hit is removed in its first burst frame";
    EXPECT_EQ(m.s16(kCount), count - 1);
  }
}

TEST_F(Slug, TheBurstShrinksToATenthThenBlinksUntilEighty) {
  const U t = slug(0);
  m.setf32(t + 36, 5.0f);
  shoot(t, 1);
  ASSERT_TRUE(frame(t));
  host.models.clear();
  std::vector<F> scales;
  std::vector<int> drawn;
  int n = 0;
  while (frame(t) && n < 300) {
    scales.push_back(m.f32(t + 148));
    drawn.push_back(static_cast<int>(host.models.size()));
    host.models.clear();
    ++n;
  }
  // 0.5 down by 0.015 a frame while above 0.1, drawn each frame; flat, it
  // blinks on the odd counts (the kill frame's animation step left 1) while
  // the count is at most 80.
  std::size_t shrinking = 0;
  while (shrinking < scales.size() && scales[shrinking] > 0.1f) ++shrinking;
  EXPECT_EQ(shrinking, 26u);
  for (std::size_t k = 0; k < shrinking; ++k) EXPECT_EQ(drawn[k], 1) << k;
  for (std::size_t k = shrinking; k < drawn.size(); ++k) EXPECT_EQ(drawn[k], k % 2 == 1 ? 1 : 0) << k;
  EXPECT_EQ(n, 80);
  EXPECT_EQ(m.f32(t + 36), 0.0f) << "fallen to the floor";
}

}  // namespace
