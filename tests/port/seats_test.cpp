// The seats' record addresses, whether a seat counts as in play, the player
// states and the camera-drive routine.
#include <gtest/gtest.h>

#include "tests/support/game_host.h"

namespace {

using vesk::test::Board;
using vesk::test::TestHost;
using U = std::uint32_t;
using I = std::int32_t;

constexpr U kMode = 0x51F494, kCameraMode = 0x51F628;

struct Seats : ::testing::Test {
  Board board;
  TestHost host{board};
  // Word 0 of a player record is its state. The addresses come from player_rec because the four
  // records are not in one row.
  void states(I s0, I s1, I s2, I s3) {
    const I s[] = {s0, s1, s2, s3};
    for (I k = 0; k < 4; ++k) board.mem.set32(host.player_rec(k), static_cast<U>(s[k]));
  }
};

TEST_F(Seats, RecordAddressesFollowTheTwoRegions) {
  // The formulas: a stride a seat from the arcade program's place for seats
  // 0 and 1 and from the four-seat region's for seats 2 and 3.
  struct Record {
    const char* name;
    // The lambdas capture nothing, so they fit a plain function pointer; the host is passed in
    // because player_rec is called on an instance.
    U (*at)(const TestHost&, I);
    // Both bases are multiplied out from seat 0, so second is not seat 2's address: for the player
    // record that is 0x50BF6C + 2 * 204 = 0x50C104.
    U stride, first, second;
  };
  const Record records[] = {
      {"player", [](const TestHost& h, I s) { return h.player_rec(s); }, 204, 0x51F284, 0x50BF6C},
      {"gun input", [](const TestHost&, I s) { return TestHost::gun_input_rec(s); }, 28, 0x51F574, 0x50C2C8},
      {"trigger", [](const TestHost&, I s) { return TestHost::gun_shot_at(s); }, 1, 0x5430A0, 0x50C33E},
      {"shot ray", [](const TestHost&, I s) { return TestHost::shot_ray_rec(s); }, 104, 0x53E2B0, 0x50C330},
      {"shot result", [](const TestHost&, I s) { return TestHost::shot_result_rec(s); }, 40, 0x520950, 0x50C350},
      {"invulnerability", [](const TestHost&, I s) { return TestHost::invuln_at(s); }, 4, 0x51F5E0, 0x50C340},
  };
  for (const Record& r : records)
    for (I seat = 0; seat < 4; ++seat)
      EXPECT_EQ(r.at(host, seat), r.stride * static_cast<U>(seat) + (seat < 2 ? r.first : r.second))
          << r.name << " " << seat;
  // The table's corner values.
  EXPECT_EQ(host.player_rec(3), 0x50C1D0u);
  EXPECT_EQ(TestHost::shot_ray_rec(2), 0x50C400u);
  EXPECT_EQ(TestHost::invuln_at(3), 0x50C34Cu);
}

TEST_F(Seats, InPlay) {
  struct Case {
    const char* name;
    U camera;
    std::int16_t mode;
    I coop4;
    I s0, s1, s2, s3;
    // The seat answers are 1 or 0, but the answer for any seat is 1 or -1, so a caller must not
    // test it for zero.
    I seat0, seat1, any;
  };
  // State 5 counts as in play, and in the demo (mode 3) state 0 does too, but camera mode 1 rules
  // out both. Seats 2 and 3 matter only with coop4 set: "none in play" has both at 5 and still
  // gives -1.
  const Case cases[] = {
      {"seat 0 in play", 2, 4, 0, 5, 7, 0, 0, 1, 0, 1},
      {"seat 1 in play", 2, 4, 0, 4, 5, 0, 0, 0, 1, 1},
      {"none in play", 2, 4, 0, 4, 6, 5, 5, 0, 0, -1},
      {"camera mode 1", 1, 4, 0, 5, 5, 0, 0, 0, 0, -1},
      {"camera mode 1 in the demo", 1, 3, 0, 5, 5, 0, 0, 0, 0, -1},
      {"demo", 2, 3, 0, 0, 0, 0, 0, 1, 1, 1},
      {"four seats: seat 2 for the left pair", 2, 4, 1, 4, 4, 5, 0, 1, 0, 1},
      {"four seats: seat 3 for the right pair", 2, 4, 1, 4, 4, 0, 5, 0, 1, 1},
      {"four seats: demo", 2, 3, 1, 0, 0, 0, 0, 1, 1, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    board.mem.set32(kCameraMode, c.camera);
    board.mem.set16(kMode, static_cast<std::uint16_t>(c.mode));
    host.coop4 = c.coop4;
    states(c.s0, c.s1, c.s2, c.s3);
    EXPECT_EQ(host.player_in_play(0), c.seat0);
    EXPECT_EQ(host.player_in_play(1), c.seat1);
    EXPECT_EQ(host.any_player_in_play(), c.any);
  }
}

TEST_F(Seats, StateSetAndCameraDrive) {
  // Gives each state a routine of its own, so the address stored shows which entry was read: state
  // 5 gives 0x4F00 + 0x50 = 0x4F50.
  for (U s = 0; s < 11; ++s) board.mem.set32(0xA8790 + 8 * s, 0x4F00 + 0x10 * s);
  const U task = 0x510100;
  board.mem.set32(task, 0x1234);
  board.mem.set8(task + 32, 1);
  // The seat comes from the task's byte 32, not from the second argument: seat 1's record at
  // 0x51F350 changes and seat 0's stays 0. The second argument decides whether the task also takes
  // the state's routine.
  host.player_state_set(7, 0, task);
  EXPECT_EQ(board.mem.u32(0x51F350), 7u);
  EXPECT_EQ(board.mem.u32(task), 0x1234u);  // the task keeps its routine
  host.player_state_set(5, 1, task);
  EXPECT_EQ(board.mem.u32(0x51F350), 5u);
  EXPECT_EQ(board.mem.u32(task), 0x4F50u);
  EXPECT_EQ(board.mem.u32(0x51F284), 0u);

  U ran = 0;
  // Word 172 of the player record holds the camera-drive routine's address; player_camdr_run calls
  // it with the task as argument.
  board.mem.set32(0x51F350 + 172, 0x61C0);
  host.define(0x61C0, "player_camdr_mode1", [&](U arg) { ran = arg; });
  host.player_camdr_run(task);
  EXPECT_EQ(ran, task);
}

}  // namespace
