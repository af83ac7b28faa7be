// The menus' arcade songs over an audio object that records its board
// starts, stops and commands: the board started on demand from ROM images
// read once, a board in use left running, the quarter second before the
// code goes out, and the silent cases.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "game/audio/audio.h"
#include "src/menus/menu_music.h"
#include "tests/src/board_audio.h"
#include "tests/src/entry_fixture.h"
#include "tests/src/frontend_fixture.h"
#include "tests/support/log_capture.h"

namespace {

using BoardAudio = vesk::test::BoardAudio;

// The two region images are written at exactly these sizes, and the program size is compared again
// when the board starts.
constexpr std::size_t kProgram = 512 * 1024, kSamples = 8 * 1024 * 1024;
// Times are in nanoseconds, so kQuarter is 0.25 s and kNow is 5 s.
constexpr std::uint64_t kQuarter = 250'000'000, kNow = 5'000'000'000;

// The session owns the audio object and the fixture keeps a plain pointer to it. That pointer is
// good only until s->audio is replaced, which is why SetUp sets both together.
struct MenuSongTest : vesk::test::EntryFixture {
  vesk::test::TempDir regions;
  BoardAudio* audio = nullptr;
  vesk::MenuMusic music;
  vesk::test::LogCapture log;
  int checks = 0;  // runs of the arcade ROM check

  void SetUp() override {
    ASSERT_EQ(parse({}), -1);
    s->settingsFolder = prefs.path().string() + "/";
    s->settings.arcade = "/roms/set.zip";
    s->settings.music = 1;
    auto a = std::make_unique<BoardAudio>();
    // The pointer has to be taken before the move, which leaves a empty.
    audio = a.get();
    s->audio = std::move(a);
    s->audioRunning = true;
    // SetUp can run more than once in a test, so the song state is reset here and not left to the
    // fixture's construction.
    music = vesk::MenuMusic{};
    music.sound = true;
  }
  // Only the file names and sizes matter to these tests; the contents are one repeated letter.
  void writeImages(const std::string& folder) {
    std::filesystem::create_directories(folder);
    std::FILE* program = std::fopen((folder + "/audiocpu.bin").c_str(), "wb");
    std::FILE* samples = std::fopen((folder + "/samples.bin").c_str(), "wb");
    const std::string p(kProgram, 'P'), q(kSamples, 'S');
    std::fwrite(p.data(), 1, p.size(), program);
    std::fwrite(q.data(), 1, q.size(), samples);
    std::fclose(program);
    std::fclose(samples);
  }
  // The built region files where --regions names them.
  void givenRegions() {
    writeImages(regions.path().string());
    s->run.regions = regions.path().string();
  }
  // The check of the chosen ROM set builds its region files.
  void givenRomCheck(bool passes) {
    // This stands in for the real ROM check. It ignores the set's path, counts its runs, and
    // writes the region files only when it is to pass, so a failed check leaves no images behind.
    s->arcadeCheck = [this, passes](const std::string&, const std::string& folder, bool) {
      ++checks;
      if (passes) writeImages(folder);
      vesk::game::CheckReport report;
      report.ok = passes;
      return report;
    };
  }
  void play(std::uint32_t code, std::uint64_t now = kNow) {
    vesk::playMenuSong(music, *s, code, now);
  }
  // Counting entries in the call record shows a board that was stopped and started again, which
  // its on or off state alone would hide.
  long starts() const {
    return std::count(audio->calls.begin(), audio->calls.end(), "start board");
  }
  long stops() const { return std::count(audio->calls.begin(), audio->calls.end(), "stop board"); }
};

TEST_F(MenuSongTest, OnlyTheLastOfTwoSongsGoesOutAQuarterSecondAfterItsRequest) {
  // The board is on before the first song, so the song must treat it as someone else's:
  // boardStarted stays false and stop() leaves the board running.
  audio->boardOn = true;  // the game's audio uses the board
  play(0xA01003, kNow);
  play(0xA01005, kNow + 1000);
  // This is 1 ns before the second song's quarter second is up, but 999 ns after the first one's
  // would have been. An empty list therefore also shows that the first song was dropped.
  music.tick(80, kNow + 1000 + kQuarter - 1);
  EXPECT_TRUE(audio->codes.empty()) << "the board is given its quarter second";
  EXPECT_FLOAT_EQ(audio->boardGain, 0.8f) << "the music volume while the song waits";
  music.tick(80, kNow + 1000 + kQuarter);
  // A further tick after the code went out must not send it again.
  music.tick(80, kNow + 2 * kQuarter);
  EXPECT_EQ(audio->codes, std::vector<std::uint32_t>{0xA01005});
  EXPECT_TRUE(music.playing) << "until the next song or a stop";

  EXPECT_EQ(starts(), 0) << "a board in use is not started again";
  EXPECT_FALSE(music.boardStarted);
  music.stop();
  EXPECT_EQ(stops(), 0) << "nor stopped by the song's end";
  EXPECT_TRUE(audio->boardOn);
  EXPECT_FLOAT_EQ(audio->boardGain, -1.0f) << "the board follows the music volume again";
}

TEST_F(MenuSongTest, AnIdleBoardStartsForTheSongAndStopsWithIt) {
  givenRegions();
  play(0xA01003);
  EXPECT_EQ(starts(), 1);
  EXPECT_EQ(audio->programSize, kProgram);
  EXPECT_TRUE(music.boardStarted);

  // With the files gone, the second song can start the board only from images kept in memory.
  std::filesystem::remove_all(regions.path());
  play(0xA01004);
  EXPECT_EQ(audio->calls, (std::vector<std::string>{"start board", "stop board", "start board"}))
      << "the old song's board stopped, then started for the new one";
  EXPECT_EQ(audio->programSize, kProgram) << "from the images read the first time";
  music.stop();
  // One stop came between the two songs and one from this call.
  EXPECT_EQ(stops(), 2);
  EXPECT_FALSE(music.playing || music.boardStarted);
  EXPECT_EQ(music.due, 0u);
}

// Each case first gets a song playing, then takes the sound away and asks for another. The request
// must end the old song as well as refuse the new one.
TEST_F(MenuSongTest, WithoutSoundOrMusicTheSongEndsAndNoneIsQueued) {
  givenRegions();
  const struct {
    const char* what;
    bool running;
    int musicSetting;
  } cases[] = {{"the music switched off", true, 0}, {"no audio output", false, 1}};
  for (const auto& c : cases) {
    // The case before left one of these two switched off, and the first song needs both.
    s->audioRunning = true;
    s->settings.music = 1;
    play(0xA01003);
    ASSERT_TRUE(music.playing);
    s->audioRunning = c.running;
    s->settings.music = c.musicSetting;
    log.clear();
    play(0xA01004);
    EXPECT_FALSE(music.playing) << c.what;
    EXPECT_EQ(music.due, 0u) << c.what;
    EXPECT_FALSE(audio->boardOn) << c.what << ": the board the old song started is stopped";
    // A quarter second later, neither the old song's code nor the new one's may go out.
    music.tick(100, kNow + kQuarter);
    EXPECT_TRUE(audio->codes.empty()) << c.what;
    EXPECT_TRUE(log.lines().empty()) << c.what << ": nothing to say";
  }
}

// The first song finds no regions folder, so the ROM check runs and its folder is stored in the
// session. The second song finds it there and skips the check, though the board is still started
// afresh.
TEST_F(MenuSongTest, TheFirstSongRunsTheArcadeChoiceOnce) {
  givenRomCheck(true);
  play(0xA01003);
  EXPECT_EQ(checks, 1);
  EXPECT_EQ(s->run.regions, s->settingsFolder + "arcade_regions");
  EXPECT_EQ(starts(), 1);
  play(0xA01004);
  EXPECT_EQ(checks, 1) << "the regions folder is settled for the run";
  EXPECT_EQ(starts(), 2);
}

TEST_F(MenuSongTest, ABoardThatCannotStartIsLoggedAndTheMenusStaySilent) {
  // The three cases stop at different stages: the check, the reading of the images, and the start
  // of the board. The reason in brackets tells them apart in the log.
  const struct {
    const char* what;
    std::function<void()> given;
    std::string line;
  } cases[] = {
      {"the ROM check fails", [this] { givenRomCheck(false); },
       "menu music: no arcade sound board (the arcade ROMs did not pass the files check)"},
      {"no sound ROMs in the set", [this] { s->run.regions = "/nowhere"; },
       "menu music: no arcade sound board (/roms/set.zip: cannot open)"},
      {"the board refuses them",
       [this] {
         givenRegions();
         audio->boardWorks = false;
       },
       "menu music: no arcade sound board (the board does not start)"},
  };
  for (const auto& c : cases) {
    // This gives each case a new audio object and a new song state, so a board that refused to
    // start is not carried over.
    SetUp();
    c.given();
    log.clear();
    play(0xA01003);
    EXPECT_TRUE(log.has(c.line)) << c.what << ": "
                                 << (log.lines().empty() ? "" : log.lines().back());
    EXPECT_FALSE(music.playing || music.boardStarted) << c.what;
    music.tick(100, kNow + kQuarter);
    EXPECT_TRUE(audio->codes.empty()) << c.what;
  }
}

// The menus entered for the first time: their song plays on the session's
// audio, which the menu pass has not handed to the song yet.
struct MenuSongWiring : vesk::test::FrontendFixture {};

TEST_F(MenuSongWiring, TheFirstEntryToTheMenusStartsTheirSong) {
  vesk::test::TempDir regions;
  regions.write("audiocpu.bin", std::string(kProgram, 'P'));
  regions.write("samples.bin", std::string(kSamples, 'S'));
  begin({"--regions", regions.path().string(), "--sound", "pc"});
  auto a = std::make_unique<BoardAudio>();
  // Moving the unique_ptr hands over ownership but leaves the object where it is, so this
  // reference stays good while the session keeps it.
  BoardAudio& audio = *a;
  s->audio = std::move(a);
  ASSERT_TRUE(wiring.build(*loop));
  // No PC cue table: the arcade's song stands in for the menu song.
  EXPECT_TRUE(menus.music.playing);
  EXPECT_TRUE(menus.music.boardStarted) << "the PC sounds leave the board to the song";
  // due holds the code that waits to go out, not a time. It is read before the tick so that it can
  // be compared with what the board receives.
  const std::uint32_t song = menus.music.due;
  EXPECT_GE(song, 0xA01000u - 8);
  menus.music.tick(100, clock.now() + kQuarter);
  EXPECT_EQ(audio.codes, std::vector<std::uint32_t>{song});
}

}  // namespace
