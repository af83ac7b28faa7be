// The players' hits: strikes and projectiles, the four-seat passing of
// strikes, the screen shake after a notice and the frame of a seat in play.
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <numbers>
#include <string>

#include "tests/support/game_host.h"

namespace {

using vesk::port::A;
using vesk::port::gHitHold;
using vesk::test::Board;
using vesk::test::TestHost;
using U = std::uint32_t;
using I = std::int32_t;

constexpr U kDifficultyAdjust = 0x51F618, kShakeTimer = 0x51F60C, kShakeX = 0x51F610, kShakeY = 0x51F614;
constexpr U kCameraMode = 0x51F628, kCameraNext = 0x51F62C, kMode = 0x51F494, kInPlay = 0x51F4A0;
constexpr U kLoneSeat = 0x51F700, kMostLives = 0x51F5B0, kPoint = 0x530000;

// Records the HUD hooks a seat's frame calls, by name.
struct HitHost : TestHost {
  using TestHost::TestHost;
  std::string hud;
  void log(const char* name) { hud += std::string(hud.empty() ? "" : " ") + name; }
  void hud_ammo_draw(U) override { log("ammo"); }
  void hud_player_full_draw(U) override { log("full"); }
  void hud_sprite107_draw(U) override { log("sign"); }
  void hud_player_start_draw(U) override { log("start"); }
  void hud_lives_draw(U) override { log("lives"); }
  void hud_sprite107_blink(U) override { log("blink"); }
  void hud_popup_update(U) override { log("popup"); }
  void hud_player_notice_show(U task, I kind) override {
    log(("notice " + std::to_string(mem.u8(task + 32)) + " " + std::to_string(kind)).c_str());
  }
};

// A game with four seats in play, three lives and 1000 points each.
struct HitStage {
  Board board;
  TestHost host{board};
  HitStage() {
    board.mem.set16(kMode, 4);
    board.mem.set32(kCameraMode, 2);
    for (I s = 0; s < 4; ++s) seat(s, 5, 3, 1000);
  }
  void seat(I s, I state, I lives, I score) {
    const U p = host.player_rec(s);
    board.mem.set32(p, static_cast<U>(state));
    board.mem.set32(p + 12, static_cast<U>(lives));
    board.mem.set32(p + 8, static_cast<U>(score));
  }
  I lives(I s) { return board.mem.s32(host.player_rec(s) + 12); }
  I score(I s) { return board.mem.s32(host.player_rec(s) + 8); }
  U invuln(I s) { return board.mem.u32(TestHost::invuln_at(s)); }
  I projectile(float x, float y, float z) {
    board.mem.setf32(kPoint, x);
    board.mem.setf32(kPoint + 4, y);
    board.mem.setf32(kPoint + 8, z);
    return host.projectile_hit_player(kPoint, 0, 0);
  }
};

struct Hits : ::testing::Test, HitStage {};

bool holdSeat1(I seat) { return seat == 1; }

TEST_F(Hits, StrikesThatChangeNothing) {
  struct Case {
    const char* name;
    I seat;
    void (*set)(HitStage&);
    U invulnAfter;  // invincibility still grants the frames of invulnerability
  };
  const Case cases[] = {
      {"attract demo", 1, [](HitStage& t) { t.board.mem.set16(kMode, 3); }, 0},
      {"invulnerable", 1, [](HitStage& t) { t.board.mem.set32(TestHost::invuln_at(1), 1); }, 1},
      {"state 2 in a game", 1, [](HitStage& t) { t.seat(1, 2, 3, 1000); }, 0},
      {"state 3 in a game", 1, [](HitStage& t) { t.seat(1, 3, 3, 1000); }, 0},
      {"held by the typing mode", 1, [](HitStage&) { gHitHold = holdSeat1; }, 0},
      {"invincibility", 1, [](HitStage& t) { t.host.invincible = 1; }, 90},
      {"seat 2 without four seats", 2, [](HitStage&) {}, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    HitStage t;
    c.set(t);
    t.host.player_hit(c.seat, 1, 3);
    gHitHold = nullptr;
    EXPECT_EQ(t.lives(c.seat), 3);
    EXPECT_EQ(t.score(c.seat), 1000);
    EXPECT_EQ(t.invuln(c.seat), c.invulnAfter);
    EXPECT_EQ(t.board.mem.s8(kDifficultyAdjust), 0);
    EXPECT_EQ(t.board.mem.u32(t.host.player_rec(c.seat) + 180), 0u);
  }
}

TEST_F(Hits, ATakenStrike) {
  seat(0, 5, 3, 50);
  gHitHold = holdSeat1;  // holds seat 1 only
  host.player_hit(0, 1, 7);
  gHitHold = nullptr;
  EXPECT_EQ(lives(0), 2);
  EXPECT_EQ(board.mem.s8(kDifficultyAdjust), -1);
  EXPECT_EQ(score(0), 0);
  EXPECT_EQ(invuln(0), 90u);
  EXPECT_EQ(board.mem.u32(host.player_rec(0) + 180), 1u);
  EXPECT_EQ(board.mem.u32(host.player_rec(0) + 184), 7u);
  // A second strike in the same frame finds the seat invulnerable.
  host.player_hit(0, 0, 0);
  EXPECT_EQ(lives(0), 2);
  EXPECT_EQ(board.mem.s8(kDifficultyAdjust), -1);
  // A score above 100 loses 100; with scoring off nothing.
  seat(1, 5, 3, 250);
  host.player_hit(1, 0, 0);
  EXPECT_EQ(score(1), 150);
  EXPECT_EQ(board.mem.u32(host.player_rec(1) + 180), 0u);  // no notice asked
  host.noScoring = 1;
  board.mem.set32(TestHost::invuln_at(1), 0);
  host.player_hit(1, 0, 0);
  EXPECT_EQ(score(1), 150);
  EXPECT_EQ(lives(1), 1);
}

TEST_F(Hits, TheLastLifeOnlyInAStoppedCameraFight) {
  // Camera mode and next mode: a fight when either is 2.
  const std::pair<U, U> modes[] = {{2, 0}, {0, 2}, {1, 3}};
  for (auto [mode, next] : modes) {
    SCOPED_TRACE(testing::Message() << mode << " " << next);
    board.mem.set32(kCameraMode, mode);
    board.mem.set32(kCameraNext, next);
    seat(0, 5, 1, 1000);
    board.mem.set32(TestHost::invuln_at(0), 0);
    host.player_hit(0, 1, 0);
    EXPECT_EQ(lives(0), mode == 2 || next == 2 ? 0 : 1);
    EXPECT_EQ(score(0), 900);  // points go either way
  }
  // The forced hit with its own invulnerability, and -1 keeping the word.
  board.mem.set32(kCameraMode, 2);
  board.mem.set32(kCameraNext, 0);
  seat(1, 5, 3, 1000);
  board.mem.set32(TestHost::invuln_at(1), 5);
  host.player_hit_lose_life(1, 0, 0, 0, 30);
  EXPECT_EQ(lives(1), 3);
  host.player_hit_lose_life(1, 0, 0, 1, 30);
  EXPECT_EQ(lives(1), 2);
  EXPECT_EQ(invuln(1), 30u);
  host.player_hit_lose_life(1, 0, 0, 1, -1);
  EXPECT_EQ(lives(1), 1);
  EXPECT_EQ(invuln(1), 30u);
}

TEST_F(Hits, HitCheckAndExtraLife) {
  const I expected[] = {-3, 0, -3, -3, 0, 0, -3, -3};
  for (I state = 0; state < 8; ++state) {
    seat(0, state, 3, 0);
    EXPECT_EQ(host.player_hit_check(0), expected[state]) << state;
  }
  EXPECT_EQ(host.player_hit_check(2), -1);
  EXPECT_EQ(host.player_hit_check(-1), -1);
  board.mem.set16(kMode, 8);
  EXPECT_EQ(host.player_hit_check(0), 0);
  board.mem.set8(kMostLives, 4);
  seat(0, 5, 3, 0);
  EXPECT_EQ(host.player_life_add(0), 1);
  EXPECT_EQ(lives(0), 4);
  EXPECT_EQ(host.player_life_add(0), 0);
  EXPECT_EQ(lives(0), 4);
}

TEST_F(Hits, Projectiles) {
  board.mem.set16(kInPlay, 2);
  // The screen's edge: |x * 496 / z| = 240 misses, 239.9 hits.
  EXPECT_EQ(projectile(240.0f, 0, 496.0f), 0);
  EXPECT_EQ(lives(1), 3);
  EXPECT_EQ(projectile(239.9f, 0, 496.0f), 1);
  EXPECT_EQ(lives(1), 2);  // sx >= 0: the right-hand seat
  EXPECT_EQ(score(1), 800);  // 100 for the hit, 100 for reaching the screen
  EXPECT_EQ(projectile(0, 183.9f, 496.0f), 1);
  EXPECT_EQ(lives(1), 2);    // invulnerable now
  EXPECT_EQ(score(1), 700);  // and still 100 points
  EXPECT_EQ(projectile(0, 184.0f, 496.0f), 0);
  EXPECT_EQ(projectile(-10.0f, 0, 496.0f), 1);
  EXPECT_EQ(lives(0), 2);
  // One player: the lone seat's byte names the victim; a seat that does not
  // exist gets nothing but the projectile still counts as having reached.
  board.mem.set16(kInPlay, 1);
  board.mem.set8(kLoneSeat, 3);
  EXPECT_EQ(projectile(5.0f, 0, 496.0f), 1);
  EXPECT_EQ(score(3), 1000);
  board.mem.set8(kLoneSeat, 0xFF);
  EXPECT_EQ(projectile(5.0f, 0, 496.0f), 1);
  // Outside a fight every seat is raised back to one life.
  board.mem.set32(kCameraMode, 0);
  seat(0, 5, 0, 0);
  seat(1, 5, -2, 0);
  EXPECT_EQ(projectile(500.0f, 0, 496.0f), 0);
  EXPECT_EQ(lives(0), 1);
  EXPECT_EQ(lives(1), 1);
}

TEST_F(Hits, FourSeatsPassStrikesOnInTurn) {
  host.coop4 = 1;
  std::vector<I> victims;
  for (int k = 0; k < 4; ++k) {
    const I v = host.coop4_victim(0);
    victims.push_back(v);
    board.mem.set32(TestHost::invuln_at(v), 0);
  }
  EXPECT_EQ(victims, (std::vector<I>{1, 2, 3, 0}));
  // Invulnerable seats are skipped; strikes at seat 0 fall on the next in turn.
  board.mem.set32(TestHost::invuln_at(2), 10);
  host.player_hit(0, 0, 0);
  EXPECT_EQ(lives(1), 2);
  host.player_hit(0, 0, 0);
  EXPECT_EQ(lives(2), 3);
  EXPECT_EQ(lives(3), 2);
  host.player_hit(1, 0, 0);
  EXPECT_EQ(lives(0), 2);
  // All seats invulnerable: the asked seat if in play, else the first in play.
  for (I s = 0; s < 4; ++s) board.mem.set32(TestHost::invuln_at(s), 5);
  EXPECT_EQ(host.coop4_victim(1), 1);
  seat(0, 4, 3, 0);
  seat(1, 4, 3, 0);
  EXPECT_EQ(host.coop4_victim(1), 2);
  seat(2, 4, 3, 0);
  seat(3, 4, 3, 0);
  EXPECT_EQ(host.coop4_victim(1), -1);
  host.player_hit(1, 0, 0);  // nobody to strike
  EXPECT_EQ(lives(1), 3);
  // Outside a game the asked seat stays.
  board.mem.set16(kMode, 8);
  EXPECT_EQ(host.coop4_victim(1), 1);
}

TEST(HitShake, ANoticeShakesFortyEightFrames) {
  Board board;
  TestHost host{board};
  board.mem.set32(host.player_rec(1) + 180, 1);
  board.mem.set32(kShakeX, 9);
  for (I frame = 0; frame < 50; ++frame) {
    SCOPED_TRACE(frame);
    host.hit_screen_shake();
    const I g = std::max(47 - frame, 0);
    EXPECT_EQ(board.mem.s32(kShakeTimer), g);
    EXPECT_EQ(board.mem.s32(kShakeX), 0);
    if (g == 0) {
      EXPECT_EQ(board.mem.s32(kShakeY), 0);
      continue;
    }
    // The coprocessor's cosine of g * 6144 times the amplitude g * 48 / 48.
    const float amplitude = static_cast<float>(g) * 48.0f * 0.020833334f;
    const U words[] = {static_cast<U>(g * 6144), std::bit_cast<U>(amplitude)};
    vesk::port::Gxu::Out out;
    board.gxu.call(30, words, 2, out);
    EXPECT_EQ(board.mem.s32(kShakeY), static_cast<I>(std::bit_cast<float>(out.words[0])));
    EXPECT_NEAR(std::bit_cast<float>(out.words[0]),
                amplitude * std::cos(g * 6144 * 2 * std::numbers::pi / 65536), 1e-3 * g);
  }
  EXPECT_EQ(board.mem.u32(host.player_rec(1) + 180), 0u);
}

// A seat's frame in play: the seat-1 task, its scene and camera-drive routines.
struct InPlay : ::testing::Test {
  Board board;
  HitHost host{board};
  U task = 0;
  std::string order;
  void SetUp() override {
    task = host.freshTaskGroup();
    task = host.task_create(0x50B0, 64);
    board.mem.set8(task + 32, 1);
    const U p = host.player_rec(1);
    board.mem.set32(p, 5);
    board.mem.set32(p + 12, 2);
    board.mem.set32(p + 176, 0x40000);
    board.mem.set32(p + 172, 0x41000);
    board.mem.set16(kMode, 4);
    board.mem.set16(kInPlay, 2);
    board.mem.set32(0xA87B0, 0x5300);
    host.define(0x40000, "scene", [this, p](U t) {
      order += "scene ";
      EXPECT_EQ(t, task);
      board.mem.set8(p + 4, 2);  // the shot that follows clears it
    });
    host.define(0x41000, "camera", [this, p](U) { order += board.mem.u8(p + 4) ? "camera " : "late "; });
  }
};

TEST_F(InPlay, SceneCameraThenShot) {
  host.player_in_game_frame(task);
  EXPECT_EQ(order, "scene camera ");
  EXPECT_EQ(board.mem.u8(host.player_rec(1) + 4), 0);
  EXPECT_EQ(board.mem.u32(host.player_rec(1) + 16), 2u);  // lives shown
  EXPECT_EQ(host.hud, "popup");
}

TEST_F(InPlay, OutOfLives) {
  const U p = host.player_rec(1);
  board.mem.set32(p + 12, static_cast<U>(-1));
  board.mem.set32(A::kAmmoInUse, 1);
  host.player_in_game_frame(task);
  EXPECT_EQ(board.mem.u32(p + 12), 0u);
  EXPECT_EQ(board.mem.u32(p), 4u);
  EXPECT_EQ(board.mem.u32(task), 0x5300u);
  EXPECT_EQ(board.mem.s16(kInPlay), 1);
  EXPECT_EQ(host.hud, "ammo popup");
  // In the attract demo the seat keeps a life and stays.
  board.mem.set16(kMode, 3);
  board.mem.set32(p, 5);
  board.mem.set32(p + 12, 0);
  host.player_in_game_frame(task);
  EXPECT_EQ(board.mem.u32(p + 12), 1u);
  EXPECT_EQ(board.mem.u32(p), 5u);
}

TEST_F(InPlay, ThePendingNoticeIsShown) {
  const U p = host.player_rec(1);
  host.player_hit_notice(task);
  board.mem.set32(p + 180, 1);
  board.mem.set32(p + 184, 2);
  host.player_hit_notice(task);
  EXPECT_EQ(host.hud, "notice 1 2");
}

TEST_F(InPlay, HudCallsByPhase) {
  struct Case {
    std::uint8_t phase, previous, prompts;
    U ammo;
    const char* hud;
  };
  const Case cases[] = {
      {1, 0, 0, 1, "sign popup"},       {6, 0, 0, 1, "sign popup"},
      {1, 1, 0, 1, "popup"},            {3, 0, 0, 1, "full ammo popup"},
      {5, 0, 0, 0, "full popup"},       {5, 5, 0, 1, "popup"},
      {4, 4, 0, 1, "blink popup"},      {4, 2, 1, 1, "start blink popup"},
      {2, 2, 0, 1, "lives ammo popup"}, {2, 1, 0, 0, "lives popup"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << int(c.phase) << " " << int(c.previous));
    host.hud.clear();
    board.mem.set8(A::kLetterboxTarget, c.phase);
    board.mem.set8(A::kLetterboxState, c.previous);
    board.mem.set8(A::kLetterboxDone, c.prompts);
    board.mem.set32(A::kAmmoInUse, c.ammo);
    host.player_in_game_frame(task);
    EXPECT_EQ(host.hud, c.hud);
  }
}

}  // namespace
