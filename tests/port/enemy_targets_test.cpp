// Targets, distances and facing: goal points and sides by the players in
// play, target seats, the camera quadrant, the fight test, the heading to
// the camera by the coprocessor and the host, the depth list and the
// heading step of a turning motion.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "tests/support/game_host.h"
#include "tests/support/rand_peek.h"

namespace {

using vesk::port::A;
using vesk::port::gAttackHold;
using vesk::test::Board;
using vesk::test::TestHost;
using U = std::uint32_t;
using I = std::int32_t;

constexpr U kObj = 0x530000;
constexpr U kPlayer0 = 0x531000, kPlayer1 = 0x531400;

// turn_motion_set passes its motion on through set_motion_blend. Catching the call here keeps the
// motion, the frame and n as one string, such as "321 4 0"; the object argument is dropped.
struct TargetHost : TestHost {
  using TestHost::TestHost;
  std::vector<std::string> motions;
  void set_motion_blend(U, U motion, I frame, I n) override {
    motions.push_back(std::to_string(motion) + " " + std::to_string(frame) + " " + std::to_string(n));
  }
};

struct Targets : ::testing::Test {
  Board board;
  TargetHost host{board};
  // The goal sources have distinct coordinates, player 0 at (-20, 5), player 1 at (20, 6) and the
  // camera at (1, 2), so a goal point names its source. The target byte starts at 0x77, which is
  // neither a seat nor 255, so a pick that stores nothing fails.
  void SetUp() override {
    board.mem.set32(host.player_rec(0) + 188, kPlayer0);
    board.mem.set32(host.player_rec(1) + 188, kPlayer1);
    board.mem.setf32(kPlayer0 + 32, -20), board.mem.setf32(kPlayer0 + 40, 5);
    board.mem.setf32(kPlayer1 + 32, 20), board.mem.setf32(kPlayer1 + 40, 6);
    board.mem.setf32(A::kCameraPosition, 1), board.mem.setf32(A::kCameraPosition + 8, 2);
    board.mem.set8(kObj + 744, 0x77);
  }
  void at(float x, float y, float z) {
    board.mem.setf32(kObj + 32, x), board.mem.setf32(kObj + 36, y), board.mem.setf32(kObj + 40, z);
  }
  // Seats 0 and 1 in play or not, in a fight.
  void seats(bool s0, bool s1) {
    // The seat states count only together with this mode: with both records at 5 but the mode at
    // 0, pick_target_player_any finds nobody.
    board.mem.set32(A::kCameraMode, 2);
    board.mem.set32(host.player_rec(0), s0 ? 5 : 1);
    board.mem.set32(host.player_rec(1), s1 ? 5 : 1);
  }
  // The byte is read unsigned, so a stored -1 comes back as 255.
  I target() { return board.mem.u8(kObj + 744); }
};

TEST_F(Targets, GoalPointAndSideByThePlayersInPlay) {
  struct Case {
    const char* name;
    I players, lone, command;
    float x;  // the object's x in view space (the current matrix is the identity)
    I side;
    float gx, gz;
  };
  // With two players the sign of x chooses side and goal together: -3 gives side 0 and player 0,
  // while 0 and 3 give side 1 and player 1. With one player or none the side follows the command
  // byte and x is ignored: "nobody: the camera" has x 3 and command 0, and expects side 0.
  const Case cases[] = {
      {"two players, right half", 2, 0, 0, 3, 1, 20, 6},
      {"two players, x 0 counts as right", 2, 0, 0, 0, 1, 20, 6},
      {"two players, left half", 2, 0, 0, -3, 0, -20, 5},
      {"one player in seat 1", 1, 1, 0, -3, 0, 20, 6},
      {"one player, command", 1, 0, 1, 3, 1, -20, 5},
      {"nobody: the camera", 0, 1, 0, 3, 0, 1, 2},
      {"nobody, command", 0, 1, 1, 3, 1, 1, 2},
  };
  vesk::test::loadMatrix(host, {1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0});
  for (bool pc : {false, true}) {
    host.pcMode = pc ? 1 : 0;
    for (const Case& c : cases) {
      board.mem.set16(A::kPlayersInPlay, static_cast<std::uint16_t>(c.players));
      board.mem.set8(A::kLoneSeat, static_cast<std::uint8_t>(c.lone));
      board.mem.set8(A::kBothPlacesAttack, static_cast<std::uint8_t>(c.command));
      at(c.x, 7, 9);
      // The goal's y must be written as 0. If the word were left alone 99 would show, and if the
      // object's own height were copied 7 would.
      board.mem.setf32(kObj + 932, 99);
      EXPECT_EQ(host.enemy_target_distance(kObj), c.players) << c.name;
      EXPECT_EQ(board.mem.s32(kObj + 824), c.side) << c.name << " pc " << pc;
      EXPECT_EQ(board.mem.f32(kObj + 928), c.gx) << c.name;
      EXPECT_EQ(board.mem.f32(kObj + 932), 0.0f) << c.name;
      EXPECT_EQ(board.mem.f32(kObj + 936), c.gz) << c.name;
      EXPECT_EQ(board.mem.s32(kObj + 820), c.players) << c.name;
    }
  }
}

TEST_F(Targets, PickTargetPlayer) {
  // Seat 0 targeted: seat 1 without a draw.
  seats(true, true);
  board.mem.set8(A::kSeatTargets, 1);
  // The generator's state is saved before the pick; finding it unchanged afterwards shows that a
  // forced choice takes no random number, which would shift every later draw.
  const U state = board.mem.u32(A::kRandState);
  host.pick_target_player(kObj);
  EXPECT_EQ(target(), 1);
  EXPECT_EQ(board.mem.u32(A::kRandState), state);
  // Both free: rand() modulo 2.
  board.mem.set8(A::kSeatTargets, 0);
  for (U seed : {1u, 2u, 5u, 8u}) {
    board.mem.set32(A::kRandState, seed);
    // The peek belongs after the seeding and before the pick, so that r is the number the pick is
    // about to draw. An odd r means seat 1, an even one seat 0.
    const U r = vesk::test::peekRand(host);
    host.pick_target_player(kObj);
    EXPECT_EQ(target(), static_cast<I>(r % 2)) << seed;
  }
  // A lone seat, none in play, both targeted.
  seats(true, false);
  host.pick_target_player(kObj);
  EXPECT_EQ(target(), 0);
  seats(false, false);
  host.pick_target_player(kObj);
  EXPECT_EQ(target(), 255);
  seats(true, true);
  board.mem.set8(A::kSeatTargets, 1), board.mem.set8(A::kSeatTargets + 1, 1);
  host.pick_target_player(kObj);
  EXPECT_EQ(target(), 255);
  // Held by the typing mode: 255, whatever is free.
  board.mem.set8(A::kSeatTargets, 0), board.mem.set8(A::kSeatTargets + 1, 0);
  // The hook is a global, not a member of the host, so a fresh fixture does not reset it. It is
  // cleared right after the pick, or it would also hold this object's picks in later tests.
  gAttackHold = [](std::uint32_t obj) { return obj == kObj; };
  host.pick_target_player(kObj);
  gAttackHold = nullptr;
  EXPECT_EQ(target(), 255);
  EXPECT_EQ(board.mem.u8(A::kSeatTargets), 0);
}

TEST_F(Targets, PickTargetPlayerAnyAndRand) {
  // Any ignores the targeted bytes.
  board.mem.set8(A::kSeatTargets, 1), board.mem.set8(A::kSeatTargets + 1, 1);
  seats(false, true);
  host.pick_target_player_any(kObj);
  EXPECT_EQ(target(), 1);
  seats(true, true);
  board.mem.set32(A::kRandState, 3);
  U r = vesk::test::peekRand(host);
  host.pick_target_player_any(kObj);
  EXPECT_EQ(target(), static_cast<I>(r % 2));
  board.mem.set32(A::kCameraMode, 0);  // nobody in play while the camera moves
  host.pick_target_player_any(kObj);
  EXPECT_EQ(target(), 255);
  // Rand: a random seat of two players, else the lone seat.
  board.mem.set16(A::kPlayersInPlay, 2);
  r = vesk::test::peekRand(host);
  EXPECT_EQ(host.pick_target_player_rand(kObj), static_cast<I>(r & 1));
  EXPECT_EQ(target(), static_cast<I>(r & 1));
  board.mem.set16(A::kPlayersInPlay, 1);
  board.mem.set8(A::kLoneSeat, 1);
  EXPECT_EQ(host.pick_target_player_rand(kObj), 1);
}

TEST_F(Targets, CameraQuadrant) {
  struct Case {
    float dx, dz;
    I quadrant;
  };
  // The offsets from the camera at (1, 2) are compared as truncated magnitudes. If x is larger,
  // its sign gives 0 or 1; otherwise, ties included, z above 0 gives 2 and the rest 3. So (-11,
  // 10.9) compares 11 with 10 and gives 1, while (10.9, 10.2) compares 10 with 10 and gives 2. The
  // sign comes from the untruncated z: 0.4 still counts as positive.
  const Case cases[] = {
      {10.9f, 10.2f, 2},  // both truncate to 10: the z rule
      {-0.5f, 0.4f, 2},   // both truncate to 0
      {-0.5f, -0.4f, 3},  {12, 3, 0},  {-12, 3, 1},  {3, 12, 2},
      {3, -12, 3},        {0.5f, 0, 3},  {-11, 10.9f, 1},
  };
  for (const Case& c : cases) {
    at(1 + c.dx, 0, 2 + c.dz);
    host.camera_side_set(kObj);
    EXPECT_EQ(board.mem.u8(kObj + 745), c.quadrant) << c.dx << " " << c.dz;
  }
}

TEST_F(Targets, CombatActive) {
  struct Case {
    U camera;
    I mode, players, active;
  };
  // Camera mode 2 is needed in each active case. Given that, mode 4 also asks for a player in
  // play, while mode 3 is active even with none.
  const Case cases[] = {
      {2, 4, 1, 1}, {2, 4, 2, 1}, {2, 4, 0, 0}, {2, 3, 0, 1}, {1, 3, 1, 0}, {0, 4, 2, 0},
  };
  for (const Case& c : cases) {
    board.mem.set32(A::kCameraMode, c.camera);
    board.mem.set16(A::kMode, static_cast<std::uint16_t>(c.mode));
    board.mem.set16(A::kPlayersInPlay, static_cast<std::uint16_t>(c.players));
    EXPECT_EQ(host.combat_active(), c.active) << c.camera << " " << c.mode << " " << c.players;
  }
}

TEST_F(Targets, AngleToCamera) {
  struct Case {
    const char* name;
    U heading;
    float cx, cz;
    I expected;
    I tolerance;
  };
  // Heading 0 faces +z, 0x4000 faces -x.
  const Case cases[] = {
      {"ahead, turned a quarter", 0x4000, -10, 0, 0, 0},
      {"ahead, not turned", 0, 0, 10, 0, 0},
      {"behind", 0, 0, -10, 0x8000, 1},
      {"behind, turned a quarter", 0x4000, 10, 0, 0x8000, 1},
      {"an eighth to the side", 0, 10, 10, 0xE000, 16},
  };
  for (bool pc : {false, true}) {
    host.pcMode = pc ? 1 : 0;
    for (const Case& c : cases) {
      at(0, 0, 0);
      board.mem.set32(kObj + 48, c.heading);
      board.mem.setf32(A::kCameraPosition, c.cx);
      board.mem.setf32(A::kCameraPosition + 4, 0);
      board.mem.setf32(A::kCameraPosition + 8, c.cz);
      const I a = host.angle_to_camera(kObj);
      // Angles wrap at 0x10000, so the difference is cut to 16 signed bits before it is measured:
      // 0xFFFF against 0 is one unit off, not 65535.
      const I off = static_cast<std::int16_t>(static_cast<U>(a - c.expected));
      EXPECT_LE(std::abs(off), c.tolerance) << c.name << " pc " << pc << " gives " << std::hex << a;
    }
  }
  // Both forms agree for objects off the origin, turned and tilted.
  for (U k = 0; k < 40; ++k) {
    at(static_cast<float>(k % 7) - 3, 1, static_cast<float>(k % 5) - 2);
    board.mem.set32(kObj + 44, 0x300 * (k % 3));
    // From k = 26 the heading is 0x10400 or more, past a full turn, so both forms must also agree
    // on headings that have not been wrapped.
    board.mem.set32(kObj + 48, 0x0A00 * k);
    board.mem.set32(kObj + 52, 0x200 * (k % 2));
    board.mem.setf32(A::kCameraPosition, 9), board.mem.setf32(A::kCameraPosition + 8, -14);
    host.pcMode = 0;
    const I copro = host.angle_to_camera(kObj);
    host.pcMode = 1;
    const I hosted = host.angle_to_camera(kObj);
    // Forty units of 65536 are about 0.22 degrees, the room left for the two forms to round
    // differently.
    EXPECT_LE(std::abs(static_cast<std::int16_t>(static_cast<U>(copro - hosted))), 40) << k;
  }
}

TEST_F(Targets, DepthList) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  // The key is the depth times ten, cut to a whole number: 12.37 gives 123. An object needs bit 0
  // of its flags and a depth that is not below 0. NaN is listed, with key 0, because a comparison
  // with it is false.
  const struct {
    U flags;
    float depth;
    bool listed;
    U key;
  } cases[] = {
      {1, 12.37f, true, 123}, {0x101, 0.0f, true, 0}, {1, -0.01f, false, 0}, {0, 5, false, 0}, {1, nan, true, 0},
  };
  board.mem.set32(A::kDepthCount, 0);
  U n = 0;
  for (const auto& c : cases) {
    board.mem.set32(kObj + 88, c.flags);
    board.mem.setf32(kObj + 64, c.depth);
    host.depth_list_add(kObj);
    if (!c.listed) {
      EXPECT_EQ(board.mem.u32(A::kDepthCount), n) << c.depth;
      continue;
    }
    ASSERT_EQ(board.mem.u32(A::kDepthCount), ++n) << c.depth;
    const U e = A::kDepthList + 12 * (n - 1);
    EXPECT_EQ(board.mem.u32(e), c.key) << c.depth;
    EXPECT_EQ(board.mem.u32(e + 4), kObj);
    EXPECT_EQ(board.mem.u32(e + 8), c.flags);
  }
  // The list holds 256: the 257th add writes nothing.
  board.mem.set32(kObj + 88, 1);
  board.mem.setf32(kObj + 64, 1);
  while (board.mem.u32(A::kDepthCount) < 256) host.depth_list_add(kObj);
  // The count word lies directly behind the 256 entries of 12 bytes, so a 257th entry would
  // overwrite the count itself. The check of the count below therefore covers both the limit and
  // the stray write.
  const U after = A::kDepthList + 12 * 256;
  ASSERT_EQ(after, A::kDepthCount);
  host.depth_list_add(kObj);
  EXPECT_EQ(board.mem.u32(A::kDepthCount), 256u);
}

TEST_F(Targets, TurningMotionHeadingStep) {
  // A matrix at +388 (turned about z) and stored matrix 1 the identity.
  vesk::test::loadMatrix(host, {1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0}, 1);
  const float c = std::cos(0.7f), s = std::sin(0.7f);
  const float words[12] = {c, s, 0, -s, c, 0, 0, 0, 1, 0, 0, 0};
  for (U k = 0; k < 12; ++k) board.mem.setf32(kObj + 388 + 4 * k, words[k]);
  board.mem.set32(kObj + 48, 0);
  host.turn_motion_set(kObj, 321, 4, 0);
  // Heading 0 and blend 0 make the stored step the matrix's full heading, the base for the cases
  // below. If it were 0 the cases would prove little, hence the assertion.
  const I whole = board.mem.s32(kObj + 232);  // the matrix's heading, whole
  EXPECT_EQ(host.motions.back(), "321 4 0");
  ASSERT_NE(whole, 0);
  struct Case {
    U heading;
    I blend;
  };
  for (const Case& k : {Case{0x1000, 0}, Case{0x1000, 3}, Case{0x10000 + 0x9000, 0}, Case{0x9000, 7}, Case{0, 5}}) {
    board.mem.set32(kObj + 48, k.heading);
    host.turn_motion_set(kObj, 5, 0, k.blend);
    // The turn goes the short way round: were the whole 0x4000, headings 0x9000 and 0x19000 would
    // both give -0x5000. A blend above 0 then divides the turn by its length, rounding toward
    // zero.
    const I d = static_cast<std::int16_t>(static_cast<U>(whole) - k.heading);
    EXPECT_EQ(board.mem.s32(kObj + 232), k.blend == 0 ? d : d / k.blend) << std::hex << k.heading << " " << k.blend;
  }
}

}  // namespace
