// The Hermit's hits, drawing and death: the frame's damage and its gate, the
// kill, the part hook (reference part, spit origin, the flash and the cycling
// models), the title card, the life bar, the death sequence and the sound and
// dust tasks.
#include <gtest/gtest.h>

#include "tests/support/camera_path_data.h"
#include "tests/support/hermit_stage.h"

namespace {

using vesk::port::A;
using vesk::test::HermitStage;
using U = std::uint32_t;
using I = std::int32_t;
using F = float;
using G = vesk::port::Game<A>;

constexpr U kReferencePart = 0x520AE2, kBodyOwner = 0x51FE2C, kFrameCount = 0x51F420, kBlink = 0x51F428;
constexpr U kCameraHold = 0x51FE24, kEye = 0x51EAB0, kAim = 0x51EAC8, kFreeDead = 0x51EA3D;

struct HermitHits : HermitStage {
  U part(U role) { return mem.u32(mem.u32(mem.u32(boss + 200) + 36) + 4 * (role - 1)); }
  // Runs the part hook on a role's part while the boss is drawn.
  void hook(U role) {
    mem.set32(kBodyOwner, boss);
    host.hermit_part_draw_hook(part(role));
  }
};

// Two parts shot in one frame are one damage total; no more damage counts
// until the reaction ends; the hit flashes 48 frames.
TEST_F(HermitHits, OneDamageTotalAFrameAndNoneWhileAnswering) {
  fight(400);
  shoot(2);
  shoot(3);
  frame();
  EXPECT_EQ(hp(), 380);
  EXPECT_EQ(act(), 32);
  EXPECT_TRUE(reacting());
  EXPECT_EQ(host.count(cue(0xC9FDC)), 1u);
  EXPECT_EQ(mem.u8(rec() + 8), 47) << "48, less this frame's";
  shoot(2);
  frame();
  EXPECT_EQ(hp(), 380) << "the reaction has not ended";
  EXPECT_EQ(host.count(cue(0xC9FDC)), 1u);
  EXPECT_EQ(mem.u32(boss + 88) & 0x106, 0u) << "the frame's shot bits cleared";
  EXPECT_EQ(host.listed.back(), boss);
}

// Hit points reaching exactly 0 kill: 1500 once, the death sounds, the death
// routine from the next frame; nothing more while the boss dies.
TEST_F(HermitHits, TheKillingHitScoresOnceAndStartsTheDeath) {
  mem.set16(kSpawn, 0);  // no drop
  fight(10);
  shoot(2);
  frame();
  EXPECT_EQ(hp(), 0);
  EXPECT_EQ(mem.u32(boss), kDeath);
  ASSERT_EQ(host.kills.size(), 1u);
  EXPECT_EQ(host.kills[0], (std::pair<U, I>{boss, 1500}));
  EXPECT_EQ(host.tasks(kDeathSounds).size(), 1u);
  for (int k = 0; k < 3; ++k) {
    shoot(2);
    frame();
  }
  EXPECT_EQ(hp(), 0);
  EXPECT_EQ(host.kills.size(), 1u);

  fight(5);
  shoot(2);
  frame();
  EXPECT_EQ(hp(), 0) << "never below 0";
}

// The reference part is the attacking class's (27 with no attack); the
// class-27 parts carry one of 50 cycling models and flash flat while the
// blink bit is set.
TEST_F(HermitHits, ThePartHookMarksFlashesAndCycles) {
  fight();
  struct Case {
    U role;
    I attack;
    I flash;
    std::uint8_t blink;
    bool reference;
    std::vector<U> models;
    bool flat;
  };
  const Case cases[] = {
      {2, 27, 0, 1, true, {6402, 6894 + 23}, false},
      {2, 5, 0, 1, false, {6402, 6894 + 23}, false},
      {3, 5, 0, 1, true, {6403}, false},
      {2, 27, 5, 0, true, {6402, 6894 + 23}, false},
      {2, 27, 5, 1, true, {}, true},
      {3, 27, 5, 1, false, {6403}, false},
  };
  mem.set32(kFrameCount, 123);
  mem.set32(0x790, 0x804000);
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "role " << c.role << " attack " << c.attack << " flash " << c.flash
                                    << " blink " << int(c.blink));
    mem.set8(rec() + 4, static_cast<std::uint8_t>(c.attack));
    mem.set8(rec() + 8, static_cast<std::uint8_t>(c.flash));
    mem.set8(kBlink, c.blink);
    mem.set16(kReferencePart, 0);
    host.models.clear();
    host.hwWrites.clear();
    hook(c.role);
    EXPECT_EQ(mem.s16(kReferencePart), c.reference ? 1 : 0);
    EXPECT_EQ(host.models, c.models);
    EXPECT_EQ(host.hwWrites.size(), c.flat ? 2u * 18u : 0u);
  }
}

// The flash draw: the matrix select, 12 matrix words, the draw command, the
// descriptor with the flash header in place of its word +4.
TEST_F(HermitHits, TheFlashDrawWritesTheMatrixAndDescriptor) {
  fight();
  mem.set32(0x790, 0x804000);
  mem.map(0x2E73000, 0x1000);
  const U desc = 0x2E73530 + 16 * 6402;
  mem.map(desc & ~0xFFFu, 0x1000);
  for (U k = 0; k < 4; ++k) mem.set32(desc + 4 * k, 0x1110 + k);
  const std::array<F, 12> m = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12};
  vesk::test::loadMatrix(host, m);
  host.hwWrites.clear();
  host.hermit_flash_draw(6402);
  ASSERT_EQ(host.hwWrites.size(), 18u);
  EXPECT_EQ(host.hwWrites[0], (std::pair<U, U>{0x8000B0, 0xB0B}));
  for (U k = 0; k < 12; ++k)
    EXPECT_EQ(host.hwWrites[1 + k], (std::pair<U, U>{0x804000, std::bit_cast<U>(m[k])})) << k;
  EXPECT_EQ(host.hwWrites[13], (std::pair<U, U>{0x800010, 0x101}));
  const std::vector<std::pair<U, U>> words(host.hwWrites.begin() + 14, host.hwWrites.end());
  EXPECT_EQ(words, (std::vector<std::pair<U, U>>{{0x804000, 0x1110}, {0x804000, 0x802400}, {0x804000, 0x1112},
                                                 {0x804000, 0x1113}}));
}

// The spit origin: the ROM's offset through the coprocessor on the arcade
// path, (0, -2, -5) through the host's matrices on the other.
TEST_F(HermitHits, TheSpitOriginOnBothPaths) {
  for (bool hostPath : kPaths) {
    SCOPED_TRACE(hostPath);
    fight();
    this->hostPath(hostPath);
    const std::array<F, 12> m = {1, 0, 0, 0, 1, 0, 0, 0, 1, 10, 20, 30};
    vesk::test::loadMatrix(host, m);
    std::copy(m.begin(), m.end(), host.pm_cur().m.begin());
    host.coproCalls.clear();
    hook(1);
    const std::array<F, 3> want = hostPath ? std::array<F, 3>{10, 18, 25} : std::array<F, 3>{10.5f, 21, 31.5f};
    for (U k = 0; k < 3; ++k) EXPECT_FLOAT_EQ(mem.f32(rec() + 400 + 4 * k), want[k]) << k;
    if (!hostPath) {
      ASSERT_GE(host.coproCalls.size(), 4u);
      EXPECT_EQ(host.coproCalls[0].fn, 5);
      EXPECT_EQ(host.coproCalls[1], (vesk::test::TestHost::Copro{119, {1}}));
      EXPECT_EQ(host.coproCalls[2].fn, 26);
      EXPECT_EQ(host.coproCalls[3].fn, 6);
    } else {
      EXPECT_TRUE(host.coproCalls.empty());
    }
    this->hostPath(false);
  }
}

// The title card waits for the entrance, flies path 92 for c = 0 to 179
// with the sprites and event 1 from c = 1, and ends at 180 with event 2 and
// the camera given back.
TEST_F(HermitHits, TheTitleCardFliesPathNinetyTwo) {
  using vesk::test::straightKeys;
  vesk::test::writePath(board.rom, 92, 300, 400, {straightKeys(10, 0.5f), straightKeys(2, 0.1f), straightKeys(-4, 0.25f)});
  enter();
  host.bossMode = 1;
  const U title = host.tasks(kTitle)[0];
  for (U k = 0; k < 3; ++k) {
    mem.setf32(kEye + 4 * k, 1.0f + static_cast<F>(k));
    mem.setf32(kAim + 4 * k, 7.0f + static_cast<F>(k));
  }
  run(&G::hermit_title_task, title);
  EXPECT_EQ(mem.u32(kCameraHold), 0u) << "waits for the entrance";
  mem.set8(rec() + 6, 1);
  std::vector<U> events;
  int frames = 0;
  while (run(&G::hermit_title_task, title) && frames < 300) {
    ++frames;
    events.push_back(host.bossEvents);
    if (frames == 1) {
      EXPECT_EQ(mem.u32(kCameraHold), 1u);
      EXPECT_FLOAT_EQ(mem.f32(kEye), 10.0f) << "path 92 at c = 0";
      EXPECT_TRUE(host.draws.empty());
    }
    if (frames == 2) {
      EXPECT_EQ(host.draws.size(), 2u) << "the two sprites placed at c = 1";
    }
    if (frames == 101) {
      EXPECT_FLOAT_EQ(mem.f32(kEye), 10.0f + 0.5f * 100.0f);
    }
  }
  EXPECT_EQ(frames, 180) << "c = 0 to 179; the task ends at 180";
  EXPECT_EQ(events[0] & 1, 0u);
  EXPECT_EQ(events[1] & 1, 1u);
  EXPECT_EQ(host.bossEvents & 2, 2u);
  EXPECT_EQ(mem.u32(kCameraHold), 0u);
  for (U k = 0; k < 3; ++k) {
    EXPECT_EQ(mem.f32(kEye + 4 * k), 1.0f + static_cast<F>(k));
    EXPECT_EQ(mem.f32(kAim + 4 * k), 7.0f + static_cast<F>(k));
  }
  EXPECT_EQ(host.draws.size(), 4u);
}

// The bar comes 20 frames after the event word turns 2, with the full value
// scaled for four seats; it closes once the hit points are 0.
TEST_F(HermitHits, TheLifeBarComesTwentyFramesAfterTheEventWord) {
  enter(600);
  host.coop4 = 1;
  host.coopBossScale = 0.5f;
  for (I s = 0; s < 4; ++s) mem.set32(host.player_rec(s), 5);
  const U bar = host.tasks(kLifeBar)[0];
  for (int k = 0; k < 5; ++k) run(&G::hermit_life_bar_task, bar);
  mem.set8(kEventWord, 2);
  for (int k = 0; k < 19; ++k) run(&G::hermit_life_bar_task, bar);
  EXPECT_TRUE(host.bar.empty());
  run(&G::hermit_life_bar_task, bar);
  EXPECT_EQ(host.bar, (std::vector<std::string>{"init 11 1 1200", "update 1200 0"}));
  EXPECT_EQ(hp(), 1200);
  mem.set16(boss + 112, 0);
  host.barClosing = 1;
  EXPECT_TRUE(run(&G::hermit_life_bar_task, bar));
  EXPECT_EQ(host.bar.back(), "update 0 1");
  EXPECT_FALSE(run(&G::hermit_life_bar_task, bar)) << "ends when the bar's update gives -1";
}

// The death: event 4, the fall to -310 with its cues, the motion to its
// end; in boss mode event 8 every frame from 200 frames on; elsewhere the
// boss stays until PC Mode's flag frees it.
TEST_F(HermitHits, TheDeathOnItsThreeWays) {
  struct Case {
    const char* name;
    int boss, pc;
  };
  for (const Case& c : {Case{"arcade", 0, 0}, Case{"PC Mode", 0, 1}, Case{"boss mode", 1, 0}}) {
    SCOPED_TRACE(c.name);
    frames(46, 240);
    mem.set16(kSpawn, 0);  // no drop
    fight(10);
    mem.set16(kEnemyCount, 1);
    shoot(2);
    frame();
    host.bossMode = c.boss;
    host.pcMode = c.pc;
    host.cues.clear();
    const I defeats = host.bossEvent4Count;
    frame();
    EXPECT_EQ(host.bossEvent4Count, defeats + 1);
    EXPECT_EQ(f(36), -310.0f);
    EXPECT_EQ(motion(), 46);
    EXPECT_EQ(host.cues, std::vector<U>{0xA00002});
    setMotionFrame(190);
    frame();
    EXPECT_EQ(host.cues.back(), 0xA0123Au);
    setMotionFrame(238);
    frame();
    if (c.boss != 0) {
      EXPECT_EQ(mem.u16(kEnemyCount), 1) << "boss mode keeps the counts";
      int first = 0;
      for (int k = 1; k <= 205 && first == 0; ++k) {
        host.bossEvents = 0;
        frame();
        if (host.bossEvents & 8) first = k;
      }
      EXPECT_EQ(first, 200);
      host.bossEvents = 0;
      frame();
      EXPECT_EQ(host.bossEvents & 8, 8u) << "and every frame after";
      continue;
    }
    EXPECT_EQ(mem.u16(kEnemyCount), 0);
    for (int k = 0; k < 10; ++k) EXPECT_TRUE(frame());
    mem.set8(kFreeDead, 1);
    EXPECT_EQ(frame(), c.pc == 0) << "only PC Mode frees the dead boss";
    mem.set8(kFreeDead, 0);
  }
}

// The death sounds at the first and eighth frames, the drop sound at the
// first and fourth; the dust shows models 800 to 819 and ends in its 21st
// frame.
TEST_F(HermitHits, TheSoundAndDustTasks) {
  enter();
  struct Case {
    void (G::*routine)(U);
    std::vector<std::pair<int, U>> cues;
    int frames;
  };
  const Case cases[] = {
      {&G::hermit_hit_sounds, {{1, cue(0xC9FF0)}, {8, cue(0xC9FF4)}}, 8},
      {&G::hermit_drop_sound, {{1, cue(0xC9FE8)}, {4, cue(0xC9FE8)}}, 4},
  };
  for (const Case& c : cases) {
    const U t = host.task_create(0x1234, 88);
    mem.set32(t + 80, 0);
    std::vector<std::pair<int, U>> heard;
    int frames = 0;
    bool alive = true;
    while (alive && frames < 20) {
      host.cues.clear();
      alive = run(c.routine, t);
      ++frames;
      for (U q : host.cues) heard.push_back({frames, q});
    }
    EXPECT_EQ(heard, c.cues);
    EXPECT_EQ(frames, c.frames);
  }
  host.hermit_drop_dust_spawn();
  const U dust = host.tasks(kDust).back();
  EXPECT_EQ(mem.f32(dust + 32), 10.0f);
  host.models.clear();
  int frames = 0;
  while (run(&G::hermit_drop_dust, dust) && frames < 40) ++frames;
  EXPECT_EQ(frames + 1, 21);
  ASSERT_EQ(host.models.size(), 20u);
  EXPECT_EQ(host.models.front(), 800u);
  EXPECT_EQ(host.models.back(), 819u);
}

}  // namespace
