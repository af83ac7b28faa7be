// Checks of what a process does once (an environment switch or a folder
// read into a function's static on first use): they run in a fresh copy of
// the test program, which runs the test again up to the call and then only
// the checks, so an earlier test in this process cannot have decided them.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>

namespace vesk::test {

template <typename Body>
void inFreshProcess(Body checks) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(
      {
        checks();
        std::exit(::testing::Test::HasFailure() ? 1 : 0);
      },
      ::testing::ExitedWithCode(0), "");
}

}  // namespace vesk::test
