// Enemy part hits: the part model chains, break-off rules, damage and its
// rescaling, the killer and the scoring seat, on synthetic part rows.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <tuple>

#include "tests/support/game_host.h"

namespace {

using vesk::test::Board;
using vesk::test::TestHost;
using U = std::uint32_t;
using I = std::int32_t;

constexpr U kType = 7, kClass = 2;
constexpr U kObj = 0x560000, kBody = 0x561000, kPartList = 0x561100, kParts = 0x562000;
constexpr U kDamage = 0x51FDB2, kTally0 = 0x543520, kTally1 = 0x543522, kScoring = 0x543524;
constexpr U kSeat[] = {0x51F284, 0x51F350, 0x50C104, 0x50C1D0};

struct HitHost : TestHost {
  using TestHost::TestHost;
  std::vector<std::string> calls;
  void note(const std::string& what) { calls.push_back(what); }
  void part_damage_callback(U routine, U) override { note("callback " + std::to_string(routine)); }
  void eyeball_pop_spawn(I look, F, F, F) override { note("eyeball " + std::to_string(look)); }
  void part_blow_off(I look, U) override { note("blow off " + std::to_string(look)); }
  void blood_burst_spawn(U) override { note("blood"); }
  void part_bleed_spawn(U) override { note("bleed"); }
  void part_bleed_start(U) override { note("bleed start"); }
  void part_hit_spark(U) override { note("spark"); }
  void part_hit_class17(U) override { note("overlay"); }
  void sound_cue(U cue) override { note("cue " + std::to_string(cue)); }
  void survival_hits(U, U mask, I killer, U y) override {
    note("report " + std::to_string(mask) + " " + std::to_string(killer) + " " + std::to_string(y));
  }
};

struct PartHits : ::testing::Test {
  Board board;
  HitHost host{board};
  vesk::port::Mem& m = board.mem;

  void SetUp() override {
    m.set16(0x51F494, 4);
    m.set32(0x51F628, 2);
    m.set32(0x51FDB4, kType);
    m.set32(0x51FE2C, kObj);
    m.set32(kObj + 88, 1);
    m.set16(kObj + 112, 1000);
    m.setf32(kObj + 148, 2.0f);
    m.set32(kObj + 200, kBody);
    m.set32(kBody + 36, kPartList);
    m.set32(0xC66A0 + 4 * kType, 0x9000);
    for (U model = 0; model < 300; ++model) m.setf32(0x520B1C + 16 * model, static_cast<float>(model) / 100);
    row(kClass, 5, 3, 0);
  }
  // The part row of a class: base damage, hit kind, break rule.
  void row(U c, std::int8_t damage, std::int8_t kind, std::uint8_t rule) {
    const U r = 0x1184E0 + 248 * kType + 8 * c;
    m.set8(r + 1, static_cast<std::uint8_t>(damage));
    m.set8(r + 3, static_cast<std::uint8_t>(kind));
    m.set8(r + 4, rule);
  }
  // The chain of hit kind k: next models, hits needed and damage by step.
  void chain(U k, std::initializer_list<U> models, std::initializer_list<std::uint8_t> needed,
             std::initializer_list<std::uint16_t> damage) {
    U n = 0;
    for (U model : models) m.set32(0x11DFF0 + 32 * k + 512 * kType + 4 * n++, model);
    n = 0;
    for (auto h : needed) m.set8(0x129BF0 + 16 * k + 256 * kType + 2 * n++, h);
    n = 0;
    for (auto d : damage) m.set16(0x12F9F0 + 16 * k + 256 * kType + 2 * n++, d);
  }
  U part(U k, U model = 50, U seats = 1) {
    const U p = kParts + 256 * k;
    m.set32(p, model);
    m.set32(p + 56, kClass);
    m.set32(p + 60, 0x200 | (seats << 1));
    const I n = m.s32(kBody + 52);
    m.set32(kPartList + 4 * static_cast<U>(n), p);
    m.set32(kBody + 52, static_cast<U>(n + 1));
    return p;
  }
  // One hit of a part in a fresh frame; the damage it made.
  I hit(U p) {
    m.set16(kDamage, 0);
    host.part_hit(p);
    return m.s16(kDamage);
  }
};

TEST_F(PartHits, ThreeStepChain) {
  chain(3, {101, 102, 0}, {0, 1, 2}, {10, 20, 30});
  const U p = part(0);
  struct Step {
    U model;
    std::int8_t left;
    float radius;
    I damage;
  };
  const Step steps[] = {{101, 1, 2.02f, 20}, {102, 2, 2.04f, 30}, {102, 1, 2.04f, 30},
                        {102, -1, 2.04f, 30}, {102, -1, 2.04f, 30}};
  for (const Step& s : steps) {
    EXPECT_EQ(hit(p), s.damage);
    EXPECT_EQ(m.u32(p), s.model);
    EXPECT_EQ(m.s8(p + 121), s.left);
    EXPECT_FLOAT_EQ(m.f32(p + 116), s.radius);
  }
  EXPECT_EQ(m.u8(p + 120), 2);
  EXPECT_EQ(m.s16(kTally0), 20 + 30 + 30 + 30 + 30);  // tallies add up over the frames
  EXPECT_EQ(std::count(host.calls.begin(), host.calls.end(), "callback 36864"), 2);
  EXPECT_EQ(std::count(host.calls.begin(), host.calls.end(), "blood"), 5);
}

TEST_F(PartHits, ChainEndsAndKeepsAndBreakRules) {
  struct Case {
    const char* name;
    std::uint8_t rule;
    std::initializer_list<U> models;
    std::uint8_t protect;
    U kill;
    // Expected:
    U model;
    std::int8_t left;
    bool breaksOff;
    std::uint8_t damageBits;
  };
  const Case cases[] = {
      {"1968 keeps the model", 0, {1968, 0}, 0, 0, 50, 4, false, 0x08},
      {"the end of the chain", 0, {0}, 0, 0, 50, -1, false, 0},
      {"rule 1 at the end breaks off", 1, {0}, 0, 0, 50, -1, true, 0x08},
      {"rule 1 at the end, protected", 1, {0}, 2, 0, 50, -1, false, 0x08},
      {"rule 2: the last model breaks off", 2, {1, 0}, 0, 0, 1, 4, true, 0x08},
      {"rule 2 protected keeps the model", 2, {1, 0}, 2, 0, 50, 4, false, 0x08},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SetUp();
    m.set8(kObj + 965, c.protect);
    m.set8(kObj + 740, 0);
    m.set32(kBody + 52, 0);
    row(kClass, 5, 3, c.rule);
    chain(3, c.models, {4, 4}, {10, 10});
    m.set8(0x1357F0 + 3, 0x5A);
    m.set8(0x1359A0 + 3, 3);
    const U p = part(0);
    m.set8(p + 121, 0);
    m.set8(p + 120, 0);
    m.set8(0x51FDB0, 0);
    m.set32(p + 60, 0x202);
    hit(p);
    EXPECT_EQ(m.u32(p), c.model);
    EXPECT_EQ(m.s8(p + 121), c.left);
    EXPECT_EQ((m.u32(p + 60) & 0x80000000) != 0, c.breaksOff);
    EXPECT_EQ(m.u8(kObj + 740), c.damageBits);
    EXPECT_EQ(m.u8(0x51FDB0), c.rule != 0 || c.models.size() > 1 ? 0x5A : 0);
    if (c.rule == 2 && !c.protect) {
      EXPECT_EQ(m.f32(p + 116), 0.0f);  // model 1 is no target any more
    }
  }
}

TEST_F(PartHits, DamageBonusPowerAndModes) {
  chain(3, {101, 102, 0}, {0, 1, 2}, {10, 20, 30});
  // The difficulty bonus: the byte at difficulty + 16 c of the type's table.
  m.set32(0x14BC00 + 4 * kType, 0x70000);
  m.set16(0x51F492, 3);
  m.set8(0x70000 + 3 + 16 * kClass, static_cast<std::uint8_t>(-4));
  const U p = part(0);
  EXPECT_EQ(hit(p), 16);
  // PC Mode: by the power of the seat's character (G: 4).
  host.pcMode = 1;
  host.seatCharacters[0] = 2;
  m.set8(p + 121, 5);
  EXPECT_EQ(hit(p), 64);
  host.pcMode = 0;
  // Outside the game and without gore: no model change, no gore, damage still counts.
  m.set16(0x51F494, 3);
  host.calls.clear();
  const U q = part(1);
  EXPECT_EQ(hit(q), 6);  // step 0's damage, less the bonus
  EXPECT_EQ(hit(q), 6);
  EXPECT_EQ(m.u32(q), 50u);
  EXPECT_EQ(m.s8(q + 121), 0);  // every hit tries the same step
  EXPECT_TRUE(host.calls.empty());
  // Kinds 16 and 17 make no damage and their own effect.
  m.set16(0x51F494, 4);
  using Effect = std::tuple<std::int8_t, const char*, const char*>;
  for (auto [kind, effect, cue] : {Effect{16, "spark", "cue 10490410"}, Effect{17, "overlay", "cue 10490378"}}) {
    host.calls.clear();
    row(kClass, 5, kind, 0);
    m.set8(q + 121, 9);
    EXPECT_EQ(hit(q), 0);  // only the bonus, which is negative
    EXPECT_EQ(host.calls, (std::vector<std::string>{effect, cue}));
  }
}

TEST_F(PartHits, SixteenBitSumsWrap) {
  row(kClass, 0, 3, 0);
  chain(3, {0}, {0}, {30000});
  const U p = part(0, 50, 3);  // both seats
  m.set8(p + 121, 9);
  EXPECT_EQ(hit(p), static_cast<std::int16_t>(60000));
}

TEST_F(PartHits, ShotOnlyWhileTheCameraStops) {
  row(kClass, 7, 0, 0);
  part(0);
  m.set32(0x51F628, 1);
  m.set16(kDamage, 0);
  EXPECT_EQ(host.enemy_part_hits(kObj), 0);
  EXPECT_EQ(m.s16(kDamage), 0);
  m.set8(0x51F9D1, 5);  // except in chapter 6
  host.enemy_part_hits(kObj);
  EXPECT_EQ(m.s16(kDamage), 7);
}

TEST_F(PartHits, KillerAndScoring) {
  struct Case {
    const char* name;
    std::int8_t kind;            // of both parts: 0 plain, 1 scoring
    std::int8_t damage0, damage1;  // seat 0's part, seat 1's part (0: not hit)
    std::int16_t life;
    I pc = 0, inPlay0 = 5, inPlay1 = 5, lastKiller = 0;
    std::uint8_t noScoring = 0;
    std::function<I(U)> killer;  // from the draw
    I score0 = 0, score1 = 0;
    std::vector<std::string> reports{};
    I startScore = 0;
  };
  const auto fixed = [](I k) { return [k](U) { return k; }; };
  const auto drawn = [](U r) { return static_cast<I>(r & 1); };
  const Case cases[] = {
      {"seat 0 alone", 0, 10, 3, 10, 0, 5, 5, 0, 0, fixed(0)},
      {"seat 1 alone", 0, 3, 10, 10, 0, 5, 5, 0, 0, fixed(1)},
      {"both alone: drawn", 0, 10, 10, 10, 0, 5, 5, 0, 0, drawn},
      {"together only: drawn", 0, 6, 6, 10, 0, 5, 5, 0, 0, drawn},
      {"it survives", 0, 6, 6, 50, 0, 5, 5, 0, 0, fixed(-1)},
      {"PC Mode, both alone, seat 1 out", 0, 10, 10, 10, 1, 5, 4, 1, 0, fixed(0)},
      {"PC Mode, seat 1 alone", 0, 3, 10, 10, 1, 5, 5, 0, 0, fixed(1)},
      {"PC Mode, both alone, both in play: the last killer", 0, 10, 10, 10, 1, 5, 5, 1, 0, fixed(1)},
      {"a scoring part of seat 1", 1, 0, 4, 50, 0, 5, 5, 0, 0, fixed(-1), 0, 120},
      {"scoring parts of both: drawn", 1, 4, 4, 50, 0, 5, 5, 0, 0, fixed(-1), -1, -1},
      {"a scoring part from -200", 1, 4, 0, 50, 0, 5, 5, 0, 0, fixed(-1), 0, 0, {}, -200},
      {"no scoring: reported", 1, 4, 0, 4, 0, 5, 5, 0, 1, fixed(0), 0, 0, {"report 1 0 1"}},
      {"no scoring, plain parts: reported", 0, 4, 0, 50, 0, 5, 5, 0, 1, fixed(-1), 0, 0, {"report 3 -1 2"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SetUp();
    m.set32(kBody + 52, 0);
    host.calls.clear();
    m.set16(kObj + 112, static_cast<std::uint16_t>(c.life));
    // Seat 0's part is class 2, seat 1's class 3; each with its own damage.
    row(2, c.damage0, c.kind, 0);
    row(3, c.damage1, c.kind, 0);
    chain(static_cast<U>(c.kind), {0}, {0}, {0});
    chain(static_cast<U>(c.kind), {0}, {0}, {4});  // the scoring kind's damage by table
    if (c.damage0) m.set8(part(0, 50, 1) + 121, 9);
    if (c.damage1) {
      const U p = part(1, 50, 2);
      m.set32(p + 56, 3);
      m.set8(p + 121, 9);
    }
    host.pcMode = c.pc;
    host.lastKiller = c.lastKiller;
    host.noScoring = c.noScoring;
    m.set32(kSeat[0], static_cast<U>(c.inPlay0));
    m.set32(kSeat[1], static_cast<U>(c.inPlay1));
    m.set32(kSeat[0] + 8, static_cast<U>(c.startScore));
    m.set32(kSeat[1] + 8, 0);
    host.rand_seed(5);
    const U r = host.rand();
    host.rand_seed(5);
    m.set16(kDamage, 0);
    host.enemy_part_hits(kObj);
    const I killer = c.killer(r);
    EXPECT_EQ(m.s8(kObj + 747), killer);
    // Score -1: the seat the draw chose.
    const I s0 = c.score0 == -1 ? (drawn(r) == 0 ? 120 : 0) : c.score0;
    const I s1 = c.score1 == -1 ? (drawn(r) == 1 ? 120 : 0) : c.score1;
    EXPECT_EQ(m.s32(kSeat[0] + 8), s0);
    EXPECT_EQ(m.s32(kSeat[1] + 8), s1);
    std::vector<std::string> reports;
    for (const auto& call : host.calls)
      if (call.rfind("report", 0) == 0) reports.push_back(call);
    EXPECT_EQ(reports, c.reports);
    // PC Mode: a seat that could kill alone, and only one, becomes the last killer.
    const bool alone0 = c.damage0 >= c.life, alone1 = c.damage1 >= c.life;
    EXPECT_EQ(host.lastKiller, c.pc && alone0 != alone1 ? killer : c.lastKiller);
  }
}

TEST_F(PartHits, FourSeatKillerAndDamageFactor) {
  host.coop4 = 1;
  for (U s = 0; s < 4; ++s) m.set32(kSeat[s], s < 3 ? 5 : 0);  // three players
  // Damage 1 stays 1, 10 becomes 7 (divided by 1.5, rounded); the tallies too.
  for (auto [before, after] : {std::pair{1, 1}, {10, 7}, {0, 0}}) {
    m.set16(kDamage, static_cast<std::uint16_t>(before));
    m.set16(0x50C390, static_cast<std::uint16_t>(before));
    host.coop4_enemy_damage();
    EXPECT_EQ(m.s16(kDamage), after);
    EXPECT_EQ(m.s16(0x50C390), after);
  }
  m.set8(0x543530, 1);  // a boss life bar is up
  m.set16(kDamage, 10);
  host.coop4_enemy_damage();
  EXPECT_EQ(m.s16(kDamage), 10);
  m.set8(0x543530, 0);
  // The killer: seats 0 and 2 both reach the life alone; the draw picks
  // among the contributors r mod n.
  row(kClass, 10, 0, 0);
  m.set16(kObj + 112, 6);
  const U p = part(0, 50, 1);
  m.set8(p + 121, 9);
  m.set32(0x50C008, 1);
  m.set32(0x50C500, p);
  m.set32(0x50C504, 0x5);  // seats 0 and 2
  host.rand_seed(3);
  const U r = host.rand();
  host.rand_seed(3);
  m.set16(kDamage, 0);
  host.enemy_part_hits(kObj);
  EXPECT_EQ(m.s8(kObj + 747), r % 2 == 0 ? 0 : 2);
  EXPECT_EQ(host.seatsThatHit, 0x5u);
}

}  // namespace
