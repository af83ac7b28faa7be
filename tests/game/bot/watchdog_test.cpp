// The watchdog of unattended runs over a synthetic board: its softlock,
// its task-ring walk, its finite-value checks and the crash handler.
#include "game/bot/watchdog.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <limits>
#include <string>

#include <unistd.h>

#include "tests/support/child_process.h"
#include "tests/support/files.h"
#include "tests/support/runtime_board.h"

namespace {

using vesk::game::Watchdog;
using U = std::uint32_t;

constexpr U kHeadWord = 0x512330;
constexpr U kRing = 0x5D0000;  // task i at kRing + 0x40 i
constexpr U kCamera = 0x51F250;

struct WatchBoard : vesk::test::RuntimeBoard {
  // A ring of the head and n tasks after it.
  void ring(int n) {
    mem.set32(kHeadWord, kRing);
    for (int i = 0; i <= n; ++i) {
      const U t = kRing + 0x40 * static_cast<U>(i);
      mem.set32(t + 12, 0x80018691);
      mem.set32(t + 20, i == n ? kRing : t + 0x40);
    }
  }
};

TEST(Watchdog, ASoftlockTripsAfter3600FramesWithoutProgressAndStaysTheFirstReason) {
  WatchBoard b;
  b.ring(3);
  Watchdog w;
  b.rt.frameNumber = 100;
  w.check(b.rt);
  EXPECT_EQ(w.progressFrame, 100u);
  b.rt.frameNumber = 3700;
  w.check(b.rt);
  EXPECT_TRUE(w.reason.empty());
  EXPECT_EQ(w.maxTasks, 3u);
  testing::internal::CaptureStdout();
  b.rt.frameNumber = 3701;
  w.check(b.rt);
  const std::string dump = testing::internal::GetCapturedStdout();
  EXPECT_EQ(w.reason.rfind("softlock: nothing advanced since frame 100 (event 0, script op 0x", 0), 0u) << w.reason;
  EXPECT_EQ(w.reasonFrame, 3701u);
  EXPECT_NE(dump.find("ROBUST: softlock dump: enemies_alive=0 shootable=0\n"), std::string::npos);
  EXPECT_NE(dump.find("ROBUST:   player 2 state 0 lives 0\n"), std::string::npos);
  // Progress still moves the fingerprint, but the first reason stays.
  b.mem.setf32(kCamera, std::numeric_limits<float>::infinity());
  b.rt.frameNumber = 3702;
  w.check(b.rt);
  EXPECT_EQ(w.progressFrame, 3702u);
  EXPECT_EQ(w.reasonFrame, 3701u);
  EXPECT_EQ(w.reason.rfind("softlock", 0), 0u);
}

// A restored state goes back to an earlier frame with the same fingerprint:
// the softlock count starts again at that frame instead of wrapping around.
TEST(Watchdog, ARestoredEarlierFrameStartsTheCountThere) {
  WatchBoard b;
  Watchdog w;
  struct Step {
    std::uint64_t frame, progress;
    bool tripped;
  };
  testing::internal::CaptureStdout();
  for (const Step s : {Step{5000, 5000, false}, {1000, 1000, false}, {4600, 1000, false}, {4601, 1000, true}}) {
    b.rt.frameNumber = s.frame;
    w.check(b.rt);
    EXPECT_EQ(w.progressFrame, s.progress) << s.frame;
    EXPECT_EQ(!w.reason.empty(), s.tripped) << s.frame;
  }
  testing::internal::GetCapturedStdout();
  EXPECT_EQ(w.reason.rfind("softlock: nothing advanced since frame 1000 ", 0), 0u) << w.reason;
}

TEST(Watchdog, ProgressOfTheCameraOrAPlayerMovesTheFingerprint) {
  WatchBoard b;
  Watchdog w;
  w.check(b.rt);
  const std::uint64_t first = w.progressHash;
  b.mem.setf32(kCamera + 4, 0.2f);  // less than a quarter unit
  w.check(b.rt);
  EXPECT_EQ(w.progressHash, first);
  b.mem.setf32(kCamera + 4, 0.25f);
  w.check(b.rt);
  EXPECT_NE(w.progressHash, first);
  const std::uint64_t second = w.progressHash;
  b.mem.set32(b.rt.seat_record(1) + 8, 100);  // a score
  w.check(b.rt);
  EXPECT_NE(w.progressHash, second);
}

TEST(Watchdog, TaskRingsAreCountedAndTheirFaultsReported) {
  {
    WatchBoard b;
    b.ring(0);  // the head alone
    Watchdog w;
    EXPECT_EQ(w.countTasks(b.rt, true), 0u);
    EXPECT_TRUE(w.reason.empty());
  }
  {
    WatchBoard b;
    b.ring(2);
    b.mem.set32(kRing + 0x80 + 20, 0x4000000);
    Watchdog w;
    EXPECT_EQ(w.countTasks(b.rt, true), 2u);
    EXPECT_EQ(w.reason, "broken task ring at 0x4000000");
  }
  for (const int n : {2000, 2001}) {
    WatchBoard b;
    b.ring(n);
    Watchdog w;
    b.rt.frameNumber = 11;  // not a tenth frame: no walk
    w.check(b.rt);
    EXPECT_EQ(w.maxTasks, 0u);
    b.rt.frameNumber = 20;
    w.check(b.rt);
    EXPECT_EQ(w.maxTasks, static_cast<std::uint64_t>(n));
    EXPECT_EQ(w.reason, n == 2000 ? "" : "runaway tasks: 2001");
  }
  {
    // Only live tasks of the object list have their positions checked.
    WatchBoard b;
    b.ring(2);
    const U t1 = kRing + 0x40, t2 = kRing + 0x80;
    b.mem.setf32(t1 + 36, std::numeric_limits<float>::quiet_NaN());
    Watchdog w;
    w.countTasks(b.rt, true);
    EXPECT_TRUE(w.reason.empty());
    b.rt.depthObjects = {t2, t1};
    w.countTasks(b.rt, false);
    EXPECT_TRUE(w.reason.empty());
    w.countTasks(b.rt, true);
    EXPECT_EQ(w.reason.rfind("nan position: task 0x5D0040 routine 0x0", 0), 0u) << w.reason;
  }
}

TEST(Watchdog, ValuesThatAreNotFiniteAndRunawayDrawLists) {
  {
    WatchBoard b;
    Watchdog w;
    b.mem.setf32(kCamera + 8, -std::numeric_limits<float>::infinity());
    w.check(b.rt);
    EXPECT_EQ(w.reason, "nan camera position");
  }
  {
    WatchBoard b;
    Watchdog w;
    b.rt.drawModels.resize(3);
    b.rt.drawModels[1].model = 0x1F4;
    b.rt.drawModels[1].matrix[7] = std::numeric_limits<float>::quiet_NaN();
    b.rt.drawModels[2].model = 0x1F5;
    b.rt.drawModels[2].matrix[0] = std::numeric_limits<float>::infinity();
    w.check(b.rt);
    EXPECT_EQ(w.reason, "nan draw matrix: model 0x1F4");
    EXPECT_EQ(w.maxDraw, 3u);
  }
  for (const std::size_t n : {std::size_t{20000}, std::size_t{20001}}) {
    WatchBoard b;
    Watchdog w;
    b.rt.drawModels.resize(n);
    w.check(b.rt);
    EXPECT_EQ(w.reason, n == 20000 ? "" : "runaway draw list: 20001");
  }
}

// Recurses until the stack runs out; each frame's array keeps the frames
// from being folded into a loop.
volatile bool gDeeper = true;
int overflow(int depth) {
  if (!gDeeper) return depth;
  volatile char frame[512];
  frame[0] = static_cast<char>(depth);
  return overflow(depth + 1) + frame[0];
}

// The crash line of a child that crashes after installing the handler, and
// its wait status: the line goes to the standard output.
struct Crash {
  int status;
  std::string line;
};
Crash crashInChild(const std::function<void()>& crash) {
  std::FILE* out = std::tmpfile();
  vesk::test::ChildProcess child([&] {
    ::dup2(fileno(out), STDOUT_FILENO);
    static unsigned long long frame = 42;
    vesk::game::installCrashHandler(&frame);
    crash();
    return 0;
  });
  const int status = child.wait();
  const std::string line = vesk::test::textOf(out);
  std::fclose(out);
  return {status, line};
}

TEST(WatchdogDeathTest, AStackOverflowAndAnAbortPrintTheirLine) {
  struct Case {
    const char* name;
    std::function<void()> crash;
    int code;
    const char* line;
  };
  const Case cases[] = {
      {"stack overflow", [] { std::exit(overflow(0)); }, 3, "ROBUST: result=crash signal=11 frame=42\n"},
      {"abort", [] { std::abort(); }, 4, "ROBUST: result=assert frame=42\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const Crash crash = crashInChild(c.crash);
    EXPECT_EQ(crash.status, vesk::test::exitedWith(c.code));
    EXPECT_EQ(crash.line, c.line);
  }
}

TEST(WatchdogDeathTest, ACrashAndAnAbortEndWithTheirOwnStatus) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  static unsigned long long frame = 77;
  EXPECT_EXIT(
      {
        vesk::game::installCrashHandler(&frame);
        std::raise(SIGSEGV);
      },
      testing::ExitedWithCode(3), "");
  EXPECT_EXIT(
      {
        vesk::game::installCrashHandler(nullptr);
        std::raise(SIGFPE);
      },
      testing::ExitedWithCode(3), "");
  EXPECT_EXIT(
      {
        vesk::game::installCrashHandler(&frame);
        std::abort();
      },
      testing::ExitedWithCode(4), "");
}

}  // namespace
