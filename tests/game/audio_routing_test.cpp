// Where the game's sound commands go: the table of arcade codes against an
// expansion of its runs by a script of its own, the PC and board paths, the
// mute code, Reload Voice, the Spanish voices, and the texts of the rows.
#include <gtest/gtest.h>

#include <cstdio>
#include <sstream>
#include <string>
#include <vector>

#include "game/audio/audio.h"
#include "game/audio/cue_map.h"
#include "tests/game/audio_fixture.h"
#include "tests/support/run_tool.h"
#include "tests/support/temp_dir.h"

namespace {

using vesk::game::Audio;
using vesk::game::kCueMap;

TEST(CueMap, EqualsAnExpansionOfItsRunsByAnotherHand) {
  vesk::test::TempDir dir;
  const std::string out = dir.file("rows.txt");
  ASSERT_EQ(vesk::test::runTool({"python3", vesk::test::dataPath("audio/cue_runs.py")}, out), 0);
  std::istringstream rows(vesk::test::readAll(out));
  std::vector<vesk::game::CueCode> expected;
  std::string code;
  int row;
  while (rows >> code >> row) expected.push_back({static_cast<std::uint32_t>(std::stoul(code, nullptr, 16)), row});
  ASSERT_EQ(expected.size(), 261u);
  ASSERT_EQ(kCueMap.size(), 261u);
  std::vector<bool> mapped(269);
  for (size_t i = 0; i < kCueMap.size(); ++i) {
    EXPECT_EQ(kCueMap[i].code, expected[i].code) << i;
    EXPECT_EQ(kCueMap[i].row, expected[i].row) << i;
    if (i) {
      EXPECT_LT(kCueMap[i - 1].code, kCueMap[i].code);
    }
    ASSERT_FALSE(mapped[static_cast<size_t>(kCueMap[i].row)]) << "each row once";
    mapped[static_cast<size_t>(kCueMap[i].row)] = true;
  }
  for (int unmapped : {0, 1, 3, 4, 5, 7, 267, 268}) EXPECT_FALSE(mapped[static_cast<size_t>(unmapped)]) << unmapped;

  Audio audio;
  std::string err;
  audio.init("", false, err);
  audio.cues.resize(269);
  EXPECT_EQ(audio.pcCueOf(0xA01005), 13);
  EXPECT_EQ(audio.pcCueOf(0xA01404), 161);
  EXPECT_EQ(audio.pcCueOf(0xA01476), -1);
}

// An audio object whose 269 cue rows each play their own sample, but for
// the rows given; sample 53 is the dubbed voice.
struct Routing {
  Audio audio;
  std::vector<std::string> lines;
  explicit Routing(const std::vector<std::pair<int, Audio::Cue>>& special = {}) {
    std::string err;
    audio.init("", false, err);
    audio.log = [this](const std::string& l) { lines.push_back(l); };
    audio.cues.resize(269);
    for (int i = 0; i < 269; ++i) audio.cues[static_cast<size_t>(i)] = {1, "", i};
    for (const auto& [row, cue] : special) audio.cues[static_cast<size_t>(row)] = cue;
    for (int i = 0; i < 269; ++i) audio.samples.push_back({0, 255, 100, 11025, 0, 1, 0, 0, 0, {}, 0});
    audio.bank.assign(100, 200);
  }
  std::vector<int> played() const {
    std::vector<int> rows;
    for (const auto& [row, n] : audio.rowCounts) rows.insert(rows.end(), n, row);
    return rows;
  }
};

TEST(AudioRouting, EachCodeReachesItsRowsOnThePcPathAndOnlyTheBoardOnTheBoardPath) {
  struct Case {
    std::uint32_t code;
    std::vector<int> pcRows;
  };
  const Case cases[] = {{0xA01005, {1, 13}}, {0xBE5000, {7}}, {0xA01404, {161}}, {0xA00002, {2}},
                        {0xA01476, {}},      {0xB00001, {}}};
  for (const Case& c : cases) {
    Routing pc;
    pc.audio.cue(c.code);
    EXPECT_EQ(pc.played(), c.pcRows) << std::hex << c.code;
    EXPECT_EQ(pc.audio.codeCounts[c.code], 1u);
  }
  Routing board;
  std::string err;
  ASSERT_TRUE(board.audio.startBoard(vesk::test::toneProgram(), {}, err)) << err;
  for (const Case& c : cases) board.audio.cue(c.code);
  EXPECT_TRUE(board.played().empty());
  EXPECT_TRUE(board.lines.empty());
  EXPECT_EQ(board.audio.voicesNow()[0].data, nullptr);
}

TEST(AudioRouting, ACodeWithoutAPcCueIsSaidOnceAndOnlyForArcadeCodes) {
  Routing r;
  for (int i = 0; i < 3; ++i) {
    r.audio.cue(0xA01476);
    r.audio.cue(0xB00001);
  }
  EXPECT_EQ(r.lines, std::vector<std::string>{"sound: arcade code 0xA01476 has no PC cue"});
  EXPECT_EQ(r.audio.codeCounts[0xA01476], 3u);
}

TEST(AudioRouting, ReloadVoiceOffDropsItsRowOnBothPathsWithATrace) {
  for (const bool board : {false, true}) {
    Routing r;
    r.audio.reloadVoice = false;
    r.audio.traceSound = true;
    r.audio.traceFrame = 42;
    std::string err;
    if (board) {
      ASSERT_TRUE(r.audio.startBoard(vesk::test::toneProgram(), {}, err)) << err;
    }
    testing::internal::CaptureStdout();
    r.audio.cue(0xA01404);
    r.audio.pcCue(161);
    const std::string out = testing::internal::GetCapturedStdout();
    EXPECT_EQ(out,
              "[sound 42] 0xA01404 -> cue 161 sample 161\n"
              "[sound 42] 0xA01404 -> left out (Reload Voice: Off)\n")
        << (board ? "board" : "PC");
    EXPECT_TRUE(r.played().empty());
  }
}

// An audio object whose board is the list of the commands sent to it.
struct SentToBoard : Audio {
  std::vector<std::uint32_t> sent;
  SentToBoard() {
    std::string err;
    init("", false, err);
    boardOn = true;
  }
  void boardSend(std::uint32_t code) override { sent.push_back(code); }
};

// The board plays songs and sounds through one output: with the music off
// its songs are kept back and its sounds go on; Music Off stops the song
// that plays by the board's own stop of its song, and Music On sends again
// the last song, unless the game stopped it, it was a piece played once or
// the board was reset since.
TEST(AudioRouting, WithTheMusicOffTheBoardGetsNoSongAndGetsItBackWhenTheMusicComesOn) {
  constexpr std::uint32_t kStage1 = 0xA01001, kTitle = 0xA01000, kShot = 0xA01101, kLastSong = 0xA0100E;
  constexpr std::uint32_t kOver = 0xA01003, kClear = 0xA01005;  // the pieces played once
  constexpr std::uint32_t kStop = Audio::kSongStop;
  EXPECT_TRUE(Audio::isBoardSong(kTitle));
  EXPECT_TRUE(Audio::isBoardSong(kLastSong));
  EXPECT_FALSE(Audio::isBoardSong(kTitle - 1));
  EXPECT_FALSE(Audio::isBoardSong(kLastSong + 1));
  constexpr std::uint32_t kOff = 0, kOn = 1, kReset = 2;  // steps other than a code
  struct Case {
    const char* what;
    std::vector<std::uint32_t> steps, sent;
  };
  const Case cases[] = {
      {"a song kept back, sent when the music comes on", {kOff, kStage1, kShot, kOn}, {kShot, kStage1}},
      {"a song stopped by the board's stop and sent again", {kTitle, kOff, kOn}, {kTitle, kStop, kTitle}},
      {"the last song", {kTitle, kStage1, kOff, kOn}, {kTitle, kStage1, kStop, kStage1}},
      {"a song the game stopped", {kTitle, kStop, kOff, kOn}, {kTitle, kStop}},
      {"a song the game stopped with the music off", {kOff, kTitle, kStop, kOn}, {kStop}},
      {"a piece played once", {kStage1, kClear, kOff, kOn}, {kStage1, kClear, kStop}},
      {"a piece played once, kept back", {kStage1, kOff, kOver, kOn}, {kStage1, kStop}},
      {"no song", {kShot, kOff, kOn}, {kShot}},
      {"a reset board has no song", {kTitle, kReset, kOff, kOn}, {kTitle}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SentToBoard a;
    for (std::uint32_t step : c.steps) {
      if (step == kOff || step == kOn)
        a.setMusicOn(step == kOn);
      else if (step == kReset)
        a.resetBoard();
      else
        a.cue(step);
    }
    EXPECT_EQ(a.sent, c.sent);
  }

  std::vector<std::string> lines;
  SentToBoard a;
  a.log = [&lines](const std::string& line) { lines.push_back(line); };
  a.setMusicOn(false);
  EXPECT_FALSE(a.musicOn);
  a.cue(kStage1);
  a.setMusicOn(true);
  a.setMusicOn(false);
  EXPECT_EQ(lines, (std::vector<std::string>{"sound: the board's song 0xA01001 left out (Music: Off)",
                                              "sound: the board's song 0xA01001 again (Music: On)",
                                              "sound: the board's song 0xA01001 stopped (Music: Off)"}));
}

// A song the player asked for by its row (the jukebox's) reaches the board
// with the music off too.
TEST(AudioRouting, ASongAskedForPlaysWithTheMusicOff) {
  SentToBoard a;
  a.setMusicOn(false);
  a.cueAsked(0xA01001);
  a.cueAsked(0xA01101);
  EXPECT_EQ(a.sent, (std::vector<std::uint32_t>{0xA01001, 0xA01101}));
}

TEST(AudioRouting, SpanishVoicesNeverReachTheBoard) {
  // 0xA00002 plays sample 53 (row 2), 0xA00301 a dubbed one-shot (row 6).
  Routing r({{2, {1, "", 53}}, {6, {4, "VOC10", 9}}});
  std::string err;
  ASSERT_TRUE(r.audio.startBoard(vesk::test::toneProgram(), {}, err)) << err;
  r.audio.cue(0xA01000);
  EXPECT_TRUE(r.played().empty()) << "no Spanish folder: the board plays";
  vesk::test::TempDir es;
  r.audio.setVoiceDir(es.path().string());
  r.audio.traceSound = true;
  testing::internal::CaptureStdout();
  r.audio.cue(0xA00002);
  r.audio.cue(0xA00301);
  r.audio.cue(0xA01000);
  const std::string out = testing::internal::GetCapturedStdout();
  EXPECT_EQ(r.played(), (std::vector<int>{2, 6}));
  EXPECT_NE(out.find("[sound 0] 0xA00002 -> the Spanish voice (cue 2), not the board\n"), std::string::npos) << out;
  EXPECT_TRUE(r.audio.cueSounding(2));
  EXPECT_TRUE(r.audio.failedRows.count(6)) << "its file is not there";
}

TEST(AudioRouting, TheMuteCodeIsDroppedUncounted) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  // The code is read once per process: the check runs in a fresh one.
  EXPECT_EXIT(
      {
        setenv("VESK_MUTE_CODE", "0xA01200", 1);
        Routing r;
        r.audio.traceSound = true;
        r.audio.cue(0xA01200);
        r.audio.cue(0xA01207);
        std::_Exit(r.audio.codeCounts.count(0xA01200) == 0 && r.played() == std::vector<int>{29} ? 0 : 1);
      },
      testing::ExitedWithCode(0), "");
}

TEST(AudioRouting, RowsPlayStopAndDescribeThemselvesByKind) {
  Routing r({{10, {2, "", 9}}, {11, {5, "", 2}}, {12, {0, "", 0}}, {14, {9, "", 3}}, {15, {4, "", 70}},
             {16, {3, "", -1}}, {17, {3, "", 4}}, {18, {5, "", 1}}});
  r.audio.cues[15].name = "HELP";
  r.audio.pcCue(9);
  r.audio.pcCue(8);
  EXPECT_TRUE(r.audio.cueSounding(9));
  r.audio.pcCue(10);  // stops sample 9
  EXPECT_FALSE(r.audio.cueSounding(9));
  EXPECT_TRUE(r.audio.cueSounding(8));
  r.audio.pcCue(11);  // stops all
  EXPECT_FALSE(r.audio.cueSounding(8));
  r.audio.pcCue(-1);
  r.audio.pcCue(269);
  struct Case {
    int row;
    const char* text;
  };
  for (const Case& c : {Case{-1, "?"}, Case{269, "?"}, Case{15, "file O_HELP (slot 70)"}, Case{10, "stop 9"},
                        Case{12, "none 0"}, Case{14, "type? 3"}, Case{16, "track -1"}, Case{18, "command 1"}})
    EXPECT_EQ(r.audio.describe(c.row), c.text) << c.row;
  EXPECT_FALSE(r.audio.isMusicCode(0xA01002));   // row 10 stops a sample
  EXPECT_TRUE(r.audio.isMusicCode(0xA01008));    // row 16: a track of -1
  EXPECT_FALSE(r.audio.isMusicStart(0xA01008));
  EXPECT_TRUE(r.audio.isMusicStart(0xA01009));   // row 17
  EXPECT_TRUE(r.audio.isMusicCode(0xA0100A));    // row 18 stops the music
  EXPECT_FALSE(r.audio.isMusicCode(0xA01476));
}

TEST(AudioRouting, TheDubbedFilesAreTheSpanishEditionsVoiceLines) {
  for (const char* yes : {"HELP", "help", "GOO1_2", "THAN_2", "VOC02", "VOC03", "VOC05", "VOC88", "voc10"})
    EXPECT_TRUE(Audio::isDubbedFile(yes)) << yes;
  for (const char* no : {"VOC04", "VOC01", "VOC89", "VOC00", "VOC1", "VOC100", "VOCAB", "BANG", "HELP3", ""})
    EXPECT_FALSE(Audio::isDubbedFile(no)) << no;
}

}  // namespace
