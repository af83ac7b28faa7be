// The jukebox's catalogue over a cue table shaped like the PC edition's and
// a folder of CD music files: names, labels, details, the lists each row
// goes to and the rows left out.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "game/audio/jukebox.h"
#include "tests/game/jukebox_fixture.h"

namespace {

using vesk::game::Jukebox;
using vesk::game::JukeboxItem;
using vesk::test::JukeboxAudio;

// First index of Jukebox::lists. The second is the category: 0 for music, 1 for sound effects and
// 2 for voices.
constexpr int A = Jukebox::kArcade, P = Jukebox::kPc;

// Returns a pointer into the given list, or null if no row has the label. It must not be used
// after another build() of the same jukebox, which may replace the rows.
const JukeboxItem* byLabel(const std::vector<JukeboxItem>& list, const std::string& label) {
  const auto it = std::find_if(list.begin(), list.end(), [&](const JukeboxItem& i) { return i.label == label; });
  return it == list.end() ? nullptr : &*it;
}

// Both ranges include their ends. Rows 127 to 157 lie between them and are sound effects, so a
// single range from 112 to 240 would be wrong.
bool isVoiceRow(int row) { return (row >= 112 && row <= 126) || (row >= 158 && row <= 240); }

TEST(JukeboxCatalogue, NamesAreTheTablesTexts) {
  EXPECT_STREQ(Jukebox::categoryName(1), "Sound Effects");
  // An index outside the table gives "?" and not a read past its end; -1 is treated the same way
  // below.
  EXPECT_STREQ(Jukebox::categoryName(3), "?");
  EXPECT_STREQ(Jukebox::modeName(3), "Shuffle");
  EXPECT_STREQ(Jukebox::modeName(-1), "?");
  EXPECT_EQ(Jukebox::cueMap().size(), 261u);
}

TEST(JukeboxCatalogue, WithoutPcFilesOnlyTheArcadeCodesAreNamed) {
  // There are music files 2 to 12 but no fillCues(), so the cue table is empty. Each file still
  // gets a row, without a name or a cue, and is taken to loop.
  JukeboxAudio a({2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12});
  Jukebox j;
  j.build(a.audio, true);
  EXPECT_TRUE(j.lists[P][1].empty());
  EXPECT_TRUE(j.lists[P][2].empty());
  ASSERT_EQ(j.lists[P][0].size(), 11u);
  for (const JukeboxItem& row : j.lists[P][0]) {
    EXPECT_EQ(row.name, "?");
    EXPECT_EQ(row.cue, -1);
    EXPECT_TRUE(row.loops);
  }
  EXPECT_EQ(j.lists[P][0][3].detail, "Music\\Track05, Vantor disc 10, loops");

  // Two more rows than with a cue table: only the table shows that 0xA0100A is a stop and 0xA0100C
  // a command, and then both are left out, which makes 13.
  ASSERT_EQ(j.lists[A][0].size(), 15u);
  EXPECT_EQ(j.lists[A][0][3].name, "Game over");
  EXPECT_EQ(j.lists[A][0][3].detail, "Sound command 0xA01003, MUSIC_OVER, not on the PC");
  EXPECT_FALSE(j.lists[A][0][3].loops);
  size_t others = 0;
  for (int category : {1, 2})
    for (const JukeboxItem& row : j.lists[A][category]) {
      ++others;
      EXPECT_EQ(row.name, "Arcade only");
      EXPECT_EQ(row.cue, -1);
      EXPECT_EQ(row.detail, "Sound command " + row.label + ", no PC sound");
      EXPECT_EQ(row.baseDetail, row.detail);
      // The expected category is worked out from the code's row in the cue map, so the split is
      // checked for every code and not for samples alone.
      const auto it = std::find_if(Jukebox::cueMap().begin(), Jukebox::cueMap().end(),
                                   [&](const auto& c) { return c.first == row.code; });
      ASSERT_NE(it, Jukebox::cueMap().end());
      EXPECT_EQ(category == 2, isVoiceRow(it->second)) << row.label;
    }
  // 261 codes less 15 music rows and 2 low codes make 244. The loop after this one confirms that
  // the two low codes, 0xA00002 and 0xA00301, are in no list.
  EXPECT_EQ(others, 261u - 15 - 2) << "all but the music and the two codes below 0xA01000";
  for (const auto& bySource : j.lists)
    for (const auto& list : bySource)
      for (const JukeboxItem& row : list) {
        EXPECT_NE(row.code, 0xA00002u);
        EXPECT_NE(row.code, 0xA00301u);
      }
}

TEST(JukeboxCatalogue, PcMusicRowsFollowTheirCuesAndFiles) {
  struct Case {
    std::string label, name, detail;
    int cue;
    bool loops;
  };
  const Case cases[] = {
      {"Track 02", "Title and attract", "Music\\Track02, Vantor disc 02, cue 8 MUSIC_ADV1, loops", 8, true},
      {"Track 05", "Game over", "Music\\Track05, Vantor disc 10, cue 11 MUSIC_OVER, plays once", 11, false},
      {"Track 07", "Chapter clear", "No file for Track07: see README, the music files", 13, false},
      {"Track 09", "Chapter 3", "Music\\Track09, Vantor disc 05, cue 16 MUSIC_STG3_2, loops", 16, true},
      {"Track 12", "Name entry, High Scores", "Music\\Track12, Vantor disc 06, cue 21 MUSIC_NAMEENTRY, loops", 21,
       true},
      {"Track 13", "Chapter 4 (patch 7's copy)", "Music\\Track13, Vantor disc 06, loops", -1, true},
  };
  // Track 7 has no file in either pass, yet its row stays and says so, because a cue plays it.
  // Track 13 has no cue and is listed only when its file exists, so the list has 11 or 12 rows.
  for (bool with13 : {false, true}) {
    std::set<int> files = {2, 3, 4, 5, 6, 8, 9, 10, 11, 12};
    if (with13) files.insert(13);
    JukeboxAudio a(files);
    a.fillCues();
    Jukebox j;
    j.build(a.audio, false);
    const auto& music = j.lists[P][0];
    ASSERT_EQ(music.size(), with13 ? 12u : 11u);
    EXPECT_EQ(music.back().name, with13 ? "Chapter 4 (patch 7's copy)" : "Name entry, High Scores");
    for (const Case& c : cases) {
      const JukeboxItem* row = byLabel(music, c.label);
      if (c.label == "Track 13" && !with13) {
        EXPECT_EQ(row, nullptr);
        continue;
      }
      ASSERT_NE(row, nullptr) << c.label;
      EXPECT_EQ(row->name, c.name) << c.label;
      EXPECT_EQ(row->detail, c.detail) << c.label;
      EXPECT_EQ(row->cue, c.cue) << c.label;
      EXPECT_EQ(row->loops, c.loops) << c.label;
      // Code 0 marks a row that has no arcade sound command of its own.
      EXPECT_EQ(row->code, 0u);
    }
  }
}

TEST(JukeboxCatalogue, PcCuesAndArcadeCodesTakeTheCueTablesNames) {
  // No music files at all: the names and cross references checked here come from the cue table
  // alone. Arcade row 0xA01001 still points to Track03.
  JukeboxAudio a({});
  a.fillCues();
  Jukebox j;
  j.build(a.audio, true);
  struct Case {
    int source, category;
    std::string label, name, detail;
  };
  // In the fixture a sample n lasts (n + 1) / 10 seconds, so sample 7 shows 0.80 s. Cue 268 has no
  // arcade code, so its detail ends after the length. An unknown file name such as O_ODDNAME keeps
  // its bare text as the name.
  const Case cases[] = {
      {P, 1, "Cue 23", "Sample 7", "GAMESNDS.RBH sample 7, 0.80 s, arcade 0xA01101"},
      {P, 1, "Cue 24", "Voice ", "SOUND\\O_VOC.RBH, 0.00 s, arcade 0xA01102"},
      {P, 1, "Cue 25", "Break", "SOUND\\O_BREAK5.RBH, 0.00 s, arcade 0xA01109"},
      {P, 1, "Cue 26", "ODDNAME", "SOUND\\O_ODDNAME.RBH, 0.00 s, arcade 0xA0110B"},
      {P, 1, "Cue 29", "Reload", "GAMESNDS.RBH sample 13, 1.40 s, arcade 0xA01207"},
      {P, 1, "Cue 37", "Sample 5", "GAMESNDS.RBH sample 5, 0.60 s, loops, arcade 0xA01212"},
      {P, 1, "Cue 268", "Sample 12", "GAMESNDS.RBH sample 12, 1.30 s"},
      {P, 2, "Cue 112", "Voice 12", "SOUND\\O_VOC12.RBH, 0.00 s, arcade 0xA01327"},
      {A, 0, "0xA01001", "Chapter 1", "Sound command 0xA01001, MUSIC_STG1, the PC's Track03"},
      {A, 0, "0xA01007", "Chapter 3 (first cue; not on the PC)", "Sound command 0xA01007, MUSIC_STG3, not on the PC"},
      {A, 1, "0xA01101", "Sample 7", "Sound command 0xA01101, the PC's cue 23"},
      {A, 1, "0xA01212", "Sample 5", "Sound command 0xA01212, the PC's cue 37"},
      {A, 2, "0xA01327", "Voice 12", "Sound command 0xA01327, the PC's cue 112"},
  };
  for (const Case& c : cases) {
    const JukeboxItem* row = byLabel(j.lists[c.source][c.category], c.label);
    ASSERT_NE(row, nullptr) << c.label;
    EXPECT_EQ(row->name, c.name) << c.label;
    EXPECT_EQ(row->detail, c.detail) << c.label;
  }
  // A null from byLabel() is the expected result here: these rows or codes exist in the table but
  // are not sounds to play.
  EXPECT_EQ(byLabel(j.lists[P][1], "Cue 27"), nullptr) << "a stop row is no sound";
  EXPECT_EQ(byLabel(j.lists[A][1], "0xA0110C"), nullptr) << "its code is left out";
  EXPECT_EQ(byLabel(j.lists[A][0], "0xA0100A"), nullptr) << "a music stop";
  EXPECT_EQ(byLabel(j.lists[A][0], "0xA0100C"), nullptr) << "a command";
  EXPECT_EQ(byLabel(j.lists[A][0], "0xA01001")->track, 3);
  EXPECT_TRUE(byLabel(j.lists[A][1], "0xA01212")->loops);
  EXPECT_EQ(byLabel(j.lists[P][1], "Cue 37")->cue, 37);
  EXPECT_DOUBLE_EQ(byLabel(j.lists[P][1], "Cue 37")->length, 0.6);
}

// Flattens all lists into one vector in a fixed order, so a single comparison covers the contents
// and the order of two builds.
std::vector<std::string> texts(const Jukebox& j) {
  std::vector<std::string> all;
  for (const auto& bySource : j.lists)
    for (const auto& list : bySource)
      for (const JukeboxItem& row : list) all.push_back(row.label + "|" + row.name + "|" + row.detail);
  return all;
}

TEST(JukeboxCatalogue, ABuildAgainGivesTheSameListsAndKeepsTheShownSourceOnlyWithABoard) {
  JukeboxAudio a({2, 3});
  a.fillCues();
  Jukebox j;
  j.source = A;
  // Far beyond any list, so build() has to pull it back to the last row: 13 rows give 12.
  j.cursor = 500;
  j.build(a.audio, true);
  EXPECT_EQ(j.source, A);
  EXPECT_EQ(j.cursor, 12) << "clamped to the 13 arcade music rows";
  const auto first = texts(j);
  // The second build must replace the rows. If it appended, every row would be there twice and the
  // texts would differ.
  j.build(a.audio, true);
  EXPECT_EQ(texts(j), first);
  // Without a board the arcade lists cannot be shown, so the source falls back to the PC. Its 11
  // music rows then clamp the cursor from 12 to 10.
  j.build(a.audio, false);
  EXPECT_EQ(j.source, P);
  EXPECT_EQ(j.cursor, 10);
  EXPECT_FALSE(j.hasBoard);
  // The jukebox keeps the address of the audio object, so that object has to outlive it.
  EXPECT_EQ(j.audio, &a.audio);
}

}  // namespace
