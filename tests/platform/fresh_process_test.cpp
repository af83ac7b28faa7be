// A case in a fresh copy of the test program over a fixture whose worker
// is joined only by the fixture's end, as a program's workers are: the
// copy ends by std::exit, so the end it keeps runs first. ThreadSanitizer
// reports a finished thread that was never joined as a leak, and the
// copy's exit code then fails the case.
#include "tests/support/fresh_process.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

namespace vesk::test {
namespace {

struct FreshProcessWorker : ::testing::Test {
  std::atomic<bool> done{false};
  std::thread worker{[this] { done = true; }};
  FreshProcessEnd end{[this] { worker.join(); }};
  ~FreshProcessWorker() override {
    if (worker.joinable()) worker.join();
  }
};

TEST_F(FreshProcessWorker, TheFixturesEndJoinsItsFinishedWorkerBeforeTheCopyExits) {
  inFreshProcess([&] {
    while (!done) std::this_thread::yield();
  });
}

}  // namespace
}  // namespace vesk::test
