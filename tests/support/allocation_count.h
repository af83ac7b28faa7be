// The counters of the test program's counting allocator
// (tests/support/counting_new.h): allocations are counted while `gCounting`
// is set. Any test file of that program may read them.
#pragma once

#include <atomic>

namespace vesk::test {
inline std::atomic<bool> gCounting{false};
inline std::atomic<int> gAllocations{0};
}  // namespace vesk::test
