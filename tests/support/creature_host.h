#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "tests/support/game_host.h"
#include "tests/support/prop_stage.h"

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

// The props' recording host for the creatures drawn and shot like props:
// the seats they strike ("seat kind"), the attack places they take and free
// and the floor splats, among the other hooks' calls.
struct PropCreatureHost : PropHost {
  using PropHost::PropHost;
  std::vector<std::string> hits;
  void player_hit(I seat, I, I kind) override { hits.push_back(std::to_string(seat) + " " + std::to_string(kind)); }
  I attack_slot_take_wide(U) override { return calls.push_back("take place"), 0; }
  I enemy_attack_slot_free(U) override { return calls.push_back("free place"), 0; }
  void floor_splat_spawn_b(U) override { calls.push_back("floor_splat_spawn_b"); }
};

// The board's random generator from a state: next() is the draw rand()
// gives (the high half of the next state), to() the number of draws that
// lead to another state (-1 beyond 1000).
struct Draws {
  std::uint32_t seed;
  std::uint32_t next() {
    seed = seed * 1103515245u + 12345u;
    return seed >> 16;
  }
  int to(std::uint32_t other) const {
    Draws d{seed};
    for (int n = 0; n <= 1000; ++n, d.next())
      if (d.seed == other) return n;
    return -1;
  }
};

// A board, a creature host on it, a fresh task group and a body to shoot.
template <class Host>
struct CreatureTest : ::testing::Test {
  using U = std::uint32_t;
  Board board;
  Host host{board};
  port::Mem& m = board.mem;
  U head = host.freshTaskGroup();

  long count(const std::string& call) const { return host.count(call); }
  // A body of one part (its list and the part after it) on which shoot()
  // lands seat 0's shot of this frame: the kind-0 row of the creature's
  // body type gives the damage, the kind's part context the part it reports.
  static constexpr U kShotBody = 0x566000, kShotParts = 0x566100, kShotPart = 0x566200;
  void shoot(U t, std::int8_t part, std::int8_t damage) {
    const U type = m.u16(t + 204);
    m.set8(0x1184E0 + 248 * type + 1, static_cast<std::uint8_t>(damage));  // class 0's row: kind 0
    m.set32(0x11DFF0 + 512 * type, 50);                                    // kind 0 steps to a model
    m.set8(0x1357F0, static_cast<std::uint8_t>(part));                     // kind 0's part context
    m.set32(kShotBody + 36, kShotParts);
    m.set32(kShotBody + 52, 1);
    m.set32(kShotParts, kShotPart);
    m.set32(kShotPart, 50);
    m.set32(kShotPart + 60, 0x202);
    m.set32(t + 88, m.u32(t + 88) | 0x100);
  }
  // The frame's shot is spent.
  void shotSpent() { m.set32(kShotPart + 60, 0x200); }
  // One frame of the task's routine, run as the runner runs it, the frame's
  // shot spent; false once the routine ended its task.
  bool frame(U t) {
    m.set32(port::A::kCurrentTask, t);
    const bool alive = run([&] { host.run(m.u32(t), t); });
    shotSpent();
    return alive;
  }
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
