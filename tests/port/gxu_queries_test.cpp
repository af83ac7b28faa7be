#include <gtest/gtest.h>

#include <bit>
#include <vector>

#include "port/gxu.h"

namespace {

using vesk::port::Gxu;

std::uint32_t bits(float f) { return std::bit_cast<std::uint32_t>(f); }

// A coprocessor data ROM built word by word.
struct Rom {
  std::vector<std::uint32_t> w = std::vector<std::uint32_t>(1024);

  std::uint32_t put(std::uint32_t at, std::initializer_list<float> fs) {
    for (float f : fs) set(at++, bits(f));
    return at;
  }
  void set(std::uint32_t at, std::uint32_t v) {
    if (at >= w.size()) w.resize(at + 1);
    w[at] = v;
  }
  // A horizontal square [x0, x1] x [z0, z1] at height y, seen from above.
  std::uint32_t square(std::uint32_t at, float y, float x0, float x1, float z0, float z1,
                       std::uint32_t attribute) {
    at = put(at, {0, 1, 0, -y});
    set(at++, 1);  // drop y
    at = put(at, {x0, y, z0, x1, y, z0, x1, y, z1, x0, y, z1});
    set(at++, attribute);
    return at;
  }
  // Collision list `list` at word head with the given polygons.
  void list(std::uint32_t list, std::uint32_t head, std::uint32_t count) {
    set(256 + list, head);
    set(head, count);
  }
  // A curve of 8 keys at t = 0..7 with values v[i] and zero tangents.
  void curve(std::uint32_t at, const float (&v)[8]) {
    set(at, (3u << 16) | 8u);  // three levels, first step 8 words
    for (int i = 0; i < 8; ++i) put(at + 1 + 4 * i, {static_cast<float>(i), v[i], 0, 0});
  }
  Gxu gxu() const { return Gxu(w.data(), w.size()); }
};

Gxu::Out ray(const Gxu& g, std::uint32_t list, std::array<float, 3> p, std::array<float, 3> d) {
  Gxu::Out out;
  g.rayTest(list, p.data(), d.data(), out);
  return out;
}

TEST(GxuRay, HitsASquareFromAbove) {
  Rom rom;
  rom.list(3, 400, 1);
  rom.square(407, 0.0f, -1, 1, -1, 1, 0xABCD);
  const Gxu g = rom.gxu();

  const Gxu::Out hit = ray(g, 3, {0.25f, 10, 0.5f}, {0, -1, 0});
  ASSERT_EQ(hit.count, 9);
  EXPECT_EQ(hit.f(0), 1.0f);
  EXPECT_EQ(hit.f(1), 0.25f);
  EXPECT_EQ(hit.f(2), 0.0f);
  EXPECT_EQ(hit.f(3), 0.5f);
  EXPECT_EQ(hit.f(4), 100.0f);  // the squared distance
  EXPECT_EQ(hit.words[5], bits(0));
  EXPECT_EQ(hit.words[6], bits(1));
  EXPECT_EQ(hit.words[7], bits(0));
  EXPECT_EQ(hit.words[8], 0xABCDu);

  struct Miss {
    const char* what;
    std::array<float, 3> p, d;
  } misses[] = {
      {"from below", {0.25f, -10, 0.5f}, {0, -1, 0}},
      {"beside", {3, 10, 0}, {0, -1, 0}},
      {"parallel", {0, 1, 0}, {1, 0, 0}},
      {"upwards from above", {0, 10, 0}, {0, 1, 0}},
  };
  for (const Miss& m : misses) {
    const Gxu::Out out = ray(g, 3, m.p, m.d);
    ASSERT_EQ(out.count, 1) << m.what;
    EXPECT_EQ(out.f(0), -1.0f) << m.what;
  }
  // The same square through function 98: the list number is an integer word.
  Gxu c = g;
  std::uint32_t args[16] = {3, bits(0.25f), bits(10), bits(0.5f), bits(0), bits(-1), bits(0)};
  Gxu::Out out;
  ASSERT_TRUE(c.call(98, args, 7, out));
  EXPECT_EQ(out.count, 9);
  EXPECT_EQ(out.words[8], 0xABCDu);
  EXPECT_FALSE(c.lastOk);
}

TEST(GxuRay, ReportsTheNearestAndTheFirstOfEqual) {
  Rom rom;
  rom.list(0, 300, 3);
  std::uint32_t at = rom.square(307, 0.0f, -1, 1, -1, 1, 1);
  at = rom.square(at, 5.0f, -1, 1, -1, 1, 2);  // nearer, later in the list
  rom.square(at, 5.0f, -2, 2, -2, 2, 3);       // as near: the first stays
  const Gxu::Out out = ray(rom.gxu(), 0, {0, 10, 0}, {0, -1, 0});
  ASSERT_EQ(out.count, 9);
  EXPECT_EQ(out.words[8], 2u);
  EXPECT_EQ(out.f(2), 5.0f);
  EXPECT_EQ(out.f(4), 25.0f);
}

TEST(GxuRay, EmptyAndOutOfRomListsMiss) {
  Rom rom;
  rom.list(1, 500, 0);
  rom.set(256 + 2, 0x7FFFFFFF);           // a head beyond the ROM
  rom.list(4, 1000, 0xFFFFFFFF);         // a count that runs past the ROM's end
  rom.square(1007, 0.0f, -1, 1, -1, 1, 9);
  const Gxu g = rom.gxu();
  for (std::uint32_t list : {1u, 2u, 77u}) {
    const Gxu::Out out = ray(g, list, {0, 10, 0}, {0, -1, 0});
    ASSERT_EQ(out.count, 1) << list;
    EXPECT_EQ(out.f(0), -1.0f) << list;
  }
  const Gxu::Out out = ray(g, 4, {0, 10, 0}, {0, -1, 0});
  EXPECT_EQ(out.words[8], 9u);
}

TEST(GxuView, ParametersAndSphereVisibility) {
  Gxu g(nullptr, 0);
  std::uint32_t args[16] = {bits(248), bits(7)};
  Gxu::Out out;
  g.call(125, args, 2, out);
  EXPECT_EQ(g.bank[2], 248.0f);
  EXPECT_EQ(g.bank[3], 7.0f);
  EXPECT_EQ(g.bank[5], 1.4142135f);
  EXPECT_FLOAT_EQ(g.bank[4], 1.4142135f);
  EXPECT_EQ(g.last, 248.0f);
  // An identity view in slot 0.
  g.call(16, args, 0, out);
  std::uint32_t slot0[16] = {0};
  g.call(117, slot0, 1, out);

  struct Case {
    float x, y, z, r, seen;
  } cases[] = {
      {0, 0, 10, 0, 1},     {0, 0, -10, 0, -1},  {0, 0, -10, 10, 1},  // behind, enclosing the eye
      {30, 0, 10, 0, -1},   {30, 0, 10, 25, 1},  {0, 9, 10, 0, -1},
  };
  for (const Case& c : cases)
    EXPECT_EQ(g.sphereVisible(c.x, c.y, c.z, c.r), c.seen) << c.x << "," << c.y << "," << c.z;
  EXPECT_EQ(g.depth, 0);
  EXPECT_TRUE(g.lastOk);

  // With f = 256 the edges are exact: the right edge counts as inside, the
  // left as outside (+0 and a positive value have the same sign bit).
  std::uint32_t f256[16] = {bits(256), 0};
  g.call(125, f256, 2, out);
  EXPECT_EQ(g.sphereVisible(248, 0, 256, 0), 1.0f);
  EXPECT_EQ(g.sphereVisible(-248, 0, 256, 0), -1.0f);
  EXPECT_EQ(g.sphereVisible(0, 192, 256, 0), 1.0f);
  EXPECT_EQ(g.sphereVisible(0, -192, 256, 0), -1.0f);
  EXPECT_EQ(g.last, 0.0f);  // cx of the last test

  std::uint32_t sphere[16] = {bits(0), bits(0), bits(10), bits(0)};
  g.call(123, sphere, 4, out);
  ASSERT_EQ(out.count, 1);
  EXPECT_EQ(out.f(0), 1.0f);
}

TEST(GxuCurve, SearchAndHermiteSegments) {
  Rom rom;
  const float v[8] = {1, 11, 21, 31, 41, 51, 61, 71};
  rom.curve(600, v);
  const Gxu g = rom.gxu();
  for (int i = 0; i < 7; ++i) EXPECT_EQ(g.curve(600, static_cast<float>(i)), v[i]) << i;
  EXPECT_EQ(g.curve(600, 2.5f), 26.0f);  // zero tangents: halfway is the mean
  EXPECT_EQ(g.curve(600, 0.5f), 6.0f);
  EXPECT_EQ(g.curve(600, 6.5f), 66.0f);

  // A tangent bends the segment: p0 + m0 * u at small u.
  Rom bent;
  bent.curve(600, v);
  bent.put(600 + 1 + 4 * 3 + 2, {100});  // outgoing tangent of key 3
  const Gxu b = bent.gxu();
  EXPECT_GT(b.curve(600, 3.25f), g.curve(600, 3.25f));
  EXPECT_EQ(b.curve(600, 3.0f), 31.0f);

  // Fewer than two levels do not search; the call still ends.
  Rom flat;
  flat.set(700, 4);
  flat.put(701, {0, 5, 0, 0, 1, 6, 0, 0});
  (void)flat.gxu().curve(700, 0.5f);
}

TEST(GxuCurve, PathTableChannels) {
  Rom rom;
  rom.set(50, 800);  // path key 50: eight curve addresses at 800
  for (std::uint32_t j = 0; j < 8; ++j) {
    const std::uint32_t at = 820 + 40 * j;
    rom.set(800 + j, at);
    float v[8];
    for (float& x : v) x = j == 6 ? -1.0f : static_cast<float>(j) + 0.5f;
    rom.curve(at, v);
  }
  Gxu g = rom.gxu();
  std::uint32_t args[16] = {50, bits(2.0f)};
  Gxu::Out out;
  ASSERT_TRUE(g.call(110, args, 2, out));
  ASSERT_EQ(out.count, 8);
  for (int j = 0; j < 8; ++j) {
    if (j == 6)
      EXPECT_EQ(out.words[6], 65535u);
    else
      EXPECT_EQ(out.f(j), j + 0.5f) << j;
  }
  EXPECT_FALSE(g.lastOk);

  // A patch replaces ROM words for as long as it is set: here the path's
  // first curve address.
  const Gxu::Patch patch[] = {{800, 820 + 40 * 6}, {800, 820}};
  g.patch = patch;
  g.patchCount = 2;
  g.call(110, args, 2, out);
  EXPECT_EQ(out.f(0), -1.0f);
  EXPECT_EQ(g.word(800), 820u + 240);  // the first matching pair wins
  g.patch = nullptr;
  g.patchCount = 0;
  g.call(110, args, 2, out);
  EXPECT_EQ(out.f(0), 0.5f);
  EXPECT_EQ(g.word(0xFFFFFFFF), 0u);
}

}  // namespace
