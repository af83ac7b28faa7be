// The log file and the run marker. logToFile works once a process, so every
// case runs it in a child process and looks at the files afterwards.
#include "util/log.h"

#include <SDL3/SDL.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "tests/support/child_process.h"
#include "tests/support/files.h"
#include "tests/support/temp_dir.h"

namespace {

using vesk::test::ChildProcess;
using vesk::test::exitedWith;
using vesk::test::filesMatching;
using vesk::test::folderOf;
using vesk::test::linesOf;
using vesk::test::readAll;
using vesk::test::runInChild;
using vesk::test::TempDir;
using ::testing::HasSubstr;
using ::testing::MatchesRegex;
using ::testing::Not;

const char kPreviousRunReport[] = "crash-\?\?\?\?\?\?\?\?-\?\?\?\?\?\?-previous-run.txt";

TEST(LogFile, HeaderAndLinesWithTheTimeOfDayOnlyAndASecondCallChangesNothing) {
  TempDir dir, other;
  // The log's state lives in the child, so logFile() is checked there and comes back as the exit
  // code. The parent then reads what reached the disk.
  ASSERT_EQ(runInChild([&] {
              vesk::util::logToFile(folderOf(dir));
              SDL_Log("first message");
              SDL_LogWarn(SDL_LOG_CATEGORY_APPLICATION, "a warning of %d", 7);
              vesk::util::logToFile(folderOf(dir));
              vesk::util::logToFile(folderOf(other));
              SDL_Log("after the second call");
              return vesk::util::logFile() == folderOf(dir) + "vesk.log" ? 0 : 1;
            }),
            exitedWith(0));

  const std::vector<std::string> lines = linesOf(readAll(dir.file("vesk.log")));
  // The header and three messages. A second start of the log, even in the same folder, would have
  // added a header or moved the file away.
  ASSERT_EQ(lines.size(), 4u);
  EXPECT_THAT(lines[0], MatchesRegex(R"(Dunmarrow: Ossuvane log, started )"
                                     R"([0-9]{4}-[0-9][0-9]-[0-9][0-9] [0-9][0-9]:[0-9][0-9]:[0-9][0-9] \(SDL [0-9]+\.[0-9]+\.[0-9]+\))"));
  // The pattern above accepts any version; this compares the numbers with those of the SDL headers
  // the test is built with.
  EXPECT_THAT(lines[0], HasSubstr("(SDL " + std::to_string(SDL_MAJOR_VERSION) + "." +
                                  std::to_string(SDL_MINOR_VERSION) + "." +
                                  std::to_string(SDL_MICRO_VERSION) + ")"));
  EXPECT_THAT(lines[1], MatchesRegex(R"([0-9][0-9]:[0-9][0-9]:[0-9][0-9]  first message)"));
  EXPECT_THAT(lines[2], MatchesRegex(R"([0-9][0-9]:[0-9][0-9]:[0-9][0-9]  a warning of 7)"));
  EXPECT_THAT(lines[3], MatchesRegex(R"([0-9][0-9]:[0-9][0-9]:[0-9][0-9]  after the second call)"));
  EXPECT_TRUE(std::filesystem::is_empty(other.path())) << "the second folder stays untouched";
}

// Only one earlier log is kept: "the run before" is overwritten by the last run's log, and the new
// log starts with its own header.
TEST(LogFile, TheLastRunsLogMovesToThePreviousLog) {
  TempDir dir;
  dir.write("vesk.log", "the last run\n");
  dir.write("vesk.prev.log", "the run before\n");
  ASSERT_EQ(runInChild([&] {
              vesk::util::logToFile(folderOf(dir));
              return 0;
            }),
            exitedWith(0));
  EXPECT_EQ(readAll(dir.file("vesk.prev.log")), "the last run\n");
  EXPECT_THAT(readAll(dir.file("vesk.log")), HasSubstr("log, started"));
  EXPECT_TRUE(filesMatching(dir.path(), kPreviousRunReport).empty()) << "no marker, no report";
}

// The death test matches the child's stderr, where SDL's default output goes here. _exit does not
// flush stdio, hence the fflush before it; the exit code tells whether logFile() is empty as it
// should be.
TEST(LogFileDeathTest, AMessageReachesSdlsOwnOutputWhenTheFileCannotOpen) {
  EXPECT_EXIT(
      {
        vesk::util::logToFile("/nonexistent/folder/");
        SDL_Log("still heard");
        std::fflush(nullptr);
        ::_exit(vesk::util::logFile().empty() ? 0 : 1);
      },
      ::testing::ExitedWithCode(0), "still heard");
}

// A marker left behind by a run that ended without closing, as the marker's
// line for this child (its own id) and for the test process (alive, but not
// a running instance: it holds no lock).
struct StaleMarker {
  const char* name;
  // A function and not a fixed string, because the child's own id is known only once the child
  // runs. It receives both ids, and each case uses the one it needs or neither.
  std::function<std::string(pid_t self, pid_t parent)> text;
  // The start time as the report must show it; "?" stands for a marker that has none.
  const char* startShown;
};

TEST(RunMarker, AStaleMarkerGivesAPreviousRunReportWithTheLast80LinesOfItsLog) {
  // Process ids can be used again, so neither the own id nor that of a live process may pass as
  // proof of a running instance. The last two cases cover markers cut short.
  const StaleMarker cases[] = {
      {"own process id",
       [](pid_t self, pid_t) { return std::to_string(self) + " 2026-01-02 03:04:05\n"; },
       "2026-01-02 03:04:05"},
      {"a live process that is no instance",
       [](pid_t, pid_t parent) { return std::to_string(parent) + " 2026-01-02 03:04:05\n"; },
       "2026-01-02 03:04:05"},
      {"no start text", [](pid_t, pid_t) { return std::string("4242\n"); }, "?"},
      {"an empty marker", [](pid_t, pid_t) { return std::string(); }, "?"},
  };
  for (const StaleMarker& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir dir;
    std::string lastLog;
    // More lines than the report keeps, with Windows line ends to show that the carriage returns
    // are dropped.
    for (int i = 1; i <= 100; ++i) lastLog += "line " + std::to_string(i) + "\r\n";
    dir.write("vesk.log", lastLog);
    const pid_t parent = ::getpid();
    ChildProcess child([&] {
      // The marker has to be on disk before logToFile runs, since that call looks for it, reports
      // on it and then puts this run's own marker in its place.
      dir.write("vesk.running", c.text(::getpid(), parent));
      vesk::util::logToFile(folderOf(dir));
      return 0;
    });
    ASSERT_EQ(child.wait(), exitedWith(0));

    const auto reports = filesMatching(dir.path(), kPreviousRunReport);
    ASSERT_EQ(reports.size(), 1u);
    const std::string name = reports[0].filename().string();
    const std::vector<std::string> lines = linesOf(readAll(reports[0]));
    // Eight lines of heading, then the last 80 of the 100 log lines. The first one kept is 100 -
    // 80 + 1 = 21, which lines[8] checks.
    ASSERT_EQ(lines.size(), 8u + 80u);
    EXPECT_EQ(lines[0], "Dunmarrow: Ossuvane crash report");
    EXPECT_EQ(lines[1], name);
    EXPECT_EQ(lines[3], std::string("The previous run (started ") + c.startShown +
                            ") stopped without closing normally and without a crash report");
    EXPECT_EQ(lines[5], "game ended from outside (a task manager, a debugger), or the computer "
                        "turned off.");
    // The report names the previous log because the old log has been moved there to make room for
    // the new one.
    EXPECT_EQ(lines[7],
              "Last lines of that run's log (the whole log: " + folderOf(dir) + "vesk.prev.log):");
    EXPECT_EQ(lines[8], "  line 21");
    EXPECT_EQ(lines.back(), "  line 100");
    EXPECT_THAT(readAll(reports[0]), Not(HasSubstr("\r")));

    // The new log also points to the report by its full path, so a reader of the log can find it.
    EXPECT_THAT(readAll(dir.file("vesk.log")),
                HasSubstr("  crash report: the previous run ended without one: " + folderOf(dir) +
                          name + "\n"));
    // The child ended without its exit handlers: its own marker is left.
    EXPECT_THAT(readAll(dir.file("vesk.running")),
                MatchesRegex(std::to_string(child.pid()) +
                             " [0-9]{4}-[0-9][0-9]-[0-9][0-9] [0-9][0-9]:[0-9][0-9]:[0-9][0-9]\n"));
  }
}

// Two runs are needed: the first shows that the marker goes, the second that a start after a clean
// exit finds nothing to report.
TEST(RunMarker, ANormalExitRemovesTheMarkerAndTheNextStartReportsNothing) {
  TempDir dir;
  for (int run = 0; run < 2; ++run) {
    ASSERT_EQ(runInChild([&] {
                vesk::util::logToFile(folderOf(dir));
                // std::exit runs the exit handlers, which remove the marker. The return after it
                // is not reached; it gives the lambda its int result.
                std::exit(0);
                return 0;
              }),
              exitedWith(0));
    EXPECT_FALSE(std::filesystem::exists(dir.file("vesk.running")));
  }
  EXPECT_TRUE(filesMatching(dir.path(), kPreviousRunReport).empty());
}

TEST(RunMarker, ASecondInstanceLeavesTheRunningOnesLogAndMarkerAlone) {
  TempDir dir;
  dir.write("vesk.log", "the run before\n");
  // Both signals are made before the first child starts, so that parent and child share them.
  vesk::test::Signal ready, release;
  ChildProcess first([&] {
    vesk::util::logToFile(folderOf(dir));
    SDL_Log("the first instance runs");
    // Posted only after the log is open and has its first message, so the second instance surely
    // meets a running one. The wait then keeps the first alive until the checks are done.
    ready.post();
    release.wait();
    std::exit(0);
    return 0;
  });
  ASSERT_TRUE(ready.wait());
  const std::string marker = readAll(dir.file("vesk.running"));
  EXPECT_THAT(marker, MatchesRegex(std::to_string(first.pid()) + " .*\n"));

  // The second instance finds the folder in use and goes without a log file: logFile() is empty,
  // which its exit code reports.
  ASSERT_EQ(runInChild([&] {
              vesk::util::logToFile(folderOf(dir));
              SDL_Log("the second instance runs");
              // Exit handlers run: the second instance owns nothing to remove.
              std::exit(vesk::util::logFile().empty() ? 0 : 1);
              return 1;
            }),
            exitedWith(0));
  // The same marker text shows that the second instance neither rewrote it at its start nor
  // removed it at its exit.
  EXPECT_EQ(readAll(dir.file("vesk.running")), marker);
  EXPECT_TRUE(filesMatching(dir.path(), kPreviousRunReport).empty());
  // Had the second instance moved the logs, the running one's log would now stand here instead.
  EXPECT_EQ(readAll(dir.file("vesk.prev.log")), "the run before\n");
  const std::string log = readAll(dir.file("vesk.log"));
  EXPECT_THAT(log, HasSubstr("the first instance runs"));
  EXPECT_THAT(log, Not(HasSubstr("the second instance runs")));

  // Released only after the files have been compared, as the exit of the first instance removes
  // its marker.
  release.post();
  EXPECT_EQ(first.wait(), exitedWith(0));
  EXPECT_FALSE(std::filesystem::exists(dir.file("vesk.running")));
}

}  // namespace
