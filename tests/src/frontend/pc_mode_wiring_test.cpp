// The PC Mode page in the session: from the main menu's PC Mode entry to a
// PC Mode game with the seats' picks and computer teammates, the Character
// Select held before an arcade start and carried on with its picks or the
// default characters (saved as characters=), and the seats' keys on the
// four-panel page.
#include "src/frontend/pc_mode_wiring.h"

#include <SDL3/SDL.h>
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <string>

#include "game/frontend/main_menu.h"
#include "game/settings/launch_config.h"
#include "src/frontend/frontend_session.h"
#include "tests/src/pad_menus_fixture.h"

namespace vesk {
namespace {

struct PcModeSession : test::PadMenusFixture {
  int starts = 0;
  std::array<int, 4> startedWith{};  // the character picks the game started with

  void SetUp() override {
    PadMenusFixture::SetUp();
    hooks.startGameFromMenu = [this](MainLoop&) {
      ++starts;
      startedWith = game.charPick;
      return true;
    };
    edited().menustyle = 0;  // the classic look
    w->readyToPlay = true;
    passes(2);
    ASSERT_EQ(f().pageId, game::Frontend::kMainMenu);
  }
  void choose(const std::string& text) {
    for (const game::Frontend::MainItem& item : f().mainMenuItems())
      if (item.name() == text && item.action) return item.action();
    ADD_FAILURE() << "no entry " << text;
  }
  void click(const std::string& text) {
    int x = 0, y = 0;
    ASSERT_TRUE(f().widgetCentre(text, x, y)) << text;
    f().pointerX = x;
    f().pointerY = y;
    f().activate();
  }
};

TEST_F(PcModeSession, TheMenusPcModeEntryStartsAGameWithThePicks) {
  choose("Story Mode");
  choose("PC Mode");
  ASSERT_EQ(f().pageId, game::Frontend::kPlayers);
  f().pickStart();
  ASSERT_EQ(f().pageId, game::Frontend::kPcMode);
  EXPECT_EQ(f().pcPanels, 2);
  f().pcModeStep(0, 1);
  f().pcModeStep(1, 1);
  click("Start");
  passes(1);
  EXPECT_EQ(starts, 1);
  EXPECT_EQ(game.pcMode, 1);
  EXPECT_EQ(game.pcChars[0], 2);
  EXPECT_EQ(game.pcChars[1], 1);
  EXPECT_EQ(game.pcCpuSeats, 0);
  EXPECT_EQ(w->screenState, kGameScreen);
}

TEST_F(PcModeSession, FourSeatsWithAComputerTeammateStartOnceAllAreReady) {
  edited().players = 3;
  edited().bots = {0, 0, 2, 0};
  f().openPcMode();
  ASSERT_EQ(f().pageId, game::Frontend::kPcMode);
  ASSERT_EQ(f().pcPanels, 4);
  EXPECT_EQ(f().pcCpu[2], 1);
  EXPECT_EQ(f().pcReady[2], 1);
  EXPECT_GE(f().pcPick[2], 1);
  EXPECT_LE(f().pcPick[2], 6);
  EXPECT_TRUE(menuView(*loop, wiring, picture).pcModeSelect) << "the seats' keys and pads act";

  // Seat 1 gets ready by its Fire key; seat 2 by its Ready entry: the game
  // starts with the computer's seat.
  SDL_Event fire{};
  fire.type = SDL_EVENT_KEY_DOWN;
  fire.key.down = true;
  fire.key.scancode = SDL_SCANCODE_F;
  for (game::KeyBinds& seat : edited().keyBinds)
    for (auto& keys : seat.keys)
      for (std::int32_t& code : keys)
        if (code == SDL_SCANCODE_F) code = 0;
  edited().keyBinds[0].keys[4] = {SDL_SCANCODE_F, 0};  // seat 1's Fire
  EXPECT_TRUE(menuHooks.menu.pcModeSelectEvent(fire));
  EXPECT_EQ(f().pcReady[0], 1);
  EXPECT_EQ(starts, 0);
  f().pcModeSeat(1, 2);
  passes(1);
  EXPECT_EQ(starts, 1);
  EXPECT_EQ(game.pcMode, 1);
  EXPECT_EQ(game.pcCpuSeats, 1 << 2);
  EXPECT_EQ(game.pcChars[2], f().pcPick[2]);
  EXPECT_EQ(game.pcChars[3], 0) << "three players: seat 4 has no player";
}

TEST_F(PcModeSession, TheCharacterSelectComesBeforeAnArcadeStart) {
  const struct Case {
    const char* entry;
    bool defaults;
    std::array<int, 4> picks;
    const char* characters;
  } cases[] = {{"Start", false, {5, 0, 0, 0}, "1=5"}, {"Default Characters", true, {0, 0, 0, 0}, ""}};
  for (const Case& c : cases) {
    starts = 0;
    f().mainGroup = 0;
    f().screenMainMenu();
    choose("Story Mode");
    choose("Arcade");
    f().pickStart();
    passes(1);
    EXPECT_EQ(starts, 0) << c.entry;
    ASSERT_EQ(f().pageId, game::Frontend::kPcMode) << c.entry;
    EXPECT_EQ(f().charSelectMode, 1);
    EXPECT_FALSE(menuView(*loop, wiring, picture).pcModeSelect) << "the menu's keys reach Start";
    f().pcPick[0] = 5;
    click(c.entry);
    passes(1);
    EXPECT_EQ(starts, 1) << c.entry;
    EXPECT_EQ(startedWith, c.picks) << c.entry << ": one player's pick, the other seats their own";
    EXPECT_EQ(game.pcMode, 0) << c.entry;
    EXPECT_EQ(s->settings.characters, c.characters) << c.entry;
    EXPECT_EQ(edited().characters, c.characters) << c.entry;
    EXPECT_EQ(saved().characters, c.characters) << c.entry << ": in launcher.ini";
    w->screenState = kMenuScreen;
  }
}

}  // namespace
}  // namespace vesk
