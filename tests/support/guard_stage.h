/*
 * Tests write a record's fields into the board's memory, run a routine through the host and then
 * read what it did from the log and from memory. The host's overrides append a text line for most
 * engine calls and answer with fixed or test-set values, so no real walking or drawing takes
 * place. No line names the object concerned, so calls made for two objects look alike in the log.
 */
#pragma once

// A stage for guard zombies and their scripted acts: a host that records the
// body, motion, walk, draw, model and list calls (walk_to answers as told or
// by its reach), the AI tables, two prey in the humans list, ROM motion words
// and bite frames.
#include <algorithm>
#include <string>
#include <vector>

#include "tests/support/ai_stage.h"

namespace vesk::test::guard {

using vesk::port::A;
using U = std::uint32_t;
using I = std::int32_t;

constexpr U kObj = 0x530000, kPrey = 0x531000, kPrey2 = 0x531400, kLift = 0x532000, kSpawn = 0x533000;
constexpr U kBite = 0x53AA0, kScriptedFrame = 0x53910, kRunAfter = 0x53EA0, kCh2End = 0x560F0;

struct GuardHost : TestHost {
  using TestHost::TestHost;
  // Lines stand in call order and pile up, since nothing here clears them between frames.
  std::vector<std::string> log;
  I arrived = 0;    // what walk_to answers
  // Takes precedence over arrived: with 2.0 here, a reach of 1.5 answers 0 and a reach of 2.0
  // answers 1.
  F within = 0.0f;  // when not 0: walk_to arrives once its reach is at least this
  void body_init(U, I type, U motion) override { log.push_back("body " + std::to_string(type) + " " + std::to_string(motion)); }
  void creature_type_setup(U) override {}
  void set_motion_blend(U obj, U motion, I frame, I n) override {
    log.push_back("motion " + std::to_string(motion) + " " + std::to_string(frame) + " " + std::to_string(n));
    // Stored as well as logged, so that code reading the motion back from the record sees the new
    // one.
    mem.set16(obj + 208, static_cast<std::uint16_t>(motion));
  }
  I enemy_target_distance(U) override { return log.push_back("target"), 1; }
  I enemy_scripted_hit(U) override { return 0; }
  I enemy_scripted_to_ai(U) override { return log.push_back("to ai"), 0; }
  // Every child gets the same address, so two children would share one record.
  U task_create_child(U routine, U) override { return log.push_back("child " + std::to_string(routine)), kLift; }
  void object_draw(U) override { log.push_back("draw"); }
  void body_draw(U) override { log.push_back("body draw"); }
  void body_free_parts(U) override { log.push_back("free parts"); }
  I walk_to(U, F x, F z, U turn, F reach) override {
    // The casts cut x and z towards zero (-40.7 logs as -40), while reach keeps six decimals, as
    // in 1.500000.
    log.push_back("walk " + std::to_string(static_cast<I>(x)) + " " + std::to_string(static_cast<I>(z)) + " " +
                  std::to_string(turn) + " " + std::to_string(reach));
    return within != 0.0f ? reach >= within : arrived;
  }
  void move_along_heading(U, F speed) override { log.push_back("move " + std::to_string(speed)); }
  void turn_toward_camera(U, U) override { log.push_back("turn"); }
  I depth_list_add(U) override { return log.push_back("depth"), 0; }
  I attacker_list_add(U) override { return log.push_back("attacker"), 0; }
  void geo_draw_model(U model) override { log.push_back("model " + std::to_string(model)); }
  void hit_effect_at(F x, F y, F z) override {
    log.push_back("impact " + std::to_string(x) + " " + std::to_string(y) + " " + std::to_string(z));
  }
  void sound_cue(U cue) override { log.push_back("cue " + std::to_string(cue)); }
  // Matches whole lines only: "walk" alone finds nothing.
  I count(const std::string& e) const { return static_cast<I>(std::count(log.begin(), log.end(), e)); }
  bool has(const std::string& e) const { return count(e) > 0; }
};

struct Stage {
  Board board;
  // Built from board, which must therefore stay declared before it.
  GuardHost host{board};
  Stage() {
    vesk::test::ai::tables(board, host);
    for (U k = 0; k < 8; ++k) board.mem.set8(A::kAttackPlaces + 20 * k, 0);
    board.mem.set32(A::kHumansList, kPrey);
    board.mem.set32(A::kHumansList + 4, kPrey2);
    // Both prey stand on the same spot, so a test of choosing by distance has to move one.
    for (U p : {kPrey, kPrey2}) {
      board.mem.set32(p + 12, A::kTaskTag);
      board.mem.set32(p + 88, 1);
      board.mem.setf32(p + 32, 30), board.mem.setf32(p + 40, -40);
    }
    // 0xFF lies outside the eight place indexes, 0 to 7, cleared above.
    board.mem.set8(kObj + 743, 0xFF);
    board.mem.set32(kObj + 88, 1);
    // Each word gets its own value, so a logged motion tells which word was read: 0xC1450 holds
    // 2104 and 0xC1490 holds 2168.
    for (U w : {0xC1450u, 0xC1454u, 0xC1458u, 0xC1490u}) board.mem.set32(w, w - 0xC1000 + 1000);
    // Bite frames: 608 at 50, 612 at 40, 602 at 33, 603 at 44, 540 at 20,
    // 549 at 30, 586 at 25, 620 at 35.
    const U rows[][2] = {{608, 50}, {612, 40}, {602, 33}, {603, 44}, {540, 20}, {549, 30}, {586, 25}, {620, 35}};
    // Rows lie 16 bytes apart, motion first and frame 4 bytes on: 612 goes to 0xC14E0 and its 40
    // to 0xC14E4.
    for (U k = 0; k < 8; ++k) board.mem.set32(0xC14D0 + 16 * k, rows[k][0]), board.mem.set32(0xC14D4 + 16 * k, rows[k][1]);
  }
  U routine() { return board.mem.u32(kObj); }
  // Leaving type out writes 0 over the type set by an earlier call.
  void act(I a, I type = 0) {
    board.mem.set16(kObj + 100, static_cast<std::uint16_t>(a));
    board.mem.set16(kObj + 204, static_cast<std::uint16_t>(type));
  }
  void flag(U offset, std::uint8_t v) { board.mem.set8(A::kItemFlags + offset, v); }
};

}  // namespace vesk::test::guard
