// Checks of what a process does once (an environment switch or a folder
// read into a function's static on first use): they run in a fresh copy of
// the test program, which runs the test again up to the call and then only
// the checks, so an earlier test in this process cannot have decided them.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <utility>
#include <vector>

namespace vesk::test {

// What a case over a live program drops before its fresh copy ends: the
// copy ends by std::exit, which runs no destructor of the case, and a
// worker of the program left unjoined would be a leaked thread. A fixture
// keeps one while it lives; the newest runs first.
class FreshProcessEnd {
 public:
  explicit FreshProcessEnd(std::function<void()> end) : end_(std::move(end)) { ends().push_back(this); }
  ~FreshProcessEnd() { std::erase(ends(), this); }
  FreshProcessEnd(const FreshProcessEnd&) = delete;
  FreshProcessEnd& operator=(const FreshProcessEnd&) = delete;

  static void runAll() {
    for (auto e = ends().rbegin(); e != ends().rend(); ++e) (*e)->end_();
  }

 private:
  static std::vector<FreshProcessEnd*>& ends() {
    static std::vector<FreshProcessEnd*> all;
    return all;
  }
  std::function<void()> end_;
};

template <typename Body>
void inFreshProcess(Body checks) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(
      {
        checks();
        FreshProcessEnd::runAll();
        std::exit(::testing::Test::HasFailure() ? 1 : 0);
      },
      ::testing::ExitedWithCode(0), "");
}

}  // namespace vesk::test
