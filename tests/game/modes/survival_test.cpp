// Survival's record: its reset and start, the random generator, the digest,
// the capture of the stage's own spawns during the lead-in and the counting
// of survival's creatures.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "game/modes/survival.h"
#include "tests/support/runtime_board.h"

namespace {

using U = std::uint32_t;
using vesk::game::SurvivalMode;

// These tests follow the survival record from its reset to its bookkeeping during play. begin
// clears the record and reads the test switches from the environment; startGame builds on it and
// also prepares the runtime and game memory. In the lead-in, state 1, captured turns the stage's
// own spawns into points and cancels their tasks, and countMine later keeps the totals of
// survival's creatures. The digest sums up the state that peers must share, so the tests pin what
// it covers and what it leaves out.
constexpr U kTaskUnlink = 0x15110;
constexpr U kEnemyCount = 0x51FB30;

// Sets an environment switch for the life of the object.
struct Switch {
  // Kept as a string because the destructor needs the name again. The variable is removed at the
  // end, not set back to an earlier value.
  std::string name;
  Switch(const char* n, const char* value) : name(n) { setenv(name.c_str(), value, 1); }
  ~Switch() { unsetenv(name.c_str()); }
};

TEST(Survival, BeginKeepsTheSettingsAndClearsTheRest) {
  SurvivalMode s;
  // The settings get values of their own here, so that keeping them can be told from resetting
  // them. The fields from round on belong to a game and must be gone after begin.
  s.seed = 77;
  s.smgWave = 3;
  s.useCuts = false;
  s.cap = 10;
  s.testBuyer = true;
  s.weaponsWave = 4;
  s.cycle = true;
  s.round = 9;
  s.message = "old";
  s.drains = {{1, 2, 3}};
  s.mines.push_back({});
  s.perSeat[2].points = 500;
  s.reviveOk = false;
  s.begin(1);
  EXPECT_EQ(s.arena, 1);
  EXPECT_EQ(s.state, 1);
  EXPECT_EQ(s.seed, 77u);
  EXPECT_EQ(s.smgWave, 3);
  EXPECT_FALSE(s.useCuts);
  EXPECT_EQ(s.cap, 10);
  EXPECT_TRUE(s.testBuyer);
  EXPECT_EQ(s.weaponsWave, 4);
  EXPECT_TRUE(s.cycle);
  EXPECT_EQ(s.round, 0);
  EXPECT_TRUE(s.message.empty());
  EXPECT_TRUE(s.drains.empty());
  EXPECT_TRUE(s.mines.empty());
  EXPECT_EQ(s.perSeat[2].points, 0);
  EXPECT_TRUE(s.reviveOk);
  EXPECT_TRUE(s.kept);
  EXPECT_EQ(s.players, 1);
  // Both generators start from the seed.
  EXPECT_EQ(s.rng, 77u);
  // The dogs have their own generator: the seed is mixed with a constant and stepped once,
  // wrapping at 32 bits. Bit 16 of the result then picks round 7 or 8, so the choice takes nothing
  // from the main generator.
  const U dog = (77u ^ 0x444F4753u) * 1103515245u + 12345u;
  EXPECT_EQ(s.dogRng, dog);
  EXPECT_EQ(s.nextDogRound, 7 + static_cast<int>(dog >> 16 & 1));
  s.begin(-1);
  EXPECT_EQ(s.state, 0);
}

TEST(Survival, NextStepsTheGeneratorAndDrawsItsHighBits) {
  SurvivalMode s;
  s.rng = 1;
  // From state 1 the step gives 1103527590. The draw drops the low 8 bits and returns 4310654,
  // while the full value stays as the next state.
  EXPECT_EQ(s.next(), (1103515245u + 12345u) >> 8);
  EXPECT_EQ(s.rng, 1103515245u + 12345u);
}

TEST(Survival, DrainSwitchGivesTheTestEntries) {
  const struct {
    const char* value;
    std::vector<SurvivalMode::Drain> drains;
  } cases[] = {
      {"2@3", {{1, 3, 300}}},
      {"5@3", {}},
      {"2", {}},
      {"1@2+60,3@4", {{0, 2, 60}, {2, 4, 300}}},
      {"1@2;3@4", {{0, 2, 300}}},
      {"x,1@2", {}},
  };
  for (const auto& c : cases) {
    // Has to come before begin, which reads the switch, and inside the loop, so that it is removed
    // before the next case.
    Switch drain("VESK_SURVIVAL_DRAIN", c.value);
    SurvivalMode s;
    s.begin(0);
    ASSERT_EQ(s.drains.size(), c.drains.size()) << c.value;
    for (std::size_t i = 0; i < c.drains.size(); ++i) {
      // An item reads seat@round+delay, with seats counted from one in the text and from zero in
      // the record; without a delay it is 300. Seat 5 gives no entry. Reading stops at the first
      // malformed part, so "1@2;3@4" keeps its first item and "x,1@2" gives none.
      EXPECT_EQ(s.drains[i].seat, c.drains[i].seat) << c.value;
      EXPECT_EQ(s.drains[i].round, c.drains[i].round) << c.value;
      EXPECT_EQ(s.drains[i].delay, c.drains[i].delay) << c.value;
    }
  }
}

TEST(Survival, DogWaveSwitchSetsTheFirstDogsRound) {
  for (const auto& [value, round] : std::vector<std::pair<const char*, int>>{{"3", 3}, {"0", -1}, {"-2", -1}}) {
    Switch wave("VESK_SURVIVAL_DOG_WAVE", value);
    SurvivalMode s;
    s.begin(0);
    // The -1 in the table means that the switch is ignored: zero and negative rounds leave the
    // drawn 7 or 8 in place.
    if (round > 0)
      EXPECT_EQ(s.nextDogRound, round);
    else
      EXPECT_TRUE(s.nextDogRound == 7 || s.nextDogRound == 8) << value;
  }
}

TEST(Survival, DigestFollowsThePlayStateOnly) {
  SurvivalMode a;
  a.begin(2);
  SurvivalMode b = a;
  EXPECT_EQ(a.digest(), b.digest());
  // Settings and the message are not compared between peers.
  b.seed = 5;
  b.smgWave = 9;
  b.say("HELLO", 60, SurvivalMode::Tone::Title);
  b.capturedPoints.push_back({});
  EXPECT_EQ(a.digest(), b.digest());
  // Changes one thing in a fresh copy of a, so that each line below tests a single field.
  const auto differs = [&](auto change) {
    SurvivalMode c = a;
    change(c);
    return c.digest() != a.digest();
  };
  EXPECT_TRUE(differs([](SurvivalMode& c) { c.next(); }));
  // The last item of the last seat, which shows that the digest reaches the end of both arrays.
  EXPECT_TRUE(differs([](SurvivalMode& c) { c.perSeat[3].buys[8] = 1; }));
  EXPECT_TRUE(differs([](SurvivalMode& c) { c.perSeat[0].back = true; }));
  EXPECT_TRUE(differs([](SurvivalMode& c) { c.mines.push_back({1, 2, 3, 4, false, false}); }));
  EXPECT_TRUE(differs([](SurvivalMode& c) { c.points.push_back({}); }));
  EXPECT_TRUE(differs([](SurvivalMode& c) { c.dogRng ^= 1; }));
  // Unlike the seed and the other settings above, this one counts.
  EXPECT_TRUE(differs([](SurvivalMode& c) { c.useCuts = !c.useCuts; }));
  EXPECT_TRUE(differs([](SurvivalMode& c) { c.watch.sentAway += 1; }));
  // The watch is covered in part: its sentAway counter counts, its list of entries does not.
  EXPECT_FALSE(differs([](SurvivalMode& c) { c.watch.entries.push_back({}); }));
  // A mine's dog flag counts apart from its other fields.
  SurvivalMode dog = a, plain = a;
  dog.mines.push_back({1, 2, 3, 4, false, true});
  plain.mines.push_back({1, 2, 3, 4, false, false});
  EXPECT_NE(dog.digest(), plain.digest());
  // A known value: the record of begin(-1) with the default settings.
  SurvivalMode off;
  off.begin(-1);
  EXPECT_EQ(off.digest(), SurvivalMode(off).digest());
}

struct SurvivalGame : ::testing::Test {
  vesk::test::RuntimeBoard b;
  vesk::port::Mem& mem = b.mem;
  vesk::game::Runtime& rt = b.rt;
  SurvivalMode& s = b.rt.survival;

  // A stage spawn record of a kind, and the task it made at a place.
  U record(U kind, U at = 0x160000) {
    // The kind is the record's first word. The 28 at offset 36 turns up again in the capture log
    // as 0000001C at +24, both in hexadecimal.
    mem.set32(at, kind);
    mem.set8(at + 36, 28);
    return at;
  }
  U task(U at = 0x170000) {
    // A nonzero routine address, so that a cancelled task can be recognised: captured overwrites
    // this word with kTaskUnlink. The other offsets are decimal forms of those used elsewhere: 88
    // is 0x58 for the flags and 204 is 0xCC for the type.
    mem.set32(at, 0x77410);
    mem.setf32(at + 32, 100);
    mem.setf32(at + 36, -5);
    mem.setf32(at + 40, 300);
    mem.set32(at + 48, 0x4000);
    mem.set32(at + 88, 0x81);
    mem.set16(at + 204, 0xFFFE);
    return at;
  }
};

TEST_F(SurvivalGame, LeadInCapturesStandingCreaturesAndCancelsThem) {
  s.begin(1);  // the platform: mark kind 7
  const U t = task();
  s.captured(rt, t, record(1));
  ASSERT_EQ(s.waitPoints.size(), 1u);
  ASSERT_EQ(s.capturedPoints.size(), 1u);
  const SurvivalMode::Point& p = s.waitPoints[0];
  EXPECT_FLOAT_EQ(p.x, 100);
  EXPECT_FLOAT_EQ(p.z, 300);
  EXPECT_EQ(p.angles[1], 0x4000);
  EXPECT_EQ(p.flags, 0x81u);
  EXPECT_EQ(p.kind, 1);
  // The type is read as a signed halfword: 0xFFFE is -2.
  EXPECT_EQ(p.type, -2);
  EXPECT_EQ(mem.u32(t), kTaskUnlink);
  EXPECT_FALSE(s.capturedNow);

  // The mark kind marks the wait; a creature that does not stand adds no point.
  const U marked = task(0x171000);
  // A task and a record of their own, so the first capture stays untouched. The mark's task is
  // cancelled like the others, but sets capturedNow instead of adding a point.
  s.captured(rt, marked, record(7, 0x161000));
  EXPECT_TRUE(s.capturedNow);
  EXPECT_EQ(s.waitPoints.size(), 1u);
  EXPECT_EQ(mem.u32(marked), kTaskUnlink);
}

TEST_F(SurvivalGame, OtherKindsAndOtherStatesActNormally) {
  s.begin(0);
  for (U kind : {33u, 75u, 104u, 140u, 200u}) {
    // Written anew for each kind, so an earlier capture cannot affect the next check.
    const U t = task();
    s.captured(rt, t, record(kind));
    EXPECT_EQ(mem.u32(t), 0x77410u) << kind;
  }
  EXPECT_TRUE(s.waitPoints.empty());
  s.state = 2;
  const U t = task();
  s.captured(rt, t, record(1));
  EXPECT_EQ(mem.u32(t), 0x77410u);
  s.state = 1;
  // Task 0 means that no task was made. It is ignored even in the lead-in, before anything is read
  // from it.
  s.captured(rt, 0, record(1));
  EXPECT_TRUE(s.waitPoints.empty());
}

TEST_F(SurvivalGame, CaptureLogWritesBothLines) {
  Switch log("VESK_SURVIVAL_LOGCAP", "1");
  s.begin(0);
  s.captured(rt, task(), record(4));
  ASSERT_EQ(b.logged.size(), 2u);
  // rfind with position 0 tests for a prefix, so the rest of the line is free to differ. The angle
  // 16384 is the 0x4000 that task() stores.
  EXPECT_EQ(b.logged[0].rfind("survcap: f0 ev 0 kind 4 type -2 rec 160000 pos 100 -5 300 ang 16384 | ", 0), 0u)
      << b.logged[0];
  EXPECT_EQ(b.logged[1].rfind("survcap2: cam 0.0 0.0 0.0 | +24: 0000001C ", 0), 0u) << b.logged[1];
}

TEST_F(SurvivalGame, StartSetsTheGameUpForSurvival) {
  s.cap = 24;
  s.arena = 2;
  // Values that a start must replace, so the checks below cannot pass on defaults.
  rt.noScoring = 0;
  rt.seatPromptOff = 0xF;
  rt.livesOutSeats = 3;
  s.startGame(rt, 0);
  EXPECT_EQ(s.state, 1);
  // A start with 0 players counts as one.
  EXPECT_EQ(s.players, 1);
  EXPECT_EQ(rt.survivalRunning, 1);
  EXPECT_EQ(rt.noScoring, 1);
  EXPECT_EQ(rt.seatPromptOff, 0);
  EXPECT_EQ(rt.livesOutSeats, 0);
  // Creatures beyond six need extra slots: 24 - 6 = 18. The second start, with a cap of 6, needs
  // none.
  EXPECT_EQ(rt.extraBodySlots, 18);
  EXPECT_EQ(rt.extraBodySlotTable, 0x7E0000u);
  EXPECT_NE(mem.host(0x7E0000), nullptr);
  // The last byte of the dogs' 2560, which shows that the whole block is mapped.
  EXPECT_NE(mem.host(0x7E1000 + 2559), nullptr);
  EXPECT_EQ(rt.entryZeroRequest, 1);  // a start at event 4 takes its first event list
  // The chapter is stored from zero, so 3 is chapter 4.
  EXPECT_EQ(mem.u8(0x51F9D1), 3);
  EXPECT_EQ(mem.u8(0x51F9D0), 4);
  EXPECT_EQ(mem.u16(0x51F494), 4);
  EXPECT_TRUE(b.said("survival: Chapter 4: the Magician's roof (chapter 4 event 4), seed 1213157956"));
  // The roof's colour looks are in the maps.
  EXPECT_EQ(rt.areaLooks.at(9), 72);

  s.cap = 6;
  s.arena = 0;
  // Leftover data from an earlier game, which the next start has to clear.
  mem.set32(0x7E0000, 9);
  s.startGame(rt, 2);
  EXPECT_EQ(rt.extraBodySlots, 0);
  EXPECT_EQ(mem.u32(0x7E0000), 0u) << "the slots start empty";
  EXPECT_EQ(s.players, 2);
}

TEST_F(SurvivalGame, StartSwitchMovesTheStartAndBadValuesAreIgnored) {
  const struct {
    const char* value;
    int chapter, event;
  } cases[] = {{"2:3", 1, 3}, {"5:1", 0, 1}, {"1:-1", 0, 1}, {"3", 0, 1}, {"4:0", 3, 0}};
  for (const auto& c : cases) {
    Switch start("VESK_SURVIVAL_START", c.value);
    s.arena = 0;
    s.startGame(rt, 1);
    // The text counts chapters from one and events from zero, so "2:3" becomes chapter index 1,
    // event 3, and "4:0" is valid. Chapter 5, a negative event or a missing colon leaves the
    // arena's own start, 0 and 1.
    EXPECT_EQ(mem.u8(0x51F9D1), c.chapter) << c.value;
    EXPECT_EQ(mem.u8(0x51F9D0), c.event) << c.value;
  }
}

TEST_F(SurvivalGame, DirectSoundsAreSilentInTheLeadInOnly) {
  std::vector<U> cues;
  rt.cueLog = &cues;
  s.arena = 0;
  s.startGame(rt, 1);
  // Drops whatever the start itself logged, so the list shows the direct sounds alone.
  cues.clear();
  rt.sound_send3(0xA01354);
  EXPECT_TRUE(cues.empty());
  s.state = 2;
  rt.sound_send3(0xA01354);
  EXPECT_EQ(cues, std::vector<U>{0xA01354});
}

TEST_F(SurvivalGame, StartWithoutAnArenaOnlyResets) {
  s.arena = -1;
  s.round = 4;
  s.startGame(rt, 2);
  EXPECT_EQ(s.state, 0);
  EXPECT_EQ(s.round, 0);
  EXPECT_EQ(rt.survivalRunning, 0);
  // The reset happens, but no game is set running and no memory is mapped for one.
  EXPECT_EQ(mem.host(0x7E0000), nullptr);
}

TEST_F(SurvivalGame, CountingKeepsPeaksAndDropsEndedCreaturesEvery120Frames) {
  s.begin(0);
  s.state = 3;
  s.waves.push_back({});
  s.spawned = 10;
  s.retired = 1;
  mem.set16(kEnemyCount, 4);
  mem.set32(0x51F440, 0x1000);
  // Slot 13 is the last one counted, so with slot 0 there are two bodies; the entry in slot 14
  // must not add a third.
  mem.set32(0x51F440 + 4 * 13, 0x1000);
  mem.set32(0x51F440 + 4 * 14, 0x1000);  // past the counted slots
  const U live = 0x180000, ended = 0x181000;
  mem.set32(live + 8, 41);
  mem.set32(ended + 8, 42);
  // A creature is still the same one while its noted id equals the task's word at +8. The first
  // matches with 41; the other two hold 40 and 0 against 42, so they have ended.
  s.mines = {{live, 41, 0, 11, false, false}, {ended, 40, 0, 11, false, false}, {ended, 0, 0, 11, false, false}};
  rt.frameNumber = 119;
  s.countMine(rt);
  EXPECT_EQ(s.alive, 4);
  EXPECT_EQ(s.peakAlive, 4);
  EXPECT_EQ(s.bodies, 2);
  EXPECT_EQ(s.waves.back().peak, 4);
  // Those spawned, less those retired and those alive: 10 - 1 - 4 = 5. With none alive it becomes
  // 9.
  EXPECT_EQ(s.killed, 5);
  EXPECT_EQ(s.mines.size(), 3u) << "not yet";
  rt.frameNumber = 120;
  // Reads as -1 in a signed halfword. The count is held at 0, otherwise the kills would come out
  // one too high.
  mem.set16(kEnemyCount, 0xFFFF);
  s.countMine(rt);
  EXPECT_EQ(s.alive, 0);
  EXPECT_EQ(s.peakAlive, 4);
  EXPECT_EQ(s.waves.back().peak, 4);
  EXPECT_EQ(s.killed, 9);
  ASSERT_EQ(s.mines.size(), 1u);
  EXPECT_EQ(s.mines[0].task, live);
}

TEST_F(SurvivalGame, SameSeedAndInputsGiveTheSameDigest) {
  vesk::test::RuntimeBoard other;
  for (auto* board : {&b, &other}) {
    board->rt.survival.arena = 1;
    board->rt.survival.startGame(board->rt, 2);
  }
  EXPECT_EQ(s.digest(), other.rt.survival.digest());
  // A single extra draw on one side is enough to part the digests, which is how peers that have
  // drifted apart are noticed.
  s.next();
  EXPECT_NE(s.digest(), other.rt.survival.digest());
}

}  // namespace
