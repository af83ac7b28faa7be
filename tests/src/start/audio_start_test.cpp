// The audio start over an audio object that records what it is asked:
// the gains and the tick rate it is given, when the device opens, the WAV
// capture, the sound source and its images, and the failure lines.
#include "src/start/audio_start.h"

#include <gtest/gtest.h>

#include "audio/scsp.h"
#include "game/audio/audio.h"
#include "tests/src/entry_fixture.h"
#include "tests/support/log_capture.h"

namespace {

using vesk::test::TempDir;

// Stands in for the audio output, writing each call down as text in order and failing init, the
// WAV file or the board on request. The fixture hands one to the session, and the tests start
// audio through it and read the list, the gains and the log. Order matters in that list: a call
// precedes init, so on a fresh object init is entry 1, the WAV capture follows it, and the board
// or its stop comes last.
struct RecordingAudio : vesk::game::Audio {
  std::vector<std::string> calls;
  bool initWorks = true, wavWorks = true, boardWorks = true;
  int chipAtBoard = -1;
  std::size_t programSize = 0;

  bool init(const std::string& pc, bool openDevice, std::string& err) override {
    calls.push_back("init " + pc + (openDevice ? " device" : " no device"));
    if (!initWorks) err = "no output device";
    return initWorks;
  }
  void shutdown() override { calls.push_back("shutdown"); }
  bool openWav(const std::string& path, std::string& err) override {
    calls.push_back("wav " + path);
    if (!wavWorks) err = "cannot write " + path;
    return wavWorks;
  }
  void setVoiceDir(const std::string& dir) override { calls.push_back("voices " + dir); }
  bool startBoard(const std::vector<std::uint8_t>& program, const std::vector<std::uint8_t>&,
                  std::string& err) override {
    calls.push_back("board");
    chipAtBoard = vesk::audio::vesk_scsp_fix;
    programSize = program.size();
    if (!boardWorks) err = "the board does not start";
    return boardWorks;
  }
  void stopBoard() override { calls.push_back("stop board"); }
};

// The images the fixture writes have these exact sizes, 524288 and 8388608 bytes, and the
// program's size is checked again when it reaches startBoard.
constexpr std::size_t kProgram = 512 * 1024, kSamples = 8 * 1024 * 1024;

struct AudioStartTest : vesk::test::EntryFixture {
  TempDir root, regions;
  RecordingAudio* audio = nullptr;

  void SetUp() override {
    regions.write("audiocpu.bin", std::string(kProgram, 'R'));
    regions.write("samples.bin", std::string(kSamples, 'S'));
  }
  // Can be called several times in one test. Each call settles the arguments anew and replaces the
  // recorder, so its list is empty again and failure flags must be set after this call, not
  // before.
  void start(std::vector<std::string> args) {
    args.insert(args.begin(), {"--root", root.path().string(), "--regions", regions.path().string()});
    ASSERT_EQ(parse(args), -1);
    ASSERT_EQ(vesk::prepareFolders(*s), -1);
    ASSERT_EQ(vesk::settle(*s), -1);
    auto a = std::make_unique<RecordingAudio>();
    // The session owns the recorder; this raw pointer is only for looking at it and is valid until
    // the next start replaces the object.
    audio = a.get();
    s->audio = std::move(a);
  }
  void startAudio(vesk::TickClock clock = {}) { vesk::startAudio(*s, "/pc", clock); }
};

TEST_F(AudioStartTest, GainsAndTheGamesTickRate) {
  // A volume of 50 halves the 0.8 effects gain to 0.4. The arcade rate 1e9 / 17384000 is about
  // 57.5242 ticks a second, and the clock's factor of 2.0 in the last row doubles it to 115.0483,
  // which is rounded and so compared within 1e-4.
  const struct {
    std::vector<std::string> args;
    vesk::TickClock clock;
    float sfx, music;
    double fps;
  } cases[] = {
      {{"--frames", "1"}, {}, 0.8f, 0.6f, 1e9 / 17384000},
      {{"--frames", "1", "--sfx-volume", "50", "--music-volume", "0"}, {}, 0.4f, 0.0f, 1e9 / 17384000},
      {{"--frames", "1", "--game-speed", "60"}, {}, 0.8f, 0.6f, 60},
      {{"--frames", "1"}, {false, true}, 0.8f, 0.6f, 60},  // PC Mode's automatic speed
      {{"--frames", "1", "--game-speed", "arcade"}, {false, false, true, 2.0}, 0.8f, 0.6f, 115.0483},
  };
  for (const auto& c : cases) {
    start(c.args);
    startAudio(c.clock);
    EXPECT_FLOAT_EQ(audio->sfxGain, c.sfx);
    EXPECT_FLOAT_EQ(audio->musicGain, c.music);
    EXPECT_NEAR(audio->wavFps, c.fps, 1e-4);
    EXPECT_TRUE(s->audioRunning);
  }
}

TEST_F(AudioStartTest, AHeadlessRunNeverOpensTheDeviceButStillCaptures) {
  start({"--frames", "1", "--audio-wav", "/tmp/out.wav"});
  startAudio();
  EXPECT_EQ(audio->calls[1], "init /pc no device");
  EXPECT_EQ(audio->calls[2], "wav /tmp/out.wav");
  // No --frames here: the capture alone keeps the device closed.
  start({"--audio-wav", "/tmp/out.wav"});
  startAudio();
  EXPECT_EQ(audio->calls[1], "init /pc no device") << "capturing, not playing";
  start({"--mute"});
  startAudio();
  EXPECT_EQ(audio->calls[1], "init /pc no device");
  start({});
  startAudio();
  EXPECT_EQ(audio->calls[1], "init /pc device");
}

TEST_F(AudioStartTest, TheBoardStartsFromImagesReadOnce) {
  vesk::test::LogCapture log;
  start({"--frames", "1", "--sound", "pc"});
  startAudio();
  EXPECT_EQ(audio->calls.back(), "stop board");
  EXPECT_TRUE(s->soundImages.program.empty()) << "the PC sounds read no sound ROM";
  // Changed on the running session, without a new start(), so the same recorder sees the switch
  // from PC sounds to the board.
  s->settings.sound = 1;
  startAudio();
  EXPECT_EQ(audio->calls.back(), "board");
  EXPECT_EQ(audio->programSize, kProgram);
  EXPECT_TRUE(log.has("[sound] the arcade sound board (68000 + SCSP)"));
  // With the files gone, the next start can only succeed from the images kept in the session.
  std::filesystem::remove_all(regions.path());
  startAudio();
  EXPECT_EQ(audio->calls.back(), "board") << "the images read the first time";
  EXPECT_EQ(audio->programSize, kProgram);
  EXPECT_EQ(std::count(audio->calls.begin(), audio->calls.end(), "shutdown"), 2)
      << "each start after the first stops the running output";
}

TEST_F(AudioStartTest, TheChipIsChosenBeforeTheBoardStarts) {
  // Cleared so that the result does not hang on the environment the tests run in.
  unsetenv("VESK_SCSP_MAME");
  start({"--frames", "1"});
  for (const int chip : {1, 0}) {
    s->settings.soundchip = chip;
    startAudio();
    // The recorder copies the global chip switch at the moment startBoard is called, so a switch
    // set after the board's start would show the old value here.
    EXPECT_EQ(audio->chipAtBoard, chip == 1 ? 0 : 63);
  }
}

TEST_F(AudioStartTest, WhatCannotStartIsLoggedAndTheRestGoesOn) {
  vesk::test::LogCapture log;
  start({"--frames", "1", "--audio-wav", "/x/out.wav"});
  audio->initWorks = false;
  startAudio();
  EXPECT_TRUE(log.has("no sound: no output device"));
  EXPECT_FALSE(s->audioRunning);
  EXPECT_EQ(audio->calls.size(), 2u) << "nothing after the output";

  // The output opens now, but the WAV file and the board fail; each failure gets its own log line
  // and audioRunning still becomes true.
  audio->initWorks = true;
  audio->wavWorks = false;
  audio->boardWorks = false;
  startAudio();
  EXPECT_TRUE(s->audioRunning);
  EXPECT_TRUE(log.has("no WAV output: cannot write /x/out.wav"));
  EXPECT_TRUE(log.has("[sound] the PC sound (arcade sound board: the board does not start)"));

  std::filesystem::remove_all(regions.path());
  start({"--frames", "1", "--arcade", "/nowhere.zip"});
  startAudio();
  // The count covers both starts: one line from the board that refused, one from the missing
  // images. In the second case startBoard is not even tried, which is why init stays the last
  // call.
  EXPECT_EQ(log.count("[sound] the PC sound (arcade sound board: "), 2) << "no sound ROMs";
  EXPECT_EQ(audio->calls.back(), "init /pc no device");
}

}  // namespace
