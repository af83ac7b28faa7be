// The Hangedman's flight moves: the flap and its bat window, the rejoin, the
// hover on its path and its waits, the point around the camera, the return,
// the flight away and the reappearance, the angles and the turn.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "tests/support/hangedman_stage.h"
#include "tests/support/rand_peek.h"

namespace {

using vesk::test::HangedmanStage;
using U = std::uint32_t;
using I = std::int32_t;
using F = float;
using G = vesk::port::Game<vesk::port::A>;

constexpr U kBatsLeave = 0x51EA05, kHidden = 0x51EA02, kArrived = 0x51EA07, kRejoined = 0x51EA01;
constexpr U kMayReturn = 0x51EA09, kMaySpeak = 0x51EA06, kMayDive = 0x51EA08, kLoneSeat = 0x51F700;

struct HangedmanMoves : HangedmanStage {
  void TearDown() override { vesk::port::gBossHold.store(nullptr); }
  // The expected point around the camera: the camera plus v turned about y,
  // a quarter turn taking (x, y, z) to (-z, y, x) as the coprocessor turns.
  static std::array<F, 3> around(const std::array<F, 3>& cam, U angle, const std::array<F, 3>& v) {
    const double a = 2 * std::numbers::pi * static_cast<double>(angle & 0xFFFF) / 65536;
    const double c = std::cos(a), s = std::sin(a);
    return {static_cast<F>(cam[0] + c * v[0] - s * v[2]), cam[1] + v[1], static_cast<F>(cam[2] + s * v[0] + c * v[2])};
  }
  static void near(const std::array<F, 3>& got, const std::array<F, 3>& want) {
    for (int k = 0; k < 3; ++k) EXPECT_NEAR(got[k], want[k], 0.05f) << k;
  }
};

// With no swarm bat left the flap ends on its first frame with a target:
// the cue, the bats' flag, then 120 harmless frames before the rejoin.
TEST_F(HangedmanMoves, AFlapWithoutBatsEndsAtOnce) {
  fight(4);
  mem.set32(boss + 812, 0);
  host.target = 255;
  run(&G::hangedman_flap);
  EXPECT_EQ(step(), 1) << "waits for a target";
  host.target = 1;
  run(&G::hangedman_flap);
  EXPECT_EQ(host.cues, std::vector<U>{0xA0120D});
  EXPECT_EQ(mem.u8(kBatsLeave), 1);
  EXPECT_EQ(step(), 10);
  int frames = 0;
  while (state() == 4 && frames < 500) {
    run(&G::hangedman_flap);
    ++frames;
    if (state() == 4) {
      EXPECT_EQ(bossFlags() & 8, 8u);
    }
  }
  EXPECT_EQ(frames, 120);
  EXPECT_EQ(state(), 5);
  EXPECT_EQ(step(), 0);
  EXPECT_EQ(motion(), 22);
}

// The call: 60 frames of motion 23 with the cue 40 in, then the window opens
// with the dive counter cleared and the limits' row by the players in play.
TEST_F(HangedmanMoves, TheCallOpensTheBatWindowByThePlayers) {
  struct Case {
    std::int16_t players;
    I row;
  };
  for (const Case& c : {Case{0, 0}, Case{1, 0}, Case{2, 1}, Case{4, 3}}) {
    SCOPED_TRACE(c.players);
    SetUp();
    fight(4);
    mem.set16(kPlayers, static_cast<std::uint16_t>(c.players));
    mem.set32(boss + 812, 20);
    mem.set32(kDiving, 7);
    run(&G::hangedman_flap);
    EXPECT_EQ(step(), 5);
    EXPECT_EQ(motion(), 23);
    host.cues.clear();
    int frames = 0;
    for (; step() == 5 && frames < 100; ++frames) run(&G::hangedman_flap);
    EXPECT_EQ(frames, 60);
    EXPECT_EQ(host.cues, std::vector<U>{0xA01109});
    EXPECT_EQ(mem.s32(boss + 816), c.row);
    EXPECT_EQ(mem.s32(kDiving), 0);
    EXPECT_EQ(mem.u8(boss + 741), 1);
  }
}

// The window closes when the diving bats reach the limit, or at once when
// they equal the bats alive even below the limit.
TEST_F(HangedmanMoves, TheWindowClosesAtTheLimitOrTheBatsAlive) {
  struct Case {
    I diving, alive;
    std::uint8_t phase;
  };
  // Row 1, column 2 of the limits: 3 + 1 + 2 = 6.
  for (const Case& c : {Case{5, 20, 1}, Case{6, 20, 0}, Case{4, 4, 0}, Case{0, 0, 0}}) {
    SetUp();
    fight(4);
    to(4, 6);
    mem.set32(boss + 816, 1);
    mem.set32(boss + 800, 2);
    mem.set8(boss + 741, 1);
    mem.set32(kDiving, static_cast<U>(c.diving));
    mem.set32(boss + 812, static_cast<U>(c.alive));
    run(&G::hangedman_flap);
    EXPECT_EQ(mem.u8(boss + 741), c.phase) << c.diving << " of " << c.alive;
    EXPECT_EQ(step(), 6);
  }
  // The call's end: motion 25, then 22, then back to the start once no bat dives.
  fight(4);
  to(4, 6);
  mem.set32(kDiving, 2);
  finishMotion();
  run(&G::hangedman_flap);
  EXPECT_EQ(motion(), 25);
  EXPECT_EQ(step(), 7);
  finishMotion();
  run(&G::hangedman_flap);
  EXPECT_EQ(motion(), 22);
  EXPECT_EQ(step(), 8);
  mem.set32(kDiving, 0);
  run(&G::hangedman_flap);
  EXPECT_EQ(step(), 0);
}

TEST_F(HangedmanMoves, TheRejoinRetakesItsPlace) {
  fight(5);
  mem.set16(kLiveEnemies, 3);
  mem.set8(kPlaces + 20 * 3, 1);
  mem.set32(boss + 804, 8);
  run(&G::hangedman_rejoin);
  EXPECT_EQ(mem.u8(kRejoined), 1);
  EXPECT_EQ(mem.u16(kLiveEnemies), 2);
  EXPECT_EQ(mem.u8(kPlaces + 20 * 3), 0);
  EXPECT_EQ(bossFlags(), 0x808u);
  host.place = 0;
  run(&G::hangedman_rejoin);
  EXPECT_EQ(mem.u16(kLiveEnemies), 3);
  EXPECT_EQ(mem.u8(boss + 743), 0);
  EXPECT_EQ(bossFlags(), 0u);
  EXPECT_EQ(mem.s32(boss + 800), -1) << "so that the claw counts 0 first";
  EXPECT_EQ(state(), 7);
}

// The hover's time runs along path 66 and wraps from just under 219 to
// exactly 0; its entry writes +965 bit 3 and +966 bit 0.
TEST_F(HangedmanMoves, TheHoverRunsAlongItsPath) {
  for (bool onHost : kPaths) {
    SCOPED_TRACE(onHost ? "host" : "arcade");
    SetUp();
    hostPath(onHost);
    fight(6);
    camera(10, 20, 30);
    run(&G::hangedman_hover);
    EXPECT_EQ(f(780), -1.0f + 1.5f);
    EXPECT_EQ(mem.u8(boss + 965) & 8, 8);
    EXPECT_EQ(mem.u8(boss + 966) & 1, 1);
    EXPECT_EQ(mem.u8(boss + 741), 255);
    EXPECT_EQ(mem.s32(boss + 760), 40 - 1) << "the wait of +800 = 0";
    EXPECT_EQ(mem.u32(boss + 48), host.vec_heading(10 - f(32), 20 - f(36), 30 - f(40)));
    setf(780, 217.4f);
    run(&G::hangedman_hover);
    EXPECT_EQ(f(780), 217.4f + 1.5f);
    run(&G::hangedman_hover);
    EXPECT_EQ(f(780), 0.0f);
    const auto p = pathPoint(66, 0);
    near(position(), around({10, 20, 30}, 0x8000, {2 * p[0] + (onHost ? 70 : 40) + (onHost ? 0 : p[0]),
                                                 (onHost ? 2 : 3) * p[1] + 10, (onHost ? 2 : 3) * p[2] + 100}));
  }
}

// The hover's waits: the timer runs down to a target; held, it asks again
// next frame; without a target the wait of +800 starts again.
TEST_F(HangedmanMoves, TheHoverWaitsForATarget) {
  fight(6);
  mem.set32(boss + 800, 2);
  run(&G::hangedman_hover);
  EXPECT_EQ(mem.s32(boss + 760), 60 - 1);
  mem.set32(boss + 760, 1);
  vesk::port::gBossHold.store(+[](std::uint32_t) { return true; });
  run(&G::hangedman_hover);
  EXPECT_EQ(mem.s32(boss + 760), 1);
  EXPECT_EQ(host.picks, 0);
  vesk::port::gBossHold.store(+[](std::uint32_t) { return false; });
  host.target = 255;
  run(&G::hangedman_hover);
  EXPECT_EQ(mem.s32(boss + 760), 60);
  EXPECT_EQ(state(), 6);
  mem.set32(boss + 760, 1);
  host.target = 0;
  run(&G::hangedman_hover);
  EXPECT_EQ(state(), 7);
  EXPECT_EQ(step(), 0);
}

// In event 15 below share(7) the hover turns harmless and stops its timer
// until the camera frame reaches the spawn's value; then it flees.
TEST_F(HangedmanMoves, TheHoverFleesAtLowHitPointsInTheEscapeEvent) {
  fight(6);
  run(&G::hangedman_hover);
  mem.set8(kEvent, 15);
  mem.set16(boss + 112, 399);
  mem.set32(boss + 760, 1);
  mem.setf32(kCameraFrame, 499.5f);
  for (int k = 0; k < 5; ++k) run(&G::hangedman_hover);
  EXPECT_EQ(mem.s32(boss + 760), 1) << "the timer stands";
  EXPECT_EQ(state(), 6);
  EXPECT_EQ(bossFlags() & 8, 8u);
  EXPECT_EQ(host.picks, 0);
  mem.setf32(kCameraFrame, 500);
  run(&G::hangedman_hover);
  EXPECT_EQ(state(), 9);
  EXPECT_EQ(step(), 0);
}

// The hover point: the eight rows by path, wave and event; the host's
// time truncated (and out of range the most negative whole number).
TEST_F(HangedmanMoves, TheHoverPointAroundTheCamera) {
  struct Row {
    bool host;
    I wave;
    std::uint8_t event;
    U angle;
    F k, dx, dy;
  };
  const Row rows[] = {
      {true, 1, 15, 0xC000, 2, 0, 30},   {true, 3, 2, 0x4000, 2, 0, -5},  {true, 2, 15, 0xF800, 2, 30, 20},
      {true, 4, 2, 0x8000, 2, 70, 10},   {false, 1, 15, 0xC000, 3, 0, 30}, {false, 4, 2, 0x4000, 3, 0, -5},
      {false, 5, 15, 0xF800, 3, 0, 20},  {false, 2, 2, 0x8000, 3, 40, 10},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(testing::Message() << (r.host ? "host " : "arcade ") << r.wave << " event " << int(r.event));
    SetUp();
    hostPath(r.host);
    fight(6);
    camera(-40, 15, 250);
    mem.set32(boss + 800, static_cast<U>(r.wave));
    mem.set8(kEvent, r.event);
    const U out = 0x610000;
    mem.map(out, 16);
    host.coproCalls.clear();
    host.hangedman_hover_point(boss, 66, std::bit_cast<U>(37.75f), out);
    if (!r.host) {
      // After the path: save, move to the camera, turn by the arcade's
      // angle word, the point, restore.
      std::vector<I> placing;
      U turn = 0;
      for (const auto& c : host.coproCalls) {
        if (c.fn == 33 || c.fn == 136 || c.fn == 21 || c.fn == 26 || c.fn == 6) placing.push_back(c.fn);
        if (c.fn == 21) turn = c.args[0];
      }
      EXPECT_EQ(placing, (std::vector<I>{33, 136, 21, 26, 6}));
      EXPECT_EQ(turn, r.angle == 0xC000 ? 0xFFFFC000u : r.angle == 0xF800 ? 0xFFFFF800u : r.angle);
    }
    const auto p = pathPoint(66, r.host ? 37.0f : 37.75f);
    near({mem.f32(out), mem.f32(out + 4), mem.f32(out + 8)},
         around({-40, 15, 250}, r.angle, {r.k * p[0] + r.dx, r.k * p[1] + r.dy, r.k * p[2] + 100}));
  }
  // The host's time given to the path: whole, or INT32_MIN out of range.
  hostPath(true);
  for (const auto& [time, whole] : std::vector<std::pair<F, F>>{{37.75f, 37}, {-2.5f, -2}, {3e9f, -2147483648.0f}}) {
    host.coproCalls.clear();
    host.hangedman_hover_point(boss, 66, std::bit_cast<U>(time), 0x610000);
    EXPECT_EQ(vesk::test::pathTimesEvaluated(host), std::vector<F>{whole}) << time;
  }
}

// The return flies back to the hover path's start and ends when every axis
// is within one step; bit 29 lets the boss be hit again.
TEST_F(HangedmanMoves, TheReturnEndsWithinOneStep) {
  for (bool onHost : kPaths) {
    SCOPED_TRACE(onHost ? "host" : "arcade");
    SetUp();
    hostPath(onHost);
    fight(8);
    run(&G::hangedman_return);
    const std::array<F, 3> start{f(928), f(932), f(936)};
    EXPECT_EQ(host.cues, std::vector<U>{0xA01350});
    for (const auto& [d, ends] : std::vector<std::pair<F, bool>>{{2.5f, true}, {2.6f, false}}) {
      to(8, 1);
      place(start[0] - d, start[1] + d, start[2] - d);
      mem.set32(boss + 804, 0x20000008);
      run(&G::hangedman_return);
      EXPECT_EQ(state(), ends ? 6 : 8) << d;
      EXPECT_EQ(bossFlags() & 8, ends ? 0u : 8u);
      EXPECT_NEAR(std::hypot(f(120), f(124), f(128)), 2.5f, 0.05f) << "at the return speed";
      EXPECT_EQ(position(), (std::array<F, 3>{start[0] - d, start[1] + d, start[2] - d})) << "not snapped";
    }
  }
}

// The flight away: motion 35, then up to 1000, then toward (1300, 1000,
// -1500) for 180 frames, then hiding.
TEST_F(HangedmanMoves, TheFleeGoesUpAndAway) {
  fight(9);
  place(0, 0, 0);
  run(&G::hangedman_flee);
  EXPECT_EQ(motion(), 35);
  EXPECT_EQ((std::array<F, 3>{f(928), f(932), f(936)}), (std::array<F, 3>{1300, 1000, -1500}));
  EXPECT_EQ(bossFlags() & 8, 8u);
  EXPECT_EQ(host.cues, (std::vector<U>{0xA0120D, 0xA0134F}));
  run(&G::hangedman_flee);
  EXPECT_EQ(step(), 1) << "waits for its motion";
  finishMotion();
  run(&G::hangedman_flee);
  EXPECT_EQ(motion(), 22);
  EXPECT_EQ(step(), 2);
  EXPECT_NEAR(f(136), 0.1f, 1e-6f);
  EXPECT_EQ(f(132), 0.0f);
  setf(36, 1000);
  int frames = 0;
  for (; state() == 9 && frames < 400; ++frames) run(&G::hangedman_flee);
  EXPECT_EQ(frames, 180);
  EXPECT_EQ(state(), 10);
}

// The reappearance: hidden until the script's flag, then in from its fixed
// start toward its fixed target with the speed held within 2, placed on
// arrival; the seat's line and the dive's start.
TEST_F(HangedmanMoves, TheReappearance) {
  for (bool onHost : kPaths) {
    SCOPED_TRACE(onHost ? "host" : "arcade");
    SetUp();
    hostPath(onHost);
    fight(10);
    mem.set16(kLiveEnemies, 3);
    mem.set16(kEnemyCount, 1);
    run(&G::hangedman_wait_reappear);
    EXPECT_EQ(mem.u8(kHidden), 1);
    EXPECT_EQ(flags() & 0x2000000, 0x2000000u);
    EXPECT_EQ(mem.u16(kLiveEnemies), 2);
    run(&G::hangedman_wait_reappear);
    EXPECT_EQ(step(), 1);
    mem.set8(kMayReturn, 1);
    setf(120, 9);
    setf(124, -9);
    run(&G::hangedman_wait_reappear);
    EXPECT_EQ(f(32), 1362.428f);
    EXPECT_EQ(f(36), 114.8272f);
    EXPECT_EQ(mem.u32(boss + 40), 0xC4543B3Bu);
    EXPECT_EQ((std::array<F, 3>{f(928), f(932), f(936)}), (std::array<F, 3>{1376.18f, 49, -913.5f}));
    EXPECT_EQ(flags() & 0x2000000, 0u);
    EXPECT_EQ(f(120), 0.0f) << "stopped first";
    setf(120, 9);
    setf(124, -9);
    setf(128, 1.5f);
    run(&G::hangedman_wait_reappear);
    EXPECT_EQ(f(120), 2.0f);
    EXPECT_EQ(f(124), -2.0f);
    EXPECT_EQ(f(128), 1.5f);
    setf(40, -913.5f);
    run(&G::hangedman_wait_reappear);
    EXPECT_EQ(position(), (std::array<F, 3>{1420, -90, -599}));
    EXPECT_EQ(mem.u8(kArrived), 1);
    EXPECT_EQ(mem.u16(kEnemyCount), 2);
    EXPECT_EQ(mem.u16(kLiveEnemies), 3);
    EXPECT_EQ(step(), 3);
  }
}

// The line: a random seat (the low bit of rand() inverted) with two
// players, else the lone seat; its character's line with characters on.
TEST_F(HangedmanMoves, TheReappearanceLineIsForASeat) {
  struct Case {
    std::int16_t players;
    std::uint8_t lone;
    bool characters;
  };
  for (const Case& c : {Case{2, 0, false}, Case{1, 0, false}, Case{1, 1, false}, Case{1, 1, true}, Case{2, 0, true}}) {
    SCOPED_TRACE(testing::Message() << c.players << " " << int(c.lone) << " " << c.characters);
    SetUp();
    fight(10);
    to(10, 3);
    mem.set16(kPlayers, static_cast<std::uint16_t>(c.players));
    mem.set8(kLoneSeat, c.lone);
    host.charsOn = c.characters ? 1 : 0;
    host.seatCharacters = {2, 1, 0, 0};  // seat 0 plays G, seat 1 Vardell
    mem.set8(kMaySpeak, 1);
    const I seat = c.players == 2 ? static_cast<I>((vesk::test::peekRand(host) & 1) ^ 1) : c.lone;
    const I look = c.characters ? (seat == 0 ? 1 : 0) : seat;
    run(&G::hangedman_wait_reappear);
    EXPECT_EQ(host.cues, (std::vector<U>{0xA01226, 0xA01457 + 3 * static_cast<U>(look)}));
    EXPECT_EQ(step(), 4);
  }
  // Then the dive waits for its flag and 60 frames, the wing cue at 45.
  mem.set8(kMayDive, 1);
  host.cues.clear();
  int frames = 0;
  for (; state() == 10 && frames < 200; ++frames) run(&G::hangedman_wait_reappear);
  EXPECT_EQ(frames, 60);
  EXPECT_EQ(host.cues, std::vector<U>{0xA01263});
  EXPECT_EQ(state(), 11);
  EXPECT_EQ(f(780), -1.0f);
  EXPECT_EQ(mem.u8(boss + 741), 255);
}

// The turn toward an angle: a step at most, exactly onto the target when
// nearer, the way that does not cross 0 on a tie, the word not wrapped.
TEST_F(HangedmanMoves, TheTurnTowardAnAngle) {
  struct Case {
    U from, target, step, result;
  };
  const Case cases[] = {
      {0x1000, 0x1100, 0x200, 0x1100},       // nearer than a step: lands
      {0x1000, 0x3000, 0x200, 0x1200},       // up
      {0x3000, 0x1000, 0x200, 0x2E00},       // down
      {0x0100, 0xFF00, 0x80, 0x0080},        // down across 0
      {0xFF00, 0x0100, 0x80, 0xFF80},        // up across 0
      {0x2000, 0xA000, 0x100, 0x2100},       // a tie goes up, not across 0
      {0xA000, 0x2000, 0x100, 0x9F00},       // a tie goes down, not across 0
      {0x12000, 0x3000, 0x200, 0x2200},      // only the low 16 bits count
  };
  fight(6);
  for (const Case& c : cases) {
    mem.set32(boss + 44, c.from);
    host.hangedman_turn_toward(boss, c.target, c.step);
    EXPECT_EQ(mem.u32(boss + 44), c.result) << std::hex << c.from << " -> " << c.target;
  }
  mem.set32(boss + 44, 0xFFF0);
  host.hangedman_turn_toward(boss, 0x0100, 0x40);
  EXPECT_EQ(mem.u32(boss + 44), 0x10030u) << "the sum is kept, not wrapped";
}

}  // namespace
