// A guard that puts variables back to the values they had when it was made,
// however its scope is left: an exception that ends a task passes through
// every hook between the throw and the task's runner.
#pragma once

#include <tuple>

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

}  // namespace vesk::util
