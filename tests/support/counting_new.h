// The program's operator new and delete (tests/support/replaced_new.h),
// counting every allocation, and keeping the largest one's size, while
// `gCounting` is set. Include this header in one file of a test program
// only.
#pragma once

#include <cstdlib>

#include "tests/support/allocation_count.h"
#include "tests/support/replaced_new.h"

void* vesk::test::allocate(std::size_t n) {
  if (gCounting.load(std::memory_order_relaxed)) {
    gAllocations.fetch_add(1, std::memory_order_relaxed);
    std::size_t largest = gLargestAllocation.load(std::memory_order_relaxed);
    while (n > largest && !gLargestAllocation.compare_exchange_weak(largest, n, std::memory_order_relaxed))
      continue;
  }
  if (void* p = std::malloc(n ? n : 1)) return p;
  throw std::bad_alloc();
}
void vesk::test::release(void* p) noexcept { std::free(p); }
