// The extra modes' HUD in the program as main wires it, over a game that the
// command line started from synthetic region files: each drawn game frame
// shows the runtime's survival, horde and weapons, and a survival game over
// shows the place its score takes in the survival table. Each test runs in a
// fresh copy of the program.
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "game/hud/hud.h"
#include "game/runtime/runtime.h"
#include "tests/src/program_game_fixture.h"
#include "tests/support/fresh_process.h"

namespace vesk {
namespace {

struct ProgramModeHuds : test::ProgramGame {
  game::Hud* hud = nullptr;

  // The session's HUD, made and set up as the session makes it.
  void buildHud() {
    session->hud = p.parts.session.hud();
    std::string error;
    ASSERT_TRUE(session->hud->init(error)) << error;
    hud = p.hud.hud;
    ASSERT_NE(hud, nullptr);
  }
  // One game frame's HUD, drawn through the program's HUD hooks.
  void drawFrame() {
    p.parts.loop.hudDrawUnder(*game, kWidth, kHeight, {0, 0, 0});
    p.parts.loop.hudDraw(*game, kWidth, kHeight);
  }
};

TEST_F(ProgramModeHuds, EachFrameShowsTheModeTheCommandLineStarted) {
  const struct Case {
    std::vector<std::string> args;
    int survivalState, arena, hordeSize;
  } cases[] = {
      {{"--survival", "2"}, 1, 1, 0},
      {{"--horde-mode", "high"}, 0, -1, 3},
      {{}, 0, -1, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.args.empty() ? "a plain game" : c.args[0]);
    test::inFreshProcess([&] {
      boot(c.args);
      buildHud();
      drawFrame();
      const game::ModeView& v = hud->modeView;
      EXPECT_EQ(v.survival.state, c.survivalState);
      EXPECT_EQ(v.survival.arena, c.arena);
      EXPECT_EQ(v.horde.size, c.hordeSize);
      EXPECT_EQ(v.weapons.names.size(), 6u) << "the weapons' names for the panels";
    });
  }
}

TEST_F(ProgramModeHuds, ASurvivalGameOverShowsThePlaceItsScoreTakesOnce) {
  test::inFreshProcess([&] {
    boot({"--survival", "1"});
    buildHud();
    // The table on disk: ten rows from 10000 down to 1000.
    std::string rows;
    for (int r = 10; r >= 1; --r) rows += std::to_string(1000 * r) + " 5 0 ROW\n";
    root.write("table.txt", rows);
    const std::string table = root.file("table.txt");
    p.start.survivalScoresFile = table;
    const struct {
      const char* what;
      int score;
      bool cheats;
      int place;
    } cases[] = {
        {"the best", 20000, false, 0},
        {"between the third and fourth", 7500, false, 3},
        {"as much as the last row: below it", 1000, false, -1},
        {"nothing scored", 0, false, -1},
        {"with cheats, never stored", 20000, true, -1},
    };
    for (const auto& c : cases) {
      SCOPED_TRACE(c.what);
      rt().survival.state = 3;
      drawFrame();
      EXPECT_EQ(hud->rankWas, -1) << "while the game goes on";
      rt().survival.state = 4;
      rt().survival.finalScore = c.score;
      rt().cheatUsed = c.cheats;
      drawFrame();
      EXPECT_EQ(hud->rankWas, c.place);
    }
    // Worked out once a game: a table changed since leaves the place as it was.
    rt().survival.state = 3;
    drawFrame();
    rt().survival.state = 4;
    rt().survival.finalScore = 7500;
    rt().cheatUsed = false;
    drawFrame();
    root.write("table.txt", "90000 5 0 LATER\n");
    drawFrame();
    EXPECT_EQ(hud->rankWas, 3);
  });
}

}  // namespace
}  // namespace vesk
