// The ending: its start (branch, seats, window, first frame), its finish by
// the ranking places, the panel's slide in and out, the result written to
// the route flag, the palette curve's fade, the scene props' draw lists
// (matrices checked by Eigen) and the window reset's layer clear.
#include <gtest/gtest.h>

#include <Eigen/Geometry>
#include <string>
#include <vector>

#include "tests/support/copro_eigen.h"
#include "tests/support/game_host.h"

namespace {

using vesk::port::A;
using vesk::test::Board;
using vesk::test::TestHost;
using U = std::uint32_t;
using I = std::int32_t;

// The two edge words of the window: the ending's start writes 8 to the left one and 504 to the
// right one, and the panel tests follow the right one as it moves. kObj is a fixed address on
// which the object routines run directly, without a task made for it.
constexpr U kRight = 0x53E398, kLeft = 0x53E394, kObj = 0x560000;

// Most overrides replace the real work with a line in one shared list, so a test can compare which
// calls came and in what order. Numbers are logged in decimal. Sprite draws and models go to lists
// of their own.
struct EndingHost : TestHost {
  using TestHost::TestHost;
  std::vector<std::string> events;
  // The model drawn and the matrix it was drawn with.
  std::vector<std::pair<U, vesk::test::CoproWords>> models;
  void sprite_bank_load(I bank, I set) override {
    events.push_back("bank " + std::to_string(bank) + " " + std::to_string(set));
  }
  void body_init(U, I, U) override {}
  // The matrix has to be copied at the moment of the draw, because a scene draws several models
  // and the current matrix changes between them. Command 17 hands it back as twelve floats.
  void geo_draw_model(U model) override {
    const auto m = gx(17);
    vesk::test::CoproWords w;
    for (int k = 0; k < 12; ++k) w[static_cast<std::size_t>(k)] = m.f(k);
    models.emplace_back(model, w);
  }
  // The arguments are kept in the order of the parameters, and the tests compare them by position,
  // so a changed order here breaks every expected list of ten numbers.
  void sprite_draw_clipped(U layer, I a, I b, I column, I row, I from, I to, I top, I bottom, U picture) override {
    draws.push_back({"sprite_draw_clipped", {layer, a, b, column, row, from, to, top, bottom, picture}});
  }
  void rank_insert() override { events.push_back("rank"); }
  void bookkeeping_play_end(I seat) override { events.push_back("play end " + std::to_string(seat)); }
  void bookkeeping_game_end() override { events.push_back("game end"); }
  void next_mode() override { events.push_back("next mode"); }
  // Unlike the other logging overrides this one also calls the base, so the tasks in the group
  // really run and their own calls follow "group" in the list.
  void task_group_run(U head) override {
    events.push_back("group");
    TestHost::task_group_run(head);
  }
  void palette_grey_build() override { events.push_back("grey"); }
  void sound_cue(U cue) override { events.push_back("cue " + std::to_string(cue)); }
  void texture_area_load(U area, I flags) override {
    events.push_back("texture " + std::to_string(area) + " " + std::to_string(flags));
  }
};

// The member order matters: the host is built on the board and m refers to the board's memory, so
// the board must come first. The events are cleared after the group is made, so a test sees just
// what it caused itself.
struct EndingStage {
  Board board;
  EndingHost host{board};
  vesk::port::Mem& m = board.mem;
  EndingStage() {
    host.freshTaskGroup();
    host.events.clear();
  }
  // Runs one routine of the object; false once it ended.
  bool step(void (EndingHost::*routine)(U)) {
    // A routine that ends its object does not return but throws Unwind, so the exception is the
    // normal sign of the end and not a failure.
    try {
      (host.*routine)(kObj);
    } catch (const TestHost::Unwind&) {
      return false;
    }
    return true;
  }
};

TEST(EndingStart, BranchSeatsAndTheFirstFrame) {
  struct Case {
    I inPlay;
    std::uint8_t lone;
    std::uint8_t branch;
  };
  // With two in play the branch is 2 although the lone byte says 1. With one in play the branch
  // equals the lone byte, 1 or 0, and with nobody in play it comes out as 0.
  for (const Case c : {Case{2, 1, 2}, Case{1, 1, 1}, Case{1, 0, 0}, Case{0, 0, 0}}) {
    SCOPED_TRACE(c.inPlay);
    SCOPED_TRACE(int{c.lone});
    EndingStage st;
    auto& m = st.m;
    m.set16(A::kPlayersInPlay, static_cast<std::uint16_t>(c.inPlay));
    m.set8(A::kLoneSeat, c.lone);
    // Seat 0 starts in state 5 and is moved to 7 by the start, while state 9 has to survive
    // untouched.
    m.set32(st.host.player_rec(0), 5);
    m.set32(st.host.player_rec(1), 9);
    m.set16(A::kSubMode, 7);
    m.set16(A::kChapterEnded, 1);
    // 0x13 has the bits 0x10, 2 and 1 set. The expected 0x11 shows that the start clears bit 2
    // alone and leaves the other two.
    m.set32(A::kModeFlags, 0x13);
    // A value that is neither 0 nor 504, so the later check proves that the start wrote the edge.
    m.set32(kRight, 77);
    st.host.game_ending_start();
    EXPECT_EQ(m.u8(A::kArea), c.branch);
    EXPECT_EQ(m.u8(A::kChapter), 6);
    EXPECT_EQ(m.u32(st.host.player_rec(0)), 7u);
    EXPECT_EQ(m.u32(st.host.player_rec(1)), 9u) << "a waiting seat stays waiting";
    EXPECT_EQ(m.u16(A::kSubMode), 8);
    EXPECT_EQ(m.u16(A::kChapterEnded), 0);
    EXPECT_EQ(m.u32(A::kModeFlags), 0x11u);
    EXPECT_EQ(m.u32(kLeft), 8u);
    EXPECT_EQ(m.u32(kRight), 504u);
    // The group runs once as it is made, then in the first ending frame.
    EXPECT_EQ(st.host.events, (std::vector<std::string>{"bank 68 469", "bank 82 622", "bank 40 367",
                                                        "bank 46 485", "group", "group"}));
    EXPECT_NE(m.u32(0x53E390), 0u);
  }
}

// A place of -1 means that the seat got no ranking place. If both are -1 the game is closed: a
// play end for each seat whose booked byte is set, then the game end and the next mode. One place
// of 0 or more is enough to go on to sub mode 9 with the player counts kept.
TEST(EndingFinish, RankingPlacesDecide) {
  struct Case {
    std::int8_t place0, place1;
    std::uint8_t booked0, booked1;
    std::vector<std::string> events;
    int subMode, counts;
  };
  const Case cases[] = {
      {-1, -1, 1, 0, {"rank", "play end 0", "game end", "next mode"}, 8, 0},
      {-1, -1, 1, 1, {"rank", "play end 0", "play end 1", "game end", "next mode"}, 8, 0},
      {-1, 0, 1, 1, {"rank"}, 9, 2},
      {3, -1, 0, 0, {"rank"}, 9, 2},
  };
  for (const Case& c : cases) {
    EndingStage st;
    auto& m = st.m;
    // The places are signed bytes, so -1 is stored as 0xFF, and place 0 counts as a real place, as
    // the third case shows.
    m.set8(0x520AF9, static_cast<std::uint8_t>(c.place0));
    m.set8(0x520B05, static_cast<std::uint8_t>(c.place1));
    m.set8(0x51F9B0, c.booked0);
    m.set8(0x51F9B1, c.booked1);
    // The sub mode stays 8 in the first two cases because next_mode is replaced by a log line
    // here. In the other two the finish itself raises it to 9.
    m.set16(A::kSubMode, 8);
    m.set16(A::kPlayersInPlay, 2);
    m.set16(A::kPlayersPresent, 2);
    m.set32(A::kCharacterSet, 3);
    st.host.game_ending_finish();
    EXPECT_EQ(st.host.events, c.events);
    EXPECT_EQ(m.u16(A::kSubMode), c.subMode);
    EXPECT_EQ(m.s16(A::kPlayersInPlay), c.counts);
    EXPECT_EQ(m.s16(A::kPlayersPresent), c.counts);
    // The character set is cleared on both ways out, which is why it starts at 3 and is not part
    // of the table.
    EXPECT_EQ(m.u32(A::kCharacterSet), 0u);
  }
}

TEST(EndingPanel, OpensOver32FramesAndClosesOver33) {
  EndingStage st;
  auto& m = st.m;
  m.set16(kObj + 112, 3);
  // The picture comes from a table of words indexed by the halfword at 112: index 3 is byte offset
  // 12, so 4321 must turn up as the last argument of the draws.
  m.set32(0xAC2A0 + 12, 4321);
  st.host.kind120_letterbox_open(kObj);
  EXPECT_EQ(m.u32(kObj), 0x361C0u);
  // The loop counts the frames that return, and the frame that throws is not among them, hence the
  // 1 added below: 31 returns and the ending frame make 32. The last column drawn, 32, times 8 is
  // the 256 left in the right edge.
  int frames = 0;
  while (st.step(&EndingHost::kind120_letterbox_open_frame)) ++frames;
  EXPECT_EQ(frames + 1, 32);
  EXPECT_EQ(m.u32(kRight), 256u);
  // The first and last pictures: from column 63 showing none, from 32 showing 31 more.
  const auto& first = st.host.draws.front();
  EXPECT_EQ(first.hook, "sprite_draw_clipped");
  EXPECT_EQ(first.args, (std::vector<std::int64_t>{0x1004000, 1, 0, 63, 0, 63, 63, 0, 47, 4321}));
  EXPECT_EQ(st.host.draws.back().args, (std::vector<std::int64_t>{0x1004000, 1, 0, 32, 0, 32, 63, 0, 47, 4321}));

  // Dropping the opening's draws makes index 0 and 1 below refer to the closing alone.
  st.host.draws.clear();
  m.set16(A::kPlayersInPlay, 1);
  st.host.kind122_ending_score(kObj);
  EXPECT_EQ(m.u32(kObj), 0x36030u);
  std::vector<U> edges;
  // Starting at 1 counts the ending frame, since the loop breaks before adding it. The edge is
  // read after each step, the throwing one included, so there are 33 values from 256 to 512: 32
  // moves, or 8 a frame on average.
  frames = 1;
  for (;;) {
    const bool on = st.step(&EndingHost::kind122_letterbox_close_frame);
    edges.push_back(m.u32(kRight));
    if (!on) break;
    ++frames;
  }
  EXPECT_EQ(frames, 33);
  EXPECT_EQ(edges.front(), 256u);
  EXPECT_EQ(edges.back(), 512u);
  EXPECT_EQ(st.host.draws[0].args, (std::vector<std::int64_t>{0x1004000, 32, 0, 481}));
  EXPECT_EQ(st.host.draws[1].args, (std::vector<std::int64_t>{0x1004000, 1, 0, 32, 0, 32, 63, 0, 47, 481}));
}

// Both routines end in their first call, without a draw and without moving the edge, but the
// score's result must still be stored: the flag goes from the filler 9 to 2.
TEST(EndingPanel, RegionThreeHasNoPanelButTheRouteFlagIsWritten) {
  EndingStage st;
  auto& m = st.m;
  m.set8(A::kRegion, 3);
  EXPECT_FALSE(st.step(&EndingHost::kind120_letterbox_open));
  m.set16(A::kPlayersInPlay, 1);
  m.set32(st.host.player_rec(0) + 8, 1230);  // a multiple of 10 below grade 0
  m.set8(A::kRouteFlag, 9);
  EXPECT_FALSE(st.step(&EndingHost::kind122_ending_score));
  EXPECT_EQ(m.u8(A::kRouteFlag), 2);
  EXPECT_EQ(m.u32(kRight), 0u);
  EXPECT_TRUE(st.host.draws.empty());
}

// Grade 0 is looked at first and gives 1, even if the sum is a multiple of 10 as with 1230 +
// 70000. Otherwise a multiple of 10 gives 2 and the rest 0. With two seats in play the sum is
// tested, with another count the score of the seat in the lone byte.
TEST(EndingResult, RouteFlagByScores) {
  struct Case {
    const char* name;
    I inPlay;
    std::uint8_t lone;
    I score0, score1;
    std::uint8_t flag;
  };
  // 1235 + 1235 = 2470 gives 2, and 1230 + 1231 = 2461 gives 0. The scores 62000 and 61990 lie on
  // either side of grade 0. With no seat in play 70000 gives 2 and not 1, so the grade is skipped
  // but the multiple of 10 is not. In the last case seat 0's score 10 would give 2, while seat 1's
  // 13 gives the expected 0.
  const Case cases[] = {
      {"two seats, seat 0 grade 0", 2, 0, 62000, 1235, 1},
      {"two seats, seat 1 grade 0, sum a multiple of 10", 2, 0, 1230, 70000, 1},
      {"two seats, sum a multiple of 10", 2, 0, 1235, 1235, 2},
      {"two seats, other sum", 2, 0, 1230, 1231, 0},
      {"one seat, seat 1 grade 0", 1, 1, 10, 62010, 1},
      {"one seat, seat 1 a multiple of 10", 1, 1, 11, 61990, 2},
      {"one seat, seat 0 other", 1, 0, 61991, 10, 0},
      {"no seat counted, seat 0 grade 0 not looked at", 0, 0, 70000, 1, 2},
      {"three seats, seat 1 by the lone byte", 3, 1, 10, 13, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EndingStage st;
    auto& m = st.m;
    m.set16(A::kPlayersInPlay, static_cast<std::uint16_t>(c.inPlay));
    m.set8(A::kLoneSeat, c.lone);
    m.set32(st.host.player_rec(0) + 8, static_cast<U>(c.score0));
    m.set32(st.host.player_rec(1) + 8, static_cast<U>(c.score1));
    st.host.kind122_ending_score(kObj);
    EXPECT_EQ(m.u8(A::kRouteFlag), c.flag);
  }
}

// The curve: source entry i's low byte times F over 32, for F = 0 to 31.
TEST(CurveFade, ThirtyTwoStepsThenTheTaskEnds) {
  EndingStage st;
  auto& m = st.m;
  constexpr U kSource = 0x512CA0, kCurve = 0x517CB0;
  // The high byte 0xAB is there to be ignored: if it leaked into the product the curve would be
  // far too large. For entry 200 the low byte is 7400 & 0xFF = 232, and at F = 31 the curve holds
  // 232 * 31 >> 5 = 224.
  for (U i = 0; i < 6144; ++i) m.set16(kSource + 2 * i, static_cast<std::uint16_t>(0xAB00 + (i * 37 & 0xFF)));
  st.host.palette_curve_fade_in_start();
  // The task made: found in the group's ring by its routine.
  U fade = 0;
  // The group is a ring linked through the word at 20, so the walk ends on coming back to the
  // head. The task is recognised by its routine address in word 0.
  for (U t = m.u32(m.u32(A::kCurrentGroup) + 20); t != m.u32(A::kCurrentGroup); t = m.u32(t + 20))
    if (m.u32(t) == 0x189C0) fade = t;
  ASSERT_NE(fade, 0u);
  EXPECT_EQ(m.u32(fade + 32), 1u);
  std::vector<U> steps;
  // The limit of 40 keeps the test finite if the fade never ends. In that case steps stays empty
  // and the check after the loop fails.
  for (int frame = 1; frame <= 40; ++frame) {
    // The counter holds the next F. The start already ran the step for F = 0, so in frame 1 it
    // reads 1 and this gives 0.
    const U f = m.u32(0x517CA4) - 1;  // the F just written
    // In frame 33 the counter reads 33, but no curve was written for F = 32: the table stays at F
    // = 31, so the comparison would not hold there.
    if (frame <= 32) {
      EXPECT_EQ(f, static_cast<U>(frame - 1));
      for (U i : {0u, 1u, 200u, 6143u})
        ASSERT_EQ(m.u16(kCurve + 2 * i), ((i * 37 & 0xFF) * f) >> 5) << frame << " " << i;
      EXPECT_EQ(m.u16(0x51F704), 1);
    }
    EXPECT_EQ(m.u16(0x51E8C4), 1);
    try {
      st.host.palette_curve_fade_in_task(fade);
    } catch (const TestHost::Unwind&) {
      steps.push_back(static_cast<U>(frame));
      break;
    }
  }
  EXPECT_EQ(steps, std::vector<U>{33}) << "the 33rd frame's step ends it";
  EXPECT_EQ(m.u32(0x517CA4), 33u);
  EXPECT_EQ(m.u16(0x51F704), 0);
  EXPECT_EQ(m.u16(kCurve + 2 * 200), ((200 * 37 & 0xFF) * 31) >> 5) << "the last curve stays";
  EXPECT_EQ(m.u16(kCurve + 2 * 6144), 0) << "nothing past the table";
}

TEST(CurveFade, ANewerFadeEndsTheOlder) {
  EndingStage st;
  auto& m = st.m;
  st.host.palette_curve_fade_in_start();
  st.host.palette_curve_fade_in_start();
  std::vector<U> fades;
  for (U t = m.u32(m.u32(A::kCurrentGroup) + 20); t != m.u32(A::kCurrentGroup); t = m.u32(t + 20))
    if (m.u32(t) == 0x189C0) fades.push_back(t);
  ASSERT_EQ(fades.size(), 2u);
  // The order in the ring is not relied on. Word 32 of each fade holds its number, and the first
  // one started has 1.
  const U older = m.u32(fades[0] + 32) == 1 ? fades[0] : fades[1];
  const U newer = older == fades[0] ? fades[1] : fades[0];
  EXPECT_EQ(m.u32(0x517CA4), 1u) << "the newer one's first step";
  // The older fade must end without stepping the counter, which now belongs to the newer one. If
  // both advanced it, the curve would skip values of F.
  EXPECT_THROW(st.host.palette_curve_fade_in_task(older), TestHost::Unwind);
  EXPECT_EQ(m.u32(0x517CA4), 1u);
  st.host.palette_curve_fade_in_task(newer);
  EXPECT_EQ(m.u32(0x517CA4), 2u);
}

// A prop's expected matrix: translated, then turned about y, then scaled.
Eigen::Affine3d prop(double x, double y, double z, std::uint32_t angle = 0, double scale = 1) {
  // Eigen applies the rightmost factor to a point first, so the scale and the turn act about the
  // model's own origin and leave the position unscaled.
  return Eigen::Translation3d(x, y, z) * vesk::test::turn(0, angle, 0) * Eigen::Scaling(scale);
}

TEST(EndingProps, DrawListsPerScene) {
  struct Want {
    U model;
    Eigen::Affine3d matrix;
  };
  struct Case {
    I scene;
    U path;
    float time;
    std::vector<Want> draws;
  };
  // Scene 15's second model is placed relative to the first, so its expected matrix is this one
  // times its own offset and turn.
  const Eigen::Affine3d s15 = prop(-16, -25, -1351, 0x8000);
  // Scene 16 turns its pair by 1024 for each unit of time past 285, in opposite directions, and
  // only on path 141. At 290.5 that is 5.5 * 1024 = 5632, at 299.99 it is 15349.76 cut to 15349,
  // and at 300 nothing is drawn. On path 0 the pair stays unturned even at 290.
  const Case cases[] = {
      {2, 0, 0, {{6378, prop(572.818, -54.711, 1876.94)}, {6379, prop(524.219, -54.711, 1876.94)}}},
      {5, 0, 0, {{5241, prop(826.82, -20.7907, 452.299)}}},
      {6, 0, 0, {{4799, prop(598, -22, 350)}, {1318, prop(578.401, -20.815, 302.443)}}},
      {7, 0, 0, {{1300, prop(28.4, -6.8, 0.4, 0x4000)}, {1306, prop(-46.602, -6.8, -10.012, 0x8000)},
                 {1310, prop(-46.602, -6.8, 10.012, 0x8000)}}},
      {9, 0, 0, {{358, prop(-58.829, -1.052, 244.144)}}},
      {10, 0, 0, {{1850, prop(15, 0, -70, 0, 10)}, {1851, prop(-15, 0, -70, 0, 10)}}},
      {15, 0, 0, {{2385, s15}, {2384, s15 * prop(-9.135, 0, -9.764, 0x3000)}}},
      {16, 0, 290, {{1850, prop(15, 0, -78, 0, 10)}, {1851, prop(-15, 0, -78, 0, 10)}}},
      {16, 141, 284.5f, {{1850, prop(15, 0, -78, 0, 10)}, {1851, prop(-15, 0, -78, 0, 10)}}},
      {16, 141, 285, {{1850, prop(15, 0, -78, 0, 10)}, {1851, prop(-15, 0, -78, 0, 10)}}},
      {16, 141, 290.5f, {{1850, prop(15, 0, -78, static_cast<U>(-5632), 10)},
                         {1851, prop(-15, 0, -78, 5632, 10)}}},
      {16, 141, 299.99f, {{1850, prop(15, 0, -78, static_cast<U>(-15349), 10)},
                          {1851, prop(-15, 0, -78, 15349, 10)}}},
      {16, 141, 300, {}},
      {17, 0, 0, {{1854, prop(9.7, 0, 71.5, 0x8000, 10)}, {1858, prop(-9.7, 0, 71.5, 0x8000, 10)}}},
      {66, 0, 0, {{1333, prop(436.572, -122.349, 69.2906)}, {1334, prop(436.576, -122.349, 55.6897)}}},
      {3, 0, 0, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.scene);
    SCOPED_TRACE(c.time);
    EndingStage st;
    auto& m = st.m;
    m.set16(kObj + 112, static_cast<std::uint16_t>(c.scene));
    m.set8(A::kEventIndex, 4);
    m.set32(A::kCameraPath, c.path);
    m.setf32(0x51EB9C, c.time);
    st.host.kind121_ending_scene(kObj);
    EXPECT_EQ(m.u32(kObj), 0x35410u);
    // With an identity view the matrix caught at the draw is the prop's own placement and can be
    // compared directly.
    st.host.gx(33);  // the view: identity
    EXPECT_TRUE(st.step(&EndingHost::kind121_ending_scene_draw));
    // This has to be an ASSERT, because the loop below indexes the recorded models by the expected
    // count.
    ASSERT_EQ(st.host.models.size(), c.draws.size());
    for (std::size_t k = 0; k < c.draws.size(); ++k) {
      EXPECT_EQ(st.host.models[k].first, c.draws[k].model);
      const auto got = vesk::test::fromWords(st.host.models[k].second);
      EXPECT_TRUE(got.matrix().isApprox(c.draws[k].matrix.matrix(), 1e-4))
          << c.draws[k].model << "\n" << got.matrix() << "\n" << c.draws[k].matrix.matrix();
    }
    // The stack is back where it was; the props end with their event list.
    EXPECT_EQ(st.host.gx(25).i(0), 1);
    // The set-up ran with event index 4, so any change from it shows the props that their list is
    // over, and the next draw call ends the object.
    m.set8(A::kEventIndex, 5);
    EXPECT_FALSE(st.step(&EndingHost::kind121_ending_scene_draw));
  }
}

TEST(EndingObjects, CaptionEndPictureTextureAndWindowReset) {
  EndingStage st;
  auto& m = st.m;
  m.set16(kObj + 112, 1);
  m.set32(0xAC2A0 + 4, 4400);
  m.set8(A::kArea, 6);
  // The caption finds the window half closed at 256 and has to put the edge back to 504 before it
  // ends.
  m.set32(kRight, 256);
  EXPECT_FALSE(st.step(&EndingHost::kind105_ending_caption));
  EXPECT_EQ(m.u32(kRight), 504u);
  EXPECT_EQ(st.host.events, (std::vector<std::string>{"cue 10490375", "bank 10 484", "bank 77 624", "grey"}));
  EXPECT_EQ(st.host.draws.front().args, (std::vector<std::int64_t>{0x1004000, 32, 0, 4400}));

  st.host.events.clear();
  m.set16(kObj + 112, 12);
  EXPECT_FALSE(st.step(&EndingHost::kind111_texture_area));
  EXPECT_EQ(st.host.events, std::vector<std::string>{"texture 12 161"});

  // The window reset clears the panel layer in the third frame after it.
  m.map(0x1004000, 0x2000);
  // The pattern fills the whole mapped range, which reaches past the part to be cleared. The clear
  // covers 0x1800 bytes: the word at 0x10057FC becomes 0 and the one at 0x1005800 must keep the
  // pattern.
  for (U a = 0x1004000; a < 0x1006000; a += 4) m.set32(a, 0x11111111);
  m.set32(kRight, 300);
  st.host.kind110_letterbox(kObj);
  EXPECT_EQ(m.u32(kRight), 504u);
  EXPECT_EQ(m.u32(0x517CA4), 1u) << "the fade's first step ran";
  EXPECT_TRUE(st.step(&EndingHost::kind110_wait));
  EXPECT_TRUE(st.step(&EndingHost::kind110_wait));
  EXPECT_EQ(m.u32(0x1004000), 0x11111111u);
  EXPECT_FALSE(st.step(&EndingHost::kind110_wait));
  EXPECT_EQ(m.u32(0x1004000), 0u);
  EXPECT_EQ(m.u32(0x10057FC), 0u);
  EXPECT_EQ(m.u32(0x1005800), 0x11111111u);
}

TEST(EndingObjects, StateSevenIdles) {
  EndingStage st;
  st.host.player_st7_idle(kObj);
  // Idling is checked by the routine address left in the object's first word, which is what would
  // run in its next frame.
  EXPECT_EQ(st.m.u32(kObj), 0x55D0u);
}

}  // namespace
