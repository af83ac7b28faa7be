// Typed keys and shots: locking, quick keys, interrupts and misses, the
// case rule, attack timers, the life held while a word is typed, the one
// shot a tick, and what the frame after the tick is handed.
#include <gtest/gtest.h>

#include "tests/support/typing_board.h"

namespace vesk::game {
namespace {

constexpr std::uint32_t kZombie = 0x90000, kBat = 0x90100, kAxe = 0x90200, kBoss = 0x90300, kCarrier = 0x90400,
                        kBall = 0x90500;

struct TypingInput : ::testing::Test, test::TypingBoard {
  TypingInput() {
    // Something was shown last tick, so keys count.
    t.labels.resize(1);
  }
  // A target with the word, made by a first tick.
  std::uint32_t withWord(int i, std::uint32_t routine, const char* name, int kind, float x, const std::string& word,
                         std::int16_t life = 50) {
    const std::uint32_t a = place(i, routine, name, kind, x, 20, life);
    auto& tg = t.targets[a];
    tg.task = a;
    tg.routine = routine;
    tg.generation = 1;
    tg.role = kind;
    tg.prompt = word;
    tg.firstKeyTime = -1;
    tg.firstSeen = rt.frameNumber;
    tg.small = kind == 0 && std::string(name).starts_with("bat_");
    tg.quick = tg.small || kind == 1;
    tg.interrupts = tg.quick;
    return a;
  }
  void keepLabels() { t.labels.resize(1); }
};

TEST_F(TypingInput, KeysLockATargetAndTypeItsWord) {
  const std::uint32_t a = withWord(0, kZombie, "zombie_walk", 0, -100, "cat");
  const std::uint32_t b = withWord(1, kZombie, "zombie_walk", 0, 100, "dog");
  tick("c");
  EXPECT_EQ(t.locked, a);
  EXPECT_EQ(target(a)->typed, 1u);
  EXPECT_EQ(t.stats.letters, 1u);
  EXPECT_EQ(t.keyTask, a);
  ASSERT_EQ(t.shots.size(), 0u);  // the letter's shot fired at once
  EXPECT_EQ(life(a), 30000);      // held alive while its word is typed
  EXPECT_TRUE(target(a)->holding);
  keepLabels();
  tick("ax");  // "x" is a miss on the lock
  EXPECT_EQ(target(a)->typed, 2u);
  EXPECT_TRUE(target(a)->missed);
  EXPECT_EQ(t.stats.misses, 1u);
  EXPECT_EQ(t.stats.keyMisses['t'], 1u);
  EXPECT_EQ(t.stats.wordMisses["cat"], 1u);
  EXPECT_EQ(t.combo, 0u);
  keepLabels();
  tick("t");
  EXPECT_EQ(t.locked, 0u);
  EXPECT_EQ(target(a)->shotsLeft, 180 - 1);  // finished; its kill shot fired
  EXPECT_EQ(target(a)->killingShots, 1);
  EXPECT_EQ(life(a), 1);
  EXPECT_EQ(t.stats.words, 1u);
  EXPECT_EQ(target(b)->typed, 0u);
}

TEST_F(TypingInput, AKeyWithNothingShownIsIgnored) {
  withWord(0, kZombie, "zombie_walk", 0, 0, "cat");
  t.labels.clear();
  tick("c");
  EXPECT_EQ(t.keysIgnored, 1u);
  EXPECT_EQ(t.locked, 0u);
  EXPECT_EQ(t.stats.misses, 0u);
  // Something shown, nothing to lock onto: a miss.
  keepLabels();
  tick("q");
  EXPECT_EQ(t.stats.misses, 1u);
}

TEST_F(TypingInput, QuickKeysFinishAQuickWordAndKeepTheLock) {
  const std::uint32_t z = withWord(0, kZombie, "zombie_walk", 0, 0, "hen");
  const std::uint32_t bat = withWord(1, kBat, "bat_st3_circle", 0, -100, "g");
  tick("h");
  ASSERT_EQ(t.locked, z);
  keepLabels();
  tick("g");
  EXPECT_EQ(t.quickTyped, 1u);
  EXPECT_GT(target(bat)->shotsLeft, 0);
  EXPECT_EQ(t.locked, z);
  EXPECT_EQ(target(z)->typed, 1u);

  // The lock's next letter is the quick key: it goes to the lock.
  target(z)->prompt = "hgx";
  const std::uint32_t bat2 = withWord(2, kBat, "bat_st3_circle", 0, -100, "g");
  keepLabels();
  tick("g");
  EXPECT_EQ(target(z)->typed, 2u);
  EXPECT_EQ(target(bat2)->shotsLeft, 0);

  // No quick target and no word to begin: ignored, not a miss.
  t.locked = 0;
  t.targets.erase(bat2);
  const std::uint32_t misses = t.stats.misses;
  keepLabels();
  tick("h");
  EXPECT_EQ(t.quickIgnored, 1u);
  EXPECT_EQ(t.stats.misses, misses);
}

TEST_F(TypingInput, AWrongKeyThatBeginsAProjectileMovesTheLock) {
  const std::uint32_t z = withWord(0, kZombie, "zombie_walk", 0, 0, "cat");
  const std::uint32_t axe = withWord(1, kAxe, "flying_axe_frame", 1, 100, "kx");
  target(axe)->quick = false;
  tick("c");
  keepLabels();
  tick("k");
  EXPECT_EQ(t.locked, axe);
  EXPECT_EQ(target(axe)->typed, 1u);
  EXPECT_EQ(t.resumeTask, z);
  EXPECT_EQ(t.stats.misses, 0u);
  keepLabels();
  tick("x");
  // The projectile's word is done: the interrupted word is taken up again.
  EXPECT_EQ(t.locked, z);
  EXPECT_EQ(t.resumeTask, 0u);
}

TEST_F(TypingInput, CapitalsCountFromTheirDifficultyOn) {
  struct Case {
    int difficulty;
    bool locks;
  } cases[] = {{2, true}, {3, false}};
  for (const auto& c : cases) {
    t.difficulty = c.difficulty;
    t.locked = 0;
    const std::uint32_t z = withWord(0, kZombie, "zombie_walk", 0, 0, "cat");
    keepLabels();
    tick("C");
    EXPECT_EQ(t.locked == z, c.locks) << c.difficulty;
    t.targets.clear();
  }
}

TEST_F(TypingInput, FragileEnemiesGetNoLetterShots) {
  test::CueAudio audio;
  rt.audio = &audio;
  const std::uint32_t z = withWord(0, kZombie, "zombie_walk", 0, 0, "cat", 10);
  tick("c");
  EXPECT_EQ(life(z), 10);
  EXPECT_FALSE(target(z)->holding);
  EXPECT_EQ(audio.cues, std::vector<std::uint32_t>{0xA01208});
  EXPECT_EQ(rt.gunInput[0].fire, 0);
  rt.audio = nullptr;
}

TEST_F(TypingInput, ABossShotGoesBeforeAKillShot) {
  const std::uint32_t boss = withWord(0, kBoss, "chariot_frame", 2, 0, "a long sentence", 900);
  target(boss)->bossShots = 1;
  t.bossMain = boss;
  const std::uint32_t z = withWord(1, kZombie, "zombie_walk", 0, 60, "cat");
  target(z)->shotsLeft = 10;
  tick();
  EXPECT_EQ(rt.gunInput[0].x, 0);  // at the boss
  EXPECT_EQ(target(boss)->bossShots, 0);
  EXPECT_EQ(target(boss)->nextShotAt, rt.frameNumber + 6);
  EXPECT_EQ(t.bossHpUntil, rt.frameNumber + 8);
  EXPECT_EQ(target(z)->shotsLeft, 10);
  ASSERT_EQ(t.bossHp.size(), 1u);
  EXPECT_EQ(t.bossHp[0].life, 900);
  tick();
  EXPECT_EQ(rt.gunInput[0].x, 60);  // now the kill shot
  EXPECT_EQ(target(z)->shotsLeft, 9);
}

TEST_F(TypingInput, OneQueuedShotATick) {
  const std::uint32_t a = withWord(0, kZombie, "zombie_walk", 0, -30, "cat");
  const std::uint32_t b = withWord(1, kZombie, "zombie_walk", 0, 30, "dog");
  t.shots = {{a, 1, 0}, {b, 1, 0}, {b, 7, 0}};
  tick();
  EXPECT_EQ(rt.gunInput[0].x, -30);
  EXPECT_EQ(t.shots.size(), 2u);
  tick();
  EXPECT_EQ(rt.gunInput[0].x, 30);
  tick();
  EXPECT_EQ(rt.gunInput[0].fire, 0);  // a shot at a reused record is dropped
  EXPECT_TRUE(t.shots.empty());
}

TEST_F(TypingInput, QuickKillShotsThatNeverLandGiveTheWordUp) {
  const std::uint32_t bat = withWord(0, kBat, "bat_st3_circle", 0, 0, "g");
  target(bat)->shotsLeft = 2;
  objects[bat].onScreen = false;  // nothing to aim at
  objects[bat].kind = 0;
  tick();
  // The shot failed: it is struck at once instead.
  EXPECT_EQ(target(bat)->itemHits, 1);
  EXPECT_EQ(target(bat)->lastStrike, rt.frameNumber);
  tick();
  // Struck and pending: it counts as dead and goes.
  EXPECT_EQ(target(bat), nullptr);

  const std::uint32_t z = withWord(1, kZombie, "zombie_walk", 0, 0, "cat", 70);
  target(z)->shotsLeft = 1;
  target(z)->savedLife = 70;
  objects[z].onScreen = false;
  mem.set16(z + 0x70, 1);
  tick();
  ASSERT_NE(target(z), nullptr);
  EXPECT_EQ(target(z)->shotsLeft, 0);
  EXPECT_EQ(life(z), 70);  // given back by giving up
  EXPECT_NE(target(z)->prompt, "");
  EXPECT_EQ(target(z)->noLockUntil, rt.frameNumber + 61);
}

TEST_F(TypingInput, AttacksWaitForTheWordAndComeOneAfterAnother) {
  const int d = 2;
  const std::uint32_t a = withWord(0, kZombie, "zombie_walk", 0, -30, "cat");
  const std::uint32_t b = withWord(1, kZombie, "zombie_walk", 0, 30, "dogs");
  tick();
  const std::uint64_t now = rt.frameNumber;
  const auto frames = [](float s) { return Typing::framesOf(s); };
  const auto& c = t.config;
  EXPECT_EQ(target(a)->attackStart, now);
  EXPECT_EQ(target(a)->attackDue, now + frames(c.attackWait[d] + 3 * c.attackPerLetter[d]));
  EXPECT_EQ(target(b)->attackDue,
            target(a)->attackDue + frames(4 * c.attackPerLetter[d] + c.attackQueue[d]));
}

TEST_F(TypingInput, TheFrameIsHandedWhatItNeeds) {
  const std::uint32_t ball = place(0, kBall, "iron_ball_follow", 1, 0);
  const std::uint32_t axe = withWord(1, kAxe, "flying_axe_frame", 1, 40, "k");
  const std::uint32_t carrier = withWord(2, kCarrier, "kind32_carry_wait", 0, -40, "cat");
  mem.set32(ball + 0x20, 0x11111111);
  mem.set8(A::kSeatTargets, 0x7F);
  mem.set32(A::kInvuln, 0x1234);
  tick();
  ASSERT_NE(target(ball), nullptr);
  EXPECT_EQ(t.preFrameByte, 0x7F);
  EXPECT_EQ(t.preFrameWord, 0x1234);
  // The ball counts without a word; the axe is slowed by its velocity.
  ASSERT_EQ(t.projPos.size(), 1u);
  EXPECT_EQ(t.projPos[0].task, ball);
  EXPECT_EQ(t.projPos[0].x, 0x11111111u);
  EXPECT_FLOAT_EQ(t.projPos[0].speed, t.config.ballSpeed[2]);
  (void)axe;
  // The carrier's attack is held (not due yet): it does not throw.
  EXPECT_EQ(mem.s32(carrier + 0x2EC), 2);
  t.locked = carrier;
  tick();
  EXPECT_EQ(t.lockSeen, carrier);
  EXPECT_EQ(t.lockSince, rt.frameNumber);
}

TEST_F(TypingInput, OnlyAnOpenSentenceInFrontCanBeTyped) {
  const std::uint32_t boss = withWord(0, kBoss, "chariot_frame", 2, 0, "ab", 900);
  t.sentenceFrom = 100;
  tick("a");
  EXPECT_EQ(t.bossMain, boss);
  EXPECT_EQ(t.locked, 0u);
  EXPECT_EQ(t.stats.misses, 1u);
  t.sentenceFrom = 0;
  keepLabels();
  tick("ab");
  EXPECT_EQ(t.stats.bossWords, 1u);
  EXPECT_LT(life(boss), 900);  // the sentence's share of its life
}

}  // namespace
}  // namespace vesk::game
