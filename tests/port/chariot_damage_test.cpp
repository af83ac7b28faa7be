// Ror Azavedu's armour, part damage and death: the hit box's 40 a frame,
// sparks on the plates, the armour break into the type-36 body, the parts'
// hit counts and the plate counters, the last hit and the leaving.
#include <gtest/gtest.h>

#include "tests/support/chariot_stage.h"

namespace {

using vesk::port::A;
using vesk::test::ChariotRom;
using vesk::test::ChariotStage;
using U = std::uint32_t;
using I = std::int32_t;
using G = vesk::port::Game<A>;

constexpr U kPlates = 0x543A00, kParts = 0x543A50, kArmourHit = 0x5439E0, kDamage = 0x51FDB2;
constexpr U kCoopHits = 0x50C500, kCoopHitCount = 0x50C008;

struct ChariotDamage : ChariotStage {
  void SetUp() override {
    ChariotStage::SetUp();
    enter(3);
  }
  U part(U role) { return mem.u32(kParts + 4 * role); }
  I plate(U n) { return mem.s32(kPlates + 4 * n); }
  void shoot(U node, std::uint8_t bits) { mem.set8(node + 60, bits); }
  // The boss's frame with the act script standing still.
  void standingFrame() {
    mem.set16(boss + 96, 10);
    frame();
  }
  void armourOff() {
    mem.set16(boss + 102, 0);
    mem.set32(boss, kBreak);
    for (int guard = 0; mem.u32(boss) == kBreak && guard < 20; ++guard) {
      finishMotion();
      setMotionFrame(10);
      frame();
    }
  }
};

// Both seats on the hit box in one frame cost 40 in all, with a glow for
// each shot and one reaction; during the reaction shots do nothing.
TEST_F(ChariotDamage, TheHitBoxCostsFortyAFrame) {
  struct Case {
    const char* name;
    bool coop;
    U boxBits, seats;
    std::size_t glows;
  } cases[] = {
      {"one seat", false, 2, 0, 1},
      {"both seats", false, 6, 0, 2},
      {"four seats listed", true, 2, 0xF, 4},
      {"four-seat game, box not listed", true, 4, 0, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    SetUp();
    host.coop4 = c.coop ? 1 : 0;
    if (c.coop) {
      mem.set32(kCoopHitCount, c.seats != 0 ? 2 : 0);
      mem.set32(kCoopHits, boss);
      mem.set32(kCoopHits + 8, hitbox());
      mem.set32(kCoopHits + 12, c.seats);
    }
    host.cues.clear();
    host.made.clear();
    mem.set32(hitbox() + 88, mem.u32(hitbox() + 88) | c.boxBits);
    standingFrame();
    EXPECT_EQ(mem.s16(boss + 112), 440);
    EXPECT_EQ(host.tasks(kGlow).size(), c.glows);
    for (U glow : host.tasks(kGlow)) {
      EXPECT_EQ(mem.u32(glow + 860), hitbox());
      EXPECT_EQ(mem.s32(glow + 84), 521);
    }
    EXPECT_EQ(act(), 19);
    EXPECT_TRUE(reacting());
    EXPECT_EQ(host.cues, std::vector<U>{0xA01322});
    // Shot again while reacting: nothing.
    host.made.clear();
    host.cues.clear();
    mem.set32(hitbox() + 88, mem.u32(hitbox() + 88) | c.boxBits);
    shoot(part(3), 2);
    frame();
    EXPECT_EQ(mem.s16(boss + 112), 440);
    EXPECT_TRUE(host.made.empty());
    EXPECT_EQ(host.cues, std::vector<U>{0xA0122A}) << "only the reaction's own cue";
    host.coop4 = 0;
  }
}

// A shot on a plate strikes a spark at the hit position when its class
// has an armour hit value, and costs nothing.
TEST_F(ChariotDamage, PlatesOnlySpark) {
  host.gxu.m = {1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0};
  const U plate = part(3), hand = part(1);
  for (U k = 0; k < 3; ++k) mem.setf32(plate + 92 + 4 * k, 10.0f + static_cast<float>(k));
  shoot(plate, 4);
  standingFrame();
  EXPECT_EQ(mem.s16(boss + 112), 480);
  ASSERT_EQ(host.tasks(kSpark).size(), 1u);
  EXPECT_EQ(mem.s32(host.tasks(kSpark)[0] + 84), 138);
  EXPECT_EQ(host.cues, std::vector<U>{0xA0120A});
  // The hand's class has no armour hit value: no spark, no sound.
  host.cues.clear();
  host.made.clear();
  shoot(plate, 0);
  shoot(hand, 6);
  standingFrame();
  EXPECT_TRUE(host.made.empty());
  EXPECT_TRUE(host.cues.empty());
}

// The armour breaks when the hit points fall to the armour hit points,
// compared as signed numbers, and from the start when they already are.
TEST_F(ChariotDamage, TheArmourBreaksAtItsHitPoints) {
  struct Case {
    std::int16_t hp;
    bool breaks;
  } cases[] = {{241, false}, {240, true}, {100, true}, {-30000, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.hp);
    SetUp();
    mem.set16(boss + 112, static_cast<std::uint16_t>(c.hp));
    mem.set32(hitbox() + 88, mem.u32(hitbox() + 88) | 2);
    standingFrame();
    EXPECT_EQ(mem.u32(boss) == kBreak, c.breaks);
  }
  SetUp();
  mem.set16(boss + 112, ChariotRom::kArmourHp);
  standingFrame();
  EXPECT_EQ(mem.u32(boss), kBreak);
}

// The break plays its motions, drops the pieces, turns the body into type
// 36 with the armour-off hook and counts, and goes on with script 7.
TEST_F(ChariotDamage, TheArmourBreakMakesTheSecondBody) {
  mem.set16(boss + 102, 0);
  mem.set32(boss, kBreak);
  frame();
  EXPECT_EQ(motion(), 19);
  EXPECT_EQ(host.cues, std::vector<U>{0xA0131A});
  finishMotion();
  frame();
  EXPECT_EQ(motion(), 20);
  setMotionFrame(2);
  frame();
  EXPECT_EQ(mem.s16(boss + 204), 35) << "not before frame 3";
  setMotionFrame(3);
  frame();
  EXPECT_EQ(mem.s16(boss + 204), 36);
  EXPECT_EQ(mem.u32(0x51FDB4), 36u);
  EXPECT_EQ(mem.u32(boss + 284), 0x9A280u);
  EXPECT_EQ(mem.u8(rec() + 12), 1);
  EXPECT_EQ(host.tasks(kPiece).size(), 3u) << "a piece for each part with a model";
  // The armour-off hit counts, the plate counters untouched.
  const std::pair<U, I> counts[] = {{1, 4}, {9, 5}, {12, 3}, {13, 0}, {4, 2}};
  for (const auto& [role, h] : counts) EXPECT_EQ(mem.s8(part(role) + 121), h) << role;
  for (U n = 0; n < 17; ++n) EXPECT_EQ(plate(n), 0x8000) << n;
  finishMotion();
  frame();
  EXPECT_EQ(motion(), 21);
  finishMotion();
  mem.set32(boss + 88, mem.u32(boss + 88) | 0x10000000u);
  frame();
  EXPECT_EQ(mem.u32(boss), kFrame);
  EXPECT_EQ(mem.s8(rec() + 14), 7);
  EXPECT_FALSE(reacting());
}

// The first split of a shared count gives its halves; the pairs share
// evenly, one hit between them counting as none.
TEST_F(ChariotDamage, SharedCountersAndPairs) {
  const U node = part(1);
  struct Split {
    std::int8_t h;
    I a, b;
  } splits[] = {{5, 2, 3}, {1, 0, 1}, {4, 2, 2}, {0, 0, 0}};
  for (const auto& s : splits) {
    SCOPED_TRACE(static_cast<int>(s.h));
    mem.set32(kPlates, 0x8000);
    mem.set8(node + 121, static_cast<std::uint8_t>(s.h));
    host.chariot_share_counters(kPlates, node);
    EXPECT_EQ(plate(0), s.a);
    EXPECT_EQ(plate(1), s.b);
  }
  // Later the pair's sum closes on the count by about half the gap a run.
  mem.set32(kPlates, 3);
  mem.set32(kPlates + 4, 3);
  mem.set8(node + 121, 1);
  host.chariot_share_counters(kPlates, node);
  EXPECT_EQ(plate(0) + plate(1), 3);
  host.chariot_share_counters(kPlates, node);
  EXPECT_EQ(plate(0) + plate(1), 2);
  host.chariot_share_counters(kPlates, node);
  EXPECT_EQ(plate(0) + plate(1), 1);

  struct Pair {
    std::int8_t first, second;
    I counter, a, b;
  } pairs[] = {{3, 0, 3, 1, 2}, {1, 0, 0, 0, 0}, {0, 0, 0, 0, 0}, {4, 3, 7, 3, 4}};
  const U a = part(1), b = part(2);
  mem.set32(0x543AD0, a);
  mem.set32(0x543AD4, b);
  for (const auto& p : pairs) {
    SCOPED_TRACE(testing::Message() << int{p.first} << "/" << int{p.second});
    mem.set8(a + 121, static_cast<std::uint8_t>(p.first));
    mem.set8(b + 121, static_cast<std::uint8_t>(p.second));
    host.chariot_even_pair(0x543AD0, kPlates + 52);
    EXPECT_EQ(plate(13), p.counter);
    EXPECT_EQ(mem.s8(a + 121), p.a);
    EXPECT_EQ(mem.s8(b + 121), p.b);
  }
}

// Without the armour each shot wears its part down and costs its class's
// damage; a used-up part turns unhittable at once and names the reaction.
TEST_F(ChariotDamage, PartsWearDownAfterTheArmour) {
  armourOff();
  ASSERT_EQ(mem.s16(boss + 204), 36);
  const U plateNode = part(4);  // class 6, two hits
  mem.setf32(plateNode + 116, 1.5f);
  host.cues.clear();
  shoot(plateNode, 2);
  standingFrame();
  EXPECT_EQ(mem.s8(plateNode + 121), 1);
  EXPECT_EQ(mem.s16(boss + 112), 480 - 16);
  EXPECT_EQ(act(), 26) << "worn down only";
  EXPECT_EQ(host.cues, (std::vector<U>{0xA01345, 0xA01322}));
  EXPECT_TRUE(reacting());
  EXPECT_FLOAT_EQ(mem.f32(plateNode + 116), 1.5f);
  // Shots while reacting change nothing.
  shoot(plateNode, 2);
  standingFrame();
  EXPECT_EQ(mem.s8(plateNode + 121), 1);
  // Two shots in one frame: the count to 0, the damage twice, the reaction
  // of the class's armour hit value (6: act 24).
  mem.set32(boss + 88, mem.u32(boss + 88) & ~0x10000000u);
  shoot(plateNode, 6);
  standingFrame();
  EXPECT_EQ(mem.s8(plateNode + 121), 0);
  EXPECT_EQ(mem.s16(boss + 112), 480 - 16 - 32);
  EXPECT_EQ(act(), 24);
  EXPECT_EQ(mem.u32(plateNode + 116), 0u) << "unhittable from the same frame";
  // Counters 0 and 1 split part 1's count 4; 9 and 10 part 9's count 5; 13
  // holds the pair 12/13 (3 and 0 become 1 and 2); the others follow role 4.
  EXPECT_EQ(plate(0), 2);
  EXPECT_EQ(plate(1), 2);
  EXPECT_EQ(plate(9), 2);
  EXPECT_EQ(plate(10), 3);
  EXPECT_EQ(plate(13), 3);
  EXPECT_EQ(mem.s8(part(12) + 121), 1);
  EXPECT_EQ(mem.s8(part(13) + 121), 2);
  for (U n : {2u, 5u, 8u, 11u, 15u}) EXPECT_EQ(plate(n), 0) << n;
}

// Without the armour a blast beside a part strikes it as a shot would, when
// the weapons feature is on.
TEST_F(ChariotDamage, BlastsStrikeTheUnarmouredBossWithTheWeaponsFeature) {
  for (const std::uint8_t weapons : {1, 0}) {
    SCOPED_TRACE(testing::Message() << "weapons " << int(weapons));
    SetUp();
    armourOff();
    host.weaponsOn = weapons;
    const U plateNode = part(4);  // class 6: 16 a hit
    mem.setf32(plateNode + 116, 1.5f);
    for (U k = 0; k < 3; ++k) mem.setf32(plateNode + 92 + 4 * k, k == 2 ? 300.0f : 0.0f);
    auto& blast = host.weaponBlasts[0];
    blast = {};
    blast.point = {0, 0, 310};
    blast.radius = 50;
    blast.seat = 0;
    blast.made = host.frameNumber;
    standingFrame();
    EXPECT_EQ(mem.s16(boss + 112), weapons ? 480 - 16 : 480);
    EXPECT_EQ(mem.s8(plateNode + 121), weapons ? 1 : 2);
  }
}

// The last hit scores 1500 once and starts the death; outside Boss Mode
// the dead boss is drawn until it leaves the view and its companions end.
TEST_F(ChariotDamage, TheLastHitAndTheLeaving) {
  armourOff();
  mem.set16(boss + 112, 10);
  shoot(part(4), 6);
  standingFrame();
  EXPECT_EQ(mem.u32(boss), kDeath);
  EXPECT_EQ(mem.s16(boss + 112), 0);
  ASSERT_EQ(host.kills.size(), 1u);
  EXPECT_EQ(host.kills[0], (std::pair<U, I>{boss, 1500}));
  EXPECT_EQ(motion(), 6);
  host.cues.clear();
  mem.set16(0x51FB30, 1);
  mem.set16(0x520792, 1);
  const I beaten = host.bossEvent4Count;
  frame();
  EXPECT_EQ(host.bossEvent4Count, beaten + 1);
  EXPECT_EQ(host.cues, (std::vector<U>{0xA0131C})) << "Chapter 4: no 0xA00002";
  setMotionFrame(206);
  frame();
  EXPECT_EQ(host.cues.back(), 0xA01223u);
  setMotionFrame(298);
  ASSERT_TRUE(frame()) << "drawn while its companions live";
  EXPECT_EQ(step(), 2);
  EXPECT_EQ(mem.u32(rec() + 8), 3u);
  EXPECT_EQ(mem.u16(0x51FB30), 0);
  EXPECT_EQ(mem.u16(0x520792), 0);
  // Gone only once out of view (here the host's test, behind the eye) and
  // with no companion left.
  host.pcMode = 1;
  mem.set32(rec() + 4, 0);
  mem.setf32(boss + 40, 100.0f);
  EXPECT_TRUE(frame());
  mem.setf32(boss + 40, -1000.0f);
  EXPECT_FALSE(frame());
}

// The host's view test: a point at depth 0 is out of view, never a trap.
TEST_F(ChariotDamage, TheHostsViewTest) {
  host.pcMode = 1;
  struct Case {
    float x, y, z;
    bool inView;
  } cases[] = {{0, 0, 100, true}, {0, 0, -30, false}, {0, 0, 0, false}, {5000, 0, 100, false}, {0, 40, 100, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.x << " " << c.z);
    mem.setf32(boss + 32, c.x);
    mem.setf32(boss + 36, c.y);
    mem.setf32(boss + 40, c.z);
    EXPECT_EQ(host.chariot_in_view(boss), c.inView);
  }
}

// In Chapter 1 the death plays 0xA00002 first; in Boss Mode the boss stays
// and raises event 8 on every frame from the 201st after its motion.
TEST_F(ChariotDamage, DeathInChapterOneAndInBossMode) {
  mem.set8(A::kChapter, 0);
  host.bossMode = 1;
  mem.set16(boss + 102, 0);
  mem.set32(boss, kDeath);
  host.cues.clear();
  frame();
  EXPECT_EQ(host.cues, (std::vector<U>{0xA00002, 0xA0131C}));
  EXPECT_EQ(host.bossEvents & 4, 4);
  mem.set16(boss + 208, 6);
  setMotionFrame(298);
  frame();
  EXPECT_EQ(step(), 3);
  int first = 0;
  for (int f = 1; f <= 205; ++f) {
    host.bossEvents = 0;
    ASSERT_TRUE(frame());
    if ((host.bossEvents & 8) != 0 && first == 0) first = f;
    if (first != 0) {
      EXPECT_EQ(host.bossEvents & 8, 8) << f;
    }
  }
  EXPECT_EQ(first, 201);
}

}  // namespace
