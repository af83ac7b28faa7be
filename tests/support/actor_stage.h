#pragma once

// A stage for the cut-scene actors: a host that logs the body, motion,
// drawing and coprocessor hooks as lines, and a board whose actor runs the
// state routine its routine word names, frame by frame.
#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "tests/support/game_host.h"

namespace vesk::test {

struct ActorHost : TestHost {
  using TestHost::TestHost;
  std::vector<std::string> log;
  void body_init(U, I type, U motion) override {
    log.push_back("init " + std::to_string(type) + " " + std::to_string(motion));
  }
  void creature_type_setup(U) override { log.push_back("type setup"); }
  void set_motion_blend(U obj, U motion, I frame, I n) override {
    log.push_back("blend " + std::to_string(motion) + " " + std::to_string(frame) + " " + std::to_string(n));
    TestHost::set_motion_blend(obj, motion, frame, n);
  }
  void shadow_setup(F h) override { log.push_back("shadow " + std::to_string(h)); }
  void object_draw(U) override { log.push_back("draw"); }
  void geo_draw_model(U model) override { log.push_back("model " + std::to_string(model)); }
  void draw_fade_begin(I level) override { log.push_back("fade " + std::to_string(level)); }
  void geo_send_words(U a, U b, U c) override {
    log.push_back("words " + std::to_string(a) + " " + std::to_string(b) + " " + std::to_string(c));
  }
  void body_free_parts(U) override { log.push_back("free parts"); }
  void enemy_free_extras(U) override { log.push_back("free extras"); }
  bool copro(I fn, const U* args, I n, port::Gxu::Out& out) override {
    std::string line = "gx";
    for (I k = -1; k < n; ++k) line.append(" ").append(std::to_string(k < 0 ? static_cast<U>(fn) : args[k]));
    log.push_back(line);
    return TestHost::copro(fn, args, n, out);
  }
  int count(const std::string& line) const {
    return static_cast<int>(std::count(log.begin(), log.end(), line));
  }
};

struct ActorStage {
  using U = std::uint32_t;
  using Routine = void (TestHost::*)(U);
  static constexpr U kObj = 0x560000;
  Board board;
  ActorHost host{board};
  std::map<U, Routine> states;  // routine word -> its member
  explicit ActorStage(std::map<U, Routine> routines) : states(std::move(routines)) {
    board.mem.set32(port::A::kCurrentTask, kObj);
  }
  U routine() { return board.mem.u32(kObj); }
  U count() { return board.mem.u32(kObj + 248); }
  // One frame of the current state; false when the actor ended.
  bool frame() {
    try {
      (host.*states.at(routine()))(kObj);
    } catch (const TestHost::Unwind&) {
      return false;
    }
    return true;
  }
  // Frames until the routine word changes; their number.
  int until(U from) {
    int n = 0;
    while (routine() == from && n < 2000) {
      frame();
      ++n;
    }
    return n;
  }
};

}  // namespace vesk::test
