// The Hangedman's fight: the set-up, the frame (wing beat, bob, the held
// state routine, motion, the lists), the damage rule with its death and the
// Chapter 4 escape, and the reactions and recoils by state.
#include <gtest/gtest.h>

#include "tests/support/hangedman_stage.h"

namespace {

using vesk::test::HangedmanStage;
using U = std::uint32_t;
using I = std::int32_t;
using G = vesk::port::Game<vesk::port::A>;

constexpr U kDamage = 0x51FDB2, kBatsLeave = 0x51EA05;

struct Hangedman : HangedmanStage {
  // One frame's hits with the part worth `points`.
  void hit(int points) {
    damage(points);
    shoot();
    run(&G::hangedman_hit);
  }
  // A reaction's first frame, in a state.
  void react(I state) {
    to(state);
    mem.set32(boss + 88, mem.u32(boss + 88) | 0x10000000);
    mem.set32(boss + 824, 0);
    host.cues.clear();
    run(&G::hangedman_hit_reaction);
  }
  bool reacting() { return (flags() & 0x10000000) != 0; }
  bool held() { return (flags() & 0x8000000) != 0; }
};

TEST_F(Hangedman, TheSetUpTakesTheSpawnRecord) {
  mem.set16(kEnemyCount, 2);
  mem.set16(kLiveEnemies, 4);
  enter(1, 1);
  EXPECT_EQ(mem.u32(boss), kFightFrame);
  EXPECT_EQ(state(), 3);
  EXPECT_EQ(hp(), 800);
  EXPECT_EQ(mem.s16(boss + 114), 800);
  EXPECT_EQ(mem.s16(boss + 204), kType);
  EXPECT_EQ(mem.u32(kCurrent), boss);
  EXPECT_EQ(mem.u16(kEnemyCount), 2) << "the fight leaves the event count alone";
  EXPECT_EQ(mem.u16(kLiveEnemies), 5);
  EXPECT_EQ(mem.u8(boss + 965) & 4, 4);
  EXPECT_EQ(host.tasks(kCaptive).size(), 2u);

  SetUp();
  spawn(560);
  enter(2, 3);
  EXPECT_EQ(state(), 14);
  EXPECT_EQ(hp(), 560);
  EXPECT_TRUE(host.tasks(kCaptive).empty()) << "the rematch has no captives";
}

// Two players take four fifths of a shot (cut toward zero); one, three or
// four players take it whole. A shot worth 1 with two players costs nothing
// and is still a hit for the reaction.
TEST_F(Hangedman, TwoPlayersTakeFourFifthsOfTheDamage) {
  struct Case {
    std::int16_t players;
    int points, taken;
  };
  for (const Case& c : {Case{2, 40, 32}, Case{2, 1, 0}, Case{1, 40, 40}, Case{3, 40, 40}, Case{4, 40, 40}}) {
    SCOPED_TRACE(testing::Message() << c.players << " players, " << c.points);
    SetUp();
    fight(6);
    mem.set16(kPlayers, static_cast<std::uint16_t>(c.players));
    hit(c.points);
    EXPECT_EQ(hp(), 800 - c.taken);
    EXPECT_EQ(mem.s16(kDamage), c.taken);
    EXPECT_TRUE(reacting());
    EXPECT_EQ(flags() & 0x100, 0u) << "the shot is taken";
    EXPECT_EQ(host.cues, std::vector<U>{0xA01342});
  }
}

// Exactly 0 hit points kill: state 13 without a cue, no longer hittable.
// With +804 bit 4 the damage counts but starts neither reaction nor death.
TEST_F(Hangedman, TheLastHitAndTheBitThatForbidsDeath) {
  struct Case {
    const char* name;
    std::int16_t hp;
    U bossBits;
    I state;
    bool reaction, cue;
  };
  for (const Case& c : {Case{"exactly 0", 40, 0, 13, true, false}, Case{"1 left", 41, 0, 6, true, true},
                        Case{"below 0", 10, 0, 13, true, false}, Case{"no death", 40, 0x10, 6, false, true}}) {
    SCOPED_TRACE(c.name);
    SetUp();
    fight(6);
    mem.set16(boss + 112, static_cast<std::uint16_t>(c.hp));
    mem.set32(boss + 804, c.bossBits);
    mem.set32(boss + 88, 0x18000000);
    mem.set8(boss + 744, 1);
    mem.set8(kTargets + 1, 1);
    hit(40);
    EXPECT_EQ(state(), c.state);
    EXPECT_EQ(host.cues.size(), c.cue ? 1u : 0u);
    if (c.state == 13) {
      EXPECT_EQ(flags() & 0x18000001, 0u);
    }
    if (c.reaction) {
      EXPECT_EQ(mem.u8(kTargets + 1), 0) << "the target seat is let go";
      EXPECT_EQ(mem.u8(boss + 744), 255);
    } else {
      EXPECT_EQ(mem.u8(boss + 744), 1);
    }
  }
}

// In Chapter 4 the boss escapes death over the floor itself: the ground
// equal to the floor exactly (-180 on the host path, the floor polygons on
// the arcade's).
TEST_F(Hangedman, TheChapterFourEscapeOverTheFloor) {
  struct Case {
    bool host;
    F ground, floor;
    bool escapes;
  };
  for (const Case& c : {Case{true, 12, -180, true}, Case{true, -180, -179.5f, false}, Case{false, -90, -90, true},
                        Case{false, -90, -180, false}}) {
    SCOPED_TRACE(testing::Message() << (c.host ? "host " : "arcade ") << c.floor);
    SetUp();
    hostPath(c.host);
    enter(2, 3);
    to(6);
    host.ground = c.ground;
    mem.setf32(kFloor, c.floor);
    mem.set16(boss + 112, 30);
    mem.set32(boss + 88, 1);
    hit(40);
    if (c.escapes) {
      EXPECT_EQ(state(), 8);
      EXPECT_EQ(mem.s32(boss + 800), 1);
      EXPECT_EQ(bossFlags() & 0x20000008, 0x20000008u);
      EXPECT_EQ(flags() & 0x18000001, 1u) << "still hittable, nothing held";
    } else {
      EXPECT_EQ(state(), 13);
    }
    EXPECT_EQ(hp(), -10);
  }
}

// The bob by body type and model word; the wing beats faster while rising.
TEST_F(Hangedman, TheBobAndTheWingBeat) {
  struct Case {
    I type, model;
    F step;
  };
  for (const Case& c : {Case{50, 5170, -0.1f}, Case{50, 5171, 0.1f}, Case{69, 6544, -0.1f}, Case{69, 6545, 0.1f},
                        Case{12, 0, 0.1f}, Case{12, 9000, 0.1f}}) {
    SCOPED_TRACE(testing::Message() << c.type << " " << c.model);
    SetUp();
    fight(0);
    mem.set16(boss + 204, static_cast<std::uint16_t>(c.type));
    mem.set32(boss + 84, static_cast<U>(c.model));
    place(0, 10, 0);
    frame();
    EXPECT_EQ(f(36), 10 + c.step);
    EXPECT_EQ(f(836), c.step);
    EXPECT_EQ(f(832), 10.0f);
  }
  struct Beat {
    F lastHeight, lastStep, y;
    I gain;
  };
  for (const Beat& b : {Beat{10, 0.1f, 10.2f, 3}, Beat{10, 0.1f, 10.1f, 1}, Beat{10, -0.1f, 9.95f, 3}}) {
    SetUp();
    fight(0);
    setf(832, b.lastHeight);
    setf(836, b.lastStep);
    setf(36, b.y);
    mem.set32(boss + 80, 0);
    frame();
    EXPECT_EQ(mem.s32(boss + 80), b.gain) << b.y;
  }
}

// The frame: hits only while hittable and not harmless, the state routine
// held by bit 27, motion integrated, draws unless bit 25, the depth list
// every frame, the attacker list unless +804 bit 11.
TEST_F(Hangedman, TheFrameRunsItsStepsByTheFlags) {
  struct Case {
    const char* name;
    U objBits, bossBits;
    bool routine, draw, attacker;
  };
  for (const Case& c : {Case{"plain", 0, 0, true, true, true}, Case{"state held", 0x8000000, 0, false, true, true},
                        Case{"hidden", 0x2000000, 0, true, false, true}, Case{"unlisted", 0, 0x800, true, true, false}}) {
    SCOPED_TRACE(c.name);
    SetUp();
    fight(0);
    mem.set32(kStates, kOtherSetup);
    mem.set32(boss + 88, c.objBits);
    mem.set32(boss + 804, c.bossBits);
    place(1, 2, 3);
    setf(120, 1);
    setf(132, 0.5f);
    setf(128, -1);
    host.calls.clear();
    host.objectDraws.clear();
    host.attackerAdds.clear();
    host.depthAdds.clear();
    frame();
    EXPECT_EQ(host.calls.size(), c.routine ? 1u : 0u);
    EXPECT_EQ(host.objectDraws.size(), c.draw ? 1u : 0u);
    EXPECT_EQ(host.attackerAdds.size(), c.attacker ? 1u : 0u);
    EXPECT_EQ(host.depthAdds, std::vector<U>{boss});
    EXPECT_EQ(f(120), 1.5f);
    EXPECT_EQ(f(32), 2.5f);
    EXPECT_EQ(f(40), 2.0f);
  }
}

// Reactions by state: the flap ends below share(6); the claw recoils at its
// hit count (2 more with two players) or below share(7); the dive counts
// only while a strike is armed; the other moves never recoil.
TEST_F(Hangedman, ReactionsByState) {
  // share(6) = 800 / 10 * 3 = 240, share(7) = 800 / 10 * 5 = 400.
  struct Case {
    const char* name;
    I state;
    std::int16_t hp, players;
    I hitsBefore, phase;
    bool recoil;
  };
  const Case cases[] = {
      {"flap, above share(6)", 4, 240, 1, 0, 0, false},
      {"flap, below share(6)", 4, 239, 1, 0, 0, false},
      {"claw, third hit", 7, 800, 1, 2, 0, true},
      {"claw, second hit", 7, 800, 1, 1, 0, false},
      {"claw, third hit of two players", 7, 800, 2, 2, 0, false},
      {"claw, fifth hit of two players", 7, 800, 2, 4, 0, true},
      {"claw, below share(7)", 7, 399, 1, 0, 0, true},
      {"dive, nothing armed", 12, 800, 1, 5, 0, false},
      {"dive, 255 is nothing", 12, 800, 1, 5, 255, false},
      {"dive, armed, second hit", 12, 800, 1, 1, 3, true},
      {"dive, armed, first hit", 12, 800, 1, 0, 127, false},
      {"hover", 6, 100, 1, 9, 3, false},
      {"rejoin", 5, 100, 1, 9, 3, false},
      {"flee", 9, 100, 1, 9, 3, false},
      {"hiding", 10, 100, 1, 9, 3, false},
      {"dive approach", 11, 100, 1, 9, 3, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SetUp();
    fight(c.state);
    mem.set16(boss + 112, static_cast<std::uint16_t>(c.hp));
    mem.set16(kPlayers, static_cast<std::uint16_t>(c.players));
    mem.set32(boss + 808, static_cast<U>(c.hitsBefore));
    mem.set8(boss + 741, static_cast<std::uint8_t>(c.phase));
    react(c.state);
    EXPECT_EQ(mem.s32(boss + 824), c.recoil ? 2 : 0);
    EXPECT_EQ(held(), c.recoil);
    EXPECT_EQ((bossFlags() & 8) != 0, c.recoil || (c.state == 4 && c.hp < 240));
    EXPECT_FALSE(reacting() && !c.recoil);
    if (c.recoil) {
      EXPECT_EQ(motion(), 35);
      EXPECT_EQ(host.cues.back(), 0xA0120DU);
    }
    const bool counted = c.state == 7 || (c.state == 12 && c.phase >= 1 && c.phase <= 127);
    EXPECT_EQ(mem.s32(boss + 808), c.hitsBefore + (counted ? 1 : 0));
    if (c.state == 4) {
      const bool leaves = c.hp < 240;
      EXPECT_EQ(mem.u8(kBatsLeave), leaves ? 1 : 0);
      EXPECT_EQ(step(), leaves ? 10 : 0);
      EXPECT_EQ(host.cues, leaves ? std::vector<U>{0xA0120D} : std::vector<U>{});
    }
  }
}

// A recoil waits for motion 35 to finish, then flies on: the claw returns
// (state 8), the dive turns round.
TEST_F(Hangedman, TheRecoilEndsByTheMove) {
  struct Case {
    I state, kind;
    I kindAfter, phaseAfter, stateAfter;
  };
  for (const Case& c : {Case{7, 4, 4, 2, 8}, Case{12, 0, 1, 254, 12}, Case{12, 1, 0, 254, 12},
                        Case{12, 2, 3, 255, 12}, Case{12, 3, 3, 255, 12}, Case{12, 6, 6, 254, 12}}) {
    SCOPED_TRACE(testing::Message() << c.state << " kind " << c.kind);
    SetUp();
    fight(c.state);
    mem.set16(boss + 112, 800);
    mem.set32(boss + 808, 5);
    mem.set8(boss + 741, c.state == 12 ? 4 : 2);
    mem.set32(boss + 800, static_cast<U>(c.kind));
    mem.set16(boss + 96, 3);
    react(c.state);
    mem.set16(boss + 96, 3);
    ASSERT_EQ(mem.s32(boss + 824), 2);
    mem.set8(boss + 965, 0);
    run(&G::hangedman_hit_reaction);
    EXPECT_TRUE(held()) << "frozen while motion 35 plays";
    finishMotion();
    run(&G::hangedman_hit_reaction);
    EXPECT_FALSE(held());
    EXPECT_FALSE(reacting());
    EXPECT_EQ(bossFlags() & 8, 0u);
    EXPECT_EQ(motion(), 22);
    EXPECT_EQ(state(), c.stateAfter);
    EXPECT_EQ(step(), c.state == 7 ? 0 : 3);
    EXPECT_EQ(mem.s32(boss + 800), c.kindAfter);
    EXPECT_EQ(mem.u8(boss + 741), c.phaseAfter);
    EXPECT_EQ(mem.s32(boss + 44), 0);
  }
}

// In the escape event at low hit points the hover keeps the boss harmless.
TEST_F(Hangedman, TheLateCheckInTheEscapeEvent) {
  for (std::uint8_t event : {14, 15}) {
    SetUp();
    fight(6);
    mem.set8(kEvent, event);
    mem.set16(boss + 112, 399);
    react(6);
    EXPECT_EQ(bossFlags() & 8, event == 15 ? 8u : 0u) << int(event);
  }
}

}  // namespace
