#include "port/gxu.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <set>
#include <vector>

namespace {

using vesk::port::Gxu;

std::uint32_t bits(float f) { return std::bit_cast<std::uint32_t>(f); }

// Calls one function with float arguments.
Gxu::Out callf(Gxu& g, int fn, std::vector<float> args = {}, bool* served = nullptr) {
  std::vector<std::uint32_t> w;
  for (float f : args) w.push_back(bits(f));
  w.resize(16);
  Gxu::Out out;
  const bool ok = g.call(fn, w.data(), static_cast<std::int32_t>(args.size()), out);
  if (served) *served = ok;
  return out;
}

// Calls one function with integer (angle, slot, list) arguments.
Gxu::Out calli(Gxu& g, int fn, std::vector<std::uint32_t> args) {
  const auto n = static_cast<std::int32_t>(args.size());
  args.resize(16);
  Gxu::Out out;
  g.call(fn, args.data(), n, out);
  return out;
}

std::array<float, 12> matrixOf(Gxu& g) {
  const Gxu::Out out = callf(g, 17);
  std::array<float, 12> m;
  for (int k = 0; k < 12; ++k) m[k] = out.f(k);
  return m;
}

TEST(GxuCall, ServesExactlyItsFunctionNumbers) {
  const std::set<int> served = {5,   6,   7,   8,   9,   10,  12,  15,  16,  17,  18,  19,
                                20,  21,  22,  25,  26,  27,  28,  29,  30,  31,  32,  33,
                                45,  82,  98,  110, 111, 113, 115, 116, 117, 118, 119, 122,
                                123, 125, 127, 131, 132, 134, 135, 136, 137};
  std::vector<std::uint32_t> rom(512);
  for (int fn = -3; fn <= 140; ++fn) {
    Gxu g(rom.data(), rom.size());
    std::uint32_t args[16] = {};
    Gxu::Out out;
    out.count = 99;
    out.invalid = 99;
    const bool ok = g.call(fn, args, 16, out);
    EXPECT_EQ(ok, served.count(fn) == 1) << fn;
    if (!ok) {
      EXPECT_EQ(out.count, 0) << fn;
      EXPECT_EQ(out.invalid, 0u) << fn;
    }
  }
  Gxu g(rom.data(), rom.size());
  bool ok = true;
  const Gxu::Out out = callf(g, 11, {1, 2, 3}, &ok);
  EXPECT_FALSE(ok);
  EXPECT_EQ(out.count, 0);
}

TEST(GxuCall, NewObjectAndMatrixBasics) {
  Gxu g(nullptr, 0);
  const Gxu::Out zero = callf(g, 17);
  ASSERT_EQ(zero.count, 12);
  for (int k = 0; k < 12; ++k) EXPECT_EQ(zero.words[k], 0u) << k;

  callf(g, 16);
  Gxu::Out p = callf(g, 26, {1, 2, 3});
  ASSERT_EQ(p.count, 3);
  EXPECT_EQ(p.f(0), 1.0f);
  EXPECT_EQ(p.f(1), 2.0f);
  EXPECT_EQ(p.f(2), 3.0f);
  EXPECT_EQ(g.last, 3.0f);
  EXPECT_TRUE(g.lastOk);

  callf(g, 18, {10, 0, 0});
  p = callf(g, 26, {0, 0, 0});
  EXPECT_EQ(p.f(0), 10.0f);
  EXPECT_EQ(p.f(1), 0.0f);
  const Gxu::Out t = callf(g, 32);
  EXPECT_EQ(t.f(0), 10.0f);

  // Scaling rows then translating moves along the scaled rows.
  callf(g, 19, {2, 3, 4});
  callf(g, 18, {1, 1, 1});
  const Gxu::Out t2 = callf(g, 32);
  EXPECT_EQ(t2.f(0), 12.0f);
  EXPECT_EQ(t2.f(1), 3.0f);
  EXPECT_EQ(t2.f(2), 4.0f);

  callf(g, 135, {0, 1, 0, -1, 0, 0, 0, 0, 1});
  callf(g, 136, {5, 6, 7});
  const auto m = matrixOf(g);
  EXPECT_EQ(m, (std::array<float, 12>{0, 1, 0, -1, 0, 0, 0, 0, 1, 5, 6, 7}));
  // x*r0 + y*r1 + z*r2 + T with r0 = (0, 1, 0), r1 = (-1, 0, 0).
  p = callf(g, 26, {1, 2, 3});
  EXPECT_EQ(p.f(0), 3.0f);
  EXPECT_EQ(p.f(1), 7.0f);
  EXPECT_EQ(p.f(2), 10.0f);
}

TEST(GxuCall, StackSavesFifteenLevels) {
  Gxu g(nullptr, 0);
  callf(g, 16);
  const auto first = matrixOf(g);
  for (int k = 0; k < 16; ++k) {
    callf(g, 5);
    callf(g, 18, {1, 0, 0});  // each level differs
  }
  EXPECT_EQ(g.depth, 16);
  EXPECT_EQ(g.top, 32 + 15 * 12);
  const auto deepest = matrixOf(g);
  calli(g, 6, {});  // the sixteenth level was not saved: only counts down
  EXPECT_EQ(matrixOf(g), deepest);
  for (int k = 0; k < 15; ++k) calli(g, 6, {});
  EXPECT_EQ(g.depth, 0);
  EXPECT_EQ(g.top, 32);
  EXPECT_EQ(matrixOf(g), first);
  calli(g, 6, {});  // underflow does nothing
  EXPECT_EQ(g.depth, 0);
  EXPECT_EQ(g.top, 32);

  for (int k = 0; k < 3; ++k) calli(g, 5, {});
  const Gxu::Out d = calli(g, 25, {});
  ASSERT_EQ(d.count, 1);
  EXPECT_EQ(d.i(0), 3);
  calli(g, 8, {});
  EXPECT_EQ(g.depth, 0);
  EXPECT_EQ(g.top, 32);

  // Push multiplies the register by m0.
  g.last = 3.0f;
  callf(g, 7, {2, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0});
  calli(g, 5, {});
  EXPECT_EQ(g.last, 6.0f);
}

TEST(GxuCall, StoredSlots) {
  Gxu g(nullptr, 0);
  callf(g, 7, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12});
  calli(g, 117, {2});
  EXPECT_EQ(g.bank[248 + 24], 1.0f);
  EXPECT_EQ(g.bank[248 + 24 + 11], 12.0f);
  EXPECT_EQ(g.last, std::bit_cast<float>(2u));
  callf(g, 16);
  calli(g, 115, {2});
  EXPECT_EQ(matrixOf(g), (std::array<float, 12>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}));
  calli(g, 115, {70});  // beyond the bank: zeros
  EXPECT_EQ(matrixOf(g), (std::array<float, 12>{}));
  calli(g, 117, {64});  // slot 64 lies partly in the bank: words past 1023 are dropped
  calli(g, 117, {0xFFFFFFFF});  // a negative slot: dropped, no crash
  EXPECT_EQ(g.bank.size(), 1024u);

  callf(g, 16);
  calli(g, 116, {2});  // push, then load
  EXPECT_EQ(g.depth, 1);
  EXPECT_EQ(matrixOf(g)[0], 1.0f);
  calli(g, 6, {});
  EXPECT_EQ(matrixOf(g)[0], 1.0f);  // the identity was saved
  EXPECT_EQ(matrixOf(g)[1], 0.0f);

  // 118: the slot applied first; 119: the current matrix applied first.
  callf(g, 7, {0, 1, 0, -1, 0, 0, 0, 0, 1, 0, 0, 0});  // quarter turn
  calli(g, 117, {3});
  callf(g, 7, {1, 0, 0, 0, 1, 0, 0, 0, 1, 5, 0, 0});  // translation
  calli(g, 118, {3});
  EXPECT_EQ(g.last, 0.0f);  // element 9 of the slot
  Gxu::Out p = callf(g, 26, {1, 0, 0});
  EXPECT_EQ(p.f(0), 5.0f);
  EXPECT_EQ(p.f(1), 1.0f);
  callf(g, 7, {1, 0, 0, 0, 1, 0, 0, 0, 1, 5, 0, 0});
  calli(g, 119, {3});
  EXPECT_EQ(g.last, 5.0f);  // element 9 before the product
  p = callf(g, 26, {1, 0, 0});
  EXPECT_EQ(p.f(0), 0.0f);
  EXPECT_EQ(p.f(1), 6.0f);
}

TEST(GxuCall, RotationsAnglesAndInverse) {
  Gxu g(nullptr, 0);
  callf(g, 16);
  calli(g, 22, {0x4000});
  const auto m = matrixOf(g);
  EXPECT_EQ(m[0], -0.0f);
  EXPECT_EQ(m[1], -0.99999988f);  // rows, not columns: the transpose of pm's rotate_z
  EXPECT_EQ(m[3], 0.99999988f);
  EXPECT_EQ(g.last, -0.0f);
  EXPECT_TRUE(g.lastOk);

  const Gxu::Out a = callf(g, 10, {0, 1});
  ASSERT_EQ(a.count, 1);
  EXPECT_EQ(a.i(0), 16383);
  EXPECT_EQ(a.invalid, 0u);
  g.lastOk = false;
  const Gxu::Out none = callf(g, 10, {0, 0});
  EXPECT_EQ(none.invalid, 1u);

  const Gxu::Out s = calli(g, 27, {0x2000});
  EXPECT_EQ(s.f(0), 0.70710671f);
  const Gxu::Out sc = calli(g, 30, {0x8000, bits(2.0f)});
  EXPECT_EQ(sc.f(0), -1.99999976f);
  EXPECT_EQ(g.last, sc.f(0));

  // 134 is three rotations, z then y then x.
  Gxu h(nullptr, 0), k(nullptr, 0);
  callf(h, 16);
  calli(h, 134, {0x1000, 0x2000, 0x3000});
  callf(k, 16);
  calli(k, 22, {0x1000});
  calli(k, 21, {0x2000});
  calli(k, 20, {0x3000});
  EXPECT_EQ(matrixOf(h), matrixOf(k));

  Gxu inv(nullptr, 0);
  callf(inv, 7, {1, 0, 0, 0, 1, 0, 0, 0, 1, 1, 2, 3});
  callf(inv, 122);
  EXPECT_EQ(matrixOf(inv), (std::array<float, 12>{1, 0, 0, 0, 1, 0, 0, 0, 1, -1, -2, -3}));
  EXPECT_EQ(inv.last, 1.0f);
  // A general matrix times its inverse is the identity, to rounding.
  Gxu gen(nullptr, 0);
  callf(gen, 16);
  calli(gen, 134, {0x1234, 0x2345, 0x3456});
  callf(gen, 19, {2, 3, 0.5f});
  callf(gen, 18, {4, -5, 6});
  const auto before = matrixOf(gen);
  callf(gen, 122);
  const auto after = matrixOf(gen);
  float prod[12];
  Gxu::mul(before.data(), after.data(), prod);
  for (int i = 0; i < 12; ++i) EXPECT_NEAR(prod[i], (i % 4 == 0 && i < 9) ? 1 : 0, 1e-5) << i;
}

TEST(GxuCall, VectorFunctions) {
  Gxu g(nullptr, 0);
  Gxu::Out o = callf(g, 12, {0, 3, 4});
  EXPECT_FLOAT_EQ(o.f(2), 0.8f);
  EXPECT_FALSE(g.lastOk);
  o = callf(g, 31, {1, 2, 3, 4, 6, 15});
  EXPECT_FLOAT_EQ(o.f(0), 13.0f);
  o = callf(g, 45, {4});
  EXPECT_EQ(o.f(0), 2.0f);
  o = callf(g, 137, {1, 0, 0, 0, 2, 0});
  EXPECT_EQ(o.f(0), 0.0f);
  EXPECT_EQ(g.last, 1.0f);
  o = callf(g, 137, {3, 0, 0, 5, 0, 0});
  EXPECT_FLOAT_EQ(o.f(0), 1.0f);

  o = callf(g, 15, {-1, 0, 0});
  ASSERT_EQ(o.count, 2);
  EXPECT_EQ(o.i(0), 16383);
  o = callf(g, 131, {0, -1, 0});  // (a1, a2, a0)
  EXPECT_EQ(o.i(0), 16383);
  o = callf(g, 132, {0, 0, 0});  // zero vector: the length stands in for the register
  ASSERT_EQ(o.count, 3);
  EXPECT_EQ(o.i(0), 0);
  EXPECT_EQ(o.invalid, 0u);
  EXPECT_EQ(o.f(2), 0.0f);
  o = callf(g, 82, {0, 0, 5});
  ASSERT_EQ(o.count, 3);
  EXPECT_EQ(o.i(0), 0);
  EXPECT_EQ(o.i(1), 0);
  EXPECT_FLOAT_EQ(o.f(2), 5.0f);
  o = callf(g, 82, {0, 4, 3});
  EXPECT_NEAR(o.f(2), 5.0f, 1e-3);  // through the pitch, which is whole units
}

TEST(GxuCall, AngleWordsComeFromTheCallersArray) {
  // The rotation reads its angle from the caller's words even when the count
  // passed does not cover it.
  Gxu g(nullptr, 0), h(nullptr, 0);
  callf(g, 16);
  callf(h, 16);
  std::uint32_t args[16] = {0x4000};
  Gxu::Out out;
  g.call(20, args, 0, out);
  calli(h, 20, {0x4000});
  EXPECT_EQ(matrixOf(g), matrixOf(h));
  // Float words beyond the count read zero.
  std::uint32_t f[16] = {bits(1), bits(2), bits(3)};
  g.call(26, f, 2, out);
  EXPECT_EQ(g.last, 0.0f);
}

TEST(GxuCall, MatrixAngles) {
  Gxu g(nullptr, 0);
  callf(g, 16);
  Gxu::Out o = callf(g, 111);
  ASSERT_EQ(o.count, 3);
  EXPECT_EQ(o.i(0), 0);
  EXPECT_EQ(o.i(1), 0);
  EXPECT_EQ(o.i(2), 0);
  EXPECT_FALSE(g.lastOk);
  EXPECT_EQ(g.depth, 0);

  calli(g, 22, {0x2000});  // a roll of an eighth turn about z
  const auto m = matrixOf(g);
  o = callf(g, 111);
  EXPECT_EQ(o.i(0), 0);
  EXPECT_EQ(o.i(1), 0);
  EXPECT_NEAR(o.i(2), 8192, 2);
  EXPECT_EQ(matrixOf(g), m);  // restored

  // A zero matrix has no heading: both angles marked.
  Gxu z(nullptr, 0);
  z.lastOk = false;
  o = callf(z, 113);
  ASSERT_EQ(o.count, 3);
  EXPECT_EQ(o.invalid, 0b101u);
  EXPECT_EQ(z.depth, 0);
}

TEST(GxuOut, PutMarksInvalidWords) {
  Gxu::Out out;
  out.putf(2.5f, false);
  EXPECT_EQ(out.invalid, 1u);
  out.putf(1.0f);
  out.puti(-3, false);
  EXPECT_EQ(out.count, 3);
  EXPECT_EQ(out.invalid, 0b101u);
  EXPECT_EQ(out.f(0), 2.5f);
  EXPECT_EQ(out.i(2), -3);
  for (int k = 0; k < 20; ++k) out.putf(1.0f);  // never past 12 words
  EXPECT_EQ(out.count, 12);
}

TEST(GxuCall, IsPlainCopyableState) {
  std::vector<std::uint32_t> rom(16);
  Gxu g(rom.data(), rom.size());
  callf(g, 16);
  callf(g, 18, {1, 2, 3});
  calli(g, 117, {1});
  calli(g, 5, {});
  const Gxu saved = g;
  callf(g, 18, {9, 9, 9});
  calli(g, 117, {1});
  calli(g, 5, {});
  g = saved;
  EXPECT_EQ(g.depth, 1);
  EXPECT_EQ(matrixOf(g)[9], 1.0f);
  calli(g, 115, {1});
  EXPECT_EQ(matrixOf(g)[10], 2.0f);
  EXPECT_EQ(g.rom, rom.data());
}

// A contraction of multiply and add into one rounding would change this
// result: (1 + 2^-12)^2 rounds to 1 + 2^-11 on its own, so the two products
// cancel exactly; fused, 2^-24 would remain.
TEST(GxuDeterminism, NoFusedMultiplyAdd) {
  Gxu g(nullptr, 0);
  const float e = 1.0f + 0x1p-12f;
  callf(g, 7, {e, 0, 0, -e, 0, 0, 0, 0, 0, 0, 0, 0});
  const Gxu::Out p = callf(g, 26, {e, e, 0});
  EXPECT_EQ(p.f(0), 0.0f);
  EXPECT_FALSE(std::signbit(p.f(0)));
}

}  // namespace
