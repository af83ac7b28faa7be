// The jukebox's playback on an audio object without an output device, its
// time passing only through the test's frames: rows chosen and stepped
// through, the loop modes, seeks (with an injected wall clock), when a row
// moves on, the failures and the texts of what plays.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "game/audio/jukebox.h"
#include "tests/game/jukebox_fixture.h"

namespace {

using vesk::game::Jukebox;
using vesk::game::JukeboxItem;
using vesk::test::JukeboxAudio;

constexpr int A = Jukebox::kArcade, P = Jukebox::kPc;

JukeboxItem cueRow(int cue, double length, bool loops = false) {
  JukeboxItem row;
  row.name = "Cue";
  row.label = "Cue " + std::to_string(cue);
  row.cue = cue;
  row.length = length;
  row.loops = loops;
  return row;
}

JukeboxItem arcadeRow(std::uint32_t code, bool loops, double length = 0, double intro = 0, double loop = 0) {
  JukeboxItem row;
  row.name = "Song";
  row.label = "Arcade";
  row.code = code;
  row.loops = loops;
  row.length = length;
  row.intro = intro;
  row.loop = loop;
  return row;
}

struct JukeboxPlayback : ::testing::Test {
  JukeboxAudio a{{}};
  Jukebox j;
  std::vector<float> out = std::vector<float>(1470);

  void SetUp() override {
    a.fillCues();
    j.audio = &a.audio;
  }
  void startBoard() {
    std::string err;
    ASSERT_TRUE(a.audio.startBoard(vesk::test::songsProgram(), {}, err)) << err;
    j.hasBoard = true;
  }
  // One frame of the self-test's kind: 1/60 s of the jukebox and the mix.
  void frame() {
    j.update(1.0 / 60);
    a.audio.mix(out.data(), 735);
  }
  // Frames from the start of the row playing until it changes or starts
  // again; the play time before the frame that moved on.
  double untilItMovesOn(double most) {
    while (j.pendingCode != 0) frame();
    const int index = j.nowIndex;
    double last = 0;
    for (int f = 0; f < most * 60 && j.nowIndex == index && j.pendingCode == 0; ++f) {
      last = j.elapsed;
      frame();
    }
    return last;
  }
  void show(int source, int category, std::vector<JukeboxItem> rows) {
    j.source = source;
    j.category = category;
    j.lists[source][category] = std::move(rows);
  }
};

TEST_F(JukeboxPlayback, EmptyListsAndNoAudioPlayNothing) {
  show(P, 1, {});
  j.cursor = 3;
  j.play(3);
  EXPECT_EQ(j.cursor, 0);
  EXPECT_EQ(j.nowIndex, -1);
  EXPECT_EQ(j.nowText(), "Stopped");
  EXPECT_EQ(j.progress(), -1);
  EXPECT_EQ(j.timeText(), "");

  Jukebox none;
  none.lists[P][0] = {cueRow(23, 1)};
  none.play(0);
  EXPECT_EQ(none.nowIndex, -1);
  none.stop();
}

TEST_F(JukeboxPlayback, StepsWrapAndPlayTheNewRowOnlyWhenSomethingPlays) {
  show(P, 1, {cueRow(23, 1), cueRow(28, 1), cueRow(29, 1), cueRow(30, 1), cueRow(31, 1)});
  j.step(-1);
  EXPECT_EQ(j.cursor, 4);
  EXPECT_EQ(j.nowIndex, -1);
  j.step(1);
  EXPECT_EQ(j.cursor, 0);
  j.play(2);
  j.step(1);
  EXPECT_EQ(j.nowIndex, 3);
  EXPECT_TRUE(a.audio.cueSounding(30));
  j.select(9);
  EXPECT_EQ(j.cursor, 4);
  j.setCategory(-1);
  EXPECT_EQ(j.category, 2);
  EXPECT_EQ(j.cursor, 0);
  EXPECT_EQ(j.nowIndex, 3) << "what plays goes on";
}

TEST_F(JukeboxPlayback, TheLoopModesChooseTheNextRow) {
  struct Case {
    int mode, rows, from;
    std::vector<int> next;  // after each end, -1 stopped
  };
  const Case cases[] = {
      {2, 3, 2, {0, 1, 2}},  // Loop all: after the last comes the first
      {1, 3, 1, {1, 1}},     // Loop one
      {3, 2, 0, {1, 0, 1, 0}},  // Shuffle over two rows alternates
      {3, 1, 0, {0, 0}},        // and over one repeats it
      {0, 3, 1, {-1}},          // Play once
  };
  for (const Case& c : cases) {
    std::vector<JukeboxItem> rows;
    for (int i = 0; i < c.rows; ++i) rows.push_back(cueRow(23 + i, 1));
    show(P, 1, rows);
    j.mode = c.mode;
    j.play(c.from);
    for (int want : c.next) {
      j.ended();
      EXPECT_EQ(j.nowIndex, want) << "mode " << c.mode;
      if (want >= 0) {
        EXPECT_EQ(j.cursor, want);
      }
    }
    j.stop();
  }
  // A playing row that is not the one shown moves on without the cursor.
  show(P, 1, {cueRow(23, 1), cueRow(28, 1)});
  j.mode = 2;
  j.play(0);
  j.setCategory(0);
  j.ended();
  EXPECT_EQ(j.nowIndex, 1);
  EXPECT_EQ(j.cursor, 0);
}

TEST_F(JukeboxPlayback, APcCueEndsWhenItStopsSoundingAndItsTimeIsShown) {
  // Row 35 plays sample 3: 0.4 s.
  show(P, 1, {cueRow(35, 0.4)});
  j.mode = 0;
  j.play(0);
  j.update(0.3);
  EXPECT_EQ(j.timeText(), "0.3 / 0.4 s");
  EXPECT_NEAR(j.progress(), 750, 1);
  EXPECT_EQ(j.nowText(), "Playing: Cue (Cue 35)");
  j.seek(0.9);
  EXPECT_DOUBLE_EQ(j.position(), 0.3) << "a cue ignores seeks";
  for (int f = 0; f < 60 && j.nowIndex == 0; ++f) frame();
  EXPECT_EQ(j.nowIndex, -1);
  EXPECT_LT(j.elapsed, 0.05);
}

TEST_F(JukeboxPlayback, ALongPcTrackShowsMinutesAndSeeks) {
  JukeboxAudio music({5}, 190);
  j.audio = &music.audio;
  JukeboxItem row;
  row.label = "Track 05";
  row.track = 5;
  show(P, 0, {row});
  j.play(0);
  ASSERT_EQ(j.nowIndex, 0) << j.status;
  EXPECT_DOUBLE_EQ(j.length(), 190);
  j.seek(65.0 / 190);
  EXPECT_EQ(j.timeText(), "1:05 / 3:10");
  EXPECT_EQ(j.progress(), 342);
  j.update(1.0 / 60);
  EXPECT_EQ(j.nowIndex, 0) << "plays while the stream does";
}

TEST_F(JukeboxPlayback, FailuresToStartSayWhy) {
  show(A, 0, {arcadeRow(0xA01001, true)});
  j.hasBoard = true;
  j.play(0);
  EXPECT_EQ(j.nowIndex, -1);
  EXPECT_EQ(j.nowText(), "The arcade sound board could not start (the sound ROMs: see the log)");
  bool asked = false;
  j.startBoard = [&] { return asked = true, false; };
  j.play(0);
  EXPECT_TRUE(asked);
  EXPECT_EQ(j.status, "The arcade sound board could not start (the sound ROMs: see the log)");

  JukeboxItem track;
  track.label = "Track 07";
  track.track = 7;
  show(P, 0, {track});
  j.play(0);
  EXPECT_EQ(j.nowIndex, -1);
  EXPECT_EQ(j.nowText(), "No music file for Track 07 (see README: the music files)");
  show(P, 1, {cueRow(23, 1)});
  j.play(0);
  EXPECT_EQ(j.status, "") << "a play empties the message";
}

TEST_F(JukeboxPlayback, SwitchingSourcesKeepsTheSameMusicChosen) {
  JukeboxAudio music({2, 3, 4, 5, 6});
  music.fillCues();
  j.build(music.audio, true);
  j.source = A;
  j.cursor = 3;  // 0xA01003, cue 11: the PC's track 5
  ASSERT_EQ(j.lists[A][0][3].track, 5);
  j.setSource(P);
  EXPECT_EQ(j.source, P);
  EXPECT_EQ(j.lists[P][0][static_cast<size_t>(j.cursor)].track, 5);
  j.category = 1;
  j.cursor = 0;
  j.setSource(A);
  EXPECT_EQ(j.lists[A][1][static_cast<size_t>(j.cursor)].cue, j.lists[P][1][0].cue) << "the same cue";
  j.hasBoard = false;
  j.setSource(P);
  j.setSource(A);
  EXPECT_EQ(j.source, P) << "no arcade source without the board";
}

TEST_F(JukeboxPlayback, AnArcadeRowStartsAfterAQuarterSecondAndSeeksSilently) {
  startBoard();
  show(A, 0, {arcadeRow(0xA01001, true, 8, 3, 5)});
  j.musicVolume = 50;
  j.play(0);
  EXPECT_EQ(j.nowText(), "Starting: Song (Arcade), loops 5.00 s");
  EXPECT_FLOAT_EQ(a.audio.boardGain, 0.5f);
  j.update(0.2);
  EXPECT_EQ(j.pendingCode, 0xA01001u);
  j.update(0.1);
  EXPECT_EQ(j.pendingCode, 0u);
  EXPECT_EQ(j.nowText(), "Playing: Song (Arcade), loops 5.00 s");

  j.seek(0.005);  // 0.04 s: only a restart
  EXPECT_EQ(j.pendingCode, 0xA01001u);
  EXPECT_LT(j.seekTarget, 0);
  EXPECT_FLOAT_EQ(a.audio.boardGain, 0.5f);

  // A clock 10 ms on at each look: two runs of 4410 frames fit in 25 ms.
  std::uint64_t now = 0;
  j.clock = [&] { return now += 10'000'000; };
  j.seek(0.75);  // 6 s
  EXPECT_DOUBLE_EQ(j.seekTarget, 6.0);
  EXPECT_FLOAT_EQ(a.audio.boardGain, 0.0f);
  EXPECT_EQ(j.nowText(), "Seeking: Song (Arcade), loops 5.00 s");
  j.update(0.25);
  j.update(1.0 / 60);
  EXPECT_EQ(a.audio.boardSamples() - j.boardStart, 8820u);
  EXPECT_DOUBLE_EQ(j.position(), 6.0);
  j.clock = [] { return std::uint64_t{0}; };
  j.update(1.0 / 60);
  EXPECT_LT(j.seekTarget, 0);
  EXPECT_GE(j.elapsed, 6.0);
  EXPECT_LT(j.elapsed, 6.1);
  EXPECT_FLOAT_EQ(a.audio.boardGain, 0.5f);
  j.musicVolume = 80;
  j.volumesChanged();
  EXPECT_FLOAT_EQ(a.audio.boardGain, 0.8f);
  j.elapsed = 9;
  EXPECT_DOUBLE_EQ(j.position(), 4) << "past the length the place folds into the loop";
  EXPECT_EQ(j.timeText(), "0:04 / 0:08");
}

// With the music off a music row chosen in the jukebox is still an ask for
// that music: the arcade's song reaches the board and the PC's CD track is
// mixed, so "Playing" is said only of what is heard.
TEST_F(JukeboxPlayback, WithTheMusicOffAChosenMusicRowPlaysAndIsHeard) {
  startBoard();
  a.audio.setMusicOn(false);
  show(A, 0, {arcadeRow(0xA01001, true)});
  j.play(0);
  while (j.pendingCode != 0) frame();
  EXPECT_EQ(j.nowText(), "Playing: Song (Arcade)");
  float loudest = 0;
  for (int f = 0; f < 30; ++f) {
    frame();
    loudest = std::max(loudest, a.audio.boardPeak.load());
  }
  EXPECT_GT(loudest, 0.0f) << "the board plays the song";

  JukeboxAudio pc({3}, 2.0);
  pc.audio.setMusicOn(false);
  j.audio = &pc.audio;
  JukeboxItem track = cueRow(-1, 0);
  track.track = 3;
  show(P, 0, {track});
  j.play(0);
  EXPECT_EQ(j.nowText(), "Playing: Cue (Cue -1)");
  pc.audio.mix(out.data(), 735);
  double at = 0, length = 0;
  int loops = 0;
  ASSERT_TRUE(pc.audio.musicTime(at, length, loops));
  EXPECT_GT(at, 0) << "the mixer plays the track";
}

TEST_F(JukeboxPlayback, AShortLoopCannotSeekAndHasNoProgress) {
  startBoard();
  JukeboxAudio none({});
  j.build(none.audio, true);
  j.setArcadeLengths({{0xA01101, {true, 1.5, 0, 1.5, true}}}, false);
  j.audio = &a.audio;
  j.source = A;
  j.category = 1;
  ASSERT_EQ(j.lists[A][1][0].code, 0xA01101u);
  j.play(0);
  j.update(0.25);
  j.seek(0.5);
  EXPECT_LT(j.seekTarget, 0);
  EXPECT_EQ(j.progress(), -1);
  EXPECT_EQ(j.timeText(), "0:00");
}

TEST_F(JukeboxPlayback, SilenceEndsARowEvenInLoopOne) {
  startBoard();
  show(A, 1, {arcadeRow(0xA01101, false)});  // 1.24 s, then nothing
  j.mode = 1;
  j.play(0);
  const double last = untilItMovesOn(10);
  EXPECT_EQ(j.nowIndex, 0);
  EXPECT_EQ(j.pendingCode, 0xA01101u) << "started again";
  EXPECT_GT(last, 1.24 + 1.5 - 0.05);
  EXPECT_LT(last, 1.24 + 1.5 + 0.1);
}

TEST_F(JukeboxPlayback, ALoopingRowMovesOnAfterItsPlayTimeInLoopAll) {
  startBoard();
  struct Case {
    int category;
    JukeboxItem row;
    double playTime;
  };
  const Case cases[] = {
      {0, arcadeRow(0xA01001, true, 135, 10, 125), 135},  // measured: the intro and one round
      {1, arcadeRow(0xA01109, true), 4},                  // an effect not measured
      {0, arcadeRow(0xA01001, true), 240},                // music not measured
  };
  for (const Case& c : cases) {
    show(A, c.category, {arcadeRow(0xA01001, true), c.row});
    j.play(1);
    const double last = untilItMovesOn(c.playTime + 5);
    EXPECT_EQ(j.nowIndex, 0) << c.playTime;
    EXPECT_NEAR(last, c.playTime - 1.0 / 60, 1e-9);
  }
  show(A, 0, {arcadeRow(0xA01001, true, 135, 10, 125)});
  j.play(0);
  EXPECT_EQ(j.nowText(), "Starting: Song (Arcade), loops 2:05");
}

TEST_F(JukeboxPlayback, ARebuildThatTookThePlayingRowStopsIt) {
  startBoard();
  show(A, 0, {arcadeRow(0xA01001, true)});
  j.play(0);
  j.lists[A][0].clear();
  EXPECT_EQ(j.nowItem(), nullptr);
  j.update(1.0 / 60);
  EXPECT_EQ(j.nowIndex, -1);
  EXPECT_FLOAT_EQ(a.audio.boardGain, -1.0f);
}

}  // namespace
