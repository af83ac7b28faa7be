// A game's end in the program as main wires it: the survival, Boss Mode and
// PC Mode results through the front end's name entry into their score
// files and on to their tables, the same results without menus, and the
// leave of a game (photo mode, the typing and horde tables). Only the
// online game, the settings folder and the setup window's check of the PC
// files are the test's own.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "game/frontend/frontend.h"
#include "game/modes/boss_mode.h"
#include "game/session/whizzo_clock.h"
#include "port/layout.h"
#include "render/renderer.h"
#include "src/start/options.h"
#include "src/program.h"
#include "tests/src/game_screen_fixture.h"
#include "tests/src/program_start.h"
#include "tests/support/log_capture.h"
#include "tests/support/runtime_board.h"
#include "tests/support/scoped_env.h"
#include "util/restore.h"

namespace vesk {
namespace {

using Frontend = game::Frontend;

struct ProgramResults : test::StartedProgram {
  test::ScopedEnvValue survivalName{"VESK_SURVIVAL_NAME", nullptr};
  test::ScopedEnvValue bossName{"VESK_BOSS_NAME", nullptr};
  test::ScopedEnvValue pmName{"VESK_PM_NAME", nullptr};
  std::unique_ptr<MainLoop> game;

  void SetUp() override {
    ASSERT_NO_FATAL_FAILURE(StartedProgram::SetUp());
    session->screenState = kGameScreen;
    game = std::make_unique<MainLoop>(p.start, *session, p.parts.loop, clock);
    p.parts.loopMade(*game);
    game->width = game->windowWidth = kWidth;
    game->height = game->windowHeight = kHeight;
    game->game.runtime = &board.rt;
    session->setupSettings.menustyle = 0;  // the classic look
    p.frontend.exeMade = true;             // no game exe beside the package
    ASSERT_TRUE(p.frontend.build(*game));
    game->setupEnabled = game->frontendBuilt = true;
  }
  Frontend& f() { return *p.frontend.frontend; }
  GameHooks& hooks() { return p.parts.loop.game; }
  std::string file(const std::string& name) const { return p.start.settingsFolder + name; }
  static std::string read(const std::string& path) {
    std::ifstream in(path);
    return {std::istreambuf_iterator<char>(in), {}};
  }
  // Every widget of the page, depth first.
  static void walk(const game::Widget* w, const std::function<void(const game::Widget&)>& each) {
    for (; w; w = w->next) {
      each(*w);
      walk(w->firstChild, each);
    }
  }
  bool pageShows(const std::string& text) {
    bool found = false;
    walk(f().root, [&](const game::Widget& w) { found = found || w.text == text; });
    return found;
  }
  // The name entry's seat line: 77 the first seat's, 78 the second's.
  int nameEntrySeatLabel() {
    int label = -1;
    walk(f().root, [&](const game::Widget& w) {
      if (w.id == 77 || w.id == 78) label = w.id;
    });
    return label;
  }
  // The texts of the table's lit row, sorted.
  std::vector<std::string> litRow() {
    std::vector<std::string> lit;
    walk(f().root, [&](const game::Widget& w) {
      if (w.draw == &Frontend::drawTextLit) lit.push_back(w.text);
    });
    std::sort(lit.begin(), lit.end());
    return lit;
  }
  void type(const std::string& name) {
    for (const char c : name) f().nameKey(c);
    f().nameKey(13);  // Return
  }
  // A survival game over at round 7 with these points, its end checked.
  void survivalEnds(int points) {
    board.rt.survival.state = 4;
    board.rt.survival.round = 7;
    board.rt.survival.arena = 0;
    board.rt.survival.finalScore = points;
    hooks().survivalFinish(board.rt);
    game->screen.survivalDue = true;
    game->screen.endChecks(*game);
  }
  void bossCleared(int boss, double ms) {
    board.rt.bossMode.begin(boss);
    board.rt.bossMode.result = game::BossMode::kCleared;
    board.rt.bossMode.totalMs = ms;
    hooks().bossModeFinish(board.rt);
    game->screen.bossDue = true;
    game->screen.endChecks(*game);
  }
  void pcModeSeat(int seat, int score) {
    const std::uint32_t record = board.rt.seat_record(seat);
    board.mem.set32(record + 8, static_cast<std::uint32_t>(score));
    board.mem.set32(record + 12, 1);
  }
  void pcModeEnds() {
    board.rt.pcMode = true;
    board.rt.menuReturn = true;
    game->screen.endChecks(*game);
  }
};

TEST_F(ProgramResults, ASurvivalBestScoreIsNamedStoredAndItsTableOpens) {
  std::string low;
  for (int r = 0; r < 10; ++r) low += std::to_string(1000 - 100 * r) + " 2 0 OLD\n";
  std::ofstream(file("survival_scores.txt")) << low;
  p.run.start.survivalArena = 2;
  survivalEnds(12345);
  EXPECT_EQ(session->screenState, kMenuScreen) << "the state that backToMenu gives";
  ASSERT_EQ(f().pageId, Frontend::kNameEntry);
  EXPECT_TRUE(pageShows("ROUND 7  12345 PTS"));
  EXPECT_EQ(nameEntrySeatLabel(), 77) << "the first seat's line";
  EXPECT_EQ(p.run.start.survivalArena, -1) << "the next start from the menus is no survival game";
  type("ADA");
  EXPECT_NE(test::EntryFixture::text(out).find("SURVIVAL: name=ADA rank=1\n"), std::string::npos);
  EXPECT_EQ(read(file("survival_scores.txt")).substr(0, 15), "12345 7 0 ADA\n1") << "the first row";
  EXPECT_EQ(f().pageId, Frontend::kHighScores);
  EXPECT_EQ(f().rankingTable, 18) << "the survival table";
}

TEST_F(ProgramResults, ASurvivalScoreBelowTheTableOpensTheTableAtOnce) {
  survivalEnds(50);
  EXPECT_EQ(f().pageId, Frontend::kHighScores);
  EXPECT_EQ(f().rankingTable, 18);
  EXPECT_EQ(read(file("survival_scores.txt")), "") << "nothing stored";
}

TEST_F(ProgramResults, ABossModeBestTimeIsNamedAndTheBossTimesOpenWithItLit) {
  bossCleared(4, 39'990.7);
  ASSERT_EQ(f().pageId, Frontend::kNameEntry);
  EXPECT_TRUE(pageShows(game::BossMode::timeText(39'990)));
  type("ZED");
  EXPECT_NE(test::EntryFixture::text(out).find("BOSS MODE: name=ZED rank=1\n"), std::string::npos);
  EXPECT_NE(read(file("bosstimes.cfg")).find("\n4 ZED 39990\n4 VELM 40000\n"), std::string::npos)
      << "Hermit's first row";
  EXPECT_EQ(f().pageId, 30 + 4) << "Hermit's best times";
  EXPECT_EQ(litRow(), (std::vector<std::string>{"00:39:99", "ZED"}));
}

TEST_F(ProgramResults, ABossModeTimeNamedFromTheEnvironmentOpensTheTimesWithItsRowLit) {
  test::ScopedEnvValue name{"VESK_BOSS_NAME", "zed"};
  bossCleared(3, 9'000.0);
  EXPECT_EQ(f().pageId, 30 + 3) << "no name entry: the boss's times";
  EXPECT_EQ(litRow(), (std::vector<std::string>{"00:09:00", "ZED"}));
  bossCleared(3, 3'600'000.0);
  EXPECT_EQ(f().pageId, 30 + 3);
  EXPECT_EQ(litRow(), std::vector<std::string>{}) << "not a best time: no row lit";
}

TEST_F(ProgramResults, TwoPcModeSeatsAreAskedInSeatOrderThenThePcModeTableOpens) {
  pcModeSeat(0, 900'000);
  pcModeSeat(1, 800'000);
  pcModeEnds();
  ASSERT_EQ(f().pageId, Frontend::kNameEntry);
  EXPECT_TRUE(pageShows("900000"));
  EXPECT_EQ(nameEntrySeatLabel(), 77);
  type("ANNA");
  ASSERT_EQ(f().pageId, Frontend::kNameEntry) << "the second seat's entry";
  EXPECT_TRUE(pageShows("800000"));
  EXPECT_EQ(nameEntrySeatLabel(), 78) << "seat 2: the second seat's line";
  // A name longer than the page takes, as another caller of the entry gives it.
  const auto entered = f().nameEntered;
  entered("ABCDEFGHIJKLMNOPQRST");
  const std::string stored = read(file("pcmode_scores.txt"));
  EXPECT_NE(stored.find(" ANNA\n"), std::string::npos) << stored;
  EXPECT_NE(stored.find(" ABCDEFGHIJKLMNO\n"), std::string::npos) << "its first 15 characters: " << stored;
  EXPECT_EQ(f().pageId, Frontend::kHighScores);
  EXPECT_EQ(f().rankingTable, 8) << "the PC Mode table";
}

TEST_F(ProgramResults, WithThePcModeNameSetNoEntryOpensAndAnEmptyOneStoresAnonymous) {
  test::ScopedEnvValue name{"VESK_PM_NAME", ""};
  pcModeSeat(0, 900'000);
  pcModeEnds();
  EXPECT_EQ(f().pageId, Frontend::kHighScores);
  EXPECT_EQ(f().rankingTable, 8);
  EXPECT_NE(read(file("pcmode_scores.txt")).find(" ANONYMOUS\n"), std::string::npos);
}

// A seat's row records the stage it reached while it still had lives, its
// own game's: the stage of the game over for the seat that played on, an
// earlier one for the seat that went out before; the next game's rows start
// from its own first stage.
TEST_F(ProgramResults, APcModeRowRecordsTheStageEachSeatReachedInItsOwnGame) {
  test::ScopedEnvValue name{"VESK_PM_NAME", "ANN"};
  const auto play = [&](test::RuntimeBoard& b, int chapter, std::array<int, 2> lives) {
    b.mem.set8(port::A::kChapter, static_cast<std::uint8_t>(chapter));
    for (int s = 0; s < 2; ++s) b.mem.set32(b.rt.seat_record(s) + 12, static_cast<std::uint32_t>(lives[s]));
    b.rt.frame();
  };
  const auto over = [&](test::RuntimeBoard& b) {
    game->game.runtime = &b.rt;
    b.rt.menuReturn = true;
    game->screen.endChecks(*game);
  };
  board.rt.pcMode = true;
  board.rt.seatCharacters = {3, 4, 0, 0};
  pcModeSeat(0, 900'000);
  pcModeSeat(1, 800'000);
  play(board, 0, {2, 2});
  play(board, 1, {2, 1});
  play(board, 1, {2, 0});  // the second seat is out in the second stage
  play(board, 2, {1, 0});
  play(board, 2, {0, 0});  // the game over in the third
  over(board);
  std::string stored = read(file("pcmode_scores.txt"));
  EXPECT_NE(stored.find("900000 3 2 ANN\n"), std::string::npos) << stored;
  EXPECT_NE(stored.find("800000 4 1 ANN\n"), std::string::npos) << stored;

  test::RuntimeBoard next;
  next.rt.pcMode = true;
  next.rt.seatCharacters = {5, 6, 0, 0};
  next.mem.set32(next.rt.seat_record(0) + 8, 700'000);
  play(next, 0, {1, 0});
  play(next, 0, {0, 0});
  over(next);
  stored = read(file("pcmode_scores.txt"));
  EXPECT_NE(stored.find("700000 5 0 ANN\n"), std::string::npos) << "not the last game's stage: " << stored;
}

TEST_F(ProgramResults, WithoutMenusTheWaitingResultsTakeTheDefaultNames) {
  game->setupEnabled = false;
  survivalEnds(50'000);
  EXPECT_FALSE(game->running);
  EXPECT_NE(read(file("survival_scores.txt")).find("50000 7 0 PLAYER\n"), std::string::npos);

  game->running = true;
  bossCleared(2, 5'000.0);
  EXPECT_FALSE(game->running);
  EXPECT_NE(read(file("bosstimes.cfg")).find("2 ANONYMOUS 5000\n"), std::string::npos);

  const auto anonymous = [&] {
    const std::string table = read(file("pcmode_scores.txt"));
    int rows = 0;
    for (std::size_t at = table.find(" ANONYMOUS\n"); at != std::string::npos; at = table.find(" ANONYMOUS\n", at + 1))
      ++rows;
    return rows;
  };
  // An online PC Mode game ends on this computer's seat.
  game->running = true;
  auto online = std::make_unique<test::CountingOnline>();
  online->isSettled = true;
  p.start.online = std::move(online);
  pcModeSeat(0, 950'000);
  pcModeEnds();
  EXPECT_FALSE(game->running);
  EXPECT_EQ(anonymous(), 1);

  // An offline PC Mode game: its seats' lines written and ranked, but no
  // ANONYMOUS row; its game over goes on as every game's without menus
  // (here, with no game files to start again from, the run ends).
  p.start.online.reset();
  game->running = true;
  pcModeSeat(0, 900'000);
  pcModeEnds();
  EXPECT_EQ(anonymous(), 1) << read(file("pcmode_scores.txt"));
  EXPECT_NE(test::EntryFixture::text(out).find("PC MODE: P1 score=900000 char=1 stage=1 high=1\n"),
            std::string::npos);
}

// Offline without menus, with VESK_PM_NAME set, a PC Mode high score is
// kept under that name.
TEST_F(ProgramResults, WithoutMenusThePcModeNameKeepsTheHighScore) {
  test::ScopedEnvValue name{"VESK_PM_NAME", "ANN"};
  game->setupEnabled = false;
  pcModeSeat(0, 900'000);
  pcModeEnds();
  EXPECT_NE(read(file("pcmode_scores.txt")).find("900000 1 0 ANN\n"), std::string::npos)
      << read(file("pcmode_scores.txt"));
  EXPECT_NE(test::EntryFixture::text(out).find("PC MODE RANK: P1 name=ANN score=900000"), std::string::npos);
}

TEST_F(ProgramResults, LeavingAGameLeavesPhotoModeAndOpensTheTypingOrHordeTable) {
  test::LogCapture log;
  p.photoMode.enter(Camera{}, false);
  ASSERT_TRUE(p.photoMode.on());
  p.parts.loop.leaveGame(*game);
  EXPECT_FALSE(p.photoMode.on());
  EXPECT_EQ(log.count("photo mode: off at frame "), 1);

  util::Restore<int> level{game::gWhizzo.level};
  game::gWhizzo.level = 2;
  p.run.start.typing = true;
  EXPECT_EQ(hooks().backToMenu(*game), kMenuScreen);
  EXPECT_EQ(f().rankingTable, 16) << "the typing table of Whizzo level 2";
  p.run.start.hordeSize = 20;
  hooks().backToMenu(*game);
  EXPECT_EQ(f().rankingTable, 19) << "the horde table";
}

}  // namespace
}  // namespace vesk
