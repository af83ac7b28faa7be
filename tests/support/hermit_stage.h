#pragma once

#include <algorithm>
#include <array>
#include <bit>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tests/support/boss_host.h"
#include "tests/support/hermit_rom.h"

namespace vesk::test {

// A boss host that also keeps the Hermit's projectile hits, the objects
// listed and the attack places taken and freed; a projectile hits a player
// while `ballHits` is set.
struct HermitHost : BossHost {
  using BossHost::BossHost;
  std::vector<U> listed;
  std::vector<std::string> places;
  std::vector<std::array<F, 3>> ballPoints;  // where projectiles reached a player
  I ballHits = 1;
  I depth_list_add(U obj) override {
    listed.push_back(obj);
    return 0;
  }
  I attack_slot_take_wide(U) override { return places.push_back("take"), 0; }
  I enemy_attack_slot_free(U) override { return places.push_back("free"), 0; }
  I projectile_hit_player(U point, I, I) override {
    ballPoints.push_back({mem.f32(point), mem.f32(point + 4), mem.f32(point + 8)});
    return ballHits;
  }
};

// The Hermit on a test board with the ROM of hermit_rom.h. Stored matrices
// 1, 5 and 6 are the identity on both paths, so the view depth is the
// boss's z.
struct HermitStage : ::testing::Test {
  using U = std::uint32_t;
  using I = std::int32_t;
  using F = float;
  using G = port::Game<port::A>;
  using Entry = HermitRom::Entry;
  static constexpr U kEntry = 0x85430, kEntrance = 0x85550, kFightStart = 0x85640, kFrame = 0x85700;
  static constexpr U kDeath = 0x879E0, kTitle = 0x87770, kLifeBar = 0x878E0, kPartHook = 0x87560;
  static constexpr U kBall = 0x86CB0, kBallShot = 0x87060, kDropSound = 0x87AD0, kDeathSounds = 0x87B10;
  static constexpr U kDust = 0x87B50;
  static constexpr U kEnemyCount = 0x51FB30, kLiveEnemies = 0x520792, kCamera = 0x51EBA0, kRecord = 0x543634;
  static constexpr U kPlayers = 0x51F4A0, kLoneSeat = 0x51F700, kEventWord = 0x51F4B4;
  static constexpr U kSpawn = HermitRom::kSpawn;
  static constexpr I kType = HermitRom::kType, kThreshold = HermitRom::kThreshold;
  static constexpr I kTurnMotion = HermitRom::kTurnMotion, kWalkMotion = HermitRom::kWalkMotion;
  static constexpr I kAttackMotion = HermitRom::kAttackMotion;
  static constexpr U cue(U word) { return HermitRom::cue(word); }

  Board board;
  HermitHost host{board};
  port::Mem& mem = board.mem;
  HermitRom rom{mem};
  U boss = 0;

  void SetUp() override {
    host.freshTaskGroup();
    host.define(kPartHook, "hermit_part_draw_hook", [this](U node) { host.hermit_part_draw_hook(node); });
    for (U at = 0x51E940; at < 0x51EA50; ++at) mem.set8(at, 0);
    mem.set16(kPlayers, 1);
    mem.set32(port::A::kCameraMode, 2);
    identity();
  }
  void frames(I motion, U count) { rom.frames(motion, count); }
  void script(int n, const std::vector<HermitRom::Entry>& entries) { rom.script(n, entries); }
  // Stored matrices 1, 5 and 6 and the current matrix, the identity on both paths.
  void identity() {
    const std::array<F, 12> one = {1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0};
    for (int slot : {1, 5, 6}) loadMatrix(host, one, slot);
    for (auto& m : host.pmStored) std::copy(one.begin(), one.end(), m.m.begin());
    std::copy(one.begin(), one.end(), host.pm_cur().m.begin());
    host.coproCalls.clear();
  }

  // Makes the boss with its hit points and runs its entry.
  void enter(I hp = 400) {
    boss = host.task_create(kEntry, 968);
    host.task_clear_work(boss);
    mem.set32(boss + 860, kSpawn);
    mem.set16(boss + 112, static_cast<std::uint16_t>(hp));
    run(&G::boss_hermit);
  }
  // The boss entered and its fight started on the wall with script 0.
  void fight(I hp = 400) {
    enter(hp);
    mem.set32(boss, kFightStart);
    mem.set32(boss + 88, 1);
    frame();
  }
  // Runs a routine on a task; false once the task ended.
  bool run(void (G::*routine)(U), U on = 0) { return host.runOn(routine, on != 0 ? on : boss); }
  // Runs the routine the boss's routine word names.
  bool frame() {
    switch (mem.u32(boss)) {
      case kEntrance: return run(&G::hermit_entrance);
      case kFightStart: return run(&G::hermit_frame_outer);
      case kFrame: return run(&G::hermit_frame);
      case kDeath: return run(&G::hermit_death_sink);
      default: ADD_FAILURE() << "routine " << std::hex << mem.u32(boss); return false;
    }
  }
  // Sets the act to start in the next frame.
  void start(I act, I p1 = 0, I p2 = 0, I p3 = 0) {
    mem.set16(boss + 96, static_cast<std::uint16_t>(act));
    mem.set16(boss + 102, 0);
    for (U k = 0; k < 3; ++k) mem.set32(boss + 796 + 4 * k, static_cast<U>(std::array<I, 3>{p1, p2, p3}[k]));
  }
  // The part of a role, shot by seat 0 this frame.
  void shoot(U role = 2) {
    const U root = mem.u32(boss + 200);
    const U part = mem.u32(mem.u32(root + 36) + 4 * (role - 1));
    mem.set32(part + 60, mem.u32(part + 60) | 2);
    mem.set32(boss + 88, mem.u32(boss + 88) | 0x101);
  }
  U rec() { return mem.u32(boss + 892); }
  I act() { return mem.s16(boss + 96); }
  I step() { return mem.s16(boss + 102); }
  I hp() { return mem.s16(boss + 112); }
  I motion() { return mem.s16(boss + 208); }
  I motionFrame() { return mem.s16(boss + 244); }
  void setMotionFrame(I f) { mem.set16(boss + 244, static_cast<std::uint16_t>(f)); }
  void finishMotion() { mem.set8(boss + 965, mem.u8(boss + 965) | 0x10); }
  void depth(F d) { mem.setf32(boss + 40, d); }
  F f(U at) { return mem.f32(boss + at); }
  bool reacting() { return (mem.u32(boss + 88) & 0x10000000u) != 0; }
  // The motion ran this frame: the frame step word grew.
  static constexpr bool kPaths[] = {false, true};
  void hostPath(bool on) { host.pcMode = on ? 1 : 0; }

};

}  // namespace vesk::test
