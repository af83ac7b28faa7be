// The checkpoint file of automated runs: which lines are checkpoints and of
// what kind, and a file with none.
#include "src/start/checkpoints.h"

#include <gtest/gtest.h>

#include "tests/support/temp_dir.h"

namespace {

using vesk::Checkpoint;

TEST(Checkpoints, LinesAndTheirKinds) {
  const struct {
    const char* line;
    bool taken;
    int kind, mode, subMode;
    // The count is signed because a negative one is taken as written: "late event 3 -5" gives -5
    // frames.
    std::int64_t frames;
  } kCases[] = {
      {"mode 4 2 30", false, 0, 0, 0, 0},  // the name is "mode", the kind word "4"
      {"shot1 mode 4 2 30", true, Checkpoint::kMode, 4, 2, 30},
      {"shot2 event 7", false, 0, 0, 0, 0},  // an event needs its frame count
      {"shot3 event 7 120", true, 7, -1, -1, 120},
      {"shot4 event 7 120 5", false, 0, 0, 0, 0},
      {"boss clear 90", true, Checkpoint::kClear, -1, -1, 90},
      {"boss clear 90 1 2", true, Checkpoint::kClear, -1, -1, 90},
      {"late event 3 -5", true, 3, -1, -1, -5},
      {"#shot event 7 120", false, 0, 0, 0, 0},
      {"shot5 wait 7 120", false, 0, 0, 0, 0},
      {"shot6 mode 4 2", false, 0, 0, 0, 0},
      {"", false, 0, 0, 0, 0},
  };
  for (const auto& c : kCases) {
    const std::optional<Checkpoint> cp = vesk::checkpointOf(c.line);
    // Presence is settled before the fields are read: a mismatch ends the test here, and an agreed
    // empty result skips the rest, since reading through an empty optional is undefined.
    ASSERT_EQ(cp.has_value(), c.taken) << c.line;
    if (!cp) continue;
    EXPECT_EQ(cp->kind, c.kind) << c.line;
    EXPECT_EQ(cp->mode, c.mode) << c.line;
    EXPECT_EQ(cp->subMode, c.subMode) << c.line;
    EXPECT_EQ(cp->frames, c.frames) << c.line;
    EXPECT_FALSE(cp->reached);
  }
}

TEST(Checkpoints, AFileInOrderAndFilesWithNone) {
  vesk::test::TempDir t;
  // Of the four lines two remain: the comment goes, "shot2 event 7" lacks its frame count, and
  // shot1 is taken although its line ends in a carriage return.
  const std::string file =
      t.write("cp.txt", "# the first chapter\nshot1 mode 4 2 30\r\nshot2 event 7\n"
                        "door event 12 60\n");
  const std::vector<Checkpoint> list = vesk::readCheckpoints(file);
  // Fatal on a mismatch, because both elements are indexed next.
  ASSERT_EQ(list.size(), 2u);
  EXPECT_EQ(list[0].name, "shot1");
  EXPECT_EQ(list[1].name, "door");
  // "#two" shows that a comment needs no space after its sign. A missing file also reads as an
  // empty list.
  EXPECT_TRUE(vesk::readCheckpoints(t.write("comments.txt", "# one\n#two\n")).empty());
  EXPECT_TRUE(vesk::readCheckpoints(t.file("missing.txt")).empty());
}

}  // namespace
