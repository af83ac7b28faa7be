// The range's pixel writer on the classic canvas: blending, clipping and the
// alphas that write nothing.
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <vector>

#include "game/frontend/frontend.h"

namespace vesk::game {
namespace {

TEST(RangePut, BlendsIntoTheCanvasAndClipsToIt) {
  Frontend fe;
  std::vector<std::uint8_t> canvas(640 * 480 * 4, 100);
  const auto at = [&](int x, int y) {
    const std::uint8_t* p = &canvas[(y * 640 + x) * 4];
    return std::array<int, 4>{p[0], p[1], p[2], p[3]};
  };
  fe.rangePut(5, 5, 0xC8FF00, 1);  // nothing drawn while there is no canvas
  EXPECT_EQ(at(5, 5), (std::array<int, 4>{100, 100, 100, 100}));

  fe.canvas = &canvas;
  fe.rangePut(0, 0, 0xC8FF00, 0.5f);
  EXPECT_EQ(at(0, 0), (std::array<int, 4>{150, 177, 50, 255}));  // 177.5 truncates
  fe.rangePut(639, 479, 0xC8FF00, 1);
  EXPECT_EQ(at(639, 479), (std::array<int, 4>{200, 255, 0, 255}));
  fe.rangePut(1, 0, 0xC8FF00, 3);  // more than opaque counts as opaque
  EXPECT_EQ(at(1, 0), (std::array<int, 4>{200, 255, 0, 255}));

  std::vector<std::uint8_t> before = canvas;
  fe.rangePut(2, 0, 0xFFFFFF, 0);
  fe.rangePut(2, 0, 0xFFFFFF, -1);
  for (const auto& [x, y] : {std::pair{-1, 0}, {640, 0}, {0, -1}, {0, 480}})
    fe.rangePut(x, y, 0xFFFFFF, 1);
  EXPECT_EQ(canvas, before);
}

}  // namespace
}  // namespace vesk::game
