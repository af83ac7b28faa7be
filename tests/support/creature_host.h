#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "tests/support/game_host.h"

namespace vesk::test {

// A host for the creature tests that keeps the calls a test counts by name:
// sound cues here ("cue " and the code in decimal), and whatever a test's
// own host adds.
struct CreatureHost : TestHost {
  using TestHost::TestHost;
  std::vector<std::string> calls;
  static std::string cue(U code) { return "cue " + std::to_string(code); }
  void sound_cue(U code) override { calls.push_back(cue(code)); }
  long count(const std::string& call) const { return std::count(calls.begin(), calls.end(), call); }
};

// A board, a creature host on it and a fresh task group.
template <class Host>
struct CreatureTest : ::testing::Test {
  using U = std::uint32_t;
  Board board;
  Host host{board};
  port::Mem& m = board.mem;
  U head = host.freshTaskGroup();

  long count(const std::string& call) const { return host.count(call); }
  // The group's tasks that run routine, in task order.
  std::vector<U> tasks(U routine) {
    std::vector<U> out;
    for (U t = m.u32(head + 16); t != head; t = m.u32(t + 16))
      if (m.u32(t) == routine) out.push_back(t);
    return out;
  }
  // Runs a routine of the creature; false when it ended its task.
  template <class Fn>
  bool run(Fn&& fn) {
    try {
      fn();
    } catch (const TestHost::Unwind&) {
      return false;
    }
    return true;
  }
};

}  // namespace vesk::test
