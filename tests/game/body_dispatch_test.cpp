// The runtime reaches the bodies' routines through their addresses.
#include <gtest/gtest.h>

#include <array>
#include <functional>

#include "tests/support/runtime_board.h"

namespace {

using U = std::uint32_t;
using Words = std::array<U, 3>;
using vesk::test::RuntimeBoard;

constexpr U kObj = 0x510000;
constexpr U kTopDef = 0x90100;  // the top part's definition

U root(RuntimeBoard& b) { return b.mem.u32(kObj + 200); }
U top(RuntimeBoard& b) { return b.rt.node_child(root(b), 0); }

// In order on one body: built, typed, its parts set up again.
TEST(BodyDispatch, EveryRoutineAddressIsPorted) {
  RuntimeBoard b;
  // Body type 0: one top part with one child.
  b.mem.set32(0xC7240, 0x90000);
  b.mem.set32(0x90018, 1);
  b.mem.set32(0x9001C, kTopDef);
  b.mem.set32(kTopDef + 24, 1);
  b.mem.set32(kTopDef + 28, kTopDef + 0x100);
  const std::pair<U, std::function<Words(RuntimeBoard&)>> rows[] = {
      {0x38BD0, [](RuntimeBoard&) { return Words{kObj, 0, 0}; }},                    // body_init
      {0x67CF0, [](RuntimeBoard&) { return Words{kObj}; }},                          // creature_type_setup
      {0x67C90, [](RuntimeBoard& b) { return Words{top(b)}; }},                      // creature_part_types_set
      {0x211F0, [](RuntimeBoard&) { return Words{kObj}; }},                          // skin_template_copy
      {0x21800, [](RuntimeBoard&) { return Words{kObj}; }},                          // tamsel_skin_template_copy
      {0x32C70, [](RuntimeBoard&) { return Words{kObj}; }},                          // obj_clear_37c
      {0x36750, [](RuntimeBoard& b) { return Words{top(b), root(b), kTopDef}; }},    // part_init
      {0x36880, [](RuntimeBoard& b) { return Words{top(b), kTopDef + 0x100, 0}; }},  // body_part_alloc
  };
  for (const auto& [address, words] : rows) {
    const Words w = words(b);
    EXPECT_TRUE(b.rt.dispatch(address, w.data())) << std::hex << address;
  }
}

}  // namespace
