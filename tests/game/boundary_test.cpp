/*
 * Checks how calls to unported routines and missing hooks are counted, logged once per name and
 * written out as a Markdown table. The fixture hands the Boundary a callback that collects log
 * lines in a vector, and a frame counter that it keeps watching, so a test moves time by assigning
 * to frame between calls. The last tests cover the report file itself, both when writing is cut
 * short and when it cannot start.
 */
#include "game/runtime/boundary.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "tests/support/kill_rounds.h"
#include "tests/support/temp_dir.h"

namespace {

using vesk::game::Boundary;

struct BoundaryTest : ::testing::Test {
  std::vector<std::string> logged;
  Boundary::LogLine logLine = [this](const std::string& line) { logged.push_back(line); };
  std::uint64_t frame = 0;
  // Members are initialised in the order of declaration, so logLine and frame must stay above the
  // boundary that is built from them.
  Boundary boundary{logLine, frame};
  vesk::test::TempDir dir;

  std::string report(const std::string& title = "run") {
    const std::string path = dir.file("boundary.md");
    EXPECT_TRUE(boundary.writeReport(path, title));
    return vesk::test::readAll(path);
  }
};

TEST_F(BoundaryTest, RoutineNameIsTheAddressAndItsName) {
  boundary.names()[0x66AD0] = "evt_run";
  EXPECT_EQ(boundary.routineName(0x66AD0), "0x66AD0 evt_run");
  EXPECT_EQ(boundary.routineName(0xBEEF), "0xBEEF");
}

TEST_F(BoundaryTest, UnportedRoutineIsLoggedOnceAndReported) {
  frame = 7;
  boundary.unported(0x1234);
  frame = 9;
  boundary.unported(0x1234);
  EXPECT_EQ(logged, std::vector<std::string>{"routine not ported: 0x1234"});
  EXPECT_EQ(boundary.unportedTotal(), 2u);
  // Two calls in 2000 frames make 1.0 per 1,000. The first frame stays 7, although the second call
  // came at frame 9.
  frame = 2000;
  EXPECT_EQ(report("Chapter 1"),
            "### Chapter 1\n\n2000 frames, 1 entries.\n\n"
            "| # | routine | address | kind | calls | per 1,000 frames | first frame |\n"
            "|---|---|---|---|---|---|---|\n"
            "| 1 | sub_1234 | 0x1234 | unported | 2 | 1.0 | 7 |\n");
}

TEST_F(BoundaryTest, NamedRoutineKeysByNameAndHarmlessOnesAreNotTotalled) {
  boundary.names()[0x33F50] = "sky_task";
  boundary.unported(0x33F50);
  boundary.unported(0x9B600);
  // Both routines are recorded as hits, one under its given name and the other under sub_ and its
  // address, yet the total stays 0.
  EXPECT_EQ(boundary.hits().count("sky_task"), 1u);
  EXPECT_EQ(boundary.hits().count("sub_9B600"), 1u);
  EXPECT_EQ(boundary.unportedTotal(), 0u);
}

TEST_F(BoundaryTest, MissingHooksAreStubsOrPartialDescriptions) {
  boundary.names()[0x24020] = "palette_animation_step";
  boundary.missing("pc_time_ms", 0);
  boundary.missing("pc_time_ms", 0);
  boundary.missing("player out of lives (kept at 1: --lives-kept)", 0);
  // Address 0 shows as "-" in the report unless the names table knows the hook: this one is listed
  // at 0x24020, found by its name.
  boundary.missing("palette_animation_step", 0);
  boundary.missing("geo_send_words", 0x1A80);
  EXPECT_EQ(logged.size(), 4u) << "each name is logged once";
  EXPECT_EQ(logged[0], "boundary not implemented: pc_time_ms");
  EXPECT_EQ(boundary.missingCounts().at("pc_time_ms"), 2u);

  // No frame has run: the rate is calls x 1000; ties keep the key order.
  EXPECT_EQ(report(),
            "### run\n\n0 frames, 4 entries.\n\n"
            "| # | routine | address | kind | calls | per 1,000 frames | first frame |\n"
            "|---|---|---|---|---|---|---|\n"
            "| 1 | pc_time_ms | - | stub | 2 | 2000.0 | 0 |\n"
            "| 2 | geo_send_words | 0x1A80 | stub | 1 | 1000.0 | 0 |\n"
            "| 3 | palette_animation_step | 0x24020 | stub | 1 | 1000.0 | 0 |\n"
            "| 4 | player out of lives (kept at 1: --lives-kept) | - | partial | 1 | 1000.0 | 0 |\n");
}

TEST_F(BoundaryTest, AReportKilledWhileItIsWrittenLeavesTheLastOneWhole) {
  for (std::uint32_t a = 0; a < 2000; ++a) boundary.unported(0x100000 + a);
  const std::string path = dir.file("boundary.md");
  // A whole report must exist before the killing starts, because the check may run before any
  // later save has finished.
  ASSERT_TRUE(boundary.writeReport(path, "run"));
  int damaged = 0;
  ASSERT_TRUE(vesk::test::killSavesAtRandom(
      200, 26,
      [&](unsigned n) {
        frame = n;
        boundary.writeReport(path, "run");
      },
      [&] {
        // Whole: the head, the table's two lines and all 2,000 rows.
        const std::string text = vesk::test::readAll(path);
        // The head is four lines (title, blank, counts, blank), so 4 + 2 + 2000 makes 2006. With
        // one call each, the rows stay in key order and the last is 0x100000 + 1999 = 0x1007CF.
        // The searched text stops before the rate column, which changes with the frame number.
        const auto lines = std::count(text.begin(), text.end(), '\n');
        damaged += lines != 2006 || text.find("| 2000 | sub_1007CF | 0x1007CF | unported | 1 |") == std::string::npos;
      }));
  EXPECT_EQ(damaged, 0);
}

TEST_F(BoundaryTest, ReportThatCannotBeWrittenSaysSo) {
  EXPECT_FALSE(boundary.writeReport(dir.file("no/such/folder/report.md"), "x"));
  ASSERT_EQ(logged.size(), 1u);
  // Only the start of the line is compared, since the rest depends on the temporary folder.
  EXPECT_EQ(logged[0].rfind("boundary report: cannot write ", 0), 0u);
}

}  // namespace
