// The Hangedman's intros, death and captives: the Chapter 2 intro's timeline,
// its sound task, the rematch's opening, the death fall with its explosion
// and blinking out, and the two captives carried, dropped and pushed aside.
#include <gtest/gtest.h>

#include <map>

#include "tests/support/hangedman_stage.h"

namespace {

using vesk::test::HangedmanStage;
using U = std::uint32_t;
using I = std::int32_t;
using F = float;
using G = vesk::port::Game<vesk::port::A>;

constexpr U kReleased = 0x51EA0A, kPushed = 0x51EA03, kCameraFree = 0x51EA04, kFightBegun = 0x51EA00;
constexpr U kCameraHold = 0x51FE24, kEye = 0x51EAB0, kAim = 0x51EAC8, kSlot = 0x51F620;

struct HangedmanIntro : HangedmanStage {};

// Counting the first frame as 0: the captives drop at 364, the push at 393,
// the title 527 to 706 with its cue at 557, the life bar and events 1 and 2
// around it, the flap from 707.
TEST_F(HangedmanIntro, TheChapterTwoIntroTimeline) {
  host.bossMode = 1;
  fight(3);
  mem.setf32(kEye, 5);
  mem.setf32(kEye + 4, 6);
  mem.setf32(kEye + 8, 7);
  std::map<std::string, int> at;
  const auto mark = [&](const std::string& what, bool now, int frame) {
    if (now && !at.count(what)) at[what] = frame;
  };
  int frame = 0;
  for (; state() == 3 && frame < 1000; ++frame) {
    const std::size_t cues = host.cues.size();
    run(&G::hangedman_intro);
    mark("released", mem.u8(kReleased) == 1, frame);
    mark("pushed", mem.u8(kPushed) == 1, frame);
    mark("held camera", mem.u32(kCameraHold) == 1, frame);
    mark("title", !host.draws.empty() && host.draws.back().hook == "sprite_place", frame);
    mark("event 1", (host.bossEvents & 1) != 0, frame);
    mark("event 2", (host.bossEvents & 2) != 0, frame);
    mark("life bar", !host.tasks(kLifeBar).empty(), frame);
    mark("begun", mem.u8(kFightBegun) == 1, frame);
    for (std::size_t k = cues; k < host.cues.size(); ++k)
      if (host.cues[k] == 0xA01263 && frame > 100) mark("title cue", true, frame);
  }
  EXPECT_EQ(frame, 707) << "the intro ends at frame 706";
  EXPECT_EQ(at["released"], 364);
  EXPECT_EQ(at["pushed"], 393);
  EXPECT_EQ(at["held camera"], 393);
  EXPECT_EQ(at["title"], 527);
  EXPECT_EQ(at["event 1"], 527);
  EXPECT_EQ(at["title cue"], 557);
  EXPECT_EQ(at["event 2"], 706);
  EXPECT_EQ(at["life bar"], 706);
  EXPECT_EQ(at["begun"], 706);
  EXPECT_EQ(state(), 4);
  EXPECT_EQ(mem.s32(boss + 800), 0);
  EXPECT_EQ(mem.s16(boss + 102), 1) << "the aggression set afresh";
  EXPECT_EQ(mem.u32(kCameraHold), 0u);
  EXPECT_EQ((std::array<F, 3>{mem.f32(kEye), mem.f32(kEye + 4), mem.f32(kEye + 8)}), (std::array<F, 3>{5, 6, 7}))
      << "the eye given back";
  EXPECT_EQ(host.voices, (std::vector<I>{31, 32}));
  EXPECT_EQ(host.tasks(kIntroSound).size(), 1u);
  std::size_t drawn = 0;
  for (const auto& d : host.draws) drawn += d.hook == "sprite_draw";
  EXPECT_EQ(drawn, 2u) << "the title taken away";
}

// The intro's sound task sounds every 60 frames from its countdown and ends
// once it is below 0.
TEST_F(HangedmanIntro, TheSoundTaskCountsDown) {
  struct Case {
    U n;
    std::size_t sounds;
    int frames;
  };
  for (const Case& c : {Case{0, 0, 1}, Case{1, 2, 62}, Case{10, 11, 611}}) {
    SCOPED_TRACE(c.n);
    SetUp();
    host.hangedman_intro_effect_spawn(c.n);
    const U task = host.tasks(kIntroSound).back();
    int frames = 0;
    while (frames < 1000) {
      ++frames;
      if (!run(&G::hangedman_intro_effect, task)) break;
    }
    EXPECT_EQ(frames, c.frames);
    EXPECT_EQ(host.count(0xA01352), c.sounds);
  }
}

// The rematch opens without a title or events: 180 frames, or at once on
// the host path, then the life bar and the flap.
TEST_F(HangedmanIntro, TheRematchOpening) {
  for (bool onHost : kPaths) {
    SCOPED_TRACE(onHost ? "host" : "arcade");
    SetUp();
    hostPath(onHost);
    spawn(560);
    enter(2, 3);
    int frames = 0;
    for (; state() == 14 && frames < 400; ++frames) run(&G::hangedman_rematch_intro);
    EXPECT_EQ(frames, onHost ? 1 : 180);
    EXPECT_EQ(state(), 4);
    EXPECT_EQ(host.tasks(kLifeBar).size(), 1u);
    EXPECT_EQ(host.bossEvents, 0);
    EXPECT_TRUE(host.draws.empty());
    EXPECT_EQ(hp(), 560);
  }
}

// The death: event 4, 1500 points, a fall re-measuring the ground, the
// landing's explosion, the blinking (the last 90 frames hidden), event 8.
TEST_F(HangedmanIntro, TheDeathFallAndBlinkingOut) {
  struct Case {
    const char* name;
    int chapter;
    bool bossMode;
    int blink;
  };
  for (const Case& c : {Case{"Chapter 2", 1, false, 180}, Case{"Chapter 4", 3, false, 180},
                        Case{"boss mode", 1, true, 270}}) {
    SCOPED_TRACE(c.name);
    SetUp();
    host.bossMode = c.bossMode ? 1 : 0;
    enter(1, c.chapter);
    to(13);
    mem.set16(kEnemyCount, 1);
    mem.set16(kLiveEnemies, 2);
    mem.set8(boss + 744, 0);
    place(10, 100, 20);
    host.ground = -20;
    const int events4 = host.bossEvent4Count;
    frame();
    EXPECT_EQ(host.bossEvent4Count, events4 + 1);
    EXPECT_EQ(host.kills, (std::vector<std::pair<U, I>>{{boss, 1500}}));
    EXPECT_EQ(mem.u16(kLiveEnemies), 1);
    EXPECT_EQ(mem.u8(boss + 744), 255);
    EXPECT_EQ(motion(), 31);
    EXPECT_EQ(host.count(0xA00002), c.chapter == 1 ? 1u : 0u);
    EXPECT_EQ(host.count(0xA0131C), 1u);
    EXPECT_GT(f(36), 100.0f) << "0.5 up first";
    host.ground = -60;  // lower ground under the falling body
    int frames = 0;
    for (; step() == 2 && frames < 2000; ++frames) frame();
    EXPECT_LE(f(36), -60.0f) << "falls to the ground measured last";
    EXPECT_EQ(host.count(0xA0123A), 1u);
    ASSERT_EQ(host.tasks(kExplosion).size(), 1u);
    const U blast = host.tasks(kExplosion)[0];
    EXPECT_EQ(mem.f32(blast + 36), -60.0f);
    EXPECT_EQ(mem.s32(blast + 84), 3385);
    int shown = 0, hiddenTail = 0, blinkFrames = 1;  // the landing frame blinks too
    bool alive = true;
    while (alive && blinkFrames < 400) {
      const bool visible = (flags() & 0x2000000) == 0;
      shown += visible;
      hiddenTail = visible ? 0 : hiddenTail + 1;
      alive = frame();
      ++blinkFrames;
    }
    EXPECT_FALSE(alive);
    EXPECT_EQ(blinkFrames, c.blink);
    EXPECT_EQ(hiddenTail, 90 - 1) << "the last 90 frames hidden";
    EXPECT_EQ(shown, (c.blink - 90) / 2);
    EXPECT_EQ(mem.u16(kEnemyCount), 0);
    EXPECT_EQ((host.bossEvents & 8) != 0, c.bossMode);
  }
}

// The cut-scene viewer's replay of the defeat starts the body beside the
// current camera slot's aim.
TEST_F(HangedmanIntro, AStagedDefeatStartsAtTheCamerasAim) {
  for (std::uint8_t staged : {0, 1}) {
    SetUp();
    host.stagedDefeat = staged;
    fight(13);
    place(1, 2, 3);
    mem.set32(kSlot, 2);
    mem.setf32(kAim + 2 * 340, 100);
    mem.setf32(kAim + 8 + 2 * 340, -40);
    frame();
    EXPECT_EQ(f(32), staged ? 150.0f : 1.0f);
    EXPECT_EQ(f(40), staged ? 10.0f : 3.0f);
  }
}

// The explosion draws models 3386 to 3415, one a frame, then ends.
TEST_F(HangedmanIntro, TheExplosionPlaysItsModels) {
  fight(13);
  host.hangedman_death_effect(boss);
  const U blast = host.tasks(kExplosion).back();
  std::vector<U> models;
  host.coproCalls.clear();
  int frames = 0;
  for (; frames < 100 && run(&G::hangedman_explosion, blast); ++frames) models.push_back(mem.u32(blast + 84));
  EXPECT_EQ(frames, 30);
  EXPECT_EQ(models.front(), 3386u);
  EXPECT_EQ(models.back(), 3415u);
  EXPECT_EQ(host.coproCalls.front().fn, 5);
}

// The captives hang under the boss until released; the push moves both and
// changes the first's motion; only the second pulls the camera, and only
// until its flag; each is removed once its next height is below -600.
TEST_F(HangedmanIntro, TheCaptives) {
  fight(3);
  const auto captives = host.tasks(kCaptive);
  ASSERT_EQ(captives.size(), 2u);
  const U first = captives[0], second = captives[1];
  EXPECT_EQ(mem.s16(first + 204), 26);
  EXPECT_EQ(mem.s16(second + 204), 17);
  EXPECT_EQ(mem.u32(second + 48), 0x8000u);
  for (const U c : captives) EXPECT_EQ(mem.s16(c + 736), 225) << "drawn faded";
  for (U k = 0; k < 3; ++k) mem.setf32(boss + 724 + 4 * k, 100 + 10.0f * static_cast<F>(k));
  run(&G::hangedman_captive_frame, first);
  EXPECT_EQ((std::array<F, 3>{mem.f32(first + 32), mem.f32(first + 36), mem.f32(first + 40)}),
            (std::array<F, 3>{92, 86, 120}));
  mem.set8(kReleased, 1);
  run(&G::hangedman_captive_frame, first);
  run(&G::hangedman_captive_frame, second);
  EXPECT_EQ(mem.s16(first + 96), 1);
  EXPECT_LT(mem.f32(first + 124), 0.0f) << "falling";
  EXPECT_TRUE(host.cues.empty());
  mem.setf32(boss + 36, 40);
  mem.set8(kPushed, 1);
  const F x2 = mem.f32(second + 32);
  run(&G::hangedman_captive_frame, first);
  run(&G::hangedman_captive_frame, second);
  EXPECT_EQ(host.cues, (std::vector<U>{0xA0132B, 0xA0133D}));
  EXPECT_EQ(mem.s16(first + 208), 389);
  EXPECT_NE(mem.s16(second + 208), 389);
  EXPECT_EQ(mem.f32(second + 32), x2 + 50);
  EXPECT_EQ(mem.f32(kEye), x2) << "the eye over the second captive before its push";
  EXPECT_EQ(mem.f32(kEye + 4), 30.0f);
  EXPECT_EQ(mem.f32(kAim + 4), -600.0f);
  mem.set8(kCameraFree, 1);
  mem.setf32(kEye, 0);
  run(&G::hangedman_captive_frame, second);
  EXPECT_EQ(mem.f32(kEye), 0.0f) << "free again";
  EXPECT_EQ(host.cues.size(), 2u) << "each sounds once";
  // Removed by the next height, not the height alone.
  mem.setf32(first + 36, -598);
  mem.setf32(first + 124, -0.9f);
  mem.setf32(first + 136, 0);
  EXPECT_TRUE(run(&G::hangedman_captive_frame, first)) << "-598.9 and -0.9 make -599.8";
  mem.setf32(first + 124, -1.0f);
  EXPECT_FALSE(run(&G::hangedman_captive_frame, first));
}

}  // namespace
