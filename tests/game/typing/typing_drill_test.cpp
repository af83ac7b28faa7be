// The practice drill: serving words by the gap and the screen's room, their
// lanes and speed, every fifth word from the tough list, locking and keys,
// the shift grace, lost words and the boxes; and the two simulated typists:
// their pace, choice of box and typos.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "game/typing/typing.h"
#include "game/typing/typing_drill.h"
#include "tests/support/typing_board.h"

namespace vesk::game {
namespace {

using Strings = std::vector<std::string>;
// None of these is in the fixture's plain list, so finding a served word here proves which list it
// was drawn from.
const Strings kTough = {"quartzite", "xylophone", "vortexing"};

// The board for the drill tests runs without a Runtime. The config entries are written at index 2,
// which matches the 2 given to start; a test that sets another difficulty has to fill the entries
// of that index itself. The wide letter limits, 1 to 20, let both short lists pass whole.
struct TypingDrill : ::testing::Test {
  Typing t;
  TypingDrill() {
    t.start(2, 11);
    t.lists.clear();
    t.lists["words"] = {"amber", "basil", "cedar", "daisy", "elder", "fern", "ginger", "hazel", "iris", "juniper"};
    t.config.wordLists = {"words"};
    t.config.toughList[2] = "tough";
    t.lists["tough"] = kTough;
    t.config.wordLettersMin[2][1] = 1;
    t.config.wordLettersMax[2][2] = 20;
    t.config.toughLettersMin[2] = 1;
    t.config.toughLettersMax[2] = 20;
  }
  // The typed characters are handed over before the first tick, so ticks(1, "ark") lets one tick
  // deal with three keys. The cast keeps a char above 127 from turning into a negative number on
  // its way to the key code.
  void ticks(int n, const std::string& typed = "") {
    for (const char c : typed) t.typed(std::uint8_t(c));
    for (int i = 0; i < n; ++i) t.drillTick(nullptr, 1000.0 / 60);
  }
  // Drill words by id.
  std::vector<std::uint32_t> up() const {
    std::vector<std::uint32_t> ids;
    for (const auto& [id, w] : t.targets) ids.push_back(id);
    return ids;
  }
};

// The gap of 1.8 s is 108 ticks at 60 a second. By the gap alone the six words would come on ticks
// 1, 109, 217, 325, 433 and 541, well inside the 900 ticks run here. Stopping at four is therefore
// the work of drillOnScreen, and not of the time or the word count.
TEST_F(TypingDrill, WordsComeByTheGapUpToTheScreensRoom) {
  t.config.drillWords = 6;
  t.config.drillOnScreen = 4;
  t.config.drillGap[2] = 1.8f;
  t.config.drillSeconds[2] = 1000;  // nothing slides off in this test
  t.drillStart(false);
  std::vector<std::uint64_t> served;
  std::size_t most = 0;
  for (int i = 0; i < 900; ++i) {
    // A change of drillShown over one tick marks the tick a word was served on. The clock is read
    // after the tick, which is why the first word is stamped 1 and not 0.
    const std::uint32_t before = t.drillShown;
    ticks(1);
    if (t.drillShown != before) served.push_back(t.now);
    most = std::max(most, t.targets.size());
  }
  ASSERT_EQ(served.size(), 4u) << "the screen holds four";
  EXPECT_EQ(served[0], 1u);
  for (std::size_t i = 1; i < served.size(); ++i) EXPECT_EQ(served[i] - served[i - 1], 108u);
  EXPECT_EQ(most, 4u);
  EXPECT_EQ(t.labels.size(), 4u);
  EXPECT_FALSE(t.drillOver());
  for (const auto& l : t.labels) {
    EXPECT_FLOAT_EQ(l.depth, 50);
    EXPECT_EQ(l.groupSize, 1);
    EXPECT_EQ(l.sinceKey, 1000);
    // Lanes lie 36 units apart, counted down from y = 110, so a box sits on a lane exactly when
    // this quotient is a whole number.
    const float laneY = (110 - l.y) / 36;
    EXPECT_FLOAT_EQ(laneY, std::round(laneY));
  }
}

TEST_F(TypingDrill, AWordLivesByItsLettersAndIsLostPastTheFarSide) {
  t.difficulty = 0;
  t.lists["words"] = {"amber"};
  t.config.wordLettersMin[0][1] = 1;
  t.config.wordLettersMax[0][2] = 20;
  t.config.drillWords = 1;
  t.drillStart(false);
  ticks(1);
  ASSERT_EQ(up().size(), 1u);
  const std::uint32_t id = up()[0];
  const float step = t.drillSpeed.at(id);
  // 16.5 seconds are 990 ticks, and the way across is 400 units, from one edge at 200 to the
  // other. The sign of the speed depends on the side the word enters from, hence the absolute
  // value.
  EXPECT_FLOAT_EQ(std::fabs(step), 400.0f / 990) << "5 x 0.5 + 14 seconds";
  // 401 units at 400/990 a tick: lost on the tick after it reaches +-201.
  int lostOn = 0;
  // The word's first tick has already run, so counting goes on from 2. 401 / (400 / 990) is
  // 992.475, which makes 993 the first whole tick past it. The bound of 1200 ends the loop with
  // lostOn at 0 if the word is not lost.
  for (int i = 2; i < 1200 && lostOn == 0; ++i) {
    ticks(1);
    if (t.targets.empty()) lostOn = i;
  }
  EXPECT_EQ(lostOn, 993);
  EXPECT_EQ(t.drillLost, 1u);
  EXPECT_EQ(t.drillLostWords["amber"], 1u);
  EXPECT_TRUE(t.drillOver());
}

// With no gap a word comes on each tick, and 1000 seconds for the crossing keep words from leaving
// by themselves.
TEST_F(TypingDrill, EveryFifthWordIsTough) {
  t.config.drillWords = 10;
  t.config.drillOnScreen = 7;
  t.config.drillGap[2] = 0;
  t.config.drillSeconds[2] = 1000;
  t.config.recentWords = 1;
  t.drillStart(false);
  Strings served;
  for (int i = 0; i < 10; ++i) {
    ticks(1);
    // drillSeq is the id of the word served last. Had the tick served nothing, this would read the
    // previous word a second time, so the screen must have room before each tick.
    served.push_back(t.targets.at(t.drillSeq).prompt);
    // Keep room on the screen.
    if (t.targets.size() == 7) {
      // Erasing the entry directly makes room without counting the word as done or lost.
      t.targets.erase(t.targets.begin());
    }
  }
  // Indexes start at 0, so the tough words are expected at 4 and 9, the fifth and the tenth
  // served.
  for (std::size_t i = 0; i < served.size(); ++i)
    EXPECT_EQ(std::find(kTough.begin(), kTough.end(), served[i]) != kTough.end(), i % 5 == 4) << i << " " << served[i];
}

TEST_F(TypingDrill, ANewWordTakesAFreeLaneAndItsDrawWhenNoneIsFree) {
  t.config.drillWords = 20;
  t.config.drillOnScreen = 7;
  t.config.drillGap[2] = 0;
  t.config.drillSeconds[2] = 1000;
  t.drillStart(false);
  // Seven ticks without a gap serve seven words. At 400 units in more than 1000 seconds they move
  // less than 0.05 units meanwhile, so they are still at their edges and hold their lanes.
  ticks(7);
  std::set<float> lanes;
  for (const auto& [id, w] : t.targets) lanes.insert(w.y);
  EXPECT_EQ(lanes.size(), 7u) << "each word near its edge keeps its lane busy";
  // All busy: one more (the screen's room raised) lands on some lane.
  t.config.drillOnScreen = 8;
  ticks(1);
  ASSERT_EQ(t.targets.size(), 8u);
  const float y = t.targets.at(t.drillSeq).y;
  // The eighth word must reuse one of the seven heights already taken, compared as exact floats.
  EXPECT_TRUE(lanes.contains(y));
}

TEST_F(TypingDrill, KeysLockTheFarthestWordAndCountMissesAndTheGrace) {
  t.config.drillWords = 1;
  t.drillStart(false);
  t.drillShown = 1;  // no word is served: the test places them
  // A word needs its target and its speed under the same id. The sign of the speed also tells how
  // far along the word is: at x = 150 and moving left it has come 50 units from the edge at 200,
  // and at x = -100 moving right it has come 100.
  auto place = [&](std::uint32_t id, const std::string& word, float x, float speed) {
    Typing::Target& w = t.targets[id];
    w.task = id;
    w.prompt = word;
    w.x = x;
    t.drillSpeed[id] = speed;
  };
  place(1, "bell", 150, -0.1f);  // 50 along from the right
  place(2, "bark", -100, 0.1f);  // 100 along from the left
  place(3, "A!", 0, 0.1f);
  // No word begins with z, so the key is a miss that locks nothing and is charged to no word.
  ticks(1, "z");
  EXPECT_EQ(t.stats.misses, 1u);
  EXPECT_EQ(t.locked, 0u);
  EXPECT_EQ(t.stats.wordMisses.size(), 0u) << "no word was aimed at";
  // Both "bell" and "bark" begin with b; 100 units along beats 50.
  ticks(1, "b");
  EXPECT_EQ(t.locked, 2u) << "the one farther along";
  EXPECT_EQ(t.stats.letters, 1u);
  // The miss is booked under the letter that was due, a, and not under the x that was pressed. The
  // lock stays, so "ark" can still finish the word below.
  ticks(1, "x");
  EXPECT_EQ(t.stats.keyMisses[std::uint8_t('a')], 1u);
  EXPECT_EQ(t.stats.wordMisses["bark"], 1u);
  EXPECT_TRUE(t.targets.at(2).missed);
  EXPECT_EQ(t.labels.front().task, 2u) << "the locked box first";
  t.combo = 3;
  ticks(1, "ark");
  EXPECT_EQ(t.drillDone, 1u);
  EXPECT_EQ(t.combo, 3u) << "a word with a miss raises no combo";
  EXPECT_FALSE(t.targets.contains(2));
  EXPECT_EQ(t.locked, 0u);
  EXPECT_GT(t.stats.typingMs, 0);

  // '1' stands for '!' only just after a shifted key.
  t.difficulty = 4;
  // The capital A counts as a shifted key, so the 1 right after it is taken as the exclamation
  // mark and completes "A!".
  ticks(1, "A1");
  EXPECT_FALSE(t.targets.contains(3));
  place(4, "a!", 0, 0.1f);
  // The small a needs no shift, so here the 1 stays a 1 and is a miss on "a!".
  ticks(1, "a1");
  EXPECT_TRUE(t.targets.contains(4));
  EXPECT_EQ(t.stats.wordMisses["a!"], 1u);

  t.targets.clear();
  // With no word up, the key is counted as a stray.
  ticks(1, "q");
  EXPECT_EQ(t.strayKeys, 1u);
}

// An even r picks the left neighbour and an odd one the right. At the end of a row both give the
// one neighbour there is, and a capital yields a small letter. For a character off the letter rows
// r picks from the alphabet: 27 wraps past 26 letters to 1, which is b.
TEST(TypingTypos, NeighboursOnTheRowAndAnyLetterOffIt) {
  struct Case {
    char ch;
    std::uint64_t r;
    char typo;
  } cases[] = {{'q', 0, 'w'}, {'q', 1, 'w'}, {'p', 1, 'o'}, {'p', 0, 'o'}, {'S', 0, 'a'},
               {'s', 1, 'd'}, {'m', 3, 'n'}, {'3', 27, 'b'}, {'\0', 2, 'c'}};
  for (const auto& c : cases) EXPECT_EQ(typoOf(c.ch, c.r), c.typo) << c.ch << c.r;
}

TEST(TypingDrillTypist, TypesTheLockedWordAfterTwentyCallsWithRightHandTypos) {
  Typing t;
  Typing::Label far, near;
  far.task = 1;
  far.text = "mop";
  far.x = 150;
  near.task = 2;
  near.text = "zap";
  near.x = -20;
  t.labels = {near, far};
  QwelDrillTypist typist;
  // At five letters a word, 720 words a minute are 3600 keys a minute, or 60 a second.
  typist.wpm = 720;  // a key a tick
  typist.accuracy = -1;  // every letter wrong
  std::uint32_t key = 0;
  for (int i = 0; i < 21; ++i) EXPECT_EQ(typist.next(t), 0u) << i;
  key = typist.next(t);
  // The z is not the first letter of "zap" typed correctly: with each letter wrong, that word
  // would have given x, the key right of z. This typist wraps from the end of the row to its
  // start, where typoOf turns m back to n.
  EXPECT_EQ(key, std::uint32_t('z')) << "the farther box, m's right-hand key wrapping to z";
  // The lock now outweighs distance: the nearer box is typed on from its second letter, and an
  // accuracy of 2 rules out a typo.
  t.labels[0].locked = true;
  t.labels[0].typed = 1;
  typist.accuracy = 2;
  EXPECT_EQ(typist.next(t), std::uint32_t('a'));
}

// The callback plays the game's part. It advances and locks the first box after a key, since the
// typist reads its progress from the labels, and it notes the typist's own tick for the pace
// checks. At least one label must exist when a key is pressed.
struct TypistBoard : test::TypingBoard {
  std::vector<std::uint32_t> pressed;
  std::vector<std::uint64_t> at;
  Typist typist{1, 60, 2};  // never a typo
  void run(int n) {
    for (int i = 0; i < n; ++i)
      typist.tick(rt, t, 1000.0 / 60, [&](std::uint32_t k) {
        pressed.push_back(k);
        at.push_back(typist.ticks);
        t.labels[0].typed += 1;
        t.labels[0].locked = true;
        t.locked = t.labels[0].task;
      });
  }
};

TEST(TypingTypist, WaitsItsReactionAndKeepsItsPace) {
  TypistBoard b;
  b.rt.letterbox = 0;
  Typing::Label box;
  box.task = 0x600000;
  box.text = "Cat";
  b.t.labels = {box};
  // Checked first so that a closed play gate is not mistaken for a typist that is too slow.
  ASSERT_TRUE(b.t.inPlay(b.rt));
  b.run(200);
  // The capital is pressed as a small c, and once three letters are typed no further key follows
  // in the rest of the 200 ticks.
  ASSERT_EQ(b.pressed, (std::vector<std::uint32_t>{'c', 'a', 't'}));
  // 400 ms of reaction (24 ticks), then a key each 200 ms (12 ticks).
  EXPECT_GE(b.at[0], 24u);
  EXPECT_GE(b.at[1] - b.at[0], 12u);
  EXPECT_GE(b.at[2] - b.at[1], 12u);
  // After the last letter the typist rests for 5 to 15 ticks before the next word.
  EXPECT_GE(b.typist.pauseUntil, b.at[2] + 5);
  EXPECT_LE(b.typist.pauseUntil, b.at[2] + 15);

  // A word under way without its box is dropped with Escape after a second.
  b.t.labels[0].locked = false;
  // The callback left t.locked set to this box's task, while the label now shows neither a lock
  // nor typed letters. That mismatch is what the typist has to notice.
  b.t.labels[0].typed = 0;
  b.pressed.clear();
  // One tick short of a second nothing may be pressed; the three ticks after it leave a little
  // slack for key 27, Escape.
  b.run(59);
  EXPECT_TRUE(b.pressed.empty());
  b.run(3);
  ASSERT_FALSE(b.pressed.empty());
  EXPECT_EQ(b.pressed[0], 27u);
}

}  // namespace
}  // namespace vesk::game
