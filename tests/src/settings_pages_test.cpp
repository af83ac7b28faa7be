// The settings pages on the front end's settings list page and the rows'
// menu callbacks: the menu song, the look, the Spanish voices.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/menu_pages/menu_pages.h"
#include "game/settings/setting_codecs.h"
#include "tests/src/frontend_fixture.h"

namespace vesk {
namespace {

using game::Frontend;

// Builds the front end's wiring over a loop and calls its callbacks directly, the way menu rows
// would, then checks the page, song and look they leave behind. Tests change the edited settings
// first and call the matching hook after, since the hook reads the setting when it runs. Menu
// sounds land in a list instead of being played.
struct Pages : test::FrontendFixture {
  std::vector<int> sounds;
  void SetUp() override {
    FrontendFixture::SetUp();
    begin();
    edited().menublood = 1;
    ASSERT_TRUE(wiring.build(*loop));
    // Installed after the build, so the list holds only codes asked for from here on.
    f().menuSound = [this](int code) { sounds.push_back(code); };
  }
};

TEST_F(Pages, TheCoopPageOpensOnTheListPageAndGoesBackToTheMainMenu) {
  ASSERT_TRUE(f().openCoop);
  f().openCoop();
  EXPECT_EQ(f().pageId, Frontend::kSettingsList);
  EXPECT_EQ(f().rowsTitle, "Co-op");
  EXPECT_EQ(f().rowsCategory, -1);
  // Compared with the rows built from the same settings and hooks, so a new co-op row needs no
  // change here.
  EXPECT_EQ(f().rows.size(), game::menuCoopRows(edited(), wiring.hooks).size());
  ASSERT_TRUE(f().rowsBack);
  f().rowsBack();
  EXPECT_EQ(f().pageId, Frontend::kMainMenu);
}

TEST_F(Pages, TheMenuSongChangesOnlyWithoutAGameUnderTheMenus) {
  edited().menumusic = 9;
  loop->overGame = true;
  wiring.hooks.menuMusicChanged();
  EXPECT_TRUE(sounds.empty());
  loop->overGame = false;
  edited().music = 0;
  wiring.hooks.menuMusicChanged();
  EXPECT_EQ(f().menuSong, game::menuSongOf(9).code);
  EXPECT_TRUE(sounds.empty()) << "no song while the music is off";
  edited().music = 1;
  wiring.hooks.menuMusicChanged();
  // Exactly one code in the list also proves that the two earlier calls played nothing.
  EXPECT_EQ(sounds, std::vector<int>{game::menuSongOf(9).code});
}

TEST_F(Pages, TheLookFollowsTheEditedSettingAndNoSpanishVoicesWithoutTheirFiles) {
  edited().menustyle = 1;
  wiring.hooks.menuStyleChanged();
  EXPECT_EQ(f().style, 1);
  EXPECT_FALSE(wiring.hooks.spanishVoiceAvailable());
  wiring.hooks.languageChanged();
  EXPECT_EQ(f().pageId, Frontend::kMainMenu) << "the page shown is built again";
}

}  // namespace
}  // namespace vesk
