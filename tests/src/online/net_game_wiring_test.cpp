#include "src/online/net_game_wiring.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "net/udp_socket.h"

namespace {

// A UDP port of 127.0.0.1 that the system just handed out and took back.
std::string freeLoopback() {
  vesk::net::UdpSocket probe;
  std::string error;
  EXPECT_TRUE(probe.open({0x7F000001, 0}, error)) << error;
  return probe.local().str();
}

// The options of a host on loopback that plays alone until a player joins.
vesk::net::NetArgs aloneHost() {
  vesk::net::NetArgs args;
  args.host = freeLoopback();
  args.code = "ZQXJWVKY";
  args.noLan = true;
  args.stun = "off";
  args.upnp = "off";
  args.startAlone = true;
  return args;
}

TEST(NetGameWiring, TheStartUpsOnlineGameIsTheNetplayDriver) {
  vesk::StartHooks hooks;
  vesk::bindOnlineGame(hooks);
  ASSERT_TRUE(hooks.onlineGame);
  std::unique_ptr<vesk::OnlineGame> online = hooks.onlineGame();
  std::vector<std::string> lines;
  online->log = [&](const std::string& line) { lines.push_back(line); };
  vesk::net::NetArgs args = aloneHost();
  args.delay = 2;
  vesk::net::Settings settings;
  settings.inputDelay = 2;
  std::string reason;
  ASSERT_TRUE(online->connect(args, settings, reason, 5)) << reason;
  const vesk::OnlineGame::Session s = online->session();
  EXPECT_EQ(s.ownSeat, 0);
  EXPECT_EQ(s.players, 1);
  EXPECT_FALSE(online->joiner());
  EXPECT_EQ(online->inputDelay(), 2);
  EXPECT_FALSE(online->link().measured);
  bool alone = false;
  for (const std::string& l : lines) alone = alone || l == "playing alone, open for player 2 to join (input delay 2 frames)";
  EXPECT_TRUE(alone);
  online->leave(0);
  EXPECT_EQ(lines.back(), "left the online game at frame 0");
}

// The host's settings after the connection are the record it released:
// PC Mode and its characters filled in, the game speed as the setting
// holds it.
TEST(NetGameWiring, TheHostKeepsTheRecordItReleased) {
  vesk::NetOnline online;
  vesk::net::NetArgs args = aloneHost();
  args.pcMode = true;
  args.pcChar1 = 5;
  args.pcChar2 = 7;
  vesk::net::Settings settings;
  settings.players = 2;
  settings.speed60 = true;
  std::string reason;
  ASSERT_TRUE(online.connect(args, settings, reason, 5)) << reason;
  EXPECT_TRUE(settings.pcMode);
  // The host's seats 1 and 3 have its picks, the open seat 2 its own.
  EXPECT_EQ(settings.pcChars[0], 5);
  EXPECT_EQ(settings.pcChars[1], 2);
  EXPECT_EQ(settings.pcChars[2], 7);
  EXPECT_EQ(settings.players, 1) << "playing alone";
  EXPECT_EQ(online.session().gamespeed, 1) << "60 Hz";
  EXPECT_EQ(online.session().pcChars[0], 5);
  online.game.settings.speed60 = false;
  EXPECT_EQ(online.session().gamespeed, 0) << "the arcade's rate";
  online.leave(0);
}

// The host runs every CPU seat when every computer plays one seat: in a
// game of more than two computers, on the host and on its joiners.
TEST(NetGameWiring, EveryComputerPlaysOneSeatInAGameOfMoreThanTwo) {
  const struct {
    bool multi, multiPc;
    std::uint8_t seats;
    bool onePerPc;
  } cases[] = {{false, false, 2, false},
               {false, false, 4, false},
               {true, false, 4, true},
               {false, true, 4, true}};
  for (const auto& c : cases) {
    vesk::NetOnline online;
    online.game.multi = c.multi;
    online.game.session.multiPc = c.multiPc;
    online.game.settings.seats = c.seats;
    EXPECT_EQ(online.session().onePerPc, c.onePerPc) << c.multi << c.multiPc << int(c.seats);
  }
}

// A game the online pages hand over logs where the pages had it log, from
// its start on; one made for the command line logs where the start says.
TEST(NetGameWiring, AGameTakenFromTheOnlinePagesKeepsItsLog) {
  std::vector<std::string> lines;
  auto taken = std::make_unique<vesk::net::NetGame>();
  taken->log = [&](const std::string& line) { lines.push_back("pages: " + line); };
  vesk::NetOnline online(std::move(taken));
  vesk::net::Settings settings;
  std::string reason;
  ASSERT_TRUE(online.connect(aloneHost(), settings, reason, 5)) << reason;
  online.leave(0);
  ASSERT_FALSE(lines.empty());
  EXPECT_EQ(lines.back(), "pages: left the online game at frame 0");

  vesk::NetOnline fresh;
  EXPECT_FALSE(fresh.log) << "the start gives it its sink";
}

TEST(NetGameWiring, AJoinerThatFindsNoHostFailsWithTheNoAnswerText) {
  vesk::NetOnline online;
  vesk::net::NetArgs args;
  args.join = freeLoopback();
  args.code = "ZQXJWVKY";
  args.stun = "off";
  vesk::net::Settings settings;
  std::string reason;
  EXPECT_FALSE(online.connect(args, settings, reason, 1));
  EXPECT_EQ(reason.rfind("no answer from the host in 1 s. ", 0), 0u) << reason;
}

}  // namespace
