// The gun input in place of the arcade's input task, and the title screen's
// pulls, on a synthetic board: the seats' GunInput as their player records
// get it, the recorded streams of the attract demo and the lesson, START
// presses and their countdowns.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <limits>
#include <vector>

#include "game/runtime/diff_replay.h"
#include "port/layout.h"
#include "tests/support/child_process.h"
#include "tests/support/fresh_process.h"
#include "tests/support/runtime_board.h"

namespace {

using vesk::game::Runtime;
using vesk::port::A;
using vesk::test::exitedWith;
using vesk::test::runInChild;
using U = std::uint32_t;

constexpr U kSeat0 = 0x51F284;
constexpr U kSeat2 = 0x50C104;
constexpr U kSwitch0 = 0x51F99C;
constexpr U kSwitch2 = 0x50C354;
constexpr std::uint16_t kStart = 0x800;
constexpr char kStandIn[] = "player_input_update (the mouse as the light gun)";

struct InputTest : ::testing::Test, vesk::test::RuntimeBoard {
  InputTest() { mem.set16(A::kMode, 4); }
  // One runtime frame's input.
  void frame() {
    ++rt.frameNumber;
    rt.input_task_stand_in(0);
  }
  std::int16_t s16(U a) { return static_cast<std::int16_t>(mem.u16(a)); }
};

TEST_F(InputTest, AimOnAndOffTheScreenAndTheReloadGesture) {
  constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
  constexpr float kInf = std::numeric_limits<float>::infinity();
  struct Case {
    const char* what;
    std::uint8_t onScreen, fire;
    float x, y;
    std::int16_t aimX, aimY;
    bool reload;
  } cases[] = {
      {"on screen, truncated toward zero", 1, 0, 123.7f, -5.9f, 123, -5, false},
      {"an on-screen shot", 1, 1, 10.0f, 20.0f, 10, 20, false},
      {"off screen, whatever x and y hold", 0, 0, 12.0f, 34.0f, 1000, 1000, false},
      {"an off-screen pull reloads", 0, 1, 12.0f, 34.0f, 1000, 1000, true},
      {"far out of range is clamped", 1, 0, 1e9f, -1e9f, 32767, -32768, false},
      {"NaN counts as off screen", 1, 0, kNaN, 5.0f, 1000, 1000, false},
      {"+inf counts as off screen", 1, 0, 5.0f, kInf, 1000, 1000, false},
      {"a pull at -inf is a reload", 1, 1, -kInf, 5.0f, 1000, 1000, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    mem.set8(kSeat0 + 0x3D, 0xEE);
    mem.set8(kSeat0 + 0x3E, 3);
    const auto onBefore = rt.shotsOnScreen[0];
    const auto offBefore = rt.shotsOffScreen[0];
    rt.gunInput[0] = {c.onScreen, c.fire, c.x, c.y, 0};
    frame();
    EXPECT_EQ(s16(kSeat0 + 0x34), c.aimX);
    EXPECT_EQ(s16(kSeat0 + 0x36), c.aimY);
    const bool seen = c.aimX != 1000;
    EXPECT_EQ(mem.u8(kSeat0 + 0x3C), seen ? 1 : 0);
    EXPECT_EQ(mem.u16(kSeat0 + 0x48), c.fire);
    EXPECT_EQ(mem.u8(0x5430A0), c.fire);
    EXPECT_EQ(mem.u8(kSeat0 + 0x3D), c.reload ? 6 : 0xEE);
    EXPECT_EQ(mem.u8(kSeat0 + 0x3E), c.reload ? 0 : 3);
    EXPECT_EQ(rt.shotsOnScreen[0] - onBefore, c.fire && seen ? 1 : 0);
    EXPECT_EQ(rt.shotsOffScreen[0] - offBefore, c.fire && !seen ? 1 : 0);
  }
}

TEST_F(InputTest, AReloadFillsTheMagazineOfTheCharacterOrTheWeapon) {
  rt.pcMode = 1;
  rt.seatCharacters = {5, 2, 1, 1};  // Tamsel (12 rounds), G (2)
  rt.fullRoundsOverride[1] = 0;
  for (int s = 0; s < 2; ++s) rt.gunInput[static_cast<std::size_t>(s)] = {0, 1, 0, 0, 0};
  frame();
  EXPECT_EQ(mem.u8(kSeat0 + 0x3D), 12);
  EXPECT_EQ(mem.u8(kSeat0 + 204 + 0x3D), 2);
  // The extra modes' weapon sets its own magazine.
  rt.fullRoundsOverride[1] = 30;
  frame();
  EXPECT_EQ(mem.u8(kSeat0 + 204 + 0x3D), 30);
}

TEST_F(InputTest, FourSeatCoopWritesTheBackSeatsInTheirOwnRegion) {
  rt.coop4 = 1;
  mem.set8(0x50C315 + 28, 7);  // seat 3's hit byte
  rt.gunInput[3] = {1, 1, 40.0f, 50.0f, 0};
  rt.startLatch[3] = 1;
  frame();
  EXPECT_EQ(s16(kSeat2 + 204 + 0x34), 40);
  EXPECT_EQ(s16(kSeat2 + 204 + 0x36), 50);
  EXPECT_EQ(mem.u8(0x50C341), 1) << "seat 3's shot byte";
  EXPECT_EQ(mem.u8(0x50C315 + 28), 0) << "seat 3's hit byte";
  EXPECT_EQ(mem.u16(kSwitch2 + 2) & kStart, kStart);
  // Without the co-op the back seats are left alone.
  rt.coop4 = 0;
  rt.gunInput[3].x = 90.0f;
  frame();
  EXPECT_EQ(s16(kSeat2 + 204 + 0x34), 40);
}

TEST_F(InputTest, StartLastsExactlyOneInputFrameAndNeverInBossTimeAttack) {
  mem.set16(kSwitch0, 0x0101);
  rt.startLatch[0] = 1;
  frame();
  EXPECT_EQ(mem.u16(kSwitch0), 0x0901);
  EXPECT_EQ(rt.startPresses[0], 1);
  frame();
  EXPECT_EQ(mem.u16(kSwitch0), 0x0101) << "the press is over, the other bits stay";

  logic.bossMode = 3;
  rt.startLatch[0] = 1;
  frame();
  EXPECT_EQ(mem.u16(kSwitch0) & kStart, 0);
  EXPECT_EQ(rt.startLatch[0], 0) << "the press is used up";
}

TEST_F(InputTest, EveryLiveCallIsOneStandInHit) {
  mem.set32(A::kDemoPlayback, 1);  // mode 4 plays nothing back
  for (int i = 0; i < 3; ++i) frame();
  const auto& hit = rt.boundary.hits().at(kStandIn);
  EXPECT_EQ(hit.calls, 3u);
  EXPECT_EQ(hit.address, 0x5DF0u);
  EXPECT_STREQ(hit.kind, "stand-in");
  EXPECT_EQ(rt.inputFrames, 3);
  EXPECT_EQ(mem.u32(A::kDemoPlayback), 0u);
  EXPECT_EQ(mem.u8(A::kShotState), 2);
}

TEST_F(InputTest, AComparisonReplayTakesTheArcadeReadingInstead) {
  vesk::game::DiffReplay replay;
  rt.diffReplay = &replay;
  rt.gunInput[0] = {1, 1, 10.0f, 10.0f, 0};
  frame();
  rt.diffReplay = nullptr;
  EXPECT_EQ(rt.boundary.hits().count(kStandIn), 0u);
  EXPECT_EQ(rt.boundary.missingCounts().at("player_input_update_arcade"), 1u);
  EXPECT_EQ(mem.u16(kSeat0 + 0x48), 0) << "the live path did not run";
  EXPECT_EQ(rt.inputFrames, 0);
}

// The attract demo (mode 3) and the lesson (mode 8) with their recorded
// streams: two 16-byte records of distinct bytes, in the program region.
struct PlaybackTest : InputTest {
  static constexpr U kStream = 0x100000;
  PlaybackTest() {
    for (U i = 0; i < 32; ++i) mem.set8(kStream + i, static_cast<std::uint8_t>(0x10 + i));
    mem.set32(A::kDemoPlayback, 1);
  }
  // A word of the stream, as the arcade program stores it.
  std::uint16_t in16(U offset) { return mem.u16(kStream + offset); }
};

TEST_F(PlaybackTest, TheLessonCopiesAimAndButtonEdges) {
  mem.set16(A::kMode, 8);
  mem.set32(0x51F5F8, kStream);
  mem.set16(kSeat0 + 0x44, 0x1717);  // the buttons before
  frame();
  EXPECT_EQ(mem.u16(kSeat0 + 0x38), in16(0));
  EXPECT_EQ(mem.u16(kSeat0 + 0x3A), in16(2));
  EXPECT_EQ(mem.u16(kSeat0 + 0x44), in16(4));
  EXPECT_EQ(mem.u16(kSeat0 + 0x46), 0x1717);
  EXPECT_EQ(mem.u16(kSeat0 + 0x48), in16(4) & ~0x1717);
  EXPECT_EQ(mem.u16(kSeat0 + 0x4A), 0x1717 & ~in16(4));
  EXPECT_EQ(mem.u16(kSeat0 + 204 + 0x38), in16(8));
  EXPECT_EQ(mem.u16(kSeat0 + 204 + 0x44), in16(12));
  EXPECT_EQ(mem.u32(0x51F5F8), kStream) << "no advance while 0x51F5FC is clear";
  EXPECT_EQ(rt.boundary.hits().at(kStandIn).calls, 1u);
  EXPECT_EQ(rt.inputFrames, 1);

  mem.set32(0x51F5FC, 1);
  frame();
  EXPECT_EQ(mem.u32(0x51F5F8), kStream + 16);
  frame();
  EXPECT_EQ(mem.u16(kSeat0 + 0x38), in16(16)) << "the second record";
}

TEST_F(PlaybackTest, TheDemoCopiesItsBytesInTheirOrder) {
  mem.set16(A::kMode, 3);
  mem.set32(0x51F600, kStream);
  mem.set32(0x51F5FC, 1);
  frame();
  const U p1 = kSeat0, p2 = kSeat0 + 204;
  EXPECT_EQ(mem.u8(p1 + 0x56), 0x10);
  EXPECT_EQ(mem.u8(p1 + 0x59), 0x11);
  EXPECT_EQ(mem.u8(p1 + 0x57), 0x12);
  EXPECT_EQ(mem.u8(p1 + 0x58), 0x13);
  EXPECT_EQ(mem.u16(p1 + 0x5A), in16(4));
  EXPECT_EQ(mem.u16(p1 + 0x5C), in16(6));
  EXPECT_EQ(mem.u8(p2 + 0x56), 0x18);
  EXPECT_EQ(mem.u8(p2 + 0x59), 0x19);
  EXPECT_EQ(mem.u16(p2 + 0x5C), in16(14));
  EXPECT_EQ(mem.u32(0x51F600), kStream + 16);
}

TEST_F(PlaybackTest, APullInTheDemoOrTheLessonIsStartAtOnce) {
  for (std::uint16_t mode : {3, 8}) {
    SCOPED_TRACE(mode);
    mem.set16(A::kMode, mode);
    rt.gunInput[1] = {1, 1, 0, 0, 0};
    frame();
    EXPECT_EQ(mem.u16(kSwitch0 + 2) & kStart, kStart);
    EXPECT_EQ(mem.u16(kSwitch0) & kStart, 0);
    rt.gunInput[1].fire = 0;
    frame();
    EXPECT_EQ(mem.u16(kSwitch0 + 2) & kStart, 0);
  }
  // Live, in the ranking, too; in the game a pull is only a shot.
  mem.set32(A::kDemoPlayback, 0);
  mem.set16(A::kMode, 6);
  rt.gunInput[0] = {1, 1, 0, 0, 0};
  frame();
  EXPECT_EQ(mem.u16(kSwitch0) & kStart, kStart);
  mem.set16(A::kMode, 4);
  frame();
  EXPECT_EQ(mem.u16(kSwitch0) & kStart, 0);
}

// Each of these sets or clears VESK_TITLE_CODE, so it runs in a child of its
// own and leaves the other tests' environment alone; the child's exit code
// carries what it saw.

// The frame of the last START press that reached the switch words, or 255
// when their count is not `presses`. In a frame the input task runs before
// the title screen.
int startFrameInTitle(const std::vector<std::pair<int, int>>& pulls, int presses) {
  unsetenv("VESK_TITLE_CODE");
  vesk::test::RuntimeBoard b;
  b.mem.set16(A::kMode, 2);
  int last = 0, count = 0;
  for (int f = 0; f < 150; ++f) {
    ++b.rt.frameNumber;
    b.rt.input_task_stand_in(0);
    for (int s = 0; s < 2; ++s) {
      if (b.mem.u16(kSwitch0 + 2 * static_cast<U>(s)) & kStart) {
        ++count;
        last = f;
      }
      b.rt.gunInput[static_cast<std::size_t>(s)].fire = 0;
    }
    for (auto [frame, seat] : pulls)
      if (frame == f) b.rt.gunInput[static_cast<std::size_t>(seat)].fire = 1;
    b.rt.title_input();
  }
  return count == presses ? last : 255;
}

TEST(TitleInput, APullBecomesStart46FramesAfterTheLastPull) {
  struct Case {
    const char* what;
    std::vector<std::pair<int, int>> pulls;  // frame, seat
    int presses, lastFrame;
  };
  const Case cases[] = {
      {"two pulls 30 frames apart give one START", {{0, 0}, {30, 0}}, 1, 76},
      {"a pull of seat 1 restarts seat 0's running countdown", {{0, 0}, {20, 1}}, 2, 66},
      {"an idle countdown is not restarted", {{0, 1}, {60, 0}}, 2, 106},
  };
  for (const auto& c : cases)
    EXPECT_EQ(runInChild([&] { return startFrameInTitle(c.pulls, c.presses); }), exitedWith(c.lastFrame))
        << c.what;
}

// From a new runtime's first frame, frame 0, on.
TEST(TitleInput, TheCountdownStepsOncePerRuntimeFrame) {
  vesk::test::RuntimeBoard b;
  b.mem.set16(A::kMode, 2);
  b.rt.startDelay = {2, 0};
  b.rt.title_wait_step();
  b.rt.title_wait_step();
  EXPECT_EQ(b.rt.startDelay[0], 1);
  // In the game the countdown ends without a press.
  b.mem.set16(A::kMode, 4);
  b.rt.frameNumber = 1;
  b.rt.title_wait_step();
  EXPECT_EQ(b.rt.startDelay[0], 0);
  EXPECT_EQ(b.rt.startLatch[0], 0);
}

// The code is read at the first call, once for the process: a variable
// cleared after it still plays, in a fresh copy of the test program that no
// earlier call has decided.
TEST(TitleInput, AScriptedCodeReadAtTheFirstCallPullsEveryTenCallsFromThe61st) {
  vesk::test::inFreshProcess([] {
    setenv("VESK_TITLE_CODE", "LRx", 1);
    vesk::test::RuntimeBoard b;
    b.mem.set16(A::kMode, 2);
    int wrong = 0;
    for (int call = 1; call <= 120; ++call) {
      b.rt.gunInput[0].fire = 1;  // real pulls never reach the title
      b.rt.gunInput[1].fire = 1;
      b.rt.title_input();
      if (call == 1) unsetenv("VESK_TITLE_CODE");
      const bool p0 = b.mem.u16(0x51F518) & 1, p1 = b.mem.u16(0x51F534) & 1;
      const bool want0 = call == 61 || call == 81, want1 = call == 71;
      if (p0 != want0 || p1 != want1) ++wrong;
    }
    EXPECT_EQ(wrong, 0) << "calls whose trigger bits were wrong";
  });
}

TEST_F(InputTest, AStartPressLatchesTheSeatItBelongsTo) {
  struct Case {
    const char* what;
    int soloSeat2;
    bool vr;
    std::uint16_t mode;
    int seat, latched;  // -1: nothing latched
  } cases[] = {
      {"a plain press", 0, false, 4, 1, 1},
      {"a lone player on the second seat: seat 0's press is seat 1's", 1, false, 4, 0, 1},
      {"and seat 1's is seat 0's", 1, false, 4, 1, 0},
      {"also in game over", 1, false, 5, 0, 1},
      {"not in the attract", 1, false, 1, 0, 0},
      {"the back seats never trade", 1, false, 4, 2, 2},
      {"in VR seat 1 cannot join", 0, true, 4, 1, -1},
      {"in VR seat 0 can", 0, true, 4, 0, 0},
      {"in VR a traded press of seat 1 is seat 0's", 1, true, 4, 1, 0},
      {"a seat past the four", 0, false, 4, 4, -1},
      {"a negative seat", 0, false, 4, -1, -1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    rt.startLatch = {};
    rt.soloSeat2 = c.soloSeat2;
    rt.vrActive = c.vr;
    mem.set16(A::kMode, c.mode);
    rt.player_join(c.seat);
    for (int s = 0; s < 4; ++s) EXPECT_EQ(rt.startLatch[static_cast<std::size_t>(s)], s == c.latched ? 1 : 0) << s;
  }
}

TEST_F(InputTest, JointsComeFromTheTableByBodyType) {
  mem.set16(kSeat0 + 204, 3);
  mem.set32(0xC73C0 + 12, 17);
  EXPECT_EQ(rt.joints(kSeat0), 17u);
}

}  // namespace
