// The Hangedman's entry and the Chapter 1 fly-by: the set-up picked by the
// spawn record, the flight at the camera, aside, the hover with its voices,
// the turn away and the flight off, and the end that gives everything back.
#include <gtest/gtest.h>

#include <cmath>
#include <map>

#include "tests/support/hangedman_stage.h"

namespace {

using vesk::test::HangedmanStage;
using U = std::uint32_t;
using I = std::int32_t;
using G = vesk::port::Game<vesk::port::A>;

constexpr U kReached = 0x51E9F3, kAside = 0x51E9F5, kLeaving = 0x51E9F6, kGone = 0x51E9F4, kEventMode = 0x51F4B4;

struct HangedmanFlyby : HangedmanStage {};

// With a spawn record the set-up number is +112 whatever +100 holds; the
// fly-by's set-up is called directly, any other through call_routine.
TEST_F(HangedmanFlyby, TheSpawnRecordPicksTheSetUp) {
  struct Case {
    const char* name;
    bool spawnRecord;
    std::uint16_t at112, at100;
    U routine;  // the routine word after the entry
    std::vector<std::pair<U, U>> calls;
  };
  for (const Case& c : {Case{"record, +112 the fly-by", true, 0, 3, kFlybyFrame, {}},
                        Case{"record, +112 another set-up", true, 3, 0, kEntry, {{kOtherSetup, 0}}},
                        Case{"no record, +100 the fly-by", false, 3, 0, kFlybyFrame, {}}}) {
    SCOPED_TRACE(c.name);
    SetUp();
    boss = host.task_create(kEntry, 968);
    host.task_clear_work(boss);
    mem.set32(boss + 860, c.spawnRecord ? kSpawn : 0);
    mem.set16(boss + 112, c.at112);
    mem.set16(boss + 100, c.at100);
    mem.set16(boss + 204, kType);
    host.calls.clear();
    run(&G::boss_hangedman);
    EXPECT_EQ(mem.u32(boss), c.routine);
    std::vector<std::pair<U, U>> expected;
    for (auto [r, arg] : c.calls) expected.push_back({r, boss});
    EXPECT_EQ(host.calls, expected);
  }
}

// The whole fly-by, frame by frame: the flags in order, the hover of 275
// frames with its voice 60 frames in, the headings of the turn and of the
// flight off, and the end that gives back both counts and the place.
TEST_F(HangedmanFlyby, TheFlightFromTheCameraToItsEnd) {
  for (bool onHost : kPaths) {
    SCOPED_TRACE(onHost ? "host" : "arcade");
    SetUp();
    hostPath(onHost);
    camera(100, 20, -300);
    mem.setf32(kFloor, -60);
    mem.set16(kEnemyCount, 2);
    mem.set16(kLiveEnemies, 4);
    enter(0);
    EXPECT_EQ(mem.u32(kCurrent), boss);
    EXPECT_EQ(mem.u16(kEnemyCount), 3);
    EXPECT_EQ(mem.u16(kLiveEnemies), 5);
    EXPECT_EQ(mem.u8(kPlaces + 20 * 3), 1);
    EXPECT_EQ(position(), (std::array<F, 3>{140, -20, -340}));
    EXPECT_EQ(state(), 1);

    std::map<U, int> raised;
    int hoverStart = -1, hoverEnd = -1, voiceAt = -1, frames = 0, turns = 0;
    bool alive = true;
    host.onCue = [&](U code) {
      if (code != 0xA0134F || step() != 6) return;
      // The turn has just ended: past the heading away by less than a step.
      const I away = static_cast<I>(host.vec_heading(-5 - f(32), 200 - f(36), 100 - f(40)));
      EXPECT_GE(mem.s32(boss + 48) - away, 0);
      EXPECT_LE(mem.s32(boss + 48) - away, 2047);
      ++turns;
    };
    for (; alive && frames < 3000; ++frames) {
      const I before = step();
      const auto p = position();
      const std::array<F, 3> off{-5 - p[0], 200 - (p[1] + -0.1f), 100 - p[2]};
      host.voices.clear();
      alive = frame();
      for (U flag : {kReached, kAside, kLeaving, kGone})
        if (mem.u8(flag) == 1 && !raised.count(flag)) raised[flag] = frames;
      if (!host.voices.empty() && host.voices[0] == 8) voiceAt = frames;
      if (alive && before != 4 && step() == 4) hoverStart = frames;
      if (alive && before == 4 && step() != 4) hoverEnd = frames;
      if (alive && before == 7 && step() == 7) {
        EXPECT_EQ(mem.u32(boss + 48), host.vec_heading(off[0], off[1], off[2])) << "set exactly in the flight off";
      }
    }
    host.onCue = nullptr;
    EXPECT_EQ(turns, 1);
    EXPECT_FALSE(alive) << "the task ends";
    ASSERT_EQ(raised.size(), 4u);
    EXPECT_LT(raised[kReached], raised[kAside]);
    EXPECT_LT(raised[kAside], raised[kLeaving]);
    EXPECT_LT(raised[kLeaving], raised[kGone]);
    EXPECT_EQ(hoverEnd - hoverStart + 1, 275) << "counting the frame of step 3";
    EXPECT_EQ(voiceAt - hoverStart, 60);
    EXPECT_EQ(mem.u8(kEventMode), 1);
    EXPECT_TRUE(host.depthAdds.empty()) << "the fly-by cannot be shot";
    EXPECT_EQ(host.attackerAdds.size(), static_cast<std::size_t>(frames - 1));
    EXPECT_EQ(mem.u16(kEnemyCount), 2);
    EXPECT_EQ(mem.u16(kLiveEnemies), 4);
    EXPECT_EQ(mem.u8(kPlaces + 20 * 3), 0);
    EXPECT_EQ(host.count(0xA0134F), 3u);
    EXPECT_EQ(host.count(0xA01239), 1u);
    EXPECT_EQ(host.count(0xA01263), 1u);
  }
}

// Step 0 ends once x and z are within 1.5 of the camera, whatever the
// height; the next step runs in the same frame.
TEST_F(HangedmanFlyby, TheRushEndsByTheGroundDistanceAlone) {
  struct Case {
    F dx, dy, dz;
    bool ends;
  };
  for (bool onHost : kPaths) {
    for (const Case& c : {Case{1.5f, 300, -1.5f, true}, Case{1.6f, 0, 0, false}, Case{0, 0, -1.6f, false}}) {
      SCOPED_TRACE(testing::Message() << (onHost ? "host " : "arcade ") << c.dx << " " << c.dz);
      SetUp();
      hostPath(onHost);
      enter(0);
      to(2, 0);
      place(-c.dx, -c.dy, 3 - c.dz);
      frame();
      EXPECT_EQ(mem.u8(kReached), c.ends ? 1 : 0);
      EXPECT_EQ(step(), c.ends ? 1 : 0);
      EXPECT_EQ(host.voices, c.ends ? std::vector<I>{6} : std::vector<I>{});
    }
  }
}

// Aside, the boss only turns one way: down, when the heading toward the
// camera is below its own.
TEST_F(HangedmanFlyby, AsideTheBossOnlyTurnsDownward) {
  for (I heading : {0x7FFF0000, -0x7FFF0000}) {
    SetUp();
    enter(0);
    to(2, 1);
    place(30, 0, 0);
    mem.set32(boss + 48, static_cast<U>(heading));
    frame();
    EXPECT_EQ(mem.s32(boss + 48), heading > 0 ? heading - 512 : heading) << heading;
  }
}

// The event mode byte keeps 2 through step 6; anything else becomes 1.
TEST_F(HangedmanFlyby, TheLeavingKeepsEventModeTwo) {
  for (std::uint8_t mode : {0, 2, 5}) {
    SetUp();
    enter(0);
    mem.set8(kEventMode, mode);
    to(2, 6);
    place(300, 300, 300);
    frame();
    EXPECT_EQ(mem.u8(kLeaving), 1);
    EXPECT_EQ(mem.u8(kEventMode), mode == 2 ? 2 : 1) << int(mode);
  }
}

// Sub-states past the flight's steps only bob and draw.
TEST_F(HangedmanFlyby, UnknownStepsOnlyBobAndDraw) {
  enter(0);
  for (std::uint16_t s : {9, 300, 65535}) {
    to(2, static_cast<I>(static_cast<std::int16_t>(s)));
    host.objectDraws.clear();
    host.attackerAdds.clear();
    mem.set32(boss + 84, 5171);
    const auto before = position();
    frame();
    EXPECT_EQ(position(), (std::array<F, 3>{before[0], before[1] + 0.1f, before[2]})) << s;
    mem.set32(boss + 84, 5170);
    frame();
    EXPECT_EQ(f(36), before[1] + 0.1f - 0.1f) << "below 5171 it sinks";
    EXPECT_EQ(host.objectDraws.size(), 2u);
    EXPECT_EQ(host.attackerAdds.size(), 2u);
    EXPECT_EQ(mem.u16(boss + 96), s);
  }
}

// The end clears the place byte of the signed +743 without testing for 255,
// as the board does: no place writes 20 bytes before the table.
TEST_F(HangedmanFlyby, TheEndClearsThePlaceByteEvenForNoPlace) {
  enter(0);
  mem.set8(boss + 743, 255);
  mem.set8(kPlaces - 20, 0x77);
  to(2, 8);
  EXPECT_FALSE(frame());
  EXPECT_EQ(mem.u8(kPlaces - 20), 0);
  EXPECT_EQ(mem.u8(kGone), 1);
  EXPECT_EQ(flags() & 1, 0u);
}

}  // namespace
