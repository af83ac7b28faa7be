// The extra sounds: WAV files made by sox, converted to the current
// source's 8-bit form or used as they are, substitutes cut from PC cue rows,
// the extra bus's limit, the resampler, and the cue report.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <string>
#include <vector>

#include "game/audio/audio.h"
#include "game/audio/resample.h"
#include "tests/game/audio_fixture.h"
#include "tests/support/pc_writers.h"
#include "tests/support/run_tool.h"
#include "tests/support/temp_dir.h"

namespace {

using vesk::game::Audio;
using vesk::test::TempDir;

// sox's 0.2 s of a 1 kHz sine at half scale, in the format given.
std::string soxWav(const TempDir& dir, const std::string& name, std::vector<std::string> format) {
  const std::string path = dir.file(name + ".wav");
  std::vector<std::string> argv = {"sox", "-n", "-r", "44100"};
  argv.insert(argv.end(), format.begin(), format.end());
  for (const char* a : {"synth", "0.2", "sine", "1000", "vol", "0.5"}) argv.push_back(a);
  // sox wants the output file before its effects, so the path goes in front of the last six words,
  // the effect chain. Whoever changes the length of that chain must change the 6 too.
  argv.insert(argv.end() - 6, path);
  // EXPECT, because ASSERT cannot be used in a function that returns a value.
  EXPECT_EQ(vesk::test::runTool(argv), 0) << name;
  return path;
}

struct Extras {
  TempDir dir;
  Audio audio;
  std::vector<std::string> lines;
  Extras() {
    audio.log = [this](const std::string& l) { lines.push_back(l); };
  }
  // The newest voice's bytes.
  std::vector<std::uint8_t> voiceBytes(int voice = 0) {
    const auto v = audio.voicesNow()[static_cast<size_t>(voice)];
    return {v.data, v.data + v.length};
  }
  int loudest(int voice = 0) {
    int most = 0;
    // Unsigned 8-bit sound is silent at 128, so the distance from 128 is the amplitude: bytes 7
    // and 249 both count as 121.
    for (std::uint8_t b : voiceBytes(voice)) most = std::max(most, std::abs(b - 128));
    return most;
  }
};

TEST(ExtraSounds, ANormalisedFileTakesTheCurrentSourcesForm) {
  Extras x;
  soxWav(x.dir, "click", {"-c", "2", "-b", "16"});
  std::string err;
  ASSERT_TRUE(x.audio.startBoard(vesk::test::toneProgram(), {}, err)) << err;
  // After the folder and name come the cue row to fall back on (-1 for none), the rate factor, the
  // share of the length, the gain and the peak to normalise to.
  ASSERT_TRUE(x.audio.playExtra(x.dir.path().string(), "click", -1, 1, 1, 1, 0.95f));
  const std::string path = x.dir.file("click.wav");
  EXPECT_EQ(x.lines, std::vector<std::string>{"typing: " + path + " as the arcade board's 8-bit 22050 Hz"});
  ASSERT_EQ(x.audio.samples.size(), 1u);
  EXPECT_EQ(x.audio.samples[0].rate, 22050u);
  // 0.2 s at 22050 Hz are 4410 samples.
  EXPECT_EQ(x.audio.samples[0].length, 4410u);
  EXPECT_EQ(x.audio.samples[0].present, 3u);
  EXPECT_EQ(x.audio.samples[0].kind, 8);
  // The file is at half scale and would reach 64 unchanged. Normalised to 0.95 it reaches 0.95 *
  // 127 = 120.65, rounded to 121.
  EXPECT_EQ(x.loudest(), 121) << "128 ± 121";
  EXPECT_EQ(x.audio.extraSource("click"), "file");
  EXPECT_TRUE(x.audio.voicesNow()[0].extra);

  // With the board stopped the PC is the current source, so the same name now needs a second form
  // at 11025 Hz.
  x.audio.stopBoard();
  ASSERT_TRUE(x.audio.playExtra(x.dir.path().string(), "click", -1, 1, 1, 1, 0.95f));
  EXPECT_EQ(x.lines.back(), "typing: " + path + " as the PC's 8-bit 11025 Hz");
  ASSERT_EQ(x.audio.samples.size(), 2u) << "both forms are kept";
  EXPECT_EQ(x.audio.samples[1].rate, 11025u);
  // Nothing has changed since the last call, so the record made then is used again and the count
  // stays at 2.
  ASSERT_TRUE(x.audio.playExtra(x.dir.path().string(), "click", -1, 1, 1, 1, 0.95f));
  EXPECT_EQ(x.audio.samples.size(), 2u) << "prepared once";
}

TEST(ExtraSounds, WithoutAPeakTheFileIsUsedAsItIs) {
  Extras x;
  soxWav(x.dir, "shot", {"-c", "2", "-b", "16"});
  // A peak of 0 turns off both the normalising and the conversion: the record keeps the file's
  // 44100 Hz and its 0.2 * 44100 = 8820 frames. The log line and the voice's `extra` mark differ
  // as well.
  ASSERT_TRUE(x.audio.playExtra(x.dir.path().string(), "shot", -1, 1, 1, 1, 0));
  EXPECT_EQ(x.lines, std::vector<std::string>{"survival: " + x.dir.file("shot.wav")});
  EXPECT_EQ(x.audio.samples[0].rate, 44100u);
  EXPECT_EQ(x.audio.samples[0].length, 8820u);
  EXPECT_EQ(x.loudest(), 64) << "half scale in 8-bit terms";
  EXPECT_FALSE(x.audio.voicesNow()[0].extra);
}

TEST(ExtraSounds, WideAndFloatFilesOnlyWhenNormalisedAndBrokenHeadersNever) {
  struct Case {
    std::string name;
    std::vector<std::string> format;
    float peak;
    bool plays;
  };
  const Case cases[] = {{"w24", {"-c", "1", "-b", "24"}, 0, false},
                        {"w24", {"-c", "1", "-b", "24"}, 0.5f, true},
                        {"f32", {"-c", "1", "-e", "floating-point", "-b", "32"}, 0, false},
                        {"f32", {"-c", "1", "-e", "floating-point", "-b", "32"}, 0.5f, true},
                        {"u8", {"-c", "1", "-b", "8"}, 0, true}};
  for (const Case& c : cases) {
    // A new object for each case, because the answer for a name is kept: "w24" and "f32" are each
    // refused once and must then play.
    Extras x;
    soxWav(x.dir, c.name, c.format);
    EXPECT_EQ(x.audio.playExtra(x.dir.path().string(), c.name, -1, 1, 1, 1, c.peak), c.plays)
        << c.name << " " << c.peak;
  }
  // No channel, or a rate of 0: not a sound, and no endless resample.
  for (const auto& [channels, rate] : {std::pair{0u, 44100u}, std::pair{1u, 0u}}) {
    Extras x;
    // The lengths are given explicitly because the text contains zero bytes, at which a plain
    // literal would end. The six bytes are the format chunk's size, 16, and the format number 1
    // for PCM.
    std::string wav = "RIFF" + std::string(4, '\0') + "WAVEfmt " + std::string("\x10\0\0\0\x01\0", 6);
    vesk::test::putLe16(wav, channels);
    vesk::test::putLe32(wav, rate);
    vesk::test::putLe32(wav, rate * 2);
    vesk::test::putLe16(wav, 2);
    vesk::test::putLe16(wav, 16);
    wav += "data";
    vesk::test::putLe32(wav, 200);
    wav += std::string(200, '\x10');
    x.dir.write("bad.wav", wav);
    EXPECT_FALSE(x.audio.playExtra(x.dir.path().string(), "bad", -1, 1, 1, 1, 0.5f)) << channels << " " << rate;
  }
}

TEST(ExtraSounds, NoFileAndNoRowAnswersFalseForGood) {
  Extras x;
  EXPECT_FALSE(x.audio.playExtra(x.dir.path().string(), "bell", -1, 1, 1, 1, 0));
  // The file exists from here on, yet the second call must still answer false, since the first
  // failure was remembered.
  soxWav(x.dir, "bell", {"-c", "1", "-b", "16"});
  EXPECT_FALSE(x.audio.playExtra(x.dir.path().string(), "bell", -1, 1, 1, 1, 0)) << "the disk is not asked again";
  EXPECT_EQ(x.audio.extraSource("bell"), "");
  EXPECT_EQ(x.audio.extraSource("never"), "");
}

TEST(ExtraSounds, SubstitutesAreCutAndRepitchedFromCueRows) {
  Extras x;
  // Both records have rate 0, which plays at 11025 Hz. That is the base for the rates expected of
  // the sample row below.
  x.audio.samples = {vesk::test::sampleRecord(0, 200, 1000, 0), vesk::test::sampleRecord(0, 255, 1000, 0)};
  x.audio.bank.assign(1000, 150);
  x.audio.cues = {{1, "", 0}, {4, "MISS", 1}};
  // The body holds eight bytes and then 400 bytes of sound. Case "d" takes half and expects 200,
  // so the first eight are not counted as sound.
  x.dir.write("pc/SOUND/O_MISS.RBH", vesk::test::piffFile("RBHF", {{"BODY", std::string(8, '\0') + std::string(400, 'x')}}));
  std::string err;
  x.audio.init(x.dir.file("pc"), false, err);
  // The rows are set once more after init, so that the calls below are sure to work on these.
  x.audio.cues = {{1, "", 0}, {4, "MISS", 1}};
  struct Case {
    const char* name;
    int row;
    float rate, length;
    std::uint32_t samples, hz;
  };
  // The length is a share of the source: 0.3 of 1000 is 300, 0.01 would be 10 but is raised to 50,
  // and 2 is cut to the whole 1000. The rate factor is held between a quarter and four times: 10
  // gives 4 * 11025 = 44100, and 0.1 gives 11025 / 4 = 2756. Row 1 comes from the file, whose base
  // is 22050 Hz.
  for (const Case& c : {Case{"a", 0, 1, 0.3f, 300, 11025}, Case{"b", 0, 10, 0.01f, 50, 44100},
                        Case{"c", 0, 0.1f, 2, 1000, 2756}, Case{"d", 1, 1, 0.5f, 200, 22050}}) {
    ASSERT_TRUE(x.audio.playExtra(x.dir.path().string(), c.name, c.row, c.rate, c.length, 1, 0)) << c.name;
    // Fetched again in each turn, because a call that adds a record can move the vector's contents
    // and leave an older reference dangling.
    const Audio::SampleInfo& r = x.audio.samples.back();
    EXPECT_EQ(r.length, c.samples) << c.name;
    EXPECT_EQ(r.rate, c.hz) << c.name;
    EXPECT_EQ(x.audio.extraSource(c.name), "stand-in");
  }
  // Records 0 and 1 were set up above, so 2 is the one cut for case "a" from row 0, whose volume
  // is 200.
  EXPECT_EQ(x.audio.samples[2].volume, 200) << "a sample row keeps its own volume";
}

TEST(ExtraSounds, TheExtraBusIsLimitedTogetherWithWhatLiesUnderIt) {
  Extras x;
  soxWav(x.dir, "loud", {"-c", "1", "-b", "16"});
  x.audio.samples = {vesk::test::sampleRecord(44100, 255, 20000, 0, 0, 1)};
  x.audio.bank.assign(20000, 255);
  ASSERT_TRUE(x.audio.play(0, nullptr, 0));
  // A gain of 4 makes the volume 4 * 255 = 1020. Together with the peak of 0.95 this drives the
  // sum well past the limit.
  ASSERT_TRUE(x.audio.playExtra(x.dir.path().string(), "loud", -1, 1, 1, 4.0f, 0.95f));
  EXPECT_EQ(x.audio.samples[1].volume, 1020) << "up to four times full volume";
  const std::vector<std::uint8_t> extra = x.voiceBytes(1);
  std::vector<float> out(2 * 1500);
  x.audio.mix(out.data(), 1500);
  // The level of the looping voice below the extra bus, about 0.262. It lies under 0.7, so the
  // first soft limit leaves it alone.
  const float under = 127.0f / 128 * 0.8f * 0.5f * 0.66f;
  int checked = 0;
  // Frame 200 is past the 3 ms attack (133 frames), and 1500 is far from the extra sound's end at
  // about 8820, so neither ramp enters the formula.
  for (int f = 200; f < 1500; ++f) {
    const float position = f * 0.25f;  // the PC's 11025 Hz under 44100
    const auto p = static_cast<size_t>(position);
    // The value between two source bytes is interpolated linearly. At frame 201 the position is
    // 50.25, so a quarter of the step from byte 50 to byte 51 is added.
    const float v = (extra[p] + (extra[p + 1] - extra[p]) * (position - p) - 128) / 128 * 4 * 0.8f * 0.5f * 0.66f;
    const float x1 = v + under;
    // Up to 0.9 the sum passes unchanged, and above it bends towards 1. At the loudest byte v is
    // about 0.998, the sum 1.26, and the output 0.9 + 0.1 * tanh(3.6), about 0.9999.
    const float expected = v == 0 ? under : std::fabs(x1) <= 0.9f ? x1 : std::copysign(0.9f + 0.1f * std::tanh((std::fabs(x1) - 0.9f) / 0.1f), x1);
    ASSERT_NEAR(out[2 * static_cast<size_t>(f)], expected, 1e-5) << f;
    checked += std::fabs(x1) > 0.9f;
  }
  EXPECT_GT(checked, 100) << "the limit was reached";
}

// The level of a tone after resampling, in dB against its level before.
double toneGain(double hz, double from, double to) {
  std::vector<float> in(static_cast<size_t>(from));  // one second
  for (size_t i = 0; i < in.size(); ++i) in[i] = static_cast<float>(std::sin(2 * std::numbers::pi * hz * i / from));
  // The second argument is the number of source samples per output sample: 44100 to 22050 is a
  // step of 2.
  const auto out = vesk::game::resample(in, from / to);
  double squares = 0;
  // Leaves out both ends, where the filter has no full set of neighbours and the level would be
  // off.
  const size_t edge = 200;
  for (size_t i = edge; i < out.size() - edge; ++i) squares += out[i] * out[i];
  // A sine of amplitude 1 has a mean square of 0.5, so an unchanged tone gives 0 dB.
  return 10 * std::log10(squares / static_cast<double>(out.size() - 2 * edge) / 0.5);
}

TEST(Resampler, PassesTheVoiceBandStopsAliasesAndKeepsDc) {
  EXPECT_NEAR(toneGain(1000, 44100, 22050), 0, 0.1);
  EXPECT_NEAR(toneGain(1000, 44100, 11025), 0, 0.1);
  EXPECT_NEAR(toneGain(1000, 11025, 22050), 0, 0.1);
  // At 22050 Hz the highest frequency that fits is 11025 Hz. Without the filter a 15 kHz tone
  // would come back as 22050 - 15000 = 7050 Hz at full level.
  EXPECT_LE(toneGain(15000, 44100, 22050), -40);
  EXPECT_LE(toneGain(15000, 44100, 11025), -40);
  const auto dc = vesk::game::resample(std::vector<float>(4410, 1.0f), 2.0);
  ASSERT_EQ(dc.size(), 2205u);
  // The ends are checked too: the level must hold even where the filter reaches past the data.
  for (float v : dc) ASSERT_NEAR(v, 1.0f, 1e-6);
}

TEST(CueReport, ListsEveryPlayableCueLoudestFirst) {
  Audio audio;
  audio.samples = {vesk::test::sampleRecord(0, 255, 100, 0), vesk::test::sampleRecord(22050, 255, 200, 100),
                   vesk::test::sampleRecord(0, 255, 10, 300)};
  audio.bank.resize(310);
  for (int i = 0; i < 100; ++i) audio.bank[static_cast<size_t>(i)] = i % 2 ? 228 : 28;          // square, loud
  for (int i = 0; i < 200; ++i) audio.bank[static_cast<size_t>(100 + i)] = i < 100 ? 228 : 128;  // half silence
  // Row 0 names sample 1 and row 1 names sample 0, so the expected order comes from loudness and
  // not from the row number. The ten-byte sample and the row of type 2 are not listed.
  audio.cues = {{1, "", 1}, {1, "", 0}, {1, "", 2}, {2, "", 0}};
  testing::internal::CaptureStdout();
  audio.reportCues(1.0f);
  const std::string out = testing::internal::GetCapturedStdout();
  // Both sounds last 9 ms: 100 / 11025 and 200 / 22050. Half silence halves the power, hence -3.0
  // dB against the loudest. The square changes sides 99 times, which makes 99 / 2 cycles in 9.07
  // ms, or 5457 Hz.
  EXPECT_EQ(out,
            "SOUNDLIST cue   1 sample 0                          9 ms  rms    0.0 dB  ~ 5457 Hz\n"
            "SOUNDLIST cue   0 sample 1                          9 ms  rms   -3.0 dB  ~    0 Hz\n")
      << "128 is on the upper side: a sound that falls silent does not cross";
}

}  // namespace
