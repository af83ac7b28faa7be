// Hostage scenes 0 to 2 and 4 to 6 and the thanks: the bystander, the
// person who runs to the players, the message, the person led away and the
// hanging person.
#include <gtest/gtest.h>

#include <cmath>

#include "tests/support/hostage_stage.h"

namespace {

using vesk::test::HostageStage;
using U = std::uint32_t;
using I = std::int32_t;
using F = float;
using L = vesk::port::A;

// Both are values of the word at offset 0 of a person, which holds its current routine. A person
// reaches kDown here by being shot, and kSceneEnd once its scene has nothing more to do.
constexpr U kSceneEnd = 0x5A970, kDown = 0x5A9F0;

// The stage is built anew for each TEST_F, but the cases of a loop inside one test share it.
// Scores, cues and counters therefore carry over unless a case resets them.
struct Scenes : ::testing::Test, HostageStage {
  vesk::port::Mem& mem = board.mem;
  void cameraAt(F x, F z) {
    mem.setf32(L::kCameraPosition, x);
    mem.setf32(L::kCameraPosition + 8, z);
  }
  // Height at +36 lies between the two and keeps its value.
  void at(U t, F x, F z) {
    mem.setf32(t + 32, x);
    mem.setf32(t + 40, z);
  }
  // This must stay a 16-bit read, because the next word, at +2, is a separate counter of people
  // who appeared.
  int rescued() { return mem.u16(L::kRescueCounters); }
  int chapterRescued() { return mem.u16(L::kHostagesRescued); }
};

TEST_F(Scenes, TheBystanderEarnsTheSeatsInPlayAndPlaysItsCueAfterTheGreyScene) {
  // Seat 0 has state 5 and is in play. Seat 1 has state 3, so its 500 points must come through the
  // entry unchanged.
  play(0, 5, -150, 3);
  play(1, 3, 500, 3);
  const U t = enter({.scene = 0});
  EXPECT_EQ(score(0), 0);
  EXPECT_EQ(score(1), 500);
  EXPECT_EQ(mem.s16(t + 92), 4);
  EXPECT_EQ(mem.u8(t + 965) & 0x09, 0x09);
  EXPECT_EQ(game.lastMotion(), "body 212");

  mem.set16(L::kGreyUp, 1);
  frame();
  frame();
  EXPECT_EQ(game.callsOf("body_draw"), 2);
  EXPECT_TRUE(game.attackCalls.empty());
  mem.set16(L::kGreyUp, 0);
  frame();
  frame();
  EXPECT_EQ(game.cues, (std::vector<U>{0xA01331}));
  // While the opening scene holds it, it stands still.
  mem.set8(L::kItemFlags + 0x8D, 1);
  frame();
  // Held frames are drawn through body_draw, the others go through attackCalls. Two grey frames
  // and this one make 3, and the two free frames before it plus the one after make the 3 attack
  // calls checked below.
  EXPECT_EQ(game.callsOf("body_draw"), 3);
  // Flag 0x8E releases the person even though 0x8D is still set, and the cue is not played a
  // second time.
  mem.set8(L::kItemFlags + 0x8E, 1);
  frame();
  EXPECT_EQ(game.cues.size(), 1u);
  EXPECT_EQ(game.attackCalls.size(), 3u);
  EXPECT_TRUE(game.depthCalls.empty());  // never shootable
}

TEST_F(Scenes, Scene1RunsToThePlayersAndIsRescuedOnArrival) {
  cameraAt(10.0f, 50.0f);  // the run's target is (25, 70)
  // With no live enemies the running person is left out of depthCalls, so this count must be above
  // zero for the check on the person's depth call.
  mem.set16(L::kLiveEnemies, 2);
  const U t = freed({.scene = 1, .at = {0, 0, 0}}, 0);
  EXPECT_EQ(game.depthCalls, (std::vector<U>{t}));
  mem.set8(t + 743, 3);
  const int drawn = game.callsOf("object_draw");
  frame();
  EXPECT_EQ(mem.u8(L::kRouteFlag), 1);
  EXPECT_EQ(routine(t), 0x566E0u);
  EXPECT_EQ(game.lastMotion(), "blend 255 0 2");
  // Bit 0x80 of +964 is up for the length of the run and is checked to be down again once the run
  // routine has been left.
  EXPECT_NE(mem.u8(t + 964) & 0x80, 0);
  EXPECT_EQ(game.callsOf("object_draw"), drawn) << "nothing drawn on the frame of the hand-over";

  // The run's motion carries it; the steps aim it at the target.
  frame();
  // The person starts at the origin, so its direction is the target scaled to length 1: hypot(25,
  // 70) is about 74.33, giving about 0.336 in x and 0.942 in z.
  EXPECT_NEAR(mem.f32(t + 120), 25.0f / std::hypot(25.0f, 70.0f), 1e-6);
  EXPECT_NEAR(mem.f32(t + 128), 70.0f / std::hypot(25.0f, 70.0f), 1e-6);
  EXPECT_EQ(mem.f32(t + 124), 0.0f);
  // The two positions bracket the arrival distance of about 20: at 20.5 short the person still
  // runs, at 19.9 short it is rescued.
  at(t, 25.0f, 70.0f - 20.5f);
  frame();
  EXPECT_EQ(rescued(), 0);
  at(t, 25.0f, 70.0f - 19.9f);
  frame();
  EXPECT_EQ(rescued(), 1);
  EXPECT_EQ(chapterRescued(), 1);
  // The second argument of freed() names the seat that freed the person. That seat gains 400 and
  // the other keeps its 1000.
  EXPECT_EQ(score(0), 1400);
  EXPECT_EQ(score(1), 1000);
  ASSERT_EQ(game.made(0x9B380).size(), 1u);
  EXPECT_EQ(mem.s16(game.made(0x9B380)[0] + 112), 2);
  EXPECT_EQ(mem.u8(t + 743), 0xFF);
  EXPECT_EQ(mem.u16(t + 208), 247);
  EXPECT_EQ(mem.s32(t + 232), 1536);
  EXPECT_EQ(step(t), 4);
  runWhile(t, 0x566E0u);
  EXPECT_EQ(routine(t), 0x5A290u);
  EXPECT_EQ(mem.u8(t + 964) & 0x80, 0);
  // Still 1 after the later steps: the rescue is counted on arrival and not again when the person
  // leaves.
  EXPECT_EQ(rescued(), 1);
}

TEST_F(Scenes, ARunningPersonCanBeShotOnlyFarFromTheCameraWhileEnemiesRemain) {
  struct Case {
    F distance;
    int enemies;
    bool shot;
  } cases[] = {{30, 0, false}, {24.5f, 1, false}, {30, 1, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.distance << " " << c.enemies);
    mem.set16(L::kLiveEnemies, static_cast<std::uint16_t>(c.enemies));
    const U t = person({.scene = 1});
    // Writing the routine word puts the person straight into the run, without playing the scene's
    // entry first.
    mem.set32(t, 0x566E0);
    at(t, 0.0f, c.distance);
    // Bits 1 and 0x100 mark a hit and bit 2 names seat 0. The hit is pending in each case, so
    // distance and enemy count alone decide whether it is accepted.
    mem.set32(t + 88, 1 | 0x100 | 2);
    game.depthCalls.clear();
    frame();
    EXPECT_EQ(routine(t) == kDown, c.shot);
    // A person that has just been shot makes no depth call. In this table the right side comes out
    // false each time: no enemies, 24.5 is under 25, or shot.
    EXPECT_EQ(!game.depthCalls.empty(), !c.shot && c.enemies != 0 && c.distance >= 25);
  }
}

TEST_F(Scenes, TheThanksByBodyTypePoseAndAngle) {
  struct Case {
    I body, pose, angle;
    // The cue follows the body type: 17 and 22 share one, 16 and 18 the other. In pose 5 the
    // motion also depends on the angle, with the change at 0x8000, and from there on body types 17
    // and 18 share motion 272.
    U cue;
    const char* motion;
    U next;
  } cases[] = {
      {18, 5, 0x7FFF, 0xA0132A, "blend 278 0 4", 0x5A290}, {17, 5, 0x1000, 0xA01332, "blend 273 0 4", 0x5A290},
      {22, 5, 0x1000, 0xA01332, "blend 273 0 4", 0x5A290}, {18, 5, 0x8000, 0xA0132A, "blend 272 0 4", 0x5A290},
      {17, 5, 0x8000, 0xA01332, "blend 272 0 4", 0x5A290}, {18, 9, 0x1000, 0xA0132A, "blend 288 0 4", 0x5C770},
      {16, 0, 0x1000, 0xA0132A, "blend 222 30 16", 0x5A290},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.body << " " << c.pose << " " << c.angle);
    play(0, 5, 1000, 3);
    game.cues.clear();
    const U t = person({.body = c.body});
    mem.set16(t + 92, static_cast<std::uint16_t>(c.pose));
    // The seat to be credited is read from +747, hence the 400 points for seat 0.
    mem.set8(t + 747, 0);
    // A non-zero step makes the reset to 0 visible, which the next routine needs to start from its
    // beginning.
    mem.set16(t + 96, 3);
    game.angle = c.angle;
    game.hostage_thank_and_leave(t);
    EXPECT_EQ(game.cues, (std::vector<U>{c.cue}));
    EXPECT_EQ(game.lastMotion(), c.motion);
    EXPECT_EQ(routine(t), c.next);
    EXPECT_EQ(step(t), 0);
    EXPECT_EQ(score(0), 1400);
  }
  EXPECT_EQ(rescued(), 7);
}

TEST_F(Scenes, Scene2ThanksWhereItStandsAndLeaves) {
  const U t = freed({.scene = 2}, 1);
  frame();
  EXPECT_EQ(routine(t), 0x568B0u);
  frame();
  EXPECT_EQ(rescued(), 1);
  EXPECT_EQ(score(1), 1400);
  EXPECT_EQ(routine(t), 0x5A290u);
  // The person's end routine compares this with its end value, so without it the person would
  // stay.
  mem.setf32(L::kCameraFrame, 300.0f);
  runWhile(t, 0x5A290u, 100);
  EXPECT_FALSE(alive(t)) << "removed by its end routine at camera frame 300";
  EXPECT_EQ(rescued(), 1);
}

TEST_F(Scenes, Scene4TurnsFromItsFrameAndTalksBeforeItsRescue) {
  // The two angles are neighbours on either side of 0x8000, where the turn changes direction,
  // motion and length.
  for (const I angle : {0x7FFF, 0x8000}) {
    SCOPED_TRACE(angle);
    game.angle = angle;
    const U t = freed({.scene = 4, .body = 18}, 0);
    EXPECT_EQ(game.cues.back(), 0xA01328u);  // the call cue of a woman
    frame();
    EXPECT_EQ(game.lastMotion(), angle < 0x8000 ? "blend 229 0 2" : "blend 230 0 2");
    // It has to be read before each frame, because the frame that ends the step starts another
    // motion. The bound of 100 keeps a person that never turns from hanging the test.
    U seen = 0;  // the motion frame that the turning step saw
    for (int k = 0; k < 100 && step(t) == 0; ++k) {
      seen = mem.u16(t + 244);
      frame();
    }
    EXPECT_EQ(seen, angle < 0x8000 ? 20u : 40u);
    EXPECT_EQ(game.lastMotion(), "turn 255 0 2");
    EXPECT_EQ(mem.u8(L::kLetterboxTarget), 5);
  }
}

TEST_F(Scenes, Scene4SpeaksNearTheCameraThenPartsByItsStage) {
  const U t = freed({.scene = 4}, 0);
  frame();
  mem.set16(t + 96, 1);
  at(t, 0.0f, 14.0f);
  mem.set8(t + 966, 0x02);  // still blending: it waits
  frame();
  EXPECT_EQ(step(t), 1);
  mem.set8(t + 966, 0);
  frame();
  EXPECT_EQ(step(t), 2);
  EXPECT_EQ(game.lastMotion(), "blend 235 0 2");
  EXPECT_EQ(game.roleModels.back(), (std::pair<I, U>{6, 1820}));
  EXPECT_EQ(mem.s16(game.made(0x9B380).back() + 112), 12);
  // The talking face: 1214 + m/2, closed (1196) at counts 30 and 31.
  mem.set32(t + 80, 28);
  game.roleModels.clear();
  for (int k = 0; k < 5; ++k) frame();
  // The count runs 28 to 31 and then starts again at 0. Halving drops the remainder, so 28 and 29
  // both give 1214 + 14 = 1228, and the fifth frame gives 1214 + 0.
  EXPECT_EQ(game.roleModels, (std::vector<std::pair<I, U>>{{1, 1228}, {1, 1228}, {1, 1196}, {1, 1196}, {1, 1214}}));

  // Chapter and area count together: area 13 gives motion 275 in chapter 0 but 278 in chapter 1,
  // and area 12 gives 278 even in chapter 0.
  struct Case {
    int chapter, area;
    const char* motion;
  } cases[] = {{0, 8, "blend 275 0 4"},  {0, 13, "blend 275 0 4"}, {0, 18, "blend 275 0 4"},
               {0, 12, "blend 278 0 4"}, {1, 13, "blend 278 0 4"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.chapter << " " << c.area);
    mem.set8(L::kChapter, static_cast<std::uint8_t>(c.chapter));
    mem.set8(L::kArea, static_cast<std::uint8_t>(c.area));
    const int before = rescued();
    // The same person is rescued again for each case, so its step is put back to 3, and the
    // counter is compared with its value just before the call.
    mem.set16(t + 96, 3);
    mem.set8(t + 965, 0x10);
    game.hostage_s04_rescue(t);
    EXPECT_EQ(game.lastMotion(), c.motion);
    EXPECT_EQ(rescued(), before + 1);
    EXPECT_EQ(mem.u8(L::kLetterboxTarget), 6);
    EXPECT_EQ(step(t), 4);
  }
}

TEST_F(Scenes, Scene5CreditsEverySeatInPlayOnceTheScriptHasMovedOnTwice) {
  play(0, 5, -300, 3);
  mem.set8(L::kEventIndex, 4);
  const U t = enter({.scene = 5});
  mem.set8(t + 743, 3);
  // The entry stores the current event index. The rescue waits for that value plus 2, here 6, and
  // index 5 is not enough.
  EXPECT_EQ(mem.s32(t + 748), 4);
  // This person is counted as an enemy from its entry on, so both counts have to be given back
  // when it reaches step 6.
  EXPECT_EQ(mem.u16(L::kLiveEnemies), 1);
  EXPECT_EQ(mem.u16(L::kEnemyCount), 1);
  game.frames[232] = 3;
  game.arrived = true;
  for (int k = 0; k < 6 && step(t) < 2; ++k) frame();
  EXPECT_EQ(game.cues.back(), 0xA0132Au);
  at(t, 0.0f, 29.0f);
  frame();
  EXPECT_EQ(step(t), 6);
  EXPECT_EQ(mem.u16(L::kLiveEnemies), 0);
  EXPECT_EQ(mem.u16(L::kEnemyCount), 0);
  EXPECT_EQ(mem.u8(t + 743), 0xFF);
  game.depthCalls.clear();
  mem.set8(L::kEventIndex, 5);
  frame();
  EXPECT_EQ(rescued(), 0);
  EXPECT_TRUE(game.depthCalls.empty());
  mem.set8(L::kEventIndex, 6);
  frame();
  EXPECT_EQ(rescued(), 1);
  // Each seat in play gets 400, whoever freed the person: -300 becomes 100 and 1000 becomes 1400.
  EXPECT_EQ(score(0), 100);
  EXPECT_EQ(score(1), 1400);
  EXPECT_EQ(routine(t), kSceneEnd);
}

TEST_F(Scenes, Scene6EndsWithoutARescueWhenTheScriptMovesOnFirst) {
  mem.set8(L::kEventIndex, 2);
  const U t = enter({.scene = 6});
  captor(t);
  frame();
  // The captor still holds the person when the index leaves the 2 it had at entry, so the scene
  // closes with no cue and no rescue.
  mem.set8(L::kEventIndex, 3);
  frame();
  EXPECT_EQ(routine(t), kSceneEnd);
  frame();
  EXPECT_TRUE(game.cues.empty());
  EXPECT_EQ(rescued(), 0);

  const U u = freed({.scene = 6}, 0);
  frame();
  EXPECT_EQ(game.lastMotion(), "blend 288 0 2");
  // Comparing the whole list also shows that freeing the person played no call cue here, unlike in
  // scene 4.
  EXPECT_EQ(game.cues, (std::vector<U>{0xA0132A}));
  EXPECT_EQ(routine(u), 0x56FC0u);
  frame();
  EXPECT_EQ(rescued(), 1);
  // The same motion is started again with a different last value, as the thanks do for pose 9,
  // which also lead to routine 0x5C770.
  EXPECT_EQ(game.lastMotion(), "blend 288 0 4");
  EXPECT_EQ(routine(u), 0x5C770u);
}

}  // namespace
