// The Hermit's flash draw through the runtime's geometrizer capture: the
// model's descriptor with the flash header lands as a flat draw of set 7 at
// the current matrix.
#include <gtest/gtest.h>

#include "tests/support/runtime_board.h"

namespace {

using U = std::uint32_t;

constexpr U kModelTable = 0x2E73530;

TEST(HermitDraw, TheFlashDrawIsAFlatModelOfSetSeven) {
  vesk::test::RuntimeBoard b;
  b.mem.map(kModelTable, 7168 * 16);
  b.mem.set32(0x790, 0x804000);
  const U model = 6402;
  for (U k = 0; k < 4; ++k) b.mem.set32(kModelTable + 16 * model + 4 * k, 0x51 + k);
  b.gxu.m = {1, 0, 0, 0, 1, 0, 0, 0, 1, 4, 5, 6};
  b.rt.hermit_flash_draw(model);
  ASSERT_EQ(b.rt.drawModels.size(), 1u);
  EXPECT_EQ(b.rt.drawModels[0].model, model);
  EXPECT_EQ(b.rt.drawModels[0].set, 7);
  EXPECT_EQ(b.rt.drawModels[0].matrix, b.gxu.m);
}

}  // namespace
