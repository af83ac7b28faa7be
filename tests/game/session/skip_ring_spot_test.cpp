// The skip ring's place on a synthetic 2D layer: the bars' height, the
// search from the centre outwards, the partial run of the bottom bar, the
// top bar, the masks that leave a layer out and the blank-tile rule.
#include "game/session/skip_ring_spot.h"

#include <gtest/gtest.h>

#include "port/mem.h"

namespace {

using vesk::game::skipRingSpot;

constexpr std::uint32_t kLayers = 0x1000000, kMask01 = 0x100C000, kMask23 = 0x100D000;

// A mapped 2D layer, empty, with helpers to put tiles and mask bits.
struct TwoD {
  vesk::port::Mem mem;
  TwoD() { mem.map(kLayers, 0x10000); }
  void tile(int layer, int row, int column, std::uint16_t v) {
    mem.set16(kLayers + static_cast<std::uint32_t>(layer) * 0x2000 + static_cast<std::uint32_t>(row) * 0x80 +
                  static_cast<std::uint32_t>(column) * 2,
              v);
  }
  // A tile on every column of the row on the layer.
  void row(int layer, int r, std::uint16_t v = 7) {
    for (int c = 0; c < 64; ++c) tile(layer, r, c, v);
  }
  // Sets the mask bit of a column on all 8 lines of a row.
  void maskBit(std::uint32_t mask, int r, int column) {
    for (std::uint32_t j = 0; j < 8; ++j) {
      const std::uint32_t at = mask + static_cast<std::uint32_t>(r) * 0x40 + j * 8 + static_cast<std::uint32_t>(column / 16) * 2;
      mem.set16(at, static_cast<std::uint16_t>(mem.u16(at) | (0x8000u >> (column % 16))));
    }
  }
};

struct Spot {
  bool found = false;
  float x = 0, y = 0, size = 0;
};

Spot spot(const vesk::port::Mem& mem, int k, int ph, std::uint32_t mode = 0, float left = 0, float width = 496) {
  Spot s;
  s.found = skipRingSpot(mem, k, mode, 640, ph, left, width, s.x, s.y, s.size);
  return s;
}

// x of candidate Q in a 496-pixel picture at 0.
float xOf(int q) { return 8.0f * static_cast<float>(31 + q); }

TEST(SkipRingSpot, TheBarsHeightGivesTheFullBarsSpot) {
  TwoD d;
  const struct {
    int k, ph;
    bool found;
    float y, size;
  } kCases[] = {
      {0, 768, false, 0, 0},    // no bars
      {40, 768, true, 728, 40},  // h = 40 x 2 x 0.5
      {16, 384, true, 376, 12},  // h = 8: the least size
      {41, 384, true, 363.5f, 20.5f},
  };
  for (const auto& c : kCases) {
    const Spot s = spot(d.mem, c.k, c.ph);
    ASSERT_EQ(s.found, c.found) << c.k;
    if (!c.found) continue;
    EXPECT_FLOAT_EQ(s.x, 248) << "the centre";
    EXPECT_FLOAT_EQ(s.y, c.y) << c.k;
    EXPECT_FLOAT_EQ(s.size, c.size) << c.k;
  }
  float x = 0, y = 0, size = 0;
  EXPECT_FALSE(skipRingSpot(d.mem, 40, 0, 0, 768, 0, 496, x, y, size)) << "no drawable";
  // The picture's place: centred on picLeft + picWidth / 2.
  EXPECT_FLOAT_EQ(spot(d.mem, 40, 768, 0, 100, 992).x, 100 + 496);
}

TEST(SkipRingSpot, FortyLinesAreFiveRowsAndFortyOneSix) {
  // Text on row 42 (the sixth row from the bottom) covers the bottom bar
  // only when the bar is six rows high; the top bar is clear.
  TwoD d;
  d.row(0, 42);
  EXPECT_FLOAT_EQ(spot(d.mem, 40, 384).y, 384 - 20) << "five rows: 43 to 47, clear";
  const Spot six = spot(d.mem, 41, 384);
  ASSERT_TRUE(six.found);
  EXPECT_FLOAT_EQ(six.y, (43 * 8 + 384) / 2.0f) << "a partial run of rows 43 to 47 below the text";
}

TEST(SkipRingSpot, APartialRunAtTheCentreBeatsAFullBarFurtherOut) {
  // Subtitle tiles under the centre block on the bottom bar's first three
  // rows: rows 46 and 47 stay clear at Q = 0.
  TwoD d;
  for (int r = 43; r <= 45; ++r)
    for (int c = 29; c <= 33; ++c) d.tile(0, r, c, 9);
  const Spot s = spot(d.mem, 40, 384);
  ASSERT_TRUE(s.found);
  EXPECT_FLOAT_EQ(s.x, xOf(0));
  EXPECT_FLOAT_EQ(s.y, (46 * 8 + 384) / 2.0f) << "rows 46 and 47";
  EXPECT_FLOAT_EQ(s.size, 16 * 0.85f);

  // One clear row is not enough at any candidate, and the top bar takes no
  // partial run.
  TwoD one;
  for (int r = 43; r <= 46; ++r)
    for (int c = 29 - 8; c <= 33 + 8; ++c) one.tile(0, r, c, 9);
  one.row(2, 1);  // the top bar's second row is covered everywhere
  EXPECT_FALSE(spot(one.mem, 40, 384).found);
}

TEST(SkipRingSpot, TheTopBarAtTheFirstClearCandidate) {
  TwoD d;
  for (int r = 43; r < 48; ++r) d.row(2, r);  // the bottom bar covered everywhere
  for (int r = 0; r < 5; ++r) d.row(0, r);
  for (int r = 0; r < 5; ++r)
    for (int c = 29 - 3; c <= 33 - 3; ++c) d.tile(0, r, c, 0);  // clear under Q = -3 only
  const Spot s = spot(d.mem, 40, 768);
  ASSERT_TRUE(s.found);
  EXPECT_FLOAT_EQ(s.x, xOf(-3));
  EXPECT_FLOAT_EQ(s.y, 40) << "h in the top bar";
  // A partial run does not count in the top bar.
  d.tile(0, 4, 29 - 3, 5);
  EXPECT_FALSE(spot(d.mem, 40, 768).found);
}

TEST(SkipRingSpot, MasksLeaveTheEvenLayerOutWithASetBitAndTheOddWithAClearOne) {
  const struct {
    int layer;
    bool bitSet;
    bool leftOut;
  } kCases[] = {{0, true, true}, {0, false, false}, {1, true, false}, {1, false, true},
                {2, true, true}, {2, false, false}, {3, true, false}, {3, false, true}};
  for (const auto& c : kCases) {
    TwoD d;
    for (int r = 0; r < 48; ++r) d.row(c.layer, r);  // both bars covered but for the mask
    const std::uint32_t mask = c.layer < 2 ? kMask01 : kMask23;
    if (c.bitSet)
      for (int r = 0; r < 48; ++r)
        for (int col = 0; col < 64; ++col) d.maskBit(mask, r, col);
    EXPECT_EQ(spot(d.mem, 40, 384).found, c.leftOut) << "layer " << c.layer << " bit " << c.bitSet;
  }
  // One line of the eight not left out keeps the tile.
  TwoD d;
  for (int r = 0; r < 48; ++r) d.row(0, r);
  for (int r = 0; r < 48; ++r)
    for (int col = 0; col < 64; ++col) d.maskBit(kMask01, r, col);
  for (int r = 0; r < 48; ++r) d.mem.set16(kMask01 + static_cast<std::uint32_t>(r) * 0x40 + 7 * 8 + 2 * 2, 0);
  EXPECT_FLOAT_EQ(spot(d.mem, 40, 384).x, xOf(-2)) << "columns 32 to 47 kept on line 7: the first block left of them";
}

TEST(SkipRingSpot, UnmappedPages) {
  // No 2D layer at all: every row is clear.
  vesk::port::Mem none;
  EXPECT_FLOAT_EQ(spot(none, 40, 384).x, 248);
  // The tile maps without the masks' pages: a mask counts as not left out.
  vesk::port::Mem maps;
  maps.map(kLayers, 0x8000);
  for (int r = 0; r < 48; ++r)
    for (int c = 0; c < 64; ++c) maps.set16(kLayers + 0x2000 + static_cast<std::uint32_t>(r) * 0x80 + static_cast<std::uint32_t>(c) * 2, 3);
  EXPECT_FALSE(spot(maps, 40, 384).found);
  EXPECT_FALSE(maps.fault) << "nothing read outside the mapped pages";
}

TEST(SkipRingSpot, LayerTwosFirstEntryIsBlankOnlyInTheCoverMode) {
  TwoD d;
  for (int r = 0; r < 48; ++r) d.row(2, r, 0x123);  // the first entry is 0x123 too
  EXPECT_FALSE(spot(d.mem, 40, 384, 0).found);
  EXPECT_TRUE(spot(d.mem, 40, 384, vesk::game::kBlankTileMode).found);
  d.tile(2, 47, 31, 0x124);
  const Spot s = spot(d.mem, 40, 384, vesk::game::kBlankTileMode);
  EXPECT_FLOAT_EQ(s.x, xOf(0));
  EXPECT_FLOAT_EQ(s.size, 32 * 0.85f) << "another tile counts: rows 43 to 46";
  TwoD other;
  for (int r = 0; r < 48; ++r) other.row(0, r, 0x123);
  other.tile(2, 0, 0, 0x123);
  EXPECT_FALSE(spot(other.mem, 40, 384, vesk::game::kBlankTileMode).found) << "only on layer 2";
}

}  // namespace
