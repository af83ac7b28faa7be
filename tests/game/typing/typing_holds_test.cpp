// The hold answers by which threats wait for the typing: attacks, hits on
// the player and at the screen, chasers of researchers and boss strikes,
// the hooks through which the game logic asks them, and the ball throw and
// body circle readers.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "game/runtime/runtime.h"
#include "game/typing/typing.h"
#include "port/game.h"
#include "port/layout.h"
#include "tests/support/body_parts.h"
#include "tests/support/runtime_board.h"

namespace vesk::game {
namespace {

constexpr std::uint32_t kEnemy = 0x600000, kOther = 0x600400, kBoss = 0x600800, kShot = 0x600C00,
                        kLock = 0x601000;
constexpr std::uint32_t kWalk = 0x90000, kBat = 0x90100, kBossRoutine = 0x90200, kPadlock = 0x90300,
                        kBall = 0x90400, kBarrage = 0x74150;

// A runtime with a typing game in play, its hooks installed, and the CPU
// player's kinds of the tasks given by the test.
struct HoldBoard : test::RuntimeBoard {
  Typing t;
  std::map<std::uint32_t, int> kinds;

  HoldBoard() {
    mem.map(0x600000, 0x10000);
    auto& names = rt.boundary.names();
    names[kWalk] = "enemy_walk";
    names[kBat] = "bat_st3_circle";
    names[kBossRoutine] = "hermit_frame";
    names[kPadlock] = "kind77_padlock";
    names[kBall] = "iron_ball_follow";
    t.start(2, 7);
    t.bot.kindOf = [this](Runtime&, std::uint32_t task) {
      const auto k = kinds.find(task);
      return k == kinds.end() ? -1 : k->second;
    };
    t.now = 1000;
    t.installHooks(rt);
  }
  ~HoldBoard() { t.clearHooks(); }

  // A target over a task record that holds its object.
  Typing::Target& target(std::uint32_t task, std::uint32_t routine, int role, const std::string& prompt = "") {
    mem.set32(task, routine);
    mem.set32(task + 8, 5);
    kinds[task] = role == 3 ? 6 : role;
    auto& tg = t.targets[task];
    tg.task = task;
    tg.routine = routine;
    tg.generation = 5;
    tg.role = role;
    tg.prompt = prompt;
    tg.firstSeen = tg.lastSeen = t.now;
    return tg;
  }
  // The task's box has been up since the frame.
  void boxUpSince(std::uint32_t task, std::uint64_t since) { t.shown[task] = {5, t.now - 1, "word", 0, since}; }
  void current(std::uint32_t task) { mem.set32(port::A::kCurrentTask, task); }
};

struct TypingHolds : ::testing::Test, HoldBoard {};

TEST_F(TypingHolds, TheHooksAskThisStateUntilCleared) {
  target(kEnemy, kWalk, 0);  // no word yet: its attack waits
  current(kEnemy);
  t.hitHolds[kEnemy] = {5, t.now + 900};
  EXPECT_TRUE(port::Game<port::A>::attack_held(kEnemy));
  EXPECT_TRUE(port::gHitHold.load()(0));
  EXPECT_TRUE(gQwelProjectileHold.load()());
  EXPECT_NE(port::gPreyHold.load(), nullptr);
  EXPECT_NE(port::gBossHold.load(), nullptr);
  EXPECT_EQ(t.hitNote, "");

  // Without attack holds only the hits, prey and thrown things are asked.
  t.config.attackHold = 0;
  t.hitNote = "old";
  t.installHooks(rt);
  EXPECT_EQ(port::gAttackHold.load(), nullptr);
  EXPECT_EQ(port::gBossHold.load(), nullptr);
  EXPECT_NE(port::gHitHold.load(), nullptr);
  EXPECT_EQ(t.hitNote, "");  // a fresh frame notes its own hits

  t.clearHooks();
  EXPECT_EQ(t.runtime, nullptr);
  EXPECT_EQ(port::gHitHold.load(), nullptr);
  EXPECT_EQ(gQwelProjectileHold.load(), nullptr);
  EXPECT_FALSE(port::Game<port::A>::attack_held(kEnemy));
  // Not installed, the answers are all no.
  EXPECT_FALSE(t.holds(kEnemy));
  EXPECT_FALSE(t.holdsHit(0));
  EXPECT_FALSE(t.holdsBoss(kEnemy));

  {
    Typing other;
    other.installHooks(rt);
  }
  EXPECT_EQ(port::gHitHold.load(), nullptr);  // the state that goes takes its hooks along
}

TEST_F(TypingHolds, AnEnemyAttacksOnlyOnceItsWordHadItsTime) {
  auto& e = target(kEnemy, kWalk, 0, "word");
  boxUpSince(kEnemy, t.now - 100);
  e.attackDue = t.now;
  EXPECT_FALSE(t.holds(kEnemy));  // due, box up long enough

  struct Case {
    const char* what;
    void (*set)(HoldBoard&, Typing::Target&);
    bool held;
  } cases[] = {
      {"not an enemy", [](HoldBoard& f, Typing::Target&) { f.kinds[kEnemy] = 1; }, false},
      {"no word", [](HoldBoard&, Typing::Target& e) { e.prompt.clear(); }, true},
      {"no target", [](HoldBoard& f, Typing::Target&) { f.t.targets.erase(kEnemy); }, true},
      {"finishing", [](HoldBoard&, Typing::Target& e) { e.shotsLeft = 3; }, true},
      {"no timer yet", [](HoldBoard&, Typing::Target& e) { e.attackDue = 0; }, true},
      {"timer running", [](HoldBoard& f, Typing::Target& e) { e.attackDue = f.t.now + 1; }, true},
      // 0.8 s on difficulty 2 after the last attack on the player.
      {"just hit", [](HoldBoard& f, Typing::Target&) { f.t.lastHitFrame = f.t.now - 47; }, true},
      {"hit a while ago", [](HoldBoard& f, Typing::Target&) { f.t.lastHitFrame = f.t.now - 48; }, false},
  };
  for (const auto& c : cases) {
    auto saved = t.targets;
    const auto kindsSaved = kinds;
    c.set(*this, t.targets[kEnemy]);
    EXPECT_EQ(t.holds(kEnemy), c.held) << c.what;
    t.targets = saved;
    kinds = kindsSaved;
    t.lastHitFrame = 0;
  }
}

TEST_F(TypingHolds, AGroupMemberAttacksByItsLeadersWord) {
  auto& lead = target(kEnemy, kWalk, 0, "word");
  auto& member = target(kOther, kWalk, 0);
  member.leader = kEnemy;
  lead.attackDue = t.now;
  boxUpSince(kEnemy, t.now - 100);
  EXPECT_FALSE(t.holds(kOther));
  EXPECT_EQ(t.boxUpFor(kOther), 101u);
  lead.shotsLeft = 10;
  EXPECT_TRUE(t.holds(kOther));
}

TEST_F(TypingHolds, AWordOffTheScreenKeepsItsEnemyBackAWhile) {
  auto& e = target(kEnemy, kWalk, 0, "word");
  e.attackDue = t.now;
  e.firstSeen = t.now - 179;  // offscreenHold 3 s: 180 frames
  EXPECT_TRUE(t.holds(kEnemy));
  EXPECT_EQ(t.offscreenHeldFrames, 1u);
  e.firstSeen = t.now - 180;
  EXPECT_FALSE(t.holds(kEnemy));
  // A box seen before counts from when it was last shown.
  t.shown[kEnemy] = {5, t.now - 10, "word", 0, t.now - 50};
  EXPECT_TRUE(t.holds(kEnemy));
  t.shown[kEnemy].generation = 4;  // another object's box
  EXPECT_FALSE(t.holds(kEnemy));
}

TEST_F(TypingHolds, ABoxIsUpFromWhenItCameBackWithoutABreak) {
  target(kEnemy, kWalk, 0, "word");
  EXPECT_EQ(t.boxUpFor(kEnemy), 0u);  // never shown
  t.shown[kEnemy] = {5, t.now - 1, "word", 0, t.now - 9};
  EXPECT_EQ(t.boxUpFor(kEnemy), 10u);
  t.shown[kEnemy].lastShown = t.now - 2;
  EXPECT_EQ(t.boxUpFor(kEnemy), 0u);
  t.shown[kEnemy].lastShown = t.now;
  mem.set32(kEnemy + 8, 6);  // the record holds another object
  EXPECT_EQ(t.boxUpFor(kEnemy), 0u);
}

TEST_F(TypingHolds, TypedSmallTargetsAndProjectilesCannotHurt) {
  target(kShot, kBat, 1, "x");
  kinds[kShot] = 1;
  current(kShot);
  // Untyped, a projectile hurts and the hit is noted.
  EXPECT_FALSE(t.holdsProjectile());
  EXPECT_EQ(t.hitNote, "bat_st3_circle (projectile_hit_player)");
  EXPECT_EQ(t.hitNoteTask, kShot);

  t.hitHolds[kShot] = {5, t.now + 900};
  EXPECT_TRUE(t.harmlessNow());
  EXPECT_TRUE(t.holdsProjectile());
  EXPECT_EQ(t.reachedScreen, 1u);
  EXPECT_TRUE(t.holdsHit(0));
  EXPECT_FALSE(t.holdsHit(1));  // the typing player is seat 0

  mem.set32(kShot + 8, 6);  // reused for another object
  EXPECT_FALSE(t.harmlessNow());
  mem.set32(kShot + 8, 5);
  mem.set32(kShot, 0);  // gone
  EXPECT_FALSE(t.harmlessNow());

  // A leaping creature at the screen is no projectile: the grace rules
  // decide, and an enemy whose word is not up yet is held.
  target(kEnemy, kWalk, 0);
  current(kEnemy);
  EXPECT_TRUE(t.holdsProjectile());
  EXPECT_EQ(t.strikesHeld, 1u);
}

TEST_F(TypingHolds, HitsOfAnUnnamedRoutineAreNotedByItsAddress) {
  mem.set32(kOther, 0x12340);
  current(kOther);
  t.config.attackHold = 0;
  EXPECT_FALSE(t.holdsHit(0));
  EXPECT_EQ(t.hitNote, "0x12340 (player_hit)");
}

TEST_F(TypingHolds, TheGraceRulesForHitsOnThePlayer) {
  struct Case {
    const char* what;
    void (*set)(HoldBoard&);
    bool held;
    std::uint32_t Typing::*counter;
  } cases[] = {
      {"attack holds off", [](HoldBoard& f) { f.t.config.attackHold = 0; }, false, nullptr},
      {"no word yet", [](HoldBoard& f) { f.target(kEnemy, kWalk, 0); }, true, &Typing::strikesHeld},
      {"finishing",
       [](HoldBoard& f) { f.target(kEnemy, kWalk, 0, "word").shotsLeft = 5; }, true, nullptr},
      {"box just up (0.6 s on difficulty 2)",
       [](HoldBoard& f) {
         f.target(kEnemy, kWalk, 0, "word");
         f.boxUpSince(kEnemy, f.t.now - 34);
       },
       true, &Typing::freshStrikesHeld},
      {"box up long enough",
       [](HoldBoard& f) {
         f.target(kEnemy, kWalk, 0, "word");
         f.boxUpSince(kEnemy, f.t.now - 35);
       },
       false, nullptr},
      {"a small target has no fresh rule",
       [](HoldBoard& f) { f.target(kEnemy, kBat, 0, "b").small = true; }, false, nullptr},
      {"no target", [](HoldBoard& f) { f.mem.set32(kEnemy, kWalk); }, false, nullptr},
      {"scenery", [](HoldBoard& f) { f.target(kEnemy, kPadlock, 3, "lock"); }, false, nullptr},
      {"a boss, unseen",
       [](HoldBoard& f) {
         f.mem.set32(kEnemy, kBossRoutine);
         f.kinds[kEnemy] = 2;
       },
       true, &Typing::bossHitsHeld},
      {"a barrage shot", [](HoldBoard& f) { f.mem.set32(kEnemy, kBarrage); }, true, &Typing::bossHitsHeld},
      {"a boss after a missed window",
       [](HoldBoard& f) {
         f.target(kEnemy, kBossRoutine, 2, "sentence");
         f.t.windowMissed = true;
       },
       false, nullptr},
      {"in a boss fight, a shot with no word",
       [](HoldBoard& f) {
         f.t.sentenceSeen = true;
         f.mem.set32(kEnemy, kWalk);
       },
       true, &Typing::bossFightHitsHeld},
      {"in a boss fight, the boss",
       [](HoldBoard& f) {
         f.t.sentenceSeen = true;
         f.target(kEnemy, kBossRoutine, 2, "sentence");
       },
       true, &Typing::bossHitsHeld},
      {"in a boss fight, after a missed window",
       [](HoldBoard& f) {
         f.t.sentenceSeen = f.t.windowMissed = true;
         f.mem.set32(kEnemy, kWalk);
       },
       false, nullptr},
      {"in a boss fight, an enemy with its own word goes by the rules",
       [](HoldBoard& f) {
         f.t.sentenceSeen = true;
         f.target(kEnemy, kWalk, 0, "word");
         f.boxUpSince(kEnemy, f.t.now - 100);
       },
       false, nullptr},
      {"holds 1, no attack due",
       [](HoldBoard& f) {
         f.t.config.attackHold = 1;
         f.target(kOther, kWalk, 0, "word").attackDue = f.t.now + 1;
       },
       true, nullptr},
      {"holds 1, an attack due",
       [](HoldBoard& f) {
         f.t.config.attackHold = 1;
         f.target(kOther, kWalk, 0, "word").attackDue = f.t.now;
       },
       false, nullptr},
      {"a let-go strike lands",
       [](HoldBoard& f) {
         f.target(kEnemy, kBossRoutine, 2, "sentence");
         f.t.letGoTask = kEnemy;
         f.t.letGoUntil = f.t.now + 1;
       },
       false, nullptr},
      {"a blocked let-go strike is held",
       [](HoldBoard& f) {
         f.t.letGoTask = f.t.strikeTask = kEnemy;
         f.t.letGoUntil = f.t.now + 1;
         f.t.strikeBlocked = true;
       },
       true, &Typing::blockedHitsHeld},
  };
  for (const auto& c : cases) {
    HoldBoard f;
    f.current(kEnemy);
    c.set(f);
    const std::uint32_t before = c.counter ? f.t.*c.counter : 0;
    EXPECT_EQ(f.t.holdsHit(0), c.held) << c.what;
    if (c.counter) {
      EXPECT_EQ(f.t.*c.counter, before + 1) << c.what;
    }
    // A hit that goes through is noted for the log; a held one is not.
    EXPECT_EQ(f.t.hitNoteTask, c.held ? 0u : kEnemy) << c.what;
    EXPECT_EQ(f.t.letGoHitLanded, std::string(c.what) == "a let-go strike lands") << c.what;
  }
}

TEST_F(TypingHolds, AChaserWaitsWhileTheRescueCanBeTyped) {
  mem.setf32(kEnemy + 0x20, 12.5f);
  mem.setf32(kEnemy + 0x28, -3);
  mem.set32(kEnemy, kWalk);
  // No word: it waits rescueWait (4 s on difficulty 2) from its first ask.
  EXPECT_TRUE(t.holdsPrey(kEnemy));
  EXPECT_EQ(t.preyStart[kEnemy].x, 12.5f);
  EXPECT_EQ(t.preyStart[kEnemy].y, -3);
  mem.setf32(kEnemy + 0x20, 40);
  t.now += 239;
  EXPECT_TRUE(t.holdsPrey(kEnemy));
  EXPECT_EQ(t.preyStart[kEnemy].x, 12.5f);  // where it was first held
  t.now += 1;
  EXPECT_FALSE(t.holdsPrey(kEnemy));
  // A padlock with a word on the screen keeps it waiting.
  auto& lock = target(kLock, kPadlock, 3, "open");
  EXPECT_TRUE(t.holdsPrey(kEnemy));
  lock.lastSeen = t.now - 3;
  EXPECT_FALSE(t.holdsPrey(kEnemy));

  // With its own word it waits until the rescue is due, or while its word
  // is being shot.
  auto& e = target(kEnemy, kWalk, 0, "save");
  e.rescueDue = t.now + 1;
  EXPECT_TRUE(t.holdsPrey(kEnemy));
  e.rescueDue = t.now;
  EXPECT_FALSE(t.holdsPrey(kEnemy));
  e.shotsLeft = 1;
  EXPECT_TRUE(t.holdsPrey(kEnemy));
}

TEST_F(TypingHolds, WithoutARescueWaitOnlyALockHoldsAChaser) {
  t.config.rescueWait[2] = 0;
  mem.set32(kEnemy, kWalk);
  EXPECT_FALSE(t.holdsPrey(kEnemy));  // no targets at all
  auto& e = target(kEnemy, kWalk, 0, "save");
  e.rescueDue = t.now + 100;
  EXPECT_FALSE(t.holdsPrey(kEnemy));  // its word does not hold it
  target(kLock, kPadlock, 3, "open");
  e.prompt.clear();
  EXPECT_TRUE(t.holdsPrey(kEnemy));
  e.shotsLeft = 2;
  e.prompt = "save";
  EXPECT_TRUE(t.holdsPrey(kEnemy));  // being shot
}

struct TypingHoldsBoss : TypingHolds {
  TypingHoldsBoss() {
    target(kBoss, kBossRoutine, 2, "a long sentence");
    t.sentenceFrom = t.now + 1000;  // resting between sentences
  }
  // One frame of the fight: the sentence is seen, the boss asks.
  bool ask() {
    t.sentenceSeenAt = t.now;
    return t.holdsBoss(kBoss);
  }
};

TEST_F(TypingHoldsBoss, AStrikeIsAnnouncedHeldThroughItsWarningThenLetGo) {
  // Difficulty 2: strikes 7 s apart, a 0.8 s warning, let go for 6 s.
  const std::uint64_t start = t.now;
  EXPECT_TRUE(ask());
  EXPECT_EQ(t.strikeTask, kBoss);
  EXPECT_EQ(t.strikeStart, start);
  EXPECT_EQ(t.sentenceFrom, start);  // the sentence opens at once
  EXPECT_EQ(t.strikeEnd, start + 48);
  EXPECT_EQ(t.nextStrikeAt, start + 420);
  t.now = start + 47;
  EXPECT_TRUE(ask());
  t.strikeBlocked = true;
  t.now = start + 48;
  EXPECT_FALSE(ask());
  EXPECT_EQ(t.strikeEnd, 0u);
  EXPECT_EQ(t.counterShotAt, start + 60);
  EXPECT_EQ(t.freedStrikes, 1u);
  EXPECT_EQ(t.strikesLetGo, 1u);
  EXPECT_EQ(t.letGoTask, kBoss);
  EXPECT_EQ(t.letGoUntil, start + 48 + 360);
  t.now = start + 407;
  EXPECT_FALSE(ask());
  t.now = start + 408;
  EXPECT_TRUE(ask());  // the sentence is open: held again
  EXPECT_EQ(t.strikesLetGo, 1u);
}

TEST_F(TypingHoldsBoss, ALandedLetGoHitEndsItsWindowAfterTheFrame) {
  t.letGoTask = kBoss;
  t.letGoUntil = t.now + 360;
  current(kBoss);
  EXPECT_FALSE(t.holdsHit(0));  // the let-go strike lands
  EXPECT_TRUE(t.letGoHitLanded);
  t.after(rt);
  EXPECT_FALSE(t.letGoHitLanded);
  EXPECT_EQ(t.strikesLanded, 1u);
  EXPECT_LE(t.letGoUntil, t.now);
  // The next frame's hits are no longer the let-go strike's.
  t.installHooks(rt);
  t.holdsHit(0);
  EXPECT_FALSE(t.letGoHitLanded);
  t.after(rt);
  EXPECT_EQ(t.strikesLanded, 1u);
}

TEST_F(TypingHoldsBoss, RestingBossesWaitForTheNextStrike) {
  t.nextStrikeAt = t.now + 5;
  EXPECT_TRUE(ask());
  EXPECT_EQ(t.strikeTask, 0u);
  // No letters to block with: no strike ever starts.
  t.config.bossBlockLetters[2] = 0;
  t.now += 100;
  EXPECT_TRUE(ask());
  EXPECT_EQ(t.strikeTask, 0u);
  EXPECT_EQ(t.bossHeldFrames, 2u);
  // A projectile's word on the screen holds it as well.
  t.config.bossBlockLetters[2] = 2;
  target(kShot, kBat, 1, "x");
  EXPECT_TRUE(ask());
  EXPECT_EQ(t.strikeTask, 0u);
}

TEST_F(TypingHoldsBoss, AMissedWindowLetsTheBossGoAtOnce) {
  t.sentenceFrom = t.now;
  EXPECT_TRUE(ask());
  t.windowMissed = true;
  t.strikeTask = kOther;
  EXPECT_FALSE(ask());
  EXPECT_EQ(t.strikeTask, 0u);
  EXPECT_EQ(t.letGoUntil, t.now + 360);
  t.now += 1;
  EXPECT_FALSE(ask());  // let go
  EXPECT_EQ(t.strikesLetGo, 1u);
}

TEST_F(TypingHoldsBoss, AnUnseenSentenceHoldsTheBoss240FramesAtMost) {
  t.sentenceFrom = t.now;
  t.sentenceSeenAt = t.now - 31;
  const std::uint64_t first = t.now;
  EXPECT_TRUE(t.holdsBoss(kBoss));
  EXPECT_EQ(t.noSentenceSince, first);
  t.now = first + 240;
  EXPECT_TRUE(t.holdsBoss(kBoss));
  t.now = first + 241;
  EXPECT_FALSE(t.holdsBoss(kBoss));
  EXPECT_EQ(t.unseenBossAsks, 1u);
  // Seen again, the count starts over.
  EXPECT_TRUE(ask());
  EXPECT_EQ(t.noSentenceSince, 0u);
}

TEST_F(TypingHoldsBoss, ABossWhoseLifeWentWithTheSentencesIsNotHeld) {
  t.targets[kBoss].lifeLeft = 0;
  EXPECT_FALSE(ask());
  EXPECT_EQ(t.unseenBossAsks, 1u);
}

TEST_F(TypingHolds, ABallThrowIsTheBallInItsThrowingPose) {
  constexpr std::uint32_t kRecord = 0x602000;
  struct Case {
    const char* what;
    std::uint32_t routine, record;
    std::int16_t motion, pose;
    bool thrown;
  } cases[] = {
      {"thrown", kBall, kRecord, 633, 33, true},
      {"another pose", kBall, kRecord, 633, 32, false},
      {"another motion", kBall, kRecord, 634, 33, false},
      {"no record", kBall, 0, 633, 33, false},
      {"another routine", kWalk, kRecord, 633, 33, false},
  };
  for (const auto& c : cases) {
    mem.set32(kShot, c.routine);
    mem.set32(kShot + 0x37C, c.record);
    mem.set16(kRecord + 2, std::uint16_t(c.motion));
    mem.set16(kShot + 0x66, std::uint16_t(c.pose));
    EXPECT_EQ(Typing::isBallThrow(rt, kShot), c.thrown) << c.what;
  }
}

struct TypingHoldsBody : TypingHolds {
  test::BodyParts body{mem, 0x604000};
  std::uint32_t part(float x, float y, float depth, float radius, const std::vector<std::uint32_t>& children = {}) {
    return body.part(x, y, depth, radius, children);
  }
};

TEST_F(TypingHoldsBody, BodyCirclesAreThePartsBeforeTheCameraOnScreen) {
  const std::uint32_t hand = part(10, -20, 62, 2);
  const std::uint32_t behind = part(0, 0, 1, 5, {hand});  // its own child still counts
  const std::uint32_t head = part(-31, 62, 124, 4);
  const std::uint32_t noRadius = part(5, 5, 50, 0);
  const std::uint32_t root = part(0, 0, 0, 0, {head, behind, noRadius});
  mem.set32(kEnemy + 0xC8, root);
  std::vector<Typing::Circle> circles{{1, 2, 3}};
  ASSERT_TRUE(Typing::bodyCircles(rt, kEnemy, circles));
  ASSERT_EQ(circles.size(), 2u);
  EXPECT_FLOAT_EQ(circles[0].x, -124);
  EXPECT_FLOAT_EQ(circles[0].y, 248);
  EXPECT_FLOAT_EQ(circles[0].radius, 16);
  EXPECT_FLOAT_EQ(circles[1].x, 80);
  EXPECT_FLOAT_EQ(circles[1].y, -160);
  EXPECT_FLOAT_EQ(circles[1].radius, 16);

  // Every part behind the camera: none, and the list is emptied.
  mem.setf32(head + 0x64, 0.5f);
  mem.setf32(hand + 0x64, -3);
  EXPECT_FALSE(Typing::bodyCircles(rt, kEnemy, circles));
  EXPECT_TRUE(circles.empty());
  mem.set32(kEnemy + 0xC8, 0);
  EXPECT_FALSE(Typing::bodyCircles(rt, kEnemy, circles));
}

TEST_F(TypingHoldsBody, ABodyThatLinksBackIntoItselfEndsItsWalk) {
  const std::uint32_t a = part(1, 1, 10, 1);
  const std::uint32_t root = part(0, 0, 0, 0, {a});
  // Each part lists itself and the root 64 times over.
  std::vector<std::uint32_t> loop;
  for (int i = 0; i < 40; ++i) loop.insert(loop.end(), {a, root});
  body.childrenOf(a, loop);
  mem.set32(kEnemy + 0xC8, root);
  std::vector<Typing::Circle> circles;
  EXPECT_TRUE(Typing::bodyCircles(rt, kEnemy, circles));
  EXPECT_LE(circles.size(), 4096u);
}

}  // namespace
}  // namespace vesk::game
