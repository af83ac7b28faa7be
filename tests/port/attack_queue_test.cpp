// The attack place table's two queue operations: the push of an object to
// the front and the shift of a run of places back, with the table's ends.
#include <gtest/gtest.h>

#include <vector>

#include "tests/support/game_host.h"

namespace {

using vesk::test::Board;
using vesk::test::TestHost;
using U = std::uint32_t;
using I = std::int32_t;

constexpr U kPlaces = 0x51F9F0, kEnd = 0x51FAF4;
constexpr I kCount = 13;

struct Queue : ::testing::Test {
  Board board;
  TestHost host{board};
  std::vector<U> objects;
  void SetUp() override {
    for (I k = 0; k < kCount; ++k) {
      objects.push_back(0x530000 + 0x400 * static_cast<U>(k));
      board.mem.set8(objects.back() + 743, 0xFF);
      board.mem.setf32(kPlaces + 20 * static_cast<U>(k) + 8, static_cast<float>(k));  // the place points
    }
    // Guard words on both sides: place -1's bytes and the word after place 12.
    for (U a = kPlaces - 20; a < kPlaces; a += 4) board.mem.set32(a, 0xA5A5A5A5);
    for (U a = kEnd; a < kEnd + 20; a += 4) board.mem.set32(a, 0x5A5A5A5A);
  }
  void clear() {
    for (I n = 0; n < kCount; ++n) {
      board.mem.set8(kPlaces + 20 * static_cast<U>(n), 0);
      board.mem.set32(kPlaces + 20 * static_cast<U>(n) + 4, 0);
    }
    for (U o : objects) board.mem.set8(o + 743, 0xFF);
  }
  // Object k holds place n.
  void hold(I n, I k) {
    board.mem.set8(kPlaces + 20 * static_cast<U>(n), 1);
    board.mem.set32(kPlaces + 20 * static_cast<U>(n) + 4, objects[static_cast<U>(k)]);
    board.mem.set8(objects[static_cast<U>(k)] + 743, static_cast<std::uint8_t>(n));
  }
  // The object number of each place's holder, -1 for a free place; checks
  // the used bytes, the holders' place numbers and the place points.
  std::vector<I> holders() {
    std::vector<I> out;
    for (I n = 0; n < kCount; ++n) {
      const U place = kPlaces + 20 * static_cast<U>(n);
      const U o = board.mem.u32(place + 4);
      EXPECT_EQ(board.mem.f32(place + 8), static_cast<float>(n));
      if (o == 0) {
        EXPECT_EQ(board.mem.u8(place), 0) << n;
        out.push_back(-1);
        continue;
      }
      EXPECT_EQ(board.mem.u8(place), 1) << n;
      EXPECT_EQ(board.mem.s8(o + 743), n);
      out.push_back(static_cast<I>((o - 0x530000) / 0x400));
    }
    return out;
  }
  void guardsIntact() {
    for (U a = kPlaces - 20; a < kPlaces; a += 4) EXPECT_EQ(board.mem.u32(a), 0xA5A5A5A5u) << std::hex << a;
    for (U a = kEnd; a < kEnd + 20; a += 4) EXPECT_EQ(board.mem.u32(a), 0x5A5A5A5Au) << std::hex << a;
  }
};

TEST_F(Queue, PushFront) {
  struct Case {
    const char* name;
    std::vector<I> used;  // object k holds place used[k]
    I pushed;             // the object pushed
    std::vector<I> after;
  };
  const auto tail = [](std::vector<I> front, std::size_t n) {
    front.resize(n, -1);
    return front;
  };
  const Case cases[] = {
      {"places 0 to 5, the holder of 5", {0, 1, 2, 3, 4, 5}, 5, tail({5, 0, 1, 2, 3, 4}, kCount)},
      {"places 0 to 3 and 5, the holder of 5", {0, 1, 2, 3, 5}, 4, tail({4, 0, 1, 2, 3}, kCount)},
      {"places 0, 1 and 3, the holder of 3", {0, 1, 3}, 2, tail({2, 0, 1}, kCount)},
      {"the holder of 0", {0, 1, 2}, 0, tail({0, 1, 2}, kCount)},
      {"an object without a place", {0, 1, -1, 3}, 2, tail({2, 0, 1, 3}, kCount)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    clear();
    for (std::size_t k = 0; k < c.used.size(); ++k)
      if (c.used[k] >= 0) hold(c.used[k], static_cast<I>(k));
    host.attack_queue_push_front(objects[static_cast<U>(c.pushed)]);
    EXPECT_EQ(holders(), c.after);
    guardsIntact();
  }
}

TEST_F(Queue, ShiftStopsAtAGapAndAFreePlace) {
  for (I n : {2, 3, 4, 6}) hold(n, n);
  host.attack_queue_shift(2);
  EXPECT_EQ(holders(), (std::vector<I>{-1, -1, -1, 2, 3, 4, 6, -1, -1, -1, -1, -1, -1}));
  host.attack_queue_shift(1);  // free: nothing
  EXPECT_EQ(holders(), (std::vector<I>{-1, -1, -1, 2, 3, 4, 6, -1, -1, -1, -1, -1, -1}));
}

TEST_F(Queue, NothingIsWrittenOutsideTheTable) {
  // A run that reaches place 12 has no room: its holders stay.
  for (I n = 8; n < kCount; ++n) hold(n, n);
  host.attack_queue_shift(8);
  EXPECT_EQ(holders(), (std::vector<I>{-1, -1, -1, -1, -1, -1, -1, -1, 8, 9, 10, 11, 12}));
  host.attack_queue_shift(12);
  host.attack_queue_shift(13);
  host.attack_queue_shift(-1);
  guardsIntact();
  // A full table and an object without a place: nothing moves.
  for (I n = 0; n < 8; ++n) hold(n, n);
  const U stranger = 0x538000;
  board.mem.set8(stranger + 743, 0xFF);
  host.attack_queue_push_front(stranger);
  EXPECT_EQ(holders(), (std::vector<I>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}));
  EXPECT_EQ(board.mem.s8(stranger + 743), -1);
  guardsIntact();
  // With the last place free the run moves into it.
  host.attack_queue_push_front(objects[12]);
  EXPECT_EQ(holders(), (std::vector<I>{12, 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11}));
  guardsIntact();
}

}  // namespace
