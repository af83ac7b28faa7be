// The audio object's output: through SDL's disk driver, whose file holds
// what the device played, and its dummy driver; the callback's smallest
// request; and the WAV capture, read back by Python's wave module and soxi.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "game/audio/audio.h"
#include "tests/game/audio_fixture.h"
#include "game/audio/wav_format.h"
#include "tests/support/run_tool.h"
#include "tests/support/temp_dir.h"

namespace {

using vesk::game::Audio;

using vesk::test::kToneOn;
using vesk::test::toneProgram;
using Env = vesk::test::ScopedEnv;


// The script: two bank samples, one looping, and the board's tone.
void script(Audio& audio) {
  // Sample 1 starts at offset 3000 and is 500 bytes long, so it ends exactly at the 3500 bytes the
  // bank is given below. Its rate of 0 stands for 11025 Hz, and the last field, 1, is the loop
  // bit.
  audio.samples = {Audio::SampleInfo{0, 200, 3000, 22050, 0, 1, 0, 0, 0, {}, 0},
                   Audio::SampleInfo{0, 255, 500, 0, 0, 1, 0, 3000, 0, {}, 1}};
  audio.bank.resize(3500);
  // The bytes cycle from 160 to 220 with a period of 61, so a read from the wrong position shows
  // up as a wrong value.
  for (size_t i = 0; i < audio.bank.size(); ++i) audio.bank[i] = static_cast<std::uint8_t>(160 + i % 61);
  std::string err;
  // A gtest ASSERT returns from the function it stands in. That is why script has to be void, and
  // why a failure here ends script but not the test that called it.
  ASSERT_TRUE(audio.startBoard(toneProgram(), {}, err)) << err;
  audio.cue(kToneOn);
  ASSERT_TRUE(audio.play(0, nullptr, 0));
  ASSERT_TRUE(audio.play(1, nullptr, 0));
}

// Gives the index of the first non-zero sample, rounded down to an even one so that it is the left
// half of a stereo frame: 7 becomes 6. In a buffer of silence the result is the end of the buffer.
size_t firstSound(const std::vector<float>& v) {
  size_t i = 0;
  while (i < v.size() && v[i] == 0) ++i;
  return i & ~size_t{1};
}

TEST(AudioOutput, TheDeviceHearsWhatAnOfflineMixOfTheSameScriptGives) {
  constexpr size_t kFrames = 20000;
  vesk::test::TempDir dir;
  const std::string raw = dir.file("out.raw"), wav = dir.file("heard.wav");
  {
    // SDL reads these variables when its audio starts, so they must be set before init. Being
    // declared before audio, they also outlive it.
    Env driver("SDL_AUDIODRIVER", "disk"), file("SDL_DISKAUDIOFILE", raw.c_str());
    Audio audio;
    std::string err;
    ASSERT_TRUE(audio.openWav(wav, err)) << err;  // records the run as heard
    ASSERT_TRUE(audio.init("", true, err)) << err;
    {
      // The device callback runs on SDL's own thread. Holding the mixer lock over the whole script
      // keeps a block from being mixed between two commands, so all three sounds start in the same
      // frame, as they do offline.
      std::lock_guard<std::recursive_mutex> atOnce(audio.mixerLock());
      script(audio);
    }
    for (int i = 0; i < 4000; ++i) {
      audio.renderFrame();
      std::error_code ec;
      // A frame is 8 bytes, two floats, so this waits for 50000 frames; the extra 30000 leave room
      // for silence before the script. On an error file_size returns the largest value there is,
      // which would pass the comparison, hence the test of ec.
      if (std::filesystem::file_size(raw, ec) > 8 * (kFrames + 30000) && !ec) break;
      SDL_Delay(2);
    }
    audio.renderFrame();
    audio.shutdown();
  }
  const std::string bytes = vesk::test::readAll(raw);
  ASSERT_FALSE(bytes.empty());
  std::vector<float> played(bytes.size() / 4);
  std::memcpy(played.data(), bytes.data(), played.size() * 4);
  const size_t start = firstSound(played);
  ASSERT_GE(played.size(), start + 2 * kFrames);

  Audio offline;
  std::string err;
  ASSERT_TRUE(offline.init("", false, err));
  script(offline);
  std::vector<float> expected(2 * kFrames);
  offline.mix(expected.data(), static_cast<int>(kFrames));
  // The two runs are lined up by their first non-zero sample. That only works if the offline mix
  // sounds from its very first frame.
  ASSERT_EQ(firstSound(expected), 0u);
  // The floats must be equal bit for bit in value, however the device cut its requests into
  // blocks. ASSERT stops at the first difference instead of reporting up to 40000.
  for (size_t i = 0; i < expected.size(); ++i) ASSERT_EQ(played[start + i], expected[i]) << "sample " << i;

  // The capture holds the callback's own blocks: what was played, not a
  // second mix.
  const std::string captured = vesk::test::readAll(wav);
  // The WAV header takes 44 bytes; 16-bit samples follow it.
  ASSERT_GT(captured.size(), 44u);
  std::vector<std::int16_t> pcm((captured.size() - 44) / 2);
  std::memcpy(pcm.data(), captured.data() + 44, pcm.size() * 2);
  size_t at = 0;
  while (at < pcm.size() && pcm[at] == 0) ++at;
  at &= ~size_t{1};
  ASSERT_GE(pcm.size(), at + 2 * kFrames);
  for (size_t i = 0; i < 2 * kFrames; ++i)
    ASSERT_EQ(pcm[at + i], vesk::game::wavSample(expected[i])) << "sample " << i;
}

TEST(AudioOutput, TheDeviceLineNamesTheDriver) {
  Env driver("SDL_AUDIODRIVER", "dummy");
  std::vector<std::string> lines;
  Audio audio;
  audio.log = [&](const std::string& l) { lines.push_back(l); };
  std::string err;
  ASSERT_TRUE(audio.init("", true, err)) << err;
  audio.shutdown();
  ASSERT_FALSE(lines.empty());
  const std::string& line = lines[0];
  // rfind with position 0 is a test for a prefix. The buffer size depends on the driver, so only
  // the text around it is checked.
  EXPECT_EQ(line.rfind("audio: device 44100 Hz, SDL_AUDIO_F32LE, 2 channels, ", 0), 0u) << line;
  EXPECT_NE(line.find(" frames a buffer ("), std::string::npos) << line;
  EXPECT_NE(line.find(" ms), driver dummy; our stream 44100 Hz"), std::string::npos) << line;
}

TEST(AudioOutput, ARequestBelowOneFrameIsLeftUnanswered) {
  Audio audio;
  // The sample's rate equals the output rate, so its position moves by exactly one for each frame
  // mixed.
  audio.samples = {Audio::SampleInfo{0, 255, 100, 44100, 0, 1, 0, 0, 0, {}, 0}};
  audio.bank.assign(100, 200);
  ASSERT_TRUE(audio.play(0, nullptr, 0));
  const SDL_AudioSpec spec{SDL_AUDIO_F32, 2, 44100};
  SDL_AudioStream* stream = SDL_CreateAudioStream(&spec, &spec);
  ASSERT_NE(stream, nullptr);
  // A stereo float frame is 8 bytes: 7 bytes hold none, and the 15 asked for next hold one, with 7
  // left over.
  Audio::callback(&audio, stream, 7, 7);
  EXPECT_EQ(audio.voicesNow()[0].position, 0) << "nothing mixed";
  Audio::callback(&audio, stream, 15, 15);
  EXPECT_EQ(audio.voicesNow()[0].position, 1) << "one whole frame";
  SDL_DestroyAudioStream(stream);
}

// Reads a little-endian number by starting at its highest byte: 44 01 00 00 in hex gives 0x144.
// The cast keeps bytes above 0x7F from being sign-extended.
std::uint32_t u32(const std::string& b, size_t at) {
  std::uint32_t v = 0;
  for (int i = 3; i >= 0; --i) v = v << 8 | static_cast<unsigned char>(b[at + static_cast<size_t>(i)]);
  return v;
}

TEST(WavCapture, FramesFollowTheGameFrameRateInTheLongRun) {
  vesk::test::TempDir dir;
  // Frames after k calls, each run from a fresh capture.
  std::uint32_t before = 0;
  for (int k = 1; k <= 6; ++k) {
    Audio audio;
    audio.wavFps = 57.52;
    std::string err;
    ASSERT_TRUE(audio.openWav(dir.file("k.wav"), err)) << err;
    for (int i = 0; i < k; ++i) audio.renderFrame();
    audio.closeWav();
    // Byte 40 of the header holds the size of the sample data, and a 16-bit stereo frame takes 4
    // bytes.
    const std::uint32_t frames = u32(vesk::test::readAll(dir.file("k.wav")), 40) / 4;
    // 44100 / 57.52 is about 766.7, so each further call must add 766 or 767 frames.
    EXPECT_TRUE(frames - before == 766 || frames - before == 767) << k << ": " << frames - before;
    before = frames;
  }

  const std::string path = dir.file("long.wav");
  {
    Audio audio;
    audio.wavFps = 57.52;
    std::string err;
    ASSERT_TRUE(audio.openWav(path, err));
    // 5752 calls at 57.52 a second are exactly 100 seconds, or 4410000 frames; a rounding error
    // carried from call to call would show here.
    for (int i = 0; i < 5752; ++i) audio.renderFrame();
  }  // the destructor closes the capture
  const std::string bytes = vesk::test::readAll(path);
  ASSERT_EQ(bytes.size(), 44u + 4u * 4410000u);
  EXPECT_EQ(std::memcmp(bytes.data(), vesk::game::wavHeader(4410000).data(), 44), 0);

  const std::string out = dir.file("python.txt");
  ASSERT_EQ(vesk::test::runPython("import sys, wave\n"
                                  "w = wave.open(sys.argv[1])\n"
                                  "print(w.getnchannels(), w.getsampwidth(), w.getframerate(), w.getnframes())\n",
                                  {path}, out),
            0);
  EXPECT_EQ(vesk::test::readAll(out), "2 2 44100 4410000\n");
  ASSERT_EQ(vesk::test::runTool({"soxi", "-s", path}, out), 0);
  EXPECT_EQ(vesk::test::readAll(out), "4410000\n");
  ASSERT_EQ(vesk::test::runTool({"soxi", "-r", path}, out), 0);
  EXPECT_EQ(vesk::test::readAll(out), "44100\n");
}

TEST(WavCapture, SamplesBeyondFullScaleClipAndWriteFailuresAreSaid) {
  struct Case {
    float in;
    std::int16_t out;
  };
  // Full scale is 32767 on both sides, so -1.0 gives -32767 and not -32768. 0.5 gives 16383.5,
  // which is rounded to 16384.
  for (const Case& c : {Case{1.0f, 32767}, Case{-1.0f, -32767}, Case{-1.5f, -32767}, Case{1.5f, 32767},
                        Case{0.5f, 16384}, Case{0.0f, 0}})
    EXPECT_EQ(vesk::game::wavSample(c.in), c.out) << c.in;

  Audio audio;
  std::string err;
  EXPECT_FALSE(audio.openWav("/nonexistent/folder/x.wav", err));
  EXPECT_EQ(err, "cannot write /nonexistent/folder/x.wav");

  std::vector<std::string> lines;
  audio.log = [&](const std::string& l) { lines.push_back(l); };
  // On Linux /dev/full opens normally but refuses every write for lack of space, so the failure
  // appears only once buffered data is flushed. However many writes fail, one line is expected.
  ASSERT_TRUE(audio.openWav("/dev/full", err)) << "the 44 bytes wait in the buffer";
  for (int i = 0; i < 200; ++i) audio.renderFrame();
  audio.closeWav();
  EXPECT_EQ(lines, std::vector<std::string>{"cannot write /dev/full"});
}

}  // namespace
