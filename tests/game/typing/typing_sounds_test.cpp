// The typing sounds: a WAV file from the last data root that holds it, else
// the PC cue the settings name (passed to the extra-sound player when it is
// a sample, fired the ordinary way otherwise), with one source line per
// name. Also the typed-key queue and the body circles' depth and width
// limits.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "game/audio/audio.h"
#include "game/typing/typing.h"
#include "tests/game/audio_fixture.h"
#include "tests/support/body_parts.h"
#include "tests/support/run_tool.h"
#include "tests/support/runtime_board.h"
#include "tests/support/temp_dir.h"

namespace vesk::game {
namespace {

using test::TempDir;

// sox's tenth of a second of a tone, as root/data/typing/<name>.wav.
void soxWav(const TempDir& dir, const std::string& root, const std::string& name) {
  dir.write(root + "/data/typing/.keep", "");
  const std::string path = dir.file(root + "/data/typing/" + name + ".wav");
  ASSERT_EQ(test::runTool({"sox", "-n", "-r", "22050", "-b", "16", path, "synth", "0.1", "sine", "800"}), 0);
}

struct Sounds {
  TempDir dir;
  Audio audio;
  Typing t;
  Sounds() {
    // Row 0 a sample of the bank, row 1 a command, row 2 nothing.
    audio.samples = {test::sampleRecord(11025, 200, 400, 0)};
    audio.bank.assign(400, 0);
    for (std::size_t i = 0; i < 400; ++i) audio.bank[i] = i % 20 < 10 ? 200 : 56;
    audio.cues = {{1, "", 0}, {5, "", 9}, {0, "", 0}};
    audio.log = [](const std::string&) {};
  }
  // What soundTo printed.
  std::string play(const std::string& name) {
    testing::internal::CaptureStdout();
    t.soundTo(&audio, name);
    return testing::internal::GetCapturedStdout();
  }
};

TEST(TypingSounds, AFileOfTheLastRootThatHasItPlaysAndIsReportedOnce) {
  Sounds s;
  soxWav(s.dir, "first", "key");
  soxWav(s.dir, "second", "key");
  soxWav(s.dir, "first", "ding");
  s.dir.write("second/data/typing/default/short.txt", "ant\n");
  const std::vector<std::string> roots = {s.dir.file("first"), s.dir.file("second")};
  std::string error;
  ASSERT_TRUE(s.t.load(roots, error, "", {"builtin"})) << error;
  EXPECT_EQ(s.t.soundDirs.at("key"), roots[1] + "/data/typing");
  EXPECT_EQ(s.t.soundDirs.at("ding"), roots[0] + "/data/typing");
  EXPECT_EQ(s.t.soundDirs.at("miss"), roots[0] + "/data/typing") << "no root has the file: the first root's";

  EXPECT_EQ(s.play("key"), "QWEL sound key: " + roots[1] + "/data/typing/key.wav\n");
  EXPECT_EQ(s.play("key"), "") << "one line per name";
  EXPECT_TRUE(s.audio.rowCounts.empty()) << "the file played, no cue";

  // A miss.wav in the working folder's data/typing is no data root's: the
  // miss plays its cue.
  soxWav(s.dir, "work", "miss");
  s.t.config.missCue = 0;
  const std::filesystem::path was = std::filesystem::current_path();
  std::filesystem::current_path(s.dir.file("work"));
  const std::string miss = s.play("miss");
  std::filesystem::current_path(was);
  EXPECT_EQ(miss, "QWEL sound miss: PC cue 0\n");
}

TEST(TypingSounds, WithoutAFileTheCueRowDecidesHowItPlays) {
  struct Case {
    const char* what;
    int row;
    const char* line;
    std::size_t fired;  // rows fired through the ordinary cue player
  } cases[] = {
      {"a sample row is cut by the extra player", 0, "QWEL sound ding: PC cue 0\n", 0},
      {"a command row is fired as a cue", 1, "QWEL sound ding: PC cue 1 (command 9)\n", 1},
      {"a row outside the table", 7, "QWEL sound ding: PC cue 7 (?)\n", 0},
      {"no row", -1, "QWEL sound ding: none\n", 0},
  };
  for (const auto& c : cases) {
    Sounds s;
    s.t.config.dingCue = c.row;
    EXPECT_EQ(s.play("ding"), c.line) << c.what;
    EXPECT_EQ(s.audio.rowCounts.size(), c.fired) << c.what;
    EXPECT_EQ(s.audio.voicesNow()[0].data != nullptr, c.row == 0) << c.what << ": a voice plays the stand-in";
  }
}

TEST(TypingSounds, OtherNamesTakeTheDingCueAndNothingPlaysWhenOff) {
  Sounds s;
  s.t.config.keyCue = 2;
  s.t.config.missCue = 2;
  s.t.config.dingCue = 1;
  EXPECT_EQ(s.play("shot"), "QWEL sound shot: PC cue 1 (command 9)\n");
  EXPECT_EQ(s.audio.rowCounts[1], 1u);
  EXPECT_EQ(s.play("miss"), "QWEL sound miss: PC cue 2 (none 0)\n");

  s.t.config.sounds = false;
  EXPECT_EQ(s.play("key"), "");
  EXPECT_EQ(s.audio.rowCounts.count(2), 1u) << "the miss fired row 2 once; the key nothing";
  s.t.config.sounds = true;
  testing::internal::CaptureStdout();
  s.t.soundTo(nullptr, "key");
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
}

TEST(TypingKeys, TypedCharactersQueueInTheirOrder) {
  Typing t;
  for (const std::uint32_t c : {std::uint32_t('a'), 0x1F600u, 0u, std::uint32_t('A')}) t.typed(c);
  EXPECT_EQ(t.keys, (std::vector<std::uint32_t>{'a', 0x1F600, 0, 'A'}));
}

struct BodyBoard : test::RuntimeBoard {
  static constexpr std::uint32_t kTask = 0x600000;
  test::BodyParts body{mem, 0x610000};
  BodyBoard() { mem.map(0x600000, 0x40000); }
};

TEST(TypingBodyCircles, SeventeenLevelsBelowTheRootAndSixtyFourChildrenANode) {
  BodyBoard b;
  // A chain of 20 parts: the root's child is level 0, its child level 1...
  // Depth 10 + level, so each circle tells its level by its radius.
  std::uint32_t below = 0;
  for (int level = 19; level >= 0; --level) {
    std::vector<std::uint32_t> kids;
    if (below != 0) kids.push_back(below);
    below = b.body.part(0, 0, 496, float(level + 1), kids);
  }
  b.body.give(BodyBoard::kTask, b.body.part(0, 0, 0, 0, {below}));
  std::vector<Typing::Circle> circles;
  ASSERT_TRUE(Typing::bodyCircles(b.rt, BodyBoard::kTask, circles));
  ASSERT_EQ(circles.size(), 17u);
  EXPECT_FLOAT_EQ(circles.back().radius, 17) << "level 16 is the deepest";

  // 70 children of the root: the first 64 count.
  std::vector<std::uint32_t> kids;
  for (int i = 0; i < 70; ++i) kids.push_back(b.body.part(float(i), 0, 496, 1));
  b.body.give(BodyBoard::kTask, b.body.part(0, 0, 0, 0, kids));
  ASSERT_TRUE(Typing::bodyCircles(b.rt, BodyBoard::kTask, circles));
  ASSERT_EQ(circles.size(), 64u);
  EXPECT_FLOAT_EQ(circles.back().x, 63);
}

}  // namespace
}  // namespace vesk::game
