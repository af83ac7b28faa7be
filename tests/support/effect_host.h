// A host for the effect tasks: it keeps the tasks made (their records
// cleared), the models drawn and the sounds, sees every sphere as visible,
// and runs a task's routine frame by frame.
#pragma once

#include <algorithm>
#include <vector>

#include "tests/support/game_host.h"

namespace vesk::test {

struct EffectHost : TestHost {
  using TestHost::TestHost;
  std::vector<std::pair<U, U>> made;  // routine, record
  std::vector<U> models;
  std::vector<U> cues;
  U task_create(U routine, U size) override {
    const U t = mem_alloc(size);
    for (U k = 0; k < size; k += 4) mem.set32(t + k, 0);
    made.push_back({routine, t});
    return t;
  }
  void geo_draw_model(U model) override { models.push_back(model); }
  void sound_cue(U cue) override { cues.push_back(cue); }
  bool copro(I fn, const U* args, I n, port::Gxu::Out& out) override {
    if (fn != 123) return TestHost::copro(fn, args, n, out);
    coproCalls.push_back({fn, std::vector<U>(args, args + n)});
    out.putf(1.0f);
    return true;
  }
  int madeOf(U routine) const {
    return static_cast<int>(std::count_if(made.begin(), made.end(), [&](const auto& m) { return m.first == routine; }));
  }
  // The record of the last task made with this routine, 0 for none.
  U last(U routine) const {
    for (auto it = made.rbegin(); it != made.rend(); ++it)
      if (it->first == routine) return it->second;
    return 0;
  }
  // One frame of a task's routine: false when the task ended itself.
  template <class Routine>
  bool frame(U task, Routine routine) {
    try {
      (this->*routine)(task);
    } catch (const Unwind&) {
      return false;
    }
    return true;
  }
  // The frame in which the task ends, 0 when it runs past 1000 frames.
  template <class Routine>
  int runToEnd(U task, Routine routine) {
    for (int n = 1; n <= 1000; ++n)
      if (!frame(task, routine)) return n;
    return 0;
  }
  // The arguments of the coprocessor calls of one function.
  std::vector<std::vector<U>> callsOf(I fn) const {
    std::vector<std::vector<U>> out;
    for (const auto& c : coproCalls)
      if (c.fn == fn) out.push_back(c.args);
    return out;
  }
};

// The model numbers from..to by step.
inline std::vector<std::uint32_t> modelRun(std::uint32_t from, std::uint32_t to, std::uint32_t step = 1) {
  std::vector<std::uint32_t> v;
  for (std::uint32_t m = from; m <= to; m += step) v.push_back(m);
  return v;
}

}  // namespace vesk::test
