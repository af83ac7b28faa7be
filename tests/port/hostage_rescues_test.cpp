// Hostage scenes 7 to 15: their starts and waits, and the rescues that thank
// and walk away (9, 10, 12) or talk and give a gift or a message (8, 11, 13,
// 14, 15). None of them draws a random number.
#include <gtest/gtest.h>

#include "tests/support/hostage_stage.h"

namespace {

using vesk::test::HostageStage;
using U = std::uint32_t;
using I = std::int32_t;
using F = float;
using L = vesk::port::A;

// kSceneEnd is compared with a person's routine, while kGift and kVoice select what game.made()
// lists.
constexpr U kSceneEnd = 0x5A970, kGift = 0x1E200, kVoice = 0x9B380;

// SetUp stores the random state and TearDown compares it, so a test in this fixture fails if
// anything in it draws or reseeds. Tests use near() and far() to cross the camera distances the
// routines wait for, and pass() to run a step to its end.
struct Rescues : ::testing::Test, HostageStage {
  vesk::port::Mem& mem = board.mem;
  U seed = 0;
  void SetUp() override { seed = mem.u32(L::kRandState); }
  void TearDown() override { EXPECT_EQ(mem.u32(L::kRandState), seed) << "no draws"; }
  // A freed person holding attack place 4.
  U placedFreed(const Person& p, int seat) {
    // Place 4 is written by hand, so that a later 0xFF at +743 shows the place was given back.
    const U t = freed(p, seat);
    mem.set8(t + 743, 4);
    return t;
  }
  // The camera 10 in front of the person.
  void near(U t) {
    mem.setf32(L::kCameraPosition, mem.f32(t + 32));
    mem.setf32(L::kCameraPosition + 8, mem.f32(t + 40) - 10.0f);
  }
  // 40 is outside the distance of 30 that scenes 10 and 12 wait for. Only z is changed.
  void far(U t) { mem.setf32(L::kCameraPosition + 8, mem.f32(t + 40) - 40.0f); }
  int rescued() { return mem.u16(L::kRescueCounters); }
  int chapterRescued() { return mem.u16(L::kHostagesRescued); }
  // Frames until the person's step is no longer `s`.
  void pass(U t, I s, int limit = 200) {
    // Life is tested before the step, so the step of a person that is gone is not read. Reaching
    // the limit is not reported, so callers must check the state afterwards.
    for (int k = 0; k < limit && alive(t) && step(t) == s; ++k) frame();
  }
};

TEST_F(Rescues, StartsPoseThePersonAndCallToThePlayers) {
  struct Case {
    I scene;
    const char* motion;
    I pose;
    U wait;
    bool cue;
  } cases[] = {
      {7, "body 228", 0, 0x57010, false},  {8, "body 245", 2, 0x57110, false},  {9, "body 271", 5, 0x57540, false},
      {10, "body 212", 4, 0x57710, true},  {11, "body 243", 19, 0x579A0, true}, {12, "body 253", 4, 0x57CE0, true},
      {13, "body 256", 19, 0x57F70, true}, {14, "body 212", 20, 0x58380, true}, {15, "body 212", 4, 0x586B0, true},
  };
  mem.set8(L::kEventIndex, 0xFE);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.scene);
    // Both bodies get the same motion and pose; only the voice cue differs.
    for (const I body : {17, 18}) {
      game.cues.clear();
      const U t = person({.scene = c.scene, .body = body});
      // A marker that shows which starts clear this field: scenes 8 and 13 do, the others leave
      // the 9.
      mem.set32(t + 80, 9);
      // Both counts go back to zero for each start, because scene 8 adds itself to them and would
      // otherwise carry over into the next case.
      mem.set16(L::kEnemyCount, 0);
      mem.set16(L::kLiveEnemies, 0);
      game.hostage(t);
      EXPECT_EQ(game.lastMotion(), c.motion);
      EXPECT_EQ(mem.s16(t + 92), c.pose);
      EXPECT_EQ(routine(t), c.wait);
      const std::vector<U> cue{body == 17 ? 0xA0133Bu : 0xA01328u};
      EXPECT_EQ(game.cues, c.cue ? cue : std::vector<U>{});
      const bool curled = c.scene == 8, rides = c.scene == 13;
      EXPECT_EQ(mem.s32(t + 80), curled || rides ? 0 : 9);
      EXPECT_EQ(mem.s32(t + 748), curled ? -2 : 0);
      EXPECT_EQ(mem.u16(L::kLiveEnemies), curled ? 1 : 0);
      EXPECT_EQ(mem.u16(L::kEnemyCount), curled ? 1 : 0);
      // Bit 0x20 is set by each of these starts, so scene 8 gives 0xA0, scene 13 gives 0x60 and
      // the rest 0x20.
      EXPECT_EQ(mem.u8(t + 964) & 0xE0, 0x20 | (curled ? 0x80 : 0) | (rides ? 0x40 : 0));
      EXPECT_EQ((mem.u8(t + 965) & 0x08) != 0, c.scene == 11 || c.scene == 13 || c.scene == 14);
    }
  }
}

TEST_F(Rescues, Scene7ThanksAsScene2) {
  const U t = placedFreed({.scene = 7}, 0);
  frame();
  EXPECT_EQ(game.lastMotion(), "blend 255 0 2");
  EXPECT_EQ(game.cues.back(), 0xA01332u);
  EXPECT_EQ(routine(t), 0x568B0u);
  // The first frame only changes the motion and the routine; the second one counts and scores.
  frame();
  EXPECT_EQ(rescued(), 1);
  EXPECT_EQ(score(0), 1400);
}

TEST_F(Rescues, Scene8LeavesUnrescuedAtCameraFrame221AndGivesBackItsEnemyCount) {
  const U t = enter({.scene = 8});
  mem.set8(t + 743, 4);
  // The last camera frame at which the person still stays; one more sends it off.
  mem.setf32(L::kCameraFrame, 220.0f);
  frame();
  EXPECT_EQ(game.depthCalls, (std::vector<U>{t}));
  EXPECT_EQ(game.attackCalls, (std::vector<U>{t}));
  EXPECT_EQ(mem.u16(L::kLiveEnemies), 1);
  mem.setf32(L::kCameraFrame, 221.0f);
  frame();
  EXPECT_EQ(routine(t), kSceneEnd);
  // The start of scene 8 added one to both enemy counts, so leaving must take it back even without
  // a rescue.
  EXPECT_EQ(mem.u16(L::kLiveEnemies), 0);
  EXPECT_EQ(mem.u16(L::kEnemyCount), 0);
  EXPECT_EQ(mem.u8(t + 743), 0xFF);
  EXPECT_EQ(rescued(), 0);
}

TEST_F(Rescues, Scene8GiftsTheSeatOfItsStageFlag) {
  struct Case {
    // A flag counts only if its seat is in play. With both flags set and seat 0 out, seat 1 gets
    // the gift; with only flag 0 set and seat 0 out, nobody does.
    bool flag0, flag1, in0;
    int seat;  // -1 nobody
  } cases[] = {{true, false, true, 0}, {false, true, true, 1}, {true, true, false, 1}, {true, false, false, -1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.flag0 << c.flag1 << c.in0);
    // State 5 is a seat in play, state 3 one that is not.
    play(0, c.in0 ? 5 : 3, 1000, 3);
    play(1, 5, 1000, 3);
    mem.set8(L::kItemFlags + 0x10, c.flag0);
    mem.set8(L::kItemFlags + 0x11, c.flag1);
    // Cleared for each case, since the check below expects exactly one gift.
    game.created.clear();
    const U t = person({.scene = 8});
    // Enters step 3, where the gift is made, and calls the routine directly instead of playing the
    // steps before it.
    mem.set16(t + 96, 3);
    mem.set8(t + 965, 0x10);
    game.hostage_s08_rescue(t);
    ASSERT_EQ(game.made(kGift).size(), 1u);
    EXPECT_EQ(mem.s8(game.made(kGift)[0] + 747), c.seat);
    EXPECT_EQ(score(0), c.seat == 0 ? 1400 : 1000);
    EXPECT_EQ(score(1), c.seat == 1 ? 1400 : 1000);
    EXPECT_EQ(game.lastMotion(), "set 236");
    EXPECT_EQ(game.roleModels.back(), (std::pair<I, U>{6, 1243}));
  }
}

TEST_F(Rescues, Scene8ComesToTheCameraThanksAndWaitsForTheScript) {
  mem.set8(L::kEventIndex, 3);
  game.frames[246] = 40;
  game.frames[235] = 30;
  game.frames[236] = 5;
  game.frames[277] = 5;
  const U t = enter({.scene = 8});
  // Keeps the camera out of reach, so that step 1 can be seen before near() ends it.
  far(t);
  frame();
  // This flag frees the person, and it also names seat 0 for the gift.
  mem.set8(L::kItemFlags + 0x10, 1);
  frame();
  EXPECT_EQ(game.lastMotion(), "blend 246 0 2");
  EXPECT_EQ(routine(t), 0x571F0u);
  // Uncurling, it can be shot from motion frame 35.
  game.depthCalls.clear();
  pass(t, 0);
  EXPECT_EQ(game.depthCalls.size(), 5u);  // motion frames 35 to 39
  EXPECT_EQ(mem.u8(L::kLetterboxTarget), 5);
  frame();
  EXPECT_EQ(step(t), 1);
  near(t);
  frame();
  EXPECT_EQ(step(t), 2);
  EXPECT_EQ(game.roleModels.back(), (std::pair<I, U>{6, 787}));
  pass(t, 2);
  EXPECT_EQ(game.cues.back(), 0xA0132Au);
  EXPECT_EQ(mem.u16(t + 244), 25);  // the cue on the frame after motion frame 24 was shown
  pass(t, 3);
  EXPECT_EQ(score(0), 1400);
  game.roleModels.clear();
  pass(t, 4);
  EXPECT_EQ(game.roleModels.front(), (std::pair<I, U>{1, 1195}));
  EXPECT_EQ(game.roleModels.back(), (std::pair<I, U>{1, 1195}));
  EXPECT_EQ(game.lastMotion(), "blend 277 0 4");
  EXPECT_EQ(rescued(), 1);
  // The bit that the start of scene 8 set is cleared again by the time the rescue is counted.
  EXPECT_EQ(mem.u8(t + 964) & 0x80, 0);
  pass(t, 5);
  EXPECT_EQ(mem.u8(L::kLetterboxTarget), 6);
  // The enemy count is given back before the wait in step 6, so the waiting person no longer
  // counts as an enemy.
  EXPECT_EQ(mem.u16(L::kLiveEnemies), 0);
  // The event index is still 3, so the person stays in step 6 however many frames pass; the change
  // to 4 releases it.
  for (int k = 0; k < 5; ++k) frame();
  EXPECT_EQ(step(t), 6);
  mem.set8(L::kEventIndex, 4);
  frame();
  EXPECT_EQ(routine(t), kSceneEnd);
  EXPECT_EQ(rescued(), 1);
  EXPECT_EQ(score(0), 1400);
}

TEST_F(Rescues, Scenes9And10CountOnceAndScoreTheRescuer) {
  game.frames[272] = 40;
  const U nine = placedFreed({.scene = 9}, 1);
  frame();
  EXPECT_EQ(routine(nine), 0x575B0u);
  // 60 frames outlast the 40 of motion 272, so a repeated motion, cue, count or score would show
  // below.
  for (int k = 0; k < 60; ++k) frame();
  EXPECT_EQ(game.motionsOf("blend 272 0 4"), 1);
  EXPECT_EQ(game.cues, (std::vector<U>{0xA01332}));
  EXPECT_EQ(rescued(), 1);
  EXPECT_EQ(score(1), 1400);
  EXPECT_EQ(step(nine), 2);
  EXPECT_EQ(mem.u8(nine + 743), 0xFF);

  // Scene 10 waits until it is within 30 of the camera.
  game.frames[274] = 10;
  // This person shares the board with the one from scene 9, so the rescue count goes on from 1 to
  // 2.
  const U ten = placedFreed({.scene = 10, .body = 18, .at = {0, 0, 400}}, 0);
  far(ten);
  for (int k = 0; k < 10; ++k) frame();
  EXPECT_EQ(rescued(), 1);
  mem.setf32(L::kCameraPosition + 8, mem.f32(ten + 40) - 29.0f);
  frame();
  EXPECT_EQ(rescued(), 2);
  EXPECT_EQ(score(0), 1400);
  EXPECT_EQ(game.cues.back(), 0xA0132Au);
  EXPECT_EQ(game.lastMotion(), "blend 274 0 4");
  pass(ten, 4);
  EXPECT_EQ(game.lastMotion(), "turn 255 0 8");
  frame();
  EXPECT_EQ(step(ten), 5);
  // Step 5 lasts until the host reports the arrival.
  game.arrived = true;
  frame();
  EXPECT_EQ(routine(ten), kSceneEnd);
  EXPECT_EQ(rescued(), 2);
}

TEST_F(Rescues, Scene12IsNeverShootableInItsCellAndScoresBySeatFlag) {
  const U t = enter({.scene = 12});
  captor(t);
  // Seat 0 shoots at the person in each frame, yet it is never offered as a target, while its
  // attack call still runs every time.
  for (int k = 0; k < 3; ++k) frame({{t, 0}});
  EXPECT_TRUE(game.depthCalls.empty());
  EXPECT_EQ(game.attackCalls.size(), 3u);
  // A stage flag opens the cell with a slower blend.
  mem.set8(L::kItemFlags + 0x98, 1);
  frame();
  EXPECT_EQ(game.lastMotion(), "speed 255 0 16 -4096");
  EXPECT_EQ(routine(t), 0x57DB0u);

  struct Case {
    bool flag;
    bool noScoring;
    // A set flag scores for seat 0 and a clear one for seat 1. With noScoring neither seat gains,
    // but the rescue is still counted.
    int seat;
  } cases[] = {{true, false, 0}, {false, false, 1}, {true, true, -1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.flag << c.noScoring);
    play(0, 3, 1000, 3);  // seat 0 not in play: the flag alone names it
    play(1, 5, 1000, 3);
    mem.set8(L::kItemFlags + 0x33, c.flag);
    game.noScoring = c.noScoring;
    const int before = rescued();
    const U u = person({.scene = 12, .at = {0, 0, 400}});
    // Starts the person in the walking-out routine, past the cell and its opening flag.
    mem.set32(u, 0x57DB0);
    far(u);
    frame();
    EXPECT_EQ(rescued(), before);
    EXPECT_EQ(game.depthCalls.back(), u);  // walking out, it can be shot
    // 29 is just inside the distance of 30, so this frame counts the rescue that the frame at 40
    // did not.
    mem.setf32(L::kCameraPosition + 8, mem.f32(u + 40) - 29.0f);
    frame();
    EXPECT_EQ(rescued(), before + 1);
    EXPECT_EQ(score(0), c.seat == 0 ? 1400 : 1000);
    EXPECT_EQ(score(1), c.seat == 1 ? 1400 : 1000);
    pass(u, 5);
    EXPECT_EQ(routine(u), 0x5A290u);
    EXPECT_EQ(rescued(), before + 1);
  }
  // Reset, so that the last part does not run with scoring switched off.
  game.noScoring = 0;
  // A second flag sends a caged person off unrescued.
  const U v = enter({.scene = 12});
  captor(v);
  // The opening flag is still set from above and has to be cleared, so that only the second flag
  // acts on this person.
  mem.set8(L::kItemFlags + 0x98, 0);
  mem.set8(L::kItemFlags + 0x31, 1);
  frame();
  EXPECT_EQ(routine(v), kSceneEnd);
}

TEST_F(Rescues, Scene11TalksWhileEnemiesRemainThenHoldsTheEnemyCount) {
  game.frames[241] = 5;
  game.frames[242] = 5;
  // One live enemy keeps the person talking in step 0.
  mem.set16(L::kLiveEnemies, 1);
  mem.set16(L::kEnemyCount, 1);
  const U t = placedFreed({.scene = 11}, 0);
  frame();
  EXPECT_EQ(game.lastMotion(), "blend 241 0 60");
  EXPECT_EQ(game.roleModels.back(), (std::pair<I, U>{6, 787}));
  EXPECT_EQ(routine(t), 0x57A20u);
  EXPECT_EQ(mem.u8(t + 743), 0xFF);
  game.roleModels.clear();
  for (int k = 0; k < 3; ++k) frame();
  EXPECT_EQ(game.roleModels, (std::vector<std::pair<I, U>>{{1, 1199}, {1, 1199}, {1, 1200}}));
  mem.set16(L::kLiveEnemies, 0);
  mem.set16(L::kEnemyCount, 0);
  // With the enemies gone the camera frame still holds the person back: 39 is too early and 40
  // lets it go on.
  mem.setf32(L::kCameraFrame, 39.0f);
  frame();
  EXPECT_EQ(step(t), 0);
  mem.setf32(L::kCameraFrame, 40.0f);
  frame();
  EXPECT_EQ(step(t), 1);
  // Both counts were zero, so this 1 is the person itself. It is held through the talk and given
  // back at the scene's end.
  EXPECT_EQ(mem.u16(L::kLiveEnemies), 1);
  EXPECT_EQ(mem.u16(L::kEnemyCount), 1);
  EXPECT_EQ(mem.u8(L::kLetterboxTarget), 5);
  pass(t, 1);
  ASSERT_EQ(game.made(kGift).size(), 1u);
  EXPECT_EQ(mem.s8(game.made(kGift)[0] + 747), 0);
  EXPECT_EQ(score(0), 1400);
  EXPECT_EQ(game.cues.back(), 0xA01419u);
  EXPECT_EQ(game.lastMotion(), "blend 242 0 16");
  // Stored to show that shadows are still drawn during the steps that follow.
  const std::size_t shadows = game.shadows.size();
  pass(t, 4);
  EXPECT_EQ(routine(t), kSceneEnd);
  EXPECT_EQ(mem.u16(L::kLiveEnemies), 0);
  EXPECT_EQ(mem.u8(L::kLetterboxTarget), 6);
  EXPECT_EQ(rescued(), 1);
  EXPECT_EQ(chapterRescued(), 1);
  EXPECT_GT(game.shadows.size(), shadows);
}

TEST_F(Rescues, Scene13RidesItsPlatformFrozenUntilItIsLowAndNoEnemyIsLeft) {
  const U platform = game.mem_alloc(968);
  mem.setf32(platform + 36, -100.0f);
  const U t = person({.scene = 13});
  // The platform is linked before the start runs, which is why the person is made and started in
  // two calls. Its height at +36 is then copied to the person each frame.
  mem.set32(t + 24, platform);
  game.hostage(t);
  const U c = captor(t);
  frame();
  EXPECT_EQ(mem.f32(t + 36), -100.0f);
  EXPECT_EQ(game.shadows.back(), -100.0f);  // its own height
  // The captor falls to seat 1, which later receives the gift and the score.
  mem.set32(c + 88, 0);
  mem.set8(c + 747, 1);
  frame();
  EXPECT_EQ(game.lastMotion(), "blend 259 0 8");
  EXPECT_EQ(mem.u8(t + 965) & 0x08, 0);
  // The length of motion 259 is set both in the game's table and in the host, so that the two
  // agree.
  mem.set32(L::kMotionLengths + 4 * 259, 25);
  game.frames[259] = 25;
  // The platform is low enough now, but the one live enemy keeps the person in step 0 for all 40
  // frames.
  mem.set16(L::kLiveEnemies, 1);
  mem.setf32(platform + 36, -338.3f);
  for (int k = 0; k < 40; ++k) frame();
  EXPECT_EQ(step(t), 0);
  EXPECT_EQ(mem.s32(t + 248), 25);  // held on frame 24, then counted by the draw
  EXPECT_EQ(mem.f32(t + 36), -338.3f);
  mem.set16(L::kLiveEnemies, 0);
  // The opposite case: no enemy is left, but the platform is slightly too high. At -338.3 both
  // conditions hold and the step changes.
  mem.setf32(platform + 36, -338.1f);
  frame();
  EXPECT_EQ(step(t), 0);
  mem.setf32(platform + 36, -338.3f);
  mem.set32(t + 48, 0x1000);
  frame();
  EXPECT_EQ(step(t), 1);
  EXPECT_EQ(game.lastMotion(), "set 255");
  // The person turns by half a turn as it steps off: 0x1000 + 0x8000.
  EXPECT_EQ(mem.u32(t + 48), 0x9000u);
  // On to the camera, the cue, the gift to the rescuer, the thanks.
  game.frames[235] = 30;
  game.frames[236] = 5;
  game.frames[278] = 5;
  near(t);
  frame();
  // The steps do not run in numeric order: 6 comes between 1 and 2, so the calls below pass 6
  // first and then 2 to 5.
  EXPECT_EQ(step(t), 6);
  pass(t, 6);
  EXPECT_EQ(game.cues.back(), 0xA0132Au);
  pass(t, 2);
  EXPECT_EQ(mem.s8(game.made(kGift).back() + 747), 1);
  EXPECT_EQ(score(1), 1400);
  pass(t, 3);
  EXPECT_EQ(game.lastMotion(), "blend 278 0 4");
  EXPECT_EQ(rescued(), 1);
  EXPECT_EQ(score(1), 1400);  // the count scores nothing here
  pass(t, 4);
  pass(t, 5);
  EXPECT_EQ(routine(t), kSceneEnd);
}

TEST_F(Rescues, Scene14HandsOverItsMessageAndOpensTheOtherRoute) {
  game.frames[235] = 5;
  game.frames[236] = 5;
  game.frames[278] = 5;
  const U t = placedFreed({.scene = 14}, 0);
  far(t);
  frame();
  EXPECT_EQ(mem.u8(L::kLetterboxTarget), 5);
  EXPECT_EQ(routine(t), 0x58410u);
  frame();
  // From 40 away the person stays in step 0; only after near() does it speak and set the route
  // flag.
  EXPECT_EQ(step(t), 0);
  near(t);
  frame();
  EXPECT_EQ(step(t), 2);
  EXPECT_EQ(mem.u8(L::kRouteFlag), 1);
  EXPECT_EQ(mem.s16(game.made(kVoice).back() + 112), 36);
  EXPECT_EQ(game.roleModels.back(), (std::pair<I, U>{6, 1820}));
  pass(t, 2);
  game.roleModels.clear();
  pass(t, 3);
  EXPECT_EQ(game.roleModels.front(), (std::pair<I, U>{1, 847}));
  // The rescue is counted and scored at the end of step 3, before the person walks away.
  EXPECT_EQ(rescued(), 1);
  EXPECT_EQ(score(0), 1400);
  EXPECT_EQ(mem.u8(L::kLetterboxTarget), 6);
  const std::size_t attacks = game.attackCalls.size();
  pass(t, 4);
  pass(t, 5);
  EXPECT_EQ(routine(t), kSceneEnd);
  EXPECT_EQ(game.attackCalls.size(), attacks);  // not in steps 4 and 5
}

TEST_F(Rescues, Scene15ScoresTwice) {
  game.frames[235] = 30;
  game.frames[236] = 5;
  game.frames[278] = 5;
  game.angle = 0x9000;
  const U t = placedFreed({.scene = 15}, 0);
  frame();
  EXPECT_EQ(game.lastMotion(), "blend 230 0 2");
  U seen = 0;
  for (int k = 0; k < 100 && step(t) == 0; ++k) {
    // Sampled before each frame, so it ends as the motion frame that was shown last before the
    // step changed.
    seen = mem.u16(t + 244);
    frame();
  }
  EXPECT_EQ(seen, 40u);
  EXPECT_EQ(game.lastMotion(), "turn 255 0 2");
  near(t);
  // Runs through all the remaining steps at once, since only the totals matter here.
  for (int k = 0; k < 200 && alive(t) && routine(t) != kSceneEnd; ++k) frame();
  EXPECT_EQ(routine(t), kSceneEnd);
  EXPECT_EQ(rescued(), 1);
  // 1000 plus twice 400, although the rescue is counted once and one gift is made.
  EXPECT_EQ(score(0), 1800);
  EXPECT_EQ(game.made(kGift).size(), 1u);
}

}  // namespace
