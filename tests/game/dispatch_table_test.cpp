/*
 * Looks routines up by address in the dispatch table and calls them on a fake host that logs each
 * call as text. The log shows which member a row reached and how the raw argument words were
 * converted.
 */
#include "game/runtime/dispatch_table.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using U = std::uint32_t;

// A host with a handful of the table's members; every other row is not built.
struct FakeHost {
  std::vector<std::string> calls;
  void task_create(U routine, U size) { calls.push_back("task_create " + std::to_string(routine) + " " + std::to_string(size)); }
  void InitSetPlayerTask() { calls.push_back("InitSetPlayerTask"); }
  void shadow_setup(float f) { calls.push_back("shadow_setup " + std::to_string(f)); }
  void hud_start_prompt(U a, U b, std::int16_t s) {
    calls.push_back("hud_start_prompt " + std::to_string(a) + " " + std::to_string(b) + " " + std::to_string(s));
  }
  void player_body_at_camera(U task) { calls.push_back("player_body_at_camera " + std::to_string(task)); }
  void chapter_load(U task) { calls.push_back("chapter_load " + std::to_string(task)); }
};

// False means either no row or a row whose member the host lacks. Words not given are zero, so a
// row can read all eight.
bool dispatch(FakeHost& host, U address, std::array<U, 8> words) {
  const auto* row = vesk::game::findRoutine<FakeHost>(address);
  return row && row->call(host, words.data());
}

TEST(DispatchTable, SortedAndComplete) {
  const auto& table = vesk::game::kDispatchTable<FakeHost>;
  // An exact count: adding or removing a row means changing it here.
  EXPECT_EQ(table.size(), 1412u);
  EXPECT_TRUE(std::is_sorted(table.begin(), table.end(),
                             [](const auto& a, const auto& b) { return a.address < b.address; }));
}

TEST(DispatchTable, RowsCallTheirMembersWithTheirArgumentForms) {
  // Surplus words are dropped, such as the 7 in the first call. A float travels as its bit
  // pattern, and s2 keeps the low 16 bits with sign: 0x1FFFE becomes 0xFFFE, which is -2.
  FakeHost host;
  EXPECT_TRUE(dispatch(host, 0x14EA0, {5, 6, 7}));                    // (w0, w1)
  EXPECT_TRUE(dispatch(host, 0x5D30, {5}));                           // ()
  EXPECT_TRUE(dispatch(host, 0x6C760, {std::bit_cast<U>(2.5f), 9}));  // (f0)
  EXPECT_TRUE(dispatch(host, 0x209A0, {1, 2, 0x1FFFE}));              // (w0, w1, s2)
  EXPECT_TRUE(dispatch(host, 0x25DA0, {0x510000}));                   // one word by default
  const std::vector<std::string> expected = {
      "task_create 5 6", "InitSetPlayerTask", "shadow_setup 2.500000", "hud_start_prompt 1 2 -2",
      "chapter_load 5308416"};
  EXPECT_EQ(host.calls, expected);
}

TEST(DispatchTable, SharedMemberUnbuiltRowsAndAddressesWithoutARow) {
  FakeHost host;
  for (U a : {0x4B830u, 0x4B840u, 0x4B850u}) EXPECT_TRUE(dispatch(host, a, {a}));
  EXPECT_EQ(host.calls.size(), 3u);
  // Lies between two existing rows, so the lookup must match exactly and not settle for the
  // nearest lower address.
  EXPECT_FALSE(dispatch(host, 0x4B848, {})) << "no row";
  EXPECT_FALSE(dispatch(host, 0x2F50, {})) << "a row whose member is not built";
  EXPECT_TRUE(dispatch(host, 0x4C390, {})) << "a row that runs nothing";
  EXPECT_EQ(host.calls.size(), 3u);
}

}  // namespace
