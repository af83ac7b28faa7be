// The row pool of the remake look's large drawings: every row exactly once,
// serial work on the caller where the pool cannot help, and jobs that a pool
// already busy cannot take run on their own thread.
#include "game/frontend_remake/row_pool.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace vesk::game {
namespace {

// How often each row of [begin, end) was called.
struct RowCounts {
  int begin;
  std::vector<std::atomic<int>> calls;
  RowCounts(int b, int e) : begin(b), calls(static_cast<std::size_t>(std::max(0, e - b))) {}
  void hit(int row) { ++calls.at(static_cast<std::size_t>(row - begin)); }
  bool eachOnce() const {
    return std::all_of(calls.begin(), calls.end(), [](const std::atomic<int>& c) { return c.load() == 1; });
  }
};

// The rows a job saw, in the order it saw them, and the threads it ran on.
struct Recorder {
  std::mutex m;
  std::vector<int> rows;
  std::vector<std::thread::id> threads;
  void hit(int row) {
    std::lock_guard<std::mutex> lock(m);
    rows.push_back(row);
    threads.push_back(std::this_thread::get_id());
  }
  bool inOrderOnThisThread(int begin, int end) const {
    std::vector<int> expected;
    for (int r = begin; r < end; ++r) expected.push_back(r);
    return rows == expected && std::all_of(threads.begin(), threads.end(), [](std::thread::id t) {
             return t == std::this_thread::get_id();
           });
  }
};

TEST(RowPool, WorkersAreOneFewerThanTheHardwareThreadsAndAtMostThree) {
  const std::pair<unsigned, int> cases[] = {{0, 0}, {1, 0}, {2, 1}, {3, 2}, {4, 3}, {16, 3}};
  for (const auto& [hardware, workers] : cases) EXPECT_EQ(RowPool(hardware).workers(), workers) << hardware;
  const unsigned n = std::thread::hardware_concurrency();
  EXPECT_EQ(RowPool::get().workers(), n < 2 ? 0 : static_cast<int>(std::min(n - 1, 3u)));
}

TEST(RowPool, RunCallsEveryRowExactlyOnce) {
  const std::pair<int, int> ranges[] = {{0, 1}, {3, 8}, {-10, 10}, {0, 4}, {0, 5}, {7, 1001}};
  for (const unsigned hardware : {1u, 2u, 4u}) {
    RowPool pool(hardware);
    for (const auto& [begin, end] : ranges) {
      RowCounts counts(begin, end);
      pool.run(begin, end, [&](int row) { counts.hit(row); });
      EXPECT_TRUE(counts.eachOnce()) << hardware << ": " << begin << " to " << end;
    }
  }
}

TEST(RowPool, AnEmptyRangeCallsNothingAndLeavesThePoolReady) {
  RowPool pool(4);
  std::atomic<int> calls{0};
  for (int i = 0; i < 50; ++i) {
    pool.run(5, 5, [&](int) { ++calls; });
    pool.run(9, 2, [&](int) { ++calls; });
  }
  EXPECT_EQ(calls.load(), 0);
  RowCounts counts(0, 300);
  pool.run(0, 300, [&](int row) { counts.hit(row); });
  EXPECT_TRUE(counts.eachOnce());
}

TEST(RowPool, OneHardwareThreadRunsEverythingInOrderOnTheCaller) {
  RowPool pool(1);
  Recorder direct;
  pool.run(2, 40, [&](int row) { direct.hit(row); });
  EXPECT_TRUE(direct.inOrderOnThisThread(2, 40));
  Recorder large;
  forRows(pool, 0, 500, 10'000'000ul, [&](int row) { large.hit(row); });
  EXPECT_TRUE(large.inOrderOnThisThread(0, 500));
}

TEST(RowPool, SmallWorkRunsInOrderOnTheCaller) {
  RowPool pool(4);
  struct Case {
    int rows;
    unsigned long pixels;
  };
  // Below 20,000 pixels, or below 16 rows however many pixels.
  for (const Case c : {Case{100, 19'999ul}, Case{15, 10'000'000ul}, Case{0, 10'000'000ul}}) {
    Recorder rec;
    forRows(pool, 0, c.rows, c.pixels, [&](int row) { rec.hit(row); });
    EXPECT_TRUE(rec.inOrderOnThisThread(0, c.rows)) << c.rows << " rows, " << c.pixels << " pixels";
  }
}

TEST(RowPool, LargeWorkCoversEveryRowJobAfterJob) {
  RowPool pool(4);
  std::vector<int> out(1000);
  for (int job = 1; job <= 40; ++job) {
    const int end = 16 + job * 23;
    // Each row writes only its own entry, as a row of a drawing does.
    forRows(pool, 0, end, 20'000ul, [&](int row) { out[static_cast<std::size_t>(row)] = job * 1000 + row; });
    for (int row = 0; row < end; ++row) ASSERT_EQ(out[static_cast<std::size_t>(row)], job * 1000 + row) << job;
  }
}

TEST(RowPool, AJobStartedWhileThePoolIsBusyRunsOnItsOwnThread) {
  RowPool pool(4);
  // From inside a row job: the inner rows run in order where the outer row runs.
  RowCounts outer(0, 64);
  std::vector<std::unique_ptr<Recorder>> inner;
  for (int i = 0; i < 64; ++i) inner.push_back(std::make_unique<Recorder>());
  pool.run(0, 64, [&](int row) {
    outer.hit(row);
    Recorder& rec = *inner[static_cast<std::size_t>(row)];
    forRows(pool, 0, 32, 1'000'000ul, [&](int r) { rec.hit(r); });
    EXPECT_TRUE(rec.inOrderOnThisThread(0, 32)) << row;
  });
  EXPECT_TRUE(outer.eachOnce());

  // From two threads at once: both jobs complete, each row once.
  std::vector<std::unique_ptr<RowCounts>> counts;
  for (int t = 0; t < 2; ++t) counts.push_back(std::make_unique<RowCounts>(0, 5000));
  std::vector<std::thread> callers;
  for (int t = 0; t < 2; ++t)
    callers.emplace_back([&, t] {
      for (int round = 0; round < 20; ++round) {
        RowCounts local(0, 250);
        pool.run(0, 250, [&](int row) { local.hit(row); });
        EXPECT_TRUE(local.eachOnce());
      }
      pool.run(0, 5000, [&](int row) { counts[static_cast<std::size_t>(t)]->hit(row); });
    });
  for (std::thread& c : callers) c.join();
  for (const auto& c : counts) EXPECT_TRUE(c->eachOnce());
}

TEST(RowPool, APoolJoinsItsWorkersWhenDestroyed) {
  for (int i = 0; i < 20; ++i) {
    RowPool idle(4);  // never used
    RowPool used(4);
    std::atomic<int> calls{0};
    used.run(0, 100, [&](int) { ++calls; });
    EXPECT_EQ(calls.load(), 100);
  }
}

}  // namespace
}  // namespace vesk::game
