// The lines of a headless run besides its verdict, over a real game booted
// from synthetic regions: the event and draw-zone lines of every run call,
// the progress and STUCK lines, the event flags and the scene-state trace,
// the counts, the player cut-scenes, the camera and objects and the hang
// line over synthetic memory, which the traces read without faulting.
#include "src/headless/headless_report.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <functional>

#include "game/runtime/runtime.h"
#include "port/layout.h"
#include "tests/src/headless_fixture.h"

namespace {

using vesk::game::Runtime;
using vesk::port::A;
using vesk::test::linesWith;
using HeadlessReportTest = vesk::test::RunnerFixture;

// A booted game whose memory a test fills, and traces of its own.
struct TraceMemory : vesk::test::RunnerFixture {
  // Borrowed from the fixture's boot, which owns it; it is null until SetUp has run and must not
  // be kept past the test.
  Runtime* rt = nullptr;
  vesk::HeadlessTraces traces;
  void SetUp() override {
    // A run of no frames leaves a booted runtime behind for the test to write into. The streams
    // are cleared afterwards so that text(out) holds just what the test's own traces print.
    run({"--frames", "0"});
    rt = s->boot.host.runtime.get();
    clearStreams();
  }
  ~TraceMemory() override {
    // The environment belongs to the whole process, so a variable left set would reach the next
    // test's configure. The destructor does this rather than the test body because a failed ASSERT
    // leaves the body early.
    for (const char* name : {"VESK_TRACE_COUNTS", "VESK_TRACE_ENEMIES", "VESK_TRACE_EVERY", "VESK_TRACE_OBJ"})
      unsetenv(name);
  }
  // A task at a work-memory address: its routine, position and state.
  void task(std::uint32_t at, std::uint32_t routine, float x, float y, float z, std::int16_t state) {
    // The writes use the byte offsets the traces read: routine at 0, position at 32, 36 and 40,
    // state at 92. The state goes in as its bit pattern, so -2 is stored as 0xFFFE and has to come
    // back signed.
    rt->mem.set32(at, routine);
    rt->mem.setf32(at + 32, x);
    rt->mem.setf32(at + 36, y);
    rt->mem.setf32(at + 40, z);
    rt->mem.set16(at + 92, static_cast<std::uint16_t>(state));
  }
};

// Changes are planted after a tick and told before the next one: the area byte written after frame
// 1 shows up as "event 3" at offset 2, and the zone byte written after frame 2 at offset 3. The
// byte 0xFE is read as signed, hence "draw zone -2".
TEST_F(HeadlessReportTest, EachRunCallSaysItsEventAndDrawZoneAndEachChange) {
  setenv("VESK_RETRY_AT", "4", 1);
  std::uint64_t first = 0;
  afterTick = [&first](Runtime& rt, int frame) {
    // By the time this callback runs the tick has already advanced frameNumber, so one is taken
    // off to get the number the first lines were printed with.
    if (frame == 0) first = rt.frameNumber - 1;
    if (frame == 1) rt.mem.set8(vesk::port::A::kArea, 3);
    if (frame == 2) rt.mem.set8(vesk::port::A::kCameraZone, 0xFE);
  };
  EXPECT_EQ(run({"--frames", "8"}), 0);
  // The filter keeps the retry's own line too, since it also starts with "frame "; its 4 is the
  // value of VESK_RETRY_AT, while the other numbers are offsets from first.
  const std::vector<std::string> lines = linesWith(text(out), "frame ");
  // The retry's nested run says them again from its own start.
  ASSERT_GE(lines.size(), 6u) << text(out);
  const auto at = [&](std::uint64_t n) { return "frame " + std::to_string(first + n) + ": "; };
  EXPECT_EQ(std::vector<std::string>(lines.begin(), lines.begin() + 5),
            (std::vector<std::string>{at(0) + "event 0", at(0) + "draw zone 0", at(2) + "event 3",
                                      at(3) + "draw zone -2", "frame 4: Chapter Retry"}));
  // The nested run's lines are matched by kind alone, because their frame number and values depend
  // on the state the retry restores.
  EXPECT_NE(lines[5].find(": event "), std::string::npos) << lines[5];
  ASSERT_GE(lines.size(), 7u);
  EXPECT_NE(lines[6].find(": draw zone "), std::string::npos) << lines[6];
}

TEST_F(HeadlessReportTest, TheProgressLineCarriesTheSignatureAndStuckIsSaidOnce) {
  run({"--frames", "0"});
  Runtime& rt = *s->boot.host.runtime;
  // The same signature is expected in every line below, so the test relies on nothing in it moving
  // during the 700 frames.
  const std::string signature = vesk::HeadlessTraces::progressSignature(rt);
  // Cut to the 199 characters of its 200-byte buffer.
  EXPECT_EQ(signature, ("mode 4 evt 0x0 score 0 wave 0 kills 0 horde " + rt.horde.summary()).substr(0, 199));
  // Taken before the second run, as the expected lines count on from here; rt is not touched after
  // that run begins.
  const std::uint64_t start = rt.frameNumber;
  vesk::resetHeadlessRun();
  clearStreams();
  setenv("VESK_PROGRESS_EVERY", "100", 1);
  setenv("VESK_STUCK_FRAMES", "120", 1);
  EXPECT_EQ(run({"--frames", "700"}), 0);
  std::vector<std::string> expected;
  std::uint64_t since = 0;
  bool seen = false, said = false;
  // A model of the reporter to compare with. Started at 0, it first looks at frame 0, says STUCK
  // at frame 120 after 120 frames, and never again.
  for (std::uint64_t f = start; f < start + 700; ++f) {
    // Progress is looked at on multiples of 60 alone, so a period of 100 gives lines just where
    // both divide the frame: 0, 300, 600 and so on.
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
  // The output was collected with STUCK lines first while the expected ones are in frame order, so
  // both are sorted and the check covers content, not order.
  std::sort(got.begin(), got.end());
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(got, expected);
  // Guards against two empty lists comparing equal.
  EXPECT_FALSE(expected.empty());
}

TEST_F(HeadlessReportTest, TheEventFlagsFollowTheEventLine) {
  // An empty value is enough: the variable's presence turns the flags on.
  setenv("VESK_EVENT_FLAGS", "", 1);
  run({"--frames", "0"});
  Runtime& rt = *s->boot.host.runtime;
  rt.mem.set8(vesk::port::A::kItemFlags + 7, 2);
  rt.mem.set8(vesk::port::A::kItemFlags + 255, 1);
  // Set apart from the event byte, which stays 0, to show that the texture area comes from the
  // runtime's field and not from the event number.
  rt.area = 12;
  clearStreams();
  vesk::HeadlessTraces t;
  t.configure();
  t.beforeTick(rt, out);
  const std::string f = "frame " + std::to_string(rt.frameNumber) + ": ";
  // Flags are written as index=value with zero bytes left out, and index 255 shows how far the
  // scan reaches. With the flags on, the first call tells the draw zone both before and after the
  // event.
  EXPECT_EQ(text(out), f + "draw zone 0\n" + f + "event 0\n  texture area 12, event flags: 7=2 255=1\n" + f +
                           "draw zone 0\n");
  clearStreams();
  t.beforeTick(rt, out);
  EXPECT_EQ(text(out), "") << "nothing changed";
  unsetenv("VESK_EVENT_FLAGS");
}

TEST_F(HeadlessReportTest, TheDrawHashTakesTheDrawnFieldsOnly) {
  run({"--frames", "0"});
  Runtime& rt = *s->boot.host.runtime;
  rt.drawModels.clear();
  rt.skinDraws.clear();
  EXPECT_EQ(vesk::HeadlessTraces::hashDraws(rt, false), 0x14650FB0739D0383ull) << "nothing drawn: the start";
  vesk::game::DrawModel d;
  d.model = 0x123456;
  // Nine values of an identity rotation followed by the translation 5, 6, 7; the translation case
  // below changes index 11, the 7, to 8.
  d.matrix = {1, 0, 0, 0, 1, 0, 0, 0, 1, 5, 6, 7};
  d.light = {0.5f, 0.25f, 1};
  rt.drawModels = {d};
  const std::uint64_t base = vesk::HeadlessTraces::hashDraws(rt, false);
  struct Case {
    const char* change;
    std::function<void(vesk::game::DrawModel&)> apply;
    // The first is for the hash called with false, which includes the fade, the second for the
    // hash called with true, which leaves it out. Fade is therefore the one case where they
    // differ, while body and task change neither.
    bool withFade, withoutFade;  // whether each hash changes
  };
  const std::vector<Case> cases = {
      {"model", [](auto& m) { m.model = 0x123457; }, true, true},
      {"translation", [](auto& m) { m.matrix[11] = 8; }, true, true},
      {"light", [](auto& m) { m.light[2] = 0.5f; }, true, true},
      {"shadow flag", [](auto& m) { m.shadow = 1; }, true, true},
      {"shadow rows", [](auto& m) { m.shadowRows[3] = 2; }, true, true},
      {"fade", [](auto& m) { m.fade = 128; }, true, false},
      {"body", [](auto& m) { m.body = 0x500000; }, false, false},
      {"task", [](auto& m) { m.task = 0x500100; }, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.change);
    vesk::game::DrawModel changed = d;
    c.apply(changed);
    rt.drawModels = {d};
    // The hash without fade needs its own reference, since base was taken with the fade included.
    const std::uint64_t before = vesk::HeadlessTraces::hashDraws(rt, true);
    rt.drawModels = {changed};
    EXPECT_EQ(vesk::HeadlessTraces::hashDraws(rt, false) != base, c.withFade);
    EXPECT_EQ(vesk::HeadlessTraces::hashDraws(rt, true) != before, c.withoutFade);
  }
  rt.drawModels = {d};
  rt.skinDraws.push_back({});
  EXPECT_NE(vesk::HeadlessTraces::hashDraws(rt, false), base) << "the skins follow the models";

  // The line of each frame and the dump of the chosen one.
  clearStreams();
  vesk::HeadlessTraces t;
  t.drawHash = true;
  // Every frame gets its hash line, but the model dump follows for frame 7 alone. The number
  // compared is the argument of afterFrame, not the runtime's frameNumber.
  t.drawFrame = 7;
  t.afterFrame(rt, 6, out);
  t.afterFrame(rt, 7, out);
  // Sixteen hex digits, zero padded, and the terminator.
  char hash[17];
  std::snprintf(hash, sizeof hash, "%016llx", static_cast<unsigned long long>(vesk::HeadlessTraces::hashDraws(rt, false)));
  EXPECT_EQ(text(out), std::string("drawhash 6 1 ") + hash + "\ndrawhash 7 1 " + hash +
                           "\n  model 0x123456 m 1.0000 0.0000 0.0000 0.0000 1.0000 0.0000 0.0000 0.0000 1.0000 5.000 "
                           "6.000 7.000 bg 0 sh 0 0.000 fade 255\n");
}

TEST_F(TraceMemory, TheCountsLineIsPrintedEvery300FramesWithTheUsedAttackPlaces) {
  setenv("VESK_TRACE_COUNTS", "1", 1);
  traces.configure();
  // The event and draw zone as last told: only the counts lines follow.
  rt->mem.set8(A::kArea, 3);
  // Matching what memory holds keeps beforeTick from seeing a change and printing its event and
  // zone lines.
  traces.event = 3;
  traces.zone = rt->mem.s8(A::kCameraZone);
  rt->mem.set16(A::kLiveEnemies, 4);
  rt->mem.set16(A::kEnemyCount, 9);
  rt->mem.set32(A::kCameraBehaviour, 2);
  rt->mem.set32(rt->seat_record(0) + 12, 3);
  // The script's operation 7, whose routine is the table's eighth word.
  rt->mem.set32(A::kScriptOp, 0x520A00);
  rt->mem.set32(0x520A00, 7);
  rt->mem.set32(A::kEventOperations + 4 * 7, 0x66F50);
  // Places are 20 bytes apart and a nonzero first byte marks one as used. All 16 are cleared first
  // so that nothing left from the boot joins the list.
  for (std::uint32_t k = 0; k < 16; ++k) rt->mem.set8(A::kAttackPlaces + 20 * k, 0);
  for (const std::uint32_t k : {0u, 5u, 13u, 14u}) rt->mem.set8(A::kAttackPlaces + 20 * k, 1);
  const std::string op = rt->routineName(0x66F50);
  // The neighbours 299 and 301 must stay silent; 300 and 600 are multiples of the period.
  for (const std::uint64_t f : {299ull, 300ull, 301ull, 600ull}) {
    rt->frameNumber = f;
    traces.beforeTick(*rt, out);
  }
  EXPECT_EQ(text(out), "frame 300 event 3 alive 4 count 9 op " + op + " cam sub 2 slots 0 5 13 lives 3\n" +
                           "frame 600 event 3 alive 4 count 9 op " + op + " cam sub 2 slots 0 5 13 lives 3\n")
      << "the overflow place 14 is left out";
  EXPECT_EQ(vesk::HeadlessTraces::eventOpName(*rt, 0x520A00), op) << "the routine, not the operation's number";
}

TEST_F(TraceMemory, ThePlayerCutScenesStartEndAndTheirRoutineIsTold) {
  traces.scenes = true;
  // Player 1 is seat 0, and the word at 176 in the seat record holds the scene routine that the
  // trace follows.
  const std::uint32_t routine = rt->seat_record(0) + 176;
  rt->mem.set32(routine, 0);
  rt->mem.set32(rt->seat_record(1) + 176, 0);
  rt->sceneCount = 0;
  // -1 stands for no scene; with the counter at 0 and both routines 0, the first call has nothing
  // to tell.
  rt->playerScenes = {-1, -1};
  rt->mem.set8(A::kChapter, 1);
  rt->mem.set8(A::kArea, 4);
  rt->frameNumber = 50;
  traces.afterTick(*rt, out);
  EXPECT_EQ(text(out), "") << "nothing has begun";
  // A start: the counter moves, player 1's routine lies in scene 2's window.
  rt->sceneCount = 1;
  rt->playerScenes[1] = 7;
  rt->mem.set32(routine, 0x4BFB0);
  rt->frameNumber = 51;
  traces.afterTick(*rt, out);
  // An unchanged frame in the middle, which must add no line.
  rt->frameNumber = 52;
  traces.afterTick(*rt, out);
  rt->mem.set32(routine, 0);
  rt->frameNumber = 53;
  traces.afterTick(*rt, out);
  // The start takes its number, 07, from playerScenes, while the end takes 02 from the window the
  // routine's address lay in. The chapter byte 1 is printed as 2, the event byte as it is.
  EXPECT_EQ(text(out),
            "frame 51: player cut-scene 07 starts (chapter 2, event 4, routine 0x4BFB0)\n"
            "frame 51: player 1's scene routine 0x4BFB0\n"
            "frame 53: player cut-scene 02 ends\n"
            "frame 53: player 1's scene routine 0x0\n");
}

TEST_F(TraceMemory, TheEnemiesTraceFollowsItsPeriod) {
  EXPECT_EQ(vesk::HeadlessTraces::enemiesPeriod(nullptr), 60u);
  EXPECT_EQ(vesk::HeadlessTraces::enemiesPeriod("30"), 30u);
  // Zero, negative and unreadable values all fall back to 60.
  for (const char* bad : {"0", "-5", "x"}) EXPECT_EQ(vesk::HeadlessTraces::enemiesPeriod(bad), 60u) << bad;
  setenv("VESK_TRACE_ENEMIES", "", 1);
  // With no objects to list, each period prints a single camera line, so counting "frame " lines
  // counts periods.
  rt->depthObjects.clear();
  const auto cameraFrames = [&](const char* every) {
    if (every)
      setenv("VESK_TRACE_EVERY", every, 1);
    else
      unsetenv("VESK_TRACE_EVERY");
    // Called again for each case because the period is read from the environment here.
    traces.configure();
    clearStreams();
    for (std::uint64_t f = 1; f <= 120; ++f) {
      rt->frameNumber = f;
      traces.afterFrame(*rt, 0, out);
    }
    return linesWith(text(out), "frame ").size();
  };
  // Frames 1 to 120 hold two multiples of 60 and four of 30.
  EXPECT_EQ(cameraFrames(nullptr), 2u);
  EXPECT_EQ(cameraFrames("30"), 4u);
  EXPECT_EQ(cameraFrames("0"), 2u) << "no division by 0";
  EXPECT_EQ(cameraFrames("-5"), 2u);
}

TEST_F(TraceMemory, TheObjectsOfTheCameraLineTheListedOnesAndThePreyFollowIt) {
  setenv("VESK_TRACE_ENEMIES", "", 1);
  setenv("VESK_TRACE_OBJ", "51A000,51B000,", 1);
  traces.configure();
  rt->mem.setf32(A::kCameraPosition, 1.5f);
  rt->mem.setf32(A::kCameraPosition + 4, -2);
  // One decimal is printed, and 300.25 is an exact tie that rounds to the even digit, giving
  // 300.2.
  rt->mem.setf32(A::kCameraPosition + 8, 300.25f);
  rt->mem.set32(A::kCameraHeading, 0x4000);
  task(0x510000, 0x70000, 10, 20, 30, 2);
  rt->mem.set8(0x510000 + 742, 3);
  // Read as a signed byte, so 0xFF is printed as attack_slot -1.
  rt->mem.set8(0x510000 + 743, 0xFF);
  rt->mem.setf32(0x510000 + 64, 99.5f);
  rt->mem.set16(0x510000 + 208, 4);
  rt->mem.set16(0x510000 + 244, 5);
  rt->mem.set16(0x510000 + 246, 6);
  rt->mem.set16(0x510000 + 100, 7);
  rt->mem.set32(0x510000 + 48, 0x8000);
  rt->mem.set32(0x510000 + 912, 0x512000);  // its prey, a task in work memory
  task(0x511000, 0x70100, -1, 0, 2, 1);
  rt->mem.set32(0x511000 + 912, 0x400000);  // outside work memory: no prey
  task(0x512000, 0x70200, 4, 5, 6, 0);
  rt->mem.set32(0x512000 + 88, 0x11);
  rt->mem.set32(0x512000 + 12, 0xBEEF);
  task(0x51A000, 0x70300, 7, 8, 9, 3);
  rt->mem.set16(0x51A000 + 112, 40);
  rt->mem.set16(0x51A000 + 114, 50);
  // Sets the order of the object lines. The task at 0x51A000 is left out, so its line can come
  // from VESK_TRACE_OBJ alone.
  rt->depthObjects = {0x510000, 0x511000};
  rt->frameNumber = 120;
  traces.afterFrame(*rt, 0, out);
  const std::vector<std::string> lines = linesWith(text(out), "");
  // One camera line, two objects, two listed addresses and one prey; the second object adds no
  // prey line.
  ASSERT_EQ(lines.size(), 6u) << text(out);
  EXPECT_EQ(lines[0], "frame 120 camera 1.5 -2.0 300.2 heading 0x4000");
  EXPECT_EQ(lines[1],
            "  obj 0x510000 routine 0x70000 pos 10.0 20.0 30.0 state 2 slot 3 attack_slot -1 view_z 99.5 motion 4 "
            "frame 5 sub 6 action 7 heading 0x8000");
  EXPECT_TRUE(lines[2].starts_with("  obj 0x511000 routine 0x70100 pos -1.0 0.0 2.0 state 1 ")) << lines[2];
  EXPECT_EQ(lines[3], "    obj 0x51A000 routine 0x70300 pos 7.0 8.0 9.0 state 3 motion 0 frame 0 flags 0x0 magic 0x0 "
                      "hp 40 / 50");
  // Nothing was written at 0x51B000, so the rest of its line is not checked.
  EXPECT_TRUE(lines[4].starts_with("    obj 0x51B000 routine ")) << "the trailing comma ends the list";
  EXPECT_EQ(lines[5], "    prey of 0x510000: 0x512000 routine 0x70200 pos 4.0 5.0 6.0 flags 0x11 magic 0xBEEF");
}

TEST_F(TraceMemory, TheHangLineFollowsItsTaskEveryPassAndNoTraceFaults) {
  traces.hang = true;
  traces.hangTask = 0x513000;
  task(0x513000, 0x71234, 1, 2, 3, -2);
  // The bits of 1.0f, expected back as raw hex: the hang line prints this word without converting
  // it.
  rt->mem.set32(0x513000 + 44, 0x3F800000);
  rt->mem.set32(0x513000 + 48, 0xAB);
  rt->mem.set32(0x513000 + 52, 0xCD);
  rt->mem.set32(0x513000 + 80, static_cast<std::uint32_t>(-3));
  rt->mem.set32(0x513000 + 84, 0x1F);
  rt->mem.set16(0x513000 + 208, 9);
  rt->mem.set16(0x513000 + 244, 10);
  rt->mem.set32(0x513000 + 88, 0x101);
  rt->mem.setf32(A::kCameraPosition, 0.5f);
  rt->mem.setf32(A::kCameraPosition + 4, 0);
  rt->mem.setf32(A::kCameraPosition + 8, -1);
  // Two frames in a row, neither a multiple of 60, show that the hang line has no period.
  for (const std::uint64_t f : {7ull, 8ull}) {
    rt->frameNumber = f;
    traces.afterFrame(*rt, 0, out);
  }
  EXPECT_EQ(text(out),
            "hang 7 71234 -2 1.0000 2.0000 3.0000 3F800000 AB CD -3 1F 9 10 101 0.500 0.000 -1.000\n"
            "hang 8 71234 -2 1.0000 2.0000 3.0000 3F800000 AB CD -3 1F 9 10 101 0.500 0.000 -1.000\n");

  // Addresses off the map read as 0 and leave the fault record alone.
  clearStreams();
  // Cleared first so that a fault seen afterwards can come from the traces alone.
  rt->mem.fault = false;
  traces.hangTask = 0xF0000000;
  setenv("VESK_TRACE_OBJ", "F0001000", 1);
  traces.enemies = true;
  // The prey begins just below 0x600000, so its later fields run past that address: its flags, at
  // offset 88, lie at 0x600048.
  rt->mem.set32(0x510000 + 912, 0x5FFFF0);
  rt->depthObjects = {0xF0002000, 0x510000};
  // A multiple of the default period, so the camera and object lines are printed along with the
  // hang line.
  rt->frameNumber = 60;
  traces.afterFrame(*rt, 0, out);
  EXPECT_FALSE(rt->mem.fault);
  // The leading line break requires other lines before the hang line, which the enemies trace
  // supplies.
  EXPECT_NE(text(out).find("\nhang 60 0 0 0.0000 0.0000 0.0000 0 0 0 0 0 0 0 0 "), std::string::npos) << text(out);
  EXPECT_NE(text(out).find("  obj 0xF0002000 routine 0x0 pos 0.0 0.0 0.0 state 0 "), std::string::npos);
}

}  // namespace
