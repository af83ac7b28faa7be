// Small scene objects: the drip list and its random draws, hidden drops and
// the freeing of its records; the room object's sway, shake, fall and blink
// with its published position; the dropped weapon; the glass; the countdown
// and the sound repeat; and the sine they take.
#include <gtest/gtest.h>

#include <algorithm>

#include "port/pm.h"
#include "tests/support/prop_stage.h"

namespace {

using vesk::test::PropStage;
using U = std::uint32_t;
using I = std::int32_t;
using F = float;

constexpr U kDripList = 0x35E0, kRoom = 0x2F50, kWeapon = 0x61DD0, kGlass = 0x3520;
constexpr U kCountdown = 0x310B0, kRepeat = 0x92BE0, kSplash = 0x452C0;
constexpr U kFloor = 0x51EA40, kFlags = 0x51E940, kRand = 0x53E380;
constexpr U kRoomAt = 0x51E920, kRoomBefore = 0x51E92C, kCameraX = 0x51F250, kCameraZ = 0x51F258;

U next(U& state) { return (state = state * 1103515245u + 12345u) >> 16; }

struct Scene : ::testing::Test, PropStage {
  void SetUp() override { board.mem.setf32(kFloor, 0.0f); }
  U place(U routine, I life = 0, std::array<F, 3> at = {}) {
    const U t = spawn({.routine = routine, .life = life, .at = at});
    board.mem.set32(t + 88, 0);
    return t;
  }
  F f(U at) { return board.mem.f32(at); }
  I s(U at) { return board.mem.s32(at); }
  std::vector<U> chain(U list) {
    std::vector<U> out;
    for (U d = board.mem.u32(list + 860); d != 0 && out.size() < 100; d = board.mem.u32(d + 860)) out.push_back(d);
    return out;
  }
  int count(U model) {
    const auto m = game.drawnModels();
    return static_cast<int>(std::count(m.begin(), m.end(), model));
  }
  // Frames run until a task ends (at most a bound).
  int life(U t, int bound = 5000) {
    int n = 0;
    while (alive(t) && n < bound) {
      frame();
      ++n;
    }
    return n;
  }
};

TEST_F(Scene, DripListSetsUpTwentyRecordsOneDrawEach) {
  U state = board.mem.u32(kRand);
  const U list = place(kDripList);
  frame();
  const auto drips = chain(list);
  ASSERT_EQ(drips.size(), 20u);
  for (U j = 0; j < 20; ++j) {
    EXPECT_EQ(s(drips[j] + 796), static_cast<I>(j + 1));
    EXPECT_EQ(board.mem.u32(drips[j] + 80), (next(state) & 7) * 10);
    EXPECT_EQ(board.mem.s16(drips[j] + 96), 0);
  }
  EXPECT_EQ(board.mem.u32(kRand), state);
  EXPECT_TRUE(game.models.empty());
}

// Every record spawning in one frame draws x offset, z offset and length in
// chain order; the point goes through stored matrices 0 and 1.
TEST_F(Scene, DropsSpawnInChainOrderThroughTheStoredMatrices) {
  board.mem.setf32(kFloor, -100.0f);
  board.mem.setf32(kCameraX, 100.0f);
  board.mem.setf32(kCameraZ, 200.0f);
  storeMatrix(1, {1, 0, 0, 0, 1, 0, 0, 0, 1, 1, 2, 3});
  const U list = place(kDripList);
  frame();
  const auto drips = chain(list);
  for (U d : drips) board.mem.set32(d + 80, 0);
  U state = board.mem.u32(kRand);
  game.models.clear();
  frame();
  for (U d : drips) {
    const U rx = next(state), rz = next(state), rl = next(state);
    EXPECT_EQ(f(d + 32), 100.0f + 35.0f - static_cast<F>((rx & 7) * 10) + 1.0f);
    EXPECT_EQ(f(d + 36), 22.0f + 2.0f - 2.0f);
    EXPECT_EQ(f(d + 40), 200.0f + static_cast<F>((rz & 7) * 10) + 10.0f + 3.0f);
    EXPECT_EQ(f(d + 148), static_cast<F>((rl & 3) * 2 + 1));
    EXPECT_EQ(board.mem.s16(d + 96), 2);
  }
  EXPECT_EQ(board.mem.u32(kRand), state);
  EXPECT_EQ(count(1988), 20);
  // Falling: two lower a frame, no draws.
  const F y = f(drips[0] + 36);
  frame();
  EXPECT_EQ(f(drips[0] + 36), y - 2.0f);
  EXPECT_EQ(board.mem.u32(kRand), state);
}

// With stage flag 176 on and 180 off, records 11 to 20 still spawn (and
// draw their numbers) but neither draw nor splash; a spawn at or below the
// floor splashes at once and respawns the next frame.
TEST_F(Scene, HiddenDropsFallWithoutDrawingOrSplashing) {
  struct Case {
    std::uint8_t flag176, flag180;
    int shown;
  } cases[] = {{1, 0, 10}, {0, 0, 20}, {1, 1, 20}, {2, 0, 20}};
  board.mem.setf32(kFloor, 30.0f);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.shown);
    group = game.freshTaskGroup();
    board.mem.set8(kFlags + 176, c.flag176);
    board.mem.set8(kFlags + 180, c.flag180);
    const U list = place(kDripList);
    frame();
    for (U d : chain(list)) board.mem.set32(d + 80, 0);
    U state = board.mem.u32(kRand);
    game.models.clear();
    game.created.clear();
    frame();
    for (int k = 0; k < 60; ++k) next(state);
    EXPECT_EQ(board.mem.u32(kRand), state);
    EXPECT_EQ(count(1988), c.shown);
    EXPECT_EQ(static_cast<int>(game.made(kSplash).size()), c.shown);
    for (U d : chain(list)) EXPECT_EQ(board.mem.s16(d + 96), 1);
    // The next frame spawns every one again.
    frame();
    for (int k = 0; k < 60; ++k) next(state);
    EXPECT_EQ(board.mem.u32(kRand), state);
  }
}

TEST_F(Scene, StageFlagFiveFreesEveryRecord) {
  const U list = place(kDripList);
  frame();
  const auto drips = chain(list);
  game.freed.clear();
  frame();
  EXPECT_TRUE(game.freed.empty());
  board.mem.set8(kFlags + 5, 1);
  game.models.clear();
  frame();
  EXPECT_EQ(game.freed, drips);
  EXPECT_FALSE(alive(list));
  EXPECT_EQ(count(1988), 0);
}

TEST_F(Scene, RoomObjectShakesFallsAndBlinksAway) {
  const U room = place(kRoom);
  frame();
  EXPECT_EQ(f(kRoomAt + 4), 30.0f);
  EXPECT_EQ(game.drawnModels(), (std::vector<U>{3303, 0}));  // its own model word is not set yet
  // Swaying: the published position is the one after the frame's move, the
  // previous one is what was published before.
  for (int n = 0; n < 3; ++n) {
    const F x = f(kRoomAt);
    frame();
    EXPECT_EQ(f(kRoomBefore), x);
    EXPECT_EQ(f(kRoomAt), f(room + 32));
    EXPECT_EQ(f(kRoomAt + 8), f(room + 40));
  }
  EXPECT_EQ(s(room + 84), 3303);
  board.mem.set8(kFlags + 3, 1);
  game.cues.clear();
  int shaking = 0;
  while (board.mem.u8(kFlags + 4) == 0 && shaking < 200) {
    frame();
    ++shaking;
    EXPECT_EQ(f(kRoomAt + 8), f(room + 40));
  }
  EXPECT_EQ(shaking, 85);
  EXPECT_EQ(game.cues, (std::vector<U>{0xA0121F, 0xA01323}));
  EXPECT_EQ(board.mem.s16(room + 92), 2);
  int falling = 0;
  while (board.mem.s16(room + 92) == 2 && falling < 500) {
    game.models.clear();
    frame();
    ++falling;
    EXPECT_EQ(f(kRoomAt + 4), f(room + 36));
  }
  EXPECT_EQ(f(room + 36), 0.0f);
  EXPECT_EQ(count(3303), 2);  // the landing frame is drawn (the frame and the model, both 3303)
  EXPECT_EQ(game.cues, (std::vector<U>{0xA0121F, 0xA01323, 0xA0122B, 0xA01231}));
  int drawn = 0;
  for (int n = 1; n <= 120; ++n) {
    game.models.clear();
    frame();
    ASSERT_TRUE(alive(room)) << n;
    EXPECT_EQ(count(3303), 2 * ((120 - n) % 2)) << n;
    drawn += count(3303) / 2;
  }
  EXPECT_EQ(drawn, 60);
  frame();
  EXPECT_FALSE(alive(room));
}

TEST_F(Scene, RoomObjectFlaggedInItsFirstFrameShakesAtOnce) {
  const U room = place(kRoom);
  frame();
  board.mem.set8(kFlags + 3, 1);
  frame();
  EXPECT_EQ(board.mem.s16(room + 92), 1);
  EXPECT_EQ(s(room + 80), 84);
  EXPECT_EQ(s(room + 804), 17);
}

TEST_F(Scene, WeaponShotInTheAirRestartsItsFlight) {
  const U w = place(kWeapon, 0, {1, 10, 2});
  frame();
  frame();
  for (int shot = 0; shot < 2; ++shot) {
    board.mem.set32(w + 88, board.mem.u32(w + 88) | 4);
    game.cues.clear();
    frame();
    EXPECT_EQ(game.cues, std::vector<U>{0xA01259});
    EXPECT_EQ(f(w + 120), 0.1f);
    EXPECT_EQ(f(w + 124), 0.3f + -0.027222f);
    EXPECT_EQ(f(w + 128), 0.5f);
    EXPECT_EQ(board.mem.u32(w + 88) & 6, 0u);
    frame();
  }
  int air = 0;
  while (f(w + 36) > 0.0f && air < 500) {
    frame();
    ++air;
  }
  // On the floor: flat, 60 frames, still shootable but never lifted.
  EXPECT_EQ(life(w), 60);
  EXPECT_EQ(f(w + 36), 0.0f);
  EXPECT_EQ(s(w + 44), 0x8000);
}

TEST_F(Scene, GlassShowsItsNinetyEightPictures) {
  const U g = place(kGlass);
  EXPECT_EQ(life(g), 99);
  std::vector<U> expected;
  for (U m = 3452; m <= 3549; ++m) expected.push_back(m);
  EXPECT_EQ(game.drawnModels(), expected);
  EXPECT_EQ(game.cues, std::vector<U>{0xA01101});
}

TEST_F(Scene, CountdownTicksAndEnds) {
  struct Case {
    I n;
    int ticks;
  } cases[] = {{0, 0}, {1, 2}, {2, 3}, {5, 6}};
  for (const Case& c : cases) {
    group = game.freshTaskGroup();
    game.cues.clear();
    const U t = place(kCountdown, c.n);
    EXPECT_EQ(life(t), 61 * c.n + 1) << c.n;
    EXPECT_EQ(static_cast<int>(game.cues.size()), c.ticks) << c.n;
    EXPECT_TRUE(std::all_of(game.cues.begin(), game.cues.end(), [](U q) { return q == 0xA01352; }));
  }
}

TEST_F(Scene, SoundRepeatsEveryFifteenFrames) {
  const U t = place(kRepeat);
  std::vector<int> at;
  for (int n = 1; alive(t) && n < 200; ++n) {
    game.cues.clear();
    frame();
    if (!game.cues.empty()) at.push_back(n);
  }
  EXPECT_EQ(at, (std::vector<int>{15, 30, 45, 60}));
  EXPECT_FALSE(alive(t));
}

// In PC Mode the sine comes from the table, its index the signed angle over
// 16 toward zero, kept to 12 bits.
TEST_F(Scene, SineIndexesTheTableWithinItsBounds) {
  const auto& t = vesk::port::pm::trig_table().t;
  struct Case {
    U angle;
    int index;
  } cases[] = {{0xFFFFFFFFu, 0}, {static_cast<U>(-16), 4095}, {static_cast<U>(-17), 4095}, {0x8000, 2048},
               {0x4000, 1024}, {0x10010, 1}};
  game.pcMode = 1;
  for (const Case& c : cases) {
    vesk::port::Gxu::Out out;
    out.putf(99.0f);
    game.pm_sin_1b(c.angle, out);
    EXPECT_EQ(out.count, 1) << c.angle;
    EXPECT_EQ(out.f(0), t[static_cast<std::size_t>(c.index)].sin) << c.angle;
  }
  game.pcMode = 0;
  vesk::port::Gxu::Out out;
  game.pm_sin_1b(0x4000, out);
  EXPECT_NEAR(out.f(0), 1.0f, 1e-5f);
}

}  // namespace
