#include "tests/support/kill_rounds.h"

#include <signal.h>
#include <sys/wait.h>
#include <time.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <random>

#include "tests/support/child_process.h"

namespace vesk::test {
namespace {

using Clock = std::chrono::steady_clock;

// A child saving in a loop until it is killed.
struct SaveLoop {
  explicit SaveLoop(const std::function<void(unsigned)>& save)
      : child([&] {
          for (unsigned n = 1;; ++n) {
            save(n);
            saved.post();
          }
          return 0;
        }) {}
  // True when the child was ended by the kill.
  bool kill() {
    ::kill(child.pid(), SIGKILL);
    const int status = child.wait();
    return WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
  }
  Signal saved;
  ChildProcess child;
};

}  // namespace

bool killSavesAtRandom(int rounds, unsigned seed, const std::function<void(unsigned)>& save,
                       const std::function<void()>& check) {
  // The time of one save, from the time between the first and the fifth.
  std::int64_t saveNs = 0;
  {
    SaveLoop loop(save);
    if (!loop.saved.wait()) return false;
    const Clock::time_point first = Clock::now();
    for (int i = 0; i < 4; ++i)
      if (!loop.saved.wait()) return false;
    saveNs = std::chrono::duration_cast<std::chrono::nanoseconds>(Clock::now() - first).count() / 4;
    if (!loop.kill()) return false;
    check();
  }
  saveNs = std::clamp<std::int64_t>(saveNs, 1000, 999999999);
  std::mt19937 random(seed);
  for (int round = 0; round < rounds; ++round) {
    const unsigned saves = random() % 4;
    const timespec pause{0, static_cast<long>(std::uniform_int_distribution<std::int64_t>(0, saveNs)(random))};
    SaveLoop loop(save);
    for (unsigned i = 0; i < saves; ++i)
      if (!loop.saved.wait()) break;
    ::nanosleep(&pause, nullptr);
    if (!loop.kill()) return false;
    check();
  }
  return true;
}

}  // namespace vesk::test
