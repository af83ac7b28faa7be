// The routine runner: a stored routine address becomes a call, task groups
// are walked, and tasks end by unwinding out of their routines.
#include <algorithm>
#include <bit>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "game/runtime/diff_replay.h"
#include "game/runtime/if_built.h"
#include "game/runtime/mode_steps.h"
#include "game/runtime/runtime.h"
#include "util/restore.h"

namespace vesk::game {

using port::A;

namespace {

constexpr std::uint32_t kCurrentTask = A::kCurrentTask;
constexpr std::uint32_t kWalkHead = A::kCurrentGroup;
// The 65th nested call is refused with a Halt.
constexpr std::size_t kMaxChain = 64;
// A ring corrupted by a routine that is not built could make a walk endless.
constexpr int kMaxWalkSteps = 100000;
// The depth list's entries: 12 bytes whose second word is an object.
constexpr std::uint32_t kDepthObjects = A::kDepthList + 4;
// Derived from the space between the list and its count word, so that a wrong count cannot lead
// the copy past the list.
constexpr std::uint32_t kDepthCapacity = (A::kDepthCount - A::kDepthList) / 12;

bool traceSprites() {
  static const bool on = std::getenv("VESK_TRACE_SPRITES") != nullptr;
  return on;
}

}  // namespace

void Runtime::set_task_current(U task) {
  mem.set32(kCurrentTask, task);
  // Also an unchanged task: the replay counts the tasks a frame runs.
  if (diffReplay) diffReplay->noteTask(task);
}

// Turns an address into a call. The switch takes the addresses that need special handling; the
// rest go to dispatch, then to prologue_routine, and to unported if both decline. A case that
// breaks leaves in built whether its member was there to call.
void Runtime::run(U routine, U task) {
  callChain.push_back(routine);
  // A destructor does the pop because tasks end by throwing through this frame; a pop after the
  // switch would be skipped and the chain would grow.
  struct Pop {
    std::vector<U>& chain;
    ~Pop() { chain.pop_back(); }
  } pop{callChain};
  if (callChain.size() > kMaxChain) {
    if (logLine) {
      std::string line = "routine chain too deep, last:";
      // The chain holds at least 65 entries here, so subtracting 6 cannot wrap.
      for (std::size_t i = callChain.size() - 6; i < callChain.size(); ++i)
        line += ' ' + routineName(callChain[i]);
      logLine(line);
    }
    throw Halt{};
  }
  if (routine == 0x9B380 || routine == 0x9B4C0) voiceFrame = frameNumber;

  bool built = true;
  switch (routine) {
    // Code 3 ends the whole walk in task_group_run; codes 1 and 2, thrown by task_exit and
    // task_unlink, let it go on.
    case 0x14E70: throw Unwind{3};
    case 0x14CE0: task_group_task(task); return;
    // task_unlink leaves by throwing, so control does not fall into the empty routines below.
    case 0x15110: task_unlink(task);
    case 0x14E90: case 0x55D0: case 0x23AF0: case 0x2E110: case 0x87550: return;
    case 0x50B0:
      playerSeatAids(task);
      built = VESK_IF_BUILT(player_in_game_frame(task));
      break;
    case 0x7FC04000: coop4SeatFrame(task); return;
    case 0x5470: built = VESK_IF_BUILT(player_st6_game_over(task)); break;
    case 0x5540: built = VESK_IF_BUILT(player_game_over_wait(task)); break;
    // Rewrites the task's routine word, so the following walk runs 0x5730 in its place.
    case 0x5720: mem.set32(task, 0x5730); return;
    case 0x5730: built = VESK_IF_BUILT(player_paused(task)); break;
    case 0x5D90: built = VESK_IF_BUILT(input_task_stand_in(task)); break;
    case 0x5DC0: built = VESK_IF_BUILT(hit_screen_shake()); break;
    case 0xD6A0: title_camera_start(); return;
    case 0xD650: title_camera_task(task, true); return;
    case 0xD6D0: title_camera_task(task, false); return;
    case 0x1DB30: built = VESK_IF_BUILT(researcher_blood_effect(task)); break;
    case 0x1DCD0: built = VESK_IF_BUILT(hostage_shot_effect(task)); break;
    case 0x23AD0:
      task_create(0x23AF0, 32);
      built = VESK_IF_BUILT(camera_globals_reset());
      break;
    case 0x97770: built = VESK_IF_BUILT(camera_globals_reset()); break;
    case 0x23C70:
      mem.set32(A::kDemoClock, mem.u32(A::kDemoClock) - 1);
      if (static_cast<I>(mem.u32(A::kDemoClock)) <= 1) mem.set32(A::kDemoRunning, 0);
      return;
    case 0x2D690: built = VESK_IF_BUILT(camdr_mode1()); break;
    case 0x2D6F0: built = VESK_IF_BUILT(camdr_mode2()); break;
    case 0x2D770: built = VESK_IF_BUILT(camdr_mode3()); break;
    case 0x33F50: built = VESK_IF_BUILT(sky_task(task)); break;
    case 0x4B300: built = VESK_IF_BUILT(world_draw_task(task)); break;
    case 0x44840: built = VESK_IF_BUILT(letterbox_task(task)); break;
    case 0x5CCA0: built = VESK_IF_BUILT(game_over_camera_start()); break;
    case 0x5CCD0: built = VESK_IF_BUILT(game_over_walker_task(task)); break;
    case 0x5CE70: built = VESK_IF_BUILT(game_over_walkers_start()); break;
    case 0x5CF50: built = VESK_IF_BUILT(game_over_route_task(task)); break;
    case 0x5D4D0: built = VESK_IF_BUILT(game_over_route_start()); break;
    case 0x5D4F0: built = VESK_IF_BUILT(game_over_camera_task(task)); break;
    case 0x97490: built = VESK_IF_BUILT(game_over_camera(task)); break;
    case 0x97740: built = VESK_IF_BUILT(game_over_state0_camera()); break;
    case 0x9CE60: built = VESK_IF_BUILT(body_part_draw_hook(task)); break;
    case 0x67C40: tilemap_clear_rect(0x1004000, 0, 0, 62, 48); return;
    // Counts down in the task's own word at +80: with 3 stored, the third run reaches 0, queues
    // the clearing of the layer and ends the task.
    case 0x67C60: {
      const U left = mem.u32(task + 80) - 1;
      mem.set32(task + 80, left);
      if (left == 0) {
        vblank_callback_add(0x67C40);
        task_exit();
      }
      return;
    }
    // A frame taken over by eventFrame ends here; otherwise the address goes through dispatch like
    // an ordinary routine.
    case 0x66AD0:
      if (eventFrame()) return;
      [[fallthrough]];
    default: {
      const U args[8] = {task, 0, 0, 0, 0, 0, 0, 0};
      if (dispatch(routine, args)) return;
      // The prologue, lesson, ranking and name-entry replacements come next.
      if (!prologue_routine(routine, task)) unported(routine);
      return;
    }
  }
  if (!built) unported(routine);
}

// Runs the tasks of one ring, starting after the head. Word 0 of a record is its routine, +16 the
// previous record and +20 the next. The loop has no normal exit: it ends when a routine throws
// code 3, as the head's task_group_task does, or at the step bound.
void Runtime::task_group_run(U head) {
  // Kept for the catch blocks: a routine left by an exception does not reach the end of its own
  // body.
  const U scratch = localScratch;
  set_task_current(head);
  mem.set32(kWalkHead, head);
  bool advance = true;
  for (int steps = 0;; ++steps) {
    if (steps == kMaxWalkSteps) {
      if (logLine) {
        // The head is a task record, not a routine: its address alone names it.
        char line[96];
        std::snprintf(line, sizeof line, "task walk of group 0x%X stopped: the ring does not come round", head);
        logLine(line);
      }
      return;
    }
    // Read again from memory at each step, since the routine just run may have changed the current
    // task.
    U t = mem.u32(kCurrentTask);
    if (advance) t = mem.u32(t + 20);
    set_task_current(t);
    try {
      run(mem.u32(t), t);
      advance = true;
    } catch (const Unwind& u) {
      localScratch = scratch;
      if (u.code == 3) {
        // The walk is complete at this point, so the objects in the depth list are copied out for
        // use after it.
        depthObjects.clear();
        const U count = std::min(mem.u32(A::kDepthCount), kDepthCapacity);
        for (U n = 0; n < count; ++n) depthObjects.push_back(mem.u32(kDepthObjects + 12 * n));
        return;
      }
      // After code 1 the ended task is still linked, so the walk steps past it. After code 2 the
      // current task is already the successor: in a ring of head, A, B, when A unlinks itself B is
      // current, and advancing would skip it.
      advance = u.code == 1;
    } catch (const Halt&) {
      localScratch = scratch;
      const U current = mem.u32(kCurrentTask);
      if (logLine) logLine("task " + routineName(mem.u32(current)) + " halted: removed");
      // The halted task stays linked for now; its new routine word has a later walk take it out of
      // the ring.
      mem.set32(current, A::kTaskUnlink);
      advance = true;
    }
  }
}

void Runtime::task_group_task(U task) {
  // The head's start-up list runs once, at the end of the group's first walk.
  // A list without its end stops where mapped memory ends. Its routines run
  // with task 0 while the head is the current task: one that halts has no
  // task to remove, so it is left and the list goes on (marking the current
  // task would free the group's head).
  for (U list = mem.u32(task + 32); mem.host(list) && mem.host(list + 3); list += 4) {
    const U routine = mem.u32(list);
    if (routine == 0) break;
    const U scratch = localScratch;
    try {
      run(routine, 0);
    } catch (const Halt&) {
      localScratch = scratch;
      if (logLine) logLine("start routine " + routineName(routine) + " halted: left");
    }
  }
  // Set before the throw, so that the next walk finds the end routine in the head and does not
  // read the start-up list again.
  mem.set32(task, A::kGroupEnd);
  throw Unwind{3};
}

// Ends the current task and does not return. The routine at +4 runs first, while the record is
// still intact; the record itself stays in the ring until its unlink routine is run.
void Runtime::task_exit() {
  const U t = mem.u32(kCurrentTask);
  run(mem.u32(t + 4), t);
  mem.set32(t + 8, 0);
  mem.set32(t + 12, 0);
  mem.set32(t, A::kTaskUnlink);
  throw Unwind{1};
}

// Both links are read before the record is freed, and the current task moves to the successor
// because the walk would otherwise read a freed record. Does not return.
void Runtime::task_unlink(U task) {
  const U prev = mem.u32(task + 16);
  const U next = mem.u32(task + 20);
  mem.set32(prev + 20, next);
  mem.set32(next + 16, prev);
  mem_free(task);
  set_task_current(next);
  throw Unwind{2};
}

Runtime::U Runtime::task_create(U routine, U size) {
  const U task = RuntimeBounds::task_create(routine, size);
  if (traceSprites()) {
    switch (routine) {
      case 0x1DE90: case 0x1E040: case 0x1E200: case 0x3D260: case 0x3D680: case 0x429B0: case 0x42C20:
        std::fprintf(stderr, "frame %llu task %s\n", static_cast<unsigned long long>(frameNumber),
                     routineName(routine).c_str());
        break;
      default: break;
    }
  }
  return task;
}

void Runtime::call_routine(U routine, U arg) {
  // A routine called back from inside an object's draw does not count as drawing.
  util::Restore saved{drawDepth};
  // run can leave by an exception, so the old depth is put back by the guard object and not by a
  // line after the call.
  drawDepth = 0;
  run(routine, arg);
}

// The float travels as its bit pattern in the second argument word. This goes straight to
// dispatch, so the special cases and the depth check of run do not apply.
void Runtime::call_routine_f(U routine, U word, F value) {
  const U args[8] = {word, std::bit_cast<U>(value), 0, 0, 0, 0, 0, 0};
  if (!dispatch(routine, args)) unported(routine);
}

// Throwing Halt gives up the calling task alone: the group walk catches it, marks that task for
// removal and carries on with the others.
void Runtime::debug_halt() {
  if (logLine) logLine("debug_halt (the original's endless loop after an error text)");
  throw Halt{};
}

// Runs ahead of the event runner's frame. True means the frame is used up and run must not
// dispatch the script; false lets it go on.
bool Runtime::eventFrame() {
  // Survival may take over the event runner: no script runs that frame.
  if (modes::eventFrameTaken(*this)) return true;
  // Chapter and area share one number: chapter 2, area 3 looks up 203. A listed choice is written
  // anew on each such frame; with no entry and no default route the flag is left alone.
  const I key = mem.s8(A::kChapter) * 100 + mem.s8(A::kArea);
  if (auto it = routeChoices.find(key); it != routeChoices.end())
    mem.set8(A::kRouteFlag, it->second);
  else if (defaultRoute)
    mem.set8(A::kRouteFlag, 0);
  if (guards) evt_watchdog();
  // A script frame stopped at its bound of operations, or a chain of
  // re-dispatches or child lists at its depth, since the last frame.
  if (boundStops != reportedBoundStops) {
    reportedBoundStops = boundStops;
    boundaryHit("loop bound: a script, re-dispatch or child list that does not end", mem.u32(A::kScriptOp),
                "guard");
  }
  // 1 asks for the log line and 2 marks it as written, which keeps it from repeating each frame;
  // the fade steps below work the same way.
  if (actScriptLoop == 1) {
    actScriptLoop = 2;
    if (logLine) logLine("act script loop");
  }
  if (magicianFadeSteps == 1) {
    magicianFadeSteps = 2;
    if (logLine) logLine("a projectile's closing has no fade steps: it ends at once");
  }
  return false;
}

// Releases a script that has stood on one operation for 1200 frames, but only if the count of
// unported calls has grown since it arrived there. Without such growth the wait may be genuine and
// is left alone.
void Runtime::evt_watchdog() {
  const U p = mem.u32(A::kScriptOp);
  // A move to another operation restarts the count and takes a new base for the unported total.
  if (p != guardPc) {
    guardPc = p;
    guardFrames = 0;
    guardUnported = unportedTotal();
    return;
  }
  if (++guardFrames < 1200) return;
  if (unportedTotal() <= guardUnported) return;
  char message[160];
  // The word at p is an index into the table of operation addresses, four bytes an entry.
  const U operation = mem.u32(A::kEventOperations + 4 * mem.u32(p));
  if (operation == 0x66D00 || operation == 0x66F50) {
    // Steps over the operation word and its one argument: a wait at 0x1000 resumes at 0x1008.
    mem.set32(A::kScriptOp, p + 8);
    std::snprintf(message, sizeof message, "%s at 0x%X passed by the runtime (unported objects alive)",
                  operation == 0x66D00 ? "WAIT_ENNUM" : "WAIT_ENALV", p);
  } else if (operation == 0x66DF0) {
    // Here the awaited flag is set and the script pointer stays, so the operation itself finds its
    // condition met. Item 254 gets no flag and goes on waiting.
    const U item = mem.u32(p + 4);
    if (item == 254) return;
    mem.set8(A::kItemFlags + item, 1);
    std::snprintf(message, sizeof message, "WAIT_ITEM %u at 0x%X: flag set by the runtime (unported routines ran)",
                  item, p);
  } else {
    return;
  }
  // A further release needs another 1200 frames and a new rise in the unported total.
  guardFrames = 0;
  guardUnported = unportedTotal();
  boundaryHit(std::string("teaser guard: ") + message, p, "guard");
  if (logLine) logLine(message);
}

// Called before player_in_game_frame, so that the frame already sees the corrected lives and
// rounds. A seat byte outside 0 and 1 is ignored.
void Runtime::playerSeatAids(U task) {
  const int seat = mem.s8(task + 32);
  if (seat < 0 || seat > 1) return;
  const U record = seat_record(seat);
  if (livesKept && !(livesOutSeats & (1u << seat)) && static_cast<I>(mem.u32(record + 12)) <= 0) {
    missing("player out of lives (kept at 1: --lives-kept)", 0);
    mem.set32(record + 12, 1);
  }
  // Keeps the highest rounds and lives seen and writes them back in state 5: after a peak of 6
  // rounds, a count of 4 becomes 6 again. In other states the peaks are still updated, but the
  // record is not touched.
  if (infiniteSeats & (1u << seat)) {
    seatMostRounds[seat] = std::max<I>(seatMostRounds[seat], mem.u8(record + 61));
    seatMostLives[seat] = std::max<I>(seatMostLives[seat], static_cast<I>(mem.u32(record + 12)));
    if (mem.u32(record) == 5) {
      mem.set8(record + 61, static_cast<std::uint8_t>(seatMostRounds[seat]));
      mem.set8(record + 62, 0);
      mem.set32(record + 12, static_cast<U>(seatMostLives[seat]));
    }
  }
}

void Runtime::coop4SeatFrame(U task) {
  const int seat = mem.s8(task + 32);
  if (seat < 0 || seat > 3) return;
  const U record = seat_record(seat);
  // Unlike playerSeatAids, this tops up lives in state 5 alone, so a seat in its countdown or game
  // over is not revived.
  if (livesKept && !(livesOutSeats & (1u << seat)) && mem.u32(record) == 5 &&
      static_cast<I>(mem.u32(record + 12)) <= 0)
    mem.set32(record + 12, 1);
  // The state is read on both sides of the seat's frame, so a line is logged on a change and not
  // on every frame.
  const U before = mem.u32(record);
  if (!VESK_IF_BUILT(coop4_seat_frame(task))) unported(0x7FC04000);
  const U after = mem.u32(record);
  if (after == before || !logLine) return;
  std::string line = "player " + std::to_string(seat + 1);
  switch (after) {
    case 4: line += " out of lives (CONTINUE?)"; break;
    // State 5 reached from the countdown, state 4, is a continue; from another state it is a join.
    case 5: line += before == 4 ? " continues" : " joins"; break;
    case 6: line += " game over"; break;
    case 9: line += " waits"; break;
    default: line += " state " + std::to_string(after); break;
  }
  logLine(line);
}

}  // namespace vesk::game
