// Shadows: the projection along the light onto a plane, stored matrix 3 made
// of it and the camera, the cache that skips unchanged rebuilds, the floor
// under an object, and a light along the plane that keeps the last matrix.
#include <gtest/gtest.h>

#include <array>
#include <bit>
#include <cmath>
#include <random>

#include "tests/support/game_host.h"

namespace {

using vesk::port::A;
using vesk::port::Gxu;
using vesk::test::Board;
using vesk::test::TestHost;
using U = std::uint32_t;
using F = float;
using V = std::array<double, 3>;

constexpr U kObj = 0x510000;
constexpr U kPlane = 0x511000;
constexpr double kPi = 3.14159265358979323846;

// A host whose floor probe can answer with a given floor point and normal.
struct ShadowHost : TestHost {
  using TestHost::TestHost;
  bool fakeFloor = false;
  V floorPoint{}, floorNormal{};
  I floor_probe(U point, U outPoint, U outNormal, U outAttr) override {
    if (!fakeFloor) return TestHost::floor_probe(point, outPoint, outNormal, outAttr);
    for (U k = 0; k < 3; ++k) {
      mem.setf32(outPoint + 4 * k, static_cast<F>(floorPoint[k]));
      mem.setf32(outNormal + 4 * k, static_cast<F>(floorNormal[k]));
    }
    return 0;
  }
  int rebuilds() const {
    int n = 0;
    for (const Copro& c : coproCalls) n += c.fn == 117;
    return n;
  }
};

// p mapped by 12 coprocessor words: the images of the axes, then the translation.
V mapped(const std::array<double, 12>& m, const V& p) {
  V r;
  for (U j = 0; j < 3; ++j) r[j] = p[0] * m[j] + p[1] * m[3 + j] + p[2] * m[6 + j] + m[9 + j];
  return r;
}
double dot(const V& a, const V& b) { return a[0] * b[0] + a[1] * b[1] + a[2] * b[2]; }
V cross(const V& a, const V& b) {
  return {a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0]};
}
V minus(const V& a, const V& b) { return {a[0] - b[0], a[1] - b[1], a[2] - b[2]}; }
double norm(const V& a) { return std::sqrt(dot(a, a)); }

struct Shadows : ::testing::Test {
  Board board;
  ShadowHost game{board};
  // The camera: turned 30 degrees about y and moved; stored matrix 1 is its inverse.
  std::array<double, 12> camera{}, inverse{};

  void SetUp() override {
    game.heap_reset();
    const double c = std::cos(kPi / 6), s = std::sin(kPi / 6);
    camera = {c, 0, -s, 0, 1, 0, s, 0, c, 1, 2, 3};
    inverse = {c, 0, s, 0, 1, 0, -s, 0, c, 0, 0, 0};
    const V t = mapped(inverse, {camera[9], camera[10], camera[11]});
    for (U j = 0; j < 3; ++j) inverse[9 + j] = -t[j];
    vesk::test::loadMatrix(game, floats(inverse), 1);
    vesk::test::loadMatrix(game, floats(camera));
    game.coproCalls.clear();
  }
  static std::array<F, 12> floats(const std::array<double, 12>& m) {
    std::array<F, 12> f;
    for (U k = 0; k < 12; ++k) f[k] = static_cast<F>(m[k]);
    return f;
  }
  void light(U aboutX, U aboutY) {
    board.mem.set32(A::kShadowLight, aboutX);
    board.mem.set32(A::kShadowLight + 4, aboutY);
  }
  std::array<double, 12> words(U at) {
    std::array<double, 12> m;
    for (U k = 0; k < 12; ++k) m[k] = board.mem.f32(at + 4 * k);
    return m;
  }
  std::array<double, 12> stored(U slot) {
    std::array<double, 12> m;
    for (U k = 0; k < 12; ++k) m[k] = game.gxu.bank[Gxu::kSlotBase + 12 * slot + k];
    return m;
  }
  void plane(const V& n, double d) {
    for (U k = 0; k < 3; ++k) board.mem.setf32(kPlane + 4 * k, static_cast<F>(n[k]));
    board.mem.setf32(kPlane + 12, static_cast<F>(d));
  }
  std::array<F, 4> cache() {
    return {board.mem.f32(A::kShadowPlane), board.mem.f32(A::kShadowPlane + 4), board.mem.f32(A::kShadowPlane + 8),
            board.mem.f32(A::kShadowPlane + 12)};
  }
};

// The light (0, 0, 1) turned about x, then about y, by 16-bit angles: a
// quarter turn about x points it up, one about y along -x.
V lightOf(U aboutX, U aboutY) {
  const double x = 2 * kPi * static_cast<double>(aboutX & 0xFFFF) / 65536;
  const double y = 2 * kPi * static_cast<double>(aboutY & 0xFFFF) / 65536;
  const V turned = {0, std::sin(x), std::cos(x)};
  return {turned[0] * std::cos(y) - turned[2] * std::sin(y), turned[1],
          turned[0] * std::sin(y) + turned[2] * std::cos(y)};
}

TEST_F(Shadows, ProjectionFlattensAlongTheLightOntoThePlane) {
  std::mt19937 rng(11);
  std::uniform_real_distribution<double> unit(-1, 1);
  for (int round = 0; round < 40; ++round) {
    const U ax = rng() & 0xFFFF, ay = rng() & 0xFFFF;
    V n = {unit(rng), unit(rng), unit(rng)};
    const double len = norm(n);
    for (double& c : n) c /= len;
    const V l = lightOf(ax, ay);
    if (std::fabs(dot(n, l)) < 0.2) continue;  // a grazing light stretches the shadow without end
    const double d = 10 * unit(rng);
    light(ax, ay);
    plane(n, d);
    game.shadow_projection(kPlane);
    const auto p = words(A::kShadowMatrix);
    const auto m3 = stored(3);
    for (int k = 0; k < 5; ++k) {
      const V q = {20 * unit(rng), 20 * unit(rng), 20 * unit(rng)};
      const V flat = mapped(p, q);
      EXPECT_NEAR(dot(n, flat) + d, 0, 1e-3) << round;
      const V along = minus(flat, q);
      EXPECT_LE(norm(cross(along, l)), 1e-4 * (1 + norm(along))) << round;
      // Stored matrix 3: back to the world, flattened, through the camera.
      const V view = mapped(camera, q);
      const V want = mapped(camera, mapped(p, mapped(inverse, view)));
      const V got = mapped(m3, view);
      for (U j = 0; j < 3; ++j) EXPECT_NEAR(got[j], want[j], 1e-3) << round;
    }
    EXPECT_EQ(cache(), (std::array<F, 4>{static_cast<F>(n[0]), static_cast<F>(n[1]), static_cast<F>(n[2]),
                                         static_cast<F>(d)}));
    EXPECT_EQ(board.mem.u32(A::kShadowCache), ax);
    EXPECT_EQ(board.mem.u32(A::kShadowCache + 4), ay);
  }
  // The current matrix is the camera's again.
  for (U k = 0; k < 12; ++k) EXPECT_FLOAT_EQ(game.gxu.m[k], static_cast<F>(camera[k]));
  EXPECT_EQ(game.gxu.depth, 0);
}

TEST_F(Shadows, RebuildsOnlyForAnotherPlaneOrLight) {
  light(0xE000, 0x1000);
  struct Step {
    const char* what;
    F height;
    U aboutX;
    int rebuilds;
  } steps[] = {
      {"first", 2.0f, 0xE000, 1},         {"same height", 2.0f, 0xE000, 1}, {"another height", 3.0f, 0xE000, 2},
      {"light turned", 3.0f, 0xE100, 3}, {"same again", 3.0f, 0xE100, 3},
  };
  for (const Step& s : steps) {
    board.mem.set32(A::kShadowLight, s.aboutX);
    game.shadow_setup(s.height);
    EXPECT_EQ(game.rebuilds(), s.rebuilds) << s.what;
  }
  // The floor under an object: the same floor keeps the matrix, another rebuilds it.
  game.fakeFloor = true;
  game.floorNormal = {0, 0.6, 0.8};
  game.floorPoint = {1, 2, 3};
  game.shadow_update(kObj);
  game.shadow_update(kObj);
  EXPECT_EQ(game.rebuilds(), 4);
  EXPECT_EQ(cache(), (std::array<F, 4>{0, 0.6f, 0.8f, -(2 * 0.6f + 3 * 0.8f)}));
  game.floorPoint = {1, 2, 4};
  game.shadow_update(kObj);
  EXPECT_EQ(game.rebuilds(), 5);
}

TEST_F(Shadows, HorizontalPlaneWordsAndALightStraightDown) {
  // Straight down: the footprint right below the model.
  light(0xC000, 0x2345);
  game.shadow_setup(-4.0f);
  const auto p = words(A::kShadowMatrix);
  EXPECT_EQ(p, (std::array<double, 12>{1, 0, 0, 0, 0, 0, 0, 0, 1, 0, -4, 0}));
  // Slanted: the general projection onto y = h gives the same words.
  light(0xD000, 0x3000);
  game.shadow_setup(1.5f);
  const auto slanted = words(A::kShadowMatrix);
  const V l = lightOf(0xD000, 0x3000);
  const double want[12] = {1, 0, 0, -l[0] / l[1], 0, -l[2] / l[1], 0, 0, 1, 1.5 * l[0] / l[1], 1.5, 1.5 * l[2] / l[1]};
  for (U k = 0; k < 12; ++k) EXPECT_NEAR(slanted[k], want[k], 1e-4) << k;
}

TEST_F(Shadows, OverNoFloorTheDefaultFloorTakesIt) {
  board.mem.setf32(A::kDefaultFloor, -7.5f);
  const F up[3] = {0, 1, 0};
  for (U k = 0; k < 3; ++k) board.mem.setf32(0x45FD0 + 4 * k, up[k]);
  board.mem.setf32(kObj + 32, 12);
  board.mem.setf32(kObj + 40, -3);
  light(0xE000, 0);
  game.shadow_update(kObj);
  EXPECT_EQ(cache(), (std::array<F, 4>{0, 1, 0, 7.5f}));
  EXPECT_NEAR(words(A::kShadowMatrix)[10], -7.5, 1e-6);
}

// With the light along the plane there is no projection: the last matrix,
// the stored matrix 3 and the cache stay, and nothing infinite is stored.
TEST_F(Shadows, LightAlongThePlaneKeepsTheLastMatrix) {
  light(0xE000, 0);
  game.shadow_setup(2.0f);
  const auto before = words(A::kShadowMatrix);
  const auto m3 = stored(3);
  const auto cached = cache();
  light(0, 0);  // along +z, level with the floor
  game.shadow_setup(1.0f);
  plane({1, 0, 0}, 4);  // a wall facing along x
  game.shadow_projection(kPlane);
  plane({0, 0, 0}, 4);  // no normal at all
  game.shadow_projection(kPlane);
  EXPECT_EQ(words(A::kShadowMatrix), before);
  EXPECT_EQ(stored(3), m3);
  EXPECT_EQ(cache(), cached);
  EXPECT_EQ(game.rebuilds(), 1);
}

}  // namespace
