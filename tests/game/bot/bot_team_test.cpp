// The CPU player's perception and team play over a synthetic board:
// tracks, the team statistics and the audit, the safe-shot gaps, spots on
// a boss, the threat of an object and a teammate's sight and fire.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "game/bot/bot.h"
#include "tests/support/bot_board.h"

namespace {

using vesk::game::Bot;
using vesk::game::Runtime;
using vesk::test::BotBoard;
using U = std::uint32_t;

constexpr U kParts = 0x5B0000;   // part node i at kParts + 0x100 i
constexpr U kArrays = 0x5C0000;  // child arrays

// Gives the object a body root whose first-level parts are the given nodes
// and turns its part hits on.
void body(BotBoard& b, U object, U root, const std::vector<U>& parts) {
  b.mem.set32(object + 200, root);
  b.mem.set8(object + 108, 1);
  b.mem.set32(root + 36, kArrays + (root & 0xFFF) * 4);
  b.mem.set32(root + 52, static_cast<U>(parts.size()));
  for (std::size_t i = 0; i < parts.size(); ++i) b.mem.set32(kArrays + (root & 0xFFF) * 4 + 4 * static_cast<U>(i), parts[i]);
}

U part(BotBoard& b, int i, U owner, U number, float x, float y, float z, float radius) {
  const U n = kParts + 0x100 * static_cast<U>(i);
  b.mem.set32(n + 0, 1);
  b.mem.set32(n + 56, number);
  b.mem.setf32(n + 92, x);
  b.mem.setf32(n + 96, y);
  b.mem.setf32(n + 100, z);
  b.mem.setf32(n + 116, radius);
  b.mem.set32(n + 64, owner);
  return n;
}

Bot team(int levelOfSeat1 = 4) {
  Bot bot(Bot::teamSeed(0b10, {0, levelOfSeat1, 0, 0}), 2);
  bot.teammates(0b10, {0, levelOfSeat1, 0, 0});
  return bot;
}

TEST(BotAudit, TracksApproachDownTimeAndTheAuditOncePerFrame) {
  BotBoard b;
  Bot bot(1, 1);
  b.name(0x41000, "zombie_walk");
  const U o = b.object(0, 0x41000, 0, 0, 100);
  b.life(o, 10, 10);
  bot.trackFrame(b.rt, 10);
  bot.trackFrame(b.rt, 10);
  EXPECT_EQ(bot.audit[0x41000].seen, 1u);
  b.mem.setf32(o + 64, 90);
  bot.trackFrame(b.rt, 11);
  EXPECT_FLOAT_EQ(bot.tracks[o].approach, 3.0f);  // 10 closer in one frame, 0.3 of it
  b.mem.setf32(o + 64, 80);
  bot.trackFrame(b.rt, 13);
  EXPECT_FLOAT_EQ(bot.tracks[o].approach, 1.5f + 0.7f * 3.0f);
  b.mem.setf32(o + 64, 70);
  bot.trackFrame(b.rt, 23);  // a gap of 10 frames starts afresh
  EXPECT_EQ(bot.tracks[o].approach, 0.0f);

  b.life(o, 0, 10);
  bot.trackFrame(b.rt, 24);
  bot.trackFrame(b.rt, 25);
  EXPECT_EQ(bot.tracks[o].downSince, 24u);
  b.life(o, 3, 10);
  bot.trackFrame(b.rt, 26);
  EXPECT_EQ(bot.tracks[o].downSince, 0u);
  b.life(o, 0, 0);  // no full life: never down
  bot.trackFrame(b.rt, 27);
  EXPECT_EQ(bot.tracks[o].downSince, 0u);
  EXPECT_EQ(bot.audit[0x41000].seen, 8u);

  // Not tallied outside team mode; pruned after 120 frames unseen.
  b.rt.seatHits[0] = 3;
  b.rt.lastHitObject[0] = o;
  b.rt.depthObjects.clear();
  bot.trackFrame(b.rt, 240);
  EXPECT_TRUE(bot.tracks.empty());
  EXPECT_TRUE(bot.hitMarks.empty());
}

TEST(BotAudit, APersonGetsAScreenTrackOnlyInFrontOfTheCamera) {
  BotBoard b;
  Bot bot(1, 1);
  b.name(0x42000, "hostage_walk");
  const U near = b.object(0, 0x42000, 0, 0, 1);
  const U off = b.object(1, 0x42000, 100, 0, 10);  // off the screen, tracked all the same
  bot.trackFrame(b.rt, 5);
  b.mem.setf32(off + 56, 101);
  bot.trackFrame(b.rt, 6);
  EXPECT_FALSE(bot.hostTracks.contains(near));
  ASSERT_TRUE(bot.hostTracks.contains(off));
  EXPECT_NEAR(bot.hostTracks[off].vx, 49.6f * 0.4f, 1e-3);
}

TEST(BotAudit, CpuKillsCountWithinSixtyFramesOfACpuHit) {
  for (const int after : {60, 61}) {
    BotBoard b;
    Bot bot = team();
    b.name(0x41000, "zombie_walk");
    const U o = b.object(0, 0x41000, 0, 0, 50);
    const U h = b.object(1, 0x41000, 0, 0, 60);
    b.life(o, 10, 10);
    b.life(h, 10, 10);
    bot.trackFrame(b.rt, 100);
    EXPECT_EQ(bot.appeared[3], 2);
    b.rt.seatHits[1] = 1;  // the CPU seat hits o
    b.rt.lastHitObject[1] = o;
    b.rt.seatHits[0] = 1;  // the person's seat hits h: no mark
    b.rt.lastHitObject[0] = h;
    bot.trackFrame(b.rt, 101);
    EXPECT_TRUE(bot.hitMarks.contains(o));
    EXPECT_FALSE(bot.hitMarks.contains(h));
    for (int f = 102; f < 101 + after; ++f) bot.trackFrame(b.rt, static_cast<std::uint64_t>(f));
    b.life(o, 0, 10);
    bot.trackFrame(b.rt, static_cast<std::uint64_t>(101 + after));
    EXPECT_EQ(bot.kills[3], after == 60 ? 1 : 0) << after;
    EXPECT_TRUE(bot.hitMarks.empty());
  }
}

TEST(BotAudit, BossDamageCountsOnlyRightAfterACpuHitOnABoss) {
  BotBoard b;
  Bot bot = team();
  b.name(0x43000, "hermit_frame");
  const U boss = b.object(0, 0x43000, 0, 0, 50);
  b.life(boss, 100, 100);
  bot.trackFrame(b.rt, 101);
  b.life(boss, 90, 100);  // lost without a CPU hit
  bot.trackFrame(b.rt, 102);
  EXPECT_EQ(bot.bossDamage, 0);
  b.rt.seatHits[1] = 1;
  b.rt.lastHitObject[1] = boss;
  b.life(boss, 85, 100);
  bot.trackFrame(b.rt, 103);
  EXPECT_EQ(bot.bossHits, 1);
  EXPECT_EQ(bot.bossDamage, 5);
  b.life(boss, 80, 100);
  bot.trackFrame(b.rt, 105);
  EXPECT_EQ(bot.bossDamage, 10);
  b.life(boss, 70, 100);
  bot.trackFrame(b.rt, 106);  // 3 frames after the hit
  EXPECT_EQ(bot.bossDamage, 10);
  EXPECT_EQ(bot.kills, (std::array<std::int32_t, 4>{}));
}

TEST(BotAudit, TheAuditListsRoutinesInAddressOrder) {
  BotBoard b;
  Bot bot(1, 1);
  b.name(0x45000, "zombie_walk");
  b.name(0x44000, "prop_barrel");
  b.object(0, 0x45000, 0, 0, 10, 0x590000, 3);
  b.object(1, 0x44000, 0, 0, 10);
  bot.trackFrame(b.rt, 1);
  testing::internal::CaptureStdout();
  bot.printAudit(b.rt);
  EXPECT_EQ(testing::internal::GetCapturedStdout(),
            "AUDIT 0x44000 prop_barrel type -1 kind scenery seen 1 cand 0 target 0 cpu_shots 0\n"
            "AUDIT 0x45000 zombie_walk type 3 kind enemy seen 1 cand 0 target 0 cpu_shots 0\n");
}

TEST(BotSafety, GapsToSpheresAndPartsDecoysAndPeople) {
  BotBoard b;
  Bot bot(1, 1);
  b.name(0x42000, "hostage_walk");
  b.name(0x46000, "door_lock_frame");
  b.name(0x41000, "zombie_walk");
  const U target = b.object(0, 0x41000, 0, 0, 20);
  const U person = b.object(1, 0x42000, 0, 0, 10);
  b.mem.setf32(person + 144, 1);  // radius 49.6 on the screen
  const U lock = b.object(2, 0x46000, 2, 0, 10);
  b.mem.setf32(lock + 144, 0.5f);  // at (99.2, 0), radius 24.8
  EXPECT_FLOAT_EQ(bot.hostageGap(b.rt, person, 0, 0), -49.6f);
  EXPECT_FLOAT_EQ(bot.hostageGap(b.rt, person, 60, 0), 10.4f);
  EXPECT_TRUE(bot.hostageCovers(b.rt, target, 52, 0));  // gap 2.4
  EXPECT_FALSE(bot.hostageCovers(b.rt, target, 60, 0));
  EXPECT_TRUE(bot.blocked(b.rt, target, 100, 0));
  EXPECT_FALSE(bot.blocked(b.rt, target, 130, 0));
  b.mem.setf32(lock + 64, 19);  // less than 2 nearer than the target
  b.mem.setf32(lock + 56, 3.8f);
  EXPECT_FALSE(bot.blocked(b.rt, target, 99.2f, 0));

  // A moving person is tested where it will be in 5 and 10 frames too.
  bot.hostTracks[person] = {0, 0, 4, 0, 1};
  EXPECT_FLOAT_EQ(bot.hostageGap(b.rt, person, 80, 0), 80 - 40 - 49.6f);

  // Part hits with an empty root: nothing to test.
  const U empty = b.object(3, 0x42000, 0, 0, 10);
  b.mem.setf32(empty + 144, 1);
  body(b, empty, 0x5A0000, {});
  EXPECT_EQ(bot.hostageGap(b.rt, empty, 0, 0), 1e9f);
  // Part hits over the parts, whatever their hit bits.
  const U p = part(b, 0, empty, 1, 1, 0, 10, 0.25f);  // (49.6, 0), r 12.4
  b.mem.set32(p + 60, 0x80000000u);
  body(b, empty, 0x5A0000, {p});
  EXPECT_FLOAT_EQ(bot.hostageGap(b.rt, empty, 49.6f, 20), 20 - 12.4f);
}

TEST(BotSpots, ABossIsAimedAtItsMostDamagedPartNearestTheSight) {
  BotBoard b;
  Bot bot = team();
  b.name(0x43000, "hermit_frame");
  const U boss = b.object(0, 0x43000, 0, 0, 20, 0, 200);  // damage 1 on every part
  const U a = part(b, 0, boss, 1, -2, 0, 20, 0.5f);
  const U c = part(b, 1, boss, 2, 2, 0, 20, 0.5f);
  body(b, boss, 0x5A0000, {a, c});
  bot.seat[1].sight = {40, 0};
  ASSERT_TRUE(bot.pickSpot(b.rt, 1, boss, true, {}));
  EXPECT_EQ(bot.seat[1].spotPart, c);
  EXPECT_EQ(bot.seat[1].weakSpot, 1);
  EXPECT_LE(std::fabs(bot.seat[1].spotOffset.x), 1.1f);
  float x = 0, y = 0, r = 0;
  ASSERT_TRUE(bot.spotPoint(b.rt, 1, boss, x, y, r));
  EXPECT_FLOAT_EQ(r, 12.4f);
  EXPECT_NEAR(x, 49.6f + 12.4f * bot.seat[1].spotOffset.x, 1e-3);

  // A person in front of the part bars it; the whole object is tried.
  const U person = b.object(1, 0x42000, 1, 0, 10);
  b.name(0x42000, "hostage_walk");
  b.mem.setf32(person + 144, 0.01f);
  const std::vector<U> people{person};
  bot.seat[1].sight = {-40, 0};
  ASSERT_TRUE(bot.pickSpot(b.rt, 1, boss, true, people));
  EXPECT_EQ(bot.seat[1].spotPart, a);

  // A part that names another owner is no spot any more.
  b.mem.set32(a + 64, 0x12345);
  EXPECT_FALSE(bot.spotPoint(b.rt, 1, boss, x, y, r));
  bot.seat[1].spotOffset.x = 1e9f;
  EXPECT_FALSE(bot.spotPoint(b.rt, 1, boss, x, y, r));
}

TEST(BotTeam, ThreatScoresByKindDepthAndState) {
  struct Case {
    const char* name;
    float z;
    std::int8_t place;
    float want;
  };
  const Case cases[] = {
      {"fireball_fly", 30, -1, 1250},  {"fireball_fly", 100, -1, 650}, {"hermit_frame", 30, -1, 1000},
      {"hermit_frame", 60, -1, 700},   {"zombie_walk", 36, -1, 874},   {"zombie_walk", 34, -1, 1181},
      {"zombie_walk", 36, 0, 1024},    {"zombie_walk", 140, -1, 0},    {"zombie_walk", 140, 1, 660},
      {"zombie_walk", 270, 1, 0},      {"hostage_walk", 30, -1, 0},    {"prop_barrel", 30, -1, 0},
  };
  for (const Case& c : cases) {
    BotBoard b;
    Bot bot = team();
    b.name(0x41000, c.name);
    const U o = b.object(0, 0x41000, 0, 0, c.z, 0x590000, 3);
    b.mem.set8(o + 743, static_cast<std::uint8_t>(c.place));
    bool danger = false;
    float x = 0, y = 0;
    EXPECT_FLOAT_EQ(bot.threat(b.rt, o, danger, x, y), c.want) << c.name << " " << c.z;
  }
  // A knocked-down enemy is no threat until it stayed down 150 frames.
  BotBoard b;
  Bot bot = team();
  b.name(0x41000, "zombie_walk");
  const U o = b.object(0, 0x41000, 0, 0, 50, 0x590000, 3);
  b.life(o, 0, 10);
  bool danger = false;
  float x = 0, y = 0;
  bot.trackFrame(b.rt, 10);
  EXPECT_EQ(bot.threat(b.rt, o, danger, x, y), 0);
  bot.trackFrame(b.rt, 160);
  EXPECT_FLOAT_EQ(bot.threat(b.rt, o, danger, x, y), 825);
  // Off the screen but near: the edge fallback, only when asked for.
  b.mem.setf32(o + 56, 30);  // screen x 297.6
  b.life(o, 5, 10);
  EXPECT_EQ(bot.threat(b.rt, o, danger, x, y), 0);
  bool aimed = true;
  EXPECT_FLOAT_EQ(bot.threat(b.rt, o, danger, x, y, &aimed), 425);
  EXPECT_FALSE(aimed);
  EXPECT_FLOAT_EQ(x, 230);
}

TEST(BotTeam, ATeammateSettlesOnItsTargetAndFiresInBursts) {
  BotBoard b;
  Bot bot = team(4);
  b.name(0x41000, "fireball_fly");
  b.state(1, 5);
  b.rounds(1, 50);
  b.rt.fullRoundsOverride[1] = 50;
  const U o = b.object(0, 0x41000, 1, 0, 50);  // a projectile at (9.92, 0)
  b.mem.setf32(o + 144, 2);
  bot.seat[1].lastState = 5;
  std::vector<std::uint64_t> shots;
  for (std::uint64_t f = 1; f < 200; ++f) {
    bot.frame(b.rt, f);
    const Runtime::GunInput& g = b.rt.gunInput[1];
    if (g.fire && g.onScreen) {
      shots.push_back(f);
      EXPECT_LT(std::fabs(g.x - 9.92f), 30.0f);
    }
  }
  EXPECT_EQ(bot.seat[1].target, o);
  ASSERT_GE(shots.size(), 5u);
  EXPECT_GE(shots.front(), 2u);  // the reaction comes first
  EXPECT_EQ(bot.audit[0x41000].cpu_shots, shots.size());
  EXPECT_GT(bot.audit[0x41000].cand, 0u);

  // The shooting word at 0: no shot and no pending reload.
  b.mem.set32(BotBoard::kShotsLive, 0);
  b.rounds(1, 0);
  for (std::uint64_t f = 200; f < 300; ++f) {
    bot.frame(b.rt, f);
    ASSERT_EQ(b.rt.gunInput[1].fire, 0);
    ASSERT_EQ(bot.seat[1].reloadAt, 0u);
  }
  // Allowed again, the empty gun is reloaded off the screen on the sight's
  // side.
  b.mem.set32(BotBoard::kShotsLive, 1);
  bool reloaded = false;
  for (std::uint64_t f = 300; f < 400 && !reloaded; ++f) {
    bot.frame(b.rt, f);
    const Runtime::GunInput& g = b.rt.gunInput[1];
    if (g.fire) {
      EXPECT_EQ(g.onScreen, 0);
      EXPECT_EQ(g.x, bot.seat[1].sight.x > 0 ? 400.0f : -400.0f);
      reloaded = true;
    }
  }
  EXPECT_TRUE(reloaded);
}

TEST(BotTeam, ATeammateHoldsItsFireWhileAPersonIsNearItsSight) {
  BotBoard b;
  Bot bot = team(4);
  b.name(0x41000, "fireball_fly");
  b.name(0x42000, "hostage_walk");
  b.state(1, 5);
  b.rounds(1, 50);
  b.rt.fullRoundsOverride[1] = 50;
  const U o = b.object(0, 0x41000, 1, 0, 50);
  b.mem.setf32(o + 144, 2);
  const U person = b.object(1, 0x42000, 0.5f, 0, 25);  // in front of the target's point
  b.mem.setf32(person + 144, 0.1f);
  bot.seat[1].lastState = 5;
  for (std::uint64_t f = 1; f < 300; ++f) {
    bot.frame(b.rt, f);
    ASSERT_FALSE(b.rt.gunInput[1].fire && b.rt.gunInput[1].onScreen) << f;
  }
  EXPECT_EQ(bot.seat[1].target, o);
  EXPECT_GT(bot.held_for_hostage + bot.held_captor, 0u);
  EXPECT_EQ(bot.cpu_shots_on_hostage, 0u);

  // The person steps aside: the shots come.
  b.mem.setf32(person + 56, -3);
  int fired = 0;
  for (std::uint64_t f = 300; f < 500; ++f) {
    bot.frame(b.rt, f);
    fired += b.rt.gunInput[1].fire && b.rt.gunInput[1].onScreen;
  }
  EXPECT_GT(fired, 0);
}

TEST(BotTeam, ATeammateLeavesToAPersonTheThreatThePersonShootsAt) {
  for (const bool personShoots : {false, true}) {
    BotBoard b;
    Bot bot = team(4);
    b.name(0x41000, "fireball_fly");
    b.state(0, 5);
    b.state(1, 5);
    bot.seat[1].lastState = 5;
    const U a = b.object(0, 0x41000, 1, 0, 50);   // (9.92, 0), 800
    const U c = b.object(1, 0x41000, -2, 0, 50);  // (-19.84, 0), 800
    if (personShoots) b.rt.gunInput[0] = {1, 1, 10, 1, 0};
    bot.frame(b.rt, 5);
    EXPECT_EQ(bot.seat[1].target, personShoots ? c : a) << personShoots;
    EXPECT_EQ(bot.seat[1].targetSince, 5u);
    EXPECT_EQ(bot.audit[0x41000].cand, 2u);
    EXPECT_EQ(bot.audit[0x41000].target, 1u);
    // The person's seat is not the bot's: its input stays.
    EXPECT_EQ(b.rt.gunInput[0].fire, personShoots ? 1 : 0);
  }
}

TEST(BotTeam, WithoutATargetTheSightDriftsSlowlyToItsRest) {
  BotBoard b;
  Bot bot = team();
  b.state(1, 5);
  bot.seat[1].lastState = 5;
  bot.seat[1].sight = {200, 100};
  bot.frame(b.rt, 1);
  // 3 % of the way to (60, -30) is longer than 1.5: 1.5 along it.
  const float dx = 60 - 200, dy = -30 - 100, len = std::sqrt(dx * dx + dy * dy);
  EXPECT_NEAR(bot.seat[1].sight.x, 200 + 1.5f * dx / len, 1e-4);
  EXPECT_NEAR(bot.seat[1].sight.y, 100 + 1.5f * dy / len, 1e-4);
  bot.seat[1].sight = {61, -30};
  bot.frame(b.rt, 2);
  EXPECT_NEAR(bot.seat[1].sight.x, 61 - 0.03f, 1e-5);
  EXPECT_EQ(b.rt.gunInput[1].fire, 0);
}

}  // namespace
