#pragma once

#include <vector>

#include <gtest/gtest.h>

#include "tests/support/boss_host.h"
#include "tests/support/chariot_rom.h"

namespace vesk::test {

// A boss host that also keeps the sprite banks ror Azavedu loads.
struct ChariotHost : BossHost {
  using BossHost::BossHost;
  std::vector<U> banks;
  void sprite_bank_load(I bank, I n) override { banks.push_back(static_cast<U>(bank * 1000 + n)); }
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
  bool run(void (G::*routine)(U), U on = 0) { return host.runOn(routine, on != 0 ? on : boss); }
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
