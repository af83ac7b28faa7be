// The flow, wait and camera operations: the waits frame by frame, the skips
// and jumps, the next script by the route, the end of a chapter, the start of
// a scene, and the camera-drive operations.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "tests/support/game_host.h"

namespace {

using vesk::test::Board;
using vesk::test::TestHost;
using U = std::uint32_t;
using I = std::int32_t;

constexpr U kScript = 0x52092C, kWait = 0x520918, kSkip = 0x51F9E0, kSeatIn = 0x543494, kProgram = 0x100000;
constexpr U kEnemies = 0x51FB30, kLive = 0x520792, kEnemyLeft = 0x51F64D, kJobs = 0x52091C, kPathTime = 0x51EB9C,
            kFramesLeft = 0x51F648, kTimer = 0x51F9DC, kItems = 0x51E940, kSeat0 = 0x51F284, kSeat1 = 0x51F350;
constexpr U kChapter = 0x51F9D1, kArea = 0x51F9D0, kEvent = 0x520704, kRouteFlag = 0x51F270, kMode = 0x51F494,
            kSubMode = 0x51F4C8;

// A host that records the sound and seed hooks, and whether it is a demo.
struct FlowHost : TestHost {
  using TestHost::TestHost;
  std::vector<std::string> calls;
  I demo = 0;
  I is_demo() override { return demo; }
  void sound_queue_reset() override { calls.push_back("queue reset"); }
  void sound_send3(U c) override { calls.push_back("send " + std::to_string(c)); }
  void rand_seed(U s) override { calls.push_back("seed " + std::to_string(s)); }
};

struct EventFlow : ::testing::Test {
  Board board;
  FlowHost game{board};
  void SetUp() override { game.heap_reset(); }
  // Places an operation with its operands at kProgram and points the script at it.
  void place(std::vector<U> operands) {
    board.mem.set32(kProgram, 0x77);
    for (U k = 0; k < operands.size(); ++k) board.mem.set32(kProgram + 4 + 4 * k, operands[k]);
    board.mem.set32(kScript, kProgram);
  }
  // Runs op once a frame as the interpreter does (until the wait flag is
  // clear or the script moved); the frame in which it finished, -1 for none.
  int framesUntilDone(U op, int most = 20, const std::function<void(int)>& before = {}) {
    for (int frame = 0; frame < most; ++frame) {
      if (before) before(frame);
      game.evt_call(op);
      if (board.mem.u32(kScript) != kProgram) return frame;
    }
    return -1;
  }
};

TEST_F(EventFlow, Waits) {
  auto& m = board.mem;
  m.set32(kSeatIn, 1);
  struct Case {
    const char* name;
    U op;
    std::vector<U> operands;
    int done;
  };
  m.setf32(kPathTime, 5.0f);
  m.set32(kFramesLeft, 0);
  for (const Case& c : {Case{"frames 0", 0x66D60, {0}, 1}, Case{"frames 3", 0x66D60, {3}, 4},
                        Case{"negative frames", 0x66D60, {0xFFFFFFF0}, 1}, Case{"camera frames left", 0x66EC0, {0}, 1},
                        Case{"camera path time passed", 0x66EC0, {4}, 1}, Case{"camera path time ahead", 0x66EC0, {5}, -1}}) {
    SCOPED_TRACE(c.name);
    m.set32(kWait, 0);
    place(c.operands);
    EXPECT_EQ(framesUntilDone(c.op), c.done);
    if (c.done >= 0) {
      EXPECT_EQ(m.u32(kScript), kProgram + 8);
      EXPECT_EQ(m.u32(kWait), 0u);
    }
  }
  // A path time that is not a number ends the wait.
  m.set32(kPathTime, 0x7FC00000);
  m.set32(kWait, 0);
  place({100});
  EXPECT_EQ(framesUntilDone(0x66EC0), 1);
}

TEST_F(EventFlow, WaitsHoldForASeat) {
  auto& m = board.mem;
  m.set32(kSeatIn, 0);
  place({1});
  EXPECT_EQ(framesUntilDone(0x66D60, 5), -1) << "the count runs out without a seat";
  EXPECT_LT(m.s32(0x520928), 0);
  m.set32(kSeatIn, 1);
  EXPECT_EQ(framesUntilDone(0x66D60, 5), 0);
  // The camera-job wait passes at once with no job and a seat.
  m.set32(kWait, 0);
  place({});
  m.set32(kJobs, 0);
  m.set32(kSeatIn, 0);
  EXPECT_EQ(framesUntilDone(0x66E60, 3), -1);
  EXPECT_EQ(m.u32(kWait), 1u);
  m.set32(kSeatIn, 1);
  m.set32(kJobs, 1);
  EXPECT_EQ(framesUntilDone(0x66E60, 3), -1);
  m.set32(kJobs, 0);
  m.set32(kWait, 0);
  EXPECT_EQ(framesUntilDone(0x66E60, 3), 0) << "in the same frame";
  EXPECT_EQ(m.u32(kScript), kProgram + 4);
}

TEST_F(EventFlow, SkipPassesTheWaitsAndKeepsTheFlag) {
  auto& m = board.mem;
  m.set32(kSkip, 1);
  for (auto [op, size] : {std::pair{0x66D60u, 8u}, {0x66DF0u, 8u}, {0x66E60u, 4u}, {0x66EC0u, 8u}}) {
    for (U flag : {0u, 1u}) {
      m.set32(kWait, flag);
      m.set32(kJobs, 3);
      place({5});
      game.evt_call(op);
      EXPECT_EQ(m.u32(kScript), kProgram + size) << std::hex << op;
      EXPECT_EQ(m.u32(kWait), flag) << std::hex << op;
    }
  }
}

TEST_F(EventFlow, EnemyWaits) {
  auto& m = board.mem;
  for (auto [op, count] : {std::pair{0x66D00u, kEnemies}, {0x66F50u, kLive}}) {
    m.set32(kWait, 0);
    place({2});
    m.set32(kSkip, 1);  // no skip test
    m.set16(count, 3);
    m.set8(kEnemyLeft, 1);
    m.set32(kSeatIn, 1);
    const int done = framesUntilDone(op, 10, [&](int frame) {
      if (frame == 2) m.set16(count, 2);
      if (frame < 4) m.set8(kEnemyLeft, 0);
      if (frame == 4) m.set8(kEnemyLeft, 1);
    });
    EXPECT_EQ(done, 4) << "two or fewer left, once an enemy left the stage";
    m.set32(kSkip, 0);
  }
}

TEST_F(EventFlow, SkipsJumpsAndFlags) {
  auto& m = board.mem;
  // SKPETO skips its block at equality, SKPETU does not.
  m.set32(kTimer, 100);
  for (auto [op, operand, next] : {std::tuple{0x67950u, 100u, kProgram + 20}, {0x67950u, 101u, kProgram + 8},
                                  {0x679A0u, 100u, kProgram + 8}, {0x679A0u, 101u, kProgram + 20}}) {
    place({operand, 0xFFFFFFFF, 9, 0xFFFFFFFF});  // the block's first word is not examined
    game.evt_call(op);
    EXPECT_EQ(m.u32(kScript), next) << std::hex << op << " " << operand;
  }
  // EV3JP1 jumps for a flag of exactly 1; WAIT_ITEM takes any non-zero.
  for (auto [flag, next] : {std::pair{1u, 0x123450u}, {2u, kProgram + 12}, {0u, kProgram + 12}}) {
    m.set8(kItems + 9, static_cast<std::uint8_t>(flag));
    place({9, 0x123450});
    game.evt_call(0x67A40);
    EXPECT_EQ(m.u32(kScript), next) << flag;
  }
  m.set8(kItems + 9, 2);
  m.set32(kSeatIn, 1);
  m.set32(kWait, 0);
  place({9});
  EXPECT_EQ(framesUntilDone(0x66DF0), 1);
  place({12});
  game.evt_call(0x67830);
  EXPECT_EQ(m.u8(kItems + 12), 1);
  // The play time.
  place({7});
  game.evt_call(0x678C0);
  EXPECT_EQ(m.u32(0x51F9D8), 7u);
  place({5});
  game.evt_call(0x678F0);
  EXPECT_EQ(m.u32(kTimer), 105u);
  // SKIP on and off.
  m.set32(0x520948, 1);
  place({1});
  game.evt_call(0x679F0);
  EXPECT_EQ(m.u32(0x520944), 1u);
  EXPECT_EQ(m.u32(0x520948), 0u);
  m.set32(kSkip, 1);
  place({0});
  game.evt_call(0x679F0);
  EXPECT_EQ(m.u32(0x520944), 0u);
  EXPECT_EQ(m.u32(kSkip), 0u);
  // CLTB and KGTB keep their inline lists and step past them.
  for (auto [op, at] : {std::pair{0x66BE0u, 0x520934u}, {0x66C20u, 0x52093Cu}}) {
    place({3, 4, 0xFFFFFFFF, 8});
    game.evt_call(op);
    EXPECT_EQ(m.u32(at), kProgram + 4);
    EXPECT_EQ(m.u32(kScript), kProgram + 16);
  }
}

// A chapter of three sub-lists in the chapter table, with route rows.
struct EventRoute : EventFlow {
  static constexpr U kLists = 0x101000, kRows = 0x102000, kFixed = 0x103000;
  void SetUp() override {
    EventFlow::SetUp();
    auto& m = board.mem;
    m.set8(kChapter, 2);
    m.set32(0xE0000 + 8, kLists);
    for (U s = 0; s < 3; ++s) {
      const U list = 0x101100 + 0x40 * s;
      m.set32(kLists + 4 * s, list);
      for (U e = 0; e < 3; ++e) m.set32(list + 4 * e, 0x110000 + 0x100 * s + e);
      m.set32(list + 12, 0xFFFFFFFF);
    }
    m.set32(kLists + 12, 0xFFFFFFFF);
    m.set32(0xAAF80 + 8, kRows);
    // The fixed script: slot 4 of the chapter table, sub-list 1, entry 0.
    m.set32(0xE0010, kFixed);
    m.set32(kFixed + 4, kFixed + 0x10);
    m.set32(kFixed + 0x10, 0x5E0000);
  }
  void row(U s, U type, std::vector<U> bytes) {
    board.mem.set8(kRows + 16 * s, static_cast<std::uint8_t>(type));
    for (U k = 0; k < bytes.size(); ++k) board.mem.set8(kRows + 16 * s + 4 + 4 * k, static_cast<std::uint8_t>(bytes[k]));
  }
  void at(U area, U event) {
    board.mem.set8(kArea, static_cast<std::uint8_t>(area));
    board.mem.set8(kEvent, static_cast<std::uint8_t>(event));
  }
};

TEST_F(EventRoute, NextScriptByTheRoute) {
  auto& m = board.mem;
  at(0, 1);
  m.set8(kRouteFlag, 2);
  game.evt_NEXTEV();
  EXPECT_EQ(m.u32(kScript), 0x110002u) << "the sub-list goes on";
  EXPECT_EQ(m.u8(kRouteFlag), 0);
  struct Case {
    U type;
    std::vector<U> bytes;
    I flag;
    U area;
  };
  for (const Case& c : {Case{0, {2}, 0, 2}, Case{1, {0, 1, 2}, 2, 2}, Case{1, {0, 1, 2}, 1, 1}, Case{2, {}, 0, 1},
                        Case{7, {2}, 0, 0}}) {
    row(0, c.type, c.bytes);
    at(0, 2);
    m.set8(kRouteFlag, static_cast<std::uint8_t>(c.flag));
    game.evt_NEXTEV();
    EXPECT_EQ(m.u8(kArea), c.area) << c.type << " " << c.flag;
    EXPECT_EQ(m.u8(kEvent), 1) << "entered at event 1";
    EXPECT_EQ(m.u32(kScript), 0x110000u + 0x100 * c.area + 1);
    EXPECT_EQ(m.u8(kRouteFlag), 0);
  }
}

TEST_F(EventRoute, EndOfTheChapter) {
  auto& m = board.mem;
  row(1, 0, {2});
  row(2, 0, {3});  // sub-list 3 does not exist
  at(2, 2);
  m.set16(kMode, 4);
  m.set16(kSubMode, 2);
  m.set16(0x520798, 9);
  game.evt_NEXTEV();
  EXPECT_EQ(m.u16(0x51F9D2), 1);
  EXPECT_EQ(m.u16(0x520798), 0);
  EXPECT_EQ(m.u16(kSubMode), 5);
  EXPECT_EQ(game.calls, (std::vector<std::string>{"queue reset", "send " + std::to_string(0xA00002),
                                                   "send " + std::to_string(0xBE5000)}));
  EXPECT_EQ(m.u8(kArea), 3) << "the byte of the row before the missing sub-list";
  EXPECT_EQ(m.u32(kScript), 0x5E0000u);
  EXPECT_EQ(m.u8(kChapter), 2);
  // In the lesson's sub-mode the sounds stay.
  game.calls.clear();
  at(2, 2);
  m.set16(kSubMode, 8);
  game.evt_NEXTEV();
  EXPECT_TRUE(game.calls.empty());
  EXPECT_EQ(m.u16(kSubMode), 8);
}

TEST_F(EventRoute, SceneStart) {
  auto& m = board.mem;
  game.freshTaskGroup();
  for (U k = 0; k < 7; ++k) m.set32(0xAB420 + 4 * k, 0x900 + k);
  m.set32(0xAB490, 0x7D0000);
  std::vector<U> setups;
  game.define(0x7D0000, "camdr_setup", [&](U) { setups.push_back(m.u32(0x51F634)); });
  m.set8(kSeat0 + 192, 0xFF);
  m.set8(kSeat1 + 192, 0x01);
  struct Case {
    std::uint16_t mode;
    U recorded;
    bool task;
  };
  U n = 0;
  for (const Case c : {Case{4, 0, false}, Case{8, 1, true}, Case{3, 1, true}}) {
    SCOPED_TRACE(c.mode);
    m.set16(kMode, c.mode);
    m.set32(0x51F9BC, 1);
    m.set32(0x100000 + 4, 0x4D0000);
    at(1, 1);
    game.demo = c.mode == 3;
    game.calls.clear();
    place({});
    game.evt_call(0x675C0);
    EXPECT_EQ(m.u32(kScript), kProgram + 4);
    for (U k = 0; k < 7; ++k) EXPECT_EQ(m.u32(0x51EB80 + 4 * k), 0x900 + k);
    EXPECT_EQ(m.f32(kPathTime), 0.0f);
    EXPECT_EQ(m.u32(0x51F62C), 1u);
    EXPECT_EQ(m.u32(kFramesLeft), 0x7FFFFFFFu);
    EXPECT_EQ(m.u8(kSeat0 + 192), 0xFE);
    EXPECT_EQ(m.u8(kSeat1 + 192), 0x00);
    EXPECT_EQ(m.u32(0x520A80), 0xC000u) << "the shadow light";
    EXPECT_EQ(m.u32(0x51F5E8), c.recorded);
    EXPECT_EQ(m.u8(0x51FDD5), 1);
    EXPECT_EQ(game.calls, c.mode == 3 ? std::vector<std::string>{"seed 0"} : std::vector<std::string>{});
    if (c.mode == 8) {
      EXPECT_EQ(m.u32(0x51F5F8), 0xC5BC0u);
    }
    if (c.mode == 3) {
      EXPECT_EQ(m.u32(0x51F600), 0x4D0000u);
    }
    // The route record of chapter 2: one entry a scene start, 0xFF after it.
    ++n;
    EXPECT_EQ(m.s8(0x520790), static_cast<I>(n));
    EXPECT_EQ(m.u8(0x520720 + 32 + n - 1), 1);
    EXPECT_EQ(m.u8(0x520720 + 32 + n), 0xFF);
  }
  EXPECT_EQ(setups, (std::vector<U>{3, 3, 3}));
  // The sprite-clear tasks of modes 8 and 3, counting four frames.
  std::vector<U> tasks;
  const U head = m.u32(0x512330);
  for (U t = m.u32(head + 16); t != head; t = m.u32(t + 16))
    if (m.u32(t) == 0x67C60) tasks.push_back(m.u32(t + 80));
  EXPECT_EQ(tasks, (std::vector<U>{4, 4}));
}

TEST_F(EventFlow, CameraDrive) {
  auto& m = board.mem;
  m.set32(0xAB484 + 4 * 2, 0x7C0000);
  std::vector<std::string> log;
  game.define(0x7C0000, "camdr2_setup", [&](U) {
    log.push_back("setup next " + std::to_string(m.u32(0x51F62C)) + "/" + std::to_string(m.u32(0x51F634)) +
                  " mode " + std::to_string(m.u32(0x51F628)));
  });
  m.set32(kJobs, 2);
  m.set32(0x51F640, 4);
  m.set8(kSeat0 + 192, 1);
  place({2});
  game.evt_call(0x67160);
  EXPECT_EQ(log, std::vector<std::string>{"setup next 1/2 mode 0"});
  EXPECT_EQ(m.u32(0x51F628), 1u);
  EXPECT_EQ(m.u32(0x51EAFC), 0x347A0u);
  EXPECT_EQ(m.u32(0x520910), 1u);
  EXPECT_EQ(m.u32(0x51F640), 0u);
  EXPECT_EQ(m.u8(kSeat0 + 192), 0);
  EXPECT_EQ(m.u32(kJobs), 1u);
  EXPECT_EQ(m.u32(0x51F630), 2u);
  EXPECT_EQ(m.u32(kScript), kProgram + 8);

  // CAMDR2 waits, a frame at a time, on a seat out of lives whose state row
  // byte is 0; a settled seat or the demo lets it go on.
  log.clear();
  m.set32(kSeat0, 5);
  m.set32(kSeat0 + 12, 2);
  m.set32(kSeat1, 3);
  m.set32(kSeat1 + 12, 0);
  m.set8(0xA8797 + 8 * 3, 0);
  m.set32(kWait, 0);
  place({2});
  for (int frame = 0; frame < 3; ++frame) game.evt_call(0x67220);
  EXPECT_TRUE(log.empty());
  EXPECT_EQ(m.u32(kWait), 1u);
  EXPECT_EQ(m.u32(kScript), kProgram);
  m.set8(0xA8797 + 8 * 3, 1);
  game.evt_call(0x67220);
  EXPECT_EQ(log.size(), 1u);
  EXPECT_EQ(m.u32(kWait), 0u);
  EXPECT_EQ(m.u32(kScript), kProgram + 8);
  m.set8(0xA8797 + 8 * 3, 0);
  game.demo = 1;
  place({2});
  game.evt_call(0x67220);
  EXPECT_EQ(log.size(), 2u);
  // The words of the scripted camera.
  place({33});
  game.evt_call(0x677C0);
  EXPECT_EQ(m.u32(kFramesLeft), 33u);
  place({0x102});
  game.evt_call(0x67040);
  EXPECT_EQ(m.u8(0x51F64E), 2);
  place({1});
  game.evt_call(0x66FE0);
  EXPECT_EQ(m.u32(0x520A24), 1u);
  // CCTB during a skip queues nothing; the camera-job wait then passes.
  m.set32(kJobs, 0);
  m.set32(kSkip, 1);
  m.set32(kProgram + 4, 16);
  m.set32(kScript, kProgram);
  game.evt_call(0x66C90);
  EXPECT_EQ(m.u32(kJobs), 0u);
  m.set32(kSkip, 0);
  m.set32(kSeatIn, 1);
  m.set32(kWait, 0);
  place({});
  game.evt_call(0x66E60);
  EXPECT_EQ(m.u32(kScript), kProgram + 4);
}

}  // namespace
