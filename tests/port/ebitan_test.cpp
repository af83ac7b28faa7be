// The ebitan: the slider's crawl, slide and fall without counts or harm;
// the counted creature's chapter-1 road (approach, strike, drop) and the
// other chapters' (one strike, removal past the players); the kill, its
// score and the counters; the 120 frames of dying.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "tests/support/creature_host.h"

namespace {

using U = std::uint32_t;
using I = std::int32_t;
using F = float;

constexpr U kSpawn = 0x61240, kFrame = 0x613D0, kDying = 0x61C10;
constexpr U kCount = 0x51FB30, kLive = 0x520792, kChapter = 0x51F9D1, kArea = 0x51F9D0, kPresent = 0x51F4A4;
constexpr U kLoneSeat = 0x51F700, kRand = 0x53E380;

struct Ebitan : vesk::test::CreatureTest<vesk::test::PropCreatureHost> {
  void SetUp() override {
    m.set32(0x51F628, 2);  // the in-game camera: shots count
    m.set16(kPresent, 2);
    host.define(kFrame, "alive", [this](U t) { host.kind150_ebitan_slide_frame(t); });
    host.define(kDying, "dying", [this](U t) { host.kind150_ebitan_slide_dying(t); });
    // The shots in these tests hit part 3, so a blend to motion 2001 is the sign that a hit was
    // noticed.
    m.set32(0xC5560 + 4 * 3, 2001);  // the hit motion of part 3
  }
  U ebitan(I setup, F x, F y = 0.0f, I life = 5) {
    const U t = host.task_create(kSpawn, 968);
    host.task_clear_work(t);
    m.set32(t + 88, 1);
    m.set16(t + 100, static_cast<std::uint16_t>(setup));
    m.set16(t + 112, static_cast<std::uint16_t>(life));
    m.set16(t + 204, 7);
    m.set32(t + 200, kShotBody);
    m.set8(t + 743, 0xFF);  // no attack place (the host's take gives none)
    m.setf32(t + 32, x);
    m.setf32(t + 36, y);
    host.kind150_ebitan_slide(t);
    return t;
  }
  // Frames of the alive routine until the state changes from s (at most limit).
  int framesIn(U t, std::int16_t s, int limit = 3000) {
    // The frame that leaves state s is counted as well. The loop also stops when the creature
    // changes to its dying routine, whatever its state then says, and a result equal to the limit
    // can mean it never left.
    int n = 0;
    while (m.u32(t) == kFrame && m.s16(t + 92) == s && n < limit) {
      if (!frame(t)) break;
      ++n;
    }
    return n;
  }
  long cues(U code) const { return std::count(host.cues.begin(), host.cues.end(), code); }
};

TEST_F(Ebitan, TheSliderTakesHitsButNeverDiesCountsOrStrikes) {
  m.set16(kCount, 4);
  m.set16(kLive, 4);
  m.set32(host.seat_record(0) + 8, 100);
  const U t = ebitan(2, 60.0f);
  EXPECT_EQ(host.callsOf("take place"), 0);
  int frames = 0;
  // Each frame brings a shot of 8 against 5 hit points, so any loss of hit points would show at
  // once. The counters were set to 4 before the spawn, which also proves that the spawn adds
  // nothing.
  while (m.u32(t) == kFrame && frames < 2000) {
    shoot(t, 3, 8);
    ASSERT_TRUE(frame(t));
    ++frames;
  }
  EXPECT_EQ(m.u32(t), kDying) << "the fall below -198 ends in the dying routine";
  EXPECT_LT(m.f32(t + 36), -198.0f);
  EXPECT_EQ(m.s16(t + 112), 5) << "never loses hit points";
  EXPECT_GT(host.callsOf("set_motion_blend 2001 8 8"), 0) << "yet reacts to part hits";
  EXPECT_EQ(m.u32(host.seat_record(0) + 8), 100u);
  EXPECT_EQ(m.s16(kCount), 4);
  EXPECT_EQ(m.s16(kLive), 4);
  EXPECT_TRUE(host.hits.empty());
  EXPECT_EQ(cues(0xA01223), 1) << "over the edge";
}

TEST_F(Ebitan, TheSliderCrawlsTipsSlidesAndFalls) {
  const U t = ebitan(2, 60.2f);
  const U seed = m.u32(kRand);
  // The way is 8.2, which 0.4 divides into 20.5 steps, so the 21st frame ends at 51.8 and leaves
  // the state.
  EXPECT_EQ(framesIn(t, 1), 21) << "0.4 a frame from 60.2 to below 52";
  EXPECT_EQ(host.callsOf("set_motion_blend 151 0 8"), 1);
  EXPECT_EQ(m.f32(t + 124), 0.0f);
  // Five frames reach 58.2 and the sixth 57.8, so frames 6 to 21 tip it: 16 frames of -256.
  EXPECT_EQ(m.s32(t + 44), -16 * 256) << "tipping below x 58";
  framesIn(t, 2);
  EXPECT_EQ(m.s16(t + 92), 3);
  EXPECT_LT(m.f32(t + 36), -150.2f);
  // From -4096, 51 frames of 256 give 8960, still short of 9101; the 52nd gives 9216 and the turn
  // stops there.
  EXPECT_EQ(m.s32(t + 44), -16 * 256 + 52 * 256) << "turned up 256 a frame to past 9101";
  framesIn(t, 3);
  EXPECT_EQ(m.u32(t), kDying);
  EXPECT_EQ(m.u32(kRand), seed) << "no draws";
}

struct EbitanRoad : Ebitan {
  void SetUp() override {
    Ebitan::SetUp();
    m.set16(kCount, 0);
    m.set16(kLive, 0);
  }
};

TEST_F(EbitanRoad, ChapterOneApproachesStrikesAndDrops) {
  m.set8(kChapter, 1);
  for (std::int16_t players : {2, 1}) {
    SCOPED_TRACE(players);
    host.hits.clear();
    host.cues.clear();
    m.set16(kPresent, static_cast<std::uint16_t>(players));
    m.set8(kLoneSeat, 3);
    // Each round must bring both counters back to 0 by its end, because the next spawn is expected
    // to raise the count to exactly 1.
    const U t = ebitan(0, 100.0f);
    EXPECT_EQ(m.s16(kCount), 1);
    EXPECT_FLOAT_EQ(m.f32(t + 132), -0.022f);
    framesIn(t, 1);
    EXPECT_EQ(m.s16(t + 92), 4);
    EXPECT_LT(m.f32(t + 32), 86.0f);
    framesIn(t, 4);
    EXPECT_EQ(m.s16(t + 92), 3);
    EXPECT_LT(m.f32(t + 32), 50.0f);
    EXPECT_EQ(host.hits, std::vector<std::string>{players == 2 ? "1 0" : "3 0"}) << "1 - set-up, or the lone seat";
    EXPECT_EQ(cues(0xA01254), 1);
    EXPECT_EQ(m.u8(t + 744), 0xFF);
    EXPECT_EQ(host.callsOf("free place"), 0) << "held no place";
    framesIn(t, 3);
    EXPECT_EQ(m.u32(t), kDying);
    EXPECT_LT(m.f32(t + 36), -150.0f);
    EXPECT_EQ(m.s16(kCount), 0) << "uncounted at the drop";
    EXPECT_EQ(m.s16(kLive), 0);
  }
}

TEST_F(EbitanRoad, ChapterOneSetUpOneWaitsFiftyFrames) {
  m.set8(kChapter, 1);
  const U t = ebitan(1, 100.0f);
  EXPECT_EQ(host.callsOf("body_init 7 142"), 1);
  EXPECT_EQ(m.s16(t + 92), 0);
  EXPECT_EQ(framesIn(t, 0), 50);
  EXPECT_EQ(host.callsOf("set_motion_blend 167 8 8"), 1);
  EXPECT_FLOAT_EQ(m.f32(t + 132), -0.015f);
}

TEST_F(EbitanRoad, ElsewhereOneStrikeAndRemovalPastThePlayers) {
  struct Case {
    I setup;
    std::int16_t players;
    std::vector<std::string> hits;
  };
  // Set-up 5 names a seat no player has: the cue plays, nobody is hurt.
  const Case cases[] = {{0, 2, {"0 0"}}, {1, 2, {"1 0"}}, {0, 1, {"1 0"}}, {5, 2, {}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.setup << " " << c.players);
    host.hits.clear();
    host.cues.clear();
    m.set16(kPresent, static_cast<std::uint16_t>(c.players));
    m.set8(kLoneSeat, 1);
    const U t = ebitan(c.setup, 440.0f);
    framesIn(t, 1);
    EXPECT_EQ(m.s16(t + 92), 5);
    // The turning point depends on the set-up: 430 for set-up 0, 425 for set-up 1 and 405 for
    // set-up 5.
    EXPECT_LT(m.f32(t + 32), 425.0f + 5.0f * static_cast<F>(1 - c.setup));
    EXPECT_EQ(m.u32(t + 44), 0xE000u);
    int n = 0;
    while (frame(t) && n < 1000) ++n;
    // With two players the seat here is the set-up itself, unlike chapter 1, where it is 1 minus
    // the set-up. A lone player is hit at kLoneSeat in both.
    EXPECT_EQ(host.hits, c.hits);
    EXPECT_EQ(cues(0xA01254), 1) << "once";
    EXPECT_LT(m.f32(t + 32), 380.0f);
    EXPECT_EQ(m.s16(kCount), 0);
    EXPECT_EQ(m.u32(t + 88) & 1, 0u);
  }
}

TEST_F(EbitanRoad, AKillPaysEightyAndDiesInOneHundredTwentyFrames) {
  m.set32(host.seat_record(0) + 8, static_cast<U>(-100));
  m.set16(kLive, 2);
  m.set16(kCount, 2);
  const U t = ebitan(0, 440.0f);
  shoot(t, 3, 8);
  ASSERT_TRUE(frame(t));
  EXPECT_EQ(m.u32(t), kDying);
  EXPECT_EQ(m.s32(host.seat_record(0) + 8), 0) << "-100 + 80 is kept at 0";
  EXPECT_EQ(m.s16(kLive), 2) << "3 at the spawn, 2 at the death";
  EXPECT_NE(m.u32(t + 88) & (1u << 20), 0u);
  EXPECT_EQ(host.callsOf("set_motion_blend 147 8 8"), 1);
  // The dying: drawn every frame until the motion reaches frame 78, then on
  // odd counts; 120 frames, in the depth list to the last but one.
  const long before = host.callsOf("object_draw");
  std::vector<int> drawn;
  int n = 0;
  for (;;) {
    // Nothing in this test moves the motion on to frame 78, so it is written by hand before the
    // frame with index 30. Being even, that frame is the first one left undrawn.
    if (n == 30) m.set16(t + 244, 78);
    const long d = host.callsOf("object_draw");
    const bool alive = frame(t);
    drawn.push_back(static_cast<int>(host.callsOf("object_draw") - d));
    ++n;
    if (!alive || n > 200) break;
  }
  ASSERT_EQ(drawn.size(), 120u);
  for (int k = 0; k < 120; ++k) EXPECT_EQ(drawn[k], k < 30 || k % 2 == 1 ? 1 : 0) << k;
  EXPECT_GT(host.callsOf("object_draw"), before);
  EXPECT_EQ(m.s16(kLive), 2) << "no second uncount";
}

TEST_F(EbitanRoad, KilledInTheSwitchFrameItKeepsItsState) {
  m.set8(kChapter, 1);
  const U t = ebitan(0, 86.0f + 0.01f);
  // From speed 0 the acceleration of -0.022 moves it from 86.01 to 85.988, just past the line at
  // 86, so without the shot this frame would switch to state 4.
  m.setf32(t + 120, 0.0f);
  shoot(t, 3, 8);
  ASSERT_TRUE(frame(t));
  EXPECT_LT(m.f32(t + 32), 86.0f) << "the move still ran";
  EXPECT_EQ(m.s16(t + 92), 1) << "no switch to the approach while dying";
  EXPECT_EQ(m.u32(t), kDying);
}

TEST_F(EbitanRoad, WithNoLiveCountDyingChangesNoCounter) {
  const U t = ebitan(0, 440.0f);
  // The live count is cleared after the spawn has raised it. A death must then leave it at 0
  // instead of taking it to -1, and must leave the other counter and flag bit 20 alone too.
  m.set16(kLive, 0);
  m.set16(kCount, 3);
  shoot(t, 3, 8);
  ASSERT_TRUE(frame(t));
  EXPECT_EQ(m.u32(t), kDying);
  EXPECT_EQ(m.s16(kLive), 0);
  EXPECT_EQ(m.s16(kCount), 3);
  EXPECT_EQ(m.u32(t + 88) & (1u << 20), 0u);
}

}  // namespace
