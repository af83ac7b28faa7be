// A seat's continue: the count-down and its digits, the trigger, coins, the
// game's continue screen, a continue by the start button and the end of the
// seat's game, and PC Mode without credits.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/game_host.h"

namespace {

using vesk::port::A;
using vesk::test::Board;
using vesk::test::TestHost;
using U = std::uint32_t;
using I = std::int32_t;

constexpr U kStateTable = 0xA8790, kButtons = 0x51F99C, kPlaces = 0xCA714, kDigits = 0xCA720;

// Records the continue prompt's calls: the last show value, and the HUD.
struct ContinueHost : TestHost {
  using TestHost::TestHost;
  std::vector<I> prompts;
  std::string hud;
  void hud_start_prompt(I seat, I kind, I show) override {
    if (seat == 1 && kind == 1) prompts.push_back(show);
  }
  void hud_player_full_draw(U) override { hud += "full "; }
  void hud_popup_update(U) override { hud += "popup "; }
};

// Seat 1 out of lives in a game with one credit; its continue display at
// (30, 12); digit d's sprite is 300 + d.
struct ContinueStage {
  Board board;
  ContinueHost host{board};
  U task = 0x530100;
  ContinueStage() {
    auto& m = board.mem;
    for (U s = 0; s < 11; ++s) m.set32(kStateTable + 8 * s, 0x70000 + 16 * s);
    m.set8(task + 32, 1);
    m.set8(rec() - 4, 1);
    m.set32(rec() + 164, task);
    m.set32(rec(), 4);
    m.set16(A::kMode, 4);
    m.set32(A::kModeFlags, 3);
    m.set32(A::kContinuePrice, 1);
    m.set32(A::kCredits, 1);
    m.set16(A::kPlayersPresent, 2);
    m.set8(kPlaces + 2, 30);
    m.set8(kPlaces + 3, 12);
    for (U d = 0; d < 10; ++d) m.set16(kDigits + 2 * d, static_cast<std::uint16_t>(300 + d));
  }
  U rec() const { return host.player_rec(1); }
  I timer() { return board.mem.s32(rec() + 160); }
  I state() { return board.mem.s32(rec()); }
  // One frame of the count-down; the digit placed, -1 for none.
  I frame(bool trigger = false) {
    board.mem.set16(rec() + 72, trigger ? 1 : 0);
    host.draws.clear();
    host.player_continue_frame(task);
    for (const auto& d : host.draws)
      if (d.hook == "sprite_place" && d.args[3] == 52 && d.args[4] == 12) return static_cast<I>(d.args[5]) - 300;
    return -1;
  }
  std::vector<std::string> drawn() {
    std::vector<std::string> out;
    for (const auto& d : host.draws) {
      std::string s = d.hook;
      for (std::size_t k = 1; k < d.args.size(); ++k) {
        s += ' ';
        s += std::to_string(d.args[k]);
      }
      out.push_back(s);
    }
    return out;
  }
};

struct Continue : ::testing::Test, ContinueStage {};

TEST_F(Continue, TheCountDownLasts911FramesWithItsDigits) {
  host.player_st4_out_of_lives(task);
  EXPECT_EQ(timer(), 0x9FFF);
  EXPECT_EQ(board.mem.u32(task), 0x5300u);
  EXPECT_EQ(host.hud, "full ");
  EXPECT_EQ(drawn(), std::vector<std::string>{"sprite_place 1 0 30 12 275"});
  for (U k = 0; k < 4; ++k) EXPECT_EQ(board.mem.u32(rec() + 100 + 4 * k), k == 0 ? 1u : 0u);

  std::string digits;
  I frames = 0, last = -2;
  while (state() == 4 && frames < 2000) {
    const I d = frame();
    ++frames;
    if (d != last && d >= 0) digits += static_cast<char>('0' + d);
    last = d;
  }
  EXPECT_EQ(frames, 911);
  EXPECT_EQ(digits, "9876543210");
  EXPECT_EQ(state(), 6);
  EXPECT_EQ(timer(), 0);
  EXPECT_EQ(board.mem.u16(A::kPlayersPresent), 1);
  EXPECT_EQ(board.mem.u32(task), board.mem.u32(kStateTable + 48));
  // The last frame erases the display and switches the prompt off.
  EXPECT_EQ(drawn(), (std::vector<std::string>{"sprite_draw 30 12 275", "sprite_draw 52 12 276"}));
  EXPECT_EQ(host.prompts.back(), 0);
  EXPECT_EQ(host.prompts[0], 1);
}

TEST_F(Continue, TheTriggerEndsADigitFromSevenDown) {
  host.player_st4_out_of_lives(task);
  EXPECT_EQ(frame(true), 9);
  EXPECT_EQ(timer(), 0x9FFF - 45) << "no skip at digit 9";
  board.mem.set32(rec() + 160, 0x8100);
  EXPECT_EQ(frame(true), 8);
  EXPECT_EQ(timer(), 0x8100 - 45) << "no skip at digit 8";
  board.mem.set32(rec() + 160, 0x7F00);
  EXPECT_EQ(frame(true), 6);
  EXPECT_EQ(timer(), 0x7001 - 45);
  EXPECT_EQ(frame(false), 6);
  EXPECT_EQ(timer(), 0x7001 - 90);
  // At digit 0 a pull ends the count-down.
  board.mem.set32(rec() + 160, 0x0800);
  frame(true);
  EXPECT_EQ(state(), 6);
}

TEST_F(Continue, ACoinForAnySeatRestartsIt) {
  host.player_st4_out_of_lives(task);
  for (int k = 0; k < 300; ++k) frame();
  ASSERT_LT(timer(), 0x9FFF - 45 * 299);
  board.mem.set32(A::kCredits + 12, 1);  // the fourth credit word
  EXPECT_EQ(frame(), 9);
  EXPECT_EQ(timer(), 0x9FFF - 45);
  EXPECT_EQ(board.mem.u32(rec() + 112), 1u);
  frame();
  EXPECT_EQ(timer(), 0x9FFF - 90) << "the snapshot was taken again";
}

TEST_F(Continue, ATimerOfExactlyZeroIsOut) {
  host.player_st4_out_of_lives(task);
  board.mem.set32(rec() + 160, 46);
  frame();
  EXPECT_EQ(state(), 4);
  EXPECT_EQ(timer(), 1);
  board.mem.set32(rec() + 160, 45);
  frame();
  EXPECT_EQ(state(), 6);
}

TEST_F(Continue, TheGamesContinueScreenFreezesIt) {
  host.player_st4_out_of_lives(task);
  board.mem.set16(A::kSubMode, 4);
  for (int k = 0; k < 5; ++k) EXPECT_EQ(frame(true), -1);
  EXPECT_EQ(timer(), 0x9FFF);
  EXPECT_EQ(host.prompts, std::vector<I>(5, 1));
  // A start still continues: the seat pays and goes to state 1.
  board.mem.set16(kButtons + 2, 0x800);
  frame();
  EXPECT_EQ(state(), 1);
  EXPECT_EQ(board.mem.u32(task), 0x70010u);
  EXPECT_EQ(board.mem.s32(A::kCredits), 0);
  EXPECT_EQ(host.prompts.back(), 0);
  EXPECT_EQ(drawn(), (std::vector<std::string>{"sprite_draw 30 12 275", "sprite_draw 52 12 276"}));
  EXPECT_EQ(board.mem.u16(A::kPlayersPresent), 2);
}

TEST_F(Continue, TheGameModeRestartsASeatStillOut) {
  host.player_st4_out_of_lives(task);
  for (int k = 0; k < 100; ++k) frame();
  board.mem.set32(task, 0);
  host.player_continue_begin(1);
  EXPECT_EQ(board.mem.u32(task), 0x52C0u);
  host.draws.clear();
  host.player_continue_start(task);
  EXPECT_EQ(timer(), 0x9FFF - 45);
  EXPECT_EQ(board.mem.u32(task), 0x5300u);
  EXPECT_EQ(drawn(), (std::vector<std::string>{"sprite_place 1 0 30 12 275", "sprite_place 1 0 52 12 309"}));
  // A seat in another state is left alone.
  board.mem.set32(rec(), 5);
  board.mem.set32(task, 0x50B0);
  host.player_continue_begin(1);
  EXPECT_EQ(board.mem.u32(task), 0x50B0u);
}

TEST_F(Continue, PcModeWithoutCredits) {
  host.pcMode = 1;
  host.credits = 0;
  host.player_st4_out_of_lives(task);
  EXPECT_TRUE(drawn().empty()) << "no continue sprite";
  for (U k = 0; k < 4; ++k) EXPECT_EQ(board.mem.u32(rec() + 100 + 4 * k), 0u);
  // The count-down and its digits still run.
  EXPECT_EQ(frame(), 9);
  EXPECT_EQ(state(), 4);
  // A PC Mode credit restarts it, as a coin does.
  for (int k = 0; k < 10; ++k) frame();
  host.credits = 1;
  frame();
  EXPECT_EQ(timer(), 0x9FFF - 45);
  EXPECT_EQ(board.mem.u32(rec() + 100), 1u);
  // The game mode's restart ends a seat without credits at once.
  host.credits = 0;
  host.draws.clear();
  host.player_continue_start(task);
  EXPECT_EQ(state(), 6);
  EXPECT_EQ(board.mem.u16(A::kPlayersPresent), 1);
  EXPECT_EQ(drawn(), (std::vector<std::string>{"sprite_draw 30 12 275", "sprite_draw 52 12 276"}));
}

}  // namespace
