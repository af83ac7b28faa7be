// Survival's title and status lines over the arena.
#include <gtest/gtest.h>

#include "game/modes/survival.h"

namespace {

using vesk::game::SurvivalMode;

TEST(SurvivalTexts, LinesFollowTheState) {
  const struct {
    int state, round, breakFrames, alive, waveLeft;
    bool arenaStarted;
    const char* title;
    const char* status;
  } cases[] = {
      {2, 0, 90, 0, 0, true, "", ""},  // the break before round 1
      {1, 3, 0, 0, 0, false, "", ""},
      {2, 1, 0, 0, 0, true, "ROUND 2 IN 0", "SHOOT AN ITEM TO BUY"},
      {2, 1, 1, 0, 0, true, "ROUND 2 IN 1", "SHOOT AN ITEM TO BUY"},
      {2, 1, 60, 0, 0, true, "ROUND 2 IN 1", "SHOOT AN ITEM TO BUY"},
      {2, 1, 61, 0, 0, false, "ROUND 2 IN 2", ""},
      {3, 7, 0, 4, 9, true, "ROUND 7", "LEFT 13"},
  };
  for (const auto& c : cases) {
    SurvivalMode s;
    s.state = c.state;
    s.round = c.round;
    s.breakFrames = c.breakFrames;
    s.alive = c.alive;
    s.waveLeft = c.waveLeft;
    s.arenaStarted = c.arenaStarted;
    EXPECT_EQ(s.titleLine(), c.title) << c.state << " " << c.round << " " << c.breakFrames;
    EXPECT_EQ(s.statusLine(), c.status) << c.state << " " << c.round << " " << c.breakFrames;
  }
  SurvivalMode over;
  over.state = 4;
  over.round = 12;
  over.finalScore = 12345;
  over.killed = 321;
  EXPECT_EQ(over.titleLine(), "REACHED ROUND 12");
  EXPECT_EQ(over.statusLine(), "POINTS 12345   KILLS 321");
}

}  // namespace
