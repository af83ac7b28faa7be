// The common enemies' frame: the order of its steps, leaving with the route,
// the hit reaction, the death check with its score, motion and counts, and
// the extra model of type 3; and a chapter's main road from the event script
// to two shot enemies.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <functional>

#include "port/records.h"
#include "tests/support/game_host.h"

namespace {

using vesk::test::Board;
using vesk::test::TestHost;
using U = std::uint32_t;
using I = std::int32_t;

constexpr U kObj = 0x560000, kDamage = 0x51FDB2, kHitPart = 0x51FDB0, kLive = 0x520792, kCount = 0x51FB30;
constexpr U kRoute = 0x51F270;

// Records the hooks of the enemy frame in order, and stands in for the
// depth list.
struct EnemyHost : TestHost {
  // The two AI steps are reached by routine address, not through a virtual method, so they are
  // logged by defining those addresses.
  explicit EnemyHost(Board& b) : TestHost(b) {
    define(0x77B20, "enemy_ai", [this](U) { log.push_back("ai"); });
    define(0x78B70, "enemy_ai_motion", [this](U) { log.push_back("ai motion"); });
  }
  std::vector<std::string> log;
  std::vector<U> models, depthList;
  void add(const std::string& s) { log.push_back(s); }
  // The motion goes into the object as well as the log, because Deaths reads it back from +208.
  // The blend override below only logs.
  void set_motion(U obj, U motion) override {
    mem.set16(obj + 208, static_cast<std::uint16_t>(motion));
    add("motion " + std::to_string(motion));
  }
  void set_motion_blend_hold(U, U motion, I a, I b, I c) override {
    add("blend " + std::to_string(motion) + " " + std::to_string(a) + " " + std::to_string(b) + " " + std::to_string(c));
  }
  void body_second_motion(U, I) override { add("second motion"); }
  void shadow_setup(F) override { add("shadow"); }
  void object_draw(U) override { add("draw"); }
  I attacker_list_add(U) override { return add("attacker"), 0; }
  I depth_list_add(U obj) override {
    depthList.push_back(obj);
    const U n = mem.u32(vesk::port::A::kDepthCount);
    mem.set32(vesk::port::A::kDepthList + 12 * n + 4, obj);
    mem.set32(vesk::port::A::kDepthCount, n + 1);
    return add("depth"), 0;
  }
  I enemy_attack_slot_free(U) override { return add("slot free"), 0; }
  void body_free_parts(U) override { add("free parts"); }
  void enemy_free_extras(U) override { add("free extras"); }
  void body_free_cut_parts(U) override {}
  void geo_draw_model(U model) override { models.push_back(model); }
  void sound_cue(U cue) override { add("cue " + std::to_string(cue)); }
};

struct EnemyFrame : ::testing::Test {
  Board board;
  EnemyHost host{board};
  vesk::port::Mem& m = board.mem;
  // The base object is alive (bit 0 of +88), has 10 life and is of type 20. The three bytes at
  // 0xFF read as -1, which means no seat in the target at +744 and the killer at +747.
  void SetUp() override {
    m.set32(vesk::port::A::kCameraMode, 2);
    m.set16(0x51F494, 4);
    m.set32(kObj + 88, 1);
    m.set16(kObj + 112, 10);
    m.set16(kObj + 204, 20);
    m.set8(kObj + 743, 0xFF);
    m.set8(kObj + 744, 0xFF);
    m.set8(kObj + 747, 0xFF);
    m.set32(kObj + 200, 0x561000);  // a body without parts
  }
};

TEST_F(EnemyFrame, StepsInOrder) {
  m.set16(kObj + 208, 524);
  m.set16(kObj + 244, 20);
  m.set8(kObj + 743, 3);
  m.set32(kObj + 248, 7);
  // Bit 5 of +966 makes enemy_frame_end advance the clock at +268 as well as the one at +248;
  // without it the second count expected below would stay 0.
  m.set8(kObj + 966, 0x20);
  host.enemy_main(kObj);
  EXPECT_EQ(host.log, (std::vector<std::string>{"cue 10490405", "ai", "shadow", "draw", "attacker", "ai motion",
                                                "depth"}));
  EXPECT_EQ(m.u32(kObj + 248), 8u);
  EXPECT_EQ(m.u32(kObj + 268), 1u);
  EXPECT_EQ(m.s16(kObj + 112), 10);
}

TEST_F(EnemyFrame, ARouteEnemyLeavesBeforeAnyHitCounts) {
  // Bit 0x200000 marks the route enemy. The object is also given a shot flag and a kill word,
  // which together would kill it in enemy_check_death, so the life still at 10 and the log without
  // a death motion show that leaving comes first.
  m.set32(kObj + 88, 0x200001);
  m.set8(kRoute, 1);
  m.set16(kLive, 3);
  m.set16(kCount, 3);
  m.set8(kObj + 744, 1);
  m.set8(0x5209A1, 1);
  m.set8(kObj + 743, 4);
  m.set32(kObj + 776, 1);
  m.set32(kObj + 88, m.u32(kObj + 88) | 0x100);  // shot, with a kill word
  // Leaving throws out of enemy_main, so none of the later steps, the AI and the drawing among
  // them, runs. What was written to memory before the throw stays and is checked below.
  EXPECT_THROW(host.enemy_main(kObj), TestHost::Unwind);
  EXPECT_EQ(host.log, (std::vector<std::string>{"slot free", "free parts", "free extras"}));
  EXPECT_EQ(m.u8(0x51F64D), 1);
  EXPECT_EQ(m.u32(kObj + 88) & 1, 0u);
  EXPECT_EQ(m.s16(kObj + 112), 10);
  EXPECT_EQ(m.u16(kLive), 2);
  EXPECT_EQ(m.u16(kCount), 2);
  EXPECT_EQ(m.u8(0x5209A1), 0);
  EXPECT_EQ(m.s8(kObj + 744), -1);
  // kind10_remove sets the route flag for a route enemy, then leaves.
  m.set8(kRoute, 0);
  EXPECT_THROW(host.kind10_remove(kObj), TestHost::Unwind);
  EXPECT_EQ(m.u8(kRoute), 1);
}

TEST_F(EnemyFrame, Reactions) {
  // The reaction lists of type 20, set-up 1: motion 700 + r.
  m.set32(0xC70C0 + 4 * 20, 0x90000);
  m.set32(0x90000 + 4, 0x90100);
  for (U r = 0; r < 9; ++r) m.set32(0x90100 + 4 * r, 700 + r);
  m.set16(kObj + 100, 1);
  struct Case {
    std::int8_t part;
    I state;
    U flags;
    std::string first;
  };
  // Parts 3 and 13 give reactions 3 and 4, which are blended in; parts 5 and 17 give 5 and 8,
  // which are set directly. States 7 and 8, bit 31 of the flags and part 0 each suppress the
  // reaction, leaving the flags as they were.
  const Case cases[] = {
      {3, 0, 1, "blend 703 0 1 20"},  {13, 0, 1, "blend 704 0 1 20"}, {5, 0, 1, "motion 705"},
      {17, 0, 1, "motion 708"},       {3, 7, 1, ""},                  {3, 8, 1, ""},
      {3, 0, 0x80000001, ""},         {0, 0, 1, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(int(c.part));
    host.log.clear();
    m.set8(kHitPart, static_cast<std::uint8_t>(c.part));
    m.set16(kObj + 92, static_cast<std::uint16_t>(c.state));
    // The flags are written anew for each case, because a reaction leaves 0x10000000 set in them.
    m.set32(kObj + 88, c.flags);
    host.enemy_hit_reaction(kObj);
    if (c.first.empty()) {
      EXPECT_TRUE(host.log.empty());
      EXPECT_EQ(m.u32(kObj + 88), c.flags);
    } else {
      ASSERT_EQ(host.log.size(), 3u);  // the motion, then the hit voice's two cues
      EXPECT_EQ(host.log[0], c.first);
      EXPECT_EQ(m.u32(kObj + 88), c.flags | 0x10000000);
    }
  }
}

TEST_F(EnemyFrame, Deaths) {
  struct Case {
    const char* name;
    std::int16_t life, damage;
    U shot, killWord;
    std::uint16_t style;
    U typeMotion;
    std::int8_t killer;
    I score, seatScoreAfter;
    bool dies;
    std::function<U(U)> motion;  // from the first draw
    U routine;
  };
  const auto fixed = [](U v) { return [v](U) { return v; }; };
  // A kill adds 80 to the killer's score, and the sum is not allowed below 0: 50 becomes 130, but
  // -100 becomes 0 and not -20. Life 0 is enough to die, even without damage, and a kill word
  // works only with the shot flag 0x100. The type's word is the death motion itself, except that 1
  // means a random one of five; styles 1 and 2 override it.
  const Case cases[] = {
      {"life 1 to 0", 1, 1, 0, 0, 0, 620, 0, 50, 130, true, fixed(620), 0x76B80},
      {"life 0 without damage", 0, 0, 0, 0, 0, 620, -1, 0, 0, true, fixed(620), 0x76B80},
      {"the kill word when shot", 50, 0, 0x100, 1, 0, 620, 1, 0, 80, true, fixed(620), 0x76B80},
      {"the kill word unshot", 50, 0, 0, 1, 0, 620, 1, 0, 0, false, nullptr, 0},
      {"wounded", 50, 10, 0, 0, 0, 620, 0, 0, 0, false, nullptr, 0},
      {"from -100 to 0", 1, 5, 0, 0, 0, 620, 2, -100, 0, true, fixed(620), 0x76B80},
      {"seat 3", 1, 5, 0, 0, 0, 620, 3, 7, 87, true, fixed(620), 0x76B80},
      {"style 1", 1, 5, 0, 0, 1, 620, -1, 0, 0, true, fixed(636), 0x78FC0},
      {"style 2", 1, 5, 0, 0, 2, 620, -1, 0, 0, true, [](U r) { return 610 + r % 3; }, 0x76B80},
      {"the type's word 1", 1, 5, 0, 0, 0, 1, -1, 0, 0, true, [](U r) { return 600 + r % 5; }, 0x76B80},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case gets its own memory and host, so the live count, the route flag and the log of one
    // death cannot leak into the next.
    Board b;
    EnemyHost h{b};
    auto& mm = b.mem;
    h.coop4 = 1;
    for (U k = 0; k < 5; ++k) mm.set32(0x76440 + 4 * k, 600 + k);
    for (U k = 0; k < 3; ++k) mm.set32(0x76460 + 4 * k, 610 + k);
    mm.set32(kObj + 88, 1 | c.shot | 0x200000);
    mm.set16(kObj + 112, static_cast<std::uint16_t>(c.life));
    mm.set16(kDamage, static_cast<std::uint16_t>(c.damage));
    mm.set32(kObj + 776, c.killWord);
    mm.set16(kObj + 110, c.style);
    mm.set16(kObj + 204, 20);
    mm.set32(0x762C0 + 4 * 20, c.typeMotion);
    mm.set8(kObj + 747, static_cast<std::uint8_t>(c.killer));
    mm.set8(kObj + 743, 0xFF);
    mm.set8(kObj + 744, 0xFF);
    mm.set8(kObj + 964, 8);
    mm.set16(kLive, 2);
    mm.set8(kRoute, 1);
    // Seats 0 and 1 have their records in one block and seats 2 and 3 in another, whose base is
    // still indexed by the full seat number: seat 2 is at 0x50BF6C + 408. Killer -1 is mapped to
    // seat 0 only to give the score write below a valid address.
    const U seatRecord = c.killer < 2 ? 0x51F284 + 204 * static_cast<U>(std::max<I>(c.killer, 0))
                                      : 0x50BF6C + 204 * static_cast<U>(c.killer);
    mm.set32(seatRecord + 8, static_cast<U>(c.score));
    // The seed is set twice so that enemy_check_death starts with the very draw held in r. Were r
    // 7, style 2 would expect 610 + 7 % 3 = 611, and the type's word 1 would expect 600 + 7 % 5 =
    // 602. The motion must take the first draw, or these expectations fail.
    h.rand_seed(11);
    const U r = h.rand();
    h.rand_seed(11);
    h.enemy_check_death(kObj);
    // The damage comes off whether or not the enemy dies, and a kill word does not empty the life:
    // that case dies with 50 left.
    EXPECT_EQ(mm.s16(kObj + 112), static_cast<std::int16_t>(c.life - c.damage));
    EXPECT_EQ((mm.u32(kObj + 88) & 1) == 0, c.dies);
    if (!c.dies) {
      EXPECT_TRUE(h.log.empty());
      continue;
    }
    if (c.killer >= 0) {
      EXPECT_EQ(mm.s32(seatRecord + 8), c.seatScoreAfter);
    }
    EXPECT_EQ(mm.u16(kObj + 208), c.motion(r));
    EXPECT_EQ(mm.u32(kObj), c.routine);
    EXPECT_EQ(mm.u16(kLive), 1);
    EXPECT_EQ(mm.u32(kObj + 88) & 0x100000, 0x100000u);  // two were alive
    EXPECT_EQ(mm.u8(kRoute), 0);                          // a route enemy clears the route
  }
}

TEST_F(EnemyFrame, TheLastOfAGroupCallsOnce) {
  for (auto [type, cue] : {std::pair{30, "cue 10490710"}, {84, "cue 10490982"}}) {
    SCOPED_TRACE(type);
    host.log.clear();
    // Two members of the group are left. Each death takes one off, and the call belongs to the
    // death that reaches 0. The cue is counted and not compared with the whole log, since a death
    // logs other entries too.
    m.set32(0x51FE34, 2);
    for (U o : {kObj, kObj + 0x1000}) {
      m.set32(o + 88, 0x80001);
      m.set16(o + 204, static_cast<std::uint16_t>(type));
      m.set16(o + 112, 1);
      m.set8(o + 743, 0xFF);
      m.set8(o + 744, 0xFF);
      m.set8(o + 747, 0xFF);
      m.set16(kDamage, 1);
      host.enemy_check_death(o);
    }
    EXPECT_EQ(std::count(host.log.begin(), host.log.end(), cue), 1);
    EXPECT_EQ(m.s32(0x51FE34), 0);
  }
}

TEST_F(EnemyFrame, TypeThreeDrawsItsNinetyModels) {
  m.set16(kObj + 204, 3);
  m.set16(kObj + 208, 499);
  m.set16(kObj + 112, 100);
  // The 120 frames run well past the 90 models, 522 to 611, so the exact size also shows that the
  // sequence neither starts over nor runs on.
  for (int frame = 0; frame < 120; ++frame) host.enemy_main(kObj);
  ASSERT_EQ(host.models.size(), 90u);
  for (U k = 0; k < 90; ++k) EXPECT_EQ(host.models[k], 522 + k);
}

// A chapter's main road: the script spawns two enemies and waits; the seat's
// scripted trigger shoots both, one a frame; each dies with 80 points.
TEST(MainRoadChapter, TwoEnemiesShotDead) {
  Board board;
  EnemyHost host{board};
  auto& m = board.mem;
  using vesk::port::A;
  const U group = host.freshTaskGroup();
  m.set32(A::kCameraMode, 2);
  m.set16(A::kMode, 4);
  host.bossMode = 1;  // the host computes the ray: along the view's z axis for the screen's centre
  // The script: ENTB of two records, then WAIT.
  m.set32(0xC6510 + 4 * 1, 0x315C0);
  m.set32(0xC6510 + 4 * 2, 0x67A80);
  const U script = 0x80000;
  // Opcode 1 is followed by its record addresses up to 0xFFFFFFFF. Opcode 2 is thus the fifth
  // word, at script + 16, where the script pointer must still stand at the end.
  const U words[] = {1, 0x81000, 0x81040, 0xFFFFFFFF, 2};
  for (U k = 0; k < 5; ++k) m.set32(script + 4 * k, words[k]);
  m.set32(A::kScriptOp, script);
  for (U r : {0x81000u, 0x81040u}) {
    m.set32(r, 9);  // kind 9
    m.set16(r + 34, 10);
    m.set8(r + 36, 20);  // creature type
  }
  m.setf32(0x81000 + 16, 100.0f);
  m.setf32(0x81040 + 16, 200.0f);
  m.set32(0xAFDE0 + 4 * 9, 0x70000);
  // The kind: counts itself in, a body of one part at its centre, then the frame.
  host.define(0x70000, "test kind", [&](U obj) {
    host.enemy_counts_add(1);
    const U body = host.mem_alloc(64), list = host.mem_alloc(16), part = host.mem_alloc(216);
    m.set32(obj + 200, body);
    m.set32(body + 36, list);
    m.set32(body + 52, 1);
    m.set32(list, part);
    m.set32(part, 1);
    m.set32(part + 60, 0x200);
    m.set32(part + 64, obj);
    // The position is copied as raw words, which keeps the float bits exactly. The part's centre
    // therefore lies where the object stands, on the line of the shot.
    for (U k = 0; k < 3; ++k) m.set32(part + 92 + 4 * k, m.u32(obj + 32 + 4 * k));
    m.setf32(part + 116, 5.0f);
    for (U k = 0; k < 3; ++k) m.set32(obj + 56 + 4 * k, m.u32(obj + 32 + 4 * k));
    m.setf32(obj + 144, 10.0f);
    m.set8(obj + 108, 1);
    m.set8(obj + 964, 8);
    m.set8(obj + 743, 0xFF);
    m.set8(obj + 744, 0xFF);
    m.set32(obj, 0x77410);
  });
  host.define(0x77410, "enemy_main", [&](U obj) { host.enemy_main(obj); });
  // Death switches the object to this routine. Since it does nothing, a dead enemy no longer
  // enters the depth list and cannot be hit or scored again.
  host.define(0x76B80, "enemy_dying", [](U) {});
  host.define(0x66AC0, "evt_task", [&](U t) { host.evt_task(t); });
  host.define(0x66AD0, "evt_run", [&](U t) { host.evt_run(t); });
  // A part of class 0 of type 20 takes 10 a hit.
  m.set8(0x1184E0 + 248 * 20 + 1, 10);
  // Seat 0 in play, its gun on the screen's centre.
  const U seat = 0x51F284;
  m.set32(seat, 5);
  m.set32(seat + 12, 3);
  m.set8(seat + 60, 1);
  m.set8(seat + 61, 6);
  m.set8(A::kShotState, 2);
  m.set32(A::kShotsLive, 1);
  m.set32(A::kAmmoInUse, 1);
  const U seatTask = host.mem_alloc(64);
  m.set8(seatTask + 32, 0);
  host.task_create(0x66AC0, 32);
  // The first two frames leave time for the script to spawn the enemies and for these to set
  // themselves up. The trigger is released between the shots, and the frames after the second let
  // its hit take effect.
  const std::uint8_t triggers[] = {0, 0, 1, 0, 1, 0, 0};
  for (U frame = 0; frame < std::size(triggers); ++frame) {
    m.set32(A::kDepthCount, 0);
    host.task_group_run(group);
    m.set8(0x5430A0, triggers[frame]);
    host.player_shoot(seatTask);
    host.shot_resolve();
    std::printf("frame %u: trigger %u, script 0x%X, live %d, enemies %d, score %d, rounds %u\n", frame,
                triggers[frame], m.u32(A::kScriptOp), m.s16(kLive), m.s16(kCount), m.s32(seat + 8), m.u8(seat + 61));
  }
  EXPECT_EQ(m.u32(A::kScriptOp), script + 16);  // waiting at the WAIT
  // Two kills at 80 points each make 160, and two shots bring the six rounds down to four.
  EXPECT_EQ(m.s32(seat + 8), 160);
  EXPECT_EQ(m.u16(kLive), 0);
  EXPECT_EQ(m.u8(seat + 61), 4);
}

}  // namespace
