// The arcade HUD routines: the round row, the reload prompt and its click,
// the life slots, the seat's sign and the hit pop-ups with the hit voice.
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

constexpr U kHud = 0x1000000, kPopupLayer = 0x1004000;
constexpr U kPopups = 0x51F480, kSlots = 0x51F5C0;

// Draws as text: "lit 16 2,38", "plain 16 12,38", "clear 10,42".
struct HudHost : TestHost {
  using TestHost::TestHost;
  std::vector<U> cues;
  std::vector<std::string> clears;
  void sound_cue(U cue) override { cues.push_back(cue); }
  void tilemap_clear_rect(U layer, I x, I y, I w, I h) override {
    clears.push_back(std::to_string(layer == kHud) + " " + std::to_string(x) + "," + std::to_string(y) + " " +
                     std::to_string(w) + "x" + std::to_string(h));
  }
  std::vector<std::string> drawn() {
    std::vector<std::string> out;
    for (const Draw& d : draws) {
      const bool lit = d.hook == "sprite_draw_anim";
      const auto& a = d.args;
      const std::size_t at = lit ? 3 : 1;
      out.push_back(std::string(a[0] == kPopupLayer ? "popup " : "") + (lit ? "lit " : "plain ") +
                    std::to_string(a[at + 2]) + " " + std::to_string(a[at]) + "," + std::to_string(a[at + 1]));
    }
    draws.clear();
    return out;
  }
};

struct Hud : ::testing::Test {
  Board board;
  HudHost host{board};
  U task[2] = {0x530000, 0x530100};
  using Drawn = std::vector<std::string>;
  void SetUp() override {
    for (I s = 0; s < 2; ++s) {
      board.mem.set8(task[s] + 32, static_cast<std::uint8_t>(s));
      board.mem.set32(host.player_rec(s) + 12, 3);
    }
    board.mem.set32(0xCA700, 54 + 100);  // the prompt's second line in text region 0
  }
  U rec(I s) { return host.player_rec(s); }
  Drawn ammo(I seat) {
    host.hud_ammo_draw(task[seat]);
    return host.drawn();
  }
};

TEST_F(Hud, RoundRow) {
  board.mem.set8(rec(0) + 61, 5);  // six a magazine, one shot
  EXPECT_EQ(ammo(0), (Drawn{"lit 16 2,38", "lit 16 4,38", "lit 16 6,38", "lit 16 8,38", "lit 16 10,38",
                            "plain 16 12,38"}));
  // The right-hand seat from the right.
  board.mem.set8(rec(1) + 61, 1);
  EXPECT_EQ(ammo(1), (Drawn{"lit 16 59,38", "plain 16 57,38"}));
  // The weapons feature: a magazine above 6 shows one round, all slots drawn.
  host.weaponsOn = 1;
  board.mem.set8(rec(1) + 61, 20);
  EXPECT_EQ(ammo(1), (Drawn{"lit 16 59,38", "plain 16 57,38", "plain 16 55,38", "plain 16 53,38", "plain 16 51,38",
                            "plain 16 49,38"}));
  host.weaponsOn = 0;
  // The blank-row flag: seat 0's row all plain.
  host.seat0BlankRow = 1;
  EXPECT_EQ(ammo(0), (Drawn{"plain 16 2,38", "plain 16 4,38", "plain 16 6,38", "plain 16 8,38", "plain 16 10,38",
                            "plain 16 12,38"}));
  host.seat0BlankRow = 0;
  // PC Mode: twelve slots; none while the reload wait runs.
  host.pcMode = 1;
  board.mem.set8(rec(0) + 61, 12);
  EXPECT_EQ(ammo(0).size(), 12u);
  host.pcReloadStart[0] = 5;
  EXPECT_EQ(ammo(0).size(), 0u);
  host.pcMode = 0;
  // Phases 3 and 5 draw no row.
  board.mem.set8(A::kLetterboxTarget, 3);
  EXPECT_EQ(ammo(0).size(), 2u);  // the prompt lines cleared, as the gun is not empty
}

TEST_F(Hud, ReloadPrompt) {
  const U p = rec(1);
  board.mem.set8(p + 62, 1);  // empty
  board.mem.set32(A::kShotsLive, 1);
  board.mem.set8(A::kShotState, 2);
  board.mem.set8(TestHost::gun_input_rec(1) + 21, 1);  // the trigger pulled every frame
  std::vector<std::string> frames;
  for (I P = 0; P <= 181; ++P) {
    ASSERT_EQ(board.mem.s32(p + 64), P);
    Drawn d = ammo(1);
    d.erase(d.begin());  // the round slot
    std::string line;
    for (const auto& s : d) line += s + ";";
    frames.push_back(line);
  }
  // Column 35 for seat 1; the second line (sprite 154) after 119 frames.
  EXPECT_EQ(frames[0], "lit 54 35,20;");
  EXPECT_EQ(frames[44], "lit 54 35,20;");
  EXPECT_EQ(frames[45], "plain 54 35,20;");
  EXPECT_EQ(frames[59], "plain 54 35,20;");
  EXPECT_EQ(frames[60], "lit 54 35,20;");
  EXPECT_EQ(frames[119], "plain 54 35,20;");
  EXPECT_EQ(frames[120], "lit 54 35,20;lit 154 35,27;");
  EXPECT_EQ(frames[165], "plain 54 35,20;plain 154 35,27;");
  // The click: none in the first frame, then 0xA01404, 0xA01405 from 120 on.
  ASSERT_EQ(host.cues.size(), 181u);
  EXPECT_EQ(host.cues[0], 0xA01404u);    // P = 1
  EXPECT_EQ(host.cues[118], 0xA01404u);  // P = 119
  EXPECT_EQ(host.cues[119], 0xA01405u);  // P = 120
  // A reload: the timer back to 0 and both lines cleared.
  board.mem.set8(p + 62, 0);
  EXPECT_EQ(ammo(1), (Drawn{"plain 16 59,38", "plain 54 35,20", "plain 154 35,27"}));
  EXPECT_EQ(board.mem.s32(p + 64), 0);
  EXPECT_EQ(ammo(1), (Drawn{"plain 16 59,38"}));  // nothing more while it stays 0
}

TEST_F(Hud, LifeSlots) {
  board.mem.set8(A::kMostLives, 3);
  host.hud_lives_draw(task[0]);
  // Newly lit slots get their frames; icons animate by frame counter and phase.
  EXPECT_EQ(host.drawn(), (Drawn{"lit 183 7,42", "lit 20 6,43", "lit 183 11,42", "lit 20 10,43", "lit 183 15,42",
                                 "lit 20 14,43"}));
  board.mem.set32(0xCA6F4, 12);
  board.mem.set32(A::kFrameCounter, 7);
  host.hud_lives_draw(task[0]);
  EXPECT_EQ(host.drawn(), (Drawn{"lit 184 7,42", "lit 186 11,42", "lit 184 15,42"}));
  // A life lost: the loss animation, one frame a call, then the empty icon.
  board.mem.set32(rec(0) + 12, 2);
  for (int k = 0; k < 43; ++k) host.hud_lives_draw(task[0]);
  const Drawn d = host.drawn();
  EXPECT_EQ(d[2], "lit 190 14,42");
  EXPECT_EQ(d[3 * 6 + 2], "lit 191 14,42");
  EXPECT_EQ(d[3 * 41 + 2], "lit 196 14,42");
  EXPECT_EQ(d[3 * 42 + 2], "plain 190 14,42");
  // Seat 1 as character 2 in PC Mode has look 1.
  host.pcMode = 1;
  host.seatCharacters[1] = 2;
  board.mem.set32(rec(1) + 12, 1);
  host.hud_lives_draw(task[1]);
  EXPECT_EQ(host.drawn(), (Drawn{"lit 169 53,42", "lit 20 52,43", "lit 175 48,42", "lit 175 44,42"}));
}

TEST_F(Hud, SixLivesShowOneSlot) {
  board.mem.set8(A::kMostLives, 5);
  board.mem.set32(rec(1) + 12, 6);
  host.hud_lives_draw(task[1]);
  EXPECT_EQ(host.drawn(), (Drawn{"lit 168 53,42", "lit 20 52,43"}));
  EXPECT_EQ(host.clears, (std::vector<std::string>{"1 48,42 4x3", "1 44,42 4x3", "1 40,42 4x3", "1 36,42 4x3"}));
  EXPECT_EQ(board.mem.u8(kSlots + 10 + 2), 0);
  EXPECT_EQ(board.mem.u8(kSlots + 10 + 3), 42);
}

TEST_F(Hud, FullDrawSignAndScoreText) {
  board.mem.set8(A::kMostLives, 2);
  board.mem.set32(A::kAmmoInUse, 1);
  board.mem.set32(A::kCharacterSet, 7);
  host.hud_player_full_draw(task[1]);
  EXPECT_EQ(host.drawn(), (Drawn{"plain 15 57,42", "plain 20 52,43", "plain 168 53,42", "plain 20 48,43",
                                 "plain 168 49,42", "plain 16 59,38", "plain 16 57,38", "plain 16 55,38",
                                 "plain 16 53,38", "plain 16 51,38", "plain 16 49,38"}));
  EXPECT_EQ(host.cursors, (std::vector<std::pair<I, I>>{{40, 4}}));
  EXPECT_EQ(host.printed, (std::vector<std::pair<U, I>>{{0x94CB0, 0}}));
  host.hud_sprite107_draw(task[0]);
  board.mem.set32(A::kFrameCounter, 45);
  host.hud_sprite107_blink(task[1]);
  board.mem.set32(A::kFrameCounter, 44);
  host.hud_sprite107_blink(task[1]);
  EXPECT_EQ(host.drawn(), (Drawn{"plain 263 1,43", "plain 263 41,43", "lit 263 41,43"}));
}

// A pop-up table for kind 1: sprite, place and cue by the number of players.
struct Popups : Hud {
  void SetUp() override {
    Hud::SetUp();
    board.mem.set16(A::kPlayersPresent, 1);
    for (U n = 1; n <= 2; ++n) {
      board.mem.set32(0xCA5FC + 4 * n + 8, 300 + n);      // the sprite
      board.mem.set32(0x94368 + 16 + 8 * n, 10 * n);      // x offset
      board.mem.set32(0x9436C + 16 + 8 * n, 5);           // row
      board.mem.set8(0x9441E + 2 * n, static_cast<std::uint8_t>(n));  // seat 0's x base
    }
    board.mem.set32(0xCA660 + 4, 0xA01300);
  }
};

TEST_F(Popups, ShowAgeAndRemove) {
  host.hud_player_notice_show(task[0], 1);
  EXPECT_EQ(host.drawn(), (Drawn{"popup lit 301 11,5"}));
  EXPECT_EQ(host.cues, (std::vector<U>{0xA01300}));
  EXPECT_EQ(board.mem.u8(kPopups + 1), 60);
  // A second notice while it shows: nothing, no sound.
  host.hud_player_notice_show(task[0], 1);
  EXPECT_TRUE(host.drawn().empty());
  EXPECT_EQ(host.cues.size(), 1u);
  host.cues.clear();
  for (int k = 0; k < 59; ++k) host.hud_popup_update(task[0]);
  EXPECT_EQ(board.mem.u8(kPopups + 1), 1);
  EXPECT_TRUE(host.drawn().empty());
  EXPECT_EQ(host.cues.size(), 1u);  // the hit voice, at 55
  host.hud_popup_update(task[0]);
  EXPECT_EQ(host.drawn(), (Drawn{"popup plain 301 11,5"}));
  EXPECT_EQ(board.mem.u8(kPopups), 0);
  EXPECT_EQ(board.mem.u8(kPopups + 1), 0);
}

TEST_F(Popups, RemovedAtOnceWhenASecondPlayerJoins) {
  host.hud_player_notice_show(task[0], 1);
  host.drawn();
  host.hud_popup_update(task[0]);
  EXPECT_TRUE(host.drawn().empty());
  board.mem.set16(A::kPlayersPresent, 2);
  host.hud_popup_update(task[0]);
  EXPECT_EQ(host.drawn(), (Drawn{"popup plain 301 11,5"}));
  EXPECT_EQ(board.mem.u8(kPopups), 0);
}

TEST_F(Popups, TheHitVoiceByLookAndDraw) {
  struct Case {
    I seat, pc, character;
    U even, odd;  // the cue for an even and an odd random number
  };
  const Case cases[] = {
      {0, 0, 0, 0xA01456, 0xA01455}, {1, 0, 0, 0xA01459, 0xA01458}, {0, 1, 2, 0xA01459, 0xA01458},
      {0, 1, 1, 0xA01456, 0xA01455}, {1, 1, 1, 0xA01456, 0xA01455}, {1, 1, 2, 0xA01459, 0xA01458},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.seat << " " << c.pc << " " << c.character);
    host.pcMode = c.pc;
    host.seatCharacters[static_cast<U>(c.seat)] = c.character;
    for (U state : {0u, 1u}) {
      // The seed whose next draw has the wanted low bit.
      U seed = 0;
      while ((((seed * 1103515245u + 12345u) >> 16) & 1) != state) ++seed;
      board.mem.set32(A::kRandState, seed);
      host.cues.clear();
      board.mem.set8(kPopups + 8 * static_cast<U>(c.seat) + 1, 55);
      host.hud_popup_update(task[c.seat]);
      EXPECT_EQ(host.cues, (std::vector<U>{state == 0 ? c.even : c.odd}));
    }
  }
}

TEST_F(Hud, StartDrawLightsTheLabelAndLitSlots) {
  board.mem.set8(A::kMostLives, 3);
  for (U k = 0; k < 3; ++k) board.mem.set32(0xCA6D0 + 12 + 4 * k, std::array<U, 3>{57, 52, 15}[k]);
  board.mem.set8(kSlots + 10, 1);
  board.mem.set8(kSlots + 10 + 1, 9);
  board.mem.set8(kSlots + 10 + 4, 1);
  host.hud_player_start_draw(task[1]);
  EXPECT_EQ(host.drawn(), (Drawn{"lit 15 57,42", "lit 20 52,43", "lit 20 44,43"}));
  EXPECT_EQ(board.mem.u8(kSlots + 10 + 1), 0);
}

}  // namespace
