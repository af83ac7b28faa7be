// Row work of the remake look's large drawings, spread over a few worker
// threads: one process-wide pool of at most three workers that the calling
// thread joins in its work. Each row job writes only its own row of the draw
// target, so the jobs need no locks.
#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace vesk::game {

class RowPool {
 public:
  // The pool, made on first use: min(hardware threads - 1, 3) workers, none
  // on a machine of one hardware thread.
  static RowPool& get();

  // Calls job(row) once for every row of [begin, end), on the caller and the
  // workers, four rows at a time; returns when every call has returned and
  // every worker has taken part. A call made while the pool serves another
  // job (from a row job, or from a second thread) runs its rows in order on
  // its own thread instead of waiting for the pool.
  void run(int begin, int end, const std::function<void(int)>& job);

  int workers() const { return static_cast<int>(threads.size()); }

  explicit RowPool(unsigned hardwareThreads);
  ~RowPool();
  RowPool(const RowPool&) = delete;
  RowPool& operator=(const RowPool&) = delete;

 private:
  void worker();
  void takeRows(const std::function<void(int)>& job, int last);

  std::vector<std::thread> threads;
  std::mutex m;
  std::condition_variable work, done;
  const std::function<void(int)>* job = nullptr;
  std::atomic<int> next{0};
  std::atomic<bool> busy{false};
  int end = 0;
  int active = 0;
  std::uint64_t generation = 0;
  bool stop = false;
};

// body(row) for every row of [begin, end): through `pool` when the job
// touches at least 20,000 pixels over at least 16 rows and the pool has
// workers, else in order on the calling thread.
template <class F>
void forRows(RowPool& pool, int begin, int end, unsigned long pixels, const F& body) {
  if (pixels < 20000 || end - begin < 16 || pool.workers() == 0) {
    for (int row = begin; row < end; ++row) body(row);
    return;
  }
  const std::function<void(int)> wrapper = [&body](int row) { body(row); };
  pool.run(begin, end, wrapper);
}

// forRows over the process-wide pool, which the first large job makes.
template <class F>
void forRows(int begin, int end, unsigned long pixels, const F& body) {
  if (pixels < 20000 || end - begin < 16) {
    for (int row = begin; row < end; ++row) body(row);
    return;
  }
  forRows(RowPool::get(), begin, end, pixels, body);
}

}  // namespace vesk::game
