// Starts and joins of seats 0 and 1: prices and credits, ignored presses and
// the start lamp, what a start row gives a seat, continues, joins with their
// body rebuilt, the start prompt and the mode change.
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "tests/support/game_host.h"

namespace {

using vesk::port::A;
using vesk::test::Board;
using vesk::test::TestHost;
using U = std::uint32_t;
using I = std::int32_t;

constexpr U kLockout = 0x51E82C, kSpent = 0x51F9E4, kButtons = 0x51F99C, kLamp = 0x51F4E0;
constexpr U kStateTable = 0xA8790, kStartRows = 0xA8700, kJoined = 0x51F430;
constexpr U kPromptStates = 0x51E8A0;
constexpr U kStateRoutine = 0x70000, kPendingRoutine = 0x700A0, kSound = 0xA01354;

// Records the hooks a start calls, in order, as text.
struct StartHost : TestHost {
  using TestHost::TestHost;
  std::vector<std::string> calls;
  void note(std::string s) { calls.push_back(std::move(s)); }
  void sound_send3(U cue) override { note("sound " + std::to_string(cue)); }
  // Only this hook also runs the TestHost version, because tests check the mode and the words it
  // changes. The other overrides note the call and do nothing else, so none of their effects on
  // memory can be expected.
  void set_mode(I mode) override {
    note("set_mode " + std::to_string(mode));
    TestHost::set_mode(mode);
  }
  void hud_prompt_anim(U sprite, I x, I y, I seat, I visible) override {
    note("prompt " + std::to_string(sprite) + " " + std::to_string(x) + "," + std::to_string(y) + " seat " +
         std::to_string(seat) + " " + std::to_string(visible));
  }
  void hud_player_full_draw(U) override { note("full"); }
  void hud_player_start_draw(U) override { note("start hud"); }
  void player_demo_start(U) override { note("demo"); }
  void player_lesson_start(U) override { note("lesson"); }
  void bookkeeping_play_end(I) override { note("bookkeeping"); }
  void play_time_continue(I) override { note("time continue"); }
  void play_time_start(I) override { note("time start"); }
  void body_free_parts(U obj) override { note("free " + std::to_string(obj)); }
  void body_init(U obj, I type, U motion) override {
    note("init " + std::to_string(obj) + " " + std::to_string(type) + " " + std::to_string(motion));
  }
};

// Two seats waiting in the game mode with starts open; the state table's
// rows name routine 0x70000 + 16 * state, state 9 lets the prompt show.
struct StartStage {
  Board board;
  StartHost host{board};
  // Each task holds its seat number at byte 32. The seat's player record is found through it, and
  // the constructor writes the same number just before the record.
  U task[2] = {0x530000, 0x530100};
  StartStage() {
    auto& m = board.mem;
    // A state row is 8 bytes: the routine's address, then at byte 5 the flag that lets the prompt
    // show. State 3 therefore leads to 0x70000 + 48, the address that tests look for after a
    // start. State 4 gets the flag as well as 9, since a seat out of lives may continue.
    for (U s = 0; s < 11; ++s) m.set32(kStateTable + 8 * s, kStateRoutine + 16 * s);
    m.set8(kStateTable + 8 * 9 + 5, 1);
    m.set8(kStateTable + 8 * 4 + 5, 1);
    for (I s = 0; s < 2; ++s) {
      m.set8(task[s] + 32, static_cast<std::uint8_t>(s));
      m.set8(rec(s) - 4, static_cast<std::uint8_t>(s));
      m.set32(rec(s), 9);
    }
    m.set16(A::kMode, 4);
    // Bit 1 means that starts are open and bit 0 that the first start has been made. Tests clear
    // one or the other to reach the refused and the pending start.
    m.set32(A::kModeFlags, 3);
    m.set32(A::kStartPrice, 1);
    m.set32(A::kContinuePrice, 1);
    // The 7 is only a mark: an accepted start sets the word to 0, so a word still at 7 shows that
    // nothing was charged or reset for that seat.
    m.set16(kLockout, 7);
    m.set16(kLockout + 2, 7);
  }
  U rec(I s) const { return host.player_rec(s); }
  void press(I s) { board.mem.set16(kButtons + 2 * static_cast<U>(s), 0x800); }
  I check(I s, I requested = 3) { return host.player_start_check(task[s], requested); }
  bool lampLit(I s) { return (board.mem.u16(kLamp + 28 * static_cast<U>(s)) & 1) != 0; }
};

struct Start : ::testing::Test, StartStage {};

TEST_F(Start, PricesAndCredits) {
  struct Case {
    const char* name;
    I seat, state;
    bool separate, freePlay;
    I startPrice, continuePrice;
    I credits0, credits1;  // the first two credit words before
    I started;
    I after0, after1;
    U spent;
    U lockout0, lockout1;
  };
  // The seat's state picks the price: 9 pays the start price and 4 the continue price. The spent
  // word counts paid starts, not credits: a start at price 2 adds 1, and so does one at price 0,
  // while free play adds nothing. With shared credits both lockout words are reset, with separate
  // credits only the seat's own, and a refused start leaves both at 7.
  const Case cases[] = {
      {"a start pays the start price", 0, 9, false, false, 2, 1, 3, 0, 1, 1, 0, 1, 0, 0},
      {"too few credits", 0, 9, false, false, 2, 1, 1, 0, 0, 1, 0, 0, 7, 7},
      {"a seat out of lives pays the continue price", 0, 4, false, false, 2, 1, 1, 0, 1, 0, 0, 1, 0, 0},
      {"the continue price can be dearer", 0, 4, false, false, 1, 3, 2, 0, 0, 2, 0, 0, 7, 7},
      {"shared credits pay for seat 1", 1, 9, false, false, 1, 1, 2, 0, 1, 1, 0, 1, 0, 0},
      {"separate credits: seat 1's own word", 1, 9, true, false, 1, 1, 5, 2, 1, 5, 1, 1, 7, 0},
      {"separate credits: seat 1 without its own", 1, 9, true, false, 1, 1, 5, 0, 0, 5, 0, 0, 7, 7},
      {"free play keeps the credits", 0, 9, false, true, 2, 1, 0, 0, 1, 0, 0, 0, 0, 0},
      {"free play with credits keeps them", 1, 9, false, true, 2, 1, 4, 0, 1, 4, 0, 0, 0, 0},
      {"price 0 starts without credits", 0, 9, false, false, 0, 0, 0, 0, 1, 0, 0, 1, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A new stage for each case keeps credits, spent count and lockouts from adding up over the
    // table.
    StartStage t;
    auto& m = t.board.mem;
    m.set32(t.rec(c.seat), static_cast<U>(c.state));
    m.set32(A::kSeparateCredits, c.separate ? 1 : 0);
    m.set32(A::kFreePlay, c.freePlay ? 1 : 0);
    m.set32(A::kStartPrice, static_cast<U>(c.startPrice));
    m.set32(A::kContinuePrice, static_cast<U>(c.continuePrice));
    m.set32(A::kCredits, static_cast<U>(c.credits0));
    m.set32(A::kCredits + 4, static_cast<U>(c.credits1));
    // This is asked before the button is pressed, so the answer depends on state, price and
    // credits alone. It must agree with what the press then achieves.
    EXPECT_EQ(t.host.player_can_start(c.seat), c.started);
    t.press(c.seat);
    EXPECT_EQ(t.check(c.seat), c.started);
    EXPECT_EQ(m.s32(A::kCredits), c.after0);
    EXPECT_EQ(m.s32(A::kCredits + 4), c.after1);
    EXPECT_EQ(m.u32(kSpent), c.spent);
    EXPECT_EQ(m.u16(kLockout), c.lockout0);
    EXPECT_EQ(m.u16(kLockout + 2), c.lockout1);
  }
}

TEST_F(Start, CreditsNeverGoBelowZero) {
  // A cost above the credits (the price changed in the settings meanwhile).
  board.mem.set32(A::kCredits, 2);
  // Taking 5 from 2 credits must stop at 0 rather than leave -3 in a signed word.
  host.credit_lockout_reset(0, 5);
  EXPECT_EQ(board.mem.s32(A::kCredits), 0);
  host.pcMode = 1;
  host.credits = 1;
  press(0);
  // The arcade credits are at 0 by now, so a price of 0 keeps them from refusing the start. What
  // is left to decide is the single PC Mode credit, which the first start uses up.
  board.mem.set32(A::kStartPrice, 0);
  ASSERT_EQ(check(0), 1);
  EXPECT_EQ(host.credits, 0);
  // The accepted start moved the seat to state 3, so it has to be put back to waiting. Otherwise
  // the second press could be refused for its state and not for the missing credit.
  board.mem.set32(rec(0), 9);
  press(0);
  EXPECT_EQ(check(0), 0) << "no PC Mode credits left";
}

TEST_F(Start, PcModeSpendsBothCredits) {
  host.pcMode = 1;
  host.credits = 3;
  board.mem.set32(A::kCredits, 2);
  // One start takes from both counters: the PC Mode credits go from 3 to 2 and the arcade credits
  // from 2 to 1.
  press(0);
  ASSERT_EQ(check(0), 1);
  EXPECT_EQ(host.credits, 2);
  EXPECT_EQ(board.mem.s32(A::kCredits), 1);
  // Unlimited PC Mode credits: the arcade credits are still spent.
  host.freePlay = true;
  board.mem.set32(rec(1), 9);
  press(1);
  ASSERT_EQ(check(1), 1);
  EXPECT_EQ(host.credits, 2);
  EXPECT_EQ(board.mem.s32(A::kCredits), 0);
}

TEST_F(Start, PressesThatAreIgnored) {
  struct Case {
    const char* name;
    void (*set)(StartStage&);
    bool lamp;  // on a frame where the lamp would be lit
  };
  const Case cases[] = {
      {"game over", [](StartStage& t) { t.board.mem.set16(A::kMode, 5); }, false},
      {"starts closed", [](StartStage& t) { t.board.mem.set32(A::kModeFlags, 1); }, false},
      {"a barred seat", [](StartStage& t) { t.host.seatPromptOff = 1; }, false},
      {"no credits", [](StartStage& t) { t.board.mem.set32(A::kCredits, 0); }, false},
      {"start not pressed", [](StartStage& t) { t.board.mem.set16(kButtons, 0x7FF); }, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    StartStage t;
    t.board.mem.set32(A::kCredits, 1);
    // Frame 20 of the 30-frame cycle lies in the lit part, so a dark lamp here means that the seat
    // is not offered a start, not that the blink is in its dark phase.
    t.board.mem.set32(A::kFrameCounter, 20);
    t.press(0);
    // The case changes the stage last, after a set-up that would otherwise start the seat, so the
    // one thing it alters is the reason for the refusal. The credits are read after it because one
    // case changes them.
    c.set(t);
    const I credits = t.board.mem.s32(A::kCredits);
    EXPECT_EQ(t.check(0), 0);
    EXPECT_EQ(t.board.mem.s32(A::kCredits), credits);
    EXPECT_EQ(t.board.mem.u32(t.rec(0)), 9u);
    EXPECT_TRUE(t.host.calls.empty());
    EXPECT_EQ(t.lampLit(0), c.lamp);
  }
}

TEST_F(Start, TheLampIsLitFourteenFramesOfThirty) {
  board.mem.set32(A::kCredits, 1);
  // All bits but the lamp's own are set, so a write of the whole word in place of bit 0 would
  // show.
  board.mem.set16(kLamp, 0xFFFE);
  std::string lit;
  for (U f = 0; f < 30; ++f) {
    // 3000 is a multiple of 30, so f is the position in the cycle: dark for 0 to 15, lit for 16 to
    // 29.
    board.mem.set32(A::kFrameCounter, 3000 + f);
    check(0);
    lit += lampLit(0) ? '#' : '.';
  }
  EXPECT_EQ(lit, "................##############");
  EXPECT_EQ(board.mem.u16(kLamp) | 1, 0xFFFF) << "the lamp's other bits are kept";
  // A seat in play is not offered a start: its row does not show the prompt.
  board.mem.set32(rec(0), 5);
  check(0);
  EXPECT_FALSE(lampLit(0));
}

TEST_F(Start, AcceptedStarts) {
  board.mem.set32(A::kCredits, 3);
  // In the game with the first start made: the requested state at once.
  press(0);
  ASSERT_EQ(check(0, 3), 1);
  EXPECT_EQ(board.mem.u32(rec(0)), 3u);
  EXPECT_EQ(board.mem.u32(task[0]), kStateRoutine + 48);
  EXPECT_EQ(host.calls, std::vector<std::string>{"sound " + std::to_string(kSound)});

  // Bit 0 clear in the game mode: state 10, the requested state kept.
  board.mem.set32(A::kModeFlags, 2);
  board.mem.set32(kStateTable + 80, kPendingRoutine);
  host.calls.clear();
  press(1);
  ASSERT_EQ(check(1, 3), 1);
  EXPECT_EQ(board.mem.u32(rec(1)), 10u);
  EXPECT_EQ(board.mem.u32(rec(1) + 128), 3u);
  EXPECT_EQ(board.mem.u32(task[1]), kPendingRoutine);
  EXPECT_EQ(host.calls, std::vector<std::string>{"sound " + std::to_string(kSound)});
}

TEST_F(Start, AStartOutsideTheGameEntersIt) {
  board.mem.set16(A::kMode, 2);
  board.mem.set32(A::kModeFlags, 2);
  board.mem.set32(A::kCredits, 1);
  // The start ends in state 0, so row 0 gets an address with no routine defined for it. Running
  // the task at the end must then list that address in notPorted.
  board.mem.set32(kStateTable, 0x4EC0);
  board.mem.set32(A::kPlayersInPlay, 0x00020002);
  press(0);
  host.player_waiting_frame(task[0]);
  // The order matters: the mode changes first, which clears the counts of players, and the sound
  // is sent after it.
  EXPECT_EQ(host.calls, (std::vector<std::string>{"set_mode 4", "sound " + std::to_string(kSound)}));
  EXPECT_EQ(board.mem.u16(A::kMode), 4);
  EXPECT_EQ(board.mem.u32(A::kModeFlags), 3u);
  EXPECT_EQ(board.mem.u32(A::kPlayersInPlay), 0u);
  // State 0 (the start outside the game asked for no state) and its routine,
  // which the game logic does not have.
  EXPECT_EQ(board.mem.u32(rec(0)), 0u);
  EXPECT_EQ(board.mem.u32(task[0]), 0x4EC0u);
  EXPECT_EQ(board.mem.u32(kJoined), 0u);
  host.run(board.mem.u32(task[0]), task[0]);
  EXPECT_EQ(host.notPorted, std::vector<U>{0x4EC0});
}

TEST_F(Start, TheWaitingSeat) {
  struct Case {
    I mode;
    std::vector<std::string> calls;
  };
  const std::string sound = "sound " + std::to_string(kSound);
  const Case cases[] = {
      {3, {"demo"}},
      {8, {"lesson"}},
      {4, {sound}},  // joins: no prompt once the seat is not waiting
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.mode);
    StartStage t;
    t.board.mem.set16(A::kMode, static_cast<std::uint16_t>(c.mode));
    t.board.mem.set32(A::kCredits, 1);
    // The press is there in all three modes, with a credit to pay for it. The demo and the lesson
    // must still come first and must not take it as a start.
    t.press(0);
    t.host.player_st9_waiting(t.task[0]);
    EXPECT_EQ(t.host.calls, c.calls);
    // Comparing the two truth values checks both directions: mode 4 must lead to the routine of
    // state 3, and the other modes must not.
    EXPECT_EQ(t.board.mem.u32(t.task[0]) == kStateRoutine + 48, c.mode == 4);
    EXPECT_EQ(t.board.mem.u32(kJoined), c.mode == 4 ? 1u : 0u);
  }
  // Without a press the waiting seat's routine is the waiting frame, and the
  // start prompt shows for its seat byte.
  host.player_st9_waiting(task[1]);
  EXPECT_EQ(board.mem.u32(task[1]), 0x5660u);
  EXPECT_EQ(host.calls, std::vector<std::string>{"prompt 0 0,0 seat 1 1"});
}

// A start row: flags, state, invulnerability, two routines and the next.
void startRow(Board& b, I kind, std::uint8_t flags, I state, I invuln, U next) {
  // Rows are 20 bytes, and the two routine addresses carry the kind: kind 3 gets 0x71030 and
  // 0x72030. The log of routines that ran thus shows which row was used. An invulnerability of -1
  // is stored in 16 bits as 0xFFFF and must be widened with its sign.
  const U row = kStartRows + 20 * static_cast<U>(kind);
  b.mem.set8(row, flags);
  b.mem.set16(row + 2, static_cast<std::uint16_t>(state));
  b.mem.set16(row + 4, static_cast<std::uint16_t>(invuln));
  b.mem.set32(row + 8, 0x71000 + 16 * static_cast<U>(kind));
  b.mem.set32(row + 12, 0x72000 + 16 * static_cast<U>(kind));
  b.mem.set32(row + 16, next);
}

struct StartRows : ::testing::Test, StartStage {
  std::vector<std::string> ran;
  void SetUp() override {
    for (U r : {0x71010u, 0x71020u, 0x71030u, 0x71040u, 0x71050u, 0x72010u, 0x72020u, 0x72030u, 0x72040u, 0x72050u,
                0x73000u})
      host.define(r, "r", [this, r](U arg) {
        // The seat's state is read at the moment the routine runs, so each entry tells whether it
        // ran before or after the state changed.
        ran.push_back(std::to_string(r) + " " + std::to_string(board.mem.u32(rec(board.mem.s8(arg + 32)))));
      });
    board.mem.set8(A::kStartLives, 3);
    board.mem.set8(A::kMostLives, 5);
  }
  U slots(I seat) {  // the lit bytes of the five slots, then the counters
    U lit = 0;
    // Each slot is two bytes, lit and counter, and only the lit ones are read here. They become
    // decimal digits: three lives of five give 11100, and slots still filled with 7 give 77777.
    // Seat 1's slots start 10 bytes further on.
    for (U j = 0; j < 5; ++j) lit = lit * 10 + board.mem.u8(A::kLifeSlots + 10 * static_cast<U>(seat) + 2 * j);
    return lit;
  }
};

TEST_F(StartRows, WhatEachKindGives) {
  struct Case {
    I kind;
    std::uint8_t flags;
    I state, invuln;
  };
  // Bit 0 gives lives, 0x04 clears the score, 0x08 draws the start display, 0x10 counts the seat
  // as in play and 0x20 as present. Kind 2 has no bits, so it shows what every start does whatever
  // its flags.
  const Case cases[] = {{1, 0x01 | 0x08, 5, 90}, {2, 0x00, 5, 0}, {3, 0x01 | 0x04 | 0x10 | 0x20, 5, -1},
                        {4, 0x01 | 0x04, 5, 30}, {5, 0x01, 7, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.kind);
    ran.clear();
    host.calls.clear();
    auto& m = board.mem;
    // Kind 4 runs in mode 3, where the full display is drawn although its row lacks 0x08.
    m.set16(A::kMode, c.kind == 4 ? 3 : 4);
    m.set8(A::kLetterboxTarget, 2);
    m.set16(A::kPlayersInPlay, 1);
    m.set16(A::kPlayersPresent, 1);
    const U r = rec(0);
    m.set32(r, 3);
    // From here the record, life slots, pop-up and gun input get values that are neither the
    // cleared nor the newly given ones. What a row does not ask for must keep them, such as the
    // score of 1234 without 0x04, and what each start resets must lose them.
    m.set32(r + 8, 1234);
    m.set32(r + 12, 0);
    m.set32(r + 16, 0);
    for (U j = 0; j < 10; ++j) m.set8(A::kLifeSlots + j, 7);
    m.set8(A::kPopups, 1);
    m.set8(A::kPopups + 1, 30);
    m.set32(r + 160, 500);
    m.set16(r + 52, 100);
    m.set16(r + 54, 200);
    m.set8(r + 62, 1);
    m.set32(r + 64, 70);
    m.set32(TestHost::gun_input_rec(0), 0xFFFFFFFF);
    m.set8(TestHost::gun_input_rec(0) + 22, 1);
    m.set8(TestHost::gun_shot_at(0), 1);
    m.set8(TestHost::gun_shot_at(0) + 2, 1);
    startRow(board, c.kind, c.flags, c.state, c.invuln, 0x73000);
    host.PlStartInit(task[0], c.kind);

    const bool lives = c.flags & 1;
    EXPECT_EQ(m.s32(r + 12), lives ? 3 : 0);
    EXPECT_EQ(m.s32(r + 16), lives ? 3 : 0);
    EXPECT_EQ(slots(0), lives ? 11100u : 77777u);
    EXPECT_EQ(m.u8(A::kLifeSlots + 1), lives ? 45 : 7);
    EXPECT_EQ(m.u8(A::kLifeSlots + 9), lives ? 45 : 7);
    EXPECT_EQ(m.s32(r + 8), (c.flags & 4) ? 0 : 1234);
    EXPECT_EQ(m.u16(A::kPlayersInPlay), (c.flags & 0x10) ? 2 : 1);
    EXPECT_EQ(m.u16(A::kPlayersPresent), (c.flags & 0x20) ? 2 : 1);
    // Both row routines run with the seat still in its old state, then the
    // next routine at once in the new one.
    EXPECT_EQ(ran, (std::vector<std::string>{std::to_string(0x71000 + 16 * c.kind) + " 3",
                                             std::to_string(0x72000 + 16 * c.kind) + " 3",
                                             std::to_string(0x73000) + " " + std::to_string(c.state)}));
    EXPECT_EQ(m.u32(task[0]), 0x73000u);
    EXPECT_EQ(m.s32(TestHost::invuln_at(0)), c.invuln);
    EXPECT_EQ(m.u8(r + 61), 6);
    const std::vector<std::string> hud =
        c.kind == 4 ? std::vector<std::string>{"full"}
                    : (c.flags & 8) ? std::vector<std::string>{"start hud"} : std::vector<std::string>{};
    EXPECT_EQ(host.calls, hud);
    EXPECT_EQ(m.u16(A::kPopups), 0);
    EXPECT_EQ(m.u32(r + 160), 0u);
    // The values are joined by OR, so a single one left over from the set-up would make the result
    // non-zero.
    EXPECT_EQ(m.u16(r + 52) | m.u16(r + 54) | m.u8(r + 62) | m.u32(r + 64), 0u);
    EXPECT_EQ(m.u32(TestHost::gun_input_rec(0)), 0u);
    EXPECT_EQ(m.u8(TestHost::gun_input_rec(0) + 22), 0);
    EXPECT_EQ(m.u8(TestHost::gun_shot_at(0)) | m.u8(TestHost::gun_shot_at(0) + 2), 0);
  }
}

TEST_F(StartRows, LifeSlotsByLivesAndMostLives) {
  struct Case {
    I lives, most;
    U lit;        // the five lit bytes
    U settled;    // which slots got the counter 45, as digits
  };
  // The lit slots follow the lives and the counters of 45 follow the most lives, both stopping at
  // five slots. With 1 life of at most 4, one slot is lit but four have their counter; with 7 of
  // 9, all five have both.
  const Case cases[] = {
      {3, 5, 11100, 11111}, {5, 5, 11111, 11111}, {7, 9, 11111, 11111},
      {0, 3, 0, 11100},     {2, 2, 11000, 11000}, {1, 4, 10000, 11110},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.lives);
    // The counters of the former case are wiped, since a 45 left there would be counted as set by
    // this one.
    for (U j = 0; j < 10; ++j) board.mem.set8(A::kLifeSlots + 10 + j, 0);
    board.mem.set8(A::kStartLives, static_cast<std::uint8_t>(c.lives));
    board.mem.set8(A::kMostLives, static_cast<std::uint8_t>(c.most));
    startRow(board, 1, 1, 5, 0, 0x73000);
    host.PlStartInit(task[1], 1);
    EXPECT_EQ(slots(1), c.lit);
    U settled = 0;
    for (U j = 0; j < 5; ++j) settled = settled * 10 + (board.mem.u8(A::kLifeSlots + 10 + 2 * j + 1) == 45 ? 1 : 0);
    EXPECT_EQ(settled, c.settled);
  }
}

TEST_F(StartRows, MagazinesAndPcModeCharacters) {
  startRow(board, 3, 1, 5, 0, 0x73000);
  // The weapons feature's magazine first.
  host.fullRoundsOverride[0] = 20;
  host.PlStartInit(task[0], 3);
  EXPECT_EQ(board.mem.u8(rec(0) + 61), 20);
  host.fullRoundsOverride[0] = 0;

  // PC Mode: seats without characters get 1, then 2; lives and magazine
  // are the character's, and the most lives follow them.
  host.pcMode = 1;
  host.seatCharacters = {0, 0, 0, 0};
  // The order of the two starts decides the result: seat 0 finds nobody and takes character 1,
  // then seat 1 takes 2.
  for (U t : {task[0], task[1]}) host.PlStartInit(t, 3);
  EXPECT_EQ(host.seatCharacters, (std::array<I, 4>{1, 2, 0, 0}));
  EXPECT_EQ(board.mem.s32(rec(1) + 12), TestHost::pm_table(2).lives);
  EXPECT_EQ(board.mem.u8(rec(1) + 61), TestHost::pm_table(2).magazine & 0xFF);
  host.seatCharacters[1] = 2;
  host.seatCharacters[0] = 4;  // five lives
  // The limit starts below the five lives of character 4, so the start has to raise it from 3 to
  // 5.
  board.mem.set8(A::kMostLives, 3);
  host.PlStartInit(task[0], 3);
  EXPECT_EQ(board.mem.u8(A::kMostLives), 5);
}

TEST_F(StartRows, AContinue) {
  struct Case {
    I score, difficulty;
    bool noScoring;
    I scoreAfter, difficultyAfter;
  };
  // A negative score becomes 0 and any other gains 1, so 0 becomes 1 and 1000 becomes 1001.
  // Without scoring it is left alone, even at -40. The difficulty drops by 2 in either case but
  // not below 0: 5 gives 3, and 1 gives 0.
  const Case cases[] = {{-40, 1, false, 0, 0}, {1000, 0, false, 1001, 0}, {7, 5, false, 8, 3},
                        {-40, 2, true, -40, 0}, {0, -3, false, 1, 0}};
  // The row's flags are 0, so the start that follows a continue does not clear the score and the
  // values below are the continue's own work.
  startRow(board, 1, 0, 5, 0, 0x73000);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.score);
    host.calls.clear();
    host.noScoring = c.noScoring ? 1 : 0;
    board.mem.set32(rec(0) + 8, static_cast<U>(c.score));
    board.mem.set16(A::kDifficultyValue, static_cast<std::uint16_t>(c.difficulty));
    host.player_st1_continue(task[0]);
    EXPECT_EQ(board.mem.s32(rec(0) + 8), c.scoreAfter);
    EXPECT_EQ(board.mem.s16(A::kDifficultyValue), c.difficultyAfter);
    EXPECT_EQ(host.calls, (std::vector<std::string>{"bookkeeping", "time continue"}));
  }
  // A pop-up on show is taken away first.
  board.mem.set8(A::kPopups, 1);
  host.player_st1_continue(task[0]);
  ASSERT_FALSE(host.draws.empty());
  EXPECT_EQ(host.draws[0].hook, "sprite_draw");
  EXPECT_EQ(board.mem.u8(A::kPopups), 0);
}

TEST_F(StartRows, AJoinRebuildsTheBodyWhenItsTypeChanges) {
  constexpr U kObj = 0x531000, kTypes = 0x51F438;
  startRow(board, 3, 0, 5, 0, 0x73000);
  auto& m = board.mem;
  m.set32(rec(1) + 188, kObj);
  m.set32(0xA86B8 + 4, 0x1234);
  // The body and the slot table point at each other: byte 742 holds the slot number and the slot
  // holds the body's address. Both sides have to change together when the body moves.
  m.set8(kObj + 742, 6);
  m.set32(A::kBodySlots + 4 * 6, kObj);
  m.set16(kObj + 204, 3);
  m.set16(A::kSkinTemplateOf + 6, 0xFFFF);
  // An accepted start in the game leaves this word at 1, and the join that follows brings it back
  // to 0.
  m.set32(kJoined, 1);

  // Arcade characters with the default set: the body stays.
  host.player_st3_join(task[1]);
  EXPECT_EQ(host.calls, (std::vector<std::string>{"time start"}));
  EXPECT_EQ(m.u32(kJoined), 0u);

  // PC Mode: the seat's character has another body type.
  host.pcMode = 1;
  // Seat 0 already has character 1, so seat 1 is given 2 on joining. The type 2 written below
  // differs from that character's body, which is what forces the rebuild.
  host.seatCharacters = {1, 0, 0, 0};
  m.set32(kTypes + 4, 2);
  host.calls.clear();
  host.player_st3_join(task[1]);
  const I g = TestHost::pm_table(2).body;
  EXPECT_EQ(host.seatCharacters[1], 2);
  EXPECT_EQ(m.s32(kTypes + 4), g);
  // The old parts are freed before the same object is set up again, with the new type and the
  // motion of seat 1 from the table at 0xA86B8. The play time starts after that.
  EXPECT_EQ(host.calls, (std::vector<std::string>{"free " + std::to_string(kObj),
                                                  "init " + std::to_string(kObj) + " " + std::to_string(g) + " " +
                                                      std::to_string(0x1234),
                                                  "time start"}));
  // The rebuilt body leaves slot 6 and goes to 15. The old slot must be emptied, or two slots
  // would name one body.
  EXPECT_EQ(m.u32(A::kBodySlots + 4 * 6), 0u);
  EXPECT_EQ(m.u8(kObj + 742), 15);
  EXPECT_EQ(m.u32(A::kBodySlots + 4 * 15), kObj);

  // The same type again, but another character set in use: rebuilt.
  m.set32(A::kCharacterSet, 3);
  host.calls.clear();
  host.player_st3_join(task[1]);
  // The three calls are the free, the init and the time start, where a join that keeps its body
  // makes just the last.
  EXPECT_EQ(host.calls.size(), 3u);

  // Four-seat bodies in use: the type is left alone.
  m.set32(A::kCharacterSet, 0);
  host.coop4 = 1;
  m.set32(0x50C000, 0x34504334);
  m.set8(0x50C00C, 1);
  // 99 serves as a mark: had the join set the type from the character, it would be gone.
  m.set32(kTypes + 4, 99);
  host.calls.clear();
  host.player_st3_join(task[1]);
  EXPECT_EQ(m.s32(kTypes + 4), 99);
  EXPECT_EQ(host.calls, (std::vector<std::string>{"time start"}));
}

TEST_F(Start, ThePromptIsSwitchedOffOnce) {
  auto& m = board.mem;
  for (U k = 0; k < 3; ++k) m.set32(0xAA450 + 4 * k, 200 + k);
  // The bytes form two rows of three, picked by the second argument: x for seat 0, x for seat 1,
  // then a shared y. Seat 1 in row 0 is thus drawn at 40,30 and seat 0 in row 1 at 12,32.
  const std::int8_t places[] = {10, 40, 30, 12, 42, 32};
  for (U k = 0; k < 6; ++k) m.set8(0xAA440 + k, static_cast<std::uint8_t>(places[k]));
  host.hud_start_prompt(1, 0, 1);
  host.hud_start_prompt(1, 0, 1);
  host.hud_start_prompt(1, 0, 0);
  // The prompt is already off, so this call must draw nothing: five calls give four entries. Calls
  // that show it draw each time.
  host.hud_start_prompt(1, 0, 0);
  host.hud_start_prompt(0, 1, 1);
  EXPECT_EQ(host.calls, (std::vector<std::string>{"prompt 200 40,30 seat 1 1", "prompt 200 40,30 seat 1 1",
                                                  "prompt 200 40,30 seat 1 0", "prompt 200 12,32 seat 0 1"}));
  EXPECT_EQ(m.u16(kPromptStates + 8), 0);
  EXPECT_EQ(m.u16(kPromptStates + 10), 0);
  EXPECT_EQ(m.u16(kPromptStates + 4), 1);
}

TEST_F(Start, ThePromptSpriteFollowsThePrice) {
  auto& m = board.mem;
  for (U k = 0; k < 3; ++k) m.set32(0xAA450 + 4 * k, 200 + k);
  struct Case {
    I state, startPrice, continuePrice;
    bool freePlay;
    U sprite;
  };
  // A waiting seat looks only at the start price, where 2 gives the second sprite. A seat in state
  // 4 looks only at the continue price, where 2 gives the third. In free play the first sprite is
  // used even at price 5.
  const Case cases[] = {{9, 1, 1, false, 200}, {9, 2, 1, false, 201}, {9, 1, 2, false, 200},
                        {4, 2, 1, false, 200}, {4, 1, 2, false, 202}, {4, 5, 5, true, 200},
                        {9, 5, 5, true, 200}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.state << " " << c.startPrice << " " << c.continuePrice);
    host.calls.clear();
    m.set32(rec(0), static_cast<U>(c.state));
    m.set32(A::kStartPrice, static_cast<U>(c.startPrice));
    m.set32(A::kContinuePrice, static_cast<U>(c.continuePrice));
    m.set32(A::kFreePlay, c.freePlay ? 1 : 0);
    host.hud_start_prompt(0, 0, 1);
    ASSERT_EQ(host.calls.size(), 1u);
    EXPECT_EQ(host.calls[0], "prompt " + std::to_string(c.sprite) + " 0,0 seat 0 1");
  }
}

TEST_F(Start, TheModeChange) {
  auto& m = board.mem;
  for (U a : {A::kModeWordB, A::kModeWordA, A::kShakeTimer, A::kShakeX, A::kShakeY, A::kPlayersInPlay,
              A::kPlayersInPlay + 4})
    m.set32(a, 0x55555555);
  m.set16(A::kTitleSoundsStop, 1);
  m.set16(A::kSubMode, 4);
  m.set32(A::kModeFlags, 1);
  m.set32(0x51F408, 0x66);  // a neighbour of the cleared words
  for (I mode : {4, 5, 3}) {
    SCOPED_TRACE(mode);
    // Both seats are set again on each pass, because mode 3 sends them back to waiting in state 9
    // while modes 4 and 5 must leave 5 and 4 as they are.
    m.set32(rec(0), 5);
    m.set32(rec(1), 4);
    host.set_mode(mode);
    for (U a : {A::kModeWordB, A::kModeWordA, A::kShakeTimer, A::kShakeX, A::kShakeY, A::kPlayersInPlay,
                A::kPlayersInPlay + 4})
      EXPECT_EQ(m.u32(a), 0u);
    EXPECT_EQ(m.u16(A::kTitleSoundsStop), 0);
    EXPECT_EQ(m.u16(A::kMode), mode);
    EXPECT_EQ(m.u16(A::kSubMode), 0);
    // The flags began as 1, so the change has to open starts by raising bit 1 and keep bit 0.
    EXPECT_EQ(m.u32(A::kModeFlags), 3u);
    EXPECT_EQ(m.u32(rec(0)), mode == 3 ? 9u : 5u);
    EXPECT_EQ(m.u32(rec(1)), mode == 3 ? 9u : 4u);
  }
  EXPECT_EQ(m.u32(0x51F408), 0x66u);
}

TEST_F(Start, CameraDriveSetters) {
  auto& m = board.mem;
  const U r = rec(1);
  // The 9 is there to be cleared: both setters of the routine at 172 also reset the word at 196,
  // so it is written again before the second one.
  m.set32(r + 196, 9);
  host.player_camdr_mode1(task[1]);
  EXPECT_EQ(m.u32(r + 172), 0x6240u);
  EXPECT_EQ(m.u32(r + 196), 0u);
  m.set32(r + 196, 9);
  host.player_camdr_mode4(task[1]);
  EXPECT_EQ(m.u32(r + 172), 0x6290u);
  EXPECT_EQ(m.u32(r + 196), 0u);
  host.player_camdr_mode3(task[1]);
  EXPECT_EQ(m.u32(r + 176), 0x4B820u);
  host.player_camdr2_mode4(task[1]);
  EXPECT_EQ(m.u32(r + 176), 0x4B830u);
  // The routine at 176 is set apart from the one at 172, which must still be the one that mode 4
  // left. The line after it checks that seat 0's record was not touched.
  EXPECT_EQ(m.u32(r + 172), 0x6290u);
  EXPECT_EQ(m.u32(rec(0) + 172) | m.u32(rec(0) + 176), 0u);
}

}  // namespace
