// The program's online menu: its start values from the session's defaults,
// the text box fed from key and text events, and a game the menu set up
// handed to the program's online game.
#include "src/online_menu_wiring.h"

#include <gtest/gtest.h>

#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "game/launcher/launcher.h"
#include "game/menu_pages/quest_menus.h"
#include "src/net_game_wiring.h"
#include "tests/src/loop_fixture.h"
#include "tests/support/scoped_env.h"
#include "tests/support/sdl_events.h"
#include "util/restore.h"

namespace vesk {
namespace {

TEST(OnlineMenuWiring, TheMenuStartsWithTheSessionsDefaults) {
  OnlineDefaults d;
  d.args.code = "abcd";
  d.port = 47900;
  d.roomTitle = "Ann's game";
  d.playerName = "Ann";
  d.netinfo = 2;
  d.stun = "off";
  d.pcMode = true;
  d.pcChar1 = 5;
  const auto part = makeOnlineMenu(d);
  const net::OnlineMenu& m = part->menu;
  EXPECT_EQ(m.port, 47900);
  EXPECT_EQ(m.gameName, "Ann's game");
  EXPECT_EQ(m.playerName, "Ann");
  EXPECT_EQ(m.infoMode, 2);
  EXPECT_EQ(m.args.stun, "off");
  EXPECT_EQ(m.savedStun, "");
  EXPECT_TRUE(m.args.pcMode);
  EXPECT_EQ(m.args.pcChar1, 5);
  EXPECT_EQ(m.arenaCount, 3);
  // Without a name or a port the menu keeps its own.
  const auto plain = makeOnlineMenu(OnlineDefaults{});
  EXPECT_EQ(plain->menu.port, 47800);
  EXPECT_EQ(plain->menu.gameName, "VESK game");
  EXPECT_EQ(plain->menu.playerName, "Player");
}

SDL_Event key(SDL_Keycode k) { return test::keyDown(k); }

TEST(OnlineMenuWiring, KeysAndTypedTextGoToTheOpenBox) {
  net::OnlineMenu menu;
  menu.args.lobby = "127.0.0.1:0";
  menu.openText({});
  game::Frontend& f = net::OnlineMenu::textFrontend();
  // With no box open the keys are the front end's.
  EXPECT_FALSE(onlineMenuEvent(menu, f, key(SDLK_A)));
  menu.startEdit(f, menu.playerName, 16);
  menu.playerName.clear();
  char text[] = "Bo";
  SDL_Event typed{};
  typed.type = SDL_EVENT_TEXT_INPUT;
  typed.text.text = text;
  EXPECT_TRUE(onlineMenuEvent(menu, f, typed));
  EXPECT_TRUE(onlineMenuEvent(menu, f, key(SDLK_UP)));     // o -> P
  EXPECT_TRUE(onlineMenuEvent(menu, f, key(SDLK_RIGHT)));  // a copy of the last
  EXPECT_EQ(menu.playerName, "BPP");
  EXPECT_TRUE(onlineMenuEvent(menu, f, key(SDLK_BACKSPACE)));
  EXPECT_TRUE(onlineMenuEvent(menu, f, key(SDLK_RETURN)));
  EXPECT_EQ(menu.editing, nullptr);
  EXPECT_EQ(menu.playerName, "BP");
  // Escape gives the box its old text back.
  menu.startEdit(f, menu.playerName, 16);
  EXPECT_TRUE(onlineMenuEvent(menu, f, key(SDLK_DOWN)));
  EXPECT_TRUE(onlineMenuEvent(menu, f, key(SDLK_ESCAPE)));
  EXPECT_EQ(menu.playerName, "BP");
}

TEST(OnlineMenuWiring, TheSetupWindowShowsThePagesAsLinesAndClicksChooseRows) {
  net::OnlineMenu menu;
  menu.args.lobby = "127.0.0.1:0";
  game::Launcher launcher;
  bool failed = true;
  bindSetupLines(menu, launcher, [&failed] { return failed; });
  EXPECT_EQ(launcher.onlineTitle, "Online Co-op (two PCs)");
  EXPECT_TRUE(launcher.onlineShown()) << "the menus could not be built";
  failed = false;
  EXPECT_FALSE(launcher.onlineShown());
  EXPECT_FALSE(menu.textMode);
  const auto lines = launcher.onlineRows();
  EXPECT_TRUE(menu.textMode) << "the pages opened as text";
  std::vector<std::string> labels;
  for (const auto& l : lines) labels.push_back(l.label);
  EXPECT_EQ(labels, (std::vector<std::string>{"Host a Game", "Join a Game", "Your Name", "Address Lookup"}));
  EXPECT_TRUE(lines[0].selectable);
  EXPECT_EQ(lines[3].value, "On");
  // The fourth line is the fifth row: In-game Info is left out.
  launcher.onlineAction(3);
  EXPECT_EQ(menu.args.stun, "off");
  launcher.onlineAction(1);
  EXPECT_EQ(menu.page, net::OnlineMenu::Page::Join);
  launcher.onlineAction(99);  // no such line: nothing
  EXPECT_EQ(menu.page, net::OnlineMenu::Page::Join);
}

TEST(OnlineMenuWiring, TheSetupWindowWantsItsOnlineLinesWithoutMenusAfterAFailedCheckOrForTheTest) {
  struct Case {
    bool frontendFailed, checkRan, arcadeOk, pcOk, testSwitch, wanted;
  };
  const Case cases[] = {
      {false, false, false, false, false, false},  // nothing checked yet
      {true, false, false, false, false, true},    // no menus: the setup window stands in
      {false, true, true, false, false, true},     // the PC files did not pass
      {false, true, false, true, false, true},     // the arcade ROMs did not pass
      {false, true, true, true, false, false},     // the check passed
      {false, true, true, true, true, true},       // VESK_ONLINE_TEST
  };
  for (const Case& c : cases) {
    game::Launcher launcher;
    launcher.checkRan = c.checkRan;
    launcher.arcadeOk = c.arcadeOk;
    launcher.pcOk = c.pcOk;
    std::optional<test::ScopedEnvValue> env;
    if (c.testSwitch) env.emplace("VESK_ONLINE_TEST", "1");
    EXPECT_EQ(setupLinesWanted(launcher, c.frontendFailed), c.wanted)
        << c.frontendFailed << c.checkRan << c.arcadeOk << c.pcOk << c.testSwitch;
  }
}

TEST(OnlineMenuWiring, AGameTheMenuSetUpBecomesTheProgramsOnlineGame) {
  auto game = std::make_unique<net::NetGame>();
  net::NetGame* raw = game.get();
  raw->settings.players = 2;
  NetOnline online(std::move(game));
  EXPECT_EQ(&online.game, raw);
  EXPECT_EQ(online.session().players, 2);
}

// The host's record from the online menu: under the Quest menus (their
// simulation or VESK_QUEST_MENUS) the mixed models are not offered, so the
// models byte is the plain choice.
struct OnlineMenuHost : test::LoopFixture {};

TEST_F(OnlineMenuHost, TheQuestMenusKeepTheModelsByteOutOfTheMixedForm) {
  util::Restore<bool> keep{game::menuQuest};
  const struct {
    bool simulation, questMenus;
    int models;
    std::uint8_t byte;
  } cases[] = {
      {false, false, 2, 0x85}, {true, false, 2, 0}, {false, true, 2, 0},
      {true, true, 2, 0},      {false, true, 1, 1}, {false, false, 0, 0},
  };
  start({}, kMenuScreen);
  net::OnlineMenu menu;
  bindOnlineCallbacks(menu, *loop);
  for (const auto& c : cases) {
    s->questSim = c.simulation;
    game::menuQuest = c.questMenus;
    s->settings.models = c.models;
    s->settings.mixedmodels = 5;
    s->settings.mixextras = 1;
    EXPECT_EQ(menu.hostSettings().models, c.byte) << c.simulation << c.questMenus << c.models;
  }
}

}  // namespace
}  // namespace vesk
