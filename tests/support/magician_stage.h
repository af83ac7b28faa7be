#pragma once

#include <array>
#include <bit>
#include <vector>

#include <gtest/gtest.h>

#include "tests/support/boss_host.h"
#include "tests/support/magician_rom.h"

namespace vesk::test {

// A boss host that also keeps the Magician's impact effects, the objects it
// lists for the shot test and as attackers, its words to the sound board and
// the colour rows it sets.
struct MagicianHost : BossHost {
  using BossHost::BossHost;
  std::vector<std::array<F, 4>> impacts;  // x, y, z, kind
  std::vector<U> listed, attackers;
  I depth_list_add(U obj) override {
    listed.push_back(obj);
    return 0;
  }
  I attacker_list_add(U obj) override {
    attackers.push_back(obj);
    return 0;
  }
  std::vector<U> sent;                 // words to the sound board
  std::vector<std::pair<I, I>> rows;   // colour rows set
  void sound_send3(U word) override { sent.push_back(word); }
  void color_row_set(I row, I value) override { rows.push_back({row, value}); }
  void impact_effect_spawn(F x, F y, F z, I kind) override {
    impacts.push_back({x, y, z, static_cast<F>(kind)});
  }
};

// The Magician on a test board with the ROM of magician_rom.h: the state
// routines recorded where a test defines them, the floor at 10, one player,
// the camera mode of play. Stored matrices 0 and 1 are the identity on both
// paths.
struct MagicianStage : ::testing::Test {
  using U = std::uint32_t;
  using I = std::int32_t;
  using F = float;
  using G = port::Game<port::A>;
  static constexpr I kType = MagicianRom::kType;
  static constexpr U kSpawn = MagicianRom::kSpawn, kIntroSpawn = MagicianRom::kIntroSpawn;
  static constexpr U kEntry = 0x70AB0, kIntro = 0x70AE0, kFightInit = 0x70E80, kFrame = 0x71010,
                     kOther = 0x70AD0;
  static constexpr U kIntroObject = 0x739D0;
  static constexpr const U* kStates = MagicianRom::kStates;
  static constexpr U kPlayers = 0x51F4A0, kModeFlags = 0x51F564, kCameraHold = 0x51FE24,
                     kCamera = 0x51F250;
  static constexpr U kEnemyCount = 0x51FB30, kLiveEnemies = 0x520792, kStageFlags = 0x51E940;
  static constexpr U kFireHover = MagicianRom::kFireHover, kSwoopHover = MagicianRom::kSwoopHover;
  static constexpr U kFloor = 0x51EA40;
  static constexpr U kReacting = 0x10000000, kPaused = 0x08000000, kFrozen = 0x04000000;

  Board board;
  MagicianHost host{board};
  port::Mem& mem = board.mem;
  MagicianRom rom{mem};
  U boss = 0;
  std::vector<U> stateRuns;  // the state routines the frame called

  void SetUp() override {
    host.freshTaskGroup();
    for (U k = 0; k < 7; ++k)
      host.define(kStates[k], "state", [this](U) { stateRuns.push_back(mem.u32(boss + 92)); });
    mem.set32(port::A::kCameraMode, 2);
    for (U at = kStageFlags; at < 0x51EA50; ++at) mem.set8(at, 0);
    mem.setf32(kFloor, 10.0f);
    mem.set16(kPlayers, 1);
    mem.set32(kModeFlags, 0xFF);
    const std::array<F, 12> one = {1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0};
    for (int slot : {0, 1}) loadMatrix(host, one, slot);
    for (auto& m : host.pmStored) std::copy(one.begin(), one.end(), m.m.begin());
    host.coproCalls.clear();
  }

  // A task made by the event script with a set-up number and spawn record,
  // its entry run once.
  U spawn(I setup, U params = kSpawn) {
    if (boss != 0) host.body_free_parts(boss);  // the last one's body slot
    boss = host.task_create(kEntry, 968);
    host.task_clear_work(boss);
    mem.set32(boss + 860, params);
    mem.set16(boss + 112, static_cast<std::uint16_t>(setup));
    mem.set16(boss + 114, static_cast<std::uint16_t>(setup));
    mem.set32(boss + 88, 1);
    run(&G::boss_magician);
    return boss;
  }
  // The fighting boss, set up, in a state with a pattern row and hit points.
  void fight(I state = 4, I row = 0, I hp = 600) {
    spawn(0);
    mem.set16(boss + 92, static_cast<std::uint16_t>(state));
    mem.set32(boss + 816, static_cast<U>(row));
    mem.set16(boss + 112, static_cast<std::uint16_t>(hp));
  }
  bool run(void (G::*routine)(U), U on = 0) { return host.runOn(routine, on != 0 ? on : boss); }
  bool frame() { return run(&G::magician_frame); }
  // Marks the part of a role as shot this frame (0: a shot with no part),
  // the part at (role, 2 role, 3 role).
  void shoot(U role) {
    if (role != 0) {
      const U node = host.body_find_part(boss, role);
      mem.set32(node + 60, mem.u32(node + 60) | 0x100);
      for (U k = 0; k < 3; ++k) mem.setf32(node + 92 + 4 * k, static_cast<F>((k + 1) * role));
    }
    mem.set32(boss + 88, mem.u32(boss + 88) | 0x100);
  }
  // The shot marks a frame of the shot test leaves, cleared.
  void unmark() {
    for (U role : {1u, 2u, 4u, 6u, 11u, 13u}) {
      const U node = host.body_find_part(boss, role);
      mem.set32(node + 60, mem.u32(node + 60) & ~0x100u);
    }
  }
  void flag(U n, std::uint8_t v = 1) { mem.set8(kStageFlags + n, v); }
  void seats(bool first, bool second) {
    mem.set32(host.seat_record(0), first ? 5 : 0);
    mem.set32(host.seat_record(1), second ? 5 : 0);
  }
  F f(U at) { return mem.f32(boss + at); }
  void setFrame(I n) { mem.set16(boss + 244, static_cast<std::uint16_t>(n)); }
  I state() { return mem.s16(boss + 92); }
  I act() { return mem.s16(boss + 96); }
  I hp() { return mem.s16(boss + 112); }
  I motion() { return mem.s16(boss + 208); }
  void finishMotion() { mem.set8(boss + 965, mem.u8(boss + 965) | 0x10); }
  bool has(U at, U bits) { return (mem.u32(boss + at) & bits) == bits; }
  static constexpr bool kPaths[] = {false, true};
  void hostPath(bool on) { host.pcMode = on ? 1 : 0; }
};

}  // namespace vesk::test
