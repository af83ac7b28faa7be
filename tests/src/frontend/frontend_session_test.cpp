// The front end in the loop: from the setup window's choice to play (its
// stand-in in this build) to the menus drawn over the window, and from a
// main-menu choice to the game's start through the menu pass's requests;
// the picture's place and scale as the event route reads them.
#include "src/frontend/frontend_session.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "game/frontend/main_menu.h"
#include "game/hud/hud.h"
#include "src/game_screen/window_hud.h"
#include "tests/game/frontend/clicks.h"
#include "tests/game/menu_pages/row_named.h"
#include "tests/src/frontend_fixture.h"
#include "tests/src/game_screen_fixture.h"
#include "tests/src/headless_fixture.h"
#include "tests/support/log_capture.h"

namespace vesk {
namespace {

struct Session : test::FrontendSessionFixture {
  using FrontendSessionFixture::FrontendSessionFixture;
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

TEST_F(Session, OverAPausedGameAPageSetUpOnEveryWheelNotchKeepsItsNotesOneDeep) {
  edited().menustyle = 0;  // the classic list sets its page up again on every notch
  passes(2);
  ASSERT_EQ(w->screenState, kMenuScreen);
  w->screenState = kGameScreen;
  loop->game.runtime = &board.rt;
  loop->screen.requests.settings = true;
  loop->openSettings();
  ASSERT_TRUE(loop->overGame);
  f().openCategory(5);  // System: its Language and update rows are held
  ASSERT_EQ(f().rowsTitle, "System");
  const auto notes = [this] {
    std::vector<std::string> out;
    for (const game::Frontend::Extra& r : f().rows) out.push_back(r.note ? r.note() : "");
    return out;
  };
  const std::vector<std::string> before = notes();
  EXPECT_EQ(game::test::rowNamed(f().rows, "Language").note(),
            "Not in a game: Exit to the main menu to change it");
  int setUps = 0;
  f().addRows = [&setUps, adapt = f().addRows](game::Rows& rows, const std::string& page) {
    ++setUps;
    adapt(rows, page);
  };
  // The Language row's own note, counted.
  int asked = 0;
  for (game::Frontend::Extra& r : f().rows)
    if (r.label == "Language") {
      game::InGameNote* held = r.note.target<game::InGameNote>();
      ASSERT_NE(held, nullptr);
      held->own = [&asked] {
        ++asked;
        return std::string();
      };
    }
  game::FrontendInput wheel;
  for (int i = 0; i < 1000; ++i) {
    wheel.wheel = i % 2 == 0 ? -1 : 1;
    f().update(wheel, static_cast<unsigned>(i));
  }
  EXPECT_EQ(setUps, 1000);
  EXPECT_EQ(notes(), before);
  asked = 0;
  EXPECT_EQ(game::test::rowNamed(f().rows, "Language").note(),
            "Not in a game: Exit to the main menu to change it");
  EXPECT_EQ(asked, 1) << "one note call runs the row's own note once";
  for (const game::Frontend::Extra& r : f().rows) {
    const game::InGameNote* held = r.note.target<game::InGameNote>();
    EXPECT_FALSE(held && held->own.target<game::InGameNote>()) << r.label;
  }
}

TEST_F(Session, TheClassicOptionsPageKeepsACustomBloodUntilItsBloodLineIsClicked) {
  for (int n = 220; n <= 226; ++n) pc.sprite(n, 16, 24, 1);  // the volume sliders' pictures
  pc.write();
  edited().menustyle = 0;
  edited().blood = 5;
  edited().bloodrgb = 0xABCDEF;
  passes(2);
  choose("Options");
  ASSERT_EQ(f().pageId, game::Frontend::kOptions);
  // The lines stand every 32 units from (96, 96); Blood Color is the fifth.
  // Sound Effects, the sixth line: its slider's left arrow at x 384 to 399.
  const int sfxVolume = f().sfxVolume;
  test::clickAt(f(), 388, 96 + 5 * 32 + 10);
  ASSERT_NE(saved().sfxvolume, sfxVolume) << "the slider was clicked";
  EXPECT_EQ(saved().blood, 5);
  EXPECT_EQ(saved().bloodrgb, 0xABCDEF);
  EXPECT_EQ(f().customBlood, 0xABCDEFu);
  test::clickAt(f(), 100, 96 + 4 * 32 + 12);
  EXPECT_EQ(saved().blood, 0) << "Yellow, as shown, steps to Red";
  EXPECT_EQ(f().bloodColour, 0);

  edited().blood = 2;
  wiring.hooks.commit();
  f().screenOptions();
  test::clickAt(f(), 388, 96 + 5 * 32 + 10);
  EXPECT_EQ(saved().blood, 2);
  test::clickAt(f(), 100, 96 + 4 * 32 + 12);
  EXPECT_EQ(saved().blood, 3);
}

TEST_F(Session, TheRemakeOptionsPagePicksABloodColourFromItsList) {
  edited().menustyle = 1;
  passes(2);
  choose("Options");
  ASSERT_EQ(f().pageId, game::Frontend::kOptions);
  std::vector<game::Frontend::Extra>& rows = f().optionRows;
  const auto row = std::find_if(rows.begin(), rows.end(),
                                [](const game::Frontend::Extra& r) { return r.label == "Blood Color"; });
  ASSERT_NE(row, rows.end());
  const auto purple = std::find(row->items.begin(), row->items.end(), "Purple");
  ASSERT_NE(purple, row->items.end());
  game::Frontend::pickChoice(rows, static_cast<int>(row - rows.begin()),
                             static_cast<int>(purple - row->items.begin()));
  EXPECT_EQ(saved().blood, 3);
}

TEST_F(Session, TheRemakeVideoPageWithTransparencyFocusedRecordsItsFourCaptions) {
  edited().menustyle = 1;
  edited().models = 0;  // the row is for the arcade models
  passes(2);
  choose("Options");
  f().openCategory(0);
  ASSERT_EQ(f().rowsTitle, "Video");
  const auto at = std::find_if(f().rows.begin(), f().rows.end(),
                               [](const game::Frontend::Extra& r) { return r.label == "Transparency"; });
  ASSERT_NE(at, f().rows.end());
  f().settingsTop = static_cast<int>(at - f().rows.begin());
  const auto rebuild = f().remakeRebuild;  // a build replaces the page's own
  rebuild();
  int x = 0, y = 0;
  ASSERT_TRUE(f().widgetCentre("Transparency", x, y));
  game::FrontendInput hover;
  hover.pointerMoved = true;
  hover.pointerX = x;
  hover.pointerY = y;
  f().update(hover, 0);
  passes(2);
  ASSERT_TRUE(f().previewsShown) << "the focused row's preview is up";
  const std::vector<std::string> captions = {"Dotted Edge", "Dotted Edge", "Smooth Edge", "Dark Edge"};
  EXPECT_NE(std::search(f().recorded.begin(), f().recorded.end(), captions.begin(), captions.end()),
            f().recorded.end());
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

  // The key as a keyboard's, with its place on the keyboard, which PC
  // Mode's seats and the Firing Range read, and the game window's id.
  SDL_FlushEvents(SDL_EVENT_FIRST, SDL_EVENT_LAST);
  tour.key(SDLK_RETURN, true);
  SDL_Event e{};
  ASSERT_TRUE(SDL_PollEvent(&e));
  EXPECT_EQ(e.type, SDL_EVENT_KEY_DOWN);
  EXPECT_TRUE(e.key.down);
  EXPECT_EQ(e.key.key, SDLK_RETURN);
  EXPECT_EQ(e.key.scancode, SDL_SCANCODE_RETURN);
  EXPECT_EQ(e.key.windowID, SDL_GetWindowID(w->window));
  SDL_FlushEvents(SDL_EVENT_FIRST, SDL_EVENT_LAST);
}

TEST_F(Session, ThePicturesPlaceIsTheEventRoutesMenuCoordinates) {
  edited().menustyle = 0;  // the classic look's page of 640 units
  passes(2);
  picture.place = {2, 40, 10};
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
struct TourSession : Session {
  TourSession() : Session(60) {}
};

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
struct MaskCheckSwitch {
  MaskCheckSwitch() { setenv("VESK_MENU_MASK_CHECK", "", 1); }
  ~MaskCheckSwitch() { unsetenv("VESK_MENU_MASK_CHECK"); }
};
struct HudSession : Session {
  using Session::Session;
  game::Hud hud;
  WindowHud windowHud;
  void SetUp() override {
    Session::SetUp();
    windowHud.hud = &hud;
    picture.hud = &windowHud;
  }
};
// The layers' own animation stands still, so that the two drawings of a
// frame show the same moment however long the frame between them takes.
struct MaskTourSession : MaskCheckSwitch, HudSession {
  MaskTourSession() : HudSession(100) {}
  void SetUp() override {
    HudSession::SetUp();
    hud.remakeClock = [] { return std::int64_t{5000}; };
  }
};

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
