#pragma once

#include <chrono>
#include <cstdlib>
#include <random>
#include <string>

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

// One to maxEdits random edits: a flipped bit, a byte set to 0, 0xFF or
// anything, bytes cut out or put in; never empty afterwards.
inline void mutate(std::string& bytes, std::mt19937& rng, int maxEdits) {
  const int edits = 1 + int(rng() % unsigned(maxEdits));
  for (int e = 0; e < edits; ++e) {
    if (bytes.empty()) bytes = 'P';
    const std::size_t at = rng() % bytes.size();
    switch (rng() % 5) {
      case 0: bytes[at] = char(bytes[at] ^ (1 << (rng() % 8))); break;
      case 1: bytes[at] = char(rng() % 2 ? 0xFF : 0); break;
      case 2: bytes[at] = char(rng()); break;
      case 3: bytes.erase(at, 1 + rng() % 16); break;
      default: bytes.insert(at, 1 + rng() % 4, char(rng())); break;
    }
  }
  if (bytes.empty()) bytes = 'P';
}

}  // namespace vesk::test
