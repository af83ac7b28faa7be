// An online game's ticks in the main loop: the network step takes this
// computer's input from the input provider and decides whether the game
// frame runs, the check after each frame, a host that waits for players who
// left going on at a join request, and the test switch that closes the
// window at a frame.
#include "src/online_tick.h"

#include <SDL3/SDL.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/input/pads.h"
#include "src/main_loop.h"
#include "src/overlay_notices.h"
#include "tests/src/loop_fixture.h"

namespace vesk {
namespace {

// An online game whose step gives a set result, keeping the inputs it was
// handed.
struct SteppingOnline : OnlineGame {
  // The value step() gives back: 0 lets the game frame run, 1 (waiting) and 2 (ended) hold it
  // back.
  int result = 0;
  bool waitingForDropped = false;
  std::vector<net::Input> sent;
  int afters = 0, continues = 0;

  bool connect(const net::NetArgs&, net::Settings&, std::string&, int) override { return true; }
  Session session() const override { return {}; }
  bool ready(game::Runtime&, std::string&, int) override { return true; }
  std::string finish(game::Runtime&, int) override { return "NET: result=ok"; }
  void leave(int) override {}
  // Calls local() exactly once a step, so the size of sent counts the steps, and whatever taking
  // the input uses up is used once.
  int step(game::Runtime&, const std::function<net::Input()>& local, int waitMs) override {
    EXPECT_EQ(waitMs, 0) << "a tick never waits for the network";
    sent.push_back(local());
    return result;
  }
  void after(game::Runtime&) override { ++afters; }
  bool dropWaiting() const override { return waitingForDropped; }
  void dropContinue() override {
    ++continues;
    // Cleared here so that a second step finds nobody awaited, which the join test below relies
    // on.
    waitingForDropped = false;
  }
};

struct OnlineTicks : test::LoopFixture {
  OnlineTick tick;
  game::Pads pads;
  SteppingOnline* net = nullptr;

  // The session owns the online game and net only points into it. Each call makes a new game, so a
  // net kept from before the call must not be used again.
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
    // The number of frames three passes run is left open, so after() is compared with the count
    // itself: equal when frames ran, and zero when the step held them back.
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
  // Taking the input clears the join and the trigger, so the next step cannot send the same press
  // twice.
  EXPECT_FALSE(loop->joins.local);
  EXPECT_FALSE(loop->guns[0].trigger) << "the pull is used";
  EXPECT_EQ(net->continues, 0);
}

TEST_F(OnlineTicks, AJoinWhileTheHostWaitsForPlayersWhoLeftGoesOnWithoutThem) {
  begin();
  net->waitingForDropped = true;
  // The same local join as in the test before, but with players awaited the step spends it on
  // dropContinue() and leaves kStart out of the input sent.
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
  // Events left in SDL's queue from the start-up would otherwise be counted among the quits at the
  // end.
  SDL_FlushEvents(SDL_EVENT_FIRST, SDL_EVENT_LAST);
  board.rt.frameNumber = 99;
  tick.quitAt = 100;
  testing::internal::CaptureStdout();
  // Frame 99 is below quitAt, so this step prints nothing. The step at 100 prints, pushes the quit
  // and sets quitAt to 0, which keeps the third step, still at frame 100, silent.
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
  // Set directly on the loop, with no step run: only the way from the online input to the notices
  // is checked.
  loop->onlineInput.skipNoteUntil = 5000;
  EXPECT_EQ(noticeFrame(*loop, 64, 48).skipNoteUntil, 5000u);
}

}  // namespace
}  // namespace vesk
