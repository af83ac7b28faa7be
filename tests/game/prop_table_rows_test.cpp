// Two groups' rows of the routine table against the runtime: each row of the
// researchers and hostages group and of the props and scenery group names a
// member that the runtime has with the argument words the row gives it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/runtime/runtime.h"

namespace {

using U = std::uint32_t;

constexpr U kPeopleGroup = 15, kPropsGroup = 16;

struct Row {
  bool group;  // a group's opening row: address holds the group's number
  U address;
  const char* member;
  bool built;
};

// The table's rows with, for each, whether R has its member with its
// arguments (a template, so that a missing member is an answer, not an error).
template <class R>
std::vector<Row> rowsOf() {
#define W(i) words[i]
#define F(i) std::bit_cast<float>(words[i])
#define S(i) static_cast<std::int16_t>(words[i] & 0xFFFF)
#define VESK_GROUP(n) Row{true, n, "", true},
#define VESK_ROUTINE(address, member, ...) \
  Row{false, address, #member, requires(R & host, const U* words) { host.member(__VA_ARGS__); }},
#define VESK_ROUTINE_UNNAMED VESK_ROUTINE
#define VESK_ROUTINE_AS(address, name, member, ...) VESK_ROUTINE(address, member, __VA_ARGS__)
#define VESK_ROUTINE_NOP(address, name)
  return {
#include "game/runtime/routine_table.inc"
  };
#undef W
#undef F
#undef S
#undef VESK_GROUP
#undef VESK_ROUTINE
#undef VESK_ROUTINE_UNNAMED
#undef VESK_ROUTINE_AS
#undef VESK_ROUTINE_NOP
}

// The members of a group's rows that the runtime lacks; rows counts them all.
std::vector<std::string> missingIn(U wanted, int& rows) {
  U group = 0;
  rows = 0;
  std::vector<std::string> missing;
  for (const Row& row : rowsOf<vesk::game::Runtime>()) {
    if (row.group) {
      group = row.address;
      continue;
    }
    if (group != wanted) continue;
    ++rows;
    if (!row.built) missing.push_back(row.member);
  }
  return missing;
}

TEST(PropTableRows, EveryRowOfTheGroupReachesARuntimeMember) {
  int rows = 0;
  const std::vector<std::string> missing = missingIn(kPropsGroup, rows);
  EXPECT_EQ(rows, 199);
  EXPECT_TRUE(missing.empty()) << testing::PrintToString(missing);
}

TEST(PropTableRows, EveryRowOfTheResearchersAndHostagesReachesARuntimeMember) {
  int rows = 0;
  const std::vector<std::string> missing = missingIn(kPeopleGroup, rows);
  EXPECT_EQ(rows, 125);
  EXPECT_TRUE(missing.empty()) << testing::PrintToString(missing);
}

}  // namespace
