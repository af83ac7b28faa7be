// An online game's ticks in the main loop: the network step takes this
// computer's input from the input provider and decides whether the game
// frame runs, the check after each frame, a host that waits for players who
// left going on at a join request, and the test switch that closes the
// window at a frame.
#include "src/online/online_tick.h"

#include <SDL3/SDL.h>
#include <gtest/gtest.h>

#include <future>
#include <memory>
#include <string>
#include <vector>

#include "game/input/pads.h"
#include "game/session/seat_join.h"
#include "src/loop/main_loop.h"
#include "src/game_screen/overlay_notices.h"
#include "src/online/net_game_wiring.h"
#include "tests/game/netplay/net_game_fixture.h"
#include "tests/src/loop_fixture.h"

namespace vesk {
namespace {

// An online game whose step gives a set result, keeping the inputs it was
// handed.
struct SteppingOnline : OnlineGame {
  int result = 0;
  bool waitingForDropped = false;
  std::vector<net::Input> sent;
  int afters = 0, continues = 0;

  bool connect(const net::NetArgs&, net::Settings&, std::string&, int) override { return true; }
  Session session() const override { return {}; }
  bool ready(game::Runtime&, std::string&, int) override { return true; }
  std::string finish(game::Runtime&, int) override { return "NET: result=ok"; }
  void leave(int) override {}
  int step(game::Runtime&, const std::function<net::Input()>& local, int waitMs) override {
    EXPECT_EQ(waitMs, 0) << "a tick never waits for the network";
    sent.push_back(local());
    return result;
  }
  void after(game::Runtime&) override { ++afters; }
  bool dropWaiting() const override { return waitingForDropped; }
  void dropContinue() override {
    ++continues;
    waitingForDropped = false;
  }
};

struct OnlineTicks : test::LoopFixture {
  OnlineTick tick;
  game::Pads pads;
  SteppingOnline* net = nullptr;

  void begin() {
    start({"--no-launcher"});
    auto online = std::make_unique<SteppingOnline>();
    net = online.get();
    s->online = std::move(online);
    hooks.game.onlineStep = [this](MainLoop& l, OnlineGame& game) { return tick.step(l, game, pads); };
  }
};

TEST_F(OnlineTicks, TheGameFrameRunsOnlyWhenTheStepHasEveryInput) {
  struct Case {
    const char* what;
    int result;
    bool runs;
  } cases[] = {{"every input is in", 0, true}, {"waiting for the other computer", 1, false},
               {"the online game ended", 2, false}};
  for (const Case& c : cases) {
    begin();
    net->result = c.result;
    const std::uint64_t frames = passes(3);
    EXPECT_FALSE(net->sent.empty()) << c.what;
    EXPECT_EQ(frames > 0, c.runs) << c.what;
    EXPECT_EQ(std::uint64_t(net->afters), frames) << c.what << ": the check after each frame that ran";
    if (!c.runs) {
      EXPECT_EQ(net->sent.size(), 3u) << c.what << ": one try a pass";
    }
  }
}

TEST_F(OnlineTicks, TheStepCarriesThisComputersTriggerAndJoin) {
  begin();
  loop->guns[0].trigger = true;
  loop->joins.local = true;
  ASSERT_TRUE(tick.step(*loop, *net, pads));
  ASSERT_EQ(net->sent.size(), 1u);
  EXPECT_NE(net->sent[0].seat[0].buttons & netbits::kStart, 0) << "the join goes to the other computers";
  EXPECT_FALSE(loop->joins.local);
  EXPECT_FALSE(loop->guns[0].trigger) << "the pull is used";
  EXPECT_EQ(net->continues, 0);
}

TEST_F(OnlineTicks, AJoinWhileTheHostWaitsForPlayersWhoLeftGoesOnWithoutThem) {
  begin();
  net->waitingForDropped = true;
  loop->joins.local = true;
  ASSERT_TRUE(tick.step(*loop, *net, pads));
  EXPECT_EQ(net->continues, 1);
  ASSERT_EQ(net->sent.size(), 1u);
  EXPECT_EQ(net->sent[0].seat[0].buttons & netbits::kStart, 0) << "the request joins nobody";
  ASSERT_TRUE(tick.step(*loop, *net, pads));
  EXPECT_EQ(net->continues, 1) << "nothing to go on from";
}

TEST_F(OnlineTicks, TheQuitSwitchClosesTheWindowOnceAtItsFrame) {
  begin();
  SDL_FlushEvents(SDL_EVENT_FIRST, SDL_EVENT_LAST);
  board.rt.frameNumber = 99;
  tick.quitAt = 100;
  testing::internal::CaptureStdout();
  tick.step(*loop, *net, pads);
  board.rt.frameNumber = 100;
  tick.step(*loop, *net, pads);
  tick.step(*loop, *net, pads);
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "frame 100: VESK_NET_QUIT_AT: the window is closed\n");
  EXPECT_EQ(tick.quitAt, 0u);
  int quits = 0;
  for (SDL_Event e; SDL_PollEvent(&e);) quits += e.type == SDL_EVENT_QUIT;
  EXPECT_EQ(quits, 1);
}

TEST_F(OnlineTicks, TheNoteThatOnlyTheHostSkipsReachesTheNotices) {
  begin();
  loop->onlineInput.skipNoteUntil = 5000;
  EXPECT_EQ(noticeFrame(*loop, 64, 48).skipNoteUntil, 5000u);
}

// The edge test on a computer with a second seat, over an online game that
// counts its network frames.
struct SecondSeatOnline : SteppingOnline {
  std::uint64_t at = 0;
  int settles = 0;
  int step(game::Runtime& rt, const std::function<net::Input()>& local, int waitMs) override {
    const int rc = SteppingOnline::step(rt, local, waitMs);
    ++at;
    return rc;
  }
  int secondSeat() const override { return 2; }
  std::uint64_t frame() const override { return at; }
  void settle(game::Runtime&, int ms) override { settles += ms; }
};

TEST_F(OnlineTicks, TheEdgeTestPutsTheSecondSeatOnTheEdgeAndCountsItsReloadsUntilItsFrame) {
  start({"--no-launcher"});
  SecondSeatOnline online;
  board.logic.coop4 = 1;
  board.mem.set8(board.rt.seat_record(2) + 61, 5);  // player 3's rounds
  tick.edgeTestEnd = 81;
  clearStreams();
  int ran = 0;
  while (loop->running && ran < 200 && tick.step(*loop, online, pads)) ++ran;
  EXPECT_EQ(ran, 81) << "frames 0 to 80";
  // The second record: at x 0 (off the picture) in the first two frames of
  // every forty, the trigger pulled at the twentieth.
  ASSERT_EQ(online.sent.size(), 81u);
  EXPECT_EQ(online.sent[0].seat[1].buttons & netbits::kOnScreen, 0);
  EXPECT_NE(online.sent[5].seat[1].buttons & netbits::kOnScreen, 0);
  EXPECT_NE(online.sent[20].seat[1].buttons & netbits::kFire, 0);
  EXPECT_EQ(online.sent[21].seat[1].buttons & netbits::kFire, 0);
  EXPECT_EQ(text(out), "NET EDGE: frame 81, second seat (player 3) Edge Reload triggers sent: " +
                           std::to_string(loop->onlineInput.edgeReloads) + " (rounds 5)\n");
  EXPECT_EQ(online.settles, 3000) << "settled once, for at most 3000 ms";
  EXPECT_FALSE(loop->running) << "the run ends";
}

// While the host waits for players who left, its first seat's Start is its
// word to go on; its second seat's Start joins that seat as at any time.
TEST_F(OnlineTicks, OnlyTheFirstSeatsJoinLetsAWaitingHostGoOn) {
  start({"--no-launcher"});
  SecondSeatOnline online;
  online.waitingForDropped = true;
  board.logic.coop4 = 1;
  const game::JoinContext net{.online = true, .secondLocalSeat = true};
  game::seatJoin(board.rt, net, loop->joins, 1);  // the second seat's pad
  ASSERT_TRUE(loop->joins.secondSeat);
  ASSERT_TRUE(tick.step(*loop, online, pads));
  EXPECT_EQ(online.continues, 0) << "the host still waits";
  ASSERT_EQ(online.sent.size(), 1u);
  EXPECT_NE(online.sent[0].seat[1].buttons & netbits::kStart, 0) << "the second seat's join goes to the others";
  EXPECT_FALSE(loop->joins.secondSeat);

  game::seatJoin(board.rt, net, loop->joins, 0);  // the first seat's pad
  ASSERT_TRUE(tick.step(*loop, online, pads));
  EXPECT_EQ(online.continues, 1);
  ASSERT_EQ(online.sent.size(), 2u);
  EXPECT_EQ(online.sent[1].seat[0].buttons & netbits::kStart, 0) << "the request joins nobody";
}

TEST(OnlineTestSwitches, TheKeyAimFramesAreTwoOrderedNumbers) {
  struct Case {
    const char* text;
    bool on;
    std::int64_t start, end;
  } cases[] = {{"100:400", true, 100, 400}, {"5:5", true, 5, 5}, {"400:100", false, -1, -1},
               {"100", false, -1, -1},      {"a:b", false, -1, -1}, {"1:2x", false, -1, -1},
               {nullptr, false, -1, -1}};
  for (const Case& c : cases) {
    std::int64_t start = -1, end = -1;
    EXPECT_EQ(keyAimFrames(c.text, start, end), c.on) << (c.text ? c.text : "unset");
    EXPECT_EQ(start, c.start);
    EXPECT_EQ(end, c.end);
  }
}

// The key-aim test on the joining computer of an online game over loopback
// UDP: player 2 plays on the keyboard, and the test's Aim Left key moves
// player 2's gun in both computers' games.
struct OnlineKeyAim : test::LoopFixture {
  net::test::Pc host;
  std::unique_ptr<net::NetGame> joining = std::make_unique<net::NetGame>();
  net::NetGame* joiner = joining.get();
  OnlineTick tick;
  game::Pads pads;

  void connect() {
    // Both computers' boards alike: two seats, no PC Mode.
    host.board.logic.coop4 = 0;
    host.board.logic.pcMode = 0;
    for (std::uint32_t seat : {0x51F284u, 0x51F350u, 0x50C104u, 0x50C1D0u}) host.board.mem.set32(seat, 0);
    std::string error;
    ASSERT_TRUE(host.net->open(net::test::hostArgs(), error)) << error;
    ASSERT_TRUE(joiner->open(net::test::joinArgs(*host.net), error)) << error;
    net::Settings hs, js;
    for (int i = 0; i < 2000 && !host.net->session.connected; ++i) {
      host.net->poll(hs, error, 1);
      joiner->poll(js, error, 1);
    }
    ASSERT_TRUE(host.net->session.connected) << error;
    net::Settings settings;
    settings.players = 2;
    host.net->hostStart(settings);
    int rc = 0;
    for (int i = 0; i < 2000 && rc == 0; ++i) {
      host.net->poll(hs, error, 1);
      rc = joiner->poll(js, error, 1);
    }
    ASSERT_GT(rc, 0) << error;
    std::string hostError, joinError;
    auto hostReady = std::async(std::launch::async, [&] { return host.net->ready(host.rt, hostError, 10); });
    ASSERT_TRUE(joiner->ready(board.rt, joinError, 10)) << joinError;
    ASSERT_TRUE(hostReady.get()) << hostError;
  }
};

TEST_F(OnlineKeyAim, PlayerTwosAimLeftKeyIsHeldSixtyFramesAndTheGunPrintedAtTheStartAndNinetyLater) {
  start({"--no-launcher"});
  ASSERT_NO_FATAL_FAILURE(connect());
  s->settings.p2input = 1;  // player 2 on the keyboard
  s->online = std::make_unique<NetOnline>(std::move(joining));
  hooks.game.onlineStep = [this](MainLoop& l, OnlineGame& game) { return tick.step(l, game, pads); };
  tick.keyAimStart = 10;
  tick.keyAimEnd = 120;
  loop->guns[0].x = 40;  // player 2's pointer, right of the centre
  loop->guns[0].y = 24;
  SDL_FlushEvents(SDL_EVENT_FIRST, SDL_EVENT_LAST);
  clock.refresh = loop->ticks.period;
  clearStreams();
  for (int i = 0; i < 5000 && loop->running; ++i) {
    loop->pass();
    host.tick(0);
  }
  EXPECT_FALSE(loop->running) << "the run ends at the test's last frame";
  EXPECT_EQ(joiner->frame, 120u);
  // The arcade x of the window's x is (x - 32) * 384 / 48, the centre row
  // is -0; each of the 60 ticks the key is held moves the pointer left by
  // 64 / 90 of a point, which leaves it on the window's left edge.
  EXPECT_EQ(text(out),
            "NET KEYAIM: frame 10 player 2 gun x=64.000 y=-0.000 on_screen=1\n"
            "NET KEYAIM: frame 100 player 2 gun x=-256.000 y=-0.000 on_screen=0\n");
  // The host's game saw the same gun.
  EXPECT_EQ(host.rt.gunInput[1].x, board.rt.gunInput[1].x);
}

}  // namespace
}  // namespace vesk
