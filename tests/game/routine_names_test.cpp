/*
 * Checks routine names and dispatch rows against fixed counts and samples, from three places: the
 * names built into the program, the dispatch table, and a tab-separated list on disk. The built-in
 * names and the list both end in a RoutineNameMap keyed by address, while the table becomes plain
 * data at compile time, by giving the macros of its include file a new meaning. Each test builds
 * its own maps, so their order does not matter.
 */
#include "game/runtime/routine_names.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <map>
#include <set>

#include "tests/support/temp_dir.h"

namespace {

using vesk::game::RoutineNameMap;

TEST(RoutineNames, BuiltInTableNamesEveryRoutineOnce) {
  EXPECT_EQ(vesk::game::kEmbeddedNameCount, 2335u);
  RoutineNameMap names;
  vesk::game::addEmbeddedNames(names);
  EXPECT_EQ(names.size(), 2335u) << "no address occurs twice";
  EXPECT_EQ(names.at(0x66AD0), "evt_run");
  EXPECT_EQ(names.at(0x25DA0), "chapter_load");
  EXPECT_EQ(names.at(0x5C0), "unused_5c0");
  EXPECT_EQ(names.at(0x4B810), "camdr_mode2_body") << "named otherwise than its member";
  EXPECT_EQ(names.at(0x69540), "part_damage_none") << "an address that runs nothing";
  EXPECT_EQ(names.at(0x5F0), "crt_copy_data") << "not dispatched";
  for (std::uint32_t nameless : {0x4BD00u, 0x4BD70u, 0x74150u, 0x7EC60u})
    EXPECT_FALSE(names.count(nameless)) << std::hex << nameless;

  // An unused routine's name is its own address in lower-case hexadecimal.
  int unused = 0;
  for (const auto& [address, name] : names) {
    // The prefix is 7 characters long, so the length test drops a bare "unused_", which the digit
    // search would let through: a search from the end of the string finds nothing. A name with
    // other letters after the prefix is an ordinary name and is skipped.
    if (name.size() <= 7 || !name.starts_with("unused_") ||
        name.find_first_not_of("0123456789abcdef", 7) != std::string::npos)
      continue;
    ++unused;
    char expected[32];
    std::snprintf(expected, sizeof expected, "unused_%x", address);
    EXPECT_EQ(name, expected);
  }
  // Without this lower bound the loop would also pass if no name had the unused_ form.
  EXPECT_GE(unused, 231);
}

// The dispatch table's rows as data: kind 'G' opens the group of a subsystem
// (its number in the address field), 'R' is a row, 'U' a row left without a
// name, 'A' a row named otherwise than its member, 'N' a row that runs nothing.
struct Row {
  char kind;
  std::uint32_t address;
};
// Each macro yields one initializer with its own trailing comma, and the variadic ones swallow the
// columns not needed here. They must stand before the include below and be undefined after it.
#define VESK_GROUP(n) {'G', n},
#define VESK_ROUTINE(address, member, ...) {'R', address},
#define VESK_ROUTINE_UNNAMED(address, member, ...) {'U', address},
#define VESK_ROUTINE_AS(address, name, member, ...) {'A', address},
#define VESK_ROUTINE_NOP(address, name) {'N', address},
constexpr Row kRows[] = {
#include "game/runtime/routine_table.inc"
};
#undef VESK_GROUP
#undef VESK_ROUTINE
#undef VESK_ROUTINE_UNNAMED
#undef VESK_ROUTINE_AS
#undef VESK_ROUTINE_NOP

TEST(RoutineNames, DispatchTableCensus) {
  std::map<int, int> perGroup;
  std::map<char, int> perKind;
  std::set<std::uint32_t> addresses;
  // A row ahead of the first group marker would be counted under -1, which the expected map lacks,
  // so the comparison would fail.
  int group = -1;
  for (const Row& row : kRows) {
    if (row.kind == 'G') {
      group = static_cast<int>(row.address);
      continue;
    }
    ++perGroup[group];
    ++perKind[row.kind];
    addresses.insert(row.address);
  }
  EXPECT_EQ(addresses.size(), 1412u) << "1,412 rows, no address twice";
  // The counts add up to the same 1,412 as the set of addresses. A repeated address would raise a
  // group's count but not the set's size.
  const std::map<int, int> expected = {{4, 28},   {2, 45},   {7, 176},  {8, 88},
                                       {9, 247},  {10, 137}, {14, 185}, {15, 125},
                                       {16, 199}, {17, 167}, {18, 8},   {0, 7}};
  EXPECT_EQ(perGroup, expected);
  // With 7 rows of kind 'N', this leaves 7 of kind 'A'.
  EXPECT_EQ(perKind['A'] + perKind['N'], 14) << "renamed";
  EXPECT_EQ(perKind['U'], 9) << "nameless";
  EXPECT_EQ(perKind['N'], 7) << "run nothing";
}

TEST(RoutineNames, RoutineListTakesOnlyWellShapedFuncLines) {
  vesk::test::TempDir dir;
  const std::string path = dir.write("routines.tsv",
                                     "func\tx\t0x66AD0\tscript_runner\textra\n"
                                     "func\tx\t1234\tplain_hex\n"
                                     "func\tx\t-\tno_address\n"
                                     "data\tx\t0x5000\tnot_a_func\n"
                                     "func\tx\t0x6000\n"
                                     "func\tx\tzz\tnot_hex\n"
                                     "func\tx\t0x11234\tfirst\n"
                                     "func\tx\t0x11234\tsecond\n");
  RoutineNameMap names;
  vesk::game::readRoutineList(path, names);
  // Three entries remain of eight lines. The address is read as hexadecimal with or without 0x, so
  // 1234 gives 0x1234, and the later of two lines for one address wins.
  const RoutineNameMap expected = {
      {0x66AD0, "script_runner"}, {0x1234, "plain_hex"}, {0x11234, "second"}};
  EXPECT_EQ(names, expected);

  RoutineNameMap none;
  vesk::game::readRoutineList(dir.file("absent.tsv"), none);
  EXPECT_TRUE(none.empty());
  std::filesystem::create_directory(dir.file("folder.tsv"));
  vesk::game::readRoutineList(dir.file("folder.tsv"), none);
  EXPECT_TRUE(none.empty()) << "a folder in the list's place reads as no list";
}

}  // namespace
