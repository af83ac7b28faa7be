/*
 * Checks the gallery's fixed tables directly, with no open gallery or GL context. Entries are
 * compared by position and against rules that hold across the list, and the name lookups are tried
 * past both ends. The look tests depend on the VESK_GALLERY_LOOK environment variable, which
 * galleryLook reads again on later calls, so they set or clear it themselves.
 */
#include "game/gallery/gallery_catalogue.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <cmath>
#include <set>
#include <string>

namespace vesk::game {
namespace {

std::string text(const char* s) { return s ? s : "(null)"; }

TEST(GalleryCatalogue, EntriesInListOrder) {
  const auto& entries = galleryEntries();
  // This stops the test at once, since the rows below index up to 69.
  ASSERT_EQ(entries.size(), 70u);
  struct Row {
    int index;
    const char* key;
    const char* name;
    int category, type, chapter;
  };
  // A key is not always the type number: entry 28 is t31 but has type 47. Still models have type
  // -1.
  const Row rows[] = {
      {0, "t2", "Corwin Vardell", 0, 2, 0},       {3, "t15", "G (second look)", 0, 15, 0},
      {5, "t67", "Tamsel (zombie)", 1, 67, 3},    {15, "t11", "Sam", 2, 11, 0},
      {28, "t31", "Harris", 2, 47, 2},            {44, "devilon", "Devilon", 2, -1, 1},
      {46, "t35", "Ror Azavedu", 3, 35, 0},       {50, "t76", "The Magician", 3, 76, 3},
      {51, "frog", "Golden frog", 4, 91, 1},      {60, "fish", "Human-faced fish", 4, -1, 1},
      {61, "t5", "MrG", 5, 5, 0},                 {69, "head", "The Hermit's second head", 5, -1, 2},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.index);
    const GalleryEntry& e = entries[row.index];
    EXPECT_STREQ(e.key, row.key);
    EXPECT_STREQ(e.name, row.name);
    EXPECT_EQ(e.category, row.category);
    EXPECT_EQ(e.type, row.type);
    EXPECT_EQ(e.chapter, row.chapter);
  }
  std::set<std::string> keys;
  int lastCategory = 0;
  for (std::size_t i = 0; i < entries.size(); ++i) {
    const GalleryEntry& e = entries[i];
    SCOPED_TRACE(i);
    // The gallery files its cards under this key, so two entries sharing one would share a card.
    EXPECT_TRUE(keys.insert(e.key).second) << "keys are unique";
    EXPECT_GE(e.category, lastCategory) << "categories come in blocks";
    lastCategory = e.category;
    EXPECT_EQ(e.untextured, i >= 61 && i <= 67);
    // These must stop the test on null, because the text is turned into a std::string just below.
    ASSERT_NE(e.where, nullptr);
    ASSERT_NE(e.facts, nullptr);
    ASSERT_NE(e.text, nullptr);
    EXPECT_NE(std::string(e.text), "");
    // A still model carries its models and look; a body neither.
    EXPECT_EQ(e.type < 0, std::string(e.models) != "");
    EXPECT_EQ(e.type < 0, std::string(e.look) != "");
  }
  EXPECT_STREQ(entries[16].motions, entries[15].motions);
  EXPECT_STREQ(entries[57].models, "D12 D13 D14 D15");
  EXPECT_STREQ(entries[55].look, entries[53].look);
  EXPECT_FLOAT_EQ(entries[53].pitch, -60);
  EXPECT_FLOAT_EQ(entries[54].yaw, 90);
  EXPECT_EQ(entries[69].area, 11);
}

TEST(GalleryCatalogue, NameTablesClampOrGiveEmpty) {
  struct Case {
    std::string got, want;
  };
  // Categories and parts give an empty name outside their range, while backgrounds and blood names
  // clamp to the nearest end. With 9 backgrounds, 20 becomes index 8. Speeds between two steps
  // still get a name, and a negative one is Still.
  const Case cases[] = {
      {galleryCategoryName(0), "Players"},
      {galleryCategoryName(5), "Cut Content"},
      {galleryCategoryName(6), ""},
      {galleryCategoryName(-1), ""},
      {galleryPartName(4), "Legs"},
      {galleryPartName(5), ""},
      {galleryBackgroundName(-3), "Dark"},
      {galleryBackgroundName(20), "Mansion corridor (Chapter 2)"},
      {galleryBloodColorName(9), "Custom"},
      {galleryBloodColorName(-4), "Red"},
      {galleryCreatureBloodName(-1), "Own Color Each"},
      {galleryCreatureBloodName(7), "Off"},
      {galleryRainbowSpeedName(0.15f), "Normal"},
      {galleryRainbowSpeedName(0.3f), "Fast"},
      {galleryRainbowSpeedName(-1), "Still"},
      {galleryRainbowSpeedName(0.1f), "Slow"},
  };
  for (const Case& c : cases) EXPECT_EQ(c.got, c.want);
  EXPECT_EQ(galleryBackgroundCount(), 9);
  EXPECT_TRUE(galleryBackdrop(8).room);
  EXPECT_EQ(galleryBackdrop(3).skyModels[1], 7456);
}

// There are four speeds, from 0 to 4/9. 0.2 counts as the third, so one step up gives 4/9, and
// five steps from 0 wrap once and land on 0.1.
TEST(GalleryCatalogue, RainbowSpeedStepsWrap) {
  EXPECT_EQ(galleryRainbowSpeedStep(4.0f / 9.0f, 1), 0.0f);
  EXPECT_FLOAT_EQ(galleryRainbowSpeedStep(0, -1), 4.0f / 9.0f);
  EXPECT_FLOAT_EQ(galleryRainbowSpeedStep(0.2f, 1), 4.0f / 9.0f);
  EXPECT_FLOAT_EQ(galleryRainbowSpeedStep(0.1f, -1), 0.0f);
  EXPECT_FLOAT_EQ(galleryRainbowSpeedStep(0, 5), 0.1f);
}

TEST(GalleryCatalogue, LooksComeFromCutTableThenLooksTable) {
  // A value inherited from the shell would replace one type's look.
  unsetenv("VESK_GALLERY_LOOK");
  struct Case {
    int type, area;
    const char* rows;
  };
  const Case cases[] = {
      {5, 2, "7:81 9:28"},                          // cut look, no row in the looks table
      {66, 3, "5:119 7:81 9:28 11:37 19:70 21:100"},  // cut look
      {2, 4, "7:81 9:1 11:45 15:48 19:117"},
      {60, 11, "5:15 17:98 19:83 21:16 23:17"},
      {67, 2, "13:92"},
      {91, 7, "5:39 7:81 9:28 11:61 13:24 17:20 19:71 29:87"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.type);
    const GalleryLook look = galleryLook(c.type);
    EXPECT_EQ(look.area, c.area);
    EXPECT_EQ(text(look.rows), c.rows);
  }
  // A type in neither table gives area 0 and null rows, not an empty string.
  const GalleryLook none = galleryLook(75);
  EXPECT_EQ(none.area, 0);
  EXPECT_EQ(none.rows, nullptr);
  ASSERT_NE(galleryCutLook(12), nullptr);
  EXPECT_STREQ(galleryCutLook(12)->note, "BO_debu. Textures: Bentley's places (area 5). U: untextured");
  EXPECT_EQ(galleryCutLook(2), nullptr);
}

TEST(GalleryCatalogue, LookOverrideReplacesOneType) {
  // The form is type, area, rows. Just the first two colons separate fields; the later ones belong
  // to the rows, so the rows here are 5:39 7:81.
  setenv("VESK_GALLERY_LOOK", "60:3:5:39 7:81", 1);
  EXPECT_EQ(galleryLook(60).area, 3);
  EXPECT_EQ(text(galleryLook(60).rows), "5:39 7:81");
  EXPECT_EQ(galleryLook(2).area, 4);
  // Leaving out the rows gives an empty string rather than the table's rows.
  setenv("VESK_GALLERY_LOOK", "60:3", 1);
  EXPECT_EQ(galleryLook(60).area, 3);
  EXPECT_EQ(text(galleryLook(60).rows), "");
  // Without an area the override is ignored, and type 60 falls back to the table's area 11.
  setenv("VESK_GALLERY_LOOK", "60", 1);
  EXPECT_EQ(galleryLook(60).area, 11);
  // The environment belongs to the whole process, so it is cleared for the tests that follow.
  unsetenv("VESK_GALLERY_LOOK");
}

}  // namespace
}  // namespace vesk::game
