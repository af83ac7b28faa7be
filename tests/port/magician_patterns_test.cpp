// The Magician's state routines: the descent with its title and life bar,
// the flight home and the pattern choice, the fireball volleys, the swoops
// and the lunge, the barrage, the afterimages and the tracker.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>

#include "tests/support/magician_stage.h"

namespace {

using vesk::test::MagicianStage;
using U = std::uint32_t;
using I = std::int32_t;
using F = float;
using G = vesk::port::Game<vesk::port::A>;

constexpr U kFireball = 0x73010, kShot = 0x74150, kHolder = 0x74C70, kAfterimage = 0x75410, kTracker = 0x75530;
constexpr U kLifeBar = 0x52C30, kColour = 0x180248E;

struct MagicianPatterns : MagicianStage {
  void TearDown() override { vesk::port::gBossHold.store(nullptr); }
  // Frames until `done` holds, at most `most`; the frames run.
  template <class Done>
  int until(Done done, int most = 2000) {
    for (int n = 1; n <= most; ++n) {
      frame();
      if (done()) return n;
    }
    return -1;
  }
  std::size_t draws(const char* hook) const {
    return static_cast<std::size_t>(
        std::count_if(host.draws.begin(), host.draws.end(), [&](const auto& d) { return d.hook == hook; }));
  }
  std::vector<U> colours() const {
    std::vector<U> out;
    for (const auto& [at, w] : host.hwWrites)
      if (at == kColour) out.push_back(w);
    return out;
  }
};

// The descent: the title waits for its flag and shows 180 frames, the boss
// sinks at most 0.4 a frame to 3 above the floor, and the fight begins 75
// frames later with the first pattern row.
TEST_F(MagicianPatterns, TheDescentShowsTheTitleSinksAndBeginsTheFight) {
  fight(2);
  mem.setf32(boss + 36, 40.0f);
  for (int k = 0; k < 50; ++k) frame();
  EXPECT_EQ(act(), 1) << "waits for the title's flag";
  EXPECT_TRUE(has(804, 8));
  EXPECT_EQ(mem.u8(kStageFlags + 0x60), 1);
  EXPECT_EQ(mem.u8(kStageFlags + 0x61), 1);
  EXPECT_EQ(draws("sprite_place"), 0u);
  flag(0xD5);
  const int title = until([&] { return draws("sprite_draw") != 0; });
  EXPECT_EQ(title, 180) << "counting the frame it showed";
  EXPECT_EQ(draws("sprite_place"), 2u);
  EXPECT_FLOAT_EQ(f(36), 40.0f - 0.01f) << "it hung while the title showed and sinks from its last frame";
  F last = f(36), most = 0;
  const int sink = until([&] {
    most = std::max(most, last - f(36));
    last = f(36);
    return act() == 4;
  });
  ASSERT_GT(sink, 0);
  EXPECT_LE(most, 0.41f);
  EXPECT_EQ(f(124), 0.0f) << "stopped";
  EXPECT_EQ(f(36), 13.0f) << "3 above the floor";
  EXPECT_EQ(host.tasks(kLifeBar).size(), 1u);
  const int landed = until([&] { return state() == 3; });
  EXPECT_EQ(landed, 74) << "the 75th frame counting the landing";
  EXPECT_EQ(mem.u8(kStageFlags + 0xD6), 1);
  EXPECT_EQ(mem.u8(kStageFlags + 0x61), 0);
  EXPECT_FALSE(has(804, 8));
  EXPECT_EQ(mem.s32(boss + 816), -1);
  EXPECT_EQ(f(920), 13.0f) << "home is where it landed";
  EXPECT_EQ(mem.s16(boss + 102), 1);
  frame();
  EXPECT_EQ(state(), 4) << "row 0 first";
  EXPECT_EQ(mem.s32(boss + 816), 0);
  EXPECT_EQ(colours(), (std::vector<U>{0xFEC0}));
}

// The steady sink is 0.4 a frame.
TEST_F(MagicianPatterns, TheSinkHoldsAtFourTenths) {
  fight(2);
  mem.set16(boss + 96, 3);
  mem.setf32(boss + 36, 100.0f);
  mem.setf32(boss + 136, -0.01f);
  for (int k = 0; k < 60; ++k) frame();
  const F before = f(36);
  frame();
  EXPECT_NEAR(before - f(36), 0.4f, 1e-4f);
  EXPECT_EQ(f(124), -0.4f);
  EXPECT_EQ(f(136), 0.0f);
}

// A row whose state is -1 prints the arcade program's text and sends the
// boss home again to try the same row.
TEST_F(MagicianPatterns, AnEndRowPrintsAndRetries) {
  fight(3, -1);
  mem.set32(0xC69C0, 0xFFFFFFFF);
  mem.set16(boss + 96, 4);
  frame();
  ASSERT_EQ(host.printed.size(), 1u);
  EXPECT_EQ(host.printed[0].first, 0x71F20u);
  EXPECT_EQ(host.cursors, (std::vector<std::pair<I, I>>{{10, 20}}));
  EXPECT_EQ(mem.s32(boss + 816), -1);
  EXPECT_EQ(state(), 3);
  const int trip = until([&] {
    finishMotion();
    return host.printed.size() == 2;
  });
  EXPECT_GT(trip, 60) << "the same trip home: the flinch, 60 frames, the flight";
  EXPECT_EQ(state(), 3);
}

// Volleys 0, 1, 2 in turn from a new hover position each: 2 fireballs of
// one hand (4 with two players), the third always 4 and slow to grow; each
// volley waits for the last one's fireballs to end and for a player.
TEST_F(MagicianPatterns, TheFireballVolleys) {
  struct Case {
    bool twoPlayers;
    std::vector<std::size_t> counts;
  };
  for (const Case& c : {Case{false, {2, 2, 4, 2}}, Case{true, {4, 4, 4, 4}}}) {
    SCOPED_TRACE(c.twoPlayers);
    fight(4);
    mem.set16(kPlayers, c.twoPlayers ? 2 : 1);
    seats(false, false);
    const std::size_t trackers = host.tasks(kTracker).size();
    for (int k = 0; k < 5; ++k) frame();
    EXPECT_EQ(act(), 3) << "at the hover position, no player in play";
    EXPECT_EQ(host.tasks(kTracker).size(), trackers + 1);
    seats(true, c.twoPlayers);
    const std::array<I, 3> motions = {85, 84, 83};
    const std::array<std::vector<U>, 3> kinds = {std::vector<U>{0, 0, 0, 0}, {1, 1, 1, 1}, {0, 0, 1, 1}};
    std::size_t made = host.tasks(kFireball).size();
    for (std::size_t v = 0; v < c.counts.size(); ++v) {
      frame();  // from act 3, or from act 1 to a new hover position and there at once
      const auto balls = host.tasks(kFireball);
      ASSERT_EQ(balls.size() - made, c.counts[v]) << "volley " << v;
      EXPECT_EQ(motion(), motions[v % 3]);
      EXPECT_EQ(mem.s32(boss + 796), static_cast<I>(c.counts[v]));
      for (std::size_t k = made; k < balls.size(); ++k) {
        const U b = balls[k];
        EXPECT_EQ(mem.u32(b + 800), kinds[v % 3][k - made]);
        EXPECT_EQ(mem.s32(b + 820), static_cast<I>(k - made + 1)) << "numbered in the volley";
        EXPECT_EQ(mem.s32(b + 816), v % 3 == 2 ? 35 : 0);
        EXPECT_EQ(mem.s32(b + 752), mem.u32(b + 800) == 2 ? 7 : 6);
      }
      made = balls.size();
      finishMotion();
      frame();
      EXPECT_EQ(act(), 6);
      frame();
      EXPECT_EQ(act(), 6) << "the volley's fireballs fly";
      mem.set32(boss + 796, 0);
      frame();
      EXPECT_EQ(act(), 1);
    }
    const I hover = mem.s32(boss + 800);
    EXPECT_EQ(f(928), 100.0f + static_cast<F>(hover));
    EXPECT_EQ(f(932), 50.0f);
  }
}

// A hover step goes to a neighbour of the four positions, wrapping at both
// ends.
TEST_F(MagicianPatterns, HoverStepsToANeighbour) {
  fight(4);
  for (int k = 0; k < 64; ++k) {
    const I before = mem.s32(boss + 800);
    host.magician_hover_next(boss, kSwoopHover);
    const I after = mem.s32(boss + 800);
    ASSERT_GE(after, 0);
    ASSERT_LE(after, 3);
    const I step = (after - before + 4) % 4;
    EXPECT_TRUE(step == 1 || step == 3) << before << " to " << after;
    EXPECT_EQ(f(928), -100.0f - static_cast<F>(after));
  }
}

// Swoops of a series (2, then 3) in red, then the lunge; held by the typing
// mode, a series' end adds swoops and no lunge.
TEST_F(MagicianPatterns, SwoopSeriesEndInALungeUnlessHeld) {
  for (bool held : {false, true}) {
    SCOPED_TRACE(held);
    vesk::port::gBossHold.store(held ? +[](U) { return true; } : nullptr);
    fight(5, 1);
    seats(true, false);
    host.hwWrites.clear();
    int swoops = 0;
    for (int n = 0; n < 200 && act() < 10; ++n) {
      frame();
      if (act() == 3) ++swoops, mem.set32(boss + 748, 1);  // the wait ends next frame
    }
    if (held) {
      EXPECT_LT(act(), 10) << "no lunge";
      EXPECT_GT(swoops, 2);
    } else {
      EXPECT_EQ(act(), 10);
      EXPECT_EQ(swoops, 1) << "the first swoop of 2 ends the series: n reaches 2";
      EXPECT_EQ(mem.s32(boss + 812), 1) << "the next series";
    }
    EXPECT_EQ(colours().front(), 0x801Fu);
  }
}

// The lunge: the strike motion starts once the flight left is 74.8 frames or
// less, from frame 15 when aggressive and 9 when calm; at its frame 47 the
// seats in play are hit once; its end plays the cue and the swoops again.
TEST_F(MagicianPatterns, TheLungeStrikesTheSeatsInPlay) {
  struct Case {
    I aggression, startFrame;
    F speed;
  };
  for (const Case& c : {Case{1, 15, 2.0f}, Case{0, 9, 1.0f}}) {
    SCOPED_TRACE(c.aggression);
    fight(5, 1);
    seats(true, false);
    mem.setf32(kCamera, 0.0f);
    mem.setf32(kCamera + 4, 0.0f);
    mem.setf32(kCamera + 8, 0.0f);
    mem.set16(boss + 102, static_cast<std::uint16_t>(c.aggression));
    host.magician_lunge_setup(boss);
    EXPECT_EQ(f(928), 0.0f);
    EXPECT_EQ(f(932), 5.0f);
    EXPECT_EQ(f(936), 4.0f) << "four along the view from five above the camera";
    EXPECT_EQ(f(844), c.speed);
    EXPECT_EQ(mem.u32(boss + 776), 1u);
    mem.set16(boss + 96, 11);
    // 75 frames away: not yet; 74.5: the strike.
    mem.setf32(boss + 32, 0.0f);
    mem.setf32(boss + 36, 5.0f);
    mem.setf32(boss + 40, 4.0f + 75.0f * c.speed);
    host.magician_lunge(boss);
    EXPECT_EQ(motion(), 86);
    EXPECT_NEAR(f(128), -c.speed, 1e-4f);
    mem.setf32(boss + 40, 4.0f + 74.5f * c.speed);
    host.magician_lunge(boss);
    EXPECT_EQ(motion(), 66);
    EXPECT_EQ(mem.s16(boss + 212), c.startFrame);
    ASSERT_EQ(mem.s32(boss + 796), 1) << "a fireball in the hand";
    EXPECT_EQ(mem.u32(host.tasks(kFireball).back() + 800), 2u);
    host.cues.clear();
    for (I f : {46, 47, 48}) {
      setFrame(f);
      host.magician_lunge(boss);
    }
    EXPECT_EQ(host.count(0xA01463), 1u);
    EXPECT_EQ(host.playerHits, (std::vector<std::array<I, 3>>{{0, 1, 4}})) << "seat 1 is not in play";
    EXPECT_EQ(f(128), 0.0f) << "it halts where the strike caught it";
    finishMotion();
    host.magician_lunge(boss);
    EXPECT_EQ(host.count(0xA01466), 1u);
    EXPECT_EQ(motion(), 86);
    EXPECT_EQ(act(), 1);
    host.playerHits.clear();
  }
}

// The lunge count runs 0 to 7 and back to 0.
TEST_F(MagicianPatterns, TheLungeCountCycles) {
  fight(5, 1);
  std::vector<U> counts;
  for (int k = 0; k < 9; ++k) {
    host.magician_lunge_setup(boss);
    counts.push_back(mem.u32(boss + 776));
  }
  EXPECT_EQ(counts, (std::vector<U>{1, 2, 3, 4, 5, 6, 7, 0, 1}));
}

// A volley fires one shot every third frame from frame 61 of its motion, at
// most spawn +19 alive, with one holder; then 300 frames of rest, and the
// next volley waits for every shot to end.
TEST_F(MagicianPatterns, TheBarrageFiresEveryThirdFrameAndRests) {
  fight(6, 2);
  seats(true, false);
  frame();
  EXPECT_EQ(motion(), 90);
  EXPECT_EQ(mem.s32(boss + 812), 0);
  std::vector<int> fired;
  for (int n = 1; n <= 20; ++n) {
    setFrame(n < 6 ? 60 : 61);
    const auto before = host.tasks(kShot).size();
    frame();
    if (host.tasks(kShot).size() != before) fired.push_back(n);
  }
  // The first frame of the volley counted 1; counts 3k come at frames 3k - 1.
  EXPECT_EQ(fired, (std::vector<int>{8, 11, 14, 17})) << "from frame 61, at most 4 alive";
  EXPECT_EQ(mem.s32(boss + 796), 4);
  EXPECT_EQ(host.tasks(kHolder).size(), 1u);
  for (U shot : host.tasks(kShot)) {
    EXPECT_EQ(mem.u32(shot + 860), boss);
    EXPECT_EQ(mem.s16(shot + 112), 2);
    EXPECT_EQ(mem.u32(shot + 84), 7456u);
  }
  host.cues.clear();
  setFrame(245);
  frame();
  EXPECT_EQ(host.count(0xA01475), 1u);
  finishMotion();
  frame();
  EXPECT_EQ(motion(), 92);
  EXPECT_EQ(act(), 3);
  const int rest = until([&] { return act() == 1; });
  EXPECT_EQ(rest, 299) << "300 frames counting the motion's end";
  EXPECT_EQ(motion(), 86);
  frame();
  EXPECT_EQ(act(), 1) << "shots still alive";
  mem.set32(boss + 796, 0);
  frame();
  EXPECT_EQ(motion(), 90);
  EXPECT_EQ(mem.s32(boss + 812), 1);
}

// Volleys 0 to 7, then 1 to 7 again.
TEST_F(MagicianPatterns, TheBarrageVolleysCycleFromOne) {
  fight(6, 2);
  seats(true, false);
  std::vector<I> volleys;
  frame();
  for (int k = 0; k < 9; ++k) {
    volleys.push_back(mem.s32(boss + 812));
    mem.set32(boss + 796, 0);
    mem.set16(boss + 96, 1);
    frame();
  }
  EXPECT_EQ(volleys, (std::vector<I>{0, 1, 2, 3, 4, 5, 6, 7, 1}));
}

// An afterimage is drawn 32 frames at fades 250 down to 95 and ends in its
// 33rd; flights leave one every spawn +15 frames.
TEST_F(MagicianPatterns, AfterimagesFadeAndEnd) {
  fight(3, 0);
  mem.set16(boss + 96, 3);
  mem.setf32(boss + 916, 500.0f);  // home far away
  for (int k = 0; k < 3; ++k) frame();
  mem.setf32(boss + 724, 7.0f);  // where the last frame drew it
  for (int k = 0; k < 5; ++k) frame();
  const auto images = host.tasks(kAfterimage);
  ASSERT_EQ(images.size(), 2u) << "frames 4 and 8 of the flight";
  const U image = images[0];
  EXPECT_EQ(mem.f32(image + 32), 7.0f) << "at the drawn position";
  EXPECT_EQ(mem.u32(image + 84), 7200u);
  EXPECT_EQ(mem.s16(image + 736), 255);
  host.models.clear();
  std::vector<I> fades;
  while (host.runOn(&G::magician_afterimage, image)) fades.push_back(mem.s16(image + 736));
  ASSERT_EQ(fades.size(), 32u);
  EXPECT_EQ(fades.front(), 250);
  EXPECT_EQ(fades.back(), 95);
  EXPECT_EQ(host.models, std::vector<U>(32, 7200));
}

// The tracker jumps to the boss's drawn position every (frames + 1) x steps
// frames, and ends with a lunge or a pattern change.
TEST_F(MagicianPatterns, TheTrackerJumpsAndEnds) {
  struct Case {
    const char* what;
    void (*end)(vesk::port::Mem&, U boss);
  };
  const Case cases[] = {
      {"a lunge", [](vesk::port::Mem& m, U b) { m.set16(b + 92, 5), m.set16(b + 96, 10); }},
      {"a pattern change", [](vesk::port::Mem& m, U b) { m.set32(b + 816, 2); }},
      {"no hit points", [](vesk::port::Mem& m, U b) { m.set16(b + 112, 0); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    fight(4, 0);
    host.magician_tracker_spawn(boss);
    const U tracker = host.tasks(kTracker).back();
    EXPECT_EQ(mem.u32(boss + 772), 1u);
    std::vector<int> jumps;
    for (int n = 1; n <= 24; ++n) {
      mem.setf32(boss + 724, static_cast<F>(n));
      ASSERT_TRUE(host.runOn(&G::magician_tracker, tracker));
      if (mem.f32(tracker + 32) == static_cast<F>(n)) jumps.push_back(n);
      EXPECT_EQ(mem.f32(tracker + 724), mem.f32(tracker + 32));
    }
    EXPECT_EQ(jumps, (std::vector<int>{8, 16, 24})) << "every (3 + 1) x 2 frames";
    c.end(mem, boss);
    EXPECT_FALSE(host.runOn(&G::magician_tracker, tracker));
    EXPECT_EQ(mem.u32(boss + 772), 0u);
    EXPECT_EQ(mem.u32(tracker + 88) & 1, 0u);
  }
}

}  // namespace
