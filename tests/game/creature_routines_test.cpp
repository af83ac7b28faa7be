// The creature routines through the runtime: every routine address of the
// enemy frame brackets and the creatures reaches its member.
#include <gtest/gtest.h>

#include "tests/support/runtime_board.h"

namespace {

using U = std::uint32_t;

struct CreatureRoutines : ::testing::Test, vesk::test::RuntimeBoard {
  // Runs each routine once on a new task; every one reaches a member and
  // none is reported unported.
  void reachAll(std::initializer_list<U> routines) {
    for (U routine : routines) {
      SCOPED_TRACE(testing::Message() << std::hex << routine);
      // A fresh heap for each: the set-ups build bodies.
      rt.heap_reset();
      const U head = rt.task_group_create(0);
      mem.set32(0x512330, head);
      mem.set32(0x5122A8, head);
      const U task = rt.task_create(routine, 968);
      const U args[8] = {task, rt.local_alloc(16)};
      try {
        EXPECT_TRUE(rt.dispatch(routine, args));
      } catch (const vesk::game::Runtime::Unwind&) {
        // A routine that ends its task.
      }
    }
    for (const auto& [address, count] : rt.boundary.unportedCounts()) ADD_FAILURE() << std::hex << address;
  }
};

TEST_F(CreatureRoutines, EveryRoutineReachesItsMember) {
  // The routines of the crawlers' state table: a ported one for every state.
  for (U k = 0; k < 8; ++k) {
    mem.set32(0xC6818 + 4 * k, 0x65C80);
    mem.set32(0xAC1B0 + 4 * k, 0x65C80);
  }
  // The frogs' set-up 0 and a state routine for every frog state.
  mem.set32(0xCA180, 0x892B0);
  for (U k = 0; k < 11; ++k) mem.set32(0xCA150 + 4 * k, 0x88A50);
  mem.set16(0x51F4A0, 0);  // no seats: the set-ups that make frogs by seats make few
  // Objects of draw kind 0 are drawn as one model, of kind 1 as a body.
  mem.set32(0xC6690, 0x67F60);
  mem.set32(0xC6694, 0x37720);
  // The bats: an idle routine for every state, a flying set-up.
  for (U k = 0; k < 11; ++k) mem.set32(0xC9D80 + 4 * k, 0x832C0);
  mem.set32(0xC9DB0, 0x844A0);
  reachAll({
      0x1D820, 0x1D850,
      // The crawlers.
      0x64BB0, 0x64C30, 0x64C40, 0x64E10, 0x64F00, 0x64FC0, 0x65010, 0x65050, 0x65230, 0x652A0, 0x65330,
      0x65360, 0x65410, 0x65450, 0x65490, 0x654D0, 0x656A0, 0x656D0, 0x65740, 0x65770, 0x657D0, 0x65810,
      0x65860, 0x658A0, 0x658E0, 0x659A0, 0x65A70, 0x65AD0, 0x65B60, 0x65BC0, 0x65C80, 0x65D10, 0x65E10,
      0x65F10, 0x66000, 0x66150, 0x66240, 0x66290, 0x662F0, 0x66310, 0x664A0, 0x66540, 0x66680,
      // The bats and the swarm.
      0x83330, 0x83350, 0x83370, 0x83390, 0x83590, 0x83660, 0x837C0, 0x83A30, 0x84180, 0x843B0, 0x844A0,
      0x84590, 0x846B0, 0x84790, 0x84940, 0x84A80, 0x84CD0,
      // The frogs.
      0x88210, 0x88280, 0x88370, 0x883D0, 0x885E0, 0x88A50, 0x88E30, 0x892B0, 0x89600, 0x89930,
      0x89BC0, 0x89FE0, 0x88230,
  });
}

// On a board of its own: the dogs' set-ups start motions, whose code reads
// the body tables that the routines above leave written.
TEST_F(CreatureRoutines, EveryDogRoutineReachesItsMember) {
  mem.set32(0xC9730, 0x7CB90);  // set-up 0
  for (U k = 0; k < 4; ++k) mem.set32(0xC9750 + 4 * k, 0x7E270);  // the wait for every state
  mem.set32(0xC6690, 0x67F60);  // draw kind 0: one model
  reachAll({0x1C820, 0x1CD60, 0x1D710, 0x1D9A0, 0x69880, 0x6A0B0, 0x7C9A0, 0x7CB90, 0x7CBA0, 0x7CC00, 0x7CC60,
            0x7CCC0, 0x7CD10, 0x7CE20, 0x7D080, 0x7D190, 0x7D2B0, 0x7D330, 0x7D460, 0x7D780, 0x7D960, 0x7DCB0,
            0x7DED0, 0x7E270, 0x7E620, 0x7EA80, 0x7EBB0});
}

// The agile creatures: set-up 0 throws a knife at once, every state waits.
TEST_F(CreatureRoutines, EveryAgileRoutineReachesItsMember) {
  mem.set32(0xCA5C0, 0x8BFC0);
  for (U k = 0; k < 30; ++k) mem.set32(0xCA540 + 4 * k, 0x8C080);
  mem.set32(0xC6690, 0x67F60);  // draw kind 0: one model
  reachAll({0x8F090, 0x8CEB0, 0x906C0, 0x2F730, 0x2FF70, 0x8BEC0, 0x8BF10, 0x8BFC0, 0x8C080, 0x8C090, 0x8C1A0, 0x8C230, 0x8C420, 0x8C4C0,
            0x8C620, 0x8CA40, 0x8D190, 0x8D310, 0x8D7A0, 0x8D960, 0x8DC50, 0x8DD80, 0x8DF40, 0x8E260, 0x8E340,
            0x8E420, 0x8E530, 0x8E5A0, 0x8E790, 0x8E9C0, 0x8EEE0, 0x8F780, 0x8F990, 0x8FC30, 0x8FD90, 0x8FF00,
            0x902F0, 0x909F0, 0x90D30, 0x90F20, 0x90FF0, 0x914F0, 0x915C0, 0x91960, 0x91DD0, 0x91DE0, 0x91F00,
            0x92210, 0x92380, 0x92930, 0x92A00, 0x92A90, 0x92C40, 0x92D10});
}

}  // namespace
