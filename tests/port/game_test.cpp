// The game-logic class: construction, accessors and the small services.
#include "port/game.h"

#include <gtest/gtest.h>

#include <string>

#include "tests/support/game_host.h"

namespace {

using vesk::port::A;
using vesk::test::Board;
using vesk::test::TestHost;
using U = std::uint32_t;
using G = vesk::port::Game<A>;

// GoogleTest builds a new fixture for each test, so changed fields and memory don't carry over.
// The board is declared first because the game is constructed on it.
struct GameCore : ::testing::Test {
  Board board;
  TestHost game{board};
};

TEST_F(GameCore, NewObjectState) {
  EXPECT_EQ(game.seat_count(), 2);
  EXPECT_FALSE(game.boss_on());
  EXPECT_FALSE(game.chars_on());
  EXPECT_FALSE(game.pm_on());
  EXPECT_EQ(game.seatCharacters, (std::array<std::int32_t, 4>{1, 0, 1, 2}));
  EXPECT_EQ(game.playerScenes, (std::array<std::int32_t, 2>{-1, -1}));
  EXPECT_EQ(game.continues, 5);
  EXPECT_EQ(game.crandSeed, 1);
  EXPECT_EQ(game.coopBossScale, 0.5f);
  EXPECT_EQ(game.coopEnemyDamage, 0.5f);
  EXPECT_EQ(game.pcmStack[31], vesk::port::pm::Matrix::identity());
  EXPECT_EQ(game.pmStored[3], vesk::port::pm::Matrix::identity());
  for (const auto& s : game.weaponSeats) EXPECT_EQ(s.damagePercent, 100);
  for (const auto& b : game.weaponBlasts) EXPECT_EQ(b.seat, -1);
  for (const auto& b : game.weaponBlasts) EXPECT_EQ(b.percent, 100);
  for (const auto& b : game.weaponShots) EXPECT_EQ(b.seat, -1);
  for (const auto& b : game.weaponShots) EXPECT_EQ(b.percent, 100);
  EXPECT_EQ(&game.mem, &board.mem);
  EXPECT_EQ(&game.gxu, &board.gxu);
  // The constructor writes nothing into emulated memory.
  Board fresh;
  // A second board is used so that the constructor's effect is seen alone; every word from
  // 0x500000 up to 0x600000 must still read zero.
  G* bare = new TestHost(fresh);
  for (U a = 0x500000; a < 0x600000; a += 4) ASSERT_EQ(fresh.mem.u32(a), 0u) << std::hex << a;
  delete bare;  // through the base: the virtual destructor
}

TEST_F(GameCore, Accessors) {
  board.mem.set8(0x51F791, 3);
  EXPECT_EQ(game.text_region(), 3);
  // The flag overrides the stored region: the byte still holds 3, but the accessor now returns 0.
  game.fixedTextRegion = true;
  EXPECT_EQ(game.text_region(), 0);
  game.coop4 = 1;
  EXPECT_EQ(game.seat_count(), 4);
  EXPECT_TRUE(game.coop4_on());
  game.charsOn = 1;
  EXPECT_TRUE(game.chars_on());
  EXPECT_EQ(game.ob(0x512345), 0x512345u);

  // Boss events: event 4 counts in every mode; the rest only in boss mode.
  game.bossNextOn = 1;
  game.boss_event(4);
  // Outside boss mode this call is ignored: the event total stays 0 and the bossNextOn field stays
  // 1, though its accessor already reports 0.
  game.boss_event(1);
  EXPECT_EQ(game.bossEvent4Count, 1);
  EXPECT_EQ(game.bossEvents, 0);
  EXPECT_EQ(game.bossNextOn, 1);
  EXPECT_EQ(game.boss_next_on(), 0);  // off outside boss mode
  game.bossMode = 2;
  EXPECT_EQ(game.boss_next_on(), 1);
  // In boss mode events 1 and 4 together leave 5, and bossNextOn is cleared. Event 4 also raises
  // its own counter, now to 2.
  game.boss_event(1);
  game.boss_event(4);
  EXPECT_EQ(game.bossNextOn, 0);
  EXPECT_EQ(game.bossEvents, 5);
  EXPECT_EQ(game.bossEvent4Count, 2);
}

TEST_F(GameCore, PcModeExtraCharacters) {
  struct Case {
    std::int32_t n, rules;
    const char* name;
  } cases[] = {
      {13, 5, "Researcher (woman)"}, {6, 6, nullptr},  {20, 20, nullptr},
      {7, 6, "Researcher (1)"},      {19, 5, "Tamsel (zombie)"}, {-1, -1, nullptr},
  };
  for (const Case& c : cases) {
    // An extra character is mapped to the one whose rules it uses, such as 13 to 5 or 7 to 6.
    // Numbers without an extra entry, 6, 20 and -1 here, come back unchanged.
    EXPECT_EQ(G::pm_rules_char(c.n), c.rules) << c.n;
    const auto* e = G::pm_extra(c.n);
    EXPECT_EQ(e == nullptr, c.name == nullptr) << c.n;
    // EXPECT_EQ does not stop the test, so this guard avoids reading through a null entry when the
    // line above has failed.
    if (e && c.name) {
      EXPECT_EQ(std::string(e->name), c.name);
    }
  }
  EXPECT_EQ(G::pm_extra(17)->bodyType, 60);
  EXPECT_EQ(std::string(G::pm_extra(18)->key), "morthane2");
  EXPECT_EQ(G::pm_extra(19)->flag, 0);
}

TEST_F(GameCore, RandomSequence) {
  // Each value is the upper half of the new state: 3554416254 >> 16 is 54236. The states follow
  // state * 1103515245 + 12345 modulo 2^32, starting from 0, so the first is 12345 and its upper
  // half is 0.
  const U values[] = {0, 54236, 42756, 54885};
  const U states[] = {12345, 3554416254u, 2802067423u, 3596950572u};
  for (int k = 0; k < 4; ++k) {
    EXPECT_EQ(game.rand(), values[k]) << k;
    EXPECT_EQ(board.mem.u32(0x53E380), states[k]) << k;
  }
  game.rand_seed(0);
  EXPECT_EQ(game.rand(), 0u);
}

TEST_F(GameCore, Scores) {
  // Seats 2 and 3 have their records at 0x50C104 and seats 0 and 1 at 0x51F284, both 204 bytes
  // apart with the score at +8.
  board.mem.set32(0x50C10C, 7);
  game.add_score(2, 100);
  EXPECT_EQ(board.mem.u32(0x50C10C), 107u);
  board.mem.set32(0x51F284 + 8, 30);
  // 30 - 50 stops at zero; the unsigned score must not wrap round to a huge number.
  game.add_score(0, -50);
  EXPECT_EQ(board.mem.u32(0x51F284 + 8), 0u);
  game.add_score(1, 5);
  EXPECT_EQ(board.mem.u32(0x51F284 + 204 + 8), 5u);
  game.add_score(3, 9);
  EXPECT_EQ(board.mem.u32(0x50C104 + 204 + 8), 9u);
  game.noScoring = 1;
  game.add_score(1, 5);
  EXPECT_EQ(board.mem.u32(0x51F284 + 204 + 8), 5u);
}

TEST_F(GameCore, SeatAddressesAndDifficulty) {
  EXPECT_EQ(G::part_tally_at(0), 0x543520u);
  EXPECT_EQ(G::part_tally_at(1), 0x543522u);
  EXPECT_EQ(G::part_tally_at(3), 0x50C392u);
  // Seat 1 is one stride past the first base, while seat 2 starts again at the second base.
  EXPECT_EQ(G::seat_at(0x100, 0x200, 8, 1), 0x108u);
  EXPECT_EQ(G::seat_at(0x100, 0x200, 8, 2), 0x200u);
  EXPECT_EQ(game.body_slot_addr(20), 0x51F440u + 80);
  game.extraBodySlots = 4;
  game.extraBodySlotTable = 0x7E0100;
  // With the extra table in use, slot 20 is found at 4 * (20 - 16) = 16 bytes into it, while slot
  // 15 stays in the original table.
  EXPECT_EQ(game.body_slot_addr(20), 0x7E0100u + 16);
  EXPECT_EQ(game.body_slot_addr(15), 0x51F440u + 60);
  // The stored word is signed, so 0xFFFD must come back as -3 and not 65533.
  board.mem.set16(0x51F492, 0xFFFD);
  EXPECT_EQ(game.difficulty_get(), -3);
}

TEST_F(GameCore, LocalScratch) {
  EXPECT_EQ(game.localScratch, 0x700000u);
  {
    G::LocalScope scope(game);
    // Sizes are rounded up to 16 bytes: 1 takes 16, and 17 takes 32, which leaves the next free
    // address at 0x700030.
    EXPECT_EQ(game.local_alloc(1), 0x700000u);
    EXPECT_EQ(game.local_alloc(17), 0x700010u);
    EXPECT_EQ(game.localScratch, 0x700030u);
    {
      G::LocalScope inner(game);
      // A request for 0 bytes takes no room, so only the 16 move the address to 0x700040. Leaving
      // a scope puts back the address it found on entry, so scopes must close in reverse order.
      game.local_alloc(0);
      game.local_alloc(16);
      EXPECT_EQ(game.localScratch, 0x700040u);
    }
    EXPECT_EQ(game.localScratch, 0x700030u);
  }
  EXPECT_EQ(game.localScratch, 0x700000u);
}

}  // namespace
