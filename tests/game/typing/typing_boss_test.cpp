// The boss fight's steps of a tick: the sentence in front, its window,
// missed windows, strikes blocked by typing and their counter shots, the
// boss's rest and the sentence flags.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/runtime/runtime.h"
#include "game/typing/typing.h"
#include "tests/support/runtime_board.h"

namespace vesk::game {
namespace {

constexpr std::uint32_t kA = 0x600000, kB = 0x600400, kC = 0x600800, kD = 0x600C00;

struct TypingBoss : ::testing::Test, test::RuntimeBoard {
  Typing t;

  TypingBoss() {
    mem.map(0x600000, 0x10000);
    t.start(4, 7);
    t.lists["boss"] = {"the night has teeth", "run while you can", "every door is locked"};
    t.now = 1000;
  }
  // A boss sentence on a boss task with the life, seen this tick.
  Typing::Target& sentence(std::uint32_t task, const std::string& prompt, float threat = 1, std::int16_t life = 500) {
    mem.set32(task, 0x90000);
    mem.set32(task + 8, 2);
    mem.set16(task + 0x70, std::uint16_t(life));
    mem.set16(task + 0x72, 1000);
    auto& tg = t.targets[task];
    tg.task = task;
    tg.routine = 0x90000;
    tg.generation = 2;
    tg.role = 2;
    tg.prompt = prompt;
    tg.seen = true;
    tg.lastSeen = tg.firstSeen = t.now;
    tg.threat = threat;
    return tg;
  }
};

TEST_F(TypingBoss, TheSentenceInFrontIsTheLockedOneThenTheTypedThenTheLivingThenTheThreat) {
  sentence(kA, "alpha", 50);
  auto& b = sentence(kB, "bravo", 10);
  sentence(kC, "charlie", 900, 0);  // its boss is down
  auto& d = sentence(kD, "delta", 5000);
  d.seen = false;
  d.lastSeen = t.now - 61;  // out of sight too long
  t.frontSentence(rt);
  EXPECT_EQ(t.bossMain, kA);
  d.lastSeen = t.now - 60;  // still in mind
  t.frontSentence(rt);
  EXPECT_EQ(t.bossMain, kD);
  d.lastSeen = t.now - 61;
  b.typed = 1;
  t.frontSentence(rt);
  EXPECT_EQ(t.bossMain, kB);
  t.locked = kA;
  t.frontSentence(rt);
  EXPECT_EQ(t.bossMain, kA);
  // Unseen, it still counts while locked or typed.
  t.locked = kD;
  t.frontSentence(rt);
  EXPECT_EQ(t.bossMain, kD);
}

TEST_F(TypingBoss, ALivingBossOutranksAGreaterThreatAndTiesGoByTaskOrder) {
  sentence(kB, "bravo", 7);
  sentence(kC, "charlie", 7);
  sentence(kA, "alpha", 99'000, 0);
  t.frontSentence(rt);
  EXPECT_EQ(t.bossMain, kB);
  t.targets.clear();
  sentence(kA, "", 5);
  t.frontSentence(rt);
  EXPECT_EQ(t.bossMain, 0u);  // no word: none in front
}

TEST_F(TypingBoss, AWindowRunsOnlyInFrontWhileSentencesAreOpen) {
  auto& front = sentence(kA, "alpha", 9);
  auto& back = sentence(kB, "bravo", 1);
  auto& typed = sentence(kC, "charlie", 1);
  typed.typed = 2;
  t.locked = kA;
  front.firstSeen = back.firstSeen = typed.firstSeen = 400;
  t.sentenceFrom = t.now + 1;  // closed
  t.frontSentence(rt);
  EXPECT_EQ(front.firstSeen, t.now);
  EXPECT_EQ(typed.firstSeen, t.now);
  front.firstSeen = back.firstSeen = typed.firstSeen = 990;
  t.sentenceFrom = t.now;
  t.frontSentence(rt);
  ASSERT_EQ(t.bossMain, kA);
  EXPECT_EQ(front.firstSeen, 990u);
  EXPECT_EQ(typed.firstSeen, 990u);  // being typed, though not in front
  EXPECT_EQ(back.firstSeen, t.now);  // a sentence behind never times out
}

TEST_F(TypingBoss, ATenLetterWindowOnDifficultyFourLasts270FramesThenTheSentenceIsReplaced) {
  auto& s = sentence(kA, "abcdefghij");
  t.locked = kA;
  t.now = 1270;
  t.frontSentence(rt);
  EXPECT_EQ(s.prompt, "abcdefghij");
  EXPECT_FALSE(t.windowMissed);
  t.now = 1271;
  s.firstKeyTime = 5;
  t.frontSentence(rt);
  EXPECT_NE(s.prompt, "abcdefghij");
  EXPECT_FALSE(s.prompt.empty());
  EXPECT_EQ(s.firstSeen, 1271u);
  EXPECT_EQ(s.firstKeyTime, -1);
  EXPECT_EQ(t.locked, 0u);
  // Untyped, before any sentence was finished: the window counts as missed
  // for the boss, not in the statistics.
  EXPECT_TRUE(t.windowMissed);
  EXPECT_EQ(t.stats.windowsMissed, 0u);
}

TEST_F(TypingBoss, AnUntypedWindowThatBeganBeforeTheLastFinishedSentenceIsNoMiss) {
  auto& s = sentence(kA, "abcdefghij");
  t.sentenceDoneAt = 1000;
  t.now = 1271;
  t.frontSentence(rt);
  EXPECT_EQ(s.firstSeen, 1271u);
  EXPECT_FALSE(t.windowMissed);
}

TEST_F(TypingBoss, ATypedWindowThatPassesIsMissedInTheStatistics) {
  t.wordTrace = true;
  t.config.autoSkipPunctuation = true;
  t.lists["boss"] = {"...and then", "'tis so"};
  auto& s = sentence(kA, "abcdefghij");
  s.typed = 4;
  t.now = 1271;
  testing::internal::CaptureStdout();
  t.frontSentence(rt);
  const std::string out = testing::internal::GetCapturedStdout();
  EXPECT_EQ(out, "frame 1271: QWEL boss window missed (\"abcdefghij\", 4 / 10 typed)\n");
  EXPECT_EQ(t.stats.windowsMissed, 1u);
  EXPECT_EQ(t.chapterStats.windowsMissed, 1u);
  EXPECT_TRUE(t.windowMissed);
  // The new sentence's leading punctuation counts as typed.
  EXPECT_TRUE(s.prompt == "...and then" || s.prompt == "'tis so") << s.prompt;
  EXPECT_EQ(s.typed, s.prompt[0] == '.' ? 3u : 1u);
}

TEST_F(TypingBoss, AFinishingSentenceHasNoWindow) {
  auto& s = sentence(kA, "abcdefghij");
  s.shotsLeft = 3;
  t.now = 5000;
  t.frontSentence(rt);
  EXPECT_EQ(s.prompt, "abcdefghij");
}

TEST_F(TypingBoss, LettersTypedOnAWindowFromTheStrikeOnBlockIt) {
  // Difficulty 4 blocks with 3 letters.
  auto& s = sentence(kA, "every door is locked");
  t.strikeTask = kA;
  t.strikeStart = 990;
  t.strikeEnd = 1010;  // the warning runs
  s.firstSeen = 989;   // typed before the strike
  s.typed = 5;
  t.frontSentence(rt);
  EXPECT_FALSE(t.strikeBlocked);
  s.firstSeen = 990;
  s.typed = 2;
  t.frontSentence(rt);
  EXPECT_FALSE(t.strikeBlocked);
  s.typed = 3;
  t.frontSentence(rt);
  EXPECT_TRUE(t.strikeBlocked);
  EXPECT_EQ(t.strikesBlocked, 1u);
  EXPECT_EQ(t.counterShotAt, 0u);  // set when the warning ends
  t.frontSentence(rt);
  EXPECT_EQ(t.strikesBlocked, 1u);
}

TEST_F(TypingBoss, ABlockAfterTheWarningCountersAtOnce) {
  auto& s = sentence(kA, "every door is locked");
  t.strikeTask = kA;
  t.strikeStart = 990;
  s.firstSeen = 995;
  s.typed = 3;
  t.letGoUntil = t.now;  // the strike is over
  t.frontSentence(rt);
  EXPECT_FALSE(t.strikeBlocked);
  t.letGoUntil = t.now + 1;
  s.bossShots = 2;
  t.frontSentence(rt);
  EXPECT_TRUE(t.strikeBlocked);
  EXPECT_EQ(t.counterShotAt, 0u);
  EXPECT_EQ(s.bossShots, 3);
  EXPECT_EQ(s.nextShotAt, t.now);
  EXPECT_EQ(t.counterAt, t.now);
  EXPECT_EQ(t.counterUntil, t.now + 30);
}

TEST_F(TypingBoss, ACounterShotWithNoSentenceInFrontIsDropped) {
  t.counterShotAt = t.now - 1;
  t.frontSentence(rt);
  EXPECT_EQ(t.counterShotAt, 0u);
  EXPECT_EQ(t.counterAt, 0u);
  auto& s = sentence(kA, "alpha");
  t.counterShotAt = t.now + 1;  // not due yet
  t.frontSentence(rt);
  EXPECT_EQ(s.bossShots, 0);
  EXPECT_EQ(t.counterShotAt, t.now + 1);
}

TEST_F(TypingBoss, WhileTheBossRestsItsSentencesGo) {
  auto& s = sentence(kA, "alpha");
  s.holding = true;
  s.savedLife = 321;
  mem.set16(kA + 0x70, 30000);
  sentence(kB, "bravo");
  auto& enemy = t.targets[kC];
  enemy.task = kC;
  t.locked = kA;
  // A boss of bravo's went down in the last frame: the rest lasts 600
  // frames.
  t.bossHp = {{kB, 2, 40}};
  mem.set16(kB + 0x70, 0);
  rt.frameNumber = t.now;
  t.after(rt);
  t.now += 600;
  t.restSentences(rt);
  EXPECT_EQ(t.targets.size(), 3u);
  t.now -= 1;
  t.restSentences(rt);
  EXPECT_EQ(t.targets.size(), 1u);
  EXPECT_TRUE(t.targets.contains(kC));
  EXPECT_EQ(t.locked, 0u);
  EXPECT_EQ(mem.s16(kA + 0x70), 321);
}

TEST_F(TypingBoss, TheSentenceFlags) {
  auto& s = sentence(kA, "alpha");
  t.windowMissed = true;
  t.letGoUntil = 5;
  t.noSentenceSince = 6;
  t.sentenceFlags();
  EXPECT_TRUE(t.sentenceSeen);
  EXPECT_EQ(t.sentenceSeenAt, t.now);
  EXPECT_TRUE(t.windowMissed);
  s.seen = false;
  ++t.now;
  t.sentenceFlags();
  EXPECT_FALSE(t.sentenceSeen);
  EXPECT_EQ(t.sentenceSeenAt, t.now - 1);
  EXPECT_TRUE(t.windowMissed);
  // No sentence has a word: the fight's strike state rests.
  s.prompt.clear();
  t.sentenceFlags();
  EXPECT_FALSE(t.windowMissed);
  EXPECT_EQ(t.letGoUntil, 0u);
  EXPECT_EQ(t.noSentenceSince, 0u);
}

TEST_F(TypingBoss, OnlyTheSentenceInFrontCanBeTypedOnceSentencesAreOpen) {
  const auto& a = sentence(kA, "alpha");
  const auto& b = sentence(kB, "bravo");
  t.bossMain = kA;
  t.sentenceFrom = t.now;
  EXPECT_TRUE(t.sentenceTypable(a));
  EXPECT_FALSE(t.sentenceTypable(b));
  t.sentenceFrom = t.now + 1;
  EXPECT_FALSE(t.sentenceTypable(a));
}

}  // namespace
}  // namespace vesk::game
