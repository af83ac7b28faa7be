// Props through the runtime: a spawned prop runs by its routine address,
// reaches the frame's model list, takes a hit and breaks with its pieces and
// drop; groups lay out their children; none of the routines on the way is
// reported as not ported.
#include <gtest/gtest.h>

#include <algorithm>

#include "tests/support/prop_stage.h"
#include "tests/support/runtime_board.h"

namespace {

using vesk::test::PropRom;
using vesk::test::PropRow;
using U = std::uint32_t;

struct PropRoutines : ::testing::Test, vesk::test::RuntimeBoard {
  PropRom rom{mem};
  U head = 0;
  void SetUp() override {
    head = rt.task_group_create(0);
    mem.set32(0x512330, head);
    mem.set32(0x5122A8, head);
    mem.setf32(0x51EA40, -2.0f);
    gxu.m = {1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0};  // the view: the world itself
  }
  U spawn(U routine, int prop, U flags, float z) {
    const U t = rt.task_create(routine, 968);
    rt.task_clear_work(t);
    mem.set32(t + 88, flags | 1);
    mem.set16(t + 204, static_cast<std::uint16_t>(prop));
    mem.set16(t + 112, 100);
    mem.setf32(t + 40, z);
    return t;
  }
  std::vector<U> frame() { return walkModels(head); }
  bool has(const std::vector<U>& models, U model) {
    return std::find(models.begin(), models.end(), model) != models.end();
  }
};

TEST_F(PropRoutines, SpawnedPropRunsDrawsAndBreaks) {
  PropRow row = PropRow::of(15);
  row.models[1] = 0;
  rom.row(15, row);
  rom.routine(15, 0x3B160);
  const U prop = spawn(0x39930, 15, 1u << 6, 30.0f);
  frame();  // set-up
  EXPECT_EQ(mem.u32(prop), 0x3B160u);
  EXPECT_TRUE(has(frame(), static_cast<U>(row.models[0])));
  // The shot test's marks, read in the next frame: the prop breaks into its
  // animation and leaves a gold coin.
  mem.set32(prop + 88, mem.u32(prop + 88) | 0x102);
  const auto broken = frame();
  EXPECT_FALSE(has(broken, static_cast<U>(row.models[0])));
  EXPECT_TRUE(has(broken, 1880));  // the break animation
  EXPECT_TRUE(has(broken, 118));   // the impact mark
  EXPECT_TRUE(has(broken, 949));   // the coin
  for (int k = 0; k < 3; ++k) frame();
  for (const auto& [address, count] : rt.boundary.unportedCounts()) ADD_FAILURE() << std::hex << address;
}

TEST_F(PropRoutines, GroupsLayOutTheirChildrenThroughTheRuntime) {
  rom.row(40, PropRow::of(40));
  rom.floats(0xADF10 + 112 * 40, {5.0f, 20.0f, 6.0f, 21.0f, -1.0f, 0.0f});
  spawn(0x3A980, 40, 0, 0);  // kind 139: two props
  spawn(0x3A1B0, 33, 0, 0);  // kind 134: eight chunks and the dust
  const auto models = frame();
  EXPECT_EQ(std::count(models.begin(), models.end(), 1672u), 2);
  EXPECT_TRUE(has(models, 2997));
  for (int k = 0; k < 3; ++k) frame();
  for (const auto& [address, count] : rt.boundary.unportedCounts()) ADD_FAILURE() << std::hex << address;
}

}  // namespace
