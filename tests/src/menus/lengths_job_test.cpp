// The jukebox's length children: their argument vectors (a fake program in
// a temporary folder writes what it was given), no shell between (strace),
// the reaping and the wait's deadline on a virtual clock.
#include "src/menus/lengths_job.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <thread>

#include "tests/src/fake_program.h"
#include "tests/src/loop_fixture.h"
#include "tests/support/log_capture.h"
#include "tests/support/run_tool.h"
#include "tests/support/temp_dir.h"

namespace vesk {
namespace {

using test::FakeProgram;

// Polls the children in real time until they end (at most 30 s).
bool ended(LengthsJob& job) {
  for (int i = 0; i < 3000 && job.running(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
  // Asks once more after the loop, so children that ended during the last sleep still count as
  // ended.
  return !job.running();
}

TEST(TrimFolder, TrailingSlashesOfBothKindsGoButNeverTheLastCharacter) {
  // Mixed slashes go in one pass: the second row loses three. "//" keeps one character, and an
  // empty text stays empty.
  const struct {
    const char* in;
    const char* out;
  } cases[] = {{"/home/a/.vesk/", "/home/a/.vesk"}, {"data\\arcade\\/\\", "data\\arcade"}, {"/", "/"},
               {"\\", "\\"},   {"//", "/"},   {"rom", "rom"},   {"", ""}};
  for (const auto& c : cases) EXPECT_EQ(trimFolder(c.in), c.out) << c.in;
}

TEST(LengthsJob, FourChildrenWithTheirArguments) {
  // The script writes its own path and its arguments one to a line. $2 is the settings folder and
  // $5 the part number, so the four children write args0 to args3 and never share a file.
  FakeProgram vesk(R"(printf '%s\n' "$0" "$@" > "$2/args$5")");
  test::TempDir settings;
  test::LogCapture log;
  LengthsJob job;
  // Each folder is passed with trailing slashes, which must be gone from what the children
  // receive.
  job.start(settings.path().string() + "//", "/regions/", "set\\", vesk.folder.c_str());
  EXPECT_TRUE(log.has("jukebox: measuring the arcade lengths (4 processes)"));
  ASSERT_TRUE(ended(job));
  for (int part = 0; part < 4; ++part) {
    EXPECT_EQ(test::readAll(settings.file(std::string("args").append(std::to_string(part)))),
              vesk.folder + "vesk\n--jukebox-lengths\n" + settings.path().string() + "\n/regions\nset\n" +
                  std::to_string(part) + "\n")
        << "part " << part;
  }
}

TEST(LengthsJob, NoShellStandsBetweenTheProgramAndItsChildren) {
  test::TempDir dir;
  const std::string trace = dir.file("trace");
  // The test program runs itself again under strace, filtered to the one test that starts four
  // children.
  const std::string self = std::filesystem::read_symlink("/proc/self/exe").string();
  // The sanitizers' leak check refuses to run under ptrace.
  const char* kept = std::getenv("ASAN_OPTIONS");
  // Copied before setenv, which may make the pointer from getenv invalid.
  const std::string before = kept ? kept : "";
  setenv("ASAN_OPTIONS", (before.empty() ? "" : before + ":").append("detect_leaks=0").c_str(), 1);
  const int status = test::runTool({"strace", "-f", "-qq", "-e", "trace=execve", "-o", trace, self,
                                    "--gtest_filter=LengthsJob.FourChildrenWithTheirArguments"});
  // Put back before the assert below, which can leave the test early.
  kept ? setenv("ASAN_OPTIONS", before.c_str(), 1) : unsetenv("ASAN_OPTIONS");
  ASSERT_EQ(status, 0);
  std::istringstream lines(test::readAll(trace));
  int children = 0;
  for (std::string line; std::getline(lines, line);) {
    if (line.find("execve(") == std::string::npos) continue;
    EXPECT_EQ(line.find("\"-c\""), std::string::npos) << line;
    if (line.find("\"--jukebox-lengths\"") == std::string::npos) continue;
    ++children;
    // strace prints the path and then the argument list, so this matches the file really executed,
    // not a mere mention of it among the arguments.
    EXPECT_NE(line.find("/vesk\", [\""), std::string::npos) << "the program itself is started: " << line;
  }
  EXPECT_EQ(children, 4);
}

TEST(LengthsJob, WithoutItsOwnPathTheProgramOfTheWorkingFolderMeasures) {
  FakeProgram vesk(R"(printf '%s\n' "$0" > "$2/program$5")");
  test::TempDir settings;
  const std::filesystem::path was = std::filesystem::current_path();
  // The fallback is the relative path ./vesk, so the working folder must be the fake program's
  // while the children start. It is put back before any assert can leave the test.
  std::filesystem::current_path(vesk.folder);
  LengthsJob job;
  job.start(settings.path().string(), "/r", "set", nullptr);
  std::filesystem::current_path(was);
  EXPECT_TRUE(job.started());
  ASSERT_TRUE(ended(job));
  for (int part = 0; part < 4; ++part)
    EXPECT_EQ(test::readAll(settings.file("program" + std::to_string(part))), "./vesk\n") << "part " << part;
}

TEST(LengthsJob, AChildThatCannotStartIsLeftOut) {
  test::TempDir empty;
  test::LogCapture log;
  LengthsJob job;
  // The folder exists but holds no vesk, so none of the four starts and nothing is left to wait
  // for.
  job.start("/s", "/r", "set", (empty.path().string() + "/").c_str());
  EXPECT_TRUE(log.has("jukebox: measuring the arcade lengths (0 processes)"));
  EXPECT_FALSE(job.running());
}

TEST(LengthsJob, TheWaitEndsAtItsDeadlineAndTheTestToolEndsTheChildren) {
  // exec puts sleep in the shell's place, so ending the child ends the sleep itself and leaves no
  // process behind.
  FakeProgram vesk("exec sleep 60");
  LengthsJob job;
  job.start("/s", "/r", "set", vesk.folder.c_str());
  test::VirtualClock clock;
  const std::uint64_t from = clock.now();
  char* text = nullptr;
  std::size_t size = 0;
  std::FILE* out = open_memstream(&text, &size);
  EXPECT_FALSE(awaitArcadeLengths(job, clock, "/s", out));
  // Closing the stream completes text and size, so it comes before the reading; the buffer is then
  // the test's to free.
  std::fclose(out);
  EXPECT_EQ(clock.now() - from, LengthsJob::kWaitNs) << "100 ms polls up to 900 s";
  EXPECT_STREQ(text, "jukebox test: 4 length processes still run after 900 s: ended\n");
  std::free(text);
  EXPECT_TRUE(ended(job)) << "the children were ended";
}

// The virtual clock whose every poll also lasts a real millisecond, so the
// children that end at once get the real time they need however loaded the
// machine is (9000 polls of the virtual 900 s would pass in a few real ms).
struct PatientClock final : LoopClock {
  test::VirtualClock virtualClock;
  std::uint64_t now() override { return virtualClock.now(); }
  // With 100 ms polls, the virtual 900 s take 9000 turns, which gives the children at least 9 real
  // seconds.
  void sleep(std::uint64_t ns) override {
    virtualClock.sleep(ns);
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  void swap() override {}
};

TEST(LengthsJob, TheTestToolTellsWhenTheLengthsAreReady) {
  FakeProgram vesk("exit 0");
  LengthsJob job;
  job.start("/s", "/r", "set", vesk.folder.c_str());
  PatientClock clock;
  char* text = nullptr;
  std::size_t size = 0;
  std::FILE* out = open_memstream(&text, &size);
  EXPECT_TRUE(awaitArcadeLengths(job, clock, "/home/a/.vesk/", out));
  std::fclose(out);
  // Only the start and the end are compared, since the measured seconds between them vary. The
  // folder is printed as it was given, with its trailing slash.
  EXPECT_TRUE(std::string(text).starts_with("jukebox test: arcade lengths ready in ")) << text;
  EXPECT_TRUE(std::string(text).ends_with(" s (/home/a/.vesk/)\n")) << text;
  std::free(text);
  EXPECT_EQ(job.count(), 0u);
}

}  // namespace
}  // namespace vesk
