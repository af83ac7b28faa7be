// Shot, muzzle and reload effects: a shot's streak and flash by seat, style
// and co-op ring; the hit flash by surface kind; the muzzle flash's place and
// PC Mode's tenths; the caaat piece and the magazine falling to their ends.
#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <string>
#include <vector>

#include "tests/support/effect_host.h"

namespace {

using vesk::port::A;
using vesk::test::Board;
using vesk::test::EffectHost;
using vesk::test::modelRun;
using U = std::uint32_t;
using I = std::int32_t;
using F = float;

constexpr U kStreak = 0x95630, kShotFlash = 0x95140, kHitFlash = 0x30E50, kMuzzle = 0x44CF0, kCaaat = 0x44D80;
constexpr U kShooter = 0x510000;
constexpr U kActor = 0x510400;
constexpr U kMagazine = 0x511000;
constexpr U kFlashModels = 0xCA738;

struct ShotEffects : ::testing::Test {
  Board board;
  EffectHost game{board};
  // The camera turned 30 degrees about y and moved: world to view, and back.
  std::array<F, 12> camera{}, inverse{};

  void SetUp() override {
    game.heap_reset();
    const F c = std::cos(0.5235988f), s = std::sin(0.5235988f);
    camera = {c, 0, -s, 0, 1, 0, s, 0, c, 0, 0, 0};
    inverse = {c, 0, s, 0, 1, 0, -s, 0, c, 0, 0, 0};
    const F t[3] = {4, 5, -6};  // the camera's place in the world
    for (U j = 0; j < 3; ++j) {
      inverse[9 + j] = t[j];
      camera[9 + j] = -(t[0] * camera[j] + t[1] * camera[3 + j] + t[2] * camera[6 + j]);
    }
    vesk::test::loadMatrix(game, inverse, 1);
    vesk::test::loadMatrix(game, camera);
    for (U b = 0; b < 4; ++b) board.mem.set32(kFlashModels + 4 * b, 0x700 + 0x10 * b);
    board.mem.set32(A::kCameraSlot, 2);
    board.mem.set32(A::kCameraSlots + 2 * 340 + 116, 0x0345);
    game.coproCalls.clear();
  }
  void aim(I seat, int x, int y) {
    board.mem.set8(kShooter + 32, static_cast<std::uint8_t>(seat));
    board.mem.set16(game.player_rec(seat) + 52, static_cast<std::uint16_t>(x));
    board.mem.set16(game.player_rec(seat) + 54, static_cast<std::uint16_t>(y));
  }
  // A world direction in view terms (the camera's rotation only).
  std::array<F, 3> inView(std::array<F, 3> v) {
    std::array<F, 3> r{};
    for (U j = 0; j < 3; ++j) r[j] = v[0] * camera[j] + v[1] * camera[3 + j] + v[2] * camera[6 + j];
    return r;
  }
  std::array<F, 3> at(U record, U offset) {
    return {board.mem.f32(record + offset), board.mem.f32(record + offset + 4), board.mem.f32(record + offset + 8)};
  }
};

TEST_F(ShotEffects, CentreShotFliesIntoTheScreen) {
  aim(0, 0, 0);
  game.shot_effect(kShooter);
  const U streak = game.last(kStreak), flash = game.last(kShotFlash);
  ASSERT_NE(streak, 0u);
  ASSERT_NE(flash, 0u);
  const auto v = inView(at(streak, 88));
  EXPECT_NEAR(v[0], 0, 1e-4);
  EXPECT_NEAR(v[1], 0, 1e-4);
  EXPECT_NEAR(v[2], 20, 1e-4);
  // Starts at depth 1 in front of the camera, heading along the line of sight.
  const auto start = at(streak, 32);
  EXPECT_NEAR(start[0], 4 - std::sin(0.5235988f), 1e-5);
  EXPECT_NEAR(start[2], -6 + std::cos(0.5235988f), 1e-5);
  const auto flashAt = at(flash, 56);
  EXPECT_NEAR(flashAt[0], 0, 1e-5);
  EXPECT_NEAR(flashAt[1], 0, 1e-5);
  EXPECT_NEAR(flashAt[2], 1, 1e-5);
  EXPECT_EQ(board.mem.u32(streak + 52), 0x0345u);
  EXPECT_EQ(board.mem.u32(streak + 84), 0x660u);
  EXPECT_EQ(board.mem.u32(flash + 84), 0x700u);
  // The streak: 60 frames of 20 units, its roll a sixteenth a frame.
  game.models.clear();
  EXPECT_EQ(game.runToEnd(streak, &EffectHost::shot_effect_debris), 61);
  EXPECT_EQ(game.models, std::vector<U>(60, 0x660));
  const auto end = at(streak, 32);
  EXPECT_NEAR(std::hypot(end[0] - start[0], end[2] - start[2]), 1200, 0.05);
  EXPECT_EQ(board.mem.u32(streak + 52) & 0xFFFF, (0x0345u + 60 * 0x1000) & 0xFFFF);
  // The flash: ten models from its first, ending after the tenth draw.
  game.models.clear();
  EXPECT_EQ(game.runToEnd(flash, &EffectHost::shot_effect_flash), 10);
  EXPECT_EQ(game.models, modelRun(0x700, 0x709));
}

// The style: the seat, or with characters on the picked character's (1 and
// 2 give styles 0 and 1); four-seat co-op draws seats 2 and 3 in style 1
// and lists them in the rings.
TEST_F(ShotEffects, StyleBySeatCharacterAndCoop) {
  struct Case {
    const char* what;
    I seat;
    bool pc, coop;
    I character;
    U streakModel, flashModel;
  } cases[] = {
      {"seat 1", 1, false, false, 0, 0x661, 0x710},
      {"PC seat 0 with character 2", 0, true, false, 2, 0x661, 0x710},
      {"PC seat 1 with character 1", 1, true, false, 1, 0x660, 0x700},
      {"PC seat 3 with character 0", 3, true, false, 0, 0x661, 0x730},
      {"seat 2 without co-op", 2, false, false, 0, 0x660, 0x720},
      {"co-op seat 3", 3, false, true, 0, 0x661, 0x710},
  };
  for (const Case& c : cases) {
    game.pcMode = c.pc;
    game.coop4 = c.coop;
    game.seatCharacters[static_cast<U>(c.seat)] = c.character;
    aim(c.seat, 10, -20);
    game.shot_effect(kShooter);
    EXPECT_EQ(board.mem.u32(game.last(kStreak) + 84), c.streakModel) << c.what;
    EXPECT_EQ(board.mem.u32(game.last(kShotFlash) + 84), c.flashModel) << c.what;
  }
}

TEST_F(ShotEffects, CoopRingsKeepTheLastFourShots) {
  game.coop4 = 1;
  std::vector<U> streaks, flashes;
  for (U shot = 0; shot < 5; ++shot) {
    board.mem.set32(A::kFrameCounter, 100 + shot);
    aim(3, 0, 0);
    game.shot_effect(kShooter);
    streaks.push_back(game.last(kStreak));
    flashes.push_back(game.last(kShotFlash));
    // One entry in each ring a shot.
    EXPECT_EQ(board.mem.u8(A::kStreakRingNext), shot + 1);
    EXPECT_EQ(board.mem.u8(A::kShotFlashRingNext), shot + 1);
  }
  const U want[4] = {4, 1, 2, 3};  // the 5th shot in the 1st shot's entry
  for (U i = 0; i < 4; ++i) {
    EXPECT_EQ(board.mem.u32(A::kStreakRing + 8 * i), streaks[want[i]]) << i;
    EXPECT_EQ(board.mem.u32(A::kShotFlashRing + 8 * i), flashes[want[i]]) << i;
    EXPECT_EQ(board.mem.u32(A::kStreakRing + 8 * i + 4), 3 | ((100 + want[i]) << 8)) << i;
  }
  // Seats 0 and 1 are not listed.
  aim(1, 0, 0);
  game.shot_effect(kShooter);
  EXPECT_EQ(board.mem.u8(A::kStreakRingNext), 5);
}

TEST_F(ShotEffects, HitFlashBySurfaceKind) {
  // The shot result's direction turns the flash.
  const U r = game.shot_result_rec(1);
  board.mem.setf32(r + 24, -1);
  board.mem.setf32(r + 28, 0);
  board.mem.setf32(r + 32, 0);
  struct Case {
    I kind;
    std::vector<U> models;
    F scale;
    U cue;
  } cases[] = {{3, modelRun(0x8B, 0x9E), 1.5f, 0xA0120A},
               {5, modelRun(0x415, 0x428), 0.5f, 0xA0125F},
               {1, modelRun(0x75, 0x88), 1.5f, 0xA0120A},
               {7, modelRun(0x75, 0x88), 1.5f, 0xA0120A}};
  for (const Case& c : cases) {
    game.models.clear();
    game.cues.clear();
    game.coproCalls.clear();
    game.shot_flash_spawn(0, 0, 12, 1, c.kind);
    const U t = game.last(kHitFlash);
    EXPECT_NEAR(board.mem.u32(t + 48), 0x4000u, 1) << c.kind;  // the heading of -x
    EXPECT_EQ(game.runToEnd(t, &EffectHost::shot_flash), 21) << c.kind;
    EXPECT_EQ(game.models, c.models) << c.kind;
    EXPECT_EQ(game.cues, std::vector<U>{c.cue}) << c.kind;
    const auto scales = game.callsOf(19);
    ASSERT_FALSE(scales.empty());
    EXPECT_EQ(std::bit_cast<F>(scales[0][0]), c.scale) << c.kind;
  }
  // Two nearer than the hit point, in the world.
  const auto near = at(game.last(kHitFlash), 32);
  EXPECT_NEAR(near[0], 4 - 10 * std::sin(0.5235988f), 1e-4);
  EXPECT_NEAR(near[2], -6 + 10 * std::cos(0.5235988f), 1e-4);
  // Kind 4 has no models: no task, no sound.
  game.made.clear();
  game.cues.clear();
  game.shot_flash_spawn(0, 0, 12, 1, 4);
  EXPECT_TRUE(game.made.empty());
  EXPECT_TRUE(game.cues.empty());
}

// A seed whose next random number is k modulo 10.
U seedFor(U k) {
  for (U s = 1;; ++s)
    if (((s * 1103515245u + 12345u) >> 16) % 10 == k) return s;
}

TEST_F(ShotEffects, MuzzleFlashAboveItsEntry) {
  const U entry = 0xAFBE0 + 24 * 2;
  board.mem.setf32(entry, 10);
  board.mem.setf32(entry + 4, 20);
  board.mem.setf32(entry + 8, 30);
  board.mem.set32(entry + 16, 0);
  struct Case {
    bool host;
    U first;
    F side;
  } cases[] = {{false, 0, -0.5f}, {false, 9, 0.4f}, {true, 9, 0.4f}, {true, 5, 0.0f}};
  for (const Case& c : cases) {
    game.bossMode = c.host;
    game.made.clear();
    board.mem.set32(A::kRandState, seedFor(c.first));
    game.muzzle_flash_spawn(2);
    const U m = game.last(kMuzzle);
    const auto p = at(m, 32);
    EXPECT_NEAR(p[0], 10 + c.side, 1e-5) << c.first << (c.host ? " host" : "");
    EXPECT_GE(p[1], 20 + 11.5f);
    EXPECT_LE(p[1], 20 + 12.4f + 1e-5f);
    EXPECT_EQ(p[2], 30.0f);
  }
  // Heights step by tenths over the second draw.
  game.bossMode = 0;
  std::vector<F> heights;
  for (U s = 1; heights.size() < 10 && s < 100000; ++s) {
    board.mem.set32(A::kRandState, s);
    game.muzzle_flash_spawn(2);
    const F h = board.mem.f32(game.last(kMuzzle) + 36) - 20;
    if (std::find(heights.begin(), heights.end(), h) == heights.end()) heights.push_back(h);
  }
  std::sort(heights.begin(), heights.end());
  ASSERT_EQ(heights.size(), 10u);
  for (U k = 0; k < 10; ++k) EXPECT_NEAR(heights[k], 11.5 + 0.1 * k, 1e-5);
  // Models 57..71 by 2, ending in the 9th frame.
  game.models.clear();
  EXPECT_EQ(game.runToEnd(game.last(kMuzzle), &EffectHost::muzzle_flash), 9);
  EXPECT_EQ(game.models, modelRun(57, 71, 2));
}

// PC Mode and boss mode take a tenth as a multiplication by the float 0.1:
// for 9 that is 0.90000004, against 0.89999998 by division.
TEST_F(ShotEffects, TenthsByMultiplicationOnTheHostPath) {
  EXPECT_EQ(std::bit_cast<U>(game.effect_share(9, 10)), std::bit_cast<U>(0.9f));
  game.bossMode = 1;
  EXPECT_EQ(std::bit_cast<U>(game.effect_share(9, 10)), std::bit_cast<U>(0.90000004f));
  EXPECT_NE(std::bit_cast<U>(0.90000004f), std::bit_cast<U>(0.9f));
  // A hundredth: the same in both forms for the caaat piece's 0..4.
  for (U r = 0; r < 5; ++r) {
    game.bossMode = 0;
    const F divided = game.effect_share(r, 100);
    game.bossMode = 1;
    EXPECT_EQ(game.effect_share(r, 100) + 0.35f, divided + 0.35f) << r;
  }
}

TEST_F(ShotEffects, CaaatPieceFallsToItsActorsHeight) {
  board.mem.setf32(kActor + 36, 3);
  board.mem.set32(kActor + 48, 0);
  // Spawned below the actor's height: it ends at once, unseen.
  const std::array<F, 12> identity = {1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0};
  vesk::test::loadMatrix(game, identity, 1);
  game.caaat_piece_spawn(kActor, std::bit_cast<U>(1.0f), std::bit_cast<U>(2.0f), std::bit_cast<U>(5.0f));
  EXPECT_EQ(game.runToEnd(game.last(kCaaat), &EffectHost::caaat_piece), 1);
  EXPECT_TRUE(game.models.empty());
  // From above it rises, falls and ends in the first frame not above 3.
  game.caaat_piece_spawn(kActor, std::bit_cast<U>(1.0f), std::bit_cast<U>(4.0f), std::bit_cast<U>(5.0f));
  const U c = game.last(kCaaat);
  const F rise = board.mem.f32(c + 92);
  EXPECT_GE(rise, 0.35f);
  EXPECT_LE(rise, 0.39f + 1e-6f);
  EXPECT_NEAR(board.mem.f32(c + 88), 0.1f, 1e-6);
  EXPECT_NEAR(board.mem.f32(c + 96), -0.1f, 1e-6);
  const int frames = game.runToEnd(c, &EffectHost::caaat_piece);
  EXPECT_GT(frames, 20);
  EXPECT_EQ(game.models, std::vector<U>(static_cast<std::size_t>(frames - 1), 0x6A));
  EXPECT_FALSE(board.mem.f32(c + 36) > 3);
}

TEST_F(ShotEffects, MagazineFallsUntilTheFloorOrFrame120) {
  struct Case {
    const char* what;
    F floor, height;
    int frames;
  } cases[] = {{"onto the floor", 0, 0.1f, 4}, {"far above", -1000, 10, 120}};
  for (const Case& c : cases) {
    board.mem.setf32(A::kDefaultFloor, c.floor);
    for (U k = 0; k < 968; k += 4) board.mem.set32(kMagazine + k, 0);
    board.mem.setf32(kMagazine + 36, c.height);
    game.models.clear();
    EXPECT_EQ(game.runToEnd(kMagazine, &EffectHost::magazine_drop), c.frames) << c.what;
    // Drawn also in the frame it ends in.
    EXPECT_EQ(game.models, std::vector<U>(static_cast<std::size_t>(c.frames), 0x3F4)) << c.what;
  }
}

}  // namespace
