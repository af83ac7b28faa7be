// The common enemy AI: the walk to an attack place and the strike cycle, the
// rules that hold an attack back, the turning step by the coprocessor and
// the host, and the motion upkeep.
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <random>
#include <string>
#include <vector>

#include "tests/support/ai_stage.h"
#include "tests/support/rand_peek.h"

namespace {

using vesk::port::A;
using vesk::port::gAttackHold;
using vesk::test::Board;
using vesk::test::TestHost;
using U = std::uint32_t;
using I = std::int32_t;

using vesk::test::ai::kAttacks;
using vesk::test::ai::kPlaces;
using vesk::test::ai::kTargeted;

constexpr U kObj = 0x530000;

// Records the motions set and the hits; attack places are given as asked.
struct AiHost : TestHost {
  using TestHost::TestHost;
  std::vector<std::string> log;
  I slotAnswer = 1;
  void set_motion_blend(U obj, U motion, I frame, I n) override {
    log.push_back("motion " + std::to_string(motion) + " " + std::to_string(frame) + " " + std::to_string(n));
    mem.set16(obj + 208, static_cast<std::uint16_t>(motion));
  }
  I enemy_attack_slot_take(U) override { return slotAnswer; }
  I enemy_target_distance(U) override { return 0; }
  void player_hit(I seat, I notice, I kind) override {
    log.push_back("hit " + std::to_string(seat) + " " + std::to_string(notice) + " " + std::to_string(kind));
  }
};

struct AiStage {
  Board board;
  AiHost host{board};
  AiStage() {
    vesk::test::ai::tables(board, host);
    // The enemy at z 100, place 2 (whose point is (7, 0, 30)), no target seat.
    vesk::test::ai::enemy(board, kObj, 2, 100);
    board.mem.setf32(kPlaces + 40 + 8, 7);
    board.mem.setf32(kPlaces + 40 + 16, 30);
  }
  void w(U a, U v) { board.mem.set32(a, v); }
  void at(float z) { board.mem.setf32(kObj + 40, z); }
  I state() { return board.mem.s16(kObj + 92); }
  void state(I s) { board.mem.set16(kObj + 92, static_cast<std::uint16_t>(s)); }
  void frame() { host.enemy_ai(kObj); }
  std::string last() { return host.log.empty() ? "" : host.log.back(); }
  U draws(U seed, U after) {
    U n = 0;
    while (seed != after && n < 100) seed = seed * 1103515245u + 12345u, ++n;
    return n;
  }
};

struct Ai : ::testing::Test, AiStage {};

TEST_F(Ai, WalkToAPlaceStrikeBackOffAndWait) {
  state(1);
  frame();
  EXPECT_EQ(state(), 1);  // 100 away
  at(50);
  frame();
  EXPECT_EQ(state(), 3);  // place 2: walks in, the motion kept
  EXPECT_TRUE(host.log.empty());
  frame();
  EXPECT_EQ(state(), 3);  // 50 is beyond 40
  at(30);
  frame();
  EXPECT_EQ(state(), 5);  // an attack place
  frame();
  EXPECT_EQ(state(), 5);  // beyond 25
  at(20);
  frame();
  EXPECT_EQ(state(), 7);  // beyond the reach: the approach motion
  EXPECT_EQ(last(), "motion 301 0 10");
  EXPECT_EQ(board.mem.s8(kObj + 741), 1);
  EXPECT_EQ(board.mem.s8(kObj + 744), 0);
  EXPECT_EQ(board.mem.u8(kTargeted), 1);
  frame();
  EXPECT_EQ(state(), 7);
  at(5);
  frame();
  EXPECT_EQ(state(), 8);
  EXPECT_EQ(last(), "motion 201 0 5");
  EXPECT_EQ(board.mem.u32(kObj + 88) >> 31, 1u);
  EXPECT_EQ(board.mem.s16(kObj + 96), 4);
  // The hit lands at the hit frame only.
  board.mem.set16(kObj + 244, 11);
  frame();
  EXPECT_EQ(last(), "motion 201 0 5");
  board.mem.set16(kObj + 244, 12);
  frame();
  EXPECT_EQ(last(), "hit 0 1 3");
  // The strike's motion ends: back off toward the place's point.
  board.mem.set8(kObj + 965, 0x10);
  host.enemy_ai_motion(kObj);
  EXPECT_EQ(state(), 9);
  EXPECT_EQ(last(), "motion 103 0 10");
  EXPECT_EQ(board.mem.u8(kTargeted), 0);
  EXPECT_EQ(board.mem.s8(kObj + 744), -1);
  EXPECT_EQ(board.mem.u32(kObj + 88) >> 31, 0u);
  EXPECT_EQ(board.mem.f32(kObj + 928), 7.0f);
  EXPECT_EQ(board.mem.f32(kObj + 936), 30.0f);
  // 25 or more from the player: wait at the place.
  at(30);
  frame();
  EXPECT_EQ(state(), 6);
  EXPECT_EQ(last(), "motion 100 0 10");
  EXPECT_EQ(board.mem.f32(kObj + 928), 0.0f);
  EXPECT_EQ(board.mem.f32(kObj + 936), 0.0f);
}

TEST_F(Ai, FarPlacesQueueAndNoPlaceWaits) {
  board.mem.set8(kObj + 743, 4);
  state(1);
  at(60);
  frame();
  EXPECT_EQ(state(), 2);
  EXPECT_EQ(last(), "motion 100 0 10");
  frame();
  EXPECT_EQ(state(), 2);
  board.mem.set8(kObj + 743, 3);  // promoted
  frame();
  EXPECT_EQ(state(), 3);
  EXPECT_EQ(board.mem.s16(kObj + 96), 1);
  // No attack place free: wait in state 4, then take one.
  host.slotAnswer = 0;
  at(30);
  frame();
  EXPECT_EQ(state(), 4);
  frame();
  EXPECT_EQ(state(), 4);
  host.slotAnswer = 1;
  frame();
  EXPECT_EQ(state(), 5);
}

TEST_F(Ai, WhatHoldsAnAttackBack) {
  struct Case {
    const char* name;
    void (*set)(AiStage&);
  };
  const Case cases[] = {
      {"the seat is targeted", [](AiStage& t) { t.board.mem.set8(kTargeted, 1); }},
      {"a hit shake runs", [](AiStage& t) { t.w(A::kShakeTimer, 3); }},
      {"no players in play", [](AiStage& t) { t.board.mem.set16(A::kPlayersInPlay, 0); }},
      {"the typing mode holds it", [](AiStage&) { gAttackHold = [](U) { return true; }; }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    AiStage t;
    c.set(t);
    t.state(5);
    t.at(20);
    t.frame();
    gAttackHold = nullptr;
    EXPECT_EQ(t.state(), 6);
    EXPECT_EQ(t.last(), "motion 100 0 10");
    EXPECT_EQ(t.board.mem.s8(kObj + 744), -1);
  }
}

TEST_F(Ai, AttackAtOnceOpensWithSevenAfterOneDraw) {
  w(kObj + 772, 1);
  state(5);
  at(5);
  const U seed = board.mem.u32(A::kRandState);
  frame();
  EXPECT_EQ(board.mem.s8(kObj + 741), 7);
  EXPECT_EQ(board.mem.u32(kObj + 772), 0u);
  EXPECT_EQ(state(), 8);
  EXPECT_EQ(board.mem.u32(kObj + 88) >> 31, 0u);  // at the place: interruptible
  // One draw discarded, one for the strike's voice.
  EXPECT_EQ(draws(seed, board.mem.u32(A::kRandState)), 2u);
}

TEST_F(Ai, WaitingToAttack) {
  // One draw each frame; an attack when (r >> 4) mod 32 is 1.
  state(6);
  w(kObj + 824, 2);
  at(5);
  U attacks = 0, frames = 0;
  while (attacks == 0 && frames < 2000) {
    const U seed = board.mem.u32(A::kRandState);
    frame();
    ++frames;
    if (state() == 6) {
      ASSERT_EQ(draws(seed, board.mem.u32(A::kRandState)), 1u);
      ASSERT_NE(((seed * 1103515245u + 12345u) >> 20) % 32, 1u);
    } else {
      ++attacks;
      EXPECT_EQ(((seed * 1103515245u + 12345u) >> 20) % 32, 1u);
    }
  }
  EXPECT_EQ(state(), 8);
  EXPECT_EQ(board.mem.u32(kObj + 88) >> 31, 1u);
  // A lone player's enemy at place 1 holds back while another enemy lives,
  // unless the script allows both places.
  for (U both : {0u, 1u}) {
    SCOPED_TRACE(both);
    board.mem.set8(kTargeted, 0);
    board.mem.set8(0x51FE30, static_cast<std::uint8_t>(both));
    board.mem.set16(A::kLiveEnemies, 2);
    board.mem.set8(kObj + 743, 1);
    w(kObj + 824, 1);
    state(6);
    for (int k = 0; k < 2000 && state() == 6; ++k) frame();
    EXPECT_EQ(state(), both ? 8 : 6);
  }
  // Moving up to a wanted place that is free.
  state(6);
  board.mem.set8(kTargeted, 1);
  board.mem.set8(kObj + 743, 3);
  board.mem.set8(kPlaces + 60, 1);
  w(kPlaces + 64, kObj);
  w(kObj + 824, 0);
  frame();
  EXPECT_EQ(board.mem.s8(kObj + 743), 0);
  EXPECT_EQ(board.mem.u8(kPlaces + 60), 0);
  EXPECT_EQ(board.mem.u32(kPlaces + 4), kObj);
  EXPECT_EQ(board.mem.u8(kPlaces), 1);
}

TEST_F(Ai, GuardMaskAndRouteEnemy) {
  state(8);
  board.mem.set16(kObj + 244, 12);
  board.mem.set8(kObj + 744, 0);
  board.mem.set8(kObj + 741, 1);
  // Mask 4 with attack mode 4: the guard holds, no hit.
  board.mem.set8(kObj + 740, 4);
  frame();
  EXPECT_TRUE(host.log.empty());
  // Mask 0 never harms.
  board.mem.set8(kAttacks + 24 + 21, 0);
  board.mem.set8(kObj + 740, 0);
  frame();
  EXPECT_TRUE(host.log.empty());
  // A route enemy strikes without a notice and leaves.
  board.mem.set8(kAttacks + 24 + 21, 4);
  w(kObj + 88, 1u << 21);
  EXPECT_ANY_THROW(frame());
  EXPECT_EQ(host.log, (std::vector<std::string>{"hit 0 0 3"}));
}

// The turning step's three rates and the agreement of both computations.
TEST_F(Ai, Turning) {
  const auto turn = [&](I heading, float tx, float tz, bool backwards, bool steady) {
    w(kObj + 48, static_cast<U>(heading));
    board.mem.setf32(kObj + 32, 0);
    board.mem.setf32(kObj + 40, 0);
    board.mem.setf32(kObj + 928, tx);
    board.mem.setf32(kObj + 936, tz);
    host.enemy_turn_a(kObj, backwards, steady);
    return board.mem.s32(kObj + 48);
  };
  // Facing +z (heading 0), target straight behind: 1/61 of the half turn.
  const I behind = vesk::port::pm::enemy_turn(0, {0, 0, 0}, {0, 0, -100}, false, false);
  EXPECT_NEAR(std::abs(behind), 32768 / 61, 1);
  EXPECT_NEAR(std::abs(turn(0, 0, -100, false, false)), 32768 / 61, 1);
  // Nearly aligned with the steady flag: a fifth of the angle.
  const float a = 0.05f;  // radians off the axis
  const I off = static_cast<I>(std::lround(a * 32768 / 3.14159265));
  const I steadyStep = turn(0, 100 * std::sin(a), 100 * std::cos(a), false, true);
  EXPECT_NEAR(std::abs(steadyStep), off / 5.0, 2);
  // Backwards with target behind: the back angle already faces it.
  EXPECT_LE(std::abs(static_cast<std::int16_t>(turn(0, 0, -100, true, false))), 1);
  // The heading is not wrapped: near a full turn it passes 0xFFFF.
  const I past = turn(0xFFF0, 100 * std::sin(-0.2f), 100 * std::cos(-0.2f), false, true);
  EXPECT_GT(past, 0xFFFF);
  // The host and the coprocessor over random cases. Both find the same
  // wanted heading; the host's cosine takes the table square root (seven bits
  // of mantissa), so its rate 1 / (k + 1) differs a little, which the steady
  // flag's k of at least 4 keeps within an eighth of the step.
  std::mt19937 rng(5);
  std::uniform_int_distribution<I> heading(0, 0xFFFF);
  std::uniform_real_distribution<float> coord(-200, 200);
  const auto f = [](float v) { return std::bit_cast<U>(v); };
  for (int k = 0; k < 500; ++k) {
    const I h = heading(rng);
    const float tx = coord(rng), tz = coord(rng);
    SCOPED_TRACE(testing::Message() << h << " " << tx << " " << tz);
    const I hostWant = (-16 * vesk::port::pm::atan2(tx, tz)) & 0xFFFF;
    const I coproWant = static_cast<I>(host.gx(15, {f(tx), 0, f(tz)}).words[0]) & 0xFFFF;
    EXPECT_LE(std::abs(static_cast<std::int16_t>(hostWant - coproWant)), 16);
    vesk::port::pm::Matrix m;
    m.rotate_y(static_cast<U>(h));
    const auto axis = m.apply(0, 0, 10);
    const float hostCos = vesk::port::pm::vec_cos(axis[0], axis[1], axis[2], tx, 0, tz);
    const float coproCos = host.gx(137, {f(axis[0]), f(axis[1]), f(axis[2]), f(tx), 0, f(tz)}).f(0);
    EXPECT_NEAR(hostCos, coproCos, 0.02f);
    for (bool backwards : {false, true}) {
      const I byHost = vesk::port::pm::enemy_turn(h, {0, 0, 0}, {tx, 0, tz}, backwards, true);
      const I byCopro = turn(h, tx, tz, backwards, true);
      const auto step = static_cast<std::int16_t>(static_cast<U>(byCopro) - static_cast<U>(h));
      EXPECT_LE(std::abs(static_cast<std::int16_t>(static_cast<U>(byHost) - static_cast<U>(byCopro))),
                2 + std::abs(step) / 8)
          << backwards;
    }
  }
  // A cosine the table square root lifts above 1 turns no faster than a
  // cosine of 1 (k is never negative).
  EXPECT_EQ(vesk::port::pm::enemy_turn_step(0, 1000, 1.015f, false, false), 1000);
}

TEST_F(Ai, MotionUpkeep) {
  // Hurt gait: with the chance 100 in state 3 the hurt walk starts.
  board.mem.set8(0x765F0 + 0 + 0, 100);
  board.mem.set8(kObj + 965, 0x20);
  w(kObj + 88, 1u << 28);
  state(3);
  host.enemy_ai_motion(kObj);
  EXPECT_EQ(board.mem.s32(kObj + 816), 1);
  EXPECT_EQ(board.mem.s16(kObj + 96), 2);
  EXPECT_EQ(last(), "motion 102 0 5");
  EXPECT_EQ(board.mem.u32(kObj + 88), 0u);
  // A hit reaction ends in state 7 with the approach motion, kept when it plays.
  board.mem.set8(kObj + 965, 0x10);
  board.mem.set8(kObj + 741, 2);
  state(7);
  w(kObj + 88, 1u << 28);
  host.log.clear();
  host.enemy_ai_motion(kObj);
  EXPECT_EQ(last(), "motion 302 0 5");
  w(kObj + 88, 1u << 28);
  host.log.clear();
  host.enemy_ai_motion(kObj);
  EXPECT_TRUE(host.log.empty());
  EXPECT_EQ(board.mem.u32(kObj + 88), 0u);
  // Walk level 3: walking and standing by the level's tables.
  w(kObj + 816, 3);
  board.mem.set16(kObj + 96, 1);
  EXPECT_EQ(vesk::port::walkMotion<A>(board.mem, kObj), 403u);
  board.mem.set16(kObj + 96, 0);
  EXPECT_EQ(vesk::port::walkMotion<A>(board.mem, kObj), 503u);
  EXPECT_EQ(host.enemy_ai_stand_motion(kObj), 503u);
  board.mem.set16(kObj + 96, 3);
  EXPECT_EQ(vesk::port::walkMotion<A>(board.mem, kObj), 103u);
}

TEST_F(Ai, Steps) {
  // Walking style 1 walks on row 2 from a random frame 0 to 9.
  w(kObj + 816, 1);
  for (U seed : {1u, 9u, 23u}) {
    board.mem.set32(A::kRandState, seed);
    const U r = vesk::test::peekRand(host);
    host.enemy_ai_walk_start(kObj);
    EXPECT_EQ(board.mem.s16(kObj + 96), 2);
    EXPECT_EQ(last(), "motion 102 " + std::to_string(r % 10) + " 10");
  }
  // Style 3 walks and stands by the style tables, whatever the body type.
  w(kObj + 816, 3);
  board.mem.set16(kObj + 204, 0);
  host.enemy_ai_walk_start(kObj);
  EXPECT_EQ(board.mem.s16(kObj + 96), 1);
  EXPECT_EQ(last().substr(0, 10), "motion 403");
  EXPECT_EQ(host.enemy_ai_stand_motion(kObj), 503u);
  // Lost parts 5 choose the sixth row of ten; the column is (r >> 4) mod 10.
  for (U k = 0; k < 80; ++k) board.mem.set8(vesk::test::ai::kAttackRows + k, 0x7F);
  for (U k = 0; k < 10; ++k) board.mem.set8(vesk::test::ai::kAttackRows + 50 + k, static_cast<std::uint8_t>(k));
  board.mem.set8(kObj + 740, 0x85);  // bits above 2 do not count
  for (U seed = 0; seed < 12; ++seed) {
    board.mem.set32(A::kRandState, seed);
    const U r = vesk::test::peekRand(host);
    host.enemy_ai_pick_attack(kObj);
    EXPECT_EQ(board.mem.s8(kObj + 741), static_cast<I>((r >> 4) % 10)) << seed;
    EXPECT_EQ(host.enemy_ai_attack_record(kObj), kAttacks + 24 * ((r >> 4) % 10));
  }
  // One player: that seat whatever place is held; 255 while it is targeted.
  bool ok = false;
  board.mem.set8(A::kLoneSeat, 1);
  board.mem.set8(kObj + 743, 0);
  EXPECT_EQ(host.enemy_ai_pick_target(kObj, ok), 1);
  EXPECT_TRUE(ok);
  board.mem.set8(kTargeted + 1, 1);
  EXPECT_EQ(host.enemy_ai_pick_target(kObj, ok), 255);
  EXPECT_FALSE(ok);
  // Two players: the seat of the attack place held.
  board.mem.set16(A::kPlayersInPlay, 2);
  EXPECT_EQ(host.enemy_ai_pick_target(kObj, ok), 0);
  EXPECT_TRUE(ok);
  // A strike marks the seat; with the motion already playing, the motion
  // step only ends the hit reaction.
  host.enemy_ai_mark_target(kObj, 0);
  EXPECT_EQ(board.mem.u8(kTargeted), 1);
  EXPECT_EQ(board.mem.u8(kObj + 744), 0);
  board.mem.set16(kObj + 208, 321);
  w(kObj + 88, 1u << 28 | 1);
  host.log.clear();
  host.enemy_ai_motion_set(kObj, 321);
  EXPECT_TRUE(host.log.empty());
  EXPECT_EQ(board.mem.u32(kObj + 88), 1u);
  host.enemy_ai_motion_set(kObj, 322);
  EXPECT_EQ(last(), "motion 322 0 5");
}

}  // namespace
