// Finished words: statistics, combo points and kill grades, the second word
// of a tough enemy, a boss sentence's share of the boss's life, the kill
// shots that follow, the trigger pulls at a target and forced hit reactions.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/runtime/runtime.h"
#include "game/typing/typing.h"
#include "port/layout.h"
#include "tests/support/runtime_board.h"

namespace vesk::game {
namespace {

// These numbers serve as routine words in the task records. The fixture gives them names, and the
// code under test tells some kinds apart by those names, as with the chariot's multiplier.
constexpr std::uint32_t kZombie = 0x90000, kBoss = 0x90100, kFinalBoss = 0x71010, kAxe = 0x90200, kBall = 0x90300,
                        kBat = 0x90400;
// The score word of seat 0, 8 bytes into the first seat's record.
constexpr std::uint32_t kScore = port::A::kSeats + 8;

// Joins the typing state to a runtime with mapped memory, so that a test can call finished, fire
// or strike and then read the result from both the target and the game's own record. Task
// addresses have to stay within the 64 KB mapped at 0x600000.
struct TypingFinish : ::testing::Test, test::RuntimeBoard {
  Typing t;
  std::vector<std::uint32_t> partsHit;

  TypingFinish() {
    mem.map(0x600000, 0x10000);
    auto& names = rt.boundary.names();
    names[kZombie] = "zombie_walk";
    names[kBoss] = "chariot_frame";
    names[kFinalBoss] = "magician_frame";
    names[kAxe] = "flying_axe_frame";
    names[kBall] = "iron_ball_follow";
    names[kBat] = "bat_st3_circle";
    t.start(4, 7);
    // Each list holds both single letters, words and long sentences, so a new prompt can be found
    // whichever list a target draws from.
    for (const auto& list : {"short", "easy", "words", "long", "phrases", "hard_phrases", "boss_easy", "boss",
                             "boss_hard"})
      t.lists[list] = {"alpha", "bravo", "cider", "delta", "ember", "fable", "g", "h", "k", "m",
                       "a long sentence for the boss to take", "another sentence that a boss will take"};
    // With no rank points and no combo bonus the score stays still unless a test sets one of them.
    t.config.rankPoints = {};
    t.config.comboBonus = 0;
    // Every task shows at its own address on the screen.
    t.bot.aimPoint = [](Runtime&, std::uint32_t task, int, float& x, float& y, float) {
      // The low 12 bits of the address become x, so task 0x600120 is aimed at x = 0x120, and a
      // test can tell from the gun which task was shot.
      x = float(task & 0xFFF);
      y = 10;
      return true;
    };
    // Reports a hit body part for one task alone, which gives the strike test both outcomes, and
    // records the tasks it was asked about.
    t.bot.partHit = [this](Runtime&, std::uint32_t task, int) {
      partsHit.push_back(task);
      return task == 0x600400;
    };
  }
  // Writes a task record and the target that belongs to it, with the word already typed to its end
  // as finished expects. The generation, 3, must be the same in both, or the record counts as
  // holding another object. An address used before gets its old entry back, with fields not set
  // here unchanged, so tests clear the targets between cases. Callers keep the returned reference
  // while adding more targets, which needs a container that does not move its entries.
  Typing::Target& target(std::uint32_t task, std::uint32_t routine, int role, std::int16_t life,
                         std::int16_t fullLife, const std::string& prompt = "alpha") {
    mem.set32(task, routine);
    mem.set32(task + 8, 3);
    mem.set16(task + 0x70, std::uint16_t(life));
    mem.set16(task + 0x72, std::uint16_t(fullLife));
    auto& tg = t.targets[task];
    tg.task = task;
    tg.routine = routine;
    tg.generation = 3;
    tg.role = role;
    tg.prompt = prompt;
    tg.typed = prompt.size();
    tg.lettersTyped = std::uint32_t(prompt.size());
    return tg;
  }
  std::int16_t life(std::uint32_t task) { return mem.s16(task + 0x70); }
};

// The share is the full life divided by the number of sentences, rounded up: 1000 / 5 = 200 and
// 1000 / 7 = 143. From 260 a sentence would leave 60, less than a third of 200, so it takes
// everything. From 285 it leaves 142, well above a third of 143, and the boss goes on. A last
// sentence leaves 1 life in the record with lifeLeft at 0, and owes three shots over 1200 frames
// where others owe one over 60.
TEST_F(TypingFinish, ABossSentenceTakesItsShareAndNoSliverIsLeft) {
  struct Case {
    int difficulty;
    std::int16_t life, fullLife;
    std::int16_t lifeAfter;
    std::int32_t lifeLeft, shotsOwed;
    std::uint64_t shootFor;
  } cases[] = {
      {0, 1000, 1000, 800, 800, 1, 60},  // 5 sentences: 200 each
      {0, 260, 1000, 1, 0, 3, 1200},     // 60 would be left, below a third of 200
      {2, 285, 1000, 142, 142, 1, 60},   // 7 sentences: share 143
      {2, 142, 1000, 1, 0, 3, 1200},
  };
  for (const auto& c : cases) {
    t.difficulty = c.difficulty;
    t.now = 500;
    auto& b = target(0x600100, kZombie, 2, c.life, c.fullLife, "a long sentence for the boss to take");
    t.finished(rt, b);
    EXPECT_EQ(life(0x600100), c.lifeAfter) << c.life;
    EXPECT_EQ(b.lifeLeft, c.lifeLeft) << c.life;
    EXPECT_EQ(b.bossShots, c.shotsOwed) << c.life;
    EXPECT_EQ(b.bossShotsUntil, 500 + c.shootFor) << c.life;
    EXPECT_FALSE(t.beforeFirstSentence);
    EXPECT_EQ(t.sentenceDoneAt, 500u);
    // The rest before the next sentence counts from the frame this one was finished on.
    EXPECT_EQ(t.sentenceFrom, 500 + Typing::framesOf(t.config.bossRest[c.difficulty]));
    EXPECT_EQ(b.firstSeen, 500u);  // its next sentence's window starts now
    EXPECT_FALSE(b.prompt.empty());
    EXPECT_EQ(b.typed, 0u);
    // Without this the next case would get the same entry back, with the lifeLeft and owed shots
    // of the case before.
    t.targets.clear();
  }
}

// Six shares of 143 take 858 and leave 142, less than one more share, so the seventh sentence is
// the last. The life carries over in the record from round to round.
TEST_F(TypingFinish, SevenSentencesTakeAFullBoss) {
  t.difficulty = 2;
  auto& b = target(0x600100, kZombie, 2, 1000, 1000);
  std::vector<int> lives;
  for (int i = 0; i < 7; ++i) {
    // finished has put a new sentence in the target, so the prompt is set again before each round.
    b.prompt = "a long sentence for the boss to take";
    t.finished(rt, b);
    lives.push_back(life(0x600100));
  }
  EXPECT_EQ(lives, (std::vector<int>{857, 714, 571, 428, 285, 142, 1}));
  EXPECT_EQ(b.lifeLeft, 0);
}

// The routine is read from the task's record, so no target is needed. The product is rounded to
// the nearest whole number.
TEST_F(TypingFinish, SentencesPerBossFollowTheMultipliers) {
  mem.set32(0x600100, kFinalBoss);
  mem.set32(0x600200, kBoss);
  mem.set32(0x600300, kZombie);
  t.difficulty = 4;  // 9 sentences
  EXPECT_EQ(t.bossSentencesFor(rt, 0x600100), 15);  // 1.7 x 9 = 15.3
  EXPECT_EQ(t.bossSentencesFor(rt, 0x600200), 10);  // chariot: 1.15 x 9 = 10.35
  EXPECT_EQ(t.bossSentencesFor(rt, 0x600300), 9);
  t.config.bossX[""] = 0.5f;  // an empty name applies to every boss
  EXPECT_EQ(t.bossSentencesFor(rt, 0x600300), 5);  // 4.5 rounds away from zero
  EXPECT_EQ(t.bossSentencesFor(rt, 0x600200), 10);  // "chariot" comes later and wins
  t.config.bossX[""] = 0.01f;
  t.config.bossX.erase("chariot");
  // With the chariot's own factor gone the general one applies: 0.01 x 9 = 0.09 would round to no
  // sentence at all.
  EXPECT_EQ(t.bossSentencesFor(rt, 0x600200), 1);  // at least one
}

TEST_F(TypingFinish, ASentenceWhoseBossWentHurtsAnotherBoss) {
  t.difficulty = 0;
  auto& b = target(0x600100, kZombie, 2, 500, 1000);
  // The target was made for generation 3, so this boss counts as gone and its record must keep its
  // 500 life.
  mem.set32(0x600108, 99);  // the record holds another object now
  mem.set32(0x600200, kZombie);
  mem.set32(0x600208, 12);
  mem.set16(0x600270, 1000);
  mem.set16(0x600272, 1000);
  mem.set32(0x600300, kZombie);
  mem.set16(0x600370, 900);
  mem.set16(0x600372, 1000);
  rt.depthObjects = {0x600100, 0x600200, 0x600300};
  // Kind 0 makes 0x600200 no boss, so it is passed over although it has life and comes earlier in
  // the object list than 0x600300.
  t.bot.kindOf = [](Runtime&, std::uint32_t task) { return task == 0x600200 ? 0 : 4; };
  t.finished(rt, b);
  EXPECT_EQ(life(0x600100), 500);
  EXPECT_EQ(life(0x600300), 700);  // the first decoy with life
  // The life left is kept under the boss that was actually hurt, and partTask points the owed
  // shots at it. The target's own lifeLeft stays at -1, since its boss took nothing. The share is
  // 200 again: 900 - 200 = 700.
  EXPECT_EQ(t.bossLifeLeft[0x600300], 700);
  EXPECT_EQ(b.partTask, 0x600300u);
  EXPECT_EQ(b.lifeLeft, -1);
  EXPECT_EQ(b.bossShots, 1);
  EXPECT_EQ(b.bossShotsUntil, t.now + 180);

  // No boss anywhere: the sentence still owes its shots.
  rt.depthObjects.clear();
  // With a full life of 0 and no other boss in the list there is nothing to take a share from.
  auto& c = target(0x600400, kZombie, 2, 0, 0);
  t.finished(rt, c);
  EXPECT_EQ(c.bossShots, t.config.bossShots);
}

// The combo rises before it pays: 11 becomes 12, the cap makes it 10, and 10 x 20 adds 200 points.
// A word with a miss neither raises the combo nor pays, yet it still counts as a word, and its
// missed mark is cleared for the next one.
TEST_F(TypingFinish, ComboPaysCappedPointsUnlessTheWordHadMisses) {
  t.config.comboBonus = 20;
  t.config.comboCap = 10;
  t.combo = 11;
  mem.set32(kScore, 1000);
  t.finished(rt, target(0x600100, kZombie, 0, 50, 50));
  EXPECT_EQ(t.combo, 12u);
  EXPECT_EQ(mem.u32(kScore), 1200u);
  EXPECT_EQ(t.stats.maxCombo, 12u);
  EXPECT_EQ(t.chapterStats.maxCombo, 12u);

  auto& missed = target(0x600200, kZombie, 0, 50, 50);
  missed.missed = true;
  t.finished(rt, missed);
  EXPECT_EQ(t.combo, 12u);
  EXPECT_EQ(mem.u32(kScore), 1200u);
  EXPECT_FALSE(missed.missed);
  EXPECT_EQ(t.stats.words, 2u);
  EXPECT_EQ(t.chapterStats.words, 2u);
}

// Both sums pass the signed 32-bit limit. The combo pays 10 x 2,000,000,000, which overflows in
// the product already, and the rank points bring 500,000,000 to 2,500,000,000. The second word
// checks that adding to a full score leaves it full.
TEST_F(TypingFinish, PointsStopAtTheTopOfTheScoreWordInsteadOfWrapping) {
  // typing.ini may set the combo bonus and the rank points as high as it
  // likes; seat 0's signed score word then holds its largest value.
  const std::vector<std::int32_t> huge(6, 2'000'000'000);
  // Each case switches the other source of points off. The six rank entries are equal, so the
  // grade the kill happens to get does not matter.
  const struct {
    const char* what;
    std::int32_t bonus;
    std::vector<std::int32_t> rankPoints;
  } cases[] = {{"a combo bonus of 2,000,000,000 at combo 12", 2'000'000'000, {}},
               {"rank points of 2,000,000,000", 0, huge}};
  for (const auto& c : cases) {
    t.config.comboBonus = c.bonus;
    t.config.comboCap = 10;
    t.config.rankPoints = c.rankPoints;
    t.combo = 11;
    mem.set32(kScore, 500'000'000);
    t.finished(rt, target(0x600100, kZombie, 0, 50, 50));
    EXPECT_EQ(mem.s32(kScore), 2'147'483'647) << c.what;
    t.targets.clear();
    t.finished(rt, target(0x600200, kZombie, 0, 50, 50));
    EXPECT_EQ(mem.s32(kScore), 2'147'483'647) << c.what << ", and a second word";
    t.targets.clear();
  }
}

// The speed is letters / 5 per minute. Two letters in 50 ms are 40 a second, or 480 words a
// minute: grade A. Over the true 10 ms they would make 2400 and reach S. Three letters in one
// second give 36, a single one 12.
TEST_F(TypingFinish, KillGradesCountLettersOverATimeSpanOfAtLeast50Ms) {
  t.config.keyCostGrade = false;
  t.config.killGrades = {{'S', 0, 500}, {'A', 0, 400}, {'B', 0, 30}, {'C', 0, 10}};
  t.config.rankPoints = {35, 20, 15, 10, 5, 7};
  struct Case {
    const char* what;
    bool small;
    std::string prompt;
    double promptTime, clock;
    std::uint32_t misses;
    char grade;
  } cases[] = {
      {"two letters in 10 ms", false, "ab", 1000, 1010, 0, 'A'},   // as if in 50 ms: 480 wpm
      {"a small target's one letter", true, "g", 0, 1000, 0, 'B'},  // counted as 3: 36 wpm
      {"one letter of an enemy", false, "g", 0, 1000, 0, 'C'},      // 12 wpm
      {"too many misses for any row", false, "g", 0, 1000, 100, 'F'},
  };
  // Sets a least accuracy for the C row. One letter with 100 misses falls far below 50 percent,
  // and 12 words a minute is too slow for the rows above, so no row fits and the grade is F.
  t.config.killGrades.back().minAccuracy = 50;
  for (const auto& c : cases) {
    // The score and the popups run on from case to case, so the checks compare with the values
    // from before.
    const std::uint32_t before = mem.u32(kScore);
    const std::size_t popups = t.popups.size();
    // Put back so that the time span starts at this target's promptTime and not at the word
    // finished in the case before.
    t.lastWordTime = 0;
    t.clock = c.clock;
    auto& tg = target(0x600100, c.small ? kBat : kZombie, 0, 50, 50, c.prompt);
    tg.small = c.small;
    tg.promptTime = c.promptTime;
    tg.misses = c.misses;
    tg.x = 12;
    t.finished(rt, tg);
    ASSERT_EQ(t.popups.size(), popups + 1) << c.what;
    EXPECT_EQ(char(t.popups.back().kind), c.grade) << c.what;
    EXPECT_EQ(t.popups.back().x, 12) << c.what;
    const int points[] = {35, 20, 15, 10, 5, 7};
    // The points follow the order S, A, B, C, D, F.
    const int index = c.grade == 'F' ? 5 : int(std::string("SABCD").find(c.grade));
    EXPECT_EQ(mem.u32(kScore) - before, std::uint32_t(points[index])) << c.what;
    // The counts start over and the prompt time moves to now, so the next word is not graded on
    // this one's letters and misses.
    EXPECT_EQ(tg.lettersTyped, 0u);
    EXPECT_EQ(tg.misses, 0u);
    EXPECT_EQ(tg.promptTime, c.clock);
    t.targets.clear();
  }
  EXPECT_EQ(t.stats.gradeA, 1u);
  EXPECT_EQ(t.stats.gradeB, 1u);
  EXPECT_EQ(t.chapterStats.gradeC, 1u);
  EXPECT_EQ(t.chapterStats.gradeF, 1u);

  // Without grade rows every kill is an F and pays the last points.
  t.config.killGrades.clear();
  const std::uint32_t before = mem.u32(kScore);
  t.finished(rt, target(0x600100, kZombie, 0, 50, 50));
  EXPECT_EQ(char(t.popups.back().kind), 'F');
  EXPECT_EQ(mem.u32(kScore) - before, 7u);
}

// The first word earns one shot and a new prompt, but no grade and no kill shots. When extraWords
// has run down to 0, the next finished word brings the popup, the 180 frames of shooting and the
// saved life.
TEST_F(TypingFinish, ATwoWordEnemyIsShotOnceAndGradedOnlyAfterItsSecondWord) {
  auto& tg = target(0x600100, kZombie, 0, 500, 500);
  tg.extraWords = 1;
  const std::string first = tg.prompt;
  t.finished(rt, tg);
  EXPECT_TRUE(t.popups.empty());
  ASSERT_EQ(t.shots.size(), 1u);
  EXPECT_EQ(t.shots[0].task, 0x600100u);
  // Letter 0 marks a real shot, unlike the shots for single letters that keep the enemy alive.
  EXPECT_EQ(t.shots[0].letter, 0);
  EXPECT_EQ(tg.extraWords, 0);
  EXPECT_EQ(tg.shotsLeft, 0);
  EXPECT_EQ(tg.typed, 0u);
  EXPECT_FALSE(tg.prompt.empty());

  tg.typed = tg.prompt.size();
  t.finished(rt, tg);
  EXPECT_EQ(t.popups.size(), 1u);
  EXPECT_EQ(tg.shotsLeft, 180);
  EXPECT_EQ(tg.savedLife, 500);
}

// The four targets differ in how long they are shot at: 90 for the small bat and the projectile,
// 12 for the item and 180 for the enemy.
TEST_F(TypingFinish, FinishedTargetsGetTheirKillShotsAndWatches) {
  t.now = 1000;
  t.hitCount = 2;
  auto& bat = target(0x600100, kBat, 0, 5, 5, "g");
  bat.small = true;
  bat.category = "bat";
  auto& axe = target(0x600200, kAxe, 1, 1, 0, "h");
  axe.category = "projectile";
  auto& item = target(0x600300, kZombie, 3, 3, 3);
  auto& zombie = target(0x600400, kZombie, 0, 70, 70);
  // A held enemy's record may show a raised life, so savedLife must not be overwritten with the 70
  // found there.
  zombie.holding = true;
  zombie.savedLife = 40;
  for (auto* tg : {&bat, &axe, &item, &zombie}) t.finished(rt, *tg);

  EXPECT_EQ(bat.shotsLeft, 90);
  EXPECT_EQ(axe.shotsLeft, 90);
  EXPECT_EQ(item.shotsLeft, 12);
  EXPECT_EQ(zombie.shotsLeft, 180);
  EXPECT_EQ(bat.savedLife, 5);
  EXPECT_EQ(zombie.savedLife, 40);  // held: the life from before the hold stays
  EXPECT_EQ(t.smallWordsTyped, 2u);
  EXPECT_EQ(t.stats.batsTyped, 1u);
  EXPECT_EQ(t.stats.projectilesTyped, 1u);
  EXPECT_EQ(t.chapterStats.itemsTyped, 1u);
  ASSERT_EQ(t.follows.size(), 3u);
  EXPECT_EQ(t.follows[0].kind, 0);
  // 1000 + 90, the same span as the bat's kill shots. The hit count and the routine are those at
  // the moment the word was finished.
  EXPECT_EQ(t.follows[0].until, 1090u);
  EXPECT_EQ(t.follows[0].hitCount, 2);
  EXPECT_EQ(t.follows[0].routine, kBat);
  EXPECT_EQ(t.follows[1].kind, 1);
  EXPECT_EQ(t.follows[2].kind, 3);
  EXPECT_EQ(t.follows[2].until, 1240u);
  EXPECT_EQ(t.hitHolds.size(), 2u);
  // The hold on the axe lasts 900 frames and carries the generation, which tells this axe from a
  // later object in the same record.
  EXPECT_EQ(t.hitHolds[0x600200].until, 1900u);
  EXPECT_EQ(t.hitHolds[0x600200].generation, 3u);
}

// A member has no prompt of its own. When the leader's word is done it takes over that word as
// fully typed and gets its own kill shots and its own saved life. One that is already being shot
// keeps its remaining 5, and a target without a leader is left alone.
TEST_F(TypingFinish, GroupMembersGoWithTheirLeader) {
  auto& leader = target(0x600100, kZombie, 0, 60, 60);
  auto& member = target(0x600200, kZombie, 0, 40, 40, "");
  member.leader = 0x600100;
  auto& shooting = target(0x600300, kZombie, 0, 40, 40, "");
  shooting.leader = 0x600100;
  shooting.shotsLeft = 5;
  auto& stranger = target(0x600400, kZombie, 0, 40, 40, "");
  t.finished(rt, leader);
  EXPECT_EQ(member.shotsLeft, 180);
  EXPECT_EQ(member.prompt, "alpha");
  EXPECT_EQ(member.typed, member.prompt.size());
  EXPECT_EQ(member.savedLife, 40);
  EXPECT_EQ(shooting.shotsLeft, 5);
  EXPECT_EQ(stranger.shotsLeft, 0);
  EXPECT_EQ(t.groupKills, 1u);

  EXPECT_EQ(t.leaderOf(member), &leader);
  EXPECT_EQ(t.leaderOf(stranger), nullptr);
  // The lookup goes one step only and does not climb a chain of leaders.
  leader.leader = 0x600400;  // a leader that is itself a member leads nobody
  EXPECT_EQ(t.leaderOf(member), nullptr);
}

// A projectile can break into a word half typed. Finishing it moves the lock back to the task in
// resumeTask and clears that field, so the resume happens once.
TEST_F(TypingFinish, TheInterruptedWordIsTakenUpAgain) {
  auto& old = target(0x600100, kZombie, 0, 60, 60);
  old.typed = 2;
  auto& proj = target(0x600200, kAxe, 1, 1, 0, "g");
  t.locked = 0x600200;
  t.resumeTask = 0x600100;
  t.finished(rt, proj);
  EXPECT_EQ(t.locked, 0x600100u);
  EXPECT_EQ(t.resumeTask, 0u);

  // A word that is being shot is not taken up again.
  auto& proj2 = target(0x600300, kAxe, 1, 1, 0, "h");
  // Shots still pending mean the old word is over, so the lock is released and not handed back.
  old.shotsLeft = 3;
  t.locked = 0x600300;
  t.resumeTask = 0x600100;
  t.finished(rt, proj2);
  EXPECT_EQ(t.locked, 0u);
}

// The last number of a shot is its letter. With 1 the life goes up to 30000 so the hit cannot
// kill, and the true life of 5 is kept in savedLife.
TEST_F(TypingFinish, ShotsKeepAnEnemyAliveUntilItsWordIsDone) {
  t.now = 70;
  auto& tg = target(0x600120, kZombie, 0, 5, 50, "alpha");
  tg.typed = 2;
  EXPECT_TRUE(t.fire(rt, {0x600120, 3, 1}));
  EXPECT_EQ(life(0x600120), 30000);
  EXPECT_TRUE(tg.holding);
  EXPECT_EQ(tg.savedLife, 5);
  EXPECT_EQ(rt.gunInput[0].fire, 1);
  EXPECT_EQ(rt.gunInput[0].onScreen, 1);
  EXPECT_EQ(rt.gunInput[0].x, float(0x120));
  EXPECT_EQ(rt.gunInput[0].y, 10);

  // A real shot before the word is done gives the life back first.
  EXPECT_TRUE(t.fire(rt, {0x600120, 3, 0}));
  // Two of five letters are typed and no kill shots are due, so this shot meets the true life and
  // is not counted as a killing one.
  EXPECT_EQ(life(0x600120), 5);
  EXPECT_FALSE(tg.holding);
  EXPECT_EQ(tg.killingShots, 0);

  // After the word: the shot kills.
  tg.shotsLeft = 10;
  EXPECT_TRUE(t.fire(rt, {0x600120, 3, 0}));
  // Life is cut to 1 so that a single hit is enough.
  EXPECT_EQ(life(0x600120), 1);
  EXPECT_EQ(tg.killingShots, 1);
}

TEST_F(TypingFinish, AShotNeedsALiveTargetAndAClearPoint) {
  target(0x600100, kZombie, 0, 5, 50);
  // The record holds generation 3, so a shot meant for 4 is dropped.
  EXPECT_FALSE(t.fire(rt, {0x600100, 4, 0}));  // another object now
  t.bot.aimPoint = nullptr;
  EXPECT_FALSE(t.fire(rt, {0x600100, 3, 0}));  // nowhere on the screen
  EXPECT_EQ(rt.gunInput[0].fire, 0);

  // A hostage in front: the first body part clear of it is aimed at.
  t.bot.aimPoint = [](Runtime&, std::uint32_t, int, float& x, float& y, float) {
    x = 0;
    y = 0;
    return true;
  };
  // Part 0 lies at x = 0 behind the hostage, part 1 has no point at all, and part 2 at x = 20 is
  // the first that is not below clearFrom. That is why the gun ends up at 20.
  t.bot.partAim = [](Runtime&, std::uint32_t, int index, float& x, float& y) {
    x = float(index * 10);
    y = 1;
    return index != 1;
  };
  float clearFrom = 20;
  t.bot.hostageCovers = [&](Runtime&, std::uint32_t, float x, float) { return x < clearFrom; };
  EXPECT_TRUE(t.fire(rt, {0x600100, 3, 0}));
  EXPECT_EQ(rt.gunInput[0].x, 20);
  // hostageCovers holds clearFrom by reference, so this change hides the parts that were clear
  // before.
  clearFrom = 1000;
  // The shot above left fire set, which would spoil the check that nothing is fired now.
  rt.gunInput[0] = {};
  EXPECT_FALSE(t.fire(rt, {0x600100, 3, 0}));
  EXPECT_EQ(rt.gunInput[0].fire, 0);
}

// With two killing shots behind it, the third asks for part 1. The part has a point, so no other
// is tried, and the gun takes its x of -40 and not the 0x100 that aimPoint would give.
TEST_F(TypingFinish, KillShotsAimAtOneBodyPartAfterAnother) {
  auto& tg = target(0x600100, kZombie, 0, 5, 50);
  tg.shotsLeft = 10;
  tg.killingShots = 2;
  std::vector<int> asked;
  t.bot.partAim = [&](Runtime&, std::uint32_t, int index, float& x, float& y) {
    asked.push_back(index);
    x = -40;
    y = 2;
    return true;
  };
  EXPECT_TRUE(t.fire(rt, {0x600100, 3, 0}));
  EXPECT_EQ(asked, std::vector<int>{1});
  EXPECT_EQ(rt.gunInput[0].x, -40);
  EXPECT_EQ(tg.killingShots, 3);
}

// A strike works on the life, on the two flag bits 0x102 at offset 0x58, or on both. The two
// enemies differ only in whether partHit reports a hit: if it does, the flags stay clear,
// otherwise they are set as the fallback. The boss keeps its life, since its sentences take that.
TEST_F(TypingFinish, StrikesForceAHitReactionByKind) {
  struct Case {
    const char* what;
    std::uint32_t task, routine;
    int role;
    std::int16_t life, fullLife;
    std::int16_t lifeAfter;
    bool flagged;
  } cases[] = {
      {"a thrown axe is destroyed", 0x600100, kAxe, 1, 3, 0, 0, false},
      {"a ball throw is flagged", 0x600200, kBall, 1, 3, 0, 3, true},
      {"another projectile is left at one life", 0x600300, kZombie, 1, 3, 0, 1, true},
      {"an enemy's largest body part is hit", 0x600400, kZombie, 0, 40, 50, 1, false},
      {"an enemy without body parts is flagged", 0x600500, kZombie, 0, 40, 50, 1, true},
      {"a boss is flagged", 0x600600, kBoss, 2, 900, 1000, 900, true},
      {"an item is flagged", 0x600700, kZombie, 3, 1, 1, 1, true},
  };
  for (const auto& c : cases) {
    auto& tg = target(c.task, c.routine, c.role, c.life, c.fullLife);
    tg.holding = true;
    t.strike(rt, tg);
    EXPECT_EQ(life(c.task), c.lifeAfter) << c.what;
    // Both bits must be set; one alone does not count as flagged.
    EXPECT_EQ((mem.u32(c.task + 0x58) & 0x102) == 0x102, c.flagged) << c.what;
    EXPECT_EQ(tg.itemHits, 1) << c.what;
    if (c.role == 0) {
      EXPECT_FALSE(tg.holding) << c.what;
    }
  }
  // Body parts are tried for the two enemies and for no other role.
  EXPECT_EQ(partsHit, (std::vector<std::uint32_t>{0x600400, 0x600500}));

  // A gone task is not touched.
  auto& gone = target(0x600800, kZombie, 0, 40, 50);
  // A routine word of 0 means the task has ended, and its memory must stay as it is.
  mem.set32(0x600800, 0);
  t.strike(rt, gone);
  EXPECT_EQ(gone.itemHits, 0);
  EXPECT_EQ(life(0x600800), 40);
}

// One of the five calls may leave a cue, the one with audio present and the settings untouched.
// The others have no audio, a cue of 0 or sounds turned off.
TEST_F(TypingFinish, TheShotCueGoesToTheAudio) {
  test::CueAudio audio;
  t.shotSound(rt);  // no audio: nothing
  rt.audio = &audio;
  t.shotSound(rt);
  t.config.shotSound = 0;
  t.shotSound(rt);
  t.config.shotSound = 0xA01207;
  t.config.sounds = false;
  t.shotSound(rt);
  // The audio object is local to this test while the runtime belongs to the fixture, so the
  // pointer is taken back before the object goes.
  rt.audio = nullptr;
  EXPECT_EQ(audio.cues, std::vector<std::uint32_t>{0xA01208});
}

// Two clean words raise the level from -2 to -1 and restart the count, and the third leaves it at
// 1. A quick target's word does not add to it.
TEST_F(TypingFinish, TheWordLevelClimbsBackAfterCleanWords) {
  t.wordLevel = -2;
  t.config.wordLevelWords = 2;
  for (int i = 0; i < 3; ++i) t.finished(rt, target(0x600100 + 0x100 * std::uint32_t(i), kZombie, 0, 50, 50));
  EXPECT_EQ(t.wordLevel, -1);
  EXPECT_EQ(t.cleanWords, 1);
  auto& quick = target(0x600500, kZombie, 0, 50, 50);
  quick.quick = true;
  t.finished(rt, quick);
  EXPECT_EQ(t.cleanWords, 1);
}

}  // namespace
}  // namespace vesk::game
