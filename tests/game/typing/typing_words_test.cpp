// The typing mode's word lists, packs, texts and sound folders as load
// gathers them from the data roots.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "game/typing/typing.h"
#include "tests/support/temp_dir.h"

namespace vesk::game {
namespace {

using Strings = std::vector<std::string>;

// Data roots made by the test, each a fresh folder.
struct Roots {
  // The folders are held by pointer, so growing the vector moves pointers and leaves each TempDir
  // object where it was made.
  std::vector<std::unique_ptr<test::TempDir>> dirs;
  explicit Roots(int n) {
    for (int i = 0; i < n; ++i) dirs.push_back(std::make_unique<test::TempDir>());
  }
  // The name is relative to data/typing, so a list of the default dictionary is written as
  // "default/easy.txt". A file that belongs outside that folder has to go through dirs directly.
  void write(int root, const std::string& name, const std::string& text) const {
    dirs[std::size_t(root)]->write("data/typing/" + name, text);
  }
  std::string path(int root) const { return dirs[std::size_t(root)]->path().string(); }
  // The order is the root number, and it matters: where several roots hold the same file, load
  // favours the later path.
  Strings paths() const {
    Strings p;
    for (std::size_t i = 0; i < dirs.size(); ++i) p.push_back(path(int(i)));
    return p;
  }
};

// A third argument makes a text pack: a non-empty text also sets inOrder. Left out, the pack
// carries word lists alone.
TypingPack pack(const std::string& id, std::map<std::string, Strings> lists, Strings text = {}) {
  TypingPack p;
  p.id = id;
  p.lists = std::move(lists);
  p.inOrder = !text.empty();
  p.text = std::move(text);
  return p;
}

TEST(TypingWords, EntriesAreTrimmedLinesInFileOrder) {
  // The input covers the edges of a line: the carriage return and tab go with the spaces, an
  // indented # still starts a comment because trimming comes first, and a # further along stays
  // part of the entry. The last entry has no line end and still counts.
  Roots roots(1);
  roots.write(0, "default/easy.txt",
              "  ghost \r\n\n# a comment\n   # also a comment\ncat # not a comment\n\tcafé\ncat\nrock'n'roll");
  roots.write(0, "default/short.txt", "\n# nothing but comments\n  \n");
  Typing t;
  // The string is filled beforehand to show that a successful load does not even clear it.
  std::string error = "untouched";
  ASSERT_TRUE(t.load(roots.paths(), error, "", {}));
  EXPECT_EQ(error, "untouched");
  EXPECT_EQ(t.lists.at("easy"), (Strings{"ghost", "cat # not a comment", "café", "cat", "rock'n'roll"}));
  // A file of blank and comment lines gives an empty list; no pack removes it.
  ASSERT_TRUE(t.lists.contains("short"));
  EXPECT_TRUE(t.lists.at("short").empty());
  // A list without a file gets no key at all, unlike one whose file has nothing but comments.
  EXPECT_FALSE(t.lists.contains("words"));
  // Duplicates count: the two entries beginning with cat, plus ghost, café and rock'n'roll make 5,
  // and the empty list adds 0.
  EXPECT_EQ(t.promptCount(), 5u);
  EXPECT_TRUE(t.packText.empty());
}

TEST(TypingWords, TheLastRootHoldingAListSuppliesAllOfIt) {
  Roots roots(3);
  // Roots are not merged within a list: "first" is lost as soon as root 1 has an easy.txt. A root
  // without the file hides nothing, so boss still comes from root 0 although two roots follow it.
  roots.write(0, "default/easy.txt", "first\n");
  roots.write(1, "default/easy.txt", "second\nthird\n");
  roots.write(0, "default/boss.txt", "only the first root has this one\n");
  roots.write(2, "default/unused.txt", "a list no setting names\n");
  Typing t;
  std::string error;
  ASSERT_TRUE(t.load(roots.paths(), error, "", {}));
  EXPECT_EQ(t.lists.at("easy"), (Strings{"second", "third"}));
  EXPECT_EQ(t.lists.at("boss"), (Strings{"only the first root has this one"}));
  // The file lies in the last root and holds a valid line, yet it is not read, because lists are
  // looked up by the names in the settings and not by listing the folder.
  EXPECT_FALSE(t.lists.contains("unused"));
}

TEST(TypingWords, TheDictionaryComesFromTheIniOrTheCommandLine) {
  Roots roots(1);
  // The value of small_list is both the file name and the key in lists, so the words are found
  // under "tiny" and not under "easy".
  roots.write(0, "typing.ini", "dictionary=animals\nsmall_list=tiny\n");
  roots.write(0, "animals/tiny.txt", "ant\n");
  roots.write(0, "plants/tiny.txt", "fern\n");
  roots.write(0, "tiny.txt", "directly under typing\n");
  Typing t;
  std::string error;
  ASSERT_TRUE(t.load(roots.paths(), error, "", {}));
  EXPECT_EQ(t.lists.at("tiny"), (Strings{"ant"}));
  // A non-empty third argument beats the ini and is stored in config.dictionary. The empty one in
  // the load before it left the choice to the ini.
  ASSERT_TRUE(t.load(roots.paths(), error, "plants", {}));
  EXPECT_EQ(t.config.dictionary, "plants");
  EXPECT_EQ(t.lists.at("tiny"), (Strings{"fern"}));
  // An empty dictionary looks directly under data/typing.
  roots.write(0, "typing.ini", "dictionary=\nsmall_list=tiny\n");
  Typing empty;
  ASSERT_TRUE(empty.load(roots.paths(), error, "", {}));
  EXPECT_EQ(empty.lists.at("tiny"), (Strings{"directly under typing"}));
}

TEST(TypingWords, ListsComeOnlyFromTheDictionaryFolderUnlessTheCommandLineSaysOtherwise) {
  Roots roots(1);
  // Each of the three files holds a different word, so the result tells which path was read. From
  // the ini, the dictionary ".." falls back to "default" and "../short" is cut down to "short".
  roots.write(0, "typing.ini", "dictionary=..\nsmall_list=../short\n");
  roots.write(0, "default/short.txt", "ant\n");
  roots.dirs[0]->write("data/short.txt", "planted\n");
  roots.dirs[0]->write("data/typing/short.txt", "beside the dictionaries\n");
  Typing t;
  std::string error;
  ASSERT_TRUE(t.load(roots.paths(), error, "", {}));
  EXPECT_EQ(t.config.dictionary, "default");
  EXPECT_EQ(t.lists, (std::map<std::string, Strings>{{"short", {"ant"}}}));
  // The player's own --qwel-dict is a path and is taken as given.
  ASSERT_TRUE(t.load(roots.paths(), error, "..", {}));
  EXPECT_EQ(t.lists, (std::map<std::string, Strings>{{"short", {"planted"}}}));
}

TEST(TypingWords, NoPromptAnywhereIsAnError) {
  Roots roots(2);
  // The file exists but yields no entry, which counts the same as having no file.
  roots.write(1, "default/easy.txt", "# only a comment\n");
  Typing t;
  std::string error;
  EXPECT_FALSE(t.load(roots.paths(), error, "", {}));
  // The message names the folder looked in under each root, in the order the roots were passed.
  EXPECT_EQ(error, "no prompts in data/typing/default (looked in " + roots.path(0) + "/data/typing/default, " +
                       roots.path(1) + "/data/typing/default)");
  Typing none;
  // With no roots the list of folders is empty, and the dictionary named is the one from the
  // argument.
  EXPECT_FALSE(none.load({}, error, "mine", {}));
  EXPECT_EQ(error, "no prompts in data/typing/mine (looked in )");
}

TEST(TypingWords, SoundFoldersFavourTheLastRootHoldingTheFile) {
  Roots roots(3);
  roots.write(0, "default/easy.txt", "cat\n");
  roots.write(0, "key.wav", "RIFF");
  roots.write(1, "ding.wav", "RIFF");
  roots.write(2, "ding.wav", "RIFF");
  Typing t;
  std::string error;
  ASSERT_TRUE(t.load(roots.paths(), error, "", {}));
  // The map holds the folder and not the file. key.wav is found in root 0 alone, while ding.wav
  // lies in roots 1 and 2 and the later one wins.
  EXPECT_EQ(t.soundDirs.at("key"), roots.path(0) + "/data/typing");
  EXPECT_EQ(t.soundDirs.at("miss"), roots.path(0) + "/data/typing") << "no root holds miss.wav: the first root's";
  EXPECT_EQ(t.soundDirs.at("ding"), roots.path(2) + "/data/typing");
  Typing none;
  // The result is not checked: without roots there are no prompts, so this load fails. The point
  // is that no sound folder is made up for lack of a first root.
  none.load({}, error, "", {});
  EXPECT_TRUE(none.soundDirs.empty());
}

// The built-in lists of the packs' tests: easy words and boss sentences.
struct TypingWordsPacks : ::testing::Test {
  Roots roots{1};
  Typing t;
  std::string error;
  void SetUp() override {
    roots.write(0, "default/easy.txt", "cat\ndog\n");
    roots.write(0, "default/boss.txt", "the builtin boss sentence\n");
    // This list loads as empty. Whether "long" is still a key afterwards tells the tests if the
    // lists were rebuilt from packs or left as they were.
    roots.write(0, "default/long.txt", "# empty\n");
  }
  // ids are the packs asked for, in order, and found the packs at hand. An id with no match in
  // found is reported in missingPacks.
  bool load(const Strings& ids, const std::vector<TypingPack>& found) {
    return t.load(roots.paths(), error, "", ids, found);
  }
};

TEST_F(TypingWordsPacks, OnlyBuiltinIsTheSameAsNoPacks) {
  // The id "builtin" stands for the lists from the data roots, so a found pack of the same name is
  // ignored and its "x" never appears.
  ASSERT_TRUE(load({"builtin"}, {pack("builtin", {{"easy", {"x"}}})}));
  EXPECT_TRUE(t.packText.empty());
  EXPECT_EQ(t.lists.at("easy"), (Strings{"cat", "dog"}));
  EXPECT_TRUE(t.lists.contains("long"));
}

TEST_F(TypingWordsPacks, BuiltinAndAPackAddTheEntriesAfterTheBuiltinOnes) {
  // A list name of the pack need not exist among the built-in ones: "zoo" comes in under its own
  // key.
  ASSERT_TRUE(load({"builtin", "P"}, {pack("P", {{"easy", {"owl"}}, {"zoo", {"yak"}}})}));
  EXPECT_EQ(t.packText, "builtin + P");
  EXPECT_EQ(t.lists.at("easy"), (Strings{"cat", "dog", "owl"}));
  EXPECT_EQ(t.lists.at("zoo"), (Strings{"yak"}));
  EXPECT_FALSE(t.lists.contains("long"));  // empty lists go once packs are used
  EXPECT_TRUE(t.missingPacks.empty());
}

TEST_F(TypingWordsPacks, APackWithoutBossSentencesTakesTheBuiltinOnes) {
  // Without "builtin" among the ids the pack replaces cat and dog. Boss sentences are the
  // exception, and packText says where they came from.
  ASSERT_TRUE(load({"P"}, {pack("P", {{"easy", {"owl"}}})}));
  EXPECT_EQ(t.packText, "P (the built-in boss sentences)");
  EXPECT_EQ(t.lists.at("easy"), (Strings{"owl"}));
  EXPECT_EQ(t.lists.at("boss"), (Strings{"the builtin boss sentence"}));
  // A boss_hard list is enough to count as having boss sentences, so the built-in boss list is no
  // longer borrowed and its key disappears.
  ASSERT_TRUE(load({"P"}, {pack("P", {{"easy", {"owl"}}, {"boss_hard", {"a pack sentence"}}})}));
  EXPECT_EQ(t.packText, "P");
  EXPECT_FALSE(t.lists.contains("boss"));
}

TEST_F(TypingWordsPacks, MissingPacksLeaveTheBuiltinLists) {
  // Neither id matches the one pack found, so there is nothing to build from and the built-in
  // lists return, even the empty one that a build from packs would drop.
  ASSERT_TRUE(load({"nope", "gone"}, {pack("P", {{"easy", {"owl"}}})}));
  EXPECT_EQ(t.missingPacks, "nope, gone");
  EXPECT_EQ(t.packText, "builtin");
  EXPECT_EQ(t.lists.at("easy"), (Strings{"cat", "dog"}));
  EXPECT_TRUE(t.lists.contains("long"));  // put back whole
  // The packs are not searched for by the plain load: an asked-for pack is missing.
  ASSERT_TRUE(t.load(roots.paths(), error, "", {"P"}));
  EXPECT_EQ(t.missingPacks, "P");
  EXPECT_EQ(t.packText, "builtin");
}

TEST_F(TypingWordsPacks, TextPacksFollowEachOtherInTheOrderAskedFor) {
  // Found in the order T, U and asked for as U, T, so the result shows which order counts.
  const std::vector<TypingPack> found = {pack("T", {{"easy", {"tea"}}}, {"one two", "three"}),
                                         pack("U", {{"boss", {"u boss"}}}, {"four"})};
  ASSERT_TRUE(load({"U", "T"}, found));
  EXPECT_EQ(t.texts, (Strings{"four", "one two", "three"}));
  // The key joins the ids with a plus and ends in the total number of pieces, here 1 + 2 = 3.
  EXPECT_EQ(t.textKey, "U+T:3");
  EXPECT_EQ(t.packText, "U (a text, 1 pieces) + T (a text, 2 pieces)");
  EXPECT_EQ(t.textPos, 0u);
  // A new load starts over.
  t.textPos = 2;
  ASSERT_TRUE(load({}, found));
  EXPECT_TRUE(t.texts.empty());
  EXPECT_TRUE(t.textKey.empty());
  EXPECT_EQ(t.textPos, 0u);
}

}  // namespace
}  // namespace vesk::game
