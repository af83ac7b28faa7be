// The in-game camera: the choice of the behaviour, the turn back onto the
// path, the reset by modes 4, 6 and 7 with the forward point and the view
// base, and mode 7 showing the path pose.
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <vector>

#include "tests/support/camera_path_data.h"
#include "tests/support/copro_eigen.h"
#include "tests/support/game_host.h"

namespace {

using vesk::test::Board;
using vesk::test::TestHost;
using U = std::uint32_t;
using I = std::int32_t;
using F = float;

constexpr U kSlot0 = 0x51EAB0, kBase = 0x51F250, kPose = 0x5209F0, kForward = 0x520A08, kTargetPose = 0x51F6AC,
            kBehaviour = 0x51F640, kTurnBack = 0x51F64C, kEnemyLeft = 0x51F64D, kFinish = 0x51F64E,
            kTurnRequest = 0x51F64F, kTurnActive = 0x51F651, kDriven = 0x51F658, kForced = 0x51FE24,
            kLive = 0x520792, kPresent = 0x51FB30, kPlaces = 0x51F9F0, kWalkTime = 0x5209EC, kBehaviours = 0xAB510,
            kClears = 0xAB540, kIdle = 0x2C050;

struct InGameCamera : ::testing::Test {
  Board board;
  TestHost game{board};
  std::vector<U> data = std::vector<U>(0x1000);
  void SetUp() override {
    game.heap_reset();
    game.localScratch = 0x700000;
    for (U b = 0; b < 8; ++b) board.mem.set32(kBehaviours + 4 * b, kIdle);
    board.gxu.rom = data.data();
    board.gxu.romSize = data.size();
  }
  // Path 9 standing still: the eye at e, the look point at l.
  void still(std::array<F, 3> e, std::array<F, 3> l) {
    using vesk::test::straightKeys;
    vesk::test::writePath(data, 9, 100, 200,
                          {straightKeys(e[0], 0), straightKeys(e[1], 0), straightKeys(e[2], 0), straightKeys(l[0], 0),
                           straightKeys(l[1], 0), straightKeys(l[2], 0), straightKeys(0, 0), straightKeys(0, 0)});
    board.mem.set32(0x51FE20, 9);
  }
  void place(U slot, std::array<F, 3> eye, std::array<F, 3> look) {
    for (U k = 0; k < 3; ++k) {
      board.mem.setf32(slot + 4 * k, eye[k]);
      board.mem.setf32(slot + 24 + 4 * k, look[k]);
    }
  }
  // Heading and pitch of look - eye at a pose, folded.
  std::pair<U, U> angles(U at) {
    auto& m = board.mem;
    const auto a = game.cam_angles(m.f32(at + 24) - m.f32(at), m.f32(at + 28) - m.f32(at + 4),
                                   m.f32(at + 32) - m.f32(at + 8));
    U h = a.words[0], p = a.words[1];
    vesk::port::pm::fold(h, p);
    return {h, p};
  }
};

TEST_F(InGameCamera, BehaviourChoice) {
  auto& m = board.mem;
  struct Case {
    std::int8_t finish;
    std::int16_t live, present;
    int held;  // the place held, -1 none
    U forced, request, active, before, after;
    bool dropped;  // the turn-back flag and the enemy-left byte dropped
  };
  const Case cases[] = {
      {0, 0, 3, -1, 0, 0, 0, 5, 2, false},  // finish 0 counts the live enemies only
      {1, 2, 0, -1, 0, 0, 0, 5, 3, true},
      {0, 0, 0, 3, 0, 0, 0, 5, 3, true},   // place 3 held
      {2, 0, 1, -1, 0, 0, 0, 5, 3, true},  // finish 2 counts the present ones, the dying too
      {2, 4, 0, -1, 0, 0, 0, 5, 2, false},
      {5, 0, 0, -1, 0, 0, 0, 4, 4, true},  // other finish modes keep the last behaviour
      {-1, 9, 9, 0, 0, 0, 0, 2, 2, false},
      {0, 0, 0, -1, 1, 0, 0, 5, 6, true},  // forced
      {0, 0, 0, -1, 0, 1, 0, 5, 7, false}, // a turn wins, after the bytes were kept for 2
      {0, 3, 0, -1, 1, 0, 1, 5, 7, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(&c - cases);
    m.set8(kFinish, static_cast<std::uint8_t>(c.finish));
    m.set16(kLive, static_cast<std::uint16_t>(c.live));
    m.set16(kPresent, static_cast<std::uint16_t>(c.present));
    for (U k = 0; k < 4; ++k) m.set8(kPlaces + 20 * k, static_cast<int>(k) == c.held ? 1 : 0);
    m.set32(kForced, c.forced);
    m.set8(kTurnRequest, static_cast<std::uint8_t>(c.request));
    m.set8(kTurnActive, static_cast<std::uint8_t>(c.active));
    m.set32(kBehaviour, c.before);
    m.set8(kTurnBack, 1);
    m.set8(kEnemyLeft, 1);
    m.setf32(kWalkTime, 17.0f);
    game.camera_call(0x2B980, 0);
    EXPECT_EQ(m.u32(kBehaviour), c.after);
    EXPECT_EQ(m.u8(kTurnBack), c.dropped ? 0 : 1);
    EXPECT_EQ(m.u8(kEnemyLeft), c.dropped ? 0 : 1);
    EXPECT_EQ(m.f32(kSlot0 + 0xEC), 17.0f) << "the slot takes the walk time";
  }
  // The chosen behaviour's routine runs: here the slot without one.
  m.set32(kBehaviours + 4 * 3, 0x2BAA0);
  m.set8(kFinish, 0);
  m.set16(kLive, 1);
  m.set8(kTurnRequest, 0);
  m.set8(kTurnActive, 0);
  m.set32(kForced, 0);
  game.camera_call(0x2B980, 0);
  EXPECT_EQ(game.cursors, (std::vector<std::pair<I, I>>{{0, 40}}));
  EXPECT_EQ(game.printed, (std::vector<std::pair<U, I>>{{0x2BA80, 0}}));
}

TEST_F(InGameCamera, TurnBackEndsWithinSixtyFourUnits) {
  auto& m = board.mem;
  m.set32(kBehaviours + 4 * 2, 0x2BAC0);  // the clear-time routine of the finish mode
  m.set32(kClears, 0x2BAE0);              // finish 0: the turn back
  still({0, 5, 0}, {0, 5, -100});
  place(kSlot0, {0, 5, 0}, {70, 5, -60});
  m.setf32(kWalkTime, 3.0f);
  std::vector<I> left;
  bool released = false;
  for (int frame = 0; frame < 200 && !released; ++frame) {
    game.camera_call(0x2B890, 0);
    const auto [th, tp] = angles(kTargetPose);
    const auto [hc, pc] = angles(kSlot0);
    const bool close = std::abs(static_cast<std::int16_t>(th - hc)) <= 64 && std::abs(static_cast<std::int16_t>(tp - pc)) <= 64;
    released = m.u8(kEnemyLeft) == 1;
    EXPECT_EQ(released, close) << frame;
    EXPECT_EQ(m.u8(kTurnBack), released ? 0 : 1) << frame;
    if (frame == 0) {
      EXPECT_FALSE(released) << "the first frame turns";
    }
  }
  ASSERT_TRUE(released);
  // From then on slot 0 follows the path exactly.
  game.camera_call(0x2B890, 0);
  game.camera_path_eval(9, 3.0f, 0x510000, 0x51000C, 0x510018, 0x51001C);
  for (U k = 0; k < 3; ++k) {
    EXPECT_EQ(m.u32(kSlot0 + 4 * k), m.u32(0x510000 + 4 * k));
    EXPECT_EQ(m.u32(kSlot0 + 24 + 4 * k), m.u32(0x51000C + 4 * k));
  }
  EXPECT_EQ(m.u8(kEnemyLeft), 1);
  // A new attacker interrupts: both bytes drop at once.
  m.set16(kLive, 1);
  game.camera_call(0x2B890, 0);
  EXPECT_EQ(m.u8(kEnemyLeft), 0);
  EXPECT_EQ(m.u32(kBehaviour), 3u);
}

TEST_F(InGameCamera, ResetByTheDriveMark) {
  using vesk::test::rad;
  auto& m = board.mem;
  const U heading = 0x2000, pitch = 0x0800;
  const auto setup = [&] {
    place(kSlot0, {10, 6, -4}, {1, 2, 3});
    m.set32(kSlot0 + 12, pitch);
    m.set32(kSlot0 + 16, heading);
    m.set32(kSlot0 + 20, 0x55);
    m.setf32(kSlot0 + 0xD8, 1.5f);
    m.setf32(kSlot0 + 0xEC, 12.0f);
    m.setf32(kWalkTime, 3.0f);
    m.set32(kDriven, 1);
    m.set16(0x51F654, 7);
    m.set32(0x51F620, 2);
    m.set32(0x51F648, 5);
    for (U at = 0x51F64C; at < 0x51F652; ++at) m.set8(at, 1);
    m.set8(kFinish, 9);  // a finish mode that keeps the behaviour
    for (U seat : {0x51F284u, 0x51F350u}) m.set8(seat + 192, 0xFF);
    for (U k = 0; k < 6; ++k) m.set32(kBase + 4 * k, 0xDEAD);
  };
  std::array<U, 12> pose;
  for (U routine : {0x2B740u, 0x2B890u}) {
    SCOPED_TRACE(routine);
    setup();
    for (U k = 0; k < 12; ++k) pose[k] = m.u32(kSlot0 + 4 * k);
    game.camera_call(routine, 0);
    EXPECT_EQ(m.u32(kSlot0 + 0x4C), 0x2B980u);
    for (U k = 0; k < 12; ++k) EXPECT_EQ(m.u32(kSlot0 + 4 * k), pose[k]) << "the reset leaves the pose, word " << k;
    EXPECT_EQ(m.f32(kWalkTime), 12.0f) << "the walk time goes back to the slot's";
    EXPECT_EQ(m.u32(0x51F648), 0x7FFFFFFFu);
    EXPECT_EQ(m.s16(0x51F654), 512);
    EXPECT_EQ(m.u32(0x51F620), 0u);
    for (U at = 0x51F64C; at < 0x51F652; ++at) EXPECT_EQ(m.u8(at), 0) << at;
    for (U seat : {0x51F284u, 0x51F350u}) EXPECT_EQ(m.u8(seat + 192), 0xFE) << "the body hidden";
    // The forward point: 30 ahead along the heading and the pitch.
    const Eigen::Vector3d eye(10, 6, -4);
    const Eigen::Vector3d ahead = Eigen::Translation3d(eye) * Eigen::AngleAxisd(-rad(heading), Eigen::Vector3d::UnitY()) *
                                  Eigen::AngleAxisd(-rad(pitch), Eigen::Vector3d::UnitX()) * Eigen::Vector3d(0, 0, 30);
    for (int k = 0; k < 3; ++k) EXPECT_NEAR(m.f32(kForward + 4 * static_cast<U>(k)), ahead[k], 1e-3);
    if (routine == 0x2B740) {
      // The view base below the eye by preset word 2, with the eye's heading only.
      const std::array<U, 6> base{std::bit_cast<U>(10.0f), std::bit_cast<U>(4.5f), std::bit_cast<U>(-4.0f), 0, heading, 0};
      for (U k = 0; k < 6; ++k) EXPECT_EQ(m.u32(kBase + 4 * k), base[k]) << k;
    } else {
      for (U k = 0; k < 6; ++k) EXPECT_EQ(m.u32(kBase + 4 * k), 0xDEADu) << "mode 6 keeps the view base";
    }
  }
  // Without the mark nothing is reset.
  setup();
  m.set32(kDriven, 0);
  game.camera_call(0x2B740, 0);
  EXPECT_EQ(m.s16(0x51F654), 7);
  EXPECT_EQ(m.u32(kBase), 0xDEADu);
}

TEST_F(InGameCamera, ModeSevenShowsThePathPose) {
  auto& m = board.mem;
  for (U k = 0; k < 12; ++k) m.set32(kPose + 4 * k, 0x1000 + k);
  m.setf32(kSlot0 + 0xEC, 8.0f);
  m.setf32(kWalkTime, 3.0f);
  m.set32(kDriven, 1);
  m.set32(kBehaviour, 3);
  m.set8(kPlaces + 20, 1);  // place 1 held
  game.camera_call(0x2C450, 0);
  for (U k = 0; k < 12; ++k) EXPECT_EQ(m.u32(kSlot0 + 4 * k), 0x1000 + k) << "copied, angles too, word " << k;
  EXPECT_EQ(m.u32(kSlot0 + 0x4C), 0x2C490u);
  EXPECT_EQ(m.u32(kBehaviour), 0u);
  EXPECT_EQ(m.u8(kEnemyLeft), 0) << "an attack place is held";
  EXPECT_EQ(m.f32(kWalkTime), 8.0f) << "the reset takes the slot's path time";
  m.set8(kPlaces + 20, 0);
  m.setf32(kWalkTime, 4.0f);
  game.camera_call(0x2C490, 0);
  EXPECT_EQ(m.u8(kEnemyLeft), 1);
  EXPECT_EQ(m.f32(kSlot0 + 0xEC), 4.0f) << "the slot takes the walk time";
}

}  // namespace
