// The dumps and tallies at the end of a headless run over a booted game's
// synthetic memory: the draw list, the tasks with the event and camera
// state (a broken ring stopped at 400 tasks), the audio's counts and the
// table of the arcade sound codes; and their place in the report.
#include "src/headless/headless_dumps.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include "game/audio/audio.h"
#include "game/runtime/runtime.h"
#include "port/layout.h"
#include "tests/src/headless_fixture.h"
#include "tests/src/silent_audio.h"

namespace {

using vesk::game::Runtime;
using vesk::port::A;
using vesk::test::linesWith;

// Pokes known values into a booted game's memory and records, then compares the text that the dump
// functions build from them with exact strings. The fixture boots the game with a run of zero
// frames, borrows its runtime through rt and empties the streams, so each fixture test starts from
// a real memory layout. The sound tests need no game and fill an audio object by hand. The last
// test instead runs the headless loop again with the dump switches set and looks only at the order
// of the parts in its output. The switches live in the process environment, so the destructor
// removes them before another test can see them.
struct HeadlessDumps : vesk::test::RunnerFixture {
  Runtime* rt = nullptr;
  void SetUp() override {
    run({"--frames", "0"});
    rt = s->boot.host.runtime.get();
    clearStreams();
  }
  ~HeadlessDumps() override {
    for (const char* name : {"VESK_DUMP_DRAWLIST", "VESK_DUMP_TASKS", "VESK_SOUND_TABLE"}) unsetenv(name);
  }
};

TEST_F(HeadlessDumps, TheDrawListShowsTheSkinsTheBodiesInUseAndTheModels) {
  rt->skinDraws.assign(2, {});
  rt->skinDraws[0].type = 134;
  rt->skinDraws[1].type = 7;
  // A zero body pointer at offset 188 marks a seat without a body. Seat 0 therefore gets no line,
  // and seat 1 prints as player 2 because the dump counts players from 1.
  rt->mem.set32(rt->seat_record(0) + 188, 0);
  rt->mem.set32(rt->seat_record(1) + 188, 0x514000);
  rt->mem.set16(0x514000 + 204, 12);
  rt->mem.set16(0x514000 + 208, 3);
  rt->mem.set8(0x514000 + 964, 0x0A);
  vesk::game::DrawModel d;
  d.model = 0x123456;
  // The nine axis values come first and the translation last. 7.25 is exact in binary, so one
  // decimal rounds the tie to even and prints 7.2, not 7.3.
  d.matrix = {1, 0, 0, 0, 1, 0, 0, 0, 1, 5, 6, 7.25f};
  d.light = {0.5f, 0.25f, 1};
  rt->drawModels = {d};
  EXPECT_EQ(vesk::drawListDump(*rt),
            "  skin of type 134\n"
            "  skin of type 7\n"
            "  player 2 body 0x514000 type 12 motion 3 flags 0x0A\n"
            "  model 0x123456  x 1.00 0.00 0.00  y 0.00 1.00 0.00  z 0.00 0.00 1.00  t 5.0 6.0 7.2  light 0.500 "
            "0.250 1.000\n");
}

TEST_F(HeadlessDumps, TheTasksFollowTheEventAndCameraStateAndABrokenRingStopsAt400) {
  rt->mem.set16(A::kLiveEnemies, 3);
  rt->mem.set16(A::kEnemyCount, 8);
  rt->mem.set8(A::kEnemyLeft, 1);
  rt->mem.set32(A::kSeatInPlay, 2);
  rt->mem.set32(A::kCameraJob, 0x66D00);
  // Stored as 0xFFFFFFFF, this must come out as -1: the dump reads the drive mode as signed.
  rt->mem.set32(A::kCameraDriveMode, static_cast<std::uint32_t>(-1));
  rt->mem.set32(A::kCameraMode, 4);
  rt->mem.setf32(A::kCameraFrame, 12.5f);
  // All 256 flags are cleared first because the boot may have set some, and the dump lists each
  // one that is not zero. It prints the index and not the value, so flag 200 holding 9 shows as
  // 200.
  for (int k = 0; k < 256; ++k) rt->mem.set8(A::kItemFlags + static_cast<std::uint32_t>(k), 0);
  rt->mem.set8(A::kItemFlags + 2, 1);
  rt->mem.set8(A::kItemFlags + 200, 9);
  rt->mem.set32(A::kCameraBehaviour, 5);
  rt->mem.set32(A::kCameraHold, 1);
  rt->mem.set8(A::kCameraFinish, 2);
  // Places are 20 bytes apart, with the in-use byte at offset 0 and a pointer at offset 4.
  // Clearing 16 covers the one at index 15, which is set below and must stay out of the dump.
  for (std::uint32_t k = 0; k < 16; ++k) rt->mem.set8(A::kAttackPlaces + 20 * k, 0);
  rt->mem.set8(A::kAttackPlaces + 20 * 1, 1);
  rt->mem.set32(A::kAttackPlaces + 20 * 1 + 4, 0x515000);
  rt->mem.set8(A::kAttackPlaces + 20 * 15, 1);  // past the 14 places
  // A ring that never comes back to its first task: 0x516000 -> 0x516400
  // -> 0x516800 -> 0x516400 ...
  const std::uint32_t first = 0x516000, a = 0x516400, b = 0x516800;
  rt->mem.set32(A::kCurrentTask, first);
  for (const std::uint32_t t : {first, a, b}) {
    rt->mem.set32(t, 0x70000);
    rt->mem.set16(t + 92, 1);
    rt->mem.set16(t + 204, 2);
    rt->mem.set32(t + 88, 0x41);
    rt->mem.setf32(t + 32, 1);
    rt->mem.setf32(t + 36, 2);
    rt->mem.setf32(t + 40, 3);
  }
  // Offset 20 holds the link to the next task. No link leads back to the first task, so a walk
  // that waits only for its starting point would never end.
  rt->mem.set32(first + 20, a);
  rt->mem.set32(a + 20, b);
  rt->mem.set32(b + 20, a);
  const std::string dump = vesk::taskDump(*rt);
  const std::string routine = rt->routineName(0x70000);
  const std::string head = "enemies_alive 3 enemy_count 8 enemy_left_route 1 evt_players_active 2 camera job " +
                           rt->routineName(0x66D00) + " drive -1 stopped 4 frame 12.50\ntasks:\n" +
                           "event flags set: 2 200\n" +
                           "camera sub-state 5 hold_hostage 1 cgmfnsh 2; attack slots: 1:0x515000\n";
  // Only the start is compared, since the task lines follow it.
  EXPECT_EQ(dump.substr(0, head.size()), head);
  const std::vector<std::string> tasks = linesWith(dump, "  task ");
  ASSERT_EQ(tasks.size(), 400u);
  EXPECT_EQ(tasks[0], "  task 0x516000 " + routine + " state 1 type 2 flags 0x41 pos 1.0 2.0 3.0");
  // After the first task the walk alternates, with odd positions on 0x516400 and even ones on
  // 0x516800. Position 399 is odd.
  EXPECT_TRUE(tasks[399].starts_with("  task 0x516400 ")) << tasks[399];
  EXPECT_FALSE(rt->mem.fault);
}

TEST(HeadlessSounds, TheCountsListEachInAscendingOrderAndAnEmptyListKeepsItsHeading) {
  vesk::test::SilentAudio audio;
  // Both lists are given out of order, so the expected text shows the sorting: cue 3 before cue
  // 17.
  audio.rowCounts = {{17, 1}, {3, 2}};
  audio.codesWithoutCue = {0xA00010, 0xA00002};
  EXPECT_EQ(vesk::soundCounts(&audio),
            "sound cues (PC cue: calls): 3:2 17:1\n"
            "arcade sound codes without a PC cue: 0xA00002 0xA00010\n"
            "PC sound cues with nothing to mix (missing data):\n");
  audio.failedRows = {9, 4};
  EXPECT_TRUE(vesk::soundCounts(&audio).ends_with("(missing data): 4 9\n"));
  // Without an audio object the three headings still appear, with nothing after them.
  EXPECT_EQ(vesk::soundCounts(nullptr),
            "sound cues (PC cue: calls):\narcade sound codes without a PC cue:\nPC sound cues with nothing to mix "
            "(missing data):\n");
}

TEST(HeadlessSounds, TheTableNamesEachCodesCueOrNone) {
  // An audio without an output or PC files: its cue map alone.
  vesk::game::Audio audio;
  std::string error;
  ASSERT_TRUE(audio.init("/nonexistent", false, error));
  audio.cues.resize(400);
  for (std::size_t row = 0; row < audio.cues.size(); ++row) audio.cues[row] = {1, "", static_cast<int>(row)};
  std::uint32_t mapped = 0;
  // Takes the first code that has a cue instead of fixing one here. A negative result means no
  // cue, and 0 can stand for "not found" because the search starts at 0xA00001.
  for (std::uint32_t code = 0xA00001; code <= 0xA0FFFF && mapped == 0; ++code)
    if (audio.pcCueOf(code) >= 0) mapped = code;
  ASSERT_NE(mapped, 0u) << "a code of the cue map";
  const int row = audio.pcCueOf(mapped);
  // The smaller code is listed second but must print first, and it has no cue, so its row ends in
  // "none".
  audio.codeCounts = {{mapped, 12}, {0x00001, 3}};
  char line[160];
  std::snprintf(line, sizeof line, "  0x%06X %6d -> %d %s\n", mapped, 12, row, audio.describe(row).c_str());
  EXPECT_EQ(vesk::soundTable(audio),
            std::string("arcade sound codes (code calls -> PC cue):\n  0x000001      3 -> none\n") + line);
}

// The report's parts in their order, each once.
TEST_F(HeadlessDumps, TheReportKeepsItsOrder) {
  setenv("VESK_DUMP_DRAWLIST", "", 1);
  setenv("VESK_DUMP_TASKS", "", 1);
  setenv("VESK_SOUND_TABLE", "", 1);
  vesk::resetHeadlessRun();
  EXPECT_EQ(run({"--frames", "5", "--bot", "1"}), 0);
  const std::string t = text(out);
  std::size_t at = 0;
  for (const char* part : {"ROBUST: ", "\n5 frames, last draw list", "\ntasks:\n", "\nevent script at 0x",
                           "\nTEAM (end, ", "\nsound cues (PC cue: calls):", "\narcade sound codes (code calls"}) {
    // Each search starts where the previous part was found, so a part printed too early is missed
    // and fails the test.
    const std::size_t next = t.find(part, at);
    ASSERT_NE(next, std::string::npos) << part << " after " << at << "\n" << t;
    at = next;
  }
}

}  // namespace
