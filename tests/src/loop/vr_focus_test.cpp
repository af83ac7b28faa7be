// The headset's focus in the VR simulation, watched after each pass's
// events: a loss in play pauses the game, a return is reported, and with
// VESK_QUEST_LIFECYCLE it leaves that pause, never the player's own.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "game/runtime/runtime.h"
#include "port/layout.h"
#include "src/loop/game_screen.h"
#include "tests/src/game_screen_fixture.h"

namespace {

struct VrFocus : vesk::test::GameScreenFixture {
  vesk::test::TestVr* headset = nullptr;
  bool photo = false;

  void begin() {
    start({"--no-launcher"});
    clearStreams();
    s->questSim = true;
    auto vr = std::make_unique<vesk::test::TestVr>();
    headset = vr.get();
    w->vr = std::move(vr);
    hooks.game.photoMode = [this] { return photo; };
    board.mem.set16(vesk::port::A::kMode, 4);  // in play
  }
  // The focus at a game frame, seen by the next pass.
  void at(std::uint64_t frame, bool focused) {
    board.rt.frameNumber = frame;
    headset->focused = focused;
    send({});
  }
};

TEST_F(VrFocus, ALossInPlayPausesAndTheReturnSaysHowLongItWasAway) {
  struct Case {
    const char* name;
    int mode;
    bool photo, lifecycle, playerPaused;
    const char* lost;
    const char* back;
    bool pausedAfter;
  };
  const Case cases[] = {
      {"in play", 4, false, false, false, "(in play 1): paused 1",
       "(400 game frames while away): paused 1", true},
      {"the lifecycle switch leaves the pause", 4, false, true, false, "(in play 1): paused 1",
       "(400 game frames while away): paused 1", false},
      {"the player's own pause stays", 4, false, true, true, "(in play 0): paused 1",
       "(400 game frames while away): paused 1", true},
      {"photo mode is not play", 4, true, true, false, "(in play 0): paused 0",
       "(400 game frames while away): paused 0", false},
      {"the attract's mode is not play", 6, false, false, false, "(in play 0): paused 0",
       "(400 game frames while away): paused 0", false},
  };
  for (const Case& c : cases) {
    begin();
    if (c.lifecycle) setenv("VESK_QUEST_LIFECYCLE", "", 1);
    photo = c.photo;
    board.mem.set16(vesk::port::A::kMode, static_cast<std::uint16_t>(c.mode));
    at(100, true);
    EXPECT_EQ(text(out), "") << c.name << ": nothing while the focus stays";
    if (c.playerPaused) loop->pause.enter();
    at(1000, false);
    at(1200, false);
    EXPECT_EQ(text(out),
              std::string("quest-sim: session focus lost at game frame 1000 ") + c.lost + "\n")
        << c.name;
    at(1400, true);
    EXPECT_EQ(text(out), std::string("quest-sim: session focus lost at game frame 1000 ") + c.lost +
                             "\nquest-sim: session focused again at game frame 1400 " + c.back +
                             "\n")
        << c.name;
    EXPECT_EQ(loop->pause.open, c.pausedAfter) << c.name;
    unsetenv("VESK_QUEST_LIFECYCLE");
  }
}

TEST_F(VrFocus, OnlyTheSimulationIsWatchedAndTheGameOverChoiceStays) {
  begin();
  s->questSim = false;
  at(10, false);
  EXPECT_EQ(text(out), "") << "a headset of its own is not the simulation";
  EXPECT_FALSE(loop->pause.open);

  begin();
  setenv("VESK_QUEST_LIFECYCLE", "", 1);
  loop->pause.openGameOver();
  at(10, false);
  at(20, true);
  EXPECT_TRUE(loop->pause.open && loop->pause.gameOver) << "the game-over choice is not left";
  unsetenv("VESK_QUEST_LIFECYCLE");
}

// The loss's pause left and a pause opened again while the headset is off:
// that one is the player's, and the return leaves it open.
TEST_F(VrFocus, APauseReopenedWhileAwayIsThePlayers) {
  begin();
  setenv("VESK_QUEST_LIFECYCLE", "", 1);
  at(10, false);
  ASSERT_TRUE(loop->pause.open);
  loop->pause.leave();
  at(20, false);
  loop->pause.enter();
  at(30, true);
  EXPECT_TRUE(loop->pause.open);
  unsetenv("VESK_QUEST_LIFECYCLE");
}

}  // namespace
