// Word packs: finding them below the data roots, reading their lists by
// pack.ini, file name or length, the in-order text's pieces, dropped lines,
// links that leave a pack's folder, the description line and the chosen ids
// in the settings' form.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "game/typing/typing.h"
#include "game/typing/typing_pack.h"
#include "tests/support/log_capture.h"
#include "tests/support/temp_dir.h"

namespace vesk::game {
namespace {

using Strings = std::vector<std::string>;
namespace fs = std::filesystem;

// Packs are real files below a temporary folder, where root0, root1 and so on stand for the data
// roots. The folder is a member, so a test starts without the packs another test wrote.
struct TypingPacks : ::testing::Test {
  test::TempDir dir;
  // Writes a file below root r's packs folder.
  std::string put(int r, const std::string& name, const std::string& bytes) {
    return dir.write("root" + std::to_string(r) + "/data/typing/packs/" + name, bytes);
  }
  std::string root(int r) const { return dir.file("root" + std::to_string(r)); }
  TypingPack read(const std::string& folder) {
    TypingPack p;
    // A failed read is reported but does not stop the test: the pack still comes back as far as it
    // was filled, and a later lists.at() on a list it lacks throws.
    EXPECT_TRUE(typingPackRead(root(0) + "/data/typing/packs/" + folder, p)) << folder;
    return p;
  }
  Strings ids(const std::vector<TypingPack>& packs) {
    Strings out;
    for (const auto& p : packs) out.push_back(p.id);
    return out;
  }
};

// Ids come in byte order, so the capital puts Shared before single. A pack needs a usable line to
// be listed: empty has just an ini, and dropped loses its accented word, its comment and its blank
// line. The id builtin is refused for a folder and a file alike, and a comma in an id would split
// it in the settings' list.
TEST_F(TypingPacks, TheScanListsReadablePacksByIdAndTheLastRootWins) {
  put(0, "zoo/animals.txt", "cat\ndog\n");
  put(0, "Shared/a.txt", "first\n");
  put(1, "Shared/a.txt", "second\n");
  put(1, "single.TXT", "word\n");
  put(1, "notes.md", "ignored\n");
  put(0, "empty/pack.ini", "name=Nothing\n");
  put(0, "dropped/list.txt", "caf\xC3\xA9\n# a comment\n\n");
  put(0, "builtin/words.txt", "never\n");
  put(0, "builtin.txt", "never\n");
  put(0, "a,b/words.txt", "never\n");
  const auto packs = typingPacksScan({root(0), dir.file("missing"), root(1)});
  EXPECT_EQ(ids(packs), (Strings{"Shared", "single", "zoo"}));
  // The later root's pack replaces the earlier one whole: "first" is gone, not merged. The root
  // that does not exist is passed over without ending the scan.
  EXPECT_EQ(packs[0].lists.at("words"), Strings{"second"});
  EXPECT_EQ(packs[0].path, root(1) + "/data/typing/packs/Shared");
  EXPECT_EQ(packs[1].name, "single");
  EXPECT_EQ(packs[1].lists.at("easy"), Strings{"word"});
}

TEST_F(TypingPacks, APackWithoutIniSortsByNameOrLength) {
  put(0, "plain/Words.TXT", "at\nzebra\n");
  // These lines go by their length: ox (2) to short, lion (4) to easy, giraffe (7) to words,
  // hippopotamus (12) to long, and the sentences of 20, 23 and 31 characters to the three boss
  // lists. Runs of blanks and tabs shrink to one blank.
  put(0, "plain/mixed.txt",
      "ox\nlion\ngiraffe\nhippopotamus\n  hello  \t\tworld  \na sentence of twenty\n"
      "twenty three characters\na sentence of thirty one chars!\n");
  put(0, "plain/readme", "not a list\n");
  const TypingPack p = read("plain");
  EXPECT_EQ(p.name, "plain");
  EXPECT_EQ(p.language, "");
  EXPECT_FALSE(p.inOrder);
  // Two lines from Words.TXT and eight from mixed.txt: hello world counts once although it stands
  // in two lists.
  EXPECT_EQ(p.lines, 10u);
  EXPECT_EQ(p.lists.at("words"), (Strings{"at", "zebra", "giraffe"})) << "Words.TXT feeds words whatever the length";
  EXPECT_EQ(p.lists.at("short"), Strings{"ox"});
  EXPECT_EQ(p.lists.at("easy"), Strings{"lion"});
  EXPECT_EQ(p.lists.at("long"), Strings{"hippopotamus"});
  EXPECT_EQ(p.lists.at("phrases"), Strings{"hello world"});
  EXPECT_EQ(p.lists.at("hard_phrases"), Strings{"hello world"});
  EXPECT_EQ(p.lists.at("boss_easy"), Strings{"a sentence of twenty"});
  EXPECT_EQ(p.lists.at("boss"), Strings{"twenty three characters"});
  EXPECT_EQ(p.lists.at("boss_hard"), Strings{"a sentence of thirty one chars!"});
  EXPECT_FALSE(p.lists.contains("boss_short"));
  EXPECT_EQ(p.describe(), "plain: 10 lines");
}

TEST_F(TypingPacks, PackIniNamesFilesAndBoundsTheEntries) {
  put(0, "ini/pack.ini",
      "# a pack\nNAME = Animals  # shown\nlanguage=English\nwords = Animals.TXT, ,\nlong = animals\n"
      "boss_short = sayings.txt\nmax_letters = 5\nmin_letters = -3\nchunk = 2\nunknown = x\nno equals here\n");
  put(0, "ini/animals.txt", "\xEF\xBB\xBF" "cat\nlantern\ntoad\n");
  // The literal is cut before "ade" because a hex escape swallows the hex digits that follow it;
  // the byte order mark above is cut from "cat" for the same reason.
  put(0, "ini/sayings.txt", "ok\n\xC3\xA9t\xC3\xA9\nna\xC3\xAFve\nfa\xC3\xA7" "ade\n\x01x\n");
  const TypingPack p = read("ini");
  EXPECT_EQ(p.name, "Animals");
  EXPECT_EQ(p.language, "English");
  EXPECT_EQ(p.lists.at("words"), (Strings{"cat", "toad"})) << "the BOM goes; lantern is over 5";
  EXPECT_FALSE(p.lists.contains("long")) << "a name without its extension matches no file";
  EXPECT_EQ(p.lists.at("boss_short"), Strings{"ok"});
  EXPECT_EQ(p.lines, 3u);
  // Skipped are lantern, the three words with accented letters and the line with a control
  // character. The missing letters are listed once, in the order met, without the control
  // character.
  EXPECT_EQ(p.skipped, 5u);
  EXPECT_EQ(p.lacks, "\xC3\xA9 \xC3\xAF \xC3\xA7");
  EXPECT_EQ(p.describe(), "Animals (English): 3 lines, 5 skipped (the font lacks \xC3\xA9 \xC3\xAF \xC3\xA7)");
}

// The chunk is the most characters a piece may have, and pieces break between words: at 7, "aaaa
// bb" just fits and "cc" starts the next. A value that is no number gives the same pieces as the
// lowest limit.
TEST_F(TypingPacks, TheChunkIsHeldWithinItsLimits) {
  struct Case {
    const char* chunk;
    Strings pieces;
  } cases[] = {
      {"2", {"aaaa", "bb", "cc"}},  // 4: "bb cc" is 5
      {"100", {"aaaa bb cc"}},
      {"many", {"aaaa", "bb", "cc"}},
      {"7", {"aaaa bb", "cc"}},
  };
  for (const auto& c : cases) {
    test::TempDir d;
    d.write("p/pack.ini", std::string("order=TEXT\nchunk=") + c.chunk + "\n");
    d.write("p/story.txt", "aaaa bb cc\n");
    TypingPack p;
    ASSERT_TRUE(typingPackRead(d.file("p"), p));
    EXPECT_EQ(p.text, c.pieces) << c.chunk;
  }
}

TEST_F(TypingPacks, TheInOrderTextAndItsPiecesInTheLists) {
  put(0, "tale/pack.ini", "order = text\nchunk = 10\n");
  put(0, "tale/story.txt", "the lamp is out tonight\nlamp\n");
  put(0, "tale/words.txt", "stone\n");
  const TypingPack p = read("tale");
  EXPECT_TRUE(p.inOrder);
  // At chunk 10, "the lamp" has 8 characters and would reach 11 with "is", so a new piece starts
  // there. The whole lines go into the lists by length too, and the pieces join after them, which
  // is why tonight follows stone. The line count leaves the pieces out.
  EXPECT_EQ(p.text, (Strings{"the lamp", "is out", "tonight", "lamp"}));
  EXPECT_EQ(p.lists.at("boss"), Strings{"the lamp is out tonight"});
  EXPECT_EQ(p.lists.at("phrases"), (Strings{"the lamp", "is out"}));
  EXPECT_EQ(p.lists.at("easy"), Strings{"lamp"}) << "the piece equal to an entry is not added twice";
  EXPECT_EQ(p.lists.at("words"), (Strings{"stone", "tonight"}));
  EXPECT_EQ(p.describe(), "tale: 3 lines, a text in order");

  // The text key names the text files; the others are lists.
  put(0, "named/pack.ini", "order=text\ntext=Story.txt\n");
  put(0, "named/story.txt", "one two\n");
  put(0, "named/other.txt", "three four\n");
  EXPECT_EQ(read("named").text, Strings{"one two"});
}

TEST_F(TypingPacks, ALongTextInOrderIsReadInOnePass) {
  // 120,000 distinct pieces: each line is two of them at chunk 10.
  std::string story;
  for (int i = 0; i < 60000; ++i) {
    const std::string n = std::to_string(100000 + i);
    // A line has 15 characters, over the chunk of 10, so it gives two pieces of 7 and is itself a
    // phrase. Comparing each new piece with the whole list so far would take about 7 billion
    // comparisons here, so the duplicate check must not search that way.
    story += "x" + n + " y" + n + "\n";
  }
  put(0, "long/pack.ini", "order = text\nchunk = 10\n");
  put(0, "long/story.txt", story + "x100000\n");
  const TypingPack p = read("long");
  ASSERT_EQ(p.text.size(), 120001u);
  const Strings& words = p.lists.at("words");
  ASSERT_EQ(words.size(), 120000u) << "the piece equal to an entry is not added twice";
  EXPECT_EQ(words.front(), "x100000");
  EXPECT_EQ(words[1], "y100000");
  EXPECT_EQ(words.back(), "y159999");
  EXPECT_EQ(p.lists.at("phrases").size(), 60000u);
}

TEST_F(TypingPacks, AListFileOverSixteenMegabytesIsLeftOutAndSaidSo) {
  put(0, "huge/animals.txt", "stone\n");
  const std::string big = put(0, "huge/letters.txt", "");
  // Growing a file fills it with NUL bytes. 16 << 20 is 16,777,216 bytes and the limit includes
  // it: one byte more and the file is left out. The NUL bytes in most.txt add no entry after its
  // first line.
  fs::resize_file(big, (std::uintmax_t{16} << 20) + 1);  // a 16 MB list of NUL bytes and one more
  const std::string fits = put(0, "huge/most.txt", "a\n");
  fs::resize_file(fits, std::uintmax_t{16} << 20);
  test::LogCapture log;
  const TypingPack p = read("huge");
  EXPECT_TRUE(log.has("typing pack huge: " + big + " is larger than 16 MB: left out"));
  EXPECT_EQ(log.count("typing pack huge: "), 1);
  EXPECT_EQ(p.lists.at("easy"), Strings{"stone"});
  EXPECT_EQ(p.lists.at("short"), Strings{"a"}) << "16 MB is still read";
  EXPECT_EQ(p.lines, 2u);
}

TEST_F(TypingPacks, LinksAreFollowedOnlyInsideThePacksFolder) {
  const std::string outside = dir.write("secret.txt", "hidden\n");
  put(0, "linked/own.txt", "mine\n");
  const std::string folder = root(0) + "/data/typing/packs/linked";
  fs::create_symlink(outside, folder + "/away.txt");
  fs::create_symlink(folder + "/own.txt", folder + "/again.txt");
  fs::create_directory_symlink(folder, root(0) + "/data/typing/packs/alias");
  const auto packs = typingPacksScan({root(0)});
  // This has to be an assertion that stops the test, since the lines below index both packs. The
  // linked folder is a pack of its own under the link's name.
  ASSERT_EQ(ids(packs), (Strings{"alias", "linked"}));
  EXPECT_EQ(packs[1].lists.at("easy"), (Strings{"mine", "mine"})) << "away.txt leads out of the pack";
  EXPECT_EQ(packs[0].lines, 2u);
}

TEST(TypingPackIds, SettingsTextAndIdsConvert) {
  EXPECT_EQ(typingPackIds(" a ,b,, a,\t,"), (Strings{"a", "b"}));
  // With no id left after trimming and dropping empty parts, the built-in words are chosen. So an
  // empty choice written as "" reads back as builtin, not as no packs.
  EXPECT_EQ(typingPackIds(""), Strings{"builtin"});
  EXPECT_EQ(typingPackIds(" , "), Strings{"builtin"});
  EXPECT_EQ(typingPackCsv({"a", "b"}), "a,b");
  EXPECT_EQ(typingPackCsv({}), "");
}

TEST_F(TypingPacks, TheLoaderFindsTheChosenPacksItself) {
  dir.write("root0/data/typing/default/easy.txt", "cat\n");
  put(0, "zoo/easy.txt", "gnu\n");
  Typing t;
  std::string error;
  ASSERT_TRUE(t.load({root(0)}, error, "", {"zoo"})) << error;
  // The loader was given just the id zoo and the roots, so gnu in the easy list shows that it
  // scanned for the pack and added its list.
  EXPECT_NE(std::find(t.lists["easy"].begin(), t.lists["easy"].end(), "gnu"), t.lists["easy"].end());
  EXPECT_EQ(t.missingPacks, "");
}

}  // namespace
}  // namespace vesk::game
