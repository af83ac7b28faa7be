// The players' characters in the ending: their start, body types, faces,
// choreographies, the stage origin's folds and their end with the branch.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/game_host.h"

namespace {

using vesk::test::Board;
using vesk::test::TestHost;
using U = std::uint32_t;
using I = std::int32_t;

constexpr U kOrigin = 0x5433C4, kPath = 0x51FE20, kPathTime = 0x51EB9C, kFrames = 0x51F428;
constexpr U kCharacterSet = 0x51F42C, kBranch = 0x51F9D0, kFloor = 0x51EA40, kPlaces = 0x51F9F0;
constexpr U kTypes1 = 0xCA690, kTypes2 = 0xCA694, kTurnA = 0x2AB64, kTurnB = 0x2AB80, kLoop = 0xC8A4C;
// The order matches the variant numbers 0 to 3 used in the two switches below, because the start
// test picks its expected routine by variant.
constexpr U kFrameRoutines[] = {0x58CC0, 0x59120, 0x596F0, 0x59B10};
// The starts and frames of p1 a, p1 b, p2 a and p2 b.
void startOf(TestHost& h, int variant, U obj) {
  switch (variant) {
    case 0: return h.ending_p1_a(obj);
    case 1: return h.ending_p1_b(obj);
    case 2: return h.ending_p2_a(obj);
    default: return h.ending_p2_b(obj);
  }
}
void frameOf(TestHost& h, int variant, U obj) {
  switch (variant) {
    case 0: return h.ending_p1_a_frame(obj);
    case 1: return h.ending_p1_b_frame(obj);
    case 2: return h.ending_p2_a_frame(obj);
    default: return h.ending_p2_b_frame(obj);
  }
}

// Records the body hooks; body_init gives the body the type asked for.
struct EndingHost : TestHost {
  using TestHost::TestHost;
  std::vector<std::string> log;
  std::vector<U> faces, motions;
  void body_init(U obj, I type, U motion) override {
    mem.set16(obj + 204, static_cast<std::uint16_t>(type));
    log.push_back("init " + std::to_string(type) + " " + std::to_string(motion));
  }
  void body_role_model_set(U, I role, U model) override {
    if (role == 1) faces.push_back(model);
  }
  void set_motion(U, U motion) override { motions.push_back(motion); }
  void object_draw(U) override { log.push_back("draw"); }
  void shadow_setup(F h) override { log.push_back("shadow " + std::to_string(h)); }
  void body_free_parts(U) override { log.push_back("free parts"); }
  void geo_draw_model(U model) override { log.push_back("model " + std::to_string(model)); }
};

struct EndingBodies : ::testing::Test {
  Board board;
  EndingHost host{board};
  static constexpr U kObj = 0x560000;
  EndingBodies() {
    // Body types by character set: row k is {player 1, player 2}.
    for (U k = 0; k < 4; ++k) {
      // The two tables are interleaved words, 4 bytes apart with 8 bytes to a row. Player 1 gets
      // types 2, 12, 22 and 32, player 2 gets 13, 23, 33 and 43.
      board.mem.set32(kTypes1 + 8 * k, 2 + 10 * k);
      board.mem.set32(kTypes2 + 8 * k, 13 + 10 * k);
    }
    board.mem.set32(kTurnA, 301);
    board.mem.set32(kTurnB, 481);
    board.mem.set32(kLoop, 40);
    board.mem.setf32(kFloor, -3.5f);
    board.mem.set32(vesk::port::A::kCurrentTask, kObj);
  }
  void start(int variant) { startOf(host, variant, kObj); }
  I step() { return board.mem.s16(kObj + 96); }
  void setStep(I s) { board.mem.set16(kObj + 96, static_cast<std::uint16_t>(s)); }
  void ended(bool on) {
    board.mem.set8(kObj + 965, static_cast<std::uint8_t>(on ? 0x10 : 0));
  }
  void camera(U path, float f) {
    board.mem.set32(kPath, path);
    board.mem.setf32(kPathTime, f);
  }
  // A frame of the variant's frame routine; false when the body ended.
  bool frame(int variant) {
    // A routine that ends its own task does not return but throws Unwind, so catching it is how
    // the test learns that the body is gone.
    try {
      frameOf(host, variant, kObj);
    } catch (const TestHost::Unwind&) {
      return false;
    }
    return true;
  }
  float origin(int k) { return board.mem.f32(kOrigin + 4 * static_cast<U>(k)); }
};

TEST_F(EndingBodies, TheStartsTableOfDropsAndSpecialTypes) {
  struct Case {
    int variant;
    U set;  // character set; its row gives the type
    I type;
    float y;
  };
  // Set 0 gives the plain types 2 and 13; rows 1 and 3 hold the specials of
  // the table below.
  for (const Case c : {Case{0, 0, 2, 7.0f}, Case{1, 0, 2, -1.2f}, Case{2, 0, 13, -1.2f}, Case{3, 0, 13, -1.2f},
                       Case{0, 1, 14, -1.2f}, Case{0, 2, 34, -1.2f}, Case{0, 3, 15, 7.0f}}) {
    Board b;
    EndingHost h{b};
    b.mem.set32(kTypes1 + 8, 14);
    b.mem.set32(kTypes1 + 16, 34);
    b.mem.set32(kTypes1 + 24, 15);
    for (U k = 0; k < 4; ++k) b.mem.set32(kTypes2 + 8 * k, 13);
    b.mem.set32(kTypes1, 2);
    b.mem.set32(kCharacterSet, c.set);
    b.mem.set8(kBranch, 2);
    b.mem.setf32(kObj + 36, 7.0f);
    // The motion passed to body_init comes from the field at 112. The 99 below stands for an old
    // wait count, which the start has to clear.
    b.mem.set16(kObj + 112, 21);
    b.mem.set32(kObj + 80, 99);
    startOf(h, c.variant, kObj);
    EXPECT_EQ(h.log.front(), "init " + std::to_string(c.type) + " 21") << c.variant << " " << c.set;
    EXPECT_EQ(b.mem.f32(kObj + 36), c.y) << c.variant << " " << c.set;
    EXPECT_EQ(b.mem.u32(kObj), kFrameRoutines[c.variant]);
    EXPECT_EQ(b.mem.u32(kObj + 748), 2u);
    EXPECT_EQ(b.mem.u32(kObj + 80), 0u);
    // The two a variants share one stage origin and the two b variants another; they differ in x
    // alone.
    EXPECT_EQ(b.mem.f32(kOrigin), c.variant % 2 == 0 ? -792.0f : -798.772f);
    EXPECT_EQ(b.mem.f32(kOrigin + 4), 0.0f);
    EXPECT_EQ(b.mem.f32(kOrigin + 8), 2394.0f);
  }
}

TEST_F(EndingBodies, BodyTypesFromTheCharactersOrTheSet) {
  EXPECT_EQ(host.ending_body_type(kTypes1), 2) << "set 0: the first row";
  EXPECT_EQ(host.ending_body_type(kTypes2), 13);
  board.mem.set32(kCharacterSet, 3);
  // Row 3 of the second table holds 13 + 10 * 3.
  EXPECT_EQ(host.ending_body_type(kTypes2), 43);
  // With the characters shown: the seats' chosen characters.
  host.charsOn = 1;
  // The characters differ for each seat, so the body type returned shows which seat was asked:
  // seats 0 and 1 here, seats 2 and 3 in the four-seat case below.
  host.seatCharacters = {3, 5, 8, 12};
  EXPECT_EQ(host.ending_body_type(kTypes1), host.pm_table(3).body);
  EXPECT_EQ(host.ending_body_type(kTypes2), host.pm_table(5).body);
  // Seats 2 and 3 playing alone in a four-seat game.
  host.coop4 = 1;
  board.mem.set32(0x50C000, 0x34504334);
  board.mem.set8(0x50C00C, 1);
  EXPECT_EQ(host.ending_body_type(kTypes1), host.pm_table(8).body);
  EXPECT_EQ(host.ending_body_type(kTypes2), host.pm_table(12).body);
}

TEST_F(EndingBodies, TheFaceTalksInItsWindowsOnly) {
  board.mem.set16(kObj + 204, 2);
  setStep(1);
  camera(119, 630);
  // The mouth has a round of 48 frames, run twice here. Each model lasts three frames, from 1865
  // up to 1879 at frames 42 to 44, and frames 45 to 47 show 1864. Frame 50 is 2 in its round and
  // shows 1865 again.
  for (U r = 0; r < 96; ++r) {
    board.mem.set32(kFrames, r);
    host.faces.clear();
    frame(0);
    const U m = r % 48;
    ASSERT_EQ(host.faces, std::vector<U>{m >= 45 ? 1864u : 1865 + m / 3}) << r;
  }
  // Outside the window: the still face.
  for (const auto& [path, f] : {std::pair{119u, 629.9f}, std::pair{119u, 700.0f}, std::pair{118u, 650.0f}}) {
    camera(path, f);
    host.faces.clear();
    frame(0);
    EXPECT_EQ(host.faces, std::vector<U>{43}) << path << " " << f;
  }
  // Player 2 b's two windows on path 124, with the second player's faces.
  board.mem.set16(kObj + 204, 13);
  // The frame counter stays at 7, so the talking face is one fixed model and a change can come
  // from the path time alone. The windows run from 180 up to 270 and from 500 up to 590.
  board.mem.set32(kFrames, 7);
  for (const auto& [f, want] : {std::pair{179.0f, 641u}, std::pair{180.0f, 645u}, std::pair{269.5f, 645u},
                                std::pair{270.0f, 641u}, std::pair{500.0f, 645u}, std::pair{590.0f, 641u}}) {
    camera(124, f);
    host.faces.clear();
    frame(3);
    EXPECT_EQ(host.faces, std::vector<U>{want}) << f;
  }
}

TEST_F(EndingBodies, FacesByTypeAndTheCharactersFlag) {
  struct Case {
    int variant;
    bool chars;
    I type;
    U still;  // 0: the face is not changed
  };
  // With the characters flag off the player decides the face, 43 for player 1 and 641 for player
  // 2, and special types keep their own: 14 and 34 for player 1, 15 for player 2. With it on the
  // type decides: 2 gives 43, 13 gives 641, and 5 and 7 are left alone.
  for (const Case c : {Case{0, false, 5, 43}, Case{0, true, 2, 43}, Case{0, true, 13, 641}, Case{0, true, 5, 0},
                       Case{0, false, 14, 0}, Case{0, false, 34, 0}, Case{2, false, 5, 641}, Case{2, true, 2, 43},
                       Case{2, true, 13, 641}, Case{2, true, 7, 0}, Case{2, false, 15, 0}, Case{2, false, 14, 641}}) {
    host.charsOn = c.chars ? 1 : 0;
    board.mem.set16(kObj + 204, static_cast<std::uint16_t>(c.type));
    // This path and time lie outside the talking windows, so a face that is set at all is the
    // still one.
    camera(1, 0);
    host.faces.clear();
    frame(c.variant);
    EXPECT_EQ(host.faces, c.still == 0 ? std::vector<U>{} : std::vector<U>{c.still})
        << c.variant << " " << c.chars << " " << c.type;
  }
}

TEST_F(EndingBodies, TheFirstWaitsLastTheirFrames) {
  for (const auto& [variant, frames] : {std::pair{0, 81}, std::pair{1, 201}, std::pair{2, 101}, std::pair{3, 101}}) {
    // The four variants share one object, so the wait count and the step must be put back before
    // each.
    board.mem.set32(kObj + 80, 0);
    setStep(0);
    int n = 0;
    while (step() == 0 && n < 1000) {
      frame(variant);
      ++n;
    }
    EXPECT_EQ(n, frames) << variant;
    EXPECT_EQ(step(), 1);
  }
}

TEST_F(EndingBodies, PlayerOneAChoreography) {
  setStep(1);
  ended(false);
  frame(0);
  EXPECT_EQ(step(), 1);
  ended(true);
  frame(0);
  EXPECT_EQ(step(), 2);
  // The turn waits for path 117 at the frame before the word's.
  board.mem.set16(kObj + 48, 0x1234);
  // The word holds 301, so the turn belongs to time 300. The right path at 301 and the right time
  // on path 116 must both leave the step at 2.
  camera(117, 301);
  frame(0);
  camera(116, 300);
  frame(0);
  EXPECT_EQ(step(), 2);
  camera(117, 300);
  frame(0);
  EXPECT_EQ(step(), 3);
  // The heading grows by 0x8000, half a turn of the 16-bit angle: 0x1234 becomes 0x9234.
  EXPECT_EQ(board.mem.u16(kObj + 48), 0x9234);
  frame(0);
  EXPECT_EQ(step(), 4);
  EXPECT_EQ(board.mem.u32(kObj + 248), 1u);
  board.mem.set16(kObj + 246, 2);
  frame(0);
  EXPECT_EQ(step(), 4) << "the turn back waits for the motion's first round";
  board.mem.set16(kObj + 246, 1);
  frame(0);
  EXPECT_EQ(step(), 5);
  // The talk loops on its frame until path time 500.
  board.mem.set32(kObj + 248, 77);
  frame(0);
  EXPECT_EQ(board.mem.u32(kObj + 248), 39u);
  camera(1, 500);
  frame(0);
  EXPECT_EQ(step(), 7);
  frame(0);
  EXPECT_EQ(host.motions, (std::vector<U>{347, 670, 672, 671, 669, 672}));
  EXPECT_EQ(board.mem.u32(kObj + 248), 1u);
}

TEST_F(EndingBodies, PlayerTwoBLeavesItsTurnStepAtTime120OnAnyPath) {
  setStep(2);
  // A frame number other than 0 is needed here, or the hold at the first frame could not be seen.
  board.mem.set32(kObj + 248, 9);
  camera(124, 300);  // the word's 481 - 181: the turn
  frame(3);
  EXPECT_EQ(host.motions, std::vector<U>{667});
  EXPECT_EQ(step(), 2) << "the turn does not end the step";
  EXPECT_EQ(board.mem.u32(kObj + 248), 0u) << "the motion holds its first frame";
  camera(5, 120);
  frame(3);
  EXPECT_EQ(step(), 5);
  ended(true);
  frame(3);
  EXPECT_EQ(host.motions, (std::vector<U>{667, 668}));
}

TEST_F(EndingBodies, TheStageOriginFoldsOnlyAtTheListedPathChange) {
  start(0);
  camera(117, 0);
  frame(0);
  board.mem.setf32(kObj + 32, 5);
  board.mem.setf32(kObj + 40, -10);
  camera(119, 0);
  frame(0);
  // The fold moves the body's offset into the origin: -792 + 5 is -787 and 2394 - 10 is 2384. The
  // body goes back to 0 in x and z, so its place on the stage stays the same.
  EXPECT_EQ(origin(0), -787.0f);
  EXPECT_EQ(origin(2), 2384.0f);
  EXPECT_EQ(board.mem.f32(kObj + 32), 0.0f);
  EXPECT_EQ(board.mem.f32(kObj + 40), 0.0f);
  board.mem.setf32(kObj + 32, 5);
  frame(0);
  EXPECT_EQ(origin(0), -787.0f) << "the same path again";
  EXPECT_EQ(board.mem.f32(kObj + 32), 5.0f);
  // Player 2 a folds at 117 -> 120 and 120 -> 121, not at 117 -> 121.
  for (const auto& [before, now, folds] : {std::tuple{117u, 120u, true}, std::tuple{120u, 121u, true},
                                           std::tuple{117u, 121u, false}, std::tuple{121u, 120u, false}}) {
    // The path of the frame before is kept in memory, one word for player 2 a and the next for
    // player 2 b. Writing it directly sets up a path change without running an earlier frame. The
    // offset is rewritten each round because a fold clears it.
    board.mem.set32(0x5433D0, before);
    board.mem.setf32(kOrigin, 0);
    board.mem.setf32(kObj + 32, 4);
    camera(now, 0);
    frame(2);
    EXPECT_EQ(origin(0), folds ? 4.0f : 0.0f) << before << " " << now;
    EXPECT_EQ(board.mem.u32(0x5433D0), now);
  }
  // Player 2 b moves itself at 124 -> 123 and keeps the origin.
  board.mem.set32(0x5433D4, 124);
  camera(123, 0);
  host.log.clear();
  frame(3);
  EXPECT_EQ(board.mem.f32(kObj + 32), 14.3f);
  EXPECT_EQ(board.mem.f32(kObj + 40), -8.0f);
  EXPECT_EQ(board.mem.u32(0x5433D4), 123u);
  EXPECT_EQ(std::count(host.log.begin(), host.log.end(), "model 7450"), 0) << "no props";
}

TEST_F(EndingBodies, DrawsItsShadowAndTheProps) {
  start(1);
  // The height is written after the start, which would have replaced it with -1.2. It differs from
  // the floor's -3.5, so the shadow's height shows which of the two was used.
  board.mem.setf32(kObj + 36, 2.5f);
  board.mem.set8(kObj + 964, 0x40);
  host.log.clear();
  frame(1);
  // Step 0: the floor's shadow and no counting.
  EXPECT_EQ(host.log, (std::vector<std::string>{"shadow -3.500000", "draw", "model 7453", "model 7455", "model 7450"}));
  EXPECT_EQ(board.mem.u32(kObj + 248), 0u);
  setStep(1);
  board.mem.set8(kObj + 966, 0x20);
  host.log.clear();
  host.coproCalls.clear();
  frame(1);
  EXPECT_EQ(host.log.front(), "shadow 2.500000") << "at its own height";
  EXPECT_EQ(board.mem.u32(kObj + 248), 1u);
  EXPECT_EQ(board.mem.u32(kObj + 268), 1u);
  // The props' places less the origin (-798.772, 0, 2394).
  std::vector<TestHost::Copro> moves;
  for (const auto& c : host.coproCalls)
    if (c.fn == 18 || c.fn == 21) moves.push_back(c);
  ASSERT_EQ(moves.size(), 3u);
  // The first prop lands at x 7.723 and z -366.41 from the origin. Exact comparison works because
  // the expected value is the same float subtraction.
  EXPECT_EQ(std::bit_cast<float>(moves[0].args[0]), -791.049f - -798.772f);
  EXPECT_EQ(std::bit_cast<float>(moves[0].args[2]), 2027.59f - 2394.0f);
  EXPECT_EQ(std::bit_cast<float>(moves[1].args[0]), -800.0f - -798.772f);
  EXPECT_EQ(std::bit_cast<float>(moves[1].args[2]), 1910.73f - 2394.0f);
  EXPECT_EQ(moves[2].args[0], 0xC000u);
}

TEST_F(EndingBodies, ABranchChangeFreesThePlaceAndTheParts) {
  board.mem.set8(kBranch, 1);
  start(2);
  board.mem.set8(kObj + 743, 3);
  // Place 3 has its byte at offset 60, so the places are 20 bytes apart. The first frame, with the
  // branch unchanged, must leave it taken.
  board.mem.set8(kPlaces + 60, 1);
  EXPECT_TRUE(frame(2));
  EXPECT_EQ(board.mem.u8(kPlaces + 60), 1);
  // The start stored branch 1 in the object; a different branch now makes the frame routine free
  // the place, set the body's place to -1 and end the task.
  board.mem.set8(kBranch, 2);
  host.log.clear();
  EXPECT_FALSE(frame(2));
  EXPECT_EQ(board.mem.u8(kPlaces + 60), 0);
  EXPECT_EQ(board.mem.s8(kObj + 743), -1);
  EXPECT_EQ(host.log.back(), "free parts");
}

}  // namespace
