// The attract loop on a synthetic board: the order of its screens from the
// next-mode table, the title's hidden codes, the demo rows, the start of a
// game from the attract and the HUD's START prompts.
#include <gtest/gtest.h>

#include <string>

#include "port/layout.h"
#include "tests/support/board2d.h"

namespace {

using vesk::port::A;
using vesk::test::kLayer0;

// Drives the attract's frame routines on synthetic board memory and reads the results from memory
// words, the log and a few fields of rt. A test sets the mode and its step, fills in the table
// entries a screen reads, then calls a frame routine: at step 0 a frame sets the screen up, and
// later frames run it until it moves on. The fixture's next-mode table joins the tests, since a
// screen that ends by itself has to lead to the mode found there.
constexpr std::uint32_t kNextModes = 0x1F0000;  // the synthetic next-mode table
constexpr std::uint32_t kDemoRows = 0xAB0E0;
// The words of a prompt record as used below: +0 on, +2 drawn, +4 style (0 steady, 1 blinking, 2
// counting down), +6 the count and +8 the credits last seen.
constexpr std::uint32_t kPrompt1 = A::kStartPrompts, kPrompt2 = A::kStartPrompts + 0x20;

struct AttractTest : ::testing::Test, vesk::test::Board2d {
  AttractTest() {
    // Variant 0's order: 1 opening, 2 title, 3 demo, 6 ranking, 8 lesson,
    // 9 prologue, back to 1; the game over goes to the ranking.
    mem.set32(0xA9630, kNextModes);
    const std::pair<int, int> order[] = {{1, 2}, {2, 3}, {3, 6}, {6, 8},
                                         {8, 9}, {9, 1}, {5, 7}, {7, 2}};
    // The table has one byte a mode, indexed by the mode that ends: the byte at +3 is 6, so mode 3
    // is followed by mode 6. A mode without an entry here, such as 10, needs one from its test.
    for (const auto& [from, to] : order)
      mem.set8(kNextModes + static_cast<std::uint32_t>(from), static_cast<std::uint8_t>(to));
    // State 9 is a seat out of play; the tests of the start use 5 for a seat that pressed.
    for (int seat = 0; seat < 2; ++seat) mem.set32(rt.seat_record(seat), 9);
  }
  // Writes the two words directly. rt.set_mode() also notes the mode it leaves in modeBeforeSet,
  // which decides whether the prologue comes first.
  void mode(int m, int sub = 0) {
    mem.set16(A::kMode, static_cast<std::uint16_t>(m));
    mem.set32(A::kSubMode, static_cast<std::uint32_t>(sub));
  }
  // A title frame in which the players pull as the letter says ('L' player
  // 1, 'R' player 2, '-' nobody).
  void titleFrame(char pull) {
    rt.gunInput[0].fire = pull == 'L';
    rt.gunInput[1].fire = pull == 'R';
    ++rt.frameNumber;
    rt.attract_frame();
  }
  // Calling back() on an empty vector is undefined, so an empty log gives an empty line and the
  // comparison just fails.
  std::string lastLine() const { return logged.empty() ? std::string() : logged.back(); }
};

TEST_F(AttractTest, TheOpeningScreenIsSkippedInThePcLookOrWhenNotAllowed) {
  struct Case {
    bool pcLook, introAllowed, skipped;
  } cases[] = {{true, true, true}, {false, false, true}, {true, false, true}, {false, true, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.pcLook << c.introAllowed);
    rt.pcLook = c.pcLook;
    rt.introAllowed = c.introAllowed;
    rt.inAttract = true;
    mode(1);
    mem.set32(0x53DE84, 0);
    // A steady prompt that is due to be drawn.
    for (const auto r : {kPrompt1, kPrompt2}) {
      mem.set16(r, 1);
      mem.set16(r + 2, 0);
      mem.set16(r + 4, 0);
    }
    rt.attract_frame();
    // The skip has to come before the frame's own work: an opening frame would have set the clock
    // word to 360, and the prompt code would have marked the prompts as drawn.
    if (c.skipped) {
      EXPECT_EQ(mem.u16(A::kMode), 2);
      EXPECT_EQ(mem.u32(A::kSubMode), 0u);
      EXPECT_EQ(mem.u32(0x53DE84), 0u) << "no opening frame ran";
      EXPECT_EQ(mem.u16(kPrompt1 + 2), 0) << "no prompt drawn";
      EXPECT_EQ(lastLine(), "game mode 2 (next_mode from 1)");
    } else {
      EXPECT_EQ(mem.u16(A::kMode), 1);
      EXPECT_EQ(mem.u32(A::kSubMode), 1u);
      EXPECT_EQ(mem.u32(0x53DE84), 360u);
    }
  }
}

TEST_F(AttractTest, TheOpeningScreenLasts361RunSteps) {
  rt.introAllowed = true;
  mode(1);
  rt.attract_frame();
  // The call above only sets the screen up, with its clock at 360. Mode 1 outlasts the next 360
  // calls and ends with the 361st, which makes 362 calls in all.
  for (int i = 0; i < 360; ++i) rt.attract_frame();
  EXPECT_EQ(mem.u16(A::kMode), 1);
  rt.attract_frame();
  EXPECT_EQ(mem.u16(A::kMode), 2);
}

TEST_F(AttractTest, NextModeFollowsTheTableAndResetsTheScreenWords) {
  mode(3, 7);
  // These words start with values other than those they are reset to, so a reset that is left out
  // shows.
  mem.set32(A::kPlayersInPlay, 2);
  mem.set16(A::kTitleSoundsStop, 1);
  mem.set32(A::kShakeX, 5);
  mem.set32(rt.seat_record(0), 5);
  rt.whiteFade = 12;
  rt.next_mode();
  EXPECT_EQ(mem.u16(A::kMode), 6);
  EXPECT_EQ(mem.u32(A::kSubMode), 0u);
  EXPECT_EQ(mem.u32(A::kPlayersInPlay), 0u);
  EXPECT_EQ(mem.u16(A::kTitleSoundsStop), 0);
  EXPECT_EQ(mem.u32(A::kShakeX), 0u);
  EXPECT_EQ(mem.u32(A::kModeFlags) & 2, 2u);
  EXPECT_EQ(rt.seat_state(0), 9);
  EXPECT_EQ(rt.whiteFade, -1);
  EXPECT_EQ(lastLine(), "game mode 6 (next_mode from 3)");
}

TEST_F(AttractTest, AGameOverGoesOnInTheAttractOrBackToTheMenus) {
  // attractBegun decides where a finished game goes. Not set here, it asks for the menus and
  // leaves mode and step alone; at 1 the table is followed, from 5 to 7.
  mode(5, 3);
  rt.next_mode();
  EXPECT_TRUE(rt.menuReturn);
  EXPECT_EQ(mem.u16(A::kMode), 5) << "nothing else changes for a game from the menus";
  EXPECT_EQ(mem.u32(A::kSubMode), 3u);

  rt.menuReturn = false;
  rt.attractBegun = 1;
  rt.area = 4;
  rt.next_mode();
  EXPECT_FALSE(rt.menuReturn);
  EXPECT_TRUE(rt.inAttract);
  EXPECT_EQ(rt.area, -1);
  EXPECT_EQ(mem.u16(A::kMode), 7);
}

TEST_F(AttractTest, ModesWithoutAScreenAreSkipped) {
  mode(10);
  // A skipped mode still leaves by the table, so it needs an entry.
  mem.set8(kNextModes + 10, 2);
  rt.attract_frame();
  EXPECT_TRUE(said("attract: mode 10 not ported (skipped)"));
  EXPECT_EQ(mem.u16(A::kMode), 2);
}

TEST_F(AttractTest, TitleCodesFromTheShotLetters) {
  struct Case {
    const char* pulls;
    std::uint32_t number;
    const char* line;
  } cases[] = {
      {"RRRRRL", 6, "title code RRRRRL: 6"},
      {"LLLLLR", 5, "title code LLLLLR: 5"},
      {"RRRRLR", 4, "title code RRRRLR: 4"},
      {"LLLLRL", 3, "title code LLLLRL: 3"},
      {"RRRLL", 2, "title code RRRLL: 2"},
      {"RLLLL", 1, "title code RLLLL: 1"},
      {"LRRRR", 7, "title code LRRRR: 7 (the score display)"},
      // Letters after a complete code keep its number.
      {"RLLLLRRL", 1, "title code RLLLLRRL: 1"},
      {"RRRRL", 0, "title code RRRRL: 0"},
      // More than 15 shots: the 16th and later are not letters.
      {"LLLLLLLLLLLLLLLLLL", 0, "title code LLLLLLLLLLLLLLL: 0"},
  };
  // A number comes only with the last letter of a code: RRRRL is RRRRLR without its last letter
  // and gives 0.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.pulls);
    // Step 0 makes the next frame set the title up afresh, which drops the letters and the number
    // of the case before.
    mode(2);
    rt.attract_frame();
    logged.clear();
    // A pull a frame, a frame apart, so that each is a trigger edge of its own.
    for (const char* p = c.pulls; *p; ++p) {
      titleFrame(*p);
      titleFrame('-');
    }
    EXPECT_EQ(mem.u32(A::kCharacterSet), c.number);
    EXPECT_EQ(lastLine(), c.line);
    EXPECT_LE(mem.u8(0x51F790), 15);
    EXPECT_EQ(mem.u16(A::kMode), 2);
  }
}

TEST_F(AttractTest, AShotWithBothGunsIsPlayerOnesLetter) {
  mode(2);
  rt.attract_frame();
  // Two pulls in one frame make one letter, L, and player 2's is dropped.
  rt.gunInput[0].fire = rt.gunInput[1].fire = 1;
  ++rt.frameNumber;
  rt.attract_frame();
  EXPECT_EQ(lastLine(), "title code L: 0");
}

TEST_F(AttractTest, TheTitleEndsAfter478RunFramesAndItsCodeWithIt) {
  mode(2);
  rt.attract_frame();
  for (const char p : std::string("LRRRR")) titleFrame(p);
  EXPECT_EQ(mem.u32(A::kCharacterSet), 7u);
  // The five pulls were run frames 0 to 4. This loop goes on to frame 476, which makes 477 with
  // the title still up; the next is the 478th and ends it.
  for (int frame = 5; frame < 477; ++frame) titleFrame('-');
  EXPECT_EQ(mem.u16(A::kMode), 2);
  EXPECT_EQ(mem.u32(A::kCharacterSet), 7u);
  titleFrame('-');
  EXPECT_EQ(mem.u16(A::kMode), 3);
  EXPECT_EQ(mem.u32(A::kCharacterSet), 0u);
}

TEST_F(AttractTest, TheDemoPlaysItsRowsAndWrapsAtTheEndRow) {
  // A row is the chapter counted from 0, the event as it is shown, and the clock, so {2, 3, 200}
  // is logged as Chapter 3 event 3. A chapter of -1 marks the end.
  const int rows[][3] = {{0, 1, 100}, {2, 3, 200}, {-1, 0, 0}};
  for (std::uint32_t r = 0; r < 3; ++r)
    for (std::uint32_t w = 0; w < 3; ++w)
      mem.set32(kDemoRows + 12 * r + 4 * w, static_cast<std::uint32_t>(rows[r][w]));
  struct Case {
    std::uint32_t index, played;
    const char* line;
    std::uint32_t clock;
  } cases[] = {
      {1, 1, "attract demo 1: Chapter 3 event 3", 200},
      {2, 0, "attract demo 0: Chapter 1 event 1", 100},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.index);
    // Index 2 points at the end row, so row 0 plays and the index is set back to 0.
    mem.set32(A::kDemoIndex, c.index);
    mode(3);
    rt.attract_frame();
    EXPECT_TRUE(said(c.line));
    EXPECT_EQ(mem.u32(A::kDemoIndex), c.played);
    EXPECT_EQ(mem.u32(A::kDemoClock), c.clock);
    EXPECT_EQ(mem.u32(A::kDemoRunning), 1u);
    EXPECT_EQ(mem.u16(A::kMode), 3);
    // The demo's end: the next row next time, and the next screen.
    mem.set32(A::kDemoRunning, 0);
    // The index moves on when the demo ends, not when it starts. After row 1 it is 2, the end row,
    // and the wrap is left to the next start.
    rt.attract_frame();
    EXPECT_EQ(mem.u32(A::kDemoIndex), c.played + 1);
    EXPECT_EQ(mem.u16(A::kMode), 6);
  }
}

TEST_F(AttractTest, AStartPressStartsChapterOneWithTheSeatsThatPressed) {
  struct Case {
    int state0, state1;
    const char* line;
    int solo;
  } cases[] = {
      {5, 9, "attract: start pressed, Chapter 1 with 1 player(s)", 0},
      {9, 5, "attract: start pressed, Chapter 1 with 1 player(s) (player 2's seat)", 1},
      {5, 5, "attract: start pressed, Chapter 1 with 2 player(s)", 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.line);
    rt.inAttract = true;
    // The start gives 0 or 1, so a 7 that remains would show that nothing was written.
    rt.soloSeat2 = 7;
    mem.set32(rt.seat_record(0), static_cast<std::uint32_t>(c.state0));
    mem.set32(rt.seat_record(1), static_cast<std::uint32_t>(c.state1));
    // This word is cleared whether player 2's seat pressed or not.
    mem.set32(rt.seat_record(1) + 8, 1234);
    logged.clear();
    mode(4);
    rt.game_mode_frame();
    EXPECT_TRUE(said(c.line));
    // Only a lone player in player 2's seat gives 1; with both seats it is 0.
    EXPECT_EQ(rt.soloSeat2, c.solo);
    EXPECT_FALSE(rt.inAttract);
    EXPECT_EQ(mem.u8(A::kChapter), 0);
    EXPECT_EQ(mem.u32(A::kSubMode), 2u) << "the chapter started in mode 4";
    EXPECT_EQ(mem.u32(rt.seat_record(1) + 8), 0u);
  }
}

TEST_F(AttractTest, InThePcOrderTheProloguePlaysFirstUnlessStartWasPressedInIt) {
  rt.pcLook = true;
  mem.set32(rt.seat_record(1), 5);
  // Pressed on the title: the prologue first, then the game with the seat
  // of the press.
  mode(2);
  // Goes through set_mode() and not mode(), because the start has to know the mode it came from,
  // here the title.
  rt.set_mode(4);
  rt.game_mode_frame();
  EXPECT_TRUE(said("attract: start pressed, the prologue first (the PC's order)"));
  EXPECT_EQ(mem.u16(A::kMode), 9);
  EXPECT_EQ(mem.u32(A::kSubMode), 1u) << "the prologue's start step ran";
  EXPECT_EQ(rt.prologueFirst, 1);
  // The seat is out of play while the prologue runs, so the press is held elsewhere: the line
  // logged at the end still names player 2's seat.
  EXPECT_EQ(rt.seat_state(1), 9);
  rt.attract_frame();
  EXPECT_EQ(mem.u16(A::kMode), 9);
  mem.set16(0x51F9D2, 1);  // the prologue asks to end
  rt.attract_frame();
  EXPECT_TRUE(said("attract: start pressed, Chapter 1 with 1 player(s) (player 2's seat)"));
  EXPECT_EQ(rt.prologueFirst, 0);
  EXPECT_EQ(mem.u16(A::kMode), 4);

  // Pressed during a prologue the attract played by itself: the game at once.
  logged.clear();
  mem.set32(rt.seat_record(0), 5);
  mem.set32(rt.seat_record(1), 9);
  mode(9, 1);
  rt.set_mode(4);
  // A 9 here tells a press during the prologue from one on the title, so the prologue does not
  // play a second time.
  EXPECT_EQ(rt.modeBeforeSet, 9);
  rt.game_mode_frame();
  EXPECT_TRUE(said("attract: start pressed, Chapter 1 with 1 player(s)"));
  EXPECT_FALSE(said("attract: start pressed, the prologue first (the PC's order)"));
  EXPECT_EQ(mem.u16(A::kMode), 4);
  EXPECT_EQ(mem.u8(A::kChapter), 0);
}

TEST_F(AttractTest, TheAttractsBeginningSetsUpThe2dLayerAfresh) {
  // A mark that is gone only if the layer was cleared. The mode set next is kept and logged.
  mem.set16(kLayer0 + 2, 0x1234);
  mode(2);
  rt.attract_begin();
  EXPECT_TRUE(said("attract: game mode 2"));
  EXPECT_TRUE(rt.inAttract);
  EXPECT_EQ(rt.attractBegun, 1);
  EXPECT_EQ(mem.u16(kLayer0 + 2), 0) << "the layers were cleared";
  EXPECT_EQ(rt.booted2d, 1);
}

TEST_F(AttractTest, HudModeInitSetsThePromptRecordsByTheModesLayout) {
  mem.set32(0xAA1E0 + 4 * 4, 0x20500);
  // Filled with a pattern, so that a zero found below was written by the routine and not left from
  // the start.
  for (std::uint32_t a = A::kStartPrompts; a < A::kStartPrompts + 0x4C; a += 2)
    mem.set16(a, 0x7777);
  mode(4, 2);
  rt.hud_mode_init();
  EXPECT_EQ(mem.u32(A::kSpriteClock), 0u);
  EXPECT_EQ(mem.u16(kPrompt1), 1);
  EXPECT_EQ(mem.u16(kPrompt1 + 4), 1);
  EXPECT_EQ(mem.u16(kPrompt1 + 2), 0);
  EXPECT_EQ(mem.u16(kPrompt2), 0);
  EXPECT_EQ(mem.u16(kPrompt2 + 4), 0);
  EXPECT_EQ(mem.u16(kPrompt1 + 10), 0) << "+8 is one of the words cleared after the records";

  mode(2);
  rt.hud_mode_init();
  // On the title these four records are off yet marked as drawn, the reverse of player 1's record
  // in mode 4.
  for (const auto r : {kPrompt1, kPrompt1 + 12, kPrompt2, kPrompt2 + 12}) {
    EXPECT_EQ(mem.u16(r), 0);
    EXPECT_EQ(mem.u16(r + 2), 1);
    EXPECT_EQ(mem.u16(r + 4), 0);
  }
}

TEST_F(AttractTest, PromptsBlinkCountDownAndAreDrawnOrClearedOnChange) {
  // Player 1's prompt: sprite 500 at column 3, row from the table by mode.
  sprite(500, 4, 2);
  mem.set16(0xAA2A8, 500);
  mem.set16(0xAA2AA, 3);
  mem.set32(0xAA2AC, 0x1F1000);
  mem.set16(0xAA2C0, 3);
  mem.set32(0xAA2C4, 0x1F1000);
  mem.set16(0xAA2C8, 4);
  mem.set16(0xAA2CA, 2);
  // The row table has a word for each mode, so mode 2 finds its row at +4.
  mem.set16(0x1F1000 + 4, 30);  // the title's row
  mode(2, 1);
  // Blinking: 32 frames on, 32 off.
  mem.set16(kPrompt1 + 4, 1);
  // Word +0 is still 0: a blinking prompt takes its state from the clock, on at 0 and off at 32.
  mem.set32(A::kSpriteClock, 0);
  rt.coin_prompts();
  EXPECT_EQ(mem.u16(kPrompt1 + 2), 1);
  EXPECT_NE(cellAt(kLayer0, 3, 30), 0) << "the sprite drawn";
  mem.set32(A::kSpriteClock, 32);
  rt.coin_prompts();
  EXPECT_EQ(mem.u16(kPrompt1 + 2), 0);
  EXPECT_EQ(cellAt(kLayer0, 3, 30), 0);
  // Counting down: shown while the count was not 1, then steady off.
  mem.set16(kPrompt1 + 4, 2);
  // The count is tested before it goes down. The first call finds 2 and shows the prompt; the
  // second finds 1, switches it off and sets the style back to steady.
  mem.set16(kPrompt1 + 6, 2);
  rt.coin_prompts();
  EXPECT_EQ(mem.u16(kPrompt1), 1);
  rt.coin_prompts();
  EXPECT_EQ(mem.u16(kPrompt1), 0);
  EXPECT_EQ(mem.u16(kPrompt1 + 4), 0);
  // In the PC look the attract draws none.
  rt.pcLook = rt.inAttract = true;
  // On and steady, this prompt would be drawn outside the PC look.
  mem.set16(kPrompt1, 1);
  rt.coin_prompts();
  EXPECT_EQ(mem.u16(kPrompt1 + 2), 0);
}

TEST_F(AttractTest, ACreditChangeRestartsTheBlink) {
  mem.set32(A::kSpriteClock, 50);
  rt.coin_credits_seen();
  EXPECT_EQ(mem.u32(A::kSpriteClock), 50u) << "nothing changed";
  // The credits are compared with word +8 of the prompt records, which then take the new count; an
  // old count left there would look like a change again.
  mem.set32(A::kCredits, 2);
  rt.coin_credits_seen();
  EXPECT_EQ(mem.u32(A::kSpriteClock), 0u);
  EXPECT_EQ(mem.u16(kPrompt1 + 8), 2);
  EXPECT_EQ(mem.u16(kPrompt2 + 8), 2);
  // Free play with a coin seen restarts it every frame.
  mem.set32(A::kSpriteClock, 50);
  // The credits still equal the count last seen, so only the coin words can cause this restart.
  mem.set16(A::kCoinWords + 6, 127);
  mem.set16(A::kCoinWords, 1);
  rt.coin_credits_seen();
  EXPECT_EQ(mem.u32(A::kSpriteClock), 0u);
}

TEST_F(AttractTest, TheHudLayoutNumberByMode) {
  // The rows are mode, step and layout. In mode 4 the step decides: 2 gives layout 1, while 9 and
  // 10 give 0.
  const int expected[][3] = {{2, 0, 2}, {3, 0, 3},  {8, 0, 3}, {5, 0, 1}, {9, 0, 4},
                             {4, 9, 0}, {4, 10, 0}, {4, 2, 1}, {1, 0, 0}, {6, 0, 0}};
  for (const auto& e : expected) {
    mode(e[0], e[1]);
    EXPECT_EQ(rt.hud_layout_by_mode(), e[2]) << e[0] << '/' << e[1];
  }
}

TEST_F(AttractTest, TheHowToPlayScreenEndsWhenTheLessonClearsItsWord) {
  // The frame that sets the screen up copies this byte to the difficulty value.
  mem.set8(0xAB27A, 3);
  mem.set8(0xD781 + 2 * 9, 4);  // the most lives of the lives setting 9
  mode(8);
  rt.attract_frame();
  EXPECT_TRUE(said("attract: how to play (chapter slot 4)"));
  EXPECT_EQ(mem.u32(A::kLessonRun), 3600u);
  EXPECT_EQ(mem.u8(A::kLessonShots), 6);
  EXPECT_EQ(mem.u8(A::kLessonLives), 4) << "the most lives of the settings";
  EXPECT_EQ(mem.u8(A::kDifficultyValue), 3);
  EXPECT_EQ(mem.u16(A::kMode), 8);
  rt.attract_frame();
  EXPECT_EQ(mem.u16(A::kMode), 8);
  // The test plays the lesson's part here: the screen stays in mode 8 until this word is 0, then
  // the table leads to 9.
  mem.set32(A::kLessonRun, 0);
  rt.attract_frame();
  EXPECT_EQ(mem.u16(A::kMode), 9);
}

TEST_F(AttractTest, TheTitleCameraWaitsForTheTitleClockThenMoves) {
  constexpr std::uint32_t kPathTime = 0x51EB9C;
  mem.set32(0xAB460, 0x347A0);  // the camera reset's set-up: the empty routine
  rt.run(0xD6A0, 0);
  EXPECT_EQ(mem.f32(kPathTime), 1561.0f);
  // The first word of a task is the address of its routine, so a change in it marks the step from
  // waiting to moving.
  const std::uint32_t task = rt.task_create(0xD6D0, 32);
  mem.set32(0x512294, 179);
  rt.run(0xD6D0, task);
  EXPECT_EQ(mem.u32(task), 0xD6D0u);
  EXPECT_EQ(mem.f32(kPathTime), 1561.0f);
  // At 179 nothing moved. The call that finds 180 changes the routine and already takes the path
  // time from 1561 to 1563; a run of the new routine then adds 1.
  mem.set32(0x512294, 180);
  rt.run(0xD6D0, task);
  EXPECT_EQ(mem.u32(task), 0xD650u);
  EXPECT_EQ(mem.f32(kPathTime), 1563.0f);
  rt.run(0xD650, task);
  EXPECT_EQ(mem.f32(kPathTime), 1564.0f);
  EXPECT_EQ(rt.unportedTotal(), 0u);
}

}  // namespace
