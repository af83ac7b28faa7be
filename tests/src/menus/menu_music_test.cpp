// The menus' music over an audio object with a cue table of the test's own
// and no music files: which code plays for a cue, the lines that say why
// the arcade's song stands in, and the song's stop and upkeep.
#include "src/menus/menu_music.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/audio/audio.h"
#include "tests/support/log_capture.h"

namespace {

struct RecordingAudio : vesk::game::Audio {
  std::vector<std::uint32_t> codes;
  int boardStops = 0;
  void cue(std::uint32_t code) override { codes.push_back(code); }
  void stopBoard() override { ++boardStops; }
};

struct MenuMusicTest : ::testing::Test {
  RecordingAudio audio;
  vesk::MenuMusic music;
  std::vector<std::uint32_t> songs;
  vesk::test::LogCapture log;

  MenuMusicTest() {
    audio.cues.resize(24);
    for (int row : {8, 9, 10, 11, 12}) audio.cues[static_cast<std::size_t>(row)] = {3, "", row - 6};
    audio.cues[14] = {1, "", 4};  // a sample where a song should be
    music.audio = &audio;
    music.sound = true;
    music.playSong = [this](std::uint32_t code) { songs.push_back(code); };
  }
};

TEST_F(MenuMusicTest, TheArcadesSongStandsInForACueThatCannotPlay) {
  const struct {
    int cue;
    std::uint32_t song;  // 0: none
    const char* line;
  } cases[] = {
      {1003, 0xA01003, nullptr},
      {11, 0xA01003, "menu music: no CD file for track 5: the arcade's song 0xa01003"},
      {8, 0xA01000, "menu music: no CD file for track 2: the arcade's song 0xa01000"},
      {14, 0xA01006,
       "menu music: QARNE.EXE's cue 14 is not a song (type 1, another version of QARNE.EXE?): the arcade's song "
       "0xa01006"},
      {30, 0, nullptr},  // outside the table and no song: nothing
  };
  for (const auto& c : cases) {
    songs.clear();
    log.clear();
    music.cue(c.cue);
    EXPECT_EQ(songs, c.song ? std::vector<std::uint32_t>{c.song} : std::vector<std::uint32_t>{}) << c.cue;
    if (c.line) {
      EXPECT_TRUE(log.has(c.line)) << c.cue;
    }
  }
  music.cue(21);
  EXPECT_TRUE(log.has("menu music: QARNE.EXE's cue 21 is not a song (type 0, another version of QARNE.EXE?): "
                      "the arcade's song 0xa0100d"));
}

TEST_F(MenuMusicTest, WithoutSoundASongIsNotPlayedAndThatIsSaidOnce) {
  music.sound = false;
  music.cue(8);
  music.cue(9);
  EXPECT_TRUE(songs.empty());
  EXPECT_EQ(log.count("menu music: no sound at all (the \"no sound:\" line above says why)"), 1);
  music.cue(1001);
  EXPECT_EQ(songs, std::vector<std::uint32_t>{0xA01001}) << "an arcade song is the board's";
}

TEST_F(MenuMusicTest, TheSongStopsOnlyWhilePlayingAndItsDueCodeWaitsForItsTime) {
  music.stop();
  EXPECT_EQ(audio.boardStops, 0);
  music.playing = music.boardStarted = true;
  music.due = 0xA01002;
  music.dueAt = 500;
  music.tick(50, 400);
  EXPECT_FLOAT_EQ(audio.boardGain, 0.5f);
  EXPECT_TRUE(audio.codes.empty());
  music.tick(50, 500);
  EXPECT_EQ(audio.codes, std::vector<std::uint32_t>{0xA01002});
  EXPECT_EQ(music.due, 0u);
  music.stop();
  EXPECT_EQ(audio.boardStops, 1);
  EXPECT_FLOAT_EQ(audio.boardGain, -1.0f);
  EXPECT_FALSE(music.playing);
  EXPECT_FALSE(music.boardStarted);
}

}  // namespace
