#pragma once

#include <algorithm>
#include <array>
#include <string>
#include <utility>
#include <vector>

#include "tests/support/game_host.h"

namespace vesk::test {

// A host that keeps what a boss asks of it: cues, models drawn, hits on
// players, kill scores, tasks made and the life bar's calls. The fight is
// active while `combat` is set; the bar's closing update gives -1 after
// `barClosing` more calls.
struct BossHost : TestHost {
  using TestHost::TestHost;
  std::vector<U> cues, models;
  std::vector<std::array<I, 3>> playerHits;
  std::vector<std::pair<U, I>> kills;
  std::vector<std::pair<U, U>> made;  // routine, task
  std::vector<std::string> bar;
  std::vector<I> drawTimes;  // the motion time each object draw saw
  I combat = 1;
  I barClosing = 0;
  void object_draw(U obj) override {
    drawTimes.push_back(mem.s32(obj + 248));
    TestHost::object_draw(obj);
  }
  void sound_cue(U code) override { cues.push_back(code); }
  void geo_draw_model(U model) override { models.push_back(model); }
  void player_hit(I seat, I lives, I strength) override { playerHits.push_back({seat, lives, strength}); }
  I kill_score_shooter(U obj, I points) override {
    kills.push_back({obj, points});
    return 0;
  }
  I combat_active() override { return combat; }
  U task_create(U routine, U size) override {
    const U t = TestHost::task_create(routine, size);
    made.push_back({routine, t});
    return t;
  }
  void life_bar_init(I x, I y, I maximum) override {
    bar.push_back("init " + std::to_string(x) + " " + std::to_string(y) + " " + std::to_string(maximum));
  }
  I life_bar_update(I value, I finish) override {
    bar.push_back("update " + std::to_string(value) + " " + std::to_string(finish));
    return finish != 0 && --barClosing < 0 ? -1 : 0;
  }
  // The tasks made with this routine.
  std::vector<U> tasks(U routine) const {
    std::vector<U> out;
    for (const auto& [r, t] : made)
      if (r == routine) out.push_back(t);
    return out;
  }
  std::size_t count(U cue) const { return static_cast<std::size_t>(std::count(cues.begin(), cues.end(), cue)); }
  // Runs a routine on a task as the task system does; false once the task
  // ended.
  bool runOn(void (port::Game<port::A>::*routine)(U), U task) {
    mem.set32(port::A::kCurrentTask, task);
    try {
      (this->*routine)(task);
    } catch (const Unwind&) {
      return false;
    }
    return true;
  }
};

}  // namespace vesk::test
