// Prompt choice: the category, lists and bounds of each kind of target, the
// variants and the word level, the draw that keeps prompts apart, texts,
// practice material, and giving a finished word up for a new one.
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <vector>

#include "game/runtime/routine_names.h"
#include "game/runtime/runtime.h"
#include "game/typing/typing.h"
#include "port/layout.h"
#include "tests/support/runtime_board.h"

namespace vesk::game {
namespace {

using Names = std::vector<std::string>;

// Routine addresses that go into the first word of a task record. Some tests depend on the names
// the embedded table gives them, such as bat_st3_circle for kBatCircle.
constexpr std::uint32_t kEnemyMain = 0x77410, kBatCircle = 0x837C0, kRunAfterResearcher = 0x53EA0,
                        kFireball = 0x73010;

struct TypingPrompts : ::testing::Test, test::RuntimeBoard {
  Typing t;

  TypingPrompts() {
    // Room for task records. The tests place them 0x400 apart, which leaves space for the highest
    // offset used, 0x2E7.
    mem.map(0x600000, 0x10000);
    addEmbeddedNames(rt.boundary.names());
    // Difficulty 2 and seed 7. Tests that need another difficulty or seed call start again.
    t.start(2, 7);
  }
  // A target over a task record at the address.
  Typing::Target& target(std::uint32_t task, std::uint32_t routine, std::int16_t fullLife = 100) {
    // The record's routine is at 0, its generation at 8, its life at 0x70 and its full life at
    // 0x72. Routine and generation are given to the target as well, so that the two agree.
    mem.set32(task, routine);
    mem.set32(task + 8, 1);
    mem.set16(task + 0x72, std::uint16_t(fullLife));
    mem.set16(task + 0x70, std::uint16_t(fullLife));
    // A second call for the same address returns the same target, and fields not set here, such as
    // role, band and prompt, keep what an earlier step gave them.
    auto& tg = t.targets[task];
    tg.task = task;
    tg.routine = routine;
    tg.generation = 1;
    return tg;
  }
  // A target on screen showing a prompt.
  void showing(std::uint32_t task, const std::string& prompt) { target(task, kEnemyMain).prompt = prompt; }
};

TEST_F(TypingPrompts, EachKindOfTargetHasItsCategoryListsAndBounds) {
  // Chapters count from 0. At difficulty 2 the bounds below are thus those of difficulty 3, such
  // as 9 to 15 letters for a tough enemy.
  mem.set8(port::A::kChapter, 4);  // the fifth chapter: words one difficulty longer
  struct Case {
    const char* what;
    int role;
    std::uint32_t routine;
    std::int16_t fullLife;
    int band;
    bool small, hostage;
    const char* category;
    const char* listName;
    int min, max;
  } cases[] = {
      {"zombie", 0, kEnemyMain, 100, 0, false, false, "zombie near", "zombie near", 4, 5},
      {"zombie mid", 0, kEnemyMain, 100, 1, false, false, "zombie mid", "zombie mid", 5, 7},
      {"tough and near", 0, kEnemyMain, 250, 0, false, false, "zombie far", "zombie far", 6, 9},
      {"tough", 0, kEnemyMain, 250, 1, false, false, "tough", "hard_phrases", 9, 15},
      {"boss", 2, kEnemyMain, 3000, 1, false, false, "boss", "boss", 16, 25},
      {"bat", 0, kBatCircle, 10, 1, true, false, "bat", "short", 1, 1},
      {"small", 0, kEnemyMain, 10, 1, true, false, "small", "short", 1, 1},
      {"captor", 0, kRunAfterResearcher, 100, 1, false, false, "captor", "captor", 3, 3},
      {"rescue scene", 0, kEnemyMain, 100, 1, false, true, "rescue scene", "rescue scene", 3, 3},
      {"item", 3, kEnemyMain, 1, 1, false, false, "item", "item", 5, 7},
      {"projectile", 1, kEnemyMain, 1, 1, false, false, "projectile", "short", 1, 1},
      {"fireball", 1, kFireball, 1, 1, false, false, "fireball", "fireball", 3, 4},
  };
  // The rows share one target, so whatever a row depends on is set anew each time, including the
  // hostage flag, which belongs to the typing state and would otherwise leak into the next row.
  for (const auto& k : cases) {
    auto& tg = target(0x600000, k.routine, k.fullLife);
    tg.role = k.role;
    tg.band = k.band;
    tg.small = k.small;
    t.hostageOnScreen = k.hostage;
    t.newPrompt(rt, tg);
    EXPECT_EQ(tg.category, k.category) << k.what;
    EXPECT_EQ(tg.listName, k.listName) << k.what;
    EXPECT_EQ(tg.pickMin, k.min) << k.what;
    EXPECT_EQ(tg.pickMax, k.max) << k.what;
  }
  // The loop left a fireball here. Its routine stays, and the item's lists are chosen all the
  // same, so the role decides before the routine does.
  auto& item = t.targets.at(0x600000);
  item.role = 3;
  t.newPrompt(rt, item);
  EXPECT_EQ(item.pickList, (Names{"short", "easy", "words", "long", "words"}));
}

// A quick target left of the middle gets g and one to the right gets h, without a draw from the
// word lists. The two prompts are still counted, with one letter each, under the target's
// category.
TEST_F(TypingPrompts, QuickTargetsGetTheirSidesKey) {
  auto& tg = target(0x600000, kEnemyMain);
  tg.role = 1;
  tg.quick = true;
  tg.x = -20;
  EXPECT_EQ(t.newPrompt(rt, tg), "g");
  tg.x = 5;
  EXPECT_EQ(t.newPrompt(rt, tg), "h");
  EXPECT_EQ(tg.pickList, Names{"quick"});
  EXPECT_EQ(tg.listName, "quick");
  EXPECT_EQ(t.listLengths.at("quick").prompts, 2u);
  EXPECT_EQ(t.stats.promptLengths.at("projectile").letters, 2u);
}

// At difficulty 0 a near zombie has 3 letters, one at mid distance 3 to 4 and a tough enemy 4 to
// 6. The rows shift these bounds: at level -2 the tough 4..6 would become 0..2, and the floor of 2
// makes it 2..2.
TEST_F(TypingPrompts, VariantsAndTheWordLevelChangeTheBounds) {
  t.start(0, 7);
  auto& tg = target(0x600000, kEnemyMain, 250);
  tg.band = 1;
  struct Case {
    bool longWords, shortWords;
    int wordLevel;
    std::int16_t fullLife;
    const char* category;
    int min, max;
  } cases[] = {
      {true, false, 0, 250, "tough", 6, 10},        // the longest tough word and four more
      {true, false, 0, 100, "zombie mid", 5, 8},    // the longest far word and three more
      {false, true, 0, 250, "tough", 3, 3},         // the shortest near word
      {false, false, -2, 250, "tough", 2, 2},       // 4..6 two steps of two down, at least 2
      {false, false, -1, 100, "zombie mid", 2, 3},  // 3..4 one down
      {false, false, 0, 100, "zombie mid", 3, 4},
  };
  for (const auto& k : cases) {
    // The full life is read from the record at each new prompt, so changing it here is enough to
    // turn the tough enemy into a plain zombie.
    mem.set16(0x600000 + 0x72, std::uint16_t(k.fullLife));
    t.mutators.longWords = k.longWords;
    // The last row leaves both variants off, and the worked examples below rely on that.
    t.mutators.shortWords = k.shortWords;
    t.wordLevel = k.wordLevel;
    t.newPrompt(rt, tg);
    EXPECT_EQ(tg.category, k.category) << k.min;
    EXPECT_EQ(tg.pickMin, k.min) << k.category;
    EXPECT_EQ(tg.pickMax, k.max) << k.category;
  }
  // The worked examples: tough 9..15 and a near zombie's 3..3 at level -2.
  t.start(3, 7);
  t.wordLevel = -2;
  auto& tough = target(0x600000, kEnemyMain, 250);
  tough.band = 1;
  t.newPrompt(rt, tough);
  // Two levels down take four letters off a tough enemy's bounds: 9 - 4 = 5 and 15 - 4 = 11. The
  // near zombie below loses one a level, and its 3 - 2 = 1 is raised to 2.
  EXPECT_EQ(tough.pickMin, 5);
  EXPECT_EQ(tough.pickMax, 11);
  t.start(0, 7);
  t.wordLevel = -2;
  auto& zombie = target(0x600000, kEnemyMain, 100);
  zombie.band = 0;
  t.newPrompt(rt, zombie);
  EXPECT_EQ(zombie.category, "zombie near");
  EXPECT_EQ(zombie.pickMin, 2);
  EXPECT_EQ(zombie.pickMax, 2);
}

// Two prompts with the same first letter would leave open which target a key means. "cap" rules
// out cat, cow and crow, and "elk" rules out eel and emu. With the recent rule off, the two words
// left can be drawn again and again.
TEST_F(TypingPrompts, PromptsOnScreenKeepTheirFirstLettersApart) {
  t.lists["easy"] = {"cat", "cow", "crow", "dog", "eel", "emu", "fox"};
  t.config.recentWords = 0;
  showing(0x600400, "cap");
  showing(0x600800, "elk");
  target(0x600C00, kEnemyMain).prompt = "dot";
  t.targets.at(0x600C00).shotsLeft = 2;  // being shot: no longer counts
  std::set<std::string> drawn;
  for (int i = 0; i < 60; ++i) {
    std::string out;
    EXPECT_TRUE(t.pick({"easy"}, 0, 0, 0x600000, out));
    drawn.insert(out);
  }
  EXPECT_EQ(drawn, (std::set<std::string>{"dog", "fox"}));
  // Every word clashing: a fallback word, and false.
  std::string out;
  t.lists["easy"] = {"cat", "emu"};
  // The target still gets a word when nothing fits; the false result tells the caller that it
  // clashes.
  EXPECT_FALSE(t.pick({"easy"}, 0, 0, 0x600000, out));
  EXPECT_TRUE(out == "cat" || out == "emu");
}

// An interrupting target can take the lock from a half-typed word, so its first letter must not be
// one that the locked word still needs. Of "ghost", o, s and t are left to type.
TEST_F(TypingPrompts, AnInterruptingTargetAvoidsTheLockedWordsLettersToo) {
  t.lists["easy"] = {"owl", "sun", "top", "gap", "hen", "bee", "ant"};
  auto& locked = target(0x600400, kEnemyMain);
  locked.prompt = "ghost";
  locked.typed = 2;
  t.locked = 0x600400;
  target(0x600000, kEnemyMain).interrupts = true;
  for (int i = 0; i < 40; ++i) {
    std::string out;
    EXPECT_TRUE(t.pick({"easy"}, 0, 0, 0x600000, out));
    EXPECT_TRUE(out == "bee" || out == "ant") << out;  // g, h (quick), o, s, t in use
  }
}

TEST_F(TypingPrompts, TheLengthWindowWidensPassByPass) {
  t.lists["long"] = {"abcdefgh"};
  std::string out;
  // The word has 8 letters and the window ends at 4, so it has to widen before the word fits.
  EXPECT_TRUE(t.pick({"long"}, 3, 4, 0, out));
  EXPECT_EQ(out, "abcdefgh");
  // A restricted pick widens only twice.
  out = "kept";
  const Names only{"abcdefgh"};
  // Two steps take the upper bound from 4 to 6, short of 8 letters, and the output is left
  // untouched. From 6, as below, two steps reach 8.
  EXPECT_FALSE(t.pick({}, 3, 4, 0, out, &only));
  EXPECT_EQ(out, "kept");
  t.recentPicks.clear();  // a restricted pick never relaxes the recent rule
  EXPECT_TRUE(t.pick({}, 3, 6, 0, out, &only));
  // Past twenty passes any length is taken.
  t.lists["long"] = {std::string(40, 'x')};
  // Twenty steps from 3 reach 23, still short of 40, so this word can be had just because the
  // length stops counting after that.
  EXPECT_TRUE(t.pick({"long"}, 3, 3, 0, out));
  EXPECT_EQ(out.size(), 40u);
}

TEST_F(TypingPrompts, FocusLettersKeepWordsHoldingOne) {
  t.lists["easy"] = {"cat", "zoo", "fizz", "dog"};
  const std::string z = "z", q = "q";
  for (int i = 0; i < 20; ++i) {
    std::string out;
    t.recentPicks.clear();
    EXPECT_TRUE(t.pick({"easy"}, 0, 0, 0, out, nullptr, &z));
    EXPECT_TRUE(out == "zoo" || out == "fizz") << out;
  }
  std::string out = "kept";
  // With no word holding the letter the pick fails outright: there is no fallback word, and the
  // output keeps its value, so the caller can try something else.
  EXPECT_FALSE(t.pick({"easy"}, 0, 0, 0, out, nullptr, &q));
  EXPECT_EQ(out, "kept");
}

TEST_F(TypingPrompts, RecentWordsWaitTheirTurnUntilNoneIsLeft) {
  // No word begins with g or h, which are kept for quick targets, and they have two characters
  // because one-letter picks are not remembered.
  t.lists["easy"] = {"a1", "b1", "c1", "d1", "e1", "f1", "i1", "j1", "k1", "l1"};
  std::set<std::string> first;
  for (int i = 0; i < 10; ++i) {
    std::string out;
    EXPECT_TRUE(t.pick({"easy"}, 0, 0, 0, out));
    first.insert(out);
  }
  EXPECT_EQ(first.size(), 10u);
  std::string out;
  EXPECT_TRUE(t.pick({"easy"}, 0, 0, 0, out));  // the recent rule gives way
  EXPECT_EQ(t.recentPicks.size(), 11u);
  t.config.recentWords = 3;
  // Lowering the limit trims the memory at the next pick: the oldest go first, and the newest
  // stands at the back.
  EXPECT_TRUE(t.pick({"easy"}, 0, 0, 0, out));
  EXPECT_EQ(t.recentPicks.size(), 3u);
  EXPECT_EQ(t.recentPicks.back(), out);
  // One-letter picks are not remembered.
  EXPECT_TRUE(t.pick({"easy"}, 1, 1, 0, out));
  // The bounds asked for decide this, not the word drawn: the list holds two-character words
  // alone, and one taken for a 1..1 pick is still not remembered.
  EXPECT_NE(t.recentPicks.back(), out);
}

TEST_F(TypingPrompts, FallbacksWhenTheListsAskedForAreMissing) {
  std::string out;
  EXPECT_FALSE(t.pick({}, 0, 0, 0, out));
  // With no lists at all there is a fixed word to show, and the pick reports failure.
  EXPECT_EQ(out, "zombie");
  t.lists["boss"] = {"the bell tolls"};
  EXPECT_TRUE(t.pick({"missing"}, 0, 0, 0, out));
  EXPECT_EQ(out, "the bell tolls");  // only the longest list is left
  t.lists["easy"] = {"owl"};
  EXPECT_TRUE(t.pick({"missing"}, 0, 0, 0, out));
  EXPECT_EQ(out, "owl");  // boss sentences are passed over
  t.recentPicks.clear();
  std::set<std::string> drawn;
  for (int i = 0; i < 30; ++i) {
    t.recentPicks.clear();
    // Asking for a missing boss list lets boss sentences in among the substitutes, so both words
    // turn up, unlike the pick for "missing" above.
    t.pick({"boss_hard"}, 0, 0, 0, out);
    drawn.insert(out);
  }
  EXPECT_EQ(drawn, (std::set<std::string>{"the bell tolls", "owl"}));
}

// The first letter is checked after the word is turned round: dog becomes god and would begin with
// the quick key g, while cat becomes tac and passes.
TEST_F(TypingPrompts, ReversedWordsAvoidTheQuickKeysToo) {
  t.lists["easy"] = {"dog", "cat"};
  t.mutators.reversed = true;
  t.config.recentWords = 0;
  for (int i = 0; i < 20; ++i) {
    std::string out;
    EXPECT_TRUE(t.pick({"easy"}, 0, 0, 0, out));
    EXPECT_EQ(out, "tac");
  }
  t.lists["easy"] = {"dog"};
  std::string out;
  EXPECT_FALSE(t.pick({"easy"}, 0, 0, 0, out));
  EXPECT_EQ(out, "god");
}

TEST_F(TypingPrompts, TheSameSeedDrawsTheSamePrompts) {
  t.lists["easy"] = {"a1", "b1", "c1", "d1", "e1", "f1", "i1", "j1", "k1", "l1", "m1", "n1"};
  Typing other;
  other.lists = t.lists;
  // The fixture has already started this one with seed 7. Starting it again must reset the draw
  // completely, or it would part from the fresh object.
  t.start(2, 99);
  other.start(2, 99);
  for (int i = 0; i < 30; ++i) {
    std::string a, b;
    t.pick({"easy"}, 0, 0, 0, a);
    other.pick({"easy"}, 0, 0, 0, b);
    EXPECT_EQ(a, b);
  }
}

TEST_F(TypingPrompts, TextsAreServedInOrderAndWrap) {
  t.texts = {"one", "two", "three"};
  std::string out;
  for (const char* want : {"one", "two", "three", "one"}) {
    ASSERT_TRUE(t.textPick(0, out));
    EXPECT_EQ(out, want);
  }
  EXPECT_EQ(t.textWraps, 1u);
  EXPECT_EQ(t.textPicks, 4u);
  showing(0x600400, "tuba");  // "two" would share its first letter
  out = "kept";
  // A clash does not use the text up: the position stays at 1, so "two" is served later and no
  // part of the text is lost.
  EXPECT_FALSE(t.textPick(0, out));
  EXPECT_EQ(out, "kept");
  EXPECT_EQ(t.textPos, 1u);
  EXPECT_TRUE(t.textPick(0x600400, out));  // its own prompt does not count
  // A text word of the word categories is recorded as such.
  t.targets.clear();
  // The prompt "tuba" had to go first, since "three" begins with t as well.
  auto& tg = target(0x600000, kEnemyMain);
  EXPECT_EQ(t.newPrompt(rt, tg), "three");
  EXPECT_EQ(tg.category, "zombie mid text");
  EXPECT_EQ(tg.listName, "text");
}

TEST_F(TypingPrompts, PracticeMaterial) {
  t.config.practiceWords = 2;
  t.config.practiceKeys = 3;
  t.practiceOffered = 5;
  // The empty word is passed over and yak is beyond the limit of 2. Of the letters, Z counts as z,
  // repeats and the ! are dropped, and y would be the fourth of 3.
  t.setPractice({"", "zebra", "quail", "yak"}, "zZzqx!y");
  EXPECT_EQ(t.practiceList, (Names{"zebra", "quail"}));
  EXPECT_EQ(t.practiceLetters, "zqx");
  EXPECT_EQ(t.practiceOffered, 0u);
  // Always practice, words only.
  t.config.practiceShare = 1;
  t.practiceLetters.clear();
  t.lists["easy"] = {"cat"};
  auto& tg = target(0x600000, kEnemyMain);
  const std::string prompt = t.newPrompt(rt, tg);
  EXPECT_TRUE(prompt == "zebra" || prompt == "quail") << prompt;
  EXPECT_EQ(t.practiceOffered, 1u);
  EXPECT_EQ(t.practiceWordPicks, 1u);
  // Letters only: words of the lists that hold one of them.
  t.practiceList.clear();
  t.practiceLetters = "q";
  t.lists["words"] = {"quiet", "equal", "mouse"};
  for (int i = 0; i < 10; ++i) {
    // Two words hold a q, so the memory of recent picks is emptied to keep both open to each draw.
    t.recentPicks.clear();
    const std::string p = t.newPrompt(rt, tg);
    EXPECT_NE(p.find('q'), std::string::npos) << p;
  }
  EXPECT_EQ(t.practiceLetterPicks, 10u);
  t.config.practiceShare = 0;
  t.newPrompt(rt, tg);
  EXPECT_EQ(t.practiceLetterPicks, 10u);
  // One prompt from the word list, ten from the letters and the last one at share 0: a prompt that
  // could have been practice counts as offered even when none is given.
  EXPECT_EQ(t.practiceOffered, 12u);
}

TEST_F(TypingPrompts, GivingUpGivesANewWordAndTheLifeBack) {
  t.lists["easy"] = {"owl"};
  t.now = 500;
  auto& tg = target(0x600000, kEnemyMain, 120);
  tg.prompt = "ghost";
  tg.typed = 5;
  tg.holding = true;
  tg.savedLife = 0;
  tg.killingShots = 4;
  tg.firstKeyTime = 30;
  mem.set16(0x600000 + 0x70, 30000);
  t.locked = 0x600000;
  t.giveUp(rt, tg);
  // The saved life was 0, and giving that back would leave the enemy dead, so at least 1 is
  // restored in place of the 30000 it was held at.
  EXPECT_EQ(mem.s16(0x600000 + 0x70), 1);
  EXPECT_FALSE(tg.holding);
  // Frame 500 plus 61: until then the target cannot be locked again.
  EXPECT_EQ(tg.noLockUntil, 561u);
  EXPECT_EQ(tg.killingShots, 0);
  EXPECT_EQ(t.locked, 0u);
  EXPECT_EQ(tg.prompt, "owl");
  EXPECT_EQ(tg.typed, 0u);
  EXPECT_EQ(tg.firstKeyTime, -1);
  // Not an enemy: the life stays, the word is new all the same.
  tg.role = 3;
  tg.prompt = "x";
  mem.set16(0x600000 + 0x70, 30000);
  t.config.autoSkipPunctuation = true;
  t.lists["easy"] = {"...owl"};
  t.lists.erase("words");
  t.recentPicks.clear();
  t.giveUp(rt, tg);
  EXPECT_EQ(mem.s16(0x600000 + 0x70), 30000);
  EXPECT_EQ(tg.prompt, "...owl");
  EXPECT_EQ(tg.typed, 3u);  // the leading dots are typed for the player
  // A target shot by itself only waits a second more.
  tg.autoShot = true;
  tg.prompt.clear();
  tg.killingShots = 2;
  t.giveUp(rt, tg);
  // Frame 500 plus 60. No word is drawn for such a target, so its prompt stays empty.
  EXPECT_EQ(tg.autoAt, 560u);
  EXPECT_EQ(tg.killingShots, 0);
  EXPECT_TRUE(tg.prompt.empty());
}

TEST_F(TypingPrompts, RoutineNamesClassifyTargets) {
  EXPECT_EQ(nameOf(rt, kBatCircle), "bat_st3_circle");
  EXPECT_EQ(nameOf(rt, 0x12345), "");
  target(0x600000, kBatCircle);
  target(0x600400, kRunAfterResearcher);
  target(0x600800, kEnemyMain);
  EXPECT_TRUE(t.isSmall(rt, 0x600000));
  EXPECT_FALSE(t.isSmall(rt, 0x600800));
  EXPECT_TRUE(Typing::isCaptor(rt, 0x600400));
  EXPECT_FALSE(Typing::isCaptor(rt, 0x600800));
  t.config.smallNames = {"", "enemy"};
  EXPECT_TRUE(t.isSmall(rt, 0x600800));
  // The empty entry in the list must match nothing; if it matched as the beginning of a name, this
  // routine would count as small too.
  EXPECT_FALSE(t.isSmall(rt, 0x600400));
}

TEST_F(TypingPrompts, TheBandComesFromDepthApproachAndAttackPlace) {
  // The defaults: near under depth 30 or 2 s away, far beyond depth 70 and
  // 5 s away with no attack place. An approach counts above 0.02 a frame;
  // the arrival is at depth 20.
  struct Case {
    float depth, speed;
    std::int8_t attackPlace;
    int band;
    float kept;
  } cases[] = {
      {29.9f, 0, -1, 0, 29.9f},  {30, 0, -1, 1, 30},      {80, 0, -1, 2, 80},    {80, 0, 0, 1, 80},
      {70, 0, -1, 1, 70},        {80, 0.02f, -1, 2, 80},  {80, 1, -1, 0, 80},    {80, 0.5f, -1, 1, 80},
      {80, 0.19f, -1, 2, 80},    {80, 0.2f, -1, 1, 80},   {-5, 0, -1, 0, 0},
  };
  std::map<std::uint32_t, float> speeds;
  t.bot.speed = [&](std::uint32_t task) { return speeds[task]; };
  for (const auto& c : cases) {
    auto& tg = target(0x600000, kEnemyMain);
    mem.setf32(0x600000 + 0x40, c.depth);
    // The attack place is a signed byte: -1 means none, and 0 is already a place, which keeps an
    // enemy at depth 80 in the middle band.
    mem.set8(0x600000 + 0x2E7, std::uint8_t(c.attackPlace));
    speeds[0x600000] = c.speed;
    float depth = -1;
    // From depth 80 there are 60 to go to the arrival. At 60 frames a second, speed 1 takes 1 s
    // and is near; 0.5 takes exactly 2 s and is not. 0.2 takes exactly 5 s and stays in the
    // middle, while 0.19 takes about 5.3 s and is far. 0.02 is no approach.
    EXPECT_EQ(t.bandOf(rt, tg, depth), c.band) << c.depth << " " << c.speed << " " << int(c.attackPlace);
    // The depth handed back, which the target keeps too, is never below 0: the row with -5 gives
    // 0.
    EXPECT_EQ(depth, c.kept);
    EXPECT_EQ(tg.zAtStart, c.kept);
  }
  // A CPU player that tracks nothing: no approach.
  t.bot.speed = nullptr;
  auto& tg = target(0x600000, kEnemyMain);
  // The record still has the last row's attack place of -1, so with no approach known, depth 80
  // alone puts the target in the far band.
  mem.setf32(0x600000 + 0x40, 80);
  float depth = 0;
  EXPECT_EQ(t.bandOf(rt, tg, depth), 2);
}

}  // namespace
}  // namespace vesk::game
