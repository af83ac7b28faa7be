// The camera task and its job ring: the ring against a queue model, the
// runner's run states, the numbered jobs and how long each holds the ring,
// jobs ending in other slots, and the reset and start of the camera.
#include <gtest/gtest.h>

#include <deque>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "tests/support/game_host.h"

namespace {

using vesk::test::Board;
using vesk::test::TestHost;
using U = std::uint32_t;
using I = std::int32_t;
using F = float;

// Work memory.
constexpr U kRing = 0x5208D0, kRun = 0x520910, kJobs = 0x52091C, kRead = 0x520920, kWrite = 0x520924;
// A matrix update copies kNextMode to kMode and kNextSubMode to kSubMode, so a test that needs a
// steady mode sets both words of the pair.
constexpr U kActive = 0x51F620, kMode = 0x51F628, kNextMode = 0x51F62C, kSubMode = 0x51F630,
            kNextSubMode = 0x51F634, kBehaviour = 0x51F640, kEnemyLeft = 0x51F64D, kFlags = 0x51F564,
            kScript = 0x52092C, kSkip = 0x51F9E0, kSlot0 = 0x51EAB0, kSeat0 = 0x51F284, kSeat1 = 0x51F350;
// Program ROM tables.
constexpr U kDefaults = 0xAB330, kModeRoutines = 0xAB3E0, kScriptedFrames = 0xAB3F0, kPresets = 0xAB420,
            kSetups = 0xAB460, kScriptedSetups = 0xAB4A8, kSlotRoutines = 0xAB4F0, kOffsets = 0xAB550,
            kJobStarts = 0xB00E0, kSceneSteps = 0xC0C60;
// Program addresses that the tests store as data. kNop is what slot 0 holds while no job occupies
// it; kRunJobs lets a mode table entry name the ring runner.
constexpr U kNop = 0x347A0, kRunJobs = 0x2B2F0;
// A test job type whose start routine logs its first parameter and ends at once.
constexpr I kLogged = 48;
// define() binds C++ lambdas to these two addresses, so they can be written into the routine
// tables and slots just like ROM addresses.
constexpr U kLoggedStart = 0x7F0000, kSlotLog = 0x7F0010;
constexpr U kScriptArea = 0x100000;

// Slots are 340 bytes apart, so slot(1) is 0x51EC04. In each, the word at 0x4C holds the routine
// to call and the words from 0xC0 hold the job's parameters.
U slot(int i) { return kSlot0 + 340 * static_cast<U>(i); }

struct Camera : ::testing::Test {
  Board board;
  TestHost game{board};
  std::vector<std::string> log;
  // The ring stores the address of a record, not a copy, so a pending record must stay intact.
  // queue() and rnwcj() therefore only move this forward.
  U nextRecord = kScriptArea;

  void SetUp() override {
    game.heap_reset();
    board.mem.set32(kJobStarts + 4 * kLogged, kLoggedStart);
    // The routine gets a slot number and ends its job inside the start call. In run state 1 this
    // lets one runner call go through several logged jobs.
    game.define(kLoggedStart, "logged_job", [&](U s) {
      log.push_back("job " + std::to_string(board.mem.u32(slot(static_cast<int>(s)) + 0xC0)));
      game.cam_job_end(static_cast<I>(s));
    });
    game.define(kSlotLog, "slot_log", [&](U s) { log.push_back("slot " + std::to_string(s)); });
    // The ROM's start routines of the job types.
    constexpr std::pair<U, U> kStarts[] = {{16, 0x2D060}, {17, 0x2CE50}, {18, 0x2CF80}, {19, 0x2D100}, {20, 0x2C990},
                                           {21, 0x2D000}, {32, 0x2CA30}, {33, 0x2CEF0}, {64, 0x2CAD0}};
    for (auto [type, start] : kStarts) board.mem.set32(kJobStarts + 4 * type, start);
  }
  // Writes a job record into the script area and runs CCTB on it; the
  // record's address.
  U queue(I type, std::vector<U> params) {
    const U at = nextRecord;
    board.mem.set32(at, 0x1D);
    board.mem.set32(at + 4, static_cast<U>(type));
    // Only the given parameters are written. Records lie 64 bytes apart, which leaves room for (64
    // - 8) / 4 = 14 of them.
    for (U k = 0; k < params.size(); ++k) board.mem.set32(at + 8 + 4 * k, params[k]);
    board.mem.set32(kScript, at);
    game.evt_CCTB();
    nextRecord = at + 64;
    return at;
  }
  // RNWCJ sets the run state to the word at +4 and adds the signed word at +8 to the job counter;
  // it takes nothing from the ring itself.
  void rnwcj(U state, I delta) {
    const U at = nextRecord;
    board.mem.set32(at + 4, state);
    board.mem.set32(at + 8, static_cast<U>(delta));
    board.mem.set32(kScript, at);
    game.evt_RNWCJ();
    nextRecord = at + 16;
  }
  // Read as signed because RNWCJ can take the counter below zero, for instance with a delta of -1
  // while nothing is queued.
  I jobs() { return board.mem.s32(kJobs); }
};

TEST_F(Camera, RingAgainstAQueue) {
  // Random queues, frames and run-state changes; the model keeps the pending
  // jobs in a deque and the job taken in run state 2, which starts a frame
  // later. Every logged job ends as it starts.
  std::mt19937 random(7);
  std::deque<U> pending;
  std::vector<std::string> expected;
  I counter = 0;
  U state = 2;
  // A job taken in run state 2 has left the ring but not yet run. It still counts in the job
  // counter, and it runs in the next runner call even if RNWCJ changes the state in between.
  bool takenLate = false;
  U late = 0;
  U id = 100;
  board.mem.set32(kRun, 2);
  board.mem.set32(slot(0) + 0x4C, kNop);
  for (int step = 0; step < 3000; ++step) {
    const auto r = random() % 10;
    // Pending jobs stop at 15, since 16 would make the read and write indices equal. At 15 a draw
    // below 4 falls through to the RNWCJ branch, because it is also below 5.
    if (r < 4 && pending.size() < 15) {
      queue(kLogged, {id, 0, 0});
      pending.push_back(id++);
      ++counter;
    } else if (r < 5) {
      // States 0 and 3 are drawn as well as 1 and 2, so the runner also meets states in which it
      // must leave the ring alone.
      const U s = random() % 4;
      const I d = static_cast<I>(random() % 3) - 1;
      rnwcj(s, d);
      state = s;
      counter += d;
    } else {
      game.camera_run_jobs();
      // The model of one runner call.
      if (takenLate) {
        expected.push_back("job " + std::to_string(late));
        state = 1;
        --counter;
        takenLate = false;
      }
      // The state is judged only when a job is pending. With an empty ring, a run state of 3 stays
      // 3 instead of dropping to 0.
      while (!pending.empty()) {
        if (state != 1 && state != 2) {
          state = 0;
          break;
        }
        const U j = pending.front();
        pending.pop_front();
        // State 2 takes one job and then stops with run state 0. The counter stays as it is,
        // because it falls when a job ends and not when it is taken.
        if (state == 2) {
          state = 0;
          takenLate = true;
          late = j;
          break;
        }
        expected.push_back("job " + std::to_string(j));
        --counter;  // ends at once: the run state goes back to 1
      }
    }
    // Neither list is cleared between steps, so this compares the whole history of started jobs,
    // including their order.
    ASSERT_EQ(log, expected) << "step " << step;
    ASSERT_EQ(jobs(), counter) << "step " << step;
    ASSERT_EQ(board.mem.u32(kRun), state) << "step " << step;
    // The mask gives the distance around the ring: with write at 2 and read at 14 it is (2 - 14) &
    // 15 = 4.
    ASSERT_EQ((board.mem.u32(kWrite) - board.mem.u32(kRead)) & 15, pending.size()) << "step " << step;
    // The ring has 16 words and ends where kRun begins: 0x5208D0 + 64 = 0x520910. An index of 16
    // would therefore address the run state.
    ASSERT_LT(board.mem.u32(kRead), 16u);
  }
  // Guards against a random sequence that hardly starts any job and would pass without testing
  // much.
  EXPECT_GT(expected.size(), 500u);
}

TEST_F(Camera, SixteenPendingJobsReadAsAnEmptyRing) {
  board.mem.set32(kRun, 0);
  // Sixteen steps bring the write index back to 0, equal to the read index. The runner tells an
  // empty ring by its indices, not by the counter, which still says 16.
  for (U k = 0; k < 16; ++k) queue(kLogged, {k});
  EXPECT_EQ(jobs(), 16);
  EXPECT_EQ(board.mem.u32(kRead), board.mem.u32(kWrite));
  board.mem.set32(kRun, 1);
  game.camera_run_jobs();
  EXPECT_TRUE(log.empty()) << "the pending jobs are lost";
  EXPECT_EQ(board.mem.u32(slot(0) + 0x4C), kNop);
}

TEST_F(Camera, ScriptStepsOverEachRecord) {
  struct Case {
    I type;
    U size;
  };
  // Sizes include the operation word and the type word, so 12 bytes means one parameter and 24
  // means four. Type -16 is queued too, but the script moves on by the operation word alone.
  for (const Case c : {Case{16, 12}, Case{20, 12}, Case{32, 16}, Case{33, 16}, Case{64, 24}, Case{-16, 4}}) {
    for (U skipping : {0u, 1u}) {
      board.mem.set32(kSkip, skipping);
      // The write index is kept from before the call, since it names the ring entry that CCTB is
      // about to fill.
      const U before = jobs(), write = board.mem.u32(kWrite);
      const U at = queue(c.type, {});
      EXPECT_EQ(board.mem.u32(kScript), at + c.size) << c.type;
      if (skipping) {
        EXPECT_EQ(static_cast<U>(jobs()), before) << "a skip queues nothing";
        EXPECT_EQ(board.mem.u32(kWrite), write);
      } else {
        EXPECT_EQ(static_cast<U>(jobs()), before + 1);
        EXPECT_EQ(board.mem.u32(kRing + 4 * write), at) << "the record is the operation itself";
      }
    }
  }
}

TEST_F(Camera, SecondJobStartsBeforeTheOtherSlots) {
  // The task reaches the ring through the mode routine table, here entry 1. Slot 0 gets kNop
  // because the runner calls it, while slots 1 to 5 log their own numbers to show the order.
  board.mem.set32(kModeRoutines + 4 * 1, kRunJobs);
  board.mem.set32(kMode, 1);
  board.mem.set32(kNextMode, 1);
  board.mem.set32(slot(0) + 0x4C, kNop);
  for (int k = 1; k < 6; ++k) board.mem.set32(slot(k) + 0x4C, kSlotLog);
  board.mem.set32(kRun, 1);
  queue(kLogged, {1});
  queue(kLogged, {2});
  game.camera_task(0);
  EXPECT_EQ(log, (std::vector<std::string>{"job 1", "job 2", "slot 1", "slot 2", "slot 3", "slot 4", "slot 5"}));
  EXPECT_EQ(jobs(), 0);
  EXPECT_EQ(board.mem.u32(slot(0) + 0x4C), kNop) << "the ring ran dry";
}

TEST_F(Camera, RunStateTwoStartsTheJobNextFrame) {
  board.mem.set32(kRun, 2);
  queue(kLogged, {5});
  game.camera_run_jobs();
  EXPECT_TRUE(log.empty());
  EXPECT_EQ(board.mem.u32(slot(0) + 0x4C), kLoggedStart);
  EXPECT_EQ(board.mem.u32(kRun), 0u);
  // The first call only placed the start routine in slot 0. This one runs it although the run
  // state is 0, since the state governs taking jobs and not calling the slot.
  game.camera_run_jobs();
  EXPECT_EQ(log, std::vector<std::string>{"job 5"});
}

TEST_F(Camera, OtherRunStatesTakeNothing) {
  board.mem.set32(kRun, 3);
  board.mem.set32(slot(0) + 0x4C, kNop);
  queue(kLogged, {9});
  game.camera_run_jobs();
  EXPECT_EQ(board.mem.u32(kRun), 0u);
  EXPECT_TRUE(log.empty());
  EXPECT_EQ(board.mem.u32(kRead), 0u);
  EXPECT_EQ(jobs(), 1);
}

TEST_F(Camera, WaitJobEndsInTheThirdFrameAfterItsStart) {
  board.mem.set32(kRun, 1);
  queue(20, {3});
  std::vector<I> counts;
  for (int frame = 0; frame < 5; ++frame) {
    game.camera_run_jobs();
    counts.push_back(jobs());
  }
  // The job starts in the first call and a wait of 3 ends three calls later, so the count drops in
  // the fourth.
  EXPECT_EQ(counts, (std::vector<I>{1, 1, 1, 0, 0}));
}

TEST_F(Camera, HoldingJobsWaitForTheScript) {
  // A job that never ends holds the ring and the counter until RNWCJ.
  struct Case {
    const char* name;
    I type;
    std::vector<U> params;
  };
  board.mem.set32(kScriptedSetups + 4 * 5, kNop);
  board.mem.set32(kScriptedFrames + 4 * 5, kNop);
  // A frame count of 0 means no end at all for types 20 and 32; type 33 holds the ring whatever
  // its parameter. Entry 5 of both scripted tables is kNop so that mode 5 has routines to call.
  for (const Case& c : {Case{"wait 0", 20, {0}}, Case{"offset 0", 32, {0, 1}}, Case{"mode", 33, {5}}}) {
    SCOPED_TRACE(c.name);
    log.clear();
    board.mem.set32(kJobs, 0);
    board.mem.set32(kRun, 1);
    board.mem.set32(slot(0) + 0x4C, kNop);
    queue(c.type, c.params);
    queue(kLogged, {7});
    for (int frame = 0; frame < 6; ++frame) game.camera_run_jobs();
    EXPECT_TRUE(log.empty());
    EXPECT_EQ(jobs(), 2);
    // Both arguments matter: state 1 lets the runner take job 7, and -1 removes the count of the
    // holding job, which does not end itself.
    rnwcj(1, -1);
    game.camera_run_jobs();
    EXPECT_EQ(log, std::vector<std::string>{"job 7"});
    EXPECT_EQ(jobs(), 0);
  }
}

TEST_F(Camera, JobsActOnceAndEnd) {
  auto& m = board.mem;
  for (U k = 0; k < 7; ++k) m.set32(kPresets + 28 * 2 + 4 * k, 0x100 + k);
  m.set32(kSceneSteps + 4 * 4, 0x4B830);
  // The table has 36 bytes per mode and 4 per sub mode, so mode 2, sub mode 3 is at 72 + 12 = 84.
  // The row of mode 2 begins exactly at kScriptedSetups.
  m.set32(kSetups + 36 * 2 + 4 * 3, kSlotLog);
  // Both bytes start with bit 0 clear and other bits set, which shows that the job sets that bit
  // and keeps the rest.
  m.set8(kSeat0 + 192, 0xFE);
  m.set8(kSeat1 + 192, 0x40);
  m.set32(kNextMode, 2);
  m.set32(kRun, 1);
  m.set32(slot(0) + 0x4C, kNop);
  queue(16, {1});
  queue(19, {2});
  queue(21, {3});
  queue(18, {4});
  queue(17, {3});
  queue(kLogged, {0});
  game.camera_run_jobs();
  EXPECT_EQ(m.u8(kSeat0 + 192), 0xFF) << "bit 0 of the body byte only";
  EXPECT_EQ(m.u8(kSeat1 + 192), 0x41);
  for (U k = 0; k < 7; ++k) EXPECT_EQ(m.u32(slot(0) + 0xD0 + 4 * k), 0x100 + k);
  EXPECT_EQ(m.u32(kActive), 3u);
  EXPECT_EQ(m.u32(kSeat0 + 176), 0x4B830u);
  EXPECT_EQ(m.u32(kSeat1 + 176), 0x4B830u);
  EXPECT_EQ(game.playerScenes, (std::array<I, 2>{-1, 4})) << "the four-seat scene only in a four-seat game";
  EXPECT_EQ(game.sceneCount, 1);
  EXPECT_EQ(m.u32(kMode), 2u);
  EXPECT_EQ(m.u32(kNextMode), 2u);
  EXPECT_EQ(m.u32(kSubMode), 3u);
  EXPECT_EQ(m.u32(kNextSubMode), 3u);
  EXPECT_EQ(log, (std::vector<std::string>{"slot 0", "job 0"})) << "the set-up, then the next job";
  EXPECT_EQ(jobs(), 0);
}

TEST_F(Camera, OffsetAndModeJobs) {
  auto& m = board.mem;
  for (U k = 0; k < 6; ++k) m.set32(kOffsets + 24 * 3 + 4 * k, 0x200 + k);
  m.set32(kRun, 1);
  m.set32(slot(0) + 0x4C, kNop);
  queue(32, {2, 3});
  std::vector<I> counts;
  for (int frame = 0; frame < 3; ++frame) {
    m.set8(kEnemyLeft, 0);
    game.camera_run_jobs();
    counts.push_back(jobs());
  }
  // Unlike the wait job, the start frame counts here: 2 frames end in the second call, whereas a
  // wait of 2 would end in the third.
  EXPECT_EQ(counts, (std::vector<I>{1, 0, 0})) << "two frames in all, the first its start frame";
  for (U k = 0; k < 6; ++k) EXPECT_EQ(m.u32(slot(0) + 4 * k), 0x200 + k);

  m.set32(kScriptedSetups + 4 * 6, kSlotLog);
  m.set32(kScriptedFrames + 4 * 6, 0x6CE60);
  m.set8(0x5209A0, 1);
  m.set8(0x5209A1, 1);
  m.set32(kFlags, 0x10);
  queue(33, {6});
  game.camera_run_jobs();
  EXPECT_EQ(m.u32(kBehaviour), 3u);
  // One 16-bit read covers the two bytes set to 1 above, so both must have been cleared.
  EXPECT_EQ(m.u16(0x5209A0), 0u);
  EXPECT_EQ(m.u32(kNextMode), 2u);
  EXPECT_EQ(m.u32(kNextSubMode), 6u);
  EXPECT_EQ(m.u32(kFlags), 0x11u);
  EXPECT_EQ(m.u32(kRun), 0u);
  EXPECT_EQ(m.u32(slot(0) + 0x4C), 0x6CE60u);
  EXPECT_EQ(log, std::vector<std::string>{"slot 0"});
  EXPECT_EQ(jobs(), 1) << "job 33 never ends by itself";
}

TEST_F(Camera, JobEndingInAnotherSlotLeavesTheRing) {
  auto& m = board.mem;
  // State 2 and a count of 4 differ from what an end in slot 0 would leave, so any touch of the
  // ring's words would show.
  m.set32(kRun, 2);
  m.set32(kJobs, 4);
  m.set32(slot(3) + 0x4C, 0x2C9C0);
  m.set32(slot(3) + 0xC0, 1);
  game.camera_call(0x2C9C0, 3);
  EXPECT_EQ(m.u32(slot(3) + 0x4C), kNop);
  EXPECT_EQ(m.u32(kRun), 2u);
  EXPECT_EQ(jobs(), 4);
  // A slot routine above the view base, every frame.
  m.setf32(0x51F250, 1.5f);
  m.setf32(0x51F254, -2.0f);
  m.setf32(0x51F258, 7.0f);
  m.set32(slot(4) + 16, 0x1234);
  m.set32(slot(4) + 20, 0x99);
  game.camera_call(0x2C930, 4);
  EXPECT_EQ(m.f32(slot(4)), 1.5f);
  // The routine stands the camera 100 above the base: -2 + 100 = 98. The angle -0x4000 is straight
  // down, and the two other angles, filled with junk above, become 0.
  EXPECT_EQ(m.f32(slot(4) + 4), 98.0f);
  EXPECT_EQ(m.f32(slot(4) + 8), 7.0f);
  EXPECT_EQ(m.s32(slot(4) + 12), -0x4000);
  EXPECT_EQ(m.u32(slot(4) + 16), 0u);
  EXPECT_EQ(m.u32(slot(4) + 20), 0u);
}

TEST_F(Camera, UnknownRoutinesGoToTheHost) {
  game.camera_call(0x2BAC1, 2);
  EXPECT_EQ(game.notPorted, std::vector<U>{0x2BAC1});
}

// A host that records the shadow set-ups.
struct ResetHost : TestHost {
  using TestHost::TestHost;
  std::vector<F> shadows;
  void shadow_setup(F floor) override { shadows.push_back(floor); }
};

TEST(CameraStart, ResetAndStartTables) {
  Board board;
  ResetHost game{board};
  auto& m = board.mem;
  game.heap_reset();
  const U head = game.freshTaskGroup();
  // The first three words are the floats 1, 2 and 3, the eye position; the last three are angles.
  const U defaults[] = {0x3F800000, 0x40000000, 0x40400000, 0x1000, 0x2000, 0x3000};
  for (U k = 0; k < 6; ++k) m.set32(kDefaults + 4 * k, defaults[k]);
  for (U k = 0; k < 6; ++k) m.set32(kSlotRoutines + 4 * k, 0x2C930 + 0x10 * k);
  std::vector<std::string> setups;
  m.set32(kSetups, 0x7E0000);
  m.set32(kSetups + 36 + 4, 0x7E0010);
  // The set-ups log the mode they find, which proves that the mode word is written before the
  // set-up runs.
  game.define(0x7E0000, "setup_0_0", [&](U) { setups.push_back("0/0 mode " + std::to_string(m.u32(kMode))); });
  game.define(0x7E0010, "setup_1_1", [&](U) { setups.push_back("1/1 mode " + std::to_string(m.u32(kMode))); });
  for (U k = 0; k < 6; ++k) {
    m.set32(slot(static_cast<int>(k)) + 0xF0, 5);
    m.setf32(slot(static_cast<int>(k)) + 0xEC, 9.0f);
  }
  // Everything the start must write gets a wrong value first, so a word it leaves alone cannot
  // pass by chance.
  for (U at : {kActive, kMode, kNextMode, kSubMode, kNextSubMode, 0x51F63Cu, 0x51F624u}) m.set32(at, 7);
  m.set8(kEnemyLeft, 1);
  m.set8(0x51F64C, 1);
  m.set32(kRead, 3);
  m.set32(kWrite, 5);
  m.set32(kJobs, 2);
  m.set32(0x520A84, 1);
  m.set32(0x520A88, 8);

  game.camera_task_start();
  // The start goes through mode 0, sub mode 0 and then mode 1, sub mode 1, whose set-up is at 36 +
  // 4 in the table.
  EXPECT_EQ(setups, (std::vector<std::string>{"0/0 mode 0", "1/1 mode 1"}));
  EXPECT_EQ(game.shadows, std::vector<F>{0.0f});
  EXPECT_EQ(m.u32(m.u32(head + 16)), 0x2B100u) << "the camera task is created";
  for (int k = 0; k < 6; ++k) {
    for (U i = 0; i < 3; ++i) {
      EXPECT_EQ(m.u32(slot(k) + 4 * i), defaults[i]);
      EXPECT_EQ(m.u32(slot(k) + 24 + 4 * i), defaults[i]) << "the look point";
      EXPECT_EQ(m.u32(slot(k) + 12 + 4 * i), defaults[3 + i]);
      EXPECT_EQ(m.u32(slot(k) + 36 + 4 * i), defaults[3 + i]) << "the second triple";
    }
    EXPECT_EQ(m.f32(slot(k) + 0xEC), 0.0f);
    EXPECT_EQ(m.u32(slot(k) + 0xF0), 0u);
    EXPECT_EQ(m.u32(slot(k) + 0x4C), 0x2C930 + 0x10 * static_cast<U>(k));
  }
  EXPECT_EQ(m.u16(0x51F656), 0xFFFF);
  for (U at : {kActive, 0x51F63Cu, 0x51F624u}) EXPECT_EQ(m.u32(at), 0u);
  for (U at : {kMode, kNextMode, kSubMode, kNextSubMode}) EXPECT_EQ(m.u32(at), 1u);
  EXPECT_EQ(m.u8(kEnemyLeft), 0);
  EXPECT_EQ(m.u8(0x51F64C), 0);
  EXPECT_EQ(m.u32(kRead), 0u);
  EXPECT_EQ(m.u32(kWrite), 0u);
  EXPECT_EQ(m.s32(kJobs), 0);
  // Starting in run state 2 means that the first job taken runs one frame late.
  EXPECT_EQ(m.u32(kRun), 2u);
  EXPECT_EQ(m.u32(0x520A80), 0xC000u);
  for (U at : {0x520A84u, 0x520A88u, 0x520A8Cu}) EXPECT_EQ(m.u32(at), 0u);
}

}  // namespace
