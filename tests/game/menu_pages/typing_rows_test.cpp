// The typing mode's pages: its options and their summaries, choosing word
// packs (the last one stays), the variants (long and short exclude each
// other), the statistics with the two-click reset and their number forms,
// and the practice results.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/menu_pages/menu_pages.h"
#include "game/settings/launch_config.h"
#include "game/typing/typing.h"
#include "game/typing/typing_pack.h"
#include "game/typing/typing_record.h"
#include "lang/language.h"
#include "tests/game/menu_pages/row_named.h"
#include "tests/support/temp_dir.h"

namespace vesk::game {
namespace {

using test::rowNamed;
using Strings = std::vector<std::string>;

Strings labels(const Rows& rows) {
  Strings out;
  for (const auto& r : rows) out.push_back(r.label);
  return out;
}

// The rows refer to config and pages and do not copy them: a later change to either shows in rows
// already built. changes counts the calls of changed, which captures this, so rows must not
// outlive the fixture.
struct TypingRows : ::testing::Test {
  LaunchConfig config;
  int changes = 0;
  std::function<void()> changed = [this] { ++changes; };
  TypingPages pages;
};

TEST_F(TypingRows, TheOptionsPageSummarisesPacksAndVariants) {
  int opened = 0;
  Rows rows = qwelMenuRows(config, changed, pages);
  EXPECT_EQ(labels(rows), (Strings{"Live WPM / Accuracy", "Practice Your Misses", "Word Packs", "Mutators",
                                   "Speak the Words", "Statistics"}));
  // An empty selection means the same as "builtin". More than one pack reads "Mixed", and the
  // blank after the comma in "builtin, zoo" does no harm.
  struct Case {
    const char* packs;
    const char* summary;
  } cases[] = {{"", "Built-in Words"}, {"builtin", "Built-in Words"}, {"builtin, zoo", "Mixed"}, {"zoo", "zoo"}};
  for (const auto& c : cases) {
    config.qwel_packs = c.packs;
    EXPECT_EQ(rowNamed(rows, "Word Packs").value(), c.summary) << c.packs;
  }
  EXPECT_EQ(rowNamed(rows, "Mutators").value(), "Off");
  config.qwel_mutators = "double";
  EXPECT_EQ(rowNamed(rows, "Mutators").value(), "On");

  rowNamed(rows, "Word Packs").activate();  // no opener yet: nothing happens
  pages.packs = [&] { ++opened; };
  rowNamed(rows, "Word Packs").activate();
  EXPECT_EQ(opened, 1) << "the rows see an opener set later";

  EXPECT_EQ(rowNamed(rows, "Live WPM / Accuracy").value(), "Off");
  rowNamed(rows, "Live WPM / Accuracy").activate();
  EXPECT_EQ(config.qwel_live, 1);
  EXPECT_EQ(rowNamed(rows, "Live WPM / Accuracy").value(), "On");
  // Opening the Word Packs page did not count; only the flipped setting did.
  EXPECT_EQ(changes, 1);
  EXPECT_EQ(rowNamed(rows, "Statistics").value(), "Open >");
  EXPECT_TRUE(rowNamed(rows, "Speak the Words").note);
}

TEST_F(TypingRows, PacksAreChosenByIdAndTheLastOneStays) {
  vesk::test::TempDir dir;
  // The two forms a pack can take: a folder with pack.ini and words.txt, which gets its name from
  // the ini, and a single text file, which is listed by its file name without the ending.
  dir.write("root/data/typing/packs/zoo/pack.ini", "name=Zoo Animals\nlanguage=English\n");
  dir.write("root/data/typing/packs/zoo/words.txt", "giraffe\nzebra\n");
  dir.write("root/data/typing/packs/tools.txt", "hammer\n");
  // The data folders are global state; they are set back to none at the end so that later tests do
  // not search this temporary folder.
  lang::setDataDirs({dir.file("root")});
  std::vector<TypingPack> found;
  config.qwel_packs = "";
  Rows rows = qwelPackRows(config, changed, found);
  EXPECT_EQ(labels(rows), (Strings{"Built-in Words", "tools", "Zoo Animals"}));
  // Only packs read from disk land in found; the built-in words have a row but no entry.
  EXPECT_EQ(found.size(), 2u);
  // The two lines are giraffe and zebra, and the language comes from pack.ini.
  EXPECT_EQ(rowNamed(rows, "Zoo Animals").help, "Zoo Animals (English): 2 lines");
  EXPECT_TRUE(rowNamed(rows, "Zoo Animals").rawLabel);
  EXPECT_FALSE(rowNamed(rows, "Built-in Words").rawLabel);
  EXPECT_EQ(rowNamed(rows, "Built-in Words").value(), "On");
  EXPECT_EQ(rowNamed(rows, "Zoo Animals").value(), "Off");

  // The empty selection stood for the built-in words, so adding a pack writes both ids,
  // "builtin,zoo". Selections are stored by folder id, not by the shown name.
  rowNamed(rows, "Zoo Animals").activate();
  EXPECT_EQ(config.qwel_packs, "builtin,zoo");
  rowNamed(rows, "Built-in Words").activate();
  EXPECT_EQ(config.qwel_packs, "zoo");
  rowNamed(rows, "Zoo Animals").activate();
  EXPECT_EQ(config.qwel_packs, "zoo") << "the last chosen pack stays";
  EXPECT_EQ(rowNamed(rows, "Zoo Animals").value(), "On");
  // The refused third click still calls the callback, hence 3 and not 2.
  EXPECT_EQ(changes, 3);

  // A chosen pack gone from the disk keeps its id; none found: the info row.
  config.qwel_packs = "gone,builtin";
  lang::setDataDirs({dir.file("elsewhere")});
  rows = qwelPackRows(config, changed, found);
  EXPECT_EQ(labels(rows), (Strings{"Built-in Words", "No packs found"}));
  EXPECT_TRUE(rows.back().noArrows);
  EXPECT_FALSE(rows.back().activate);
  lang::setDataDirs({});
}

TEST_F(TypingRows, LongAndShortWordsExcludeEachOther) {
  Rows rows = qwelMutatorRows(config, changed);
  EXPECT_EQ(labels(rows), (Strings{"Long Words Only", "Short Words Only", "One Life", "No Backspace",
                                   "Double Speed", "Reversed Words"}));
  rowNamed(rows, "Long Words Only").activate();
  EXPECT_EQ(config.qwel_mutators, "long");
  // Choosing one of the pair drops the other in the same step, so "long" becomes "short" and never
  // "long,short".
  rowNamed(rows, "Short Words Only").activate();
  EXPECT_EQ(config.qwel_mutators, "short");
  EXPECT_EQ(rowNamed(rows, "Long Words Only").value(), "Off");
  rowNamed(rows, "One Life").activate();
  rowNamed(rows, "Double Speed").activate();
  EXPECT_EQ(config.qwel_mutators, "short,onelife,double");
  // Taking an entry out of the front leaves the others in order, with no stray comma.
  rowNamed(rows, "Short Words Only").activate();
  EXPECT_EQ(config.qwel_mutators, "onelife,double");
}

TEST(TypingNumbers, SpeedAccuracyAndTime) {
  // No time gives 0 instead of a division by zero. A word counts as five letters: 250 letters are
  // 50 words, and in 60000 ms that is 50 a minute.
  EXPECT_FLOAT_EQ(typingWpm(100, 0), 0);
  EXPECT_FLOAT_EQ(typingWpm(250, 60000), 50);
  // Nothing typed counts as fully accurate; 9 right and 1 wrong is 9 of 10, or 90.
  EXPECT_FLOAT_EQ(typingAccuracy(0, 0), 100);
  EXPECT_FLOAT_EQ(typingAccuracy(9, 1), 90);
  // Parts of a second are cut off, not rounded, so one millisecond short of an hour stays below
  // it. From an hour on the seconds are dropped, and hours do not turn into days: 90061 s is 25 h
  // 1 min 1 s.
  EXPECT_EQ(typingTime(3599999), "59 min 59 s");
  EXPECT_EQ(typingTime(3600000), "1 h 00 min");
  EXPECT_EQ(typingTime(90061000), "25 h 01 min");
  EXPECT_EQ(typingTime(65000), "1 min 05 s");
}

TEST_F(TypingRows, StatisticsShowBothScopesAndResetOnTheSecondClick) {
  TypingRecord session, life;
  life.letters = 250;
  life.typingMs = 60000;
  life.games = 3;
  // The table is indexed by the character's byte; the cast keeps the index from being negative
  // where char is signed.
  life.keyMisses[std::uint8_t('e')] = 4;
  int reads = 0;
  // Recording the letters, not just a count, shows whether the record was already cleared when it
  // was saved: a save made too early would log 250.
  std::vector<std::uint32_t> saved;  // the all-games letters at each save
  const auto save = [&] { saved.push_back(life.letters); };
  Rows rows = qwelStatsRows(session, life, [&] { ++reads; }, save);
  // The read callback runs while the page is built, before any row is asked.
  EXPECT_EQ(reads, 1);
  ASSERT_EQ(rows.size(), 13u) << "five session rows, seven of all games, the reset";
  EXPECT_EQ(rows[0].label, "Session: WPM");
  // The session record is untouched, so these are the texts for no data at all.
  EXPECT_EQ(rowNamed(rows, "Session: WPM").value(), "0.0");
  EXPECT_EQ(rowNamed(rows, "Session: Accuracy").value(), "100.0 %");
  EXPECT_EQ(rowNamed(rows, "Session: Most Missed Keys").value(), "None yet");
  EXPECT_EQ(rowNamed(rows, "All Games: WPM").value(), "50.0");
  EXPECT_EQ(rowNamed(rows, "All Games: Games Played").value(), "3");
  EXPECT_EQ(rowNamed(rows, "All Games: Time Typing").value(), "1 min 00 s");
  EXPECT_EQ(rowNamed(rows, "All Games: Most Missed Keys").value(), "E 4");
  EXPECT_TRUE(rowNamed(rows, "All Games: Words").noArrows);

  // Refers into rows and dangles once rows is assigned again below; from there on the code uses
  // rows.back().
  const Frontend::Extra& reset = rows.back();
  EXPECT_EQ(reset.value(), "Reset");
  // The first click only arms the row: the text changes, the record and the save do not.
  reset.activate();
  EXPECT_EQ(reset.value(), "Click again to reset");
  EXPECT_EQ(life.letters, 250u);
  EXPECT_TRUE(saved.empty());
  // Opened anew between the clicks: two clicks again.
  rows = qwelStatsRows(session, life, {}, save);
  EXPECT_EQ(rows.back().value(), "Reset");
  // The armed state belongs to the rows of one build, so the click made before the rebuild does
  // not count here.
  rows.back().activate();
  rows.back().activate();
  EXPECT_EQ(life.letters, 0u);
  EXPECT_EQ(life.keyMisses[std::uint8_t('e')], 0u);
  EXPECT_EQ(rows.back().value(), "Reset");
  EXPECT_EQ(saved, std::vector<std::uint32_t>{0}) << "saved once, cleared";
}

TEST(TypingPracticeRows, TheDrillJustEnded) {
  // No drill to report means no rows, not even Practice Again.
  EXPECT_TRUE(qwelPracticeRows(nullptr, {}).empty());
  Typing t;
  t.drillTotal = 30;
  t.drillDone = 12;
  t.stats.letters = 250;
  t.stats.typingMs = 60000;
  t.stats.misses = 6;
  int again = 0;
  Rows rows = qwelPracticeRows(&t, [&] { ++again; });
  EXPECT_EQ(labels(rows), (Strings{"WPM", "Accuracy", "Words Typed", "Words Missed", "Wrong Keys",
                                   "Most Missed Keys", "Most Missed Words", "Practice Again"}));
  EXPECT_EQ(rowNamed(rows, "WPM").value(), "50.0");
  EXPECT_EQ(rowNamed(rows, "WPM").help, "Practice: the word packs you chose");
  // Words done out of the drill's total.
  EXPECT_EQ(rowNamed(rows, "Words Typed").value(), "12 / 30");
  EXPECT_EQ(rowNamed(rows, "Words Missed").value(), "0");
  EXPECT_EQ(rowNamed(rows, "Wrong Keys").value(), "6");
  EXPECT_EQ(rowNamed(rows, "Most Missed Keys").value(), "None");
  rowNamed(rows, "Practice Again").activate();
  EXPECT_EQ(again, 1);

  // The words are listed by alphabet, whatever their counts, so "nope" with 0 comes before "zzz".
  // With separators, the first three take 11 + 2 + 13 + 2 + 11 = 39 characters, still under 40, so
  // "nope" is added; that makes 45 and "zzz" is left out.
  t.drillLost = 6;
  t.drillLostWords = {{"extraordinary", 2}, {"magnificent", 1}, {"abracadabra", 2}, {"zzz", 1}, {"nope", 0}};
  t.drillFromMisses = true;
  rows = qwelPracticeRows(&t, {});
  EXPECT_EQ(rowNamed(rows, "Words Missed").value(), "6 (abracadabra, extraordinary, magnificent, nope)")
      << "the list stops once it holds 40 characters";
  // The help text names where the drill's words came from, so it follows drillFromMisses.
  EXPECT_EQ(rowNamed(rows, "WPM").help, "Practice: the words you missed most");
}

}  // namespace
}  // namespace vesk::game
