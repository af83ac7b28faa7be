// The sound board in the audio object, on the tone program of the board
// tests (tests/audio/board_programs/tone.S): mixed after the soft limit,
// rendered in the callback or ahead on its thread, its commands on the
// ring's clock, underruns, skips and its play clock.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <mutex>
#include <string>
#include <vector>

#include "game/audio/audio.h"
#include "tests/game/audio_fixture.h"
#include "tests/support/temp_dir.h"

namespace {

using vesk::game::Audio;

using vesk::test::kToneOn;
using vesk::test::toneProgram;
using Env = vesk::test::ScopedEnv;

// Log lines, kept from any thread.
struct Lines {
  std::mutex lock;
  std::vector<std::string> lines;
  void attach(Audio& audio) {
    // The callback holds a pointer to this object, so it must outlive the audio object. The tests
    // declare it first, which makes it the last to be destroyed.
    audio.log = [this](const std::string& line) {
      std::lock_guard<std::mutex> hold(lock);
      lines.push_back(line);
    };
  }
  bool has(const std::string& line) {
    std::lock_guard<std::mutex> hold(lock);
    for (const auto& l : lines)
      if (l == line) return true;
    return false;
  }
  bool waitFor(const std::string& line) {
    // Polls for at least 4 seconds (2000 waits of 2 ms). The lock is free during the waits, so the
    // logging thread can get in, and the check after the loop still counts a line that came during
    // the last wait.
    for (int i = 0; i < 2000 && !has(line); ++i) SDL_Delay(2);
    return has(line);
  }
};

std::vector<float> mixed(Audio& audio, int frames) {
  std::vector<float> out(2 * static_cast<size_t>(frames));
  audio.mix(out.data(), frames);
  return out;
}

void startTone(Audio& audio) {
  std::string err;
  // A failed ASSERT returns from this helper and not from the test that called it, so the test
  // runs on without a board.
  ASSERT_TRUE(audio.startBoard(toneProgram(), {}, err)) << err;
}


TEST(AudioMix, TheBoardIsAddedAfterTheSoftLimit) {
  constexpr int kFrames = 3000;
  std::vector<float> boardOnly, both, voiceOnly;
  {
    Audio audio;
    audio.boardGain = 40.0f;  // loud enough to pass the limit by far
    // The board alone has to go first: the samples and gain set in the second run stay in the
    // object. Both runs start the board anew, so that the tone is the same in each and can be
    // subtracted.
    for (std::vector<float>* run : {&boardOnly, &both}) {
      startTone(audio);
      if (run == &both) {
        audio.samples = {Audio::SampleInfo{0, 255, 1000, 44100, 0, 1, 0, 0, 0, {}, 1}};
        audio.bank.assign(1000, 255);
        // By the level formula of the mixer tests this gives 127/128 * 3 * 0.5 * 0.66, about 0.98,
        // which is past the 0.7 where the soft limit begins to bend. A limit over the sum of voice
        // and board would therefore break the subtraction below.
        audio.sfxGain = 3.0f;
        audio.play(0, nullptr, 0);
      }
      audio.cue(kToneOn);
      *run = mixed(audio, kFrames);
    }
  }
  Audio voice;
  voice.samples = {Audio::SampleInfo{0, 255, 1000, 44100, 0, 1, 0, 0, 0, {}, 1}};
  voice.bank.assign(1000, 255);
  voice.sfxGain = 3.0f;
  voice.play(0, nullptr, 0);
  voiceOnly = mixed(voice, kFrames);

  float loudest = 0;
  for (size_t i = 0; i < both.size(); ++i) {
    loudest = std::max(loudest, std::fabs(both[i]));
    ASSERT_NEAR(both[i] - boardOnly[i], voiceOnly[i], 1e-5) << i;
  }
  EXPECT_GT(loudest, 1.5f) << "the board's peaks pass unlimited";
  EXPECT_LE(*std::max_element(voiceOnly.begin(), voiceOnly.end()), 1.0f);
}

TEST(AudioThreads, TheAheadTimeChoosesTheBoardThread) {
  struct Case {
    const char* ahead;
    bool threaded;
  };
  Env driver("SDL_AUDIODRIVER", "dummy");
  // A null value removes the variable. Unset, zero and text that is no number all leave the board
  // in the callback.
  for (const Case& c : {Case{nullptr, false}, Case{"0", false}, Case{"abc", false}, Case{"500", true}}) {
    Env ahead("VESK_AUDIO_AHEAD_MS", c.ahead);
    Lines lines;
    Audio audio;
    lines.attach(audio);
    std::string err;
    ASSERT_TRUE(audio.init("", true, err)) << err;
    const auto state = audio.ringState();
    EXPECT_EQ(state.threaded, c.threaded) << (c.ahead ? c.ahead : "unset");
    // No board has been started here, so the answer depends on the thread alone.
    EXPECT_EQ(audio.boardCommand(kToneOn), c.threaded);
    if (c.threaded) {
      // The 500 ms asked for are cut to 180 ms: 180 * 44100 / 1000 = 7938 frames.
      EXPECT_EQ(state.ahead, 7938);
      EXPECT_TRUE(lines.has("audio: the arcade board runs ahead on its own thread (180 ms)"));
    }
  }
}

// A threaded audio object without a device, with an ahead time of 20 ms
// (882 frames); the test is its output.
struct Ahead {
  // The order of the members matters: the variable is set before startRing runs in the
  // constructor's body, and the lines outlive the audio object that logs to them.
  Env ahead{"VESK_AUDIO_AHEAD_MS", "20"};
  Lines lines;
  Audio audio;
  Ahead() {
    lines.attach(audio);
    audio.startRing(false, false);
  }
  // Waits until the board thread has rendered all it may.
  void settle() {
    for (int i = 0; i < 5000; ++i) {
      const auto s = audio.ringState();
      // The thread stops exactly `ahead` frames past what was consumed, so equality means a full
      // ring: with nothing consumed, produced rests at 882.
      if (s.produced == s.consumed + static_cast<std::uint64_t>(s.ahead)) return;
      SDL_Delay(1);
    }
    FAIL() << "the board thread did not fill the ring";
  }
};

TEST(AudioThreads, ACommandReachesTheBoardAheadFramesAfterWhatWasConsumed) {
  constexpr int kBlocks = 10, kBlock = 441;
  std::vector<float> threaded;
  {
    Ahead a;
    startTone(a.audio);
    a.settle();
    ASSERT_EQ(a.audio.ringState().produced, 882u);
    ASSERT_TRUE(a.audio.boardCommand(kToneOn));  // at consumed 0: due at 882
    SDL_Delay(20);                               // however long it waits
    for (int i = 0; i < kBlocks; ++i) {
      // With the ring full again before each block, the 441 frames asked for are always there (882
      // are held), and no underrun can disturb the comparison.
      a.settle();
      const auto block = mixed(a.audio, kBlock);
      threaded.insert(threaded.end(), block.begin(), block.end());
    }
    EXPECT_EQ(a.audio.boardSamples(), static_cast<std::uint64_t>(kBlocks * kBlock))
        << "frames in the ring are not yet heard";
    EXPECT_EQ(a.audio.ringState().underruns, 0u);
    a.settle();
  }
  // The same board rendered in the output's callback, the command given
  // after 882 frames.
  Audio direct;
  startTone(direct);
  std::vector<float> reference = mixed(direct, 882);
  direct.cue(kToneOn);
  // 882 frames before the command and 4410 - 882 = 3528 after it give the same 4410 frames as the
  // ten blocks.
  const auto rest = mixed(direct, kBlocks * kBlock - 882);
  reference.insert(reference.end(), rest.begin(), rest.end());
  ASSERT_EQ(threaded.size(), reference.size());
  float loudest = 0;
  for (size_t i = 0; i < reference.size(); ++i) {
    loudest = std::max(loudest, std::fabs(reference[i]));
    ASSERT_EQ(threaded[i], reference[i]) << "frame " << i / 2;
  }
  // Two silent runs would also be equal, so the tone itself has to be checked.
  EXPECT_GT(loudest, 0.01f) << "the tone sounds";
}

TEST(AudioThreads, AnUnderrunIsReportedOnceTheRingRefills) {
  Ahead a;
  startTone(a.audio);
  a.audio.cue(kToneOn);
  a.settle();
  mixed(a.audio, 882 + 300);  // 300 frames more than the ring holds
  EXPECT_EQ(a.audio.ringState().underruns, 1u);
  a.settle();
  // The report waits for an output call that finds the ring filled again, and one frame is enough
  // for that.
  mixed(a.audio, 1);
  // The 300 missing frames last 6.8 ms. The line for a single underrun gives 7, while the sum
  // written at shutdown gives 6.
  EXPECT_TRUE(a.lines.waitFor("audio: underrun 7 ms (1 so far)"));
  a.audio.shutdown();
  EXPECT_TRUE(a.lines.has("audio: 1 underruns, 6 ms in all"));
}

TEST(AudioThreads, ASkipRunsTheBoardSilentlyAndEmptiesTheRing) {
  Ahead a;
  startTone(a.audio);
  a.settle();
  a.audio.boardSkip(0);
  EXPECT_EQ(a.audio.ringState().produced, 882u) << "a skip of nothing does nothing";
  a.audio.boardSkip(10000);
  const auto s = a.audio.ringState();
  // The thread may already be refilling the ring when the state is read, so just the upper bound
  // is certain.
  EXPECT_LE(s.fill, 882u);
  // The 882 frames that lay in the ring are counted along with the 10000 skipped ones.
  EXPECT_EQ(a.audio.boardSamples(), 10000u + 882u) << "the skipped frames count as heard";
}

TEST(AudioThreads, TheRingTestGivesTheOutputExactlyWhatItAsksFor) {
  Env ringTest("VESK_AUDIO_RING_TEST", "1");
  Env ahead("VESK_AUDIO_AHEAD_MS", "100");  // not for the ring test
  Lines lines;
  Audio audio;
  lines.attach(audio);
  std::string err;
  ASSERT_TRUE(audio.init("", false, err));
  EXPECT_TRUE(lines.has("audio: the arcade board runs ahead on its own thread (0 ms), output: the WAV"));
  startTone(audio);
  audio.cue(kToneOn);
  // The blocks add up to 100 + 700 + 256 + 1 = 1057 frames. One of them is a single frame and none
  // is a multiple of another's length but by that one, so the ring cannot rely on a fixed block
  // size.
  for (int block : {100, 700, 256, 1}) mixed(audio, block);
  const auto s = audio.ringState();
  EXPECT_EQ(s.consumed, 1057u);
  EXPECT_EQ(s.underruns, 0u);
  EXPECT_EQ(audio.boardSamples(), 1057u);
}

TEST(AudioThreads, TheFakeDevicePullsTheMixerAndReportsItsPeriods) {
  Env fake("VESK_AUDIO_FAKE_DEVICE", "0");
  Lines lines;
  {
    Audio audio;
    lines.attach(audio);
    std::string err;
    ASSERT_TRUE(audio.init("", false, err));
    startTone(audio);
    // Waits for three periods (1323 frames), giving up after 400 waits of 5 ms.
    for (int i = 0; i < 400 && audio.boardSamples() < 441 * 3; ++i) SDL_Delay(5);
    EXPECT_GE(audio.boardSamples(), 441u * 3) << "pulled in 441-frame periods";
  }
  EXPECT_TRUE(lines.has("audio: the arcade board runs in the output's callback, output: the fake device"));
  // The lock is held for the whole scan. It is not recursive, so has() must not be called from
  // here on.
  std::lock_guard<std::mutex> hold(lines.lock);
  bool summary = false;
  // The numbers between the two fixed pieces of text differ from run to run, so the line is
  // matched by its start and by one word group inside it.
  for (const auto& l : lines.lines) summary |= l.rfind("audio: fake device ", 0) == 0 && l.find(" periods: ") != std::string::npos;
  EXPECT_TRUE(summary);
}

}  // namespace
