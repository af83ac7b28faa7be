// The test aids of a headless run over a real game booted from synthetic
// regions: the scripted pause, the photo-mode freeze, the second set-up of
// the audio, kept lives, edge reloads, autofire in survival and the fast
// mode's summary lines.
#include "src/headless/headless_aids.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>

#include "game/modes/survival_arenas.h"
#include "game/runtime/runtime.h"
#include "game/session/autofire.h"
#include "game/session/gun_rules.h"
#include "game/session/whizzo_clock.h"
#include "port/layout.h"
#include "src/game_screen/cpu_player_wiring.h"
#include "src/start/game_boot.h"
#include "tests/src/headless_fixture.h"
#include "tests/support/child_process.h"
#include "util/restore.h"

namespace {

using vesk::game::Runtime;
using vesk::test::linesWith;
using HeadlessAidsTest = vesk::test::RunnerFixture;

TEST_F(HeadlessAidsTest, TheTestPauseHoldsTheGameForItsPassesAndTakesItsKeys) {
  // Unreadable or empty values open no pause.
  for (const char* value : {"", "5", "5:0", "x:3"}) {
    SCOPED_TRACE(value);
    vesk::resetHeadlessRun();
    clearStreams();
    setenv("VESK_PAUSE_AT", value, 1);
    EXPECT_EQ(run({"--frames", "10"}), 0);
    EXPECT_EQ(frameLines(), std::vector<std::string>{});
  }
  vesk::resetHeadlessRun();
  clearStreams();
  // Opened at the fourth frame of the run for 4 passes; keys down, a
  // character that only uses up its pass, up.
  std::uint64_t first = 0;
  afterTick = [&first](Runtime& rt, int frame) {
    if (frame == 0) first = rt.frameNumber;
  };
  run({"--frames", "0"});
  const std::uint64_t at = s->boot.host.runtime->frameNumber + 3;
  vesk::resetHeadlessRun();
  clearStreams();
  setenv("VESK_PAUSE_AT", (std::to_string(at) + ":4").c_str(), 1);
  setenv("VESK_PAUSE_KEYS", "dxu", 1);
  EXPECT_EQ(run({"--frames", "10"}), 0);
  const std::string f = "frame " + std::to_string(at) + ": ";
  EXPECT_EQ(frameLines(),
            (std::vector<std::string>{f + "paused (VESK_PAUSE_AT, 4 frames)", f + "pause key d (pause frame 0): selection 1",
                                      f + "pause key u (pause frame 2): selection 0", f + "resumed (VESK_PAUSE_AT)"}));
  EXPECT_EQ(ticks, 10) << "the paused passes ran no tick";
  EXPECT_EQ(s->boot.host.runtime->frameNumber, first + 9);
}

TEST_F(HeadlessAidsTest, ThePhotoTestFreezesTheGameAndComparesItsState) {
  struct Case {
    const char* name;
    std::function<void(Runtime&, int, int)> render;
    std::string verdict;
  };
  std::vector<std::pair<int, int>> renders;
  const std::vector<Case> cases = {
      {"renders that leave the game alone", [&](Runtime&, int k, int n) { renders.emplace_back(k, n); },
       "frozen, state unchanged"},
      {"no render", nullptr, "frozen, state unchanged"},
      {"a render that writes the game's memory",
       [](Runtime& rt, int, int) { rt.mem.set32(vesk::port::A::kRandState, rt.mem.u32(vesk::port::A::kRandState) + 1); },
       "STATE CHANGED"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    vesk::resetHeadlessRun();
    clearStreams();
    renders.clear();
    vesk::gPhotoRender = c.render;
    EXPECT_EQ(run({"--frames", "8", "--photo-test", "0:4"}), 0);
    const std::vector<std::string> lines = frameLines();
    ASSERT_EQ(lines.size(), 2u) << text(out);
    const std::string frame = lines[0].substr(0, lines[0].find(':'));
    EXPECT_EQ(lines[0], frame + ": photo mode on (--photo-test, 4 frozen frames)");
    const std::string number = frame.substr(6);
    EXPECT_TRUE(lines[1].starts_with(frame + ": photo mode off; PHOTO TEST: " + c.verdict + " (game frame " + number +
                                     " -> " + number + ", state "))
        << lines[1];
    vesk::gPhotoRender = nullptr;
  }
}

// The freeze is held to the state two computers of an online game compare:
// the mode states outside the work memory, the other memory regions and the
// boot's switches change the verdict as the work memory does.
TEST_F(HeadlessAidsTest, ThePhotoTestComparesTheModeStatesAndTheWholeMemory) {
  EXPECT_EQ(run({"--frames", "0"}), 0);
  Runtime& rt = *s->boot.host.runtime;
  const auto otherRegion = [](Runtime& g) -> std::uint8_t& {
    for (auto& r : g.mem.regions)
      if (r.size >= 32 && (r.base + r.size <= vesk::port::A::kWorkRam ||
                           r.base >= vesk::port::A::kWorkRam + vesk::port::A::kWorkRamBytes))
        return r.bytes[0];
    ADD_FAILURE() << "no memory region outside the work memory";
    return g.mem.regions.front().bytes[0];
  };
  struct Case {
    const char* name;
    std::function<void(Runtime&)> mode, change;
    const char* verdict;
  };
  const std::vector<Case> cases = {
      {"every mode on, nothing changed",
       [](Runtime& g) { g.pcMode = g.coop4 = g.survival.state = 1; }, nullptr,
       "frozen, state unchanged"},
      {"PC Mode's credits", [](Runtime& g) { g.pcMode = 1; }, [](Runtime& g) { ++g.credits; },
       "STATE CHANGED"},
      {"Survival's round", [](Runtime& g) { g.survival.state = 1; },
       [](Runtime& g) { ++g.survival.round; }, "STATE CHANGED"},
      {"Boss Mode's clock", [](Runtime& g) { g.bossMode.id = 2; },
       [](Runtime& g) { g.bossMode.totalMs += 16; }, "STATE CHANGED"},
      {"a START press of seat 3 in four-seat co-op", [](Runtime& g) { g.coop4 = 1; },
       [](Runtime& g) { ++g.startPresses[2]; }, "STATE CHANGED"},
      {"a byte of memory outside the work memory", nullptr,
       [&](Runtime& g) { otherRegion(g) ^= 1; }, "STATE CHANGED"},
      {"the teaser-cut guards", nullptr, [](Runtime& g) { g.guards = !g.guards; }, "STATE CHANGED"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const vesk::util::Restore kept(rt.pcMode, rt.coop4, rt.credits, rt.survival.state,
                                   rt.survival.round, rt.bossMode.id, rt.bossMode.totalMs,
                                   rt.startPresses, rt.guards);
    if (c.mode) c.mode(rt);
    vesk::gPhotoRender = [&](Runtime& g, int k, int) {
      if (k == 1 && c.change) c.change(g);
    };
    clearStreams();
    vesk::HeadlessAids aids;
    aids.configure(nullptr, 0, 3);
    aids.photoTest(rt, nullptr, out, false);
    vesk::gPhotoRender = nullptr;
    const std::vector<std::string> lines = frameLines();
    ASSERT_EQ(lines.size(), 2u) << text(out);
    EXPECT_NE(lines[1].find(std::string("PHOTO TEST: ") + c.verdict + " ("), std::string::npos)
        << lines[1];
  }
}

TEST_F(HeadlessAidsTest, ThePhotoTestRendersEachFrozenFrame) {
  std::vector<std::pair<int, int>> renders;
  vesk::gPhotoRender = [&](Runtime&, int k, int n) { renders.emplace_back(k, n); };
  EXPECT_EQ(run({"--frames", "8", "--photo-test", "0:4"}), 0);
  vesk::gPhotoRender = nullptr;
  EXPECT_EQ(renders, (std::vector<std::pair<int, int>>{{0, 4}, {1, 4}, {2, 4}, {3, 4}}));
}

TEST_F(HeadlessAidsTest, KeptLivesHoldPlayer1AboveOneAndLeavePlayer2Alone) {
  setenv("VESK_KEEP_LIVES", "", 1);
  afterTick = [](Runtime& rt, int) {
    rt.mem.set32(rt.seat_record(0) + 12, 1);
    rt.mem.set32(rt.seat_record(1) + 12, 1);
  };
  EXPECT_EQ(run({"--frames", "5"}), 0);
  afterTick = nullptr;
  Runtime& rt = *s->boot.host.runtime;
  vesk::HeadlessAids aids;
  aids.configure(nullptr, 0, 0);
  aids.keepLives(rt);
  EXPECT_EQ(rt.mem.u32(rt.seat_record(0) + 12), 2u);
  EXPECT_EQ(rt.mem.u32(rt.seat_record(1) + 12), 1u);
  rt.mem.set32(rt.seat_record(0) + 12, 5);
  aids.keepLives(rt);
  EXPECT_EQ(rt.mem.u32(rt.seat_record(0) + 12), 5u) << "more lives are left alone";
}

TEST_F(HeadlessAidsTest, TheSoundIsSetUpAgainOnceAtItsFrame) {
  run({"--frames", "0"});
  const std::uint64_t at = s->boot.host.runtime->frameNumber + 2;
  vesk::resetHeadlessRun();
  clearStreams();
  setenv("VESK_AUDIO_RESTART_AT", std::to_string(at).c_str(), 1);
  EXPECT_EQ(run({"--frames", "6"}), 0);
  const std::vector<std::string> lines = frameLines();
  ASSERT_EQ(lines.size(), 1u) << text(out);
  EXPECT_TRUE(lines[0].starts_with("frame " + std::to_string(at) + ": the sound set up again (VESK_AUDIO_RESTART_AT): "))
      << lines[0];
}

TEST_F(HeadlessAidsTest, EdgeReloadsPullTheGunOffTheScreenAtEachEdgeContact) {
  setenv("VESK_EDGE_TEST", "", 1);
  vesk::game::edgeReloadReset();
  // Reloads are offered and player 1 has 3 of its 6 rounds after every tick.
  afterTick = [](Runtime& rt, int) {
    rt.mem.set32(vesk::port::A::kShotsLive, 1);
    rt.mem.set32(vesk::port::A::kAmmoInUse, 1);
    rt.mem.set8(rt.seat_record(0) + 61, 3);
  };
  EXPECT_EQ(run({"--frames", "0"}), 0);
  const std::uint64_t start = s->boot.host.runtime->frameNumber;
  vesk::resetHeadlessRun();
  clearStreams();
  // Contacts of two frames in every 40: the first frame of each reloads,
  // the first three are told, the last frame tells them all.
  EXPECT_EQ(run({"--frames", "200"}), 0);
  std::vector<std::string> expected;
  int reloads = 0;
  for (std::uint64_t f = start + 1; f < start + 200; ++f)
    if (f % 40 == 0 && ++reloads <= 3)
      expected.push_back("frame " + std::to_string(f) + ": edge reload (P1 had 3 of 6 rounds)");
  EXPECT_EQ(frameLines(), expected);
  EXPECT_EQ(linesWith(text(out), "edge reloads: "),
            std::vector<std::string>{"edge reloads: " + std::to_string(reloads) + " (arcade)"});
  vesk::game::edgeReloadReset();
}

TEST_F(HeadlessAidsTest, TheRollbackProbeProvesTheRestoreAtItsFrames) {
  // The probe prints its verdict on the process's standard output: a child
  // runs the game with it going to a file.
  const std::string file = (root.path() / "probe.txt").string();
  const int status = vesk::test::runInChild([&] {
    std::FILE* f = std::freopen(file.c_str(), "w", stdout);
    if (!f) return 99;
    setenv("VESK_ROLLBACK_PROBE", "4", 1);
    const int code = run({"--frames", "6", "--autofire"});
    std::fflush(stdout);
    return code;
  });
  EXPECT_EQ(status, vesk::test::exitedWith(0));
  std::ifstream in(file);
  std::vector<std::string> probes;
  for (std::string line; std::getline(in, line);)
    if (line.starts_with("ROLLBACK")) probes.push_back(line);
  ASSERT_FALSE(probes.empty());
  EXPECT_EQ(probes[0], "ROLLBACK probe at frame 4: the same after the restore");
  for (const std::string& line : probes) EXPECT_TRUE(line.ends_with(": the same after the restore")) << line;
}

// Survival's lead-in on the synthetic regions steps the game far ahead each
// tick (its arena never starts there), so the run is a short one.
TEST_F(HeadlessAidsTest, AutofirePlaysSurvivalToTheRunsEndOnTheProgramsServices) {
  const vesk::util::Restore keep(vesk::game::autofireServices());
  vesk::CpuPlayerWiring wiring;
  vesk::GameParts parts;
  vesk::installCpuPlayer(wiring, parts);
  entry.survivalArenaParse = vesk::game::survivalArenaParse;
  for (const vesk::game::SurvivalArena& arena : vesk::game::survivalArenas())
    entry.survivalArenas.push_back(arena.key);
  hooks.boot.survival = vesk::startSurvival;
  // The program's survival answer, watched.
  int inSurvival = 0;
  vesk::game::AutofireServices& af = vesk::game::autofireServices();
  af.survival = [&inSurvival, programs = af.survival](Runtime& rt) {
    const bool on = programs(rt);
    inSurvival += on;
    return on;
  };
  bool survival = true;
  afterTick = [&](Runtime& rt, int) { survival = survival && rt.survival.state != 0; };
  EXPECT_EQ(run({"--autofire", "--survival", "courtyard", "--frames", "6"}), 0) << text(err);
  EXPECT_EQ(ticks, 6);
  EXPECT_TRUE(survival);
  EXPECT_EQ(inSurvival, 6) << "autofire took survival's branch in every tick";
}

// Offline, a survival game's run ends once its game over has played (the
// game's return to the menus), not as its game over begins.
TEST_F(HeadlessAidsTest, OfflineSurvivalEndsOnceItsGameOverHasPlayed) {
  using vesk::port::A;
  entry.survivalArenaParse = vesk::game::survivalArenaParse;
  for (const vesk::game::SurvivalArena& arena : vesk::game::survivalArenas())
    entry.survivalArenas.push_back(arena.key);
  hooks.boot.survival = vesk::startSurvival;
  int overAt = -1, finishes = 0;
  bool returned = false;
  loop.game.survivalFinish = [&](Runtime& rt) {
    ++finishes;
    returned = rt.menuReturn;
  };
  // The game over begins in the pass after the third tick: survival's
  // game-over screen, its hold cut short.
  afterTick = [&](Runtime& rt, int frame) {
    if (frame == 2) {
      rt.mem.set16(A::kMode, 5);
      rt.mem.set16(A::kSubMode, 3);
      rt.mem.set32(A::kGameOverHold, 2);
    }
    if (overAt < 0 && rt.survival.state == 4) overAt = frame;
  };
  EXPECT_EQ(run({"--survival", "courtyard", "--frames", "5000"}), 0) << text(err);
  EXPECT_EQ(overAt, 3) << "the game over began";
  EXPECT_EQ(finishes, 1);
  EXPECT_TRUE(returned) << "the finish came with the game's return to the menus";
  EXPECT_GT(ticks, overAt + 2) << "the game over played its frames first";
  EXPECT_LT(ticks, 5000) << "and the run ended there";
}

TEST(WhizzoSummary, CountsTheTicksOfEachPhaseAndTheirDisplayFrames) {
  vesk::game::WhizzoClock clock;
  EXPECT_EQ(vesk::whizzoSummary(clock, "at the end", 1), "") << "the fast mode is off";
  clock.level = 2;
  for (int phase : {0, 1, 1, 2, 3, 1}) clock.account(phase);
  // Overkill: 42 + 28 + 28 + 28 + 24 + 28 units = 178 = 4.24 display frames.
  EXPECT_EQ(clock.units, 178u);
  EXPECT_EQ(vesk::whizzoSummary(clock, "so far", 2),
            "whizzo so far (chapter 2): Overkill, 6 ticks (normal 1, play 3, boss 1, magician 1) = 4 display frames "
            "(0.1 s at 60 Hz)\n");
}

}  // namespace
