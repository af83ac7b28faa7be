// The extra modes' HUD in the program as main wires it, over a game that the
// command line started from synthetic region files: each drawn game frame
// shows the runtime's survival, horde and weapons, photo mode's hidden HUD
// takes the typing game's word boxes with it, and a survival game over shows
// the place its score takes in the survival table. Each test runs in a fresh
// copy of the program.
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "game/hud/hud.h"
#include "game/runtime/runtime.h"
#include "port/layout.h"
#include "render/gl.h"
#include "render/renderer.h"
#include "src/typing/typing_session.h"
#include "tests/game/typing/typing_hud_fixture.h"
#include "tests/src/game_screen_fixture.h"
#include "tests/src/program_game_fixture.h"
#include "tests/support/arcade_regions.h"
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

// The modes' layers in the window's picture, over a game that the command
// line started, as the loop's passes draw it once the play is on: the
// typing game's streak line under the picture's top eighth at its left, a
// horde's seat panels in its lower half; a plain game, and a horde under
// --trailer, whose trailer mode hides the HUD, draw nothing over the
// synthetic world's black. The game files' text tiles are solid white
// cells, so the HUD's score font shows. The synthetic files hold no fight:
// the game's fight state is set as the start of a fight sets it.
TEST_F(ProgramModeHuds, TheModesLayersShowInTheirPlaceInTheWindowsPicture) {
  const struct Case {
    const char* name;
    std::vector<std::string> args;
    int x0, x1, y0, y1;  // where the layer draws; none (all 0) when nothing shows
  } cases[] = {
      {"a plain game", {}, 0, 0, 0, 0},
      {"the typing game's streak line", {"--qwel"}, 0, kWidth / 3, kHeight * 13 / 100, kHeight * 13 / 100 + 8},
      {"a horde's seat panels", {"--horde-mode", "normal"}, 0, kWidth, kHeight / 2, kHeight},
      {"a horde in trailer mode", {"--horde-mode", "normal", "--trailer"}, 0, 0, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    test::inFreshProcess([&] {
      test::ArcadeRegions files;
      files.solidTextTiles();
      files.write(regions.path().string());
      boot(c.args);
      buildHud();
      game::Runtime& r = rt();
      r.mem.set8(port::A::kLetterboxTarget, 2);
      r.mem.set8(port::A::kLetterboxState, 2);
      r.mem.set32(port::A::kShotsLive, 1);
      r.letterbox = 0;
      ranFrames(5);
      gl::BindFramebuffer(GL_FRAMEBUFFER, 0);
      const std::vector<std::uint8_t> picture = Renderer::readBack(kWidth, kHeight);
      const auto lit = [&](int x0, int x1, int y0, int y1) {
        int n = 0;
        for (int y = y0; y < y1; ++y)
          for (int x = x0; x < x1; ++x)
            for (int k = 0; k < 3; ++k) n += picture[(static_cast<std::size_t>(y) * kWidth + x) * 3 + k] > 60;
        return n;
      };
      if (c.x1 == 0) {
        EXPECT_EQ(lit(0, kWidth, 0, kHeight), 0);
      } else {
        EXPECT_GT(lit(c.x0, c.x1, c.y0, c.y1), 0);
      }
    });
  }
}

// The typing game's word boxes are of the HUD that photo mode's H hides: a
// word's box shows over a photo's view until the HUD is hidden.
TEST_F(ProgramModeHuds, PhotoModesHiddenHudTakesTheTypingWordBoxesToo) {
  test::inFreshProcess([&] {
    boot({"--qwel"});
    const auto pass = [&] {
      clock.t += 20'000'000;
      game->pass();
    };
    const auto key = [&](SDL_Scancode code, SDL_Keycode k) {
      SDL_Event e = test::keyEvent(code, k);
      ASSERT_TRUE(SDL_PushEvent(&e));
      pass();
    };
    pass();
    key(SDL_SCANCODE_F8, SDLK_F8);
    ASSERT_TRUE(p.parts.loop.game.photoMode());
    ASSERT_TRUE(rt().typingMode);
    ASSERT_NE(gTyping, nullptr);
    rt().mem.set16(port::A::kMode, 4);  // in play
    // The window's picture of a pass, with the word or without it, once
    // photo mode's note has gone.
    const auto picture = [&](bool withWord) {
      gTyping->labels.clear();
      if (withWord) gTyping->labels.push_back(test::lockedWord());
      clock.t += 3'000'000'000;
      pass();
      gl::BindFramebuffer(GL_FRAMEBUFFER, 0);
      return Renderer::readBack(kWidth, kHeight);
    };
    EXPECT_NE(picture(true), picture(false)) << "the word's box over the photo's view";
    key(SDL_SCANCODE_H, SDLK_H);
    ASSERT_TRUE(p.parts.loop.game.photoHudHidden());
    EXPECT_EQ(picture(true), picture(false)) << "no box with the HUD hidden";
  });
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
