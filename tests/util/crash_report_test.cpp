// Crash reports, run for real: each crash happens in a child process, which
// must end the way the report says, and the files it leaves are read after.
#include "util/crash_report.h"

#include <SDL3/SDL.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <iomanip>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "tests/support/child_process.h"
#include "tests/support/files.h"
#include "tests/support/run_tool.h"
#include "tests/support/temp_dir.h"
#include "util/log.h"

namespace {

using vesk::test::exitedWith;
using vesk::test::filesMatching;
using vesk::test::folderOf;
using vesk::test::linesOf;
using vesk::test::readAll;
using vesk::test::runInChild;
using vesk::test::TempDir;
using ::testing::Contains;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::MatchesRegex;

// A glob with one ? for each digit of date and time. The question marks are escaped because two of
// them before a '-' would form a trigraph. The ".txt" right after the time keeps numbered and
// previous-run reports out of the match.
const char kReportName[] = "crash-\?\?\?\?\?\?\?\?-\?\?\?\?\?\?.txt";
const char kReportNameRe[] = R"(crash-[0-9]{8}-[0-9]{6}\.txt)";
const char kPreviousRunReport[] = "crash-\?\?\?\?\?\?\?\?-\?\?\?\?\?\?-previous-run.txt";
const char kTime[] = R"([0-9][0-9]:[0-9][0-9]:[0-9][0-9])";

// The path of the one plainly named report, or an empty string when there is none or more than
// one.
std::string onlyReport(const TempDir& dir) {
  const auto reports = filesMatching(dir.path(), kReportName);
  return reports.size() == 1 ? reports[0].string() : "";
}

// Seconds between the time in a report's name and now.
double secondsSinceNamed(const std::string& path) {
  std::tm tm{};
  // Skips the 6 characters of "crash-" and reads the next 15: 8 digits of date, a dash and 6
  // digits of time.
  std::istringstream(std::filesystem::path(path).filename().string().substr(6, 15)) >>
      std::get_time(&tm, "%Y%m%d-%H%M%S");
  // Lets mktime find out whether summer time applies; the 0 from the initialisation would put a
  // summer report an hour off.
  tm.tm_isdst = -1;
  return std::difftime(std::time(nullptr), std::mktime(&tm));
}

// The functions addr2line finds at the report's frames in this program.
std::vector<std::string> functionsOfFrames(const std::vector<std::string>& report,
                                           const TempDir& dir) {
  const std::string exe = std::filesystem::read_symlink("/proc/self/exe").string();
  // Frames are picked by this program's file name, since addr2line is given this one executable
  // and could not resolve offsets into shared libraries.
  const std::string module = std::filesystem::path(exe).filename().string() + "+0x";
  std::vector<std::string> argv{"addr2line", "-f", "-C", "-e", exe};
  for (const std::string& line : report) {
    // With "prog" as the file name, the line "  #03 prog+0x1A2B  f" yields the address 0x1A2B: the
    // digits run from the end of "prog+0x" to the next space.
    const std::size_t at = line.find(module);
    if (line.rfind("  #", 0) == 0 && at != std::string::npos)
      argv.push_back("0x" + line.substr(at + module.size(), line.find(' ', at) - at - module.size()));
  }
  const std::string out = dir.file("addr2line.txt");
  // A failed tool gives an empty list, on which the callers' Contains checks fail.
  if (vesk::test::runTool(argv, out) != 0) return {};
  std::vector<std::string> functions;
  const std::vector<std::string> lines = linesOf(readAll(out));
  // With -f addr2line prints two lines for an address, the function and then the source position;
  // every second line is a function.
  for (std::size_t i = 0; i < lines.size(); i += 2) functions.push_back(lines[i]);
  return functions;
}

// The self-tests' segfaults, provoked where each is asked for: they must
// fault in every build, the optimised one included.
TEST(CrashReportDeathTest, ASegfaultIsReportedWithItsStackAndEndsTheProcessByTheSignal) {
  // The two self-tests differ in the function that must stand on the stack when the fault comes:
  // the first faults within the installation itself, the second in the later check.
  const struct {
    const char* selfTest;
    const char* crashingFunction;
  } kCases[] = {
      {"1", "vesk::util::installCrashReport"},
      {"2", "vesk::util::crashHandlerCheck"},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(std::string("VESK_CRASH_TEST=") + c.selfTest);
    // A fresh folder for each case, as onlyReport accepts a single report.
    TempDir dir;
    const std::string folder = folderOf(dir);
    // The statement runs in a child process, so the variable, the log file and the handler do not
    // reach this one. The variable has to be set before installCrashReport, where the first case
    // already crashes.
    EXPECT_EXIT(
        {
          setenv("VESK_CRASH_TEST", c.selfTest, 1);
          vesk::util::logToFile(folder);
          SDL_Log("before the crash");
          vesk::util::installCrashReport(folder, false);
          vesk::util::crashHandlerCheck();
        },
        ::testing::KilledBySignal(SIGSEGV),
        "CRASH: signal " + std::to_string(SIGSEGV) +
            R"( \(segmentation fault\) at \(nil\) \(report: )" + folder + kReportNameRe + R"(\))");

    const std::string path = onlyReport(dir);
    ASSERT_FALSE(path.empty());
    const std::vector<std::string> lines = linesOf(readAll(path));
    ASSERT_GT(lines.size(), 10u);
    // The head is nine lines when one line was logged, so the stack starts at index 9.
    EXPECT_THAT(std::vector<std::string>(lines.begin(), lines.begin() + 9),
                ElementsAre("Dunmarrow: Ossuvane crash report",
                            std::filesystem::path(path).filename().string(), "",
                            "signal " + std::to_string(SIGSEGV) + " (segmentation fault) at (nil)", "",
                            "Last log lines (the whole log: " + folder + "vesk.log):",
                            MatchesRegex(std::string("  ") + kTime + "  before the crash"), "",
                            "Stack (module + offset):"));
    EXPECT_EQ(lines.back(), "") << "the stack's lines, then a line feed of the report's own";
    // Stops before the last entry, which is the empty line checked above.
    for (std::size_t i = 9; i + 1 < lines.size(); ++i)
      EXPECT_THAT(lines[i], MatchesRegex(R"(  #[0-9][0-9] (\S+\+0x[0-9A-F]+|0x[0-9a-f]+)  \S.*)"));
    // Two minutes leave room for a slow run, yet a name in UTC would fail wherever local time
    // differs from it.
    EXPECT_LT(std::abs(secondsSinceNamed(path)), 120) << "named by the local time of the crash";

    // Resolving the offsets back to names proves that the stack is the crashing one and that
    // module and offset are usable after the fact.
    const std::vector<std::string> functions = functionsOfFrames(lines, dir);
    EXPECT_THAT(functions, Contains(HasSubstr("provokeSegfault")));
    EXPECT_THAT(functions, Contains(HasSubstr(c.crashingFunction)));

    // A crash that got its report leaves no running mark; the next test shows the mark staying
    // after an end without a report.
    EXPECT_FALSE(std::filesystem::exists(dir.file("vesk.running")));
    EXPECT_THAT(linesOf(readAll(dir.file("vesk.log"))).back(),
                MatchesRegex(std::string(kTime) + "  CRASH: signal .* \\(report: " + path + "\\)"));
  }
}

// The process ends with code 9 and no crash report, leaving only the running mark behind. The next
// start then has to write the previous-run report.
TEST(CrashReportDeathTest, SelfTestThreeEndsWithCodeNineAndTheNextStartReportsTheRun) {
  TempDir dir;
  const std::string folder = folderOf(dir);
  EXPECT_EXIT(
      {
        setenv("VESK_CRASH_TEST", "3", 1);
        vesk::util::logToFile(folder);
        vesk::util::installCrashReport(folder, false);
        vesk::util::crashHandlerCheck();
      },
      ::testing::ExitedWithCode(9), "");
  EXPECT_TRUE(std::filesystem::exists(dir.file("vesk.running")));
  EXPECT_TRUE(onlyReport(dir).empty());

  // The second start calls logToFile alone, so it is opening the log, not installing the handler,
  // that reports the earlier run. The child keeps the log file out of the test process.
  ASSERT_EQ(runInChild([&] {
              vesk::util::logToFile(folder);
              return 0;
            }),
            exitedWith(0));
  EXPECT_EQ(filesMatching(dir.path(), kPreviousRunReport).size(), 1u);
}

TEST(CrashReportDeathTest, AbortExitsWithCodeFourAndTheReportKeepsTheLast60Lines) {
  TempDir dir;
  const std::string folder = folderOf(dir);
  EXPECT_EXIT(
      {
        vesk::util::logToFile(folder);
        vesk::util::installCrashReport(folder, false);
        for (int i = 1; i <= 61; ++i) SDL_Log("line %d", i);
        std::abort();
      },
      ::testing::ExitedWithCode(4),
      R"(CRASH: abort\(\) \(an assertion or a fatal runtime error\) \(report: )");

  const std::vector<std::string> lines = linesOf(readAll(onlyReport(dir)));
  // Guards the fixed indexes below, and asks for at least one line after the stack's heading.
  ASSERT_GT(lines.size(), 68u);
  EXPECT_EQ(lines[3], "abort() (an assertion or a fatal runtime error)");
  EXPECT_THAT(lines[6], MatchesRegex(std::string("  ") + kTime + "  line 2"));
  EXPECT_THAT(lines[65], MatchesRegex(std::string("  ") + kTime + "  line 61"));
  EXPECT_EQ(lines[66], "");
  EXPECT_EQ(lines[67], "Stack (module + offset):");
  EXPECT_FALSE(std::filesystem::exists(dir.file("vesk.running")));
}

void throwsAway() { throw std::runtime_error("nobody catches this"); }
// The noexcept matters: the exception ends in std::terminate here, before GoogleTest's own catch
// around the death test's statement could take it.
void endsByAnUncaughtException() noexcept { throwsAway(); }

TEST(CrashReportDeathTest, AnUncaughtExceptionExitsWithCodeFourWithoutALogFile) {
  TempDir dir;
  const std::string folder = folderOf(dir);
  // The log cannot be opened in a folder that does not exist, but the report still goes to its own
  // folder and still has the logged line, which must therefore be kept apart from the file.
  EXPECT_EXIT(
      {
        vesk::util::logToFile("/nonexistent/folder/");
        vesk::util::installCrashReport(folder, false);
        SDL_Log("kept though no file is open");
        endsByAnUncaughtException();
      },
      ::testing::ExitedWithCode(4),
      R"(CRASH: std::terminate\(\) \(an unhandled exception ended the program\))");

  const std::string report = readAll(onlyReport(dir));
  const std::vector<std::string> lines = linesOf(report);
  ASSERT_GT(lines.size(), 8u);
  EXPECT_EQ(lines[3], "std::terminate() (an unhandled exception ended the program)");
  EXPECT_EQ(lines[5], "Last log lines (the whole log: ):") << "no log file: an empty path";
  EXPECT_THAT(lines[6], MatchesRegex(std::string("  ") + kTime + "  kept though no file is open"));
  EXPECT_TRUE(report.ends_with("\n\n")) << "the stack's lines, then a line feed of the report's own";
}

// The report name of a local time.
std::string reportNameAt(std::time_t t) {
  // Local time, as in the report's name; the result has 25 characters and fits the buffer with its
  // terminator.
  std::tm tm{};
  localtime_r(&t, &tm);
  char name[32];
  std::strftime(name, sizeof name, "crash-%Y%m%d-%H%M%S.txt", &tm);
  return name;
}

TEST(CrashReportDeathTest, ASecondReportOfTheSameSecondTakesTheNextNumber) {
  TempDir dir;
  const std::string folder = folderOf(dir);
  // Reports of every second around the crash are there already.
  const std::time_t now = std::time(nullptr);
  // Takes the plain name of every second from 2 before to 30 after now, so a crash within that
  // time finds its name in use and has to take "-2".
  for (std::time_t t = now - 2; t <= now + 30; ++t) dir.write(reportNameAt(t), "an earlier report");
  // A report cut short by a kill in a process that is gone, and one being
  // written by a process that still runs (this one's parent).
  dir.write("crash-999999999.new", "cut");
  const std::string running = "crash-" + std::to_string(::getpid()) + ".new";
  dir.write(running, "being written");
  EXPECT_EXIT(
      {
        vesk::util::installCrashReport(folder, false);
        std::abort();
      },
      ::testing::ExitedWithCode(4), R"(\(report: .*crash-[0-9]{8}-[0-9]{6}-2\.txt\))");
  const auto second = filesMatching(dir.path(), "crash-\?\?\?\?\?\?\?\?-\?\?\?\?\?\?-2.txt");
  ASSERT_EQ(second.size(), 1u);
  const std::vector<std::string> lines = linesOf(readAll(second[0]));
  ASSERT_GT(lines.size(), 3u);
  EXPECT_EQ(lines[0], "Dunmarrow: Ossuvane crash report");
  EXPECT_EQ(lines[1], second[0].filename().string());
  EXPECT_EQ(lines[3], "abort() (an assertion or a fatal runtime error)");
  // None of the earlier reports may be overwritten.
  for (std::time_t t = now - 2; t <= now + 30; ++t) EXPECT_EQ(readAll(dir.file(reportNameAt(t))), "an earlier report");
  // 999999999 is above the highest process id Linux gives out, so no running process can own this
  // file and it is cleared away.
  EXPECT_FALSE(std::filesystem::exists(dir.file("crash-999999999.new")));
  EXPECT_EQ(readAll(dir.file(running)), "being written");
  // The one left is the file of the running parent.
  EXPECT_EQ(filesMatching(dir.path(), "crash-*.new").size(), 1u) << "the crash's own file went with its report";
}

TEST(FatalError, WithoutTheBoxItOnlyLogsAndReturnsOne) {
  TempDir dir;
  // The child returns fatalError's result as its exit code, which is how the 1 is seen here.
  ASSERT_EQ(runInChild([&] {
              vesk::util::logToFile(folderOf(dir));
              return vesk::util::fatalError("the game files are missing", false);
            }),
            exitedWith(1));
  EXPECT_THAT(linesOf(readAll(dir.file("vesk.log"))).back(),
              MatchesRegex(std::string(kTime) + "  cannot start: the game files are missing"));
  // A start that is refused is not a crash and writes no report.
  EXPECT_TRUE(onlyReport(dir).empty());
}

}  // namespace
