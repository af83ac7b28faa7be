// The CD music tracks: which file is which track over folder trees and a
// PC folder zipped by zip, and the decoders against real encoders (lame,
// oggenc) and other decoders (oggdec, sox) of the same signal.
#include <gtest/gtest.h>

#include <unistd.h>

#include <chrono>
#include <cmath>
#include <future>
#include <cstring>
#include <filesystem>
#include <numbers>
#include <string>
#include <vector>

#include "game/audio/audio.h"
#include "game/audio/music.h"
#include "tests/support/child_process.h"
#include "tests/support/run_tool.h"
#include "tests/support/temp_dir.h"

namespace {

using vesk::game::Audio;
using vesk::game::Music;
using vesk::test::TempDir;

struct Indexed {
  Audio audio;
  std::vector<std::string> lines;
  Indexed(const std::string& pcDir, const std::string& packageDir = "", int numbering = 0) {
    audio.log = [this](const std::string& l) { lines.push_back(l); };
    std::string err;
    audio.init(pcDir, false, err);
    // The package folder and the numbering are read by indexTracks, so they have to be set before
    // the call.
    audio.packageDir = packageDir;
    audio.musicNumbering = numbering;
    audio.indexTracks();
  }
  std::string file(int n) const {
    // find and not operator[], so that asking for a missing track leaves the map alone. Such a
    // track gives an empty name.
    auto it = audio.tracks().find(n);
    return it == audio.tracks().end() ? "" : std::filesystem::path(it->second.path).filename().string();
  }
  bool said(const std::string& line) const { return std::find(lines.begin(), lines.end(), line) != lines.end(); }
};

TEST(MusicIndex, RanksNamesAndSourcesDecideWhichFileIsATrack) {
  TempDir dir;
  dir.write("pc/Music/Track02.mp3", "x");
  dir.write("pc/Music/Track02.ogg", "x");
  dir.write("pc/Music/track3.ogg", "x");
  dir.write("pkg/data/music/Track03.ogg", "x");
  dir.write("pkg/data/music/Track07.wav", "x");
  // Loses track 2 to Track02.ogg, although both are Ogg files in the same folder: the plain track
  // name ranks higher.
  dir.write("pc/Music/02 Title Song.ogg", "x");
  dir.write("pc/Music/04 Title Song.ogg", "x");
  dir.write("pc/Music/Song 105.ogg", "x");
  dir.write("pc/Music/Track 8 (2019).ogg", "x");
  dir.write("pc/Music/Track09.flac", "x");
  Indexed i(dir.file("pc"), dir.file("pkg"), 1);
  EXPECT_EQ(i.file(2), "Track02.ogg") << "Ogg beats MP3";
  EXPECT_EQ(i.file(3), "track3.ogg") << "the PC folder beats data/music";
  EXPECT_EQ(i.file(4), "04 Title Song.ogg") << "the last run of digits, whatever follows";
  EXPECT_EQ(i.file(7), "Track07.wav");
  EXPECT_EQ(i.audio.tracks().at(7).label, "data\\music");
  EXPECT_EQ(i.audio.tracks().at(2).label, "the PC files' Music folder");
  // The files that must not count: in "Track 8 (2019)" the last run of digits is 2019, so it is
  // neither 8 nor 19, "Song 105" is neither 105 nor 5, and the .flac ending is not taken.
  for (int none : {5, 8, 9, 105, 19}) EXPECT_EQ(i.file(none), "") << none;
  EXPECT_TRUE(i.said("music: 4 track(s) found"));
  EXPECT_TRUE(i.audio.hasMusicTrack(4));
  EXPECT_FALSE(i.audio.hasMusicTrack(5));
}

TEST(MusicIndex, APcFolderZippedByZipGivesItsMusicFirst) {
  TempDir dir;
  dir.write("pc/QARNE.EXE", "x");
  dir.write("pc/SOUND/GAMESNDS.RBH", "x");
  dir.write("pc/Music/Track03.ogg", "x");
  dir.write("Music/Track03.ogg", "x");
  dir.write("Music/Track05.mp3", "x");
  dir.write("Track06.ogg", "x");
  const std::string zip = dir.file("pc.zip");
  vesk::test::ChildProcess zipper([&] {
    // The folder is changed in the child process alone, so the test keeps its own. The names in
    // the zip then start at the PC folder, as in "Music/Track03.ogg".
    if (chdir(dir.file("pc").c_str()) != 0) return 127;
    char* argv[] = {const_cast<char*>("zip"), const_cast<char*>("-q"), const_cast<char*>("-r"),
                    const_cast<char*>(zip.c_str()), const_cast<char*>("."), nullptr};
    execvp("zip", argv);
    // Reached when zip could not be started, since a successful execvp does not return. The wait
    // below then sees 127 and not 0.
    return 127;
  });
  ASSERT_EQ(zipper.wait(), 0);
  // With the folder gone, what is found under the PC zip's label can come from the zip alone.
  std::filesystem::remove_all(dir.file("pc"));
  Indexed i(zip, "", 1);
  // Track 3 is both in the zip and in the Music folder next to it, and the zip wins. Tracks 5 and
  // 6 are found in one place each and show the two other sources.
  EXPECT_EQ(i.audio.tracks().at(3).label, "the PC zip's Music folder");
  // A track inside a zip is named by the zip's path followed by the entry's name.
  EXPECT_EQ(i.audio.tracks().at(3).path, zip + "/Music/Track03.ogg");
  EXPECT_EQ(i.audio.tracks().at(5).label, "the Music folder next to the PC files");
  EXPECT_EQ(i.audio.tracks().at(6).label, "the PC zip's folder");
  EXPECT_TRUE(i.said("music: 3 track(s) found"));
}

std::string sized(const TempDir& dir, const std::string& name, std::uintmax_t bytes) {
  const std::string path = dir.write(name, "");
  // Sets the size without writing the bytes. That is enough here, because the index looks at names
  // and sizes and the contents are not decoded.
  std::filesystem::resize_file(path, bytes);
  return path;
}

TEST(MusicIndex, TheVantorDiscIsFoundByItsShortJinglesAndRenumbered) {
  struct Case {
    int numbering;
    std::uintmax_t size9;
    bool vantor;
    const char* line;
  };
  // Numbering 0 decides by the sizes of 09 and 10, 1 forces the PC CD's order and 2 the Vantor
  // disc's. The forced cases use sizes that would lead the automatic choice the other way.
  const Case cases[] = {
      {0, 100, true, "music: numbering auto: the other-named set is the Vantor disc's (its 09 / 10 are the short jingles)"},
      {0, 300, false, "music: numbering auto: the other-named set is the PC CD's"},
      {2, 300, true, nullptr},
      {1, 100, false, nullptr}};
  for (const Case& c : cases) {
    TempDir dir;
    sized(dir, "pc/Music/Disc 03.ogg", 1000);
    sized(dir, "pc/Music/Disc 09.ogg", c.size9);
    sized(dir, "pc/Music/Disc 10.ogg", 100);
    sized(dir, "pc/Music/Disc 06.ogg", 500);
    Indexed i(dir.file("pc"), "", c.numbering);
    if (c.vantor) {
      // The renumbering is not one to one: file 06 serves tracks 12 and 13, while 10 becomes 5 and
      // 09 becomes 7. Track 6 itself is left without a file.
      EXPECT_EQ(i.file(12), "Disc 06.ogg") << c.numbering;
      EXPECT_EQ(i.file(13), "Disc 06.ogg");
      EXPECT_EQ(i.file(5), "Disc 10.ogg");
      EXPECT_EQ(i.file(7), "Disc 09.ogg");
      EXPECT_EQ(i.audio.tracks().at(5).label, "the PC files' Music folder (Vantor 10)");
      EXPECT_EQ(i.file(6), "");
    } else {
      EXPECT_EQ(i.file(6), "Disc 06.ogg") << c.numbering;
      EXPECT_EQ(i.file(10), "Disc 10.ogg");
    }
    if (c.line) {
      EXPECT_TRUE(i.said(c.line)) << c.numbering << " " << c.size9;
    } else {
      // A forced numbering reports no automatic decision, so the first line must be another one.
      EXPECT_EQ(i.lines.front().rfind("music: numbering", 0), std::string::npos);
    }
  }
}

TEST(MusicIndex, TracksTwoAndSixOfTheUsCdAreSwapped) {
  constexpr std::uintmax_t MB = 1 << 20;
  // Track 2 is the larger file in both cases, so being larger is not enough for a swap: 8 MB
  // against 3 MB swaps, 6 MB against 3 MB does not.
  for (const auto& [two, swapped] : {std::pair{8 * MB, true}, std::pair{6 * MB, false}}) {
    TempDir dir;
    sized(dir, "pc/Music/Track02.ogg", two);
    sized(dir, "pc/Music/Track06.ogg", 3 * MB);
    Indexed i(dir.file("pc"), "", 1);
    EXPECT_EQ(i.file(2), swapped ? "Track06.ogg" : "Track02.ogg") << two;
    EXPECT_EQ(i.said("music: tracks 2 and 6 swapped (the US CD's order: its track 2 is the boss song, 6 the title "
                     "song)"),
              swapped);
  }
}

// ---- decoding ----

constexpr int kFrames = 30011;  // not a whole number of MP3 or Vorbis frames

// A stereo test signal: 440 Hz left, 1 kHz right, at half scale.
float signal(int frame, int channel) {
  return 0.5f * static_cast<float>(std::sin(2 * std::numbers::pi * (channel ? 1000 : 440) * frame / 44100.0));
}

// Writes the signal as a 16-bit WAV with Python's wave module.
std::string sourceWav(const TempDir& dir) {
  const std::string path = dir.file("source.wav");
  EXPECT_EQ(vesk::test::runPython("import sys, wave, math, struct\n"
                                  "w = wave.open(sys.argv[1], 'wb')\n"
                                  "w.setnchannels(2); w.setsampwidth(2); w.setframerate(44100)\n"
                                  "n = int(sys.argv[2])\n"
                                  "def s(i, hz): return int(round(0.5 * math.sin(2 * math.pi * hz * i / 44100.0) * 32767))\n"
                                  "w.writeframes(b''.join(struct.pack('<hh', s(i, 440), s(i, 1000)) for i in range(n)))\n"
                                  "w.close()\n",
                                  {path, std::to_string(kFrames)}),
            0);
  return path;
}

std::vector<float> decodeAll(Music& m) {
  std::vector<float> all, block(2 * Music::kBlock);
  // decode returns the number of frames it wrote, and 0 at the end. The last block is usually
  // short, so 2 * n floats are kept and the stale rest of the buffer is left out.
  for (int n; (n = m.decode(block.data())) > 0;) all.insert(all.end(), block.begin(), block.begin() + 2 * n);
  return all;
}

std::unique_ptr<Music> openFile(const std::string& path) {
  const std::string bytes = vesk::test::readAll(path);
  return Music::open(std::vector<std::uint8_t>(bytes.begin(), bytes.end()), path);
}

// The 16-bit samples of a WAV written by another decoder, as floats.
std::vector<float> wavSamples(const std::string& path) {
  const std::string b = vesk::test::readAll(path);
  const size_t data = b.find("data");
  std::vector<float> out;
  // Skips the chunk's name and its four-byte size. All that follows is taken as samples, so the
  // data chunk must be the last in the file.
  for (size_t i = data + 8; i + 1 < b.size(); i += 2) {
    std::int16_t v;
    // Copied bytewise, since the position in the string need not be aligned for a 16-bit value.
    // The file's byte order is taken to be the machine's own.
    std::memcpy(&v, b.data() + i, 2);
    out.push_back(v / 32768.0f);
  }
  return out;
}

// The largest difference from `other` once it is aligned with `ours`: the
// shift of up to `slack` frames with the least squared error on a sparse
// grid of frames (other decoders add the encoder's padding in front).
float bestDifference(const std::vector<float>& ours, const std::vector<float>& other, int slack) {
  const auto at = [&](const std::vector<float>& v, long frame, int c) {
    // A frame outside the signal counts as 9, far from any real sample, so a shift that runs off
    // either end looks bad and is not chosen by accident.
    return frame >= 0 && 2 * static_cast<size_t>(frame) + 1 < v.size() ? v[2 * static_cast<size_t>(frame) + c] : 9.0f;
  };
  double least = 1e300;
  int shift = 0;
  for (int s = -slack; s <= slack; ++s) {
    double error = 0;
    // The search reads every 16th frame to keep up to 4801 shifts affordable. The 2000 frames at
    // each end are left out.
    for (int f = 2000; f < kFrames - 2000; f += 16)
      for (int c = 0; c < 2; ++c) error += std::pow(at(ours, f, c) - at(other, f + s, c), 2);
    if (error < least) least = error, shift = s;
  }
  float worst = 0;
  // With the shift settled, all frames between the margins are compared, so a single bad sample
  // cannot hide between the grid points.
  for (int f = 2000; f < kFrames - 2000; ++f)
    for (int c = 0; c < 2; ++c) worst = std::max(worst, std::fabs(at(ours, f, c) - at(other, f + shift, c)));
  return worst;
}

TEST(MusicDecoding, RealEncodersKeepTheLengthAndTheDecodersAgreeWithOthers) {
  TempDir dir;
  const std::string wav = sourceWav(dir);
  const std::string mp3 = dir.file("t.mp3"), ogg = dir.file("t.ogg");
  ASSERT_EQ(vesk::test::runTool({"lame", "--quiet", "-b", "256", wav, mp3}), 0);
  ASSERT_EQ(vesk::test::runTool({"oggenc", "-Q", "-q", "8", "-o", ogg, wav}), 0);
  ASSERT_EQ(vesk::test::runTool({"oggdec", "-Q", "-o", dir.file("oggdec.wav"), ogg}), 0);
  ASSERT_EQ(vesk::test::runTool({"sox", mp3, "-b", "16", dir.file("sox.wav")}), 0);

  struct Case {
    std::string path, reference;
    float tolerance;  // against the other decoder
  };
  // The WAV is compared with its own samples and so has the tightest bound. The other two are held
  // against 16-bit output, whose rounding alone is about 1.5e-5.
  for (const Case& c : {Case{ogg, dir.file("oggdec.wav"), 1e-4f}, Case{mp3, dir.file("sox.wav"), 1e-4f},
                        Case{wav, wav, 1e-6f}}) {
    auto m = openFile(c.path);
    ASSERT_TRUE(m) << c.path;
    // Encoders pad the signal to whole frames. Both the stated length and the decoded count must
    // be free of that padding: 30011 frames, or 60022 floats.
    EXPECT_EQ(m->length, static_cast<std::uint64_t>(kFrames)) << c.path;
    EXPECT_EQ(m->rate, 44100);
    const auto all = decodeAll(*m);
    EXPECT_EQ(all.size(), 2u * kFrames) << c.path << ": gapless";
    float fromSignal = 0;
    // Checks the right channel, the 1 kHz tone, without any shift, so a decoder that left padding
    // in front would fail here. The bound is wide because two of the formats are lossy.
    for (int f = 2000; f < kFrames - 2000; ++f) fromSignal = std::max(fromSignal, std::fabs(all[2 * f + 1] - signal(f, 1)));
    EXPECT_LT(fromSignal, 0.02f) << c.path << ": the encoded signal";
    EXPECT_LT(bestDifference(all, wavSamples(c.reference), 2400), c.tolerance) << c.path;

    // A seek gives what the same decoder gives from that frame.
    for (const std::uint64_t at : {std::uint64_t{0}, std::uint64_t{12345}}) {
      // The decoder has just run to its end, so the seek to 0 also shows that a finished stream
      // can be used again.
      m->seek(at);
      std::vector<float> block(2 * Music::kBlock);
      const int n = m->decode(block.data());
      // A block after a seek may be short, but with a handful of frames the comparison would prove
      // little.
      ASSERT_GT(n, 100) << c.path;
      float worst = 0;
      // Frame `at` begins at float 2 * at of the full decode, as the channels are interleaved.
      for (int i = 0; i < 2 * n; ++i) worst = std::max(worst, std::fabs(block[static_cast<size_t>(i)] - all[2 * at + static_cast<size_t>(i)]));
      EXPECT_LT(worst, 1e-4f) << c.path << " at " << at;
    }
  }
}

// An audio object whose track 3 is a stereo WAV of `frames` frames at
// `rate`: at a constant level of 0.5, or with `ramp` frame i at
// 64 (i + 1) / 32768, so that each frame heard tells which it is.
struct Playing {
  TempDir dir;
  Audio audio;
  explicit Playing(int frames, std::uint32_t rate = 44100, bool ramp = false) {
    const auto le = [](std::uint32_t v, int bytes) {
      std::string b;
      // The shift binds before the mask, so byte i is taken, lowest first: 44100 (0xAC44) in four
      // bytes becomes 44 AC 00 00.
      for (int i = 0; i < bytes; ++i) b += static_cast<char>(v >> 8 * i & 0xFF);
      return b;
    };
    const auto n = static_cast<std::uint32_t>(frames);
    // A frame is two channels of 16 bits, four bytes, which gives the 4 * rate bytes per second
    // and the data size of 4 * n. For 1000 frames that is 4000 bytes.
    std::string wav = "RIFF" + le(0, 4) + "WAVEfmt " + le(16, 4) + le(1, 2) + le(2, 2) + le(rate, 4) +
                      le(4 * rate, 4) + le(4, 2) + le(16, 2) + "data" + le(4 * n, 4);
    for (std::uint32_t i = 0; i < n; ++i) {
      // 0x4000 is 16384, half of 32768. The ramp starts at 64 so that frame 0 differs from
      // silence, and it needs fewer than 512 frames, since 64 * 512 no longer fits a positive
      // 16-bit value.
      const std::string v = le(ramp ? 64 * (i + 1) : 0x4000, 2);
      wav += v + v;
    }
    dir.write("pc/Music/Track03.wav", wav);
    std::string err;
    audio.init(dir.file("pc"), false, err);
  }
  std::vector<float> mix(int frames) {
    std::vector<float> out(2 * static_cast<size_t>(frames));
    audio.mix(out.data(), frames);
    return out;
  }
};

TEST(MusicPlayback, ATrackEndsInTheBlockWhereItsDecoderRunsDryUnlessItLoops) {
  // The conversion passes over the first frame, so 999 output frames take
  // all 1000.
  Playing p(1000);
  ASSERT_TRUE(p.audio.playMusicTrack(3, false));
  auto out = p.mix(999);
  // Index 1996 is the left channel of frame 998, the last one mixed: 0.5 times the music's gains
  // of 0.6 and 0.66.
  EXPECT_FLOAT_EQ(out[1996], 0.5f * 0.6f * 0.66f);
  // All 1000 frames are used up, but the end is noticed when the next block asks for more and gets
  // nothing.
  EXPECT_TRUE(p.audio.musicPlaying());
  out = p.mix(64);
  EXPECT_FALSE(p.audio.musicPlaying());
  EXPECT_EQ(out[0], 0.0f);

  ASSERT_TRUE(p.audio.playMusicTrack(3, true));
  p.mix(2500);
  double pos, len;
  int loops;
  ASSERT_TRUE(p.audio.musicTime(pos, len, loops));
  EXPECT_EQ(loops, 2);
  // 2500 output frames take 2501 from the file, counting the one passed over at the start. That is
  // two full rounds of 1000 and 501 frames of the third.
  EXPECT_DOUBLE_EQ(pos, 501 / 44100.0);
  EXPECT_DOUBLE_EQ(len, 1000 / 44100.0);
}

TEST(MusicPlayback, TheRateConversionStartsAtOne) {
  // At the output's rate the first frame is passed over at once; at half
  // the rate it is heard first, each frame then held for two.
  struct Case {
    std::uint32_t rate;
    std::vector<int> heard;  // the file's frame in each output frame
    std::uint64_t played;    // frames taken by then
  };
  // The rows follow from a phase that starts at 1, grows by rate / 44100 per output frame and
  // takes a file frame whenever it reaches 1. At half the rate frame 0 is taken at once and heard
  // at phase 0.5, then frame 1 is heard at 0 and 0.5, and so on. Frames are held and not
  // interpolated.
  for (const Case& c : {Case{44100, {1, 2, 3, 4, 5, 6}, 7}, Case{22050, {0, 1, 1, 2, 2, 3}, 4}}) {
    Playing p(100, c.rate, true);
    ASSERT_TRUE(p.audio.playMusicTrack(3, false));
    const auto out = p.mix(6);
    for (std::size_t f = 0; f < c.heard.size(); ++f) {
      EXPECT_FLOAT_EQ(out[2 * f], 64.0f * static_cast<float>(c.heard[f] + 1) / 32768 * 0.6f * 0.66f)
          << c.rate << " frame " << f;
    }
    double pos, len;
    int loops;
    ASSERT_TRUE(p.audio.musicTime(pos, len, loops));
    // The play time counts the frames taken, not those heard: 7 / 44100 s in the first case and 4
    // / 22050 s in the second.
    EXPECT_DOUBLE_EQ(pos, static_cast<double>(c.played) / c.rate) << c.rate;
  }
}

TEST(MusicPlayback, TrackRowsLoopButForRowsElevenAndThirteenAndACommandStopsThem) {
  struct Case {
    int row;
    bool loops;
  };
  for (const Case& c : {Case{11, false}, Case{13, false}, Case{12, true}}) {
    Playing p(1000);
    p.audio.cues.assign(269, {});
    // A row of type 3 plays the track given by its number, here the one track that exists. The
    // type 5 row below is the command that stops the music.
    p.audio.cues[static_cast<size_t>(c.row)] = {3, "", 3};
    p.audio.cues[20] = {5, "", 1};
    p.audio.pcCue(c.row);
    // 1500 frames go past the end of the 1000-frame track, so the music still plays at this point
    // if the row loops.
    p.mix(1500);
    EXPECT_EQ(p.audio.musicPlaying(), c.loops) << c.row;
    // For rows 11 and 13 the music is over already, so it is row 12 that shows the command at
    // work.
    p.audio.pcCue(20);
    EXPECT_FALSE(p.audio.musicPlaying());
  }
}

TEST(MusicPlayback, SeeksStayInsideTheTrack) {
  Playing p(1000);
  ASSERT_TRUE(p.audio.playMusicTrack(3, true));
  struct Case {
    double seconds;
    std::uint64_t frame;
  };
  // A time before the start goes to frame 0, and one past the end goes to the last frame, 999, not
  // to 1000, where nothing would be left to decode.
  for (const Case& c : {Case{-5, 0}, Case{100, 999}, Case{500 / 44100.0, 500}}) {
    p.audio.seekMusic(c.seconds);
    double pos, len;
    int loops;
    p.audio.musicTime(pos, len, loops);
    EXPECT_DOUBLE_EQ(pos, static_cast<double>(c.frame) / 44100) << c.seconds;
  }
  p.audio.stopMusic();
  double pos = 1, len = 1;
  int loops = 1;
  EXPECT_FALSE(p.audio.musicTime(pos, len, loops));
  // With no music musicTime answers false and also clears its outputs. They were set to 1 before
  // the call so that values left untouched would show.
  EXPECT_EQ(pos + len + loops, 0);
}

TEST(MusicPlayback, ATracksLengthIsMeasuredWithoutWaitingForTheMixer) {
  Playing p(4410);
  std::lock_guard<std::recursive_mutex> mixing(p.audio.mixerLock());  // as the callback holds it
  // The mutex is recursive, so a call from this thread would pass even if trackLength took it.
  // std::launch::async forces a second thread, which would have to wait.
  auto length = std::async(std::launch::async, [&] { return p.audio.trackLength(3); });
  ASSERT_EQ(length.wait_for(std::chrono::seconds(20)), std::future_status::ready);
  EXPECT_DOUBLE_EQ(length.get(), 0.1);
}

TEST(MusicPlayback, TrackLengthsAreCachedAndTheProbeIsNeverHeard) {
  Playing p(4410);
  EXPECT_DOUBLE_EQ(p.audio.trackLength(3), 0.1);
  EXPECT_FALSE(p.audio.musicPlaying());
  // Measuring opens and reads the track, and none of that may reach the output or count as
  // playing.
  for (float x : p.mix(512)) ASSERT_EQ(x, 0.0f);
  EXPECT_EQ(p.audio.trackLength(4), 0.0);
  p.dir.write("pc/Music/Track04.wav", vesk::test::readAll(p.dir.file("pc/Music/Track03.wav")));
  // The new file is indexed before the question is repeated, so the 0 below is the remembered
  // answer and not a track that is still unknown.
  p.audio.indexTracks();
  EXPECT_EQ(p.audio.trackLength(4), 0.0) << "cached";
}

}  // namespace
