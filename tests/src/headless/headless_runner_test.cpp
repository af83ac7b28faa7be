// The headless runner over a real game booted from synthetic regions: the
// frames it plays and the lines that a test script reads of them, the CPU
// player's run with its game overs, restarts and verdict line, and the
// Chapter Retry's hand-over to a nested run.
#include "src/headless/headless_runner.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "game/audio/audio.h"
#include "game/session/autofire.h"
#include "game/runtime/runtime.h"
#include "port/layout.h"
#include "src/game_screen/cpu_player_wiring.h"
#include "src/headless/headless_run.h"
#include "src/loop/loop_hooks.h"
#include "src/start/session.h"
#include "src/headless/gun_replay.h"
#include "src/headless/state_trace.h"
#include "src/headless/team_stats.h"
#include "tests/src/headless_fixture.h"
#include "tests/support/gl_context.h"
#include "util/restore.h"

namespace {

using vesk::game::Runtime;
using vesk::test::linesWith;
using vesk::test::FakeWatchdog;
using vesk::test::ScriptedBot;
using vesk::test::ScriptedTeam;
using HeadlessRunnerTest = vesk::test::RunnerFixture;

// Boots make CPU teammates of the test's own; `team` is the last one made.
struct TeamRun : HeadlessRunnerTest {
  ScriptedTeam* team = nullptr;
  TeamRun() {
    hooks.boot.team = [this](std::uint32_t mask, const std::array<int, 4>&, float) {
      auto t = std::make_unique<ScriptedTeam>();
      t->mask = mask;
      t->auditOut = out;
      team = t.get();
      return std::unique_ptr<vesk::CpuTeam>(std::move(t));
    };
  }
};

TEST(RobustLine, ReportsTheFiguresAndTheStepTimesOrderStatistics) {
  vesk::RobustFigures f;
  f.result = "gameover";
  f.frames = 123;
  f.gameOvers = 2;
  f.event = -1;
  f.chapterDone = 0;
  f.bot = {1, 2, 3, 4, 5, 6};
  f.maxima = {10, 11, 12};
  f.badAccesses = 7;
  f.firstBad = 0xABC;
  f.nanDraws = 9;
  f.problemFrame = 0;
  // Sorted 1 2 3 5 5: the median is the entry at 2, the 99th percentile
  // the one at 4; the first maximum is at index 3 of the frames' order.
  EXPECT_EQ(vesk::robustLine(f, {3, 1, 2, 5, 5}),
            "ROBUST: result=gameover frames=123 gameovers=2 event=-1 chapter_done=0 joins=1 continues=2 leaves=3 "
            "cutscene_starts=4 shots=5 reloads=6 max_tasks=10 max_shootable=11 max_draw=12 bad_access=7 "
            "first_bad=0xABC ms_mean=3.2000 ms_p50=3.0000 ms_p99=5.0000 ms_max=5.000 ms_max_at=3 nan_draws=9 "
            "problem_frame=0 problem=\"\"\n");
}

TEST_F(HeadlessRunnerTest, NoFramesPrintTheReportAtOnceAndNoVerdict) {
  EXPECT_EQ(run({"--frames", "0", "--bot", "3"}), 0);
  const std::string lines = text(out);
  EXPECT_NE(lines.find("\n0 frames, last draw list 0 models\n"), std::string::npos) << lines;
  EXPECT_EQ(lines.find("ROBUST"), std::string::npos) << lines;
  EXPECT_NE(lines.find("\nevent script at 0x0 (op "), std::string::npos) << lines;
}

TEST_F(HeadlessRunnerTest, ACpuRunBootsAGameAfterEachGameOverUntilItsLimit) {
  struct Case {
    const char* gameOvers;
    std::vector<std::string> lines;
    std::string verdict;
    int restarts;
  };
  const std::vector<Case> cases = {
      {"1", {"frame 9 (total 10): game over 1"}, "result=gameover frames=10 gameovers=1 ", 0},
      {"3",
       {"frame 9 (total 10): game over 1", "frame 19 (total 30): game over 2", "frame 29 (total 60): game over 3"},
       "result=gameover frames=60 gameovers=3 ",
       2},
      {"5",
       {"frame 9 (total 10): game over 1", "frame 19 (total 30): game over 2", "frame 29 (total 60): game over 3"},
       "result=frames frames=69 gameovers=3 ",
       3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.gameOvers);
    vesk::resetHeadlessRun();
    clearStreams();
    // A fresh game is another runtime or one whose frame counter went back
    // (a new runtime may be made where the old one was).
    int games = 0;
    const Runtime* last = nullptr;
    std::uint64_t lastFrame = 0;
    sessionHooks.bot = [&](long long, int, const std::vector<double>&) {
      auto b = std::make_unique<ScriptedBot>();
      // A game over at the 10th frame of the run, the 20th of the next
      // game and the 30th of the third.
      b->act = [&](Runtime& rt, std::uint64_t total) {
        if (&rt != last || rt.frameNumber < lastFrame) ++games;
        last = &rt;
        lastFrame = rt.frameNumber;
        if (total == 9 || total == 29 || total == 59) rt.menuReturn = true;
      };
      bot = b.get();
      return b;
    };
    // 69 frames: 10 + 20 + 30 and 9 of the fourth game.
    EXPECT_EQ(run({"--frames", "69", "--bot", "1", "--bot-gameovers", c.gameOvers}), 0);
    std::vector<std::string> overs;
    for (const std::string& line : frameLines())
      if (line.find("game over") != std::string::npos) overs.push_back(line);
    EXPECT_EQ(overs, c.lines);
    const std::vector<std::string> verdict = linesWith(text(out), "ROBUST: ");
    ASSERT_EQ(verdict.size(), 1u) << text(out);
    EXPECT_TRUE(verdict[0].starts_with("ROBUST: " + c.verdict + "event=0 chapter_done=0 joins=1 continues=2 leaves=3 "
                                       "cutscene_starts=4 shots=5 reloads=6 max_tasks=2001 max_shootable=7 "
                                       "max_draw=40 bad_access=0 first_bad=0x0 ms_mean="))
        << verdict[0];
    EXPECT_TRUE(verdict[0].ends_with(" nan_draws=0 problem_frame=0 problem=\"\"")) << verdict[0];
    EXPECT_EQ(bot->restarts, c.restarts);
    EXPECT_EQ(watchdog->resets, c.restarts);
    EXPECT_EQ(games, c.restarts + 1) << "a fresh game after each restart";
    EXPECT_EQ(vesk::headlessState().frameMs.size(), vesk::headlessState().totalFrames);
  }
}

TEST_F(HeadlessRunnerTest, ARestartThatFailsEndsWith5AndNoReport) {
  sessionHooks.bot = [&](long long, int, const std::vector<double>&) {
    auto b = std::make_unique<ScriptedBot>();
    b->act = [this](Runtime& rt, std::uint64_t total) {
      if (total != 4) return;
      rt.menuReturn = true;
      std::filesystem::remove_all(regions.path());  // the next boot finds no arcade data
    };
    return b;
  };
  EXPECT_EQ(run({"--frames", "50", "--bot", "1"}), 5);
  const std::string lines = text(out);
  EXPECT_TRUE(lines.ends_with("frame 4 (total 5): game over 1\nROBUST: result=restart-failed\n")) << lines;
}

TEST_F(HeadlessRunnerTest, AWatchdogProblemEndsTheCpuRunWithItsVerdict) {
  sessionHooks.watchdog = [this] {
    auto w = std::make_unique<FakeWatchdog>();
    w->problemAt = 7;
    watchdog = w.get();
    return w;
  };
  EXPECT_EQ(run({"--frames", "50", "--bot", "1"}), 0);
  EXPECT_EQ(frameLines(), std::vector<std::string>{"frame 6: watchdog: runaway tasks: 2001"});
  const std::vector<std::string> verdict = linesWith(text(out), "ROBUST: ");
  ASSERT_EQ(verdict.size(), 1u);
  EXPECT_TRUE(verdict[0].starts_with("ROBUST: result=problem frames=7 ")) << verdict[0];
  EXPECT_TRUE(verdict[0].ends_with(" problem_frame=" + std::to_string(watchdog->at) +
                                   " problem=\"runaway tasks: 2001\""))
      << verdict[0];
  EXPECT_NE(text(out).find("\n50 frames, last draw list"), std::string::npos) << "the report follows";
}

TEST_F(HeadlessRunnerTest, TheRunReportsChapterStartsFaultsAndItsEnd) {
  struct Case {
    const char* name;
    std::function<void(Runtime&)> atFrame5;
    std::string last;
  };
  const std::vector<Case> cases = {
      {"the chapter's end", [](Runtime& rt) { rt.gameEnded = 1; },
       "frame 5: the chapter is over (the game's end: the next chapter is not playable)"},
      {"a game over", [](Runtime& rt) { rt.menuReturn = true; },
       "frame 5: game over done (the window starts the chapter again)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    vesk::resetHeadlessRun();
    clearStreams();
    // A chapter start is seen by the pass after the one that made it.
    afterTick = [&c](Runtime& rt, int frame) {
      if (frame == 1) rt.startedChapter = 1;
      if (frame == 3) (void)rt.mem.u32(0xFFFFFFF0);  // outside the mapped memory
      if (frame == 5) c.atFrame5(rt);
    };
    EXPECT_EQ(run({"--frames", "100"}), 0);
    EXPECT_EQ(frameLines(), (std::vector<std::string>{"frame 2: chapter 2 starts (after the clear)",
                                                      "frame 3: access outside the mapped memory at 0xFFFFFFF0",
                                                      c.last}));
    EXPECT_FALSE(s->boot.host.runtime->mem.fault) << "cleared for the next frame";
    EXPECT_EQ(linesWith(text(out), "TEAM"), std::vector<std::string>{}) << "no CPU player";
    EXPECT_NE(text(out).find("\n100 frames, last draw list 0 models\n"), std::string::npos);
  }
}

TEST_F(HeadlessRunnerTest, ACpuRunCountsItsFaultingFramesAndPrintsTeamLines) {
  afterTick = [](Runtime& rt, int frame) {
    if (frame == 1) rt.startedChapter = 2;
    if (frame == 3 || frame == 4) (void)rt.mem.u32(0xFFFFFF00u + static_cast<std::uint32_t>(frame));
  };
  EXPECT_EQ(run({"--frames", "8", "--bot", "1"}), 0);
  const std::string lines = text(out);
  EXPECT_EQ(linesWith(lines, "TEAM"),
            (std::vector<std::string>{
                "TEAM (clear, frame 3): P1 shots 0 hits 0 (0%) hostages 0 lives_lost 0 score 0; P2 shots 0 hits 0 (0%) "
                "hostages 0 lives_lost 0 score 0; all shots 0 hits 0 (0%) hostages 0 lives_lost 0",
                "TEAM (end, frame 8): P1 shots 0 hits 0 (0%) hostages 0 lives_lost 0 score 0; P2 shots 0 hits 0 (0%) "
                "hostages 0 lives_lost 0 score 0; all shots 0 hits 0 (0%) hostages 0 lives_lost 0"}));
  EXPECT_NE(lines.find(" bad_access=2 first_bad=0xFFFFFF03 "), std::string::npos) << lines;
}

TEST_F(HeadlessRunnerTest, AChapterRetryHandsTheFramesLeftToANestedRunOnce) {
  setenv("VESK_RETRY_AT", "over", 1);
  afterTick = [](Runtime& rt, int frame) {
    if (frame == 3 || frame == 9) rt.menuReturn = true;
  };
  EXPECT_EQ(run({"--frames", "100"}), 0);
  // The retry fires at the first game over only; the nested run's own
  // frames are counted from 0, and its game over ends it.
  EXPECT_EQ(frameLines(), (std::vector<std::string>{"frame 3: Chapter Retry",
                                                    "frame 5: game over done (the window starts the chapter again)"}));
  EXPECT_NE(text(out).find("\n96 frames, last draw list 0 models\n"), std::string::npos) << text(out);
}

// A CPU run's Chapter Retry boots a fresh game, with which the CPU player
// starts over, but the program's watchdog carries into the nested run: the
// ROBUST line's maxima take in the frames before the retry.
TEST_F(HeadlessRunnerTest, ACpuRunsChapterRetryStartsTheCpuPlayerOverAndKeepsTheWatchdog) {
  const vesk::util::Restore keep(vesk::game::autofireServices());
  vesk::CpuPlayerWiring wiring;
  vesk::GameParts parts;
  vesk::installCpuPlayer(wiring, parts);
  sessionHooks.watchdog = parts.session.watchdog;
  setenv("VESK_RETRY_AT", "4", 1);
  // The longest draw list is the one of the third frame, before the retry.
  afterTick = [](Runtime& rt, int frame) { rt.drawModels.resize(frame == 2 ? 37 : 0); };
  EXPECT_EQ(run({"--frames", "20", "--bot", "1"}), 0);
  EXPECT_EQ(frameLines(), std::vector<std::string>{"frame 4: Chapter Retry"});
  EXPECT_EQ(bot->restarts, 1);
  const std::vector<std::string> verdict = linesWith(text(out), "ROBUST: ");
  ASSERT_EQ(verdict.size(), 1u) << text(out);
  EXPECT_TRUE(verdict[0].starts_with("ROBUST: result=frames frames=20 ")) << verdict[0];
  EXPECT_NE(verdict[0].find(" max_draw=37 "), std::string::npos) << verdict[0];
}

// A CPU player's --render run with the score display on, whose bot notes
// at two frames of the run what the game it plays asks and shows: the
// first game's third frame and the third of the next one, booted at the
// fifth.
struct RenderedCpuRun : HeadlessRunnerTest {
  static void SetUpTestSuite() { vesk::test::pinMesa(); }
  struct Seen {
    bool models = false, walls = false, scoreDisplay = false;
    bool operator==(const Seen&) const = default;
  };
  std::vector<Seen> seen;
  bool gameOverAt4 = false;
  RenderedCpuRun() {
    sessionHooks.bot = [this](long long, int, const std::vector<double>&) {
      auto b = std::make_unique<ScriptedBot>();
      b->act = [this](Runtime& rt, std::uint64_t total) {
        if (total == 2 || total == 7)
          seen.push_back({static_cast<bool>(rt.pcModelDrawable), rt.ragdollWalls && rt.ragdollWalls() != nullptr,
                          rt.scoreDisplay});
        if (total == 4 && gameOverAt4) rt.menuReturn = true;
      };
      bot = b.get();
      return b;
    };
  }
};

// A game over's restart and a Chapter Retry boot a fresh runtime: it is set
// up as the first game's was, asking the offscreen view about its models
// and rag-doll walls and showing the score display of the settings.
TEST_F(RenderedCpuRun, TheGameARestartOrARetryBootsIsSetUpAsTheFirst) {
  for (const bool retry : {false, true}) {
    SCOPED_TRACE(retry ? "Chapter Retry" : "a game over's restart");
    vesk::resetHeadlessRun();
    clearStreams();
    seen.clear();
    gameOverAt4 = !retry;
    if (retry) setenv("VESK_RETRY_AT", "4", 1);
    EXPECT_EQ(run({"--frames", "10", "--render", "--size", "64x48", "--bot", "1", "--score-display"}), 0)
        << text(err);
    unsetenv("VESK_RETRY_AT");
    EXPECT_EQ(frameLines().size(), 1u) << text(out);
    EXPECT_EQ(bot->restarts, 1);
    const Seen asked{true, true, true};
    EXPECT_EQ(seen, (std::vector<Seen>{asked, asked}));
  }
}

TEST(GunReplayFile, ReadsEventsUpToTheFirstTextThatIsNotOne) {
  struct Case {
    const char* text;
    std::size_t events;
    bool stopped;
  };
  const std::vector<Case> cases = {
      {"", 0, false},
      {"1 10.5 -20 1\n2\t0 0 0\n\n", 2, false},
      {"1 10 20 1 3 -5 6", 1, true},             // the second event is cut short
      {"1 10 20 1 x 1 1 1\n5 5 5 5", 1, true},   // a stray word
      {"1 nan 0 1", 0, true},                     // a point that is not a number
      {"1 1e39 0 1", 0, true},                    // nor a float
      {"1 1 1 99999999999", 0, true},             // an on-screen word past 32 bits
      {"-3 0 0 1 9223372036854775807 1 1 1", 2, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    vesk::GunReplay r;
    std::string error;
    EXPECT_EQ(r.parse(c.text, error), c.events);
    EXPECT_EQ(r.events.size(), c.events);
    EXPECT_EQ(!error.empty(), c.stopped) << error;
  }
}

TEST_F(HeadlessRunnerTest, AReplayFileThatCannotBeUsedSaysWhyAndCountsNothing) {
  vesk::GunReplay r;
  EXPECT_FALSE(r.load("", out));
  EXPECT_FALSE(r.load(nullptr, out));
  EXPECT_EQ(text(out), "");
  const std::string missing = (root.path() / "none.txt").string();
  EXPECT_TRUE(r.load(missing.c_str(), out));
  EXPECT_EQ(text(out), "gun replay " + missing + ": cannot read the file (No such file or directory)\ngun replay " +
                           missing + ": 0 events\n");
  clearStreams();
  const std::string big = root.write("big.txt", "");
  std::filesystem::resize_file(big, vesk::kGunReplayMaxBytes + 1);
  EXPECT_TRUE(r.load(big.c_str(), out));
  EXPECT_EQ(text(out), "gun replay " + big + ": the file is 67108865 bytes, more than a replay can hold (67108864)\n" +
                           "gun replay " + big + ": 0 events\n");
  EXPECT_TRUE(r.events.empty());
}

TEST_F(HeadlessRunnerTest, TheReplayPullsPlayer1sGunAtItsTraceFrames) {
  EXPECT_EQ(run({"--frames", "0"}), 0);
  Runtime& rt = *s->boot.host.runtime;
  vesk::GunReplay r;
  std::string error;
  // Frame 0 is never reached; two events of frame 2: the first is played.
  r.parse("0 1 1 1  2 10 20 1  2 30 40 1  4 -5 6 0  3 9 9 1", error);
  r.livesMin = 3;
  const std::int64_t frame0 = 100;
  std::vector<std::string> seen;
  for (std::uint64_t before = 98; before < 106; ++before) {
    rt.gunInput[1].fire = 1;
    rt.gunInput[0] = {1, 0, 7, 7, 1};
    r.step(rt, before < 100 ? -1 : frame0, before);
    const Runtime::GunInput& g = rt.gunInput[0];
    char line[64];
    std::snprintf(line, sizeof line, "%d %d %g %g %d", g.fire, g.onScreen, static_cast<double>(g.x),
                  static_cast<double>(g.y), rt.gunInput[1].fire);
    seen.push_back(line);
  }
  // Trace frame = before - 100 + 1: frames 1 to 6 from before = 100.
  EXPECT_EQ(seen, (std::vector<std::string>{"0 0 0 0 0", "0 0 0 0 0", "0 0 0 0 0", "1 1 10 20 0", "0 0 0 0 0",
                                            "1 0 -5 6 0", "0 0 0 0 0", "0 0 0 0 0"}))
      << "the event of frame 3 after the one of frame 4 is passed over";
  EXPECT_EQ(rt.mem.u32(rt.seat_record(0) + 12), 3u) << "player 1's lives kept up";
}

TEST_F(HeadlessRunnerTest, AReplayedRunTracesTheSameStateAsItsRecording) {
  const std::string trace = (root.path() / "trace.txt").string();
  const std::string replay = root.write("replay.txt", "2 0 0 1\n4 0 0 0\n");
  setenv("VESK_STATE_TRACE", trace.c_str(), 1);
  setenv("VESK_GUN_REPLAY", replay.c_str(), 1);
  EXPECT_EQ(run({"--frames", "6"}), 0);
  EXPECT_NE(text(out).find("gun replay " + replay + ": 2 events\n"), std::string::npos) << text(out);
  vesk::resetHeadlessRun();  // closes the trace
  std::ifstream in(trace);
  std::vector<std::string> lines;
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  ASSERT_EQ(lines.size(), 6u);
  for (std::size_t i = 0; i < lines.size(); ++i)
    EXPECT_EQ(lines[i], "F " + std::to_string(i) + " 4 0 0 00000000 0.000 0 0 | 5 0 0 6 0 | 9 0 0 0 0 | B 0 0 0 0");
}

TEST_F(HeadlessRunnerTest, TheTraceListsTheVisibleTasksOfTheRingUpTo600) {
  EXPECT_EQ(run({"--frames", "0"}), 0);
  Runtime& rt = *s->boot.host.runtime;
  constexpr std::uint32_t kFirst = 0x5F0000, kSecond = 0x5F1000, kThird = 0x5F2000;
  const auto task = [&rt](std::uint32_t t, std::uint32_t routine, std::uint32_t next, bool visible) {
    rt.mem.set32(t, routine);
    rt.mem.set32(t + 20, next);
    rt.mem.setf32(t + 32, 1.25f);
    rt.mem.setf32(t + 36, -2.5f);
    rt.mem.setf32(t + 40, 3.0f);
    rt.mem.set32(t + 88, visible ? 1 : 0);
    rt.mem.set16(t + 92, 7);
    rt.mem.set16(t + 112, 40);
  };
  const std::uint32_t firstWas = rt.mem.u32(vesk::port::A::kCurrentTask);
  rt.mem.set32(vesk::port::A::kCurrentTask, kFirst);
  struct Case {
    std::uint32_t secondNext;
    int digits;
    std::string tasks;
  };
  const std::string both = " | O 1234 7 40 1 -2 3 | O ABCD 7 40 1 -2 3";
  // A ring that never comes back to its first task: 600 tasks, every
  // second one the hidden third.
  std::string loop = " | O 1234 7 40 1 -2 3";
  for (int n = 0; n < 300; ++n) loop += " | O ABCD 7 40 1 -2 3";
  const std::vector<Case> cases = {
      {0, 2, " | O 1234 7 40 1.25 -2.50 3.00 | O ABCD 7 40 1.25 -2.50 3.00"},
      {kFirst, 0, both},
      {kThird, 0, loop},
  };
  for (const Case& c : cases) {
    task(kFirst, 0x1234, kSecond, true);
    task(kSecond, 0xABCD, c.secondNext, true);
    task(kThird, 0x9999, kSecond, false);
    vesk::StateTrace t;
    t.digits = c.digits;
    t.tracePath = (root.path() / "t.txt").string();
    t.step(rt, rt.frameNumber - 1);
    t.close();
    std::ifstream in(t.tracePath);
    std::string line;
    std::getline(in, line);
    EXPECT_TRUE(line == "F 0 4 0 0 00000000 0.000 0 0 | 5 0 0 6 0 | 9 0 0 0 0 | B 0 0 0 0" + c.tasks)
        << line.substr(0, 300);
  }
  rt.mem.set32(vesk::port::A::kCurrentTask, firstWas);
}

TEST_F(HeadlessRunnerTest, TeamBookkeepingCountsSingleRoundsAndLivesWhileInPlay) {
  EXPECT_EQ(run({"--frames", "0"}), 0);
  Runtime& rt = *s->boot.host.runtime;
  const std::uint32_t r = rt.seat_record(0);
  struct Step {
    std::uint32_t state, lives;
    std::uint8_t rounds;
  };
  // In play: 6 -> 5 a shot, 5 -> 3 two rounds in a frame (none), 3 -> 6 a
  // refill, 6 -> 5 a shot with a life lost; out of play, then back.
  const std::vector<Step> steps = {{5, 3, 6}, {5, 3, 5}, {5, 3, 3}, {5, 3, 6}, {5, 2, 5},
                                   {9, 2, 5}, {5, 0, 4}, {5, 0, 3}};
  vesk::TeamStats stats;
  for (const Step& st : steps) {
    rt.mem.set32(r, st.state);
    rt.mem.set32(r + 12, st.lives);
    rt.mem.set8(r + 61, st.rounds);
    stats.bookkeep(rt);
  }
  EXPECT_EQ(stats.seats[0].shots, 3);
  EXPECT_EQ(stats.seats[0].livesLost, 1) << "lives lost while out of play are not counted";
  ScriptedBot cpu;
  EXPECT_EQ(stats.line(rt, "end", nullptr, nullptr), "");
  rt.mem.set32(r + 8, 1500);
  EXPECT_TRUE(stats.line(rt, "end", &cpu, nullptr)
                  .starts_with("TEAM (end, frame 0): P1 shots 3 hits 0 (0%) hostages 0 lives_lost 1 score 1500; P2 "))
      << stats.line(rt, "end", &cpu, nullptr);
}

// Offline the typing mode steps around each game frame, at the arcade's
// 60 Hz: its before-step first, the frame, then its after-step.
TEST_F(HeadlessRunnerTest, OfflineTheTypingModeStepsAroundEachGameFrame) {
  std::vector<std::uint64_t> before, after;
  std::vector<double> rates;
  loop.game.qwelBefore = [&](Runtime& rt, double hz) {
    before.push_back(rt.frameNumber);
    rates.push_back(hz);
  };
  loop.game.qwelAfter = [&](Runtime& rt) { after.push_back(rt.frameNumber); };
  EXPECT_EQ(run({"--frames", "10"}), 0);
  ASSERT_EQ(before.size(), 10u);
  ASSERT_EQ(after.size(), 10u);
  for (std::size_t k = 0; k < before.size(); ++k) {
    EXPECT_EQ(rates[k], 60.0);
    EXPECT_EQ(after[k], before[k] + 1) << "the game frame runs between them";
  }
}

// The audio's sound lines of a tick carry the frame the tick started at.
TEST_F(HeadlessRunnerTest, TheSoundLinesOfATickCarryItsFrame) {
  std::vector<std::uint64_t> stamps, frames;
  std::string line;
  afterTick = [&](Runtime& rt, int frame) {
    stamps.push_back(s->audio->traceFrame);
    frames.push_back(rt.frameNumber - 1);
    if (frame != 2) return;
    s->audio->traceSound = true;
    testing::internal::CaptureStdout();
    s->audio->cue(0x000123);
    line = testing::internal::GetCapturedStdout();
    s->audio->traceSound = false;
  };
  EXPECT_EQ(run({"--frames", "4"}), 0);
  EXPECT_EQ(stamps, frames);
  ASSERT_EQ(frames.size(), 4u);
  EXPECT_EQ(line, "[sound " + std::to_string(frames[2]) + "] 0x000123 -> no PC cue\n");
}

TEST_F(HeadlessRunnerTest, TheTeamLineCountsEachSeatsHitsAndHostagesAndTheirSums) {
  EXPECT_EQ(run({"--frames", "0"}), 0);
  Runtime& rt = *s->boot.host.runtime;
  vesk::TeamStats stats;
  stats.seats[0].shots = 4;
  stats.seats[1].shots = 2;
  stats.seats[1].livesLost = 1;
  rt.seatHits = {3, 1, 0, 0};
  rt.peopleShot = {1, 0, 0, 0};
  for (int seat = 0; seat < 2; ++seat) rt.mem.set32(rt.seat_record(seat) + 8, 0);
  ScriptedBot cpu;
  EXPECT_EQ(stats.line(rt, "end", &cpu, nullptr),
            "TEAM (end, frame " + std::to_string(rt.frameNumber) +
                "): P1 shots 4 hits 3 (75%) hostages 1 lives_lost 0 score 0; P2 shots 2 hits 1 (50%) hostages 0 "
                "lives_lost 1 score 0; all shots 6 hits 4 (67%) hostages 1 lives_lost 1\n");
}

// The boot's CPU teammates play their seats before each game frame, and
// the TEAM lines mark their seats and end with their tallies.
TEST_F(TeamRun, TheBootsTeamPlaysEachTickAndItsTalliesCloseTheTeamLine) {
  std::vector<float> seat2;  // seat 2's gun after each game frame
  afterTick = [&seat2](Runtime& rt, int frame) {
    seat2.push_back(rt.gunInput[1].x);
    if (frame == 1) rt.startedChapter = 1;
  };
  EXPECT_EQ(run({"--frames", "6", "--seat-bot", "2:2"}), 0);
  ASSERT_NE(team, nullptr);
  EXPECT_EQ(team->mask, 0b10u);
  EXPECT_EQ(team->frames, (std::vector<std::uint64_t>{0, 1, 2, 3, 4, 5})) << "the run's frames";
  ASSERT_EQ(seat2.size(), 6u);
  for (std::size_t k = 1; k < seat2.size(); ++k) EXPECT_EQ(seat2[k], seat2[k - 1] + 1) << "the team moved it";
  const std::vector<std::string> lines = linesWith(text(out), "TEAM");
  ASSERT_EQ(lines.size(), 2u) << text(out);
  const std::string tallies =
      "; all shots 0 hits 0 (0%) hostages 0 lives_lost 0 cpu_boss_shots 1 weak_aimed 2 weak 3 held_for_hostage 4 "
      "cpu_shots_on_hostage 5 cpu_near_hostage 6 held_captor 7 held_hidden 8 KILLS bats 9/13 small 10/14 "
      "projectiles 11/15 enemies 12/16 boss_hits 17 boss_damage -18";
  for (const std::string& line : lines) {
    EXPECT_NE(line.find(" P1 shots "), std::string::npos) << line;
    EXPECT_NE(line.find(" P2 cpu shots "), std::string::npos) << line;
    EXPECT_TRUE(line.ends_with(tallies)) << line;
  }
  EXPECT_TRUE(linesWith(text(out), "AUDIT").empty()) << "without VESK_BOT_AUDIT";
}

TEST_F(TeamRun, TheAuditFollowsTheEndLineOnly) {
  setenv("VESK_BOT_AUDIT", "", 1);
  afterTick = [](Runtime& rt, int frame) {
    if (frame == 1) rt.startedChapter = 1;
  };
  EXPECT_EQ(run({"--frames", "4", "--seat-bot", "2:2"}), 0);
  std::vector<std::string> order;
  for (const std::string& line : linesWith(text(out), ""))
    if (line.starts_with("TEAM (") || line.starts_with("AUDIT ")) order.push_back(line.substr(0, 11));
  EXPECT_EQ(order, (std::vector<std::string>{"TEAM (clear", "TEAM (end, ", "AUDIT 0x700"}));

  // A CPU player's run without teammates prints its TEAM line alone.
  clearStreams();
  vesk::resetHeadlessRun();
  EXPECT_EQ(run({"--frames", "2", "--bot", "1"}), 0);
  EXPECT_EQ(linesWith(text(out), "TEAM").size(), 1u);
  EXPECT_TRUE(linesWith(text(out), "AUDIT").empty());
}

}  // namespace
