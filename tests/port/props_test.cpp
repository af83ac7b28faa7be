// Props: set-up from the ROM row, the mode skip list, schedule and lifetime,
// hits by stage, the impact mark and the drawing record.
#include <gtest/gtest.h>

#include <Eigen/Geometry>
#include <algorithm>
#include <cmath>
#include <numbers>

#include "tests/support/prop_stage.h"

namespace {

using vesk::test::PropHost;
using vesk::test::PropRow;
using vesk::test::PropStage;
using U = std::uint32_t;
using I = std::int32_t;
using F = float;

// The routine numbers are what the first word of an object holds while it runs that routine, so
// the tests compare them with the word at the object itself, or pass them to made() to find the
// tasks a hit has spawned.
constexpr U kObject = 0x39930, kDefault = 0x3B160, kMark = 0x42F20, kBreakAnim = 0x3FD80;
constexpr U kLifeItem = 0x3D260, kCoin = 0x3D680, kBounce = 0x40520;
constexpr U kFloor = 0x51EA40, kChapter = 0x51F9D1, kArea = 0x51F9D0, kEvent = 0x520704;
constexpr U kCameraFrame = 0x51EB9C, kRand = 0x53E380, kFlags = 0x51E940, kLight0 = 0x520A40;
constexpr U kGroupCount = 0x53E3B0, kGroupPick = 0x53E3B1;
constexpr F kFloorLevel = -3.5f;

// Steps the random generator n times in 32-bit unsigned arithmetic that wraps. Comparing the whole
// state with this proves how many draws were made, not just that a plausible number came out; n of
// 0 returns the state unchanged.
U afterDraws(U state, int n) {
  for (int k = 0; k < n; ++k) state = state * 1103515245u + 12345u;
  return state;
}

// The tests read a prop by byte offset: its y at 36, its x, y and z angles at 44, 48 and 52, the
// hit centre in view space at 56 to 64, the model at 84, the flag word at 88, the radius at 144,
// the scale at 148 and the stage at 812.
struct Props : ::testing::Test, PropStage {
  void SetUp() override { board.mem.setf32(kFloor, kFloorLevel); }
  // A prop of number n that runs prop_default, spawned alone in a fresh
  // group and set up (its first frame), in front of the camera.
  U place(int n, PropRow row, U flags = 0, I life = 100, I setup = 0) {
    // The row and routine have to be in the ROM before frame() runs, since the set-up in that
    // first frame reads them. The fresh group keeps the props of earlier cases out of this one's
    // frames.
    group = game.freshTaskGroup();
    rom.row(n, row);
    rom.routine(n, kDefault);
    const U p = spawn({.prop = n, .flags = flags, .setup = setup, .life = life, .at = {4.0f, 1.0f, 30.0f}});
    frame();
    return p;
  }
  U place(int n, U flags = 0) { return place(n, PropRow::of(n), flags); }
  // A shot of seat 0 at the prop, read in the frame after.
  void shoot(U p, int seat = 0) {
    // Takes two frames: the first delivers the shot, the second is where the prop answers it. The
    // records are emptied between them, so what a test finds afterwards belongs to the frame of
    // the hit alone.
    frame({{p, seat}});
    game.cues.clear();
    game.models.clear();
    game.calls.clear();
    game.created.clear();
    frame();
  }
  bool drawn(U model) const {
    const auto m = game.drawnModels();
    return std::find(m.begin(), m.end(), model) != m.end();
  }
};

TEST_F(Props, StandOnTheFloorUnlessKeptAtTheirSpawnHeight) {
  struct Case {
    U flags;
    // The spawn height is 1.0. With bit 12 clear the set-up replaces it by the floor level plus
    // the row's height; with the bit set the 1.0 stays.
    F y;
  } cases[] = {{0, kFloorLevel + PropRow::of(15).height}, {1u << 12, 1.0f}};
  for (const Case& c : cases) {
    const U p = place(15, c.flags);
    EXPECT_EQ(board.mem.f32(p + 36), c.y);
    EXPECT_EQ(board.mem.u32(p), kDefault);
    EXPECT_EQ(board.mem.u32(p + 84), static_cast<U>(PropRow::of(15).models[0]));
    EXPECT_EQ(board.mem.f32(p + 148), PropRow::of(15).scale);
    EXPECT_EQ(board.mem.u32(p + 88) & 0x401u, 0x401u);
  }
}

TEST_F(Props, PcModeAndBossModeLeaveTheirListOut) {
  const int skipped[] = {5, 10, 11, 12, 13, 14, 41, 59, 64, 70, 71, 82, 83, 91};
  for (int mode = 0; mode < 2; ++mode) {
    game.pcMode = mode == 0;
    game.bossMode = mode == 1 ? 2 : 0;
    // Props 15 and 42 are not on the list and act as controls: they must live and draw in both
    // modes, or a set-up that dropped everything would pass.
    for (int n : {5, 10, 11, 12, 13, 14, 41, 59, 64, 70, 71, 82, 83, 91, 15, 42}) {
      SCOPED_TRACE(n);
      game.models.clear();
      const U p = place(n);
      frame();
      const bool out = std::find(std::begin(skipped), std::end(skipped), n) != std::end(skipped);
      EXPECT_EQ(alive(p), !out);
      EXPECT_EQ(game.models.empty(), out);
    }
  }
  // Both modes are off again before prop 11, which is on the list, is placed once more. It now
  // draws its own model and then 5024.
  game.pcMode = game.bossMode = 0;
  game.models.clear();
  place(11);
  frame();
  EXPECT_EQ(game.drawnModels(), (std::vector<U>{static_cast<U>(PropRow::of(11).models[0]), 5024}));
}

TEST_F(Props, SetUpByNumber) {
  // Prop 107 picks its group's dropping member with one draw; a group size
  // of 0 or less picks member 0, still with one draw.
  for (I size : {5, 0, -3}) {
    SCOPED_TRACE(size);
    // The seed makes the next draw 13, so a group of 5 picks member 13 % 5 = 3. The count starts
    // at 7 to show that the set-up puts it back to 0.
    seedNext(13);
    const U before = board.mem.u32(kRand);
    board.mem.set8(kGroupCount, 7);
    place(107, PropRow::of(107), 0, size);
    EXPECT_EQ(board.mem.u32(kRand), afterDraws(before, 1));
    EXPECT_EQ(board.mem.u8(kGroupPick), size > 0 ? 13 % size : 0);
    EXPECT_EQ(board.mem.u8(kGroupCount), 0);
  }
  seedNext(100);
  const U before = board.mem.u32(kRand);
  const U p = place(108);
  EXPECT_EQ(board.mem.u32(kRand), afterDraws(before, 1));
  // The model is offset by the draw modulo 49: 100 % 49 = 2, so the third model of the run is
  // expected.
  EXPECT_EQ(board.mem.u32(p + 84), static_cast<U>(PropRow::of(108).models[0]) + 100 % 49);

  board.mem.set8(0x51F9C0, 2);  // blood colour
  EXPECT_EQ(board.mem.u32(place(28) + 84), static_cast<U>(PropRow::of(28).models[0]) + 1);

  struct End {
    int area;
    F frame;
  } ends[] = {{3, 99.0f}, {9, 268.0f}, {11, 1048.0f}, {12, 1048.0f}, {5, 0.0f}};
  // The end frame at offset 780 is chosen by area during set-up, so the area is written before
  // place(). Area 5 has no entry of its own and gets 0.
  for (const End& e : ends) {
    board.mem.set8(kArea, static_cast<std::uint8_t>(e.area));
    EXPECT_EQ(board.mem.f32(place(69) + 780), e.frame) << e.area;
  }

  struct Shelf {
    int chapter, area;
    U routine;
  } shelves[] = {{1, 13, 0x3E800}, {1, 14, 0x3E800}, {1, 12, kDefault}, {0, 13, kDefault}};
  // Prop 8 leaves prop_default only when chapter and area both match. The last two rows each spoil
  // one half of the condition: area 12 in chapter 1, and area 13 in chapter 0.
  for (const Shelf& s : shelves) {
    board.mem.set8(kChapter, static_cast<std::uint8_t>(s.chapter));
    board.mem.set8(kArea, static_cast<std::uint8_t>(s.area));
    EXPECT_EQ(board.mem.u32(place(8)), s.routine) << s.chapter << " " << s.area;
  }
}

TEST_F(Props, LiveThroughTheirLifetimeInEventSteps) {
  struct Case {
    I life;
    int survives;  // changes of the event index
  } cases[] = {{0, 0}, {2, 2}, {5, 5}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.life);
    // The index is 1 at set-up, and each later change costs one step of life. A life of 2 survives
    // the changes to 2 and 3 and ends at 4; a life of 0 ends at the first change.
    board.mem.set8(kEvent, 1);
    const U p = place(15, PropRow::of(15), 0, c.life);
    for (int change = 1; change <= c.survives; ++change) {
      board.mem.set8(kEvent, static_cast<std::uint8_t>(1 + change));
      frame();
      frame();  // no change: no step
      ASSERT_TRUE(alive(p)) << change;
    }
    board.mem.set8(kEvent, static_cast<std::uint8_t>(2 + c.survives));
    frame();
    EXPECT_FALSE(alive(p));
  }
}

TEST_F(Props, FollowTheirScheduleOnExactCameraFrames) {
  struct Step {
    F camera;
    bool drawn, alive;
  };
  // A lone entry of 100 ends the prop there, as no later entry would bring it back. With 100 and
  // 250 it is hidden but alive from 100, returns at 250, and a second pass over 100 no longer
  // hides it because that entry is used up.
  struct Case {
    std::vector<std::int16_t> frames;
    std::vector<Step> steps;
  } cases[] = {
      {{100}, {{98, true, true}, {99, true, true}, {100, false, false}}},
      {{100, 250},
       {{99, true, true}, {100, false, true}, {180, false, true}, {249, false, true}, {250, true, true},
        {400, true, true}, {100, true, true}}},
      // A camera frame that jumps over the entry never toggles it.
      {{100}, {{99, true, true}, {101, true, true}, {300, true, true}}},
  };
  for (const Case& c : cases) {
    rom.schedule(3, c.frames);
    // The case before may have left the camera on a frame that is an entry of the next schedule,
    // as the first case does with 100. Setting 0 keeps the set-up frame from meeting it.
    board.mem.setf32(kCameraFrame, 0);
    const U p = place(15, PropRow::of(15), 0, 100, 3);
    for (const Step& s : c.steps) {
      SCOPED_TRACE(s.camera);
      game.models.clear();
      board.mem.setf32(kCameraFrame, s.camera);
      frame();
      EXPECT_EQ(!game.models.empty(), s.drawn);
      EXPECT_EQ(alive(p), s.alive);
    }
  }
}

TEST_F(Props, IgnoreShotsAtAStageWhoseNextModelIsMinusOne) {
  PropRow row = PropRow::of(15);
  // In the row's model list -1 means the stage cannot be shot away, unlike 0, which breaks the
  // prop. The shot is swallowed whole: no cue, and the stage counter stays at 0.
  row.models[1] = -1;
  const U p = place(15, row);
  shoot(p);
  EXPECT_TRUE(game.cues.empty());
  EXPECT_TRUE(game.created.empty());  // no mark, no effect
  EXPECT_EQ(board.mem.s32(p + 812), 0);
  EXPECT_TRUE(alive(p));
}

TEST_F(Props, AdvanceAStageAHit) {
  const U p = place(15);
  shoot(p);
  const PropRow row = PropRow::of(15);
  EXPECT_EQ(game.cues, std::vector<U>{row.cue});
  EXPECT_EQ(game.made(kMark).size(), 1u);
  EXPECT_EQ(game.made(kBreakAnim).size(), 1u);
  EXPECT_EQ(board.mem.s32(p + 812), 1);
  // Model and radius both move to index 1 with the stage, and the new model is already drawn in
  // the frame of the hit.
  EXPECT_EQ(board.mem.s32(p + 84), row.models[1]);
  EXPECT_EQ(board.mem.f32(p + 144), row.radii[1]);
  EXPECT_TRUE(drawn(static_cast<U>(row.models[1])));
}

TEST_F(Props, BreakInTheFrameOfTheHit) {
  PropRow row = PropRow::of(15);
  // A next model of 0 makes one shot enough to break the prop. Bit 5 of the flags is what leaves
  // the life item, which must be created although the prop is gone by the end of the same frame.
  row.models[1] = 0;
  const U p = place(15, row, 1u << 5);
  shoot(p);
  EXPECT_EQ(game.cues, std::vector<U>{row.cue});
  EXPECT_EQ(game.made(kMark).size(), 1u);
  EXPECT_EQ(game.made(kBreakAnim).size(), 1u);
  EXPECT_EQ(game.callsOf("prop_broken"), 1);
  EXPECT_EQ(game.made(kLifeItem).size(), 1u);
  EXPECT_FALSE(alive(p));
  EXPECT_FALSE(drawn(static_cast<U>(row.models[0])));
}

TEST_F(Props, Prop43TakesAHitAFrameFromItsStageFlag) {
  PropRow row = PropRow::of(43);
  // The halfword at 206 picks the byte of the flag table to watch. That byte stays 1, so every
  // frame counts as a hit without a shot, and no impact mark is made. The models go 5 to 6, 6 to
  // 7, then 7 to 0, which breaks the prop on the third hit.
  row.models = {5, 6, 7, 0, 0};
  const U p = place(43, row);
  board.mem.set16(p + 206, 35);
  board.mem.set8(kFlags + 35, 1);
  for (int hit = 1; hit <= 3; ++hit) {
    game.cues.clear();
    game.created.clear();
    frame();
    EXPECT_EQ(game.cues.size(), 1u) << hit;
    EXPECT_TRUE(game.made(kMark).empty());
  }
  EXPECT_FALSE(alive(p));
  // The calls are not cleared inside the loop, unlike the cues and created tasks, so these are
  // totals over the three hits.
  EXPECT_EQ(game.callsOf("prop_bookshelf_collapse"), 3);
  EXPECT_EQ(game.callsOf("prop_bookshelf_remains"), 3);
}

TEST_F(Props, OnlyThePickedMemberOfAnItemGroupDrops) {
  // Chapter 3's drops end the breaking prop themselves; the count has risen
  // before, so the members after the pick still drop nothing.
  for (int chapter : {0, 3}) {
    SCOPED_TRACE(chapter);
    board.mem.set8(kChapter, static_cast<std::uint8_t>(chapter));
    board.mem.set8(kGroupCount, 0);
    board.mem.set8(kGroupPick, 1);
    PropRow row = PropRow::of(15);
    row.models[1] = 0;
    std::vector<int> drops;
    for (int member = 0; member < 3; ++member) {
      // Each break raises the shared count, and a member drops its coin only when its turn equals
      // the pick. With a pick of 1 the three members drop 0, 1 and 0 coins; shoot() empties the
      // created list, so each number is that member's own.
      const U p = place(15, row, 1u << 31 | 1u << 6);
      shoot(p);
      EXPECT_FALSE(alive(p));
      drops.push_back(static_cast<int>(game.made(kCoin).size()));
    }
    EXPECT_EQ(drops, (std::vector<int>{0, 1, 0}));
    EXPECT_EQ(board.mem.u8(kGroupCount), 3);
  }
}

TEST_F(Props, Prop66FliesAsALidOnlyAtAQuarterTurnOfRoll) {
  // A full turn is 65536, so 0xC000 is 270 degrees and 0x4000 is 90. Only the first sends the lid
  // flying; the other makes the bouncing task instead, so the two outcomes exclude each other
  // here. The roll is written after place(), which takes no angles.
  for (U roll : {0xC000u, 0x4000u}) {
    const U p = place(66);
    board.mem.set32(p + 52, roll);
    shoot(p);
    EXPECT_EQ(game.callsOf("prop_lid_fly"), roll == 0xC000 ? 1 : 0);
    EXPECT_EQ(game.made(kBounce).size(), roll == 0xC000 ? 0u : 1u);
  }
}

TEST_F(Props, HitEffectsByNumber) {
  struct Case {
    int prop;
    U task;          // a task made, or 0
    const char* hook;  // a hook called, or null
  } cases[] = {{3, 0x403F0, nullptr},  {10, 0, "prop_spurt_spawn"}, {13, 0, "prop_hit_drop"},
               {16, 0x42D90, nullptr}, {24, 0x3FF70, nullptr},       {52, 0x40520, nullptr},
               {8, 0, "prop_bookshelf_collapse"}, {70, 0, "prop_lid_fly"}, {99, kBreakAnim, nullptr}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.prop);
    const U p = place(c.prop);
    shoot(p);
    // Asks only for at least one such task, since a hit may make several of the same routine.
    if (c.task != 0) {
      EXPECT_FALSE(game.made(c.task).empty());
    }
    if (c.hook != nullptr) {
      EXPECT_EQ(game.callsOf(c.hook), 1);
    }
  }
}

TEST_F(Props, ImpactMarkAtTheShotThroughTheCameraMatrix) {
  // Stored matrix 1: a quarter turn about y and a move.
  storeMatrix(1, {0, 0, -1, 0, 1, 0, 1, 0, 0, 10, 20, 30});
  // Seat 1's record lies 204 bytes after seat 0's, and its aim is two signed halfwords, hence the
  // cast of -31. At depth 30 the aim becomes (3.75, -1.875, 30) in view space, and the stored
  // matrix takes that to (40, 18.125, 26.25). The mark keeps that x and y but takes the prop's own
  // z, 30, instead of 26.25.
  board.mem.set16(0x51F284 + 204 + 48, static_cast<std::uint16_t>(62));
  board.mem.set16(0x51F284 + 204 + 50, static_cast<std::uint16_t>(-31));
  const U p = place(15);
  shoot(p, 1);
  ASSERT_EQ(game.made(kMark).size(), 1u);
  const U m = game.made(kMark)[0];
  const F d = board.mem.f32(p + 64);
  EXPECT_EQ(d, 30.0f);
  const Eigen::Vector3f local(d * 62.0f / 496.0f, d * -31.0f / 496.0f, d);
  Eigen::Matrix3f r;
  r << 0, 0, 1, 0, 1, 0, -1, 0, 0;  // columns: the rows of the stored matrix
  const Eigen::Vector3f world = r * local + Eigen::Vector3f(10, 20, 30);
  EXPECT_FLOAT_EQ(board.mem.f32(m + 32), world.x());
  EXPECT_FLOAT_EQ(board.mem.f32(m + 36), world.y());
  EXPECT_EQ(board.mem.f32(m + 40), 30.0f);  // the prop's z
  EXPECT_EQ(board.mem.u32(m + 776), 1u);    // seat 1's

  // The mark's models and its end: it ran first in the frame of the hit.
  int frames = 1;
  // The count starts at 1 because the mark has already run in the frame of the hit. It steps its
  // model before drawing, so it starts at 117 but shows 118 to 138: 21 drawn frames, and it is
  // gone in the 22nd.
  while (alive(m) && frames < 40) {
    frame();
    ++frames;
  }
  std::vector<U> marks;
  // The prop goes on drawing beside its mark, so its models are filtered out by range.
  for (U model : game.drawnModels())
    if (model >= 117 && model <= 140) marks.push_back(model);
  std::vector<U> expected;
  for (U k = 1; k <= 21; ++k) expected.push_back(117 + k);
  EXPECT_EQ(marks, expected);
  EXPECT_EQ(frames, 22);
}

TEST_F(Props, ImpactMarkModelsByNumber) {
  struct Case {
    int prop;
    U model, tilt;
    F scale;
  } cases[] = {{15, 117, 0x4000, 1.0f}, {3, 139, 0x4000, 1.0f}, {56, 139, 0, 1.0f}, {53, 117, 0, 1.0f},
               {90, 117, 0x4000, 20.0f}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.prop);
    PropRow row = PropRow::of(c.prop);
    row.models[1] = -1;  // nothing but the mark
    const U p = place(c.prop, row);
    game.created.clear();
    // Called directly, without a shot or a further frame, so the mark is read as it was created,
    // before its first step changes the model.
    game.prop_bullet_impact(p);
    const U m = game.made(kMark).at(0);
    EXPECT_EQ(board.mem.u32(m + 84), c.model);
    EXPECT_EQ(board.mem.u32(m + 44), c.tilt);
    EXPECT_EQ(board.mem.f32(m + 148), c.scale);
  }
}

TEST_F(Props, GlowPhaseIsATriangleOfTheFrameCounter) {
  // The phase is twice the counter up to 15, then falls: 16 gives 2 * (31 - 16) = 30 and 31 gives
  // 0, with a period of 32. A negative counter keeps the sign of its remainder, so -1 gives -2 and
  // not the 0 of counter 31.
  const std::pair<I, I> cases[] = {{0, 0}, {15, 30}, {16, 30}, {31, 0}, {32, 0}, {8, 16}, {-1, -2}};
  for (auto [counter, phase] : cases) {
    board.mem.set32(0x51F428, static_cast<U>(counter));
    EXPECT_EQ(game.prop_glow_phase(), phase) << counter;
  }
}

// The drawing of prop_default: light set 0, the placement in the order
// translate, x, y, z, scale, the model, the glow pass, against Eigen.
TEST_F(Props, DrawRecordAgainstAnIndependentComposition) {
  const U light[3] = {0x11223344, 0x55667788, 0x99AABBCC};
  for (U k = 0; k < 3; ++k) board.mem.set32(kLight0 + 4 * k, light[k]);
  storeMatrix(3, {1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0.5f, 0});
  // Spawned with bit 26 set, the prop draws its model twice, the second time through stored matrix
  // 3, which is a plain move of 0.5 in y.
  const U p = place(15, 1u << 26);
  board.mem.set32(p + 44, 0x1234);
  board.mem.set32(p + 48, 0x9000);
  board.mem.set32(p + 52, 0xF000);
  // A camera of its own: turned about x and moved.
  const F c = std::cos(0.3f), s = std::sin(0.3f);
  // The camera is set after place() and the records are emptied next, so the exact lists below
  // hold one drawing frame only.
  board.gxu.m = {1, 0, 0, 0, c, s, 0, -s, c, 5, -2, 7};
  game.models.clear();
  game.coproCalls.clear();
  game.hwWrites.clear();
  game.calls.clear();
  frame();

  EXPECT_EQ(game.hwWrites, (std::vector<std::pair<U, U>>{
                               {0x8000A0, 0xA0A}, {0x804000, light[0]}, {0x804000, light[1]}, {0x804000, light[2]}}));
  std::vector<I> fns;
  for (const auto& call : game.coproCalls) fns.push_back(call.fn);
  // The whole sequence is compared because a translation and turns about different axes do not
  // commute. Entry 6 is call 119, whose one argument is the number of the stored matrix.
  EXPECT_EQ(fns, (std::vector<I>{5, 18, 20, 21, 22, 19, 119, 6, 26}));
  EXPECT_EQ(game.coproCalls[6].args, std::vector<U>{3});
  EXPECT_EQ(game.calls, std::vector<std::string>{"geo_send_words 0 31 1952"});
  ASSERT_EQ(game.models.size(), 2u);
  const U model = static_cast<U>(PropRow::of(15).models[0]);
  EXPECT_EQ(game.models[0].model, model);
  EXPECT_EQ(game.models[0].fade, 255);
  EXPECT_EQ(game.models[1].model, model);
  EXPECT_EQ(game.models[1].fade, 0);
  EXPECT_EQ(game.models[0].light, (std::array<U, 3>{light[0], light[1], light[2]}));

  // Gxu's rows are the columns of a column-vector matrix; its three
  // rotations each turn the other way from Eigen's.
  const auto angle = [&](U at) {
    // Only the low 16 bits count, with 65536 to the turn: 0x9000 becomes -202.5 degrees.
    return -static_cast<F>(board.mem.u32(p + at) & 0xFFFF) * 2 * std::numbers::pi_v<F> / 65536.0f;
  };
  Eigen::Affine3f camera = Eigen::Affine3f::Identity();
  // Eigen fills a matrix row by row, so this is the transpose of the nine numbers given to gxu.m
  // above.
  camera.linear() << 1, 0, 0, 0, c, -s, 0, s, c;
  camera.translation() << 5, -2, 7;
  const F scale = PropRow::of(15).scale;
  const Eigen::Affine3f expected = camera * Eigen::Translation3f(4.0f, board.mem.f32(p + 36), 30.0f) *
                                   Eigen::AngleAxisf(angle(44), Eigen::Vector3f::UnitX()) *
                                   Eigen::AngleAxisf(angle(48), Eigen::Vector3f::UnitY()) *
                                   Eigen::AngleAxisf(angle(52), Eigen::Vector3f::UnitZ()) *
                                   Eigen::Scaling(scale);
  const auto& m = game.models[0].matrix;
  for (int i = 0; i < 3; ++i) {
    // The indices are swapped on purpose: row i of the drawn matrix is column i of Eigen's. The
    // move sits in the last three numbers.
    for (int j = 0; j < 3; ++j) EXPECT_NEAR(m[3 * i + j], expected.matrix()(j, i), 2e-4f) << i << j;
    EXPECT_NEAR(m[9 + i], expected.translation()(i), 2e-4f) << i;
  }
  // The glow pass draws through stored matrix 3.
  const Eigen::Affine3f glow = Eigen::Translation3f(0, 0.5f, 0) * expected;
  // Matrix 3 multiplies from the left of the camera's product, so the glow is shifted by 0.5 along
  // the view's y axis and not along the prop's turned one.
  for (int i = 0; i < 3; ++i) EXPECT_NEAR(game.models[1].matrix[9 + i], glow.translation()(i), 2e-4f);
  // Back to the camera afterwards, and the hit centre in view space.
  EXPECT_EQ(board.gxu.m, (std::array<F, 12>{1, 0, 0, 0, c, s, 0, -s, c, 5, -2, 7}));
  // The row's centre offset is added to the height as it is, untouched by the prop's angles or
  // scale, before the camera is applied.
  const Eigen::Vector3f centre =
      camera * Eigen::Vector3f(4.0f, board.mem.f32(p + 36) + PropRow::of(15).centres[0], 30.0f);
  EXPECT_NEAR(board.mem.f32(p + 56), centre.x(), 1e-4f);
  EXPECT_NEAR(board.mem.f32(p + 60), centre.y(), 1e-4f);
  EXPECT_NEAR(board.mem.f32(p + 64), centre.z(), 1e-4f);
}

TEST_F(Props, Prop69LoopsItsModelsUntilItsCameraFrame) {
  board.mem.set8(kArea, 3);
  rom.row(69, PropRow::of(69));
  // place() would install prop_default, so the prop is spawned by hand with its own routine. Area
  // 3 gives it the end frame 99.
  rom.routine(69, 0x3E7B0);
  const U p = spawn({.prop = 69, .at = {0, 0, 10}});
  frame();
  board.mem.set32(p + 84, 2592);
  for (F camera : {10.0f, 20.0f, 30.0f, 99.0f}) {
    board.mem.setf32(kCameraFrame, camera);
    frame();
  }
  // The models are never cleared here, so the list also shows that the set-up frame draws nothing.
  // The model advances once a frame whatever the camera does, and 2594 wraps to 2566. Camera frame
  // 99.0 still draws; the prop ends only once the camera is past it, at 99.5.
  EXPECT_EQ(game.drawnModels(), (std::vector<U>{2593, 2594, 2566, 2567}));
  board.mem.setf32(kCameraFrame, 99.5f);
  frame();
  EXPECT_FALSE(alive(p));
}

}  // namespace
