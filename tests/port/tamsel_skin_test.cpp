// The heroine's skin patches: the seam vertices carried from one part's
// frame into the other's and put into their vertex slots, the uploads and
// draws written to the geometrizer, one record for each people-list slot.
#include <gtest/gtest.h>

#include <array>
#include <bit>
#include <cmath>
#include <utility>
#include <vector>

#include "tests/support/game_host.h"

namespace {

using vesk::port::A;
using vesk::test::Board;
using vesk::test::TestHost;
using U = std::uint32_t;
using F = float;

constexpr U kObj = 0x510000, kOther = 0x510400;
constexpr U kBuffers[3] = {0x528000, 0x52C000, 0x530000};
constexpr U kPort = 0x900010;
constexpr U kStart = 0x1000;  // the polygon-RAM position before the draws

U bits(F f) { return std::bit_cast<U>(f); }

struct Skin : ::testing::Test {
  Board board;
  TestHost game{board};

  void SetUp() override {
    game.heap_reset();
    for (U b = 0; b < 3; ++b) board.mem.set32(A::kSkinBuffers + 4 * b, kBuffers[b]);
    // Seam vertices: two of patch 1, three of patch 2; the second of patch 1
    // goes to slot -1.
    const F v[5][3] = {{1, 2, 3}, {4, 5, 6}, {7, 8, 9}, {10, 11, 12}, {13, 14, 15}};
    for (U k = 0; k < 2; ++k)
      for (U j = 0; j < 3; ++j) board.mem.setf32(0x21770 + 12 * k + 4 * j, v[k][j]);
    for (U k = 0; k < 3; ++k)
      for (U j = 0; j < 3; ++j) board.mem.setf32(0x21790 + 12 * k + 4 * j, v[2 + k][j]);
    const U index1[] = {1, 0}, map1[] = {1, static_cast<U>(-1)};
    const U index2[] = {0, 1, 2}, map2[] = {0, 2, 3};
    for (U k = 0; k < 2; ++k) board.mem.set32(0x217E8 + 4 * k, index1[k]);
    for (U k = 0; k < 2; ++k) board.mem.set32(0x217C0 + 4 * k, map1[k]);
    for (U k = 0; k < 3; ++k) board.mem.set32(0x217F0 + 4 * k, index2[k]);
    for (U k = 0; k < 3; ++k) board.mem.set32(0x217D0 + 4 * k, map2[k]);
    board.mem.set32(0x51E8CC, kStart);
    board.mem.set32(0x790, kPort);
  }
  U record(U buffer, int slot) { return kBuffers[buffer] + 840 * static_cast<U>(slot); }
  void heroine(U obj, int slot, const std::array<F, 12>& a, const std::array<F, 12>& b) {
    board.mem.set16(obj + 204, 34);
    board.mem.set8(obj + 742, static_cast<std::uint8_t>(slot));
    for (U k = 0; k < 12; ++k) {
      board.mem.setf32(obj + 628 + 4 * k, a[k]);
      board.mem.setf32(obj + 676 + 4 * k, b[k]);
    }
    // Patch words to tell the records apart.
    for (U k = 0; k < 27; ++k) board.mem.set32(record(1, slot) + 12 + 4 * k, 0x10000 * (slot + 1) + k);
    for (U k = 0; k < 47; ++k) board.mem.set32(record(2, slot) + 12 + 4 * k, 0x20000 * (slot + 1) + k);
  }
  std::array<F, 3> at(U a) { return {board.mem.f32(a), board.mem.f32(a + 4), board.mem.f32(a + 8)}; }
};

const std::array<F, 12> kTurned = {0, 0, -1, 0, 1, 0, 1, 0, 0, 5, -2, 30};  // a quarter about y, moved

void expectNear(const std::array<F, 3>& got, const std::array<F, 3>& want) {
  for (U j = 0; j < 3; ++j) EXPECT_NEAR(got[j], want[j], 1e-5) << j;
}

// Equal slots: the vertices land as the table gives them, each in its slot.
TEST_F(Skin, EqualFramesKeepTheSeamVertices) {
  heroine(kObj, 2, kTurned, kTurned);
  game.tamsel_skin_build(kObj);
  const U r1 = record(1, 2), r2 = record(2, 2);
  expectNear(at(r1 + 12 + 40 * 1), {4, 5, 6});  // vertex 1 by index 0 -> map 1
  expectNear(at(r1 + 24), {1, 2, 3});           // vertex 0 by index 1 -> map -1
  expectNear(at(r2 + 12), {7, 8, 9});
  expectNear(at(r2 + 12 + 80), {10, 11, 12});
  expectNear(at(r2 + 12 + 120), {13, 14, 15});
  EXPECT_EQ(game.gxu.depth, 0);
}

// B 10 along x of A: B's frame into A's moves the vertices by 10 in x.
TEST_F(Skin, SeamVerticesFollowTheOtherPart) {
  std::array<F, 12> a = {1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0}, b = a;
  b[9] = 10;
  heroine(kObj, 0, a, b);
  game.tamsel_skin_build(kObj);
  expectNear(at(record(2, 0) + 12), {17, 8, 9});
  expectNear(at(record(1, 0) + 24), {11, 2, 3});
}

TEST_F(Skin, UploadsAndDrawsBothPatches) {
  heroine(kObj, 1, kTurned, kTurned);
  game.hwWrites.clear();
  game.tamsel_skin_draw(kObj);
  std::vector<std::pair<U, U>> want = {{0x800050, 0x505}, {kPort, kStart}, {kPort, 27}};
  for (U k = 0; k < 27; ++k) want.push_back({kPort, board.mem.u32(record(1, 1) + 12 + 4 * k)});
  for (const auto& w : {std::pair<U, U>{0x800050, 0x505}, {kPort, kStart + 27}, {kPort, 47}}) want.push_back(w);
  for (U k = 0; k < 47; ++k) want.push_back({kPort, board.mem.u32(record(2, 1) + 12 + 4 * k)});
  want.push_back({0x8000B0, 0xB0B});
  for (U k = 0; k < 12; ++k) want.push_back({kPort, bits(kTurned[k])});
  want.push_back({0x800010, 0x101});
  for (U w : {0x80172u, 0x8017Eu, kStart, 2u}) want.push_back({kPort, w});
  want.push_back({0x800010, 0x101});
  for (U w : {0x80182u, 0x8019Au, kStart + 27, 4u}) want.push_back({kPort, w});
  EXPECT_EQ(game.hwWrites, want);
  EXPECT_EQ(board.mem.u32(0x51E8CC), kStart + 74);
  EXPECT_EQ(game.gxu.depth, 0);
}

// Two heroines upload their own records, one after the other.
TEST_F(Skin, TwoHeroinesInTwoSlots) {
  heroine(kObj, 0, kTurned, kTurned);
  heroine(kOther, 3, kTurned, kTurned);
  game.hwWrites.clear();
  game.tamsel_skin_draw(kObj);
  game.tamsel_skin_draw(kOther);
  EXPECT_EQ(board.mem.u32(0x51E8CC), kStart + 148);
  // Each upload: its place in polygon RAM and the words of the slot's own record.
  struct Upload {
    U to;
    std::vector<U> words;
    bool operator==(const Upload&) const = default;
  };
  std::vector<Upload> got, want;
  for (std::size_t i = 0; i + 2 < game.hwWrites.size(); ++i) {
    if (game.hwWrites[i] != std::pair<U, U>{0x800050, 0x505}) continue;
    Upload u{game.hwWrites[i + 1].second, {}};
    for (U k = 0; k < game.hwWrites[i + 2].second; ++k) u.words.push_back(game.hwWrites[i + 3 + k].second);
    got.push_back(u);
  }
  U to = kStart;
  for (int slot : {0, 3}) {
    for (U buffer : {1u, 2u}) {
      const U n = buffer == 1 ? 27 : 47;
      Upload u{to, {}};
      for (U k = 0; k < n; ++k) u.words.push_back(board.mem.u32(record(buffer, slot) + 12 + 4 * k));
      want.push_back(u);
      to += n;
    }
  }
  EXPECT_TRUE(got == want);
  EXPECT_NE(want[0].words, want[2].words);
}

}  // namespace
