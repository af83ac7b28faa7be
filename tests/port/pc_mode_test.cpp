// PC Mode's characters and rules.
#include <gtest/gtest.h>

#include <cstddef>
#include <string>

#include "tests/support/game_host.h"

namespace {

using vesk::port::A;
using vesk::port::PmRow;
using vesk::test::Board;
using vesk::test::TestHost;
using U = std::uint32_t;
using I = std::int32_t;
using G = vesk::port::Game<A>;

struct PcMode : ::testing::Test {
  Board board;
  TestHost game{board};
};

bool sameValues(const PmRow& a, const PmRow& b) {
  return a.body == b.body && a.model == b.model && a.portrait == b.portrait &&
         a.portrait2 == b.portrait2 && a.lives == b.lives && a.magazine == b.magazine &&
         a.power == b.power && a.rating == b.rating && a.reach == b.reach && a.last == b.last;
}

TEST(PcModeTable, RowsByCharacter) {
  // The word at +24 is the lives and the one at +28 the magazine, as the
  // runtime's readers of the table expect.
  EXPECT_EQ(offsetof(PmRow, lives), 24u);
  EXPECT_EQ(offsetof(PmRow, magazine), 28u);

  for (I n : {-1, 20, 1000, -2147483647 - 1}) EXPECT_EQ(&G::pm_table(n), &G::pm_table(1)) << n;
  EXPECT_STREQ(G::pm_table(1).name, "Vardell");
  EXPECT_STREQ(G::pm_table(0).name, "NULL PLAYER");
  EXPECT_STREQ(G::pm_table(6).name, "Researcher");
  const PmRow& g = G::pm_table(2);
  EXPECT_STREQ(g.name, "G");
  EXPECT_EQ(g.body, 13);
  EXPECT_EQ(g.model, 393);
  EXPECT_EQ(g.portrait, 237);
  EXPECT_EQ(g.portrait2, 243);
  EXPECT_EQ(g.lives, 3);
  EXPECT_EQ(g.magazine, 2);
  EXPECT_EQ(g.power, 4.0f);
  EXPECT_EQ(g.rating, 250);
  EXPECT_EQ(g.reach, 1.2f);

  // Characters 7 to 19: the values of their rules character, their own name.
  const PmRow& zombie = G::pm_table(19);
  EXPECT_STREQ(zombie.name, "Tamsel (zombie)");
  EXPECT_TRUE(sameValues(zombie, G::pm_table(5)));
  for (I n = 7; n <= 19; ++n) {
    const auto* extra = G::pm_extra(n);
    ASSERT_NE(extra, nullptr) << n;
    EXPECT_STREQ(G::pm_table(n).name, extra->name) << n;
    EXPECT_TRUE(sameValues(G::pm_table(n), G::pm_table(extra->rulesChar))) << n;
  }
}

TEST_F(PcMode, FullRounds) {
  game.seatCharacters = {2, 3, 5, 6};
  EXPECT_EQ(game.pm_full_rounds(0), 6) << "outside PC Mode";
  game.pcMode = 1;
  EXPECT_EQ(game.pm_full_rounds(0), 2);
  EXPECT_EQ(game.pm_full_rounds(1), 12);
  EXPECT_EQ(game.pm_full_rounds(7), 10) << "seat 7 is seat 3";
  game.fullRoundsOverride[0] = 0x10C;
  EXPECT_EQ(game.pm_full_rounds(0), 12) << "the override's low byte";
  game.pcMode = 0;
  EXPECT_EQ(game.pm_full_rounds(4), 12) << "the override holds outside PC Mode too";
  EXPECT_EQ(game.pm_body_type(1), 14);
}

TEST_F(PcMode, MostLives) {
  game.pm_lives_most(4);
  EXPECT_EQ(board.mem.u8(A::kMostLives), 0) << "outside PC Mode nothing changes";
  game.pcMode = 1;
  struct Case {
    std::uint8_t before;
    I n;
    std::uint8_t after;
  } cases[] = {{3, 4, 4}, {5, 4, 5}, {3, 10, 3}, {3, 9, 9}, {4, 4, 4}};
  for (const Case& c : cases) {
    board.mem.set8(A::kMostLives, c.before);
    game.pm_lives_most(c.n);
    EXPECT_EQ(board.mem.u8(A::kMostLives), c.after) << int(c.before) << ' ' << c.n;
  }
}

TEST_F(PcMode, Credits) {
  struct Case {
    I before, after;
  } cases[] = {{1, 0}, {0, 0}, {5, 4}, {2, 1}, {-3, 0}};
  for (const Case& c : cases) {
    game.credits = c.before;
    game.pm_credit_take();
    EXPECT_EQ(game.credits, c.after) << c.before;
  }
  game.freePlay = true;
  game.credits = 5;
  game.pm_credit_take();
  EXPECT_EQ(game.credits, 5);
  game.credits = 0;
  EXPECT_TRUE(game.pm_can_continue());
  game.freePlay = false;
  EXPECT_FALSE(game.pm_can_continue());
  game.credits = 1;
  EXPECT_TRUE(game.pm_can_continue());
}

TEST_F(PcMode, BloodEffectsCapAtNine) {
  for (int k = 0; k < 20; ++k) EXPECT_TRUE(game.pm_blood_take()) << "no cap outside PC Mode";
  EXPECT_EQ(game.bloodCount, 0);
  game.pcMode = 1;
  for (int k = 0; k < 9; ++k) EXPECT_TRUE(game.pm_blood_take()) << k;
  EXPECT_FALSE(game.pm_blood_take());
  EXPECT_EQ(game.bloodCount, 9);
  game.pm_blood_end();
  EXPECT_TRUE(game.pm_blood_take());
  game.pcMode = 0;
  game.pm_blood_end();
  EXPECT_EQ(game.bloodCount, 9) << "the end counts only in PC Mode";
}

TEST_F(PcMode, JoiningPlayersCharacter) {
  struct Case {
    std::array<I, 4> chars;
    I coop4;
    I joined;
  } cases[] = {
      {{1, 0, 0, 0}, 0, 2},  // beside Vardell: G
      {{1, 0, 2, 0}, 1, 1},  // Vardell and G already play: Vardell
      {{1, 0, 2, 0}, 0, 2},  // with two seats, seat 2 does not count
      {{0, 0, 0, 0}, 0, 1},  // alone: Vardell
      {{2, 0, 0, 0}, 0, 1},
      {{5, 0, 0, 1}, 1, 2},
  };
  for (const Case& c : cases) {
    game.seatCharacters = c.chars;
    game.coop4 = c.coop4;
    game.pcMode = 1;
    game.pm_join_char(5);  // seat 5 is seat 1
    EXPECT_EQ(game.seatCharacters[1], c.joined) << c.chars[0] << c.chars[2] << c.chars[3];
  }
  // A seat with a character keeps it; outside PC Mode nothing changes.
  game.seatCharacters = {1, 4, 0, 0};
  game.pm_join_char(1);
  EXPECT_EQ(game.seatCharacters[1], 4);
  game.seatCharacters = {1, 0, 0, 0};
  game.pcMode = 0;
  game.pm_join_char(1);
  EXPECT_EQ(game.seatCharacters[1], 0);
}

TEST_F(PcMode, SoundsFollowTheCharacter) {
  struct Case {
    std::array<I, 4> chars;
    I seat;
    U cue, want;
  } cases[] = {
      {{1, 1, 0, 0}, 1, 0xA01459, 0xA01456},  // Vardell in seat 1 speaks as side 0
      {{2, 0, 0, 0}, 0, 0xA01456, 0xA01459},  // G in seat 0 speaks as side 1
      {{2, 0, 0, 0}, 0, 0xA01300, 0xA01300},  // not a voice cue
      {{2, 0, 0, 0}, 0, 0xA0145B, 0xA0145B},
      {{2, 0, 0, 0}, 0, 0xA01454, 0xA01454},
      {{1, 0, 0, 0}, 0, 0xA0145A, 0xA0145A},  // Vardell in seat 0: its own
      {{5, 5, 0, 0}, 1, 0xA01455, 0xA01455},  // other characters keep their seat's
      {{0, 0, 2, 0}, 2, 0xA01457, 0xA0145A},  // G in seat 2: side 1
      {{0, 0, 1, 0}, 2, 0xA0145A, 0xA01457},  // Vardell in seat 2: side 0
  };
  game.pcMode = 1;
  for (const Case& c : cases) {
    game.seatCharacters = c.chars;
    EXPECT_EQ(game.voice_cue(c.seat, c.cue), c.want) << std::hex << c.cue << ' ' << c.seat;
  }
  game.seatCharacters = {2, 1, 0, 0};
  EXPECT_EQ(game.shot_cue(0), 0xA01207u);
  EXPECT_EQ(game.shot_cue(1), 0xA01208u);
  EXPECT_EQ(game.look_seat(2), 2);
  // The online characters switch it on as well; without either nothing moves.
  game.pcMode = 0;
  EXPECT_EQ(game.shot_cue(0), 0xA01208u);
  EXPECT_EQ(game.voice_cue(0, 0xA01456), 0xA01456u);
  game.charsOn = 1;
  EXPECT_EQ(game.shot_cue(0), 0xA01207u);
  EXPECT_EQ(game.voice_cue(0, 0xA01456), 0xA01459u);
  EXPECT_EQ(G::shot_cue_of(3), 0xA01207u);
}

}  // namespace
