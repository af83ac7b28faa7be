// A guard that puts variables back to the values they had when it was made,
// however its scope is left: an exception that ends a task passes through
// every hook between the throw and the task's runner.
#pragma once

#include <tuple>
#include <utility>

namespace vesk::util {

template <class... T>
class Restore {
 public:
  explicit Restore(T&... vars) : refs_(vars...), saved_(vars...) {}
  ~Restore() { refs_ = saved_; }
  Restore(const Restore&) = delete;
  Restore& operator=(const Restore&) = delete;

 private:
  std::tuple<T&...> refs_;
  std::tuple<T...> saved_;
};

// A clean-up that runs when its scope is left, however it is left, unless
// the work succeeded and dismissed it; run() does it at once, and only once.
template <class F>
class AtExit {
 public:
  explicit AtExit(F cleanUp) : cleanUp_(std::move(cleanUp)) {}
  ~AtExit() { run(); }
  AtExit(const AtExit&) = delete;
  AtExit& operator=(const AtExit&) = delete;
  void run() {
    if (!armed_) return;
    armed_ = false;
    cleanUp_();
  }
  void dismiss() { armed_ = false; }

 private:
  F cleanUp_;
  bool armed_ = true;
};

}  // namespace vesk::util
