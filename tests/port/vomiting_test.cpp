// The vomiting creature: its spawn and the bite of its appearance, the
// attack timer and choice by the random draws, the head shot off that
// leaves it only vomiting, the typing mode's hold of a bite, the vomit and
// its hit, the head's sway, the death, blinking and removal.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "tests/support/creature_host.h"

namespace {

using U = std::uint32_t;
using I = std::int32_t;
using vesk::test::Draws;
using vesk::port::gAttackHold;

// Spawns a creature as a task record in emulated memory, forces its motion, frame, timer or shared
// bytes into a chosen state, runs single frames and checks the record, the counters and the host's
// logs. The attack state and the missing head live at fixed addresses outside the record, so they
// carry over until a spawn or a test resets them. Expected random choices come from Draws, started
// at the seed in kRand.
constexpr U kSpawn = 0x5FDA0, kFrame = 0x5FF60, kDead = 0x60330;
constexpr U kCount = 0x51FB30, kLive = 0x520792, kFloor = 0x51EA40, kPresent = 0x51F4A4, kLoneSeat = 0x51F700;
constexpr U kRand = 0x53E380, kHitMotions = 0x14B900, kMotions = 0x566500;
constexpr U kDrips = 0x543430, kVomitState = 0x543438, kVomitFrame = 0x543439, kNoHead = 0x54343B;
constexpr U kAppear = 155, kIdle = 158, kBite = 163, kVomit = 164;
constexpr U kBiteCue = 0xA01254, kVomitCue = 0xA01320;

// The motions the creature starts become its current motion at frame 0.
struct VomitHost : vesk::test::PropCreatureHost {
  using PropCreatureHost::PropCreatureHost;
  void set_motion(U obj, U motion) override {
    PropCreatureHost::set_motion(obj, motion);
    start(obj, motion);
  }
  void set_motion_blend(U obj, U motion, I frame, I n) override {
    PropCreatureHost::set_motion_blend(obj, motion, frame, n);
    start(obj, motion);
  }
  // Both overrides let the base handle the call first, then write the motion to +208 and frame 0
  // to +244, where the creature's next frame finds them.
  void start(U obj, U motion) {
    mem.set16(obj + 208, static_cast<std::uint16_t>(motion));
    mem.set16(obj + 244, 0);
  }
};

struct Vomiting : vesk::test::CreatureTest<VomitHost> {
  void SetUp() override {
    m.set32(0x51F628, 2);  // the in-game camera: shots count
    m.set16(kPresent, 2);
    m.set8(kLoneSeat, 3);
    m.setf32(kFloor, 5.0f);
    vesk::test::loadMatrix(host, {1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0});
    // The task's first word holds one of these addresses, which selects the living or the dead
    // routine. The spawn needs no entry because creature() calls it directly.
    host.define(kFrame, "alive", [this](U t) { host.kind132_ebitb_vomit_frame(t); });
    host.define(kDead, "dead", [this](U t) { host.kind132_ebitb_dead(t); });
  }
  // The hold is a global pointer; left set, it would reach the next test.
  void TearDown() override { gAttackHold = nullptr; }
  // A creature as the event script spawns one.
  U creature(I life = 5) {
    // The 968 bytes take in the flags at +965 and +966. The fields below must be written before
    // the spawn routine runs: the 7 at +204 reappears in its body_init call.
    const U t = host.task_create(kSpawn, 968);
    host.task_clear_work(t);
    m.set32(t + 88, 1);
    m.set16(t + 112, static_cast<std::uint16_t>(life));
    m.set16(t + 204, 7);
    m.set32(t + 200, kShotBody);
    host.kind132_ebitb_vomit(t);
    return t;
  }
  // The creature idle, its attack state cleared and its timer at a value.
  void idle(U t, I timer = 0) {
    host.start(t, kIdle);
    m.set16(t + 244, 5);
    // With 0 the next frame chooses an attack; a positive value holds the choice off for that many
    // frames.
    m.set32(t + 80, static_cast<U>(timer));
    m.set8(kVomitState, 0);
  }
  // The current motion at a frame.
  void at(U t, U motion, I f) {
    m.set16(t + 208, static_cast<std::uint16_t>(motion));
    m.set16(t + 244, static_cast<std::uint16_t>(f));
  }
  // The last motion blend started.
  std::string lastBlend() const {
    for (auto c = host.calls.rbegin(); c != host.calls.rend(); ++c)
      if (c->starts_with("set_motion_blend")) return *c;
    return "";
  }
  long cues(U code) const { return std::count(host.cues.begin(), host.cues.end(), code); }
  std::vector<std::string> hits() const { return host.hits; }
};

TEST_F(Vomiting, TheSpawnResetsTheSharedBytesAndTheAppearanceBites) {
  for (U role : {2u, 3u, 7u}) m.set8(kDrips + role, 3);
  m.set8(kVomitFrame, 7);
  m.set8(kNoHead, 1);
  m.set8(kVomitState, 5);
  m.set16(kCount, 1);
  m.set16(kLive, 1);
  m.set32(kRand, 1);
  Draws d{1};
  const U t = creature();
  const U side = d.next() % 2;
  EXPECT_EQ(m.u32(t), kFrame);
  for (U role : {2u, 3u, 7u}) EXPECT_EQ(m.u8(kDrips + role), 0xFF) << role;
  EXPECT_EQ(m.u8(kVomitFrame), 0);
  EXPECT_EQ(m.u8(kNoHead), 0);
  EXPECT_EQ(m.u8(kVomitState), 0);
  EXPECT_EQ(m.s32(t + 752), -1);
  EXPECT_EQ(m.s32(t + 80), 0);
  EXPECT_EQ(m.u8(t + 966) & 1, 1);
  EXPECT_EQ(m.s16(kCount), 2);
  EXPECT_EQ(m.s16(kLive), 2);
  EXPECT_EQ(m.u8(t + 744), side);
  EXPECT_EQ(m.s32(t + 748), side == 1 ? 64 : -64);
  EXPECT_EQ(m.u32(kRand), d.seed) << "one draw: the side";
  EXPECT_EQ(host.cues, std::vector<U>{0xA01312});
  EXPECT_EQ(host.calls, (std::vector<std::string>{"body_init 7 155", "creature_type_setup"}));
  // The appearance bites at its frame 27; the side is then spent, so a
  // second strike in a frame still at 27 hurts nobody, though it cues.
  at(t, kAppear, 27);
  m.set32(t + 48, 0);  // out of the sway's range
  ASSERT_TRUE(frame(t));
  EXPECT_EQ(hits(), std::vector<std::string>{std::to_string(side) + " 10"});
  EXPECT_EQ(cues(kBiteCue), 1);
  EXPECT_EQ(m.u8(t + 744), 0xFF);
  EXPECT_EQ(m.s32(t + 748), side == 1 ? -64 : 64) << "the sway turns back";
  // The strike adds the reversed step even outside the sway's range: with side 1 the step goes
  // from 64 to -64, so heading 0 ends at -64.
  EXPECT_EQ(m.u32(t + 48), side == 1 ? static_cast<U>(-64) : 64u);
  at(t, kAppear, 27);
  ASSERT_TRUE(frame(t));
  EXPECT_EQ(hits().size(), 1u);
  EXPECT_EQ(cues(kBiteCue), 2);
  EXPECT_EQ(host.listed.size(), 2u);
  EXPECT_EQ(host.callsOf("object_draw"), 2);
}

TEST_F(Vomiting, AnAttackComesByItsDrawsOnceTheTimerHasRunDown) {
  for (I players : {1, 2}) {
    m.set16(kPresent, static_cast<std::uint16_t>(players));
    for (U seed : {1u, 7u, 12345u, 99u, 2024u, 5u}) {
      SCOPED_TRACE(testing::Message() << players << " " << seed);
      const U t = creature();
      idle(t);
      m.set32(kRand, seed);
      Draws d{seed};
      // The model must draw in the creature's order: timer, attack, then the side if two players
      // are present. The timer falls in 120 to 179, and with one player the side is the byte at
      // kLoneSeat, set to 3.
      const U timer = d.next() % 60 + 120;
      const bool bite = d.next() % 2 == 1;
      const U side = players == 2 ? d.next() % 2 : 3;
      ASSERT_TRUE(frame(t));
      EXPECT_EQ(m.u32(kRand), d.seed) << "two draws, a third with two players";
      EXPECT_EQ(m.u32(t + 80), timer);
      EXPECT_EQ(m.u16(t + 208), bite ? kBite : kVomit);
      EXPECT_EQ(m.u8(kVomitState), bite ? 1 : 4);
      EXPECT_EQ(lastBlend(), "set_motion_blend " + std::to_string(bite ? kBite : kVomit) + " 8 8");
      EXPECT_EQ(m.u8(t + 744), side);
      // The attack's motion ends: idle again; the next attack when the timer
      // has run down.
      m.set8(t + 965, 0x10);
      ASSERT_TRUE(frame(t));
      EXPECT_EQ(m.u16(t + 208), kIdle);
      m.set8(t + 965, 0);
      m.set8(kVomitState, 0);
      // Starts at 2 for the attack's frame and the one that returned to idle. The longest wait
      // ends at 179 + 2 = 181, so the limit of 400 only stops a loop whose draw does not come.
      int frames = 2;
      while (m.u32(kRand) == d.seed && frames < 400) {
        ASSERT_TRUE(frame(t));
        ++frames;
      }
      EXPECT_EQ(frames - 1, static_cast<int>(timer) + 1) << "the next choice once the timer has passed 0";
      EXPECT_TRUE(hits().empty());
    }
  }
}

TEST_F(Vomiting, AHitReactsByItsPartCancelsTheAttackAndWithTheHeadOffOnlyVomitsFollow) {
  // Entry 7, matching the 7 at +204, points at a list whose entry k is 1000 + k, so the motion
  // started reveals the index used.
  m.set32(kHitMotions + 4 * 7, kMotions);
  for (U k = 0; k < 64; ++k) m.set32(kMotions + 4 * k, 1000 + k);
  struct Case {
    std::int8_t part;
    U motion;  // 1000 + (4 (p div 9) + 8 (p mod 9)) / 4, p unsigned
  };
  // The index is p div 9 plus twice p mod 9. Part 13 gives 1 + 2 * 4 = 9, so 1009. Part 200 gives
  // 22 + 2 * 2 = 26, so 1026, which holds only if the stored byte, -56 as signed, is read as
  // unsigned.
  const Case cases[] = {{3, 1006}, {13, 1009}, {static_cast<std::int8_t>(200), 1026}};
  for (const Case& c : cases) {
    SCOPED_TRACE(int{c.part});
    const U t = creature(50);
    m.set8(kVomitState, 5);
    shoot(t, c.part, 1);
    ASSERT_TRUE(frame(t));
    EXPECT_EQ(lastBlend(), "set_motion_blend " + std::to_string(c.motion) + " 8 10");
    EXPECT_EQ(m.u8(kVomitState), 0) << "the running vomit is cancelled";
    EXPECT_EQ(m.u8(kNoHead), 0) << "the head is on";
  }
  // Both attacks come while the head is on; once it was hit with its head
  // off, only vomits.
  const U t = creature(50);
  std::vector<U> motions;
  const auto choose = [&] {
    motions.clear();
    for (U seed = 1; seed <= 16; ++seed) {
      idle(t);
      m.set32(kRand, seed);
      EXPECT_TRUE(frame(t));
      motions.push_back(m.u16(t + 208));
    }
  };
  choose();
  EXPECT_NE(std::count(motions.begin(), motions.end(), kBite), 0);
  EXPECT_NE(std::count(motions.begin(), motions.end(), kVomit), 0);
  // Bit 0x04 at +740 marks the head as off; the frame that handles the next hit carries it over to
  // the shared kNoHead.
  m.set8(t + 740, 0x04);
  shoot(t, 3, 1);
  ASSERT_TRUE(frame(t));
  EXPECT_EQ(m.u8(kNoHead), 1);
  choose();
  EXPECT_EQ(std::count(motions.begin(), motions.end(), kVomit), 16);
}

TEST_F(Vomiting, TheHoldStopsABiteNotYetStrikingAndTheCuePlaysEitherWay) {
  struct Case {
    const char* name;
    bool hold;
    bool dead;
    U motion;
    I frame;
    bool hurts;
  };
  // State 1 is set when a bite is chosen; 3 stands for one already striking. A hold keeps the
  // appearance's bite from hurting, but a bite that has reached frame 28 lands regardless. In each
  // case the cue plays, the state returns to 0 and the side is spent.
  const Case cases[] = {
      {"the appearance's bite", false, false, kAppear, 27, true},
      {"the appearance's bite, held", true, false, kAppear, 27, false},
      {"a bite reaching its frame 28, held", true, false, kBite, 28, true},
      {"a bite reaching its frame 28", false, false, kBite, 28, true},
      {"a striking bite of a creature killed in that frame", false, true, kBite, 30, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    host.hits.clear();
    host.cues.clear();
    const U t = creature();
    m.set8(t + 744, 1);
    m.set8(kVomitState, c.dead ? 3 : 1);
    at(t, c.motion, c.frame);
    m.set32(t + 80, 100);
    gAttackHold = c.hold ? +[](U) { return true; } : nullptr;
    if (c.dead) shoot(t, 0, 8);  // damage without a part: no reaction cancels the strike
    ASSERT_TRUE(frame(t));
    EXPECT_EQ(hits(), c.hurts ? std::vector<std::string>{"1 10"} : std::vector<std::string>{});
    EXPECT_EQ(cues(kBiteCue), 1);
    EXPECT_EQ(m.u8(kVomitState), 0);
    EXPECT_EQ(m.u8(t + 744), 0xFF);
  }
}

TEST_F(Vomiting, AVomitStartsAtFrameTenAndHitsFortyFramesLaterUnlessKilled) {
  for (bool killed : {false, true}) {
    SCOPED_TRACE(killed);
    host.hits.clear();
    host.cues.clear();
    m.set16(kLive, 2);
    const U t = creature();
    m.set8(t + 744, 0);
    m.set32(t + 748, static_cast<U>(-64));
    m.set32(t + 48, 0x1000);  // out of the sway's range
    // State 4 waits for frame 10, where the stream starts: the state becomes 5, the cue plays and
    // +752 counts 1.
    m.set8(kVomitState, 4);
    at(t, kVomit, 10);
    m.set32(t + 80, 100);
    ASSERT_TRUE(frame(t));
    EXPECT_EQ(m.u8(kVomitState), 5);
    EXPECT_EQ(cues(kVomitCue), 1);
    EXPECT_EQ(m.s32(t + 752), 1);
    // Frames 11 to 48 raise the counter from 1 to 39, one short of the strike at 40.
    for (int f = 1; f < 39; ++f) {
      at(t, kVomit, 10 + f);
      ASSERT_TRUE(frame(t));
    }
    EXPECT_TRUE(hits().empty());
    EXPECT_EQ(m.s32(t + 752), 39);
    // The shot's 8 exceeds the life of 5, so the kill falls in the same frame as the fortieth
    // count; the counter then stays at 40 and nobody is hit.
    if (killed) shoot(t, 3, 8);
    ASSERT_TRUE(frame(t));
    if (killed) {
      EXPECT_TRUE(hits().empty()) << "the kill cancels the strike";
      EXPECT_EQ(m.u32(t), kDead);
      EXPECT_EQ(m.u8(kVomitState), 0);
      EXPECT_EQ(m.s32(t + 752), 40);
    } else {
      EXPECT_EQ(hits(), std::vector<std::string>{"0 4"});
      EXPECT_EQ(cues(kBiteCue), 0) << "the stream's hit plays no cue";
      EXPECT_EQ(m.u8(kVomitState), 0);
      EXPECT_EQ(m.s32(t + 752), 0);
      EXPECT_EQ(m.s32(t + 748), 64);
      EXPECT_EQ(m.u32(t + 48), 0x1040u);
    }
  }
}

TEST_F(Vomiting, TheHeadSwaysOnlyInsideItsRangeAndNeverWithOnePlayer) {
  struct Case {
    U heading;
    bool sways;
  };
  // The headings sit on the edges: 0x6000 and 0xA000 are inside, while 0x5FFF, 0xA001 and 0x8000
  // between them are not.
  const Case cases[] = {{0x5FFF, false}, {0x6000, true},  {0x7000, true},
                        {0x8000, false}, {0xA000, true}, {0xA001, false}};
  for (const Case& c : cases)
    for (I step : {64, -64}) {
      SCOPED_TRACE(testing::Message() << std::hex << c.heading << " " << std::dec << step);
      const U t = creature();
      m.set32(t + 748, static_cast<U>(step));
      m.set32(t + 48, c.heading);
      m.set32(t + 80, 100);
      ASSERT_TRUE(frame(t));
      // The step is added as an unsigned word and wraps, so -64 takes 0x6000 to 0x5FC0.
      EXPECT_EQ(m.u32(t + 48), c.sways ? c.heading + static_cast<U>(step) : c.heading);
    }
  m.set16(kPresent, 1);
  const U seed = m.u32(kRand);
  const U t = creature();
  EXPECT_EQ(m.u32(kRand), seed) << "no draw for the side";
  EXPECT_EQ(m.u8(t + 744), 3);
  EXPECT_EQ(m.s32(t + 748), 0);
  // This heading is inside the range, so it is the zero step that keeps it still, even while these
  // frames choose an attack.
  m.set32(t + 48, 0x7000);
  idle(t);
  for (int f = 0; f < 3; ++f) ASSERT_TRUE(frame(t));
  EXPECT_EQ(m.u32(t + 48), 0x7000u);
  EXPECT_EQ(m.u8(t + 744), 3);
}

TEST_F(Vomiting, ItLeavesTheLiveCountAtDeathAndTheStageWhenItsDeathMotionEnds) {
  m.set16(kCount, 2);
  m.set16(kLive, 2);
  const U t = creature();
  EXPECT_EQ(m.s16(kLive), 3);
  // Low enough that the kill's 80 gives -20, which is raised to 0; a second award would show as 80
  // at the end.
  m.set32(host.seat_record(0) + 8, static_cast<U>(-100));
  m.set32(t + 80, 100);
  shoot(t, 3, 8);
  ASSERT_TRUE(frame(t));
  EXPECT_EQ(m.u32(t), kDead);
  EXPECT_EQ(m.u32(host.seat_record(0) + 8), 0u) << "-100 + 80 is kept at 0";
  EXPECT_EQ(m.s16(kLive), 2);
  EXPECT_EQ(m.s16(kCount), 3);
  EXPECT_NE(m.u32(t + 88) & (1u << 20), 0u) << "others remain";
  EXPECT_NE(m.u32(t + 88) & (1u << 28), 0u);
  EXPECT_EQ(m.u16(t + 208), 156);
  // It blinks through its death motion and goes once it passes frame 57.
  const long drawn = host.callsOf("object_draw");
  // Ten frames, 48 to 57, and half of them draw. At 57 the creature is still on the stage; 58
  // removes it.
  for (I f = 0; f < 10; ++f) {
    at(t, 156, 48 + f);
    ASSERT_TRUE(frame(t));
  }
  EXPECT_EQ(host.callsOf("object_draw") - drawn, 5);
  EXPECT_EQ(m.s16(kCount), 3);
  EXPECT_EQ(host.callsOf("body_free_parts"), 0);
  at(t, 156, 58);
  // frame returns false when the creature goes. Removal lowers the stage count, frees the parts
  // and clears bits 28 and 0 at +88; the live count already fell at the kill.
  EXPECT_FALSE(frame(t));
  EXPECT_EQ(m.s16(kCount), 2);
  EXPECT_EQ(m.s16(kLive), 2);
  EXPECT_EQ(host.callsOf("body_free_parts"), 1);
  EXPECT_EQ(m.u32(t + 88) & ((1u << 28) | 1u), 0u);
  EXPECT_EQ(m.u32(host.seat_record(0) + 8), 0u) << "scored once";
}

}  // namespace
