// The sound-command ring and the top-level mode dispatch.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "tests/support/runtime_board.h"

namespace {

using U = std::uint32_t;

constexpr U kCount = 0x512344, kRead = 0x512348, kWrite = 0x51234C, kHold = 0x512350;
constexpr U kMode = 0x51F494, kSubMode = 0x51F4C8;

struct SoundTest : ::testing::Test, vesk::test::RuntimeBoard {
  vesk::test::CueAudio audio;
  std::vector<U> log;
  std::vector<std::pair<std::uint64_t, U>> record;
};

TEST_F(SoundTest, SixteenCuesQueueFifteenThenOneIsHandedOnEachFrame) {
  audio.boardOn = true;
  rt.audio = &audio;
  for (U i = 0; i < 16; ++i) rt.sound_cue(0xA00100 + i);
  EXPECT_EQ(mem.u32(kCount), 15u);
  EXPECT_EQ(mem.u32(kWrite), 15u);
  EXPECT_TRUE(audio.cues.empty()) << "the board takes them from the ring";
  rt.frame_one();
  rt.frame_one();
  EXPECT_EQ(audio.cues, (std::vector<U>{0xA00100, 0xA00101}));
  EXPECT_EQ(mem.u32(kCount), 13u);
  for (int i = 0; i < 20; ++i) rt.frame_one();
  ASSERT_EQ(audio.cues.size(), 15u);
  EXPECT_EQ(audio.cues.back(), 0xA0010Eu) << "the sixteenth was dropped";
  EXPECT_EQ(mem.u32(kCount), 0u);
}

TEST_F(SoundTest, HoldWordBlocksTheDrainAndLeavesTheRing) {
  audio.boardOn = true;
  rt.audio = &audio;
  rt.sound_cue(0xA00001);
  rt.sound_cue(0xA00002);
  mem.set32(kHold, 1);
  rt.sound_queue_drain();
  EXPECT_TRUE(audio.cues.empty());
  EXPECT_EQ(mem.u32(kCount), 2u);
  EXPECT_EQ(mem.u32(kRead), 0u);
  rt.sound_cue(0xA00003);
  EXPECT_EQ(mem.u32(kHold), 0u) << "a queued command clears the hold";
  rt.sound_queue_drain();
  EXPECT_EQ(audio.cues, std::vector<U>{0xA00001});
}

TEST_F(SoundTest, SendThreeBypassesTheRing) {
  audio.boardOn = true;
  rt.audio = &audio;
  rt.sound_cue(0xA00001);
  rt.sound_send3(0xA00777);
  EXPECT_EQ(audio.cues, std::vector<U>{0xA00777});
  EXPECT_EQ(mem.u32(kCount), 1u);
}

TEST_F(SoundTest, ResetEmptiesTheRingAndItsCount) {
  audio.boardOn = true;
  rt.audio = &audio;
  // Each chapter start resets the ring; the count must not outlive it, or the
  // ring would soon take no command at all.
  for (int chapter = 0; chapter < 8; ++chapter) {
    for (U i = 0; i < 5; ++i) rt.sound_cue(0xA00000 + i);
    rt.sound_queue_reset();
  }
  EXPECT_EQ(mem.u32(kCount), 0u);
  rt.sound_queue_drain();
  EXPECT_TRUE(audio.cues.empty()) << "the next drain finds the ring empty";
  for (U i = 0; i < 15; ++i) rt.sound_cue(0xA00200 + i);
  EXPECT_EQ(mem.u32(kCount), 15u);
}

TEST_F(SoundTest, CommandsWithoutTheBoardGoWhereTheyAreAttached) {
  struct Case {
    const char* name;
    bool withAudio, withLog, withRecord, bossLeadIn, survival, send3;
    std::vector<U> audio, log;
    std::vector<std::pair<std::uint64_t, U>> record;
  };
  const std::vector<Case> cases = {
      {"audio and log", true, true, true, false, false, false, {7}, {7}, {}},
      {"log and record", false, true, true, false, false, false, {}, {7}, {{3, 7}}},
      {"record alone", false, false, true, false, false, false, {}, {}, {{3, 7}}},
      {"nothing attached", false, false, false, false, false, false, {}, {}, {}},
      {"boss lead-in", true, true, true, true, false, false, {}, {}, {}},
      {"send3 to audio", true, true, false, false, false, true, {7}, {7}, {}},
      {"send3 in survival's lead-in", true, true, true, false, true, true, {}, {}, {}},
      {"send3 in the boss lead-in", true, true, true, true, false, true, {}, {}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    audio.cues.clear();
    log.clear();
    record.clear();
    rt.audio = c.withAudio ? &audio : nullptr;
    rt.cueLog = c.withLog ? &log : nullptr;
    rt.cueRecord = c.withRecord ? &record : nullptr;
    rt.bossMode = c.bossLeadIn;
    rt.bossNextOn = c.bossLeadIn;
    rt.survival.state = c.survival ? 1 : 0;
    rt.frameNumber = 3;
    if (c.send3)
      rt.sound_send3(7);
    else
      rt.sound_cue(7);
    EXPECT_EQ(audio.cues, c.audio);
    EXPECT_EQ(log, c.log);
    EXPECT_EQ(record, c.record);
  }
}

using ModeFrameTest = SoundTest;

TEST_F(ModeFrameTest, ModeAndSubModeChooseTheRoutine) {
  // A routine shows by its log line or, in the game-over mode, by the
  // sub-mode it leaves.
  struct Case {
    std::uint16_t mode, sub;
    const char* line;
    int subAfter = -1;
  };
  const Case cases[] = {
      {4, 9, "ranking: name entry"},
      {5, 0, nullptr, 1},
      {5, 4, nullptr, 5},
      {5, 7, nullptr, 7},
      {4, 0, "attract: start pressed, Chapter 1 with 2 player(s)"},
      {0, 0, "attract: mode 0 not ported (skipped)"},
      {1, 0, "game mode 0 (next_mode from 1)"},
  };
  for (const Case& c : cases) {
    vesk::test::RuntimeBoard board;
    board.mem.set16(kMode, c.mode);
    board.mem.set16(kSubMode, c.sub);
    board.rt.game_mode_frame();
    if (c.line)
      EXPECT_TRUE(board.said(c.line)) << c.mode << "/" << c.sub;
    else
      EXPECT_EQ(board.mem.u16(kSubMode), c.subAfter) << c.mode << "/" << c.sub;
  }
}

TEST_F(ModeFrameTest, SetModeKeepsTheOldModeAndLogsTheNew) {
  mem.set16(kMode, 1);
  rt.set_mode(5);
  EXPECT_EQ(rt.modeBeforeSet, 1);
  EXPECT_TRUE(said("game mode 5"));
}

TEST_F(ModeFrameTest, SurvivalGameOverHoldsInPlaceOfTheRouteMap) {
  mem.map(0x100A000, 0x1000);
  for (U i = 0; i < 8; ++i) mem.set16(0x51E8F4 + 2 * i, static_cast<std::uint16_t>(0x100 + i));
  rt.survivalRunning = 1;
  mem.set16(kMode, 5);
  mem.set16(kSubMode, 2);
  mem.set16(0x51F702, 1);  // a fade left running
  rt.game_mode_frame();
  EXPECT_EQ(mem.u16(kSubMode), 3);
  EXPECT_EQ(mem.u32(0x5433E4), 300u);
  EXPECT_EQ(mem.u16(0x51F702), 0) << "the fade was finished";
  EXPECT_EQ(mem.u32(0x517CA4), 32u);
  EXPECT_EQ(mem.u16(0x100A00E), 0x107) << "layer words copied";

  mem.set32(0x5433E4, 2);
  rt.game_mode_frame();
  EXPECT_EQ(mem.u32(0x5433E4), 1u);
  EXPECT_EQ(mem.u16(kSubMode), 3);
  rt.game_mode_frame();
  EXPECT_EQ(mem.u32(0x5433E4), 0u);
  EXPECT_EQ(mem.u16(kSubMode), 4);
  rt.game_mode_frame();
  EXPECT_EQ(mem.u32(0x5433E4), 0u) << "the count stops at 0";
}

TEST_F(ModeFrameTest, FadeFinishDoesNothingWithoutAFade) {
  mem.set32(0x517CA8, 5);
  rt.palette_fade_finish();
  EXPECT_EQ(mem.u32(0x517CA8), 5u);
  EXPECT_EQ(mem.u32(0x517CA4), 0u);
}

}  // namespace
