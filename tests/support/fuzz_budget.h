#pragma once

#include <chrono>
#include <cstdlib>

namespace vesk::test {

// How long a mutation loop runs: a fixed count of rounds for CI, or, with
// VESK_FUZZ_SECONDS set, for that many seconds (a long fuzz run by hand).
class FuzzBudget {
 public:
  explicit FuzzBudget(long rounds) : rounds_(rounds) {
    if (const char* s = std::getenv("VESK_FUZZ_SECONDS")) {
      timed_ = true;
      until_ = std::chrono::steady_clock::now() + std::chrono::seconds(std::atol(s));
    }
  }
  bool next() {
    ++done_;
    return timed_ ? std::chrono::steady_clock::now() < until_ : done_ <= rounds_;
  }
  long done() const { return done_; }

 private:
  long rounds_;
  long done_ = 0;
  bool timed_ = false;
  std::chrono::steady_clock::time_point until_;
};

}  // namespace vesk::test
