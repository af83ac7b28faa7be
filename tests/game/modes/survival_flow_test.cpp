// Survival's flow: the lead-in in place of the stage's script, the arena's
// start with its spawn points and camera, the breaks and rounds, the seats
// going out and coming back, and the game's end; driven frame by frame as
// the runtime drives it.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "game/modes/survival.h"
#include "tests/support/fresh_process.h"
#include "tests/support/weapons_board.h"

namespace {

using U = std::uint32_t;
using vesk::game::SurvivalMode;

constexpr U kOperations = 0xC6510, kScriptOp = 0x52092C, kScriptWait = 0x520918;
constexpr U kWaitEnemiesAlive = 0x66F50, kWaitItem = 0x66DF0, kPlainOp = 0x66E00;
constexpr U kEnemyLeft = 0x51F64D, kItemFlags = 0x51E940, kEnemyCount = 0x51FB30;
constexpr U kCameraPosition = 0x51F250, kCameraEye = 0x51EAB0, kCameraAim = 0x51EAC8;
constexpr U kShotsLive = 0x51F5F0, kSceneState = 0x51F4B4, kCameraFinish = 0x51F64E, kCameraSub = 0x51F640;
constexpr U kMode = 0x51F494, kPlayersPresent = 0x51F4A4;
constexpr U kScript = 0x1F0000;
// Operation numbers of the test script.
constexpr U kOpWait = 7, kOpItem = 8, kOpPlain = 9;
constexpr int kSmg = 1;

struct Switch {
  std::string name;
  Switch(const char* n, const char* value) : name(n) { setenv(name.c_str(), value, 1); }
  ~Switch() { unsetenv(name.c_str()); }
};

struct SurvivalFlow : ::testing::Test, vesk::test::WeaponsBoard {
  SurvivalMode& s = rt.survival;

  SurvivalFlow() {
    mem.set32(kOperations + 4 * kOpWait, kWaitEnemiesAlive);
    mem.set32(kOperations + 4 * kOpItem, kWaitItem);
    mem.set32(kOperations + 4 * kOpPlain, kPlainOp);
    at(kOpPlain);
  }
  // Starts a game in the arena and puts the seats back in play with three
  // lives, each with its player task.
  void start(int arena, int players) {
    s.arena = arena;
    s.startGame(rt, players);
    for (int seat = 0; seat < 4; ++seat) {
      const U task = 0x1E0000 + 0x1000 * static_cast<U>(seat);
      mem.set8(task + 32, static_cast<std::uint8_t>(seat));
      mem.set32(record(seat), seat < players ? 5 : 0);
      mem.set32(record(seat) + 0x0C, 3);
      mem.set32(record(seat) + 0xA4, task);
    }
    mem.set16(kMode, 4);
    mem.set32(kShotsLive, 1);
    logged.clear();
  }
  // The arena in play: a break that ends in this frame, or a round, with no
  // dogs' round near.
  void play(int state, int round) {
    s.state = state;
    s.arenaStarted = true;
    s.round = round;
    s.breakFrames = 1;
    s.nextDogRound = 100;
  }
  // The script stands at an operation.
  void at(U op, U operand = 0, U where = kScript) {
    mem.set32(where, op);
    mem.set32(where + 4, operand);
    mem.set32(kScriptOp, where);
  }
  // A creature of a standing kind that the stage spawned at (x, z).
  void spawnAt(float x, float z, U kind = 1) {
    static U next = 0x170000;
    const U task = next, rec = next + 0x800;
    next += 0x1000;
    mem.set32(task, 0x77410);
    mem.setf32(task + 32, x);
    mem.setf32(task + 40, z);
    mem.set32(task + 48, 0x100);
    mem.set32(task + 88, 0x81);
    mem.set16(task + 204, 28);
    mem.set32(rec, kind);
    s.captured(rt, task, rec);
  }
  // One frame as the runtime runs it: the event frame, the tick, the count.
  bool frame() {
    const bool taken = s.state != 0 && s.eventFrame(rt);
    s.tick(rt);
    ++rt.frameNumber;
    return taken;
  }
  bool saidStart(const std::string& start) const {
    for (const auto& l : logged)
      if (l.rfind(start, 0) == 0) return true;
    return false;
  }
  int count(const std::string& start) const {
    int n = 0;
    for (const auto& l : logged) n += l.rfind(start, 0) == 0 ? 1 : 0;
    return n;
  }
};

TEST_F(SurvivalFlow, AWholeGameFromTheLeadInThroughARoundToTheEnd) {
  start(0, 1);
  // The lead-in runs the stage's script until a counted enemy wait.
  EXPECT_FALSE(frame());
  spawnAt(300, 0);
  EXPECT_FALSE(frame()) << "a plain operation";
  at(kOpWait);
  EXPECT_TRUE(frame()) << "the arena starts at the first counted wait";
  EXPECT_TRUE(s.arenaStarted);
  EXPECT_EQ(s.state, 2);
  EXPECT_EQ(s.breakFrames, 90);
  EXPECT_EQ(s.message, "CHAPTER 1: THE COURTYARD");
  EXPECT_EQ(s.messageTone, SurvivalMode::Tone::Title);
  ASSERT_EQ(s.points.size(), 3u) << "one point and its two copies";
  EXPECT_TRUE(saidStart("survival: lead-in wait 1 at frame 2: event 1, 1 points, camera 0 0 0"));
  EXPECT_TRUE(said("survival: the arena at frame 2 (lead-in 3 frames, 3 spawn points, wait 1)"));

  // The first break lasts 90 frames, then round 1 comes.
  int frames = 0;
  while (s.state == 2 && frames < 200) {
    EXPECT_TRUE(frame());
    ++frames;
  }
  EXPECT_EQ(frames, 90);
  EXPECT_EQ(s.round, 1);
  EXPECT_EQ(s.state, 3);
  EXPECT_EQ(s.message, "ROUND 1");
  EXPECT_EQ(s.messageTone, SurvivalMode::Tone::Alert);
  EXPECT_TRUE(saidStart("survival: round 1 (6 creatures) at frame "));

  // Every creature that comes is alive for a frame, then killed by seat 0.
  std::size_t seen = 0;
  frames = 0;
  while (s.state == 3 && frames < 5000) {
    for (; seen < s.mines.size(); ++seen) s.hits(rt, s.mines[seen].task, 1, 0, 0);
    mem.set16(kEnemyCount, 0);
    frame();
    mem.set16(kEnemyCount, static_cast<std::uint16_t>(s.mines.size() - seen));
    ++frames;
  }
  EXPECT_EQ(s.state, 2);
  EXPECT_EQ(s.spawned, 6);
  EXPECT_EQ(s.breakFrames, 480);
  EXPECT_EQ(s.message, "ROUND 1 CLEARED");
  EXPECT_EQ(s.messageTone, SurvivalMode::Tone::Round);
  ASSERT_EQ(s.waves.size(), 1u);
  EXPECT_EQ(s.waves[0].endFrame, rt.frameNumber - 1);
  EXPECT_EQ(s.waves[0].score, 360);
  EXPECT_EQ(s.perSeat[0].points, 360);
  EXPECT_TRUE(saidStart("survival: round 1 cleared at frame "));
  // The message goes after its 150 frames.
  for (int i = 0; i < 150; ++i) frame();
  EXPECT_TRUE(s.message.empty());

  // The last player out of lives keeps the arcade's continue: no going out.
  mem.set32(record(0), 4);
  frame();
  EXPECT_FALSE(s.perSeat[0].out);
  // The arcade's game over ends the game; the end is reported once the
  // game-over flag is seen, for one tick.
  mem.set16(kMode, 5);
  frame();
  EXPECT_EQ(s.state, 4);
  EXPECT_EQ(s.finalScore, 360);
  EXPECT_EQ(s.endFrame, rt.frameNumber - 1);
  EXPECT_FALSE(s.endedNow);
  EXPECT_TRUE(saidStart("survival: arena="));
  EXPECT_TRUE(s.eventFrame(rt)) << "the script stays stopped";
  rt.menuReturn = true;
  frame();
  EXPECT_TRUE(s.endedNow);
  frame();
  EXPECT_FALSE(s.endedNow);
  EXPECT_TRUE(s.endSeen);
}

TEST_F(SurvivalFlow, TheLeadInKeepsTheLives) {
  start(0, 2);
  frame();
  mem.set32(record(1) + 0x0C, 1);
  frame();
  EXPECT_EQ(mem.s32(record(1) + 0x0C), 3);
  EXPECT_EQ(mem.s32(record(1) + 0x10), 3);
  mem.set32(record(0) + 0x0C, 5);
  frame();
  EXPECT_EQ(mem.s32(record(0) + 0x0C), 5) << "lives gained stay";
}

TEST_F(SurvivalFlow, AStalledScriptIsHelpedThenPassed) {
  start(1, 1);  // the platform's lead-in waits for its mark kind
  at(kOpWait);
  for (int i = 0; i < 120; ++i) frame();
  EXPECT_EQ(s.stallFrames, 119);
  EXPECT_EQ(mem.u8(kEnemyLeft), 0);
  EXPECT_EQ(count("survival: lead-in stalled"), 0);
  frame();
  EXPECT_EQ(count("survival: lead-in stalled at 0x1F0000 (0x66F50"), 1);
  EXPECT_EQ(mem.u8(kEnemyLeft), 1);
  mem.set32(kScriptWait, 1);
  for (int i = 0; i < 179; ++i) frame();
  EXPECT_EQ(mem.u32(kScriptOp), kScript) << "not yet passed";
  frame();
  EXPECT_EQ(mem.u32(kScriptOp), kScript + 8);
  EXPECT_EQ(mem.u32(kScriptWait), 0u);
  EXPECT_EQ(count("survival: lead-in stalled"), 1) << "written once";
  EXPECT_EQ(s.state, 1) << "no counted wait: the mark kind never came";

  // An item wait gets its item.
  at(kOpItem, 12, kScript + 0x100);
  for (int i = 0; i < 121; ++i) frame();
  EXPECT_EQ(mem.u8(kItemFlags + 12), 1);
  EXPECT_EQ(s.stallFrames, 120);
}

TEST_F(SurvivalFlow, MarkKindCountsTheWaitAndTheSwitchesSetHowManyPass) {
  start(1, 1);
  at(kOpWait);
  spawnAt(450, 680);
  EXPECT_FALSE(frame()) << "a standing creature is not the mark";
  spawnAt(460, 700, 7);
  EXPECT_TRUE(frame());
  EXPECT_EQ(s.points.size(), 3u) << "the arena's own points";
}

// The switch is read once a process: the checks run in a fresh one.
TEST_F(SurvivalFlow, TheWaitSwitchLetsCountedWaitsPass) {
  vesk::test::inFreshProcess([this] {
    Switch wait("VESK_SURVIVAL_WAIT", "2");
    start(1, 1);
    at(kOpWait);
    for (int i = 0; i < 3; ++i) {
      spawnAt(400, 100 + 5.0f * static_cast<float>(i));
      EXPECT_EQ(frame(), i == 2) << i;
    }
    EXPECT_EQ(s.leadInWaits, 2);
    EXPECT_TRUE(saidStart("survival: lead-in wait 3 at frame "));
  });
}

TEST_F(SurvivalFlow, ALeadInWithoutWaitsEndsAfter30000Frames) {
  start(0, 1);
  int frames = 0;
  while (!frame() && frames < 40000) ++frames;
  EXPECT_EQ(frames, 29999);
  EXPECT_EQ(s.leadInFrames, 30000);
  EXPECT_TRUE(said("survival: few spawn points in the arena (0)"));
  EXPECT_EQ(s.state, 2);
}

TEST_F(SurvivalFlow, TheArenaStartPlacesTheSpawnPoints) {
  start(0, 1);
  // The eye is the game's camera at (0, 0): a point 50 units out is pushed
  // to 110 on its bearing, one at the eye stays; points less than 10 units
  // apart in both x and z count once.
  spawnAt(30, 40);
  // The places of the stage's spawns before the last counted wait.
  for (const auto& [x, z] : std::vector<std::pair<float, float>>{
           {35, 45}, {0, 0}, {209, 209}, {200, 200}, {200, 220}, {500, 0}}) {
    SurvivalMode::Point p;
    p.x = x;
    p.z = z;
    s.capturedPoints.push_back(p);
  }
  at(kOpWait);
  ASSERT_TRUE(frame());
  ASSERT_EQ(s.points.size(), 4u);
  EXPECT_NEAR(s.points[0].x, 66, 1e-3);
  EXPECT_NEAR(s.points[0].z, 88, 1e-3);
  EXPECT_EQ(s.points[1].x, 0);
  EXPECT_EQ(s.points[1].z, 0);
  EXPECT_EQ(s.points[2].x, 209);
  EXPECT_EQ(s.points[3].z, 220);
}

TEST_F(SurvivalFlow, OnePointBecomesThreeAroundTheEye) {
  start(0, 1);
  mem.setf32(kCameraPosition, 100);
  mem.setf32(kCameraPosition + 8, 100);
  spawnAt(100, 300);
  at(kOpWait);
  ASSERT_TRUE(frame());
  ASSERT_EQ(s.points.size(), 3u);
  const double turn = std::atan2(0.4968801, 0.8678192);
  for (int i = 1; i <= 2; ++i) {
    const auto& p = s.points[static_cast<std::size_t>(i)];
    const double side = std::atan2(p.x - 100.0, p.z - 100.0);
    EXPECT_NEAR(std::fabs(side), turn, 1e-4) << i;
    EXPECT_NEAR(std::hypot(p.x - 100.0, p.z - 100.0), 200, 1e-2) << i;
  }
  EXPECT_LT(s.points[1].x, 100) << "the + copy turns one way";
  EXPECT_GT(s.points[2].x, 100);
  EXPECT_EQ(s.points[1].angles[1], 0x100 + 5423);
  EXPECT_EQ(s.points[2].angles[1], 0x100 - 5423);
}

TEST_F(SurvivalFlow, TheRoofArenaAimsItsOwnCameraAndHoldsIt) {
  start(2, 1);
  mem.setf32(0x51EB88, 5);
  mem.set32(kShotsLive, 0);
  rt.letterbox = 40;
  mem.set8(kSceneState, 2);
  spawnAt(-800, 2300);
  spawnAt(-800, 2300, 20);
  at(kOpWait);
  ASSERT_TRUE(frame());
  EXPECT_FLOAT_EQ(mem.f32(kCameraEye), -791.9f);
  EXPECT_FLOAT_EQ(mem.f32(kCameraAim + 8), 2264);
  EXPECT_FLOAT_EQ(mem.f32(kCameraPosition + 4), 10);
  EXPECT_FLOAT_EQ(mem.f32(kCameraPosition + 8), 2470);
  // The fixed points face the eye.
  ASSERT_EQ(s.points.size(), 3u);
  const double facing = -std::atan2(-791.9 + 848, 2470.0 - 2357) / (2 * M_PI) * 65536;
  EXPECT_NEAR(static_cast<std::int16_t>(s.points[0].angles[1]), facing, 1);
  EXPECT_EQ(s.points[1].angles[1], 65528) << "nearly straight ahead of the eye";
  EXPECT_EQ(s.points[0].flags, 0x81u);
  // The lead-in ended in a cut scene: play starts all the same.
  EXPECT_TRUE(said("survival: the lead-in ended in a cut-scene (scene state 2, bars 40, shots 0): the arena "
                     "starts in play"));
  EXPECT_EQ(mem.u32(kShotsLive), 1u);
  EXPECT_EQ(mem.u8(kSceneState), 6);
  EXPECT_EQ(rt.letterbox, 0);
  // Every play frame holds the camera.
  mem.set32(kCameraSub, 1);
  frame();
  EXPECT_EQ(mem.u8(kCameraFinish), 3);
  EXPECT_EQ(mem.u32(kCameraSub), 3u);
  mem.set32(kCameraSub, 7);
  frame();
  EXPECT_EQ(mem.u32(kCameraSub), 7u);
}

TEST_F(SurvivalFlow, ASeatOutOfLivesGoesOutAndComesBackWithHalfItsPoints) {
  start(0, 2);
  s.state = 2;
  s.arenaStarted = true;
  s.round = 2;
  s.breakFrames = 100;
  mem.set16(kPlayersPresent, 2);
  s.perSeat[1].points = 1234;
  hold(1, kSmg);
  mem.set32(record(1), 4);
  frame();
  ASSERT_TRUE(s.perSeat[1].out);
  EXPECT_EQ(s.perSeat[1].pointsAtOut, 1234);
  EXPECT_EQ(s.perSeat[1].outRound, 2);
  EXPECT_EQ(s.perSeat[1].weaponsAtOut, 3u);
  EXPECT_EQ(mem.s32(record(1)), 9);
  EXPECT_EQ(mem.s16(kPlayersPresent), 1);
  EXPECT_EQ(rt.seatPromptOff, 2);
  EXPECT_EQ(s.outCount, 1);
  EXPECT_TRUE(saidStart("survival: 2P is out in round 2 at frame "));
  frame();
  EXPECT_EQ(s.outCount, 1) << "once";

  cues.clear();
  rt.livesOutSeats = 2;
  s.breakFrames = 1;
  frame();
  EXPECT_EQ(s.round, 3);
  EXPECT_FALSE(s.perSeat[1].out);
  EXPECT_TRUE(s.perSeat[1].back);
  EXPECT_EQ(s.perSeat[1].points, 610);
  EXPECT_EQ(rt.seatPromptOff, 0);
  EXPECT_EQ(rt.livesOutSeats, 0);
  EXPECT_EQ(s.backCount, 1);
  EXPECT_EQ(mem.s32(record(1)), 10) << "the other way back into play";
  EXPECT_EQ(mem.u32(record(1) + 0x80), 3u);
  EXPECT_EQ(cues, std::vector<U>{0xA01354});
  EXPECT_EQ(w.notice[1], "2P IS BACK");
  EXPECT_EQ(w.noticeUntil[1], rt.frameNumber - 1 + 180);
  EXPECT_TRUE(said("survival: 2P comes back in round 3 at frame " + std::to_string(rt.frameNumber - 1) +
                   " with 610 points (half of 1234)"));
}

TEST_F(SurvivalFlow, WhenBothRunOutNeitherGoesOut) {
  start(0, 2);
  s.state = 3;
  s.arenaStarted = true;
  s.waveLeft = 5;
  mem.set32(record(0), 4);
  mem.set32(record(1), 4);
  frame();
  EXPECT_FALSE(s.perSeat[0].out);
  EXPECT_FALSE(s.perSeat[1].out);
  EXPECT_EQ(s.state, 3);
}

TEST_F(SurvivalFlow, RoundStartGivesTheSmgToEachSeatWithoutIt) {
  start(0, 2);
  s.smgWave = 3;
  play(2, 2);
  frame();
  EXPECT_EQ(s.message, "ROUND 3  SMG  SMG");
  EXPECT_TRUE(seat(0).owned[kSmg]);
  EXPECT_EQ(seat(1).current, kSmg);
}

TEST_F(SurvivalFlow, ADogsRoundClearRefillsOnlyTheSeatsInPlay) {
  start(0, 2);
  play(3, 7);
  s.roundKind = 3;
  s.waveSize = 6;
  s.waves.push_back({});
  s.perSeat[1].out = true;
  mem.set32(record(1), 9);
  hold(0, kSmg);
  seat(0).reserve[kSmg] = 0;
  cues.clear();
  frame();
  EXPECT_EQ(s.state, 2);
  EXPECT_EQ(s.message, "ROUND 7 CLEARED  MAX AMMO");
  EXPECT_EQ(s.maxAmmoGiven, 1);
  EXPECT_EQ(s.dogsKilled, 6);
  EXPECT_GT(seat(0).reserve[kSmg], 0);
  EXPECT_EQ(cues, std::vector<U>{0xA01351});
  EXPECT_EQ(s.perSeat[0].roundWeapons, 3u);
}

TEST_F(SurvivalFlow, AWeaponLostBetweenRoundsIsLogged) {
  start(0, 1);
  play(2, 1);
  s.perSeat[2].roundWeapons = 3;
  frame();
  EXPECT_FALSE(s.kept);
  EXPECT_TRUE(said("survival: 3P lost a weapon between the rounds"));
}

TEST_F(SurvivalFlow, AGameOverInTheLeadInEndsTheGame) {
  start(0, 1);
  s.perSeat[0].score = 70;
  frame();
  mem.set16(kMode, 5);
  frame();
  EXPECT_EQ(s.state, 4);
  EXPECT_EQ(s.finalScore, 70);
  EXPECT_TRUE(saidStart("survival: arena="));
}

// The test switches of unattended runs.

TEST_F(SurvivalFlow, PointsSwitchSetsTheSeatsPointsAtEachClear) {
  Switch points("VESK_SURVIVAL_POINTS", "1000");
  start(0, 2);
  play(3, 1);
  s.waves.push_back({});
  frame();
  ASSERT_EQ(s.state, 2);
  EXPECT_EQ(s.perSeat[0].points, 1000);
  EXPECT_EQ(s.perSeat[1].points, 750);
  EXPECT_EQ(s.perSeat[2].points, 500);
  EXPECT_EQ(s.perSeat[3].points, 250);
}

TEST_F(SurvivalFlow, StartWaveSwitchSetsTheFirstRound) {
  for (const auto& [value, first] : std::vector<std::pair<const char*, int>>{{"0", 1}, {"1", 1}, {"12", 12}}) {
    Switch wave("VESK_SURVIVAL_START_WAVE", value);
    start(0, 1);
    s.nextDogRound = 100;
    spawnAt(300, 0);
    at(kOpWait);
    ASSERT_TRUE(frame());
    s.breakFrames = 1;
    frame();
    EXPECT_EQ(s.round, first) << value;
    EXPECT_EQ(s.waveSize, SurvivalMode::roundCount(first, 1)) << value;
  }
}

TEST_F(SurvivalFlow, DrainSwitchEmptiesASeatsLivesInItsRound) {
  Switch drain("VESK_SURVIVAL_DRAIN", "2@3+120");
  start(0, 2);
  play(3, 3);
  s.waveLeft = 5;
  s.waves.push_back({});
  s.waves.back().startFrame = rt.frameNumber;
  for (int i = 0; i < 120; ++i) frame();
  EXPECT_EQ(mem.s32(record(1) + 0x0C), 3);
  frame();
  EXPECT_EQ(mem.s32(record(1) + 0x0C), 0);
  EXPECT_EQ(rt.livesOutSeats, 2);
  EXPECT_TRUE(said("survival: test: 2P's lives drained in round 3 at frame 120"));
}

TEST_F(SurvivalFlow, TheCycleCheckCutsTheMagazineAndMovesOnAfterAReload) {
  start(0, 1);
  s.cycle = true;
  play(3, 1);
  s.waveLeft = 5;
  hold(0, kSmg);
  setBullets(0, 20);
  rt.frameNumber = 30;
  frame();
  EXPECT_EQ(s.cycleWeapon[0], kSmg);
  EXPECT_EQ(bullets(0), 3);
  EXPECT_EQ(w.switchRequest[0], 0);
  seat(0).reloads[kSmg] += 1;
  rt.frameNumber = 59;
  frame();
  EXPECT_EQ(w.switchRequest[0], 0) << "only on every 30th frame";
  frame();
  EXPECT_EQ(w.switchRequest[0], 1);
}

// The buyer's switch is read once a process: the checks run in a fresh one.
TEST_F(SurvivalFlow, TheTestBuyerShopsInTheBreakAndTheBuyerSwitchPicksTheWeapon) {
  vesk::test::inFreshProcess([this] {
    Switch buyer("VESK_SURVIVAL_BUYER", "rifle");
    start(0, 1);
    s.testBuyer = true;
    play(2, 1);
    s.breakFrames = 41;
    s.perSeat[0].points = 5000;
    frame();
    EXPECT_EQ(s.perSeat[0].buys[1], 0) << "only on multiples of 20";
    frame();
    EXPECT_EQ(s.perSeat[0].buys[1], 1) << "the SMG first";
    w.give(rt, 0, 2);
    w.select(rt, 0, 0);
    s.breakFrames = 1;
    frame();
    EXPECT_EQ(seat(0).current, 2);
  });
}

TEST_F(SurvivalFlow, TheNeverAttackTestHoldsAAndKillsBWhenItAttacks) {
  Switch idle("VESK_SURVIVAL_TEST_IDLE", "1");
  start(0, 1);
  ASSERT_EQ(s.testIdle, 1);
  play(3, 1);
  s.waveLeft = 5;
  s.spawned = 1;
  frame();
  ASSERT_NE(s.idleTask[0], 0u);
  ASSERT_NE(s.idleTask[1], 0u);
  EXPECT_EQ(s.mines.size(), 2u);
  EXPECT_EQ(s.spawned, 3);
  const U a = s.idleTask[0], bTask = s.idleTask[1];
  EXPECT_FLOAT_EQ(mem.f32(a + 0x20), -60);
  EXPECT_FLOAT_EQ(mem.f32(a + 0x28), 250);
  EXPECT_FLOAT_EQ(mem.f32(bTask + 0x20), 60);
  EXPECT_EQ(mem.u32(bTask + 0x320), 150u) << "B waits";
  EXPECT_EQ(mem.u16(a + 0xCC), 11) << "the arena's first type";
  EXPECT_TRUE(said("survival test: A (held: never attacks) at frame 0"));
  EXPECT_TRUE(said("survival test: B (delayed: comes later) at frame 0"));
  // A walking toward the players is held where it stands.
  mem.set32(a, 0x77410);
  mem.set16(a + 0x5C, 1);
  frame();
  mem.setf32(a + 0x20, -40);
  frame();
  EXPECT_FLOAT_EQ(mem.f32(a + 0x20), -60);
  // B is killed the moment it attacks.
  mem.set32(bTask, 0x77410);
  mem.set16(bTask + 0x5C, 5);
  frame();
  EXPECT_EQ(mem.s16(bTask + 0x70), 0);
  EXPECT_TRUE(saidStart("survival test: B attacks at frame "));
}

}  // namespace
