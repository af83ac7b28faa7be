// Chapter set-up and the core's standing tasks.
#include <gtest/gtest.h>

#include <bit>
#include <set>

#include "tests/support/game_host.h"

namespace {

using vesk::port::A;
using vesk::test::Board;
using vesk::test::TestHost;
using U = std::uint32_t;
using I = std::int32_t;

constexpr U kMode = 0x51F494;

struct Chapter : ::testing::Test {
  Board board;
  TestHost host{board};

  void SetUp() override {
    // The start routines the chapter's list names, dispatched as the runtime does.
    const std::pair<U, void (TestHost::*)()> starts[] = {
        {0x4B650, &TestHost::world_init},
        {0x34130, &TestHost::sky_task_start},
        {0x5D30, &TestHost::InitSetPlayerTask},
        {0x5DA0, &TestHost::input_task_start},
        {0x5DD0, &TestHost::shake_task_start},
        {0x31D40, &TestHost::attack_slots_task_start},
        {0x44AF0, &TestHost::letterbox_task_start},
        {0x53370, &TestHost::depth_lists_task_start},
        {0x23CA0, &TestHost::demo_timer_start},
    };
    U at = 0xAB210;
    for (auto [address, member] : starts) {
      host.define(address, "start", [this, member](U) { (host.*member)(); });
      board.mem.set32(at, address);
      at += 4;
    }
    board.mem.set32(at, 0);
    for (U state = 0; state < 11; ++state) board.mem.set32(0xA8790 + 8 * state, 0x6000 + state);
    board.mem.set32(0x51F284, 5);
    board.mem.set32(0x51F350, 7);
    board.mem.set32(0xAB0B0 + 4 * 2, 0x90000);  // chapter 2's area table
    board.mem.set32(0x90000 + 4 * 1, 0xA5EA);   // area 1
    board.mem.set8(0x51F9D1, 2);
    board.mem.set8(0x51F9D0, 1);
  }
  // The routines of the group's tasks, in ring order.
  std::vector<U> groupRoutines() {
    std::vector<U> out;
    const U head = board.mem.u32(0x53E080);
    for (U t = board.mem.u32(head + 20); t != head && out.size() < 100; t = board.mem.u32(t + 20))
      out.push_back(board.mem.u32(t));
    return out;
  }
  // Allocated heap blocks by their size in words.
  std::multiset<I> allocatedSizes() {
    std::multiset<I> out;
    for (U at = A::kHeapBase + 16; at < A::kHeapEnd - 4;) {
      const I h = static_cast<I>(board.mem.u32(at));
      const I size = h < 0 ? -h : h & 0x3FFFFFFF;
      if (h > 0) out.insert(size);
      if (size < 4) break;
      at += 4 * static_cast<U>(size);
    }
    return out;
  }
};

TEST_F(Chapter, StartBuildsTheChaptersGroup) {
  board.mem.set16(kMode, 4);
  board.mem.set16(0x51F4C8, 1);
  board.mem.set32(0x542070, 9);
  board.mem.set32(0x51F9D8, 0);
  host.game_chapter_start();
  EXPECT_EQ(board.mem.u32(0x51F284), 2u);  // in play: rejoins
  EXPECT_EQ(board.mem.u32(0x51F350), 7u);
  EXPECT_EQ(board.mem.u16(0x51F4C8), 2);
  EXPECT_EQ(board.mem.u32(0x542070), 0u);
  EXPECT_EQ(board.mem.u32(0x51F9D8), 1u);
  EXPECT_EQ(groupRoutines(), (std::vector<U>{0x4B300, 0x33F50, 0x6002, 0x6007, 0x5D90, 0x5DC0,
                                             0x31C00, 0x44840, 0x53480}));
  // The heap: the skin buffers, the group head, the records of the start
  // list, and the seats' two bodies (968 bytes) with the blocks body_init
  // gives each.
  EXPECT_EQ(allocatedSizes(),
            (std::multiset<I>{3364, 3364, 3364, 13, 12, 26, 13, 13, 12, 12, 26, 26, 29, 246, 246, 58, 58, 4, 4,
                              7, 7, 7, 7, 7, 7, 7, 7, 7, 7}));
  EXPECT_EQ(host.textureAreas, (std::vector<std::pair<U, I>>{{0xA5EA, 0xA1}}));
  // The players' tasks and seats.
  const U t0 = board.mem.u32(0x51F328), t1 = board.mem.u32(0x51F3F4);
  EXPECT_EQ(board.mem.u8(t0 + 32), 0);
  EXPECT_EQ(board.mem.u8(t1 + 32), 1);
  // The room-list task points at itself.
  const U rooms = board.mem.u32(0x520650);
  EXPECT_EQ(board.mem.u32(rooms + 88), rooms);
  EXPECT_EQ(board.mem.u32(rooms + 92), 1u);
  EXPECT_EQ(board.mem.u32(0x51FE50), 0xFFFFFFFFu);
}

TEST_F(Chapter, DemoTimerOnlyInTheAttract) {
  for (U mode : {3u, 4u}) {
    board.mem.set16(kMode, static_cast<std::uint16_t>(mode));
    host.chapter_load(0x53E080);
    const auto r = groupRoutines();
    EXPECT_EQ(std::count(r.begin(), r.end(), 0x23C70u), mode == 3 ? 1 : 0) << mode;
  }
  EXPECT_EQ(host.textureAreas.front().second, -1);  // flags of the attract
}

// The character set word is switched before the players' models are set,
// which pick their types by it.
TEST_F(Chapter, ALoadWithOnlyTheExtraSeatsPlayingSwitchesTheCharacterSet) {
  host.coop4 = 1;
  board.mem.set16(kMode, 4);
  board.mem.set32(0x51F284, 6);
  board.mem.set32(0x51F350, 9);
  board.mem.set32(host.player_rec(2), 5);
  host.chapter_load(0x53E080);
  EXPECT_EQ(board.mem.u32(A::kCharacterSet), 3u);
  board.mem.set32(0x51F350, 5);
  host.chapter_load(0x53E080);
  EXPECT_EQ(board.mem.u32(A::kCharacterSet), 0u);
}

TEST_F(Chapter, ResidentBanksSurviveTheLoad) {
  board.mem.set32(0xA6590 + 12 * 61, 0x80000);  // resident sets of one tile each
  board.mem.set32(0x80000, 1);
  board.mem.set32(0x80000 + 36, 0);
  for (I set : {94, 555, 142, 7}) board.mem.set32(0xA6590 + 12 * static_cast<U>(set), 0x80000);
  host.sprite_banks_init();
  host.sprite_bank_load(70, 7);
  ASSERT_EQ(static_cast<I>(board.mem.u32(0x5123F0 + 16 * 70)), 5);
  board.mem.set16(kMode, 4);
  board.mem.set8(0x51F791, 1);  // no per-chapter banks: only the HUD's
  host.chapter_load(0x53E080);
  for (I bank : {33, 13, 45, 12})
    EXPECT_EQ(static_cast<I>(board.mem.u32(0x5123F0 + 16 * static_cast<U>(bank))), bank == 33 ? 1
                                                                                  : bank == 13 ? 2
                                                                                  : bank == 45 ? 3
                                                                                               : 4);
  EXPECT_EQ(static_cast<I>(board.mem.u32(0x5123F0 + 16 * 70)), -1);
}

TEST_F(Chapter, WorldTables) {
  board.mem.set32(0xC0BB0 + 4 * 2, 0xC1000);
  board.mem.set32(0xC0BD0 + 4 * 2, 0xC2000);
  for (U i = 0; i < 80; ++i) {
    board.mem.set16(0xC2000 + 16 + 24 * i, static_cast<std::uint16_t>(-static_cast<I>(i)));
    board.mem.set16(0xBEF00 + 16 + 24 * i, static_cast<std::uint16_t>(i + 100));
  }
  host.heap_reset();
  board.mem.set32(0x510000, 0);
  host.task_group_create(0x510000);
  struct Case {
    U mode, first, second;
    I value7;
  } cases[] = {{4, 0xC1000, 0xC2000, -7}, {2, 0xC0C20, 0xBEF00, 107}, {3, 0xC1000, 0xC2000, 255}};
  for (const Case& c : cases) {
    board.mem.set16(kMode, static_cast<std::uint16_t>(c.mode));
    board.mem.set32(0x5430D0 + 4 * 7, 99);
    host.world_init();
    EXPECT_EQ(board.mem.u32(0x5430B0), c.first) << c.mode;
    EXPECT_EQ(board.mem.u32(0x5430B4), c.second) << c.mode;
    EXPECT_EQ(static_cast<I>(board.mem.u32(0x543210 + 4 * 7)), c.value7) << c.mode;
    EXPECT_EQ(board.mem.u32(0x5430D0 + 4 * 7), 0u);
  }
}

TEST_F(Chapter, RoomListsCopyNewLists) {
  host.heap_reset();
  board.mem.set32(0x510000, 0);
  host.task_group_create(0x510000);
  host.depth_lists_task_start();
  const U t = board.mem.u32(0x520650);
  host.depth_lists_task(t);  // unchanged source words: nothing
  EXPECT_EQ(board.mem.u32(0x51FE50), 0xFFFFFFFFu);

  const U list = 0x530000;
  for (U k = 0; k < 3; ++k) board.mem.set32(list + 4 * k, 0x100 + k);
  board.mem.set32(list + 12, 0xFFFFFFFF);
  board.mem.set32(0x52093C, list);  // list B
  host.depth_lists_task(t);
  for (U k = 0; k < 3; ++k) EXPECT_EQ(board.mem.u32(0x520250 + 4 * k), 0x100 + k);
  EXPECT_EQ(board.mem.u32(0x520250 + 12), 0xFFFFFFFFu);
  EXPECT_EQ(board.mem.u8(t + 97), 3);
  EXPECT_EQ(board.mem.u32(0x52093C), list + 16);
  EXPECT_EQ(board.mem.u32(0x520940), list + 16);

  // A list longer than the table: cut, and list B's table after A's is untouched.
  const U longList = 0x531000;
  for (U k = 0; k < 400; ++k) board.mem.set32(longList + 4 * k, 0x200 + k);
  board.mem.set32(0x520934, longList);
  host.depth_lists_task(t);
  EXPECT_EQ(board.mem.u8(t + 96), 255);
  EXPECT_EQ(board.mem.u32(0x51FE50 + 4 * 254), 0x200u + 254);
  EXPECT_EQ(board.mem.u32(0x51FE50 + 4 * 255), 0xFFFFFFFFu);
  EXPECT_EQ(board.mem.u32(0x520250), 0x100u);

  // A new shorter list: the old entries go back to -1 first.
  board.mem.set32(list, 0xFFFFFFFF);
  board.mem.set32(0x52093C, list);
  host.depth_lists_task(t);
  EXPECT_EQ(board.mem.u32(0x520250), 0xFFFFFFFFu);
  EXPECT_EQ(board.mem.u8(t + 97), 0);
}

TEST_F(Chapter, AttackSlotsFollowTheCamera) {
  host.heap_reset();
  board.mem.set32(0x510000, 0);
  host.task_group_create(0x510000);
  board.mem.set8(0x51FE30, static_cast<std::uint8_t>(-1));  // signed selector
  board.mem.set16(0x51F4A4, 1);
  const U row = 0x31A20 - 192 + 96;
  const float points[] = {1, 0, 5, -2, 0, 3};  // (x at +0, z at +8), (x at +12, z at +20)
  for (U k = 0; k < 6; ++k) board.mem.setf32(row + 4 * k, points[k]);
  board.mem.setf32(0x51F250, 100);
  board.mem.setf32(0x51F258, 200);
  board.mem.set32(0x51F260, 0x4000);  // a quarter turn
  host.attack_slots_task_start();
  host.attack_slots_task(0);
  EXPECT_EQ(board.gxu.depth, 0);
  // Turned a quarter about y: (x, z) -> (-z, x), to rounding of the board's sine.
  EXPECT_NEAR(board.mem.f32(0x51F9F0 + 8), 100 - 5, 1e-4);
  EXPECT_NEAR(board.mem.f32(0x51F9F0 + 16), 200 + 1, 1e-4);
  EXPECT_NEAR(board.mem.f32(0x51F9F0 + 20 + 8), 100 - 3, 1e-4);
  EXPECT_NEAR(board.mem.f32(0x51F9F0 + 20 + 16), 200 - 2, 1e-4);
}

}  // namespace
