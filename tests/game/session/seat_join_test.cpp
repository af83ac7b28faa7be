// The seat join: offline at once, online as this computer's requests.
#include "game/session/seat_join.h"

#include <gtest/gtest.h>

#include "tests/support/runtime_board.h"

namespace vesk::game {
namespace {

// Sends join presses through the seat, keyboard and callback entry points and looks at where they
// end up. Offline a press sets the seat's entry in the runtime's start latch, and online it raises
// a flag in the requests and leaves the latch alone. A raised request can then also release a
// waiting host.
struct SeatJoin : ::testing::Test, test::RuntimeBoard {
  JoinContext net;
  JoinRequests requests;
  std::array<std::uint8_t, 4> latched() const { return rt.startLatch; }
};

TEST_F(SeatJoin, OfflineTheRuntimeJoinsTheSeat) {
  auto join = seatJoinCallback(rt, net, requests);
  join(3);
  EXPECT_EQ(latched(), (std::array<std::uint8_t, 4>{0, 0, 0, 1}));
  keyStartJoin(rt, net, requests);  // the keyboard's start keys are player 2's
  // The latch collects joins: seat 3 from the call before stays set beside seat 1.
  EXPECT_EQ(latched(), (std::array<std::uint8_t, 4>{0, 1, 0, 1}));
  EXPECT_FALSE(requests.local || requests.secondSeat);
}

// The second seat is asked for only in four-player co-op, by seat 1 or by the start key once a
// second local seat exists. Every other case asks for the local seat.
TEST_F(SeatJoin, OnlineOnlyRequestsAreRaised) {
  net.online = true;
  struct Case {
    bool coop4, secondLocalSeat;
    int seat;  // -1: the keyboard's start key
    bool local, second;
  };
  const Case cases[] = {
      {false, false, 0, true, false}, {false, false, 1, true, false}, {true, false, 1, false, true},
      {true, false, 0, true, false},  {true, false, -1, true, false}, {true, true, -1, false, true},
      {false, true, -1, true, false},
  };
  for (const Case& c : cases) {
    // Requests are raised and not lowered by a join, so a flag from the case before would spoil
    // this one.
    requests = {};
    rt.coop4 = c.coop4 ? 1 : 0;
    net.secondLocalSeat = c.secondLocalSeat;
    if (c.seat < 0)
      keyStartJoin(rt, net, requests);
    else
      seatJoin(rt, net, requests, c.seat);
    EXPECT_EQ(requests.local, c.local) << c.seat << " " << c.coop4;
    EXPECT_EQ(requests.secondSeat, c.second) << c.seat << " " << c.coop4;
  }
  EXPECT_EQ(latched(), (std::array<std::uint8_t, 4>{}));  // nothing joined at once
}

// Without a waiting host the request is kept. With one it is used up and the callback runs once,
// so the third call finds no request and continues nothing.
TEST_F(SeatJoin, AJoinPressLetsAWaitingHostGoOn) {
  int continued = 0;
  const auto dropContinue = [&] { ++continued; };
  requests.local = true;
  joinDropContinue(requests, false, dropContinue);
  EXPECT_TRUE(requests.local);
  joinDropContinue(requests, true, dropContinue);
  EXPECT_FALSE(requests.local);
  EXPECT_EQ(continued, 1);
  joinDropContinue(requests, true, dropContinue);
  EXPECT_EQ(continued, 1);
}

}  // namespace
}  // namespace vesk::game
