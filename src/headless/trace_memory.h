// How the headless traces read the game's memory: they follow addresses
// that the game holds, which may point anywhere, so every read leaves the
// memory's fault record alone and gives 0 off the map; and the task ring,
// whose first task the word at A::kCurrentTask holds, each task the next
// at +20, walked until it comes back to the first task or meets a 0 and
// stopped after a number of tasks, so that a broken ring cannot loop.
#pragma once

#include <cstdint>

#include "port/layout.h"
#include "port/mem.h"

namespace vesk {

struct TracePeek {
  const port::Mem& mem;
  std::uint32_t u32(std::uint32_t a) const { return mem.peek<std::uint32_t>(a); }
  std::uint32_t u16(std::uint32_t a) const { return mem.peek<std::uint16_t>(a); }
  std::uint32_t u8(std::uint32_t a) const { return mem.peek<std::uint8_t>(a); }
  int s32(std::uint32_t a) const { return mem.peek<std::int32_t>(a); }
  int s16(std::uint32_t a) const { return mem.peek<std::int16_t>(a); }
  int s8(std::uint32_t a) const { return mem.peek<std::int8_t>(a); }
  double f(std::uint32_t a) const { return static_cast<double>(mem.peek<float>(a)); }
};

constexpr std::uint32_t kTaskNext = 20;

template <class F>
void eachTask(const port::Mem& mem, int most, F&& f) {
  const TracePeek m{mem};
  const std::uint32_t first = m.u32(port::A::kCurrentTask);
  std::uint32_t task = first;
  for (int n = 0; task != 0 && n < most; ++n) {
    f(task);
    task = m.u32(task + kTaskNext);
    if (task == first) break;
  }
}

}  // namespace vesk
