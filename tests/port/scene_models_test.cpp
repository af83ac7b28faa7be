// The lift's rise and its flag, the elevator under the eye and its exact end
// frame, the animated model's start and pictures, the switching model's
// change, sound and end.
#include <gtest/gtest.h>

#include "tests/support/prop_stage.h"

namespace {

using vesk::test::PropStage;
using U = std::uint32_t;
using I = std::int32_t;
using F = float;

// Steps scene tasks frame by frame and checks when they move, change model, play a cue and end.
// The tests drive them by hand through the camera frame, a float set by camera(), and through the
// stage flag bytes that start at kFlags. The Pictures and Switching fixtures also fill a parameter
// record at kParams and pass its address to spawn, so their make() must write the record before
// the task's first frame.
constexpr U kLift = 0x3B90, kElevator = 0x3CA0, kPictures = 0x311F0, kSwitching = 0x3390;
constexpr U kFlags = 0x51E940, kCameraFrame = 0x51EB9C, kEyeY = 0x51EAB4, kParams = 0x510000;

struct SceneModels : ::testing::Test, PropStage {
  void camera(F frame) { board.mem.setf32(kCameraFrame, frame); }
};

TEST_F(SceneModels, LiftRisesFiftyOneStepsThenRaisesFlag104) {
  const U lift = spawn({.routine = kLift});
  int steps = 0;
  frame();
  ++steps;
  EXPECT_EQ(game.cues, std::vector<U>{0xA0123E});
  while (board.mem.u8(kFlags + 104) == 0 && steps < 100) {
    frame();
    ++steps;
  }
  // The first frame already counts as a step, so flag 104 goes up in the 51st frame, counted from
  // the spawn.
  EXPECT_EQ(steps, 51);
  EXPECT_NEAR(board.mem.f32(lift + 36), -20.2252f, 1e-4);
  EXPECT_EQ(game.cues, (std::vector<U>{0xA0123E, 0xA0123F, 0xA0121F}));
  const F top = board.mem.f32(lift + 36);
  // With flag 104 up the lift stays in place and is still drawn; only flag 98 removes it.
  frame();
  EXPECT_EQ(board.mem.f32(lift + 36), top);
  EXPECT_EQ(game.models.back().model, 5241u);
  board.mem.set8(kFlags + 98, 1);
  frame();
  EXPECT_FALSE(alive(lift));
}

TEST_F(SceneModels, LiftStoppedByFlag98NeverRaisesFlag104) {
  const U lift = spawn({.routine = kLift});
  for (int f = 0; f < 10; ++f) frame();
  board.mem.set8(kFlags + 98, 1);
  // 10 + 60 frames is well past the 51 a full rise takes, so flag 104 would be up by now had the
  // lift kept rising.
  for (int f = 0; f < 60; ++f) frame();
  EXPECT_FALSE(alive(lift));
  EXPECT_EQ(board.mem.u8(kFlags + 104), 0);
}

TEST_F(SceneModels, ElevatorRidesUnderTheEyeUntilCameraFrame495Exactly) {
  board.mem.setf32(kEyeY, 40.0f);
  const U lift = spawn({.routine = kElevator});
  frame();
  EXPECT_EQ(game.cues, (std::vector<U>{0xA01217, 0xA01367}));
  board.mem.setf32(kEyeY, 52.5f);
  frame();
  EXPECT_EQ(game.models.back().model, 4665u);
  EXPECT_NEAR(game.models.back().matrix[9], 187.374f, 1e-4);
  // The elevator is drawn 15 below the current eye height: 52.5 - 15 = 37.5. Had it kept the
  // height from its first frame, this would be 25.
  EXPECT_NEAR(game.models.back().matrix[10], 37.5f, 1e-4);
  // Only an exact 495 ends the ride. The 495.5 case rules out a test for "at or past", and 494.999
  // rules out rounding.
  for (F f : {494.5f, 495.5f, 494.999f}) {
    camera(f);
    frame();
    EXPECT_TRUE(alive(lift)) << f;
  }
  camera(495.0f);
  frame();
  EXPECT_FALSE(alive(lift));
  EXPECT_EQ(game.cues.back(), 0xA01217u);
  camera(0);
}

struct Pictures : SceneModels {
  U make(U start, std::int8_t flag) {
    group = game.freshTaskGroup();
    game.models.clear();
    // The record holds three scale floats, which show up on the matrix diagonal, then the start
    // frame at 12 and the flag number in one byte at 16.
    rom.floats(kParams, {2, 3, 4});
    board.mem.set32(kParams + 12, start);
    board.mem.set8(kParams + 16, static_cast<std::uint8_t>(flag));
    return spawn({.routine = kPictures, .at = {1, 2, 3}, .record = kParams});
  }
};

TEST_F(Pictures, PlaysItsPicturesOnceFromItsStartFrameOrFlag) {
  struct Case {
    U start;
    F camera;
    bool flag;
    int waits;  // undrawn frames before the pictures
  };
  // A camera already past the start (250 against 100) still plays from the first picture. From 97,
  // three frames pass undrawn while the camera climbs to 100. In the last case the camera stays
  // far below 500, so only flag 45 can start the pictures.
  for (const Case& c : {Case{100, 100.0f, false, 0}, {100, 250.0f, false, 0}, {100, 97.0f, false, 3},
                        {500, 0.0f, true, 0}}) {
    SCOPED_TRACE(testing::Message() << c.start << " " << c.camera << " " << c.flag);
    board.mem.set8(kFlags + 45, c.flag ? 1 : 0);
    const U obj = make(c.start, 45);
    camera(c.camera);
    int frames = 0;
    while (alive(obj) && frames < 200) {
      frame();
      ++frames;
      if (board.mem.f32(kCameraFrame) < static_cast<F>(c.start)) camera(board.mem.f32(kCameraFrame) + 1.0f);
    }
    // Models 957 to 1010 make 54 drawn frames, and one more frame ends the task without drawing.
    // The case with 3 waits therefore takes 58.
    EXPECT_EQ(frames, c.waits + 55);
    ASSERT_EQ(game.models.size(), 54u);
    EXPECT_EQ(game.models.front().model, 957u);
    EXPECT_EQ(game.models.back().model, 1010u);
    EXPECT_NEAR(game.models.front().matrix[0], 2.0f, 1e-5);
    EXPECT_NEAR(game.models.front().matrix[8], 4.0f, 1e-5);
  }
  board.mem.set8(kFlags + 45, 0);
  camera(0);
}

struct Switching : SceneModels {
  U make(U sound) {
    group = game.freshTaskGroup();
    // The camera must go back before the spawn: the previous case left it at 300, which is this
    // object's end frame.
    camera(0);
    game.cues.clear();
    game.models.clear();
    // Row 2 of a table of 12-byte rows, picked by the life of 2: the first model, the second model
    // and the sound of the change.
    board.mem.set32(0xA8520 + 12 * 2, 3000);
    board.mem.set32(0xA8520 + 12 * 2 + 4, 3001);
    board.mem.set32(0xA8520 + 12 * 2 + 8, sound);
    // Change frame and end frame, followed by the flag numbers that can bring about the same
    // change and end.
    board.mem.set32(kParams, 200);
    board.mem.set32(kParams + 4, 300);
    board.mem.set8(kParams + 8, 50);
    board.mem.set8(kParams + 9, 51);
    return spawn({.routine = kSwitching, .life = 2, .record = kParams});
  }
};

TEST_F(Switching, ChangesAtItsFrameWithItsSoundAndEndsAtItsEnd) {
  // 0xFFFFFFFF in the sound word means no sound: the model still changes, but no cue is played.
  for (U sound : {0xA01300u, 0xFFFFFFFFu}) {
    SCOPED_TRACE(sound);
    const U obj = make(sound);
    frame();
    EXPECT_EQ(game.models.back().model, 3000u);
    camera(200.0f);
    frame();
    EXPECT_EQ(game.models.back().model, 3001u);
    EXPECT_EQ(game.cues, sound == 0xFFFFFFFFu ? std::vector<U>{} : std::vector<U>{sound});
    camera(299.5f);
    frame();
    EXPECT_TRUE(alive(obj));
    camera(300.0f);
    frame();
    EXPECT_FALSE(alive(obj));
  }
  camera(0);
}

TEST_F(Switching, ChangeAndEndTogetherEndWithoutChanging) {
  const U obj = make(0xA01300);
  frame();
  board.mem.set8(kFlags + 50, 1);
  board.mem.set8(kFlags + 51, 1);
  // Drops the 3000 drawn in the first frame, so the empty list below proves that the ending frame
  // draws neither model. The end is taken before the change, which is why the sound is not played
  // either.
  game.models.clear();
  frame();
  EXPECT_FALSE(alive(obj));
  EXPECT_TRUE(game.models.empty());
  EXPECT_TRUE(game.cues.empty());
  board.mem.set8(kFlags + 50, 0);
  board.mem.set8(kFlags + 51, 0);
}

}  // namespace
