// The villain scientist's two actors, the route chosen by the rescues and
// the faded model of an extended spawn record.
#include <gtest/gtest.h>

#include <bit>
#include <map>
#include <string>
#include <vector>

#include "tests/support/actor_stage.h"

namespace {

using vesk::test::TestHost;
using U = std::uint32_t;
using I = std::int32_t;

// kFlags is the base of a row of bytes, one per flag number, so flag(128) writes 0x51E9C0. The two
// rescue counts are 16-bit values side by side, which is why their addresses differ by 2.
constexpr U kFlags = 0x51E940, kSkipped = 0x520948, kFloor = 0x51EA40;
constexpr U kCreatureType = 0x51FDB4, kRouteFlag = 0x51F270, kRescued = 0x51F424, kAppeared = 0x51F426;

// Keys are the routine addresses that routine() is compared with below; each state the two actors
// pass through needs its entry here.
const std::map<U, vesk::test::ActorStage::Routine> kStates = {
    {0x87D10, &TestHost::kind24_vostrel_wait},  {0x87D80, &TestHost::kind24_vostrel_rise},
    {0x87E20, &TestHost::kind24_vostrel_float}, {0x87F80, &TestHost::vostrelb_wait_scene},
    {0x87FB0, &TestHost::vostrelb_wait_point},  {0x88000, &TestHost::vostrelb_pointing},
    {0x88050, &TestHost::vostrelb_wait_struck}, {0x88090, &TestHost::vostrelb_struck},
    {0x880D0, &TestHost::vostrelb_collapse_a},  {0x88120, &TestHost::vostrelb_collapse_b},
    {0x88180, &TestHost::vostrelb_collapse_c},  {0x881C0, &TestHost::vostrelb_wait_end},
};

struct Actors : ::testing::Test, vesk::test::ActorStage {
  // A floor of -2 differs from both actors' own heights (-66.78 and 0), so a shadow placed on the
  // floor would show up in the log.
  Actors() : ActorStage(kStates) { board.mem.setf32(kFloor, -2.0f); }
  float y() { return board.mem.f32(kObj + 36); }
  void flag(U n, std::uint8_t v = 1) { board.mem.set8(kFlags + n, v); }
  // Floats in the "gx" lines are logged as the decimal value of their bit pattern, so they compare
  // exactly: 1.5f is 0x3FC00000, written 1069547520.
  static std::string bits(float f) { return std::to_string(std::bit_cast<U>(f)); }
};

TEST_F(Actors, KindTwentyFourSinksThirtyUnitsAndEnds) {
  host.kind24_vostrel_morthane(kObj);
  EXPECT_EQ(board.mem.u16(kObj + 204), 60);
  EXPECT_EQ(board.mem.u32(kCreatureType), 60u);
  const float x = 541.0f, y0 = -66.78f, z = 2464.0f;
  // The extra model at his place every frame, his shadow at his own height.
  const std::vector<std::string> drawn{"shadow " + std::to_string(y0), "draw", "gx 5",
                                       "gx 18 " + bits(x) + " " + bits(y0) + " " + bits(z), "model 7033", "gx 6"};
  std::vector<std::string> start{"init 60 298", "type setup"};
  start.insert(start.end(), drawn.begin(), drawn.end());
  EXPECT_EQ(host.log, start);
  EXPECT_EQ(routine(), 0x87D10u);
  frame();
  EXPECT_EQ(routine(), 0x87D10u);
  // Flag 128 releases only the first wait. The second frame after it shows that the next state
  // holds until flag 129.
  flag(128);
  frame();
  EXPECT_EQ(routine(), 0x87D80u);
  frame();
  EXPECT_EQ(routine(), 0x87D80u);
  flag(129);
  host.log.clear();
  frame();
  EXPECT_EQ(host.log.front(), "blend 294 60 10");
  EXPECT_EQ(routine(), 0x87E20u);
  // The sinking: first step -0.01, faster by 0.01 a frame until -0.3 is held.
  float last = y();
  std::vector<float> steps;
  int frames = 0;
  bool drawnLast = true;
  // frame() returns false in the frame that ends the actor, so the body sees drawn frames only and
  // the ending frame is added after the loop. Clearing the log each time leaves just that last
  // frame's lines for the check below.
  while (frame()) {
    ++frames;
    steps.push_back(y() - last);
    last = y();
    ASSERT_EQ(host.log.back(), "gx 6");
    ASSERT_EQ(host.log[host.log.size() - 2], "model 7033");
    ASSERT_EQ(host.log[host.log.size() - 3], "gx 18 " + bits(x) + " " + bits(y()) + " " + bits(z));
    host.log.clear();
    // Stops the loop if the actor never ends, so that a failure does not hang the run.
    ASSERT_LT(frames, 1000);
  }
  ++frames;
  drawnLast = host.count("draw") != 0;
  // Thirty steps growing from 0.01 to 0.30 sink about 4.65 units; the other 25.35 at about 0.3 a
  // frame take 85 more, 115 in all.
  EXPECT_EQ(frames, 115);
  EXPECT_EQ(y(), -96.940254f);
  EXPECT_FALSE(drawnLast) << "the last frame is not drawn";
  EXPECT_EQ(host.log, (std::vector<std::string>{"free parts", "free extras"}));
  EXPECT_NEAR(steps[0], -0.01f, 1e-5f);
  EXPECT_NEAR(steps[1], -0.02f, 1e-5f);
  // The stored speed is compared exactly. The steps get a tolerance because they are differences
  // of heights between -67 and -97, where neighbouring floats lie about 0.0000076 apart.
  EXPECT_EQ(board.mem.f32(kObj + 124), -0.3f);
  EXPECT_NEAR(steps.back(), -0.3f, 1e-5f);
}

TEST_F(Actors, KindTwentyFivePointsIsStruckAndCollapses) {
  host.kind25_vostrelb_morthane(kObj);
  EXPECT_EQ(host.log, (std::vector<std::string>{"init 78 298", "type setup", "shadow 0.000000", "draw"}));
  EXPECT_EQ(board.mem.u32(kCreatureType), 78u);
  EXPECT_EQ(board.mem.f32(kObj + 32), -1112.55f);
  EXPECT_EQ(board.mem.f32(kObj + 40), 2027.59f);
  EXPECT_EQ(board.mem.u32(kObj + 48), 0xC000u);
  // A skip changes nothing; the shadow stays at his own height, not the floor's.
  board.mem.set32(kSkipped, 1);
  EXPECT_TRUE(frame());
  EXPECT_EQ(host.log.back(), "draw");
  EXPECT_EQ(host.log[host.log.size() - 2], "shadow 0.000000");
  flag(128);
  frame();
  EXPECT_EQ(count(), 0u) << "waiting for the scene does not count";
  EXPECT_EQ(routine(), 0x87FB0u);
  flag(129);
  frame();
  EXPECT_EQ(routine(), 0x88000u);
  EXPECT_EQ(count(), 2u) << "the blend's 1, counted";
  // The first of these frames sees a count of 2, so the 75th sees 76.
  EXPECT_EQ(until(0x88000), 75);
  EXPECT_EQ(count(), 76u) << "76 seen, 75 kept and counted";
  frame();
  EXPECT_EQ(count(), 76u) << "the wait for the blow holds it";
  flag(130);
  frame();
  EXPECT_EQ(routine(), 0x88090u);
  frame();
  EXPECT_EQ(routine(), 0x88090u);
  // Without bit 0x10 of +965 the struck state stayed put in the frame before; the test sets the
  // bit by hand to move it on.
  board.mem.set8(kObj + 965, 0x10);
  frame();
  EXPECT_EQ(board.mem.u16(kObj + 208), 665u);
  EXPECT_EQ(routine(), 0x880D0u);
  board.mem.set8(kObj + 965, 0x10);
  host.log.clear();
  frame();
  EXPECT_EQ(host.log.front(), "blend 292 0 5");
  EXPECT_EQ(routine(), 0x88120u);
  host.log.clear();
  EXPECT_EQ(until(0x88120), 350);
  EXPECT_EQ(host.count("blend 293 0 5"), 1);
  // A frame's log closes with the shadow and the draw, so third from the end means the blend
  // belongs to the last frame run.
  EXPECT_EQ(host.log[host.log.size() - 3], "blend 293 0 5") << "in the 350th frame";
  // Same arithmetic as for the pointing: counting from 2, the 24th frame sees 25, and the count
  // then stays there until flag 131.
  EXPECT_EQ(until(0x88180), 24);
  EXPECT_EQ(count(), 25u);
  frame();
  EXPECT_EQ(count(), 25u);
  flag(131);
  host.log.clear();
  EXPECT_FALSE(frame());
  EXPECT_EQ(host.log, (std::vector<std::string>{"free parts", "free extras"}));
}

TEST_F(Actors, TheRouteByTheRescues) {
  struct Case {
    std::uint16_t rescued, appeared;
    std::uint8_t route;
  };
  // Only equal counts give route 1, with 0 of 0 included. The 4 of 3 case shows that the test is
  // for equality, not for "at least".
  for (const Case c : {Case{0, 0, 1}, Case{3, 3, 1}, Case{2, 3, 0}, Case{4, 3, 0}}) {
    board.mem.set16(kRescued, c.rescued);
    board.mem.set16(kAppeared, c.appeared);
    // 7 is neither outcome, so a route that was never written cannot pass for a 0 or a 1.
    board.mem.set8(kRouteFlag, 7);
    EXPECT_THROW(host.kind191_route_by_rescues(kObj), TestHost::Unwind) << "it ends in its first frame";
    EXPECT_EQ(board.mem.u8(kRouteFlag), c.route) << c.rescued << " " << c.appeared;
  }
}

TEST_F(Actors, TheFadedModelDrawsUntilItsFlagIsExactlyOne) {
  constexpr U kParams = 0x561000;
  board.mem.setf32(kParams, 1.5f);
  board.mem.setf32(kParams + 4, 2.0f);
  board.mem.setf32(kParams + 8, 0.5f);
  board.mem.set16(kParams + 12, 12);
  board.mem.set32(kObj + 860, kParams);
  // A nonzero value here lets the check below prove that the first call clears +80.
  board.mem.set32(kObj + 80, 9);
  for (U k = 0; k < 3; ++k) board.mem.setf32(kObj + 32 + 4 * k, 10.0f + static_cast<float>(k));
  board.mem.set32(kObj + 44, 0x100);
  board.mem.set32(kObj + 48, 0x200);
  board.mem.set32(kObj + 52, 0x300);
  host.event_model_fade(kObj);
  // The first call both sets up and draws: the state goes from 0 to 1 and the whole log comes from
  // that one call. The angles go out in reverse order, +52 (768), then +48 (512), then +44 (256).
  EXPECT_EQ(board.mem.s16(kObj + 96), 1);
  EXPECT_EQ(board.mem.u32(kObj + 80), 0u);
  EXPECT_EQ(board.mem.u32(kObj + 84), 1893u);
  EXPECT_EQ(host.log, (std::vector<std::string>{"gx 5", "gx 18 " + bits(10) + " " + bits(11) + " " + bits(12),
                                                "gx 22 768", "gx 21 512", "gx 20 256",
                                                "gx 19 " + bits(1.5f) + " " + bits(2.0f) + " " + bits(0.5f),
                                                "fade 12", "model 1893", "words 0 31 1952", "gx 6"}));
  flag(213, 2);
  host.log.clear();
  host.event_model_fade(kObj);
  EXPECT_EQ(host.log.size(), 10u) << "a flag of 2 keeps it";
  // A state past 1 never ends.
  flag(213, 1);
  board.mem.set16(kObj + 96, 2);
  // With the flag at 1 this call must return normally in state 2; the same flag in state 1 unwinds
  // below.
  host.event_model_fade(kObj);
  board.mem.set16(kObj + 96, 1);
  EXPECT_THROW(host.event_model_fade(kObj), TestHost::Unwind);
}

}  // namespace
