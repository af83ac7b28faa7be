#pragma once

// A stage for the kit-carrying zombie (kind 32): a host that logs the body,
// motion, place, drawing and sound hooks as lines and answers the hand
// models, combat, the front position and the ball's reach as the test sets
// them; a board whose every routine address runs its member through the
// dispatch table (a test may define an address over it), with the zombie's
// spawn record, its act table rows and its kill-flag lists laid out.
#include <array>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "game/runtime/dispatch_table.h"
#include "tests/support/game_host.h"

namespace vesk::test {

struct KitHost : TestHost {
  using TestHost::TestHost;
  std::vector<std::string> log;
  std::map<I, U> nodeModels{{5, 1502}, {8, 1501}};  // both axes in hand
  bool combat = true, frontBusy = false, inReach = true;
  F seen = 1.0f;                               // the coprocessor's view test of a sphere
  std::vector<std::pair<U, U>> made;           // tasks made: routine, record
  std::int8_t ownHit = 0;  // the part hit that the zombie's own part hits report this frame

  static std::string hex(U v) {
    char text[16];
    std::snprintf(text, sizeof text, "%X", v);
    return text;
  }
  void put(std::string s) { log.push_back(std::move(s)); }
  int count(const std::string& line) const {
    int n = 0;
    for (const auto& l : log) n += l == line;
    return n;
  }
  void body_init(U, I type, U motion) override { put("body " + std::to_string(type) + " " + std::to_string(motion)); }
  void creature_type_setup(U) override {}
  void set_motion(U obj, U motion) override {
    put("set " + std::to_string(motion));
    mem.set16(obj + 208, static_cast<std::uint16_t>(motion));
  }
  void set_motion_blend(U obj, U motion, I frame, I n) override {
    put("blend " + std::to_string(motion) + " " + std::to_string(frame) + " " + std::to_string(n));
    mem.set16(obj + 208, static_cast<std::uint16_t>(motion));
  }
  void set_motion2(U obj, U motion) override {
    put("second " + std::to_string(motion));
    mem.set16(obj + 254, static_cast<std::uint16_t>(motion));
  }
  void set_motion2_at_frame(U, U motion, I frame, I n) override {
    put("second " + std::to_string(motion) + " " + std::to_string(frame) + " " + std::to_string(n));
  }
  void set_motion2_blend(U, I n) override { put("second blend " + std::to_string(n)); }
  void body_second_motion(U, I) override { put("second off"); }
  U body_node_model(U, I node) override { return nodeModels[node]; }
  void axe_hand_model_hide(U, I node, U model) override {
    nodeModels[node] = model;
    put("hand " + std::to_string(node) + " " + std::to_string(model));
  }
  I combat_active() override { return combat ? 1 : 0; }
  I attack_front_busy(U) override { return frontBusy ? 1 : 0; }
  I iron_ball_in_reach(U) override { return inReach ? 1 : 0; }
  I attack_slot_take_wide(U) override { return put("take place"), 0; }
  I pick_target_player_rand(U) override { return put("pick target"), 0; }
  I enemy_attack_slot_free(U) override { return put("free place"), 0; }
  I enemy_wait_camera_stop(U) override { return put("camera"), 0; }
  void shadow_setup(F h) override { put("shadow " + std::to_string(h)); }
  void shadow_update(U) override { put("shadow"); }
  void object_draw(U) override { put("draw"); }
  void sound_cue(U cue) override { put("cue " + hex(cue)); }
  void body_free_parts(U) override { put("free parts"); }
  void enemy_free_extras(U) override { put("free extras"); }
  U task_create(U routine, U size) override {
    const U t = TestHost::task_create(routine, size);
    made.emplace_back(routine, t);
    return t;
  }
  bool copro(I fn, const U* args, I n, port::Gxu::Out& out) override {
    if (fn != 123) return TestHost::copro(fn, args, n, out);
    out.putf(seen);
    return true;
  }
  void kind32_part_hits(U obj) override {
    put("own part hits");
    if (ownHit != 0)
      mem.set8(port::A::kHitPart, static_cast<std::uint8_t>(ownHit));
    else
      TestHost::kind32_part_hits(obj);
  }
};

struct KitStage {
  using U = std::uint32_t;
  using I = std::int32_t;
  static constexpr U kObj = 0x560000, kSpawn = 0x561000, kKillFlags = 0x562000;
  static constexpr U kTail = 0x80240;
  Board board;
  KitHost host{board};
  port::Mem& m = board.mem;
  U head = host.freshTaskGroup();

  // Acts 2, 3 and 4 with body motions 302 to 304, their first and after-hit
  // routines; the zombie counted, hittable, alive, holding no place.
  KitStage() {
    for (const auto& row : game::kDispatchTable<KitHost>)
      host.define(row.address, "", [this, call = row.call, address = row.address](U arg) {
        const std::array<U, 4> words{arg, 0, 0, 0};
        if (!call(host, words.data())) host.notPorted.push_back(address);
      });
    const U acts[3][2] = {{0x7EFC0, 0x7F9F0}, {0x7FBA0, 0x7FF40}, {0x46F60, 0x478E0}};
    for (U a = 2; a <= 4; ++a) {
      m.set16(0xC9760 + 12 * a, static_cast<std::uint16_t>(300 + a));
      m.set32(0xC9764 + 12 * a, acts[a - 2][0]);
      m.set32(0xC9768 + 12 * a, acts[a - 2][1]);
      m.set32(0xC9BF0 + 4 * a, kKillFlags + 16 * a);
      for (U v = 0; v < 8; ++v) m.set8(kKillFlags + 16 * a + v, 0xFF);
    }
    m.set32(port::A::kCurrentTask, kObj);
    m.set32(kObj + 860, kSpawn);
    m.set32(kObj + 872, kSpawn);
    m.set32(kObj + 88, 1);
    m.set16(kObj + 112, 10);
    m.set8(kObj + 743, 0xFF);
    m.set8(kObj + 964, 8);
    m.set16(kObj + 204, 3);
    // Throw rows 0 (node 5, release frame 5) and 1 (node 8, frame 7); side
    // 0's throw poses are motion 507 (row 0), side 1's 611 (row 1).
    m.set8(0xC9B44, 0);
    m.set32(0xC9B44 + 4, 5);
    m.set8(0xC9B44 + 24, 1);
    m.set32(0xC9B44 + 28, 7);
    // (Side 0's poses 4 to 7 are side 1's 0 to 3.)
    for (U k = 0; k < 4; ++k) m.set16(0xC9BE0 + 2 * k, 507);
    for (U k = 0; k < 8; ++k) m.set16(0xC9BE8 + 2 * k, 611);
  }
  void act(I a, U variant = 0) {
    m.set8(kSpawn, static_cast<std::uint8_t>(a));
    m.set8(kSpawn + 1, static_cast<std::uint8_t>(variant));
    m.set16(kObj + 100, static_cast<std::uint16_t>(a));
  }
  U routine() const { return m.u32(kObj); }
  // Runs the record's routine, as the runtime does; false once it ended its
  // task. The log holds this frame's calls.
  bool frame() {
    host.log.clear();
    try {
      host.run(m.u32(kObj), kObj);
    } catch (const TestHost::Unwind&) {
      return false;
    }
    return true;
  }
  bool enter(U routine) {
    m.set32(kObj, routine);
    return frame();
  }
  void motionEnded(bool on) { m.set8(kObj + 965, on ? (m.u8(kObj + 965) | 0x10) : (m.u8(kObj + 965) & ~0x10)); }
  void motionFrame(I f) { m.set16(kObj + 244, static_cast<std::uint16_t>(f)); }
  // The main motion's frame count, for the near-the-end test.
  void motionLength(U motion, I frames) { m.set32(0xC7FD0 + 4 * motion, static_cast<U>(frames)); }
};

}  // namespace vesk::test
