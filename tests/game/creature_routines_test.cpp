// The creature routines through the runtime: every routine address of the
// enemy frame brackets and the creatures reaches its member.
#include <gtest/gtest.h>

#include "tests/support/runtime_board.h"

namespace {

using U = std::uint32_t;

struct CreatureRoutines : ::testing::Test, vesk::test::RuntimeBoard {};

TEST_F(CreatureRoutines, EveryRoutineReachesItsMember) {
  const U head = rt.task_group_create(0);
  mem.set32(0x512330, head);
  mem.set32(0x5122A8, head);
  const U task = rt.task_create(0x1D820, 968);
  for (U routine : {0x1D820u, 0x1D850u}) {
    SCOPED_TRACE(testing::Message() << std::hex << routine);
    const U args[8] = {task};
    EXPECT_TRUE(rt.dispatch(routine, args));
  }
  for (const auto& [address, count] : rt.boundary.unportedCounts()) ADD_FAILURE() << std::hex << address;
}

}  // namespace
