// The fall death of dropping enemies: the frame's damage and the one-hit
// word, the score (none without a shooting seat), the released seat, the
// death on the ground and in the air, the landing with its splat and thud,
// the live counter and the voice by the part hit.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "tests/support/creature_host.h"

namespace {

using U = std::uint32_t;
using I = std::int32_t;
using F = float;

// Routine addresses: the object's first word holds the one it runs, so the tests read that word to
// tell falling from dying.
constexpr U kLand = 0x934B0, kDying = 0x76B80;
constexpr U kHitPart = 0x51FDB0, kDamage = 0x51FDB2, kLive = 0x520792, kFloor = 0x51EA40, kTargets = 0x5209A0;
constexpr U kObj = 0x560000;
constexpr U kPartDeathCue = 0xA0134B;  // the voice of kind 2

// The starting state has 5 lives at +112, seat 0 as the shooter at +747, no place (+743) or target
// seat (+744) held since 0xFF means none, and a score of 1000. The looping tests call SetUp again
// for each case because a death changes most of these fields; fields it leaves out, such as +776
// and +964, are set by the cases that depend on them.
struct FallDeath : vesk::test::CreatureTest<vesk::test::PropCreatureHost> {
  void SetUp() override {
    m.setf32(kFloor, 0.0f);
    m.set16(kObj + 112, 5);
    m.set8(kObj + 743, 0xFF);
    m.set8(kObj + 744, 0xFF);
    m.set8(kObj + 747, 0);
    m.set32(kObj + 88, 1);
    m.set16(kObj + 96, 2);  // on the ground
    m.set32(host.seat_record(0) + 8, 1000);
  }
  // Bit 0x100 of +88 marks the object as hit this frame. It is ORed in so that flags set earlier,
  // such as bit 23, survive.
  void hit(std::int16_t damage, std::int8_t part = 3) {
    m.set16(kDamage, static_cast<std::uint16_t>(damage));
    m.set8(kHitPart, static_cast<std::uint8_t>(part));
    m.set32(kObj + 88, m.u32(kObj + 88) | 0x100);
  }
  long cues(U code) const { return std::count(host.cues.begin(), host.cues.end(), code); }
  I score() { return m.s32(host.seat_record(0) + 8); }
};

TEST_F(FallDeath, DamageKillsAtZeroOrAnyHitWithTheOneHitWord) {
  struct Case {
    std::int16_t damage;
    bool hitNow;
    U oneHit;
    bool dies;
  };
  // From 5 lives, damage 4 leaves 1 and the object lives, while 5 leaves 0 and kills. With the
  // one-hit word set, even damage 0 kills, but only if the hit bit is up: in the fourth case the
  // life still drops to 4 without a death.
  const Case cases[] = {{4, true, 0, false}, {5, true, 0, true}, {1, true, 1, true}, {1, false, 1, false}, {0, true, 1, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.damage << " " << c.hitNow << " " << c.oneHit);
    SetUp();
    host.calls.clear();
    m.set32(kObj, 0x123450);
    hit(c.damage);
    // This has to follow hit(), since it overwrites the flags to drop the hit bit while the damage
    // word stays.
    if (!c.hitNow) m.set32(kObj + 88, 1);
    m.set32(kObj + 776, c.oneHit);
    host.enemy_fall_death_check(kObj);
    EXPECT_EQ(m.s16(kObj + 112), 5 - c.damage);
    EXPECT_EQ(m.u32(kObj), c.dies ? kDying : 0x123450u);
    EXPECT_EQ(score(), c.dies ? 1080 : 1000);
    EXPECT_EQ(m.u32(kObj + 88) & 1, c.dies ? 0u : 1u);
  }
}

TEST_F(FallDeath, AShooterOfNoSeatKillsWithoutScoreAndTheSeatIsReleased) {
  m.set8(kObj + 747, 0xFF);
  // The object holds seat 1 and the seat's own byte is marked, so the release has to clear both
  // sides.
  m.set8(kObj + 744, 1);
  m.set8(kTargets + 1, 1);
  hit(9);
  host.enemy_fall_death_check(kObj);
  EXPECT_EQ(m.u32(kObj), kDying);
  EXPECT_EQ(score(), 1000);
  EXPECT_EQ(m.u8(kTargets + 1), 0);
  EXPECT_EQ(m.u8(kObj + 744), 0xFF);
}

TEST_F(FallDeath, OnTheGroundItDiesAtOnceCountedByItsBit) {
  for (std::uint8_t counted : {0x08, 0x00}) {
    SCOPED_TRACE(int{counted});
    SetUp();
    host.calls.clear();
    // Only bit 0x08 of +964 lets the death lower the counter: 3 becomes 2 with it and stays 3
    // without.
    m.set16(kLive, 3);
    m.set8(kObj + 964, counted);
    m.set8(kObj + 743, 2);
    m.set32(kObj + 80, 77);
    hit(9);
    host.enemy_fall_death_check(kObj);
    EXPECT_EQ(host.callsOf("set_motion 629"), 1);
    EXPECT_EQ(m.u32(kObj), kDying);
    EXPECT_EQ(m.s32(kObj + 80), 0);
    EXPECT_NE(m.u32(kObj + 88) & (1u << 20), 0u);
    EXPECT_EQ(m.s16(kLive), counted != 0 ? 2 : 3);
    EXPECT_EQ(host.callsOf("free place"), 1);
  }
}

TEST_F(FallDeath, InTheAirItFallsLandsWithASplatAndHandsOver) {
  struct Case {
    bool groundHere;  // +88 bit 23: the current height is the ground
    F vy;
  };
  // The step at +136 is -0.05, so starting speeds of 0.05 and 0.04 give 0 and -0.01 after one
  // frame, neither of them a rise.
  for (const Case& c : {Case{false, 0.0f}, Case{true, 0.05f}, Case{true, 0.04f}}) {
    SCOPED_TRACE(testing::Message() << c.groundHere << " " << c.vy);
    SetUp();
    host.calls.clear();
    host.cues.clear();
    m.set16(kLive, 2);
    m.set8(kObj + 964, 0x08);
    m.set16(kObj + 96, 1);
    m.setf32(kObj + 36, 10.0f);
    m.setf32(kObj + 124, c.vy);
    m.setf32(kObj + 136, -0.05f);
    if (c.groundHere) m.set32(kObj + 88, m.u32(kObj + 88) | (1u << 23));
    hit(9);
    host.enemy_fall_death_check(kObj);
    EXPECT_EQ(host.callsOf("set_motion 628"), 1);
    EXPECT_EQ(m.u32(kObj), kLand);
    EXPECT_EQ(m.s16(kLive), 2) << "counted out at the landing";
    int frames = 0;
    // The fall from height 10 takes about 20 frames, as 0.025 times n squared reaches 10, so the
    // limit of 500 only keeps a failed landing from looping forever.
    while (m.u32(kObj) == kLand && frames < 500) {
      host.enemy_fall_death_land(kObj);
      ++frames;
    }
    if (c.groundHere) {
      EXPECT_EQ(frames, 1) << "its own height is its ground: it lands in its first frame when it does not rise";
    } else {
      EXPECT_GT(frames, 1);
      EXPECT_LE(m.f32(kObj + 36), 0.0f);
      EXPECT_GT(m.f32(kObj + 36), m.f32(kObj + 124)) << "below the ground by at most one frame's fall";
    }
    EXPECT_EQ(m.u32(kObj), kDying);
    EXPECT_EQ(host.callsOf("floor_splat_spawn_b"), 1);
    EXPECT_EQ(cues(0xA0125B), 1);
    EXPECT_EQ(host.callsOf("set_motion 629"), 1);
    EXPECT_EQ(m.s16(kLive), 1);
    EXPECT_EQ(host.callsOf("object_draw"), frames);
  }
}

TEST_F(FallDeath, TheVoiceByThePartsSignedRemainder) {
  struct Case {
    std::int8_t part;
    bool partVoice;
  };
  // Parts 1, 10 and 19 leave 1 when divided by 9. Parts -8 and -17 leave -8, as C++ division
  // truncates toward zero; a remainder taken as non-negative would be 1 and wrongly give them the
  // voice.
  for (const Case& c : {Case{1, true}, Case{10, true}, Case{19, true}, Case{2, false}, Case{-8, false}, Case{-17, false}}) {
    SCOPED_TRACE(int{c.part});
    SetUp();
    host.cues.clear();
    hit(9, c.part);
    host.enemy_fall_death_check(kObj);
    EXPECT_EQ(cues(kPartDeathCue), c.partVoice ? 1 : 0);
  }
}

}  // namespace
