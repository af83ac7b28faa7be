#pragma once

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <functional>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "tests/support/body_rom.h"
#include "tests/support/camera_path_data.h"
#include "tests/support/game_host.h"

namespace vesk::test {

// A host that keeps what the Hangedman asks of it: cues, voice messages,
// hits on players, kill scores, tasks made, routines called, the lists it
// joins and its draws. The target seat that pick_target_player and
// pick_target_player_any choose, the ground under the boss and the attack
// place that enemy_slot_take gives are the test's.
struct HangedmanRecords {
  using U = std::uint32_t;
  using I = std::int32_t;
  std::vector<U> cues, depthAdds, attackerAdds, objectDraws;
  std::vector<I> voices;
  std::vector<std::array<I, 3>> playerHits;
  std::vector<std::pair<U, I>> kills;
  std::vector<std::pair<U, U>> made, calls;  // routine, task or argument
  I target = 0;  // 255: no seat
  I place = 3;   // the attack place taken
  float ground = -50;
  int picks = 0;
  std::function<void(U)> onCue;  // sees each cue as it is played
};
struct HangedmanHost : TestHost, HangedmanRecords {
  using TestHost::TestHost;
  using Records = HangedmanRecords;
  using U = TestHost::U;
  using I = TestHost::I;
  using F = TestHost::F;
  HangedmanHost& operator=(const Records& r) {
    static_cast<Records&>(*this) = r;
    return *this;
  }
  void sound_cue(U code) override {
    cues.push_back(code);
    if (onCue) onCue(code);
  }
  I voice_message(I id) override {
    voices.push_back(id);
    return 0;
  }
  void player_hit(I seat, I lives, I strength) override { playerHits.push_back({seat, lives, strength}); }
  I enemy_kill_score(U obj, I points) override {
    kills.push_back({obj, points});
    return 0;
  }
  U task_create(U routine, U size) override {
    const U t = TestHost::task_create(routine, size);
    made.push_back({routine, t});
    return t;
  }
  void call_routine(U routine, U arg) override {
    calls.push_back({routine, arg});
    TestHost::call_routine(routine, arg);
  }
  I depth_list_add(U obj) override {
    depthAdds.push_back(obj);
    return 0;
  }
  I attacker_list_add(U obj) override {
    attackerAdds.push_back(obj);
    return 0;
  }
  void object_draw(U obj) override { objectDraws.push_back(obj); }
  I pick_target_player(U obj) override {
    ++picks;
    mem.set8(obj + 744, static_cast<std::uint8_t>(target));
    return target;
  }
  I pick_target_player_any(U obj) override { return pick_target_player(obj); }
  I enemy_slot_take(U obj) override {
    mem.set8(obj + 743, static_cast<std::uint8_t>(place));
    mem.set8(port::A::kAttackPlaces + 20 * static_cast<U>(place), 1);
    return place;
  }
  F ground_height(U) override { return ground; }
  std::vector<U> tasks(U routine) const {
    std::vector<U> out;
    for (const auto& [r, t] : made)
      if (r == routine) out.push_back(t);
    return out;
  }
  std::size_t count(U cue) const { return static_cast<std::size_t>(std::count(cues.begin(), cues.end(), cue)); }
};

// The Hangedman on a test board: the ROM's state and set-up tables, the
// swarm's dive limits and the hover waits, a spawn record (800 hit points,
// body type 50 with one part worth `damage` a shot), camera paths 66, 70
// and 72 (one shared straight path) and the camera at (0, 0, 0).
struct HangedmanStage : ::testing::Test {
  using U = std::uint32_t;
  using I = std::int32_t;
  using F = float;
  using G = port::Game<port::A>;
  static constexpr U kEntry = 0x4EE70, kFlybyFrame = 0x4F000, kFightFrame = 0x4FAA0;
  static constexpr U kFlybyInit = 0x4EEB0, kFightInit = 0x4F960, kRematchInit = 0x527A0, kOtherSetup = 0x12340;
  static constexpr U kSpawn = 0x180000, kStates = 0xC1150, kSetups = 0xC1190, kLimits = 0xC1120, kWaits = 0xC11A0;
  static constexpr U kLifeBar = 0x52C30, kIntroSound = 0x31160, kExplosion = 0x52DA0, kCaptive = 0x70190;
  static constexpr U kCamera = 0x51F250, kFloor = 0x51EA40, kEvent = 0x51F9D0, kChapter = 0x51F9D1;
  static constexpr U kPlayers = 0x51F4A0, kEnemyCount = 0x51FB30, kLiveEnemies = 0x520792, kDiving = 0x5207A0;
  static constexpr U kCameraFrame = 0x51EB9C, kPlaces = 0x51F9F0, kCurrent = 0x5433A0, kTargets = 0x5209A0;
  static constexpr I kType = 50;
  static constexpr U kStateRoutines[15] = {0,       0x4F080, 0x4F0C0, 0x503E0, 0x50700, 0x50930, 0x509F0, 0x50C10,
                                          0x51020, 0x51290, 0x515B0, 0x51B40, 0x51FA0, 0x50110, 0x528D0};

  Board board;
  HangedmanHost host{board};
  port::Mem& mem = board.mem;
  BodyRom bodies{mem};
  U boss = 0;

  void SetUp() override {
    host = HangedmanHost::Records{};
    host.coproCalls.clear();
    for (U at = 0x51E940; at < 0x51EA50; ++at) mem.set8(at, 0);  // the stage flags and the floor
    for (U at : {kEnemyCount, kLiveEnemies}) mem.set16(at, 0);
    for (U at : {kEvent, kChapter, 0x51F4B4u}) mem.set8(at, 0);
    mem.set32(kDiving, 0);
    mem.setf32(kCameraFrame, 0.0f);
    camera(0, 0, 0);
    host.pcMode = host.bossMode = host.charsOn = 0;
    host.freshTaskGroup();
    mem.set16(kPlayers, 1);
    for (U s = 0; s < 15; ++s) mem.set32(kStates + 4 * s, kStateRoutines[s]);
    for (U s = 0; s < 4; ++s) mem.set32(kSetups + 4 * s, std::array<U, 4>{kFlybyInit, kFightInit, kRematchInit, kOtherSetup}[s]);
    for (U row = 0; row < 2; ++row)  // two rows before the state table
      for (U col = 0; col < 5; ++col) mem.set32(kLimits + 20 * row + 4 * col, 3 + row + col);
    for (U k = 0; k < 8; ++k) mem.set32(kWaits + 4 * k, 40 + 10 * k);
    // The runtime reaches the set-ups through the routine table.
    host.define(kFightInit, "hangedman_fight_init", [this](U obj) { host.hangedman_fight_init(obj); });
    host.define(kRematchInit, "hangedman_rematch_init", [this](U obj) { host.hangedman_rematch_init(obj); });
    bodies.body(kType, 0, {{.model = 5001, .joint = 1}}, 2);
    bodies.body(69, 0, {{.model = 6901, .joint = 1}}, 2);
    damage(40);
    spawn();
    writePath(board.rom, 66, 200, 300, {straightKeys(10, 0.5f), straightKeys(2, 0.1f), straightKeys(-4, 0.25f)});
    board.rom[70] = board.rom[72] = board.rom[66];
  }
  void damage(int points) {
    mem.set8(port::A::kPartTable + 248 * kType + 8 + 1, static_cast<std::uint8_t>(points));
    mem.set8(port::A::kPartTable + 248 * 69 + 8 + 1, static_cast<std::uint8_t>(points));
  }
  // The spawn record: hit points, body type, the tenths and hit counts, the
  // flee frame, the speeds, the claw's aim and the dive's kind 1 path.
  void spawn(std::int16_t hp = 800, int type = kType) {
    mem.set16(kSpawn, static_cast<std::uint16_t>(hp));
    mem.set8(kSpawn + 4, static_cast<std::uint8_t>(type));
    mem.set8(kSpawn + 6, 3);   // the flap ends below 3 tenths
    mem.set8(kSpawn + 7, 5);   // the hover's low mark, 5 tenths
    mem.set8(kSpawn + 9, 3);   // claw hits
    mem.set8(kSpawn + 10, 2);  // dive hits
    mem.set8(kSpawn + 11, 10);
    mem.set8(kSpawn + 12, 20);
    const std::vector<std::pair<U, F>> floats = {
        {32, 500}, {36, 1.5f}, {40, 4}, {44, 2}, {48, 2.5f}, {52, 3}, {56, 2}, {60, 5}, {64, 4}, {68, 6},
        {72, 40}, {76, -20}, {80, 120}, {84, 1}, {88, 2}, {92, 3}, {96, 5}, {100, 6}, {104, 7}};
    for (const auto& [at, v] : floats) mem.setf32(kSpawn + at, v);
  }

  // Makes the boss task with the spawn record and runs its entry with the
  // set-up number in +112.
  void enter(int setup, int chapter = 1) {
    mem.set8(kChapter, static_cast<std::uint8_t>(chapter));
    boss = host.task_create(kEntry, 968);
    host.task_clear_work(boss);
    mem.set32(boss + 860, kSpawn);
    mem.set16(boss + 112, static_cast<std::uint16_t>(setup));
    mem.set16(boss + 204, kType);
    run(&G::boss_hangedman);
  }
  // The fight set up and put in a state with its sub-state 0.
  void fight(I state) {
    enter(1, 1);
    to(state);
  }
  void to(I state, I step = 0) {
    mem.set16(boss + 92, static_cast<std::uint16_t>(state));
    mem.set16(boss + 96, static_cast<std::uint16_t>(step));
  }
  // Runs a routine on a task; false once the task ended.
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
  bool frame() { return run(mem.u32(boss) == kFlybyFrame ? &G::hangedman_flyby_frame : &G::hangedman_fight_frame); }
  // The boss's only part, shot by seat 0 this frame.
  void shoot() {
    const U root = mem.u32(boss + 200);
    const U part = mem.u32(mem.u32(root + 36));
    mem.set32(part + 60, mem.u32(part + 60) | 2);
    mem.set32(boss + 88, mem.u32(boss + 88) | 0x101);
    mem.set32(port::A::kCameraMode, 2);
  }
  void finishMotion() { mem.set8(boss + 965, mem.u8(boss + 965) | 0x10); }
  I state() { return mem.s16(boss + 92); }
  I step() { return mem.s16(boss + 96); }
  I hp() { return mem.s16(boss + 112); }
  I motion() { return mem.s16(boss + 208); }
  F f(U at) { return mem.f32(boss + at); }
  void setf(U at, F v) { mem.setf32(boss + at, v); }
  std::array<F, 3> position() { return {f(32), f(36), f(40)}; }
  void place(F x, F y, F z) {
    setf(32, x);
    setf(36, y);
    setf(40, z);
  }
  void camera(F x, F y, F z) {
    mem.setf32(kCamera, x);
    mem.setf32(kCamera + 4, y);
    mem.setf32(kCamera + 8, z);
  }
  U flags() { return mem.u32(boss + 88); }
  U bossFlags() { return mem.u32(boss + 804); }
  // The eye point of a path at a time, as the game evaluates it.
  std::array<F, 3> pathPoint(U path, F t) {
    const U at = 0x600000;
    mem.map(at, 64);
    host.camera_path_eval(path, t, at, at + 12, at + 24, at + 28);
    host.coproCalls.clear();
    return {mem.f32(at), mem.f32(at + 4), mem.f32(at + 8)};
  }
  // The geometry of both paths: the arcade's coprocessor, the host's own.
  static constexpr bool kPaths[] = {false, true};
  void hostPath(bool on) { host.pcMode = on ? 1 : 0; }
};

}  // namespace vesk::test
