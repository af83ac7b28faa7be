// Two groups' rows of the routine table against the runtime: each row of the
// researchers and hostages group and of the props and scenery group names a
// member that the runtime has with the argument words the row gives it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/runtime/runtime.h"
#include "tests/support/routine_rows.h"

namespace {

using U = std::uint32_t;

constexpr U kPeopleGroup = 15, kPropsGroup = 16;

// The members of a group's rows that the runtime lacks; rows counts them all.
std::vector<std::string> missingIn(U wanted, int& rows) {
  U group = 0;
  rows = 0;
  std::vector<std::string> missing;
  for (const auto& row : vesk::test::routineRowsOf<vesk::game::Runtime>()) {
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
