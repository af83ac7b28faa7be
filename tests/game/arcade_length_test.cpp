// Arcade sound codes measured on the sound board running the songs of
// tests/game/board_programs/songs.S: a code that never sounds, a one-shot,
// a song of an intro and a loop, a song of two halves alike, and what the
// records say to the player.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "audio/sound_board.h"
#include "game/audio/jukebox.h"
#include "tests/game/jukebox_fixture.h"

namespace {

using vesk::game::Jukebox;
using Length = Jukebox::ArcadeLength;
using Env = vesk::test::ScopedEnv;

struct Measure : ::testing::Test {
  vesk::audio::SoundBoard board;
  void SetUp() override {
    std::string err;
    ASSERT_TRUE(board.load(vesk::test::songsProgram(), {}, err)) << err;
  }
};

TEST(ArcadeLengthText, SaysWhatWasMeasured) {
  const std::pair<Length, std::string> cases[] = {
      {{}, "not measured"},
      {{true, 98.5, 3, 95.5, true}, "loops: intro 3.00 s + loop 95.50 s (1:36)"},
      {{true, 600, 0, 0, true}, "goes on (no repeat found in 600 s)"},
      {{true, 1.24, 0, 0, false}, "1.24 s, once"},
      {{true, 0, 0, 0, false}, "no sound"},
  };
  for (const auto& [record, text] : cases) EXPECT_EQ(record.text(), text);
}

TEST(ArcadeCodes, MusicComesFirstEachCodeOnce) {
  const auto codes = Jukebox::arcadeCodes();
  ASSERT_EQ(codes.size(), 259u);
  EXPECT_EQ(codes.front(), std::make_pair(0xA01000u, true));
  EXPECT_EQ(codes[14], std::make_pair(0xA0100Eu, true));
  EXPECT_EQ(codes[15], std::make_pair(0xA01101u, false));
  EXPECT_EQ(codes.back(), std::make_pair(0xA01475u, false));
  const std::vector<std::pair<std::uint32_t, bool>> fromTable = {{0xA01002, true}, {0xA01100, false}};
  EXPECT_EQ(Jukebox::arcadeCodes({{0xA01100, 40}, {0xA01002, 9}, {0xA00002, 2}, {0xA01002, 9}}), fromTable);
}

TEST_F(Measure, ACodeSilentAtFirstHasNoSound) {
  // 0xA01102 sounds only after 3.1 s; 0xA01200 never.
  for (std::uint32_t code : {0xA01102u, 0xA01200u}) {
    const Length r = Jukebox::measureArcade(board, code, false);
    EXPECT_TRUE(r.measured);
    EXPECT_EQ(r.total, 0);
    EXPECT_FALSE(r.loops);
    EXPECT_EQ(r.text(), "no sound");
  }
}

TEST_F(Measure, ASoundThatStartsWithinThreeSecondsIsMeasured) {
  // 0xA01103 is silent for 2.5 s, longer than the 2 s of silence that end a
  // sound once it has sounded, then plays a note of 0.3 s.
  const Length r = Jukebox::measureArcade(board, 0xA01103, false);
  EXPECT_TRUE(r.measured);
  EXPECT_NEAR(r.total, 2.81, 0.02);
  EXPECT_FALSE(r.loops);
}

TEST_F(Measure, AOneShotLastsUntilTheEndOfItsLastLoudBlock) {
  // The blocks as the measurement sees them: the last with a peak of
  // 0.0001 or more is block 123, then 200 quieter ones.
  board.reset();
  std::vector<float> block(882);
  const auto peak = [&] {
    std::fill(block.begin(), block.end(), 0.0f);
    board.render(block.data(), 441, 1.0f);
    float p = 0;
    for (float x : block) p = std::max(p, std::fabs(x));
    return p;
  };
  for (int i = 0; i < 25; ++i) peak();
  board.command(0xA01101);
  int last = -1;
  for (int f = 0; f < 324; ++f)
    if (peak() >= 0.0001f) last = f;
  ASSERT_EQ(last, 123);

  const Length r = Jukebox::measureArcade(board, 0xA01101, false);
  EXPECT_DOUBLE_EQ(r.total, 1.24);
  EXPECT_FALSE(r.loops);
  EXPECT_EQ(r.text(), "1.24 s, once");
}

TEST_F(Measure, ASongsLoopIsFoundOnceItHeld150Seconds) {
  std::string diag;
  const Length r = Jukebox::measureArcade(board, 0xA01001, true, &diag);
  EXPECT_TRUE(r.loops);
  EXPECT_DOUBLE_EQ(r.loop, 5.0);
  EXPECT_NEAR(r.intro, 3.0, 0.04);
  EXPECT_DOUBLE_EQ(r.total, r.intro + r.loop);
  EXPECT_EQ(diag, "repeat held 150.00 s, 100.0 % of the last 40 s alike (first lag 4.98 s; taken 158 s)");
}

TEST_F(Measure, TwoHalvesAlikeGiveTheWholeLoop) {
  // The halves differ for 0.05 s: the first repeat found is a
  // half, less than 99 % alike, and its double holds.
  Env held("VESK_JUKEBOX_HELD", "30");
  std::string diag;
  const Length r = Jukebox::measureArcade(board, 0xA01002, true, &diag);
  EXPECT_TRUE(r.loops);
  EXPECT_DOUBLE_EQ(r.loop, 10.0);
  EXPECT_DOUBLE_EQ(r.intro, 0.0);
  EXPECT_EQ(diag, "repeat held 25.00 s, 99.8 % of the last 40 s alike (first lag 5.00 s; taken 35 s)");
}

TEST_F(Measure, WithoutARepeatTheCapEndsIt) {
  Env cap("VESK_JUKEBOX_CAP", "8");
  std::string diag = "kept";
  Length r = Jukebox::measureArcade(board, 0xA01109, false, &diag);
  EXPECT_TRUE(r.loops);
  EXPECT_DOUBLE_EQ(r.total, 8.0);
  EXPECT_EQ(r.loop, 0);
  EXPECT_EQ(r.text(), "goes on (no repeat found in 8 s)");
  EXPECT_EQ(diag, "kept") << "the candidates only with VESK_JUKEBOX_DIAG";

  Env on("VESK_JUKEBOX_DIAG", "1");
  r = Jukebox::measureArcade(board, 0xA01109, false, &diag);
  EXPECT_DOUBLE_EQ(r.total, 8.0);
  EXPECT_EQ(diag.rfind("closest: L ", 0), 0u) << diag;
  EXPECT_EQ(std::count(diag.begin(), diag.end(), ';'), 2) << diag;
}

}  // namespace
