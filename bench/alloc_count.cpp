/*
 * Replaces the program's operator new and delete with versions over malloc and free that keep
 * running totals. Each new adds the block's usable size to the live bytes and may raise the peak;
 * each delete takes the same size off again. The totals are relaxed atomics shared by all threads,
 * so each is exact but they are not read as one snapshot.
 */
#include "bench/alloc_count.h"

#include <malloc.h>

#include <atomic>
#include <cstdlib>
#include <new>

namespace {
std::atomic<std::uint64_t> gAllocations{0};
std::atomic<std::uint64_t> gLive{0};
std::atomic<std::uint64_t> gPeak{0};

void raisePeak(std::uint64_t live) {
  std::uint64_t peak = gPeak.load(std::memory_order_relaxed);
  // A failed exchange reloads peak, so the loop ends once another thread has stored a higher one.
  while (live > peak && !gPeak.compare_exchange_weak(peak, live, std::memory_order_relaxed)) {
  }
}

void release(void* p) noexcept {
  if (!p) return;
  gLive.fetch_sub(malloc_usable_size(p), std::memory_order_relaxed);
  std::free(p);
}
}  // namespace

std::uint64_t vesk::bench::allocations() { return gAllocations.load(std::memory_order_relaxed); }
std::uint64_t vesk::bench::liveBytes() { return gLive.load(std::memory_order_relaxed); }
std::uint64_t vesk::bench::peakBytes() { return gPeak.load(std::memory_order_relaxed); }
void vesk::bench::resetPeak() { gPeak.store(gLive.load(std::memory_order_relaxed), std::memory_order_relaxed); }

// GCC takes the frees below for a mismatch with new; they pair with malloc.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void* operator new(std::size_t n) {
  gAllocations.fetch_add(1, std::memory_order_relaxed);
  if (void* p = std::malloc(n ? n : 1)) {
    // fetch_add returns the total before this block, hence the second addition.
    raisePeak(gLive.fetch_add(malloc_usable_size(p), std::memory_order_relaxed) + malloc_usable_size(p));
    return p;
  }
  throw std::bad_alloc();
}
void* operator new[](std::size_t n) { return operator new(n); }
void operator delete(void* p) noexcept { release(p); }
void operator delete(void* p, std::size_t) noexcept { release(p); }
void operator delete[](void* p) noexcept { release(p); }
void operator delete[](void* p, std::size_t) noexcept { release(p); }
#pragma GCC diagnostic pop
