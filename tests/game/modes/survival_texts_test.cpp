// Survival's title and status lines over the arena.
#include <gtest/gtest.h>

#include <string>

#include "game/modes/survival.h"
#include "tests/support/weapons_board.h"

namespace {

using vesk::game::SurvivalMode;

// Both lines are worked out from public fields, so each row sets the fields by hand and runs no
// game. The countdown rounds up in steps of 60 frames: 60 gives 1, 61 gives 2, and 0 frames still
// show a 0. The break after round 1 announces round 2, one more than the stored round.
TEST(SurvivalTexts, LinesFollowTheState) {
  const struct {
    int state, round, breakFrames, alive, waveLeft;
    bool arenaStarted;
    const char* title;
    // In round 7 LEFT is alive plus waveLeft, 4 + 9 = 13. In a break the buying hint also needs
    // arenaStarted, so the row with 61 frames has a title but no status.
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

TEST(SurvivalTexts, SummaryOfTheWholeGame) {
  vesk::test::WeaponsBoard b;
  SurvivalMode& s = b.rt.survival;
  s.begin(2);
  s.round = 3;
  s.perSeat[0].score = 700;
  s.perSeat[1].score = 50;
  // buys follows the order the summary prints, from ammo at 0 to hand at 8. One purchase at index
  // 1 by each seat adds up to smg2, and the scores are summed alike, 700 + 50 = 750.
  s.perSeat[0].buys[1] = 1;
  s.perSeat[1].buys[1] = 1;
  s.perSeat[1].buys[8] = 2;
  s.spawned = 40;
  s.nextDogRound = 8;
  s.weaponKills[0] = 12;
  // The ttk part prints kills and mean frames per kill: 492 / 12 = 41 here, 60 / 3 = 20 for the
  // SMG. A weapon without kills has to print 0/0, not divide by zero.
  s.killFrames[0] = 492;
  s.weaponKills[1] = 3;
  s.killFrames[1] = 60;
  b.rt.frameNumber = 99;
  b.rt.weaponCounts.doubles = 0;
  const std::string line = s.summary(b.rt);
  // rfind from position 0 can match at the front alone, so this checks how the line begins and
  // leaves its tail to the ttk check below.
  EXPECT_EQ(line.rfind("arena=roof round=3 score=750 points=0 spent=0 hits=0 headkills=0 "
                       "buys=ammo0,smg2,life0,quick0,bigmag0,rifle0,dual0,shotgun0,hand2 spawned=40 cut=0 runners=0 "
                       "killed=0 alive=0 peak=0 bodies=0 frame=99 kept=ok retired=0 blasts=0/0/0 hits=0 stage=0 "
                       "items=0 blastkills=0 dogrounds=0 dogs=0/0 stalled=0 maxammo=0 nextdogs=8 ",
                       0),
            0u)
      << line;
  EXPECT_EQ(line.find("blastdouble"), std::string::npos);
  EXPECT_EQ(line.find(" out="), std::string::npos) << "no seat went out";
  const std::string ttk = " ttk=pistol=12/41,smg=3/20,rifle=0/0,dual=0/0,shotgun=0/0,hand=0/0";
  ASSERT_GE(line.size(), ttk.size());
  EXPECT_EQ(line.substr(line.size() - ttk.size()), ttk);
  // Fields that stay out of the line while their counts are zero now have to appear, and in their
  // fixed places.
  s.outCount = 1;
  s.backCount = 1;
  s.reviveOk = false;
  b.rt.weaponCounts.doubles = 2;
  const std::string out = s.summary(b.rt);
  EXPECT_NE(out.find(" blastdouble=2 dogrounds="), std::string::npos);
  EXPECT_NE(out.find(" out=1 back=1 revive=FAIL "), std::string::npos) << out;
}

}  // namespace
