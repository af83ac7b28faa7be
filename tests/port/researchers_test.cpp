// The kind-64 researchers: the spawn frame and the frame after it, the
// routine switch over both ROM tables, the common start's sex word, the fall,
// the gift hand-over, the scene end and the struck state; then the hanging
// sets 0 and 2 through their rescues, their falls and the checks of one frame
// that override one another.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>

#include "game/runtime/dispatch_table.h"
#include "tests/support/researcher_stage.h"

namespace {

using namespace vesk::test::researcher;
using U = std::uint32_t;
using I = std::int32_t;
using F = float;

// Spawn frame, frame and routine switch.

TEST_F(Researchers, SpawnFrameRunsOnlyTheFirstRoutineAndTheFrameFollows) {
  // spawn only creates the task; unlike entered, it leaves the first frame to the test, which can
  // then look at that frame alone.
  const U t = spawn(2);
  frame();
  EXPECT_EQ(routine(t), kFrame);
  EXPECT_EQ(state(t), 16);
  EXPECT_EQ(step(t), 1);
  EXPECT_EQ(game.callsOf("object_draw"), 0);
  EXPECT_TRUE(game.depthCalls.empty());
  EXPECT_TRUE(game.attackCalls.empty());
  EXPECT_EQ(mem.u32(t + 248), 0u) << "the motion counter starts counting in the next frame";
  EXPECT_EQ(mem.u16(0x51F426), 1) << "appeared";

  frame();
  // Counts here are totals since the spawn, so 1 means that the drawing began with this second
  // frame.
  EXPECT_EQ(game.callsOf("object_draw"), 1);
  EXPECT_EQ(mem.u32(t + 248), 1u);
  EXPECT_EQ(game.depthCalls, std::vector<U>{t});
  EXPECT_EQ(game.attackCalls, std::vector<U>{t});

  // Bit 25 of the flags hides it; status bit 0x800 keeps it off the attackers.
  mem.set32(t + 88, mem.u32(t + 88) | 0x2000000);
  mem.set32(t + 804, mem.u32(t + 804) | 0x800);
  frame();
  EXPECT_EQ(game.callsOf("object_draw"), 1);
  // Hidden, the researcher still counts its motion and still joins the depth list; the drawing
  // alone stops.
  EXPECT_EQ(mem.u32(t + 248), 2u);
  EXPECT_EQ(game.depthCalls.size(), 2u);
  EXPECT_EQ(game.attackCalls.size(), 1u);
}

// Two ways lead to a routine, the switch in kind64_call and the runtime's table. Running one
// address both ways on equal records shows that they reach the same code.
TEST_F(Researchers, CallReachesTheMemberOfEveryRowOfBothTables) {
  // Each address through the switch and through the runtime's row of the
  // same address, on two like researchers: both leave the same record.
  std::vector<U> rows(kStateRows.begin(), kStateRows.end());
  rows.insert(rows.end(), kSetupRows.begin(), kSetupRows.end());
  for (U address : rows) {
    // These two rows do nothing, which is checked separately after the loop.
    if (address == 0x6DBC0 || address == 0x6DC20) continue;
    SCOPED_TRACE(address);
    std::array<U, 2> t{};
    for (int k = 0; k < 2; ++k) {
      t[k] = spawn(5);
      mem.set32(t[k], kFrame);
      // The struck state goes back to the state stored here, so it needs a valid one.
      mem.set32(t[k] + 812, 8);
    }
    for (int k = 0; k < 2; ++k) {
      // The random sequence and the letterbox are put back before each call. Otherwise the second
      // run would start from what the first one left and the records could differ.
      seedNext(7);
      mem.set8(kLetterbox, 0);
      mem.set32(vesk::port::A::kCurrentTask, t[k]);  // a removal ends the running task
      // A routine that removes its task leaves by throwing Unwind. The catch lets the comparison
      // go on with the record as it was at that point.
      try {
        if (k == 0)
          game.kind64_call(address, t[k]);
        else
          ASSERT_TRUE(vesk::game::findRoutine<vesk::test::HostageHost>(address)->call(game, &t[k]));
      } catch (const vesk::test::TestHost::Unwind&) {
      }
    }
    // The fields after the task's header and links.
    for (U off = 28; off < 968; off += 4)
      EXPECT_EQ(mem.u32(t[0] + off), mem.u32(t[1] + off)) << off;
  }
  // An address the switch does not know is passed on and logged in routed, so an empty log means
  // that it handled each row itself.
  EXPECT_TRUE(game.routed.empty()) << testing::PrintToString(game.routed);

  const U t = spawn(5);
  // Here the whole record is copied, header and links included, because it is compared with itself
  // and not with another task.
  const std::vector<U> before = [&] {
    std::vector<U> w;
    for (U off = 0; off < 968; off += 4) w.push_back(mem.u32(t + off));
    return w;
  }();
  game.motions.clear();
  game.kind64_call(0x6DBC0, t);
  game.kind64_call(0x6DC20, t);
  for (U off = 0; off < 968; off += 4) EXPECT_EQ(mem.u32(t + off), before[off / 4]) << off;
  EXPECT_TRUE(game.motions.empty());

  // An address outside the switch shows the other outcome: it is logged as routed and as not
  // ported.
  game.kind64_call(0x6DBD8, t);
  EXPECT_EQ(game.routed, std::vector<U>{0x6DBD8});
  EXPECT_EQ(game.notPorted, std::vector<U>{0x6DBD8});
}

TEST_F(Researchers, SexWordFollowsTheBodyTypeAndTheMode) {
  // Bodies 17 and 19 to 22 give 0, and 23 and 25 to 27 give 1. Body 49 gives 0 in PC Mode and 7
  // otherwise, and 18 and 24 give 7, the value for neither sex.
  struct Case {
    I body;
    bool pc;
    U sex;
  } cases[] = {
      {17, false, 0}, {19, false, 0}, {20, false, 0}, {21, false, 0},
      {22, false, 0}, {23, false, 1}, {25, false, 1}, {26, false, 1},
      {27, false, 1}, {49, false, 7}, {49, true, 0},  {18, false, 7},
      {24, false, 7}, {24, true, 7},  {23, true, 1},  {17, true, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.body);
    game.pcMode = c.pc ? 1 : 0;
    const U t = spawn(0, c.body);
    game.kind64_researcher_init(t);
    EXPECT_EQ(mem.u32(t + 808), c.sex);
    EXPECT_EQ(mem.u32(0x51FDB4), static_cast<U>(c.body)) << "hit context creature type";
  }
}

TEST_F(Researchers, CommonStartTakesAPlaceOutsideSubList14AndKeepsTheZone) {
  // The zone byte is kept as a signed word: 0xFE is read back as -2.
  mem.set8(kZone, 0xFE);
  const U a = entered(3);
  EXPECT_EQ(game.callsOf("enemy_slot_take"), 1);
  EXPECT_EQ(mem.s32(a + 824), -2);
  EXPECT_EQ(mem.u32(a + 804) & 0x40000, 0x40000u);
  // In sub-list 14 the second researcher must not take a slot, so the total stays at 1.
  mem.set8(kArea, 14);
  entered(3);
  EXPECT_EQ(game.callsOf("enemy_slot_take"), 1);
}

// The fall from a hanging pose.

TEST_F(Researchers, FallAcceleratesLandsWithOneCueAndMovesOnWhenTheLandingEnds) {
  const U t = entered(0);
  game.frames[211] = 74;  // the landing motion runs from frame 70 and ends 3 frames later
  // 0.1 above the floor is little enough for the fall to last three frames.
  mem.setf32(kFloor, 4.0f);
  mem.setf32(t + 36, 4.1f);
  // Forces the fall state from its first sub-step, with no shot or flag.
  mem.set16(t + 92, 3);
  mem.set16(t + 96, 0);
  frame();
  // -0.0272222 (Python: struct.unpack('>f', bytes.fromhex('bcdf0123'))[0]).
  EXPECT_EQ(mem.u32(t + 136), 0xBCDF0123u);
  EXPECT_FLOAT_EQ(mem.f32(t + 136), -0.027222221717238426f);
  EXPECT_FLOAT_EQ(mem.f32(t + 36), 4.1f - 0.027222221717238426f);
  EXPECT_FLOAT_EQ(mem.f32(t + 40), 100.0f - 0.01f);
  EXPECT_TRUE(game.cues.empty());
  frame();
  // The speed grows by the same amount a each frame, so the drop adds up to 1a, 3a and 6a: 4.0728,
  // 4.0183 and 3.9367, the last of which is below the floor.
  EXPECT_FLOAT_EQ(mem.f32(t + 36), 4.1f - 3 * 0.027222221717238426f);
  frame();  // 4.1 - 6a is below 4: lands
  // The height is set to the floor exactly and does not keep the 3.9367 it had reached.
  EXPECT_EQ(mem.f32(t + 36), 4.0f);
  EXPECT_EQ(game.cues, std::vector<U>{0xA01223});
  EXPECT_EQ(game.lastMotion(), "speed 211 70 8 32768");
  EXPECT_EQ(state(t), 3) << "never in the landing frame";
  EXPECT_EQ(framesIn(t, 3), 4);
  EXPECT_EQ(state(t), 5);
  EXPECT_EQ(game.cues.size(), 1u);
}

TEST_F(Researchers, ResearcherBelowTheFloorLandsInItsFirstFallFrame) {
  // The fall routines of set 0 and set 2, called directly. They differ in the sign of the last
  // motion argument and in the state that follows.
  for (U address : {0x6DE10u, 0x6E750u}) {
    SCOPED_TRACE(address);
    game.cues.clear();
    const U t = entered(address == 0x6DE10 ? 0 : 2);
    // Well under the floor at 0, so the first fall step already finds it landed and lifts it back.
    mem.setf32(t + 36, -3.0f);
    mem.set16(t + 96, 0);
    game.kind64_call(address, t);
    EXPECT_EQ(mem.f32(t + 36), 0.0f);
    EXPECT_EQ(game.cues, std::vector<U>{0xA01223});
    EXPECT_EQ(game.lastMotion(),
              address == 0x6DE10 ? "speed 211 70 8 32768" : "speed 211 70 8 -32768");
    EXPECT_EQ(step(t), 2);
    // Sets the bit for an ended motion by hand, so the landing need not be played through.
    mem.set8(t + 965, 0x10);
    game.kind64_call(address, t);
    EXPECT_EQ(state(t), address == 0x6DE10 ? 5 : 19);
  }
}

// The gift hand-over, run as the frame runs it: the step, the drawing (which
// shows the motion frame) and the motion counter.

struct Gift : Researchers {
  U t = 0;
  void SetUp() override {
    t = entered(3);
    // Sub-step 1 is where the hand-over waits for the camera.
    mem.set16(t + 96, 1);
    mem.setf32(kCamera + 8, 100.0f);  // the camera stands at the researcher
  }
  // Plays one frame of the hand-over and returns true once it is finished. The counter moves on
  // after the drawing, so each drawing shows the frame the step has just worked with.
  bool give() {
    const bool done = game.kind64_gift(t, 1, 0xA01332, 847, 830);
    game.object_draw(t);
    mem.set32(t + 248, mem.u32(t + 248) + 1);
    return done;
  }
};

TEST_F(Gift, CueOnlyWhenMotionFrame5IsSeen) {
  // Motion frames count from 0: a length of 5 ends with frame 4 and misses the cue, while a length
  // of 6 just reaches frame 5.
  for (I frames : {60, 5, 6}) {
    SCOPED_TRACE(frames);
    t = entered(3);
    mem.set16(t + 96, 1);
    game.cues.clear();
    game.frames[235] = frames;
    for (int k = 0; k < 200 && !give(); ++k) {
    }
    EXPECT_EQ(game.cues, frames >= 6 ? std::vector<U>{0xA01332} : std::vector<U>{});
  }
}

TEST_F(Gift, MouthModelsFollowTheCounterThatIsNeverReset) {
  // Starts near the end of the cycle, so that the few frames of this test cross both wrap-arounds.
  mem.set32(t + 80, 28);
  game.frames[235] = 4;
  game.frames[236] = 3;
  int n = 0;
  while (!give() && n < 50) ++n;
  EXPECT_EQ(step(t), 4);
  EXPECT_TRUE(give()) << "the last step stays finished";
  // While giving, the mouth index is the counter modulo 32, halved: 28 and 29 give 14, 30 and 31
  // show the closed mouth 830, and 32 starts again at 0. Afterwards it is modulo 30, halved: 33
  // gives 1, 34 and 35 give 2, and 36 gives 3.
  const std::vector<std::pair<I, U>> expected = {
      {6, 787},  // walks up (the camera is reached at once)
      {1, 847 + 14}, {1, 847 + 14}, {1, 830},     {1, 830},
      {1, 847},                                                  // counter 28 to 32, modulo 32
      {6, 1243},                                                 // the gift given
      {1, 847 + 1},  {1, 847 + 2},  {1, 847 + 2}, {1, 847 + 3},  // counter 33 to 36, modulo 30
  };
  EXPECT_EQ(game.roleModels, expected);
  // Five mouth frames before the gift and four after it take the counter from 28 to 37.
  EXPECT_EQ(mem.s32(t + 80), 37);
  EXPECT_EQ(game.made(0x1DE90).size(), 1u) << "the gift picture";
  EXPECT_EQ(game.lastMotion(), "blend 274 0 4");
}

TEST_F(Gift, WaitsUntilTheCameraIsReached) {
  mem.setf32(kCamera + 8, 40.0f);  // 60 away
  // Repeated steps at this distance must neither finish nor move on to sub-step 2.
  for (int k = 0; k < 5; ++k) EXPECT_FALSE(give());
  EXPECT_EQ(step(t), 1);
  mem.setf32(kCamera + 8, 90.0f);  // 10 away
  EXPECT_FALSE(give());
  EXPECT_EQ(step(t), 2);
  EXPECT_EQ(game.lastMotion(), "blend 235 0 2");
  // The host's distance in PC Mode.
  t = entered(3);
  mem.set16(t + 96, 1);
  game.pcMode = 1;
  mem.setf32(kCamera + 8, 86.0f);  // 14 away
  EXPECT_FALSE(give());
  EXPECT_EQ(step(t), 2);
}

TEST_F(Researchers, SceneEndKeepsALetterboxOf2AndFreesThePlace) {
  // A letterbox of 2 survives, while 0 and 5 both become 1.
  for (std::uint8_t letterbox : {0, 2, 5}) {
    SCOPED_TRACE(letterbox);
    const U t = entered(1);
    // Gives it place 3, marked at kPlaces + 60. The scene end clears the mark but leaves the index
    // in the record, unlike the giving-up of set 0 below, which resets it to 0xFF.
    placed(t);
    mem.set8(kLetterbox, letterbox);
    mem.set32(kHold, 1);
    mem.set8(kFlags + 9, 0);
    game.kind64_scene_end(t, 9);
    EXPECT_EQ(mem.u8(kLetterbox), letterbox == 2 ? 2 : 1);
    EXPECT_EQ(mem.u32(kHold), 0u);
    EXPECT_TRUE(flag(9));
    EXPECT_EQ(mem.u8(kPlaces + 60), 0);
    EXPECT_EQ(mem.u8(t + 743), 3) << "the index stays";
    EXPECT_EQ(mem.u32(t + 88) & 1, 0u);
    EXPECT_EQ(step(t), 2);
  }
}

// The struck state.

TEST_F(Researchers, StruckStateReportsAShotOrSplashesAndScreams) {
  const U shot = entered(3);
  mem.set32(shot + 812, 8);
  // Includes bit 0x100, the pending shot, which makes the struck state report a player's hit and
  // leave out the splash.
  mem.set32(shot + 88, 0x103);
  game.kind64_to(shot, 29);
  game.kind64_st29_struck(shot);
  EXPECT_EQ(game.lastMotion(), "blend 211 0 8");
  EXPECT_EQ(game.playerHits.size(), 1u) << "researcher_hit_by_player";
  EXPECT_TRUE(game.splashes.empty());
  EXPECT_EQ(mem.u32(shot + 804) & 0x4000000, 0x4000000u);

  // A strike: the splash at the point through the camera's stored matrix,
  // 4 further in z, drawn for before the scream.
  vesk::test::loadMatrix(game, {1, 0, 0, 0, 1, 0, 0, 0, 1, 10, 20, 30}, 1);
  const U struck = entered(3);
  mem.set32(struck + 812, 11);
  // The strike point (1, 2, 3) is moved by the matrix's offset (10, 20, 30) to (11, 22, 33), and
  // the 4 added in z makes it 37.
  mem.setf32(struck + 424, 1.0f);
  mem.setf32(struck + 428, 2.0f);
  mem.setf32(struck + 432, 3.0f);
  game.kind64_to(struck, 29);
  const std::size_t cues = game.cues.size();
  game.kind64_st29_struck(struck);
  ASSERT_EQ(game.splashes.size(), 1u);
  EXPECT_EQ(game.splashes[0], (std::array<F, 3>{11, 22, 37}));
  // The host notes how many cues had been sent when the splash was made. The same number as before
  // the call means that the scream came later.
  EXPECT_EQ(game.cuesAtSplash, std::vector<std::size_t>{cues}) << "the splash first";
  EXPECT_EQ(game.cues.size(), cues + 1);
  EXPECT_EQ(game.playerHits.size(), 1u);
  EXPECT_GE(game.cues.back(), 0xA01300u) << "a scream";
  EXPECT_LE(game.cues.back(), 0xA01303u);
  EXPECT_EQ(step(struck), 1);
  // Plays the motion to its end by hand, drawing and then counting, since no frames are run here.
  while (!game.hostage_motion_done(struck)) {
    game.object_draw(struck);
    mem.set32(struck + 248, mem.u32(struck + 248) + 1);
  }
  game.kind64_st29_struck(struck);
  EXPECT_EQ(state(struck), 11) << "the return state";
  EXPECT_EQ(step(struck), 0);
}

TEST_F(Researchers, StruckMotionByChapterSubListAndSex) {
  // Motion 233 needs chapter 0, sub-list 6 or 14 and sex 0. With sex 1 in chapter 0, current
  // motion 248 gives a plain set of 211 instead of a blend. The remaining rows change one
  // condition at a time and fall back to the blend of 211.
  struct Case {
    std::uint8_t chapter, area;
    U sex;
    I motion;  // the current motion
    const char* expected;
  } cases[] = {
      {0, 6, 0, 253, "blend 233 0 8"}, {0, 14, 0, 253, "blend 233 0 8"},
      {0, 6, 1, 248, "set 211"},       {0, 6, 1, 253, "blend 211 0 8"},
      {0, 7, 0, 253, "blend 211 0 8"}, {1, 6, 0, 253, "blend 211 0 8"},
      {1, 6, 1, 248, "blend 211 0 8"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message()
                 << int(c.chapter) << " " << int(c.area) << " " << c.sex << " " << c.motion);
    const U t = entered(3);
    mem.set8(kChapter, c.chapter);
    mem.set8(kArea, c.area);
    mem.set32(t + 808, c.sex);
    mem.set16(t + 208, static_cast<std::uint16_t>(c.motion));
    game.kind64_to(t, 29);
    game.kind64_st29_struck(t);
    EXPECT_EQ(game.lastMotion(), c.expected);
  }
}

TEST_F(Researchers, StruckStateInSubList9LowersThePresentCount) {
  // Sub-list 8 is the control: the same struck state leaves the counter at 3 there.
  for (std::uint8_t area : {9, 8}) {
    const U t = entered(3);
    mem.set8(kArea, area);
    mem.set16(kPresent, 3);
    game.kind64_to(t, 29);
    game.kind64_st29_struck(t);
    EXPECT_EQ(mem.u16(kPresent), area == 9 ? 2 : 3);
  }
}

// Set 0: hanging from an edge.

TEST_F(Researchers, Set0ClimbsWhenTheRoomIsClearRaisingFlag7InThe60thFrame) {
  const U t = entered(0);
  placed(t);
  frame();
  EXPECT_EQ(state(t), 2);
  enemies(0);
  frame();
  EXPECT_EQ(state(t), 4);
  int n = 0;
  // Counts the climbing frames up to the flag; with the limit of 100, a flag that never comes
  // fails the check for 60.
  while (!flag(7) && n < 100) {
    frame();
    ++n;
  }
  EXPECT_EQ(n, 60);
  EXPECT_EQ(mem.u8(kPlaces + 60), 0);
  EXPECT_EQ(rescues(), 1);
  EXPECT_EQ(mem.u16(kChapterRescued), 1);
  EXPECT_EQ(score(0), 1400) << "the rescue bonus";
  EXPECT_EQ(game.cues, std::vector<U>{0xA01332});
  EXPECT_EQ(game.motionsOf("blend 288 0 8"), 1);
  framesIn(t, 4);
  EXPECT_EQ(state(t), 5);
  // Set after the climb, so the 0 found below was written in state 5.
  mem.set32(kHold, 1);
  for (int k = 0; k < 50; ++k) frame();
  EXPECT_TRUE(alive(t)) << "the body holds until flag 49";
  EXPECT_EQ(mem.u32(kHold), 0u);
  raise(49);
  frame();
  EXPECT_FALSE(alive(t));
  EXPECT_EQ(game.callsOf("body_free_parts"), 1);
}

TEST_F(Researchers, Set0ShotAsTheRoomClearsIsReportedAndStillClimbs) {
  // The shot's check runs first: it reports the hit and sets harm bit 2. The check for the empty
  // room comes after it and replaces the state, so the rescue still counts.
  const U t = entered(0);
  frame({{t, 0}});
  enemies(0);
  frame();
  EXPECT_EQ(game.playerHits.size(), 1u) << "reported";
  EXPECT_EQ(mem.u32(t + 804) & 2, 2u);
  EXPECT_EQ(state(t), 4) << "the climb wins";
  frame();
  EXPECT_EQ(rescues(), 1);
}

TEST_F(Researchers, Set0FallsWhenShotOrAtFlag8AndIsRemovedAtFlag49) {
  for (bool shot : {true, false}) {
    SCOPED_TRACE(shot);
    mem.set8(kFlags + 7, 0);
    const U t = entered(0);
    // At floor height the fall ends quickly.
    mem.setf32(t + 36, 0.0f);
    game.playerHits.clear();
    game.cues.clear();
    if (shot) {
      frame({{t, 1}});
    } else {
      raise(8);
    }
    frame();
    EXPECT_EQ(state(t), 3);
    EXPECT_EQ(game.playerHits.size(), shot ? 1u : 0u);
    EXPECT_EQ(game.cues.size(), 1u) << "the scream";
    // Lowered once the fall has begun, so it cannot signal the next researcher.
    mem.set8(kFlags + 8, 0);
    framesIn(t, 3);
    EXPECT_EQ(state(t), 5);
    // An empty room would rescue a hanging researcher, but one that has fallen to state 5 no
    // longer looks at it.
    enemies(0);
    frame();
    EXPECT_EQ(state(t), 5) << "never rescued afterwards";
    EXPECT_TRUE(flag(7));
    raise(49);
    frame();
    EXPECT_FALSE(alive(t));
    mem.set8(kFlags + 49, 0);
    // Enemies are needed again before the next researcher enters, or it would climb at once.
    enemies(2);
  }
}

TEST_F(Researchers, Set0WithFlag26AndNoLiveEnemyGivesUpAndRetakesItsPlaceEachFrame) {
  const U t = entered(0);
  placed(t);
  raise(26);
  mem.set16(kLive, 0);
  const int taken = game.callsOf("enemy_slot_take");
  for (int k = 1; k <= 3; ++k) {
    frame();
    // The slot is taken anew in each frame, so the total grows by one per frame: taken + 1, + 2, +
    // 3.
    EXPECT_EQ(game.callsOf("enemy_slot_take"), taken + k);
    // With status bit 0x800 down it joins the attackers, which accounts for the three attack calls
    // after the loop.
    EXPECT_EQ(mem.u32(t + 804) & 0x800, 0u);
    EXPECT_EQ(mem.u8(kPlaces + 60), 0);
    EXPECT_EQ(mem.u8(t + 743), 0xFF);
  }
  EXPECT_EQ(game.attackCalls.size(), 3u);
  // With live enemies it stays off the attackers.
  mem.set16(kLive, 1);
  frame();
  EXPECT_EQ(mem.u32(t + 804) & 0x800, 0x800u);
  EXPECT_EQ(game.attackCalls.size(), 3u);
}

// Set 2: hanging on a ladder.

TEST_F(Researchers, Set2ClimbsFor120FramesAndGoesWhenTheDrawZoneChanges) {
  // The zone at entry is remembered; the removal at the end waits for the current zone to differ
  // from this 4.
  mem.set8(kZone, 4);
  const U t = entered(2);
  EXPECT_EQ(mem.u16(t + 736), 225);
  EXPECT_EQ(game.lastMotion(), "set 218");
  frame();
  enemies(0);
  frame();
  EXPECT_EQ(state(t), 18);
  EXPECT_EQ(framesIn(t, 18), 120);
  EXPECT_EQ(mem.u8(kLetterbox), 5);
  // The climb has ended, and this next frame counts the rescue, shifts the researcher by -1 in x
  // and z and ends the scene.
  frame();
  EXPECT_EQ(rescues(), 1);
  EXPECT_EQ(mem.f32(t + 32), -1.0f);
  EXPECT_EQ(mem.f32(t + 40), 99.0f);
  EXPECT_EQ(mem.u8(kLetterbox), 1) << "5 during the climb, 1 at the scene's end";
  EXPECT_TRUE(flag(11));
  for (int k = 0; k < 20; ++k) frame();
  EXPECT_TRUE(alive(t));
  mem.set8(kZone, 5);
  frame();
  EXPECT_FALSE(alive(t));
}

TEST_F(Researchers, Set2ShotAsTheRoomClearsClimbsAndFlag12MakesItFall) {
  const U a = entered(2);
  frame({{a, 0}});
  enemies(0);
  frame();
  EXPECT_EQ(state(a), 18);
  EXPECT_EQ(game.playerHits.size(), 1u);
  // Enemies must be back before the second researcher enters, or the empty room would make it
  // climb and hide the effect of flag 12.
  enemies(2);
  const U b = entered(2);
  raise(12);
  frame();
  EXPECT_EQ(state(b), 17);
  // Flag 12 marks it as harmed in the same way as a shot does, though no hit is involved.
  EXPECT_EQ(mem.u32(b + 804) & 2, 2u);
}

}  // namespace
