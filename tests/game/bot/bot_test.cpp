// The CPU player object: its engine and personalities, skill, team set-up
// and restart, and the classification of game objects.
#include "game/bot/bot.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <random>

#include "tests/support/bot_board.h"

namespace {

using vesk::game::Bot;
using K = Bot::Kind;
using vesk::test::BotBoard;

TEST(BotObject, OneSeedGivesOneSetOfPersonalitiesFromTheSeededEngines) {
  const Bot a(77, 2), b(77, 2), c(78, 2);
  for (int s = 0; s < 4; ++s) {
    EXPECT_EQ(a.persona[s].skill, b.persona[s].skill);
    EXPECT_EQ(a.persona[s].gap, b.persona[s].gap);
    EXPECT_EQ(a.persona[s].continueChance, b.persona[s].continueChance);
    // All four seats must differ, so the engine behind seats 2 and 3 has to depend on the seed as
    // well.
    EXPECT_NE(a.persona[s].skill, c.persona[s].skill);
  }
  EXPECT_EQ(a.p2JoinFrame, b.p2JoinFrame);
  EXPECT_GE(a.p2JoinFrame, 60u);
  EXPECT_LE(a.p2JoinFrame, 9000u);
  EXPECT_EQ(a.players, 2);

  // Seed 0 seeds the first engine with 12345; seats 2 and 3 come from the
  // second engine, seeded with 777.
  const Bot zero(0, 1);
  // Twins of the bot's two engines. Skill is the first draw for seat 0 and for seat 2, so one
  // output of each twin predicts it: a draw of 0.5 would give 0.35 + 0.63 * 0.5 = 0.665. Any draw
  // put before skill would break this.
  std::mt19937_64 first(12345), second(777);
  EXPECT_FLOAT_EQ(zero.persona[0].skill, 0.35f + 0.63f * (static_cast<float>(first()) * 0x1p-64f));
  EXPECT_FLOAT_EQ(zero.persona[2].skill, 0.35f + 0.63f * (static_cast<float>(second()) * 0x1p-64f));
  for (const Bot::Persona& p : zero.persona) {
    EXPECT_GE(p.skill, 0.35f);
    EXPECT_LT(p.skill, 0.98f);
    EXPECT_GE(p.gap, 5);
    EXPECT_LE(p.gap, 25);
    EXPECT_LE(p.hostageRisk, 0.1f);
  }
  // Fresh seat states.
  for (const Bot::SeatState& s : zero.seat) {
    // -1 is no state the game reports in these tests, so the first state seen counts as a change.
    EXPECT_EQ(s.lastState, -1);
    EXPECT_EQ(s.lastVisible, 1);
  }
  EXPECT_EQ(zero.halfWidth, 248.0f);
  // The largest 64-bit value stands for no frame tracked yet, so even frame 0 is not taken for one
  // already done.
  EXPECT_EQ(zero.trackedFrame, ~std::uint64_t{0});
}

TEST(BotObject, ContinueChancesAreZeroOneOrUniformInRoughQuarters) {
  int zeros = 0, ones = 0, between = 0;
  for (std::uint64_t seed = 0; seed < 250; ++seed) {
    const Bot b(seed, 1);
    for (const Bot::Persona& p : b.persona) {
      // Exact comparison is meant: the two fixed chances are set to exactly 0 and 1, and what lies
      // between is a uniform draw.
      if (p.continueChance == 0.0f)
        ++zeros;
      else if (p.continueChance == 1.0f)
        ++ones;
      else
        ++between;
    }
  }
  // 1000 seats: a quarter each is 250, half is 500.
  EXPECT_GT(zeros, 180);
  // The limits lie 70 either side of 250, about five standard deviations for 1000 seats. The seeds
  // are fixed, so the counts do not change from run to run.
  EXPECT_LT(zeros, 320);
  EXPECT_GT(ones, 180);
  EXPECT_LT(ones, 320);
  // No upper limit is needed: at least 181 zeros and 181 ones leave at most 638 between.
  EXPECT_GT(between, 420);
}

TEST(BotObject, SkillSetsTheFieldsThatFollowFromItWithinZeroToOne) {
  struct Case {
    float skill;
    float as;
    int reaction, gap;
    float risk, wild;
  };
  // The cases fit straight lines in the limited skill s: reaction 38 - 30 s, gap 35 - 30 s, risk
  // 0.02 (1 - s) and wild 0.1 - 0.08 s. For s = 0.5 that is 23, 20, 0.01 and 0.06. Skills 1.5 and
  // -2 are first brought to 1 and 0, as the field "as" tells.
  const Case cases[] = {{1.5f, 1, 8, 5, 0, 0.02f}, {1, 1, 8, 5, 0, 0.02f}, {-2, 0, 38, 35, 0.02f, 0.1f}, {0.5f, 0.5f, 23, 20, 0.01f, 0.06f}};
  for (const Case& c : cases) {
    Bot b(5, 1);
    // A copy, not a reference, because setSkill changes this persona in place.
    const Bot::Persona before = b.persona[1];
    b.setSkill(1, c.skill);
    const Bot::Persona& p = b.persona[1];
    EXPECT_FLOAT_EQ(p.skill, c.as);
    EXPECT_EQ(p.reaction, c.reaction) << c.skill;
    EXPECT_EQ(p.gap, c.gap) << c.skill;
    EXPECT_FLOAT_EQ(p.hostageRisk, c.risk);
    EXPECT_FLOAT_EQ(p.wildShot, c.wild);
    EXPECT_EQ(p.nearest, before.nearest);
    EXPECT_EQ(p.continueChance, before.continueChance);
  }
}

TEST(BotObject, TeamSetUpLimitsLevelsAndSeedsByTheSeatsAlone) {
  Bot b(1, 2);
  const float untouched = b.persona[3].continueChance;
  // The mask names seats 1 and 2. Their levels are brought into 1 to 4, so 0 becomes 1 and 7
  // becomes 4; seats outside the mask get 0 whatever was asked, here 3 and 2.
  b.teammates(0b0110, {3, 0, 7, 2});
  EXPECT_EQ(b.teamMask, 0b0110);
  EXPECT_EQ(b.teamLevel[0], 0);
  EXPECT_EQ(b.teamLevel[1], 1);
  EXPECT_EQ(b.teamLevel[2], 4);
  EXPECT_EQ(b.teamLevel[3], 0);
  EXPECT_EQ(b.persona[1].continueChance, 1.0f);
  EXPECT_EQ(b.persona[2].continueChance, 1.0f);
  EXPECT_EQ(b.persona[3].continueChance, untouched);

  // The seed starts as base plus mask and is then, seat by seat, multiplied by 31 with the level
  // added. The products pass 64 bits and wrap, which is well defined for unsigned numbers and
  // happens alike on both sides.
  const std::uint64_t base = 0x5645534B0000ull;
  EXPECT_EQ(Bot::teamSeed(0, {0, 0, 0, 0}), base * 31 * 31 * 31 * 31);
  EXPECT_EQ(Bot::teamSeed(2, {0, 0, 0, 0}), (base + 2) * 31 * 31 * 31 * 31);
  // Seat 3 is outside the mask, yet its level still enters the seed; as the last seat it is added
  // without a factor.
  EXPECT_EQ(Bot::teamSeed(2, {0, 0, 0, 3}), (base + 2) * 31 * 31 * 31 * 31 + 3);
  // Levels are limited to 0 to 4 before they are mixed in, so 9 counts as 4 and -3 as 0. Unlike in
  // teammates, a 0 is not raised to 1.
  EXPECT_EQ(Bot::teamSeed(6, {0, 0, 9, 0}), Bot::teamSeed(6, {0, 0, 4, 0}));
  EXPECT_EQ(Bot::teamSeed(6, {0, -3, 1, 0}), Bot::teamSeed(6, {0, 0, 1, 0}));
}

TEST(BotObject, RestartResetsTheSeatStatesAndKeepsTheRest) {
  Bot b(3, 2);
  b.seat[1].target = 0x580000;
  b.seat[1].lastState = 5;
  // The fresh value is 1, so a restart that merely zeroed the seat would be caught.
  b.seat[1].lastVisible = 0;
  b.seat[2].retired = 1;
  b.shots = 40;
  const float skill = b.persona[1].skill;
  const std::uint64_t join = b.p2JoinFrame;
  b.restarted();
  for (const Bot::SeatState& s : b.seat) {
    EXPECT_EQ(s.target, 0u);
    EXPECT_EQ(s.lastState, -1);
    EXPECT_EQ(s.retired, 0);
    EXPECT_EQ(s.lastVisible, 1);
  }
  EXPECT_EQ(b.shots, 40);
  EXPECT_EQ(b.persona[1].skill, skill);
  EXPECT_EQ(b.p2JoinFrame, join);
}

TEST(BotObject, RangedDrawsStayInTheirRangeAndAnEmptyRangeDrawsNothing) {
  std::mt19937_64 e(9);
  for (int i = 0; i < 2000; ++i) {
    // Both ends belong to the range. The span of 9 needs a mask of 15, so masked values from 10 to
    // 15 are rejected and drawn again.
    const auto v = vesk::game::botRange(e, -3, 6);
    ASSERT_GE(v, -3);
    ASSERT_LE(v, 6);
    const float u = vesk::game::botUniform(e);
    ASSERT_GE(u, 0.0f);
    ASSERT_LT(u, 1.0f);
  }
  std::mt19937_64 a(4), b(4);
  EXPECT_EQ(vesk::game::botRange(a, 7, 7), 7);
  // The twin engines are still in step, which shows that the range of one value used up no output.
  EXPECT_EQ(a(), b());
  // Mask-and-reject: a range of 8 takes the low 3 bits of one output.
  std::mt19937_64 c(11), d(11);
  // The mask 7 covers the range exactly, so nothing is rejected and one output is enough.
  EXPECT_EQ(vesk::game::botRange(c, 0, 7), static_cast<std::int64_t>(d() & 7));
}

TEST(BotKinds, ObjectsAreClassifiedByRecordAndRoutineName) {
  struct Case {
    const char* name;  // empty: no name in the table
    std::uint32_t body;
    std::int16_t type;
    K kind;
    int category;
  };
  // Several names are near misses: "combat_active" contains "bat" but is not in category 0,
  // "kind142_slug_spitter" contains "spit" but is no projectile, and a researcher under attack by
  // an enemy routine leaves that routine an enemy. Without a name, having a body decides between
  // enemy and scenery.
  const Case cases[] = {
      {"hostage_shot", 0, 0, K::Hostage, 3},
      {"Researcher_walk", 0, 0, K::Hostage, 3},
      {"enemy_act6_attack_researcher", 0, 0, K::Enemy, 3},
      {"kind64_kenkyu_researchers", 0, 0, K::Hostage, 3},
      {"captive_sway", 0, 0, K::Hostage, 3},
      {"zombie_walk", 0x590000, 15, K::Hostage, 3},  // a body of the people set
      {"zombie_walk", 0x590000, 16, K::Enemy, 3},
      {"zombie_walk", 0x590000, 24, K::Enemy, 3},
      {"zombie_dying", 0, 0, K::Dead, 3},
      {"kind142_slug_spitter", 0, 0, K::Enemy, 1},
      {"fireball_fly", 0, 0, K::Projectile, 2},
      {"spit_glob", 0, 0, K::Projectile, 2},
      {"hermit_frame", 0, 0, K::Boss, 4},
      {"chariot_hitbox_task", 0, 0, K::Boss, 4},
      {"prop_barrel", 0, 0, K::Scenery, 3},
      {"door_lock_frame", 0, 0, K::Scenery, 3},
      {"iron_ball_follow", 0, 0, K::Decoy, 3},
      {"bat_swarm_frame", 0, 0, K::Enemy, 0},
      {"combat_active", 0, 0, K::Enemy, 3},
      {"frog_jump", 0, 0, K::Enemy, 1},
      {"", 0, 0, K::Scenery, 3},
      {"", 0x590000, 3, K::Enemy, 3},
  };
  std::uint32_t routine = 0x40000;
  for (const Case& c : cases) {
    // Board and bot are new for each case, so no kind cached for an earlier one can reach the
    // next.
    BotBoard b;
    Bot bot(1, 1);
    routine += 0x10;
    if (*c.name) b.name(routine, c.name);
    const std::uint32_t o = b.object(0, routine, 0, 0, 10, c.body, c.type);
    EXPECT_EQ(bot.kindOf(b.rt, o), c.kind) << c.name << " " << c.type;
    EXPECT_EQ(bot.category(b.rt, o), c.category) << c.name;
  }
}

TEST(BotKinds, RoutinesKnownByAddressAndTheirObjectDependentRules) {
  BotBoard b;
  Bot bot(1, 1);
  // The barrage shot is a projectile without a name; the spit flight is
  // dead once a shot brought it down, else its name decides.
  const std::uint32_t barrage = b.object(0, 0x74150, 0, 0, 10);
  EXPECT_EQ(bot.kindOf(b.rt, barrage), K::Projectile);
  EXPECT_EQ(bot.category(b.rt, barrage), 2);
  b.name(0x63200, "kind142_spit_flight");
  const std::uint32_t spit = b.object(1, 0x63200, 0, 0, 10);
  EXPECT_EQ(bot.kindOf(b.rt, spit), K::Projectile);
  // The same object was a projectile just before, so this flag has to be read on every call and
  // not only on the first.
  b.mem.set8(spit + 91, 0x10);
  EXPECT_EQ(bot.kindOf(b.rt, spit), K::Dead);
  // Armour plates: decoys with body type 35 only; the armoured boss's body
  // is a decoy while its armour holds.
  const std::uint32_t plate = b.object(2, 0x97FE0, 0, 0, 10, 0, 35);
  const std::uint32_t other = b.object(3, 0x97FE0, 0, 0, 10, 0, 34);
  EXPECT_EQ(bot.kindOf(b.rt, plate), K::Decoy);
  EXPECT_NE(bot.kindOf(b.rt, other), K::Decoy);
  EXPECT_EQ(bot.category(b.rt, other), 4);
  b.name(0x97D20, "chariot_frame");
  const std::uint32_t boss = b.object(4, 0x97D20, 0, 0, 10);
  // Offset 892 points to the armour's record, whose byte 12 decides: decoy until it is set to 1,
  // boss from then on.
  b.mem.set32(boss + 892, 0x5A0000);
  EXPECT_EQ(bot.kindOf(b.rt, boss), K::Decoy);
  b.mem.set8(0x5A0000 + 12, 1);
  EXPECT_EQ(bot.kindOf(b.rt, boss), K::Boss);
  // A routine without a name is decided by the object each time.
  const std::uint32_t bare = b.object(5, 0x41230, 0, 0, 10);
  // It shares its routine with the bare object but has a body; a kind cached by routine would
  // wrongly make both scenery.
  const std::uint32_t bodied = b.object(6, 0x41230, 0, 0, 10, 0x590000, 3);
  EXPECT_EQ(bot.kindOf(b.rt, bare), K::Scenery);
  EXPECT_EQ(bot.kindOf(b.rt, bodied), K::Enemy);
  // A cached kind outlives a change of the name table.
  b.name(0x41300, "zombie_walk");
  const std::uint32_t walker = b.object(7, 0x41300, 0, 0, 10);
  EXPECT_EQ(bot.kindOf(b.rt, walker), K::Enemy);
  // The kind was cached under the routine's address at the first query, so names must be in the
  // table before an object is first classified.
  b.name(0x41300, "zombie_dying");
  EXPECT_EQ(bot.kindOf(b.rt, walker), K::Enemy);
  EXPECT_STREQ(vesk::game::botKindName(K::Scenery), "scenery");
  // A value outside the named kinds gives "?" and not a null pointer.
  EXPECT_STREQ(vesk::game::botKindName(static_cast<K>(7)), "?");
}

}  // namespace
