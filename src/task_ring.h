// The game's task ring as the headless traces walk it: the word at
// A::kCurrentTask holds the first task, each task the next one at +20, and
// the ring ends where it comes back to the first task or meets a 0. The
// walk reads without touching the memory's fault record and stops after a
// number of tasks, so that a broken ring neither faults nor loops.
#pragma once

#include <cstdint>

#include "port/layout.h"
#include "port/mem.h"

namespace vesk {

constexpr std::uint32_t kTaskNext = 20;

template <class F>
void eachTask(const port::Mem& mem, int most, F&& f) {
  const auto first = mem.peek<std::uint32_t>(port::A::kCurrentTask);
  std::uint32_t task = first;
  for (int n = 0; task != 0 && n < most; ++n) {
    f(task);
    task = mem.peek<std::uint32_t>(task + kTaskNext);
    if (task == first) break;
  }
}

}  // namespace vesk
