// The Magician's projectiles: the fireballs' release, flight, aims and hits,
// the closing fade, the trail pieces, the barrage's shots and holder, and the
// intro object.
#include <gtest/gtest.h>

#include <bit>
#include <cmath>

#include "tests/support/camera_path_data.h"
#include "tests/support/magician_stage.h"

namespace {

using vesk::test::MagicianStage;
using U = std::uint32_t;
using I = std::int32_t;
using F = float;
using G = vesk::port::Game<vesk::port::A>;

constexpr U kClosing = 0x74AD0, kTrail = 0x73EE0, kShot = 0x74150, kHolder = 0x74C70;
constexpr U kPlayersPresent = 0x51F4A4;

struct MagicianProjectiles : MagicianStage {
  U fireball(U kind = 0) {
    host.magician_fireball_spawn(boss, kind);
    return host.tasks(0x73010).back();
  }
  bool closing(U task) { return host.runOn(&G::magician_fireball_frame, task); }
  // Path 102, the barrage's ring: a unit step along x at every time.
  void ringPath() {
    vesk::test::writePath(board.rom, 102, 300, 400,
                          {vesk::test::straightKeys(1, 0), vesk::test::straightKeys(0, 0), vesk::test::straightKeys(0, 0)});
    mem.setf32(kSpawn + 80, 0.5f);
    mem.setf32(kSpawn + 84, 100.0f);
  }
  // The two draws the next aim takes, left undrawn.
  std::array<U, 2> nextDraws() {
    const U state = mem.u32(vesk::port::A::kRandState);
    const std::array<U, 2> r = {static_cast<U>(host.rand()), static_cast<U>(host.rand())};
    mem.set32(vesk::port::A::kRandState, state);
    return r;
  }
};

// A closing with 5 steps ending at 30 draws 210, 165, 120 and 75 and ends at
// 30; with no steps it ends at once and is reported; with more steps than
// levels it never ends.
TEST_F(MagicianProjectiles, TheClosingFadesInSteps) {
  struct Case {
    I steps, end;
    std::vector<I> drawn;
    bool ends, reported;
  };
  const Case cases[] = {
      {5, 30, {210, 165, 120, 75}, true, false},
      {0, 30, {}, true, true},
      {-3, 30, {}, true, true},
      {300, 30, std::vector<I>(10, 255), false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.steps);
    fight(4);
    host.magicianFadeSteps = 0;
    mem.set32(kSpawn + 136, static_cast<U>(c.steps));
    mem.set32(kSpawn + 140, static_cast<U>(c.end));
    const U ball = fireball();
    EXPECT_EQ(mem.s32(boss + 796), 1);
    mem.setf32(ball + 148, 1.0f);
    mem.set32(ball, kClosing);
    host.cues.clear();
    std::vector<I> drawn;
    bool ended = false;
    for (int n = 0; n < 10 && !ended; ++n) {
      ended = !closing(ball);
      if (!ended) drawn.push_back(mem.s16(ball + 736));
    }
    EXPECT_EQ(drawn, c.drawn);
    EXPECT_EQ(ended, c.ends);
    EXPECT_EQ(mem.s32(boss + 796), 0) << "counted out in its first closing frame";
    EXPECT_EQ(mem.u32(ball + 88) & 1, 0u);
    EXPECT_EQ(mem.f32(ball + 148), 1.5f);
    EXPECT_EQ(host.cues, (std::vector<U>{0xA01464}));
    EXPECT_EQ(host.magicianFadeSteps, c.reported ? 1 : 0);
  }
}

// A fireball in flight that a shot brings to 0 hit points closes and hits
// no one, though it would have arrived; unshot it arrives and hits the seat.
TEST_F(MagicianProjectiles, AShotFireballClosesAndHitsNoOne) {
  for (bool shot : {true, false}) {
    SCOPED_TRACE(shot);
    fight(4);
    seats(true, true);
    mem.set16(kPlayersPresent, 1);
    mem.setf32(kSpawn + 32, 5.0f);
    host.playerHits.clear();
    const U ball = fireball();
    mem.set16(ball + 96, 2);
    mem.setf32(ball + 936, 1.0f);  // within one step
    if (shot) mem.set32(ball + 88, mem.u32(ball + 88) | 0x100);
    host.runOn(&G::magician_fireball, ball);
    EXPECT_EQ(mem.u32(ball), kClosing);
    EXPECT_EQ(host.playerHits.size(), shot ? 0u : 2u) << "a one-player game hits each seat in play";
  }
}

// Where a fireball hits: by the side of the screen it lands on in a
// two-player game, only a seat in play.
TEST_F(MagicianProjectiles, AFireballHitsTheSeatOnItsSide) {
  struct Case {
    F x;
    bool secondInPlay;
    std::vector<std::array<I, 3>> hits;
  };
  const Case cases[] = {
      {1.0f, true, {{1, 1, 4}}},
      {-1.0f, true, {{0, 1, 4}}},
      {1.0f, false, {}},
  };
  for (const Case& c : cases) {
    fight(4);
    seats(true, c.secondInPlay);
    mem.set16(kPlayersPresent, 2);
    host.playerHits.clear();
    const U ball = fireball();
    mem.setf32(ball + 56, c.x);
    mem.setf32(ball + 64, 4.0f);
    host.magician_fireball_hit(ball);
    EXPECT_EQ(host.playerHits, c.hits) << c.x;
  }
}

// The aims: four fireballs at -164, -82, 82, 164 (the third volley, or any
// with two players), two at -124 and 124, moved by the two draws, at depth 4
// through the camera; on both paths.
TEST_F(MagicianProjectiles, TheAimsOfAVolley) {
  struct Case {
    I players;
    U volley;
    I number, x;
  };
  const Case cases[] = {
      {1, 2, 1, -164}, {1, 2, 2, -82}, {1, 2, 3, 82}, {1, 2, 4, 164}, {2, 0, 4, 164},
      {1, 0, 1, -124}, {1, 1, 2, 124}, {1, 0, 3, 0},
  };
  for (bool on : kPaths)
    for (const Case& c : cases) {
      SCOPED_TRACE(std::to_string(c.volley) + " " + std::to_string(c.number) + (on ? " host" : " arcade"));
      hostPath(on);
      fight(4);
      mem.set16(kPlayers, static_cast<std::uint16_t>(c.players));
      const U ball = fireball();
      mem.set32(ball + 812, c.volley);
      mem.set32(ball + 820, static_cast<U>(c.number));
      const auto [r1, r2] = nextDraws();
      host.magician_fireball_aim(ball);
      const F x = static_cast<F>(c.x + 7 - static_cast<I>(r1 & 15));
      const F y = static_cast<F>(32 + 31 - static_cast<I>(r2 & 63));
      EXPECT_NEAR(mem.f32(ball + 928), x * 4.0f / 496.0f, 1e-5f);
      EXPECT_NEAR(mem.f32(ball + 932), y * 4.0f / 496.0f, 1e-5f);
      EXPECT_EQ(mem.f32(ball + 936), 4.0f);
    }
}

// The third volley's fireballs and every fireball with two players fly at
// 0.75 of the speed.
TEST_F(MagicianProjectiles, TheThirdVolleyFliesSlower) {
  struct Case {
    I players;
    U volley;
    F step;
  };
  for (const Case& c : {Case{1, 0, 2.0f}, Case{1, 2, 1.5f}, Case{2, 0, 1.5f}}) {
    fight(4);
    mem.set16(kPlayers, static_cast<std::uint16_t>(c.players));
    mem.setf32(kSpawn + 32, 2.0f);
    const U ball = fireball();
    mem.set32(ball + 812, c.volley);
    mem.set16(ball + 96, 2);
    mem.setf32(ball + 936, 100.0f);
    host.runOn(&G::magician_fireball, ball);
    EXPECT_NEAR(mem.f32(ball + 40), c.step, 1e-5f) << c.players << " " << c.volley;
  }
}

// The growth waits out the delay, then steps the model (7102 and 7353 go on
// to 7339) and grows the scale to full.
TEST_F(MagicianProjectiles, FireGrowsAfterItsDelay) {
  fight(4);
  mem.set32(boss + 812, 2);
  const U ball = fireball(1);
  EXPECT_EQ(mem.s32(ball + 816), 35) << "the third volley's delay";
  mem.set16(ball + 96, 9);  // an act of growth and drawing only
  int first = 0;
  for (int n = 1; n <= 40 && first == 0; ++n) {
    host.runOn(&G::magician_fireball, ball);
    if (mem.u32(ball + 84) != 7064) first = n;
  }
  EXPECT_EQ(first, 35);
  std::vector<F> scales;
  for (int n = 0; n < 4; ++n) {
    scales.push_back(mem.f32(ball + 148));
    host.runOn(&G::magician_fireball, ball);
  }
  EXPECT_EQ(scales, (std::vector<F>{0.5f, 1.0f, 1.5f, 2.0f}));
  for (U model : {7102u, 7353u}) {
    mem.set32(ball + 84, model);
    host.runOn(&G::magician_fireball, ball);
    EXPECT_EQ(mem.u32(ball + 84), 7339u);
  }
}

// A trail piece of a solid fireball is drawn 32 frames and ends in its 33rd.
TEST_F(MagicianProjectiles, ATrailPieceLivesThirtyThreeFrames) {
  fight(4);
  const U ball = fireball();
  host.fireball_trail_copy(ball);
  const U piece = host.tasks(kTrail).back();
  EXPECT_EQ(mem.f32(piece + 148), 0.15f);
  const F share = mem.f32(piece + 136) / 0.0015f;  // 1 to 4 steps of 0.0015
  EXPECT_NEAR(share, std::round(share), 1e-4f);
  EXPECT_GE(share, 0.9f);
  EXPECT_LE(share, 4.1f);
  int frames = 0;
  while (host.runOn(&G::fireball_trail, piece)) ++frames;
  EXPECT_EQ(frames, 32);
  EXPECT_GT(mem.f32(piece + 124), 0.0f) << "rising";
}

// When the boss leaves the barrage every shot closes at once at full scale;
// the holder ends once no shot is alive.
TEST_F(MagicianProjectiles, LeavingTheBarrageClosesEveryShot) {
  ringPath();
  fight(6, 2);
  host.magician_barrage_spawn(boss);
  const U holder = host.tasks(kHolder).back();
  for (U role : {1u, 3u, 5u}) host.magician_barrage_shot(boss, host.body_find_part(boss, role));
  mem.set32(boss + 796, 3);
  const auto shots = host.tasks(kShot);
  ASSERT_EQ(shots.size(), 3u);
  for (U s : shots) ASSERT_TRUE(host.runOn(&G::magician_barrage_shot_frame, s));
  EXPECT_TRUE(host.runOn(&G::magician_barrage_projectile, holder));
  mem.set16(boss + 92, 3);
  for (U s : shots) {
    host.runOn(&G::magician_barrage_shot_frame, s);
    EXPECT_EQ(mem.u32(s), kClosing);
    EXPECT_EQ(mem.f32(s + 148), 1.75f);
  }
  for (U s : shots) closing(s);
  EXPECT_EQ(mem.s32(boss + 796), 0);
  EXPECT_FALSE(host.runOn(&G::magician_barrage_projectile, holder));
}

// A barrage shot strikes its target seat when it is 0 or 1, nobody else; a
// shot brought to 0 hit points closes before it strikes.
TEST_F(MagicianProjectiles, ABarrageShotStrikesOnlySeatsBelowTwo) {
  ringPath();
  for (U seat : {0u, 1u, 2u}) {
    fight(6, 2);
    host.playerHits.clear();
    host.magician_barrage_shot(boss, host.body_find_part(boss, 1));
    const U shot = host.tasks(kShot).back();
    mem.set8(shot + 744, static_cast<std::uint8_t>(seat));
    mem.set16(shot + 96, 6);
    host.runOn(&G::magician_barrage_shot_frame, shot);
    EXPECT_EQ(mem.u32(shot), kClosing);
    EXPECT_EQ(host.playerHits.size(), seat < 2 ? 1u : 0u) << seat;
  }
  fight(6, 2);
  host.playerHits.clear();
  host.magician_barrage_shot(boss, host.body_find_part(boss, 1));
  const U shot = host.tasks(kShot).back();
  for (int k = 0; k < 2; ++k) {
    mem.set32(shot + 88, mem.u32(shot + 88) | 0x100);
    host.runOn(&G::magician_barrage_shot_frame, shot);
  }
  EXPECT_EQ(mem.u32(shot), kClosing) << "two hit points, two shots";
  EXPECT_EQ(mem.u32(shot + 88) & 1, 0u);
  EXPECT_TRUE(host.playerHits.empty());
}

// The intro object follows the figure's hand, is thrown after frame 67 to
// its mark, raises the arrival flag there and closes 45 frames later.
TEST_F(MagicianProjectiles, TheIntroObjectFliesToItsMark) {
  spawn(1, kIntroSpawn);
  mem.setf32(kIntroSpawn + 8, 5000.0f);  // there in one frame
  mem.setf32(kIntroSpawn + 12, 2.0f);
  host.magician_intro_object_spawn(boss);
  const U object = host.tasks(0x739D0).back();
  mem.setf32(boss + 568, 3.0f);
  mem.set16(boss + 244, 67);
  host.runOn(&G::magician_intro_object, object);
  EXPECT_EQ(mem.f32(object + 32), 3.0f) << "in the hand";
  EXPECT_EQ(mem.s16(object + 96), 0);
  mem.set16(boss + 244, 68);
  host.cues.clear();
  host.runOn(&G::magician_intro_object, object);
  EXPECT_EQ(host.cues, (std::vector<U>{0xA01239}));
  EXPECT_EQ(mem.u32(object + 928), 0xC48B119Au);
  EXPECT_EQ(mem.u32(object + 936), 0x44FD72E1u);
  EXPECT_EQ(mem.s16(object + 96), 2);
  EXPECT_EQ(mem.u8(kStageFlags + 0xE2), 1);
  int frames = 0;
  while (mem.u32(object) != kClosing && frames < 100) {
    host.runOn(&G::magician_intro_object, object);
    ++frames;
  }
  EXPECT_EQ(frames, 45);
}

}  // namespace
