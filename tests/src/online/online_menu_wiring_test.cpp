// The program's online menu: its start values from the session's defaults,
// the text box fed from key and text events, and a game the menu set up
// handed to the program's online game.
#include "src/online/online_menu_wiring.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "game/launcher/launcher.h"
#include "game/menu_pages/quest_menus.h"
#include "game/settings/launch_config.h"
#include "net/udp_socket.h"
#include "src/online/net_game_wiring.h"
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

// Everything written to a temporary file, which is closed.
std::string closeAndRead(std::FILE* out) {
  std::string text(static_cast<std::size_t>(std::ftell(out)), '\0');
  std::rewind(out);
  text.resize(std::fread(text.data(), 1, text.size(), out));
  std::fclose(out);
  return text;
}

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
  game::LaunchConfig settings;
  game::Launcher launcher{settings};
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
  EXPECT_EQ(labels,
            (std::vector<std::string>{"Host a Game", "Join a Game", "Your Name", "Address Lookup", "Back"}));
  EXPECT_TRUE(lines[0].selectable);
  EXPECT_TRUE(lines[4].selectable);
  EXPECT_EQ(lines[3].value, "On");
  // The fourth line is the fifth row: In-game Info is left out.
  launcher.onlineAction(3);
  EXPECT_EQ(menu.args.stun, "off");
  launcher.onlineAction(1);
  EXPECT_EQ(menu.page, net::OnlineMenu::Page::Join);
  launcher.onlineAction(99);  // no such line: nothing
  EXPECT_EQ(menu.page, net::OnlineMenu::Page::Join);
  // Back, the last line: the pages' first page, then the pages closed and
  // the Extras page left.
  launcher.page = 2;
  const auto back = [&] {
    const auto shown = launcher.onlineRows();
    ASSERT_EQ(shown.back().label, "Back");
    launcher.onlineAction(static_cast<int>(shown.size() - 1));
  };
  back();
  EXPECT_EQ(menu.page, net::OnlineMenu::Page::Main);
  EXPECT_TRUE(menu.textMode);
  back();
  EXPECT_FALSE(menu.textMode);
  EXPECT_EQ(launcher.page, 1);
}

// "launcher-alone" clicks the setup window's online rows one a call, each
// once it is there and can be chosen: hosting opens, and the game would
// start alone.
TEST(OnlineMenuWiring, TheLauncherAloneTestClicksItsRowsOneACall) {
  test::ScopedEnvValue command("VESK_ONLINE_TEST", "launcher-alone");
  net::OnlineMenu menu;
  menu.args.lobby = "127.0.0.1:0";
  // A free port of the loopback, no upnp, stun or network list.
  net::UdpSocket probe;
  std::string error;
  ASSERT_TRUE(probe.open({0x7F000001, 0}, error)) << error;
  menu.port = probe.local().port;
  probe.close();
  menu.args.noLan = true;
  menu.args.stun = "off";
  menu.args.upnp = "off";
  menu.args.bind = "127.0.0.1";
  game::LaunchConfig settings;
  game::Launcher launcher{settings};
  bindSetupLines(menu, launcher, [] { return false; });
  std::FILE* out = std::tmpfile();
  std::size_t next = 0;
  for (int call = 0; call < 3; ++call) EXPECT_TRUE(launcherAloneStep(launcher, next, out)) << call << menu.message;
  EXPECT_FALSE(launcherAloneStep(launcher, next, out)) << "every row clicked";
  EXPECT_EQ(next, 3u);
  EXPECT_EQ(menu.page, net::OnlineMenu::Page::Hosting);
  EXPECT_EQ(closeAndRead(out),
            "ONLINE TEST: launcher row \"Host a Game\"\n"
            "ONLINE TEST: launcher row \"Start Hosting\"\n"
            "ONLINE TEST: launcher row \"Play Alone\"\n");
}

TEST(OnlineMenuWiring, TheSetupWindowWantsItsOnlineLinesWhileOpenWithoutMenusAfterAFailedCheckOrForTheTest) {
  struct Case {
    bool frontendFailed, checkRan, arcadeOk, pcOk, testSwitch, wanted, menuOpen = false;
  };
  const Case cases[] = {
      {false, false, false, false, false, false},        // nothing checked yet
      {true, false, false, false, false, true},          // no menus: the setup window stands in
      {false, true, true, false, false, true},           // the PC files did not pass
      {false, true, false, true, false, true},           // the arcade ROMs did not pass
      {false, true, true, true, false, false},           // the check passed
      {false, true, true, true, true, true},             // VESK_ONLINE_TEST
      {false, true, true, true, false, true, true},      // the menu open: its lines stay
      {false, false, false, false, false, true, true},   // the menu open before any check
  };
  for (const Case& c : cases) {
    game::LaunchConfig settings;
    game::Launcher launcher{settings};
    launcher.checkRan = c.checkRan;
    launcher.arcadeOk = c.arcadeOk;
    launcher.pcOk = c.pcOk;
    std::optional<test::ScopedEnvValue> env;
    if (c.testSwitch) env.emplace("VESK_ONLINE_TEST", "1");
    EXPECT_EQ(setupLinesWanted(launcher, c.frontendFailed, c.menuOpen), c.wanted)
        << c.frontendFailed << c.checkRan << c.arcadeOk << c.pcOk << c.testSwitch << c.menuOpen;
  }
}

// Runs one test command on a fresh menu and returns what it printed.
std::string onlineTestOutput(const std::string& command, const game::LaunchConfig& saved = {}) {
  net::OnlineMenu menu;
  menu.args.lobby = "127.0.0.1:0";
  std::FILE* out = std::tmpfile();
  runOnlineTest(menu, net::OnlineMenu::textFrontend(), command, out, saved);
  return closeAndRead(out);
}

TEST(OnlineMenuWiring, TheOnlineTestPrintsWhatItsCommandDid) {
  game::LaunchConfig saved;
  saved.netpcmode = 1;
  saved.netpcchar[0] = 2;
  saved.netpcchar[1] = 1;
  EXPECT_EQ(onlineTestOutput("edit-name"),
            "ONLINE TEST: edit-name (editing 1)\n"
            "ONLINE TEST: name \"BA\" (want \"BA\")\n");
  EXPECT_EQ(onlineTestOutput("pc-picks", saved),
            "ONLINE TEST: pc-picks (editing 0)\n"
            "ONLINE TEST: loaded game mode 1, characters 2,1, boss 0\n"
            "ONLINE TEST: saved game mode 1, characters 2,1, boss 0\n");
  EXPECT_EQ(onlineTestOutput("boss-picks"),
            "ONLINE TEST: boss-picks (editing 0)\n"
            "ONLINE TEST: loaded game mode 0, characters 0,0, boss 2\n"
            "ONLINE TEST: saved game mode 0, characters 0,0, boss 0\n");
}

// The scripted run's pages go back to the main menu.
TEST(OnlineMenuWiring, TheOnlineTestsPagesGoBackToTheMainMenu) {
  net::OnlineMenu menu;
  menu.args.lobby = "127.0.0.1:0";
  game::Frontend f;
  std::FILE* out = std::tmpfile();
  runOnlineTest(menu, f, "no such command", out, {});
  closeAndRead(out);
  ASSERT_EQ(f.pageId, game::Frontend::kSettingsList);
  ASSERT_TRUE(f.rowsBack);
  f.rowsBack();
  EXPECT_EQ(f.pageId, game::Frontend::kMainMenu);
  EXPECT_FALSE(menu.active(f));
}

TEST(OnlineMenuWiring, TheOnlineTestLineHidesAJoinCommandsCodeAndPassword) {
  const std::string out = onlineTestOutput("join:ABCD-EFGH-JKMN-PQRS|WXYZ2345");
  EXPECT_EQ(out.substr(0, out.find(" (editing")), "ONLINE TEST: join:<code hidden>");
  EXPECT_EQ(out.find("ABCD"), std::string::npos);
  EXPECT_EQ(out.find("WXYZ"), std::string::npos);
  const struct {
    const char* command;
    const char* shown;
  } cases[] = {
      {"join:ABCD-EFGH-JKMN-PQRS|WXYZ2345", "join:<code hidden>"},
      {"join-lan:ABCD-EFGH", "join-lan:<code hidden>"},
      {"join", "join"},
      {"join-typing", "join-typing"},
      {"join-lan-open", "join-lan-open"},
      {"host-alone", "host-alone"},
  };
  for (const auto& c : cases) EXPECT_EQ(onlineTestShown(c.command), c.shown) << c.command;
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
    // The Host page sends the menus' edited settings.
    loop->w.setupSettings.models = c.models;
    loop->w.setupSettings.mixedmodels = 5;
    loop->w.setupSettings.mixextras = 1;
    EXPECT_EQ(menu.hostSettings().models, c.byte) << c.simulation << c.questMenus << c.models;
  }
}

// Under the automatic game speed the Host page's PC Mode and Boss Mode
// games tick at 60 Hz on every PC, its arcade games at the arcade's rate;
// a chosen speed is everyone's.
TEST_F(OnlineMenuHost, TheHostsGameSpeedFollowsItsModeUnderTheAutomaticSpeed) {
  const struct {
    int gamespeed;
    bool pcMode;
    int bossMode;
    bool speed60;
  } cases[] = {{-1, false, 0, false},
               {-1, true, 0, true},
               {-1, false, 3, true},
               {0, true, 0, false},
               {1, false, 0, true}};
  start({}, kMenuScreen);
  net::OnlineMenu menu;
  bindOnlineCallbacks(menu, *loop);
  for (const auto& c : cases) {
    loop->w.setupSettings.gamespeed = c.gamespeed;
    menu.args.pcMode = c.pcMode;
    menu.args.bossMode = c.bossMode;
    EXPECT_EQ(menu.hostSettings().speed60, c.speed60) << c.gamespeed << c.pcMode << c.bossMode;
  }
}

}  // namespace
}  // namespace vesk
