#pragma once

#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "tests/support/chariot_rom.h"
#include "tests/support/game_host.h"

namespace vesk::test {

// A host that keeps what ror Azavedu asks of it: cues, models drawn, hits on
// players, kill scores, tasks made, sprite banks and the life bar's calls.
// The fight is active while `combat` is set.
struct ChariotHost : TestHost {
  using TestHost::TestHost;
  std::vector<U> cues, models, banks;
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
  void sprite_bank_load(I bank, I n) override { banks.push_back(static_cast<U>(bank * 1000 + n)); }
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
};

// Ror Azavedu on a test board: the ROM of chariot_rom.h, the boss as a task
// of the group (480 hit points, the spawn record), on the floor at height 0.
struct ChariotStage : ::testing::Test {
  using U = std::uint32_t;
  using I = std::int32_t;
  using G = port::Game<port::A>;
  static constexpr U kEntry = 0x97880, kEntrance = 0x97A90, kFrame = 0x97D20, kBreak = 0x97FE0, kDeath = 0x98130;
  static constexpr U kHitbox = 0x993A0, kTitle = 0x9A8C0, kLifeBar = 0x9AA30, kGlow = 0x9AB90, kSpark = 0x9AE20;
  static constexpr U kPiece = 0x9ADD0, kDust = 0x9AF10;

  Board board;
  ChariotHost host{board};
  port::Mem& mem = board.mem;
  ChariotRom rom{mem};
  U boss = 0;

  void SetUp() override {
    host.freshTaskGroup();
    mem.set16(port::A::kPlayersInPlay, 1);
  }
  // Makes the boss and runs its entry in the chapter (0 for Chapter 1).
  void enter(int chapter, float height = 0.0f) {
    mem.set8(port::A::kChapter, static_cast<std::uint8_t>(chapter));
    boss = host.task_create(kEntry, 968);
    host.task_clear_work(boss);  // as the event script's spawn leaves it
    mem.set32(boss + 860, ChariotRom::kSpawn);
    mem.set16(boss + 112, 480);
    mem.setf32(boss + 36, height);
    run(&G::boss_chariot);
  }
  // Runs a routine on the boss as its task; false once the task ended.
  bool run(void (G::*routine)(U), U on = 0) {
    const U task = on != 0 ? on : boss;
    mem.set32(port::A::kCurrentTask, task);
    try {
      (host.*routine)(task);
    } catch (const TestHost::Unwind&) {
      return false;
    }
    return true;
  }
  // Runs the routine the boss's routine word names.
  bool frame() {
    switch (mem.u32(boss)) {
      case kEntrance: return run(&G::chariot_entrance);
      case kFrame: return run(&G::chariot_frame);
      case kBreak: return run(&G::chariot_armour_break);
      case kDeath: return run(&G::chariot_death);
      default: ADD_FAILURE() << "routine " << std::hex << mem.u32(boss); return false;
    }
  }
  U rec() { return mem.u32(boss + 892); }
  U hitbox() { return mem.u32(boss + 864); }
  I act() { return mem.s16(boss + 96); }
  I step() { return mem.s16(boss + 102); }
  I motion() { return mem.s16(boss + 208); }
  I motionFrame() { return mem.s16(boss + 244); }
  void setMotionFrame(I f) { mem.set16(boss + 244, static_cast<std::uint16_t>(f)); }
  // The motion plays a frame when the act asked for it.
  void advance() {
    if (mem.u32(rec()) != 0) setMotionFrame(motionFrame() + 1);
    mem.set32(rec(), 0);
  }
  void finishMotion() { mem.set8(boss + 965, mem.u8(boss + 965) | 0x10); }
  bool reacting() { return (mem.u32(boss + 88) & 0x10000000u) != 0; }
};

}  // namespace vesk::test
