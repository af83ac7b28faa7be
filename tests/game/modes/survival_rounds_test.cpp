// Survival's rounds: their sizes and kinds, the dogs' rounds, the creatures'
// life, the spawners and the task records they make, the spawn pacing and
// the dogs that stall.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <vector>

#include "game/modes/survival.h"
#include "game/modes/survival_arenas.h"
#include "tests/support/runtime_board.h"

namespace {

using U = std::uint32_t;
using vesk::game::SurvivalMode;

// Each board test starts from a fresh runtime in the break before round 1 of arena 1 and moves
// rounds forward through startWave. Where a spawn is under test, it then calls the spawn function
// and reads the outcome in two places: the counters of the survival record and the raw words of
// the new task in game memory. Tests that pin ordinary rounds first push nextDogRound out of
// reach, since begin draws its value from a generator. The count, health and life formulas are
// static and need no board.
constexpr U kSpawnRoutines = 0xAFDE0;
constexpr U kDifficulty = 0x51F492;
constexpr U kEnemyCount = 0x51FB30;

TEST(SurvivalRounds, CountsGrowWithRoundAndPlayers) {
  // One player's counts for rounds 1 to 10, so round r sits at index r - 1. Arguments out of range
  // are clamped, not refused: round 0 counts as round 1, no players as one and nine players as
  // four.
  const int one[] = {6, 9, 13, 17, 21, 24, 27, 30, 33, 36};
  for (int r = 1; r <= 10; ++r) EXPECT_EQ(SurvivalMode::roundCount(r, 1), one[r - 1]) << r;
  EXPECT_EQ(SurvivalMode::roundCount(0, 1), 6);
  EXPECT_EQ(SurvivalMode::roundCount(12, 4), 76);
  EXPECT_EQ(SurvivalMode::roundCount(12, 9), 76) << "players count up to four";
  EXPECT_EQ(SurvivalMode::roundCount(12, 0), SurvivalMode::roundCount(12, 1));
  EXPECT_EQ(SurvivalMode::roundCount(200, 4), 150);
}

TEST(SurvivalRounds, HealthAndBaseLife) {
  // The factor stays at 1 through round 3, then gains 0.12 a round up to round 9 (1 + 6 x 0.12 =
  // 1.72). Round 10 multiplies that by 1.1, which gives 1.892.
  EXPECT_FLOAT_EQ(SurvivalMode::roundHealth(1), 1.0f);
  EXPECT_FLOAT_EQ(SurvivalMode::roundHealth(3), 1.0f);
  EXPECT_FLOAT_EQ(SurvivalMode::roundHealth(4), 1.12f);
  EXPECT_FLOAT_EQ(SurvivalMode::roundHealth(9), 1.72f);
  EXPECT_FLOAT_EQ(SurvivalMode::roundHealth(10), 1.1f * 1.72f);
  const struct {
    int type, life;
  } lives[] = {{3, 140}, {11, 100}, {89, 200}, {86, 90}, {29, 160}, {30, 250},
               {84, 220}, {46, 1}, {83, 150}, {53, 210}, {0, 120}, {999, 120}};
  // The last two rows expect the same 120: a type without a life of its own falls back to that
  // value, so an unlisted type does not come out with life 0.
  for (const auto& l : lives) EXPECT_EQ(vesk::game::baseLife(l.type), l.life) << l.type;
}

struct SurvivalRoundsBoard : ::testing::Test {
  vesk::test::RuntimeBoard b;
  // These references point into the board, so b has to be declared before them: members are built
  // in the order of declaration.
  vesk::port::Mem& mem = b.mem;
  vesk::game::Runtime& rt = b.rt;
  SurvivalMode& s = b.rt.survival;
  void SetUp() override {
    s.begin(1);
    s.state = 2;
    s.arenaStarted = true;
    // Kind k gets the routine address 0x70000 + k, so a task's first word tells its kind: kind 5
    // gives 0x70005, and the dogs' 0x61 gives 0x70061.
    for (U kind = 0; kind < 128; ++kind) mem.set32(kSpawnRoutines + 4 * kind, 0x70000 + kind);
    // Room for 32 records of 80 bytes, 80 being the step from one dog's record to the next.
    mem.map(0x7E1000, 2560);  // the dogs' records, as the game's start maps them
  }
  // Starts rounds until `round` has started.
  void upTo(int round) {
    while (s.round < round) s.startWave(rt);
  }
};

TEST_F(SurvivalRoundsBoard, KindsAndSizesOfTheRounds) {
  s.nextDogRound = 1000;
  const struct {
    int round, kind, size;
  } cases[] = {{1, 0, 6}, {4, 0, 17}, {5, 1, 15}, {10, 2, 18}, {15, 1, 40}, {20, 2, 36}, {25, 1, 67}, {30, 2, 54}};
  // The rows must stay in rising order, because upTo goes forward only. Kind 1 falls on 5, 15 and
  // 25, kind 2 on 10, 20 and 30, and both hold fewer creatures than the plain count: 15 instead of
  // 21 in round 5, 18 instead of 36 in round 10.
  for (const auto& c : cases) {
    upTo(c.round);
    EXPECT_EQ(s.roundKind, c.kind) << c.round;
    EXPECT_EQ(s.waveSize, c.size) << c.round;
    EXPECT_EQ(s.waveLeft, c.size) << c.round;
    EXPECT_EQ(s.state, 3);
    EXPECT_EQ(s.spawnDelay, 30);
    EXPECT_EQ(s.waves.back().round, c.round);
    EXPECT_EQ(s.waves.back().size, c.size);
    EXPECT_EQ(s.waves.back().kind, c.kind);
  }
  // One record is added for each round started, including the rounds the table skips.
  EXPECT_EQ(s.waves.size(), 30u);
}

TEST_F(SurvivalRoundsBoard, DogsRoundsComeEverySevenOrEightRounds) {
  s.nextDogRound = 7;
  upTo(7);
  EXPECT_EQ(s.roundKind, 3);
  EXPECT_EQ(s.waveSize, 6);
  EXPECT_EQ(s.dogRounds, 1);
  // The gap is 7 or 8 rounds, chosen by a generator, so both results pass. With 15, the dogs take
  // a round that would otherwise be one for runners.
  EXPECT_TRUE(s.nextDogRound == 14 || s.nextDogRound == 15) << s.nextDogRound;
  upTo(s.nextDogRound);
  EXPECT_EQ(s.roundKind, 3) << "a dogs' round on a multiple of five is still a dogs' round";
  EXPECT_EQ(s.waveSize, 8);

  SurvivalMode two;
  // The fields are set after begin, which returns the round to 0 and draws nextDogRound itself.
  // With the round one below the target, a single startWave lands on the dogs.
  two.begin(0);
  two.players = 2;
  two.nextDogRound = 7;
  two.round = 6;
  two.startWave(rt);
  EXPECT_EQ(two.waveSize, 9);

  SurvivalMode four;
  four.begin(0);
  four.players = 4;
  four.dogRounds = 2;
  four.nextDogRound = 3;
  four.round = 2;
  four.startWave(rt);
  // The sizes fit 6 dogs plus 2 for each earlier dogs' round, with half as much again for each
  // further player: (6 + 2 x 2) x 2.5 = 25 here, and 6 x 1.5 = 9 for two players.
  EXPECT_EQ(four.waveSize, 25);
}

TEST_F(SurvivalRoundsBoard, DifficultyRisesWithTheRoundsUpToFifteen) {
  s.nextDogRound = 1000;
  // Set above what round 2 asks for, to show that a round raises the stored value but leaves a
  // higher one alone.
  mem.set16(kDifficulty, 3);
  upTo(2);
  EXPECT_EQ(mem.s16(kDifficulty), 3) << "never lowered";
  upTo(20);
  EXPECT_EQ(mem.s16(kDifficulty), 12);
  upTo(24);
  EXPECT_EQ(mem.s16(kDifficulty), 15);
  upTo(40);
  EXPECT_EQ(mem.s16(kDifficulty), 15);
}

TEST_F(SurvivalRoundsBoard, SpawnRecordsGoIntoTheCreatureTask) {
  const float pos[3] = {1.5f, -2, 3};
  const vesk::game::Runtime::I angles[3] = {10, 20, 30};
  const U t = rt.survival_spawn(5, 0x80, pos, angles, 61, 1, 333, 2, 2);
  ASSERT_NE(t, 0u);
  // The routine comes from the table filled in SetUp, at index 5.
  EXPECT_EQ(mem.u32(t), 0x70005u);
  // The caller's flags 0x80 are kept and bit 0 is added. The record below gets the same treatment:
  // 0x100 becomes 0x101.
  EXPECT_EQ(mem.u32(t + 0x58), 0x81u);
  EXPECT_EQ(mem.u16(t + 0xCC), 61);
  EXPECT_EQ(mem.u16(t + 0x64), 1);
  // The life goes into two neighbouring halfwords, so both have to agree after a spawn.
  EXPECT_EQ(mem.u16(t + 0x70), 333);
  EXPECT_EQ(mem.u16(t + 0x72), 333);
  EXPECT_FLOAT_EQ(mem.f32(t + 0x20), 1.5f);
  EXPECT_FLOAT_EQ(mem.f32(t + 0x24), -2.0f);
  EXPECT_EQ(mem.u32(t + 0x30), 20u);
  EXPECT_EQ(mem.u32(t + 0x320), 2u);
  EXPECT_EQ(mem.u32(t + 0x324), 2u);

  const U record = 0x150000;
  mem.set32(record, 9);
  mem.set32(record + 4, 0x100);
  // Six words, position then angles, are copied as they are to 0x20 through 0x34 of the task. The
  // values 0xA0 to 0xA5 show both ends of the copy in the right place.
  for (U i = 0; i < 6; ++i) mem.set32(record + 8 + 4 * i, 0xA0 + i);
  const U r = rt.survival_spawn_record(record, 77);
  ASSERT_NE(r, 0u);
  EXPECT_EQ(mem.u32(r), 0x70009u);
  EXPECT_EQ(mem.u32(r + 0x58), 0x101u);
  EXPECT_EQ(mem.u32(r + 0x20), 0xA0u);
  EXPECT_EQ(mem.u32(r + 0x34), 0xA5u);
  // The task holds an address inside the record, not a copy, so the record has to stay in place
  // after the spawn.
  EXPECT_EQ(mem.u32(r + 0x35C), record + 0x24);
  EXPECT_EQ(mem.u16(r + 0x70), 77);
  EXPECT_FALSE(mem.fault);
}

TEST_F(SurvivalRoundsBoard, EntriesRestAfterUseAndReadyOnesAreChosen) {
  const U record = 0x150000;
  mem.set32(record, 3);
  mem.set32(record + 0x34, 2000);
  s.entries = {{record, 11, 0}};
  s.round = 1;
  s.waveLeft = 5;
  rt.frameNumber = 1000;
  // The second argument is the life asked for. At 2 it is replaced by the type's base life times
  // the round's factor, 100 x 1 here; the later call with 1 keeps its 1.
  ASSERT_TRUE(s.spawnEntry(rt, 2));
  // The entry rests for 660 frames: 1000 + 660 = 1660. Frame 1659 is still refused and 1660 is
  // accepted.
  EXPECT_EQ(s.entries[0].readyFrame, 1660u);
  EXPECT_EQ(s.waveLeft, 4);
  EXPECT_EQ(s.entrySpawned, 1);
  ASSERT_EQ(s.mines.size(), 1u);
  EXPECT_EQ(s.mines[0].type, 11);
  EXPECT_EQ(mem.u16(s.mines[0].task + 0x70), 100) << "the type's base life in round 1";
  rt.frameNumber = 1659;
  EXPECT_FALSE(s.spawnEntry(rt, 2));
  rt.frameNumber = 1660;
  EXPECT_TRUE(s.spawnEntry(rt, 1));
  EXPECT_EQ(mem.u16(s.mines[1].task + 0x70), 1) << "a life below 2 is kept";
}

TEST_F(SurvivalRoundsBoard, OrdinaryCreaturesComeNearTheArenaPoints) {
  s.nextDogRound = 1000;
  s.points = {{425, -282, 678, {0, 1234, 0}, 0x80081, 0, 0}};
  upTo(1);
  for (int i = 0; i < 6; ++i) s.spawnOne(rt);
  EXPECT_EQ(s.waveLeft, 0);
  EXPECT_EQ(s.spawned, 6);
  ASSERT_EQ(s.mines.size(), 6u);
  const std::vector<int>& types = vesk::game::survivalArenas()[1].types;
  for (const SurvivalMode::Mine& m : s.mines) {
    const U t = m.task;
    // The id is the task's word at +8, noted at the spawn. countMine compares the two later to
    // tell a living creature from one whose task has ended.
    EXPECT_EQ(m.id, mem.u32(t + 8));
    // Creatures are scattered by up to 8 units in x and z so that they don't stand inside each
    // other, while the height is the point's own.
    EXPECT_NEAR(mem.f32(t + 0x20), 425, 8);
    EXPECT_FLOAT_EQ(mem.f32(t + 0x24), -282);
    EXPECT_NEAR(mem.f32(t + 0x28), 678, 8);
    EXPECT_EQ(mem.u32(t + 0x30), 1234u);
    EXPECT_EQ(mem.u32(t + 0x58), 0x81u) << "bits 0 and 19 cleared, then bit 0 set";
    EXPECT_LE(mem.u32(t + 0x320), 2u);
    EXPECT_EQ(mem.u32(t + 0x324), 0u) << "no runners before round 4";
    EXPECT_EQ(mem.u32(t), 0x70000u);
    // Round 1 opens the first two types of the list, and no borrowed ones.
    EXPECT_TRUE(m.type == types[0] || m.type == types[1]) << m.type;
    EXPECT_FALSE(m.cut);
    EXPECT_EQ(mem.u16(t + 0x70), vesk::game::baseLife(m.type));
    EXPECT_EQ(mem.u16(t + 0x64), m.type == 29 ? 1 : 0);
  }
}

TEST_F(SurvivalRoundsBoard, RunnersRoundsMakeRunnersThatActAtOnce) {
  s.nextDogRound = 1000;
  s.points = {{0, 0, 0, {}, 0, 0, 0}};
  upTo(5);
  s.spawnOne(rt);
  const U t = s.mines.back().task;
  // The point's flags are 0, so these are the bits the spawn adds: bit 22 for a runner that acts
  // at once and the usual bit 0.
  EXPECT_EQ(mem.u32(t + 0x58), 0x400001u);
  EXPECT_EQ(mem.u32(t + 0x324), 2u);
  EXPECT_EQ(s.runners, 1);
  const std::vector<int>& types = vesk::game::survivalArenas()[1].types;
  EXPECT_TRUE(s.mines.back().type == types[0] || s.mines.back().type == types[1] || s.mines.back().type == types[2]);
}

TEST_F(SurvivalRoundsBoard, DogsRunTowardTheCamera) {
  s.points = {{0, 5, 100, {}, 0, 0, 0}};
  mem.setf32(0x51F250, 0);
  mem.setf32(0x51F258, 0);
  s.nextDogRound = 1;
  upTo(1);
  s.spawnDog(rt);
  const U slot = 0x7E1000;
  EXPECT_EQ(mem.u32(slot), 0x61u) << "the stage has no dog record here: the built-in one";
  EXPECT_EQ(mem.u32(slot + 0x24), 0x18000200u);
  const float x = mem.f32(slot + 8), z = mem.f32(slot + 0x10);
  EXPECT_NEAR(x, 0, 20);
  EXPECT_NEAR(z, 100, 20);
  EXPECT_FLOAT_EQ(mem.f32(slot + 0xC), 5);
  const float d = std::hypot(x, z);
  // The pair at 0x34 and 0x3C lies on the line from the camera to the dog and is 40 units long.
  // For a dog at (0, 100) and a camera at the origin it is (0, 40).
  EXPECT_NEAR(mem.f32(slot + 0x34), x / d * 40, 1e-3);
  EXPECT_NEAR(mem.f32(slot + 0x3C), z / d * 40, 1e-3);
  // Facing the camera, which lies at lower z: about half a turn.
  const U heading = mem.u32(slot + 0x18);
  // A full turn is 65536 units and the result is cut to 16 bits. At x = 0 the angle is half a
  // turn, and 32768 and -32768 both become 0x8000.
  EXPECT_EQ(heading, static_cast<std::uint16_t>(std::lround(std::atan2(-x, -z) / 6.2831853 * -65536.0)));
  ASSERT_EQ(s.mines.size(), 1u);
  EXPECT_TRUE(s.mines[0].dog);
  EXPECT_EQ(s.mines[0].type, 0);
  EXPECT_EQ(mem.u16(s.mines[0].task + 0x70), 1) << "the first dogs' round's dogs have life 1";
  EXPECT_EQ(s.dogsSpawned, 1);
  // The stage's own dog record is copied when it is one.
  mem.set32(0xE1430, 0x61);
  // Three records, 0x40 apart, get the same contents, so the result does not depend on which one
  // is used. The word at +0x24 differs from the built-in 0x18000200 and shows where the copy came
  // from.
  mem.set32(0xE1430 + 0x24, 0x08000100);
  mem.set32(0xE13F0, 0x61);
  mem.set32(0xE13F0 + 0x24, 0x08000100);
  mem.set32(0xE1470, 0x61);
  mem.set32(0xE1470 + 0x24, 0x08000100);
  s.spawnDog(rt);
  EXPECT_EQ(mem.u32(slot + 80 + 0x24), 0x08000100u);
  EXPECT_EQ(s.mines[1].type, 0);
}

TEST_F(SurvivalRoundsBoard, PacingWaitsForRoomAndThenSpawnsAtOnce) {
  s.nextDogRound = 1000;
  s.points = {{0, 0, 0, {}, 0, 0, 0}};
  upTo(1);  // limit 2 alive
  // A new round waits 30 steps, so 29 calls leave the delay at 1 and the next call spawns.
  for (int f = 0; f < 29; ++f) s.spawnStep(rt);
  EXPECT_EQ(s.spawned, 0);
  s.spawnStep(rt);
  EXPECT_EQ(s.spawned, 1);
  EXPECT_GE(s.spawnDelay, 80);
  EXPECT_LT(s.spawnDelay, 100);
  mem.set16(kEnemyCount, 2);
  s.alive = 2;
  s.spawnDelay = 1;
  for (int f = 0; f < 5; ++f) s.spawnStep(rt);
  EXPECT_EQ(s.spawned, 1);
  // The delay goes on falling while the arena is full: 1 - 5 = -4. Once there is room, the next
  // step spawns without a new wait. Room is judged by s.alive; the count in memory is still 2 at
  // that point.
  EXPECT_EQ(s.spawnDelay, -4);
  s.alive = 1;
  s.spawnStep(rt);
  EXPECT_EQ(s.spawned, 2);
}

TEST_F(SurvivalRoundsBoard, NothingSpawnsWithoutPointsOrEntries) {
  s.nextDogRound = 1000;
  upTo(1);
  for (int f = 0; f < 100; ++f) s.spawnStep(rt);
  EXPECT_EQ(s.spawned, 0);
  // The creatures remain owed, so a round that cannot spawn does not pass for a finished one.
  EXPECT_EQ(s.waveLeft, 6);
}

TEST_F(SurvivalRoundsBoard, ADogThatStallsSixtySecondsIsEnded) {
  s.points = {{0, 0, 100, {}, 0, 0, 0}};
  s.nextDogRound = 1;
  upTo(1);
  rt.frameNumber = 10;
  s.spawnDog(rt);
  const U t = s.mines[0].task;
  mem.set16(t + 0x70, 5);
  mem.set16(t + 0x5C, 3);
  // With nothing left to spawn, the steps below add no second dog and only watch this one.
  s.waveLeft = 0;
  rt.frameNumber = 10 + 3599;
  s.spawnStep(rt);
  EXPECT_EQ(mem.u16(t + 0x70), 5);
  // The limit is 3600 frames, 60 seconds at 60 frames a second, counted from the spawn at frame
  // 10. One frame earlier the dog keeps its life of 5.
  rt.frameNumber = 10 + 3600;
  s.spawnStep(rt);
  EXPECT_EQ(mem.u16(t + 0x70), 0);
  EXPECT_EQ(s.dogsStalled, 1);
  EXPECT_TRUE(b.said("survival: a dog stalled 60 s (routine " + rt.routineName(0x70061) +
                     ", state 3): ended at frame 3610"));
  rt.frameNumber = 10 + 3600;
  s.spawnStep(rt);
  EXPECT_EQ(s.dogsStalled, 1) << "an ended dog is not ended again";
}

}  // namespace
