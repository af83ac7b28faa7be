// A typing game's start, its variants, the cancel key, whether typing
// counts and the close of a chapter, over a runtime's work memory.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "game/runtime/runtime.h"
#include "game/typing/typing.h"
#include "game/typing/typing_layout.h"
#include "port/layout.h"
#include "tests/support/runtime_board.h"

namespace vesk::game {
namespace {

using A = port::A;

// A runtime over mapped work memory, set up in its play state.
struct TypingStartPlay : ::testing::Test, test::RuntimeBoard {
  Typing t;

  // These values together make inPlay true. The play state test below spoils one condition at a
  // time, so a new condition in inPlay needs its value set here too.
  TypingStartPlay() {
    mem.set16(A::kMode, 4);
    mem.set16(A::kSubMode, 2);
    mem.set8(A::kLetterboxTarget, 2);
    mem.set32(A::kShotsLive, 1);
    mem.set32(A::kSeats, 5);
  }
};

TEST(TypingStart, VariantsFromAndToTheirList) {
  // Items are trimmed, empty ones skipped and names matched by exact case. Long and short exclude
  // each other and the later one wins: short replaces long, and "Long" is no name that could
  // switch it back.
  const TypingMutators m = TypingMutators::parse(" long , short,,reverse ,Long, double ");
  EXPECT_TRUE(m.shortWords);
  EXPECT_FALSE(m.longWords);
  EXPECT_TRUE(m.reversed);
  EXPECT_TRUE(m.doubleSpeed);
  EXPECT_FALSE(m.oneLife);
  EXPECT_FALSE(m.noBackspace);
  // csv writes in its own fixed order, not in the order parsed, so double comes before reverse.
  EXPECT_EQ(m.csv(), "short,double,reverse");
  EXPECT_TRUE(TypingMutators::parse("short,long").longWords);
  EXPECT_FALSE(TypingMutators::parse("short,long").shortWords);
  EXPECT_EQ(TypingMutators::parse("").csv(), "");
  EXPECT_EQ(TypingMutators::parse("LONG,one life,nobackspaces").csv(), "");
  // Set directly, long and short can both be on, and csv then writes both; parse lets only one of
  // them stand.
  const TypingMutators all{true, true, true, true, true, true};
  EXPECT_EQ(all.csv(), "long,short,onelife,nobackspace,double,reverse");
  EXPECT_EQ(TypingMutators::parse("onelife,nobackspace").csv(), "onelife,nobackspace");
}

TEST(TypingStart, StartResetsTheGameButKeepsWhatOutlivesIt) {
  Typing t;
  // Each field gets a value other than its starting one, so that a field start forgets to reset
  // shows up below.
  t.targets[0x600000].prompt = "ghost";
  t.locked = 0x600000;
  t.keys = {'a'};
  t.combo = 5;
  t.stats.letters = 40;
  t.chapterStats.words = 3;
  t.chapters.resize(2);
  t.chapter = 3;
  t.chapterEnded = true;
  t.peopleBase = 4;
  t.shortestHitGap = 9;
  t.beforeFirstSentence = false;
  t.wordLevel = -2;
  t.strikeTask = 0x600100;
  t.textPos = 17;
  t.mutators.reversed = true;
  t.lists["easy"] = {"cat"};
  t.config.comboCap = 3;
  // The difficulty is clamped to 0..4: -3 becomes 0 here, and 9 becomes 4 at the end.
  t.start(-3, 99);
  EXPECT_EQ(t.difficulty, 0);
  EXPECT_TRUE(t.targets.empty());
  EXPECT_EQ(t.locked, 0u);
  EXPECT_TRUE(t.keys.empty());
  EXPECT_EQ(t.combo, 0u);
  EXPECT_EQ(t.stats.letters, 0u);
  EXPECT_EQ(t.chapterStats.words, 0u);
  EXPECT_TRUE(t.chapters.empty());
  EXPECT_EQ(t.chapter, -1);
  EXPECT_FALSE(t.chapterEnded);
  // INT_MIN stands for no base taken yet, since 0 is a possible count of people.
  EXPECT_EQ(t.peopleBase, INT_MIN);
  EXPECT_EQ(t.shortestHitGap, UINT32_MAX);
  EXPECT_TRUE(t.beforeFirstSentence);
  EXPECT_EQ(t.wordLevel, 0);
  EXPECT_EQ(t.strikeTask, 0u);
  // From here on come the fields that start must keep: the text position, the variants, the word
  // lists and the settings.
  EXPECT_EQ(t.textPos, 17u);
  EXPECT_TRUE(t.mutators.reversed);
  EXPECT_EQ(t.lists.at("easy").size(), 1u);
  EXPECT_EQ(t.config.comboCap, 3);
  t.start(9, 99);
  EXPECT_EQ(t.difficulty, 4);
}

TEST(TypingStart, TheSeedDecidesTheDraws) {
  Typing a, b, fresh;
  a.start(2, 1234);
  // Moves b's generator away from a's, so equal draws afterwards show that start seeds it anew.
  b.rng.discard(10);
  b.start(2, 1234);
  EXPECT_EQ(a.rng(), b.rng());
  // A state that was never started draws from a fixed seed, so its draws repeat from run to run.
  EXPECT_EQ(fresh.rng(), std::mt19937_64(28880)());
}

TEST(TypingStart, CancelDropsTheWordBeingTyped) {
  Typing t;
  EXPECT_FALSE(t.cancel());
  // The reference stays good through the test because cancel clears the target's progress and
  // doesn't erase its entry.
  auto& target = t.targets[0x600000];
  target.prompt = "ghost";
  target.typed = 3;
  target.firstKeyTime = 50;
  t.locked = 0x600000;
  t.mutators.noBackspace = true;
  // With noBackspace on, cancel refuses: it returns false and keeps both the lock and the three
  // typed letters.
  EXPECT_FALSE(t.cancel());
  EXPECT_EQ(target.typed, 3u);
  EXPECT_EQ(t.locked, 0x600000u);
  t.mutators.noBackspace = false;
  EXPECT_TRUE(t.cancel());
  EXPECT_EQ(target.typed, 0u);
  EXPECT_EQ(target.firstKeyTime, -1);
  EXPECT_EQ(t.locked, 0u);
  // A lock whose target went is dropped all the same.
  t.locked = 0x600400;
  // The lock alone decides the result; the missing entry must not be created or needed.
  EXPECT_TRUE(t.cancel());
  EXPECT_EQ(t.locked, 0u);
}

TEST_F(TypingStartPlay, TypingCountsOnlyInThePlayState) {
  EXPECT_TRUE(t.inPlay(rt));
  struct Case {
    const char* what;
    std::function<void()> spoil;
  } cases[] = {
      {"game over", [&] { mem.set16(A::kMode, 5); }},
      {"sub-mode", [&] { mem.set16(A::kSubMode, 1); }},
      {"scene state", [&] { mem.set8(A::kLetterboxTarget, 3); }},
      {"letterbox", [&] { rt.letterbox = 20; }},
      {"shots off", [&] { mem.set32(A::kShotsLive, 0); }},
      {"chapter clear", [&] { rt.clearState.active = 1; }},
      {"mode flag", [&] { mem.set8(A::kModeFlags, 0x20); }},
      {"seat not in play", [&] { mem.set32(A::kSeats, 4); }},
  };
  for (const auto& k : cases) {
    // Saves the page of work memory around the play state, so that each row spoils one condition
    // only. The letterbox, the clear state and the mode flags are put back separately below.
    const auto saved = std::vector<std::uint8_t>(mem.host(0x51F000), mem.host(0x51F000) + 0x1000);
    const int letterbox = rt.letterbox;
    k.spoil();
    EXPECT_FALSE(t.inPlay(rt)) << k.what;
    std::copy(saved.begin(), saved.end(), mem.host(0x51F000));
    rt.letterbox = letterbox;
    rt.clearState.active = 0;
    mem.set8(A::kModeFlags, 0);
    // Checked again after the restore, so a failure in the next row can't come from this one.
    EXPECT_TRUE(t.inPlay(rt)) << k.what;
  }
}

TEST(TypingStart, UnmappedWorkMemoryIsNotPlay) {
  port::Mem mem;
  // The Gxu is given a pointer into this vector, so the vector must outlive it and keep its size.
  std::vector<std::uint32_t> copro(256);
  port::Gxu gxu{copro.data(), copro.size()};
  Runtime rt{mem, gxu};
  // inPlay has to answer false here and not fail on the read.
  EXPECT_FALSE(Typing().inPlay(rt));
}

TEST_F(TypingStartPlay, ChapterEndClosesTheChaptersRecord) {
  t.chapter = 1;
  // The chapter's total is the people who appeared since this base: 7 - 2 = 5.
  t.peopleBase = 2;
  mem.set16(typing::kPeopleAppeared, 7);
  mem.set16(A::kHostagesRescued, 3);
  t.chapterStats.words = 12;
  t.chapterStats.bossSeen = true;
  t.stats.rescued = 1;
  t.chapterEnd(rt);
  ASSERT_EQ(t.chapters.size(), 1u);
  // The record numbers chapters one above the state's own index, so 1 is stored as 2.
  EXPECT_EQ(t.chapters[0].chapter, 2);
  EXPECT_EQ(t.chapters[0].words, 12u);
  EXPECT_EQ(t.chapters[0].rescued, 3);
  EXPECT_EQ(t.chapters[0].rescueTotal, 5);
  // A boss seen in the chapter counts as beaten once the chapter closes.
  EXPECT_TRUE(t.chapters[0].bossBeaten);
  // The game's sum had 1 and gains the chapter's 3.
  EXPECT_EQ(t.stats.rescued, 4);
  EXPECT_EQ(t.stats.rescueTotal, 5);
  EXPECT_EQ(t.peopleBase, INT_MIN);
  EXPECT_TRUE(t.chapterOver);
  EXPECT_EQ(t.chapterStats.words, 0u);
  // A second close right after: an empty record, no base for the total.
  t.chapterEnd(rt);
  ASSERT_EQ(t.chapters.size(), 2u);
  EXPECT_EQ(t.chapters[1].words, 0u);
  // The first close set the base back to INT_MIN, and without a base the total is 0 instead of a
  // difference from it.
  EXPECT_EQ(t.chapters[1].rescueTotal, 0);
  EXPECT_EQ(t.chapters[1].rescued, 3);
  EXPECT_FALSE(t.chapters[1].bossBeaten);
  // The rescue counter in work memory still reads 3, and each close adds it whole: 4 + 3 = 7.
  EXPECT_EQ(t.stats.rescued, 7);
}

}  // namespace
}  // namespace vesk::game
