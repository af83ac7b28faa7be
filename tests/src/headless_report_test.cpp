// The lines of a headless run besides its verdict, over a real game booted
// from synthetic regions: the event and draw-zone lines of every run call,
// the progress and STUCK lines, the event flags and the scene-state trace.
#include "src/headless_report.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>

#include "game/runtime/runtime.h"
#include "port/layout.h"
#include "tests/src/headless_fixture.h"

namespace {

using vesk::game::Runtime;
using vesk::test::linesWith;
using HeadlessReportTest = vesk::test::RunnerFixture;

// Plays short headless runs over a booted game and compares the lines they print. The fixture's
// run() settles the arguments and plays the given number of frames. A test changes the game either
// from afterTick, between two ticks, or directly on the runtime that a run of no frames leaves
// behind. The traces are switched on through environment variables set before the run or the
// direct call that should show them.
TEST_F(HeadlessReportTest, EachRunCallSaysItsEventAndDrawZoneAndEachChange) {
  setenv("VESK_RETRY_AT", "4", 1);
  std::uint64_t first = 0;
  afterTick = [&first](Runtime& rt, int frame) {
    // The tick has already moved frameNumber on by one, so the number that the first lines carry
    // is one less.
    if (frame == 0) first = rt.frameNumber - 1;
    // Written after tick 1, the area is first noticed before tick 2, hence event 3 at first + 2.
    // The zone follows one tick later, its byte 0xFE read as signed: -2.
    if (frame == 1) rt.mem.set8(vesk::port::A::kArea, 3);
    if (frame == 2) rt.mem.set8(vesk::port::A::kCameraZone, 0xFE);
  };
  EXPECT_EQ(run({"--frames", "8"}), 0);
  const std::vector<std::string> lines = linesWith(text(out), "frame ");
  // The retry's nested run says them again from its own start.
  ASSERT_GE(lines.size(), 6u) << text(out);
  const auto at = [&](std::uint64_t n) { return "frame " + std::to_string(first + n) + ": "; };
  EXPECT_EQ(std::vector<std::string>(lines.begin(), lines.begin() + 5),
            (std::vector<std::string>{at(0) + "event 0", at(0) + "draw zone 0", at(2) + "event 3",
                                      at(3) + "draw zone -2", "frame 4: Chapter Retry"}));
  EXPECT_NE(lines[5].find(": event "), std::string::npos) << lines[5];
  ASSERT_GE(lines.size(), 7u);
  EXPECT_NE(lines[6].find(": draw zone "), std::string::npos) << lines[6];
}

TEST_F(HeadlessReportTest, TheProgressLineCarriesTheSignatureAndStuckIsSaidOnce) {
  run({"--frames", "0"});
  Runtime& rt = *s->boot.host.runtime;
  const std::string signature = vesk::HeadlessTraces::progressSignature(rt);
  // Cut to the 199 characters of its 200-byte buffer.
  EXPECT_EQ(signature, ("mode 4 evt 0x0 score 0 wave 0 kills 0 horde " + rt.horde.summary()).substr(0, 199));
  const std::uint64_t start = rt.frameNumber;
  vesk::resetHeadlessRun();
  clearStreams();
  setenv("VESK_PROGRESS_EVERY", "100", 1);
  setenv("VESK_STUCK_FRAMES", "120", 1);
  EXPECT_EQ(run({"--frames", "700"}), 0);
  std::vector<std::string> expected;
  std::uint64_t since = 0;
  // With a start at frame 1, say, the first check falls on 60 and STUCK on 180, 120 frames later;
  // PROGRESS comes at 100, 200 and so on up to 700.
  bool seen = false, said = false;
  for (std::uint64_t f = start; f < start + 700; ++f) {
    if (f % 60 != 0) continue;
    if (!seen) {
      seen = true;
      since = f;
    } else if (!said && f - since >= 120) {
      said = true;
      expected.push_back("STUCK: no progress for " + std::to_string(f - since) + " frames at frame " +
                         std::to_string(f) + " (" + signature + ")");
    }
    if (f % 100 == 0) expected.push_back("PROGRESS frame " + std::to_string(f) + " " + signature + " memory=unknown");
  }
  std::vector<std::string> got = linesWith(text(out), "STUCK");
  for (const std::string& line : linesWith(text(out), "PROGRESS")) got.push_back(line);
  // STUCK lines were collected ahead of PROGRESS lines, not in the order printed, so both lists
  // are sorted before they are compared.
  std::sort(got.begin(), got.end());
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(got, expected);
  EXPECT_FALSE(expected.empty());
}

TEST_F(HeadlessReportTest, TheEventFlagsFollowTheEventLine) {
  setenv("VESK_EVENT_FLAGS", "", 1);
  run({"--frames", "0"});
  Runtime& rt = *s->boot.host.runtime;
  // Flags are listed as index=value, and those at zero are left out: these two give 7=2 and 255=1.
  rt.mem.set8(vesk::port::A::kItemFlags + 7, 2);
  rt.mem.set8(vesk::port::A::kItemFlags + 255, 1);
  rt.area = 12;
  clearStreams();
  vesk::HeadlessTraces t;
  t.beforeTick(rt, out);
  const std::string f = "frame " + std::to_string(rt.frameNumber) + ": ";
  EXPECT_EQ(text(out), f + "draw zone 0\n" + f + "event 0\n  texture area 12, event flags: 7=2 255=1\n" + f +
                           "draw zone 0\n");
  clearStreams();
  t.beforeTick(rt, out);
  EXPECT_EQ(text(out), "") << "nothing changed";
  unsetenv("VESK_EVENT_FLAGS");
}

}  // namespace
