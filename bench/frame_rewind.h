#pragma once

// The words of a set of tasks that a few frames change, with the values the
// first of them started from: a benchmark of a steady frame puts them back
// before each frame it measures.
#include <cstdint>
#include <set>
#include <vector>

#include "port/mem.h"

namespace vesk::bench {

class FrameRewind {
 public:
  using U = std::uint32_t;
  static constexpr U kTaskBytes = 968;

  // Runs frame() a few times over the tasks to find the words it changes,
  // then puts them back.
  template <class Frame>
  FrameRewind(port::Mem& mem, const std::vector<U>& tasks, Frame frame, int frames = 4) : mem_(mem) {
    std::vector<U> before;
    std::set<U> changed;
    for (U t : tasks)
      for (U k = 0; k < kTaskBytes; k += 4) before.push_back(mem.u32(t + k));
    for (int n = 0; n < frames; ++n) {
      frame();
      std::size_t i = 0;
      for (U t : tasks)
        for (U k = 0; k < kTaskBytes; k += 4, ++i)
          if (mem.u32(t + k) != before[i]) changed.insert(t + k);
    }
    std::size_t i = 0;
    for (U t : tasks)
      for (U k = 0; k < kTaskBytes; k += 4, ++i)
        if (changed.count(t + k) != 0) start_.push_back({t + k, before[i]});
    (*this)();
  }
  void operator()() const {
    for (const Saved& s : start_) mem_.set32(s.at, s.value);
  }

 private:
  struct Saved {
    U at, value;
  };
  port::Mem& mem_;
  std::vector<Saved> start_;
};

}  // namespace vesk::bench
