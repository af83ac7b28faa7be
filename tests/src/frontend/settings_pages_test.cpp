// The settings pages on the front end's settings list page: a category and
// the tab strip's names, the sub-pages with their way back, the reset
// confirmation, and the rows' menu song, look and voice callbacks.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/menu_pages/menu_pages.h"
#include "game/settings/setting_codecs.h"
#include "port/game.h"
#include "tests/src/frontend_fixture.h"
#include "util/display.h"

namespace vesk {
namespace {

using game::Frontend;

// Opens the settings pages through the wiring's hooks and the page's own callbacks, and checks
// where each leads. What is shown is read from f(): the title, the category, the rows and the way
// back. What a row changed is read from edited(), saved() and the running session's settings.
// SetUp has to build the front end first, because the rows and callbacks that the tests use belong
// to it, and choose() then stands for a player's click on a row.
struct Pages : test::FrontendFixture {
  std::vector<int> sounds;
  void SetUp() override {
    FrontendFixture::SetUp();
    begin();
    edited().menublood = 1;
    ASSERT_TRUE(wiring.build(*loop));
    // Replaced after the build, so sounds holds only the codes sent from here on.
    f().menuSound = [this](int code) { sounds.push_back(code); };
  }
  std::vector<std::string> labels() const {
    std::vector<std::string> out;
    for (const Frontend::Extra& row : wiring.frontend->rows) out.push_back(row.label);
    return out;
  }
  // Runs a copy of the row's action, as the front end does: the action may
  // rebuild the page and with it the row.
  void choose(const std::string& label) {
    // The first row with the label wins. The copied action is a temporary that lives until its
    // call has ended.
    for (const Frontend::Extra& row : f().rows)
      if (row.label == label) return std::function<void()>(row.activate)();
    // Reached only when no row has the label. The failure is recorded and the test goes on, so
    // later checks may fail as well.
    ADD_FAILURE() << "no row " << label;
  }
};

// SetUp opens no page itself, so the rows found here are those that the build left waiting:
// category 0.
TEST_F(Pages, TheVideoRowsWaitOnTheListPageAndTheTabsNameTheSixCategoriesOnce) {
  EXPECT_EQ(f().rows.size(), game::menuCategoryRows(0, edited(), wiring.hooks).size());
  // A second build over the first: tab names added to the old ones instead of replacing them would
  // make twelve.
  ASSERT_TRUE(wiring.build(*loop));
  EXPECT_EQ(f().tabNames,
            (std::vector<std::string>{"Video", "Audio", "Controls", "Gameplay", "Mods", "System"}));
}

// Walks through the sub-pages in one run, so that a title, category or back action left over from
// one page would show on the next.
TEST_F(Pages, ACategoryOpensWithoutTheBackActionASubPageLeft) {
  wiring.hooks.openMixedModelsPage();
  EXPECT_EQ(f().pageId, Frontend::kSettingsList);
  EXPECT_EQ(f().rowsTitle, "Mixed Models");
  // A sub-page has no category of its own and reports -1.
  EXPECT_EQ(f().rowsCategory, -1);
  ASSERT_TRUE(f().rowsBack);
  f().rowsBack();
  EXPECT_EQ(f().rowsTitle, "Video");
  EXPECT_EQ(f().rowsCategory, 0);
  // The back action belongs to the sub-page. Left set, it would still be there on a plain
  // category.
  EXPECT_FALSE(f().rowsBack);
  f().openCategory(3);
  EXPECT_EQ(f().rowsTitle, "Gameplay");
  EXPECT_EQ(f().rowsCategory, 3);
  EXPECT_EQ(f().rows.size(), game::menuCategoryRows(3, edited(), wiring.hooks).size());
  f().openControls();
  EXPECT_EQ(f().rowsCategory, 2);
  // Opened from Controls, yet its way back is Gameplay: a sub-page returns to its fixed parent,
  // not to the page shown before it. The Firing Range below likewise goes from Gameplay to Video.
  wiring.hooks.openAdvancedPage();
  EXPECT_EQ(f().rowsTitle, "Advanced");
  EXPECT_EQ(f().rows.size(), game::menuAdvancedRows(edited(), wiring.hooks).size());
  f().rowsBack();
  EXPECT_EQ(f().rowsTitle, "Gameplay");
  wiring.hooks.openRangePage();
  EXPECT_EQ(f().rowsTitle, "Firing Range");
  f().rowsBack();
  EXPECT_EQ(f().rowsTitle, "Video");
  wiring.hooks.openLanguagePage();
  EXPECT_EQ(f().rowsTitle, "Language");
  f().rowsBack();
  EXPECT_EQ(f().rowsTitle, "System");
  // Co-op is a rows page too, but its way back is the main menu and not a category.
  f().openCoop();
  EXPECT_EQ(f().rowsTitle, "Co-op");
  EXPECT_EQ(f().rows.size(), game::menuCoopRows(edited(), wiring.hooks).size());
  f().rowsBack();
  EXPECT_EQ(f().pageId, Frontend::kMainMenu);
}

TEST_F(Pages, CancelAndBackOnTheResetPageChangeNothingAndReturn) {
  edited().lives = 3;
  // Both ways out are tried: the Cancel row first, then the page's back action.
  for (const bool cancel : {true, false}) {
    wiring.hooks.openResetPage(3);
    EXPECT_EQ(f().rowsTitle, "Reset to Defaults?");
    EXPECT_EQ(f().rowsCategory, -1);
    EXPECT_EQ(labels(), (std::vector<std::string>{"Reset", "Cancel"}));
    if (cancel)
      choose("Cancel");
    else
      f().rowsBack();
    EXPECT_EQ(f().rowsTitle, "Gameplay");
    EXPECT_EQ(edited().lives, 3);
  }
}

TEST_F(Pages, TheResetPageOfASubPageReturnsToThatSubPage) {
  // The reset page takes a page number: 0, 1 and 3 in this file are categories, 100 to 102 are
  // sub-pages. The number also decides where Cancel leads.
  for (const auto& [page, title] : {std::pair{100, "Advanced"}, std::pair{101, "Firing Range"},
                                    std::pair{102, "Mixed Models"}}) {
    wiring.hooks.openResetPage(page);
    choose("Cancel");
    EXPECT_EQ(f().rowsTitle, title);
  }
}

TEST_F(Pages, ResettingAPageCommitsItsDefaultsAndTakesWhatItChangedLive) {
  edited().lives = 3;
  // The game logic's gore switch is process-wide: the test gives it back.
  struct KeptGore {
    // The destructor gives the value back even when the ASSERT below ends the test early.
    std::uint8_t was = port::gAttractGore;
    ~KeptGore() { port::gAttractGore = was; }
  } kept;
  port::gAttractGore = 1;
  f().openCategory(3);
  // The row's click takes the switch from 1 to 0 at once, which gives the reset something to undo
  // in the running game.
  choose("Attract Gore");
  ASSERT_EQ(port::gAttractGore, 0);
  wiring.hooks.openResetPage(3);
  choose("Reset");
  EXPECT_EQ(edited().lives, game::LaunchConfig{}.lives);
  EXPECT_EQ(saved().lives, game::LaunchConfig{}.lives);
  // The reset has to reach three places: the edited settings, the saved ones and those of the
  // session.
  EXPECT_EQ(s->settings.lives, edited().lives);
  EXPECT_EQ(f().rowsTitle, "Gameplay");
  EXPECT_EQ(edited().attractgore, 1);
  EXPECT_EQ(port::gAttractGore, 1) << "the running attract takes the default as the row's change did";

  edited().menumusic = 9;
  // Drops the codes of the steps above, so the check below sees this reset's song alone, played
  // once.
  sounds.clear();
  wiring.hooks.openResetPage(1);
  choose("Reset");
  EXPECT_EQ(f().menuSong, 22) << "Chapter 4's menu song, the PC's cue MUSIC_STG4BOSS_3";
  EXPECT_EQ(sounds, std::vector<int>{22}) << "the menu song starts again";

  edited().menustyle = 0;
  // The shown look is set along with the setting, so the check on f().style passes only if the
  // reset hands the default on to the front end.
  f().setStyle(0);
  util::fullscreenLive() = 1;
  wiring.hooks.openResetPage(0);
  choose("Reset");
  EXPECT_EQ(f().style, game::LaunchConfig{}.menustyle);
  EXPECT_EQ(util::fullscreenLive(), -1);
  EXPECT_EQ(f().rowsTitle, "Video");
}

// One setting under three conditions: over a game nothing sounds, with the music off the song is
// chosen but silent, and with the music on it is played.
TEST_F(Pages, TheMenuSongChangesOnlyWithoutAGameUnderTheMenus) {
  edited().menumusic = 9;
  loop->overGame = true;
  wiring.hooks.menuMusicChanged();
  EXPECT_TRUE(sounds.empty());
  loop->overGame = false;
  edited().music = 0;
  wiring.hooks.menuMusicChanged();
  constexpr int kChapter3 = 16;  // the PC's cue MUSIC_STG3_2
  // Setting 9 gives song 16, and the choice is kept even though nothing plays yet.
  EXPECT_EQ(f().menuSong, kChapter3);
  EXPECT_TRUE(sounds.empty()) << "no song while the music is off";
  edited().music = 1;
  wiring.hooks.menuMusicChanged();
  EXPECT_EQ(sounds, std::vector<int>{kChapter3});
}

TEST_F(Pages, TheLookFollowsTheEditedSettingAndNoSpanishVoicesWithoutTheirFiles) {
  edited().menustyle = 1;
  wiring.hooks.menuStyleChanged();
  EXPECT_EQ(f().style, 1);
  // The fixture supplies no Spanish voice files, so the hook has to answer no.
  EXPECT_FALSE(wiring.hooks.spanishVoiceAvailable());
  wiring.hooks.languageChanged();
  EXPECT_EQ(f().pageId, Frontend::kMainMenu) << "the page shown is built again";
}

}  // namespace
}  // namespace vesk
