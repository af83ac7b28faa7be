// Host geometry of PC Mode and boss mode: the table square root, vector and
// matrix angles, the matrix stack, the coprocessor conversions, the view test
// and the numbered copies of each operation.
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <fstream>
#include <functional>
#include <string>
#include <thread>

#include "tests/support/game_host.h"
#include "tests/support/run_tool.h"
#include "tests/support/temp_dir.h"

namespace {

namespace pm = vesk::port::pm;
using vesk::port::A;
using vesk::test::Board;
using vesk::test::TestHost;
using U = std::uint32_t;
using G = vesk::port::Game<A>;
using F = float;

constexpr U kWork = 0x510000;  // a free stretch of work memory for the tests

struct PcGeometry : ::testing::Test {
  Board board;
  TestHost game{board};

  void writeFloats(U addr, const std::array<float, 12>& v) {
    for (U k = 0; k < 12; ++k) board.mem.setf32(addr + 4 * k, v[k]);
  }
};

TEST(PcFastSqrt, WorkedValues) {
  struct Case {
    float x, root;
  } cases[] = {
      {4, 2}, {2, 1.4142135f}, {9, 3}, {0.25f, 0.5f}, {25, 5}, {100, 10}, {0, 7.666467e-20f},
  };
  for (const Case& c : cases) EXPECT_EQ(pm::fast_sqrt(c.x), c.root) << c.x;
  // Seven bits of precision, no interpolation: 3.1 (2 x 1.55) takes the entry of 2 x (1 + 70 / 128).
  EXPECT_EQ(pm::fast_sqrt(3.1f), static_cast<float>(std::sqrt(3.09375)));
}

// The table against Python's own rounding of the double-precision roots.
TEST(PcFastSqrt, TableMatchesPython) {
  vesk::test::TempDir dir;
  const std::string out = dir.file("table");
  ASSERT_EQ(vesk::test::runPython("import math, struct\n"
                                  "for k in range(256):\n"
                                  "    g = 2 if k >= 128 else 1\n"
                                  "    v = struct.unpack('<I', struct.pack('<f', math.sqrt(g * (1 + (k & 127) / 128))))[0]\n"
                                  "    print((v - 0x3F800000) % 2**32)\n",
                                  {}, out),
            0);
  std::ifstream in(out);
  const auto& table = pm::fast_sqrt_table();
  for (int k = 0; k < 256; ++k) {
    std::uint64_t want = 0;
    ASSERT_TRUE(in >> want) << k;
    EXPECT_EQ(table[k], want) << k;
  }
}

TEST(PcFastSqrt, BitPatterns) {
  struct Case {
    float x;
    U bits;
  } cases[] = {
      {1, 0x3F800000}, {4, 0x40000000}, {0.25f, 0x3F000000}, {100, 0x41200000},
      {2, 0x3FB504F3}, {3, 0x3FDDB3D7}, {10, 0x404A62C2},    {0, 0x1FB504F3},
  };
  for (const Case& c : cases) EXPECT_EQ(std::bit_cast<U>(pm::fast_sqrt(c.x)), c.bits) << c.x;
}

// Every mantissa at exponents 0 and 1, against glibc's sqrtf and the
// double-precision root; other exponents scale the result exactly by 2 for
// each factor of 4.
TEST(PcFastSqrt, ErrorBoundsOverEveryMantissa) {
  float worstLow = 0;
  int aboveSqrtf = 0, aboveHalfUlp = 0, unscaled = 0;
  for (U exponent : {127u, 128u})
    for (U mantissa = 0; mantissa < (1u << 23); ++mantissa) {
      const float x = std::bit_cast<float>(exponent << 23 | mantissa);
      const float r = pm::fast_sqrt(x);
      aboveSqrtf += r > sqrtf(x);
      const double exact = std::sqrt(static_cast<double>(x));
      aboveHalfUlp += r - exact > (std::nextafter(r, INFINITY) - r) / 2.0;
      worstLow = std::max(worstLow, static_cast<float>((exact - r) / exact));
      if ((mantissa & 0xFFF) == 0)
        unscaled += pm::fast_sqrt(x * 4) != r * 2 || pm::fast_sqrt(x * 0.25f) != r * 0.5f ||
                    pm::fast_sqrt(x * 1048576.0f) != r * 1024.0f;
    }
  EXPECT_EQ(aboveSqrtf, 0);
  EXPECT_EQ(aboveHalfUlp, 0);
  EXPECT_EQ(unscaled, 0);
  EXPECT_LE(worstLow, 0.0039f);
  EXPECT_GT(worstLow, 0.0038f);  // the bound is reached: the mantissa is cut, not rounded
}

// Two threads' first uses build one table: run in a fresh process, where no
// test has used it yet (ThreadSanitizer reports a race in the building).
TEST(PcFastSqrt, FirstUsesFromTwoThreadsShareOneTable) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  const auto race = [] {
    const std::array<U, 256>* seen[2] = {};
    float roots[2] = {};
    std::thread a([&] { roots[0] = pm::fast_sqrt(2); seen[0] = &pm::fast_sqrt_table(); });
    std::thread b([&] { roots[1] = pm::fast_sqrt(2); seen[1] = &pm::fast_sqrt_table(); });
    a.join();
    b.join();
    const bool same = seen[0] == seen[1] && roots[0] == roots[1] && (*seen[0])[128] == 0x3504F3;
    std::exit(same ? 0 : 1);
  };
  EXPECT_EXIT(race(), ::testing::ExitedWithCode(0), "");
}

TEST(PcAngleTurn, ShareOfTheShorterWay) {
  struct Case {
    std::int32_t a, g;
    float w, r;
    std::int32_t want;
  } cases[] = {
      {0x7FF0, 0x10, 1, 1, 0x4000},         // 0x8020 ahead is 0x7FE0 back: half of it
      {0x10, 0x7FF0, 1, 1, 0x4000},         // 0x7FE0 ahead, the shorter way
      {100, 300, 2, 0, 300},                // no rest: the whole difference at once
      {0x12345, 0x10, 3, 0, 0x10010},       // not reduced to 16 bits
      {-5, 0x8010, 1, 0, -0x7FF0},          // 0x8015 ahead is 0x7FEB back
      {0x7FFFFFF0, 0x100, 0.5f, 0, INT32_MIN},  // past INT32_MAX
      {5, 10, 0, 0, INT32_MIN},             // 0 / 0
      // The exact sum 2^25 + 2 + 2^-40 lies just past the midpoint between
      // two floats: one rounding goes up where rounding twice ties down.
      {33554434, 33554435, 0x1p-40f, 1, 33554436},
      {33554433, 33554434, 1, 0, 33554432},  // on the midpoint: ties to even
  };
  Board board;
  TestHost game{board};
  for (const Case& c : cases)
    EXPECT_EQ(game.pc_angle_turn(c.a, c.g, c.w, c.r), c.want) << c.a << " to " << c.g;
}

TEST_F(PcGeometry, VectorMembers) {
  EXPECT_EQ(game.pc_vec_cos(2, 0, 0, 4, 4, 2), 8.0f / (6.0f * 2.0f));
  EXPECT_EQ(game.pc_vec_cos(1, 0, 0, 0, 1, 0), 0.0f);
  EXPECT_EQ(game.pc_vec_cos(0, -3, 0, 0, 5, 0), -1.0f);
  EXPECT_EQ(game.pc_atan2_8(1, 0), 0x4000);
  EXPECT_EQ(game.pc_atan2_8(-1, -1), -0x6000);  // a 16-bit angle, not reduced
  EXPECT_EQ(game.pc_atan2_8(0, -1), 0x8000);
  game.pmx_rotate_y(0x4000);
  game.pmx_translate(1, 2, 3);
  F x, y, z;
  game.pc_matrix_transform3(1, 0, 0, x, y, z);
  const auto want = game.pm_cur().apply(1, 0, 0);
  EXPECT_EQ((std::array<F, 3>{x, y, z}), want);
  game.pc_matrix_transform8(1, 0, 0, kWork, kWork + 4, kWork + 8);
  EXPECT_EQ((std::array<F, 3>{board.mem.f32(kWork), board.mem.f32(kWork + 4), board.mem.f32(kWork + 8)}), want);
}

TEST(PcVecAngles, HeadingAndPitch) {
  struct Case {
    float x, y, z;
    U heading, pitch;
  } cases[] = {
      {0, 0, 1, 0, 0},
      {1, 0, 0, static_cast<U>(-16384), 0},
      {0, 1, 0, 0x4000, 0x4000},  // pitch a quarter turn folds: heading turned by half
      {0, 0, -1, static_cast<U>(-32768), 0},
  };
  for (const Case& c : cases) {
    U heading = 1, pitch = 1;
    pm::vec_angles(c.x, c.y, c.z, heading, pitch);
    EXPECT_EQ(heading, c.heading) << c.x << ' ' << c.y << ' ' << c.z;
    EXPECT_EQ(pitch, c.pitch) << c.x << ' ' << c.y << ' ' << c.z;
  }
}

TEST_F(PcGeometry, VecAnglesWriteHeadingThenPitch) {
  game.pmx_vec_angles(1, 0, 0, kWork, kWork + 4);
  EXPECT_EQ(board.mem.u32(kWork), static_cast<U>(-16384));
  EXPECT_EQ(board.mem.u32(kWork + 4), 0u);
  game.pmx_vec_angles(1, 0, 0, kWork, kWork);  // one address: the pitch comes last
  EXPECT_EQ(board.mem.u32(kWork), 0u);
}

TEST_F(PcGeometry, MatrixAnglesWriteRollPitchHeading) {
  board.mem.set32(kWork, 7);
  board.mem.set32(kWork + 4, 7);
  board.mem.set32(kWork + 8, 7);
  game.pmx_matrix_angles8(kWork, kWork + 4, kWork + 8);
  EXPECT_EQ(board.mem.u32(kWork), 0u);
  EXPECT_EQ(board.mem.u32(kWork + 4), 0u);
  EXPECT_EQ(board.mem.u32(kWork + 8), 0u);
  // A sixteenth of a turn about z is a heading of a sixteenth; one address
  // for all three keeps the heading, written last.
  game.pmx_rotate_z(0x1000);
  game.pmx_matrix_angles8(kWork, kWork + 4, kWork + 8);
  EXPECT_EQ(board.mem.u32(kWork), 0u);
  EXPECT_EQ(board.mem.u32(kWork + 4), 0u);
  EXPECT_EQ(board.mem.u32(kWork + 8), 0x1000u);
  game.pmx_matrix_angles8(kWork + 12, kWork + 12, kWork + 12);
  EXPECT_EQ(board.mem.u32(kWork + 12), 0x1000u);
}

TEST_F(PcGeometry, StackWrapsAfterThirtyTwoLevels) {
  for (int k = 0; k < 32; ++k) {
    game.pcm_set(9, static_cast<float>(k));  // mark each level before the next push
    game.pc_matrix_push();
  }
  EXPECT_EQ(game.pcmIndex, 32);
  EXPECT_EQ(&game.pm_cur(), &game.pcmStack[0]);
  EXPECT_EQ(game.pcm(9), 31.0f);  // entry 0 overwritten by a copy of entry 31
  EXPECT_EQ(game.pcmStack[1].m[9], 1.0f);

  game.pcmIndex = 0;
  game.pcm_pop();
  EXPECT_EQ(game.pcmIndex, -1);
  EXPECT_EQ(&game.pm_cur(), &game.pcmStack[31]);
}

TEST_F(PcGeometry, PushCopiesAndPopReturns) {
  game.pmx_rotate_y(0x2000);
  game.pmx_translate(1, 2, 3);
  const pm::Matrix before = game.pm_cur();
  game.pc_matrix_push();
  EXPECT_EQ(game.pm_cur(), before);
  game.pmx_identity();
  game.pcm_pop();
  EXPECT_EQ(game.pm_cur(), before);
}

TEST_F(PcGeometry, TranslateMovesInTheLocalFrame) {
  game.pmx_rotate_z(0x4000);  // x goes to -y, y to x
  game.pcm_set(9, 10);
  game.pcm_set(10, 20);
  game.pcm_set(11, 30);
  game.pmx_translate(1, 2, 3);
  EXPECT_EQ(game.pcm(9), 12.0f);
  EXPECT_EQ(game.pcm(10), 19.0f);
  EXPECT_EQ(game.pcm(11), 33.0f);
  float x, y, z;
  game.pc_matrix_transform(1, 0, 0, x, y, z);
  EXPECT_EQ(x, 12.0f);
  EXPECT_EQ(y, 18.0f);
  EXPECT_EQ(z, 33.0f);
}

// B is read word by word as a pm::Matrix and applied before the current one.
TEST_F(PcGeometry, MulReadsBWithoutReorderingAndAppliesItFirst) {
  pm::Matrix b;
  b.rotate_z(0x4000);
  b.m[10] = 1;
  writeFloats(kWork, b.m);
  game.pmx_rotate_x(0x4000);
  pm::Matrix expected = game.pm_cur();
  expected.mul(b.m.data());
  game.pmx_mul(kWork);
  EXPECT_EQ(game.pm_cur(), expected);
  // R_x (R_z p + (0, 1, 0)): B's translation is turned by R_x; the rotation
  // part is R_x R_z (with B transposed its row 2 would be (-1, 0, 0),
  // applied in the other order (0, -1, 0)).
  EXPECT_EQ(game.pcm(9), 0.0f);
  EXPECT_EQ(game.pcm(10), 0.0f);
  EXPECT_EQ(game.pcm(11), -1.0f);
  EXPECT_EQ(game.pcm(6), 1.0f);
}

TEST_F(PcGeometry, CoproLayoutIsTransposed) {
  std::array<float, 12> w;
  for (int k = 0; k < 12; ++k) w[k] = static_cast<float>(k);
  writeFloats(kWork, w);
  const std::array<float, 12> want{0, 3, 6, 1, 4, 7, 2, 5, 8, 9, 10, 11};
  EXPECT_EQ(game.pm_copro_words_at(kWork).m, want);

  // Outside PC Mode and boss mode the coprocessor's current matrix.
  board.gxu.m = w;
  EXPECT_EQ(game.pm_copro_current().m, want);
  ASSERT_EQ(game.coproCalls.size(), 1u);
  EXPECT_EQ(game.coproCalls[0], (TestHost::Copro{17, {}}));

  // Inside either, the stack's current matrix and no call.
  game.pmx_translate(4, 5, 6);
  for (auto mode : {&G::pcMode, &G::bossMode}) {
    game.pcMode = game.bossMode = 0;
    game.*mode = 1;
    EXPECT_EQ(game.pm_copro_current(), game.pm_cur());
  }
  EXPECT_EQ(game.coproCalls.size(), 1u);
}

TEST_F(PcGeometry, ViewTestAgainstTheScreenEdges) {
  // The view: identity turn, the eye 64 units in front of the origin, so the
  // screen scale is exact (640 / 64 = 10, 620 / 64 = 9.6875).
  game.pmStored[1].m[11] = 64;
  struct Case {
    float x, y, z, r, result;
  } cases[] = {
      {0, 0, 0, 1, 1},           // on the axis, in front
      {0, 0, -70, 5, -1},        // behind: r + cz < 0
      {0, 0, -64, 5, -1},        // centre on the eye plane: 0 x infinity is unordered
      {31.9f, 0, 0, 0, 1},       // right edge at sx = 320
      {32, 0, 0, 0, -1},
      {33, 0, 0, 1.1f, 1},       // the radius brings it back in
      {33, 0, 0, 0.2f, -1},
      {-32, 0, 0, 0, 1},         // left edge: only sx < -320 fails
      {-32.1f, 0, 0, 0, -1},
      {0, 24.77f, 0, 0, 1},      // top (y up gives sy < 0): -240
      {0, 24.78f, 0, 0, -1},
      {0, -24.77f, 0, 0, 1},     // bottom: 240
      {0, -24.78f, 0, 0, -1},
      {0, 0, 0, NAN, -1},        // unordered
  };
  for (const Case& c : cases)
    EXPECT_EQ(game.pm_view_test(c.x, c.y, c.z, c.r), c.result) << c.x << ' ' << c.y << ' ' << c.z << ' ' << c.r;
  // The stored view is the one tested, not the stack.
  game.pmx_translate(1000, 0, 0);
  EXPECT_EQ(game.pm_view_test(0, 0, 0, 1), 1.0f);
}

TEST_F(PcGeometry, PdivUsesTheReciprocalOnTheHostPath) {
  EXPECT_EQ(std::bit_cast<U>(game.pdiv(10, 3)), 0x40555555u);
  game.pcMode = 1;
  EXPECT_EQ(std::bit_cast<U>(game.pdiv(10, 3)), 0x40555556u);
  game.pcMode = 0;
  game.bossMode = 2;
  EXPECT_EQ(std::bit_cast<U>(game.pdiv(10, 3)), 0x40555556u);
}

TEST_F(PcGeometry, TrigReadsSineThenCosine) {
  EXPECT_EQ(game.pc_trig(0x4000, 0), 1.0f);
  EXPECT_EQ(game.pc_trig(0x4000, 1), 0.0f);
  EXPECT_EQ(game.pc_trig(0x8000, 1), -1.0f);
  EXPECT_EQ(game.pc_trig(0x4000, 2), pm::trig_table().t[1025].sin);  // the next pair's sine
}

TEST_F(PcGeometry, TumbleCornersXOutermost) {
  const float box[6] = {1, 2, 3, 4, 5, 6};
  for (U k = 0; k < 6; ++k) board.mem.setf32(kWork + 4 * k, box[k]);
  game.pcm_set(9, 100);
  game.pcm_set(10, 200);
  game.pcm_set(11, 300);
  game.pm_tumble_corners(kWork);
  for (U k = 0; k < 8; ++k) {
    const U at = A::kTumbleCorners + 12 * k;
    EXPECT_EQ(board.mem.f32(at), 100 + box[(k >> 2) & 1]) << k;
    EXPECT_EQ(board.mem.f32(at + 4), 200 + box[2 + ((k >> 1) & 1)]) << k;
    EXPECT_EQ(board.mem.f32(at + 8), 300 + box[4 + (k & 1)]) << k;
  }
}

TEST_F(PcGeometry, StoredSlotsAndMolbOffset) {
  for (int s = 0; s < 4; ++s) game.pmStored[s].m[9] = static_cast<float>(s + 1);
  EXPECT_EQ(game.pm_m1().m[9], 1.0f);
  EXPECT_EQ(game.pm_m0().m[9], 2.0f);
  EXPECT_EQ(game.pm_m5().m[9], 3.0f);
  EXPECT_EQ(game.pm_m6().m[9], 4.0f);
  game.pcm_load_camera();
  EXPECT_EQ(game.pcm(9), 1.0f);
  game.pcm_load_stored5();
  EXPECT_EQ(game.pcm(9), 3.0f);
  game.pcm_load_stored6();
  EXPECT_EQ(game.pcm(9), 4.0f);
  game.molb_height_offset_set(0x3FC00000);
  EXPECT_EQ(game.molb_height_offset(), 1.5f);
}

// What one call leaves behind: the current matrix, the result words in
// memory, the returned value and the out-parameters.
struct Outcome {
  pm::Matrix m;
  std::array<U, 3> words{};
  float value = 0;
  U heading = 0, pitch = 0;
  bool operator==(const Outcome&) const = default;
};

// The calls of each family, for a member given as g.name.
#define CALL_ROTATE_X(f) f(0x1234u)
#define CALL_ROTATE_Y(f) f(0x5678u)
#define CALL_ROTATE_Z(f) f(0x9ABCu)
#define CALL_TRANSLATE(f) f(1.5f, -2.25f, 3)
#define CALL_IDENTITY(f) f()
#define CALL_MUL(f) f(kWork + 64)
#define CALL_MATRIX_ANGLES(f) f(kWork, kWork + 4, kWork + 8)
#define CALL_SQRT(f) o.value = f(7)
#define CALL_VEC_ANGLES(f) f(0.3f, -0.4f, 0.5f, o.heading, o.pitch)
#define CALL_VEC_ANGLES_AT(f) f(0.3f, -0.4f, 0.5f, kWork, kWork + 4)
#define CALL_VIEW_TEST(f) o.value = f(1, 2, 3, 4)
// Each family's own operation.
#define FIRST_ROTATE_X CALL_ROTATE_X(g.pmx_rotate_x)
#define FIRST_ROTATE_Y CALL_ROTATE_Y(g.pmx_rotate_y)
#define FIRST_ROTATE_Z CALL_ROTATE_Z(g.pmx_rotate_z)
#define FIRST_TRANSLATE CALL_TRANSLATE(g.pmx_translate)
#define FIRST_IDENTITY CALL_IDENTITY(g.pmx_identity)
#define FIRST_MUL CALL_MUL(g.pmx_mul)
#define FIRST_MATRIX_ANGLES CALL_MATRIX_ANGLES(g.pmx_matrix_angles8)
#define FIRST_SQRT CALL_SQRT(g.pm_fast_sqrt)
#define FIRST_VEC_ANGLES CALL_VEC_ANGLES(pm::vec_angles)
#define FIRST_VEC_ANGLES_AT CALL_VEC_ANGLES_AT(g.pmx_vec_angles)
#define FIRST_VIEW_TEST CALL_VIEW_TEST(g.pm_view_test)

struct Copy {
  const char* name;
  std::function<void(G&, Outcome&)> copy, first;
};

const Copy kCopies[] = {
#define VESK_PC_COPY(family, name, kind) \
  {#name, [](G& g, [[maybe_unused]] Outcome& o) { CALL_##family(g.name); }, \
   []([[maybe_unused]] G& g, [[maybe_unused]] Outcome& o) { FIRST_##family; }},
#include "port/pc_copies.inc"
#undef VESK_PC_COPY
};

TEST(PcCopies, EachBehavesAsItsFamily) {
  const auto run = [](const std::function<void(G&, Outcome&)>& call) {
    Board board;
    TestHost host(board);
    G& g = host;  // hooks through the vtable
    // A turned and moved current matrix, a view, a matrix in memory.
    g.pmx_rotate_x(0x1111);
    g.pmx_rotate_y(0x2222);
    g.pmx_translate(5, 6, 7);
    g.pmStored[1].m = {0.8f, 0, 0.6f, 0, 1, 0, -0.6f, 0, 0.8f, 1, 2, 50};
    pm::Matrix b;
    b.rotate_z(0x3333);
    b.m[10] = 9;
    for (U k = 0; k < 12; ++k) board.mem.setf32(kWork + 64 + 4 * k, b.m[k]);
    Outcome o;
    call(g, o);
    o.m = g.pm_cur();
    for (U k = 0; k < 3; ++k) o.words[k] = board.mem.u32(kWork + 4 * k);
    return o;
  };
  ASSERT_EQ(std::size(kCopies), 45u);
  for (const Copy& c : kCopies) {
    const Outcome first = run(c.first);
    EXPECT_EQ(run(c.copy), first) << c.name;
  }
  // The start state is not left as it was by any family, so a copy that did
  // nothing would be seen.
  for (const Copy& c : kCopies)
    EXPECT_NE(run(c.first), run([](G&, Outcome&) {})) << c.name;
}

}  // namespace
