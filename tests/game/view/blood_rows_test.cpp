// Blood rows of a colour translation table recoloured.
#include <gtest/gtest.h>

#include <array>

#include "game/view/game_view.h"

namespace {

// One plane is 32 rows of 256 entries, 8192 bytes. The table is three such planes one after
// another, red, green and blue, and not interleaved triples.
constexpr std::size_t kPlane = 32 * 256;

// A table whose every entry is (200, 100, 50).
std::vector<std::uint8_t> table() {
  std::vector<std::uint8_t> t(3 * kPlane);
  for (std::size_t i = 0; i < kPlane; ++i) {
    t[i] = 200;
    t[kPlane + i] = 100;
    t[2 * kPlane + i] = 50;
  }
  return t;
}

// The same offset is read in each plane: row 3, column 0 is byte 768 of each.
std::array<int, 3> entry(const std::vector<std::uint8_t>& t, int row, int column) {
  const std::size_t at = static_cast<std::size_t>(row) * 256 + static_cast<std::size_t>(column);
  return {t[at], t[kPlane + at], t[2 * kPlane + at]};
}

TEST(BloodRows, TheRowsTakeTheColoursHueAndBrightness) {
  const struct {
    int colour;
    // For full red the 200 goes to the red channel and the others get 50. 0x800000 scales both by
    // 128/255, giving 100 and 25. Colour -1 changes nothing.
    std::array<int, 3> tinted;
  } cases[] = {{0xFF0000, {200, 50, 50}}, {0x800000, {100, 25, 25}}, {0x00FF00, {50, 200, 50}}, {-1, {200, 100, 50}}};
  for (const auto& c : cases) {
    std::vector<std::uint8_t> t = table();
    // Rows 32 and -1 lie outside the table and must be skipped.
    vesk::game::tintBloodRows(t, {3, 31, 32, -1}, c.colour);
    EXPECT_EQ(entry(t, 3, 0), c.tinted) << std::hex << c.colour;
    EXPECT_EQ(entry(t, 31, 255), c.tinted);
    EXPECT_EQ(entry(t, 4, 0), (std::array<int, 3>{200, 100, 50})) << "a row outside the set";
  }
  std::vector<std::uint8_t> shortTable(3 * kPlane - 1, 7);
  vesk::game::tintBloodRows(shortTable, {0}, 0xFF0000);
  EXPECT_EQ(shortTable, std::vector<std::uint8_t>(3 * kPlane - 1, 7)) << "a short table is left alone";
}

}  // namespace
