/*
 * Checks how a sight is looked up, named, stepped through and found on disk. The table lookups,
 * the cycle and the word parser run on values built in the tests, while the folder search runs on
 * real files and links in a temporary directory. Style 9 ties the parts together: it is the one
 * style that needs a set's name beside its number, so the cycle and the parser change both through
 * references. Set names are matched without regard to case throughout.
 */
#include "game/hud/sight_catalogue.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "tests/support/temp_dir.h"

namespace vesk::game {
namespace {

namespace fs = std::filesystem;

// An index below the table takes its first entry and one past the end its last, so a bad stored
// setting still gives a usable value: size 9 reads 1.6 and style 99 reads as off.
TEST(SightCatalogue, TablesClampTheirIndex) {
  EXPECT_EQ(sightColourRgb(-3), 0x000000u);
  EXPECT_EQ(sightColourRgb(42), 0xB46EFFu);
  EXPECT_EQ(sightColourRgb(5), 0xFFE128u);
  EXPECT_FLOAT_EQ(sightSizeFactor(9), 1.6f);
  EXPECT_FLOAT_EQ(sightSizeFactor(-1), 0.6f);
  EXPECT_FLOAT_EQ(sightThicknessPx(-1), 1.0f);
  EXPECT_FLOAT_EQ(sightThicknessPx(7), 4.0f);
  EXPECT_STREQ(sightStyleName(99), "off (none drawn)");
  // The set's name matters only for style 9; any other style ignores it.
  EXPECT_EQ(sightLabel(9, "Dot"), "Custom: Dot");
  EXPECT_EQ(sightLabel(5, "Dot"), "dotted ring");
}

TEST(SightCatalogue, NextSightCyclesThroughTheStylesAndTheSets) {
  const std::vector<CustomSight> sets = {{"Alpha", "a.png", "", true}, {"beta", "b.png", "", true}};
  int style = 0;
  std::string custom;
  std::vector<std::string> seen;
  // Nine styles and two sets make eleven stops, so the twelfth entry shows the wrap to 0. Each
  // stop is noted before the step that leaves it.
  for (int k = 0; k < 12; ++k) {
    seen.push_back(std::to_string(style) + (style == kSightCustom ? ":" + custom : ""));
    nextSight(style, custom, sets);
  }
  EXPECT_EQ(seen, (std::vector<std::string>{"0", "1", "2", "3", "4", "6", "7", "10", "11",
                                            "9:Alpha", "9:beta", "0"}));
  // The step from the last set back to 0 must clear the name, or a built-in style would carry a
  // stale one.
  EXPECT_EQ(custom, "");

  // The stored-only styles join the cycle; a set that is gone leads back to 0.
  struct Case {
    int style;
    std::string custom;
    bool withSets;
    int style2;
    std::string custom2;
  };
  // Starting on 5 or 8 moves on to the next stop, although the cycle never lands on them. "ALPHA"
  // finds Alpha and goes on to beta.
  const Case cases[] = {{5, "", true, 6, ""},     {8, "", true, 9, "Alpha"},
                        {11, "", false, 0, ""},   {9, "ALPHA", true, 9, "beta"},
                        {9, "gone", true, 0, ""}, {9, "beta", false, 0, ""}};
  for (const Case& c : cases) {
    int s = c.style;
    std::string name = c.custom;
    nextSight(s, name, c.withSets ? sets : std::vector<CustomSight>{});
    EXPECT_EQ(s, c.style2) << c.style << " " << c.custom;
    EXPECT_EQ(name, c.custom2) << c.style << " " << c.custom;
  }
}

TEST(SightCatalogue, StyleWords) {
  struct Case {
    const char* word;
    int style;
    const char* custom;  // after the call, from "keep"
  };
  // Only the prefix ignores case; the name after it is kept as typed, and an empty one still
  // replaces the old. Other words leave the name alone, whether they match or give -1.
  const Case cases[] = {{"CUSTOM:MixedName", 9, "MixedName"},
                        {"custom:", 9, ""},
                        {"RING", 4, "keep"},
                        {"none", 11, "keep"},
                        {"Capped", 10, "keep"},
                        {"dotted ring", -1, "keep"},
                        {"pointer", -1, "keep"},
                        {"", -1, "keep"}};
  for (const Case& c : cases) {
    std::string custom = "keep";
    EXPECT_EQ(sightStyleFromWord(c.word, custom), c.style) << c.word;
    EXPECT_EQ(custom, c.custom) << c.word;
  }
}

class CustomSights : public ::testing::Test {
 protected:
  // The search goes by file names alone, so plain text can stand in for a picture.
  std::string png(const std::string& name) { return dir.write(name, "not read here"); }
  std::vector<std::string> names(const std::vector<CustomSight>& sets) {
    std::vector<std::string> out;
    for (const CustomSight& s : sets) out.push_back(s.name);
    return out;
  }
  test::TempDir dir;
};

TEST_F(CustomSights, FolderSetsAndLooseFiles) {
  png("a/crosshair.png");
  png("a/p1.png");
  png("a/Dot.png");
  png("a/notes.txt");
  png("a/dot/crosshair.png");
  png("a/Pair/p1.png");
  const std::string p2 = png("a/Pair/p2.png");
  png("a/Lonely/p2.png");
  png("a/sub/Loose.PNG");  // loose files count only in the top folder
  png("b/crosshair.png");  // a later folder's set of a name already found
  png("b/zed/crosshair.png");
  // The empty and missing folders are skipped without stopping the search. In folder a, the loose
  // Dot.png wins over the dot folder, p1.png on its own is not a set, and Lonely has no first
  // picture.
  const auto sets = findCustomSights({dir.file("a"), "", dir.file("missing"), dir.file("b")});
  EXPECT_EQ(names(sets), (std::vector<std::string>{"crosshair", "Dot", "Pair", "zed"}));
  ASSERT_EQ(sets.size(), 4u);
  EXPECT_EQ(sets[0].picture, dir.file("a/crosshair.png"));
  EXPECT_TRUE(sets[0].shared);
  EXPECT_EQ(sets[1].picture, dir.file("a/Dot.png"));
  EXPECT_TRUE(sets[1].shared);
  EXPECT_EQ(sets[2].picture, dir.file("a/Pair/p1.png"));
  EXPECT_EQ(sets[2].picture2, p2);
  EXPECT_FALSE(sets[2].shared);
  // The result points into the vector, so it is valid only while that vector lives unchanged.
  // Below, part of a name is no match.
  EXPECT_EQ(findSight(sets, "PAIR"), &sets[2]);
  EXPECT_EQ(findSight(sets, "Pai"), nullptr);
}

TEST_F(CustomSights, LinksAreFollowedAndBrokenFoldersAddNothing) {
  png("real/crosshair.png");
  png("art/ring.png");
  fs::create_directories(dir.path() / "top");
  // A set found through a link takes the link's name, not the target's: Linked rather than real,
  // and Ring rather than ring.
  fs::create_directory_symlink(dir.path() / "real", dir.path() / "top" / "Linked");
  fs::create_symlink(dir.path() / "art" / "ring.png", dir.path() / "top" / "Ring.png");
  // This link points at itself, so resolving it fails. It is met both as an entry of top and as a
  // search folder of its own, and neither may end the search.
  fs::create_symlink(dir.path() / "top" / "loop", dir.path() / "top" / "loop");
  fs::create_directory_symlink(dir.path() / "nowhere", dir.path() / "top" / "dangling");
  const auto sets = findCustomSights({dir.file("top"), dir.file("top/loop")});
  EXPECT_EQ(names(sets), (std::vector<std::string>{"Linked", "Ring"}));
}

}  // namespace
}  // namespace vesk::game
