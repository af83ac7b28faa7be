// The event-script interpreter: the chapter's first script, the frame's loop
// over operations, ET1P/ET2P, the bound on a script that never waits, the
// seat-in-play word and the attract demo's gore addition.
#include <gtest/gtest.h>

#include <string>
#include <thread>

#include "tests/support/game_host.h"

namespace {

using vesk::port::A;
using vesk::port::gAttractGore;
using vesk::test::Board;
using vesk::test::TestHost;
using U = std::uint32_t;
using I = std::int32_t;

constexpr U kChapters = 0xE0000, kOps = 0xC6510, kAlternate = 0xAC1C0, kKinds = 0xAFDE0;
constexpr U kPointer = 0x52092C, kLast = 0x520930, kOpNumber = 0x520914, kWait = 0x520918;
constexpr U kMode = 0x51F494, kChapter = 0x51F9D1, kArea = 0x51F9D0, kIndex = 0x520704;
constexpr U kPlayers = 0x51F4A4, kSeatInPlay = 0x543494;
constexpr U kEnd = 0xFFFFFFFF;
// Operation numbers of the test's operation table and their routines.
constexpr U kStep = 1, kWaitOp = 2, kEt1p = 3, kEt2p = 4, kUnknown = 6, kSelf = 7;
constexpr U kStepRoutine = 0x40000, kUnknownRoutine = 0x41000, kSelfRoutine = 0x42000;

// Records the spawn notices, with the number of coprocessor calls made before each.
struct ScriptHost : TestHost {
  using TestHost::TestHost;
  std::vector<std::pair<U, std::size_t>> spawned;
  void evt_spawned(U task, U record) override {
    spawned.push_back({record, coproCalls.size()});
    (void)task;
  }
};

struct Script : ::testing::Test {
  Board board;
  ScriptHost host{board};
  std::string log;

  void SetUp() override {
    host.freshTaskGroup();
    const std::pair<U, U> ops[] = {{kStep, kStepRoutine}, {kWaitOp, 0x67A80}, {kEt1p, 0x31500},
                                   {kEt2p, 0x31560},      {kUnknown, kUnknownRoutine},
                                   {kSelf, kSelfRoutine}};
    for (auto [op, routine] : ops) word(kOps + 4 * op, routine);
    // A step logs its operand and moves past it.
    host.define(kStepRoutine, "step", [this](U) {
      const U p = board.mem.u32(kPointer);
      log += std::to_string(board.mem.u32(p + 4)) + " ";
      board.mem.set32(kPointer, p + 8);
    });
    host.define(kSelfRoutine, "self", [](U) {});
    board.mem.set16(kMode, 4);
    board.mem.set32(A::kCameraMode, 2);
  }
  void word(U a, U v) { board.mem.set32(a, v); }
  void script(U at, std::initializer_list<U> words) {
    for (U w : words) word(at, w), at += 4;
    word(kPointer, words.size() ? at - 4 * static_cast<U>(words.size()) : at);
  }
  void frame() { host.evt_run(0); }
};

TEST_F(Script, ChapterStartPicksTheFirstScript) {
  // Chapter 2, sub-list 1; chapter -1 and sub-list -1 read the words before the tables.
  word(kChapters + 8, 0x90000);
  word(0x90000 + 4, 0x91000);
  for (U i = 0; i < 2; ++i) word(0x91000 + 4 * i, 0xA0000 + 0x100 * i);
  word(kChapters - 4, 0x92000);
  word(0x92000 - 4, 0x93000);
  for (U i = 0; i < 2; ++i) word(0x93000 + 4 * i, 0xB0000 + 0x100 * i);
  struct Case {
    std::int16_t mode;
    std::uint8_t request;
    std::uint8_t chapter, area;
    U index, script;
  };
  const Case cases[] = {
      {3, 0, 2, 1, 0, 0xA0000}, {3, 1, 2, 1, 0, 0xA0000},       {4, 0, 2, 1, 1, 0xA0100},
      {4, 1, 2, 1, 0, 0xA0000}, {4, 0, 0xFF, 0xFF, 1, 0xB0100},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "mode " << c.mode << " request " << int(c.request));
    board.mem.set16(kMode, static_cast<std::uint16_t>(c.mode));
    board.mem.set8(kChapter, c.chapter);
    board.mem.set8(kArea, c.area);
    host.entryZeroRequest = c.request;
    for (U a : {kLast, 0x520924u, 0x520920u, 0x52091Cu, kWait, 0x520944u, 0x51F9E0u, 0x520910u})
      word(a, 0x77);
    board.mem.set8(0x51F270, 3);
    host.evt_chapter_start();
    EXPECT_EQ(board.mem.u8(kIndex), c.index);
    EXPECT_EQ(host.entryZeroRequest, 0);
    EXPECT_EQ(board.mem.u32(kPointer), c.script);
    for (U a : {kLast, 0x520924u, 0x520920u, 0x52091Cu, kWait, 0x520944u, 0x51F9E0u})
      EXPECT_EQ(board.mem.u32(a), 0u) << std::hex << a;
    EXPECT_EQ(board.mem.u32(0x520910), 2u);
    EXPECT_EQ(board.mem.u8(0x51F270), 0);
  }
  // The event task: made with its first routine, which hands over to the loop.
  const U task = board.mem.u32(board.mem.u32(A::kCurrentGroup) + 16);
  EXPECT_EQ(board.mem.u32(task), 0x66AC0u);
  host.evt_task(task);
  EXPECT_EQ(board.mem.u32(task), 0x66AD0u);
}

TEST_F(Script, OperationsRunUpToTheFirstWait) {
  script(0x80000, {kStep, 10, kStep, 11, kWaitOp, kStep, 12});
  frame();
  EXPECT_EQ(log, "10 11 ");
  EXPECT_EQ(board.mem.u32(kPointer), 0x80010u);
  EXPECT_EQ(board.mem.u32(kLast), 0x80010u);
  EXPECT_EQ(board.mem.u32(kWait), 1u);
  EXPECT_EQ(board.mem.u32(kOpNumber), kWaitOp);
  frame();
  EXPECT_EQ(log, "10 11 ");
  EXPECT_EQ(board.mem.u32(kPointer), 0x80010u);
  EXPECT_EQ(board.mem.u32(kLast), 0x80010u);
  EXPECT_EQ(host.boundStops, 0);
}

TEST_F(Script, OnePlayerAndTwoPlayerBlocks) {
  // The alternate of ET1P runs the step with its operand; ET2P's is a step too.
  word(kAlternate + 4 * kEt1p, kStepRoutine);
  word(kAlternate + 4 * kEt2p, kStepRoutine);
  struct Case {
    U op;
    std::int16_t players;
    bool match;
  };
  const Case cases[] = {{kEt1p, 1, true}, {kEt1p, 2, false}, {kEt2p, 2, true}, {kEt2p, 1, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "op " << c.op << " players " << c.players);
    log.clear();
    word(kWait, 0);
    board.mem.set16(kPlayers, static_cast<std::uint16_t>(c.players));
    if (c.match) {
      // The alternate step reads its operand at p + 4 and moves to the WAIT.
      script(0x80000, {c.op, 7, kWaitOp});
      frame();
      EXPECT_EQ(log, "7 ");
      EXPECT_EQ(board.mem.u32(kPointer), 0x80008u);
    } else {
      // The block ends at the first -1 from p + 4; the loop goes on after it.
      script(0x80000, {c.op, 7, 8, kEnd, kStep, 9, kWaitOp});
      frame();
      EXPECT_EQ(log, "9 ");
      EXPECT_EQ(board.mem.u32(kPointer), 0x80018u);
    }
  }
}

TEST_F(Script, AScriptThatNeverWaitsStopsAtTheBound) {
  struct Case {
    U op;
    std::size_t notPorted;
  };
  // An operation the switch does not know goes to the host, counted there;
  // one that jumps to itself is a routine of the test.
  for (const Case c : {Case{kUnknown, 4096}, Case{kSelf, 0}}) {
    SCOPED_TRACE(c.op);
    host.notPorted.clear();
    host.boundStops = 0;
    script(0x80000, {c.op, 0});
    frame();
    EXPECT_EQ(host.boundStops, 1);
    EXPECT_EQ(host.notPorted.size(), c.notPorted);
    if (c.notPorted) {
      EXPECT_EQ(host.notPorted.front(), kUnknownRoutine);
    }
    EXPECT_EQ(board.mem.u32(kPointer), 0x80000u);
    EXPECT_EQ(board.mem.u32(kWait), 0u);
  }
  // An alternate table that names ET1P again is followed only so far.
  host.boundStops = 0;
  board.mem.set16(kPlayers, 1);
  word(kAlternate + 4 * kEt1p, 0x31500);
  word(kOpNumber, kEt1p);
  host.evt_call(0x31500);
  EXPECT_EQ(host.boundStops, 1);
}

TEST_F(Script, SeatInPlayWord) {
  constexpr U kSeat[] = {0x51F284, 0x51F350, 0x50C104, 0x50C1D0};
  struct Case {
    const char* name;
    I seat, lives, state, coop4;
    std::int16_t mode;
    U expected;
  };
  const Case cases[] = {
      {"seat 0 in play", 0, 1, 5, 0, 4, 1},   {"seat 1 in play", 1, 3, 5, 0, 4, 1},
      {"no lives", 0, 0, 5, 0, 4, 0},         {"not in play", 1, 2, 4, 0, 4, 0},
      {"seat 2, four seats", 2, 1, 5, 1, 4, 1}, {"seat 3, two seats", 3, 1, 5, 0, 4, 0},
      {"demo, no seat", 0, 0, 0, 0, 3, 1},
  };
  word(0xAB300 + 4 * 3, 1);  // the demo flag of mode 3
  script(0x80000, {kWaitOp});
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    for (U r : kSeat) word(r, 0), word(r + 12, 0);
    word(kSeat[c.seat], static_cast<U>(c.state));
    word(kSeat[c.seat] + 12, static_cast<U>(c.lives));
    host.coop4 = c.coop4;
    board.mem.set16(kMode, static_cast<std::uint16_t>(c.mode));
    word(kSeatInPlay, 7);
    frame();
    EXPECT_EQ(board.mem.u32(kSeatInPlay), c.expected);
  }
}

struct AttractGore : Script {
  static constexpr U kAt = 0xFDC64;
  void SetUp() override {
    Script::SetUp();
    gAttractGore = 1;
    board.mem.set16(kMode, 9);
    board.mem.set8(kChapter, 5);
    word(kKinds + 4 * 118, 0x5C0A0);  // the kind table's entry for kind 118 is the word at 0xAFFB8
    for (U r : {0xFE310u, 0xFE340u}) word(r, 118), word(r + 4, 0x10);
  }
  void TearDown() override { gAttractGore = 0; }
};

TEST_F(AttractGore, TwoCorpsesAtTheirOperation) {
  ASSERT_EQ(kKinds + 4 * 118, 0xAFFB8u);
  script(kAt, {kWaitOp});
  frame();
  frame();  // WAIT stays at the operation: nothing more is added
  ASSERT_EQ(host.spawned.size(), 2u);
  EXPECT_EQ(host.spawned[0], (std::pair<U, std::size_t>{0xFE310, 1}));
  EXPECT_EQ(host.spawned[1], (std::pair<U, std::size_t>{0xFE340, 1}));
  ASSERT_EQ(host.coproCalls.size(), 2u);
  EXPECT_EQ(host.coproCalls[0], (TestHost::Copro{116, {1}}));
  EXPECT_EQ(host.coproCalls[1], (TestHost::Copro{6, {}}));
  const U group = board.mem.u32(A::kCurrentGroup);
  EXPECT_EQ(board.mem.u32(board.mem.u32(group + 16)), 0x5C0A0u);
}

TEST_F(AttractGore, EachConditionBrokenAddsNothing) {
  const std::pair<const char*, std::function<void(Script&)>> breaks[] = {
      {"another operation", [](Script& s) { s.script(kAt + 4, {kWaitOp}); }},
      {"setting off", [](Script&) { gAttractGore = 0; }},
      {"mode 4", [](Script& s) { s.board.mem.set16(kMode, 4); }},
      {"chapter 4", [](Script& s) { s.board.mem.set8(kChapter, 4); }},
      {"kind 118 routine", [](Script& s) { s.word(0xAFFB8, 0x5C0A4); }},
      {"first record", [](Script& s) { s.word(0xFE310, 117); }},
      {"second record", [](Script& s) { s.word(0xFE340, 119); }},
  };
  for (const auto& [name, broken] : breaks) {
    SCOPED_TRACE(name);
    SetUp();
    host.spawned.clear();
    host.coproCalls.clear();
    word(kLast, 0);
    script(kAt, {kWaitOp});
    broken(*this);
    frame();
    EXPECT_TRUE(host.spawned.empty());
    EXPECT_TRUE(host.coproCalls.empty());
  }
}

// Two games step their scripts on two threads while the setting changes: each
// keeps to its own memory and game object.
TEST(EventScriptThreads, TwoGamesOnTwoThreads) {
  const auto play = [](std::uint32_t operand, std::string& out) {
    Board board;
    TestHost host{board};
    board.mem.set32(kOps + 4 * kStep, kStepRoutine);
    board.mem.set32(kOps + 4 * kWaitOp, 0x67A80);
    host.define(kStepRoutine, "step", [&](U) {
      const U p = board.mem.u32(kPointer);
      out += std::to_string(board.mem.u32(p + 4));
      board.mem.set32(kPointer, p + 8);
    });
    board.mem.set16(kMode, 9);
    board.mem.set8(kChapter, 5);
    for (int frame = 0; frame < 200; ++frame) {
      // Each frame a fresh script of one step and a WAIT at the gore operation.
      board.mem.set32(0xFDC5C, kStep);
      board.mem.set32(0xFDC60, operand);
      board.mem.set32(0xFDC64, kWaitOp);
      board.mem.set32(kPointer, 0xFDC5C);
      board.mem.set32(kWait, 0);
      host.evt_run(0);
    }
  };
  std::string a, b;
  std::thread one(play, 1, std::ref(a));
  std::thread two(play, 2, std::ref(b));
  for (int k = 0; k < 1000; ++k) gAttractGore = static_cast<std::uint8_t>(k & 1);
  one.join();
  two.join();
  gAttractGore = 0;
  EXPECT_EQ(a, std::string(200, '1'));
  EXPECT_EQ(b, std::string(200, '2'));
}

}  // namespace
