#include "src/online/net_game_wiring.h"

#include <gtest/gtest.h>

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

TEST(NetGameWiring, TheStartUpsOnlineGameIsTheNetplayDriver) {
  vesk::StartHooks hooks;
  vesk::bindOnlineGame(hooks);
  ASSERT_TRUE(hooks.onlineGame);
  std::unique_ptr<vesk::OnlineGame> online = hooks.onlineGame();
  std::vector<std::string> lines;
  online->log = [&](const std::string& line) { lines.push_back(line); };
  vesk::net::NetArgs args;
  args.host = freeLoopback();
  args.code = "ZQXJWVKY";
  args.noLan = true;
  args.stun = "off";
  args.upnp = "off";
  args.startAlone = true;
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
