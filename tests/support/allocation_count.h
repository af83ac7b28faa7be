// The counters of the test program's counting allocator
// (tests/support/counting_new.h): allocations are counted, and the largest
// one's size kept, while `gCounting` is set. Any test file of that program
// may read them.
#pragma once

#include <atomic>
#include <cstddef>

namespace vesk::test {
inline std::atomic<bool> gCounting{false};
inline std::atomic<int> gAllocations{0};
inline std::atomic<std::size_t> gLargestAllocation{0};
}  // namespace vesk::test
