#pragma once

#include <chrono>
#include <thread>

#include "game/input/wii_transport.h"

namespace vesk::test {

// A clock the test moves by hand; waits and sleeps on it look at it every
// millisecond of real time.
class ManualClock final : public game::wii::Clock {
 public:
  time_point now() const override { return time_point(std::chrono::hours(1000)) + duration(ns_.load()); }
  bool waitUntil(std::condition_variable& cv, std::unique_lock<std::mutex>& lock, time_point deadline,
                 const std::function<bool()>& done) override {
    while (!done()) {
      if (now() >= deadline) return false;
      cv.wait_for(lock, std::chrono::milliseconds(1));
    }
    return true;
  }
  void sleepFor(duration d, const std::atomic<bool>& stop) override {
    const time_point end = now() + d;
    ++sleepers_;
    while (!stop && now() < end) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    --sleepers_;
  }
  void advance(duration d) { ns_ += d.count(); }
  // How many threads sleep on the clock now.
  int sleepers() const { return sleepers_; }

 private:
  std::atomic<duration::rep> ns_{0};
  std::atomic<int> sleepers_{0};
};

}  // namespace vesk::test
