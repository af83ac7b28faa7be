/*
 * Hands rows to waiting threads and to the calling thread alike. run() publishes the job under the
 * mutex and raises the generation to wake the workers, then claims rows beside them from a shared
 * atomic counter. Each worker works unlocked and counts `active` down at the end. run() waits for
 * zero, so the caller's function outlives every use of it.
 */
#include "game/frontend_remake/row_pool.h"

#include <algorithm>

namespace vesk::game {

RowPool& RowPool::get() {
  static RowPool pool(std::thread::hardware_concurrency());
  return pool;
}

RowPool::RowPool(unsigned hardwareThreads) {
  // hardware_concurrency() may return 0 when the count is unknown; this test also keeps the
  // unsigned subtraction below from wrapping.
  if (hardwareThreads < 2) return;
  const unsigned n = std::min(hardwareThreads - 1, 3u);
  for (unsigned i = 0; i < n; ++i) threads.emplace_back([this] { worker(); });
}

RowPool::~RowPool() {
  {
    std::lock_guard<std::mutex> lock(m);
    stop = true;
  }
  work.notify_all();
  for (std::thread& t : threads) t.join();
}

void RowPool::takeRows(const std::function<void(int)>& rows, int last) {
  for (;;) {
    // Each claim is a block of four: for rows 0 to 9 the claims are 0, 4 and 8, the last cut to
    // two rows, and a claim of 12 ends the loop.
    const int k = next.fetch_add(4);
    if (k >= last) return;
    for (int row = k; row < std::min(k + 4, last); ++row) rows(row);
  }
}

void RowPool::run(int begin, int last, const std::function<void(int)>& rows) {
  // The pool serves one job at a time: a nested or concurrent call would
  // overwrite the job under the workers, so it does its rows itself.
  bool idle = false;
  if (!busy.compare_exchange_strong(idle, true, std::memory_order_acquire)) {
    for (int row = begin; row < last; ++row) rows(row);
    return;
  }
  {
    std::lock_guard<std::mutex> lock(m);
    job = &rows;
    end = last;
    next = begin;
    active = workers();
    ++generation;
  }
  work.notify_all();
  takeRows(rows, last);
  std::unique_lock<std::mutex> lock(m);
  // Every worker must report, even one that found no rows left; otherwise it could miss a
  // generation or read `job` after it is cleared.
  done.wait(lock, [this] { return active == 0; });
  job = nullptr;
  busy.store(false, std::memory_order_release);
}

void RowPool::worker() {
  std::uint64_t served = 0;
  std::unique_lock<std::mutex> lock(m);
  for (;;) {
    work.wait(lock, [&] { return stop || generation != served; });
    if (stop) return;
    served = generation;
    const std::function<void(int)>& rows = *job;
    const int last = end;
    lock.unlock();
    takeRows(rows, last);
    lock.lock();
    if (--active == 0) done.notify_one();
  }
}

}  // namespace vesk::game
