#include <gtest/gtest.h>

#include <future>
#include <string>

#include "game/netplay/net_game.h"
#include "tests/game/netplay/net_game_fixture.h"

namespace {

using namespace vesk::net;
using vesk::net::test::hostArgs;
using vesk::net::test::joinArgs;
using vesk::net::test::Pc;
using vesk::net::test::pulls;
using vesk::net::test::replayHashes;

// A host of up to four PCs and two joiners, stepped in turn.
class NetMultiTest : public ::testing::Test {
 protected:
  Pc host, one, two;

  void open(NetArgs h, int secondSeats = 1) {
    h.pcs = 4;
    std::string error;
    ASSERT_TRUE(host.net->open(h, error)) << error;
    for (Pc* pc : {&one, &two}) {
      NetArgs j = joinArgs(*host.net);
      j.seats = pc == &one ? secondSeats : 1;
      ASSERT_TRUE(pc->net->open(j, error)) << error;
    }
  }
  // Polls every waiting room; the joiners' results once both are positive.
  bool room(const std::function<bool()>& until) {
    Settings a, b, c;
    std::string error;
    for (int i = 0; i < 3000 && !until(); ++i) {
      host.net->poll(a, error, 1);
      one.net->poll(b, error, 1);
      two.net->poll(c, error, 1);
    }
    return until();
  }
  int connected() const {
    int n = 0;
    for (const auto& e : host.net->extra) n += e && e->connected ? 1 : 0;
    return n;
  }
  void start(Settings s) {
    ASSERT_TRUE(room([&] { return connected() == 2; }));
    host.net->hostStart(s);
    ASSERT_TRUE(room([&] { return one.net->settingsKnown && two.net->settingsKnown; }));
    std::string e0, e1, e2;
    auto h = std::async(std::launch::async, [&] { return host.net->ready(host.rt, e0, 10); });
    auto a = std::async(std::launch::async, [&] { return one.net->ready(one.rt, e1, 10); });
    const bool b = two.net->ready(two.rt, e2, 10);
    ASSERT_TRUE(h.get()) << e0;
    ASSERT_TRUE(a.get()) << e1;
    ASSERT_TRUE(b) << e2;
  }
  // Three PCs play; player 2 leaves: the players the host then waits for
  // (-1 when the leave never reached it).
  int dropWaits(bool attended) {
    NetArgs h = hostArgs();
    h.delay = 2;
    open(h);
    host.net->interactive = attended;
    Settings s;
    s.inputDelay = 2;
    start(s);
    if (!run(10)) return -1;
    one.net->leave(300);
    for (int i = 0; i < 3000 && !host.logged("player 2 left"); ++i) {
      host.tick();
      two.tick();
    }
    if (!host.logged("player 2 left")) return -1;
    EXPECT_EQ(host.logged("the game waits for player 2"), attended);
    return host.net->dropCount;
  }
  bool run(uint32_t frames) {
    for (int i = 0; i < 30000; ++i) {
      bool done = true;
      for (Pc* pc : {&host, &one, &two})
        if (pc->net->frame < frames) {
          done = false;
          if (pc->tick() == 2) return false;
        }
      if (done) return true;
    }
    return false;
  }
};

TEST_F(NetMultiTest, ThreePcsPlayOneGameThroughTheHost) {
  NetArgs h = hostArgs();
  h.rollback = 6;
  h.delay = 2;
  host.presses = [](uint32_t f) { return pulls(f, 1); };
  one.presses = [](uint32_t f) { return pulls(f, 2); };
  two.presses = [](uint32_t f) { return pulls(f, 3); };
  open(h);
  Settings s;
  s.inputDelay = 2;
  start(s);
  EXPECT_TRUE(host.logged("starting with 3 player(s), input delay 2 frames; free seats can join the running game"));
  EXPECT_TRUE(host.logged("every PC's game started the same"));
  EXPECT_EQ(one.net->settings.seat, 1);
  EXPECT_EQ(two.net->settings.seat, 2);
  ASSERT_TRUE(run(80));
  for (Pc* pc : {&host, &one, &two}) pc->net->settle(pc->rt, 3000);
  EXPECT_EQ(host.net->inputLog, one.net->inputLog);
  EXPECT_EQ(host.net->inputLog, two.net->inputLog);
  // Each PC's input is on its own seat of the complete frame.
  const Frame& f40 = host.net->inputLog[40];
  EXPECT_EQ(f40[0].seat[0], pulls(40, 1).seat[0]);
  EXPECT_EQ(f40[1].seat[0], pulls(40, 2).seat[0]);
  EXPECT_EQ(f40[0].seat[1], pulls(40, 3).seat[0]);
  const uint64_t reference = replayHashes(host.net->inputLog, 80).back();
  EXPECT_EQ(gameHash(host.rt), reference);
  EXPECT_EQ(gameHash(one.rt), reference);
  EXPECT_EQ(gameHash(two.rt), reference);
  EXPECT_EQ(host.net->freeSeats(), 1 << 3);
  // Each PC's result line names its player: the host the first, a client
  // the one of its PC number.
  auto first = std::async(std::launch::async, [&] { return one.net->finish(one.rt, 3000); });
  auto second = std::async(std::launch::async, [&] { return two.net->finish(two.rt, 3000); });
  const std::string hostResult = host.net->finish(host.rt, 3000);
  const std::string oneResult = first.get(), twoResult = second.get();
  EXPECT_EQ(hostResult.rfind("NET: result=ok player=1 pcs=3 frames=80 ", 0), 0u) << hostResult;
  EXPECT_EQ(oneResult.rfind("NET: result=ok player=2 frames=80 ", 0), 0u) << oneResult;
  EXPECT_EQ(twoResult.rfind("NET: result=ok player=3 frames=80 ", 0), 0u) << twoResult;
}

// A player of three PCs drops: a game that players sit at (from the menus,
// or a windowed command line) waits for them; an unattended one goes on.
TEST_F(NetMultiTest, APlayerWhoDropsIsWaitedForWhenPeopleSitAtTheGame) {
  EXPECT_EQ(dropWaits(true), 1);
}

TEST_F(NetMultiTest, APlayerWhoDropsFromAnUnattendedGameIsNotWaitedFor) {
  EXPECT_EQ(dropWaits(false), 0);
}

// The host's link note over three PCs: the round trip of its slowest
// playing PC, and then of the PCs that still play.
TEST_F(NetMultiTest, TheHostsLinkIsThatOfItsSlowestPlayingPc) {
  NetArgs h = hostArgs();
  h.delay = 2;
  open(h);
  Settings s;
  s.inputDelay = 2;
  start(s);
  ASSERT_TRUE(run(10));
  host.net->extra[0]->rttMs = 95.4;
  host.net->extra[1]->rttMs = 30;
  NetGame::Link link = host.net->link();
  EXPECT_FALSE(link.noPeer);
  EXPECT_EQ(link.ms, 95);
  if (!link.stalled) {
    EXPECT_EQ(link.level, 1);
  }

  one.net->leave(300);
  for (int i = 0; i < 3000 && !host.logged("player 2 left"); ++i) {
    host.tick();
    two.tick();
  }
  ASSERT_TRUE(host.logged("player 2 left"));
  host.net->extra[0]->rttMs = 95;
  host.net->extra[1]->rttMs = 30;
  link = host.net->link();
  EXPECT_FALSE(link.noPeer);
  EXPECT_EQ(link.ms, 30) << "player 2 plays no more";
}

TEST_F(NetMultiTest, AThirdPcJoinsTheRunningGameFromTheLog) {
  NetArgs h = hostArgs();
  h.rollback = 0;
  h.delay = 2;
  h.pcs = 4;
  std::string error;
  ASSERT_TRUE(host.net->open(h, error)) << error;
  ASSERT_TRUE(one.net->open(joinArgs(*host.net), error)) << error;
  Settings a, b;
  for (int i = 0; i < 3000 && !(host.net->extra[0] && host.net->extra[0]->connected); ++i) {
    host.net->poll(a, error, 1);
    one.net->poll(b, error, 1);
  }
  Settings s;
  s.inputDelay = 2;
  host.net->hostStart(s);
  for (int i = 0; i < 3000 && !one.net->settingsKnown; ++i) {
    host.net->poll(a, error, 1);
    one.net->poll(b, error, 1);
  }
  std::string e0, e1;
  auto ready = std::async(std::launch::async, [&] { return host.net->ready(host.rt, e0, 10); });
  ASSERT_TRUE(one.net->ready(one.rt, e1, 10)) << e1;
  ASSERT_TRUE(ready.get()) << e0;
  host.presses = [](uint32_t f) { return pulls(f, 1); };
  one.presses = [](uint32_t f) { return pulls(f, 2); };
  for (int i = 0; i < 20000 && (host.net->frame < 30 || one.net->frame < 30); ++i) {
    if (host.net->frame < 30) host.tick();
    if (one.net->frame < 30) one.tick();
  }
  ASSERT_EQ(host.net->frame, 30u);

  // The third PC connects while the game runs; the host brings it in.
  ASSERT_TRUE(two.net->open(joinArgs(*host.net), error)) << error;
  Settings c;
  int rc = 0;
  for (int i = 0; i < 5000 && rc <= 0; ++i) {
    host.tick();
    one.tick();
    rc = two.net->poll(c, error, 1);
  }
  ASSERT_GT(rc, 0) << error;
  const uint32_t start = c.startFrame;
  ASSERT_GT(start, 0u);
  EXPECT_EQ(c.seat, 2);
  EXPECT_TRUE(host.logged("player 3 is joining at frame " + std::to_string(start)));
  std::vector<Frame> log;
  ASSERT_TRUE(vesk::net::test::catchUp(two, start, [&] {
    host.tick();
    one.tick();
  }, log, error)) << error;
  two.presses = [](uint32_t f) { return pulls(f, 3); };
  ASSERT_TRUE(run(start + 40));
  EXPECT_TRUE(host.logged("player 3 joined the running game at frame " + std::to_string(start)));
  // The joiners run ahead on guesses (their own rollback setting): settled,
  // every PC has run the same frames.
  for (Pc* pc : {&host, &one, &two}) pc->net->settle(pc->rt, 3000);
  EXPECT_EQ(gameHash(host.rt), gameHash(one.rt));
  EXPECT_EQ(gameHash(host.rt), gameHash(two.rt));
  // The joiner ran the frames before it joined from the log.
  for (uint32_t f = start; f < start + 40; ++f) EXPECT_EQ(host.net->inputLog[f], two.net->inputLog[f]) << f;
  EXPECT_EQ(host.net->freeSeats(), 1 << 3);
}

TEST_F(NetMultiTest, APcAskingForTwoSeatsGetsTheNextFreeOne) {
  open(hostArgs(), 2);
  ASSERT_TRUE(room([&] { return host.net->pairs[1] != 0 && connected() == 2; }));
  // The first joiner took seat 1 and asked for two: it plays seats 1 and 2
  // when the second joiner was not on seat 2 yet, else 1 and 3.
  const int second = host.net->pairs[1];
  EXPECT_TRUE(second == 2 || second == 3) << second;
  EXPECT_EQ(host.net->seatOwner[static_cast<size_t>(second)], 1);
  EXPECT_TRUE(host.logged("player 2's PC plays seats 2 and " + std::to_string(second + 1)));
  EXPECT_EQ(host.net->pcAt(second), -1) << "nobody is in the running game yet";
}

// Every seat taken, both joiners silent for 1.5 s: a stranger's hello from
// their address is a rejoin hint for a seat, and without the password the
// seat and the game stay as they were.
TEST_F(NetMultiTest, AStrangersHelloLeavesEverySeatAsItWas) {
  NetArgs h = hostArgs();
  h.rollback = 4;
  host.presses = [](uint32_t f) { return pulls(f, 1); };
  one.presses = [](uint32_t f) { return pulls(f, 2); };
  two.presses = [](uint32_t f) { return pulls(f, 3); };
  open(h, 2);
  ASSERT_TRUE(room([&] { return host.net->pairs[1] != 0 && connected() == 2; }));
  start(Settings{});
  ASSERT_TRUE(run(20));
  vesk::net::test::silence(host, 1'500'000'000);
  const Address from = vesk::net::test::strangerTries(host);
  EXPECT_EQ(host.net->session.wrongCodesFrom(from), 1);
  EXPECT_EQ(connected(), 2);
  EXPECT_FALSE(host.logged("left (frame"));
  EXPECT_FALSE(host.logged("joining again"));
  ASSERT_TRUE(run(60));
  for (Pc* pc : {&host, &one, &two}) pc->net->settle(pc->rt, 3000);
  EXPECT_EQ(host.net->inputLog, one.net->inputLog);
  EXPECT_EQ(gameHash(host.rt), gameHash(two.rt));
}

}  // namespace
