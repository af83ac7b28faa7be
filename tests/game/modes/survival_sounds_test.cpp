// Survival's sounds: its folder, the silent lead-in whose last music start
// plays when the arena starts, and the round sounds from its own files.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "game/modes/survival.h"
#include "lang/language.h"
#include "tests/support/temp_dir.h"
#include "tests/support/wav_file.h"
#include "tests/support/weapons_board.h"

namespace {

using U = std::uint32_t;
using vesk::game::SurvivalMode;

// Two music starts of the game's cue table (rows 17 and 18) and a shot.
constexpr U kMusicA = 0xA01009, kMusicB = 0xA0100A, kShot = 0xA01207;
constexpr U kOperations = 0xC6510, kScriptOp = 0x52092C, kScript = 0x1F0000, kWaitEnemiesAlive = 0x66F50;

std::string wavFile() { return vesk::test::toneWav(); }

struct SurvivalSounds : ::testing::Test, vesk::test::WeaponsBoard {
  SurvivalMode& s = rt.survival;
  vesk::test::CueAudio audio;
  vesk::test::TempDir root;

  SurvivalSounds() {
    std::string err;
    audio.init("", false, err);
    // The cue table (the commands the audio was given are its `cues`).
    std::vector<vesk::game::Audio::Cue>& table = audio.Audio::cues;
    table.assign(269, {1, "", 0});
    table[17] = {3, "", 4};
    table[18] = {3, "", 5};
    // The folder is searched once a run: each case searches its own roots.
    vesk::game::forgetSurvivalSoundDir();
    vesk::lang::setDataDirs({root.path().string()});
  }
  void TearDown() override {
    vesk::lang::setDataDirs({});
    vesk::game::forgetSurvivalSoundDir();
  }
  // A game whose script stands at an enemy wait, with one standing spawn.
  void leadIn() {
    s.arena = 0;
    s.startGame(rt, 1);
    mem.set16(0x51F494, 4);
    mem.set32(kOperations + 4 * 7, kWaitEnemiesAlive);
    mem.set32(kScript, 7);
    mem.set32(kScriptOp, kScript);
    const U task = 0x170000, record = 0x171000;
    mem.set32(task, 0x77410);
    mem.setf32(task + 40, 300);
    mem.set32(record, 1);
    s.captured(rt, task, record);
    audio.cues.clear();
  }
};

TEST_F(SurvivalSounds, TheFolderIsTheFirstDataRootThatHoldsIt) {
  vesk::test::TempDir second;
  second.write("data/survival/wave_start.wav", wavFile());
  vesk::lang::setDataDirs({root.path().string(), second.path().string()});
  const std::string found = (second.path() / "data" / "survival").string();
  EXPECT_EQ(vesk::game::survivalSoundDir(), found);
  root.write("data/survival/wave_start.wav", wavFile());
  EXPECT_EQ(vesk::game::survivalSoundDir(), found) << "searched once a run";
}

TEST_F(SurvivalSounds, TheLeadInIsSilentAndItsLastMusicPlaysWhenTheArenaStarts) {
  rt.audio = &audio;
  leadIn();
  rt.sound_cue(kMusicA);
  rt.sound_cue(kShot);
  rt.sound_cue(kMusicB);
  rt.sound_cue(kShot);
  EXPECT_TRUE(audio.cues.empty());
  EXPECT_TRUE(cues.empty());
  EXPECT_EQ(rt.survivalMusic, kMusicB);
  ASSERT_TRUE(s.eventFrame(rt));
  EXPECT_EQ(s.state, 2);
  EXPECT_EQ(cues, std::vector<U>{kMusicB}) << "the second start, once";
  rt.sound_cue(kShot);
  EXPECT_EQ(cues, (std::vector<U>{kMusicB, kShot})) << "play sounds";
}

TEST_F(SurvivalSounds, NoMusicInTheLeadInStartsNone) {
  rt.audio = &audio;
  leadIn();
  rt.sound_cue(kShot);
  ASSERT_TRUE(s.eventFrame(rt));
  EXPECT_TRUE(cues.empty());
}

TEST_F(SurvivalSounds, WithoutAudioTheLeadInIsSilentAndNotesNothing) {
  leadIn();
  rt.sound_cue(kMusicA);
  EXPECT_TRUE(cues.empty());
  EXPECT_EQ(rt.survivalMusic, 0u);
  ASSERT_TRUE(s.eventFrame(rt));
  EXPECT_TRUE(cues.empty());
}

TEST_F(SurvivalSounds, RoundsStartAndClearWithTheirOwnFiles) {
  root.write("data/survival/wave_start.wav", wavFile());
  root.write("data/survival/wave_clear.wav", wavFile());
  rt.audio = &audio;
  leadIn();
  ASSERT_TRUE(s.eventFrame(rt));
  EXPECT_EQ(audio.extraSource("wave_start"), "");
  s.breakFrames = 1;
  s.eventFrame(rt);
  EXPECT_EQ(s.state, 3);
  EXPECT_EQ(audio.extraSource("wave_start"), "file");
  EXPECT_EQ(audio.extraSource("wave_clear"), "");
  s.waveLeft = 0;
  s.eventFrame(rt);
  EXPECT_EQ(s.state, 2);
  EXPECT_EQ(audio.extraSource("wave_clear"), "file");
}

}  // namespace
