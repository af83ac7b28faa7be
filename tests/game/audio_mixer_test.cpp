// The mixer's voices on a small synthetic bank: restarts, voice stealing
// with fade-outs, pitch, the attack and end envelopes, fast-forward, pause
// and the soft limit.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <vector>

#include "game/audio/audio.h"
#include "tests/game/audio_fixture.h"

namespace {

using vesk::game::Audio;

constexpr int kStepFrames = 133;  // frames of the 3 ms envelope, rounded up

// An audio object without a device whose bank holds `count` samples of
// `length` bytes of value `value`, back to back.
struct Bank {
  Audio audio;
  explicit Bank(int count = 24, std::uint32_t length = 44100, std::uint32_t rate = 44100, std::uint8_t value = 200,
                std::uint8_t flags = 0) {
    // The offset of sample i is i * length, which matches the single block of bytes filled below.
    // A bank shorter than offset plus length would make play answer false.
    for (int i = 0; i < count; ++i) audio.samples.push_back(vesk::test::sampleRecord(rate, 255, length, length * i, 0, flags));
    audio.bank.assign(static_cast<size_t>(length) * count, value);
  }
  std::vector<float> mix(int frames) {
    std::vector<float> out(2 * static_cast<size_t>(frames));
    audio.mix(out.data(), frames);
    return out;
  }
  int busy(int from, int to) {
    int n = 0;
    const auto v = audio.voicesNow();
    // Counts the half-open range from `from` up to `to`. Voices 0 to 15 play samples and 16 to 23
    // hold the fade-outs, so the tests ask for one group or the other.
    for (int i = from; i < to; ++i) n += v[static_cast<size_t>(i)].data != nullptr;
    return n;
  }
};

// The power of one frequency in a signal (a Goertzel filter).
double power(const std::vector<float>& stereo, double hz) {
  const double w = 2 * std::numbers::pi * hz / Audio::kRate;
  double s1 = 0, s2 = 0;
  // Steps by two and so reads the left channel alone.
  for (size_t i = 0; i < stereo.size(); i += 2) {
    const double s = stereo[i] + 2 * std::cos(w) * s1 - s2;
    s2 = s1;
    s1 = s;
  }
  // The result grows with the length of the signal, so it serves to compare frequencies within one
  // signal and not as an absolute level.
  return s1 * s1 + s2 * s2 - 2 * std::cos(w) * s1 * s2;
}

TEST(AudioVoices, ASampleRestartsItsVoiceWithinAFifteenthOfASecondAndTakesAnotherAfter) {
  // At 11025 Hz a voice moves a quarter of a source sample per output frame, and a fifteenth of a
  // second is 11025 / 15 = 735 source samples.
  Bank b(1, 44100, 11025);
  ASSERT_TRUE(b.audio.play(0, nullptr, 0));
  b.mix(2000);  // 500 source samples: within 735
  ASSERT_TRUE(b.audio.play(0, nullptr, 0));
  EXPECT_EQ(b.busy(0, 16), 1) << "restarted in place";
  EXPECT_EQ(b.audio.voicesNow()[0].position, 0.0);
  // The old sound is handed to a fade-out voice, because cutting it off at the restart would
  // click.
  EXPECT_EQ(b.busy(16, 24), 1) << "the restarted voice's sound fades out";
  // The window counts from the restart, which set the position back to 0. The voice is therefore
  // at 750 here and not at 1250.
  b.mix(3000);  // 750 source samples: past the window
  ASSERT_TRUE(b.audio.play(0, nullptr, 0));
  EXPECT_EQ(b.busy(0, 16), 2);
}

TEST(AudioVoices, ASeventeenthSampleTakesTheVoiceFurthestAlongWhichFadesOutWithinThreeMs) {
  Bank b(17);
  for (int i = 0; i < 16; ++i) {
    ASSERT_TRUE(b.audio.play(i, nullptr, 0));
    // All samples are equally long, so the head start decides: after the loop voice 0 has played
    // 3200 of its 44100 frames and voice 15 just 200.
    b.mix(200);
  }
  ASSERT_TRUE(b.audio.play(16, nullptr, 0));
  auto v = b.audio.voicesNow();
  EXPECT_EQ(v[0].sample, 16) << "voice 0 had played the largest share";
  ASSERT_EQ(v[16].sample, 0);
  EXPECT_TRUE(v[16].fading);
  // The fade begins at the level the voice had, which was full, since its attack ended long
  // before.
  EXPECT_EQ(v[16].level, 1.0f);
  // After 131 frames a little of the 132.3-frame ramp is left, and after 133 it is over. The two
  // calls enclose the moment when the voice is freed.
  b.mix(kStepFrames - 2);
  EXPECT_TRUE(b.audio.voicesNow()[16].data) << "still fading";
  b.mix(2);
  EXPECT_FALSE(b.audio.voicesNow()[16].data) << "gone within 3 ms";
}

TEST(AudioVoices, WithAllFadeOutVoicesBusyTheQuietestIsReplaced) {
  Bank b(9);
  for (int i = 0; i < 9; ++i) {
    ASSERT_TRUE(b.audio.play(i, nullptr, 0));
    // Each voice is caught inside its attack. When the stops begin, sample 0 has had 90 frames,
    // sample 7 has had 20 and sample 8 has had 10, out of about 132 to full level.
    b.mix(10);  // each voice's level is 10 frames lower than the one before
  }
  // Nothing is mixed between the stops, so the fades keep these levels and sample 7's, at about
  // 0.15, is the lowest of the eight.
  for (int i = 0; i < 8; ++i) b.audio.stopSample(i);
  ASSERT_EQ(b.busy(16, 24), 8);
  b.audio.stopSample(8);
  const auto v = b.audio.voicesNow();
  for (int i = 0; i < 7; ++i) EXPECT_EQ(v[static_cast<size_t>(16 + i)].sample, i);
  EXPECT_EQ(v[23].sample, 8) << "sample 7's fade was the quietest";
}

TEST(AudioVoices, AThousandHertzSampleSoundsAtAThousandHertzAtEachRate) {
  struct Case {
    std::uint32_t rate;   // of the record
    double sourceRate;    // the sine's own sample rate
  };
  // A record with rate 0 is played at 11025 Hz, so the first two cases must sound the same.
  for (const Case& c : {Case{0, 11025}, Case{11025, 11025}, Case{22050, 22050}}) {
    Audio audio;
    const auto n = static_cast<std::uint32_t>(c.sourceRate);
    audio.samples.push_back(vesk::test::sampleRecord(c.rate, 255, n, 0, 0, 1));
    for (std::uint32_t i = 0; i < n; ++i)
      audio.bank.push_back(static_cast<std::uint8_t>(128 + std::lround(100 * std::sin(2 * std::numbers::pi * 1000 * i / c.sourceRate))));
    ASSERT_TRUE(audio.play(0, nullptr, 0));
    std::vector<float> out(2 * 8192);
    audio.mix(out.data(), 8192);
    double best = 0, bestHz = 0;
    // 8192 frames tell frequencies apart down to about 44100 / 8192 = 5.4 Hz, so a grid of 10 Hz
    // is coarse enough to give one clear peak.
    for (double hz = 800; hz <= 1200; hz += 10)
      if (const double p = power(out, hz); p > best) best = p, bestHz = hz;
    EXPECT_EQ(bestHz, 1000) << "rate " << c.rate;
  }
}

TEST(AudioVoices, VolumeOrLengthZeroStartsAVoiceButAnswersFalse) {
  struct Case {
    std::uint16_t volume;
    std::uint32_t length;
    bool answer;
  };
  for (const Case& c : {Case{255, 100, true}, Case{0, 100, false}, Case{255, 0, false}}) {
    Audio audio;
    audio.samples.push_back(vesk::test::sampleRecord(44100, c.volume, c.length, 0));
    audio.bank.assign(100, 200);
    // False here does not mean that nothing happened: with volume or length 0 a voice is still
    // taken, as the next line checks.
    EXPECT_EQ(audio.play(0, nullptr, 0), c.answer) << c.volume << " " << c.length;
    EXPECT_EQ(audio.voicesNow()[0].sample, 0) << "a voice was started";
  }
  Audio audio;
  EXPECT_FALSE(audio.play(0, nullptr, 0)) << "no such sample";
  // The record would end at 50 + 100 = 150, past the 100 bytes of the bank.
  audio.samples.push_back(vesk::test::sampleRecord(44100, 255, 100, 50));
  audio.bank.assign(100, 200);
  EXPECT_FALSE(audio.play(0, nullptr, 0)) << "the bank is too short";
  audio.samples[0].present = 0;
  EXPECT_FALSE(audio.play(0, nullptr, 0)) << "not in the bank";
  // The record is still marked absent. The caller's bytes and their length, 10, replace the bank
  // and the record's length of 100.
  const std::vector<std::uint8_t> own(10, 200);
  EXPECT_TRUE(audio.play(0, own.data(), 10)) << "a sample's own bytes need no bank";
  EXPECT_EQ(audio.voicesNow()[0].length, 10u);
}

TEST(AudioVoices, FastForwardSilencesNewSoundsUnlessTheyLoop) {
  for (const bool loops : {false, true}) {
    Bank b(1, 44100, 44100, 200, loops ? 1 : 0);
    b.audio.fastForward = true;
    ASSERT_TRUE(b.audio.play(0, nullptr, 0));
    const auto out = b.mix(500);
    // Index 998 is the left channel of frame 499, the last one mixed and well past the attack.
    EXPECT_EQ(out[998] != 0, loops) << (loops ? "looping" : "one-shot");
    EXPECT_GT(b.audio.voicesNow()[0].position, 0) << "a silent voice runs on";
  }
}

TEST(AudioVoices, PauseKeepsVoicesWhereTheyAreButLetsFadeOutsEnd) {
  Bank b(2);
  ASSERT_TRUE(b.audio.play(0, nullptr, 0));
  b.mix(300);
  b.audio.stopAll();
  ASSERT_TRUE(b.audio.play(1, nullptr, 0));
  // The stopped voice uses up 50 of its 133 fade frames here. The remaining 83 fall into the
  // pause, so frame 0 of the next block sounds and frame 200 does not.
  b.mix(50);
  b.audio.pause(true);
  const auto out = b.mix(300);
  EXPECT_NE(out[0], 0) << "the fade-out sounds on";
  EXPECT_EQ(out[2 * 200], 0) << "and ends; the paused voice is still";
  auto v = b.audio.voicesNow();
  EXPECT_FALSE(v[16].data);
  // The 300 paused frames did not move the voice. After the pause it goes on from 50 and reaches
  // 60 ten frames later.
  EXPECT_EQ(v[0].position, 50);
  b.audio.pause(false);
  b.mix(10);
  EXPECT_EQ(b.audio.voicesNow()[0].position, 60);
}

TEST(AudioVoices, AShortSampleNeverReachesFullLevelAndEverySampleEndsWithAFade) {
  // 200 frames (4.5 ms): the attack and the end ramp meet below full level.
  Bank shortOne(1, 200, 44100, 255);
  ASSERT_TRUE(shortOne.audio.play(0, nullptr, 0));
  // A byte of 255 is 127/128 of full scale. With the default gain of 0.8 and the mixer's other two
  // factors that makes about 0.262, too low for the soft limit to matter.
  const float full = 127.0f / 128 * 0.8f * 0.5f * 0.66f;
  float most = 0;
  for (float x : shortOne.mix(300)) most = std::max(most, x);
  // Both ramps take about 132 frames, so in a sample of 200 they cross at frame 100, at about 100
  // / 132.3 = 0.76 of full level.
  EXPECT_LT(most, 0.8f * full);
  EXPECT_FALSE(shortOne.audio.voicesNow()[0].data);

  Bank longer(1, 1000, 44100, 255);
  ASSERT_TRUE(longer.audio.play(0, nullptr, 0));
  const auto out = longer.mix(1000);
  EXPECT_FLOAT_EQ(out[2 * 500], full);
  // One frame before its end the ramp is at about 1 / 132.3, or 0.008 of full level: small, but
  // not yet zero.
  EXPECT_LT(out[2 * 999], 0.05f * full) << "the last frame is nearly silent";
  EXPECT_GT(out[2 * 999], 0);
}

// A voice steady at `x` before the limit: a looping constant sample at
// a gain that makes it exactly x.
std::vector<float> steady(Audio& audio, float x, int frames = 400) {
  audio.samples = {vesk::test::sampleRecord(44100, 255, 1000, 0, 0, 1)};
  audio.bank.assign(1000, 255);
  // Solves the level formula for the gain: a level of 1.0 needs about 3.05.
  audio.sfxGain = x / (127.0f / 128 * 0.5f * 0.66f);
  audio.play(0, nullptr, 0);
  std::vector<float> out(2 * static_cast<size_t>(frames));
  audio.mix(out.data(), frames);
  return out;
}

TEST(AudioMix, TheSoftLimitBendsAboveSevenTenths) {
  struct Case {
    float in, out;
  };
  // 0.7 + 0.3 tanh((x - 0.7) / 0.3)
  for (const Case& c : {Case{0.5f, 0.5f}, Case{0.7f, 0.7f}, Case{1.0f, 0.928478f}, Case{2.5f, 0.999996f}}) {
    Audio audio;
    const auto out = steady(audio, c.in);
    // Frame 300 is past the attack, and the looping sample has no end ramp, so the limit alone
    // shapes this value. For 1.0 it is 0.7 + 0.3 * tanh(1) = 0.928478.
    EXPECT_NEAR(out[2 * 300], c.out, 2e-5) << c.in;
    EXPECT_NEAR(out[2 * 300 + 1], c.out, 2e-5) << c.in;
  }
}

}  // namespace
