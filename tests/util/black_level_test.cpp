/*
 * Checks that the black level starts at 64 and that the setter clamps what it stores to 0..64.
 */
#include "util/black_level.h"

#include <gtest/gtest.h>

namespace {

TEST(BlackLevel, StartsAt64AndIsClamped) {
  EXPECT_EQ(vesk::blackLevel(), 64);
  struct Case {
    int in, stored;
  } cases[] = {{10, 10}, {-5, 0}, {100, 64}, {0, 0}, {64, 64}};
  for (const Case& c : cases) {
    vesk::setBlackLevel(c.in);
    EXPECT_EQ(vesk::blackLevel(), c.stored) << c.in;
  }
}

}  // namespace
