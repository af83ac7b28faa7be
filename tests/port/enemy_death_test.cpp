// Dying, corpses and scripted deaths, each run frame by frame through its
// life: the land death and its blinking corpse, the fall into water and the
// sinking, the body that drops from a height, the scripted enemy's hits,
// death motion, points and fall, the wait for the camera, and the corpse
// props.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "tests/support/ai_stage.h"

namespace {

using vesk::port::A;
using vesk::port::Game;
using vesk::test::Board;
using vesk::test::TestHost;
using U = std::uint32_t;
using I = std::int32_t;

// The object under test and its spawn record; SetUp links them through the pointer at kObj + 872.
constexpr U kObj = 0x530000, kSpawn = 0x531000;
// Routine addresses. An object's first word holds the address of the routine that runs it, so
// writing one of these there puts the object in that stage of its life, and reading it back shows
// which stage it has reached.
constexpr U kZombieDead = 0x78FC0, kZombieDeadFrame = 0x76E50, kDying = 0x76B80, kCorpse = 0x76CB0;
constexpr U kSink = 0x76D60, kScriptedDead = 0x1C670, kScriptedDeadFall = 0x1C780, kEnemyMain = 0x77410;
constexpr U kProp101 = 0x5BE60, kProp118 = 0x5C0A0, kProp118Frame = 0x5BF80, kSplash = 0x3970;
constexpr U kWait = 0x77350;

// Thrown in place of ending a task, so that control leaves the routine at once and frame() can
// tell that the object is gone.
struct Gone {};

// Logs the calls as text in the order they come, so a test can check both how often something
// happened and what came before it.
struct DeathHost : TestHost {
  using TestHost::TestHost;
  std::vector<std::string> log;
  std::vector<U> made;     // tasks created
  I floorAnswer = 0;       // floor_probe's result and the attribute it writes
  U floorAttribute = 0;
  void object_draw(U) override { log.push_back("draw"); }
  void shadow_setup(F h) override { log.push_back("shadow " + std::to_string(h)); }
  void body_free_parts(U) override { log.push_back("free parts"); }
  void enemy_free_extras(U) override { log.push_back("free extras"); }
  // Must not return: a routine that ran on after its exit would touch an object it has already
  // given up. The log entry is made before the throw so that it survives the unwinding.
  void task_exit() override {
    log.push_back("exit");
    throw Gone{};
  }
  // Also stores the motion at obj + 208, so later reads of the current motion see the change. The
  // hold variant below only logs and leaves that field as it was.
  void set_motion_blend(U obj, U motion, I frame, I n) override {
    log.push_back("motion " + std::to_string(motion) + " " + std::to_string(frame) + " " + std::to_string(n));
    mem.set16(obj + 208, static_cast<std::uint16_t>(motion));
  }
  void set_motion_blend_hold(U, U motion, I frame, I n, I hold) override {
    log.push_back("hold " + std::to_string(motion) + " " + std::to_string(frame) + " " + std::to_string(n) + " " +
                  std::to_string(hold));
  }
  void sound_cue(U cue) override { log.push_back("cue " + std::to_string(cue)); }
  void geo_draw_model(U model) override { log.push_back("model " + std::to_string(model)); }
  void floor_splat_spawn(U) override { log.push_back("splat"); }
  // Ignores the position. The attribute is written even when the answer is 0, which lets a test
  // pair a water attribute with a failed probe.
  I floor_probe(U, U, U, U attribute) override {
    mem.set32(attribute, floorAttribute);
    return floorAnswer;
  }
  // Notes the routine and then lets the base class create the task, so the caller still gets a
  // real result.
  U task_create(U routine, U size) override {
    made.push_back(routine);
    return TestHost::task_create(routine, size);
  }
  I count(const std::string& entry) const { return static_cast<I>(std::count(log.begin(), log.end(), entry)); }
};

using Routine = void (Game<A>::*)(U);
// Maps the address in the object's first word to the method that frame() calls. An address not
// listed here, such as kWait, makes at() throw std::out_of_range, which is not caught as Gone and
// so fails the test.
const std::map<U, Routine> kRoutines = {
    {kZombieDead, &Game<A>::Zombie_Dead},          {kZombieDeadFrame, &Game<A>::Zombie_Dead_frame},
    {kDying, &Game<A>::enemy_dying},               {kCorpse, &Game<A>::enemy_corpse},
    {kSink, &Game<A>::enemy_corpse_sink},          {kScriptedDead, &Game<A>::enemy_scripted_dead},
    {kScriptedDeadFall, &Game<A>::enemy_scripted_dead_fall}, {kProp101, &Game<A>::kind101_corpse},
    {kProp118, &Game<A>::kind118_corpse},          {kProp118Frame, &Game<A>::kind118_corpse_frame},
};

// Common ground for the deaths: a floor at -2.5, which shows in the log as "shadow -2.500000",
// three enemies counted and two alive.
struct Death : ::testing::Test {
  Board board;
  DeathHost host{board};
  void SetUp() override {
    host.freshTaskGroup();
    board.mem.setf32(A::kDefaultFloor, -2.5f);
    board.mem.set32(kObj + 872, kSpawn);
    board.mem.set8(kObj + 743, 0xFF);
    board.mem.set16(A::kEnemyCount, 3);
    board.mem.set16(A::kLiveEnemies, 2);
    // Motion 20 lasts 12 frames, so its second-to-last frame is 10 and its half is 6; the frame
    // numbers in the tests below rest on this.
    frames(20, 12);
  }
  void frames(I motion, U n) { board.mem.set32(A::kMotionLengths + 4 * static_cast<U>(motion), n); }
  void motion(I m, I frame) {
    board.mem.set16(kObj + 208, static_cast<std::uint16_t>(m));
    board.mem.set16(kObj + 244, static_cast<std::uint16_t>(frame));
  }
  U routine() { return board.mem.u32(kObj); }
  // One frame of the object's routine; false once it has ended its task.
  bool frame() {
    // The routine is looked up anew on each call, so a change of the first word made during one
    // frame takes effect on the next.
    try {
      (host.*kRoutines.at(routine()))(kObj);
    } catch (const Gone&) {
      return false;
    }
    return true;
  }
  // Frames until the object is gone (at most limit); the frame it went in.
  I framesToGo(I limit, const std::function<void(I)>& each = {}) {
    for (I f = 1; f <= limit; ++f) {
      // Runs before the frame, so a callback can set what the routine will read in that same
      // frame. It also runs for the frame in which the object goes.
      if (each) each(f);
      if (!frame()) return f;
    }
    // -1 means that the object outlived the limit.
    return -1;
  }
  void setBits(U at, std::uint8_t bits) { board.mem.set8(at, board.mem.u8(at) | bits); }
};

TEST_F(Death, ALandDeathBlinksFortyFramesAndIsRemoved) {
  board.mem.set32(kObj, kDying);
  board.mem.set8(kObj + 964, 0x08);  // counted in the enemy count
  motion(20, 5);
  for (I f = 0; f < 3; ++f) ASSERT_TRUE(frame());
  EXPECT_EQ(host.count("draw"), 3);
  EXPECT_EQ(host.count("shadow -2.500000"), 3);
  EXPECT_EQ(board.mem.u32(kObj + 248), 3u);
  // The death motion ends: the corpse holds its second-to-last frame.
  setBits(kObj + 965, 0x10);
  ASSERT_TRUE(frame());
  EXPECT_EQ(routine(), kCorpse);
  EXPECT_EQ(board.mem.s16(kObj + 244), 10);
  // The tick count is brought to the held frame too: it stood at 3 after three frames and is now
  // 10.
  EXPECT_EQ(board.mem.u32(kObj + 248), 10u);
  EXPECT_NE(board.mem.u8(kObj + 965) & 0x08, 0);
  host.log.clear();
  // Forty frames with twenty draws: the body shows on every second frame, which is the blink.
  EXPECT_EQ(framesToGo(100), 40);
  EXPECT_EQ(host.count("draw"), 20);
  EXPECT_EQ(host.count("free parts"), 1);
  EXPECT_EQ(host.count("free extras"), 1);
  EXPECT_EQ(board.mem.s16(A::kEnemyCount), 2);
  // Without bit 3 the count stays; at the eye's height the body is held there.
  board.mem.set32(kObj, kCorpse);
  // The same object serves for a second corpse, so this word goes back to zero before another run
  // that is again expected to last forty frames.
  board.mem.set32(kObj + 80, 0);
  board.mem.set8(kObj + 964, 0);
  // Bit 23 selects the held height: with the high floor at 40 the body stays at 25, and the shadow
  // is cast there instead of at the default floor of -2.5.
  board.mem.set32(kObj + 88, 1u << 23);
  board.mem.setf32(A::kHighFloor, 40);
  host.log.clear();
  EXPECT_EQ(framesToGo(100), 40);
  EXPECT_EQ(board.mem.s16(A::kEnemyCount), 2);
  EXPECT_EQ(board.mem.f32(kObj + 36), 25.0f);
  EXPECT_EQ(host.count("shadow 25.000000"), 20);
}

TEST_F(Death, AFallIntoWaterSplashesAndSinks) {
  board.mem.set32(kObj, kDying);
  board.mem.set8(kObj + 964, 0x08);
  board.mem.setf32(kObj + 32, 1), board.mem.setf32(kObj + 36, 2), board.mem.setf32(kObj + 40, 3);
  // Water takes both a successful probe and attribute 5. The loop at the end of this test breaks
  // one condition at a time and expects a splat instead.
  host.floorAnswer = 1, host.floorAttribute = 5;
  motion(509, 52);
  ASSERT_TRUE(frame());
  EXPECT_TRUE(host.made.empty()) << "frame 52: not yet";
  motion(509, 53);
  ASSERT_TRUE(frame());
  ASSERT_EQ(host.made, (std::vector<U>{kSplash}));
  EXPECT_EQ(routine(), kSink);
  EXPECT_EQ(host.count("splat"), 0);
  host.log.clear();
  // The expected height is built up in the same float steps as the sinking, since the comparison
  // is exact. It drops on even frames by k * 49 / 1800: about 0.054 at frame 2 and 1.089 at frame
  // 40. Those k add up to 420, so the body ends near 2 - 11.43 = -9.43.
  float y = 2;
  const I gone = framesToGo(100, [&](I k) {
    if (k % 2 == 0) y -= static_cast<float>(k * 49) / 1800.0f;
  });
  EXPECT_EQ(gone, 40);
  EXPECT_EQ(board.mem.f32(kObj + 36), y);
  EXPECT_EQ(host.count("draw"), 20);
  EXPECT_EQ(board.mem.s16(A::kEnemyCount), 2);
  // Land at frame 53: a splat, and the death goes on.
  for (U attribute : {0u, 5u}) {
    host.log.clear();
    // The two near misses: attribute 0 with a floor found, then attribute 5 with none found.
    host.floorAnswer = attribute == 5 ? 0 : 1, host.floorAttribute = attribute;
    board.mem.set32(kObj, kDying);
    motion(509, 53);
    ASSERT_TRUE(frame());
    EXPECT_EQ(host.count("splat"), 1) << attribute;
    EXPECT_EQ(routine(), kDying);
  }
}

TEST_F(Death, ZombieDeadDropsThenBlinksOut) {
  // 0xC000 read as a signed 16-bit value is -16384, the -0x4000 expected below.
  board.mem.set16(kSpawn + 14, 0xC000);
  // The height to drop, which the variable left counts down from.
  board.mem.setf32(kSpawn + 44, 10.0f);
  board.mem.set8(kObj + 964, 0x08);
  board.mem.set32(kObj, kZombieDead);
  motion(20, 2);
  ASSERT_TRUE(frame());
  EXPECT_EQ(routine(), kZombieDeadFrame);
  EXPECT_EQ(board.mem.s32(kObj + 48), -0x4000) << "the spawn's heading, sign-extended";
  EXPECT_EQ(board.mem.u32(kObj + 248), 1u) << "the motion ticks while the death motion plays";
  EXPECT_EQ(host.count("shadow -2.500000"), 0) << "no shadow";
  // At the second-to-last frame the drop begins: 0.5 + 0.0272 a frame.
  motion(20, 10);
  // The speed grows before it is applied, so the first step is 0.5272. The subtraction is done in
  // double and then narrowed to float to match the stored height exactly. After 14 frames the body
  // has fallen about 9.86, and the 15th takes it to about 10.76: the overshoot past 10 is kept,
  // not clamped.
  float v = -0.5f, left = 10, y = 0;
  I dropFrames = 0;
  do {
    ASSERT_TRUE(frame());
    v = static_cast<float>(static_cast<double>(v) - 0.0272);
    y += v, left += v;
    ++dropFrames;
  } while (left > 0);
  EXPECT_EQ(board.mem.f32(kObj + 36), y);
  EXPECT_EQ(board.mem.s16(kObj + 96), 3);
  EXPECT_EQ(board.mem.u32(kObj + 248), 1u) << "no ticks after the drop began";
  EXPECT_GT(dropFrames, 4);
  // The drop's last frame is the first of 40; the body blinks by the frame counter.
  host.log.clear();
  // The blink here follows the global frame counter, which nothing else in this test advances, so
  // it is stepped by hand.
  const I gone = framesToGo(100, [&](I f) { board.mem.set32(A::kSpriteFrame, static_cast<U>(f)); });
  EXPECT_EQ(gone, 39);
  EXPECT_EQ(host.count("draw"), 19);
  EXPECT_EQ(board.mem.s16(A::kEnemyCount), 2);
  EXPECT_EQ(host.count("free extras"), 1);
}

// An enemy with 3 hit points in act 4. Its routine address is not in kRoutines; these tests call
// the hit step directly and use the first word only to see whether the enemy has moved on to its
// death.
struct Scripted : Death {
  void SetUp() override {
    Death::SetUp();
    board.mem.set32(kObj, 0x12340);  // a scripted act's frame
    board.mem.set32(kObj + 88, 1);
    board.mem.set16(kObj + 112, 3);
    board.mem.set8(kObj + 742, 2);
    board.mem.set16(kObj + 100, 4);
  }
  // Part 0 stands for a frame without a hit: the hit bit 0x100 is not raised, and the call only
  // carries on a reaction already running.
  void hit(I part, I damage) {
    board.mem.set8(A::kHitPart, static_cast<std::uint8_t>(part));
    board.mem.set16(A::kFrameDamage, static_cast<std::uint16_t>(damage));
    if (part != 0) board.mem.set32(kObj + 88, board.mem.u32(kObj + 88) | 0x100);
    host.enemy_scripted_hit(kObj);
  }
  void camera(float x, float z) {
    board.mem.setf32(A::kCameraPosition, x);
    board.mem.setf32(A::kCameraPosition + 8, z);
  }
};

TEST_F(Scripted, TwoHitsOfTwoKillThreePoints) {
  board.mem.set32(0xC14A0 + 4 * 3, 777);  // part class 12: 12 mod 9 = 3
  hit(12, 2);
  EXPECT_EQ(board.mem.s16(kObj + 112), 1);
  // The numbers are the motion, its start frame, the blend length and the hold.
  EXPECT_EQ(host.count("hold 777 20 10 8"), 1);
  EXPECT_EQ(board.mem.u32(kObj + 88), 1u | 1u << 28) << "reacting; the hit bit cleared";
  // This byte belongs to the 44-byte record picked by the 2 at kObj + 742. It reads 4 while the
  // reaction runs and 0 once it is over.
  EXPECT_EQ(board.mem.u8(0x51FB40 + 44 * 2 + 40), 4);
  EXPECT_EQ(host.count("cue 0"), 2) << "the hit voice";
  // The reaction plays out: both bits of the second layer.
  hit(0, 0);
  EXPECT_NE(board.mem.u32(kObj + 88) & 1u << 28, 0u);
  // With these two bits clear the call above left the reaction running; with both set the next
  // call ends it.
  board.mem.set32(kObj + 964, 0x408000);
  hit(0, 0);
  EXPECT_EQ(board.mem.u32(kObj + 88), 1u);
  EXPECT_EQ(board.mem.u8(0x51FB40 + 44 * 2 + 40), 0);
  board.mem.set32(kObj + 964, 0);
  host.log.clear();
  // One point is left after the first hit, so two more damage kills.
  hit(12, 2);
  EXPECT_EQ(routine(), kScriptedDead);
  EXPECT_EQ(board.mem.u32(kObj + 88) & 1, 0u);
  EXPECT_NE(board.mem.u32(kObj + 88) & 1u << 20, 0u) << "two lived";
  // Two separate counts: the live enemies fall at the moment of death, the enemy count only when
  // the body is removed.
  EXPECT_EQ(board.mem.s16(A::kLiveEnemies), 1);
  EXPECT_EQ(board.mem.s16(A::kEnemyCount), 3) << "the enemy count waits for the removal";
  EXPECT_EQ(host.log.back(), "cue 0");  // the death voice
}

TEST_F(Scripted, DeathMotionByTheCameraSeenFromTheEnemy) {
  struct Case {
    float x, z;
    I act, motion;
  };
  // The enemy stands at the origin. In act 4 a camera toward +x gives 567 and one toward -x gives
  // 566, the diagonals (10, -10) and (-10, -10) included; straight along z gives 563. In act 7 the
  // camera's side does not matter and the motion is 563.
  const Case cases[] = {
      {0, 10, 4, 563},   {10, 0, 4, 567},  {10, -10, 4, 567}, {-10, 0, 4, 566},
      {-10, -10, 4, 566}, {0, -10, 4, 563}, {10, 0, 7, 563},   {-10, 0, 7, 563},
  };
  for (const Case& c : cases) {
    // Each case kills the enemy, so the routine, points and flags are set afresh. The act is
    // written after this because SetUp puts it back to 4.
    SetUp();
    host.log.clear();
    board.mem.set16(kObj + 100, static_cast<std::uint16_t>(c.act));
    camera(c.x, c.z);
    hit(3, 5);
    EXPECT_EQ(host.count("motion " + std::to_string(c.motion) + " 0 6"), 1) << c.x << " " << c.z << " " << c.act;
  }
}

TEST_F(Scripted, PointsOnceAtHalfMotionThenTheFall) {
  board.mem.set32(kObj, kScriptedDead);
  // The seat that earns the points, matching player_rec(1) below.
  board.mem.set8(kObj + 747, 1);
  // The enemy holds place 4; the first byte of that place's 20-byte record marks it as taken and
  // is expected to be cleared.
  board.mem.set8(kObj + 743, 4);
  board.mem.set8(A::kAttackPlaces + 20 * 4, 1);
  board.mem.set32(host.player_rec(1), 1);  // not in play: paid all the same
  board.mem.set32(host.player_rec(1) + 8, 100);
  motion(20, 0);
  for (I f = 0; f < 12; ++f) {
    board.mem.set16(kObj + 244, static_cast<std::uint16_t>(f));
    // Blending on the first pass over the half.
    board.mem.set8(kObj + 966, f == 6 && board.mem.s32(host.player_rec(1) + 8) == 100 ? 0x02 : 0);
    ASSERT_TRUE(frame());
  }
  EXPECT_EQ(board.mem.s32(host.player_rec(1) + 8), 100) << "blending at the half: nothing";
  // A second pass without blending pays 80 once, taking the score from 100 to 180, and frees the
  // place.
  for (I f = 0; f < 12; ++f) {
    board.mem.set16(kObj + 244, static_cast<std::uint16_t>(f));
    ASSERT_TRUE(frame());
  }
  EXPECT_EQ(board.mem.s32(host.player_rec(1) + 8), 180);
  EXPECT_EQ(board.mem.u8(A::kAttackPlaces + 20 * 4), 0);
  EXPECT_EQ(board.mem.s8(kObj + 743), 4) << "the place number stays";
  setBits(kObj + 965, 0x10);
  ASSERT_TRUE(frame());
  EXPECT_EQ(routine(), kScriptedDeadFall);
  EXPECT_EQ(board.mem.s16(kObj + 244), 10);
  host.log.clear();
  EXPECT_EQ(framesToGo(100), 40);
  EXPECT_EQ(host.count("draw"), 20);
  EXPECT_EQ(host.count("free parts"), 1);
  // Unlike the land corpse, this removal does not free the extras.
  EXPECT_EQ(host.count("free extras"), 0);
  EXPECT_EQ(board.mem.s16(A::kEnemyCount), 2) << "lowered whether or not it counted";
}

TEST_F(Scripted, ChapterFiveDiesAtOnceSilentlyAndStays) {
  board.mem.set8(A::kChapter, 5);
  // With 50 points and damage of 1, running out of points cannot be what kills here: the hit on
  // part 3 leaves the enemy in its act, the one on part 1 ends it.
  board.mem.set16(kObj + 112, 50);
  hit(3, 1);
  EXPECT_EQ(host.count("cue 0"), 0) << "reactions are silent";
  EXPECT_EQ(routine(), 0x12340u);
  hit(1, 1);
  EXPECT_EQ(routine(), kScriptedDead);
  EXPECT_EQ(host.count("cue " + std::to_string(0xA0134B)), 1);
  // Set by hand to skip the death motion and go straight to the fallen body.
  board.mem.set32(kObj, kScriptedDeadFall);
  host.log.clear();
  EXPECT_EQ(framesToGo(100), -1);
  EXPECT_EQ(host.count("draw"), 100) << "drawn every frame";
  EXPECT_EQ(board.mem.s16(A::kEnemyCount), 3);
}

TEST_F(Death, WaitingForTheCamera) {
  // Adds the two AI calls made when the walk starts. Each logs its name and then returns a fixed
  // number, so their order can be checked.
  struct WaitHost : DeathHost {
    using DeathHost::DeathHost;
    I attack_slot_take_waiting(U) override { return log.push_back("take"), 14; }
    I enemy_target_distance(U) override { return log.push_back("target"), 1; }
  };
  // A second host on the same board. frame() would run on the fixture's host, so the routine is
  // called on this one directly.
  WaitHost wait{board};
  vesk::test::ai::tables(board, wait);
  board.mem.set32(kObj, kWait);
  board.mem.set32(A::kCameraMode, 1);
  // Motion 524 at frame 20 is what sets off the cue expected below.
  motion(524, 20);
  wait.enemy_wait_camera_stop(kObj);
  EXPECT_EQ(wait.log, (std::vector<std::string>{"cue " + std::to_string(0xA01225), "shadow -2.500000", "draw"}));
  setBits(kObj + 967, 0x02);  // the frame did not change: no second cue
  wait.log.clear();
  wait.enemy_wait_camera_stop(kObj);
  EXPECT_EQ(wait.count("cue " + std::to_string(0xA01225)), 0);
  EXPECT_EQ(routine(), kWait);
  // The camera stops: the walk starts and the AI takes over.
  board.mem.set32(A::kCameraMode, 2);
  wait.log.clear();
  wait.enemy_wait_camera_stop(kObj);
  EXPECT_EQ(routine(), kEnemyMain);
  // State 1 is the walk toward a place, where the enemy AI begins.
  EXPECT_EQ(board.mem.s16(kObj + 92), 1);
  EXPECT_EQ(board.mem.s16(kObj + 96), 1);
  ASSERT_EQ(wait.log.size(), 5u);
  // The motion is set first, then a place is taken, then the target is measured.
  EXPECT_EQ(wait.log[2].substr(0, 7), "motion ");
  EXPECT_EQ(wait.log[3], "take");
  EXPECT_EQ(wait.log[4], "target");
}

TEST_F(Death, CorpseProps) {
  // Kind 118: gone on the first frame of the next scene.
  board.mem.set8(A::kEventIndex, 3);
  board.mem.set16(kObj + 100, 1);
  board.mem.set8(A::kBlood, 1);
  board.mem.set32(kObj, kProp118);
  ASSERT_TRUE(frame());
  EXPECT_EQ(routine(), kProp118Frame);
  for (I f = 0; f < 5; ++f) ASSERT_TRUE(frame());
  // Six frames have run but five models are drawn: the first one only moves the prop on to its
  // frame routine.
  EXPECT_EQ(host.count("model " + std::to_string(0x5E9)), 5);
  board.mem.set8(A::kEventIndex, 4);
  EXPECT_FALSE(frame());
  // Kind 101: until the camera frame reaches its end value; the models by set-up.
  board.mem.set8(A::kBlood, 0);
  // Type 14 shows 0x5E4 with set-up 0, where type 0 shows 0x5E6; for type 0 the set-up chooses. A
  // model of 0 in this table means that nothing is drawn.
  const struct {
    I type, setup;
    U model;
  } models[] = {{14, 0, 0x5E4}, {0, 2, 0x5E4}, {0, 1, 0x5E8}, {0, 0, 0x5E6}, {0, 3, 0}};
  for (const auto& m : models) {
    host.log.clear();
    board.mem.set32(kObj, kProp101);
    board.mem.set16(kObj + 204, static_cast<std::uint16_t>(m.type));
    board.mem.set16(kObj + 100, static_cast<std::uint16_t>(m.setup));
    // For this prop the field holds the camera's end frame, not hit points. At 29.5 the prop still
    // stands; at exactly 30 it goes.
    board.mem.set16(kObj + 112, 30);
    board.mem.setf32(A::kCameraFrame, 29.5f);
    ASSERT_TRUE(frame());
    if (m.model != 0)
      EXPECT_EQ(host.log, (std::vector<std::string>{"model " + std::to_string(m.model)}));
    else
      EXPECT_TRUE(host.log.empty());
    board.mem.setf32(A::kCameraFrame, 30.0f);
    EXPECT_FALSE(frame());
  }
}

}  // namespace
