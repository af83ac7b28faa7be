// A fight on a board without a ROM: four kind-0 zombies walk in against two
// seats; the first two take the attack places 0 and 1, the others queue at
// places 2 and 3; strikes land at their hit frame and cost lives, the hit
// pop-ups show, and the frame log and the HUD picture are printed.
//
// The services of the attack places, the bodies and the motions stand in the
// host: a waiting place is the first free place of the table, an attack place
// is taken by an enemy that holds place 0 or 1, a motion's frame advances by
// one a frame and the motion ends after 24 frames, and the seats' frames of
// invulnerability count down as the input task would count them.
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <string>
#include <vector>

#include "tests/support/ai_stage.h"

namespace {

using vesk::port::A;
using vesk::test::Board;
using vesk::test::TestHost;
using U = std::uint32_t;
using I = std::int32_t;
namespace ai = vesk::test::ai;

constexpr U kFirst = 0x560000, kStride = 0x400, kZombies = 4;
constexpr U kEnemyMain = 0x77410, kWaitCamera = 0x77350, kKind0 = 0x77110;
constexpr U kSecondPoint = 0x531100;
constexpr U kHud = 0x1000000;
constexpr I kMotionFrames = 24;

struct FightHost : TestHost {
  std::vector<std::string> log;
  I frame = 0;
  explicit FightHost(Board& b) : TestHost(b) {
    define(kKind0, "kind000_enemy_spawn", [this](U o) { kind000_enemy_spawn(o); });
    define(0x6290, "player_hit_notice", [this](U t) { player_hit_notice(t); });
    define(kEnemyMain, "enemy_main", [this](U o) { enemy_main(o); });
    define(0x77B20, "enemy_ai", [this](U o) { enemy_ai(o); });
    define(0x78B70, "enemy_ai_motion", [this](U o) { enemy_ai_motion(o); });
    // The camera has stopped: the AI takes the zombie from its waiting place.
    define(kWaitCamera, "enemy_wait_camera_stop", [this](U o) {
      attack_slot_take_waiting(o);
      const U place = A::kAttackPlaces + 20 * static_cast<U>(mem.s8(o + 743));
      mem.setf32(o + 928, mem.f32(place + 8));
      mem.setf32(o + 936, mem.f32(place + 16));
      mem.set32(o + 88, mem.u32(o + 88) | 1);
      mem.set16(o + 92, 1);
      mem.set32(o, kEnemyMain);
      enemy_ai_walk_start(o);
    });
  }
  void note(const std::string& s) { log.push_back("frame " + std::to_string(frame) + ": " + s); }
  static I zombie(U obj) { return static_cast<I>((obj - kFirst) / kStride); }
  void start(U obj, U motion, I at) {
    mem.set16(obj + 208, static_cast<std::uint16_t>(motion));
    mem.set16(obj + 244, static_cast<std::uint16_t>(at));
    mem.set8(obj + 965, 0);
  }
  void body_init(U obj, I, U motion) override { start(obj, motion, 0); }
  void creature_type_setup(U) override {}
  void set_motion(U obj, U motion) override { start(obj, motion, 0); }
  void set_motion_blend(U obj, U motion, I at, I) override { start(obj, motion, at); }
  void shadow_setup(F) override {}
  void object_draw(U) override {}
  I depth_list_add(U) override { return 0; }
  I attacker_list_add(U) override { return 0; }
  I enemy_wait_camera_stop(U) override { return 0; }
  I attack_slot_take_waiting(U obj) override {
    for (U p = 0; p < 13; ++p) {
      const U at = A::kAttackPlaces + 20 * p;
      if (mem.u8(at) != 0) continue;
      mem.set8(at, 1);
      mem.set32(at + 4, obj);
      mem.set8(obj + 743, static_cast<std::uint8_t>(p));
      note("zombie " + std::to_string(zombie(obj)) + " waits at place " + std::to_string(p));
      return 1;
    }
    return 0;
  }
  I enemy_attack_slot_take(U obj) override { return mem.s8(obj + 743) >= 0 && mem.s8(obj + 743) < 2 ? 1 : 0; }
  I enemy_target_distance(U) override { return 0; }
  void player_hit(I seat, I notice, I kind) override {
    U striker = 0;
    for (U k = 0; k < kZombies; ++k)
      if (mem.s16(kFirst + kStride * k + 92) == 8 && mem.s8(kFirst + kStride * k + 744) == seat)
        striker = kFirst + kStride * k;
    const I before = mem.s32(player_rec(seat) + 12);
    TestHost::player_hit(seat, notice, kind);
    note("zombie " + std::to_string(zombie(striker)) + " strikes seat " + std::to_string(seat) + " at motion frame " +
         std::to_string(mem.s16(striker + 244)) + ": lives " + std::to_string(before) + " -> " +
         std::to_string(mem.s32(player_rec(seat) + 12)));
  }
};

struct FightDemo : ::testing::Test {
  Board board;
  FightHost host{board};
  U seatTask[2] = {0x532000, 0x532100};
  void SetUp() override {
    auto& m = board.mem;
    host.rand_seed(1);
    host.freshTaskGroup();
    ai::tables(board, host);
    // Walking rows move 1.5 a frame, closing in 1.
    m.setf32(ai::kRows + 8 * 1 + 4, 1.5f);
    for (U k = 0; k < 8; ++k) m.setf32(ai::kAttacks + 24 * k + 8, 1.0f);
    // Two seats in play, three lives each, 20 apart; the places 0 and 1 in
    // front of them, 2 and 3 behind.
    m.set16(A::kMode, 4);
    m.set32(A::kCameraMode, 2);
    m.set8(A::kLetterboxTarget, 2);
    m.set8(A::kLetterboxState, 2);
    m.set16(A::kPlayersInPlay, 2);
    m.set16(A::kPlayersPresent, 2);
    m.set32(A::kAmmoInUse, 1);
    m.set8(A::kMostLives, 3);
    m.set32(host.player_rec(1) + 188, kSecondPoint);
    m.setf32(kSecondPoint + 32, 20);
    const float places[4][2] = {{-5, 30}, {25, 30}, {-5, 60}, {25, 60}};
    for (U p = 0; p < 4; ++p) {
      m.setf32(A::kAttackPlaces + 20 * p + 8, places[p][0]);
      m.setf32(A::kAttackPlaces + 20 * p + 16, places[p][1]);
    }
    for (I s = 0; s < 2; ++s) {
      const U r = host.player_rec(s), t = seatTask[s];
      m.set8(t + 32, static_cast<std::uint8_t>(s));
      m.set32(r, 5);
      m.set32(r + 12, 3);
      m.set32(r + 16, 3);
      m.set32(r + 172, 0x6290);  // the camera drive of a fight: the hit notice
      m.set32(r + 176, A::kNoExit);
      m.set8(r + 61, 6);
      for (U j = 0; j < 3; ++j) m.set8(A::kLifeSlots + 10 * static_cast<U>(s) + 2 * j, 1);
    }
    for (U k = 0; k < kZombies; ++k) {
      const U o = kFirst + kStride * k;
      m.set16(o + 112, 100);
      m.set8(o + 743, 0xFF);
      m.set8(o + 744, 0xFF);
      m.setf32(o + 32, 10.0f * static_cast<float>(k));
      m.setf32(o + 40, 110.0f + 10.0f * static_cast<float>(k));
      m.set32(o, kKind0);
    }
  }
  // One frame: the zombies' routines, the motions' stand-in, the seats and
  // the shake task.
  void frame() {
    ++host.frame;
    auto& m = board.mem;
    for (U k = 0; k < kZombies; ++k) {
      const U o = kFirst + kStride * k;
      host.run(m.u32(o), o);
      const I f = m.s16(o + 244) + 1;
      m.set16(o + 244, static_cast<std::uint16_t>(f));
      if (f >= kMotionFrames) m.set8(o + 965, 0x10);
    }
    for (I s = 0; s < 2; ++s) {
      const U inv = TestHost::invuln_at(s);
      if (m.s32(inv) > 0) m.set32(inv, m.u32(inv) - 1);
      const bool shown = m.u8(A::kPopups + 8 * static_cast<U>(s)) != 0;
      if (m.u32(host.player_rec(s)) == 5) host.player_in_game_frame(seatTask[s]);
      if (!shown && m.u8(A::kPopups + 8 * static_cast<U>(s)) != 0)
        host.note("seat " + std::to_string(s) + "'s hit pop-up shows");
    }
    host.hit_screen_shake();
  }
  // The HUD layer's cells after all draws: O a lit sprite, - a plain one or
  // an erased cell, for rows 36 to 47.
  std::string picture() {
    std::array<std::string, 12> rows;
    rows.fill(std::string(62, ' '));
    for (const auto& d : host.draws) {
      if (d.args.empty() || d.args[0] != kHud) continue;
      const bool lit = d.hook == "sprite_draw_anim" || d.hook == "sprite_place";
      const std::size_t at = lit ? 3 : 1;
      if (d.args.size() < at + 2) continue;
      const auto x = d.args[at], y = d.args[at + 1] - 36;
      if (x >= 0 && x < 62 && y >= 0 && y < 12) rows[static_cast<std::size_t>(y)][static_cast<std::size_t>(x)] = lit ? 'O' : '-';
    }
    std::string out;
    for (const auto& r : rows) out += "|" + r + "|\n";
    return out;
  }
};

TEST_F(FightDemo, FourZombiesAgainstTwoSeats) {
  auto& m = board.mem;
  for (int k = 0; k < 700; ++k) frame();
  for (const auto& line : host.log) std::printf("%s\n", line.c_str());
  std::printf("lives: seat 0 %d, seat 1 %d; pop-ups: seat 0 %u, seat 1 %u\n", m.s32(host.player_rec(0) + 12),
              m.s32(host.player_rec(1) + 12), m.u8(A::kPopups), m.u8(A::kPopups + 8));
  std::printf("HUD layer, rows 36 to 47:\n%s", picture().c_str());

  // The first two zombies hold the attack places, the others queue behind.
  for (U p = 0; p < 4; ++p) EXPECT_EQ(m.u32(A::kAttackPlaces + 20 * p + 4), kFirst + kStride * p) << p;
  for (U k = 2; k < 4; ++k) EXPECT_EQ(m.s16(kFirst + kStride * k + 92), 4) << "zombie " << k << " waits for a place";
  // Strikes came from the attack places only, each at the hit frame 12.
  int strikes = 0;
  for (const auto& line : host.log) {
    if (line.find("strikes") == std::string::npos) continue;
    ++strikes;
    EXPECT_NE(line.find("at motion frame 12"), std::string::npos) << line;
    EXPECT_TRUE(line.find("zombie 0 strikes seat 0") != std::string::npos ||
                line.find("zombie 1 strikes seat 1") != std::string::npos)
        << line;
  }
  EXPECT_GE(strikes, 2);
  // Each taken strike's notice shows the seat's pop-up the frame after.
  for (std::size_t k = 0; k + 1 < host.log.size(); ++k) {
    if (host.log[k].find("strikes seat") == std::string::npos) continue;
    const std::string seat = host.log[k].substr(host.log[k].find("strikes seat ") + 13, 1);
    bool shown = false;
    for (std::size_t j = k + 1; j < host.log.size() && j < k + 4; ++j)
      shown = shown || host.log[j].find("seat " + seat + "'s hit pop-up shows") != std::string::npos;
    EXPECT_TRUE(shown) << host.log[k];
  }
  EXPECT_LT(m.s32(host.player_rec(0) + 12), 3);
  EXPECT_LT(m.s32(host.player_rec(1) + 12), 3);
  EXPECT_FALSE(m.fault);
}

}  // namespace
