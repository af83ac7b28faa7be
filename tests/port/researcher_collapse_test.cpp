// The collapsing researcher whom the flying boss carries off: its entry and
// one-model drawing, the wait for its stage flag, the run to the camera and
// the hide, the carry at the boss's point in both arithmetic forms against an
// Eigen composition, the scene skip, the removal, and what it does without a
// live boss.
#include <gtest/gtest.h>

#include <array>
#include <bit>

#include "tests/support/copro_eigen.h"
#include "tests/support/hostage_stage.h"

namespace {

using vesk::test::HostageStage;
using U = std::uint32_t;
using I = std::int32_t;
using F = float;

// kStates holds a table of state routine addresses, kFrame is the routine a researcher is left
// with after its entry, and kSkip is a word that triggers the scene skip while it is nonzero.
constexpr U kStates = 0xCA740, kFrame = 0x95770, kBossPointer = 0x5433A0, kSkip = 0x520948;
// Flags are single bytes indexed by number, so flag 176 lies at 0x51E9F0. The floor is one float,
// the camera position three, and kEnemies and kLive are 16-bit counters.
constexpr U kFlags = 0x51E940, kFloor = 0x51EA40, kCamera = 0x51F250, kEnemies = 0x51FB30,
            kLive = 0x520792;
// kTag in the word at offset 12 makes the boss record count as a live task; the last test clears
// that word to end it.
constexpr U kPlaces = 0x51F9F0, kTag = 0x80018691;

struct Collapse : ::testing::Test, HostageStage {
  vesk::port::Mem& mem = board.mem;
  U boss = 0;

  Collapse() {
    // The addresses of the four state routines, written as consecutive words, so state k is found
    // at kStates + 4 * k.
    const U rows[4] = {0x958C0, 0x958D0, 0x95980, 0x95B50};
    for (U k = 0; k < 4; ++k) mem.set32(kStates + 4 * k, rows[k]);
    mem.setf32(kFloor, 2.0f);
    // Both counters start at 3 rather than 0, so a raise to 4, a return to 3 and a wrong extra
    // decrement can all be told apart.
    mem.set16(kEnemies, 3);
    mem.set16(kLive, 3);
    // The flying boss: a live record at (20, 30, 40) turned about all three
    // axes, by multiples of 16 units, where the host's sine table is exact.
    boss = game.mem_alloc(968);
    for (U k = 0; k < 968; k += 4) mem.set32(boss + k, 0);
    mem.set32(boss + 12, kTag);
    for (U k = 0; k < 3; ++k) mem.setf32(boss + 32 + 4 * k, 20.0f + 10.0f * static_cast<F>(k));
    // The angles are stored in x, y, z order, while carried() passes the same three values to
    // turn() as z, y, x.
    mem.set32(boss + 44, 0x0F00);
    mem.set32(boss + 48, 0x2340);
    mem.set32(boss + 52, 0x1230);
    mem.set32(kBossPointer, boss);
  }
  // Creates the researcher and runs one frame, so its entry has already run and it stands in state
  // 1 when a test receives it.
  U spawn() {
    const U t = game.task_create(0x95710, 968);
    game.task_clear_work(t);
    // 0xFF means that it holds no place. It is written after the clear so that the clear cannot
    // wipe it.
    mem.set8(t + 743, 0xFF);
    frame();
    return t;
  }
  void raise(U n) { mem.set8(kFlags + n, 1); }
  I state(U t) { return mem.s16(t + 92); }
  std::array<F, 3> at(U t) { return {mem.f32(t + 32), mem.f32(t + 36), mem.f32(t + 40)}; }
  // The boss's point (0, 6, 7): its position, turned about z, y, then x.
  std::array<F, 3> carried() {
    // The product applies from right to left: the point is turned first and then moved to the
    // boss. It is worked out in double and narrowed only at the end, so it does not share the
    // rounding of the tested code.
    const Eigen::Vector3d p = Eigen::Translation3d(20, 30, 40) *
                              vesk::test::turn(0x1230, 0x2340, 0x0F00) * Eigen::Vector3d(0, 6, 7);
    return {static_cast<F>(p.x()), static_cast<F>(p.y()), static_cast<F>(p.z())};
  }
  // Brought to state 3, sub-step 5, where each frame only carries it.
  U collapsed() {
    // The state is forced after the entry frame, which would otherwise set state 1 over it. The
    // run to the camera is bypassed, so no flags are needed.
    const U t = spawn();
    mem.set16(t + 92, 3);
    mem.set16(t + 96, 5);
    return t;
  }
};

TEST_F(Collapse, EntryPlacesItAndDrawsItAsOneModel) {
  const U t = spawn();
  // The height 2.0 is the floor set by the fixture.
  EXPECT_EQ(at(t), (std::array<F, 3>{10.0f, 2.0f, -619.0f}));
  EXPECT_EQ(mem.u32(t + 48), 0x8000u);
  EXPECT_EQ(mem.u32(t + 84), 1569u);
  EXPECT_EQ(mem.u16(t + 736), 255);
  EXPECT_EQ(mem.s16(t + 204), 34);
  EXPECT_EQ(routine(t), kFrame);
  EXPECT_EQ(state(t), 1);
  EXPECT_TRUE(game.motions.empty()) << "no body yet";
  EXPECT_TRUE(game.models.empty()) << "the entry draws nothing";

  // Drops the calls logged so far, so the list below covers a single drawing frame.
  game.coproCalls.clear();
  frame();
  std::vector<I> fns;
  for (const auto& c : game.coproCalls) fns.push_back(c.fn);
  // The order is part of the check, and the positions matter below: entry 1 is function 18 with
  // the position, entry 5 is function 19 with three ones, and entry 6 is function 119.
  EXPECT_EQ(fns, (std::vector<I>{5, 18, 21, 20, 22, 19, 119, 6}));
  const U one = std::bit_cast<U>(1.0f);
  EXPECT_EQ(
      game.coproCalls[1].args,
      (std::vector<U>{std::bit_cast<U>(10.0f), std::bit_cast<U>(2.0f), std::bit_cast<U>(-619.0f)}));
  EXPECT_EQ(game.coproCalls[5].args, (std::vector<U>{one, one, one}));
  EXPECT_EQ(game.coproCalls[6].args, std::vector<U>{3});
  // geo_matrix_position at the draw fade, then the model at fade 0.
  ASSERT_EQ(game.models.size(), 2u);
  EXPECT_EQ(game.models[0].model, 1569u);
  EXPECT_EQ(game.models[0].fade, 255);
  EXPECT_EQ(game.models[1].model, 1569u);
  EXPECT_EQ(game.models[1].fade, 0);
  EXPECT_EQ(game.callsOf("geo_send_words 0 31 1952"), 1);
  EXPECT_EQ(game.shadows, std::vector<F>{2.0f});
  // The drawing frame leaves a copy of the position at offsets 724 to 732.
  EXPECT_EQ(mem.f32(t + 724), 10.0f);
  EXPECT_EQ(mem.f32(t + 728), 2.0f);
  EXPECT_EQ(mem.f32(t + 732), -619.0f);
  EXPECT_EQ(game.callsOf("object_draw"), 0);
}

TEST_F(Collapse, WithThePcModelsItIsABodyFromTheStart) {
  game.pcModels = true;
  const U t = spawn();
  EXPECT_EQ(game.lastMotion(), "body 390");
  EXPECT_EQ(mem.u32(0x51FDB4), 34u);
  // Bit 0x4000000 holds the motion: while it is set, the motion counter at offset 248 does not
  // advance, as the last check shows.
  EXPECT_NE(mem.u32(t + 88) & 0x4000000, 0u);
  frame();
  EXPECT_EQ(game.callsOf("object_draw"), 1);
  EXPECT_TRUE(game.models.empty());
  EXPECT_EQ(mem.u32(t + 248), 0u) << "held until it appears";
}

TEST_F(Collapse, BeforeFlag176ItIsDrawnButNeitherCountedNorPlaced) {
  const U t = spawn();
  for (int k = 0; k < 5; ++k) frame();
  EXPECT_EQ(mem.u16(kEnemies), 3);
  EXPECT_EQ(mem.u16(kLive), 3);
  EXPECT_EQ(game.callsOf("enemy_slot_take"), 0);
  EXPECT_TRUE(game.attackCalls.empty());
  // Five frames of two model draws each give 10; the entry frame adds none.
  EXPECT_EQ(game.models.size(), 10u) << "drawn each frame";
  raise(176);
  frame();
  EXPECT_EQ(state(t), 2);
  EXPECT_EQ(mem.u16(kEnemies), 4);
  EXPECT_EQ(mem.u16(kLive), 4);
  EXPECT_EQ(game.callsOf("enemy_slot_take"), 1);
  EXPECT_EQ(game.lastMotion(), "body 390");
  EXPECT_EQ(game.attackCalls, std::vector<U>{t});
  EXPECT_TRUE(game.depthCalls.empty()) << "never on the depth list";
}

TEST_F(Collapse, RunsToTheCameraAndIsHiddenFromThe16thFrameAfterReachingIt) {
  const U t = spawn();
  raise(176);
  frame();
  // Gives it place 3, whose mark is the byte at kPlaces + 60, so that freeing the place can be
  // seen.
  mem.set8(t + 743, 3);
  mem.set8(kPlaces + 60, 1);
  mem.setf32(kCamera + 8, -588.9f);  // 30.1 away in z
  // Runs until flag 177 is raised, with 70 frames as the limit so that a failure cannot loop for
  // ever.
  for (int k = 0; k < 70 && !(mem.u8(kFlags + 177) == 1); ++k) frame();
  EXPECT_EQ(mem.f32(t + 36), 2.0f - 1.1f);
  EXPECT_EQ(game.lastMotion(), "blend 255 0 4");
  EXPECT_NE(mem.u8(t + 964) & 0x80, 0);
  // At 30.1 the camera does not count as reached, however many of these frames pass; the limit of
  // 30 itself does, as the next step shows.
  for (int k = 0; k < 5; ++k) frame();
  EXPECT_EQ(mem.u8(kFlags + 178), 0);
  mem.setf32(kCamera + 8, -589.0f);  // 30 away: reached
  const int before = game.callsOf("object_draw");
  int drawn = 0;
  // The count stops at 15 although 30 frames run, so frames 1 to 15 are drawn and 16 to 30 are
  // not.
  for (int k = 0; k < 30; ++k) {
    frame();
    drawn = game.callsOf("object_draw") - before;
  }
  EXPECT_EQ(mem.u8(kFlags + 178), 1);
  EXPECT_EQ(mem.u8(kPlaces + 60), 0) << "the place freed";
  EXPECT_EQ(drawn, 15);
  EXPECT_EQ(mem.u32(t + 88) & 1, 0u);
  EXPECT_TRUE(game.depthCalls.empty());
  // Flag 179: visible again, collapsed.
  raise(179);
  frame();
  EXPECT_EQ(state(t), 3);
  EXPECT_EQ(game.callsOf("object_draw") - before, 16) << "shown again in that frame";
  // The state changes in one frame and the collapse motion begins in the next.
  frame();
  EXPECT_EQ(game.lastMotion(), "set 220");
  EXPECT_EQ(game.cues, (std::vector<U>{0xA0132B, 0xA0134F}));
}

TEST_F(Collapse, CarryPutsItAtTheBossesPointInBothForms) {
  for (bool pc : {false, true}) {
    SCOPED_TRACE(pc);
    game.pcMode = pc ? 1 : 0;
    const U t = collapsed();
    frame();
    const auto want = carried();
    // A tolerance is needed because the reference is rounded from double while the record is
    // worked out in single precision.
    for (int k = 0; k < 3; ++k) EXPECT_NEAR(at(t)[k], want[k], 1e-3) << k;
    // The heading is the boss's y angle less a quarter turn, kept as a full 32-bit word: 0x2340 -
    // 0x4000 gives 0xFFFFE340, not 0xE340.
    EXPECT_EQ(mem.u32(t + 48), 0x2340u - 0x4000u);
  }
}

TEST_F(Collapse, SkipInAnyStateJumpsToTheCollapsedEndAndPlacesCameraAndBoss) {
  for (I from : {1, 2, 3}) {
    SCOPED_TRACE(from);
    game.cues.clear();
    const U t = spawn();
    mem.set16(t + 92, static_cast<std::uint16_t>(from));
    mem.set16(t + 96, from == 3 ? 1 : 0);
    // Sets the hidden bit beforehand, so that the check of mask 0x24000000 proves that the skip
    // clears it together with the hold bit 0x4000000.
    mem.set32(t + 88, mem.u32(t + 88) | 0x20000000);
    mem.set32(kSkip, 1);
    frame();
    EXPECT_EQ(state(t), 3);
    EXPECT_EQ(mem.s16(t + 96), 3);
    EXPECT_EQ(game.cues, std::vector<U>{0xBE5000});
    EXPECT_EQ(mem.u32(kCamera), 0x40BD7660u);  // 5.9207
    EXPECT_EQ(mem.f32(kCamera + 4), -10.0f);
    EXPECT_EQ(mem.u32(kCamera + 8), 0xC4258BB5u);  // -662.1829
    EXPECT_EQ(mem.u32(boss + 32), 0xC294289Au);    // -74.0793
    EXPECT_EQ(mem.f32(boss + 36), 30.0f);
    // The boss is placed relative to the new camera: -662.1829 + 20 is about -642.18.
    EXPECT_EQ(mem.f32(boss + 40), mem.f32(kCamera + 8) + 20.0f);
    EXPECT_EQ(mem.s16(boss + 92), 2);
    EXPECT_EQ(mem.s16(boss + 96), 5);
    EXPECT_EQ(mem.u8(kFlags + 178), 1);
    EXPECT_EQ(mem.u8(kFlags + 179), 1);
    EXPECT_EQ(mem.u32(t + 88) & 0x24000000, 0u) << "shown and counting";
    EXPECT_EQ(game.lastMotion(), "blend 220 48 1");
    // The boss moved: the researcher is at its new point.
    EXPECT_NE(at(t)[0], 10.0f);
    // Held, the skip repeats itself every frame.
    mem.set16(boss + 92, 0);
    frame();
    EXPECT_EQ(game.cues.size(), 2u);
    EXPECT_EQ(mem.s16(boss + 92), 2);
    EXPECT_EQ(mem.s16(t + 96), 3);
    mem.set32(kSkip, 0);
    for (U n : {178u, 179u}) mem.set8(kFlags + n, 0);
    mem.set32(t, vesk::port::A::kTaskUnlink);  // out of the way of the next case
  }
}

TEST_F(Collapse, RemovalOnlyFromSubStep4AndTheCountersOnlyIfRaised) {
  for (bool appeared : {true, false}) {
    SCOPED_TRACE(appeared);
    // Memory is shared by both passes, so the flags and counters of the first must be put back.
    for (U n : {176u, 180u, 182u}) mem.set8(kFlags + n, 0);
    mem.set16(kEnemies, 3);
    mem.set16(kLive, 3);
    game.pcModels = !appeared;  // a body to run the motion, without appearing
    const U t = spawn();
    if (appeared) {
      raise(176);
      frame();
    }
    // One frame of skip is the short way to state 3, sub-step 3.
    mem.set32(kSkip, 1);
    frame();
    mem.set32(kSkip, 0);
    raise(180);
    for (int k = 0; k < 10; ++k) frame();
    EXPECT_TRUE(alive(t)) << "flag 180 counts only from sub-step 4";
    EXPECT_EQ(mem.s16(t + 96), 3);
    EXPECT_NE(mem.u32(t + 88) & 0x4000000, 0u) << "held at frame 49";
    // Flag 182 ends the wait in sub-step 3. Flag 180 is still up from before, so the removal
    // follows in the same frame.
    raise(182);
    frame();
    EXPECT_FALSE(alive(t));
    // An appeared researcher raised the counters from 3 to 4 and lowers them again; one that never
    // appeared must leave them at 3.
    EXPECT_EQ(mem.u16(kEnemies), 3) << "back where it was";
    EXPECT_EQ(mem.u16(kLive), 3);
    // The call log is not cleared between passes, so the second pass sees the total of both.
    EXPECT_EQ(game.callsOf("body_free_parts"), appeared ? 1 : 2);
  }
}

TEST_F(Collapse, StandsAgainAtFlag181AndHoldsAtFrame49Again) {
  game.pcModels = true;
  const U t = spawn();
  mem.set32(t + 88, mem.u32(t + 88) & ~0x4000000u);  // as its appearance leaves it
  mem.set16(t + 92, 3);
  mem.set16(t + 96, 0);
  // 60 frames are enough to pass motion frame 49, where the hold bit is set again.
  for (int k = 0; k < 60; ++k) frame();
  EXPECT_EQ(mem.s16(t + 96), 2);
  EXPECT_NE(mem.u32(t + 88) & 0x4000000, 0u) << "held at frame 49";
  const U counter = mem.u32(t + 248);
  frame();
  EXPECT_EQ(mem.u32(t + 248), counter) << "the pose held";
  raise(181);
  frame();
  EXPECT_EQ(mem.s16(t + 96), 3);
  // Flag 181 starts the same motion a second time and clears the hold bit, so the counter runs on
  // to frame 49 once more.
  EXPECT_EQ(game.motionsOf("set 220"), 2);
  EXPECT_EQ(mem.u32(t + 88) & 0x4000000, 0u);
  for (int k = 0; k < 60; ++k) frame();
  EXPECT_NE(mem.u32(t + 88) & 0x4000000, 0u);
  EXPECT_EQ(mem.s16(t + 96), 3) << "waits for flag 182";
}

TEST_F(Collapse, WithoutALiveBossNothingIsWrittenThroughThePointer) {
  for (U pointer : {0u, 1u}) {
    SCOPED_TRACE(pointer);
    if (pointer == 0) {
      mem.set32(kBossPointer, 0);
    } else {
      mem.set32(kBossPointer, boss);
      mem.set32(boss + 12, 0);  // a record that is no longer a task
    }
    // Copies 20 words from offset 28 to 107, which takes in the position, the angles, the state
    // and the sub-step. With a null pointer the base is 0, so a write through it would land in the
    // copied range at low addresses.
    std::array<U, 20> image{};
    const U base = pointer == 0 ? 0 : boss;
    for (U k = 0; k < image.size(); ++k) image[k] = mem.u32(base + 28 + 4 * k);
    const U t = collapsed();
    const auto start = at(t);
    // One frame with the skip and one without, so both the placing of the boss and the carry get
    // their chance to write.
    mem.set32(kSkip, 1);
    frame();
    mem.set32(kSkip, 0);
    frame();
    for (U k = 0; k < image.size(); ++k) EXPECT_EQ(mem.u32(base + 28 + 4 * k), image[k]) << k;
    EXPECT_EQ(at(t), start) << "keeps its place";
    EXPECT_EQ(mem.u32(kCamera), 0x40BD7660u) << "the camera is still placed";
    mem.set32(t, vesk::port::A::kTaskUnlink);
  }
}

}  // namespace
