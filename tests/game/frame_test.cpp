// One game frame on a synthetic board.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "tests/support/fresh_process.h"
#include "tests/support/runtime_board.h"
#include "tests/support/temp_dir.h"

namespace {

using U = std::uint32_t;
using vesk::game::Runtime;

constexpr U kMode = 0x51F494, kSubMode = 0x51F4C8;
constexpr U kSeat0 = 0x51F284;
constexpr U kCurrentTask = 0x5122A8;
constexpr U kVblankQueue = 0x511FE0;

struct FrameTest : ::testing::Test, vesk::test::RuntimeBoard {
  vesk::test::CueAudio audio;
  FrameTest() {
    audio.boardOn = true;
    rt.audio = &audio;
  }
};

TEST_F(FrameTest, MillisecondClockRunsFromTheFirstFrame) {
  rt.frame();
  EXPECT_EQ(rt.msClock, 16);
  for (int i = 1; i < 60; ++i) rt.frame();
  EXPECT_EQ(rt.msClock, 1000);
  EXPECT_EQ(rt.frameNumber, 60u);
  EXPECT_EQ(mem.u32(0x51F428), 60u);
  EXPECT_EQ(mem.u32(0x51F794), 60u);
}

TEST_F(FrameTest, GameOverRunsOnlyTheModeFrameCameraCountAndOneDrain) {
  mem.set16(kMode, 5);
  mem.set16(kSubMode, 7);
  mem.set16(0x520796, 2);  // a hostage count rise: not looked at in game over
  rt.scoreDisplay = true;
  mem.setf32(0x51EA50 + 4 * 11, 9.5f);
  rt.sound_cue(0xA00001);
  rt.sound_cue(0xA00002);
  rt.drawModels.resize(3);
  rt.frame();
  EXPECT_EQ(rt.frameNumber, 1u);
  EXPECT_EQ(rt.camera[11], 9.5f);
  EXPECT_EQ(audio.cues, std::vector<U>{0xA00001});
  EXPECT_TRUE(rt.drawModels.empty());
  EXPECT_EQ(rt.hostagesSeen, 0);
  EXPECT_EQ(mem.u32(0x51F42C), 0u) << "the score display is left alone";
  EXPECT_EQ(mem.u32(0x520700), 0xFFFFFFFFu) << "the game-over wait counted";
}

TEST_F(FrameTest, FlowTraceWritesAChangedStateOnceAndSkipsGameOver) {
  // The trace is looked up by the first frame that asks for it in a
  // process: the checks run in a fresh one.
  vesk::test::inFreshProcess([this] {
    vesk::test::TempDir dir;
    const std::string path = (dir.path() / "flow.txt").string();
    setenv("VESK_TRACE_FLOW", path.c_str(), 1);
    mem.set16(kMode, 5);
    mem.set16(kSubMode, 7);
    rt.frame();
    EXPECT_FALSE(std::filesystem::exists(path)) << "game over frames do not trace";
    // The opening screen runs its (empty) task group in these frames.
    rt.introAllowed = true;
    mem.set32(0x53DE84, 100);
    mem.set32(0x53DE80, rt.task_group_create(0));
    mem.set16(kMode, 1);
    mem.set16(kSubMode, 2);
    mem.set16(0x520704, 3);
    mem.set8(0x51F9D0, 4);
    mem.set32(0x52092C, 0xC0FFEE);
    rt.frame();
    rt.frame();
    mem.set16(kSubMode, 3);
    rt.frame();
    unsetenv("VESK_TRACE_FLOW");
    std::ifstream in(path);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    EXPECT_EQ(lines, (std::vector<std::string>{"1 1 2 3 4 C0FFEE", "3 1 3 3 4 C0FFEE"}));
  });
}

TEST_F(FrameTest, DeveloperRowsApplyInTheirFrameUpToTheFirstBadPair) {
  // The switch is read by the first frame of a process: the checks run in a
  // fresh one.
  vesk::test::inFreshProcess([this] {
    setenv("VESK_DEV_ROWS", "2:5:7b,6:1,9:3b,x,8:8b", 1);
    rt.frame();
    rt.frame();
    EXPECT_TRUE(rt.bloodRows.empty()) << "not yet";
    rt.frame();
    unsetenv("VESK_DEV_ROWS");
    EXPECT_EQ(rt.bloodRows, (std::set<Runtime::I>{11, 19})) << "rows 5 and 9 marked; 8 after the bad pair is not";
  });
}

TEST_F(FrameTest, ScoreDisplayIsSwitchedOnInPlay) {
  mem.set16(kMode, 4);
  rt.scoreDisplay = true;
  rt.frame_one();
  EXPECT_EQ(mem.u32(0x51F42C), 7u);
}

TEST_F(FrameTest, ExceptionLeavingTheFrameStillDrainsAndIsNotCounted) {
  // A routine run from the vertical-blank queue ends "its" walk, but no walk is
  // running: the frame ends there and nothing leaves frame().
  const U task = rt.task_create(0x3333, 64);
  mem.set32(kCurrentTask, task);
  mem.set32(kVblankQueue, 0x14E70);
  rt.sound_cue(0xA00001);
  EXPECT_NO_THROW(rt.frame());
  EXPECT_EQ(rt.frameNumber, 0u);
  EXPECT_EQ(audio.cues, std::vector<U>{0xA00001});
  EXPECT_TRUE(said("frame 0: Unwind outside a task walk (0x3333)"));
  ASSERT_EQ(rt.boundary.hits().count("Unwind outside a task walk"), 1u);
  EXPECT_EQ(rt.boundary.hits().at("Unwind outside a task walk").address, 0x3333u);
  rt.frame();
  EXPECT_EQ(rt.frameNumber, 1u) << "the queue slot was cleared first; the next frame runs";
}

TEST_F(FrameTest, HostageRiseIsLoggedAndAFallIsNot) {
  struct Step {
    std::int16_t count;
    const char* line;
  };
  const Step steps[] = {{2, "hostage rescued: 2 this chapter (frame 0)"}, {2, nullptr}, {3, "hostage rescued: 3 this chapter (frame 2)"}, {0, nullptr}};
  for (const Step& s : steps) {
    logged.clear();
    mem.set16(0x520796, static_cast<std::uint16_t>(s.count));
    rt.frame();
    EXPECT_EQ(rt.hostagesSeen, s.count);
    std::vector<std::string> hostage;
    for (const auto& l : logged)
      if (l.rfind("hostage", 0) == 0) hostage.push_back(l);
    EXPECT_EQ(hostage, s.line ? std::vector<std::string>{s.line} : std::vector<std::string>{}) << s.count;
  }
}

TEST_F(FrameTest, CameraIsCopiedFromTheCurrentRecord) {
  mem.set32(0x51F620, 2);
  for (U i = 0; i < 12; ++i) {
    mem.setf32(0x51EA50 + 340 * 1 + 4 * i, -1.0f);
    mem.setf32(0x51EA50 + 340 * 2 + 4 * i, static_cast<float>(i) + 0.5f);
  }
  rt.frame();
  for (U i = 0; i < 12; ++i) EXPECT_EQ(rt.camera[i], static_cast<float>(i) + 0.5f) << i;
}

TEST_F(FrameTest, CameraTaskStoresTheCurrentCamerasMatricesInTheCoprocessor) {
  mem.set32(0x51F620, 1);
  const U record = 0x51EA50 + 340;
  for (U i = 0; i < 12; ++i) {
    mem.setf32(record + 4 * i, static_cast<float>(i) + 0.25f);
    mem.setf32(record + 48 + 4 * i, -static_cast<float>(i) - 2.0f);
  }
  rt.camera_task_stand_in(0);
  const auto slot = [&](int s, int k) { return gxu.bget(vesk::port::Gxu::kSlotBase + 12 * s + k); };
  for (U i = 0; i < 12; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(slot(1, static_cast<int>(i)), -static_cast<float>(i) - 2.0f);
    EXPECT_EQ(slot(0, static_cast<int>(i)), static_cast<float>(i) + 0.25f);
    EXPECT_EQ(rt.camera[i], static_cast<float>(i) + 0.25f);
  }
}

TEST_F(FrameTest, StuckBossLeadInEndsAfterFortyThousandExtraFrames) {
  mem.set16(kMode, 4);
  logic.bossMode = 3;
  rt.bossNextOn = 1;
  rt.frame();
  EXPECT_EQ(rt.frameNumber, 40001u);
  rt.gameEnded = 1;
  rt.frame();
  EXPECT_EQ(rt.frameNumber, 40002u) << "an ended game runs no lead-in";
}

TEST_F(FrameTest, SecondGunInVrShootsFromItsOwnMagazine) {
  rt.vrDual = true;
  mem.set16(kMode, 4);
  mem.set32(kSeat0, 5);
  mem.set8(kSeat0 + 61, 4);  // the right gun
  mem.set8(kSeat0 + 62, 1);
  rt.vrLeftPending = true;
  rt.vrLeftBefore();
  EXPECT_EQ(mem.u8(kSeat0 + 61), 6) << "the left gun's magazine is in the record";
  EXPECT_EQ(mem.u8(kSeat0 + 62), 0);
  mem.set8(kSeat0 + 61, 5);  // the game logic fires one round
  rt.vrLeftAfter();
  EXPECT_EQ(rt.vrLeftRounds, 5);
  EXPECT_EQ(rt.vrLeftShots, 1);
  EXPECT_EQ(rt.vrLeftReloads, 0);
  EXPECT_EQ(mem.u8(kSeat0 + 61), 4) << "the right gun's rounds are unchanged";
  EXPECT_EQ(mem.u8(kSeat0 + 62), 1);
  EXPECT_FALSE(rt.vrLeftPending);

  // Without a pull the right gun stays; a reload counts as one.
  rt.vrLeftBefore();
  EXPECT_EQ(mem.u8(kSeat0 + 61), 4);
  rt.vrLeftPending = true;
  rt.vrLeftBefore();
  mem.set8(kSeat0 + 61, 6);
  rt.vrLeftAfter();
  EXPECT_EQ(rt.vrLeftReloads, 1);

  // Out of play the left gun refills to the magazine size: with the
  // weapons of Survival, the first seat's weapon's (the SMG's).
  mem.set32(kSeat0, 4);
  rt.weapons.begin(rt, vesk::game::Weapons::Mode::Survival);
  rt.weapons.give(rt, 0, 1);
  ASSERT_TRUE(rt.weapons.select(rt, 0, 1));
  const int smg = rt.weapons.magazine(0, 1);
  ASSERT_NE(smg, 6);
  rt.vrLeftRounds = 1;
  rt.vrLeftPending = true;
  rt.vrLeftBefore();
  EXPECT_EQ(rt.vrLeftRounds, smg);
  EXPECT_FALSE(rt.vrLeftPending);
  // In PC Mode the first seat's character gives the size: 12 for Vardell 2.
  rt.pcMode = 1;
  rt.seatCharacters[0] = 3;
  rt.vrLeftBefore();
  EXPECT_EQ(rt.vrLeftRounds, smg) << "the weapon's magazine comes first";
  rt.weapons.end(rt);
  rt.vrLeftBefore();
  EXPECT_EQ(rt.vrLeftRounds, 12);
  rt.pcMode = 0;
  rt.vrLeftBefore();
  EXPECT_EQ(rt.vrLeftRounds, 6);
  EXPECT_EQ(rt.boundary.missingCounts().count("pm_table"), 0u);

  rt.vrDual = false;
  rt.vrLeftPending = true;
  rt.vrLeftBefore();
  EXPECT_FALSE(rt.vrLeftPending) << "a pull without the second gun is forgotten";
}

}  // namespace
