// The online game object's lifetime: a new game's defaults, a destructor
// that is safe on a game never opened, the restart points a late joiner
// replays, and which seats this computer plays.
#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <vector>

#include "game/netplay/net_game.h"

namespace vesk::net {
namespace {

TEST(NetLifetime, ANewGameHasItsDefaultsAndIsDestroyedWithoutOpening) {
  auto g = std::make_unique<NetGame>();
  EXPECT_EQ(g->frame, 0u);
  EXPECT_TRUE(g->restarts.empty());
  EXPECT_TRUE(g->ring.empty());
  EXPECT_EQ(g->args.upnp, "on");
  EXPECT_EQ(g->args.timeout, 20);
  EXPECT_EQ(g->args.rollback, 8);
  EXPECT_EQ(g->args.pcs, 2);
  EXPECT_EQ(g->args.seats, 1);
  EXPECT_EQ(g->args.stun, NetArgs::defaultStun());
  EXPECT_EQ(g->traversal.state, NatTraversal::Off);
  EXPECT_EQ(g->mapper.status.load(), PortMapper::kOff);
  EXPECT_FALSE(g->session.options.host);
  EXPECT_EQ(g->lastSubmitted, -1);
  g->close();  // closing twice (here and in the destructor) is harmless
  g.reset();
}

TEST(NetLifetime, RestartPointsAccumulateInOrder) {
  NetGame g;
  for (uint32_t at : {120u, 480u, 900u}) {
    g.frame = at;
    g.markRestart();
  }
  EXPECT_EQ(g.restarts, (std::vector<uint32_t>{120, 480, 900}));
}

TEST(NetLifetime, TheSeatsThisComputerPlays) {
  struct Case {
    bool host;
    uint8_t seats;
    std::array<bool, 4> mine;
  } cases[] = {
      {true, 2, {true, false, false, false}},
      {false, 2, {false, true, false, false}},
      {true, 4, {true, false, true, false}},   // two players on each PC
      {false, 4, {false, true, false, true}},  // the joiner's second seat too
  };
  for (const Case& c : cases) {
    NetGame g;
    g.session.options.host = c.host;
    g.settings.seats = c.seats;
    for (int seat = 0; seat < 4; ++seat)
      EXPECT_EQ(g.mySeat(seat), c.mine[static_cast<size_t>(seat)]) << c.host << " " << int(c.seats) << " " << seat;
  }
  // One of up to four PCs: the seat the host gave this joiner.
  NetGame g;
  g.multi = true;
  g.session.settings.seat = 2;
  EXPECT_TRUE(g.mySeat(2));
  EXPECT_FALSE(g.mySeat(1));
}

}  // namespace
}  // namespace vesk::net
