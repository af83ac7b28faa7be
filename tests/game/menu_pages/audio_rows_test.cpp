/*
 * Checks the sound and music rows that audioRows appends to a list, built over a LaunchConfig and
 * its hooks. Activating a row steps its setting forward, and the lists and sliders write the same
 * record; each change ends in the commit hook. The two music rows also call a song hook, and its
 * order against commit differs between them, which the tests record as a list of calls. Notes and
 * values are read from the record and the hooks each time, so rows that are already built follow
 * later changes.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/frontend/settings_row.h"
#include "game/menu_pages/menu_pages.h"
#include "game/settings/launch_config.h"
#include "tests/game/menu_pages/rows_fixture.h"

namespace vesk::game {
namespace {

using test::rowNamed;
using test::RowsFixture;
using test::Setting;

struct AudioRows : RowsFixture {
  // Starts from an empty list each time. The tests that replace a hook or reset the record do so
  // before they build.
  Rows build() {
    Rows rows;
    audioRows(rows, config, hooks);
    return rows;
  }
};

TEST_F(AudioRows, HasItsEightRowsInOrderThatOnlyStepForward) {
  const Rows rows = build();
  EXPECT_EQ(labels(rows), (std::vector<std::string>{"Sound", "Voice", "Reload Voice", "Sound Chip",
                                                    "Sound Effects Volume", "Music", "Music Volume",
                                                    "Menu Music"}));
  // previous is an empty function in every row, which is how a row shows that it has no step back.
  for (const Frontend::Extra& r : rows) EXPECT_FALSE(r.previous) << r.label;
}

TEST_F(AudioRows, ShowsAStoredValueAndStepsForward) {
  // The steps need not follow the numbers: Voice goes 0, 2, 1 and back to 0. A volume goes to the
  // next multiple of 5, so 97 becomes 100 and 42 becomes 45, and 100 wraps to 0. A song outside
  // the table, such as 5, is shown as "Chapter 4 / Main Menu" and steps to 12.
  expectSteps(
      {
          {"Sound", &LaunchConfig::sound, 0, "Auto", 1},
          {"Sound", &LaunchConfig::sound, 1, "Arcade", 2},
          {"Sound", &LaunchConfig::sound, 2, "PC", 0},
          {"Sound", &LaunchConfig::sound, 7, "Auto", 2},
          {"Voice", &LaunchConfig::voice, 0, "Auto", 2},
          {"Voice", &LaunchConfig::voice, 2, "English", 1},
          {"Voice", &LaunchConfig::voice, 1, "Spanish (Spain)", 0},
          {"Voice", &LaunchConfig::voice, 9, "Auto", 0},
          {"Reload Voice", &LaunchConfig::reloadvoice, 1, "On", 0},
          {"Reload Voice", &LaunchConfig::reloadvoice, 0, "Off", 1},
          {"Sound Chip", &LaunchConfig::soundchip, 0, "Accurate", 1},
          {"Sound Chip", &LaunchConfig::soundchip, 1, "MAME", 0},
          {"Sound Chip", &LaunchConfig::soundchip, 4, "Accurate", 1},
          {"Sound Effects Volume", &LaunchConfig::sfxvolume, 100, "100%", 0},
          {"Sound Effects Volume", &LaunchConfig::sfxvolume, 97, "97%", 100},
          {"Sound Effects Volume", &LaunchConfig::sfxvolume, 3, "3%", 5},
          {"Sound Effects Volume", &LaunchConfig::sfxvolume, 0, "0%", 5},
          {"Music", &LaunchConfig::music, 1, "On", 0},
          {"Music Volume", &LaunchConfig::musicvolume, 42, "42%", 45},
          {"Menu Music", &LaunchConfig::menumusic, 12, "Chapter 4 / Main Menu", 6},
          {"Menu Music", &LaunchConfig::menumusic, 103, "Unused 3 (arcade)", 2},
          {"Menu Music", &LaunchConfig::menumusic, 5, "Chapter 4 / Main Menu", 12},
      },
      [this] { return build(); });
}

// The choice lists: Sound and Voice are found and picked by their names, in
// the order of their forward steps.
TEST_F(AudioRows, PicksAChoiceByItsName) {
  const struct {
    const char* label;
    Setting setting;
    const char* item;
    int stored;
  } cases[] = {
      {"Sound", &LaunchConfig::sound, "PC", 2},
      {"Voice", &LaunchConfig::voice, "Spanish (Spain)", 1},
      {"Voice", &LaunchConfig::voice, "English", 2},
      {"Sound Chip", &LaunchConfig::soundchip, "MAME", 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.item);
    // Every case starts from the defaults, so a pick cannot pass merely because the case before it
    // left the right value.
    config = LaunchConfig();
    Rows rows = build();
    const Frontend::Extra& r = rowNamed(rows, c.label);
    // These rows give no position of their own, so the current choice has to be found by comparing
    // the shown value with the items.
    EXPECT_FALSE(r.index);
    // Stays -1 if the name is not in the list, and the checks below then fail.
    int item = -1;
    for (std::size_t i = 0; i < r.items.size(); ++i)
      if (r.items[i] == c.item) item = static_cast<int>(i);
    Frontend::pickChoice(rows, static_cast<int>(&r - rows.data()), item);
    EXPECT_EQ(c.setting.get(config), c.stored);
    EXPECT_EQ(rowState(r).choice, item);
  }
}

TEST_F(AudioRows, VolumesHaveTwentyOneChoicesAndASlider) {
  config.sfxvolume = 42;
  Rows rows = build();
  for (const char* label : {"Sound Effects Volume", "Music Volume"}) {
    SCOPED_TRACE(label);
    const Frontend::Extra& r = rowNamed(rows, label);
    // 0 to 100 in steps of 5 makes 21 items.
    ASSERT_EQ(r.items.size(), 21u);
    EXPECT_EQ(r.items.front(), "0%");
    EXPECT_EQ(r.items.back(), "100%");
    EXPECT_EQ(r.numberMax, 100);
    EXPECT_EQ(r.numberStep, 5);
  }
  const Frontend::Extra& sfx = rowNamed(rows, "Sound Effects Volume");
  // The list and the slider differ here: 42 has no place in the list, while the slider shows it
  // exactly. Item 8 is 8 times 5, so 40 is stored.
  EXPECT_EQ(sfx.index(), -1) << "42 is no step of 5";
  EXPECT_EQ(sfx.number(), 42);
  sfx.setIndex(8);
  EXPECT_EQ(config.sfxvolume, 40);
  // The slider stores 63 as given, without rounding it to a step of 5, and leaves the other volume
  // alone.
  rowNamed(rows, "Music Volume").setNumber(63);
  EXPECT_EQ(config.musicvolume, 63);
  EXPECT_EQ(config.sfxvolume, 40);
  EXPECT_EQ(commits, 2);
}

TEST_F(AudioRows, TheMusicRowsRestWhileTheMusicIsOff) {
  config.music = 0;
  config.musicvolume = 35;
  Rows rows = build();
  EXPECT_EQ(note(rowNamed(rows, "Music Volume")), "The music is off (Music above)");
  EXPECT_EQ(rowNamed(rows, "Music Volume").value(), "35%") << "the value still reads the percent";
  EXPECT_EQ(note(rowNamed(rows, "Menu Music")), "The music is off (Music above)");
  // Sound effects do not depend on the music, so their row keeps an empty note.
  EXPECT_EQ(note(rowNamed(rows, "Sound Effects Volume")), "");
  EXPECT_FALSE(rowState(rowNamed(rows, "Menu Music")).usable);

  // Notes are read live: switching the music on through its row clears them.
  rowNamed(rows, "Music").activate();
  EXPECT_EQ(note(rowNamed(rows, "Music Volume")), "");
  EXPECT_EQ(note(rowNamed(rows, "Menu Music")), "");
}

// The music switched on plays the menus' song, once the switch is applied;
// switched off it asks for none.
TEST_F(AudioRows, TheMusicSwitchedOnPlaysTheMenusSong) {
  std::vector<std::string> calls;
  hooks.commit = [&calls] { calls.push_back("commit"); };
  // Writes down what the record holds at the moment of the call, which shows that the new value is
  // stored before the song is asked for.
  hooks.menuMusicChanged = [&calls, this] { calls.push_back(config.music ? "song, music on" : "song, music off"); };
  config.music = 0;
  Rows rows = build();
  rowNamed(rows, "Music").activate();
  EXPECT_EQ(config.music, 1);
  EXPECT_EQ(calls, (std::vector<std::string>{"commit", "song, music on"}));
  calls.clear();
  rowNamed(rows, "Music").activate();
  EXPECT_EQ(config.music, 0);
  // Switching off is applied as well, but the song hook is not called.
  EXPECT_EQ(calls, std::vector<std::string>{"commit"});
}

TEST_F(AudioRows, TheSpanishVoiceNeedsTheSpanishCopy) {
  const std::string needed =
      "The Spanish voices need your Spanish PC copy (the setup's Extras page: Options > System > "
      "Repair / Change Files)";
  config.voice = 2;  // English: the note stands whatever voice is chosen
  {
    Rows rows = build();
    EXPECT_EQ(note(rowNamed(rows, "Voice")), needed) << "no hook: no Spanish voices";
  }
  // The hook reads this variable by reference. Changing it after the rows are built must clear the
  // note, so the hook is asked each time the note is read and not once at building.
  bool found = false;
  hooks.spanishVoiceAvailable = [&found] { return found; };
  Rows rows = build();
  EXPECT_EQ(note(rowNamed(rows, "Voice")), needed);
  found = true;
  EXPECT_EQ(note(rowNamed(rows, "Voice")), "");
}

TEST_F(AudioRows, AMenuSongIsPlayedBeforeTheSettingsAreApplied) {
  std::vector<std::string> calls;
  hooks.commit = [&calls] { calls.push_back("commit"); };
  hooks.menuMusicChanged = [&calls] { calls.push_back("song"); };
  config.menumusic = 5;  // not in the table
  Rows rows = build();
  const Frontend::Extra& song = rowNamed(rows, "Menu Music");
  // The size is asserted first because front() and back() need a list that is not empty.
  ASSERT_EQ(song.items.size(), 12u);
  EXPECT_EQ(song.items.front(), "title");
  EXPECT_EQ(song.items.back(), "Unused 3 (arcade)");
  EXPECT_EQ(song.index(), -1);
  EXPECT_EQ(rowState(song).choice, -1);

  // This row has positions, so the pick goes straight to item 6: one song call and one commit,
  // with none of the songs in between played.
  Frontend::pickChoice(rows, static_cast<int>(&song - rows.data()), 6);  // "The Magician"
  EXPECT_EQ(config.menumusic, 10);
  EXPECT_EQ(song.index(), 6);
  song.activate();
  EXPECT_EQ(config.menumusic, 8);  // "ending"
  // The song comes before the commit here, the reverse of the Music switch, for the pick and for
  // the step alike.
  EXPECT_EQ(calls, (std::vector<std::string>{"song", "commit", "song", "commit"}));

  // Without the hook the song is still stored and applied.
  hooks.menuMusicChanged = nullptr;
  calls.clear();
  Rows quiet = build();
  rowNamed(quiet, "Menu Music").activate();
  // Songs follow the table's order and not their numbers: 10 was followed by 8, and 8 is followed
  // by 11.
  EXPECT_EQ(config.menumusic, 11);
  EXPECT_EQ(calls, std::vector<std::string>{"commit"});
}

}  // namespace
}  // namespace vesk::game
