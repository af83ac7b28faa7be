// The typing record over many games: the gains of a game's statistics, the
// file qwel_stats.txt, and the most missed keys and words.
#include <gtest/gtest.h>

#include <string>

#include "game/typing/typing_record.h"
#include "tests/support/temp_dir.h"

namespace vesk::game {
namespace {

// Letters, misses and words share one type, so swapped arguments still compile. The per-key and
// per-word misses stay empty for a test to fill.
TypingStats stats(std::uint32_t letters, std::uint32_t misses, std::uint32_t words, double ms) {
  TypingStats s;
  s.letters = letters;
  s.misses = misses;
  s.words = words;
  s.typingMs = ms;
  return s;
}

TEST(TypingRecord, AddCountsWhatAGameGainedSinceTheLastLook) {
  TypingRecord r;
  TypingStats last;
  TypingStats now = stats(50, 5, 10, 30000);
  now.keyMisses['e'] = 3;
  now.wordMisses["ghost"] = 2;
  // The second argument is read and then written: add takes the gain of now over last and leaves
  // last equal to now, ready for the next look.
  r.add(now, last);
  EXPECT_EQ(last.letters, 50u);
  EXPECT_EQ(last.wordMisses.at("ghost"), 2u);
  now = stats(80, 6, 15, 45000);
  now.keyMisses['e'] = 4;
  now.wordMisses["ghost"] = 1;  // went down: the whole new count is a gain
  now.wordMisses["crypt"] = 4;
  r.add(now, last);
  // The first look gained 50 letters and the second 80 - 50 = 30, so the record holds 80.
  EXPECT_EQ(r.letters, 80u);
  EXPECT_EQ(r.misses, 6u);
  EXPECT_EQ(r.words, 15u);
  EXPECT_DOUBLE_EQ(r.typingMs, 45000);
  EXPECT_EQ(r.keyMisses['e'], 4u);
  // The first look gave 2, and the fall from 2 to 1 gave 1 more, which makes 3.
  EXPECT_EQ(r.wordMisses.at("ghost"), 3u);
  EXPECT_EQ(r.wordMisses.at("crypt"), 4u);
  // add leaves the count of games alone.
  EXPECT_EQ(r.games, 0u);
  // Nothing new adds nothing.
  r.add(now, last);
  EXPECT_EQ(r.letters, 80u);
  EXPECT_EQ(r.wordMisses.at("ghost"), 3u);
}

// A fall in letters, words or typing time marks a new game, whose numbers are then gains in full.
// Each row lowers one of the three and raises the other two, so each sign is tested by itself.
TEST(TypingRecord, AGameStartedOverCountsWhole) {
  struct Case {
    TypingStats last, now;
  } cases[] = {
      {stats(100, 9, 10, 5000), stats(20, 2, 30, 9000)},   // fewer letters
      {stats(10, 9, 40, 5000), stats(20, 2, 30, 9000)},    // fewer words
      {stats(10, 9, 10, 50000), stats(20, 2, 30, 9000)},   // less typing time
  };
  // The reference is not const because add overwrites the row's last.
  for (auto& k : cases) {
    TypingRecord r;
    r.add(k.now, k.last);
    EXPECT_EQ(r.letters, 20u);
    EXPECT_EQ(r.misses, 2u);
    EXPECT_EQ(r.words, 30u);
    EXPECT_DOUBLE_EQ(r.typingMs, 9000);
  }
  // Misses alone going down count whole without restarting the rest.
  TypingRecord r;
  TypingStats last = stats(10, 9, 10, 5000);
  r.add(stats(20, 2, 12, 6000), last);
  // Letters gain 20 - 10 = 10 and time 6000 - 5000 = 1000, while the misses, down from 9 to 2, add
  // the whole 2.
  EXPECT_EQ(r.letters, 10u);
  EXPECT_EQ(r.misses, 2u);
  EXPECT_DOUBLE_EQ(r.typingMs, 1000);
}

TEST(TypingRecord, SaveWritesTheFileInItsOrder) {
  test::TempDir dir;
  TypingRecord r;
  r.games = 3;
  r.letters = 1200;
  r.misses = 40;
  r.words = 210;
  // The file takes whole milliseconds, so the fraction is cut off and not rounded: 12345.
  r.typingMs = 12345.9;
  // Space, '#', '=' and code 127 have counts here but get no line in the file. The letters come in
  // character code order, E (69) before k (107).
  r.keyMisses[' '] = 7;
  r.keyMisses['#'] = 2;
  r.keyMisses['='] = 2;
  r.keyMisses['k'] = 5;
  r.keyMisses['E'] = 1;
  r.keyMisses[127] = 4;
  // Words go by falling count, and equal counts by text, so abyss precedes ghost. The text with a
  // tab is left out despite its 50, since tabs separate the fields of a word line; for the same
  // reason a=b can be kept.
  r.wordMisses = {{"ghost", 2}, {"abyss", 2}, {"crypt", 9}, {"tab\there", 50}, {"a=b", 1}};
  const std::string path = dir.file("qwel_stats.txt");
  dir.write("qwel_stats.txt", std::string(5000, 'x'));  // rewritten whole
  ASSERT_TRUE(r.save(path));
  EXPECT_EQ(test::readAll(path),
            "# Keyfright 0: your typing over all games (Options > Gameplay > Keyfright 0 > Statistics)\n"
            "games=3\nletters=1200\nmisses=40\nwords=210\ntyping_ms=12345\n"
            "key_miss_E=1\nkey_miss_k=5\n"
            "word\tcrypt\t9\nword\tabyss\t2\nword\tghost\t2\nword\ta=b\t1\n");
}

TEST(TypingRecord, SavedFilesLoadBack) {
  test::TempDir dir;
  TypingRecord r;
  r.games = 4;
  r.letters = 99;
  r.typingMs = 777.5;
  r.keyMisses['q'] = 6;
  // Counts run from 1 for w1000 to 250 for w1249. Keeping 200 drops counts 1 to 50, so w1049 is
  // the last one lost and w1050, with 51, the first one kept.
  for (int i = 0; i < 250; ++i) r.wordMisses[std::string("w").append(std::to_string(1000 + i))] = std::uint32_t(i + 1);
  const std::string path = dir.file("qwel_stats.txt");
  ASSERT_TRUE(r.save(path));
  TypingRecord back;
  ASSERT_TRUE(back.load(path));
  EXPECT_EQ(back.games, 4u);
  EXPECT_EQ(back.letters, 99u);
  EXPECT_DOUBLE_EQ(back.typingMs, 777);
  EXPECT_EQ(back.keyMisses['q'], 6u);
  // Only the 200 most missed texts are kept.
  EXPECT_EQ(back.wordMisses.size(), 200u);
  EXPECT_FALSE(back.wordMisses.contains("w1049"));
  EXPECT_EQ(back.wordMisses.at("w1050"), 51u);
  EXPECT_EQ(back.wordMisses.at("w1249"), 250u);
}

TEST(TypingRecord, LoadAcceptsMoreThanSaveWrites) {
  test::TempDir dir;
  // Blanks around names and values and a carriage return are tolerated. Lines with an unknown
  // name, a key name longer than one character, an empty word or a value that is no number are
  // passed over without failing the load.
  const std::string path = dir.write("qwel_stats.txt",
                                     "\n# a comment\n  words =  17 \r\n"
                                     "typing_ms=12345.9\n"
                                     "key_miss_ =3\n"
                                     "key_miss_z=8\n"
                                     "key_miss_zz=8\n"
                                     "word\ta=b\t4\n"
                                     "word\tghost\t2\n"
                                     "word\tghost\t3\n"
                                     "word\t\t9\n"
                                     "junk line\n"
                                     "colour=blue\n"
                                     "misses=lots\n");
  TypingRecord r;
  r.wordMisses["ghost"] = 1;
  r.letters = 5;
  ASSERT_TRUE(r.load(path));
  EXPECT_EQ(r.words, 17u);
  EXPECT_EQ(r.letters, 5u);  // not in the file: kept
  EXPECT_EQ(r.misses, 0u);
  // A fraction is read as it stands, though save never writes one.
  EXPECT_DOUBLE_EQ(r.typingMs, 12345.9);
  EXPECT_EQ(r.keyMisses[' '], 0u);
  EXPECT_EQ(r.keyMisses['z'], 8u);
  EXPECT_EQ(r.wordMisses.at("a=b"), 4u);
  // The 1 held before the load plus the file's two lines of 2 and 3 make 6.
  EXPECT_EQ(r.wordMisses.at("ghost"), 6u);  // word counts add up
  EXPECT_EQ(r.wordMisses.size(), 2u);
  TypingRecord missing;
  missing.games = 2;
  // A file that can't be opened returns false and leaves the record as it was.
  EXPECT_FALSE(missing.load(dir.file("none.txt")));
  EXPECT_EQ(missing.games, 2u);
}

TEST(TypingRecord, MostMissedKeysAndWords) {
  TypingRecord r;
  EXPECT_EQ(r.topKeys(3), "");
  EXPECT_EQ(r.topWords(2), "");
  r.keyMisses['a'] = 5;
  r.keyMisses['B'] = 5;
  r.keyMisses['c'] = 9;
  r.keyMisses[' '] = 50;  // never listed
  // Keys are shown in upper case but ties go by the stored character, so 'B' (66) comes before 'a'
  // (97).
  EXPECT_EQ(r.topKeys(3), "C 9, B 5, A 5");
  EXPECT_EQ(r.topKeys(1), "C 9");
  EXPECT_EQ(r.topKeys(10), "C 9, B 5, A 5");
  // A limit of zero or less gives an empty text.
  EXPECT_EQ(r.topKeys(0), "");
  EXPECT_EQ(r.topKeys(-2), "");
  r.wordMisses = {{"ghost", 3}, {"abyss", 3}, {"crypt", 7}};
  EXPECT_EQ(r.topWords(2), "crypt 7, abyss 3");
  EXPECT_EQ(r.topWords(5), "crypt 7, abyss 3, ghost 3");
}

}  // namespace
}  // namespace vesk::game
