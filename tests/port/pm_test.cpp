/*
 * Checks the sine and arctangent tables, the 3x4 matrix built on them and the table-driven atan2.
 * An angle is cut to a table index, the rotations take their sine and cosine from that entry, and
 * the products combine the results. Most comparisons are exact, because the values must match the
 * board's fixed-point ones and not the host's own trigonometry.
 */
#include "port/pm.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

namespace {

namespace pm = vesk::port::pm;

// The low 16 bits are taken as signed and divided by 16 towards zero, then wrapped to 4096. So
// 0x800F is -32753, which gives -2047 and index 2049, while 0xFFFF is -1 and gives 0. A plain
// shift would give 2048 and 4095.
TEST(PmTrig, IndexRule) {
  struct Case {
    std::uint32_t angle;
    int index;
  } cases[] = {
      {0xFFFF, 0},     {0xFFEF, 4095},  {0x8001, 2049},   {0x800F, 2049},    {0x8000, 2048},
      {0x0010, 1},     {0x001F, 1},     {0x000F, 0},      {0x7FFF, 2047},    {0x4000, 1024},
      {0x1234FFFF, 0}, {0xABCD4000, 1024},  // only the low 16 bits count
  };
  for (const Case& c : cases) EXPECT_EQ(pm::trigIndex(c.angle), c.index) << std::hex << c.angle;
}

TEST(PmTrig, TableHoldsTheBoardsFixedPointValues) {
  const auto& t = pm::trig_table().t;
  EXPECT_EQ(t[pm::trigIndex(0x4000)].sin, 1.0f);
  EXPECT_EQ(t[pm::trigIndex(0x4000)].cos, 0.0f);
  EXPECT_EQ(t[pm::trigIndex(0x8000)].sin, 0.0f);
  EXPECT_EQ(t[pm::trigIndex(0x8000)].cos, -1.0f);
  EXPECT_EQ(t[pm::trigIndex(0xC000)].sin, -1.0f);
  EXPECT_EQ(t[pm::trigIndex(0xC000)].cos, 0.0f);
  // The board's 43563 where rounding gives 43562, eight values in all.
  constexpr float k = 43563.0f / 65536.0f;
  // The eight places are mirror images of index 474: 2048 - 474 = 1574 for the sine, 1024 - 474 =
  // 550 for the cosine.
  EXPECT_EQ(t[474].sin, k);
  EXPECT_EQ(t[1574].sin, k);
  EXPECT_EQ(t[550].cos, k);
  EXPECT_EQ(t[3546].cos, k);
  EXPECT_EQ(t[1498].cos, -k);
  EXPECT_EQ(t[2598].cos, -k);
  EXPECT_EQ(t[2522].sin, -k);
  EXPECT_EQ(t[3622].sin, -k);
  // Every entry is a 16.16 value within half a step of the true sine and cosine.
  int atK = 0;
  for (int i = 0; i < 4096; ++i) {
    const double a = 2 * std::numbers::pi * i / 4096;
    for (auto [v, ref] : {std::pair{t[i].sin, std::sin(a)}, std::pair{t[i].cos, std::cos(a)}}) {
      // Scaling by a power of two is exact in a float, so this proves a whole number of steps.
      EXPECT_EQ(v * 65536.0f, std::floor(v * 65536.0f)) << i;
      // The bound is one whole step, as 43563 lies further from the true value than 43562 does.
      EXPECT_LE(std::fabs(v - ref), 1.0 / 65536) << i;
      atK += std::fabs(v) == k;
    }
  }
  EXPECT_EQ(atK, 8);
}

// Index 1024 stands for a ratio of 1 and a result of 2048 for half a turn, so 45 degrees is 512.
TEST(PmTrig, ArctangentTable) {
  const auto& t = pm::atan_table().t;
  EXPECT_EQ(t[0], 0);
  EXPECT_EQ(t[1024], 512);
  for (int i = 0; i < 1024; ++i)
    EXPECT_EQ(t[i], static_cast<int>(std::lround(std::atan(i / 1024.0) * 2048 / std::numbers::pi)))
        << i;
}

TEST(PmMatrix, RotationsUseTheTable) {
  pm::Matrix z;
  z.rotate_z(0x4000);
  const std::array<float, 12> rz{0, 1, 0, -1, 0, 0, 0, 0, 1, 0, 0, 0};
  for (int k = 0; k < 12; ++k) EXPECT_EQ(z.m[k], rz[k]) << k;

  pm::Matrix x;
  // A translation set beforehand must come through the rotation unchanged.
  x.m[9] = 5;
  x.rotate_x(0x4000);
  const std::array<float, 12> rx{1, 0, 0, 0, 0, 1, 0, -1, 0, 5, 0, 0};
  for (int k = 0; k < 12; ++k) EXPECT_EQ(x.m[k], rx[k]) << k;

  pm::Matrix y;
  y.rotate_y(0x4000);
  const std::array<float, 12> ry{0, 0, -1, 0, 1, 0, 1, 0, 0, 0, 0, 0};
  for (int k = 0; k < 12; ++k) EXPECT_EQ(y.m[k], ry[k]) << k;

  // An angle at an odd step uses the entry of its index, not the host's sine.
  pm::Matrix w;
  w.rotate_z(474 * 16);
  EXPECT_EQ(w.m[1], 43563.0f / 65536.0f);
}

TEST(PmMatrix, Products) {
  pm::Matrix a;
  a.rotate_z(0x2000);
  a.m[9] = 4, a.m[10] = 5, a.m[11] = 6;
  const pm::Matrix before = a;
  const pm::Matrix id;
  a.mul(id.m.data());
  EXPECT_EQ(a, before);
  a.mul_stored(id.m.data());
  EXPECT_EQ(a, before);

  // A pure translation applied first moves t by R*(1, 2, 3).
  pm::Matrix shift;
  // Elements 9 to 11 are the translation. The quarter turn's rows are (0, 1, 0), (-1, 0, 0) and
  // (0, 0, 1), so (1, 2, 3) becomes (2, -1, 3).
  shift.m[9] = 1, shift.m[10] = 2, shift.m[11] = 3;
  pm::Matrix r;
  r.rotate_z(0x4000);
  r.mul(shift.m.data());
  EXPECT_EQ(r.m[9], 2.0f);
  EXPECT_EQ(r.m[10], -1.0f);
  EXPECT_EQ(r.m[11], 3.0f);
  // Applied after, the translation is added as it is.
  pm::Matrix s;
  s.rotate_z(0x4000);
  s.mul_stored(shift.m.data());
  EXPECT_EQ(s.m[9], 1.0f);
  EXPECT_EQ(s.m[10], 2.0f);
  EXPECT_EQ(s.m[11], 3.0f);
  // mul and mul_stored compose in opposite orders.
  pm::Matrix p, q;
  p.rotate_x(0x1000);
  q.rotate_y(0x3000);
  // Copies, since both products overwrite the matrix they are called on.
  pm::Matrix pq = p, qp = q;
  pq.mul(q.m.data());
  qp.mul_stored(p.m.data());
  EXPECT_EQ(pq, qp);
}

// Results count 4096 to a full turn. For 0.5 over 1 the table entry is 512, which holds 302. An x
// of 0 gives a quarter turn with the sign of y, and 0 over 0 gives 1024.
TEST(PmAtan2, TableAngles) {
  struct Case {
    float y, x;
    int angle;
  } cases[] = {
      {0, 0, 1024},       {1, 1, 512},       {0, -1, 2048},     {-1, -1, -1536},
      {-0.5f, 0, -1024},  {20000, 1, 1024},  {0.00001f, 1, 0},  {1, 0, 1024},
      {0, 1, 0},          {1, -1, 1536},     {-1, 1, -512},     {0.5f, 1, 302},
  };
  for (const Case& c : cases) EXPECT_EQ(pm::atan2(c.y, c.x), c.angle) << c.y << "," << c.x;
}

TEST(PmAtan2, StaysInRangeOutsideItsDomain) {
  for (float v : {40000.0f, -40000.0f, std::nanf(""), INFINITY, -INFINITY, 1e30f}) {
    // Passing v twice covers infinity over infinity, whose ratio is NaN. Converting that to an
    // integer is undefined in C++, so the index has to be bounded some other way.
    for (float w : {1.0f, -1.0f, v}) {
      const int a = pm::atan2(v, w), b = pm::atan2(w, v);
      EXPECT_GE(a, -2048);
      EXPECT_LE(a, 2048);
      EXPECT_GE(b, -2048);
      EXPECT_LE(b, 2048);
    }
  }
}

}  // namespace
