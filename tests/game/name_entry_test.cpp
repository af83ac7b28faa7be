// The name entry on a synthetic board: its task group from a start-up list
// in the program region, typed and scripted keys, shots at the board, the
// countdown, banned names, and the models listed for the PC look.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "port/layout.h"
#include "tests/support/board2d.h"
#include "tests/support/temp_dir.h"

namespace {

using vesk::port::A;

constexpr std::uint32_t kTable = 0x1D00104;
constexpr std::uint32_t kBlocks = 0x520AF0;
constexpr std::uint32_t kDone = 0x543416;
constexpr std::uint32_t kTick = 0xA01352;

struct NameBoard : vesk::test::Board2d {
  std::vector<std::uint32_t> cues;
  NameBoard() {
    // The group's start-up list (room for three before the board's models):
    // the screen, the letters, the countdown.
    const std::uint32_t list[] = {0x5D7D0, 0x5DE10, 0x5E180, 0};
    for (std::uint32_t i = 0; i < 4; ++i) mem.set32(0xC5470 + 4 * i, list[i]);
    // The board: 'A' to 'Z', the four marks, backspace, blank, END.
    for (std::uint32_t j = 0; j < 33; ++j)
      mem.set32(0xC5480 + 4 * j, j < 26 ? 2779 + j : 2762 + (j - 26));
    // One banned name.
    for (std::uint32_t k = 0; k < 3; ++k)
      mem.set8(0x5E520 + k, static_cast<std::uint8_t>("XYZ"[k]));
    mem.set8(0x5E524, 0xFF);
    for (std::uint32_t r = 0; r < 10; ++r) mem.set32(0xAA4A0 + 12 * r + 8, (10 - r) * 1000);
    for (int seat = 0; seat < 4; ++seat) mem.set32(rt.seat_record(seat), 9);
    rt.cueLog = &cues;
  }
  // The name entry starts for the seats given a place (-1 none).
  void start(int place1, int place2 = -1) {
    rt.ranking_backup_ensure();
    const int places[2] = {place1, place2};
    for (std::uint32_t s = 0; s < 2; ++s) {
      mem.set8(kBlocks + 12 * s + 9, static_cast<std::uint8_t>(places[s]));
      // A place's row as the ranking leaves it: a blank name.
      for (std::uint32_t k = 0; places[s] >= 0 && k < 3; ++k)
        mem.set8(kTable + 12 * static_cast<std::uint32_t>(places[s]) + k, ' ');
      if (places[s] >= 0) mem.set32(rt.seat_record(static_cast<int>(s)), 5);
    }
    mem.set16(A::kMode, 4);
    mem.set32(A::kSubMode, 9);
    rt.frameNumber = 0;
    rt.game_mode_frame();
  }
  // Frames of the running name entry; false when it ended before them all.
  bool frames(int n) {
    for (int i = 0; i < n; ++i) {
      if (!rt.name_entry_active() || rt.gameEnded) return false;
      ++rt.frameNumber;
      rt.game_mode_frame();
    }
    return true;
  }
  std::string name(int row) {
    std::string s;
    for (std::uint32_t k = 0; k < 3; ++k)
      s += static_cast<char>(mem.u8(kTable + 12 * static_cast<std::uint32_t>(row) + k));
    return s;
  }
  std::uint32_t letters(int seat) {
    return mem.u8(kBlocks + 12 * static_cast<std::uint32_t>(seat) + 8);
  }
  // The tasks of the group running the given routine.
  std::vector<std::uint32_t> tasks(std::uint32_t routine) {
    std::vector<std::uint32_t> found;
    const std::uint32_t head = mem.u32(0x543410);
    for (std::uint32_t t = mem.u32(head + 20), n = 0; t != head && n < 1000;
         t = mem.u32(t + 20), ++n)
      if (mem.u32(t) == routine) found.push_back(t);
    return found;
  }
};

struct NameEntryTest : ::testing::Test, NameBoard {};

TEST_F(NameEntryTest, TheScriptIsQueuedWholeAndTypedOneKeyEveryEightFrames) {
  rt.nameScript = "AB<C>#XYZW";
  start(0);
  EXPECT_EQ(mem.u32(A::kSubMode), 10u);
  EXPECT_TRUE(said("ranking: name entry"));
  EXPECT_EQ(rt.nameKeys, (std::deque<int>{'A', 'B', 8, 'C', 9, 13, 'X', 'Y', 'Z', 'W'}));
  EXPECT_EQ(rt.seat_state(0), 8);
  frames(8);
  EXPECT_EQ(name(0), "A  ");
  frames(7);
  EXPECT_EQ(letters(0), 1u) << "the next key waits for the eighth frame";
  frames(1);
  EXPECT_EQ(name(0), "AB ");
  frames(8);
  EXPECT_EQ(name(0), "A  ") << "backspace writes a space";
  frames(16);
  EXPECT_EQ(name(0), "AC ");
  EXPECT_EQ(letters(0), 3u) << "the blank advanced the slot";
  frames(8);
  EXPECT_EQ(rt.gameEnded, 1) << "END ends it, and the session takes over";
  EXPECT_TRUE(said("ranking: P1 place 1 \"AC \""));
  EXPECT_EQ(rt.seat_state(0), 9);
}

// The game frames that run after END, before the session takes the ended
// game over (a pass can run more than one), repeat nothing of the end: one
// line a place, one pair of end sounds.
TEST_F(NameEntryTest, TheFramesAfterTheEndRepeatNothingOfIt) {
  rt.nameScript = "A#";
  start(0);
  while (frames(1)) {
  }
  ASSERT_EQ(rt.gameEnded, 1);
  const std::vector<std::uint32_t> endCues = cues;
  for (int i = 0; i < 3; ++i) {
    ++rt.frameNumber;
    rt.game_mode_frame();
  }
  EXPECT_EQ(cues, endCues) << "no end sound again";
  int lines = 0;
  for (const std::string& line : logged)
    lines += line == "ranking: P1 place 1 \"A  \"";
  EXPECT_EQ(lines, 1);
}

TEST_F(NameEntryTest, KeysWaitAtMostEightAndOnlyWhileTheEntryRuns) {
  mem.set16(A::kMode, 4);
  mem.set32(A::kSubMode, 9);
  rt.name_entry_key('A');
  EXPECT_TRUE(rt.nameKeys.empty()) << "not running yet";
  mem.set32(A::kSubMode, 10);
  for (int k = 0; k < 9; ++k) rt.name_entry_key('A' + k);
  EXPECT_EQ(rt.nameKeys.size(), 8u);
  EXPECT_EQ(rt.nameKeys.back(), 'H') << "the ninth was dropped";
}

TEST_F(NameEntryTest, TheEntryIsActiveExactlyInItsRunningStep) {
  const int cases[][3] = {{4, 10, 1}, {4, 9, 0}, {4, 2, 0}, {5, 10, 0}, {2, 10, 0}};
  for (const auto& c : cases) {
    mem.set16(A::kMode, static_cast<std::uint16_t>(c[0]));
    mem.set32(A::kSubMode, static_cast<std::uint32_t>(c[1]));
    EXPECT_EQ(rt.name_entry_active(), c[2] == 1) << c[0] << '/' << c[1];
  }
}

TEST_F(NameEntryTest, BackspaceEndBlankAndAFullName) {
  struct Case {
    const char* script;
    const char* name;
    std::uint32_t count;
    bool done;
  } cases[] = {
      {"<", "   ", 0, false},     // nothing to erase
      {"ABCD", "ABC", 3, false},  // a fourth letter does nothing
      {"ABC>", "ABC", 3, false},  // nor a blank
      {"ABC<", "AB ", 2, false}, {"ABC#", "ABC", 3, true},
      {">A", " A ", 2, false},   {".-?!", ".-?", 3, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.script);
    NameBoard t;
    t.rt.nameScript = c.script;
    t.start(0);
    t.frames(8 * static_cast<int>(std::string(c.script).size()));
    EXPECT_EQ(t.name(0), c.name);
    EXPECT_EQ(t.letters(0), c.count);
    EXPECT_EQ(t.mem.u8(kDone), c.done ? 1 : 0);
  }
}

TEST_F(NameEntryTest, TheCountdownEndsAfter1200FramesWithNineTicks) {
  rt.nameScript = "Q";
  start(2);
  cues.clear();
  EXPECT_TRUE(frames(1199));
  EXPECT_EQ(rt.gameEnded, 0);
  frames(1);
  EXPECT_EQ(rt.gameEnded, 1);
  EXPECT_TRUE(said("ranking: P1 place 3 \"Q  \"")) << "the letters not chosen stay spaces";
  // A tick at each of the first nine steps' ends, none at the tenth.
  int ticks = 0;
  for (const auto c : cues) ticks += c == kTick ? 1 : 0;
  EXPECT_EQ(ticks, 9);
}

// A run with nobody to type and no name script: no entry screen, no
// countdown; the places keep blank names, the table is saved and the game
// ends at once.
TEST_F(NameEntryTest, WithoutANameEntryThePlacesKeepBlankNamesAndTheGameEndsAtOnce) {
  vesk::test::TempDir dir;
  rt.rankingPath = dir.file("ranking.bin");
  rt.nameEntryAllowed = false;
  start(2, 0);
  EXPECT_FALSE(rt.name_entry_active());
  EXPECT_EQ(rt.gameEnded, 1);
  EXPECT_TRUE(said("ranking: no name entry"));
  EXPECT_FALSE(said("ranking: name entry"));
  EXPECT_TRUE(said("ranking: P1 place 3 \"   \""));
  EXPECT_TRUE(said("ranking: P2 place 1 \"   \""));
  EXPECT_EQ(name(2), "   ");
  EXPECT_TRUE(cues.empty()) << "no entry sounds";
  ASSERT_TRUE(std::filesystem::exists(rt.rankingPath)) << "the table is saved";

  // The game frames that run on until the session takes the ended game
  // over repeat nothing of the end: no line again, no second save.
  std::filesystem::remove(rt.rankingPath);
  const std::vector<std::string> endLines = logged;
  for (int i = 0; i < 3; ++i) rt.game_mode_frame();
  EXPECT_EQ(logged, endLines);
  EXPECT_FALSE(std::filesystem::exists(rt.rankingPath));

  // A name script is typed all the same.
  NameBoard scripted;
  scripted.rt.nameEntryAllowed = false;
  scripted.rt.nameScript = "AB#";
  scripted.start(2);
  EXPECT_TRUE(scripted.rt.name_entry_active());
  scripted.frames(40);
  EXPECT_EQ(scripted.name(2), "AB ");
}

TEST_F(NameEntryTest, ABannedNameIsStoredAndLoggedAsSpaces) {
  rt.nameScript = "XYZ#";
  start(4);
  frames(32);
  EXPECT_TRUE(said("ranking: P1 place 5 \"   \""));
  EXPECT_EQ(name(4), "   ");
}

TEST_F(NameEntryTest, TypedKeysGoToPlayerOneAndPlayerTwoShoots) {
  rt.nameScript = "Q";
  start(0, 1);
  rt.run(0x5DF20, 0);  // the players' cursors
  // Player 2 aims at 'A' (the board's first letter, at -198, 90).
  const std::uint32_t rec2 = rt.seat_record(1);
  mem.set16(rec2 + 0x34, static_cast<std::uint16_t>(-198));
  mem.set16(rec2 + 0x36, 90);
  frames(8);
  EXPECT_EQ(name(0), "Q  ");
  EXPECT_EQ(name(1), "   ") << "the typed key is player 1's only";
  EXPECT_EQ(tasks(0x5FD00).size(), 1u) << "player 2's highlight";
  mem.set8(rec2 + 4, 2);  // a shot this frame
  frames(1);
  mem.set8(rec2 + 4, 0);
  EXPECT_EQ(name(1), "A  ");
  EXPECT_EQ(name(0), "Q  ");
  // Aiming away ends the highlight.
  mem.set16(rec2 + 0x34, 100);
  mem.set16(rec2 + 0x36, static_cast<std::uint16_t>(-200));
  frames(2);
  EXPECT_TRUE(tasks(0x5FD00).empty());
}

TEST_F(NameEntryTest, AFlyingLetterWhoseSlotIsErasedFallsFromWhereItIs) {
  rt.nameScript = "A<";
  start(0);
  frames(15);
  const auto flying = tasks(0x5DFB0);
  ASSERT_EQ(flying.size(), 1u);
  const float x = mem.f32(flying[0] + 56), y = mem.f32(flying[0] + 60), z = mem.f32(flying[0] + 64);
  frames(1);
  EXPECT_TRUE(tasks(0x5DFB0).empty());
  const auto falling = tasks(0x5FC60);
  ASSERT_EQ(falling.size(), 1u);
  // It ran once in the frame it was made: half a unit up, a step nearer.
  EXPECT_EQ(mem.f32(falling[0] + 56), x);
  EXPECT_FLOAT_EQ(mem.f32(falling[0] + 60), y + 0.5f);
  EXPECT_FLOAT_EQ(mem.f32(falling[0] + 64), z + 0.000002f);
  EXPECT_EQ(mem.u32(falling[0] + 84), mem.u32(flying[0] + 84));
}

TEST_F(NameEntryTest, ThePcLookListsTheDrawnModels) {
  start(0);
  frames(1);
  EXPECT_TRUE(rt.pcNameModels.empty());
  rt.pcLook = true;
  frames(1);
  // The three name slots, the 33 letters and the countdown.
  ASSERT_EQ(rt.pcNameModels.size(), 37u);
  const auto& slot = rt.pcNameModels[0];
  EXPECT_EQ(slot.model, 2760);
  EXPECT_FLOAT_EQ(slot.screenX, -205.0f * 0.001f / 0.001f);
  EXPECT_FLOAT_EQ(slot.screenY, -149.0f * 0.001f / 0.001f);
  EXPECT_FLOAT_EQ(slot.size, 0.0000175f / 0.001f / 0.018f);
  EXPECT_EQ(rt.pcNameModels[3].model, 2779) << "then the board's 'A'";
}

}  // namespace
