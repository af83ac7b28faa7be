// The task system, walked by the test host as the runtime walks it.
#include <gtest/gtest.h>

#include <string>

#include "tests/support/game_host.h"

namespace {

using vesk::port::A;
using vesk::test::Board;
using vesk::test::TestHost;
using U = std::uint32_t;

// Builds a zero-terminated start list in emulated memory, makes a task group from it, and checks
// both the log each walk leaves and the raw words of the task records. Routines are plain
// addresses bound to lambdas on the host, so a test can rebind one before its group is made.
// Creating the group fills made; the walks then start from the head.
constexpr U kList = 0x510000;  // a start list in work memory
constexpr U kStart = 0x30000, kR1 = 0x31000, kR2 = 0x32000, kR3 = 0x33000;
constexpr U kChild = 0x34000, kTail = 0x35000, kExit = 0x36000;

// The checks read a record as +0 routine, +4 exit routine, +8 serial, +12 tag, +16 previous and
// +20 next task, +24 maker and +28 the maker's serial. The payload starts at +32.
struct Tasks : ::testing::Test {
  Board board;
  TestHost host{board};
  std::string log;
  std::vector<U> made;

  void SetUp() override {
    host.heap_reset();
    for (auto [r, n] : {std::pair{kR1, "1"}, {kR2, "2"}, {kR3, "3"}, {kChild, "C"}, {kTail, "T"},
                        {kExit, "exit"}})
      host.define(r, n, [this, n = std::string(n)](U) { log += n + " "; });
    // The start list makes three tasks.
    host.define(kStart, "start", [this](U task) {
      // A start routine runs while the group is being made and has no task of its own, hence 0.
      EXPECT_EQ(task, 0u);
      for (U r : {kR1, kR2, kR3}) made.push_back(host.task_create(r, 40));
    });
  }
  // Writes the routines as consecutive words closed by a 0 word; an empty list is the 0 alone.
  void startList(std::initializer_list<U> routines) {
    U at = kList;
    for (U r : routines) board.mem.set32(at, r), at += 4;
    board.mem.set32(at, 0);
  }
  U group() {
    startList({kStart});
    return host.task_group_create(kList);
  }
  std::string walk(U head) {
    log.clear();
    host.task_group_run(head);
    return log;
  }
  U word(U a) { return board.mem.u32(a); }
};

TEST_F(Tasks, GroupRunsItsTasksInCreationOrder) {
  const U head = group();
  EXPECT_EQ(log, "");  // the first walk ran the start list only
  EXPECT_EQ(word(head), A::kGroupEnd);
  EXPECT_EQ(word(head + 8), 0xFFFFFFFFu);
  EXPECT_EQ(word(head + 32), kList);
  EXPECT_EQ(word(A::kCurrentGroup), head);
  EXPECT_EQ(walk(head), "1 2 3 ");
  EXPECT_EQ(walk(head), "1 2 3 ");
  // The ring both ways.
  EXPECT_EQ(word(head + 20), made[0]);
  EXPECT_EQ(word(made[2] + 20), head);
  EXPECT_EQ(word(head + 16), made[2]);
  EXPECT_EQ(word(made[1] + 16), made[0]);
  EXPECT_TRUE(host.notPorted.empty());
}

TEST_F(Tasks, RecordsCarryTheirMaker) {
  const U head = group();
  for (std::size_t k = 0; k < made.size(); ++k) {
    const U t = made[k];
    EXPECT_EQ(word(t + 8), 0x10000u + k);  // serials from 0x10000, the head excluded
    EXPECT_EQ(word(t + 12), A::kTaskTag);
    EXPECT_EQ(word(t + 4), A::kNoExit);
    EXPECT_EQ(word(t + 24), head);  // made while the head was current
    EXPECT_EQ(word(t + 28), 0xFFFFFFFFu);
  }
  EXPECT_EQ(word(A::kTaskSerial), 0x10003u);
}

TEST_F(Tasks, ChildrenRunNextAndTailTasksLast) {
  bool once = true;
  host.define(kR1, "1", [&](U) {
    log += "1 ";
    if (once) {
      const U child = host.task_create_child(kChild, 32);
      EXPECT_EQ(word(child + 24), made[0]);
      EXPECT_EQ(word(child + 28), word(made[0] + 8));
      host.task_create(kTail, 32);
      once = false;
    }
  });
  const U head = group();
  // The child is linked right after its maker and the tail task just before the head, so the walk
  // that creates them also reaches both. The once flag keeps the second walk from adding another
  // pair.
  EXPECT_EQ(walk(head), "1 C 2 3 T ");
  EXPECT_EQ(walk(head), "1 C 2 3 T ");
}

TEST_F(Tasks, ExitedTaskStaysUntilTheNextWalk) {
  bool exitNow = true;
  host.define(kR2, "2", [&](U task) {
    log += "2 ";
    if (exitNow) {
      // The exit routine must be in +4 before task_exit, which runs it and does not come back to
      // this lambda.
      board.mem.set32(task + 4, kExit);
      exitNow = false;
      host.task_exit();
      log += "not reached ";
    }
  });
  const U head = group();
  EXPECT_EQ(walk(head), "1 2 exit 3 ");
  const U t = made[1];
  EXPECT_EQ(word(t + 8), 0u);
  EXPECT_EQ(word(t + 12), 0u);
  // Exiting clears the serial and tag and swaps the routine. Unlinking waits until the next walk
  // calls that routine, so the walk in progress can still follow the record's +20.
  EXPECT_EQ(word(t), A::kTaskUnlink);
  EXPECT_EQ(word(made[0] + 20), t);  // still in the ring
  // The signed size word 12 bytes before the record is positive while the block is in use and
  // negative once it is free.
  EXPECT_GT(static_cast<std::int32_t>(word(t - 12)), 0);
  // The next walk frees it and still runs the task after it.
  EXPECT_EQ(walk(head), "1 3 ");
  EXPECT_EQ(word(made[0] + 20), made[2]);
  EXPECT_EQ(word(made[2] + 16), made[0]);
  EXPECT_EQ(walk(head), "1 3 ");
  // Its block went back to the heap.
  EXPECT_LT(static_cast<std::int32_t>(word(t - 12)), 0);
}

TEST_F(Tasks, LastTaskExitingEndsTheWalkAtTheHead) {
  host.define(kR3, "3", [&](U) {
    log += "3 ";
    host.task_exit();
  });
  const U head = group();
  EXPECT_EQ(walk(head), "1 2 3 ");
  EXPECT_EQ(walk(head), "1 2 ");
  EXPECT_EQ(word(head + 16), made[1]);
}

TEST_F(Tasks, EmptyGroupRunsOnlyItsHead) {
  startList({});
  const U head = host.task_group_create(kList);
  EXPECT_EQ(word(head + 20), head);
  EXPECT_EQ(walk(head), "");
  EXPECT_TRUE(host.notPorted.empty());
  EXPECT_EQ(word(A::kCurrentTask), head);
}

TEST_F(Tasks, ClearWorkClearsThePayloadAfterTheHeader) {
  const U head = group();
  (void)head;
  // Block sizes count words, with 12 bytes before the record and 4 after it: 40 + 16 = 56 bytes
  // gives 14, and 32 + 16 = 48 gives 12. Of these records only big has a payload, the words at +32
  // and +36.
  const U small = host.task_create(kTail, 32), big = host.task_create(kTail, 40);
  const U after = host.task_create(kTail, 32);
  // This overwrites big's links at +16 and +20 as well, so the group can't be walked afterwards.
  for (U k = 0; k < 8; ++k) board.mem.set32(big + 4 * k, 0xAAAA0000 + k);
  board.mem.set32(small + 32, 0x1111);  // the next block's header would be there: untouched
  board.mem.set32(big + 32, 5);
  board.mem.set32(big + 36, 6);
  host.task_clear_work(small);
  host.task_clear_work(big);
  EXPECT_EQ(word(small + 32), 0x1111u);
  EXPECT_EQ(word(big + 32), 0u);
  EXPECT_EQ(word(big + 36), 0u);
  EXPECT_EQ(word(big + 40), 14u);  // the footer
  EXPECT_EQ(word(big + 4), 0xAAAA0001u);
  // A record whose block was added to a ring still has its size.
  host.heap_block_insert(small, big);
  board.mem.set32(big + 32, 5);
  host.task_clear_work(big);
  EXPECT_EQ(word(big + 32), 0u);
  EXPECT_EQ(word(after - 12), 12u);
}

TEST_F(Tasks, HaltedRoutineLosesItsTask) {
  host.define(kR2, "two", [&](U) {
    log += "2 ";
    host.debug_halt();
  });
  const U head = group();
  EXPECT_EQ(walk(head), "1 2 3 ");
  EXPECT_EQ(host.reports.back(), "task two halted: removed");
  EXPECT_EQ(word(made[1]), A::kTaskUnlink);
  EXPECT_EQ(walk(head), "1 3 ");
}

TEST_F(Tasks, ExhaustedHeapLeavesNoHalfMadeTask) {
  host.define(kR1, "1", [&](U) {
    log += "1 ";
    // A 4 MiB record doesn't fit the heap, so creation halts the calling task.
    host.task_create(kTail, 0x400000);
    log += "not reached ";
  });
  const U head = group();
  const U before = word(A::kTaskSerial);
  EXPECT_EQ(walk(head), "1 2 3 ");
  // The unchanged counter, and the last task still linked to the head, show that the failed
  // creation used up no serial and linked no record.
  EXPECT_EQ(word(A::kTaskSerial), before);
  EXPECT_EQ(word(made[2] + 20), head);
  EXPECT_EQ(host.reports.back(), "task 1 halted: removed");
}

TEST_F(Tasks, ScratchPointerComesBackAroundEachTask) {
  std::vector<U> seen;
  for (U r : {kR1, kR2, kR3})
    host.define(r, "r", [&](U) { seen.push_back(host.local_alloc(64)); });
  const U head = group();
  walk(head);
  // If the pointer were not put back after each routine, the second and third allocations would
  // start elsewhere.
  EXPECT_EQ(seen, (std::vector<U>{0x700000, 0x700000, 0x700000}));
  EXPECT_EQ(host.localScratch, 0x700000u);
}

TEST_F(Tasks, DispatchThroughTheHooks) {
  std::vector<U> args;
  host.define(kR1, "1", [&](U a) { args.push_back(a); });
  host.call_routine(kR1, 77);
  host.call_routine_f(kR1, 78, 2.5f);
  // An address without a definition is noted in notPorted and the call returns normally.
  host.call_routine(0x99990, 1);
  EXPECT_EQ(args, (std::vector<U>{77, 78}));
  EXPECT_EQ(host.floatCalls.back().second, 2.5f);
  EXPECT_EQ(host.notPorted, std::vector<U>{0x99990});
  host.call_routine(A::kNoExit, 0);  // the task system's own routines need no definition
  EXPECT_EQ(host.notPorted.size(), 1u);
}

}  // namespace
