// The runtime object, its routine runner and its own hook bodies, on a
// synthetic board: a zeroed program region, work memory with the game heap.
#include "game/runtime/runtime.h"

#include "tests/support/runtime_board.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <string>
#include <vector>

namespace {

using vesk::game::Runtime;
using U = std::uint32_t;

// Words of game memory that the task runner works with: the task now running, and the head of the
// group being walked.
constexpr U kCurrentTask = 0x5122A8;
constexpr U kWalkHead = 0x512330;

// Fixture for walks over a task group. Tasks form a ring through the word at +20 and the head is
// part of it. The word at +0 is the routine a task runs, +4 its exit routine, and +32 of the head
// its start list.
struct RuntimeTest : ::testing::Test, vesk::test::RuntimeBoard {
  // A group head that still has its start-up list to run, with no task yet.
  U head(std::vector<U> startList) {
    // The closing 0 comes from the caller as part of startList, and one word more is allocated:
    // {0x1111, 0x2222, 0} takes 16 bytes.
    const U list = rt.mem_alloc(static_cast<U>(4 * (startList.size() + 1)));
    for (std::size_t i = 0; i < startList.size(); ++i) mem.set32(list + 4 * static_cast<U>(i), startList[i]);
    const U h = rt.mem_alloc(36);
    mem.set32(h + 0, 0x14CE0);
    mem.set32(h + 4, 0x14E90);
    // Both links point at the head itself, which is an empty ring; task_create can then add to it.
    mem.set32(h + 16, h);
    mem.set32(h + 20, h);
    mem.set32(h + 32, list);
    mem.set32(kWalkHead, h);
    mem.set32(kCurrentTask, h);
    return h;
  }
  U task(U routine) { return rt.task_create(routine, 128); }
  // The routines of the ring after the head, in walk order.
  std::vector<U> ring(U h) {
    std::vector<U> routines;
    // The limit of 100 ends the loop if a broken link never leads back to the head.
    for (U t = mem.u32(h + 20); t != h && routines.size() < 100; t = mem.u32(t + 20))
      routines.push_back(mem.u32(t));
    return routines;
  }
  // How often a routine without a body was run. Made-up addresses such as 0x3333 end in the
  // boundary's count, which makes them usable as probes; one that has not run has no entry and
  // gives 0.
  std::uint64_t ran(U routine) {
    auto it = rt.boundary.unportedCounts().find(routine);
    return it == rt.boundary.unportedCounts().end() ? 0 : it->second;
  }
};

TEST_F(RuntimeTest, NewRuntimeHasItsInitialValues) {
  EXPECT_EQ(rt.fade, 255);
  EXPECT_EQ(rt.focal, 496.0f);
  EXPECT_TRUE(rt.guards);
  EXPECT_EQ(rt.difficulty, 2);
  EXPECT_EQ(rt.lives, 9);
  EXPECT_EQ(rt.freePlay, 1);
  EXPECT_EQ(rt.vrLeftRounds, 6);
  EXPECT_EQ(rt.frameNumber, 0u);
  EXPECT_TRUE(rt.callChain.empty());
}

TEST_F(RuntimeTest, FirstWalkRunsTheTasksThenTheStartListOnce) {
  const U h = head({0x1111, 0x2222, 0});
  // The tasks are logged ahead of the start list because the walk reaches the head, whose routine
  // runs that list, after the tasks that follow it.
  task(0x3333);
  task(0x4444);
  rt.task_group_run(h);
  const std::vector<std::string> order = {
      "routine not ported: 0x3333", "routine not ported: 0x4444", "routine not ported: 0x1111",
      "routine not ported: 0x2222"};
  EXPECT_EQ(logged, order);
  // The head's routine has changed from 0x14CE0 to the idle one. This change is what keeps the
  // second walk from running the start list again.
  EXPECT_EQ(mem.u32(h), 0x14E70u);
  rt.task_group_run(h);
  EXPECT_EQ(ran(0x3333), 2u);
  EXPECT_EQ(ran(0x1111), 1u) << "the start list runs once";
  // A walk must leave the call chain empty and the scratch pointer back at 0x700000, or the space
  // would shrink from walk to walk.
  EXPECT_EQ(rt.callChain.size(), 0u);
  EXPECT_EQ(rt.localScratch, 0x700000u);
}

TEST_F(RuntimeTest, ExitedTaskRunsItsExitRoutineStaysMarkedAndGoesOnTheNextWalk) {
  const U h = head({0});
  const U leaving = task(0x67C60);  // counts down its word +80, then ends itself
  // A count of 1 makes the task end itself in the first walk.
  mem.set32(leaving + 80, 1);
  mem.set32(leaving + 4, 0x5555);
  task(0x3333);
  rt.task_group_run(h);
  EXPECT_EQ(ran(0x5555), 1u) << "the exit routine ran";
  // 0x15110 is the routine that unlinks its own task. An ended task gets it in place of its old
  // routine and stays in the ring until the next walk runs it, so the current walk can still go on
  // to the follower.
  EXPECT_EQ(mem.u32(leaving), 0x15110u);
  EXPECT_EQ(mem.u32(leaving + 8), 0u);
  EXPECT_EQ(mem.u32(leaving + 12), 0u);
  EXPECT_EQ(ran(0x3333), 1u) << "the follower still ran";
  EXPECT_EQ(ring(h), (std::vector<U>{0x15110, 0x3333}));

  rt.task_group_run(h);
  EXPECT_EQ(ring(h), std::vector<U>{0x3333}) << "unlinked on the next walk";
  EXPECT_EQ(ran(0x3333), 2u) << "and the follower ran once in that walk";
}

TEST_F(RuntimeTest, UnlinkOfTheLastTaskEndsTheWalkAtTheHead) {
  const U h = head({0});
  rt.task_group_run(h);  // the head turns idle
  task(0x3333);
  // A task created with the unlinking routine stands for one that ended earlier. As the last in
  // the ring it removes itself while it is current, and the walk must then find the head rather
  // than the removed task.
  task(0x15110);
  rt.task_group_run(h);
  EXPECT_EQ(ring(h), std::vector<U>{0x3333});
  EXPECT_EQ(mem.u32(kCurrentTask), h);
}

TEST_F(RuntimeTest, HaltedTaskIsRemovedWithAMessage) {
  const U h = head({0});
  rt.task_group_run(h);
  task(0x14710);  // mem_alloc of the task's own address: the heap runs out
  task(0x3333);
  rt.task_group_run(h);
  // A halt is handled like an ordinary end: the task is given the unlinking routine and leaves the
  // ring on a later walk.
  EXPECT_EQ(ring(h), (std::vector<U>{0x15110, 0x3333}));
  EXPECT_NE(std::find(logged.begin(), logged.end(), "task 0x14710 halted: removed"), logged.end());
  EXPECT_EQ(ran(0x3333), 1u) << "the walk went on after the halt";
}

// A start-up routine runs with task 0 while the head is the current task:
// its halt (here the heap's, out of memory) leaves that routine alone, and
// the rest of the list runs; the head stays the group's, idle.
TEST_F(RuntimeTest, HaltedStartRoutineIsLeftAndTheRestOfTheListRuns) {
  const U h = head({0x14710, 0x1111, 0});  // mem_alloc(0), then an unbuilt routine
  task(0x3333);
  // Fills the heap completely. Each inner loop allocates until the heap throws Halt, and the
  // falling sizes use up the gaps too small for the size before, until even a request for 0 bytes
  // fails, as the start routine's will.
  for (const U size : {0x10000u, 0x100u, 0u}) {
    try {
      for (;;) rt.mem_alloc(size);
    } catch (const Runtime::Halt&) {
    }
  }
  // Drops what the filling logged, so that the checks see the walk's own messages.
  logged.clear();
  rt.task_group_run(h);
  EXPECT_NE(std::find(logged.begin(), logged.end(), "start routine 0x14710 halted: left"), logged.end());
  EXPECT_EQ(ran(0x1111), 1u) << "the list went on";
  EXPECT_EQ(mem.u32(h), 0x14E70u) << "the head is idle, not marked for removal";
  EXPECT_EQ(rt.localScratch, 0x700000u);

  logged.clear();
  rt.task_group_run(h);
  EXPECT_EQ(mem.u32(kCurrentTask), h) << "the walk came round to the head";
  EXPECT_EQ(ring(h), std::vector<U>{0x3333});
  EXPECT_EQ(ran(0x1111), 1u);
  // Task 0x3333 is still in the ring, yet nothing is logged: a routine without a body is counted
  // at each run but logged at its first run only.
  EXPECT_TRUE(logged.empty());
}

TEST_F(RuntimeTest, CallChainDeeperThanSixtyFourHalts) {
  rt.boundary.names()[0x1111] = "deep";
  // run() adds its own entry, so 63 entries become 64, the deepest chain allowed. With 64 already
  // there the new entry would be the 65th, and run() throws.
  rt.callChain.assign(63, 0x1111);
  EXPECT_NO_THROW(rt.run(0x2222, 0)) << "64 levels run";
  EXPECT_EQ(rt.callChain.size(), 63u);
  rt.callChain.push_back(0x1111);
  EXPECT_THROW(rt.run(0x2222, 0), Runtime::Halt);
  EXPECT_EQ(rt.callChain.size(), 64u) << "the entry goes again when the exception leaves";
  // The message shows the last six entries, the refused one included, each with its name if it has
  // one; 0x2222 has none.
  EXPECT_EQ(logged.back(),
            "routine chain too deep, last: 0x1111 deep 0x1111 deep 0x1111 deep 0x1111 deep 0x1111 deep 0x2222");
}

TEST_F(RuntimeTest, EventGuardPassesAStalledWaitOnlyAfterUnbuiltRoutinesRan) {
  const U p = 0x520000;
  // The word at 0x52092C points at the script operation being run. Operation 7 is looked up in the
  // handler table at 0xC6510, and the handler's address tells the guard which kind of wait it is.
  mem.set32(0x52092C, p);
  mem.set32(p, 7);
  mem.set32(0xC6510 + 4 * 7, 0x66D00);  // WAIT_ENNUM
  rt.evt_watchdog();
  // With the call above this makes 1,200 calls at the same operation, a long enough stall, but no
  // unbuilt routine has run that could be the cause.
  for (int i = 0; i < 1199; ++i) rt.evt_watchdog();
  EXPECT_EQ(mem.u32(0x52092C), p) << "nothing unbuilt ran";
  rt.unported(0x1234);
  // The loop stops as soon as the pointer moves, so the guard is seen passing a single wait. The
  // pointer goes on by 8 bytes, two words.
  for (int i = 0; i < 1200 && mem.u32(0x52092C) == p; ++i) rt.evt_watchdog();
  EXPECT_EQ(mem.u32(0x52092C), p + 8);
  EXPECT_EQ(logged.back(), "WAIT_ENNUM at 0x520000 passed by the runtime (unported objects alive)");
  EXPECT_EQ(rt.boundary.hits().at("teaser guard: " + logged.back()).kind, std::string("guard"));

  // WAIT_ITEM of item 254 is never forced.
  const U q = 0x520100;
  mem.set32(0x52092C, q);
  mem.set32(q, 8);
  mem.set32(q + 4, 254);
  mem.set32(0xC6510 + 4 * 8, 0x66DF0);
  rt.evt_watchdog();
  rt.unported(0x1234);
  // 1,300 calls are more than the 1,200 within which the first wait was passed, and an unbuilt
  // routine has run, so the item number is what holds the guard back.
  for (int i = 0; i < 1300; ++i) rt.evt_watchdog();
  EXPECT_EQ(mem.u32(0x52092C), q);
  EXPECT_EQ(mem.u8(0x51E940 + 254), 0);
}

TEST_F(RuntimeTest, RouteChoiceAppliesAtItsChapterAndEvent) {
  rt.guards = false;
  // The key joins chapter and event as chapter x 100 + event: 1 and 5, the two bytes set below,
  // give 105.
  rt.routeChoices[105] = 3;
  mem.set8(0x51F9D1, 1);
  mem.set8(0x51F9D0, 5);
  rt.run(0x66AD0, 0);
  EXPECT_EQ(mem.u8(0x51F270), 3);
  mem.set8(0x51F9D0, 6);
  rt.run(0x66AD0, 0);
  EXPECT_EQ(mem.u8(0x51F270), 3) << "no default route: left alone";
  // Event 6 has no choice of its own. With the default route on, the route byte is set to 0
  // instead of keeping the 3 from event 5.
  rt.defaultRoute = true;
  rt.run(0x66AD0, 0);
  EXPECT_EQ(mem.u8(0x51F270), 0);
}

TEST_F(RuntimeTest, BossPartIsNotedBeforeItsDrawRoutine) {
  const U args[8] = {0x530000};
  rt.dispatch(0x9A040, args);
  EXPECT_EQ(rt.bossPart, 0x530000u);
  // The result tells whether the table has a row for the address, not whether code ran.
  EXPECT_FALSE(rt.dispatch(0x4B848, args)) << "no row";
  EXPECT_TRUE(rt.dispatch(0x4C390, args)) << "a row that runs nothing";
}

TEST_F(RuntimeTest, RunsHandledRoutinesItself) {
  const U t = rt.mem_alloc(96);
  rt.run(0x5720, t);
  EXPECT_EQ(mem.u32(t), 0x5730u);
  mem.set32(0x53DE90, 3);
  mem.set32(0x53DE94, 7);
  // Two runs bring the count at 0x53DE90 from 3 to 1, and the word after it is cleared only by the
  // second.
  rt.run(0x23C70, 0);
  EXPECT_EQ(mem.u32(0x53DE94), 7u);
  rt.run(0x23C70, 0);
  EXPECT_EQ(mem.u32(0x53DE90), 1u);
  EXPECT_EQ(mem.u32(0x53DE94), 0u);
  // The idle head's routine leaves by an exception, which run() lets through to its caller.
  EXPECT_THROW(rt.run(0x14E70, 0), Runtime::Unwind);
  rt.frameNumber = 42;
  // A voice message whose entry (message 0, the column of two players) lasts 5 frames.
  mem.set8(0xCB210 + 2, 1);
  // The 1 stored above selects entry 1 of a table of 12-byte entries, so its length is at 0xCADD0
  // + 12 + 2.
  mem.set16(0xCADD0 + 12 + 2, 5);
  const U voice = rt.mem_alloc(968);
  mem.set16(voice + 112, 0);
  rt.run(0x9B380, voice);
  EXPECT_EQ(rt.voiceFrame, 42u);
  EXPECT_EQ(mem.u32(voice), 0x9B4C0u);
  // These routines have no visible effect here; the zero counts show that they are handled and not
  // reported as unported.
  for (U quiet : {0x14E90u, 0x55D0u, 0x23AF0u}) rt.run(quiet, 0);
  EXPECT_EQ(ran(0x14E90) + ran(0x55D0) + ran(0x23AF0), 0u);
}

TEST_F(RuntimeTest, SeatAidsKeepLivesAndRefillInfiniteSeats) {
  const U task = rt.mem_alloc(64);
  // Seat records are 204 bytes apart, so this is seat 1, the number stored in the task at +32.
  const U record = 0x51F284 + 204;
  mem.set8(task + 32, 1);
  rt.livesKept = true;
  rt.run(0x50B0, task);
  EXPECT_EQ(mem.u32(record + 12), 1u);
  EXPECT_EQ(rt.boundary.missingCounts().count("player out of lives (kept at 1: --lives-kept)"), 1u);

  rt.livesKept = false;
  rt.infiniteSeats = 2;
  mem.set8(record + 61, 6);
  mem.set32(record + 12, 3);
  rt.run(0x50B0, task);
  // The run above saw 6 and 3 in the record. After the values drop to 2 and 1 with the seat in
  // state 5, the next run brings those same numbers back.
  mem.set32(record, 5);
  mem.set8(record + 61, 2);
  mem.set32(record + 12, 1);
  rt.run(0x50B0, task);
  EXPECT_EQ(mem.u8(record + 61), 6);
  EXPECT_EQ(mem.u32(record + 12), 3u);
}

TEST_F(RuntimeTest, OwnHookBodies) {
  // This call must come first, because the check after it wants no hits at all. The last argument
  // decides: 0x7A0 passes silently and 0x7A1 is reported.
  rt.geo_send_words(0, 0x1F, 0x7A0);
  EXPECT_TRUE(rt.boundary.hits().empty());
  rt.fade = 10;
  rt.draw_fade_begin(0x1FF);
  EXPECT_EQ(rt.fade, 0xFF);
  rt.geo_send_words(0, 0x1F, 0x7A1);
  EXPECT_EQ(rt.boundary.hits().at("geo_send_words").address, 0x1A80u);

  EXPECT_EQ(rt.pm_model_drawable(5), 0) << "no function set";
  rt.pcModelDrawable = [](int model) { return model == 5; };
  EXPECT_EQ(rt.pm_model_drawable(5), 1);

  rt.pcModels = true;
  EXPECT_TRUE(rt.models_pc_humans());
  rt.mixedModels = 1;
  // Once models are mixed, pcModels alone is not enough: mask 2 gives false and mask 3 gives true.
  rt.mixMask = 2;
  EXPECT_FALSE(rt.models_pc_humans());
  rt.mixMask = 3;
  EXPECT_TRUE(rt.models_pc_humans());

  rt.rand_seed(77);
  EXPECT_EQ(mem.u32(0x53E380), 77u);
  rt.ggset_blood_row(4);
  EXPECT_EQ(rt.bloodRows, std::set<int>{9});
  mem.set32(0x5433E4, 3);
  rt.game_over_timer_tick();
  EXPECT_EQ(mem.u32(0x5433E4), 2u);
}

TEST_F(RuntimeTest, PcOnlyHooksReportThemselves) {
  rt.pc_time_ms();
  rt.pc_crand();
  rt.pc_debug_print();
  rt.palette_animation_step(1, 2);
  rt.player_continue_nop(0);
  const auto& counts = rt.boundary.missingCounts();
  for (const char* name : {"pc_time_ms", "pc_crand", "pc_debug_print", "palette_animation_step",
                           "player_continue_nop"})
    EXPECT_EQ(counts.at(name), 1u) << name;
  EXPECT_EQ(rt.boundary.hits().at("palette_animation_step").address, 0x24020u);
  EXPECT_EQ(rt.boundary.hits().at("player_continue_nop").address, 0x94F20u);
  // A hook that stands for no routine of the game is recorded with address 0, unlike the two
  // above.
  EXPECT_EQ(rt.boundary.hits().at("pc_time_ms").address, 0u);
}

TEST_F(RuntimeTest, MissingCreatureSetUpRemovesTheTaskButNotTheEventRunner) {
  const U t = rt.mem_alloc(64);
  mem.set32(kCurrentTask, t);
  // The current task's routine decides what a missing set-up does. An ordinary task is halted; the
  // event runner at 0x66AD0 must live on, since the script stops without it.
  mem.set32(t, 0x3333);
  EXPECT_THROW(rt.missing("creature_type_setup", 0), Runtime::Halt);
  mem.set32(t, 0x66AD0);
  EXPECT_NO_THROW(rt.missing("creature_type_setup", 0));
  // The call that threw is counted too, so the count is raised before the exception leaves.
  EXPECT_EQ(rt.boundary.missingCounts().at("creature_type_setup"), 2u);
  // With the guards off even an ordinary task is not halted.
  rt.guards = false;
  mem.set32(t, 0x3333);
  EXPECT_NO_THROW(rt.missing("body_init", 0));
}

}  // namespace
