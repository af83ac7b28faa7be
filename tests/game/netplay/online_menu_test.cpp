// The online pages: the text box, the rows of every page with their exact
// texts, the join code's explanations, the network list, the waiting rooms
// from a status record, and hosting and joining over loopback UDP with two
// menus.
#include "game/netplay/online_menu.h"

#include <gtest/gtest.h>

#include <sys/socket.h>
#include <netinet/in.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "net/codes.h"
#include "net/udp_socket.h"
#include "port/game.h"
#include "tests/game/frontend/menu_font.h"

namespace vesk::net {
namespace {

using Page = OnlineMenu::Page;

// A menu shown as text lines (nothing is measured), on a page.
struct TextMenu : ::testing::Test {
  OnlineMenu menu;
  int changes = 0, closes = 0;
  TextMenu() {
    menu.args.lobby = "127.0.0.1:0";  // a listener of its own, on no fixed port
    menu.onChanged = [this] { ++changes; };
    menu.openText([this] { ++closes; });
  }
  game::Frontend& fe() { return OnlineMenu::textFrontend(); }
  void go(Page p) { menu.show(fe(), p); }
  std::vector<std::string> labels() const {
    std::vector<std::string> out;
    for (const auto& r : menu.textRows()) out.push_back(r.label);
    return out;
  }
  int indexOf(const std::string& label) const {
    const auto rows = menu.textRows();
    for (std::size_t i = 0; i < rows.size(); ++i)
      if (rows[i].label == label) return static_cast<int>(i);
    return -1;
  }
  std::string value(const std::string& label) const {
    const int i = indexOf(label);
    return i < 0 ? "<no row>" : menu.textRows()[static_cast<std::size_t>(i)].value;
  }
  void click(const std::string& label) {
    const int i = indexOf(label);
    ASSERT_GE(i, 0) << label;
    menu.clickText(i);
  }
};

TEST_F(TextMenu, TheMainPageRowsCycleTheirValues) {
  EXPECT_EQ(labels(), (std::vector<std::string>{"Host a Game", "Join a Game", "Your Name", "In-game Info",
                                                "Address Lookup"}));
  EXPECT_EQ(menu.password.size(), 8u);
  EXPECT_EQ(value("Your Name"), "Player");
  for (const char* v : {"Detailed", "Off", "Small (Ping)"}) {
    click("In-game Info");
    EXPECT_EQ(value("In-game Info"), v);
  }
  EXPECT_EQ(changes, 3);
  EXPECT_EQ(value("Address Lookup"), "On");
  click("Address Lookup");
  EXPECT_EQ(menu.args.stun, "off");
  EXPECT_EQ(value("Address Lookup"), "Off");
  click("Address Lookup");
  EXPECT_EQ(menu.args.stun, NetArgs::defaultStun());
  menu.savedStun = "stun.example:3478";
  click("Address Lookup");
  click("Address Lookup");
  EXPECT_EQ(menu.args.stun, "stun.example:3478");
  // Back on the main page leaves the pages.
  menu.backText();
  EXPECT_EQ(closes, 1);
}

TEST_F(TextMenu, TheTextBoxTypesPicksAndUndoes) {
  click("Your Name");
  ASSERT_EQ(menu.editing, &menu.playerName);
  EXPECT_EQ(value("Your Name"), "Player_");
  EXPECT_EQ(labels().back(), "Pad");
  EXPECT_EQ(value("Pad"), "Up Dn letter  Rt next  Lt del");
  menu.typed("\xC3\xA9x\tyz12345678901234");  // UTF-8 and a tab are dropped; 16 at most
  EXPECT_EQ(menu.playerName, "Playerxyz1234567");
  menu.endEdit(fe(), false);  // cancelled: the old name, no change reported
  EXPECT_EQ(menu.playerName, "Player");
  EXPECT_EQ(changes, 0);

  std::string box;
  menu.startEdit(fe(), box, 4);
  menu.pick(1);
  EXPECT_EQ(box, "A");
  struct Case {
    std::string before;
    int direction;
    std::string after;
  } cases[] = {{"Z", 1, "0"}, {" ", 1, "A"}, {"A", -1, " "}, {"a", 1, "B"}, {"#", -1, " "}, {"9", 1, "-"}};
  for (const auto& c : cases) {
    box = c.before;
    menu.pick(c.direction);
    EXPECT_EQ(box, c.after) << c.before << " " << c.direction;
  }
  box = "AB";
  menu.pickNext();
  menu.pickNext();
  menu.pickNext();  // at the limit of 4
  EXPECT_EQ(box, "ABBB");
  menu.backspace();
  EXPECT_EQ(box, "ABB");
  menu.endEdit(fe(), false);
  EXPECT_EQ(box, "");  // the text when editing began

  // An accepted name is tidied and reported; an empty one becomes "Player".
  menu.startEdit(fe(), menu.playerName, 16);
  menu.playerName = "  ";
  menu.endEdit(fe(), true);
  EXPECT_EQ(menu.playerName, "Player");
  EXPECT_EQ(changes, 1);
  EXPECT_EQ(value("Your Name"), "Player");
  menu.gameName.clear();
  go(Page::Host);
  EXPECT_EQ(value("Game Name"), "-");
}

TEST_F(TextMenu, GameModeCyclesAndSkipsSurvivalWithoutArenas) {
  go(Page::Host);
  EXPECT_EQ(labels(), (std::vector<std::string>{"Start Hosting", "4P Online", "Game Mode", "Game Name"}));
  std::vector<std::string> seen;
  for (int i = 0; i < 4; ++i) {
    seen.push_back(value("Game Mode"));
    click("Game Mode");
  }
  EXPECT_EQ(seen, (std::vector<std::string>{"Arcade", "PC Mode", "Boss Mode", "Arcade"}));
  EXPECT_EQ(menu.textRows()[2].label, "Game Mode");

  // With arenas the cycle passes Survival; one arena shows no arena row.
  menu.arenaCount = 1;
  ASSERT_EQ(value("Game Mode"), "PC Mode");
  EXPECT_EQ(value("Your Character"), "Auto (Vardell)");
  click("Your Character");
  EXPECT_EQ(value("Your Character"), "Vardell");
  click("Game Mode");  // Boss Mode, all bosses
  EXPECT_EQ(value("Boss"), "All Bosses");
  click("Boss");
  EXPECT_EQ(value("Boss"), "Chariot");
  click("Game Mode");
  EXPECT_EQ(value("Game Mode"), "Survival");
  EXPECT_EQ(indexOf("Survival Arena"), -1);
  menu.arenaCount = 3;
  go(Page::Host);
  EXPECT_EQ(value("Survival Arena"), "Chapter 1: the courtyard");
  click("Survival Arena");
  click("Survival Arena");
  EXPECT_EQ(value("Survival Arena"), "Chapter 4: the Magician's roof");
  click("Survival Arena");
  EXPECT_EQ(menu.args.survival, 1);
  // An arena beyond those offered goes back to none when the page is built.
  menu.args.survival = 9;
  go(Page::Host);
  EXPECT_EQ(menu.args.survival, 0);
  EXPECT_EQ(value("Game Mode"), "Arcade");

  click("4P Online");
  EXPECT_EQ(value("4P Online"), "Up to 4 PCs");
  EXPECT_EQ(value("Your Seats"), "1 (P1)");
  click("Your Seats");
  EXPECT_EQ(value("Your Seats"), "2 (P1 + P3)");
}

TEST_F(TextMenu, AJoinCodeThatCannotBeReadIsExplained) {
  go(Page::Join);
  struct Case {
    std::string typed, message;
  } cases[] = {
      {"   ", "Type or paste the host's code first (Join Code)."},
      {"ABCD-EFGH", "That code is too short: a code has 16 letters and digits (like ABCD-EFGH-JKMN-PQRS)."},
      {"ABCD-EFGH-JKMN-PQR0", "A code never has 0, O, 1, I or L: check those letters with the host."},
      {"ABCD-EFGH-JKMN-PQRS-TVWX", "That code is too long: a code has 16 letters and digits (like ABCD-EFGH-JKMN-PQRS)."},
      {"ABCD-EFGH-JKMN-PQRS", "That code has a typo: check it with the host (or paste it)."},
  };
  for (const auto& c : cases) {
    menu.joinBox = c.typed;
    menu.joinTyped(fe());
    EXPECT_EQ(menu.message, c.message) << c.typed;
    EXPECT_EQ(menu.page, Page::Join);
    EXPECT_FALSE(menu.game);
  }
  // The message shows as rows at the page's end.
  EXPECT_EQ(labels().back(), "That code has a typo: check it with the host (or paste it).");

  // An address opens the password box instead, and shows the Password row.
  EXPECT_EQ(indexOf("Password"), -1);
  menu.joinBox = "192.168.1.9:47800";
  menu.joinTyped(fe());
  EXPECT_EQ(menu.editing, &menu.passwordBox);
  EXPECT_TRUE(menu.joinOnAccept);
  EXPECT_NE(indexOf("Password"), -1);
  menu.endEdit(fe(), false);

  // Pasting keeps 48 printable bytes, trimmed.
  menu.fromClipboard = [] { return std::string("  abcd-efgh\n") + std::string(60, 'K'); };
  EXPECT_TRUE(menu.pasteCode(fe()));
  EXPECT_EQ(menu.joinBox, "abcd-efgh" + std::string(37, 'K'));
}

TEST_F(TextMenu, TheNetworkListShowsThreeGamesAndOnlyOursCanBeChosen) {
  go(Page::Join);
  EXPECT_EQ(value("Your Network"), "No games yet");
  menu.sampleMode = true;
  auto game = [](std::string name, uint64_t build, bool full, uint8_t players) {
    LobbyGame g;
    g.name = std::move(name);
    g.build = build;
    g.full = full;
    g.players = players;
    g.seats = 2;
    g.chapter = 1;
    g.address = {0xC0A80105, 47800};
    return g;
  };
  menu.sampleLan = {game(std::string(30, 'n'), buildId(), false, 1), game("Old", buildId() + 1, false, 1),
                    game("Busy", buildId(), true, 1), game("Fourth", buildId(), false, 1)};
  menu.build(fe());
  const auto rows = menu.textRows();
  EXPECT_EQ(indexOf("Fourth"), -1);
  EXPECT_EQ(value(std::string(24, 'n')), "Ch 2  1/2");
  EXPECT_TRUE(rows[static_cast<std::size_t>(indexOf(std::string(24, 'n')))].active);
  EXPECT_EQ(value("Old"), "other version");
  EXPECT_FALSE(rows[static_cast<std::size_t>(indexOf("Old"))].active);
  EXPECT_EQ(value("Busy"), "playing");
  EXPECT_FALSE(rows[static_cast<std::size_t>(indexOf("Busy"))].active);
  // A game that keeps its code private asks for it.
  click(std::string(24, 'n'));
  EXPECT_EQ(menu.editing, &menu.joinBox);
  EXPECT_EQ(menu.lanPick, (Address{0xC0A80105, 47800}));

  // Your Seats shows or hides the second character, without a change report.
  menu.endEdit(fe(), false);
  const int before = changes;
  EXPECT_EQ(indexOf("2nd Character"), -1);
  click("Your Seats");
  EXPECT_EQ(value("Your Seats"), "2");
  EXPECT_EQ(value("2nd Character"), "Auto");
  EXPECT_EQ(changes, before);
}

// After a game was picked from the network list, a pasted code or a typed
// address is joined where it says; the picked game's own code still joins
// its address on the network.
TEST_F(TextMenu, AJoinAfterALanPickGoesWhereThePastedOrTypedTextSays) {
  const Address mansion{0xC0A80114, 47800};  // 192.168.1.20, the sample game
  const Address other{0x0A000009, 47800};    // 10.0.0.9
  const std::string password = "SECRET12";
  std::string clipboard;
  menu.fromClipboard = [&] { return clipboard; };
  menu.args.stun = "off";
  const struct {
    const char* what;
    std::function<void()> enter;
    Address target;
  } cases[] = {
      {"another host's code pasted",
       [&] {
         clipboard = makeJoinCode(other, password);
         ASSERT_TRUE(menu.pasteCode(fe()));
       },
       other},
      {"an address typed with a password",
       [&] {
         menu.joinBox = "10.0.0.9:47800";
         menu.passwordBox = password;
       },
       other},
      {"its own code, holding its internet address, typed",
       [&] { menu.joinBox = makeJoinCode({0xCB007105, 47800}, password); }, mansion},
  };
  for (const auto& c : cases) {
    menu.cancel();
    ASSERT_TRUE(menu.preview(fe(), "join"));
    const auto rows = menu.textRows();
    const auto picked = std::find_if(rows.begin(), rows.end(), [](const auto& r) {
      return r.label.rfind("Tamsel's Morthane", 0) == 0;
    });
    ASSERT_NE(picked, rows.end());
    menu.clickText(static_cast<int>(picked - rows.begin()));
    ASSERT_EQ(menu.lanPick, mansion) << c.what;
    menu.endEdit(fe(), false);
    c.enter();
    click("Join");
    ASSERT_TRUE(menu.game) << c.what << ": " << menu.message;
    EXPECT_EQ(menu.game->session.peer, c.target) << c.what;
  }
  menu.cancel();
}

// The waiting rooms drawn from a sample status record.
struct RoomMenu : TextMenu {
  RoomMenu() {
    menu.sampleMode = true;
    menu.sample.seats[0] = {true, 0, "Ann", -1, -1, 0, 0};
  }
};

TEST_F(RoomMenu, TheHostsWaitingRoomShowsWhoJoinedAndHowToReachIt) {
  menu.sample.shareCode = "ABCD-EFGH-JKMN-PQRS";
  menu.sample.lanAddress = "192.168.1.5:47800";
  menu.sample.code = "ZQXJWVKY";
  menu.sample.internet = "Your network only";
  menu.sample.lookup = 1;
  go(Page::Hosting);
  menu.sampleMode = true;
  menu.build(fe());
  EXPECT_EQ(labels(), (std::vector<std::string>{"Your Code", "Copy Code", "Player 2", "Start Game", "Play Alone",
                                                "Stop Hosting", "Internet", "Reply Code", "Paste Reply Code"}));
  EXPECT_EQ(value("Your Code"), "ABCD-EFGH-JKMN-PQRS");
  EXPECT_EQ(value("Player 2"), "Waiting...");
  EXPECT_EQ(value("Internet"), "Your network only");
  EXPECT_NE(indexOf("Play Alone"), -1);
  EXPECT_NE(indexOf("Reply Code"), -1);
  const auto rows = menu.textRows();
  EXPECT_EQ(rows[static_cast<std::size_t>(indexOf("Internet"))].label, "Internet");
  EXPECT_EQ(menu.rows[static_cast<std::size_t>(indexOf("Internet"))].help,
            "Internet: forward UDP 47800 to this PC (192.168.1.5); joiners type address + password ZQXJWVKY");
  // "Copied!" for two seconds after a copy.
  std::int64_t t = 5'000'000'000;
  menu.clock = [&t] { return t; };
  click("Copy Code");
  EXPECT_EQ(value("Copy Code"), "Copied!");
  t += 2'000'000'001;
  EXPECT_EQ(value("Copy Code"), "");

  // A friend joins: Start Game gets its action, Play Alone and the reply
  // rows go.
  menu.sample.peerIn = 1;
  menu.sample.seats[1] = {true, 42, "", -1, 7, 0, 0};
  menu.sample.wrongCodes = 3;
  menu.sample.internet = "Hole punching";
  menu.build(fe());
  EXPECT_EQ(value("Player 2"), "Player 2, " + std::string(port::Game<port::A>::pm_table(7).name) + ", 42 ms");
  EXPECT_EQ(indexOf("Play Alone"), -1);
  EXPECT_EQ(indexOf("Reply Code"), -1);
  EXPECT_TRUE(menu.textRows()[static_cast<std::size_t>(indexOf("Start Game"))].active);
  EXPECT_EQ(value("Wrong Codes"), "3 tried (20 = locked)");
  EXPECT_EQ(menu.rows[static_cast<std::size_t>(indexOf("Internet"))].help,
            "Your code holds your internet address: most routers let a friend in (else they send you a reply code)");
  menu.sample.internet = "Port open (UPnP)";
  menu.sample.lanAddress = "nowhere";
  menu.build(fe());
  EXPECT_EQ(menu.rows[static_cast<std::size_t>(indexOf("Internet"))].help,
            "Internet: forward UDP nowhere to this PC (nowhere); joiners type address + password ZQXJWVKY");

  // Stop Hosting goes back to the host's choices.
  click("Stop Hosting");
  EXPECT_EQ(menu.page, Page::Host);
  EXPECT_FALSE(menu.sampleMode);
}

TEST_F(RoomMenu, TheJoinersWaitingRoomShowsTheHostsGameAndThePlayers) {
  menu.sample.host = 0;
  menu.sample.mySeat = 1;
  menu.sample.peerIn = 1;
  menu.sample.players = 4;
  menu.sample.seats[0].bossMode = 4;
  menu.sample.seats[1] = {true, 30, "Bob", -1, 3, 0, 0};
  menu.sample.seats[2] = {true, 0, "", 0, -1, 0, 0};
  menu.sample.seats[3] = {true, 0, "", 1, 4, 0, 0};
  menu.message = "Waiting for the host to start, and this goes past the cut";
  go(Page::Joining);
  menu.sampleMode = true;
  menu.build(fe());
  EXPECT_EQ(labels(), (std::vector<std::string>{"Status", "Game Mode", "Host", "Players 2 + 4", "Cancel"}));
  EXPECT_EQ(value("Status"), "Waiting for the host to start, and");
  EXPECT_EQ(value("Game Mode"), "Boss Mode: Hermit");
  EXPECT_EQ(value("Host"), "Ann, host");
  EXPECT_EQ(value("Players 2 + 4"), "Bob (you), Vardell 2 + G 2, 30 ms");
  // A second seat played on the host's PC names that PC.
  menu.sample.host = 1;
  menu.sample.fourPcs = 1;
  menu.build(fe());
  EXPECT_EQ(value("Player 3"), "Player 1 (you), P1's PC");
  EXPECT_EQ(value("Player 4"), "Player 2, G 2, P2's PC");

  // Arenas beyond the local list still name the number.
  menu.sample.seats[0].bossMode = 0;
  menu.sample.seats[0].survival = 7;
  menu.build(fe());
  EXPECT_EQ(value("Game Mode"), "Survival: arena 7");
  menu.sampleMode = false;
  menu.build(fe());
  EXPECT_EQ(labels(), (std::vector<std::string>{"Waiting for the host to start, and this goes past the cut", " ",
                                                "Back"}));
  click("Back");
  EXPECT_EQ(menu.page, Page::Join);
  EXPECT_EQ(menu.message, "");
}

// A measured front end: the synthetic sprite font of the menus.
struct MeasuredMenu : ::testing::Test {
  game::Frontend fe;
  test::MenuFont font{fe};
  OnlineMenu menu;
  MeasuredMenu() {
    menu.args.lobby = "127.0.0.1:0";
    menu.open(fe, {});
  }
  std::string value(const std::string& label) {
    for (const auto& r : menu.rows)
      if (r.label == label) return r.value ? r.value() : "";
    return "<no row>";
  }
};

TEST_F(MeasuredMenu, LongTextsAreCutWithDotsAtCharacterStarts) {
  ASSERT_TRUE(menu.measurable(fe));
  EXPECT_EQ(fe.rowsTitle, "Online Co-op");
  EXPECT_TRUE(menu.active(fe));
  // A typed text keeps its end.
  std::string name;
  for (int i = 0; i < 80; ++i) name += "\xC3\xA9W";  // two-byte characters between letters
  menu.gameName = name;
  menu.show(fe, OnlineMenu::Page::Host);
  const std::string shown = value("Game Name");
  ASSERT_EQ(shown.rfind("..", 0), 0u) << shown;
  const std::string kept = shown.substr(2);
  EXPECT_EQ(name.substr(name.size() - kept.size()), kept);
  EXPECT_NE(static_cast<unsigned char>(kept[0]) & 0xC0, 0x80);
  int w = 0, h = 0, lw = 0, lh = 0;
  fe.measure(shown, 0x20000, w, h);
  fe.measure("Game Name", 0x20000, lw, lh);
  EXPECT_LE(w, 432 - lw);

  // A player's name keeps its start and its suffix whole.
  menu.sampleMode = true;
  menu.sample.seats[0] = {true, 0, "Ann", -1, -1, 0, 0};
  menu.sample.seats[1] = {true, 12, std::string(60, 'M'), -1, 19, 0, 0};
  menu.page = OnlineMenu::Page::Hosting;
  menu.build(fe);
  const std::string player = value("Player 2");
  const std::string suffix = ", " + std::string(port::Game<port::A>::pm_table(19).name) + ", 12 ms";
  ASSERT_GE(player.size(), suffix.size());
  EXPECT_EQ(player.substr(player.size() - suffix.size()), suffix);
  EXPECT_EQ(player.rfind("MM", 0), 0u);
  EXPECT_NE(player.find("..,"), std::string::npos) << player;

  // Messages wrap into rows no wider than the list.
  menu.message = std::string(200, 'x') + " and more words after it";
  menu.build(fe);
  int rowsOfMessage = 0;
  for (const auto& r : menu.rows)
    if (!r.value && !r.activate && r.label.find('x') != std::string::npos) {
      ++rowsOfMessage;
      fe.measureRaw(r.label, 0x20000, w, h);
      EXPECT_LE(w, 448);
    }
  EXPECT_GE(rowsOfMessage, 2);
}

// Two menus, a host and a joiner, over loopback UDP.
// Another descriptor of the socket bound to this UDP port, which keeps the
// port taken after its first owner closes it; -1 when none is found.
int holdPort(uint16_t port) {
  for (int fd = 3; fd < 1024; ++fd) {
    sockaddr_in local{};
    socklen_t length = sizeof local;
    int type = 0;
    socklen_t typeLength = sizeof type;
    if (::getsockname(fd, reinterpret_cast<sockaddr*>(&local), &length) == 0 && local.sin_family == AF_INET &&
        ntohs(local.sin_port) == port && ::getsockopt(fd, SOL_SOCKET, SO_TYPE, &type, &typeLength) == 0 &&
        type == SOCK_DGRAM)
      return ::dup(fd);
  }
  return -1;
}

// A two-PC host whose friend went silent in the waiting room hosts again on
// its port; when that port is taken meanwhile, the Host page says why.
TEST(OnlineMenuLoopback, AFriendWhoLeftTheWaitingRoomMakesTheHostHostAgainOrSayWhyNot) {
  for (const bool held : {true, false}) {
    UdpSocket probe;
    std::string error;
    ASSERT_TRUE(probe.open({0x7F000001, 0}, error)) << error;
    const uint16_t port = probe.local().port;
    probe.close();
    OnlineMenu host;
    std::vector<std::string> lines;
    host.log = [&](const std::string& line) { lines.push_back(line); };
    host.args.noLan = true;
    host.args.stun = "off";
    host.args.upnp = "off";
    host.args.bind = "127.0.0.1";
    host.port = port;
    game::Frontend fe;
    host.open(fe, {});
    host.show(fe, Page::Host);
    host.startHost(fe);
    ASSERT_EQ(host.page, Page::Hosting) << host.message;
    Session friendPc;  // unnamed
    Options o;
    o.address = {0x7F000001, port};
    o.password = host.game->password;
    ASSERT_TRUE(friendPc.start(o, error)) << error;
    Settings out;
    for (int i = 0; i < 2000 && !host.shown().peerIn; ++i) {
      host.frame(fe);
      friendPc.handshake(out, error, 1);
    }
    ASSERT_TRUE(host.shown().peerIn);
    for (int i = 0; i < 20; ++i) host.frame(fe);  // what the friend still sent is read
    const int holder = held ? holdPort(port) : -1;
    ASSERT_EQ(held, holder >= 0);
    const int64_t later = monotonicNs() + 5'100'000'000;
    host.game->session.clock = [later] { return later; };
    host.frame(fe);
    EXPECT_NE(std::find(lines.begin(), lines.end(), "player 2 left the waiting room; hosting again"), lines.end());
    if (held) {
      const std::string why =
          "UDP port " + std::to_string(port) + " is already in use (is another copy of the game hosting?)";
      EXPECT_EQ(host.page, Page::Host);
      EXPECT_FALSE(host.game);
      EXPECT_EQ(host.message, why);
      EXPECT_NE(std::find(lines.begin(), lines.end(), "online: " + why), lines.end());
      ::close(holder);
    } else {
      EXPECT_EQ(host.page, Page::Hosting);
      ASSERT_TRUE(host.game);
      EXPECT_EQ(host.message, "Player 2 left the waiting room. Still hosting.");
    }
  }
}

// A host's menu and its joiners' over loopback, each joining by address
// and password; the host starts once every joiner is in.
struct MenuRoom {
  OnlineMenu host;
  std::vector<std::unique_ptr<OnlineMenu>> joiners;
  game::Frontend fe;

  void open(int joining, bool fourPcs, int modeSteps = 0) {
    UdpSocket probe;
    std::string error;
    ASSERT_TRUE(probe.open({0x7F000001, 0}, error)) << error;
    const uint16_t port = probe.local().port;
    probe.close();
    auto setUp = [](OnlineMenu& m) {
      m.args.lobby = "127.0.0.1:0";
      m.args.noLan = true;
      m.args.stun = "off";
      m.args.upnp = "off";
      m.args.timeout = 10;
    };
    setUp(host);
    host.args.bind = "127.0.0.1";
    host.args.pcs = fourPcs ? 4 : 2;
    host.port = port;
    host.playerName = "Ann";
    host.hostSettings = [] {
      Settings s;
      s.players = 2;
      return s;
    };
    host.open(fe, {});
    host.arenaCount = 2;
    host.show(fe, Page::Host);
    for (int i = 0; i < modeSteps; ++i) ASSERT_TRUE(choose("Game Mode"));
    host.startHost(fe);
    ASSERT_EQ(host.page, Page::Hosting) << host.message;
    ASSERT_TRUE(host.game);
    for (int k = 0; k < joining; ++k) {
      auto& j = *joiners.emplace_back(std::make_unique<OnlineMenu>());
      setUp(j);
      j.playerName = "Bob" + std::to_string(k);
      j.open(fe, {});
      j.show(fe, Page::Join);
      j.joinBox = "127.0.0.1:" + std::to_string(port);
      j.passwordBox = host.password;
      j.joinTyped(fe);
      ASSERT_EQ(j.page, Page::Joining);
      ASSERT_TRUE(j.game) << j.message;
    }
  }
  void frames(const std::function<bool()>& done) {
    for (int i = 0; i < 4000 && !done(); ++i) {
      host.frame(fe);
      for (auto& j : joiners) j->frame(fe);
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
  }
  bool everyoneIn() const {
    const OnlineMenu::Shown shown = host.shown();
    if (joiners.size() == 1) return shown.peerIn && joiners[0]->shown().peerIn;
    for (std::size_t k = 1; k <= joiners.size(); ++k)
      if (!shown.seats[k].occupied) return false;
    return true;
  }
  bool startReady() const {
    bool ready = host.startReady;
    for (const auto& j : joiners) ready = ready && j->startReady;
    return ready;
  }
  // The host's row of a label chosen; false when it has no action.
  bool choose(const std::string& label) {
    host.sampleMode = false;
    host.build(fe);
    for (const auto& r : host.rows)
      if (r.label == label && r.activate) {
        r.activate();
        return true;
      }
    return false;
  }
  bool startGame() { return choose("Start Game"); }
};

// The game each computer plays: the record but the seats it gives this
// computer and where it entered.
std::vector<uint8_t> gameOf(Settings s) {
  s.seat = s.secondSeat = 0;
  s.startFrame = s.logBytes = 0;
  return encodeSettings(s);
}

TEST(OnlineMenuLoopback, AJoinerByAddressAndPasswordReachesTheHostAndBothStart) {
  MenuRoom room;
  ASSERT_NO_FATAL_FAILURE(room.open(1, false));
  OnlineMenu &host = room.host, &joiner = *room.joiners[0];
  room.frames([&] { return room.everyoneIn(); });
  ASSERT_TRUE(host.shown().peerIn);
  EXPECT_EQ(joiner.message, "Waiting for the host to start");
  // Start Game now has its action.
  ASSERT_TRUE(room.startGame());
  room.frames([&] { return room.startReady(); });
  ASSERT_TRUE(host.startReady);
  ASSERT_TRUE(joiner.startReady) << joiner.message;
  Settings hs, js;
  std::unique_ptr<NetGame> hg = host.take(hs), jg = joiner.take(js);
  ASSERT_TRUE(hg && jg);
  EXPECT_FALSE(host.game);
  EXPECT_TRUE(host.wasHosting);
  EXPECT_FALSE(joiner.wasHosting);
  EXPECT_EQ(host.page, Page::Main);
  EXPECT_EQ(gameOf(js), gameOf(hs)) << "both play the game the host released";
  EXPECT_TRUE(hg->interactive && jg->interactive) << "started from the menus";
  // The program could not start: the joiner is told so on its page.
  joiner.startFailed(room.fe, "");
  EXPECT_EQ(joiner.page, Page::Joining);
  EXPECT_EQ(joiner.message, "The online game could not start.");
}

// Each Game Mode of the Host page: both PCs take the game of that mode.
TEST(OnlineMenuLoopback, EachGameModeOfTheHostPageIsTheGameBothPcsTake) {
  const struct {
    const char* mode;
    bool pcMode;
    int bossMode, survivalArena;
  } modes[] = {{"Arcade", false, 0, 0},
               {"PC Mode", true, 0, 0},
               {"Boss Mode", false, 6, 0},
               {"Survival", false, 0, 1}};
  for (int steps = 0; steps < 4; ++steps) {
    const auto& m = modes[steps];
    MenuRoom room;
    ASSERT_NO_FATAL_FAILURE(room.open(1, false, steps));
    room.frames([&] { return room.everyoneIn(); });
    ASSERT_TRUE(room.startGame()) << m.mode;
    room.frames([&] { return room.startReady(); });
    ASSERT_TRUE(room.startReady()) << m.mode;
    Settings hs, js;
    ASSERT_TRUE(room.host.take(hs) && room.joiners[0]->take(js)) << m.mode;
    EXPECT_EQ(gameOf(js), gameOf(hs)) << m.mode;
    EXPECT_EQ(hs.pcMode, m.pcMode) << m.mode;
    EXPECT_EQ(hs.bossMode, m.bossMode) << m.mode;
    EXPECT_EQ(hs.survivalArena, m.survivalArena) << m.mode;
  }
}

// Wrong codes lock out only the address that tried twenty: the waiting
// room counts that of the address nearest to the lock, not all addresses'.
TEST(OnlineMenuLoopback, TheWrongCodesShownAreThoseOfTheAddressNearestToTheLock) {
  MenuRoom room;
  ASSERT_NO_FATAL_FAILURE(room.open(0, false));
  Session& session = room.host.game->session;
  for (int i = 0; i < 19; ++i) session.countWrongCode({0x0A000001, 5000});
  for (int i = 0; i < 12; ++i) session.countWrongCode({0x0A000002, 5000});
  ASSERT_EQ(session.wrongCodesFrom({0x0A000001, 1}), 19) << "still below the lock";
  room.host.sampleMode = false;
  room.host.build(room.fe);
  const auto row = std::find_if(room.host.rows.begin(), room.host.rows.end(),
                                [](const game::Frontend::Extra& r) { return r.label == "Wrong Codes"; });
  ASSERT_NE(row, room.host.rows.end());
  EXPECT_EQ(row->value(), "19 tried (20 = locked)");
}

// Four PCs from the menus: the host takes the four seats and the players
// it sent its joiners, and waits for a player who drops.
TEST(OnlineMenuLoopback, FourPcsFromTheMenusPlayTheHostsFourSeatGame) {
  MenuRoom room;
  ASSERT_NO_FATAL_FAILURE(room.open(3, true));
  room.frames([&] { return room.everyoneIn(); });
  ASSERT_TRUE(room.everyoneIn());
  ASSERT_TRUE(room.startGame());
  room.frames([&] { return room.startReady(); });
  ASSERT_TRUE(room.startReady());
  Settings hs;
  std::unique_ptr<NetGame> hg = room.host.take(hs);
  ASSERT_TRUE(hg);
  EXPECT_EQ(hs.seats, 4);
  EXPECT_EQ(hs.pcs, 4);
  EXPECT_EQ(hs.players, 4);
  for (auto& j : room.joiners) {
    Settings js;
    std::unique_ptr<NetGame> jg = j->take(js);
    ASSERT_TRUE(jg);
    EXPECT_EQ(gameOf(js), gameOf(hs));
  }
  EXPECT_EQ(hg->dropMode(), -1) << "the host waits for a player who drops";
}

}  // namespace
}  // namespace vesk::net

namespace vesk::net {
namespace {

// The sample screens: every one of the tool's list is known and opens no
// socket; suffixes change the screen of the name without them.
TEST_F(TextMenu, EverySampleScreenOfTheToolIsKnownAndUnknownOnesAreRefused) {
  for (const std::string& name : OnlineMenu::sampleScreens()) {
    EXPECT_TRUE(menu.preview(fe(), name)) << name;
    EXPECT_FALSE(menu.game) << name;
    EXPECT_FALSE(menu.textRows().empty()) << name;
  }
  EXPECT_EQ(OnlineMenu::sampleScreens().size(), 20u);
  menu.preview(fe(), "hosting4-3");
  EXPECT_EQ(menu.page, Page::Hosting);
  EXPECT_EQ(value("Player 4"), "Quentin4Marlow77, 999 ms");
  // "-surv" takes one digit: this is the general four-PC waiting room.
  EXPECT_TRUE(menu.preview(fe(), "hosting2-surv12"));
  EXPECT_EQ(menu.args.survival, 0);
  EXPECT_TRUE(menu.sample.fourPcs);
  EXPECT_FALSE(menu.preview(fe(), "nothing"));
  EXPECT_FALSE(menu.sampleMode);
  EXPECT_EQ(menu.message, "");

  menu.preview(fe(), "join");
  EXPECT_FALSE(menu.lanOpen);  // no network traffic
  EXPECT_EQ(value("Tamsel's Morthane Mansio"), "Ch 1  2/4");  // names keep 24 bytes
  EXPECT_EQ(value("G's game"), "full");
  menu.preview(fe(), "fail-noanswer");
  EXPECT_EQ(menu.message.rfind("No answer from 203.0.113.47:47800. Is the host hosting", 0), 0u) << menu.message;
  // The advice names this program and a Linux firewall's port rule.
  EXPECT_NE(menu.message.find("let vesk through its firewall (allow UDP port 47800, for example: sudo ufw allow "
                              "47800/udp)"),
            std::string::npos)
      << menu.message;
  EXPECT_EQ(menu.message.find(".exe"), std::string::npos) << menu.message;
  EXPECT_EQ(menu.message.find("Windows"), std::string::npos) << menu.message;
}

TEST_F(TextMenu, SuffixesApplyFromTheOutsideIn) {
  ASSERT_TRUE(menu.preview(fe(), "joining4-pc-wide"));
  EXPECT_EQ(menu.page, Page::Joining);
  EXPECT_TRUE(menu.args.pcMode);
  EXPECT_EQ(menu.sample.seats[0].name, std::string(16, 'W'));
  EXPECT_EQ(menu.sample.seats[0].character, 1);
  EXPECT_EQ(menu.sample.seats[1].roundTripMs, 9999);
  EXPECT_EQ(value("Game Mode"), "PC Mode");
  ASSERT_TRUE(menu.preview(fe(), "hosting2-boss"));
  EXPECT_EQ(menu.args.bossMode, 6);
  ASSERT_TRUE(menu.preview(fe(), "host-surv2"));
  EXPECT_EQ(menu.args.survival, 2);
  EXPECT_EQ(value("Game Mode"), "Survival");
}

TEST_F(TextMenu, TestCommandsStepThePicksAndJoinByAddress) {
  menu.args.pcChar1 = 17;
  menu.args.pcChar2 = 19;
  menu.script(fe(), "pc-picks");
  EXPECT_EQ(menu.page, Page::Host);
  EXPECT_TRUE(menu.args.pcMode);
  EXPECT_EQ(menu.args.pcChar1, 19);
  EXPECT_EQ(menu.args.pcChar2, 0);
  menu.script(fe(), "pc-picks");
  EXPECT_EQ(menu.args.pcChar1, 1);
  menu.args.pcMode = true;
  menu.script(fe(), "boss-picks");
  EXPECT_FALSE(menu.args.pcMode);
  EXPECT_EQ(menu.args.bossMode, 2);
  for (int i = 0; i < 4; ++i) menu.script(fe(), "boss-picks");
  EXPECT_EQ(menu.args.bossMode, 6);
  menu.script(fe(), "boss-picks");
  EXPECT_EQ(menu.args.bossMode, 2);
  EXPECT_EQ(changes, 8);
  menu.script(fe(), "edit-name");
  EXPECT_EQ(menu.editing, &menu.gameName);
  menu.endEdit(fe(), false);
  // An address with a password after "|" joins by address; the game opens
  // and waits for its host.
  menu.args.stun = "off";
  menu.args.timeout = 1;
  menu.script(fe(), "join:127.0.0.1:9|SECRET12");
  EXPECT_EQ(menu.page, Page::Joining);
  EXPECT_EQ(menu.passwordBox, "SECRET12");
  menu.cancel();
  menu.script(fe(), "join:ABCD");
  EXPECT_EQ(menu.passwordBox, "");
  EXPECT_EQ(menu.message, "That code is too short: a code has 16 letters and digits (like ABCD-EFGH-JKMN-PQRS).");
  menu.script(fe(), "join-lan:ABCD-EFGH-JKMN-PQRS");
  EXPECT_EQ(menu.testLanCode, "ABCD-EFGH-JKMN-PQRS");
  menu.script(fe(), "unknown");
}

}  // namespace
}  // namespace vesk::net

namespace vesk::net {
namespace {

// A sample screen laid out and painted by the front end's classic look.
TEST_F(MeasuredMenu, ASampleWaitingRoomIsLaidOutAndPainted) {
  ASSERT_TRUE(menu.preview(fe, "hosting2"));
  EXPECT_EQ(fe.pageId, game::Frontend::kSettingsList);
  auto shows = [&](const std::string& text) {
    for (const auto& w : fe.widgets)
      if (w->text == text) return true;
    return false;
  };
  EXPECT_TRUE(shows("Online Co-op"));
  EXPECT_TRUE(shows("Your Code"));
  EXPECT_TRUE(shows("Player 2"));
  EXPECT_TRUE(shows("Start Game"));
  std::vector<std::uint8_t> picture;
  fe.render(picture);
  ASSERT_EQ(picture.size(), 640u * 480u * 4u);
  std::size_t lit = 0;
  for (std::size_t i = 0; i < picture.size(); i += 4)
    if (picture[i] | picture[i + 1] | picture[i + 2]) ++lit;
  EXPECT_GT(lit, 1000u);
  // The page's Back goes to the host's choices and leaves sample mode.
  ASSERT_TRUE(fe.rowsBack);
  fe.rowsBack();
  EXPECT_EQ(menu.page, OnlineMenu::Page::Host);
  EXPECT_FALSE(menu.sampleMode);
}

}  // namespace
}  // namespace vesk::net
