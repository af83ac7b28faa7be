#include "game/modes/horde.h"

#include <gtest/gtest.h>

#include <string>

namespace vesk::game {
namespace {

TEST(HordeSizes, TheNameOfASizeClampedToOffToHigh) {
  const struct {
    int size;
    std::string name;
  } cases[] = {{-3, "Off"}, {0, "Off"}, {1, "Low"}, {2, "Normal"}, {3, "High"}, {4, "High"}, {1000, "High"}};
  for (const auto& c : cases) EXPECT_EQ(HordeMode::sizeName(c.size), c.name) << c.size;
}

}  // namespace
}  // namespace vesk::game
