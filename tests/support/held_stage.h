#pragma once

// A stage for held objects and flying axes: a carrier record with its
// hands' points, a spawn record, the behaviour, shape and damage-step rows
// of kinds 0 and 1 whose routine words name test routines that log their
// names, the move step, and a host that logs sounds, draws, depth-list
// entries, strikes and freed places, and keeps the heap blocks alive.
#include <algorithm>
#include <array>
#include <map>
#include <string>
#include <vector>

#include "game/runtime/dispatch_table.h"
#include "tests/support/game_host.h"

namespace vesk::test {

struct HeldHost : TestHost {
  using TestHost::TestHost;
  std::vector<std::string> log;
  std::vector<U> listed, models, made;
  I strike = 1;                // what projectile_hit_player answers
  std::map<U, U> blocks;       // live heap blocks: address, size
  bool allocFails = false;     // mem_alloc halts, as the game's does when the heap is full
  std::vector<U> routinesCalled;  // call_routine's addresses, in order

  int count(const std::string& line) const { return static_cast<int>(std::count(log.begin(), log.end(), line)); }
  void sound_cue(U cue) override { log.push_back(std::string("cue ") + std::to_string(cue)); }
  I depth_list_add(U obj) override {
    listed.push_back(obj);
    return 0;
  }
  I enemy_attack_slot_free(U) override {
    log.push_back("free place");
    return 0;
  }
  void enemy_free_extras(U obj) override {
    log.push_back("free extras");
    TestHost::enemy_free_extras(obj);
  }
  void geo_draw_model(U model) override { models.push_back(model); }
  void draw_fade_begin(I level) override { log.push_back(std::string("fade ") + std::to_string(level)); }
  void geo_send_words(U a, U b, U c) override {
    log.push_back(std::string("send ") + std::to_string(a) + " " + std::to_string(b) + " " + std::to_string(c));
  }
  I projectile_hit_player(U point, I, I kind) override {
    log.push_back(std::string("strike ") + std::to_string(kind) + " at " + std::to_string(mem.f32(point + 8)));
    return strike;
  }
  U mem_alloc(U n) override {
    if (allocFails) debug_halt();
    const U p = TestHost::mem_alloc(n);
    blocks[p] = n;
    return p;
  }
  void mem_free(U p) override {
    blocks.erase(p);
    TestHost::mem_free(p);
  }
  U task_create(U routine, U size) override {
    const U t = TestHost::task_create(routine, size);
    made.push_back(routine);
    return t;
  }
  void call_routine(U routine, U arg) override {
    routinesCalled.push_back(routine);
    TestHost::call_routine(routine, arg);
  }
  // The box's steps are only logged: a test sets the box's state itself.
  void tumble_corners(U) override { log.push_back("corners"); }
  void tumble_update(U, U) override { log.push_back("tumble"); }
  F seen = 1.0f;  // the coprocessor's view test of a sphere
  bool copro(I fn, const U* args, I n, port::Gxu::Out& out) override {
    if (fn != 123) return TestHost::copro(fn, args, n, out);
    out.putf(seen);
    return true;
  }
  int boxes() const {
    return static_cast<int>(std::count_if(blocks.begin(), blocks.end(), [](const auto& b) { return b.second == 72; }));
  }
};

struct HeldStage {
  using U = std::uint32_t;
  using I = std::int32_t;
  using F = float;
  static constexpr U kCarrier = 0x560000, kSpawn = 0x561000, kSteps = 0x562000, kLaunchList = 0x563000;
  static constexpr U kBehaviour = 0xC9930, kShape = 0xC97A0;
  // The behaviour rows' routines: test routines that log their names.
  static constexpr U kStruckPlayer = 0x1000, kReact = 0x1010, kDestroyedInFlight = 0x1020, kCarrierGone = 0x1030;
  static constexpr U kEachFrame = 0x1040, kThrowFrame = 0x1050, kHitReaction = 0x1060, kDestroy = 0x1070;
  static constexpr U kMoveStep = 0x6A830;

  Board board;
  HeldHost host{board};
  port::Mem& m = board.mem;
  U head = host.freshTaskGroup();

  HeldStage() {
    for (const auto& row : game::kDispatchTable<HeldHost>)
      host.define(row.address, "", [this, call = row.call, address = row.address](U arg) {
        const std::array<U, 4> words{arg, 0, 0, 0};
        if (!call(host, words.data())) host.notPorted.push_back(address);
      });
    const std::pair<U, const char*> names[] = {
        {kStruckPlayer, "struck player"}, {kReact, "react"},        {kDestroyedInFlight, "destroyed in flight"},
        {kCarrierGone, "carrier gone"},   {kEachFrame, "frame"},    {kThrowFrame, "throw frame"},
        {kHitReaction, "hit reaction"},   {kDestroy, "destroy"}};
    for (const auto& [address, name] : names)
      host.define(address, name, [this, n = std::string(name)](U) { host.log.push_back(n); });
    m.set32(0xC681C, kMoveStep);
    for (U k = 0; k < 2; ++k) {
      const U b = kBehaviour + 88 * k, s = kShape + 52 * k, steps = kSteps + 64 * k;
      m.set32(b + 0x00, 0xA0 + k);
      m.set32(b + 0x04, 0xB0 + k);
      m.set32(b + 0x08, 0xC0 + k);
      m.set32(b + 0x18, steps);
      m.setf32(b + 0x1C, 0.5f);
      m.setf32(b + 0x20, 1.0f);
      m.setf32(b + 0x24, -0.25f);
      m.set32(b + 0x28, 0x100);
      m.set32(b + 0x2C, 0x200);
      m.set32(b + 0x30, 0x300);
      const U routines[] = {kStruckPlayer, kReact, kDestroyedInFlight, kCarrierGone, kEachFrame, kThrowFrame, kHitReaction, kDestroy};
      for (U r = 0; r < 8; ++r) m.set32(b + 0x34 + 4 * r, routines[r]);
      m.set16(b + 0x54, static_cast<std::uint16_t>(7 + k));
      m.set16(b + 0x56, 0xFF);
      // Model and life by damage step: two steps, then the destroyed state.
      const std::int16_t pairs[] = {100, 2, 101, 3, 102, -1};
      for (U p = 0; p < 6; ++p) m.set16(steps + 2 * p, static_cast<std::uint16_t>(pairs[p]));
      const F shape[] = {1.5f, 0.75f, 0.1f, 0.2f, 0.3f, -1.0f, 1.0f, -0.5f, 0.5f, -2.0f, 2.0f, 2.5f};
      for (U w = 0; w < 12; ++w) m.setf32(s + 4 * w, shape[w]);
    }
    m.set16(kCarrier + 112, 10);
    m.set32(kCarrier + 48, 0);
    grip({1.0f, 2.0f, 3.0f}, {3.0f, 2.0f, 3.0f});
    m.set32(kSpawn + 12, 0);
    // The camera at the origin looking along +z: stored matrices 1, 5 and 6
    // are the identity.
    for (int slot : {1, 5, 6}) loadMatrix(host, {1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0}, slot);
  }
  void grip(std::array<F, 3> p, std::array<F, 3> q) {
    for (U k = 0; k < 3; ++k) {
      m.setf32(kCarrier + 568 + 4 * k, p[k]);
      m.setf32(kCarrier + 616 + 4 * k, q[k]);
    }
  }
  // A record of kind k made by the carrier for `routine`, with the words the
  // carrier hands over, before it first runs.
  U make(U routine, I kind = 1) {
    const U t = host.task_create(routine, 968);
    for (U at = 32; at < 968; at += 4) m.set32(t + at, 0);
    m.set32(t + 24, kCarrier);
    m.set8(t + 743, 0xFF);
    m.set32(t + 88, 1);
    m.set16(t + 112, 2);
    m.set32(t + 812, static_cast<U>(kind));
    m.set32(t + 872, kSpawn);
    m.setf32(t + 148, 1.0f);
    return t;
  }
  // A held object after its start frame.
  U held(I kind = 1) {
    const U t = make(0x80F30, kind);
    frame(t);
    return t;
  }
  // Runs the record's routine, as the runtime does; false once it ended its task.
  bool frame(U obj) {
    m.set32(port::A::kCurrentTask, obj);
    try {
      host.run(m.u32(obj), obj);
    } catch (const TestHost::Unwind&) {
      return false;
    }
    return true;
  }
  // The frames a task runs until it ends, at most `limit`.
  int framesUntilEnd(U obj, int limit) {
    for (int n = 1; n <= limit; ++n)
      if (!frame(obj)) return n;
    return -1;
  }
  void shoot(U obj, U bits) { m.set32(obj + 88, m.u32(obj + 88) | bits); }
  U counts() const { return (U{m.u16(port::A::kEnemyCount)} << 16) | m.u16(port::A::kLiveEnemies); }
  F f(U at) const { return m.f32(at); }
};

}  // namespace vesk::test
