#pragma once

#include <array>
#include <bit>
#include <vector>

#include <gtest/gtest.h>

#include "tests/support/body_rom.h"
#include "tests/support/boss_host.h"

namespace vesk::test {

// A boss host that also keeps the Magician's impact effects and the objects
// it lists for the shot test and as attackers.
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
  void impact_effect_spawn(F x, F y, F z, I kind) override {
    impacts.push_back({x, y, z, static_cast<F>(kind)});
  }
};

// The Magician on a test board: body type 76 whose part tree holds roles 1
// (with 4 below it and 6 below that), 11, 13, 2 and the other odd roles to
// 15; the entry table (set-up
// 0 the fight, 1 the intro, 2 another routine), the state table, a pattern
// table (row 0: state 4 at share 5.0, row 1: state 5 at 1.0, row 2: state 6
// at 5.0) and the spawn parameters of the fight (600 hit points, 5 a hit, 3
// hits to break a lunge, flights that arrive at once, lunges at 2 and 1 a
// frame) and of the intro figure, each at their own address; the hover
// positions about the camera, series of 2 and 3 swoops, the lunge rows (wait
// 3 + count), the floor at 10. Stored matrices 0 and 1 are the identity on
// both paths.
struct MagicianStage : ::testing::Test {
  using U = std::uint32_t;
  using I = std::int32_t;
  using F = float;
  using G = port::Game<port::A>;
  static constexpr I kType = 76;
  static constexpr U kSpawn = 0x180000, kIntroSpawn = 0x180200;
  static constexpr U kEntry = 0x70AB0, kIntro = 0x70AE0, kFightInit = 0x70E80, kFrame = 0x71010,
                     kOther = 0x70AD0;
  static constexpr U kIntroObject = 0x739D0;
  static constexpr U kStates[] = {0x70AD0, 0x71620, 0x71C80, 0x71F40, 0x72210, 0x72680, 0x72DE0};
  static constexpr U kPlayers = 0x51F4A0, kModeFlags = 0x51F564, kCameraHold = 0x51FE24,
                     kCamera = 0x51F250;
  static constexpr U kEnemyCount = 0x51FB30, kLiveEnemies = 0x520792, kStageFlags = 0x51E940;
  static constexpr U kFireHover = 0xC69F0, kSwoopHover = 0xC6A20, kFloor = 0x51EA40;
  static constexpr U kReacting = 0x10000000, kPaused = 0x08000000, kFrozen = 0x04000000;

  Board board;
  MagicianHost host{board};
  port::Mem& mem = board.mem;
  U boss = 0;
  std::vector<U> stateRuns;  // the state routines the frame called

  void SetUp() override {
    host.freshTaskGroup();
    BodyRom bodies(mem);
    const auto part = [](U role, std::vector<PartDef> below = {}) {
      return PartDef{.model = 7000 + role, .joint = role, .children = std::move(below)};
    };
    bodies.body(kType, 0,
                {part(1, {part(4, {part(6)})}), part(11), part(13), part(2), part(3), part(5), part(7), part(9),
                 part(15)},
                16);
    for (I m = 60; m < 100; ++m) frames(m, 60);
    mem.set32(0xC69B0, kFightInit);
    mem.set32(0xC69B4, kIntro);
    mem.set32(0xC69B8, kOther);
    for (U k = 0; k < 7; ++k) {
      mem.set32(0xC6990 + 4 * k, kStates[k]);
      host.define(kStates[k], "state", [this](U) { stateRuns.push_back(mem.u32(boss + 92)); });
    }
    const std::array<std::pair<I, F>, 3> rows = {{{4, 5.0f}, {5, 1.0f}, {6, 5.0f}}};
    for (U k = 0; k < rows.size(); ++k) {
      mem.set32(0xC69C0 + 8 * k, static_cast<U>(rows[k].first));
      mem.setf32(0xC69C4 + 8 * k, rows[k].second);
    }
    mem.set32(0xC69C0 + 8 * rows.size(), 0xFFFFFFFF);
    for (U at : {kSpawn, kIntroSpawn}) {
      mem.set16(at, 600);
      mem.set16(at + 2, 5);
      mem.set8(at + 4, kType);
    }
    mem.set8(kSpawn + 9, 3);
    mem.set8(kSpawn + 11, 1);   // fireball hit points
    mem.set8(kSpawn + 13, 6);   // trail periods: fireballs of kinds 0 and 1, and 2
    mem.set8(kSpawn + 17, 7);
    mem.set8(kSpawn + 15, 4);   // an afterimage every fourth frame of flight
    mem.set8(kSpawn + 18, 2);   // barrage shot hit points
    mem.set8(kSpawn + 19, 4);   // barrage shots alive at most
    mem.set8(kSpawn + 20, 2);   // tracker: steps a jump, frames a step
    mem.set8(kSpawn + 21, 3);
    mem.setf32(kSpawn + 36, 1000.0f);  // flights arrive at once
    mem.setf32(kSpawn + 60, 1000.0f);
    mem.setf32(kSpawn + 68, 2.0f);  // lunge speeds, aggressive and calm
    mem.setf32(kSpawn + 72, 1.0f);
    for (U k = 0; k < 4; ++k) {
      const F n = static_cast<F>(k);
      for (U c = 0; c < 3; ++c) {
        mem.setf32(kFireHover + 12 * k + 4 * c, std::array<F, 3>{100 + n, 50, 200 + n}[c]);
        mem.setf32(kSwoopHover + 12 * k + 4 * c, std::array<F, 3>{-100 - n, 60, 150 + n}[c]);
      }
    }
    const std::array<I, 3> series = {2, 3, -1};
    for (U k = 0; k < series.size(); ++k) mem.set32(0xC6A50 + 4 * k, static_cast<U>(series[k]));
    for (U k = 0; k < 8; ++k) {
      mem.setf32(0xC6A60 + 8 * k, 1.0f);
      mem.set32(0xC6A64 + 8 * k, 3 + k);
    }
    mem.set32(port::A::kCameraMode, 2);
    mem.set8(kIntroSpawn + 7, static_cast<std::uint8_t>(-4));
    for (U at = kStageFlags; at < 0x51EA50; ++at) mem.set8(at, 0);
    mem.setf32(kFloor, 10.0f);
    mem.set16(kPlayers, 1);
    mem.set32(kModeFlags, 0xFF);
    const std::array<F, 12> one = {1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0};
    for (int slot : {0, 1}) loadMatrix(host, one, slot);
    for (auto& m : host.pmStored) std::copy(one.begin(), one.end(), m.m.begin());
    host.coproCalls.clear();
  }
  void frames(I motion, U count) { mem.set32(0xC7FD0 + 4 * static_cast<U>(motion), count); }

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
