// The step after each game frame: attacks and hits on player one and the
// renewed attack waits, the boss life rules, the prompt check of
// projectiles, the word boxes following their targets, the outcome of the
// finished words' shots, what the frame was not allowed to move, the frame
// at which the game took a strike, the hits the grace hold let through and
// the enemies killed by letters.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "game/typing/typing.h"
#include "port/game.h"
#include "tests/support/typing_board.h"

namespace vesk::game {
namespace {

using A = port::A;
constexpr std::uint32_t kWalk = 0x90000, kBossRoutine = 0x90100, kShot = 0x90200;

struct TypingAfter : ::testing::Test, test::TypingBoard {
  TypingAfter() {
    rt.frameNumber = 1000;
    t.now = rt.frameNumber;
  }
  // The frame ran under the hooks with player one neither targeted nor hit
  // before it.
  void underHooks() {
    t.installHooks(rt);
    t.preFrameByte = 0;
    t.preFrameWord = 0;
  }
  Typing::Target& waiting(std::uint32_t task, std::uint64_t due) {
    Typing::Target& w = t.targets[task];
    w.task = task;
    w.generation = 1;
    w.prompt = "cat";
    w.attackStart = 1;
    w.attackDue = due;
    return w;
  }
  std::string after() {
    testing::internal::CaptureStdout();
    t.after(rt);
    return testing::internal::GetCapturedStdout();
  }
};

TEST_F(TypingAfter, AHitAndAnAttackInOneFrameCountOnceAndRenewTheDueWaits) {
  const std::uint32_t due = place(1, kWalk, "enemy_walk", 0, 0);
  const std::uint32_t later = place(2, kWalk, "enemy_walk", 0, 10);
  const std::uint32_t unset = place(3, kWalk, "enemy_walk", 0, 20);
  waiting(due, 990);
  waiting(later, 1010);
  waiting(unset, 0).attackStart = 0;
  underHooks();
  mem.set8(A::kSeatTargets, 1);
  mem.set32(A::kInvuln, 30);
  t.wordLevel = 0;
  t.cleanWords = 5;
  after();
  EXPECT_EQ(t.attacksBegun, 1u);
  EXPECT_EQ(t.hitCount, 1);
  EXPECT_EQ(t.stats.hitsTaken, 1u);
  EXPECT_EQ(t.chapterStats.hitsTaken, 1u);
  EXPECT_EQ(t.lastHitFrame, 1000u);
  EXPECT_EQ(t.wordLevel, -1);
  EXPECT_EQ(t.cleanWords, 0);
  EXPECT_EQ(t.hitsByName["(other)"], 1u);
  EXPECT_EQ(t.targets[due].attackDue, 1000u + 120) << "hit_reset 2.0 s at difficulty 2";
  EXPECT_EQ(t.targets[later].attackDue, 1010u) << "not yet due";
  EXPECT_EQ(t.targets[unset].attackDue, 0u) << "no wait set, none renewed";
  EXPECT_EQ(port::gAttackHold, nullptr) << "the hooks are released";

  // The next frame: still targeted and hit, nothing new.
  rt.frameNumber = t.now = 1001;
  underHooks();
  t.preFrameByte = 1;
  t.preFrameWord = 30;
  after();
  EXPECT_EQ(t.attacksBegun, 1u);
  EXPECT_EQ(t.hitCount, 1);

  // Without the hooks no attack is looked for.
  t.preFrameByte = 0;
  t.preFrameWord = 0;
  after();
  EXPECT_EQ(t.attacksBegun, 1u);
}

TEST_F(TypingAfter, TheRenewedWaitFollowsTheAttackHoldRule) {
  struct Case {
    int hold, difficulty;
    std::uint64_t wait;
  } cases[] = {{1, 0, 132}, {2, 4, 60}, {0, 1, 150}};
  for (const auto& c : cases) {
    const std::uint32_t enemy = place(1, kWalk, "enemy_walk", 0, 0);
    t.config.attackHold = c.hold;
    t.difficulty = c.difficulty;
    waiting(enemy, 1000);
    underHooks();
    t.lastAttackFrame = 900;
    mem.set8(A::kSeatTargets, 1);
    after();
    EXPECT_EQ(t.targets[enemy].attackDue, 1000 + c.wait) << c.hold << " " << c.difficulty;
    EXPECT_EQ(t.shortestHitGap, 100u);
    mem.set8(A::kSeatTargets, 0);
  }
}

TEST_F(TypingAfter, AHitTellsHowLongTheHittersBoxHadBeenUp) {
  const std::uint32_t fresh = place(1, kWalk, "enemy_walk", 0, 0);
  const std::uint32_t member = place(2, kWalk, "enemy_walk", 0, 0);
  waiting(fresh, 0);
  waiting(member, 0).leader = fresh;
  t.shown[fresh] = {1, 999, "cat", 0, 985};
  struct Case {
    std::uint32_t hitter;
    std::uint64_t upSince;
    std::uint32_t freshHits, staleHits;
  } cases[] = {{fresh, 985, 1, 0}, {member, 979, 1, 1}, {0x600000 + 0x400 * 9, 0, 1, 1}};
  for (const auto& c : cases) {
    t.shown[fresh].shownAgain = c.upSince;
    underHooks();
    t.hitNote = "enemy_walk (attack)";
    t.hitNoteTask = c.hitter;
    mem.set32(A::kInvuln, 1);
    after();
    EXPECT_EQ(t.hitsFreshBox, c.freshHits);
    EXPECT_EQ(t.hitsStaleBox, c.staleHits);
  }
  EXPECT_EQ(t.hitsByName["enemy_walk (attack)"], 3u);
}

struct TypingAfterBoss : TypingAfter {
  std::uint32_t boss = 0;
  TypingAfterBoss() {
    boss = place(5, kBossRoutine, "hermit_frame", TypingBot::kBoss, 0);
    t.config.bossDamageX = 3;
    t.config.bossSentences[2] = 6;
  }
  // The boss had `was` life before the frame and `is` after it.
  std::int16_t hit(std::int16_t was, std::int16_t is, std::int16_t full = 0) {
    mem.set16(boss + 0x72, std::uint16_t(full));
    mem.set16(boss + 0x70, std::uint16_t(is));
    t.bossHp = {{boss, 1, was}};
    t.after(rt);
    EXPECT_TRUE(t.bossHp.empty());
    return life(boss);
  }
};

TEST_F(TypingAfterBoss, OutsideTheSentencesAHitIsMultipliedOrRaisedToAShare) {
  EXPECT_EQ(hit(100, 90), 70) << "boss_damage_x 3";
  EXPECT_EQ(hit(12, 2), 1) << "never below 1";
  EXPECT_TRUE(t.bossDamaged);
  EXPECT_EQ(hit(100, 100), 100);
  EXPECT_FALSE(t.bossDamaged);
  // 300 life over 6 sentences: a share is 50.
  EXPECT_EQ(hit(200, 180, 300), 150);
  EXPECT_EQ(hit(200, 140, 300), 140);
  EXPECT_EQ(hit(30, 20, 300), 1);
}

TEST_F(TypingAfterBoss, BlockedStrikesKeptLivesAndSentenceTargetsRuleTheDamage) {
  // A strike blocked 5 frames ago, no sentence since: the damage is undone.
  t.blockTick = 995;
  t.sentenceDoneAt = 900;
  EXPECT_EQ(hit(100, 90), 100);
  t.sentenceDoneAt = 996;
  EXPECT_EQ(hit(100, 90), 70) << "a sentence finished after the block";
  t.blockTick = 0;

  // A boss without a target keeps the life its last sentence left it.
  t.bossLifeLeft[boss] = 40;
  EXPECT_EQ(hit(40, 10), 40);
  EXPECT_EQ(hit(40, 0), 0) << "down: left alone, and forgotten";
  EXPECT_FALSE(t.bossLifeLeft.contains(boss));
  EXPECT_EQ(t.bossRestUntil, 1000u + 600) << "it rests";

  // With a target: a life to keep equal to the old life is written back, 0
  // lets the damage stand.
  Typing::Target& sentence = t.targets[boss];
  sentence.generation = 1;
  sentence.lifeLeft = 80;
  EXPECT_EQ(hit(80, 70), 80);
  sentence.lifeLeft = 0;
  EXPECT_EQ(hit(80, 70), 70);
  // A boss that is gone is not touched.
  mem.set32(boss + 8, 2);
  EXPECT_EQ(hit(80, 70), 70);
}

TEST_F(TypingAfter, AProjectileWithoutAWordIsReportedOnceAfterTwentyFrames) {
  const std::uint32_t shot = place(4, kShot, "fireball_fly", TypingBot::kProjectile, 0);
  const std::uint32_t timely = place(6, kShot, "fireball_fly", TypingBot::kProjectile, 0);
  EXPECT_EQ(after(), "");
  EXPECT_EQ(t.checksSeen, 2u);
  t.targets[timely].prompt = "x";
  for (int i = 0; i < 20; ++i) {
    rt.frameNumber = ++t.now;
    EXPECT_EQ(after(), "") << i;
  }
  EXPECT_EQ(t.checksTimely, 1u);
  rt.frameNumber = ++t.now;
  char line[160];
  std::snprintf(line, sizeof line,
                "frame 1021: QWEL PROMPT CHECK: %X fireball_fly on the screen 21 frames with no prompt\n", shot);
  EXPECT_EQ(after(), line);
  rt.frameNumber = ++t.now;
  EXPECT_EQ(after(), "") << "once";
  EXPECT_EQ(t.checksMissing, 1u);

  // A new object in the same record is watched afresh.
  mem.set32(shot + 8, 2);
  after();
  EXPECT_EQ(t.checksSeen, 3u);
}

TEST_F(TypingAfter, WordBoxesFollowSmallMovesOfTheirTargets) {
  const std::uint32_t enemy = place(1, kWalk, "enemy_walk", 0, 50);
  waiting(enemy, 0);
  struct Case {
    float toX, toY;
    int kind;
    float dx, dy;
  } cases[] = {{60, -20, 0, 10, -20}, {200, 0, 0, 0, 0}, {60, -20, 2, 0, 0}};
  for (const auto& c : cases) {
    Typing::Label l;
    l.task = enemy;
    l.kind = c.kind;
    l.dx = 99;
    t.labels = {l};
    t.aimAt[enemy] = {50, 0};
    objects[enemy].x = c.toX;
    objects[enemy].y = c.toY;
    after();
    EXPECT_FLOAT_EQ(t.labels[0].dx, c.dx) << c.toX;
    EXPECT_FLOAT_EQ(t.labels[0].dy, c.dy) << c.toX;
    EXPECT_TRUE(t.aimAt.empty());
  }
}

TEST_F(TypingAfter, FinishedWordsShotsAreDecidedByTheirKind) {
  struct Case {
    const char* what;
    int kind;
    bool gone;
    std::uint16_t state;
    int hitsBetween;
    bool expired;
    int killed;  // -1 still open
  } cases[] = {
      {"a bat that went", 0, true, 0, 0, false, 1},
      {"a bat in its falling state", 0, false, 5, 0, false, 1},
      {"a bat still flying", 0, false, 0, 0, false, -1},
      {"a bat that outlived the watch", 0, false, 0, 0, true, 0},
      {"a projectile that went", 1, true, 0, 0, false, 1},
      {"a projectile that went after a hit", 1, true, 0, 1, false, 0},
      {"a projectile that hit first", 1, false, 0, 1, false, 0},
      {"a small creature in another state", 2, false, 3, 0, false, 1},
      {"an item still shootable", 3, false, 0, 0, false, -1},
  };
  for (const auto& c : cases) {
    const std::uint32_t task = place(3, kWalk, "bat_st3_circle", 0, 0);
    t.stats = {};
    t.hitCount = 0;
    t.follows = {{task, 1, kWalk, 0, 1000, 0, c.kind}};
    if (c.gone) mem.set32(task, 0);
    mem.set16(task + 0x5C, c.state);
    t.hitCount = c.hitsBetween;
    if (c.expired) rt.frameNumber = 1001;
    after();
    rt.frameNumber = 1000;
    EXPECT_EQ(t.follows.size(), c.killed < 0 ? 1u : 0u) << c.what;
    const std::uint32_t kills[] = {t.stats.batsKilled, t.stats.projectilesKilled, t.stats.smallKilled,
                                   t.stats.itemsBroken};
    EXPECT_EQ(kills[c.kind], c.killed == 1 ? 1u : 0u) << c.what;
  }
}

TEST_F(TypingAfter, HeldCaptorsStayPutAndSlowedProjectilesCoverTheirShare) {
  const std::uint32_t captor = place(1, kWalk, "enemy_walk", 0, 0);
  mem.setf32(captor + 0x20, 30);
  mem.setf32(captor + 0x28, 90);
  t.preyStart[captor] = {10, 70};
  const std::uint32_t shot = place(2, kShot, "axe_fly", TypingBot::kProjectile, 0);
  const auto raw = [](float f) {
    std::uint32_t u = 0;
    std::memcpy(&u, &f, sizeof u);
    return u;
  };
  t.projPos = {{shot, 1, raw(0), raw(10), raw(100), 0.25f}};
  mem.setf32(shot + 0x20, 8);
  mem.setf32(shot + 0x24, 10);
  mem.setf32(shot + 0x28, 60);
  after();
  EXPECT_FLOAT_EQ(mem.f32(captor + 0x20), 10);
  EXPECT_FLOAT_EQ(mem.f32(captor + 0x28), 70);
  EXPECT_FLOAT_EQ(mem.f32(shot + 0x20), 2);
  EXPECT_FLOAT_EQ(mem.f32(shot + 0x24), 10);
  EXPECT_FLOAT_EQ(mem.f32(shot + 0x28), 90);
  EXPECT_TRUE(t.preyStart.empty());
  EXPECT_TRUE(t.projPos.empty());
}

// The strike of the frame is confirmed once the game marked the task as
// hit (bit 0 of its byte +89), on the same object, and only the first time.
TEST_F(TypingAfter, TheFrameAStrikeWasTakenIsKeptOnce) {
  const struct {
    const char* what;
    bool hitBit, sameObject;
    std::uint64_t struckAt;
  } cases[] = {
      {"taken", true, true, 1000},
      {"not taken", false, true, 0},
      {"another object in the task", true, false, 0},
  };
  for (const auto& c : cases) {
    const std::uint32_t task = place(1, kWalk, "enemy_walk", 0, 0);
    Typing::Target& w = waiting(task, 0);
    w.role = 0;
    w.struckAt = 0;
    t.strike(rt, w);
    EXPECT_EQ(t.struckTask, task) << c.what;
    mem.set8(task + 0x59, c.hitBit ? 1 : 0);
    if (!c.sameObject) mem.set32(task + 8, 2);
    after();
    EXPECT_EQ(t.targets[task].struckAt, c.struckAt) << c.what;
    EXPECT_EQ(t.struckTask, 0u) << c.what;
  }
  // A later strike on the same target keeps the first frame.
  const std::uint32_t task = place(1, kWalk, "enemy_walk", 0, 0);
  Typing::Target& w = waiting(task, 0);
  w.struckAt = 0;
  t.strike(rt, w);
  mem.set8(task + 0x59, 1);
  after();
  rt.frameNumber = t.now = 1005;
  t.strike(rt, t.targets[task]);
  after();
  EXPECT_EQ(t.targets[task].struckAt, 1000u);
}

// A hit in a frame where the grace hold let an attack through counts as a
// grace hit; the let-through lasts one frame, hit or not.
TEST_F(TypingAfter, AHitAfterTheGraceLetAnAttackThroughIsCounted) {
  const struct {
    const char* what;
    int attackHold;  // 0: every hit is let through; 1 with no enemy due: held
    bool hit;
    std::uint32_t graceHits;
  } cases[] = {
      {"let through, hit", 0, true, 1},
      {"held, hit", 1, true, 0},
      {"let through, no hit", 0, false, 0},
  };
  for (const auto& c : cases) {
    t.graceHits = 0;
    t.config.attackHold = c.attackHold;
    underHooks();
    EXPECT_EQ(t.holdsHit(0), c.attackHold == 1) << c.what;
    mem.set32(A::kInvuln, c.hit ? 30 : 0);
    after();
    EXPECT_EQ(t.graceHits, c.graceHits) << c.what;
    EXPECT_FALSE(t.graceLetThrough) << c.what;
  }
}

// An enemy whose life a letter's shot holds and that the frame took to 0
// went down by letters: counted once, traced; one killed by its finished
// word's shots, or still alive, is not.
TEST_F(TypingAfter, AnEnemyThatWentDownWhileALetterHeldItsLifeIsCountedOnce) {
  t.trace = true;
  const struct {
    const char* what;
    std::uint8_t shot;  // 1 a letter's shot, 0 a kill shot of its finished word
    std::int16_t lifeAfter;
    std::uint32_t counted;
  } cases[] = {
      {"a letter held it, the frame took its life", 1, 0, 1},
      {"a letter held it, life 1 left", 1, 1, 0},
      {"its word's kill shot", 0, 0, 0},
  };
  for (const auto& c : cases) {
    t.heldWentDown = 0;
    const std::uint32_t task = place(1, kWalk, "enemy_walk", 0, 0);
    Typing::Target& w = waiting(task, 0);
    w.role = 0;
    w.holding = w.wentDown = false;
    w.shotsLeft = c.shot == 0 ? 1 : 0;
    ASSERT_TRUE(t.fire(rt, {task, 1, c.shot})) << c.what;
    EXPECT_EQ(w.holding, c.shot == 1) << c.what;
    mem.set16(task + 0x70, std::uint16_t(c.lifeAfter));
    std::string printed = after();
    EXPECT_EQ(t.heldWentDown, c.counted) << c.what;
    EXPECT_EQ(printed.find("QWEL held ") != std::string::npos, c.counted == 1) << c.what << ": " << printed;
    if (c.counted) {
      EXPECT_NE(printed.find("frame 1000: QWEL held 600400 went down (hp 0)\n"), std::string::npos) << printed;
    }
    printed = after();
    EXPECT_EQ(t.heldWentDown, c.counted) << c.what << ": never counted again";
    EXPECT_EQ(printed.find("QWEL held "), std::string::npos) << c.what;
  }
}

}  // namespace
}  // namespace vesk::game
