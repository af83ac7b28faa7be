// The tests' capture of SDL's log lines over the layer's output function,
// with a worker that logs while captures come and go, as a program's
// workers log while a test tears the program down. The sanitizer builds
// see a line that reaches a capture that went.
#include "tests/support/log_capture.h"

#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <thread>

namespace vesk::test {
namespace {

TEST(LogCapture, AWorkersLinesGoToTheNewestCaptureThatLivesAndToTheOlderOnceItWent) {
  const LogCapture outer;
  std::atomic<bool> stop{false};
  std::thread worker([&] {
    while (!stop) SDL_Log("a worker's line");
  });
  for (int i = 0; i < 200; ++i) {
    auto inner = std::make_unique<LogCapture>();
    while (inner->count("a worker's line") == 0) std::this_thread::yield();
    inner.reset();
  }
  const int before = outer.count("a worker's line");
  while (outer.count("a worker's line") == before) std::this_thread::yield();
  stop = true;
  worker.join();
  SDL_Log("the main thread's line");
  EXPECT_TRUE(outer.has("the main thread's line"));
}

}  // namespace
}  // namespace vesk::test
