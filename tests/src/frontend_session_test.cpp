// The front end in the loop: from the setup window's choice to play (its
// stand-in in this build) to the menus drawn over the window, and from a
// main-menu choice to the game's start through the menu pass's requests;
// the picture's place and scale as the event route reads them.
#include "src/frontend_session.h"

#include <gtest/gtest.h>

#include "game/frontend/main_menu.h"
#include "game/hud/hud.h"
#include "src/window_hud.h"
#include "tests/game/menu_pages/row_named.h"
#include "tests/src/frontend_fixture.h"
#include "tests/src/game_screen_fixture.h"
#include "tests/src/headless_fixture.h"
#include "tests/support/log_capture.h"

namespace vesk {
namespace {

struct Session : test::FrontendSessionFixture {
  void SetUp() override {
    FrontendSessionFixture::SetUp();
    edited().menublood = 1;
  }
  // Runs the main menu's entry of that English text.
  void choose(const std::string& text) {
    for (const game::Frontend::MainItem& item : f().mainMenuItems())
      if (item.name() == text && item.action) return item.action();
    ADD_FAILURE() << "no entry " << text;
  }
};

TEST_F(Session, TheMenusComeUpAfterTheChoiceToPlayAndAChoiceStartsTheGame) {
  edited().menustyle = 0;  // the classic look, drawn at its own size
  edited().charselect = 0;  // no Character Select before the start
  passes(1);
  ASSERT_EQ(w->screenState, kMenuScreen) << "the setup window's choice to play built the menus";
  EXPECT_TRUE(loop->frontendBuilt);
  passes(1);
  EXPECT_EQ(f().pageId, game::Frontend::kMainMenu);
  EXPECT_EQ(picture.pixels.size(), std::size_t{640} * 480 * 4) << "the classic canvas was drawn";
  choose("Story Mode");
  choose("Arcade");
  ASSERT_EQ(f().pageId, game::Frontend::kPlayers);
  f().pickStart();
  passes(1);
  EXPECT_EQ(starts, 1);
  EXPECT_EQ(w->screenState, kGameScreen);
}

TEST_F(Session, IdleOnTheMainMenuTheAttractStartsOnceTheFrameIsOver) {
  int attracts = 0;
  hooks.game.toAttract = [&attracts](MainLoop&, bool item) {
    EXPECT_FALSE(item) << "the idle attract, not the Scenes page's item";
    ++attracts;
    return true;
  };
  passes(2);
  ASSERT_EQ(w->screenState, kMenuScreen);
  f().attractWanted = true;
  passes(1);
  EXPECT_EQ(attracts, 1);
  EXPECT_EQ(w->screenState, kGameScreen);
  EXPECT_FALSE(f().attractWanted) << "asked for once";
  EXPECT_TRUE(f().idleReset) << "the idle time starts again";
}

TEST_F(Session, WithoutTheGameDataTheRunEndsAsBeforeTheMenus) {
  w->readyToPlay = false;
  edited().arcade.clear();
  s->settings.arcade.clear();
  passes(1);
  EXPECT_FALSE(loop->running);
  EXPECT_EQ(loop->exitCode, 1);
  EXPECT_EQ(wiring.frontend, nullptr);
}

TEST_F(Session, OverAPausedGameTheRowsWaitForTheNextGameAndTheMainMenuGoesBackToThePause) {
  passes(2);
  ASSERT_EQ(w->screenState, kMenuScreen);
  // A game runs and its pause menu asks for the settings.
  w->screenState = kGameScreen;
  loop->game.runtime = &board.rt;
  edited().sfxvolume = 40;
  test::CountingOnline& online = *new test::CountingOnline;
  s->online.reset(&online);
  loop->screen.requests.settings = true;
  loop->openSettings();
  ASSERT_EQ(w->screenState, kMenuScreen);
  EXPECT_EQ(f().pageId, game::Frontend::kOptions);
  EXPECT_EQ(f().sfxVolume, 40);
  EXPECT_EQ(f().optionsNote, " (In a game: from the next game.)");

  f().openCategory(0);
  const std::string note = " (In a game: from the next game.)";
  EXPECT_TRUE(game::test::rowNamed(f().rows, "Models").help.ends_with(note));
  passes(1);
  EXPECT_EQ(w->screenState, kMenuScreen) << "a settings page keeps the menus up";
  EXPECT_TRUE(loop->overGame);
  EXPECT_EQ(online.calls, (std::vector<std::string>{"paused", "idle"}))
      << "the online game waits while the menus show";

  edited().sfxvolume = 55;  // changed on the menus
  f().screenMainMenu();
  test::LogCapture log;
  passes(1);
  EXPECT_EQ(w->screenState, kGameScreen) << "back to the pause menu";
  EXPECT_FALSE(loop->overGame);
  EXPECT_EQ(loop->backdrop.texture, 0u);
  EXPECT_EQ(s->settings.sfxvolume, 55) << "the settings that apply during play reach the game";
  EXPECT_FALSE(f().addRows);
  EXPECT_TRUE(f().optionsNote.empty());
  EXPECT_TRUE(log.has("in-game settings: closed (back to the pause)"));
  f().openCategory(0);
  EXPECT_FALSE(game::test::rowNamed(f().rows, "Models").help.ends_with(note))
      << "the menus opened later show the rows as they are";
}

TEST_F(Session, WithoutTheMenusThePauseMenusSettingsStayShut) {
  loop->game.runtime = &board.rt;
  w->screenState = kGameScreen;
  loop->screen.requests.settings = true;
  test::LogCapture log;
  loop->openSettings();
  EXPECT_EQ(w->screenState, kGameScreen);
  EXPECT_FALSE(loop->overGame);
  EXPECT_EQ(loop->backdrop.texture, 0u);
  EXPECT_TRUE(log.has("in-game settings: this run has no menus (started without the setup window)"));
}

TEST_F(Session, EachMenuPassTheFrontEndFollowsTheSettingsLookAndTheWindowsShape) {
  passes(2);
  ASSERT_EQ(w->screenState, kMenuScreen);
  EXPECT_EQ(f().remakeWidth, 640) << "a 4:3 window";
  edited().menustyle = 1;  // changed by the setup window, say
  loop->windowWidth = 1280;
  loop->windowHeight = 720;
  passes(1);
  EXPECT_EQ(f().style, 1);
  EXPECT_EQ(f().remakeWidth, 852) << "a 16:9 window: 480 lines 853 wide, kept even";
  edited().menustyle = 0;
  loop->windowHeight = 0;  // minimised: the shape stays
  wiring.rangeSeat = 2;    // the Firing Range page's player
  passes(1);
  EXPECT_EQ(f().style, 0);
  EXPECT_EQ(f().remakeWidth, 852);
  EXPECT_EQ(f().rangeSeat, 2) << "the crosshair pictures show that player's sight";
}

TEST_F(Session, NewPcModePortraitsBuildTheRankingPageAgain) {
  menuHooks.portraits.changed();  // before the front end is built: nothing to do
  passes(2);
  ASSERT_EQ(w->screenState, kMenuScreen);
  int builds = 0;
  f().rankRowsFor = [&builds](int) {
    ++builds;
    return std::vector<game::Frontend::RankRow>{};
  };
  f().screenRanking();
  menuHooks.portraits.changed();
  EXPECT_EQ(builds, 2);
  EXPECT_EQ(f().pageId, game::Frontend::kHighScores);
}

TEST_F(Session, TheMenuToursPagesOpenOnTheFrontEndAndItsKeysBecomeKeyEvents) {
  passes(2);
  ASSERT_EQ(w->screenState, kMenuScreen);
  const TourHooks& tour = menuHooks.tour;
  tour.mainMenu(4);
  EXPECT_EQ(f().pageId, game::Frontend::kMainMenu);
  EXPECT_EQ(f().mainGroup, 4);
  tour.mainMenu(-1);
  EXPECT_EQ(f().mainGroup, 4) << "-1 keeps the section";
  EXPECT_EQ(tour.optionsTabs(), f().tabNames);
  tour.optionsTab(1);
  EXPECT_EQ(f().rowsCategory, 1);
  tour.chapters();
  EXPECT_EQ(f().pageId, game::Frontend::kChapters);
  tour.language();
  EXPECT_EQ(f().rowsTitle, "Language");
  tour.gallery();  // no gallery in this build: nothing opens
  EXPECT_EQ(f().rowsTitle, "Language");
  // The typing mode's options page and its statistics page.
  tour.typing();
  EXPECT_EQ(f().pageId, game::Frontend::kSettingsList);
  EXPECT_EQ(f().rowsTitle, "Keyfright 0");
  tour.mainMenu(0);
  tour.typingStats();
  EXPECT_EQ(f().pageId, game::Frontend::kSettingsList);
  EXPECT_EQ(f().rowsTitle, "Typing Statistics");

  SDL_FlushEvents(SDL_EVENT_FIRST, SDL_EVENT_LAST);
  tour.key(SDLK_RETURN, true);
  SDL_Event e{};
  ASSERT_TRUE(SDL_PollEvent(&e));
  EXPECT_EQ(e.type, SDL_EVENT_KEY_DOWN);
  EXPECT_EQ(e.key.key, SDLK_RETURN);
  SDL_FlushEvents(SDL_EVENT_FIRST, SDL_EVENT_LAST);
}

TEST_F(Session, ThePicturesPlaceIsTheEventRoutesMenuCoordinates) {
  edited().menustyle = 0;  // the classic look's page of 640 units
  passes(2);
  picture.scale = 2;
  picture.left = 40;
  picture.top = 10;
  loop->width = 1360;
  loop->windowWidth = 680;  // two pixels a point
  const MenuView v = menuView(*loop, wiring, picture);
  EXPECT_EQ(v.page, game::Frontend::kMainMenu);
  EXPECT_FLOAT_EQ(v.scale, 1.0f);
  EXPECT_FLOAT_EQ(v.offsetX, 20.0f);
  EXPECT_FLOAT_EQ(v.offsetY, 5.0f);
  EXPECT_EQ(v.menuWidth, 640);
}

// The menu tour over the real front end, the menus' benchmark as a smoke:
// it walks every page in both looks' wiring, prints its table and ends the
// run normally. Its times are not checked.
struct TourSwitch {
  TourSwitch() { setenv("VESK_MENU_PERF_TOUR", "10", 1); }
  ~TourSwitch() { unsetenv("VESK_MENU_PERF_TOUR"); }
};
struct TourSession : TourSwitch, Session {};

TEST_F(TourSession, TheTourWalksTheRealMenusAndEndsTheRunWithItsTable) {
  ASSERT_TRUE(menus.tour);
  passes(20000);
  EXPECT_FALSE(loop->running);
  EXPECT_EQ(loop->exitCode, 0);
  const std::size_t pages = menus.tour->pageCount();
  EXPECT_GT(pages, 19u) << "the pages and the options tabs";
  for (const MenuTourStats& page : menus.tour->stats()) EXPECT_EQ(page.frames, 50) << page.label;
  // The typing pages are tour rows of their own, measured as every page.
  int typingRows = 0;
  for (const MenuTourStats& page : menus.tour->stats())
    typingRows += page.label == "Keyfright 0" || page.label == "Typing Statistics";
  EXPECT_EQ(typingRows, 2);
  const std::string printed = text(out);
  EXPECT_NE(printed.find("menu tour: " + std::to_string(pages) + " pages, 60 frames each"), std::string::npos)
      << printed;
  EXPECT_NE(printed.find("menu tour: the slowest page's mean CPU"), std::string::npos) << printed;
}

// The tour's mask check on the real front end in the remake look, its
// layers composed by the HUD on Mesa: the masked drawing of every page is
// the whole one.
struct MaskTourSwitch {
  MaskTourSwitch() {
    setenv("VESK_MENU_PERF_TOUR", "100", 1);
    setenv("VESK_MENU_MASK_CHECK", "", 1);
  }
  ~MaskTourSwitch() {
    unsetenv("VESK_MENU_PERF_TOUR");
    unsetenv("VESK_MENU_MASK_CHECK");
  }
};
struct HudSession : Session {
  game::Hud hud;
  WindowHud windowHud;
  void SetUp() override {
    Session::SetUp();
    windowHud.hud = &hud;
    picture.hud = &windowHud;
  }
};
struct MaskTourSession : MaskTourSwitch, HudSession {};

TEST_F(HudSession, TheGalleryWithItsOwnViewUnderTheLayersIsNoPageForTheMaskCheck) {
  passes(3);
  ASSERT_TRUE(menuHooks.front.layersDrawn);
  EXPECT_TRUE(menuHooks.front.layersDrawn()) << "the main menu over its backdrop";
  f().screenGallery();
  passes(1);
  ASSERT_TRUE(f().galleryView);
  EXPECT_EQ(f().pageId, game::Frontend::kGallery);
  EXPECT_FALSE(menuHooks.front.layersDrawn());
}

TEST_F(MaskTourSession, EveryPageDrawnWithItsBackdropIsTheSameMaskedAndWhole) {
  ASSERT_TRUE(menus.tour && menus.mask.on);
  passes(40000);
  EXPECT_FALSE(loop->running);
  EXPECT_FALSE(game::Hud::fullLayers);
  const std::vector<std::string> lines = test::linesWith(text(out), "mask check ");
  EXPECT_GT(lines.size(), 19u) << text(out);
  EXPECT_LE(lines.size(), menus.tour->pageCount());
  EXPECT_EQ(lines.at(0), "mask check Main menu: 0 bytes differ (64x48)");
  for (const std::string& line : lines)
    EXPECT_TRUE(line.ends_with(": 0 bytes differ (64x48)")) << line;
}

}  // namespace
}  // namespace vesk
