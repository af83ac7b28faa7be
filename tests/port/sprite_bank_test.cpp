// Sprite banks and the boss life bar.
#include <gtest/gtest.h>

#include "tests/support/game_host.h"

namespace {

using vesk::port::A;
using vesk::test::Board;
using vesk::test::TestHost;
using U = std::uint32_t;
using I = std::int32_t;

constexpr U kBanks = 0x5123F0, kMarks = 0x512C00, kTileMemory = 0x1080000;

struct Banks : ::testing::Test {
  Board board;
  TestHost host{board};
  U next = 0x80000;  // where the next set's lists go in the program region

  // Writes set `set` with one tile entry per count (tile words numbered from
  // the set) and one palette per entry.
  void makeSet(I set, std::vector<U> counts) {
    const U tiles = next;
    U at = tiles;
    for (U n : counts) {
      board.mem.set32(at, n);
      for (U w = 0; w < 8 * n; ++w) board.mem.set32(at + 4 + 4 * w, static_cast<U>(set) << 20 | w);
      at += 4 + 32 * n;
    }
    board.mem.set32(at, 0);
    const U palettes = at + 4;
    for (U e = 0; e < counts.size(); ++e)
      for (U w = 0; w < 8; ++w) board.mem.set32(palettes + 32 * e + 4 * w, 0xC0000000 | e << 8 | w);
    next = palettes + 32 * static_cast<U>(counts.size()) + 64;
    board.mem.set32(0xA6590 + 12 * static_cast<U>(set), tiles);
    board.mem.set32(0xA6590 + 12 * static_cast<U>(set) + 4, palettes);
  }
  U record(I bank) { return kBanks + 16 * static_cast<U>(bank); }
  I first(I bank) { return static_cast<I>(board.mem.u32(record(bank))); }
  void emptyBanks() {
    for (I b = 0; b < 128; ++b) board.mem.set32(record(b), 0xFFFFFFFF);
    board.mem.set8(kMarks, 1);  // slot 0 is reserved
  }
};

TEST_F(Banks, SlotsPerSet) {
  struct Case {
    std::vector<U> counts;
    I slots;
  } cases[] = {{{129}, 2}, {{1, 1}, 2}, {{128}, 1}, {{0, 5}, 1}, {{300, 1}, 4}};
  // A count of 0 after an entry ends the list: only a first entry can be empty.
  for (const Case& c : cases) {
    makeSet(7, c.counts);
    EXPECT_EQ(host.sprite_bank_size(7), c.slots) << c.counts.size();
  }
}

TEST_F(Banks, FirstFitSkipsAHoleTooSmall) {
  emptyBanks();
  board.mem.set8(kMarks + 4, 1);  // slots 1..3 free, 4 taken
  makeSet(1, {400});              // 4 slots
  makeSet(2, {300});              // 3 slots
  host.sprite_bank_load(20, 1);
  EXPECT_EQ(first(20), 5);
  host.sprite_bank_load(21, 2);
  EXPECT_EQ(first(21), 1);
  EXPECT_EQ(board.mem.u32(record(21) + 4), 3u);
  for (U s = 0; s < 9; ++s) EXPECT_EQ(board.mem.u8(kMarks + s), 1) << s;
  EXPECT_EQ(board.mem.u8(kMarks + 9), 0);
  EXPECT_EQ(host.sprite_slots_free(5, 0), 1);
  EXPECT_EQ(host.sprite_slots_free(10, 5), 1);
  EXPECT_EQ(host.sprite_slots_free(8, 5), 0);
}

TEST_F(Banks, NoRoomLeavesTheBankEmpty) {
  emptyBanks();
  for (U s = 0; s < 128; s += 2) board.mem.set8(kMarks + s, 1);  // only single free slots
  makeSet(3, {129});
  makeSet(4, {1});
  host.sprite_bank_load(30, 3);
  EXPECT_EQ(first(30), -1);
  EXPECT_EQ(host.paletteQueue.size(), 0u);
  EXPECT_EQ(board.mem.u8(kMarks + 1), 0);
  host.sprite_bank_load(31, 4);
  EXPECT_EQ(first(31), 1);
  // A loaded bank returns at once, even for another set.
  host.sprite_bank_load(31, 3);
  EXPECT_EQ(first(31), 1);
  EXPECT_EQ(board.mem.u32(record(31) + 4), 1u);
}

TEST_F(Banks, TilesAndPalettesGoToTheBanksSlots) {
  board.mem.map(kTileMemory, 0x80000);
  emptyBanks();
  makeSet(9, {0, 130, 2});  // entry 0 empty; slots 1, 2 for entry 1; slot 3 for entry 2
  host.sprite_bank_load(40, 9);
  ASSERT_EQ(first(40), 1);
  EXPECT_EQ(board.mem.u16(record(40) + 8), 3);
  EXPECT_EQ(board.mem.u32(record(40) + 12), board.mem.u32(0xA6590 + 12 * 9));
  EXPECT_EQ(board.mem.u32(kTileMemory + 4096), 9u << 20);
  EXPECT_EQ(board.mem.u32(kTileMemory + 4096 + 4 * 1039), 9u << 20 | 1039);  // entry 1, last word
  EXPECT_EQ(board.mem.u32(kTileMemory + 3 * 4096), 9u << 20);  // entry 2 in a fresh slot
  EXPECT_EQ(board.mem.u32(kTileMemory + 3 * 4096 + 4 * 15), 9u << 20 | 15);
  // Entry 1's palette in both its slots, entry 2's in slot 3; the empty entry's
  // palette is passed over.
  EXPECT_EQ(board.mem.u32(0x515CA0 + 32 * 1), 0xC0000100u);
  EXPECT_EQ(board.mem.u32(0x515CA0 + 32 * 2 + 28), 0xC0000107u);
  EXPECT_EQ(board.mem.u32(0x515CA0 + 32 * 3), 0xC0000200u);
  EXPECT_EQ(host.paletteQueue, (std::vector<std::pair<I, I>>{{1, 6}}));
}

TEST_F(Banks, ResidentBanksSurviveAChapterChange) {
  makeSet(61, {1});
  makeSet(94, {200});
  makeSet(555, {1});
  makeSet(142, {1});
  makeSet(5, {1});
  host.sprite_banks_init();
  EXPECT_EQ(first(33), 1);
  EXPECT_EQ(first(13), 2);
  EXPECT_EQ(first(45), 4);
  EXPECT_EQ(first(12), 5);
  EXPECT_EQ(board.mem.u32(0x512BF0), 6u);
  EXPECT_EQ(board.mem.u16(0x515DC6), 0xF7BD);
  host.sprite_bank_load(60, 5);
  EXPECT_EQ(first(60), 6);
  host.sprite_bank_free(33);  // kept: nothing happens
  EXPECT_EQ(first(33), 1);
  host.sprite_slots_mark();  // what a chapter load does
  for (I bank : {12, 13, 33, 45}) EXPECT_GE(first(bank), 1) << bank;
  EXPECT_EQ(first(60), -1);
  EXPECT_EQ(board.mem.u8(kMarks + 5), 1);
  EXPECT_EQ(board.mem.u8(kMarks + 6), 0);
}

TEST_F(Banks, FreeClearsOnlyTheBanksOwnSlots) {
  emptyBanks();
  makeSet(1, {300});
  host.sprite_bank_load(8, 1);
  host.sprite_bank_free(8);
  EXPECT_EQ(first(8), -1);
  for (U s = 1; s < 4; ++s) EXPECT_EQ(board.mem.u8(kMarks + s), 0);
  EXPECT_EQ(board.mem.u8(kMarks), 1);
  EXPECT_EQ(board.mem.u32(record(8) + 4), 3u);  // the count stays
  host.sprite_bank_free(8);  // empty: nothing
  // A damaged record does not clear marks outside the table.
  board.mem.set32(record(9), static_cast<U>(-5));
  board.mem.set32(record(9) + 4, 200);
  board.mem.set8(kMarks - 1, 0x77);
  board.mem.set8(kMarks + 128, 0x66);
  host.sprite_bank_free(9);
  EXPECT_EQ(board.mem.u8(kMarks - 1), 0x77);
  EXPECT_EQ(board.mem.u8(kMarks + 128), 0x66);
}

// The boss life bar.
struct LifeBar : ::testing::Test {
  Board board;
  TestHost host{board};
  void SetUp() override {
    for (U k = 0; k < 8; ++k) board.mem.set16(0xC6830 + 2 * k, 240 + k);
    board.mem.set32(0x51F420, 1000);
  }
  void nextFrame() { board.mem.set32(0x51F420, board.mem.u32(0x51F420) + 1); }
  std::vector<std::int64_t> cells() {
    std::vector<std::int64_t> out;
    for (const auto& d : host.draws)
      if (d.hook == "sprite_draw_anim" && d.args[5] != 261) out.push_back(d.args[5]);
    return out;
  }
  std::int16_t shown() { return board.mem.s16(0x54353A); }
};

TEST_F(LifeBar, UpdatesOncePerSpriteFrame) {
  host.life_bar_init(11, 1, 1000);
  EXPECT_EQ(board.mem.u8(0x543530), 1);
  EXPECT_EQ(host.life_bar_update(500, 0), 0);  // draws at once
  const auto drawn = host.draws.size();
  EXPECT_EQ(drawn, 39u);
  EXPECT_EQ(host.draws[0], (TestHost::Draw{"sprite_draw_anim", {0x1004000, 1, 0, 11, 1, 261}}));
  EXPECT_EQ(host.draws[1], (TestHost::Draw{"sprite_draw_anim", {0x1004000, 1, 0, 12, 2, 243}}));
  EXPECT_EQ(host.life_bar_update(400, 0), 400);  // same sprite frame
  EXPECT_EQ(host.draws.size(), drawn);
  EXPECT_EQ(shown(), 3);
}

TEST_F(LifeBar, LengthFollowsTheValue) {
  struct Case {
    I maximum, value, frames, shown;
  } cases[] = {{0, 50, 10, 0}, {1000, 1000, 200, 304}, {1000, 5000, 200, 600}, {1000, 500, 10, 30}};
  for (const Case& c : cases) {
    host.draws.clear();
    host.life_bar_init(0, 0, c.maximum);
    for (I f = 0; f < c.frames; ++f, nextFrame()) host.life_bar_update(c.value, 0);
    EXPECT_EQ(shown(), c.shown) << c.maximum << " " << c.value;
    const auto all = cells();
    const std::vector<std::int64_t> last(all.end() - 38, all.end());
    if (c.shown >= 304) {
      EXPECT_EQ(last, std::vector<std::int64_t>(38, 228));
    } else if (c.shown == 0) {
      std::vector<std::int64_t> none(38, 260);
      none[0] = 240;  // the first cell holds 0 units: its part-cell sprite
      EXPECT_EQ(last, none);
    }
  }
}

TEST_F(LifeBar, BlinksSixtyFramesThenCloses) {
  board.mem.set32(kBanks + 16, 0xFFFFFFFF);
  host.life_bar_init(5, 5, 100);
  EXPECT_EQ(host.life_bar_update(100, 1), 0);  // closing asked
  int full = 0, frameOnly = 0;
  for (int k = 1; k <= 60; ++k) {
    nextFrame();
    host.draws.clear();
    const I r = host.life_bar_update(0, 1);
    if (k == 60) {
      EXPECT_EQ(r, -1);
      break;
    }
    EXPECT_EQ(r, 0) << k;
    const U counter = board.mem.u16(0x543540);
    EXPECT_EQ(counter, 60u - k);
    if (counter & 2) {
      EXPECT_EQ(host.draws.size(), 39u);
      ++full;
    } else {
      EXPECT_EQ(host.draws.size(), 1u);
      EXPECT_EQ(host.draws[0].hook, "sprite_draw");
      ++frameOnly;
    }
  }
  EXPECT_EQ(full + frameOnly, 59);
  EXPECT_EQ(board.mem.u8(0x543530), 0);
  nextFrame();
  EXPECT_EQ(host.life_bar_update(7, 1), 7);  // down: nothing
}

}  // namespace
