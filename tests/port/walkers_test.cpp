// Walkers, splashes and waiting enemies through their lives frame by frame:
// the walker's turn, wait, leave and fall when shot; the splash's models and
// sound; the waiting enemy that comes out near the camera and walks in; the
// bite-frame lookup with a motion it does not hold.
#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <string>
#include <vector>

#include "tests/support/ai_stage.h"
#include "tests/support/rand_peek.h"

namespace {

using vesk::port::A;
using vesk::test::Board;
using vesk::test::TestHost;
using U = std::uint32_t;
using I = std::int32_t;

// Address in the board's memory of the one object record shared by the tests here; the offsets
// added to it below are byte offsets into that record.
constexpr U kObj = 0x530000;
// The first word of the object names the routine that runs it next, so a change of state shows as
// one of these values at kObj. kWalkFrame is also what frame() dispatches on.
constexpr U kWalkFrame = 0x7EC60, kFallFrame = 0x7EC30, kSplashAnim = 0x39A0, kWalkIn = 0x563E0;

// Thrown by task_exit so that control leaves the routine at that point. If task_exit simply
// returned, the routine would run on past its own end.
struct Gone {};

// Replaces the calls that the routines make on the host with entries in one log. As all calls
// share the log, a test can check their order as well as their arguments, and an unexpected call
// makes a comparison fail.
struct WalkerHost : TestHost {
  using TestHost::TestHost;
  std::vector<std::string> log;
  void object_draw(U) override { log.push_back("draw"); }
  void body_free_parts(U) override { log.push_back("free parts"); }
  // The entry is written before the throw, so "exit" is the last line of the log when Gone reaches
  // the test.
  void task_exit() override {
    log.push_back("exit");
    throw Gone{};
  }
  void body_init(U, I type, U motion) override {
    log.push_back("body " + std::to_string(type) + " " + std::to_string(motion));
  }
  void creature_type_setup(U) override { log.push_back("creature type"); }
  void set_motion_blend(U, U motion, I frame, I n) override {
    log.push_back("motion " + std::to_string(motion) + " " + std::to_string(frame) + " " + std::to_string(n));
  }
  void sound_cue(U cue) override { log.push_back("cue " + std::to_string(cue)); }
  void geo_draw_model(U model) override { log.push_back("model " + std::to_string(model)); }
  // The comma operator logs first and then yields 0 as the result.
  I depth_list_add(U) override { return log.push_back("depth"), 0; }
  // std::to_string prints a float with six decimals, which is why the walk-in test expects "move
  // 0.800000".
  void move_along_heading(U, F speed) override { log.push_back("move " + std::to_string(speed)); }
  I enemy_target_distance(U) override { return log.push_back("target"), 1; }
  // Counts whole entries, not prefixes: "motion 563 0 6" has to match in full.
  I count(const std::string& entry) const { return static_cast<I>(std::count(log.begin(), log.end(), entry)); }
};

struct Walkers : ::testing::Test {
  Board board;
  WalkerHost host{board};
  // Also called by hand inside the shot test to put the flags, the body type and both scores back
  // between cases. It writes just these fields, so anything else a case changed stays in memory.
  void SetUp() override {
    vesk::test::ai::tables(board, host);
    board.mem.set32(kObj + 88, 1);
    board.mem.set16(kObj + 204, 7);
    board.mem.set16(kObj + 112, 50);
    board.mem.set16(A::kEnemyCount, 2);
    board.mem.set16(A::kLiveEnemies, 2);
    // Both seats start at 100, so a payment to either one shows as a difference from it.
    for (I s = 0; s < 2; ++s) board.mem.set32(host.player_rec(s) + 8, 100);
  }
  // One frame of the walker; false once it has ended.
  bool frame() {
    try {
      // Whatever is not kWalkFrame is run as the fall, so a test must store kWalkFrame at kObj
      // before its first frame. After a hit the routine stores the fall itself, and the next call
      // follows it.
      if (board.mem.u32(kObj) == kWalkFrame)
        host.kind096_walk_frame(kObj);
      else
        host.kind096_fall_frame(kObj);
    } catch (const Gone&) {
      return false;
    }
    return true;
  }
  void cameraFrame(float f) { board.mem.setf32(A::kCameraFrame, f); }
};

TEST_F(Walkers, SetUpPicksOneOfFourWalks) {
  // Seeds chosen without regard to the walk they give; the expected motion is worked out from the
  // number drawn, so no table of seeds has to be kept.
  for (U seed : {0u, 1u, 2u, 3u, 9u}) {
    board.mem.set32(A::kRandState, seed);
    // Has to come before the routine runs, since the routine draws from the same state. If r is 6,
    // for example, 6 % 4 = 2 and the motion must be 647.
    const U r = vesk::test::peekRand(host);
    // All bits set, so the later 0xFD proves that bit 0x02 alone was cleared and the other seven
    // were kept.
    board.mem.set8(kObj + 108, 0xFF);
    host.log.clear();
    host.kind096_zombie_walker(kObj);
    const U motions[] = {644, 646, 647, 648};
    EXPECT_EQ(host.log, (std::vector<std::string>{"body 7 " + std::to_string(motions[r % 4]), "creature type"}));
    EXPECT_EQ(board.mem.u32(kObj), kWalkFrame);
    EXPECT_EQ(board.mem.u8(kObj + 108), 0xFD) << "no shadow";
    EXPECT_EQ(board.mem.s32(A::kCreatureType), 7);
  }
}

TEST_F(Walkers, TurnsByBodyTypeParity) {
  board.mem.set32(kObj, kWalkFrame);
  // With 1 here the walker turns; with 0, set further down, the heading must stay as it is.
  board.mem.set16(kObj + 100, 1);
  for (I type : {7, 8}) {
    board.mem.set16(kObj + 204, static_cast<std::uint16_t>(type));
    board.mem.set32(kObj + 48, 0x1000);
    for (I f = 0; f < 3; ++f) ASSERT_TRUE(frame());
    // Three frames of 32 each make 96: type 7 is odd and ends at 0x1060, type 8 is even and ends
    // at 0x0FA0.
    EXPECT_EQ(board.mem.s32(kObj + 48), 0x1000 + (type % 2 == 1 ? 96 : -96)) << type;
  }
  EXPECT_EQ(host.count("draw"), 6);
  EXPECT_EQ(host.count("depth"), 6);
  // The word at 248 goes up by one per frame and is not reset between the two types: 2 x 3 = 6.
  EXPECT_EQ(board.mem.u32(kObj + 248), 6u);
  board.mem.set16(kObj + 100, 0);
  const U heading = board.mem.u32(kObj + 48);
  ASSERT_TRUE(frame());
  EXPECT_EQ(board.mem.u32(kObj + 48), heading);
}

TEST_F(Walkers, WaitsThenLeavesWithTheCamera) {
  board.mem.set32(kObj, kWalkFrame);
  // The wait is counted in frames on which the camera frame is exactly 1.0, not in frames that
  // pass.
  board.mem.set32(kObj + 800, 3);
  // Two of the six values are exactly 1.0, so 3 falls to 1. 0.5 and 1.01 do not count, and 60 and
  // 99 do not make the walker leave while the wait is still above zero.
  for (float f : {60.0f, 0.5f, 1.01f, 1.0f, 99.0f, 1.0f}) {
    cameraFrame(f);
    ASSERT_TRUE(frame()) << f;
  }
  EXPECT_EQ(board.mem.s32(kObj + 800), 1);
  cameraFrame(1.0f);
  ASSERT_TRUE(frame());
  EXPECT_EQ(board.mem.s32(kObj + 800), 0);
  // With the wait at zero the limit is 50 itself: 49.9 keeps the walker, 50.0 ends it.
  cameraFrame(49.9f);
  ASSERT_TRUE(frame());
  cameraFrame(50.0f);
  host.log.clear();
  EXPECT_FALSE(frame());
  // No "draw" on the leaving frame: the parts are freed and the task ends at once.
  EXPECT_EQ(host.log, (std::vector<std::string>{"free parts", "exit"}));
  EXPECT_EQ(board.mem.s16(A::kEnemyCount), 2) << "the enemy count is not touched";
}

TEST_F(Walkers, AShotOnTheLeavingFrameStillFellsAndPays) {
  struct Case {
    U shooterBits;
    I paid;
    float cx, cz;
    U motion;
  };
  // Bit 0x2 pays seat 0; bit 0x4, or neither bit, pays seat 1. The motion follows the side the
  // camera is on: +x gives 567, -x gives 566, and both directions along z give 563.
  const Case cases[] = {
      {0x2, 0, 0, 10, 563}, {0x4, 1, 10, 0, 567}, {0x0, 1, -10, 0, 566}, {0x2, 0, 0, -10, 563},
  };
  for (const Case& c : cases) {
    SetUp();
    host.log.clear();
    board.mem.set32(kObj, kWalkFrame);
    // Seat 1 is paid in two of the cases all the same, so the payment does not depend on the seat
    // being in play.
    board.mem.set32(host.player_rec(1), 1);  // seat 1 not in play
    board.mem.setf32(A::kCameraPosition, c.cx);
    board.mem.setf32(A::kCameraPosition + 8, c.cz);
    // The camera frame alone would end the walker here. That frame() returns true shows that the
    // hit is looked at before the leaving.
    cameraFrame(50.0f);  // the leaving frame
    board.mem.set32(kObj + 88, 1 | 0x100 | c.shooterBits);
    ASSERT_TRUE(frame());
    // The shot is worth 80: 100 becomes 180, and the other seat keeps its 100.
    EXPECT_EQ(board.mem.s32(host.player_rec(c.paid) + 8), 180) << c.shooterBits;
    EXPECT_EQ(board.mem.s32(host.player_rec(1 - c.paid) + 8), 100) << c.shooterBits;
    EXPECT_EQ(host.count("motion " + std::to_string(c.motion) + " 0 6"), 1) << c.cx << " " << c.cz;
    EXPECT_EQ(board.mem.u32(kObj), kFallFrame);
    // Both the 0x100 of the hit and the 0x1 set with it are gone, so the same shot cannot be paid
    // twice.
    EXPECT_EQ(board.mem.u32(kObj + 88) & 0x101, 0u);
    EXPECT_EQ(host.count("draw"), 0);
  }
  // The fall ends with the death motion.
  host.log.clear();
  ASSERT_TRUE(frame());
  // Bit 0x10 is set by hand in place of a motion that has run out. The frame that sees it still
  // draws before it frees the parts, unlike the leaving frame of the walk.
  board.mem.set8(kObj + 965, 0x10);
  EXPECT_FALSE(frame());
  EXPECT_EQ(host.log, (std::vector<std::string>{"draw", "draw", "free parts", "exit"}));
  EXPECT_EQ(board.mem.s16(A::kEnemyCount), 2);
}

TEST_F(Walkers, SplashModelsAndSound) {
  host.kind160_splash(kObj);
  ASSERT_EQ(host.log, (std::vector<std::string>{"model 1046", "cue " + std::to_string(0xA0110C)}));
  EXPECT_EQ(board.mem.u32(kObj), kSplashAnim);
  // Starts at 1 because the set-up call above has already drawn the first frame.
  I frames = 1;
  for (;; ++frames) {
    try {
      host.kind160_splash_anim(kObj);
    } catch (const Gone&) {
      // The call that throws is counted too: 1 for the set-up, 28 calls that return and 1 that
      // exits make 30.
      ++frames;
      break;
    }
  }
  EXPECT_EQ(frames, 30);
  EXPECT_EQ(host.log[host.log.size() - 2], "model 1074");
  EXPECT_EQ(host.count("exit"), 1);
  I models = 0;
  for (const auto& e : host.log) models += e.starts_with("model ");
  // Models 1046 to 1074 are 29 numbers, one for each frame but the last, which exits without
  // drawing.
  EXPECT_EQ(models, 29);
}

TEST_F(Walkers, AWaitingEnemyComesOutNearTheCamera) {
  const U slot = A::kCameraSlots + A::kCameraSlotBytes * 0;
  board.mem.set32(A::kCameraSlot, 0);
  board.mem.setf32(slot + 104, 20);  // eye z
  // Selects the slot record, so it has to agree with the 3 in the record address below.
  board.mem.set8(kObj + 742, 3);
  board.mem.set16(kObj + 204, 0);  // the body type of the walk tables
  const U record = A::kSlotRecords + A::kSlotRecordBytes * 3;
  // Filled with nonzero values so that clearing shows: 0xFF must become 0xF8, which drops the low
  // three bits, and both words of 9 must become 0.
  board.mem.set8(record + 40, 0xFF);
  board.mem.set32(record + 4, 9), board.mem.set32(record + 28, 9);
  board.mem.set8(kObj + 743, 0xFF);
  board.mem.setf32(kObj + 840, 3);
  // The point 80 ahead of the camera as the coprocessor gives it.
  host.gx(33);
  host.gx(134, {0, 0, 0});
  // Taken from host.gx instead of written as 100, because the checks below lie within 0.1 of the
  // limit and need the coprocessor's own rounding.
  const float ahead = 20 + host.gx(26, {0, 0, std::bit_cast<U>(80.0f)}).f(2);
  host.gx(6);
  host.log.clear();
  // A distance of exactly 12 on either side is still outside, and the enemy must do nothing at
  // all; 11.9 brings it out.
  for (float z : {ahead + 12.0f, ahead - 12.0f}) {
    board.mem.setf32(kObj + 40, z);
    host.kind102_enemy_wait_camera(kObj);
    EXPECT_TRUE(host.log.empty()) << z;
  }
  board.mem.setf32(kObj + 40, ahead + 11.9f);
  host.kind102_enemy_wait_camera(kObj);
  EXPECT_EQ(host.log, (std::vector<std::string>{"body 0 484", "creature type"}));
  EXPECT_EQ(board.mem.u32(kObj), kWalkIn);
  EXPECT_EQ(board.mem.f32(kObj + 840), 0.0f);
  EXPECT_EQ(board.mem.u8(kObj + 964) & 0x80, 0x80);
  EXPECT_EQ(board.mem.u8(record + 40), 0xF8);
  EXPECT_EQ(board.mem.u32(record + 4), 0u);
  EXPECT_EQ(board.mem.u32(record + 28), 0u);
  EXPECT_EQ(board.mem.s16(A::kEnemyCount), 3);
  EXPECT_EQ(board.mem.s16(A::kLiveEnemies), 3);
  EXPECT_EQ(board.mem.s8(kObj + 743), 2) << "a waiting place";
  // The clock at 248 starts at 15 here, and the first walk-in frame takes it to 16.
  EXPECT_EQ(board.mem.u32(kObj + 248), 15u);
  // The walk-in until the motion has looped once; then the common enemy.
  host.log.clear();
  host.kind102_enemy_walk_in(kObj);
  EXPECT_EQ(host.log, (std::vector<std::string>{"move 0.800000"}));
  EXPECT_EQ(board.mem.u32(kObj + 248), 16u);
  // A loop count of 1 is what ends the walk-in. The 5 stored next is there so that its reset to 0
  // can be seen.
  board.mem.set16(kObj + 246, 1);
  board.mem.set16(kObj + 100, 5);
  host.log.clear();
  host.kind102_enemy_walk_in(kObj);
  // The last walk-in frame still moves the enemy, after the target has been looked up. The missing
  // "motion" entry means the new motion was stored without a blend.
  EXPECT_EQ(host.log, (std::vector<std::string>{"target", "move 0.800000"})) << "no blended motion";
  EXPECT_EQ(board.mem.u32(kObj), 0x77410u);
  EXPECT_EQ(board.mem.s16(kObj + 92), 1);
  EXPECT_EQ(board.mem.s16(kObj + 96), 2);
  EXPECT_EQ(board.mem.s16(kObj + 100), 0);
  EXPECT_EQ(board.mem.s32(kObj + 816), 1);
  EXPECT_EQ(board.mem.s16(kObj + 208), 102) << "row 2 of set-up 0, set at once";
  EXPECT_EQ(board.mem.u32(kObj + 248), 1u) << "the walk's clock starts with it";
}

TEST_F(Walkers, BiteFrameLookup) {
  const U rows = 0xC14D0;
  // Rows are 16 bytes apart, with the motion in the first word and the frame in the second. Motion
  // 420 is there twice, and the expected 12 shows that the first match wins over the 99.
  const I table[][2] = {{410, 5}, {420, 12}, {430, 33}, {420, 99}};
  for (U k = 0; k < 4; ++k) {
    board.mem.set32(rows + 16 * k, static_cast<U>(table[k][0]));
    board.mem.set32(rows + 16 * k + 4, static_cast<U>(table[k][1]));
  }
  // 555 is in none of the rows and gives -1, which cannot be mistaken for one of the frames.
  for (const auto& [motion, frame] : {std::pair{410, 5}, {420, 12}, {430, 33}, {555, -1}}) {
    board.mem.set16(kObj + 208, static_cast<std::uint16_t>(motion));
    EXPECT_EQ(host.pc_bite_frame_lookup(kObj), frame) << motion;
  }
}

}  // namespace
