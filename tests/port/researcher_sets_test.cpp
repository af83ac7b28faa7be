// The waiting, crawling, caged, seated and held-up researchers (sets 3, 4, 7,
// 8, 1, 6 and 5): their rescues, their hurts, and the checks of one frame that
// override one another, kept as the arcade has them.
#include <gtest/gtest.h>

#include "tests/support/researcher_stage.h"

namespace {

using namespace vesk::test::researcher;

// Sets 3 and 4.

TEST_F(Researchers, Set3ShotAsTheRoomClearsWithItsMotionEndedIsRescued) {
  // Entries of game.frames set the length of a motion; a waiting motion of 3 frames ends within
  // the loop below.
  game.frames[253] = 3;
  const U t = entered(3);
  for (int k = 0; k < 3; ++k) frame();  // the waiting motion ends before the step forward
  raise(18);
  frame();
  EXPECT_EQ(step(t), 2);
  EXPECT_FLOAT_EQ(mem.f32(t + 40), 101.0f) << "one step forward";
  ASSERT_NE(mem.u8(t + 965) & 0x10, 0) << "the waiting motion has ended";
  // The shot is delivered in this frame and the live counter drops before the next, so that next
  // frame finds both reasons to change state.
  frame({{t, 0}});
  mem.set16(kLive, 0);
  frame();
  EXPECT_EQ(state(t), 7) << "the rescue overrides the shot";
  // The shot's check had already stored return state 8 when the rescue replaced the state, and
  // nothing takes it back.
  EXPECT_EQ(mem.u32(t + 812), 8u) << "the return state stays set";
  frame();
  EXPECT_EQ(rescues(), 1);
  EXPECT_NE(mem.u32(t + 804) & 0x2000000, 0u);
}

TEST_F(Researchers, Set3ShotBeforeFlag18OnlyLosesTheShot) {
  const U t = entered(3);
  frame({{t, 0}});
  frame();
  EXPECT_EQ(state(t), 6);
  // Bit 0x100 marks a pending shot. It is cleared without a report, and the researcher stays in
  // its waiting state 6.
  EXPECT_EQ(mem.u32(t + 88) & 0x100, 0u);
  EXPECT_TRUE(game.playerHits.empty());
  // Struck (status bit 0x2) counts from sub-step 1.
  mem.set32(t + 804, mem.u32(t + 804) | 2);
  frame();
  EXPECT_EQ(state(t), 29);
  EXPECT_EQ(mem.u32(t + 812), 8u);
}

// Flag 20 sends the researcher to its removal state, and the checks for flags 18 and 21 then still
// move the sub-step on. It therefore arrives at sub-step 1 or 2, and what sub-step 0 does (flags,
// place, hold word) never happens.
TEST_F(Researchers, Flags20And18InOneFrameSkipTheRemovalsFirstStep) {
  struct Case {
    I set;
    I removal;
    bool flag21;
  } cases[] = {{3, 8, false}, {3, 8, true}, {4, 11, false}, {4, 11, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.set << " " << c.flag21);
    // The flags of the previous case have to be down before a new researcher enters.
    for (U n : {14u, 16u, 18u, 20u, 21u}) mem.set8(kFlags + n, 0);
    const U t = entered(c.set);
    placed(t);
    // Set to 1 so that a release by the removal's first step would show as 0.
    mem.set32(kHold, 1);
    raise(20);
    raise(18);
    if (c.flag21) raise(21);
    frame();
    EXPECT_EQ(state(t), c.removal);
    EXPECT_EQ(step(t), c.flag21 ? 2 : 1);
    EXPECT_FALSE(flag(14));
    EXPECT_FALSE(flag(16));
    EXPECT_EQ(mem.u8(kPlaces + 60), 1) << "the place is not freed";
    EXPECT_EQ(mem.u32(kHold), 1u);
    frame();
    if (c.flag21) {
      for (int k = 0; k < 30; ++k) frame();
      EXPECT_TRUE(alive(t)) << "sub-step 2 of the removal does nothing, for good";
      EXPECT_EQ(state(t), c.removal);
    } else {
      // From sub-step 1 the removal is complete one frame later.
      EXPECT_FALSE(alive(t));
    }
  }
}

TEST_F(Researchers, Set4RescueIsAlwaysCounted) {
  // The enemies gone in each of sub-steps 2 to 4, with flag 21 arriving in
  // the same frame.
  for (I sub : {2, 3, 4}) {
    SCOPED_TRACE(sub);
    for (U n : {18u, 21u}) mem.set8(kFlags + n, 0);
    enemies(2);
    // A short motion 222 lets sub-step 3 pass into 4 within the five frames allowed below.
    game.frames[222] = 3;
    const U t = entered(4);
    // Flag 18 leads to sub-step 2, flag 21 to sub-step 3, and the end of the motion to sub-step 4;
    // each pass stops at the one it tests.
    raise(18);
    frame();
    if (sub >= 3) {
      raise(21);
      frame();
    }
    if (sub == 4) {
      for (int k = 0; k < 5 && step(t) != 4; ++k) frame();
      ASSERT_EQ(step(t), 4);
      EXPECT_EQ(game.cues.back(), 0xA01327u) << "the cry while enemies remain";
      EXPECT_EQ(game.lastMotion(), "set 248");
    }
    ASSERT_EQ(step(t), sub);
    // New to the sub-step 2 pass only; in the other two passes the flag is already up.
    raise(21);
    const int before = rescues();
    // This set looks at kEnemies, whereas the set 3 tests above clear kLive for their rescue.
    mem.set16(kEnemies, 0);
    frame();
    EXPECT_EQ(state(t), 10);
    // Sub-step 0 is what matters here: the rescue is counted there, so the flag must not have
    // moved the sub-step on in the frame of the change.
    EXPECT_EQ(step(t), 0);
    frame();
    EXPECT_EQ(rescues(), before + 1);
    EXPECT_EQ(game.cues.back(), 0xA0132Au);
    EXPECT_EQ(state(t), 11);
  }
}

TEST_F(Researchers, RescuedSet3TurnsAwayWhileOthersHoldTheirPose) {
  game.frames[253] = 3;
  game.frames[235] = 3;
  game.frames[236] = 3;
  game.frames[274] = 30;
  // Set 3 stands at z 100 and steps 1 forward before its rescue, so a camera at 101 is where it
  // stands.
  mem.setf32(kCamera + 8, 101.0f);  // the camera reached at once
  const U rescued = entered(3);
  for (int k = 0; k < 3; ++k) frame();
  raise(18);
  frame();
  mem.set16(kLive, 0);
  // framesIn runs frames until the researcher leaves the given state and returns how many that
  // took. A result above 0 means that it was in that state.
  EXPECT_GT(framesIn(rescued, 6), 0);
  EXPECT_GT(framesIn(rescued, 7), 0);
  ASSERT_EQ(state(rescued), 8);
  EXPECT_EQ(game.made(0x1DE90).size(), 1u) << "the gift";
  frame();
  frame();
  EXPECT_EQ(game.turns.back(), (std::pair<U, U>{0x9800, 0x800}));

  // Sent to the removal otherwise: holds.
  mem.set16(kLive, 2);
  const U held = entered(3);
  const std::size_t turned = game.turns.size();
  // Forces the removal state without a rescue; the pose must then hold, as its unchanged motion
  // counter shows.
  mem.set16(held + 92, 8);
  mem.set16(held + 96, 0);
  frame();
  const U counter = mem.u32(held + 248);
  frame();
  EXPECT_EQ(mem.u32(held + 248), counter);
  // Two frames ran and the rescued researcher, which is still alive, turned once in each.
  EXPECT_EQ(game.turns.size(), turned + 2) << "only the rescued one turns";
  // Removed when its view depth is below 0.
  mem.setf32(held + 64, -1.0f);
  frame();
  EXPECT_FALSE(alive(held));
  EXPECT_TRUE(alive(rescued));
}

TEST_F(Researchers, Sets7And8JoinTheirSetsAtTheirFlagsAndKeepTheFirstPlaceMarked) {
  const U cell = entered(7);
  const U out = entered(8);
  placed(cell);  // as the common start took it
  // Bit 0 of this word makes a researcher hittable; both stay out of reach until they join.
  EXPECT_EQ(mem.u32(cell + 88) & 1, 0u);
  EXPECT_EQ(mem.u32(out + 88) & 1, 0u);
  raise(63);
  frame();
  EXPECT_EQ(game.roleModels.back(), (std::pair<I, U>{6, 871}));
  for (int k = 0; k < 60; ++k) frame();
  EXPECT_EQ(game.roleModels.back(), (std::pair<I, U>{6, 875}));
  // Baseline for the slot count: each of the two takes one slot when it joins, hence the 2 added
  // below.
  const int taken = game.callsOf("enemy_slot_take");
  raise(57);
  frame();
  EXPECT_EQ(state(out), 9);
  EXPECT_EQ(step(out), 1);
  EXPECT_EQ(mem.u32(out + 88) & 1, 1u);
  EXPECT_EQ(state(cell), 27) << "the cell needs flag 64 too";
  raise(64);
  frame();
  // State 6 is the waiting state of set 3. It is entered at sub-step 1, so the sub-step 0 of that
  // state is passed over.
  EXPECT_EQ(state(cell), 6);
  EXPECT_EQ(step(cell), 1);
  EXPECT_EQ(mem.u32(cell + 88) & 1, 1u);
  EXPECT_EQ(game.lastMotion(), "blend 244 0 4");
  EXPECT_EQ(game.callsOf("enemy_slot_take"), taken + 2);
  EXPECT_EQ(mem.u8(kPlaces + 60), 1) << "the first place stays marked";
}

// Sets 1 and 6: seated.

TEST_F(Researchers, Set1SignalledInItsRescuableFrameIsRescuedAndStaysHarmed) {
  game.frames[264] = 3;
  const U t = entered(1);
  for (int k = 0; k < 3; ++k) frame();
  ASSERT_NE(mem.u8(t + 965) & 0x10, 0);
  // The signal and the empty room fall in the same frame. The signal marks the researcher as
  // harmed (bit 2), then the rescue takes the state, and the mark is left in place.
  raise(10);
  mem.set16(kLive, 0);
  frame();
  EXPECT_EQ(state(t), 14);
  EXPECT_EQ(mem.u32(t + 804) & 2, 2u);
}

TEST_F(Researchers, Set1IsRescuedOnlyAfterItsSeatedMotionEnds) {
  game.frames[264] = 10;
  const U t = entered(1);
  // The room is clear from the start, so the motion's end is the one thing left to wait for.
  mem.set16(kLive, 0);
  // Its 10 frames are shown in the first 10 frames; the 11th sees the end.
  EXPECT_EQ(framesIn(t, 12), 11);
  EXPECT_EQ(state(t), 14);
}

TEST_F(Researchers, Set1GivesItsGiftAndLeavesTurningAfter60Frames) {
  game.frames[264] = 2;
  game.frames[260] = 2;
  game.frames[235] = 8;
  game.frames[236] = 3;
  game.frames[274] = 30;
  // With the camera at the researcher's own z, the gift does not have to wait for it to come near.
  mem.setf32(kCamera + 8, 100.0f);
  const U t = entered(1);
  mem.set32(t + 80, 28);  // the mouth counter, which the gift goes on from
  mem.set16(kLive, 0);
  framesIn(t, 12);
  ASSERT_EQ(state(t), 14);
  EXPECT_EQ(mem.u8(kLetterbox), 0);
  frame();
  EXPECT_EQ(mem.u8(kLetterbox), 5);
  EXPECT_EQ(rescues(), 1);
  int n = 0;
  // Stops at sub-step 6, where the walk-off begins. The limit of 100 frames keeps a failure from
  // looping for ever.
  while (alive(t) && step(t) != 6 && n < 100) {
    frame();
    ++n;
  }
  EXPECT_EQ(mem.u32(t + 48), 0x4000u);
  EXPECT_EQ(game.cues, std::vector<U>{0xA0132A});
  EXPECT_EQ(game.made(0x1DE90).size(), 1u);
  // Role 1 is the mouth: models 1199 to 1213 are the base plus 0 to 14, and 1193 is the one shown
  // between them. The search after the loop makes sure that 1193 did occur.
  for (const auto& [role, model] : game.roleModels)
    if (role == 1) {
      EXPECT_TRUE((model >= 1199 && model <= 1213) || model == 1193) << model;
    }
  EXPECT_NE(std::find(game.roleModels.begin(), game.roleModels.end(), std::pair<I, U>{1, 1193}),
            game.roleModels.end());
  // 60 frames of the walk-off, counting the one in which it began.
  EXPECT_EQ(framesIn(t, 14), 59);
  EXPECT_FALSE(alive(t));
  EXPECT_EQ(game.turns.back(), (std::pair<U, U>{0x5800, 0x800}));
  EXPECT_TRUE(flag(9));
  EXPECT_EQ(mem.u8(kLetterbox), 1);
}

// Both causes lead through state 13 to state 15, but the motion is 263 for a shot and 262 for a
// signal, and a shot alone is reported as a player's hit.
TEST_F(Researchers, Set1ShotAndSignalledDifferInMotionAndReport) {
  for (bool shot : {true, false}) {
    SCOPED_TRACE(shot);
    // Flag 10 from an earlier pass would signal the new researcher at once.
    mem.set8(kFlags + 10, 0);
    game.playerHits.clear();
    const U t = entered(1);
    if (shot)
      frame({{t, 0}});
    else
      raise(10);
    frame();
    EXPECT_EQ(state(t), 13);
    frame();
    EXPECT_EQ(game.lastMotion(), shot ? "blend 263 0 8" : "blend 262 0 8");
    EXPECT_EQ(game.playerHits.size(), shot ? 1u : 0u);
    framesIn(t, 13);
    EXPECT_EQ(state(t), 15);
    frame();
    EXPECT_TRUE(flag(9));
    raise(54);
    frame();
    EXPECT_FALSE(alive(t));
    // Flag 54 removes a harmed researcher from this set, so it must be down again before another
    // pass.
    mem.set8(kFlags + 54, 0);
  }
}

TEST_F(Researchers, Set6ThanksWithVoiceMessage28FacingTheCameraLevel) {
  game.frames[257] = 2;
  game.frames[276] = 30;
  mem.set16(kPresent, 0);
  const U t = entered(6, 17);
  // Entering adds 1 to the present counter, which was set to 0 above; the rescue takes it off
  // again.
  EXPECT_EQ(mem.u16(kPresent), 1);
  EXPECT_EQ(game.roleModels.back(), (std::pair<I, U>{1, 828}));
  // Moved sideways and up, so that a heading worked out with the height difference, or a fixed
  // one, could not match the expected value by chance.
  mem.setf32(t + 32, 40.0f);
  mem.setf32(t + 36, 30.0f);
  mem.set16(kEnemies, 0);  // the living-enemy counter does not matter
  frame();
  EXPECT_EQ(state(t), 25);
  frame();
  EXPECT_EQ(rescues(), 1);
  EXPECT_EQ(mem.u16(kPresent), 0);
  while (step(t) < 2 && alive(t)) frame();
  ASSERT_EQ(game.made(kVoice).size(), 1u);
  EXPECT_EQ(mem.s16(game.made(kVoice)[0] + 112), 28);
  // The camera is at the origin, so the vector from the researcher is (-40, 0, -100), with 0 in
  // place of the height difference of -30.
  const U level = game.vec_heading(0.0f - 40.0f, 0.0f, 0.0f - 100.0f);
  EXPECT_EQ(mem.u32(t + 48), level) << "the camera's direction with no height difference";
  EXPECT_NE(mem.u32(t + 48), 0x4000u);
  // 40 frames outlast the 30 frames of motion 276, which brings sub-step 3 and flag 7.
  for (int k = 0; k < 40; ++k) frame();
  EXPECT_EQ(step(t), 3);
  EXPECT_TRUE(flag(7));
  const std::size_t turned = game.turns.size();
  for (int k = 0; k < 5; ++k) frame();
  EXPECT_EQ(game.turns.size(), turned + 5);
  EXPECT_EQ(game.turns.back(), (std::pair<U, U>{0x7800, 0x800}));
  raise(8);
  frame();
  EXPECT_FALSE(alive(t));
}

// The counterpart of the set 1 test with other numbers: state 24 leads to 26, flag 7 reports the
// end and flag 8 allows the removal.
TEST_F(Researchers, Set6ShotOrStruckLowersThePresentCountAndEndsAtFlag8) {
  for (bool shot : {true, false}) {
    SCOPED_TRACE(shot);
    mem.set8(kFlags + 8, 0);
    mem.set16(kPresent, 0);
    game.playerHits.clear();
    const U t = entered(6);
    if (shot)
      frame({{t, 1}});
    else
      mem.set32(t + 804, mem.u32(t + 804) | 2);
    frame();
    EXPECT_EQ(state(t), 24);
    frame();
    EXPECT_EQ(mem.u16(kPresent), 0);
    EXPECT_EQ(game.playerHits.size(), shot ? 1u : 0u);
    EXPECT_EQ(game.lastMotion(), shot ? "blend 263 0 8" : "blend 262 0 8");
    framesIn(t, 24);
    EXPECT_EQ(state(t), 26);
    frame();
    EXPECT_TRUE(flag(7));
    raise(8);
    frame();
    EXPECT_FALSE(alive(t));
  }
}

// Set 5: held up.

struct HeldUp : Researchers {
  U t = 0;
  void SetUp() override {
    // Must come before the entry, which raises the counter to the 1 checked in the first test.
    mem.set16(kPresent, 0);
    t = entered(5);
  }
  // Moves it across the floor and leaves the height as it is.
  void at(F x, F z) {
    mem.setf32(t + 32, x);
    mem.setf32(t + 40, z);
  }
};

TEST_F(HeldUp, BecomesHittableOnlyOnceXIsBelowMinus133) {
  EXPECT_EQ(mem.u16(kPresent), 1);
  EXPECT_EQ(mem.u16(t + 736), 225);
  EXPECT_EQ(mem.u32(t + 88) & 1, 0u);
  // The limit itself is still outside: -133.0 leaves it unhittable, -133.01 does not. The shots
  // fired here are lost without a cue.
  for (F x : {0.0f, -133.0f}) {
    at(x, 100.0f);
    frame({{t, 0}});
    EXPECT_EQ(mem.u32(t + 88) & 1, 0u) << x;
  }
  EXPECT_TRUE(game.cues.empty());
  at(-133.01f, 100.0f);
  frame();
  EXPECT_EQ(mem.u32(t + 88) & 1, 1u);
  EXPECT_EQ(game.cues, std::vector<U>{0xA01338});
  // A second frame past the limit must not repeat the cue.
  frame();
  EXPECT_EQ(game.cues.size(), 1u);
}

TEST_F(HeldUp, TargetAtExactly1Point5CountsAsReached) {
  // The target is at x -140, z 50, so dz is the whole distance. 1.6 leaves the researcher on its
  // way in sub-step 1, and the same researcher then goes on to the 1.5 case.
  for (const auto& [dz, reached] : {std::pair{1.6f, false}, std::pair{1.5f, true}}) {
    SCOPED_TRACE(dz);
    at(-140.0f, 50.0f + dz);
    frame();
    EXPECT_EQ(step(t), reached ? 2 : 1);
  }
  // A heading of minus a quarter turn as a 32-bit word, -0x4000.
  EXPECT_EQ(mem.u32(t + 48), 0xFFFFC000u);
  EXPECT_EQ(game.lastMotion(), "blend 231 0 8");
  // From then on the approach no longer turns it.
  at(-100.0f, 0.0f);
  frame();
  EXPECT_EQ(mem.u32(t + 48), 0xFFFFC000u);
}

TEST_F(HeldUp, ShotAsTheRoomClearsIsFreedAndCountedNotReported) {
  at(-140.0f, 100.0f);
  frame();
  ASSERT_EQ(mem.u32(t + 88) & 1, 1u);
  frame({{t, 0}});
  mem.set16(kEnemies, 0);
  // Starts from 7, a value neither write uses, so the 0 found below must have been written.
  mem.set8(kRoute, 7);
  frame();
  EXPECT_EQ(state(t), 21);
  EXPECT_EQ(mem.u8(kRoute), 0) << "written 1, then 0";
  EXPECT_EQ(mem.u32(t + 812), 22u);
  // The freeing replaces the struck state before that state has run, and the report is made there,
  // so none is sent.
  EXPECT_TRUE(game.playerHits.empty()) << "not reported";
  frame();
  EXPECT_EQ(rescues(), 1);
  EXPECT_EQ(mem.u16(kPresent), 0);
  EXPECT_EQ(state(t), 22);
}

TEST_F(HeldUp, ShotGoesThroughTheStruckStateToTheMessage) {
  at(-140.0f, 100.0f);
  frame();
  frame({{t, 0}});
  frame();
  EXPECT_EQ(state(t), 29);
  EXPECT_EQ(mem.u8(kRoute), 1);
  frame();
  EXPECT_EQ(game.playerHits.size(), 1u) << "the struck state reports it";
  framesIn(t, 29);
  // The struck state returns to the state stored at offset 812, here 22, the message state.
  EXPECT_EQ(state(t), 22);
  EXPECT_EQ(rescues(), 0);
}

TEST_F(HeldUp, MessageAtCameraFrames45And80OnlyWhileUnhurt) {
  // The camera frame is compared for equality: 45.0 starts the voice and 45.5 does not. At 80.0
  // the letterbox goes from 5 to 1. A hurt researcher does neither.
  struct Case {
    F frame;
    bool hurt;
    bool voice;
    std::uint8_t letterbox;
  } cases[] = {
      {44.0f, false, false, 5}, {45.0f, false, true, 5}, {45.5f, false, false, 5},
      {80.0f, false, false, 1}, {45.0f, true, false, 5}, {80.0f, true, false, 5},
  };
  raise(56);
  frame();
  ASSERT_EQ(state(t), 22);
  // Flag 56 leads into the message state but also ends it, as the last lines show, so it is
  // lowered before the cases run.
  mem.set8(kFlags + 56, 0);
  frame();  // the message state's start
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.frame << " " << c.hurt);
    const std::size_t voices = game.made(kVoice).size();
    // Put back to 5 for each case, so that a 1 can only come from this frame.
    mem.set8(kLetterbox, 5);
    mem.setf32(kCameraFrame, c.frame);
    mem.set32(t + 804, c.hurt ? mem.u32(t + 804) | 2 : mem.u32(t + 804) & ~2u);
    frame();
    EXPECT_EQ(game.made(kVoice).size(), voices + (c.voice ? 1 : 0));
    EXPECT_EQ(mem.u8(kLetterbox), c.letterbox);
  }
  EXPECT_EQ(mem.s16(game.made(kVoice).back() + 112), 16);
  raise(56);
  frame();
  EXPECT_FALSE(alive(t));
}

}  // namespace
