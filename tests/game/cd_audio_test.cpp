/*
 * Builds small disc images and cue sheets in a temporary folder, has vesk::disc::ripAudio cut them
 * into WAV files, and compares the result with the samples that went in. Audio makes recognisable
 * stereo frames, and their bytes go both into the image and into the expectation. The checks look
 * at the returned number of tracks written, the error text and the files left on disk. They cover
 * the cut at index times, the trimming of silent ends, tracks that give no file and a folder that
 * cannot be made.
 */
#include "game/checks/cd_audio.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "tests/support/disc_images.h"
#include "tests/support/run_tool.h"
#include "tests/support/temp_dir.h"

namespace {

using vesk::test::TempDir;
namespace fs = std::filesystem;
using vesk::test::disc::pcmBytes;

constexpr std::size_t kSecond = 44100;  // frames

// Stereo frames: a tone of `amplitude` (0 for silence), the two channels
// apart so that a swap would show.
struct Audio {
  // Interleaved, left then right, so a frame is two entries here and four bytes in the image.
  std::vector<short> samples;
  // The phase comes from the frames already held, so a second tone goes on from the sample count
  // and does not restart. A different seed shifts the wave, which keeps two tracks of equal
  // amplitude from having equal bytes.
  Audio& tone(std::size_t frames, int amplitude, int seed = 0) {
    for (std::size_t i = 0; i < frames; ++i) {
      const double phase = double(samples.size() / 2 + std::size_t(seed)) * 2 * M_PI * 440 / 44100;
      samples.push_back(short(amplitude * std::sin(phase)));
      samples.push_back(short(amplitude / 2 * std::sin(phase)));
    }
    return *this;
  }
  Audio& quiet(std::size_t frames) { return tone(frames, 0); }
  // A constant value in both channels marks a stretch, such as a pregap, that must not turn up in
  // a ripped track.
  Audio& level(std::size_t frames, short value) {
    samples.insert(samples.end(), frames * 2, value);
    return *this;
  }
  std::size_t frames() const { return samples.size() / 2; }
  std::string bytes() const { return pcmBytes(samples); }
};

// The frames of a written WAV file after its header.
std::string wavData(const std::string& wav) { return wav.size() > 44 ? wav.substr(44) : ""; }

// Puts the bytes together from the highest down, so the result does not depend on the host's byte
// order. The string must hold four bytes from `at` on.
std::uint32_t le32(const std::string& s, std::size_t at) {
  std::uint32_t v = 0;
  for (int i = 3; i >= 0; --i) v = v << 8 | std::uint8_t(s[at + std::size_t(i)]);
  return v;
}

std::string soxi(const std::string& option, const std::string& wav, const TempDir& dir) {
  const std::string out = dir.file("soxi.txt");
  EXPECT_EQ(vesk::test::runTool({"soxi", option, wav}, out), 0);
  // soxi ends its answer with a line break, which has to go before the text can be compared with a
  // plain number.
  std::string text = vesk::test::readAll(out);
  while (!text.empty() && (text.back() == '\n' || text.back() == ' ')) text.pop_back();
  return text;
}

TEST(DataChecksCdAudio, OneDataFileCutAtTheCuePoints) {
  TempDir dir;
  // Track 1: 150 frames of data; track 2's pregap from frame 150, its music
  // from frame 300 (00:04:00) to track 3's pregap at frame 450; track 3
  // from frame 525 to the end of the file.
  const std::string data(150 * 2352, 'D');
  // A sector of 2352 bytes holds 588 frames of 4 bytes, and 75 sectors make a second. 00:02:00 is
  // thus sector 150, byte 352800, where this pregap starts.
  const Audio pregap2 = Audio().level(150 * 588, 999);
  const Audio music2 = Audio().tone(150 * 588, 9000);
  const Audio pregap3 = Audio().level(75 * 588, -999);
  // The 7 extra frames end the file inside a sector, so a rip that counted whole sectors only
  // would lose them.
  const Audio music3 = Audio().tone(300 * 588 + 7, 5000, 3);
  dir.write("cd/game.bin", data + pregap2.bytes() + music2.bytes() + pregap3.bytes() + music3.bytes() + "xy");
  const std::string sheet = dir.write("cd/game.cue",
                                      "FILE \"game.bin\" BINARY\r\n"
                                      "  TRACK 01 MODE1/2352\r\n"
                                      "    INDEX 01 00:00:00\r\n"
                                      "  TRACK 02 AUDIO\r\n"
                                      "    INDEX 00 00:02:00\r\n"
                                      "    INDEX 01 00:04:00\r\n"
                                      "  TRACK 03 AUDIO\r\n"
                                      "    FLAGS DCP\r\n"
                                      "    INDEX 00 00:06:00\r\n"
                                      "    INDEX 01 00:07:00\r\n");
  std::string error = "earlier";
  // The image is passed here, not the sheet, so game.cue has to be found beside it. The Music
  // folder does not exist yet either; the rip makes it.
  EXPECT_EQ(vesk::disc::ripAudio(dir.file("cd/game.bin"), dir.file("cd/Music"), error), 2);
  EXPECT_EQ(error, "earlier") << "a success keeps the last failure's text";
  EXPECT_FALSE(fs::exists(dir.file("cd/Music/Track01.wav")));
  const std::string two = vesk::test::readAll(dir.file("cd/Music/Track02.wav"));
  const std::string three = vesk::test::readAll(dir.file("cd/Music/Track03.wav"));
  EXPECT_EQ(wavData(two), music2.bytes());
  EXPECT_EQ(wavData(three), music3.bytes()) << "the odd two bytes at the end are no frame";

  // The header, byte for byte, and as sox reads it.
  const std::uint32_t k = std::uint32_t(music2.frames());
  EXPECT_EQ(two.substr(0, 4), "RIFF");
  // The RIFF size leaves out its own first 8 bytes: 44 - 8 = 36 of header plus the data. With
  // 88200 frames that is 352836.
  EXPECT_EQ(le32(two, 4), k * 4 + 36);
  EXPECT_EQ(two.substr(8, 8), "WAVEfmt ");
  EXPECT_EQ(le32(two, 16), 16u);
  // Two 16-bit fields read as one word: format 1 (PCM) in the low half, 2 channels in the high
  // half. The check at 32 does the same with 4 bytes a frame and 16 bits a sample.
  EXPECT_EQ(le32(two, 20), 1u | 2u << 16);
  EXPECT_EQ(le32(two, 24), 44100u);
  EXPECT_EQ(le32(two, 28), 176400u);
  EXPECT_EQ(le32(two, 32), 4u | 16u << 16);
  EXPECT_EQ(two.substr(36, 4), "data");
  EXPECT_EQ(le32(two, 40), k * 4);
  EXPECT_EQ(soxi("-r", dir.file("cd/Music/Track02.wav"), dir), "44100");
  EXPECT_EQ(soxi("-c", dir.file("cd/Music/Track02.wav"), dir), "2");
  EXPECT_EQ(soxi("-b", dir.file("cd/Music/Track02.wav"), dir), "16");
  EXPECT_EQ(soxi("-s", dir.file("cd/Music/Track02.wav"), dir), std::to_string(k));

  // The sheet given directly gives the same.
  EXPECT_EQ(vesk::disc::ripAudio(sheet, dir.file("again"), error), 2);
  EXPECT_EQ(vesk::test::readAll(dir.file("again/Track02.wav")), two);
}

TEST(DataChecksCdAudio, OneFilePerTrack) {
  TempDir dir;
  // Index times count from the start of the track's own FILE, so track 2 skips this lead while
  // track 3 starts at byte 0 of the second file.
  const Audio lead = Audio().level(150 * 588, 1234);  // before 00:02:00: byte 352800
  const Audio a = Audio().tone(kSecond, 7000), b = Audio().tone(kSecond / 3, 7000, 11);
  dir.write("cd/Track 02.bin", lead.bytes() + a.bytes());
  // The sheet spells this name "Track 03.bin"; the file must be found although the case differs.
  dir.write("cd/track 03.BIN", b.bytes());
  // The track numbers have one digit here, yet the files come out as Track02.wav and Track03.wav.
  dir.write("cd/set.cue",
            "FILE \"Track 02.bin\" BINARY\n TRACK 2 AUDIO\n  INDEX 01 00:02:00\n"
            "FILE \"Track 03.bin\" BINARY\n TRACK 3 AUDIO\n  INDEX 00 00:00:00\n  INDEX 01 00:00:00\n");
  std::string error;
  EXPECT_EQ(vesk::disc::ripAudio(dir.file("cd/set.cue"), dir.file("Music"), error), 2);
  EXPECT_EQ(error, "");
  EXPECT_EQ(lead.bytes().size(), 352800u);
  EXPECT_EQ(wavData(vesk::test::readAll(dir.file("Music/Track02.wav"))), a.bytes());
  EXPECT_EQ(wavData(vesk::test::readAll(dir.file("Music/Track03.wav"))), b.bytes());
}

TEST(DataChecksCdAudio, TrailingSilenceTrimmed) {
  // The ends of the music are found in half-second windows of 22050 frames, and several cases
  // place a click by them.
  const std::size_t half = kSecond / 2;
  struct Case {
    const char* what;
    Audio audio;
    // Frames expected in the file: up to the end of the last window that counts as music, plus
    // 83790 (1.9 s), or the whole track if that is shorter. The click of two windows straddles 5.5
    // s, so its second window ends at 6 s and 7.9 s stay, 348390 frames. The lone click after 3 s
    // of quiet does not count, so only 2 s and the 1.9 s stay.
    std::size_t kept;
  } cases[] = {
      {"silence", Audio().quiet(3 * kSecond), 83790},
      {"short silence", Audio().quiet(kSecond), kSecond},
      {"under half a second", Audio().tone(half - 1, 8000), half - 1},
      {"music then a lone click after 3 s of quiet",
       Audio().tone(2 * kSecond, 8000).quiet(3 * kSecond + 9500).level(100, 30000).quiet(3 * kSecond + 2 * half - 9600),
       2 * kSecond + 83790},
      {"a click of two windows stays",
       Audio().tone(2 * kSecond, 8000).quiet(3 * kSecond + half - 2000).level(4000, 30000).quiet(3 * kSecond + half - 2000),
       2 * kSecond + 3 * kSecond + 2 * half + 83790},
      {"a click after 1.5 s of quiet stays",
       Audio().tone(2 * kSecond, 8000).quiet(3 * half + 9500).level(100, 30000).quiet(3 * kSecond + half - 9600),
       2 * kSecond + 3 * half + half + 83790},
      {"music to the end", Audio().tone(3 * kSecond + 123, 8000), 3 * kSecond + 123},
      {"quiet music under the threshold", Audio().tone(3 * kSecond, 170).quiet(3 * kSecond), 83790},
      {"music just over it", Audio().tone(3 * kSecond, 200).quiet(3 * kSecond), 3 * kSecond + 83790},
  };
  for (const Case& c : cases) {
    // A new folder for each case, so that no Track01.wav of an earlier case can be read by
    // mistake.
    TempDir dir;
    dir.write("t.bin", c.audio.bytes());
    dir.write("t.cue", "FILE \"t.bin\" BINARY\nTRACK 01 AUDIO\nINDEX 01 00:00:00\n");
    std::string error;
    ASSERT_EQ(vesk::disc::ripAudio(dir.file("t.cue"), dir.file("out"), error), 1) << c.what;
    const std::string data = wavData(vesk::test::readAll(dir.file("out/Track01.wav")));
    EXPECT_EQ(data.size() / 4, c.kept) << c.what;
    // The kept part must equal the start of the input: trimming shortens the end and changes no
    // sample.
    EXPECT_EQ(data, c.audio.bytes().substr(0, c.kept * 4)) << c.what;
  }
}

TEST(DataChecksCdAudio, TracksThatYieldNothing) {
  TempDir dir;
  const std::string music = Audio().tone(kSecond, 6000).bytes();
  dir.write("cd/a.bin", music);
  // Each track before 10 has its own reason to give no file: a number outside 1 to 99, no INDEX
  // 01, data instead of audio, a time without its last field, a start far past the one second of
  // music, or a missing image. Track 10 shows that the rip carries on after them.
  dir.write("cd/cd.cue",
            "FILE a.bin BINARY\n"
            "TRACK 00 AUDIO\nINDEX 01 00:00:00\n"
            "TRACK 100 AUDIO\nINDEX 01 00:00:00\n"
            "TRACK 05 AUDIO\nINDEX 00 00:00:00\n"
            "TRACK 06 MODE1/2352\nINDEX 01 00:00:00\n"
            "TRACK 07 AUDIO\nINDEX 01 00:00\n"
            "TRACK 08 AUDIO\nINDEX 01 59:00:00\n"
            "FILE \"gone.bin\" BINARY\n"
            "TRACK 09 AUDIO\nINDEX 01 00:00:00\n"
            "FILE \"a.bin\" BINARY\n"
            "TRACK 10 AUDIO\nINDEX 01 00:00:00\n"
            // A next track without any index leaves track 10 its whole file.
            "TRACK 11 AUDIO\n");
  std::string error;
  EXPECT_EQ(vesk::disc::ripAudio(dir.file("cd/cd.cue"), dir.file("out"), error), 1);
  // Track 10's success afterwards does not clear the missing file's text.
  EXPECT_EQ(error, "cannot read " + dir.file("cd/gone.bin"));
  std::vector<std::string> written;
  for (const auto& e : fs::directory_iterator(dir.file("out"))) written.push_back(e.path().filename().string());
  EXPECT_EQ(written, std::vector<std::string>{"Track10.wav"});
  EXPECT_EQ(wavData(vesk::test::readAll(dir.file("out/Track10.wav"))), music);

  // No sheet for the image: nothing, and the error text untouched.
  dir.write("lone/x.bin", music);
  error = "kept";
  EXPECT_EQ(vesk::disc::ripAudio(dir.file("lone/x.bin"), dir.file("out2"), error), 0);
  EXPECT_EQ(error, "kept");
  // With nothing to rip, not even the output folder is made.
  EXPECT_FALSE(fs::exists(dir.file("out2")));
}

TEST(DataChecksCdAudio, AFolderThatCannotBeWritten) {
  TempDir dir;
  dir.write("cd/a.bin", Audio().tone(kSecond, 6000).bytes());
  // Both tracks hold audio: track 2 has the first 50 sectors and track 3 the other 25. Both writes
  // therefore fail, and the text of track 3 replaces that of track 2.
  dir.write("cd/a.cue", "FILE \"a.bin\" BINARY\nTRACK 02 AUDIO\nINDEX 01 00:00:00\nTRACK 03 AUDIO\nINDEX 01 00:00:50\n");
  dir.write("Music", "a file where the folder goes");
  std::string error;
  EXPECT_EQ(vesk::disc::ripAudio(dir.file("cd/a.cue"), dir.file("Music"), error), 0);
  EXPECT_EQ(error, "cannot write " + dir.file("Music") + "/Track03.wav") << "the last failure's text";
}

}  // namespace
